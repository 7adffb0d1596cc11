// Records every message and answers input boxes from a script.
#pragma once

#include <deque>
#include <optional>
#include <QString>
#include <vector>

#include "app/prompter.h"

namespace zr::test {

struct ShownMessage {
    QString text;
    PromptIcon icon;
    QString title;
};

// Records every message-box and question call in messages, in call order, and answers input boxes
// from the inputs script; file dialogs always return an empty name.
class FakePrompter : public Prompter {
public:
    std::vector<ShownMessage> messages;
    std::deque<std::optional<QString>> inputs; // nullopt: Cancel
    QStringList prompts;

    void message(QWidget*, const QString& text, PromptIcon icon, const QString& title) override {
        messages.push_back({text, icon, title});
    }
    // Logged like a message box, so texts() includes question texts too; the answer is always
    // false, so every confirmation is declined.
    bool question(QWidget*, const QString& text, PromptIcon icon, const QString& title) override {
        messages.push_back({text, icon, title});
        return false;
    }
    // Pops the next scripted answer; once the script runs out, each further call reads as Cancel,
    // and the prompt is still added to prompts.
    std::optional<QString> inputText(QWidget*, const QString& prompt, const QString&) override {
        prompts << prompt;
        if (inputs.empty()) return std::nullopt;
        auto answer = inputs.front();
        inputs.pop_front();
        return answer;
    }
    QString openFileName(QWidget*, const QString&, QString*) override { return {}; }
    QString saveFileName(QWidget*, const QString&, QString*) override { return {}; }

    QStringList texts() const {
        QStringList out;
        for (const auto& m : messages) out << m.text;
        return out;
    }
};

} // namespace zr::test

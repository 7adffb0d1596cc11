// A Prompter for widget tests: records every box a window shows and answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include "ui/prompter.h"

namespace zr::test {

class FakePrompter : public Prompter {
public:
    enum class Kind { Message, Question, Input, OpenFile, SaveFile, Unsaved };
    struct Shown {
        Kind kind;
        QString text;
        PromptIcon icon = PromptIcon::None;
        QString title;
        bool defaultNo = false; // a question whose default button is No
    };

    std::vector<Shown> shown;
    // Answers to questions in order; once used up, defaultAnswer.
    std::deque<bool> answers;
    bool defaultAnswer = true;
    // Answers to Save / Discard / Cancel in order; once used up, Cancel.
    std::deque<UnsavedAnswer> unsavedAnswers;
    // Busy refusals shown, and how many times they were closed by the end of what they waited for.
    int transientOpen = 0, transientClosed = 0;
    // Called with every box as it is shown (what the program has done by then can be looked at).
    std::function<void(const Shown&)> onShow;
    // Above 0: a question about a running transfer stays open this long while events run (as a real box
    // does), unless closeTransientMessages() closes it first; questionsClosed counts those.
    int holdTransientQuestionsMs = 0;
    int questionsClosed = 0;
    // Answers to input boxes (nullopt = Cancel); once used up, Cancel.
    std::deque<std::optional<QString>> inputs;
    // File names the dialogs return (empty = cancelled), and the filter entry they report.
    QString openName, saveName, selectedFilter;

    void message(QWidget*, const QString& text, PromptIcon icon, const QString& title = {}) override {
        show({Kind::Message, text, icon, title, false});
    }
    bool question(QWidget*, const QString& text, PromptIcon icon, const QString& title = {}) override {
        return answer({Kind::Question, text, icon, title, false});
    }
    bool cautiousQuestion(QWidget*, const QString& text, PromptIcon icon, const QString& title = {}) override {
        return answer({Kind::Question, text, icon, title, true});
    }
    void transientMessage(QWidget* parent, const QString& text, PromptIcon icon) override {
        message(parent, text, icon);
        ++transientOpen;
    }
    void closeTransientMessages() override {
        transientClosed += transientOpen;
        transientOpen = 0;
        if (holding_) {
            holding_ = false;
            ++questionsClosed;
        }
    }
    std::optional<bool> transientQuestion(QWidget* parent, const QString& text, PromptIcon icon) override {
        if (holdTransientQuestionsMs <= 0) return cautiousQuestion(parent, text, icon);
        show({Kind::Question, text, icon, {}, true});
        holding_ = true;
        QElapsedTimer open;
        open.start();
        while (holding_ && open.elapsed() < holdTransientQuestionsMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!holding_) return std::nullopt;
        holding_ = false;
        return next();
    }
    UnsavedAnswer unsavedQuestion(QWidget*, const QString& text, const QString& title = {}) override {
        show({Kind::Unsaved, text, PromptIcon::Warning, title});
        if (unsavedAnswers.empty()) return UnsavedAnswer::Cancel;
        const UnsavedAnswer a = unsavedAnswers.front();
        unsavedAnswers.pop_front();
        return a;
    }
    std::optional<QString> inputText(QWidget*, const QString& prompt, const QString& title = {}) override {
        show({Kind::Input, prompt, PromptIcon::None, title, false});
        if (inputs.empty()) return std::nullopt;
        auto a = inputs.front();
        inputs.pop_front();
        return a;
    }
    QString openFileName(QWidget*, const QString& filter, QString* selected = nullptr) override {
        shown.push_back({Kind::OpenFile, filter, PromptIcon::None, {}, false});
        if (selected) *selected = selectedFilter;
        return openName;
    }
    QString saveFileName(QWidget*, const QString& filter, QString* selected = nullptr) override {
        shown.push_back({Kind::SaveFile, filter, PromptIcon::None, {}, false});
        if (selected) *selected = selectedFilter;
        return saveName;
    }

    // Texts of everything shown, in order.
    QStringList texts() const {
        QStringList t;
        for (const auto& s : shown) t << s.text;
        return t;
    }
    // The first line of each: the outcome without the note that may follow it.
    QStringList heads() const {
        QStringList t;
        for (const auto& s : shown) t << s.text.section(QLatin1Char('\n'), 0, 0);
        return t;
    }
    void clear() { shown.clear(); }

private:
    bool holding_ = false;
    void show(Shown s) {
        shown.push_back(std::move(s));
        if (onShow) onShow(shown.back());
    }
    bool answer(Shown asked) {
        show(std::move(asked));
        return next();
    }
    bool next() {
        if (answers.empty()) return defaultAnswer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

} // namespace zr::test

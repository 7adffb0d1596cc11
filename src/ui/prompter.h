// Every question and message box a window shows goes through this seam, so tests can answer them.
#pragma once

#include <optional>
#include <QString>
#include <QStringList>

class QWidget;

namespace zr {

enum class PromptIcon { None, Information, Warning, Critical, Question };

class Prompter {
public:
    virtual ~Prompter() = default;
    // A message with one OK button.
    virtual void message(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) = 0;
    // The same with No as the default button, for questions whose Yes can harm a radio.
    virtual bool cautiousQuestion(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) {
        return question(parent, text, icon, title);
    }
    // Free text; nullopt when cancelled.
    virtual std::optional<QString> inputText(QWidget* parent, const QString& prompt, const QString& title = {}) = 0;
    // File names; empty when cancelled. filter uses Qt's ";;" separated form; selectedFilter reports the entry.
    virtual QString openFileName(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr) = 0;
};

// The real dialogs.
class DialogPrompter : public Prompter {
public:
    void message(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) override;
    bool question(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) override;
    bool cautiousQuestion(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) override;
    std::optional<QString> inputText(QWidget* parent, const QString& prompt, const QString& title = {}) override;
    QString openFileName(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr) override;
    QString saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr) override;
};

} // namespace zr

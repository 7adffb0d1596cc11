// Every question and message box a window shows goes through this seam, so tests can answer them.
#pragma once

#include <optional>
#include <vector>

#include <QPointer>
#include <QString>
#include <QStringList>

class QMessageBox;
class QWidget;

namespace zr {

enum class PromptIcon { None, Information, Warning, Critical, Question };
// The answer to "keep the changes?" before the program ends.
enum class UnsavedAnswer { Save, Discard, Cancel };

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
    // A message that closes by itself at closeTransientMessages(): a refusal that holds only while
    // something runs (the busy message) must not outlive it.
    virtual void transientMessage(QWidget* parent, const QString& text, PromptIcon icon) {
        message(parent, text, icon);
    }
    virtual void closeTransientMessages() {}
    // A question about a running transfer (No the default): closed by closeTransientMessages() when the
    // transfer ends before it is answered, and then none (what it asked about is no longer there).
    virtual std::optional<bool> transientQuestion(QWidget* parent, const QString& text, PromptIcon icon) {
        return cautiousQuestion(parent, text, icon);
    }
    // Save / Discard / Cancel, Save the default, Escape Cancel. (A Prompter without three buttons: Yes
    // saves, No keeps the program open.)
    virtual UnsavedAnswer unsavedQuestion(QWidget* parent, const QString& text, const QString& title = {}) {
        return question(parent, text, PromptIcon::Warning, title) ? UnsavedAnswer::Save : UnsavedAnswer::Cancel;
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
    void transientMessage(QWidget* parent, const QString& text, PromptIcon icon) override;
    void closeTransientMessages() override;
    std::optional<bool> transientQuestion(QWidget* parent, const QString& text, PromptIcon icon) override;
    UnsavedAnswer unsavedQuestion(QWidget* parent, const QString& text, const QString& title = {}) override;
    std::optional<QString> inputText(QWidget* parent, const QString& prompt, const QString& title = {}) override;
    QString openFileName(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr) override;
    QString saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter = nullptr) override;

private:
    std::vector<QPointer<QMessageBox>> transient_;
};

} // namespace zr

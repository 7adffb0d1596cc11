/*
 * Shows the program's prompts as modal Qt dialogs: messages, yes/no questions, a line of text, and
 * file names to open or save. Each call builds its dialog, runs it with exec and returns the
 * user's answer, so the caller waits until the dialog closes. An empty title falls back to the
 * application's display name, and the program's icon kinds map onto Qt's message box icons.
 */
#include "app/prompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace zr {

namespace {
// PromptIcon::None, and any value outside the listed cases, fall through to NoIcon.
QMessageBox::Icon ToQt(PromptIcon icon) {
    switch (icon) {
    case PromptIcon::Information: return QMessageBox::Information;
    case PromptIcon::Warning: return QMessageBox::Warning;
    case PromptIcon::Critical: return QMessageBox::Critical;
    case PromptIcon::Question: return QMessageBox::Question;
    case PromptIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
QString TitleOr(const QString& title) { return title.isEmpty() ? QApplication::applicationDisplayName() : title; }
} // namespace

void DialogPrompter::message(QWidget* parent, const QString& text, PromptIcon icon, const QString& title) {
    QMessageBox box(ToQt(icon), TitleOr(title), text, QMessageBox::Ok, parent);
    // An address, a reason or a read-out can be copied from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

bool DialogPrompter::question(QWidget* parent, const QString& text, PromptIcon icon, const QString& title) {
    QMessageBox box(ToQt(icon), TitleOr(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    return box.exec() == QMessageBox::Yes;
}

// Same as question, but Enter and Escape both answer No, so a stray key never confirms.
bool DialogPrompter::cautiousQuestion(QWidget* parent, const QString& text, PromptIcon icon, const QString& title) {
    QMessageBox box(ToQt(icon), TitleOr(title), text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompter::inputText(QWidget* parent, const QString& prompt, const QString& title) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, TitleOr(title), prompt, QLineEdit::Normal, {}, &ok);
    // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell
    // the two apart.
    if (!ok) return std::nullopt;
    return text;
}

QString DialogPrompter::openFileName(QWidget* parent, const QString& filter, QString* selectedFilter) {
    return QFileDialog::getOpenFileName(parent, {}, {}, filter, selectedFilter, QFileDialog::ReadOnly);
}

QString DialogPrompter::saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter) {
    // Overwrite is asked by the program itself, in its own words.
    return QFileDialog::getSaveFileName(parent, {}, {}, filter, selectedFilter, QFileDialog::DontConfirmOverwrite);
}

} // namespace zr

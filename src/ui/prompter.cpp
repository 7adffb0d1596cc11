/*
 * DialogPrompter answers each Prompter call with a real modal dialog built on the stack and run
 * with exec(), so the call returns only when the user answers. Every message box takes its title
 * from TitleOr and is then widened by FitTitle before it is shown. The transient boxes are kept in
 * transient_ while their exec() runs, so closeTransientMessages(), called from the event loop that
 * exec() runs, can end them. Each box removes itself from that list once it returns.
 */
#include "ui/prompter.h"

#include <algorithm>

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

namespace zr {

namespace {
// PromptIcon::None, and any value outside the enum, falls through to NoIcon.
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
// A box without a title of its own carries the program's: the main window's title, whichever of its
// windows asks.
QString TitleOr(QWidget* parent, const QString& title) {
    if (!title.isEmpty()) return title;
    // window() stops at the nearest window, which may be a dialog with a parent. The loop climbs
    // until it reaches a window with no parent: a box asked from a dialog of the main window gets
    // the main window's title.
    QWidget* top = parent ? parent->window() : nullptr;
    while (top && top->parentWidget()) top = top->parentWidget()->window();
    if (top && !top->windowTitle().isEmpty()) return top->windowTitle();
    // No parent, or a top window with an empty title.
    return QApplication::applicationDisplayName();
}

// A box as narrow as a short text would cut its title down to a few letters: it is made wide enough
// for the title, its icon and the title bar's buttons (held to the screen).
void FitTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    // Without a grid layout the box is left at Qt's own width.
    if (!grid) return;
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    // A title 200 pixels wide asks for 200 * 11 / 10 + 140 = 360. On a screen 1920 wide this is
    // capped at 1728.
    int width = fm.horizontalAdvance(box.windowTitle()) * 11 / 10 + 140;
    if (const QScreen* screen = box.screen()) width = std::min(width, screen->availableGeometry().width() * 9 / 10);
    // A zero-height spacer on a new row across every column widens the box without adding height.
    // The layout takes ownership of the spacer.
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
} // namespace

void DialogPrompter::message(QWidget* parent, const QString& text, PromptIcon icon, const QString& title) {
    QMessageBox box(ToQt(icon), TitleOr(parent, title), text, QMessageBox::Ok, parent);
    FitTitle(box);
    // An address, a reason or a read-out can be copied from the box.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    box.exec();
}

void DialogPrompter::transientMessage(QWidget* parent, const QString& text, PromptIcon icon) {
    QMessageBox box(ToQt(icon), TitleOr(parent, {}), text, QMessageBox::Ok, parent);
    FitTitle(box);
    // The box is registered before exec(), so a closeTransientMessages() during its event loop
    // finds it. The QPointer turns null if the box is deleted.
    transient_.emplace_back(&box);
    box.exec();
    // Drops this box and any entries that have gone null, so the list holds only boxes still
    // running.
    std::erase_if(transient_, [&box](const QPointer<QMessageBox>& b) { return !b || b == &box; });
}

void DialogPrompter::closeTransientMessages() {
    // done(Ok) ends each box's exec() with Ok. transientQuestion has no Ok button, so Ok can only
    // come from here.
    for (const QPointer<QMessageBox>& box : transient_)
        if (box) box->done(QMessageBox::Ok);
}

std::optional<bool> DialogPrompter::transientQuestion(QWidget* parent, const QString& text, PromptIcon icon) {
    QMessageBox box(ToQt(icon), TitleOr(parent, {}), text, QMessageBox::Yes | QMessageBox::No, parent);
    FitTitle(box);
    // Enter and Escape both answer No.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    transient_.emplace_back(&box);
    const int answer = box.exec(); // Ok only when closeTransientMessages() closed it
    std::erase_if(transient_, [&box](const QPointer<QMessageBox>& b) { return !b || b == &box; });
    if (answer == QMessageBox::Yes) return true;
    if (answer == QMessageBox::No) return false;
    // Closed by closeTransientMessages().
    return std::nullopt;
}

UnsavedAnswer DialogPrompter::unsavedQuestion(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Warning, TitleOr(parent, title), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    FitTitle(box);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return UnsavedAnswer::Save;
    case QMessageBox::Discard: return UnsavedAnswer::Discard;
    // Cancel, Escape, or closing the box.
    default: return UnsavedAnswer::Cancel;
    }
}

bool DialogPrompter::question(QWidget* parent, const QString& text, PromptIcon icon, const QString& title) {
    QMessageBox box(ToQt(icon), TitleOr(parent, title), text, QMessageBox::Yes | QMessageBox::No, parent);
    FitTitle(box);
    return box.exec() == QMessageBox::Yes;
}

bool DialogPrompter::cautiousQuestion(QWidget* parent, const QString& text, PromptIcon icon, const QString& title) {
    QMessageBox box(ToQt(icon), TitleOr(parent, title), text, QMessageBox::Yes | QMessageBox::No, parent);
    FitTitle(box);
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> DialogPrompter::inputText(QWidget* parent, const QString& prompt, const QString& title) {
    bool ok = false;
    const QString text = QInputDialog::getText(parent, TitleOr(parent, title), prompt, QLineEdit::Normal, {}, &ok);
    // An empty text confirmed with OK still returns an empty string, not nullopt.
    if (!ok) return std::nullopt;
    return text;
}

QString DialogPrompter::openFileName(QWidget* parent, const QString& filter, QString* selectedFilter) {
    // ReadOnly keeps the dialog from offering to rename or delete files.
    return QFileDialog::getOpenFileName(parent, {}, {}, filter, selectedFilter, QFileDialog::ReadOnly);
}

QString DialogPrompter::saveFileName(QWidget* parent, const QString& filter, QString* selectedFilter) {
    // Overwrite is asked by the program itself, in its own words.
    return QFileDialog::getSaveFileName(parent, {}, {}, filter, selectedFilter, QFileDialog::DontConfirmOverwrite);
}

} // namespace zr

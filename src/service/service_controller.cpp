/*
 * Connects the service rules to the main window's widgets. The menu code and Enter in the password
 * box both run a rule function on state_ and pass the resulting action to carryOut, which applies
 * it in a fixed order: controls, saving, message, re-applying flags, then owner notice.
 * ApplyServiceFlags reloads the flags from the counter file and applies them to the controls. The
 * counter file path and the date source have defaults and can be replaced through setters.
 */
#include "service/service_controller.h"

#include <QLineEdit>

#include "image/bilingual.h"
#include "platform/paths.h"
#include "service/counter_file.h"
#include "service/developer_panel.h"
#include "ui/prompter.h"

namespace zr {

namespace {

void SetShown(QWidget* widget, bool shown) {
    // A null control is skipped, so a window that lacks one of the controls still works.
    if (widget) widget->setVisible(shown);
}

PromptIcon ToPromptIcon(ServiceMessageIcon icon) {
    switch (icon) {
    case ServiceMessageIcon::Information: return PromptIcon::Information;
    case ServiceMessageIcon::Warning: return PromptIcon::Warning;
    case ServiceMessageIcon::None: break;
    }
    // None, and any value not listed above, give a prompt with no icon.
    return PromptIcon::None;
}

} // namespace

ServiceController::ServiceController(const ServiceControls& controls, Prompter& prompter, QWidget* window,
                                     QObject* parent)
    : QObject(parent), controls_(controls), prompter_(prompter), window_(window),
      counterPath_(CounterFilePath()), today_([] { return QDate::currentDate(); }) {
    if (controls_.devPasswordBox) {
        controls_.devPasswordBox->setEchoMode(QLineEdit::Password);
        // Enter arrives as Key_Return, so the signal and a direct call take the same path.
        connect(controls_.devPasswordBox, &QLineEdit::returnPressed, this,
                [this] { DevPasswordBox_KeyPress(Qt::Key_Return); });
    }
}

void ServiceController::ApplyServiceFlags() {
    // The in-memory flags are replaced by what the file holds, so this step depends on the save in
    // carryOut having run first.
    state_.flags = LoadServiceFlags(counterPath_);
    const ServiceFlagEffects effects = EffectsOf(state_.flags);
    // Locked frames are only ever hidden here and set flags are only ever shown here; only the
    // password box and its label follow the flag both ways.
    if (effects.hideAdjustmentFrames) {
        SetShown(controls_.powerFrame, false);
        SetShown(controls_.squelchFrame, false);
    }
    if (effects.showRecovery) SetShown(controls_.recovery, true);
    if (effects.showSerialEdit) {
        SetShown(controls_.serialNoText, true);
        SetShown(controls_.modifyCheck, true);
    }
    SetShown(controls_.devPasswordBox, effects.passwordBoxVisible);
    SetShown(controls_.devPasswordLabel, effects.passwordBoxVisible);
}

void ServiceController::AdvancedFunction_Click() {
    const Language lang = controls_.language ? controls_.language() : Language::Chinese;
    const auto answer =
        prompter_.inputText(window_, QString::fromUtf8(Bilingual{"请输入高级功能代码", "Enter the advanced function code"}.in(lang)));
    // A cancelled or empty entry returns before the rules run, so it does not add to the
    // wrong-entry count.
    if (!answer || answer->isEmpty()) return;
    RunServiceCode(*answer);
}

void ServiceController::RunServiceCode(const QString& code) {
    carryOut(zr::RunServiceCode(state_, code.toStdString(), controls_.language ? controls_.language() : Language::Chinese));
}

void ServiceController::DevPasswordBox_KeyPress(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    QLineEdit* box = controls_.devPasswordBox;
    // The panel is hidden before every check, so a wrong password also closes an open panel; a
    // right one shows it again in carryOut.
    if (controls_.hLoad) controls_.hLoad->hide();
    const QString entered = box ? box->text() : QString();
    // Put together at the moment of the check: the last character follows the date.
    const QString expected = DeveloperPasswordFor(DeveloperPin(), today_());
    const ServiceAction action = CheckDeveloperPassword(state_, entered.toStdString(), expected.toStdString(),
                                                        controls_.language ? controls_.language() : Language::Chinese);
    // The box is cleared whatever the result, so the entered text never stays in it.
    if (box) box->clear();
    carryOut(action);
}

void ServiceController::carryOut(const ServiceAction& action) {
    if (action.showRecovery) SetShown(controls_.recovery, true);
    // Showing and hiding drive the same two controls, with the visibility taken from
    // showSerialEdit.
    if (action.showSerialEdit || action.hideSerialEdit) {
        SetShown(controls_.serialNoText, action.showSerialEdit);
        SetShown(controls_.modifyCheck, action.showSerialEdit);
    }
    if (action.showPasswordBox) {
        SetShown(controls_.devPasswordBox, true);
        SetShown(controls_.devPasswordLabel, true);
    }
    if (action.showPanel && controls_.hLoad) controls_.hLoad->show();
    // An unwritable counter file is not reported: the change simply does not outlive this run,
    // and a lock re-reads the file below.
    if (action.saveFlags) SaveServiceFlags(counterPath_, state_.flags);
    if (!action.message.empty())
        prompter_.message(window_, QString::fromStdString(action.message), ToPromptIcon(action.icon));
    // Re-applying comes after the message, so the lock notice appears before the frames or the
    // password box disappear.
    if (action.applyFlags) ApplyServiceFlags();
    // The owner notice runs last, after every other step of the action.
    if (action.runOwnerNotice && controls_.hLoad) controls_.hLoad->OwnerNotice_Click();
}

} // namespace zr

/*
 * Lets the developer panel reach the main window. TorvService implements the panel's host
 * interface by forwarding memory text, memory visibility, channel count, decode, encode, write and
 * recovery requests to the window. It owns the serial port wrapper the panel talks through. The
 * service controller is built on first use from the settings panel's controls and the panel
 * itself. serviceFlagsText stays empty until that first use.
 */
#include "service/torv_service.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "history/edit_history.h"
#include "image/sections.h"
#include "service/serial_panel_port.h"
#include "service/service_controller.h"
#include "settings/settings_panel.h"

namespace zr {

// Members start in declaration order, so port_ exists before panel_ is handed *port_. The window
// widget as QObject parent means Qt deletes the service with the window.
TorvService::TorvService(ImageWindow& window, SerialAdapter& port, QWidget* panelParent)
    : QObject(window.windowWidget()), window_(window), port_(std::make_unique<SerialPanelPort>(port)),
      panel_(new DeveloperPanel(*this, *port_, window.prompter(), panelParent)) {}

// Defined here rather than in the header so the unique_ptr sees SerialPanelPort as a complete
// type.
TorvService::~TorvService() = default;

ServiceController& TorvService::controller() {
    // Built lazily because it reads settings-panel controls, which must already exist at the first
    // call.
    if (!controller_) {
        SettingsPanel* settings = c_.settings;
        ServiceControls controls;
        controls.powerFrame = settings->PowerFrame;
        controls.squelchFrame = settings->SquelchFrame;
        controls.recovery = c_.recovery;
        controls.serialNoText = settings->SerialNOText;
        controls.modifyCheck = settings->ModifyCheck;
        controls.devPasswordBox = c_.devPasswordBox;
        controls.devPasswordLabel = c_.devPasswordLabel;
        controls.hLoad = panel_;
        // A callback rather than a value, so the controller sees the current language each time,
        // not the one at creation.
        controls.language = [this] { return language(); };
        // Parented to this object, so Qt deletes it and controller_ is never freed by hand.
        controller_ = new ServiceController(controls, window_.prompter(), window_.windowWidget(), this);
    }
    return *controller_;
}

void TorvService::ApplyServiceFlags() { controller().ApplyServiceFlags(); }

void TorvService::AdvancedFunction_Click() { controller().AdvancedFunction_Click(); }

QString TorvService::memoryText() const { return window_.memoryText(); }
void TorvService::setMemoryText(const QString& text) {
    window_.setMemoryText(text);
    window_.rebaselineUndo(); // laid out again, the same bytes
}
bool TorvService::memoryShown() const { return !c_.memory->isHidden(); }
void TorvService::setMemoryShown(bool shown) { c_.memory->setVisible(shown); }
int TorvService::channelCount() const { return c_.sections->channelCount; }
QString TorvService::serviceFlagsText() const {
    // Being const, this never creates the controller, so it gives an empty string before
    // controller() has run once.
    return controller_ ? QString::fromStdString(controller_->serviceFlags().text()) : QString();
}
void TorvService::decodeMemory() {
    window_.decodeImage();
    // Only decoding records a history step; encodeMemory records none.
    window_.recordStep(StepKind::MemoryTable);
}
void TorvService::encodeMemory() { window_.encodeImage(); }
void TorvService::writeMemoryToRadio() { c_.writeMemoryToRadio(); }
void TorvService::openRecovery() { c_.openRecovery(); }
Language TorvService::language() const { return window_.language(); }

} // namespace zr

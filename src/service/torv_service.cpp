#include "service/torv_service.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/torv.h"
#include "service/serial_panel_port.h"
#include "service/service_controller.h"
#include "settings/settings_panel.h"

namespace zr {

TorvService::TorvService(TORV& window, SerialAdapter& port, QWidget* panelParent)
    : QObject(&window), window_(window), port_(std::make_unique<SerialPanelPort>(port)),
      panel_(new DeveloperPanel(*this, *port_, window.prompter(), panelParent)) {}

TorvService::~TorvService() = default;

ServiceController& TorvService::controller() {
    if (!controller_) {
        SettingsPanel* settings = window_.settingsPanel();
        ServiceControls controls;
        controls.powerFrame = settings->PowerFrame;
        controls.squelchFrame = settings->SquelchFrame;
        controls.recovery = window_.Recovery;
        controls.serialNoText = settings->SerialNOText;
        controls.modifyCheck = settings->ModifyCheck;
        controls.devPasswordBox = window_.DevPasswordBox;
        controls.devPasswordLabel = window_.DevPasswordLabel;
        controls.hLoad = panel_;
        controller_ = new ServiceController(controls, window_.prompter(), &window_, this);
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
bool TorvService::memoryShown() const { return !window_.Memory->isHidden(); }
void TorvService::setMemoryShown(bool shown) { window_.Memory->setVisible(shown); }
int TorvService::channelCount() const { return window_.sections().channelCount; }
QString TorvService::serviceFlagsText() const {
    return controller_ ? QString::fromStdString(controller_->serviceFlags().text()) : QString();
}
void TorvService::decodeMemory() {
    window_.decodeImage();
    window_.recordStep(StepKind::MemoryTable);
}
void TorvService::encodeMemory() { window_.encodeImage(); }
void TorvService::writeMemoryToRadio() { window_.内存写频_Click(); }
void TorvService::openRecovery() { window_.Recovery_Click(); }
Language TorvService::language() const { return window_.language(); }

} // namespace zr

// The service functions inside the main window: the developer panel HLoad, the service codes and the
// developer password, wired to TORV's controls, memory image and serial port.
#pragma once

#include <functional>
#include <memory>
#include <QObject>

#include "service/developer_panel.h"
#include "ui/image_window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zr {

class SerialAdapter;
class SerialPanelPort;
class ServiceController;
class SettingsPanel;
struct Sections;

// The main window's controls the service functions lock, show and fill, and its two commands they run.
struct ServiceWindowControls {
    SettingsPanel* settings = nullptr;
    QPushButton* recovery = nullptr;
    QLineEdit* devPasswordBox = nullptr;
    QLabel* devPasswordLabel = nullptr;
    QPlainTextEdit* memory = nullptr; // the memory image box
    const Sections* sections = nullptr;
    std::function<void()> writeMemoryToRadio; // the memory table as it stands
    std::function<void()> openRecovery;
};

class TorvService : public QObject, private DeveloperPanelHost {
public:
    // Builds the panel inside panelParent; hand over the window's controls with setControls once they
    // exist, then call ApplyServiceFlags.
    TorvService(ImageWindow& window, SerialAdapter& port, QWidget* panelParent);
    void setControls(ServiceWindowControls controls) { c_ = std::move(controls); }
    ~TorvService() override;

    DeveloperPanel* panel() const { return panel_; }
    // Start-up: the counter file onto the controls (later locks re-apply by themselves).
    void ApplyServiceFlags();
    void AdvancedFunction_Click();
    ServiceController& controller();

private:
    QString memoryText() const override;
    void setMemoryText(const QString& text) override;
    bool memoryShown() const override;
    void setMemoryShown(bool shown) override;
    int channelCount() const override;
    QString serviceFlagsText() const override;
    void decodeMemory() override;
    void encodeMemory() override;
    void writeMemoryToRadio() override;
    void openRecovery() override;
    Language language() const override;

    ImageWindow& window_;
    ServiceWindowControls c_;
    std::unique_ptr<SerialPanelPort> port_;
    DeveloperPanel* panel_;
    ServiceController* controller_ = nullptr;
};

} // namespace zr

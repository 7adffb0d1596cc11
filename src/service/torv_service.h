// The service functions inside the main window: the developer panel HLoad, the service codes and the
// developer password, wired to TORV's controls, memory image and serial port.
#pragma once

#include <memory>
#include <QObject>

#include "service/developer_panel.h"

namespace zr {

class SerialAdapter;
class SerialPanelPort;
class ServiceController;
class TORV;

class TorvService : public QObject, private DeveloperPanelHost {
public:
    // Builds the panel inside panelParent; call ApplyServiceFlags once the window's controls exist.
    TorvService(TORV& window, SerialAdapter& port, QWidget* panelParent);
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

    TORV& window_;
    std::unique_ptr<SerialPanelPort> port_;
    DeveloperPanel* panel_;
    ServiceController* controller_ = nullptr;
};

} // namespace zr

// The main window's side of the service codes and the developer password: it owns ServiceFlags and the
// wrong-entry count for the run, and carries out what the rules in service_codes.h decide.
#pragma once

#include <functional>
#include <QDate>
#include <QObject>
#include <QString>

#include "service/service_codes.h"

class QLineEdit;
class QWidget;

namespace zr {

class DeveloperPanel;
class Prompter;

// Controls of the main window that the flags show and hide. A null pointer is skipped.
struct ServiceControls {
    QWidget* powerFrame = nullptr;
    QWidget* squelchFrame = nullptr;
    QWidget* recovery = nullptr;
    QWidget* serialNoText = nullptr;
    QWidget* modifyCheck = nullptr;
    QLineEdit* devPasswordBox = nullptr;
    QWidget* devPasswordLabel = nullptr;
    DeveloperPanel* hLoad = nullptr;
    std::function<Language()> language; // the interface language; Chinese when not given
};

class ServiceController : public QObject {
public:
    // window: parent of the message boxes. The counter file is CounterFilePath() unless set below.
    ServiceController(const ServiceControls& controls, Prompter& prompter, QWidget* window,
                      QObject* parent = nullptr);

    void setCounterFilePath(const QString& path) { counterPath_ = path; }
    QString counterFilePath() const { return counterPath_; }
    void setToday(std::function<QDate()> today) { today_ = std::move(today); }

    // Start-up and after each lock: flags from the counter file onto the controls.
    void ApplyServiceFlags();
    // Menu "高级功能": asks for a code.
    void AdvancedFunction_Click();
    void RunServiceCode(const QString& code);
    // Enter in the password box (wired to returnPressed by the constructor); other keys do nothing.
    void DevPasswordBox_KeyPress(int key);

    const ServiceFlags& serviceFlags() const { return state_.flags; }
    int wrongEntryCount() const { return state_.wrongEntryCount; }

private:
    void carryOut(const ServiceAction& action);

    ServiceControls controls_;
    Prompter& prompter_;
    QWidget* window_;
    QString counterPath_;
    std::function<QDate()> today_;
    ServiceState state_;
};

} // namespace zr

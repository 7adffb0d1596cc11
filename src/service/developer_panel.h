// The developer panel HLoad ("高级隐藏功能"): memory table tools, block checksums, the serial port and
// the two identification frames. It works on the main window only through the two interfaces below,
// so it can be shown and tested without the main window.
#pragma once

#include <functional>
#include <QDateTime>
#include <QGroupBox>
#include <QString>

#include "image/tones.h"
#include "service/panel_port.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace zr {

class Prompter;

// The main window as the panel sees it.
class DeveloperPanelHost {
public:
    virtual ~DeveloperPanelHost() = default;
    virtual QString memoryText() const = 0; // the Memory box
    virtual void setMemoryText(const QString& text) = 0;
    virtual bool memoryShown() const = 0;
    virtual void setMemoryShown(bool shown) = 0;
    virtual int channelCount() const = 0;      // from the last split of the image
    virtual QString serviceFlagsText() const = 0;
    virtual void decodeMemory() = 0;           // image -> editors
    virtual void encodeMemory() = 0;           // editors -> image
    virtual void writeMemoryToRadio() = 0;     // the image as it stands, no encoding first
    virtual void openRecovery() = 0;           // the backup recovery window
    virtual Language language() const = 0;     // of the main window's messages
};

class DeveloperPanel : public QGroupBox {
public:
    DeveloperPanel(DeveloperPanelHost& host, PanelPort& port, Prompter& prompter, QWidget* parent = nullptr);

    void setClock(std::function<QDateTime()> now) { now_ = std::move(now); }
    // Captions and read-outs in the interface language.
    void applyCaptions(Language lang);

    // Button handlers, also callable from the main window (FLIX runs OwnerNotice_Click).
    void 开启内存表_Click();
    void 补码提示_Click();
    void 显示各区块_Click();
    void 读内存区_Click();
    void 写内存区_Click();
    void 内存写频_Click();
    void 内存恢复_Click();
    void 整理内存_Click();
    void 格式化排列_Click();
    void 打开端口_Click();
    void 关闭端口_Click();
    void 版本信息_Click();
    void OwnerNotice_Click();
    void 错误信息_Click();
    void Command1_Click();
    void Command2_Click();
    void TraceSwitch_Toggled(bool on);

    QLabel* Notice1 = nullptr;
    QPushButton* 开启内存表 = nullptr;
    QPushButton* 补码提示 = nullptr;
    QPushButton* 显示各区块 = nullptr;
    QPushButton* 读内存区 = nullptr;
    QPushButton* 写内存区 = nullptr;
    QPushButton* 内存写频 = nullptr;
    QPushButton* 内存恢复 = nullptr;
    QPushButton* 整理内存 = nullptr;
    QPushButton* 格式化排列 = nullptr;
    QPushButton* 打开端口 = nullptr;
    QPushButton* 关闭端口 = nullptr;
    QPushButton* 版本信息 = nullptr;
    QPushButton* OwnerNotice = nullptr;
    QPushButton* 错误信息 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QCheckBox* TraceSwitch = nullptr;
    QLabel* TraceFileLabel = nullptr;

private:
    QPushButton* addButton(const QString& name, void (DeveloperPanel::*handler)());
    bool ensurePortOpen();
    // What the button did, or why the frame did not go out.
    void reportSent(const Result<void>& sent, const QString& done);
    void showPlain(const QString& text, const QString& title = {});
    void refreshTrace();

    DeveloperPanelHost& host_;
    PanelPort& port_;
    Prompter& prompter_;
    std::function<QDateTime()> now_;
    Language lang_ = Language::Chinese;
    bool tableShown_ = false; // the memory table, as the last click of 开启内存表 left it
};

} // namespace zr

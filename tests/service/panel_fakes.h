// A main window and a serial port as the developer panel sees them, in memory.
#pragma once

#include <QString>
#include <QStringList>

#include "service/developer_panel.h"
#include "ui/fake_prompter.h"

namespace zr::test {

// The message boxes a window showed, without its questions and input boxes.
inline std::vector<FakePrompter::Shown> Messages(const FakePrompter& p) {
    std::vector<FakePrompter::Shown> out;
    // Keeps the prompter's recording order, so the last element is the most recent message box.
    for (const auto& s : p.shown)
        if (s.kind == FakePrompter::Kind::Message) out.push_back(s);
    return out;
}
inline QStringList MessageTexts(const FakePrompter& p) {
    QStringList out;
    for (const auto& s : Messages(p)) out << s.text;
    return out;
}
// Only input-box prompts, in the order they were asked, so a test can check what each box asked
// for.
inline QStringList InputPrompts(const FakePrompter& p) {
    QStringList out;
    for (const auto& s : p.shown)
        if (s.kind == FakePrompter::Kind::Input) out << s.text;
    return out;
}

// Keeps the memory text and its visibility in plain fields and records each decode, encode, write
// and recovery request as one word in calls, so a test can check which host actions a panel button
// triggered and in what order.
class FakePanelHost : public DeveloperPanelHost {
public:
    QString memory;
    bool shown = false;
    int channels = 0;
    // Ten '0' characters, returned unchanged by serviceFlagsText.
    QString flags = QStringLiteral("0000000000");
    QStringList calls; // decode, encode, write, recovery

    QString memoryText() const override { return memory; }
    void setMemoryText(const QString& text) override { memory = text; }
    bool memoryShown() const override { return shown; }
    void setMemoryShown(bool s) override { shown = s; }
    int channelCount() const override { return channels; }
    QString serviceFlagsText() const override { return flags; }
    void decodeMemory() override { calls << "decode"; }
    void encodeMemory() override { calls << "encode"; }
    void writeMemoryToRadio() override { calls << "write"; }
    void openRecovery() override { calls << "recovery"; }
    Language lang = Language::Chinese;
    Language language() const override { return lang; }
};

// Opening succeeds unless openFails is set; opens counts every attempt, failed ones included, and
// close always counts and marks the port closed.
class FakePanelPort : public PanelPort {
public:
    bool opened = false;
    bool openFails = false;
    bool trace = false;
    // A send on a closed port is still recorded, with a closed- prefix, and then fails, so a test
    // can tell a frame sent too early from one never sent.
    QStringList sent; // "data:<hex>" or "raw:<hex>", with the port state at the time
    int opens = 0, closes = 0;

    bool isOpen() const override { return opened; }
    Result<void> open() override {
        ++opens;
        if (openFails) return Fail("fake error");
        opened = true;
        return Ok();
    }
    void close() override {
        ++closes;
        opened = false;
    }
    bool traceFails = false;
    Result<void> sendData(const QString& hex) override {
        sent << (opened ? "data:" : "closed-data:") + hex;
        return opened ? Ok() : Fail("fake error");
    }
    Result<void> sendHexData(const QString& hex) override {
        sent << (opened ? "raw:" : "closed-raw:") + hex;
        return opened ? Ok() : Fail("fake error");
    }
    bool traceEnabled() const override { return trace; }
    // Only switching on can fail, and only when traceFails is set; switching off always succeeds.
    Result<void> setTraceEnabled(bool on) override {
        if (on && traceFails) return Fail("fake error");
        trace = on;
        return Ok();
    }
    // Empty whenever tracing is off, so a path is present exactly when traceEnabled is true.
    QString traceFilePath() const override { return trace ? QStringLiteral("/tmp/zr-trace.log") : QString(); }
};

} // namespace zr::test

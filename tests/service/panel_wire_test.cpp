// The developer panel's two fixed frames as they reach the far end of a real pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "serial/serial_adapter.h"
#include "service/developer_panel.h"
#include "service/panel_fakes.h"
#include "service/serial_panel_port.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::Messages;

// The far end of the cable: a pty master in raw mode, read without blocking.
class PtyEnd {
public:
    PtyEnd() {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (fd_ < 0 || grantpt(fd_) != 0 || unlockpt(fd_) != 0) return;
        termios t{};
        tcgetattr(fd_, &t);
        cfmakeraw(&t); // before the slave is opened, or the line discipline rewrites bytes
        tcsetattr(fd_, TCSANOW, &t);
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
        slave_ = QString::fromLocal8Bit(ptsname(fd_));
    }
    ~PtyEnd() {
        if (fd_ >= 0) ::close(fd_);
    }
    QString slavePath() const { return slave_; }

    // Everything that arrives until `count` bytes are in or the time is up.
    QByteArray take(int count, int ms = 2000) {
        QByteArray got;
        QElapsedTimer clock;
        clock.start();
        while (got.size() < count && clock.elapsed() < ms) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) got.append(buf, n);
        }
        return got;
    }

private:
    int fd_ = -1;
    QString slave_;
};

// What SendData puts on the wire for a text whose checksum is known: 0x04, then 0x30 + each digit.
QByteArray DigitBytes(const char* digitsWithChecksum) {
    QByteArray out(1, '\x04');
    for (const char* c = digitsWithChecksum; *c; ++c)
        out.append(char(0x30 + QByteArray(1, *c).toInt(nullptr, 16)));
    return out;
}

class PanelWireTest : public ::testing::Test {
protected:
    PtyEnd far;
    QTemporaryDir dir;
    SerialAdapter adapter;
    SerialPanelPort port{adapter, dir.filePath(QStringLiteral("trace/serial-trace.txt"))};
    test::FakePanelHost host;
    test::FakePrompter prompter;
    DeveloperPanel panel{host, port, prompter};

    void SetUp() override {
        ASSERT_FALSE(far.slavePath().isEmpty());
        adapter.setPortName(far.slavePath());
    }
};

TEST_F(PanelWireTest, VersionFrameIsOneCommandFrameAndThePortEndsClosed) {
    // "Torva-Ver5.1" = 54 6F 72 76 61 2D 56 65 72 35 2E 31, sum 0x3FA, checksum 06.
    const QByteArray expected = DigitBytes("546F7276612D566572352E3106");
    ASSERT_EQ(expected.size(), 27);

    panel.版本信息->click();
    EXPECT_FALSE(adapter.isOpen());
    EXPECT_EQ(far.take(expected.size()).toHex(' '), expected.toHex(' '));

    ASSERT_TRUE(port.open());
    panel.版本信息->click(); // already open: sent, and closed afterwards
    EXPECT_FALSE(adapter.isOpen());
    EXPECT_EQ(far.take(expected.size()), expected);
    // Each click says what it did.
    EXPECT_EQ(test::MessageTexts(prompter), QStringList(2, "已向对讲机发送版本信息指令，端口已重新关闭。"));
}

TEST_F(PanelWireTest, OwnershipSentenceGoesOutAsPlainText) {
    const QByteArray sentence("This software belongs to Torva company");
    host.lang = Language::English;
    panel.OwnerNotice->click();
    EXPECT_FALSE(adapter.isOpen());
    EXPECT_EQ(far.take(sentence.size()), sentence);
    EXPECT_TRUE(far.take(1, 200).isEmpty()); // nothing after it
    EXPECT_EQ(test::MessageTexts(prompter),
              QStringList{"The owner notice (38 bytes) was sent to the radio; the port is closed again."});
}

TEST_F(PanelWireTest, TraceRecordsTheFrameAndTellsWhereItIs) {
    panel.TraceSwitch->click();
    ASSERT_TRUE(port.traceEnabled());
    EXPECT_TRUE(panel.TraceFileLabel->text().contains(port.traceFilePath()));
    panel.版本信息->click();
    far.take(27);
    panel.TraceSwitch->click(); // off: later bytes are not recorded
    panel.OwnerNotice->click();
    far.take(38);

    QFile trace(port.traceFilePath());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    EXPECT_TRUE(text.contains("TX 04 35 34 36 3F")) << text.constData();
    EXPECT_FALSE(text.contains("54 68 69 73")) << text.constData(); // "This"
}

TEST_F(PanelWireTest, SwitchingTheTraceOffAndOnKeepsWhatWasCaptured) {
    panel.TraceSwitch->click();
    panel.版本信息->click();
    far.take(27);
    panel.TraceSwitch->click();
    const QByteArray first = [&] {
        QFile f(port.traceFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_TRUE(first.contains("TX 04 35 34 36 3F"));

    panel.TraceSwitch->click(); // on again: a new trace after the old one, never in its place
    panel.OwnerNotice->click();
    far.take(38);
    panel.TraceSwitch->click();
    QFile trace(port.traceFilePath());
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly));
    const QByteArray text = trace.readAll();
    EXPECT_TRUE(text.startsWith(first)) << text.constData();
    EXPECT_TRUE(text.mid(first.size()).startsWith("---- new trace ")) << text.constData();
    EXPECT_TRUE(text.contains("54 68 69 73")) << text.constData();
}

// In the interface language, with the reason and what to do, whichever button opened the port.
TEST_F(PanelWireTest, MissingDeviceIsReportedWithItsReasonAndNothingIsSent) {
    const QString missing = dir.filePath(QStringLiteral("no-such-tty"));
    adapter.setPortName(missing);
    const struct {
        Language lang;
        QPushButton* button;
        QString says;
    } cases[] = {
        {Language::Chinese, panel.版本信息, "打开端口失败，请检查端口！#000\n" + missing + " 不存在。"},
        {Language::English, panel.打开端口, "Open the port failed, please check the port! #000\n" + missing + " does not exist."},
        {Language::English, panel.OwnerNotice, "Open the port failed, please check the port! #000\n" + missing + " does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says.toStdString());
        prompter.clear();
        host.lang = c.lang;
        c.button->click();
        ASSERT_EQ(Messages(prompter).size(), 1u);
        EXPECT_TRUE(Messages(prompter)[0].text.startsWith(c.says + "\n")) << Messages(prompter)[0].text.toStdString();
        EXPECT_EQ(Messages(prompter)[0].icon, PromptIcon::Warning);
        EXPECT_TRUE(far.take(1, 100).isEmpty());
    }
}

} // namespace
} // namespace zr

// The developer panel against an in-memory main window and port.
#include "service/developer_panel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "image/default_image.h"
#include "image/hex.h"
#include "image/sections.h"
#include "image_text.h"
#include "service/developer_tools.h"
#include "service/panel_fakes.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePanelHost;
using test::Hex;
using test::FakePanelPort;
using test::FakePrompter;
using test::InputPrompts;
using test::MessageTexts;
using test::Messages;

// The panel's constructor takes the host, port and prompter, so they are declared before it and
// are therefore built first. Each test gets fresh ones.
class DeveloperPanelTest : public ::testing::Test {
protected:
    FakePanelHost host;
    FakePanelPort port;
    FakePrompter prompter;
    DeveloperPanel panel{host, port, prompter};

    // The host starts with the default image as a hex table and 16 channels, the baseline most
    // tests compare against.
    void SetUp() override {
        host.memory = QString::fromStdString(DefaultImage().hex());
        host.channels = 16;
    }
    // Buttons are found by object name. A missing name records a fatal failure and returns from
    // this helper before any click.
    void click(const char* name) {
        auto* button = panel.findChild<QPushButton*>(QString::fromUtf8(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Two-digit hex of byte k of the default image, the form the panel's read-outs use.
    QString byteOfDefault(int k) const { return QString::fromStdString(ByteHex(DefaultImage()[k])); }
};

TEST_F(DeveloperPanelTest, HasEveryButtonAndTheNotice) {
    // All sixteen names, including OwnerNotice, Command1 and Command2, must exist as push buttons.
    for (const char* name : {"开启内存表", "补码提示", "显示各区块", "读内存区", "写内存区", "内存写频", "内存恢复",
                             "整理内存", "格式化排列", "打开端口", "关闭端口", "版本信息", "OwnerNotice", "错误信息",
                             "Command1", "Command2"})
        EXPECT_NE(panel.findChild<QPushButton*>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(panel.objectName(), "HLoad");
    EXPECT_EQ(panel.title(), "高级隐藏功能");
    EXPECT_EQ(panel.Notice1->text(), "本模块功能仅用于内部开发使用，如若随意使用，可能造成严重后果！");
    EXPECT_EQ(panel.Command1->text(), "信道数");
    EXPECT_EQ(panel.Command2->text(), "显示日期");
}

TEST_F(DeveloperPanelTest, ChecksumReadOutsOfTheDefaultImageMatchItsSealedBytes) {
    // The default image is sealed, so each read-out equals the byte already stored there.
    const QString before = host.memory;
    click("补码提示");
    // Each read-out is compared with the byte stored at that offset of the default image.
    const QStringList expected{
        "机型补码为：" + byteOfDefault(17),  "调试补码为：" + byteOfDefault(63),
        "地址补码为：" + byteOfDefault(96),  "频率补码为：" + byteOfDefault(127),
        "信令补码为：" + byteOfDefault(418), "全局补码为：" + byteOfDefault(489),
    };
    EXPECT_EQ(MessageTexts(prompter), expected);
    for (const auto& m : Messages(prompter)) EXPECT_EQ(m.icon, PromptIcon::None);
    // Reading the checksums leaves the memory table untouched.
    EXPECT_EQ(host.memory, before);
    EXPECT_EQ(byteOfDefault(127), "58"); // the documented channel head checksum
}

TEST_F(DeveloperPanelTest, ChecksumReadOutsShowWhatTheEncoderWouldWrite) {
    // Spoil two checksums and one data byte: the read-outs give the repaired values, not the stored ones.
    Image spoilt = DefaultImage();
    // Two checksum bytes are zeroed, and byte 20, a data byte, is changed. The repaired values
    // therefore differ from what is stored.
    spoilt[17] = 0x00;
    spoilt[20] = 0x55;
    spoilt[489] = 0x00;
    const std::string image = spoilt.hex();
    host.memory = QString::fromStdString(image);
    click("补码提示");
    // The expected values come from sealing copies: the first two sections with their last byte as
    // checksum, and the whole image at kImageChecksumByte.
    Image sealed = spoilt;
    SealSection(sealed, 0, kIdentityBytes, kIdentityBytes - 1);
    SealSection(sealed, kIdentityBytes, kAlignmentBytes, kIdentityBytes + kAlignmentBytes - 1);
    Image whole = spoilt;
    SealSection(whole, 0, kImageBytes, kImageChecksumByte);
    // Only messages 0, 1 and 5 are compared; the count confirms that all six were shown.
    ASSERT_EQ(Messages(prompter).size(), 6u);
    EXPECT_EQ(Messages(prompter)[0].text, "机型补码为：" + QString::fromStdString(ByteHex(sealed[17])));
    EXPECT_EQ(Messages(prompter)[1].text, "调试补码为：" + QString::fromStdString(ByteHex(sealed[63])));
    EXPECT_EQ(Messages(prompter)[5].text, "全局补码为：" + QString::fromStdString(ByteHex(whole[489])));
    // The host's table is still the spoilt one, so the read-out computes the values without
    // sealing the memory.
    EXPECT_EQ(host.memory.toStdString(), image);
}

TEST_F(DeveloperPanelTest, FormatLeavesAValidImageWithTheSameDigits) {
    click("格式化排列");
    const std::string formatted = host.memory.toStdString();
    EXPECT_TRUE(IsValidImage(formatted));
    // Formatting only adds line breaks; removing them gives back the exact hex digits.
    EXPECT_EQ(StripLineBreaks(formatted), DefaultImage().hex());
    // The first line holds 250 digits (125 bytes) plus CRLF, 252 characters in all.
    EXPECT_EQ(formatted.substr(0, 252), DefaultImage().hex().substr(0, 250) + "\r\n");
    // 2 + 16 breaks in all, the 16 matching the channel count set in SetUp.
    EXPECT_EQ(host.memory.count("\r\n"), 2 + 16);

    // Formatting an already formatted table gives the same layout; tidying removes it again.
    click("格式化排列");
    EXPECT_EQ(host.memory.toStdString(), formatted);
    click("整理内存");
    EXPECT_EQ(host.memory.toStdString(), DefaultImage().hex());
}

TEST_F(DeveloperPanelTest, MemoryTableToggleReturnsToItsFirstState) {
    // The button flips the host's table visibility and its own caption, so two clicks restore
    // both.
    click("开启内存表");
    EXPECT_TRUE(host.shown);
    EXPECT_EQ(panel.开启内存表->text(), "关闭内存表");
    click("开启内存表");
    EXPECT_FALSE(host.shown);
    EXPECT_EQ(panel.开启内存表->text(), "开启内存表");
}

TEST_F(DeveloperPanelTest, BlocksAreShownWithoutChangingTheWindow) {
    click("显示各区块");
    const Sections s = ReadDistinguish(DefaultImage());
    const auto shown = Messages(prompter);
    ASSERT_EQ(shown.size(), 7u);
    // Each whole, in lines of 16 bytes that a message box shows in full.
    const std::string expected[7] = {Hex(s.identity), Hex(s.alignment), Hex(s.options),   Hex(s.banner),
                                     Hex(s.channel),  Hex(s.signalling), Hex(s.tail)};
    for (size_t k = 0; k < 7; ++k) {
        // Joining the lines must give the section's full hex, so nothing is cut. Each line holds
        // at most 32 digits, that is 16 bytes.
        EXPECT_EQ(shown[k].text.split('\n').join("").toStdString(), expected[k]) << k;
        for (const QString& line : shown[k].text.split('\n')) EXPECT_LE(line.size(), 32) << k;
    }
    EXPECT_EQ(shown[4].title, "频率区");
    // For a channel section of n bytes, the 2n digits in 32-digit lines need (2n-1)/32 breaks. For
    // example, 64 digits give 63/32 = 1 break.
    EXPECT_EQ(shown[4].text.count('\n'), int(2 * s.channel.size() - 1) / 32);
    // Showing the sections calls no host method.
    EXPECT_TRUE(host.calls.isEmpty());
}

TEST_F(DeveloperPanelTest, EditorButtonsReachTheMainWindow) {
    click("读内存区");
    click("写内存区");
    click("内存写频");
    click("内存恢复");
    // Each button forwards to exactly one host method, recorded in click order.
    EXPECT_EQ(host.calls, (QStringList{"decode", "encode", "write", "recovery"}));
}

TEST_F(DeveloperPanelTest, BrokenTableIsNeverWrittenToARadio) {
    // Dropping two digits leaves 1022, short of the 1024 a whole image needs.
    host.memory.chop(2);
    click("内存写频");
    host.lang = Language::English; // the refusal follows the interface language
    click("内存写频");
    // Neither attempt reaches the host's write.
    EXPECT_TRUE(host.calls.isEmpty());
    EXPECT_EQ(MessageTexts(prompter), (QStringList{"内存表不是完整的数据（应为1024位十六进制数字），未写频！",
                                                   "The memory table is not a whole image (it must be 1024 hexadecimal "
                                                   "digits); nothing was written to the radio."}));
    EXPECT_EQ(Messages(prompter)[0].icon, PromptIcon::Warning);
}

TEST_F(DeveloperPanelTest, PortButtons) {
    click("关闭端口");
    // Closing a closed port and opening an open one do not reach the port again, yet each click
    // still shows a message.
    EXPECT_EQ(port.closes, 0);
    click("打开端口");
    click("打开端口");
    EXPECT_EQ(port.opens, 1);
    EXPECT_TRUE(port.isOpen());
    click("关闭端口");
    EXPECT_FALSE(port.isOpen());
    // Each click says what it did.
    EXPECT_EQ(MessageTexts(prompter),
              (QStringList{"端口已经是关闭的。", "端口已打开。", "端口已经是打开的。", "端口已关闭。"}));
}

TEST_F(DeveloperPanelTest, VersionFrameGoesOutAndThePortEndsClosed) {
    // The fake port records sent frames with a "data:" prefix before the hex.
    const QString version = QString::fromLatin1(kVersionFrameHex.data());
    click("版本信息"); // port closed: opened for the frame
    // Marks the port open without counting an open. The second click must then not open it again,
    // so opens stays 1.
    port.opened = true;
    click("版本信息"); // port already open: still closed afterwards
    EXPECT_EQ(port.sent, (QStringList{"data:" + version, "data:" + version}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.opens, 1);
    EXPECT_EQ(MessageTexts(prompter), QStringList(2, "已向对讲机发送版本信息指令，端口已重新关闭。"));
}

TEST_F(DeveloperPanelTest, FramesAreNotSentWhenThePortWillNotOpen) {
    // With every open failing, neither frame button sends anything.
    port.openFails = true;
    click("版本信息");
    click("OwnerNotice");
    EXPECT_TRUE(port.sent.isEmpty());
    // Without a reason of the port's own, the failure's text says why.
    EXPECT_EQ(MessageTexts(prompter), QStringList(2, "打开端口失败，请检查端口！#000\nfake error"));
}

TEST_F(DeveloperPanelTest, ReadOutsOfFlagsChannelsAndClock) {
    host.flags = "1000001000";
    host.channels = 3;
    // A fixed clock makes the date predictable. 9:05:07 is shown as "9.05.07": minute and second
    // are padded, the hour is not.
    panel.setClock([] { return QDateTime(QDate(2026, 12, 4), QTime(9, 5, 7)); });
    click("错误信息");
    click("Command1");
    click("Command2");
    // The flags pass through as the host's string, and the channel count as a decimal number.
    EXPECT_EQ(MessageTexts(prompter), (QStringList{"1000001000", "3", "2026-12-04(9.05.07)"}));
}

TEST_F(DeveloperPanelTest, TraceSwitchDrivesTheAdapterAndShowsTheFile) {
    EXPECT_FALSE(panel.TraceSwitch->isChecked());
    EXPECT_TRUE(panel.TraceFileLabel->text().isEmpty());
    // Checking the switch turns on the port's trace and shows where the trace file is.
    panel.TraceSwitch->click();
    EXPECT_TRUE(port.trace);
    EXPECT_TRUE(panel.TraceFileLabel->text().endsWith("/tmp/zr-trace.log"));
    panel.TraceSwitch->click();
    EXPECT_FALSE(port.trace);
    EXPECT_TRUE(Messages(prompter).empty());

    port.traceFails = true; // the switch does not claim a trace that is not being written
    panel.TraceSwitch->click();
    // When the port cannot start the trace, the switch returns to unchecked and one warning is
    // shown.
    EXPECT_FALSE(panel.TraceSwitch->isChecked());
    ASSERT_EQ(Messages(prompter).size(), 1u);
    EXPECT_EQ(Messages(prompter)[0].icon, PromptIcon::Warning);
}

} // namespace
} // namespace zr

// The main window's numbered link errors and success messages.
#include <gtest/gtest.h>

#include "link/link_messages.h"

namespace zr {
namespace {

// Code 0 names the port. Code 1 puts an exclamation mark after its number, while codes 2 to 7 end
// in the number followed by a colon, full-width in Chinese.
TEST(LinkMessages, NumberedErrorsAndSuccessInBothLanguages) {
    EXPECT_EQ(LinkErrorText(0, Language::Chinese), "打开端口失败，请检查端口！#000");
    EXPECT_EQ(LinkErrorText(0, Language::English), "Open the port failed, please check the port! #000");
    EXPECT_EQ(LinkErrorText(1, Language::Chinese), "编程指令出错#001！");
    EXPECT_EQ(LinkErrorText(1, Language::English), "Programming instruction error #001!");
    for (int code = 2; code <= 7; ++code) {
        // Codes stay below 10 here, so a fixed "#00" prefix gives the three-digit numbers #002 to
        // #007.
        const std::string n = "#00" + std::to_string(code);
        EXPECT_EQ(LinkErrorText(code, Language::Chinese), "编程指令出错" + n + "：");
        EXPECT_EQ(LinkErrorText(code, Language::English), "Programming instruction error " + n + ":");
    }
    EXPECT_EQ(ReadOkText(Language::Chinese), "读频成功！");
    EXPECT_EQ(ReadOkText(Language::English), "Read OK!");
    EXPECT_EQ(WriteOkText(Language::Chinese), "写频成功！");
    EXPECT_EQ(WriteOkText(Language::English), "Write OK!");
}

} // namespace
} // namespace zr

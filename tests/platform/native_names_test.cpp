// Names travel inside the program as text and reach the system as the very bytes they came as; a name
// that is not plain text is shown quoted and escaped, plain ones as they are.
#include <QString>
#include <gtest/gtest.h>

#include "platform/native_names.h"

using zr::DecodeKeepingBytes;
using zr::EncodeKeepingBytes;

// Every byte sequence comes back unchanged, UTF-8 or not; what is UTF-8 reads as its characters.
TEST(NativeNames, BytesComeBackUnchanged) {
    const struct {
        const char* what;
        QByteArray bytes;
        int characters; // UTF-16 units of the text; -1: not checked
    } cases[] = {
        {"ASCII", "radio.Rox", 9},
        {"Chinese", "\xE7\x94\xB5\xE5\x8F\xB0", 2},
        {"outside the BMP", "\xF0\x9F\x93\xBB", 2},
        {"a lone byte 0xFF", "bad\xFF.Pex", 8},
        {"Latin-1 e-acute", "caf\xE9", 4},
        {"a sequence cut short", "a\xE7\x94", 3},
        {"an overlong slash", "\xC0\xAF", 2},
        {"a surrogate written in UTF-8", "\xED\xB3\xBF", 3},
        {"a private-use character", "\xEE\x80\x80", 1},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 4},
    };
    for (const auto& c : cases) {
        const QString text = DecodeKeepingBytes(c.bytes);
        EXPECT_EQ(EncodeKeepingBytes(text), c.bytes) << c.what;
        EXPECT_EQ(text.size(), c.characters) << c.what;
    }
    EXPECT_EQ(DecodeKeepingBytes("\xE7\x94\xB5"), QString::fromUtf8("\xE7\x94\xB5"));
}

TEST(NativeNames, OnlyNamesThatAreNotPlainTextAreQuoted) {
    const struct {
        QByteArray bytes;
        const char* shown;
    } cases[] = {
        {"radio one.Rox", "radio one.Rox"},
        {"C:\\Users\\a \"b\".Rox", "C:\\Users\\a \"b\".Rox"},
        {"\xE7\x94\xB5\xE5\x8F\xB0.Rox", "\xE7\x94\xB5\xE5\x8F\xB0.Rox"},
        {"bad\xFF.Pex", "\"bad\\xFF.Pex\""},
        {"a\nread OK: fake.Pex", "\"a\\nread OK: fake.Pex\""},
        {"\x1b[2J.Rox", "\"\\e[2J.Rox\""},
        {"tab\there\\x.Rox", "\"tab\\there\\\\x.Rox\""},
        {"\xE2\x80\xAExoR.exe", "\"\\u202ExoR.exe\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zr::ShownName(DecodeKeepingBytes(c.bytes)).toUtf8(), QByteArray(c.shown)) << c.shown;
}

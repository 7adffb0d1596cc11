/*
 * Checks loading and saving of radio memory images in the two file kinds chosen by ending: a Pex
 * file holds the 512 bytes as they are, and a Rox file holds the 1024 hexadecimal digits as text.
 * Loading Rox text accepts what a text editor leaves, such as a byte-order mark, split lines,
 * lowercase and trailing blanks. It refuses anything else with a line and character place, in
 * English or Chinese. Refusals carry a reason, and a save refused for its content leaves the
 * existing file as it was.
 */
#include "files/image_file.h"
#include "files/image_file_io.h"
#include "image/default_image.h"
#include "image/hex.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

using namespace zr;

namespace {
// Gives a marker instead of empty bytes when the file cannot be opened, so a missing file never
// equals expected empty content.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
// On failure ASSERT_TRUE leaves only this helper; the calling test goes on and fails at its own
// checks.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

// Endings are matched in any letter case; a name too short to hold an ending, or an empty one, is
// Unknown.
TEST(ImageFiles, FormatByEndingInAnyCase) {
    struct Case { const char* name; ImageFileFormat format; } cases[] = {
        {"RADIO.ROX", ImageFileFormat::Rox}, {"radio.rox", ImageFileFormat::Rox}, {"Radio.Rox", ImageFileFormat::Rox},
        {"a.PEX", ImageFileFormat::Pex}, {"a.pex", ImageFileFormat::Pex}, {"a.txt", ImageFileFormat::Unknown},
        {"ox", ImageFileFormat::Unknown}, {"", ImageFileFormat::Unknown},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatOfName(c.name), c.format) << c.name;
}

TEST(ImageFiles, BothFormatsRoundTripByteForByte) {
    QTemporaryDir dir;
    std::string image = DefaultImage().hex();
    SetByte(image, 5, 0x0A); // a line feed byte inside a data file stays a byte
    for (const char* name : {"/x.Pex", "/x.Rox"}) {
        const QString path = dir.path() + name;
        ASSERT_TRUE(SaveImageFile(path, image));
        const auto load = LoadImageFile(path);
        ASSERT_TRUE(load) << load.error();
        EXPECT_EQ(load->hex(), image) << name;
    }
    // The Pex file is exactly the 512 bytes, with byte 5 still 0x0A. The Rox file is the digit
    // text followed by one CRLF.
    EXPECT_EQ(ReadAll(dir.path() + "/x.Pex").size(), 512);
    EXPECT_EQ(ReadAll(dir.path() + "/x.Pex").at(5), '\n');
    EXPECT_EQ(ReadAll(dir.path() + "/x.Rox"), QByteArray::fromStdString(image + "\r\n"));
}

TEST(ImageFiles, RoxLinesAreJoined) {
    QTemporaryDir dir;
    const std::string& img = DefaultImage().hex();
    // The digits, split after 250 and after 256 with a CRLF and then a bare LF, still join into
    // the one image.
    WriteAll(dir.path() + "/l.rox", QByteArray::fromStdString(img.substr(0, 250) + "\r\n" + img.substr(250, 6) +
                                                              "\n" + img.substr(256) + "\r\n"));
    EXPECT_EQ(LoadImageFile(dir.path() + "/l.rox")->hex(), img);
}

TEST(ImageFiles, WhatIsNotAnImageIsRefused) {
    QTemporaryDir dir;
    const QByteArray img = QByteArray::fromStdString(DefaultImage().hex());
    // Pex files must be exactly 512 bytes. Rox files are refused for only 1022 digits, a non-digit
    // in place 1024, a space between digits, or a 200000-byte file.
    struct Case { const char* name; QByteArray content; } cases[] = {
        {"/empty.Pex", {}},
        {"/short.Pex", QByteArray(511, '\0')},
        {"/long.Pex", QByteArray(513, '\0')},
        {"/empty.Rox", {}},
        {"/short.Rox", img.left(1022) + "\r\n"},
        {"/bad.Rox", img.left(1023) + "G\r\n"},
        {"/spaced.Rox", img.left(512) + " " + img.mid(512)},
        {"/huge.Rox", QByteArray(200000, 'A')},
    };
    for (const auto& c : cases) {
        WriteAll(dir.path() + c.name, c.content);
        const auto load = LoadImageFile(dir.path() + c.name);
        EXPECT_FALSE(load) << c.name;
        // Each refusal here must carry a reason to show.
        EXPECT_FALSE(load.error().empty()) << c.name;
    }
    EXPECT_FALSE(LoadImageFile(dir.path() + "/missing.Rox"));
    EXPECT_FALSE(LoadImageFile(dir.path() + "/x.txt"));
}

// What text editors do to an archive opens; anything else is refused with its place, in both languages.
TEST(ImageFiles, RoxTextIsReadAsAnEditorLeavesIt) {
    const std::string img = DefaultImage().hex();
    const std::string a = img.substr(0, 512), b = img.substr(512);
    for (const std::string& text : {
             "\xEF\xBB\xBF" + img + "\r\n",       // byte-order mark
             a + "  \t\r\n" + b + " \n\t\n",      // trailing blanks, a blank line
             a + "\r" + b,                             // a lone CR
             "\xEF\xBB\xBF" + a + "\t\n" + b + "   ", // blanks at the end of the file
         }) {
        const auto load = ImageFromRox(text);
        EXPECT_EQ(load ? *load : "<refused: " + load.error() + ">", img);
    }
    // Lowercase digits are accepted and load as the same image as img.
    EXPECT_EQ(*ImageFromRox(a + "\n" + [&] { std::string l = b; for (char& c : l) c = char(std::tolower(c)); return l; }()),
              img);

    struct Case { std::string text; const char* english; const char* chinese; } cases[] = {
        {a + "\r\n" + b.substr(0, 16) + "G" + b.substr(17), "line 2, character 17: 'G' is not a hexadecimal digit",
         "第 2 行第 17 个字符：'G' 不是十六进制数字"},
        {" " + img, "line 1, character 1: a space is not a hexadecimal digit", "第 1 行第 1 个字符：空格 不是十六进制数字"},
        {a + "\t" + b, "line 1, character 513: a tab is not a hexadecimal digit", "第 1 行第 513 个字符：制表符 不是十六进制数字"},
        {"\xEF\xBB\xBF" + a + "\n１" + b, "line 2, character 1: '１' is not a hexadecimal digit",
         "第 2 行第 1 个字符：'１' 不是十六进制数字"},
        {"中文" + img, "line 1, character 1: '中' is not a hexadecimal digit", "第 1 行第 1 个字符：'中' 不是十六进制数字"},
        {a + "\xFF" + b, "line 1, character 513: the byte 0xFF (not UTF-8 text) is not a hexadecimal digit",
         "第 1 行第 513 个字符：字节 0xFF（不是UTF-8文本） 不是十六进制数字"},
        {std::string("\x01") + img, "line 1, character 1: the control character 0x01 is not a hexadecimal digit",
         "第 1 行第 1 个字符：控制字符 0x01 不是十六进制数字"},
        {img + "\r\n00\r\n", "line 2, character 1: an image ends after 1024 hexadecimal digits; this archive goes on",
         "第 2 行第 1 个字符：内存数据只有1024位十六进制数字，此存档仍有更多"},
        {a + "\r\n" + b.substr(2) + "\r\n", "line 2, character 510: the archive ends after 1022 hexadecimal digits; an image is 1024 hexadecimal digits",
         "第 2 行第 510 个字符：存档在第 1022 位十六进制数字处结束，内存数据应为1024位"},
        {"\xEF\xBB\xBF \r\n", "the archive file holds no hexadecimal digits", "存档文件中没有十六进制数字"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ImageFromRox(c.text)) << c.english;
        // The same place appears in both languages; only the wording and the naming of blanks and
        // bytes differ.
        EXPECT_EQ(ImageFromRox(c.text, Language::English).error(), c.english);
        EXPECT_EQ(ImageFromRox(c.text, Language::Chinese).error(), c.chinese);
    }
    // A reason only the file system knows is named in general words in Chinese.
    QTemporaryDir dir;
    EXPECT_EQ(LoadImageFile(dir.path() + "/missing.Rox", Language::Chinese).error(), "无法读取该文件。");
    // In English the reason is the system's own text for a missing file.
    EXPECT_EQ(LoadImageFile(dir.path() + "/missing.Rox", Language::English).error(),
              QString::fromLocal8Bit(std::strerror(ENOENT)).toStdString());
}

TEST(ImageFiles, FailedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/keep.Pex";
    WriteAll(path, QByteArray(600, 'k')); // longer than an image
    // Dropping two digits leaves 1022, which is not an image, and the 600-byte file must stay as
    // it was.
    EXPECT_FALSE(SaveImageFile(path, DefaultImage().hex().substr(2))); // not an image: refused
    EXPECT_EQ(ReadAll(path), QByteArray(600, 'k'));
    EXPECT_FALSE(SaveImageFile(dir.path() + "/x.txt", DefaultImage().hex()));
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.txt"));
    // Saving over a longer file leaves exactly the new image.
    ASSERT_TRUE(SaveImageFile(path, DefaultImage().hex()));
    // The 512-byte image replaces all 600 bytes; no tail of the old file remains.
    EXPECT_EQ(ReadAll(path).size(), 512);
    // A folder that cannot be written: the reason comes back, nothing is left behind.
    const auto refused = SaveImageFile(dir.path() + "/no/such/dir/a.Rox", DefaultImage().hex());
    EXPECT_FALSE(refused);
    EXPECT_FALSE(refused.error().empty());
}

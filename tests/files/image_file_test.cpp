#include "files/image_file.h"
#include "files/image_file_io.h"
#include "image/default_image.h"
#include "image/hex.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zr;

namespace {
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}
void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
} // namespace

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
    std::string image = DefaultImage();
    SetByte(image, 5, 0x0A); // a line feed byte inside a data file stays a byte
    for (const char* name : {"/x.Pex", "/x.Rox"}) {
        const QString path = dir.path() + name;
        ASSERT_TRUE(SaveImageFile(path, image).isEmpty());
        const ImageLoad load = LoadImageFile(path);
        ASSERT_TRUE(load.image) << load.error;
        EXPECT_EQ(*load.image, image) << name;
    }
    EXPECT_EQ(ReadAll(dir.path() + "/x.Pex").size(), 512);
    EXPECT_EQ(ReadAll(dir.path() + "/x.Pex").at(5), '\n');
    EXPECT_EQ(ReadAll(dir.path() + "/x.Rox"), QByteArray::fromStdString(image + "\r\n"));
}

TEST(ImageFiles, RoxLinesAreJoined) {
    QTemporaryDir dir;
    const std::string& img = DefaultImage();
    WriteAll(dir.path() + "/l.rox", QByteArray::fromStdString(img.substr(0, 250) + "\r\n" + img.substr(250, 6) +
                                                              "\n" + img.substr(256) + "\r\n"));
    EXPECT_EQ(LoadImageFile(dir.path() + "/l.rox").image.value_or(""), img);
}

TEST(ImageFiles, WhatIsNotAnImageIsRefused) {
    QTemporaryDir dir;
    const QByteArray img = QByteArray::fromStdString(DefaultImage());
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
        const ImageLoad load = LoadImageFile(dir.path() + c.name);
        EXPECT_FALSE(load.image) << c.name;
        EXPECT_FALSE(load.error.empty()) << c.name;
    }
    EXPECT_FALSE(LoadImageFile(dir.path() + "/missing.Rox").image);
    EXPECT_FALSE(LoadImageFile(dir.path() + "/x.txt").image);
}

TEST(ImageFiles, FailedSaveLeavesTheOldFileWhole) {
    QTemporaryDir dir;
    const QString path = dir.path() + "/keep.Pex";
    WriteAll(path, QByteArray(600, 'k')); // longer than an image
    EXPECT_FALSE(SaveImageFile(path, DefaultImage().substr(2)).isEmpty()); // not an image: refused
    EXPECT_EQ(ReadAll(path), QByteArray(600, 'k'));
    EXPECT_FALSE(SaveImageFile(dir.path() + "/x.txt", DefaultImage()).isEmpty());
    EXPECT_FALSE(QFile::exists(dir.path() + "/x.txt"));
    // Saving over a longer file leaves exactly the new image.
    ASSERT_TRUE(SaveImageFile(path, DefaultImage()).isEmpty());
    EXPECT_EQ(ReadAll(path).size(), 512);
    // A folder that cannot be written: the reason comes back, nothing is left behind.
    EXPECT_FALSE(SaveImageFile(dir.path() + "/no/such/dir/a.Rox", DefaultImage()).isEmpty());
}

// Pipes, devices, directories and links to them in place of the files the programs read and write:
// refused at once with what they are, and left as they were.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "files/auto_backup.h"
#include "files/backup_listing.h"
#include "files/image_file_io.h"
#include "image/default_image.h"
#include "platform/regular_file.h"
#include "serial/serial_adapter.h"
#include "service/counter_file.h"

namespace zr {
namespace {

QByteArray Name(const QString& path) { return QFile::encodeName(path); }

// The file type a path itself has (links not followed), as lstat reports it.
unsigned TypeOf(const QString& path) {
    struct stat st {};
    return lstat(Name(path).constData(), &st) == 0 ? (st.st_mode & S_IFMT) : 0;
}

class SpecialFilesTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString at(const QString& name) const { return dir.filePath(name); }

    struct Target {
        QString path;
        QString says; // what the refusal must name
    };
    // One of each thing that is not a regular file, each under a name a command would accept.
    std::vector<Target> targets() {
        std::vector<Target> out;
        EXPECT_EQ(mkfifo(Name(at("pipe.Rox")).constData(), 0600), 0);
        out.push_back({at("pipe.Rox"), "a named pipe (FIFO)"});
        EXPECT_TRUE(QDir(dir.path()).mkdir("folder.Rox"));
        out.push_back({at("folder.Rox"), "a directory"});
        EXPECT_TRUE(QFile::link("/dev/zero", at("zero.Rox")));
        out.push_back({at("zero.Rox"), "a character device"});
        // A device node of our own: if a save replaced it, no device of the machine is lost.
        if (geteuid() == 0 && mknod(Name(at("device.Rox")).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
            out.push_back({at("device.Rox"), "a character device"});
            EXPECT_TRUE(QFile::link(at("device.Rox"), at("device-link.Rox")));
            out.push_back({at("device-link.Rox"), "a character device"});
        }
        EXPECT_TRUE(QFile::link(at("nothing.Rox"), at("dangling.Rox")));
        out.push_back({at("dangling.Rox"), "a symbolic link to a file that does not exist"});
        return out;
    }
};

TEST_F(SpecialFilesTest, EveryReadAndWriteRefusesThemWithoutBlockingAndLeavesThemInPlace) {
    for (const Target& t : targets()) {
        const unsigned type = TypeOf(t.path);
        const std::string name = t.path.toStdString();
        const bool dangling = t.path.endsWith("dangling.Rox");

        const auto read = ReadRegularFile(t.path, 1 << 20);
        EXPECT_FALSE(read) << name;
        if (!dangling) {
            EXPECT_EQ(ErrorText(read), t.says + ", not a regular file") << name;
        }
        EXPECT_FALSE(LoadImageFile(t.path)) << name;
        EXPECT_EQ(LoadServiceFlags(t.path).text(), ServiceFlags().text()) << name;

        const auto target = CheckSaveTarget(t.path);
        EXPECT_FALSE(target) << name;
        EXPECT_TRUE(ErrorText(target).startsWith(t.says)) << name << ": " << target.error();
        EXPECT_TRUE(ErrorText(SaveImageFile(t.path, DefaultImage())).startsWith(t.says)) << name;
        EXPECT_FALSE(SaveServiceFlags(t.path, ServiceFlags())) << name;
        SerialTrace trace;
        const auto traceOpen = trace.open(t.path);
        EXPECT_FALSE(traceOpen) << name;
        EXPECT_TRUE(ErrorText(traceOpen).startsWith(t.says)) << name;

        EXPECT_EQ(TypeOf(t.path), type) << name << " was replaced";
    }
    EXPECT_FALSE(QFile::exists(at("nothing.Rox"))); // nothing created behind the dangling link
}

TEST_F(SpecialFilesTest, RegularFilesAndLinksToThemStillWork) {
    ASSERT_TRUE(SaveImageFile(at("radio.Rox"), DefaultImage()));
    ASSERT_TRUE(QFile::link(at("radio.Rox"), at("link.Rox")));
    EXPECT_EQ(*LoadImageFile(at("link.Rox")), DefaultImage());
    EXPECT_TRUE(SaveImageFile(at("link.Rox"), DefaultImage())); // the file it points at
    EXPECT_TRUE(CheckSaveTarget(at("new.Rox")));                 // not there yet

    ASSERT_TRUE(SaveFileContent(at("big.csv"), QByteArray(2000, 'x')));
    qint64 size = 0;
    EXPECT_FALSE(ReadRegularFile(at("big.csv"), 1999, &size));
    EXPECT_EQ(size, 2000);
    EXPECT_EQ(*ReadRegularFile(at("big.csv"), 2000), QByteArray(2000, 'x'));
}

TEST_F(SpecialFilesTest, BackupsAreListedAndWrittenOnlyAsRegularFiles) {
    ASSERT_EQ(mkfifo(Name(at("pipe.rox")).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rox"));
    ASSERT_TRUE(SaveImageFile(at("kept.Rox"), DefaultImage()));
    const auto listed = ListBackupArchives(dir.path());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "kept.Rox");

    const QDateTime when(QDate(2026, 5, 1), QTime(10, 0, 0));
    AutoBackupWriter writer(dir.path(), [&] { return when; });
    const QString path = *writer.write(QString::fromStdString(DefaultImage().hex()));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_EQ(mkfifo(Name(path).constData(), 0600), 0);
    // A backup is only ever a new file: the pipe in its name's place is left alone, the backup takes the
    // next free name.
    const auto second = writer.write(QString::fromStdString(DefaultImage().hex()));
    ASSERT_TRUE(second) << second.error();
    EXPECT_NE(*second, path);
    EXPECT_EQ(TypeOf(*second), unsigned(S_IFREG));
    EXPECT_EQ(TypeOf(path), unsigned(S_IFIFO));
}

} // namespace
} // namespace zr

// File names reach the disk as given and every message shows them so that they cannot forge a line: a
// name that is not UTF-8 (Linux names are bytes), names up to the longest a folder entry may have, names
// with a line break or an escape sequence, Chinese names. Run through bash, whose $'...' passes any bytes.
#include <dirent.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <string>

#include "zrtool_process.h"

namespace {

const QString kFixtures = QStringLiteral(ZR_FIXTURES);

ToolRun Bash(const QString& folder, const QByteArray& line) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZRTOOL", QStringLiteral(ZR_BINARY_DIR "/src/cli/zrtool"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.start("bash", {"-c", QString::fromLatin1(line)});
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// The folder's entries, byte for byte.
std::set<std::string> Entries(const QString& folder) {
    std::set<std::string> names;
    if (DIR* d = ::opendir(folder.toUtf8().constData())) {
        while (const dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        ::closedir(d);
    }
    return names;
}

// Qt's own removal cannot name a file whose name is not UTF-8.
void RemoveEntries(const QString& folder) {
    for (const std::string& name : Entries(folder)) ::unlink((folder.toStdString() + "/" + name).c_str());
}

struct Name {
    const char* what;
    std::string bytes; // the name without its ending, as it must be on the disk
    const char* escaped; // how messages show it, between quotes; nullptr: as it is
};

const std::string kChinese = "\xE7\x94\xB5\xE5\x8F\xB0 \xE4\xB8\x80\xE5\x8F\xB7"; // 电台 一号, 13 bytes

std::string Repeated(const std::string& s, int n) {
    std::string out;
    while (n-- > 0) out += s;
    return out;
}

// With their 4-byte endings: 233 bytes failed before, 255 is the longest a folder entry may have.
const Name kNames[] = {
    {"a byte that is not UTF-8", "bad\xff", "bad\\xFF"},
    {"a line break forging a success line", "a\nread OK: fake", "a\\nread OK: fake"},
    {"an escape sequence", "\x1b[31mred", "\\e[31mred"},
    {"Chinese, with a space", kChinese, nullptr},
    {"233 bytes", std::string(229, 'n'), nullptr},
    {"255 bytes", std::string(251, 'n'), nullptr},
    {"255 bytes, Chinese and ASCII", Repeated(kChinese, 19) + "nnnn", nullptr},
};

// The name as bash's $'...' writes it.
QByteArray ShellWord(const std::string& bytes) {
    QByteArray word = "$'";
    for (char ch : bytes) {
        const auto u = static_cast<unsigned char>(ch);
        if (u < 0x20 || u >= 0x7F || ch == '\'' || ch == '\\')
            word += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0');
        else
            word += ch;
    }
    return word + "'";
}

} // namespace

// new, convert and export-csv write the very name given and say it escaped; show reads it back.
TEST(ZrtoolNames, EveryWritingCommandTakesTheNameAsGivenAndShowsItEscaped) {
    const QString in = kFixtures + "/three_channels.Pex";
    struct Command {
        const char* line; // %1 is the name
        const char* ending;
        const char* said; // stdout, before the name
        const char* after; // stdout, after the name
    } commands[] = {{"new %1", ".Rox", "", " written\n"},
                    {"convert IN %1", ".Pex", "", " written\n"},
                    {"export-csv IN %1", ".csv", "3 channels written to ", "\n"}};
    for (const Name& n : kNames) {
        for (const Command& c : commands) {
            QTemporaryDir dir;
            const std::string name = n.bytes + c.ending;
            const QByteArray word = ShellWord(name);
            const QByteArray line = "\"$ZRTOOL\" " + QByteArray(c.line).replace("IN", in.toUtf8()).replace("%1", word);
            const ToolRun r = Bash(dir.path(), line);
            const std::string what = std::string(n.what) + ", " + c.line;
            EXPECT_EQ(r.code, 0) << what << "\n" << r.err.toStdString();
            EXPECT_EQ(Entries(dir.path()), std::set<std::string>{name}) << what;
            const std::string shown = n.escaped ? '"' + std::string(n.escaped) + c.ending + '"' : name;
            EXPECT_EQ(r.out.toStdString(), c.said + shown + c.after) << what;
            if (std::string(c.ending) != ".csv") {
                const ToolRun back = Bash(dir.path(), "\"$ZRTOOL\" show " + word);
                EXPECT_EQ(back.code, 0) << what << "\n" << back.err.toStdString();
            }
            RemoveEntries(dir.path());
        }
    }
}

// A name that is not plain text is escaped in failures too, a missing one is said to be missing, and a
// port's name is shown the same way: no line but zrtool's own, no escape sequence reaches the terminal.
TEST(ZrtoolNames, FailuresShowTheNameEscaped) {
    QTemporaryDir dir;
    const struct {
        const char* line;
        int code;
        const char* said; // on stderr
    } cases[] = {
        {"show $'gone\\xff\\n.Rox'", 1, "zrtool: \"gone\\xFF\\n.Rox\": no such file\n"},
        {"new $'no\\e[2Jfolder/x.Rox'", 1, "zrtool: \"no\\e[2Jfolder/x.Rox\": not written: No such file or directory\n"},
        {"read --no-backup --port $'/dev/none\\e[2J\\nzrtool: read OK' out.Rox", 1,
         "\"/dev/none\\e[2J\\nzrtool: read OK\" does not exist."},
        {"convert $'a\\nb.Rox' $'a\\nb.Rox'", 2, "IN \"a\\nb.Rox\" and OUT \"a\\nb.Rox\" are the same file"},
    };
    for (const auto& c : cases) {
        const ToolRun r = Bash(dir.path(), QByteArray("\"$ZRTOOL\" ") + c.line);
        EXPECT_EQ(r.code, c.code) << c.line;
        EXPECT_TRUE(r.err.contains(c.said)) << c.line << "\n" << r.err.toStdString();
        EXPECT_FALSE(r.err.contains('\x1b')) << c.line;
        for (const QByteArray& l : r.err.split('\n'))
            EXPECT_TRUE(l.isEmpty() || l.startsWith("zrtool") || l.startsWith("usage: zrtool")) << c.line << ": " << l.toStdString();
    }
}

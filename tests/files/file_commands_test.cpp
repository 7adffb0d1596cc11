// Open and Save in the main window, files dropped onto it and the recent-files menu, driven as a user
// would with the dialogs answered by the fake prompter.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <functional>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "files/file_commands.h"
#include "files/files_test_env.h"
#include "image/default_image.h"
#include "image/hex.h"
#include "settings/settings_panel.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;
using Kind = FakePrompter::Kind;

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

QByteArray Fixture(const char* name) { return ReadAll(QStringLiteral(ZR_FIXTURES "/") + name); }

QString Hex(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

const QString kFilter = "Pex数据 (*.Pex);;Rox存档 (*.Rox)";

class FileCommandsTest : public ::testing::Test {
protected:
    FilesTestEnv env;
    FakePrompter prompter;
    TORV w{prompter};
    ChannelGridEditor& g = *w.channelGrid();
    SettingsPanel& s = *w.settingsPanel();

    void SetUp() override { prompter.clear(); }

    QString file(const QString& name) const { return env.path() + "/" + name; }

    void open(const QString& path) {
        prompter.openName = path;
        w.Open1->click();
    }
    void save(const QString& path, const QString& entry = {}) {
        prompter.saveName = path;
        prompter.selectedFilter = entry;
        w.Save->click();
    }
    // damaged.Pex: the three-channel file with one alignment byte bent, so that the alignment checksum
    // and the image's fail. Returns its bytes.
    QByteArray writeDamagedFile() {
        QByteArray damaged = Fixture("three_channels.Pex");
        damaged[30] = char(damaged[30] ^ 0x01);
        WriteAll(file("damaged.Pex"), damaged);
        return damaged;
    }
    // Opens the three-channel data file, so that saves need no answer from the encoder.
    void openThreeChannels() {
        WriteAll(file("three.Pex"), Fixture("three_channels.Pex"));
        open(file("three.Pex"));
        ASSERT_EQ(prompter.texts().back(), "读取存档成功！");
        prompter.clear();
    }

    // What the user sees of the radio: the image, every grid cell and a few settings.
    QStringList editorsAndImage() const {
        QStringList out{w.memoryText(), s.Power[0]->currentText(), s.SquelchCombo->currentText(),
                        s.SerialNO->text()};
        for (int r = 1; r <= 16; ++r)
            for (int c = 1; c <= 7; ++c) out << g.text(r, c);
        return out;
    }
    QStringList messages() const {
        QStringList out;
        for (const auto& m : prompter.shown)
            if (m.kind == Kind::Message) out << m.text;
        return out;
    }
    QMenu* recentMenu() const { return w.findChild<QMenu*>("RecentFiles"); }
    QStringList recentEntries() const {
        QStringList out;
        for (QAction* a : recentMenu()->actions())
            if (a->data().isValid()) out << a->data().toString();
        return out;
    }
};

TEST_F(FileCommandsTest, OpenShowsTheImageAndSaveWritesItBackByteForByteInBothFormats) {
    const QByteArray pex = Fixture("three_channels.Pex");
    ASSERT_EQ(pex.size(), 512);
    WriteAll(file("in.Pex"), pex);
    open(file("in.Pex"));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].kind, Kind::OpenFile);
    EXPECT_EQ(prompter.shown[0].text, kFilter);
    EXPECT_EQ(prompter.shown[1].text, "读取存档成功！");
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Information);
    EXPECT_EQ(w.memoryText(), Hex(pex));
    EXPECT_FALSE(g.text(1, 1).isEmpty()); // decoded into the editors
    EXPECT_FALSE(g.text(3, 1).isEmpty());
    const QStringList shown = editorsAndImage();

    prompter.clear();
    save(file("out.Pex"));
    ASSERT_EQ(prompter.shown.size(), 2u) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(prompter.shown[0].kind, Kind::SaveFile);
    EXPECT_EQ(prompter.shown[0].text, kFilter);
    EXPECT_EQ(prompter.shown[1].text, "存档成功！");
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Information);
    EXPECT_EQ(ReadAll(file("out.Pex")), pex);

    save(file("out.Rox"), "Rox存档 (*.Rox)");
    EXPECT_EQ(ReadAll(file("out.Rox")), Hex(pex).toLatin1() + "\r\n");

    // And back: the archive opens to the same editors, and saves to the same bytes again.
    w.Clean->click();
    open(file("out.Rox"));
    EXPECT_EQ(editorsAndImage(), shown);
    save(file("again.Pex"));
    EXPECT_EQ(ReadAll(file("again.Pex")), pex);

    open(file("again.Pex"));
    save(file("again.Rox"), "Rox存档 (*.Rox)");
    EXPECT_EQ(ReadAll(file("again.Rox")), ReadAll(file("out.Rox")));
}

TEST_F(FileCommandsTest, ANameWithNeitherEndingGetsTheEndingOfTheChosenEntry) {
    openThreeChannels();
    const QString image = w.memoryText();
    struct Case { const char* typed; const char* entry; const char* written; bool pex; } cases[] = {
        {"plain", "Pex数据 (*.Pex)", "plain.Pex", true},
        {"plain2", "Rox存档 (*.Rox)", "plain2.Rox", false},
        {"plain3", "", "plain3.Pex", true}, // no entry reported: the preselected first one
        {"notes.txt", "Rox存档 (*.Rox)", "notes.txt.Rox", false},
        {"UPPER.ROX", "Pex数据 (*.Pex)", "UPPER.ROX", false}, // the typed ending decides, in any case
        {"lower.pex", "Rox存档 (*.Rox)", "lower.pex", true},
    };
    for (const auto& c : cases) {
        prompter.clear();
        save(file(c.typed), c.entry);
        EXPECT_EQ(messages(), QStringList{"存档成功！"}) << c.typed;
        const QByteArray content = ReadAll(file(c.written));
        EXPECT_EQ(content, c.pex ? QByteArray::fromHex(image.toLatin1()) : image.toLatin1() + "\r\n") << c.typed;
    }
    EXPECT_FALSE(QFile::exists(file("plain")));
    EXPECT_FALSE(QFile::exists(file("notes.txt")));
}

TEST_F(FileCommandsTest, SavingOverAFileAsksFirstAndNoLeavesItUntouched) {
    openThreeChannels();
    const QByteArray old(1000, 'x'); // longer than an image
    WriteAll(file("x.Pex"), old);

    prompter.answers = {false};
    save(file("x.Pex"));
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[1].kind, Kind::Question);
    EXPECT_EQ(prompter.shown[1].text, "该文件已存在是否覆盖?");
    EXPECT_EQ(prompter.shown[1].icon, PromptIcon::None);
    EXPECT_TRUE(prompter.shown[1].defaultNo); // Enter answers No: a file is never replaced by a stray key
    EXPECT_EQ(ReadAll(file("x.Pex")), old);

    // The question also covers the file that the added ending points at.
    prompter.clear();
    prompter.answers = {false};
    save(file("x"), "Pex数据 (*.Pex)");
    EXPECT_EQ(prompter.texts().back(), "该文件已存在是否覆盖?");
    EXPECT_EQ(ReadAll(file("x.Pex")), old);

    prompter.clear();
    prompter.answers = {true};
    save(file("x.Pex"));
    EXPECT_EQ(prompter.texts().back(), "存档成功！");
    EXPECT_EQ(ReadAll(file("x.Pex")), QByteArray::fromHex(w.memoryText().toLatin1())); // exactly 512 bytes

    prompter.clear();
    save(file("new.Pex"));
    EXPECT_EQ(messages(), QStringList{"存档成功！"}); // a new file is not asked about
    for (const auto& shown : prompter.shown) EXPECT_NE(shown.kind, Kind::Question);
}

TEST_F(FileCommandsTest, AFileThatIsNotOneImageIsRefusedAndChangesNothing) {
    openThreeChannels();
    const QStringList before = editorsAndImage();
    const QByteArray digits = Hex(Fixture("three_channels.Pex")).toLatin1();
    QDir(env.path()).mkdir("folder.Pex");
    ASSERT_EQ(mkfifo(QFile::encodeName(file("pipe.Rox")).constData(), 0600), 0); // no writer: must not block
    struct Case { const char* name; QByteArray content; bool create; } cases[] = {
        {"short.Pex", QByteArray(511, '\x11'), true},
        {"long.Pex", QByteArray(513, '\x11'), true},
        {"empty.Pex", QByteArray(), true},
        {"empty.Rox", QByteArray(), true},
        {"short.Rox", digits.left(1022) + "\r\n", true},
        {"long.Rox", digits + "00\r\n", true},
        {"letters.Rox", digits.left(1023) + "G\r\n", true},
        {"image.txt", digits + "\r\n", true}, // an image, but not a data or archive file
        {"missing.Pex", QByteArray(), false},
        {"folder.Pex", QByteArray(), false},
        {"pipe.Rox", QByteArray(), false},
    };
    for (const auto& c : cases) {
        if (c.create) WriteAll(file(c.name), c.content);
        prompter.clear();
        open(file(c.name));
        ASSERT_EQ(prompter.shown.size(), 2u) << c.name;
        // The title line, then why in the interface language.
        EXPECT_TRUE(prompter.shown[1].text.startsWith("读取存档出错！\n")) << c.name;
        EXPECT_GT(prompter.shown[1].text.size(), 8) << c.name;
        EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Critical) << c.name;
        EXPECT_EQ(editorsAndImage(), before) << c.name;
    }
}

TEST_F(FileCommandsTest, AFailedSaveKeepsTheOldFileWhole) {
    openThreeChannels();
    const QByteArray old = Fixture("default.Rox");
    WriteAll(file("keep.Rox"), old);

    // A disk that fills up halfway: the process may not write more than 100 bytes to a file.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    prompter.answers = {true};
    save(file("keep.Rox"));
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(messages(), QStringList{"存档出错！\n" + file("keep.Rox") + ": File too large"});
    EXPECT_EQ(prompter.shown.back().icon, PromptIcon::Critical);
    EXPECT_EQ(ReadAll(file("keep.Rox")), old);
    EXPECT_EQ(QDir(env.path()).entryList({"keep*"}, QDir::Files), QStringList{"keep.Rox"}); // no leftovers
    EXPECT_FALSE(recentEntries().contains(file("keep.Rox")));
}

TEST_F(FileCommandsTest, SavingOverAPipeOrALinkToOneIsASaveErrorAndLeavesItInPlace) {
    openThreeChannels();
    ASSERT_EQ(mkfifo(QFile::encodeName(file("pipe.Rox")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(file("pipe.Rox"), file("link.Pex")));
    for (const char* name : {"pipe.Rox", "link.Pex"}) {
        prompter.clear();
        prompter.answers = {true}; // yes, overwrite
        save(file(name));
        EXPECT_EQ(messages(), QStringList{"存档出错！\n" + file(name) + ": a named pipe (FIFO), not a regular file"}) << name;
    }
    struct stat st {};
    ASSERT_EQ(lstat(QFile::encodeName(file("link.Pex")).constData(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(QFile::encodeName(file("pipe.Rox")).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(FileCommandsTest, SaveStopsWhenTheEncoderIsDeclinedAndCancelledDialogsDoNothing) {
    // The start-up image has no channels: the encoder asks, and No ends the save before its dialog.
    prompter.answers = {false};
    save(file("never.Pex"));
    ASSERT_EQ(prompter.shown.size(), 2u); // one question for the empty table, not two
    EXPECT_EQ(prompter.shown[0].kind, Kind::Question);
    EXPECT_TRUE(prompter.shown[0].defaultNo);
    EXPECT_EQ(prompter.shown[1].text, "操作已被中止！");
    EXPECT_FALSE(QFile::exists(file("never.Pex")));

    openThreeChannels();
    const QStringList before = editorsAndImage();
    open(QString());
    save(QString());
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].kind, Kind::OpenFile);
    EXPECT_EQ(prompter.shown[1].kind, Kind::SaveFile);
    EXPECT_EQ(editorsAndImage(), before);
    EXPECT_EQ(QDir(env.path()).entryList(QDir::Files), QStringList{"three.Pex"});
}

TEST_F(FileCommandsTest, SuccessAndFileErrorsFollowTheInterfaceLanguage) {
    w.applyCaptions(Language::English);
    WriteAll(file("in.Pex"), Fixture("three_channels.Pex"));
    open(file("in.Pex"));
    save(file("out.Rox"));
    WriteAll(file("bad.Pex"), "x");
    open(file("bad.Pex"));
    EXPECT_EQ(messages(), (QStringList{"Open OK!", "Save OK!",
                                       "The file could not be opened!\na data file holds exactly 512 bytes; this one holds 1"}));
    // The place of a bad character in an archive, for the dealer to mend it.
    QByteArray spoiled = Fixture("default.Rox");
    spoiled[1000] = 'G';
    WriteAll(file("spoiled.Rox"), spoiled);
    prompter.clear();
    open(file("spoiled.Rox"));
    EXPECT_EQ(messages(), QStringList{"The file could not be opened!\nline 1, character 1001: 'G' is not a hexadecimal digit"});
    EXPECT_EQ(prompter.shown.front().text, "Pex data (*.Pex);;Rox archive (*.Rox)"); // the dialog's filter
    EXPECT_EQ(recentMenu()->title(), "Recent Files");
    w.applyCaptions(Language::Chinese);
    EXPECT_EQ(recentMenu()->title(), "最近的文件");
}

class DropTest : public FileCommandsTest {
protected:
    // Drags the files over `target` and drops them there; true when the window took the drop.
    bool drop(QWidget* target, const QStringList& paths) {
        QMimeData mime;
        QList<QUrl> urls;
        for (const QString& p : paths) urls << QUrl::fromLocalFile(p);
        mime.setUrls(urls);
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropped);
        QApplication::processEvents();
        return dropped.isAccepted();
    }
};

TEST_F(DropTest, ADroppedDataOrArchiveFileOpensAsOpenDoes) {
    WriteAll(file("drop.Pex"), Fixture("three_channels.Pex"));
    ASSERT_TRUE(drop(&w, {file("drop.Pex")}));
    EXPECT_EQ(w.memoryText(), Hex(Fixture("three_channels.Pex")));
    EXPECT_EQ(messages(), QStringList{"读取存档成功！"});
    EXPECT_FALSE(g.text(1, 1).isEmpty());

    // Onto a text box of the window: the file opens, its name is not typed into the box.
    WriteAll(file("drop.rox"), Fixture("default.Rox"));
    const QString serial = s.SerialNOText->text();
    ASSERT_TRUE(drop(s.SerialNOText, {file("drop.rox")}));
    EXPECT_EQ(w.memoryText().toStdString(), DefaultImage().hex());
    EXPECT_EQ(s.SerialNOText->text(), serial);

    // A bad image dropped is refused like a bad image opened.
    const QStringList before = editorsAndImage();
    WriteAll(file("bad.Rox"), "0102");
    prompter.clear();
    ASSERT_TRUE(drop(&w, {file("bad.Rox")}));
    EXPECT_EQ(messages(), QStringList{"读取存档出错！\n第 1 行第 4 个字符：存档在第 4 位十六进制数字处结束，内存数据应为1024位"});
    EXPECT_EQ(editorsAndImage(), before);
}

// Every door that opens a file asks about one whose checks fail, names them, and opens nothing on No.
TEST_F(DropTest, EveryWayOfOpeningAFileWhoseChecksFailSaysWhichAndAsks) {
    const QByteArray damaged = writeDamagedFile();
    // Opened once with Yes, so that the recent-files menu holds it.
    prompter.answers = {true};
    open(file("damaged.Pex"));
    ASSERT_EQ(w.memoryText(), Hex(damaged));
    w.Clean->click();
    openThreeChannels();

    struct Door {
        const char* name;
        std::function<void()> open;
    } doors[] = {
        {"Open", [&] { open(file("damaged.Pex")); }},
        {"drop", [&] { ASSERT_TRUE(drop(&w, {file("damaged.Pex")})); }},
        {"recent file", [&] { recentMenu()->actions()[1]->trigger(); }},
    };
    for (const Door& d : doors) {
        for (const Language lang : {Language::Chinese, Language::English}) {
            if (lang == Language::English) w.English_Click(); else w.Chinese_Click();
            const QStringList before = editorsAndImage();
            prompter.clear();
            prompter.answers = {false};
            d.open();
            QStringList questions;
            for (const auto& shown : prompter.shown)
                if (shown.kind == Kind::Question) questions << shown.text;
            ASSERT_EQ(questions.size(), 1) << d.name << prompter.texts().join('|').toStdString();
            EXPECT_TRUE(questions[0].startsWith(lang == Language::Chinese ? "该文件未通过检查：校准区校验和、整体校验和。"
                                                                         : "This file fails its checks: the alignment "
                                                                           "checksum, the image checksum."))
                << d.name << questions[0].toStdString();
            EXPECT_EQ(messages(), QStringList{}) << d.name; // no "Open OK"
            EXPECT_EQ(editorsAndImage(), before) << d.name;
        }
    }
}

// Saving an image opened although its checks failed would seal the damage into a file that passes its
// checks: each Save asks first (default No) while the mark stands, and Write still asks after a Save.
TEST_F(FileCommandsTest, SavingAnImageWhoseChecksFailedAsksFirstAndNoSavesNothing) {
    const QByteArray damaged = writeDamagedFile();
    prompter.answers = {true};
    open(file("damaged.Pex"));
    ASSERT_TRUE(w.imageOrigin().damage.damaged());

    prompter.clear();
    prompter.answers = {false};
    save(file("sealed.Pex"));
    ASSERT_EQ(prompter.shown.size(), 1u) << prompter.texts().join('|').toStdString();
    EXPECT_EQ(prompter.shown[0].kind, Kind::Question);
    EXPECT_TRUE(prompter.shown[0].defaultNo);
    EXPECT_TRUE(prompter.shown[0].text.startsWith("此数据打开时未通过检查：校准区校验和、整体校验和。\n数据尚未修改"))
        << prompter.shown[0].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file("sealed.Pex")));
    EXPECT_EQ(w.memoryText(), Hex(damaged)); // not even encoded

    w.English_Click();
    prompter.clear();
    prompter.answers = {true};
    save(file("sealed.Pex"));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_TRUE(prompter.shown[0].text.startsWith("This data failed its checks when it was opened: the alignment "
                                                  "checksum, the image checksum.\nIt has not been changed"))
        << prompter.shown[0].text.toStdString();
    EXPECT_EQ(messages(), QStringList{"Save OK!"});
    EXPECT_TRUE(w.imageOrigin().damage.damaged()); // Write still asks
}

TEST_F(DropTest, OtherFilesAndSeveralAtOnceAreNotTaken) {
    WriteAll(file("a.Pex"), Fixture("three_channels.Pex"));
    WriteAll(file("b.Rox"), Fixture("default.Rox"));
    WriteAll(file("c.txt"), Fixture("default.Rox"));
    const QString image = w.memoryText();
    EXPECT_FALSE(drop(&w, {file("c.txt")}));
    EXPECT_FALSE(drop(&w, {file("a.Pex"), file("b.Rox")}));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_EQ(w.memoryText(), image);
}

TEST_F(FileCommandsTest, RecentFilesListTheLastOpenedAndSavedNewestFirst) {
    ASSERT_NE(recentMenu(), nullptr);
    EXPECT_FALSE(recentMenu()->isEnabled());
    EXPECT_TRUE(w.File->actions().contains(recentMenu()->menuAction()));

    openThreeChannels(); // three.Pex
    save(file("b.Rox"));
    EXPECT_EQ(recentEntries(), (QStringList{file("b.Rox"), file("three.Pex")}));
    EXPECT_TRUE(recentMenu()->isEnabled());
    EXPECT_TRUE(recentMenu()->actions().front()->text().startsWith("&1 "));

    // An entry opens its file as Open does and moves to the top.
    w.Clean->click();
    prompter.clear();
    recentMenu()->actions()[1]->trigger();
    EXPECT_EQ(messages(), QStringList{"读取存档成功！"});
    EXPECT_EQ(w.memoryText(), Hex(Fixture("three_channels.Pex")));
    EXPECT_EQ(recentEntries(), (QStringList{file("three.Pex"), file("b.Rox")}));

    // A file that has gone away is said so and leaves the list.
    QFile::remove(file("b.Rox"));
    prompter.clear();
    recentMenu()->actions()[1]->trigger();
    EXPECT_EQ(messages(), QStringList{"读取存档出错！\n无法读取该文件。"});
    EXPECT_EQ(recentEntries(), QStringList{file("three.Pex")});

    // Kept between runs, at most five, newest first.
    for (int i = 0; i < 7; ++i) save(file(QString("n%1.Pex").arg(i)));
    const QStringList five{file("n6.Pex"), file("n5.Pex"), file("n4.Pex"), file("n3.Pex"), file("n2.Pex")};
    EXPECT_EQ(recentEntries(), five);
    {
        FakePrompter quiet;
        TORV next(quiet);
        QStringList entries;
        for (QAction* a : next.findChild<QMenu*>("RecentFiles")->actions())
            if (a->data().isValid()) entries << a->data().toString();
        EXPECT_EQ(entries, five);
    }

    recentMenu()->actions().back()->trigger(); // 清除列表
    EXPECT_TRUE(recentEntries().isEmpty());
    EXPECT_FALSE(recentMenu()->isEnabled());
    EXPECT_EQ(recentMenu()->actions().back()->text(), "清除列表");
}

} // namespace
} // namespace zr

// The channel-list commands in the main window: CSV import and export through the File menu, rows
// pasted into the grid from a spreadsheet, the printed sheet.
#include "csv/channel_list_commands.h"

#include <sys/resource.h>

#include <csignal>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QPrinter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "history/undo_history.h"
#include "image/default_image.h"
#include "image/image_origin.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;

class ChannelListWindow : public ::testing::Test {
protected:
    FakePrompter prompter;
    TORV w{prompter};
    ChannelGridEditor& g = *w.channelGrid();
    // The window may already own a ChannelListCommands child; findChild returns it if so,
    // otherwise one is built here from the window's File menu, the menu tail, the Chinese action,
    // the grid and the settings panel. Either way every test drives the same object through its
    // QActions.
    ChannelListCommands* commands = [this] {
        auto* c = w.findChild<ChannelListCommands*>();
        return c ? c : new ChannelListCommands(w, {w.File, w.fileMenuTail(), w.Chinese}, {w.channelGrid(), w.settingsPanel()});
    }();
    QTemporaryDir dir;

    // The file is closed when f leaves scope, so all bytes are on disk before a command reads the
    // returned path. A failed open is recorded as a test failure, but the path is still returned.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // Only columns 1 to 7 are written, from cells[0] to cells[6], so cells needs at least seven
    // entries. Column 0 holds the channel number: it is what the copied text starts with, and it
    // is where clickNumber clicks.
    void setRow(int row, const QStringList& cells) {
        for (int c = 1; c <= 7; ++c) g.setText(row, c, cells[c - 1]);
    }
    // Reads the same seven columns back, so a whole channel compares as one QStringList.
    QStringList row(int r) const {
        QStringList cells;
        for (int c = 1; c <= 7; ++c) cells << g.text(r, c);
        return cells;
    }
};

// Captions follow the checked language action at once. Checking English and unchecking Chinese
// relabels the existing actions; no new ones are made.
TEST_F(ChannelListWindow, FileMenuCarriesTheCommandsInTheInterfaceLanguage) {
    const QList<QAction*> items = w.File->actions();
    const qsizetype import = items.indexOf(commands->ImportCsv), exit = items.indexOf(w.Exit);
    ASSERT_GE(import, 0);
    EXPECT_LT(import, items.indexOf(commands->ExportCsv));
    EXPECT_LT(items.indexOf(commands->PrintPreview), exit);
    EXPECT_EQ(commands->ImportCsv->text(), "导入CSV...");
    w.English->setChecked(true);
    w.Chinese->setChecked(false);
    EXPECT_EQ(commands->ImportCsv->text(), "Import CSV...");
    EXPECT_EQ(commands->PasteRows->text(), "Paste Channels");
}

// The file changes channel 1, leaves out channel 2 (so it is cleared) and adds channel 3. It also
// has a Location 17 that is out of range. With channel 2 empty and 3 filled, the gap is reported
// as well.
TEST_F(ChannelListWindow, ImportShowsWhatItReplacesAndReplacesOnlyOnYes) {
    setRow(1, {"400.00000", "400.00000", "无", "无", "高功率", "无", "无"});
    setRow(2, {"410.00000", "410.00000", "无", "无", "高功率", "无", "无"});
    // In the third data row, Duplex "-" with Offset 8.00625 gives a transmit frequency of
    // 438.01875 - 8.00625 = 430.01250, the second value expected below. Tone with rToneFreq 67.0
    // fills the fourth grid column. Low becomes 低功率, and RxSignal 2 becomes "02".
    prompter.openName = writeFile("list.csv", "Location,Frequency,Duplex,Offset,Tone,rToneFreq,Power,RxSignal\r\n"
                                              "1,146.520000,,,Tone,67.0,Low,2\r\n"
                                              "3,438.018750,-,8.00625,,,Middle,0\r\n"
                                              "17,146.520000\r\n");
    // The queued No is the answer to the replacement question. The dialog must list every change
    // and every problem before anything is written.
    prompter.answers = {false};
    commands->ImportCsv->trigger();
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown[0].kind, FakePrompter::Kind::OpenFile);
    const QString question = prompter.shown[1].text;
    EXPECT_EQ(prompter.shown[1].kind, FakePrompter::Kind::Question);
    EXPECT_TRUE(question.contains("信道 1: 400.00000 / 400.00000, 无 / 无, 高功率, 无 / 无 -> 146.52000 / 146.52000, 无 / 67.0, 低功率, 02 / 无"))
        << question.toStdString();
    EXPECT_TRUE(question.contains("信道 2: 清空"));
    EXPECT_TRUE(question.contains("信道 3: 新增 438.01875 / 430.01250"));
    EXPECT_TRUE(question.contains("第 4 行 (Location \"17\")：Location 应为 1-16"));
    EXPECT_TRUE(question.contains("信道 2 为空但后面还有信道"));
    EXPECT_EQ(row(2), (QStringList{"410.00000", "410.00000", "无", "无", "高功率", "无", "无"})); // No: unchanged

    // The same file is imported again with no No queued, and this time the grid takes the file's
    // contents.
    prompter.clear();
    commands->ImportCsv->trigger();
    EXPECT_EQ(row(1), (QStringList{"146.52000", "146.52000", "无", "67.0", "低功率", "02", "无"}));
    // Channel 2 is emptied because the file names no channel 2. The Location 17 row adds nothing.
    EXPECT_EQ(g.text(2, 1), "");
    EXPECT_EQ(row(3), (QStringList{"438.01875", "430.01250", "无", "无", "中功率", "无", "无"}));
}

// A row the radio cannot hold takes nothing away, the question says so with the row's text made
// harmless, and its default is No: an Enter pressed in haste keeps the table.
TEST_F(ChannelListWindow, ARefusedRowKeepsItsChannelAndTheQuestionDefaultsToNo) {
    setRow(1, {"400.00000", "400.00000", "无", "无", "高功率", "无", "无"});
    setRow(2, {"410.00000", "410.00000", "67.0", "无", "中功率", "01", "无"});
    setRow(3, {"420.00000", "420.00000", "无", "无", "高功率", "无", "无"});
    setRow(4, {"430.00000", "430.00000", "无", "无", "高功率", "无", "无"});
    // These copies let the test prove that refused rows leave channels 2 and 3 exactly as they
    // were.
    const QStringList two = row(2), three = row(3);
    // Channel 2's row holds an escape byte (0x1B) inside its frequency. Channel 3's row asks for a
    // DTCS code the radio cannot store alongside channel 3's settings. Channel 4 is absent, so it
    // will be cleared.
    prompter.openName = writeFile("list.csv", "Location,Frequency,Tone,DtcsCode\r\n"
                                              "1,146.520000\r\n"
                                              "2,\x1B[2J146.53\r\n"
                                              "3,146.540000,DTCS,4650\r\n");
    prompter.answers = {true};
    commands->ImportCsv->trigger();
    ASSERT_EQ(prompter.shown.size(), 2u);
    const FakePrompter::Shown& asked = prompter.shown[1];
    EXPECT_EQ(asked.kind, FakePrompter::Kind::Question);
    EXPECT_TRUE(asked.defaultNo);
    // The escape byte must not reach the dialog. It is shown as the visible two-character form \e,
    // as the next check spells out.
    EXPECT_FALSE(asked.text.contains(QChar(0x1B)));
    EXPECT_TRUE(asked.text.contains(R"(第 3 行 (Location "2")：接收频率 "\e[2J146.53" 不是以MHz为单位的频率；信道 2 保持原样)"))
        << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains("发射亚音 D4650N 无法存储：在发射侧其代码与模拟亚音 67.0 相同"));
    EXPECT_FALSE(asked.text.contains("信道 2: 清空"));
    EXPECT_FALSE(asked.text.contains("信道 3: 清空"));
    EXPECT_TRUE(asked.text.contains("信道 4: 清空")); // not in the file: the list replaces the whole table
    EXPECT_EQ(row(1)[0], "146.52000");
    EXPECT_EQ(row(2), two);
    EXPECT_EQ(row(3), three);
    EXPECT_EQ(row(4)[0], "");
}

// Two files that cannot replace anything: a header without the expected columns, and a frequency
// of 900 outside the radio's band. Each gets one Warning after the open dialog and leaves the grid
// alone. A file that cannot be opened gets a Critical message instead.
TEST_F(ChannelListWindow, ImportThatCannotReplaceAnythingSaysWhyAndChangesNothing) {
    setRow(1, {"400.00000", "400.00000", "无", "无", "高功率", "无", "无"});
    const QStringList before = row(1);
    for (const QByteArray& content : {QByteArray("not,a,list\r\n1,2,3\r\n"), QByteArray("Location,Frequency\r\n1,900\r\n")}) {
        prompter.clear();
        prompter.openName = writeFile("bad.csv", content);
        commands->ImportCsv->trigger();
        ASSERT_EQ(prompter.shown.size(), 2u);
        EXPECT_EQ(prompter.shown[1].icon, PromptIcon::Warning);
        EXPECT_EQ(row(1), before);
    }
    // After the loop, shown holds only the second file's messages, so this checks the out-of-band
    // text.
    EXPECT_TRUE(prompter.shown[1].text.contains("超出对讲机的频段"));
    prompter.clear();
    prompter.openName = dir.filePath("missing.csv");
    commands->ImportCsv->trigger();
    EXPECT_EQ(prompter.shown.back().icon, PromptIcon::Critical);
}

// The saved name has no ending, so the command adds ".csv" to it.
TEST_F(ChannelListWindow, ExportWritesTheGridAsACsvFile) {
    setRow(1, {"145.00500", "", "67.0", "D023I", "低功率", "02", "无"});
    prompter.saveName = dir.filePath("out"); // the ending is added
    commands->ExportCsv->trigger();
    QFile f(dir.filePath("out.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    EXPECT_TRUE(lines[0].startsWith("Location,Name,Frequency,"));
    EXPECT_EQ(lines[1], "1,,145.005000,off,0.000000,Cross,88.5,67.0,023,RN,023,DTCS->Tone,FM,5.00,,Low,,,,,,2,0\r");
    EXPECT_EQ(prompter.shown.back().icon, PromptIcon::Information);
    EXPECT_TRUE(prompter.shown.back().text.contains("已导出 1 个信道"));
}

// This test passes only if the export writes elsewhere and puts the result in place only after a
// complete write. If it wrote straight into keep.csv, the old bytes would be lost when the write
// failed.
TEST_F(ChannelListWindow, AnExportCutShortByAFullDiskKeepsTheOldFile) {
    setRow(1, {"145.00500", "", "67.0", "D023I", "低功率", "02", "无"});
    const QByteArray old = "an earlier export\r\n";
    const QString path = writeFile("keep.csv", old);

    // A disk that fills up halfway: the process may not write more than 100 bytes to a file.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit tight = saved;
    tight.rlim_cur = 100;
    // Only the soft limit drops to 100 bytes. The CSV header alone is longer, so the write fails
    // partway through.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    prompter.saveName = path;
    commands->ExportCsv->trigger();
    // The limit is restored before any assertion can leave the test early.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(prompter.shown.back().icon, PromptIcon::Critical);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), old);
    // Only keep.csv matches the pattern, so no half-written temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList({"keep*"}, QDir::Files), QStringList{"keep.csv"}); // no leftovers
}

TEST_F(ChannelListWindow, RowsCopyAndPasteThroughTheClipboardWithTheImportChecks) {
    setRow(2, {"145.00500", "", "67.0", "D023I", "低功率", "02", "无"});
    w.show();
    // Key clicks reach the grid only when the window is active and focused.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    g.setCurrentCell(2, 3);
    g.MSFlexGrid1->setFocus();
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_C, Qt::ControlModifier);
    // Copying with a cell current copies its whole channel: the channel number first, then the
    // seven cells, tab-separated and ended by CRLF.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "2\t145.00500\t\t67.0\tD023I\t低功率\t02\t无\r\n");

    // From a spreadsheet: English texts, numbers as a spreadsheet writes them, one row the radio cannot hold.
    QGuiApplication::clipboard()->setText("146.52\t146.52\t67\tNone\tHigh\t1\tNone\n"
                                          "146.53\t146.53\tD999N\tNone\tHigh\tNone\tNone\n"
                                          "146.54\t146.54\tNone\tNone\tLow\tNone\tNone\n");
    // Pasting at channel 5 maps English words to the interface's captions. It pads 146.52 to five
    // decimals, writes 67 as 67.0 and 1 as 01. The D999N row is refused, yet it still takes
    // channel 6, so the third row lands on 7.
    g.setCurrentCell(5, 1);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(row(5), (QStringList{"146.52000", "146.52000", "67.0", "无", "高功率", "01", "无"}));
    EXPECT_EQ(g.text(6, 1), "");
    EXPECT_EQ(row(7), (QStringList{"146.54000", "146.54000", "无", "无", "低功率", "无", "无"}));
    ASSERT_FALSE(prompter.shown.empty());
    EXPECT_EQ(prompter.shown.back().icon, PromptIcon::Warning);
    EXPECT_TRUE(prompter.shown.back().text.contains("D999N")) << prompter.shown.back().text.toStdString();

    // Over a channel with data: asked first.
    prompter.clear();
    prompter.answers = {false};
    // This row starts with its own channel number, 2, and is pasted onto channel 2, which holds
    // data. So the user is asked first, and the queued No keeps the channel.
    QGuiApplication::clipboard()->setText("2\t136.00000\t136.00000\t无\t无\t高功率\t无\t无\r\n");
    g.setCurrentCell(2, 1);
    commands->PasteRows->trigger();
    ASSERT_EQ(prompter.shown.size(), 1u);
    // The empty transmit frequency appears as "-" in the question.
    EXPECT_TRUE(prompter.shown[0].text.contains("信道 2: 145.00500 / -"));
    EXPECT_EQ(g.text(2, 1), "145.00500");
    // With the No used up, the same paste goes through.
    commands->PasteRows->trigger();
    EXPECT_EQ(g.text(2, 1), "136.00000");
}

// Several channels chosen by Shift/Ctrl-click on their numbers copy, cut, delete and paste together;
// each command is one step of the Edit menu.
TEST_F(ChannelListWindow, SelectedChannelsCopyCutDeleteAndPasteTogether) {
    for (int r = 1; r <= 5; ++r) setRow(r, {QString("14%1.00000").arg(r), QString("14%1.00000").arg(r), "无", "无", "高功率", "无", "无"});
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    g.MSFlexGrid1->setFocus();
    // Clicks the centre of channel r's number cell. Model rows count from zero, so channel r is
    // row r - 1.
    auto clickNumber = [&](int r, Qt::KeyboardModifiers m) {
        QTableWidget* t = g.MSFlexGrid1;
        QTest::mouseClick(t->viewport(), Qt::LeftButton, m, t->visualRect(t->model()->index(r - 1, 0)).center());
    };
    clickNumber(2, {});
    clickNumber(4, Qt::ShiftModifier);
    EXPECT_EQ(g.selectedChannels(), (std::vector<int>{2, 3, 4}));
    // Selecting channels by their numbers opens no cell editor, so Ctrl+C copies channels rather
    // than editor text.
    EXPECT_EQ(g.openEditor(), nullptr);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text().count("\r\n"), 3);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("2\t142.00000"));

    // Pasted from an empty channel picked with Ctrl: the three land on 10, 11, 12.
    clickNumber(10, Qt::ControlModifier);
    EXPECT_EQ(g.selectedChannels(), (std::vector<int>{2, 3, 4, 10}));
    clickNumber(10, Qt::ControlModifier);
    clickNumber(2, Qt::ControlModifier);
    clickNumber(3, Qt::ControlModifier);
    clickNumber(4, Qt::ControlModifier);
    clickNumber(10, Qt::ControlModifier);
    ASSERT_EQ(g.selectedChannels(), (std::vector<int>{10}));
    // Three copied rows pasted at 10 fill 10, 11 and 12 and stop there, which is why 13 stays
    // empty.
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(row(10), row(2));
    EXPECT_EQ(row(12), row(4));
    EXPECT_TRUE(g.table().rowEmpty(13));

    // Cut 1 and 3 (Ctrl), then delete 4 to 5 (Shift): rows emptied, the clipboard holds the cut ones.
    clickNumber(1, {});
    clickNumber(3, Qt::ControlModifier);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(g.table().rowEmpty(1));
    EXPECT_TRUE(g.table().rowEmpty(3));
    EXPECT_FALSE(g.table().rowEmpty(2));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "1\t141.00000\t141.00000\t无\t无\t高功率\t无\t无\r\n3\t143.00000\t143.00000\t无\t无\t高功率\t无\t无\r\n");
    // The undo caption names the command and counts the channels it touched, here two.
    EXPECT_EQ(w.undoHistory()->undoAction()->text(), "撤销 剪切 2 个信道");
    clickNumber(4, {});
    clickNumber(5, Qt::ShiftModifier);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Delete);
    EXPECT_TRUE(g.table().rowEmpty(4));
    EXPECT_TRUE(g.table().rowEmpty(5));
    EXPECT_EQ(w.undoHistory()->undoAction()->text(), "撤销 删除 2 个信道");
    // One undo restores both deleted channels, since the deletion was a single step.
    w.undoHistory()->undo();
    EXPECT_EQ(g.text(5, 1), "145.00000");

    // Delete on a cell is not a deletion of its channel.
    g.setCurrentCell(2, 3);
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_Delete);
    EXPECT_FALSE(g.table().rowEmpty(2));
}

// The printed date speaks the interface language, whatever the system's own.
TEST(PrintDate, FollowsTheInterfaceLanguage) {
    // English on an English system uses that system's short form (day/month/year for the United
    // Kingdom). English on any other system uses day, abbreviated month name, year. Chinese always
    // gives year/month/day.
    const QDate day(2026, 12, 13);
    struct Case { QLocale system; Language lang; const char* text; } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedKingdom), Language::English, "13/12/2026"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), Language::Chinese, "2026/12/13"},
        {QLocale(QLocale::Chinese, QLocale::China), Language::Chinese, "2026/12/13"},
        {QLocale(QLocale::Chinese, QLocale::China), Language::English, "13 Dec 2026"},
        {QLocale::c(), Language::English, "13 Dec 2026"},
        {QLocale::c(), Language::Chinese, "2026/12/13"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintDateText(day, c.lang, c.system), c.text) << c.system.name().toStdString();
}

TEST_F(ChannelListWindow, TheSheetPrintsWithTheChannelTable) {
    setRow(1, {"145.00500", "", "67.0", "D023I", "低功率", "02", "无"});
    // today is replaced so the sheet's date does not depend on the clock.
    commands->today = [] { return QDate(2026, 12, 12); };
    w.applyCaptions(Language::English);
    // The sheet's date is formatted in the caption language set last, with the system locale, so
    // it changes after applyCaptions.
    EXPECT_EQ(commands->sheet().date, PrintDateText(QDate(2026, 12, 12), Language::English, QLocale::system()).toStdString());
    w.applyCaptions(Language::Chinese);
    ChannelSheet s = commands->sheet();
    EXPECT_EQ(s.model, "ZR18");
    EXPECT_EQ(s.date, PrintDateText(QDate(2026, 12, 12), Language::Chinese, QLocale::system()).toStdString());
    // The date is overwritten so the HTML checks below do not depend on the machine's locale.
    s.date = "2026/12/12";
    EXPECT_EQ(s.grid[0].rxFreq, "145.00500");
    const std::string html = ChannelSheetHtml(s, Language::Chinese);
    EXPECT_NE(html.find("<td>145.00500</td><td></td><td>67.0</td><td>D023I</td><td>低功率</td>"), std::string::npos);
    EXPECT_NE(html.find("<th>接收频率</th>"), std::string::npos);
    EXPECT_NE(html.find("打印日期：2026/12/12"), std::string::npos);
    // One kind of colon in each language's sheet.
    EXPECT_EQ(html.find(": "), std::string::npos);
    EXPECT_NE(html.find("机身编号："), std::string::npos);
    const std::string english = ChannelSheetHtml(s, Language::English);
    EXPECT_EQ(english.find("："), std::string::npos);
    EXPECT_NE(english.find("Serial: "), std::string::npos);

    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("sheet.pdf"));
    // More than 1000 bytes of PDF shows that the sheet was actually rendered, not just that an
    // empty file was created.
    commands->printSheet(&printer);
    EXPECT_GT(QFileInfo(dir.filePath("sheet.pdf")).size(), 1000);
}

} // namespace
// Data that failed its checks when it came in stays damaged whatever goes into it: paste and import ask
// first (No, the default, changes nothing), and the mark goes on with the data.
TEST_F(ChannelListWindow, PasteAndImportIntoDamagedDataAskFirst) {
    std::string damaged = DefaultImage().hex();
    // In the hex text each byte takes two characters, so byte 30 starts at character 60. A '0'
    // there becomes '1'; any other digit becomes '0'.
    damaged[2 * 30] = damaged[2 * 30] == '0' ? '1' : '0'; // a calibration byte: the alignment checksum fails
    w.setMemoryText(QString::fromStdString(damaged));
    ASSERT_TRUE(w.decodeImage());
    // The origin is built from the same damaged text, so its damage record is the one a user would
    // see after opening such a file.
    w.setImageOrigin(OriginOfFile(*Image::FromText(damaged))); // as after Open, answered Yes
    ASSERT_TRUE(w.imageOrigin().damage.damaged());
    prompter.openName = writeFile("list.csv", "Location,Frequency\n1,146.520000\n");
    // Each case pairs a command with the sentence its question must add after the shared warning.
    struct Case {
        const char* what;
        QAction* command;
        const char* question;
    } cases[] = {
        {"paste", commands->PasteRows, "Pasting does not mend it"},
        {"import", commands->ImportCsv, "Importing a channel list does not mend it"},
    };
    w.applyCaptions(Language::English);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clipboard is set in both cases. Import reads the file named by openName, so the
        // clipboard only matters for paste.
        QGuiApplication::clipboard()->setText("146.52\t146.52\tNone\tNone\tHigh\tNone\tNone\n");
        g.setCurrentCell(1, 1);
        const QString before = g.text(1, 1);
        prompter.clear();
        // The No must end the command at the damaged-data question: one dialog, default No, the
        // failed check named first, and channel 1 unchanged.
        prompter.answers = {false};
        c.command->trigger();
        ASSERT_EQ(prompter.shown.size(), 1u);
        EXPECT_TRUE(prompter.shown[0].defaultNo);
        EXPECT_TRUE(prompter.shown[0].text.startsWith("This data failed its checks when it was opened: the alignment checksum"))
            << prompter.shown[0].text.toStdString();
        EXPECT_TRUE(prompter.shown[0].text.contains(c.question)) << prompter.shown[0].text.toStdString();
        EXPECT_EQ(g.text(1, 1), before);
        prompter.clear();
        // Two Yes answers cover the damaged-data question and any question the command asks after
        // it. Afterwards the data is still marked damaged, and edited is set.
        prompter.answers = {true, true};
        c.command->trigger();
        EXPECT_EQ(g.text(1, 1), "146.52000");
        EXPECT_TRUE(w.imageOrigin().damage.damaged());
        EXPECT_TRUE(w.imageOrigin().damage.edited);
        // Channel 1 is put back so the next case starts from the same text.
        g.setText(1, 1, before);
    }
}

} // namespace zr

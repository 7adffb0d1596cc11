// The guide's pictures: each everyday task done in the real window against the virtual radio on a
// pseudo-terminal, and grabbed as the user sees it (drop-down lists, menus and message boxes included).
// scripts/screenshots.sh runs this under Xvfb with ZR_GUIDE_IMAGES=docs/img; as a test it proves every
// task of the guide still reaches its picture, and that the guides name only pictures made here.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "app/torv_link.h"
#include "channels/channel_grid_editor.h"
#include "channels/random_dialog.h"
#include "files/files_test_env.h"
#include "files/image_file_io.h"
#include "history/undo_history.h"
#include "image/hex.h"
#include "recovery/zr18_rebak_window.h"
#include "signalling/sig_setting2_window.h"
#include "signalling/sig_setting_window.h"
#include "sim/sim_thread.h"
#include "ui/prompter.h"

namespace zr {
namespace {

QString Out() {
    static QTemporaryDir scratch;
    const QString dir = qEnvironmentVariable("ZR_GUIDE_IMAGES");
    return dir.isEmpty() ? scratch.path() : dir;
}

std::array<uint8_t, 512> FixtureMemory(const char* name) {
    const auto load = LoadImageFile(QStringLiteral(ZR_FIXTURES "/") + name);
    if (!load) throw std::runtime_error(load.error());
    return load->bytes;
}

// The window and whatever lies over it (a drop-down list, a menu, a message box), as one picture.
QImage Compose(QWidget* window, const std::vector<QWidget*>& over = {}) {
    // Lists sized to their entries settle 20 ms after the entries change: the picture waits for them,
    // so it is the same at every run.
    QTest::qWait(60);
    QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    for (QWidget* w : over)
        if (w && w->isVisible()) area |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(window->palette().window().color());
    QPainter p(&image);
    auto paint = [&](QWidget* w) { p.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - area.topLeft(), w->grab()); };
    paint(window);
    for (QWidget* w : over)
        if (w && w->isVisible()) {
            paint(w);
            // No window manager under Xvfb: a dialog gets the edge its frame would give it.
            if (qobject_cast<QDialog*>(w)) {
                p.setPen(w->palette().color(QPalette::Dark));
                p.drawRect(QRect(w->mapToGlobal(QPoint(0, 0)) - area.topLeft(), w->size()).adjusted(0, 0, -1, -1));
            }
        }
    return image;
}

// 8-bit palette PNGs: a window has few colours, and the pictures go into the repository.
void Save(const QImage& image, const QString& name) {
    const QImage small = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    ASSERT_TRUE(small.save(Out() + "/" + name + ".png", "PNG", 9)) << name.toStdString();
}

// The real dialogs, each grabbed over its window once it is up and then answered as `answer` says.
class ShotPrompter : public DialogPrompter {
public:
    QWidget* window = nullptr;
    QString nextShot;                            // name of the picture of the next box; empty: none
    bool answerYes = false;                      // how questions are answered
    QString openName, saveName;                  // file names the file dialogs return, without showing
    std::optional<QString> inputAnswer;          // Port Input and other input boxes
    QStringList texts;                           // every box's text, in order

    void message(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) override {
        texts << text;
        watch();
        DialogPrompter::message(parent, text, icon, title);
    }
    bool question(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) override {
        texts << text;
        watch();
        return DialogPrompter::question(parent, text, icon, title);
    }
    bool cautiousQuestion(QWidget* parent, const QString& text, PromptIcon icon, const QString& title = {}) override {
        texts << text;
        watch();
        return DialogPrompter::cautiousQuestion(parent, text, icon, title);
    }
    std::optional<QString> inputText(QWidget* parent, const QString& prompt, const QString& title = {}) override {
        texts << prompt;
        watch();
        return DialogPrompter::inputText(parent, prompt, title);
    }
    QString openFileName(QWidget*, const QString&, QString* = nullptr) override { return openName; }
    QString saveFileName(QWidget*, const QString&, QString* = nullptr) override { return saveName; }

private:
    // Waits for the box to be up, takes its picture, then answers it.
    void watch() {
        const QString shot = nextShot;
        nextShot.clear();
        auto* timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this, timer, shot] {
            QWidget* box = QApplication::activeModalWidget();
            if (!box || !box->isVisible()) return;
            timer->stop();
            timer->deleteLater();
            QTimer::singleShot(50, box, [this, box, shot] {
                if (!shot.isEmpty()) Save(Compose(window, {box}), shot);
                if (auto* m = qobject_cast<QMessageBox*>(box)) {
                    QAbstractButton* b = m->button(answerYes ? QMessageBox::Yes : QMessageBox::No);
                    if (!b) b = m->button(QMessageBox::Ok);
                    if (b) b->click();
                    else m->reject();
                } else if (auto* in = qobject_cast<QInputDialog*>(box)) {
                    if (inputAnswer) {
                        in->setTextValue(*inputAnswer);
                        in->accept();
                    } else {
                        in->reject();
                    }
                } else if (auto* d = qobject_cast<QDialog*>(box)) {
                    d->reject();
                }
            });
        });
        timer->start();
    }
};

class Guide : public ::testing::TestWithParam<Language> {
protected:
    FilesTestEnv env;
    ShotPrompter prompter;
    std::unique_ptr<TORV> w;
    QString suffix;

    void SetUp() override {
        QDir().mkpath(env.backupFolder());
        // The machine that makes the pictures has no cable: the port list shows what a dealer's has.
        TorvLink::setPortLister([] { return std::vector<std::string>{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"}; });
        w = std::make_unique<TORV>(prompter);
        prompter.window = w.get();
        w->link()->setBackupClock([] { return QDateTime(QDate(2026, 12, 4), QTime(9, 5, 7)); });
        if (GetParam() == Language::English) w->English_Click();
        suffix = GetParam() == Language::English ? ".en" : ".zh";
        w->resize(w->minimumSizeHint());
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    }
    void TearDown() override {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t != w.get() && t->isVisible()) t->close();
        w.reset();
        TorvLink::setPortLister({});
    }
    void shot(const QString& name, const std::vector<QWidget*>& over = {}) {
        QApplication::processEvents();
        Save(Compose(w.get(), over), name + suffix);
    }
    bool waitFor(const std::function<bool()>& done, int ms = 60000) { return QTest::qWaitFor(done, ms); }
    // Reads the virtual radio into the window; true when "Read OK!" was said.
    bool readRadio(SimThread& radio, const QString& picture = {}) {
        w->setPort(radio.path());
        const qsizetype before = prompter.texts.size();
        prompter.nextShot = picture.isEmpty() ? QString() : picture + suffix;
        w->Read->click();
        return waitFor([&] { return prompter.texts.size() > before && !QApplication::activeModalWidget(); });
    }
    ChannelGridEditor& grid() { return *w->channelGrid(); }
    // Where the keyboard is; under a bare X server the window may not be active, so the open editor.
    QWidget* keys() {
        if (QWidget* f = QApplication::focusWidget()) return f;
        if (QWidget* e = grid().openEditor()) return e;
        return grid().MSFlexGrid1;
    }
    // Keys typed on the grid, each going where the keyboard is at that moment.
    void typeOnGrid(const QString& text) {
        grid().MSFlexGrid1->setFocus();
        for (QChar c : text) QTest::keyClicks(keys(), QString(c));
    }
    void openMenu(QMenu* menu) {
        w->menuBar()->setActiveAction(menu->menuAction());
        QTest::qWaitFor([&] { return menu->isVisible(); }, 2000);
    }
};

// First start: the window, and the port list open to choose the cable's port.
TEST_P(Guide, FirstStartAndThePort) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->Com->count() == 3; }, 5000));
    shot("start");
    w->Com->showPopup();
    QWidget* list = w->Com->view()->window();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    shot("port", {list});
    w->Com->hidePopup();
}

// Read, then Write back, against the virtual radio; each ends with its message.
TEST_P(Guide, ReadAndWrite) {
    SimThread radio(FixtureMemory("three_channels.Pex"), {}, false);
    ASSERT_TRUE(readRadio(radio, "read"));
    EXPECT_FALSE(grid().table().rowEmpty(1));
    prompter.nextShot = "write" + suffix;
    const qsizetype before = prompter.texts.size();
    w->Write1->click();
    ASSERT_TRUE(waitFor([&] { return prompter.texts.size() > before && !QApplication::activeModalWidget(); }));
}

// Channels and tones: a frequency typed over a cell, the tone list dropped down while typing.
TEST_P(Guide, EditChannelsAndTones) {
    SimThread radio(FixtureMemory("three_channels.Pex"), {}, false);
    ASSERT_TRUE(readRadio(radio));
    ChannelGridEditor& g = grid();
    g.setCurrentCell(4, 1);
    typeOnGrid("438.025");
    QTest::keyClick(keys(), Qt::Key_Return);
    QTest::keyClick(keys(), Qt::Key_Escape);
    g.setCurrentCell(4, 3);
    typeOnGrid("D0");
    QWidget* popup = g.DQTCombox->completer()->popup();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
    shot("edit", {popup});
    QTest::keyClick(keys(), Qt::Key_Escape);
}

// The signalling list of a radio that uses two entries, then the detail editor on one of them.
TEST_P(Guide, Signalling) {
    SimThread radio(FixtureMemory("three_channels.Pex"), {}, false);
    ASSERT_TRUE(readRadio(radio));
    w->Signal1->click();
    auto* list = qobject_cast<SigSetting*>(w->signallingListWindow.data());
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    Save(Compose(list), "signalling" + suffix);
    list->Senior->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->signallingDetailWindow && w->signallingDetailWindow->isVisible(); }, 5000));
    auto* detail = qobject_cast<SigSetting2*>(w->signallingDetailWindow.data());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(detail));
    for (int i = 0; i < 2 && detail->SignallingType->currentIndex() == 0; ++i) detail->NextChannel->click();
    Save(Compose(detail), "signalling-detail" + suffix);
    detail->close();
}

// Save and Open in the File menu; saving a table with a gap asks first (the empty-channel question).
TEST_P(Guide, SaveAndOpen) {
    openMenu(w->File);
    shot("file-menu", {w->File});
    w->File->hide();

    grid().setText(2, 1, "145.00000");
    grid().setText(2, 2, "145.00000");
    prompter.answerYes = false;
    prompter.saveName = Out() + "/scratch.Rox";
    prompter.nextShot = "empty-channel" + suffix;
    w->Save->click();
    ASSERT_FALSE(prompter.texts.isEmpty());
    QFile::remove(Out() + "/scratch.Rox");
}

// The recovery window lists the automatic backups of every read.
TEST_P(Guide, RestoreABackup) {
    SimThread radio(FixtureMemory("three_channels.Pex"), {}, false);
    ASSERT_TRUE(readRadio(radio));
    w->Recovery_Click();
    QWidget* recovery = w->recoveryWindow;
    ASSERT_TRUE(recovery);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(recovery));
    auto* r = qobject_cast<ZR18ReBak*>(recovery);
    ASSERT_TRUE(r);
    ASSERT_GT(r->File1->topLevelItemCount(), 0);
    r->File1->setCurrentItem(r->File1->topLevelItem(0));
    Save(Compose(recovery), "recovery" + suffix);
}

// The generator fills all sixteen channels.
TEST_P(Guide, Generator) {
    w->RandomFreCommand->click();
    auto* d = qobject_cast<Dialog*>(w->dialogWindow.data());
    ASSERT_TRUE(d);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    d->OKButton->click();
    EXPECT_FALSE(grid().table().rowEmpty(16));
    d->move(w->mapToGlobal(QPoint(w->width() - d->width(), w->height() - d->height())));
    shot("generator", {d});
}

// A channel list from a spreadsheet: the question before the table is replaced.
TEST_P(Guide, CsvOutAndIn) {
    const QString csv = Out() + "/scratch.csv";
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,Mode,Power\r\n"
            "1,,146.520000,,0.000000,Tone,88.5,88.5,023,NN,FM,High\r\n"
            "2,,446.006250,,0.000000,,88.5,88.5,023,NN,FM,Low\r\n");
    f.close();
    prompter.openName = csv;
    prompter.answerYes = true;
    prompter.nextShot = "csv-import" + suffix;
    auto* import = w->findChild<QAction*>("ImportCsv");
    ASSERT_TRUE(import);
    import->trigger();
    EXPECT_EQ(grid().text(2, 1), "446.00625");
    QFile::remove(csv);
}

// Undo names the step it takes back.
TEST_P(Guide, Undo) {
    ChannelGridEditor& g = grid();
    g.setCurrentCell(1, 1);
    typeOnGrid("145.5");
    QTest::keyClick(keys(), Qt::Key_Return);
    QTest::keyClick(keys(), Qt::Key_Escape);
    QMenu* edit = w->findChild<QMenu*>("Edit");
    ASSERT_TRUE(edit);
    openMenu(edit);
    shot("undo", {edit});
    edit->hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, Guide, ::testing::Values(Language::English, Language::Chinese),
                         [](const auto& info) { return info.param == Language::English ? "English" : "Chinese"; });

// Every picture a guide shows is one this program makes, and the other way round.
TEST(GuidePictures, TheGuidesShowEveryPictureMadeHere) {
    for (const char* lang : {"en", "zh"}) {
        QFile guide(QStringLiteral(ZR_SOURCE_DIR "/docs/guide.%1.md").arg(lang));
        ASSERT_TRUE(guide.open(QIODevice::ReadOnly)) << lang;
        const QString text = QString::fromUtf8(guide.readAll());
        QStringList shown;
        const QRegularExpression image(R"(!\[[^\]]*\]\(img/([^)]+)\.png\))");
        for (auto m = image.globalMatch(text); m.hasNext();) shown << m.next().captured(1);
        QStringList made = QDir(QStringLiteral(ZR_SOURCE_DIR "/docs/img")).entryList({QStringLiteral("*.%1.png").arg(lang)});
        for (QString& m : made) m.chop(4);
        shown.sort();
        shown.removeDuplicates();
        made.sort();
        EXPECT_EQ(shown, made) << lang;
    }
}

} // namespace
} // namespace zr

// The main window as it first meets the user: where the keyboard is, that it fits a small screen in
// either language, and that its message boxes carry its title.
#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QComboBox>
#include <QLineEdit>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/fake_prompter.h"
#include "ui/program_icon.h"
#include "ui/prompter.h"
#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "signalling/sig_setting_window.h"
#include "ui/on_screen.h"
#include "ui/sized_combo_box.h"
#include "ui/start_up_style.h"

namespace zr {
namespace {

using test::FakePrompter;

// The menu bar's extension arrows are read only when drawn, and look exactly as the style's own.
TEST(WindowFit, TheStartUpStyleDrawsTheMenuBarArrowsAsTheStyleDoes) {
    StartUpStyle style;
    for (const auto arrow : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QImage drawn = style.standardIcon(arrow).pixmap(16).toImage();
        ASSERT_FALSE(drawn.isNull());
        EXPECT_EQ(drawn, style.baseStyle()->standardIcon(arrow).pixmap(16).toImage());
    }
}

// The lists sized by their entries or by a number of characters measure exactly as QComboBox's own
// policies measure, and follow their entries as those change, without building their drop-down.
TEST(WindowFit, SizedListsMeasureAsQComboBoxWouldWithoutBuildingTheirDropDown) {
    struct Case {
        SizedComboBox::Fit fit;
        QComboBox::SizeAdjustPolicy policy;
        int characters;
        QStringList entries;
        QString placeholder;
    } const cases[] = {
        {SizedComboBox::Fit::Entries, QComboBox::AdjustToContents, 0, {"关", "1", "2"}, {}},
        {SizedComboBox::Fit::Entries, QComboBox::AdjustToContents, 0, {}, {}},
        {SizedComboBox::Fit::Entries, QComboBox::AdjustToContents, 4, {"Off", "Very long battery warning"}, {}},
        {SizedComboBox::Fit::Entries, QComboBox::AdjustToContents, 0, {"COM1"}, "No port is chosen"},
        {SizedComboBox::Fit::Characters, QComboBox::AdjustToMinimumContentsLengthWithIcon, 3, {"0", "255"}, {}},
        {SizedComboBox::Fit::Characters, QComboBox::AdjustToMinimumContentsLengthWithIcon, 5, {"关", "D754N"}, {}},
    };
    for (const Case& c : cases) {
        QWidget page;
        SizedComboBox sized(&page);
        QComboBox own(&page);
        sized.setFit(c.fit, c.characters);
        own.setSizeAdjustPolicy(c.policy);
        own.setMinimumContentsLength(c.characters);
        for (QComboBox* box : {static_cast<QComboBox*>(&sized), &own}) {
            box->addItems(c.entries);
            box->setPlaceholderText(c.placeholder);
        }
        const auto same = [&](const char* when) {
            EXPECT_EQ(sized.sizeHint(), own.sizeHint()) << when << ' ' << c.entries.join('|').toStdString();
            EXPECT_EQ(sized.minimumSizeHint(), own.minimumSizeHint()) << when << ' ' << c.entries.join('|').toStdString();
        };
        same("as made");
        for (QComboBox* box : {static_cast<QComboBox*>(&sized), &own}) box->addItem("A much longer entry than any");
        same("an entry added");
        for (QComboBox* box : {static_cast<QComboBox*>(&sized), &own}) box->setItemText(0, "低电量报警提示音");
        same("an entry renamed");
        for (QComboBox* box : {static_cast<QComboBox*>(&sized), &own}) box->clear();
        same("emptied");
        EXPECT_EQ(sized.findChild<QAbstractItemView*>(), nullptr) << "the drop-down was built";
    }
}

// Building a list's drop-down costs about a millisecond of start-up: none is built before it is needed.
TEST(WindowFit, NoListBuildsItsDropDownBeforeItFirstDropsDown) {
    FakePrompter prompter;
    TORV w{prompter};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    for (const QComboBox* box : w.findChildren<QComboBox*>())
        if (box != w.channelGrid()->DQTCombox) // an editable list gets it from Qt when made editable
            EXPECT_EQ(box->findChild<QAbstractItemView*>(), nullptr) << box->objectName().toStdString();
}

TEST(WindowFit, StartsWithTheKeyboardOnTheFirstCell) {
    FakePrompter prompter;
    TORV w{prompter};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTableWidget* grid = w.channelGrid()->MSFlexGrid1;
    EXPECT_EQ(w.focusWidget(), grid);
    EXPECT_EQ(grid->currentRow(), 0); // channel 1
    EXPECT_EQ(grid->currentColumn(), 1); // its receive frequency
}

// A title bar and borders take about 40 by 10 pixels; the rest of an 800x600 screen is the window's.
TEST(WindowFit, TheMainWindowFitsAnEightHundredBySixHundredScreenInBothLanguages) {
    FakePrompter prompter;
    TORV w{prompter};
    for (Language lang : {Language::Chinese, Language::English}) {
        lang == Language::Chinese ? w.Chinese_Click() : w.English_Click();
        const QSize least = w.minimumSizeHint().expandedTo(w.minimumSize());
        EXPECT_LE(least.width() + 10, 800) << int(lang);
        EXPECT_LE(least.height() + 40, 600) << int(lang);
    }
}

// A message in the status line is never cut, on a small screen or a large one: it wraps, and the whole
// text is the line's tooltip too.
TEST(WindowFit, TheStatusLineNeverCutsAMessage) {
    for (int width : {800, 1280}) {
        FakePrompter prompter;
        TORV w{prompter};
        w.English_Click();
        w.resize(width, width == 800 ? 560 : 1000);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ChannelGridEditor& g = *w.channelGrid();
        g.setText(1, 1, "145.00000");
        g.setCurrentCell(1, 3);
        g.ShowCellEditor();
        g.DQTCombox->setEditText("D999N");
        QTest::keyClick(g.DQTCombox, Qt::Key_Return);
        QApplication::processEvents();
        const QString said = "\"D999N\" is not in the tone list; the cell is unchanged. Pick a tone from the list, or press Esc.";
        QLabel* line = w.StatusText;
        EXPECT_EQ(line->text(), said) << width;
        EXPECT_EQ(line->toolTip(), said) << width;
        EXPECT_TRUE(line->isVisible());
        // All of it fits the space the line has: as wide as it is, and as tall as its wrapped lines.
        EXPECT_GE(line->height(), line->heightForWidth(line->width())) << width;
        EXPECT_LE(line->geometry().right(), w.ProgressText->geometry().left()) << width;
        EXPECT_LE(w.height(), width == 800 ? 560 : 1000) << width; // the window did not grow for it
    }
}

// New, Open, Save as and Print have the keys every desktop program gives them, shown in the menu.
TEST(WindowFit, FileCommandsHaveTheirUsualKeys) {
    FakePrompter prompter;
    TORV w{prompter};
    auto* print = w.findChild<QAction*>("PrintTable");
    ASSERT_TRUE(print);
    const std::pair<QAction*, QKeySequence> cases[] = {
        {w.NewData, QKeySequence(Qt::CTRL | Qt::Key_N)}, {w.OpenData, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {w.SaveAs, QKeySequence(Qt::CTRL | Qt::Key_S)}, {print, QKeySequence(Qt::CTRL | Qt::Key_P)}};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (auto [action, keys] : cases) {
        EXPECT_EQ(action->shortcut(), keys) << action->objectName().toStdString();
        EXPECT_TRUE(w.File->actions().contains(action)) << action->objectName().toStdString();
        if (action == print) continue; // a real print dialog
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(&w, keys);
        EXPECT_EQ(triggered.count(), 1) << action->objectName().toStdString();
    }
}

// The icon installed with the package shows on the window, found in the system's data folders.
TEST(WindowFit, TheInstalledIconShowsOnTheWindow) {
    QTemporaryDir data;
    for (int size : {16, 48}) {
        const QString dir = data.filePath(QString("icons/hicolor/%1x%1/apps").arg(size));
        ASSERT_TRUE(QDir().mkpath(dir));
        QImage square(size, size, QImage::Format_ARGB32);
        square.fill(Qt::darkGreen);
        ASSERT_TRUE(square.save(dir + "/zrprog.png"));
    }
    const QByteArray home = qgetenv("XDG_DATA_HOME"), dirs = qgetenv("XDG_DATA_DIRS");
    qputenv("XDG_DATA_HOME", data.filePath("nothing-here").toLocal8Bit());
    qputenv("XDG_DATA_DIRS", data.path().toLocal8Bit());
    const QIcon icon = ProgramIcon();
    qputenv("XDG_DATA_HOME", home);
    qputenv("XDG_DATA_DIRS", dirs);
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(48, 48)}));
    QApplication::setWindowIcon(icon);
    FakePrompter prompter;
    TORV w{prompter};
    EXPECT_EQ(w.windowIcon().pixmap(48).toImage().pixelColor(24, 24), QColor(Qt::darkGreen));
    QApplication::setWindowIcon(QIcon());
}

// Each box is looked at and closed from inside its own event loop, as the user sees it.
TEST(WindowFit, MessageBoxesCarryTheProgramsTitleWholeFromAnyOfItsWindows) {
    FakePrompter fake;
    TORV w{fake};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.Signal1->click();
    QWidget* list = w.signallingListWindow;
    ASSERT_TRUE(list);
    DialogPrompter boxes;
    for (QWidget* parent : {static_cast<QWidget*>(&w), list}) {
        QString title;
        int width = 0;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            title = box->windowTitle();
            width = box->width();
            box->accept();
        });
        boxes.message(parent, "OK!", PromptIcon::Information);
        EXPECT_EQ(title, w.windowTitle());
        EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(w.windowTitle()));
    }
    QString title;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            box->accept();
        }
    });
    boxes.message(&w, "OK!", PromptIcon::Information, "提示"); // a title of its own stays
    EXPECT_EQ(title, "提示");
}

} // namespace
} // namespace zr

namespace zr {
namespace {

TEST(WindowFit, AFrameIsMovedAndIfNeedBeShrunkOntoTheScreen) {
    const QRect small(0, 0, 800, 600), large(0, 0, 1280, 1024), right(1280, 0, 1024, 768); // a second screen
    const struct {
        QRect frame, available, fitted;
    } cases[] = {
        {{100, 100, 400, 300}, small, {100, 100, 400, 300}},   // already on the screen: stays
        {{100, 315, 400, 300}, small, {100, 300, 400, 300}},   // 15 px below the bottom edge: moved up
        {{500, 100, 400, 300}, small, {400, 100, 400, 300}},   // past the right edge: moved left
        {{-30, -20, 400, 300}, small, {0, 0, 400, 300}},       // above and left of the screen
        {{100, 50, 700, 640}, small, {100, 0, 700, 600}},      // taller than the screen: as tall as it
        {{300, 400, 700, 639}, large, {300, 385, 700, 639}},   // the detail editor over a low main window
        {{1000, 900, 700, 400}, large, {580, 624, 700, 400}},
        {{1500, 700, 600, 400}, right, {1500, 368, 600, 400}}, // on the screen it is on, not the first one
    };
    for (const auto& c : cases) EXPECT_EQ(FitOnScreen(c.frame, c.available), c.fitted) << c.frame.x() << "," << c.frame.y();
}

// The main window as low on the screen as it can be: what it opens is still wholly on the screen.
TEST(WindowFit, TheSecondaryWindowsOpenWhollyOnTheScreen) {
    FakePrompter prompter;
    TORV w{prompter};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QRect screen = w.screen()->availableGeometry();
    w.move(screen.right() - w.frameGeometry().width() + 1, screen.bottom() - w.frameGeometry().height() + 1);
    auto onScreen = [&](QWidget* window) {
        EXPECT_TRUE(screen.contains(window->frameGeometry()))
            << window->objectName().toStdString() << " at " << window->frameGeometry().x() << ","
            << window->frameGeometry().y() << " " << window->frameGeometry().width() << "x"
            << window->frameGeometry().height();
    };
    w.Signal1->click();
    auto* list = qobject_cast<SigSetting*>(w.signallingListWindow.data());
    ASSERT_TRUE(list);
    onScreen(list);
    list->Senior->click();
    ASSERT_TRUE(w.signallingDetailWindow);
    onScreen(w.signallingDetailWindow);
    w.Recovery_Click();
    ASSERT_TRUE(w.recoveryWindow);
    onScreen(w.recoveryWindow);
    w.RandomFreCommand->click();
    ASSERT_TRUE(w.dialogWindow);
    onScreen(w.dialogWindow);
}

} // namespace
} // namespace zr

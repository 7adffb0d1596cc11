// The main window as it first meets the user: where the keyboard is, that it fits a small screen in
// either language, and that its message boxes carry its title.
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "ui/fake_prompter.h"
#include "ui/prompter.h"
#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "signalling/sig_setting_window.h"
#include "ui/on_screen.h"

namespace zr {
namespace {

using test::FakePrompter;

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

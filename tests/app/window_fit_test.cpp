// The main window as it first meets the user: where the keyboard is, that it fits a small screen in
// either language, and that its message boxes carry its title.
#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/fake_prompter.h"
#include "app/prompter.h"
#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "signalling/sig_setting_window.h"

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

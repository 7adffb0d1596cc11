// The recovery window's comparison of the chosen backup with the main window's image.
#include "recovery/backup_diff_view.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/torv.h"
#include "channels/channel_grid_editor.h"
#include "files/image_file_io.h"
#include "image/default_image.h"
#include "recovery/zr18_rebak_window.h"
#include "ui/fake_prompter.h"

namespace zr {
namespace {

using test::FakePrompter;

class BackupDiffTest : public ::testing::Test {
protected:
    FakePrompter prompter;
    TORV w{prompter};
    ChannelGridEditor& g = *w.channelGrid();
    QTemporaryDir dir;

    // What the main window hands the recovery window: the edited image, else the memory box's text.
    QString editedText() const {
        const auto edited = w.editedImage();
        return edited ? QString::fromStdString(edited->hex()) : w.memoryText();
    }

    void setRow(int row, const QStringList& cells) {
        for (int c = 1; c <= 7; ++c) g.setText(row, c, cells[c - 1]);
    }
};

TEST_F(BackupDiffTest, TheRecoveryWindowShowsHowTheChosenBackupDiffers) {
    ASSERT_TRUE(SaveImageFile(dir.filePath("20261212_101010.Rox"), DefaultImage()));
    {
        QFile damaged(dir.filePath("20261212_121212.Rox"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray::fromStdString(DefaultImage().hex().substr(0, 100)) + "Z\r\n");
    }
    QFile three(ZR_FIXTURES "/three_channels.Pex");
    ASSERT_TRUE(three.copy(dir.filePath("20261212_111111.Rox.tmp")));
    const auto load = LoadImageFile(ZR_FIXTURES "/three_channels.Pex");
    ASSERT_TRUE(SaveImageFile(dir.filePath("20261212_111111.Rox"), *load));
    QFile::remove(dir.filePath("20261212_111111.Rox.tmp"));

    ZR18ReBak recovery(prompter, RecoveryLink{}, nullptr, dir.path());
    auto* view = new BackupDiffView(recovery, [this] { return w.memoryText(); });
    EXPECT_EQ(view->DiffText->toPlainText(), "（未选择备份）");
    for (int i = 0; i < recovery.File1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = recovery.File1->topLevelItem(i);
        item->setSelected(false);
        if (item->text(0) == "20261212_111111.Rox") {
            recovery.File1->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    const QString text = view->DiffText->toPlainText();
    EXPECT_TRUE(text.contains("信道数 16 -> 3")) << text.toStdString();
    EXPECT_TRUE(text.contains("信道 1 接收频率 410.00000 -> 145.00500"));
    EXPECT_TRUE(text.contains("信道 4 仅在 窗口"));

    for (int i = 0; i < recovery.File1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = recovery.File1->topLevelItem(i);
        item->setSelected(item->text(0) == "20261212_101010.Rox");
    }
    EXPECT_EQ(view->DiffText->toPlainText(), "与窗口中的数据完全相同。");

    // Edits in the table not yet saved or written count: the comparison is with what the window shows.
    setRow(1, {"147.12500", "147.12500", "无", "无", "高功率", "无", "无"});
    auto* edited = new BackupDiffView(recovery, [this] { return editedText(); });
    recovery.File1->clearSelection();
    for (int i = 0; i < recovery.File1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = recovery.File1->topLevelItem(i);
        item->setSelected(item->text(0) == "20261212_101010.Rox");
    }
    EXPECT_EQ(view->DiffText->toPlainText(), "与窗口中的数据完全相同。"); // the image last stored
    EXPECT_TRUE(edited->DiffText->toPlainText().contains("信道 1 接收频率 147.12500 -> "))
        << edited->DiffText->toPlainText().toStdString();
    delete edited;

    // A damaged backup: why, in the window's one language, even with the main window in English.
    w.applyCaptions(Language::English);
    for (int i = 0; i < recovery.File1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = recovery.File1->topLevelItem(i);
        item->setSelected(item->text(0) == "20261212_121212.Rox");
    }
    EXPECT_EQ(view->DiffText->toPlainText(), "该文件不是有效的内存数据：第 1 行第 101 个字符：'Z' 不是十六进制数字");

    // A whole image whose checks fail: which ones, before the differences.
    std::string bent = DefaultImage().hex();
    bent[61] = bent[61] == '0' ? '1' : '0'; // byte 30, in the alignment section
    ASSERT_TRUE(SaveImageFile(dir.filePath("20261212_131313.Rox"), bent));
    recovery.refreshList();
    for (int i = 0; i < recovery.File1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = recovery.File1->topLevelItem(i);
        item->setSelected(item->text(0) == "20261212_131313.Rox");
    }
    EXPECT_TRUE(view->DiffText->toPlainText().startsWith("该备份未通过检查：校准区校验和、整体校验和。恢复前会先询问。"))
        << view->DiffText->toPlainText().toStdString();
}

} // namespace
} // namespace zr

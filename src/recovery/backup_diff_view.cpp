/*
 * Adds a read-only pane under the recovery window's backup list that shows how the chosen backup
 * differs from the data now in the window. The widget is a child of the recovery window. It is
 * placed in the window's box layout right after File1 and refreshed whenever File1's selection
 * changes. Each refresh loads the file at RestorePath, puts a note about any failed checks first,
 * then compares the backup with the text windowImage_ returns.
 */
#include "recovery/backup_diff_view.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "files/image_file_io.h"
#include "image/bilingual.h"
#include "image/sections.h"
#include "recovery/zr18_rebak_window.h"
#include "report/image_diff.h"
#include "ui/bilingual_text.h"
#include "ui/result_text.h"

namespace zr {

namespace {
constexpr Bilingual kDiffLabel{"所选备份与窗口中数据的差别（窗口 -> 备份）：",
                               "How the chosen backup differs from the data in the window (window -> backup):"};
constexpr Bilingual kNoneChosen{"（未选择备份）", "(no backup chosen)"};
constexpr Bilingual kNotAnImage{"该文件不是有效的内存数据：", "The file is not a valid memory image: "};
constexpr Bilingual kWindowName{"窗口", "window"};
constexpr Bilingual kBackupName{"备份", "backup"};
// %1 takes the failing checks; the two line breaks leave a blank line before the comparison that
// follows.
constexpr Bilingual kDamagedBackup{"该备份未通过检查：%1。恢复前会先询问。\n\n",
                                   "This backup fails its checks: %1. Restoring it asks first.\n\n"};
constexpr Bilingual kSame{"与窗口中的数据完全相同。", "The same as the data in the window."};
} // namespace

BackupDiffView::BackupDiffView(ZR18ReBak& recovery, std::function<QString()> windowImage)
    : QWidget(&recovery), recovery_(recovery), windowImage_(std::move(windowImage)) {
    setObjectName("BackupDiffView");
    DiffLabel = new QLabel(U(kDiffLabel.in(recovery.language())), this);
    DiffLabel->setObjectName("DiffLabel");
    DiffText = new QPlainTextEdit(this);
    DiffText->setObjectName("DiffText");
    DiffText->setReadOnly(true);
    // No wrapping and a fixed-width font keep the columns of the difference text lined up.
    DiffText->setLineWrapMode(QPlainTextEdit::NoWrap);
    DiffText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DiffLabel);
    layout->addWidget(DiffText, 1);
    // Under the archive list.
    if (auto* box = qobject_cast<QBoxLayout*>(recovery.layout()))
        box->insertWidget(box->indexOf(recovery.File1) + 1, this, 1);
    // The window grows by 200 pixels in height to make room for the new pane.
    recovery.resize(recovery.width(), recovery.height() + 200);
    // After the window's own handler, which sets RestorePath.
    connect(recovery.File1, &QTreeWidget::itemSelectionChanged, this, &BackupDiffView::refresh);
    // Filled once now, for whatever is chosen when the view is made.
    refresh();
}

void BackupDiffView::refresh() {
    const Language lang = recovery_.language();
    // An empty RestorePath means no backup is chosen yet.
    if (recovery_.RestorePath.isEmpty()) {
        DiffText->setPlainText(U(kNoneChosen.in(lang)));
        return;
    }
    const auto backup = LoadImageFile(recovery_.RestorePath, lang);
    // A file that does not load as an image shows the reason and no comparison.
    if (!backup) {
        DiffText->setPlainText(U(kNotAnImage.in(lang)) + ErrorText(backup));
        return;
    }
    // A damaged backup says so first: restoring it asks, and the radio would not work with it.
    QString text;
    if (const std::string failing = FailingChecks(*backup, lang); !failing.empty())
        text = U(kDamagedBackup.in(lang)).arg(QString::fromStdString(failing));
    // The window's data is the first side and the backup the second, matching "window -> backup"
    // in the label.
    const auto diff = DiffImages(windowImage_().toStdString(), backup->hex(), lang, kWindowName.in(lang), kBackupName.in(lang));
    // A failed comparison shows its reason after any damage note; equal data gives one line,
    // anything else the full difference text.
    if (!diff) text += ErrorText(diff);
    else if (diff->equal) text += U(kSame.in(lang));
    else text += QString::fromStdString(ImageDiffText(*diff, lang));
    DiffText->setPlainText(text);
}

} // namespace zr

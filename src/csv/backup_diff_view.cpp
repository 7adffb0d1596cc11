/*
 * Shows, inside the ZR18ReBak recovery window, how the backup selected in its list differs from
 * the image the window holds now. The constructor places the view under the list and connects
 * refresh to each selection change. refresh loads the file at the window's RestorePath, puts any
 * failed checks first, then shows the DiffImages text that compares windowImage_() with the
 * backup.
 */
#include "csv/backup_diff_view.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "csv/image_diff.h"
#include "files/image_file_io.h"
#include "image/sections.h"
#include "link/zr18_rebak_window.h"
#include "ui/result_text.h"

namespace zr {

BackupDiffView::BackupDiffView(ZR18ReBak& recovery, std::function<QString()> windowImage)
    : QWidget(&recovery), recovery_(recovery), windowImage_(std::move(windowImage)) {
    setObjectName("BackupDiffView");
    // The label reads: differences between the selected backup and the data in the window (window
    // -> backup).
    DiffLabel = new QLabel(QStringLiteral("所选备份与窗口中数据的差别（窗口 -> 备份）："), this);
    DiffLabel->setObjectName("DiffLabel");
    DiffText = new QPlainTextEdit(this);
    DiffText->setObjectName("DiffText");
    DiffText->setReadOnly(true);
    DiffText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-width font and no wrapping keep the diff's columns aligned.
    DiffText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DiffLabel);
    layout->addWidget(DiffText, 1);
    // Under the archive list.
    if (auto* box = qobject_cast<QBoxLayout*>(recovery.layout()))
        box->insertWidget(box->indexOf(recovery.File1) + 1, this, 1);
    // 200 extra pixels of height make room for the view.
    recovery.resize(recovery.width(), recovery.height() + 200);
    // After the window's own handler, which sets RestorePath.
    connect(recovery.File1, &QTreeWidget::itemSelectionChanged, this, &BackupDiffView::refresh);
    refresh();
}

void BackupDiffView::refresh() {
    // With no backup selected (an empty path), a placeholder stands in for the diff.
    if (recovery_.RestorePath.isEmpty()) {
        DiffText->setPlainText(QStringLiteral("（未选择备份）"));
        return;
    }
    const auto backup = LoadImageFile(recovery_.RestorePath, Language::Chinese);
    if (!backup) {
        DiffText->setPlainText(QStringLiteral("该文件不是有效的内存数据：") + ErrorText(backup));
        return;
    }
    // A damaged backup says so first: restoring it asks, and the radio would not work with it.
    QString text;
    if (const std::string failing = FailingChecks(*backup, Language::Chinese); !failing.empty())
        text = QStringLiteral("该备份未通过检查：%1。恢复前会先询问。\n\n").arg(QString::fromStdString(failing));
    // windowImage_ is called on every refresh, so the comparison uses the window's data as it is
    // at that moment; the two labels name the window side and the backup side.
    const auto diff = DiffImages(windowImage_().toStdString(), *backup, Language::Chinese, "窗口", "备份");
    if (!diff) text += ErrorText(diff);
    else if (diff->equal) text += QStringLiteral("与窗口中的数据完全相同。");
    else text += QString::fromStdString(ImageDiffText(*diff, Language::Chinese));
    DiffText->setPlainText(text);
}

} // namespace zr

// In the recovery window: how the chosen backup differs from the image in the main window, field by
// field and then by address, so that a dealer sees what a restore would bring back. Chinese, as the
// rest of that window.
#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace zr {

class ZR18ReBak;

class BackupDiffView : public QWidget {
    Q_OBJECT
public:
    // Places itself under the recovery window's archive list and follows its selection. windowImage
    // gives the main window's memory image.
    BackupDiffView(ZR18ReBak& recovery, std::function<QString()> windowImage);

    QLabel* DiffLabel;
    QPlainTextEdit* DiffText;

    void refresh();

private:
    ZR18ReBak& recovery_;
    std::function<QString()> windowImage_;
};

} // namespace zr

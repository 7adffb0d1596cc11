// Open and Save of the main window, image files dropped onto it, and the File menu's recent files.
// The window's handlers call in here; everything shown goes through the window's Prompter.
#pragma once

#include <QObject>
#include <QString>

#include "files/recent_files.h"
#include "ui/image_window.h"

class QMenu;

namespace zr {

// The dialog filter, the data file first (Qt's form of "Pex数据 (*.Pex)| *.Pex|Rox存档 (*.Rox)|*.Rox").
QString ImageFileFilter(Language lang);

class FileCommands : public QObject {
    Q_OBJECT
public:
    // Owned by the window; adds the recent-files menu to its File menu and takes its file drops.
    FileCommands(ImageWindow& window, const FileMenuSeam& menu);

    // Open: the dialog, then openFile.
    void Open1_Click();
    // Save: encode first (stop when the encoder declines), the dialog, the overwrite question, the file.
    void Save_Click();
    // Opens one image file as Open does after its dialog. Anything that is not exactly one image is
    // refused with "读取存档出错！" and leaves the memory image and the editors as they were.
    bool openFile(const QString& path);

    QMenu* recentMenu() const { return recentMenu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void rebuildRecentMenu();
    void applyCaptions();

    ImageWindow& w_;
    QWidget* window_; // w_.windowWidget()
    RecentFiles recent_;
    QMenu* recentMenu_;
};

} // namespace zr

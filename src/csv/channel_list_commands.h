// The main window's channel-list commands: File > Import CSV..., Export CSV..., Print..., Print
// Preview..., and copy and paste of whole channel rows in the grid (tab-separated, for spreadsheets).
// The rules are the core's (channel_csv, channel_clipboard, channel_sheet); this maps them to the
// window's grid, menus, clipboard and printer.
#pragma once

#include <functional>

#include <QDate>
#include <QLocale>

#include <QObject>
#include <QString>

#include "channels/channel_grid_editor.h"
#include "csv/channel_sheet.h"
#include "image/image_origin.h"
#include "ui/image_window.h"

class QAction;
class QPrinter;

namespace zr {

// The printed date in the interface language: the system's short date where the system speaks that
// language, else the language's own form ("2026/12/13", "13 Dec 2026").
QString PrintDateText(const QDate& date, Language lang, const QLocale& system);

class ChannelGridEditor;
class SettingsPanel;

// The main window's editors the commands read and fill.
struct ChannelListControls {
    ChannelGridEditor* grid = nullptr;
    SettingsPanel* settings = nullptr;
};

class ChannelListCommands : public QObject {
    Q_OBJECT
public:
    // Adds the menu entries to the window's File menu and the row commands to its grid.
    ChannelListCommands(ImageWindow& window, const FileMenuSeam& menu, const ChannelListControls& controls);

    QAction* ImportCsv;
    QAction* ExportCsv;
    QAction* PrintTable;
    QAction* PrintPreview;
    // On the grid (Ctrl+C, Ctrl+V and its context menu).
    QAction* CopyRows;    // the selected channels (their numbers Shift/Ctrl-clicked), else the current one
    QAction* CutRows;     // the same, copied then emptied
    QAction* DeleteRows;  // the same, emptied
    QAction* CopyAllRows; // channels 1-16
    QAction* PasteRows;   // from the first selected channel down

    void ImportCsv_Click();
    void ExportCsv_Click();
    void PrintTable_Click();
    void PrintPreview_Click();
    void CopyRows_Click();
    void CutRows_Click();
    void DeleteRows_Click();
    void CopyAllRows_Click();
    void PasteRows_Click();

    // The sheet as the window holds it now, and laid onto a printer (a PDF printer too).
    ChannelSheet sheet() const;
    void printSheet(QPrinter* printer) const;

    void applyCaptions(Language lang);

    // The day printed on the sheet; today unless a test sets it.
    std::function<QDate()> today;

private:
    bool goOnWithDamaged(std::string (*question)(const ImageOrigin&, Language));
    void copyChannels(const std::vector<int>& channels);
    void emptyChannels(const std::vector<int>& channels, GridChange why);

    ImageWindow& window_;
    ChannelListControls c_;
};

} // namespace zr

#include "files/file_commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

#include "files/image_file_io.h"
#include "files/save_name.h"
#include "history/damage_mark.h"
#include "history/edit_history.h"
#include "platform/native_names.h"
#include "ui/prompter.h"

namespace zr {

namespace {

constexpr Bilingual kOpenFailed{"读取存档出错！", "The file could not be opened!"};
constexpr Bilingual kSaveFailed{"存档出错！", "The file could not be saved!"};
constexpr Bilingual kOverwrite{"该文件已存在是否覆盖?", "The file exists. Overwrite it?"};

QString Pick(Language lang, const char* chinese, const char* english) {
    return QString::fromUtf8(lang == Language::Chinese ? chinese : english);
}

// The one image file a drag carries, or empty: several files or anything else are not taken.
QString DroppedImageFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QString path = urls.front().toLocalFile();
    if (FormatOfName(path.toStdString()) == ImageFileFormat::Unknown) return {};
    return path;
}

} // namespace

QString ImageFileFilter(Language lang) {
    return QString::fromUtf8(kPexFilterEntry.in(lang)) + QStringLiteral(";;") + QString::fromUtf8(kRoxFilterEntry.in(lang));
}

FileCommands::FileCommands(ImageWindow& window, const FileMenuSeam& menu)
    : QObject(window.windowWidget()), w_(window), window_(window.windowWidget()) {
    setObjectName("FileCommands");
    recentMenu_ = new QMenu(window_);
    recentMenu_->setObjectName("RecentFiles");
    // Between Save and the separator above Exit.
    menu.file->insertMenu(menu.tail, recentMenu_);
    connect(menu.chinese, &QAction::toggled, this, &FileCommands::applyCaptions);
    applyCaptions();

    // Drops anywhere in the window, also on its text boxes, which would take a file's name as text.
    window_->setAcceptDrops(true);
    qApp->installEventFilter(this);
}

void FileCommands::applyCaptions() {
    recentMenu_->setTitle(Pick(w_.language(), "最近的文件", "Recent Files"));
    rebuildRecentMenu();
}

void FileCommands::rebuildRecentMenu() {
    // Not clear(): the entry being triggered is among these, and must outlive its own signal.
    for (QAction* a : recentMenu_->actions()) {
        recentMenu_->removeAction(a);
        a->deleteLater();
    }
    const QStringList files = recent_.list();
    int n = 0;
    for (const QString& path : files) {
        QString shown = ShownName(QDir::toNativeSeparators(path));
        shown.replace(QLatin1Char('&'), QStringLiteral("&&")); // a name's "&" is no shortcut key
        QAction* a = recentMenu_->addAction(QStringLiteral("&%1 %2").arg(QString::number(++n), shown));
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, path] {
            // A file that has gone away leaves the list; one that is merely not an image stays.
            if (!openFile(path) && !QFileInfo::exists(path)) {
                recent_.remove(path);
                rebuildRecentMenu();
            }
        });
    }
    if (!files.isEmpty()) recentMenu_->addSeparator();
    QAction* clear = recentMenu_->addAction(Pick(w_.language(), "清除列表", "Clear List"));
    clear->setObjectName("ClearRecentFiles");
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        recent_.clear();
        rebuildRecentMenu();
    });
    recentMenu_->setEnabled(!files.isEmpty());
}

void FileCommands::Open1_Click() {
    if (w_.refuseWhileTransferring()) return; // before the dialog, not after it
    QString selected = QString::fromUtf8(kPexFilterEntry.in(w_.language()));
    const QString path = w_.prompter().openFileName(window_, ImageFileFilter(w_.language()), &selected);
    if (path.isEmpty()) return;
    openFile(path);
}

bool FileCommands::openFile(const QString& path) {
    Prompter& p = w_.prompter();
    // A transfer sends the image it started with; a file taken in meanwhile would be shown as if written.
    if (w_.refuseWhileTransferring()) return false;
    // The image is checked whole before anything changes: a file a radio could not take never
    // replaces the image in the window (an empty or short file included).
    const auto load = LoadImageFile(path, w_.language());
    if (!load) {
        // Under the title line, why: a dealer can mend a line of an archive an editor has spoiled.
        p.message(window_, QString::fromUtf8(kOpenFailed.in(w_.language())) + QLatin1Char('\n') + ErrorText(load), PromptIcon::Critical);
        return false;
    }
    // A file whose checks fail is opened only when the user says so; it stays marked until mended.
    const ImageOrigin origin = OriginOfFile(*load);
    if (origin.damage.damaged() &&
        !p.cautiousQuestion(window_, QString::fromStdString(OpenDamagedQuestion(*load, w_.language())),
                            PromptIcon::Warning))
        return false;
    w_.setImage(*load);
    w_.decodeImage();
    w_.setImageOrigin(origin);
    w_.recordStep(StepKind::Open, 0, ShownName(QFileInfo(path).fileName()).toStdString());
    w_.markImageKept();
    p.message(window_, Pick(w_.language(), "读取存档成功！", "Open OK!"), PromptIcon::Information);
    recent_.add(path);
    rebuildRecentMenu();
    return true;
}

void FileCommands::Save_Click() {
    Prompter& p = w_.prompter();
    // An image opened although its checks failed: the encode seals its checksums, and the file would
    // pass its checks with whatever is wrong in it. No (the default) saves nothing.
    if (const ImageOrigin origin = w_.imageOrigin(); origin.damage.damaged() &&
        !p.cautiousQuestion(window_, QString::fromStdString(SaveDamagedQuestion(origin, w_.language())),
                            PromptIcon::Warning))
        return;
    if (!w_.encodeImage()) return; // declined (the encoder has said so) or not an image

    QString selected = QString::fromUtf8(kPexFilterEntry.in(w_.language()));
    QString path = p.saveFileName(window_, ImageFileFilter(w_.language()), &selected);
    if (path.isEmpty()) return;
    path = QString::fromStdString(
        NameWithImageEnding(path.toStdString(), FormatOfFilterEntry(selected.toStdString())));

    // No is the default: Enter must not replace a file the user may still need.
    if (QFileInfo::exists(path) &&
        !p.cautiousQuestion(window_, QString::fromUtf8(kOverwrite.in(w_.language())), PromptIcon::None))
        return;
    // An unknown model encodes nothing: a memory box typed into until it is no image is not saved.
    const auto image = w_.image();
    const Result<void> saved = image ? SaveImageFile(path, *image) : Result<void>(Fail("the memory is not an image"));
    if (!saved) {
        // Under the title line, the file and why: the old file, if any, is kept whole.
        p.message(window_, QString::fromUtf8(kSaveFailed.in(w_.language())) + QLatin1Char('\n') +
                               ShownName(QDir::toNativeSeparators(path)) + QStringLiteral(": ") + ErrorText(saved),
                  PromptIcon::Critical);
        return;
    }
    w_.markImageKept();
    p.message(window_, Pick(w_.language(), "存档成功！", "Save OK!"), PromptIcon::Information);
    recent_.add(path);
    rebuildRecentMenu();
}

bool FileCommands::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != window_) return false;
    auto* drop = static_cast<QDropEvent*>(e); // QDragEnterEvent and QDragMoveEvent derive from it
    const QString path = DroppedImageFile(drop->mimeData());
    if (path.isEmpty()) return false; // not ours: the widget handles it as before
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Open after the drag has ended, so the messages do not run inside the platform's drag loop.
        QMetaObject::invokeMethod(this, [this, path] { openFile(path); }, Qt::QueuedConnection);
    }
    return true;
}

} // namespace zr

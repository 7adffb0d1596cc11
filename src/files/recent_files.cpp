/*
 * Keeps absolute file paths in the application's settings under one key, newest first. add and
 * remove read the stored list through list(), filter it by path, and write the whole list back.
 * Every change therefore starts from the list as list() cleans it.
 */
#include "files/recent_files.h"

#include <QFileInfo>
#include <QSettings>

#include "platform/file_names.h"

namespace zr {

namespace {
const QString kKey = QStringLiteral("files/recent");

QString Absolute(const QString& path) { return QFileInfo(path).absoluteFilePath(); }

bool Same(const QString& a, const QString& b) {
    // Paths compare without case where the platform's file names ignore case, so "A.Pex" and
    // "a.pex" are one entry.
    return a.compare(b, FileNamesIgnoreCase() ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

void Store(const QStringList& list) { QSettings().setValue(kKey, list); }
} // namespace

QStringList RecentFiles::list() const {
    QStringList out = QSettings().value(kKey).toStringList();
    out.removeAll(QString());
    // Settings changed elsewhere may hold more entries than kMaxEntries. Empty strings are dropped
    // first, then only the leading entries are kept.
    if (out.size() > kMaxEntries) out.erase(out.begin() + kMaxEntries, out.end());
    return out;
}

void RecentFiles::add(const QString& path) {
    const QString file = Absolute(path);
    QStringList l = list();
    l.removeIf([&](const QString& p) { return Same(p, file); });
    l.prepend(file);
    while (l.size() > kMaxEntries) l.removeLast();
    Store(l);
}

void RecentFiles::remove(const QString& path) {
    const QString file = Absolute(path);
    QStringList l = list();
    l.removeIf([&](const QString& p) { return Same(p, file); });
    Store(l);
}

void RecentFiles::clear() { Store({}); }

} // namespace zr

// The File menu's short list of recently opened and saved image files, kept in the settings
// ("files/recent"), newest first.
#pragma once

#include <QString>
#include <QStringList>

namespace zr {

class RecentFiles {
public:
    static constexpr int kMaxEntries = 5;

    QStringList list() const;
    // Puts the file at the top; the same file further down (by its absolute path) goes away.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();
};

} // namespace zr

#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace zr {

bool UseQtTranslations(Language lang) {
    // One translator for the whole program, loaded once and kept by the application object.
    static QPointer<QTranslator> chinese;
    static bool installed = false;
    auto* app = QCoreApplication::instance();
    if (!app) return false;
    if (lang == Language::English) {
        if (chinese && installed) QCoreApplication::removeTranslator(chinese);
        installed = false;
        return true;
    }
    if (!chinese) {
        auto* t = new QTranslator(app);
        const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!t->load(QStringLiteral("qtbase_zh_CN"), folder)) {
            delete t;
            static bool said = false; // a broken installation is told once, not at every switch
            if (!said) qWarning("Qt's Chinese texts (qtbase_zh_CN.qm) are not in %s: its standard buttons stay in English",
                                qPrintable(QDir::toNativeSeparators(folder)));
            said = true;
            return false;
        }
        chinese = t;
        installed = false;
    }
    if (!installed) installed = QCoreApplication::installTranslator(chinese);
    return installed;
}

} // namespace zr

#include "ui/qt_translations.h"

#include <QCoreApplication>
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
        if (!t->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete t;
            return false;
        }
        chinese = t;
        installed = false;
    }
    if (!installed) installed = QCoreApplication::installTranslator(chinese);
    return installed;
}

} // namespace zr

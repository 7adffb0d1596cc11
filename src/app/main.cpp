// zrprog: the desktop programmer.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "app/prompter.h"
#include "app/torv.h"

namespace {

// Ends the program once the window has been painted for the first time (start-up measurements).
class QuitAfterFirstPaint : public QObject {
public:
    using QObject::QObject;
protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Paint && !armed_) {
            armed_ = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, e);
    }
private:
    bool armed_ = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("zrprog");
    QApplication::setApplicationName("zrprog");
    QApplication::setApplicationVersion(ZR_VERSION);

    QCommandLineParser parser;
    parser.setApplicationDescription("Programmer for the ZR18 and ZR420 hand-held radios.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption("port", "Serial device to use (a virtual radio's pty included).", "PATH");
    const QCommandLineOption quitOption("quit-after-show", "Exit as soon as the window has been shown and painted.");
    parser.addOption(portOption);
    parser.addOption(quitOption);
    parser.process(app);

    zr::DialogPrompter prompter;
    zr::TORV window(prompter);
    if (parser.isSet(portOption)) window.setPort(parser.value(portOption));
    QuitAfterFirstPaint quitter;
    if (parser.isSet(quitOption)) window.installEventFilter(&quitter);
    // Opens as small as shows everything: the whole channel table and every setting, nothing clipped.
    window.resize(window.minimumSizeHint());
    window.show();
    return app.exec();
}

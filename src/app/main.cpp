// zrprog: the desktop programmer.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "app/quit_after_first_paint.h"

#include "app/torv.h"
#include "ui/prompter.h"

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
    zr::QuitAfterFirstPaint quitter;
    if (parser.isSet(quitOption)) window.installEventFilter(&quitter);
    // Opens as small as shows everything: the whole channel table and every setting, nothing clipped.
    window.resize(window.minimumSizeHint());
    window.show();
    return app.exec();
}

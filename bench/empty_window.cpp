// The yardstick for zrprog's start-up: an empty Qt Widgets window that quits after its first paint.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "app/quit_after_first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    zr::QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}

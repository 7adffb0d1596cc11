// The yardstick for zrprog's start-up: an empty Qt Widgets window with one Chinese line, that quits
// after its first paint (the line makes it load the fonts every Chinese window needs, as zrprog does).
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "app/quit_after_first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(640, 480);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QString::fromUtf8("对讲机写频软件"), &window), 0, Qt::AlignTop);
    zr::QuitAfterFirstPaint quitter;
    window.installEventFilter(&quitter);
    window.show();
    return app.exec();
}

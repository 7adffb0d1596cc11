/*
 * Places secondary windows. FitOnScreen clamps a frame rectangle into an available area.
 * ShowOnScreen sizes a hidden window, centres its estimated frame over another window or the
 * screen, fits it with FitOnScreen and only then shows it.
 */
#include "ui/on_screen.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zr {

QRect FitOnScreen(const QRect& frame, const QRect& available) {
    QRect r = frame;
    // A frame larger than the area is cut down first, so the clamps below always have a valid
    // range.
    r.setWidth(std::min(r.width(), available.width()));
    r.setHeight(std::min(r.height(), available.height()));
    // QRect::right() is left()+width()-1, hence the +1. With available x 0-1023 and a 300-wide
    // frame at x=900, x is clamped to 724, so the frame ends at 1023.
    const int x = std::clamp(r.x(), available.left(), available.right() - r.width() + 1);
    const int y = std::clamp(r.y(), available.top(), available.bottom() - r.height() + 1);
    r.moveTo(x, y);
    return r;
}

void ShowOnScreen(QWidget* window, QWidget* over) {
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
        return;
    }
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize(); // what show() would do
    // The window is never made smaller than what its layout needs.
    window->resize(window->size().expandedTo(window->minimumSizeHint()));
    QScreen* screen = over ? over->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // The title bar and borders are not known before the window is shown: leave room for usual ones.
    QMargins decoration = over && over->isWindow() && over->frameGeometry() != over->geometry()
                              ? QMargins(over->geometry().left() - over->frameGeometry().left(),
                                         over->geometry().top() - over->frameGeometry().top(),
                                         over->frameGeometry().right() - over->geometry().right(),
                                         over->frameGeometry().bottom() - over->geometry().bottom())
                              : QMargins(8, 32, 8, 8);
    // The margins come from over's own frame when the platform has reported one, and from the
    // fixed guess otherwise.
    QRect frame(QPoint(0, 0), window->size().grownBy(decoration));
    frame.moveCenter(over ? over->frameGeometry().center() : screen->availableGeometry().center());
    const QRect fitted = FitOnScreen(frame, screen->availableGeometry());
    // The margins are taken off again, so the contents plus the frame fill the fitted rectangle.
    window->resize(fitted.size().shrunkBy(decoration));
    window->move(fitted.topLeft()); // a window's position is that of its frame
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace zr

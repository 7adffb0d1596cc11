// Secondary windows open whole on the screen, however small the screen and wherever the main window is.
#pragma once

#include <QRect>

class QWidget;

namespace zr {

// The frame rectangle moved (and, when larger than the screen, shrunk) so that all of it lies inside
// `available`; a frame that fits already stays where it is.
QRect FitOnScreen(const QRect& frame, const QRect& available);

// Shows `window` (a top-level window) centred over `over`, wholly on the screen `over` is on. A window
// already open is only raised: the user may have moved it.
void ShowOnScreen(QWidget* window, QWidget* over);

} // namespace zr

// Small touches of the window's look shared by its pages.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace zr {

// Warnings and reminders in dark red. A palette, not a style sheet: style sheets cost every window
// that uses one a style of its own.
inline void SetWarningColour(QWidget* w) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x00));
    w->setPalette(p);
}

} // namespace zr

// Small helpers the windows share for their controls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QComboBox>
#include <QKeyEvent>
#include <QString>

namespace zr {

// The character a key types; 0 for keys that type nothing (arrows) and for shortcuts (copy, paste,
// select all), which the box's own handling keeps.
inline char32_t TypedChar(const QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const auto ucs = e->text().toUcs4();
    return ucs.isEmpty() ? 0 : char32_t(ucs.front());
}

// A control whose keys a window's handler sees first: onKey returns true when it handled (or dropped)
// the key, else the control handles it as usual. passKey hands a changed key (a raised letter) on to
// the control's own handling.
template <class Control>
class KeyHooked : public Control {
public:
    using Control::Control;
    std::function<bool(QKeyEvent*)> onKey;
    void passKey(QKeyEvent* e) { Control::keyPressEvent(e); }

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (!(onKey && onKey(e))) Control::keyPressEvent(e);
    }
};

// Fills an empty list; a filled one keeps its entries and choice and only has its texts replaced
// (a language switch).
inline void SetListTexts(QComboBox* c, const std::vector<std::string>& texts) {
    if (c->count() == 0) {
        for (const auto& t : texts) c->addItem(QString::fromStdString(t));
        return;
    }
    for (int i = 0; i < int(texts.size()) && i < c->count(); ++i)
        c->setItemText(i, QString::fromStdString(texts[size_t(i)]));
}

} // namespace zr

// Small helpers the windows share for their controls.
#pragma once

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

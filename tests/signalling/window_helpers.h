// Driving the signalling windows as a user does: keys and mouse clicks only.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace zr::test {

// Picks a list entry with the arrow keys (a disabled list ignores them, as it ignores a user).
inline void Choose(QComboBox* combo, const QString& text) {
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    for (int guard = 0; combo->currentIndex() != target && guard < 600; ++guard)
        QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

// Empties a text box with Backspace (which every key filter lets through) and types `keys`.
inline void Retype(QLineEdit* edit, const QString& keys) {
    edit->setFocus();
    edit->end(false);
    for (int guard = 0; !edit->text().isEmpty() && guard < 20; ++guard) QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, keys);
}

inline void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }

} // namespace zr::test

#include "ui/sized_combo_box.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <cmath>

namespace zr {

SizedComboBox::SizedComboBox(QWidget* parent) : QComboBox(parent) {}

void SizedComboBox::setFit(Fit fit, int characters) {
    fit_ = fit;
    setMinimumContentsLength(characters);
    hint_ = minimumHint_ = QSize();
    updateGeometry();
}

QSize SizedComboBox::sizeHint() const { return fitted(true); }
QSize SizedComboBox::minimumSizeHint() const { return fitted(false); }

// QComboBox's own computation for the two policies, step for step, so the box looks the same.
QSize SizedComboBox::fitted(bool full) const {
    watchEntries();
    QSize& sh = full ? hint_ : minimumHint_;
    if (sh.isValid()) return sh;
    bool hasIcon = fit_ == Fit::Characters;
    const QSize icon = iconSize();
    const QFontMetrics& fm = fontMetrics();
    if (full || minimumContentsLength() == 0) {
        if (fit_ == Fit::Entries) {
            if (count() == 0) {
                sh.rwidth() = 7 * fm.horizontalAdvance(u'x');
            } else {
                for (int i = 0; i < count(); ++i) {
                    const int text = fm.boundingRect(itemText(i)).width();
                    if (!itemIcon(i).isNull()) {
                        hasIcon = true;
                        sh.setWidth(std::max(sh.width(), text + icon.width() + 4));
                    } else {
                        sh.setWidth(std::max(sh.width(), text));
                    }
                }
            }
        }
    } else {
        for (int i = 0; i < count() && !hasIcon; ++i) hasIcon = !itemIcon(i).isNull();
    }
    if (minimumContentsLength() > 0)
        sh.setWidth(std::max(sh.width(), minimumContentsLength() * fm.horizontalAdvance(u'X') +
                                             (hasIcon ? icon.width() + 4 : 0)));
    if (!placeholderText().isEmpty()) sh.setWidth(std::max(sh.width(), fm.boundingRect(placeholderText()).width()));
    sh.setHeight(std::max(int(std::ceil(QFontMetricsF(fm).height())), 14) + 2);
    if (hasIcon) sh.setHeight(std::max(sh.height(), icon.height() + 2));
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    sh = style()->sizeFromContents(QStyle::CT_ComboBox, &opt, sh, this);
    return sh;
}

// The entries' texts and icons count for the size: any change of them asks the layout again.
void SizedComboBox::watchEntries() const {
    QAbstractItemModel* m = model();
    if (m == watched_) return;
    for (const auto& c : watching_) disconnect(c);
    watching_.clear();
    watched_ = m;
    auto* self = const_cast<SizedComboBox*>(this);
    auto changed = [self] { self->entriesChanged(); };
    watching_ << connect(m, &QAbstractItemModel::dataChanged, self, changed)
              << connect(m, &QAbstractItemModel::rowsInserted, self, changed)
              << connect(m, &QAbstractItemModel::rowsRemoved, self, changed)
              << connect(m, &QAbstractItemModel::modelReset, self, changed)
              << connect(m, &QAbstractItemModel::layoutChanged, self, changed);
    hint_ = QSize();
}

// As QComboBox's, the least size stays what it first was until the font or the style changes: the
// window is laid out exactly as it was with QComboBox's own policies.
void SizedComboBox::entriesChanged() {
    hint_ = QSize();
    updateGeometry();
}

void SizedComboBox::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) hint_ = minimumHint_ = QSize();
    QComboBox::changeEvent(e);
}

} // namespace zr

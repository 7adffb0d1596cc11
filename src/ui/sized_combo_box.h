// A list box sized as QComboBox sizes itself to its entries (AdjustToContents) or to a number of
// characters with room for an icon (AdjustToMinimumContentsLengthWithIcon), by the same computation.
// Choosing either of those through QComboBox builds the box's drop-down window at once, about a
// millisecond a box at start-up; this box leaves that to the first time the list drops down.
#pragma once

#include <QComboBox>
#include <QList>
#include <QPointer>

namespace zr {

class SizedComboBox : public QComboBox {
public:
    enum class Fit { Entries, Characters };
    explicit SizedComboBox(QWidget* parent = nullptr);
    // Characters: as wide as that many 'X' and an icon, whatever the entries; Entries: as the widest
    // entry, and at least that many characters when given.
    void setFit(Fit fit, int characters = 0);
    Fit fit() const { return fit_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* e) override;

private:
    QSize fitted(bool full) const;
    void watchEntries() const;
    void entriesChanged();

    Fit fit_ = Fit::Entries;
    mutable QSize hint_;
    mutable QSize minimumHint_;
    mutable QPointer<QAbstractItemModel> watched_;
    mutable QList<QMetaObject::Connection> watching_;
};

} // namespace zr

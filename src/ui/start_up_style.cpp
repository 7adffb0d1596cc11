/*
 * StartUpStyle wraps the platform style and changes only the two toolbar extension icons. They are
 * answered with an icon engine that asks the base style for the real icon only when the icon is
 * first painted, measured or queried. Every other pixmap passes through QProxyStyle unchanged.
 */
#include "ui/start_up_style.h"

#include <QIconEngine>
#include <QPointer>

namespace zr {

namespace {

// An icon whose pictures are asked of the style only when someone needs them.
class DeferredIconEngine final : public QIconEngine {
public:
    DeferredIconEngine(QPointer<QStyle> style, QStyle::StandardPixmap which) : style_(std::move(style)), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("zr-deferred"); }
    // Only the style and the pixmap kind are copied, so each clone builds its own icon on first
    // use.
    QIconEngine* clone() const override { return new DeferredIconEngine(style_, which_); }

private:
    QIcon& icon() {
        if (!made_) {
            // made_ is set before the style is asked, so a style that has gone leaves a null icon
            // that is never asked for again.
            made_ = true;
            if (style_) icon_ = style_->standardIcon(which_);
        }
        return icon_;
    }

    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon icon_;
    bool made_ = false;
};

} // namespace

StartUpStyle::StartUpStyle() : QProxyStyle() {}

QIcon StartUpStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    // baseStyle() is the wrapped platform style. Asking it directly keeps the deferred call out of
    // this override.
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIconEngine(baseStyle(), icon));
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace zr

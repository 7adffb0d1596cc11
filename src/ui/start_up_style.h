// The application's style, with one difference at start-up: Qt's menu bar asks for its extension
// arrow when it is made, and reading that picture makes Qt's image reader load every image-format
// plugin (gif, ico, jpeg) before the window shows. The arrows are read when first drawn instead;
// they look exactly as the style's own.
#pragma once

#include <QProxyStyle>

namespace zr {

class StartUpStyle final : public QProxyStyle {
public:
    StartUpStyle(); // on the platform's default style
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace zr

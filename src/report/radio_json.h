// `zrtool show --json`: the radio as one JSON object for scripts. "format" names the shape of the
// object; it goes up only when a key changes its meaning or goes away.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <string>

#include "image/image.h"

namespace zr {

constexpr int kRadioJsonFormat = 1;

// An empty object when the image is not valid.
QJsonObject RadioJsonObject(const Image& image);
// One line, without a newline at the end.
QByteArray RadioJson(const Image& image);

} // namespace zr

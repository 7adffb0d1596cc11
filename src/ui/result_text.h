// Result's reason on the Qt side: the same Result, its text read and made as QString.
#pragma once

#include <QString>

#include "image/result.h"

namespace zr {

template <class T>
QString ErrorText(const Result<T>& result) {
    return QString::fromStdString(result.error());
}

inline Failure Fail(const QString& text) { return Failure{text.toStdString()}; }

} // namespace zr

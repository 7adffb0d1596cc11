// zrtool as a function of its command line, so that one process can run many (the behaviour tests).
#pragma once

#include <QStringList>

namespace zr::cli {

// The exit status of one command line (arguments[0] is the program's name); needs a QCoreApplication.
int Run(const QStringList& arguments);

} // namespace zr::cli

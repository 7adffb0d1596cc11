// TransferMode: which transfer the port's replies belong to. The main window's link keeps it; the
// recovery window marks its restore through its RecoveryLink, without knowing the main window.
#pragma once

namespace zr {

struct TransferMode {
    enum Mode { Idle = 0, Reading = 1, Writing = 2, Restoring = 3 };
};

} // namespace zr

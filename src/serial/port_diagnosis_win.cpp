// Why a port was refused, on Windows: no device node to look at; the system's error tells.
#include "serial/port_diagnosis.h"

#include "serial/port_list.h"

namespace zr {

PortUser CurrentPortUser() { return {}; }

PortRefusal DiagnosePort(const PortOpenFailure& failure, const PortUser&,
                         std::optional<std::vector<std::string>> serialDevices) {
    PortRefusal r;
    r.device = failure.device.toStdString();
    r.systemReason = failure.systemReason.toStdString();
    if (failure.missing) {
        r.kind = PortRefusal::Kind::Missing;
        r.serialDevices = serialDevices ? *serialDevices : SerialPortsPresent();
    } else if (failure.inUse || failure.holderPid) {
        r.kind = PortRefusal::Kind::InUse;
        r.holderPid = failure.holderPid;
    } else if (failure.deniedBySystem) {
        r.kind = PortRefusal::Kind::AccessDenied;
    }
    return r;
}

} // namespace zr

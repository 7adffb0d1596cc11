#include "serial/port_list.h"
#include "serial/port_list_posix.h"

#include <algorithm>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>

namespace zr {

// The kernel's own table, as the serial library reads it without udev: a tty with a driver behind it
// is a real port; a UART slot the kernel made without finding a chip says type 0. Asking udev instead
// costs thousands of file reads on a desktop, at every start-up of the window.
std::vector<std::string> SerialPortsInSysfs(const std::string& classTty, const std::string& devDir) {
    std::vector<std::string> out;
    DIR* dir = opendir(classTty.c_str());
    if (!dir) return out;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        const std::string entry = classTty + "/" + name;
        struct stat st {};
        if (stat((entry + "/device/driver").c_str(), &st) != 0) continue; // virtual: consoles, ptys
        std::ifstream type(entry + "/type");
        int uart = -1;
        if (type >> uart && uart == 0) continue; // PORT_UNKNOWN: no chip behind the slot
        out.push_back(devDir + "/" + name);
    }
    closedir(dir);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SerialPortsPresent() { return SerialPortsInSysfs("/sys/class/tty", "/dev"); }

} // namespace zr

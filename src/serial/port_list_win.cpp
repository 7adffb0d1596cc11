#include "serial/port_list.h"

#include <algorithm>
#include <windows.h>

#include "serial/port_choice.h"

namespace zr {

namespace {

void AddPort(std::vector<std::string>& out, const std::wstring& name) {
    std::string narrow(name.begin(), name.end());
    if (ComEntryNumber(narrow) && std::find(out.begin(), out.end(), narrow) == out.end()) out.push_back(narrow);
}

} // namespace

// Windows lists its serial ports (built-in, USB cables, Bluetooth) under SERIALCOMM; the names the
// system itself knows as COMn (a port a driver made but did not list) are added.
std::vector<std::string> SerialPortsPresent() {
    std::vector<std::string> out;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) == ERROR_SUCCESS) {
        for (DWORD i = 0;; ++i) {
            wchar_t name[256];
            DWORD nameLength = 256;
            wchar_t data[256] = {};
            DWORD dataBytes = sizeof data - sizeof(wchar_t);
            DWORD type = 0;
            const LONG r = RegEnumValueW(key, i, name, &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data), &dataBytes);
            if (r == ERROR_NO_MORE_ITEMS) break;
            if (r == ERROR_SUCCESS && type == REG_SZ) AddPort(out, data);
        }
        RegCloseKey(key);
    }
    std::vector<wchar_t> devices(65536);
    if (const DWORD n = QueryDosDeviceW(nullptr, devices.data(), DWORD(devices.size())); n > 0)
        for (const wchar_t* p = devices.data(); *p; p += wcslen(p) + 1) AddPort(out, p);
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return *ComEntryNumber(a) < *ComEntryNumber(b);
    });
    return out;
}

} // namespace zr

// Rules for one command on many cables at once: the port list, what each radio's file and trace are
// called, and the closing table.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "image/identity.h"

namespace zr {

// A port list file: one port a line; blank lines and lines starting with '#' are skipped, spaces around
// a name are dropped.
std::vector<std::string> PortsFromText(std::string_view text);

// The first name that appears twice in the list, or empty.
std::string FirstRepeated(const std::vector<std::string>& names);

// A file name part made from outside text (a serial number from the radio, a device name): letters,
// digits, '-' and '_' kept, anything else (a '/', a '.', a space, a control byte) becomes '_'.
std::string SafeNamePart(std::string_view text);

// The file a radio read into a folder is saved as: "<serial>.Rox"; a second radio of the same serial in
// the same run gets the port's name too ("<serial>-ttyUSB1.Rox"). taken holds the names given so far.
// A serial the radio does not hold in letters and digits at all is called "radio".
std::string RadioFileName(std::string_view serialText, std::string_view port, const std::set<std::string>& taken);

// The trace of one port when several are traced: "cable.txt" -> "cable-ttyUSB0.txt" (the device's last
// path part); with one port the name as given. index (from 0) tells apart two ports of the same last part.
std::string TracePathForPort(std::string_view trace, std::string_view port, int index, int portCount,
                             bool lastPartShared);

// The last part of a device path ("/dev/serial/by-id/usb-X" -> "usb-X").
std::string PortLastPart(std::string_view port);

struct PortRow {
    std::string port, serial, result;
    double seconds = 0;
};
// The closing table: a heading, then one aligned line per port (port, serial, result, seconds).
std::string PortTable(const std::vector<PortRow>& rows);

// The last line after a run where some ports failed: what to type to run just those again.
std::string RerunLine(const std::vector<std::string>& failedPorts, int portCount);

} // namespace zr

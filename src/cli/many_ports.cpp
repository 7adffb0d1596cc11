/*
 * Reads a list of ports from text, gives each radio's file and each port's trace a name that does
 * not collide, and builds the closing table and the rerun hint. The file-local helpers trim,
 * measure, quote and pad text for these. RadioFileName is collision-free only against the names
 * the caller puts in taken. Every function works on its arguments alone and shares no state.
 */
#include "cli/many_ports.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace zr {

namespace {
// Each byte is cast to unsigned char before std::isspace, because a byte above 127 passed as a
// negative char is undefined behaviour.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Characters as a terminal shows them (UTF-8 counts once per character).
size_t Width(const std::string& s) {
    size_t n = 0;
    // Only UTF-8 continuation bytes (10xxxxxx) are skipped, so "é" (two bytes) counts as 1.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A port as a shell takes it back: quoted when it holds anything but the usual characters of a path.
std::string ShellWord(const std::string& s) {
    // An empty string is not plain, so it comes back as ''.
    const bool plain = !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || std::string_view("/._-+:,=@").find(char(c)) != std::string_view::npos;
    });
    if (plain) return s;
    std::string out = "'";
    // Each single quote becomes '\'' (close the quote, add an escaped quote, reopen it), so it's
    // becomes 'it'\''s'.
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Pad never shortens: text already at the width or wider comes back unchanged.
std::string Pad(const std::string& s, size_t width) { return s + std::string(width > Width(s) ? width - Width(s) : 0, ' '); }
} // namespace

std::vector<std::string> PortsFromText(std::string_view text) {
    std::vector<std::string> out;
    size_t pos = 0;
    // The <= lets a last line with no newline through. For "a\n" the loop takes "a", then an empty
    // segment at pos 2 that is skipped.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line = Trim(text.substr(pos, end - pos));
        // The '#' is checked after trimming, so an indented comment line is skipped too.
        if (!line.empty() && line[0] != '#') out.push_back(line);
        pos = end + 1;
    }
    return out;
}

std::string FirstRepeated(const std::vector<std::string>& names) {
    std::set<std::string> seen;
    for (const std::string& n : names)
        if (!seen.insert(n).second) return n;
    return {};
}

std::string SafeNamePart(std::string_view text) {
    std::string out;
    for (unsigned char c : text) out.push_back(std::isalnum(c) || c == '-' || c == '_' ? char(c) : '_');
    return out;
}

std::string PortLastPart(std::string_view port) {
    std::string p(port);
    while (p.size() > 1 && (p.back() == '/' || p.back() == '\\')) p.pop_back();
    const size_t slash = p.find_last_of("/\\");
    return slash == std::string::npos ? p : p.substr(slash + 1);
}

std::string RadioFileName(std::string_view serialText, std::string_view port, const std::set<std::string>& taken) {
    std::string stem = SafeNamePart(Trim(serialText));
    // A serial "..." becomes "___", which holds no letter or digit, so the stem is "radio".
    if (std::none_of(stem.begin(), stem.end(), [](unsigned char c) { return std::isalnum(c); })) stem = "radio";
    std::string name = stem + ".Rox";
    if (!taken.count(name)) return name;
    const std::string withPort = stem + "-" + SafeNamePart(PortLastPart(port));
    name = withPort + ".Rox";
    // If "A1.Rox" and "A1-ttyUSB0.Rox" are both taken, the next try is "A1-ttyUSB0-2.Rox".
    for (int n = 2; taken.count(name); ++n) name = withPort + "-" + std::to_string(n) + ".Rox";
    return name;
}

std::string TracePathForPort(std::string_view trace, std::string_view port, int index, int portCount,
                             bool lastPartShared) {
    if (portCount <= 1) return std::string(trace);
    std::string t(trace);
    const size_t slash = t.find_last_of('/');
    const size_t dot = t.find_last_of('.');
    // The dot must come after the character that follows the last slash. A leading dot (".trace")
    // or a dot in a folder ("d.d/x") is then no extension.
    const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string base = hasExt ? t.substr(0, dot) : t, ext = hasExt ? t.substr(dot) : std::string();
    std::string part = SafeNamePart(PortLastPart(port));
    // For example, the second of two ports named ttyUSB0 gives "cable-2-ttyUSB0.txt".
    if (lastPartShared) part = std::to_string(index + 1) + "-" + part;
    return base + "-" + part + ext;
}

std::string PortTable(const std::vector<PortRow>& rows) {
    const std::string heads[] = {"port", "serial", "result", "seconds"};
    // Only three columns are measured: seconds comes last and is printed at a fixed "%7.1f" width.
    size_t w[3] = {heads[0].size(), heads[1].size(), heads[2].size()};
    std::vector<std::string> secs;
    for (const PortRow& r : rows) {
        w[0] = std::max(w[0], Width(r.port));
        w[1] = std::max(w[1], Width(r.serial));
        w[2] = std::max(w[2], Width(r.result));
        char buf[32];
        std::snprintf(buf, sizeof buf, "%7.1f", r.seconds);
        secs.push_back(buf);
    }
    std::string out = Pad(heads[0], w[0] + 2) + Pad(heads[1], w[1] + 2) + Pad(heads[2], w[2] + 2) + heads[3] + "\n";
    for (size_t i = 0; i < rows.size(); ++i)
        out += Pad(rows[i].port, w[0] + 2) + Pad(rows[i].serial, w[1] + 2) + Pad(rows[i].result, w[2] + 2) + secs[i] + "\n";
    return out;
}

std::string RerunLine(const std::vector<std::string>& failedPorts, int portCount) {
    if (failedPorts.empty()) return {};
    std::string line = std::to_string(failedPorts.size()) + " of " + std::to_string(portCount) +
                       (portCount == 1 ? " port" : " ports") + " failed; to run just those again:";
    for (const std::string& p : failedPorts) line += " --port " + ShellWord(p);
    return line;
}

} // namespace zr

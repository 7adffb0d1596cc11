// The files one command reads and writes, checked against each other before it starts: a trace written
// over the image being sent, an OUT that is IN under another name, two names of one port. Every name is
// taken as the system takes it: links followed, "./" and ".." resolved, hard links seen as one file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zr {

enum class FileUse {
    Read,
    Write,  // written, or opened for reading and writing (a port)
    Folder, // files are saved inside it, under names `makes` accepts
};

struct CommandFile {
    std::string role;  // how the command line calls it: "IN", "OUT", "the trace", "the port"
    std::string shown; // the name as the user wrote it
    std::string path;  // where it is on disk, when not `shown` (a port's device path)
    FileUse use = FileUse::Read;
    std::function<bool(std::string_view fileName)> makes; // Folder: a file name the command saves there
    std::string mayBe; // the role of a file this one may also be (import-csv writes OUT over IN)
    bool notAnImage = false; // Write: it receives something else (a trace, a channel list), never over an image
};

// Whether the two names reach one file (or one device). For names that do not exist yet, whether they
// would be the same name once links and relative parts are resolved.
bool SameFile(std::string_view a, std::string_view b);

// The first clash among the files of one command, as one line for the user; empty when there is none.
// A clash is one file under two roles where at least one of them writes it, or a file that lies in a
// folder the command saves into under a name the command may give its own file there.
std::string FileClash(const std::vector<CommandFile>& files);

} // namespace zr

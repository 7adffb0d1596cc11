#include "files/file_clash.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/file_names.h"

namespace zr {

namespace {

namespace fs = std::filesystem;

// Names are held as UTF-8 (on Linux, the name's own bytes): through char8_t they reach Windows as UTF-16
// and Linux unchanged, where a plain std::string would go through Windows' ANSI code page.
fs::path FsPath(std::string_view name) { return fs::path(std::u8string(name.begin(), name.end())); }
std::string Text(const fs::path& path) {
    const std::u8string u = path.u8string();
    return std::string(u.begin(), u.end());
}
std::string GenericText(const fs::path& path) {
    const std::u8string u = path.generic_u8string();
    return std::string(u.begin(), u.end());
}

// The path a name stands for: every link at its end followed (also one pointing at nothing yet, which a
// save would create), then the links and "." and ".." of its folders resolved.
fs::path Resolved(std::string_view name) {
    std::error_code ec;
    fs::path path = fs::absolute(FsPath(name), ec);
    if (ec) path = FsPath(name);
    for (int hops = 0; hops < 40; ++hops) { // as many as the system follows
        if (!fs::is_symlink(fs::symlink_status(path, ec)) || ec) break;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    const fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

std::string Key(const fs::path& path) {
    std::string key = GenericText(path);
    // Names differ only in case on a Windows volume are one file.
    if (FileNamesIgnoreCase())
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

bool SameResolved(const fs::path& a, const fs::path& b) {
    std::error_code ea, eb;
    if (fs::exists(a, ea) && fs::exists(b, eb)) {
        std::error_code ec;
        const bool same = fs::equivalent(a, b, ec); // device and inode: hard links too
        if (!ec) return same;
    }
    return Key(a) == Key(b);
}

const std::string& PathOf(const CommandFile& f) { return f.path.empty() ? f.shown : f.path; }

bool Writes(const CommandFile& f) { return f.use == FileUse::Write; }

bool IsPort(const CommandFile& f) { return f.role == "the port"; }

// Whether the file may be replaced by one the folder's command saves: it lies directly in the folder
// (by its own name or by what its links reach) under a name the command gives its files there.
bool InFolder(const CommandFile& file, const CommandFile& folder) {
    const fs::path dir = Resolved(PathOf(folder));
    const fs::path named = FsPath(PathOf(file));
    std::error_code ec;
    const fs::path namedParent = fs::weakly_canonical(fs::absolute(named, ec).parent_path(), ec);
    const fs::path reached = Resolved(PathOf(file));
    if (!folder.makes) return false;
    for (const auto& [parent, name] : {std::pair{namedParent, named.filename()}, std::pair{reached.parent_path(), reached.filename()}})
        if (SameResolved(parent, dir) && folder.makes(Text(name))) return true;
    // A hard link elsewhere to a file of the folder: writing it writes that file.
    if (fs::is_regular_file(reached, ec) && fs::hard_link_count(reached, ec) > 1 && !ec)
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code same;
            if (folder.makes(Text(it->path().filename())) && fs::equivalent(it->path(), reached, same) && !same)
                return true;
        }
    return false;
}

std::string Named(const CommandFile& f) { return f.role + " " + f.shown; }

} // namespace

bool SameFile(std::string_view a, std::string_view b) { return SameResolved(Resolved(a), Resolved(b)); }

std::string FileClash(const std::vector<CommandFile>& files) {
    std::vector<fs::path> resolved;
    for (const CommandFile& f : files) resolved.push_back(Resolved(PathOf(f)));
    for (size_t j = 0; j < files.size(); ++j) {
        const CommandFile& b = files[j];
        for (size_t i = 0; i < j; ++i) {
            const CommandFile& a = files[i];
            if (PathOf(a).empty() || PathOf(b).empty()) continue;
            if (a.use == FileUse::Folder || b.use == FileUse::Folder) {
                const CommandFile& folder = a.use == FileUse::Folder ? a : b;
                const CommandFile& file = a.use == FileUse::Folder ? b : a;
                // A file only read there is safe: the command's own files take names of their own.
                if (file.use == FileUse::Write && InFolder(file, folder))
                    return Named(file) + " is in " + Named(folder) + ", where the command saves a file of that name";
                continue;
            }
            if (!Writes(a) && !Writes(b)) continue; // reading one file twice harms nothing
            if (a.mayBe == b.role || b.mayBe == a.role) continue;
            if (!SameResolved(resolved[i], resolved[j])) continue;
            if (IsPort(a) && IsPort(b))
                return a.shown == b.shown ? "the port " + a.shown + " is named twice"
                                          : a.shown + " and " + b.shown + " are the same port";
            return Named(a) + " and " + Named(b) + " are the same file";
        }
    }
    return {};
}

} // namespace zr

/*
 * Keeps a list of shared libraries in a file from one run to the next and opens the listed ones
 * with dlopen on a worker thread. StartDriverWarmup notes what is already loaded, reads the list
 * and starts the worker; RecordDriverLibraries joins it, compares the process with that snapshot
 * and rewrites the file when the set has changed. The snapshot therefore has to come before the
 * driver and the record after it. The globals carry state between those calls without a lock: the
 * worker gets its own copy of the names and touches none of them.
 */
#include "engine/platform/DriverWarmup.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <thread>

#include "engine/core/FileSystem.h"

namespace {

// A list is a few dozen names; anything much longer is not one of ours.
constexpr size_t MaxNames = 64;
constexpr size_t MaxNameLength = 128;
// A full list, 64 names of 128 characters with a newline each, is 8256 bytes, so it fits whole.
constexpr std::streamsize MaxListBytes = 16384;

// Assigning to or destroying a std::thread that is still joinable ends the program, so
// FinishDriverWarmup has to come before both.
std::thread Worker;
bool SnapshotTaken = false;
std::vector<std::string> LoadedBefore;
// The parsed list at first, then the names of the latest record that differed, so recording the
// same set again leaves the file alone.
std::vector<std::string> ListRead;

std::string FileNameOf(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The names in the library's dynamic section that it asked the dynamic linker for.
std::vector<std::string> NeededNames(const dl_phdr_info& info) {
    std::vector<std::string> names;
    const ElfW(Dyn)* dynamic = nullptr;
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i)
        if (info.dlpi_phdr[i].p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    if (!dynamic) return names;
    ElfW(Addr) strings = 0;
    ElfW(Xword) stringsSize = 0;
    // Each DT_NEEDED entry is an offset into the string table, whose own entry may come later in
    // the section, so the offsets wait until the walk is done.
    std::vector<ElfW(Xword)> offsets;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry) {
        if (entry->d_tag == DT_STRTAB) strings = entry->d_un.d_ptr;
        if (entry->d_tag == DT_STRSZ) stringsSize = entry->d_un.d_val;
        if (entry->d_tag == DT_NEEDED) offsets.push_back(entry->d_un.d_val);
    }
    if (!strings) return names;
    // The dynamic linker makes the table's address absolute where the section is writable;
    // elsewhere it stays relative to the load address.
    if (strings < info.dlpi_addr) strings += info.dlpi_addr;
    for (ElfW(Xword) offset : offsets) {
        // Offsets past the table are dropped and strnlen stops at its end; without a DT_STRSZ
        // entry the size stays 0 and no name is read.
        if (offset >= stringsSize) continue;
        const char* name = reinterpret_cast<const char*>(strings + offset);
        names.emplace_back(name, strnlen(name, stringsSize - offset));
    }
    return names;
}

// Callback for dl_iterate_phdr, with the vector of LoadedLibraries as data. It returns 0 even for
// an entry it skips, since any other value would stop the walk.
int AddLibrary(dl_phdr_info* info, size_t, void* data) {
    // The program itself has no name here.
    if (!info->dlpi_name || !*info->dlpi_name) return 0;
    auto& libraries = *static_cast<std::vector<LoadedLibrary>*>(data);
    libraries.push_back(LoadedLibrary{FileNameOf(info->dlpi_name), NeededNames(*info)});
    return 0;
}

std::string ReadList(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::string();
    std::string text(size_t(MaxListBytes), '\0');
    file.read(&text[0], MaxListBytes);
    // A file shorter than the buffer makes read fail, but gcount still tells how many bytes
    // arrived.
    text.resize(size_t(file.gcount()));
    return text;
}

// RTLD_NOW resolves the symbols here on the worker instead of at first use, and RTLD_LOCAL keeps
// them from satisfying other libraries' lookups. A name that cannot be opened is passed over.
void LoadLibraries(std::vector<std::string> names) {
    // The handles stay open: the driver takes the same libraries moments later, and closing
    // one it does not take could unload code a library's own threads still run.
    for (const std::string& name : names) dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::vector<LoadedLibrary> LoadedLibraries() {
    std::vector<LoadedLibrary> libraries;
    dl_iterate_phdr(AddLibrary, &libraries);
    return libraries;
}

bool IsPlainLibraryName(const std::string& name) {
    if (name.empty() || name.size() > MaxNameLength || name[0] == '.') return false;
    for (char c : name) {
        // No slash gets through: dlopen would take a name containing one as a path instead of
        // searching its folders.
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-' || c == '+';
        if (!allowed) return false;
    }
    // The ".so" must end the name or be followed by a dot, and later matches count too: in
    // "a.sox.so" the match at 1 is followed by x, but the one at 5 ends the name.
    size_t so = name.find(".so");
    while (so != std::string::npos) {
        size_t after = so + 3;
        if (after == name.size() || name[after] == '.') return true;
        so = name.find(".so", so + 1);
    }
    return false;
}

std::vector<std::string> ParseDriverLibraryList(const std::string& text) {
    std::vector<std::string> names;
    std::set<std::string> seen;
    size_t start = 0;
    while (start < text.size() && names.size() < MaxNames) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        line.erase(0, first);
        if (IsPlainLibraryName(line) && seen.insert(line).second) names.push_back(line);
    }
    return names;
}

std::string FormatDriverLibraryList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += name + "\n";
    return text;
}

std::vector<std::string> DriverLibraries(const std::vector<LoadedLibrary>& now,
                                         const std::vector<std::string>& before) {
    std::set<std::string> old(before.begin(), before.end());
    // All requests are gathered before any library is chosen, because a library may stand earlier
    // in the list than the one that asks for it. If drv.so and libx.so.1 are new and drv.so needs
    // libx.so.1, only libx.so.1 is returned, as nothing asked for drv.so.
    std::set<std::string> asked;
    for (const LoadedLibrary& library : now)
        if (!old.count(library.name)) asked.insert(library.needed.begin(), library.needed.end());
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const LoadedLibrary& library : now) {
        if (names.size() == MaxNames) break;
        if (old.count(library.name) || !asked.count(library.name) || !IsPlainLibraryName(library.name))
            continue;
        if (seen.insert(library.name).second) names.push_back(library.name);
    }
    return names;
}

void StartDriverWarmup(const std::string& listPath) {
    FinishDriverWarmup();
    LoadedBefore.clear();
    for (const LoadedLibrary& library : LoadedLibraries()) LoadedBefore.push_back(library.name);
    SnapshotTaken = true;
    ListRead = ParseDriverLibraryList(ReadList(listPath));
    // The snapshot stands even without a worker, so a first launch with no list can still record
    // one.
    if (ListRead.empty()) return;
    try {
        Worker = std::thread(LoadLibraries, ListRead);
    } catch (const std::system_error&) {
        // No thread: the driver loads them itself, as it always could.
    }
}

void FinishDriverWarmup() {
    if (Worker.joinable()) Worker.join();
}

void RecordDriverLibraries(const std::string& listPath) {
    FinishDriverWarmup();
    if (!SnapshotTaken) return;
    std::vector<std::string> names = DriverLibraries(LoadedLibraries(), LoadedBefore);
    // The order follows what loaded first, which the list itself changes: only the set counts.
    if (std::set<std::string>(names.begin(), names.end()) ==
        std::set<std::string>(ListRead.begin(), ListRead.end()))
        return;
    ListRead = names;
    size_t slash = listPath.rfind('/');
    if (slash == std::string::npos || slash == 0) return;
    const std::string folder = listPath.substr(0, slash);
    // With nothing to load next time the file is removed, not left behind with old names.
    if (names.empty()) {
        std::remove(listPath.c_str());
        return;
    }
    if (!CreateFolder(folder)) return;
    FileEntry root(nullptr, false, folder);
    root.WriteTextFile(listPath.substr(slash + 1), FormatDriverLibraryList(names), false);
}

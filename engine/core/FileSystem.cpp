/*
 * Keeps a data and a save folder as two trees of entries, with one sorted index over the files of
 * both, so a file is found by its lower-cased base name whatever folder it lies in. Init must run
 * before lookups find anything. Reads go from the index to an entry, which loads its bytes into
 * its own buffer and converts them to text; writes go through a folder entry, which finds or adds
 * the child and replaces the file on disk as a whole. The index holds plain pointers to entries
 * the trees own, so entries leave it before they are destroyed.
 */
#include "engine/core/FileSystem.h"

#include "engine/core/Log.h"
#include "engine/core/StringUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

std::string DataFolder;
std::string SaveFolder;

namespace {

// Both ScrambleText forms use this table. Changing a byte or the length makes every file scrambled
// before unreadable.
const unsigned char scrambleKeyBytes[36] = {
    0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xF4, 0x61, 0x9D, 0x33, 0xA7, 0x4C, 0xE9,
    0x12, 0x7F, 0xB8, 0x05, 0xD6, 0x48, 0x93, 0x2E, 0xCA, 0x71, 0x1D, 0xE3,
    0x56, 0x8B, 0x3F, 0xA4, 0x69, 0xF0, 0x24, 0xBD, 0x0C, 0x97, 0x5E, 0xD1,
};

constexpr size_t keySize = sizeof scrambleKeyBytes;

// Deep enough for any content tree, shallow enough to stop a folder link that loops.
constexpr int maxScanDepth = 32;

// Nothing the game reads comes near this; a larger file is refused rather than exhausting memory.
constexpr off_t maxReadBytes = off_t(64) << 20;

// Only ASCII letters, digits, "_", "-" and "." pass, so a name can hold no path separator. ".." is
// refused anywhere, even in "a..b".
bool IsSafeFileName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name == ".") return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// stat follows links, so a link to a folder counts as a folder.
bool IsDirectory(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// write may take fewer bytes than asked, so the loop goes on with the rest. An interrupted call is
// repeated; a result of zero counts as failure, or the loop might never end.
bool WriteAll(int fd, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        ssize_t written = write(fd, bytes, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes += written;
        count -= size_t(written);
    }
    return true;
}

// A rename is sure to outlast a power loss only once its folder is synced too. Errors are ignored,
// because the new file is already in place by then.
void SyncFolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

std::atomic<unsigned> tempFileCounter{0};

// A temporary name of this write's own beside the target: another writer in the same folder,
// or a leftover of an earlier run, is never truncated or renamed away.
int CreateTempFile(const std::string& path, std::string& temp) {
    // For "a.txt", process 42 and counter 7 the name is "a.txt.42-7.tmp". Being in the same folder
    // keeps the later rename within one file system.
    const std::string prefix = path + "." + std::to_string(getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = prefix + std::to_string(tempFileCounter.fetch_add(1)) + ".tmp";
        // O_EXCL makes the open fail when the name is taken. Only that error moves on to the next
        // number; others, such as a missing folder, end the search at once.
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Temporary file beside the target, synced, renamed over it: the old file survives any failure.
bool WriteFileAtomically(const std::string& path, const uint8_t* bytes, size_t count) {
    std::string temp;
    int fd = CreateTempFile(path, temp);
    if (fd < 0) return false;
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(fd, bytes, count) && fsync(fd) == 0;
    // close stands first so that the descriptor is closed even when writing failed.
    ok = close(fd) == 0 && ok;
    if (ok) ok = rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

bool HasCrLf(const std::string& text) {
    return text.find("\r\n") != std::string::npos;
}

}  // namespace

const std::string ScrambleKey(reinterpret_cast<const char*>(scrambleKeyBytes), sizeof scrambleKeyBytes);

FileSystem FileSystemInstance;

// Whichever separator comes last decides: "Data\Snd/Click.OGG" gives "click.ogg". Files in
// different folders can thus share a key.
std::string FileNameKey(const std::string& name) {
    size_t start = 0;
    size_t backslash = name.rfind('\\');
    if (backslash != std::string::npos) start = backslash + 1;
    size_t slash = name.rfind('/');
    if (slash != std::string::npos && slash + 1 > start) start = slash + 1;
    return ToLower(name.substr(start));
}

// XOR with the same bytes undoes itself, so this one function both scrambles and restores.
void ScrambleText(std::string& text) {
    // The byte table, not ScrambleKey: it is ready before any other global's constructor runs.
    for (size_t i = 0; i < text.size(); ++i) text[i] = char(text[i] ^ scrambleKeyBytes[i % keySize]);
}

void ScrambleText(std::u16string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The key byte is signed; unsigned arithmetic keeps the same low 16 bits without overflow.
        int32_t k = static_cast<signed char>(scrambleKeyBytes[i % keySize]);
        // The mask grows with the position: at i = 1 a key byte of 0xC3 counts as -61, which gives
        // 2 * -61 * 10 = -1220, kept as 64316 in the low 16 bits.
        uint32_t mask = uint32_t(i + 1) * uint32_t(k) * 10u;
        text[i] = char16_t(text[i] ^ uint16_t(mask));
    }
}

void BytesToText(const uint8_t* bytes, size_t count, std::string& out, bool scrambled) {
    out.assign(reinterpret_cast<const char*>(bytes), count);
    if (scrambled) ScrambleText(out);
    // Comes after unscrambling, since scrambled bytes may look like line breaks by chance.
    if (HasCrLf(out)) out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
}

bool BytesToWideText(const uint8_t* bytes, size_t count, std::u16string& out, bool scrambled) {
    // An odd count cannot be whole UTF-16 units, and two bytes would be a single unit, perhaps
    // just the byte-order mark. out is untouched on failure.
    if (count < 3 || count % 2 != 0) return false;
    std::u16string units;
    units.reserve(count / 2);
    for (size_t i = 0; i < count; i += 2) units.push_back(char16_t(bytes[i] | (bytes[i + 1] << 8)));
    size_t first = 0;
    // Units are put together low byte first, so a big-endian mark, the bytes FE FF, shows up as
    // 0xFFFE and all units are swapped. Without a mark the text is taken as little-endian.
    if (units[0] == 0xFFFE) {
        first = 1;
        for (char16_t& unit : units) unit = char16_t((unit >> 8) | (unit << 8));
    } else if (units[0] == 0xFEFF) {
        first = 1;
    }
    // The mark goes before unscrambling: the mask depends on the position, and WriteWideText
    // scrambles the text before it puts the mark in front.
    units.erase(0, first);
    if (scrambled) ScrambleText(units);
    units.erase(std::remove_if(units.begin(), units.end(), [](char16_t u) { return u == 13 || u == 0; }),
                units.end());
    out = units;
    return true;
}

// The results of mkdir are ignored because folders that exist already make it fail; the last check
// alone decides. The search starts at 1 to pass over a leading "/", so "/a/b" creates "/a" and
// then "/a/b".
bool CreateFolder(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        mkdir(path.substr(0, slash).c_str(), 0755);
    mkdir(path.c_str(), 0755);
    return IsDirectory(path);
}

FileEntry::FileEntry(FileEntry* parent, bool isFile, const std::string& name)
    : parent_(parent), isFile_(isFile), name_(name), key_(FileNameKey(name)) {}

FileEntry::~FileEntry() = default;

FileEntry* FileEntry::Root() {
    FileEntry* entry = this;
    while (entry->parent_) entry = entry->parent_;
    return entry;
}

// A root's name is the whole path given to Rescan, and every name below is appended to it; a
// folder below the root ends in "/".
std::string FileEntry::GetPath() const {
    if (!parent_) return name_;
    std::string path = parent_->GetPath();
    if (path.empty() || path.back() != '/') path += '/';
    path += name_;
    if (!isFile_) path += '/';
    return path;
}

void FileEntry::Rescan(const std::string& path) {
    // Must come before the children are cleared, since UnregisterTree calls Root on each indexed
    // entry. Pointers to this tree's entries obtained earlier are invalid afterwards.
    if (registry_) registry_->UnregisterTree(this);
    children_.clear();
    name_ = path;
    key_ = FileNameKey(path);
    ScanDirectory(0);
}

void FileEntry::ScanDirectory(int depth) {
    if (depth > maxScanDepth || GetPath().empty()) return;
    DIR* dir = opendir(GetPath().c_str());
    if (!dir) return;
    std::string folder = GetPath();
    if (folder.back() != '/') folder += '/';
    struct Item {
        std::string key;
        std::string name;
        bool isFile;
    };
    // The names are collected and the folder closed before any subfolder is scanned, so only one
    // directory stays open however deep the tree is.
    std::vector<Item> items;
    while (dirent* item = readdir(dir)) {
        std::string name = item->d_name;
        if (name == "." || name == "..") continue;
        // The entry's own type where the file system gives it; links and unknown types are
        // followed, as before.
        bool isFile = item->d_type == DT_REG   ? true
                      : item->d_type == DT_DIR ? false
                                               : !IsDirectory(folder + name);
        items.push_back({FileNameKey(name), name, isFile});
    }
    closedir(dir);
    // readdir's order differs between machines; sorted, the later registered file is the same everywhere.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b) { return a.key != b.key ? a.key < b.key : a.name < b.name; });
    for (const Item& item : items) AddChild(item.name, item.isFile, depth + 1);
}

void FileEntry::InsertChild(std::unique_ptr<FileEntry> child) {
    auto at = std::lower_bound(
        children_.begin(), children_.end(), child->key_,
        [](const std::unique_ptr<FileEntry>& e, const std::string& k) { return e->key_ < k; });
    children_.insert(at, std::move(child));
}

FileEntry* FileEntry::AddChild(const std::string& name, bool isFile, int depth) {
    // Thumbs.db is the thumbnail cache Windows leaves in folders. Callers must expect nullptr for
    // it.
    if (ToLower(name) == "thumbs.db") return nullptr;
    auto owned = std::make_unique<FileEntry>(this, isFile, name);
    FileEntry* child = owned.get();
    InsertChild(std::move(owned));
    // FileSystem sets registry_ on its two roots, so an entry further down has to ask its root for
    // it.
    FileSystem* registry = Root()->registry_;
    if (isFile && registry) registry->Register(child);
    if (!isFile) child->ScanDirectory(depth);
    return child;
}

bool FileEntry::LoadContent() {
    if (!isFile_) return false;
    // Bytes already loaded are used again. An empty file never counts as loaded and gives false
    // each time.
    if (!content_.empty()) return true;
    // Opened without blocking, so that a FIFO put in the folder cannot stall the game.
    int fd = open(GetPath().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // The open descriptor is asked, not the path, so the checks are about the very file that is
    // read.
    if (fstat(fd, &info) != 0) {
        close(fd);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        DebugLog("not read: \"%s\" is not a regular file\n", name_.c_str());
    } else if (info.st_size >= maxReadBytes) {
        DebugLog("not read: \"%s\" is 64 MB or larger\n", name_.c_str());
    } else if (info.st_size > 0) {
        content_.resize(size_t(info.st_size));
        size_t done = 0;
        while (done < content_.size()) {
            ssize_t got = read(fd, content_.data() + done, content_.size() - done);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) break;
            done += size_t(got);
        }
        // A file that shrank or failed midway is dropped whole, so a partial content is never
        // handed out. The swap also gives the memory back, which clear need not do.
        if (done != content_.size()) std::vector<uint8_t>().swap(content_);
    }
    close(fd);
    return !content_.empty();
}

void FileEntry::FreeContent() {
    std::vector<uint8_t>().swap(content_);
}

// A failed load needs no check: content_ is empty then, so out becomes empty and the result is
// false. FreeContent also ends any pointer ReadFile gave out for this file.
bool FileEntry::ReadText(std::string& out, bool scrambled) {
    LoadContent();
    BytesToText(content_.data(), content_.size(), out, scrambled);
    FreeContent();
    return !out.empty();
}

// Unlike ReadText, this leaves the old text in out when the conversion fails.
bool FileEntry::ReadWideText(std::u16string& out, bool scrambled) {
    LoadContent();
    bool converted = BytesToWideText(content_.data(), content_.size(), out, scrambled);
    FreeContent();
    return converted && !out.empty();
}

FileEntry* FileEntry::FindOrCreateFile(const std::string& name) {
    if (isFile_) return nullptr;
    if (!IsSafeFileName(name)) {
        std::string shown = name;
        for (char& c : shown)
            if (c < ' ' || c == 127) c = '?';
        DebugLog("refused to write a file named \"%s\"\n", shown.c_str());
        return nullptr;
    }
    // Without a folder the path would fall back to the file-system root.
    if (Root()->name_.empty()) return nullptr;
    // Compared by key, so writing "Save.TXT" goes to an existing "save.txt" under its present
    // name. Only direct children count, and a folder of that name gives nullptr.
    const std::string key = FileNameKey(name);
    for (const auto& child : children_)
        if (child->key_ == key) return child->isFile_ ? child.get() : nullptr;
    // This adds only the entry; WriteBytes creates the file on disk.
    return AddChild(name, true, 0);
}

bool FileEntry::WriteTextFile(const std::string& name, const std::string& text, bool scrambled) {
    if (isFile_ || name.empty() || text.empty()) return false;
    FileEntry* file = FindOrCreateFile(name);
    return file && file->WriteText(text, scrambled);
}

bool FileEntry::WriteWideTextFile(const std::string& name, const std::u16string& text) {
    if (isFile_ || name.empty() || text.empty()) return false;
    FileEntry* file = FindOrCreateFile(name);
    return file && file->WriteWideText(text);
}

bool FileEntry::WriteFile(const std::string& name, const uint8_t* bytes, size_t count) {
    if (isFile_ || name.empty() || count == 0) return false;
    FileEntry* file = FindOrCreateFile(name);
    return file && file->WriteBytes(bytes, count);
}

bool FileEntry::WriteText(const std::string& text, bool scrambled) {
    // Scrambling works in place, so a copy keeps the caller's text as it was.
    std::string copy = text;
    if (scrambled) ScrambleText(copy);
    return WriteBytes(reinterpret_cast<const uint8_t*>(copy.data()), copy.size());
}

// Wide text is always scrambled, so it must be read back with scrambled set. The mark FF FE in
// front stays plain and tells the reader the byte order.
bool FileEntry::WriteWideText(const std::u16string& text) {
    std::u16string copy = text;
    ScrambleText(copy);
    std::vector<uint8_t> bytes = {0xFF, 0xFE};
    bytes.reserve(2 + copy.size() * 2);
    for (char16_t unit : copy) {
        bytes.push_back(uint8_t(unit & 0xFF));
        bytes.push_back(uint8_t(unit >> 8));
    }
    return WriteBytes(bytes.data(), bytes.size());
}

bool FileEntry::WriteBytes(const uint8_t* bytes, size_t count) {
    if (!isFile_ || count == 0 || !bytes) return false;
    return WriteFileAtomically(GetPath(), bytes, count);
}

// Until Init both roots have an empty name, so nothing is scanned and FindOrCreateFile refuses to
// write.
FileSystem::FileSystem() : dataRoot_(nullptr, false, ""), saveRoot_(nullptr, false, "") {
    dataRoot_.registry_ = this;
    saveRoot_.registry_ = this;
}

FileSystem::~FileSystem() = default;

void FileSystem::Init() {
    Init(DataFolder, SaveFolder);
}

// The data folder is scanned before the save folder, and Register puts a later file ahead of an
// equal key, so a save file hides a data file of the same name.
void FileSystem::Init(const std::string& dataPath, const std::string& savePath) {
    files_.clear();
    dataPath_ = dataPath;
    dataRoot_.Rescan(dataPath);
    savePath_ = savePath;
    saveRoot_.Rescan(savePath);
}

void FileSystem::Register(FileEntry* entry) {
    // lower_bound gives the place before any equal key, so the file registered last is the one
    // LowerBound finds.
    auto at = std::lower_bound(files_.begin(), files_.end(), entry->key_,
                               [](const FileEntry* e, const std::string& k) { return e->key_ < k; });
    files_.insert(at, entry);
}

void FileSystem::UnregisterTree(const FileEntry* root) {
    files_.erase(
        std::remove_if(files_.begin(), files_.end(), [root](FileEntry* e) { return e->Root() == root; }),
        files_.end());
}

FileEntry* FileSystem::LowerBound(const std::string& name) const {
    const std::string key = FileNameKey(name);
    auto at = std::lower_bound(files_.begin(), files_.end(), key,
                               [](const FileEntry* e, const std::string& k) { return e->key_ < k; });
    // The position may be that of the next larger key, so the key is compared again.
    return at != files_.end() && (*at)->key_ == key ? *at : nullptr;
}

// With the suffix "de", "menu.png" is looked up as "menu_de.png" first and under its own name only
// when that is missing.
FileEntry* FileSystem::Find(const std::string& name) const {
    if (name.empty()) return nullptr;
    if (!languageSuffix_.empty())
        if (FileEntry* localized = LowerBound(LocalizedName(name))) return localized;
    return LowerBound(name);
}

std::string FileSystem::LocalizedName(const std::string& name) const {
    if (languageSuffix_.empty()) return name;
    std::string base, extension;
    SplitFileExtension(name, base, extension);
    return base + "_" + languageSuffix_ + "." + extension;
}

// The bytes belong to the entry and last until Release, a text read of the same file or a new
// Init. The int cannot overflow, as LoadContent refuses files of 64 MB or more.
const uint8_t* FileSystem::ReadFile(const std::string& name, int& size) {
    size = 0;
    FileEntry* entry = Find(name);
    if (!entry || !entry->LoadContent()) return nullptr;
    size = int(entry->content_.size());
    return entry->content_.data();
}

// The name is looked up again, so it must lead to the same entry as in ReadFile; the language
// suffix takes part in that.
void FileSystem::Release(const std::string& name) {
    if (FileEntry* entry = Find(name)) entry->FreeContent();
}

bool FileSystem::ReadText(const std::string& name, std::string& out, bool scrambled) {
    FileEntry* entry = Find(name);
    return entry && entry->ReadText(out, scrambled);
}

bool FileSystem::ReadWideText(const std::string& name, std::u16string& out, bool scrambled) {
    FileEntry* entry = Find(name);
    return entry && entry->ReadWideText(out, scrambled);
}

// The order is that of the index, by key; two files with the same key are both listed, though Find
// reaches only one.
void FileSystem::ListImages(std::vector<std::string>& out) const {
    out.clear();
    for (const FileEntry* entry : files_) {
        std::string extension = GetFileExtension(entry->GetName());
        if (extension == "webp" || extension == "png" || extension == "jpg" || extension == "pvr")
            out.push_back(entry->GetName());
    }
}

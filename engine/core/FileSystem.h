#pragma once
// Engine core: the file registry. The data folder (read-only content) and the save folder (the player's
// files) are scanned into two trees and one flat list, so any file is found by its bare name,
// case-insensitively, localized variant first. Save files are written whole and atomically.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Set by start-up (or a test, or a tool) before FileSystem::Init.
extern std::string DataFolder;
extern std::string SaveFolder;

// The 36-byte key of the save scrambler: a file-format constant.
extern const std::string ScrambleKey;

// The name without folders, lower-cased: the registry's comparison key.
std::string FileNameKey(const std::string& name);

// Keyed XOR; each form is its own inverse.
void ScrambleText(std::string& text);
void ScrambleText(std::u16string& text);

// Bytes as narrow text (descrambled when asked), CRs removed when the text holds a CR LF.
void BytesToText(const uint8_t* bytes, size_t count, std::string& out, bool scrambled);
// UTF-16 with an optional mark FF FE, or byte-swapped after FE FF; CRs and zero units dropped.
// Fewer than 3 bytes or an odd count: false and out untouched.
bool BytesToWideText(const uint8_t* bytes, size_t count, std::u16string& out, bool scrambled);

// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path);

class FileSystem;

class FileEntry {
public:
    FileEntry(FileEntry* parent, bool isFile, const std::string& name);
    ~FileEntry();
    FileEntry(const FileEntry&) = delete;
    FileEntry& operator=(const FileEntry&) = delete;

    bool IsFile() const { return isFile_; }
    FileEntry* GetParent() const { return parent_; }
    // For a root, the full folder path.
    const std::string& GetName() const { return name_; }
    const std::vector<std::unique_ptr<FileEntry>>& GetChildren() const { return children_; }
    // Folders end with "/".
    std::string GetPath() const;

    // On a root: frees the tree and scans path into it, registering files with the registry.
    void Rescan(const std::string& path);

    // Loads the bytes when none are cached; false when nothing could be read.
    bool LoadContent();
    void FreeContent();
    const std::vector<uint8_t>& GetContent() const { return content_; }

    // Each reads from disk (unless cached), frees the bytes, and is true for non-empty text.
    bool ReadText(std::string& out, bool scrambled);
    bool ReadWideText(std::u16string& out, bool scrambled);

    // Called on the save root: finds or creates the file of that name and writes it whole.
    // A name must be letters, digits, "_", "-" and "." only, and not "." or "..".
    bool WriteTextFile(const std::string& name, const std::string& text, bool scrambled);
    // UTF-16 text is always scrambled, written after the mark FF FE.
    bool WriteWideTextFile(const std::string& name, const std::u16string& text);
    bool WriteFile(const std::string& name, const uint8_t* bytes, size_t count);

    bool WriteText(const std::string& text, bool scrambled);
    bool WriteWideText(const std::u16string& text);
    // Through a temporary file in the same folder, synced, then renamed over the old file:
    // a failed write leaves the old file as it was and returns false.
    bool WriteBytes(const uint8_t* bytes, size_t count);

private:
    friend class FileSystem;
    FileEntry* Root();
    FileEntry* AddChild(const std::string& name, bool isFile, int depth);
    void InsertChild(std::unique_ptr<FileEntry> child);
    void ScanDirectory(int depth);
    FileEntry* FindOrCreateFile(const std::string& name);

    FileEntry* parent_ = nullptr;
    bool isFile_ = false;
    std::string name_;
    std::string key_;
    std::vector<std::unique_ptr<FileEntry>> children_;
    std::vector<uint8_t> content_;
    FileSystem* registry_ = nullptr;  // set on roots
};

class FileSystem {
public:
    FileSystem();
    ~FileSystem();
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // Scans DataFolder, then SaveFolder; may run again to start over.
    void Init();
    void Init(const std::string& dataPath, const std::string& savePath);

    // The file of that name (localized variant first), or null.
    FileEntry* Find(const std::string& name) const;
    // "name_xx.ext" for the language suffix xx; the name itself without a suffix.
    std::string LocalizedName(const std::string& name) const;

    // Cached bytes, kept until Release; null when missing or empty.
    const uint8_t* ReadFile(const std::string& name, int& size);
    void Release(const std::string& name);
    bool ReadText(const std::string& name, std::string& out, bool scrambled);
    bool ReadWideText(const std::string& name, std::u16string& out, bool scrambled);
    // Every webp, png, jpg and pvr file, in list order.
    void ListImages(std::vector<std::string>& out) const;

    FileEntry& GetDataRoot() { return dataRoot_; }
    FileEntry& GetSaveRoot() { return saveRoot_; }
    const std::string& GetDataPath() const { return dataPath_; }
    const std::string& GetSavePath() const { return savePath_; }
    const std::string& GetLanguageSuffix() const { return languageSuffix_; }
    void SetLanguageSuffix(const std::string& suffix) { languageSuffix_ = suffix; }
    const std::vector<FileEntry*>& GetFiles() const { return files_; }

private:
    friend class FileEntry;
    // Among equal keys the newest comes first, so it shadows the older ones.
    void Register(FileEntry* entry);
    void UnregisterTree(const FileEntry* root);
    FileEntry* LowerBound(const std::string& name) const;

    std::string dataPath_;
    FileEntry dataRoot_;
    std::string savePath_;
    FileEntry saveRoot_;
    std::string languageSuffix_;
    std::vector<FileEntry*> files_;
};

extern FileSystem FileSystemInstance;

#pragma once
// Where an archive's entries may go, and the one place that writes them out:
// every import unpacks into a fresh private folder that is removed after the
// reading, only names the format reads are extracted, and the bytes actually
// written are counted against a cap per entry and one for the whole archive.

#include <minizip/unzip.h>

#include <cstdint>
#include <string>

namespace Quorv {

// A name the archive may hold or a custom file may carry: no folder part, no
// "." or "..", no drive, nothing that leaves the archive folder.
bool IsPlainEntryName(const std::string& name);

// Disk path of a stream or image name (backslashes as folder separators).
std::string DiskPath(const std::string& path);

// One of the four scene streams (".ydscene", ".ydmaterials", ".ydcameras",
// ".ydcustom"), by its exact name.
bool IsStreamEntry(const std::string& name);
extern const char* const kStreamNames[4];

// A folder of its own for one operation: made with mkdtemp (mode 0700) in the
// temporary folder, removed with everything in it when this ends, unless it
// is to be kept.
class WorkFolder {
public:
    WorkFolder();
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    bool Made() const { return !fPath.empty(); }
    // With its trailing "/".
    const std::string& Path() const { return fPath; }
    // The folder and what it holds stay when this ends.
    void Keep() { fKeep = true; }

private:
    std::string fPath;
    bool fKeep = false;
};

// What an archive may unpack to (saved settings "Sceneexchange" /
// "MaxEntryBytes" and "MaxArchiveBytes"); the second also caps a download.
struct ArchiveCaps {
    uint64_t entryBytes = uint64_t(256) << 20;
    uint64_t totalBytes = uint64_t(1) << 30;
};
ArchiveCaps ReadArchiveCaps();

// Writes entries of an open archive into a folder, counting what it writes.
class Unpacker {
public:
    enum class Result { Written, Failed, TooLarge };
    Unpacker(unzFile archive, std::string folder, ArchiveCaps caps)
        : fArchive(archive), fFolder(std::move(folder)), fCaps(caps) {}

    // The current entry to the folder under name (a plain name), replacing an
    // earlier entry of that name. The one zero byte every entry ends with is
    // not written. TooLarge when the entry's declared or written size passes
    // the entry cap or the archive's written total passes the total cap; the
    // partial file is removed then.
    Result ExtractCurrent(const std::string& name);
    uint64_t Written() const { return fWritten; }

private:
    unzFile fArchive;
    std::string fFolder;
    ArchiveCaps fCaps;
    uint64_t fWritten = 0;
};

}  // namespace Quorv

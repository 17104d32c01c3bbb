#pragma once
// The module's named resources (its shader texts, keyed "/GLSL/" and a file
// name): one process-wide table from key to bytes, built on first use from
// the texts built into the module and shared by every engine. Entries can be
// replaced or added at run time, by the host and from a folder on disk.

#include "common/IResourceMgr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Quorv {

class Systems;

// A text built into the module: its key, its bytes (no terminator counted).
struct BuiltInResource {
    const char* key;
    const char* data;
    uint64_t size;
};

// The built-in texts of the linked program, generated from its resource
// folder (quorv_embed_resources); a program without one has none.
const BuiltInResource* BuiltInResources(size_t* count);

class Resources : public IResourceMgr {
public:
    explicit Resources(Systems* systems) : fSystems(systems) {}

    void NewResource(const std::string& key, const std::vector<char>& bytes) override;
    bool GetResource(const std::string& key, std::vector<char>& bytes) override;

    // Stores `buffer` (allocated with new[]) under the key without copying; the
    // table releases it when the entry is replaced.
    static void NewResource(const std::string& key, char* buffer, uint64_t size);
    // Hands out the stored bytes without copying; valid until the key is
    // replaced. On a miss the outputs are left untouched.
    static bool GetResource(const std::string& key, const char** data, uint64_t* size);
    static size_t Count();

    Systems* GetSystems() const { return fSystems; }

private:
    Systems* fSystems;
};

// Limits of the folder walk over a folder the user names: without them a file
// of many gigabytes (or a device) would exhaust memory or block the host, and
// a folder link pointing back up, or a folder nested without end, would keep
// the walk going for ever. Larger files are skipped, folder links and folders
// nested deeper are not entered.
inline constexpr uintmax_t kMaxResourceBytes = 16u << 20;
inline constexpr int kMaxResourceFolderDepth = 32;

// Feeds every file below `folder` whose path has "Resources" followed by at
// least two characters into `resources`, keyed by the rest of the path after
// the last "Resources" (backslashes as slashes, double quotes removed).
// Files that cannot be read, are empty or larger than the limit are skipped.
void LoadResourcesFromFolder(IResourceMgr& resources, const std::string& folder);

}  // namespace Quorv

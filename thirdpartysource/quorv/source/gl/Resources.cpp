#include "gl/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <utility>

namespace Quorv {

// Without a generated table of its own a program has no built-in texts.
__attribute__((weak)) const BuiltInResource* BuiltInResources(size_t* count)
{
    *count = 0;
    return nullptr;
}

namespace {

struct ResourceEntry {
    const char* data = nullptr;
    uint64_t size = 0;
    bool owned = false;  // the table allocated the buffer and releases it on replacement
};

class ResourceTable {
public:
    ResourceTable()
    {
        size_t count = 0;
        const BuiltInResource* builtIns = BuiltInResources(&count);
        for (size_t i = 0; i < count; ++i) {
            const BuiltInResource& r = builtIns[i];
            fEntries[r.key] = ResourceEntry{r.data, r.size, false};
        }
    }
    ~ResourceTable()
    {
        for (auto& [key, entry] : fEntries)
            Release(entry);
    }
    void Store(const std::string& key, char* buffer, uint64_t size)
    {
        ResourceEntry& entry = fEntries[key];
        Release(entry);
        entry = ResourceEntry{buffer, size, true};
    }
    const ResourceEntry* Find(const std::string& key) const
    {
        auto it = fEntries.find(key);
        return it == fEntries.end() ? nullptr : &it->second;
    }
    size_t Count() const { return fEntries.size(); }

private:
    static void Release(ResourceEntry& entry)
    {
        if (entry.owned)
            delete[] entry.data;
        entry = ResourceEntry{};
    }
    std::map<std::string, ResourceEntry> fEntries;
};

ResourceTable& Table()
{
    static ResourceTable table;
    return table;
}

}  // namespace

void Resources::NewResource(const std::string& key, const std::vector<char>& bytes)
{
    char* buffer = new char[bytes.size() > 0 ? bytes.size() : 1];
    std::copy(bytes.begin(), bytes.end(), buffer);
    NewResource(key, buffer, bytes.size());
}

bool Resources::GetResource(const std::string& key, std::vector<char>& bytes)
{
    const ResourceEntry* entry = Table().Find(key);
    if (entry == nullptr) {
        bytes.clear();
        return false;
    }
    bytes.assign(entry->data, entry->data + entry->size);
    return true;
}

void Resources::NewResource(const std::string& key, char* buffer, uint64_t size)
{
    Table().Store(key, buffer, size);
}

bool Resources::GetResource(const std::string& key, const char** data, uint64_t* size)
{
    const ResourceEntry* entry = Table().Find(key);
    if (entry == nullptr)
        return false;
    *data = entry->data;
    *size = entry->size;
    return true;
}

size_t Resources::Count()
{
    return Table().Count();
}

namespace {

// Every file below `folder`, depth first over a stack of folders: a folder's
// own files are listed before anything inside its subfolders, and the
// subfolder found last is entered first. A folder that cannot be opened or
// read to its end gives what was found in it, and the walk goes on with the
// folders still to visit. Folder links are not entered and the depth is capped, so a loop ends.
std::vector<std::filesystem::path> ListFolderFiles(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::vector<std::pair<fs::path, int>> stack{{folder, 0}};
    while (!stack.empty()) {
        const auto [directory, depth] = stack.back();
        stack.pop_back();
        std::error_code error;
        fs::directory_iterator it(directory, error);
        for (; !error && it != fs::directory_iterator(); it.increment(error)) {
            std::error_code typeError;
            if (it->is_directory(typeError)) {
                if (!it->is_symlink(typeError) && depth < kMaxResourceFolderDepth)
                    stack.emplace_back(it->path(), depth + 1);
            } else {
                files.push_back(it->path());
            }
        }
    }
    return files;
}

}  // namespace

void LoadResourcesFromFolder(IResourceMgr& resources, const std::string& folder)
{
    namespace fs = std::filesystem;
    for (const fs::path& file : ListFolderFiles(folder)) {
        std::error_code fileError;
        // Only plain files are read: a pipe or device would block or never end.
        if (!fs::is_regular_file(file, fileError))
            continue;
        const uintmax_t fileSize = fs::file_size(file, fileError);
        if (fileError || fileSize == 0 || fileSize > kMaxResourceBytes)
            continue;
        const std::string path = file.string();
        const size_t at = path.rfind("Resources");
        if (at == std::string::npos || path.size() - (at + 9) < 2)
            continue;
        std::string key;
        for (char c : path.substr(at + 9)) {
            if (c == '"')
                continue;
            key += c == '\\' ? '/' : c;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in)
            continue;
        std::vector<char> bytes(static_cast<size_t>(fileSize));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
        if (bytes.empty())
            continue;
        resources.NewResource(key, bytes);
    }
}

}  // namespace Quorv

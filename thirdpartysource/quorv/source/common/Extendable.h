#pragma once
// Engine objects that other parts of the engine (or a client) hang their own
// records on, keyed by a number each of them picks. DebugObject is the common
// empty base of engine objects; Extendable<T> owns the records and frees them
// when the object goes, after everything the object's own destructor does.

#include <cstdint>
#include <map>
#include <memory>

namespace Quorv {

class DebugObject {};

// One record hung on an engine object; its owner derives from it.
struct ExtensionRecord {
    virtual ~ExtensionRecord() = default;
};

template <typename T>
class Extendable {
public:
    Extendable() = default;
    Extendable(const Extendable&) = delete;
    Extendable& operator=(const Extendable&) = delete;
    virtual ~Extendable() = default;

    // Hangs `record` under `key`, freeing any record the key held.
    void SetExtension(uint64_t key, std::unique_ptr<ExtensionRecord> record) { fExtensions[key] = std::move(record); }
    ExtensionRecord* FindExtension(uint64_t key) const
    {
        auto it = fExtensions.find(key);
        return it == fExtensions.end() ? nullptr : it->second.get();
    }
    // Frees the key's record; answers whether there was one.
    bool RemoveExtension(uint64_t key) { return fExtensions.erase(key) != 0; }
    size_t ExtensionCount() const { return fExtensions.size(); }

private:
    std::map<uint64_t, std::unique_ptr<ExtensionRecord>> fExtensions;
};

}  // namespace Quorv

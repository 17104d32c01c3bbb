#pragma once
// Tables indexed by small integer keys (camera, mesh, uniform and request
// numbers). KeyTable keeps its values in place with the used keys linked in
// ascending order; CompactKeyTable keeps one owned record per used key, so
// sparse keys over large records cost one pointer each and records keep their
// address while the table grows. Neither has a lock: the owners guard them.

#include "common/TypeName.h"
#include "common/Verify.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace Quorv {

// All bits set: never a valid key.
inline constexpr uint64_t kNullKey = ~uint64_t(0);

template <typename T>
class KeyTable {
public:
    struct Entry {
        uint64_t key = kNullKey;
        T value{};
    };
    struct Links {
        uint64_t previous = kNullKey;
        uint64_t next = kNullKey;
    };

    KeyTable() = default;
    explicit KeyTable(const T& defaultValue) : fDefault(std::make_shared<T>(defaultValue)) {}

    // The key's value; the key becomes used first when it is not.
    T& operator[](uint64_t key)
    {
        if (key == kNullKey) {
            VERIFYMSG(QualifiedName<T>("KeyTable", "operator []").c_str(), __LINE__, false,
                      "Invalid key; cannot return valid reference");
            // Entry 0 answers; an empty table gets an empty entry 0 for it.
            if (fEntries.empty())
                Grow(1);
            return fEntries[0].value;
        }
        if (key >= fEntries.size())
            Grow(2 * key + 1);
        Entry& entry = fEntries[key];
        if (entry.key == key)
            return entry.value;

        uint64_t previous = kNullKey;
        uint64_t next = kNullKey;
        for (uint64_t k = key; k-- > 0;) {
            if (fEntries[k].key != kNullKey) {
                previous = k;
                break;
            }
        }
        if (previous != kNullKey) {
            next = fLinks[previous].next;
        } else {
            for (uint64_t k = key + 1; k < fEntries.size(); ++k) {
                if (fEntries[k].key != kNullKey) {
                    next = k;
                    break;
                }
            }
        }
        fLinks[key] = Links{previous, next};
        if (previous == kNullKey)
            fFirst = key;
        else
            fLinks[previous].next = key;
        if (next == kNullKey)
            fLast = key;
        else
            fLinks[next].previous = key;
        entry.key = key;
        entry.value = NewValue();
        ++fCount;
        return entry.value;
    }

    // Makes the key empty; false when it was not used.
    bool Erase(uint64_t key)
    {
        if (!Contains(key))
            return false;
        fEntries[key].key = kNullKey;
        fEntries[key].value = NewValue();
        --fCount;
        const Links links = fLinks[key];
        if (links.previous == kNullKey)
            fFirst = links.next;
        else
            fLinks[links.previous].next = links.next;
        fLinks[key] = Links{};
        if (links.next == kNullKey) {
            fLast = links.previous;
            // Dropping the last key gives back the tail once it is the larger
            // half; with no key left (the null key before it) the arrays keep
            // their size.
            if (links.previous < fEntries.size() / 2) {
                fEntries.resize(links.previous + 1);
                fLinks.resize(links.previous + 1);
            }
        } else {
            fLinks[links.next].previous = links.previous;
        }
        return true;
    }

    bool Contains(uint64_t key) const
    {
        return key != kNullKey && key < fEntries.size() && fEntries[key].key != kNullKey;
    }

    // Resizes both arrays to n entries. A size at or below the last used key
    // would leave the first and last keys and the links pointing past the
    // arrays, so the next walk or erase reads and writes outside them: such a
    // size is reported and raised to just past the last key.
    void Resize(uint64_t n)
    {
        if (fLast != kNullKey && n <= fLast) {
            VERIFYMSG(QualifiedName<T>("KeyTable", "Resize").c_str(), __LINE__, false,
                      "resize would drop used key %llu", static_cast<unsigned long long>(fLast));
            n = fLast + 1;
        }
        if (n > fEntries.size())
            Grow(n);
        else {
            fEntries.resize(n);
            fLinks.resize(n);
        }
    }

    uint64_t First() const { return fFirst; }
    uint64_t Last() const { return fLast; }
    uint64_t Count() const { return fCount; }
    uint64_t Size() const { return fEntries.size(); }
    bool Empty() const { return fCount == 0; }
    const Links& LinksOf(uint64_t key) const { return fLinks[key]; }
    const Entry& EntryAt(uint64_t position) const { return fEntries[position]; }

    template <typename Table, typename Value>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Entry;
        using difference_type = std::ptrdiff_t;
        using pointer = Value*;
        using reference = Value&;
        Iter(Table* table, uint64_t key) : fTable(table), fKey(key) {}
        Value& operator*() const { return fTable->fEntries[fKey]; }
        Value* operator->() const { return &fTable->fEntries[fKey]; }
        Iter& operator++()
        {
            fKey = fTable->fLinks[fKey].next;
            return *this;
        }
        bool operator==(const Iter& other) const { return fKey == other.fKey; }
        bool operator!=(const Iter& other) const { return fKey != other.fKey; }

    private:
        Table* fTable;
        uint64_t fKey;
    };
    using iterator = Iter<KeyTable, Entry>;
    using const_iterator = Iter<const KeyTable, const Entry>;
    // Used entries in ascending key order.
    iterator begin() { return iterator(this, fFirst); }
    iterator end() { return iterator(this, kNullKey); }
    const_iterator begin() const { return const_iterator(this, fFirst); }
    const_iterator end() const { return const_iterator(this, kNullKey); }

private:
    T NewValue() const { return fDefault ? T(*fDefault) : T{}; }

    void Grow(uint64_t n)
    {
        fEntries.reserve(n);
        while (fEntries.size() < n)
            fEntries.push_back(Entry{kNullKey, NewValue()});
        fLinks.resize(n);
    }

    std::vector<Entry> fEntries;
    std::vector<Links> fLinks;
    uint64_t fFirst = kNullKey;
    uint64_t fLast = kNullKey;
    uint64_t fCount = 0;
    std::shared_ptr<T> fDefault;
};

template <typename T>
class CompactKeyTable {
public:
    // Keys at or beyond this are reported as suspicious (and still made).
    static constexpr uint64_t kSanityLimit = 100000;

    CompactKeyTable() = default;
    CompactKeyTable(const CompactKeyTable& other) { CopyFrom(other); }
    CompactKeyTable& operator=(const CompactKeyTable& other)
    {
        if (this != &other) {
            fItems.clear();
            fCount = 0;
            CopyFrom(other);
        }
        return *this;
    }
    CompactKeyTable(CompactKeyTable&&) noexcept = default;
    CompactKeyTable& operator=(CompactKeyTable&&) noexcept = default;

    // The key's record, made when the key is empty.
    T& operator[](uint64_t key)
    {
        if (key == kNullKey) {
            VERIFYMSG(QualifiedName<T>("CompactKeyTable", "operator []").c_str(), __LINE__, false, "bad");
            key = 0;
        }
        if (key >= fItems.size())
            reserve(key + 1);
        if (!fItems[key]) {
            fItems[key] = std::make_unique<T>();
            ++fCount;
        }
        return *fItems[key];
    }

    // Room for `count` keys, the new ones empty; a count this high is reported
    // as suspicious (and still made).
    void reserve(uint64_t count)
    {
        VERIFYMSG(QualifiedName<T>("CompactKeyTable", "reserve").c_str(), __LINE__, count < kSanityLimit,
                  "sanity check");
        if (count > fItems.size())
            fItems.resize(count);
    }

    // Destroys the key's record; after the last one the array shrinks to just
    // past the highest remaining record.
    void Erase(uint64_t key)
    {
        if (key >= fItems.size() || !fItems[key])
            return;
        fItems[key].reset();
        --fCount;
        if (key + 1 == fItems.size()) {
            size_t keep = fItems.size();
            while (keep > 0 && !fItems[keep - 1])
                --keep;
            fItems.resize(keep);
            fItems.shrink_to_fit();
        }
    }

    bool Contains(uint64_t key) const { return key < fItems.size() && fItems[key] != nullptr; }
    // The record or null, never making one.
    T* Find(uint64_t key) const { return Contains(key) ? fItems[key].get() : nullptr; }
    uint64_t Count() const { return fCount; }
    uint64_t Size() const { return fItems.size(); }

    // Iteration over the records in ascending key order; `Key()` of the iterator answers the key.
    template <typename Items, typename Value>
    class Iter {
    public:
        Iter(Items* items, size_t key) : fItems(items), fKey(key) { Skip(); }
        Value& operator*() const { return *(*fItems)[fKey]; }
        Value* operator->() const { return (*fItems)[fKey].get(); }
        uint64_t Key() const { return fKey; }
        Iter& operator++()
        {
            ++fKey;
            Skip();
            return *this;
        }
        bool operator==(const Iter& other) const { return fKey == other.fKey; }
        bool operator!=(const Iter& other) const { return fKey != other.fKey; }

    private:
        void Skip()
        {
            while (fKey < fItems->size() && !(*fItems)[fKey])
                ++fKey;
        }
        Items* fItems;
        size_t fKey;
    };
    using Items = std::vector<std::unique_ptr<T>>;
    using iterator = Iter<Items, T>;
    using const_iterator = Iter<const Items, const T>;
    iterator begin() { return iterator(&fItems, 0); }
    iterator end() { return iterator(&fItems, fItems.size()); }
    const_iterator begin() const { return const_iterator(&fItems, 0); }
    const_iterator end() const { return const_iterator(&fItems, fItems.size()); }

private:
    void CopyFrom(const CompactKeyTable& other)
    {
        fItems.resize(other.fItems.size());
        for (size_t i = 0; i < other.fItems.size(); ++i)
            if (other.fItems[i])
                fItems[i] = std::make_unique<T>(*other.fItems[i]);
        fCount = other.fCount;
    }

    Items fItems;
    uint64_t fCount = 0;
};

}  // namespace Quorv

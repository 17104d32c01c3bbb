// A 16-byte object UUID in text order, with its text forms, generation,
// order and hash; and an index of the UUIDs of the active document's objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <unordered_set>
#include <vector>

#include "TXString.h"

namespace YDFC::Tools {

class ObjectUuid {
 public:
  ObjectUuid() = default;
  void Clear();
  // Reads the text's first 32 nibbles into the 16 bytes, high nibble first;
  // dashes and braces are skipped, a character that is no hexadecimal digit
  // (in either case) counts as 0, and what a short text leaves is 0.
  void FromText(const TXString& text);
  // 36 lower-case characters in the 8-4-4-4-12 grouping, no braces.
  TXString ToText() const;
  // A new random UUID; false (value unchanged) when none could be made.
  bool Generate();
  bool IsNull() const;
  bool operator==(const ObjectUuid& other) const;
  bool operator!=(const ObjectUuid& other) const { return !(*this == other); }
  bool operator<(const ObjectUuid& other) const;
  uint64_t Hash() const;
  const uint8_t* Bytes() const { return fBytes; }
  uint8_t* Bytes() { return fBytes; }

  struct Hasher {
    size_t operator()(const ObjectUuid& u) const { return size_t(u.Hash()); }
  };

 private:
  uint8_t fBytes[16] = {};
};
static_assert(sizeof(ObjectUuid) == 16);

extern const ObjectUuid kNullUuid;
// Module-wide lists of UUIDs a plug-in may keep between calls: both empty
// when the module loads, freed when it unloads.
extern std::vector<ObjectUuid> gObjectUuids;
extern std::set<ObjectUuid> gOrderedObjectUuids;

// A snapshot of the UUIDs of the active document's objects.
class DocumentUuidIndex {
 public:
  DocumentUuidIndex();
  // Texts are read as ObjectUuid::FromText reads them.
  void Insert(const TXString& text);
  bool Contains(const TXString& text) const;
  void Erase(const TXString& text);
  // Whether the active document is still the one the index was built for
  // (paths compared without regard to case).
  bool IsActiveDocument() const;
  size_t GetSize() const { return fSet.size(); }
  const TXString& GetDocumentPath() const { return fPath; }

 private:
  std::unordered_set<ObjectUuid, ObjectUuid::Hasher> fSet;
  TXString fPath;
};

}  // namespace YDFC::Tools

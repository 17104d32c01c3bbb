// The lookup of a document object by the identity text stored on it: every
// object's attached identity records ('RJID': version, name and identity
// text, as the furniture module writes them after the 84-byte record header)
// are read until one holds the text.
#include <cstring>

#include "IUUIDLookup.h"
#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

// Links document objects and the identity texts in their attached records, in both directions.
// UUIDLookup goes from a text to the objects that carry it, SelectionIdentities from a choice of
// objects to their texts. Both scan the document's slots in id order, skip data nodes, and walk an
// object's tagged records through the SDK's find and next operations. IdentityOf decodes each
// record with ReadInt and ReadText, which move a shared read position forward and stop at the
// record's end.
constexpr int32_t kIdentityTag = 0x524A4944;  // 'RJID'
constexpr size_t kHeader = 84;

// Reads four bytes, highest first, so 00 00 01 02 gives 258. The position moves only on success.
// The bytes are widened to unsigned before the shift, which keeps a high first byte from
// overflowing a signed int.
bool ReadInt(const uint8_t*& p, const uint8_t* end, int32_t& out) {
  if (end - p < 4) return false;
  out = int32_t((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
  p += 4;
  return true;
}

bool ReadText(const uint8_t*& p, const uint8_t* end, std::string& out) {
  int32_t n = 0;
  // The negative test comes before the length is compared and cast to size_t, where it would turn
  // into a huge count. The text has no terminator; n alone gives its end.
  if (!ReadInt(p, end, n) || n < 0 || end - p < n) return false;
  out.assign(reinterpret_cast<const char*>(p), size_t(n));
  p += n;
  return true;
}

// The identity text of a record, or empty when it holds none.
std::string IdentityOf(KDObjectHandle record) {
  size_t size = 0;
  Host::Current()->SDK().Get<YDFC::SDKOps::GetObjectMemorySize>()->operator()(record, size);
  const uint8_t* bytes = *reinterpret_cast<uint8_t* const*>(record);
  if (!bytes || size < kHeader) return {};
  const uint8_t* p = bytes + kHeader;
  const uint8_t* end = bytes + size;
  int32_t version = 0;
  if (!ReadInt(p, end, version)) return {};
  // Only a positive number counts as a version. Otherwise the four bytes are read again as the
  // name's length: 0 then means an empty name followed by the identity, and a negative number
  // makes ReadText fail.
  if (version <= 0) p -= 4;
  std::string name, identity;
  if (!ReadText(p, end, name) || !ReadText(p, end, identity)) return {};
  return identity;
}

bool SameNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // Compares byte by byte; the cast to uint8_t is needed because std::tolower is undefined for
  // negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

class UUIDLookup final : public HostCounted<IUUIDLookup> {
 public:
  uint32_t FindObjectByUUID(const TXString& uuid, KDObjectHandle* handle) override {
    if (!handle) return 1;
    *handle = nullptr;
    std::vector<KDObjectHandle> found;
    // Collect answers true only when it has added an object, so front() below has an element to
    // return.
    if (!Collect(uuid, found, true)) return 1;
    *handle = found.front();
    return 0;
  }
  uint32_t FindObjectsByUUID(const TXString& uuid, std::vector<KDObjectHandle>& objects) override {
    objects.clear();
    return Collect(uuid, objects, false) ? 0 : 1;
  }

 private:
  // The objects whose identity records hold the text, in document order;
  // the first only when asked for one.
  static bool Collect(const TXString& uuid, std::vector<KDObjectHandle>& out, bool firstOnly) {
    Host* host = Host::Current();
    std::string wanted = uuid.GetStdString(kTXEncodingUTF8);
    // An empty text is refused because IdentityOf answers empty for a record it can't read, and
    // such records would all match.
    if (!host || wanted.empty()) return false;
    auto* find = host->SDK().Get<YDFC::SDKOps::FindAttachedData>();
    auto* from = host->SDK().Get<YDFC::SDKOps::FindAttachedDataFrom>();
    auto* next = host->SDK().Get<YDFC::SDKOps::GetNextObject>();
    if (!find || !from || !next) return false;
    Document& doc = host->Doc();
    for (ObjectId id = 1; id < doc.SlotCount(); ++id) {
      Object* o = doc.Find(id);
      if (!o || o->type == kDataNode) continue;
      KDObjectHandle owner = Document::HandleOf(id);
      for (KDObjectHandle record = (*find)(owner, kIdentityTag); record;) {
        if (SameNoCase(IdentityOf(record), wanted)) {
          out.push_back(owner);
          if (firstOnly) return true;
          // One match is enough for an object, so two records with the same text don't list it
          // twice.
          break;
        }
        // The search resumes at the record after this one, and ends when there is none.
        KDObjectHandle after = (*next)(record);
        record = after ? (*from)(after, kIdentityTag) : nullptr;
      }
    }
    return !out.empty();
  }
};

// The first identity text among the object's identity records.
std::string IdentityOfObject(Host& host, ObjectId id) {
  auto* find = host.SDK().Get<YDFC::SDKOps::FindAttachedData>();
  auto* from = host.SDK().Get<YDFC::SDKOps::FindAttachedDataFrom>();
  auto* next = host.SDK().Get<YDFC::SDKOps::GetNextObject>();
  if (!find || !from || !next) return {};
  for (KDObjectHandle record = (*find)(Document::HandleOf(id), kIdentityTag); record;) {
    std::string text = IdentityOf(record);
    // Records without a readable identity are passed over, so a later one can still supply the
    // text.
    if (!text.empty()) return text;
    KDObjectHandle after = (*next)(record);
    record = after ? (*from)(after, kIdentityTag) : nullptr;
  }
  return {};
}

class SelectionIdentities final : public HostCounted<ISelectionIdentities> {
 public:
  uint32_t GetIdentities(int32_t list, TXStringArray& identities) override {
    Host* host = Host::Current();
    // List 0 takes the selected objects, 1 those of the active layer, and 2 passes both filters
    // below and takes all that carry an identity.
    if (!host || list < 0 || list > 2) return 1;
    Document& doc = host->Doc();
    const ObjectId layer = doc.State().activeLayer;
    for (ObjectId id = 1; id < doc.SlotCount(); ++id) {
      const Object* o = doc.Find(id);
      if (!o || o->type == kDataNode) continue;
      if (list == 0 && !o->selected) continue;
      // Only objects owned directly by the layer count; without an active layer the list stays
      // empty.
      if (list == 1 && (layer == 0 || o->links.owner != layer)) continue;
      const std::string text = IdentityOfObject(*host, id);
      // Texts are appended to what the caller's array already holds, and finding none still
      // answers 0.
      if (!text.empty()) identities.Append(TXString(text.c_str()));
    }
    return 0;
  }
};

void InstallUUIDLookup(Host& host) {
  // Static, because the host is given its address and uses it after this function has returned.
  static UUIDLookup service;
  host.AddService(IID_IUUIDLookup, &service);
  static SelectionIdentities selection;
  host.AddService(IID_ISelectionIdentities, &selection);
}
HostPart partUUIDLookup("identity lookup", &InstallUUIDLookup, 3);

}  // namespace
}  // namespace ydhost

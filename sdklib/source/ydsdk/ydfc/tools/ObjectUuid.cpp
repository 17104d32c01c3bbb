// Object UUIDs and the document UUID index.
#include "ydfc/tools/ObjectUuid.h"

#include <cstring>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "Win32Rpc.h"
#include "ydfc/tools/NumberUtils.h"

namespace YDFC::Tools {

const ObjectUuid kNullUuid{};
std::vector<ObjectUuid> gObjectUuids;
std::set<ObjectUuid> gOrderedObjectUuids;

namespace {

// A character's nibble: its hexadecimal value; any other character counts
// as 0.
uint8_t Nibble(char16_t c) {
  if (c >= u'0' && c <= u'9') return uint8_t(c - u'0');
  if (c >= u'a' && c <= u'f') return uint8_t(c - u'a' + 10);
  if (c >= u'A' && c <= u'F') return uint8_t(c - u'A' + 10);
  return 0;
}

constexpr short kBulkReadRequest = 6036;
constexpr int16_t kEveryObject = 454;

// The path stays empty when the host, the file identifier or an active document cannot be had.
TXString ActiveDocumentPath() {
  TXString path;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool untitled = false;
  if (file && gSDK && gSDK->GetActiveDocument(file.Get(), untitled)) file->GetFileFullPath(path);
  return path;
}

}  // namespace

void ObjectUuid::Clear() { std::memset(fBytes, 0, sizeof fBytes); }

void ObjectUuid::FromText(const TXString& text) {
  // Clearing must come first, because the nibbles are OR-ed in below and a short text leaves the
  // remaining bytes 0.
  Clear();
  // Dashes and braces are skipped; every other character is the next
  // nibble, high before low, until the 16 bytes are full.
  size_t nibbles = 0;
  for (size_t i = 0; i < text.GetLength() && nibbles < 32; ++i) {
    const char16_t c = text.GetAt(i);
    if (c == u'-' || c == u'{' || c == u'}') continue;
    const uint8_t v = Nibble(c);
    // For "3f" the first character sets the byte to 0x30 and the second completes it to 0x3f.
    fBytes[nibbles / 2] |= nibbles % 2 == 0 ? uint8_t(v << 4) : v;
    ++nibbles;
  }
}

TXString ObjectUuid::ToText() const {
  static const char* hex = "0123456789abcdef";
  std::string s;
  for (size_t i = 0; i < 16; ++i) {
    // The dashes give the usual 8-4-4-4-12 grouping, with the bytes written in stored order.
    if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
    s += hex[fBytes[i] >> 4];
    s += hex[fBytes[i] & 15];
  }
  return TXString(s);
}

// On failure the old bytes are left as they were.
bool ObjectUuid::Generate() {
  GUID guid{};
  if (CoCreateGuid(&guid) < 0) return false;
  YDUUID made;
  GUIDToUUIDBytes(guid, made);
  std::memcpy(fBytes, made.bytes, sizeof fBytes);
  return true;
}

bool ObjectUuid::IsNull() const { return *this == kNullUuid; }
bool ObjectUuid::operator==(const ObjectUuid& other) const { return std::memcmp(fBytes, other.fBytes, 16) == 0; }
// Byte order agrees with operator==, as the ordered set needs to recognise duplicates.
bool ObjectUuid::operator<(const ObjectUuid& other) const { return std::memcmp(fBytes, other.fBytes, 16) < 0; }

uint64_t ObjectUuid::Hash() const {
  uint64_t h = 17;
  for (uint8_t b : fBytes) h = h * 19 + b;
  return h;
}

// ---- index ----

DocumentUuidIndex::DocumentUuidIndex() {
  fSet.max_load_factor(1.0f);
  fSet.rehash(8);
  // The path is taken once, at construction; IsActiveDocument later compares it with the path of
  // the document then active.
  fPath = ActiveDocumentPath();
  if (!gSDK) return;
  bool on = true;
  // The request is switched on for the walk and off again after it, so an early return added in
  // between would leave it on.
  gSDK->HostRequest(kBulkReadRequest, &on, nullptr);
  gSDK->ForEachObjectFn(kEveryObject, [this](KDObjectHandle object) {
    TXString text;
    gSDK->GetObjectUuid(object, text);
    Insert(text);
  });
  bool off = false;
  gSDK->HostRequest(kBulkReadRequest, &off, nullptr);
}

// Parsing before storing makes spelling irrelevant: upper or lower case, with or without braces
// and dashes, the same digits reach the same entry. Contains and Erase parse in the same way, so
// the three must stay in step.
void DocumentUuidIndex::Insert(const TXString& text) {
  ObjectUuid u;
  u.FromText(text);
  fSet.insert(u);
}

bool DocumentUuidIndex::Contains(const TXString& text) const {
  ObjectUuid u;
  u.FromText(text);
  return fSet.count(u) != 0;
}

void DocumentUuidIndex::Erase(const TXString& text) {
  ObjectUuid u;
  u.FromText(text);
  fSet.erase(u);
}

bool DocumentUuidIndex::IsActiveDocument() const { return ActiveDocumentPath() == fPath; }

}  // namespace YDFC::Tools

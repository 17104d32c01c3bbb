// Values stored with a host object in an attached data record.
#include "ydfc/tools/DataSerializerSimple.h"

#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::Tools {

using CValue = YDDataSerializer::CValue;
using CGroup = YDDataSerializer::CGroup;

namespace {
// The record's bytes: the handle points at the block's pointer.
const uint8_t* RecordBytes(KDObjectHandle record, size_t& size) {
  // The size is 0 whenever null is returned early, so callers can test both without setting
  // anything first.
  size = 0;
  if (!record || !gSDK) return nullptr;
  gSDK->GetObjectMemorySize(record, size);
  return *reinterpret_cast<uint8_t* const*>(record);
}
}  // namespace

// --- the local reader ---------------------------------------------------------

YDDataSerializerSimple::CLocalReader::CLocalReader(const Path* path, size_t position)
    : fPath(path), fWanted(position) {}
// The reader owns the value it found, so the pointer from Found() is good only while the reader
// lives.
YDDataSerializerSimple::CLocalReader::~CLocalReader() { delete fFound; }

void YDDataSerializerSimple::CLocalReader::BeginGroup(uint16_t id, const char*) {
  // Ids below the fifth level are not kept, but the depth is still counted so that EndGroup stays
  // in step. The match in AddValue looks at three levels at most.
  if (fDepth < 5) fIDs[fDepth] = id;
  ++fDepth;
}
void YDDataSerializerSimple::CLocalReader::EndGroup(uint16_t, const char*) {
  if (fDepth) --fDepth;
}
bool YDDataSerializerSimple::CLocalReader::AddValue(YDDataSerializerContext* context, const void* data, size_t size,
                                                    size_t index, const char*) {
  // Without a usable path nothing can match; returning true lets the parse run on.
  if (!fPath || fPath->first == -1) return true;
  uint16_t first = uint16_t(fPath->first), second = uint16_t(fPath->second);
  // The root has id 0 and depth 1. A path {5, -1} wants values directly in group 5, at depth 2,
  // and {5, 2} wants those of group 2 inside it, at depth 3.
  bool match = (fDepth == 2 && fIDs[0] == 0 && fIDs[1] == first && fPath->second == -1) ||
               (fDepth == 3 && fIDs[0] == 0 && fIDs[1] == first && fIDs[2] == second);
  if (!match || index != fWanted) return true;
  if (!fFound) {
    fFound = new CValue(context);
    fFound->SetBytes(data, size);
  }
  // False makes ReadGroup stop at once, so the rest of the record is not parsed after the wanted
  // value.
  return false;
}

// --- the record ------------------------------------------------------------------

YDDataSerializerSimple::YDDataSerializerSimple() = default;
// Only notes the object and the tag. Until Load succeeds, each reading parses the attached record
// anew.
YDDataSerializerSimple::YDDataSerializerSimple(KDObjectHandle object, int32_t tag) : fObject(object), fTag(tag) {}
// The copy refers to the same object and tag but does not take over the tree or the loaded state.
YDDataSerializerSimple::YDDataSerializerSimple(const YDDataSerializerSimple& other)
    : fObject(other.fObject), fTag(other.fTag) {}
YDDataSerializerSimple::~YDDataSerializerSimple() = default;

bool YDDataSerializerSimple::Load() {
  // Reset first, so after any failure the readings go to the record instead of the tree. When no
  // record exists, the tree itself is left as it was.
  fLoaded = false;
  if (!gSDK) return false;
  KDObjectHandle record = gSDK->FindAttachedData(fObject, fTag);
  if (!record) return false;
  size_t size = 0;
  const uint8_t* bytes = RecordBytes(record, size);
  // A record of the header alone holds no tree (nor does a shorter one).
  if (bytes && size > kRecordHeader) fLoaded = fSerializer.ReadFrom(bytes + kRecordHeader, size - kRecordHeader);
  return fLoaded;
}

// Replaces all records with this tag by a single new one built from the tree. fLoaded does not
// change.
bool YDDataSerializerSimple::Save(bool withUndo) {
  if (!gSDK) return false;
  while (KDObjectHandle record = gSDK->FindAttachedData(fObject, fTag)) {
    if (withUndo) {
      // The undo entry must be made while the record still exists, so it comes before the
      // deletion.
      gSDK->RecordObjectBeforeDelete(record);
      gSDK->DeleteObject(record, true);
    } else {
      gSDK->DeleteAttachedData(record, fObject);
    }
    // A host that keeps the record would make this loop endless.
    if (gSDK->FindAttachedData(fObject, fTag) == record) return false;
  }
  size_t n = fSerializer.GetSerializedSize();
  // The host's header sits in front of the tree, so the block needs room for both. Writing starts
  // behind the header, and its content is not touched here.
  KDObjectHandle record = gSDK->CreateAttachedData(fObject, fTag, n + kRecordHeader);
  if (!record) return false;
  size_t size = 0;
  const uint8_t* bytes = RecordBytes(record, size);
  // WriteTo checks no bounds, so the block's real size is compared before anything is written.
  if (!bytes || size < n + kRecordHeader) return false;
  fSerializer.WriteTo(const_cast<uint8_t*>(bytes) + kRecordHeader);
  // Comes after the bytes are in place, so the record is complete when it is handed to undo.
  if (withUndo) gSDK->RecordNewObjectForUndo(record);
  return true;
}

// Empties only a tree that was loaded; the record on the object stays until Save.
void YDDataSerializerSimple::Clear() {
  if (fLoaded) fSerializer.GetRoot()->Clear();
}

void YDDataSerializerSimple::ReadRecord(YDDataSerializer::IReadContext& context) {
  if (!gSDK) return;
  KDObjectHandle record = gSDK->FindAttachedData(fObject, fTag);
  size_t size = 0;
  const uint8_t* bytes = RecordBytes(record, size);
  // Feeds the record straight to the given context, leaving the serializer's tree alone. The
  // result is not used, because a context that stops early also makes the parse return false. A
  // missing record gives null bytes and skips the read.
  if (bytes && size > kRecordHeader) fSerializer.ReadFrom(context, bytes + kRecordHeader, size - kRecordHeader);
}

// --- groups --------------------------------------------------------------------

CGroup* YDDataSerializerSimple::FindGroup(const Path& path) const {
  // In a path, -1 means no group: {5, -1} is group 5 under the root, {5, 2} is group 2 inside
  // group 5, and a first part of -1 names nothing.
  if (path.first == -1) return nullptr;
  CGroup* group = fSerializer.GetRoot()->FindGroup(uint16_t(path.first));
  if (group && path.second != -1) group = group->FindGroup(uint16_t(path.second));
  return group;
}

// Like FindGroup, but adds whichever level is missing, so it returns null only for a first part of
// -1.
CGroup* YDDataSerializerSimple::GetOrCreateGroup(const Path& path) {
  if (path.first == -1) return nullptr;
  CGroup* root = fSerializer.GetRoot();
  CGroup* group = root->FindGroup(uint16_t(path.first));
  if (!group) group = root->AddGroup(uint16_t(path.first));
  if (path.second != -1) {
    CGroup* sub = group->FindGroup(uint16_t(path.second));
    group = sub ? sub : group->AddGroup(uint16_t(path.second));
  }
  return group;
}

// Counts come from the tree alone, so they are 0 until a Load succeeds, even if the object has a
// record.
size_t YDDataSerializerSimple::GetGroupCount() const { return fLoaded ? fSerializer.GetGroupCount() : 0; }
size_t YDDataSerializerSimple::GetGroupCount(const Path& path) const {
  CGroup* group = fLoaded ? FindGroup(path) : nullptr;
  return group ? group->GetGroupCount() : 0;
}
// Removes the values and sub-groups but keeps the group itself, and affects only the tree.
void YDDataSerializerSimple::ClearGroup(const Path& path) {
  if (CGroup* group = FindGroup(path)) group->Clear();
}
bool YDDataSerializerSimple::ConvertText(const Path& path, size_t position) {
  CGroup* group = FindGroup(path);
  return group && group->ConvertValueToText(position);
}

// --- readings ------------------------------------------------------------------

template <class Use>
bool YDDataSerializerSimple::Read(const Path& path, size_t position, size_t size, Use use) {
  if (path.first == -1) return false;
  if (fLoaded) {
    CGroup* group = FindGroup(path);
    // The size is not compared on this branch, so a loaded 2-byte value can also be read through
    // GetInt32, which widens it.
    if (!group || !group->HasValue(position)) return false;
    CValue value(&fSerializer.GetContext());
    group->GetValue(value, position);
    use(value);
    return true;
  }
  CLocalReader reader(&path, position);
  ReadRecord(reader);
  const CValue* found = reader.Found();
  if (!found || (size && found->GetSize() != size)) return false;
  // Must run before the reader goes out of scope, as the reader deletes the value it found.
  use(*found);
  return true;
}

bool YDDataSerializerSimple::HasValue(const Path& path, size_t position) {
  return Read(path, position, 0, [](const CValue&) {});
}

// Makes two overloads for each type: one returns the default when there is no value, the other
// reports success and leaves out untouched on failure. expr reads the value through the name v.
#define YD_SIMPLE_READING(Name, T, size, expr)                                               \
  T YDDataSerializerSimple::Name(const Path& path, size_t position, T defaultValue) {        \
    T result = defaultValue;                                                                 \
    Read(path, position, size, [&](const CValue& v) { result = T(expr); });                  \
    return result;                                                                           \
  }                                                                                          \
  bool YDDataSerializerSimple::Name(const Path& path, size_t position, T& out) {             \
    T result{};                                                                              \
    if (!Read(path, position, size, [&](const CValue& v) { result = T(expr); })) return false; \
    out = result;                                                                            \
    return true;                                                                             \
  }

// The sizes are the stored widths. When the record is read directly, a 2-byte value asked for as
// int32 counts as not found.
YD_SIMPLE_READING(GetInt8, int8_t, 1, v.GetInt())
YD_SIMPLE_READING(GetUInt8, uint8_t, 1, v.GetUInt())
YD_SIMPLE_READING(GetInt16, int16_t, 2, v.GetInt())
YD_SIMPLE_READING(GetUInt16, uint16_t, 2, v.GetUInt())
YD_SIMPLE_READING(GetInt32, int32_t, 4, v.GetInt())
YD_SIMPLE_READING(GetUInt32, uint32_t, 4, v.GetUInt())
YD_SIMPLE_READING(GetDouble, double, 8, v.GetDouble())
#undef YD_SIMPLE_READING

bool YDDataSerializerSimple::GetBool(const Path& path, size_t position, bool defaultValue) {
  bool result = defaultValue;
  // Any byte other than 0 counts as true.
  Read(path, position, 1, [&](const CValue& v) { result = v.GetUInt() != 0; });
  return result;
}
bool YDDataSerializerSimple::GetBool(const Path& path, size_t position, bool* out) {
  bool result = false;
  if (!Read(path, position, 1, [&](const CValue& v) { result = v.GetUInt() != 0; })) return false;
  // A null out is allowed and turns the call into a test for a one-byte value.
  if (out) *out = result;
  return true;
}

namespace {
uint64_t Bytes8(const CValue& v) {
  // Starts from zeros because CopyData fills only as many bytes as the value has and copies
  // nothing when it has more than eight. Both can occur in a loaded tree, where Read does not
  // compare the size: three bytes are padded with zeros, nine give 0.
  uint8_t buffer[8] = {};
  v.CopyData(buffer, sizeof buffer);
  uint64_t out;
  std::memcpy(&out, buffer, 8);
  return out;
}
}  // namespace

uint64_t YDDataSerializerSimple::GetBytes8(const Path& path, size_t position, uint64_t defaultValue) {
  uint64_t result = defaultValue;
  Read(path, position, 8, [&](const CValue& v) { result = Bytes8(v); });
  return result;
}
bool YDDataSerializerSimple::GetBytes8(const Path& path, size_t position, uint64_t& out) {
  uint64_t result = 0;
  if (!Read(path, position, 8, [&](const CValue& v) { result = Bytes8(v); })) return false;
  out = result;
  return true;
}
TXString YDDataSerializerSimple::GetText(const Path& path, size_t position, const TXString& defaultValue) {
  TXString result = defaultValue;
  // Text has no fixed length, so the size is not checked.
  Read(path, position, 0, [&](const CValue& v) { result = v.GetText(); });
  return result;
}
bool YDDataSerializerSimple::GetText(const Path& path, size_t position, TXString& out) {
  TXString result;
  if (!Read(path, position, 0, [&](const CValue& v) { result = v.GetText(); })) return false;
  out = result;
  return true;
}
bool YDDataSerializerSimple::GetBytes(const Path& path, size_t position, std::vector<uint8_t>& out) {
  // Cleared first, so a failed call leaves an empty list rather than old bytes.
  out.clear();
  return Read(path, position, 0, [&](const CValue& v) { out.assign(v.GetData(), v.GetData() + v.GetSize()); });
}

// --- setters -------------------------------------------------------------------

void YDDataSerializerSimple::Store(const Path& path, size_t position, const CValue& value) {
  // Changes the tree only; the object's record follows on Save. Storing at position 3 of a new
  // group leaves positions 0 to 2 unfilled, and Save writes each of them as one zero byte. A path
  // without a first group stores nothing.
  if (CGroup* group = GetOrCreateGroup(path)) group->AddValue(value, position);
}

void YDDataSerializerSimple::SetBool(const Path& p, size_t i, uint8_t v) {
  CValue value(&fSerializer.GetContext());
  // Keeps the byte as given, so 2 is stored as 2 and GetBool still reads it as true.
  value.SetUInt8(v);
  Store(p, i, value);
}
void YDDataSerializerSimple::SetInt8(const Path& p, size_t i, int8_t v) { Store(p, i, CValue(&fSerializer.GetContext(), v)); }
void YDDataSerializerSimple::SetUInt8(const Path& p, size_t i, uint8_t v) {
  // Set through SetUInt8 because a uint8_t passed to the constructors defined for CValue would be
  // promoted to int32_t and take four bytes, which GetUInt8 would refuse when reading the record.
  CValue value(&fSerializer.GetContext());
  value.SetUInt8(v);
  Store(p, i, value);
}
void YDDataSerializerSimple::SetInt16(const Path& p, size_t i, int16_t v) { Store(p, i, CValue(&fSerializer.GetContext(), v)); }
void YDDataSerializerSimple::SetUInt16(const Path& p, size_t i, uint16_t v) { Store(p, i, CValue(&fSerializer.GetContext(), v)); }
void YDDataSerializerSimple::SetInt32(const Path& p, size_t i, int32_t v) { Store(p, i, CValue(&fSerializer.GetContext(), v)); }
void YDDataSerializerSimple::SetUInt32(const Path& p, size_t i, uint32_t v) { Store(p, i, CValue(&fSerializer.GetContext(), v)); }
void YDDataSerializerSimple::SetBytes8(const Path& p, size_t i, uint64_t v) {
  // Stored as eight raw bytes in memory order, without the byte order handling that integers get.
  // Bytes8 copies them back the same way.
  Store(p, i, CValue(&fSerializer.GetContext(), &v, sizeof v));
}
void YDDataSerializerSimple::SetDouble(const Path& p, size_t i, double v) { Store(p, i, CValue(&fSerializer.GetContext(), v)); }
void YDDataSerializerSimple::SetText(const Path& p, size_t i, const TXString& v) { Store(p, i, CValue(&fSerializer.GetContext(), v)); }
void YDDataSerializerSimple::SetBytes(const Path& p, size_t i, const std::vector<uint8_t>& v) {
  // An empty list gives a value without bytes, which the binary form writes as a single zero byte,
  // so it is read back from a record with length 1.
  Store(p, i, CValue(&fSerializer.GetContext(), v.data(), v.size()));
}

}  // namespace YDFC::Tools

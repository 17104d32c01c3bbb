/*
 * Keeps the companion's part records in step with the cabinets in the drawing. Identifiers are
 * resolved to handles, handles are wrapped to get their UUIDs, and those UUIDs are the keys under
 * which records are written or removed. Record work is bracketed by OpenRecords and CloseRecords
 * on a service that WithCompanion looks up for each step. The file also holds the integer list
 * that the opening call passes in a host handle, and a description text that is loaded once and
 * kept in a static buffer.
 */
#include "CabinetDataTracker.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CabinetPluginObject.h"
#include "CompanionServices.h"
#include "FurnitureModel.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using namespace Yardlow::Furniture;

namespace {
constexpr int16_t kSymbolDefinitionObjectType = 16;
// The block starts with a 16-bit count, and the 32-bit values follow without padding: value i sits
// at byte 2 + 4 * i, so value 3 is at byte 14. These offsets are not multiples of four, which is
// why values are copied with memcpy rather than read through an int32_t pointer.
constexpr size_t kHeaderBytes = 2;

// The opening call: the keys and a list holding the single value 6.
void OpenRecords(IPartDataTracking& tracking, const TXStringArray& keys) {
  // The list disposes its handle when this function returns, so the handle is valid just for the
  // duration of the call.
  HostIntegerList values;
  values.Append(6);
  tracking.OpenRecords(keys, values.Handle());
}
}  // namespace

// --- integer list on a host handle ---------------------------------------------------------

HostIntegerList::HostIntegerList() {
  fHandle = JD_NewHandle(gHostCallBack, kHeaderBytes + 10 * sizeof(int32_t));
  if (!fHandle) return;
  fCapacity = 10;
  int16_t zero = 0;
  std::memcpy(*reinterpret_cast<char**>(fHandle), &zero, sizeof zero);
}

HostIntegerList::~HostIntegerList() {
  if (!fHandle) return;
  // Emptied, then disposed.
  const int16_t zero = 0;
  std::memcpy(*reinterpret_cast<char**>(fHandle), &zero, sizeof zero);
  JD_DisposeHandle(gHostCallBack, fHandle);
}

// Grows by a fifth or to ten more than the current count, whichever is larger, but not beyond
// kMaxElements. A full list of 10 goes to 20 (12 against 20), a full list of 100 to 120 (120
// against 110). On failure the capacity and the stored values stay as they were.
bool HostIntegerList::Reserve(size_t needed) {
  if (needed <= fCapacity) return true;
  if (!fHandle || needed > kMaxElements) return false;
  size_t grown = static_cast<size_t>(std::ceil(fCapacity * 1.2));
  size_t capacity = std::min(std::max({grown, fCount + 10, needed}), kMaxElements);
  size_t bytes = kHeaderBytes + capacity * sizeof(int32_t);
  if (!JD_SetHandleSize(gHostCallBack, fHandle, bytes)) return false;
  // The size is read back, and the new capacity counts only once the block is known to be that
  // large.
  size_t got = 0;
  JD_GetHandleSize(gHostCallBack, fHandle, &got);
  if (got < bytes) return false;
  fCapacity = capacity;
  return true;
}

bool HostIntegerList::Append(int32_t value) {
  if (!Reserve(fCount + 1)) return false;
  // The address is taken after Reserve because resizing a handle can move its block.
  char* base = *reinterpret_cast<char**>(fHandle);
  std::memcpy(base + kHeaderBytes + fCount * sizeof(int32_t), &value, sizeof value);
  ++fCount;
  int16_t count = static_cast<int16_t>(fCount);
  std::memcpy(base, &count, sizeof count);
  return true;
}

// Answers 0 for an index out of range, which a caller can't tell from a stored 0.
int32_t HostIntegerList::At(size_t i) const {
  int32_t v = 0;
  if (fHandle && i < fCount) std::memcpy(&v, *reinterpret_cast<char**>(fHandle) + kHeaderBytes + i * sizeof v, sizeof v);
  return v;
}

// --- lookups -------------------------------------------------------------------------------

std::vector<KDObjectHandle> CabinetsOfIdentifiers(const TXStringArray& identifiers) {
  std::vector<KDObjectHandle> out;
  const TXStringArray cabinet{TXString(CabinetUniversalName::Name())};
  for (const TXString& text : identifiers) {
    ObjectWithID identity(text);
    KDObjectHandle h = identity.GetHandle();
    if (h && IsPluginObjectOfAnyName(h, cabinet)) out.push_back(h);
  }
  return out;
}

// The wrappers are allocated here and belong to the caller, who must pass them to DeleteWrappers.
CabinetWrappers WrapCabinets(const std::vector<KDObjectHandle>& handles) {
  CabinetWrappers out;
  for (KDObjectHandle h : handles) {
    auto* w = new ObjectWithID(h);
    w->LoadIdentity();
    out.push_back(w);
  }
  return out;
}

void DeleteWrappers(CabinetWrappers& wrappers) {
  for (ObjectWithID* w : wrappers) delete w;
  wrappers.clear();
}

// The climb starts at the parent, so the object itself is not tested; a definition at any depth
// above it counts. Null answers false.
bool InsideSymbolDefinition(KDObjectHandle object) {
  for (KDObjectHandle c = object ? YDFC::YDObjects::YDObject(object).GetParentObject() : nullptr; c;
       c = YDFC::YDObjects::YDObject(c).GetParentObject())
    if (gSDK->GetObjectType(c) == kSymbolDefinitionObjectType) return true;
  return false;
}

// --- tracker -------------------------------------------------------------------------------

void ITracker::CollectIds(const CabinetWrappers& wrappers, TXStringArray& keys) {
  // Null wrappers are skipped, so there can be fewer keys than wrappers. The others add their UUID
  // after a reload, through the handle if there is one and through Refresh if not. Keys are
  // appended to what the array already holds.
  for (ObjectWithID* w : wrappers) {
    if (!w) continue;
    if (w->HasHandle())
      w->LoadIdentity();
    else
      w->Refresh();
    keys.Append(w->GetUUID());
  }
}

void CabinetDataTracker::TrackNames(const TXStringArray& identifiers) {
  CabinetWrappers wrappers = WrapCabinets(CabinetsOfIdentifiers(identifiers));
  TrackObjects(wrappers);
  DeleteWrappers(wrappers);
}

void CabinetDataTracker::TrackObjects(const CabinetWrappers& wrappers) {
  bool active = false;
  // Two things stop the update: the notification service can't be reached, or it reports that
  // tracking is off. RecordsUpdated is sent only after the records have been closed.
  if (!WithCompanion<ICabinetNotification>(IID_ICabinetNotification,
                                           [&](ICabinetNotification& s) { active = s.TrackingActive(); }))
    return;
  if (!active) return;
  UpdateRecords(wrappers);
  WithCompanion<ICabinetNotification>(IID_ICabinetNotification, [](ICabinetNotification& s) { s.RecordsUpdated(); });
}

// Uses the service's RemoveDeleted, whereas RemoveObjectsByKeys ends in RemoveRecords.
void CabinetDataTracker::RemoveObjects(const CabinetWrappers& wrappers) {
  TXStringArray keys;
  CollectIds(wrappers, keys);
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking, [&](IPartDataTracking& t) {
    OpenRecords(t, keys);
    t.RemoveDeleted(keys);
    t.CloseRecords();
  });
}

void CabinetDataTracker::RemoveKeys(const TXStringArray& keys) {
  if (keys.IsEmpty()) return;
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking, [&](IPartDataTracking& t) { RemoveWithService(t, keys); });
}

// For a caller that already holds the service; RemoveKeys comes through here as well, after
// turning away an empty list.
void CabinetDataTracker::RemoveWithService(IPartDataTracking& tracking, const TXStringArray& keys) {
  OpenRecords(tracking, keys);
  tracking.RemoveRecords(keys);
  tracking.CloseRecords();
}

void CabinetDataTracker::RemoveObjectsByKeys(const CabinetWrappers& wrappers) {
  TXStringArray keys;
  CollectIds(wrappers, keys);
  RemoveKeys(keys);
}

void CabinetDataTracker::UpdateRecords(const CabinetWrappers& wrappers) {
  TXStringArray keys;
  CollectIds(wrappers, keys);
  if (keys.IsEmpty() || !CompanionAvailable(IID_IPartDataTracking)) return;
  // WriteRecord looks up the service for itself, so opening, writing and closing are separate
  // lookups that must stay in this order.
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking, [&](IPartDataTracking& t) { OpenRecords(t, keys); });
  UpdateRecordsForKeys(keys, wrappers);
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking, [](IPartDataTracking& t) { t.CloseRecords(); });
}

void CabinetDataTracker::UpdateRecordsForKeys(const TXStringArray&, const CabinetWrappers& wrappers) {
  // Cabinets inside a symbol definition get no record written, although their keys were among
  // those opened.
  for (ObjectWithID* w : wrappers)
    if (w && !InsideSymbolDefinition(w->GetHandle())) WriteRecord(*w);
}

void CabinetDataTracker::WriteJobFields(const TXString& key, KDObjectHandle object, IPartDataTracking& tracking) {
  // Without the job data service both fields are simply not written, and the rest of the record is
  // unaffected.
  WithCompanion<IJobData>(IID_IJobData, [&](IJobData& job) {
    tracking.SetText(key, 0, TXString("jobd_projectid"), job.ProjectIdentifier(object));
    tracking.SetText(key, 0, TXString("jobd_positionnumber"), job.PositionNumber(object));
  });
}

void CabinetDataTracker::WriteRecord(ObjectWithID& wrapper) {
  KDObjectHandle object = wrapper.GetHandle();
  // An object that is gone or lies on no layer gets no record.
  if (!object || !YDFC::YDObjects::YDObject(object).GetParentLayer()) return;
  const TXString key = wrapper.GetUUID();
  const TXString unique = UniquePartName(object);
  CabinetPluginObject cabinet(object);
  FurnitureModel model(nullptr, nullptr);
  model.ReadFromObject(cabinet, NoKeepFlags());
  const int32_t doors = model.GetDoorCount();
  const int32_t drawers = model.GetDrawerCount();
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking, [&](IPartDataTracking& t) {
    auto text = [&](const char* field, const TXString& v) { t.SetText(key, 0, TXString(field), v); };
    auto real = [&](const char* field, double v) { t.SetReal(key, 0, TXString(field), v); };
    auto integer = [&](const char* field, int32_t v) { t.SetInteger(key, 0, TXString(field), v); };
    text("part_type", TXString(CabinetUniversalName::Name()));
    text("part_uniquename", unique);
    text("unit_unitid", unique);
    text("unit_unitname", unique);
    text("part_description", CabinetPartDescription());
    WriteJobFields(key, object, t);
    real("unit_unitheight", cabinet.GetHeight());
    real("unit_unitwidth", cabinet.GetWidth());
    real("unit_unitdepth", cabinet.GetDepth());
    // The sizes are stored a second time under the part's field names, where the height goes into
    // part_length.
    real("part_length", cabinet.GetHeight());
    real("part_width", cabinet.GetWidth());
    real("part_depth", cabinet.GetDepth());
    integer("unit_doorcount", doors);
    integer("unit_doorflatcount", doors);
    integer("unit_drawercount", drawers);
    integer("unit_drawerflatcount", drawers);
  });
  // The model that was read above is saved back, so tracking a cabinet also writes to the cabinet
  // object and not just to its record.
  model.SaveToObject(cabinet);
}

// --- description ---------------------------------------------------------------------------

namespace {
// The kept text: UTF-8, at most 255 bytes and a terminating zero.
char gDescription[256];
bool gDescriptionFetched = false;
}  // namespace

// The result can be shorter than maxBytes. Cutting "Schränke" to 5 bytes would split the two-byte
// "ä" at bytes 4 and 5: byte 5 is a continuation byte, so the end moves back to 4 and "Schr"
// remains. Reading utf8[end] is in range because the text is longer than maxBytes here.
std::string CutOnCharacterBoundary(const std::string& utf8, size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8;
  size_t end = maxBytes;
  // Step back over continuation bytes (10xxxxxx) to the start of the cut
  // character, which is then left out whole.
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return utf8.substr(0, end);
}

void FetchCabinetPartDescription() {
  if (gDescriptionFetched) return;
  TXString text = StringResLoader::GetLoader(11000)->LoadString(2);
  std::string utf8 = text.IsEmpty() ? std::string("CABINET") : text.GetStdString();
  // One byte is held back for the terminating zero, so at most 255 bytes of text are copied.
  utf8 = CutOnCharacterBoundary(utf8, sizeof gDescription - 1);
  std::memcpy(gDescription, utf8.data(), utf8.size());
  gDescription[utf8.size()] = 0;
  gDescriptionFetched = true;
}

TXString CabinetPartDescription() {
  FetchCabinetPartDescription();
  return TXString(gDescription);
}

// Clearing the flag makes the next CabinetPartDescription load the text from the resources again.
void ResetCabinetPartDescription() {
  gDescriptionFetched = false;
  gDescription[0] = 0;
}

}  // namespace Shelving

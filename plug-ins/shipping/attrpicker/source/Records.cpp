// Attached records: a pick-up keeps detached duplicates of the source's
// records (not those of parametric formats) with the size of their format;
// a put-down replaces the target's records of each format with a fresh
// duplicate, unless the source lies in another document.
#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TXResourceString.h"

namespace Attrpicker {

namespace {

constexpr int16_t kRecord = 48, kViewport = 122, kParametric = 86;

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

size_t FormatSize(KDObjectHandle format) {
  size_t bytes = 0;
  if (format) gSDK->GetObjectMemorySize(format, bytes);
  return bytes;
}

bool IsCallout(KDObjectHandle h) {
  if (!h || gSDK->GetObjectType(h) != kParametric) return false;
  KDObjectHandle record = gSDK->FindAuxObjectOfType(h, kRecord);
  KDObjectHandle format = record ? gSDK->GetObjectDefinition(record) : nullptr;
  TXString name;
  if (format) gSDK->GetObjectName(format, name);
  return name.GetStdString() == "Callout";
}

}  // namespace

void FreePickedRecords(PickedRecord& p) {
  for (PickedRecord::Record& r : p.records)
    if (r.copy) gSDK->DeleteObject(r.copy, false);
  p.records.clear();
}

void PickUpRecords(KDObjectHandle source, EyedropperState& state) {
  PickedRecord& p = state.picked;
  if (!On(state, kOtherRecord) && !On(state, kOtherPluginParameters) && !On(state, kOtherIFCData)) {
    if (IsCallout(source)) p.recordsDocument = gSDK->GetDrawingHeader();
    return;
  }
  p.recordsDocument = gSDK->GetDrawingHeader();
  if (p.recordsDocument || On(state, kOtherPluginParameters)) FreePickedRecords(p);
  if (!On(state, kOtherRecord)) return;
  std::vector<KDObjectHandle> records;
  for (KDObjectHandle a = JD_FirstAuxObject(gHostCallBack, source); a; a = gSDK->GetNextObject(a))
    if (gSDK->GetObjectType(a) == kRecord) records.push_back(a);
  for (KDObjectHandle r : records) {
    KDObjectHandle format = gSDK->GetObjectDefinition(r);
    if (!format || gSDK->IsParametricFormat(format)) continue;
    KDObjectHandle copy = gSDK->DuplicateObject(r);
    if (!copy) continue;
    JD_DetachAuxObject(gHostCallBack, copy, source);
    p.records.push_back(PickedRecord::Record{copy, format, FormatSize(format)});
  }
}

void ApplyRecords(KDObjectHandle target, EyedropperState& state) {
  PickedRecord& p = state.picked;
  if (!On(state, kOtherRecord) && !On(state, kOtherPluginParameters)) return;
  if (!On(state, kOtherRecord) && gSDK->GetObjectType(target) != kParametric) return;
  if (p.recordsDocument && gSDK->GetDrawingHeader() != p.recordsDocument &&
      gSDK->GetObjectType(target) != kViewport) {
    if (!state.otherDocumentReported) gSDK->ShowMessage(TXIndexedResourceString(11001, 5, 1));
    state.otherDocumentReported = 1;
    return;
  }
  if (!On(state, kOtherRecord)) return;
  for (const PickedRecord::Record& r : p.records) {
    // A format that changed since the pick-up is left alone.
    if (!r.copy || gSDK->GetObjectType(r.copy) != kRecord || FormatSize(r.format) != r.formatSize) continue;
    std::vector<KDObjectHandle> same;
    for (KDObjectHandle a = JD_FirstAuxObject(gHostCallBack, target); a; a = gSDK->GetNextObject(a))
      if (gSDK->GetObjectType(a) == kRecord && gSDK->GetObjectDefinition(a) == r.format) same.push_back(a);
    for (KDObjectHandle a : same) gSDK->DeleteObject(a, true);
    KDObjectHandle fresh = gSDK->DuplicateObject(r.copy);
    if (fresh) gSDK->AttachAuxObject(fresh, target);
  }
}

}  // namespace Attrpicker

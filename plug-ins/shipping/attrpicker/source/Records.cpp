// Attached records: a pick-up keeps detached duplicates of the source's
// records (not those of parametric formats) with the size of their format;
// a put-down replaces the target's records of each format with a fresh
// duplicate, unless the source lies in another document. A plug-in object
// source gives its parametric record, which a target of the same kind takes
// as far as its style leaves its parameters free; a site-model source gives
// its five settings blocks. The IFC data of a target are its own unless IFC
// data are transferred, and a plug-in object target hears of the transfer.
#include <cstring>

#include "ModuleLink.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IDTMSettings.h"
#include "IDTMSupport.h"
#include "IExtendedProps.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "RecordHandlers.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/tools/StyleSupport.h"

namespace Attrpicker {

namespace {

constexpr int16_t kRecord = 48, kViewport = 122, kParametric = 86;

bool On(const EyedropperState& s, int byte) { return IsOn(s.current, byte); }

size_t FormatSize(KDObjectHandle format) {
  size_t bytes = 0;
  if (format) gSDK->GetObjectMemorySize(format, bytes);
  return bytes;
}

// A plug-in object of that kind (universal name, case ignored).
bool IsKind(KDObjectHandle h, const char* name) {
  if (!h || gSDK->GetObjectType(h) != kParametric) return false;
  return YDFC::YDObjects::YDParametricObj(h).GetParametricName().EqualNoCase(TXString(name));
}
bool IsCallout(KDObjectHandle h) { return IsKind(h, "Callout"); }
bool IsSiteModel(KDObjectHandle h) { return IsKind(h, "DTM6"); }

template <class T>
T* Service(const YDIID& iid) {
  void* out = nullptr;
  return JD_YDQueryInterface(iid, &out) == 0 ? static_cast<T*>(out) : nullptr;
}

// The settings interface of a site-model object, counted; null when none.
IDTMSettings* SiteSettingsOf(KDObjectHandle h) {
  auto* support = Service<Yardlow::Extension::IDTMSupport>(IID_IDTMSupport);
  if (!support) return nullptr;
  IYDUnknown* settings = nullptr;
  // GetObjectInterface is operation 4 of the site-model support service.
  if (support->GetObjectInterface(h, IID_IDTMSettings, &settings) != 0) settings = nullptr;
  support->Release();
  return static_cast<IDTMSettings*>(settings);
}

void SendEyeDropperMessage(KDObjectHandle target, int32_t code, KDObjectHandle record, KDObjectHandle source) {
  auto* props = Service<IExtendedProps>(IID_IExtendedProps);
  if (!props) return;
  Yardlow::Extension::ParametricEyeDropperMessage message(code);
  message.fFirst = record;
  message.fSecond = source;
  int32_t result = 0;
  // SendParametricMessage is operation 31 of the extended-properties service.
  props->SendParametricMessage(target, &message, result);
  props->Release();
}

// The text of a field of a record by name; false when it has none.
bool ReadTextField(KDObjectHandle record, const TXString& field, int16_t& index, TXString& out) {
  TRecordHandler r(record);
  index = r.GetFieldIndex(field);
  if (index < 1) return false;
  TRecordItem item(r.GetFieldType(index), false, false);
  return r.GetFieldValue(index, item) && item.GetFormattedValue(out);
}
void WriteTextField(KDObjectHandle record, int16_t index, const TXString& text) {
  TRecordHandler r(record);
  TRecordItem item(r.GetFieldType(index), false, false);
  if (item.SetFormattedValue(text)) r.SetFieldValue(index, item);
}

KDObjectHandle RecordOfFormat(KDObjectHandle object, KDObjectHandle format) {
  for (KDObjectHandle a = gSDK->GetFirstAuxObject(object); a; a = gSDK->GetNextObject(a))
    if (gSDK->GetObjectType(a) == kRecord && gSDK->GetObjectDefinition(a) == format) return a;
  return nullptr;
}

// Every field's value of the record becomes its format's default.
void MakeValuesDefaults(KDObjectHandle record, KDObjectHandle format) {
  TRecordHandler values(record);
  TFormatHandler defaults(format);
  const int16_t count = defaults.GetNumFields();
  for (int16_t i = 1; i <= count; ++i) {
    uint8_t first = 0, second = 0;
    defaults.GetFieldFlagPair(i, first, second);
    TRecordItem item(defaults.GetFieldType(i), first != 0, second != 0);
    if (values.GetFieldValue(i, item)) defaults.SetFieldDefault(i, item);
  }
  // The format's numeric setting goes back to 0 with new defaults.
  // Operation 14 answers it; operation 13 takes the new value in its first
  // argument.
  if (defaults.Forward14(nullptr, nullptr, nullptr) > 0) defaults.Forward13(nullptr, nullptr, nullptr);
}

void FreeParameters(PickedRecord& p) {
  if (p.parameters.copy) gSDK->DeleteObject(p.parameters.copy, false);
  p.parameters = PickedRecord::Record{};
}

}  // namespace

void FreePickedRecords(PickedRecord& p) {
  for (PickedRecord::Record& r : p.records)
    if (r.copy) gSDK->DeleteObject(r.copy, false);
  p.records.clear();
  FreeParameters(p);
}

bool CopyParameterRecord(KDObjectHandle record, KDObjectHandle target) {
  KDObjectHandle format = record ? gSDK->GetObjectDefinition(record) : nullptr;
  if (!record || !target || !format) return false;
  TXString formatName;
  TFormatHandler(format).GetName(formatName);
  const bool stair = formatName.EqualNoCase(TXString("Stair"));
  const TXString uuidField("UUID");
  TXString uuid;
  int16_t uuidIndex = 0;
  bool uuidRead = false;
  SendEyeDropperMessage(target, 48, record, nullptr);
  // A styled target takes only the parameters its style leaves free.
  int32_t styleIndex = 0;
  if (gSDK->GetObjectStyleRef(target, styleIndex) && styleIndex > 0) {
    KDObjectHandle own = RecordOfFormat(target, format);
    KDObjectHandle style = nullptr;
    if (own && !gSDK->GetObjectStyle(target, style)) style = nullptr;
    YDFC::Tools::YDStyleSupport support;
    if (style) {
      // Settings that do not load leave every parameter free of the style:
      // the target still keeps its own record and takes the picked values.
      support.LoadFromStyle(style);
      if (stair) uuidRead = ReadTextField(own, uuidField, uuidIndex, uuid);
      TRecordHandler picked(record), mine(own);
      const int16_t count = picked.GetNumFields();
      for (int16_t i = 1; i <= count; ++i) {
        TXString name;
        picked.GetFieldName(i, name);
        int16_t setting = 0;
        support.GetParamSetting(name, setting);
        if (setting != 0) continue;
        TRecordItem from(picked.GetFieldType(i), false, false), to(mine.GetFieldType(i), false, false);
        TXString pickedText, ownText;
        if (!picked.GetFieldValue(i, from) || !from.GetFormattedValue(pickedText)) continue;
        mine.GetFieldValue(i, to);
        to.GetFormattedValue(ownText);
        // Code unit by code unit: a text that differs only in case is copied.
        if (pickedText.Compare(ownText) == 0) continue;
        if (to.SetFormattedValue(pickedText)) mine.SetFieldValue(i, to);
      }
      if (uuidRead) WriteTextField(own, uuidIndex, uuid);
      return false;
    }
  }
  // Otherwise the record replaces the target's own record of its format.
  KDObjectHandle own = RecordOfFormat(target, format);
  if (!own) return false;
  if (stair) uuidRead = ReadTextField(own, uuidField, uuidIndex, uuid);
  gSDK->DeleteObject(own, true);
  gSDK->AttachAuxObject(record, target);
  if (uuidRead) {
    TRecordHandler attached(record);
    const int16_t index = attached.GetFieldIndex(uuidField);
    if (index > 0) WriteTextField(record, index, uuid);
  }
  return true;
}

void PickUpRecords(KDObjectHandle source, EyedropperState& state) {
  PickedRecord& p = state.picked;
  // Site-model settings count only from the last pick-up.
  p.siteSettingsPicked = 0;
  if (!On(state, kOtherRecord) && !On(state, kOtherPluginParameters) && !On(state, kOtherIFCData)) {
    if (IsCallout(source)) p.recordsDocument = gSDK->GetDrawingHeader();
    return;
  }
  p.recordsDocument = gSDK->GetDrawingHeader();
  if (p.recordsDocument || On(state, kOtherPluginParameters)) FreePickedRecords(p);
  std::vector<KDObjectHandle> records;
  for (KDObjectHandle a = gSDK->GetFirstAuxObject(source); a; a = gSDK->GetNextObject(a))
    if (gSDK->GetObjectType(a) == kRecord) records.push_back(a);
  for (KDObjectHandle r : records) {
    KDObjectHandle format = gSDK->GetObjectDefinition(r);
    if (!format) continue;
    const bool parametric = gSDK->IsParametricFormat(format);
    if (On(state, kOtherRecord) && !parametric) {
      KDObjectHandle copy = gSDK->DuplicateObject(r);
      if (!copy) continue;
      gSDK->DetachAuxObject(copy, source);
      p.records.push_back(PickedRecord::Record{copy, format, FormatSize(format)});
    } else if (On(state, kOtherPluginParameters) && parametric) {
      KDObjectHandle copy = gSDK->DuplicateObject(r);
      if (!copy) continue;
      gSDK->DetachAuxObject(copy, source);
      FreeParameters(p);
      p.parameters = PickedRecord::Record{copy, format, FormatSize(format)};
      if (On(state, kPickupSetsDefault)) MakeValuesDefaults(copy, format);
    }
  }
  // A site model gives its settings.
  if (On(state, kOtherPluginParameters) && IsSiteModel(source)) {
    if (IDTMSettings* settings = SiteSettingsOf(source)) {
      int32_t (IDTMSettings::*const reads[5])(void*) = {
          &IDTMSettings::GetSiteSettings, &IDTMSettings::GetSurfaceSettings, &IDTMSettings::GetDisplaySettings,
          &IDTMSettings::GetContourSettings, &IDTMSettings::GetExtraSettings};
      bool all = true;
      for (size_t i = 0; i < kDTMSettingsBlockCount; ++i) {
        all = (settings->*reads[i])(p.siteSettings[i].data()) == 0 && all;
      }
      p.siteSettingsPicked = all ? 1 : 0;
      settings->Release();
    }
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
  // The records first: a plug-in target hears of its parameters with the
  // picked records already in place.
  if (On(state, kOtherRecord))
    for (const PickedRecord::Record& r : p.records) {
      // A format that changed since the pick-up is left alone.
      if (!r.copy || gSDK->GetObjectType(r.copy) != kRecord || FormatSize(r.format) != r.formatSize) continue;
      AttachRecordReplacing(gSDK->DuplicateObject(r.copy), target);
    }
  if (On(state, kOtherPluginParameters) && gSDK->GetObjectType(target) == kParametric) {
    if (p.parameters.copy) {
      KDObjectHandle fresh = gSDK->DuplicateObject(p.parameters.copy);
      // A duplicate the target did not take is not left lying about.
      if (fresh && !CopyParameterRecord(fresh, target)) gSDK->DeleteObject(fresh, false);
    }
    if (p.siteSettingsPicked && IsSiteModel(target))
      if (IDTMSettings* settings = SiteSettingsOf(target)) {
        int32_t (IDTMSettings::*const writes[5])(const void*) = {
            &IDTMSettings::SetSiteSettings, &IDTMSettings::SetSurfaceSettings, &IDTMSettings::SetDisplaySettings,
            &IDTMSettings::SetContourSettings, &IDTMSettings::SetExtraSettings};
        for (size_t i = 0; i < kDTMSettingsBlockCount; ++i) (settings->*writes[i])(p.siteSettings[i].data());
        settings->Release();
      }
  }
}

void AttachRecordReplacing(KDObjectHandle record, KDObjectHandle target) {
  KDObjectHandle format = record ? gSDK->GetObjectDefinition(record) : nullptr;
  // Without a record to put in their place the target keeps its own.
  if (!record || !target || !format) return;
  std::vector<KDObjectHandle> same;
  for (KDObjectHandle a = gSDK->FindAuxObjectOfType(target, kRecord); a;
       a = gSDK->FindNextAuxObjectOfType(gSDK->GetNextObject(a), kRecord))
    if (gSDK->GetObjectDefinition(a) == format) same.push_back(a);
  for (KDObjectHandle a : same) gSDK->DeleteObject(a, true);
  gSDK->AttachAuxObject(record, target);
}

// The target's own IFC record: the first whose format is named for the
// IFC data ("HRX_TIFC...", "HRX_IFC...", compared without regard to case);
// the host keeps an object's entity and property sets in that one record.
std::vector<KDObjectHandle> KeepOwnIFCRecords(KDObjectHandle target) {
  std::vector<KDObjectHandle> kept;
  for (KDObjectHandle a = gSDK->GetFirstAuxObject(target); a; a = gSDK->GetNextObject(a)) {
    KDObjectHandle format = gSDK->GetObjectType(a) == kRecord ? gSDK->GetObjectDefinition(a) : nullptr;
    if (!format) continue;
    TXString name;
    gSDK->GetObjectName(format, name);
    auto starts = [&](const char* prefix) {
      return name.Left(TXString(prefix).GetLength()).EqualNoCase(TXString(prefix));
    };
    if (!starts("HRX_TIFC") && !starts("HRX_IFC")) continue;
    KDObjectHandle copy = gSDK->DuplicateObject(a);
    if (copy) {
      gSDK->DetachAuxObject(copy, target);
      kept.push_back(copy);
    }
    break;
  }
  return kept;
}

void ApplyIFCData(KDObjectHandle target, const std::vector<KDObjectHandle>& ownIFC, EyedropperState& state) {
  auto* ifc = Service<IIFCSupport>(IID_IIFCSupport);
  KDObjectHandle source = ValidSource(state);
  if (!ifc || source == target) {
    for (KDObjectHandle r : ownIFC) gSDK->DeleteObject(r, false);
    if (ifc) ifc->Release();
    return;
  }
  // The IFC service's operation 21 (clear an object's IFC data) is our
  // IFC_DeleteIFCInfo, and its operation 24 (copy IFC data) our
  // IFC_CopyIFCData; our service table places them at slots 43 and 45.
  ifc->IFC_DeleteIFCInfo(target, false);
  for (KDObjectHandle r : ownIFC) gSDK->AttachAuxObject(r, target);
  if (On(state, kOtherIFCData)) {
    if (source) ifc->IFC_CopyIFCData(source, target, true);
  } else {
    ifc->IFC_CopyIFCData(target, target, true);
  }
  ifc->Release();
}

// Every target hears that a transfer ended; a plug-in object learns the
// source when it takes plug-in parameters, a callout always.
void NotifyParametricTarget(KDObjectHandle target, EyedropperState& state) {
  KDObjectHandle source = nullptr;
  if (gSDK->GetObjectType(target) == kParametric && (On(state, kOtherPluginParameters) || IsCallout(target)))
    source = ValidSource(state);
  SendEyeDropperMessage(target, 51, nullptr, source);
}

}  // namespace Attrpicker

/*
 * Links tag labels to the objects they tag and keeps track of which parameter fills which label
 * field. The link is a host association: a label walks its associations to find the tagged object,
 * and CObjTagLabelAssoc then supplies the anchor point and a provider that lists the object's
 * parameters and turns their values into text. CDataParamAssociation holds the field assignments
 * in memory: its constructor loads them from a record on the object, and changes reach the record
 * through Save. Loading, saving and translating share one key layout, so they must change
 * together.
 */
#include "data/TagLabelData.h"

#include <cfloat>

#include "HostArgumentTable.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/IrrigationUnits.h"
#include "data/ParamUnitKinds.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydfc/tools/StringConv.h"

namespace Irrigation::Data {

using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::Tools::YDDataSerializerSimple;
using YDFC::YDObjects::YDParametricObj;
using Path = YDDataSerializerSimple::Path;
using namespace Yardlow::Extension;

namespace {

// First element of a record path, the second being the entry's index. Stored records depend on
// both group numbers, so changing one would leave existing entries unread.
constexpr int16_t kFieldsGroup = 4096;
constexpr int16_t kDefaultsGroup = 8192;
constexpr int16_t kTagLabelFormatVariable = 163;

// Adding and removing differ only in the operation code; the cells hold the tagged object, the
// association kind and the label, in that order. The host's answer is dropped, so callers don't
// learn of a failure.
void AssociationRequest(int16_t operation, KDObjectHandle tagged, KDObjectHandle label) {
  HostArgumentTable table;
  table.operation = operation;
  table.cells[0].SetHandle(tagged);
  table.cells[1].value = uint64_t(kTaggedByAssociation);
  table.cells[2].SetHandle(label);
  JD_HostRequest(gHostCallBack, kTagAssociationRequest, &table, nullptr);
}

YDTransformMatrix MatrixOf(KDObjectHandle h) {
  TransformMatrix m{};
  gSDK->GetObjectMatrix(h, m);
  return YDTransformMatrix(m);
}

// One assignment from keys first, first+1, ... of an entry.
CDataParamAssociation::SEntry ReadEntry(YDDataSerializerSimple& data, const Path& p, size_t first) {
  // The eight values sit at first to first + 7: keys 1 to 8 for a field entry, 3 to 10 for a
  // default, whose keys 0 to 2 hold the object type, name and field number. A missing key yields
  // the fallback given here, so a sparse entry still loads.
  CDataParamAssociation::SEntry e;
  e.valueType = CDataParamAssociation::EValueType(data.GetInt16(p, first, int16_t(2)));
  e.paramName = data.GetText(p, first + 1, TXString());
  e.recordName = data.GetText(p, first + 2, TXString());
  e.customValue = data.GetText(p, first + 3, TXString());
  e.showUnits = data.GetBool(p, first + 4, true);
  e.writeToRecord = data.GetBool(p, first + 5, false);
  e.writeRecordName = data.GetText(p, first + 6, TXString());
  e.writeFieldName = data.GetText(p, first + 7, TXString());
  return e;
}

// Must mirror ReadEntry key for key. The texts land at first + 1, 2, 3, 6 and 7, and TranslateData
// lists those same positions as plain numbers.
void WriteEntry(YDDataSerializerSimple& data, const Path& p, size_t first, const CDataParamAssociation::SEntry& e) {
  data.SetInt16(p, first, int16_t(e.valueType));
  data.SetText(p, first + 1, e.paramName);
  data.SetText(p, first + 2, e.recordName);
  data.SetText(p, first + 3, e.customValue);
  data.SetBool(p, first + 4, e.showUnits);
  data.SetBool(p, first + 5, e.writeToRecord);
  data.SetText(p, first + 6, e.writeRecordName);
  data.SetText(p, first + 7, e.writeFieldName);
}

// The groups hold at most one entry per 16-bit index.
constexpr int32_t kMaxEntries = 32767;

}  // namespace

void AddTagLabelAssociation(KDObjectHandle tagged, KDObjectHandle label) {
  AssociationRequest(kAssociateOperation, tagged, label);
}

void RemoveTagLabelAssociation(KDObjectHandle tagged, KDObjectHandle label) {
  AssociationRequest(kDissociateOperation, tagged, label);
}

// The profile group may itself be the symbol instance or a group holding one. Only direct members
// are searched and the first match wins; null comes back for a null label, no profile group or no
// symbol.
KDObjectHandle GetTagLabelSymbolInstance(KDObjectHandle label) {
  constexpr int16_t kSymbolInstanceType = 15;
  KDObjectHandle design = label ? JD_GetCustomObjectProfileGroup(gHostCallBack, label) : nullptr;
  if (!design || gSDK->GetObjectType(design) == kSymbolInstanceType) return design;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(design); m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) == kSymbolInstanceType) return m;
  return nullptr;
}

// --- the tagged object's view ---

CObjTagLabelAssoc::~CObjTagLabelAssoc() {
  // fProvider may be the same pointer as fOwnProvider or one borrowed from an extension, so the
  // delete goes through fOwnProvider alone.
  delete fOwnProvider;
  fOwnProvider = nullptr;
  fProvider = nullptr;
}

// Parametric objects are anchored at their matrix offset, except those with a "Slab" record
// format, which like plain objects use the minimum corner of their bounding cube. That point is in
// the container's coordinates until CarryPointOut moves it outwards. Without an object the result
// is the origin.
YDPoint3D CObjTagLabelAssoc::GetAnchorPoint() const {
  YDPoint3D p(0, 0, 0);
  if (!fObject) return p;
  if (YDParametricObj::IsParametricObject(fObject) && !YDParametricObj::GetParametricRecordFormat(fObject, "Slab")) {
    p = MatrixOf(fObject).GetOffset();
  } else {
    WorldCube cube;
    cube.maxX = cube.maxY = cube.maxZ = -DBL_MAX;
    cube.minX = cube.minY = cube.minZ = DBL_MAX;
    gSDK->GetObjectCube(fObject, cube);
    p = YDPoint3D(cube.minX, cube.minY, cube.minZ);
  }
  return CarryPointOut(p);
}

// Applies the matrix of each container from the inside out, but keeps the point only as it stands
// after a parametric container. With x = 1 in a group shifted by 2, inside a parametric object
// shifted by 10, inside a group shifted by 100, q runs 3, 13, 113 and the result is 13. With no
// parametric container the point returns unchanged.
YDPoint3D CObjTagLabelAssoc::CarryPointOut(const YDPoint3D& p) const {
  YDPoint3D result = p, q = p;
  if (!fObject) return result;
  for (KDObjectHandle c = gSDK->GetParentObject(fObject); c; c = gSDK->GetParentObject(c)) {
    q = MatrixOf(c).TransformPoint(q);
    if (gSDK->GetObjectType(c) == kParametricObjectType) result = q;
  }
  return result;
}

// The provider is made on first use and kept. The object is set again on each call, since a
// provider borrowed from an extension may have been pointed at another object meanwhile. Null
// means the object is missing, isn't parametric or no provider could be made.
IProviderTagLabel* CObjTagLabelAssoc::GetProvider() {
  if (!fProvider && fObject && gSDK->GetObjectType(fObject) == kParametricObjectType) CreateProvider();
  if (!fProvider) return nullptr;
  fProvider->SetObject(fObject);
  return fProvider;
}

// The extension that defines the object's kind may hand out a provider of
// its own (borrowed: the extension keeps it while the host keeps the
// extension); otherwise the default one serves. No extension of this module
// hands one out. Without the host's extended-properties service the object's
// extension cannot be asked, and no provider is made.
void CObjTagLabelAssoc::CreateProvider() {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &raw) != 0 || !raw) return;
  auto* props = static_cast<IExtendedProps*>(raw);
  int32_t codeRef = 0;
  int16_t extensionID = 0;
  Yardlow::Extension::IExtension* extension = nullptr;
  // The association's account asks GetParametricIndex, then
  // GetParametricExtension; the extended-properties service's own account
  // names them GetExtensionIDForCodeRef and GetExtensionByID, and those hold.
  if (props->GetCodeRefID(fObject, codeRef) == 0 && props->GetExtensionIDForCodeRef(codeRef, extensionID) == 0)
    extension = props->GetExtensionByID(extensionID);
  if (extension) {
    if (Yardlow::Extension::IEventSink* sink = extension->GetEventSink(IID_IProviderTagLabel)) {
      fProvider = static_cast<IProviderTagLabel*>(sink);
      sink->Release();
    }
  }
  if (!fProvider) {
    // If this allocation fails, fProvider stays null and the next GetProvider call tries again.
    fOwnProvider = new (std::nothrow) CProvider_ParametricNode();
    fProvider = fOwnProvider;
  }
  props->Release();
}

// Holds one counted reference to the units service until the destructor. It may be null, which
// GetParamValueText allows for.
CObjTagLabelAssoc::CProvider_ParametricNode::CProvider_ParametricNode() : fUnits(QueryUnitsInterface()) {}

CObjTagLabelAssoc::CProvider_ParametricNode::~CProvider_ParametricNode() {
  if (fUnits) fUnits->Release();
}

void CObjTagLabelAssoc::CProvider_ParametricNode::SetObject(KDObjectHandle h) {
  fObject = std::make_shared<YDParametricObj>(h);
}

void CObjTagLabelAssoc::CProvider_ParametricNode::GetUniversalName(TXString& out) {
  out = fObject ? fObject->GetParametricName() : TXString();
}

// Hides parameters without a localized name and those whose name starts with "__" and has at least
// one more character. The count and both index lookups rest on this one test, which keeps them in
// step.
bool CObjTagLabelAssoc::CProvider_ParametricNode::IsListedParam(size_t i) const {
  if (!fObject || i >= fObject->GetParamCount()) return false;
  const TXString name = fObject->GetParamName(int64_t(i));
  const bool internal = name.GetLength() >= 3 && name.Left(2) == TXString("__");
  return !internal && !fObject->GetParamLocalizedName(int64_t(i)).IsEmpty();
}

// Turns a position among the listed parameters into the object's own index. With A, __B and C,
// where A and C have localized names, position 1 gives index 2. The counter advances only on
// listed parameters, because && skips it for the others; past the end the result is -1.
int64_t CObjTagLabelAssoc::CProvider_ParametricNode::ListedIndex(size_t n) const {
  if (!fObject) return -1;
  size_t seen = 0;
  for (size_t i = 0; i < fObject->GetParamCount(); ++i)
    if (IsListedParam(i) && seen++ == n) return int64_t(i);
  return -1;
}

size_t CObjTagLabelAssoc::CProvider_ParametricNode::GetParamCount() {
  if (!fObject) return 0;
  size_t n = 0;
  for (size_t i = 0; i < fObject->GetParamCount(); ++i) n += IsListedParam(i) ? 1 : 0;
  return n;
}

void CObjTagLabelAssoc::CProvider_ParametricNode::GetParamName(TXString& out, size_t index) {
  const int64_t i = ListedIndex(index);
  // A missing object also yields -1, so fObject is not dereferenced when null.
  out = i < 0 ? TXString() : fObject->GetParamName(i);
}

void CObjTagLabelAssoc::CProvider_ParametricNode::GetParamLocalizedName(TXString& out, size_t index) {
  const int64_t i = ListedIndex(index);
  out = i < 0 ? TXString() : fObject->GetParamLocalizedName(i);
}

void CObjTagLabelAssoc::CProvider_ParametricNode::GetParamValueText(TXString& out, const TXString& paramName,
                                                                     bool withUnit) {
  out = TXString();
  if (!fObject) return;
  const ParamUnitKindTable& table = GetParamUnitKindTable();
  const int16_t kind = fObject->GetObjectProperty1165();
  const int32_t type = fObject->GetParamType(paramName);
  // Has to be a named local: it keeps the host's unit-mark setting in force for the texts made
  // below and puts the old one back on every return path.
  const CUnitMarkScope marks(withUnit);
  if (IsMeasureField(type)) {
    MeasureFieldText(type, fObject->GetParamReal(paramName), out);
    return;
  }
  switch (type) {
    case kFieldLongInt:
    case kFieldBoolean:
    case kFieldReal: {
      // The unit kind depends on the object kind and the parameter name together, so the same name
      // can carry different units in different objects. Listed integers and booleans are also read
      // as reals here.
      auto it = table.find(ParamUnitKindKey(kind, paramName));
      // Without the units service the value is shown as the host's text
      // of the number rather than not at all.
      if (it != table.end() && fUnits)
        fUnits->FormatValue(it->second, fObject->GetParamReal(paramName), out, withUnit);
      else
        out = fObject->GetParamString(paramName);
      break;
    }
    case kFieldPopUp: {
      const TXString value = fObject->GetParamString(paramName);
      // GetParamLocalizedChoice in the association's account; the parametric
      // object's own account names it GetChoiceDisplayName, and that holds.
      if (!fObject->GetChoiceDisplayName(paramName, value, out)) out = value;
      break;
    }
    default:
      out = fObject->GetParamTextValue(paramName);
      break;
  }
}

CUnitMarkScope::CUnitMarkScope(bool withUnit) {
  // The old value must be read before the new one is set, as the destructor writes it back. Nested
  // scopes therefore unwind correctly, innermost first.
  gSDK->GetHostVariable(kTagLabelFormatVariable, &fSaved);
  const uint8_t asked = withUnit ? 1 : 0;
  gSDK->SetHostVariable(kTagLabelFormatVariable, &asked);
}

CUnitMarkScope::~CUnitMarkScope() { gSDK->SetHostVariable(kTagLabelFormatVariable, &fSaved); }

// Must accept the same types as MeasureFieldText: GetParamValueText relies on this answer and
// ignores the other's result, so a type listed here alone would show as empty text.
bool IsMeasureField(int32_t fieldType) {
  switch (fieldType) {
    case kFieldCoordDisp:
    case kFieldCoordLocX:
    case kFieldCoordLocY:
    case kFieldAngle:
    case kFieldArea:
    case kFieldVolume: return true;
    default: return false;
  }
}

// For other field types it returns false and leaves out untouched.
bool MeasureFieldText(int32_t fieldType, double value, TXString& out) {
  using YDFC::Tools::YDStringConv;
  switch (fieldType) {
    case kFieldCoordDisp:
    case kFieldCoordLocX:
    case kFieldCoordLocY: out = YDStringConv(value).GetDimensionText(); return true;
    // The association's account formats an angle with GetDimensionText(format)
    // (the host's angle text); the conversion's own account names that text
    // GetAngleText, and that name holds.
    case kFieldAngle: out = YDStringConv(value).GetAngleText(); return true;
    case kFieldArea: out = YDStringConv(value).GetAreaText(false); return true;
    case kFieldVolume: out = YDStringConv(value).GetVolumeText(); return true;
    default: return false;
  }
}

// --- field assignments ---

bool CDataParamAssociation::TObjectKey::operator<(const TObjectKey& o) const {
  // Type decides first, then the name in the text's own order, which ignores case. Names that
  // differ only in case thus share one set of defaults.
  if (objectType != o.objectType) return objectType < o.objectType;
  return universalName < o.universalName;
}

CDataParamAssociation::CDataParamAssociation(KDObjectHandle object) : fAssocObject(object) {
  if (!object) return;
  YDDataSerializerSimple data(object, kTagLabelRecordTag);
  if (!data.Load()) return;
  // Reading stops at the first index without key 0, so entries must be stored without gaps. The
  // bound keeps i at 32766 or less, which fits the 16-bit index. An entry numbered 0 is skipped
  // without ending the loop, and a repeated number takes the later entry.
  for (int32_t i = 0; i < kMaxEntries && data.HasValue(Path{kFieldsGroup, int16_t(i)}, 0); ++i) {
    const Path p{kFieldsGroup, int16_t(i)};
    const int32_t number = data.GetInt32(p, 0, 0);
    if (number != 0) fFields[uint32_t(number)] = ReadEntry(data, p, 1);
  }
  for (int32_t j = 0; j < kMaxEntries && data.HasValue(Path{kDefaultsGroup, int16_t(j)}, 0); ++j) {
    const Path p{kDefaultsGroup, int16_t(j)};
    TObjectKey key;
    // Keeps the low byte as a signed number: 86 stays 86, 300 becomes 44 and 200 becomes -56.
    // HasDefaultsFor narrows the same way so that its comparison agrees with the loaded keys.
    key.objectType = int8_t(uint8_t(data.GetInt32(p, 0, 0) & 0xFF));
    key.universalName = data.GetText(p, 1, TXString());
    if (key.objectType == 0) continue;
    const int32_t number = data.GetInt32(p, 2, 0);
    if (number != 0) fDefaults[key][uint32_t(number)] = ReadEntry(data, p, 3);
  }
}

void CDataParamAssociation::Save() {
  if (!fAssocObject) return;
  YDDataSerializerSimple data(fAssocObject, kTagLabelRecordTag);
  // Stored entries are dropped first; otherwise assignments removed from the maps would survive
  // behind the shorter new list.
  data.Clear();
  int32_t i = 0;
  for (const auto& [number, entry] : fFields) {
    if (i >= kMaxEntries) break;
    const Path p{kFieldsGroup, int16_t(i++)};
    data.SetInt32(p, 0, int32_t(number));
    WriteEntry(data, p, 1, entry);
  }
  int32_t j = 0;
  for (const auto& [key, fields] : fDefaults) {
    // Skipped before j advances, so the written indices stay consecutive, as the loader needs.
    if (key.objectType <= 0) continue;
    for (const auto& [number, entry] : fields) {
      if (j >= kMaxEntries) break;
      const Path p{kDefaultsGroup, int16_t(j++)};
      data.SetInt32(p, 0, int32_t(key.objectType));
      data.SetText(p, 1, key.universalName);
      data.SetInt32(p, 2, int32_t(number));
      WriteEntry(data, p, 3, entry);
    }
  }
  data.Save(false);
}

bool CDataParamAssociation::HasStoredData(KDObjectHandle object) {
  if (!object) return false;
  // Entries are numbered from 0 without gaps, so looking at index 0 of both groups is enough.
  YDDataSerializerSimple data(object, kTagLabelRecordTag);
  return data.HasValue(Path{kFieldsGroup, 0}, 0) || data.HasValue(Path{kDefaultsGroup, 0}, 0);
}

bool CDataParamAssociation::HasDefaultsFor(KDObjectHandle object, const TObjectKey& key) {
  if (!object) return false;
  YDDataSerializerSimple data(object, kTagLabelRecordTag);
  // Scans the record directly instead of building the maps, and compares names without case to
  // match the order of TObjectKey.
  for (int32_t j = 0; j < kMaxEntries && data.HasValue(Path{kDefaultsGroup, int16_t(j)}, 0); ++j) {
    const Path p{kDefaultsGroup, int16_t(j)};
    const int8_t type = int8_t(uint8_t(data.GetInt32(p, 0, 0) & 0xFF));
    if (type == key.objectType && data.GetText(p, 1, TXString()).EqualNoCase(key.universalName)) return true;
  }
  return false;
}

// With a provider the key is its type and universal name; otherwise it is the host's object type
// with an empty name. The text is copied into key before assoc goes, since assoc may own the
// provider.
CDataParamAssociation::TObjectKey CDataParamAssociation::KeyOf(KDObjectHandle object) {
  TObjectKey key;
  CObjTagLabelAssoc assoc(object);
  if (IProviderTagLabel* provider = assoc.GetProvider()) {
    key.objectType = int8_t(provider->GetObjectType());
    provider->GetUniversalName(key.universalName);
  } else if (object) {
    key.objectType = int8_t(gSDK->GetObjectType(object));
  }
  return key;
}

// --- the label ---

KDObjectHandle CDatamarkLabel::GetTaggedObject(YDPoint3D* anchor, bool inLabelCoordinates) {
  KDObjectHandle label = GetHandle();
  if (!label) return nullptr;
  YDTransformMatrix m;
  GetEntityMatrix(m);
  KDObjectHandle tagged = nullptr;
  const int16_t n = gSDK->GetAssociationCount(label);
  // The first association of the tagging kind with a live handle wins; other kinds and null
  // handles are passed over.
  for (int16_t i = 0; i < n && !tagged; ++i) {
    int16_t kind = 0, value = 0;
    KDObjectHandle object = gSDK->GetAssociation(label, i, kind, value);
    if (kind == kTagsAssociation && object) tagged = object;
  }
  if (!tagged) return nullptr;
  // The anchor is written only when a tagged object was found, so callers must check the returned
  // handle before using it.
  if (anchor) {
    *anchor = CObjTagLabelAssoc(tagged).GetAnchorPoint();
    // For an unrotated label at x = 10, an anchor at x = 13 becomes x = 3.
    if (inLabelCoordinates) *anchor = m.InverseTransformPoint(*anchor);
  }
  return tagged;
}

// --- translation of older records ---

void CDatamarkLabelTranslate::GetTranslatedTags(std::vector<int32_t>& tags) { tags.push_back(kTagLabelRecordTag); }

void CDatamarkLabelTranslate::TranslateData(int32_t, YDDataSerializerSimple& data) {
  auto convert = [&data](const Path& p, size_t key) { return data.HasValue(p, key) && data.ConvertText(p, key); };
  // Key 2, the parameter name, drives the loop: a missing or failed conversion there ends it,
  // while failures in the other texts are ignored. The keys follow from WriteEntry with first = 1.
  for (int32_t i = 0; i < kMaxEntries && convert(Path{kFieldsGroup, int16_t(i)}, 2); ++i)
    for (size_t key : {3, 4, 7, 8}) convert(Path{kFieldsGroup, int16_t(i)}, key);
  // Here key 1, the universal name, drives the loop, and first = 3 moves the entry's texts to 4,
  // 5, 6, 9 and 10. Key 2 is a number and is left alone.
  for (int32_t j = 0; j < kMaxEntries && convert(Path{kDefaultsGroup, int16_t(j)}, 1); ++j)
    for (size_t key : {4, 5, 6, 9, 10}) convert(Path{kDefaultsGroup, int16_t(j)}, key);
}

}  // namespace Irrigation::Data

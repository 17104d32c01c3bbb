// The georeferencing record, its tree and its stored forms.
#include "Data/GeoRefData.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GDALBase.h"
#include "Data/GISConstants.h"
#include "Data/ProjectionRepository.h"
#include "Data/SpatialReference.h"
#include "ydfc/objects/YDLayerObj.h"

namespace Data {

using YDFC::Tools::YDDataSerializer;
using CGroup = YDDataSerializer::CGroup;
using CValue = YDDataSerializer::CValue;

namespace {

// Moves a georeferencing record between its fields and a serializer tree, which is kept as
// attached data of a layer or of the drawing header, or exchanged as XML. Saving builds the tree
// from the fields and writes its bytes; loading parses the bytes, and ReadTree then copies the
// tree into the fields. ReadTree leaves a field alone when its group is absent, so the loading
// paths here reset the record first. Group numbers and value positions belong to the stored
// format, and changing them breaks the reading of existing binary records.
enum : uint16_t { kGroupRef = 0x1100, kGroupOptions = 0x1200, kGroupProjection = 0x1300, kGroupParams = 0x1301,
                  kGroupParam = 0x1302 };
// The order must match ETransferMode (0 None, 1 All_, 2 Move), because WriteTree and ReadTree both
// pass these texts as labels by position.
const char* const kTransferTexts[] = {"None", "All_", "Move"};

bool IsLayer(KDObjectHandle h) { return h && YDFC::YDObjects::YDLayerObj::IsLayerObject(h); }

// A null handle stands for the document. Without the host interface the result is null, which the
// functions that use the owner test for.
KDObjectHandle OwnerOf(KDObjectHandle handle) { return handle ? handle : (gSDK ? gSDK->GetDrawingHeader() : nullptr); }

// The bytes of an attached record (the handle points at the block's pointer).
const uint8_t* RecordBytes(KDObjectHandle record, size_t& size) {
  size = 0;
  if (!record || !gSDK) return nullptr;
  gSDK->GetObjectMemorySize(record, size);
  return *reinterpret_cast<uint8_t* const*>(record);
}

bool StoredTree(KDObjectHandle owner, YDDataSerializer& into) {
  if (!owner || !gSDK) return false;
  KDObjectHandle record = gSDK->FindAttachedData(owner, CGeoRefData::kRecordTag);
  size_t size = 0;
  const uint8_t* bytes = RecordBytes(record, size);
  return bytes && ParseStoredTree(bytes, size, into);
}

void DeleteRecords(KDObjectHandle owner) {
  if (!owner || !gSDK) return;
  // Repeats until no record is found, so a duplicate on the same owner cannot turn up in a later
  // lookup. The undo recording must come before the deletion, while the object still exists.
  while (KDObjectHandle record = gSDK->FindAttachedData(owner, CGeoRefData::kRecordTag)) {
    gSDK->RecordObjectBeforeDelete(record);
    gSDK->DeleteObject(record, true);
    if (gSDK->FindAttachedData(owner, CGeoRefData::kRecordTag) == record) break;  // a host that keeps it
  }
}

// A value found by name only (the position is not a fall-back).
CValue* ValueNamed(const CGroup& group, const char* name) {
  TXString wanted(name);
  for (size_t i = 0; i < group.GetValueCount(); ++i)
    if (CValue* v = group.GetValueAt(i); v && v->GetName().EqualNoCase(wanted)) return v;
  return nullptr;
}

TXString TextOf(const CGroup& group, size_t position, const char* name) {
  CValue* v = group.FindValue(position, name);
  return v ? v->GetText() : TXString();
}

// A missing value counts as 0. Text is parsed, so "45.5" from XML gives 45.5, while raw bytes are
// taken as a double only when there are exactly eight of them.
double NumberOf(const CGroup& group, size_t position, const char* name) {
  CValue* v = group.FindValue(position, name);
  if (!v) return 0;
  if (v->GetType() == CValue::kText || v->IsFromText()) return v->GetText().atof();
  // The binary form keeps a double as its eight bytes.
  if (v->GetType() == CValue::kRaw && v->GetSize() != sizeof(double)) return v->GetText().atof();
  return v->GetDouble();
}

bool IsTrue(const TXString& text) { return text.EqualNoCase(TXString("true")); }

TXString BoolText(bool value) { return TXString(value ? "true" : "false"); }

// "Param" optionally followed by decimal digits.
bool IsParamGroupName(const TXString& name) {
  // "Param" and "param12" pass, while "Params" and "ParamX" fail at their sixth character.
  if (name.GetLength() < 5 || !name.Left(5).EqualNoCase(TXString("Param"))) return false;
  for (size_t i = 5; i < name.GetLength(); ++i)
    if (name[i] < u'0' || name[i] > u'9') return false;
  return true;
}

}  // namespace

bool ParseStoredTree(const uint8_t* bytes, size_t size, YDDataSerializer& into) {
  // A record of the header alone holds no tree.
  if (!bytes || size <= CGeoRefData::kRecordHeader) return false;
  into.Clear();
  // The tree starts right after the 84 header bytes, so a block of 100 bytes leaves 16 to parse. A
  // failed read clears the tree again, so no half-read content stays behind.
  if (into.ReadFrom(bytes + CGeoRefData::kRecordHeader, size - CGeoRefData::kRecordHeader)) return true;
  into.Clear();
  return false;
}

CGeoRefData::CGeoRefData() {
  ResetToDefaults();
  if (Load())
    ReadTree();
  else
    LoadDefaults();
}

CGeoRefData::CGeoRefData(KDObjectHandle layer) {
  ResetToDefaults();
  // A handle that is not a layer becomes null here, and the record then behaves as the document's.
  SetLayer(layer);
  if (fLayer && Load()) {
    ReadTree();
    return;
  }
  if (!fLayer) {
    if (Load())
      ReadTree();
    else
      LoadDefaults();
    return;
  }
  // The layer has no readable record, so the document's values are taken over. CopyValues leaves
  // fLayer alone, which means a later Save still writes to the layer.
  CGeoRefData document;
  CopyValues(document);
}

// Keeps the whole coordinate system as WKT text in the parameters and derives the origin by
// transforming one point back to latitude and longitude. A null argument leaves plain defaults; a
// failed export leaves the projection name set but no parameters. If the transformation cannot be
// made or fails, the origin stays at 0, 0.
CGeoRefData::CGeoRefData(const OGRSpatialReference* spatialReference) {
  ResetToDefaults();
  if (!spatialReference) return;
  fProjectionName = TXString(Keys::kWKT);
  char* wkt = nullptr;
  if (spatialReference->exportToWkt(&wkt) != OGRERR_NONE || !wkt) {
    CPLFree(wkt);
    return;
  }
  SetParam(TXString(Keys::kFunction), TXString(Keys::kSetWKT));
  SetParam(TXString(Keys::kWKT), TXString(wkt));
  CPLFree(wkt);
  std::unique_ptr<OGRSpatialReference> geographic(spatialReference->CloneGeogCS());
  if (!geographic) return;
  // Both sides need the traditional axis order, so that x comes out as longitude and y as latitude
  // whatever order the coordinate system itself defines.
  geographic->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRSpatialReference source(*spatialReference);
  source.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> toGeographic(
      OGRCreateCoordinateTransformation(&source, geographic.get()));
  if (!toGeographic) return;
  // The point at the false easting and northing is the projection's own origin. For UTM zone 33
  // north that is x 500000, y 0, which transforms to longitude 15, latitude 0.
  double x = spatialReference->GetProjParm(SRS_PP_FALSE_EASTING, 0);
  double y = spatialReference->GetProjParm(SRS_PP_FALSE_NORTHING, 0);
  if (toGeographic->Transform(1, &x, &y)) {
    fOrgLon = x;
    fOrgLat = y;
  }
}

CGeoRefData::CGeoRefData(const CGeoRefData& other) : fLayer(other.fLayer) { CopyValues(other); }

// Unlike the copy constructor, assignment keeps the target's own layer, so values can be copied
// between layers without redirecting where the target is saved.
CGeoRefData& CGeoRefData::operator=(const CGeoRefData& other) {
  if (this != &other) CopyValues(other);
  return *this;
}

CGeoRefData::~CGeoRefData() = default;

void CGeoRefData::CopyValues(const CGeoRefData& other) {
  fUseDoc = other.fUseDoc;
  fOrgLat = other.fOrgLat;
  fOrgLon = other.fOrgLon;
  fAngNorth = other.fAngNorth;
  fTransferMode = other.fTransferMode;
  fProjectionName = other.fProjectionName;
  fUseOrigin = other.fUseOrigin;
  fTransfImage = other.fTransfImage;
  fParams = other.fParams;
}

void CGeoRefData::SetProjectionName(const TXString& name) {
  // A name that differs only in case changes nothing, so parameters already edited survive. To
  // keep particular parameters with a new name, set them after this call, which empties them.
  if (name.EqualNoCase(fProjectionName)) return;
  fProjectionName = name;
  fParams.clear();
  std::vector<TXString> names, values;
  if (CGeoRefProjectionRepository::Instance().GetParams(name, names, values))
    for (size_t i = 0; i < names.size() && i < values.size(); ++i) SetParam(names[i], values[i]);
}

void CGeoRefData::SetLayer(KDObjectHandle layer) { fLayer = IsLayer(layer) ? layer : nullptr; }

TXString CGeoRefData::GetParam(const TXString& name) const {
  auto it = fParams.find(name);
  return it == fParams.end() ? TXString() : it->second;
}

bool CGeoRefData::FindParam(const TXString& name, TXString& out) const {
  auto it = fParams.find(name);
  if (it == fParams.end()) return false;
  out = it->second;
  return true;
}

void CGeoRefData::SetParam(const TXString& name, const TXString& value) {
  auto it = fParams.find(name);
  if (it != fParams.end())
    it->second = value;
  else
    fParams.emplace(name, value);
}

void CGeoRefData::CopyParamsTo(CGeoRefData& other) const { other.fParams = fParams; }

void CGeoRefData::ResetToDefaults() {
  fUseDoc = true;
  fOrgLat = fOrgLon = fAngNorth = 0;
  fTransferMode = kTransferAll;
  fProjectionName.Clear();
  fUseOrigin = true;
  fTransfImage = true;
  fParams.clear();
}

// The layer is not compared, so records of two different layers can count as equal.
bool CGeoRefData::Differs(const CGeoRefData& other, bool exactTexts) const {
  if (fUseDoc != other.fUseDoc) return true;
  // An exact comparison, in which a NaN never equals anything.
  if (!(fOrgLat == other.fOrgLat) || !(fOrgLon == other.fOrgLon) || !(fAngNorth == other.fAngNorth)) return true;
  if (fTransferMode != other.fTransferMode) return true;
  auto same = [exactTexts](const TXString& a, const TXString& b) { return exactTexts ? a == b : a.EqualNoCase(b); };
  if (!same(fProjectionName, other.fProjectionName)) return true;
  if (fParams.size() != other.fParams.size()) return true;
  // Both maps are sorted by the same comparison and have equal sizes by now, so walking them side
  // by side pairs matching keys and b cannot run past its end.
  for (auto a = fParams.begin(), b = other.fParams.begin(); a != fParams.end(); ++a, ++b)
    if (!same(a->first, b->first) || !same(a->second, b->second)) return true;
  if (fUseOrigin != other.fUseOrigin) return true;
  return fTransfImage != other.fTransfImage;
}

KDObjectHandle CGeoRefData::Owner() const { return OwnerOf(fLayer); }

void CGeoRefData::WriteTree() {
  // The tree is rebuilt from the fields each time, so anything put directly into the serializer is
  // lost here.
  CGroup* root = fSerializer.GetRoot();
  root->Clear();
  YDFC::Tools::YDDataSerializerContext* context = root->GetContext();
  CGroup* ref = root->AddGroup(kGroupRef, "Ref");
  // The positions 0 to 4 must agree with those ReadTree asks for, since they are all that
  // identifies a value in the binary form.
  ref->AddValue(CValue(context, BoolText(fUseDoc)), 0, "UseDoc");
  ref->AddValue(CValue(context, fOrgLat), 1, "OrgLat");
  ref->AddValue(CValue(context, fOrgLon), 2, "OrgLon");
  ref->AddValue(CValue(context, fAngNorth), 3, "AngNorth");
  ref->AddValue(CValue(context, BoolText(fUseOrigin)), 4, "UseOrigin");
  CGroup* options = root->AddGroup(kGroupOptions, "Options");
  // The mode's name, or its number when it has none.
  options->AddValue(CValue(context, fTransferMode, kTransferTexts[0], kTransferTexts[1], kTransferTexts[2], nullptr), 0,
                    "TransferMode");
  options->AddValue(CValue(context, BoolText(fTransfImage)), 1, "TransfImage");
  CGroup* projection = root->AddGroup(kGroupProjection, "Projection");
  projection->AddValue(CValue(context, fProjectionName), 0, "Name");
  CGroup* params = root->AddGroup(kGroupParams, "Params");
  // Every parameter group is named "Param"; the XML text numbers the later
  // ones (Param1, Param2, ...) as it is written.
  for (const auto& [name, value] : fParams) {
    CGroup* param = params->AddGroup(kGroupParam, "Param");
    param->AddValue(CValue(context, name), 0, "Name");
    param->AddValue(CValue(context, value), 1, "Value");
  }
}

void CGeoRefData::ReadTree() {
  CGroup* root = fSerializer.GetRoot();
  if (CGroup* ref = root->FindGroup(kGroupRef, "Ref")) {
    // Once the group exists, a missing UseDoc reads as false and a missing number as 0, not as the
    // defaults of ResetToDefaults.
    fUseDoc = IsTrue(TextOf(*ref, 0, "UseDoc"));
    fOrgLat = NumberOf(*ref, 1, "OrgLat");
    fOrgLon = NumberOf(*ref, 2, "OrgLon");
    fAngNorth = NumberOf(*ref, 3, "AngNorth");
    // By name in the XML form; the binary form has no names, only positions.
    CValue* useOrigin = ValueNamed(*ref, "UseOrigin");
    // The fifth value is accepted only when it is unnamed; a value with another name in that place
    // is not taken for UseOrigin. If neither lookup succeeds, the field keeps its earlier value,
    // which is true after a reset.
    if (!useOrigin)
      if (CValue* at = ref->GetValueAt(4); at && at->GetName().IsEmpty()) useOrigin = at;
    if (useOrigin) fUseOrigin = IsTrue(useOrigin->GetText());
  }
  if (CGroup* options = root->FindGroup(kGroupOptions, "Options")) {
    // An Options group without a TransferMode therefore means kTransferNone, although a reset
    // record has kTransferAll.
    fTransferMode = 0;
    if (CValue* stored = options->FindValue(0, "TransferMode")) {
      CValue mode(*stored);
      mode.AddLabels(kTransferTexts[0], kTransferTexts[1], kTransferTexts[2], nullptr);
      fTransferMode = mode.GetEnumIndex();
    }
    fTransfImage = IsTrue(TextOf(*options, 1, "TransfImage"));
  }
  if (CGroup* projection = root->FindGroup(kGroupProjection, "Projection"))
    fProjectionName = TextOf(*projection, 0, "Name");
  if (CGroup* params = root->FindGroup(kGroupParams, "Params")) {
    for (size_t i = 0; i < params->GetGroupCount(); ++i) {
      CGroup* param = params->GetGroupAt(i);
      // Binary records match by number and XML groups by name; other groups are skipped. If two
      // groups carry the same parameter name, the later value wins.
      if (!param->HasID(kGroupParam) && !IsParamGroupName(param->GetName())) continue;
      SetParam(TextOf(*param, 0, "Name"), TextOf(*param, 1, "Value"));
    }
  }
}

bool CGeoRefData::Load() { return StoredTree(Owner(), fSerializer); }

bool CGeoRefData::Save() {
  WriteTree();
  KDObjectHandle owner = Owner();
  if (!owner || !gSDK) return false;
  // Old records go first, so that the owner ends up with a single one.
  DeleteRecords(owner);
  // A tree of 200 bytes needs a block of 284. The first 84 bytes are the host's header and are not
  // written here.
  size_t n = fSerializer.GetSerializedSize();
  KDObjectHandle record = gSDK->CreateAttachedData(owner, kRecordTag, n + kRecordHeader);
  if (!record) return false;
  size_t size = 0;
  const uint8_t* bytes = RecordBytes(record, size);
  if (!bytes || size < n + kRecordHeader) return false;
  fSerializer.WriteTo(const_cast<uint8_t*>(bytes) + kRecordHeader);
  gSDK->RecordNewObjectForUndo(record);
  return true;
}

void CGeoRefData::LoadDefaults() {
  ResetToDefaults();
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = OpenGeoRefSettingsFile();
  if (!file) return;
  bool exists = false;
  if (file->ExistsOnDisk(exists) != 0 || !exists) return;
  // A missing or unreadable settings file leaves the built-in defaults, as the fields are touched
  // only after a successful read.
  if (fSerializer.ReadFromXMLFile(file)) ReadTree();
}

// Text that cannot be parsed leaves the record at its defaults, not at its former values.
void CGeoRefData::ReadXML(const TXString& text) {
  ResetToDefaults();
  if (fSerializer.ReadFromXMLText(text)) ReadTree();
}

bool CGeoRefData::WriteXML(TXString& out) {
  WriteTree();
  return fSerializer.WriteToXMLText(out);
}

bool CGeoRefData::IsLayerGeoreferenced(KDObjectHandle handle) {
  // A null handle gives false here, whereas HasStoredGeoRef takes it as the document.
  if (!IsLayer(handle)) return false;
  YDDataSerializer scratch("GeoRef");
  return StoredTree(handle, scratch);
}

bool CGeoRefData::HasStoredGeoRef(KDObjectHandle handle) {
  // Parsing into a scratch tree means that a record which exists but cannot be read counts as not
  // stored.
  YDDataSerializer scratch("GeoRef");
  return StoredTree(OwnerOf(handle), scratch);
}

// A null handle removes the document's own record.
void CGeoRefData::RemoveStoredGeoRef(KDObjectHandle handle) { DeleteRecords(OwnerOf(handle)); }

}  // namespace Data

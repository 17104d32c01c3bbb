// The element readers: their base (level layers, definitions, materials as
// textures), the readers of the element classes and their attachment to the
// kit's classes, and the small helpers of the import state.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "IObjectDirection.h"
#include "ISDK.h"
#include "ydfc/math/HostVector3.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ModuleLink.h"
#include "revitimport/RevitHostRequests.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitBuildingReaders.h"
#include "revitimport/RevitTextReaders.h"
#include "revitimport/RevitView.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDTextureObj.h"
#include "ydfc/objects/YDTextureShaders.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

namespace {

bool Contains(const TXGenericArray<TXString>& list, const TXString& name) {
  for (const TXString& n : list)
    if (n == name) return true;
  return false;
}

}  // namespace

// Exactly the zero vector has no direction; any other, however short, its
// atan2 in degrees (-180 to 180).
double VectorAngleDeg(double x, double y) {
  if (x == 0.0 && y == 0.0) return 0.0;
  return std::atan2(y, x) * 57.29577951308232;
}

std::string CutUtf8(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  // Step back over continuation bytes to the start of the cut character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

void CRevitFileImport::SetOptions(const SRevitImportOptions& o) {
  optActiveView = o.activeView;
  opt3DModel = o.model3D;
  optAll3D2D = o.all3D2D;
  opt3DPolygons = o.polygons3D;
  optSolids = o.solids;
  optMeshes = o.meshes;
  optTextures = o.textures;
  optNative = o.native;
}

// A name this import made, or one the host does not hold, stays; a taken
// one is replaced by the host's free variant. A variant equal to the name
// gets "-1" and the host is asked again. The host's answer is taken as it
// is: when it is taken still (or empty, the series used up) the caller's
// creation fails and the caller goes on with suffixes of its own.
TXString CRevitFileImport::GetUniqueName(const TXString& name) const {
  const bool taken = HostNameTaken5626(name);
  // A name this import made is its own, whatever its case.
  const bool own = std::any_of(createdSymbolNames.begin(), createdSymbolNames.end(),
                               [&name](const TXString& n) { return n.EqualNoCase(name); });
  if (!taken || own) return name;
  TXString suggestion = HostTextRequest20985(name);
  if (suggestion.EqualNoCase(name)) suggestion = HostTextRequest20985(name + TXString("-1"));
  return suggestion;
}

TXString CRevitFileImport::FileStem() const {
  std::u16string path(fullPath.GetData());
  const size_t slash = path.find_last_of(u"/\\");
  std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // The extension is ".rvt" or ".rfa": four characters.
  if (name.size() >= 4) name.resize(name.size() - 4);
  return TXString(name.c_str());
}

void MarkImportLayer(KDObjectHandle layer) {
  // The marker's one value is the character '1'.
  const char one = '1';
  if (layer && gSDK && gSDK->PrepareTaggedData(layer, kRevitLayerTag, 1, 1, 1))
    gSDK->SetTaggedDataValue(layer, kRevitLayerTag, 1, 1, 0, &one);
}

void DeleteWithUndo(KDObjectHandle object) {
  if (!object) return;
  gSDK->RecordObjectBeforeDelete(object);
  gSDK->DeleteObject(object, true);
}

// ---- the reader base ----

namespace {
// The reader class while it is registered.
OdRxClass* gReaderClass = nullptr;
}  // namespace

OdRxClass* CRevitElement_Reader::desc() { return gReaderClass; }

OdRxClass* CRevitElement_Reader::rxInit() {
  if (gReaderClass) throw OdError(eDuplicateKey, "CRevitElement_Reader");
  return gReaderClass = newOdRxClass("CRevitElement_Reader", OdRxObject::desc());
}

OdRxClass* CRevitElement_Reader::rxInit(OdRxModule* appModule) {
  if (gReaderClass) throw OdError(eDuplicateKey, "CRevitElement_Reader");
  return gReaderClass = newOdRxClass("CRevitElement_Reader", OdRxObject::desc(), appModule);
}

void CRevitElement_Reader::rxUninit() {
  OdRxClass* readerClass = gReaderClass;
  gReaderClass = nullptr;
  if (!readerClass) throw OdError(eKeyNotFound, "CRevitElement_Reader");
  deleteOdRxClass(readerClass);
}

OdRxObject* CRevitElement_Reader::queryX(const OdRxClass* protocol) const {
  if (!protocol) return nullptr;
  OdRxClass* own = desc();
  if (protocol == own) {
    auto* self = const_cast<CRevitElement_Reader*>(this);
    self->addRef();
    return self;
  }
  if (OdRxObject* extension = own ? own->getX(protocol) : nullptr) return extension;
  return OdRxObject::queryX(protocol);
}

TXString CRevitElement_Reader::LevelName(const OdBmElement& element) const {
  const OdBmObjectId id = element.getAssocLevelId();
  if (id.isNull() || !element.database()) return TXString();
  const OdBmLevelPtr level = id.openObject(element.database());
  return level ? TXString(level->getText().c_str()) : TXString();
}

double CRevitElement_Reader::LevelElevation(const OdBmElement& element) const {
  if (element.getLevelId().isNull() || !element.database()) return 0;
  const OdBmLevelPtr level = element.getLevelId().openObject(element.database());
  return level ? level->elevation : 0;
}

namespace {

constexpr int16_t kRecordObjectType = 48;

// A record of a type-data format onto an object: a copy of the format's
// own (default) record.
void AttachTypeData(const TXString& recordName, KDObjectHandle object) {
  if (!gSDK || !object) return;
  KDObjectHandle format = gSDK->GetNamedObject(recordName);
  if (!format) return;
  if (KDObjectHandle record = gSDK->FindAuxObjectOfType(format, kRecordObjectType))
    if (KDObjectHandle copy = gSDK->DuplicateObject(record)) gSDK->AttachAuxObject(copy, object);
}

TXString NameOf(KDObjectHandle object) {
  TXString name;
  if (gSDK && object) gSDK->GetObjectName(object, name);
  return name;
}

}  // namespace

void CRevitElement_Reader::ActivateLevelLayer(TXString& name) {
  if (!fState || !gSDK) return;
  const KDObjectHandle current = gSDK->GetCurrentContainer();
  TXString currentName;
  currentName = NameOf(current);
  if (name.IsEmpty()) name = TXString("Elements Layer");
  auto ours = [&](const TXString& n) { return Contains(fState->importLayerNames, n); };
  auto layerNamed = [](const TXString& n) { return gSDK->GetLayerByName(n); };
  // A name another layer holds takes the first of its numbered series that
  // no layer holds or that is ours; after 999 taken ones, the last.
  TXString chosen = name;
  if (layerNamed(chosen) && !ours(chosen))
    for (int i = 1; i <= kMaxNameSuffix; ++i) {
      chosen = name + TXString("-") + TXString(std::to_string(i).c_str());
      if (!layerNamed(chosen) || ours(chosen)) break;
    }
  KDObjectHandle layer = nullptr;
  // The layer the import made for a family file (named like the file) is
  // taken over by the first level.
  const bool familyLayer = current && !currentName.IsEmpty() && currentName == fState->FileStem();
  if (familyLayer && !ours(chosen)) {
    gSDK->SetObjectName(current, chosen);
    layer = current;
  } else if (!familyLayer && ours(chosen)) {
    layer = layerNamed(chosen);
  }
  if (!layer) layer = gSDK->CreateLayer(chosen, int16_t(1));
  // With every name of the series taken by other layers the last one is
  // used anyway: the layer that has it.
  if (!layer) layer = layerNamed(chosen);
  // A name the host refuses for a layer (another kind of object has it)
  // leaves no layer: its name, read back, is empty, and no layer is active.
  name = NameOf(layer);
  fState->importLayerNames.Append(name);
  gSDK->SetActiveLayer(layer);
  MarkImportLayer(layer);
}

namespace {

// The built-in parameters of a family type's data and their fields.
struct TypeDataRow {
  int64_t id;
  const char* field;
  bool real;
};
constexpr TypeDataRow kTypeData[] = {
    {-1152384, "Type Image", false},    {-1140422, "Keynite", false},     {-1010109, "Model", false},
    {-1010108, "Manufacturer", false},  {-1010105, "Type Comments", false}, {-1010104, "URL", false},
    {-1010103, "Description", false},   {-1002500, "Assembly Code", false}, {-1001205, "Cost", true},
};
constexpr size_t kMaxFieldNameLength = 63;

// A field that the format has keeps its place and takes the value as its
// default; a missing one is appended with it.
void StoreText(YDFC::YDObjects::YDRecordFormatObj& format, const TXString& field, const TXString& value) {
  if (format.GetFieldIndexUncached(field) >= 0) format.SetFieldTextValue(field, value);
  else format.AddFieldText(field, value, true);
}
void StoreReal(YDFC::YDObjects::YDRecordFormatObj& format, const TXString& field, double value) {
  if (format.GetFieldIndexUncached(field) >= 0) format.SetFieldReal(field, value);
  else format.AddFieldReal(field, value, true);
}
void StoreBool(YDFC::YDObjects::YDRecordFormatObj& format, const TXString& field, bool value) {
  if (format.GetFieldIndexUncached(field) >= 0) format.SetFieldBool(field, value);
  else format.AddFieldBoolean(field, value, true);
}

}  // namespace

void CRevitElement_Reader::ReadTypeParameters(const OdBmFamilyBase& family, const TXString& recordName) {
  if (!fState || Contains(fState->createdSymbolNames, recordName)) return;
  YDFC::YDObjects::YDRecordFormatObj format(recordName, 1);
  if (!format.GetHandle()) return;
  // The built-in type data, in the family's order of its parameter groups;
  // a family without cells is the kit's invalid-index error.
  const OdBmCellPtr& first = family.getCellList().getAt(0);
  if (first && first->isKindOf(OdBmFamilyParamsOrderCell::desc())) {
    OdArray<OdBmGroupAndParamsPair> groups;
    static_cast<const OdBmFamilyParamsOrderCell&>(*first).getSortedParams(groups);
    for (const OdBmGroupAndParamsPair& group : groups) {
      OdArray<OdBmObjectId> ids;
      group.getParamIds(ids);
      for (const OdBmObjectId& id : ids) {
        if (id.getHandle() >= 0) continue;
        for (const TypeDataRow& row : kTypeData) {
          if (row.id != id.getHandle()) continue;
          if (row.real) {
            double value = 0;
            family.getParam(row.id, value);
            StoreReal(format, TXString(row.field), value * kOdFeetToMm);
          } else {
            OdString value;
            family.getParam(row.id, value);
            StoreText(format, TXString(row.field), TXString(value.c_str()));
          }
        }
      }
    }
  }
  // One field per family parameter that opens as a parameter element.
  OdArray<OdBmNamedParam> params;
  family.getFamilyParams().getParams(params);
  for (const OdBmNamedParam& param : params) {
    const OdBmObjectPtr object = param.getParamId().openObject(family.database());
    if (!object || !object->isKindOf(OdBmParamElem::desc())) continue;
    const OdBmParamDef* definition = static_cast<const OdBmParamElem&>(*object).getParamDef();
    if (!definition) continue;
    TXString field(definition->getCaption().c_str());
    field.Truncate(kMaxFieldNameLength);
    switch (definition->getStorageType()) {
      case OdBmParamDef::kInteger:
        if (definition->getParameterType() == OdBmParamDef::kYesNoParameter)
          StoreBool(format, field, int64_t(param.getValue()) != 0);
        else
          StoreReal(format, field, double(int64_t(param.getValue())) * kOdFeetToMm);
        break;
      case OdBmParamDef::kDouble:
        StoreReal(format, field, param.getValue() * kOdFeetToMm);
        break;
      case OdBmParamDef::kString:
        StoreText(format, field, TXString(param.getStr().c_str()));
        break;
      default:
        break;
    }
  }
  fState->createdSymbolNames.Append(recordName);
}

void CRevitElement_Reader::LimitNameLength(TXString& name) { name.Truncate(kMaxSymbolNameLength); }

namespace {

TXString Numbered(const TXString& name, const char* separator, int i) {
  return name + TXString(separator) + TXString(std::to_string(i).c_str());
}

}  // namespace

KDObjectHandle CRevitElement_Reader::CreateFamilySymbol(const OdBmElement& element) {
  if (!fState || !gSDK || !element.database()) return nullptr;
  const OdBmFamilyPtr family = element.getFamId().safeOpenObject(element.database());
  TXString base = fState->FileStem();
  LimitNameLength(base);
  base = fState->GetUniqueName(base);
  TXString typeName;
  const OdBmFamilyTypeTable& types = family->getFamilyTypes();
  if (!types.isEmpty()) typeName = TXString(types.getAt(types.getIdx()).getName().c_str());
  KDObjectHandle definition = nullptr;
  if (!gSDK->GetNamedObject(base)) {
    definition = gSDK->CreateSymbolDefinition(base);
  } else {
    for (int i = 1; i <= kMaxNameSuffix && !definition; ++i) {
      const TXString candidate = Numbered(base, " - ", i);
      if (!gSDK->GetNamedObject(candidate)) definition = gSDK->CreateSymbolDefinition(candidate);
    }
  }
  // Without a free name there is no definition: the type data are read
  // all the same, and nothing is attached.
  fState->familyContainer = definition;
  TXString recordName = base + TXString(" _ ") + typeName;
  LimitNameLength(recordName);
  if (!typeName.IsEmpty()) {
    if (gSDK->GetNamedObject(recordName)) {
      const TXString wanted = recordName;
      for (int i = 1; i <= kMaxNameSuffix; ++i) {
        recordName = Numbered(wanted, "_", i);
        if (!gSDK->GetNamedObject(recordName)) break;
      }
    }
    ReadTypeParameters(*family, recordName);
    if (!Contains(fState->createdSymbolNames, recordName)) fState->createdSymbolNames.Append(recordName);
    AttachTypeData(recordName, definition);
  }
  fState->createdSymbolNames.Append(NameOf(definition));
  gSDK->CompleteSymbolDefinition(definition);
  fState->SetSymbolGeometryFlag(true);
  return definition;
}

KDObjectHandle CRevitElement_Reader::GetOrCreateSymbolDefinition(TXString& name) {
  if (!fState) return nullptr;
  auto ours = [&](const TXString& n) { return Contains(fState->readerDefinitionNames, n); };
  if (ours(name)) return gSDK->GetNamedObject(name);
  TXString used = fState->GetUniqueName(name);
  KDObjectHandle definition = used.IsEmpty() ? nullptr : gSDK->CreateSymbolDefinition(used);
  if (!definition) {
    for (int i = 1; i <= kMaxNameSuffix && !definition; ++i) {
      used = Numbered(name, "-", i);
      definition = ours(used) ? gSDK->GetNamedObject(used) : gSDK->CreateSymbolDefinition(used);
    }
  }
  // The last name tried is listed even when no definition came of it: the
  // summary of the import's services lists only names that made one, but
  // the description of the reader base's services, which defines this
  // one, lists the last candidate, and it decides.
  if (!ours(used)) fState->readerDefinitionNames.Append(used);
  name = used;
  return definition;
}

KDObjectHandle CRevitElement_Reader::GetMaterialTexture(const OdBmMaterial& material) {
  if (!fState || !fState->optTextures) return nullptr;
  return ImportMaterial(material);
}

IIFCSupport* gReaderIfc = nullptr;

TXString IfcEntityOf(const OdBmFamilyBase& family) {
  switch (family.getFamilyCategoryId()) {
    case -2000080: case -2001000: return TXString("IfcFurnishingElement");
    case -2000023: case -2000460: return TXString("IfcDoor");
    case -2000014: case -2000450: return TXString("IfcWindow");
    default: return TXString("IfcBuildingElementProxy");
  }
}

TXString CRevitElement_Reader::FamilyTypeName(const OdBmFamilySymbol& symbol, const char* separator) {
  OdString family, type;
  symbol.getParam(kFamilyNameParam, family);
  symbol.getParam(kTypeNameParam, type);
  TXString name(family.str());
  name += TXString(separator);
  name += type.str();
  LimitNameLength(name);
  return name;
}

bool CRevitElement_Reader::IsConvertibleHostWall(const OdBmSWall& wall) {
  std::vector<OdGePoint3d> points;
  return ProfileLoopPoints(wall, points) != kCurvedProfileLoop;
}

// ---- readers ----

// An ellipse as a host oval set up through the host's oval service: its
// direction the ellipse's x direction turned half round, its width and
// height the two diameters, its corner the centre less half of each along
// its direction and the perpendicular; null without the service.
KDObjectHandle MakeOval(const OdGePoint3d& center, double radiusX, double radiusY, const OdGeVector3d& xDirection) {
  // The host's rotated-oval service: the shape interface of its GUID.
  using IRotatedOval = Yardlow::Extension::IRoundRectShape;
  const double w = 2 * ToMm(radiusX), h = 2 * ToMm(radiusY);
  // An ellipse without an x direction in the plan has no width side to
  // turn: normalising it would hand the oval a direction of no length (or
  // of NaNs), so such an ellipse makes no oval.
  if (std::hypot(xDirection.x, xDirection.y) <= 1e-13) return nullptr;
  YCOMPtr<IRotatedOval> ovals = QueryHostInterface<IRotatedOval>(IID_IObjectDirection4);
  if (!ovals) return nullptr;
  // d along the width, e = unit(z x d) along the height. The oval lies in
  // the plan, so d is the unit of the x direction's plan part: the whole x
  // direction made a unit would, for an ellipse tilted out of the plan,
  // leave a plan part shorter than a unit, and the corner taken half the
  // width back along it would put the oval off the ellipse's centre.
  WorldPt3 d, e, z{0, 0, 1};
  YDFC::Math::HostVector3Normalized(WorldPt3{-xDirection.x, -xDirection.y, 0}, d);
  if (!YDFC::Math::BuildOrthonormalFrame(z, d, e, false)) return nullptr;
  const WorldPt c = Pt(ToMm(center.x), ToMm(center.y));
  KDObjectHandle oval = ovals->CreateShape();
  if (!oval) return nullptr;
  ovals->SetDirectionVector(oval, Pt(d.x, d.y));
  ovals->SetHeight(oval, h);
  ovals->SetWidth(oval, w);
  ovals->SetOrigin(oval, Pt(c.x - w / 2 * d.x - h / 2 * e.x, c.y - w / 2 * d.y - h / 2 * e.y));
  return oval;
}

namespace {

// Dimensions are not imported.
// Dimensions make nothing, neither objects nor geometry: each kind of them
// is taken by a reader of the dimension family.
class CRvtDimension_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement&) override { return true; }
  // No host dimension is made for any kind.
  virtual KDObjectHandle CreateDimension(const OdBmDimension& dimension) { return nullptr; }
};
class CRvtLinearDimension_Reader : public CRvtDimension_Reader {
 public:
  KDObjectHandle CreateDimension(const OdBmDimension& dimension) override {
    if (!dimension.isKindOf(OdBmDimWithSegRefs::desc()))
      throw OdError_NotThatKindOfClass(dimension.isA()->name(), OdBmDimWithSegRefs::desc()->name());
    return nullptr;
  }
};
class CRvtAngularDimension_Reader : public CRvtDimension_Reader {};
class CRvtCircularDimension_Reader : public CRvtDimension_Reader {};
class CRvtArcLengthDimension_Reader : public CRvtDimension_Reader {};

// A view sets the scale of the current layer to 1 / its scale value, so
// that the annotations drawn after it are sized for it.
class CRvtView_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override {
    if (!element.isKindOf(OdBmDBView::desc()))
      throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmDBView::desc()->name());
    const double scale = static_cast<const OdBmDBView&>(element).getScale();
    // The kit's views are at 1:1 or smaller.
    if (gSDK)
      if (KDObjectHandle layer = gSDK->GetCurrentContainer()) gSDK->SetLayerScale(layer, 1 / scale);
    return false;
  }
};

// Model and detail lines as host lines, arcs, ovals and NURBS curves
// (option "Native"): the element's curve goes to the reader of its kit
// class, which makes the host object; a curve off the plane z = 0 makes
// nothing but is taken. Only an element of exactly the curve element's class is read so.
class CRvtCurveElem_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override {
    if (!fState || element.isA() != OdBmCurveElem::desc()) return false;
    const auto& curveElement = static_cast<const OdBmCurveElem&>(element);
    // A line hidden in its views is not read.
    if (!(curveElement.getVisibility() & 4)) return false;
    const OdBmDatabase* db = element.database();
    // A line drawn on a level's sketch plane goes to the level's layer.
    if (db && !curveElement.getSketchPlaneId().isNull()) {
      const OdBmSketchPlanePtr plane = curveElement.getSketchPlaneId().openObject(db);
      const std::shared_ptr<OdBmPlaneRef> where = plane ? plane->getPlane() : nullptr;
      if (where && where->isKindOf(OdBmOnDatumPlaneRef::desc()))
        if (const OdBmDatumPlanePtr datum =
                static_cast<const OdBmOnDatumPlaneRef&>(*where).getDatumPlaneId().openObject(db))
          if (datum->isA() == OdBmLevel::desc() && !fState->batchImport) {
            TXString layerName(datum->getText().c_str());
            ActivateLevelLayer(layerName);
          }
    }
    const std::shared_ptr<OdBmCurveDriver> driver = curveElement.getCurveDriver();
    if (!driver) return false;
    // A multiline runs along the curve of its control data.
    const OdBmGCurve* curve = driver->getCurve().get();
    if (const OdRxObject* data = driver->getControlData()) {
      if (!data->isKindOf(OdBmMultilineData::desc()))
        throw OdError_NotThatKindOfClass(data->isA()->name(), OdBmMultilineData::desc()->name());
      curve = &static_cast<const OdBmMultilineData*>(data)->getCrv();
    }
    KDObjectHandle h = nullptr;
    if (auto* reader = dynamic_cast<CRvtCurveElem_Reader*>(curve->queryX(CRevitElement_Reader::desc()))) {
      reader->SetImportState(fState);
      h = reader->CreateCurveObject(*curve);
    }
    // A family's curve goes into the import-symbol container.
    if (h && !element.getFamId().isNull() && gSDK)
      if (KDObjectHandle container = gSDK->GetImportSymbolContainer())
        gSDK->AddObjectToContainer(h, container);
    if (h) {
      gSDK->SetFillPattern(h, 0);
      gSDK->SetObjectSelected(h, false);
      // The colour of the line style its geometry is drawn in, as pen and
      // fill background.
      const OdBmGNode* node = element.getGeometry();
      if (db && node && node->isA() == OdBmGElement::desc()) {
        const OdBmObjectId category = static_cast<const OdBmGElement*>(node)->getGInfo().getCategoryId();
        if (!category.isNull())
          if (const OdBmGStyleElemPtr style = category.openObject(db)) {
            const OdCmEntityColor& c = style->getGStyle().getColor();
            const YDFC::Tools::CRGBColor colour(c.red, c.green, c.blue);
            YDFC::YDObjects::YDObjectAttr attr(h);
            attr.SetPenForeColor(colour);
            attr.SetFillBackColor(colour);
          }
      }
    }
    return true;
  }
  // The host object of one kit curve; null for none (the family's base).
  virtual KDObjectHandle CreateCurveObject(const OdBmGCurve& curve) { return nullptr; }

 protected:
  static bool Flat(double z) { return std::fabs(z) <= 1e-13; }
  // Curves are made on sheet layers only (layer type 2), and only when
  // their graphics are visible.
  static bool Makes(const OdBmGCurve& curve) {
    return YDFC::YDObjects::YDLayerObj(gSDK->GetActiveLayer()).GetLayerType() == 2 && curve.getGInfo().getVisibility() == 0;
  }
};
class CRvtGLine_Reader : public CRvtCurveElem_Reader {
 public:
  KDObjectHandle CreateCurveObject(const OdBmGCurve& curve) override {
    if (!Makes(curve) || curve.isA() != OdBmGLine::desc()) return nullptr;
    const OdGePoint3d o = curve.getOriginPoint();
    const OdGeVector3d d = curve.getDirectionVector();
    const double t0 = curve.getEndParamsItem(0), t1 = curve.getEndParamsItem(1);
    const OdGePoint3d a{o.x + d.x * t0, o.y + d.y * t0, o.z + d.z * t0}, b{o.x + d.x * t1, o.y + d.y * t1, o.z + d.z * t1};
    if (!Flat(a.z) || !Flat(b.z)) return nullptr;
    return gSDK->CreateLine(Pt(ToMm(a.x), ToMm(a.y)), Pt(ToMm(b.x), ToMm(b.y)));
  }
};
class CRvtGArc_Reader : public CRvtCurveElem_Reader {
 public:
  KDObjectHandle CreateCurveObject(const OdBmGCurve& curve) override {
    if (!Makes(curve) || !Flat(curve.center.z)) return nullptr;
    const double r = ToMm(curve.radius), cx = ToMm(curve.center.x), cy = ToMm(curve.center.y);
    double start = curve.startAngle * 180 / M_PI, sweep = (curve.endAngle - curve.startAngle) * 180 / M_PI;
    // An arc whose Y direction points down turns clockwise.
    if (curve.yDirection.y < 0) start = -start, sweep = -sweep;
    return gSDK->CreateArcByBox(WorldRect{cy + r, cx - r, cy - r, cx + r}, start, sweep);
  }
};
class CRvtGEllipse_Reader : public CRvtCurveElem_Reader {
 public:
  KDObjectHandle CreateCurveObject(const OdBmGCurve& curve) override {
    if (!Makes(curve) || !Flat(curve.center.z)) return nullptr;
    return MakeOval(curve.center, curve.radiusX, curve.radiusY, curve.xDirection);
  }
};
class CRvtGNurbSpline_Reader : public CRvtCurveElem_Reader {
 public:
  KDObjectHandle CreateCurveObject(const OdBmGCurve& curve) override {
    if (!gSDK || !Makes(curve)) return nullptr;
    // Every control point in millimetres, weights of 1 for a spline that
    // is not rational.
    const bool rational = curve.getRational();
    OdArray<OdBmWPoint> controlPoints;
    curve.getControlPoints(controlPoints);
    std::vector<WorldPt3> points;
    std::vector<double> weights;
    for (const OdBmWPoint& p : controlPoints) {
      points.push_back(WorldPt3{ToMm(p.getPoint().x), ToMm(p.getPoint().y), ToMm(p.getPoint().z)});
      weights.push_back(rational ? p.getWeight() : 1.0);
    }
    OdArray<double> knots;
    curve.getKnots(knots);
    return gSDK->CreateNurbsCurve(points.data(), int32_t(points.size()), weights.data(), knots.data(),
                                  int32_t(knots.size()), int16_t(curve.getDegree()), rational, curve.getClosed(), true);
  }
};

// Solid forms are drawn as geometry, on the design layer of the datum
// plane their deciding sketch lies on (a level or a reference plane); a
// form without one, or with a sketch on a plane of no datum, keeps the
// active layer. The subclasses' readers differ only in which sketch
// decides.
class CRvtGenSweep_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement& element) override {
    if (!element.isKindOf(OdBmGenSweep::desc()))
      throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmGenSweep::desc()->name());
    const OdBmObjectId id = GetSketchId(element);
    const OdBmDatabase* db = element.database();
    // 2D views draw onto their own layer.
    if (id.isNull() || !db || !fState || !fState->is3DView) return false;
    const OdBmSketchPtr sketch = id.openObject(db);
    const OdBmSketchPlanePtr plane = sketch ? OdBmSketchPlanePtr(sketch->getSketchPlaneId().openObject(db)) : OdBmSketchPlanePtr();
    const std::shared_ptr<OdBmPlaneRef> where = plane ? plane->getPlane() : nullptr;
    if (where && where->isKindOf(OdBmOnDatumPlaneRef::desc()) && !fState->batchImport)
      if (const OdBmDatumPlanePtr datum =
              static_cast<const OdBmOnDatumPlaneRef&>(*where).getDatumPlaneId().openObject(db)) {
        TXString layerName(datum->getText().c_str());
        ActivateLevelLayer(layerName);
      }
    return false;
  }
  // The deciding sketch; none for a plain form.
  virtual OdBmObjectId GetSketchId(const OdBmElement& element) const { return OdBmObjectId(); }
};
template <class Form>
const Form& AsForm(const OdBmElement& element) {
  if (!element.isKindOf(Form::desc())) throw OdError_NotThatKindOfClass(element.isA()->name(), Form::desc()->name());
  return static_cast<const Form&>(element);
}
// An extrusion's sketch is held by its first cell.
class CRvtExtrusionElem_Reader : public CRvtGenSweep_Reader {
 public:
  OdBmObjectId GetSketchId(const OdBmElement& element) const override {
    const auto& form = AsForm<OdBmExtrusionElem>(element);
    OdArray<OdBmCellPtr> cells;
    form.getCellList().getCells(cells);
    if (cells.empty()) throw OdError_InvalidIndex();
    const OdBmCellPtr& first = cells.front();
    if (!first || !first->isKindOf(OdBmExtrusionElemExtrusionHelper::desc()))
      throw OdError_NotThatKindOfClass(first ? first->isA()->name() : OdString("null"),
                                       OdBmExtrusionElemExtrusionHelper::desc()->name());
    return static_cast<const OdBmExtrusionHelper&>(*first).getSketchId();
  }
};
// A sweep's profile sketch.
class CRvtSweepElem_Reader : public CRvtGenSweep_Reader {
 public:
  OdBmObjectId GetSketchId(const OdBmElement& element) const override {
    const std::shared_ptr<OdBmSweepProfileData> profile = AsForm<OdBmSweepElem>(element).getProfileData();
    return profile ? profile->getProfileSketchId() : OdBmObjectId();
  }
};
// A blend's first sketch.
class CRvtBlendElem_Reader : public CRvtGenSweep_Reader {
 public:
  OdBmObjectId GetSketchId(const OdBmElement& element) const override {
    return AsForm<OdBmBlendElem>(element).getSketchIdsItem(0);
  }
};
class CRvtRevolutionElem_Reader : public CRvtGenSweep_Reader {
 public:
  OdBmObjectId GetSketchId(const OdBmElement& element) const override {
    return AsForm<OdBmRevolutionElem>(element).getSketchId();
  }
};
// A swept blend's path sketch.
class CRvtSweptBlendElem_Reader : public CRvtGenSweep_Reader {
 public:
  OdBmObjectId GetSketchId(const OdBmElement& element) const override {
    return AsForm<OdBmSweptBlendElem>(element).getPathSketchId();
  }
};

// Every other element is drawn by the view: the view's generic path
// chooses its layer.
class CRvtElement_Reader : public CRevitElement_Reader {
 public:
  bool ImportElement(const OdBmElement&) override { return false; }
};

// Family instances as symbols: one definition per family type, named
// "<family> - <type>" (cut to 58 characters); each instance is a symbol
// placed by its transform. The first instance of a type answers false, so
// that the view draws the type's geometry into the definition (the
// import-symbol container); later ones answer true and are not drawn
// again. Curtain-wall mullions and panels make no symbol: the view draws
// them where they stand. A door, a window or another type with cut loops
// is placed by the wall readers when they make its wall natively, and not
// here when it has no wall at all: its definition (the one they name) is
// only filled.
class CRvtFamilyInstance_Reader : public CRevitElement_Reader {

 public:
  bool ImportElement(const OdBmElement& element) override {
    if (!fState) return false;
    if (!element.isKindOf(OdBmFamilyInstance::desc()))
      throw OdError_NotThatKindOfClass(element.isA()->name(), OdBmFamilyInstance::desc()->name());
    const auto& instance = static_cast<const OdBmFamilyInstance&>(element);
    OdBmDatabase* db = element.database();
    const std::shared_ptr<OdBmFamInstSpec> spec = instance.getFamInstSpec();
    const bool specified =
        spec && (spec->isKindOf(OdBmFamInstDoor::desc()) || spec->isKindOf(OdBmFamInstWindow::desc()));
    // An insert is left to its wall only when the wall's reader makes the
    // wall and puts it in: a wall left to its geometry (a profile the
    // reader cannot follow, a curtain wall, a wall not made natively) and
    // a curved wall for anything but a door or window would lose it.
    bool convertible = true;
    if (!instance.getHostId().isNull() && db)
      if (const OdBmObjectPtr host = instance.getHostId().openObject(db)) {
        if (host->isKindOf(OdBmSWall::desc())) {
          const auto& wall = static_cast<const OdBmSWall&>(*host);
          convertible = IsConvertibleHostWall(wall) && CRvtSWall_Reader::Converts(*fState, wall) &&
                        IsPlainWallProfile(wall) && CRvtSWall_Reader::FollowsProfile(wall);
        } else if (host->isKindOf(OdBmArcWall::desc())) {
          convertible = specified && CRvtArcWall_Reader::Converts(*fState, static_cast<const OdBmArcWall&>(*host));
        }
      }
    if (instance.getInvisible()) return false;
    const bool framing = instance.getFamInstUserData() &&
                         instance.getFamInstUserData()->isKindOf(OdBmStructFramUserData::desc());
    const OdBmFamilySymbolPtr symbol = instance.getMasterSymbolId().openObject(db);
    const OdBmFamilyPtr family =
        symbol && !symbol->getFamilyId().isNull() ? OdBmFamilyPtr(symbol->getFamilyId().openObject(db)) : OdBmFamilyPtr();
    OdArray<OdBmNamedParam> familyParams;
    if (family) family->getFamilyParams().getParams(familyParams);
    const bool plain = symbol && !symbol->isKindOf(OdBmSysMullionFamSym::desc()) &&
                       !symbol->isKindOf(OdBmSysPanelFamSym::desc()) && !framing &&
                       (!fState->isFamilyFile || familyParams.empty());
    if (!plain && !fState->optNative) {
      fState->inImportSymbol = false;
      return false;
    }
    if (!plain && convertible) {
      fState->inImportSymbol = fState->isFamilyFile;
      return false;
    }
    // An instance of a wall left to its geometry may have no master symbol:
    // there is no type to name a definition after, and reading the names of
    // none would dereference nothing. It is left to the view as an instance
    // that is not plain: drawn where it stands (in a family file into the
    // family's symbol), not into the definition of an instance before it.
    if (!symbol) {
      fState->inImportSymbol = fState->isFamilyFile;
      return false;
    }
    if (!instance.getLevelId().isNull() && !fState->batchImport) {
      TXString layerName = LevelName(element);
      ActivateLevelLayer(layerName);
    }
    const TXString definitionName = FamilyTypeName(*symbol, " - ");
    // A type that cuts its host (its cut loops) is an insert like a door or
    // a window, hosted or not.
    OdArray<OdBmCurveLoop> loops;
    symbol->getCutLoops(loops);
    const bool cutLoops = !loops.empty();
    KDObjectHandle definition = nullptr;
    bool done = false;
    int suffix = 0;
    // The type's name as the definition is named by: its built-in
    // parameter.
    OdString typeParam;
    symbol->getParam(kTypeNameParam, typeParam);
    const std::u16string typeName = typeParam.str();
    if (Contains(fState->createdSymbolNames, definitionName)) {
      definition = gSDK->GetNamedObject(definitionName);
      done = true;
    } else if (!typeName.empty() && typeName != u" ") {
      // The host's state flag is off while the definition is looked up and
      // made, and put back after.
      const bool savedFlag = GetHostFlag21293();
      SetHostFlag21292(false);
      struct Restore {
        bool flag;
        ~Restore() { SetHostFlag21292(flag); }
      } restore{savedFlag};
      if (fState->optNative && (cutLoops || specified)) {
        // The definition a wall reader made for the type, or one it will
        // find; it is filled once, by the first instance of the type: were
        // every later instance let through as not done, each would draw the
        // type's geometry into the same definition again, and the symbol
        // would hold as many copies of it as the type has instances.
        for (int m = 0; m <= kMaxNameSuffix && !definition; ++m) {
          const TXString candidate = m ? Numbered(definitionName, "-", m) : definitionName;
          if (Contains(fState->readerDefinitionNames, candidate)) {
            definition = gSDK->GetNamedObject(candidate);
            done = definition && Contains(fState->createdSymbolNames, candidate);
            suffix = m;
          }
        }
        if (!definition && (definition = gSDK->CreateSymbolDefinition(definitionName)))
          fState->readerDefinitionNames.Append(definitionName);
        if (definition && !done) fState->createdSymbolNames.Append(NameOf(definition));
      } else {
        TXString chosen = fState->GetUniqueName(definitionName);
        if (!chosen.IsEmpty() && !gSDK->GetNamedObject(chosen))
          definition = gSDK->CreateSymbolDefinition(chosen);
        for (int m = 1; m <= kMaxNameSuffix && !definition; ++m) {
          chosen = Numbered(definitionName, "-", m);
          if (Contains(fState->createdSymbolNames, chosen)) {
            definition = gSDK->GetNamedObject(chosen);
            done = definition != nullptr;
          } else if (!gSDK->GetNamedObject(chosen)) {
            definition = gSDK->CreateSymbolDefinition(chosen);
          }
          if (definition) suffix = m;
        }
        if (definition && !Contains(fState->createdSymbolNames, chosen)) fState->createdSymbolNames.Append(chosen);
      }
    }
    // The type's data: a record of the format made once per type, copied
    // onto its definition.
    if (!done && !typeName.empty()) {
      const TXString dataName = FamilyTypeName(*symbol, " _ ");
      const TXString record = suffix ? Numbered(dataName, "_", suffix) : dataName;
      if (!gSDK->GetNamedObject(record)) {
        // The host is asked about the plain record name; the record keeps
        // the name chosen with the definition's.
        (void)fState->GetUniqueName(dataName);
        // The type data of the instance's family. A type without a family
        // has none: reading the data of no family would dereference
        // nothing, so no format is made for it.
        if (family) ReadTypeParameters(*family, record);
        if (!Contains(fState->createdSymbolNames, record)) fState->createdSymbolNames.Append(record);
      }
      AttachTypeData(record, definition);
    }
    // Mirrored only where the instance is placed; the geometry of one left
    // to its wall is mapped back by the unmirrored transform.
    YDFC::Math::YDTransformMatrix m = InstanceMatrix(instance, false);
    fState->importMatrix.SetIdentity();
    OdArray<OdBmObjectId> instanceParams;
    instance.getInstanceParams().getParams(instanceParams);
    const bool ownParams = !instanceParams.empty();
    if (!definition) return done;
    if (!symbol->getFamilyId().isNull())
      if (const OdBmFamilyPtr owner = symbol->getFamilyId().openObject(db))
        if (IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gReaderIfc)) ifc->IFC_SetIFCEntity(definition, IfcEntityOf(*owner));
    const bool place = (!specified && !cutLoops) || !fState->optNative || !convertible;
    if (place) {
      if (IsMirrored(instance)) m.SetVVector(m.GetVVector() * -1.0);
      if (KDObjectHandle placed = HostMatrixRequest21126(*m.GetHostMatrix(), definition)) {
        if (gSDK) gSDK->AddObjectToContainer(placed, gSDK->GetCurrentContainer());
        gSDK->SetObjectSelected(placed, false);
        fState->placedSymbols.push_back(placed);
        if (fState->isFamilyFile && fState->familyContainer) {
          gSDK->AddObjectToContainer(placed, fState->familyContainer);
          gSDK->ResetObject(fState->familyContainer);
        }
      }
    }
    // An instance with parameters of its own is drawn where it stands: its
    // geometry is mapped back into the definition.
    if (ownParams && (place || specified)) {
      YDFC::Math::YDTransformMatrix inverse(m);
      inverse.Invert();
      fState->importMatrix = inverse;
    }
    if (gSDK) gSDK->SetImportSymbolContainer(definition);
    fState->inImportSymbol = true;
    return done;
  }
};

// The readers, by the kit class each reads, in registration order.
#define REVIT_READERS(X)                                       \
  X(OdBmObject, CRvtElement_Reader)                            \
  X(OdBmTextNote, CRvtTextNote_Reader)                         \
  X(OdBmSWall, CRvtSWall_Reader)                               \
  X(OdBmArcWall, CRvtArcWall_Reader)                           \
  X(OdBmSWallRectOpening, CRvtSWallRectOpening_Reader)         \
  X(OdBmArcWallRectOpening, CRvtArcWallRectOpening_Reader)     \
  X(OdBmDimWithSegRefs, CRvtLinearDimension_Reader)            \
  X(OdBmAngularDim, CRvtAngularDimension_Reader)               \
  X(OdBmRadialDim, CRvtCircularDimension_Reader)               \
  X(OdBmArcLengthDim, CRvtArcLengthDimension_Reader)           \
  X(OdBmDimension, CRvtDimension_Reader)                       \
  X(OdBmDBView, CRvtView_Reader)                               \
  X(OdBmCurveElem, CRvtCurveElem_Reader)                       \
  X(OdBmGLine, CRvtGLine_Reader)                               \
  X(OdBmGEllipse, CRvtGEllipse_Reader)                         \
  X(OdBmGArc, CRvtGArc_Reader)                                 \
  X(OdBmGNurbSpline, CRvtGNurbSpline_Reader)                   \
  X(OdBmFloor, CRvtFloor_Reader)                               \
  X(OdBmRamp, CRvtRamp_Reader)                                 \
  X(OdBmIndependentTag, CRvtIndependentTag_Reader)             \
  X(OdBmFamilyInstance, CRvtFamilyInstance_Reader)             \
  X(OdBmGenSweep, CRvtGenSweep_Reader)                         \
  X(OdBmExtrusionElem, CRvtExtrusionElem_Reader)               \
  X(OdBmSweepElem, CRvtSweepElem_Reader)                       \
  X(OdBmBlendElem, CRvtBlendElem_Reader)                       \
  X(OdBmRevolutionElem, CRvtRevolutionElem_Reader)             \
  X(OdBmSweptBlendElem, CRvtSweptBlendElem_Reader)             \
  X(OdBmShaftOpening, CRvtShaftOpening_Reader)

}  // namespace

// Every reader, allocated together; not counted by the kit, so that a
// reference the kit hands out and releases never deletes one. Members are
// destroyed last first.
struct RvtProtocolExtension::ReaderBlock {
#define REVIT_READER_MEMBER(kitClass, reader) OdStaticRxObject<reader> kitClass##Reader;
  REVIT_READERS(REVIT_READER_MEMBER)
#undef REVIT_READER_MEMBER
};

namespace {

struct ReaderRow {
  OdRxClass* (*elementClass)();
  CRevitElement_Reader* (*reader)(RvtProtocolExtension::ReaderBlock& block);
};
const ReaderRow kReaders[] = {
#define REVIT_READER_ROW(kitClass, reader) \
  {&kitClass::desc, [](RvtProtocolExtension::ReaderBlock& b) -> CRevitElement_Reader* { return &b.kitClass##Reader; }},
    REVIT_READERS(REVIT_READER_ROW)
#undef REVIT_READER_ROW
};
static_assert(std::size(kReaders) == 28);

// The module's one protocol extension: made when the module is loaded; at
// unload it takes the readers off the kit's classes if they are still on.
RvtProtocolExtension gProtocolExtension;

}  // namespace

RvtProtocolExtension::RvtProtocolExtension() {
  // The kit's class registry is made first, so that it outlives this object.
  OdRxObject::desc();
}

RvtProtocolExtension::~RvtProtocolExtension() {
  try {
    if (fBlock) Uninitialize();
  } catch (...) {
    // Nothing is left to report to at unload.
  }
}

void RvtProtocolExtension::Initialize() {
  RvtProtocolExtension& self = gProtocolExtension;
  if (self.fBlock) return;
  CRevitElement_Reader::rxInit();
  self.fBlock = std::make_unique<ReaderBlock>();
  for (const ReaderRow& row : kReaders)
    if (OdRxObject* before = row.elementClass()->addX(gReaderClass, row.reader(*self.fBlock))) before->release();
}

void RvtProtocolExtension::Uninitialize() {
  RvtProtocolExtension& self = gProtocolExtension;
  if (!self.fBlock) return;
  for (const ReaderRow& row : kReaders)
    if (OdRxObject* before = row.elementClass()->delX(gReaderClass)) before->release();
  self.fBlock.reset();
  CRevitElement_Reader::rxUninit();
}

bool RvtProtocolExtension::IsInitialized() { return gProtocolExtension.fBlock != nullptr; }

}  // namespace RevitImport

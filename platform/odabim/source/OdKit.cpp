// The kit's errors, run-time classes and life cycle.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>

#include "OdBim.h"
#include "Win32Text.h"
#include "Win32Utf16.h"

namespace {

struct ErrorText {
  OdResult code;
  const char* text;
};
const ErrorText kErrorTexts[] = {
    {eOk, "No error"},
    {eInvalidInput, "Invalid input"},
    {eNullObjectId, "Null object id"},
    {eNotThatKindOfClass, "Object of class %s can't be cast to %s"},
    {eInvalidIndex, "Invalid index"},
    {eFileNotFound, "File not found"},
    {eNoDatabase, "No database"},
    {eKeyNotFound, "Key not found"},
    {eNotHandled, "Not handled"},
    {eDuplicateKey, "Duplicate key"},
    {eUnsupportedFileFormat, "Unsupported file format"},
    {eNotOpenForWrite, "Not opened for write"},
    {eFileWriteError, "File write error"},
};

std::string TextOf(OdResult code) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return "Error " + std::to_string(int(code));
}

// Every class by name, owned here; the kit's own classes are made on first
// use. The registry and the linker live in storage of their own, made by the
// first counted guard (OdKitStaticData) and ended by the last.
using ClassMap = std::map<std::u16string, std::unique_ptr<OdRxClass>>;
int gStaticUsers = 0;
alignas(ClassMap) unsigned char gClassStore[sizeof(ClassMap)];
alignas(OdRxDynamicLinker) unsigned char gLinkerStore[sizeof(OdRxDynamicLinker)];
ClassMap& Classes() { return *std::launder(reinterpret_cast<ClassMap*>(gClassStore)); }
OdRxDynamicLinker& Linker() { return *std::launder(reinterpret_cast<OdRxDynamicLinker*>(gLinkerStore)); }

OdRxClass* KitClass(const char* name, OdRxClass* parent) {
  auto& classes = Classes();
  const OdString key(name);
  auto found = classes.find(key.str());
  if (found != classes.end()) return found->second.get();
  return classes.emplace(key.str(), std::make_unique<OdRxClass>(key, parent)).first->second.get();
}

bool gRx = false, gGs = false;
OdString gLabelFolder;
ExSystemServices* gSystemServices = nullptr;
int gRxDowns = 0, gGsDowns = 0;

}  // namespace

OdError::OdError(OdResult code, OdString detail) : fCode(code) {
  fWhat = detail.isEmpty() ? TextOf(code) : TextOf(code) + ": " + detail.toUtf8();
}

OdString OdError::description() const { return OdString::fromUtf8(fWhat); }

OdError_NotThatKindOfClass::OdError_NotThatKindOfClass(const OdString& from, const OdString& to)
    : OdError(eNotThatKindOfClass, from + " -> " + to) {}

OdRxClass* OdRxObject::desc() { return KitClass("OdRxObject", nullptr); }
OdRxClass* OdBmObject::desc() { return KitClass("OdBmObject", OdRxObject::desc()); }
OdRxClass* OdBmElement::desc() { return KitClass("OdBmElement", OdBmObject::desc()); }
OdRxClass* OdBmGeometry::desc() { return KitClass("OdBmGeometry", OdBmObject::desc()); }
OdRxClass* OdBmVWall::desc() { return KitClass("OdBmVWall", OdBmElement::desc()); }
OdRxClass* OdBmSWall::desc() { return KitClass("OdBmSWall", OdBmVWall::desc()); }
OdRxClass* OdBmArcWall::desc() { return KitClass("OdBmArcWall", OdBmVWall::desc()); }
OdRxClass* OdBmFloor::desc() { return KitClass("OdBmFloor", OdBmElement::desc()); }
OdRxClass* OdBmGenSweep::desc() { return KitClass("OdBmGenSweep", OdBmElement::desc()); }
OdRxClass* OdBmExtrusionElem::desc() { return KitClass("OdBmExtrusionElem", OdBmGenSweep::desc()); }
OdRxClass* OdBmSweepElem::desc() { return KitClass("OdBmSweepElem", OdBmGenSweep::desc()); }
OdRxClass* OdBmBlendElem::desc() { return KitClass("OdBmBlendElem", OdBmGenSweep::desc()); }
OdRxClass* OdBmRevolutionElem::desc() { return KitClass("OdBmRevolutionElem", OdBmGenSweep::desc()); }
OdRxClass* OdBmSweptBlendElem::desc() { return KitClass("OdBmSweptBlendElem", OdBmGenSweep::desc()); }
OdRxClass* OdBmStairs::desc() { return KitClass("OdBmStairs", OdBmElement::desc()); }
OdRxClass* OdBmRamp::desc() { return KitClass("OdBmRamp", OdBmStairs::desc()); }
OdRxClass* OdBmRampSym::desc() { return KitClass("OdBmRampSym", OdBmObject::desc()); }
OdRxClass* OdBmRampRunGeometryParams::desc() { return KitClass("OdBmRampRunGeometryParams", OdRxObject::desc()); }
OdRxClass* OdBmRampPlanarRunGeometryParams::desc() {
  return KitClass("OdBmRampPlanarRunGeometryParams", OdBmRampRunGeometryParams::desc());
}
OdRxClass* OdBmRampAttributes::desc() { return KitClass("OdBmRampAttributes", OdBmObject::desc()); }
OdRxClass* OdBmSWallRectOpening::desc() { return KitClass("OdBmSWallRectOpening", OdBmElement::desc()); }
OdRxClass* OdBmArcWallRectOpening::desc() { return KitClass("OdBmArcWallRectOpening", OdBmElement::desc()); }
OdRxClass* OdBmShaftOpening::desc() { return KitClass("OdBmShaftOpening", OdBmElement::desc()); }
OdRxClass* OdBmVarSketch::desc() { return KitClass("OdBmVarSketch", OdBmObject::desc()); }
OdRxClass* OdBmHostObjAttr::desc() { return KitClass("OdBmHostObjAttr", OdBmObject::desc()); }
OdRxClass* OdBmWallCutoutGStepBase::desc() { return KitClass("OdBmWallCutoutGStepBase", OdRxObject::desc()); }
OdRxClass* OdBmGStep::desc() { return KitClass("OdBmGStep", OdRxObject::desc()); }
OdRxClass* OdBmSlabShapeEditGStep::desc() { return KitClass("OdBmSlabShapeEditGStep", OdBmGStep::desc()); }
OdRxClass* OdBmBasicWallType::desc() { return KitClass("OdBmBasicWallType", OdBmHostObjAttr::desc()); }
OdRxClass* OdBmNewCurtainWallType::desc() { return KitClass("OdBmNewCurtainWallType", OdBmHostObjAttr::desc()); }
OdRxClass* OdBmFloorAttributes::desc() { return KitClass("OdBmFloorAttributes", OdBmHostObjAttr::desc()); }
OdRxClass* OdBmGCurve::desc() { return KitClass("OdBmGCurve", OdRxObject::desc()); }
OdRxClass* OdBmGLine::desc() { return KitClass("OdBmGLine", OdBmGCurve::desc()); }
OdRxClass* OdBmGArc::desc() { return KitClass("OdBmGArc", OdBmGCurve::desc()); }
OdRxClass* OdBmGEllipse::desc() { return KitClass("OdBmGEllipse", OdBmGCurve::desc()); }
OdRxClass* OdBmGNurbSpline::desc() { return KitClass("OdBmGNurbSpline", OdBmGCurve::desc()); }
OdRxClass* OdBmGCurve::isA() const {
  switch (kind) {
    case kLine: return OdBmGLine::desc();
    case kArc: return OdBmGArc::desc();
    case kEllipse: return OdBmGEllipse::desc();
    case kNurbs: return OdBmGNurbSpline::desc();
  }
  return desc();
}

OdBmGCurve OdBmCurveElem::getCurve() const {
  OdBmGCurve curve;
  if (isEllipse) {
    curve.kind = OdBmGCurve::kEllipse;
    curve.center = center;
    curve.radiusX = radiusX;
    curve.radiusY = radiusY;
    curve.xDirection = xDirection;
  } else if (isNurbs) {
    curve.kind = OdBmGCurve::kNurbs;
    curve.degree = degree;
    curve.rational = rational;
    curve.closed = closed;
    curve.controlPoints = controlPoints;
    curve.weights = weights;
    curve.knots = knots;
  } else if (isArc) {
    curve.kind = OdBmGCurve::kArc;
    curve.center = center;
    curve.radius = radius;
    curve.startAngle = startAngle;
    curve.endAngle = endAngle;
    curve.yDirection = yDirection;
  } else {
    curve.start = start;
    curve.end = end;
  }
  curve.info.visibility = curveVisibility;
  return curve;
}

std::shared_ptr<OdBmCurveDriver> OdBmCurveElem::getCurveDriver() const {
  if (!hasDriver) return nullptr;
  auto driver = std::make_shared<OdBmCurveDriver>();
  driver->curve = std::make_shared<OdBmGCurve>(getCurve());
  driver->controlData = controlData;
  return driver;
}

const OdBmGNode* OdBmElement::getGeometry() const {
  static const OdBmGNode kOwnGeometry;
  if (fGeometry) return fGeometry.get();
  return hasOwnGeometry() ? &kOwnGeometry : nullptr;
}

OdRxClass* OdBmCell::desc() { return KitClass("OdBmCell", OdRxObject::desc()); }
OdRxClass* OdBmFamilyParamsOrderCell::desc() { return KitClass("OdBmFamilyParamsOrderCell", OdBmCell::desc()); }
OdRxClass* OdBmElementExtrusionHelper::desc() { return KitClass("OdBmElementExtrusionHelper", OdBmCell::desc()); }
OdRxClass* OdBmFloorExtrusionHelper::desc() { return KitClass("OdBmFloorExtrusionHelper", OdBmCell::desc()); }
OdRxClass* OdBmParamElem::desc() { return KitClass("OdBmParamElem", OdBmObject::desc()); }
OdRxClass* OdBmFamilyBase::desc() { return KitClass("OdBmFamilyBase", OdBmObject::desc()); }
OdRxClass* OdBmFamily::desc() { return KitClass("OdBmFamily", OdBmFamilyBase::desc()); }
OdRxClass* OdBmFamilyInstance::desc() { return KitClass("OdBmFamilyInstance", OdBmElement::desc()); }
OdRxClass* OdBmCurveElem::desc() { return KitClass("OdBmCurveElem", OdBmElement::desc()); }
OdRxClass* OdBmMultilineData::desc() { return KitClass("OdBmMultilineData", OdRxObject::desc()); }
OdRxClass* OdBmGStyleElem::desc() { return KitClass("OdBmGStyleElem", OdBmObject::desc()); }
OdRxClass* OdBmTextElement::desc() { return KitClass("OdBmTextElement", OdBmElement::desc()); }
OdRxClass* OdBmTextNote::desc() { return KitClass("OdBmTextNote", OdBmTextElement::desc()); }
OdRxClass* OdBmFontElem::desc() { return KitClass("OdBmFontElem", OdBmObject::desc()); }
OdRxClass* OdBmLineAndTextAttributeSymbol::desc() {
  return KitClass("OdBmLineAndTextAttributeSymbol", OdBmObject::desc());
}
OdRxClass* OdBmTextElementAttributes::desc() {
  return KitClass("OdBmTextElementAttributes", OdBmLineAndTextAttributeSymbol::desc());
}
OdRxClass* OdBmTextNoteAttributes::desc() {
  return KitClass("OdBmTextNoteAttributes", OdBmTextElementAttributes::desc());
}
OdRxClass* OdBmIndependentTag::desc() { return KitClass("OdBmIndependentTag", OdBmElement::desc()); }
OdRxClass* OdBmDimension::desc() { return KitClass("OdBmDimension", OdBmElement::desc()); }
OdRxClass* OdBmDimWithSegRefs::desc() { return KitClass("OdBmDimWithSegRefs", OdBmDimension::desc()); }
OdRxClass* OdBmAngularDim::desc() { return KitClass("OdBmAngularDim", OdBmDimension::desc()); }
OdRxClass* OdBmRadialDim::desc() { return KitClass("OdBmRadialDim", OdBmDimension::desc()); }
OdRxClass* OdBmArcLengthDim::desc() { return KitClass("OdBmArcLengthDim", OdBmDimension::desc()); }
OdRxClass* OdBmDirectShape::desc() { return KitClass("OdBmDirectShape", OdBmElement::desc()); }
OdRxClass* OdBmViewport::desc() { return KitClass("OdBmViewport", OdBmObject::desc()); }
OdRxClass* OdBmFamInstUserData::desc() { return KitClass("OdBmFamInstUserData", OdRxObject::desc()); }
OdRxClass* OdBmStructFramUserData::desc() { return KitClass("OdBmStructFramUserData", OdBmFamInstUserData::desc()); }
OdRxClass* OdBmFamInstSpec::desc() { return KitClass("OdBmFamInstSpec", OdRxObject::desc()); }
OdRxClass* OdBmFamInstDoor::desc() { return KitClass("OdBmFamInstDoor", OdBmFamInstSpec::desc()); }
OdRxClass* OdBmFamInstWindow::desc() { return KitClass("OdBmFamInstWindow", OdBmFamInstSpec::desc()); }
OdRxClass* OdBmMasterImportSymbol::desc() { return KitClass("OdBmMasterImportSymbol", OdBmElement::desc()); }
OdRxClass* OdGiMaterialTextureData::desc() { return KitClass("OdGiMaterialTextureData", OdRxObject::desc()); }
OdRxClass* defaultTextureDataImplementationDesc() { return OdGiMaterialTextureData::desc(); }
std::shared_ptr<OdGiMaterialTextureData> odgiCreateTextureData(const OdRxClass* implementation) {
  if (!implementation || !implementation->isDerivedFrom(OdGiMaterialTextureData::desc())) return nullptr;
  return std::make_shared<OdGiMaterialTextureData>();
}
OdRxClass* OdDbBaseDatabasePE::desc() { return KitClass("OdDbBaseDatabasePE", OdRxObject::desc()); }
OdRxClass* OdBmDatumPlane::desc() { return KitClass("OdBmDatumPlane", OdBmObject::desc()); }
OdRxClass* OdBmLevel::desc() { return KitClass("OdBmLevel", OdBmDatumPlane::desc()); }
OdRxClass* OdBmReferencePlane::desc() { return KitClass("OdBmReferencePlane", OdBmDatumPlane::desc()); }
OdRxClass* OdBmPlaneRef::desc() { return KitClass("OdBmPlaneRef", OdRxObject::desc()); }
OdRxClass* OdBmOnDatumPlaneRef::desc() { return KitClass("OdBmOnDatumPlaneRef", OdBmPlaneRef::desc()); }
OdRxClass* OdBmSketchPlane::desc() { return KitClass("OdBmSketchPlane", OdBmObject::desc()); }
OdRxClass* OdBmSketch::desc() { return KitClass("OdBmSketch", OdBmObject::desc()); }
OdRxClass* OdBmExtrusionHelper::desc() { return KitClass("OdBmExtrusionHelper", OdBmCell::desc()); }
OdRxClass* OdBmExtrusionElemExtrusionHelper::desc() {
  return KitClass("OdBmExtrusionElemExtrusionHelper", OdBmExtrusionHelper::desc());
}

void OdBmExtrusionElem::setDecidingSketch(OdBmObjectId sketch) {
  auto helper = std::make_shared<OdBmExtrusionElemExtrusionHelper>();
  helper->sketch = sketch;
  fCellList.fCells.insert(fCellList.fCells.begin(), helper);
}
OdRxClass* OdBmMaterial::desc() { return KitClass("OdBmMaterial", OdBmObject::desc()); }
OdRxClass* OdBmInsertableObj::desc() { return KitClass("OdBmInsertableObj", OdBmFamilyBase::desc()); }
OdRxClass* OdBmFamilySymbol::desc() { return KitClass("OdBmFamilySymbol", OdBmInsertableObj::desc()); }
OdRxClass* OdBmSysMullionFamSym::desc() { return KitClass("OdBmSysMullionFamSym", OdBmFamilySymbol::desc()); }
OdRxClass* OdBmSysPanelFamSym::desc() { return KitClass("OdBmSysPanelFamSym", OdBmFamilySymbol::desc()); }
OdRxClass* OdBmDBView::desc() { return KitClass("OdBmDBView", OdBmElement::desc()); }
OdString::OdString(const char* text) : fText(OdString::fromUtf8(text ? text : "").fText) {}
OdString::OdString(const char* text, int codePage) {
  // Code page 46 is Western: each byte is the character of that number; any
  // other code page is taken as UTF-8.
  if (codePage != 46) {
    *this = OdString(text);
    return;
  }
  for (const char* c = text ? text : ""; *c; ++c) fText += char16_t(static_cast<unsigned char>(*c));
}
OdString OdString::fromUtf8(const std::string& bytes) {
  if (bytes.empty()) return OdString();
  std::u16string units(bytes.size(), u'\0');
  const int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), units.data(), int(units.size()));
  units.resize(size_t(n > 0 ? n : 0));
  return OdString(std::move(units));
}
std::string OdString::toUtf8() const { return ydwin32::Utf8FromUnits(fText.data(), fText.size()); }
OdRxClass* OdBmDBViewDrafting::desc() { return KitClass("OdBmDBViewDrafting", OdBmDBView::desc()); }
OdRxClass* OdBmDBView3d::desc() { return KitClass("OdBmDBView3d", OdBmDBView::desc()); }
OdRxClass* OdBmDBDrawingInfo::desc() { return KitClass("OdBmDBDrawingInfo", OdBmObject::desc()); }
OdRxClass* OdBmDatabase::desc() { return KitClass("OdBmDatabase", OdRxObject::desc()); }
OdRxClass* OdBmMaterialElem::desc() { return KitClass("OdBmMaterialElem", OdBmMaterial::desc()); }
OdRxClass* OdBmAppearanceAssetElem::desc() { return KitClass("OdBmAppearanceAssetElem", OdBmObject::desc()); }
OdRxClass* OdBmAProperty::desc() { return KitClass("OdBmAProperty", OdRxObject::desc()); }
OdRxClass* OdBmAPropertyDouble4::desc() { return KitClass("OdBmAPropertyDouble4", OdBmAProperty::desc()); }
OdRxClass* OdBmAPropertyDouble1::desc() { return KitClass("OdBmAPropertyDouble1", OdBmAProperty::desc()); }
OdRxClass* OdBmAPropertyInteger::desc() { return KitClass("OdBmAPropertyInteger", OdBmAProperty::desc()); }
OdRxClass* OdBmAPropertyBoolean::desc() { return KitClass("OdBmAPropertyBoolean", OdBmAProperty::desc()); }
OdRxClass* OdBmAPropertyString::desc() { return KitClass("OdBmAPropertyString", OdBmAProperty::desc()); }
OdRxClass* OdBmAPropertyReference::desc() { return KitClass("OdBmAPropertyReference", OdBmAProperty::desc()); }
OdRxClass* OdBmAsset::desc() { return KitClass("OdBmAsset", OdRxObject::desc()); }
OdRxClass* OdBmGNode::desc() { return KitClass("OdBmGNode", OdRxObject::desc()); }
OdRxClass* OdBmGElement::desc() { return KitClass("OdBmGElement", OdBmGNode::desc()); }
OdRxClass* OdBmCategoryElem::desc() { return KitClass("OdBmCategoryElem", OdBmObject::desc()); }
OdRxClass* OdBmGPolyMesh::desc() { return KitClass("OdBmGPolyMesh", OdBmGNode::desc()); }
OdRxClass* OdBmFacetedTopology0::desc() { return KitClass("OdBmFacetedTopology0", OdRxObject::desc()); }

OdGeTol OdGeContext::gTol;

bool OdGePoint3d::isEqualTo(const OdGePoint3d& p, const OdGeTol& tol) const {
  return std::fabs(x - p.x) <= tol.equalPoint() && std::fabs(y - p.y) <= tol.equalPoint() &&
         std::fabs(z - p.z) <= tol.equalPoint();
}

bool OdGeVector3d::isEqualTo(const OdGeVector3d& v, const OdGeTol& tol) const {
  return OdGeVector3d{x - v.x, y - v.y, z - v.z}.length() <= tol.equalVector();
}

OdGeCircArc3d& OdGeCircArc3d::set(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third,
                                  Status& status) {
  // The centre is where the perpendicular bisectors of two chords meet in the
  // points' plane: first + ((n × ab) |ac|² + (ac × n) |ab|²) / (2 |n|²).
  const OdGeVector3d ab = second - first, ac = third - first;
  const OdGeVector3d n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
  const double nn = n.x * n.x + n.y * n.y + n.z * n.z;
  if (nn <= 1e-26) {
    status = kLinearlyDependent;
    return *this;
  }
  const double abab = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z, acac = ac.x * ac.x + ac.y * ac.y + ac.z * ac.z;
  const OdGeVector3d nab{n.y * ab.z - n.z * ab.y, n.z * ab.x - n.x * ab.z, n.x * ab.y - n.y * ab.x};
  const OdGeVector3d acn{ac.y * n.z - ac.z * n.y, ac.z * n.x - ac.x * n.z, ac.x * n.y - ac.y * n.x};
  const OdGeVector3d toCenter{(nab.x * acac + acn.x * abab) / (2 * nn), (nab.y * acac + acn.y * abab) / (2 * nn),
                              (nab.z * acac + acn.z * abab) / (2 * nn)};
  const double length = std::sqrt(nn);
  fCenter = first + toCenter;
  fRadius = std::sqrt(toCenter.x * toCenter.x + toCenter.y * toCenter.y + toCenter.z * toCenter.z);
  fNormal = OdGeVector3d{n.x / length, n.y / length, n.z / length};
  status = kOk;
  return *this;
}

// ---- parameters, meshes, materials ----

void OdBmElement::setParam(OdBmObjectId param, const OdString& value, bool) {
  Param& p = fParams[param.getHandle()];
  p = Param();
  p.isText = true;
  p.text = value;
}
void OdBmElement::setParam(OdBmObjectId param, int32_t value, bool) {
  Param& p = fParams[param.getHandle()];
  p = Param();
  p.integer = value;
}
const OdBmElement::Param* OdBmElement::getParam(int64_t paramId) const {
  auto found = fParams.find(paramId);
  return found == fParams.end() ? nullptr : &found->second;
}

void OdBmFacetedTopology0::setTopology(int32_t k, const OdGeVector3d& o, const OdArray<OdGeVector3d>& n,
                                       const OdArray<OdGePoint3d>& p, const OdArray<OdArray<uint16_t>>& f) {
  kind = k;
  offset = o;
  normals = n;
  points = p;
  faces = f;
}

OdBmGPolyMesh::~OdBmGPolyMesh() {
  if (fTopology) fTopology->release();
}
void OdBmGPolyMesh::setFacetedTopology(OdBmFacetedTopology0* topology) {
  if (topology) topology->addRef();
  if (fTopology) fTopology->release();
  fTopology = topology;
}

OdResult OdBmDirectShape::setShape(const OdArray<OdBmGNode*>& nodes, int32_t viewType) {
  if (nodes.empty() || (viewType != 1 && viewType != 2)) return eInvalidInput;
  std::vector<OdBmShell> shells;
  for (OdBmGNode* node : nodes) {
    if (!node || !node->isKindOf(OdBmGPolyMesh::desc())) return eInvalidInput;
    const OdBmFacetedTopology0* t = static_cast<OdBmGPolyMesh*>(node)->getFacetedTopology();
    if (!t || t->points.empty() || t->faces.empty()) return eInvalidInput;
    OdBmShell shell;
    for (const OdGePoint3d& p : t->points) shell.points.push_back(p + t->offset);
    for (const OdArray<uint16_t>& face : t->faces) {
      if (face.size() < 3) return eInvalidInput;
      shell.faces.push_back(int32_t(face.size()));
      for (uint16_t i : face) {
        if (i >= t->points.size()) return eInvalidInput;
        shell.faces.push_back(i);
      }
    }
    shells.push_back(std::move(shell));
  }
  fShells = std::move(shells);
  fMaterial = static_cast<OdBmGPolyMesh*>(nodes.front())->getMaterialID();
  fViewType = viewType;
  return eOk;
}

void OdBmMaterialElem::setDatabaseDefaults(OdBmDatabase*, bool) {
  textureFile = OdString();
  transparency = 0;
}

void OdBmAppearanceAssetHelper::fillAppearanceAssetWith(int32_t definition, const OdString& text) {
  if (!fAsset) throw OdError(eNullObjectId);
  if (definition < 1 || definition > 8) throw OdError(eInvalidInput, OdString("appearance asset definition"));
  fAsset->definition = definition;
  fAsset->definitionText = text;
}
void OdBmAppearanceAssetHelper::setName(const OdString& name) {
  if (!fAsset) throw OdError(eNullObjectId);
  fAsset->name = name;
}
OdSmartPtr<OdBmMaterial> OdBmMaterialElem::getMaterial() const {
  auto* material = new OdBmMaterial();
  material->name = name;
  material->color = color;
  material->textureFile = textureFile;
  material->transparency = transparency;
  material->appearanceAsset = appearanceAsset;
  material->fAsset = fAsset;
  material->setObjectId(objectId(), database());
  OdSmartPtr<OdBmMaterial> held(material);
  material->release();  // the pointer holds the one reference left
  return held;
}

void OdBmMaterialElem::setMaterial(const OdSmartPtr<OdBmMaterial>& material) {
  if (material.isNull()) throw OdError(eNullObjectId);
  appearanceAsset = material->appearanceAsset;
}

void OdBmAppearanceAssetHelper::applyToMaterial(OdBmMaterial& material) const {
  if (!fAsset || fAsset->objectId().isNull()) throw OdError(eNullObjectId);
  material.appearanceAsset = fAsset->objectId();
}

OdRxObject* OdRxObject::queryX(const OdRxClass* protocol) const {
  for (const OdRxClass* cls = isA(); cls; cls = cls->myParent())
    if (OdRxObject* x = cls->getX(protocol)) return x;
  return nullptr;
}

OdRxObject* OdRxObject::x(const OdRxClass* protocol) const {
  OdRxObject* found = queryX(protocol);
  if (!found) throw OdError_NotThatKindOfClass(isA()->name(), protocol ? protocol->name() : OdString("null"));
  return found;
}

bool OdRxObject::isKindOf(const OdRxClass* cls) const { return isA()->isDerivedFrom(cls); }

bool OdRxClass::isDerivedFrom(const OdRxClass* other) const {
  for (const OdRxClass* c = this; c; c = c->fParent)
    if (c == other) return true;
  return false;
}

OdRxObject* OdRxClass::addX(const OdRxClass* protocol, OdRxObject* extension) {
  for (auto& entry : fExtensions)
    if (entry.first == protocol) {
      OdRxObject* before = entry.second;
      entry.second = extension;
      return before;
    }
  fExtensions.emplace_back(protocol, extension);
  return nullptr;
}

OdRxObject* OdRxClass::delX(const OdRxClass* protocol) {
  for (auto it = fExtensions.begin(); it != fExtensions.end(); ++it)
    if (it->first == protocol) {
      OdRxObject* before = it->second;
      fExtensions.erase(it);
      return before;
    }
  return nullptr;
}

OdRxObject* OdRxClass::getX(const OdRxClass* protocol) const {
  for (const auto& entry : fExtensions)
    if (entry.first == protocol) return entry.second;
  return nullptr;
}

OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent) {
  auto& classes = Classes();
  if (classes.count(name.str())) throw OdError(eDuplicateKey, name);
  return classes.emplace(name.str(), std::make_unique<OdRxClass>(name, parent ? parent : OdRxObject::desc()))
      .first->second.get();
}

OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdRxModule* appModule) {
  OdRxClass* made = newOdRxClass(name, parent);
  made->setModule(appModule);
  return made;
}

void deleteOdRxClass(OdRxClass* cls) {
  auto& classes = Classes();
  // Found by identity, never read through: a class deleted before is a
  // dangling pointer here.
  auto found = std::find_if(classes.begin(), classes.end(), [cls](const auto& e) { return e.second.get() == cls; });
  if (!cls || found == classes.end()) throw OdError(eKeyNotFound, OdString());
  // Extensions attached for this protocol go with it.
  for (auto& entry : classes) entry.second->delX(cls);
  classes.erase(found);
}

OdRxClass* odrxGetClass(const OdString& name) {
  auto& classes = Classes();
  auto found = classes.find(name.str());
  return found == classes.end() ? nullptr : found->second.get();
}

void odrxInitialize(ExSystemServices* services) {
  gRx = true;
  gSystemServices = services;
  // The element classes exist from start-up on, so that extensions can be
  // attached before the first file is read.
  OdBmVWall::desc();
  OdBmSWall::desc();
  OdBmArcWall::desc();
  OdBmFloor::desc();
  OdBmSWallRectOpening::desc();
  OdBmArcWallRectOpening::desc();
  OdBmRamp::desc();
  OdBmExtrusionElem::desc();
  OdBmSweepElem::desc();
  OdBmBlendElem::desc();
  OdBmRevolutionElem::desc();
  OdBmSweptBlendElem::desc();
  OdBmShaftOpening::desc();
  OdBmHostObjAttr::desc();
  OdBmBasicWallType::desc();
  OdBmNewCurtainWallType::desc();
  OdBmWallCutoutGStepBase::desc();
  OdBmGStep::desc();
  OdBmSlabShapeEditGStep::desc();
  OdBmRampAttributes::desc();
  OdBmRampSym::desc();
  OdBmRampPlanarRunGeometryParams::desc();
  OdBmFloorAttributes::desc();
  OdBmFamilyInstance::desc();
  OdBmSysMullionFamSym::desc();
  OdBmSysPanelFamSym::desc();
  OdBmCurveElem::desc();
  OdBmMultilineData::desc();
  OdBmGElement::desc();
  OdBmGStyleElem::desc();
  OdBmGLine::desc();
  OdBmGArc::desc();
  OdBmGEllipse::desc();
  OdBmGNurbSpline::desc();
  OdBmTextNote::desc();
  OdBmTextNoteAttributes::desc();
  OdBmFontElem::desc();
  OdBmCategoryElem::desc();
  OdBmIndependentTag::desc();
  OdBmDimension::desc();
  OdBmDimWithSegRefs::desc();
  OdBmAngularDim::desc();
  OdBmRadialDim::desc();
  OdBmArcLengthDim::desc();
  OdBmDirectShape::desc();
  OdBmMasterImportSymbol::desc();
  // The database's layout extension, from start-up on.
  static OdDbBaseDatabasePE databasePE;
  OdBmDatabase::desc()->addX(OdDbBaseDatabasePE::desc(), &databasePE);
}

OdGeVector3d OdBmGCurve::getDirectionVector() const { return end - start; }

void OdBmGCurve::getControlPoints(OdArray<OdBmWPoint>& out) const {
  out.clear();
  for (size_t i = 0; i < controlPoints.size(); ++i)
    out.emplace_back(controlPoints[i], i < weights.size() ? weights[i] : 1.0);
}

double OdBmGCurve::getEndParamsItem(int index) const {
  if (index < 0 || index > 1) throw OdError_InvalidIndex();
  if (kind == kArc) return index == 0 ? startAngle : endAngle;
  return index;
}

OdGeCurve3dPtr OdBmGCurve::getGeCurve(const OdGeTol&) const {
  auto curve = std::make_shared<OdGeCurve3d>();
  // An arc's angles are taken in its axes: a Y direction pointing to
  // negative y turns them clockwise.
  const double turn = yDirection.y < 0 ? -1 : 1;
  auto onArc = [&](double a) {
    return OdGePoint3d{center.x + radius * std::cos(a), center.y + turn * radius * std::sin(a), center.z};
  };
  switch (kind) {
    case kLine:
      curve->bounded = true;
      curve->startPoint = start, curve->endPoint = end;
      break;
    case kArc:
      curve->bounded = true;
      curve->startPoint = onArc(startAngle), curve->endPoint = onArc(endAngle);
      break;
    case kEllipse: {
      // Closed: it starts and ends at the end of its x radius.
      const double l = std::hypot(xDirection.x, xDirection.y);
      const double ux = l > 0 ? xDirection.x / l : 1, uy = l > 0 ? xDirection.y / l : 0;
      curve->bounded = true;
      curve->startPoint = curve->endPoint = {center.x + radiusX * ux, center.y + radiusX * uy, center.z};
      break;
    }
    case kNurbs:
      curve->bounded = !controlPoints.empty();
      if (curve->bounded) curve->startPoint = controlPoints.front(), curve->endPoint = controlPoints.back();
      break;
  }
  return curve;
}

OdBmCurveDriver OdBmSWall::getCurveDriver() const {
  OdBmCurveDriver driver = curveDriver;
  auto line = std::make_shared<OdBmGCurve>();
  line->kind = OdBmGCurve::kLine;
  line->start = start, line->end = end;
  driver.curve = line;
  return driver;
}

OdBmCurveDriver OdBmArcWall::getCurveDriver() const {
  OdBmCurveDriver driver = curveDriver;
  auto arc = std::make_shared<OdBmGCurve>();
  arc->kind = OdBmGCurve::kArc;
  arc->center = {center.x, center.y, 0};
  arc->radius = radius, arc->startAngle = startAngle, arc->endAngle = endAngle;
  // The kit's arcs run counter-clockwise in their own axes: a clockwise
  // wall's arc has its Y axis turned down and its angles taken in it.
  if (endAngle < startAngle) {
    arc->yDirection = {0, -1, 0};
    arc->startAngle = -startAngle, arc->endAngle = -endAngle;
  }
  driver.curve = arc;
  return driver;
}

bool OdBmFamilyBase::getParam(int64_t paramId, OdString& text) const {
  auto found = builtInParams.find(paramId);
  if (found == builtInParams.end()) return false;
  if (!found->second.isNumber) {
    text = found->second.text;
    return true;
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", found->second.number);
  text = OdString(buffer);
  return true;
}

bool OdBmFamilyBase::getParam(int64_t paramId, double& number) const {
  auto found = builtInParams.find(paramId);
  if (found == builtInParams.end()) return false;
  number = found->second.isNumber ? found->second.number : std::strtod(found->second.text.toUtf8().c_str(), nullptr);
  return true;
}

void odrxUninitialize() {
  gRx = false;
  gSystemServices = nullptr;
  ++gRxDowns;
  OdBmDatabase::desc()->delX(OdDbBaseDatabasePE::desc());
  odrxDynamicLinker()->unloadAll();
}
void odgsInitialize() { gGs = true; }
void odgsUninitialize() {
  gGs = false;
  ++gGsDowns;
}
bool odrxIsInitialized() { return gRx; }
ExSystemServices* odrxSystemServices() { return gSystemServices; }
int odrxUninitializeCount() { return gRxDowns; }
int odgsUninitializeCount() { return gGsDowns; }
void odCleanUpStaticData() { odrxDynamicLinker()->unloadAll(); }

namespace {
OdBmLabelUtilsPE gLabelUtils;
}  // namespace

OdRxModule* OdRxDynamicLinker::loadModule(const OdString& name, bool silent) {
  static const char* const kModules[] = {"TB_Base", "TB_Loader", "TB_ExLabelUtils"};
  if (!gRx) throw OdError(eNotHandled, "kit not initialised");
  bool known = std::any_of(std::begin(kModules), std::end(kModules), [&](const char* m) { return name == m; });
  if (!known || std::find(fUnavailable.begin(), fUnavailable.end(), name) != fUnavailable.end())
    throw OdError(eFileNotFound, name);
  auto found = std::find_if(fLoaded.begin(), fLoaded.end(), [&](const Loaded& l) { return l.name == name; });
  if (found == fLoaded.end()) {
    fLoaded.push_back({name, new OdRxModule(name), silent});
    found = fLoaded.end() - 1;
    if (name == "TB_ExLabelUtils") OdBmObject::desc()->addX(OdBmLabelUtilsPE::desc(), &gLabelUtils);
  }
  found->silent = silent;
  found->module->addRef();
  return found->module;
}
bool OdRxDynamicLinker::isLoaded(const OdString& name) const { return loadedModule(name) != nullptr; }
OdRxModule* OdRxDynamicLinker::loadedModule(const OdString& name) const {
  auto found = std::find_if(fLoaded.begin(), fLoaded.end(), [&](const Loaded& l) { return l.name == name; });
  return found == fLoaded.end() ? nullptr : found->module;
}
bool OdRxDynamicLinker::loadedSilently(const OdString& name) const {
  auto found = std::find_if(fLoaded.begin(), fLoaded.end(), [&](const Loaded& l) { return l.name == name; });
  return found != fLoaded.end() && found->silent;
}
void OdRxDynamicLinker::unloadAll() {
  for (Loaded& l : fLoaded) {
    if (l.name == "TB_ExLabelUtils") OdBmObject::desc()->delX(OdBmLabelUtilsPE::desc());
    l.module->release();
  }
  fLoaded.clear();
}
void OdRxDynamicLinker::setAvailable(const OdString& name, bool available) {
  fUnavailable.erase(std::remove(fUnavailable.begin(), fUnavailable.end(), name), fUnavailable.end());
  if (!available) fUnavailable.push_back(name);
}
OdRxDynamicLinker* odrxDynamicLinker() { return &Linker(); }

OdKitStaticData::OdKitStaticData() {
  if (gStaticUsers++ == 0) {
    new (gClassStore) ClassMap;
    new (gLinkerStore) OdRxDynamicLinker;
  }
}
OdKitStaticData::~OdKitStaticData() {
  if (--gStaticUsers != 0) return;
  // The modules go while the classes they extend are still there.
  Linker().unloadAll();
  Linker().~OdRxDynamicLinker();
  Classes().~ClassMap();
}

OdRxClass* OdBmLabelUtilsPE::desc() { return KitClass("OdBmLabelUtilsPE", OdRxObject::desc()); }
OdBmLabelUtilsPE* OdBmLabelUtilsPE::cast(OdRxObject* object) {
  if (!object || !object->isKindOf(desc()))
    throw OdError_NotThatKindOfClass(object ? object->isA()->name() : OdString("null"), desc()->name());
  return static_cast<OdBmLabelUtilsPE*>(object);
}
void OdBmLabelUtilsPE::setResourceFolder(const OdString& folder) { gLabelFolder = folder; }

void odbmSetLabelUtilsFolder(const OdString& folder) { gLabelFolder = folder; }
OdString odbmLabelUtilsFolder() { return gLabelFolder; }

// The vectorising view: each element of a view is offered to its reader;
// what no reader takes arrives here as polylines, polygons, shells and text
// and becomes host objects grouped per element ("RevitEntity-<id>"), in
// millimetres, with the element's material as a texture of the meshes. In a
// 3D view the group is the content of a "RevitEntity" object carrying the
// import's geometry choices.
#include <algorithm>
#include <cmath>
#include <map>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "revitimport/RevitEntity.h"
#include "revitimport/RevitImport.h"
#include "revitimport/RevitProgress.h"
#include "revitimport/RevitView.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/objects/YDMeshObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/objects/YDTextureObj.h"
#include "ydfc/tools/StringConv.h"

namespace RevitImport {

using YDFC::YDObjects::YDMeshCreator;
using YDFC::YDObjects::YDObject;

namespace {

WorldPt3 Mm(const OdGePoint3d& p) { return WorldPt3{ToMm(p.x), ToMm(p.y), ToMm(p.z)}; }
WorldPt Mm2(const OdGePoint3d& p) { return Pt(ToMm(p.x), ToMm(p.y)); }

// The builder an element's faces are collected in: vertex normals on,
// smoothing by a crease angle of 50 degrees.
std::unique_ptr<YDMeshCreator> NewMeshCreator() {
  auto creator = std::make_unique<YDMeshCreator>();
  creator->SetUseVertexNormals(true);
  creator->SetSmoothing(3, 50.0);
  return creator;
}

}  // namespace

ExGsSimpleDevice::ExGsSimpleDevice(CRevitFileImport* state, bool is3D) : fState(state), f3D(is3D) {
  setLogicalPalette(odcmAcadLightPalette(), 256);
  OdGsDCRect size;
  size.xmin = 0, size.ymin = 0, size.xmax = 100, size.ymax = 100;
  onSize(size);
}
ExGsSimpleDevice* ExGsSimpleDevice::createObject(CRevitFileImport* state, bool is3D) {
  return OdRxObjectImpl<ExGsSimpleDevice>::createObject(state, is3D);
}
ExGsSimpleDevice::~ExGsSimpleDevice() = default;
void ExGsSimpleDevice::update() { OdGsBaseVectorizeDevice::update(); }
void ExGsSimpleDevice::getSize(OdGsDCRect& rect) const { rect = getSize(); }
const ODCOLORREF* ExGsSimpleDevice::getLogicalPalette(int& numColors) const {
  return OdGsBaseVectorizeDevice::getLogicalPalette(numColors);
}

OdGsBaseMaterialView* ExGsSimpleDevice::createView(OdBmDatabase* db, OdBmDBView* view) {
  ExSimpleView* made = OdRxObjectImpl<ExSimpleView>::createObject();
  made->init(this, db, view);
  made->SetImportState(fState);
  return made;
}

ExSimpleView::ExSimpleView() : fMesh(NewMeshCreator()) {}
ExSimpleView::ExSimpleView(CRevitFileImport* state) : fState(state), fMesh(NewMeshCreator()) {}
ExSimpleView::~ExSimpleView() = default;

void ExSimpleView::beginViewVectorization() {
  OdGsBaseMaterialView::beginViewVectorization();
  setEyeToOutputTransform(eyeToWorldTransform());
  setDrawContext(drawContext());
  output().setDestGeometry(*this);
}

bool ExSimpleView::computeDrawableExtents(const OdBmElement&, OdGeExtents3d& extents) {
  extents = fExtents;
  return false;
}

void ExSimpleView::fillMaterialCache(OdGiMaterialItem& item, OdBmObjectId, const OdGiMaterialTraitsData& traits) {
  ExMaterialCache* cache = OdRxObjectImpl<ExMaterialCache>::createObject();
  cache->traits = traits;
  if (auto texture = std::make_shared<OdGiMaterialTextureData>(); texture->setTextureData(traits.diffuseMapFile))
    item.setDiffuseTexture(std::move(texture));
  else
    item.removeDiffuseTexture();
  item.setCachedData(cache);
  cache->release();
}

void ExSimpleView::ElementTraits(const OdBmElement& element) {
  OdGiSubEntityTraits traits;
  traits.material = element.getMaterialId();
  if (!traits.material.isNull() && element.database())
    if (const OdBmMaterial* m = element.database()->get<OdBmMaterial>(traits.material)) traits.color = m->color;
  onTraitsModified(traits);
}

void ExSimpleView::draw(const OdBmElement& element) {
  // While the kit sets up the layout's views it draws as it would.
  if (fState->inLayoutSetup) return OdGsBaseMaterialView::draw(element);
  if (gProgressController) gProgressController->Step();
  // A model element goes into the document once, however many 3D views
  // show it.
  if (is3D()) {
    const OdBmObjectId id = element.objectId();
    if (std::find(fState->drawnElements.begin(), fState->drawnElements.end(), id) != fState->drawnElements.end())
      return;
    fState->drawnElements.push_back(id);
  }
  fState->is3DView = is3D();
  fState->currentView = this;
  if (is3D()) {
    resetCurrentMaterial();
    computeDelayedExtents(element);
  }
  const bool isInstance = element.isKindOf(OdBmFamilyInstance::desc());
  if (auto* reader = static_cast<CRevitElement_Reader*>(element.x(CRevitElement_Reader::desc()))) {
    reader->SetImportState(fState);
    // The element's colour and material are current for what its reader
    // makes.
    ElementTraits(element);
    // A family file's first element of its family makes the family's
    // symbol definition; one instance of it stands at the origin.
    if (reader->IsFamilyFile() && reader->IsFamilyInstancePending() && (!element.getFamId().isNull() || isInstance)) {
      // A batch into the current document places none: an instance made
      // for no layer would be left in no container.
      KDObjectHandle definition = reader->GetFamilySymbolDefinition(element);
      const bool place = definition && gSDK && !(fState->batchImport && fState->batchIntoCurrentFile);
      if (KDObjectHandle placed = place ? gSDK->CreateSymbolInstanceFromDef(definition, Pt(0, 0), 0) : nullptr) {
        JD_AddObjectToContainer(gHostCallBack, placed, gSDK->GetCurrentContainer());
        JD_SetObjectSelected(gHostCallBack, placed, false);
      }
      fState->familyInstancePending = false;
    }
    // With "Native" off only a family instance is read by its reader.
    if ((fState->optNative || isInstance) && reader->ImportElement(element)) return;
  }
  // The user stopped the import: nothing more is drawn.
  if (gProgressCancelled) {
    if (gProgressController) gProgressController->SetProgress(100, "Finishing");
    return;
  }
  // Outside a family file only a family instance draws into the
  // import-symbol container; so does a symbol imported from a drawing.
  if (!isInstance && !fState->isFamilyFile && !element.isKindOf(OdBmMasterImportSymbol::desc()))
    fState->inImportSymbol = false;
  // An element without geometry of its own still chooses the layer the
  // elements after it go on: its level's, else its owner view's.
  if (!isInstance && is3D() && !element.getGeometry() && !fState->batchImport && element.database()) {
    CRevitElement_Reader base;
    base.SetImportState(fState);
    TXString layerName;
    if (!element.getLevelId().isNull()) {
      layerName = base.LevelName(element);
      base.UseLayerForName(layerName);
    } else if (const OdBmDBView* owner = element.database()->get<OdBmDBView>(element.getOwnerDBViewId())) {
      layerName = TXString(owner->name.str().c_str());
      base.UseLayerForName(layerName);
    }
  }
  // The meshes of the element before join its entity before this one
  // starts.
  if (fState->optMeshes) {
    if (fMeshPending) FlushMesh();
    fMeshPending = true;
  }
  fEntity = nullptr;
  fEntityObject = nullptr;
  fImportContainer = fState->inImportSymbol && gSDK ? gSDK->GetImportSymbolContainer() : nullptr;
  fElementId = element.objectId().getHandle();
  fHollow = element.isKindOf(OdBmFloor::desc());
  // A family type's geometry in its definition is the whole of it, in plan
  // as in 3D.
  const bool in3D = is3D() || fImportContainer;
  const OdBmFamilySymbol* master =
      isInstance && element.database()
          ? element.database()->get<OdBmFamilySymbol>(static_cast<const OdBmFamilyInstance&>(element).getMasterSymbolId())
          : nullptr;
  // An instance without parameters of its own is drawn through its master
  // symbol, in the definition's coordinates; mullions and curtain panels
  // always through themselves. Only a definition takes the symbol's
  // coordinates: without one the instance is drawn where it stands.
  if (master && fImportContainer && !master->isKindOf(OdBmSysMullionFamSym::desc()) &&
      !master->isKindOf(OdBmSysPanelFamSym::desc()) &&
      static_cast<const OdBmFamilyInstance&>(element).getInstanceParams().empty()) {
    ElementTraits(element);
    vectorize(*master, in3D);
  } else {
    vectorize(element, in3D);
  }
  if (fEntity) {
    TXString name = FirstFreeName(TXString(("RevitEntity-" + std::to_string(fElementId)).c_str()),
                                  [](const TXString& n) { return gSDK->GetNamedObject(n) != nullptr; });
    KDObjectHandle outer = fEntityObject ? fEntityObject : fEntity;
    if (!name.IsEmpty()) gSDK->SetObjectName(outer, name);
    gSDK->ResetObject(fEntity);
    if (fImportContainer) gSDK->ResetObject(fImportContainer);
    ++fEntities;
  }
  fImportContainer = nullptr;
}

void ExSimpleView::draw(const OdBmObject& object) {
  // A 2D view's drawables are drawn without readers.
  if (fState->inLayoutSetup || !is3D()) return;
  // A view is an element of the model: its reader reads it like one.
  if (!object.isKindOf(OdBmElement::desc())) return;
  if (auto* reader = static_cast<CRevitElement_Reader*>(object.x(CRevitElement_Reader::desc()))) {
    reader->SetImportState(fState);
    reader->ImportElement(static_cast<const OdBmElement&>(object));
  }
}

// The user's abort stops the drawing; the elements already drawn stay.
bool ExSimpleView::regenAbort() const { return gProgressCancelled; }

void ExSimpleView::onTraitsModified(const OdGiSubEntityTraits& traits) {
  // A colour of its own, else the diffuse colour of the material drawn
  // with.
  const OdCmEntityColor& own = traits.color.byLayer ? effectiveMaterialTraitsData().diffuseColor : traits.color;
  fState->SetCurrentColor(YDFC::Tools::CRGBColor(own.red, own.green, own.blue));
  // The material's texture: made once by this import under the material's
  // name and found by it again.
  KDObjectHandle texture = nullptr;
  if (!traits.material.isNull() && database() && fState->optTextures)
    if (const OdBmMaterial* m = database()->get<OdBmMaterial>(traits.material)) {
      CRevitElement_Reader base;
      base.SetImportState(fState);
      texture = base.GetMaterialTexture(*m);
    }
  fState->SetCurrentTexture(texture);
}

uint16_t ExSimpleView::ColourIndex() const {
  return uint16_t(fState->GetCurrentColor().GetColorIndex(true));
}

void ExSimpleView::Colour(KDObjectHandle object) {
  if (!object) return;
  const uint16_t index = ColourIndex();
  ColorRecord colours{index, index, index, index};
  // A polygon takes the colour as its pen; in 3D as its fill's background
  // too. A plan's polygons keep their fill.
  if (gSDK && gSDK->GetObjectType(object) != YDFC::YDObjects::kTypeMesh && JD_GetColors(gHostCallBack, object, &colours)) {
    colours.penFore = index;
    if (is3D()) colours.fillBack = index;
  }
  JD_SetColors(gHostCallBack, object, colours);
}

void ExSimpleView::DrawShellsInto(KDObjectHandle container, const std::vector<OdBmShell>& shells) {
  fContainer = container;
  for (const OdBmShell& s : shells)
    shellProc(int32_t(s.points.size()), s.points.data(), int32_t(s.faces.size()), s.faces.data(),
              s.uvs.empty() ? nullptr : s.uvs.data());
  fContainer = nullptr;
  if (container) gSDK->ResetObject(container);
}

// Null when the host knows no "RevitEntity" object: the group then stands
// alone.
KDObjectHandle ExSimpleView::MakeEntityObject() {
  if (!JD_DefineCustomObject(gHostCallBack, TXString("RevitEntity"), 0)) return nullptr;
  Revit::CRevitEntityObject entity(WorldPt{0, 0});
  KDObjectHandle h = entity.GetHandle();
  if (!h) return nullptr;
  KeepRevitEntityContent(h);
  entity.SetParamBool(TXString("__createPolygon"), fState->opt3DPolygons);
  entity.SetParamBool(TXString("__createSolid"), fState->optSolids);
  entity.SetParamBool(TXString("__createMesh"), fState->optMeshes);
  JD_SetObjectSelected(gHostCallBack, h, false);
  return h;
}

KDObjectHandle ExSimpleView::EnsureEntity() {
  if (!fEntity) {
    if (is3D() || fImportContainer) fEntityObject = MakeEntityObject();
    fEntity = JD_CreateGroup(gHostCallBack);
    if (fEntity && fEntityObject) YDObject(fEntity).AddToContainer(fEntityObject);
    // Into the definition, mapped there by the import's matrix.
    if (KDObjectHandle outer = fEntityObject ? fEntityObject : fEntity; outer && fImportContainer) {
      if (gSDK) gSDK->SetObjectMatrix(outer, fState->importMatrix);
      YDObject(outer).AddToContainer(fImportContainer);
    }
  }
  return fEntity;
}

void ExSimpleView::Add(KDObjectHandle object) {
  if (!object) return;
  if (fContainer) {
    YDObject(object).AddToContainer(fContainer);
    return;
  }
  if (KDObjectHandle group = EnsureEntity()) YDObject(object).AddToContainer(group);
  ++fObjects;
}

void ExSimpleView::Poly(int32_t count, const OdGePoint3d* points, bool closed) {
  if (count < 2) return;
  KDObjectHandle h = nullptr;
  if (is3D()) {
    h = JD_Create3DPolygon(gHostCallBack);
    for (int32_t i = 0; h && i < count; ++i) JD_Add3DPolyVertex(gHostCallBack, h, Mm(points[i]), i + 1 == count);
    if (h) gSDK->SetPolyClosed(h, closed);
  } else {
    YDFC::YDObjects::YDPolygon2DObj polygon;
    for (int32_t i = 0; polygon.GetHandle() && i < count; ++i)
      polygon.AddCornerVertex(YDFC::Math::YDPoint2D(Mm2(points[i])));
    if (polygon.GetHandle()) polygon.SetClosed(closed);
    h = polygon.GetHandle();
  }
  if (!h) return;
  Colour(h);
  // The material's texture on the polygon's surface.
  if (KDObjectHandle texture = fState->GetCurrentTexture(); texture && gSDK) {
    gSDK->SetObjectTexture(h, gSDK->GetObjectInternalIndex(texture), 3);
    gSDK->ResetObject(h);
  }
  // A floor's outline in a plan leaves what stands on it visible.
  if (!is3D() && fHollow) gSDK->SetFillPattern(h, 0);
  Add(h);
}

void ExSimpleView::circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) {
  // The circle through the three points: its centre is where the
  // perpendicular bisectors of two chords meet in the points' plane.
  const OdGeVector3d ab = second - first, ac = third - first;
  const OdGeVector3d n{ab.y * ac.z - ab.z * ac.y, ab.z * ac.x - ab.x * ac.z, ab.x * ac.y - ab.y * ac.x};
  const double nn = n.x * n.x + n.y * n.y + n.z * n.z;
  if (nn <= 1e-26) return;  // on one line: no circle
  const double abab = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z, acac = ac.x * ac.x + ac.y * ac.y + ac.z * ac.z;
  // ((n × ab) |ac|² + (ac × n) |ab|²) / (2 |n|²)
  const OdGeVector3d nab{n.y * ab.z - n.z * ab.y, n.z * ab.x - n.x * ab.z, n.x * ab.y - n.y * ab.x};
  const OdGeVector3d acn{ac.y * n.z - ac.z * n.y, ac.z * n.x - ac.x * n.z, ac.x * n.y - ac.y * n.x};
  const OdGeVector3d toCenter{(nab.x * acac + acn.x * abab) / (2 * nn), (nab.y * acac + acn.y * abab) / (2 * nn),
                              (nab.z * acac + acn.z * abab) / (2 * nn)};
  const double radius = std::sqrt(toCenter.x * toCenter.x + toCenter.y * toCenter.y + toCenter.z * toCenter.z);
  const double length = std::sqrt(nn);
  OdGsBaseMaterialView::circleProc(first + toCenter, radius, OdGeVector3d{n.x / length, n.y / length, n.z / length});
}

void ExSimpleView::polygonOut(int32_t count, const OdGePoint3d* points) { Poly(count, points, true); }

void ExSimpleView::polylineProc(int32_t count, const OdGePoint3d* points) { Poly(count, points, false); }
void ExSimpleView::polygonProc(int32_t count, const OdGePoint3d* points) { Poly(count, points, true); }

void ExSimpleView::shellProc(int32_t vertexCount, const OdGePoint3d* vertices, int32_t faceListSize,
                                    const int32_t* faces, const OdGePoint2d* uvs) {
  // Solids are not built: they come as meshes.
  if (!fState->optMeshes && !fState->optSolids) {
    // Each face as a 3D polygon.
    for (int32_t i = 0; i < faceListSize;) {
      int32_t n = std::abs(faces[i++]);
      if (i + n > faceListSize) break;
      std::vector<OdGePoint3d> face;
      for (int32_t k = 0; k < n; ++k)
        if (faces[i + k] >= 0 && faces[i + k] < vertexCount) face.push_back(vertices[faces[i + k]]);
      i += n;
      if (fState->opt3DPolygons && face.size() >= 3) Poly(int32_t(face.size()), face.data(), true);
    }
    return;
  }
  // A definition's shells are made at once; an element's faces are
  // collected into the view's mesh builder until the next element starts.
  YDMeshCreator local;
  if (!fContainer && !fMesh) fMesh = NewMeshCreator();
  YDMeshCreator& creator = fContainer ? local : *fMesh;
  std::vector<uint64_t> index(size_t(std::max(vertexCount, 0)));
  for (int32_t v = 0; v < vertexCount; ++v)
    index[size_t(v)] = creator.AddVertex(Mm(vertices[v]), uvs ? Pt(uvs[v].x, uvs[v].y) : WorldPt{}, WorldPt3{});
  KDObjectHandle texture = fState->GetCurrentTexture();
  int32_t textureIndex = texture && gSDK ? gSDK->GetObjectInternalIndex(texture) : 0;
  size_t madeFaces = 0;
  for (int32_t i = 0; i < faceListSize;) {
    int32_t n = faces[i++];
    bool hole = n < 0;
    n = std::abs(n);
    if (i + n > faceListSize) break;
    if (!hole && n >= 3) {
      creator.BeginFace();
      for (int32_t k = 0; k < n; ++k)
        if (faces[i + k] >= 0 && faces[i + k] < vertexCount) creator.AddFaceVertex(index[size_t(faces[i + k])]);
      // The face in the element's colour: fill background and pen.
      const uint16_t c = ColourIndex();
      creator.SetFaceColors(ColorRecord{0, c, c, 0});
      creator.EndFace(creator.GetMaterialIndex(textureIndex));
      ++madeFaces;
    }
    i += n;
  }
  if (madeFaces == 0) return;
  if (!fContainer) {
    fMeshFaces += madeFaces;
    fMeshGroup = EnsureEntity();
    fMeshColour = fState->GetCurrentColor();
    return;
  }
  creator.Create(true);
  for (KDObjectHandle mesh : creator.GetCreatedMeshes()) {
    Colour(mesh);
    Add(mesh);
  }
}

void ExSimpleView::FlushMesh() {
  if (!fMeshPending && !fState->optMeshes) return;
  if (fMesh && fMeshFaces > 0) {
    fMesh->Create(true);
    const YDFC::Tools::CRGBColor current = fState->GetCurrentColor();
    fState->SetCurrentColor(fMeshColour);  // the colour of the element the faces are of
    for (KDObjectHandle mesh : fMesh->GetCreatedMeshes()) {
      Colour(mesh);
      if (fMeshGroup) YDObject(mesh).AddToContainer(fMeshGroup);
      ++fObjects;
    }
    fState->SetCurrentColor(current);
    if (fMeshGroup) gSDK->ResetObject(fMeshGroup);
  }
  fMesh = NewMeshCreator();
  fMeshFaces = 0;
  fMeshGroup = nullptr;
}

void ExSimpleView::meshProc(int32_t rows, int32_t columns, const OdGePoint3d* vertices) {
  if (rows < 2 || columns < 2) return;
  std::vector<int32_t> faces;
  for (int32_t r = 0; r + 1 < rows; ++r)
    for (int32_t c = 0; c + 1 < columns; ++c)
      faces.insert(faces.end(), {4, r * columns + c, r * columns + c + 1, (r + 1) * columns + c + 1,
                                 (r + 1) * columns + c});
  shellProc(rows * columns, vertices, int32_t(faces.size()), faces.data(), nullptr);
}

// A text of the generic path: in plan only, made at the origin, as high as
// its up vector (the kit's height), its insertion point raised by that
// height and turned by its direction's angle about it; it stays loose on the
// layer (no entity takes it).
void ExSimpleView::textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdString& text,
                            double height, const OdGiTextStyle& style) {
  if (is3D() || text.isEmpty() || !gSDK) return;
  KDObjectHandle h = gSDK->CreateText(TXString(CutUtf8(text.str(), 2047).c_str()), Pt(0, 0), 0, 0);
  if (!h) return;
  YDFC::YDObjects::YDTextBlockObj block(h);
  // The style's typeface, when the host knows it.
  if (!style.font().isEmpty())
    if (const int16_t font = gSDK->GetFontIndexByName(TXString(style.font().c_str())); font >= 0)
      block.SetTextFont(font);
  const double up = ToMm(height);
  block.SetTextSize(up);
  gSDK->SetObjectLocation(h, Pt(ToMm(position.x), ToMm(position.y) + up));
  const double angle =
      YDFC::Math::MathUtils::DirectionAngle360(YDFC::Math::YDPoint2D(0, 0), YDFC::Math::YDPoint2D(direction.x, direction.y));
  if (std::fabs(angle) > 1e-13) {
    WorldPt at{};
    gSDK->GetObjectLocation(h, at);
    JD_RotateObject(gHostCallBack, h, at, angle);
  }
}

}  // namespace RevitImport

// The vectorising view: in a 3D view each element is offered to its reader;
// what no reader takes arrives here as polylines, polygons, triangles and
// text and becomes host objects in millimetres, gathered into the group of
// the nearest "RevitEntity" object before them (one per family instance and
// per element's geometry, which the kit hands the view as a drawable of its
// own), with the element's material as a texture. A 2D view is drawn without
// readers and its objects stay loose on its layer.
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
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDMeshObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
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

bool ExSimpleView::computeDrawableExtents(const OdBmObject&, OdGeExtents3d& extents) {
  extents = fExtents;
  return false;
}

void ExSimpleView::fillMaterialCache(OdGiMaterialItem& item, OdBmObjectId, const OdGiMaterialTraitsData& traits) {
  ExMaterialCache* cache = OdRxObjectImpl<ExMaterialCache>::createObject();
  cache->traits = traits;
  // The kit's default texture data reads the image; without it the item
  // keeps no texture.
  if (auto texture = odgiCreateTextureData(defaultTextureDataImplementationDesc());
      texture && texture->setTextureData(traits.diffuseMapFile))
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
    if (const OdBmMaterialPtr m = traits.material.openObject(element.database())) traits.color = m->color;
  onTraitsModified(traits);
}

void ExSimpleView::DrawnTraits(const OdBmObject& drawable) {
  if (drawable.isKindOf(OdBmGeometry::desc()))
    ElementTraits(static_cast<const OdBmGeometry&>(drawable).element());
  else if (drawable.isKindOf(OdBmElement::desc()))
    ElementTraits(static_cast<const OdBmElement&>(drawable));
  else
    onTraitsModified(OdGiSubEntityTraits());
}

void ExSimpleView::KitDraw(const OdBmObject& drawable) {
  if (drawable.isKindOf(OdBmElement::desc()))
    OdGsBaseMaterialView::draw(static_cast<const OdBmElement&>(drawable));
  else
    OdGsBaseMaterialView::draw(drawable);
}

void ExSimpleView::draw(const OdBmElement& element) { Draw(element); }
void ExSimpleView::draw(const OdBmObject& object) { Draw(object); }

void ExSimpleView::Draw(const OdBmObject& drawable) {
  // While the kit sets up the layout's views it draws as it would.
  if (fState->inLayoutSetup) return KitDraw(drawable);
  fState->is3DView = is3D();
  fState->currentView = this;
  // A 2D view is drawn as the kit draws it, without readers: its
  // primitives stay loose on the view's layer.
  if (!is3D()) {
    if (!gProgressCancelled) KitDraw(drawable);
    if (gProgressController) gProgressController->Step();
    return;
  }
  // The kit hands the view its elements and, nested in an element's
  // drawing, the element's geometry as a drawable of its own.
  const OdBmElement* element =
      drawable.isKindOf(OdBmElement::desc()) ? static_cast<const OdBmElement*>(&drawable) : nullptr;
  // A model element goes into the document once, however many 3D views
  // show it: drawn again for a second view it would stand twice in the
  // document, each copy a wall, a symbol or a mesh of its own (a plainly
  // wrong model). It counts as drawn once its reader took it or its
  // geometry was drawn, not when the import was stopped before either.
  const OdBmObjectId id = drawable.objectId();
  if (element &&
      std::find(fState->drawnElements.begin(), fState->drawnElements.end(), id) != fState->drawnElements.end())
    return;
  resetCurrentMaterial();
  computeDelayedExtents(drawable);
  const bool isInstance = element && element->isKindOf(OdBmFamilyInstance::desc());
  // The faces collected for the element before are made into its meshes
  // now, before this element's reader moves the import into or out of a
  // symbol's container: flushed only when the next element with geometry
  // starts, they would be put beside the entity of the wrong element, or
  // into the wrong symbol's definition (geometry lost from one symbol and
  // doubled in another). This holds for an element without geometry too:
  // its reader may leave the symbol's container as well.
  if (element && fState->optMeshes && fMeshPending) FlushMesh();
  // Every drawable's class has its reader (the object class's at least);
  // the kit's cast raises its class error for a drawable without one.
  auto* reader = static_cast<CRevitElement_Reader*>(drawable.x(CRevitElement_Reader::desc()));
  reader->SetImportState(fState);
  const bool familyFile = reader->IsFamilyFile(), instancePending = reader->IsFamilyInstancePending();
  // The drawable's colour and material are current for what its reader
  // makes.
  DrawnTraits(drawable);
  if (element) {
    // A family file's first element of its family makes the family's
    // symbol definition; one instance of it stands at the origin, on the
    // active layer unless the families go into the current document.
    if (familyFile && instancePending && (!element->getFamId().isNull() || isInstance)) {
      KDObjectHandle definition = reader->CreateFamilySymbol(*element);
      if (KDObjectHandle placed = definition && gSDK ? gSDK->CreateSymbolInstanceFromDef(definition, Pt(0, 0), 0) : nullptr;
          placed && !(fState->batchImport && fState->batchIntoCurrentFile)) {
        gSDK->AddObjectToContainer(placed, gSDK->GetCurrentContainer());
        JD_SetObjectSelected(gHostCallBack, placed, false);
      }
      fState->familyInstancePending = false;
    }
    // With "Native" off only a family instance is read by its reader.
    if ((fState->optNative || isInstance) && reader->ImportElement(*element)) {
      fState->drawnElements.push_back(id);
      return;
    }
  }
  // The user stopped the import: nothing more is drawn.
  if (gProgressCancelled) {
    if (gProgressController) gProgressController->SetProgress(100, "Finishing");
    return;
  }
  if (element) fState->drawnElements.push_back(id);
  if (element && !isInstance) {
    // Outside a family file a symbol imported from a drawing keeps drawing
    // into the import-symbol container; nothing else does.
    if (!fState->isFamilyFile && !element->isKindOf(OdBmMasterImportSymbol::desc())) fState->inImportSymbol = false;
    // An element without geometry of its own still chooses the layer the
    // elements after it go on: its level's, else its owner view's.
    if (!element->getGeometry() && !fState->batchImport && element->database()) {
      TXString layerName;
      if (!element->getAssocLevelId().isNull()) {
        if (const OdBmDatumPlanePtr level = element->getAssocLevelId().openObject(element->database())) {
          layerName = TXString(level->getText().str().c_str());
          reader->ActivateLevelLayer(layerName);
        }
      } else if (const OdBmDBViewPtr owner = element->getOwnerDBViewId().openObject(element->database())) {
        layerName = TXString(owner->getViewName().str().c_str());
        reader->ActivateLevelLayer(layerName);
      }
    }
  }
  // An element's geometry and a family instance each start an entity of
  // their own, which the primitives drawn for them join.
  KDObjectHandle entity = nullptr;
  if (isInstance || drawable.isKindOf(OdBmGeometry::desc())) {
    // The meshes of the element before join its entity before this one
    // starts.
    if (fState->optMeshes) {
      if (fMeshPending) FlushMesh();
      fMeshPending = true;
    }
    entity = MakeEntityObject();
    if (KDObjectHandle container = fState->inImportSymbol && gSDK ? gSDK->GetImportSymbolContainer() : nullptr;
        entity && container) {
      gSDK->SetObjectMatrix(entity, *fState->importMatrix.GetHostMatrix());
      gSDK->AddObjectToContainer(entity, container);
    }
  }
  if (gProgressController) gProgressController->Step();
  // An instance without parameters of its own is drawn through its master
  // symbol; mullions and curtain panels always through themselves. An
  // instance hidden in the model is drawn through itself, as nothing: its
  // master symbol drawn in its place would put the hidden geometry into
  // the document (and into the type's definition, for every instance of
  // it), a plainly wrong result.
  const auto* instance = isInstance ? static_cast<const OdBmFamilyInstance*>(element) : nullptr;
  const OdBmFamilySymbolPtr master =
      instance ? OdBmFamilySymbolPtr(instance->getMasterSymbolId().openObject(element->database())) : OdBmFamilySymbolPtr();
  OdArray<OdBmObjectId> instanceParams;
  if (instance) instance->getInstanceParams().getParams(instanceParams);
  if (master && !master->isKindOf(OdBmSysMullionFamSym::desc()) && !master->isKindOf(OdBmSysPanelFamSym::desc()) &&
      !instance->getInvisible() && instanceParams.empty()) {
    ElementTraits(*element);
    vectorize(*master, true);
  } else {
    KitDraw(drawable);
  }
  if (entity) ++fEntities;
}

// The user's abort is seen element by element in draw: the kit goes on
// offering them, and nothing more is drawn.
bool ExSimpleView::regenAbort() const { return false; }

void ExSimpleView::onTraitsModified(const OdGiSubEntityTraits& traits) {
  OdGsBaseMaterialView::onTraitsModified(traits);
  // A plain RGB colour of its own, else the diffuse colour of the material
  // drawn with.
  const OdCmEntityColor& effective = effectiveTraits().color;
  const OdCmEntityColor& own =
      effective.colorMethod() == OdCmEntityColor::kByColor ? effective : effectiveMaterialTraitsData().diffuseColor;
  fState->SetCurrentColor(YDFC::Tools::CRGBColor(own.red, own.green, own.blue));
  // The material's texture: made once by this import under the material's
  // name and found by it again, by the reader of the material its element
  // holds. Without a material the texture drawn with stays.
  if (traits.material.isNull() || !database() || !fState->optTextures) return;
  KDObjectHandle texture = nullptr;
  if (const OdBmObjectPtr object = database()->getObjectId(traits.material.getHandle()).openObject(database());
      object && object->isKindOf(OdBmMaterialElem::desc())) {
    const OdSmartPtr<OdBmMaterial> material = static_cast<const OdBmMaterialElem&>(*object).getMaterial();
    auto* reader = static_cast<CRevitElement_Reader*>(material->x(CRevitElement_Reader::desc()));
    reader->SetImportState(fState);
    texture = reader->GetMaterialTexture(*material);
  }
  fState->SetCurrentTexture(texture);
}

uint16_t ExSimpleView::ColourIndex() const {
  return uint16_t(fState->GetCurrentColor().GetColorIndex(true));
}

void ExSimpleView::Colour(KDObjectHandle polygon) {
  if (!polygon) return;
  // A plan's polygons keep their fill.
  YDFC::YDObjects::YDObjectAttr attributes(polygon);
  attributes.SetPenForeColor(fState->GetCurrentColor());
  if (is3D()) attributes.SetFillBackColor(fState->GetCurrentColor());
}

void ExSimpleView::DrawShellsInto(KDObjectHandle container, const std::vector<OdBmShell>& shells) {
  fContainer = container;
  fContainerMesh = NewMeshCreator();
  size_t faces = 0;
  std::swap(faces, fMeshFaces);
  try {
    for (const OdBmShell& s : shells)
      shellProc(int32_t(s.points.size()), s.points.data(), int32_t(s.faces.size()), s.faces.data(),
                s.uvs.empty() ? nullptr : s.uvs.data());
  } catch (...) {
    fContainer = nullptr;
    fContainerMesh.reset();
    fMeshFaces = faces;
    throw;
  }
  std::swap(faces, fMeshFaces);
  if (faces > 0) {
    fContainerMesh->Create(true);
    for (KDObjectHandle mesh : fContainerMesh->GetCreatedMeshes()) YDObject(mesh).AddToContainer(container);
  }
  fContainer = nullptr;
  fContainerMesh.reset();
  if (container) gSDK->ResetObject(container);
}

KDObjectHandle ExSimpleView::MakeEntityObject() {
  Revit::CRevitEntityObject entity(WorldPt{0, 0});
  KDObjectHandle h = entity.GetHandle();
  if (!h) return nullptr;
  entity.SetParamBool(TXString("__createPolygon"), fState->opt3DPolygons);
  entity.SetParamBool(TXString("__createSolid"), fState->optSolids);
  entity.SetParamBool(TXString("__createMesh"), fState->optMeshes);
  JD_SetObjectSelected(gHostCallBack, h, false);
  return h;
}

// The object joins the nearest "RevitEntity" object before it on the active
// layer (in the import-symbol container, before the object last put there):
// into the group that is its first member, or a new one. Without one it
// stays where it was made.
void ExSimpleView::AttachToEntity(KDObjectHandle object) {
  if (!object || !gSDK) return;
  ++fObjects;
  if (fContainer) {
    YDObject(object).AddToContainer(fContainer);
    return;
  }
  KDObjectHandle at = nullptr;
  if (fState->inImportSymbol) {
    // Without the import-symbol container there is nothing to walk: the
    // object stays where it was made.
    KDObjectHandle container = gSDK->GetImportSymbolContainer();
    if (!container) return;
    // What is made while a symbol is imported belongs to its container:
    // the object is its last member, and the walk starts before it. The
    // host makes the object on the active layer, not in the container, so
    // it is put there first: else the container's last member would be the
    // element's own entity, the walk from before it would find no entity
    // (or the entity of the element before, in the same symbol), and the
    // symbol's geometry would be left loose on the layer or put into
    // another element's group, a plainly wrong result.
    if (JD_GetParentObject(gHostCallBack, object) != container) gSDK->AddObjectToContainer(object, container);
    at = gSDK->GetLastMemberObject(container);
    if (at) at = gSDK->GetPreviousObject(at);
  } else {
    at = gSDK->GetLastMemberObject(gSDK->GetCurrentContainer());
  }
  while (at && !YDFC::YDObjects::YDParametricObj::IsParametricOfName(at, TXString("RevitEntity")))
    at = gSDK->GetPreviousObject(at);
  if (!at) return;
  KDObjectHandle group = gSDK->GetFirstMemberObject(at);
  if (group && gSDK->GetObjectType(group) == YDFC::YDObjects::kTypeGroup) {
    JD_AddObjectToContainer(gHostCallBack, object, group);
    return;
  }
  YDFC::YDObjects::YDGroupObj made;
  if (!made.GetHandle()) return;
  JD_AddObjectToContainer(gHostCallBack, object, made.GetHandle());
  gSDK->AddObjectToContainer(made.GetHandle(), at);
}

void ExSimpleView::Poly(int32_t count, const OdGePoint3d* points) {
  if (!gSDK) return;
  KDObjectHandle h = nullptr;
  if (is3D()) {
    h = gSDK->Create3DPolygon();
    for (int32_t i = 0; h && i < count; ++i) gSDK->Add3DVertex(h, Mm(points[i]), false);
  } else {
    h = gSDK->CreatePolygon();
    for (int32_t i = 0; h && i < count; ++i) gSDK->AddPolylineVertex(h, Mm2(points[i]), 0, 0, false);
  }
  if (!h) return;
  gSDK->SetPolyClosed(h, true);
  Colour(h);
  // The material's texture on the polygon's surface.
  if (KDObjectHandle texture = fState->GetCurrentTexture()) {
    gSDK->SetObjectTexture(h, gSDK->GetObjectInternalIndex(texture), 3);
    gSDK->ResetObject(h);
  }
  AttachToEntity(h);
}

void ExSimpleView::circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) {
  // The kit's circle through the three points; three on one line lie on none.
  OdGeCircArc3d circle;
  OdGeCircArc3d::Status status = OdGeCircArc3d::kOk;
  circle.set(first, second, third, status);
  if (status != OdGeCircArc3d::kOk) return;
  OdGsBaseMaterialView::circleProc(circle.center(), circle.radius(), circle.normal());
}

void ExSimpleView::polygonOut(int32_t count, const OdGePoint3d* points) { Poly(count, points); }

void ExSimpleView::polylineProc(int32_t count, const OdGePoint3d* points) {
  Poly(count, points);
  OdGsBaseMaterialView::polylineProc(count, points);
}
void ExSimpleView::polygonProc(int32_t count, const OdGePoint3d* points) {
  Poly(count, points);
  OdGsBaseMaterialView::polygonProc(count, points);
}

void ExSimpleView::triangleOut(const int32_t* indices, const OdGeVector3d* normal) {
  const OdGePoint3d* list = vertexDataList();
  const int32_t count = vertexDataCount();
  if (!indices || !list) return;
  OdGePoint3d points[3];
  for (int k = 0; k < 3; ++k) {
    if (indices[k] < 0 || indices[k] >= count) return;
    points[k] = list[indices[k]];
  }
  if (!fMeshPending && !fState->optMeshes) return Poly(3, points);
  // (0, 0) unless a 3D view has a diffuse mapper to map the points.
  OdGePoint2d uv[3] = {};
  if (const OdGiMapperItem* mapper = is3D() ? currentMapper() : nullptr)
    if (const OdGiMapperItemEntry* diffuse = mapper->diffuseMapper()) diffuse->mapCoords(points, normal, uv);
  if (!fContainer && !fMesh) fMesh = NewMeshCreator();
  YDMeshCreator& creator = fContainer ? *fContainerMesh : *fMesh;
  creator.BeginFace();
  for (int k = 0; k < 3; ++k) {
    const uint64_t v = creator.AddVertex(Mm(points[k]), WorldPt{}, WorldPt3{});
    creator.AddFaceVertex(v);
    creator.SetVertexUV(v, Pt(uv[k].x, uv[k].y));
  }
  int32_t material = -1;
  if (KDObjectHandle texture = fState->GetCurrentTexture(); texture && gSDK) {
    TXString name;
    gSDK->GetObjectName(texture, name);
    if (!gSDK->GetIndexByName(name, material)) material = -1;
  }
  const uint16_t c = ColourIndex();
  creator.SetFaceColors(ColorRecord{0, c, c, 0});
  creator.EndFace(creator.GetMaterialIndex(material));
  ++fMeshFaces;
}

void ExSimpleView::FlushMesh() {
  if (!fMeshPending && !fState->optMeshes) return;
  if (fMesh && fMeshFaces > 0) {
    fMesh->Create(true);
    for (KDObjectHandle mesh : fMesh->GetCreatedMeshes()) AttachToEntity(mesh);
  }
  fMesh = NewMeshCreator();
  fMeshFaces = 0;
}

// A text of the generic path: in plan only, made at the origin, as high as
// its up vector is long, its insertion point raised by that length and
// turned by its direction's angle about it; it stays loose on the layer (no
// entity takes it).
void ExSimpleView::textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                            const OdString& text, const OdGiTextStyle& style) {
  if (is3D() || !gSDK) return;
  KDObjectHandle h = gSDK->CreateText(TXString(text.str().c_str()), Pt(0, 0), 0, 0);
  if (!h) return;
  YDFC::YDObjects::YDTextBlockObj block(h);
  // A typeface the host has no font of (or none named) answers a negative
  // index, which is no font: set on the characters it would leave them
  // without one. They keep the host's font then.
  if (const int16_t font = gSDK->GetFontIndexByName(TXString(style.font().c_str())); font >= 0)
    block.SetTextFont(font);
  const double up = ToMm(upVector.length());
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

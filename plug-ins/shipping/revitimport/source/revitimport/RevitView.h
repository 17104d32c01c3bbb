// The view the kit draws one Revit view through.
#pragma once

#include <map>
#include <memory>

#include "revitimport/RevitImport.h"

namespace YDFC::YDObjects {
class YDMeshCreator;
}

namespace RevitImport {

// The device each view of an import is drawn through: it knows the import
// and whether the view is a 3D one, draws in the kit's light palette and
// makes views of its own class.
class ExGsSimpleDevice : public OdGsBaseVectorizeDevice {
 public:
  ExGsSimpleDevice(CRevitFileImport* state, bool is3D);
  // A new device with one reference.
  static ExGsSimpleDevice* createObject(CRevitFileImport* state, bool is3D);
  ~ExGsSimpleDevice() override;
  void update() override;
  using OdGsBaseVectorizeDevice::getSize;
  void getSize(OdGsDCRect& rect) const override;
  // A view of the import, tied to this device, with one reference.
  OdGsBaseMaterialView* createView(OdBmDatabase* db = nullptr, OdBmDBView* view = nullptr) override;
  const ODCOLORREF* getLogicalPalette(int& numColors) const override;
  bool supportPartialUpdate() const override { return false; }
  bool Is3D() const { return f3D; }

 private:
  CRevitFileImport* fState;  // borrowed
  bool f3D;
};

// What the view keeps of a material the kit draws with: a copy of its
// traits.
class ExMaterialCache : public OdRxObject {
 public:
  OdGiMaterialTraitsData traits;
};

class ExSimpleView : public OdGsBaseMaterialView {
 public:
  ExSimpleView();
  explicit ExSimpleView(CRevitFileImport* state);
  ~ExSimpleView() override;
  void SetImportState(CRevitFileImport* state) { fState = state; }
  // Primitives arrive in world coordinates (feet) in the view's own
  // simplifier.
  void beginViewVectorization() override;
  // The view keeps no box of what it draws: the empty box, and false.
  bool computeDrawableExtents(const OdBmObject& drawable, OdGeExtents3d& extents) override;
  // A material's cache entry: its traits and, when its image can be had,
  // its diffuse texture; rendering it changes nothing.
  void fillMaterialCache(OdGiMaterialItem& item, OdBmObjectId materialId, const OdGiMaterialTraitsData& traits) override;
  void renderMaterialCache(OdRxObject* cachedData, OdBmObjectId materialId) override {}
  // Self-drawing objects are ignored.
  void ownerDrawDc(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&) override {}
  // With "Meshes" the faces of an element's shells are collected into one
  // mesh builder; this makes its meshes and puts them into that element's
  // entity, and starts a fresh builder. The view calls it when the next
  // element starts; the import once more after the whole view.
  void FlushMesh();
  // Every drawable the kit hands the view (an element, the view object, an
  // element's geometry) takes one way: in a 3D view offered to its reader,
  // else drawn as the kit draws it, an element's geometry and a family
  // instance into an entity of their own.
  void draw(const OdBmElement& element) override;
  void draw(const OdBmObject& object) override;
  bool regenAbort() const override;
  void onTraitsModified(const OdGiSubEntityTraits& traits) override;
  void polylineProc(int32_t count, const OdGePoint3d* points) override;
  void polygonProc(int32_t count, const OdGePoint3d* points) override;
  // A triangle of a shell or mesh the kit simplifies: a face of the mesh
  // builder while meshes are collected, else a closed 3D polygon.
  void triangleOut(const int32_t* indices, const OdGeVector3d* normal) override;
  void textProc(const OdGePoint3d& position, const OdGeVector3d& direction, const OdGeVector3d& upVector,
                const OdString& text, const OdGiTextStyle& style) override;
  // Every curve and surface is tessellated at 0.003 feet.
  double deviation() const override { return 0.003; }
  // The curve primitives keep the kit's behaviour; a circle through three
  // points goes on as the circle about its centre.
  using OdGsBaseMaterialView::circleProc;
  void circleProc(const OdGePoint3d& first, const OdGePoint3d& second, const OdGePoint3d& third) override;
  // What the kit makes of them: an open point list is ignored, an enclosed
  // area becomes a host polygon.
  void polylineOut(int32_t count, const OdGePoint3d* points) override {}
  void polygonOut(int32_t count, const OdGePoint3d* points) override;

  // Draws shells into a container (a symbol definition) instead of an
  // entity group.
  void DrawShellsInto(KDObjectHandle container, const std::vector<OdBmShell>& shells);
  size_t EntityCount() const { return fEntities; }
  size_t ObjectCount() const { return fObjects; }

 private:
  // A closed host polygon of the points, in the current colour and
  // texture, attached to the element's entity.
  void Poly(int32_t count, const OdGePoint3d* points);
  // The current colour on a polygon: its pen (in 3D also its fill
  // background).
  void Colour(KDObjectHandle polygon);
  uint16_t ColourIndex() const;
  void AttachToEntity(KDObjectHandle object);
  KDObjectHandle MakeEntityObject();

  void Draw(const OdBmObject& drawable);
  // The kit's own drawing of a drawable.
  void KitDraw(const OdBmObject& drawable);
  // The element's colour and material as the kit draws it; a geometry's
  // are its element's, another drawable has neither.
  void ElementTraits(const OdBmElement& element);
  void DrawnTraits(const OdBmObject& drawable);

  CRevitFileImport* fState = nullptr;
  OdGeExtents3d fExtents;  // never grows: an empty box
  KDObjectHandle fContainer = nullptr;     // a definition filled straight with shells
  std::unique_ptr<YDFC::YDObjects::YDMeshCreator> fContainerMesh;  // its faces
  size_t fEntities = 0, fObjects = 0;
  std::unique_ptr<YDFC::YDObjects::YDMeshCreator> fMesh;
  bool fMeshPending = false;              // an element drawn with "Meshes"; never cleared
  size_t fMeshFaces = 0;                  // faces collected since the last flush
};

// A 3D view's device sized to the host's drawing area (its left and top the
// minimum, its right and bottom the maximum), its first view shaded with its
// edges and looking straight down at the origin with y up, keeping the
// view's field and projection.
void SetUp3DView(OdGsBaseVectorizeDevice& device);

}  // namespace RevitImport

// The scene builder: a thin typed layer over the scene-file library that
// turns the host's documents, objects, meshes, cameras and lights into a
// ZMD document in the library's axes, and saves or exports it.
#pragma once

#include <map>

#include "IZentrikRender.h"
#include "tessera/BaseDocument.h"
#include "tessera/FilePath.h"
#include "tessera/Math.h"

// Turns host geometry, cameras and lights into nodes of a library document through one long-lived
// builder. Documents and nodes come from the Create calls as raw pointers, are set up and hung
// into a tree by the Insert calls, and are then saved. Some calls leave state for later ones:
// SetTransform places the meshes made after it, the export nodes steer a save, and the preset
// operations need LoadPresetLibrary first. A node that is not in a document or under a parent
// stays with the caller, who frees it; an inserted one goes with its document.
struct CallBackBlock;

namespace Tessera {
class PolygonObject;
}  // namespace Tessera

namespace Lumatrace {

// Host (x, y, z) is library (x, z, y); a host matrix's i, j, k axes become
// the library's X, Z, Y axes.
Tessera::Vector HostToLibrary(const double v[3]);
// The offset is exchanged like a vector: (10, 20, 30) becomes (10, 30, 20). The j axis lands in v3
// and the k axis in v2, each with its own components exchanged too.
Tessera::Matrix ConvertHostMatrixToLibrary(const Zentrik::ZentrikHostMatrix& m);
// The same exchange undoes itself and computes nothing, so a matrix taken to the library and back
// compares equal, number for number.
Zentrik::ZentrikHostMatrix ConvertLibraryMatrixToHost(const Tessera::Matrix& m);

// The overrides take their virtual slots from the interface, so their order here is free. The
// order the host calls by belongs to IZentrikSceneBuilder alone.
class CZentrikSceneBuilder : public YCOMImpl<Zentrik::IZentrikSceneBuilder> {
 public:
  explicit CZentrikSceneBuilder(CallBackBlock* block);

  // The caller owns the document until FreeDocument. ApplyPresetToHostRecord also uses it for a
  // scratch document, which it frees on its failing path too.
  Tessera::BaseDocument* CreateDocument() override;
  // Answers 0, or 1 for a null document. Inserted nodes go with the document and must not be freed
  // again afterwards.
  int32_t FreeDocument(Tessera::BaseDocument* doc) override;
  int32_t SetDocumentClipping(Tessera::BaseDocument* doc, double nearClip, double farClip) override;
  // Answers 0 on success and 201 when the file cannot be opened or written whole. A successful
  // save also changes the document in memory: groups below export nodes A and E are folded, and
  // the writer marks are set.
  int32_t SaveDocument(Tessera::BaseDocument* doc, const TXString& path, int32_t mode) override;
  Tessera::BaseDocument* LoadDocument(const TXString& path) override;
  Tessera::BaseObject* GetFirstObject(Tessera::BaseDocument* doc) override;
  Tessera::BaseObject* CreateNullObject() override;
  Tessera::BaseList2D* CreateLayer(Tessera::BaseDocument* doc, const TXString& name) override;
  Tessera::BaseList2D* CreateColoredLayer(Tessera::BaseDocument* doc, const TXString& name,
                                          const double color[3]) override;
  // Points go through the host matrix of SetTransform first and are then exchanged into library
  // axes. A null provider gives null.
  Tessera::BaseObject* CreatePolygonObject(Zentrik::IZentrikMeshProvider* mesh) override;
  void SetNormalTagsEnabled(bool enabled) override { fNormalTags = enabled; }
  // Fills its interface slot: the argument is ignored and the answer is success.
  int32_t SetTransformFlag(bool) override { return 0; }
  Tessera::BaseObject* CreateSketchPolygonObject(Zentrik::IZentrikMeshProvider* mesh,
                                                 Tessera::BaseList2D* sketchMaterial, bool tagged) override;
  // Answers 100 for a null document and 200 when the document cannot take the material, which then
  // still belongs to the caller.
  int32_t InsertMaterial(Tessera::BaseDocument* doc, Tessera::BaseMaterial* material) override;
  Tessera::BaseObject* CreateSplineObject(Zentrik::IZentrikSplineProvider* spline) override;
  Tessera::BaseObject* CreateInstanceObject(Tessera::BaseList2D* source, bool flag) override;
  int32_t SetCompositing(Tessera::BaseObject* node, bool a, bool b, bool c, bool d, bool e) override;
  int32_t SetTreeCompositingFlag(Tessera::BaseObject* first, bool flag) override;
  // The angle comes in degrees and is stored in radians, so 30 becomes 0.5236. A smoothing tag
  // already on the node is reused, not doubled.
  int32_t SetSmoothing(Tessera::BaseObject* node, bool on, float degrees, bool flag) override;
  int32_t SetObjectVisibility(Tessera::BaseObject* node, bool a, bool b) override;
  Tessera::BaseObject* CreateAuxiliaryObject(bool composited) override;
  // The meshes become children of the parent, which then owns them. A missing flip counts as
  // false.
  int32_t CreateTriangleMeshes(Tessera::BaseObject* parent, std::vector<Zentrik::ZentrikTriangleMesh> meshes,
                               std::vector<bool> flips) override;
  // The UVs follow the corner order the polygons already have, so pass the mesh the object was
  // made from. A set that does not exist answers 1 and adds no tag.
  int32_t SetTriangleUVs(Tessera::BaseObject* object, const Zentrik::ZentrikTriangleMesh& mesh, int32_t set) override;
  int32_t SetObjectName(Tessera::BaseList2D* node, const TXString& name) override;
  int32_t SetObjectLayer(Tessera::BaseObject* node, Tessera::BaseList2D* layer) override;
  Tessera::BaseList2D* GetObjectLayer(Tessera::BaseObject* node) override;
  // Keeps both matrices for later calls; nodes already made are not moved.
  int32_t SetTransform(const Zentrik::ZentrikHostMatrix& scene, const Zentrik::ZentrikHostMatrix& host) override;
  int32_t GetTransform(Zentrik::ZentrikHostMatrix& scene, Zentrik::ZentrikHostMatrix& host) override;
  int32_t ApplyTransform(Tessera::BaseObject* node) override;
  int32_t InsertObject(Tessera::BaseDocument* doc, Tessera::BaseObject* node) override;
  int32_t InsertObjectUnder(Tessera::BaseObject* parent, Tessera::BaseObject* node) override;
  int32_t RemoveObject(Tessera::BaseObject* node) override;
  Tessera::BaseObject* GetFirstChild(Tessera::BaseObject* node) override;
  // A node without children counts as its own child 0, and an index past the last child gives
  // null.
  Tessera::BaseObject* GetChild(Tessera::BaseObject* node, int32_t index) override;
  // A lone child takes the group's place and is returned, so go on with the returned pointer. A
  // group of two children comes back unchanged.
  Tessera::BaseObject* CollapseSingleChild(Tessera::BaseObject* node) override;
  int32_t FreeObject(Tessera::BaseObject* node) override;
  int32_t CreateCamera(int32_t idKind, Tessera::BaseDocument* doc, Tessera::BaseObject* parent, bool perspective,
                       const double offset[3], const double x[3], const double y[3], const double z[3],
                       float fovOrZoom, double targetDistance, bool reuse, int32_t id, const TXString& name,
                       bool extra, Tessera::BaseObject** out) override;
  int32_t CreateCameraWithLens(const Zentrik::ZentrikCameraLens& lens, int32_t idKind, Tessera::BaseDocument* doc,
                               Tessera::BaseObject* parent, bool perspective, const double offset[3],
                               const double x[3], const double y[3], const double z[3], float fovOrZoom,
                               double targetDistance, bool reuse, int32_t id, const TXString& name, bool extra,
                               Tessera::BaseObject** out) override;
  Tessera::BaseObject* CreateSimpleLight(bool visible, double brightness, const double color[3]) override;
  Tessera::BaseObject* CreateDistantLight(bool visible, double brightness, bool photometric, int16_t unit,
                                          double value, const double color[3], bool c1, double c2, int16_t h1,
                                          int16_t h2, const double direction[3], bool s1, int32_t s2,
                                          bool s3) override;
  Tessera::BaseObject* CreatePointLight(bool visible, double brightness, bool photometric, int16_t unit, double value,
                                        const double color[3], bool c1, double c2, int16_t h1, int16_t h2,
                                        const double position[3], int16_t f1, bool v1, bool v2, double v3, bool v4,
                                        bool s1, int32_t s2, bool s3) override;
  // The stored angles are full ones, twice the half angles given: 20 and 30 become 40 and 60.
  Tessera::BaseObject* CreateConeLight(bool visible, double brightness, bool photometric, int16_t unit, double value,
                                       const double color[3], bool c1, double c2, int16_t h1, int16_t h2,
                                       const double position[3], const double direction[3], int16_t f1,
                                       double halfAngleA, double halfAngleB, bool v1, bool v2, double v3, bool v4,
                                       bool s1, int32_t s2, bool s3) override;
  // The candela table holds verticalCount times horizontalCount values. Counts beyond reason leave
  // the light without a photometric record, and the tables are then not read.
  Tessera::BaseObject* CreateIESLight(Tessera::BaseDocument* doc, bool visible, double brightness, bool photometric,
                                      int16_t unit, double value, const double color[3], bool c1, double c2,
                                      int16_t h1, int16_t h2, const double position[3], const double direction[3],
                                      double rotationDegrees, int16_t f1, const TXString& iesPath,
                                      int32_t verticalCount, const float* verticalAngles, int32_t horizontalCount,
                                      const float* horizontalAngles, const float* candela, bool keepPhotometry,
                                      bool v1, bool v2, double v3, bool v4, const float dimensions[3], bool s1,
                                      int32_t s2, bool s3) override;
  Tessera::BaseObject* CreateObjectAreaLight(bool visible, double brightness, int16_t unit, double value,
                                             const double color[3], bool c1, double c2, Tessera::BaseObject* shape,
                                             int32_t notRead, int16_t h1, int16_t quality, int16_t f1, bool v1,
                                             bool v2, double v3, bool v4) override;
  Tessera::BaseObject* CreateObjectAreaLightPlain(bool visible, double brightness, int16_t unit, double value,
                                                  const double color[3], bool c1, double c2,
                                                  Tessera::BaseObject* shape, int16_t h1, int16_t quality,
                                                  int16_t f1, bool v1, bool v2, double v3, bool v4) override;
  void WriteHDRImage(const TXString& path, const float* pixels, int32_t width, int32_t height) override;
  int32_t SetObjectMatrix(Tessera::BaseObject* node, const Zentrik::ZentrikHostMatrix& m) override;
  int32_t IsSceneBuilderReady() override { return 1; }
  Tessera::BaseObject* CloneObject(Tessera::BaseObject* node) override;
  // The six nodes are borrowed pointers that a later SaveDocument uses, so they must still be
  // alive then.
  void SetExportNodeA(Tessera::BaseObject* node) override { fExportNodes[0] = node; }
  void SetExportNodeB(Tessera::BaseObject* node) override { fExportNodes[1] = node; }
  void SetExportNodeC(Tessera::BaseObject* node) override { fExportNodes[2] = node; }
  void SetExportNodeD(Tessera::BaseObject* node) override { fExportNodes[3] = node; }
  void SetExportNodeE(Tessera::BaseObject* node) override { fExportNodes[4] = node; }
  void SetExportNodeF(Tessera::BaseObject* node) override { fExportNodes[5] = node; }
  // A second name for the same key replaces the first. Keys are compared by address, so a clone
  // needs an entry of its own.
  void SetNameA(Tessera::BaseList2D* key, const TXString& name) override { fNames[0][key] = name; }
  void GetNameA(TXString& out, Tessera::BaseList2D* key) override { GetName(0, out, key); }
  void SetNameB(Tessera::BaseList2D* key, const TXString& name) override { fNames[1][key] = name; }
  void GetNameB(TXString& out, Tessera::BaseList2D* key) override { GetName(1, out, key); }
  void SetNameC(Tessera::BaseList2D* key, const TXString& name) override { fNames[2][key] = name; }
  void GetNameC(TXString& out, Tessera::BaseList2D* key) override { GetName(2, out, key); }
  void ClearNameMapA() override { fNames[0].clear(); }
  void ClearNameMapB() override { fNames[1].clear(); }
  void ClearNameMapC() override { fNames[2].clear(); }
  void CollapseNullGroups(Tessera::BaseObject* first) override;
  void WriteNodeToFile(Tessera::BaseList2D* node, TXString path) override;
  int32_t ApplyRenderOutput(Tessera::BaseDocument* doc, Zentrik::IZentrikRenderOutput* output) override;
  int32_t ApplyRenderSettings(int32_t scene, Tessera::BaseDocument* doc, int32_t left, int32_t top, int32_t right,
                              int32_t bottom, Zentrik::IZentrikRenderSettings* settings) override;
  int32_t ReadIESFile(const TXString& path, float dimensions[3], int32_t& verticalCount, float*& verticalAngles,
                      int32_t& horizontalCount, float*& horizontalAngles, float*& candela) override;
  int32_t ShowExportDialog(void* unused, Zentrik::IZMDExportOptions* options, int32_t mode) override;
  void SetTextureExportFlag(int32_t flag) override { fTextureExportFlag = flag; }
  // Reads the library at most once: after a success it answers true straight away, while a failed
  // read may be tried again. An empty file name answers false.
  bool LoadPresetLibrary() override;
  int32_t GetPresetCount() override;
  void GetPresetName(TXString& out, int32_t index) override;
  // The preset is first copied into a scratch document. The object's old record is deleted and a
  // new one made after that copy has worked, so a bad preset leaves the record in place.
  KDObjectHandle ApplyPresetToHostRecord(int32_t index, KDObjectHandle object) override;
  // Kinds 13, 14 and 16 are known; others give null. Without a document the material comes back
  // bare and belongs to the caller.
  Tessera::BaseMaterial* CreateSketchMaterial(int32_t number, Tessera::BaseDocument* doc, int32_t kind,
                                              const uint8_t** image, int64_t* imageSize,
                                              const Zentrik::ZentrikHostColor* color) override;
  // With a style record and a loaded library, the record's kind less 13 picks the preset: 20 picks
  // preset 7, and kinds below 13 pick preset 0. Otherwise the default effect and tag are written
  // and the answer is null, so null does not always mean failure.
  Tessera::BaseMaterial* ApplySketchStyle(Tessera::BaseDocument* doc, Tessera::BaseObject* object,
                                          KDObjectHandle styleRecord, double width, int32_t flag, bool tagFlag,
                                          int32_t ignored) override;
  // Both outputs stay untouched when the host's materials interface is not there, so give them a
  // value before the call.
  void GetSketchImage(const uint8_t** image, int64_t* imageSize) override;
  // Where the preset library is read from (set at construction).
  void SetPresetLibraryPath(const Tessera::FilePath& path) { fPresetPath = path; }

 private:
  // A copy of map[key] (0 to 2 for A to C), or empty when the key has none.
  void GetName(int32_t map, TXString& out, Tessera::BaseList2D* key);
  void MoveNames(Tessera::BaseList2D* from, Tessera::BaseList2D* to);
  // UVW tags and materials of each part (by the materials object, when the
  // host has it), then the object's own material.
  // A camera for both camera operations; `lens` only with the host's record.
  int32_t MakeCamera(const Zentrik::ZentrikCameraLens* lens, int32_t idKind, Tessera::BaseDocument* doc,
                     Tessera::BaseObject* parent, bool perspective, const double offset[3], const double x[3],
                     const double y[3], const double z[3], float fovOrZoom, double targetDistance, bool reuse,
                     int32_t id, const TXString& name, bool extra, Tessera::BaseObject** out);
  // Both area lights; the plain one leaves out 100021 and 100022.
  Tessera::BaseObject* MakeObjectAreaLight(bool visible, double brightness, int16_t unit, double value,
                                           const double color[3], bool c1, double c2, Tessera::BaseObject* shape,
                                           int16_t h1, int16_t quality, int16_t f1, bool v1, bool v2, double v3,
                                           bool v4, bool plain);
  void PutPartMaterials(Tessera::PolygonObject* poly, Zentrik::IZentrikMeshProvider* mesh);
  // The sketch presets, read once.
  Tessera::BaseMaterial* CopyPreset(Tessera::BaseDocument* target, Tessera::BaseObject* object, int32_t index,
                                    bool withDefaults);
  // Steps from the library's first object, so the cost grows with the index. Null before the
  // library is loaded, for a negative index and past the end; GetPresetCount relies on this to
  // answer 0.
  Tessera::BaseObject* Preset(int32_t index) const;
  void GetSketchImageOf(int16_t id, const uint8_t** image, int64_t* imageSize);

  // Held in library axes, while the host matrix beside it stays in host form.
  Tessera::Matrix fSceneMatrix;
  Zentrik::ZentrikHostMatrix fHostMatrix;
  bool fNormalTags = true;
  // The sketch presets, read once into the document made with the builder.
  bool fPresetLoaded = false;
  Tessera::FilePath fPresetPath;
  // Held by value, so the presets live as long as the builder. Scenes get copies of them and never
  // the library's own elements.
  Tessera::BaseDocument fPresetLibrary;
  // The file name given to the bitmap shader of a sketch material. A number above 0 goes in front
  // of it, so 3 gives the prefix "3-".
  TXString fSketchBitmapName;
  // Indices 0 to 5 stand for nodes A to F.
  Tessera::BaseObject* fExportNodes[6] = {};
  int32_t fTextureExportFlag = 0;
  std::map<Tessera::BaseList2D*, TXString> fNames[3];
  // The host's options, from the last export dialog (not owned).
  Zentrik::IZMDExportOptions* fExportOptions = nullptr;

 public:
  ~CZentrikSceneBuilder() override;
};

// Polygon objects without an id of their own get their group's id followed
// by a counter (the top-level list of a document before it is saved).
void AssignDerivedIds(Tessera::BaseObject* first);

// The light placement: a library matrix whose Z axis is the direction.
Tessera::Matrix LightPlacement(const double position[3], const double direction[3], double angleDegrees);

}  // namespace Lumatrace

// The rendering module's objects as the host sees them: the render device
// that drives the external render engine, and the scene builder that turns
// the host's scene into a ZMD document. Library documents and nodes cross as
// opaque pointers; the host never looks inside them.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include <cstdint>

#include "IYDSingletonUnknown.h"
#include "TXString.h"
#include "TXStringFwd.h"
#include "YDTypes.h"

namespace Tessera {
class BaseMaterial;
class BaseDocument;
class BaseList2D;
class BaseObject;
class RenderData;
}  // namespace Tessera

namespace Zentrik {

inline constexpr YDIID kRenderDeviceClassID = YDIID::FromString("{1A913B2F-9206-48C2-85DF-24092FD5F779}");
inline constexpr YDIID kSceneBuilderClassID = YDIID::FromString("{639C5D54-2630-4452-8047-C36615190235}");
inline constexpr YDIID kMaterialsClassID = YDIID::FromString("{B2CC9591-7F61-499B-8B50-F924B7325136}");

// A host colour: three 16-bit components of which the low byte counts.
struct ZentrikHostColor {
  uint16_t red = 0, green = 0, blue = 0;
};

// The module's application id towards the scene-file library and the engine.
inline constexpr int32_t kApplicationID = 310003000;

// Pixels handed to the host, run by run, on the worker thread that fetched
// them: count pixels of four channels of channelSize bytes each (4: floats,
// 1: bytes), line y counted from the top. The first byte of context is the
// final-image flag.
using ImageCallback = void (*)(uint8_t* context, uint32_t x, uint32_t y, uint32_t count, int32_t channelSize,
                               const uint8_t* pixels);

class YD_EXPORT_TYPE IZentrikRenderDevice : public IYDSingletonUnknown {
 public:
  virtual bool IsEngineInstalled() = 0;                                                            // 3
  virtual int32_t StartEngine() = 0;                                                               // 4
  virtual bool IsEngineRunning() = 0;                                                              // 5
  virtual int32_t ShutdownEngine() = 0;                                                            // 6
  virtual int32_t LoadAndRender(int32_t scene, Tessera::BaseDocument* doc, int32_t loadMode, bool render,
                                int32_t width, int32_t height, ImageCallback callback, uint8_t* context,
                                void* reserved) = 0;                                               // 7
  virtual int32_t SetSceneDocument(int32_t scene, Tessera::BaseDocument* doc) = 0;                 // 8
  virtual int32_t GetImage(int32_t scene, ImageCallback callback, uint8_t* context) = 0;           // 9
  virtual bool IsSceneLoaded(int32_t scene) = 0;                                                   // 10
  virtual bool IsRenderComplete(int32_t scene) = 0;                                                // 11
  virtual void SetRenderComplete(int32_t scene, bool complete) = 0;                                // 12
  virtual int32_t CancelRender(int32_t scene, bool wait) = 0;                                      // 13
  virtual int32_t GetRenderStatus(int32_t scene, int32_t& state, int32_t& reserved, int32_t& progress) = 0;  // 14
  virtual int32_t UpdateCamera(int32_t scene, Tessera::BaseObject* camera) = 0;                    // 15
  virtual int32_t UpdateRenderSettings(int32_t scene, Tessera::RenderData* settings) = 0;          // 16
  virtual int32_t FreeScene(int32_t scene) = 0;                                                    // 17
  virtual int32_t SetUniqueID(int32_t kind, Tessera::BaseList2D* element, const int32_t* words,
                              uint32_t count) = 0;                                                 // 18
  virtual int32_t SetUniqueID64(Tessera::BaseList2D* element, int32_t kind, int64_t value) = 0;   // 19
  virtual int32_t OpenInApplication(const TXString& application, const TXString& file, bool merge) = 0;  // 20
  virtual TXString GetEngineAddress() = 0;                                                         // 21
  virtual int64_t GetRenderTime(int32_t scene) = 0;                                                // 22
  // The element's name, type and unique ids on the debugger output.
  virtual void DescribeObject(Tessera::BaseList2D* element) = 0;                                   // 23
};

struct ZentrikHostMatrix;

// The host's mesh as the scene builder reads it: polygons of four corners
// (a triangle repeats its last corner), points and normals in host
// coordinates.
class IZentrikMeshProvider {
 public:
  virtual ~IZentrikMeshProvider() = default;
  virtual int32_t GetPointCount() = 0;                           // 1
  virtual int32_t GetPolygonCount() = 0;                         // 2
  virtual int32_t GetNormalCount() = 0;                          // 3
  virtual int32_t GetPartCount() = 0;                            // 4
  virtual int32_t GetUVCount() = 0;                              // 5
  virtual void GetPoint(double out[3], int32_t index) = 0;       // 6
  virtual int32_t GetCornerIndex(int32_t corner) = 0;            // 7
  virtual void GetNormal(double out[3], int32_t corner) = 0;     // 8
  // The material of a part: the material, an element to link (or null), the
  // size factor, matrix and two integers the materials object places it by,
  // and whether a plain texture tag is wanted. The size and integers come in
  // with the previous part's values. False leaves them.
  virtual bool GetPartMaterial(int32_t /*part*/, Tessera::BaseMaterial*& /*material*/,
                               Tessera::BaseList2D*& /*link*/, double& /*size*/, ZentrikHostMatrix& /*matrix*/,
                               int32_t& /*a*/, int32_t& /*b*/, bool& /*plain*/) {
    return false;
  }                                                                                  // 9
  // True with the material the whole object has of its own.
  virtual bool GetDefaultMaterial(Tessera::BaseMaterial*& /*material*/) { return false; }  // 10
  // The UV (u, v, w) of corner n for a part.
  virtual void GetUV(float out[3], int32_t /*part*/, int32_t /*corner*/) { out[0] = out[1] = out[2] = 0; }  // 11
  virtual bool GetSmooth() = 0;                                  // 12
};

// A triangle mesh of the host, already in library coordinates: points,
// vertex normals (by point index), UV sets (each UV by point index) and
// triangles of three point indices.
struct ZentrikTriangleMesh {
  std::vector<std::array<double, 3>> points;
  std::vector<std::array<double, 3>> normals;
  std::vector<std::vector<std::array<double, 2>>> uvSets;
  std::vector<std::array<int32_t, 3>> triangles;
};

// The host's spline as the scene builder reads it: open segments of points
// in host coordinates.
class IZentrikSplineProvider {
 public:
  virtual ~IZentrikSplineProvider() = default;
  virtual int32_t GetSegmentCount() = 0;                     // 1
  virtual int32_t GetPointCount() = 0;                       // 2
  virtual int32_t GetSegmentPointCount(int32_t segment) = 0; // 3
  virtual void GetPoint(double out[3], int32_t index) = 0;   // 4
};

// The host's render output: kind (2 and 3 panoramas, 4 an object movie),
// file, size, four angles in degrees and two values.
class IZentrikRenderOutput {
 public:
  virtual ~IZentrikRenderOutput() = default;
  virtual int32_t GetOutputKind() = 0;       // 1
  virtual TXString GetOutputPath() = 0;      // 2
  virtual int32_t GetWidth() = 0;            // 3
  virtual int32_t GetHeight() = 0;           // 4
  virtual double GetAngle(int32_t n) = 0;    // 5 to 8: n 0 to 3
  virtual int32_t GetValue(int32_t n) = 0;   // 9, 10: n 0, 1
};

// The host's render settings as the scene builder reads them (by slot).
struct ZentrikRenderSettingsRecord {
  TXString name;
  double values[8] = {1e100, 1e100, 1e100, 1e100, 1e100, 1e100, 1e100, 1e100};
  bool flag = false;      // F: the renderer's option 1430
  double percent = 0;     // P: post 1001401 at P / 100 when above 0
};
class IZentrikRenderSettings {
 public:
  virtual ~IZentrikRenderSettings() = default;
  virtual bool GetSlot1() = 0;                               // 1: sampling on
  virtual int32_t GetSlot2() = 0;                            // 2: 6019
  virtual int32_t GetSlot5() = 0;                            // 5: 5069
  virtual bool GetSlot6() = 0;                               // 6
  virtual bool GetRecord(ZentrikRenderSettingsRecord& r) = 0;  // 7
  virtual bool IsStandardMode() = 0;                         // 8
  virtual bool GetSlot9() = 0;                               // 9: post 1000970
  virtual bool GetSlot10() = 0;                              // 10: post 1017325
  virtual bool GetSlot11() = 0;                              // 11
  virtual void GetCache(bool& flag, int16_t& number) = 0;    // 12
  virtual int16_t GetSamplingLevel() = 0;                    // 14
  virtual int16_t GetGILevel() = 0;                          // 15
  virtual int32_t GetSlot17() = 0;                           // 17
  virtual int32_t GetSlot18() = 0;                           // 18
  virtual int32_t GetSlot19() = 0;                           // 19: 5063
  virtual int32_t GetGIMode() = 0;                           // 20
  virtual void GetEffect(bool& flag, double& percent, double& value) = 0;  // 21
};

// A matrix in the host's layout: i, j and k axes, then the offset.
struct ZentrikHostMatrix {
  double i[3] = {1, 0, 0};
  double j[3] = {0, 1, 0};
  double k[3] = {0, 0, 1};
  double offset[3] = {0, 0, 0};
};

// The export options the host keeps and the export dialog edits: a format
// choice (choice, setting), fifteen flags and the dialog's title. The host
// owns the object; the module neither counts nor frees it. Each flag's
// setter sits 17 slots after its getter.
#define ZENTRIK_EXPORT_FLAGS(X)                                                                              \
  X(GroupByMaterial) X(RadioOption12) X(GroupByNameA) X(GroupTexturedByNameC) X(GroupTexturedByNameB)      \
  X(KeepNodeA) X(KeepNodeD) X(KeepNodeC) X(KeepNodeB) X(CheckOption23) X(ExportMaterials) X(CheckOption17) \
  X(RadioOption10) X(RadioOption9) X(RadioOption8)
class YD_EXPORT_TYPE IZMDExportOptions {
 public:
  virtual void Reserved0() {}                                              // 0: not called
  virtual void GetFormatChoice(int32_t& choice, int32_t& setting) = 0;     // 1
#define ZENTRIK_EXPORT_GETTER(name) virtual bool Get##name() = 0;          // 2 to 16
  ZENTRIK_EXPORT_FLAGS(ZENTRIK_EXPORT_GETTER)
#undef ZENTRIK_EXPORT_GETTER
  virtual void GetDialogTitle(TXString& title) = 0;                        // 17
  virtual void SetFormatChoice(int32_t choice, int32_t setting) = 0;       // 18
#define ZENTRIK_EXPORT_SETTER(name) virtual void Set##name(bool value) = 0;  // 19 to 33
  ZENTRIK_EXPORT_FLAGS(ZENTRIK_EXPORT_SETTER)
#undef ZENTRIK_EXPORT_SETTER

 protected:
  ~IZMDExportOptions() = default;
};

// The lens values of the host's camera record, one after the other as the
// host keeps them; the value between g and h is not read.
struct ZentrikCameraLens {
  double a = 0, b = 0;
  uint8_t c = 0;
  double d = 0;
  uint8_t e = 0;
  double f = 0, g = 0, notRead = 0, h = 0, i = 0, j = 0;
};

// Declared in the order of its slots: CreateDocument is slot 3, each
// operation one more than the one before it.
class YD_EXPORT_TYPE IZentrikSceneBuilder : public IYDSingletonUnknown {
 public:
  virtual Tessera::BaseDocument* CreateDocument() = 0;
  virtual int32_t FreeDocument(Tessera::BaseDocument* doc) = 0;
  virtual int32_t SetDocumentClipping(Tessera::BaseDocument* doc, double nearClip, double farClip) = 0;
  // mode 1 ZMD file, 2 FBX, 3 COLLADA (the last two written by the engine)
  virtual int32_t SaveDocument(Tessera::BaseDocument* doc, const TXString& path, int32_t mode) = 0;
  virtual Tessera::BaseDocument* LoadDocument(const TXString& path) = 0;
  virtual Tessera::BaseObject* GetFirstObject(Tessera::BaseDocument* doc) = 0;
  virtual Tessera::BaseObject* CreateNullObject() = 0;
  virtual Tessera::BaseList2D* CreateLayer(Tessera::BaseDocument* doc, const TXString& name) = 0;
  virtual Tessera::BaseList2D* CreateColoredLayer(Tessera::BaseDocument* doc, const TXString& name,
                                                  const double color[3]) = 0;
  virtual Tessera::BaseObject* CreatePolygonObject(IZentrikMeshProvider* mesh) = 0;
  virtual void SetNormalTagsEnabled(bool enabled) = 0;
  // A polygon object with, when `tagged`, a sketch tag (linking the sketch
  // material when one is given).
  virtual Tessera::BaseObject* CreateSketchPolygonObject(IZentrikMeshProvider* mesh,
                                                         Tessera::BaseList2D* sketchMaterial, bool tagged) = 0;
  virtual Tessera::BaseObject* CreateSplineObject(IZentrikSplineProvider* spline) = 0;
  virtual Tessera::BaseObject* CreateInstanceObject(Tessera::BaseList2D* source, bool flag) = 0;
  virtual int32_t SetObjectName(Tessera::BaseList2D* node, const TXString& name) = 0;
  virtual int32_t SetObjectLayer(Tessera::BaseObject* node, Tessera::BaseList2D* layer) = 0;
  virtual Tessera::BaseList2D* GetObjectLayer(Tessera::BaseObject* node) = 0;
  virtual int32_t SetTransform(const ZentrikHostMatrix& scene, const ZentrikHostMatrix& host) = 0;
  virtual int32_t GetTransform(ZentrikHostMatrix& scene, ZentrikHostMatrix& host) = 0;
  virtual int32_t ApplyTransform(Tessera::BaseObject* node) = 0;
  // Answers 0 and changes nothing.
  virtual int32_t SetTransformFlag(bool flag) = 0;
  // A compositing tag with its five switches (1000, 1001, 1017, 1126, 1142).
  virtual int32_t SetCompositing(Tessera::BaseObject* node, bool a, bool b, bool c, bool d, bool e) = 0;
  // 1002 of every compositing tag in the list and below.
  virtual int32_t SetTreeCompositingFlag(Tessera::BaseObject* first, bool flag) = 0;
  virtual int32_t SetSmoothing(Tessera::BaseObject* node, bool on, float degrees, bool flag) = 0;
  virtual int32_t SetObjectVisibility(Tessera::BaseObject* node, bool a, bool b) = 0;
  virtual int32_t InsertObject(Tessera::BaseDocument* doc, Tessera::BaseObject* node) = 0;
  virtual int32_t InsertObjectUnder(Tessera::BaseObject* parent, Tessera::BaseObject* node) = 0;
  // A material at the end of the document's material list.
  virtual int32_t InsertMaterial(Tessera::BaseDocument* doc, Tessera::BaseMaterial* material) = 0;
  virtual int32_t RemoveObject(Tessera::BaseObject* node) = 0;
  virtual Tessera::BaseObject* GetFirstChild(Tessera::BaseObject* node) = 0;
  virtual Tessera::BaseObject* GetChild(Tessera::BaseObject* node, int32_t index) = 0;
  virtual Tessera::BaseObject* CollapseSingleChild(Tessera::BaseObject* node) = 0;
  // A copy of the node with its children; unique ids and name-map A entries
  // go with it.
  virtual Tessera::BaseObject* CloneObject(Tessera::BaseObject* node) = 0;
  virtual int32_t FreeObject(Tessera::BaseObject* node) = 0;
  // The same camera with the lens of the host's camera record (read for a
  // perspective camera only).
  virtual int32_t CreateCameraWithLens(const ZentrikCameraLens& lens, int32_t idKind, Tessera::BaseDocument* doc,
                                       Tessera::BaseObject* parent, bool perspective, const double offset[3],
                                       const double x[3], const double y[3], const double z[3], float fovOrZoom,
                                       double targetDistance, bool reuse, int32_t id, const TXString& name,
                                       bool extra, Tessera::BaseObject** out) = 0;
  // offset and axes in library coordinates; fov in degrees, or the zoom
  virtual int32_t CreateCamera(int32_t idKind, Tessera::BaseDocument* doc, Tessera::BaseObject* parent,
                               bool perspective, const double offset[3], const double x[3], const double y[3],
                               const double z[3], float fovOrZoom, double targetDistance, bool reuse, int32_t id,
                               const TXString& name, bool extra, Tessera::BaseObject** out) = 0;
  // Quality, sampling, global illumination and effects into the render data
  // (region: left, top, right, bottom; all 0 renders the whole picture).
  virtual int32_t ApplyRenderSettings(int32_t scene, Tessera::BaseDocument* doc, int32_t left, int32_t top,
                                      int32_t right, int32_t bottom, IZentrikRenderSettings* settings) = 0;
  virtual Tessera::BaseObject* CreateSimpleLight(bool visible, double brightness, const double color[3]) = 0;
  virtual Tessera::BaseObject* CreateDistantLight(bool visible, double brightness, bool photometric, int16_t unit,
                                                  double value, const double color[3], bool c1, double c2,
                                                  int16_t h1, int16_t h2, const double direction[3], bool s1,
                                                  int32_t s2, bool s3) = 0;
  virtual Tessera::BaseObject* CreatePointLight(bool visible, double brightness, bool photometric, int16_t unit,
                                                double value, const double color[3], bool c1, double c2, int16_t h1,
                                                int16_t h2, const double position[3], int16_t f1, bool v1, bool v2,
                                                double v3, bool v4, bool s1, int32_t s2, bool s3) = 0;
  virtual Tessera::BaseObject* CreateConeLight(bool visible, double brightness, bool photometric, int16_t unit,
                                               double value, const double color[3], bool c1, double c2, int16_t h1,
                                               int16_t h2, const double position[3], const double direction[3],
                                               int16_t f1, double halfAngleA, double halfAngleB, bool v1, bool v2,
                                               double v3, bool v4, bool s1, int32_t s2, bool s3) = 0;
  // A photometric light from the host's IES data: angle tables (degrees),
  // candela values (vertical count x horizontal count) and the luminaire's
  // size; the light keeps the file's path and, unless keepPhotometry, the
  // host's photometric value.
  virtual Tessera::BaseObject* CreateIESLight(Tessera::BaseDocument* doc, bool visible, double brightness,
                                              bool photometric, int16_t unit, double value, const double color[3],
                                              bool c1, double c2, int16_t h1, int16_t h2, const double position[3],
                                              const double direction[3], double rotationDegrees, int16_t f1,
                                              const TXString& iesPath, int32_t verticalCount,
                                              const float* verticalAngles, int32_t horizontalCount,
                                              const float* horizontalAngles, const float* candela,
                                              bool keepPhotometry, bool v1, bool v2, double v3, bool v4,
                                              const float dimensions[3], bool s1, int32_t s2, bool s3) = 0;
  // A light shaped by an object of the scene; the value after the shape is
  // not read. The plain form leaves out 100021 and 100022.
  virtual Tessera::BaseObject* CreateObjectAreaLight(bool visible, double brightness, int16_t unit, double value,
                                                     const double color[3], bool c1, double c2,
                                                     Tessera::BaseObject* shape, int32_t notRead, int16_t h1,
                                                     int16_t quality, int16_t f1, bool v1, bool v2, double v3,
                                                     bool v4) = 0;
  virtual Tessera::BaseObject* CreateObjectAreaLightPlain(bool visible, double brightness, int16_t unit,
                                                          double value, const double color[3], bool c1, double c2,
                                                          Tessera::BaseObject* shape, int16_t h1, int16_t quality,
                                                          int16_t f1, bool v1, bool v2, double v3, bool v4) = 0;
  // A photometric (IES) file: the luminaire's size, the angle tables and the
  // candela values (vertical count x horizontal count), in host memory the
  // caller frees (ISDK::FreeMemory). 0 read, 1 not.
  virtual int32_t ReadIESFile(const TXString& path, float dimensions[3], int32_t& verticalCount,
                              float*& verticalAngles, int32_t& horizontalCount, float*& horizontalAngles,
                              float*& candela) = 0;
  // width x height RGB float triples, top row first
  virtual void WriteHDRImage(const TXString& path, const float* pixels, int32_t width, int32_t height) = 0;
  virtual int32_t ApplyRenderOutput(Tessera::BaseDocument* doc, IZentrikRenderOutput* output) = 0;
  // The export options dialog on the host's options object, which the
  // builder keeps for its saves (mode 1 ZMD, 2 FBX, 3 COLLADA): 1 accepted,
  // 0 cancelled.
  virtual int32_t ShowExportDialog(void* unused, IZMDExportOptions* options, int32_t mode) = 0;  // 50
  // Export nodes A to F for the export preparation.
  virtual void SetExportNodeA(Tessera::BaseObject* node) = 0;
  virtual void SetExportNodeB(Tessera::BaseObject* node) = 0;
  virtual void SetExportNodeC(Tessera::BaseObject* node) = 0;
  virtual void SetExportNodeD(Tessera::BaseObject* node) = 0;
  virtual void SetExportNodeE(Tessera::BaseObject* node) = 0;
  virtual void SetExportNodeF(Tessera::BaseObject* node) = 0;
  // Name maps A, B and C, keyed by node. A key without an entry reads as an
  // empty name and is not added.
  virtual void SetNameA(Tessera::BaseList2D* key, const TXString& name) = 0;
  virtual void GetNameA(TXString& out, Tessera::BaseList2D* key) = 0;
  virtual void SetNameB(Tessera::BaseList2D* key, const TXString& name) = 0;
  virtual void GetNameB(TXString& out, Tessera::BaseList2D* key) = 0;
  virtual void SetNameC(Tessera::BaseList2D* key, const TXString& name) = 0;
  virtual void GetNameC(TXString& out, Tessera::BaseList2D* key) = 0;
  virtual void ClearNameMapA() = 0;
  virtual void ClearNameMapB() = 0;
  virtual void ClearNameMapC() = 0;
  // Single-child null groups in the list and below give way to their child.
  virtual void CollapseNullGroups(Tessera::BaseObject* first) = 0;
  // Set while the host exports: materials then reach meshes only when the
  // export options ask for them.
  virtual void SetTextureExportFlag(int32_t flag) = 0;  // 67
  // Sketch styles from the module's preset library (a ZMD file whose
  // top-level objects carry a sketch tag linking a sketch material).
  virtual bool LoadPresetLibrary() = 0;                              // 68
  virtual int32_t GetPresetCount() = 0;                              // 69
  virtual void GetPresetName(TXString& out, int32_t index) = 0;     // 70
  // A scratch copy of preset `index`; when it has a material, the host
  // object's sketch record (family 7) is replaced by a new one of kind 13,
  // which is answered (else null).
  virtual KDObjectHandle ApplyPresetToHostRecord(int32_t index, KDObjectHandle object) = 0;  // 71
  // A sketch material of kind 13 (hatch), 14 (art) or 16 (colorizer) in the
  // document, with the preset image of its kind (none for 16).
  virtual Tessera::BaseMaterial* CreateSketchMaterial(int32_t number, Tessera::BaseDocument* doc, int32_t kind,
                                                      const uint8_t** image, int64_t* imageSize,
                                                      const ZentrikHostColor* color) = 0;  // 72
  // The preset of the host's style record copied into the document (and its
  // tag onto the object), or the default sketch effect without a record.
  virtual Tessera::BaseMaterial* ApplySketchStyle(Tessera::BaseDocument* doc, Tessera::BaseObject* object,
                                                  KDObjectHandle styleRecord, double width, int32_t flag,
                                                  bool tagFlag, int32_t ignored) = 0;  // 73
  virtual int32_t IsSceneBuilderReady() = 0;
  virtual void GetSketchImage(const uint8_t** image, int64_t* imageSize) = 0;  // 75
  virtual Tessera::BaseObject* CreateAuxiliaryObject(bool composited) = 0;
  // One polygon object per mesh under the parent; the flip bits by UV set.
  virtual int32_t CreateTriangleMeshes(Tessera::BaseObject* parent, std::vector<ZentrikTriangleMesh> meshes,
                                       std::vector<bool> flips) = 0;
  virtual int32_t SetObjectMatrix(Tessera::BaseObject* node, const ZentrikHostMatrix& m) = 0;
  virtual void WriteNodeToFile(Tessera::BaseList2D* node, TXString path) = 0;
  // A UVW tag from one UV set of the mesh the object was made from.
  virtual int32_t SetTriangleUVs(Tessera::BaseObject* object, const ZentrikTriangleMesh& mesh, int32_t set) = 0;
};

// The host's sun and sky settings as the materials object's sky update
// reads them.
class YD_EXPORT_TYPE IHostSunInfo {
 public:
  virtual ~IHostSunInfo() = default;
  virtual double GetValue1() = 0;            // 1: written to 10200
  virtual double GetValue2() = 0;            // 2: written to 10201
  virtual void Unused3() {}                  // 3
  virtual int32_t GetHour() = 0;             // 4
  virtual int32_t GetMinute() = 0;           // 5
  virtual double GetValue6() = 0;            // 6: written to 10208
  virtual int32_t GetMonth() = 0;            // 7
  virtual int32_t GetDay() = 0;              // 8
  virtual bool GetHazeSwitch() = 0;          // 9
  virtual int32_t GetSkyModel() = 0;         // 10
  virtual bool GetSunSwitch() = 0;           // 11
  virtual bool GetSkySwitch() = 0;           // 12
  virtual double GetSunValue() = 0;          // 13: 25002 of the third element
  virtual double GetHaze() = 0;              // 14
  virtual double GetRotation() = 0;          // 15: radians
  virtual bool HasOrientation() = 0;         // 16
  virtual void GetOrientation(ZentrikHostMatrix& out) = 0;  // 17
};

// The materials service: ZMD materials, shaders and tags made from host
// values, each handed out unattached and owned by the caller. Declared in
// the order of its slots (the number after each).
class YD_EXPORT_TYPE IZentrikMaterials : public IYDSingletonUnknown {
 public:
  virtual Tessera::BaseMaterial* CreateMaterial() = 0;                                     // 3
  virtual Tessera::BaseMaterial* CreateGrassMaterial() = 0;                                // 4
  virtual Tessera::BaseMaterial* CreateMaterial1036101() = 0;                              // 5
  virtual Tessera::BaseMaterial* CreateColorMaterial(const ZentrikHostColor& color) = 0;   // 6
  virtual Tessera::BaseMaterial* CreateSelfLitMaterial(const ZentrikHostColor& color) = 0; // 7
  virtual int32_t AddChannel7ColorShader(Tessera::BaseMaterial* material) = 0;             // 8
  virtual Tessera::BaseMaterial* CreateImageMaterial(const TXString& path) = 0;            // 9
  virtual Tessera::BaseMaterial* CreateColoredSketchMaterial(const ZentrikHostColor& color) = 0;  // 10
  // The material's glow channel as a mix of its colour and a highlight.
  virtual int32_t AddChannel1MixShader(void* context, Tessera::BaseMaterial* material) = 0;  // 11
  // A sky object wrapped in an image (self-lit or visible to the camera):
  // 0 made, 1 an element not made, 113 after an exception (outputs null).
  virtual int32_t CreateImageEnvironment(bool selfLit, Tessera::BaseObject*& sky, Tessera::BaseMaterial*& material,
                                         const TXString& imagePath, float u, float v, float rotationDegrees, bool e,
                                         bool f) = 0;  // 12
  // A sky shader object with the fixed settings and one of five cloud
  // presets, taken out of the document's object list for the caller.
  virtual int32_t CreateSky(Tessera::BaseObject*& element, Tessera::BaseDocument** doc, double r24003,
                            double r24008, int32_t cloudPreset, bool useR24008, bool clear27007, bool e,
                            bool f) = 0;  // 13
  // The host's sun settings into up to four sky shader objects (null skips).
  virtual int32_t UpdateSky(Tessera::BaseObject* element1, Tessera::BaseObject* element2,
                            Tessera::BaseObject* element3, Tessera::BaseObject* element4, IHostSunInfo* sun) = 0;  // 14
  virtual int32_t FreeElement(Tessera::BaseList2D* element) = 0;                           // 15
  // A texture tag (and a grass tag linking `link` when given) putting the
  // material on the object; nothing with `skip`.
  virtual int32_t ApplyMaterial(Tessera::BaseObject* object, Tessera::BaseMaterial* material,
                                Tessera::BaseList2D* link, double size, const ZentrikHostMatrix& matrix,
                                int32_t first, int32_t second, bool projection, bool skip) = 0;  // 16
  virtual int32_t AddCompositingTag(Tessera::BaseObject* object) = 0;                      // 17
  virtual int32_t SetFlags1101And1100(Tessera::BaseList2D* element, bool a, bool b) = 0;   // 18
  virtual int32_t SetFlag1117(Tessera::BaseList2D* element, bool a) = 0;                   // 19
  // A host texture's current shader records into a material (and the grass
  // material for the grass kind).
  virtual int32_t ConvertHostTexture(Tessera::BaseMaterial* material, Tessera::BaseMaterial* grass,
                                     KDObjectHandle object, const ZentrikHostColor* objectColor,
                                     const TXString* imageContext, const TXStringArray* imagePaths, bool backlit,
                                     bool alpha, bool bitmap, bool background, bool displacementEnabled,
                                     int16_t displacementOption, bool useImages, bool grassDensity) = 0;  // 20
  // An image file's bytes sent to the engine under a name (request n).
  virtual int32_t LoadImageIntoEngine(int32_t request, const TXString& name, const uint8_t* data,
                                      int32_t size) = 0;                                   // 21
  // The host's background (kind, and its family-5 shader record) as sky and
  // background objects under the parent, with their materials in the
  // document: 0, 1 when something could not be made (kind 15 always), 113
  // after an exception.
  virtual int32_t CreateBackground(Tessera::BaseDocument* doc, Tessera::BaseObject* parent,
                                   KDObjectHandle background, int16_t kind, bool c, bool d, bool e, bool f, bool g,
                                   const ZentrikHostColor& colorA, const ZentrikHostColor& colorB,
                                   const ZentrikHostColor& colorC, const ZentrikHostColor& colorD) = 0;  // 22
  // Legacy shader records of a texture (and of sketch styles and
  // backgrounds) replaced by current ones, and current ones of a texture
  // replaced by legacy ones: 0, 113 after an exception.
  virtual int32_t UpgradeTextureShaders(KDObjectHandle object) = 0;    // 23
  virtual int32_t DowngradeTextureShaders(KDObjectHandle object) = 0;  // 24
  // The image file bytes of a preset (18000 to 18007), read from the host's
  // resources once and kept for the object's life: 0 (null outputs when the
  // host had no image), 1 for an unknown id.
  virtual int32_t GetPresetImage(int16_t id, const uint8_t*& bytes, int64_t& count) = 0;  // 25
  virtual int32_t Uncompress(uint8_t* destination, uint32_t& destinationLength, const uint8_t* source,
                             uint32_t sourceLength) = 0;                                   // 26
  // The ZMD texture import without its undo event: 0.
  virtual int32_t ImportZMDTextures() = 0;  // 27
  // One standard material read from a stream in memory; the switches keep
  // its colour, reflection and glow, transparency, and bump channels.
  virtual Tessera::BaseMaterial* ReadMaterialFromMemory(const uint8_t* data, uint64_t length, bool keepColor,
                                                        bool keepReflection, bool keepTransparency,
                                                        bool keepBump) = 0;  // 28
};

// Host request 6000: fill a texture from a ZMD material stream (one standard
// material) and the bitmap files its bitmap shaders name, by their bare
// names. The host reads the record during the request; the caller keeps
// every block.
struct ZMDTextureRequest {
  KDObjectHandle texture = nullptr;
  const uint8_t* stream = nullptr;
  uint64_t streamLength = 0;
  std::vector<TXString> bitmapNames;
  std::vector<std::pair<uint8_t*, uint64_t>> bitmapContents;
};

}  // namespace Zentrik

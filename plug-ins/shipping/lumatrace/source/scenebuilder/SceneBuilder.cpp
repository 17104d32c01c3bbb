/*
 * Builds a Tessera scene for the host: documents, layers, geometry, materials, cameras, lights and
 * render settings, then saves it. SetTransform stores a host matrix that later polygon and spline
 * calls bake into their points, so it has to run before them. Builder methods hand back nodes that
 * belong to no document until InsertObject or InsertObjectUnder attaches them; MakeCamera attaches
 * its own. Exceptions are caught and turned into a result code or null. SaveDocument rearranges
 * the live tree first, using the export options, export nodes and name maps that the builder keeps
 * between calls.
 */
#include "scenebuilder/SceneBuilder.h"
#include "scenebuilder/ExportDialog.h"
#include "scenebuilder/ExportGrouping.h"
#include "TXResourceString.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Paths.h"
#include "device/RadianceHDR.h"
#include "device/RenderDevice.h"
#include "materials/ShaderConversion.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/GeData.h"
#include "tessera/GeometryTags.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/IESLight.h"
#include "tessera/Layer.h"
#include "tessera/Light.h"
#include "tessera/Material.h"
#include "tessera/Memory.h"
#include "tessera/ObjectKinds.h"
#include "tessera/PolygonObject.h"
#include "tessera/RenderData.h"
#include "tessera/TextureTag.h"
#include "tessera/Threads.h"
#include "ydfc/math/HostMatrix.h"
#include "ydfc/math/HostVector3.h"

namespace Lumatrace {

// The scene library's operations under the library's own names, with the
// names the builder's description of them uses:
//   BaseContainer::SetInt32, SetFloat, SetVector   SetValue, SetFloatValue, SetVectorValue
//   GeData::InitCustom                             GeData::SetCustomData
//   BaseObject::SetLayer, GetLayer                 SetLayerObject, GetLayerObject
//   BaseObject::SetLocalMatrix                     SetRelMatrix
//   GeListNode::InsertAsLastChild                  BaseList2D::InsertUnder
//   ReadDocumentFile (open, read, close)           HyperFile::Open, ReadHyperFile, Close

using Tessera::Matrix;
using Tessera::Vector;
using Zentrik::ZentrikHostMatrix;
using Tessera::BaseContainer;

namespace {

// Type numbers handed to FindTag, CreateTag and AllocListElementByType: the first three name tags,
// the last an object. They are compared and allocated by value, so a changed number silently
// yields another element or none.
constexpr int32_t kCompositingTag = 5637, kPhongTag = 5612, kSketchTag = 1011012, kAuxiliaryType = 1010865;
// 25 degrees, the smoothing angle of a mesh the host shades smooth.
constexpr double kSmoothAngle = 0.4363323129985824;

// The object type treated as a pure group: CreateNullObject makes it, DeriveIds descends through
// it and CollapseNullGroups dissolves it when it holds a single child of another type.
constexpr int32_t kNullObject = 5140;
constexpr double kPi = 3.14159265358979323846;

// Copies the components in their given order. Colours and camera axes go this way; host positions
// and directions that need the y and z swap go through HostToLibrary instead.
Vector V(const double v[3]) { return Vector(v[0], v[1], v[2]); }
void Put(const Vector& v, double out[3]) { out[0] = v.x, out[1] = v.y, out[2] = v.z; }

BaseContainer* Data(Tessera::BaseList2D* node) { return node->GetDataContainer(); }

// A camera's or light's parameters go through the element's own setter:
// its node data keep some in a record of their own (a light's colour,
// brightness, type, ...) or derive others from them, and only what they
// decline lands in the element's container.
class Params {
 public:
  // Holds a bare pointer and owns nothing, which is why the light helpers can take a Params by
  // value: each copy writes to the same node. The node must outlive it.
  explicit Params(Tessera::BaseList2D* node) : node_(node) {}
  void SetInt32(int32_t id, int32_t v) { node_->SetParamValue(id, Tessera::GeData(v)); }
  void SetFloat(int32_t id, double v) { node_->SetParamValue(id, Tessera::GeData(v)); }
  void SetVector(int32_t id, const Vector& v) { node_->SetParamValue(id, Tessera::GeData(v)); }
  void SetLink(int32_t id, Tessera::GeListNode* target) {
    Tessera::BaseLink link;
    link.SetTarget(target);
    Tessera::GeData value;
    value.SetLinkValue(link);
    node_->SetParamValue(id, value);
  }
  void SetFilePath(int32_t id, const Tessera::FilePath& path) {
    Tessera::GeData value;
    value.SetFilePath(path);
    node_->SetParamValue(id, value);
  }

 private:
  Tessera::BaseList2D* node_;
};

Tessera::BaseObject* Alloc(int32_t type) { return Tessera::AllocListElementByType(type); }

// Takes the pointer by reference and clears it, so a second call on the same variable does
// nothing. The catch branches rely on this, as they may run before anything was allocated.
void FreeNode(Tessera::BaseObject*& node) {
  if (node) Tessera::BaseObject::Free(node);
  node = nullptr;
}

// Colour C and intensity I of the light steps.
void LightColour(Params c, const double color[3], bool c1, double c2) {
  // The colour is written in every case. Entries 90038 and 90039 are touched only when c1 is set;
  // otherwise the light keeps whatever values it already had there.
  c.SetVector(90000, V(color));
  if (c1) {
    c.SetInt32(90038, 1);
    c.SetFloat(90039, c2);
  }
}

// Maps host units to the library's codes: 0 stays 0, 2 stays 2, and anything else, 3 included,
// becomes 1. Because 3 and 1 share a code, LightIntensity has to rescale the value for unit 3.
int32_t LibraryUnit(int16_t unit) { return unit == 0 ? 0 : unit == 2 ? 2 : 1; }

// The plain brightness is written first and regardless of the mode; without photometric the unit
// entries stay untouched. With it, unit 3 and value 100 give code 1 and 1076.3910417, while unit 1
// and value 100 give code 1 and 100.
void LightIntensity(Params c, double brightness, bool photometric, int16_t unit, double value) {
  c.SetFloat(90001, brightness);
  if (!photometric) return;
  c.SetInt32(90046, 1);
  c.SetInt32(90037, LibraryUnit(unit));
  c.SetFloat(90043, unit == 3 ? value * 10.763910417 : value);
}

// Shadows H: kind 2 area shadows with their samples by quality.
void LightShadows(Params c, int16_t kind, int16_t quality) {
  // Kind 2 selects shadow type 3 and brings sample settings; kind 1 selects 2, and any other kind
  // selects 0 without touching the samples.
  if (kind == 2) {
    c.SetInt32(90003, 3);
    static const double kSamples[4][3] = {{0.5, 2, 8}, {0.5, 8, 16}, {0.75, 8, 100}, {0.75, 16, 128}};
    // Guards the table index. Quality 2 writes 0.75, 8 and 100; a quality outside 0 to 3 leaves
    // the light's own sample values in place, though the shadow type is set already.
    if (quality >= 0 && quality <= 3) {
      c.SetFloat(100004, kSamples[quality][0]);
      c.SetFloat(100005, kSamples[quality][1]);
      c.SetFloat(100006, kSamples[quality][2]);
    }
  } else {
    c.SetInt32(90003, kind == 1 ? 2 : 0);
  }
}

// Fall-off F.
void LightFalloff(Params c, int16_t kind) {
  // Kinds 1 and 2 become 9 and 10, any other kind 0. The 1000.0 in 90025 is written for each of
  // them, so changing the kind later needs no further distance.
  c.SetInt32(90014, kind == 2 ? 10 : kind == 1 ? 9 : 0);
  c.SetFloat(90025, 1000.0);
}

// Visible light V.
void LightVisible(Params c, int16_t falloff, bool v1, bool v2, double v3, bool v4) {
  // Nothing below is written when v1 is off, so v2, v3 and v4 have no effect then.
  if (!v1) return;
  c.SetInt32(90004, v4 ? 2 : 1);
  if (v2) {
    c.SetInt32(90005, 2);
    c.SetVector(60009, Vector(250, 250, 250));
  }
  // The host's v3 is scaled by the light's fall-off kind: with v3 at 80 the entry becomes 80 for
  // kind 0, 40 for kind 1 and 20 for kind 2. The caller must therefore pass the same kind here as
  // to LightFalloff.
  c.SetFloat(70019, v3 * (falloff == 2 ? 0.25 : falloff == 1 ? 0.5 : 1.0));
  c.SetFloat(70027, 50000.0);
}

// Area samples S.
void LightSamples(Params c, bool s1, int32_t s2, bool s3) {
  c.SetInt32(91000, s1 ? 1 : 0);
  // With s1 on, the count is held between 10 and 10000000, so 3 becomes 10; with s1 off it is 0,
  // whatever s2 says.
  c.SetInt32(91002, s1 ? std::clamp<int32_t>(s2, 10, 10000000) : 0);
  if (s1 && s3) {
    c.SetInt32(100018, 0);
    c.SetInt32(100019, 0);
    c.SetInt32(90034, 0);
  }
}


// The order of the operands decides the sign: x (1, 0, 0) with y (0, 1, 0) gives (0, 0, 1), and
// swapped operands give its negative. LightPlacement depends on that order for the handedness of
// its axes. The output must not be one of the inputs, as they are read after the first component
// is written.
void CrossH(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// v as the SDK's unit vector of it.
void NormalizeH(double v[3]) {
  WorldPt3 unit;
  YDFC::Math::HostVector3Normalized(WorldPt3{v[0], v[1], v[2]}, unit);
  v[0] = unit.x, v[1] = unit.y, v[2] = unit.z;
}

// The host matrix as the SDK's transform and back: its i, j, k axes are the
// basis rows, its offset the last row.
TransformMatrix ToTransform(const ZentrikHostMatrix& m) {
  TransformMatrix t;
  for (int c = 0; c < 3; ++c) {
    t.mat[0][c] = m.i[c];
    t.mat[1][c] = m.j[c];
    t.mat[2][c] = m.k[c];
    t.mat[3][c] = m.offset[c];
  }
  return t;
}

ZentrikHostMatrix FromTransform(const TransformMatrix& t) {
  ZentrikHostMatrix m;
  for (int c = 0; c < 3; ++c) {
    m.i[c] = t.mat[0][c];
    m.j[c] = t.mat[1][c];
    m.k[c] = t.mat[2][c];
    m.offset[c] = t.mat[3][c];
  }
  return m;
}

// A host point or vector through the SDK's transforms, in library axes.
Vector MovedPoint(const TransformMatrix& m, const double in[3]) {
  WorldPt3 out;
  YDFC::Math::HostMatrixTransformPoint(WorldPt3{in[0], in[1], in[2]}, m, out);
  const double moved[3] = {out.x, out.y, out.z};
  return HostToLibrary(moved);
}
// Unlike MovedPoint this stays in host axes. CreatePolygonObject does the y and z swap itself,
// because it negates the normal in the same step.
WorldPt3 MovedVector(const TransformMatrix& m, const double in[3]) {
  WorldPt3 out;
  YDFC::Math::HostMatrixTransformVector(WorldPt3{in[0], in[1], in[2]}, m, out);
  return out;
}

// v turned about the unit axis n by the SDK's axis-angle matrix (degrees).
void RotateAbout(const double n[3], double degrees, double v[3]) {
  TransformMatrix r;
  YDFC::Math::HostMatrixSetRotationAboutAxis(WorldPt3{n[0], n[1], n[2]}, degrees, r);
  WorldPt3 turned;
  YDFC::Math::HostMatrixTransformVector(WorldPt3{v[0], v[1], v[2]}, r, turned);
  v[0] = turned.x, v[1] = turned.y, v[2] = turned.z;
}

}  // namespace

// Swaps y and z, so (1, 2, 3) becomes (1, 3, 2). The swap is its own inverse, which is why
// ConvertLibraryMatrixToHost can use the same function. It is also a mirror, so anything that
// depends on winding or handedness has to allow for it.
Vector HostToLibrary(const double v[3]) { return Vector(v[0], v[2], v[1]); }

// Two swaps work together here: the components of each vector are swapped, and the j and k axes
// trade places. That turns an identity into an identity: host k (0, 0, 1) becomes v2 (0, 1, 0) and
// host j (0, 1, 0) becomes v3 (0, 0, 1). With just one of the swaps, an unrotated object would
// arrive rotated.
Matrix ConvertHostMatrixToLibrary(const ZentrikHostMatrix& m) {
  Matrix out;
  out.off = HostToLibrary(m.offset);
  out.v1 = HostToLibrary(m.i);
  out.v2 = HostToLibrary(m.k);
  out.v3 = HostToLibrary(m.j);
  return out;
}

// The exact reverse of ConvertHostMatrixToLibrary: v3 goes back to j and v2 to k, each with its
// components swapped. No arithmetic is involved, so a round trip as in SetTransform followed by
// GetTransform returns the same numbers.
ZentrikHostMatrix ConvertLibraryMatrixToHost(const Matrix& m) {
  ZentrikHostMatrix out;
  const double off[3] = {m.off.x, m.off.y, m.off.z}, x[3] = {m.v1.x, m.v1.y, m.v1.z},
               y[3] = {m.v2.x, m.v2.y, m.v2.z}, z[3] = {m.v3.x, m.v3.y, m.v3.z};
  Put(HostToLibrary(off), out.offset);
  Put(HostToLibrary(x), out.i);
  Put(HostToLibrary(z), out.j);
  Put(HostToLibrary(y), out.k);
  return out;
}

// Builds a light's matrix so that its host j axis, which becomes v3 in the library, runs along
// direction. The other two axes are derived from it and then turned by the angle about it. A zero
// direction keeps the axes the host matrix starts with and sets just the position.
Matrix LightPlacement(const double position[3], const double direction[3], double angleDegrees) {
  ZentrikHostMatrix h;
  double n[3] = {direction[0], direction[1], direction[2]};
  // Zero as the SDK counts it: every component within its tolerance.
  if (!YDFC::Math::HostVector3IsZero(WorldPt3{n[0], n[1], n[2]})) {
    NormalizeH(n);
    double x[3], z[3];
    // With n straight up or down, the horizontal vector built in the other branch would have no
    // length, so fixed axes are used. For n (0, 0, 1), up is (0, -1, 0) and x comes out as (1, 0,
    // 0); for n (0, 0, -1), up is (0, 1, 0) and x is (1, 0, 0) again.
    if (std::fabs(std::fabs(n[2]) - 1.0) <= 1e-13) {
      const double up[3] = {0, n[2] > 0 ? -1.0 : 1.0, 0};
      CrossH(n, up, x);
      NormalizeH(x);
      z[0] = up[0], z[1] = up[1], z[2] = up[2];
    } else {
      // This x lies in the host's horizontal plane and is perpendicular to n, since n0 * n1 - n1 *
      // n0 is 0. For n (0, 1, 0) it is (1, 0, 0), and z becomes (0, 0, 1), an unrotated frame.
      x[0] = n[1], x[1] = -n[0], x[2] = 0;
      NormalizeH(x);
      CrossH(x, n, z);
      NormalizeH(z);
    }
    // Both side axes turn by the same negated angle about n, so they stay perpendicular to it and
    // to each other. RotateAbout expects a unit axis, which the normalizing above has provided.
    if (angleDegrees != 0) {
      RotateAbout(n, -angleDegrees, x);
      RotateAbout(n, -angleDegrees, z);
    }
    for (int c = 0; c < 3; ++c) h.i[c] = x[c], h.j[c] = n[c], h.k[c] = z[c];
  }
  for (int c = 0; c < 3; ++c) h.offset[c] = position[c];
  return ConvertHostMatrixToLibrary(h);
}

CZentrikSceneBuilder::CZentrikSceneBuilder(CallBackBlock* block) {
  if (block) ModuleInit(block);
  // The scene matrix starts as the SDK's identity, through the conversion.
  fSceneMatrix = ConvertHostMatrixToLibrary(FromTransform(*YDFC::Math::HostMatrixIdentity()));
  // The sketch preset library sits with the engine; the sketch bitmap's
  // name comes with it.
  TXString engineFolder, library;
  GetIndexedResourceString(block, 11000, 1, engineFolder, 0, 2);
  GetIndexedResourceString(block, 11001, 1, library, 0, 2);
  GetIndexedResourceString(block, 11001, 2, fSketchBitmapName, 0, 2);
  // The preset path is resolved only when there is a callback block and a library name; otherwise
  // fPresetPath keeps its initial state.
  if (block && !library.IsEmpty()) ResolveApplicationFilePath(engineFolder, library, fPresetPath);
}

Tessera::BaseDocument* CZentrikSceneBuilder::CreateDocument() {
  Tessera::BaseDocument* doc = nullptr;
  try {
    doc = Tessera::BaseDocument::Alloc();
    if (!doc) return nullptr;
    Tessera::UnitScaleData unit;
    unit.Set(1.0, 4);
    Tessera::GeData value;
    // The unit setting travels as custom data: the scale record is wrapped in a GeData before it
    // goes into entry 2117. If the wrapping is refused, the document is still returned, just
    // without that entry.
    if (value.InitCustom(Tessera::UnitScaleData::kTypeId, &unit)) Data(doc)->SetData(2117, value);
    return doc;
  } catch (...) {
    if (doc) Tessera::BaseDocument::Free(doc);
    return nullptr;
  }
}

// The counterpart of CreateDocument. The pointer is passed by value, so the caller's own copy
// still holds the old address afterwards and must not be used again.
int32_t CZentrikSceneBuilder::FreeDocument(Tessera::BaseDocument* doc) {
  if (!doc) return 1;
  try {
    Tessera::BaseDocument::Free(doc);
    return 0;
  } catch (...) {
    return 1;
  }
}

int32_t CZentrikSceneBuilder::SetDocumentClipping(Tessera::BaseDocument* doc, double nearClip, double farClip) {
  if (!doc) return 1;
  try {
    BaseContainer* c = Data(doc);
    if (!c) return 1;
    c->SetInt32(2114, 5);
    c->SetFloat(2115, nearClip);
    c->SetFloat(2116, farClip);
    return 0;
  } catch (...) {
    return 1;
  }
}

// Modes 1 to 3 are accepted; others return 1, like a null document. Mode 1 writes the file here,
// modes 2 and 3 hand the document to an export worker and return that worker's result. A failed
// write gives 201 and an exception 113. The tree is regrouped before any writing, so pointers a
// caller holds to null groups may be gone after a save.
int32_t CZentrikSceneBuilder::SaveDocument(Tessera::BaseDocument* doc, const TXString& path, int32_t mode) {
  if (!doc || mode < 1 || mode > 3) return 1;
  try {
    const Tessera::FilePath target = ToTesseraPath(path);
    // Starts at the children, so the export node itself is not collapsed and its pointer stays
    // good for the grouping below.
    if (fExportNodes[0]) CollapseNullGroups(fExportNodes[0]->GetDown());
    if (fExportNodes[4]) CollapseNullGroups(fExportNodes[4]->GetDown());
    // Has to follow the collapsing: a child that took over its group's id there already has one
    // and is passed over here, while the remaining objects get derived ids.
    AssignDerivedIds(doc->GetFirstObject());
    std::vector<Tessera::BaseList2D*> freed;
    ApplyExportGrouping(fExportOptions, doc, fExportNodes[0], fExportNodes[1], fExportNodes[3], fExportNodes[2],
                        fExportNodes[4], fExportNodes[5], fNames[0], fNames[1], fNames[2], &freed);
    // A removed export node is not used again by a later save.
    for (Tessera::BaseList2D* element : freed) {
      // The name maps are keyed by address. An entry left behind for a freed element could later
      // be found by an unrelated node allocated at the same address.
      for (auto& names : fNames) names.erase(element);
      for (Tessera::BaseObject*& node : fExportNodes)
        if (node == element) node = nullptr;
    }
    if (mode == 1) {
      Tessera::HyperFile file(doc);
      if (!file.Open(Tessera::kIdentDocument, target, Tessera::kFileWrite)) return 201;
      // These two entries are set before Write so that they become part of the saved file.
      Data(doc)->SetInt32(1025177, Zentrik::kApplicationID);
      Data(doc)->SetInt32(1025562, 17913);
      const bool written = doc->Write(&file);
      // Close is called even when Write has failed, and its answer is kept apart, so the result
      // below can ask for both.
      const bool closed = file.Close();
      // A file that could not be written whole holds no scene: answering 0
      // would tell the host a save had succeeded that left a broken file.
      return written && closed && file.GetError() == 0 ? 0 : 201;
    }
    LoadAndExportThread worker;
    // The worker counts its formats one lower than this method: mode 2 becomes 1 and mode 3
    // becomes 2.
    worker.Init(0, doc, mode == 2 ? 1 : 2, target);
    worker.Start(true, 0);
    // The worker lives on this stack frame and uses the caller's document, so the save blocks
    // until the thread has finished; its result is read after End.
    worker.Wait();
    worker.End(true);
    return worker.result;
  } catch (...) {
    return 113;
  }
}

Tessera::BaseDocument* CZentrikSceneBuilder::LoadDocument(const TXString& path) {
  try {
    // The whole scene is read: a document without the file's content is of
    // no use to the host.
    return Tessera::LoadDocument(ToTesseraPath(path), 3);
  } catch (...) {
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::GetFirstObject(Tessera::BaseDocument* doc) {
  try {
    return doc ? doc->GetFirstObject() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateNullObject() {
  try {
    return Alloc(kNullObject);
  } catch (...) {
    return nullptr;
  }
}

Tessera::BaseList2D* CZentrikSceneBuilder::CreateLayer(Tessera::BaseDocument* doc, const TXString& name) {
  if (!doc) return nullptr;
  Tessera::LayerObject* layer = nullptr;
  try {
    layer = Tessera::LayerObject::Alloc();
    if (!layer) return nullptr;
    Tessera::String text;
    if (!name.IsEmpty()) layer->SetName(ToTesseraString(text, name));
    // A refused layer never reached the document's list, so it is simply freed. After a successful
    // insertion the document holds it, and the caller just gets a pointer to it.
    if (!doc->InsertLayer(layer, nullptr, nullptr)) {
      Tessera::LayerObject::Free(layer);
      return nullptr;
    }
    return layer;
  } catch (...) {
    // The caller gets no layer, so none is left in the document: it is
    // taken out of the list again when it got there, and freed.
    if (layer) {
      layer->Remove();
      Tessera::LayerObject::Free(layer);
    }
    return nullptr;
  }
}

Tessera::BaseList2D* CZentrikSceneBuilder::CreateColoredLayer(Tessera::BaseDocument* doc, const TXString& name,
                                                              const double color[3]) {
  Tessera::BaseList2D* layer = CreateLayer(doc, name);
  if (!layer) return nullptr;
  try {
    Data(layer)->SetVector(1009, V(color));
    return layer;
  } catch (...) {
    // The layer made above leaves the document again and is freed.
    layer->Remove();
    Tessera::BaseList2D::Free(layer);
    return nullptr;
  }
}

// Turns a host mesh into a polygon object: points first, then polygons, normals, the smoothing tag
// and last the materials. The points are moved by fHostMatrix and swapped into library axes here,
// so the object's own matrix does not need that transform again. A mesh without points or polygons
// yields null, and an exception at any step frees the whole object.
Tessera::BaseObject* CZentrikSceneBuilder::CreatePolygonObject(Zentrik::IZentrikMeshProvider* mesh) {
  if (!mesh) return nullptr;
  Tessera::BaseObject* made = nullptr;
  try {
    const int32_t points = mesh->GetPointCount(), polygons = mesh->GetPolygonCount();
    if (points <= 0 || polygons <= 0) return nullptr;
    Tessera::PolygonObject* poly = Tessera::AllocPolygonObject(points, polygons);
    if (!poly) return nullptr;
    made = poly;
    Vector* p = poly->GetPointsWritable();
    const TransformMatrix toScene = ToTransform(fHostMatrix);
    for (int32_t i = 0; i < points; ++i) {
      double host[3];
      mesh->GetPoint(host, i);
      p[i] = MovedPoint(toScene, host);
    }
    Tessera::CPolygon* q = poly->GetPolygonsWritable();
    for (int32_t j = 0; j < polygons; ++j) {
      int32_t c[4];
      for (int k = 0; k < 4; ++k) {
        // Corners lie in one flat list with four per polygon, so polygon 2 reads entries 8 to 11.
        c[k] = mesh->GetCornerIndex(4 * j + k);
        // A corner outside the points would make the engine read past them.
        if (c[k] < 0 || c[k] >= points) c[k] = 0;
      }
      q[j] = {c[0], c[1], c[2], c[3]};
    }
    const int32_t normals = mesh->GetNormalCount();
    // Normals also come four to a polygon, so fewer than 4 cannot fill one entry. The count is
    // divided with the remainder dropped: 10 normals make 2 entries.
    if (normals > 3 && fNormalTags) {
      auto* tag = dynamic_cast<Tessera::NormalTag*>(poly->CreateTag(Tessera::GeometryTagIds::kNormal));
      const int32_t entries = normals / 4;
      if (tag && tag->Resize(entries)) {
        for (int32_t j = 0; j < entries; ++j) {
          Vector corner[4];
          for (int k = 0; k < 4; ++k) {
            double n[3];
            mesh->GetNormal(n, 4 * j + k);
            const WorldPt3 r = MovedVector(toScene, n);
            // Swaps y and z and reverses the sign. The swap is a mirror while the corners keep
            // their order, so the cross product of swapped edges is the negative of the swapped
            // one. Edges (1, 0, 0) and (0, 1, 0) have the normal (0, 0, 1); after the swap the
            // edges give (0, -1, 0), which is what this line makes of that normal.
            corner[k] = Vector(-r.x, -r.z, -r.y);
          }
          Tessera::NormalTag::SetEntry(tag->GetEntriesWritable(), j,
                                       Tessera::NormalCorners(corner[0], corner[1], corner[2], corner[3]));
        }
      }
    }
    const bool smooth = mesh->GetSmooth();
    // A mesh with its own normals gets the tag even when it is not smooth, but then with the tag's
    // default settings; the switch and the angle are written for smooth meshes alone.
    if (normals > 3 || smooth) {
      Tessera::BaseTag* phong = poly->FindTag(kPhongTag);
      if (!phong) phong = poly->CreateTag(kPhongTag);
      if (phong && smooth) {
        phong->GetDataContainer()->SetInt32(1001, 1);
        phong->GetDataContainer()->SetFloat(1002, kSmoothAngle);
      }
    }
    PutPartMaterials(poly, mesh);
    return poly;
  } catch (...) {
    FreeNode(made);
    return nullptr;
  }
}

namespace {


// Walks the given node, its later siblings and everything below them. It changes tags that exist
// and adds none, so nodes without a compositing tag are passed over, though their children are
// still visited.
void MarkCompositing(Tessera::BaseObject* node, bool flag) {
  for (; node; node = node->GetNext()) {
    if (Tessera::BaseTag* tag = node->FindTag(kCompositingTag)) tag->GetDataContainer()->SetInt32(1002, flag ? 1 : 0);
    MarkCompositing(node->GetDown(), flag);
  }
}

}  // namespace

// Without tagged this is the same as CreatePolygonObject, including null for an unusable mesh. If
// the sketch tag cannot be created, the object is still returned without it; an exception while
// filling the tag frees the object.
Tessera::BaseObject* CZentrikSceneBuilder::CreateSketchPolygonObject(Zentrik::IZentrikMeshProvider* mesh,
                                                                     Tessera::BaseList2D* sketchMaterial,
                                                                     bool tagged) {
  Tessera::BaseObject* made = CreatePolygonObject(mesh);
  if (!made || !tagged) return made;
  try {
    if (Tessera::BaseTag* tag = made->CreateTag(kSketchTag)) {
      BaseContainer* t = tag->GetDataContainer();
      t->SetInt32(10005, 0), t->SetInt32(10002, 0), t->SetInt32(10007, 0), t->SetInt32(10008, 1);
      t->SetInt32(10081, 1);
      if (sketchMaterial) t->SetLink(10054, sketchMaterial);
    }
    return made;
  } catch (...) {
    FreeNode(made);
    return nullptr;
  }
}

int32_t CZentrikSceneBuilder::InsertMaterial(Tessera::BaseDocument* doc, Tessera::BaseMaterial* material) {
  if (!doc || !material) return 100;
  try {
    // Finds the last material so that the new one goes behind it and the document keeps the order
    // of the calls. In an empty document last stays null, and the insertion gets no predecessor.
    Tessera::BaseMaterial* last = doc->GetFirstMaterial();
    while (last && last->GetNext()) last = static_cast<Tessera::BaseMaterial*>(last->GetNext());
    return doc->InsertMaterial(material, last) ? 0 : 200;
  } catch (...) {
    // This operation has no exception code of its own: its missing-argument
    // failure.
    return 100;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateSplineObject(Zentrik::IZentrikSplineProvider* spline) {
  if (!spline) return nullptr;
  Tessera::BaseObject* made = nullptr;
  try {
    const int32_t points = spline->GetPointCount(), segments = spline->GetSegmentCount();
    if (points <= 0) return nullptr;
    Tessera::SplineObject* s = Tessera::AllocSpline(points, 0);
    if (!s) return nullptr;
    made = s;
    // The spline is allocated without segments and resized afterwards, with a negative segment
    // count taken as 0. The point count is checked as well, because the loop below writes that
    // many points without asking again.
    if (s->GetPointCount() != points || !s->ResizeSpline(points, std::max(segments, 0))) {
      FreeNode(made);
      return nullptr;
    }
    Vector* p = s->GetPointsWritable();
    const TransformMatrix toScene = ToTransform(fHostMatrix);
    for (int32_t i = 0; i < points; ++i) {
      double host[3];
      spline->GetPoint(host, i);
      p[i] = MovedPoint(toScene, host);
    }
    if (auto* tag = dynamic_cast<Tessera::SegmentTag*>(s->FindTag(Tessera::GeometryTagIds::kSegment))) {
      Tessera::Segment* seg = tag->GetSegmentsWritable();
      // Each segment takes its point count from the host, in the host's order. The test of seg in
      // the loop condition covers a tag that has no segment array.
      for (int32_t i = 0; seg && i < segments; ++i) seg[i] = {spline->GetSegmentPointCount(i), false};
    }
    s->GetDataContainer()->SetInt32(1002, 0);
    return s;
  } catch (...) {
    FreeNode(made);
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateInstanceObject(Tessera::BaseList2D* source, bool flag) {
  Tessera::BaseObject* made = nullptr;
  try {
    made = Tessera::AllocListElementByType(Tessera::ObjectKindIds::kInstance);
    if (!made) return nullptr;
    // The instance refers to its source through a link and copies none of its geometry, so the
    // source has to remain in the scene for the instance to show anything.
    made->GetDataContainer()->SetLink(1001, source);
    made->GetDataContainer()->SetInt32(1002, flag ? 1 : 0);
    return made;
  } catch (...) {
    FreeNode(made);
    return nullptr;
  }
}

// Adds the compositing tag with its five switches. Entry 1002 is not among them:
// SetTreeCompositingFlag writes that one, and it reaches just the nodes that already carry a tag,
// so this call has to come first. Returns 100 for a null node, 1 when no tag could be made and 113
// after an exception.
int32_t CZentrikSceneBuilder::SetCompositing(Tessera::BaseObject* node, bool a, bool b, bool c, bool d, bool e) {
  if (!node) return 100;
  try {
    Tessera::BaseTag* tag = node->CreateTag(kCompositingTag);
    if (!tag) return 1;
    BaseContainer* t = tag->GetDataContainer();
    t->SetInt32(1000, a), t->SetInt32(1001, b), t->SetInt32(1017, c), t->SetInt32(1126, d), t->SetInt32(1142, e);
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikSceneBuilder::SetTreeCompositingFlag(Tessera::BaseObject* first, bool flag) {
  try {
    MarkCompositing(first, flag);
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikSceneBuilder::SetSmoothing(Tessera::BaseObject* node, bool on, float degrees, bool flag) {
  if (!node) return 100;
  try {
    Tessera::BaseTag* tag = node->FindTag(kPhongTag);
    // An existing tag is reused, so calling this on an object from CreatePolygonObject changes the
    // smoothing set there instead of adding a second tag.
    if (!tag) tag = node->CreateTag(kPhongTag);
    if (!tag) return 1;
    tag->GetDataContainer()->SetInt32(1001, on ? 1 : 0);
    // The host gives degrees and the tag holds radians: 30 becomes about 0.5236.
    tag->GetDataContainer()->SetFloat(1002, double(degrees) * M_PI / 180.0);
    tag->GetDataContainer()->SetInt32(1003, flag ? 1 : 0);
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikSceneBuilder::SetObjectVisibility(Tessera::BaseObject* node, bool a, bool b) {
  if (!node) return 100;
  try {
    // The sense is reversed here: a true argument is stored as 0 and false as 1.
    node->GetDataContainer()->SetInt32(901, a ? 0 : 1);
    node->GetDataContainer()->SetInt32(902, b ? 0 : 1);
    return 0;
  } catch (...) {
    return 113;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateAuxiliaryObject(bool composited) {
  Tessera::BaseObject* made = nullptr;
  try {
    made = Tessera::AllocListElementByType(kAuxiliaryType);
    if (!made) return nullptr;
    BaseContainer* c = made->GetDataContainer();
    c->SetInt32(1000, composited ? 3 : 2);
    c->SetInt32(1006, 0);
    if (composited) {
      if (Tessera::BaseTag* tag = made->CreateTag(kCompositingTag)) {
        BaseContainer* t = tag->GetDataContainer();
        t->SetInt32(1000, 1), t->SetInt32(1001, 0), t->SetInt32(1017, 1), t->SetInt32(1002, 0);
      }
    }
    return made;
  } catch (...) {
    FreeNode(made);
    return nullptr;
  }
}

namespace {

Vector At(const std::array<double, 3>& p) { return Vector(p[0], p[1], p[2]); }

// Triangle t as a four-corner polygon: as given with the flip bit set, the
// other way round without it.
Tessera::CPolygon TrianglePolygon(const std::array<int32_t, 3>& t, bool flip) {
  // A triangle is stored as a polygon whose last corner is repeated. The triangle (4, 5, 6)
  // becomes 4, 5, 6, 6 with the flip bit and 6, 5, 4, 4 without it.
  return flip ? Tessera::CPolygon{t[0], t[1], t[2], t[2]} : Tessera::CPolygon{t[2], t[1], t[0], t[0]};
}

// Checks the three indices against a table's size. The same test serves points, normals and UVs,
// since a triangle uses one index for all three tables. A negative index fails before the cast to
// an unsigned size could turn it into a huge one.
bool Inside(const std::array<int32_t, 3>& t, size_t count) {
  for (int32_t i : t)
    if (i < 0 || size_t(i) >= count) return false;
  return true;
}

}  // namespace

// Makes one polygon object per mesh and appends it under parent. Points are taken as they come,
// with neither fHostMatrix nor the axis swap applied, unlike in CreatePolygonObject. After an
// exception the result is 113, and objects appended before it stay under the parent.
int32_t CZentrikSceneBuilder::CreateTriangleMeshes(Tessera::BaseObject* parent,
                                                   std::vector<Zentrik::ZentrikTriangleMesh> meshes,
                                                   std::vector<bool> flips) {
  int32_t code = 0;
  try {
    for (const Zentrik::ZentrikTriangleMesh& mesh : meshes) {
      const int32_t points = int32_t(mesh.points.size()), triangles = int32_t(mesh.triangles.size());
      Tessera::PolygonObject* poly = Tessera::AllocPolygonObject(points, triangles);
      if (!poly) continue;
      Tessera::BaseObject* made = poly;
      Vector* p = poly->GetPointsWritable();
      for (int32_t i = 0; i < points; ++i) p[i] = At(mesh.points[size_t(i)]);
      auto* normals = dynamic_cast<Tessera::NormalTag*>(poly->CreateTag(Tessera::GeometryTagIds::kNormal));
      if (normals && !normals->Resize(triangles)) normals = nullptr;
      poly->CreateTag(kPhongTag);
      Tessera::CPolygon* q = poly->GetPolygonsWritable();
      // Written once per UV set, the last first, so that set 0 decides; a
      // mesh without UV sets is written once by flip bit 0 all the same, or
      // its triangles would be lost.
      const size_t passes = std::max<size_t>(mesh.uvSets.size(), 1);
      for (size_t s = passes; s-- > 0;) {
        // A set without an entry in flips counts as not flipped, so its triangles are stored in
        // reversed order.
        const bool flip = s < flips.size() && flips[s];
        for (int32_t j = 0; j < triangles; ++j) {
          const std::array<int32_t, 3>& t = mesh.triangles[size_t(j)];
          // An index outside the points would make the engine read past them.
          const Tessera::CPolygon polygon = Inside(t, size_t(points)) ? TrianglePolygon(t, flip) : Tessera::CPolygon{0, 0, 0, 0};
          q[j] = polygon;
          // The normals table may be shorter than the points table, so the indices are checked
          // against it separately; a triangle that fails keeps its polygon and gets no normals
          // written.
          if (!normals || !fNormalTags || !Inside(t, mesh.normals.size())) continue;
          const int32_t corner[3] = {polygon.a, polygon.b, polygon.c};
          const Vector face = Tessera::Cross(p[corner[1]] - p[corner[0]], p[corner[2]] - p[corner[0]]);
          const Vector first = At(mesh.normals[size_t(corner[0])]) * -1.0;
          // Picks one sign for the whole triangle so that the first corner's normal points to the
          // same side as the face. With normal (0, 0, 1) and face (0, 0, 2), first is (0, 0, -1),
          // the product is -2 and the sign +1; with normal (0, 0, -1) it is -1. Sharing the sign
          // keeps the three normals consistent with each other.
          const double sign = Tessera::Dot(first, face) < 0 ? 1.0 : -1.0;
          Vector n[3];
          for (int k = 0; k < 3; ++k) n[k] = At(mesh.normals[size_t(corner[k])]) * sign;
          Tessera::NormalTag::SetEntry(normals->GetEntriesWritable(), j, Tessera::NormalCorners(n[0], n[1], n[2], n[2]));
        }
      }
      // With fNormalTags off the loop has filled no entries, so the tag is taken away again; left
      // in place it would offer normals nobody wrote.
      if (!fNormalTags) poly->DeleteTag(Tessera::GeometryTagIds::kNormal);
      // Without a parent there is nowhere to append the object, and nobody
      // would own it: it is freed rather than dereferencing a null parent.
      if (parent)
        Tessera::GeListNode::InsertAsLastChild(poly, parent);
      else
        FreeNode(made);
    }
  } catch (...) {
    code = 113;
  }
  meshes.clear();
  flips.clear();
  return code;
}

// Adds one UV set to an object whose polygons stand in the order of mesh.triangles, as
// CreateTriangleMeshes leaves them. An object that is no polygon object, a set number out of range
// or an empty set returns 1 before any tag is made.
int32_t CZentrikSceneBuilder::SetTriangleUVs(Tessera::BaseObject* object, const Zentrik::ZentrikTriangleMesh& mesh,
                                             int32_t set) {
  auto* poly = Tessera::PolygonObject::ToPolygonObject(object);
  if (!poly || set < 0 || size_t(set) >= mesh.uvSets.size() || mesh.uvSets[size_t(set)].empty()) return 1;
  try {
    const auto& uvs = mesh.uvSets[size_t(set)];
    auto* tag = dynamic_cast<Tessera::UVWTag*>(poly->CreateTag(Tessera::GeometryTagIds::kUVW));
    const int32_t triangles = int32_t(mesh.triangles.size());
    if (!tag || !tag->Resize(triangles)) return 1;
    for (int32_t i = 0; i < triangles; ++i) {
      const std::array<int32_t, 3>& t = mesh.triangles[size_t(i)];
      if (!Inside(t, uvs.size())) continue;
      auto uv = [&](int32_t index) { return Vector(uvs[size_t(index)][0], uvs[size_t(index)][1], 0.0); };
      // The corners run 2, 1, 0, 0, the order TrianglePolygon gives a triangle without the flip
      // bit, so that each UV lands on its own point. Triangle (4, 5, 6) takes the UVs 6, 5, 4, 4.
      Tessera::UVWTag::SetEntry(tag->GetEntriesWritable(), i,
                                Tessera::UVWCorners(uv(t[2]), uv(t[1]), uv(t[0]), uv(t[0])));
    }
    return 0;
  } catch (...) {
    return 113;
  }
}

// Gives a polygon object its UVW tags and materials, part by part. If the materials interface is
// not available, the UVW tags are still made and the materials are left out. It catches nothing
// itself: an exception goes up to CreatePolygonObject, which frees the object.
void CZentrikSceneBuilder::PutPartMaterials(Tessera::PolygonObject* poly, Zentrik::IZentrikMeshProvider* mesh) {
  Zentrik::IZentrikMaterials* materials = nullptr;
  if (JD_YDQueryInterface(Zentrik::kMaterialsClassID, reinterpret_cast<void**>(&materials)) != 0) materials = nullptr;
  // Releases the interface however the method is left, also when an exception passes through. It
  // holds a reference to the pointer and accepts null.
  struct Release {
    Zentrik::IZentrikMaterials*& m;
    ~Release() {
      if (m) m->Release();
    }
  } release{materials};
  const int32_t uvs = mesh->GetUVCount();
  // While the host exports, materials go with the parts only when the
  // export options ask for them.
  const bool skip = fTextureExportFlag != 0 && (!fExportOptions || !fExportOptions->GetExportMaterials());
  // Set as soon as one part has got a UVW tag, and not reset for later parts. ApplyMaterial
  // receives its negation, as does the call for the default material after the loop.
  bool uvwMade = false;
  // These live outside the loop on purpose: the default material below is applied with the size
  // and matrix as the loop left them, which means after part 0, the last one handled.
  double size = 1.0;
  int32_t a = 0, b = 0;
  ZentrikHostMatrix matrix;
  // The last part first, so that the tags of part 0 come last.
  for (int32_t part = mesh->GetPartCount() - 1; part >= 0; --part) {
    if (uvs != 0) {
      auto* tag = dynamic_cast<Tessera::UVWTag*>(poly->CreateTag(Tessera::GeometryTagIds::kUVW));
      const int32_t entries = uvs / 4;
      if (tag && tag->Resize(entries)) {
        uvwMade = true;
        for (int32_t j = 0; j < entries; ++j) {
          Vector corner[4];
          for (int k = 0; k < 4; ++k) {
            float uv[3] = {0, 0, 0};
            mesh->GetUV(uv, part, 4 * j + k);
            corner[k] = Vector(double(uv[0]), double(uv[1]), double(uv[2]));
          }
          Tessera::UVWTag::SetEntry(tag->GetEntriesWritable(), j,
                                    Tessera::UVWCorners(corner[0], corner[1], corner[2], corner[3]));
        }
      }
    }
    if (!materials) continue;
    Tessera::BaseMaterial* material = nullptr;
    Tessera::BaseList2D* link = nullptr;
    bool plain = false;
    mesh->GetPartMaterial(part, material, link, size, matrix, a, b, plain);
    // A plain part gets its texture tag built right here, with one size for all three directions
    // and projection 3; the others go through the materials interface with their matrix and link.
    if (plain) {
      Tessera::BaseTag* tag = Tessera::AllocTag(Tessera::TextureTagIds::kType);
      if (!tag) continue;
      BaseContainer* t = tag->GetDataContainer();
      t->SetLink(Tessera::TextureTagIds::kMaterial, material);
      t->SetInt32(Tessera::TextureTagIds::kProjection, 3);
      t->SetVector(Tessera::TextureTagIds::kSize, Vector(size, size, size));
      poly->InsertTag(tag);
    } else {
      materials->ApplyMaterial(poly, material, link, size, matrix, a, b, !uvwMade, skip);
    }
  }
  Tessera::BaseMaterial* own = nullptr;
  if (materials && mesh->GetDefaultMaterial(own))
    materials->ApplyMaterial(poly, own, nullptr, size, matrix, 0, 0, !uvwMade, skip);
}

// The options are remembered whether the dialog is accepted, cancelled or ends in an exception,
// because PutPartMaterials and SaveDocument read them later. The object itself is kept and not a
// copy of its settings, so changes made to it afterwards count too.
int32_t CZentrikSceneBuilder::ShowExportDialog(void*, Zentrik::IZMDExportOptions* options, int32_t mode) {
  try {
    const bool accepted = RunExportOptionsDialog(options, mode);
    fExportOptions = options;
    return accepted ? 1 : 0;
  } catch (...) {
    fExportOptions = options;
    return 0;
  }
}

int32_t CZentrikSceneBuilder::SetObjectName(Tessera::BaseList2D* node, const TXString& name) {
  // An empty name is refused with 1, so the node keeps the name it has.
  if (!node || name.IsEmpty()) return 1;
  try {
    Tessera::String text;
    node->SetName(ToTesseraString(text, name));
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikSceneBuilder::SetObjectLayer(Tessera::BaseObject* node, Tessera::BaseList2D* layer) {
  if (!node || !layer) return 1;
  try {
    node->SetLayer(layer);
    return 0;
  } catch (...) {
    return 113;
  }
}

Tessera::BaseList2D* CZentrikSceneBuilder::GetObjectLayer(Tessera::BaseObject* node) {
  try {
    return node ? node->GetLayer() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

// The scene matrix is stored converted, the host matrix as given. Code that builds geometry needs
// the latter in host axes and converts each point after moving it; ApplyTransform converts the
// matrix when it is used.
int32_t CZentrikSceneBuilder::SetTransform(const ZentrikHostMatrix& scene, const ZentrikHostMatrix& host) {
  fSceneMatrix = ConvertHostMatrixToLibrary(scene);
  fHostMatrix = host;
  return 0;
}

int32_t CZentrikSceneBuilder::GetTransform(ZentrikHostMatrix& scene, ZentrikHostMatrix& host) {
  scene = ConvertLibraryMatrixToHost(fSceneMatrix);
  host = fHostMatrix;
  return 0;
}

// Puts the stored host matrix on the node itself. Polygon and spline objects made here while the
// same matrix was set already carry it in their points, so applying it to them as well would move
// them twice.
int32_t CZentrikSceneBuilder::ApplyTransform(Tessera::BaseObject* node) {
  if (!node) return 100;
  try {
    node->SetLocalMatrix(ConvertHostMatrixToLibrary(fHostMatrix));
    return 0;
  } catch (...) {
    return 113;
  }
}

// The operation is to hand back the library's own answer (true when done,
// and 0 for a null node), while the builder's integer results read 0 as
// success and 1 as a missing argument or a refusal: handed back as it is,
// a done call would read as refused and a null node as done. The result
// codes hold: 0 when done, 1 for a null node or a refusal.
int32_t CZentrikSceneBuilder::SetObjectMatrix(Tessera::BaseObject* node, const ZentrikHostMatrix& m) {
  if (!node) return 1;
  try {
    return node->SetLocalMatrix(ConvertHostMatrixToLibrary(m)) ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

int32_t CZentrikSceneBuilder::InsertObject(Tessera::BaseDocument* doc, Tessera::BaseObject* node) {
  if (!doc || !node) return 100;
  try {
    // Without a parent or predecessor the node goes in at the top level of the document. A refusal
    // gives 200, while a missing argument and an exception both give 100.
    return doc->InsertObject(node, nullptr, nullptr) ? 0 : 200;
  } catch (...) {
    return 100;
  }
}

int32_t CZentrikSceneBuilder::InsertObjectUnder(Tessera::BaseObject* parent, Tessera::BaseObject* node) {
  if (!parent || !node) return 100;
  try {
    Tessera::GeListNode::InsertAsLastChild(node, parent);
    return 0;
  } catch (...) {
    return 100;
  }
}

// Takes the node out of its list without freeing it, so it can be inserted elsewhere; FreeObject
// does both steps.
int32_t CZentrikSceneBuilder::RemoveObject(Tessera::BaseObject* node) {
  if (!node) return 1;
  try {
    node->Remove();
    return 0;
  } catch (...) {
    return 100;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::GetFirstChild(Tessera::BaseObject* node) {
  try {
    return node ? node->GetDown() : nullptr;
  } catch (...) {
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::GetChild(Tessera::BaseObject* node, int32_t index) {
  if (!node) return nullptr;
  try {
    Tessera::BaseObject* child = node->GetDown();
    // A node without children answers index 0 with itself, so a caller can treat a single object
    // like a group of one. With three children, index 2 gives the third and index 3 gives null.
    if (!child) return index == 0 ? node : nullptr;
    for (int32_t i = 0; child && i < index; ++i) child = child->GetNext();
    return child;
  } catch (...) {
    return nullptr;
  }
}

// Replaces a group that has exactly one child by that child and returns the child; with no child
// or several, the node itself comes back. The caller must go on with the returned pointer, since
// node may have been freed. Nothing is copied from the group, whereas CollapseNullGroups hands on
// its id, name and map entries.
Tessera::BaseObject* CZentrikSceneBuilder::CollapseSingleChild(Tessera::BaseObject* node) {
  if (!node) return nullptr;
  try {
    Tessera::BaseObject* child = node->GetDown();
    if (!child || child->GetNext()) return node;
    // The order matters: the child leaves the group and takes its place behind it while the group
    // still marks the spot, and only then is the group removed and freed.
    child->Remove();
    Tessera::GeListNode::InsertAfter(child, node);
    node->Remove();
    Tessera::BaseObject::Free(node);
    return child;
  } catch (...) {
    return nullptr;
  }
}

int32_t CZentrikSceneBuilder::FreeObject(Tessera::BaseObject* node) {
  if (!node) return 100;
  try {
    node->Remove();
    Tessera::BaseObject::Free(node);
    return 0;
  } catch (...) {
    return 1;
  }
}

int32_t CZentrikSceneBuilder::CreateCamera(int32_t idKind, Tessera::BaseDocument* doc, Tessera::BaseObject* parent,
                                           bool perspective, const double offset[3], const double x[3],
                                           const double y[3], const double z[3], float fovOrZoom,
                                           double targetDistance, bool reuse, int32_t id, const TXString& name,
                                           bool extra, Tessera::BaseObject** out) {
  return MakeCamera(nullptr, idKind, doc, parent, perspective, offset, x, y, z, fovOrZoom, targetDistance, reuse, id,
                    name, extra, out);
}

int32_t CZentrikSceneBuilder::CreateCameraWithLens(const Zentrik::ZentrikCameraLens& lens, int32_t idKind,
                                                   Tessera::BaseDocument* doc, Tessera::BaseObject* parent,
                                                   bool perspective, const double offset[3], const double x[3],
                                                   const double y[3], const double z[3], float fovOrZoom,
                                                   double targetDistance, bool reuse, int32_t id,
                                                   const TXString& name, bool extra, Tessera::BaseObject** out) {
  return MakeCamera(&lens, idKind, doc, parent, perspective, offset, x, y, z, fovOrZoom, targetDistance, reuse, id,
                    name, extra, out);
}

// Serves both public camera calls; lens is null for the one without lens data. Offset and axes are
// taken as library vectors, with no axis swap. The result is 100 without a render device or
// document, 1 when no camera can be allocated and 113 after an exception, and the device is
// released on each of these ways out.
int32_t CZentrikSceneBuilder::MakeCamera(const Zentrik::ZentrikCameraLens* lens, int32_t idKind,
                                         Tessera::BaseDocument* doc, Tessera::BaseObject* parent, bool perspective,
                                         const double offset[3], const double x[3], const double y[3],
                                         const double z[3], float fovOrZoom, double targetDistance, bool reuse,
                                         int32_t id, const TXString& name, bool extra, Tessera::BaseObject** out) {
  Zentrik::IZentrikRenderDevice* device = nullptr;
  if (JD_YDQueryInterface(Zentrik::kRenderDeviceClassID, reinterpret_cast<void**>(&device)) != 0 || !device)
    return 100;
  if (!doc) {
    device->Release();
    return 100;
  }
  Tessera::BaseObject* camera = nullptr;
  bool made = false;
  try {
    // With reuse, the document's scene camera is updated in place: it keeps its id, name and
    // position in the tree, and just its parameters and matrix change. If there is none yet, a new
    // one is made and registered below, so the next such call finds it.
    if (reuse) camera = doc->GetSceneCamera();
    if (!camera) {
      camera = Alloc(Tessera::CameraIds::kType);
      if (!camera) {
        device->Release();
        return 1;
      }
      made = true;
      device->SetUniqueID(idKind, camera, &id, 1);
      Tessera::String text;
      if (!name.IsEmpty()) camera->SetName(ToTesseraString(text, name));
    }
    Params c(camera);
    c.SetInt32(1001, perspective ? 0 : 1);
    Matrix m;
    m.off = V(offset), m.v1 = V(x), m.v2 = V(y), m.v3 = V(z);
    camera->SetLocalMatrix(m);
    // Has to follow SetLocalMatrix, since it starts from the rotation that matrix yields. Each
    // angle is moved by 1e-7, so the matrix read back differs very slightly from the axes passed
    // in.
    const Vector r = camera->GetRelativeRotation();
    camera->SetRelativeRotation(Vector(r.x + 1e-7, r.y + 1e-7, r.z + 1e-7));
    if (perspective) {
      c.SetFloat(500, 50.0);
      // This is twice 50 times the tangent of half the angle, which together with the 50 in entry
      // 500 describes the given field of view. An angle of 90 degrees gives 100, and 60 degrees
      // gives about 57.74.
      c.SetFloat(1006, 100.0 * std::tan(double(fovOrZoom) * 0.5 * kPi / 180));
      c.SetFloat(1000, 1.0);
      if (lens) {
        // The lens of the host's record; percentages become fractions, and
        // its byte c, when set, also switches 1300 on with c and d.
        c.SetFloat(1010, lens->a);
        c.SetFloat(1201, lens->b);
        c.SetInt32(1220, lens->e);
        c.SetFloat(1231, lens->f);
        c.SetFloat(1211, lens->g);
        c.SetFloat(1321, lens->i / 100);
        c.SetFloat(1322, lens->j / 100);
        c.SetFloat(1341, lens->h / 100);
        if (lens->c != 0) {
          c.SetInt32(1300, 1);
          c.SetInt32(1301, lens->c);
          c.SetFloat(1303, lens->d);
        }
      }
    } else {
      c.SetFloat(500, 36.0);
      c.SetFloat(1006, 36.0);
      // In a parallel view the same argument is a zoom and not an angle, so it is stored unchanged
      // while the two size entries stay at a fixed 36.
      c.SetFloat(1000, double(fovOrZoom));
      c.SetInt32(1123, 1);
    }
    c.SetInt32(1310, 0);
    c.SetFloat(1311, targetDistance);
    c.SetInt32(1312, 1);
    if (extra) {
      c.SetInt32(1160, 1);
      c.SetInt32(1161, 1);
    }
    if (made) {
      if (parent)
        InsertObjectUnder(parent, camera);
      else
        InsertObject(doc, camera);
      if (reuse) doc->SetSceneCamera(camera);
    }
    if (out) *out = camera;
    device->Release();
    return 0;
  } catch (...) {
    // Only a camera made in this call is freed; a reused one belongs to the document.
    if (made) FreeNode(camera);
    device->Release();
    return 113;
  }
}

// The returned light belongs to no document yet, as with the other light builders: the caller has
// to insert it or free it. Null means that the allocation or a parameter write failed.
Tessera::BaseObject* CZentrikSceneBuilder::CreateSimpleLight(bool visible, double brightness, const double color[3]) {
  Tessera::BaseObject* light = Alloc(Tessera::LightIds::kType);
  if (!light) return nullptr;
  try {
    Params c(light);
    c.SetInt32(906, visible ? 1 : 0);
    c.SetInt32(90015, 1);
    c.SetInt32(90034, 0);
    c.SetInt32(90002, 0);
    c.SetFloat(90001, brightness);
    c.SetVector(90000, V(color));
    return light;
  } catch (...) {
    FreeNode(light);
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateDistantLight(bool visible, double brightness, bool photometric,
                                                              int16_t unit, double value, const double color[3],
                                                              bool c1, double c2, int16_t h1, int16_t h2,
                                                              const double direction[3], bool s1, int32_t s2,
                                                              bool s3) {
  Tessera::BaseObject* light = Alloc(Tessera::LightIds::kType);
  if (!light) return nullptr;
  try {
    Params c(light);
    c.SetInt32(90002, 3);
    c.SetInt32(906, visible ? 1 : 0);
    LightColour(c, color, c1, c2);
    // Any unit other than 3 is treated as 1 for this kind of light. Both end up as library code 1,
    // and the difference is the factor in LightIntensity: value 10 becomes 107.63910417 for unit 3
    // and stays 10 otherwise.
    LightIntensity(c, brightness, photometric, unit == 3 ? 3 : 1, value);
    LightShadows(c, h1, h2);
    // Only the direction is set for this light, so it is placed at the origin and without a turn
    // about its axis.
    const double origin[3] = {0, 0, 0};
    light->SetLocalMatrix(LightPlacement(origin, direction, 0));
    LightSamples(c, s1, s2, s3);
    return light;
  } catch (...) {
    FreeNode(light);
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreatePointLight(bool visible, double brightness, bool photometric,
                                                            int16_t unit, double value, const double color[3],
                                                            bool c1, double c2, int16_t h1, int16_t h2,
                                                            const double position[3], int16_t f1, bool v1, bool v2,
                                                            double v3, bool v4, bool s1, int32_t s2, bool s3) {
  Tessera::BaseObject* light = Alloc(Tessera::LightIds::kType);
  if (!light) return nullptr;
  try {
    Params c(light);
    c.SetInt32(90002, 0);
    c.SetInt32(906, visible ? 1 : 0);
    LightColour(c, color, c1, c2);
    LightIntensity(c, brightness, photometric, unit, value);
    LightShadows(c, h1, h2);
    // This direction gives LightPlacement the axes (1, 0, 0), (0, 1, 0) and (0, 0, 1), so the
    // light is moved to its position but not rotated.
    const double up[3] = {0, 1, 0};
    light->SetLocalMatrix(LightPlacement(position, up, 0));
    LightFalloff(c, f1);
    LightVisible(c, f1, v1, v2, v3, v4);
    LightSamples(c, s1, s2, s3);
    c.SetInt32(100015, 2);
    for (int32_t id : {100010, 100011, 100012}) c.SetFloat(id, 75.0);
    return light;
  } catch (...) {
    FreeNode(light);
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateConeLight(bool visible, double brightness, bool photometric,
                                                           int16_t unit, double value, const double color[3],
                                                           bool c1, double c2, int16_t h1, int16_t h2,
                                                           const double position[3], const double direction[3],
                                                           int16_t f1, double halfAngleA, double halfAngleB, bool v1,
                                                           bool v2, double v3, bool v4, bool s1, int32_t s2,
                                                           bool s3) {
  Tessera::BaseObject* light = Alloc(Tessera::LightIds::kType);
  if (!light) return nullptr;
  try {
    Params c(light);
    c.SetInt32(90002, 1);
    c.SetInt32(906, visible ? 1 : 0);
    LightColour(c, color, c1, c2);
    LightIntensity(c, brightness, photometric, unit, value);
    LightShadows(c, h1, h2);
    light->SetLocalMatrix(LightPlacement(position, direction, 0));
    LightFalloff(c, f1);
    LightVisible(c, f1, v1, v2, v3, v4);
    LightSamples(c, s1, s2, s3);
    // The host gives half angles and the light holds full ones: 30 is stored as 60. A goes to
    // entry 90011 and B to 90010, without a change of unit.
    c.SetFloat(90011, 2 * halfAngleA);
    c.SetFloat(90010, 2 * halfAngleB);
    c.SetInt32(100015, 0);
    for (int32_t id : {100010, 100011, 100012}) c.SetFloat(id, 100.0);
    return light;
  } catch (...) {
    FreeNode(light);
    return nullptr;
  }
}

namespace {

// Host tables larger than any photometric file holds are refused.
constexpr int32_t kMaxIesAngles = 65536;
// The limit is 16777216 values, so a table of 4096 by 4096 just passes. It is 64 bits wide because
// the product of two permitted counts, 65536 by 65536, does not fit into 32 bits.
constexpr int64_t kMaxIesValues = int64_t(1) << 24;

// A table of the host's floats widened to the library's doubles; zeros
// when the host gave none.
double* WidenedTable(const float* values, int64_t count) {
  // At least one element is allocated, so a table with a count of 0 still gives a pointer and null
  // can mean nothing but a failed allocation. CreateIESLight tests for exactly that. The memory is
  // cleared, so missing host values read as 0.
  auto* out = static_cast<double*>(Tessera::AllocMemClear(std::max<int64_t>(count, 1) * int64_t(sizeof(double))));
  if (out && values)
    for (int64_t i = 0; i < count; ++i) out[i] = double(values[i]);
  return out;
}

}  // namespace

// Builds a light from the host's photometric tables instead of reading the file, whose path is
// just stored with it. The general settings come first, then the record, then the fall-off and,
// unless keepPhotometry is set, the host's unit and value. That order lets the host's settings
// stand over what applying the record may change.
Tessera::BaseObject* CZentrikSceneBuilder::CreateIESLight(
    Tessera::BaseDocument* doc, bool visible, double brightness, bool photometric, int16_t unit, double value,
    const double color[3], bool c1, double c2, int16_t h1, int16_t h2, const double position[3],
    const double direction[3], double rotationDegrees, int16_t f1, const TXString& iesPath, int32_t verticalCount,
    const float* verticalAngles, int32_t horizontalCount, const float* horizontalAngles, const float* candela,
    bool keepPhotometry, bool v1, bool v2, double v3, bool v4, const float dimensions[3], bool s1, int32_t s2,
    bool s3) {
  Tessera::BaseObject* light = Alloc(Tessera::LightIds::kType);
  if (!light) return nullptr;
  try {
    Params c(light);
    c.SetInt32(906, visible ? 1 : 0);
    LightColour(c, color, c1, c2);
    LightIntensity(c, brightness, photometric, unit, value);
    LightShadows(c, h1, h2);
    light->SetLocalMatrix(LightPlacement(position, direction, rotationDegrees));
    LightVisible(c, f1, v1, v2, v3, v4);
    LightSamples(c, s1, s2, s3);
    // The photometric record from the host's tables.
    const int32_t nv = std::clamp(verticalCount, 0, kMaxIesAngles), nh = std::clamp(horizontalCount, 0, kMaxIesAngles);
    // The product is formed in 64 bits before the comparison. Tables above the limit are left out,
    // and the light is still returned with its other settings.
    if (int64_t(nv) * nh <= kMaxIesValues) {
      Tessera::IESLight ies;
      ies.formatVersion = 2;
      ies.tiltMode = 1;
      ies.shapeCode = -1;
      ies.openingSize = Vector(0.2, 0.2, 0.2);
      // A -1 in either of the first two dimensions marks them as not given, and so does a null
      // pointer; the opening then keeps the 0.2 set above.
      if (dimensions && dimensions[0] != -1.0f && dimensions[1] != -1.0f)
        ies.openingSize = Vector(dimensions[0], dimensions[1], dimensions[2]);
      ies.verticalCount = nv;
      ies.horizontalCount = nh;
      ies.verticalAngles = WidenedTable(verticalAngles, nv);
      ies.horizontalAngles = WidenedTable(horizontalAngles, nh);
      ies.candela = WidenedTable(candela, int64_t(nv) * nh);
      // The record is applied with all three tables or not at all, since applying it reads them by
      // the counts set above.
      if (ies.verticalAngles && ies.horizontalAngles && ies.candela) {
        c.SetFilePath(Tessera::LightIds::kIesFile, ToTesseraPath(iesPath));
        Tessera::ApplyIESLight(light, &ies, doc);
      }
    }
    // Stands after ApplyIESLight so that the host's fall-off is the last one written.
    LightFalloff(c, f1);
    if (!keepPhotometry) {
      // The host's value as given: no unit conversion on this write.
      c.SetInt32(90046, 1);
      c.SetInt32(90037, LibraryUnit(unit));
      c.SetFloat(90043, value);
    }
    return light;
  } catch (...) {
    FreeNode(light);
    return nullptr;
  }
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateObjectAreaLight(bool visible, double brightness, int16_t unit,
                                                                 double value, const double color[3], bool c1,
                                                                 double c2, Tessera::BaseObject* shape, int32_t,
                                                                 int16_t h1, int16_t quality, int16_t f1, bool v1,
                                                                 bool v2, double v3, bool v4) {
  return MakeObjectAreaLight(visible, brightness, unit, value, color, c1, c2, shape, h1, quality, f1, v1, v2, v3, v4,
                             false);
}

Tessera::BaseObject* CZentrikSceneBuilder::CreateObjectAreaLightPlain(bool visible, double brightness, int16_t unit,
                                                                      double value, const double color[3], bool c1,
                                                                      double c2, Tessera::BaseObject* shape,
                                                                      int16_t h1, int16_t quality, int16_t f1,
                                                                      bool v1, bool v2, double v3, bool v4) {
  return MakeObjectAreaLight(visible, brightness, unit, value, color, c1, c2, shape, h1, quality, f1, v1, v2, v3, v4,
                             true);
}

// Builds a light that takes its form from another object. Plain leaves out the two entries 100021
// and 100022, which is the difference between the two public calls. The intensity is written as
// photometric in each case. No matrix is set, so placing the light is up to the caller.
Tessera::BaseObject* CZentrikSceneBuilder::MakeObjectAreaLight(bool visible, double brightness, int16_t unit,
                                                               double value, const double color[3], bool c1,
                                                               double c2, Tessera::BaseObject* shape, int16_t h1,
                                                               int16_t quality, int16_t f1, bool v1, bool v2,
                                                               double v3, bool v4, bool plain) {
  Tessera::BaseObject* light = Alloc(Tessera::LightIds::kType);
  if (!light || !shape) return light;  // without a shape: the library's defaults
  try {
    Params c(light);
    c.SetInt32(90002, 8);
    c.SetInt32(906, visible ? 1 : 0);
    c.SetInt32(100015, 6);
    if (!plain) {
      c.SetInt32(100021, 0);
      c.SetInt32(100022, 0);
    }
    // Quality 1, 2 and 3 give 64, 256 and 1000, anything else 16. The same quality also picks the
    // shadow samples in LightShadows.
    c.SetInt32(100016, quality == 1 ? 64 : quality == 2 ? 256 : quality == 3 ? 1000 : 16);
    c.SetFloat(100023, 0.0);
    // The shape is linked and not copied, so it has to stay in the scene along with the light.
    c.SetLink(100014, shape);
    LightColour(c, color, c1, c2);
    LightIntensity(c, brightness, true, unit, value);
    LightShadows(c, h1, quality);
    LightFalloff(c, f1);
    LightVisible(c, f1, v1, v2, v3, v4);
    return light;
  } catch (...) {
    FreeNode(light);
    return nullptr;
  }
}

namespace {

// Returns the first post of the type, or null. If there may be several, the search has to be
// repeated, as the removal loop in ApplyRenderSettings does.
Tessera::BaseVideoPost* FindPost(Tessera::RenderData* rd, int32_t type) {
  for (Tessera::BaseVideoPost* vp = rd->GetFirstVideoPost(); vp; vp = vp->GetNext())
    if (vp->GetType() == type) return vp;
  return nullptr;
}

// Gives null when the post cannot be allocated, and callers test for it before writing settings.
// Once inserted, the post belongs to the render data.
Tessera::BaseVideoPost* NewPost(Tessera::RenderData* rd, int32_t type) {
  Tessera::BaseVideoPost* vp = Tessera::AllocVideoPost(type);
  if (vp) rd->InsertVideoPost(vp);
  return vp;
}

// Accepts null, so the result of FindPost can be passed straight in. The post is unlinked before
// it is freed, or the render data would keep a dead entry in its list.
void RemovePost(Tessera::BaseVideoPost* vp) {
  if (!vp) return;
  vp->Remove();
  Tessera::BaseList2D* element = vp;
  Tessera::BaseList2D::Free(element);
}

}  // namespace

// Translates the host's render settings into the active render data and its video posts, creating
// the render data when the document has none. Standard mode strips the special posts and skips the
// ones added below. New render data is inserted only once it is filled, and a scene already loaded
// in the device is then refreshed. Returns 1 for missing arguments and 113 after an exception.
int32_t CZentrikSceneBuilder::ApplyRenderSettings(int32_t scene, Tessera::BaseDocument* doc, int32_t left,
                                                  int32_t top, int32_t right, int32_t bottom,
                                                  Zentrik::IZentrikRenderSettings* p) {
  Zentrik::IZentrikRenderDevice* device = nullptr;
  if (JD_YDQueryInterface(Zentrik::kRenderDeviceClassID, reinterpret_cast<void**>(&device)) != 0 || !device)
    return 1;
  if (!doc || !p) {
    device->Release();
    return 1;
  }
  Tessera::RenderData* made = nullptr;
  try {
    Tessera::RenderData* rd = doc->GetActiveRenderData();
    if (!rd) rd = made = Tessera::RenderData::Alloc();
    BaseContainer* c = Data(rd);
    const bool standard = p->IsStandardMode();
    c->SetInt32(5300, standard ? 0 : 1023342);
    c->SetInt32(8500, 1);
    // Searches again after each removal, so repeated posts of one type all go. This runs before
    // the renderer post is looked up, because that type is in the list too and a pointer taken
    // earlier would be dead.
    if (standard)
      for (int32_t type : {1000970, 1001401, 1017325, 1021096, 1023342, 300001045})
        while (Tessera::BaseVideoPost* vp = FindPost(rd, type)) RemovePost(vp);
    Tessera::BaseVideoPost* renderer = FindPost(rd, 1023342);
    if (!renderer) renderer = NewPost(rd, 1023342);
    if (!renderer) {
      if (made) Tessera::RenderData::Free(made);
      device->Release();
      return 0;
    }
    BaseContainer* r = renderer->GetDataContainer();
    Zentrik::ZentrikRenderSettingsRecord record;
    if (p->GetRecord(record) && !standard) {
      if (record.flag) r->SetInt32(1430, 1);
      if (record.percent > 0)
        if (Tessera::BaseVideoPost* vp = NewPost(rd, 1001401)) vp->GetDataContainer()->SetFloat(1502, record.percent / 100);
    }
    const bool sampling = p->GetSlot1();
    // Zero with slot 6 off; with it on, the value depends on the sampling switch: 2 with sampling
    // and 3 without.
    r->SetInt32(4001, !p->GetSlot6() ? 0 : sampling ? 2 : 3);
    if (p->GetSlot11()) r->SetInt32(4004, 1);
    if (sampling) {
      r->SetInt32(3100, 1);
      r->SetInt32(3180, 3);
      struct Level {
        int32_t a, b, c;
        double d;
      };
      static const Level kLevels[4] = {{0, 0, 0, 0.99}, {0, 0, 0, 0.7}, {2, 0, 3, 0.15}, {6, 4, 7, 0.01}};
      const int16_t level = p->GetSamplingLevel();
      // Levels 1 to 3 pick their own row and any other level row 0, so the index stays inside the
      // table. Level 2 gives 2, 0, 3 and 0.15.
      const Level& l = kLevels[(level >= 1 && level <= 3) ? level : 0];
      r->SetInt32(3126, l.a);
      r->SetInt32(3124, l.b);
      r->SetInt32(3125, l.c);
      r->SetFloat(3123, l.d);
    } else {
      r->SetInt32(3100, 0);
      r->SetInt32(3180, 4);
      r->SetInt32(3126, 0);
    }
    const int32_t s17 = p->GetSlot17(), s18 = p->GetSlot18();
    // Slot 17 values 0 to 3 become 1, 2, 4 and 8. Slot 18 stops at 4: its values 0 to 3 become 1,
    // 2, 4 and 4. Values outside that range count as 1 in both.
    r->SetInt32(3172, s17 == 1 ? 2 : s17 == 2 ? 4 : s17 == 3 ? 8 : 1);
    r->SetInt32(3171, s18 == 1 ? 2 : (s18 == 2 || s18 == 3) ? 4 : 1);
    r->SetInt32(3173, 4);
    if (p->GetSlot10() && !standard)
      if (Tessera::BaseVideoPost* vp = NewPost(rd, 1017325)) vp->GetDataContainer()->SetInt32(1007, 0);
    c->SetInt32(5036, 1);
    // Four zeros stand for no region: the switch 7004 goes off and the four borders keep their old
    // values, which is harmless while it is off.
    if (left == 0 && top == 0 && right == 0 && bottom == 0) {
      c->SetInt32(7004, 0);
    } else {
      c->SetInt32(7004, 1);
      c->SetInt32(7005, left);
      c->SetInt32(7006, top);
      c->SetInt32(7007, right);
      c->SetInt32(7008, bottom);
    }
    c->SetInt32(5063, p->GetSlot19());
    c->SetInt32(5025, 256);
    if (p->GetSlot9() && !standard)
      if (Tessera::BaseVideoPost* vp = NewPost(rd, 1000970)) vp->GetDataContainer()->SetInt32(5111, 1);
    // The old post of this type is dropped in any case and a new one made if a mode is set, so
    // entries written for an earlier mode cannot linger.
    RemovePost(FindPost(rd, 1021096));
    const int32_t gi = p->GetGIMode();
    if (gi > 0 && !standard) {
      if (Tessera::BaseVideoPost* vp = NewPost(rd, 1021096)) {
        BaseContainer* g = vp->GetDataContainer();
        if (gi == 4) {
          g->SetInt32(1202, 6040);
          g->SetInt32(1205, 6047);
          g->SetInt32(2030, 0);
          g->SetInt32(2300, 0);
          g->SetInt32(2400, 1);
          g->SetInt32(2420, 1);
          g->SetFloat(2020, 0.25);
          // Doubles with each step of slot 17 but skips one at the top: 0, 1, 2 and 3 give 8, 16,
          // 32 and 128. Outside that range the post keeps its default.
          if (s17 >= 0 && s17 <= 3) g->SetInt32(2430, 8 << (s17 == 3 ? 4 : s17));
        } else {
          struct Preset {
            int32_t mode, p1180, p1202, p1205, p1200;
          };
          static const Preset kPresets[] = {
              {5, 6240, 6040, 6040, 1}, {1, 6214, 6043, 6040, 2}, {2, 6214, 6043, 6043, 4}, {3, 6214, 6043, 6046, 16}};
          // A mode without a row in the table writes none of these four entries, so the new post's
          // defaults stay; the settings after the loop are written regardless.
          for (const Preset& preset : kPresets)
            if (preset.mode == gi) {
              g->SetInt32(1180, preset.p1180);
              g->SetInt32(1202, preset.p1202);
              g->SetInt32(1205, preset.p1205);
              g->SetInt32(1200, preset.p1200);
            }
          g->SetInt32(2010, 6060);
          g->SetFloat(2020, 1.0);
          g->SetInt32(5300, 6070);
          g->SetFloat(5303, 0.2);
          g->SetFloat(5304, 0.75);
          g->SetFloat(5258, 1.5);
          const bool d = gi == 3;
          const int16_t level = p->GetGILevel();
          // These are the values for level 0 and for any level other than 1 to 3. Each level
          // doubles the rays, and mode 3 uses half as many again as the others. Mode 3 at level 2
          // gives 192 rays, 10000 samples and a base of -1.
          int32_t rays = d ? 48 : 32, samples = 500, base = -3;
          if (level == 1) rays = d ? 96 : 64, samples = 2000, base = -2;
          if (level == 2) rays = d ? 192 : 128, samples = 10000, base = -1;
          if (level == 3) rays = d ? 384 : 256, samples = 20000, base = 0;
          g->SetInt32(2000, rays);
          g->SetInt32(2720, samples);
          const bool q = p->GetSlot11();
          // Slot 11 lowers both bounds by one. With base -1 they are -5 and -1, or -6 and -2 with
          // the slot on; even the lowest base, -3, stays above the first bound.
          g->SetInt32(5301, q ? -6 : -5);
          g->SetInt32(5302, q ? base - 1 : base);
          g->SetInt32(1404, 0);
          g->SetFloat(5306, 1.0);
          g->SetFloat(5305, 1.0);
          bool cache = false;
          int16_t number = 0;
          p->GetCache(cache, number);
          for (int32_t id : {3803, 3804, 3809, 4102, 4103}) g->SetInt32(id, cache ? 1 : 0);
          // The number is put into a fixed pattern, so 7 gives /GI/7.gi. The path is written even
          // when the cache is off; the five switches above decide that.
          g->SetFilePath(3810, Tessera::FilePath(("/GI/" + std::to_string(number) + ".gi").c_str()));
        }
      }
    }
    bool effect = false;
    double percent = 0, value = 0;
    p->GetEffect(effect, percent, value);
    if (effect && percent != 0 && value != 0 && !standard) {
      if (Tessera::BaseVideoPost* vp = NewPost(rd, 300001045)) {
        BaseContainer* e = vp->GetDataContainer();
        e->SetInt32(1013, 1);
        e->SetFloat(1002, 0.0);
        e->SetFloat(1003, value);
        e->SetFloat(1004, 1.0);
        e->SetFloat(1009, 0.5);
        e->SetInt32(1005, 10);
        e->SetInt32(1006, 64);
        e->SetFloat(1007, 0.0);
        e->SetInt32(1008, 0);
        e->SetInt32(1011, 1);
        e->SetInt32(1012, 0);
        // From a grey that darkens as the percentage grows, to white.
        const int32_t grey = int32_t(255.0 * (1.0 - std::clamp(percent * 0.01, 0.0, 1.0)));
        // Multiplying by 257 spreads 8 bits over 16, so that 255 becomes 65535. At 50 percent the
        // grey is 127, cut down from 127.5, which gives 32639; at 100 percent and above it is 0,
        // black.
        const uint16_t k = uint16_t(grey * 257);
        SetTwoColorGradient(vp, 1010, {k, k, k}, WhiteColor(), 7);
      }
    }
    Data(doc)->SetInt32(2102, 1);
    Data(doc)->SetInt32(2101, 0);
    c->SetInt32(6019, p->GetSlot2());
    c->SetInt32(5069, p->GetSlot5());
    c->SetInt32(5022, 0);
    c->SetInt32(6020, 0);
    c->SetInt32(5024, 0);
    // New render data enters the document only now, filled, so a failure further up leaves no
    // half-filled one behind and the catch branch can free it.
    if (made) {
      doc->InsertRenderData(made, nullptr, nullptr);
      doc->SetActiveRenderData(made);
    }
    if (device->IsSceneLoaded(scene)) {
      // A changed size first, then the real one, so the engine takes both.
      const double width = c->GetFloat(5008, 0);
      // A width of 800 is sent to the device as 900 and then as 800 again. The real width must be
      // put back before the second update, or the document would keep the enlarged one.
      c->SetFloat(5008, width + 100);
      device->UpdateRenderSettings(scene, rd);
      c->SetFloat(5008, width);
      device->UpdateRenderSettings(scene, rd);
    }
    device->Release();
    return 0;
  } catch (...) {
    if (made) Tessera::RenderData::Free(made);
    device->Release();
    return 113;
  }
}

// Reads a photometric file into float tables for the host. On success the three tables come from
// the SDK's allocator and the caller has to free them with it; candela holds verticalCount times
// horizontalCount values, so 19 by 5 angles give 95. On a failure after loading, the counts and
// dimensions may already be changed while the table pointers are untouched.
int32_t CZentrikSceneBuilder::ReadIESFile(const TXString& path, float dimensions[3], int32_t& verticalCount,
                                          float*& verticalAngles, int32_t& horizontalCount, float*& horizontalAngles,
                                          float*& candela) {
  try {
    Tessera::IESLight ies;
    // The library answers 1 for a loaded file, whereas this method returns 0 for success.
    if (Tessera::IESLight::Load(&ies, ToTesseraPath(path)) != 1) return 1;
    verticalCount = ies.verticalCount;
    horizontalCount = ies.horizontalCount;
    if (dimensions) {
      dimensions[0] = float(ies.openingSize.x);
      dimensions[1] = float(ies.openingSize.y);
      dimensions[2] = float(ies.openingSize.z);
    }
    if (!ies.verticalAngles || !ies.horizontalAngles || !ies.candela || !gSDK) return 1;
    const size_t nv = size_t(ies.verticalCount), nh = size_t(ies.horizontalCount);
    auto* v = static_cast<float*>(gSDK->AllocateMemory(nv * 4));
    auto* h = static_cast<float*>(gSDK->AllocateMemory(nh * 4));
    auto* c = static_cast<float*>(gSDK->AllocateMemory(nv * nh * 4));
    // It is all or nothing: if one block is missing, the ones obtained are freed and no pointer
    // reaches the caller.
    if (!v || !h || !c) {
      for (void* block : {static_cast<void*>(v), static_cast<void*>(h), static_cast<void*>(c)})
        if (block) gSDK->FreeMemory(block);
      return 1;
    }
    for (size_t i = 0; i < nv; ++i) v[i] = float(ies.verticalAngles[i]);
    for (size_t i = 0; i < nh; ++i) h[i] = float(ies.horizontalAngles[i]);
    for (size_t i = 0; i < nv * nh; ++i) c[i] = float(ies.candela[i]);
    verticalAngles = v, horizontalAngles = h, candela = c;
    return 0;
  } catch (...) {
    return 1;
  }
}

void CZentrikSceneBuilder::WriteHDRImage(const TXString& path, const float* pixels, int32_t width, int32_t height) {
  try {
    // Without pixels or with a size of 0 or less, no file is written. The method has no result, so
    // a caller cannot tell from it whether the image was stored.
    if (pixels && width > 0 && height > 0) WriteRadianceHDR(ToTesseraPath(path), pixels, width, height);
  } catch (...) {
  }
}

namespace {

// Hands out a pointer and a length for the id stored under the application's own key. Callers that
// go on to add an id to another node copy the bytes first, so they do not depend on that pointer
// any longer.
bool FindModuleID(const Tessera::BaseList2D* node, const uint8_t** data, int64_t* length) {
  return node->FindUniqueID(Zentrik::kApplicationID, data, length);
}

// `id` is this list's own: a group inside it changes it for the rest of
// its list, never for the lists above. The counter runs over the whole walk:
// a counter restarted for each list hands two lists that share an id the
// same derived ids, and the engine then takes two objects for one.
void DeriveIds(Tessera::BaseObject* node, std::vector<uint8_t> id, int32_t& counter) {
  for (; node; node = node->GetNext()) {
    const uint8_t* data = nullptr;
    int64_t length = 0;
    if (node->GetType() == kNullObject) {
      // The group's id stands for the rest of its list as well.
      if (FindModuleID(node, &data, &length)) id.assign(data, data + length);
      DeriveIds(node->GetDown(), id, counter);
    } else if (node->GetType() == 5100 && !FindModuleID(node, &data, &length) && !id.empty()) {
      // The derived id is the group's id with four more bytes, and the counter is written at the
      // length rounded down to a multiple of 4. For a 16-byte id that makes 20 bytes with the
      // counter in bytes 16 to 19. Nodes that have an id keep it, and only group nodes are
      // descended into.
      const size_t l = id.size();
      std::vector<uint8_t> derived(l + 4, 0);
      std::copy(id.begin(), id.end(), derived.begin());
      std::memcpy(derived.data() + (l - l % 4), &counter, 4);
      node->AddUniqueID(Zentrik::kApplicationID, derived.data(), int64_t(derived.size()));
      ++counter;
    }
  }
}

}  // namespace

// Begins with an empty id and the counter at 0. Objects that no group with an id encloses or
// precedes in their list therefore get no derived id.
void AssignDerivedIds(Tessera::BaseObject* first) {
  int32_t counter = 0;
  DeriveIds(first, {}, counter);
}

void CZentrikSceneBuilder::GetName(int32_t map, TXString& out, Tessera::BaseList2D* key) {
  out = TXString();
  // The output has been emptied already, so a map number outside 0 to 2 gives an empty name, just
  // like an unknown key. The lookup uses find so that asking for a key adds no entry.
  if (map < 0 || map > 2) return;
  auto it = fNames[map].find(key);
  if (it != fNames[map].end()) out = it->second;
}

// Moves the entries in each of the name maps and overwrites one that the target already had.
// Called when a group is replaced, before its address is freed.
void CZentrikSceneBuilder::MoveNames(Tessera::BaseList2D* from, Tessera::BaseList2D* to) {
  for (auto& names : fNames) {
    auto it = names.find(from);
    if (it == names.end()) continue;
    names[to] = it->second;
    names.erase(from);
  }
}

// Replaces each group that holds a single child of another type by that child, in this list and
// below it. The decision is made before descending: a group A around a group B around one mesh
// does not qualify, because its child is a group; B then gives way to the mesh, and A stays with
// the mesh under it.
void CZentrikSceneBuilder::CollapseNullGroups(Tessera::BaseObject* node) {
  while (node) {
    Tessera::BaseObject* child = node->GetDown();
    // The first child being also the last means there is exactly one. A child that is itself a
    // group is left to the recursion.
    const bool qualifies = node->GetType() == kNullObject && child && child == node->GetDownLast() &&
                           child->GetType() != kNullObject;
    if (qualifies) {
      const uint8_t* data = nullptr;
      int64_t length = 0;
      // The id and the name are handed on together, and only if the group has an id; otherwise the
      // child keeps its own of both.
      if (FindModuleID(node, &data, &length)) {
        const std::vector<uint8_t> bytes(data, data + length);
        child->AddUniqueID(Zentrik::kApplicationID, bytes.data(), int64_t(bytes.size()));
        child->SetName(node->GetName());
      }
    }
    // Runs while the child still hangs under the group. The child survives this, since only groups
    // are freed and a qualifying child is not one.
    CollapseNullGroups(node->GetDown());
    // Taken before the child is inserted behind the group. Taken later, it would be the child
    // itself, and once the group is freed it could not be read at all.
    Tessera::BaseObject* next = node->GetNext();
    if (qualifies) {
      child->Remove();
      Tessera::GeListNode::InsertAfter(child, node);
      MoveNames(node, child);
      node->Remove();
      Tessera::BaseObject::Free(node);
    }
    node = next;
  }
}

namespace {

// The ids and name-map A entries of a tree onto its copy, node by node.
void CopyIds(Tessera::BaseObject* source, Tessera::BaseObject* copy, std::map<Tessera::BaseList2D*, TXString>& names) {
  // Walks both trees in step and matches nodes by position alone, so the copy must have the same
  // shape as its source. If one list ends early, the rest of the other is skipped.
  for (; source && copy; source = source->GetNext(), copy = copy->GetNext()) {
    const uint8_t* data = nullptr;
    int64_t length = 0;
    if (FindModuleID(source, &data, &length)) {
      const std::vector<uint8_t> bytes(data, data + length);
      copy->AddUniqueID(Zentrik::kApplicationID, bytes.data(), int64_t(bytes.size()));
    }
    auto it = names.find(source);
    if (it != names.end()) names[copy] = it->second;
    CopyIds(source->GetDown(), copy->GetDown(), names);
  }
}

}  // namespace

// Clones a node with its subtree and carries over what the builder needs to recognise it: the ids
// and the entries of the first name map. The copy thus bears the same ids as the original. It is
// not inserted anywhere, so the caller has to do that or free it.
Tessera::BaseObject* CZentrikSceneBuilder::CloneObject(Tessera::BaseObject* node) {
  if (!node) return nullptr;
  try {
    auto* copy = dynamic_cast<Tessera::BaseObject*>(node->GetClone(0, nullptr));
    if (!copy) return nullptr;
    // The copy stands alone: only the node itself and what is below it.
    const uint8_t* data = nullptr;
    int64_t length = 0;
    if (FindModuleID(node, &data, &length)) {
      const std::vector<uint8_t> bytes(data, data + length);
      copy->AddUniqueID(Zentrik::kApplicationID, bytes.data(), int64_t(bytes.size()));
    }
    auto it = fNames[0].find(node);
    if (it != fNames[0].end()) fNames[0][copy] = it->second;
    CopyIds(node->GetDown(), copy->GetDown(), fNames[0]);
    return copy;
  } catch (...) {
    return nullptr;
  }
}

void CZentrikSceneBuilder::WriteNodeToFile(Tessera::BaseList2D* node, TXString path) {
  try {
    if (node) Tessera::SaveDocument(node, ToTesseraPath(path));
  } catch (...) {
  }
}

// Writes the image size, the path and the movie settings into the active render data, creating it
// when there is none, and refreshes scene 0 if the device has it loaded. Shares entries 5008 and
// 7005 to 7008 with ApplyRenderSettings, so the later of the two calls decides what stands there.
int32_t CZentrikSceneBuilder::ApplyRenderOutput(Tessera::BaseDocument* doc, Zentrik::IZentrikRenderOutput* output) {
  Zentrik::IZentrikRenderDevice* device = nullptr;
  if (JD_YDQueryInterface(Zentrik::kRenderDeviceClassID, reinterpret_cast<void**>(&device)) != 0 || !device)
    return 1;
  if (!doc || !output) {
    device->Release();
    return 1;
  }
  Tessera::RenderData* made = nullptr;
  try {
    Tessera::RenderData* rd = doc->GetActiveRenderData();
    if (!rd) rd = made = Tessera::RenderData::Alloc();
    BaseContainer* c = Data(rd);
    const int32_t width = output->GetWidth(), height = output->GetHeight();
    c->SetInt32(6014, 1);
    c->SetInt32(5076, 1);
    // The render settings keep the output path as a file name.
    c->SetFilePath(5041, ToTesseraPath(output->GetOutputPath()));
    // The output size: this step writes it as whole numbers, while the
    // scene-file library's render data, which defines entries 5008 and
    // 5009, holds them as floating point and reads them so; the render
    // data's form holds.
    c->SetFloat(5008, width);
    c->SetFloat(5009, height);
    c->SetInt32(1452452530, width);
    c->SetInt32(1452452531, height);
    const double toRadians = kPi / 180;
    // A kind other than 2, 3 and 4 adds nothing, so the output keeps the size and path written
    // above and whatever type the render data already had.
    switch (output->GetOutputKind()) {
      case 2:
        c->SetInt32(5033, 1151);
        c->SetInt32(5040, 0);
        c->SetFloat(5044, output->GetAngle(0) * toRadians);
        c->SetFloat(5045, output->GetAngle(1) * toRadians);
        c->SetInt32(5043, output->GetValue(0));
        c->SetInt32(5065, 640);
        c->SetInt32(5066, 480);
        // The two limits trade places as their sign is reversed, which keeps the lower one first:
        // limits of -10 for angle 2 and 30 for angle 3 become -30 and 10 degrees, stored in
        // radians.
        c->SetFloat(5047, -output->GetAngle(3) * toRadians);
        c->SetFloat(5048, -output->GetAngle(2) * toRadians);
        c->SetInt32(5046, output->GetValue(1));
        // Clears the region borders that ApplyRenderSettings may have written, because they refer
        // to another image.
        for (int32_t id = 7005; id <= 7008; ++id) c->SetInt32(id, 0);
        break;
      case 3: {
        c->SetInt32(5033, 1150);
        c->SetInt32(5040, 0);
        // The entry is fetched as a copy, so the changed container has to be put back; the other
        // settings inside it are preserved that way.
        Tessera::BaseContainer save = c->GetContainerCopy(5702);
        save.SetInt32(10010, 1785750887);  // "jpeg"
        c->SetContainer(5702, save);
        c->SetInt32(5065, 640);
        c->SetInt32(5066, 480);
        // These are 270 and 630 degrees in radians, one full turn apart.
        c->SetFloat(5044, 4.71238898038469);
        c->SetFloat(5045, 10.995574287564276);
        for (int32_t id = 7005; id <= 7008; ++id) c->SetInt32(id, 0);
        break;
      }
      case 4:
        c->SetInt32(5033, 1001379);
        c->SetInt32(5077, 2);
        break;
      default:
        break;
    }
    if (device->IsSceneLoaded(0)) device->UpdateRenderSettings(0, rd);
    if (made) {
      doc->InsertRenderData(made, nullptr, nullptr);
      doc->SetActiveRenderData(made);
    }
    device->Release();
    return 0;
  } catch (...) {
    if (made) Tessera::RenderData::Free(made);
    device->Release();
    return 113;
  }
}

}  // namespace Lumatrace

// The host's polygon-definition object: a fresh vertex list for every query
// of IID_IPolygonDefinition, through which polygons cross the boundary. Each
// vertex keeps its point (with z for 3D polygons), its kind, its arc radius
// and whether the segment that starts at it is hidden.
#include "ydhost/PolygonDefinition.h"

#include <atomic>
#include <string>
#include <vector>

#include "ydfc/math/IPolygonDefinition.h"

namespace ydhost {
namespace {

// Goes up in the constructor and down in the destructor, so LivePolygonDefinitions reports how
// many definitions exist now; atomic, so counts from several threads are not lost.
std::atomic<size_t> gLive{0};

class PolygonDefinition final : public IPolygonDefinition {
 public:
  PolygonDefinition() { ++gLive; }
  ~PolygonDefinition() override {
    // Gives back the reference AddHole took; a hole that someone else still holds outlives this
    // polygon.
    for (IPolygonDefinition* h : fHoles) h->Release();
    --gLive;
  }

  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    const int32_t now = --fCount;
    if (now > 0) return uint32_t(now);
    if (now < 0) {
      Misuse("released below zero");
      fCount = 0;
      return 0;
    }
    delete this;
    return 0;
  }

  // Empties the vertex list only: the holes, with the references held on them, and the closed flag
  // stay as they were.
  void Clear() override {
    Log("Clear");
    fVertices.clear();
  }
  void AddVertex3D(const WorldPt3& pt) override {
    Log("AddVertex3D");
    fVertices.push_back({pt.x, pt.y, pt.z, 0, 0, false});
  }
  // The vertex is stored as type 3 with z 0; the other two add methods leave the radius at 0.
  void AddArcVertex(const WorldPt& pt, double radius) override {
    Log("AddArcVertex");
    fVertices.push_back({pt.x, pt.y, 0, 3, radius, false});
  }
  void AddVertex(const WorldPt& pt, int32_t vertexType) override {
    Log("AddVertex");
    fVertices.push_back({pt.x, pt.y, 0, vertexType, 0, false});
  }
  void GetVertexCount(uint32_t* count) override {
    Log("GetVertexCount");
    if (count) *count = uint32_t(fVertices.size());
  }
  void GetClosed(bool* closed) override {
    Log("GetClosed");
    if (closed) *closed = fClosed;
  }
  void SetClosed(bool closed) override {
    Log("SetClosed");
    fClosed = closed;
  }
  // A bad index leaves the output as the caller set it, so callers give it a value first, as
  // PathOf does with its zeroed point. At runs before the null test, so a bad index is reported
  // even when pt is null.
  void GetVertex3D(uint32_t index, WorldPt3* pt) override {
    Log("GetVertex3D");
    if (const Vertex* v = At(index); v && pt) *pt = {v->x, v->y, v->z};
  }
  void GetVertex(uint32_t index, WorldPt* pt) override {
    Log("GetVertex");
    if (const Vertex* v = At(index); v && pt) {
      // Set by name because WorldPt holds y before x: a braced {v->x, v->y} would swap the two.
      pt->x = v->x;
      pt->y = v->y;
    }
  }
  void GetVertexType(uint32_t index, int32_t* vertexType) override {
    Log("GetVertexType");
    if (const Vertex* v = At(index); v && vertexType) *vertexType = v->type;
  }
  void GetArcRadius(uint32_t index, double* radius) override {
    Log("GetArcRadius");
    if (const Vertex* v = At(index); v && radius) *radius = v->radius;
  }
  // An index out of range is reported and then reads as 0, the same as a visible vertex.
  int32_t IsVertexHidden(uint32_t index) override {
    Log("IsVertexHidden");
    const Vertex* v = At(index);
    return v && v->hidden ? 1 : 0;
  }
  void SetVertexHidden(uint32_t index, int32_t hidden) override {
    Log("SetVertexHidden");
    if (index < fVertices.size()) fVertices[index].hidden = hidden != 0;
    else Misuse("vertex index " + std::to_string(index) + " out of range");
  }
  void AddHole(IPolygonDefinition* hole) override {
    Log("AddHole");
    // A polygon holding a reference to itself would never count down to zero.
    if (!hole || hole == this) return Misuse("hole of itself or none");
    hole->AddRef();
    fHoles.push_back(hole);
  }

 private:
  struct Vertex {
    double x, y, z;
    int32_t type;
    double radius;
    bool hidden;
  };

  // The pointer goes stale once a vertex is added or the list is cleared, so use it at once.
  const Vertex* At(uint32_t index) {
    if (index < fVertices.size()) return &fVertices[index];
    Misuse("vertex index " + std::to_string(index) + " out of range");
    return nullptr;
  }
  static void Log(const char* op) {
    if (Host* host = Host::Current()) host->Record("polydef", std::string("IPolygonDefinition::") + op);
  }
  static void Misuse(const std::string& what) {
    if (Host* host = Host::Current()) host->Violation("polygon definition: " + what);
  }

  std::atomic<int32_t> fCount{1};  // the reference handed to the caller
  std::vector<Vertex> fVertices;
  std::vector<IPolygonDefinition*> fHoles;
  // A new definition counts as closed until SetClosed(false).
  bool fClosed = true;
};

void InstallPolygonDefinition(Host& host) {
  host.AddFactory(IID_IPolygonDefinition, [] { return static_cast<IYDUnknown*>(new PolygonDefinition); });
}

HostPart partPolygonDefinition("polygon-definition", &InstallPolygonDefinition);

}  // namespace

size_t LivePolygonDefinitions() { return gLive.load(); }

}  // namespace ydhost

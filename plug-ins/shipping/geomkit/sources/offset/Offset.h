// Offsets and medial axes over the Voronoi kit: the input definition, the
// collection of the kit's curves into loops, their consolidation, corner
// restoration, the result objects, the offset routine (the offset service's
// class and the driver of the OffsetPoly and OffsetHandle routines) and the
// medial-axis routine.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "HostTypes.h"
#include "IOffsetRoutine.h"
#include "mathutils/mathutils.h"

namespace Geomkit::offset {

using MathUtils::CPolygon3D;
using MathUtils::CPolyline3D;

// --- input

class COffsetPolyDef {
 public:
  COffsetPolyDef() = default;
  // Copies the source, the direction and every shape; not the temporaries.
  COffsetPolyDef(const COffsetPolyDef& other);
  COffsetPolyDef& operator=(const COffsetPolyDef&) = delete;
  virtual ~COffsetPolyDef();

  void LoadObject(KDObjectHandle object, int16_t resolution);
  void LoadPoints(const std::vector<WorldPt>& points, bool closed);
  void AddShape(KDObjectHandle polygonObject, KDObjectHandle sourceObject);
  void AddPolygon(const CPolygon3D& polygon);
  void Clear();
  // Feeds the shapes to the kit and computes the diagram; throws 0 when the
  // kit fails.
  void SendToKit(double tolerance) const;
  bool HasShapes() const { return !fPolygons.empty(); }
  bool IsClosed() const;
  bool IsMultiShape() const;
  bool GetDirection() const { return fDirection; }
  void SetDirection(bool d) { fDirection = d; }
  size_t GetPolylineCount() const { return fPolylines.size(); }
  const CPolyline3D& GetPolyline(size_t i) const { return *fPolylines[i]; }
  size_t GetPolygonCount() const { return fPolygons.size(); }
  const CPolygon3D& GetPolygon(size_t i) const { return *fPolygons[i]; }
  KDObjectHandle GetSourceObject() const { return fSource; }
  size_t GetTemporaryCount() const { return fTemporaries.size(); }

 private:
  void LoadByType(KDObjectHandle object);
  KDObjectHandle fSource = nullptr;
  // Which end of open input counts as its start; lines and point lists keep
  // true (their first point).
  bool fDirection = true;
  int16_t fResolution = 0;
  std::vector<std::unique_ptr<CPolygon3D>> fPolygons;
  std::vector<std::unique_ptr<CPolyline3D>> fPolylines;
  std::vector<KDObjectHandle> fTemporaries;
};

// --- output

struct OffsetVertex : MathUtils::tag3DPolylineVertex {
  WorldPt3 arcCentre{MathUtils::kUnset, MathUtils::kUnset, MathUtils::kUnset};
  WorldPt3 arcStart{MathUtils::kUnset, MathUtils::kUnset, MathUtils::kUnset};
  WorldPt3 arcEnd{MathUtils::kUnset, MathUtils::kUnset, MathUtils::kUnset};
  bool isCap = false;
  bool isSecondHalf = false;

  OffsetVertex() = default;
  OffsetVertex(double x, double y) { point = WorldPt3{x, y, 0}; }
  WorldPt ArcCentre2D() const { return MathUtils::Pt(arcCentre.x, arcCentre.y); }
  WorldPt ArcStart2D() const { return MathUtils::Pt(arcStart.x, arcStart.y); }
  WorldPt ArcEnd2D() const { return MathUtils::Pt(arcEnd.x, arcEnd.y); }
};

class COffsetResultPoly {
 public:
  virtual ~COffsetResultPoly() = default;
  void AppendVertex(const OffsetVertex& v, double tolerance);
  static double LoopArea(const COffsetResultPoly& loop);
  void ConsolidateVertices(double tolerance, double angleTolerance, bool keepCorners);

  std::vector<OffsetVertex> vertices;
  bool closed = true;
};

class COffsetResult {
 public:
  virtual ~COffsetResult() = default;
  void AddLoop(const COffsetResultPoly& loop);
  void Clear() { fLoops.clear(); }
  size_t GetLoopCount() const { return fLoops.size(); }
  COffsetResultPoly& GetLoop(size_t i) { return *fLoops[i]; }
  const COffsetResultPoly& GetLoop(size_t i) const { return *fLoops[i]; }
  void SetAllClosed(bool closed);
  void Consolidate(double tolerance, double angleTolerance);

 private:
  std::vector<std::unique_ptr<COffsetResultPoly>> fLoops;
};

// Receives the kit's curve points and keeps the loops on the step's side.
class COffsetRawOutputData {
 public:
  COffsetRawOutputData(const COffsetPolyDef* definition, double tolerance);
  virtual ~COffsetRawOutputData() = default;

  // The kit's enumeration call-back; data is the receiver.
  static void OnKitVertex(void* receiver, int kind, double x, double y, double cx, double cy);
  void Collect(COffsetResult& result, double step);
  const COffsetResult& GetRawLoops() const { return fRaw; }

 private:
  void Vertex(int kind, double x, double y, double cx, double cy);
  void CompleteArc(const WorldPt& E);
  void CloseLoop();
  void CutOpenLoop(COffsetResult& result, const COffsetResultPoly& loop, double step, bool fallback);
  void SelectLoops(COffsetResult& result, double step);
  // The cut from the wanted cap to the next; false when there is no such cap.
  bool CutAtCap(COffsetResult& result, const COffsetResultPoly& loop, bool nearB, bool fallback, double step,
                bool tryB);
  void EmitLoop(COffsetResult& result, const COffsetResultPoly& loop);

  const COffsetPolyDef* fDefinition;
  COffsetResult fRaw;
  double fTolerance;
  WorldPt fA = MathUtils::Pt(MathUtils::kUnset, MathUtils::kUnset);
  WorldPt fB = MathUtils::Pt(MathUtils::kUnset, MathUtils::kUnset);
  COffsetResultPoly fCurrent;
  bool fArcPending = false;
  WorldPt fS{}, fC{};
};

// --- corners

class CCornerRestoration {
 public:
  CCornerRestoration(const COffsetPolyDef& definition, double tolerance);
  virtual ~CCornerRestoration() = default;
  void SetDefinition(const COffsetPolyDef& definition);
  void RestoreCorners(COffsetResult& result) const;

 private:
  void RestoreCorner(OffsetVertex& v, const CPolyline3D& polyline, size_t a) const;
  std::unique_ptr<COffsetPolyDef> fDefinition;
  double fTolerance;
};

// --- objects

class CYDObjectCreator {
 public:
  CYDObjectCreator(int32_t offsetCount, bool multiShape) : fOffsetCount(offsetCount), fMultiShape(multiShape) {}
  virtual ~CYDObjectCreator() = default;
  void CreateObjects(double step, const COffsetResult& result);
  KDObjectHandle GetResult() const;

 private:
  int32_t fOffsetCount;
  bool fMultiShape;
  KDObjectHandle fInnerGroup = nullptr;
  KDObjectHandle fOuterGroup = nullptr;
  KDObjectHandle fLastObject = nullptr;
};

// --- timing (checkpoints that keep nothing)

class COffsetTimeStamp {
 public:
  static COffsetTimeStamp& Instance();
  void Reset() {}
  void Record(const char*) {}
};

// --- the routine

class COffsetPolyRoutine : public Yardlow::Geomkit::IOffsetRoutine {
 public:
  explicit COffsetPolyRoutine(CallBackBlock* hostCallBack);
  ~COffsetPolyRoutine() override = default;

  uint32_t AddRef() override { return uint32_t(++fRefCount); }
  uint32_t Release() override {
    if (fRefCount > 0) --fRefCount;
    return uint32_t(fRefCount);
  }
  int32_t OffsetObject(KDObjectHandle object, double distance, int32_t offsetCount, bool consolidateVertices,
                       bool restoreCorners, int16_t conversionResolution, double tolerance,
                       KDObjectHandle* result) override;
  int32_t OffsetObjectNoUndo(KDObjectHandle object, double distance, int32_t offsetCount, bool consolidateVertices,
                             bool restoreCorners, int16_t conversionResolution, double tolerance,
                             KDObjectHandle* result) override;
  int32_t OffsetPoints(const Yardlow::Geomkit::OffsetPointList& points, bool closed, double distance,
                       int32_t offsetCount, bool consolidateVertices, bool restoreCorners,
                       int16_t conversionResolution, double tolerance, Yardlow::Geomkit::OffsetPointList& outer,
                       Yardlow::Geomkit::OffsetPointList& inner) override;

  // The object paths (OffsetPoly, OffsetObject and the cloud; OffsetHandle
  // and OffsetObjectNoUndo).
  KDObjectHandle DoOffsetPoly(KDObjectHandle object, double distance, int32_t offsetCount, bool consolidateVertices,
                              bool restoreCorners, int16_t conversionResolution, double tolerance);
  KDObjectHandle DoOffsetHandle(KDObjectHandle object, double distance, int32_t offsetCount,
                                bool consolidateVertices, bool restoreCorners, int16_t conversionResolution,
                                double tolerance);
  void SetConvertUnits(bool on) { fConvertUnits = on; }
  double GetAngleTolerance() const { return fAngleTolerance; }

 private:
  void Store(KDObjectHandle object, double distance, int32_t offsetCount, bool consolidateVertices,
             bool restoreCorners, int16_t conversionResolution, double tolerance);
  KDObjectHandle RunOffsetLevels(COffsetPolyDef& definition);
  void OffsetOneLevel(double x, COffsetPolyDef& definition, CYDObjectCreator& creator,
                      CCornerRestoration* restorer, double& done);
  // One kit call at |step| collected, restored, closed and consolidated.
  void OffsetStep(const COffsetPolyDef& definition, double collectStep, double kitStep, CCornerRestoration* restorer,
                  COffsetResult& result);
  // The next step of a split distance starts from this step's loops.
  void NextStepFrom(COffsetResult& result, COffsetPolyDef& definition, CCornerRestoration* restorer);
  void OffsetToPoints(double x, COffsetPolyDef& definition, CCornerRestoration* restorer, double& done,
                      Yardlow::Geomkit::OffsetPointList& out);

  int32_t fRefCount = 0;
  CallBackBlock* fHostCallBack;
  bool fConvertUnits = true;
  KDObjectHandle fObject = nullptr;
  double fDistance = 0;
  int32_t fOffsetCount = 0;
  bool fConsolidateVertices = false;
  bool fRestoreCorners = false;
  int16_t fConversionResolution = 0;
  double fTolerance = 0;
  double fAngleTolerance = 10;
};

// The definition rebuilt from a step's loops (arcs as five points each).
void ReloadDefinition(COffsetPolyDef& definition, const COffsetResult& result);
// The five points of an arc vertex turned from its start about its centre.
void AppendArcPoints(const OffsetVertex& v, std::vector<WorldPt>& out);

// --- medial axis

class CPolyMedialAxisRoutine {
 public:
  virtual ~CPolyMedialAxisRoutine() = default;
  void Compute(KDObjectHandle object);
  KDObjectHandle GetGroup() const { return fGroup; }

 private:
  KDObjectHandle fGroup = nullptr;
  std::unique_ptr<CPolygon3D> fPolygon;
};

}  // namespace Geomkit::offset

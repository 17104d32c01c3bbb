// The selected annotation objects with a leader line, collected once by the
// menu command and kept for the tool: for each object how its shoulder,
// label and leader start are read and written (through the provider its
// module hands out, or through the parameters that hold the points).
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "ObjectProviders.h"
#include "alignleaderlines/LeaderLinesAligner.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace AlignLeaderLines {

using YDFC::Math::YDTransformMatrix;

struct SLeaderLineEntry {
  SLeaderLineEntry() = default;
  SLeaderLineEntry(const SLeaderLineEntry& other);
  SLeaderLineEntry& operator=(const SLeaderLineEntry& other);
  ~SLeaderLineEntry();

  KDObjectHandle handle = nullptr;
  YDTransformMatrix entityMatrix;
  int16_t objectCode = 0;
  Yardlow::Extension::ILeaderLineProvider* provider = nullptr;  // counted
  int64_t shoulderIndex = 0;  // first of the two real parameters (x, y); 0 none
  int64_t labelIndex = 0;
};

class CLeaderLinesSelection {
 public:
  virtual ~CLeaderLinesSelection() = default;

  // Rebuilds the entries from the selected objects of the active layer; true
  // when one was taken. skipped: a selected object was left out.
  bool Collect(bool& skipped);
  void Clear() { fEntries.clear(); }
  void SelectAll(bool select);
  size_t GetEntryCount() const { return fEntries.size(); }
  const SLeaderLineEntry& GetEntry(size_t index) const { return fEntries[index]; }
  bool HasViewMatrix() const { return !fViewMatrix.IsIdentity(); }
  const YDTransformMatrix& GetViewMatrix() const { return fViewMatrix; }
  // The first object taken lies on a working plane other than the layer's:
  // a benchmark's points are then read and written on that plane.
  bool IsOnPlane() const { return fUsePlane; }
  int32_t GetPlaneRef() const { return fPlaneRef; }

  bool GetShoulderPoint(size_t entry, YDPoint2D& out) const;
  bool GetLabelPoint(size_t entry, YDPoint2D& out, bool labelOnly) const;
  bool GetLeaderStartPoint(size_t entry, YDPoint2D& out) const;
  void SetShoulderPoint(size_t entry, const YDPoint2D& p, bool labelOnly, int32_t vertDistribute);
  void SetLabelPoint(size_t entry, const YDPoint2D& p, bool labelOnly);
  YDPoint2D LocalToPlanar(size_t entry, const YDPoint2D& local) const;
  YDPoint2D PlanarToLocal(size_t entry, const YDPoint2D& p) const;

  void CollectPoints(PointList& starts, PointList& shoulders, LabelList& labels, bool labelOnly) const;
  void RecordBeforeChange(size_t entry) const;
  void Select(size_t entry) const;

 private:
  // An elevation benchmark's shoulder: offset from its line once it lies at
  // least the least height above or below it, the length following.
  void SetBenchmarkShoulder(size_t entry, const YDPoint2D& p, int32_t vertDistribute);
  bool Prepare(SLeaderLineEntry& entry) const;

  std::vector<SLeaderLineEntry> fEntries;
  YDTransformMatrix fViewMatrix;
  bool fUsePlane = false;
  int32_t fPlaneRef = 0;
  YDTransformMatrix fPlaneMatrix;
};

// The module's one selection, handed from the menu command to the tool.
CLeaderLinesSelection& GetLeaderLinesSelection();

}  // namespace AlignLeaderLines

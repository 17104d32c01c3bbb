// Boolean operations and clipping for the SDK's plane polygons. An operation
// object is built around one polygon, the operand (B), and applied to other
// polygons, each the argument (A) of one call.
//
// Area operations (union, intersection, exclusive or, differences,
// smoothing) run on the boolean engine the object owns, at 10^10 integer
// units per drawing unit with vertices closer than 1e-7 snapped together,
// after cheap containment shortcuts; a pair far from the origin is moved
// towards it first. Curves count as corners, and every result vertex is a
// corner. Each result is one ring, its holes linked in by zero-width bridges.
// Coordinates that leave the engine's range after scaling, or that are not
// finite, make the operation answer false with nothing appended.
//
// Clipping of outlines and polylines (the parts inside or outside the
// operand, an outline cut by a set of polygons, self-intersecting outlines
// split into loops) is the class's own code on lists of vertex nodes.
//
// The engine reports through one process-wide engine pointer, set at the
// start of each engine operation: operations must not run on two threads at
// once.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"

class Bool_Engine;

namespace YDFC::Math {

class YDPolygonOperation {
 public:
  // One vertex of a clipping list. next is an index into the list's nodes,
  // -1 at the end of an open list.
  struct SVertexNode {
    int64_t index = 0;
    uint8_t inserted = 0;
    uint8_t onBoundary = 0;
    uint8_t inside = 0;
    int64_t next = -1;
    YDPoint2D point;
    double z = 0;
    int32_t vertexType = kVertexCorner;
    double arcRadius = 0;
    bool visible = true;
  };
  struct SNodeList {
    std::vector<SVertexNode> nodes;
    int64_t head = -1;
  };

  // Integer units per drawing unit of the area operations.
  static constexpr double kScale = 1e10;
  // Pairs whose operand centroid is farther from the origin are moved first.
  static constexpr double kFarFromOrigin = 4e8;

  explicit YDPolygonOperation(const YDPolygon2D* operand);
  virtual ~YDPolygonOperation();
  YDPolygonOperation(const YDPolygonOperation&) = delete;
  YDPolygonOperation& operator=(const YDPolygonOperation&) = delete;

  // ---- area operations: true on success; the engine clears out first ----
  bool Union(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);
  bool UnionChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint, bool& operandInside);
  bool Intersect(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);
  bool IntersectChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint);
  bool ExclusiveOr(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);
  bool Subtract(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);
  bool SubtractChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint);
  bool SubtractFromOperand(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);

  // ---- clipping: pieces are appended; true when out is not empty ----
  bool ClipInside(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);
  bool ClipInsideChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);
  bool ClipOutside(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);
  bool ClipOutsideChecked(const YDPolygon2D& a, std::vector<YDPolygon2D>& out);

  // ---- one-shot and set operations ----
  static bool IntersectPolygons(std::vector<YDPolygon2D>& out, const YDPolygon2D& a, const YDPolygon2D& b);
  static bool UnionToPolygon(YDPolygon2D& out, const YDPolygon2D& a, const YDPolygon2D& b);
  static bool SubtractPolygons(std::vector<YDPolygon2D>& out, const YDPolygon2D& a, const YDPolygon2D& b);
  static bool ClipPolylineInside(std::vector<YDPolygon2D>& out, const YDPolygon2D& a, const YDPolygon2D& b);
  // The same, a vertex of a (or the middle of an edge of a) within
  // boundaryEps of b's outline counting as on it (never less than the
  // operation's own node tolerance): a line that follows the outline that
  // closely is kept whole.
  static bool ClipPolylineInside(std::vector<YDPolygon2D>& out, const YDPolygon2D& a, const YDPolygon2D& b,
                                 double boundaryEps);
  // The engine's smoothing with value as its smoothing aberration: vertices
  // closer than value to their neighbours or to the line through them go.
  // out becomes the first result polygon; false for fewer than two vertices
  // or an engine error (a negative or non-finite value).
  static bool SmoothenPolygon(YDPolygon2D& out, const YDPolygon2D& a, double value);
  static void SplitOutline(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                           const std::vector<YDPolygon2D>& set);
  static void ClipOutsideAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                             const std::vector<YDPolygon2D>& set);
  static bool SubtractAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                          const std::vector<YDPolygon2D>& set);
  static bool IntersectAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                           const std::vector<YDPolygon2D>& set);
  static bool UnionAll(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon,
                       const std::vector<YDPolygon2D>& set);
  static void SplitSelfIntersecting(std::vector<YDPolygon2D>& out, const YDPolygon2D& polygon);
  static void JoinTouchingPieces(std::vector<YDPolygon2D>& pieces, bool vertexData);
  static bool OutlinesCross(const YDPolygon2D& a, const YDPolygon2D& b);

 protected:
  virtual void CollectInsideRuns(SNodeList& list);
  virtual void CollectOutsideRuns(SNodeList& list);
  virtual void AddNodeVertex(const SVertexNode& node);
  virtual void FinishPiece(bool closed);

  static SNodeList BuildNodeList(const YDPolygon2D& polygon);
  // The nodes of a 3D outline carry its heights, so crossings inserted into
  // the list get heights interpolated along their edges; every node is a
  // corner.
  static SNodeList BuildNodeList(const YDPolygon3D& polygon);
  static void InsertCrossingsLoose(SNodeList& list, const YDPolygon2D& cutter, int64_t& count);

 private:
  enum class EOp { Union, Intersect, Xor, AMinusB, BMinusA };
  static std::unique_ptr<Bool_Engine> MakeEngine();
  static bool RunEngine(Bool_Engine& engine, EOp op, const YDPolygon2D& a, const YDPolygon2D& b, std::vector<YDPolygon2D>& out,
                        bool recentre);
  enum class ECheck { Union, Intersect, Subtract };
  bool Checked(ECheck kind, const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool& disjoint,
               bool* operandInside);
  void InsertCrossingsStrict(SNodeList& list, int64_t& count) const;
  void Classify(SNodeList& list) const;
  bool Clip(const YDPolygon2D& a, std::vector<YDPolygon2D>& out, bool inside);

  Bool_Engine* fEngine;
  const YDPolygon2D* fOperand;
  std::vector<YDPolygon2D>* fOutput = nullptr;
  YDPolygon2D fPiece;
  // How near a vertex of the clipped outline must be to the operand's
  // outline to count as on it; 0 means the node tolerance.
  double fBoundaryEps = 0;
};

}  // namespace YDFC::Math

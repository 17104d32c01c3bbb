// Straight (host type 68) and round (89) walls: creation, end points,
// heights, thickness, components, the breaks along a wall (inserted objects,
// height points and the host's other kinds), and geometry derived from them.
// Offsets along a wall run from its start point, along the arc for a round
// wall.
#pragma once

#include <cstdint>
#include <vector>

#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/StringConv.h"

namespace YDFC::Math {
class YDPolygon2D;
class YDPolygon3D;
}  // namespace YDFC::Math

namespace YDFC::YDObjects {

// One break: kind 1 inserted object (its data begins with the object's
// handle), 3 height point (a double height, then a one-byte top flag); 2 and
// 4 the host's. The data block is copied unchanged from and to the host.
struct WallBreakRecord {
  int64_t index = 0;
  double offset = 0;
  uint8_t data[32] = {};

  KDObjectHandle GetObject() const;
  void SetObject(KDObjectHandle h);
  double GetPeakHeight() const;
  void SetPeakHeight(double height);
  bool IsTopPeak() const { return data[8] != 0; }
  void SetTopPeak(bool top) { data[8] = top ? 1 : 0; }
};
using WallBreakList = std::vector<WallBreakRecord>;

// One layer of a wall, read and written as a whole.
struct WallComponentRecord {
  TXString name;
  double value = 0;
  int32_t valueA = 0;
  int32_t valueB = 0;
  int32_t fill = 0;
  Tools::CRGBColor fillFore, fillBack;
  uint8_t leftByteA = 0, leftByteB = 0;
  int32_t leftValue = 0;
  Tools::CRGBColor leftPenFore, leftPenBack;
  uint8_t rightByteA = 0, rightByteB = 0;
  int32_t rightValue = 0;
  Tools::CRGBColor rightPenFore, rightPenBack;
};

class IWallBreakListener {
 public:
  virtual ~IWallBreakListener() = default;
  virtual void OnSymbolBreak(const WallBreakRecord&) {}
  virtual void OnKind2Break(const WallBreakRecord&) {}
  virtual void OnKind4Break(const WallBreakRecord&) {}
  virtual void OnPeakBreak(const WallBreakRecord&) {}
};

// Sorts breaks into the caller's lists by kind; a null list ignores its kind.
class YDWallDefaultBreakEnumerator : public IWallBreakListener {
 public:
  YDWallDefaultBreakEnumerator(WallBreakList* symbols, WallBreakList* kind2, WallBreakList* kind4, WallBreakList* peaks)
      : fSymbols(symbols), fKind2(kind2), fKind4(kind4), fPeaks(peaks) {}
  void OnSymbolBreak(const WallBreakRecord& r) override { Add(fSymbols, r); }
  void OnKind2Break(const WallBreakRecord& r) override { Add(fKind2, r); }
  void OnKind4Break(const WallBreakRecord& r) override { Add(fKind4, r); }
  void OnPeakBreak(const WallBreakRecord& r) override { Add(fPeaks, r); }

 private:
  static void Add(WallBreakList* list, const WallBreakRecord& r) {
    if (list) list->push_back(r);
  }
  WallBreakList *fSymbols, *fKind2, *fKind4, *fPeaks;
};

// The function the host calls once per break.
bool YDWallBreakDispatcher(KDObjectHandle first, int32_t index, double offset, int32_t kind, void* data,
                           CallBackBlock* sixth, void* context);

// Typed lists for the per-kind break operations.
struct WallSymbolBreaks : WallBreakList {};
struct WallKind2Breaks : WallBreakList {};
struct WallKind4Breaks : WallBreakList {};
struct WallPeakBreaks : WallBreakList {};

class YDWallObj : public YDObject {
 public:
  YDWallObj(const YDPoint2D& start, const YDPoint2D& end, double thickness);
  YDWallObj(const Math::YDLine2D& line, double thickness);
  YDWallObj(const YDPoint2D& start, const YDPoint2D& end, const YDPoint2D& through, double thickness);
  YDWallObj(const Math::YDArc2D& arc, double thickness);
  explicit YDWallObj(KDObjectHandle h) : YDObject(h) {}
  YDWallObj(const YDWallObj& other) = default;
  YDWallObj& operator=(const YDWallObj& other) = default;
  ~YDWallObj() override { fHandle = nullptr; }

  static bool IsWallObject(KDObjectHandle h);
  static bool IsRoundWall(KDObjectHandle h);
  bool IsRoundWallObject() const { return IsRoundWall(fHandle); }

  // Geometry.
  Math::YDArc2D GetArc(bool oriented) const;
  bool IsArcAlongWall() const;
  YDPoint2D GetStartPoint() const;
  YDPoint2D GetEndPoint() const;
  void GetEndPoints(YDPoint2D& start, YDPoint2D& end) const;
  int32_t SetEndPoints(const YDPoint2D& start, const YDPoint2D& end);
  void GetStartEndPoints(YDPoint2D& start, YDPoint2D& end) const { GetEndPoints(start, end); }
  int32_t SetStartEndPoints(const YDPoint2D& start, const YDPoint2D& end) { return SetEndPoints(start, end); }
  Math::YDLine2D GetLine() const;
  void GetPathPolygon(Math::YDPolygon2D& out) const;
  void GetOutlinePolygon(Math::YDPolygon2D& out) const;
  void GetMemberPolygons(std::vector<Math::YDPolygon2D>& out) const;
  bool GetSideProfile(Math::YDPolygon2D& out, bool extend) const;
  // Changes the wall and answers a copy of its footprint polygon.
  KDObjectHandle ExtractFootprintCopy();

  // Heights (start top, start bottom, end top, end bottom), thickness,
  // components.
  void GetHeights(double& startTop, double& startBottom, double& endTop, double& endBottom) const;
  bool SetHeights(double startTop, double startBottom, double endTop, double endBottom);
  double GetStartTopHeight() const;
  double GetStartBottomHeight() const;
  double GetThickness() const;
  bool SetThickness(double thickness);
  int64_t GetWallValue() const;
  void SetWallValue(int64_t value);
  int16_t GetComponentCount() const;
  WallComponentRecord GetComponent(int16_t index) const;
  void SetComponent(int16_t index, const WallComponentRecord& record);
  bool InsertComponent(int16_t index, const WallComponentRecord& record);
  bool DeleteComponent(int16_t index);

  // Breaks.
  void ForEachBreak(IWallBreakListener& listener) const;
  void GetBreaks(WallSymbolBreaks& out) const;
  void GetBreaks(WallKind2Breaks& out) const;
  void GetBreaks(WallKind4Breaks& out) const;
  void GetBreaks(WallPeakBreaks& out) const;
  int16_t AddBreak(const WallSymbolBreaks::value_type& record, int16_t kind);
  int16_t AddSymbolBreak(const WallBreakRecord& record) { return AddBreak(record, 1); }
  int16_t AddKind2Break(const WallBreakRecord& record) { return AddBreak(record, 2); }
  int16_t AddPeakBreak(const WallBreakRecord& record) { return AddBreak(record, 3); }
  int16_t AddKind4Break(const WallBreakRecord& record) { return AddBreak(record, 4); }
  int32_t SetBreak(const WallBreakRecord& record, int16_t kind);
  void DeleteBreak(int16_t index);
  // The first symbol break holding the object.
  bool FindSymbolBreak(KDObjectHandle object, WallBreakRecord& out) const;
  void SetTopProfile(const Math::YDPolygon3D& profile);
  void SetBottomProfile(const Math::YDPolygon3D& profile, bool moveTop);

  // The profile checks and the peak decisions of the profile setters.
  bool MatchProfileToWall(Math::YDPolygon3D& profile) const;
  bool FitProfileToWall(Math::YDPolygon3D& profile) const;
  // False when the vertex adds no peak; otherwise height may be corrected.
  bool CheckBottomPeak(double offset, double& height, const WallBreakList& topPeaks, double previous,
                       double length) const;
  bool CheckTopPeak(double offset, double& height, const WallBreakList& bottomPeaks, double previous,
                    double length) const;

 private:
  double Length() const;
  double OffsetOf(const Math::YDPoint3D& vertex) const;
  void CollectPeaks(WallBreakList& top, WallBreakList& bottom) const;
  void SetEdgeProfile(const Math::YDPolygon3D& profile, bool top, bool moveOther);
};

}  // namespace YDFC::YDObjects

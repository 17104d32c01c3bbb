// N-gons of a polygon object: per n-gon a list of packed edge codes naming
// the polygon edges of its outline and holes and the polygons inside it.
#pragma once

#include <cstdint>

#include "tessera/GeometryTags.h"
#include "tessera/Memory.h"

namespace Tessera {

class HyperFile;

// Edge code bits: 0-1 the polygon's side, 2-28 the polygon, 29 the last
// edge of an outline, 30 a polygon inside the n-gon, 31 a repeated polygon.
namespace NgonCode {
constexpr uint32_t kOutlineEnd = 0x20000000;
constexpr uint32_t kInner = 0x40000000;
constexpr uint32_t kRepeat = 0x80000000;
constexpr int32_t kChunk = 110133;
inline int32_t Polygon(uint32_t e) { return int32_t((e >> 2) & 0x7FFFFFF); }
inline int32_t Edge(uint32_t e) { return (e & kInner) ? -1 : int32_t(e & 3); }
inline int32_t EdgeMask(uint32_t e) { return (e & kInner) ? 0 : 1 << (e & 3); }
inline int32_t EdgeNumber(uint32_t e) { return (e & kInner) ? -1 : int32_t(e & 0x1FFFFFFF); }
inline int32_t FirstOccurrence(uint32_t e) { return (e & kRepeat) ? 0 : 1; }
inline int32_t Flag(uint32_t e) { return (e & kOutlineEnd) ? 1 : 0; }
}  // namespace NgonCode

struct NgonEdgeList {
  uint32_t* entries = nullptr;
  int32_t count = 0;

  void Init() {
    entries = nullptr;
    count = 0;
  }
  bool Alloc(int32_t n);
  void Free();
  bool CopyFrom(const NgonEdgeList* other);
  int32_t GetCount() const { return count; }
  uint32_t* GetEntryAddress(int32_t i) const { return entries ? entries + i : nullptr; }
  // Each answers -1 without an array or for an index past the end.
  int32_t GetPolygonIndex(int32_t i) const;
  int32_t GetEdgeMask(int32_t i) const;
  int32_t GetEdge(int32_t i) const;
  int32_t GetEdgeNumber(int32_t i) const;
  int32_t IsFirstOccurrence(int32_t i) const;
  int32_t GetFlag(int32_t i) const;
  int32_t GetFirstPolygonIndex() const;
  int32_t FindPolygon(int32_t polygon) const;
  // Marks every entry whose polygon an earlier entry names already.
  void MarkRepeats();
  static void GetEdgePoints(const uint32_t* entries, int32_t i, const CPolygon* polygons, int32_t* first,
                            int32_t* second);
};

class NgonList : public LibraryObject {
 public:
  static NgonList* Alloc() { return new NgonList(); }
  static void Free(NgonList*& list) { DeleteObj(list); }
  ~NgonList() { FreeAll(); }

  void FreeAll();
  int32_t GetCount() const { return count_; }
  const NgonEdgeList* GetRecords() const { return records_; }
  bool Resize(int32_t n);
  bool Append(const uint32_t* codes, int32_t n);
  int32_t FindPolygon(int32_t polygon) const;
  bool CopyTo(NgonList* dest) const;
  bool Write(HyperFile* hf) const;
  bool Read(HyperFile* hf, int32_t id, int32_t level);

  // A record from the polygons `polygons` whose outline runs through the
  // points `outline` (and a hole through `holeOutline`); its index, or -1,
  // also for a polygon index outside the object's `polygonArrayCount`: the
  // indexes come from the caller and would otherwise read past the array.
  int32_t BuildNgon(const int32_t* polygons, int32_t polygonCount, const int32_t* outline, int32_t outlineCount,
                    const CPolygon* polygonArray, int32_t polygonArrayCount, const int32_t* holes, int32_t holeCount,
                    const int32_t* holeOutline, int32_t holeOutlineCount);

 private:
  NgonEdgeList* records_ = nullptr;
  int32_t count_ = 0;
};

}  // namespace Tessera

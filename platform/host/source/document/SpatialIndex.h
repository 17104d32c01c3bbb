// The index behind Document::MembersNear: a grid of boxes of the top-level
// members of the layers. An entry is the object's bounds joined with the
// placed vertices of its path (a path object), widened a little so that a
// caller's own box of the same geometry, computed another way, lies inside.
// The document names the objects whose box may have moved (Dirty); they are
// taken up again at the next query, so a burst of changes costs one update
// per object. Undo and changes of symbol definitions (whose instances are
// not in the grid anyway, but may be members of objects that are) take the
// whole index up again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "ydhost/Document.h"

namespace ydhost {

class SpatialIndex {
 public:
  explicit SpatialIndex(Document& doc);

  bool Built() const { return fBuilt; }
  void InvalidateAll() { fBuilt = false; }
  // A top-level member of a layer whose box may have changed (or that came
  // or went).
  void Dirty(ObjectId id);
  std::vector<ObjectId> Near(ObjectId layer, const WorldRect& rect);

  // The widened box of an object as the index keeps it; false when it has
  // none (it is then always a candidate: symbols, lines and groups of lines).
  bool BoxOf(const Object& o, WorldRect& box) const;

 private:
  enum class Where : uint8_t { None, Cells, Always };
  struct Entry {
    WorldRect box{};
    ObjectId layer = 0;
    Where where = Where::None;
    bool dirty = false;
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the cells it is in
    uint32_t seen = 0;                       // the query that met it last
  };

  void Build();
  void Sync();
  void Insert(ObjectId id, ObjectId layer);
  void Remove(ObjectId id);
  Entry& At(ObjectId id);
  int32_t Cell(double v) const;
  static uint64_t Key(int32_t x, int32_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }
  std::vector<ObjectId> Walk(ObjectId layer, const WorldRect& rect) const;

  Document& fDoc;
  bool fBuilt = false;
  bool fCheck = false;  // YDHOST_CHECK_SPATIAL_INDEX
  double fCell = 1;
  size_t fIndexed = 0, fBuiltWith = 0;
  uint32_t fQuery = 0;
  std::vector<Entry> fEntries;  // by object id
  std::unordered_map<uint64_t, std::vector<ObjectId>> fCells;
  std::vector<ObjectId> fAlways;  // no finite box, symbols, boxes over many cells
  std::vector<ObjectId> fDirty;
};

}  // namespace ydhost

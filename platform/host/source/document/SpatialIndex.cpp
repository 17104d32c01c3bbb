#include "document/SpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "document/Geometry.h"
#include "ydhost/Host.h"

namespace ydhost {

namespace {

// Grid coordinates stay in this range; boxes beyond it share the edge cells.
constexpr double kCellLimit = 1e9;
// An entry over more cells than this is tested on its own at every query.
constexpr int64_t kMostCells = 1024;
// A query over more cells than this walks the entries instead.
constexpr int64_t kMostQueryCells = 4096;

bool Finite(const WorldRect& r) {
  return std::isfinite(r.left) && std::isfinite(r.right) && std::isfinite(r.top) && std::isfinite(r.bottom);
}

bool Meet(const WorldRect& a, const WorldRect& b) {
  return !(b.left > a.right || a.left > b.right || b.bottom > a.top || a.bottom > b.top);
}

// Twice the widening of the irrigation crossing search's boxes (relative,
// absolute and by magnitude), which in turn is far beyond the pick test's
// near-equality: a box of the same geometry computed elsewhere lies inside.
WorldRect Widened(const WorldRect& r) {
  const double magnitude = std::max({std::fabs(r.left), std::fabs(r.right), std::fabs(r.top), std::fabs(r.bottom)});
  const double w = 2e-6 * ((r.right - r.left) + (r.top - r.bottom)) + 2e-6 + 2e-12 * magnitude;
  return WorldRect{r.top + w, r.left - w, r.bottom - w, r.right + w};
}

WorldPt PointAt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

bool IsLayer(const Document& doc, ObjectId id) {
  const Object* o = doc.Find(id);
  return o && o->type == kLayerNode;
}

}  // namespace

SpatialIndex::SpatialIndex(Document& doc) : fDoc(doc) {
  const char* check = std::getenv("YDHOST_CHECK_SPATIAL_INDEX");
  fCheck = check && *check && *check != '0';
}

SpatialIndex::Entry& SpatialIndex::At(ObjectId id) {
  if (id >= fEntries.size()) fEntries.resize(std::max<size_t>(id + 1, fDoc.SlotCount()));
  return fEntries[id];
}

void SpatialIndex::Dirty(ObjectId id) {
  Entry& e = At(id);
  if (e.dirty) return;
  e.dirty = true;
  fDirty.push_back(id);
}

// A line, or a group holding one: the pick test meets a line along the
// whole of its infinite line, outside any box.
static bool HoldsLine(const Document& doc, const Object& o) {
  if (o.type == kLineNode) return true;
  if (o.type != kGroupNode) return false;
  for (ObjectId id = o.links.first; id; id = doc.Find(id)->links.next)
    if (HoldsLine(doc, *doc.Find(id))) return true;
  return false;
}

bool SpatialIndex::BoxOf(const Object& o, WorldRect& box) const {
  // A symbol shows its definition, which changes apart from it.
  if (o.type == kSymbolNode || HoldsLine(fDoc, o)) return false;
  bool any = false;
  WorldRect b;
  if (geom::Bounds(fDoc, o, b)) {
    box = b;
    any = true;
  }
  // The path of a path object, placed, vertices and outline both; a point
  // object's insertion point (where a module takes it to stand), even where
  // its geometry lies away from it.
  bool pathObject = false;
  if (o.type == kParametricNode)
    for (ObjectId aux = fDoc.FirstOf(o.id, ListKind::Aux); aux; aux = fDoc.Find(aux)->links.next) {
      const Object* group = fDoc.Find(aux);
      if (group->type != kGroupNode || group->tag != geom::kPathGroupTag) continue;
      pathObject = true;
      if (const Object* path = fDoc.Find(group->links.first)) {
        for (const Vertex& v : path->verts) geom::Include(box, geom::Place(o, v.pt), any);
        WorldRect p;
        if (geom::Bounds(fDoc, *path, p))
          for (WorldPt c : {PointAt(p.left, p.bottom), PointAt(p.right, p.bottom), PointAt(p.right, p.top), PointAt(p.left, p.top)})
            geom::Include(box, geom::Place(o, c), any);
      }
      break;
    }
  if (o.type == kParametricNode && !pathObject) geom::Include(box, PointAt(o.location.x, o.location.y), any);
  if (!any) return false;
  box = Widened(box);
  return true;
}

int32_t SpatialIndex::Cell(double v) const {
  return int32_t(std::floor(std::clamp(v / fCell, -kCellLimit, kCellLimit)));
}

void SpatialIndex::Insert(ObjectId id, ObjectId layer) {
  Entry& e = At(id);
  e.layer = layer;
  const Object* o = fDoc.Find(id);
  bool boxed = o && BoxOf(*o, e.box) && Finite(e.box);
  if (boxed) {
    e.x0 = Cell(e.box.left), e.x1 = Cell(e.box.right), e.y0 = Cell(e.box.bottom), e.y1 = Cell(e.box.top);
    boxed = (int64_t(e.x1) - e.x0 + 1) * (int64_t(e.y1) - e.y0 + 1) <= kMostCells;
  } else {
    // Met by every query.
    e.box = WorldRect{INFINITY, -INFINITY, -INFINITY, INFINITY};
  }
  if (boxed) {
    e.where = Where::Cells;
    for (int32_t x = e.x0; x <= e.x1; ++x)
      for (int32_t y = e.y0; y <= e.y1; ++y) fCells[Key(x, y)].push_back(id);
  } else {
    e.where = Where::Always;
    fAlways.push_back(id);
  }
  ++fIndexed;
}

void SpatialIndex::Remove(ObjectId id) {
  Entry& e = At(id);
  auto take = [id](std::vector<ObjectId>& list) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (e.where == Where::Cells) {
    for (int32_t x = e.x0; x <= e.x1; ++x)
      for (int32_t y = e.y0; y <= e.y1; ++y) {
        auto cell = fCells.find(Key(x, y));
        if (cell == fCells.end()) continue;
        take(cell->second);
        if (cell->second.empty()) fCells.erase(cell);
      }
  } else if (e.where == Where::Always) {
    take(fAlways);
  }
  if (e.where != Where::None) --fIndexed;
  e.where = Where::None;
  e.layer = 0;
}

void SpatialIndex::Build() {
  fEntries.assign(fDoc.SlotCount(), Entry{});
  fCells.clear();
  fAlways.clear();
  fDirty.clear();
  fIndexed = 0;
  // The cell: twice the middle size of the members' boxes, so that a
  // typical object is in one to four cells.
  std::vector<std::pair<ObjectId, ObjectId>> members;  // object, layer
  std::vector<double> sizes;
  for (ObjectId layer : fDoc.ListOf(0, ListKind::Layers))
    for (ObjectId id = fDoc.FirstOf(layer, ListKind::Members); id; id = fDoc.Find(id)->links.next) {
      members.emplace_back(id, layer);
      WorldRect b;
      if (BoxOf(*fDoc.Find(id), b) && Finite(b)) sizes.push_back(std::max(b.right - b.left, b.top - b.bottom));
    }
  fCell = 1;
  if (!sizes.empty()) {
    std::nth_element(sizes.begin(), sizes.begin() + long(sizes.size() / 2), sizes.end());
    const double middle = sizes[sizes.size() / 2];
    if (std::isfinite(middle) && middle > 0) fCell = 2 * middle;
  }
  fBuilt = true;
  for (auto [id, layer] : members) Insert(id, layer);
  fBuiltWith = fIndexed;
}

void SpatialIndex::Sync() {
  // Far more entries than the grid was sized for: size it again.
  if (fBuilt && fIndexed > 2 * fBuiltWith + 256) fBuilt = false;
  if (!fBuilt) {
    Build();
    return;
  }
  std::vector<ObjectId> dirty;
  dirty.swap(fDirty);
  for (ObjectId id : dirty) {
    At(id).dirty = false;
    Remove(id);
    const Object* o = fDoc.Find(id);
    if (o && o->links.list == ListKind::Members && IsLayer(fDoc, o->links.owner)) Insert(id, o->links.owner);
  }
}

std::vector<ObjectId> SpatialIndex::Walk(ObjectId layer, const WorldRect& rect) const {
  std::vector<ObjectId> out;
  for (ObjectId id = fDoc.FirstOf(layer, ListKind::Members); id; id = fDoc.Find(id)->links.next) {
    WorldRect b;
    if (!BoxOf(*fDoc.Find(id), b) || !Finite(b) || Meet(b, rect)) out.push_back(id);
  }
  return out;
}

std::vector<ObjectId> SpatialIndex::Near(ObjectId layer, const WorldRect& rect) {
  std::vector<ObjectId> out;
  if (!IsLayer(fDoc, layer)) return out;
  Sync();
  if (++fQuery == 0) {
    for (Entry& e : fEntries) e.seen = 0;
    fQuery = 1;
  }
  auto consider = [&](ObjectId id) {
    Entry& e = fEntries[id];
    if (e.seen == fQuery || e.layer != layer) return;
    e.seen = fQuery;
    if (Meet(e.box, rect)) out.push_back(id);
  };
  const bool finite = Finite(rect);
  const int32_t x0 = finite ? Cell(rect.left) : 0, x1 = finite ? Cell(rect.right) : 0;
  const int32_t y0 = finite ? Cell(rect.bottom) : 0, y1 = finite ? Cell(rect.top) : 0;
  if (!finite || (int64_t(x1) - x0 + 1) * (int64_t(y1) - y0 + 1) > kMostQueryCells) {
    for (ObjectId id = 1; id < fEntries.size(); ++id)
      if (fEntries[id].where != Where::None) consider(id);
  } else {
    for (int32_t x = x0; x <= x1; ++x)
      for (int32_t y = y0; y <= y1; ++y) {
        auto cell = fCells.find(Key(x, y));
        if (cell != fCells.end())
          for (ObjectId id : cell->second) consider(id);
      }
    for (ObjectId id : fAlways) consider(id);
  }
  std::sort(out.begin(), out.end(), [this](ObjectId a, ObjectId b) { return fDoc.Before(a, b); });
  if (fCheck) {
    std::vector<ObjectId> all = Walk(layer, rect);
    for (ObjectId id : all)
      if (!std::binary_search(out.begin(), out.end(), id, [this](ObjectId a, ObjectId b) { return fDoc.Before(a, b); })) {
        const std::string what = "spatial index: object " + std::to_string(id) + " missed";
        std::fprintf(stderr, "%s\n", what.c_str());
        if (Host* host = Host::Current()) host->Violation(what);
        return all;
      }
  }
  return out;
}

std::vector<ObjectId> Document::MembersNear(ObjectId layer, const WorldRect& rect) {
  if (!fSpatial) fSpatial = std::make_unique<SpatialIndex>(*this);
  return fSpatial->Near(layer, rect);
}

void Document::Touch(ObjectId id) {
  if (!fSpatial || !fSpatial->Built()) return;
  // Up through the containers and auxiliary owners to the member of a layer.
  for (const Object* o = Find(id); o;) {
    const Links& l = o->links;
    if (l.list == ListKind::Members || l.list == ListKind::Aux) {
      const Object* owner = Find(l.owner);
      if (l.list == ListKind::Members && owner && owner->type == kLayerNode) {
        fSpatial->Dirty(o->id);
        return;
      }
      o = owner;
    } else {
      // A symbol definition shows in its instances, wherever they are.
      if (o->type == kSymDefNode) fSpatial->InvalidateAll();
      return;
    }
  }
}

}  // namespace ydhost

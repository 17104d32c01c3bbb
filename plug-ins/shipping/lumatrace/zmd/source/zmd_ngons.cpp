// N-gon edge lists, the n-gon list of a polygon object and its builder.
#include <algorithm>
#include <climits>
#include <cstring>

#include "tessera/BaseFile.h"
#include "tessera/HyperFile.h"
#include "tessera/Ngons.h"
#include "tessera/ShellSort.h"

namespace Tessera {

bool NgonEdgeList::Alloc(int32_t n) {
  if (n <= 0) return false;
  auto* block = static_cast<uint32_t*>(AllocMemClear(int64_t(n) * 4));
  if (!block) return false;
  if (entries) FreeMem(entries);
  entries = block;
  count = n;
  return true;
}

void NgonEdgeList::Free() {
  count = 0;
  if (entries) FreeMem(entries);
}

bool NgonEdgeList::CopyFrom(const NgonEdgeList* other) {
  if (!other || !other->entries || other->count == 0) return true;
  if (!Alloc(other->count)) return false;
  std::memcpy(entries, other->entries, size_t(other->count) * 4);
  return true;
}

#define TESSERA_NGON_FIELD(name, extract)                        \
  int32_t NgonEdgeList::name(int32_t i) const {                  \
    if (!entries || i < 0 || i >= count) return -1;              \
    return extract(entries[i]);                                  \
  }
TESSERA_NGON_FIELD(GetPolygonIndex, NgonCode::Polygon)
TESSERA_NGON_FIELD(GetEdgeMask, NgonCode::EdgeMask)
TESSERA_NGON_FIELD(GetEdge, NgonCode::Edge)
TESSERA_NGON_FIELD(GetEdgeNumber, NgonCode::EdgeNumber)
TESSERA_NGON_FIELD(IsFirstOccurrence, NgonCode::FirstOccurrence)
TESSERA_NGON_FIELD(GetFlag, NgonCode::Flag)
#undef TESSERA_NGON_FIELD

int32_t NgonEdgeList::GetFirstPolygonIndex() const { return count > 0 ? GetPolygonIndex(0) : -1; }

int32_t NgonEdgeList::FindPolygon(int32_t polygon) const {
  for (int32_t i = 0; entries && i < count; ++i)
    if (NgonCode::Polygon(entries[i]) == polygon) return i;
  return -1;
}

void NgonEdgeList::MarkRepeats() {
  for (int32_t i = 0; entries && i < count; ++i) entries[i] &= ~NgonCode::kRepeat;
  for (int32_t i = 0; entries && i < count; ++i) {
    if (entries[i] & NgonCode::kRepeat) continue;
    const int32_t p = NgonCode::Polygon(entries[i]);
    for (int32_t j = i + 1; j < count; ++j)
      if (NgonCode::Polygon(entries[j]) == p) entries[j] |= NgonCode::kRepeat;
  }
}

void NgonEdgeList::GetEdgePoints(const uint32_t* entries, int32_t i, const CPolygon* polygons, int32_t* first,
                                 int32_t* second) {
  const uint32_t e = entries[i];
  if (e & NgonCode::kInner) {
    *first = *second = INT32_MAX;
    return;
  }
  const CPolygon& p = polygons[NgonCode::Polygon(e)];
  switch (e & 3) {
    case 0: *first = p.a, *second = p.b; break;
    case 1: *first = p.b, *second = p.c; break;
    case 2: *first = p.c, *second = p.d; break;
    default: *first = p.d, *second = p.a; break;
  }
}

// ---------------------------------------------------------------------------

void NgonList::FreeAll() {
  for (int32_t i = 0; i < count_; ++i) records_[i].Free();
  if (records_) FreeMem(records_);
  count_ = 0;
}

bool NgonList::Resize(int32_t n) {
  if (n == count_) return true;
  if (n < 1) {
    FreeAll();
    return true;
  }
  auto* block = static_cast<NgonEdgeList*>(AllocMemClear(int64_t(n) * int64_t(sizeof(NgonEdgeList))));
  if (!block) return false;
  const int32_t kept = std::min(n, count_);
  if (records_) std::memcpy(static_cast<void*>(block), records_, size_t(kept) * sizeof(NgonEdgeList));
  for (int32_t i = kept; i < count_; ++i) records_[i].Free();
  if (records_) FreeMem(records_);
  records_ = block;
  count_ = n;
  return true;
}

bool NgonList::Append(const uint32_t* codes, int32_t n) {
  if (n <= 0) return false;
  NgonEdgeList fresh;
  if (!fresh.Alloc(n)) return false;
  if (!Resize(count_ + 1)) {
    fresh.Free();
    return false;
  }
  if (codes) std::memcpy(fresh.entries, codes, size_t(n) * 4);
  fresh.MarkRepeats();
  records_[count_ - 1] = fresh;
  return true;
}

int32_t NgonList::FindPolygon(int32_t polygon) const {
  for (int32_t i = 0; i < count_; ++i)
    if (records_[i].FindPolygon(polygon) >= 0) return i;
  return -1;
}

bool NgonList::CopyTo(NgonList* dest) const {
  if (!dest) return false;
  // Copied onto itself, freeing the destination first would free the very
  // records to be copied: the list is already its own copy.
  if (dest == this) return true;
  dest->FreeAll();
  if (count_ == 0) return true;
  if (!dest->Resize(count_)) return false;
  for (int32_t i = 0; i < count_; ++i)
    if (!dest->records_[i].CopyFrom(&records_[i])) return false;
  return true;
}

bool NgonList::Write(HyperFile* hf) const {
  if (count_ == 0) return true;
  if (!hf->WriteChunkStart(NgonCode::kChunk, 1) || !hf->WriteInt32(count_)) return false;
  for (int32_t i = 0; i < count_; ++i) {
    if (!hf->WriteInt32(records_[i].count)) return false;
    for (int32_t e = 0; e < records_[i].count; ++e)
      if (!hf->WriteUInt32(records_[i].entries[e])) return false;
  }
  return hf->WriteChunkEnd();
}

bool NgonList::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (id != NgonCode::kChunk) return false;
  FreeAll();
  if (level == 1) {
    int32_t n = 0;
    if (!hf->ReadInt32(&n)) return false;
    // Every record takes at least its tagged count in the stream.
    if (!hf->CountFits(n, 5) || (n != 0 && !Resize(n))) {
      hf->SetError(kFileErrMemory);
      return false;
    }
    // A failed count or code read leaves its error on the stream and fails
    // the read here: reading on would take records from past the data and
    // skipping to the chunk end cannot succeed.
    for (int32_t r = 0; r < n; ++r) {
      int32_t codes = 0;
      if (!hf->ReadInt32(&codes)) return false;
      if (codes == 0) continue;
      if (!hf->CountFits(codes, 5) || !records_[r].Alloc(codes)) {
        hf->SetError(kFileErrMemory);
        return false;
      }
      for (int32_t e = 0; e < codes; ++e)
        if (!hf->ReadUInt32(&records_[r].entries[e])) return false;
    }
  }
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// Building

namespace {

struct BuildEdge {
  int32_t start, end;
  uint32_t code;
};

// A growing array of the builder's edges on the library's memory.
struct EdgeArray {
  BuildEdge* items = nullptr;
  int32_t count = 0, capacity = 0;
  ~EdgeArray() {
    if (items) FreeMem(items);
  }
  bool Add(int32_t start, int32_t end, uint32_t code) {
    if (count == capacity) {
      const int32_t grown = capacity ? capacity * 2 : 16;
      auto* fresh = static_cast<BuildEdge*>(AllocMem(int64_t(grown) * int64_t(sizeof(BuildEdge))));
      if (!fresh) return false;
      if (items) {
        std::memcpy(fresh, items, size_t(count) * sizeof(BuildEdge));
        FreeMem(items);
      }
      items = fresh;
      capacity = grown;
    }
    items[count++] = {start, end, code};
    return true;
  }
  void RemoveAt(int32_t i) {
    std::memmove(items + i, items + i + 1, size_t(count - i - 1) * sizeof(BuildEdge));
    --count;
  }
  // The first edge starting at `point` (the array is sorted by start).
  int32_t FirstFrom(int32_t point) const {
    int32_t lo = 0, hi = count;
    while (lo < hi) {
      const int32_t mid = (lo + hi) / 2;
      if (items[mid].start < point) lo = mid + 1;
      else hi = mid;
    }
    return lo;
  }
};

bool AddPolygonEdges(EdgeArray* edges, const CPolygon& p, int32_t i) {
  const uint32_t base = uint32_t(i) * 4;
  return edges->Add(p.a, p.b, base) && edges->Add(p.b, p.c, base + 1) && edges->Add(p.d, p.a, base + 3) &&
         (p.c == p.d || edges->Add(p.c, p.d, base + 2));
}

}  // namespace

int32_t NgonList::BuildNgon(const int32_t* P, int32_t np, const int32_t* Q, int32_t nq, const CPolygon* polygons,
                            int32_t polygonCount, const int32_t* H, int32_t nh, const int32_t* S, int32_t ns) {
  if (!P || !Q || np <= 0 || nq < 1 || !polygons) return -1;
  for (int32_t i = 0; i < np; ++i)
    if (P[i] < 0 || P[i] >= polygonCount) return -1;
  for (int32_t i = 0; H && i < nh; ++i)
    if (H[i] < 0 || H[i] >= polygonCount) return -1;
  uint8_t* selected = nullptr;
  int32_t maxPolygon = 0;
  for (int32_t i = 0; i < np; ++i) maxPolygon = std::max(maxPolygon, P[i]);
  const bool holes = H && S && nh > 0 && ns > 0;
  for (int32_t i = 0; holes && i < nh; ++i) maxPolygon = std::max(maxPolygon, H[i]);
  selected = static_cast<uint8_t*>(AllocMemClear(int64_t(maxPolygon) + 1));
  uint32_t* codes = static_cast<uint32_t*>(AllocMem(int64_t(nq + (holes ? ns : 0) + np + (holes ? nh : 0)) * 4));
  EdgeArray outer, inner;
  auto fail = [&] {
    if (selected) FreeMem(selected);
    if (codes) FreeMem(codes);
    return -1;
  };
  if (!selected || !codes) return fail();
  auto byStart = [](const BuildEdge& a, const BuildEdge& b) { return a.start < b.start; };
  for (int32_t i = 0; i < np; ++i) {
    if (P[i] < 0) return fail();
    selected[P[i]] = 1;
    if (!AddPolygonEdges(&outer, polygons[P[i]], P[i])) return fail();
  }
  ShellSort(outer.items, outer.count, byStart);
  if (holes) {
    for (int32_t i = 0; i < nh; ++i) {
      if (H[i] < 0) return fail();
      selected[H[i]] = 1;
      if (!AddPolygonEdges(&inner, polygons[H[i]], H[i])) return fail();
    }
    ShellSort(inner.items, inner.count, byStart);
  }
  int32_t n = 0;
  // Walks one outline through its points, taking an edge for each step.
  auto walk = [&](EdgeArray& edges, const int32_t* points, int32_t count, bool hole) {
    for (int32_t k = 0; k < count; ++k) {
      const int32_t p = points[k], e = points[k + 1 < count ? k + 1 : 0];
      int32_t found = -1;
      for (int32_t j = edges.FirstFrom(p); j < edges.count && edges.items[j].start == p; ++j) {
        const int32_t end = edges.items[j].end;
        if (hole ? ((k + 1 < count && end == points[k + 1]) || end == points[0]) : end == e) {
          found = j;
          break;
        }
      }
      if (found < 0) return false;
      codes[n++] = edges.items[found].code;
      selected[NgonCode::Polygon(edges.items[found].code)] = 0;
      edges.RemoveAt(found);
    }
    codes[n - 1] |= NgonCode::kOutlineEnd;
    return true;
  };
  if (!walk(outer, Q, nq, false)) return fail();
  if (holes && !walk(inner, S, ns, true)) return fail();
  for (int32_t p = 0; p <= maxPolygon; ++p)
    if (selected[p]) codes[n++] = uint32_t(p) * 4 | NgonCode::kInner;
  const bool ok = Append(codes, n);
  FreeMem(selected);
  FreeMem(codes);
  return ok ? count_ - 1 : -1;
}

}  // namespace Tessera

// Clouds, cloud groups, level-of-detail objects, mesh deformers and
// instances: defaults, stored forms and copies of their node data.
#include <cmath>
#include <cstring>
#include <new>

#include "tessera/BaseContainer.h"
#include "tessera/HyperFile.h"
#include "tessera/ObjectKinds.h"
#include "tessera/RangeData.h"

namespace Tessera {
namespace {

constexpr int32_t kRangeType = 431000178;

BaseContainer* Container(const NodeData* d) { return d->GetNode() ? d->GetNode()->GetDataContainer() : nullptr; }

template <typename T>
T* AllocArray(int64_t n) {
  return n > 0 ? static_cast<T*>(AllocMemClear(n * int64_t(sizeof(T)))) : nullptr;
}

// Link records: a chunk of their own holding the link and three numbers.
bool WriteLinkRecord(HyperFile* hf, const MeshDeformerLink& r) {
  if (!r.link) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  return hf->WriteChunkStart(ObjectKindIds::kLinkRecordChunk, 2) && hf->WriteUInt32(r.u1) && hf->WriteInt64(r.i1) &&
         r.link->Write(hf) && hf->WriteUInt32(r.u2) && hf->WriteChunkEnd();
}

bool ReadLinkRecord(HyperFile* hf, MeshDeformerLink& r) {
  uint8_t tag = 0;
  if (!hf->ReadChunkStart(&tag) || tag != kTagChunkStart) return true;
  int32_t id = 0, level = 0;
  if (!hf->ReadChunkIds(&id, &level) || id != ObjectKindIds::kLinkRecordChunk) return false;
  if (!r.link && !(r.link = BaseLink::Alloc())) return false;
  if (!hf->ReadUInt32(&r.u1) || !hf->ReadInt64(&r.i1) || !r.link->Read(hf)) return false;
  if (level >= 2 && !hf->ReadUInt32(&r.u2)) return false;
  return hf->SkipChunk();
}

bool CopyLinkRecord(const MeshDeformerLink& from, MeshDeformerLink& to, TransArray* trans) {
  if (from.link) {
    if (!to.link && !(to.link = BaseLink::Alloc())) return false;
    from.link->CopyTo(to.link, &trans);
  } else if (to.link) {
    to.link->Clear();
  }
  to.u1 = from.u1, to.i1 = from.i1, to.u2 = from.u2;
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Cloud

CloudData::~CloudData() { FreeGrid(); }

void CloudData::FreeGrid() {
  if (grid_) FreeMem(grid_);
  grid_ = nullptr;
  length_ = 0;
}

bool CloudData::Init(BaseList2D* node) {
  BaseContainer* c = node ? node->GetDataContainer() : nullptr;
  if (!c) return false;
  c->SetBool(2002, false);
  c->SetFloat(2000, 0.5);
  c->SetFloat(2007, 6000);
  c->SetFloat(2003, 1000);
  c->SetFloat(2004, 900);
  c->SetFloat(2006, 2700);
  const double s95 = double(0.95f);
  c->SetVector(2005, Vector(s95, s95, s95));
  c->SetBool(2011, false);
  c->SetFloat(2009, 500);
  c->SetInt32(2012, 0);
  c->SetFloat(2013, double(0.57f));
  c->SetFloat(2014, double(0.77f));
  c->SetFloat(2016, 0.5);
  c->SetFloat(2017, 1);
  c->SetFloat(2018, double(0.8f));
  c->SetVector(2015, Vector(10, 10, 10));
  SetGridSize(60, 15, 50, false);
  return true;
}

bool CloudData::SetGridSize(int32_t nx, int32_t ny, int32_t nz, bool keep) {
  const int64_t xy = int64_t(nx) * ny, xz = int64_t(nx) * nz, yz = int64_t(ny) * nz, xyz = xy * nz;
  for (int64_t p : {xy, xz, yz, xyz})
    if (p < 0 || p > 2147483647) return false;
  const int64_t points = (int64_t(nx) + 1) * (int64_t(ny) + 1) * (int64_t(nz) + 1);
  if (points <= 0 || points > 2147483647) return false;
  auto* grid = static_cast<uint8_t*>(AllocMemClear(points));
  if (!grid) return false;
  const int64_t oldPoints = (int64_t(countX_) + 1) * (int64_t(countY_) + 1) * (int64_t(countZ_) + 1);
  // The old grid is interpolated only when its length is the one its
  // counts name, so that a grid read from a file cannot be read past.
  if (keep && grid_ && length_ == oldPoints && nx > 0 && ny > 0 && nz > 0) {
    const int32_t ox = countX_, oy = countY_, oz = countZ_;
    auto at = [&](int64_t i, int64_t j, int64_t k) { return double(grid_[i + (ox + 1) * (j + (oy + 1) * k)]); };
    for (int32_t k = 0; k <= nz; ++k)
      for (int32_t j = 0; j <= ny; ++j)
        for (int32_t i = 0; i <= nx; ++i) {
          const double x = double(i) / nx * ox, y = double(j) / ny * oy, z = double(k) / nz * oz;
          const int64_t x0 = int64_t(std::floor(x)), y0 = int64_t(std::floor(y)), z0 = int64_t(std::floor(z));
          const double fx = x - x0, fy = y - y0, fz = z - z0;
          double sum = 0;
          for (int32_t dz = 0; dz <= 1; ++dz)
            for (int32_t dy = 0; dy <= 1; ++dy)
              for (int32_t dx = 0; dx <= 1; ++dx) {
                if (x0 + dx > ox || y0 + dy > oy || z0 + dz > oz) continue;
                const double w = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) * (dz ? fz : 1 - fz);
                sum += w * at(x0 + dx, y0 + dy, z0 + dz);
              }
          grid[i + int64_t(nx + 1) * (j + int64_t(ny + 1) * k)] = uint8_t(sum < 0 ? 0 : sum > 255 ? 255 : sum);
        }
  }
  countX_ = nx, countY_ = ny, countZ_ = nz;
  FreeGrid();
  grid_ = grid;
  length_ = points;
  return true;
}

bool CloudData::Write(HyperFile* hf) {
  hf->WriteBool(flag_);
  hf->WriteInt32(countX_);
  hf->WriteInt32(countY_);
  hf->WriteInt32(countZ_);
  hf->WriteMemory(grid_, length_);
  hf->WriteInt32(extraA_);
  hf->WriteInt32(extraB_);
  return true;
}

bool CloudData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  FreeGrid();
  if (level >= 0) {
    hf->ReadBool(&flag_);
    hf->ReadInt32(&countX_);
    hf->ReadInt32(&countY_);
    hf->ReadInt32(&countZ_);
    void* block = nullptr;
    int64_t n = 0;
    if (hf->ReadMemory(&block, &n)) {
      grid_ = static_cast<uint8_t*>(block);
      length_ = block ? n : 0;
    }
  }
  if (level >= 1) {
    hf->ReadInt32(&extraA_);
    hf->ReadInt32(&extraB_);
  } else {
    extraA_ = extraB_ = -1;
  }
  // What was read stays; the element's chunk reader passes over the rest.
  return false;
}

bool CloudData::CopyTo(PrivateChunk* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<CloudData*>(dest);
  if (!d) return false;
  d->FreeGrid();
  if (grid_ && length_ > 0) {
    d->grid_ = static_cast<uint8_t*>(AllocMemClear(length_));
    if (d->grid_) {
      std::memcpy(d->grid_, grid_, size_t(length_));
      d->length_ = length_;
    }
  }
  d->extraA_ = extraA_, d->extraB_ = extraB_, d->flag_ = flag_;
  d->countX_ = countX_, d->countY_ = countY_, d->countZ_ = countZ_;
  return true;
}

// ---------------------------------------------------------------------------
// Cloud group

bool CloudGroupData::Init(BaseList2D* node) {
  BaseContainer* c = node ? node->GetDataContainer() : nullptr;
  if (!c) return false;
  c->SetFloat(2009, 550);
  c->SetFloat(2010, 650);
  c->SetFloat(2000, 400);
  c->SetFloat(2001, 500);
  c->SetFloat(2003, 2600);
  c->SetFloat(2004, 2800);
  const double s9 = double(0.9f);
  c->SetVector(2005, Vector(s9, s9, s9));
  c->SetVector(2006, Vector(1, 1, 1));
  c->SetFloat(2007, 2400);
  c->SetFloat(2008, 3000);
  return true;
}

bool CloudGroupData::Write(HyperFile* hf) {
  hf->WriteBool(flag);
  return true;
}

bool CloudGroupData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (level >= 0) hf->ReadBool(&flag);
  return false;
}

bool CloudGroupData::CopyTo(PrivateChunk* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<CloudGroupData*>(dest);
  if (d) d->flag = flag;
  return true;
}

// ---------------------------------------------------------------------------
// Level of detail

bool LodObjectData::Init(BaseList2D* node) {
  BaseContainer* c = node ? node->GetDataContainer() : nullptr;
  if (!c) return false;
  c->SetInt32(1000, 0);
  c->SetInt32(1003, 0);
  c->SetBool(1004, false);
  c->SetInt32(1001, 0);
  c->SetFloat(1005, 200);
  c->SetFloat(1006, 500);
  c->SetBool(1008, false);
  c->SetFloat(1009, 100);
  c->SetFloat(1010, 200);
  c->SetBool(1015, true);
  c->SetInt32(1007, 1);
  for (int32_t id : {1002, 12001, 12002, 12003}) {
    GeData table;
    if (!table.InitCustomEmpty(kRangeType)) return false;
    auto* range = static_cast<RangeData*>(table.GetCustomData());
    if (!range || !range->SetRangeCount(1)) return false;
    c->SetData(id, table);
  }
  c->SetInt32(12000, -1);
  return true;
}

RangeData* LodObjectData::GetTable(int32_t id) const {
  BaseContainer* c = Container(this);
  return c ? static_cast<RangeData*>(c->GetCustomData(id, kRangeType)) : nullptr;
}

bool LodObjectData::GetParameter(const ParamPath& id, GeData* out) {
  BaseContainer* c = Container(this);
  RangeData* table = GetTable();
  if (!c || !table || id.GetLevel(0).id != 1007) return false;
  *out = GeData(c->GetInt32(1001) != 0 ? table->GetRangeCount() : c->GetInt32(1007));
  return true;
}

bool LodObjectData::SetParameter(const ParamPath& id, const GeData& value) {
  BaseContainer* c = Container(this);
  RangeData* table = GetTable();
  if (!c || !table) return false;
  const int32_t first = id.GetLevel(0).id;
  const int32_t v = value.GetIntValue();
  if (first == 1007) {
    if (c->GetInt32(1001) != 0) {
      c->SetInt32(1007, v);
      return true;
    }
    if (!table->SetRangeCount(v)) return false;
    table->SelectRange(c->GetInt32(1003));
    return false;
  }
  if (first == 1003 && c->GetInt32(1001) == 0 && c->GetInt32(1000) != 0) table->SelectRange(v);
  return false;
}

int32_t LodObjectData::GetCurrentLevel() const {
  BaseContainer* c = Container(this);
  if (!c) return 0;
  if (c->GetInt32(1001) == 0) return c->GetInt32(1003);
  RangeData* table = GetTable();
  return table ? table->FindRange(table->GetValue()) : 0;
}

int32_t LodObjectData::GetLevelCount() const {
  BaseContainer* c = Container(this);
  if (!c) return 0;
  if (c->GetInt32(1001) != 0) {
    RangeData* table = GetTable();
    return table ? table->GetRangeCount() : 0;
  }
  GeData v;
  return GetNode()->GetParameter(ParamPath(1007), &v) ? v.GetIntValue() : 0;
}

// ---------------------------------------------------------------------------
// Mesh deformer

bool MeshDeformerWeightList::SetFromDense(const double* values, int32_t n) {
  Release();
  int32_t positive = 0;
  for (int32_t i = 0; i < n; ++i)
    if (values[i] > 0) ++positive;
  if (positive == 0) return true;
  pairs = AllocArray<MeshDeformerPair>(positive);
  if (!pairs) return false;
  for (int32_t i = 0; i < n; ++i)
    if (values[i] > 0) pairs[count++] = {i, float(values[i])};
  return true;
}

Vector MeshDeformerWeightList::Evaluate(const Vector* points, int32_t pointCount) const {
  Vector sum(0, 0, 0);
  if (!points) return sum;
  for (int32_t i = 0; i < count; ++i) {
    if (uint32_t(pairs[i].index) >= uint32_t(pointCount)) continue;
    const Vector& p = points[pairs[i].index];
    sum = Vector(sum.x + p.x * pairs[i].weight, sum.y + p.y * pairs[i].weight, sum.z + p.z * pairs[i].weight);
  }
  return sum;
}

bool MeshDeformerObjectData::Init(BaseList2D* node) {
  BaseContainer* c = node ? node->GetDataContainer() : nullptr;
  if (!c) return false;
  c->SetBool(1009, false);
  c->SetFloat(1004, 1);
  c->SetFloat(1005, 0.1);
  c->SetInt32(1006, 0);
  flags_ = 0;
  return true;
}

int64_t MeshDeformerObjectData::GetHeldBytes() const {
  int64_t bytes = 0;
  for (int32_t b = 0; b < bindings_.GetCount(); ++b) {
    const MeshDeformerBinding* binding = bindings_.At(b);
    bytes += 24 * int64_t(binding->pointCount);
    for (int32_t l = 0; l < binding->layers.GetCount(); ++l) {
      const MeshDeformerLayer* layer = binding->layers.At(l);
      for (int32_t w = 0; w < layer->lists.GetCount(); ++w) bytes += 8 * int64_t(layer->lists.At(w)->count);
      if (layer->anchors) bytes += 56 * int64_t(layer->anchorCount);
    }
  }
  return bytes;
}

bool MeshDeformerObjectData::GetParameter(const ParamPath& id, GeData* out) {
  if (id.GetLevel(0).id != 1003) return false;
  *out = GeData(String::FromInt64(GetHeldBytes()));
  return true;
}

bool MeshDeformerObjectData::Write(HyperFile* hf) {
  if (!hf->WriteUInt32(flags_) || !hf->WriteInt32(entries_.GetCount())) return false;
  for (int32_t i = 0; i < entries_.GetCount(); ++i)
    if (!hf->WriteInt64(entries_.At(i)->e2) || !WriteLinkRecord(hf, entries_.At(i)->record)) return false;
  if (!hf->WriteInt32(bindings_.GetCount())) return false;
  for (int32_t b = 0; b < bindings_.GetCount(); ++b) {
    const MeshDeformerBinding* binding = bindings_.At(b);
    if (!WriteLinkRecord(hf, binding->record) || !hf->WriteVectors(binding->points, binding->pointCount) ||
        !hf->WriteInt32(binding->layers.GetCount()))
      return false;
    for (int32_t l = 0; l < binding->layers.GetCount(); ++l) {
      const MeshDeformerLayer* layer = binding->layers.At(l);
      if (!hf->WriteFloat(layer->value) || !hf->WriteInt32(layer->lists.GetCount())) return false;
      for (int32_t w = 0; w < layer->lists.GetCount(); ++w) {
        const MeshDeformerWeightList* list = layer->lists.At(w);
        if (!hf->WriteInt32(list->count)) return false;
        for (int32_t p = 0; p < list->count; ++p)
          if (!hf->WriteInt32(list->pairs[p].index) || !hf->WriteFloat32(list->pairs[p].weight)) return false;
      }
      if (!hf->WriteInt32(layer->anchors ? layer->anchorCount : 0)) return false;
      for (int32_t a = 0; layer->anchors && a < layer->anchorCount; ++a) {
        const MeshDeformerAnchor& an = layer->anchors[a];
        if (!hf->WriteInt32(an.a1) || !hf->WriteInt32(an.a2) || !hf->WriteFloat(an.d) || !hf->WriteFloat32(an.f1) ||
            !hf->WriteFloat32(an.f2) || !hf->WriteFloat32(an.f3) || !hf->WriteVector(an.v))
          return false;
      }
    }
  }
  return true;
}

bool MeshDeformerObjectData::ReadData(HyperFile* hf, int32_t, int32_t) {
  // Counts are held to what the stream can carry before records are made.
  int32_t n = 0;
  if (!hf->ReadUInt32(&flags_) || !hf->ReadInt32(&n) || !hf->CountFits(n, 9)) return false;
  for (int32_t i = 0; i < n; ++i) {
    MeshDeformerEntry* e = entries_.Append();
    if (!e || !hf->ReadInt64(&e->e2) || !ReadLinkRecord(hf, e->record)) return false;
  }
  if (!hf->ReadInt32(&n) || !hf->CountFits(n, 5)) return false;
  for (int32_t b = 0; b < n; ++b) {
    MeshDeformerBinding* binding = bindings_.Append();
    if (!binding || !ReadLinkRecord(hf, binding->record)) return false;
    if (!hf->ReadVectors(&binding->points, &binding->pointCount)) return false;
    int32_t layers = 0;
    if (!hf->ReadInt32(&layers) || !hf->CountFits(layers, 14)) return false;
    for (int32_t l = 0; l < layers; ++l) {
      MeshDeformerLayer* layer = binding->layers.Append();
      int32_t lists = 0;
      if (!layer || !hf->ReadFloat(&layer->value) || !hf->ReadInt32(&lists)) return false;
      if (lists > 0) {
        if (!hf->CountFits(lists, 5) || !layer->lists.Resize(lists)) return false;
        for (int32_t w = 0; w < lists; ++w) {
          MeshDeformerWeightList* list = layer->lists.At(w);
          int32_t pairs = 0;
          if (!hf->ReadInt32(&pairs) || !hf->CountFits(pairs, 10)) return false;
          if (pairs > 0 && !(list->pairs = AllocArray<MeshDeformerPair>(pairs))) return false;
          for (int32_t p = 0; p < pairs; ++p) {
            if (!hf->ReadInt32(&list->pairs[p].index) || !hf->ReadFloat32(&list->pairs[p].weight)) return false;
            list->count = p + 1;
          }
        }
      }
      int32_t anchors = 0;
      if (!hf->ReadInt32(&anchors)) return false;
      if (anchors > 0) {
        if (!hf->CountFits(anchors, 60) || !(layer->anchors = AllocArray<MeshDeformerAnchor>(anchors))) return false;
        for (int32_t a = 0; a < anchors; ++a) {
          MeshDeformerAnchor& an = layer->anchors[a];
          if (!hf->ReadInt32(&an.a1) || !hf->ReadInt32(&an.a2) || !hf->ReadFloat(&an.d) || !hf->ReadFloat32(&an.f1) ||
              !hf->ReadFloat32(&an.f2) || !hf->ReadFloat32(&an.f3) || !hf->ReadVector(&an.v))
            return false;
          layer->anchorCount = a + 1;
        }
      }
    }
  }
  return true;
}

bool MeshDeformerObjectData::CopyTo(PrivateChunk* dest, int32_t, TransArray* trans) {
  if (dest == this) return true;
  auto* d = dynamic_cast<MeshDeformerObjectData*>(dest);
  if (!d || !d->GetNode() || d->GetNode()->GetType() != ObjectKindIds::kMeshDeformer) return false;
  d->flags_ = flags_ | 1;
  d->entries_.Free();
  d->bindings_.Free();
  for (int32_t i = 0; i < entries_.GetCount(); ++i) {
    MeshDeformerEntry* e = d->entries_.Append();
    if (!e) return false;
    e->e1 = entries_.At(i)->e1, e->e2 = entries_.At(i)->e2;
    if (!CopyLinkRecord(entries_.At(i)->record, e->record, trans)) return false;
  }
  for (int32_t b = 0; b < bindings_.GetCount(); ++b) {
    const MeshDeformerBinding* s = bindings_.At(b);
    MeshDeformerBinding* t = d->bindings_.Append();
    if (!t) return false;
    t->b1 = s->b1;
    if (!CopyLinkRecord(s->record, t->record, trans)) return false;
    if (s->pointCount > 0 && s->points) {
      if (!(t->points = AllocArray<Vector>(s->pointCount))) return false;
      std::memcpy(static_cast<void*>(t->points), s->points, sizeof(Vector) * size_t(s->pointCount));
      t->pointCount = s->pointCount;
    }
    for (int32_t l = 0; l < s->layers.GetCount(); ++l) {
      const MeshDeformerLayer* sl = s->layers.At(l);
      MeshDeformerLayer* tl = t->layers.Append();
      if (!tl || !tl->lists.Resize(sl->lists.GetCount())) return false;
      tl->value = sl->value;
      for (int32_t w = 0; w < sl->lists.GetCount(); ++w) {
        const MeshDeformerWeightList* sw = sl->lists.At(w);
        MeshDeformerWeightList* tw = tl->lists.At(w);
        if (sw->count > 0) {
          if (!(tw->pairs = AllocArray<MeshDeformerPair>(sw->count))) return false;
          std::memcpy(tw->pairs, sw->pairs, sizeof(MeshDeformerPair) * size_t(sw->count));
          tw->count = sw->count;
        }
      }
      if (sl->anchors && sl->anchorCount > 0) {
        if (!(tl->anchors = AllocArray<MeshDeformerAnchor>(sl->anchorCount))) return false;
        std::memcpy(static_cast<void*>(tl->anchors), sl->anchors, sizeof(MeshDeformerAnchor) * size_t(sl->anchorCount));
        tl->anchorCount = sl->anchorCount;
      }
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Instance

void InstanceObjectData::Release() {
  if (matrices_) FreeMem(matrices_);
  if (vectors_) FreeMem(vectors_);
  matrices_ = nullptr, vectors_ = nullptr;
  matrixCount_ = vectorCount_ = 0;
}

bool InstanceObjectData::Init(BaseList2D* node) {
  BaseContainer* c = node ? node->GetDataContainer() : nullptr;
  if (!c) return false;
  c->SetLink(1001, nullptr);
  c->SetLink(1003, nullptr);
  c->SetInt32(1002, 0);
  return true;
}

bool InstanceObjectData::SetMatrices(const Matrix* m, int64_t n) {
  Matrix* block = n > 0 ? AllocArray<Matrix>(n) : nullptr;
  if (n > 0 && !block) return false;
  for (int64_t i = 0; i < n; ++i) ::new (&block[i]) Matrix(m ? m[i] : Matrix());
  if (matrices_) FreeMem(matrices_);
  matrices_ = block;
  matrixCount_ = n > 0 ? n : 0;
  return true;
}

bool InstanceObjectData::SetVectors(const Vector* v, int64_t n) {
  Vector* block = n > 0 ? AllocArray<Vector>(n) : nullptr;
  if (n > 0 && !block) return false;
  for (int64_t i = 0; i < n; ++i) ::new (&block[i]) Vector(v ? v[i] : Vector(0, 0, 0));
  if (vectors_) FreeMem(vectors_);
  vectors_ = block;
  vectorCount_ = n > 0 ? n : 0;
  return true;
}

Matrix InstanceObjectData::GetMatrix(int64_t i) const {
  return uint64_t(i) < uint64_t(matrixCount_) ? matrices_[i] : Matrix();
}

Vector InstanceObjectData::GetVector(int64_t i) const {
  return uint64_t(i) < uint64_t(vectorCount_) ? vectors_[i] : Vector(1, 1, 1);
}

bool InstanceObjectData::SetParameter(const ParamPath& id, const GeData& value) {
  if (id.GetLevel(0).id != 1003) return false;
  // A link to an element makes the instance arrays stale; an empty link
  // leaves them.
  if (value.GetLinkTarget()) ClearInstances();
  return true;
}

bool InstanceObjectData::Write(HyperFile* hf) {
  if (!hf->WriteInt64(matrixCount_)) return false;
  for (int64_t i = 0; i < matrixCount_; ++i)
    if (!hf->WriteMatrix(matrices_[i])) return false;
  if (!hf->WriteInt64(vectorCount_)) return false;
  for (int64_t i = 0; i < vectorCount_; ++i)
    if (!hf->WriteVector64(vectors_[i])) return false;
  return true;
}

bool InstanceObjectData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  if (level < 1) return true;
  int64_t n = 0;
  if (!hf->ReadInt64(&n) || !hf->CountFits(n, 12 * 4) || !SetMatrices(nullptr, n)) return false;
  for (int64_t i = 0; i < n; ++i)
    if (!hf->ReadMatrix(&matrices_[i])) return false;
  int64_t m = 0;
  if (!hf->ReadInt64(&m) || !hf->CountFits(m, 3 * 8) || !SetVectors(nullptr, m)) return false;
  for (int64_t i = 0; i < m; ++i)
    if (!hf->ReadVector64(&vectors_[i])) return false;
  return true;
}

bool InstanceObjectData::CopyTo(PrivateChunk* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<InstanceObjectData*>(dest);
  return d && d->SetMatrices(matrices_, matrixCount_) && d->SetVectors(vectors_, vectorCount_);
}

BaseList2D* InstanceObjectData::GetLinkedObject() const {
  BaseContainer* c = Container(this);
  return c ? dynamic_cast<BaseList2D*>(c->GetLinkTarget(1001)) : nullptr;
}

void InstanceObjectData::SetLinkedObject(BaseList2D* element) {
  if (BaseContainer* c = Container(this)) c->SetLink(1001, element);
}

bool InstanceObjectData::IsInstanceMode2() const {
  BaseContainer* c = Container(this);
  return c && c->GetInt32(1002) == 2;
}

}  // namespace Tessera

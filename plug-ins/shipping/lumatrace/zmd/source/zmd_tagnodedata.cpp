// Hair-light tags (a derived shadow mode) and subdivision-weight tags (a
// weight per point and four per polygon).
#include <cstring>

#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/TagNodeData.h"

namespace Tessera {
namespace {

// Answers one computed parameter of a light tag and manages the weight arrays of a subdivision
// tag. Resize is where those arrays are allocated, and it begins with Release, so pointers and
// counts change together. Reading and copying both size the arrays first and then fill them; the
// file version selects between two stored layouts of the same weights.
constexpr int32_t kLightType = 5102;
constexpr int32_t kVersionArrays = 11924;

}  // namespace

// ---------------------------------------------------------------------------
// Hair light

bool HairLightTagData::Init(BaseList2D* node) {
  if (!node) return false;
  storedLevel_ = 2;
  BaseContainer* c = node->GetDataContainer();
  c->SetBool(1000, true);
  c->SetInt32(1001, 2);
  c->SetInt32(1002, 250);
  c->SetFloat(1003, 0);
  c->SetInt32(1004, 3);
  c->SetFloat(1005, 0.1);
  c->SetInt32(1012, 3);
  c->SetFloat(1013, 1);
  c->SetFloat(1007, 0.1);
  c->SetInt32(1008, 0);
  c->SetFloat(1011, 1);
  c->SetFloat(1010, 1);
  return true;
}

bool HairLightTagData::ReadData(HyperFile*, int32_t, int32_t level) {
  storedLevel_ = level;
  return false;
}

// Parameter 1009 is worked out on request; other ids return false. Without a light as host the
// result is 0. Otherwise it is the tag's 1001, except that 3 there defers to the light's 90003: 0
// gives 0, 1 and 3 give 2, 2 gives 1, and other values leave 3.
bool HairLightTagData::GetParameter(const ParamPath& id, GeData* out) {
  if (id.GetLevel(0).id != 1009 || !out) return false;
  auto* tag = dynamic_cast<BaseTag*>(GetNode());
  BaseList2D* host = tag ? tag->GetOwningObject() : nullptr;
  int32_t m = 0;
  if (host && host->IsInstanceOf(kLightType)) {
    m = tag->GetDataContainer()->GetInt32(1001);
    if (m == 3) {
      switch (host->GetDataContainer()->GetInt32(90003)) {
        case 0: m = 0; break;
        case 1: case 3: m = 2; break;
        case 2: m = 1; break;
        default: break;
      }
    }
  }
  *out = GeData(m);
  return true;
}

// ---------------------------------------------------------------------------
// Subdivision weights

void SDWeightTagData::Release() {
  if (points_) FreeMem(points_);
  if (polygons_) FreeMem(polygons_);
  points_ = nullptr;
  polygons_ = nullptr;
  pointCount_ = polygonCount_ = 0;
}

bool SDWeightTagData::Init(BaseList2D* node) {
  if (!node) return false;
  BaseContainer* c = node->GetDataContainer();
  c->SetInt32(1100, 2);
  c->SetInt32(1101, 3);
  c->SetBool(1102, false);
  Release();
  return true;
}

// Old weights are not carried over: both arrays are released first and the new ones start at zero.
// Counts are set only after both allocations, so they stay 0 when one fails.
bool SDWeightTagData::Resize(int32_t points, int32_t polygons) {
  Release();
  if (points > 0 && !(points_ = static_cast<float*>(AllocMemClear(int64_t(points) * int64_t(sizeof(float))))))
    return false;
  if (polygons > 0 &&
      !(polygons_ = static_cast<SDWeightPolygon*>(AllocMemClear(int64_t(polygons) * int64_t(sizeof(SDWeightPolygon)))))) {
    Release();
    return false;
  }
  pointCount_ = points > 0 ? points : 0;
  polygonCount_ = polygons > 0 ? polygons : 0;
  return true;
}

// Hands out the addresses of the members themselves, so a later Resize shows through them, and a
// caller can change counts and arrays in place.
bool SDWeightTagData::GetDataPointers(Pointers* out) {
  if (!out) return false;
  *out = {&pointCount_, &polygonCount_, &points_, &polygons_, &flag_};
  return true;
}

bool SDWeightTagData::ReadData(HyperFile* hf, int32_t, int32_t) {
  int32_t points = 0, polygons = 0;
  if (!hf->ReadInt32(&points) || !hf->ReadInt32(&polygons)) return false;
  // Every weight takes at least four bytes in the stream.
  if ((points > 0 && !hf->CountFits(points, 4)) || (polygons > 0 && !hf->CountFits(polygons, 16))) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  if (!Resize(points, polygons)) return false;
  if (hf->GetFileVersion() > kVersionArrays) {
    if (pointCount_ >= 1 && !hf->ReadArray(points_, kArrayFloat32, sizeof(float), pointCount_)) return false;
    // Newer files store corner after corner: for three polygons, three w[0], then three w[1], and
    // so on, with the struct size as stride. The older layout below keeps a polygon's four weights
    // together.
    for (int32_t k = 0; polygonCount_ >= 1 && k < 4; ++k)
      if (!hf->ReadArray(&polygons_[0].w[k], kArrayFloat32, sizeof(SDWeightPolygon), polygonCount_)) return false;
    return true;
  }
  for (int32_t i = 0; i < pointCount_; ++i) hf->ReadFloat32(&points_[i]);
  for (int32_t i = 0; i < polygonCount_; ++i)
    for (float& w : polygons_[i].w)
      if (!hf->ReadFloat32(&w)) return false;
  return true;
}

bool SDWeightTagData::Write(HyperFile* hf) {
  // A count without its array is written as 0, so that ReadData does not look for weights that
  // were never stored.
  const int32_t points = points_ ? pointCount_ : 0;
  const int32_t polygons = polygons_ ? polygonCount_ : 0;
  if (!hf->WriteInt32(points) || !hf->WriteInt32(polygons)) return true;
  if (points > 0 && !hf->WriteArray(points_, kArrayFloat32, sizeof(float), points)) return true;
  for (int32_t k = 0; polygons > 0 && k < 4; ++k)
    if (!hf->WriteArray(&polygons_[0].w[k], kArrayFloat32, sizeof(SDWeightPolygon), polygons)) return true;
  return true;
}

bool SDWeightTagData::CopyTo(PrivateChunk* dest, int32_t, TransArray*) {
  auto* d = dynamic_cast<SDWeightTagData*>(dest);
  if (!d) return false;
  // Copying onto itself has to stop here, because Resize would release the very arrays to be
  // copied.
  if (d == this) return true;
  if (GetNode() && d->GetNode()) GetNode()->GetDataContainer()->CopyTo(d->GetNode()->GetDataContainer(), 0, nullptr);
  if (!d->Resize(pointCount_, polygonCount_)) return false;
  if (points_ && pointCount_ > 0) std::memcpy(d->points_, points_, sizeof(float) * size_t(pointCount_));
  if (polygons_ && polygonCount_ > 0)
    std::memcpy(d->polygons_, polygons_, sizeof(SDWeightPolygon) * size_t(polygonCount_));
  return true;
}

}  // namespace Tessera

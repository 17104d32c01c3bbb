// Node data of hair-light tags and subdivision-weight tags.
#pragma once

#include <cstdint>

#include "tessera/BaseList2D.h"

namespace Tessera {

namespace TagDataIds {
constexpr int32_t kHairLight = 1017874;
constexpr int32_t kSubdivisionWeights = 1007579;
}  // namespace TagDataIds

class HairLightTagData : public NodeData {
 public:
  // Matches type 0 alone, so a query with kHairLight answers false; this test cannot be used to
  // recognise the tag by its own type id.
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool GetParameter(const ParamPath& id, GeData* out) override;
  int32_t GetStoredLevel() const { return storedLevel_; }

 private:
  int32_t storedLevel_ = 0;
};

struct SDWeightPolygon {
  float w[4];
};

class SDWeightTagData : public NodeData {
 public:
  // Holds addresses of the counts and of the array pointers, not the arrays' own addresses, so a
  // holder can follow an array that is allocated anew.
  struct Pointers {
    int32_t* pointCount;
    int32_t* polygonCount;
    float** points;
    SDWeightPolygon** polygons;
    uint8_t* flag;
  };
  ~SDWeightTagData() override { Release(); }
  bool IsInstanceOf(int32_t type) const override { return type == 0; }
  bool Init(BaseList2D* node) override;
  void Free(BaseList2D*) override { Release(); }
  bool ReadData(HyperFile* hf, int32_t id, int32_t level) override;
  bool Write(HyperFile* hf) override;
  bool CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) override;
  bool GetDataPointers(Pointers* out);
  // Sizes the weights (zeroed); false when memory runs out.
  bool Resize(int32_t points, int32_t polygons);

 private:
  // Reached from both Free and the destructor, so it can run twice on one object. It has to leave
  // null pointers behind, or the second run would release the same blocks again.
  void Release();
  int32_t pointCount_ = 0;
  int32_t polygonCount_ = 0;
  float* points_ = nullptr;
  SDWeightPolygon* polygons_ = nullptr;
  uint8_t flag_ = 0;
};

}  // namespace Tessera

// The material a furniture part object carries: its details live in the
// material module's part-material store, its seven texture slots in a record
// of our own on the part. The store is asked for at each call and released
// after it; without it every call does nothing and answers false.
#pragma once

#include "Material.h"

namespace Shelving {

inline constexpr uint32_t kPartTexturesTag = FourCC("RJPT");

// The texture half of a part's material, attached to the part object. The
// part-material store takes only the details and nothing else offers to keep
// the seven texture slots, so without a record of our own a part's textures
// would be lost on every write; 'RJPT' is that record, the one tag the module
// stores beyond the furniture models' own (MaterialPersistenceTest).
class PartTextures : public YDNamedDataObject {
 public:
  PartTextures() : YDNamedDataObject(kPartTexturesTag) {}
  explicit PartTextures(const MaterialTextures& textures) : YDNamedDataObject(kPartTexturesTag), fTextures(textures) {}
  void WriteFields(YDDataObjectStreamer& s) override { fTextures.Write(s); }
  void ReadFields(YDDataObjectReader& r) override { fTextures.Read(r); }
  int GetVersion() const override { return 4; }
  const MaterialTextures& Textures() const { return fTextures; }

 private:
  MaterialTextures fTextures;
};

bool HasMaterialData(KDObjectHandle part);
// True when the store filled the details; the textures then come from the
// part's texture record (left as they are when the part has none).
bool ReadMaterialData(KDObjectHandle part, MaterialData& data);
bool WriteMaterialData(KDObjectHandle part, const MaterialData& data);
bool RemoveMaterialData(KDObjectHandle part);

}  // namespace Shelving

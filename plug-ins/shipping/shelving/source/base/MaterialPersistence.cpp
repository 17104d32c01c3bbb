/*
 * Keeps the two halves of a part's material in step: the details pass through the companion store,
 * the textures through a record on the part. The store comes first each time, and the texture
 * record is touched only once that step has succeeded.
 */
#include "MaterialPersistence.h"

#include "CompanionServices.h"

namespace Shelving {

using namespace Yardlow::Furniture;

bool HasMaterialData(KDObjectHandle part) {
  bool has = false;
  WithCompanion<IPartMaterial>(IID_IPartMaterial, [&](IPartMaterial& s) { has = s.HasMaterial(part); });
  return has;
}

bool ReadMaterialData(KDObjectHandle part, MaterialData& data) {
  bool read = false;
  WithCompanion<IPartMaterial>(IID_IPartMaterial, [&](IPartMaterial& s) {
    double first = 0, second = 0;
    // Only a result of 0 counts as read; if the store is absent the lambda never runs and read
    // stays false. The two numbers are received and dropped.
    read = s.ReadMaterial(part, first, second, &data.details) == 0;
  });
  if (!read) return false;
  PartTextures textures;
  if (textures.LoadFromObject(part)) data.textures = textures.Textures();
  return true;
}

bool WriteMaterialData(KDObjectHandle part, const MaterialData& data) {
  bool written = WithCompanion<IPartMaterial>(IID_IPartMaterial, [&](IPartMaterial& s) {
    s.WriteMaterial(part, 0.0, 0.0, &data.details);
  });
  if (written) PartTextures(data.textures).SaveToObject(part);
  return written;
}

bool RemoveMaterialData(KDObjectHandle part) {
  bool removed =
      WithCompanion<IPartMaterial>(IID_IPartMaterial, [&](IPartMaterial& s) { s.RemoveMaterial(part); });
  if (removed) PartTextures().RemoveAllFromObject(part);
  return removed;
}

}  // namespace Shelving

/*
 * Streams the display settings in a fixed order, mode before cross flag, and saves or loads nested
 * materials through the record the owning sub-model finds on the host object.
 */
#include "SubModel.h"

namespace Shelving {

void SettingsModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteInt32(fDisplayMode);
  s.WriteBool(fShowPlanCross ? 1 : 0);
}

void SettingsModel::ReadFields(YDDataObjectReader& r) {
  int32_t mode = fDisplayMode;
  // The local keeps a failed read away from the member.
  r.ReadInt32(mode);
  if (!r.Failed() && mode >= 0 && mode <= 2) fDisplayMode = mode;
  r.ReadBool(fShowPlanCross);
}

void SaveNestedMaterial(const YDNamedDataObject& owner, KDObjectHandle object, Material& material) {
  if (KDObjectHandle record = owner.FindDataBlob(object)) material.SaveToObject(record);
}

void LoadNestedMaterial(const YDNamedDataObject& owner, KDObjectHandle object, Material& material) {
  if (KDObjectHandle record = owner.FindDataBlob(object)) material.LoadFromObject(record);
}

}  // namespace Shelving

/*
 * Guards and persists a blind panel's settings: the setters silently keep the old value when a new
 * one is refused, and saving and loading run SubModel's part before the nested material.
 */
#include "BlindBaseModel.h"

#include "Geometry.h"

namespace Shelving {
namespace {
bool Acceptable(double v) { return v >= 0 || RJCompare::IsZero(v, 1e-13); }
}  // namespace

void BlindBaseModel::SetHeight(double v) {
  if (Acceptable(v)) fHeight = v;
}
void BlindBaseModel::SetRecess(double v) {
  if (Acceptable(v)) fRecess = v;
}
void BlindBaseModel::SetThickness(double v) {
  if (Acceptable(v)) fMaterial.Details().boardThickness = v;
}

void BlindBaseModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteBool(fEnabled ? 1 : 0);
  s.WriteDouble(fHeight);
  s.WriteDouble(fRecess);
}
// Reads in the order WriteFields writes; a change to one needs the same change in the other.
void BlindBaseModel::ReadFields(YDDataObjectReader& r) {
  r.ReadBool(fEnabled);
  r.ReadDouble(fHeight);
  r.ReadDouble(fRecess);
}
void BlindBaseModel::SaveToObject(KDObjectHandle owner) {
  SubModel::SaveToObject(owner);
  SaveNestedMaterial(*this, owner, fMaterial);
}
bool BlindBaseModel::LoadFromObject(KDObjectHandle owner) {
  // The result is SubModel's alone; the material is loaded even when it is false.
  const bool read = SubModel::LoadFromObject(owner);
  LoadNestedMaterial(*this, owner, fMaterial);
  return read;
}

}  // namespace Shelving

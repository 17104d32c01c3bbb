/*
 * Writes and reads the fill settings as bare fields, with no tag or version between them, so a
 * Read has to take the fields in the order and widths its Write used. The hatch puts its own flag
 * ahead of the shared block, while gradient and image put theirs behind it.
 */
#include "FillSettings.h"

namespace Shelving {

void FillSettings::WriteCommon(YDDataObjectStreamer& s) const {
  s.WriteDouble(offsetX);
  s.WriteDouble(offsetY);
  s.WriteDouble(lengthI);
  s.WriteDouble(lengthJ);
  s.WriteDouble(angle);
  s.WriteBool(flipI ? 1 : 0);
  s.WriteBool(flipJ ? 1 : 0);
}

void FillSettings::ReadCommon(YDDataObjectReader& r) {
  r.ReadDouble(offsetX);
  r.ReadDouble(offsetY);
  r.ReadDouble(lengthI);
  r.ReadDouble(lengthJ);
  r.ReadDouble(angle);
  r.ReadBool(flipI);
  r.ReadBool(flipJ);
}

void FillHatchSettings::Write(YDDataObjectStreamer& s) const {
  s.WriteBool(mappingEnabled ? 1 : 0);
  WriteCommon(s);
}
void FillHatchSettings::Read(YDDataObjectReader& r) {
  r.ReadBool(mappingEnabled);
  ReadCommon(r);
}

void FillGradientSettings::Write(YDDataObjectStreamer& s) const {
  WriteCommon(s);
  s.WriteInt16(gradientType);
  s.WriteBool(gradientFlag ? 1 : 0);
}
void FillGradientSettings::Read(YDDataObjectReader& r) {
  ReadCommon(r);
  // The stream holds 16 bits and the member 32, so the value passes through a local.
  int16_t type = int16_t(gradientType);
  r.ReadInt16(type);
  gradientType = type >= 1 && type <= 4 ? type : 1;
  r.ReadBool(gradientFlag);
}

void FillImageSettings::Write(YDDataObjectStreamer& s) const {
  WriteCommon(s);
  s.WriteBool(imageFlag ? 1 : 0);
}
void FillImageSettings::Read(YDDataObjectReader& r) {
  ReadCommon(r);
  r.ReadBool(imageFlag);
}

}  // namespace Shelving

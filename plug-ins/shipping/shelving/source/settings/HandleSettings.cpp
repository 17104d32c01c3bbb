#include "HandleSettings.h"

#include <cmath>

#include "FrontKinds.h"
#include "PartShape.h"
#include "StringResLoader.h"

namespace Shelving {

void HandleSettings::ApplyFrontKindInsets(int32_t kind) {
  if (IsDoorKind(kind)) fHorizontalInset = 50;
  else if (IsDrawerKind(kind)) fHorizontalInset = 0;
  else return;
  fVerticalInset = fPosition != 0 ? 50 : 0;
}
void HandleSettings::ApplyFrontKindDefaults(int32_t kind) {
  ApplyFrontKindInsets(kind);
  fRotation = 0;
}

TXString HandleSettings::NoHandleName() { return StringResLoader::GetLoader(11027)->LoadString(1); }

void HandleSettings::NormaliseNoHandleName() {
  const TXString localised = NoHandleName();
  if ((!localised.IsEmpty() && fSymbolName.Compare(localised) == 0) || fSymbolName.Compare(TXString(" No Handle")) == 0 ||
      fSymbolName.Compare(TXString(" Kein Griff")) == 0)
    fSymbolName = TXString();
}

// The symbol name is stored in Mac Roman (encoding 0). The section record
// and the handle settings disagree on this string: the section record,
// which embeds the handle's form in every column and box, has the strings
// of its stream written as UTF-8 bytes, while the handle settings' own
// stored form names encoding 0 for this field. How a handle is stored is
// the handle settings' to define, so Mac Roman it is, for writing and
// reading alike.
void HandleSettings::Write(YDDataObjectStreamer& s) const {
  s.WriteString(fSymbolName, kStreamMacRoman);
  s.WriteInt16(fPosition);
  s.WriteDouble(fHorizontalInset);
  s.WriteDouble(fVerticalInset);
  s.WriteDouble(fRotation);
}
void HandleSettings::Read(YDDataObjectReader& r) {
  ReadSymbolName(r);
  ReadPosition(r);
  r.ReadDouble(fHorizontalInset);
  r.ReadDouble(fVerticalInset);
  r.ReadDouble(fRotation);
}
void HandleSettings::ReadSymbolName(YDDataObjectReader& r) { r.ReadString(fSymbolName, kStreamMacRoman); }
void HandleSettings::ReadPosition(YDDataObjectReader& r) {
  int16_t position = int16_t(fPosition);
  r.ReadInt16(position);
  if (r.Failed()) return;
  fPosition = uint16_t(position) > 2 ? 0 : position;
}
bool HandleSettings::operator==(const HandleSettings& o) const {
  return fSymbolName.Equal(o.fSymbolName) && fPosition == o.fPosition && fHorizontalInset == o.fHorizontalInset &&
         fVerticalInset == o.fVerticalInset && fRotation == o.fRotation;
}

HandlePlacement::HandlePlacement(const HandleSettings& settings, const PartShape& front, int32_t kind, int16_t leaf)
    : fSettings(settings), fKind(kind), fLeaf(leaf) {
  front.GetRangeX(fBox.minX, fBox.maxX);
  front.GetRangeY(fBox.minY, fBox.maxY);
  front.GetRangeZ(fBox.minZ, fBox.maxZ);
  if (!fBox.IsValid()) fBox = FrontBox();
}

double HandlePlacement::SignedRotation() const {
  return IsDoorKind(fKind) && IsPlacedFromRight(fKind, fLeaf) ? -fSettings.GetRotation() : fSettings.GetRotation();
}

void HandlePlacement::Footprint(double width, double height, double& w, double& h) const {
  const double a = SignedRotation() * M_PI / 180.0, c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  w = width * c + height * s;
  h = width * s + height * c;
}

YDPoint3D HandlePlacement::HandlePosition(double width, double height) const {
  double W = 0, H = 0;
  Footprint(width, height, W, H);
  YDPoint3D p(fBox.maxX - fSettings.GetHorizontalInset() - W / 2, fBox.minY, 0);
  switch (fSettings.GetPosition()) {
    case 1: p.z = fBox.maxZ - H / 2 - fSettings.GetVerticalInset(); break;
    case 2: p.z = fBox.minZ + H / 2 + fSettings.GetVerticalInset(); break;
    default: p.z = (fBox.minZ + fBox.maxZ) / 2 + fSettings.GetVerticalInset(); break;
  }
  if (IsDrawerKind(fKind))
    p.x = (fBox.minX + fBox.maxX) / 2 + fSettings.GetHorizontalInset();
  else if (IsPlacedFromRight(fKind, fLeaf))
    p.x = fBox.minX + fSettings.GetHorizontalInset() + W / 2;
  return p;
}

YDTransformMatrix HandlePlacement::HandleTransform(double width, double height) const {
  const YDPoint3D p = HandlePosition(width, height);
  YDTransformMatrix m;
  m.SetIdentity();
  m.SetOffset(p);
  m.RotateAroundPoint(p, 90, SignedRotation(), 0);
  return m;
}

bool HandlePlacement::HandleFits(double width, double height) const {
  double W = 0, H = 0;
  Footprint(width, height, W, H);
  const YDPoint3D p = HandlePosition(width, height);
  // The footprint centred at the handle's position, inside the front's x and
  // z ranges; a footprint flush with an edge fits.
  const YDRectangle2D front(fBox.minX, fBox.maxX, fBox.minZ, fBox.maxZ);
  const YDRectangle2D handle(p.x - W / 2, p.x + W / 2, p.z - H / 2, p.z + H / 2);
  return front.Contains(handle);
}

}  // namespace Shelving

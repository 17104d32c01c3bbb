/*
 * Streams the two sub-models' fields and builds the outline with cut top corners. Each reader
 * takes its fields in the order the writer put them, so the two must change together or stored
 * objects are misread.
 */
#include "FurnitureSubModels.h"

#include <utility>

namespace Shelving {

namespace {
constexpr double kCutEpsilon = 1e-6;
}

void MaterialSetModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteString(fReference.name, kStreamMacRoman);
  s.WriteBool(fReference.modified ? 1 : 0);
}

void MaterialSetModel::ReadFields(YDDataObjectReader& r) {
  r.ReadString(fReference.name, kStreamMacRoman);
  uint8_t flag = fReference.modified ? 1 : 0;
  r.ReadByte(flag);
  fReference.modified = flag != 0;
}

// A cut counts only when both its extents exceed the tolerance; a width without a height is no
// cut.
bool ViewDependentDimensionsModel::HasLeftCut() const { return fLX > kCutEpsilon && fLY > kCutEpsilon; }
bool ViewDependentDimensionsModel::HasRightCut() const { return fRX > kCutEpsilon && fRY > kCutEpsilon; }

void ViewDependentDimensionsModel::SwapSides() {
  if (!IsFrontMode()) return;
  std::swap(fLX, fRX);
  std::swap(fLY, fRY);
}

void ViewDependentDimensionsModel::WriteFields(YDDataObjectStreamer& s) {
  s.WriteDouble(fLX);
  s.WriteDouble(fLY);
  s.WriteDouble(fRX);
  s.WriteDouble(fRY);
  s.WriteInt32(fMode);
}

void ViewDependentDimensionsModel::ReadFields(YDDataObjectReader& r) {
  r.ReadDouble(fLX);
  r.ReadDouble(fLY);
  r.ReadDouble(fRX);
  r.ReadDouble(fRY);
  r.ReadInt32(fMode);
}

// With w 800, h 2000, a left cut of 100 by 200 and no right cut, (800, 2000) is added twice; the
// last step drops the repeat, leaving five vertices.
YDPolygon2D CutOutline(double w, double h, double lx, double ly, double rx, double ry) {
  YDPolygon2D p;
  p.AddVertex(0, 0);
  p.AddVertex(w, 0);
  p.AddVertex(w, h - ry);
  p.AddVertex(w - rx, h);
  p.AddVertex(lx, h);
  p.AddVertex(0, h - ly);
  p.SetClosed(true);
  p.RemoveCollinearVertices(false, kCutEpsilon, kCutEpsilon);
  return p;
}

}  // namespace Shelving

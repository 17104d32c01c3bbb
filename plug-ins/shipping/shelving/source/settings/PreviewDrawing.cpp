/*
 * Computes the geometry of the settings dialog's front preview and the values behind the 3D
 * preview's pop-ups. Outlines are handled as 16-bit pixel points, opening symbols are built from
 * an outline's bounding box, and symbol areas come from the host's cube of a named definition.
 * PreviewArea does the look-up and leaves to its subclasses which cube sides become horizontal and
 * vertical values.
 */
#include "PreviewDrawing.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

// ---- 16-bit point lists ----

PreviewRect GetBounds(const PreviewOutline& outline) {
  PreviewRect r;
  if (outline.Count() == 0) return r;
  // Starting from the first point rather than from 0 keeps the origin out of the bounds: h values
  // 20 and 50 give minH 20.
  r.maxV = r.minV = outline.At(0).V();
  r.maxH = r.minH = outline.At(0).H();
  for (size_t i = 1; i < outline.Count(); ++i) {
    const PreviewPoint p = outline.At(i);
    r.maxV = std::max(r.maxV, p.V()), r.minV = std::min(r.minV, p.V());
    r.maxH = std::max(r.maxH, p.H()), r.minH = std::min(r.minH, p.H());
  }
  return r;
}

void NudgeMinimumEdges(PreviewOutline& outline) {
  if (outline.Count() == 0) return;
  // Taken once, before the loop, because Set changes the same outline. With h values 10, 10 and 50
  // the result is 11, 11 and 50.
  const PreviewRect r = GetBounds(outline);
  // One step in from the minimum, held at the last 16-bit value: a minimum
  // already there (the whole outline on the preview's far edge) would wrap
  // to the other end and span the whole preview.
  for (size_t i = 0; i < outline.Count(); ++i) {
    const PreviewPoint p = outline.At(i);
    const int16_t h = p.H() == r.minH ? ClampToPreview(double(p.H()) + 1) : p.H();
    const int16_t v = p.V() == r.minV ? ClampToPreview(double(p.V()) + 1) : p.V();
    outline.Set(i, PreviewPoint(v, h));
  }
}

// Each side, including the one from the last point back to the first, must keep h or v constant. A
// rectangle that repeats its first point as a fifth is not accepted.
bool IsAxisParallelRectangle(const PreviewOutline& outline) {
  if (outline.Count() != 4) return false;
  for (size_t i = 0; i < 4; ++i) {
    const PreviewPoint a = outline.At(i), b = outline.At((i + 1) % 4);
    if (!RJCompare::Equal(a.H(), b.H(), 1e-13) && !RJCompare::Equal(a.V(), b.V(), 1e-13)) return false;
  }
  return true;
}

int16_t ClampToPreview(double pixel) {
  // NaN passes through std::clamp unchanged, and converting it to an integer is undefined, so it
  // becomes 0 here. Other values lose their fraction after clamping: 12.9 gives 12 and 40000 gives
  // 32767.
  if (std::isnan(pixel)) return 0;
  return int16_t(std::clamp(pixel, double(INT16_MIN), double(INT16_MAX)));
}

// ---- opening symbols ----

namespace {
struct Box {
  double left, right, top, bottom;
};
// Top is the larger y, unlike the preview points, where v grows downwards. An outline without
// vertices gives a box of zeros, so its symbol shrinks to the origin.
Box BoxOf(const YDPolygon2D& outline) {
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  if (outline.GetVertexCount() > 0) outline.GetBounds(minX, maxX, minY, maxY);
  return {minX, maxX, maxY, minY};
}
YDPolygon2D Open(std::initializer_list<YDPoint2D> points) {
  YDPolygon2D p{std::vector<YDPoint2D>(points)};
  p.SetClosed(false);
  return p;
}
}  // namespace

YDPolygon2D GetDrawerOpeningSymbol(const YDPolygon2D& outline) {
  const Box b = BoxOf(outline);
  // The order of the points makes the shape. For a box from 0,0 to 600,200 the line runs 600,200
  // to 0,0 to 600,0 to 0,200.
  return Open({{b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}, {b.left, b.top}});
}

YDPolygon2D GetDoorOpeningSymbolRight(const YDPolygon2D& outline) {
  const Box b = BoxOf(outline);
  const double m = b.bottom + (b.top - b.bottom) * 0.5;
  return Open({{b.left, b.top}, {b.right, m}, {b.left, b.bottom}});
}

YDPolygon2D GetDoorOpeningSymbolLeft(const YDPolygon2D& outline) {
  const Box b = BoxOf(outline);
  const double m = b.bottom + (b.top - b.bottom) * 0.5;
  return Open({{b.right, b.top}, {b.left, m}, {b.right, b.bottom}});
}

std::vector<YDPolygon2D> GetDoorOutlineWithSymbolRight(const YDPolygon2D& outline) {
  return {outline, GetDoorOpeningSymbolRight(outline)};
}
std::vector<YDPolygon2D> GetDoorOutlineWithSymbolLeft(const YDPolygon2D& outline) {
  return {outline, GetDoorOpeningSymbolLeft(outline)};
}

// ---- symbol areas ----

bool PreviewArea::Project(const TXString& name, double& firstV, double& secondH, double& secondV,
                          double& firstH) const {
  // On failure the four outputs are left untouched, which lets GetSymbolArea set its default
  // before the call.
  if (!gSDK || name.IsEmpty()) return false;
  KDObjectHandle definition = gSDK->GetNamedObject(name);
  if (!definition || gSDK->GetHandleType(definition) != 16) return false;
  WorldCube cube;
  cube.maxX = cube.maxY = cube.maxZ = -DBL_MAX;
  cube.minX = cube.minY = cube.minZ = DBL_MAX;
  gSDK->GetObjectCube(definition, cube);
  // Maxima in 0 to 2, minima in 3 to 5, each as x, y, z. The ProjectCube overrides index this
  // order, so it cannot change without them.
  const double c[6] = {cube.maxX, cube.maxY, cube.maxZ, cube.minX, cube.minY, cube.minZ};
  ProjectCube(c, firstV, secondH, secondV, firstH);
  return true;
}

YDRectangle2D PreviewArea::GetSymbolArea(const YDTransformMatrix& placement, const TXString& name) const {
  double firstV = 0, secondH = 0, secondV = 50, firstH = 50;
  Project(name, firstV, secondH, secondV, firstH);
  // Of the matrix just the offset is used. In the front view, x from -30 to 30 and z from -5 to 10
  // with an offset of x 100 and z 20 give the values 130, 70, 30 and 15.
  const YDPoint3D t = placement.GetOffset();
  // Both views move by the placement's x and z.
  return YDRectangle2D(firstH + t.x, secondH + t.x, firstV + t.z, secondV + t.z);
}

double PreviewArea::GetSymbolFrontExtent(const TXString& name) const {
  double firstV = 0, secondH = 0, secondV = 50, firstH = 50;
  if (!Project(name, firstV, secondH, secondV, firstH)) return 0;
  // The result is zero or negative: a lowest value of -5 gives -5, one of 10 gives 0, and rounding
  // noise within 1e-13 of zero counts as 0.
  return secondV < 0 && std::fabs(secondV) > 1e-13 ? secondV : 0;
}

YDRectangle2D GetFittingFrontArea(const Fitting& fitting) {
  return FrontPreviewArea().GetSymbolArea(fitting.GetMatrix(), fitting.GetSymbolName());
}

double GetFittingFrontExtent(const Fitting& fitting) {
  return FrontPreviewArea().GetSymbolFrontExtent(fitting.GetSymbolName());
}

// ---- pop-up models ----

int32_t EnumBasedPopupModel::IndexOf(int32_t value) const {
  // The first match wins, which matters for -1, held by several render mode items: it gives index
  // 1.
  for (int32_t i = 0; i < fCount; ++i)
    if (fTable[i] == value) return i;
  return fCount;
}

namespace {
// The position is the pop-up item and the entry is the value it stands for: item 2 sets 18, and
// value 7 is found at item 5. Value 1 is not in the table, so IndexOf returns 18, the count.
constexpr int32_t kRenderModes[18] = {0, -1, 18, -1, 6, 7, 2, 3, 4, 5, -1, 11, -1, 12, 14, 15, -1, 17};
constexpr int32_t kRenderViews[15] = {0, 7, 3, 6, 8, 4, 5, 9, 10, 11, 12, 13, 14, 15, 16};
}  // namespace

// The model keeps a pointer to the table, not a copy, and bounds its look-ups by the count given
// here, so the count must change with the table's length.
RenderModeModel::RenderModeModel(int32_t value) : EnumBasedPopupModel(value, kRenderModes, 18) {}
RenderViewModel::RenderViewModel(int32_t value) : EnumBasedPopupModel(value, kRenderViews, 15) {}

}  // namespace Shelving

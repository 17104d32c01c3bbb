// Value types in the host's layouts that cross the boundary by value or by
// address. Records whose size or field offsets the host fixes are checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "YDTypes.h"

struct YCOMOpsTable;
// The record of one field of a tool's custom data bar (CustomBarItem.h).
struct SCustomBarItem;

// The host's 2D point: stored y first, then x. A default-built point is
// (0, 0), as every point, rectangle and quadrilateral of the host's integer
// and real value types holds zeros when default-built. The host polygon
// reader's description speaks of a default host point as (1e100, 1e100), the
// value that marks a point as not set; the two disagree, and the integer and
// real value types, which define the point's layout and its default, settle
// it: zeros hold, and every read that wants "not set" presets 1e100 itself
// (kUnsetValue), as the polygon reader's reads do.
struct WorldPt {
  double y = 0;
  double x = 0;

  // Both coordinates within the module coordinate tolerance of 0.
  static bool IsZero(const WorldPt& pt);
};
static_assert(sizeof(WorldPt) == 16 && offsetof(WorldPt, y) == 0, "WorldPt stores y first");

struct WorldPt3 {
  double x = 0;
  double y = 0;
  double z = 0;
};
static_assert(sizeof(WorldPt3) == 24);

// top is the larger y.
struct WorldRect {
  double top = 0;
  double left = 0;
  double bottom = 0;
  double right = 0;
};
static_assert(sizeof(WorldRect) == 32);

// Largest x, y, z, then smallest x, y, z; empty when a smallest value is above
// its largest.
struct WorldCube {
  double maxX = 0;
  double maxY = 0;
  double maxZ = 0;
  double minX = 0;
  double minY = 0;
  double minZ = 0;
};
static_assert(sizeof(WorldCube) == 48);

// Basis rows U, V, W, then the offset O: p maps to p.x*U + p.y*V + p.z*W + O.
struct TransformMatrix {
  double mat[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
};
static_assert(sizeof(TransformMatrix) == 96);

// The host's fixed working-plane reference of the layer plane: an object
// given it lies on the plane of its layer.
inline constexpr int32_t kLayerPlanarRef = 0;

// The current working plane as the host hands it out and takes it back: its
// matrix (rows U, V, W and the origin) and the plane's id, kLayerPlanarRef
// for the layer plane.
struct WorkingPlaneRecord {
  TransformMatrix matrix;
  int32_t planarRef = 0;
};

// An object's working-plane reference in its sixteen-byte form: the plane's
// id in the first four bytes (little-endian), the rest zero; sixteen zero
// bytes are the layer plane.
struct YDPlanarRef {
  uint8_t bytes[16] = {};
};
static_assert(sizeof(YDPlanarRef) == 16);

// A layer's view settings: the sixteen bytes of its view that follow its
// matrix, kept by the host as it was given them.
struct LayerViewSettings {
  uint8_t bytes[16] = {};
};
static_assert(sizeof(LayerViewSettings) == 16);

// The host's view record: the centre of the view (its first two numbers; a
// caller presets them to 1e100 to tell a centre the host did not give), the
// active layer's view settings and the view's zoom, read and written back as
// one.
struct ViewState {
  WorldPt centre{1e100, 1e100};
  LayerViewSettings settings{};
  double zoom = 0;
};

// Four 16-bit colour indices in one 64-bit value.
struct ColorRecord {
  uint16_t fillFore = 0;
  uint16_t fillBack = 0;
  uint16_t penFore = 0;
  uint16_t penBack = 0;
};
static_assert(sizeof(ColorRecord) == 8);

// A line-end marker record.
struct SMarkerStyle {
  int16_t style = 0;
  uint8_t angle = 0;
  double size = 0;
  double width = 0;
  uint8_t thicknessBasis = 0;
  double thickness = 0;
};
static_assert(sizeof(SMarkerStyle) == 40 && offsetof(SMarkerStyle, angle) == 2 && offsetof(SMarkerStyle, size) == 8 &&
                  offsetof(SMarkerStyle, width) == 16 && offsetof(SMarkerStyle, thicknessBasis) == 24 &&
                  offsetof(SMarkerStyle, thickness) == 32,
              "marker record layout");

// The host's RGB colour: three 16-bit components.
struct RGBColor {
  uint16_t red = 0;
  uint16_t green = 0;
  uint16_t blue = 0;
};
static_assert(sizeof(RGBColor) == 6);

// The address of a worksheet cell, row first; rows and columns count from 1.
struct WorksheetCell {
  int16_t row = 0;
  int16_t column = 0;
};
static_assert(sizeof(WorksheetCell) == 4);

// The host's number of a resource (a fill pattern, a hatch, a symbol); a
// negative fill value of an object is the negated internal index.
using InternalIndex = int32_t;

// Traversal call-backs of the host routines. The object and layer walks call
// fn(item, the block the stub was given, env).
using YDObjectCallback = void (*)(KDObjectHandle item, CallBackBlock* block, void* env);
// The wall-break walk calls fn once per break: the break, its index, its
// offset along the wall, its kind (1 to 4), the kind's data record, the block
// and env; an answer of true stops the walk.
using YDWallBreakCallback = bool (*)(KDObjectHandle brk, int32_t index, double offset, int32_t kind, void* data,
                                     CallBackBlock* block, void* env);
// The 3D vertex walk calls fn once per vertex of a 3D polygon with env; an
// answer of true stops the walk.
using YD3DVertexCallback = bool (*)(const WorldPt3& vertex, void* env);
// The tessellation call-back receives events: 0 begins an object, 1 is one
// triangle (the record holds three corners with position and normal), 2 ends.
using YDTessellationCallback = void (*)(int32_t kind, const void* record, void* env);
// A call-back the host keeps with its environment until it is released.
// A tool's own drawing, called with the block and env whenever the host draws
// the running tool's feedback, until it is unregistered.
using YDDrawCallback = void (*)(CallBackBlock* block, void* env);
// The traversal call-back under the name the geometry code uses.
using ForEachObjectCallback = YDObjectCallback;

// The intersections of a line with an oval (host routine 213): each point
// counts only when its flag is set. Laid out on 2-byte boundaries, as the
// host fills it.
#pragma pack(push, 2)
struct LineOvalResult {
  // The points' bytes (y, then x): a point at a 2-byte boundary is no
  // object one may construct or use in place, so they are read and written
  // whole.
  alignas(2) unsigned char pt1[sizeof(WorldPt)] = {};
  bool ok1 = false;
  alignas(2) unsigned char pt2[sizeof(WorldPt)] = {};
  bool ok2 = false;

  WorldPt Point1() const { return Read(0); }
  WorldPt Point2() const { return Read(18); }
  void SetPoint1(const WorldPt& p) { Write(0, p); }
  void SetPoint2(const WorldPt& p) { Write(18, p); }

 private:
  WorldPt Read(size_t offset) const {
    WorldPt p;
    std::memcpy(&p, reinterpret_cast<const unsigned char*>(this) + offset, sizeof p);
    return p;
  }
  void Write(size_t offset, const WorldPt& p) {
    std::memcpy(reinterpret_cast<unsigned char*>(this) + offset, &p, sizeof p);
  }
};
#pragma pack(pop)
static_assert(sizeof(LineOvalResult) == 36 && offsetof(LineOvalResult, ok1) == 16 &&
                  offsetof(LineOvalResult, pt2) == 18 && offsetof(LineOvalResult, ok2) == 34,
              "line-oval result layout");

struct ShortRect;
struct LongRect;
struct LongQuad;
struct ShortQuad;
struct RealQuad;

// Screen and document values in fixed layouts. The vertical coordinate is
// not first in every type.

// Vertical, then horizontal.
struct ShortPoint {
  int16_t v = 0;
  int16_t h = 0;

  // Each coordinate limited to 16 bits.
  static ShortPoint FromLongPoint(const struct LongPoint& p);
};
static_assert(sizeof(ShortPoint) == 4);

// top and bottom are vertical coordinates.
struct ShortRect {
  int16_t top = 0;
  int16_t left = 0;
  int16_t bottom = 0;
  int16_t right = 0;

  // The lesser and greater of each coordinate.
  void SetFromPoints(const ShortPoint& p, const ShortPoint& q);
  // Horizontal-first argument order.
  void Set(int16_t l, int16_t t, int16_t r, int16_t b);
  int16_t Width() const;
  int16_t Height() const;
  ShortPoint Center() const;
  // Strictly inside.
  bool Contains(const ShortPoint& p) const;
  bool IsEqual(const ShortRect& other) const;
  // Unless top < bottom and left < right.
  bool IsEmpty() const;
  // Wrapping in 16 bits.
  void Offset(int16_t dh, int16_t dv);
  // Limited to 16 bits.
  void Inset(int16_t dh, int16_t dv);
  void Union(const ShortRect& other, ShortRect& out) const;
  // All zero and false unless the two overlap strictly.
  bool Intersect(const ShortRect& other, ShortRect& out) const;
  static ShortRect FromLongRect(const LongRect& r);
};
static_assert(sizeof(ShortRect) == 8);

// Horizontal, then vertical.
struct LongPoint {
  int32_t h = 0;
  int32_t v = 0;
};
static_assert(sizeof(LongPoint) == 8);

struct LongRect {
  int32_t top = 0;
  int32_t left = 0;
  int32_t bottom = 0;
  int32_t right = 0;

  // Both non-empty and overlapping strictly.
  bool Intersects(const LongRect& other) const;
  // The overlap, or all zero.
  void IntersectWith(const LongRect& other);
  LongRect& Intersection(const LongRect& other, LongRect& out) const;
  // True when both scaled corners fit in 32 bits.
  bool Scale(double factor, const LongPoint* centre);
  bool ScaleTruncated(double factor, const LongPoint* centre);
};
static_assert(sizeof(LongRect) == 16);

struct RealRect {
  double lowY = 0;
  double lowX = 0;
  double highY = 0;
  double highX = 0;

  static RealRect FromLongRect(const LongRect& r);
  void SetFromPoints(const WorldPt& p, const WorldPt& q);
  bool NearlyEqual(const RealRect& other) const;
  WorldPt Center() const;
  // Strictly inside.
  bool Contains(const WorldPt& p) const;
  bool Intersects(const RealRect& other) const;
  bool Intersect(const RealRect& other, RealRect& out) const;
  void IntersectWith(const RealRect& other);
  RealRect Intersection(const RealRect& other) const;
  void Scale(double factor, const WorldPt* centre);
  // covering: low values floored and high values ceiled; otherwise rounded
  // half away from zero. True when all four lie in range.
  bool ToShortRect(ShortRect& out, bool covering) const;
  bool ToLongRect(LongRect& out, bool covering) const;
};
static_assert(sizeof(RealRect) == 32);

// A byte size, the bounds, then as many points as the size allows
// ((size - 10) / 4). Used in place over a caller's buffer.
struct ShortPolygon {
  int16_t size = 10;
  ShortRect bounds;

  int16_t PointCount() const;
  static int16_t SizeForCount(int16_t n);
  ShortPoint* Points() { return reinterpret_cast<ShortPoint*>(reinterpret_cast<char*>(this) + 10); }
  const ShortPoint* Points() const {
    return reinterpret_cast<const ShortPoint*>(reinterpret_cast<const char*>(this) + 10);
  }
  // Zero for a record without a point (or beyond the largest record).
  void UpdateBounds();
};
static_assert(sizeof(ShortPolygon) == 10);

// A rectangle stored as a quad has its corners p0 (top, left), p1 (top,
// right), p2 (bottom, right), p3 (bottom, left), "top" being the lower
// vertical value.

// A ShortPolygon record with the four corners; a fifth point repeats p0, so
// that the record's size 30 describes it exactly.
struct ShortQuad {
  int16_t size = 30;
  ShortRect bounds;
  ShortPoint p0, p1, p2, p3, p4;

  // Grows away from the centre for a positive distance.
  void Outset(int16_t distance);
  ShortRect GetBounds() const;
  bool IsRect() const;
  static ShortQuad FromLongQuad(const LongQuad& q);
};
static_assert(sizeof(ShortQuad) == 30 && offsetof(ShortQuad, p0) == 10);

struct LongQuad {
  LongPoint p0, p1, p2, p3;

  LongRect GetBounds() const;
  bool IsRect() const;
  static LongQuad FromLongRect(const LongRect& r);
  static LongQuad FromShortQuad(const ShortQuad& q);
  void Copy(const LongQuad& other) { *this = other; }
  bool Scale(double factor, const LongPoint* centre);
  bool ScaleTruncated(double factor, const LongPoint* centre);
};
static_assert(sizeof(LongQuad) == 32);

struct RealQuad {
  WorldPt p0, p1, p2, p3;

  RealRect GetBounds() const;
  bool IsRect() const;
  static RealQuad FromRealRect(const RealRect& r);
  static RealQuad FromShortQuad(const ShortQuad& q);
  static RealQuad FromLongQuad(const LongQuad& q);
  void Copy(const RealQuad& other) { *this = other; }
  bool ToLongQuad(LongQuad& out) const;
  // Writes only the points.
  bool ToShortQuad(ShortQuad& record) const;
  void Scale(double factor, const WorldPt* centre);
};
static_assert(sizeof(RealQuad) == 64);

// The host's polygon record of doubles: the byte size at offset 0, the bounds
// at offset 4, the points from offset 36. Used in place over a caller's
// buffer; members may be unaligned, so they are read and written whole.
#pragma pack(push, 1)
struct RealPolygon {
  int32_t size = 36;
  WorldRect bounds;

  int32_t PointCount() const;
  // 0 when n exceeds the largest record.
  static int32_t SizeForCount(int32_t n);
  WorldPt GetPoint(int32_t i) const;
  void SetPoint(int32_t i, const WorldPt& p);
  // The empty rectangle for a record without a point.
  void UpdateBounds();
};
#pragma pack(pop)
static_assert(sizeof(RealPolygon) == 36 && offsetof(RealPolygon, bounds) == 4);

// A working plane: its origin, its normal and its first and second axes.
struct PlaneRecord {
  WorldPt3 origin{0, 0, 0};
  WorldPt3 normal{0, 0, 1};
  WorldPt3 axis1{1, 0, 0};
  WorldPt3 axis2{0, 1, 0};
};
static_assert(sizeof(PlaneRecord) == 96);

// One of the two records a pair hands to an object (ObjectPairRecord.h).
struct ObjectPairRecord;

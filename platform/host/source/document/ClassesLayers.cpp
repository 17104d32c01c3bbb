// Host routines on classes, layers, colours and the document's view state.
#include <array>
#include <cmath>
#include <unordered_map>

#include "document/Geometry.h"
#include "document/Routines.h"
#include "ISDK.h"

namespace ydhost {

// The document's colour table: 0 white, 255 black, between them a 6x6x6
// colour cube and a grey ramp; 256 and 257 are white and black again.
RGBColor PaletteColor(int index) {
  auto c16 = [](int v) { return uint16_t(v * 257); };
  if (index <= 0 || index == 256) return RGBColor{65535, 65535, 65535};
  if (index >= 255) return RGBColor{0, 0, 0};
  if (index <= 216) {
    int i = index - 1;
    return RGBColor{c16(51 * (i / 36)), c16(51 * (i / 6 % 6)), c16(51 * (i % 6))};
  }
  int grey = 255 - (index - 216) * 255 / 39;  // 217..254 from light to dark
  return RGBColor{c16(grey), c16(grey), c16(grey)};
}

// One search serves the colour routine and the colour-table service: the
// palette's components are made once, in the units the colour is asked in.
int16_t NearestPaletteIndex(double red, double green, double blue) {
  static const std::array<std::array<double, 3>, 258> palette = [] {
    std::array<std::array<double, 3>, 258> out{};
    for (int i = 0; i < 258; ++i) {
      const RGBColor c = PaletteColor(i);
      out[size_t(i)] = {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0};
    }
    return out;
  }();
  double best = 1e300;
  int16_t nearest = -1;
  for (int i = 0; i < 258; ++i) {
    const auto& c = palette[size_t(i)];
    const double dr = c[0] - red, dg = c[1] - green, db = c[2] - blue;
    const double d = dr * dr + dg * dg + db * db;
    if (d < best - 1e-12) best = d, nearest = int16_t(i);
  }
  return nearest;
}

namespace {
using namespace routines;

bool IsValidClassIndex(int32_t index) { return Doc().ClassAt(index) != nullptr; }
int32_t GetNoneClassIndex() { return 1; }
int32_t GetGuidesClass() { return Doc().ClassIndexOf(u"Guides"); }
// The per-class value of routines 266/267: 1 while the class is shown, 0
// while it is hidden; any value but 0 shows it (a greyed class stays greyed).
int32_t GetClassVisibility(int32_t index) {
  Object* c = Doc().ClassAt(index);
  return c && c->classData && c->classData->visible ? 1 : 0;
}
void SetClassVisibility(int32_t index, int32_t value) {
  const bool visible = value != 0;
  if (Object* c = Doc().ClassAt(index)) {
    ClassData& data = Own(Doc().Change(c->id).classData);
    data.visible = visible;
    if (!visible) data.value963 = -1;
    else if (data.value963 == -1) data.value963 = 0;
  }
}

// Layers.
Object* Layer(KDObjectHandle h) { return ObjOf(h, {kLayerNode}); }
KDObjectHandle GetActiveLayer() { return H(Doc().State().activeLayer); }
void SetActiveLayer(KDObjectHandle layer) {
  if (Object* l = Layer(layer)) Doc().ChangeState().activeLayer = l->id;
}
void GetLayerScale(KDObjectHandle layer, double* scale) {
  Object* l = Layer(layer);
  if (l && l->layer) Put(scale, l->layer->scale);
}
void SetLayerScale(KDObjectHandle layer, double scale) {
  Object* l = Layer(layer);
  if (l && std::isfinite(scale) && scale > 0) Own(Change(l).layer).scale = scale;
}
void SetLayerView(KDObjectHandle layer, int16_t view, bool flag1, bool flag2) {
  if (Object* l = Layer(layer)) {
    LayerData& d = Own(Change(l).layer);
    d.view = view;
    d.viewFlag1 = flag1;
    d.viewFlag2 = flag2;
  }
}
int16_t GetLayerView(KDObjectHandle layer) {
  Object* l = Layer(layer);
  return l && l->layer ? l->layer->view : -1;
}
bool GetLayerPoint(KDObjectHandle layer, WorldPt* pt) {
  Object* l = Layer(layer);
  if (!l || !l->layer) return false;
  Put(pt, l->layer->point);
  return true;
}
bool SetLayerPoint(KDObjectHandle layer, const WorldPt& pt) {
  Object* l = Layer(layer);
  if (!l) return false;
  Own(Change(l).layer).point = pt;
  return true;
}
// Matrices of objects and layers.
void GetObjectMatrix(KDObjectHandle obj, TransformMatrix* m) {
  Object* o = Obj(obj);
  if (!o) return;
  // A symbol or a plug-in object is placed by its location and turn, after
  // the matrix of its own (set when it was placed by a matrix).
  if (o->type == kSymbolNode || o->type == kParametricNode) {
    const TransformMatrix place = geom::PlacementMatrix(*o);
    TransformMatrix total{};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c) {
        double v = r == 3 ? place.mat[3][c] : 0;
        for (int k = 0; k < 3; ++k) v += o->matrix.mat[r][k] * place.mat[k][c];
        total.mat[r][c] = v;
      }
    Put(m, total);
  } else
    Put(m, o->type == kLayerNode && o->layer ? o->layer->matrix : o->matrix);
}
void SetObjectMatrix(KDObjectHandle obj, const TransformMatrix& m) {
  Object* o = Obj(obj);
  if (!o) return;
  if (o->type == kLayerNode) {
    Own(Change(o).layer).matrix = m;
    return;
  }
  if (o->type == kSymbolNode) {
    // The whole placement becomes the instance's own matrix, so that what
    // GetObjectMatrix answers (its own matrix, then its location and turn)
    // is the matrix given: a matrix read, changed and written back does not
    // place the symbol twice.
    Object& c = Change(o);
    c.matrix = m;
    c.location = WorldPt3{0, 0, 0};
    c.rotation = 0;
    return;
  }
  if (o->type != kParametricNode) {
    Change(o).matrix = m;
    return;
  }
  // A plug-in object turned in plan only: the inverse of GetObjectMatrix
  // (its location and turn after an identity matrix of its own), so that a
  // matrix read, moved and written back moves the object where it is drawn.
  // Any other matrix is kept as the object's own, as for other objects.
  Object& c = Change(o);
  const bool planar = std::fabs(m.mat[2][0]) < 1e-12 && std::fabs(m.mat[2][1]) < 1e-12 &&
                      std::fabs(m.mat[2][2] - 1) < 1e-12 && std::fabs(m.mat[0][2]) < 1e-12 &&
                      std::fabs(m.mat[1][2]) < 1e-12;
  // A plan matrix that mirrors is no turn: it stays the object's own.
  const bool turn = m.mat[0][0] * m.mat[1][1] - m.mat[0][1] * m.mat[1][0] > 0;
  if (planar && turn) {
    c.location = WorldPt3{m.mat[3][0], m.mat[3][1], m.mat[3][2]};
    c.rotation = std::atan2(m.mat[0][1], m.mat[0][0]) / geom::kDegToRad;
    c.matrix = TransformMatrix{};
    for (int i = 0; i < 3; ++i) c.matrix.mat[i][i] = 1;
    return;
  }
  c.matrix = m;
}

// The view and the user origin.
void GetViewRect(WorldRect* rect) { Put(rect, Doc().State().viewRect); }
void SetViewRect(const WorldRect& rect) { Doc().ChangeState().viewRect = rect; }
// An area of the view redrawn: the headless host draws nothing.
void RedrawRect(const WorldRect&, int16_t) {}
bool GetUserOrigin(WorldPt* origin) {
  Put(origin, Doc().State().userOrigin);
  return true;
}

// Selected objects of the active layer, or of the group edited in place.
int32_t GetSelectionCount() {
  Document& doc = Doc();
  int32_t count = 0;
  for (ObjectId id : doc.ListOf(SelectionContainer(), ListKind::Members)) count += doc.Find(id)->selected;
  return count;
}

void ColorIndexToRGB(int16_t index, RGBColor* rgb) {
  if (index >= 0 && index <= 257) Put(rgb, PaletteColor(index));
}
// Distinct 16-bit colours differ in squared distance by far more than the
// search's margin, so its answer is the first exactly nearest entry. The
// same few colours are asked over and over: answers are kept by colour.
void RGBToColorIndex(const RGBColor& rgb, int16_t* index) {
  const uint64_t key = uint64_t(rgb.red) << 32 | uint64_t(rgb.green) << 16 | rgb.blue;
  thread_local std::unordered_map<uint64_t, int16_t> answered;
  auto known = answered.find(key);
  if (known == answered.end()) {
    if (answered.size() >= 4096) answered.clear();
    known = answered.emplace(key, NearestPaletteIndex(rgb.red / 65535.0, rgb.green / 65535.0, rgb.blue / 65535.0)).first;
  }
  Put(index, known->second);
}

// The document's dimension class is its class named "Dimension"; a
// document without one has none.
int32_t DocumentDimensionClass() {
  const int32_t index = Doc().ClassIndexOf(u"Dimension");
  return index > 0 ? index : -1;
}

// Every document of the stand-in shares the one colour table (0 to 257): a
// stored index of the table is the same index in the owner's document, and
// an index of the table is one the owner's document can register.
constexpr int16_t kLastDocumentColorIndex = 257;
bool IsDocumentColorIndex(KDObjectHandle owner, int16_t index) {
  return Obj(owner) && index >= 0 && index <= kLastDocumentColorIndex;
}
bool MapColorIndexToDocument(KDObjectHandle owner, int16_t stored, int16_t& out) {
  if (!IsDocumentColorIndex(owner, stored)) return false;
  out = stored;
  return true;
}
bool RegisterColorIndexInDocument(KDObjectHandle owner, int16_t index, int16_t) {
  return IsDocumentColorIndex(owner, index);
}

void InstallClassesLayers(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetDimensionClass>(&DocumentDimensionClass);
  host.SDK().On<YDFC::SDKOps::MapColorIndexToDocument>(&MapColorIndexToDocument);
  host.SDK().On<YDFC::SDKOps::RegisterColorIndexInDocument>(&RegisterColorIndexInDocument);
  YD_ROUTINE_SET(host, IsValidClassIndex, IsValidClassIndex);
  YD_ROUTINE_SET(host, GetNoneClassIndex, GetNoneClassIndex);
  YD_ROUTINE_SET(host, GetGuidesClass, GetGuidesClass);
  YD_ROUTINE_SET(host, GetClassVisibility, GetClassVisibility);
  YD_ROUTINE_SET(host, SetClassVisibility, SetClassVisibility);
  YD_ROUTINE_SET(host, GetActiveLayer, GetActiveLayer);
  YD_ROUTINE_SET(host, SetActiveLayer, SetActiveLayer);
  YD_ROUTINE_SET(host, GetLayerScale, GetLayerScale);
  YD_ROUTINE_SET(host, SetLayerScale, SetLayerScale);
  YD_ROUTINE_SET(host, SetLayerView, SetLayerView);
  YD_ROUTINE_SET(host, GetLayerView, GetLayerView);
  YD_ROUTINE_SET(host, Routine887, GetLayerPoint);
  YD_ROUTINE_SET(host, Routine888, SetLayerPoint);
  YD_ROUTINE_SET(host, GetObjectMatrix, GetObjectMatrix);
  YD_ROUTINE_SET(host, SetObjectMatrix, SetObjectMatrix);
  YD_ROUTINE_SET(host, GetViewRect, GetViewRect);
  YD_ROUTINE_SET(host, SetViewRect, SetViewRect);
  YD_ROUTINE_SET(host, Routine170, RedrawRect);
  YD_ROUTINE_SET(host, GetUserOrigin, GetUserOrigin);
  YD_ROUTINE_SET(host, GetSelectionCount, GetSelectionCount);
  YD_ROUTINE_SET(host, ColorIndexToRGB, ColorIndexToRGB);
  YD_ROUTINE_SET(host, RGBToColorIndex, RGBToColorIndex);
}

HostPart partClassesLayers("document classes and layers", &InstallClassesLayers);

}  // namespace
}  // namespace ydhost

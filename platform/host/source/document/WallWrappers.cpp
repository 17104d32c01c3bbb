// Host operations the wall, layer, group, text and symbol wrappers use
// beyond the routine catalogue: component side values and insertion, break
// replacement, layer elevations and extents, texts through the wide
// interface, undo questions and the worksheet cell texts of the class-name
// standard.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "document/WrapperHelpers.h"
#include "ydhost/UIWorksheets.h"

namespace ydhost {

namespace wrappers {

double LayerElevation(ObjectId layer) {
  const Object* o = Host::Current()->Doc().Find(layer);
  return o && o->type == kLayerNode ? TaggedOr<double>(*o, kLayerTag, 0, 0.0) : 0.0;
}

TransformMatrix Compose(const TransformMatrix& a, const TransformMatrix& b) {
  TransformMatrix r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 3; ++col) {
      double v = 0;
      for (int k = 0; k < 3; ++k) v += a.mat[row][k] * b.mat[k][col];
      r.mat[row][col] = v + (row == 3 ? b.mat[3][col] : 0);
    }
  return r;
}

void ScaleAbout(KDObjectHandle h, const WorldPt& c, double sx, double sy, double sz, double cz) {
  Document& doc = Host::Current()->Doc();
  Object* found = h ? doc.Get(h) : nullptr;
  if (!found) return;
  ObjectId id = found->id;
  Object& o = doc.Change(id);
  auto scale = [&](WorldPt& p) {
    p.x = c.x + (p.x - c.x) * sx;
    p.y = c.y + (p.y - c.y) * sy;
  };
  for (auto& v : o.verts) scale(v.pt), v.radius *= std::sqrt(std::fabs(sx * sy));
  for (auto& p : o.verts3) p.x = c.x + (p.x - c.x) * sx, p.y = c.y + (p.y - c.y) * sy, p.z = cz + (p.z - cz) * sz;
  WorldPt tl, br;
  tl.x = o.box.left, tl.y = o.box.top, br.x = o.box.right, br.y = o.box.bottom;
  scale(tl), scale(br);
  o.box = WorldRect{std::max(tl.y, br.y), std::min(tl.x, br.x), std::min(tl.y, br.y), std::max(tl.x, br.x)};
  WorldPt loc;
  loc.x = o.location.x, loc.y = o.location.y;
  scale(loc);
  o.location.x = loc.x, o.location.y = loc.y, o.location.z = cz + (o.location.z - cz) * sz;
  if (o.wall) scale(Own(o.wall).through);
  // A text grows with its characters.
  if (o.type == kTextNode && o.text) {
    TextData& t = Own(o.text);
    double f = std::sqrt(std::fabs(sx * sy));
    for (TextRun& run : t.runs) run.size *= f;
    t.defaults.size *= f;
  }
  if (o.type == kExtrudeNode) o.bottom = cz + (o.bottom - cz) * sz, o.top = cz + (o.top - cz) * sz;
  // A symbol definition is scaled as its content: every instance shows it.
  if (o.type == kGroupNode || o.type == kExtrudeNode || o.type == kCSGTreeNode || o.type == kSymDefNode)
    for (ObjectId m : doc.ListOf(id, ListKind::Members)) ScaleAbout(Document::HandleOf(m), c, sx, sy, sz, cz);
}

}  // namespace wrappers

namespace {
using namespace routines;
using namespace wrappers;
using namespace YDFC::SDKOps;

Object* Wall(KDObjectHandle h) { return ObjOf(h, {kWallNode, kRoundWallNode}); }

// Side values of a component: kept with the wall, two per component.
constexpr OSType kWallTag = MakeOSType("ydWL");
struct SideValues {
  int32_t left = 0, right = 0;
};
size_t BreakDataSize(int16_t kind) {
  static const size_t sizes[5] = {0, 32, 24, 16, 32};
  return kind >= 1 && kind <= 4 ? sizes[kind] : 0;
}

void InstallWalls(SDKHandlers& sdk) {
  sdk.On<GetComponentSideValues>([](KDObjectHandle wall, int16_t index, int32_t* left, int32_t* right) {
    Object* w = Wall(wall);
    if (!w || !w->wall || index < 0 || size_t(index) >= w->wall->components.size()) return;
    SideValues v = TaggedOr<SideValues>(*w, kWallTag, index, SideValues{});
    Put(left, v.left);
    Put(right, v.right);
  });
  sdk.On<SetComponentSideValues>([](KDObjectHandle wall, int16_t index, int32_t left, int32_t right) {
    Object* w = Wall(wall);
    if (!w || !w->wall || index < 0 || size_t(index) >= w->wall->components.size()) return false;
    WriteTagged(Doc(), w->id, kWallTag, index, SideValues{left, right});
    return true;
  });
  // A new component before position index (at the end for the count); the
  // side values of the later components move with them. A style's
  // components are inserted as a wall's are.
  auto insertComponent = [](KDObjectHandle wall, int16_t index, double value, int32_t fill, uint8_t leftB,
                            uint8_t rightB, int32_t leftValue, int32_t rightValue) {
    // Wall and slab styles and slabs keep their components as walls do.
    Object* w = ObjOf(wall, {kWallNode, kRoundWallNode, 127, 107, 71});
    if (w && w->type == 71 && !w->wall) w = nullptr;
    if (!w) return false;
    size_t count = w->wall ? w->wall->components.size() : 0;
    if (index < 0 || size_t(index) > count) return false;
    std::vector<SideValues> sides;
    for (size_t k = 0; k < count; ++k) sides.push_back(TaggedOr<SideValues>(*w, kWallTag, int32_t(k), SideValues{}));
    WallComponent c;
    c.width = value;
    c.fill = fill;
    c.sides1085[0] = leftB, c.sides1085[1] = rightB;
    auto& components = Own(Change(w).wall).components;
    components.insert(components.begin() + index, c);
    sides.insert(sides.begin() + index, SideValues{leftValue, rightValue});
    for (size_t k = 0; k < sides.size(); ++k) WriteTagged(Doc(), w->id, kWallTag, int32_t(k), sides[k]);
    return true;
  };
  sdk.On<InsertComponent>(insertComponent);
  sdk.On<InsertStyleComponent>(insertComponent);
  sdk.On<SetWallBreak>([](KDObjectHandle wall, int16_t index, double offset, int16_t kind, const void* data) -> int32_t {
    auto set = reinterpret_cast<YDFC::Routines::Info::SetWallBreak::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::SetWallBreak::selector));
    Object* w = Wall(wall);
    if (!set || !w || !w->wall || index < 0 || size_t(index) >= w->wall->breaks.size() || !BreakDataSize(kind))
      return 1;
    std::vector<uint8_t> copy(BreakDataSize(kind));
    if (data) std::memcpy(copy.data(), data, copy.size());
    set(wall, index, &offset, kind, copy.data());
    return 0;
  });
}

void InstallLayers(Host& host) {
  SDKHandlers& sdk = host.SDK();
  // A layer's story: document/Stories.cpp.
  // Elevation and thickness: read (1000, 1001) into a double and written
  // (1002, 1003) from one, the layer as input.
  auto layerValue = [&host](int32_t key, bool write) {
    return [key, write](void* in, void* out) {
      Object* layer = ObjOf(static_cast<KDObjectHandle>(in), {kLayerNode});
      if (!layer || !out) return false;
      if (write)
        WriteTagged(Doc(), layer->id, kLayerTag, key, *static_cast<double*>(out));
      else
        *static_cast<double*>(out) = TaggedOr<double>(*layer, kLayerTag, key, 0.0);
      return true;
    };
  };
  host.Requests()[1000] = layerValue(0, false);
  host.Requests()[1001] = layerValue(1, false);
  host.Requests()[1002] = layerValue(0, true);
  host.Requests()[1003] = layerValue(1, true);
}

// Layer extents: the box of the layer's objects, whatever the two values;
// the display mode is kept like the view.
constexpr int32_t kDisplayModeKey = 2;
void LayerExtents(KDObjectHandle layer, void*, void*, WorldRect* box) {
  Object* o = ObjOf(layer, {kLayerNode});
  WorldRect b;
  if (o && box && geom::Bounds(Doc(), *o, b)) *box = b;
}
int16_t GetDisplayMode(KDObjectHandle layer) {
  Object* o = ObjOf(layer, {kLayerNode});
  return o ? TaggedOr<int16_t>(*o, kLayerTag, kDisplayModeKey, 0) : int16_t(-1);
}
bool SetDisplayMode(KDObjectHandle layer, int16_t mode, bool, bool) {
  Object* o = ObjOf(layer, {kLayerNode});
  if (!o) return false;
  WriteTagged(Doc(), o->id, kLayerTag, kDisplayModeKey, mode);
  return true;
}
// An object goes to the end of a container, as the first way does.
bool InsertIntoContainer(void* obj, void* container, void*) {
  Object* o = Obj(static_cast<KDObjectHandle>(obj));
  Object* c = Obj(static_cast<KDObjectHandle>(container));
  if (!o || !c || o == c) return false;
  Doc().LinkAtEnd(o->id, c->id, ListKind::Members);
  return true;
}

void InstallTexts(SDKHandlers& sdk) {
  using CreateFn = YDFC::Routines::Info::CreateText::Fn;
  sdk.On<YDFC::SDKOps::CreateText>([](const TXString& text, const WorldPt& at, int32_t flag, int32_t value) {
    auto create = reinterpret_cast<CreateFn>(Host::Current()->Routines().Find(YDFC::Routines::Info::CreateText::selector));
    double v = value;
    return create ? create(text, at, flag != 0, &v) : nullptr;
  });
  sdk.On<YDFC::SDKOps::GetTextString>([](TXString& out, KDObjectHandle h) {
    if (Object* t = ObjOf(h, {kTextNode}); t && t->text) SetText(out, t->text->chars);
  });
  sdk.On<DeleteTextChars>([](KDObjectHandle h, int32_t start, int32_t count) {
    Object* t = ObjOf(h, {kTextNode});
    if (!t || !t->text || start < 0 || count <= 0 || size_t(start) >= t->text->chars.size()) return;
    TextData& d = Own(Change(t).text);
    size_t n = std::min(size_t(count), d.chars.size() - size_t(start));
    d.chars.erase(size_t(start), n);
    if (d.runs.size() >= size_t(start) + n) d.runs.erase(d.runs.begin() + start, d.runs.begin() + long(start + n));
  });
  sdk.On<SetTextChars>([](KDObjectHandle h, int32_t position, const char16_t* chars, int32_t count) {
    Object* t = ObjOf(h, {kTextNode});
    if (!t || !chars || count <= 0) return;
    TextData& d = Own(Change(t).text);
    size_t at = std::min(size_t(std::max(position, 0)), d.chars.size());
    d.chars.insert(at, chars, size_t(count));
    TextRun run = d.runs.empty() ? d.defaults : d.runs[std::min(at, d.runs.size() - 1)];
    d.runs.insert(d.runs.begin() + long(std::min(at, d.runs.size())), size_t(count), run);
  });
  // The box corners from the text's bounds in the host's point order:
  // top-left, top-right, bottom-left, bottom-right (corner 0 above corner 2,
  // corners 2 and 3 along the bottom).
  sdk.On<GetTextBoxCorners>([](KDObjectHandle h, WorldPt* corners) {
    Object* t = ObjOf(h, {kTextNode});
    WorldRect b;
    if (!t || !corners || !geom::Bounds(Doc(), *t, b)) return;
    corners[0].x = b.left, corners[0].y = b.top;
    corners[1].x = b.right, corners[1].y = b.top;
    corners[2].x = b.left, corners[2].y = b.bottom;
    corners[3].x = b.right, corners[3].y = b.bottom;
  });
  sdk.On<YDFC::SDKOps::GetTextOrientation>([](KDObjectHandle h, double& angle, int16_t& flip) {
    if (Object* t = ObjOf(h, {kTextNode}); t && t->text) angle = t->text->angle, flip = t->text->flip;
  });
  sdk.On<YDFC::SDKOps::SetTextOrientation>([](KDObjectHandle h, double angle, int16_t flip) {
    if (Object* t = ObjOf(h, {kTextNode})) {
      TextData& d = Own(Change(t).text);
      d.angle = angle, d.flip = flip;
    }
  });
}

void InstallUndo(SDKHandlers& sdk) {
  sdk.On<CanRecordUndo>([]() { return Doc().EventOpen(); });
  sdk.On<YDFC::SDKOps::RecordObjectBeforeChange>([](KDObjectHandle h) {
    if (Object* o = Obj(h)) Doc().RecordChange(o->id);
  });
  // A move announced to the undo is kept as the object's change.
  sdk.On<YDFC::SDKOps::RecordObjectOffset>([](KDObjectHandle h, double, double, double) {
    if (Object* o = Obj(h)) Doc().RecordChange(o->id);
  });
  // RecordObjectBeforeDelete is served with the attached data records, which
  // take object and record handles alike.
}

// The text a worksheet cell shows; a number without text shows as the
// shortest decimal that reads back as it.
void GetWorksheetCellString(KDObjectHandle worksheet, const WorksheetCell& at, TXString& text) {
  const UIWorksheetCell* cell = Worksheets::Of(*Host::Current()).Cell(worksheet, at.row, at.column);
  if (!cell) return;
  if (!cell->text.empty() || !cell->hasNumber) {
    SetText(text, cell->text);
    return;
  }
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.15g", cell->number);
  std::string s(buffer);
  SetText(text, std::u16string(s.begin(), s.end()));
}

// Symbol definitions: the host numbers them in the order they were made.
int32_t SymbolDefNumber(KDObjectHandle h) {
  Object* def = ObjOf(h, {kSymDefNode});
  if (!def) return 0;
  int32_t n = 0;
  for (ObjectId id : Doc().ListOf(0, ListKind::Resources)) {
    const Object* r = Doc().Find(id);
    if (r && r->type == kSymDefNode) ++n;
    if (id == def->id) return n;
  }
  return 0;
}

void InstallWallWrappers(Host& host) {
  SDKHandlers& sdk = host.SDK();
  InstallWalls(sdk);
  InstallLayers(host);
  InstallTexts(sdk);
  InstallUndo(sdk);
  sdk.On<GetSymbolDefNumber>(&SymbolDefNumber);
  YD_ROUTINE_SET(host, Routine179, LayerExtents);
  YD_ROUTINE_SET(host, Routine181, GetDisplayMode);
  YD_ROUTINE_SET(host, Routine276, SetDisplayMode);
  YD_ROUTINE_SET(host, Routine676, InsertIntoContainer);
  YD_ROUTINE_SET(host, GetWorksheetCellString, GetWorksheetCellString);
}

HostPart partWallWrappers("wrappers: walls, layers and texts", &InstallWallWrappers);

}  // namespace
}  // namespace ydhost

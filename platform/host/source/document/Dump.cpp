// The document as JSON (everything the model holds, in list order) and as
// an SVG plan view of its layers, and the session commands that write them.
#include "ydhost/DocDump.h"
#include "ydhost/ChartSupport.h"
#include "ydhost/Hyperlinks.h"
#include "ydhost/Meshes.h"
#include "ydhost/PlantLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <polyclipping/clipper.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "TaggedValueRecord.h"
#include "document/Geometry.h"
#include "document/MeshDump.h"
#include "document/Revolved.h"
#include "document/DefaultRecords.h"
#include "document/Roofs.h"
#include "document/Values.h"
#include "document/ViewGeometry.h"
#include "document/Viewports.h"
#include "ydhost/Extensions.h"
#include "ydhost/FurnitureObjects.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "ydhost/WallStyles.h"

namespace ydhost {

namespace {
const char* const kNodeTypeNames[128] = {
    "kTermNode", "kUnusedNode1", "kLineNode", "kBoxNode", "kOvalNode", "kPolygonNode", "kArcNode", "kUnusedNode7",
    "kFreehandPolygonNode", "kLocus3DNode", "kTextNode", "kGroupNode", "kQuarterArcNode", "rBoxNode", "kPaintNode",
    "kSymbolNode", "kSymDefNode", "kLocusNode", "kWorksheetNode", "kUnusedNode19", "rot3Node", "kPolylineNode",
    "picTDNode", "kUnusedNode23", "kExtrudeNode", "qPolyNode", "kSlabDrainNode", "kSlabDrainValleyNode",
    "kSlabSlopeValleyNode", "kLayerRefNode", "dashPatsNode", "kLayerNode", "kHeaderNode", "kRefListNode",
    "kSweepNode", "classListNode", "kUnusedNode36", "kUnusedNode37", "kMultiExtrudeNode", "dimStandardNode",
    "kMeshNode", "vRefNode", "d33Node", "saveViewNode", "kRenderSpecNode", "kEpsNode", "kUnusedNode46",
    "kFormatNode", "kRecordNode", "comToolNode", "kUnusedNode50", "comPalNode", "kUnusedNode52", "kUnusedNode53",
    "symListNode", "refNameNode", "kWorksheetImageNode", "kDataNode", "linkNode", "macroNode",
    "kWorksheetDatabaseNode", "indexNode", "leaderListNode", "dimHeaderNode", "stringTDNode", "kHatchContainerNode",
    "kHatchDefNode", "kBspNode", "kWallNode", "kInnerLinesNode", "kSlabDrainageSettingsNode", "kSlabNode",
    "lineColNode", "kPenSpaceNode", "fontTableNode", "styleRunNode", "kUserDataNode", "kWorkingPlaneNode",
    "kWPlaneListNode", "pixPatListNode", "kColorPaletteNode", "kLightNode", "kRoofEdgeNode", "kRoofContainerNode",
    "kCSGTreeNode", "kBoundaryRepNode", "kParametricNode", "kRoofAdornerNode", "kSubscribeNode", "kRoundWallNode",
    "kUndoPlaceholderNode", "kTextureSpaceNode", "kFolderNode", "kTextureBitmapNode", "kClassDefNode", "kSolidNode",
    "kLineTypeDefNode", "kMaterialNode", "kADSymDefHandlerNode", "kADSymbolHandlerNode", "kSlabEdgeNode",
    "kDropShadowNode", "kRoofStyleNode", "kCurtainWallFrameNode", "kCurtainWallPanelNode", "kCurtainWallGridNode",
    "kRenderStyleNode", "kSlabStyleNode", "kTileDefNode", "kTextStyleNode", "kConstraintNode",
    "kPieceWiseNurbsCurveNode", "kCorePrintInfoNode", "kNurbsSurfaceNode", "kCompositeSurfaceNode",
    "kRenderBackgroundNode", "kPolyBreakNode", "kBatchRenderJobNode", "kBatchRenderJobListNode", "kImageDefNode",
    "kGradientDefNode", "kFillSpaceNode", "kViewportNode", "kArtLUStyleNode", "kAssociationNode", "kAuxMarkerNode",
    "kGeoReferenceNode", "kWallStyleNode"};

using Json = nlohmann::ordered_json;

std::string Tag(OSType tag) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((tag >> shift) & 0xFF);
  return s;
}
Json Pt(const WorldPt& p) { return Json::array({p.x, p.y}); }
Json Pt3(const WorldPt3& p) { return Json::array({p.x, p.y, p.z}); }
Json Box(const WorldRect& r) { return Json{{"top", r.top}, {"left", r.left}, {"bottom", r.bottom}, {"right", r.right}}; }

Json Marker(const MarkerSetting& m) {
  return Json{{"style", m.style.style}, {"angle", m.style.angle}, {"size", m.style.size}, {"width", m.style.width}};
}
Json Attrs(const Attributes& a) {
  Json j;
  j["colors"] = Json::array({a.colors.fillFore, a.colors.fillBack, a.colors.penFore, a.colors.penBack});
  j["fill"] = a.fillPattern;
  j["line weight"] = a.lineWeight;
  if (a.lineType) j["line type"] = a.lineType;
  if (a.arrows.style || a.arrows.size || a.arrows.value3 || a.arrows.flag1 || a.arrows.flag2)
    j["arrowheads"] = Json{{"style", a.arrows.style}, {"size", a.arrows.size}, {"value 3", a.arrows.value3},
                           {"flags", Json::array({a.arrows.flag1, a.arrows.flag2})}};
  if (a.byClass) j["by class"] = a.byClass;
  if (a.beginMarker.visible) j["begin marker"] = Marker(a.beginMarker);
  if (a.endMarker.visible) j["end marker"] = Marker(a.endMarker);
  return j;
}
// Set while a library file is written: data blocks carry their content, so
// what a library holds comes back whole (the plain dump names only sizes).
thread_local bool tWithData = false;

std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string s;
  for (uint8_t b : bytes) s += digits[b >> 4], s += digits[b & 15];
  return s;
}
// Characters of one style as runs: first character, count, style.
Json TextRuns(const TextData& t) {
  Json runs = Json::array();
  for (size_t i = 0; i < t.runs.size();) {
    const TextRun& r = t.runs[i];
    size_t end = i + 1;
    while (end < t.runs.size() && t.runs[end].font == r.font && t.runs[end].size == r.size &&
           t.runs[end].style == r.style && t.runs[end].color == r.color && t.runs[end].lineSpacing == r.lineSpacing)
      ++end;
    Json run{{"from", i}, {"count", end - i}, {"font", r.font}, {"size", r.size}, {"style", r.style},
             {"color", r.color}};
    if (r.lineSpacing != 1) run["line spacing"] = r.lineSpacing;
    runs.push_back(run);
    i = end;
  }
  return runs;
}

Json Value(const FieldValue& v) {
  switch (values::KindOf(v.type)) {
    case values::Kind::Long:
      return v.integer;
    case values::Kind::Bool:
      return v.boolean;
    case values::Kind::Pair:
      return Json::array({v.pair[0], v.pair[1]});
    case values::Kind::Real:
      return v.real;
    default:
      return ToUtf8(v.text);
  }
}

Json ObjectJson(const Document& doc, const Object& o) {
  Json j;
  j["id"] = o.id;
  j["type"] = NodeTypeName(o.type);
  if (!o.name.empty()) j["name"] = ToUtf8(o.name);
  bool drawn = o.type != kLayerNode && o.type != kFormatNode && o.type != kRecordNode && o.type != kDataNode &&
               o.type != kClassDefNode && o.type != kSymDefNode && o.type != kHeaderNode;
  if (drawn) {
    const Object* cls = doc.ClassAt(o.classIndex);
    j["class"] = cls ? ToUtf8(cls->name) : "";
    // As stored where they differ from the defaults, and as shown where the
    // class changes what is stored.
    Json attrs = Attrs(o.attrs);
    if (attrs != Attrs(doc.State().defaults)) j["attributes"] = attrs;
    Json shown = Attrs(doc.EffectiveAttributes(o));
    if (shown != attrs) j["shown attributes"] = shown;
    if (const int32_t style = WallStyleOf(doc, o)) j["wall style"] = ToUtf8(doc.Find(ObjectId(style))->name);
    if (o.selected) j["selected"] = true;
    if (o.locked) j["locked"] = true;
    if (!o.visible) j["visible"] = false;
  }
  // A record format may be locked against changes of its fields.
  if (o.type == kFormatNode && o.locked) j["locked"] = true;
  switch (o.type) {
    case kLineNode:
    case kPolygonNode:
    case kPolylineNode: {
      Json verts = Json::array();
      for (const auto& v : o.verts) {
        Json vj = Pt(v.pt);
        if (v.type) vj.push_back(v.type), vj.push_back(v.radius);
        verts.push_back(vj);
      }
      j["vertices"] = verts;
      if (o.type != kLineNode) j["closed"] = o.closed;
      Json hidden = Json::array();  // 0-based vertices whose edge is hidden
      for (size_t i = 0; i < o.verts.size(); ++i)
        if (!o.verts[i].visible) hidden.push_back(i);
      if (!hidden.empty()) j["hidden edges"] = hidden;
      break;
    }
    case kPoly3DNode: {
      Json verts = Json::array();
      for (const auto& p : o.verts3) verts.push_back(Pt3(p));
      j["vertices"] = verts;
      j["closed"] = o.closed;
      break;
    }
    case kPieceWiseNurbsCurveNode: {
      if (!o.curve) break;
      Json pieces = Json::array();
      for (const CurvePiece& piece : *o.curve) {
        Json points = Json::array();
        for (const auto& p : piece.points) points.push_back(Pt3(p));
        pieces.push_back(points);
      }
      j["pieces"] = pieces;
      break;
    }
    case kBoxNode:
    case kOvalNode:
      j["box"] = Box(o.box);
      if (o.rotation) j["rotation"] = o.rotation;
      break;
    case kImageNode: {
      j["box"] = Box(o.box);
      ImagePixelData pixels;
      if (ImagePixels(o, pixels)) j["pixels"] = Json::array({pixels.width, pixels.height});
      break;
    }
    case kTextureNode:
      // The texture's size in document units, as its importer set it.
      if (auto size = o.variables.find(511); size != o.variables.end()) {
        TaggedValueRecord v;
        double real = 0;
        values::Load(v, size->second);
        if (values::GetReal(v, real)) j["size"] = real;
      }
      break;
    case kArcNode:
      j["box"] = Box(o.box);
      j["start"] = o.startAngle;
      j["sweep"] = o.sweepAngle;
      break;
    case kLocusNode:
    case kLocus3DNode:
      j["at"] = Pt3(o.location);
      break;
    case kTextNode:
      j["at"] = Pt3(o.location);
      if (o.text) {
        j["text"] = ToUtf8(o.text->chars);
        if (!o.text->runs.empty()) j["size"] = o.text->runs[0].size;
        if (o.text->angle) j["angle"] = o.text->angle;
        if (o.text->flip) j["flip"] = o.text->flip;
        j["justification"] = o.text->justification;
        j["vertical alignment"] = o.text->verticalAlignment;
        j["runs"] = TextRuns(*o.text);
      }
      break;
    case kSymbolNode:
    case kParametricNode: {
      const Object* def = doc.Find(o.definition);
      j["definition"] = def ? ToUtf8(def->name) : "";
      j["at"] = Pt3(o.location);
      j["rotation"] = o.rotation;
      break;
    }
    case kExtrudeNode:
      j["bottom"] = o.bottom;
      j["top"] = o.top;
      break;
    case kWallNode:
    case kRoundWallNode:
      if (o.verts.size() == 2) j["start"] = Pt(o.verts[0].pt), j["end"] = Pt(o.verts[1].pt);
      if (o.wall) {
        if (o.type == kRoundWallNode) j["through"] = Pt(o.wall->through);
        j["thickness"] = o.wall->thickness;
        j["heights"] = Json::array({o.wall->heights[0], o.wall->heights[1], o.wall->heights[2], o.wall->heights[3]});
        if (!o.wall->breaks.empty()) {
          Json breaks = Json::array();
          for (const auto& b : o.wall->breaks)
            breaks.push_back(Json{{"offset", b.offset}, {"kind", b.kind}, {"data", Hex(b.data)}});
          j["breaks"] = breaks;
        }
        WallBoundsDumpJson(o, j);
        if (o.wall->value) j["wall value"] = o.wall->value;
        if (!o.wall->components.empty()) {
          Json comps = Json::array();
          for (const auto& c : o.wall->components) comps.push_back(Json{{"name", ToUtf8(c.name)}, {"width", c.width}});
          j["components"] = comps;
        }
      }
      break;
    case kLayerNode:
      if (o.layer) j["layer type"] = o.layer->layerType, j["scale"] = o.layer->scale;
      break;
    case kClassDefNode:
      if (o.classData) {
        j["attributes"] = Attrs(o.classData->attrs);
        j["use attributes"] = o.classData->useAttributes;
        j["visible"] = o.classData->visible;
      }
      break;
    case kFormatNode:
      if (o.format) {
        if (o.format->parametric) j["parametric"] = true;
        Json fields = Json::array();
        for (const auto& f : o.format->fields) {
          Json field{{"name", ToUtf8(f.name)},
                     {"type", f.defaultValue.type},
                     {"default", Value(f.defaultValue)},
                     {"number style", f.numStyle},
                     {"accuracy", f.accuracy}};
          if (!f.displayName.empty()) field["display name"] = ToUtf8(f.displayName);
          fields.push_back(field);
        }
        j["fields"] = fields;
      }
      break;
    case kRecordNode: {
      const Object* format = doc.Find(o.definition);
      j["format"] = format ? ToUtf8(format->name) : "";
      Json values = Json::object();
      for (size_t i = 0; o.record && i < o.record->values.size(); ++i) {
        std::string name = format && format->format && i < format->format->fields.size()
                               ? ToUtf8(format->format->fields[i].name)
                               : std::to_string(i + 1);
        values[name] = Value(o.record->values[i]);
      }
      j["values"] = values;
      break;
    }
    case kDataNode:
      j["tag"] = Tag(o.tag);
      j["bytes"] = o.data.size();
      if (tWithData) j["data"] = Hex(o.data);
      break;
    case kGroupNode:
      if (o.tag) j["tag"] = Tag(o.tag);
      break;
    default:
      if (!RevolvedDumpJson(doc, o, j) && !MeshDumpJson(doc, o, j)) RoofDumpJson(doc, o, j);
      break;
  }
  if (const std::vector<std::string> tags = ResourceTagsOf(o); !tags.empty()) j["resource tags"] = tags;
  if (!o.tagged.empty()) {
    Json tagged = Json::object();
    for (const auto& [tag, array] : o.tagged) tagged[Tag(tag)] = array.items.size();
    j["tagged data"] = tagged;
  }
  // The object links it starts (kept as its tagged array 'olnk').
  if (auto links = o.tagged.find(MakeOSType("olnk")); links != o.tagged.end()) {
    Json out = Json::array();
    for (const auto& [index, item] : links->second.items) {
      int16_t kind = 0;
      ObjectId to = 0;
      if (item.bytes.size() != sizeof kind + sizeof to) continue;
      std::memcpy(&kind, item.bytes.data(), sizeof kind);
      std::memcpy(&to, item.bytes.data() + sizeof kind, sizeof to);
      out.push_back(Json{{"kind", kind}, {"to", to}});
    }
    j["links"] = out;
  }
  // The connections of a network object (its tagged data 'ConN': items 0
  // and 1, integer arrays of object ids), as stored.
  if (auto net = o.tagged.find(MakeOSType("ConN")); net != o.tagged.end()) {
    Json connections = Json::object();
    for (const auto& [id, side] : {std::pair<int32_t, const char*>{0, "start"}, {1, "end"}}) {
      auto item = net->second.items.find(id);
      if (item == net->second.items.end() || item->second.dataType != 15) continue;
      const auto& bytes = item->second.bytes;
      Json list = Json::array();
      for (size_t i = 0; i + sizeof(int32_t) <= bytes.size(); i += sizeof(int32_t)) {
        int32_t to = 0;
        std::memcpy(&to, bytes.data() + i, sizeof to);
        list.push_back(to);
      }
      connections[side] = list;
    }
    j["connections"] = connections;
  }
  Json members = Json::array();
  for (ObjectId id : doc.ListOf(o.id, ListKind::Members)) members.push_back(ObjectJson(doc, *doc.Find(id)));
  if (!members.empty()) j["members"] = members;
  Json aux = Json::array();
  for (ObjectId id : doc.ListOf(o.id, ListKind::Aux)) {
    const Object& a = *doc.Find(id);
    // A format's default record holds its fields' defaults, shown with them.
    if (routines::IsDefaultRecord(doc, a)) continue;
    aux.push_back(ObjectJson(doc, a));
    // The solid a plug-in object keeps as its extra geometry.
    if (a.tag == kCustomGeometryTag && o.type == kParametricNode) aux.back()["custom geometry"] = true;
  }
  if (!aux.empty()) j["aux"] = aux;
  return j;
}

// SVG: document y up, so the drawing is mirrored into screen y. The picture
// has a fixed width in pixels; lines and marks that would be thinner or
// smaller than a pixel at that scale keep a fixed size on the screen, so
// that nothing the document holds vanishes from the plan. Every coordinate
// is a document coordinate: the placements of symbols and plug-in objects
// are applied to what they hold, and 3D objects are drawn as seen from
// above (their faces' outline, filled even-odd, and the edges of the faces
// that face up).
constexpr double kSvgWidthPx = 800;
constexpr double kHairlinePx = 1;
constexpr double kLocusMarkPx = 4;
// A locus whose object property 1400 is set true marks a point to snap to
// (a node's port): it is not drawn.
bool SnapOnly(const Object& o) {
  auto tagged = o.tagged.find(MakeOSType("ydPR"));
  if (tagged == o.tagged.end()) return false;
  auto entry = tagged->second.items.find(1400);
  if (entry == tagged->second.items.end() || entry->second.bytes.size() != sizeof(TaggedValueRecord)) return false;
  TaggedValueRecord v;
  std::memcpy(&v, entry->second.bytes.data(), sizeof v);
  return v.type == kTaggedBool && v.value[0] != 0;
}
constexpr int16_t kRoofObjectType = 83;       // a roof of faces
constexpr int16_t kViewportObjectType = 122;  // a viewport on a sheet layer
// Two faces of a roof whose planes differ by more than this meet at a line
// of the roof plan (the faces of a round roof of 32 sides differ by about 5
// degrees at 25 degrees of slope); less is the split of one face.
constexpr double kRoofCreaseDegrees = 0.5;

struct Svg {
  Svg(const Document& d, double unitsPerPx, double minTextPx) : doc(d), px(unitsPerPx), minText(minTextPx) {}
  const Document& doc;
  double px;       // document units per pixel
  double minText;  // smallest height of a text on the page, in pixels (0: real size)
  ObjectId planarOwner = 0;  // the parametric object being drawn whose plan is its line work
  std::ostringstream out;
  int indent = 1;
  TransformMatrix placement;  // of the content drawn now
  // While measuring, nothing is written and the bounds of what would be
  // drawn are collected.
  bool measuring = false;
  WorldRect bounds{};
  bool any = false;

  static std::string Num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", std::fabs(v) < 1e-9 ? 0.0 : v);
    return buffer;
  }
  static std::string Color(int index) {
    RGBColor c = PaletteColor(index);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.red >> 8, c.green >> 8, c.blue >> 8);
    return buffer;
  }
  std::string Stroke(const Attributes& a) const {
    return "stroke=\"" + Color(a.colors.penFore) + "\" stroke-width=\"" +
           Num(std::max(kHairlinePx * px, a.lineWeight * 0.0254)) + "\"";
  }
  std::string Style(const Object& o, bool closed) const {
    Attributes a = doc.EffectiveAttributes(o);
    std::string fill = closed && a.fillPattern != 0 ? Color(FillPaintColor(a)) : "none";
    return "fill=\"" + fill + "\" " + Stroke(a);
  }
  void Line(const std::string& s) {
    if (!measuring) out << std::string(size_t(indent) * 2, ' ') << s << "\n";
  }
  static std::string Escape(const std::string& s) {
    std::string r;
    for (char c : s) r += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return r;
  }
  // A point of the content drawn now, in document coordinates.
  WorldPt Placed(const WorldPt& p) const {
    const WorldPt3 q = view::Apply(placement, WorldPt3{p.x, p.y, 0});
    WorldPt r;
    r.x = q.x, r.y = q.y;
    return r;
  }
  std::string Pt(const WorldPt& local) { return At(Placed(local)); }
  // A point already in document coordinates.
  std::string At(const WorldPt& p) {
    geom::Include(bounds, p, any);
    return Num(p.x) + " " + Num(p.y);
  }
  // The angle the placement turns by, in degrees.
  double PlacedAngle() const { return std::atan2(placement.mat[0][1], placement.mat[0][0]) / geom::kDegToRad; }
  // How much the placement enlarges what it places (a viewport shrinks its
  // view and its annotations by its scale).
  double PlacedScale() const {
    const double k = std::hypot(placement.mat[0][0], placement.mat[0][1]);
    return k > 0 && std::isfinite(k) ? k : 1;
  }
  // The size of marks on the page: at least the smallest text's half.
  double MarkPx() const { return std::max(kLocusMarkPx, minText / 2); }

  // With a window the picture is cut to it: paths that leave the window by
  // more than a tenth of its size are cut there (a page renderer loses a
  // line that runs far beyond its page, and draws stray ones), closed rings
  // as areas, open ones as lines; what lies within is written as it is.
  bool clipping = false;
  WorldRect clip{};
  struct Ring {
    std::vector<WorldPt> points;  // document coordinates
    bool closed = false;
  };
  bool Inside(const WorldPt& p) const {
    return p.x >= clip.left && p.x <= clip.right && p.y >= clip.bottom && p.y <= clip.top;
  }
  std::vector<Ring> Clipped(const std::vector<Ring>& rings) const {
    constexpr double kGrid = 1000;  // Clipper works on integers: a thousandth of a unit
    auto toPath = [](const std::vector<WorldPt>& points) {
      ClipperLib::Path path;
      for (const WorldPt& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
          path.emplace_back(ClipperLib::cInt(std::llround(std::clamp(p.x, -1e15, 1e15) * kGrid)),
                            ClipperLib::cInt(std::llround(std::clamp(p.y, -1e15, 1e15) * kGrid)));
      return path;
    };
    auto toRing = [](const ClipperLib::Path& path, bool closed) {
      Ring r;
      r.closed = closed;
      for (const ClipperLib::IntPoint& q : path) r.points.push_back(WorldPt{.y = double(q.Y) / kGrid, .x = double(q.X) / kGrid});
      return r;
    };
    const ClipperLib::Path window = toPath({WorldPt{.y = clip.bottom, .x = clip.left}, WorldPt{.y = clip.bottom, .x = clip.right},
                                            WorldPt{.y = clip.top, .x = clip.right}, WorldPt{.y = clip.top, .x = clip.left}});
    std::vector<Ring> out;
    ClipperLib::Clipper areas, lines;
    bool anyArea = false, anyLine = false;
    for (const Ring& ring : rings) {
      const ClipperLib::Path path = toPath(ring.points);
      if (path.size() < 2) continue;
      if (ring.closed) anyArea = areas.AddPath(path, ClipperLib::ptSubject, true) || anyArea;
      else anyLine = lines.AddPath(path, ClipperLib::ptSubject, false) || anyLine;
    }
    if (anyArea) {
      areas.AddPath(window, ClipperLib::ptClip, true);
      ClipperLib::Paths kept;
      areas.Execute(ClipperLib::ctIntersection, kept, ClipperLib::pftEvenOdd, ClipperLib::pftNonZero);
      for (const ClipperLib::Path& path : kept) out.push_back(toRing(path, true));
    }
    if (anyLine) {
      lines.AddPath(window, ClipperLib::ptClip, true);
      ClipperLib::PolyTree tree;
      lines.Execute(ClipperLib::ctIntersection, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      ClipperLib::Paths kept;
      ClipperLib::OpenPathsFromPolyTree(tree, kept);
      for (const ClipperLib::Path& path : kept) out.push_back(toRing(path, false));
    }
    return out;
  }
  // The path data of rings in document coordinates, cut to the window.
  std::string PathData(const std::vector<Ring>& rings) {
    bool cut = false;
    for (const Ring& ring : rings)
      for (const WorldPt& p : ring.points) cut = cut || (clipping && !Inside(p));
    const std::vector<Ring> kept = cut ? Clipped(rings) : rings;
    std::string d;
    for (const Ring& ring : kept) {
      if (ring.points.size() < 2) continue;
      for (size_t i = 0; i < ring.points.size(); ++i) d += (i ? " L" : d.empty() ? "M" : " M") + At(ring.points[i]);
      if (ring.closed) d += " Z";
    }
    return d;
  }
  // A ring of the content drawn now, in document coordinates.
  Ring PlacedRing(const std::vector<WorldPt>& local, bool closed) const {
    Ring r;
    r.closed = closed;
    for (const WorldPt& p : local) r.points.push_back(Placed(p));
    return r;
  }

  // The profile of an extrude that has no height, placed by the extrude's
  // matrix, filled and stroked as the extrude.
  void FlatProfile(const Object& extrude, const std::string& id) {
    const TransformMatrix outer = placement;
    placement = view::Then(extrude.matrix, outer);
    for (ObjectId m : doc.ListOf(extrude.id, ListKind::Members)) {
      const Object* member = doc.Find(m);
      if (!member) continue;
      const geom::Path path = geom::Outline(doc, *member);
      if (path.points.size() < 2) continue;
      const std::string d = PathData({PlacedRing(path.points, path.closed)});
      if (!d.empty()) Line("<path" + id + " d=\"" + d + "\" " + Style(extrude, path.closed) + "/>");
      break;
    }
    placement = outer;
  }

  // A viewport on a sheet shows the model its view looks at, at its scale
  // where it stands (the design layers, not the viewports among them), and
  // over it its annotations (the drawing it was handed, its notes and tags),
  // shrunk by its scale about where it stands.
  bool inView = false;
  std::string idPrefix;  // of what a viewport's view draws again: "v<viewport>-"
  std::string Oid(ObjectId object) const { return idPrefix + "o" + std::to_string(object); }
  void Viewport(const Object& o, const std::string& id) {
    ViewportPlacement where;
    const TransformMatrix outer = placement;
    Line("<g" + id + ">");
    ++indent;
    if (ViewportOnSheet(o, where)) {
      if (where.plan && !inView) {
        placement = view::Then(where.model, outer);
        inView = true;
        idPrefix = "v" + std::to_string(o.id) + "-";
        Line("<g id=\"o" + std::to_string(o.id) + "-view\">");
        ++indent;
        const std::vector<ObjectId> layers = doc.ListOf(0, ListKind::Layers);
        auto design = [this](ObjectId l) {
          const Object* layer = doc.Find(l);
          return layer && !(layer->layer && layer->layer->layerType == 2);
        };
        for (ObjectId l : layers)
          if (design(l)) Members(l, LayerPart::Slabs);
        for (ObjectId l : layers)
          if (design(l)) Members(l, LayerPart::Rest);
        --indent;
        Line("</g>");
        inView = false;
        idPrefix.clear();
      }
      placement = view::Then(where.annotations, outer);
      // The viewport holds its annotation group, not among its members.
      if (const Object* group = doc.Find(where.annotationGroup)) Draw(*group);
    }
    Members(o.id);
    placement = outer;
    --indent;
    Line("</g>");
  }

  // Which of a layer's members are drawn: its slabs, the rest, or both
  // (its slabs first).
  enum class LayerPart { All, Slabs, Rest };
  void Members(ObjectId owner, LayerPart part = LayerPart::All) {
    const std::vector<ObjectId> members = doc.ListOf(owner, ListKind::Members);
    // A layer's slabs lie beneath what stands on them: the plan draws them
    // first, so that their fill never hides the layer's walls, doors and
    // furniture; the rest keeps its stacking order.
    const Object* o = doc.Find(owner);
    if (o && o->type == kLayerNode) {
      if (part != LayerPart::Rest)
        for (ObjectId id : members)
          if (IsSlab(doc, *doc.Find(id))) Draw(*doc.Find(id));
      if (part != LayerPart::Slabs)
        for (ObjectId id : members)
          if (!IsSlab(doc, *doc.Find(id))) Draw(*doc.Find(id));
      return;
    }
    for (ObjectId id : members) Draw(*doc.Find(id));
  }
  // The whole plan, layer by layer. The floors of every level lie beneath
  // what stands on any of them: the slabs of all design layers are drawn
  // first (a group of their own per layer that holds any), so that an upper
  // level's slab never hides the walls, doors and windows of the level under
  // it; then each design layer's other objects in the layers' order; then
  // the sheet layers, whose viewports, title blocks and notes are drawn over
  // the model as a sheet shows them.
  void Layers() {
    const std::vector<ObjectId> layers = doc.ListOf(0, ListKind::Layers);
    auto isSheet = [this](ObjectId id) {
      const Object* l = doc.Find(id);
      return l && l->layer && l->layer->layerType == 2;
    };
    auto group = [this](ObjectId id, const std::string& suffix, LayerPart part) {
      const Object& layer = *doc.Find(id);
      indent = 2;
      Line("<g id=\"layer-" + std::to_string(id) + suffix + "\" data-name=\"" + Escape(ToUtf8(layer.name)) + "\">");
      indent = 3;
      Members(id, part);
      indent = 2;
      Line("</g>");
    };
    for (ObjectId id : layers) {
      if (isSheet(id)) continue;
      const std::vector<ObjectId> members = doc.ListOf(id, ListKind::Members);
      if (std::any_of(members.begin(), members.end(), [this](ObjectId m) { return IsSlab(doc, *doc.Find(m)); }))
        group(id, "-slabs", LayerPart::Slabs);
    }
    for (ObjectId id : layers)
      if (!isSheet(id)) group(id, "", LayerPart::Rest);
    for (ObjectId id : layers)
      if (isSheet(id)) group(id, "", LayerPart::All);
  }
  // The text's box is the one its bounds use: its top-left corner where the
  // justification and alignment put it from the anchor, each line's
  // baseline at 0.8 of its height below the line's top, stretched to the
  // line's width. A monospaced face is drawn, whose characters are as wide
  // as the host measures them (0.6 of their size), so that what the bounds
  // keep apart stays apart; spaces are kept as they are. A text of several
  // lines is a group of one text per line. With a smallest size on the
  // page, a text whose largest characters are smaller is drawn larger about
  // its anchor; a text that continues another on its line (its box starts
  // where the other's first line ends, both turned alike) then starts where
  // the enlarged other ends, so that the two stay one line of text.
  struct DrawnText {
    WorldPt end, drawnEnd;  // the first line's top right, as it is and as drawn
    double angle = 0, height = 0;
  };
  std::vector<DrawnText> drawnTexts;
  void Text(const Object& o, const std::string& id) {
    if (!o.text) return;
    geom::TextExtent e = geom::TextBox(o);
    if (e.width <= 0) return;
    const std::vector<geom::TextLine> lines = geom::TextLines(o);
    double largest = 0;
    for (const geom::TextLine& line : lines) largest = std::max(largest, line.height);
    const WorldPt placedAnchor = Placed(WorldPt{o.location.y, o.location.x});
    WorldPt anchor = placedAnchor;
    const double angle = o.text->angle + PlacedAngle();
    // The model's texts in a viewport's view are as small as the view makes
    // them: the model itself shows them enlarged.
    const double placed = PlacedScale(), smallest = inView ? 0 : minText;
    const double scale =
        placed * (smallest > 0 && largest * placed < smallest * px ? smallest * px / (largest * placed) : 1);
    const WorldPt corner = geom::TextBoxCorner(o);
    const double a = angle * geom::kDegToRad, c = std::cos(a), s = std::sin(a);
    // A point of the box (x right, y up from the anchor) in the document,
    // at a scale about an anchor.
    auto boxPoint = [c, s](const WorldPt& from, double k, double x, double y) {
      return WorldPt{.y = from.y + k * (x * s + y * c), .x = from.x + k * (x * c - y * s)};
    };
    const WorldPt start = boxPoint(placedAnchor, placed, corner.x, corner.y);
    for (const DrawnText& before : drawnTexts) {
      const double tolerance = 1e-3 * std::max(before.height, largest * placed);
      if (std::fabs(before.angle - angle) > 1e-9 || std::hypot(start.x - before.end.x, start.y - before.end.y) > tolerance)
        continue;
      anchor = boxPoint(before.drawnEnd, scale, -corner.x, -corner.y);
      break;
    }
    drawnTexts.push_back(DrawnText{boxPoint(placedAnchor, placed, corner.x + lines.front().width, corner.y),
                                   boxPoint(anchor, scale, corner.x + lines.front().width, corner.y), angle,
                                   lines.front().height * placed});
    // The box's corners count for the bounds.
    for (auto [bx, by] : {std::pair{0.0, 0.0}, {e.width, 0.0}, {e.width, -e.height}, {0.0, -e.height}})
      geom::Include(bounds, boxPoint(anchor, scale, corner.x + bx, corner.y + by), any);
    std::string transform = "translate(" + Num(anchor.x) + " " + Num(anchor.y) + ") rotate(" + Num(angle) + ")";
    if (scale != 1) transform += " scale(" + Num(scale) + ")";
    if (corner.x != 0 || corner.y != 0) transform += " translate(" + Num(corner.x) + " " + Num(corner.y) + ")";
    const std::string fill = Color(doc.EffectiveAttributes(o).colors.penFore);
    auto textLine = [&](const std::string& lineId, double top, const geom::TextLine& line, size_t first, size_t count) {
      const std::u16string chars = o.text->chars.substr(std::min(first, o.text->chars.size()), count);
      Line("<text" + lineId + (Collapses(chars) ? " xml:space=\"preserve\"" : "") + " transform=\"" + transform +
           " scale(1 -1)\" y=\"" + Num(top + 0.8 * line.height) + "\" font-family=\"monospace\" font-size=\"" +
           Num(line.height) + "\" textLength=\"" + Num(line.width) + "\" lengthAdjust=\"spacingAndGlyphs\" fill=\"" +
           fill + "\">" + Runs(*o.text, first, count) + "</text>");
    };
    if (lines.size() == 1) {
      textLine(id, 0, lines.front(), 0, o.text->chars.size());
      return;
    }
    Line("<g" + id + ">");
    ++indent;
    double top = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].count > 0 && lines[i].width > 0)
        textLine(" id=\"" + Oid(o.id) + "-line" + std::to_string(i + 1) + "\"", top, lines[i],
                 lines[i].first, lines[i].count);
      top += lines[i].height;
    }
    --indent;
    Line("</g>");
  }
  // Whether the page would lose some of the spaces of a text (leading,
  // trailing or repeated ones) unless told to keep them.
  static bool Collapses(const std::u16string& chars) {
    if (chars.empty()) return false;
    auto blank = [](char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r'; };
    if (blank(chars.front()) || blank(chars.back())) return true;
    for (size_t i = 1; i < chars.size(); ++i)
      if (blank(chars[i]) && (blank(chars[i - 1]) || chars[i] != u' ')) return true;
    return false;
  }
  // Characters of one size and colour go into one span (those from `first`
  // on, `count` of them).
  static std::string Runs(const TextData& t, size_t first, size_t count) {
    first = std::min(first, t.chars.size());
    count = std::min(count, t.chars.size() - first);
    if (t.runs.size() != t.chars.size()) return Escape(ToUtf8(t.chars.substr(first, count)));
    std::string out;
    for (size_t i = first; i < first + count;) {
      size_t end = i + 1;
      while (end < first + count && t.runs[end].size == t.runs[i].size && t.runs[end].color == t.runs[i].color) ++end;
      out += "<tspan font-size=\"" + Num(t.runs[i].size) + "\" fill=\"" + Color(t.runs[i].color) + "\">" +
             Escape(ToUtf8(t.chars.substr(i, end - i))) + "</tspan>";
      i = end;
    }
    return out;
  }
  // A break shows as a line across the wall at its offset.
  void Breaks(const Object& o) {
    if (!o.wall) return;
    for (size_t i = 0; i < o.wall->breaks.size(); ++i) {
      const WallBreak& b = o.wall->breaks[i];
      WorldPt at, across;
      if (!geom::WallPoint(o, b.offset, at, across)) continue;
      double h = std::max(o.wall->thickness / 2, MarkPx() * px);
      WorldPt p{at.y - across.y * h, at.x - across.x * h}, q{at.y + across.y * h, at.x + across.x * h};
      Line("<path id=\"" + Oid(o.id) + "-break" + std::to_string(i + 1) + "\" data-kind=\"" +
           std::to_string(b.kind) + "\" d=\"M" + Pt(p) + " L" + Pt(q) + "\" fill=\"none\" " +
           Stroke(doc.EffectiveAttributes(o)) + "/>");
      // The symbol a symbol break holds, when the wall holds it.
      KDObjectHandle symbol = nullptr;
      if (b.kind == 1 && b.data.size() >= sizeof symbol) std::memcpy(&symbol, b.data.data(), sizeof symbol);
      const Object* s = symbol && doc.IsValid(symbol) ? doc.Get(symbol) : nullptr;
      if (s && (s->type == kSymbolNode || s->type == kParametricNode) && s->links.owner == o.id) Draw(*s);
      // A symbol break names its symbol definition: its box about the break
      // point, turned along the wall, its +y side toward the left face
      // unless the break's first flag turns it over.
      KDObjectHandle held = nullptr;
      if (b.kind != 1 || b.data.size() < sizeof held + 1) continue;
      std::memcpy(&held, b.data.data(), sizeof held);
      const Object* def = doc.IsValid(held) ? doc.Get(held) : nullptr;
      WorldRect box;
      if (!def || def->type != kSymDefNode || !geom::Bounds(doc, *def, box)) continue;
      const double side = b.data[sizeof held] ? -1 : 1;
      WorldPt along;  // the wall's direction: across turned back a quarter
      along.x = across.y, along.y = -across.x;
      auto at2 = [&](double u, double v) {
        return WorldPt{at.y + along.y * u + across.y * v * side, at.x + along.x * u + across.x * v * side};
      };
      Line("<path id=\"" + Oid(o.id) + "-symbol" + std::to_string(i + 1) + "\" d=\"M" +
           Pt(at2(box.left, box.top)) + " L" + Pt(at2(box.right, box.top)) + " L" + Pt(at2(box.right, box.bottom)) +
           " L" + Pt(at2(box.left, box.bottom)) + " Z\" fill=\"none\" " + Stroke(doc.EffectiveAttributes(o)) + "/>");
    }
  }
  // A 3D object from above: the outline of its faces projected (one path,
  // holes as the even-odd rule makes them), then the edges of the faces
  // that face up, where the faces beside them differ by more than
  // `creaseDegrees`; a mesh whose faces carry colours of their own, the
  // outline and edges of each colour's faces in their colours. As line work
  // the outline is not filled, so that what stands under the object shows
  // through it.
  void Surface(const Object& o, const std::string& id, bool lineWork = false, double creaseDegrees = 20) {
    view::Surface whole;
    if (!view::SurfaceOf(doc, o, placement, whole)) return;
    const Attributes a = doc.EffectiveAttributes(o);
    std::vector<std::string> paths;
    for (const view::Surface& s : view::ByFaceColours(whole)) {
      Attributes shown = a;
      if (!whole.faceColours.empty()) shown.colors.penFore = uint16_t(s.penColor);
      const std::string d = Outline(s);
      const WorldPt3 up{0, 0, 1};
      // The edges, each from its lesser end, in order of their ends (for the
      // same reason as the outline's order).
      std::vector<std::pair<WorldPt, WorldPt>> upEdges;
      auto before = [](const WorldPt& a, const WorldPt& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
      for (const auto& [p, q] : view::FeatureEdges(s, creaseDegrees, &up)) {
        const WorldPt3 &a3 = s.vertices[p], &b3 = s.vertices[q];
        if (std::hypot(a3.x - b3.x, a3.y - b3.y) < 1e-9) continue;  // upright: a point from above
        WorldPt a{a3.y, a3.x}, b{b3.y, b3.x};
        if (before(b, a)) std::swap(a, b);
        upEdges.emplace_back(a, b);
      }
      std::sort(upEdges.begin(), upEdges.end(), [&before](const auto& e, const auto& f) {
        return before(e.first, f.first) || (!before(f.first, e.first) && before(e.second, f.second));
      });
      std::vector<Ring> edgeRings;
      for (const auto& [a, b] : upEdges) edgeRings.push_back(Ring{{a, b}, false});
      const std::string edges = PathData(edgeRings);
      if (!d.empty())
        paths.push_back("<path d=\"" + d + "\" fill-rule=\"evenodd\" fill=\"" +
                        (shown.fillPattern != 0 && !lineWork ? Color(s.fillColor) : std::string("none")) +
                        "\" " + Stroke(shown) + "/>");
      if (!edges.empty()) paths.push_back("<path d=\"" + edges + "\" fill=\"none\" " + Stroke(shown) + "/>");
    }
    if (paths.empty()) return;
    Line("<g" + id + " data-type=\"" + NodeTypeName(o.type) + "\">");
    ++indent;
    for (const std::string& path : paths) Line(path);
    --indent;
    Line("</g>");
  }
  // The outline of the surface's triangles projected from above, as path
  // data.
  std::string Outline(const view::Surface& s) {
    constexpr double kGrid = 1000;  // Clipper works on integers: a thousandth of a unit
    constexpr double kFar = 1e12;   // beyond this a face is not outlined (Clipper's range)
    ClipperLib::Clipper clipper;
    for (size_t t = 0; t + 2 < s.triangles.size(); t += 3) {
      ClipperLib::Path tri;
      for (int k = 0; k < 3; ++k) {
        const WorldPt3& p = s.vertices[s.triangles[t + size_t(k)]];
        if (!(std::fabs(p.x) < kFar && std::fabs(p.y) < kFar)) break;
        tri.emplace_back(ClipperLib::cInt(std::llround(p.x * kGrid)), ClipperLib::cInt(std::llround(p.y * kGrid)));
      }
      if (tri.size() != 3) continue;
      if (std::fabs(ClipperLib::Area(tri)) < 1) continue;  // an upright face: a line from above
      if (!ClipperLib::Orientation(tri)) ClipperLib::ReversePath(tri);
      clipper.AddPath(tri, ClipperLib::ptSubject, true);
    }
    ClipperLib::Paths outline;
    clipper.Execute(ClipperLib::ctUnion, outline, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    // The same solid can come as differently ordered or split triangles (the
    // boolean operations order their work by where things lie in memory), and
    // the union then starts its rings elsewhere, keeps the split points or
    // leaves a sliver. So points within 5 thousandths of a unit of the line
    // of their neighbours go, and rings under a hundredth of a square unit
    // (0.1 x 0.1 mm); each ring starts at its least vertex and the rings go
    // in order of it: the picture depends on the shape alone.
    ClipperLib::CleanPolygons(outline, 5);
    constexpr double kSliver = 0.01 * kGrid * kGrid;
    outline.erase(std::remove_if(outline.begin(), outline.end(),
                                 [](const ClipperLib::Path& ring) { return std::fabs(ClipperLib::Area(ring)) < kSliver; }),
                  outline.end());
    auto less = [](const ClipperLib::IntPoint& a, const ClipperLib::IntPoint& b) {
      return a.X != b.X ? a.X < b.X : a.Y < b.Y;
    };
    for (ClipperLib::Path& ring : outline)
      std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end(), less), ring.end());
    std::sort(outline.begin(), outline.end(), [&less](const ClipperLib::Path& a, const ClipperLib::Path& b) {
      return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), less);
    });
    std::vector<Ring> rings;
    for (const ClipperLib::Path& ring : outline) {
      rings.push_back(Ring{{}, true});
      for (const ClipperLib::IntPoint& q : ring) rings.back().points.push_back(WorldPt{double(q.Y) / kGrid, double(q.X) / kGrid});
    }
    return PathData(rings);
  }
  // The holes of a polygon: closed polygons and polylines among its
  // auxiliary objects.
  std::vector<geom::Path> Holes(const Object& o) const {
    std::vector<geom::Path> holes;
    if (o.type != kPolygonNode && o.type != kPolylineNode) return holes;
    for (ObjectId id : doc.ListOf(o.id, ListKind::Aux)) {
      const Object* h = doc.Find(id);
      if (!h || (h->type != kPolygonNode && h->type != kPolylineNode)) continue;
      geom::Path path = geom::Outline(doc, *h);
      if (path.points.size() >= 3) path.closed = true, holes.push_back(std::move(path));
    }
    return holes;
  }
  // Whether an object holds planar line work among its own members: the
  // plan then shows that, not the 3D polylines beside it (a hybrid object's
  // 3D path is for the 3D views).
  // The 3D polygons of a plug-in object's proxy group are its geometry for
  // the 3D views (a geo-image's path at height 0 would cover its picture):
  // the plan shows the rest of the group, and nothing of a group that holds
  // only them.
  bool IsProxyGroup(const Object* g) const { return g && g->type == kGroupNode && g->tag == kProxyGroupTag; }
  bool OnlyFor3DViews(const Object& o) const {
    if (o.type == kPoly3DNode) return IsProxyGroup(doc.Find(o.links.owner));
    if (!IsProxyGroup(&o)) return false;
    for (ObjectId id : doc.ListOf(o.id, ListKind::Members))
      if (const Object* m = doc.Find(id); m && m->type != kPoly3DNode) return false;
    return true;
  }
  bool HoldsPlanarLines(ObjectId owner) const {
    for (ObjectId id : doc.ListOf(owner, ListKind::Members)) {
      const Object* m = doc.Find(id);
      if (m && geom::IsPlanarLineKind(m->type)) return true;
    }
    return false;
  }
  void Draw(const Object& o) {
    const Object* cls = doc.ClassAt(o.classIndex);
    if (!o.visible || (cls && cls->classData && !cls->classData->visible)) return;
    if (planarOwner && o.type == kPoly3DNode && o.links.owner == planarOwner) return;
    if (OnlyFor3DViews(o)) return;
    if (StandsOnFrontPlane(o.id)) return;
    // A view of the model shows no viewport (nor the view in it).
    if (inView && o.type == kViewportObjectType) return;
    std::string id = " id=\"" + Oid(o.id) + "\"";
    if (view::IsSurfaceObject(o)) {
      view::Surface shape;
      // An extrude of no height encloses nothing, but its profile still
      // stands where it was drawn: the plan shows that outline.
      if (o.type == kExtrudeNode && !view::SurfaceOf(doc, o, placement, shape)) {
        FlatProfile(o, id);
        return;
      }
      Surface(o, id);
      return;
    }
    if (IsSlab(doc, o)) {
      // A slab in plan: its outline.
      Line("<g" + id + ">");
      ++indent;
      Members(o.id);
      --indent;
      Line("</g>");
      return;
    }
    // A roof in plan is its line work: the outline of its faces and every
    // edge between two faces that are not one plane (ridges, hips, valleys,
    // the hips of a round roof's many faces up to its apex), unfilled, so
    // that the walls and rooms under it show.
    if (o.type == kRoofObjectType) {
      Surface(o, id, true, kRoofCreaseDegrees);
      return;
    }
    switch (o.type) {
      case kViewportObjectType:
        Viewport(o, id);
        return;
      case kGroupNode:
        Line("<g" + id + ">");
        ++indent;
        Members(o.id);
        --indent;
        Line("</g>");
        return;
      case kSymbolNode:
      case kParametricNode: {
        const TransformMatrix outer = placement;
        // A symbol placed by a matrix: that matrix, then its location and turn.
        placement = o.type == kSymbolNode ? view::Then(view::Then(o.matrix, geom::PlacementMatrix(o)), outer)
                                          : view::Then(geom::PlacementMatrix(o), outer);
        Line("<g" + id + " data-at=\"" + Num(o.location.x) + " " + Num(o.location.y) + "\" data-rotation=\"" +
             Num(o.rotation) + "\">");
        ++indent;
        const ObjectId outerPlanar = planarOwner;
        planarOwner = o.type == kParametricNode && HoldsPlanarLines(o.id) ? o.id : 0;
        Members(o.type == kSymbolNode ? o.definition : o.id);
        planarOwner = outerPlanar;
        --indent;
        Line("</g>");
        placement = outer;
        return;
      }
      case kTextNode:
        Text(o, id);
        return;
      case kImageNode: {
        // Its pixels over its box, turned with its own matrix and the placement.
        const auto Own = [&o](const WorldPt& p) {
          const double(&m)[4][3] = o.matrix.mat;
          return WorldPt{.y = m[0][1] * p.x + m[1][1] * p.y + m[3][1], .x = m[0][0] * p.x + m[1][0] * p.y + m[3][0]};
        };
        const WorldPt a = Placed(Own(WorldPt{o.box.top, o.box.left})), b = Placed(Own(WorldPt{o.box.bottom, o.box.right}));
        const WorldPt tr = Placed(Own(WorldPt{o.box.top, o.box.right})), bl = Placed(Own(WorldPt{o.box.bottom, o.box.left}));
        const std::string uri = ImageDataUri(o);
        if (uri.empty()) return;
        // A crop polygon (in the image's own coordinates) clips the picture.
        std::string clip;
        for (ObjectId aux : doc.ListOf(o.id, ListKind::Aux)) {
          const Object* c = doc.Find(aux);
          if (!c || c->tag != 'Crop' || (c->type != kPolygonNode && c->type != kPolylineNode) || c->verts.size() < 3) continue;
          clip = idPrefix + "crop" + std::to_string(o.id);
          std::string d;
          for (size_t i = 0; i < c->verts.size(); ++i) d += (i ? " L" : "M") + At(Placed(Own(c->verts[i].pt)));
          d += " Z";
          for (const geom::Path& hole : Holes(*c)) {
            std::string h;
            for (size_t i = 0; i < hole.points.size(); ++i) h += (i ? " L" : " M") + At(Placed(Own(hole.points[i])));
            d += h + " Z";
          }
          Line("<clipPath id=\"" + clip + "\"><path clip-rule=\"evenodd\" d=\"" + d + "\"/></clipPath>");
          Line("<g clip-path=\"url(#" + clip + ")\">");
          break;
        }
        const double w = o.box.right - o.box.left, h = o.box.top - o.box.bottom;
        if (std::fabs(tr.y - a.y) < 1e-9 && std::fabs(bl.x - a.x) < 1e-9) {
          // Upright: the plan is drawn flipped; the picture is flipped back about its top.
          const double x = std::min(a.x, b.x), top = std::max(a.y, b.y);
          Line("<image" + id + " transform=\"translate(" + Num(x) + " " + Num(top) + ") scale(1 -1)\" width=\"" +
               Num(std::fabs(b.x - a.x)) + "\" height=\"" + Num(std::fabs(b.y - a.y)) +
               "\" preserveAspectRatio=\"none\" href=\"" + uri + "\"/>");
        } else if (w > 0 && h > 0) {
          // Turned: the picture's top edge runs from the placed top left to
          // the placed top right, its left edge down to the placed bottom left.
          Line("<image" + id + " transform=\"matrix(" + Num((tr.x - a.x) / w) + " " + Num((tr.y - a.y) / w) + " " +
               Num((bl.x - a.x) / h) + " " + Num((bl.y - a.y) / h) + " " + Num(a.x) + " " + Num(a.y) +
               ")\" width=\"" + Num(w) + "\" height=\"" + Num(h) + "\" preserveAspectRatio=\"none\" href=\"" + uri +
               "\"/>");
        }
        if (!clip.empty()) Line("</g>");
        for (const WorldPt& p : {a, b, tr, bl}) geom::Include(bounds, WorldPt{p.y, p.x}, any);
        return;
      }
      case kLocusNode:
      case kLocus3DNode: {
        if (SnapOnly(o)) return;
        const WorldPt at = Placed(WorldPt{o.location.y, o.location.x});
        double x = at.x, y = at.y, s = MarkPx() * px;
        Line("<path" + id + " d=\"M" + At(WorldPt{y, x - s}) + "H" + Num(x + s) + "M" +
             At(WorldPt{y - s, x}) + "V" + Num(y + s) + "\" " + Style(o, false) + "/>");
        geom::Include(bounds, WorldPt{y + s, x + s}, any);
        return;
      }
      default: {
        geom::Path path = geom::Outline(doc, o);
        if (path.points.size() < 2) return;
        // A filled arc shows as a wedge: its curve closed through its centre,
        // filled, its radii drawn.
        if (o.type == kArcNode && !path.closed && doc.EffectiveAttributes(o).fillPattern != 0) {
          path.points.push_back(WorldPt{.y = (o.box.top + o.box.bottom) / 2, .x = (o.box.left + o.box.right) / 2});
          path.closed = true;
        }
        std::vector<Ring> rings{PlacedRing(path.points, path.closed)};
        const std::vector<geom::Path> holes = path.closed ? Holes(o) : std::vector<geom::Path>{};
        for (const geom::Path& hole : holes) rings.push_back(PlacedRing(hole.points, true));
        const std::string d = PathData(rings);
        if (d.empty()) return;
        if (path.shown.empty()) {
          Line("<path" + id + " d=\"" + d + "\"" + (holes.empty() ? "" : " fill-rule=\"evenodd\"") + " " +
               Style(o, path.closed) + "/>");
        } else {
          // Hidden edges: the area is filled whole, only the shown edges are
          // stroked (the holes' edges all show).
          Attributes a = doc.EffectiveAttributes(o);
          std::vector<Ring> shownEdges;
          size_t n = path.points.size(), segments = path.closed ? n : n - 1;
          for (size_t i = 0; i < segments; ++i) {
            if (!path.shown[i]) continue;
            bool joined = i > 0 && path.shown[i - 1];
            if (!joined) shownEdges.push_back(PlacedRing({path.points[i]}, false));
            shownEdges.back().points.push_back(Placed(path.points[(i + 1) % n]));
          }
          for (const geom::Path& hole : holes) shownEdges.push_back(PlacedRing(hole.points, true));
          const std::string edges = PathData(shownEdges);
          Line("<g" + id + ">");
          ++indent;
          if (path.closed && a.fillPattern != 0)
            Line("<path d=\"" + d + "\"" + (holes.empty() ? "" : " fill-rule=\"evenodd\"") + " fill=\"" +
                 Color(FillPaintColor(a)) + "\" stroke=\"none\"/>");
          if (!edges.empty()) Line("<path d=\"" + edges + "\" fill=\"none\" " + Stroke(a) + "/>");
          --indent;
          Line("</g>");
        }
        if (!path.closed) Heads(o, path);
        if (o.type == kWallNode || o.type == kRoundWallNode) Breaks(o);
      }
    }
  }
  // The arrowheads of an open path's visible end markers: two strokes back
  // from the end at the marker's half angle, as long as the marker (a third
  // of the end segment at most), and never shorter than a mark on the page,
  // so that a head shows at any size.
  void Heads(const Object& o, const geom::Path& path) {
    const Attributes a = doc.EffectiveAttributes(o);
    const size_t n = path.points.size();
    auto head = [&](const MarkerSetting& m, const WorldPt& tip, const WorldPt& from, const char* end) {
      if (!m.visible) return;
      const WorldPt t = Placed(tip), f = Placed(from);
      const double dx = f.x - t.x, dy = f.y - t.y, segment = std::hypot(dx, dy);
      if (segment <= 0) return;
      const double length = std::max(1.2 * MarkPx() * px, std::min(m.style.size, segment / 3));
      const double half = std::clamp(double(m.style.angle) / 2, 10.0, 45.0) * geom::kDegToRad;
      const double ux = dx / segment, uy = dy / segment, c = std::cos(half), sn = std::sin(half);
      const WorldPt left{.y = t.y + length * (uy * c + ux * sn), .x = t.x + length * (ux * c - uy * sn)};
      const WorldPt right{.y = t.y + length * (uy * c - ux * sn), .x = t.x + length * (ux * c + uy * sn)};
      Line("<path id=\"" + Oid(o.id) + "-" + end + "\" d=\"M" + At(left) + " L" + At(t) + " L" +
           At(right) + "\" fill=\"none\" " + Stroke(a) + "/>");
    };
    head(a.beginMarker, path.points[0], path.points[1], "begin");
    head(a.endMarker, path.points[n - 1], path.points[n - 2], "end");
  }
};

// Objects one member a line; arrays of plain values (points, colours) on one
// line, so that a person can read the dump.
// A value as JSON text. Names and texts may hold lone surrogates (written
// as they are by the UTF-8 conversion); the library throws on the bytes
// that gives, so they are written as U+FFFD and the dump always ends.
std::string JsonText(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

void Emit(const Json& j, std::string& out, int indent) {
  auto pad = [&](int n) { out.append(size_t(n) * 2, ' '); };
  auto flat = [](const Json& a) {
    for (const auto& e : a)
      if (e.is_structured() && !(e.is_array() && std::all_of(e.begin(), e.end(), [](const Json& x) {
                                     return x.is_primitive();
                                   })))
        return false;
    return true;
  };
  bool plain = std::all_of(j.begin(), j.end(), [](const Json& x) { return x.is_primitive(); });
  if (j.is_object() && !j.empty() && plain && j.size() <= 4) {
    out += "{";
    size_t i = 0;
    for (const auto& [key, value] : j.items()) out += (i++ ? ", " : "") + JsonText(Json(key)) + ": " + JsonText(value);
    out += "}";
  } else if (j.is_object() && !j.empty()) {
    out += "{\n";
    size_t i = 0;
    for (const auto& [key, value] : j.items()) {
      pad(indent + 1);
      out += JsonText(Json(key)) + ": ";
      Emit(value, out, indent + 1);
      out += ++i < j.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += "}";
  } else if (j.is_array() && !j.empty() && !flat(j)) {
    out += "[\n";
    for (size_t i = 0; i < j.size(); ++i) {
      pad(indent + 1);
      Emit(j[i], out, indent + 1);
      out += i + 1 < j.size() ? ",\n" : "\n";
    }
    pad(indent);
    out += "]";
  } else if (j.is_array()) {
    out += "[";
    for (size_t i = 0; i < j.size(); ++i) {
      if (i) out += ", ";
      Emit(j[i], out, indent);
    }
    out += "]";
  } else {
    out += JsonText(j);
  }
}

}  // namespace

std::string NodeTypeName(int16_t type) { return type >= 0 && type < 128 ? kNodeTypeNames[type] : ""; }

std::string DumpJson(const Document& doc, bool withDataContent) {
  struct Scope {
    bool before = tWithData;
    ~Scope() { tWithData = before; }
  } scope;
  tWithData = withDataContent;
  return DumpJson(doc);
}

std::string DumpJson(const Document& doc) {
  Json j;
  const Object* active = doc.Find(doc.State().activeLayer);
  j["active layer"] = active ? ToUtf8(active->name) : "";
  const Object* cls = doc.ClassAt(doc.State().activeClass);
  j["active class"] = cls ? ToUtf8(cls->name) : "";
  j["defaults"] = Attrs(doc.State().defaults);
  j["view"] = Box(doc.State().viewRect);
  Json layers = Json::array();
  for (ObjectId id : doc.ListOf(0, ListKind::Layers)) layers.push_back(ObjectJson(doc, *doc.Find(id)));
  j["layers"] = layers;
  Json resources = Json::array();
  for (ObjectId id : doc.ListOf(0, ListKind::Resources)) resources.push_back(ObjectJson(doc, *doc.Find(id)));
  j["resources"] = resources;
  const Object* header = doc.Find(doc.Header());
  Json aux = Json::array();
  // The resource list's node stands for the resources listed above; the
  // host makes it when it is first asked for, so it is no data of the
  // document's own.
  constexpr OSType kResourceListTag = 0x72736C73;  // 'rsls'
  for (ObjectId id : doc.ListOf(header->id, ListKind::Aux)) {
    const Object& a = *doc.Find(id);
    if (a.type == kDataNode && a.tag == kResourceListTag) continue;
    aux.push_back(ObjectJson(doc, a));
  }
  if (!aux.empty()) j["document data"] = aux;
  std::string out;
  Emit(j, out, 0);
  return out + "\n";
}

std::string DumpSvg(const Document& doc) { return DumpSvg(doc, SvgOptions{}); }

std::string DumpSvg(const Document& doc, const SvgOptions& options) {
  // What is drawn is measured first, at the scale it will have: marks and
  // enlarged texts depend on it, and it on what they cover.
  auto measure = [&](double unitsPerPx, WorldRect& all) {
    Svg svg(doc, unitsPerPx, options.minTextPx);
    svg.measuring = true;
    svg.Layers();
    all = svg.bounds;
    return svg.any;
  };
  auto scaleOf = [](const WorldRect& all, double& margin) {
    margin = std::max({all.right - all.left, all.top - all.bottom, 1.0}) * 0.05;
    return (all.right - all.left + 2 * margin) / kSvgWidthPx;
  };
  WorldRect all{};
  double margin = 0;
  const WorldRect& window = options.window;
  const bool windowed = window.right > window.left && window.top > window.bottom;
  double unitsPerPx = 1;
  if (windowed) {
    all = window;
    unitsPerPx = (all.right - all.left) / kSvgWidthPx;
  } else {
    bool any = measure(1, all);
    if (any) any = measure(scaleOf(all, margin), all);
    if (!any) all = WorldRect{10, 0, 0, 10};
    unitsPerPx = scaleOf(all, margin);
  }
  double w = all.right - all.left + 2 * margin, h = all.top - all.bottom + 2 * margin;
  Svg svg(doc, unitsPerPx, options.minTextPx);
  if (windowed) {
    const double cut = std::max(w, h) * 0.1;
    svg.clipping = true;
    svg.clip = WorldRect{all.top + cut, all.left - cut, all.bottom - cut, all.right + cut};
  }
  svg.out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Svg::Num(kSvgWidthPx) << "\" height=\""
          << Svg::Num(std::ceil(h / unitsPerPx)) << "\" viewBox=\"" << Svg::Num(all.left - margin) << " "
          << Svg::Num(-all.top - margin) << " " << Svg::Num(w) << " " << Svg::Num(h) << "\">\n";
  svg.out << "  <rect x=\"" << Svg::Num(all.left - margin) << "\" y=\"" << Svg::Num(-all.top - margin)
          << "\" width=\"" << Svg::Num(w) << "\" height=\"" << Svg::Num(h) << "\" fill=\"#ffffff\"/>\n";
  svg.out << "  <g transform=\"scale(1 -1)\">\n";
  svg.Layers();
  svg.out << "  </g>\n</svg>\n";
  return svg.out.str();
}

namespace {
int WriteDump(Session& s, const std::vector<std::string>& args, std::string (*dump)(const Document&),
              const char* usage) {
  if (args.size() != 1) {
    s.Fail(usage);
    return 1;
  }
  std::filesystem::path path(args[0]);
  if (path.is_relative()) path = std::filesystem::path(s.outDir) / path;
  std::ofstream file(path);
  if (!file) {
    s.Fail("cannot write " + path.string());
    return 1;
  }
  file << dump(s.host.Doc());
  s.out << "wrote " << path.string() << "\n";
  return 0;
}
int CmdDumpJson(Session& s, const std::vector<std::string>& args) {
  return WriteDump(s, args, &DumpJson, "usage: dump-json <file>");
}
int CmdDumpSvg(Session& s, const std::vector<std::string>& args) {
  static const char* const usage = "usage: dump-svg <file> [--min-text <px>] [--window <left> <bottom> <right> <top>]";
  SvgOptions options;
  std::vector<std::string> file;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--window") {
      WorldRect& w = options.window;
      if (i + 4 >= args.size() || !ParseNumber(args[i + 1], w.left) || !ParseNumber(args[i + 2], w.bottom) ||
          !ParseNumber(args[i + 3], w.right) || !ParseNumber(args[i + 4], w.top) ||
          !(std::isfinite(w.left) && std::isfinite(w.right) && std::isfinite(w.top) && std::isfinite(w.bottom)) ||
          !(w.right > w.left && w.top > w.bottom)) {
        s.Fail(usage);
        return 1;
      }
      i += 4;
    } else if (args[i] == "--min-text") {
      double px = 0;
      // A page text larger than the page itself reads no better.
      if (i + 1 >= args.size() || !ParseNumber(args[i + 1], px) || !(px >= 0 && px <= kSvgWidthPx)) {
        s.Fail(usage);
        return 1;
      }
      options.minTextPx = px;
      ++i;
    } else {
      file.push_back(args[i]);
    }
  }
  thread_local SvgOptions tOptions;
  tOptions = options;
  return WriteDump(s, file, [](const Document& doc) { return DumpSvg(doc, tOptions); }, usage);
}
int CmdUndo(Session& s, const std::vector<std::string>&) {
  // The object-update supports hear of the restore once the command is done.
  ModuleScope scope(s.host, nullptr);
  const bool undone = s.host.Doc().Undo();
  if (undone) ReportObjectsRestored(s.host);
  s.out << (undone ? "undone\n" : "nothing to undo\n");
  return 0;
}
// What the session's modules made since the last `made` (or the start): each
// new object that stands in a layer, with its type, name, where it stands
// (its 3D box when it shows 3D geometry, else its plan bounds), how many
// objects it holds and the parameters of a plug-in object.
struct MadeState {
  ObjectId next = 1;
};
std::string Round(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.10g", std::fabs(v) < 5e-7 ? 0.0 : std::round(v * 1000) / 1000);
  return buffer;
}
size_t CountInside(const Document& doc, ObjectId id, int depth = 0) {
  size_t n = 0;
  if (depth > 64) return n;
  for (ObjectId m : doc.ListOf(id, ListKind::Members)) n += 1 + CountInside(doc, m, depth + 1);
  return n;
}
void Describe(Session& s, const Object* o, const char* verb);
int CmdMade(Session& s, const std::vector<std::string>& args) {
  const Document& doc = s.host.Doc();
  // Labelled objects as they stand now (after a change of their parameters).
  if (!args.empty()) {
    const auto& named = Extensions::Of(s.host).named;
    for (const std::string& label : args) {
      auto it = named.find(label);
      const Object* o = it == named.end() ? nullptr : doc.Get(it->second);
      if (!o) {
        s.Fail("made: no object \"" + label + "\"");
        return 1;
      }
      Describe(s, o, ("now " + label + ":").c_str());
    }
    return 0;
  }
  // The objects made since the last look, in the active document.
  std::shared_ptr<void>& slot = s.host.DocumentState("session made");
  if (!slot) slot = std::make_shared<MadeState>();
  MadeState& state = *std::static_pointer_cast<MadeState>(slot);
  size_t shown = 0;
  for (ObjectId id = state.next; id < doc.SlotCount(); ++id) {
    const Object* o = doc.Find(id);
    if (!o || o->links.list != ListKind::Members) continue;
    const Object* owner = doc.Find(o->links.owner);
    if (!owner || owner->type != kLayerNode) continue;
    ++shown;
    Describe(s, o, "made");
  }
  if (!shown) s.out << "made nothing new\n";
  state.next = ObjectId(doc.SlotCount());
  return 0;
}
void Describe(Session& s, const Object* o, const char* verb) {
  const Document& doc = s.host.Doc();
  s.out << verb << " " << NodeTypeName(o->type);
  if (!o->name.empty()) s.out << " \"" << ToUtf8(o->name) << "\"";
  if (o->type == kParametricNode || o->type == kSymbolNode) {
    const Object* def = doc.Find(o->definition);
    if (def && !def->name.empty()) s.out << " of \"" << ToUtf8(def->name) << "\"";
    s.out << " at (" << Round(o->location.x) << ", " << Round(o->location.y) << ") turned " << Round(o->rotation);
  }
  const std::vector<view::Surface> surfaces = view::SurfacesOf(doc, *o);
  double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
  for (const view::Surface& f : surfaces) {
    auto take = [&](const WorldPt3& p) {
      const double v[3] = {p.x, p.y, p.z};
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
    };
    for (const WorldPt3& p : f.vertices) take(p);
    for (const auto& line : f.lines)
      for (const WorldPt3& p : line) take(p);
  }
  WorldRect b;
  if (lo[0] <= hi[0])
    s.out << ", 3D " << surfaces.size() << " solids/surfaces in x " << Round(lo[0]) << ".." << Round(hi[0]) << " y "
          << Round(lo[1]) << ".." << Round(hi[1]) << " z " << Round(lo[2]) << ".." << Round(hi[2]);
  else if (geom::Bounds(doc, *o, b))
    s.out << ", plan x " << Round(b.left) << ".." << Round(b.right) << " y " << Round(b.bottom) << ".." << Round(b.top);
  if (const size_t inside = CountInside(doc, o->id)) s.out << ", holding " << inside << " objects";
  s.out << "\n";
  // A plug-in object's parameters, as its record holds them.
  if (o->type == kParametricNode)
    for (ObjectId r : doc.ListOf(o->id, ListKind::Aux)) {
      const Object* record = doc.Find(r);
      const Object* format = record && record->type == kRecordNode ? doc.Find(record->definition) : nullptr;
      if (!format || !format->format || !format->format->parametric || !record->record) continue;
      s.out << "  parameters:";
      size_t listed = 0;
      for (size_t i = 0; i < record->record->values.size() && i < format->format->fields.size(); ++i) {
        const std::string name = ToUtf8(format->format->fields[i].name);
        if (name.rfind("__", 0) == 0) continue;  // the object's own bookkeeping
        if (++listed > 16) {
          s.out << " ...";  // the dump has them all
          break;
        }
        s.out << " " << name << "=" << JsonText(Value(record->record->values[i]));
      }
      s.out << "\n";
    }
}
SessionCommand madeCmd("made",
                       "made [<label>...]  the objects made since the last made (or the labelled ones as they are "
                       "now): where they stand, what they hold, their parameters",
                       &CmdMade);
SessionCommand dumpJsonCmd("dump-json", "dump-json <file>  the document as JSON", &CmdDumpJson);
SessionCommand dumpSvgCmd("dump-svg",
                           "dump-svg <file> [--min-text <px>] [--window <l> <b> <r> <t>]  a plan view of the document (texts and\n"
                           "  marks at least <px> high on the page, real size when not given; the window's part of\n"
                           "  the drawing alone)",
                           &CmdDumpSvg);
SessionCommand undoCmd("undo", "undo  reverts the last undo event", &CmdUndo);
}  // namespace

}  // namespace ydhost

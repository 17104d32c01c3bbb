// The document as JSON (everything the model holds, in list order) and as
// an SVG plan view of its layers, and the session commands that write them.
#include "ydhost/DocDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "document/Geometry.h"
#include "document/Values.h"
#include "ydhost/Session.h"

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

Json Attrs(const Attributes& a) {
  Json j;
  j["colors"] = Json::array({a.colors.fillFore, a.colors.fillBack, a.colors.penFore, a.colors.penBack});
  j["fill"] = a.fillPattern;
  j["line weight"] = a.lineWeight;
  if (a.byClass) j["by class"] = a.byClass;
  if (a.beginMarker.visible) j["begin marker"] = a.beginMarker.style.style;
  if (a.endMarker.visible) j["end marker"] = a.endMarker.style.style;
  return j;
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
    Json attrs = Attrs(o.attrs);
    if (attrs != Attrs(doc.State().defaults)) j["attributes"] = attrs;  // only where they differ
    if (o.selected) j["selected"] = true;
    if (o.locked) j["locked"] = true;
    if (!o.visible) j["visible"] = false;
  }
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
      break;
    }
    case kPoly3DNode: {
      Json verts = Json::array();
      for (const auto& p : o.verts3) verts.push_back(Pt3(p));
      j["vertices"] = verts;
      j["closed"] = o.closed;
      break;
    }
    case kBoxNode:
    case kOvalNode:
      j["box"] = Box(o.box);
      if (o.rotation) j["rotation"] = o.rotation;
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
          for (const auto& b : o.wall->breaks) breaks.push_back(Json{{"offset", b.offset}, {"kind", b.kind}});
          j["breaks"] = breaks;
        }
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
      }
      break;
    case kFormatNode:
      if (o.format) {
        if (o.format->parametric) j["parametric"] = true;
        Json fields = Json::array();
        for (const auto& f : o.format->fields)
          fields.push_back(Json{{"name", ToUtf8(f.name)}, {"type", f.defaultValue.type}, {"default", Value(f.defaultValue)}});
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
      break;
    case kGroupNode:
      if (o.tag) j["tag"] = Tag(o.tag);
      break;
    default:
      break;
  }
  if (!o.tagged.empty()) {
    Json tagged = Json::object();
    for (const auto& [tag, array] : o.tagged) tagged[Tag(tag)] = array.items.size();
    j["tagged data"] = tagged;
  }
  Json members = Json::array();
  for (ObjectId id : doc.ListOf(o.id, ListKind::Members)) members.push_back(ObjectJson(doc, *doc.Find(id)));
  if (!members.empty()) j["members"] = members;
  Json aux = Json::array();
  for (ObjectId id : doc.ListOf(o.id, ListKind::Aux)) aux.push_back(ObjectJson(doc, *doc.Find(id)));
  if (!aux.empty()) j["aux"] = aux;
  return j;
}

// SVG: document y up, so the drawing is mirrored into screen y.
struct Svg {
  explicit Svg(const Document& d) : doc(d) {}
  const Document& doc;
  std::ostringstream out;
  int indent = 1;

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
  std::string Style(const Object& o, bool closed) {
    Attributes a = doc.EffectiveAttributes(o);
    std::string fill = closed && a.fillPattern != 0 ? Color(a.colors.fillFore) : "none";
    return "fill=\"" + fill + "\" stroke=\"" + Color(a.colors.penFore) + "\" stroke-width=\"" +
           Num(std::max(0.05, a.lineWeight * 0.0254)) + "\"";
  }
  void Line(const std::string& s) { out << std::string(size_t(indent) * 2, ' ') << s << "\n"; }
  static std::string Escape(const std::string& s) {
    std::string r;
    for (char c : s) r += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return r;
  }

  void Members(ObjectId owner) {
    for (ObjectId id : doc.ListOf(owner, ListKind::Members)) Draw(*doc.Find(id));
  }
  void Draw(const Object& o) {
    if (!o.visible) return;
    std::string id = " id=\"o" + std::to_string(o.id) + "\"";
    switch (o.type) {
      case kGroupNode:
      case kExtrudeNode:
      case kCSGTreeNode:
        Line("<g" + id + ">");
        ++indent;
        Members(o.id);
        --indent;
        Line("</g>");
        return;
      case kSymbolNode:
      case kParametricNode: {
        Line("<g" + id + " transform=\"translate(" + Num(o.location.x) + " " + Num(o.location.y) + ") rotate(" +
             Num(o.rotation) + ")\">");
        ++indent;
        Members(o.type == kSymbolNode ? o.definition : o.id);
        --indent;
        Line("</g>");
        return;
      }
      case kTextNode: {
        if (!o.text) return;
        double size = o.text->runs.empty() ? o.text->defaults.size : o.text->runs[0].size;
        Line("<text" + id + " transform=\"translate(" + Num(o.location.x) + " " + Num(o.location.y) + ") rotate(" +
             Num(o.text->angle) + ") scale(1 -1)\" font-size=\"" + Num(size) + "\" fill=\"" +
             Color(doc.EffectiveAttributes(o).colors.penFore) + "\">" + Escape(ToUtf8(o.text->chars)) + "</text>");
        return;
      }
      case kLocusNode:
      case kLocus3DNode: {
        double x = o.location.x, y = o.location.y, s = 1;
        Line("<path" + id + " d=\"M" + Num(x - s) + " " + Num(y) + "H" + Num(x + s) + "M" + Num(x) + " " + Num(y - s) +
             "V" + Num(y + s) + "\" " + Style(o, false) + "/>");
        return;
      }
      default: {
        geom::Path path = geom::Outline(doc, o);
        if (path.points.size() < 2) return;
        std::string d;
        for (size_t i = 0; i < path.points.size(); ++i)
          d += (i ? " L" : "M") + Num(path.points[i].x) + " " + Num(path.points[i].y);
        if (path.closed) d += " Z";
        Line("<path" + id + " d=\"" + d + "\" " + Style(o, path.closed) + "/>");
      }
    }
  }
};

// Objects one member a line; arrays of plain values (points, colours) on one
// line, so that a person can read the dump.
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
    for (const auto& [key, value] : j.items()) out += (i++ ? ", " : "") + Json(key).dump() + ": " + value.dump();
    out += "}";
  } else if (j.is_object() && !j.empty()) {
    out += "{\n";
    size_t i = 0;
    for (const auto& [key, value] : j.items()) {
      pad(indent + 1);
      out += Json(key).dump() + ": ";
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
    out += j.dump();
  }
}

}  // namespace

std::string NodeTypeName(int16_t type) { return type >= 0 && type < 128 ? kNodeTypeNames[type] : ""; }

std::string DumpJson(const Document& doc) {
  Json j;
  const Object* active = doc.Find(doc.State().activeLayer);
  j["active layer"] = active ? ToUtf8(active->name) : "";
  const Object* cls = doc.ClassAt(doc.State().activeClass);
  j["active class"] = cls ? ToUtf8(cls->name) : "";
  j["defaults"] = Attrs(doc.State().defaults);
  Json layers = Json::array();
  for (ObjectId id : doc.ListOf(0, ListKind::Layers)) layers.push_back(ObjectJson(doc, *doc.Find(id)));
  j["layers"] = layers;
  Json resources = Json::array();
  for (ObjectId id : doc.ListOf(0, ListKind::Resources)) resources.push_back(ObjectJson(doc, *doc.Find(id)));
  j["resources"] = resources;
  const Object* header = doc.Find(doc.Header());
  Json aux = Json::array();
  for (ObjectId id : doc.ListOf(header->id, ListKind::Aux)) aux.push_back(ObjectJson(doc, *doc.Find(id)));
  if (!aux.empty()) j["document data"] = aux;
  std::string out;
  Emit(j, out, 0);
  return out + "\n";
}

std::string DumpSvg(const Document& doc) {
  WorldRect all{};
  bool any = false;
  for (ObjectId id : doc.ListOf(0, ListKind::Layers)) {
    WorldRect b;
    if (geom::Bounds(doc, *doc.Find(id), b)) {
      geom::Include(all, WorldPt{b.top, b.left}, any);
      geom::Include(all, WorldPt{b.bottom, b.right}, any);
    }
  }
  if (!any) all = WorldRect{10, 0, 0, 10};
  double margin = std::max({all.right - all.left, all.top - all.bottom, 1.0}) * 0.05;
  Svg svg(doc);
  double w = all.right - all.left + 2 * margin, h = all.top - all.bottom + 2 * margin;
  svg.out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"" << Svg::Num(all.left - margin) << " "
          << Svg::Num(-all.top - margin) << " " << Svg::Num(w) << " " << Svg::Num(h) << "\">\n";
  svg.out << "  <g transform=\"scale(1 -1)\">\n";
  for (ObjectId id : doc.ListOf(0, ListKind::Layers)) {
    const Object& layer = *doc.Find(id);
    svg.indent = 2;
    svg.Line("<g id=\"layer-" + std::to_string(id) + "\" data-name=\"" + Svg::Escape(ToUtf8(layer.name)) + "\">");
    svg.indent = 3;
    svg.Members(id);
    svg.indent = 2;
    svg.Line("</g>");
  }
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
  return WriteDump(s, args, &DumpSvg, "usage: dump-svg <file>");
}
int CmdUndo(Session& s, const std::vector<std::string>&) {
  s.out << (s.host.Doc().Undo() ? "undone\n" : "nothing to undo\n");
  return 0;
}
SessionCommand dumpJsonCmd("dump-json", "dump-json <file>  the document as JSON", &CmdDumpJson);
SessionCommand dumpSvgCmd("dump-svg", "dump-svg <file>  a plan view of the document", &CmdDumpSvg);
SessionCommand undoCmd("undo", "undo  reverts the last undo event", &CmdUndo);
}  // namespace

}  // namespace ydhost

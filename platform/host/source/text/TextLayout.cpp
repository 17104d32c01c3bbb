// The host's layout of a text for its outlines (request 3471): lines start
// after each carriage return; each character advances the pen by its
// glyph's cell increment, measured through the same glyph device context
// the outline callers use (twice the point size, halved), so advances and
// outlines come from the same FreeType metrics. Also the wide-text request
// 800, the line advance routine, and the wide-interface operations that
// build outline polylines.
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "ISDK.h"
#include "TextLayoutRecord.h"
#include "TaggedValueRecord.h"
#include "Win32Glyphs.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

using namespace routines;
namespace R = YDFC::Routines::Info;
namespace Op = YDFC::SDKOps;

// One text's laid-out tables; kept until the next request for that text
// changes them, so pointers a caller holds stay valid while nothing changed.
struct Layout {
  std::vector<uint16_t> lineStarts;
  std::vector<double> advances;
  std::u16string chars;
  void* master = nullptr;  // the characters handle points at this
};
struct LayoutState {
  std::map<ObjectId, Layout> layouts;
  std::map<std::tuple<std::u16string, uint8_t, int16_t, char16_t>, double> cellIncrements;
};
LayoutState& StateOf(Host& host) { return PartStateOf<LayoutState>(host, "text.layout"); }

double UnitsPerInch() {
  double out = 25.4;
  if (auto toWorld = Host::Current()->Routines().Get<R::Routine553>()) toWorld(1.0, &out);
  return out;
}

std::u16string FontName(int16_t font) {
  TXString name;
  if (auto* get = Host::Current()->SDK().Get<Op::GetFontNameByIndex>(); get && (*get)(font, name, true))
    return Text(name);
  return u"Arial";
}

// The rounding of a point size to a whole height the outline callers use.
int16_t WholePoints(double points) {
  if (points > 32767) return 32767;
  if (points < -32767) return -32767;
  if (points > 0) return int16_t(points + 0.5000000001);
  if (points < 0) return int16_t(points - 0.5000000001);
  return 0;
}

// Half the cell increment at twice the size, in tenths of a millimetre.
double CellIncrement(const std::u16string& face, uint8_t style, int16_t height, char16_t code) {
  auto& cache = StateOf(*Host::Current()).cellIncrements;
  auto key = std::make_tuple(face, style, height, code);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  LOGFONTW lf{};
  lf.lfHeight = -LONG(2.0 * height * 3.5277777777777777);
  lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & 2) ? 1 : 0;
  lf.lfCharSet = 1;
  for (size_t i = 0; i < face.size() && i < 31; ++i) lf.lfFaceName[i] = face[i];
  double inc = 0;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc) {
    SetMapMode(dc, MM_LOMETRIC);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ before = SelectObject(dc, font);
    GLYPHMETRICS gm{};
    MAT2 id{};
    id.eM11.value = 1;
    id.eM22.value = 1;
    if (GetGlyphOutlineW(dc, code, GGO_METRICS, &gm, 0, nullptr, &id) != GDI_ERROR) {
      POINT p{gm.gmCellIncX, gm.gmCellIncY};
      DPtoLP(dc, &p, 1);
      inc = p.x / 2.0;
    }
    SelectObject(dc, before);
    DeleteObject(font);
    DeleteDC(dc);
  }
  cache[key] = inc;
  return inc;
}

bool RightToLeftUnit(char16_t c) { return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFEFC); }

void LayOut(const Object& text, Layout& out) {
  Layout next;
  const TextData& t = *text.text;
  next.chars = t.chars;
  next.lineStarts.push_back(0);
  const double upi = UnitsPerInch();
  for (size_t i = 0; i < t.chars.size(); ++i) {
    const TextRun& run = i < t.runs.size() ? t.runs[i] : t.defaults;
    double advance = 0;
    if (t.chars[i] == u'\r') {
      if (i + 1 <= 0xFFFF) next.lineStarts.push_back(uint16_t(i + 1));
    } else {
      const int16_t height = WholePoints(run.size / upi * 72.0);
      if (height != 0) advance = CellIncrement(FontName(run.font), run.style, height, t.chars[i]) / 254.0 * upi;
    }
    next.advances.push_back(advance);
  }
  if (next.lineStarts != out.lineStarts || next.advances != out.advances || next.chars != out.chars) {
    out.lineStarts = std::move(next.lineStarts);
    out.advances = std::move(next.advances);
    out.chars = std::move(next.chars);
  }
  out.master = out.chars.data();
}

bool TextLayoutRequest(Host& host, void* in, void* out) {
  auto* input = static_cast<TextLayoutRecord*>(in);
  auto* answer = static_cast<TextLayoutRecord*>(out);
  if (!input || !answer) return false;
  Object* text = ObjOf(input->text, {kTextNode});
  if (!text || !text->text) return false;
  Layout& layout = StateOf(host).layouts[text->id];
  LayOut(*text, layout);
  answer->text = input->text;
  answer->lineStarts = layout.lineStarts.data();
  answer->lineCount = uint16_t(layout.lineStarts.size());
  answer->advances = layout.advances.empty() ? nullptr : layout.advances.data();
  answer->characters = reinterpret_cast<JDHandle>(&layout.master);
  answer->rightToLeft = 0;
  for (char16_t c : layout.chars)
    if (RightToLeftUnit(c)) answer->rightToLeft = 1;
  // The box in the text's own frame: where it stands before its rotation.
  const geom::TextExtent e = geom::TextBox(*text);
  const WorldPt corner = geom::TextBoxCorner(*text);
  const double left = text->location.x + corner.x, top = text->location.y + corner.y;
  answer->bounds = WorldRect{top, left, top - e.height, left + e.width};
  return true;
}

// From the baseline of the line that holds the character to the next
// line's: the rest of this line below its baseline and the next line's
// height above its own (a line's baseline lies at 0.8 of its height).
void GetTextLineAdvance(KDObjectHandle h, int32_t index, double* advance) {
  Object* o = ObjOf(h, {kTextNode});
  if (!o || !o->text || !advance) return;
  const std::vector<geom::TextLine> lines = geom::TextLines(*o);
  size_t line = 0;
  for (int32_t i = 0; i < index && size_t(i) < o->text->chars.size(); ++i)
    if (o->text->chars[size_t(i)] == u'\r') ++line;
  if (line >= lines.size()) return;
  const double below = 0.2 * lines[line].height;
  const double above = 0.8 * (line + 1 < lines.size() ? lines[line + 1].height : lines[line].height);
  *advance = below + above;
}

template <class I>
typename I::Fn Routine() {
  return Host::Current()->Routines().Get<I>();
}

void InstallTextLayout(Host& host) {
  host.Requests()[kRequestTextLayout] = [&host](void* in, void* out) { return TextLayoutRequest(host, in, out); };
  host.Requests()[kRequestWideText] = [](void*, void*) { return true; };
  YD_ROUTINE_SET(host, Routine257, GetTextLineAdvance);

  auto& sdk = host.SDK();
  sdk.On<Op::GetTextJustification>([](KDObjectHandle h, int16_t& j) { Routine<R::GetTextJustification>()(h, &j); });
  sdk.On<Op::GetTextSize>([](KDObjectHandle h, int32_t i, double& v) { Routine<R::GetTextSize>()(h, i, &v); });
  sdk.On<Op::GetTextFont>([](KDObjectHandle h, int32_t i, int16_t& v) { Routine<R::GetTextFont>()(h, i, &v); });
  sdk.On<Op::GetTextStyle>([](KDObjectHandle h, int32_t i, uint8_t& v) { Routine<R::GetTextStyle>()(h, i, &v); });
  sdk.On<Op::GetTextLength>([](KDObjectHandle h) { return Routine<R::GetTextLength>()(h); });
  sdk.On<Op::SetTextSize>(
      [](KDObjectHandle h, int32_t start, int32_t count, double size) { Routine<R::SetTextSize>()(h, start, count, &size); });
  sdk.On<Op::SetTextStyle>(
      [](KDObjectHandle h, int32_t start, int32_t count, uint8_t style) { Routine<R::SetTextStyle>()(h, start, count, style); });
  // Planes are flat at the ground here: points keep their coordinates.
  sdk.On<Op::MapPointThroughPlane>([](int32_t, WorldPt&) {});
  sdk.On<Op::MapPointThroughScreenPlane>([](WorldPt&) {});
  sdk.On<Op::CreateGroup>([]() { return Routine<R::CreateGroup>()(); });
  sdk.On<Op::CreatePolygon>([]() { return Routine<R::CreatePolygon>()(); });
  // With flag false in place: a polygon becomes a polyline with the same
  // vertices, any other curve (an arc, an oval, a rectangle) takes the
  // vertices of its outline; the handle is answered. With flag true a new
  // polyline goes beside the object, which stays as it was.
  sdk.On<Op::ConvertToPolyline>([](KDObjectHandle h, bool copy) -> KDObjectHandle {
    Object* o = Obj(h);
    if (!o) return nullptr;
    if (copy) return Routine<R::ConvertToPolyline>()(h, false);
    if (o->type == kPolylineNode) return h;
    if (o->type == kPolygonNode) {
      Change(o).type = kPolylineNode;
      return h;
    }
    geom::Path path = geom::Outline(Doc(), *o, geom::kDefaultResolution);
    if (path.points.size() < 2) return nullptr;
    Object& line = Change(o);
    line.type = kPolylineNode;
    line.verts.clear();
    for (const auto& p : path.points) line.verts.push_back(Vertex{p});
    line.closed = path.closed;
    return h;
  });
  sdk.On<Op::AddPolylineVertex>([](KDObjectHandle h, const WorldPt& pt, int16_t type, double radius, bool update) {
    Routine<R::AddPolyVertex>()(h, pt, type, &radius, update);
  });
  sdk.On<Op::SetPolyClosed>([](KDObjectHandle h, bool closed) { Routine<R::SetPolyClosed>()(h, closed); });
  sdk.On<Op::PointInPolygon>([](const WorldPt& pt, KDObjectHandle h) {
    Object* o = Obj(h);
    return o && geom::Inside(Doc(), *o, pt);
  });
  sdk.On<Op::GetPrevObject>([](KDObjectHandle h) { return Routine<R::PrevObject>()(h); });
  sdk.On<Op::ShowMessage>([&host](const TXString& text) { UIModel::Of(host).Alert(UIAlert{"message", {Text(text)}, 0}); });
}

HostPart partTextLayout("text layout", &InstallTextLayout, 2);

}  // namespace
}  // namespace ydhost

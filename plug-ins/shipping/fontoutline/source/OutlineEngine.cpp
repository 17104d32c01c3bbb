/*
 * Turns a text object into glyph contours in world coordinates. ConvertTextToContours sets up a
 * Run, which works out the text box, puts a pen on the first baseline and walks the characters;
 * each one is measured and rasterised through a GlyphDC, and EmitGlyphContours decodes the native
 * outline into polygons for the sink. The pen is shared by the whole walk: characters move it on
 * and a line change sets it back, so their order matters. Fonts are selected at twice their point
 * height, and the halvings in the increments, the scale and the ascent undo that.
 */
#include "OutlineEngine.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "HandleCheck.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "TextLayoutRecord.h"
#include "Win32Glyphs.h"
#include "Win32Locale.h"

namespace Fontoutline {

namespace {

constexpr int16_t kTextType = 10;
constexpr int16_t kScreenPlanePreference = 92;
constexpr LANGID kHebrew = 1037;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// World y grows upward, so top lies above bottom. A rectangle of zero width or height does not
// count as empty.
bool Empty(const WorldRect& r) { return r.left > r.right || r.bottom > r.top; }

// The layout record, fetched afresh for every field the run reads.
TextLayoutRecord Layout(KDObjectHandle text) {
  TextLayoutRecord in, out;
  in.text = text;
  // A refused request gives a default record; the readers below test its pointers before they
  // index them.
  if (!JD_HostRequest(gHostCallBack, kRequestTextLayout, &in, &out)) return TextLayoutRecord{};
  return out;
}
uint16_t LineStart(KDObjectHandle text, size_t line) {
  const TextLayoutRecord r = Layout(text);
  // A line past the last, or a layout without a line table, starts at 0.
  return r.lineStarts && line < r.lineCount ? r.lineStarts[line] : 0;
}
double Advance(KDObjectHandle text, int32_t i) {
  const TextLayoutRecord r = Layout(text);
  // Only a negative index is caught here; the callers keep the index below the text length.
  return r.advances && i >= 0 ? r.advances[i] : 0;
}

bool HandleUsable(const void* handle, int64_t kind) { return JD_CheckHandle(handle, kind); }

std::u16string FontName(int16_t font) {
  TXString name;
  gSDK->GetFontNameByIndex(font, name, true);
  return std::u16string(name.GetData(), name.GetLength());
}

// The rasteriser wants a transform in fixed point; the value field is the whole part, so 1 means
// 1.0, and the fields left at zero complete the unit matrix.
MAT2 Identity() {
  MAT2 m{};
  m.eM11.value = 1;
  m.eM22.value = 1;
  return m;
}

// A memory context in the metric mode with the font of the name, style and
// point height selected; taken down by its destructor in the order the
// system wants (the previous font back, the font, the context).
class GlyphDC {
 public:
  GlyphDC(const std::u16string& face, uint8_t style, int escapementDegrees, int pointHeight) {
    fDC = CreateCompatibleDC(nullptr);
    if (!fDC) return;
    SetMapMode(fDC, MM_LOMETRIC);
    LOGFONTW lf{};
    // One logical unit in this mode is a tenth of a millimetre and a point is 254/72 of them, so
    // 24 points give 84.67, cut to 84. The minus sign asks for the character height rather than
    // the cell height, which would include internal leading.
    lf.lfHeight = -LONG(double(pointHeight) * 3.5277777777777777);
    // Windows counts these angles in tenths of a degree.
    lf.lfEscapement = lf.lfOrientation = LONG(escapementDegrees * 10);
    lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (style & 2) ? 1 : 0;
    lf.lfCharSet = GetUserDefaultLangID() == kHebrew ? 177 : 1;
    // The face name is bounded by its 32-unit field, terminator included.
    const size_t n = std::min<size_t>(face.size(), 31);
    std::memcpy(lf.lfFaceName, face.data(), n * sizeof(char16_t));
    fFont = CreateFontIndirectW(&lf);
    fBefore = SelectObject(fDC, fFont);
  }
  ~GlyphDC() {
    // Without a context the constructor stopped before making a font, so there is nothing to take
    // down.
    if (!fDC) return;
    SelectObject(fDC, fBefore);
    if (fFont) DeleteObject(fFont);
    DeleteDC(fDC);
  }
  HDC Get() const { return fDC; }

 private:
  HDC fDC = nullptr;
  HFONT fFont = nullptr;
  HGDIOBJ fBefore = nullptr;
};

struct GlyphRequest {
  uint32_t code = 0;
  double incX = 0, incY = 0;
};

// The cell increments come in device units. They are turned into tenths of a millimetre and
// halved, because the font is selected at double height.
void CellIncrement(HDC dc, const GLYPHMETRICS& gm, GlyphRequest& request) {
  POINT p{gm.gmCellIncX, gm.gmCellIncY};
  DPtoLP(dc, &p, 1);
  request.incX = p.x / 2.0;
  request.incY = p.y / 2.0;
}

// With no buffer the system answers the number of bytes the outline needs. A failure is the
// all-ones DWORD, which the cast turns into -1, so the caller can test for less than 1. The
// increments are filled in as a side effect.
int32_t GlyphSize(GlyphRequest& request, const std::u16string& face, uint8_t style, int16_t height) {
  GlyphDC dc(face, style, 0, 2 * int(height));
  if (!dc.Get()) return 0;
  GLYPHMETRICS gm{};
  const MAT2 id = Identity();
  const int32_t n = int32_t(GetGlyphOutlineW(dc.Get(), request.code, GGO_NATIVE, &gm, 0, nullptr, &id));
  CellIncrement(dc.Get(), gm, request);
  return n;
}

// Face, style and height must be those given to GlyphSize, or the buffer would be sized for a
// different outline.
int32_t GlyphOutline(GlyphRequest& request, uint8_t* buffer, int32_t size, const std::u16string& face, uint8_t style,
                     int16_t height, double scale[2]) {
  GlyphDC dc(face, style, 0, 2 * int(height));
  if (!dc.Get()) return 0;
  GLYPHMETRICS gm{};
  const MAT2 id = Identity();
  const int32_t n =
      int32_t(GetGlyphOutlineW(dc.Get(), request.code, GGO_NATIVE, &gm, DWORD(size > 0 ? size : 0), buffer, &id));
  if (n > 0) {
    CellIncrement(dc.Get(), gm, request);
    SIZE window, viewport;
    if (GetWindowExtEx(dc.Get(), &window) && GetViewportExtEx(dc.Get(), &viewport) && viewport.cx && viewport.cy) {
      // Logical units per device unit, halved for the doubled font: a window of 2000 over a
      // viewport of 500 gives 2.0. The extents may differ in sign, hence the absolute values.
      // Index 1 is the horizontal factor, index 0 the vertical one.
      scale[1] = std::fabs(double(window.cx) / (2.0 * viewport.cx));
      scale[0] = std::fabs(double(window.cy) / (2.0 * viewport.cy));
    }
  }
  return n;
}

// The whole part is signed and the fraction is always added: value -1 with fract 32768 is -0.5.
double FixedValue(const FIXED& f) { return double(f.value) + double(f.fract) / 65536.0; }

// The native outline's polygons, each record checked against the bytes
// written before it is read.
void EmitGlyphContours(const uint8_t* buffer, int32_t count, const double scale[2], const WorldPt& pen,
                       IResultListener& sink, const ColorRecord& colours, int fill) {
  // Outline points are relative to the glyph origin, which lies at the pen on the baseline.
  auto world = [&](const POINTFX& p) { return Pt(pen.x + FixedValue(p.x) * scale[1], pen.y + FixedValue(p.y) * scale[0]); };
  sink.BeginGlyph();
  size_t at = 0;
  const size_t end = size_t(count);
  while (at + sizeof(TTPOLYGONHEADER) <= end) {
    TTPOLYGONHEADER header;
    std::memcpy(&header, buffer + at, sizeof header);
    // The byte count covers the header and its curves. One smaller than the header would keep the
    // loop from moving on, and one past the end would lead the reads out of the buffer.
    if (header.cb < sizeof header || header.cb > end - at) break;
    const size_t polygonEnd = at + header.cb;
    // A polygon of another type, or one the sink cannot make, is passed over and the walk goes on
    // behind it.
    IResultPoly* poly = header.dwType == TT_POLYGON_TYPE ? sink.NewPoly() : nullptr;
    if (poly) {
      poly->AddVertex(world(header.pfxStart), 0, 0);
      size_t r = at + sizeof header;
      while (r + 4 <= polygonEnd) {
        WORD kind = 0, points = 0;
        // Curve records are copied out field by field, since the byte buffer promises no alignment
        // for them.
        std::memcpy(&kind, buffer + r, 2);
        std::memcpy(&points, buffer + r + 2, 2);
        r += 4;
        if (size_t(points) * sizeof(POINTFX) > polygonEnd - r) break;
        for (WORD k = 0; k < points; ++k) {
          POINTFX p;
          std::memcpy(&p, buffer + r + k * sizeof(POINTFX), sizeof p);
          // In a spline record all points but the last are control points (type 1), and the last
          // lies on the curve (type 0): three points give 1, 1, 0. The on-curve points midway
          // between neighbouring control points are left implied.
          if (kind == TT_PRIM_LINE)
            poly->AddVertex(world(p), 0, 0);
          else if (kind == TT_PRIM_QSPLINE)
            poly->AddVertex(world(p), k + 1 == points ? 0 : 1, 0);
        }
        r += size_t(points) * sizeof(POINTFX);
      }
      // The format does not repeat the start point, so the closing edge has to be asked for.
      poly->SetClosed(true);
      sink.AddPoly(poly, &colours, &fill);
    }
    at = polygonEnd;
  }
  // This is reached after a broken record too, so each BeginGlyph has its EndGlyph.
  sink.EndGlyph();
}

// The ascent of a font at a text size: the metric's ascent in tenths of a
// millimetre, as a world length.
double FontAscent(const std::u16string& face, uint8_t style, double size) {
  const double points = JD_TextSizeToInches(gHostCallBack, size) * 72.0 * 2.0;
  GlyphDC dc(face, style, 0, RoundPointHeight(points));
  TEXTMETRICW tm{};
  if (!dc.Get() || !GetTextMetricsW(dc.Get(), &tm)) return 0;
  double world = 0;
  // 508 is 254 tenths of a millimetre per inch times the doubled height, so an ascent of 508 is
  // one inch.
  JD_TextInchesToWorldLength(gHostCallBack, tm.tmAscent / 508.0, &world);
  return world;
}

// One conversion of one text object. It keeps its own copy of the characters, so the reordering of
// right-to-left lines leaves the host's text alone.
class Run {
 public:
  Run(KDObjectHandle text, IResultListener& sink) : fText(text), fSink(sink) {}

  ConversionStatus Convert(bool& made) {
    const int32_t n = JD_GetTextLength(gHostCallBack, fText);
    fCount = n;
    int16_t just = 0;
    gSDK->GetTextJustification(fText, just);
    fJust = just;
    WorldPt pen = Pt(0, 0), start = pen;
    const bool isText = fText && gSDK->GetObjectType(fText) == kTextType;
    if (isText) {
      fLines = Layout(fText).lineCount;
      // The rectangle starts inverted and so counts as empty; if the host gives no bounds, the
      // centre stays at the origin.
      WorldRect bounds{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
      WorldPt centre = Pt(0, 0);
      if (JD_GetObjectBounds(gHostCallBack, fText, &bounds) && !Empty(bounds))
        centre = Pt((bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2);
      uint8_t screen = 0;
      JD_GetPreference(gHostCallBack, kScreenPlanePreference, &screen);
      const int32_t ref = gSDK->GetPlanarRef(fText);
      // Planar reference 0 goes through the screen plane only when the preference is set;
      // otherwise the text's own reference is used.
      if (ref == 0 && screen != 0)
        gSDK->MapPointThroughScreenPlane(centre);
      else
        gSDK->MapPointThroughPlane(ref, centre);
      double width = 0;
      JD_GetTextWidth(gHostCallBack, fText, &width);
      const double halfWidth = width * 0.5;
      const WorldRect lb = Layout(fText).bounds;
      const double h = Empty(lb) ? 0 : lb.top - lb.bottom;
      // The width comes from the host's text width, the height from the layout record, both laid
      // around the mapped centre: centre (10, 5), width 8 and height 4 give left 6, right 14, top
      // 7, bottom 3.
      fBox = WorldRect{centre.y + h / 2, centre.x - halfWidth, centre.y - h / 2, centre.x + halfWidth};
      // LineOffset reads the box, so the box must be set first.
      pen = Pt(fBox.left + LineOffset(0), fBox.top - FirstAscent());
      start = pen;
      ConvertCharacters(pen);
    }
    made = fSink.HasResults();
    if (made) return kMade;
    // A text of spaces alone has moved the pen by their advances and answers kNothingMade.
    if (!NearlyEqual(pen.y, start.y) || !NearlyEqual(pen.x, start.x)) return kNothingMade;
    return isText ? kEmptyText : kNotText;
  }

 private:
  void ConvertCharacters(WorldPt& pen) {
    size_t line = 0;
    bool prepared = false;
    for (int32_t i = 0; i < fCount;) {
      const TextLayoutRecord layout = Layout(fText);
      const JDHandle c = layout.characters;
      // The characters are copied once, at the first step that finds them; later steps must not
      // fetch them again, or the reordering would be lost.
      if (!fCopied && c && *reinterpret_cast<void**>(c)) {
        const auto* units = static_cast<const char16_t*>(*reinterpret_cast<void**>(c));
        fUnits.assign(units, units + fCount);
        fCopied = true;
      }
      // The line is reordered before its first character is converted, and once only, since a
      // second pass would turn it back.
      if (!prepared) {
        ReorderLine(c, line);
        prepared = true;
      }
      double size = 0;
      int16_t font = 0;
      uint8_t style = 0;
      JD_GetTextSize(gHostCallBack, fText, i, &size);
      JD_GetTextFont(gHostCallBack, fText, i, &font);
      JD_GetTextStyle(gHostCallBack, fText, i, &style);
      if (c && fCopied) ConvertCharacter(i, size, font, style, pen);
      const bool wide = JD_HostRequest(gHostCallBack, kRequestWideText, nullptr, nullptr);
      const bool lead = !wide && IsDBCSLeadByte(Byte(i));
      const int32_t o = lead ? 2 : 1;
      // The line changes on the last character before the next start, after that character is
      // done: with a next line at 5 and a step of 1 this happens at i = 4, so character 5 already
      // uses the new pen.
      if (line + 1 < fLines && i >= int32_t(LineStart(fText, line + 1)) - o) {
        ++line;
        pen.x = fBox.left + LineOffset(line);
        double advance = 0;
        JD_GetTextLineAdvance(gHostCallBack, fText, i, &advance);
        pen.y -= advance;
        prepared = false;
      }
      i += lead ? 2 : 1;
    }
  }

  uint8_t Byte(int32_t i) const {
    if (i < 0 || size_t(i) >= fUnits.size() * 2) return 0;
    return reinterpret_cast<const uint8_t*>(fUnits.data())[i];
  }

  void ReorderLine(JDHandle characters, size_t line) {
    if (!HandleUsable(characters, 1) || !HandleUsable(fText, 80)) return;
    if (!Layout(fText).rightToLeft) return;
    if (line >= fLines || fCount < 1 || fUnits.empty()) return;
    const size_t start = LineStart(fText, line);
    // The end is inclusive: starts 0 and 6 in a text of 10 give 0 to 5 and 6 to 9. A next start of
    // 0 wraps round to a huge end, which the check below turns away.
    const size_t end = line + 1 == fLines ? size_t(fCount) - 1 : size_t(LineStart(fText, line + 1)) - 1;
    if (start > end || end >= fUnits.size()) return;
    ReverseLineKeepingDigits(fUnits, start, end);
  }

  // Justification 2 shifts a line by half the free width, 3 by all of it: advances of 60 in a box
  // of 100 give 20 or 40. A line as wide as the box or wider starts at its left edge.
  double LineOffset(size_t line) {
    if (fJust != 2 && fJust != 3) return 0;
    const size_t from = LineStart(fText, line);
    const size_t to = line + 1 < fLines ? LineStart(fText, line + 1) : size_t(fCount);
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += Advance(fText, int32_t(i));
    const double width = Empty(fBox) ? 0 : fBox.right - fBox.left;
    if (sum < width && !NearlyEqual(sum, width)) return fJust == 2 ? (width - sum) * 0.5 : width - sum;
    return 0;
  }

  // The largest ascent on the first line sets the baseline, so its tallest font reaches up to the
  // top of the box.
  double FirstAscent() {
    const size_t to = fLines > 1 ? LineStart(fText, 1) : size_t(fCount);
    double ascent = 0;
    for (size_t i = LineStart(fText, 0); i < to; ++i) {
      int16_t font = 0;
      double size = 0;
      uint8_t style = 0;
      gSDK->GetTextFont(fText, int32_t(i), font);
      gSDK->GetTextSize(fText, int32_t(i), size);
      gSDK->GetTextStyle(fText, int32_t(i), style);
      ascent = std::max(ascent, FontAscent(FontName(font), style, size));
    }
    return ascent;
  }

  void ConvertCharacter(int32_t i, double size, int16_t font, uint8_t style, WorldPt& pen) {
    double inches = 0;
    JD_WorldLengthToInches(gHostCallBack, size, &inches);
    const double points = inches * 72.0;
    // A character of size zero neither draws nor moves the pen.
    if (points == 0) return;
    const std::u16string face = FontName(font);
    int16_t colourIndex = 0;
    JD_GetTextColor(gHostCallBack, fText, i, &colourIndex);
    ColorRecord colours;
    JD_GetColors(gHostCallBack, fText, &colours);
    // Only the pen colours are the character's own; the rest of the record is the object's.
    colours.penFore = colours.penBack = uint16_t(colourIndex);
    const int fill = JD_GetFillPattern(gHostCallBack, fText);
    GlyphRequest request;
    request.code = size_t(i) < fUnits.size() ? fUnits[size_t(i)] : 0;
    const int16_t height = RoundPointHeight(points);
    const double w = Advance(fText, i);
    const int32_t needed = GlyphSize(request, face, style, height);
    auto rise = [&request]() {
      double y = 1e100;
      JD_InchesToWorldLength(gHostCallBack, request.incY / 254.0, &y);
      return y;
    };
    // Blank glyphs, failed queries, tabs and spaces yield no contour. The pen still moves by the
    // layout's advance, not the glyph's own increment, so the spacing follows the host; only a
    // space with a nonzero increment also takes the vertical step.
    if (needed < 1 || request.code == 9 || request.code == 32) {
      if ((request.incX == 0 && request.incY == 0) || request.code != 32) {
        pen.x += w;
      } else {
        pen.x += w;
        pen.y += rise();
      }
      return;
    }
    std::vector<uint8_t> buffer;
    try {
      buffer.resize(size_t(needed));
    } catch (...) {
      buffer.clear();
    }
    double scale[2] = {1e100, 1e100};
    // Without a buffer the system would answer the size it needs, not an
    // outline: the character then yields no contour.
    const int32_t count =
        buffer.empty() ? 0 : GlyphOutline(request, buffer.data(), int32_t(buffer.size()), face, style, height, scale);
    // The world length of a tenth of a millimetre; multiplied in, it makes the factors world units
    // per outline unit.
    double s = 1.0 / 254.0;
    JD_InchesToWorldLength(gHostCallBack, 1.0 / 254.0, &s);
    scale[0] *= s;
    scale[1] *= s;
    // A carriage return moves the pen but its glyph is not drawn.
    if (count > 0 && request.code != 13) {
      const int32_t written = std::min<int32_t>(count, int32_t(buffer.size()));
      EmitGlyphContours(buffer.data(), written, scale, pen, fSink, colours, fill);
    }
    pen.x += w;
    pen.y += rise();
  }

  KDObjectHandle fText;
  IResultListener& fSink;
  int32_t fCount = 0;
  int16_t fJust = 0;
  size_t fLines = 0;
  WorldRect fBox{};
  std::u16string fUnits;  // the run's own copy, reordered line by line
  bool fCopied = false;
};

}  // namespace

int16_t RoundPointHeight(double points) {
  if (points > 32767) return 32767;
  if (points < -32767) return -32767;
  if (points > 0) return int16_t(points + 0.5000000001);
  if (points < 0) return int16_t(points - 0.5000000001);
  return 0;
}

// For example "ab12 " falls into the pieces a, b and 12 and becomes "12ba ", with the blank still
// last. The length never changes, so line starts stay valid.
void ReverseLineKeepingDigits(std::u16string& units, size_t start, size_t end) {
  auto trailing = [](char16_t c) { return c == 9 || c == 13 || c == 32; };
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  if (end >= units.size()) return;
  size_t last = end + 1;  // one past the part that turns
  while (last > start && trailing(units[last - 1])) --last;
  if (last <= start) return;
  const std::u16string part = units.substr(start, last - start);
  // Whole runs, each in its own order, in the reverse order of the runs.
  std::vector<std::u16string> pieces;
  for (size_t k = 0; k < part.size();) {
    size_t e = k + 1;
    if (digit(part[k]))
      while (e < part.size() && digit(part[e])) ++e;
    pieces.push_back(part.substr(k, e - k));
    k = e;
  }
  size_t at = start;
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
    for (char16_t c : *it) units[at++] = c;
}

bool ConvertTextToContours(KDObjectHandle text, IResultListener& sink, ConversionStatus& status) {
  bool made = false;
  Run run(text, sink);
  status = run.Convert(made);
  return made;
}

}  // namespace Fontoutline

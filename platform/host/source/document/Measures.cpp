// Wide-interface operations that measure objects and describe them, the
// current date and time as text (from the host's clock, which a session or
// test may fix), the parsers of areas and volumes, and the display
// precisions of the document's measures.
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Measures.h"
#include "ydhost/Resources.h"

namespace ydhost {

namespace {

using namespace routines;

// Descriptions are kept beside the document, by object id, not in the object itself. The handlers
// and SetObjectDescription below reach the same map through the part name "measures.descriptions",
// so that name has to match everywhere.
struct Descriptions {
  std::map<ObjectId, std::u16string> text;
};

// No value means the system clock; a set one fixes the time that the date texts are made from.
struct DateClock {
  std::optional<std::time_t> fixed;
};

double Perimeter(const Object& o) {
  if (o.type == kLineNode && o.verts.size() == 2) {
    double dx = o.verts[1].pt.x - o.verts[0].pt.x, dy = o.verts[1].pt.y - o.verts[0].pt.y;
    return std::hypot(dx, dy);
  }
  geom::Path path = geom::Outline(Doc(), o);
  double total = 0;
  // Starting at 1 pairs each point with the one before it and leaves the total at 0 for an outline
  // of fewer than two points.
  for (size_t i = 1; i < path.points.size(); ++i)
    total += std::hypot(path.points[i].x - path.points[i - 1].x, path.points[i].y - path.points[i - 1].y);
  // The loop leaves out the edge from the last point back to the first. A closed 3 by 4 rectangle
  // of four points sums to 3 + 4 + 3 = 10 there, and this edge adds the last 4 to make 14. With
  // two points it would count the same segment twice.
  if (path.closed && path.points.size() > 2)
    total += std::hypot(path.points.front().x - path.points.back().x, path.points.front().y - path.points.back().y);
  return total;
}

std::tm Now(Host& host) {
  DateClock& clock = PartStateOf<DateClock>(host, "measures.clock");
  std::time_t t = clock.fixed ? *clock.fixed : std::time(nullptr);
  std::tm tm{};
  // The time is broken down as UTC, so the texts do not depend on the machine's time zone.
  gmtime_r(&t, &tm);
  return tm;
}

std::u16string Formatted(const std::tm& tm, const char* format) {
  char buffer[64];
  // strftime answers 0 when the text does not fit, which gives an empty string; a longer pattern
  // may need a larger buffer.
  size_t n = std::strftime(buffer, sizeof buffer, format, &tm);
  return std::u16string(buffer, buffer + n);
}

// A number alone, blanks around it allowed.
bool PlainNumber(const TXString& text, double& out) {
  std::string s = ToUtf8(Text(text));
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  // strtod leaves end at begin when it finds no number. It also reads "inf" and "nan" and turns
  // 1e999 into infinity, so those are refused here.
  if (end == begin || !std::isfinite(v)) return false;
  // " 12.5 " passes, while "12.5 m" stops at the m and is refused with out unchanged.
  for (const char* p = end; *p; ++p)
    if (*p != ' ' && *p != '\t') return false;
  out = v;
  return true;
}

// Areas and volumes are read as plain numbers in the document's units.
bool Parse(const TXString& text, double* out) {
  double v = 0;
  if (!PlainNumber(text, v)) return false;
  Put(out, v);
  return true;
}

void InstallMeasures(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetObjectArea>([](KDObjectHandle h) -> double {
    Object* o = Obj(h);
    return o ? geom::Area(Doc(), *o) : 0;
  });
  // Plan objects have no faces beyond their outline: the surface is its area.
  sdk.On<YDFC::SDKOps::GetObjectSurfaceArea>([](KDObjectHandle h) -> double {
    Object* o = Obj(h);
    return o ? geom::Area(Doc(), *o) : 0;
  });
  sdk.On<YDFC::SDKOps::GetObjectPerimeter>([](KDObjectHandle h) -> double {
    Object* o = Obj(h);
    return o ? Perimeter(*o) : 0;
  });
  sdk.On<YDFC::SDKOps::GetObjectDescription>([&host](KDObjectHandle h, TXString& out) {
    Object* o = Obj(h);
    // A handle without an object leaves out as it was; an object without a description gives an
    // empty text.
    if (!o) return;
    auto& map = PartStateOf<Descriptions>(host, "measures.descriptions").text;
    auto it = map.find(o->id);
    SetText(out, it == map.end() ? std::u16string() : it->second);
  });
  auto setDescription = [&host](KDObjectHandle h, const TXString& text) {
    Object* o = Obj(h);
    if (!o) return;
    PartStateOf<Descriptions>(host, "measures.descriptions").text[o->id] = Text(text);
  };
  sdk.On<YDFC::SDKOps::SetLayerDescription>([setDescription](KDObjectHandle layer, const TXString& text) {
    Object* o = Obj(layer);
    if (o && o->type == kLayerNode) setDescription(layer, text);
  });
  sdk.On<YDFC::SDKOps::SetObjectDescription>(setDescription);
  // The host ties no objects to each other.
  sdk.On<YDFC::SDKOps::GetAssociatedObject>([](KDObjectHandle h) -> KDObjectHandle {
    Obj(h);
    return nullptr;
  });
  sdk.On<YDFC::SDKOps::GetDateTimeText>([&host](TXString& out, int16_t format) {
    std::tm tm = Now(host);
    // A format not listed gives date and time together. At 14:05:09, format 10 gives 14:05 and 11
    // gives 14:05:09.
    const char* pattern = format == 1    ? "%m/%d/%y"
                          : format == 3  ? "%d/%m/%y"
                          : format == 10 ? "%H:%M"
                          : format == 11 ? "%H:%M:%S"
                                         : "%Y-%m-%d %H:%M:%S";
    SetText(out, Formatted(tm, pattern));
  });
  sdk.On<YDFC::SDKOps::GetDateText>([&host](TXString& out, int16_t style, int16_t) {
    std::tm tm = Now(host);
    const char* pattern = style == 0 ? "%A, %B %d, %Y" : style == 1 ? "%b %d, %Y" : "%m/%d/%Y";
    SetText(out, Formatted(tm, pattern));
  });
  sdk.On<YDFC::SDKOps::ParseAreaText>([](const TXString& text, double* out) { return Parse(text, out); });
  sdk.On<YDFC::SDKOps::ParseVolumeText>([](const TXString& text, double* out) { return Parse(text, out); });
  // The display precision of lengths, areas and volumes (16-bit numbers).
  auto& prefs = host.Doc().ChangeState().preferences;
  for (int16_t number : {int16_t(172), int16_t(179), int16_t(183)}) {
    // A precision the document already has is kept; only missing ones start at 2.
    if (prefs.count(number)) continue;
    int16_t decimals = 2;
    // The preference holds the raw bytes of the 16-bit number, in the machine's own byte order.
    prefs[number].assign(reinterpret_cast<uint8_t*>(&decimals), reinterpret_cast<uint8_t*>(&decimals) + 2);
  }
}

HostPart partMeasures("measures and dates", &InstallMeasures);

}  // namespace

void SetObjectDescription(Host& host, KDObjectHandle object, const std::u16string& text) {
  Object* o = host.Doc().Get(object);
  if (o) PartStateOf<Descriptions>(host, "measures.descriptions").text[o->id] = text;
}

// Passing no value returns to the system clock. Now reads the setting at each call, so a change
// takes effect with the next date text.
void SetHostClock(Host& host, std::optional<std::time_t> fixed) { PartStateOf<DateClock>(host, "measures.clock").fixed = fixed; }

}  // namespace ydhost

// The model database and its JSON file form. Everything read is checked as
// it is read: a malformed or truncated model, a missing or repeated id, a
// reference to nothing, an index past its list or a number that is not
// finite raises OdError, and no half-built database is handed out.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "OdBim.h"
#include "OdKitAccess.h"
#include "ydfc/tools/NlohmannJsonRead.h"

using nlohmann::json;

namespace {

// The value a model's "format" key must hold to be read; writeText puts the same value into what
// it writes, so the two directions agree through this one constant.
constexpr const char* kFormat = "ydbim";
// Versions the kit reads, and the first it fully supports.
constexpr int32_t kFirstReadable = 2015, kFirstFull = 2019, kLastReadable = 2025;
// A model larger than this is refused rather than read into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// Raises eInvalidInput with a UTF-8 message and never returns. The callers rely on that: code
// after a failed test runs only when the test passed, and if/else chains may end in Bad without
// giving a value.
[[noreturn]] void Bad(const std::string& what) { throw OdError(eInvalidInput, OdString::fromUtf8(what)); }

// The range tests and integer casts further on rest on the finite result. A NaN would slip past a
// test such as v < 0 || v > 255, because both comparisons are false for it, and would then be
// cast.
double Number(const json& j, const char* what) {
  if (!j.is_number()) Bad(std::string(what) + " is not a number");
  double v = j.get<double>();
  if (!std::isfinite(v)) Bad(std::string(what) + " is not finite");
  return v;
}
// Only an absent key gives the fallback. A key that is there with null or a text goes on to the
// check above and is refused, so a mistyped value is not silently replaced by its default.
double Number(const json& o, const char* key, double fallback) {
  auto it = o.find(key);
  return it == o.end() ? fallback : Number(*it, key);
}
// An absent key counts as false, so an option whose default is true needs its own test for the
// key, as "planar" has in ReadRampType. Numbers such as 0 and 1 are refused.
bool Flag(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) return false;
  if (!it->is_boolean()) Bad(std::string(key) + " is not true or false");
  return it->get<bool>();
}
// An absent key and an empty text both come back empty. A caller that must tell them apart has to
// ask contains itself.
std::string Text(const json& o, const char* key) {
  auto it = o.find(key);
  if (it == o.end()) return std::string();
  if (!it->is_string()) Bad(std::string(key) + " is not a text");
  return it->get<std::string>();
}
// A text of the model, its UTF-8 bytes made the kit's 16-bit text.
OdString KitText(const json& o, const char* key) { return OdString::fromUtf8(Text(o, key)); }
// Returns a reference into the model, or to one shared empty list when the key is absent. The
// static keeps that reference valid after the return, and lets callers loop over an optional list
// without testing for it first. The result must not be kept longer than the json it came from.
const json& Array(const json& o, const char* key) {
  static const json kEmpty = json::array();
  auto it = o.find(key);
  if (it == o.end()) return kEmpty;
  if (!it->is_array()) Bad(std::string(key) + " is not a list");
  return *it;
}
// Zero is kept for "not given": an id in the model must be positive, so a caller can read 0 as a
// null id without doubt. An unsigned number too large for 64 signed bits turns negative in the
// conversion and is refused by the same test as a negative id.
int64_t Id(const json& o, const char* key, bool required) {
  auto it = o.find(key);
  if (it == o.end()) {
    if (required) Bad(std::string("missing ") + key);
    return 0;
  }
  // A number written with a fraction, such as 12.0, is stored by the JSON library as floating
  // point and so is refused here, even though its value is whole.
  if (!it->is_number_integer()) Bad(std::string(key) + " is not an id");
  int64_t v = it->get<int64_t>();
  if (v <= 0) Bad(std::string(key) + " is not a positive id");
  return v;
}
// Takes [x, y] or [x, y, z]. With two coordinates z is 0, so plan points and points in space share
// this reader: [3, 4] gives (3, 4, 0).
OdGePoint3d Point(const json& j) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) Bad("a point has two or three coordinates");
  return {Number(j[0], "x"), Number(j[1], "y"), j.size() == 3 ? Number(j[2], "z") : 0.0};
}
// Goes through Point for its checks and then drops z, so a plan point given with three coordinates
// is accepted and its height is ignored.
OdGePoint2d Point2(const json& j) {
  OdGePoint3d p = Point(j);
  return {p.x, p.y};
}
// A rectangular opening in a wall: its host and its box along the wall and
// up it, from two corners given in either order.
template <typename Opening>
std::unique_ptr<Opening> RectOpening(const json& e) {
  // The corners' x is the distance along the wall and their y the height up it. From [5, 7] to [2,
  // 3] gives along 2 to 5 and up 3 to 7, so fromAlong <= toAlong and fromUp <= toUp hold for
  // whatever uses the opening. A missing corner raises a JSON error from at, which readText turns
  // into an OdError.
  auto opening = std::make_unique<Opening>();
  opening->hostWall = OdBmObjectId(Id(e, "host", true));
  const OdGePoint3d from = Point(e.at("from")), to = Point(e.at("to"));
  opening->fromAlong = std::min(from.x, to.x), opening->toAlong = std::max(from.x, to.x);
  opening->fromUp = std::min(from.y, to.y), opening->toUp = std::max(from.y, to.y);
  return opening;
}
std::vector<OdGePoint3d> Points(const json& list) {
  std::vector<OdGePoint3d> out;
  for (const json& p : list) out.push_back(Point(p));
  return out;
}

// Builds the flat face list: each face is its corner count followed by its point indices, so the
// triangle [0, 1, 2] is stored as 3, 0, 1, 2. ShellJson walks the same layout back.
OdBmShell Shell(const json& j) {
  if (!j.is_object()) Bad("a shell is an object");
  OdBmShell shell;
  // The points come first because each face corner is checked against their number below.
  shell.points = Points(Array(j, "points"));
  for (const json& face : Array(j, "faces")) {
    if (!face.is_array() || face.size() < 3) Bad("a face has at least three corners");
    shell.faces.push_back(int32_t(face.size()));
    for (const json& index : face) {
      if (!index.is_number_integer()) Bad("a face corner is an index");
      int64_t i = index.get<int64_t>();
      // The sign is tested before the cast to unsigned; without that order a negative index would
      // become a huge positive one. With 8 points the indices 0 to 7 pass and 8 is refused.
      if (i < 0 || uint64_t(i) >= shell.points.size()) throw OdError_InvalidIndex();
      shell.faces.push_back(int32_t(i));
    }
  }
  for (const json& uv : Array(j, "uvs")) shell.uvs.push_back(Point2(uv));
  // Texture coordinates belong to points by position, so there is either one for each point or
  // none at all.
  if (!shell.uvs.empty() && shell.uvs.size() != shell.points.size()) throw OdError_InvalidIndex();
  return shell;
}

// Without the "color" key the colour comes back as constructed, its method not set here. writeText
// tests that method to decide whether a material's colour is written, so an unset colour stays
// unset after a round trip.
OdCmEntityColor Color(const json& o) {
  OdCmEntityColor c;
  auto it = o.find("color");
  if (it == o.end()) return c;
  if (!it->is_array() || it->size() != 3) Bad("a colour has three components");
  uint8_t* parts[] = {&c.red, &c.green, &c.blue};
  for (size_t i = 0; i < 3; ++i) {
    // The range is tested on the double before the cast to 8 bits, as a value outside 0 to 255
    // would not survive it. A fraction is cut off: 127.9 is stored as 127.
    double v = Number((*it)[i], "colour");
    if (v < 0 || v > 255) Bad("a colour component lies outside 0 to 255");
    *parts[i] = uint8_t(v);
  }
  // Set only after the three components have passed, and it is what marks the colour as a given
  // one.
  c.method = OdCmEntityColor::kByColor;
  return c;
}

// Reads a direction with the rules of a point, so two coordinates give z 0. The length is kept as
// given; nothing is normalised here.
OdGeVector3d Vector(const json& j) {
  const OdGePoint3d p = Point(j);
  return {p.x, p.y, p.z};
}

// One curve in the model's curve form: {"line": [a, b]}, {"arc": {...}},
// {"ellipse": {...}} or {"nurbs": {...}}.
OdBmGCurve ReadCurve(const json& e) {
  // The forms are tried in the order nurbs, ellipse, arc, line, and the first key present decides.
  // A curve with none of them fails in at("line") with a JSON error, which readText's handlers
  // around elements and shaft sketches turn into an OdError. Only a line leaves kind as
  // constructed.
  if (!e.is_object()) Bad("a curve is an object");
  OdBmGCurve curve;
  if (e.contains("nurbs")) {
    const json& n = e.at("nurbs");
    curve.kind = OdBmGCurve::kNurbs;
    // The degree is 3 when not given. It is range-checked as a double and then cut to a whole
    // number, so 3.7 becomes 3; the sizes below are tested against the cut value.
    const double degree = Number(n, "degree", 3);
    if (degree < 1 || degree > 16) Bad("a spline's degree lies outside 1 to 16");
    curve.degree = int32_t(degree);
    curve.controlPoints = Points(Array(n, "points"));
    for (const json& k : Array(n, "knots")) curve.knots.push_back(Number(k, "knot"));
    for (const json& w : Array(n, "weights")) curve.weights.push_back(Number(w, "weight"));
    curve.rational = Flag(n, "rational");
    curve.closed = Flag(n, "closed");
    const size_t count = curve.controlPoints.size();
    // A spline of degree d with n control points needs n >= d + 1 and exactly n + d + 1 knots. A
    // cubic with 4 points therefore has 8 knots, and one with 5 points has 9. Weights must match
    // the points only when the curve is rational; otherwise their number is not tested.
    if (count < size_t(curve.degree) + 1 || curve.knots.size() != count + size_t(curve.degree) + 1 ||
        (curve.rational && curve.weights.size() != count))
      throw OdError_InvalidIndex();
  } else if (e.contains("ellipse")) {
    const json& el = e.at("ellipse");
    curve.kind = OdBmGCurve::kEllipse;
    curve.center = Point(el.at("center"));
    curve.radiusX = Number(el, "radiusX", 0);
    curve.radiusY = Number(el, "radiusY", 0);
    if (el.contains("xDirection")) curve.xDirection = Vector(el.at("xDirection"));
    // A piece of it between two parameters (radians); none given: the whole.
    curve.startAngle = Number(el, "start", 0);
    // Two zero angles, the result when neither is given, stand for the whole ellipse.
    curve.endAngle = Number(el, "end", 0);
    if (curve.radiusX < 0 || curve.radiusY < 0) Bad("an ellipse's radii are not negative");
  } else if (e.contains("arc")) {
    const json& arc = e.at("arc");
    curve.kind = OdBmGCurve::kArc;
    curve.center = Point(arc.at("center"));
    curve.radius = Number(arc, "radius", 0);
    curve.startAngle = Number(arc, "start", 0);
    curve.endAngle = Number(arc, "end", 0);
    if (arc.contains("yDirection")) curve.yDirection = Vector(arc.at("yDirection"));
    if (curve.radius < 0) Bad("an arc's radius is not negative");
  } else {
    const json& line = e.at("line");
    // Exactly two points are needed, as line[0] and line[1] are read next without any further test
    // of the size.
    if (!line.is_array() || line.size() != 2) Bad("a line has two points");
    curve.start = Point(line[0]);
    curve.end = Point(line[1]);
  }
  return curve;
}

// What a note or a tag's label gives of itself.
// Its text is one run ("text"), or the runs of its rich text in order
// ("fragments", a list of texts).
constexpr size_t kMaxFragments = 256;
// Fills the attributes of a text other than its type, which TakeTextType sets much later. It
// serves both text elements and the label of a tag type, so the "material" key is read here too: a
// label does not pass through ReadElementCommon.
void ReadTextAttributes(const json& e, OdBmTextElement& note) {
  if (e.contains("fragments")) {
    // The two forms exclude each other even when one of them is empty, so there is no question of
    // which would win.
    if (e.contains("text")) Bad("a text is given by its text or by its fragments");
    const json& runs = Array(e, "fragments");
    if (runs.size() > kMaxFragments) Bad("a text has too many fragments");
    for (const json& run : runs) {
      if (!run.is_string()) Bad("a text's fragment is a text");
      note.fragments.push_back(OdBmRichTextFragment{OdString::fromUtf8(run.get<std::string>())});
    }
  } else if (const std::string text = Text(e, "text"); !text.empty()) {
    note.fragments.push_back(OdBmRichTextFragment{OdString::fromUtf8(text)});
  }
  if (e.contains("direction")) note.baseDirection = Vector(e.at("direction"));
  if (e.contains("up")) note.upDirection = Vector(e.at("up"));
  double flags = Number(e, "flags", 0);
  // A double holds each 32-bit whole number exactly, so the test is exact at its upper end:
  // 4294967295 passes and 4294967296 is refused before the cast could go wrong.
  if (flags < 0 || flags > 0xFFFFFFFF) Bad("text flags are 32 bits");
  note.flags = uint32_t(flags);
  note.noWrapping = Flag(e, "noWrap");
  note.trueWidth = Number(e, "trueWidth", 0);
  note.lineWidth = Number(e, "lineWidth", 0);
  note.boxHeight = Number(e, "boxHeight", 0);
  note.fMaterial = OdBmObjectId(Id(e, "material", false));
}

// A text type: its font ("font", its name, and "height", its size on the
// sheet, feet) as a font element of its own, its styles ("bold", "italic",
// "underline"), the category of its colour ("textCategory"), the gap to its
// box ("leaderOffset") and whether it shows the box ("box").
constexpr const char* kTextTypeKeys[] = {"font", "height", "bold", "italic", "underline", "textCategory",
                                         "leaderOffset", "box"};
// Builds a text type and its font as two database objects. A non-zero handle is the id the model
// gave the type; zero lets the database pick one. It reads both the entries of "textTypes" and the
// keys a text carries itself, so the two accept the same keys.
OdBmObjectId AdoptTextType(const json& t, OdBmDatabase& db, int64_t handle) {
  auto type = std::make_unique<OdBmTextNoteAttributes>();
  auto font = std::make_unique<OdBmFontElem>();
  font->font.name = KitText(t, "font");
  font->font.size = Number(t, "height", 0);
  if (font->font.size < 0) Bad("a text's size is not negative");
  OdBmLineAndTextAttribute& a = type->lineAndText;
  a.bold = Flag(t, "bold");
  a.italic = Flag(t, "italic");
  a.underline = Flag(t, "underline");
  a.categoryId = OdBmObjectId(Id(t, "textCategory", false));
  type->leaderOffset = Number(t, "leaderOffset", 0);
  type->showBox = Flag(t, "box");
  // The font goes in first because the type refers to it by id, and an object has an id only once
  // the database has adopted it.
  a.fontId = db.adoptNew(font.release());
  return handle ? db.adopt(type.release(), handle) : db.adoptNew(type.release());
}

// A text's type: the one it names ("textType", of the model's "textTypes"),
// none ("noTextType"), else one of its own from the type's keys it gives.
void TakeTextType(const json& e, OdBmTextElement& text, OdBmDatabase& db) {
  // Looks for any key that would describe a type of the text's own. kTextTypeKeys has to list each
  // key AdoptTextType reads; one left out could stand beside "textType" and be ignored without an
  // error.
  const bool own = std::any_of(std::begin(kTextTypeKeys), std::end(kTextTypeKeys),
                               [&](const char* key) { return e.contains(key); });
  if (e.contains("textType") || Flag(e, "noTextType")) {
    if (own) Bad("a text of a named type or of none gives no type's keys");
    if (e.contains("textType") && Flag(e, "noTextType")) Bad("a text names its type or has none");
    // With "noTextType" the key "textType" is absent, so Id gives 0 and the text keeps a null
    // type. A named id is only stored here; readText checks that it leads to a text type right
    // after this call.
    text.attributes = OdBmObjectId(Id(e, "textType", false));
    return;
  }
  // This is also reached when the text gives none of the type's keys. It then still gets a type of
  // its own, with an empty font name and default values, instead of a null one.
  text.attributes = AdoptTextType(e, db, 0);
}

// A drawing primitive of a generic element: {"kind": "circle" | "circle3"
// | "arc" | "arc3" | "ellipse" | "nurbs" | "xline" | "ray" | "points" |
// "edges" | "shape" | "text" | "ownerDraw" (a self-drawing object: its
// first point and its sides "major" and "minor"), "filled": bool, and the
// values of its kind}.
constexpr size_t kMaxPrimitives = 4096;
// Reads the values of every kind with the same code and leaves those not given at zero or empty;
// only the kind decides afterwards how many points are needed. Values that mean nothing to a kind
// are stored without complaint.
OdGiPrimitive ReadPrimitive(const json& j) {
  if (!j.is_object()) Bad("a primitive is an object");
  static const std::pair<const char*, OdGiPrimitive::Kind> kKinds[] = {
      {"circle", OdGiPrimitive::kCircle}, {"circle3", OdGiPrimitive::kCircle3}, {"arc", OdGiPrimitive::kArc},
      {"arc3", OdGiPrimitive::kArc3},     {"ellipse", OdGiPrimitive::kEllipArc}, {"nurbs", OdGiPrimitive::kNurbs},
      {"xline", OdGiPrimitive::kXline},   {"ray", OdGiPrimitive::kRay},          {"points", OdGiPrimitive::kPolypoint},
      {"edges", OdGiPrimitive::kEdges},   {"shape", OdGiPrimitive::kShape},      {"text", OdGiPrimitive::kTtfText},
      {"ownerDraw", OdGiPrimitive::kOwnerDraw}};
  OdGiPrimitive p;
  const std::string kind = Text(j, "kind");
  bool known = false;
  for (const auto& k : kKinds)
    if (kind == k.first) {
      p.kind = k.second;
      known = true;
    }
  // A missing "kind" gives an empty text, which matches no row of the table, so it ends here as
  // well.
  if (!known) Bad("unknown primitive " + kind);
  p.filled = Flag(j, "filled");
  if (j.contains("center")) p.center = Point(j.at("center"));
  p.radius = Number(j, "radius", 0);
  if (j.contains("normal")) p.normal = Vector(j.at("normal"));
  if (j.contains("startVector")) p.startVector = Vector(j.at("startVector"));
  p.sweep = Number(j, "sweep", 0);
  const double arcType = Number(j, "arcType", 0);
  // Compared exactly rather than as a range, so 1.5 is refused instead of being cut to 1.
  if (arcType != 0 && arcType != 1 && arcType != 2) Bad("an arc type is 0, 1 or 2");
  p.arcType = int32_t(arcType);
  p.points = Points(Array(j, "points"));
  if (j.contains("major")) p.majorAxis = Vector(j.at("major"));
  if (j.contains("minor")) p.minorAxis = Vector(j.at("minor"));
  if (j.contains("direction")) p.direction = Vector(j.at("direction"));
  p.startAngle = Number(j, "start", 0);
  p.endAngle = Number(j, "end", 0);
  p.size = Number(j, "size", 0);
  // Held within plus and minus 1e9, so the cast to 32 bits cannot overflow. A number of 5e12
  // becomes 1000000000 and raises no error.
  p.number = int32_t(std::max(-1e9, std::min(1e9, Number(j, "number", 0))));
  p.text = KitText(j, "text");
  // The fewest points a kind can be drawn from: three for a circle or arc through points, two for
  // a construction line or ray, one where a single position is enough. The other kinds pass with
  // an empty list, and more points than needed are kept.
  const size_t needed = p.kind == OdGiPrimitive::kCircle3 || p.kind == OdGiPrimitive::kArc3 ? 3
                        : p.kind == OdGiPrimitive::kXline || p.kind == OdGiPrimitive::kRay ? 2
                        : p.kind == OdGiPrimitive::kShape || p.kind == OdGiPrimitive::kTtfText ||
                                  p.kind == OdGiPrimitive::kOwnerDraw
                            ? 1
                                                                                           : 0;
  if (p.points.size() < needed) Bad("a primitive lacks its points");
  if (p.kind == OdGiPrimitive::kNurbs) {
    if (!j.contains("curve")) Bad("a NURBS primitive has its curve");
    // The spline is pushed before any "edges", so for a NURBS primitive curves.front() is its
    // defining curve whatever else the model lists.
    p.curves.push_back(ReadCurve(j.at("curve")));
    if (p.curves.back().kind != OdBmGCurve::kNurbs) Bad("a NURBS primitive's curve is a spline");
  }
  for (const json& c : Array(j, "edges")) p.curves.push_back(ReadCurve(c));
  return p;
}

// Reads what is common to every element class. It runs after the class's own part because it asks
// the finished object whether it is a tag. The ids taken here are not looked up; readText does
// that once every object is in the database.
void ReadElementCommon(const json& e, OdBmElement& element) {
  element.fLevel = OdBmObjectId(Id(e, "level", false));
  element.fMaterial = OdBmObjectId(Id(e, "material", false));
  // A tag names the view it was placed in, its owner view, as "view".
  int64_t owner = Id(e, "ownerView", false);
  if (element.isKindOf(OdBmIndependentTag::desc()) && e.contains("view")) {
    // A positive "ownerView" and a "view" on the same tag are refused even when they name the same
    // view.
    if (owner != 0) Bad("a tag names its view once");
    owner = Id(e, "view", false);
  }
  element.fOwnerView = OdBmObjectId(owner);
  element.fFamily = OdBmObjectId(Id(e, "familyId", false));
  element.fCategory = KitText(e, "category");
  auto params = e.find("params");
  if (params != e.end()) {
    if (!params->is_object()) Bad("an element's parameters are a map");
    if (params->size() > 4096) Bad("an element has too many parameters");
    for (auto it = params->begin(); it != params->end(); ++it) {
      // JSON keys are texts, so the id is parsed from the key. *end is non-zero when characters
      // are left over, as in "12a", and the separate test for an empty key is needed because
      // strtoll leaves *end at zero there too.
      char* end = nullptr;
      const long long id = std::strtoll(it.key().c_str(), &end, 10);
      if (it.key().empty() || *end || id == 0) Bad("a parameter id is a non-zero integer");
      OdBmElement::Param p;
      if (it->is_string()) {
        p.isText = true;
        p.text = OdString::fromUtf8(it->get<std::string>());
      } else if (it->is_number_integer()) {
        p.integer = it->get<int64_t>();
      } else {
        // This also catches numbers with a fraction or exponent, such as 2.0, which the library
        // does not count as integers, and null, lists and objects.
        Bad("a parameter is a text or an integer");
      }
      element.fParams[id] = p;
    }
  }
  for (const json& s : Array(e, "shells")) element.fShells.push_back(Shell(s));
  for (const json& c : Array(e, "curves")) {
    std::vector<OdGePoint3d> curve = Points(c);
    // Two points are the least that make a segment. A single point would be a curve without any
    // extent.
    if (curve.size() < 2) Bad("a curve has at least two points");
    element.fCurves.push_back(std::move(curve));
  }
  const json& primitives = Array(e, "primitives");
  if (primitives.size() > kMaxPrimitives) Bad("an element has too many primitives");
  for (const json& p : primitives) element.fPrimitives.push_back(ReadPrimitive(p));
}

// The built-in parameters of the type data, by the names a model may give
// them under "data", in the order a family lists them.
constexpr std::pair<const char*, int64_t> kTypeDataIds[] = {
    {"Type Image", -1152384}, {"Keynite", -1140422}, {"Model", -1010109},       {"Manufacturer", -1010108},
    {"Type Comments", -1010105}, {"URL", -1010104}, {"Description", -1010103}, {"Assembly Code", -1002500},
    {"Cost", -1001205}};
constexpr size_t kMaxFamilyParams = 4096;
// The built-in parameters of a type's family name and of its own name.
constexpr int64_t kFamilyNameParam = -1002002, kTypeNameParam = -1002001;

// Turns a map key into a parameter id within plus and minus 1e9. Zero is refused since it stands
// for a null id, and trailing characters are refused: "-1010104" passes, "-1010104 " and "x5" do
// not.
int64_t ParamKey(const std::string& key) {
  char* end = nullptr;
  const long long id = std::strtoll(key.c_str(), &end, 10);
  if (key.empty() || !end || *end || id == 0 || id < -1000000000LL || id > 1000000000LL)
    Bad("a parameter is named by its non-zero id");
  return int64_t(id);
}

// isNumber tells which half holds the value. A text leaves it false, so an empty text and the
// number 0 stay distinguishable.
OdBmFamilyBase::BuiltIn BuiltInValue(const json& v) {
  OdBmFamilyBase::BuiltIn value;
  if (v.is_string()) {
    value.text = OdString::fromUtf8(v.get<std::string>());
  } else if (v.is_number()) {
    value.number = Number(v, "a built-in parameter");
    value.isNumber = true;
  } else {
    Bad("a built-in parameter is a text or a number");
  }
  return value;
}

// What a family or a family type carries: its built-in parameters ("data"
// by name, "builtIn" by id), their order in groups ("paramOrder": lists of
// ids; by default one group of the ids given), and the family's own
// parameters ("params": an id, the value of the current type as "value" or
// "text", and, for a parameter element of the model, its "definition":
// caption, storage type and parameter type). A family without cells
// ("noCells") is one the kit cannot read type data of.
// A built-in category id (negative), 0 for none.
int64_t Category(const json& object) {
  // Absent means 0, no category. The limit keeps the cast exact and within range; a fraction is
  // cut off.
  const double category = Number(object, "category", 0);
  if (category < -1e9 || category > 1e9) Bad("a category id lies outside the kit's range");
  return int64_t(category);
}

// Fills the part that families and family types share. Parameter elements found on the way are not
// adopted here: they are appended to elements as raw pointers, which the caller then owns and
// hands to AdoptParamElements once the family itself has its place in the database.
void ReadFamilyData(const json& f, OdBmFamilyBase& family, std::vector<std::pair<int64_t, OdBmParamElem*>>& elements) {
  std::vector<OdBmObjectId> order;
  if (auto data = f.find("data"); data != f.end()) {
    if (!data->is_object()) Bad("type data is an object");
    // Walks the table rather than the model's object, because the JSON library keeps object keys
    // sorted by name. Given "URL" and "Cost", the order becomes URL, then Cost, as the table has
    // them, not the alphabetical one.
    for (const auto& [name, id] : kTypeDataIds)
      if (auto it = data->find(name); it != data->end()) {
        family.builtInParams[id] = BuiltInValue(*it);
        order.push_back(OdBmObjectId(id));
      }
    // The loop above only picks out names it knows, so this second pass is what refuses a misspelt
    // name instead of dropping it.
    for (auto it = data->begin(); it != data->end(); ++it)
      if (std::none_of(std::begin(kTypeDataIds), std::end(kTypeDataIds), [&](const auto& row) { return it.key() == row.first; }))
        Bad("unknown type data " + it.key());
  }
  if (auto builtIn = f.find("builtIn"); builtIn != f.end()) {
    if (!builtIn->is_object() || builtIn->size() > kMaxFamilyParams) Bad("built-in parameters are a map of ids");
    for (auto it = builtIn->begin(); it != builtIn->end(); ++it) {
      const int64_t id = ParamKey(it.key());
      if (id > 0) Bad("a built-in parameter has a negative id");
      // An id given both by name under "data" and by number here takes the value from here, since
      // this runs second and overwrites the map entry.
      family.builtInParams[id] = BuiltInValue(it.value());
      order.push_back(OdBmObjectId(id));
    }
  }
  // With "noCells" the cell list stays empty, while the built-in values read above and the
  // family's own parameters below are still stored.
  if (!Flag(f, "noCells")) {
    auto cell = std::make_shared<OdBmFamilyParamsOrderCell>();
    // A given "paramOrder" replaces the default order entirely. Its ids are taken as they stand,
    // negative ones included, and none are added for parameters it leaves out.
    if (f.contains("paramOrder")) {
      const json& groups = Array(f, "paramOrder");
      if (groups.size() > 256) Bad("a family has too many parameter groups");
      for (const json& g : groups) {
        if (!g.is_array() || g.size() > kMaxFamilyParams) Bad("a parameter group is a list of ids");
        OdBmGroupAndParamsPair group;
        for (const json& id : g) {
          if (!id.is_number_integer()) Bad("a parameter group lists ids");
          group.paramIds.push_back(OdBmObjectId(id.get<int64_t>()));
        }
        cell->sortedParams.push_back(std::move(group));
      }
    } else {
      OdBmGroupAndParamsPair group;
      // One group holding the named type data in table order, followed by the ids under "builtIn".
      // It may be empty, and the cell is added even then.
      group.paramIds = order;
      cell->sortedParams.push_back(std::move(group));
    }
    family.cellList.fCells.push_back(cell);
  }
  const json& params = Array(f, "params");
  if (params.size() > kMaxFamilyParams) Bad("a family has too many parameters");
  for (const json& p : params) {
    if (!p.is_object()) Bad("a family parameter is an object");
    OdBmNamedParam param;
    param.paramId = OdBmObjectId(Id(p, "id", true));
    param.value = Number(p, "value", 0);
    param.str = KitText(p, "text");
    if (auto d = p.find("definition"); d != p.end()) {
      if (!d->is_object()) Bad("a parameter's definition is an object");
      auto element = std::make_unique<OdBmParamElem>();
      element->definition.caption = KitText(*d, "caption");
      const double storage = Number(*d, "storage", OdBmParamDef::kDouble);
      const double type = Number(*d, "type", 0);
      // Both are tested as doubles before the casts to 32 bits. A storage type left out is taken
      // as a double.
      if (storage < 0 || storage > 16 || type < -1000000 || type > 1000000) Bad("a parameter's definition is out of range");
      element->definition.storageType = int32_t(storage);
      element->definition.parameterType = int32_t(type);
      // The element is to have the same id as the parameter that refers to it, so the id is kept
      // beside the pointer until the adoption.
      elements.emplace_back(param.paramId.getHandle(), element.release());
    }
    // Copied into the family whether or not it has a definition; one without a definition refers
    // to an id but brings no parameter element.
    family.familyParams.params.push_back(param);
  }
}

// Parameter elements read with their families, given to the database (or
// freed when an earlier one is refused).
void AdoptParamElements(OdBmDatabase& db, std::vector<std::pair<int64_t, OdBmParamElem*>>& elements) {
  std::vector<std::pair<int64_t, OdBmParamElem*>> pending;
  // The swap empties the caller's list before anything can throw. That list is also watched by
  // FreeElements in readText, which would otherwise delete the same pointers a second time.
  pending.swap(elements);
  for (size_t i = 0; i < pending.size(); ++i) {
    try {
      db.adopt(pending[i].second, pending[i].first);
    } catch (...) {
      // Starts at i + 1 because adopt frees the object it refuses. With five pending and the third
      // refused, the first two belong to the database, adopt has freed the third, and the last two
      // are deleted here.
      for (size_t k = i + 1; k < pending.size(); ++k) delete pending[k].second;
      throw;
    }
  }
}

// The profile of a straight wall as its extrusion helper: the model's
// curves ("profileCurves"), else the lines between its corners, closed,
// then the loops of its openings ("profileHoles"). A wall with openings
// and neither gets an empty first loop, which becomes its rectangle once
// its level is known (WallRectangle); a wall without anything has no loop.
// A wall may have no cells at all.
constexpr size_t kMaxProfileLoops = 256;
// The outer loop is always the first one in the helper and the openings follow it, an order
// WallRectangle depends on. It reads wall.profile, so the profile has to be filled before the
// call.
void WallCells(const json& e, OdBmSWall& wall) {
  std::vector<OdBmCurveLoop> holes;
  const json& holeLoops = Array(e, "profileHoles");
  if (holeLoops.size() > kMaxProfileLoops) Bad("a wall's profile has too many openings");
  for (const json& h : holeLoops) {
    OdBmCurveLoop hole;
    const json& curves = Array(h, "curves");
    if (curves.size() > 4096) Bad("a profile hole has too many curves");
    for (const json& c : curves) hole.curves.push_back(ReadCurve(c));
    if (hole.curves.empty()) Bad("a profile hole has a curve");
    holes.push_back(std::move(hole));
  }
  // Tested after the openings are read, so a malformed opening is refused even for a wall that
  // keeps no cells.
  if (Flag(e, "noCells")) return;
  auto helper = std::make_shared<OdBmElementExtrusionHelper>();
  OdBmCurveLoop loop;
  if (e.contains("profileCurves")) {
    const json& curves = Array(e, "profileCurves");
    if (curves.size() > 4096) Bad("a wall's profile has too many curves");
    for (const json& c : curves) loop.curves.push_back(ReadCurve(c));
  } else {
    // The index wraps at the end, which closes the outline: corners A, B, C give the lines A-B,
    // B-C and C-A. Without corners the loop stays empty.
    for (size_t i = 0; i < wall.profile.size(); ++i) {
      OdBmGCurve line;
      line.start = wall.profile[i];
      line.end = wall.profile[(i + 1) % wall.profile.size()];
      loop.curves.push_back(line);
    }
  }
  // The outer loop is added even when empty if there are openings. Otherwise the first opening
  // would stand in its place and be taken for the wall's outline.
  if (e.contains("profileCurves") || !wall.profile.empty() || !holes.empty())
    helper->curveLoops.push_back(std::move(loop));
  for (OdBmCurveLoop& hole : holes) helper->curveLoops.push_back(std::move(hole));
  // The helper goes in even when it has no loop, so having no cells at all and having an empty
  // helper remain different states.
  wall.fCellList.fCells.push_back(helper);
}

// The rectangle of a plain wall with openings as the first loop of its
// extrusion helper: from its start's bottom to its end's, up and back.
void WallRectangle(OdBmSWall& wall) {
  // Acts only on the placeholder WallCells leaves: a first cell that is an extrusion helper, at
  // least one opening behind the first loop, and that first loop still empty. Any other wall is
  // left as it is, and so is one whose box cannot be worked out.
  if (wall.getCellList().fCells.empty()) return;
  auto* helper = dynamic_cast<OdBmElementExtrusionHelper*>(wall.fCellList.fCells.front().get());
  if (!helper || helper->curveLoops.size() < 2 || !helper->curveLoops.front().curves.empty()) return;
  OdGePoint3d low, high;
  if (!wall.getBBox(low, high)) return;
  // Plan positions come from the wall's axis, only the heights from its box. An axis from (0, 0)
  // to (10, 0) with heights 0 to 3 gives (0,0,0), (10,0,0), (10,0,3), (0,0,3), and the loop below
  // closes it back to the first.
  const OdGePoint3d corners[] = {{wall.start.x, wall.start.y, low.z}, {wall.end.x, wall.end.y, low.z},
                                 {wall.end.x, wall.end.y, high.z}, {wall.start.x, wall.start.y, high.z}};
  for (size_t i = 0; i < 4; ++i) {
    OdBmGCurve line;
    line.start = corners[i];
    line.end = corners[(i + 1) % 4];
    helper->curveLoops.front().curves.push_back(line);
  }
}

// The walls joined to a wall's ends, by their ids; a wall meets a handful.
// A join is the other wall's id (its end informations: this wall, then
// that one) or {"ends": [ids]}, its end informations in their order (0 for
// a null id).
constexpr size_t kMaxJoins = 256, kMaxJoinEnds = 8, kMaxCutOuts = 256;
// Gives two results: the returned list holds the other elements, whose existence readText checks
// later, and the driver receives the full end informations in the model's order. For wall 10,
// {"ends": [10, 0, 12]} yields end informations 10, 0, 12 but only 12 in the list; a plain 12
// yields end informations 10, 12 and again 12.
std::vector<OdBmObjectId> Joins(const json& e, int64_t self, OdBmCurveDriver& driver) {
  std::vector<OdBmObjectId> joins;
  if (Array(e, "joins").size() > kMaxJoins) Bad("a wall has too many joins");
  for (const json& j : Array(e, "joins")) {
    OdBmJoinInfo info;
    if (j.is_object()) {
      const json& ends = Array(j, "ends");
      if (ends.size() > kMaxJoinEnds) Bad("a join has too many ends");
      for (const json& end : ends) {
        if (!end.is_number_integer() || end.get<int64_t>() < 0) Bad("a join's end names an element by its id");
        info.endInfos.push_back(OdBmEndInfo{OdBmObjectId(end.get<int64_t>())});
        // The null id and the wall itself are left out of the list, since neither names a joined
        // element. They still count as end informations above.
        if (end.get<int64_t>() > 0 && end.get<int64_t>() != self) joins.push_back(OdBmObjectId(end.get<int64_t>()));
      }
    } else {
      if (!j.is_number_integer() || j.get<int64_t>() <= 0) Bad("a join names a wall by its id");
      joins.push_back(OdBmObjectId(j.get<int64_t>()));
      info.endInfos = {OdBmEndInfo{OdBmObjectId(self)}, OdBmEndInfo{OdBmObjectId(j.get<int64_t>())}};
    }
    driver.controlJoins.push_back(std::move(info));
  }
  return joins;
}

// A wall's cuts as the model names them, in its order.
void ReadCutOuts(const json& e, OdBmGeomStepList& steps) {
  for (const json& c : Array(e, "cutOuts")) {
    if (!c.is_object()) Bad("a wall's cut is an object");
    if (steps.cutOuts.size() >= kMaxCutOuts) Bad("a wall has too many cuts");
    auto cut = std::make_shared<OdBmWallCutoutGStepBase>();
    cut->instId = OdBmObjectId(Id(c, "instance", false));
    const double what = Number(c, "cutSomething", 1);
    // Whole numbers are demanded here, where other fields simply lose their fraction in the cast,
    // and the magnitude is limited so the cast to 32 bits is exact.
    if (what != std::floor(what) || std::fabs(what) > 1e6) Bad("a cut's kind is a whole number");
    cut->cutSomething = int32_t(what);
    steps.cutOuts.push_back(std::move(cut));
  }
}

// A ramp's type from the ramp: its runs ("runs": each its "origin",
// "direction" and "length", straight unless "planar" is false) and its
// "slope".
std::unique_ptr<OdBmRampSym> ReadRampType(const json& e) {
  // Called twice for each ramp: ReadElement uses it for the rise and throws the result away, and
  // readText calls it again for the type it adopts. It must therefore depend on nothing but the
  // JSON.
  auto type = std::make_unique<OdBmRampSym>();
  const json& runs = Array(e, "runs");
  if (runs.size() > 256) Bad("a ramp has too many runs");
  for (const json& r : runs) {
    if (!r.is_object()) Bad("a run is an object");
    // Absent means planar, which Flag alone would get wrong, as it gives false for a missing key.
    const bool planar = !r.contains("planar") || Flag(r, "planar");
    auto run = std::make_shared<OdBmRampPlanarRunGeometryParams>();
    const OdGePoint2d origin = Point2(r.at("origin"));
    run->origin = {origin.x, origin.y, 0};
    run->direction = Vector(r.at("direction"));
    run->length = Number(r, "length", 0);
    if (run->length < 0) Bad("a run's length is not negative");
    // A run that is not planar is stored as the base kind without origin, direction or length. Its
    // values were still read and checked above, so they have to be present and valid for it too.
    if (planar) type->runs.push_back(std::move(run));
    else type->runs.push_back(std::make_shared<OdBmRampRunGeometryParams>());
  }
  type->slope = Number(e, "slope", 0);
  return type;
}

// Picks the class from "class", fills it, then adds the common part. The object is held by a
// unique_ptr until the end, so an error halfway frees it; the raw pointer returned belongs to the
// caller. Keys read with at are required, and their absence raises a JSON error that readText
// converts. References to other elements are only stored, as those may come later in the list.
OdBmElement* ReadElement(const json& e) {
  std::string cls = Text(e, "class");
  std::unique_ptr<OdBmElement> element;
  if (cls == "Wall") {
    auto wall = std::make_unique<OdBmSWall>();
    wall->start = Point(e.at("start"));
    wall->end = Point(e.at("end"));
    wall->width = Number(e, "width", 0);
    wall->height = Number(e, "height", 0);
    wall->baseOffset = Number(e, "baseOffset", 0);
    wall->typeName = KitText(e, "type");
    wall->wallType = OdBmObjectId(Id(e, "wallType", false));
    wall->flipped = Flag(e, "flipped");
    wall->profile = Points(Array(e, "profile"));
    // No corners means a plain rectangular wall; one or two corners enclose no area and are
    // refused.
    if (!wall->profile.empty() && wall->profile.size() < 3) Bad("a wall's profile has at least three corners");
    wall->joins = Joins(e, Id(e, "id", false), wall->curveDriver);
    if (wall->width < 0 || wall->height < 0) Bad("a wall's width and height are not negative");
    ReadCutOuts(e, wall->geomSteps);
    // Comes after the profile has been read, since it builds its outline from wall->profile.
    WallCells(e, *wall);
    element = std::move(wall);
  } else if (cls == "ArcWall") {
    auto wall = std::make_unique<OdBmArcWall>();
    wall->center = Point(e.at("center"));
    wall->radius = Number(e, "radius", 0);
    wall->startAngle = Number(e, "startAngle", 0);
    wall->endAngle = Number(e, "endAngle", 0);
    wall->width = Number(e, "width", 0);
    wall->height = Number(e, "height", 0);
    wall->baseOffset = Number(e, "baseOffset", 0);
    wall->wallType = OdBmObjectId(Id(e, "wallType", false));
    wall->joins = Joins(e, Id(e, "id", false), wall->curveDriver);
    wall->flipped = Flag(e, "flipped");
    if (wall->radius < 0 || wall->width < 0 || wall->height < 0) Bad("a wall's radius, width and height are not negative");
    // Holds the wall's width to its diameter: with radius 5 a width of 10 passes and 10.5 is
    // refused. The test is left out at radius 0, which is also the value when no radius is given.
    if (wall->width > 2 * wall->radius && wall->radius > 0) Bad("a curved wall is wider than its diameter");
    ReadCutOuts(e, wall->geomSteps);
    element = std::move(wall);
  } else if (cls == "Floor") {
    auto floor = std::make_unique<OdBmFloor>();
    // loops and curveLoops are kept in step, one entry each per boundary loop. A loop given by
    // points adds an empty entry to curveLoops, which readText fills with lines once the level's
    // height is known.
    for (const json& loop : Array(e, "loops")) {
      std::vector<OdGePoint2d> points;
      std::vector<OdBmGCurve> curves;
      if (loop.is_object()) {
        // A loop of curves: drawn through the points along them.
        for (const json& c : Array(loop, "curves")) curves.push_back(ReadCurve(c));
        if (curves.empty()) Bad("a loop of curves has at least one");
        // Neighbouring curves share an end point, so a point that repeats the previous one within
        // 1e-9 in plan is skipped. The closing point is dropped after the loop for the same
        // reason: a triangle traced as A, B, B, C, C, A is kept as A, B, C.
        for (const OdBmGCurve& c : curves)
          for (const OdGePoint3d& p : c.tessellate())
            if (points.empty() || std::hypot(points.back().x - p.x, points.back().y - p.y) > 1e-9)
              points.push_back({p.x, p.y});
        if (points.size() > 1 && std::hypot(points.back().x - points.front().x, points.back().y - points.front().y) <= 1e-9)
          points.pop_back();
      } else {
        if (!loop.is_array()) Bad("a loop is a list");
        for (const json& p : loop) points.push_back(Point2(p));
      }
      // Counted after duplicates are removed, so a loop of curves that collapses to two distinct
      // points is refused as well.
      if (points.size() < 3) Bad("a loop has at least three points");
      floor->loops.push_back(std::move(points));
      floor->curveLoops.push_back(std::move(curves));
    }
    if (floor->loops.empty()) Bad("a floor has a boundary");
    floor->thickness = Number(e, "thickness", 0);
    floor->offset = Number(e, "offset", 0);
    floor->typeName = KitText(e, "type");
    floor->floorType = OdBmObjectId(Id(e, "floorType", false));
    // Two steps unless the model says otherwise. The number is cut to a whole one, and only the
    // step at index 1 is the shape edit step; with 0 or 1 steps the floor has none, and
    // "shapeEdited" then has no effect.
    const double steps = Number(e, "geomSteps", 2);
    if (steps < 0 || steps > 64) Bad("a floor has 0 to 64 geometry steps");
    std::vector<OdBmGStepPtr>& forms = floor->geomSteps.forms;
    // Drops whatever steps a new floor may start with, so the final number is exactly the one
    // asked for.
    forms.clear();
    for (size_t i = 0; i < size_t(steps); ++i)
      if (i == 1) {
        auto edit = std::make_shared<OdBmSlabShapeEditGStep>();
        edit->dormant = !Flag(e, "shapeEdited");
        forms.push_back(edit);
      } else {
        forms.push_back(std::make_shared<OdBmGStep>());
      }
    // The order is fixed: thickness at index 0, offset at index 1.
    floor->doubleParams = {floor->thickness, floor->offset};
    // Marks a face as missing. readText computes top and bottom later for every floor and passes
    // over those that hold this marker.
    if (Flag(e, "noTop")) floor->top = kOdBmNoValue;
    if (Flag(e, "noBottom")) floor->bottom = kOdBmNoValue;
    element = std::move(floor);
  } else if (cls == "GenSweep" || cls == "Extrusion" || cls == "Sweep" || cls == "Blend" || cls == "Revolution" ||
             cls == "SweptBlend") {
    // The kinds of form differ here only in class; no solid is built from the sketch. readText
    // makes the sketch and its plane later, from sketchDatum and freeSketch, once new objects can
    // take handles past the model's own.
    std::unique_ptr<OdBmGenSweep> form;
    if (cls == "Extrusion") form = std::make_unique<OdBmExtrusionElem>();
    else if (cls == "Sweep") form = std::make_unique<OdBmSweepElem>();
    else if (cls == "Blend") form = std::make_unique<OdBmBlendElem>();
    else if (cls == "Revolution") form = std::make_unique<OdBmRevolutionElem>();
    else if (cls == "SweptBlend") form = std::make_unique<OdBmSweptBlendElem>();
    else form = std::make_unique<OdBmGenSweep>();
    // A plain form has no deciding sketch.
    if (cls != "GenSweep") {
      form->sketchDatum = KitText(e, "sketchPlane");
      // Every form of a kind has its sketch: one the model names no plane
      // for lies on a plane of no datum.
      form->freeSketch = Flag(e, "freeSketch") || form->sketchDatum.isEmpty();
    }
    element = std::move(form);
  } else if (cls == "Ramp") {
    auto ramp = std::make_unique<OdBmRamp>();
    const std::unique_ptr<OdBmRampSym> type = ReadRampType(e);
    ramp->width = Number(e, "width", 0);
    ramp->baseOffset = Number(e, "baseOffset", 0);
    ramp->thick = Flag(e, "thick");
    if (ramp->width < 0) Bad("a ramp's width is not negative");
    // The rise of the first run, length times slope: a length of 12 at a slope of 0.1 rises 1.2.
    // It stays 0 without runs or when the first run is not planar, as only a planar run has a
    // length to ask for.
    double rise = 0;
    if (!type->runs.empty() && type->runs.front()->isKindOf(OdBmRampPlanarRunGeometryParams::desc()))
      rise = static_cast<const OdBmRampPlanarRunGeometryParams&>(*type->runs.front()).getRunLength() * type->slope;
    // The order is top offset, base offset, width. With a base offset of 0.5 and the rise of 1.2
    // above, the list starts 1.7, 0.5.
    ramp->doubleParams = {ramp->baseOffset + rise, ramp->baseOffset, ramp->width};
    ramp->bottomLevel = OdBmObjectId(Id(e, "bottomLevel", false));
    // Without a bottom level of its own the ramp stands on the level it belongs to. That may be
    // null too, which the later check accepts.
    if (ramp->bottomLevel.isNull()) ramp->bottomLevel = OdBmObjectId(Id(e, "level", false));
    element = std::move(ramp);
  } else if (cls == "WallOpening") {
    element = RectOpening<OdBmSWallRectOpening>(e);
  } else if (cls == "ArcWallOpening") {
    element = RectOpening<OdBmArcWallRectOpening>(e);
  } else if (cls == "ShaftOpening") {
    // Its sketch is made once every element is read (ReadShaftSketch).
    auto shaft = std::make_unique<OdBmShaftOpening>();
    shaft->sketchId = OdBmObjectId(Id(e, "sketchId", false));
    // "doubles" gives the whole parameter list as it is to be stored, of any length up to 64.
    // Otherwise the list is built with the bottom at index 1 and the top at index 2, and 0 in
    // front.
    if (e.contains("doubles")) {
      const json& doubles = Array(e, "doubles");
      if (doubles.size() > 64) Bad("a shaft has too many parameters");
      for (const json& d : doubles) shaft->doubleParams.push_back(Number(d, "parameter"));
    } else {
      shaft->doubleParams = {0, Number(e, "bottom", 0), Number(e, "top", 0)};
    }
    element = std::move(shaft);
  } else if (cls == "FamilyInstance") {
    auto instance = std::make_unique<OdBmFamilyInstance>();
    // An instance the model gives no type has no master symbol.
    instance->typeId = OdBmObjectId(Id(e, "type", false));
    instance->origin = Point(e.at("origin"));
    instance->rotation = Number(e, "rotation", 0);
    // Default axes come from turning about the vertical: a quarter turn gives the x axis (0, 1, 0)
    // and the y axis (-1, 0, 0), up to rounding. Each axis the model gives replaces its own
    // default alone, and it is not compared with the rotation.
    const double c = std::cos(instance->rotation), sn = std::sin(instance->rotation);
    instance->xAxis = e.contains("xAxis") ? Vector(e.at("xAxis")) : OdGeVector3d{c, sn, 0};
    instance->yAxis = e.contains("yAxis") ? Vector(e.at("yAxis")) : OdGeVector3d{-sn, c, 0};
    instance->zAxis = e.contains("zAxis") ? Vector(e.at("zAxis")) : OdGeVector3d{0, 0, 1};
    instance->hostWall = OdBmObjectId(Id(e, "host", false));
    // With no kind given, a host wall makes the instance an insert of the other sort, and no host
    // leaves it as constructed. The kind later decides whether the instance cuts its wall.
    const std::string insert = Text(e, "insert");
    if (insert == "door") instance->insert = OdBmFamilyInstance::kDoorInsert;
    else if (insert == "window") instance->insert = OdBmFamilyInstance::kWindowInsert;
    else if (insert == "other" || (insert.empty() && !instance->hostWall.isNull())) instance->insert = OdBmFamilyInstance::kOtherInsert;
    else if (!insert.empty()) Bad("unknown insert kind " + insert);
    // The cuts are found by comparing an insert's host with each wall's id, so an insert without a
    // host would have nothing to cut.
    if (instance->insert != OdBmFamilyInstance::kNoInsert && instance->hostWall.isNull()) Bad("an insert names its wall");
    instance->flippedX = Flag(e, "flipX");
    instance->flippedY = Flag(e, "flipY");
    instance->invisible = Flag(e, "invisible");
    if (Flag(e, "structuralFraming")) instance->userData = std::make_shared<OdBmStructFramUserData>();
    const json& params = Array(e, "instanceParams");
    if (params.size() > 4096) Bad("too many instance parameters");
    for (const json& p : params) {
      if (!p.is_number_integer()) Bad("an instance parameter is an id");
      // Ids are stored unchecked for sign, since built-in parameters have negative ones.
      instance->instanceParams.params.push_back(OdBmObjectId(p.get<int64_t>()));
    }
    element = std::move(instance);
  } else if (cls == "CurveElem") {
    auto curve = std::make_unique<OdBmCurveElem>();
    // The curve is read with the shared reader and then copied field by field. At most one of the
    // three flags is set, and none set means a line; fields of the other forms hold the values
    // ReadCurve left in them.
    const OdBmGCurve g = ReadCurve(e);
    curve->isNurbs = g.kind == OdBmGCurve::kNurbs;
    curve->isEllipse = g.kind == OdBmGCurve::kEllipse;
    curve->isArc = g.kind == OdBmGCurve::kArc;
    curve->degree = g.degree;
    curve->controlPoints = g.controlPoints;
    curve->knots = g.knots;
    curve->weights = g.weights;
    curve->rational = g.rational;
    curve->closed = g.closed;
    curve->center = g.center;
    curve->radiusX = g.radiusX;
    curve->radiusY = g.radiusY;
    curve->xDirection = g.xDirection;
    // Clamped to 0 to 65535 instead of being refused when outside, then cut to a whole number; 7
    // when not given.
    curve->visibility = int32_t(std::max(0.0, std::min(65535.0, Number(e, "visibility", 7))));
    curve->curveVisibility = Flag(e, "curveHidden") ? 1 : 0;
    curve->radius = g.radius;
    curve->startAngle = g.startAngle;
    curve->endAngle = g.endAngle;
    curve->start = g.start;
    curve->end = g.end;
    curve->yDirection = g.yDirection;
    // Its curve driver: none ("noDriver"), or one whose control data is a
    // multiline's ("multiline": the curve it runs along) or data of another
    // kind ("otherControlData").
    curve->hasDriver = !Flag(e, "noDriver");
    // A multiline takes precedence, so "otherControlData" is looked at only when no multiline is
    // given. With neither, the control data stays unset.
    if (e.contains("multiline")) {
      auto data = std::make_shared<OdBmMultilineData>();
      data->crv = ReadCurve(e.at("multiline"));
      curve->controlData = data;
    } else if (Flag(e, "otherControlData")) {
      curve->controlData = std::make_shared<OdBmGNode>();
    }
    curve->sketchDatum = KitText(e, "sketchPlane");
    // Its line style: the graphics style element its geometry's category
    // names.
    if (e.contains("lineStyle")) {
      auto node = std::make_shared<OdBmGElement>();
      node->info.category = OdBmObjectId(Id(e, "lineStyle", true));
      curve->fGeometry = node;
    }
    element = std::move(curve);
  } else if (cls == "TextNote") {
    auto note = std::make_unique<OdBmTextNote>();
    // Only position and attributes are set here. The note's type is left for readText, because
    // making one creates database objects that need handles of their own.
    note->position = Point(e.at("position"));
    ReadTextAttributes(e, *note);
    element = std::move(note);
  } else if (cls == "IndependentTag") {
    auto tag = std::make_unique<OdBmIndependentTag>();
    tag->tagged.host = OdBmObjectId(Id(e, "tagged", false));
    tag->tagType = OdBmObjectId(Id(e, "tagType", false));
    // The view of the tag is not read here but in ReadElementCommon, which accepts it as "view" or
    // "ownerView".
    tag->head = Point(e.at("head"));
    element = std::move(tag);
  } else if (cls == "Dimension") {
    // Its kind: "linear", "angular", "radial", "arcLength", or none.
    const std::string kind = Text(e, "dimensionKind");
    // Only the class is chosen from the kind; beyond the common values no measure of the dimension
    // is read.
    if (kind == "linear") element = std::make_unique<OdBmDimWithSegRefs>();
    else if (kind == "angular") element = std::make_unique<OdBmAngularDim>();
    else if (kind == "radial") element = std::make_unique<OdBmRadialDim>();
    else if (kind == "arcLength") element = std::make_unique<OdBmArcLengthDim>();
    else if (kind.empty()) element = std::make_unique<OdBmDimension>();
    else Bad("unknown dimension kind " + kind);
  } else if (cls == "DirectShape") {
    auto shape = std::make_unique<OdBmDirectShape>();
    shape->fName = KitText(e, "name");
    element = std::move(shape);
  } else if (cls == "MasterImportSymbol") {
    element = std::make_unique<OdBmMasterImportSymbol>();
  } else if (cls == "Generic" || cls.empty()) {
    element = std::make_unique<OdBmElement>();
  } else {
    Bad("unknown element class " + cls);
  }
  // Runs for every class, still under the unique_ptr, so an error in the common part frees the
  // element too. Release comes only when nothing more can fail.
  ReadElementCommon(e, *element);
  return element.release();
}

// An appearance asset: {"properties": [{"name": ..., "type": "color" |
// "number" | "integer" | "switch" | "text" | "reference", "value": ...,
// "connected": [asset, ...]}]}; a connected entry {"notAsset": true} stands
// for an object of another class. Assets nest at most kMaxAssetDepth deep.
constexpr int kMaxAssetDepth = 4;
// Calls itself for connected assets with depth + 1. The outermost asset has depth 0 and depth 4 is
// still accepted, so a chain may be five assets long. The limit bounds the recursion, whatever the
// model contains.
std::shared_ptr<OdBmAsset> ReadAsset(const json& a, int depth) {
  if (!a.is_object()) Bad("an asset is not an object");
  if (depth > kMaxAssetDepth) Bad("assets nest too deep");
  auto asset = std::make_shared<OdBmAsset>();
  for (const json& p : Array(a, "properties")) {
    if (!p.is_object()) Bad("an asset property is not an object");
    const std::string type = Text(p, "type");
    std::shared_ptr<OdBmAProperty> property;
    auto value = p.find("value");
    if (type == "color") {
      auto c = std::make_shared<OdBmAPropertyDouble4>();
      if (value != p.end()) {
        if (!value->is_array() || value->size() < 3 || value->size() > 4) Bad("a colour property has 3 or 4 values");
        // With three values the fourth component keeps what the property was constructed with.
        for (size_t i = 0; i < value->size(); ++i) c->fValues[i] = Number((*value)[i], "colour value");
      }
      property = c;
    } else if (type == "number") {
      auto d = std::make_shared<OdBmAPropertyDouble1>();
      d->fValue = Number(p, "value", 0);
      property = d;
    } else if (type == "integer") {
      auto n = std::make_shared<OdBmAPropertyInteger>();
      const double v = Number(p, "value", 0);
      // Tested as a double, which holds both ends of the 32-bit range exactly, before the cast. A
      // fraction is cut off.
      if (v < -2147483648.0 || v > 2147483647.0) Bad("an integer property lies outside 32 bits");
      n->fValue = int32_t(v);
      property = n;
    } else if (type == "switch") {
      auto b = std::make_shared<OdBmAPropertyBoolean>();
      b->fValue = Flag(p, "value");
      property = b;
    } else if (type == "text") {
      auto t = std::make_shared<OdBmAPropertyString>();
      t->fValue = KitText(p, "value");
      property = t;
    } else if (type == "reference") {
      // A reference has no value of its own; what it points at comes in through "connected", like
      // the connections of any other property.
      property = std::make_shared<OdBmAPropertyReference>();
    } else {
      Bad("unknown asset property type " + type);
    }
    // Set once for every type, after the chain above has made the property or refused its type.
    property->fName = KitText(p, "name");
    for (const json& c : Array(p, "connected")) {
      if (c.is_object() && Flag(c, "notAsset"))
        property->fConnected.push_back(std::make_shared<OdRxObject>());
      else
        property->fConnected.push_back(ReadAsset(c, depth + 1));
    }
    asset->fProperties.push_back(std::move(property));
  }
  return asset;
}

// The generic asset of a material given by its colour, image and
// transparency alone: "generic_diffuse" in the colour with the image as its
// connected bitmap, and "generic_transparency".
std::shared_ptr<OdBmAsset> GenericAsset(const OdCmEntityColor& color, const std::string& image, double transparency) {
  auto asset = std::make_shared<OdBmAsset>();
  auto diffuse = std::make_shared<OdBmAPropertyDouble4>();
  diffuse->fName = "generic_diffuse";
  // Components go from 0 to 255 to 0 to 1, so 51 becomes 0.2. An unset colour is converted just
  // the same, from the components it was constructed with.
  diffuse->fValues[0] = color.red / 255.0;
  diffuse->fValues[1] = color.green / 255.0;
  diffuse->fValues[2] = color.blue / 255.0;
  // Without an image the colour property has no connection at all, rather than a bitmap with an
  // empty path.
  if (!image.empty()) {
    auto bitmap = std::make_shared<OdBmAsset>();
    auto path = std::make_shared<OdBmAPropertyString>();
    path->fName = "unifiedbitmap_Bitmap";
    path->fValue = OdString::fromUtf8(image);
    bitmap->fProperties.push_back(path);
    diffuse->fConnected.push_back(bitmap);
  }
  asset->fProperties.push_back(diffuse);
  // Left out when it is 0, so an asset without this property stands for an opaque material.
  if (transparency != 0) {
    auto t = std::make_shared<OdBmAPropertyDouble1>();
    t->fName = "generic_transparency";
    t->fValue = transparency;
    asset->fProperties.push_back(t);
  }
  return asset;
}

// The counterpart of ReadAsset: what is written here can be read there, with the same type names.
// A property of none of the tested classes is written as "reference", without a value.
json AssetJson(const OdBmAsset& asset) {
  json properties = json::array();
  for (const auto& p : asset.getAProperties()) {
    json property = {{"name", p->getName().toUtf8()}};
    if (p->isKindOf(OdBmAPropertyDouble4::desc())) {
      const auto& c = static_cast<const OdBmAPropertyDouble4&>(*p);
      property["type"] = "color";
      property["value"] = json::array({c.fValues[0], c.fValues[1], c.fValues[2], c.fValues[3]});
    } else if (p->isKindOf(OdBmAPropertyDouble1::desc())) {
      property["type"] = "number";
      property["value"] = static_cast<const OdBmAPropertyDouble1&>(*p).getValue();
    } else if (p->isKindOf(OdBmAPropertyInteger::desc())) {
      property["type"] = "integer";
      property["value"] = static_cast<const OdBmAPropertyInteger&>(*p).getValue();
    } else if (p->isKindOf(OdBmAPropertyBoolean::desc())) {
      property["type"] = "switch";
      property["value"] = static_cast<const OdBmAPropertyBoolean&>(*p).getValue();
    } else if (p->isKindOf(OdBmAPropertyString::desc())) {
      property["type"] = "text";
      property["value"] = static_cast<const OdBmAPropertyString&>(*p).getValue().toUtf8();
    } else {
      property["type"] = "reference";
    }
    json connected = json::array();
    for (const auto& c : p->getAConnected()) {
      // A null connection is written like one of another class, so the number and order of
      // connections is kept. Read back, it is a plain object and no longer null.
      if (c && c->isKindOf(OdBmAsset::desc()))
        connected.push_back(AssetJson(static_cast<const OdBmAsset&>(*c)));
      else
        connected.push_back({{"notAsset", true}});
    }
    if (!connected.empty()) property["connected"] = connected;
    properties.push_back(property);
  }
  return {{"properties", properties}};
}

// A shaft's sketch: {"sketch": {"curves": [...], "plane": [x, y, z]}}, or
// its corner loops ("loops" of plan points, closed, above "planeZ") as
// lines. Nothing when the shaft names its sketch ("sketchId") or has none.
OdBmVarSketch* ReadShaftSketch(const json& e, const OdBmShaftOpening& shaft) {
  // Returns a new object the caller has to adopt, or null when there is nothing to make. The shaft
  // must already be in the database, because its id is stored in the sketch as the user.
  if (!shaft.sketchId.isNull()) return nullptr;
  auto sketch = std::make_unique<OdBmVarSketch>();
  sketch->userId = shaft.objectId();
  if (e.contains("sketch")) {
    const json& k = e.at("sketch");
    if (!k.is_object()) Bad("a sketch is an object");
    const json& curves = Array(k, "curves");
    if (curves.size() > 100000) Bad("a sketch has too many curves");
    for (const json& c : curves) sketch->curves.push_back(ReadCurve(c));
    if (k.contains("plane")) sketch->planeOrigin = Point(k.at("plane"));
  } else if (e.contains("loops")) {
    for (const json& loop : Array(e, "loops")) {
      if (!loop.is_array()) Bad("a loop is a list");
      std::vector<OdGePoint3d> points;
      for (const json& p : loop) {
        const OdGePoint2d q = Point2(p);
        points.push_back({q.x, q.y, 0});
      }
      // A single point gives no line, as it would only join the point to itself. Otherwise the
      // index wraps to close the loop, so 4 points give 4 lines.
      for (size_t i = 0; i < points.size() && points.size() > 1; ++i) {
        OdBmGCurve line;
        line.start = points[i];
        line.end = points[(i + 1) % points.size()];
        sketch->curves.push_back(line);
      }
    }
    // The lines from plan loops lie at height 0; the height of the sketch is carried by the
    // plane's origin alone.
    sketch->planeOrigin = {0, 0, Number(e, "planeZ", 0)};
  } else {
    return nullptr;
  }
  return sketch.release();
}

// Accepts a null id, since a reference that was not given is no error, and raises eKeyNotFound
// with what as the message when get<T> yields nothing for the id.
template <class T>
void Check(const OdBmDatabase& db, OdBmObjectId id, const char* what) {
  if (!id.isNull()) OdBmKitAccess::get<T>(db, id) ? void() : throw OdError(eKeyNotFound, OdString(what));
}

// A compound document (the real file format) starts with these bytes.
bool IsCompoundDocument(const std::string& head) {
  static const unsigned char kMagic[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  // The length is tested first, so a text shorter than the eight bytes is never read past its end.
  return head.size() >= 8 && std::equal(kMagic, kMagic + 8, reinterpret_cast<const unsigned char*>(head.data()));
}

// The size is asked for before the file is opened, so an oversized one is refused without being
// read. A file of exactly 67108864 bytes still passes. On failure the result is false and out is
// left untouched; the reason is not reported.
bool ReadAll(const std::string& path, std::string& out) {
  std::error_code error;
  auto size = std::filesystem::file_size(path, error);
  if (error || size > kMaxFileBytes) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

json PointJson(const OdGePoint3d& p) { return json::array({p.x, p.y, p.z}); }
// Turns the flat face list back into one list per face: 3, 0, 1, 2, 4, 0, 2, 3, 5 becomes [0, 1,
// 2] and [0, 2, 3, 5]. "uvs" appears only when there are some, because the key is created by the
// first push.
json ShellJson(const OdBmShell& s) {
  json shell = {{"points", json::array()}, {"faces", json::array()}};
  for (const OdGePoint3d& p : s.points) shell["points"].push_back(PointJson(p));
  for (size_t i = 0; i < s.faces.size();) {
    // The sign of a count is dropped, so a negative one still tells how many indices follow. The
    // inner loop also stops at the end of the list, so a count that is too large cannot read
    // beyond it.
    int32_t n = std::abs(s.faces[i++]);
    json face = json::array();
    for (int32_t k = 0; k < n && i < s.faces.size(); ++k) face.push_back(s.faces[i++]);
    shell["faces"].push_back(face);
  }
  for (const OdGePoint2d& uv : s.uvs) shell["uvs"].push_back(json::array({uv.x, uv.y}));
  return shell;
}

}  // namespace

// ---- the database ----

OdBmDatabase::~OdBmDatabase() {
  // Its own reference goes; an object a caller still points at stays.
  for (auto& entry : fObjects) entry.second->release();
}

// A null database and an id the database does not know both give a null pointer; use
// safeOpenObject where that should be an error.
OdBmObjectPtr OdBmObjectId::openObject(const OdBmDatabase* db) const {
  return OdBmObjectPtr(db ? OdBmKitAccess::getObject(*db, *this) : nullptr);
}

// Raises eNullObjectId in each case where openObject gives null, so the pointer it returns can be
// used without a test.
OdBmObjectPtr OdBmObjectId::safeOpenObject(const OdBmDatabase* db) const {
  OdBmObjectPtr object = openObject(db);
  if (object.isNull()) throw OdError(eNullObjectId, "no object for the id");
  return object;
}

// The pointer is lent, not handed over: the object stays the database's. A null id finds nothing,
// because adopt refuses handles of zero or less.
OdBmObject* OdBmDatabase::getObject(OdBmObjectId id) const {
  auto found = fObjects.find(id.getHandle());
  return found == fObjects.end() ? nullptr : found->second;
}

// A null id clears the active view. Any other must lead to a view; the check comes before the
// assignment, so after an error the previous active view is still in place.
void OdBmDatabase::setActiveViewId(OdBmObjectId id) {
  if (!id.isNull()) get<OdBmDBView>(id) ? void() : throw OdError(eKeyNotFound, "active view");
  fActiveView = id;
}

const OdBmTextNoteAttributes* OdBmTextElement::attributesIn(const OdBmDatabase* db) const {
  return db ? OdBmKitAccess::get<OdBmTextNoteAttributes>(*db, attributes) : nullptr;
}

OdBmObjectId OdBmDatabase::adopt(OdBmObject* object, int64_t handle) {
  // Ownership passes at once, so the object is freed if its handle is refused. Callers hand over a
  // released pointer and must not delete it when this throws.
  std::unique_ptr<OdBmObject> owned(object);
  if (handle <= 0) throw OdError(eNullObjectId);
  if (fObjects.count(handle)) throw OdError(eDuplicateKey, OdString::fromUtf8("id " + std::to_string(handle)));
  // Gives the object its id and its way back to the database. The typed lists below hold plain
  // pointers to the same object; fObjects is what the database releases from when it ends.
  object->setObjectId(OdBmObjectId(handle), this);
  fObjects.emplace(handle, owned.release());
  // An object enters at most one typed list, the first that fits. Kinds without a list, such as
  // fonts, line styles and viewports, are found by id only. abortTransaction clears these same
  // lists, so a new list has to be added in both places.
  if (object->isKindOf(OdBmDBView::desc())) fViews.push_back(static_cast<OdBmDBView*>(object));
  else if (object->isKindOf(OdBmElement::desc())) fElements.push_back(static_cast<OdBmElement*>(object));
  else if (object->isKindOf(OdBmLevel::desc())) fLevels.push_back(static_cast<OdBmLevel*>(object));
  else if (object->isKindOf(OdBmMaterial::desc())) fMaterials.push_back(static_cast<OdBmMaterial*>(object));
  else if (object->isKindOf(OdBmFamilySymbol::desc())) fSymbols.push_back(static_cast<OdBmFamilySymbol*>(object));
  else if (object->isKindOf(OdBmAppearanceAssetElem::desc()))
    fAssets.push_back(static_cast<OdBmAppearanceAssetElem*>(object));
  // Keeps the next free handle above each one adopted. If it stood at 12, adopting 40 moves it to
  // 41, and adopting 7 after that leaves it at 41.
  if (handle >= fNextHandle) fNextHandle = handle + 1;
  return OdBmObjectId(handle);
}

OdBmObjectId OdBmDatabase::addElement(OdBmObject* object) {
  // Needs an open transaction. The object is deleted before the throw, so as with adopt the caller
  // has given it up whatever happens.
  if (!inTransaction()) {
    delete object;
    throw OdError(eNotOpenForWrite);
  }
  OdBmObjectId id = adopt(object, fNextHandle);
  // Remembered so that abortTransaction can take the object out again.
  fAddedInTransaction.push_back(id.getHandle());
  return id;
}

OdBmObject* OdBmDatabase::getAppInfo(int managerType) {
  // Only this one manager type is known; others get null, which OdBmDBDrawingInfo::cast passes on
  // as null.
  if (managerType != 6) return nullptr;
  if (!fDrawingInfo) {
    fDrawingInfo = std::make_unique<OdBmDBDrawingInfo>();
    // Made on first use and kept by the database, with a null id as it is not among the numbered
    // objects. It needs the database pointer, because it looks up and sets the active view there.
    fDrawingInfo->setObjectId(OdBmObjectId(), this);
  }
  return fDrawingInfo.get();
}

// Null passes through as null, but an object of another class raises an error, so a null result
// always means there was no object.
OdBmDBDrawingInfo* OdBmDBDrawingInfo::cast(OdBmObject* object) {
  if (!object) return nullptr;
  if (!object->isKindOf(desc())) throw OdError_NotThatKindOfClass(object->isA()->name(), desc()->name());
  return static_cast<OdBmDBDrawingInfo*>(object);
}

// The active drawing is not stored here: both this and the setter work on the database's active
// view, so the two cannot drift apart. Without a database the answer is a null id, while setting
// one raises an error.
OdBmObjectId OdBmDBDrawingInfo::getActiveDBDrawingId() const {
  return database() ? database()->getActiveViewId() : OdBmObjectId();
}

void OdBmDBDrawingInfo::setActiveDBDrawingId(OdBmObjectId id) {
  if (!database()) throw OdError(eNoDatabase);
  database()->setActiveViewId(id);
}

void OdBmDBView3d::createDefaultDrawingAndViewport() {
  OdBmDatabase* db = database();
  if (!db) throw OdError(eNoDatabase);
  // A view that has its base viewport is left alone, so a repeated call does nothing and needs no
  // transaction. A first call does, because it goes through addElement.
  if (!baseViewport.isNull()) return;
  auto* viewport = new OdBmViewport();
  viewport->view = objectId();
  // The fields are assigned only after addElement has succeeded; if that throws, the view is
  // unchanged and can be tried again.
  baseViewport = db->addElement(viewport);
  drawing = objectId();
}

void OdBmDatabase::abortTransaction() {
  // Transactions nest by counting. With two open, the first abort brings the count to 1 and
  // removes nothing; the second brings it to 0 and then removes what was added since.
  if (fTransactions > 0) --fTransactions;
  if (fTransactions > 0) return;
  // What the open transaction added goes again.
  for (int64_t handle : fAddedInTransaction) {
    auto found = fObjects.find(handle);
    if (found == fObjects.end()) continue;
    OdBmObject* o = found->second;
    // Each typed list holds plain pointers, so the object has to leave them before it is deleted,
    // or a later walk over a list would reach freed memory. Lists it is not in stay as they are.
    auto drop = [o](auto& list) { list.erase(std::remove(list.begin(), list.end(), o), list.end()); };
    drop(fElements);
    drop(fViews);
    drop(fLevels);
    drop(fMaterials);
    drop(fSymbols);
    drop(fAssets);
    // Without this the active view could go on naming an id that no longer leads to anything.
    if (fActiveView.getHandle() == handle) fActiveView = OdBmObjectId();
    delete o;
    fObjects.erase(found);
  }
  fAddedInTransaction.clear();
}

// ---- files ----

bool OdBmLoaderHostAppServices::isFileVersionSupported(const OdString& path, bool full) const {
  // The first eight bytes are looked at before the rest is read, so a compound document is turned
  // down early. The string is cut to the bytes really read, as a shorter file would leave padding
  // in it.
  std::ifstream in(path.toUtf8(), std::ios::binary);
  if (!in) return false;
  std::string head(8, '\0');
  in.read(head.data(), 8);
  head.resize(size_t(in.gcount()));
  if (IsCompoundDocument(head)) return false;
  std::string text;
  if (!ReadAll(path.toUtf8(), text)) return false;
  json model;
  if (!YDFC::Tools::ReadNlohmannJson(text, model) || !model.is_object() || Text(model, "format") != kFormat)
    return false;
  // A missing version, or one written like 2022.0, counts as not supported.
  auto version = model.find("version");
  if (version == model.end() || !version->is_number_integer()) return false;
  int64_t v = version->get<int64_t>();
  if (v < kFirstReadable || v > kLastReadable) return false;
  // With the limits above, 2017 is supported only when full is false, 2019 in both cases, and 2026
  // in neither.
  return !full || v >= kFirstFull;
}

OdBmDatabasePtr OdBmLoaderHostAppServices::readFile(const OdString& path, int) const {
  std::string text;
  // A file that cannot be read or is too large gives null, whereas unusable content raises an
  // OdError in readText. Callers have to handle both.
  if (!ReadAll(path.toUtf8(), text)) return nullptr;
  // The model's folder is kept with the database, so that it is known where the model was read
  // from.
  std::filesystem::path folder = std::filesystem::path(path.toUtf8()).parent_path();
  return readText(text, OdString::fromUtf8(folder.string()));
}

OdBmDatabasePtr OdBmLoaderHostAppServices::readText(const std::string& text, const OdString& folder) const {
  // Builds the database in passes whose order matters. Objects with ids of the model go in first,
  // then those made here under new handles, so that a new handle does not take one the model still
  // needs for an element. References are checked once their targets exist, which lets the model
  // name objects before they are listed. The database stays local until the end, so any error
  // discards it whole.
  if (IsCompoundDocument(text)) throw OdError(eUnsupportedFileFormat);
  json model;
  if (!YDFC::Tools::ReadNlohmannJson(text, model)) Bad("the model is not well-formed or nested too deep");
  if (!model.is_object() || Text(model, "format") != kFormat) throw OdError(eUnsupportedFileFormat);
  auto db = std::make_unique<OdBmDatabase>();
  db->setFolder(folder);
  // A missing version is stored as 0. The limits of readable versions are applied by
  // isFileVersionSupported, not here.
  double version = Number(model, "version", 0);
  if (version < 0 || version > 100000) Bad("the version lies outside 0 to 100000");
  db->setVersion(int32_t(version));
  db->setFamily(Text(model, "kind") == "family");
  for (const json& l : Array(model, "levels")) {
    auto level = std::make_unique<OdBmLevel>();
    level->name = KitText(l, "name");
    level->elevation = Number(l, "elevation", 0);
    // The id first: an object released into a call that then throws would be lost.
    const int64_t id = Id(l, "id", true);
    db->adopt(level.release(), id);
  }
  for (const json& a : Array(model, "appearanceAssets")) {
    auto asset = std::make_unique<OdBmAppearanceAssetElem>();
    asset->name = KitText(a, "name");
    const double definition = Number(a, "definition", 0);
    if (definition < 0 || definition > 8) Bad("an appearance asset's definition lies outside 0 to 8");
    asset->definition = int32_t(definition);
    const int64_t id = Id(a, "id", true);
    db->adopt(asset.release(), id);
  }
  // Line styles: graphics style elements of a colour.
  for (const json& l : Array(model, "lineStyles")) {
    auto style = std::make_unique<OdBmGStyleElem>();
    style->style.color = Color(l);
    db->adopt(style.release(), Id(l, "id", true));
  }
  // Categories: the line styles they draw in ("styles", ids in order).
  for (const json& c : Array(model, "categories")) {
    auto category = std::make_unique<OdBmCategoryElem>();
    const json& styles = Array(c, "styles");
    if (styles.size() > 4096) Bad("a category has too many styles");
    for (const json& s : styles) {
      if (!s.is_number_integer()) Bad("a category's style is an id");
      category->gStyles.push_back(OdBmObjectId(s.get<int64_t>()));
    }
    db->adopt(category.release(), Id(c, "id", true));
  }
  // Materials are material elements; one of "kind" "plain" is a material
  // of the kit that is no element.
  for (const json& m : Array(model, "materials")) {
    // Materials come before family types and host types, because the materials of labels and wall
    // or floor layers are looked up while those are being read.
    const std::string kind = Text(m, "kind");
    if (!kind.empty() && kind != "plain") Bad("unknown material kind " + kind);
    std::unique_ptr<OdBmMaterial> material =
        kind.empty() ? std::make_unique<OdBmMaterialElem>() : std::make_unique<OdBmMaterial>();
    // A full appearance wins. Otherwise a texture or a transparency is enough to make a generic
    // asset, while a material with only a colour gets none and is drawn from its colour field.
    if (m.contains("appearance")) {
      material->fAsset = ReadAsset(m.at("appearance"), 0);
    } else if (m.contains("texture") || m.contains("transparency")) {
      material->fAsset = GenericAsset(Color(m), Text(m, "texture"), Number(m, "transparency", 0));
    }
    material->appearanceAsset = OdBmObjectId(Id(m, "asset", false));
    material->name = KitText(m, "name");
    material->color = Color(m);
    material->textureFile = KitText(m, "texture");
    material->transparency = Number(m, "transparency", 0);
    // Looks for two dots in a row anywhere in the name, not only as a path step, so "stone..png"
    // is refused as well as "../stone.png".
    if (material->textureFile.str().find(u"..") != std::u16string::npos) Bad("a texture lies outside the model's folder");
    // The id first: an object released into a call that then throws would be lost.
    const int64_t id = Id(m, "id", true);
    db->adopt(material.release(), id);
  }
  // Text types ("textTypes": an id and a type's keys), shared by the texts
  // that name them.
  for (const json& t : Array(model, "textTypes")) {
    if (!t.is_object()) Bad("a text type is an object");
    AdoptTextType(t, *db, Id(t, "id", true));
  }
  // Texts take their types after every other object has its handle.
  std::vector<std::pair<const json*, OdBmTextElement*>> texts;
  std::vector<std::pair<int64_t, OdBmParamElem*>> paramElements;
  // Parameter elements wait as raw pointers between ReadFamilyData and AdoptParamElements. If
  // anything throws in between, this frees them on the way out; after a normal adoption the list
  // is empty and there is nothing to do.
  struct FreeElements {
    std::vector<std::pair<int64_t, OdBmParamElem*>>& list;
    ~FreeElements() {
      for (auto& e : list) delete e.second;
    }
  } freeElements{paramElements};
  // A family file's family: its name, its types (the current one by index)
  // and its type data.
  if (auto f = model.find("family"); f != model.end()) {
    if (!f->is_object()) Bad("the family is an object");
    auto family = std::make_unique<OdBmFamily>();
    family->name = KitText(*f, "name");
    const json& types = Array(*f, "types");
    if (types.size() > kMaxFamilyParams) Bad("a family has too many types");
    for (const json& t : types) {
      if (!t.is_object()) Bad("a family type is an object");
      OdBmFamilyTypePair pair;
      pair.name = KitText(t, "name");
      pair.typeId = OdBmObjectId(Id(t, "type", false));
      family->familyTypes.types.push_back(pair);
    }
    const double current = Number(*f, "current", 0);
    if (current < 0 || current > double(kMaxFamilyParams)) Bad("a family's current type is out of range");
    family->familyTypes.index = int32_t(current);
    family->categoryId = Category(*f);
    ReadFamilyData(*f, *family, paramElements);
    const int64_t id = Id(*f, "id", true);
    db->adopt(family.release(), id);
    // The family or type has its handle first, then its parameter elements take the ids the model
    // gave them. An id already used raises eDuplicateKey.
    AdoptParamElements(*db, paramElements);
  }
  for (const json& f : Array(model, "familyTypes")) {
    // Curtain-wall mullion and panel types are types of their own class.
    const std::string kind = Text(f, "kind");
    std::unique_ptr<OdBmFamilySymbol> symbol;
    if (kind == "mullion") symbol = std::make_unique<OdBmSysMullionFamSym>();
    else if (kind == "panel") symbol = std::make_unique<OdBmSysPanelFamSym>();
    else if (kind.empty()) symbol = std::make_unique<OdBmFamilySymbol>();
    else Bad("unknown family type kind " + kind);
    symbol->familyName = KitText(f, "family");
    symbol->typeName = KitText(f, "name");
    symbol->familyId = OdBmObjectId(Id(f, "familyId", false));
    symbol->categoryId = Category(f);
    ReadFamilyData(f, *symbol, paramElements);
    // Its family's name and its own as its built-in parameters, unless the
    // model gives those.
    symbol->builtInParams.emplace(kFamilyNameParam, OdBmFamilyBase::BuiltIn{symbol->familyName, 0, false});
    symbol->builtInParams.emplace(kTypeNameParam, OdBmFamilyBase::BuiltIn{symbol->typeName, 0, false});
    for (const json& s : Array(f, "shells")) symbol->shells.push_back(Shell(s));
    const json& cutLoops = Array(f, "cutLoops");
    if (cutLoops.size() > 256) Bad("a type has too many cut loops");
    for (const json& loop : cutLoops) {
      if (!loop.is_array() || loop.size() < 3 || loop.size() > 4096) Bad("a cut loop has 3 to 4096 points");
      OdBmCurveLoop curves;
      for (size_t i = 0; i < loop.size(); ++i) {
        OdBmGCurve line;
        line.start = Point(loop[i]);
        // The last line runs back to the first point, so a loop of four points gives four lines
        // and the model need not repeat the first.
        line.end = Point(loop[(i + 1) % loop.size()]);
        curves.curves.push_back(line);
      }
      symbol->cutLoops.push_back(std::move(curves));
    }
    // A tag type's label ("label") is its text element; its value layout
    // ("tagParams", present even when empty) its tag note.
    if (auto label = f.find("label"); label != f.end()) {
      if (!label->is_object()) Bad("a tag's label is an object");
      auto note = std::make_shared<OdBmTextNote>();
      ReadTextAttributes(*label, *note);
      // Checked here because a label lives inside its symbol and not in the database's element
      // list, so the pass over the elements further on does not reach it.
      Check<OdBmMaterial>(*db, note->getMaterialId(), "label material");
      // Keeps the label's JSON and its note for the pass that gives texts their types. Both
      // pointers stay good: the model is not changed while reading, and moving the shared pointer
      // into the symbol does not move the note.
      texts.emplace_back(&*label, note.get());
      symbol->textNotes.push_back(std::move(note));
    }
    // An empty list still adds a tag note without entries; only an absent key adds none.
    if (f.contains("tagParams")) {
      const json& entries = Array(f, "tagParams");
      if (entries.size() > 4096) Bad("a tag has too many parameters");
      OdBmTagNoteData layout;
      for (const json& t : entries) {
        if (!t.is_object()) Bad("a tag parameter is an object");
        OdBmTagNoteParamDataFormatting entry;
        entry.sample = KitText(t, "sample");
        entry.prefix = KitText(t, "prefix");
        entry.suffix = KitText(t, "suffix");
        const double id = Number(t, "param", 0);
        if (id < -1e9 || id > 1e9) Bad("a parameter id lies outside the kit's range");
        entry.paramId = OdBmObjectId(int64_t(id));
        layout.formatting.push_back(entry);
      }
      symbol->tagNotes.push_back(std::move(layout));
    }
    // The id first: an object released into a call that then throws would be lost.
    const int64_t id = Id(f, "id", true);
    db->adopt(symbol.release(), id);
    AdoptParamElements(*db, paramElements);
  }
  for (const json& t : Array(model, "hostTypes")) {
    const std::string kind = Text(t, "kind");
    if (kind != "wall" && kind != "floor") Bad("a host type is of walls or floors");
    std::unique_ptr<OdBmHostObjAttr> type;
    // A wall type marked "curtain" is a curtain-wall type.
    if (kind == "floor") type = std::make_unique<OdBmFloorAttributes>();
    else if (Flag(t, "curtain")) type = std::make_unique<OdBmNewCurtainWallType>();
    else type = std::make_unique<OdBmBasicWallType>();
    type->name = KitText(t, "name");
    type->floorType = kind == "floor";
    for (const json& l : Array(t, "layers")) {
      OdBmCompoundStructureLayer layer;
      layer.width = Number(l, "width", 0);
      if (layer.width < 0 || layer.width > 1000) Bad("a layer's width lies outside 0 to 1000 feet");
      layer.material = OdBmObjectId(Id(l, "material", false));
      Check<OdBmMaterial>(*db, layer.material, "layer material");
      type->layers.push_back(layer);
    }
    const double structural = Number(t, "structural", 0);
    // Index 0 is accepted even for a type without layers, since it is also the default. Any other
    // must be below the number of layers: with three layers 1 and 2 pass and 3 is refused.
    if (structural < 0 || (structural > 0 && structural >= double(type->layers.size()))) throw OdError_InvalidIndex();
    type->structuralLayer = int32_t(structural);
    if (auto params = t.find("params"); params != t.end()) {
      if (!params->is_object()) Bad("a type's parameters are an object");
      if (params->size() > 4096) Bad("a type has too many parameters");
      for (auto it = params->begin(); it != params->end(); ++it) {
        char* end = nullptr;
        const long long id = std::strtoll(it.key().c_str(), &end, 10);
        if (it.key().empty() || !end || *end || id < -1000000000LL || id > 1000000000LL)
          Bad("a parameter is named by its id");
        if (!it.value().is_string()) Bad("a type's parameter values are texts");
        type->stringParams.params.push_back({OdBmObjectId(int64_t(id)), OdString::fromUtf8(it.value().get<std::string>())});
      }
    }
    const int64_t id = Id(t, "id", true);
    db->adopt(type.release(), id);
  }
  // Views with a sheet number, given their drafting views once every id of
  // the model is known.
  std::vector<std::pair<OdBmDBView*, std::string>> sheetNumbers;
  for (const json& v : Array(model, "views")) {
    auto view = std::make_unique<OdBmDBView>();
    view->name = KitText(v, "name");
    std::string kind = Text(v, "kind");
    if (kind == "plan") view->kind = kPlanView;
    else if (kind == "ceiling") view->kind = kCeilingView;
    else if (kind == "section") view->kind = kSectionView;
    else if (kind == "3d") view->kind = k3DView;
    else if (kind == "sheet") view->kind = kSheetView;
    else if (kind == "legend") view->kind = kLegendView;
    else if (kind == "schedule") view->kind = kScheduleView;
    else Bad("unknown view kind " + kind);
    // Marked here, made once every id of the model is known.
    if (v.contains("baseViewport") && !Flag(v, "baseViewport")) view->baseViewport = OdBmObjectId(-1);
    view->level = OdBmObjectId(Id(v, "level", false));
    const std::string sheetNumber = Text(v, "sheetNumber");
    double scale = Number(v, "scale", 100);
    if (scale < 1 || scale > 100000) Bad("a view scale lies outside 1 to 100000");
    view->scale = int32_t(scale);
    view->fieldWidth = Number(v, "fieldWidth", 100);
    view->fieldHeight = Number(v, "fieldHeight", 100);
    // Written as a negated comparison, so zero and negative sizes are both refused.
    if (!(view->fieldWidth > 0) || !(view->fieldHeight > 0)) Bad("a view's field is not empty");
    view->perspective = Flag(v, "perspective");
    // The id first: an object released into a call that then throws would be lost.
    const int64_t id = Id(v, "id", true);
    // The plain pointer is taken before release empties the unique_ptr. It stays usable because
    // the database owns the view from then on.
    OdBmDBView* kept = view.get();
    db->adopt(view.release(), id);
    if (!sheetNumber.empty()) sheetNumbers.emplace_back(kept, sheetNumber);
  }
  std::vector<std::pair<const json*, OdBmShaftOpening*>> shafts;
  // Straight walls whose model names no cuts: each door or window standing
  // in one cuts it, and each other insert whose type has cut loops, in
  // element order; a family that cuts nothing only stands in its wall.
  std::vector<std::pair<OdBmElement*, OdBmGeomStepList*>> cutByInserts;
  std::map<const OdBmElement*, OdBmObjectId> rampMaterials;
  std::vector<std::pair<const json*, OdBmRamp*>> ramps;
  std::vector<OdBmFamilyInstance*> mirrored;
  for (const json& e : Array(model, "elements")) {
    if (!e.is_object()) Bad("an element is an object");
    try {
      // The id is read before the element is built, so a missing id is reported with nothing yet
      // allocated.
      const int64_t id = Id(e, "id", true);
      OdBmElement* element = ReadElement(e);
      // Takes over the raw pointer ReadElement returned. The lines below only file the element for
      // later passes, each together with its JSON where that pass has more to read from it.
      db->adopt(element, id);
      // A material given for the ramp itself is held aside here; without one the ramp's attributes
      // take its ordinary material.
      if (element->isKindOf(OdBmRamp::desc()) && e.contains("rampMaterial"))
        rampMaterials[element] = OdBmObjectId(Id(e, "rampMaterial", false));
      if (element->isKindOf(OdBmRamp::desc())) ramps.emplace_back(&e, static_cast<OdBmRamp*>(element));
      if (element->isKindOf(OdBmFamilyInstance::desc()) && Flag(e, "mirrored"))
        mirrored.push_back(static_cast<OdBmFamilyInstance*>(element));
      // Tests whether the key is there, not whether its list is empty: an empty list says the wall
      // has no cuts and keeps the automatic ones away.
      if (element->isKindOf(OdBmSWall::desc()) && !e.contains("cutOuts"))
        cutByInserts.emplace_back(element, &static_cast<OdBmSWall*>(element)->geomSteps);
      if (element->isKindOf(OdBmArcWall::desc()) && !e.contains("cutOuts"))
        cutByInserts.emplace_back(element, &static_cast<OdBmArcWall*>(element)->geomSteps);
      if (element->isKindOf(OdBmShaftOpening::desc())) shafts.emplace_back(&e, static_cast<OdBmShaftOpening*>(element));
      if (element->isKindOf(OdBmTextElement::desc())) texts.emplace_back(&e, static_cast<OdBmTextElement*>(element));
    } catch (const json::exception& error) {
      // Missing keys and wrong types met through the JSON library's own calls leave as the same
      // OdError the checks raise, so callers have one kind of error to catch. An OdError thrown
      // inside passes through unchanged.
      Bad(std::string("element: ") + error.what());
    }
  }
  // A ramp's attributes take handles after every element's own.
  for (auto& [e, ramp] : ramps) {
    auto attributes = std::make_unique<OdBmRampAttributes>();
    // Positions are fixed: width, base offset, slope. The material below is at index 0 of the
    // object ids, which is where the reference check looks for it.
    attributes->doubleParams = {ramp->width, ramp->baseOffset, Number(*e, "slope", 0)};
    attributes->intParams = {ramp->thick ? 1 : 0};
    attributes->objectIdParams = {rampMaterials.count(ramp) ? rampMaterials[ramp] : ramp->getMaterialId()};
    ramp->rampAttributes = db->adoptNew(attributes.release());
  }
  // The shafts' sketches take handles after every element's own.
  for (auto& [e, shaft] : shafts) {
    try {
      // The sketch is handed to the database at once, and the shaft then refers to it by its new
      // id. A null result means the shaft names its own sketch or has none.
      if (OdBmVarSketch* sketch = ReadShaftSketch(*e, *shaft)) shaft->sketchId = db->adoptNew(sketch);
    } catch (const json::exception& error) {
      Bad(std::string("shaft sketch: ") + error.what());
    }
  }
  // A project's types without a family given belong to the family of their
  // family name, one per name, of the category and with the type data of its
  // first type.
  std::map<std::u16string, OdBmObjectId> families;
  // Works on a copy of the list, as the loop adopts new objects while it runs. A type that already
  // names its family is passed over.
  for (OdBmFamilySymbol* symbol : std::vector<OdBmFamilySymbol*>(db->getFamilySymbols())) {
    if (!symbol->familyId.isNull()) continue;
    // A reference into the map, null the first time a name is met and filled in below. Two types
    // "600" and "900" of the family name "Door" thus end up in one family with two entries. The
    // map starts empty, so a family read from the model is not reused merely for having the same
    // name.
    OdBmObjectId& id = families[symbol->familyName.str()];
    if (id.isNull()) {
      auto family = std::make_unique<OdBmFamily>();
      family->name = symbol->familyName;
      family->categoryId = symbol->categoryId;
      // Its current type is its first: the family holds that type's data.
      family->cellList = symbol->cellList;
      family->familyParams = symbol->familyParams;
      family->builtInParams = symbol->builtInParams;
      id = db->adoptNew(family.release());
    }
    symbol->familyId = id;
    OdBmFamilyTypePair pair;
    pair.name = symbol->typeName;
    pair.typeId = symbol->objectId();
    OdBmKitAccess::get<OdBmFamily>(*db, id)->familyTypes.types.push_back(pair);
  }
  for (OdBmElement* e : db->getElements())
    if (e->isKindOf(OdBmSWall::desc())) WallRectangle(*static_cast<OdBmSWall*>(e));
  for (auto [wall, steps] : cutByInserts)
    for (OdBmElement* e : db->getElements())
      if (e->isKindOf(OdBmFamilyInstance::desc())) {
        const auto* insert = static_cast<const OdBmFamilyInstance*>(e);
        if (insert->hostWall != wall->objectId() || insert->insert == OdBmFamilyInstance::kNoInsert) continue;
        if (insert->insert == OdBmFamilyInstance::kOtherInsert) {
          const OdBmFamilySymbol* type = OdBmKitAccess::get<OdBmFamilySymbol>(*db, insert->typeId);
          // An insert without a type, or whose type has no cut loops, leaves the wall whole. Doors
          // and windows do not come this way and cut in any case.
          if (!type || type->cutLoops.empty()) continue;
        }
        auto cut = std::make_shared<OdBmWallCutoutGStepBase>();
        cut->instId = insert->objectId();
        steps->cutOuts.push_back(std::move(cut));
      }
  // Ramps' types, texts' types and mirrored symbols take theirs after every
  // other object's.
  for (auto& [e, ramp] : ramps) ramp->stairsType = db->adoptNew(ReadRampType(*e).release());
  // An instance placed mirrored stands by its type's mirrored symbol, one
  // per type.
  std::map<int64_t, OdBmObjectId> mirroredSymbols;
  for (OdBmFamilyInstance* instance : mirrored) {
    const OdBmFamilySymbol* type = instance->typeId.isNull() ? nullptr : OdBmKitAccess::get<OdBmFamilySymbol>(*db, instance->typeId);
    if (!type) Bad("a mirrored instance has a type");
    OdBmObjectId& symbol = mirroredSymbols[instance->typeId.getHandle()];
    if (symbol.isNull()) {
      // The copy carries the type's shells, parameters and family. This has to come after the
      // types were given their families, or the copy would be left without one. Adoption gives it
      // an id of its own, and it is not entered among the family's types.
      auto copy = std::make_unique<OdBmFamilySymbol>(*type);
      copy->mirrored = true;
      symbol = db->adoptNew(copy.release());
    }
    // typeId keeps naming the type the model gave; only the placed symbol is the mirrored one. Two
    // mirrored instances of one type share it through the map.
    instance->placedSymbol = symbol;
  }
  for (auto& [e, text] : texts) {
    // Covers the labels of tag types as well as the text elements, in the order they were filed.
    // The id is checked straight away, so a named type that does not exist or is no text type is
    // refused.
    TakeTextType(*e, *text, *db);
    Check<OdBmTextNoteAttributes>(*db, text->getAttrId(), "text type");
  }
  // References point at objects of the right kind.
  for (OdBmElement* e : db->getElements()) {
    Check<OdBmLevel>(*db, e->getLevelId(), "level");
    Check<OdBmMaterial>(*db, e->getMaterialId(), "material");
    if (e->isKindOf(OdBmRamp::desc())) {
      const auto* ramp = static_cast<const OdBmRamp*>(e);
      Check<OdBmLevel>(*db, ramp->getBottomId(), "bottom level");
      // Looks at the material the attributes ended up with, so it covers both a "rampMaterial" and
      // the ramp's ordinary one.
      if (const auto* attributes = OdBmKitAccess::get<OdBmRampAttributes>(*db, ramp->getRampAttrId()))
        Check<OdBmMaterial>(*db, odArrayAt(attributes->objectIdParams, 0), "ramp material");
    }
    Check<OdBmDBView>(*db, e->getOwnerDBViewId(), "owner view");
    if (e->isKindOf(OdBmFamilyInstance::desc())) {
      Check<OdBmFamilySymbol>(*db, static_cast<OdBmFamilyInstance*>(e)->typeId, "family type");
      // Inserts stand in straight or curved walls.
      const OdBmObjectId host = static_cast<OdBmFamilyInstance*>(e)->hostWall;
      Check<OdBmElement>(*db, host, "host wall");
      // Two steps give two errors: an id with no element behind it is not found, while an element
      // that is no wall is reported as the wrong class. A null host skips both.
      if (const OdBmObject* wall = OdBmKitAccess::getObject(*db, host))
        if (!wall->isKindOf(OdBmSWall::desc()) && !wall->isKindOf(OdBmArcWall::desc()))
          throw OdError_NotThatKindOfClass(wall->isA()->name(), "OdBmSWall");
    }
    if (e->isKindOf(OdBmSWall::desc())) {
      auto* wall = static_cast<OdBmSWall*>(e);
      Check<OdBmHostObjAttr>(*db, wall->wallType, "wall type");
      for (OdBmObjectId joined : wall->joins) Check<OdBmElement>(*db, joined, "joined wall");
    }
    if (e->isKindOf(OdBmArcWall::desc())) {
      Check<OdBmHostObjAttr>(*db, static_cast<OdBmArcWall*>(e)->wallType, "wall type");
      for (OdBmObjectId joined : static_cast<OdBmArcWall*>(e)->joins) Check<OdBmElement>(*db, joined, "joined wall");
    }
    if (e->isKindOf(OdBmFloor::desc())) Check<OdBmHostObjAttr>(*db, static_cast<OdBmFloor*>(e)->floorType, "floor type");
    if (e->isKindOf(OdBmIndependentTag::desc())) {
      const auto* tag = static_cast<OdBmIndependentTag*>(e);
      Check<OdBmDBView>(*db, tag->getOwnerDBViewId(), "tag's view");
      Check<OdBmElement>(*db, tag->getTaggedElementId().getLinkInstOrHostId(), "tagged element");
      Check<OdBmFamilySymbol>(*db, tag->tagType, "tag type");
    }
    if (e->isKindOf(OdBmSWallRectOpening::desc()))
      Check<OdBmSWall>(*db, static_cast<OdBmSWallRectOpening*>(e)->hostWall, "opening's wall");
    if (e->isKindOf(OdBmArcWallRectOpening::desc()))
      Check<OdBmArcWall>(*db, static_cast<OdBmArcWallRectOpening*>(e)->hostWall, "opening's wall");
  }
  for (OdBmDBView* v : db->getViews()) Check<OdBmLevel>(*db, v->level, "level");
  for (OdBmFamilySymbol* symbol : db->getFamilySymbols()) Check<OdBmFamily>(*db, symbol->familyId, "type's family");
  // A floor's top and bottom by its level, unless the model took them away.
  for (OdBmElement* e : db->getElements()) {
    if (!e->isKindOf(OdBmFloor::desc())) continue;
    auto* floor = static_cast<OdBmFloor*>(e);
    const OdBmLevel* level = floor->getLevelId().isNull() ? nullptr : OdBmKitAccess::get<OdBmLevel>(*db, floor->getLevelId());
    // With the level at 10, an offset of 0.5 and a thickness of 1, the top is 10.5 and the bottom
    // 9.5. A floor without a level is measured from 0.
    const double top = (level ? level->elevation : 0) + floor->offset;
    if (floor->top != kOdBmNoValue) floor->top = top;
    if (floor->bottom != kOdBmNoValue) floor->bottom = top - floor->thickness;
    // A loop of corners is the lines between them, on the level.
    for (size_t l = 0; l < floor->loops.size(); ++l) {
      // Loops given as curves keep them as read. The empty entries are those of loops given by
      // points, and the index is common to both lists.
      if (!floor->curveLoops[l].empty()) continue;
      const std::vector<OdGePoint2d>& corners = floor->loops[l];
      // The lines lie at the level's own height, without the floor's offset: 10 in the example
      // above, not 10.5.
      const double z = level ? level->elevation : 0;
      for (size_t i = 0; i < corners.size(); ++i) {
        OdBmGCurve line;
        const OdGePoint2d& a = corners[i];
        const OdGePoint2d& b = corners[(i + 1) % corners.size()];
        line.start = {a.x, a.y, z};
        line.end = {b.x, b.y, z};
        floor->curveLoops[l].push_back(line);
      }
    }
    // Made after the loops are completed, because it takes copies of their curves. It goes to the
    // front of the cell list, ahead of anything already there.
    auto helper = std::make_shared<OdBmFloorExtrusionHelper>();
    for (const std::vector<OdBmGCurve>& curves : floor->curveLoops) helper->curveLoops.push_back(OdBmCurveLoop{curves});
    floor->fCellList.fCells.insert(floor->fCellList.fCells.begin(), helper);
  }
  // The forms' sketches, on their datum planes (a level of the name, else a
  // reference plane made for it once), under handles past the model's own.
  std::map<std::u16string, OdBmObjectId> datums;
  // emplace keeps the first entry, so when two levels have the same name the one listed first is
  // the datum.
  for (OdBmLevel* l : db->getLevels()) datums.emplace(l->name.str(), l->objectId());
  // A sketch plane on the datum plane of a name; free in space without one.
  auto sketchPlaneOn = [&](const OdString& name) {
    // The returned id is that of a new sketch plane on each call; only the datum under it is
    // shared.
    auto plane = std::make_unique<OdBmSketchPlane>();
    if (name.isEmpty()) {
      plane->plane = std::make_shared<OdBmPlaneRef>();
    } else {
      // Null when no level has the name and no plane was made for it yet. The new plane's id is
      // written back through the reference, so two forms naming "Canopy" share one reference
      // plane.
      OdBmObjectId& datum = datums[name.str()];
      if (datum.isNull()) {
        auto reference = std::make_unique<OdBmReferencePlane>();
        reference->name = name;
        datum = db->adoptNew(reference.release());
      }
      auto onDatum = std::make_shared<OdBmOnDatumPlaneRef>();
      onDatum->datumPlane = datum;
      plane->plane = onDatum;
    }
    return db->adoptNew(plane.release());
  };
  // A copy, because the loops below adopt new objects, and adoption may add to the database's own
  // list while it is being walked.
  const std::vector<OdBmElement*> elements = db->getElements();
  for (OdBmElement* e : elements) {
    if (!e->isKindOf(OdBmGenSweep::desc())) continue;
    auto* form = static_cast<OdBmGenSweep*>(e);
    // Passes over a form with neither a datum nor a free sketch, which is how a plain form ends up
    // without a deciding sketch.
    if (form->sketchDatum.isEmpty() && !form->freeSketch) continue;
    auto sketch = std::make_unique<OdBmSketch>();
    // A free sketch wins over a named plane: its plane is made without a datum even if the model
    // also gives a name.
    sketch->sketchPlane = sketchPlaneOn(form->freeSketch ? OdString() : form->sketchDatum);
    form->setDecidingSketch(db->adoptNew(sketch.release()));
  }
  // The curve elements' sketch planes, the same way.
  for (OdBmElement* e : elements) {
    // Compares the exact class, where the other passes ask isKindOf, so an element of a class
    // derived from this one would not be taken.
    if (e->isA() != OdBmCurveElem::desc()) continue;
    auto* curve = static_cast<OdBmCurveElem*>(e);
    if (!curve->sketchDatum.isEmpty()) curve->sketchPlane = sketchPlaneOn(curve->sketchDatum);
  }
  // Each view's viewport, under a handle past the model's own.
  const std::vector<OdBmDBView*> views = db->getViews();
  for (OdBmDBView* v : views) {
    // The mark -1 was set while the view was read, for "baseViewport": false. It cannot be
    // mistaken for an id of the model, as those are positive, and it is cleared here so that the
    // view ends up with a null viewport.
    if (v->baseViewport.getHandle() == -1) {
      v->baseViewport = OdBmObjectId();
      continue;
    }
    auto viewport = std::make_unique<OdBmViewport>();
    viewport->view = v->objectId();
    v->baseViewport = db->adoptNew(viewport.release());
  }
  // A sheet number stands for the drafting view the view's first viewport
  // shows.
  for (const auto& [view, number] : sheetNumbers) {
    // Done after the loop over the views, so the drafting views added here do not get a base
    // viewport themselves.
    auto drafting = std::make_unique<OdBmDBViewDrafting>();
    drafting->name = view->name;
    drafting->sheetNumber = OdString::fromUtf8(number);
    auto viewport = std::make_unique<OdBmViewport>();
    // The drafting view needs its id before the viewport can refer to it, and the viewport needs
    // its own before the view can list it.
    viewport->view = db->adoptNew(drafting.release());
    view->viewports.push_back(db->adoptNew(viewport.release()));
  }
  for (OdBmMaterial* m : db->getMaterials())
    Check<OdBmAppearanceAssetElem>(*db, m->appearanceAsset, "material's appearance asset");
  // Left to the end, when the views exist. Without the key the id is null and no view is active;
  // an id that is no view raises an error, and the database is discarded.
  db->setActiveViewId(OdBmObjectId(Id(model, "activeView", false)));
  return db;
}

// Writes the levels, appearance assets, materials, views and elements in the form readText
// accepts. A database whose version is 0 is written as 2022. Optional values are left out when
// unset, so that reading gives them their defaults again.
std::string OdBmLoaderHostAppServices::writeText(const OdBmDatabase& db) const {
  json model = {{"format", kFormat}, {"version", db.version() ? db.version() : 2022},
                {"kind", db.isFamily() ? "family" : "project"}};
  model["levels"] = json::array();
  for (const OdBmLevel* l : db.getLevels())
    model["levels"].push_back({{"id", l->objectId().getHandle()}, {"name", l->name.toUtf8()}, {"elevation", l->elevation}});
  model["appearanceAssets"] = json::array();
  for (const OdBmAppearanceAssetElem* a : db.getAppearanceAssets())
    model["appearanceAssets"].push_back(
        {{"id", a->objectId().getHandle()}, {"name", a->name.toUtf8()}, {"definition", a->definition}});
  model["materials"] = json::array();
  for (const OdBmMaterial* m : db.getMaterials()) {
    json material = {{"id", m->objectId().getHandle()}, {"name", m->name.toUtf8()}};
    if (!m->appearanceAsset.isNull()) material["asset"] = m->appearanceAsset.getHandle();
    // Only a colour that was really set is written; writing the components of an unset one would
    // turn it into a given colour on the next reading.
    if (m->color.colorMethod() == OdCmEntityColor::kByColor) material["color"] = json::array({m->color.red, m->color.green, m->color.blue});
    if (!m->textureFile.isEmpty()) material["texture"] = m->textureFile.toUtf8();
    if (m->transparency != 0) material["transparency"] = m->transparency;
    if (m->getAsset()) material["appearance"] = AssetJson(*m->getAsset());
    model["materials"].push_back(material);
  }
  model["views"] = json::array();
  // Indexed by the view's kind, so the names must stand in the order of the enumeration's values.
  // They have to match the names readText compares against.
  static const char* const kKinds[] = {"", "plan", "ceiling", "section", "3d", "sheet", "legend", "schedule"};
  for (const OdBmDBView* v : db.getViews()) {
    // A drafting view is written as the sheet number of the view showing it.
    if (v->kind == kDraftingView) continue;
    json view = {{"id", v->objectId().getHandle()}, {"name", v->name.toUtf8()}, {"kind", kKinds[v->kind]},
                 {"scale", v->scale}};
    if (!v->level.isNull()) view["level"] = v->level.getHandle();
    if (!v->getViewports().empty()) {
      // Follows the chain readText builds, from the view's first viewport to the view it shows.
      // Each link is tested, so a missing object or one of another class just leaves the sheet
      // number out.
      const auto* shown = OdBmKitAccess::getObject(db, v->getViewports().front());
      const auto* viewport = shown && shown->isKindOf(OdBmViewport::desc()) ? static_cast<const OdBmViewport*>(shown) : nullptr;
      const OdBmObject* drafting = viewport ? OdBmKitAccess::getObject(db, viewport->getDbViewId()) : nullptr;
      if (drafting && drafting->isKindOf(OdBmDBViewDrafting::desc()))
        view["sheetNumber"] = static_cast<const OdBmDBViewDrafting*>(drafting)->getSheetNumber().toUtf8();
    }
    if (v->getBaseViewportId().isNull()) view["baseViewport"] = false;
    model["views"].push_back(view);
  }
  model["elements"] = json::array();
  for (const OdBmElement* e : db.getElements()) {
    // The writer keeps generic geometry: every element is written with its
    // shells and curves.
    json element = {{"id", e->objectId().getHandle()},
                     {"class", e->isKindOf(OdBmDirectShape::desc()) ? "DirectShape" : "Generic"}};
    if (!e->getLevelId().isNull()) element["level"] = e->getLevelId().getHandle();
    if (!e->getMaterialId().isNull()) element["material"] = e->getMaterialId().getHandle();
    if (!e->getCategoryName().isEmpty()) element["category"] = e->getCategoryName().toUtf8();
    if (e->isKindOf(OdBmDirectShape::desc()) && !static_cast<const OdBmDirectShape*>(e)->getName().isEmpty())
      element["name"] = static_cast<const OdBmDirectShape*>(e)->getName().toUtf8();
    for (const auto& [id, p] : e->fParams) {
      // The map is created by its first entry, so an element without parameters has no "params"
      // key. The ids become texts, as JSON keys must be, and are parsed back in ReadElementCommon.
      if (p.isText) element["params"][std::to_string(id)] = p.text.toUtf8();
      else element["params"][std::to_string(id)] = p.integer;
    }
    for (const OdBmShell& s : e->shells()) element["shells"].push_back(ShellJson(s));
    for (const auto& c : e->curves()) {
      json curve = json::array();
      for (const OdGePoint3d& p : c) curve.push_back(PointJson(p));
      element["curves"].push_back(curve);
    }
    model["elements"].push_back(element);
  }
  if (!db.getActiveViewId().isNull()) model["activeView"] = db.getActiveViewId().getHandle();
  // Indented by one space per level. The JSON library raises an error here if a text is not valid
  // UTF-8.
  return model.dump(1);
}

void OdBmLoaderHostAppServices::writeFile(const OdString& path, const OdBmDatabase& db, bool keepBackup) const {
  std::filesystem::path target(path.toUtf8());
  std::filesystem::path temporary = target;
  // The new text goes to a file beside the target and takes its name only when complete, so a
  // failed write leaves the old model as it was. Being in the same folder, the rename does not
  // have to cross file systems.
  temporary += ".writing";
  // Made before any file is opened, so an error in building the text leaves nothing on disk.
  std::string text = writeText(db);
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) throw OdError(eFileWriteError, path);
    out << text;
    // Output may sit in the stream's buffer, so a full disk can show up only on flushing; the test
    // after it covers both steps. The enclosing block closes the stream before the file is
    // renamed.
    out.flush();
    if (!out) {
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      throw OdError(eFileWriteError, path);
    }
  }
  std::error_code error;
  // Makes a backup only when there is a file to keep, and copies rather than moves it, so the
  // target exists throughout. An older backup is replaced.
  if (keepBackup && std::filesystem::is_regular_file(target, error)) {
    std::filesystem::path backup = target;
    backup += ".bak";
    std::filesystem::copy_file(target, backup, std::filesystem::copy_options::overwrite_existing, error);
  }
  std::filesystem::rename(temporary, target, error);
  // The rename sets error afresh, so only its own result counts here. The temporary file is
  // removed before the error is raised.
  if (error) {
    std::filesystem::remove(temporary, error);
    throw OdError(eFileWriteError, path);
  }
}

// Keeps the style's own font whatever the character, and reports that it is no shape font.
OdString OdBmLoaderHostAppServices::getSubstituteFontByChar(const OdGiTextStyle& style, char16_t, bool& isShx) const {
  isShx = false;
  return style.font();
}

// Each requested kind of access has to be granted; with no bit set the answer is true, and the
// path is not looked at.
bool ExSystemServices::accessFile(const OdString& path, uint32_t access) const {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file(path.toUtf8());
  if (access & Oda::kFileRead) {
    if (!fs::is_regular_file(file, error)) return false;
    // The file is really opened for reading, which shows more than its permission bits would.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
  }
  if (access & Oda::kFileWrite) {
    const auto status = fs::status(file, error);
    // For a file that does not exist yet the folder it would be created in is judged instead, or
    // the current folder for a bare name such as "model.json".
    const fs::path where = fs::exists(status) ? file : file.parent_path().empty() ? fs::path(".") : file.parent_path();
    // Judges writing by the owner's write permission and never opens the file, so asking neither
    // creates nor changes it. The call overwrites error, so the test below concerns the place
    // actually judged.
    const auto perms = fs::status(where, error).permissions();
    if (error || (perms & fs::perms::owner_write) == fs::perms::none) return false;
  }
  return true;
}

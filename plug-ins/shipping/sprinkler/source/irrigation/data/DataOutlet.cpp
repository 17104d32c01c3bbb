/*
 * Turns an outlet's stored parameters and its catalogue's performance table into symbols, coverage
 * sizes and hydraulic values. The type picks the catalogue, and the nozzle table is read from the
 * record once, on first need, then kept sorted in memory for the lookups. Design changes start
 * from a wanted radius, strip size or pressure and write flow, pressure and radii back into the
 * record; calculations write the separate "Calc" values instead. Stored radii are a thousandth of
 * the millimetres used for drawing, so the methods convert by 1000 on the way in and out.
 */
#include "data/DataOutlet.h"

#include <algorithm>
#include <cmath>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ydfc/math/YDArc2D.h"

namespace Irrigation::Data {

namespace {
// The position here plus one is the strip kind used throughout (1 left, 2 right, 3 side, 4 center,
// 5 end), and kStripKeys runs parallel to it. Reordering either array alone would pair a pattern
// with another's symbol.
const char* const kStripPatterns[] = {"Strip Left", "Strip Right", "Strip Side", "Strip Center", "Strip End"};
const char* const kStripKeys[] = {"param_ArcPattern_StripLeft", "param_ArcPattern_StripRight",
                                  "param_ArcPattern_StripSide", "param_ArcPattern_StripCenter",
                                  "param_ArcPattern_StripEnd"};
// One psi step of the synthetic tables, in kPa.
constexpr double kPressureStep = 68.9475728;
// Nine pressure steps. BuildDefaultPerformance compares the recommended pressure with this limit
// whatever the outlet's type.
constexpr double kHighestDefault = 620.5281552;
}  // namespace

int32_t OutletTypeOf(const TXString& type) {
  if (type == "Rotor") return CDataOutlet::kRotor;
  if (type == "Emitter") return CDataOutlet::kEmitter;
  return CDataOutlet::kSpray;
}

// The base is built first, so the "Type" text can already be read in the body. The number is kept
// from then on, and SetType changes number and text together.
CDataOutlet::CDataOutlet(KDObjectHandle object) : CStoredParamProvider(object), fObject(object) {
  fType = OutletTypeOf(GetText("Type"));
}

CDataOutlet::~CDataOutlet() {
  // The bar would stay on screen with no record behind its fields.
  if (fCustomBar.IsCreated()) fCustomBar.Remove();
}

// A stored number past the three kinds would read past the kinds' tables
// (a crash): it takes a spray outlet's, as its "Type" text says.
int32_t CDataOutlet::TableKind() const { return fType == kRotor || fType == kEmitter ? fType : kSpray; }

// The array follows the order of EType, as do the folder names in GetSymbolDefinition; TableKind
// keeps the index within 0 to 2.
ICatalog* CDataOutlet::NozzleCatalog() const {
  static const ECatalogDef kDefs[] = {kCatalogOutletSprayNozzles, kCatalogOutletRotors, kCatalogOutletEmitters};
  return GetCatalog(kDefs[TableKind()]);
}

// The number is kept as given, while the text falls back to "Spray" for anything but the other two
// kinds.
void CDataOutlet::SetType(int32_t type) {
  fType = type;
  SetText("Type", type == kRotor ? "Rotor" : type == kEmitter ? "Emitter" : "Spray");
}

// Only a spray outlet has a separate body catalogue; for the other types the body row is left as
// the caller passed it.
void CDataOutlet::ReadCatalogValues(CatalogRow& nozzle, CatalogRow& body) {
  Data::ReadCatalogValues(NozzleCatalog(), nozzle, *this);
  if (fType == kSpray) Data::ReadCatalogValues(GetCatalog(kCatalogOutletBodies), body, *this);
}

void CDataOutlet::WriteCatalogValues(const CatalogRow& nozzle, const CatalogRow& body) {
  Data::WriteCatalogValues(NozzleCatalog(), nozzle, *this);
  if (fType == kSpray) Data::WriteCatalogValues(GetCatalog(kCatalogOutletBodies), body, *this);
}

void CDataOutlet::WriteNozzleValues(const CatalogRow& nozzle) { Data::WriteCatalogValues(NozzleCatalog(), nozzle, *this); }

void CDataOutlet::CopyParametersFrom(KDObjectHandle other) {
  CopyAllParameters(*this, other);
  // The copied parameters may hold another nozzle table, so the rows in memory are given up and
  // the next LoadPerformance reads them again.
  fLoaded = false;
}

// Looks for a symbol already at hand before importing one, and answers null when there is no
// nozzle catalogue or no attempt succeeds. An empty name means the record's own "Symbol Name".
KDObjectHandle CDataOutlet::GetSymbolDefinition(const TXString& symbolName) {
  ICatalog* catalog = NozzleCatalog();
  if (!catalog) return nullptr;
  static const char* const kFolders[] = {"Generic Symbols Resource Folder Name", "Rotor Symbols Resource Folder Name",
                                         "Emitter Symbols Resource Folder Name"};
  TXString folder = TXModuleStringResource("ContentInfo", kFolders[TableKind()], 2);
  YCOMPtr<IDataCatalog> service = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
  TXString name = symbolName.IsEmpty() ? GetText("Symbol Name") : symbolName;
  TXString extra;
  // The name goes in as a copy because the same variable also receives the result.
  if (service) service->ResolveSymbolName(TXString(name), name, extra);
  // A name held by an object of another type counts as not found, so the search goes on to the
  // import.
  auto documentSymbol = [](const TXString& n) -> KDObjectHandle {
    KDObjectHandle h = gSDK ? gSDK->GetNamedObject(n) : nullptr;
    return h && gSDK->GetObjectType(h) == 16 ? h : nullptr;
  };
  if (fType == kEmitter) {
    if (KDObjectHandle h = documentSymbol(name)) return h;
    return catalog->ImportSymbol(name, folder);
  }
  TXString pattern = GetText("Nozzle Arc Pattern");
  if (pattern.IsEmpty() || pattern == "Arc") {
    // Arc symbols are asked for in whole degrees, cut and not rounded: 89.9 asks for 89.
    int32_t arc = int32_t(std::trunc(GetReal("Nozzle Arc")));
    if (KDObjectHandle h = catalog->GetArcSymbol(name, arc)) return h;
    return catalog->ImportArcSymbol(name, arc, true, folder);
  }
  // An unknown pattern text has kind 0 and is raised to 1, so it starts with the first key instead
  // of indexing before the array.
  int32_t own = std::max(GetArcPatternKind(), 1) - 1;
  std::vector<const char*> keys{kStripKeys[own]};
  // The outlet's own pattern comes first and the whole list follows as a fallback, so another
  // strip's symbol is used before giving up. The own key is simply tried twice.
  for (const char* k : kStripKeys) keys.push_back(k);
  for (const char* key : keys) {
    // Each key is tried both as its resource text and as the raw key, in the document first and
    // then in the catalogue.
    TXString text = TXModuleStringResource("ExtOutlet", key, 2);
    if (KDObjectHandle h = documentSymbol(text)) return h;
    if (KDObjectHandle h = documentSymbol(key)) return h;
    if (KDObjectHandle h = catalog->ImportPatternSymbol(name, folder, text)) return h;
    if (KDObjectHandle h = catalog->ImportPatternSymbol(name, folder, key)) return h;
  }
  return nullptr;
}

// Answers 1 to 5 for the strip patterns and 0 for any other text, "Arc" and an empty one included.
int32_t CDataOutlet::GetArcPatternKind() {
  TXString pattern = GetText("Nozzle Arc Pattern");
  for (int32_t k = 0; k < 5; ++k)
    if (pattern == kStripPatterns[k]) return k + 1;
  return 0;
}

void CDataOutlet::GetEffectiveRadii(bool design, double& radius, double& radius2) {
  double r = GetReal(design ? "Radius" : "Calc Radius"), r2 = GetReal(design ? "Radius2" : "Calc Radius2");
  double p = GetLong(design ? "Radius Reduct" : "Calc Radius Reduct");
  // The reduction is a percentage whose sign is ignored: a radius of 4.5 with 25 or -25 keeps 0.75
  // of it and gives 3375 mm. Above 100 the factor turns negative, which GetCoverageKind treats as
  // no coverage.
  double keep = (100 - std::fabs(p)) / 100;
  radius = keep * r * 1000;
  radius2 = keep * r2 * 1000;
}

double CDataOutlet::GetEffectiveRadius(bool design) {
  double r = 0, r2 = 0;
  GetEffectiveRadii(design, r, r2);
  return r;
}

void CDataOutlet::UpgradeParameters() {
  if (GetText("Nozzle Arc Pattern").IsEmpty()) SetText("Nozzle Arc Pattern", "Arc");
  SetLong("__Version", 1);
}

// Answers 0 when there is nothing to show, 3 for an arc, and for a strip the number of its
// positive dimensions, 1 or 2. An arc needs both a radius and a sweep above zero.
int32_t CDataOutlet::GetCoverageKind() {
  if (!GetBool("Show Coverage")) return 0;
  double r = 0, r2 = 0;
  GetEffectiveRadii(true, r, r2);
  auto positive = [](double v) { return v > 0 && !IsNearlyZero(v); };
  if (GetArcPatternKind() > 0) return int32_t(positive(r)) + int32_t(positive(r2));
  return positive(r) && positive(GetNormalizedArc()) ? 3 : 0;
}

std::vector<CDataOutlet::SControlPoint> CDataOutlet::GetCoverageControlPoints() {
  std::vector<SControlPoint> points;
  if (GetCoverageKind() <= 0) return points;
  int32_t strip = GetArcPatternKind();
  if (strip > 0) {
    double w = 0, l = 0;
    // For a strip the first radius is its width and the second its length.
    GetEffectiveRadii(true, w, l);
    // Each handle sits on the edge it moves, seen from the outlet at the origin. A centered strip
    // (kind 4) of 3000 by 2000 has its handles at (1500, 0) and (0, 1000); a right strip (kind 2)
    // extends towards negative x.
    double x = strip == 2 ? -w : strip == 3 || strip == 4 ? w / 2 : w;
    double y = strip == 4 || strip == 5 ? l / 2 : l;
    points.push_back({0, x, 0, 4});
    points.push_back({1, 0, y, 5});
    fControlPointIndex[1] = 0;
    fControlPointIndex[2] = 1;
    return points;
  }
  // An arc uses the first effective radius alone; the second matters only for strips.
  YDFC::Math::YDArc2D arc(YDFC::Math::YDPoint2D(0, 0), GetEffectiveRadius(true), 0, GetNormalizedArc());
  YDFC::Math::YDPoint2D middle = arc.GetMidPoint();
  points.push_back({0, arc.GetStartPt().x, arc.GetStartPt().y, 1});
  points.push_back({1, arc.GetEndPt().x, arc.GetEndPt().y, 2});
  points.push_back({2, middle.x, middle.y, 3});
  fControlPointIndex[1] = 0;
  fControlPointIndex[2] = 1;
  fControlPointIndex[2] = 2;
  return points;
}

size_t CDataOutlet::AddCoverageControlPoints() {
  const std::vector<SControlPoint> points = GetCoverageControlPoints();
  for (const SControlPoint& p : points)
    gSDK->SetObjectControlPoint(fObject.GetHandle(), int16_t(p.slot), WorldPt3{p.x, p.y, 0}, true, false, p.id);
  return points.size();
}

// The nozzle table ------------------------------------------------------

void CDataOutlet::LoadPerformance() {
  if (fLoaded) return;
  // Set before reading, so an absent or invalid table is not parsed again at every lookup; it
  // simply leaves no rows.
  fLoaded = true;
  fRows.clear();
  bool sprayOrRotor = fType != kEmitter;
  // These are filled once by the columns reader and used by the row reader for each element, which
  // works because the columns reader runs first.
  int32_t up = 0, uf = 0, ud = 0, ut = 0, ur = 0;
  ICatalogSchema* schema = nullptr;
  int64_t pc = -1, rc = -1;
  ReadPerformanceTable(*this, "Nozzle Performance", NozzleCatalog(),
                       [&](ICatalog& data) {
                         data.GetPressureUnit("Pressure", up);
                         data.GetFlowUnit("Flow", uf);
                         if (sprayOrRotor) {
                           data.GetDistanceUnit("Radius", ud);
                           data.GetVelocityUnit("Prec. Rate-tri", ut);
                           data.GetVelocityUnit("Prec. Rate-rect", ur);
                         }
                         schema = data.GetSchema();
                         pc = schema ? schema->FindColumn("Pressure") : -1;
                         // Emitters have no radius column to look up; their rows keep zero for
                         // arc, radii and precipitation.
                         rc = schema && sprayOrRotor ? schema->FindColumn("Radius") : -1;
                       },
                       [&](const PerformanceJson& cells, ICatalog&, CIrrigationUnitsImpl& units) {
                         SPerformanceRow row;
                         bool pressurePair = false;
                         double second = 0;
                         TXString pressure = GetMemberText(cells, "Pressure", "0");
                         // A cell may hold two pressures. When the schema is missing or cannot
                         // parse the cell, it is read as a single value in the column's unit.
                         if (!schema || !schema->ParseValuePair(pressure, 0, pc, pressurePair, row.pressure, second)) {
                           pressurePair = false;
                           row.pressure = units.ParsePressure(up, pressure);
                         }
                         row.flow = units.ParseFlow(uf, GetMemberText(cells, "Flow", "0"));
                         if (sprayOrRotor) {
                           row.arc = units.ParseValue(kUnitAngleDeg, GetMemberText(cells, "Arc", "0"));
                           row.precipitationTri = units.ParseVelocity(ut, GetMemberText(cells, "Prec. Rate-tri", "0"));
                           row.precipitationRect = units.ParseVelocity(ur, GetMemberText(cells, "Prec. Rate-rect", "0"));
                           TXString radius = GetMemberText(cells, "Radius", "0");
                           if (!schema ||
                               !schema->ParseValuePair(radius, 0, rc, row.radiusIsPair, row.radius, row.radius2)) {
                             row.radiusIsPair = false;
                             row.radius = row.radius2 = units.ParseDistance(ud, radius);
                           } else if (!row.radiusIsPair) {
                             // A single radius fills both fields, so later code can use radius2
                             // without checking radiusIsPair.
                             row.radius2 = row.radius;
                           }
                         }
                         fRows.push_back(row);
                         // A pressure pair becomes two rows that differ only in pressure: a cell
                         // holding 200 and 300 gives one row at each, with the same flow and
                         // radii.
                         if (pressurePair) {
                           row.pressure = second;
                           fRows.push_back(row);
                         }
                       });
  // Arcs that are nearly equal count as one group, ordered inside by pressure, and equal rows keep
  // their table order. The lookups rely on this order, and fRows.back() is therefore the highest
  // pressure of the widest arc.
  std::stable_sort(fRows.begin(), fRows.end(), [](const SPerformanceRow& a, const SPerformanceRow& b) {
    if (!DoublesAreNearlyEqual(a.arc, b.arc)) return a.arc < b.arc;
    return a.pressure < b.pressure;
  });
}

bool CDataOutlet::HasPerformance() {
  LoadPerformance();
  return !fRows.empty();
}

double CDataOutlet::GetNormalizedArc() {
  double arc = GetReal("Nozzle Arc");
  // Taking the turns away one by one never ends for an infinite arc (it has
  // none to lose) and all but hangs the host for a huge stored one: the
  // infinite arc is answered as it is, a huge one loses its turns at once.
  if (!std::isfinite(arc)) return arc;
  // Leaves between one and two turns for the loop to finish: 720090 loses 1999 turns here and
  // becomes 450, then 90 in the loop. An arc of exactly 360 stays 360, and negative arcs pass
  // unchanged.
  if (arc > 360.0 * 1000) arc -= 360 * (std::floor(arc / 360) - 1);
  while (ClearlyAbove(arc, 360)) arc -= 360;
  return arc;
}

bool CDataOutlet::UsesRow(const SPerformanceRow& row, double arc) const {
  // A row without an arc serves every outlet; any other row serves arcs up to its own. A 180
  // degree row is used for 90 and 180 but not for 270.
  return IsNearlyZero(row.arc) || DoublesAreNearlyEqual(row.arc, arc) || row.arc > arc;
}

// Finds the pressure that gives the wanted radius, by looking the table up backwards, and writes
// the matching flow and radius. The radius takes millimetres and the arc degrees.
void CDataOutlet::SetRadiusAndArc(double radius, double arc) {
  LoadPerformance();
  SetText("Nozzle Arc Pattern", "Arc");
  // An emitter has no throw, so the arguments are replaced by a full circle of radius zero, and
  // its recommended pressure becomes the input pressure that is looked up below.
  if (fType == kEmitter) {
    SetReal("Input Pressure", GetReal("Nozzle Recom Pressure"));
    arc = 360;
    radius = 0;
  }
  // Must be written before the lookup, because GetNormalizedArc reads the arc back from the
  // record.
  SetReal("Nozzle Arc", arc);
  double r = radius / 1000;
  // With no table there is nothing to derive pressure or flow from, so only the radii are stored.
  if (fRows.empty()) {
    SetReal("Radius", r);
    SetReal("Radius2", r);
    return;
  }
  double pressure = 0, flow = 0, outRadius = 0;
  LookupSpan span;
  if (fType == kEmitter) {
    pressure = GetReal("Input Pressure");
    span = FindSpan(fRows, pressure, [](const SPerformanceRow& x) { return x.pressure; });
    if (span.upper >= 0) flow = span.Mix(fRows, [](const SPerformanceRow& x) { return x.flow; });
  } else {
    double normalized = GetNormalizedArc();
    span = FindSpan(
        fRows, r, [](const SPerformanceRow& x) { return x.radius; },
        [&](const SPerformanceRow& x) { return UsesRow(x, normalized); });
    if (span.upper >= 0) {
      pressure = span.Mix(fRows, [](const SPerformanceRow& x) { return x.pressure; });
      flow = span.Mix(fRows, [](const SPerformanceRow& x) { return x.flow; });
      outRadius = span.Mix(fRows, [](const SPerformanceRow& x) { return x.radius; });
    }
  }
  // No span was found, so the last row of the whole table stands in.
  if (span.upper < 0) {
    pressure = fRows.back().pressure;
    flow = fRows.back().flow;
    outRadius = fRows.back().radius;
  }
  SetReal("Input Pressure", pressure);
  SetReal("Flow", flow);
  // The radius stored is the one the table yields, which can differ from the one asked for.
  SetReal("Radius", outRadius);
  SetReal("Radius2", outRadius);
}

// Finds the table row that covers the wanted width and length and writes pressure, flow and both
// radii from it. Signs of the dimensions are ignored, so a drag to the negative side gives the
// same size.
void CDataOutlet::SetStripSize(int32_t kind, double width, double length) {
  LoadPerformance();
  SetReal("Nozzle Arc", 0);
  // A kind outside 1 to 5 would index past the patterns, so it is stored as "Arc".
  SetText("Nozzle Arc Pattern", kind >= 1 && kind <= 5 ? kStripPatterns[kind - 1] : "Arc");
  double w = std::fabs(width) / 1000, l = std::fabs(length) / 1000;
  if (fRows.empty()) {
    SetReal("Radius", w);
    SetReal("Radius2", l);
    return;
  }
  double p = GetReal("Input Pressure");
  const SPerformanceRow* previous = nullptr;
  const SPerformanceRow* match = nullptr;
  for (const SPerformanceRow& row : fRows) {
    // A row matches only when it reaches both the width and the length; the last row that falls
    // short before it becomes the lower end of the interpolation.
    bool below = ClearlyBelow(row.arc, 0) || ClearlyBelow(row.radius, w) || ClearlyBelow(row.radius2, l);
    if (below) {
      previous = &row;
      continue;
    }
    match = &row;
    break;
  }
  double pressure = p, flow = 0, radius = 0, radius2 = 0;
  if (match) {
    // When the very first row matches, the interpolation starts from a row of zeros.
    SPerformanceRow zero;
    const SPerformanceRow& a = previous ? *previous : zero;
    // The width alone sets the fraction, and the length follows from it: between radii 3 and 5 a
    // width of 4 gives 0.5, so every value lies halfway. Equal radii would divide by zero, so they
    // take the lower row.
    double t = DoublesAreNearlyEqual(match->radius, a.radius) ? 0 : (w - a.radius) / (match->radius - a.radius);
    pressure = a.pressure + t * (match->pressure - a.pressure);
    flow = a.flow + t * (match->flow - a.flow);
    radius = a.radius + t * (match->radius - a.radius);
    // With no matching row the last row is used and the input pressure stays; if that pressure is
    // zero as well, flow and radii are written as zero.
    radius2 = a.radius2 + t * (match->radius2 - a.radius2);
  } else if (!IsNearlyZero(p)) {
    flow = fRows.back().flow;
    radius = fRows.back().radius;
    radius2 = fRows.back().radius2;
  }
  SetReal("Input Pressure", pressure);
  SetReal("Flow", flow);
  SetReal("Radius", radius);
  SetReal("Radius2", radius2);
}

void CDataOutlet::GetPerformanceAtPressure(double pressure, bool useOwnValues, double& flow, double& radius,
                                           double& radius2) {
  GetPerformanceTable().GetPerformanceAtPressure(pressure, useOwnValues, flow, radius, radius2);
}

// Gathers what a lookup needs into a value that no longer depends on the record, so repeated
// calculations avoid reading parameters again.
CDataOutlet::SPerformanceTable CDataOutlet::GetPerformanceTable() {
  SPerformanceTable table;
  // The regulated pressure comes from the body for a spray and from the nozzle for a rotor; an
  // emitter is not regulated here.
  if (fType == kSpray && GetBool("Body Pressure Regulation")) {
    table.regulates = true;
    table.recommended = GetReal("Body Recom Pressure");
  } else if (fType == kRotor && GetBool("Nozzle Pressure Regulation")) {
    table.regulates = true;
    table.recommended = GetReal("Nozzle Recom Pressure");
  }
  LoadPerformance();
  table.hasRows = !fRows.empty();
  if (!table.hasRows) {
    table.flow = GetReal("Flow");
    table.radius = GetReal("Radius");
    table.radius2 = GetReal("Radius2");
    return table;
  }
  const double normalized = GetNormalizedArc();
  for (const SPerformanceRow& row : fRows)
    if (UsesRow(row, normalized)) table.rows.push_back(row);
  // Taken from all rows and not just the used ones, so there is an answer even when the arc is
  // wider than every row's.
  table.last = fRows.back();
  return table;
}

void CDataOutlet::SPerformanceTable::GetPerformanceAtPressure(double pressure, bool useOwnValues, double& outFlow,
                                                              double& outRadius, double& outRadius2) const {
  outFlow = outRadius = outRadius2 = 0;
  double p = pressure;
  // Regulation only lowers the pressure: with a recommended 200, an input of 300 is looked up at
  // 200 and one of 150 stays at 150.
  if (regulates && ClearlyBelow(recommended, p)) p = recommended;
  if (!hasRows) {
    // Without rows the outlet's own design values are the answer if the caller wants them,
    // otherwise the results stay zero.
    if (useOwnValues) {
      outFlow = flow;
      outRadius = radius;
      outRadius2 = radius2;
    }
    return;
  }
  // The rows the arc does not use are left out already.
  LookupSpan span = FindSpan(rows, p, [](const SPerformanceRow& x) { return x.pressure; });
  if (span.upper < 0) {
    outFlow = last.flow;
    outRadius = last.radius;
    outRadius2 = last.radius2;
    return;
  }
  outFlow = span.Mix(rows, [](const SPerformanceRow& x) { return x.flow; });
  outRadius = span.Mix(rows, [](const SPerformanceRow& x) { return x.radius; });
  outRadius2 = span.Mix(rows, [](const SPerformanceRow& x) { return x.radius2; });
}

void CDataOutlet::UpdateDesignFromPressure() {
  double flow = 0, radius = 0, radius2 = 0;
  // Asks for the own values, so an outlet without a table keeps its design flow and radii instead
  // of having them overwritten with zeros.
  GetPerformanceAtPressure(GetReal("Input Pressure"), true, flow, radius, radius2);
  SetReal("Flow", flow);
  SetReal("Radius", radius);
  SetReal("Radius2", radius2);
}

void CDataOutlet::SetCalculatedPressure(double pressure) { SetCalculatedPressure(pressure, GetPerformanceTable()); }

double CDataOutlet::SetCalculatedPressure(double pressure, const SPerformanceTable& table) {
  double flow = 0, radius = 0, radius2 = 0;
  // Does not fall back to the design values: without table rows the calculated flow and radii
  // become zero. The pressure is stored as it came in, not as capped by regulation.
  table.GetPerformanceAtPressure(pressure, false, flow, radius, radius2);
  SetCalculatedValues(pressure, flow, radius, radius2);
  return flow;
}

void CDataOutlet::SetCalculatedValues(double pressure, double flow, double radius, double radius2) {
  SetReal("Calc Input Pressure", pressure);
  SetReal("Calc Flow", flow);
  SetReal("Calc Radius", radius);
  SetReal("Calc Radius2", radius2);
}

void CDataOutlet::ResetCalculated(bool keep) {
  // The values are cleared only if the caller does not keep them and ShouldReset agrees.
  if (keep || !ShouldReset(false)) return;
  for (const char* name : {"Calc Input Pressure", "Calc Flow", "Calc Radius", "Calc Radius2"}) SetReal(name, 0);
}

// Makes up a table for a nozzle that has none of its own, with pressure rising by a fixed step and
// flow by an even increment. The rows are cleared first, so every early return leaves an empty
// list.
void CDataOutlet::BuildDefaultPerformance(std::vector<CatalogRow>& rows) {
  rows.clear();
  // Read from the text and not from fType, which limits it to 0 to 2 and keeps both tables below
  // in range.
  int32_t type = OutletTypeOf(GetText("Type"));
  static const ECatalogDef kDefs[] = {kCatalogOutletSprayNozzles, kCatalogOutletRotors, kCatalogOutletEmitters};
  ICatalog* catalog = GetCatalog(kDefs[type]);
  ICatalog* data = catalog ? catalog->GetPerformanceCatalog() : nullptr;
  if (!data || !data->GetSchema()) return;
  // One line for each type, in EType order: lowest and highest pressure, then the two flows whose
  // difference is spread over the steps.
  static const double kDefaults[3][4] = {{68.9475728, 482.6330096, 2.27124, 7.5708},
                                         {68.9475728, 413.6854368, 3.7854, 15.1416},
                                         {206.8427184, 620.5281552, 3.7854, 7.5708}};
  const double* d = kDefaults[type];
  double minimum = GetReal("Nozzle Min Pressure"), maximum = GetReal("Nozzle Max Pressure");
  // The nozzle's own range is used only if it has a lower end and a clearly higher upper end.
  // Otherwise the type's defaults apply, widened to take in an extreme recommended pressure: for a
  // spray, 50 gives 50 to 482.63 and 700 gives 68.95 to 700.
  if (IsNearlyZero(minimum) || !ClearlyAbove(maximum, minimum)) {
    double recommended = GetReal("Nozzle Recom Pressure");
    minimum = ClearlyAbove(recommended, d[0]) ? d[0] : recommended;
    maximum = ClearlyBelow(recommended, kHighestDefault) ? d[1] : recommended;
  }
  CUnitsServiceRef units;
  if (!units) return;
  ICatalogSchema* schema = data->GetSchema();
  size_t columns = schema->GetColumns().size();
  int64_t pc = schema->FindColumn("Pressure"), fc = schema->FindColumn("Flow");
  int64_t tc = schema->FindColumn("Prec. Rate-tri"), rc = schema->FindColumn("Prec. Rate-rect");
  int32_t up = 0, uf = 0, ut = 0, ur = 0;
  data->GetPressureUnit("Pressure", up);
  data->GetFlowUnit("Flow", uf);
  data->GetVelocityUnit("Prec. Rate-tri", ut);
  data->GetVelocityUnit("Prec. Rate-rect", ur);
  double steps = (maximum - minimum) / kPressureStep;
  // A range whose width is no finite number (ends so far apart that their
  // difference overflows, or an undefined end) has no increment that walks
  // across it: the walk would never reach its end, so it builds no rows.
  if (IsNearlyZero(steps) || !std::isfinite(steps)) return;
  // For the spray defaults the range is 6 steps wide, so the flow grows by 5.29956 / 6 = 0.88326 a
  // row, and the walk yields 7 rows because both ends are included.
  double increment = (d[3] - d[2]) / steps;
  double flow = d[2] + increment;
  // The range comes from a catalogue file: a stored range of millions of
  // steps would hang the host and fill its memory with rows, so the walk is
  // bounded at a thousand steps, already far beyond any nozzle.
  for (int guard = 0; (minimum < maximum || DoublesAreNearlyEqual(minimum, maximum)) && guard < 1000; ++guard) {
    CatalogRow row(columns);
    auto put = [&](int64_t column, int32_t kind, int32_t unit, double value) {
      // FindColumn may find no such column; that value is then left out and the rest of the row is
      // still built.
      if (column < 0 || size_t(column) >= columns) return;
      TXString text;
      switch (kind) {
        case kUnitPressure:
          units->FormatPressure(unit, value, text, true);
          break;
        case kUnitFlow:
          units->FormatFlow(unit, value, text, true);
          break;
        default:
          units->FormatVelocity(unit, value, text, true);
          break;
      }
      row[size_t(column)] = text;
    };
    put(pc, kUnitPressure, up, minimum);
    put(fc, kUnitFlow, uf, flow);
    // No precipitation is derived here; both columns get a formatted zero so that their cells are
    // not left empty.
    put(tc, kUnitVelocity, ut, 0);
    put(rc, kUnitVelocity, ur, 0);
    rows.push_back(row);
    flow += increment;
    minimum += kPressureStep;
  }
}

}  // namespace Irrigation::Data

/*
 * Indexes the catalogue rows of an outlet's manufacturer and series by radius and arc, then snaps
 * values, finds rows and lists choices from that index. Initialize must succeed first: it fills
 * the rows, the keyed map and two sorted lists that point into the map, and the other queries only
 * read them. Strips share the structure, with width and length in the radius key and the strip
 * kind in the arc key.
 */
#include "data/DataOutletSearchContext.h"

#include <algorithm>
#include <cmath>

#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "data/CatalogDefs.h"
#include "data/DataOutlet.h"
#include "data/IrrigationUnits.h"

namespace Irrigation::Data {

namespace {
// These three tables run in parallel: index k stands for strip kind k + 1, the number kept in the
// keys and used by CDataOutlet.
const char* const kStripKeys[] = {"param_ArcPattern_StripLeft", "param_ArcPattern_StripRight",
                                  "param_ArcPattern_StripSide", "param_ArcPattern_StripCenter",
                                  "param_ArcPattern_StripEnd"};
const char* const kStripNames[] = {"Strip Left", "Strip Right", "Strip Side", "Strip Center", "Strip End"};
const char* const kStripAliases[] = {"Left Corner", "Right Corner", "Side Strip", "Center Strip", "End Strip"};

bool AtMost(double a, double b) { return a < b || DoublesAreNearlyEqual(a, b); }
}  // namespace

using Key = CDataOutletSearchContext::SSearchKey;

// Plain keys come before strips. A range lies below or above another key only when it is clear of
// it: 60 sorts before 90-270 and 300 after it, while 180 is neither. A lookup by this order
// therefore lets a single value meet the range that holds it.
bool Key::operator<(const SSearchKey& o) const {
  if (isStrip != o.isStrip) return !isStrip;
  if (isPair && o.isPair) {
    if (ClearlyBelow(first, o.first)) return true;
    if (ClearlyAbove(first, o.first)) return false;
    return ClearlyBelow(second, o.second);
  }
  if (!isPair && o.isPair) return ClearlyAbove(o.first, first);
  if (isPair && !o.isPair) return ClearlyAbove(o.first, second);
  return ClearlyBelow(first, o.first);
}

// Stricter than the order: a single 180 does not equal 90-270, because both must be of the same
// form.
bool Key::operator==(const SSearchKey& o) const {
  return isPair == o.isPair && isStrip == o.isStrip && DoublesAreNearlyEqual(first, o.first) &&
         (!isPair || DoublesAreNearlyEqual(second, o.second));
}

CDataOutletSearchContext::CDataOutletSearchContext() {
  for (int i = 0; i < 5; ++i) fStripNames[i] = TXModuleStringResource("ExtOutlet", kStripKeys[i], 2);
}

bool CDataOutletSearchContext::Initialize(KDObjectHandle outlet) {
  CDataOutlet record(outlet);
  // Indexed by the outlet's type, so the order must follow the type numbers.
  static const ECatalogDef kDefs[] = {kCatalogOutletSprayNozzles, kCatalogOutletRotors, kCatalogOutletEmitters};
  int32_t type = record.GetType();
  ICatalog* catalog = GetCatalog(kDefs[type]);
  if (!catalog || !catalog->GetSchema()) return false;
  YCOMPtr<IDataCatalog> service = QueryHostInterface<IDataCatalog>(IID_IDataCatalog);
  if (!service) return false;
  CatalogRow current;
  catalog->ReadRecordValues(current, record);
  CatalogCriteria criteria{{"Manufacturer", record.GetText("Nozzle Manufacturer")},
                           {"Series", record.GetText("Nozzle Series")}};
  service->FindRows(catalog, fRows, criteria);
  ICatalogSchema* schema = catalog->GetSchema();
  // Emitters have no radius or arc columns to look up. Their rows are then all skipped below, both
  // lists stay empty and Initialize returns false.
  bool keyed = type != CDataOutlet::kEmitter;
  int64_t rc = keyed ? schema->FindColumn("Radius") : -1, ac = keyed ? schema->FindColumn("Arc") : -1;
  int64_t pc = schema->FindColumn("Pressure Compensating"), nc = schema->FindColumn("Non-potable");
  int64_t sc = type == CDataOutlet::kSpray ? schema->FindColumn("Spray Pattern") : -1;
  // Gives null for a column that was not found and for a row too short to have it.
  auto cell = [](const CatalogRow& row, int64_t c) -> const TXString* {
    return c >= 0 && size_t(c) < row.size() ? &row[size_t(c)] : nullptr;
  };
  fHasStrips = false;
  fKeys.clear();
  for (size_t i = 0; i < fRows.size(); ++i) {
    const CatalogRow& row = fRows[i];
    const TXString* radiusCell = cell(row, rc);
    const TXString* arcCell = cell(row, ac);
    if (!radiusCell || !arcCell) continue;
    SSearchKey radius, arc;
    if (!schema->ParseValuePair(*radiusCell, 0, rc, radius.isPair, radius.first, radius.second)) continue;
    if (!schema->ParseValuePair(*arcCell, 0, ac, arc.isPair, arc.first, arc.second)) continue;
    // Lengths are kept in millimetres here; ListRadii divides by 1000 again before formatting.
    radius.first *= 1000;
    radius.second *= 1000;
    int32_t strip = 0;
    if (const TXString* pattern = cell(row, sc)) {
      // A pattern may be stored under its fixed name, its localized name or an alias. The first
      // match ends the search, and 0 means an ordinary arc.
      for (int k = 0; k < 5 && strip == 0; ++k)
        if (*pattern == kStripNames[k] || *pattern == fStripNames[k] || *pattern == kStripAliases[k]) strip = k + 1;
    }
    if (strip != 0) {
      radius.isStrip = true;
      // For a strip the kind takes the place of the parsed arc, so strips of one kind share an arc
      // key and differ by size.
      arc = {true, double(strip), double(strip), true};
    }
    KeyPair pair{radius, arc};
    auto found = fKeys.find(pair);
    // When several rows share a key, the first that agrees with the outlet's pressure compensation
    // and non-potable values stays. Until one does, a later row replaces an earlier one: of rows
    // 4, 7 and 9 with only 7 agreeing, 7 is kept; with none agreeing, 9.
    if (found == fKeys.end() || !found->second.matchesCurrent) {
      const TXString *p = cell(row, pc), *n = cell(row, nc), *cp = cell(current, pc), *cn = cell(current, nc);
      bool matches = p && n && cp && cn && *p == *cp && *n == *cn;
      fKeys[pair] = {int64_t(i), matches, strip};
    }
    if (strip != 0) fHasStrips = true;
    if (strip == 0 && !fHasArcs) fHasArcs = true;
  }
  fRadii.clear();
  fArcs.clear();
  // The lists hold pointers to the map's entries, so the map must be complete before this loop and
  // unchanged afterwards.
  for (const auto& [pair, entry] : fKeys) {
    fRadii.push_back({pair.first, &pair, &entry});
    fArcs.push_back({pair.second, &pair, &entry});
  }
  auto byKey = [](const SListed& a, const SListed& b) { return a.key < b.key; };
  std::stable_sort(fRadii.begin(), fRadii.end(), byKey);
  std::stable_sort(fArcs.begin(), fArcs.end(), byKey);
  return !fRadii.empty() || !fArcs.empty();
}

bool CDataOutletSearchContext::Passes(const SSearchKey& key, const SSearchKey* filter) {
  if (!filter) return true;
  if (key == *filter) return true;
  // A range passes if it holds the filter's value, limits included: 90-270 passes for 180 and for
  // 270.
  return key.isPair && AtMost(key.first, filter->first) && AtMost(filter->first, key.second);
}

// Walks the ascending list and rounds up to the next size on offer, or down to the largest when
// the value exceeds them all. With 3000, 4000 and 5000, a value of 3200 gives 4000 and 6000 gives
// 5000. Within a range the value is kept: for 90-270, 180 stays, 60 becomes 90 and 300 becomes 270
// unless a later entry goes further.
double CDataOutletSearchContext::Snap(const std::vector<SListed>& list, bool radiusList, double value,
                                      const SSearchKey* filter) const {
  double x = std::fabs(value), best = 0;
  bool found = false;
  for (const SListed& e : list) {
    // A strip's key holds a size or a kind, not a radius or an angle, so it cannot serve here.
    if (e.key.isStrip) continue;
    const SSearchKey& other = radiusList ? e.pair->second : e.pair->first;
    if (!Passes(other, filter)) continue;
    if (!e.key.isPair) {
      if (e.key.first > best) {
        best = e.key.first;
        found = true;
      }
      if (best > x || DoublesAreNearlyEqual(best, x)) break;
    } else if (AtMost(e.key.first, x) && AtMost(x, e.key.second)) {
      best = x;
      found = true;
      break;
    } else if (ClearlyAbove(e.key.first, x)) {
      best = e.key.first;
      found = true;
      break;
    } else {
      best = e.key.second;
      found = true;
    }
  }
  // The search runs on the absolute value, and the sign returns here, so a negative sweep stays
  // negative. Without a usable entry the value comes back unsnapped.
  return found ? std::copysign(best, value) : value;
}

double CDataOutletSearchContext::SnapRadius(double value, const SSearchKey* arc) const {
  return Snap(fRadii, true, value, arc);
}

double CDataOutletSearchContext::SnapArc(double value, const SSearchKey* radius) const {
  return Snap(fArcs, false, value, radius);
}

// Snaps one side of a strip while the other stays fixed, among strips of the same kind. The pair
// holds width first and length second, and the flag decides which one is sought.
double CDataOutletSearchContext::SnapStrip(double value, int32_t kind, const double* other, bool width) const {
  double x = std::fabs(value), best = 0;
  bool found = false;
  for (const SListed& e : fRadii) {
    if (e.entry->stripKind != kind || !(e.key.isPair || e.key.isStrip)) continue;
    double fixed = width ? e.key.second : e.key.first, candidate = width ? e.key.first : e.key.second;
    // Given a fixed side, the entries left have ascending candidates, so the loop may stop at the
    // first that reaches x: of widths 1200, 1500 and 1800, a value of 1600 gives 1800.
    if (other && !DoublesAreNearlyEqual(fixed, *other)) continue;
    if (candidate > best) {
      best = candidate;
      found = true;
    }
    if (best > x || DoublesAreNearlyEqual(best, x)) break;
  }
  return found ? std::copysign(best, value) : value;
}

double CDataOutletSearchContext::SnapStripWidth(double value, int32_t kind, const double* length) const {
  return SnapStrip(value, kind, length, true);
}

double CDataOutletSearchContext::SnapStripLength(double value, int32_t kind, const double* width) const {
  return SnapStrip(value, kind, width, false);
}

const CatalogRow* CDataOutletSearchContext::RowOf(const SEntry& entry) const {
  return entry.row >= 0 && size_t(entry.row) < fRows.size() ? &fRows[size_t(entry.row)] : nullptr;
}

const CatalogRow* CDataOutletSearchContext::FindRow(const SSearchKey& radius, const SSearchKey& arc) const {
  // The row returned belongs to fRows, so the pointer holds only until the next Initialize.
  auto it = fKeys.find({radius, arc});
  return it == fKeys.end() ? nullptr : RowOf(it->second);
}

// Prefers the row with exactly this radius and arc. Failing that, it returns the last row seen
// with the radius, and null if the radius is not listed. An arc stored as a range does not count
// as exact.
const CatalogRow* CDataOutletSearchContext::FindRowByRadius(const SSearchKey& radius, double arc) const {
  const CatalogRow* remembered = nullptr;
  for (const SListed& e : fRadii) {
    if (!(e.key == radius) || !RowOf(*e.entry)) continue;
    remembered = RowOf(*e.entry);
    if (e.pair->second == SSearchKey::Single(arc)) return remembered;
  }
  return remembered;
}

// The mirror of FindRowByRadius: the arc must match, and an exact radius decides among its rows.
const CatalogRow* CDataOutletSearchContext::FindRowByArc(const SSearchKey& arc, double radius) const {
  const CatalogRow* remembered = nullptr;
  for (const SListed& e : fArcs) {
    if (!(e.key == arc) || !RowOf(*e.entry)) continue;
    remembered = RowOf(*e.entry);
    if (e.pair->first == SSearchKey::Single(radius)) return remembered;
  }
  return remembered;
}

void CDataOutletSearchContext::ListRadii(const SSearchKey* arc, const ListCallback& callback) const {
  CUnitsServiceRef units;
  if (!units) return;
  const SSearchKey* previous = nullptr;
  for (const SListed& e : fRadii) {
    // Equal keys stand next to each other in the sorted list, so comparing with the previous entry
    // is enough to offer a radius once.
    bool repeated = previous && e.key == *previous;
    previous = &e.key;
    if (repeated) continue;
    // With an arc given, a radius is offered only if the map has an entry for the two together.
    if (arc && !fKeys.count({e.key, *arc})) continue;
    TXString text;
    units->FormatValue(kUnitDimDistance, e.key.first / 1000, text, !e.key.isPair);
    if (e.key.isPair) {
      // Two numbers mean different things: a strip's are its width and length, otherwise they are
      // the limits of a range, hence the separate delimiters.
      text += TXModuleStringResource("ExtOutlet",
                                     e.key.isStrip ? "RaidusOrArcValueDelimiterPair" : "RaidusOrArcValueDelimiterRange", 2);
      TXString second;
      units->FormatValue(kUnitDimDistance, e.key.second / 1000, second, true);
      text += second;
    }
    if (e.key.isStrip) text += TXModuleStringResource("ExtOutlet", "RadiusValueStripSuffix", 2);
    callback(text, e.key);
  }
}

void CDataOutletSearchContext::ListArcs(const SSearchKey* radius, const ListCallback& callback) const {
  CUnitsServiceRef units;
  if (!units) return;
  const SSearchKey* previous = nullptr;
  for (const SListed& e : fArcs) {
    bool repeated = previous && DoublesAreNearlyEqual(e.key.first, previous->first);
    previous = &e.key;
    // A strip's arc key holds a kind rather than degrees; ListStripPatterns offers those.
    if (repeated || e.key.isStrip) continue;
    if (radius && !fKeys.count({*radius, e.key})) continue;
    TXString text;
    units->FormatValue(kUnitAngleDeg, e.key.first, text, !e.key.isPair);
    if (e.key.isPair) {
      TXString second;
      units->FormatValue(kUnitAngleDeg, e.key.second, second, true);
      text += "-";
      text += second;
    }
    callback(text, e.key);
  }
}

// Offers the strip kinds found in the catalogue, in ascending order of kind. With a radius key
// given, which for a strip is its width and length, a kind must exist in that size.
void CDataOutletSearchContext::ListStripPatterns(const SSearchKey* radius, const ListCallback& callback) const {
  const SSearchKey* previous = nullptr;
  for (const SListed& e : fArcs) {
    bool repeated = previous && DoublesAreNearlyEqual(e.key.first, previous->first);
    previous = &e.key;
    if (repeated || !e.key.isStrip) continue;
    if (radius && !fKeys.count({*radius, e.key})) continue;
    // The kind was stored as a double in the arc key. It is checked to be 1 to 5 before it picks a
    // name, and a kind whose text is empty is left out.
    int kind = int(e.key.first);
    if (kind < 1 || kind > 5) continue;
    TXString text = TXModuleStringResource("ExtOutlet", kStripKeys[kind - 1], 2);
    if (!text.IsEmpty()) callback(text, e.key);
  }
}

}  // namespace Irrigation::Data

// Unit conversions, line weights and user coordinates.
#include "kx/kxconversions.h"

#include <algorithm>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxunit.h"

namespace {

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

// The table entry at a 0-based index, 0 when unread or outside the table.
int32_t TableEntry(CallBackBlock* doc, int32_t index) {
  if (index < 0 || index > 99) return 0;
  if (kx_table_weight_preference(doc) > 99) return 0;
  // The preference is written into a zeroed buffer of 1000 bytes, and one entry is one byte, so a
  // weight read from the table lies between 0 and 255.
  std::vector<uint8_t> table(1000, 0);
  if (!JD_GetPreference(Cb(doc), 51, table.data())) return 0;
  return table[size_t(index)];
}

int32_t RoundedPoints(double points) {
  int32_t r = kx_round(points);
  // A failed rounding (-9876) and results below 1 become 1, so a weight that exists does not
  // vanish.
  return (r == -9876 || r < 1) ? 1 : r;
}

}  // namespace

double kx_mm_per_point() { return 25.4 / 72; }
double kx_inch_to_mm_checked(const double& v) { return kx_is_undefined(v) ? -9876.0 : kx_inch_to_mm(v); }
double kx_divide_by_1000(const double& v) { return kx_is_undefined(v) ? -9876.0 : v * 0.001; }
double kx_identity(const double& v) { return kx_is_undefined(v) ? -9876.0 : v; }
double kx_identity_unchecked(double v) { return v; }
double kx_mils_to_mm(double v) { return v * 0.001 * 25.4; }
double kx_inch_to_metre(double v) { return kx_is_undefined(v) ? v : v * 0.0254; }
double kx_metre_to_inch(double v) { return kx_is_undefined(v) ? v : v / 0.0254; }

// One mil is 0.072 points. 20 mils are 1.44 points and give 1; 3 mils are 0.216 and are raised to
// 1. Zero and negative weights give 0.
int32_t kx_mils_to_points(int32_t mils) {
  if (mils < 1) return 0;
  return RoundedPoints(mils * 0.072);
}
int32_t kx_points_to_mils(int32_t points) {
  if (points < 1) return 0;
  // The factor is 1000 / 72. One point gives 14 mils, and 14 mils (1.008 points) lead back to 1
  // point.
  return kx_round(points * 13.88888888888889);
}
int32_t kx_points_real_to_mils(const double& points) {
  // Written as a negation so that NaN is refused too, together with zero, negative values and the
  // undefined marker.
  if (!(points > 0)) return 0;
  return kx_round(points * 13.88888888888889);
}

void kx_mm_to_document_length(CallBackBlock*, double& v) {
  // Values below 0.0001, which includes negative ones, stay in millimetres as they are; the caller
  // gets no sign that nothing was converted.
  if (!kx_is_defined(v) || v < 0.0001) return;
  kxunit units;
  units.load_document_units();
  v = v / units.mm_per_unit();
}
void kx_mm3_to_document_volume(CallBackBlock*, double& v) {
  if (!kx_is_defined(v) || v < 0.0001) return;
  kxunit units;
  units.load_document_units();
  double m = units.mm_per_unit();
  // A volume needs the length factor three times: at 10 mm per unit, 5000 mm3 become 5.
  v = v / (m * m * m);
}

// By host, a weight the host's table covers (at most 255 mils) is taken in
// the host's own steps, so that KX texts show what the host draws.
double kx_line_weight_to_mm(int32_t mils, bool byHost) {
  if (byHost && mils >= 0 && mils <= 255 && gSDK) return gSDK->LineWeightToHundredths(int16_t(mils), byHost) * 0.01;
  return mils * 0.001 * 25.4;
}
// Weights below 1 give 0; others end above 0 and at most at 800. Without the host's steps 20 mils
// give 1.44 points, and 12000 mils would give 864 and are cut to 800. A host answer of 0 is raised
// to 1.
double kx_line_weight_to_points(int32_t mils, bool byHost) {
  if (mils < 1) return 0;
  double points = byHost && mils <= 255 && gSDK ? gSDK->LineWeightToSixteenths(int16_t(mils), byHost) * 0.0625
                                                : mils * 0.072;
  points = std::min(points, 800.0);
  return points > 0 ? points : 1.0;
}

int16_t kx_table_weight_preference(CallBackBlock* doc) {
  int16_t p = kx_get_preference_short(Cb(doc), 87);
  // The stored preference is taken one lower and held at 0, so stored values 0 and 1 both give 0.
  return int16_t(std::max(p - 1, 0));
}
int32_t kx_table_weight_points(CallBackBlock* doc, int16_t index) {
  int32_t entry = TableEntry(doc, index);
  // An entry of 0, whether stored or unreadable, draws as 1 point here, while kx_table_weight_mm
  // gives 0 for the same entry.
  if (entry == 0) return 1;
  return std::clamp(RoundedPoints(entry * 0.072), 1, 300);
}
double kx_table_weight_mm(CallBackBlock* doc, int16_t index) { return TableEntry(doc, index) * 25.4 / 1000; }
double kx_table_weight_host(CallBackBlock* doc, int16_t index) {
  if (index < 0) return 0;
  return JD_Routine556(Cb(doc), int16_t(TableEntry(doc, index))) * 0.01;
}
// Numbers count from 1 and table indexes from 0, so number 1 reads entry 0; numbers outside 1 to
// 99 give 0.
int32_t kx_table_weight_mils(CallBackBlock* doc, int16_t number) {
  return number >= 1 && number <= 99 ? TableEntry(doc, number - 1) : 0;
}
// A weight of 0 counts as given here and is returned; a negative weight sends the lookup to the
// table.
int32_t kx_weight_or_table_mils(CallBackBlock* doc, int16_t weight, int16_t number) {
  return weight >= 0 ? weight : kx_table_weight_mils(doc, number);
}
int32_t kx_weight_or_table_points(CallBackBlock* doc, int16_t weight, int16_t number) {
  // Unlike the mils version, a weight of 0 also goes on to the table. Number 0 must be caught
  // first, as index -1 would come back as 1 point.
  if (weight > 0) return kx_mils_to_points(weight);
  if (number == 0) return 0;
  return kx_table_weight_points(doc, int16_t(number - 1));
}

// The frame conversion comes first and the origin is subtracted from its result.
// kx_from_user_point undoes the two steps in the opposite order, so a round trip needs the same
// flag in both calls.
void kx_to_user_point(CallBackBlock* doc, WorldPt& p, bool subtractOrigin) {
  CallBackBlock* c = Cb(doc);
  JD_ConvertPointToUserFrame(c, &p);
  WorldPt origin;
  if (subtractOrigin && JD_GetUserOrigin(c, &origin)) p.x -= origin.x, p.y -= origin.y;
}
void kx_from_user_point(CallBackBlock* doc, WorldPt& p, bool addOrigin) {
  CallBackBlock* c = Cb(doc);
  WorldPt origin;
  if (addOrigin && JD_GetUserOrigin(c, &origin)) p.x += origin.x, p.y += origin.y;
  JD_ConvertPointFromUserFrame(c, &p);
}

// ---- text sizes ----
namespace {
CallBackBlock* Host(CallBackBlock* doc) { return doc ? doc : gHostCallBack; }
}  // namespace

// World lengths in this group carry the module-wide length scale: functions that return one
// multiply by it, and functions that take one divide it out again.
double kx_points_to_world(CallBackBlock* doc, double points) {
  return kx_get_length_scale() * JD_PointsToWorld(Host(doc), points);
}
double kx_points_to_mm_via_world(CallBackBlock* doc, double points) {
  const double f = kx_get_length_scale();
  double inches = 0;
  JD_WorldToInchesAlt(Host(doc), kx_points_to_world(doc, points), &inches);
  // kx_points_to_world has already multiplied the scale in, so it is divided out before inches
  // become millimetres.
  return inches / f * 25.4;
}
double kx_world_to_points(CallBackBlock* doc, double world) {
  return double(kx_round(JD_WorldToPoints(Host(doc), world) / kx_get_length_scale()));
}
double kx_world_to_mm(CallBackBlock* doc, double world) {
  double inches = 0;
  JD_WorldToInches(Host(doc), world, &inches);
  return inches / kx_get_length_scale() * 25.4;
}
double kx_mm_to_world(CallBackBlock* doc, double mm) {
  double world = 0;
  JD_InchesToWorld(Host(doc), mm / 25.4, &world);
  return kx_get_length_scale() * world;
}
double kx_mm_to_points_via_world(CallBackBlock* doc, double mm) {
  return kx_world_to_points(doc, kx_mm_to_world(doc, mm));
}
// The result is a whole number of points, so the way back is not exact: 10 mm are 28.35 points,
// give 28, and return as about 9.88 mm.
double kx_mm_to_points(CallBackBlock*, double mm) { return double(kx_round(mm / kx_mm_per_point())); }
double kx_points_to_mm(CallBackBlock*, double points) { return kx_mm_per_point() * points; }

// Camera object data: defaults and derived parameters.
#include <cmath>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/GeData.h"
#include "tessera/ParamPath.h"
#include "tessera/RenderData.h"
#include "tessera/String.h"

namespace Tessera {
namespace {

// Fills a camera's container with its starting values and answers for parameters that are worked
// out from stored ones, such as the angles of view, the equivalent focal text and the preset
// choices. Reads and writes meet in the owner node's container: the angles and presets have no
// stored copy, so GetParameter computes them and SetParameter turns them back into the focal
// length or other value behind them. One set of preset tables serves both directions. Writing one
// of the three depth inputs also refreshes the two limits stored beside them. Both methods return
// false for an id they do not handle.
constexpr double kPi = 3.14159265358979323846;

struct Preset {
  int32_t index;
  double value;
};

// The preset tables; an index missing from a table has no value.
constexpr Preset kSensor[] = {{1, 4.8}, {2, 9.6}, {3, 36}, {4, 22}, {5, 52.5}};
constexpr Preset kFocal[] = {{1, 15}, {2, 25}, {3, 36}, {4, 50}, {5, 80}, {6, 135}, {7, 300}};
constexpr Preset kFNumbers[] = {{1, 1},   {2, 1.1},  {3, 1.2},  {4, 1.4},  {5, 1.6},  {6, 1.8},  {7, 2},
                                {8, 2.2}, {9, 2.5},  {10, 2.8}, {11, 3.2}, {12, 3.5}, {13, 4},   {14, 4.5},
                                {15, 5},  {16, 5.6}, {17, 6.3}, {18, 7.1}, {19, 8},   {20, 9},   {21, 10},
                                {22, 11}, {23, 13},  {24, 14},  {25, 16},  {26, 18},  {27, 20},  {28, 22}};
constexpr Preset kShutter[] = {{1, 0.001},    {2, 0.002},    {3, 0.004}, {4, 0.008}, {5, 1.0 / 60},
                               {6, 1.0 / 30}, {7, 1.0 / 15}, {8, 0.125}, {9, 0.25},  {11, 1},
                               {12, 2},       {13, 4},       {14, 8},    {15, 15},   {16, 30}};
constexpr Preset kIsoTable[] = {{1, 50}, {2, 100}, {3, 200}, {4, 400}, {5, 800}, {6, 1600}, {7, 3200}, {8, 6400}};
constexpr Preset kWhite[] = {{1, 2000}, {2, 3000}, {3, 4500}, {4, 5500}, {5, 6500}, {6, 7500}, {7, 9000}};

// Links a preset id to the float parameter it stands for. The count must equal the table's length,
// because both lookups use it as their only bound. The tolerance has to stay below the gap between
// entries: the shutter row uses 0.0001, as its first two times are just 0.001 apart.
struct PresetParam {
  int32_t presetId;
  int32_t valueId;
  const Preset* table;
  int32_t count;
  double tolerance;
};

constexpr PresetParam kPresets[] = {
    {CameraIds::kSensorPreset, CameraIds::kApertureWidth, kSensor, 5, 0.001},
    {CameraIds::kFocalPreset, CameraIds::kFocalLength, kFocal, 7, 0.001},
    {CameraIds::kFNumberPreset, CameraIds::kFNumber, kFNumbers, 28, 0.001},
    {CameraIds::kShutterPreset, CameraIds::kShutterTime, kShutter, 15, 0.0001},
    {CameraIds::kIsoPreset, CameraIds::kIso, kIsoTable, 8, 0.001},
    {CameraIds::kWhiteBalancePreset, CameraIds::kWhiteBalance, kWhite, 7, 0.001},
};

const PresetParam* FindPreset(int32_t id) {
  for (const PresetParam& p : kPresets)
    if (p.presetId == id) return &p;
  return nullptr;
}

// Returns the index of the first entry strictly closer than the tolerance, or 0, which no table
// uses as an index. An f-number of 2.8 gives 10, while 2.85 is 0.05 away from its nearest entry
// and gives 0.
int32_t MatchPreset(const PresetParam& p, double value) {
  for (int32_t i = 0; i < p.count; ++i)
    if (std::fabs(value - p.table[i].value) < p.tolerance) return p.table[i].index;
  return 0;
}

// Searches by index instead of subscripting, since indices start at 1 and may have gaps: the
// shutter table has no 10.
const Preset* PresetValue(const PresetParam& p, int32_t index) {
  for (int32_t i = 0; i < p.count; ++i)
    if (p.table[i].index == index) return &p.table[i];
  return nullptr;
}

// The defaults in the order a new camera's container keeps them.
enum Kind { kInt, kBool, kFloat, kVec, kLink };
// Integers and flags travel as doubles and are converted by kind in Init. For vector and link
// entries the value is not read.
struct Default {
  int32_t id;
  Kind kind;
  double value;
};
constexpr double kGreen = -1;  // marks the (0.77, 0.87, 0.81) vector
constexpr Default kDefaults[] = {
    {1001, kInt, 0},    {1160, kBool, 0},    {500, kFloat, 36},        {1006, kFloat, 36},      {1000, kFloat, 1},
    {1010, kFloat, 2000}, {1130, kLink, 0},  {1009, kBool, 0},         {1003, kInt, 0},         {1004, kInt, 0},
    {1161, kBool, 0},   {1162, kBool, 0},    {1170, kFloat, -kPi},     {1171, kFloat, kPi},     {1172, kFloat, -kPi / 2},
    {1173, kFloat, kPi / 2}, {1180, kFloat, 0}, {1190, kInt, 0},        {1005, kInt, 0},         {1181, kFloat, 6.5},
    {1191, kFloat, 100}, {1182, kFloat, 6.5}, {1192, kInt, 0},         {1193, kInt, 0},         {1194, kFloat, -kPi / 2},
    {1195, kFloat, kPi / 2}, {1196, kFloat, 0}, {1197, kFloat, 0},      {1111, kBool, 0},        {1114, kBool, 0},
    {1112, kFloat, 0},  {1113, kFloat, 1000}, {1115, kFloat, 0},       {1116, kFloat, 1000},    {1123, kBool, 0},
    {1122, kFloat, 0},  {1129, kBool, 0},    {1128, kFloat, 10000},    {1007, kBool, 1},        {5001, kBool, 1},
    // Second column.
    {5012, kBool, 0},   {5013, kInt, 1},     {5014, kBool, 0},         {5015, kBool, 0},        {5031, kVec, kGreen},
    {5002, kBool, 0},   {5003, kInt, 3},     {5028, kVec, kGreen},     {5004, kBool, 0},        {5005, kInt, 1},
    {5006, kBool, 1},   {5007, kBool, 1},    {5008, kBool, 1},         {5009, kBool, 1},        {5029, kVec, kGreen},
    {5010, kBool, 0},   {5011, kBool, 0},    {5030, kVec, kGreen},     {5016, kBool, 0},        {5017, kBool, 0},
    {5018, kBool, 0},   {5025, kBool, 0},    {5026, kInt, 0},          {5027, kInt, 0},         {5032, kVec, kGreen},
    {5034, kBool, 0},   {5035, kVec, kGreen}, {5036, kFloat, 1},
    // The physical camera.
    {1201, kFloat, 8},  {1211, kFloat, 1.0 / 30}, {1212, kFloat, kPi}, {1213, kFloat, 0},       {1214, kFloat, 0.7},
    {1220, kBool, 0},   {1231, kFloat, 200}, {1241, kFloat, 0},        {1300, kBool, 0},        {1301, kInt, 6},
    {1302, kFloat, 0},  {1303, kFloat, 0},   {1306, kFloat, 0},        {1305, kLink, 0},        {1118, kFloat, 0},
    {1119, kFloat, 0},  {1321, kFloat, 0},   {1322, kFloat, 0},        {1331, kFloat, 0},       {1333, kFloat, 0},
    {1341, kFloat, 0},  {4200, kInt, 0},     {4201, kFloat, 6.5},      {4202, kInt, 0},         {4204, kFloat, 800},
    {4205, kFloat, 1000}, {4206, kFloat, 1200}, {4207, kBool, 1},      {1311, kFloat, 6500},    {1312, kFloat, 0},
    {1344, kBool, 1},
};

}  // namespace

// Null when no node is attached or the node is not an object, so callers must test the result.
// This class check also backs the unchecked cast in GetParameter.
BaseContainer* CameraObjectData::OwnerContainer() const {
  BaseList2D* owner = GetNode();
  if (!owner || !owner->IsInstanceOf(ObjectIds::kClassObject)) return nullptr;
  return owner->GetDataContainer();
}

// A new camera gets exactly the defaults of the table above, and no unit
// scale: the unit-scale type's account has cameras set one of (1.0, 2), but
// the camera's own account, which lists everything a new camera receives,
// has no such value and names no parameter to hold it. The camera's account
// holds. (A unit scale the type makes with nothing to copy is (1.0, 2); see
// UnitScaleDataTypeClass.)
bool CameraObjectData::Init(BaseList2D* node) {
  // Attach the node first, because OwnerContainer finds it through GetNode. A null argument keeps
  // whatever node is already attached.
  if (node) SetNode(node);
  BaseContainer* c = OwnerContainer();
  if (!c) return false;
  for (const Default& d : kDefaults) {
    switch (d.kind) {
      case kInt: c->SetInt32(d.id, static_cast<int32_t>(d.value)); break;
      case kBool: c->SetBool(d.id, d.value != 0); break;
      case kFloat: c->SetFloat(d.id, d.value); break;
      case kVec: c->SetVector(d.id, Vector(0.77, 0.87, 0.81)); break;
      case kLink: c->SetLink(d.id, nullptr); break;
    }
  }
  return true;
}

// Scales the half-width tangent to the vertical one. It is 1 without a document or render data, or
// when setting 5033 is 1150; otherwise it is the reciprocal of setting 6006, so 1.6 gives 0.625.
double CameraObjectData::AspectFactor() const {
  BaseDocument* doc = GetNode() ? GetNode()->GetDocument() : nullptr;
  if (!doc) return 1;
  RenderData* rd = doc->GetActiveRenderData();
  if (!rd) return 1;
  const BaseContainer* c = rd->GetDataContainer();
  if (c->GetInt32(5033) == 1150) return 1;
  return 1 / c->GetFloat(6006);
}

bool CameraObjectData::GetParameter(const ParamPath& id, GeData* out) {
  BaseContainer* c = OwnerContainer();
  if (!c) return false;
  const int32_t first = id.GetLevel(0).id;
  const double f = c->GetFloat(CameraIds::kFocalLength), a = c->GetFloat(CameraIds::kApertureWidth);
  switch (first) {
    case CameraIds::kFieldOfView:
      // The angle is in radians: width 36 and focal length 36 give 2 * atan(0.5), about 0.927.
      // With a focal length of zero or less the output is left untouched, yet the call still
      // reports success.
      if (f > 0) out->SetFloat(2 * std::atan(a * 0.5 / f));
      return true;
    case CameraIds::kVerticalFieldOfView: {
      const double r = AspectFactor();
      // The factor applies to the tangent, not to the angle. With width and focal length both 36
      // and a factor of 2/3, the result is 2 * atan(1/3), about 0.644.
      if (f > 0) out->SetFloat(2 * std::atan(a * 0.5 / f * r));
      return true;
    }
    case CameraIds::kTargetFlag: {
      auto* object = static_cast<BaseObject*>(GetNode());
      BaseTag* tag = object->FindTag(CameraIds::kTargetTag);
      // Reading has a side effect here: if the target tag is gone or its link 1001 is empty, the
      // stored flag is cleared before it is reported.
      if (!tag || !tag->GetDataContainer()->GetLinkTarget(1001)) c->SetBool(CameraIds::kTargetFlag, false);
      out->SetInt(c->GetBool(CameraIds::kTargetFlag) ? 1 : 0);
      return true;
    }
    case CameraIds::kEquivalentText: {
      String text(" ");
      // Rescales the focal length to a width of 36, so 50 on a width of 24 reads as 75.
      text = String::Concat(text, String::FromFloat(f * 36 / a, -1, -1, false, u'0'));
      out->SetString(String::Concat(text, String(" mm")));
      return true;
    }
    default: break;
  }
  if (const PresetParam* p = FindPreset(first)) {
    // The choice is recomputed from the stored value on each read, so a value typed in by hand
    // that matches no entry shows as 0.
    out->SetInt(MatchPreset(*p, c->GetFloat(p->valueId)));
    return true;
  }
  return false;
}

// Recomputes 4204 and 4206 from the focal length, aperture width and depth inputs. Nothing changes
// unless the projection is 0 and 4208 is non-zero; 4208 also picks the divisor L, 30 for 1 and 23
// for other values.
void CameraObjectData::UpdateDepthLimits(BaseContainer* c) const {
  if (c->GetInt32(CameraIds::kProjection) != 0 || c->GetInt32(4208) == 0) return;
  const double k = c->GetFloat(CameraIds::kApertureWidth) / c->GetFloat(CameraIds::kFocalLength);
  const double F = c->GetFloat(4205), G = c->GetFloat(4201);
  const double L = c->GetInt32(4208) == 1 ? 30 : 23;
  if (c->GetInt32(4202) == 0) {
    // F cancels out, leaving L * G * k: with k = 1, G = 6.5 and L = 30 both limits become 195.
    const double limit = L * G * (k * F) / F;
    c->SetFloat(4204, limit);
    c->SetFloat(4206, limit);
    return;
  }
  // Simplifies to k * F * F / (k * F + 2 * L * G). With k = 1, F = 1000, G = 6.5 and L = 30 that
  // is 1000000 / 1390, about 719, so the limits land near 281 and 1719.
  const double x = k * F * F / ((k * F / (2 * L) / G + 1) * 2 * L * G);
  c->SetFloat(4204, F - x);
  c->SetFloat(4206, F + x);
}

bool CameraObjectData::SetParameter(const ParamPath& id, const GeData& value) {
  BaseContainer* c = OwnerContainer();
  if (!c) return false;
  const int32_t first = id.GetLevel(0).id;
  const double a = c->GetFloat(CameraIds::kApertureWidth);
  switch (first) {
    case CameraIds::kFieldOfView: {
      const double h = value.GetFloat() * 0.5;
      // Inverse of the read: 0.927 radians on a width of 36 gives back a focal length of 36. An
      // angle of zero or less is accepted but ignored, which also keeps a zero tangent out of the
      // division.
      if (h > 0) c->SetFloat(CameraIds::kFocalLength, a * 0.5 / std::tan(h));
      return true;
    }
    case CameraIds::kVerticalFieldOfView: {
      const double h = value.GetFloat() * 0.5;
      // The factor multiplies here because the read multiplies the tangent by it; the two must
      // change together.
      if (h > 0) c->SetFloat(CameraIds::kFocalLength, a * 0.5 / std::tan(h) * AspectFactor());
      return true;
    }
    case 4201:
    case 4205:
    case 4208: {
      // Integer data is converted to double first. The new value must be stored before
      // UpdateDepthLimits runs, since that reads it back from the container.
      const double v = value.GetType() == kDataInt ? double(value.GetIntValue()) : value.GetFloat();
      c->SetFloat(first, v);
      UpdateDepthLimits(c);
      return true;
    }
    default: break;
  }
  if (const PresetParam* p = FindPreset(first)) {
    const Preset* entry = PresetValue(*p, value.GetIntValue());
    if (entry) {
      c->SetFloat(p->valueId, entry->value);
      return true;
    }
    // An index without an entry, such as the 0 that a read reports for no match, leaves the stored
    // value alone. That counts as handled for the other presets, but the white balance preset
    // returns false.
    return first != CameraIds::kWhiteBalancePreset;
  }
  return false;
}

}  // namespace Tessera

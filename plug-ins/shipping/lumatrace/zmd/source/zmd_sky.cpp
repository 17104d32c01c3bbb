// Sky object data: defaults, forwarded parameters and the stored links.
#include <cmath>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/BaseTime.h"
#include "tessera/CustomData.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/RenderData.h"
#include "tessera/Sky.h"
#include "tessera/Spline.h"
#include "zmd_defaults.h"

namespace Tessera {
namespace {

// The double nearest a single-precision constant.
constexpr double F(float v) { return static_cast<double>(v); }

// Ids that live on the linked target and not in the sky's own container. For example 1102 and 1108
// are forwarded, 1103 to 1107 are not.
bool IsForwarded(int32_t id) { return id == 500 || (id >= 1100 && id <= 1102) || (id >= 1108 && id <= 1116); }

// Each row is an id, a kind and a value. The tables are split where Init has to store something
// that a row cannot carry, such as a vector, a string or a custom value, and Init stores them in
// sequence.
const DefaultValue kStep1[] = {
    {9007, 'f', 0.5}, {9004, 'b', 1}};
const DefaultValue kStep1b[] = {
    {9002, 'b', 1},       {10003, 'b', 1},         {10004, 'b', 1},  {10005, 'b', 1},   {27007, 'b', 1},
    {10200, 'f', F(0.89031184f)}, {10201, 'f', F(0.25521562f)}, {10202, 'i', -1}};
const DefaultValue kStep1c[] = {{10208, 'f', 1}, {10209, 'f', 2},    {10210, 'i', 1},  {10331, 'b', 1},
                                {10311, 'b', 1}, {10321, 'b', 1},    {10450, 'b', 1}};

// Cloud layers: the rows of the table, one column per layer.
struct CloudRow {
  // Added to the base id of the layer: offset 4 in the third layer is 13000 + 4 = 13004, which
  // gets 732.
  int32_t offset;
  // The kind is passed on to StoreDefaults, except for 'v', which Init handles itself by taking
  // the colour from kCloudColours.
  char kind;
  // One value per layer, in the order of the base ids in Init. The numbers in the 'v' row are not
  // used.
  double v[6];
};
const CloudRow kClouds[] = {
    {5, 'b', {1, 1, 1, 1, 1, 0}},
    {0, 'i', {12, 12, 12, 12, 32, 12}},
    {11, 'v', {0, 0, 0, 0, 0, 0}},  // colours below
    {4, 'f', {828, 770, 732, 696, 3050, 2000}},
    {1, 'f', {F(2.53f), 5, F(2.97f), F(1.65f), F(1.12f), 2.25}},
    {2, 'f', {F(0.35f), F(0.37f), F(0.35f), F(0.33f), F(0.42f), F(0.407f)}},
    {3, 'f', {F(1.44f), 0, F(1.44f), F(1.44f), F(0.98f), 1.5}},
    {12, 'f', {F(0.47f), F(0.42f), F(0.34f), F(0.19f), F(0.8f), F(0.71f)}},
    {10, 'f', {0, 0, 0, 0, F(0.1f), F(0.1f)}},
    {14, 'f', {F(0.1f), F(0.2f), 0, F(-0.1f), 0, 0}},
    {6, 'f', {F(1.41f), F(1.41f), F(1.4f), F(1.4f), 11, 1}},
    {7, 'f', {F(1.41f), F(1.41f), F(1.41f), F(1.41f), F(5.23f), 1}},
    {9, 'f', {0, 0, 0, 0, F(8.74f), 0}},
    {8, 'f', {211, 125, 125, 125, 0, 0}},
};
// Indexed by layer like the columns above. The divisor is a double on purpose: 142 / 255.0 is
// about 0.557, while 142 / 255 in integers would be 0.
const Vector kCloudColours[6] = {Vector(1, 1, 1),
                                 Vector(231 / 255.0, 228 / 255.0, 239 / 255.0),
                                 Vector(142 / 255.0, 149 / 255.0, 172 / 255.0),
                                 Vector(74 / 255.0, 80 / 255.0, 102 / 255.0),
                                 Vector(1, 1, 1),
                                 Vector(F(0.79f), F(0.79f), F(0.79f))};

const DefaultValue kStep3[] = {{16101, 'b', 0}, {27005, 'b', 0}, {10500, 'f', 1}, {10515, 'f', F(0.2f)},
                               {10535, 'f', F(0.1f)}};
const DefaultValue kStep4[] = {
    {10503, 'f', 6370}, {10504, 'f', 300},        {10532, 'f', -0.0},        {10505, 'f', 5.5},  {10506, 'b', 1},
    {10509, 'f', 0.5},  {10507, 'f', F(0.2f)},    {10512, 'f', F(0.01f)},    {10513, 'f', F(0.1f)}};
const DefaultValue kStep4b[] = {{10510, 'b', 0}, {10501, 'b', 1}, {10524, 'b', 0}};
const DefaultValue kStep4c[] = {{10526, 'f', 1}, {10528, 'f', F(0.34906587f)}};
const DefaultValue kStep4d[] = {{10537, 'f', 1},        {10529, 'f', 0},        {10536, 'b', 0},  {10530, 'f', F(0.06f)},
                                {10531, 'f', F(0.05f)}, {10533, 'f', 1},        {10534, 'f', F(0.12f)},
                                {10538, 'b', 1},        {10539, 'b', 0}};
const DefaultValue kStep5a[] = {{17000, 'b', 0}};
const DefaultValue kStep5b[] = {{17001, 'f', 0}, {17002, 'f', 100}, {17011, 'f', 80000}, {17003, 'f', F(0.2f)}};
const DefaultValue kStep5c[] = {{17005, 'i', 99}, {17006, 'f', 200}};
const DefaultValue kStep5d[] = {{17008, 'f', 1}, {17013, 'f', 0}, {17014, 'f', 0}};
const DefaultValue kSteps6to11[] = {
    {19000, 'b', 0},  {19001, 'f', 0.5}, {19002, 'b', 0},  {19003, 'f', F(0.2f)}, {19004, 'f', 0.5},
    {19005, 'f', F(0.69813174f)}, {19006, 'f', F(0.7330383f)}, {19007, 'f', F(0.90757126f)},
    {19008, 'f', F(0.9424778f)}, {19009, 'f', 1000}, {19010, 'f', 10000},
    {18000, 'b', 0},  {18003, 'b', 0},   {18009, 'b', 1},  {18004, 'f', F(0.7f)}, {18005, 'f', 8},
    {18007, 'i', 15}, {18008, 'f', 100}, {18010, 'f', F(0.1f)},
    {21000, 'b', 0},  {21006, 'b', 1},   {21001, 'f', F(0.4f)}, {21002, 'f', F(0.95f)}, {21003, 'f', 1000},
    {21004, 'f', 20000}, {21005, 'f', 500},
    {25013, 'i', 3},  {24000, 'b', 1},   {24009, 'b', 0},  {24011, 'f', 1},  {24001, 'b', 0},  {24002, 'b', 0},
    {24003, 'f', 1},  {24006, 'f', 1},   {24008, 'f', 1},  {24007, 'f', 0},  {24004, 'f', 1},  {24005, 'f', 1},
    {24010, 'f', 0},  {24020, 'f', 2},   {24021, 'f', F(0.4f)}};
const DefaultValue kStep10a[] = {{25000, 'b', 1}, {25001, 'b', 0}};
const DefaultValue kStep10b[] = {{25002, 'f', 1},  {25005, 'f', 1},  {25004, 'f', 0},  {25003, 'f', 2.2},
                                 {25006, 'f', 1},  {25007, 'f', 1},  {25010, 'f', 0.65}, {25011, 'i', 16},
                                 {25012, 'i', 128}, {25014, 'f', 1}, {25015, 'b', 1},
                                 {26000, 'b', 0},  {26001, 'f', 1},  {26006, 'f', 0},  {26005, 'f', 0.5},
                                 {26004, 'f', 0},  {26002, 'f', 1},  {26003, 'f', 1},  {26007, 'f', 0}};

// Builds a gradient from n knots and stores it in c under id. Without values each knot gets 1.
// Nothing is stored in c unless the whole gradient was built, so a false result leaves c
// unchanged.
bool StoreGradient(BaseContainer* c, int32_t id, int32_t setting, const Vector* colours, const double* positions,
                   const double* values, int32_t n) {
  GeData g;
  if (!g.InitCustomEmpty(GradientData::kTypeId)) return false;
  auto* data = static_cast<GradientData*>(g.GetCustomData());
  if (!data) return false;
  data->SetParameter(1002, GeData(setting));
  // The knots go in through the container form, which keeps their indexes
  // 0, 1, 2 (inserting one by one would renumber them from 1).
  BaseContainer knots;
  for (int32_t k = 0; k < n; ++k) {
    // Supplies the bias and interpolation of a plain knot, so these follow GradientKnot if its
    // defaults change.
    const GradientKnot defaults;
    BaseContainer kc;
    kc.SetVector(1000, colours[k]);
    kc.SetFloat(1001, values ? values[k] : 1);
    kc.SetFloat(1002, positions[k]);
    kc.SetFloat(1003, defaults.bias);
    // The knot's own index, which counts from 0. The container id cannot serve for this, as every
    // knot is inserted under id 0.
    kc.SetInt32(1004, k);
    kc.SetInt32(1005, defaults.interpolation);
    GeData v;
    v.InitContainer(kc);
    knots.InsData(0, v);
  }
  GeData list;
  list.SetContainer(knots);
  if (!data->SetParameter(1001, list)) return false;
  c->SetData(id, g);
  return true;
}

}  // namespace

// The curve is allocated by Init and belongs to this object.
SkyShaderObjectData::~SkyShaderObjectData() {
  if (curve_) SplineValue::Free(curve_);
}

// Fills the node's container with the defaults of a new sky. A null node is accepted when one was
// set before; with neither, it fails. A failure part way leaves the values stored up to that
// point, so callers must check the result.
bool SkyShaderObjectData::Init(BaseList2D* node) {
  if (node) SetNode(node);
  BaseContainer* c = GetNode() ? GetNode()->GetDataContainer() : nullptr;
  if (!c) return false;
  DateTime now;
  AppLocalNow(now);
  // Keeps today's date but fixes the time, so that a new sky starts at 12:00:00 whatever the clock
  // says.
  now.hour = 12;
  now.minute = 0;
  now.second = 0;
  GeData date;
  if (!date.InitCustom(DateTimeData::kTypeId, &now)) return false;
  c->SetData(10000, date);
  // A repeated Init reuses the curve; allocating again would lose the first one.
  if (!curve_) curve_ = SplineValue::Alloc();
  if (!curve_) return false;
  curve_->SetEditRange(0, 100, 1, 0, 1, 0.1);
  curve_->MakeBounce(9);
  curve_->MirrorVertically();
  // Made before anything else is written: a sky that cannot have it keeps
  // no more than its date.
  GeData pair;
  IntPairFlagData two;
  two.value0 = 2;
  if (!pair.InitCustom(IntPairFlagData::kTypeId, &two)) return false;
  c->SetVector(9003, Vector(1, 1, 1));
  StoreDefaults(c, kStep1);
  c->SetData(9006, pair);
  StoreDefaults(c, kStep1b);
  // The same label that SetParameter puts back into 10205 when a related value is edited.
  for (int32_t id : {10205, 10206, 10207}) c->SetString(id, String("-----custom-----"));
  StoreDefaults(c, kStep1c);
  // The position in this array is the layer, and it also picks the column in kClouds and the
  // colour in kCloudColours. All three must keep the same order.
  static const int32_t kBases[6] = {11000, 12000, 13000, 14000, 15000, 16000};
  for (int layer = 0; layer < 6; ++layer) {
    for (const CloudRow& row : kClouds) {
      const int32_t id = kBases[layer] + row.offset;
      if (row.kind == 'v') {
        c->SetVector(id, kCloudColours[layer]);
      } else {
        // A table of one row, so that StoreDefaults handles the kind here as it does for the fixed
        // tables.
        const DefaultValue v{id, row.kind, row.v[layer]};
        StoreDefaults(c, &v, 1);
      }
    }
  }
  StoreDefaults(c, kStep3);
  const Vector sky[2] = {Vector(138 / 255.0, 197 / 255.0, 250 / 255.0), Vector(14 / 255.0, 33 / 255.0, 163 / 255.0)};
  const double skyAt[2] = {0, 0.5};
  const Vector white[3] = {Vector(1, 1, 1), Vector(1, 1, 1), Vector(1, 1, 1)};
  const double whiteAt[3] = {0, F(0.9844f), 1};
  // The knot values stay at 0 up to the position 0.9844 and reach 1 at the last knot.
  const double whiteValues[3] = {0, 0, 1};
  // The first gradient passes no values, so both of its knots get 1. If either gradient fails, the
  // defaults below this point are not stored.
  if (!StoreGradient(c, 10502, 0, sky, skyAt, nullptr, 2) ||
      !StoreGradient(c, 16100, 1, white, whiteAt, whiteValues, 3))
    return false;
  StoreDefaults(c, kStep4);
  c->SetVector(10514, Vector(1, 1, 1));
  StoreDefaults(c, kStep4b);
  c->SetVector(10525, Vector(220 / 255.0, 231 / 255.0, 239 / 255.0));
  StoreDefaults(c, kStep4c);
  c->SetVector(10527, Vector(F(0.8f), F(0.8f), F(0.8f)));
  StoreDefaults(c, kStep4d);
  StoreDefaults(c, kStep5a);
  c->SetVector(17012, Vector(1, 1, 1));
  StoreDefaults(c, kStep5b);
  GeData curve;
  // Wraps the curve prepared at the top of Init. The step after the bounce mirrored it, so the
  // order of those calls shapes what is stored here.
  if (!curve.InitCustom(1009060, curve_)) return false;
  c->SetData(SkyIds::kCurve, curve);
  StoreDefaults(c, kStep5c);
  c->SetVector(17007, Vector(15, 1, 15));
  StoreDefaults(c, kStep5d);
  StoreDefaults(c, kSteps6to11);
  StoreDefaults(c, kStep10a);
  c->SetVector(25008, Vector(0, 0, 0));
  c->SetVector(25009, Vector(0, 0, 0));
  StoreDefaults(c, kStep10b);
  return true;
}

// A forwarded id is answered with true even when the link has no target; out is then left as the
// caller set it.
bool SkyShaderObjectData::GetParameter(const ParamPath& id, GeData* out) {
  const int32_t first = id.GetLevel(0).id;
  if (!IsForwarded(first)) return false;
  // The whole path goes on, so that a component of a forwarded vector is
  // read as that component.
  if (auto* target = dynamic_cast<BaseList2D*>(forward_.GetTarget())) target->GetParameter(id, out);
  return true;
}

// Reacts to a change in up to three ways: passes it on to the target, adds a render effect, and
// resets the preset label. It returns false in each case, including after a value was passed on.
bool SkyShaderObjectData::SetParameter(const ParamPath& id, const GeData& value) {
  BaseList2D* owner = GetNode();
  if (!owner) return false;
  BaseContainer* c = owner->GetDataContainer();
  const int32_t first = id.GetLevel(0).id;
  if (IsForwarded(first) || first == 9004) {
    if (auto* target = dynamic_cast<BaseList2D*>(forward_.GetTarget())) {
      // 9004 on the sky corresponds to 501 on the target, so it needs a new path; the other ids
      // are the same on both sides.
      if (first == 9004)
        target->SetParameter(ParamPath(501), value);
      else
        target->SetParameter(id, value);
      // The snapshot is built anew each time and replaces the stored one, so that an entry the
      // target no longer has does not linger. The list names every forwarded id plus 501, and a
      // new forwarded id has to be added here as well.
      BaseContainer copy;
      const BaseContainer* tc = target->GetDataContainer();
      for (int32_t k : {500, 501, 1101, 1112, 1100, 1102, 1115, 1116, 1109, 1113, 1108, 1114, 1110, 1111})
        if (tc->FindIndex(k) >= 0) copy.SetData(k, tc->GetData(k));
      c->SetContainer(SkyIds::kForwardedPresets, copy);
    }
  }
  // Switching 10536 on makes sure that the active render data holds a video post of type 1001049.
  // The search comes first so that switching it on twice does not insert a second one. Switching
  // it off removes nothing, and without a document or render data the step is skipped.
  if (first == 10536 && value.GetIntValue() != 0) {
    BaseDocument* doc = owner->GetDocument();
    if (RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr) {
      bool found = false;
      for (BaseVideoPost* vp = rd->GetFirstVideoPost(); vp && !found; vp = vp->GetNext()) found = vp->GetType() == 1001049;
      if (!found) rd->InsertVideoPost(AllocVideoPost(1001049));
    }
  }
  // Editing one of these by hand means that the values no longer belong to a chosen preset, so
  // 10202 and 10205 return to what Init gave them.
  switch (first) {
    case 10200: case 10201: case 10208: case 10209: case 10210: case 10211:
      c->SetInt32(10202, -1);
      c->SetString(10205, String("-----custom-----"));
      break;
    default: break;
  }
  return false;
}

// The two links follow the base data, forward_ before second_. ReadData must take them in the same
// order, because nothing here marks which is which.
bool SkyShaderObjectData::Write(HyperFile* hf) {
  return NodeData::Write(hf) && forward_.Write(hf) && second_.Write(hf);
}

bool SkyShaderObjectData::ReadData(HyperFile* hf, int32_t, int32_t) {
  forward_.Read(hf);
  second_.Read(hf);
  BaseList2D* owner = GetNode();
  // Files up to 10818 stored these three on another scale. A stored 0.8 in 24003 becomes 0.8 *
  // 1.25 = 1, and 0.05 in 10535 becomes 0.1. The factors apply to what the container holds now, so
  // this must run once per load.
  if (owner && hf->GetFileVersion() <= 10818) {
    BaseContainer* c = owner->GetDataContainer();
    c->SetFloat(10535, c->GetFloat(10535) * 2);
    c->SetFloat(24003, c->GetFloat(24003) * 1.25);
    c->SetFloat(25002, c->GetFloat(25002) * 2.5);
  }
  return true;
}

// The destination must be of the same class, otherwise nothing is copied. Both links go through
// the translation table when there is one, so they can follow targets copied along with the sky.
// The result is that of the base copy.
bool SkyShaderObjectData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<SkyShaderObjectData*>(dest);
  if (!d) return false;
  forward_.CopyTo(&d->forward_, &trans);
  second_.CopyTo(&d->second_, &trans);
  return NodeData::CopyTo(dest, flags, trans);
}

// Asks the target of the sky's forward link, not the sky itself. It is false when sky is null, is
// not a sky, or has no target; value is then untouched.
bool GetSkyParameter(BaseList2D* sky, int32_t id, GeData* value) {
  auto* data = sky ? dynamic_cast<SkyShaderObjectData*>(sky->GetNodeData()) : nullptr;
  auto* target = data ? dynamic_cast<BaseList2D*>(data->GetForwardLink()->GetTarget()) : nullptr;
  return target && target->GetParameter(ParamPath(id), value);
}

// Goes straight to the target and so bypasses SkyShaderObjectData::SetParameter: the snapshot
// under kForwardedPresets is not renewed by this call.
bool SetSkyParameter(BaseList2D* sky, int32_t id, const GeData& value) {
  auto* data = sky ? dynamic_cast<SkyShaderObjectData*>(sky->GetNodeData()) : nullptr;
  auto* target = data ? dynamic_cast<BaseList2D*>(data->GetForwardLink()->GetTarget()) : nullptr;
  return target && target->SetParameter(ParamPath(id), value);
}

// ---------------------------------------------------------------------------
// The document's sky

BaseObject* BaseDocument::CreateSkyObject() {
  // Both halves are allocated and checked before either is inserted, so a failure leaves the
  // document unchanged.
  BaseObject* sky = AllocListElementByType(SkyIds::kObjectType);
  BaseMaterial* material = AllocMaterialByType(SkyIds::kMaterialType);
  auto* data = sky ? dynamic_cast<SkyShaderObjectData*>(sky->GetNodeData()) : nullptr;
  if (!sky || !material || !data || !GetObjectList() || !GetMaterialList()) {
    DeleteObj(sky);
    DeleteObj(material);
    return nullptr;
  }
  sky->SetName(String("Sky"));
  // Both are inserted behind the last element of their list, or as the first when the list is
  // empty.
  InsertObject(sky, nullptr, GetObjectList()->GetLast() ? static_cast<BaseObject*>(GetObjectList()->GetLast()) : nullptr);
  InsertMaterial(material, GetMaterialList()->GetLast() ? static_cast<BaseMaterial*>(GetMaterialList()->GetLast()) : nullptr);
  BaseContainer* mc = material->GetDataContainer();
  // The pair is linked both ways: 3001 leads from the material to the sky, the forward link from
  // the sky to the material. Forwarded parameters have no target before the second link is set.
  mc->SetLink(3001, sky);
  data->GetForwardLink()->SetTarget(material);
  // Must come before the next line: the sky takes the value of 1101 that the material was created
  // with, not the true that is stored there afterwards.
  sky->GetDataContainer()->SetData(1101, mc->GetData(1101));
  mc->SetBool(1101, true);
  // These go directly into the material's container, so the sky's SetParameter does not see them.
  mc->SetFloat(1112, 1.0);
  mc->SetBool(1100, false);
  mc->SetFloat(1102, 0.0);
  mc->SetBool(1109, false);
  mc->SetBool(1108, false);
  mc->SetBool(501, true);
  material->ChangeBit(63, 1);
  return sky;
}

}  // namespace Tessera

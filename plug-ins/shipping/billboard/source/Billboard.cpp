// The image prop object: its tables, the size it keeps in proportion with its
// picture, and the one or two textured planes it builds.
#include "Billboard.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "HandleCheck.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/math/HostVector3.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/objects/YDParametricObj.h"

using namespace YDFC::ExtensionSupport;
using YDFC::Math::FineEqual;
using YDFC::Math::FineIsZero;
using YDFC::Math::HostMatrixSetIdentity;

namespace Billboard {
namespace {

const SParametricDefinition kDefinition{11100, 1, 0, false, false, true, true, false, false};

// The rows' names are the keys OnRecalculate looks parameters up by, so a name changed here must
// change there too, or the read quietly keeps its fallback. The two names with leading underscores
// hold the size the last recalculation settled on. Their defaults equal those of the visible pair,
// so a new object does not look edited.
const SParamDefinition kParams[] = {
    {TXString("Height"), 11001, 1, TXString("1'"), TXString("10"), 7, 0},
    {TXString("Width"), 11001, 2, TXString("1'"), TXString("10"), 7, 0},
    {TXString("Lock Aspect Ratio"), 11001, 3, TXString("true"), TXString("true"), 2, 0},
    {TXString("Crossed Planes"), 11001, 4, TXString("false"), TXString("false"), 2, 0},
    {TXString("Auto Rotate"), 11001, 5, TXString("true"), TXString("true"), 2, 0},
    {TXString("__Height"), 11001, 6, TXString("1'"), TXString("10"), 7, 0},
    {TXString("__Width"), 11001, 7, TXString("1'"), TXString("10"), 7, 0},
    {TXString(), 0, 0, TXString(), TXString(), 0, 0},
};

// Object variables and properties of the texture chain and the mapping.
enum : int16_t {
  kTextureShaderVariable = 506,
  kTextureShaderProperty = 508,
  kBitmapPictureVariable = 528,
  kPictureWidthVariable = 534,
  kPictureHeightVariable = 535,
  kMappingOrientationVariable = 541,
  kMappingScaleVariable = 543,
};
constexpr int16_t kTextureBitmapType = 93;
constexpr int64_t kCheckKindObject = 80;
constexpr double kMillimetresPerInch = 25.4;

// The record's type is checked again after the host has filled it, so an answer of another type
// gives null instead of bytes misread as a handle.
KDObjectHandle HandleIn(const TaggedValueRecord& v) {
  if (v.type != kTaggedHandle) return nullptr;
  KDObjectHandle h = nullptr;
  std::memcpy(&h, v.value, sizeof h);
  return h;
}

// A null object gives null, which lets PictureAspect chain lookups without testing each step.
KDObjectHandle HandleVariable(KDObjectHandle object, int16_t number) {
  TaggedValueRecord v;
  v.type = kTaggedHandle;
  return object && JD_GetObjectVariable(gHostCallBack, object, number, &v) ? HandleIn(v) : nullptr;
}

// On failure the output keeps the caller's value; true means the host really answered with a long.
bool IntegerVariable(KDObjectHandle object, int16_t number, int32_t& out) {
  TaggedValueRecord v;
  v.type = kTaggedLong;
  if (!object || !JD_GetObjectVariable(gHostCallBack, object, number, &v) || v.type != kTaggedLong) return false;
  std::memcpy(&out, v.value, sizeof out);
  return true;
}

// A parameter that cannot be read leaves the given value as it was.
void ReadReal(YDFC::YDObjects::YDParametricObj& p, const char* name, double& value) {
  if (p.GetParamIndex(TXString(name)) >= 0) value = p.GetParamReal(TXString(name));
}
void ReadBool(YDFC::YDObjects::YDParametricObj& p, const char* name, bool& value) {
  if (p.GetParamIndex(TXString(name)) >= 0) value = p.GetParamBool(TXString(name));
}

// One upright plane from its five corners (the last one marked as last),
// textured with the object's texture; null when the host refuses it.
KDObjectHandle BuildPlane(const WorldPt3 (&corners)[5], int32_t texture, double width, double height, float aspect) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle plane = JD_Create3DPolygon(cb);
  if (!JD_CheckHandle(plane, kCheckKindObject)) return nullptr;
  for (size_t i = 0; i < 5; ++i) JD_Add3DPolyVertex(cb, plane, corners[i], i == 4);
  JD_SetPolyClosed(cb, plane, true);
  gSDK->SetTextureRef(plane, 0, texture);
  // The part's texture mapping prepared, then the
  // object that carries it.
  JD_PrepareTextureMapping(cb, plane, 0);
  // A plane without a usable mapping object is still returned: it stays in place, only its picture
  // is not fitted.
  KDObjectHandle mapping = JD_GetTextureMapping(cb, plane, 0);
  if (JD_CheckHandle(mapping, kCheckKindObject)) FitMapping(mapping, width, height, aspect);
  return plane;
}

// A single locus at the object's origin, the whole geometry of a recalculation that has no texture
// or no usable size.
void PointOnly() { JD_CreateLocus3D(gHostCallBack, WorldPt3{0, 0, 0}); }

}  // namespace

// Walks from the object's texture reference to its shader, the shader's bitmap and the bitmap's
// picture, then divides the pixel sizes: 800 wide by 600 high gives 0.75. A null at one step
// passes through the later ones and ends in the fallback of 1.
float PictureAspect(KDObjectHandle object) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t index = object ? gSDK->GetTextureRef(object, 0, true) : 0;
  if (index == 0) return 1.0f;
  KDObjectHandle texture = JD_HandleFromInternalIndex(cb, index);
  KDObjectHandle shader = HandleVariable(texture, kTextureShaderVariable);
  // The object variable is asked first; the property is the second source for the shader, used
  // only when the variable gave none.
  if (!shader && texture) {
    TaggedValueRecord v;
    v.type = kTaggedHandle;
    if (gSDK->GetObjectProperty(texture, kTextureShaderProperty, &v)) shader = HandleIn(v);
  }
  KDObjectHandle bitmap = shader ? JD_FindAuxObject(cb, shader, kTextureBitmapType) : nullptr;
  KDObjectHandle picture = HandleVariable(bitmap, kBitmapPictureVariable);
  int32_t width = 0, height = 0;
  if (!IntegerVariable(picture, kPictureWidthVariable, width) ||
      !IntegerVariable(picture, kPictureHeightVariable, height) || width == 0)
    return 1.0f;
  return float(height) / float(width);
}

// A size that is not a number counts as one of 0 or less.
void ReconcileSize(PropState& s, double previousHeight, double previousWidth, double aspect) {
  const double r = aspect;
  if (s.lockAspect) {
    // Height is tested first, so it wins when both sizes were edited. With an aspect of 0.5 and a
    // previous size of 10 high by 20 wide, a new height of 15 gives a width of 30.
    if (!FineEqual(s.height, previousHeight)) {
      if (!(s.height > 0)) s.height = previousHeight;
      // An aspect of 0 comes from a picture of zero pixel height; the width then stays as it is,
      // since dividing would make it infinite.
      if (r != 0) s.width = s.height / r;
    } else if (!FineEqual(s.width, previousWidth)) {
      // The reverse case: with an aspect of 0.5, a new width of 30 gives a height of 15.
      if (!(s.width > 0)) s.width = previousWidth;
      s.height = r * s.width;
    } else if (s.width != 0 && !FineEqual(r, s.height / s.width)) {
      if (r != 0) s.width = s.height / r;
    }
  } else {
    if (!(s.height > 0)) s.height = previousHeight;
    if (!(s.width > 0)) s.width = previousWidth;
  }
}

void FitMapping(KDObjectHandle mapping, double w, double h, double aspect) {
  if (!JD_CheckHandle(mapping, kCheckKindObject)) return;
  CallBackBlock* cb = gHostCallBack;
  const double r = aspect;
  // True when the picture is proportionally taller than the plane. It is then scaled to the
  // plane's height and falls short in width; otherwise it takes the full width and may fall short
  // in height.
  const bool taller = r > h / w;
  // The scale follows the picture's width. For a plane of 1000 by 1000 and an aspect of 2 that is
  // 500 mm, about 19.69 inches.
  const double scale = (taller ? h / r : w) / kMillimetresPerInch;
  if (!std::isfinite(scale)) return;
  TaggedValueRecord v;
  std::memcpy(v.value, &scale, sizeof scale);
  v.type = kTaggedReal;
  JD_SetObjectVariable(cb, mapping, kMappingScaleVariable, &v);
  const double length = scale * kMillimetresPerInch;
  // The share of the plane the picture covers in the direction where it falls short, 500 / 1000 =
  // 0.5 in that example. The clamp keeps rounding from pushing it above 1, where acos gives no
  // number.
  const double fill = std::clamp(taller ? length / w : w * r / h, 0.0, 1.0);
  // Tilting the mapping by this angle shortens the plane's extent, as the mapping measures it, to
  // the picture's: at 0.5 the angle is 60 degrees and 1000 * cos(60) = 500. A zero angle means the
  // picture already fits, and the scale alone is enough.
  const double a = std::acos(fill);
  if (FineIsZero(a)) return;
  const double c = std::cos(a), n = std::sin(a);
  TransformMatrix m;
  HostMatrixSetIdentity(m);
  const double rows[3][3] = {{c, n, 0}, {0, 0, 1}, {n, -c, 0}};
  const double wide[3][3] = {{1, 0, 0}, {0, n, c}, {0, -c, n}};
  // The taller case tilts the horizontal axis, the other the vertical one; at angle zero both
  // matrices would be the same. Only the 3 by 3 part is overwritten, so the offset stays that of
  // the identity.
  std::memcpy(m.mat, taller ? rows : wide, sizeof rows);
  TaggedValueRecord matrix;
  std::memcpy(matrix.value, &m, sizeof m);
  matrix.type = kTaggedMatrix;
  JD_SetObjectVariable(cb, mapping, kMappingOrientationVariable, &matrix);
}

// Reads the parameters, reconciles the size, writes it back and only then builds. If the
// parameters cannot be bound, the size stays 0 by 0 and only the point is made.
int32_t CBillboard_EventSink::OnRecalculate() {
  KDObjectHandle object = GetCurrentObject();
  const int32_t texture = object ? gSDK->GetTextureRef(object, 0, true) : 0;
  if (texture == 0) {
    PointOnly();
    return 0;
  }
  PropState s;
  double previousHeight = 0, previousWidth = 0;
  YDFC::YDObjects::YDParametricObj p(object);
  const float aspect = PictureAspect(object);
  if (p.IsBound()) {
    ReadReal(p, "Height", s.height);
    ReadReal(p, "Width", s.width);
    ReadBool(p, "Lock Aspect Ratio", s.lockAspect);
    ReadBool(p, "Crossed Planes", s.crossedPlanes);
    ReadReal(p, "__Height", previousHeight);
    ReadReal(p, "__Width", previousWidth);
    ReconcileSize(s, previousHeight, previousWidth, aspect);
    p.SetParamReal(TXString("Height"), s.height);
    // Storing the settled size in both pairs is what lets the next run recognise an edit:
    // whichever visible value then differs from its stored partner was changed.
    p.SetParamReal(TXString("__Height"), s.height);
    p.SetParamReal(TXString("Width"), s.width);
    p.SetParamReal(TXString("__Width"), s.width);
  }
  const double w = s.width, h = s.height, d = w / 2;
  // A size that is not a number (a damaged record) builds no plane either.
  if (w == 0 || h == 0 || !std::isfinite(w) || !std::isfinite(h) || !JD_CheckHandle(JD_HandleFromInternalIndex(gHostCallBack, texture), kCheckKindObject)) {
    PointOnly();
    return 0;
  }
  // The plane stands on z = 0, centred on the origin; a width of 2000 runs from -1000 to 1000. The
  // second vertex is the middle of the bottom edge.
  const WorldPt3 front[5] = {{-d, 0, 0}, {0, 0, 0}, {d, 0, 0}, {d, 0, h}, {-d, 0, h}};
  if (!BuildPlane(front, texture, w, h, aspect)) return 0;
  if (s.crossedPlanes) {
    const WorldPt3 across[5] = {{0, -d, 0}, {0, 0, 0}, {0, d, 0}, {0, d, h}, {0, -d, h}};
    BuildPlane(across, texture, w, h, aspect);
  }
  return 0;
}

int32_t CBillboard_EventSink::OnInitProperties(int32_t id) {
  return JD_SetObjectTypeProperty(gHostCallBack, id, 7, true) ? 0 : -2;
}

CExtBillboard::CExtBillboard(CallBackBlock* block) : YDExtensionParametric(block, kDefinition, kParams, nullptr) {}

const TXString& CExtBillboard::GetUniversalName() {
  // The name is kept in a member because the method returns a reference, which must outlive the
  // call.
  fUniversalName = TXString("Image Prop");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CExtBillboard::CreateEventSink(IYDUnknown* owner) {
  // A failed allocation gives the caller null rather than an exception.
  return new (std::nothrow) CBillboard_EventSink(owner);
}

}  // namespace Billboard

namespace {
// The creating and destroying functions in a row must name the same class, since the object is
// handed over as a plain IYDUnknown pointer.
const ModuleClassRow kRows[] = {
    {&Billboard::kBillboardClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) Billboard::CExtBillboard(block); },
     &DestroyModuleObjectAs<Billboard::CExtBillboard>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Billboard"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}

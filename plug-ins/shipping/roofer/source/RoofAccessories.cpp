// The roof accessories: the dialog that switches attic, soffit and fascia on
// or off (layout 14002) and one settings dialog per accessory (14176 attic,
// 14178 soffit, 14177 fascia). They write straight into the create-roof
// dialog's data, which reaches the roof only when that dialog ends with OK.
#include <cmath>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Roofer.h"
#include "TXResourceString.h"

namespace Roofer {

namespace {

// Edits the accessory part of CreateRoofDialogData through layout dialogs, each run by a handler
// that switches on the item the host reports. AccessoriesHandler flips the three switches and
// opens the settings dialogs through RunSub, handing on its own data pointer, so the nested
// handlers write to the same record. Number fields are taken as they are typed and checked again
// on item 1, where setting the item to 0 refuses the OK and keeps the dialog open.
constexpr int32_t kSetUp = -12605;
constexpr int16_t kLengthEdit = 3, kAlerts = 159;
constexpr int32_t kFasciaImage = 10;
constexpr double kDegToRad = 0.017453292519943295;

TXString Alert(int16_t index) { return TXIndexedResourceString(kAlerts, index, 1); }

// False means that no number was read; the callers then leave the stored value as it was.
bool ReadEdit(int32_t d, int32_t item, double& value) {
  return JD_GetEditReal(gHostCallBack, d, item, kLengthEdit, &value);
}

// If the layout can't be created or fails its check, nothing opens and the data stays as it is.
// The result of the run is not needed, because the handlers write to the data themselves.
void RunSub(int16_t layout, const char* name, void (*handler)(int32_t, int32_t*, void*, void*), void* data) {
  CallBackBlock* cb = gHostCallBack;
  const int32_t dialog = JD_CreateLayoutFromResource(cb, layout);
  if (!dialog || !JD_CheckDialogLayout(cb, dialog)) return;
  gSDK->RunLayoutDialog(dialog, handler, data, TXString(name), true);
}

void AtticHandler(int32_t d, int32_t* item, void*, void* env) {
  auto& a = static_cast<CreateRoofDialogData*>(env)->block.accessories;
  CallBackBlock* cb = gHostCallBack;
  double v = 0;
  switch (*item) {
    case kSetUp:
      // An attic value of 0 stands for choice 6 and any other value for choice 7; field 5 can be
      // edited only with choice 7.
      JD_SetBooleanItem(cb, d, a.atticValue == 0 ? 6 : 7, true);
      JD_EnableItem(cb, d, 5, a.atticValue != 0);
      JD_SetEditReal(cb, d, 5, kLengthEdit, a.atticValue);
      break;
    case 5:
      if (ReadEdit(d, 5, v)) a.atticValue = v;
      break;
    case 6:
      JD_EnableItem(cb, d, 5, false);
      a.atticValue = 0;
      break;
    // This only opens the field. Choice 6 has set the value to 0, so a number still standing in
    // the field counts again once it is edited or OK reads it.
    case 7:
      JD_EnableItem(cb, d, 5, true);
      break;
    case 1: {
      bool custom = false;
      JD_GetBooleanItem(cb, d, 7, &custom);
      if (!custom) break;
      if (ReadEdit(d, 5, v) && v >= 0) {
        a.atticValue = v;
        break;
      }
      JD_SelectEditText(cb, d, 5);
      gSDK->AlertMessage(Alert(26));
      *item = 0;
      break;
    }
    default:
      break;
  }
}

// On OK, A may be 0 but B must be greater than 0. A is checked and stored first, so it stays
// stored when B is refused.
void SoffitHandler(int32_t d, int32_t* item, void*, void* env) {
  auto& a = static_cast<CreateRoofDialogData*>(env)->block.accessories;
  CallBackBlock* cb = gHostCallBack;
  double v = 0;
  switch (*item) {
    case kSetUp:
      JD_SetEditReal(cb, d, 5, kLengthEdit, a.soffitA);
      JD_SetEditReal(cb, d, 7, kLengthEdit, a.soffitB);
      break;
    case 5:
      if (ReadEdit(d, 5, v)) a.soffitA = v;
      break;
    case 7:
      if (ReadEdit(d, 7, v)) a.soffitB = v;
      break;
    case 1:
      if (!ReadEdit(d, 5, v) || v < 0) {
        gSDK->SetFocusOnControl(d, 5);
        *item = 0;
        break;
      }
      a.soffitA = v;
      if (!ReadEdit(d, 7, v) || v <= 0) {
        gSDK->SetFocusOnControl(d, 7);
        gSDK->AlertMessage(Alert(29));
        *item = 0;
        break;
      }
      a.soffitB = v;
      break;
    default:
      break;
  }
}

void FasciaHandler(int32_t d, int32_t* item, void*, void* env) {
  auto& a = static_cast<CreateRoofDialogData*>(env)->block.accessories;
  CallBackBlock* cb = gHostCallBack;
  double v = 0;
  switch (*item) {
    case kSetUp: {
      JD_SetEditReal(cb, d, 5, kLengthEdit, a.fasciaA);
      JD_SetEditReal(cb, d, 7, kLengthEdit, a.fasciaB);
      const RoofSettingsBlock& b = static_cast<CreateRoofDialogData*>(env)->block;
      if (const char* image = FasciaImage(b.miterStyle, b.secondMiter)) gSDK->SetControlImage(d, kFasciaImage, TXString(image));
      break;
    }
    case 5:
      if (ReadEdit(d, 5, v)) a.fasciaA = v;
      break;
    case 7:
      if (ReadEdit(d, 7, v)) a.fasciaB = v;
      break;
    case 1:
      // Both sizes must be greater than 0. B is checked first and stays stored when A is refused.
      if (!ReadEdit(d, 7, v) || v <= 0) {
        gSDK->SetFocusOnControl(d, 7);
        gSDK->AlertMessage(Alert(25));
        *item = 0;
        break;
      }
      a.fasciaB = v;
      if (!ReadEdit(d, 5, v) || v <= 0) {
        gSDK->SetFocusOnControl(d, 5);
        gSDK->AlertMessage(Alert(24));
        *item = 0;
        break;
      }
      a.fasciaA = v;
      break;
    default:
      break;
  }
}

void AccessoriesHandler(int32_t d, int32_t* item, void*, void* env) {
  auto& data = *static_cast<CreateRoofDialogData*>(env);
  auto& a = data.block.accessories;
  CallBackBlock* cb = gHostCallBack;
  switch (*item) {
    case kSetUp: {
      JD_SetBooleanItem(cb, d, 3, a.attic != 0);
      JD_SetBooleanItem(cb, d, 5, a.soffit != 0);
      JD_SetBooleanItem(cb, d, 7, a.fascia != 0);
      // These are the styles for which FasciaImage has no picture either. Only the controls are
      // disabled; the stored switch keeps its value.
      const bool noFascia = data.block.miterStyle == 2 || (data.block.miterStyle == 3 && data.block.secondMiter == 0);
      if (noFascia) {
        JD_EnableItem(cb, d, 7, false);
        JD_EnableItem(cb, d, 8, false);
      }
      // Runs before a settings dialog can be opened, so that its fields start from sizes derived
      // from the roof.
      ApplyAccessoryDefaults(data);
      break;
    }
    case 3:
      // The data is flipped and the control then set from it, so the two can't drift apart.
      a.attic = !a.attic;
      JD_SetBooleanItem(cb, d, 3, a.attic != 0);
      break;
    case 5:
      a.soffit = !a.soffit;
      JD_SetBooleanItem(cb, d, 5, a.soffit != 0);
      break;
    case 7:
      a.fascia = !a.fascia;
      JD_SetBooleanItem(cb, d, 7, a.fascia != 0);
      break;
    case 4:
      RunSub(14176, "EditAtticSettings", &AtticHandler, &data);
      break;
    case 6:
      RunSub(14178, "EditSoffitSettings", &SoffitHandler, &data);
      break;
    case 8:
      RunSub(14177, "EditFasciaSettings", &FasciaHandler, &data);
      break;
    default:
      break;
  }
}

}  // namespace

// The fascia dialog's picture shows the fascia the miter style gives; the
// styles without one (horizontal, or a double miter without a second
// length) show none.
const char* FasciaImage(int16_t miterStyle, double secondMiter) {
  // Only the last digit of the style counts: 13 is handled like 3.
  switch (miterStyle % 10) {
    case 4: return "Yardlow/RoofFace/SquareFasicaSettings.png";
    case 1: return "Yardlow/RoofFace/VerticalFasciaSettings.png";
    case 3: return secondMiter != 0 ? "Yardlow/RoofFace/DoubleFasciaSettings.png" : nullptr;
    default: return nullptr;
  }
}

// Only values of exactly 0 are filled, so sizes already set survive repeated calls and don't
// follow a later change of thickness or slope. With thickness 200 and slope 30, fascia B becomes
// 100, fascia A 60 and soffit B 200 / 0.5 * 1.2 = 480.
void ApplyAccessoryDefaults(CreateRoofDialogData& data) {
  const double angle = data.edge.slopeAngle;
  if (angle == 90) return;
  auto& a = data.block.accessories;
  const double t = data.block.thickness, s = std::sin(angle * kDegToRad);
  if (a.fasciaB == 0) a.fasciaB = t * 0.5;
  if (a.fasciaA == 0) a.fasciaA = t * 0.3;
  // A flat roof (sine 0) would divide by zero: the soffit would be stored as
  // an infinite length and build no roof edge. It keeps 0, which the user
  // can set in the dialog.
  if (a.soffitB == 0 && s != 0) a.soffitB = t / s * 1.2;
}

void RunAccessoriesDialog(CreateRoofDialogData& data) {
  RunSub(14002, "CreateRoofAccessories", &AccessoriesHandler, &data);
}

}  // namespace Roofer

// The create-roof dialog (layout 14000): slope, heights and run, miter,
// bearing and thickness, hole cut, layer and class, and whether the sources
// stay. It works on a copy of the settings that goes back only on OK.
#include <cmath>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Roofer.h"
#include "TXResourceString.h"
#include "TaggedValueRecord.h"

namespace Roofer {

namespace {

// Runs the create-roof dialog and does the slope, miter and bearing arithmetic behind it.
// RunCreateRoofDialog copies the settings into a CreateRoofDialogData, which Handler receives with
// every event; Handler changes that copy and then lets UpdateStates derive the enabled and visible
// controls from it. Some fields are followed while they are edited, but Confirm reads the number
// fields again on OK, corrects or refuses them and has ComputeSlope solve the one quantity the
// user left to be computed. The caller's settings and outputs are written only after Confirm has
// returned 1.
constexpr int16_t kLayout = 14000, kDialogTexts = 14000, kMessages = 11111, kMiterNames = 11116, kUnits = 1010;
constexpr int32_t kSetUp = -12605;
constexpr int16_t kLengthEdit = 3;
constexpr double kDegToRad = 0.017453292519943295;
enum : int32_t {
  kOK = 1, kMiter = 10, kEnterSecond = 12, kSecondMiter = 13, kComputeSecond = 14, kFirstMiter = 15,
  kThicknessLabel = 16, kThickness = 17, kBearing = 19, kSlope = 23, kUpper = 27, kLower = 31, kRun = 35,
  kHoleCut = 39, kMiterImage = 44, kLayer = 46, kAccessories = 49, kKeepSources = 50, kClass = 52, kStyle = 54,
  kNoStyle = 55, kCurrentStyle = 56
};
constexpr int32_t kRoofStyleType = 102;
// The index in this array is the value of computedQuantity: 0 slope, 1 upper height, 2 lower
// height, 3 run. ComputeSlope switches on the same numbers, so the order must stay the same in
// both.
constexpr int32_t kQuantityRadios[4] = {24, 28, 32, 36};
// One row per quantity, in the order of the radios: first the item shown while the quantity is
// computed, then the two items disabled meanwhile, the last of them its edit field.
constexpr int32_t kGroups[4][3] = {{25, 22, 23}, {29, 26, 27}, {33, 30, 31}, {37, 34, 35}};

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }

// Handed to the host by address in requests 3653 and 3652, so the order of the members matters.
// The first request reads into the value, the second stores it.
struct SettingRecord {
  TXString category, key, value;
};

// Pop-up 10: entry 0 is style 4, entries 1 to 3 styles 1 to 3.
int16_t StyleOfEntry(int16_t entry) { return entry == 0 ? 4 : entry; }
// The inverse of StyleOfEntry. FillControls calls it only for styles 1 to 4.
int16_t EntryOfStyle(int16_t style) { return style == 4 ? 0 : style; }

struct Run {
  CreateRoofDialogData* data;
  const CreateRoofSettings* settings;
};

// The slope field: "second:first" when both ratio values are set, else the
// angle with the degree sign, in the host's number formats.
TXString Number(int16_t style, double v) {
  TXString text;
  gSDK->FormatNumber(style, 2, 0, v, text);
  return text;
}

void ShowSlope(int32_t d, const CreateRoofDialogData& data) {
  TXString text;
  if (data.block.ratioFirst != 0 && data.block.ratioSecond != 0)
    text = Number(0, data.block.ratioSecond) + TXString(":") + Number(0, data.block.ratioFirst);
  else
    text = Number(1, data.edge.slopeAngle) + Text(kUnits, 10);
  JD_SetItemText(gHostCallBack, d, kSlope, text);
}

// Writes the data over what stands in the fields, so on OK the fields must be read before this is
// called.
void FillControls(int32_t d, CreateRoofDialogData& data) {
  CallBackBlock* cb = gHostCallBack;
  ShowSlope(d, data);
  // The controls are filled again after an OK that keeps the dialog open:
  // without emptying the pop-up first it would hold its entries twice.
  JD_DeleteAllItems(cb, d, kHoleCut);
  JD_InsertChoice(cb, d, kHoleCut, Text(kDialogTexts, 39), 0);
  JD_InsertChoice(cb, d, kHoleCut, Text(kDialogTexts, 105), 1);
  JD_InsertChoice(cb, d, kHoleCut, Text(kDialogTexts, 38), 2);
  // The pop-up has entries 0 to 2 for the hole cuts 1, 3 and 4; any value other than 3 or 4 shows
  // entry 0. Confirm maps the entries back the same way.
  JD_SelectChoice(cb, d, kHoleCut, data.holeCut == 3 ? 1 : data.holeCut == 4 ? 2 : 0, true);
  for (int q = 0; q < 4; ++q) JD_SetBooleanItem(cb, d, kQuantityRadios[q], data.computedQuantity == q);
  JD_SetEditReal(cb, d, kUpper, kLengthEdit, data.upperHeight);
  JD_SetEditReal(cb, d, kLower, kLengthEdit, data.edge.lowerHeight);
  JD_SetEditReal(cb, d, kRun, kLengthEdit, data.edge.run);
  JD_SetEditReal(cb, d, kBearing, kLengthEdit, data.block.bearing);
  JD_SetEditReal(cb, d, kThickness, kLengthEdit, data.block.thickness);
  JD_SetEditReal(cb, d, kSecondMiter, kLengthEdit, data.block.secondMiter);
  JD_SetEditReal(cb, d, kFirstMiter, kLengthEdit, data.block.firstMiter);
  JD_SetBooleanItem(cb, d, kKeepSources, data.keepSources != 0);
  if (data.block.miterStyle >= 1 && data.block.miterStyle <= 4)
    JD_SelectChoice(cb, d, kMiter, EntryOfStyle(data.block.miterStyle), true);
  JD_SetBooleanItem(cb, d, kEnterSecond, !data.computedFromFirst);
  JD_SetBooleanItem(cb, d, kComputeSecond, data.computedFromFirst != 0);
}

// Derives the states from the data alone, so it can run after any event, including a refused OK.
void UpdateStates(int32_t d, const CreateRoofDialogData& data) {
  CallBackBlock* cb = gHostCallBack;
  for (int q = 0; q < 4; ++q) {
    JD_ShowItem(cb, d, kGroups[q][0], data.computedQuantity == q);
    JD_EnableItem(cb, d, kGroups[q][1], data.computedQuantity != q);
    JD_EnableItem(cb, d, kGroups[q][2], data.computedQuantity != q);
  }
  const bool style3 = data.block.miterStyle == 3;
  if (const char* image = MiterImage(data.block.miterStyle)) gSDK->SetControlImage(d, kMiterImage, TXString(image));
  JD_EnableItem(cb, d, kEnterSecond, style3);
  JD_EnableItem(cb, d, kComputeSecond, style3);
  // With style 3 exactly one of the two miter fields can be edited, the one the other is not
  // computed from; with another style neither can.
  JD_EnableItem(cb, d, kSecondMiter, style3 && !data.computedFromFirst);
  JD_EnableItem(cb, d, kFirstMiter, style3 && data.computedFromFirst);
}

// The style pop-up shows the current roof style's name.
void ShowCurrentStyle(int32_t d) {
  TXString name;
  // Without a current style the name stays empty, which blanks the pop-up's text.
  if (const int32_t index = gSDK->GetCurrentRoofStyleIndex(); index > 0) gSDK->GetNameByIndex(index, name);
  gSDK->SetResourcePopupText(d, kStyle, name);
}

// Takes style and thickness from the host's current state, so a change of the current style must
// reach the host before this is called.
void RefreshThickness(int32_t d, CreateRoofDialogData& data) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle defaults = gSDK->GetCurrentRoofStyle();
  if (defaults) data.styleIndex = gSDK->GetCurrentRoofStyleIndex();
  double thickness = data.block.thickness;
  // The variable goes in with the present thickness, which therefore stays if the request writes
  // nothing.
  JD_HostRequest(cb, 5603, nullptr, &thickness);
  data.block.thickness = thickness;
  JD_SetEditReal(cb, d, kThickness, kLengthEdit, data.block.thickness);
  // The thickness can be typed only without a style and when the defaults have a single component,
  // because the typed number is then written to that component's width.
  const bool own = data.styleIndex == 0 && defaults && gSDK->GetComponentCount(defaults) == 1;
  JD_EnableItem(cb, d, kThicknessLabel, own);
  JD_EnableItem(cb, d, kThickness, own);
  // Only the field gets the estimate; the stored bearing follows when Confirm reads the field. The
  // style index must be up to date by now, since the estimate depends on it.
  JD_SetEditReal(cb, d, kBearing, kLengthEdit, BearingEstimate(data));
}

struct LayerFill {
  int32_t dialog;
  TXString active;
  int16_t activeEntry = -1;
  std::vector<TXString> names;
};
void CollectLayer(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& f = *static_cast<LayerFill*>(env);
  TaggedValueRecord v;
  // The type is checked before the raw value is read as a 16-bit number. Layers for which variable
  // 154 is not 1 are left out of the pop-up.
  if (!JD_GetObjectVariable(gHostCallBack, h, 154, &v) || v.type != kTaggedShort ||
      *reinterpret_cast<int16_t*>(v.value) != 1)
    return;
  TXString name;
  gSDK->GetObjectName(h, name);
  f.names.push_back(name);
}

void FillLayers(int32_t d, CreateRoofDialogData& data) {
  CallBackBlock* cb = gHostCallBack;
  LayerFill f;
  f.dialog = d;
  JD_DeleteAllItems(cb, d, kLayer);
  JD_ForEachLayer(cb, &CollectLayer, &f);
  // Every insertion goes to position 0 and pushes the earlier ones down, so the last two lines end
  // up on top. Layers A and B, visited in that order, give: the new-layer text, "-", B, A. The
  // handler relies on this: entry 0 makes a layer, 1 is the separator, 2 and up are layers.
  for (const TXString& name : f.names) JD_InsertChoice(cb, d, kLayer, name, 0);
  JD_InsertChoice(cb, d, kLayer, TXString("-"), 0);
  JD_InsertChoice(cb, d, kLayer, Text(kDialogTexts, 42), 0);
  int16_t index = -1;
  // The entry is looked up by name, because positions shift when the list is rebuilt.
  JD_GetChoiceIndex(cb, d, kLayer, data.layerName, &index);
  if (index >= 0) JD_SelectChoice(cb, d, kLayer, index, true);
  // This is the entry the handler goes back to when the separator is picked or a new layer fails.
  data.layerEntry = index;
}

// The result becomes the dialog's item: 1 lets it close, 0 keeps it open. A refused OK may already
// have changed the working copy, but not the caller's settings.
int32_t Confirm(int32_t d, CreateRoofDialogData& data) {
  CallBackBlock* cb = gHostCallBack;
  int32_t entry = 0;
  JD_GetSelectedChoiceIndex(cb, d, kHoleCut, &entry);
  data.holeCut = entry == 1 ? 3 : entry == 2 ? 4 : 1;
  TXString text;
  JD_GetChoiceText(cb, d, kHoleCut, int16_t(entry), text);
  // The text is saved, not the number; set-up finds the entry again by that text.
  gSDK->SetSavedSetting(TXString("RoofDlg"), TXString("HoleCut"), text);
  // Kept from before the field is read, so that a negative entry can be replaced by the last
  // accepted thickness.
  const double thickness = data.block.thickness;
  double angle = data.edge.slopeAngle, first = 0, second = 0;
  if (gSDK->GetSlopeEditValues(d, kSlope, angle, first, second)) {
    data.edge.slopeAngle = angle;
    data.block.ratioFirst = first, data.block.ratioSecond = second;
  }
  JD_GetEditReal(cb, d, kUpper, kLengthEdit, &data.upperHeight);
  JD_GetEditReal(cb, d, kLower, kLengthEdit, &data.edge.lowerHeight);
  JD_GetEditReal(cb, d, kRun, kLengthEdit, &data.edge.run);
  JD_GetEditReal(cb, d, kBearing, kLengthEdit, &data.block.bearing);
  JD_GetEditReal(cb, d, kThickness, kLengthEdit, &data.block.thickness);
  JD_GetEditReal(cb, d, kSecondMiter, kLengthEdit, &data.block.secondMiter);
  JD_GetEditReal(cb, d, kFirstMiter, kLengthEdit, &data.block.firstMiter);
  if (data.block.thickness < 0) {
    data.block.thickness = thickness;
    JD_SetEditReal(cb, d, kThickness, kLengthEdit, thickness);
  }
  const double c = std::cos(data.edge.slopeAngle * kDegToRad);
  if (data.block.miterStyle == 3 && c != 0) {
    // The second miter can't exceed the thickness measured vertically. With thickness 200 and
    // slope 60 the limit is 200 / 0.5 = 400, so 450 is replaced by 400 and the user has to confirm
    // again. The small tolerance lets a value equal to the limit pass despite rounding.
    const double limit = data.block.thickness / c;
    if (data.block.secondMiter < 0 || data.block.secondMiter > limit * (1 + 1e-7)) {
      data.block.secondMiter = limit;
      JD_SetEditReal(cb, d, kSecondMiter, kLengthEdit, limit);
      JD_SelectEditText(cb, d, kSecondMiter);
      JD_AlertInform(cb, Text(kMessages, 15), Text(kMessages, 16), false, TXString(), TXString(), TXString());
      return 0;
    }
  }
  if (!ComputeSlope(data)) {
    JD_AlertInform(cb, Text(kMessages, 1), Text(kMessages, 17), false, TXString(), TXString(), TXString());
    FillControls(d, data);
    JD_SelectEditText(cb, d, kSlope);
    // Must come after FillControls, which puts the stored bearing into the same field.
    JD_SetEditReal(cb, d, kBearing, kLengthEdit, BearingEstimate(data));
    return 0;
  }
  FillControls(d, data);
  int32_t classEntry = 0;
  JD_GetSelectedChoiceIndex(cb, d, kClass, &classEntry);
  TXString className;
  JD_GetChoiceText(cb, d, kClass, int16_t(classEntry), className);
  gSDK->SetSavedSetting(TXString("RoofDlg"), TXString("Class"), className);
  int32_t index = 0;
  // A class that isn't found is asked for by name only if it is the default class, which set-up
  // may have added to the pop-up itself. For another name the index keeps what the search left in
  // it, starting from 0.
  if (!JD_FindClass(cb, className, &index) && className == Text(kDialogTexts, 4))
    index = JD_GetClassByName(cb, className);
  data.classIndex = index;
  data.styleIndex = gSDK->GetCurrentRoofStyleIndex();
  return 1;
}

// The cases leave the switch with break, never with return, so that UpdateStates runs at the end.
// Upper and lower height, bearing and first miter have no case here; Confirm picks them up on OK.
void Handler(int32_t d, int32_t* item, void*, void* environment) {
  auto& data = *static_cast<CreateRoofDialogData*>(environment);
  CallBackBlock* cb = gHostCallBack;
  int32_t entry = 0;
  switch (*item) {
    case kSetUp: {
      TXString name;
      if (KDObjectHandle active = JD_GetActiveLayer(cb)) gSDK->GetObjectName(active, name);
      // The active layer's name replaces the one from the settings and decides which entry
      // FillLayers selects.
      data.layerName = name;
      FillLayers(d, data);
      // While this is set, the miter case ignores its event, so filling the pop-up can't change
      // the style or raise its alert.
      data.settingUp = 1;
      // The entries must exist before FillControls selects one of them.
      JD_DeleteAllItems(cb, d, kMiter);
      for (int16_t i = 0; i < 4; ++i) JD_InsertChoice(cb, d, kMiter, Text(kMiterNames, int16_t(i + 1)), i);
      JD_EnableItem(cb, d, kThicknessLabel, false);
      JD_EnableItem(cb, d, kThickness, false);
      FillControls(d, data);
      const TXString defaultClass = Text(kDialogTexts, 4);
      int16_t at = -1;
      JD_GetChoiceIndex(cb, d, kClass, defaultClass, &at);
      if (at < 0) gSDK->AddChoiceWithImage(d, kClass, defaultClass, TXString());
      TXString saved;
      at = -1;
      // The class of the last OK is preferred; if the pop-up doesn't have it, the default class is
      // selected.
      if (gSDK->GetSavedSetting(TXString("RoofDlg"), TXString("Class"), saved))
        JD_GetChoiceIndex(cb, d, kClass, saved, &at);
      if (at < 0) JD_GetChoiceIndex(cb, d, kClass, defaultClass, &at);
      JD_SelectChoice(cb, d, kClass, at, true);
      if (data.styles) {
        data.styles->SetResourceType(kRoofStyleType);
        data.styles->SetPromptText(TXModuleStringResource("14000 Create Roof Dialog", "102", 1));
        gSDK->SetResourcePopupContent(d, kStyle, data.styles);
      }
      ShowCurrentStyle(d);
      RefreshThickness(d, data);
      // Comes after RefreshThickness, because the sizes are derived from the thickness that call
      // may have changed.
      ApplyAccessoryDefaults(data);
      data.settingUp = 0;
      JD_GetSelectedChoiceIndex(cb, d, kLayer, &data.layerEntry);
      // The saved choice replaces the selection made by FillControls. The data needn't be set
      // here, since Confirm reads the pop-up.
      if (gSDK->GetSavedSetting(TXString("RoofDlg"), TXString("HoleCut"), saved)) {
        JD_GetChoiceIndex(cb, d, kHoleCut, saved, &at);
        if (at >= 0) JD_SelectChoice(cb, d, kHoleCut, at, true);
      }
      break;
    }
    case kOK:
      *item = Confirm(d, data);
      break;
    case kMiter:
      JD_GetSelectedChoiceIndex(cb, d, kMiter, &entry);
      if (!data.settingUp && entry >= 0 && entry <= 3) {
        // The messages concern styles 4 and 1 with a run of 0. They only inform: the style is
        // taken all the same.
        if ((entry == 0 || entry == 1) && data.edge.run == 0) gSDK->AlertMessage(Text(kMessages, entry == 0 ? 6 : 10));
        data.block.miterStyle = StyleOfEntry(int16_t(entry));
      }
      break;
    case kEnterSecond:
      data.computedFromFirst = 0;
      break;
    case kComputeSecond:
      data.computedFromFirst = 1;
      JD_EnableItem(cb, d, kFirstMiter, true);
      break;
    case kSecondMiter:
      // Followed while it is edited because the accessories dialog tests this value to decide
      // whether style 3 has a fascia.
      JD_GetEditReal(cb, d, kSecondMiter, kLengthEdit, &data.block.secondMiter);
      break;
    case kThickness: {
      // A negative thickness is not taken, neither into the settings nor into
      // the defaults' component width. Taken, it would itself become the
      // thickness OK remembers, so OK could never put the previous one back
      // and the roof would be made with a negative thickness.
      double value = 0;
      if (JD_GetEditReal(cb, d, kThickness, kLengthEdit, &value) && value >= 0) {
        data.block.thickness = value;
        // Without a style the roof defaults of one component take it.
        KDObjectHandle defaults = gSDK->GetCurrentRoofStyle();
        if (data.styleIndex == 0 && defaults && gSDK->GetComponentCount(defaults) == 1)
          gSDK->SetComponentWidth(defaults, 0, value);
      }
      break;
    }
    case kStyle: {
      KDObjectHandle chosen = data.styles ? data.styles->GetSelectedResource(3) : nullptr;
      const int32_t index = chosen ? gSDK->GetObjectInternalIndex(chosen) : 0;
      // Without a usable selection the present style stays.
      if (index >= 1) {
        data.styleIndex = index;
        gSDK->SetCurrentRoofStyleIndex(index);
      }
      RefreshThickness(d, data);
      break;
    }
    case kNoStyle:
      gSDK->SetResourcePopupText(d, kStyle, TXString());
      if (data.styles) gSDK->SetResourcePopupContent(d, kStyle, data.styles);
      gSDK->SetCurrentRoofStyleIndex(0);
      // Set by hand, because RefreshThickness takes over the host's index only when a current
      // style handle exists.
      data.styleIndex = 0;
      RefreshThickness(d, data);
      break;
    case kCurrentStyle: {
      double ignored = 0;
      // The number is not used. The name, thickness and bearing are read again afterwards, as the
      // current style may have changed.
      JD_HostRequest(cb, 5600, nullptr, &ignored);
      ShowCurrentStyle(d);
      RefreshThickness(d, data);
      break;
    }
    case kSlope: {
      ApplyAccessoryDefaults(data);
      double angle = data.edge.slopeAngle, first = 0, second = 0;
      if (gSDK->GetSlopeEditValues(d, kSlope, angle, first, second)) {
        data.edge.slopeAngle = angle;
        data.block.ratioFirst = first, data.block.ratioSecond = second;
      }
      break;
    }
    case 24: case 28: case 32: case 36:
      // Turns the radio's item number into its index: item 32 gives 2, the lower height.
      for (int q = 0; q < 4; ++q)
        if (kQuantityRadios[q] == *item) data.computedQuantity = q;
      break;
    case kRun:
      JD_GetEditReal(cb, d, kRun, kLengthEdit, &data.edge.run);
      break;
    case kLayer: {
      JD_GetSelectedChoiceIndex(cb, d, kLayer, &entry);
      if (entry == 0) {
        // A new layer made by the host; on failure the previous entry stays.
        struct {
          KDObjectHandle layer;
          uint8_t flag;
        } request{nullptr, 1};
        // The same record serves as input and output. A layer counts as made only if the request
        // succeeds, the flag set to 1 has been cleared and a handle was returned.
        if (JD_HostRequest(cb, 3603, &request, &request) && request.flag == 0 && request.layer) {
          gSDK->GetObjectName(request.layer, data.layerName);
          // Rebuilds the list with the new layer in it, selects it by name and updates layerEntry.
          FillLayers(d, data);
        } else {
          JD_SelectChoice(cb, d, kLayer, int16_t(data.layerEntry), true);
        }
      } else if (entry >= 2) {
        TXString name;
        JD_GetChoiceText(cb, d, kLayer, int16_t(entry), name);
        if (name.GetLength() > 0) data.layerName = name;
        data.layerEntry = entry;
      } else {
        // The separator can't be chosen; the selection jumps back to the previous entry.
        JD_SelectChoice(cb, d, kLayer, int16_t(data.layerEntry), true);
      }
      break;
    }
    case kAccessories:
      RunAccessoriesDialog(data);
      break;
    case kKeepSources:
      data.keepSources = !data.keepSources;
      break;
    default:
      break;
  }
  UpdateStates(d, data);
}

}  // namespace

// The picture numbers don't run in the order of the styles, so the name can't be computed from the
// style. UpdateStates keeps the present picture when this gives null.
const char* MiterImage(int16_t style) {
  switch (style) {
    case 1: return "YDEdifex/RoofStub/128.png";
    case 2: return "YDEdifex/RoofStub/131.png";
    case 3: return "YDEdifex/RoofStub/130.png";
    case 4: return "YDEdifex/RoofStub/129.png";
    default: return nullptr;
  }
}

double BearingEstimate(const CreateRoofDialogData& data) {
  KDObjectHandle first = gSDK->GetFirstSelectedObject();
  if (!first) return 0;
  const int16_t type = gSDK->GetObjectType(first);
  // Types 68 and 89 are the two wall types the command accepts, 89 being the round wall.
  if (type != 68 && type != 89) return 0;
  double estimate = gSDK->GetWallWidth(first);
  KDObjectHandle style = data.styleIndex >= 1 ? JD_HandleFromInternalIndex(gHostCallBack, data.styleIndex)
                                              : gSDK->GetCurrentRoofStyle();
  if (!style) return estimate;
  const int16_t c = gSDK->GetReferenceComponent(style), n = gSDK->GetComponentCount(style);
  const bool counts = c >= 0 && gSDK->GetComponentFlag(style, c);
  double s = 0;
  // Sums the widths from the last component back to the one after c, and c itself only if its flag
  // is set. With four components and c = 1, that is 3 and 2, plus 1 if flagged. When c is the last
  // one and not flagged, there is nothing to add.
  if (c >= 0 && c < n && !(c == n - 1 && !counts)) {
    for (int16_t i = int16_t(n - 1); i > c; --i) s += gSDK->GetComponentWidth(style, i);
    if (counts) s += gSDK->GetComponentWidth(style, c);
  }
  // A flat roof has no run across which the components would reach.
  const double a = data.edge.slopeAngle * kDegToRad, t = std::tan(a), cs = std::cos(a);
  // Equals the sum divided by the sine of the slope. For a wall of 200, components of 100 and
  // slope 30, this adds 100 / 0.5 = 200 and gives 400.
  if (s != 0 && t != 0 && cs != 0 && std::isfinite(t)) estimate += std::fabs(s / cs) / t;
  return estimate;
}

// Solves in place: the references point into the data, so the computed quantity is overwritten
// even when the result is false.
bool ComputeSlope(CreateRoofDialogData& data) {
  double& angle = data.edge.slopeAngle;
  double& upper = data.upperHeight;
  double& lower = data.edge.lowerHeight;
  double& run = data.edge.run;
  switch (data.computedQuantity) {
    case 0:
      // With a rise of 10 or less, or a run of 20 or less, the angle stays as it is. Heights 400
      // and 100 with a run of 300 give 45 degrees.
      if (upper - lower > 10 && run > 20) angle = std::atan((upper - lower) / run) / kDegToRad;
      break;
    case 1:
      // With slope 30, run 300 and lower height 100 the upper height becomes 173.2 + 100 = 273.2.
      // A vertical slope or a run that isn't positive makes both heights equal; the next case
      // mirrors this.
      upper = angle != 90 && run > 0 ? std::tan(angle * kDegToRad) * run + lower : lower;
      break;
    case 2:
      lower = angle != 90 && run > 0 ? upper - std::tan(angle * kDegToRad) * run : upper;
      break;
    case 3:
      run = upper - lower > 0 && angle != 90 ? (upper - lower) / std::tan(angle * kDegToRad) : 0;
      break;
    default:
      break;
  }
  RoofSettingsBlock& b = data.block;
  if (b.miterStyle == 3 && data.computedFromFirst) {
    // Uses the angle solved above, so it has to follow the switch. Thickness 200, slope 30 and
    // first miter 100 give 230.9 - 57.7 = 173.2.
    b.secondMiter = b.thickness / std::cos(angle * kDegToRad) - std::tan(angle * kDegToRad) * b.firstMiter;
  } else if (b.miterStyle < 1 || b.miterStyle > 4) {
    b.miterStyle = 1;
  }
  return angle >= 0 && angle < 85;
}

// On false, settings and outputs are unchanged, whether the dialog was cancelled or its layout
// couldn't be opened.
bool RunCreateRoofDialog(CreateRoofSettings& settings, RoofDialogOutputs& outputs) {
  CallBackBlock* cb = gHostCallBack;
  CreateRoofDialogData data;
  data.layerName = settings.layerName;
  data.block = settings.block;
  data.edge = settings.edge;
  data.upperHeight = settings.upperHeight;
  data.computedFromFirst = !settings.directMiter;
  data.computedQuantity = settings.computedQuantity;
  // The accessories start from zero on every run, so those of the previous roof aren't carried
  // over; set-up then fills in the default sizes.
  data.block.accessories = RoofAccessories{};
  SettingRecord saved{TXString("CreateRoofDialogSettings"), TXString("RetainOriginalObjects"), TXString()};
  // If nothing can be read, keepSources stays at its initial 1; a stored value other than 1 turns
  // it off.
  if (JD_HostRequest(cb, 3653, &saved, nullptr)) {
    double v = 0;
    data.keepSources = JD_StringToNumber(cb, 1, saved.value, &v) && v == 1;
  }
  const int32_t dialog = JD_CreateLayoutFromResource(cb, kLayout);
  if (!dialog || !JD_CheckDialogLayout(cb, dialog)) return false;
  void* content = nullptr;
  // If the interface isn't available, styles stays null and the dialog runs without the style
  // list, which is why Handler tests the pointer.
  if (JD_YDQueryInterface(IID_IResourceManagerContent, &content) == 0 && content)
    data.styles = static_cast<Yardlow::IResourceManagerContent*>(static_cast<IYDUnknown*>(content));
  const bool ok = gSDK->RunLayoutDialog(dialog, &Handler, &data, TXString("CreateRoof"), true) == 1;
  // The reference is given back before the result is looked at, so that a cancelled dialog
  // releases it too.
  if (data.styles) data.styles->Release();
  data.styles = nullptr;
  if (!ok) return false;
  // Only the name of the layer goes back; the caller looks up the layer itself by that name.
  settings.layerName = data.layerName;
  settings.block = data.block;
  settings.edge = data.edge;
  settings.upperHeight = data.upperHeight;
  settings.directMiter = !data.computedFromFirst;
  settings.computedQuantity = data.computedQuantity;
  settings.classIndex = data.classIndex;
  outputs.styleIndex = data.styleIndex;
  outputs.holeCut = data.holeCut;
  outputs.keepSources = data.keepSources != 0;
  SettingRecord store{TXString("CreateRoofDialogSettings"), TXString("RetainOriginalObjects"),
                      TXString(data.keepSources ? "1" : "0")};
  JD_HostRequest(cb, 3652, &store, nullptr);
  return true;
}

}  // namespace Roofer

// Container scales and the scale threshold.
#include "kx/kxlayerscale.h"

#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "kx/kxheightref.h"
#include "kx/kxhostvars.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"
#include "kx/kxtipdialog.h"
#include "ydfc/objects/YDLayerObj.h"

namespace {

constexpr int16_t kLayerType = 31;
constexpr int16_t kViewportType = 122;
constexpr int16_t kSheetLayer = 2;
constexpr int16_t kThresholdPreference = 540;
constexpr int16_t kUndefined = -9876;
const char* const kMiscStrings = "RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings";
const char* const kPluralNames = "RUZovededIzedodizu1/Strings/14562 kKXLocalizedNamesOfPIOsPlural.ydstrings";

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

double Positive(double scale) { return scale > 0 ? scale : 1.0; }

double ViewportScale(CallBackBlock* cb, KDObjectHandle viewport) {
  TaggedValueRecord v;
  v.type = kTaggedReal;
  if (!JD_GetObjectVariable(Cb(cb), viewport, 1003, &v) || v.type != kTaggedReal) return 1.0;
  double scale = 1.0;
  std::memcpy(&scale, v.value, sizeof scale);
  return Positive(scale);
}

// The threshold when it can be read.
bool Threshold(int16_t& t) {
  bool ok = false;
  t = kx_get_preference_short_ok(gHostCallBack, kThresholdPreference, ok);
  return ok;
}

}  // namespace

double kx_drawing_scale(CallBackBlock* cb, KDObjectHandle o) {
  const int16_t type = TypeOf(o);
  if (type == kViewportType) return ViewportScale(cb, o);
  if (type != kLayerType) return 1.0;
  bool ok = false;
  const int16_t layerType = kx_get_object_variable_short_ok(Cb(cb), o, 154, ok);
  if (ok && layerType == kSheetLayer) {
    for (KDObjectHandle m = JD_FirstMemberObject(Cb(cb), o); m; m = JD_NextObject(Cb(cb), m))
      if (TypeOf(m) == kViewportType) return kx_drawing_scale(cb, m);
    return 1.0;
  }
  double scale = 0;
  if (gSDK) gSDK->GetLayerScale(o, scale);
  return Positive(scale);
}

double kx_object_layer_scale(CallBackBlock* cb, KDObjectHandle o) {
  if (!o) return 1.0;
  KDObjectHandle container = kx_find_owning_container(cb, o);
  return container ? kx_drawing_scale(cb, container) : 1.0;
}
double kx_owning_layer_scale(CallBackBlock* cb, KDObjectHandle o) {
  // The owning container, and past a viewport the viewport's own; a symbol
  // definition's members are on no layer. The bound only guards a
  // malformed chain.
  constexpr int kMostViewports = 256;
  KDObjectHandle c = o ? kx_find_owning_container(cb, o) : nullptr;
  for (int steps = 0; c && TypeOf(c) == kViewportType && steps < kMostViewports; ++steps)
    c = kx_find_owning_container(cb, c);
  return kx_layer_scale(cb, c);
}
double kx_layer_scale_of(CallBackBlock* cb, KDObjectHandle o) { return kx_drawing_scale(cb, o); }
double kx_layer_scale(CallBackBlock*, KDObjectHandle layer) {
  if (TypeOf(layer) != kLayerType) return 1.0;
  double scale = 0;
  if (gSDK) gSDK->GetLayerScale(layer, scale);
  return Positive(scale);
}
double kx_object_scale_for_view(CallBackBlock* cb, KDObjectHandle o) { return kx_object_layer_scale(cb, o); }

double kx_active_layer_scale(CallBackBlock* cb) {
  KDObjectHandle layer = gSDK ? gSDK->GetActiveLayer() : nullptr;
  if (!layer) return 1.0;
  if (TypeOf(layer) == kLayerType) return kx_drawing_scale(cb, layer);
  KDObjectHandle container = kx_find_owning_container(cb, layer);
  return container ? kx_drawing_scale(cb, container) : 1.0;
}

double kx_layer_request_value(KDObjectHandle layer) {
  if (!layer || !YDFC::YDObjects::YDLayerObj::IsLayerObject(layer)) return 0;
  return YDFC::YDObjects::YDLayerObj(layer).GetElevation();
}

bool kx_is_in_current_container(CallBackBlock* cb, KDObjectHandle o) {
  if (!o || !gSDK) return false;
  KDObjectHandle current = gSDK->GetCurrentContainer();
  KDObjectHandle owner = kx_find_owning_container(cb, o);
  if (!current || !owner) return false;
  return current == owner || kx_get_preference_short(Cb(cb), 506) == 5;
}

bool kx_current_container_is_group_kind2() {
  if (!gSDK) return false;
  KDObjectHandle current = gSDK->GetCurrentContainer();
  return current && gSDK->GetObjectType(current) == 11 && gSDK->IsGroupOfKind(current, 2);
}

int16_t kx_scale_threshold() {
  int16_t t;
  return Threshold(t) ? t : kUndefined;
}

bool kx_scale_exceeds_threshold(double scale) {
  int16_t t;
  return Threshold(t) && t >= 1 && scale > t;
}

bool kx_object_scale_exceeds_threshold(CallBackBlock* cb, KDObjectHandle o) {
  if (!o) return false;
  KDObjectHandle container = kx_find_owning_container(cb, o);
  return kx_scale_exceeds_threshold(container ? kx_drawing_scale(cb, container) : 1.0);
}

int16_t kx_threshold_neighbour(int32_t direction) {
  int16_t t;
  if (!Threshold(t) || t <= 0) return 1;
  if (direction < 1) return int16_t(t + 1);
  return t > 1 ? int16_t(t - 1) : int16_t(1);
}

void kx_show_scale_threshold_label(kx_lm_dlg* dialog, int32_t control) {
  if (!dialog || control < 1) return;
  const int16_t t = kx_scale_threshold();
  TXString text;
  if (t != -9876 && t > 0) {
    kx_get_string_nr(gHostCallBack, text, kMiscStrings, 25);
    kx_insert_params(text, TXString::FromInt64(t));
  } else {
    kx_get_string_nr(gHostCallBack, text, kMiscStrings, 26);
  }
  dialog->set_item_text(control, text, false);
}

void kx_show_scale_threshold_tip(int32_t kind, int32_t tipNumber) {
  if (kind < 1 || tipNumber < 1) return;
  CallBackBlock* cb = gHostCallBack;
  TXString texts[4], plural;
  for (int i = 0; i < 4; ++i) kx_get_string_nr(cb, texts[i], kMiscStrings, int16_t(27 + i));
  kx_get_string_nr(cb, plural, kPluralNames, int16_t(kind));
  for (int i = 0; i < 3; ++i) kx_insert_params(texts[i], plural);
  kx_tipp_dialog_par record;
  record.set_tip_number(tipNumber);
  record.set_title(texts[3]);
  record.set_texts(texts[0], texts[1], texts[2]);
  record.show(cb);
}

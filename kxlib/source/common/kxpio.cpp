#include "kx/kxpio.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDParametricObj.h"

namespace {
constexpr int16_t kPluginObjectType = 86;
}

bool kx_get_pio_name(CallBackBlock*, KDObjectHandle object, TXString& out) {
  out.Clear();
  if (!object || !gSDK || gSDK->GetObjectType(object) != kPluginObjectType) return false;
  out = YDFC::YDObjects::YDParametricObj(object).GetParametricName();
  return !out.IsEmpty();
}

bool kx_pio_has_name(CallBackBlock* cb, KDObjectHandle object, const TXString& name) {
  TXString own;
  return kx_get_pio_name(cb, object, own) && own.Equal(name);
}

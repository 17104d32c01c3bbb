#include "kx/kxparameterstates.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "ydfc/objects/YDRecordObj.h"

namespace {
constexpr int16_t kPluginObjectType = 86;
constexpr int16_t kRecordType = 48;
}  // namespace

namespace {
void SetRecordFieldStates(KDObjectHandle pio, bool enabled) {
  if (!pio || !gSDK || gSDK->GetObjectType(pio) != kPluginObjectType) return;
  for (KDObjectHandle h = JD_FirstAuxObject(gHostCallBack, pio); h; h = JD_NextObject(gHostCallBack, h)) {
    if (gSDK->GetObjectType(h) != kRecordType) continue;
    YDFC::YDObjects::YDRecordObj record(h, YDFC::YDObjects::kRecordKindOrdinary);
    const int64_t count = record.GetFieldCount();
    KDObjectHandle format = JD_GetDefinition(gHostCallBack, h);
    if (!format || !TFormatHandler(format).IsParametricFormat() || count < 1) continue;
    for (int64_t field = 1; field <= count && field <= INT16_MAX; ++field)
      gSDK->SetParameterState(pio, int16_t(field), enabled);
    return;
  }
}
}  // namespace

void kx_hide_record_fields(KDObjectHandle pio) { SetRecordFieldStates(pio, false); }
void kx_show_record_fields(KDObjectHandle pio) { SetRecordFieldStates(pio, true); }
void kx_disable_all_parameters(KDObjectHandle pio) { kx_hide_record_fields(pio); }

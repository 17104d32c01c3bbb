// The data bar, vector angle and user-frame test both copy tools use.
#include "ToolShared.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"

namespace DupAlongPath {

void LabelDataBar(int16_t list) {
  CallBackBlock* cb = gHostCallBack;
  // ISDK::ClearDataBar is JD_ResetDataBar and ISDK::GetDataBarMode is
  // JD_GetDataBarMode.
  gSDK->ClearDataBar();
  const int32_t mode = gSDK->GetDataBarMode();
  auto field = [&](int16_t f, int16_t label, int32_t kind) {
    TXString text;
    GetIndexedResourceString(cb, list, label, text, 1, 2);
    JD_SetDataBarField(cb, f, kind, text);
  };
  if (mode == 0) {
    field(1, 3, 3), field(2, 4, 4);
  } else if (mode == 1) {
    for (int16_t i = 1; i <= 4; ++i) field(i, int16_t(i + 2), i + 2);
  } else if (mode == 2) {
    for (int16_t i = 1; i <= 4; ++i) field(i, int16_t(i + 2), i + 2);
    field(5, 1, 1), field(6, 2, 2);
  }
  // Host routine 216: the data bar's flag, off once the fields are labelled.
  JD_Routine216(cb, false);
}

double VectorAngle(const WorldPt& v) {
  if (v.x != 0) return std::atan(v.y / v.x) + (v.x < 0 ? M_PI : 0);
  if (v.y > 0) return M_PI / 2;
  if (v.y < 0) return 4.71238898038469;
  return 0;
}

bool UserFrameCase() {
  return gSDK->GetEditMode() == 7 && gSDK->GetLayerView(gSDK->GetCurrentContainer()) == 6;
}

}  // namespace DupAlongPath

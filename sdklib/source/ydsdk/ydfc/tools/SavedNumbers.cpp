#include "ydfc/tools/SavedNumbers.h"

#include <cmath>

#include "HostRoutines.h"
#include "TXString.h"

namespace YDFC::Tools {

namespace {
// The record both requests take: category, key and the value text.
struct SettingRecord {
  TXString category, key, value;
};
}  // namespace

bool ReadSavedNumber(const char* category, const char* key, double& out) {
  SettingRecord r{TXString(category), TXString(key), TXString()};
  if (!JD_HostRequest(gHostCallBack, 3653, &r, nullptr)) return false;
  double v = 0;
  if (!JD_StringToNumber(gHostCallBack, 1, r.value, &v) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void WriteSavedNumber(const char* category, const char* key, double value, uint8_t format) {
  TXString text;
  JD_FormatNumber(gHostCallBack, 1, format, 0, value, text);
  SettingRecord r{TXString(category), TXString(key), text};
  JD_HostRequest(gHostCallBack, 3652, &r, nullptr);
}

}  // namespace YDFC::Tools

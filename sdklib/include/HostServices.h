// Identifiers of the host's wide interface, of the services queried through
// the operations table, and of the extension kinds. Rows in services/*.def:
//   YD_SERVICE(Name, "{GUID}")  ->  IID_Name
#pragma once

#include "YDTypes.h"

#define YD_SERVICE(name, text) inline constexpr YDIID IID_##name = YDIID::FromString(text);
#include "AllServices.def"
#undef YD_SERVICE

namespace YDFC {
struct ServiceRow {
  YDIID id;
  const char* name;
};
inline constexpr ServiceRow kAllServices[] = {
#define YD_SERVICE(name, text) {YDIID::FromString(text), #name},
#include "AllServices.def"
#undef YD_SERVICE
    {YDIID{}, nullptr}};
}  // namespace YDFC

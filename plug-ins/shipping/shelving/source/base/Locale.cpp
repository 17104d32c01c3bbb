/*
 * Splits a Windows locale identifier into primary language and sublanguage and compares the pair
 * with fixed codes; a replaced source takes effect from the next call.
 */
#include "Locale.h"

#include "Win32Locale.h"

namespace Shelving {
namespace {
std::function<uint32_t()>& Source() {
  static std::function<uint32_t()> source;
  return source;
}
uint32_t UserLCID() { return Source() ? Source()() : GetUserDefaultLCID(); }
}  // namespace

void SetUserLCIDSource(std::function<uint32_t()> source) { Source() = std::move(source); }

void GetUserLanguage(uint16_t& primary, uint16_t& sublanguage) {
  uint32_t lcid = UserLCID();
  // 0x0C0C, French (Canada), splits into 12 and 3, which IsNorthAmerican accepts.
  primary = uint16_t(lcid & 0x3FF);
  sublanguage = uint16_t(uint16_t(lcid) >> 10);
}

bool RJLocale::IsNorthAmerican() const {
  uint16_t primary, sub;
  GetUserLanguage(primary, sub);
  return (primary == 9 && (sub == 1 || sub == 4)) || (primary == 12 && sub == 3);
}

bool RJLocale::IsJapanese() const {
  uint16_t primary, sub;
  GetUserLanguage(primary, sub);
  return primary == 17 && sub == 1;
}

}  // namespace Shelving

#include "Win32Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <tuple>

#include <unicode/unistr.h>

namespace {

// Every family name of every installed font, once, in name order.
std::set<std::string> Families() {
  std::set<std::string> out;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return out;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k)
      if (name && *name) out.insert(reinterpret_cast<const char*>(name));
  }
  if (fonts) FcFontSetDestroy(fonts);
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return out;
}

std::u16string Wide(const std::string& utf8) {
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(utf8);
  return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), size_t(s.length()));
}

struct Version {
  DWORD major = 10, minor = 0;
  WORD servicePack = 0;
};

Version Running() {
  Version v;
  const char* text = std::getenv("YDWIN32_WINDOWS_VERSION");
  if (!text || !*text) return v;
  unsigned a = 0, b = 0, c = 0;
  const int n = std::sscanf(text, "%u.%u.%u", &a, &b, &c);
  if (n >= 1) v.major = a;
  v.minor = n >= 2 ? b : 0;
  v.servicePack = WORD(n >= 3 ? c : 0);
  return v;
}

uint8_t ConditionOf(DWORDLONG mask, DWORD type) {
  int bit = 0;
  while (bit < 8 && !(type & (1u << bit))) ++bit;
  return uint8_t((mask >> (3 * bit)) & 7);
}

template <class T>
bool Compare(const T& have, const T& want, uint8_t condition) {
  switch (condition) {
    case VER_EQUAL: return have == want;
    case VER_GREATER: return have > want;
    case VER_GREATER_EQUAL: return have >= want;
    case VER_LESS: return have < want;
    case VER_LESS_EQUAL: return have <= want;
    default: return false;
  }
}

}  // namespace

int EnumFontFamiliesW(HDC, LPCWSTR family, FONTENUMPROCW callback, LPARAM data) {
  if (!callback) return 0;
  int answer = 1;
  for (const std::string& name : Families()) {
    const std::u16string wide = Wide(name);
    if (family && wide != std::u16string(family)) continue;
    LOGFONTW font{};
    const size_t n = std::min(wide.size(), size_t(31));
    std::memcpy(font.lfFaceName, wide.data(), n * sizeof(WCHAR));
    font.lfFaceName[n] = 0;
    TEXTMETRICW metric{};
    answer = callback(&font, &metric, TRUETYPE_FONTTYPE, data);
    if (answer == 0) break;
  }
  return answer;
}

DWORDLONG VerSetConditionMask(DWORDLONG mask, DWORD typeMask, uint8_t condition) {
  for (int bit = 0; bit < 8; ++bit)
    if (typeMask & (1u << bit)) {
      mask &= ~(DWORDLONG(7) << (3 * bit));
      mask |= DWORDLONG(condition & 7) << (3 * bit);
    }
  return mask;
}

BOOL VerifyVersionInfoW(OSVERSIONINFOEXW* info, DWORD typeMask, DWORDLONG conditionMask) {
  if (!info || typeMask == 0) return 0;
  const Version have = Running();
  const DWORD versionTypes = VER_MAJORVERSION | VER_MINORVERSION | VER_SERVICEPACKMAJOR;
  const uint8_t major = ConditionOf(conditionMask, VER_MAJORVERSION);
  if ((typeMask & versionTypes) == versionTypes && major == ConditionOf(conditionMask, VER_MINORVERSION) &&
      major == ConditionOf(conditionMask, VER_SERVICEPACKMAJOR))
    return Compare(std::make_tuple(have.major, have.minor, have.servicePack),
                   std::make_tuple(info->dwMajorVersion, info->dwMinorVersion, info->wServicePackMajor), major)
               ? 1
               : 0;
  bool ok = true;
  if (typeMask & VER_MAJORVERSION) ok = ok && Compare(have.major, info->dwMajorVersion, major);
  if (typeMask & VER_MINORVERSION)
    ok = ok && Compare(have.minor, info->dwMinorVersion, ConditionOf(conditionMask, VER_MINORVERSION));
  if (typeMask & VER_SERVICEPACKMAJOR)
    ok = ok && Compare(have.servicePack, info->wServicePackMajor, ConditionOf(conditionMask, VER_SERVICEPACKMAJOR));
  return ok ? 1 : 0;
}

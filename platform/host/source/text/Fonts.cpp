// The host's fonts: a fixed table of the faces this host draws with (the
// index is a text run's font number; 0 is the face new texts start with),
// found by name without regard to case, and the faces the host draws in
// place of a few it lacks.
#include <algorithm>
#include <cctype>
#include <string>

#include "ISDK.h"
#include "TXString.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {
using namespace YDFC::SDKOps;

const char* const kFonts[] = {"Arial",   "Times New Roman", "Courier New", "Helvetica", "Verdana",
                              "Georgia", "MS UI Gothic",    "SimHei",      "Symbol"};
constexpr int16_t kFontCount = int16_t(sizeof kFonts / sizeof kFonts[0]);

struct Replacement {
  const char* missing;
  const char* drawnWith;
};
const Replacement kReplacements[] = {{"Helvetica Neue", "Helvetica"}, {"Arial Narrow", "Arial"},
                                     {"Times", "Times New Roman"},     {"Courier", "Courier New"},
                                     {"Geneva", "Verdana"}};

bool SameName(const std::string& a, const char* b) {
  const std::string s(b);
  return a.size() == s.size() && std::equal(a.begin(), a.end(), s.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
int16_t IndexOf(const std::string& name) {
  for (int16_t i = 0; i < kFontCount; ++i)
    if (SameName(name, kFonts[i])) return i;
  return -1;
}

void InstallFonts(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<GetFontIndexByName>([](const TXString& name) -> int16_t { return IndexOf(name.GetStdString()); });
  sdk.On<GetFontNameByIndex>([](int16_t index, TXString& name, bool) {
    if (index < 0 || index >= kFontCount) return false;
    name = TXString(kFonts[index]);
    return true;
  });
  sdk.On<GetFontReplacementName>([](const TXString& name, TXString& replacement) {
    replacement = TXString();
    const std::string n = name.GetStdString();
    if (IndexOf(n) >= 0) return false;
    for (const Replacement& r : kReplacements)
      if (SameName(n, r.missing)) {
        replacement = TXString(r.drawnWith);
        return true;
      }
    return false;
  });
}

HostPart partFonts("fonts", &InstallFonts);

}  // namespace
}  // namespace ydhost

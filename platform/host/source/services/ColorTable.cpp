// The colour table of the document as the host's colour-table service
// ({2D13C2D0-7C96-11DB-9FE1-0800200C9A66}) serves it: the 258 entries of the
// document palette as CMYK records. The pure colours of the cube have names;
// entries 256 and 257 (white and black once more) are not offered in the
// colour menu, which their flag 0 tells.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <map>

#include "document/Routines.h"
#include "text/HostText.h"
#include "IHostColorTable.h"
#include "ydfc/math/ColorValue.h"

namespace ydhost {
namespace {

constexpr int16_t kColorCount = 258;

const char16_t* NameOf(int index) {
  switch (index) {
    case 0: return u"White";
    case 255: return u"Black";
    case 181: return u"Red";
    case 31: return u"Green";
    case 6: return u"Blue";
    case 211: return u"Yellow";
    case 36: return u"Cyan";
    case 186: return u"Magenta";
    default: return u"";
  }
}

void ToCMYK(const RGBColor& rgb, HostColorRecord& out) {
  YDFC::Math::RGBToCMYK(rgb.red / 65535.f, rgb.green / 65535.f, rgb.blue / 65535.f, out.c, out.m, out.y, out.k);
}

class ColorTable final : public HostCounted<IHostColorTable> {
 public:
  // The nearest entry; of entries nearly as near, the first. Settings tables
  // ask for the same few colours over and over: an answer is kept by the
  // exact record it was asked for.
  int32_t FindColorIndex(const HostColorRecord& color, int16_t& index) override {
    const std::array<uint32_t, 4> key{std::bit_cast<uint32_t>(color.c), std::bit_cast<uint32_t>(color.m),
                                      std::bit_cast<uint32_t>(color.y), std::bit_cast<uint32_t>(color.k)};
    thread_local std::map<std::array<uint32_t, 4>, int16_t> answered;
    if (auto known = answered.find(key); known != answered.end()) {
      index = known->second;
      return 0;
    }
    float r, g, b;
    YDFC::Math::CMYKToRGB(color.c, color.m, color.y, color.k, r, g, b);
    const int16_t nearest = NearestPaletteIndex(r, g, b);
    // A record that is no colour (not a number) is near none: nothing is
    // answered for it and nothing kept.
    if (nearest < 0) return 0;
    index = nearest;
    if (answered.size() >= 4096) answered.clear();
    answered.emplace(key, nearest);
    return 0;
  }
  int32_t GetColorRecord(const int16_t& index, HostColorRecord& out) override {
    if (index < 0 || index >= kColorCount) return 1;
    ToCMYK(PaletteColor(index), out);
    SetText(out.name, NameOf(index));
    out.flag = index < 256 ? 1 : 0;
    return 0;
  }
  int32_t GetColorCount(int32_t& count) override {
    count = kColorCount;
    return 0;
  }
};

void InstallColorTable(Host& host) {
  static ColorTable table;
  host.AddService(IID_IHostColorTable, &table);
}

HostPart partColorTable("colour table", &InstallColorTable);

}  // namespace
}  // namespace ydhost

// The host's named colour palettes ({1798DB00-F7FE-11DB-8314-0800200C9A66}):
// two palettes to start with, "Basic" (the named colours of the document's
// colour table) and "Greys", which tests and sessions may change; the sort
// kind of the host's colour lists comes with them.
#include "document/Routines.h"
#include "text/HostText.h"
#include "HostServices.h"
#include "IHostColorPalettes.h"
#include "ydfc/math/ColorValue.h"
#include "ydhost/ColorPalettes.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

// The 8-bit channels are divided by 255.f so the conversion gets fractions from 0 to 1: 64 becomes
// about 0.251.
HostColorRecord RGB8(uint8_t r, uint8_t g, uint8_t b, const char16_t* name) {
  HostColorRecord out;
  YDFC::Math::RGBToCMYK(r / 255.f, g / 255.f, b / 255.f, out.c, out.m, out.y, out.k);
  SetText(out.name, name);
  // Flag 1 is what the colour table service also gives to the entries offered in the colour menu.
  out.flag = 1;
  return out;
}

// Each host starts with its own copy of these palettes, so a change made for one host does not
// show in another.
struct PaletteState {
  // The greys are named by their share of black: 64 of 255 leaves about 75 percent, 128 about 50
  // and 192 about 25.
  std::vector<HostPalette> palettes{
      {u"Basic",
       {RGB8(255, 255, 255, u"White"), RGB8(255, 0, 0, u"Red"), RGB8(0, 255, 0, u"Green"), RGB8(0, 0, 255, u"Blue"),
        RGB8(255, 255, 0, u"Yellow"), RGB8(0, 0, 0, u"Black")}},
      {u"Greys", {RGB8(64, 64, 64, u"Grey 75"), RGB8(128, 128, 128, u"Grey 50"), RGB8(192, 192, 192, u"Grey 25")}},
  };
  int32_t sortKind = 0;
};

PaletteState& State(Host& host) { return PartStateOf<PaletteState>(host, "colour.palettes"); }

// The result points into the host's palette list, so it must not be kept across a change to that
// list. Of two palettes with the same name the first is found.
const HostPalette* Find(Host& host, const TXString& name) {
  for (const HostPalette& p : State(host).palettes)
    if (p.name == Text(name)) return &p;
  return nullptr;
}

class Palettes final : public HostCounted<IHostColorPalettes> {
 public:
  // The receiver is told the number of colours before the first colour arrives. An unknown palette
  // or a null receiver gives 1 and nothing is sent.
  int32_t EnumeratePaletteColors(const TXString& palette, Yardlow::IColorRecordReceiver* receiver) override {
    const HostPalette* p = Find(fHost, palette);
    if (!p || !receiver) return 1;
    receiver->ReceiveInfo(int32_t(p->colors.size()));
    for (const HostColorRecord& c : p->colors) receiver->ReceiveColor(c);
    return 0;
  }
  // An unknown name is not an error here: the result stays 0 and the answer is in the
  // out-argument.
  int32_t PaletteExists(const TXString& palette, bool& exists) override {
    exists = Find(fHost, palette) != nullptr;
    return 0;
  }
  int32_t GetPaletteCount(int32_t& count) override {
    count = int32_t(State(fHost).palettes.size());
    return 0;
  }
  int32_t GetPaletteName(int32_t index, TXString& name) override {
    auto& all = State(fHost).palettes;
    // With the two starting palettes, indexes 0 and 1 are answered; -1 and 2 give 1 and leave the
    // name as it was.
    if (index < 0 || size_t(index) >= all.size()) return 1;
    SetText(name, all[size_t(index)].name);
    return 0;
  }
  int32_t GetSortKind(int32_t& kind) override {
    kind = State(fHost).sortKind;
    return 0;
  }

 private:
  // The service is shared; its state is the current host's.
  struct Current {
    // Converts to the host that is current at the moment of the call, so a method must run while
    // there is one.
    operator Host&() const { return *Host::Current(); }
  } fHost;
};

void InstallColorPalettes(Host& host) {
  // One object serves every host that installs it, which works because it holds no palette data
  // itself.
  static Palettes palettes;
  host.AddService(IID_IHostColorPalettes, &palettes);
}

HostPart partColorPalettes("colour palettes", &InstallColorPalettes);

}  // namespace

// Hands out the live list, not a copy: an edit shows in the next service call.
std::vector<HostPalette>& ColorPalettesOf(Host& host) { return State(host).palettes; }
void SetPaletteSortKind(Host& host, int32_t kind) { State(host).sortKind = kind; }

}  // namespace ydhost

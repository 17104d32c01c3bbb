// The host's colour palettes, the colour table's index of a colour and the
// conversions between colour models.
#include <algorithm>
#include <memory>

#include "HostQuery.h"
#include "IHostColorPalettes.h"
#include "kx/kxcolors.h"
#include "kx/kxhostvars.h"
#include "kx/kxpsarray.h"

using YDFC::Math::ColorValue;

namespace Yardlow::UI {

class CKXColorReceiver : public Yardlow::IColorRecordReceiver {
 public:
  CKXColorReceiver() : m_colors(new kx_color_array) { m_colors->reset(); }
  ~CKXColorReceiver() override {
    if (m_colors) {
      m_colors->reset();
      delete m_colors;
    }
  }
  int32_t ReceiveInfo(int32_t number) override {
    m_number = number;
    return 0;
  }
  int32_t ReceiveColor(const HostColorRecord& color) override {
    if (m_colors) {
      kx_color entry(color);
      m_colors->add_item(&entry);
    }
    return 0;
  }
  const kx_color_array* colors() const { return m_colors; }

 private:
  int32_t m_number = 0;
  kx_color_array* m_colors;
};

}  // namespace Yardlow::UI

namespace {

YCOMPtr<IHostColorPalettes> Palettes() {
  return QueryHostInterface<IHostColorPalettes>(IID_IHostColorPalettes);
}

int32_t Clamp(int32_t v, int32_t high) { return std::clamp(v, int32_t(0), high); }

}  // namespace

int kx_color_array::compare(const kx_color* a, const kx_color* b) {
  if (!a || !b) return 0;
  if (a->get_in_table() && b->get_in_table()) {
    int32_t kind = m_sort_kind;
    if (YCOMPtr<IHostColorPalettes> palettes = Palettes(); palettes && palettes->GetSortKind(kind) == 0)
      m_sort_kind = kind;
  }
  return a->compare(b, m_sort_kind);
}

kx_color_array* kx_get_palette_colors(CallBackBlock*, const TXString& palette) {
  if (palette.IsEmpty()) return nullptr;
  auto* result = new kx_color_array;
  result->reset();
  Yardlow::UI::CKXColorReceiver receiver;
  YCOMPtr<IHostColorPalettes> palettes = Palettes();
  bool exists = false;
  if (palettes && palettes->PaletteExists(palette, exists) == 0 && exists &&
      palettes->EnumeratePaletteColors(palette, &receiver) == 0)
    result->copy_from(*receiver.colors());
  return result;
}

kx_ps_array* kx_get_palette_names() {
  auto* names = new kx_ps_array;
  names->reset();
  YCOMPtr<IHostColorPalettes> palettes = Palettes();
  int32_t count = 0;
  if (!palettes || palettes->GetPaletteCount(count) != 0) return names;
  for (int32_t i = 0; i < count; ++i) {
    TXString name;
    if (palettes->GetPaletteName(i, name) == 0) names->add_name(name);
  }
  return names;
}

bool kx_find_color_index_cmyk(CallBackBlock* cb, double c, double m, double y, double k, const TXString& name,
                              int16_t& index) {
  index = 0;
  HostColorRecord record;
  record.c = float(c);
  record.m = float(m);
  record.y = float(y);
  record.k = float(k);
  record.name = name;
  record.flag = 1;
  YCOMPtr<IHostColorTable> table = QueryHostInterface<IHostColorTable>(IID_IHostColorTable);
  int16_t found = 0;
  bool ok = table && table->FindColorIndex(record, found) == 0;
  if (ok) index = found;
  if (kx_get_preference_bool(cb, 16)) {
    if (index == 256)
      index = 257;
    else if (index == 257)
      index = 256;
  }
  return ok;
}

bool kx_find_color_index_rgb16(CallBackBlock* cb, int32_t r, int32_t g, int32_t b, const TXString& name,
                               int16_t& index) {
  float c, m, y, k;
  kx_rgb16_to_cmyk(uint16_t(Clamp(r, 65535)), uint16_t(Clamp(g, 65535)), uint16_t(Clamp(b, 65535)), c, m, y, k);
  return kx_find_color_index_cmyk(cb, c, m, y, k, name, index);
}

bool kx_find_color_index_rgb8(CallBackBlock* cb, int32_t r, int32_t g, int32_t b, const TXString& name,
                              int16_t& index) {
  float c, m, y, k;
  kx_rgb8_to_cmyk(uint8_t(Clamp(r, 255)), uint8_t(Clamp(g, 255)), uint8_t(Clamp(b, 255)), c, m, y, k);
  return kx_find_color_index_cmyk(cb, c, m, y, k, name, index);
}

int16_t kx_color_index_of_record(CallBackBlock* cb, const HostColorRecord* record) {
  if (!record) return 0;
  int16_t index = 0;
  return kx_find_color_index_cmyk(cb, record->c, record->m, record->y, record->k, record->name, index) ? index : 0;
}

void kx_rgb8_to_cmyk(uint8_t r, uint8_t g, uint8_t b, float& c, float& m, float& y, float& k) {
  c = m = y = k = 0;
  ColorValue v;
  v.SetRGB8(r, g, b);
  v.GetCMYK(c, m, y, k);
}

void kx_rgb16_to_cmyk(uint16_t r, uint16_t g, uint16_t b, float& c, float& m, float& y, float& k) {
  c = m = y = k = 0;
  ColorValue v;
  v.SetRGB16(r, g, b);
  v.GetCMYK(c, m, y, k);
}

int32_t kx_cmyk_to_rgb8(double c, double m, double y, double k, int32_t& r, int32_t& g, int32_t& b) {
  r = g = b = 0;
  ColorValue v;
  v.SetCMYK(float(c), float(m), float(y), float(k));
  uint8_t r8, g8, b8;
  v.GetRGB8(r8, g8, b8);
  r = r8;
  g = g8;
  b = b8;
  return b;
}

int32_t kx_cmyk_to_rgb16(double c, double m, double y, double k, int32_t& r, int32_t& g, int32_t& b) {
  r = g = b = 0;
  ColorValue v;
  v.SetCMYK(float(c), float(m), float(y), float(k));
  uint16_t r16, g16, b16;
  v.GetRGB16(r16, g16, b16);
  r = r16;
  g = g16;
  b = b16;
  return b;
}

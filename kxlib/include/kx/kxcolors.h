// Colours of the KX library: the KX colour (a colour value with a name and
// its place in the document's colour table), the colour list on the KX list
// template, and the reading of the document's colour table through the
// host's colour-table service.
#pragma once

#include <cstdint>

#include "IHostColorTable.h"
#include "TXString.h"
#include "kx/kxarray.h"
#include "ydfc/math/ColorValue.h"

struct CallBackBlock;

class kx_color {
 public:
  // Black in 16-bit RGB, no name, not from the table.
  kx_color() { reset(); }
  explicit kx_color(const HostColorRecord& record);
  kx_color(uint16_t r, uint16_t g, uint16_t b);
  kx_color(uint8_t r, uint8_t g, uint8_t b);

  void reset();
  const YDFC::Math::ColorValue& get_color() const { return m_color; }
  void set_color(const YDFC::Math::ColorValue& color) { m_color = color; }
  const TXString& get_name() const { return m_name; }
  void set_name(const TXString& name) { m_name = name; }
  uint8_t get_host_flag() const { return m_host_flag; }
  void set_host_flag(uint8_t flag) { m_host_flag = flag; }
  int16_t get_index() const { return m_index; }
  void set_index(int16_t index) { m_index = index; }
  bool get_in_table() const { return m_in_table; }
  void set_in_table(bool on) { m_in_table = on; }
  int32_t get_extra() const { return m_extra; }
  void set_extra(int32_t extra) { m_extra = extra; }

  // Colour (CMYK), name and host flag; the rest back to the defaults.
  void assign_from_host_record(const HostColorRecord& record);
  // 0 by index, 1 by colour (hue order), 2 by name, 3 by name descending.
  int compare(const kx_color* other, int32_t kind) const;
  // Entry index of the document's colour table; false (and the colour
  // unchanged) when the table cannot be read or has no such entry.
  bool load_from_table(int16_t index);

 private:
  YDFC::Math::ColorValue m_color;
  TXString m_name;
  uint8_t m_host_flag = 0;
  int16_t m_index = 0;
  bool m_in_table = false;
  int32_t m_extra = -1;
};

class kx_color_array : public kxarray<kx_color> {
 public:
  kx_color_array() { reset(); }

  void spare1() override {}
  int compare(const kx_color* a, const kx_color* b) override;
  // Every colour removed, the list error cleared, grow step 100, sort kind 0.
  virtual void reset();

  int32_t sort_kind() const { return m_sort_kind; }
  void set_sort_kind(int32_t kind) { m_sort_kind = kind; }
  void copy_from(const kx_color_array& source);

 private:
  int32_t m_sort_kind = 0;
};

// The document's colour table in index order, each colour with its index and
// marked as from the table; with onlyFlagged, only the entries whose host
// flag is set (those the colour menu offers). Null when the table cannot be
// read or is empty; the caller deletes the list.
kx_color_array* kx_get_document_colors(CallBackBlock* cb, bool onlyFlagged);
kx_color_array* kx_get_flagged_document_colors();
// out cleared (components 0, no name, flag 1), then the entry when
// 0 <= index < count.
bool kx_get_table_color_record(CallBackBlock* cb, int16_t index, HostColorRecord& out);
// The entry's name; empty when it has none or does not exist.
void kx_get_table_color_name(CallBackBlock* cb, int16_t index, TXString& out);

// ---- palettes, table look-ups and conversions ----

class kx_ps_array;

namespace Yardlow::UI {
// Takes the colours the host's palette service hands over into a list of its
// own.
class CKXColorReceiver;
}  // namespace Yardlow::UI

// The colours of a named palette; an empty list when the host does not know
// the palette, null for an empty name. The caller deletes the list.
kx_color_array* kx_get_palette_colors(CallBackBlock* cb, const TXString& palette);
// One entry per palette in the host's order (empty without the service).
kx_ps_array* kx_get_palette_names();
// The table index of a colour: 0 unless the host finds one; with host
// preference 16 on, 256 and 257 trade places. True when the host answered.
bool kx_find_color_index_cmyk(CallBackBlock* cb, double c, double m, double y, double k, const TXString& name,
                              int16_t& index);
// Components clamped into 0..65535 (0..255) first.
bool kx_find_color_index_rgb16(CallBackBlock* cb, int32_t r, int32_t g, int32_t b, const TXString& name,
                               int16_t& index);
bool kx_find_color_index_rgb8(CallBackBlock* cb, int32_t r, int32_t g, int32_t b, const TXString& name,
                              int16_t& index);
// 0 for a null record or a failed look-up.
int16_t kx_color_index_of_record(CallBackBlock* cb, const HostColorRecord* record);

void kx_rgb8_to_cmyk(uint8_t r, uint8_t g, uint8_t b, float& c, float& m, float& y, float& k);
void kx_rgb16_to_cmyk(uint16_t r, uint16_t g, uint16_t b, float& c, float& m, float& y, float& k);
// The outputs (0 first), the blue component also the result.
int32_t kx_cmyk_to_rgb8(double c, double m, double y, double k, int32_t& r, int32_t& g, int32_t& b);
int32_t kx_cmyk_to_rgb16(double c, double m, double y, double k, int32_t& r, int32_t& g, int32_t& b);

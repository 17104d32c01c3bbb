// KX colours and the document's colour table.
#include "kx/kxcolors.h"

#include "HostQuery.h"
#include "kx/kxcompare.h"

using YDFC::Math::ColorValue;

namespace {

// The host's colour table for one use, released afterwards.
YCOMPtr<IHostColorTable> Table() { return QueryHostInterface<IHostColorTable>(IID_IHostColorTable); }
// The number of entries, -1 when it cannot be read.
int32_t CountOf(const YCOMPtr<IHostColorTable>& table) {
  int32_t count = 0;
  // A host result of 0 means success. The -1 for failure needs no test of its own in the callers:
  // no index from 0 up is below it, and the palette loader stops at any count not above 0.
  return table && table->GetColorCount(count) == 0 ? count : -1;
}

ColorValue FromCMYK(const HostColorRecord& r) {
  ColorValue v;
  v.SetCMYK(r.c, r.m, r.y, r.k);
  return v;
}

}  // namespace

kx_color::kx_color(const HostColorRecord& record) {
  reset();
  assign_from_host_record(record);
}

// Components run to 65535 here and to 255 in the 8-bit overload, so full red is (65535, 0, 0) here
// and (255, 0, 0) there.
kx_color::kx_color(uint16_t r, uint16_t g, uint16_t b) {
  reset();
  m_color.SetRGB16(r, g, b);
}

kx_color::kx_color(uint8_t r, uint8_t g, uint8_t b) {
  reset();
  m_color.SetRGB8(r, g, b);
}

void kx_color::reset() {
  m_color.SetRGB16(0, 0, 0);
  m_name.Clear();
  m_host_flag = 0;
  m_index = 0;
  m_in_table = false;
  m_extra = -1;
}

// The reset also drops the table position, since the record does not carry it. Whoever knows the
// position must set the index and the in-table mark after this call, as load_from_table does.
void kx_color::assign_from_host_record(const HostColorRecord& record) {
  reset();
  m_color = FromCMYK(record);
  m_name = record.name;
  m_host_flag = record.flag;
}

int kx_color::compare(const kx_color* other, int32_t kind) const {
  // A missing partner and an unknown kind both compare as equal, so neither imposes an order.
  if (!other) return 0;
  auto byIndex = [](const kx_color& a, const kx_color& b) {
    if (a.m_index == b.m_index) return 0;
    // The indexes are compared as unsigned 16-bit numbers, so a negative index sorts behind the
    // others: -1 counts as 65535.
    return uint16_t(a.m_index) < uint16_t(b.m_index) ? -1 : 1;
  };
  switch (kind) {
    case 0:
      return byIndex(*this, *other);
    case 1: {
      // Both colours pass through CMYK, the model table records arrive in, before HSV. A colour
      // built from RGB is thus compared after the same conversion as one from the table. Equal
      // colours fall back to the index.
      ColorValue a = m_color.ConvertedTo(YDFC::Math::kColorModelCMYK).ConvertedTo(YDFC::Math::kColorModelHSV);
      ColorValue b = other->m_color.ConvertedTo(YDFC::Math::kColorModelCMYK).ConvertedTo(YDFC::Math::kColorModelHSV);
      if (b < a) return 1;
      if (a < b) return -1;
      return byIndex(*this, *other);
    }
    case 2: {
      int r = kx_compare_strings(m_name, other->m_name, true);
      return r != 0 ? r : byIndex(*this, *other);
    }
    case 3: {
      // Kind 3 is kind 2 reversed: the name result is negated and the tie-break gets its operands
      // swapped, so equal names also run backwards by index.
      int r = -kx_compare_strings(m_name, other->m_name, true);
      return r != 0 ? r : byIndex(*other, *this);
    }
    default:
      return 0;
  }
}

bool kx_color::load_from_table(int16_t index) {
  HostColorRecord record;
  if (!kx_get_table_color_record(gHostCallBack, index, record)) return false;
  assign_from_host_record(record);
  m_index = index;
  m_in_table = true;
  return true;
}

void kx_color_array::reset() {
  clear();
  m_error.reset_code();
  m_grow = 100;
  m_sort_kind = 0;
}

// The source must be another array, because the clear comes first and would empty it before the
// loop. The name index is dropped as it described the old items.
void kx_color_array::copy_from(const kx_color_array& source) {
  clear();
  invalidate_name_index();
  for (int i = 0; i < source.size(); ++i) add_item(source.item_at(i));
}

// The document palette as a new KX colour list (the caller deletes it). This
// and kx_get_table_color_name are the KX colour routines' own, under their
// names; the KX diagnostics, their callers, would call them
// kx_document_color_array and kx_color_name.
kx_color_array* kx_get_document_colors(CallBackBlock*, bool onlyFlagged) {
  YCOMPtr<IHostColorTable> table = Table();
  int32_t count = CountOf(table);
  // An empty palette and an unreadable one both give null, so callers must test the pointer. If
  // the flag filter rejects every entry, the result is an empty list instead.
  if (count <= 0) return nullptr;
  auto* colors = new kx_color_array;
  colors->reset();
  for (int32_t i = 0; i < count; ++i) {
    HostColorRecord record;
    if (table->GetColorRecord(int16_t(i), record) != 0) continue;
    if (onlyFlagged && record.flag == 0) continue;
    kx_color color(record);
    // Skipped entries make list positions differ from table positions, so the table index is
    // stored with the colour. With flags 0, 1, 1 and onlyFlagged set, the two items carry the
    // indexes 1 and 2.
    color.set_index(int16_t(i));
    color.set_in_table(true);
    colors->add_item(&color);
  }
  return colors;
}

kx_color_array* kx_get_flagged_document_colors() { return kx_get_document_colors(gHostCallBack, true); }

bool kx_get_table_color_record(CallBackBlock*, int16_t index, HostColorRecord& out) {
  out = HostColorRecord();
  YCOMPtr<IHostColorTable> table = Table();
  int32_t count = CountOf(table);
  if (index < 0 || index >= count) return false;
  return table->GetColorRecord(index, out) == 0;
}

// The name is empty when the record cannot be read, which looks the same as an entry without a
// name.
void kx_get_table_color_name(CallBackBlock* cb, int16_t index, TXString& out) {
  out.Clear();
  HostColorRecord record;
  if (kx_get_table_color_record(cb, index, record)) out = record.name;
}

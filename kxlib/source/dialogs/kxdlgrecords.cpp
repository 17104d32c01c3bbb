/*
 * Fills and resets the records for standard classes, the attribute dialog and the fill dialog. The
 * attribute record holds its class list by value, but refers to attributes and font through
 * untyped pointers, which the setters put into fixed slots and get_description reads back.
 */
#include "kx/kxdlgrecords.h"

#include "ModuleLink.h"
#include "kx/kxfont14.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttree.h"
#include "kx/kxstringfiles.h"

void kx_standardklassen::reset() {
  title.Clear();
  for (Entry& e : entries) e = Entry();
  count = 0;
}

// Entries beyond kKXStandardClasses are dropped without notice.
void kx_standardklassen::add(const TXString& text, const TXString& image) {
  if (count < 0 || count >= kKXStandardClasses) return;
  entries[count].text = text;
  entries[count].image = image;
  ++count;
}

bool kx_standardklassen::is_single_auto_class() const {
  return count == 1 && !entries[0].text.IsEmpty() && kx_is_auto_classing_on();
}

void kx_attr_dlg_par::reset() {
  text1.Clear();
  number = -1;
  text2.Clear();
  text3.Clear();
  text4.Clear();
  text5.Clear();
  values[0] = values[1] = values[2] = 0;
  flags = 0;
  for (void*& r : refs) r = nullptr;
  list_text.Clear();
  standard_classes.reset();
  item_value = 0;
  description.Clear();
}

// The slots are written as offsets from 304 in steps of 8: 336 gives slot 4, 312 slot 1 and the
// font's 384 slot 10. Only addresses are kept, so the set must outlive their use.
void kx_attr_dlg_par::set_attribute_set(objattrkram14* set) {
  if (!set) return;
  refs[(336 - 304) / 8] = set;
  refs[(312 - 304) / 8] = &set->klasse;
  refs[(344 - 304) / 8] = &set->fuellung;
  refs[(352 - 304) / 8] = &set->muster;
}

void kx_attr_dlg_par::set_font(fontkram14* font) {
  if (font) refs[(384 - 304) / 8] = font;
}

void kx_attr_dlg_par::set_standard_classes(const kx_standardklassen* list) {
  if (!list) return;
  standard_classes.title = list->title;
  for (int i = 0; i < kKXStandardClasses; ++i) standard_classes.entries[i] = list->entries[i];
  standard_classes.count = list->count;
}

bool kx_attr_dlg_par::get_flag(int32_t bit) const { return kx_has_flag(flags, bit); }
void kx_attr_dlg_par::set_flag(int32_t bit, bool on) { kx_set_flags(flags, bit, on); }

void kx_attr_dlg_par::get_description(TXString& out) const {
  out = description;
  // Without a font the plain description is the answer. Otherwise string 46 replaces it as a
  // pattern for description and font text.
  const auto* font = static_cast<const fontkram14*>(refs[(384 - 304) / 8]);
  if (!font) return;
  fontkram14 copy(*font);
  TXString fontText;
  copy.get_display_text(gHostCallBack, fontText);
  kx_get_string_nr(gHostCallBack, out,
                   TXString("RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings"), 46);
  kx_insert_params(out, description, fontText);
}

void kx_fill_dlg_par::reset() {
  value = 2;
  gradient.init();
  help_id.Clear();
  text.Clear();
}

// The parameter records the KX dialogs hand to the attribute and fill
// dialogs of the outside KX core library, which reads and changes them in
// place: their byte layouts are part of that library's contract. The
// records own their texts; the attribute pointers are borrowed and must
// outlive the call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"
#include "kx/kxobjattr14.h"

class fontkram14;
class klassenkram14;

inline constexpr int32_t kKXStandardClasses = 6;
inline constexpr const char* kKXStandardClassImage = "YDMiscSmallImages/11030.png";

struct kx_standardklassen {
  struct Entry {
    TXString text;
    TXString image;
  };
  TXString title;
  Entry entries[kKXStandardClasses];
  int32_t count = 0;

  void reset();
  void set_title(const TXString& t) { title = t; }
  void add_standard_class(const TXString& text) { add(text, TXString(kKXStandardClassImage)); }
  void add(const TXString& text, const TXString& image);
  // One named entry while the document classes new objects automatically:
  // the dialog can take that class without offering a choice.
  bool is_single_auto_class() const;
};

struct kx_attr_dlg_par {
  TXString text1;
  int16_t number = -1;
  TXString text2, text3, text4, text5;
  int32_t values[3] = {0, 0, 0};
  int32_t flags = 0;
  void* refs[14] = {};
  TXString list_text;
  kx_standardklassen standard_classes;
  int32_t item_value = 0;
  TXString description;

  kx_attr_dlg_par() { reset(); }
  void reset();
  // The set, its class, its fill colour and its pattern (nothing for null).
  void set_attribute_set(objattrkram14* set);
  void set_font(fontkram14* font);
  void set_standard_classes(const kx_standardklassen* list);
  bool get_flag(int32_t bit) const;
  void set_flag(int32_t bit, bool on);
  // The description, or with a font the text naming description and font.
  void get_description(TXString& out) const;
};

struct kx_fill_dlg_par {
  int32_t value = 2;
  verlauf14 gradient;
  TXString help_id;
  TXString text;

  kx_fill_dlg_par() { reset(); }
  void reset();
  void set_help_id(const TXString& t) { help_id = t; }
  void set_text(const TXString& t) {
    text.Clear();
    text = t;
  }
};

static_assert(offsetof(kx_standardklassen, entries) == 56 && sizeof(kx_standardklassen::Entry) == 112 &&
                  offsetof(kx_standardklassen, count) == 728,
              "standard class list layout");
static_assert(offsetof(kx_attr_dlg_par, number) == 56 && offsetof(kx_attr_dlg_par, text2) == 64 &&
                  offsetof(kx_attr_dlg_par, text5) == 232 && offsetof(kx_attr_dlg_par, values) == 288 &&
                  offsetof(kx_attr_dlg_par, flags) == 300 && offsetof(kx_attr_dlg_par, refs) == 304 &&
                  offsetof(kx_attr_dlg_par, list_text) == 416 &&
                  offsetof(kx_attr_dlg_par, standard_classes) == 472 &&
                  offsetof(kx_attr_dlg_par, item_value) == 1208 && offsetof(kx_attr_dlg_par, description) == 1216 &&
                  sizeof(kx_attr_dlg_par) == 1272,
              "attribute dialog record layout");
static_assert(offsetof(kx_fill_dlg_par, gradient) == 8 && offsetof(kx_fill_dlg_par, help_id) == 136 &&
                  offsetof(kx_fill_dlg_par, text) == 192 && sizeof(kx_fill_dlg_par) == 248,
              "fill dialog record layout");

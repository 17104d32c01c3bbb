// The plant lists: plant entries split from complete plant symbol names, the
// lists of the document's plants and of the default plants, their mode-bar
// selections, the translation into display texts and the pop-up scratch
// list.
#pragma once

#include "PFRecord.h"
#include "kx/kxarray.h"

// A complete plant symbol name is name_size_resolution_season_x_y_z.
struct pflanze_3d_fr_entry {
  TXString m_tx_file_name, m_str_kompl, m_name, m_size, m_resolution, m_season;
  double m_x = 0, m_y = 0, m_z = 0;

  pflanze_3d_fr_entry() { reset(); }
  void reset();
  void parse_kompl();
  // Copies the entry's plant into a record (file, symbol, texts and sizes).
  void copy_to(pflanzen_3d_fr& record) const;
};

// Lists ordered by name, then size; appends are skipped while the list's
// error is set.
template <class Tag>
class pflanze_3d_fr_list : public kxarray<pflanze_3d_fr_entry> {
 public:
  ~pflanze_3d_fr_list() override = default;
  int compare(const pflanze_3d_fr_entry* a, const pflanze_3d_fr_entry* b) override;
  void append(const pflanze_3d_fr_entry& e) {
    if (list_error().is_ok()) add_item(&e);
  }
  bool read(int index, pflanze_3d_fr_entry& out) const { return get_item(index, &out); }
  const pflanze_3d_fr_entry& at(int index) const { return *item_at(index); }
};

struct pflanze_3d_fr_akt_doku_alle_tag {};
struct pflanze_3d_fr_vorgabe_alle_tag {};
struct pflanze_3d_fr_akt_doku_mode_bar_tag {};
struct pflanze_3d_fr_vorgabe_mode_bar_tag {};
class pflanze_3d_fr_akt_doku_alle_array : public pflanze_3d_fr_list<pflanze_3d_fr_akt_doku_alle_tag> {};
class pflanze_3d_fr_vorgabe_alle_array : public pflanze_3d_fr_list<pflanze_3d_fr_vorgabe_alle_tag> {};
class pflanze_3d_fr_akt_doku_mode_bar_array : public pflanze_3d_fr_list<pflanze_3d_fr_akt_doku_mode_bar_tag> {};
class pflanze_3d_fr_vorgabe_mode_bar_array : public pflanze_3d_fr_list<pflanze_3d_fr_vorgabe_mode_bar_tag> {};

struct pflanze_3d_fr_lists {
  pflanze_3d_fr_akt_doku_alle_array document;
  pflanze_3d_fr_vorgabe_alle_array defaults;
  pflanze_3d_fr_akt_doku_mode_bar_array document_mode_bar;
  pflanze_3d_fr_vorgabe_mode_bar_array defaults_mode_bar;
  void reset() {
    document.reinit();
    defaults.reinit();
    document_mode_bar.reinit();
    defaults_mode_bar.reinit();
  }
};

// The pop-up choices: texts ordered by the host's string comparison.
struct popup_info_palette {
  TXString text;
};
class popup_info_palette_array : public kxarray<popup_info_palette> {
 public:
  int compare(const popup_info_palette* a, const popup_info_palette* b) override;
  void append(const TXString& text) {
    popup_info_palette p{text};
    add_item(&p);
  }
  bool holds(const TXString& text) const;
  const TXString& text(int index) const { return item_at(index)->text; }
};

// The entries of the two full lists whose resolution is filter value C or B
// and whose season is C or A (entries 1 to 3 of list 11002).
void pflanze_3d_fr_build_mode_bar_lists(pflanze_3d_fr_lists& lists);
// Stored texts into display texts, then every list sorted.
void pflanze_3d_fr_localize_and_sort_lists(pflanze_3d_fr_lists& lists);
// A displayed season or resolution back to its stored text.
void pflanze_3d_fr_text_to_key(TXString& text);
// The four lists of the plant lists file, read through a record.
void pflanze_3d_fr_load_lists(pflanze_3d_fr_lists& lists, bool update, const pflanzen_3d_fr* from = nullptr);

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

// The element of each of the four lists: a plant entry under the list's
// own name.
struct pflanze_3d_fr_akt_doku_alle : pflanze_3d_fr_entry {
  pflanze_3d_fr_akt_doku_alle() = default;
  explicit pflanze_3d_fr_akt_doku_alle(const pflanze_3d_fr_entry& e) : pflanze_3d_fr_entry(e) {}
};
struct pflanze_3d_fr_vorgabe_alle : pflanze_3d_fr_entry {
  pflanze_3d_fr_vorgabe_alle() = default;
  explicit pflanze_3d_fr_vorgabe_alle(const pflanze_3d_fr_entry& e) : pflanze_3d_fr_entry(e) {}
};
struct pflanze_3d_fr_akt_doku_mode_bar : pflanze_3d_fr_entry {
  pflanze_3d_fr_akt_doku_mode_bar() = default;
  explicit pflanze_3d_fr_akt_doku_mode_bar(const pflanze_3d_fr_entry& e) : pflanze_3d_fr_entry(e) {}
};
struct pflanze_3d_fr_vorgabe_mode_bar : pflanze_3d_fr_entry {
  pflanze_3d_fr_vorgabe_mode_bar() = default;
  explicit pflanze_3d_fr_vorgabe_mode_bar(const pflanze_3d_fr_entry& e) : pflanze_3d_fr_entry(e) {}
};

// Lists ordered by name, then size; appends are skipped while the list's
// error is set.
template <class Element>
class pflanze_3d_fr_list : public kxarray<Element> {
 public:
  using element = Element;
  ~pflanze_3d_fr_list() override = default;
  int compare(const Element* a, const Element* b) override;
  void append(const pflanze_3d_fr_entry& e) {
    const Element item(e);
    if (this->list_error().is_ok()) this->add_item(&item);
  }
  bool read(int index, pflanze_3d_fr_entry& out) const {
    Element item;
    if (!this->get_item(index, &item)) return false;
    out = item;
    return true;
  }
  // The entry at an index, the list growing to it when needed.
  bool put(int index, const pflanze_3d_fr_entry& e) {
    const Element item(e);
    return this->set_item(index, &item);
  }
  const Element& at(int index) const { return *this->item_at(index); }
};

class pflanze_3d_fr_akt_doku_alle_array : public pflanze_3d_fr_list<pflanze_3d_fr_akt_doku_alle> {};
class pflanze_3d_fr_vorgabe_alle_array : public pflanze_3d_fr_list<pflanze_3d_fr_vorgabe_alle> {};
class pflanze_3d_fr_akt_doku_mode_bar_array : public pflanze_3d_fr_list<pflanze_3d_fr_akt_doku_mode_bar> {};
class pflanze_3d_fr_vorgabe_mode_bar_array : public pflanze_3d_fr_list<pflanze_3d_fr_vorgabe_mode_bar> {};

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

// A displayed season or resolution back to its stored text.
void pflanze_3d_fr_text_to_key(TXString& text);
// The four lists of the plant lists file, updated (when asked) and read
// with the record as the context: a failed read resets that record. Without
// a record a scratch one is the context.
void pflanze_3d_fr_load_lists(pflanze_3d_fr_lists& lists, bool update, pflanzen_3d_fr* context = nullptr);

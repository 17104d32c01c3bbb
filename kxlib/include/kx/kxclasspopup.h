// The model behind the class pop-up of the KX dialogs: whether the two
// special entries "<Active Class>" and "<Object Class>" are offered, which
// standard classes the document lacks are offered as new classes, and what
// is selected (1 the active-class entry, 2 the object-class entry, 3 a new
// class by name, 4 an existing class).
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"

struct CallBackBlock;

struct kx_klassen_eintrag {
  TXString standard_name;  // the name under the class-name standard; shown
  TXString name;           // the name as given
  TXString image;
  void clear() { standard_name = name = image = TXString(); }
};

class kx_klassen_popup {
 public:
  static constexpr int32_t kActive = 1, kObject = 2, kNew = 3, kExisting = 4;

  kx_klassen_popup() { reset(); }
  void reset();
  void reset_texts();
  void select_none_class();
  void detach() { m_dialog = m_control = m_object_position = m_active_position = m_first_class_position = -1; }
  void set_dialog(int32_t dialog) { m_dialog = dialog; }
  void set_offer_active(uint8_t on) { m_offer_active = on; }
  uint8_t get_offer_active() const { return m_offer_active; }
  void set_offer_object(uint8_t on) { m_offer_object = on; }
  uint8_t get_offer_object() const { return m_offer_object; }
  void set_active_text(const TXString& t) { m_active_text = t; }
  void set_object_text(const TXString& t) { m_object_text = t; }
  void set_search_text(const TXString& t) { m_search_text = t; }

  bool add_standard_class(const TXString& name);
  bool add_standard_class(const TXString& name, const TXString& image);
  int32_t entry_count() const { return int32_t(m_entries.size()); }
  const kx_klassen_eintrag& entry(int32_t i) const { return m_entries[size_t(i)]; }
  int32_t find_entry(const TXString& text) const;

  // A kind outside 1..4 is refused.
  bool select(int32_t kind, const TXString& name);
  void select_active();
  void select_object();
  void select_new_class(const TXString& name) { select(kNew, name); }
  bool select_existing_by_name(const TXString& name);
  bool select_existing_by_index(int32_t index);
  void get_selection(int32_t& kind, TXString& name) const;
  void get_selection_original(int32_t& kind, TXString& name) const;
  void get_special_text(TXString& out) const;

  // Adds the special entries and the offered classes the document lacks to
  // a host pop-up (once per dialog) and selects the model's choice; the
  // positions count the control's choices from 1: the active-class entry
  // is 1, the object-class entry the next, the classes follow. The host
  // counts the same choices from 0, so each position is its choice + 1.
  bool fill_control(int32_t dialog, int32_t control);
  // The control's selected choice into the model.
  bool read_control();
  int32_t active_position() const { return m_active_position; }
  int32_t object_position() const { return m_object_position; }
  int32_t first_class_position() const { return m_first_class_position; }

  // The name under the document's active class-name standard; a name the
  // standard does not list (or a document without one) keeps its own.
  static TXString standard_class_name(const TXString& name);

 private:
  TXString m_active_text;
  TXString m_object_text;
  uint8_t m_offer_active = 0;
  uint8_t m_offer_object = 0;
  std::vector<kx_klassen_eintrag> m_entries;
  int32_t m_kind = kExisting;
  TXString m_name;
  TXString m_search_text;
  int32_t m_dialog = -1, m_control = -1, m_object_position = -1, m_active_position = -1, m_first_class_position = -1;
};

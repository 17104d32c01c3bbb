// Pairs of an internal name and the text shown to the user. Sorted by the
// shown text, every pair gets a display text that stays unique: the shown
// text alone, or followed by the internal name in brackets when a neighbour
// shows the same text.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxarray.h"

struct kx_ps2 {
  TXString m_name;
  TXString m_label;
  int32_t m_int1 = 0;
  int32_t m_int2 = 0;
};

class kx_param_array : public kxarray<kx_ps2> {
 public:
  kx_param_array() = default;

  void spare1() override {}
  // By label, then by name, in the logical text order.
  int compare(const kx_ps2* a, const kx_ps2* b) override;
  virtual void reset();

  // Not the key operation of the list: the list keeps no name index.
  void get_name(int index, TXString& out) const;
  void get_label(int index, TXString& out) const;
  int find_label(const TXString& label);
  // Nothing when both are empty.
  void add_pair(const TXString& name, const TXString& label);
  void get_display_text(int index, TXString& out);
  int find_display_text(const TXString& text);

 private:
  kx_ps2 m_scratch;
  TXString m_text[4];
};

// Name and label pairs with unique display texts.
#include "kx/kxparamarray.h"

#include "kx/kxcompare.h"

int kx_param_array::compare(const kx_ps2* a, const kx_ps2* b) {
  if (!a || !b) return 0;
  int r = kx_compare_strings(a->m_label, b->m_label, true);
  return r != 0 ? r : kx_compare_strings(a->m_name, b->m_name, true);
}

void kx_param_array::reset() { reinit(); }

void kx_param_array::get_name(int index, TXString& out) const {
  const kx_ps2* pair = item_at(index);
  if (pair)
    out = pair->m_name;
  else
    out.Clear();
}

void kx_param_array::get_label(int index, TXString& out) const {
  const kx_ps2* pair = item_at(index);
  if (pair)
    out = pair->m_label;
  else
    out.Clear();
}

int kx_param_array::find_label(const TXString& label) {
  for (int i = 0; i < size(); ++i)
    if (m_items[size_t(i)].m_label.Equal(label)) return i;
  return -1;
}

void kx_param_array::add_pair(const TXString& name, const TXString& label) {
  if (name.IsEmpty() && label.IsEmpty()) return;
  m_scratch = kx_ps2{name, label, 0, 0};
  add_item(&m_scratch);
}

void kx_param_array::get_display_text(int index, TXString& out) {
  get_label(index, m_text[0]);
  get_label(index - 1, m_text[1]);
  get_label(index + 1, m_text[2]);
  out = m_text[0];
  if (m_text[0].Equal(m_text[1]) || m_text[0].Equal(m_text[2])) {
    get_name(index, m_text[3]);
    out += " [";
    out += m_text[3];
    out += "]";
  }
}

int kx_param_array::find_display_text(const TXString& text) {
  if (text.Find(u'[') >= 0 && text.Find(u']') >= 0) {
    TXString display;
    for (int i = 0; i < size(); ++i) {
      get_display_text(i, display);
      if (display.Equal(text)) return i;
    }
    return -1;
  }
  return find_label(text);
}

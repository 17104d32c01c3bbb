// Two more parameter records of the KX core library: its symbol and resource
// chooser (with choosing a symbol, and naming an object and putting it into a
// chosen container) and the question asked before an object made by a newer
// version of its plug-in is edited. Layouts are shared with the core library.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

struct kx_sym12_dialog_par {
  int16_t m_setting;
  int16_t m_kind;
  TXString m_name;
  TXString m_container;
  int32_t m_folder;
  uint8_t m_zero[24];
  int32_t m_flags;
  TXString m_texts[9];

  kx_sym12_dialog_par() { reset(); }
  void reset();
  void reset_partly();
  void clear_zero();
  void clear_texts();
  void clear_flags_0_to_2();

  const TXString& get_name() const { return m_name; }
  void set_name(const TXString& name) { m_name = name; }
  const TXString& get_container() const { return m_container; }
  void set_container(const TXString& name) { m_container = name; }
  void set_folder(int32_t folder) { m_folder = folder; }
  void set_kind(int16_t kind) { m_kind = kind; }
  // Texts 1 to 7.
  const TXString& get_text(int n) const { return m_texts[n - 1]; }
  void set_text(int n, const TXString& text) { m_texts[n - 1] = text; }

  bool get_flag(int bit) const;
  void set_flag(int bit, bool on);
  // True when bit 3 is clear (or the word is empty).
  bool bit3_clear() const;

  // The codes the callers take from the kind.
  int32_t first_code() const;
  int32_t second_code() const;
  int32_t kind_code() const;
  bool is_kind_2() const { return m_kind == 2; }
  bool kind_is_2() const { return m_kind == 2; }

  KDObjectHandle named_object() const;
  KDObjectHandle container_object() const;
};

// The symbol the user chose (kind 2, text 7 the subfolder), or null.
KDObjectHandle kx_choose_symbol(CallBackBlock* cb, int32_t folder, const TXString& subfolder);
KDObjectHandle kx_choose_symbol(CallBackBlock* cb);
KDObjectHandle kx_choose_symbol(CallBackBlock* cb, int32_t folder);
// Kind 4: the object gets the chosen name and goes into the chosen container,
// or the host's fallback container when that names nothing.
bool kx_name_and_place(kx_sym12_dialog_par& record, CallBackBlock* cb, KDObjectHandle object);

struct kx_newer_pio_dialog_par {
  int16_t m_kx_object_id;
  TXString m_name;
  int16_t m_mode;

  kx_newer_pio_dialog_par() { reset(); }
  void reset();
  void set_kx_object_id(int16_t id) { m_kx_object_id = id; }
  void set_name(const TXString& name) { m_name = name; }
  bool ask();
  bool mode_is_1() const { return m_mode == 1; }
  bool mode_is_2() const { return m_mode == 2; }
  void set_mode_1() { m_mode = 1; }
  void set_mode_2() { m_mode = 2; }
  // Message 52 of the misc strings with the object's name.
  void notice(CallBackBlock* cb);
};

// Composite texts: plain characters mixed with superscript ones (an area
// in square metres ends with a superscript 2). se_string is one plain part
// followed by one superscript part; se_complex_string marks every
// character plain or superscript. Both hold at most 1999 code units; a step
// that would make a text longer is refused with error 59 and changes
// nothing.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

inline constexpr int32_t kx_complex_string_limit = 1999;

struct CallBackBlock;
class textobjekt_parameter;  // kxtextobjects.h

class se_string {
 public:
  se_string() = default;
  void clear();
  void set_empty();
  void get_text(TXString& out) const { out = m_text; }
  void get(TXString& text, TXString& superscript) const;
  kxerror set(const TXString& text, const TXString& superscript);
  kxerror set_text(const TXString* text);
  kxerror set_text(const TXString& text);
  uint8_t get_merker() const { return m_merker; }
  void set_merker(uint8_t value) { m_merker = value; }
  bool superscript_empty() const { return m_hochgestellt.IsEmpty(); }
  bool text_has_line_break() const;
  // Replaces the text of the record's text object: the superscript part
  // styled in it, or set as objects of its own (kxtextobjects.cpp).
  kxerror textobjekt_ersetzen(CallBackBlock* cb, textobjekt_parameter* par) const;

  TXString m_text;
  TXString m_hochgestellt;
  uint8_t m_merker = 0;
};

class se_complex_string {
 public:
  se_complex_string();
  // A text beyond the limit becomes "string too long: " and its first 255
  // units.
  explicit se_complex_string(const TXString& text);
  explicit se_complex_string(const se_string* s);

  void clear();
  void clear_flags();
  int32_t length() const { return int32_t(m_text.GetLength()); }
  const TXString& text() const { return m_text; }
  kxerror append(const se_string* s);
  kxerror append_text(const TXString& t);
  kxerror append_superscript(const TXString& t);
  kxerror append_complex(const se_complex_string* c);
  int32_t run_count() const;
  // A run's text is cut to 254 units; outside the runs: empty and plain.
  void get_run(int32_t index, TXString& text, bool& superscript) const;
  void joined_text(TXString& out) const;
  uint8_t flag_at(int32_t position) const;
  bool has_superscript() const;
  bool has_line_break() const;
  void set_char_from(const se_complex_string* src, int32_t from, int32_t to);
  void ersetzen_an_position_und_laenge(int32_t position, int32_t count, const se_string* s);
  // At most 101 replacements, each searching from the start again.
  void replace_all(const TXString& search, const se_string* s);
  int32_t find(const TXString& search, int32_t n) const;
  // Only for search texts of 1 to 498 units.
  bool contains(const TXString& search) const;
  // This text in place of the text variable nr (from 1) of a text object,
  // its superscript characters styled and sized (kxtextvariables.cpp).
  void replace_text_variable(kxerror& out, int16_t nr, KDObjectHandle text, double percent) const;
  // New text objects of this text at the record's position, and this text
  // in place of the text of the record's text object (kxtextobjects.cpp).
  kxerror textobjekte_erzeugen(CallBackBlock* cb, textobjekt_parameter& par) const;
  kxerror textobjekt_ersetzen(CallBackBlock* cb, textobjekt_parameter& par) const;

 private:
  kxerror append_flagged(const TXString& t, uint8_t flag, const uint8_t* flags);
  // The start of each run, and the end of the text.
  void run_bounds(int32_t index, int32_t& start, int32_t& end) const;

  TXString m_text;
  uint8_t m_flags[2000];
};

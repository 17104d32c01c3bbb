// The KX number format: how a real is written as text (decimals, leading and
// trailing zeros and, in the current form, thousands grouping and signs),
// and the settings-text section in which a format is stored. Both forms are
// eleven 32-bit words without virtual operations; the stamp unit record
// begins with exactly the current form's words.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxerror.h"

class kx_file_id;

inline constexpr const char* kKXNumberFormatStart = "> Z a h l e n f o r m a t >";
inline constexpr const char* kKXNumberFormatEnd = "< Z a h l e n f o r m a t <";

// The words and operations both forms share. Not used on its own.
struct kx_zahlenformat_words {
  int32_t m_anz_nk_ind;         // decimals code: n + 2 for n decimals, 1 or less: no fixed count
  int32_t m_nullen_ind;         // zero mode 1 to 4
  int32_t m_version_external;   // version of the external format
  int32_t m_version_zf;         // version of the number format, never below 1
  int32_t m_flags;              // current form: flag word; older form: spare
  int32_t m_unused4, m_unused5, m_unused6, m_unused7, m_unused8, m_unused9;

  static int32_t encode_decimals(int16_t count) { return count < 0 ? 1 : count + 2; }
  static int32_t decode_decimals(int32_t code) { return code > 0 ? code - 2 : -1; }

  void check_version() {
    if (m_version_zf < 1) m_version_zf = 1;
  }
  int32_t get_decimals_code() const { return m_anz_nk_ind; }
  void set_decimals_code(int32_t code) { m_anz_nk_ind = code; }
  int32_t get_zero_mode() const { return m_nullen_ind; }
  void set_zero_mode(int32_t mode) { m_nullen_ind = mode; }
  bool has_leading_zero() const { return m_nullen_ind == 3 || m_nullen_ind == 4; }
  void set_leading_zero(bool on);
  bool has_trailing_zeros() const { return m_nullen_ind == 2 || m_nullen_ind == 4; }
  void set_trailing_zeros(bool on);

  // The section with its start and end lines; nothing when err holds an error.
  void write(kx_file_id* file, kxerror& err) const;
  // One line of the section body: error 69 for a line without '=', other
  // keys ignored.
  void read_key_line(const TXString& line, kxerror& err);

 protected:
  void reset_words(int32_t flagWord);
  // The body up to the end line (the caller has reset the record).
  void read_body(kx_file_id* file, kxerror& err);
  // Steps of the writer shared by both forms: the number text and its zeros.
  void format_plain(double value, char16_t separator, TXString& out) const;
};

struct kx_zahlenformat_alt;

// The current form with its flag word.
struct kx_zahlenformat : kx_zahlenformat_words {
  enum : int32_t {
    kGrouping = 1,
    kSia = 2,
    kSiaVariant = 4,
    kPlusSign = 8,
    kZeroSign = 32,
    kDocumentUnits = 64,
    kNoMinus = 128,
    kUnitSpace = 256,
  };

  kx_zahlenformat() { reset(); }
  void reset() { reset_words(0); }
  kxerror format_value(double value, char16_t separator, TXString& out) const;
  void read(kx_file_id* file, kxerror& err);

  bool has_grouping() const;
  void set_grouping(bool on);
  bool has_sia_notation() const;
  void set_sia_notation(bool on);
  bool has_sia_variant() const;
  void set_sia_variant(bool on);
  bool has_plus_sign() const;
  void set_plus_sign(bool on);
  bool has_zero_sign() const;
  void set_zero_sign(bool on);
  bool uses_document_units() const;
  void set_uses_document_units(bool on);
  bool ignores_document_units() const { return !uses_document_units(); }
  void set_ignores_document_units(bool on) { set_uses_document_units(!on); }
  bool shows_minus() const;
  void set_shows_minus(bool on);
  bool has_unit_space() const;
  void set_unit_space(bool on);

  // Thousands grouping of a formatted text; nothing when the separator is
  // the locale's thousands separator.
  static void group_thousands(char16_t separator, TXString& text);

  kxerror from_alt(const kx_zahlenformat_alt* source);
  kxerror to_alt(kx_zahlenformat_alt* target) const;
};

// The older form: word 4 is spare like words 5 to 10.
struct kx_zahlenformat_alt : kx_zahlenformat_words {
  kx_zahlenformat_alt() { reset(); }
  void reset() { reset_words(kx_missing_value); }
  kxerror format_value(double value, char16_t separator, TXString& out) const;
  void read(kx_file_id* file, kxerror& err);
  // Each word's bytes reversed, for records exchanged in the other order.
  void swap_bytes();
};

static_assert(sizeof(kx_zahlenformat) == 44 && sizeof(kx_zahlenformat_alt) == 44);

// Grouping of the digits left of the first separator or group character:
// head grouped recursively, g before each group of three.
void kx_insert_thousands_separators(char16_t separator, char16_t group, TXString& text);

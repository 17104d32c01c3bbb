// The ordered cursor over a typed value table, and the error list that
// objects keep with their settings.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxcolors.h"
#include "kx/kxhostvars.h"
#include "kx/kxmembers.h"
#include "kx/kxobjects.h"
#include "kx/kxvaluetable.h"

namespace {

constexpr uint8_t kRepeatMark = 0xA4;
constexpr uint8_t kRepeatMarkOld = 0xA7;

void PToC(const unsigned char* ps, char* c) {
  size_t n = ps[0];
  std::memcpy(c, ps + 1, n);
  c[n] = 0;
}
void CToP(const char* c, unsigned char* ps) {
  size_t n = std::min<size_t>(std::strlen(c), 255);
  ps[0] = uint8_t(n);
  std::memcpy(ps + 1, c, n);
}
void TextToP(const TXString& text, unsigned char* ps) {
  std::string s = text.GetStdString();
  CToP(s.c_str(), ps);
}

// Text of a stored string: UTF-8, or the caller's legacy encoding for tables
// that predate UTF-8 and were not filled from settings text.
TXString Decode(const std::string& bytes, const ft12& t, TXStringEncoding enc) {
  if (t.m_utf8_text || t.m_text_read) return TXString(bytes);
  TXString out;
  out.AssignEncoded(bytes.data(), bytes.size(), enc);
  return out;
}

}  // namespace

ft12_io::ft12_io() { reset(); }

void ft12_io::reset() {
  for (int32_t& c : m_counters) c = 0;
  m_mode = 0;
  m_data_version = 0;
  m_preset.reset_code();
  m_written_seen = m_read_seen = 0;
}

void ft12_io::apply_counts(ft12* t) const {
  if (!t) return;
  t->array(ft12::kF64).used = m_counters[cF64];
  t->array(ft12::kSI16).used = m_counters[cSI16];
  t->array(ft12::kBoolean).used = m_counters[cBoolean];
  t->array(ft12::kSI32).used = m_counters[cSI32];
  if (!t->m_packed) t->array(ft12::kCS).used = m_counters[cCS];
  const std::pair<int, int> records[] = {
      {ft12::kFk, cFk},           {ft12::kAttrkram9, cAttrkram9}, {ft12::kAttrkram10, cAttrkram10},
      {ft12::kTxtk, cTxtk},       {ft12::kKk9, cKk9},             {ft12::kFarbkram, cFarbkram},
      {ft12::kMusterkram, cMusterkram}, {ft12::kLinienkram, cLinienkram}, {ft12::kLdkram, cLdkram},
      {ft12::kPfeilkram, cPfeilkram}, {ft12::kPfeilgroessekram, cPfeilgroessekram}};
  for (auto [array, counter] : records)
    if (!*t->superseded_flag(array)) t->array(array).used = m_counters[counter];
}

// ---- plain values ----
void ft12_io::transfer_si16(int16_t& v, ft12& t, const TXString&, kxerror& e) {
  if (e.failed()) return;
  const int32_t i = m_counters[cSI16]++;
  if (!(reading() ? t.get_short(i, v) : t.set_sint16(i, v))) fail(e);
}
void ft12_io::transfer_si32(int32_t& v, ft12& t, const TXString&, kxerror& e) {
  if (e.failed()) return;
  const int32_t i = m_counters[cSI32]++;
  if (!(reading() ? t.get_long(i, v) : t.set_long(i, v))) fail(e);
}
void ft12_io::transfer_f64(double& v, ft12& t, const TXString&, kxerror& e) {
  if (e.failed()) return;
  const int32_t i = m_counters[cF64]++;
  if (!(reading() ? t.get_f64(i, v) : t.set_f64(i, v))) fail(e);
}
void ft12_io::transfer_f64_pair(double& a, double& b, ft12& t, const TXString& key, kxerror& e) {
  transfer_f64(a, t, key, e);
  transfer_f64(b, t, key, e);
}
void ft12_io::transfer_boolean(uint8_t& v, ft12& t, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  int16_t s = v ? 1 : 0;
  transfer_si16(s, t, key, e);
  if (reading()) v = s != 0 ? 1 : 0;
}
void ft12_io::transfer_boolean(bool& v, ft12& t, const TXString& key, kxerror& e) {
  uint8_t b = v ? 1 : 0;
  transfer_boolean(b, t, key, e);
  if (reading()) v = b != 0;
}
void ft12_io::transfer_version(int16_t& v, ft12& t, kxerror& e) { transfer_si16(v, t, TXString(), e); }

// ---- strings ----
void ft12_io::transfer_cs_slot(unsigned char* ps, ft12& t, const TXString&, kxerror& e) {
  if (e.failed()) return;
  const int32_t i = m_counters[cCS]++;
  if (!(reading() ? t.get_cs_pstr(i, ps) : t.set_cs_pstr(i, ps))) fail(e);
}

void kx_repeat_key_make(int32_t n, unsigned char* out) {
  char text[32];
  std::snprintf(text, sizeof text, "%c%c%d%c%c", char(kRepeatMark), '?', int(n), char(kRepeatMark), '?');
  CToP(text, out);
}

int32_t kx_repeat_key_count(const unsigned char* ps, const ft12& t) {
  if (!ps || t.m_packed) return 1;
  const int32_t k = ps[0];
  if (k < 5 || k > 19) return 1;
  const uint8_t a = ps[1], b = ps[k - 1];
  if (a != b || (a != kRepeatMark && a != kRepeatMarkOld) || ps[2] != '?' || ps[k] != '?') return 1;
  // The bytes between are read as a decimal number, up to the first that is
  // no digit. Up to 15 digits: the count is read wide and held at the
  // largest 32-bit number rather than wrapping (a larger count runs into the
  // table's end).
  int64_t n = 0;
  for (int32_t i = 3; i <= k - 2 && ps[i] >= '0' && ps[i] <= '9'; ++i)
    n = std::min<int64_t>(n * 10 + (ps[i] - '0'), INT32_MAX);
  return n < 1 ? 1 : int32_t(n);
}

void kx_pstring_split(const unsigned char* ps, int32_t m, int32_t largest, unsigned char pieces[][256],
                      int32_t& count, const ft12& t) {
  count = 1;
  const int32_t L = ps ? ps[0] : 0;
  if (!ps || L < m || t.m_packed) return;
  for (int32_t i = 2; i <= std::min(largest, int32_t(10)); ++i) {
    const int32_t e = (L + i - 1) / i;
    if (e > 0 && e <= m - 1 && i * e >= L) {
      int32_t n = 0;
      for (int32_t at = 0; at < L; at += e, ++n) {
        const int32_t len = std::min(e, L - at);
        pieces[n][0] = uint8_t(len);
        std::memcpy(pieces[n] + 1, ps + 1 + at, size_t(len));
      }
      count = n;
      return;
    }
  }
}

void ft12_io::transfer_pstring(unsigned char* ps, ft12& t, const TXString& key, TXStringEncoding enc, kxerror& e) {
  if (e.failed()) return;
  if (!reading()) {
    unsigned char pieces[10][256];
    int32_t count = 1;
    kx_pstring_split(ps, t.m_max_len_cs, 10, pieces, count, t);
    if (count <= 1) {
      transfer_cs_slot(ps, t, key, e);
      return;
    }
    unsigned char head[32];
    kx_repeat_key_make(count, head);
    transfer_cs_slot(head, t, key, e);
    for (int32_t i = 0; i < count; ++i) transfer_cs_slot(pieces[i], t, key, e);
    return;
  }
  transfer_cs_slot(ps, t, key, e);
  if (e.failed()) return;
  if (!t.m_packed) {
    const int32_t n = kx_repeat_key_count(ps, t);
    if (n >= 2) {
      std::string whole;
      for (int32_t i = 0; i < n && e.is_ok(); ++i) {
        unsigned char piece[256];
        transfer_cs_slot(piece, t, key, e);
        if (e.failed()) break;
        whole.append(reinterpret_cast<const char*>(piece + 1), piece[0]);
        if (whole.size() > 254) whole.resize(254);
      }
      CToP(whole.c_str(), ps);
    }
  }
  if (!t.m_utf8_text && !t.m_text_read) {
    std::string bytes(reinterpret_cast<const char*>(ps + 1), ps[0]);
    std::string utf8 = Decode(bytes, t, enc).GetStdString();
    // 254 characters or more make the text empty; so does a shorter text
    // whose UTF-8 form no longer fits the 255 bytes of the string (cutting
    // it would break a character in two).
    const size_t characters =
        size_t(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
    if (characters >= 254 || utf8.size() > 255) utf8.clear();
    CToP(utf8.c_str(), ps);
  }
}

void ft12_io::transfer_cstring(char* s, ft12& t, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  unsigned char ps[256];
  CToP(reading() ? "" : s, ps);
  transfer_pstring(ps, t, key, kTXEncodingUTF8, e);
  if (reading()) PToC(ps, s);
}

int32_t kx_long_text_piece_count(const char* text) {
  const int32_t L = int32_t(text ? std::strlen(text) : 0);
  return L <= 200 ? 1 : (L - 201) / 200 + 2;
}
void kx_long_text_piece(const char* text, int32_t piece, int32_t count, unsigned char* out) {
  const int32_t L = int32_t(text ? std::strlen(text) : 0);
  out[0] = 0;
  if (piece < 0 || piece >= count) return;
  const int32_t at = piece * 200;
  if (at >= L) return;
  const int32_t len = std::min(200, L - at);
  out[0] = uint8_t(len);
  std::memcpy(out + 1, text + at, size_t(len));
}

namespace {

// A long text: a piece count, then the text in pieces of at most 200 bytes,
// each a length-prefixed string. The writer takes the bytes up to the first
// NUL; the reader appends the pieces while they and a terminator fit n bytes
// (error 8 otherwise).
constexpr int32_t kPiece = 200;

void WriteLongText(ft12_io& io, const char* text, size_t length, ft12& t, const TXString& key, TXStringEncoding enc,
                   kxerror& e) {
  const int32_t L = int32_t(length);
  int16_t count = int16_t(L <= kPiece ? 1 : (L - kPiece - 1) / kPiece + 2);
  io.transfer_si16(count, t, key, e);
  const TXString none;
  for (int32_t i = 0; i < count && e.is_ok(); ++i) {
    unsigned char piece[256];
    const int32_t at = i * kPiece;
    const int32_t n = at < L ? std::min(kPiece, L - at) : 0;
    piece[0] = uint8_t(n);
    if (n) std::memcpy(piece + 1, text + at, size_t(n));
    io.transfer_pstring(piece, t, none, enc, e);
  }
}

void ReadLongText(ft12_io& io, std::string& out, int32_t n, ft12& t, const TXString& key, TXStringEncoding enc,
                  kxerror& e) {
  out.clear();
  int16_t count = 0;
  io.transfer_si16(count, t, key, e);
  const TXString none;
  for (int32_t i = 0; i < count && e.is_ok(); ++i) {
    unsigned char piece[256];
    io.transfer_pstring(piece, t, none, enc, e);
    if (e.failed()) break;
    // The pieces and the terminator must fit the buffer. A limit of n - 3
    // would refuse texts of n - 3 to n - 2 bytes that the writer stores
    // (transfer_cs writes up to 14998 bytes into a 15000-byte field), and
    // such a setting would be lost on every read.
    if (int64_t(out.size()) + piece[0] > int64_t(n) - 1) {
      e.set(kKXTagErrors, 8);
      break;
    }
    out.append(reinterpret_cast<const char*>(piece + 1), piece[0]);
  }
}

}  // namespace

void ft12_io::transfer_long_text(char* buffer, int32_t n, ft12& t, const TXString& key, TXStringEncoding enc,
                                 kxerror& e) {
  if (e.failed() || !buffer) return;
  if (!reading()) {
    WriteLongText(*this, buffer, std::strlen(buffer), t, key, enc, e);
    return;
  }
  std::string text;
  ReadLongText(*this, text, n, t, key, enc, e);
  // A buffer of no bytes has no room even for the terminator: the count and
  // the pieces are still read, so that the walk stays in step and the first
  // piece sets error 8, but nothing is written into it.
  if (n <= 0) return;
  std::memcpy(buffer, text.data(), text.size());
  buffer[text.size()] = 0;
}

void ft12_io::transfer_cs(TXString& text, ft12& t, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  constexpr int32_t kBuffer = kKXLongestStoredText + 1;
  if (!reading()) {
    std::string utf8;
    if (text.GetLength() > size_t(kKXLongestStoredText)) {
      if (!t.m_cut_long_strings) {
        e.set(kKXTagErrors, 26);
        e.add_param(kKXLongestStoredText);
        e.add_param(int32_t(text.GetLength()));
        return;
      }
      TXString source = text;
      source.Truncate(14996);
      utf8 = source.GetStdString();
    } else if (!text.IsEmpty()) {
      // Most names are empty: they need no conversion.
      utf8 = text.GetStdString();
    }
    // Cut at a character boundary when the bytes exceed the buffer.
    if (utf8.size() > size_t(kBuffer - 1)) {
      size_t cut = size_t(kBuffer - 1);
      while (cut > 0 && (uint8_t(utf8[cut]) & 0xC0) == 0x80) --cut;
      utf8.resize(cut);
    }
    // The stored text ends at its first NUL, as a C text would.
    WriteLongText(*this, utf8.data(), std::min(utf8.size(), std::strlen(utf8.c_str())), t, key, kTXEncodingUTF8, e);
    return;
  }
  std::string bytes;
  ReadLongText(*this, bytes, kBuffer, t, key, kTXEncodingUTF8, e);
  if (e.is_ok()) text = Decode(bytes, t, kTXEncodingUTF8);
}

void ft12_io::transfer_string(TXString& text, ft12& t, const TXString& key, TXStringEncoding enc, kxerror& e) {
  if (e.failed()) return;
  if (reading() && !t.m_long_strings) {
    unsigned char ps[256];
    transfer_pstring(ps, t, key, enc, e);
    if (e.is_ok()) text = TXString(std::string(reinterpret_cast<const char*>(ps + 1), ps[0]));
    return;
  }
  transfer_cs(text, t, key, e);
}
void ft12_io::transfer_text(TXString& text, ft12& t, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (reading() && !t.m_long_strings) {
    char c[256];
    transfer_cstring(c, t, key, e);
    if (e.is_ok()) text = TXString(c);
    return;
  }
  transfer_cs(text, t, key, e);
}
void ft12_io::transfer_text_limited(TXString& text, int32_t n, ft12& t, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (reading() && !t.m_long_strings) {
    if (n >= 15000) {
      e.set(kKXTagErrors, 8);
      return;
    }
    std::string bytes(size_t(std::max(n, 1)), '\0');
    transfer_long_text(bytes.data(), n, t, key, kTXEncodingUTF8, e);
    if (e.is_ok()) text = TXString(std::string(bytes.c_str()));
    return;
  }
  transfer_cs(text, t, key, e);
}

void ft12_io::transfer_string_buffer(TXString& text, ft12& t, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  // The text's UTF-8 bytes as the buffer holds them: up to its first NUL and
  // at most one byte short of the buffer, never in the middle of a character.
  const auto fit = [](std::string bytes) {
    bytes.resize(std::strlen(bytes.c_str()));
    if (bytes.size() > size_t(kStringBufferBytes - 1)) {
      size_t cut = size_t(kStringBufferBytes - 1);
      while (cut > 0 && (uint8_t(bytes[cut]) & 0xC0) == 0x80) --cut;
      bytes.resize(cut);
    }
    return bytes;
  };
  if (!reading()) {
    std::string bytes = fit(text.IsEmpty() ? std::string() : text.GetStdString());
    bytes.resize(size_t(kStringBufferBytes), '\0');
    transfer_long_text(bytes.data(), kStringBufferBytes, t, key, kTXEncodingUTF8, e);
    return;
  }
  if (!t.m_long_strings) {
    std::string bytes(size_t(kStringBufferBytes), '\0');
    transfer_long_text(bytes.data(), kStringBufferBytes, t, key, kTXEncodingUTF8, e);
    if (e.is_ok()) text = TXString(std::string(bytes.c_str()));
    return;
  }
  TXString whole;
  transfer_cs(whole, t, key, e);
  if (e.is_ok()) text = TXString(fit(whole.IsEmpty() ? std::string() : whole.GetStdString()));
}

void ft12_io::transfer_u64_text(uint64_t& v, ft12& t, const TXString& key, kxerror& e) {
  char c[256];
  std::snprintf(c, sizeof c, "%" PRIu64, v);
  transfer_cstring(c, t, key, e);
  if (reading() && e.is_ok()) v = std::strtoull(c, nullptr, 10);
}
void ft12_io::transfer_s64_text(int64_t& v, ft12& t, const TXString& key, kxerror& e) {
  char c[256];
  std::snprintf(c, sizeof c, "%" PRId64, v);
  transfer_cstring(c, t, key, e);
  if (reading() && e.is_ok()) v = std::strtoll(c, nullptr, 10);
}
void ft12_io::transfer_u32_text(uint32_t& v, ft12& t, const TXString& key, kxerror& e) {
  // Stored as a signed 32-bit number, as the stored form has always been.
  char c[256];
  std::snprintf(c, sizeof c, "%" PRId32, int32_t(v));
  transfer_cstring(c, t, key, e);
  if (reading() && e.is_ok()) v = uint32_t(int32_t(std::strtol(c, nullptr, 10)));
}

void ft12_io::transfer_resource_name(TXString& name, ft12& t, const TXString& key, bool recordForText, kxerror& e) {
  if (e.failed()) return;
  if (!reading()) {
    if (!t.m_text_write) {
      t.add_resource_name(name);
      if (!name.IsEmpty()) t.m_has_named_resources = 1;
    } else if (recordForText) {
      t.add_symbol_name(name);
    }
  }
  if (t.m_long_strings) {
    transfer_cs(name, t, key, e);
  } else {
    unsigned char ps[256];
    TextToP(name, ps);
    transfer_pstring(ps, t, key, kTXEncodingUTF8, e);
    if (reading() && e.is_ok()) name = TXString(std::string(reinterpret_cast<const char*>(ps + 1), ps[0]));
  }
  if (!reading() || e.failed()) return;
  // A table from settings text notes the names it read; any other takes the
  // name the owner gives for it: an instance's name stands for its
  // definition's.
  if (t.m_text_read)
    t.add_symbol_name(name);
  else
    t.definition_name(name);
}

// ---- errors ----
void ft12_io::transfer_error(kxerror& value, ft12& t, const TXString& key, kxerror& e) {
  if (e.failed()) return;
  if (t.m_error_names) {
    TXString file, name;
    if (reading() && !t.m_long_strings) {
      unsigned char a[256], b[256];
      transfer_pstring(a, t, TXString("kxerror.old_fehlerdatei"), kTXEncodingUTF8, e);
      transfer_pstring(b, t, TXString("kxerror.old_fehlername"), kTXEncodingUTF8, e);
      if (e.failed()) return;
      file = TXString(std::string(reinterpret_cast<const char*>(a + 1), a[0]));
      name = TXString(std::string(reinterpret_cast<const char*>(b + 1), b[0]));
    } else {
      if (!reading()) value.get(file, name);
      transfer_cs(file, t, TXString("kxerror.m_fehlerdatei"), e);
      transfer_cs(name, t, TXString("kxerror.m_fehlername"), e);
      if (e.failed()) return;
    }
    if (reading()) value.set(file, name);
  } else if (reading()) {
    int16_t file = 0, index = 0;
    transfer_si16(file, t, key, e);
    transfer_si16(index, t, key, e);
    if (e.failed()) return;
    value.set(file, index);
  }
  transfer_error_params(value, t, key, e);
}

void ft12_io::transfer_error_params(kxerror& value, ft12& t, const TXString&, kxerror& e) {
  if (e.failed() || !t.m_error_params) return;
  const TXString key("Fehlerparameter i ");
  int16_t count = int16_t(value.params().count());
  transfer_si16(count, t, key, e);
  if (e.failed()) return;
  // An error value holds kSlots parameters: a stored count above that still
  // reads every stored text, so that the values after them stay in place,
  // and keeps the first kSlots.
  const int32_t stored = count < 1 ? 0 : count;
  if (reading()) value.params().set_count(std::min<int32_t>(stored, kxerror_params::kSlots));
  const int32_t walk = reading() ? stored : value.params().count();
  for (int32_t i = 0; i < walk && e.is_ok(); ++i) {
    TXString text;
    if (!reading()) value.params().get_string(i, text);
    if (!reading() || t.m_long_strings) {
      transfer_cs(text, t, key, e);
    } else {
      unsigned char ps[256];
      transfer_pstring(ps, t, key, kTXEncodingUTF8, e);
      text = TXString(std::string(reinterpret_cast<const char*>(ps + 1), ps[0]));
    }
    if (reading() && e.is_ok() && i < kxerror_params::kSlots) value.params().set_string(i, text);
  }
}

// ---- records in their own arrays ----
#define FT12_IO_RECORD(NAME, TYPE, COUNTER, GET, SET)        \
  void ft12_io::NAME(TYPE& r, ft12& t, kxerror& e) {         \
    if (e.failed()) return;                                  \
    const int32_t i = m_counters[COUNTER]++;                 \
    if (!(reading() ? t.GET(i, r) : t.SET(i, r))) fail(e);   \
  }
FT12_IO_RECORD(transfer_farbkram, farbkram, cFarbkram, get_farbkram_record, set_farbkram_record)
FT12_IO_RECORD(transfer_ldkram, ldkram, cLdkram, get_ldkram_record, set_ldkram_record)
FT12_IO_RECORD(transfer_linienkram, linienkram, cLinienkram, get_linienkram_record, set_linienkram_record)
FT12_IO_RECORD(transfer_musterkram, musterkram9_tag, cMusterkram, get_musterkram_record, set_musterkram_record)
FT12_IO_RECORD(transfer_kk9, kk, cKk9, get_kk9_record, set_kk9_record)
FT12_IO_RECORD(transfer_pfeilkram, pfeilkram, cPfeilkram, get_pfeilkram, set_pfeilkram)
FT12_IO_RECORD(transfer_attrkram9, attrkram9, cAttrkram9, get_attrkram9_record, set_attrkram9_record)
FT12_IO_RECORD(transfer_attrkram10, attrkram10, cAttrkram10, get_attrkram10_record, set_attrkram10_record)
FT12_IO_RECORD(transfer_fk, fontkram, cFk, get_fk_record, set_fk_record)
FT12_IO_RECORD(transfer_txtk, texturekram_b, cTxtk, get_txtk_record, set_txtk_record)
#undef FT12_IO_RECORD

// ---- colours ----
// The colour-table look-ups go through the operations of the kit that owns
// the colour table, under that kit's names: the colour record of an index
// is `kx_get_table_color_record`, the index of a CMYK colour and name
// `kx_find_color_index_cmyk`, the index of an RGB value
// `kx_rgb_to_color_index_of`. The value tables' list of the services they
// use calls the same three `kx_get_color_record`, `kx_cmyk_to_color_index`
// and `kx_rgb_value_to_color_index`; the owner's names hold.
const ft12_io::colour_memo& ft12_io::written_colour(int16_t index) {
  for (uint32_t i = 0; i < std::min(m_written_seen, kColourMemo); ++i)
    if (m_written[i].index == index) return m_written[i];
  colour_memo& m = m_written[m_written_seen++ % kColourMemo];
  if (m_written_seen == 2 * kColourMemo) m_written_seen = kColourMemo;
  m.index = index;
  int16_t look = index;
  if (kx_get_preference_bool(gHostCallBack, 16) && (look == 256 || look == 257)) look = int16_t(513 - look);
  HostColorRecord record;
  // Components and name are kept only for an entry that exists: an index
  // without one is written as zeros or refused by the caller.
  m.found = kx_get_table_color_record(gHostCallBack, look, record) ? 1 : 0;
  if (m.found) {
    m.c[0] = record.c, m.c[1] = record.m, m.c[2] = record.y, m.c[3] = record.k;
    TextToP(record.name, m.name);
  }
  return m;
}

const ft12_io::colour_memo& ft12_io::read_colour(const double* c, const unsigned char* name) {
  for (uint32_t i = 0; i < std::min(m_read_seen, kColourMemo); ++i) {
    const colour_memo& m = m_read[i];
    if (std::memcmp(m.c, c, sizeof m.c) == 0 && m.name[0] == name[0] && std::memcmp(m.name + 1, name + 1, name[0]) == 0)
      return m;
  }
  colour_memo& m = m_read[m_read_seen++ % kColourMemo];
  if (m_read_seen == 2 * kColourMemo) m_read_seen = kColourMemo;
  std::memcpy(m.c, c, sizeof m.c);
  std::memcpy(m.name, name, size_t(name[0]) + 1);
  const TXString text(std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  int16_t found = 0;
  if (!kx_find_color_index_cmyk(gHostCallBack, c[0], c[1], c[2], c[3], text, found)) found = 0;
  m.index = found;
  return m;
}

void ft12_io::transfer_colour(int16_t& index, ft12& t, const TXString& key, bool used, kxerror& e) {
  if (e.failed()) return;
  if (t.m_colour_by_name && (!t.m_owner || !t.m_colour_document_index)) {
    double c[4] = {0, 0, 0, 0};
    unsigned char name[256];
    name[0] = 0;
    if (!reading()) {
      const colour_memo& m = written_colour(index);
      if (m.found) {
        std::memcpy(c, m.c, sizeof c);
        std::memcpy(name, m.name, size_t(m.name[0]) + 1);
      } else if (used) {
        e.set(kKXTagErrors, 15);
        e.add_param(int32_t(index));
        return;
      }
    }
    for (double& v : c) transfer_f64(v, t, key, e);
    transfer_pstring(name, t, key, kTXEncodingUTF8, e);
    if (reading() && e.is_ok()) index = read_colour(c, name).index;
    return;
  }
  if (t.m_colour_by_name) {
    // Colour indices of the owner's document (format 999 on): the owner's
    // document registers what is written and maps what is read; black and
    // white (256, 257) stay themselves.
    if (!reading()) {
      transfer_si16(index, t, key, e);
      if (e.is_ok() && !(gSDK && gSDK->RegisterColorIndexInDocument(t.m_owner, index, index))) {
        e.set(kKXTagErrors, 13);
        e.add_param(int32_t(index));
      }
      return;
    }
    int16_t stored = 0;
    transfer_si16(stored, t, key, e);
    if (!e.is_ok()) return;
    if (stored == 256 || stored == 257) {
      index = stored;
      return;
    }
    int16_t mapped = 0;
    if (!(gSDK && gSDK->MapColorIndexToDocument(t.m_owner, stored, mapped))) {
      e.set(kKXTagErrors, 11);
      e.add_param(int32_t(stored));
      index = 0;
      return;
    }
    index = mapped;
    return;
  }
  if (t.m_colour_rgb_only || !reading()) {
    // What an index stands for is its colour-table entry.
    RGBColor rgb{};
    if (!reading()) JD_ColorIndexToRGB(gHostCallBack, kx_color_to_table(gHostCallBack, index), &rgb);
    int16_t r = int16_t(rgb.red), g = int16_t(rgb.green), b = int16_t(rgb.blue);
    transfer_si16(r, t, key, e);
    transfer_si16(g, t, key, e);
    transfer_si16(b, t, key, e);
    rgb.red = uint16_t(r), rgb.green = uint16_t(g), rgb.blue = uint16_t(b);
    if (reading() && e.is_ok()) kx_rgb_to_color_index_of(rgb, index);
    return;
  }
  // Older tables hold a plain host colour index.
  transfer_si16(index, t, key, e);
  if (e.is_ok()) index = kx_color_to_table(gHostCallBack, index);
}

// ---- records as plain values ----
void ft12_io::transfer_farbkram_fields(farbkram& r, ft12& t, const TXString& key, kxerror& e) {
  int16_t fc = r.FC, bc = r.BC;
  int32_t flags = r.to_flags();
  transfer_colour(fc, t, key, reading() || r.FGC, e);
  transfer_colour(bc, t, key, reading() || r.BGC, e);
  transfer_si32(flags, t, key, e);
  if (reading() && e.is_ok()) r.FC = fc, r.BC = bc, r.from_flags(flags);
}
void ft12_io::transfer_ldkram_fields(ldkram& r, ft12& t, const TXString& key, kxerror& e) {
  int16_t ld = r.LD, ldm = r.LDM;
  int32_t flags = r.to_flags();
  transfer_si16(ld, t, key, e);
  transfer_si16(ldm, t, key, e);
  transfer_si32(flags, t, key, e);
  if (reading() && e.is_ok()) r.LD = ld, r.LDM = ldm, r.from_flags(flags);
}
void ft12_io::transfer_linienkram_fields(linienkram& r, ft12& t, const TXString& key, kxerror& e) {
  int16_t lart = r.LART, ld = r.LD, ldm = r.LDM;
  int32_t flags = r.to_flags();
  transfer_si16(lart, t, key, e);
  transfer_si16(ld, t, key, e);
  transfer_si16(ldm, t, key, e);
  transfer_si32(flags, t, key, e);
  if (reading() && e.is_ok()) r.LART = lart, r.LD = ld, r.LDM = ldm, r.from_flags(flags);
}
void ft12_io::transfer_musterkram_fields(musterkram9_tag& r, ft12& t, const TXString& key, kxerror& e) {
  int32_t flags = r.to_flags();
  TXString name;
  r.get_name(name);
  int32_t pat = r.Pat8, kinds = r.Flags, kind = r.FuellArt;
  transfer_si32(flags, t, key, e);
  transfer_resource_name(name, t, key, false, e);
  transfer_si32(pat, t, key, e);
  transfer_si32(kinds, t, key, e);
  transfer_si32(kind, t, key, e);
  if (reading() && e.is_ok()) {
    r.from_flags(flags);
    r.set_name(name);
    r.Pat8 = pat, r.Flags = kinds, r.FuellArt = kind;
  }
}
void ft12_io::transfer_class_fields(kk& r, ft12& t, const TXString& key, kxerror& e) {
  TXString name;
  r.get_name(name);
  int32_t flags = r.flags, v1 = r.value1, v2 = r.value2;
  transfer_resource_name(name, t, key, false, e);
  transfer_si32(flags, t, key, e);
  transfer_si32(v1, t, key, e);
  transfer_si32(v2, t, key, e);
  if (reading() && e.is_ok()) r.set_name(name), r.flags = flags, r.value1 = v1, r.value2 = v2;
}
void ft12_io::transfer_attrkram10_fields(attrkram10& r, ft12& t, const TXString& key, kxerror& e) {
  transfer_farbkram_fields(r.pen, t, key, e);
  transfer_farbkram_fields(r.fill, t, key, e);
  transfer_musterkram_fields(r.pattern, t, key, e);
  transfer_linienkram_fields(r.line, t, key, e);
  for (int i = 0; i < 5; ++i) {
    int32_t v = r.values[i];
    transfer_si32(v, t, key, e);
    if (reading() && e.is_ok()) r.values[i] = v;
  }
}

// ---- the error list ----
kxerror_list::kxerror_list() { clear(); }
void kxerror_list::clear() {
  m_count = 0;
  m_option = 0;
  for (int i = 0; i < kSlots; ++i) {
    m_marks[i] = 0;
    m_enabled[i] = 1;
    m_errors[i].reset_code();
  }
}
namespace {
bool InRange(int32_t p) { return p >= 0 && p < kxerror_list::kSlots; }
}  // namespace
kxerror kxerror_list::get(int32_t p) const { return InRange(p) ? m_errors[p] : kxerror(); }
void kxerror_list::set(int32_t p, const kxerror& error) {
  if (InRange(p)) m_errors[p] = error;
}
uint8_t kxerror_list::slot_enabled(int32_t p) const { return InRange(p) ? m_enabled[p] : 0; }
void kxerror_list::set_slot_enabled(int32_t p, uint8_t on) {
  if (InRange(p)) m_enabled[p] = on;
}
uint8_t kxerror_list::slot_mark(int32_t p) const { return InRange(p) ? m_marks[p] : 0; }
void kxerror_list::set_slot_mark(int32_t p, uint8_t on) {
  if (InRange(p)) m_marks[p] = on;
}

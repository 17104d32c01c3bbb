// The settings-text form of a typed value table: a version header, one
// section per plain array with one "index = value" line per entry, the
// attribute record sections, and ">>ENDE<<".
#include <cstdio>
#include <cstring>
#include <string>

#include "kx/kxattr14.h"
#include "kx/kxattrsections.h"
#include "kx/kxfileid.h"
#include "kx/kxfont14.h"
#include "kx/kxklassenkram.h"
#include "kx/kxobjattr14.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstrings.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

namespace {

// A text with a line break cannot stand on one line of the file.
constexpr int16_t kLineBreakInText = 27;

// Section kinds of the reader (apart from the table's array numbers).
enum Section { kSecNone = 0, kSecF64 = 1, kSecBool = 2, kSecShort = 3, kSecLong = 4, kSecStrings = 5 };

void Line(kx_file_id* file, const char* text) { kx_datei_schreiben(file, TXString(text)); }

bool Is(const TXString& line, const char* text) { return line == text; }

}  // namespace

void ft12::write_settings_text(kxerror& result, CallBackBlock* cb, kx_file_id* file) {
  result.clear();
  if (!m_prepared) m_text_read = m_tag_read = m_tag_write = 0, m_text_write = 1;
  {
    kxerror dropped;
    zubehoer_speichern(dropped);
  }
  // The header and value lines go through the settings file's key writers,
  // which record a failure in the result and write nothing once it holds
  // one; the marker lines' own results are dropped.
  auto key = [](int32_t i) { return TXString::FromInt64(i); };
  kx_write_key_int32(file, m_version, TXString("VersionsnummerFT12"), result);
  kx_write_extversion(file, m_file_version, result);

  Line(file, ">+++>F64>+++>");
  for (int32_t i = 0; i < array(kF64).used; ++i) {
    double v;
    get_f64(i, v);
    kx_write_key_double(file, v, key(i), result);
  }
  Line(file, "<+++<F64<+++<");
  Line(file, ">+++>SHORT>+++>");
  for (int32_t i = 0; i < array(kSI16).used; ++i) {
    int16_t v;
    get_short(i, v);
    kx_write_key_long(file, v, key(i), result);
  }
  Line(file, "<+++<SHORT<+++<");
  Line(file, ">+++>LONG>+++>");
  for (int32_t i = 0; i < array(kSI32).used; ++i) {
    int32_t v;
    get_long(i, v);
    kx_write_key_int32(file, v, key(i), result);
  }
  Line(file, "<+++<LONG<+++<");
  if (array(kBoolean).used > 0) {
    Line(file, ">+++>BOOL>+++>");
    const auto* b = static_cast<const int16_t*>(array(kBoolean).data);
    for (int32_t i = 0; i < array(kBoolean).used; ++i) {
      const bool on = b && i < array(kBoolean).capacity && b[i] != 0;
      kx_write_key_char(file, on, key(i), result);
    }
    Line(file, "<+++<BOOL<+++<");
  }
  if (string_count() > 0) {
    Line(file, ">+++>STRINGS>+++>");
    for (int32_t i = 0; i < string_count() && result.is_ok(); ++i) {
      char s[256];
      get_cs(i, s);
      if (std::strchr(s, '\n') || std::strchr(s, '\r')) {
        result.set(kKXTagErrors, kLineBreakInText);
        result.add_param(TXString(s));
        break;
      }
      kx_write_key_quoted_if_ok(file, TXString(std::string(s)), key(i), result);
    }
    Line(file, "<+++<STRINGS<+++<");
  }
  // The attribute records, each array in its own section kind, written by
  // its attribute class with the caller's context. Every entry's writer is
  // called: after a failure the writers still write their section markers
  // (their value lines write nothing once the result holds an error).
  for (int32_t i = 0; i < array(kFk).used; ++i) {
    fontkram14 v;
    get_fk(i, v);
    v.write_text(cb, file, result);
  }
  if (array(kAttrkram9).used > 0 || array(kAttrkram10).used > 0) {
    Line(file, "+++++FT12Attr9Start++++++");
    for (int32_t i = 0; i < array(kAttrkram9).used; ++i) {
      attrkram14 v;
      get_attrkram9(i, v);
      v.write_text(cb, file, result);
    }
    Line(file, "+++++FT12Attr10Start++++++");
    for (int32_t i = 0; i < array(kAttrkram10).used; ++i) {
      attrkram14 v;
      get_attrkram10(i, v);
      v.write_text(cb, file, result);
    }
    Line(file, "+++++FT12Attr10Ende++++++");
  }
  for (int32_t i = 0; i < array(kMusterkram).used; ++i) {
    musterkram14 v;
    get_musterkram(i, v);
    v.write_text(cb, file, result);
  }
  for (int32_t i = 0; i < array(kLinienkram).used; ++i) {
    linienkram14 v;
    get_linienkram(i, v);
    v.write_text(cb, file, result);
  }
  for (int32_t i = 0; i < array(kLdkram).used; ++i) {
    ldkram14 v;
    get_ldkram(i, v);
    v.write_text(cb, file, result);
  }
  for (int32_t i = 0; i < array(kFarbkram).used; ++i) {
    farbkram14 v;
    get_farbkram(i, v);
    v.write_text(cb, file, result);
  }
  // The arrowheads straight from the stored record.
  for (int32_t i = 0; i < array(kPfeilkram).used; ++i) {
    pfeilkram r;
    get_pfeilkram(i, r);
    kx_write_arrow_section(file, r, result);
  }
  for (int32_t i = 0; i < array(kTxtk).used; ++i) {
    texturekram14 v;
    get_txtk(i, v);
    v.write_text(cb, file, result);
  }
  for (int32_t i = 0; i < array(kKk9).used; ++i) {
    klassenkram14 v;
    get_kk9(i, v);
    v.write_text(cb, file, result);
  }
  Line(file, ">>ENDE<<");
}

void ft12::prepare_old_text_format(CallBackBlock*, kxerror& result) {
  free_arrays();
  const int32_t caps[kArrayCount] = {5000, 7000, 5000, 7000, 0, 200, 200, 500, 300, 60, 200, 200, 200, 80, 20, 20};
  for (int a = 0; a < kArrayCount; ++a) array(a).capacity = caps[a], array(a).used = 0;
  m_max_cs = 150, m_max_len_cs = 300;
  kxerror error;
  allocate_arrays(error, true);
  if (error.failed() && result.is_ok()) result = error;
}

void ft12::read_settings_line(CallBackBlock* cb, const TXString& line, int32_t section, kxerror& result) {
  if (result.failed()) return;
  m_line_key = TXString();
  m_line_value = TXString();
  TXString& key = m_line_key;
  const TXString& value = m_line_value;
  if (!kx_split_key_value(line, u'=', m_line_key, m_line_value)) {
    result.set(kKXFileErrors, 69);
    result.add_param(line);
    return;
  }
  const int32_t index = kx_text_int(key);
  auto note = [this, index](int a) {
    if (array(a).used <= index) array(a).used = index + 1;
  };
  switch (section) {
    case kSecF64:
      if (set_f64(index, kx_text_real(value))) note(kF64);
      return;
    case kSecBool: {
      const char16_t c = value.IsEmpty() ? u'N' : value.GetAt(0);
      if (set_boolean(index, (c == u'J' || c == u'Y' || c == u'j' || c == u'y') ? 1 : 0)) note(kBoolean);
      return;
    }
    case kSecShort:
      if (set_sint16(index, int16_t(kx_text_int(value)))) note(kSI16);
      return;
    case kSecLong:
      if (set_long(index, kx_text_int(value))) note(kSI32);
      return;
    case kSecStrings: {
      TXString& text = m_line_converted;
      text = value;
      std::string bytes;
      if (m_text_escapes) {
        const int64_t first = text.Find(u'<'), last = text.ReverseFind(u'>');
        if (first >= 0 && last > first) text = text.Mid(size_t(first + 1), size_t(last - first - 1));
        // The escaped form is converted into a buffer of at most 599
        // bytes with its terminator; the older forms are taken unchanged.
        bytes = text.GetStdString();
        if (bytes.size() > 598) bytes.resize(598);
      } else {
        bytes = text.GetStdString();
      }
      if (m_packed) {
        set_cs(index, bytes.c_str());
      } else if (index >= 0 && index < m_max_cs) {
        set_cs(index, bytes.c_str());
        if (array(kCS).used <= index) array(kCS).used = index + 1;
      }
      return;
    }
    default:
      break;
  }
  if (key == "VersionsnummerFT12") {
    const uint8_t wasDynamic = m_dynamic;
    m_version = kx_text_int(value);
    set_format_from_version();
    if (wasDynamic && !m_dynamic) prepare_old_text_format(cb, result);
  } else if (key == "+++FT12_Version+++" || key == kKXVersionKey) {
    const int32_t v = kx_text_int(value);
    if (v >= 0) m_file_version = v;
  } else if (key == "TuerPrefdateiVersion") {
    result.set(kKXTagErrors, 20);
  } else if (key == "FensterPrefdateiVersion") {
    result.set(kKXTagErrors, 21);
  } else {
    result.set(kKXTagErrors, 22);
  }
}

namespace {

template <class R>
void Into(uint8_t* slot, const R& r) {
  if (slot) std::memcpy(slot, &r, sizeof r);
}

}  // namespace

bool ft12::read_attribute_section(CallBackBlock* cb, kx_file_id* file, int a, int32_t& counter, kxerror& result) {
  // A font of a dynamic table is stored through its own setter, which grows
  // the array itself (a failed growth drops the font).
  const bool fontSetter = a == kFk && m_dynamic;
  if (m_dynamic && !fontSetter && counter >= array(a).capacity &&
      !grow(a, a == kLdkram || a == kFarbkram ? 20 : 10)) {
    result.set(kKXTagErrors, 17);
    return false;
  }
  // Each section is read into its attribute class in its default state and
  // goes into the record at the counter through the class's export; past
  // the capacity it is read and dropped.
  const bool keep = counter < array(a).capacity && array(a).data;
  auto* slot = keep ? static_cast<uint8_t*>(array(a).data) + size_t(counter) * element_size(a) : nullptr;
  switch (a) {
    case kFk: {
      fontkram14 v;
      v.read_text(cb, file, result);
      if (fontSetter) {
        if (set_fk(counter, v)) ++counter;
        return true;
      }
      fontkram r;
      r.init();
      v.export_tag(&r);
      Into(slot, r);
      break;
    }
    case kAttrkram9:
    case kAttrkram10: {
      attrkram14 v;
      v.read_text(cb, file, result);
      kxerror dropped;
      if (a == kAttrkram9) {
        attrkram9 r;
        r.init();
        v.export_tag(dropped, &r);
        Into(slot, r);
      } else {
        attrkram10 r;
        r.init();
        v.export_tag(dropped, &r);
        Into(slot, r);
      }
      break;
    }
    case kPfeilkram: {
      pfeilkram r;
      r.init();
      kx_read_arrow_section(file, r, result);
      Into(slot, r);
      break;
    }
    case kLdkram: {
      ldkram14 v;
      v.read_text(cb, file, result);
      ldkram r;
      r.init();
      v.export_tag(&r);
      Into(slot, r);
      break;
    }
    case kMusterkram: {
      musterkram14 v;
      v.read_text(cb, file, result);
      musterkram9_tag r;
      r.init();
      kxerror dropped;
      v.export_tag(dropped, &r);
      Into(slot, r);
      break;
    }
    case kLinienkram: {
      linienkram14 v;
      v.read_text(cb, file, result);
      linienkram r;
      r.init();
      kxerror dropped;
      v.export_tag(dropped, &r);
      Into(slot, r);
      break;
    }
    case kFarbkram: {
      farbkram14 v;
      v.read_text(cb, file, result);
      farbkram r;
      r.init_fill();
      v.export_tag(&r);
      Into(slot, r);
      break;
    }
    case kKk9: {
      klassenkram14 v;
      v.read_text(cb, file, result);
      kk9 r;
      r.init();
      v.export_tag(&r);
      Into(slot, r);
      break;
    }
    case kTxtk: {
      // The texture's export first resolves its names, importing missing
      // textures.
      texturekram14 v;
      v.read_text(cb, file, result);
      txtk r;
      r.init();
      if (slot) v.export_tag(&r);
      Into(slot, r);
      break;
    }
    default:
      break;
  }
  if (keep) ++counter;
  return true;
}

void ft12::read_settings_text(kxerror& result, CallBackBlock* cb, kx_file_id* file) {
  result.clear();
  m_owner = nullptr;
  if (!m_prepared) m_text_write = m_tag_read = m_tag_write = 0, m_text_read = 1;
  {
    kxerror dropped;
    zubehoer_laden(dropped);
  }
  int32_t counters[kArrayCount] = {};
  int attrTarget = kAttrkram10;  // -1: general sections go nowhere
  int32_t section = kSecNone;
  bool growFailed = false;
  for (;;) {
    TXString line;
    bool atEnd = false;
    // The settings text is read at most 255 characters a line, as the
    // line reader is asked; the line reader itself does not apply that
    // maximum and hands over the whole line, so a long packed string comes
    // back whole. The line reader's own rule holds.
    kxerror e = kx_read_line(file, line, atEnd);
    if (e.failed()) {
      if (result.is_ok()) result = e;
      break;
    }
    kx_trim_blanks(line);
    if (Is(line, ">>ENDE<<")) break;
    if (Is(line, ">+++>F64>+++>")) section = kSecF64;
    else if (Is(line, ">+++>BOOL>+++>")) section = kSecBool;
    else if (Is(line, ">+++>SHORT>+++>")) section = kSecShort;
    else if (Is(line, ">+++>LONG>+++>")) section = kSecLong;
    else if (Is(line, ">+++>STRINGS>+++>")) section = kSecStrings;
    else if (Is(line, "<+++<F64<+++<") || Is(line, "<+++<BOOL<+++<") || Is(line, "<+++<SHORT<+++<") ||
             Is(line, "<+++<LONG<+++<") || Is(line, "<+++<STRINGS<+++<"))
      section = kSecNone;
    else if (Is(line, "+++++FT12Attr9Start++++++") || Is(line, "#####FensterAbschnittAttrKram9Start######") ||
             Is(line, "-----TuerAttr9Start-----"))
      attrTarget = kAttrkram9, section = kSecNone;
    else if (Is(line, "+++++FT12Attr10Start++++++") || Is(line, "#####FensterAbschnittAttrKram10Start######") ||
             Is(line, "-----TuerAttr10Start-----"))
      attrTarget = kAttrkram10, section = kSecNone;
    else if (Is(line, "+++++FT12Attr10Ende++++++") || Is(line, "#####FensterAbschnittAttrKram10Ende######") ||
             Is(line, "-----TuerAttr10Ende-----"))
      attrTarget = -1, section = kSecNone;
    else if (int head = kx_attribute_section_array(line); head >= 0) {
      int a = head;
      if (a == kAttrkram10) {
        if (attrTarget < 0) {
          result.set(kKXTagErrors, 18);
          break;
        }
        a = attrTarget;
      }
      if (!read_attribute_section(cb, file, a, counters[a], result)) {
        growFailed = true;
        break;
      }
    } else if (!atEnd || !line.IsEmpty()) {
      // (An empty read at the end of the file is its end, not a line.)
      read_settings_line(cb, line, section, result);
      if (result.is_ok() && m_version > kft12_current_version) result.set(kKXTagErrors, 19);
    }
    if (result.failed() || atEnd) break;
  }
  // The ten record arrays that have a section; the arrowhead sizes have none.
  if (!growFailed)
    for (int a = kLdkram; a < kPfeilgroessekram; ++a) array(a).used = counters[a];
  if (result.is_ok()) resolve_attributes(cb);
}

// Developer diagnostics: names, small helpers and the silent hooks.
#include "kx/kxdiagnostics.h"

#include <cstring>

#include "kx/kxfoldersearch.h"
#include "kx/kxlocale.h"

void kx_dump_options_init(kx_dump_options& options) {
  static const uint8_t kSwitches[16] = {1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0};
  // The copy takes its size from the table, so m_switches must hold at least these 16 bytes.
  std::memcpy(options.m_switches, kSwitches, sizeof(kSwitches));
  options.m_number1 = 99999;
  options.m_number2 = 65536;
  options.m_number3 = 0;
  options.m_number4 = -1;
  options.m_number5 = -1;
  options.m_number6 = 0;
  options.m_number7 = 0;
}

// Puts numbers 4 to 6 back to the values kx_dump_options_init gives them; the switches and the
// other numbers keep what the caller has set.
void kx_dump_options_reset_range(kx_dump_options& options) {
  options.m_number4 = -1;
  options.m_number5 = -1;
  options.m_number6 = 0;
}

void kx_trace_text(const TXString&, int32_t, int32_t) {}
// The dialog dump is a developer hook without output: the debug log that
// calls it shows the debug file as the dump left it, empty.
void kx_dump_dialog(CallBackBlock*, void*, const TXString&, const kx_dump_options*) {}
void kx_trace_begin(const TXString&, int32_t) {}
void kx_trace_end(const TXString&, int32_t) {}

namespace {

void Unknown(int32_t code, TXString& out) { kx_format(out, TXString("?%d?"), code); }

}  // namespace

void kx_param_type_name(int16_t code, TXString& out) {
  // The code is the index. The names are padded to six characters so that columns line up, and the
  // null entries at 0, 12 and 13 count as unknown: code 12 gives "?12?".
  static const char* const kNames[23] = {nullptr,  "LONG  ", "BOOL  ", "REAL  ", "TEXT  ", "CALC  ",
                                         "HNDL  ", "CDIS  ", "POPUP ", "RADIO ", "CLOX  ", "CLOY  ",
                                         nullptr,  nullptr,  "ST_TXT", "CNTLPT", "DIMSTD", "PRECPP",
                                         "CLSSPP", "LAYRPP", "ANGLE ", "AREA  ", "VOLUME"};
  out.Clear();
  if (code >= 0 && code < 23 && kNames[code])
    out = kNames[code];
  else
    Unknown(code, out);
}

void kx_number_style_name(uint8_t code, TXString& out) {
  static const char* const kNames[11] = {"GENERAL", "FIXDEC", "DECCOM", "SCIEN",   "FRACT",  "DIMN",
                                         "ANGLE",   "DATE",   "COND",   "GENFRAC", "DIMWDIV"};
  out.Clear();
  // The code is unsigned, so the upper bound is enough to protect the table. 127 lies outside it
  // and has its own name, while 11 gives "?11?".
  if (code <= 10)
    out = kNames[code];
  else if (code == 127)
    out = "DEFAULT";
  else
    Unknown(code, out);
}

void kx_view_name(int16_t code, TXString& out) {
  static const char* const kNames[17] = {
      "viewUserDefined",     nullptr,               "viewTopPlan",           "viewFront",
      "viewBack",            "viewLeft",            "viewRight",             "viewTop",
      "viewBottom",          "viewRightIso",        "viewLeftIso",           "viewRightRearIso",
      "viewLeftRearIso",     "viewBottomRightIso",  "viewBottomLeftIso",     "viewBottomRightRearIso",
      "viewBottomLeftRearIso"};
  out.Clear();
  // A code without a name comes out as the bare number here, not between question marks: code 1
  // gives "1".
  if (code >= 0 && code < 17 && kNames[code])
    out = kNames[code];
  else
    kx_format(out, TXString("%d"), int32_t(code));
}

char kx_code_letter_clr(int32_t code) { return code == 0 ? 'C' : code == 1 ? 'L' : code == 2 ? 'R' : '?'; }

char kx_code_letter_ffh(int32_t code) {
  return code == 1 ? 'F' : code == 2 ? 'f' : code == 3 ? 'H' : code == 4 ? '-' : '?';
}

// Writes the tag with its highest byte first, so 0x54455854 becomes "TEXT". The buffer needs five
// bytes, the last for the closing zero.
void kx_fourcc_to_text(uint32_t tag, char* out) {
  if (!out) return;
  for (int i = 0; i < 4; ++i) out[i] = char((tag >> (24 - 8 * i)) & 0xFF);
  out[4] = 0;
}

void kx_blank_code6(char* out) {
  if (!out) return;
  // The buffer needs seven bytes: six blanks and the closing zero.
  std::memset(out, ' ', 6);
  out[6] = 0;
}

bool kx_is_special_char(uint8_t c) {
  bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  // Letters and the codes 32 to 63, which hold the space, the digits and part of the punctuation,
  // are ordinary. '@', '_', control codes and bytes above 127 are special.
  return !letter && !(c >= 32 && c <= 63);
}

bool kx_has_special_chars(const uint8_t* pascal) {
  if (!pascal) return false;
  // Byte 0 holds the length and the text starts at byte 1, so an empty string skips the loop and
  // gives false.
  for (int i = 1; i <= pascal[0]; ++i)
    if (kx_is_special_char(pascal[i])) return true;
  return false;
}

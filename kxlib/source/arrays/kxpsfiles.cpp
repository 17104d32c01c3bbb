// Parameter-set files: a header, one "<name>" line per set, the end marker.
#include "CFormatString.h"
#include "ModuleLink.h"
#include "kx/kxfileid.h"
#include "kx/kxpreffiles.h"
#include "kx/kxpsarray.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

namespace {

TXString FileName(CallBackBlock* module, int32_t fileNumber) {
  TXString name;
  kx_get_string_or_empty_nr(module, name, TXString(kKXSettingsFiles), int16_t(fileNumber));
  return name;
}

bool IsEndMarker(const TXString& line) { return line.GetStdString() == kKXParameterSetEnd; }

}  // namespace

void kx_ps_array::parse_line(const TXString& line, kxerror& error) {
  if (error.failed()) return;
  TXString key, value;
  if (kx_split_key_value(line, u'=', key, value)) {
    int32_t version = 0;
    if (!kx_read_extversion(key, value, version)) error.set(kKXFileErrors, 27);
    return;
  }
  int64_t open = line.Find(u'<');
  size_t start = open < 0 ? 0 : size_t(open + 1);
  int64_t close = line.ReverseFind(u'>');
  TXString name;
  if (close >= 0 && size_t(close) >= start) name = line.Mid(start, size_t(close) - start);
  m_scratch[0] = kx_ps(name);
  add_item(&m_scratch[0]);
}

kxerror kx_ps_array::read_open_file(CallBackBlock*, kx_file_id* file) {
  kxerror result;
  bool atEnd = false;
  TXString line;
  while (!atEnd && result.is_ok()) {
    kxerror read = kx_read_line(file, line, atEnd);
    if (read.failed()) {
      result = read;
      break;
    }
    kx_trim_blanks(line);
    if (IsEndMarker(line)) break;
    // The line that came with the end of the file is not a set.
    if (atEnd) break;
    parse_line(line, result);
  }
  return result;
}

kxerror kx_ps_array::read_file(CallBackBlock* module, int16_t subfolder, int32_t fileNumber) {
  reset();
  kx_file_id file;
  kxerror result = kx_open_pref_file_read(module, subfolder, FileName(module, fileNumber), &file, true);
  if (result.failed()) return result;
  result = read_open_file(module, &file);
  kx_datei_schliessen(&file);
  return result;
}

kxerror kx_ps_array::write_open_file(CallBackBlock*, kx_file_id* file) {
  kxerror result;
  kx_write_extversion(file, 1, result);
  for (int i = 0; i < size() && result.is_ok(); ++i) {
    CFormatString line{TXString("<%s>")};
    line << m_items[size_t(i)].m_name;
    result = kx_datei_schreiben(file, line.Format());
  }
  if (result.is_ok()) result = kx_datei_schreiben(file, TXString(kKXParameterSetEnd));
  return result;
}

kxerror kx_ps_array::write_file(CallBackBlock* module, int16_t subfolder, int32_t fileNumber) {
  kx_file_id file;
  kxerror result = kx_open_pref_file_write(module, subfolder, FileName(module, fileNumber), &file);
  if (result.failed()) return result;
  result = write_open_file(module, &file);
  file.close();
  return result;
}

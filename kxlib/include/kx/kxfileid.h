// An open KX text file over the host's standard-file service. Files written
// from the start carry the UTF-8 marker, files read are opened by reading
// their byte-order mark, lines are counted, and every operation reports
// through a kxerror (string file 14508).
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "kx/kxerror.h"

class kx_file_path;

class kx_file_id {
 public:
  kx_file_id() = default;
  ~kx_file_id() = default;  // releases the host object without closing it
  kx_file_id(const kx_file_id&) = delete;
  kx_file_id& operator=(const kx_file_id&) = delete;

  kxerror query_interface();
  kxerror open_read(const kx_file_path* path);
  kxerror open_write(const kx_file_path* path);
  // A file that does not exist is opened as by open_write.
  kxerror open_append(const kx_file_path* path);
  kxerror write_string_line(const TXString& text);
  kxerror write_string(const TXString& text);
  kxerror write_char(char16_t c);
  kxerror write_string_part(const TXString& text, int32_t n);
  // Nothing once the end-of-file flag is set; sets it with the last line.
  kxerror read_string_line(TXString& line, bool& atEnd);
  kxerror close();
  void release(bool force);
  void set_file_name(const TXString& name) { m_file_name = name; }
  TXString get_file_name() const { return m_file_name; }
  // The whole path of the file opened last (empty before the first open and
  // after close): what lies beside a settings file is found from it.
  const TXString& get_file_path() const { return m_file_path; }

  bool has_host_object() const { return bool(m_std_file_ptr); }
  int32_t line_count() const { return m_line_count; }

 private:
  friend kxerror kx_datei_schreiben(kx_file_id* file, const TXString& text);
  friend kxerror kx_datei_return_linefeed_schreiben(kx_file_id* file, const TXString& text);
  friend kxerror kx_datei_readstring_neu(kx_file_id* file, TXString& line, int32_t maxLength, bool& atEnd);

  template <class Open>
  kxerror open(const kx_file_path* path, const char* routine, int16_t openError, Open doOpen);

  YCOMPtr<Yardlow::Filing::IStdFile> m_std_file_ptr;
  bool m_keep_std_file = false;
  int32_t m_line_count = 0;
  TXString m_line_buffer;
  TXString m_char_buffer;
  TXString m_part_buffer;
  TXString m_file_name;
  TXString m_file_path;
};

// The free calls of the older interface. Each checks the file reference;
// the texts of the write calls are limited to 2029 characters.
kxerror kx_datei_schreiben(kx_file_id* file, const TXString& text);
void kx_datei_schreiben(kx_file_id* file, const TXString& text, kxerror& error);
kxerror kx_datei_schreiben_ohne_zeilenende(kx_file_id* file, const TXString& text);
void kx_datei_schreiben_ohne_zeilenende(kx_file_id* file, const TXString& text, kxerror& error);
kxerror kx_datei_return_linefeed_schreiben(kx_file_id* file, const TXString& text);
void kx_datei_return_linefeed_schreiben(kx_file_id* file, const TXString& text, kxerror& error);
// The maximum length is not applied: whole lines come back.
kxerror kx_datei_readstring_neu(kx_file_id* file, TXString& line, int32_t maxLength, bool& atEnd);
kxerror kx_read_line(kx_file_id* file, TXString& line, bool& atEnd);
void kx_read_line(kx_file_id* file, TXString& line, bool& atEnd, kxerror& error);
kxerror kx_read_long_line(kx_file_id* file, TXString& line, bool& atEnd);
void kx_read_long_line(kx_file_id* file, TXString& line, bool& atEnd, kxerror& error);
kxerror kx_datei_schliessen(kx_file_id* file);
void kx_datei_schliessen(kx_file_id* file, kxerror& error);

// KX text files over the host's standard file.
#include "kx/kxfileid.h"

#include "CFormatString.h"
#include "KXFileSupport.h"
#include "kx/kxfilepath.h"

using namespace kxfiles;
using namespace Yardlow::Filing;

namespace {

constexpr size_t kMaxLine = 2029;

// A text file read is outside input: one larger than kMaxReadBytes is
// refused before the host reads it (the error of a file that cannot be
// opened for reading), and a line longer than kMaxReadLine ends the read as
// a failed line read. Lines are otherwise handed over whole, whatever the
// maximum a caller names; only a hostile file's line is past the bound, so
// no reader can be made to hold or parse without limit.
constexpr uint64_t kMaxReadBytes = uint64_t(16) << 20;
constexpr size_t kMaxReadLine = size_t(1) << 20;

bool TooLargeToRead(IFileIdentifier* id) {
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  if (!raw || raw->Open(id, true, false, false, false) != kFilingOK) return false;
  uint64_t bytes = 0;
  const bool known = raw->GetFileSize(bytes) == kFilingOK;
  raw->Close();
  return known && bytes > kMaxReadBytes;
}

TXString CallText(const char* format, const TXString& text) {
  CFormatString f{TXString(format)};
  f << text;
  return f.Format();
}

}  // namespace

kxerror kx_file_id::query_interface() {
  kxerror error;
  if (m_std_file_ptr) return error;
  m_keep_std_file = false;
  int code = JD_YDQueryInterface(IID_IStdFile, m_std_file_ptr.AsOut());
  if (code != 0) {
    error.set_ycom_error("kx_file_id::query_interface()", "JD_YDQueryInterface( Yardlow::Filing::IID_StdFile..)",
                         code);
    m_std_file_ptr.Reset();
  } else if (!m_std_file_ptr) {
    error.set_ycom_error("kx_file_id::query_interface()", "JD_YDQueryInterface( Yardlow::Filing::IID_StdFile..)", 2);
  } else {
    m_keep_std_file = true;
  }
  return error;
}

template <class Open>
kxerror kx_file_id::open(const kx_file_path* path, const char* routine, int16_t openError, Open doOpen) {
  kxerror error = query_interface();
  if (error.failed() || !path) return error;
  YCOMPtr<IFileIdentifier> id = NewFileId();
  if (!id) return FileError(55, routine, "f", "NULL");
  error = path->get_yd_file_identifier(gHostCallBack, id.Get());
  if (error.failed()) return error;
  if (doOpen(*m_std_file_ptr, id.Get()) != kFilingOK) return FileError(openError, path->text());
  m_file_path = path->text();
  return error;
}

kxerror kx_file_id::open_read(const kx_file_path* path) {
  kxerror error = open(path, "kx_file_id::open_read", 73,
                       [](IStdFile& f, IFileIdentifier* id) {
                         return TooLargeToRead(id) ? YDError(kFilingIOError) : f.OpenRead(id, false);
                       });
  if (error.is_ok() && path) {
    int32_t encoding = 5;
    YDError code = m_std_file_ptr->ReadBOM(encoding);
    if (code != kFilingOK) error.set_ycom_error("kx_file_id::open_read", "m_std_file_ptr->ReadBOM", code);
  }
  return error;
}

kxerror kx_file_id::open_write(const kx_file_path* path) {
  kxerror error = open(path, "kx_file_id::open_write", 72,
                       [](IStdFile& f, IFileIdentifier* id) { return f.OpenNewWrite(id); });
  if (error.is_ok() && path) {
    path->store_file_name(this);
    YDError code = m_std_file_ptr->WriteUTF8Marker();
    if (code != kFilingOK) error.set_ycom_error("kx_file_id::open_write", "m_std_file_ptr->WriteUTF8Marker()", code);
  }
  return error;
}

kxerror kx_file_id::open_append(const kx_file_path* path) {
  if (path && !path->exists(gHostCallBack)) return open_write(path);
  kxerror error = open(path, "kx_file_id::open_append", 74,
                       [](IStdFile& f, IFileIdentifier* id) { return f.OpenWrite(id, true, false); });
  if (error.is_ok() && path) path->store_file_name(this);
  return error;
}

kxerror kx_file_id::write_string_line(const TXString& text) {
  kxerror error;
  if (!m_std_file_ptr) return FileError(55, "kx_file_id::write_string_line(const TXString& s)", "m_std_file_ptr", "NULL");
  YDError code = m_std_file_ptr->WriteStringLine(text);
  if (code != kFilingOK)
    error.set_ycom_error("kx_file_id::write_string_line", CallText("m_std_file_ptr->WriteStringLine(%s)", text), code);
  else
    ++m_line_count;
  return error;
}

kxerror kx_file_id::write_string(const TXString& text) {
  kxerror error;
  if (!m_std_file_ptr) return FileError(55, "kx_file_id::write_string", "m_std_file_ptr", "NULL");
  YDError code = m_std_file_ptr->WriteString(text, 0);
  if (code != kFilingOK)
    error.set_ycom_error("kx_file_id::write_string", CallText("m_std_file_ptr->WriteString(%s)", text), code);
  return error;
}

kxerror kx_file_id::write_char(char16_t c) {
  m_char_buffer.Clear();
  m_char_buffer += c;
  return write_string(m_char_buffer);
}

kxerror kx_file_id::write_string_part(const TXString& text, int32_t n) {
  if (n < 0 || (n == 0 && text.IsEmpty())) return kxerror();
  m_part_buffer = text;
  m_part_buffer.Truncate(size_t(n));
  return write_string(m_part_buffer);
}

kxerror kx_file_id::read_string_line(TXString& line, bool& atEnd) {
  kxerror error;
  line.Clear();
  if (atEnd || !m_std_file_ptr) return error;
  YDError code = m_std_file_ptr->ReadStringLine(line);
  if (code == kFilingOK && line.GetLength() > kMaxReadLine) {
    line.Clear();
    code = kFilingIOError;
    atEnd = true;
  }
  if (code != kFilingOK)
    error.set_ycom_error("kx_file_id::read_string_line", CallText("m_std_file_ptr->read_string_line(%s)", line), code);
  bool end = false;
  m_std_file_ptr->GetEOF(end);
  if (end) atEnd = true;
  ++m_line_count;
  return error;
}

kxerror kx_file_id::close() {
  if (!m_std_file_ptr) return kxerror();
  m_std_file_ptr->Close();
  if (!m_keep_std_file) m_std_file_ptr.Reset();
  m_line_count = 0;
  m_file_name.Clear();
  m_file_path.Clear();
  m_line_buffer.Clear();
  return kxerror();
}

void kx_file_id::release(bool force) {
  if (force) m_keep_std_file = false;
  if (force || !m_keep_std_file) m_std_file_ptr.Reset();
  m_line_count = 0;
  m_file_name.Clear();
  m_file_path.Clear();
  m_line_buffer.Clear();
}

// ---- free calls ----

kxerror kx_datei_schreiben(kx_file_id* file, const TXString& text) {
  if (!file) return FileError(55, "kx_datei_schreiben", "frefnum", "NULL");
  if (text.GetLength() > kMaxLine) return FileError(55, "kx_datei_schreiben", "string", "too long");
  file->m_line_buffer = text;
  if (!text.IsEmpty() && text.GetLast() == u'\n') return file->write_string(file->m_line_buffer);
  return file->write_string_line(file->m_line_buffer);
}

void kx_datei_schreiben(kx_file_id* file, const TXString& text, kxerror& error) {
  error = kx_datei_schreiben(file, text);
}

kxerror kx_datei_schreiben_ohne_zeilenende(kx_file_id* file, const TXString& text) {
  if (!file) return FileError(55, "kx_datei_schreiben", "frefnum", "NULL");
  if (text.GetLength() > kMaxLine) return FileError(55, "kx_datei_schreiben", "string", "too long");
  return file->write_string(text);
}

void kx_datei_schreiben_ohne_zeilenende(kx_file_id* file, const TXString& text, kxerror& error) {
  error = kx_datei_schreiben_ohne_zeilenende(file, text);
}

kxerror kx_datei_return_linefeed_schreiben(kx_file_id* file, const TXString& text) {
  if (!file) return FileError(55, "kx_datei_return_linefeed_schreiben", "frefnum", "NULL");
  if (text.GetLength() > kMaxLine) return kxerror();
  file->m_line_buffer = text;
  if (text.IsEmpty() || text.GetLast() != u'\n') {
    file->m_line_buffer += char16_t(13);
    file->m_line_buffer += char16_t(10);
  }
  return file->write_string(file->m_line_buffer);
}

void kx_datei_return_linefeed_schreiben(kx_file_id* file, const TXString& text, kxerror& error) {
  error = kx_datei_return_linefeed_schreiben(file, text);
}

kxerror kx_datei_readstring_neu(kx_file_id* file, TXString& line, int32_t, bool& atEnd) {
  if (!file || !file->m_std_file_ptr)
    return FileError(55, "kx_datei_readstring_neu", "frefnum && frefnum->m_std_file_ptr", "NULL");
  return file->read_string_line(line, atEnd);
}

kxerror kx_read_line(kx_file_id* file, TXString& line, bool& atEnd) {
  return kx_datei_readstring_neu(file, line, 255, atEnd);
}

void kx_read_line(kx_file_id* file, TXString& line, bool& atEnd, kxerror& error) {
  error = kx_read_line(file, line, atEnd);
}

kxerror kx_read_long_line(kx_file_id* file, TXString& line, bool& atEnd) {
  return kx_datei_readstring_neu(file, line, 1998, atEnd);
}

void kx_read_long_line(kx_file_id* file, TXString& line, bool& atEnd, kxerror& error) {
  error = kx_read_long_line(file, line, atEnd);
}

kxerror kx_datei_schliessen(kx_file_id* file) {
  if (!file) return FileError(55, "kx_datei_schliessen", "frefnum", "NULL");
  return file->close();
}

void kx_datei_schliessen(kx_file_id* file, kxerror& error) { error = kx_datei_schliessen(file); }

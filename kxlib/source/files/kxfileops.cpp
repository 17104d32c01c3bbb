// Disk operations of KX paths, all through the host's identifiers.
#include <type_traits>

#include "CFormatString.h"
#include "KXFileSupport.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"

using namespace kxfiles;
using namespace Yardlow::Filing;

// ---- tests ----

bool kx_file_path::exists(CallBackBlock* cb) const {
  if (m_text.IsEmpty()) return false;
  YCOMPtr<IFileIdentifier> id = NewFileId();
  if (!id) return false;
  if (get_yd_file_identifier(cb, id.Get()).failed()) return false;
  bool found = false;
  if (id->ExistsOnDisk(found) != kFilingOK) return false;
  if (found) return true;
  // What the host does not list may still open (a file it keeps elsewhere).
  kx_file_id probe;
  if (probe.open_read(this).failed()) return false;
  probe.close();
  return true;
}

bool kx_file_path::folder_exists(CallBackBlock* cb) const {
  if (m_text.IsEmpty()) return false;
  YCOMPtr<IFolderIdentifier> id = NewFolderId();
  if (!id) return false;
  if (get_yd_folder_identifier(cb, id.Get()).failed()) return false;
  bool found = false;
  return id->ExistsOnDisk(found) == kFilingOK && found;
}

bool kx_file_path::find_txt_variants(CallBackBlock* cb, bool& plain, bool& txt, bool& TXT) const {
  kx_file_path base(m_text);
  bool had = false;
  base.remove_txt_extension(had);
  plain = base.exists(cb);
  kx_file_path variant(base.m_text + TXString(".txt"));
  txt = variant.exists(cb);
  variant.set_text(base.m_text + TXString(".TXT"));
  TXT = variant.exists(cb);
  return plain || txt || TXT;
}

bool kx_file_path::has_attribute_flag() const {
  YCOMPtr<IFileIdentifier> id = NewFileId();
  if (!id || get_yd_file_identifier(gHostCallBack, id.Get()).failed() || !gHostCallBack) return false;
  SFileAttributes attributes;
  if (id->GetAttributes(attributes) != kFilingOK) return false;
  // The seventh byte of the host's record.
  return attributes.locked;
}

// ---- opening ----

kxerror kx_file_path::open_read(kx_file_id* file) const {
  if (!file) return FileError(55, "kx_file_path::open_read", "f", "NULL");
  return file->open_read(this);
}

kxerror kx_file_path::open_write(kx_file_id* file) const {
  if (!file) return FileError(55, "kx_file_path::open_write", "f", "NULL");
  return file->open_write(this);
}

kxerror kx_file_path::open_append(kx_file_id* file) const {
  if (!file) return FileError(55, "kx_file_path::open_append", "f", "NULL");
  return file->open_append(this);
}

kxerror kx_file_path::open_read_any_variant(kx_file_id* file) const {
  bool plain = false, txt = false, TXT = false;
  kx_file_path chosen(m_text);
  if (find_txt_variants(gHostCallBack, plain, txt, TXT)) chosen.apply_txt_variant(plain, txt, TXT);
  return chosen.open_read(file);
}

kxerror kx_file_path::open_write_txt(kx_file_id* file) const {
  bool plain = false, txt = false, TXT = false;
  find_txt_variants(gHostCallBack, plain, txt, TXT);
  kx_file_path base(m_text);
  bool had = false;
  base.remove_txt_extension(had);
  if (plain) base.delete_file(gHostCallBack);
  base.m_text += ".txt";
  return base.open_write(file);
}

// ---- deleting, creating, attributes ----

namespace {

// One operation of a file or folder identifier pointed at the path.
template <class Id, class Op>
kxerror OnDisk(const kx_file_path& path, CallBackBlock* cb, YCOMPtr<Id> id, int16_t missing, const char* routine,
               const char* call, Op op) {
  if (!id) return FileError(missing, routine);
  kxerror error;
  if constexpr (std::is_same_v<Id, IFileIdentifier>)
    error = path.get_yd_file_identifier(cb, id.Get());
  else
    error = path.get_yd_folder_identifier(cb, id.Get());
  if (error.failed()) return error;
  YDError code = op(*id);
  if (code != kFilingOK) return FileError(62, routine, call, CodeName{code});
  return error;
}

}  // namespace

kxerror kx_file_path::delete_file(CallBackBlock* cb) const {
  return OnDisk(*this, cb, NewFileId(), 75, "kx_file_path::delete_file", "IFileIdentifier:DeleteOnDisc",
                [](IFileIdentifier& f) { return f.DeleteOnDisk(); });
}

kxerror kx_file_path::delete_folder(CallBackBlock* cb) const {
  return OnDisk(*this, cb, NewFolderId(), 56, "kx_file_path::delete_folder", "IFolderIdentifier:DeleteOnDisk",
                [](IFolderIdentifier& f) { return f.DeleteOnDisk(); });
}

kxerror kx_file_path::create_folder(CallBackBlock* cb) const {
  return OnDisk(*this, cb, NewFolderId(), 56, "kx_file_path::create_folder", "IFolderIdentifier:CreateOnDisk",
                [](IFolderIdentifier& f) { return f.CreateOnDisk(); });
}

kxerror kx_file_path::make_writable() const {
  YCOMPtr<IFileIdentifier> id = NewFileId();
  if (!id) return FileError(75, "kx_file_path::make_writable()");
  kxerror error = get_yd_file_identifier(gHostCallBack, id.Get());
  if (error.failed()) return error;
  SFileAttributes attributes;
  error.set_ycom_error("kx_file_path::make_writable", "GetAttributes", id->GetAttributes(attributes));
  if (error.failed()) return error;
  if (attributes.readOnly || !attributes.archive) {
    attributes.readOnly = false;
    attributes.archive = true;
    error.set_ycom_error("kx_file_path::make_writable", "SetAttributes", id->SetAttributes(attributes));
  }
  return error;
}

// ---- copying and renaming ----

kxerror kx_file_path::copy_file(CallBackBlock* cb, const kx_file_path* destination, bool overwrite) const {
  if (!destination) return FileError(55, "kx_file_path::copy_file", "destination", "NULL");
  YCOMPtr<IFileIdentifier> source = NewFileId();
  YCOMPtr<IFileIdentifier> target = NewFileId();
  if (!source || !target) return FileError(75, "kx_file_path::copy_file");
  kxerror error = get_yd_file_identifier(cb, source.Get());
  if (error.is_ok()) error = destination->get_yd_file_identifier(cb, target.Get());
  if (error.failed()) return error;
  if (!overwrite && destination->exists(cb)) return error;
  TXString name;
  get_file_name(name);
  if (!exists(cb)) return FileError(89, name, m_text);
  YDError code = source->DuplicateOnDisk(target.Get(), overwrite);
  if (code != kFilingOK) return FileError(91, name, m_text, CodeName{code});
  if (!destination->exists(cb)) return FileError(100, name, m_text);
  return error;
}

kxerror kx_file_path::copy_folder(CallBackBlock* cb, const kx_file_path* destination, bool overwrite) const {
  if (!destination) return FileError(55, "kx_file_path::copy_folder", "destination", "NULL");
  YCOMPtr<IFolderIdentifier> source = NewFolderId();
  YCOMPtr<IFolderIdentifier> target = NewFolderId();
  if (!source || !target) return FileError(56, "kx_file_path::copy_folder");
  kxerror error = get_yd_folder_identifier(cb, source.Get());
  if (error.is_ok()) error = destination->get_yd_folder_identifier(cb, target.Get());
  if (error.failed()) return error;
  if (!overwrite && destination->folder_exists(cb)) return error;
  TXString name;
  get_file_name(name);
  if (!folder_exists(cb)) return FileError(95, name, m_text);
  YDError code = source->DuplicateOnDisk(target.Get(), overwrite, false);
  if (code != kFilingOK && !destination->folder_exists(cb)) return FileError(97, name, m_text, CodeName{code});
  return error;
}

kxerror kx_file_path::rename_file(CallBackBlock* cb, const TXString& newName) const {
  const char* routine = "kx_file_path::rename_file";
  YCOMPtr<IFileIdentifier> id = NewFileId();
  if (!id) return FileError(62, routine, TXString("YCOMPtr<Yardlow::Filing::IFileIdentifier>") + u'\t' + "f1", "??");
  kxerror error = get_yd_file_identifier(cb, id.Get());
  if (error.failed()) return error;
  YDError code = id->RenameOnDisk(newName);
  if (code != kFilingOK) return FileError(62, routine, "RenameOnDisk", CodeName{code});
  return error;
}

kxerror kx_file_path::rename_folder(CallBackBlock* cb, const TXString& newName) const {
  kx_file_path target(m_text);
  target.replace_file_name(newName);
  kxerror error = copy_folder(cb, &target, true);
  if (error.failed()) return error;
  error = delete_folder(cb);
  if (error.failed()) {
    TXString oldName;
    get_file_name(oldName);
    error.reset_code();
    SetFileError(error, 93, oldName, newName, m_text);
  }
  return error;
}

kxerror kx_file_path::get_file_size_in_bytes(CallBackBlock* cb, int32_t& size) const {
  const char* routine = "kx_file_path::get_file_size_in_bytes";
  size = 0;
  YCOMPtr<IFileIdentifier> id = NewFileId();
  YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
  if (!id || !raw) return FileError(81, routine, "f, os_ff");
  if (!exists(cb)) return FileError(79, routine, m_text);
  kxerror error = get_yd_file_identifier(cb, id.Get());
  if (error.failed()) return error;
  YDError code = raw->Open(id.Get(), true, false, false, false);
  if (code != kFilingOK) return FileError(62, routine, "IID_RawOSFile->Open", CodeName{code});
  uint64_t bytes = 0;
  code = raw->GetFileSize(bytes);
  raw->Close();
  if (code != kFilingOK) return FileError(62, routine, "IID_RawOSFile->GetFileSize", CodeName{code});
  size = int32_t(uint32_t(bytes & 0xFFFFFFFFu));
  return error;
}

// ---- the library's important files ----

kxerror kx_file_path::find_plug_in_components_folder(CallBackBlock* cb) {
  int32_t workgroups = kx_workgroup_folder_count();
  for (int32_t n = 1; n <= workgroups; ++n)
    if (get_plug_in_components_folder(cb, 2, n).is_ok() && folder_exists(cb)) return kxerror();
  return get_plug_in_components_folder(cb, 1, -1);
}

kxerror kx_file_path::find_empty_default_file(CallBackBlock* cb) {
  int32_t workgroups = kx_workgroup_folder_count();
  for (int32_t n = 1; n <= workgroups; ++n)
    if (get_empty_default_file(cb, 2, n).is_ok() && exists(cb)) return kxerror();
  return get_empty_default_file(cb, 1, -1);
}

kxerror kx_file_path::copy_empty_default_file(CallBackBlock* cb, const TXString& fileName) const {
  kx_file_path destination(m_text);
  destination.append(fileName);
  kx_file_path source;
  kxerror error = source.find_empty_default_file(cb);
  if (error.is_ok()) error = source.copy_file(cb, &destination, true);
  return error;
}

void kx_file_path::store_file_name(kx_file_id* file) const {
  if (!file) return;
  TXString name;
  get_file_name(name);
  file->set_file_name(name);
}

// Path texts and the host folders they are built from.
#include "kx/kxfilepath.h"

#include "KXFileSupport.h"
#include "kx/kxstringfiles.h"

using namespace kxfiles;
using namespace Yardlow::Filing;

// ---- text operations ----

void kx_file_path::append(const TXString& name) {
  if (name.IsEmpty()) return;
  if (m_text.IsEmpty() || m_text.GetLast() != u'\\') m_text += u'\\';
  m_text += name;
}

// The hyperlink's callers name this `get_name` (the last component, a
// trailing separator ignored); the KX path's own text names it
// `get_file_name`, and that name holds.
bool kx_file_path::get_file_name(TXString& out) const {
  out.Clear();
  size_t end = m_text.GetLength();
  if (end > 0 && m_text.GetAt(end - 1) == u'\\') --end;
  if (end == 0) return true;
  int64_t slash = m_text.ReverseFind(u'\\', end - 1);
  size_t start = slash < 0 ? 0 : size_t(slash + 1);
  out = m_text.Mid(start, end - start);
  return true;
}

void kx_file_path::replace_file_name(const TXString& name) {
  if (name.IsEmpty()) return;
  int64_t slash = m_text.ReverseFind(u'\\');
  if (slash < 0) return;
  m_text.Truncate(size_t(slash + 1));
  m_text += name;
}

void kx_file_path::get_parent_folder(kx_file_path* other) const {
  if (!other) return;
  size_t n = m_text.GetLength();
  if (n < 2) {
    // A lone backslash has no backslash before its last place.
    other->m_text = m_text;
    return;
  }
  int64_t slash = m_text.ReverseFind(u'\\', n - 2);
  other->m_text = slash < 0 ? m_text : m_text.Left(size_t(slash));
}

void kx_file_path::replace_extension(const TXString& extension) {
  if (extension.IsEmpty()) return;
  int64_t dot = m_text.ReverseFind(u'.');
  if (dot < 0) return;
  m_text.Truncate(size_t(dot + 1));
  if (dot < 1198) m_text += extension;
}

bool kx_file_path::has_txt_extension() const {
  size_t n = m_text.GetLength();
  if (n < 5) return false;
  auto is = [&](size_t i, char16_t lower) {
    char16_t c = m_text.GetAt(i);
    return c == lower || c == char16_t(lower - 32);
  };
  return m_text.GetAt(n - 4) == u'.' && is(n - 3, u't') && is(n - 2, u'x') && is(n - 1, u't');
}

void kx_file_path::remove_txt_extension(bool& had) {
  had = has_txt_extension();
  if (had) m_text.Truncate(m_text.GetLength() - 4);
}

void kx_file_path::force_txt_extension(bool& had) {
  remove_txt_extension(had);
  m_text += ".txt";
}

void kx_file_path::apply_txt_variant(bool, bool txt, bool TXT) {
  bool had = false;
  remove_txt_extension(had);
  if (txt)
    m_text += ".txt";
  else if (TXT)
    m_text += ".TXT";
}

// ---- host identifiers ----

// Each routine given a host identifier holds a counted reference of its own
// to it until it returns, on every path, so that the identifier stays valid
// for the whole call whatever becomes of the caller's reference.

kxerror kx_file_path::get_yd_file_identifier(CallBackBlock*, IFileIdentifier* given) const {
  const char* routine = "kx_file_path::get_yd_file_identifier";
  YCOMPtr<IFileIdentifier> file(given);
  if (!file) return FileError(55, routine, "f", "NULL");
  YDError code = file->Set(m_text);
  if (code != kFilingOK) return FileError(62, routine, "Set", CodeName{code});
  return kxerror();
}

kxerror kx_file_path::get_yd_folder_identifier(CallBackBlock*, IFolderIdentifier* given) const {
  const char* routine = "kx_file_path::get_yd_folder_identifier";
  YCOMPtr<IFolderIdentifier> folder(given);
  if (!folder) return FileError(55, routine, "f", "NULL");
  YDError code = folder->Set(m_text);
  if (code != kFilingOK) return FileError(62, routine, "Set", CodeName{code});
  return kxerror();
}

kxerror kx_file_path::get_from_yd_folder_identifier(IFolderIdentifier* given) {
  const char* routine = "kx_file_path::get_from_yd_folder_identifier";
  YCOMPtr<IFolderIdentifier> folder(given);
  if (!folder) return FileError(56, routine);
  TXString path;
  YDError code = folder->GetFullPath(path);
  if (code != kFilingOK) return FileError(60, routine, CodeName{code});
  FromHostPath(path);
  m_text = path;
  return kxerror();
}

kxerror kx_file_path::get_from_file(IFileIdentifier* given) {
  const char* routine = "kx_file_path::get_from_file";
  YCOMPtr<IFileIdentifier> file(given);
  if (!file) return FileError(75, routine);
  TXString path;
  YDError code = file->GetFileFullPath(path);
  if (code != kFilingOK) return FileError(62, routine, "IFileIdentifier::GetFileFullPath", CodeName{code});
  FromHostPath(path);
  m_text = path;
  return kxerror();
}

namespace {

// One of the application-folders service's own folders into the path.
template <class Ask>
kxerror HostFolder(kx_file_path& path, const char* routine, const char* call, Ask ask) {
  YCOMPtr<IFolderIdentifier> folder = NewFolderId();
  if (!folder) return FileError(56, routine);
  YCOMPtr<IApplicationFolders> folders = AppFolders();
  if (!folders) return FileError(57, routine);
  YDError code = ask(*folders, folder.Get());
  if (code != kFilingOK) return FileError(62, routine, call, CodeName{code});
  return path.get_from_yd_folder_identifier(folder.Get());
}

}  // namespace

kxerror kx_file_path::get_yd_folder() {
  return HostFolder(*this, "kx_file_path::get_yd_folder", "GetApplicationFolder",
                    [](IApplicationFolders& s, IFolderIdentifier* f) { return s.GetApplicationFolder(f); });
}

kxerror kx_file_path::get_user_folder(CallBackBlock*) {
  return HostFolder(*this, "kx_file_path::get_user_folder", "GetUserFolder",
                    [](IApplicationFolders& s, IFolderIdentifier* f) { return s.GetUserFolder(f); });
}

kxerror kx_file_path::get_from_workgroup_folder(CallBackBlock*, int32_t workgroup) {
  return HostFolder(*this, "kx_file_path::get_from_workgroup_folder", "GetWorkgroupFolder",
                    [workgroup](IApplicationFolders& s, IFolderIdentifier* f) {
                      return s.GetWorkgroupFolder(workgroup, f);
                    });
}

kxerror kx_file_path::get_from_standard_folder(CallBackBlock* cb, int32_t location, int32_t workgroup,
                                               int32_t folder) {
  const char* routine = "kx_file_path::get_from_standard_folder";
  reset();
  if (location < 0 || location > 2) return FileError(55, routine, "kx_file_path::file_location_code", location);
  YCOMPtr<IFolderIdentifier> id = NewFolderId();
  if (!id) return FileError(56, routine);
  YCOMPtr<IApplicationFolders> folders = AppFolders();
  if (!folders) return FileError(57, routine);
  if (location == 0 || location == 1) {
    YDError code = location == 0 ? folders->GetStandardFolderInUserRoot(folder, id.Get())
                                 : folders->GetStandardFolderInApplicationRoot(folder, id.Get());
    if (code != kFilingOK) return FileError(location == 0 ? 58 : 59, routine, folder, CodeName{code});
    return get_from_yd_folder_identifier(id.Get());
  }
  kxerror error = get_from_workgroup_folder(cb, workgroup);
  if (error.failed()) return error;
  TXString relative;
  error = get_standard_folder_relative_path(cb, folder, relative);
  if (error.failed()) return error;
  append(relative);
  return kxerror();
}

kxerror kx_file_path::get_from_user_standard_folder(CallBackBlock* cb, int32_t folder) {
  return get_from_standard_folder(cb, 0, -1, folder);
}

kxerror kx_file_path::get_from_application_standard_folder(CallBackBlock* cb, int32_t folder) {
  return get_from_standard_folder(cb, 1, -1, folder);
}

kxerror kx_file_path::get_from_workgroup_standard_folder(CallBackBlock* cb, int32_t folder, int32_t workgroup) {
  return get_from_standard_folder(cb, 2, workgroup, folder);
}

kxerror kx_file_path::preference_folder(CallBackBlock* cb, int32_t location, int32_t workgroup,
                                        const char* routine) {
  TXString name;
  kx_get_string_or_empty_nr(cb, name, TXString(kKXPrefFolderName), 2);
  if (location == 0 || location == 1) {
    kx_file_path scratch;
    kxerror error = scratch.get_from_standard_folder(cb, location, -1, 15);
    if (error.failed()) return error;
    scratch.append(name);
    m_text = scratch.m_text;
    return kxerror();
  }
  if (location == 2) {
    kxerror error = get_from_standard_folder(cb, 2, workgroup, 15);
    if (error.is_ok()) append(name);
    return error;
  }
  return FileError(55, routine, "file_location_code", location);
}

kxerror kx_file_path::get_rweiterungen_praeferenzen(CallBackBlock* cb, int32_t location, int32_t workgroup) {
  return preference_folder(cb, location, workgroup, "kx_file_path::get_rweiterungen_praeferenzen");
}

kxerror kx_file_path::get_from_kx_pref_folder(CallBackBlock* cb, int32_t location, int32_t workgroup,
                                              int32_t subfolder) {
  const char* routine = "kx_file_path::get_from_kx_pref_folder";
  if (location < 0 || location > 2) return FileError(55, routine, "file_location_code", location);
  kxerror error = preference_folder(cb, location, workgroup, routine);
  if (error.is_ok() && subfolder > 0) {
    TXString name;
    kx_get_string_or_empty_nr(cb, name, TXString(kKXPrefSubfolders), int16_t(subfolder));
    append(name);
  }
  return error;
}

kxerror kx_file_path::get_from_user_kx_pref_folder(CallBackBlock* cb, int32_t subfolder) {
  return get_from_kx_pref_folder(cb, 0, -1, subfolder);
}

kxerror kx_file_path::get_from_application_kx_pref_folder(CallBackBlock* cb, int32_t subfolder) {
  return get_from_kx_pref_folder(cb, 1, -1, subfolder);
}

kxerror kx_file_path::get_file_in_kx_pref_folder(CallBackBlock* cb, int32_t location, int32_t workgroup,
                                                 int32_t subfolder, const TXString& name) {
  kxerror error = get_from_kx_pref_folder(cb, location, workgroup, subfolder);
  if (error.is_ok()) append(name);
  return error;
}

kxerror kx_file_path::get_file_in_user_kx_pref_folder(CallBackBlock* cb, int32_t subfolder, const TXString& name) {
  return get_file_in_kx_pref_folder(cb, 0, -1, subfolder, name);
}

kxerror kx_file_path::get_file_in_application_kx_pref_folder(CallBackBlock* cb, int32_t subfolder,
                                                             const TXString& name) {
  return get_file_in_kx_pref_folder(cb, 1, -1, subfolder, name);
}

kxerror kx_file_path::get_from_standard_folder_and_subfolders(CallBackBlock* cb, int32_t location,
                                                              int32_t workgroup, int32_t folder,
                                                              const TXString& name, const TXString& sub1,
                                                              const TXString& sub2, const TXString& sub3,
                                                              const TXString& sub4) {
  kxerror error = get_from_standard_folder(cb, location, workgroup, folder);
  if (error.failed()) return error;
  append(sub1);
  append(sub2);
  append(sub3);
  append(sub4);
  append(name);
  return error;
}

kxerror kx_file_path::get_from_path_and_subfolders(const kx_file_path* base, const TXString& sub1,
                                                   const TXString& sub2, const TXString& sub3,
                                                   const TXString& sub4) {
  if (!base) return FileError(55, "kx_file_path::get_from_path_and_subfolders", "p", 0);
  TXString text = base->m_text;
  reset();
  m_text = text;
  append(sub1);
  append(sub2);
  append(sub3);
  append(sub4);
  if (!m_text.IsEmpty() && m_text.GetLast() != u'\\') m_text += u'\\';
  return kxerror();
}

kxerror kx_file_path::get_saved_settings_dialog_file(CallBackBlock* cb) {
  kxerror error = get_from_standard_folder(cb, 0, -1, 15);
  if (error.is_ok()) append("SavedSettingsDialog.xml");
  return error;
}

kxerror kx_file_path::get_host_preferences_file(CallBackBlock* cb) {
  kxerror error = get_from_standard_folder(cb, 0, -1, 15);
  if (error.is_ok()) append("Yardlow Preferences.xml");
  return error;
}

kxerror kx_file_path::get_plug_in_components_folder(CallBackBlock* cb, int32_t location, int32_t workgroup) {
  m_text.Clear();
  kxerror error = get_from_standard_folder(cb, location, workgroup, 14);
  if (error.is_ok()) {
    TXString name;
    kx_get_string_or_empty(cb, name, TXString(kKXImportantFiles), TXString("k_plug_in_components_folder"));
    append(name);
  }
  return error;
}

kxerror kx_file_path::get_empty_default_file(CallBackBlock* cb, int32_t location, int32_t workgroup) {
  kxerror error = get_plug_in_components_folder(cb, location, workgroup);
  if (error.is_ok()) {
    TXString name;
    kx_get_string_or_empty(cb, name, TXString(kKXImportantFiles), TXString("k_empty_default_file"));
    append(name);
  }
  return error;
}

int32_t kx_workgroup_folder_count() {
  YCOMPtr<IApplicationFolders> folders = AppFolders();
  if (!folders) return 0;
  int32_t count = 0;
  if (folders->GetWorkgroupFolderCount(count) != kFilingOK) return 0;
  return count < 0 ? 0 : count;
}

kxerror get_standard_folder_relative_path(CallBackBlock* cb, int32_t folder, TXString& out) {
  kx_file_path standard, user;
  kxerror error = standard.get_from_standard_folder(cb, 0, -1, folder);
  if (error.failed()) return error;
  error = user.get_user_folder(cb);
  if (error.failed()) return error;
  out = standard.text().Mid(user.text().GetLength(), 2000);
  return kxerror();
}

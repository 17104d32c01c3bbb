// Folder contents through the host's enumeration.
#include "kx/kxfoldersearch.h"

#include <cstdlib>

#include "ISDK.h"
#include "files/KXFileSupport.h"
#include "kx/kxpreffiles.h"
#include "kx/kxstringfiles.h"

using namespace kxfiles;
using namespace Yardlow::Filing;

// ---- the listener ----

void CKXFolderContentListener::reinit() {
  m_mode = kx_missing_value;
  m_location = -1;
  m_workgroup = -1;
  m_target = nullptr;
}

void CKXFolderContentListener::set(int32_t mode, int32_t location, int32_t workgroup, kx_ps_array* target) {
  m_mode = mode;
  m_location = location;
  m_workgroup = workgroup;
  m_target = target;
}

void CKXFolderContentListener::collect(const TXString& name, int16_t kind) {
  if (name.Equal(TXString(".DS_Store"))) return;
  kx_ps entry(name);
  entry.m_location = m_location;
  entry.m_workgroup = m_workgroup;
  entry.m_kind = kind;
  m_target->add_item(&entry);
}

int32_t CKXFolderContentListener::OnFolder(IFolderIdentifier* folder, intptr_t, intptr_t) {
  if (!m_target || !folder || !accepts_folders()) return 0;
  TXString name;
  if (folder->GetName(name) == kFilingOK) collect(name, kx_ps_array::kFolder);
  return 0;
}

int32_t CKXFolderContentListener::OnFile(IFileIdentifier* file, intptr_t, intptr_t) {
  if (!m_target || !file || !accepts_files()) return 0;
  TXString name;
  if (file->GetFileName(name) == kFilingOK) collect(name, kx_ps_array::kFile);
  return 0;
}

kxerror CKXFolderContentListener::ordner_durchsuchen(CallBackBlock*, IFolderIdentifier* folder) {
  if (!folder) return FileError(55, "CKXFolderContentListener::ordner_durchsuchen", "f", "NULL");
  folder->EnumerateContents(this, false);
  return kxerror();
}

// ---- one given folder ----

kxerror find_subfiles_and_folders_in_folder(CallBackBlock* module, const kx_file_path* folder, kx_ps_array* array) {
  const char* routine = "find_subfiles_and_folders_in_folder";
  if (!folder || !array) return FileError(55, routine, "f && a", "NULL");
  array->clear();
  YCOMPtr<IFolderIdentifier> id = NewFolderId();
  if (!id) return FileError(56, routine);
  YDError code = id->Set(folder->text());
  if (code != kFilingOK) return FileError(62, routine, "IIFolderIdentifier->Set", code);
  CKXFolderContentListener listener;
  listener.set(CKXFolderContentListener::kBoth, 3, -1, array);
  return listener.ordner_durchsuchen(module, id.Get());
}

namespace {

// Keeps only the entries of one kind (or of every other kind).
void KeepOnly(kx_ps_array* array, bool folders) {
  for (int i = array->size() - 1; i >= 0; --i)
    if (array->is_folder(i) != folders) array->remove_items(i, 1);
}

void AppendSub(kx_file_path& path, const TXString& sub) { path.append(sub); }

void EndWithBackslash(kx_file_path& path) {
  if (path.text().IsEmpty() || path.text().GetLast() != u'\\') path.append_text(TXString("\\"));
}

}  // namespace

kxerror find_subfiles_in_folder(CallBackBlock* module, const kx_file_path* folder, kx_ps_array* array) {
  if (!folder || !array) return FileError(55, "find_subfiles_in_folder", "f && a", "NULL");
  kxerror error = find_subfiles_and_folders_in_folder(module, folder, array);
  if (error.is_ok()) KeepOnly(array, false);
  return error;
}

kxerror find_subfolders_in_folder(CallBackBlock* module, const kx_file_path* folder, kx_ps_array* array) {
  if (!folder || !array) return FileError(55, "find_subfolders_in_folder", "fp && a", "NULL");
  kxerror error = find_subfiles_and_folders_in_folder(module, folder, array);
  if (error.is_ok()) KeepOnly(array, true);
  return error;
}

// ---- KX preference folders and standard folders ----

kxerror find_subfiles_in_kx_folder(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t subfolder,
                                   kx_ps_array* array) {
  const char* routine = "find_subfiles_in_kx_folder";
  if (!array) return FileError(55, routine, "a", "NULL");
  kx_file_path folder;
  kxerror error;
  if (location == 0) {
    error = KX_GetExternalsPrefFolder(module, &folder);
  } else if (location == 1) {
    error = KX_GetExternalsPrefFolderApplication(module, &folder);
  } else if (location == 2) {
    error = folder.get_from_standard_folder(module, 2, workgroup, 15);
    if (error.is_ok()) {
      TXString name;
      kx_get_string_or_empty_nr(module, name, TXString(kKXPrefFolderName), 2);
      AppendSub(folder, name);
    }
  } else {
    return FileError(55, routine, "file_location_code", location);
  }
  if (error.failed()) return error;
  if (subfolder > 0) {
    TXString name;
    kx_get_string_or_empty_nr(module, name, TXString(kKXPrefSubfolders), int16_t(subfolder));
    AppendSub(folder, name);
  }
  return find_subfiles_in_folder(module, &folder, array);
}

kxerror find_subfiles_in_user_kx_folder(CallBackBlock* module, int32_t subfolder, kx_ps_array* array) {
  return find_subfiles_in_kx_folder(module, 0, -1, subfolder, array);
}

kxerror find_subfiles_in_application_kx_folder(CallBackBlock* module, int32_t subfolder, kx_ps_array* array) {
  return find_subfiles_in_kx_folder(module, 1, -1, subfolder, array);
}

kxerror find_subfolders_in_kx_folder(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t subfolder,
                                     kx_ps_array* array) {
  kx_file_path folder;
  kxerror error = folder.get_from_kx_pref_folder(module, location, workgroup, subfolder);
  if (error.failed()) return error;
  return find_subfolders_in_folder(module, &folder, array);
}

namespace {

kxerror StandardFolder(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t standardFolder,
                       const char* routine, kx_file_path& folder) {
  if (location < 0 || location > 2) return FileError(55, routine, "file_location_code", location);
  return folder.get_from_standard_folder(module, location, location == 2 ? workgroup : -1, standardFolder);
}

}  // namespace

kxerror find_subfiles_in_folder(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t standardFolder,
                                const TXString& sub1, const TXString& sub2, const TXString& sub3,
                                const TXString& sub4, kx_ps_array* array) {
  const char* routine = "find_subfiles_in_folder (4 sub)";
  if (!array) return FileError(55, routine, "a", "NULL");
  array->clear();
  kx_file_path folder;
  kxerror error = StandardFolder(module, location, workgroup, standardFolder, routine, folder);
  if (error.failed()) return error;
  for (const TXString* sub : {&sub1, &sub2, &sub3, &sub4}) AppendSub(folder, *sub);
  EndWithBackslash(folder);
  return find_subfiles_in_folder(module, &folder, array);
}

kxerror find_subfiles_in_user_folder(CallBackBlock* module, int32_t standardFolder, const TXString& sub1,
                                     const TXString& sub2, const TXString& sub3, const TXString& sub4,
                                     kx_ps_array* array) {
  return find_subfiles_in_folder(module, 0, -1, standardFolder, sub1, sub2, sub3, sub4, array);
}

kxerror find_subfiles_in_application_folder(CallBackBlock* module, int32_t standardFolder, const TXString& sub1,
                                            const TXString& sub2, const TXString& sub3, const TXString& sub4,
                                            kx_ps_array* array) {
  return find_subfiles_in_folder(module, 1, -1, standardFolder, sub1, sub2, sub3, sub4, array);
}

kxerror find_subfolders_in_standard_folder(CallBackBlock* module, int32_t location, int32_t workgroup,
                                           int32_t standardFolder, const TXString& sub, kx_ps_array* array) {
  const char* routine = "find_subfolders_in_standard_folder";
  if (!array) return FileError(55, routine, "a", "NULL");
  kx_file_path folder;
  kxerror error = StandardFolder(module, location, workgroup, standardFolder, routine, folder);
  if (error.failed()) return error;
  AppendSub(folder, sub);
  EndWithBackslash(folder);
  return find_subfolders_in_folder(module, &folder, array);
}

kxerror find_subfolders_in_standard_folder(CallBackBlock* module, int32_t location, int32_t workgroup,
                                           int32_t standardFolder, const TXString& sub1, const TXString& sub2,
                                           const TXString& sub3, const TXString& sub4, kx_ps_array* array) {
  kx_file_path folder;
  kxerror error = StandardFolder(module, location, workgroup, standardFolder, "find_subfolders_in_standard_folder",
                                 folder);
  if (error.failed()) return error;
  for (const TXString* sub : {&sub1, &sub2, &sub3, &sub4}) AppendSub(folder, *sub);
  return find_subfolders_in_folder(module, &folder, array);
}

kxerror find_subfolders_in_user_standard_folder(CallBackBlock* module, int32_t standardFolder, const TXString& sub,
                                                kx_ps_array* array) {
  return find_subfolders_in_standard_folder(module, 0, -1, standardFolder, sub, array);
}

kxerror find_subfolders_in_application_standard_folder(CallBackBlock* module, int32_t standardFolder,
                                                       const TXString& sub, kx_ps_array* array) {
  return find_subfolders_in_standard_folder(module, 1, -1, standardFolder, sub, array);
}

// ---- several roots ----

kxerror add_subfolders(CallBackBlock* module, int32_t location, int32_t workgroup, IFolderIdentifier* standardFolder,
                       const TXString& sub1, const TXString& sub2, const TXString& sub3, const TXString& sub4,
                       kx_ps_array* array) {
  const char* routine = "add_subfolders";
  if (!standardFolder || !array) return FileError(55, routine, "standard_folder && a", "NULL");
  kx_file_path base;
  kxerror error = base.get_from_yd_folder_identifier(standardFolder);
  if (error.failed()) return error;
  TXString text = base.text() + sub1;
  for (const TXString* sub : {&sub2, &sub3, &sub4})
    if (!sub->IsEmpty()) text += TXString("\\") + *sub;
  YCOMPtr<IFolderIdentifier> id = NewFolderId();
  if (!id) return FileError(57, routine);
  YDError code = id->Set(text);
  if (code != kFilingOK) return FileError(62, routine, "IIFolderIdentifier->Set", code);
  bool exists = false;
  code = id->ExistsOnDisk(exists);
  if (code != kFilingOK) return FileError(62, routine, "IIFolderIdentifier->ExistsOnDisk", code);
  if (!exists) return error;
  CKXFolderContentListener listener;
  listener.set(CKXFolderContentListener::kFolders, location, workgroup, array);
  return listener.ordner_durchsuchen(module, id.Get());
}

kxerror add_subfolders(CallBackBlock* module, int32_t location, int32_t workgroup, IFolderIdentifier* standardFolder,
                       const TXString& sub, kx_ps_array* array) {
  return add_subfolders(module, location, workgroup, standardFolder, sub, {}, {}, {}, array);
}

kxerror find_subfolders_in_all_folders(CallBackBlock* module, int32_t standardFolder, const TXString& sub1,
                                       const TXString& sub2, const TXString& sub3, const TXString& sub4,
                                       kx_ps_array* array) {
  const char* routine = "find_subfolders_in_all_folders";
  if (!array) return FileError(55, routine, "a", "NULL");
  YCOMPtr<IApplicationFolders> folders = AppFolders();
  if (!folders) return FileError(57, routine);
  YCOMPtr<IFolderIdentifier> user = NewFolderId(), application = NewFolderId();
  if (!user || !application) return FileError(56, routine);
  YDError code = folders->GetStandardFolderInUserRoot(standardFolder, user.Get());
  if (code != kFilingOK) return FileError(62, routine, "GetStandardFolderInUserRoot", code);
  code = folders->GetStandardFolderInApplicationRoot(standardFolder, application.Get());
  if (code != kFilingOK) return FileError(62, routine, "GetStandardFolderInApplicationRoot", code);
  kxerror error = add_subfolders(module, 0, -1, user.Get(), sub1, sub2, sub3, sub4, array);
  int32_t workgroups = kx_workgroup_folder_count();
  for (int32_t i = 1; i <= workgroups && error.is_ok(); ++i) {
    kx_file_path path;
    if (path.get_from_standard_folder(module, 2, i, standardFolder).failed()) continue;
    YCOMPtr<IFolderIdentifier> id = NewFolderId();
    if (!id || path.get_yd_folder_identifier(module, id.Get()).failed()) continue;
    add_subfolders(module, 2, i, id.Get(), sub1, sub2, sub3, sub4, array);
  }
  if (error.is_ok()) error = add_subfolders(module, 1, -1, application.Get(), sub1, sub2, sub3, sub4, array);
  return error;
}

kxerror find_subfolders_in_all_folders(CallBackBlock* module, int32_t standardFolder, const TXString& sub,
                                       kx_ps_array* array) {
  return find_subfolders_in_all_folders(module, standardFolder, sub, {}, {}, {}, array);
}

// ---- the finder ----

void kx_find_file::reset() {
  m_cursor = 0;
  m_folder.reset();
  delete_array();
}

void kx_find_file::delete_array() {
  if (m_entries) m_entries->remove_all();
  m_entries.reset();
}

kxerror kx_find_file::init_array() {
  if (m_entries) {
    m_entries->clear();
    return kxerror();
  }
  m_entries.reset(new (std::nothrow) kx_ps_array);
  if (!m_entries) return FileError(63, "kx_find_file::init_array()");
  m_entries->reset();
  return kxerror();
}

kxerror kx_find_file::set_subfolder(CallBackBlock* module, const kx_file_path* folder) {
  if (!folder) return FileError(55, "kx_find_file::set_subfolder", "fpath", 0);
  m_folder.set_text(folder->text());
  kxerror error = init_array();
  if (error.failed()) return error;
  return find_subfiles_and_folders_in_folder(module, &m_folder, m_entries.get());
}

bool kx_find_file::next_name(TXString& out) {
  out.Clear();
  if (m_cursor < 0 || !m_entries || m_cursor >= m_entries->size()) return false;
  m_entries->get_name(m_cursor++, out);
  return true;
}

bool kx_find_file::last_is_folder() const {
  if (!m_entries || m_cursor < 1) return false;
  const kx_ps* entry = m_entries->item_at(m_cursor - 1);
  return entry && entry->is_folder();
}

bool kx_find_file::is_folder(int index) const {
  if (!m_entries || index < 0) return false;
  const kx_ps* entry = m_entries->item_at(index);
  return entry && entry->is_folder();
}

// ---- companions ----

bool kx_pref_folder_exists(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t subfolder) {
  kx_file_path folder;
  return folder.get_from_kx_pref_folder(module, location, workgroup, subfolder).is_ok() &&
         folder.folder_exists(module);
}

bool kx_user_pref_folder_exists(CallBackBlock* module, int32_t subfolder) {
  return kx_pref_folder_exists(module, 0, -1, subfolder);
}

bool kx_application_pref_folder_exists(CallBackBlock* module, int32_t subfolder) {
  return kx_pref_folder_exists(module, 1, -1, subfolder);
}

kxerror praeferenzendateien_aus_unterordner_in_user_ordner_kopieren(CallBackBlock* cb, int32_t subfolder) {
  const char* routine = "praeferenzendateien_aus_unterordner_in_user_ordner_kopieren";
  if (subfolder <= 0) return FileError(55, routine, "subfolder", subfolder);
  TXString sub;
  kx_get_string_or_empty_nr(cb, sub, TXString(kKXPrefSubfolders), int16_t(subfolder));
  kx_file_path source;
  kxerror error = KX_GetExternalsPrefFolderApplication(cb, &source);
  if (error.failed()) return error;
  source.append(sub);
  if (!source.folder_exists(cb)) return error;
  kx_file_path target;
  error = KX_GetExternalsPrefFolder(cb, &target);
  if (error.failed()) return error;
  target.append(sub);
  std::unique_ptr<kx_ps_array> names(new (std::nothrow) kx_ps_array);
  if (!names) return FileError(63, routine);
  error = find_subfiles_in_folder(cb, &source, names.get());
  if (error.failed()) return error;
  if (names->size() > 0 && !target.folder_exists(cb)) {
    error = target.create_folder(cb);
    if (error.failed()) return error;
  }
  for (int i = 0; i < names->size(); ++i) {
    TXString name;
    names->get_name(i, name);
    kx_file_path from(source.text()), to(target.text());
    from.append(name);
    to.append(name);
    from.copy_file(cb, &to, false);
  }
  names->remove_all();
  return error;
}

void kx_make_temp_name(TXString& out) {
  int local = 0;
  int64_t caller = int64_t(reinterpret_cast<intptr_t>(&local));
  if (caller < 0) caller = -caller;
  int64_t ticks = gSDK ? int64_t(gSDK->GetTickCount()) : 0;
  kx_format(out, TXString("tf_%d_%d"), caller, ticks);
}

void kx_add_visible_name(void*, const TXString& name, kx_ps_array** holder) {
  if (!holder || !*holder || name.IsEmpty() || name.GetAt(size_t(0)) == u'.') return;
  (*holder)->add_name(name);
}

namespace {

template <class Id>
bool AttributeFlag(Id** holder) {
  if (!holder || !*holder) return false;
  Id* id = *holder;
  bool flag = false;
  SFileAttributes attributes;
  if (gHostCallBack && id->GetAttributes(attributes) == kFilingOK) flag = attributes.locked;
  id->Release();
  *holder = nullptr;
  return flag;
}

}  // namespace

bool kx_folder_attribute_flag(IFolderIdentifier** holder) { return AttributeFlag(holder); }
bool kx_file_attribute_flag(IFileIdentifier** holder) { return AttributeFlag(holder); }

// Finding, opening, writing and deleting KX settings files.
#include "kx/kxpreffiles.h"

#include "KXFileSupport.h"
#include "kx/kxfileid.h"
#include "kx/kxfilepath.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"

using namespace kxfiles;

namespace {

// A text of a numbered list as it stands in a path: the end marker gives an
// empty text.
TXString PathText(CallBackBlock* cb, const char* file, int32_t number) {
  TXString text;
  // The number is narrowed to 16 bits, so it must fit an int16_t: 40000 would be looked up as
  // -25536.
  kx_get_string_or_empty_nr(cb, text, TXString(file), int16_t(number));
  return text;
}

// A text of a numbered list as it stands in an error.
TXString ErrorText(CallBackBlock* cb, const char* file, int32_t number) {
  TXString text;
  kx_get_string_nr(cb, text, TXString(file), int16_t(number));
  return text;
}

// The three flags are filled but not handed on, so a caller learns that some variant exists and
// not which one. That is why a hit is opened with open_read_any_variant and not under a name
// chosen here.
bool Found(const kx_file_path& path) {
  bool plain = false, txt = false, TXT = false;
  return path.find_txt_variants(gHostCallBack, plain, txt, TXT);
}

// Shared by the user (location 0) and application (location 1) folders; routine serves only to
// name the caller in the error. The path is put together in scratch and assigned at the end, so
// after a failed lookup the caller holds a reset path and not a half-built one.
kxerror PreferenceFolder(CallBackBlock* cb, int32_t location, kx_file_path* path, const char* routine) {
  if (!path) return FileError(55, routine, "fp", "NULL");
  path->reset();
  kx_file_path scratch;
  kxerror error = scratch.get_from_standard_folder(cb, location, -1, 15);
  if (error.failed()) return error;
  scratch.append(PathText(cb, kKXPrefFolderName, 2));
  path->assign(&scratch);
  return error;
}

// The user's KX preference folder, the subfolder, the name.
kxerror UserCandidate(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_path& path) {
  kxerror error = KX_GetExternalsPrefFolder(cb, &path);
  if (error.failed()) return error;
  // Numbers of 0 and below mean no subfolder, so the file then lies directly in the preference
  // folder. Callers pass -1 for this.
  if (subfolder > 0) path.append(PathText(cb, kKXPrefSubfolders, subfolder));
  path.append(name);
  return error;
}

// Does nothing once error has failed, so calls can be chained from the outer folder to the inner
// one and the first failure is the one that is kept.
void CreateIfMissing(const kx_file_path& folder, kxerror& error) {
  if (error.is_ok() && !folder.folder_exists(gHostCallBack)) error = folder.create_folder(gHostCallBack);
}

}  // namespace

kxerror KX_GetExternalsPrefFolder(CallBackBlock* cb, kx_file_path* path) {
  return PreferenceFolder(cb, 0, path, "KX_GetExternalsPrefFolder");
}

kxerror KX_GetExternalsPrefFolderApplication(CallBackBlock* cb, kx_file_path* path) {
  return PreferenceFolder(cb, 1, path, "KX_GetExternalsPrefFolderApplication");
}

kxerror get_subfolder_path(CallBackBlock* cb, int16_t subfolder, kx_file_path* path) {
  if (!path) return FileError(55, "get_subfolder_path", "kxfp", "NULL");
  path->reset();
  kx_file_path folder;
  // The folder is fetched into a local path, so a failure leaves the caller's path reset. With a
  // subfolder of 0 or less the answer is the preference folder itself.
  kxerror error = KX_GetExternalsPrefFolder(cb, &folder);
  if (error.failed()) return error;
  path->assign(&folder);
  if (subfolder > 0) path->append(PathText(cb, kKXPrefSubfolders, subfolder));
  return error;
}

// ---- kx_settings_location ----

namespace {
// Turns a list number into the text key that the location stores: 3 becomes "3", while 0 and
// negative numbers become an empty key, which the text getters read as "no folder".
TXString KeyOf(int32_t number) { return number >= 1 ? TXString::FromInt64(number) : TXString(); }
}  // namespace

void kx_settings_location::set(int32_t standardFolder, const TXString& fileName, int32_t folderNumber,
                               int32_t subfolderNumber, const TXString& subfolderName,
                               const TXString& secondSubfolder) {
  set_texts(standardFolder, fileName, KeyOf(folderNumber), KeyOf(subfolderNumber), subfolderName, secondSubfolder);
}

// Both set and clear end here. All six fields are replaced together, so nothing of an earlier
// location can survive in a reused object.
void kx_settings_location::set_texts(int32_t standardFolder, const TXString& fileName, const TXString& folderKey,
                                     const TXString& subfolderKey, const TXString& subfolderName,
                                     const TXString& secondSubfolder) {
  m_standard_folder = standardFolder;
  m_file_name = fileName;
  m_folder_key = folderKey;
  m_subfolder_key = subfolderKey;
  m_subfolder_name = subfolderName;
  m_second_subfolder = secondSubfolder;
}

void kx_settings_location::clear() { set_texts(-1, {}, {}, {}, {}, {}); }

// Folder names come from the same numbered list as the settings file names. The output is emptied
// first, so an unset key gives an empty text and not the caller's old one.
void kx_settings_location::folder_text(TXString& out) const {
  out.Clear();
  if (m_folder_key.IsEmpty()) return;
  kx_get_string_or_empty(gHostCallBack, out, TXString(kKXSettingsFiles), m_folder_key);
}

void kx_settings_location::subfolder_text(TXString& out) const {
  out.Clear();
  // A name given as text wins over the numbered one; the key is looked up only when there is no
  // such name.
  if (!m_subfolder_name.IsEmpty()) {
    out = m_subfolder_name;
    return;
  }
  if (m_subfolder_key.IsEmpty()) return;
  kx_get_string_or_empty(gHostCallBack, out, TXString(kKXPrefSubfolders), m_subfolder_key);
}

// Does not test path for null; the public methods do so before they call it. The folder text is
// added only when the standard folder was found.
kxerror kx_settings_location::folder_part(int32_t location, int32_t workgroup, kx_file_path* path) const {
  kxerror error = path->get_from_standard_folder(gHostCallBack, location, workgroup, m_standard_folder);
  if (error.is_ok()) {
    TXString folder;
    folder_text(folder);
    path->append(folder);
  }
  return error;
}

kxerror kx_settings_location::full_path(int32_t location, int32_t workgroup, kx_file_path* path) const {
  if (!path) return kxerror();
  path->reset();
  kxerror error = folder_part(location, workgroup, path);
  // The second subfolder is considered only inside the first one, giving standard folder, folder,
  // subfolder, second subfolder, file name.
  if (error.is_ok() && has_subfolder()) {
    TXString sub;
    subfolder_text(sub);
    path->append(sub);
    if (has_second_subfolder()) path->append(m_second_subfolder);
  }
  // The name is appended even after a failure, so a caller has to test the error before it uses
  // the path.
  path->append(m_file_name);
  return error;
}

// Stops at the first subfolder: neither the second one nor the file name is added.
kxerror kx_settings_location::folder_path(int32_t location, int32_t workgroup, kx_file_path* path) const {
  if (!path) return kxerror();
  path->reset();
  kxerror error = folder_part(location, workgroup, path);
  if (has_subfolder()) {
    TXString sub;
    subfolder_text(sub);
    path->append(sub);
  }
  return error;
}

kxerror kx_settings_location::folder_path_with_second_subfolder(int32_t location, int32_t workgroup,
                                                                kx_file_path* path) const {
  kxerror error = folder_path(location, workgroup, path);
  // folder_path accepts a null path and returns early, so the pointer has to be tested again
  // before it is used here.
  if (path && has_second_subfolder()) path->append(m_second_subfolder);
  return error;
}

// Works backwards from an open file to the folder below standard folder 15. With a root of C:\KX,
// the file C:\KX\A\B\f.txt gives the folder A\B, and a file directly in the root gives an empty
// folder and still true. On success location receives the standard folder's number, not the root
// that matched. An already failed result ends the call; result itself is not changed.
bool kx_settings_location::locate(const kx_file_id* file, kxerror& result, int32_t& location, TXString& folder) {
  constexpr int32_t kSettingsStandardFolder = 15;
  location = -1;
  folder.Clear();
  if (!file || result.failed()) return false;
  kx_file_path parent;
  kx_file_path(file->get_file_path()).get_parent_folder(&parent);
  TXString dir = parent.text();
  if (!dir.IsEmpty() && dir.GetLast() != u'\\') dir += u'\\';
  for (int32_t root : {0, 1}) {
    kx_file_path base;
    if (base.get_from_standard_folder(gHostCallBack, root, -1, kSettingsStandardFolder).failed()) continue;
    TXString prefix = base.text();
    if (prefix.IsEmpty()) continue;
    // Both sides end in a backslash before they are compared, so the root C:\KX cannot match a
    // file in C:\KXOld.
    if (prefix.GetLast() != u'\\') prefix += u'\\';
    if (dir.GetLength() < prefix.GetLength() || !dir.Left(prefix.GetLength()).Equal(prefix)) continue;
    location = kSettingsStandardFolder;
    folder = dir.Mid(prefix.GetLength());
    // What remains still ends in the backslash of dir, which is cut off here; an empty remainder
    // has none to cut.
    if (!folder.IsEmpty()) folder = folder.Left(folder.GetLength() - 1);
    return true;
  }
  return false;
}

// ---- reading ----

kxerror kx_open_pref_file_read(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid,
                               bool search) {
  // Refused before a path is built, since without a name the candidate would be the folder itself.
  if (name.IsEmpty()) return FileError(79, "kx_open_pref_file_read", name);
  kx_file_path candidate;
  kxerror error = UserCandidate(cb, subfolder, name, candidate);
  if (error.failed()) return error;
  // Without a search the open is tried even when nothing was found, so the caller gets the error
  // of the open itself.
  if (Found(candidate) || !search) return candidate.open_read_any_variant(fid);
  // The order is user, workgroups from 1 upwards, application, and the first hit wins: a user's
  // own copy hides the shared ones. A workgroup whose path cannot be built is skipped, whereas a
  // failing application path ends the call with its error.
  int32_t workgroups = kx_workgroup_folder_count();
  for (int32_t i = 1; i <= workgroups; ++i) {
    kx_file_path workgroup;
    if (workgroup.get_file_in_kx_pref_folder(cb, 2, i, subfolder, name).failed()) continue;
    if (Found(workgroup)) return workgroup.open_read_any_variant(fid);
  }
  kx_file_path application;
  error = application.get_file_in_application_kx_pref_folder(cb, subfolder, name);
  if (error.failed()) return error;
  if (Found(application)) return application.open_read_any_variant(fid);
  // Found nowhere. The railing's, grade's and plant's account has this fail
  // with error 73 of the file errors; the preference-file routines define it
  // as 68 (67 naming the subfolder), and that holds.
  if (subfolder > 0)
    return FileError(67, name, ErrorText(cb, kKXPrefSubfolders, subfolder), ErrorText(cb, kKXPrefFolderName, 2));
  return FileError(68, name, ErrorText(cb, kKXPrefFolderName, 2));
}

kxerror kx_open_pref_file_read(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid) {
  return kx_open_pref_file_read(cb, subfolder, name, fid, true);
}

void kx_open_pref_file_read(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid,
                            kxerror& error) {
  // The earlier content of error is overwritten without being tested, so a previous failure
  // neither stops the call nor survives it.
  error = kx_open_pref_file_read(cb, subfolder, name, fid, true);
}

kxerror kx_open_pref_file_read_nr(CallBackBlock* cb, int32_t number, kx_file_id* fid, bool search) {
  // The -1 stands for no subfolder. A number that yields an empty text ends in error 79 through
  // the name test of the called routine.
  return kx_open_pref_file_read(cb, -1, PathText(cb, kKXSettingsFiles, number), fid, search);
}

// Looks in exactly one place: 0 user, 1 application, 2 the given workgroup. Case 0 therefore
// passes false for the search, which would otherwise go on to the other folders.
kxerror kx_open_pref_file_read_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t number,
                                  kx_file_id* fid) {
  TXString name = PathText(cb, kKXSettingsFiles, number);
  kx_file_path path;
  kxerror error;
  switch (location) {
    case 0:
      return kx_open_pref_file_read(cb, -1, name, fid, false);
    case 1:
      error = KX_GetExternalsPrefFolderApplication(cb, &path);
      break;
    case 2:
      // Put together by hand because PreferenceFolder takes no workgroup and passes -1; the parts,
      // standard folder 15 and name text 2, are the same.
      error = path.get_from_standard_folder(cb, 2, workgroup, 15);
      if (error.is_ok()) path.append(PathText(cb, kKXPrefFolderName, 2));
      break;
    default:
      return FileError(55, "kx_open_pref_file_read", "file_location_code", location);
  }
  if (error.failed()) return error;
  path.append(name);
  return path.open_read_any_variant(fid);
}

kxerror kx_open_pref_file_read_in(CallBackBlock* cb, int32_t location, int32_t workgroup, int16_t subfolder,
                                  const TXString& name, kx_file_id* fid, bool fallBack) {
  kx_file_path path;
  kxerror error = path.get_file_in_kx_pref_folder(cb, location, workgroup, subfolder, name);
  if (error.failed()) return error;
  error = path.open_read_any_variant(fid);
  // Any failed open leads to the second try, not just a missing file, and the error returned is
  // then that of the application folder. Location 1 is left out because it is the fallback itself,
  // and the false in the call limits this to one retry. A path that cannot be built returns
  // earlier, without the fallback.
  if (error.failed() && fallBack && (location == 0 || location == 2))
    return kx_open_pref_file_read_in(cb, 1, -1, subfolder, name, fid, false);
  return error;
}

kxerror kx_open_pref_file_read_application(CallBackBlock* cb, int16_t subfolder, const TXString& name,
                                           kx_file_id* fid) {
  kx_file_path path;
  kxerror error = KX_GetExternalsPrefFolderApplication(cb, &path);
  if (error.failed()) return error;
  if (subfolder > 0) path.append(PathText(cb, kKXPrefSubfolders, subfolder));
  path.append(name);
  // Unlike its neighbours this uses the plain open_read and not the routine that accepts any
  // variant.
  return path.open_read(fid);
}

// Same order as kx_open_pref_file_read, but the folders come from the location object. With a null
// argument nothing is opened and a default kxerror comes back, so fid must not be taken as open on
// that basis.
kxerror kx_open_settings_file_read(const kx_settings_location* location, kx_file_id* fid) {
  if (!location || !fid) return kxerror();
  kx_file_path user;
  kxerror error = location->full_path(0, -1, &user);
  if (error.failed()) return error;
  if (Found(user)) return user.open_read_any_variant(fid);
  int32_t workgroups = kx_workgroup_folder_count();
  for (int32_t i = 1; i <= workgroups; ++i) {
    kx_file_path candidate;
    if (location->full_path(2, i, &candidate).failed()) continue;
    if (Found(candidate)) return candidate.open_read_any_variant(fid);
  }
  kx_file_path application;
  if (location->full_path(1, -1, &application).is_ok() && Found(application))
    return application.open_read_any_variant(fid);
  // Names the user's path although the workgroups and the application folder were searched too. A
  // failure to build the application path also ends here.
  return FileError(106, user.text());
}

// ---- writing ----

kxerror kx_open_pref_file_write(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid) {
  if (name.IsEmpty()) return FileError(79, "kx_open_pref_file_write", name);
  kx_file_path candidate;
  kxerror error = UserCandidate(cb, subfolder, name, candidate);
  if (error.failed()) return error;
  // An existing file proves that its folders exist, so they are checked only when no variant was
  // found.
  if (!Found(candidate)) {
    kx_file_path folder;
    error = KX_GetExternalsPrefFolder(cb, &folder);
    CreateIfMissing(folder, error);
    if (error.is_ok() && subfolder > 0) {
      // The same path object grows from the preference folder to the subfolder, so the parent is
      // made before the child that needs it.
      folder.append(PathText(cb, kKXPrefSubfolders, subfolder));
      CreateIfMissing(folder, error);
    }
    if (error.failed()) return error;
  }
  return candidate.open_write_txt(fid);
}

void kx_open_pref_file_write(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid,
                             kxerror& error) {
  error = kx_open_pref_file_write(cb, subfolder, name, fid);
}

kxerror kx_open_pref_file_write_nr(CallBackBlock* cb, int32_t number, kx_file_id* fid) {
  return kx_open_pref_file_write(cb, -1, PathText(cb, kKXSettingsFiles, number), fid);
}

kxerror kx_open_pref_file_write_in(CallBackBlock* cb, int32_t location, int32_t workgroup, int16_t subfolder,
                                   const TXString& name, kx_file_id* fid) {
  // Only the name is checked and the path built; there is no step here that creates folders, as
  // there is in kx_open_pref_file_write.
  if (name.IsEmpty()) return FileError(79, "kx_open_pref_file_write", name);
  kx_file_path path;
  kxerror error = path.get_file_in_kx_pref_folder(cb, location, workgroup, subfolder, name);
  if (error.failed()) return error;
  return path.open_write_txt(fid);
}

kxerror kx_open_settings_file_write(const kx_settings_location* location, kx_file_id* fid) {
  if (!location || !fid) return kxerror();
  kx_file_path target;
  kxerror error = location->full_path(0, -1, &target);
  if (error.failed()) return error;
  if (!Found(target)) {
    kx_file_path folder;
    // The target already ends in the file name, so the folder path is built afresh and created
    // level by level, outermost first.
    folder.get_from_standard_folder(gHostCallBack, 0, -1, location->standard_folder());
    TXString text;
    location->folder_text(text);
    folder.append(text);
    if (!folder.folder_exists(gHostCallBack)) folder.create_folder(gHostCallBack);
    if (location->has_subfolder()) {
      location->subfolder_text(text);
      folder.append(text);
      if (!folder.folder_exists(gHostCallBack)) folder.create_folder(gHostCallBack);
      if (location->has_second_subfolder()) {
        folder.append(location->second_subfolder());
        if (!folder.folder_exists(gHostCallBack)) folder.create_folder(gHostCallBack);
      }
    }
  }
  kx_file_path base(target.text());
  bool had = false;
  // Taking the extension off first keeps it from being doubled: both "a" and "a.txt" end as
  // "a.txt". A file under the bare name is deleted before that, so it does not stay beside the new
  // one.
  base.remove_txt_extension(had);
  if (base.exists(gHostCallBack)) base.delete_file(gHostCallBack);
  base.append_text(".txt");
  return base.open_write(fid);
}

// ---- deleting ----

kxerror kx_delete_pref_file_in(CallBackBlock* cb, int32_t location, int32_t workgroup, int16_t subfolder,
                               const TXString& name) {
  kx_file_path path;
  kxerror error = path.get_file_in_kx_pref_folder(cb, location, workgroup, subfolder, name);
  if (error.failed()) return error;
  return path.delete_file(cb);
}

kxerror kx_delete_pref_file_user(CallBackBlock* cb, int16_t subfolder, const TXString& name) {
  return kx_delete_pref_file_in(cb, 0, -1, subfolder, name);
}

kxerror kx_delete_pref_file_application(CallBackBlock* cb, int16_t subfolder, const TXString& name) {
  return kx_delete_pref_file_in(cb, 1, -1, subfolder, name);
}

kxerror kx_delete_pref_file_both(CallBackBlock* cb, int16_t subfolder, const TXString& name) {
  // The second deletion runs whatever the first one gave. The caller sees only the result for the
  // user's copy; that of the application copy is dropped.
  kxerror first = kx_delete_pref_file_in(cb, 0, -1, subfolder, name);
  kx_delete_pref_file_in(cb, 1, -1, subfolder, name);
  return first;
}

char16_t kx_bool_to_letter(bool value, char16_t& out) {
  out = value ? u'J' : u'N';
  return out;
}

void kx_letter_to_bool(char16_t letter, bool& out) { out = kx_is_yes_letter(letter); }

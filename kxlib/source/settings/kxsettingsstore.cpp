// Settings stores: finding, reading, writing, deleting and renaming them.
#include "kx/kxsettingsstore.h"

#include <utility>

#include "ModuleLink.h"
#include "files/KXFileSupport.h"
#include "kx/kxfileid.h"
#include "kx/kxpsarray.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"

using namespace kxfiles;

// Keeps one named settings store on disk and finds, reads, writes, deletes and renames it. A store
// is a folder holding a settings text file and a ".ydx" document; an older form is a single file
// in the place of that folder. A set_in_ call describes the place, build_paths turns the
// description into three paths, and refresh_status looks at the disk and fills the found flags.
// Deleting and choosing a file rely on those flags, so paths and then flags must be current first.
// open_read and open_write run both steps themselves.
void kx_settings_store::reset() {
  reset_description();
  reset_paths();
  clear_status();
}

void kx_settings_store::reset_paths() {
  m_folder.reset();
  m_settings_file.reset();
  m_document.reset();
}

// A location of -1 means undecided and makes resolve_location search; 0 or more counts as decided.
// With both folder flags off, build_paths takes neither of its folder branches.
void kx_settings_store::reset_description() {
  m_name.Clear();
  m_subfolder_1.Clear();
  m_subfolder_2.Clear();
  m_subfolder_3.Clear();
  m_in_kx_pref_folder = false;
  m_in_standard_folder = false;
  m_pref_subfolder = -1;
  m_standard_folder = -1;
  m_location = -1;
  m_workgroup = -1;
}

void kx_settings_store::clear_status() {
  m_settings_found = m_settings_plain = m_settings_txt = m_settings_TXT = false;
  m_document_found = false;
  m_folder_found = false;
  m_old_file_found = m_old_plain = m_old_txt = m_old_TXT = false;
}

// reset() runs before the copy, so name must not refer to this store's own m_name, which would be
// emptied first. The location stays at -1, so the first open_read searches for it.
void kx_settings_store::set_in_kx_pref_folder(int32_t subfolder, const TXString& name) {
  reset();
  m_in_kx_pref_folder = true;
  m_pref_subfolder = subfolder;
  m_name = name;
}

// The strings must not be this store's own members, since reset() clears those before they are
// copied. A location of 0 or more given here is taken as decided and keeps resolve_location from
// searching.
void kx_settings_store::set_in_standard_folder(int32_t standardFolder, const TXString& name, const TXString& sub1,
                                               const TXString& sub2, const TXString& sub3, int32_t location,
                                               int32_t workgroup) {
  reset();
  m_in_standard_folder = true;
  m_standard_folder = standardFolder;
  m_name = name;
  m_subfolder_1 = sub1;
  m_subfolder_2 = sub2;
  m_subfolder_3 = sub3;
  m_location = location;
  m_workgroup = workgroup;
}

// Probes on a copy, because build_paths overwrites the paths and this store must keep its own
// while several places are tried. Either form counts as present: a single file in one of the three
// extension variants, or the folder.
bool kx_settings_store::exists_here(int32_t location, int32_t workgroup) const {
  kx_settings_store scratch = *this;
  scratch.m_location = location;
  scratch.m_workgroup = workgroup;
  scratch.build_paths();
  bool plain = false, txt = false, TXT = false;
  return scratch.m_folder.find_txt_variants(gHostCallBack, plain, txt, TXT) ||
         scratch.m_folder.folder_exists(gHostCallBack);
}

// Tries location 0, then location 2 with workgroup 1, 2 and so on, then location 1; the first hit
// wins. With a store present in workgroup 2 and also in location 1, the result is location 2,
// workgroup 2. If nothing is found, location 0 without a workgroup remains, as set before the
// search.
void kx_settings_store::resolve_location() {
  if (m_location >= 0) return;
  m_location = 0;
  m_workgroup = -1;
  if (exists_here(0, -1)) return;
  int32_t workgroups = kx_workgroup_folder_count();
  for (int32_t n = 1; n <= workgroups; ++n) {
    if (exists_here(2, n)) {
      m_location = 2;
      m_workgroup = n;
      return;
    }
  }
  if (exists_here(1, -1)) m_location = 1;
}

// For the name "Gate.txt" the folder path ends in "Gate", the settings path in "Gate/Gate.txt" and
// the document path in "Gate/Gate.ydx". The folder loses its extension first because the two other
// paths are built on it. Nothing is looked up on disk here, so the found flags still describe the
// earlier paths until refresh_status runs.
void kx_settings_store::build_paths() {
  reset_paths();
  if (m_in_kx_pref_folder)
    m_folder.get_file_in_kx_pref_folder(gHostCallBack, m_location, m_workgroup, m_pref_subfolder, m_name);
  else if (m_in_standard_folder)
    m_folder.get_from_standard_folder_and_subfolders(gHostCallBack, m_location, m_workgroup, m_standard_folder,
                                                     m_name, m_subfolder_1, m_subfolder_2, m_subfolder_3, {});
  bool had = false;
  m_folder.remove_txt_extension(had);
  m_settings_file.assign(&m_folder);
  m_settings_file.append(m_name);
  TXString document = m_name;
  kx_strip_txt_extension(document, had);
  document += ".ydx";
  m_document.assign(&m_folder);
  m_document.append(document);
}

void kx_settings_store::refresh_status() {
  m_document_found = m_document.exists(gHostCallBack);
  m_settings_found = m_settings_file.find_txt_variants(gHostCallBack, m_settings_plain, m_settings_txt, m_settings_TXT);
  m_folder_found = m_folder.folder_exists(gHostCallBack);
  m_old_file_found = m_old_plain = m_old_txt = m_old_TXT = false;
  // The old single file is looked for only when the folder is missing, so the old flags are never
  // set beside an existing folder.
  if (!m_folder_found) m_old_file_found = m_folder.find_txt_variants(gHostCallBack, m_old_plain, m_old_txt, m_old_TXT);
}

kxerror kx_settings_store::open_read(int32_t location, int32_t workgroup, bool search, kx_file_id* file) {
  // When a search is asked for or no location is held, the two arguments are ignored.
  // resolve_location keeps a location that is already decided, so the search happens just for an
  // undecided store.
  if (search || m_location < 0) {
    resolve_location();
  } else {
    m_location = location;
    m_workgroup = workgroup;
  }
  build_paths();
  refresh_status();
  kx_file_path chosen;
  if (!get_settings_file(&chosen)) {
    // With no file found, the error names the path with its ".txt" extension, the form that
    // open_write produces.
    kx_file_path named(m_settings_file.text());
    bool had = false;
    named.force_txt_extension(had);
    return FileError(73, named.text());
  }
  if (chosen.has_attribute_flag()) {
    TXString last;
    chosen.get_file_name(last);
    return FileError(104, last, chosen.text());
  }
  kxerror error = chosen.open_read(file);
  // A path without the extension gets a second try with ".txt" added; the error returned is then
  // that of the second try.
  if (error.failed() && !chosen.has_txt_extension()) {
    bool had = false;
    chosen.force_txt_extension(had);
    error = chosen.open_read(file);
  }
  return error;
}

kxerror kx_settings_store::open_write(kx_file_id* file) {
  // Writing goes to location 0 whatever place the store was read from, so a store read from a
  // workgroup folder gets its written form in location 0.
  m_location = 0;
  m_workgroup = -1;
  build_paths();
  refresh_status();
  kxerror error;
  // A missing document means the store is absent, incomplete or in the old single-file form. What
  // is there is removed before the folder is created, since an old file can occupy the folder's
  // own path. With the document present, folder and document are left as they are.
  if (!m_document_found) {
    if (m_folder_found || m_old_file_found) error = delete_store();
    if (error.is_ok()) error = m_folder.create_folder(gHostCallBack);
    if (error.is_ok()) copy_default_document();
  }
  // Deleting and creating changed the disk, so the flags are read again, and before the error
  // return, so that they fit the disk after a failure too.
  refresh_status();
  if (error.failed()) return error;
  kx_file_path bare(m_settings_file.text());
  bool had = false;
  bare.remove_txt_extension(had);
  // A settings file without extension is removed so that it does not stay beside the ".txt" file
  // written next. The result is not checked, as this file is usually absent.
  bare.delete_file(gHostCallBack);
  kx_file_path target(m_settings_file.text());
  target.force_txt_extension(had);
  return target.open_write(file);
}

// Needs build_paths and refresh_status beforehand: the old variants to delete are taken from the
// flags, not looked up again.
kxerror kx_settings_store::delete_store() {
  kxerror folder = m_folder.delete_folder(gHostCallBack);
  kxerror last;
  if (m_old_file_found) {
    // Only the variants that are there. Deleting a missing one fails, and
    // with the folder's deletion failing too (there is no folder beside an
    // old single file) the store's write would stop after the old file was
    // deleted and before the new form was written: the settings would be
    // lost. The last deletion judged is that of the last variant present.
    const std::pair<const char*, bool> variants[] = {{"", m_old_plain}, {".txt", m_old_txt}, {".TXT", m_old_TXT}};
    for (const auto& [extension, present] : variants) {
      if (!present) continue;
      kx_file_path variant(m_folder.text());
      bool had = false;
      variant.remove_txt_extension(had);
      variant.append_text(TXString(extension));
      last = variant.delete_file(gHostCallBack);
    }
  }
  return folder.failed() && last.failed() ? folder : kxerror();
}

kxerror kx_settings_store::create_folder() { return m_folder.create_folder(gHostCallBack); }

// Expects the store's folder to exist and m_document to be built. The steps are chained, so the
// copy is made writable only after it succeeded.
kxerror kx_settings_store::copy_default_document() {
  kx_file_path source;
  kxerror error = source.find_empty_default_file(gHostCallBack);
  if (error.is_ok()) error = source.copy_file(gHostCallBack, &m_document, true);
  if (error.is_ok()) error = m_document.make_writable();
  return error;
}

// Works from the inside out: document, settings file, then folder. The inner paths contain the old
// folder name and would no longer lead anywhere if the folder were renamed first. The new name is
// checked before anything changes, so a refused name leaves store and disk untouched.
kxerror kx_settings_store::rename(const TXString& newName) {
  kxerror error;
  if (!kx_set_name_stays_in_folder(newName, error)) return error;
  m_name = newName;
  bool documentMoved = false, settingsMoved = false;
  // The document and the folder drop a final ".txt" of the new name, as
  // build_paths does for the store's name: a store renamed to "Gate.txt"
  // is found again under that name only in the folder "Gate" with
  // "Gate.ydx"; "Gate.txt.ydx" in "Gate.txt" would be lost to every read.
  if (m_document.exists(gHostCallBack)) {
    TXString documentName = newName;
    bool had = false;
    kx_strip_txt_extension(documentName, had);
    error = m_document.rename_file(gHostCallBack, documentName + TXString(".ydx"));
    documentMoved = true;
  }
  if (error.is_ok()) {
    TXString settingsName = newName;
    bool had = false;
    kx_force_txt_extension(settingsName, had);
    kx_file_path withTxt(m_settings_file.text());
    withTxt.force_txt_extension(had);
    // The settings file is tried first under the path as built, then with ".txt". For a store
    // "Gate" renamed to "Door", both "Gate/Gate" and "Gate/Gate.txt" become "Door.txt".
    if (m_settings_file.exists(gHostCallBack)) {
      error = m_settings_file.rename_file(gHostCallBack, settingsName);
      settingsMoved = true;
    } else if (withTxt.exists(gHostCallBack)) {
      error = withTxt.rename_file(gHostCallBack, settingsName);
      settingsMoved = true;
    }
  }
  if (error.is_ok()) {
    TXString folderName = newName;
    bool had = false;
    kx_strip_txt_extension(folderName, had);
    // If neither inner file was there, the store is treated as the old single file and takes the
    // new name as given, extension included.
    if (documentMoved || settingsMoved)
      error = m_folder.rename_folder(gHostCallBack, folderName);
    else
      error = m_folder.rename_file(gHostCallBack, newName);
  }
  return error;
}

// A store in the preference folder gives standard folder 15 and a text that starts with the
// folder's name. In a standard folder the text starts with a backslash and empty subfolders are
// skipped: "A", "", "C" and the name "Gate" give "\A\C\Gate". A store that was never described
// gives 0 and an empty text.
kxerror kx_settings_store::get_relative_location(int32_t& standardFolder, TXString& relative) const {
  relative.Clear();
  standardFolder = 0;
  if (m_in_kx_pref_folder) {
    standardFolder = 15;
    kx_get_string_or_empty_nr(gHostCallBack, relative, TXString(kKXPrefFolderName), 2);
    if (m_pref_subfolder > 0) {
      TXString sub;
      kx_get_string_or_empty_nr(gHostCallBack, sub, TXString(kKXPrefSubfolders), int16_t(m_pref_subfolder));
      relative += u'\\';
      relative += sub;
    }
    relative += u'\\';
    relative += m_name;
  } else if (m_in_standard_folder) {
    standardFolder = m_standard_folder;
    for (const TXString* sub : {&m_subfolder_1, &m_subfolder_2, &m_subfolder_3}) {
      if (sub->IsEmpty()) continue;
      relative += u'\\';
      relative += *sub;
    }
    relative += u'\\';
    relative += m_name;
  }
  return kxerror();
}

// Answers from the flags of the last refresh_status without touching the disk. The old form lies
// at the folder path itself, the new one inside the folder, hence the two different bases.
bool kx_settings_store::get_settings_file(kx_file_path* path) const {
  if (!path || (!m_old_file_found && !m_settings_found)) return false;
  if (m_old_file_found) {
    path->assign(&m_folder);
    path->apply_txt_variant(m_old_plain, m_old_txt, m_old_TXT);
  } else {
    path->assign(&m_settings_file);
    path->apply_txt_variant(m_settings_plain, m_settings_txt, m_settings_TXT);
  }
  return true;
}

// Gives the path to write to, whether or not the file exists, so it needs build_paths but no
// flags.
bool kx_settings_store::get_new_settings_file(kx_file_path* path) const {
  if (!path) return false;
  path->assign(&m_settings_file);
  bool had = false;
  path->force_txt_extension(had);
  return true;
}

bool kx_settings_store::get_settings_file_for(kx_file_path* path, bool existingOnly) const {
  return existingOnly ? get_settings_file(path) : get_new_settings_file(path);
}

// A named store of KX settings: a folder named after the store that holds
// the settings text file and a document (the name with ".ydx"), or, in the
// old form, a single settings text file. It lies in the KX preference folder
// (optionally one of its subfolders) or below a host standard folder, at the
// user's, a workgroup's or the application's location. Reading accepts both
// forms; writing always makes the current form at the user's location.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxerror.h"
#include "kx/kxfilepath.h"

class kx_file_id;

class kx_settings_store {
 public:
  kx_settings_store() { reset(); }

  void reset();
  void reset_paths();
  void reset_description();
  void clear_status();
  void assign(const kx_settings_store& other) { *this = other; }

  void set_in_kx_pref_folder(int32_t subfolder, const TXString& name);
  void set_in_standard_folder(int32_t standardFolder, const TXString& name, const TXString& sub1,
                              const TXString& sub2, const TXString& sub3, int32_t location, int32_t workgroup);

  void resolve_location();
  void build_paths();
  void refresh_status();
  kxerror open_read(int32_t location, int32_t workgroup, bool search, kx_file_id* file);
  kxerror open_read_here(kx_file_id* file) { return open_read(m_location, m_workgroup, false, file); }
  kxerror open_write(kx_file_id* file);
  kxerror delete_store();
  kxerror create_folder();
  kxerror copy_default_document();
  // The new name is typed by users: it must stay in the store's folder.
  kxerror rename(const TXString& newName);
  kxerror get_relative_location(int32_t& standardFolder, TXString& relative) const;
  bool get_settings_file(kx_file_path* path) const;
  bool get_new_settings_file(kx_file_path* path) const;
  bool get_settings_file_for(kx_file_path* path, bool existingOnly) const;

  const TXString& name() const { return m_name; }
  int32_t location() const { return m_location; }
  int32_t workgroup() const { return m_workgroup; }
  const kx_file_path& folder() const { return m_folder; }
  const kx_file_path& settings_file() const { return m_settings_file; }
  const kx_file_path& document() const { return m_document; }
  bool settings_found() const { return m_settings_found; }
  bool document_found() const { return m_document_found; }
  bool folder_found() const { return m_folder_found; }
  bool old_file_found() const { return m_old_file_found; }

 private:
  bool exists_here(int32_t location, int32_t workgroup) const;

  TXString m_name;
  bool m_in_kx_pref_folder;
  int32_t m_pref_subfolder;
  bool m_in_standard_folder;
  TXString m_subfolder_1, m_subfolder_2, m_subfolder_3;
  int32_t m_standard_folder;
  kx_file_path m_folder;
  kx_file_path m_settings_file;
  kx_file_path m_document;
  int32_t m_location;
  int32_t m_workgroup;
  bool m_settings_found, m_settings_plain, m_settings_txt, m_settings_TXT;
  bool m_document_found;
  bool m_folder_found;
  bool m_old_file_found, m_old_plain, m_old_txt, m_old_TXT;
};

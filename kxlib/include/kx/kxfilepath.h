// The KX library's path value: the full text of a file or folder path in the
// host's notation, components separated by a backslash, built from the
// host's folders by location code and standard folder number, from the KX
// preference folder and its numbered subfolders, and from the names of the
// library's important files. Texts the host gives back are turned into this
// form; the host's file services map them to the disk.
//
// Location codes: 0 the user's copy of a standard folder, 1 the
// application's copy, 2 a workgroup folder by its number (from 1).
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXString.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;

class kx_file_path {
 public:
  kx_file_path() = default;
  explicit kx_file_path(const TXString& text) : m_text(text) {}
  virtual ~kx_file_path() = default;
  kx_file_path(const kx_file_path&) = default;
  kx_file_path& operator=(const kx_file_path&) = default;

  virtual void reset() { m_text.Clear(); }
  virtual void empty_hook() {}
  virtual void assign(const kx_file_path* other) {
    if (other) m_text = other->m_text;
  }

  // ---- text operations ----
  bool get_text(TXString& out) const {
    out = m_text;
    return true;
  }
  const TXString& text() const { return m_text; }
  void set_text(const TXString& text) { m_text = text; }
  void copy_to(kx_file_path* other) const {
    if (other) other->m_text = m_text;
  }
  bool equals(const kx_file_path* other) const { return other && other->m_text.Equal(m_text); }
  // A backslash unless the path already ends in one (or is empty and the
  // name is), then the name; an empty name adds nothing.
  void append(const TXString& name);
  void append_text(const TXString& text) { m_text += text; }
  // The last component, a final backslash ignored. Also called
  // kx_file_path::get_last_component where the plant's account speaks of it
  // (the last folder of a folder path), and kx_file_path::get_name in the
  // hyperlink's; the two texts differ, and the file
  // path routines define it as get_file_name, which holds.
  bool get_file_name(TXString& out) const;
  void replace_file_name(const TXString& name);
  void get_parent_folder(kx_file_path* other) const;
  void replace_extension(const TXString& extension);
  bool has_txt_extension() const;
  void remove_txt_extension(bool& had);
  void force_txt_extension(bool& had);
  void apply_txt_variant(bool plain, bool txt, bool TXT);

  // ---- host identifiers and folders (each returns its error) ----
  kxerror get_yd_file_identifier(CallBackBlock* cb, Yardlow::Filing::IFileIdentifier* file) const;
  kxerror get_yd_folder_identifier(CallBackBlock* cb, Yardlow::Filing::IFolderIdentifier* folder) const;
  kxerror get_from_yd_folder_identifier(Yardlow::Filing::IFolderIdentifier* folder);
  kxerror get_from_file(Yardlow::Filing::IFileIdentifier* file);
  kxerror get_yd_folder();
  kxerror get_user_folder(CallBackBlock* cb);
  kxerror get_from_workgroup_folder(CallBackBlock* cb, int32_t workgroup);
  kxerror get_from_standard_folder(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t folder);
  kxerror get_from_user_standard_folder(CallBackBlock* cb, int32_t folder);
  kxerror get_from_application_standard_folder(CallBackBlock* cb, int32_t folder);
  kxerror get_from_workgroup_standard_folder(CallBackBlock* cb, int32_t folder, int32_t workgroup);
  kxerror get_rweiterungen_praeferenzen(CallBackBlock* cb, int32_t location, int32_t workgroup);
  kxerror get_from_kx_pref_folder(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t subfolder);
  kxerror get_from_user_kx_pref_folder(CallBackBlock* cb, int32_t subfolder);
  kxerror get_from_application_kx_pref_folder(CallBackBlock* cb, int32_t subfolder);
  kxerror get_file_in_kx_pref_folder(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t subfolder,
                                     const TXString& name);
  kxerror get_file_in_user_kx_pref_folder(CallBackBlock* cb, int32_t subfolder, const TXString& name);
  kxerror get_file_in_application_kx_pref_folder(CallBackBlock* cb, int32_t subfolder, const TXString& name);
  kxerror get_from_standard_folder_and_subfolders(CallBackBlock* cb, int32_t location, int32_t workgroup,
                                                  int32_t folder, const TXString& name, const TXString& sub1,
                                                  const TXString& sub2, const TXString& sub3, const TXString& sub4);
  kxerror get_from_path_and_subfolders(const kx_file_path* base, const TXString& sub1, const TXString& sub2,
                                       const TXString& sub3, const TXString& sub4);
  kxerror get_saved_settings_dialog_file(CallBackBlock* cb);
  kxerror get_host_preferences_file(CallBackBlock* cb);
  kxerror get_plug_in_components_folder(CallBackBlock* cb, int32_t location, int32_t workgroup);
  kxerror get_empty_default_file(CallBackBlock* cb, int32_t location, int32_t workgroup);

  // ---- disk operations ----
  bool exists(CallBackBlock* cb) const;
  bool folder_exists(CallBackBlock* cb) const;
  bool find_txt_variants(CallBackBlock* cb, bool& plain, bool& txt, bool& TXT) const;
  bool has_attribute_flag() const;
  kxerror open_read(kx_file_id* file) const;
  kxerror open_write(kx_file_id* file) const;
  kxerror open_append(kx_file_id* file) const;
  kxerror open_read_any_variant(kx_file_id* file) const;
  kxerror open_write_txt(kx_file_id* file) const;
  kxerror delete_file(CallBackBlock* cb) const;
  kxerror delete_folder(CallBackBlock* cb) const;
  kxerror create_folder(CallBackBlock* cb) const;
  kxerror make_writable() const;
  kxerror copy_file(CallBackBlock* cb, const kx_file_path* destination, bool overwrite) const;
  kxerror copy_folder(CallBackBlock* cb, const kx_file_path* destination, bool overwrite) const;
  kxerror rename_file(CallBackBlock* cb, const TXString& newName) const;
  kxerror rename_folder(CallBackBlock* cb, const TXString& newName) const;
  kxerror get_file_size_in_bytes(CallBackBlock* cb, int32_t& size) const;
  kxerror find_plug_in_components_folder(CallBackBlock* cb);
  kxerror find_empty_default_file(CallBackBlock* cb);
  kxerror copy_empty_default_file(CallBackBlock* cb, const TXString& fileName) const;
  // The last component into the text file's file name.
  void store_file_name(kx_file_id* file) const;

 private:
  kxerror preference_folder(CallBackBlock* cb, int32_t location, int32_t workgroup, const char* routine);

  TXString m_text;
};

// The host's number of workgroup folders; 0 without the service.
int32_t kx_workgroup_folder_count();
// The path of standard folder n in the user's tree, without the user
// folder's own path in front.
kxerror get_standard_folder_relative_path(CallBackBlock* cb, int32_t folder, TXString& out);

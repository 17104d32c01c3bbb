// What folders hold: the host enumerates a folder's content and a listener
// collects the files and subfolders it reports into a kx_ps_array, each with
// its kind (2 folder, 3 file) and origin. On top of that one enumeration
// stand the searches of the settings and parameter-set code.
#pragma once

#include <cstdint>
#include <memory>

#include "HostFiling.h"
#include "TXString.h"
#include "kx/kxerror.h"
#include "kx/kxfilepath.h"
#include "kx/kxformat.h"
#include "kx/kxpsarray.h"

struct CallBackBlock;

namespace Yardlow::Filing {

class CKXFolderContentListener : public IFolderContentListener {
 public:
  static constexpr int32_t kFolders = 0;
  static constexpr int32_t kFiles = 1;
  static constexpr int32_t kBoth = 2;

  CKXFolderContentListener() { reinit(); }
  int32_t OnFolder(IFolderIdentifier* folder, intptr_t, intptr_t) override;
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override;

  void reinit();
  void set(int32_t mode, int32_t location, int32_t workgroup, kx_ps_array* target);
  bool accepts_folders() const { return m_mode == kFolders || m_mode == kBoth; }
  bool accepts_files() const { return m_mode == kFiles || m_mode == kBoth; }
  // The folder's content, not recursive.
  kxerror ordner_durchsuchen(CallBackBlock* module, IFolderIdentifier* folder);

 private:
  void collect(const TXString& name, int16_t kind);

  int32_t m_mode;
  int32_t m_location;
  int32_t m_workgroup;
  kx_ps_array* m_target;
};

}  // namespace Yardlow::Filing

// Searches of one given folder (entries with location 3, workgroup -1); the
// array is emptied first.
kxerror find_subfiles_and_folders_in_folder(CallBackBlock* module, const kx_file_path* folder, kx_ps_array* array);
kxerror find_subfiles_in_folder(CallBackBlock* module, const kx_file_path* folder, kx_ps_array* array);
kxerror find_subfolders_in_folder(CallBackBlock* module, const kx_file_path* folder, kx_ps_array* array);

// A KX preference folder (location 0, 1 or 2) with the subfolder of list
// 14510 when the index is above 0.
kxerror find_subfiles_in_kx_folder(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t subfolder,
                                   kx_ps_array* array);
kxerror find_subfiles_in_user_kx_folder(CallBackBlock* module, int32_t subfolder, kx_ps_array* array);
kxerror find_subfiles_in_application_kx_folder(CallBackBlock* module, int32_t subfolder, kx_ps_array* array);
kxerror find_subfolders_in_kx_folder(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t subfolder,
                                     kx_ps_array* array);

// A host standard folder and subfolders below it.
kxerror find_subfiles_in_folder(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t standardFolder,
                                const TXString& sub1, const TXString& sub2, const TXString& sub3,
                                const TXString& sub4, kx_ps_array* array);
kxerror find_subfiles_in_user_folder(CallBackBlock* module, int32_t standardFolder, const TXString& sub1,
                                     const TXString& sub2, const TXString& sub3, const TXString& sub4,
                                     kx_ps_array* array);
kxerror find_subfiles_in_application_folder(CallBackBlock* module, int32_t standardFolder, const TXString& sub1,
                                            const TXString& sub2, const TXString& sub3, const TXString& sub4,
                                            kx_ps_array* array);
kxerror find_subfolders_in_standard_folder(CallBackBlock* module, int32_t location, int32_t workgroup,
                                           int32_t standardFolder, const TXString& sub, kx_ps_array* array);
kxerror find_subfolders_in_standard_folder(CallBackBlock* module, int32_t location, int32_t workgroup,
                                           int32_t standardFolder, const TXString& sub1, const TXString& sub2,
                                           const TXString& sub3, const TXString& sub4, kx_ps_array* array);
kxerror find_subfolders_in_user_standard_folder(CallBackBlock* module, int32_t standardFolder, const TXString& sub,
                                                kx_ps_array* array);
kxerror find_subfolders_in_application_standard_folder(CallBackBlock* module, int32_t standardFolder,
                                                       const TXString& sub, kx_ps_array* array);

// Subfolders below a standard folder, appended to the array with the given
// origin; a folder that does not exist adds nothing.
kxerror add_subfolders(CallBackBlock* module, int32_t location, int32_t workgroup,
                       Yardlow::Filing::IFolderIdentifier* standardFolder, const TXString& sub1, const TXString& sub2,
                       const TXString& sub3, const TXString& sub4, kx_ps_array* array);
kxerror add_subfolders(CallBackBlock* module, int32_t location, int32_t workgroup,
                       Yardlow::Filing::IFolderIdentifier* standardFolder, const TXString& sub, kx_ps_array* array);
// The same in the user root, every workgroup folder and the application
// root, in that order; not sorted, not cleared of duplicates.
kxerror find_subfolders_in_all_folders(CallBackBlock* module, int32_t standardFolder, const TXString& sub1,
                                       const TXString& sub2, const TXString& sub3, const TXString& sub4,
                                       kx_ps_array* array);
kxerror find_subfolders_in_all_folders(CallBackBlock* module, int32_t standardFolder, const TXString& sub,
                                       kx_ps_array* array);

// Lists a folder and hands out the names one by one.
class kx_find_file {
 public:
  kx_find_file() { reset(); }
  ~kx_find_file() { delete_array(); }
  kx_find_file(const kx_find_file&) = delete;
  kx_find_file& operator=(const kx_find_file&) = delete;

  void reset();
  void delete_array();
  kxerror init_array();
  // The cursor stays where it was.
  kxerror set_subfolder(CallBackBlock* module, const kx_file_path* folder);
  bool next_name(TXString& out);
  bool last_is_folder() const;
  bool is_folder(int index) const;
  const kx_ps_array* entries() const { return m_entries.get(); }

 private:
  int32_t m_cursor = 0;
  std::unique_ptr<kx_ps_array> m_entries;
  kx_file_path m_folder;
};

bool kx_pref_folder_exists(CallBackBlock* module, int32_t location, int32_t workgroup, int32_t subfolder);
bool kx_user_pref_folder_exists(CallBackBlock* module, int32_t subfolder);
bool kx_application_pref_folder_exists(CallBackBlock* module, int32_t subfolder);
// Copies the application's files of a KX preference subfolder into the
// user's, keeping the files the user already has.
kxerror praeferenzendateien_aus_unterordner_in_user_ordner_kopieren(CallBackBlock* cb, int32_t subfolder);
// "tf_<a>_<b>": a number of the caller and the host's milliseconds.
void kx_make_temp_name(TXString& out);
// The shape of a name-enumeration call-back: adds names that are not empty
// and do not begin with '.'.
void kx_add_visible_name(void* ignored, const TXString& name, kx_ps_array** holder);
// The seventh byte of the identifier's attributes; the identifier is
// released and the holder cleared in every case.
bool kx_folder_attribute_flag(Yardlow::Filing::IFolderIdentifier** holder);
bool kx_file_attribute_flag(Yardlow::Filing::IFileIdentifier** holder);


// Where KX settings files live: the KX preference folder of the user, of
// every workgroup folder and of the application, searched in that order;
// files are always written to the user's folder with the name completed to
// ".txt". A name is found under itself, with ".txt" or with ".TXT" (".txt"
// opened first, then ".TXT", then the bare name).
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;
class kx_file_path;

kxerror KX_GetExternalsPrefFolder(CallBackBlock* cb, kx_file_path* path);
kxerror KX_GetExternalsPrefFolderApplication(CallBackBlock* cb, kx_file_path* path);
kxerror get_subfolder_path(CallBackBlock* cb, int16_t subfolder, kx_file_path* path);

// A settings file named by a host standard folder, a settings folder (a text
// of list 14509), a subfolder (a text of list 14510 or a name) and a second
// subfolder inside it.
class kx_settings_location {
 public:
  kx_settings_location() { clear(); }
  kx_settings_location(int32_t standardFolder, const TXString& fileName, int32_t folderNumber,
                       int32_t subfolderNumber, const TXString& subfolderName, const TXString& secondSubfolder) {
    set(standardFolder, fileName, folderNumber, subfolderNumber, subfolderName, secondSubfolder);
  }
  kx_settings_location(int32_t standardFolder, const TXString& fileName, const TXString& folderKey,
                       const TXString& subfolderKey, const TXString& subfolderName, const TXString& secondSubfolder) {
    set_texts(standardFolder, fileName, folderKey, subfolderKey, subfolderName, secondSubfolder);
  }
  void set(int32_t standardFolder, const TXString& fileName, int32_t folderNumber, int32_t subfolderNumber,
           const TXString& subfolderName, const TXString& secondSubfolder);
  void set_texts(int32_t standardFolder, const TXString& fileName, const TXString& folderKey,
                 const TXString& subfolderKey, const TXString& subfolderName, const TXString& secondSubfolder);
  void clear();

  int32_t standard_folder() const { return m_standard_folder; }
  const TXString& file_name() const { return m_file_name; }
  void folder_text(TXString& out) const;
  void subfolder_text(TXString& out) const;
  bool has_subfolder() const { return !m_subfolder_key.IsEmpty() || !m_subfolder_name.IsEmpty(); }
  bool has_second_subfolder() const { return has_subfolder() && !m_second_subfolder.IsEmpty(); }
  const TXString& second_subfolder() const { return m_second_subfolder; }

  kxerror full_path(int32_t location, int32_t workgroup, kx_file_path* path) const;
  kxerror folder_path(int32_t location, int32_t workgroup, kx_file_path* path) const;
  kxerror folder_path_with_second_subfolder(int32_t location, int32_t workgroup, kx_file_path* path) const;

  // The location of an open settings file: the host's standard folder code
  // of the settings (the user's or the application's copy, whichever holds
  // the file) and the file's folder relative to it. False, with a location
  // of -1 and an empty folder, for a file outside both; the result is left
  // as it is.
  static bool locate(const kx_file_id* file, kxerror& result, int32_t& location, TXString& folder);

 private:
  kxerror folder_part(int32_t location, int32_t workgroup, kx_file_path* path) const;

  int32_t m_standard_folder;
  TXString m_folder_key;
  TXString m_subfolder_key;
  TXString m_subfolder_name;
  TXString m_second_subfolder;
  TXString m_file_name;
};

// The railing's, grade's and plant's account of the KX files speaks of a
// settings-file descriptor kx_pref_file (name, location code, paths; set
// name, open for reading, open for writing) with an open handle
// kx_pref_file_handle, and of kx_open_pref_file_read (result, call-back,
// location code, name, file id, user-folder switch) with a twin
// kx_open_pref_file_read_other without the switch. The two texts differ; the
// preference-file routines define the service as the free functions below
// over a kx_file_id (the open handle), a subfolder or list entry in place of
// the location code, the search switch last, the form without it always
// searching; that holds, and the three plug-ins use these. The hyperlink's
// and the texture import's account call the same service kx_settings_file
// and kx_plugin_settings_file (set the name, open, read or write the table's
// text, close): that is these routines with ft12's text read and write.
// Reading.
kxerror kx_open_pref_file_read(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid,
                               bool search);
kxerror kx_open_pref_file_read(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid);
void kx_open_pref_file_read(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid,
                            kxerror& error);
kxerror kx_open_pref_file_read_nr(CallBackBlock* cb, int32_t number, kx_file_id* fid, bool search);
kxerror kx_open_pref_file_read_at(CallBackBlock* cb, int32_t location, int32_t workgroup, int32_t number,
                                  kx_file_id* fid);
kxerror kx_open_pref_file_read_in(CallBackBlock* cb, int32_t location, int32_t workgroup, int16_t subfolder,
                                  const TXString& name, kx_file_id* fid, bool fallBack);
kxerror kx_open_pref_file_read_application(CallBackBlock* cb, int16_t subfolder, const TXString& name,
                                           kx_file_id* fid);
kxerror kx_open_settings_file_read(const kx_settings_location* location, kx_file_id* fid);

// Writing.
kxerror kx_open_pref_file_write(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid);
void kx_open_pref_file_write(CallBackBlock* cb, int16_t subfolder, const TXString& name, kx_file_id* fid,
                             kxerror& error);
kxerror kx_open_pref_file_write_nr(CallBackBlock* cb, int32_t number, kx_file_id* fid);
kxerror kx_open_pref_file_write_in(CallBackBlock* cb, int32_t location, int32_t workgroup, int16_t subfolder,
                                   const TXString& name, kx_file_id* fid);
kxerror kx_open_settings_file_write(const kx_settings_location* location, kx_file_id* fid);

// Deleting (the name is used as it is).
kxerror kx_delete_pref_file_in(CallBackBlock* cb, int32_t location, int32_t workgroup, int16_t subfolder,
                               const TXString& name);
kxerror kx_delete_pref_file_user(CallBackBlock* cb, int16_t subfolder, const TXString& name);
kxerror kx_delete_pref_file_application(CallBackBlock* cb, int16_t subfolder, const TXString& name);
// Deletes in the user's and the application's folder; the user's result.
kxerror kx_delete_pref_file_both(CallBackBlock* cb, int16_t subfolder, const TXString& name);

char16_t kx_bool_to_letter(bool value, char16_t& out);
void kx_letter_to_bool(char16_t letter, bool& out);

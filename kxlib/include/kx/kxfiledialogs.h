// Asking the user for a file to open, a file to save or a folder, through
// the host's choosers: a request (title, prompt, default name and folder, up
// to 15 file-type filters) and a reply (the chosen path with four flags).
#pragma once

#include <cstdint>

#include "HostChoosers.h"
#include "TXString.h"
#include "kx/kxerror.h"
#include "kx/kxfilepath.h"

struct CallBackBlock;
class kx_file_dialog_request;

class KXStandardFileReply : public kx_file_path {
 public:
  KXStandardFileReply() { reset(); }
  explicit KXStandardFileReply(const kx_file_path* path) {
    reset();
    assign(path);
  }

  void reset() override;
  void empty_hook() override {}

  bool good() const { return m_good != 0; }
  bool replacing() const { return m_replacing != 0; }
  bool is_folder() const { return m_is_folder != 0; }
  bool extra_flag() const { return m_extra_flag != 0; }

  kxerror get_from_load_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, bool flag);
  kxerror get_from_load_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request);
  kxerror get_from_load_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                                    bool flag);
  kxerror get_from_load_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName);
  kxerror get_from_save_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request);
  kxerror get_from_save_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName);
  kxerror get_from_load_folder_dialog(CallBackBlock* cb, const kx_file_dialog_request& request);
  kxerror get_from_load_folder_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName);
  // Takes the first chosen file of a chooser that has run; the reference is
  // released and the pointer cleared.
  kxerror get_from_yd_file_chooser_dialog(Yardlow::Filing::IFileChooserDialog*& chooser);

  void set_flags(bool good, bool replacing, bool isFolder, bool extra);

 private:
  uint8_t m_good = 0;
  uint8_t m_replacing = 1;
  uint8_t m_is_folder = 0;
  uint8_t m_extra_flag = 0;
};

class kx_file_dialog_request {
 public:
  static constexpr int32_t kMaxFilters = 15;

  kx_file_dialog_request() { reset(); }
  // The title is the host program's name.
  kx_file_dialog_request(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName) {
    reset(cb, prompt, defaultName);
  }
  kx_file_dialog_request(const TXString& title, const TXString& prompt, const TXString& defaultName,
                         const kx_file_path* folder = nullptr) {
    reset(title, prompt, defaultName, folder);
  }

  void reset();
  void reset(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName);
  void reset(const TXString& title, const TXString& prompt, const TXString& defaultName,
             const kx_file_path* folder = nullptr);
  bool add_filter(const TXString& type, const TXString& label);
  bool add_all_files_filter() { return add_filter("*.*", "*.*"); }
  void clear_filters();
  void get_type(int32_t index, TXString& out) const;
  void get_label(int32_t index, TXString& out) const;
  void set_type(int32_t index, const TXString& type);
  void set_label(int32_t index, const TXString& label);
  int32_t filter_count() const { return m_filter_count; }
  // Hands the filters to a chooser and releases the reference.
  void apply_filters(Yardlow::Filing::IFileChooserDialog*& chooser) const;

  TXString m_title;
  TXString m_prompt;
  TXString m_default_name;
  kx_file_path m_default_folder;

 private:
  int32_t m_filter_count = 0;
  TXString m_types[kMaxFilters];
  TXString m_labels[kMaxFilters];
};

// The older interface: errors are shown to the user and the answer is a
// plain yes or no.
bool kx_save_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                         KXStandardFileReply* reply);
bool kx_save_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply);
bool kx_load_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                         KXStandardFileReply* reply);
bool kx_load_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply);
bool kx_load_any_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                             KXStandardFileReply* reply);
bool kx_load_any_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply);
bool kx_load_folder_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                           KXStandardFileReply* reply);
bool kx_load_folder_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply);

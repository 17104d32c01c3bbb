// File and folder dialogs through the host's choosers.
#include "kx/kxfiledialogs.h"

#include "ISDK.h"
#include "files/KXFileSupport.h"
#include "kx/kxdebug.h"

using namespace kxfiles;
using namespace Yardlow::Filing;

// ---- the request ----

void kx_file_dialog_request::reset() {
  m_title.Clear();
  m_prompt.Clear();
  m_default_name.Clear();
  m_default_folder.reset();
  clear_filters();
  add_filter("txt", "*.txt");
  add_filter("dat", "*.dat");
  add_all_files_filter();
}

void kx_file_dialog_request::reset(CallBackBlock*, const TXString& prompt, const TXString& defaultName) {
  reset();
  m_prompt = prompt;
  m_default_name = defaultName;
  if (gSDK) {
    int16_t number = 0;
    uint8_t a = 0, b = 0, c = 0;
    TXString second;
    gSDK->GetProgramInfo(number, a, b, c, m_title, second);
  }
}

void kx_file_dialog_request::reset(const TXString& title, const TXString& prompt, const TXString& defaultName,
                                   const kx_file_path* folder) {
  reset();
  m_title = title;
  m_prompt = prompt;
  m_default_name = defaultName;
  if (folder) m_default_folder.set_text(folder->text());
}

bool kx_file_dialog_request::add_filter(const TXString& type, const TXString& label) {
  if (m_filter_count >= kMaxFilters) return false;
  m_types[m_filter_count] = type;
  m_labels[m_filter_count] = label;
  ++m_filter_count;
  return true;
}

void kx_file_dialog_request::clear_filters() {
  m_filter_count = 0;
  for (int32_t i = 0; i < kMaxFilters; ++i) {
    m_types[i].Clear();
    m_labels[i].Clear();
  }
}

void kx_file_dialog_request::get_type(int32_t index, TXString& out) const {
  if (index >= 0 && index < m_filter_count) out = m_types[index];
}

void kx_file_dialog_request::get_label(int32_t index, TXString& out) const {
  if (index >= 0 && index < m_filter_count) out = m_labels[index];
}

void kx_file_dialog_request::set_type(int32_t index, const TXString& type) {
  if (index >= 0 && index < m_filter_count) m_types[index] = type;
}

void kx_file_dialog_request::set_label(int32_t index, const TXString& label) {
  if (index >= 0 && index < m_filter_count) m_labels[index] = label;
}

void kx_file_dialog_request::apply_filters(IFileChooserDialog*& chooser) const {
  if (!chooser) return;
  chooser->ClearFilters();
  for (int32_t i = 0; i < m_filter_count; ++i) {
    if (m_types[i].EqualNoCase(TXString("*.*"))) {
      chooser->ClearFilters();
      chooser->AddAllFilesFilter();
      break;
    }
    chooser->AddFilter(m_types[i], m_labels[i]);
  }
  chooser->Release();
  chooser = nullptr;
}

// ---- the reply ----

void KXStandardFileReply::reset() {
  kx_file_path::reset();
  set_flags(false, true, false, false);
}

void KXStandardFileReply::set_flags(bool good, bool replacing, bool isFolder, bool extra) {
  m_good = good;
  m_replacing = replacing;
  m_is_folder = isFolder;
  m_extra_flag = extra;
}

namespace {

// Runs a file chooser set up from the request; answers whether the user
// confirmed.
template <class Run>
kxerror RunFileChooser(KXStandardFileReply& reply, const kx_file_dialog_request& request, const char* routine,
                       bool defaultFolder, bool secondSwitch, Run run) {
  reply.reset();
  reply.set_flags(false, false, false, false);
  YCOMPtr<IFileIdentifier> file = NewFileId();
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!file || !chooser) return FileError(81, routine, "f && d");
  chooser->SetTitle(request.m_title);
  chooser->SetDefaultFileName(request.m_default_name);
  if (defaultFolder && request.m_default_folder.folder_exists(gHostCallBack)) {
    YCOMPtr<IFolderIdentifier> folder = NewFolderId();
    if (folder && request.m_default_folder.get_yd_folder_identifier(gHostCallBack, folder.Get()).is_ok())
      chooser->SetDefaultFolder(folder.Get());
  }
  chooser->SetFirstSwitch(false);
  chooser->SetSecondSwitch(secondSwitch);
  IFileChooserDialog* forFilters = chooser.Get();
  forFilters->AddRef();
  request.apply_filters(forFilters);
  if (run(*chooser) != kFilingOK) return kxerror();
  IFileChooserDialog* held = chooser.Get();
  held->AddRef();
  return reply.get_from_yd_file_chooser_dialog(held);
}

}  // namespace

kxerror KXStandardFileReply::get_from_load_file_dialog(CallBackBlock*, const kx_file_dialog_request& request,
                                                       bool flag) {
  return RunFileChooser(*this, request, "get_from_load_file_dialog", true, !flag,
                        [](IFileChooserDialog& d) { return d.RunOpenDialog(); });
}

kxerror KXStandardFileReply::get_from_load_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request) {
  return get_from_load_file_dialog(cb, request, false);
}

kxerror KXStandardFileReply::get_from_load_file_dialog(CallBackBlock* cb, const TXString& prompt,
                                                       const TXString& defaultName, bool flag) {
  kx_file_dialog_request request(cb, prompt, defaultName);
  return get_from_load_file_dialog(cb, request, flag);
}

kxerror KXStandardFileReply::get_from_load_file_dialog(CallBackBlock* cb, const TXString& prompt,
                                                       const TXString& defaultName) {
  return get_from_load_file_dialog(cb, prompt, defaultName, false);
}

kxerror KXStandardFileReply::get_from_save_file_dialog(CallBackBlock*, const kx_file_dialog_request& request) {
  return RunFileChooser(*this, request, "get_from_save_file_dialog", false, false,
                        [](IFileChooserDialog& d) { return d.RunSaveDialog(); });
}

kxerror KXStandardFileReply::get_from_save_file_dialog(CallBackBlock* cb, const TXString& prompt,
                                                       const TXString& defaultName) {
  kx_file_dialog_request request(cb, prompt, defaultName);
  return get_from_save_file_dialog(cb, request);
}

kxerror KXStandardFileReply::get_from_load_folder_dialog(CallBackBlock*, const kx_file_dialog_request& request) {
  const char* routine = "get_from_load_folder_dialog";
  reset();
  set_flags(false, false, true, false);
  YCOMPtr<IFolderIdentifier> folder = NewFolderId();
  YCOMPtr<IFolderChooserDialog> chooser = QueryHostInterface<IFolderChooserDialog>(IID_IFolderChooserDialog);
  if (!folder || !chooser) return FileError(81, routine, "f && d");
  chooser->SetTitle(request.m_title);
  chooser->SetPrompt(request.m_prompt);
  if (chooser->Run() != kFilingOK) return kxerror();
  YDError code = chooser->GetSelectedPath(folder.Get());
  if (code != kFilingOK) return FileError(62, routine, "IFolderChooserDialog::GetSelectedPath", int32_t(code));
  kxerror error = get_from_yd_folder_identifier(folder.Get());
  if (error.is_ok()) set_flags(true, false, true, false);
  return error;
}

kxerror KXStandardFileReply::get_from_load_folder_dialog(CallBackBlock* cb, const TXString& prompt,
                                                         const TXString& defaultName) {
  kx_file_dialog_request request(cb, prompt, defaultName);
  return get_from_load_folder_dialog(cb, request);
}

kxerror KXStandardFileReply::get_from_yd_file_chooser_dialog(IFileChooserDialog*& chooser) {
  const char* routine = "KXStandardFileReply::get_from_yd_file_chooser_dialog";
  YCOMPtr<IFileChooserDialog> held;
  held.Attach(chooser);
  chooser = nullptr;
  reset();
  kxerror error;
  if (!held) {
    error = FileError(55, routine, "d", "NULL");
  } else if (YCOMPtr<IFileIdentifier> file = NewFileId(); !file) {
    error = FileError(75, routine);
  } else {
    int32_t count = 0;
    YDError code = held->GetSelectedFileCount(count);
    if (code != kFilingOK) {
      error = FileError(62, routine, "IFileChooserDialog:GetSelectedPath", CodeName{code});
    } else if (count > 0) {
      YCOMPtr<IFileIdentifier> chosen;
      code = held->GetSelectedFileName(0, &chosen);
      if (code != kFilingOK || !chosen)
        error = FileError(62, routine, "IFileChooserDialog:GetSelectedFileName", CodeName{code});
      else
        error = get_from_file(chosen.Get());
      if (error.is_ok()) set_flags(true, true, false, false);
    }
  }
  if (error.failed()) m_good = 0;
  return error;
}

// ---- the older interface ----

namespace {

template <class Routine>
bool Legacy(CallBackBlock* cb, KXStandardFileReply* reply, bool fileOnly, Routine routine) {
  if (!reply) return false;
  kxerror error = routine(*reply);
  if (error.failed()) {
    error.show(cb);
    return false;
  }
  return reply->good() && (!fileOnly || (!reply->is_folder() && !reply->extra_flag()));
}

}  // namespace

bool kx_save_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply) {
  bool answer = Legacy(cb, reply, true,
                       [&](KXStandardFileReply& r) { return r.get_from_save_file_dialog(cb, request); });
  if (answer && reply->replacing() && reply->delete_file(cb).failed())
    kx_debug_output(TXString("kx_save_file_dialog: Fehler Loeschen!!!\n"));
  return answer;
}

bool kx_save_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                         KXStandardFileReply* reply) {
  kx_file_dialog_request request(cb, prompt, defaultName);
  return kx_save_file_dialog(cb, request, reply);
}

bool kx_load_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply) {
  return Legacy(cb, reply, true,
                [&](KXStandardFileReply& r) { return r.get_from_load_file_dialog(cb, request, false); });
}

bool kx_load_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                         KXStandardFileReply* reply) {
  kx_file_dialog_request request(cb, prompt, defaultName);
  return kx_load_file_dialog(cb, request, reply);
}

bool kx_load_any_file_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply) {
  return Legacy(cb, reply, false,
                [&](KXStandardFileReply& r) { return r.get_from_load_file_dialog(cb, request, false); });
}

bool kx_load_any_file_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                             KXStandardFileReply* reply) {
  kx_file_dialog_request request(cb, prompt, defaultName);
  return kx_load_any_file_dialog(cb, request, reply);
}

bool kx_load_folder_dialog(CallBackBlock* cb, const kx_file_dialog_request& request, KXStandardFileReply* reply) {
  return Legacy(cb, reply, false, [&](KXStandardFileReply& r) { return r.get_from_load_folder_dialog(cb, request); });
}

bool kx_load_folder_dialog(CallBackBlock* cb, const TXString& prompt, const TXString& defaultName,
                           KXStandardFileReply* reply) {
  kx_file_dialog_request request(cb, prompt, defaultName);
  return kx_load_folder_dialog(cb, request, reply);
}

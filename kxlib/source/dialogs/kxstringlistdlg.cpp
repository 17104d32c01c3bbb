/*
 * Shows an array of strings in a dialog with a number column and a text column. The other entry
 * points build such an array first, from the names in a kx_ps_array or from a debug dump of a
 * dialog, and pass it to kx_show_string_list. The dump takes a detour through a text file that is
 * emptied before and after use.
 */
#include "kx/kxstringlistdlg.h"

#include <algorithm>
#include <string>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxlocale.h"
#include "kx/kxpsarray.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

// Only the pointer to the list is kept, so the caller's list must live until the dialog has
// closed.
lm_str_array_dlg::lm_str_array_dlg(const TXStringArray* list, const TXString& title) : m_list(list), m_title(title) {
  kx_dlg_def def;
  def.set_resource_file(TXString("MiscUtilityDialogsKX"));
  def.set_layout(TXString("KXStringArrayTestDlg"));
  set_definition(def);
}

bool lm_str_array_dlg::create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                                     const TXString& helpTable) {
  // The sizes must be set before the control is created below; on_setup() uses the column widths
  // later.
  m_list_width = 70;
  m_list_height = 16;
  m_first_column = 50;
  m_second_column = 600;
  if (!CreateLayout(m_title, TXString("OK"), TXString(), true, false, false) || GetDialogID() <= 0) return false;
  m_dialog_id = GetDialogID();
  m_host = host;
  m_layout_name = layout;
  m_text_table = textTable;
  m_help_table = helpTable;
  auto* list = new YDFC::YDUI::YDListBrowserCtrl(kKXStringListItem);
  // A control that could not be created is not registered yet, so it has to be deleted here.
  if (!list->CreateControl(this, m_list_width, m_list_height)) {
    delete list;
    return false;
  }
  RegisterControl(list, true);
  AddFirstLayoutControl(*list);
  return true;
}

void lm_str_array_dlg::fill_list() {
  // Old rows go first, so filling again does not double them; a null list leaves the browser
  // empty.
  delete_all_list_items(kKXStringListItem);
  const size_t n = m_list ? m_list->GetSize() : 0;
  for (size_t i = 0; i < n; ++i) {
    const int32_t row = int32_t(i);
    insert_row(kKXStringListItem, row, row, TXString::FromInt64(row));
    set_cell_text(kKXStringListItem, row, 1, m_list->GetAt(i));
  }
}

bool lm_str_array_dlg::on_setup() {
  register_list_browser(kKXStringListItem);
  insert_column(0, kKXStringListItem, TXString("No."), m_first_column, -1, -1, -1);
  insert_column(1, kKXStringListItem, TXString("Strings"), m_second_column, -1, -1, -1);
  // Comes after the columns, because fill_list() writes the strings into column 1.
  fill_list();
  return kx_lm_dlg::on_setup();
}

// False stands for a null list as well as for a dialog not closed with result 1. An empty list is
// still shown.
bool kx_show_string_list(const TXStringArray* list, const TXString& title) {
  if (!list) return false;
  lm_str_array_dlg dialog(list, title.IsEmpty() ? TXString("Kein Titel") : title);
  return dialog.run() == 1;
}

bool kx_show_ps_names(const kx_ps_array* names, const TXString& title) {
  if (!names) return false;
  TXStringArray list;
  // The cast is there for size() and get_name(); the loop calls nothing else on the array.
  kx_ps_array& all = const_cast<kx_ps_array&>(*names);
  for (int i = 0; i < all.size(); ++i) {
    TXString name;
    list.Append(all.get_name(i, name));
  }
  return kx_show_string_list(&list, title);
}

namespace {

// Creates the file anew (empty); false when it cannot be written.
bool EmptyFile(const TXString& path) {
  auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  auto out = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  if (!file || !out) return false;
  file->Set(path);
  if (out->OpenNewWrite(file.Get()) != 0) return false;
  out->Close();
  return true;
}

}  // namespace

// Appends to lines without clearing it, and adds nothing when it returns false. Each entry keeps
// its newline, and a line over 698 bytes is split: 1000 bytes become entries of 698 and 302.
bool kx_read_debug_lines(const TXString& path, TXStringArray& lines) {
  auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  auto in = QueryHostInterface<Yardlow::Filing::IStdFile>(IID_IStdFile);
  if (!file || !in) return false;
  file->Set(path);
  bool exists = false;
  file->ExistsOnDisk(exists);
  if (!exists || in->OpenRead(file.Get(), false) != 0) return false;
  TXString text;
  const bool read = in->ReadText(text) == 0;
  in->Close();
  if (!read) return false;
  const std::string bytes = text.GetStdString();
  constexpr size_t kRead = 698;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\n', at);
    // The stop lies past the newline, so n is at least 1 and the loop moves on even at an empty
    // line.
    const size_t stop = end == std::string::npos ? bytes.size() : end + 1;
    const size_t n = std::min(stop - at, kRead);
    lines.Append(TXString(bytes.substr(at, n).c_str()));
    at += n;
  }
  return true;
}

bool kx_show_dialog_debug_log(CallBackBlock* cb, void* record, const kx_dump_options* options,
                              const TXString& title) {
  const TXString path("c:\\kx_scripts_temp\\dlgdebug.txt");
  // Keeps the lines of an earlier dump out of this list.
  EmptyFile(path);
  {
    int16_t& word = kx_debug_file_switch();
    // The switch is a reference to a shared word, so the old value is saved and put back once the
    // dump is done.
    const int16_t saved = word;
    word = 1;
    kx_dump_options defaults;
    kx_dump_options_init(defaults);
    kx_dump_dialog(cb, record, title, options ? options : &defaults);
    word = saved;
  }
  TXStringArray lines;
  // A failed read has added nothing, so the message is then the only line in the list.
  if (!kx_read_debug_lines(path, lines)) lines.Append(TXString("Protokolldatei konnte nicht geoeffnet werden."));
  const bool shown = kx_show_string_list(&lines, title);
  EmptyFile(path);
  return shown;
}

// A modal dialog that shows a list of strings with their numbers (reports,
// test output), and the dialog-debug command that collects the lines of the
// KX dialog debug file and shows them in it.
#pragma once

#include "TXString.h"
#include "TXStringArray.h"
#include "kx/kxdiagnostics.h"
#include "kx/kxlmdialog.h"

class kx_ps_array;

inline constexpr int32_t kKXStringListItem = 3;

class lm_str_array_dlg : public kx_lm_dlg {
 public:
  lm_str_array_dlg(const TXStringArray* list, const TXString& title);
  bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                     const TXString& helpTable) override;
  bool on_setup() override;
  bool is_item_valid(int32_t item) override { return item != 0; }
  // Empties the list item and adds one row per string: its number and text.
  void fill_list();

  const TXStringArray* m_list = nullptr;
  TXString m_title;
  int16_t m_list_width = 70, m_list_height = 16;
  int16_t m_first_column = 50, m_second_column = 600;
};

// False for a null list or when the dialog was cancelled.
bool kx_show_string_list(const TXStringArray* list, const TXString& title);
bool kx_show_ps_names(const kx_ps_array* names, const TXString& title);
// The dialog dump of `record` through the dialog debug file ("dlgdebug.txt"
// in the KX debug folder), shown as a string list; the file is emptied
// before and after.
bool kx_show_dialog_debug_log(CallBackBlock* cb, void* record, const kx_dump_options* options,
                              const TXString& title);
// The lines of a text file as a C line reader of a 699-byte buffer gives
// them: each with its own line break, a longer line in pieces of at most 698
// bytes, a last line without a break as it is; false when the file cannot be
// opened.
bool kx_read_debug_lines(const TXString& path, TXStringArray& lines);

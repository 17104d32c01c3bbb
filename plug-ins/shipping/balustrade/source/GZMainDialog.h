// The railing settings dialog: six pages (general, handrail, supports,
// infill, angles, attributes) chosen in a list and shown in a swap control,
// each control tied to one field of a working copy of the settings; the
// page checks, the enabling rules, the coupling of handrail and post
// heights, and a live preview of the railing the copy makes. OK hands the
// copy back, Cancel drops it.
#pragma once

#include <cstdint>
#include <memory>

#include "GZSettings.h"
#include "HostTypes.h"
#include "IResourceManagerContent.h"
#include "YCOMPtr.h"
#include "TXString.h"
#include "kx/kxlmdialog.h"
#include "kx/kxobjattr14.h"
#include "kx/kxviewpopups.h"

// The preview's symbol definition, rebuilt on every update.
inline constexpr const char* kGZMainPreviewSymbol = "dummy_sym_KX_xyz_xyz_kopMainDlg";
// The preview's own views: a straight railing of 2 m and one of 4 m.
inline constexpr int16_t kGZOwnView2m = 5070;
inline constexpr int16_t kGZOwnView4m = 5071;
// The settings dialog's alerts.
inline constexpr int16_t kGZSettingsAlerts = 13020;

// How a control holds its field: C a bit of the flag word, P a pop-up
// (value - 1), D a length in metres, I an integer, R a real.
struct gz_settings_field {
  int32_t item;
  char kind;
  int16_t page;
  int16_t table;  // pop-ups: the string table of the choices
  int32_t bit;
  int16_t gelaender_zaun::*s;
  double gelaender_zaun::*d;
};
// Every control of the pages that holds a field, by page, in item order.
const gz_settings_field* gz_settings_fields(int32_t* count);

// The groups of settings a take-over can keep, by bit of
// m_flags_dlg_warnung_aendern (1 class, 2 display, 4 handrail, 8 posts, 16
// spacing, 32 frame and panel, 64 end angles, 128 attributes): copies the
// group's fields and flag bits from `from` into `to`.
void gz_keep_settings_group(gelaender_zaun& to, const gelaender_zaun& from, int32_t bit);

// The take-over question: eight check boxes (8 to 15) say which groups
// keep the dialog's values; 16 ticks all, 17 none.
class Warnung_Aendern_Vorgabe_Dlg : public kx_lm_dlg {
 public:
  static bool ask(bool& b1, bool& b2, bool& b3, bool& b4, bool& b5, bool& b6, bool& b7, bool& b8);
  bool on_setup() override;
  bool on_item_event(kx_dlg_event& event) override;
  bool on_ok(kx_dlg_event& event) override;
  bool m_keep[8] = {};
};

// The filters of the profile-symbol pop-ups: a 2D profile is a symbol of
// the host's kind 0 holding at most one object; an own 3D post symbol one
// of kind 2 holding at least two objects, the first no plug-in object.
bool is_profile_symbol_2d(KDObjectHandle symbol);
bool is_symbol_3d_eigen(KDObjectHandle symbol);

class Main_Dlg : public kx_lm_dlg {
 public:
  Main_Dlg();
  ~Main_Dlg() override;
  // The symbol lists refer into the dialog itself.
  Main_Dlg(const Main_Dlg&) = delete;
  Main_Dlg& operator=(const Main_Dlg&) = delete;

  // Runs the dialog on a copy of the settings for a railing object (null:
  // the tool's defaults); true on OK with the settings edited.
  static bool edit_settings(gelaender_zaun& settings, KDObjectHandle object);

  bool on_setup() override;
  bool on_item_event(kx_dlg_event& event) override;
  bool on_ok(kx_dlg_event& event) override;
  bool on_cancel() override;
  bool on_setdown() override;

  // The attribute list (301): seven rows, one per attribute set of the
  // drawn parts, each with its class, fill, pen colour, line style and
  // weight; a click opens the attribute dialog on that set.
  void get_list_columns(int32_t key, int16_t* widths) override;
  int32_t get_list_row_count(int32_t key) override;
  void get_list_row(int32_t key, int32_t group, kx_list_row& row) override;
  void get_list_child(int32_t key, int32_t group, int32_t child, int32_t* value, int16_t* rowId,
                      TXString& text) override;
  void get_row_attributes(int32_t key, int16_t rowId, kx_row_attributes& out) override;
  // The dialog's own release: everything the layout dialog holds.
  virtual void release_dialog() { release_all(); }
  void on_attribute_list_event(kx_dlg_event& event);
  // The attribute set z in the form the attribute dialog edits, its
  // opacity and texture with it, and back.
  void attribute_set_to_edit(int32_t z);
  void attribute_set_from_edit(int32_t z);

  void init_members();
  void init_page_lists();
  void init_popups();
  void show_current_page();
  bool read_current_page();
  void show_general_page();
  bool read_general_page();
  void show_handrail_page();
  bool read_handrail_page();
  void show_post_page(int32_t item = -1);
  bool read_post_page();
  void show_infill_page();
  bool read_infill_page();
  void show_angle_page();
  bool read_angle_page();
  bool couple_heights(int32_t item, bool force);
  void read_handrail_height_mode();
  void read_post_height_mode();

  bool check_handrail_page(bool report);
  bool check_post_page(bool report);
  bool check_infill_page(bool report);
  bool check_angle_page(bool report);
  void update_enabling();
  bool confirm_post_change();
  void recompute_positions();

  void update_preview();
  void build_preview_symbol();
  void show_floor_post_image();
  void show_wall_post_image();
  void show_infill_images();
  void show_corner_image();
  void show_images();

  // Saves the settings as a default: a symbol definition holding one
  // railing of 2 m, named and placed through the symbol dialog.
  void save_as_default();
  // A railing of the settings on a straight open path (0, 0)-(2000, 0)
  // with its computed positions; null when it could not be made.
  KDObjectHandle create_default_railing();
  // The settings of the default named by the record's preset name; with
  // `selective` the groups whose bit of m_flags_dlg_warnung_aendern is set
  // keep the dialog's values.
  void take_over_default(bool selective);
  // The default pop-up (item 23): the document's defaults and the chosen one.
  void fill_default_list();
  void create_content_lists();
  // The pop-up attached to the default list, selecting the current default.
  void show_current_default();
  void on_default_chosen();
  // The chosen default's name, or the "none" entry's text without one, and
  // its entry selected in the default pop-up.
  TXString current_default_name() const;
  void select_current_default_name();
  // Brings the symbol the setting names (the first of its library
  // sub-folder when the setting is empty) into the document; the setting
  // takes the name imported. True when the symbol came into the document.
  bool import_profile_symbol_handlauf();
  bool import_profile_symbol_pfosten();
  bool import_symbol_3d_eigen_pfosten();
  // The profile-symbol pop-ups 61, 115 and 116: their contents, the names
  // they show, and the symbols the dialog brought in to show them.
  void init_symbol_lists();
  void show_symbol_lists();
  void delete_imported_symbols();
  // Imports the profile symbols the settings use and the document lacks;
  // true when a post profile or 3D post symbol came in.
  bool import_used_symbols();

  // Declared in this order so that the dialog is torn down as it should:
  // the six symbol names first, then the working copy, then each content
  // list released, the default list last.
  // The railing defaults of the document and of the defaults library,
  // attached to the default pop-up (item 23), and the profile symbols
  // offered by the pop-ups 61, 115 and 116.
  YCOMPtr<Yardlow::IResourceManagerContent> m_default_list;
  YCOMPtr<Yardlow::IResourceManagerContent> m_handrail_symbol_list;
  YCOMPtr<Yardlow::IResourceManagerContent> m_post_symbol_list;
  YCOMPtr<Yardlow::IResourceManagerContent> m_post_3d_symbol_list;
  gelaender_zaun m_copy;
  // Keys of the class group (31), the radio groups 69/70 and 76/77, the
  // attribute tree list (301), the view pop-up (7) and the render pop-up (9).
  int16_t m_class_key = -1, m_start_radio = -1, m_end_radio = -1;
  int16_t m_attribute_list_key = -1, m_view_key = -1, m_render_key = -1;
  KDObjectHandle m_object = nullptr;
  bool m_changed = false;
  bool m_closed = false;
  bool m_count_edit = false;
  // The six attach flags: the second, fourth and sixth say that the
  // handrail, post and 3D post lists are attached to their pop-ups.
  bool m_attached[6] = {};
  // What the dialog brought into the document for each list.
  TXString m_imported_handrail_symbol, m_imported_post_symbol, m_imported_3d_post_symbol;
  // Each list's name at the last read, for change detection.
  TXString m_last_handrail_symbol, m_last_post_symbol, m_last_3d_post_symbol;

  // One profile-symbol pop-up: its content list, the names the dialog keeps
  // for it, its item and the text of table 12005 naming its sub-folder. It
  // only refers to the members above, which own them.
  struct symbol_list {
    YCOMPtr<Yardlow::IResourceManagerContent>& content;
    TXString& imported;
    TXString& last;
    const int32_t item;
    const int16_t folder_text;
  };
  symbol_list m_handrail_symbols{m_handrail_symbol_list, m_imported_handrail_symbol, m_last_handrail_symbol, 61, 6};
  symbol_list m_post_symbols{m_post_symbol_list, m_imported_post_symbol, m_last_post_symbol, 115, 7};
  symbol_list m_post_3d_symbols{m_post_3d_symbol_list, m_imported_3d_post_symbol, m_last_3d_post_symbol, 116, 8};
  // The name chosen in one of them, taken into its setting.
  bool read_symbol_list(symbol_list& list, TXString& name);
  std::unique_ptr<objattrkram14> m_attribute_views[7];
  // Answers the attribute dialog gave (the tests see a confirmed edit).
  int32_t m_attribute_edits = 0;
  // Preview builds, counted (the tests see the preview follow the edits).
  int32_t m_preview_builds = 0;

 private:
  // Shows (true) or reads (false) the fields of one page from the table.
  bool transfer_page(int16_t page, bool show);
  void select_pane(int32_t swap, int32_t pane);
  void alert(int16_t text);
  void after_item(int32_t item, bool changed);
  bool import_symbol(symbol_list& list, TXString& setting);
  // The list now tracks the symbol of that name as the one it brought in;
  // the one it brought in before, when another, leaves the document.
  void replace_import(symbol_list& list, const TXString& name);
};

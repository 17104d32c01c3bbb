// The base of every KX dialog: a layout dialog set up from a definition of
// seven strings (layout, text and help tables, title index, help id, saved
// settings category and name), run modally in one call, whose host events
// all pass one dispatcher (handle_event) and reach fixed hooks. The base
// keeps the dialog's focus stack, the exact values of the lengths it wrote,
// its registered pull-downs, radio groups and list browsers, and a stack of
// the open KX dialogs and a registry of dialog names, kept while the plug-in
// is loaded. Values of controls are read and written through the free
// kx_dlg_* conversions, which take a host context and a dialog id.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxclasspopup.h"
#include "kx/kxcustomcontrol.h"
#include "kx/kxdlgitems.h"
#include "kx/kxdlgsupport.h"
#include "kx/kxerror.h"
#include "kx/kxklassenkram.h"
#include "kx/kxlayer14.h"
#include "kx/kxnumbering.h"
#include "kx/kxparamarray.h"
#include "TXStringArray.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/ui/YDDialog.h"

class KXXCoord;
class kx_tree_list;
class zubehoerliste;
struct kx_tree_options;
struct kx_tree_node;
struct kx_list_row;

inline constexpr const char* kKXGenericDialogStrings =
    "RUZovededIzedodizu1/Strings/14525 kKXMiscStringsInGenericDialogs.ydstrings";
inline constexpr const char* kKXLocalizingStrings =
    "RUZovededIzedodizu1/Strings/14565 kKXStringLocalizingUtilities.ydstrings";

// ---- free conversions of one control ----

inline constexpr int32_t kKXUndefinedInt = -9876;
inline constexpr double kKXUndefined = -9876.0;

void kx_dlg_get_item_text(CallBackBlock* host, int32_t dialog, int32_t item, TXString& out);
void kx_dlg_get_selected_text(CallBackBlock* host, int32_t dialog, int32_t item, TXString& out);
void kx_dlg_set_item_text(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& text, bool select);
void kx_dlg_select_item_text(CallBackBlock* host, int32_t dialog, int32_t item, bool select);
int32_t kx_dlg_get_item_int(CallBackBlock* host, int32_t dialog, int32_t item);
void kx_dlg_set_item_int(CallBackBlock* host, int32_t dialog, int32_t item, int32_t value, bool select);
// A numbering in two controls: its start as text (1, a, A ...) and its
// second integer. Reading resets the record first; it is good when the
// text parses and the integer is neither negative nor undefined.
bool kx_dlg_get_numbering(CallBackBlock* host, int32_t dialog, int32_t textItem, int32_t intItem,
                          kx_nummerierung& out);
bool kx_dlg_check_numbering(CallBackBlock* host, int32_t dialog, int32_t textItem, int32_t intItem,
                            kx_nummerierung& out, bool* badText, bool* badNumber);
void kx_dlg_set_numbering(CallBackBlock* host, int32_t dialog, int32_t textItem, int32_t intItem,
                          const kx_nummerierung& value, bool select);
double kx_dlg_get_item_real(CallBackBlock* host, int32_t dialog, int32_t item);
void kx_dlg_set_item_real(CallBackBlock* host, int32_t dialog, int32_t item, const double& value, bool select,
                          int16_t decimals);
bool kx_dlg_get_item_bool(CallBackBlock* host, int32_t dialog, int32_t item);
void kx_dlg_set_item_bool(CallBackBlock* host, int32_t dialog, int32_t item, bool value);
bool kx_dlg_is_choice_selected(CallBackBlock* host, int32_t dialog, int32_t item, int32_t index);
// Lengths in millimetres through the host's dimension parser and formatter.
double kx_dlg_get_item_dimension(CallBackBlock* host, int32_t dialog, int32_t item);
void kx_dlg_set_item_dimension(CallBackBlock* host, int32_t dialog, int32_t item, const double& mm, bool select);
// The same with the document's units shown to `decimals` places (a negative
// count: the document's own precision).
void kx_dlg_set_item_dimension(CallBackBlock* host, int32_t dialog, int32_t item, const double& mm, bool select,
                               int16_t decimals);
// Lengths in metres.
double kx_dlg_get_item_metres(CallBackBlock* host, int32_t dialog, int32_t item);
double kx_dlg_get_item_millimetres(CallBackBlock* host, int32_t dialog, int32_t item);
// Metres shown as a coordinate with as many decimals as the value needs
// (fullPrecision) or at the document's precision.
void kx_dlg_set_item_metres(CallBackBlock* host, int32_t dialog, int32_t item, double metres, bool select,
                            bool fullPrecision = true);
// Millimetres by the host's dimension formatter (documentFormat), or as a
// coordinate of the value / 1000 at the document's precision.
void kx_dlg_set_item_millimetres(CallBackBlock* host, int32_t dialog, int32_t item, double mm, bool select,
                                 bool documentFormat = true);
// Coordinates: a length in millimetres plus (read) or minus (written) the
// user origin's x or y.
double kx_dlg_get_item_x_coordinate(CallBackBlock* host, int32_t dialog, int32_t item);
double kx_dlg_get_item_y_coordinate(CallBackBlock* host, int32_t dialog, int32_t item);
void kx_dlg_set_item_x_coordinate(CallBackBlock* host, int32_t dialog, int32_t item, const double& value,
                                  bool select);
void kx_dlg_set_item_y_coordinate(CallBackBlock* host, int32_t dialog, int32_t item, const double& value,
                                  bool select);
class KXXCoord;
void kx_dlg_get_item_coord(KXXCoord& out, CallBackBlock* host, int32_t dialog, int32_t item);
void kx_dlg_set_item_coord(CallBackBlock* host, int32_t dialog, int32_t item, const KXXCoord& value, bool select);
// Replaces the selected characters (first to last, both included) by the
// text, or inserts it at the selection's start; then, with select,
// selects first..last.
void kx_dlg_insert_text(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& text, bool select,
                        int16_t first, int16_t last);
// Enables or disables a control; a disabled control that had the focus
// gives it up.
void kx_dlg_set_item_enabled(CallBackBlock* host, int32_t dialog, int32_t item, bool enabled);
// Enables or disables a control (nothing below 1) keeping the focus where
// it was: enabling never pulls the focus away, disabling another control
// gives it back, and disabling the focused control moves it on to the next
// control that takes it (kx_dlg_focus_next). OK and Cancel never get it.
void kx_dlg_enable_item(CallBackBlock* host, int32_t dialog, int32_t item, bool enable);
// The focus given to an enabled, visible control of 1 or more: the host's
// answer, false otherwise.
bool kx_dlg_try_focus(CallBackBlock* host, int32_t dialog, int32_t item);
// The focus moved to the first control after item (up to item + 149) that
// takes it, else to the first from 3 to 199 other than item; left as it is
// when none does. With item below 1 only the second search runs.
void kx_dlg_focus_next(CallBackBlock* host, int32_t dialog, int32_t item);
int32_t kx_dlg_get_first_selected_row(CallBackBlock* host, int32_t dialog, int32_t item);
void kx_dlg_delete_all_list_items(CallBackBlock* host, int32_t dialog, int32_t item);
// Every column of a list browser, the first one as often as there are.
void kx_dlg_delete_all_columns(CallBackBlock* host, int32_t dialog, int32_t item);
// The column count (0 for an item below 1) and each column's width, -1
// where the host cannot tell; widths must hold count entries.
void kx_dlg_get_column_widths(CallBackBlock* host, int32_t dialog, int32_t item, int16_t widths[], int16_t* count);
// Every entry of a pull-down, last first.
void kx_dlg_delete_all_choices(CallBackBlock* host, int32_t dialog, int32_t item);
// The record a symbol display receives with the symbol's name.
#pragma pack(push, 1)
struct kx_symbol_preview {
  int32_t first = -1;
  int32_t second = -1;
  int32_t third = -1;
  int16_t view = 2;
  int16_t render_mode = 0;
  uint8_t fourth = 4;
  uint8_t pad1[3] = {0, 0, 0};
  int32_t fifth = 2;
  uint8_t sixth = 0;
};
#pragma pack(pop)
static_assert(offsetof(kx_symbol_preview, view) == 12 && offsetof(kx_symbol_preview, render_mode) == 14 &&
                  offsetof(kx_symbol_preview, fourth) == 16 && offsetof(kx_symbol_preview, fifth) == 20 &&
                  offsetof(kx_symbol_preview, sixth) == 24,
              "symbol preview record layout");
// Shows a symbol definition in a symbol display (nothing for a missing
// host, a dialog or item below 1, or no name).
void md_update_symbolpreview(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& name,
                             const kx_symbol_preview& preview);
// The same with the record of an update (first three -1, view 2, render
// mode 0), by name or by the symbol definition itself.
void md_update_symbolpreview(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& name);
void md_update_symbolpreview(CallBackBlock* host, int32_t dialog, int32_t item, KDObjectHandle symbol);

class wp_liste;
// The points of a curve into a KX point list: p0, p1, their midpoint, each
// inner point p2 .. p(n-2) twice, then the last one; undefined points are
// left out, and nothing is added for fewer than two.
void kx_polyline_add_curve_points(wp_liste& polyline, const WorldPt* points, int16_t n);
// The same for three to eight points given as (y, x) pairs.
void kx_polyline_add_curve_points(wp_liste& polyline, std::initializer_list<std::pair<double, double>> yx);

// The host's localised name of the parameter whose field index is the item
// id, shown in the control; nothing for a format that is not a plug-in
// object's parameters or a parameter without such a name.
void kx_dlg_show_parameter_name(int32_t dialog, KDObjectHandle format, int32_t item);

// Help texts of controls: as given, from a numbered table, from a named one.
void kx_dlg_set_help_text(int32_t dialog, int32_t item, const TXString& text);
void kx_dlg_set_help_text_from_ids(CallBackBlock* host, int32_t dialog, int32_t item, int32_t table, int32_t index);
void kx_dlg_set_help_text_from_table(CallBackBlock* host, int32_t dialog, int32_t item, const TXString& table,
                                     int32_t index);

// The face names of the installed font families, appended to out (nothing
// without a front window).
class kx_ps_array;
struct kx_ps;
struct kx_opacity_group;
class kx_opacity;
class text_adj_kram14;
class text_zabst_kram14;
void kx_enumerate_fonts(kx_ps_array& out);
bool kx_is_windows_version_at_least(uint16_t major, uint16_t minor, int16_t servicePack);
// The 16-bit RGB face colour of KX owner-drawn controls by the Windows version.
void kx_dialog_face_colour(double& red, double& green, double& blue);
// Text parsers: -9876 for an empty or unreadable text.
double kx_parse_plain_number(const TXString& text);
double kx_parse_real_text(const TXString& text);
// Two numbers split at the text's first blank (a text without one is 0 and
// the number); true when both read.
bool kx_parse_two_numbers(const TXString& text, double& first, double& second);

// ---- the dialog definition ----

class kx_dlg_def {
 public:
  enum { kLayout, kTextTable, kHelpTable, kTitleIndex, kHelpID, kCategory, kName, kCount };
  void set_layout(int32_t id) { s[kLayout] = TXString::FromInt64(id); }
  void set_layout(const TXString& t) { s[kLayout] = t; }
  void set_text_table(int32_t id) { s[kTextTable] = TXString::FromInt64(id); }
  void set_text_table(const TXString& t) { s[kTextTable] = t; }
  void set_help_table(int32_t id) { s[kHelpTable] = TXString::FromInt64(id); }
  void set_help_table(const TXString& t) { s[kHelpTable] = t; }
  void set_title_index(int32_t i) { s[kTitleIndex] = TXString::FromInt64(i); }
  void set_title_index(const TXString& t) { s[kTitleIndex] = t; }
  void set_help_id(const TXString& t) { s[kHelpID] = t; }
  void set_settings_category(const TXString& t) { s[kCategory] = clean_name(t); }
  void set_settings_name(const TXString& t) { s[kName] = clean_name(t); }
  // A dialog's saved settings are kept under its resource file and its
  // dialog name: the library's other names for the two texts above.
  void set_resource_file(const TXString& t) { set_settings_category(t); }
  void set_dialog_name(const TXString& t) { set_settings_name(t); }
  void clear() {
    for (auto& x : s) x.Clear();
  }
  // Letters A-Z and a-z, '/', and digits except in the first position.
  static TXString clean_name(const TXString& in);

  std::array<TXString, kCount> s;
};

void kx_show_dialog_alloc_error(const kx_dlg_def& def);

// ---- the name registry ----

struct kx_name_entry {
  int16_t count = 0;
  TXString name;
};

class kx_name_registry {
 public:
  bool add(const TXString& name);
  bool add_entry(const kx_name_entry& entry);
  const TXString* find(const TXString& name) const;
  void remove(const TXString& name);
  void clear();
  int16_t count() const { return fCount; }
  const kx_name_entry& at(int32_t i) const { return fEntries[size_t(i)]; }

 private:
  int16_t fCount = 0;
  std::array<kx_name_entry, 10> fEntries;
};
kx_name_registry& kx_dialog_names();

// ---- records of the tables ----

struct kx_registered_pulldown : kx_popup_slot {};

struct kx_list_entry {
  TXString text;
  bool selected = false;
  bool shown = true;
  TXString image;
};

struct kx_list_browser_entry {
  int32_t item = -1;
  int32_t unused[4] = {0, 0, -1, -1};
  uint8_t flag = 0;
  int16_t width_at_registration = -1, height_at_registration = -1;
  int16_t width_at_resize = -1, height_at_resize = -1;
  struct Column {
    uint8_t resizable = 1;
    int16_t width = -1;
  } columns[12];
  int32_t browser_width = -1, browser_height = -1;
  int16_t numbering_column = -1;
  double growth_share = 1.0;
};

struct kx_dimension_entry {
  int32_t kind = -1;
  double value = -9876.0;
  TXString text;
};

// ---- class groups and class pop-ups ----

// The standard class a class group is bound to: its key, up to six extra
// entries (name, display text) and the kind (1: in force).
struct kx_standard_class_record {
  TXString key;
  TXString text;
  std::array<std::pair<TXString, TXString>, 6> pairs;
  int32_t kind = 0;
};

// Whether a standard-class record binds now: kind 1 with a first extra
// entry, in a document that names its classes by a standard.
bool kx_standard_class_in_force(const kx_standard_class_record& r);
// The document's standard class name for a standard-class key; empty when
// the document uses no class-name standard or the lookup gives no name.
TXString kx_standard_class_name_for(const TXString& key);

class musterkram14;
class farbkram14;
class klassenkram14;
class linienkram14;
class ldkram14;
class lartkram14;
class kx_opacity;
class texturekram14;

// What a tree-list row shows in its attribute columns: the row's name and
// value, the text of the text column, a row state (set: the row is shown
// as inactive) and the attributes it points at (null: the column stays
// empty). The pointers are borrowed from the dialog.
struct kx_row_attributes {
  TXString name, text;
  int32_t value = 0;
  uint8_t row_state = 0;
  kx_standard_class_record standard;
  klassenkram14* klasse = nullptr;
  linienkram14* line = nullptr;
  ldkram14* weight = nullptr;
  lartkram14* style = nullptr;
  farbkram14* pen = nullptr;
  farbkram14* fill_colour = nullptr;
  musterkram14* pattern = nullptr;
  texturekram14* texture = nullptr;
  kx_opacity* opacity = nullptr;

  void clear() { *this = kx_row_attributes(); }
};

// A class attribute on a host class pop-up with an optional use-class
// check box; the key is the pop-up's item id. The class list offers the
// active class and the object's class as its two special entries. The
// record is the attribute groups' class pop-up; the dialog's class-group
// table, which defines how the dialog registers and reads it, adds the
// check box, its touched mark and the standard-class record.
struct kx_class_popup_info {
  klassenkram14 klasse;
  int32_t popup = -1, key = -1, returned_id = -1;
  bool enabled = true, filled = false;
  kx_klassen_popup content;
  kx_standard_class_record standard;
  int32_t check = -1;
  uint8_t check_touched = 0;

  kx_class_popup_info() { reset(); }
  // The attribute reset, ids -1, enabled, the class list reset with its
  // special entries' texts (16 the object's class, 17 the active class of
  // the attribute dialogs' strings).
  void reset();
  // The shown text of the class attribute.
  void text(CallBackBlock* host, TXString& out) const;
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
};

// A class attribute on a plain pull-down the dialog fills itself; it has no
// class list of its own. Its two further ids are the pull-down's entries of
// the active and the object's class; the dialog's class pop-up table adds
// the check box, its touched mark and the typed-name entry.
struct kx_class_popup_info2 {
  klassenkram14 klasse;
  int32_t popup = -1, key = -1, returned_id = -1;
  bool enabled = true, filled = false;
  int32_t check = -1;
  int32_t typed_entry = -1;
  uint8_t check_touched = 0;
  int32_t active_entry = -1, object_entry = -1;

  kx_class_popup_info2() { reset(); }
  void reset();
  void text(CallBackBlock* host, TXString& out) const;
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
  // The two extra ids: the pull-down's entries of the active and the
  // object's class.
  void reset_extra_ids() { active_entry = object_entry = -1; }
};

// Links an attribute group (kind 1 line, 2 fill, 3 text colour) to the
// class group whose class it follows.
struct kx_attr_link {
  int32_t class_key = -1, group = -1, kind = 0;
};

inline constexpr int32_t kKXClassGroups = 30;

// A record format's field: the format's and the field's name and three
// switches.
struct kx_record_field {
  TXString format_name, field_name;
  bool flag1 = false, flag2 = false, flag3 = false;

  kx_record_field() { reset(); }
  kx_record_field(const TXString& format, const TXString& field) : format_name(format), field_name(field) {}
  void reset() { *this = kx_record_field(TXString(), TXString()); }
  const TXString& get_format_name() const { return format_name; }
  void set_format_name(const TXString& name) { format_name = name; }
  const TXString& get_field_name() const { return field_name; }
  void set_field_name(const TXString& name) { field_name = name; }
  bool get_flag1() const { return flag1; }
  void set_flag1(bool on) { flag1 = on; }
  bool get_flag2() const { return flag2; }
  void set_flag2(bool on) { flag2 = on; }
  bool get_flag3() const { return flag3; }
  void set_flag3(bool on) { flag3 = on; }
};

// A record format and one of its fields chosen in two pull-downs; a name
// the document no longer has stays, shown as a special entry. Of the
// entries the dialog's record-format pairs keep (which define how the
// pull-downs are filled and read), the attribute groups name four; the two
// further ones (no formats at all, no fields) are the dialog's.
struct kx_record_field_popup_info {
  TXString format, field;
  uint8_t format_found = 0, field_found = 0;
  int32_t format_item = -1, field_item = -1;
  int32_t format_slot = -1, field_slot = -1;
  int32_t key = -1;
  bool enabled = true;
  int32_t missing_format_entry = -1, missing_field_entry = -1, no_format_entry = -1, empty_field_entry = -1,
          no_formats_entry = -1, no_fields_entry = -1;
  TXString missing_format_text, missing_field_text;
  std::unique_ptr<kx_param_array> formats, fields;
  bool show_parametric_formats = false, show_normal_formats = true;
  uint8_t no_format_chosen = 0;

  kx_record_field_popup_info() { reset(); }
  // As constructed: names empty, ids -1, enabled; the lists are kept.
  void reset();
  // The two lists release their content and are deleted.
  void free_lists();
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
  // The document's record formats of the kinds shown (parametric, normal),
  // by their shown (localized) names with the format name as key, sorted
  // by name when all went well.
  void collect_formats();
  // The fields of the named format with a name, shown by the localized
  // parameter name of a parametric format where the host has one.
  void collect_fields(const TXString& formatName);
};

inline constexpr int32_t kKXRecordPairs = 5;

// A layer attribute on a pull-down of the document's layers, with an
// optional entry for the active layer (shown with the placeholder text, text
// 2 of the layer strings) and a check box for its use flag; the check box
// and the active-layer entry are the dialog's layer pop-up table's, which
// defines how the dialog registers and reads the pop-up.
struct kx_layer_popup_info {
  ebenenkram14 layer;
  int32_t popup = -1, key = -1, returned_id = -1;
  bool enabled = true;
  int32_t slot = -1;
  TXString placeholder;
  int32_t check = -1;
  int32_t active_entry = -1;

  kx_layer_popup_info() { reset(); }
  // The attribute reset, ids -1, enabled, no slot, the placeholder text.
  void reset();
  // The placeholder when the attribute stands for every layer (flags 1 and
  // 2), else the layer's name.
  void text(TXString& out) const;
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
  void reset_slot() { slot = -1; }
};

inline constexpr int32_t kKXLayerPopups = 4;

// A wall style chosen from the document's styles, then those the default
// libraries offer (named with their folder when several were searched).
inline constexpr int32_t kKXWallStyleEntries = 500;
struct kx_wall_style_popup {
  TXString name;
  int32_t extra = 0;
  int32_t folder = -1;  // -1: a style of the document
  int32_t popup = -1, key = -1;
  uint8_t enabled = 0;
  int32_t entry_count = 0;
  std::array<int32_t, kKXWallStyleEntries> document_map{}, default_map{};
  std::array<std::pair<TXString, int32_t>, 20> folder_names;
  int16_t folder_name_count = 0;
};

inline constexpr int32_t kKXWallStylePopups = 4;
inline constexpr int32_t kKXOpacityGroups = 10;
inline constexpr int32_t kKXViewPopups = 10;
struct kx_view_popup_info;
struct kx_view_list;
struct kx_text_align_popup_info;
inline constexpr int32_t kKXTextAlignGroups = 12;
struct kx_line_spacing_popup_info;
inline constexpr int32_t kKXLineSpacingGroups = 12;
struct kx_code_popup_info;
inline constexpr int32_t kKXModePopups = 10;
struct kx_level_height_group;
struct kx_level_height;
inline constexpr int32_t kKXStoryBoundGroups = 4;
// A group of up to ten controls that a dialog keeps by position; it has no
// behaviour beyond recording whether it is enabled and shown.
struct kx_reserved_group {
  std::array<int32_t, 10> ids{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t key = -1;
  bool enabled = true;
  bool shown = true;
};
inline constexpr int32_t kKXReservedGroups = 30;
struct kx_font_group;
struct kx_appearance_group;
struct kx_forward_entry;
struct kx_numbering_group;
struct kx_text_color_group;
struct kx_line_group;
struct kx_fill_group;
class texturekram14;
class pfeilkram14;
class standardcluster14;
inline constexpr int32_t kKXTextColorGroups = 12;
inline constexpr int32_t kKXLineGroups = 12;
inline constexpr int32_t kKXFillGroups = 12;
inline constexpr int32_t kKXNumberingGroups = 12;
class erscheinungsort;
inline constexpr int32_t kKXLocationGroups = 2;
inline constexpr int32_t kKXForwardEntries = 12;
class fontkram14;
inline constexpr int32_t kKXFontGroups = 12;
inline constexpr int32_t kKXStandardSizes = 30;

// The display kind of a list-browser cell; 1 (nothing done) for an item
// below 1 or a negative row, column or kind.
int32_t kx_dlg_set_cell_display(CallBackBlock* host, int32_t dialog, int32_t item, int32_t row, int32_t column,
                                int32_t kind);

// ---- the dialog ----

inline constexpr uint32_t kKXDialogValid = 0x0CBF7F29;
inline constexpr int32_t kKXCachedItems = 3000;

class kx_lm_dlg : public YDFC::YDUI::YDDialog {
 public:
  kx_lm_dlg();
  ~kx_lm_dlg() override;

  // Set-up and running.
  void set_definition(const kx_dlg_def& def);
  void set_definition(const kx_dlg_def* def) {
    if (def) set_definition(*def);
  }
  int32_t run();
  void release_all();
  void attach(CallBackBlock* host, int32_t dialog, const TXString& layout, const TXString& textTable,
              const TXString& helpTable);
  void get_dialog_title(TXString& out);
  void set_dialog_title(const TXString& title);
  bool get_saved_int(const TXString& name, int32_t* value);
  void set_saved_int(const TXString& name, int32_t value);
  bool has_control(int32_t item) const;
  // Binds a control object made elsewhere to this dialog, unless another
  // control already holds its id; registered, not owned.
  void attach_control(YDFC::YDUI::YDControl* control);
  bool first_showing() const { return m_first_showing; }
  void set_help_id(const TXString& id);
  // Now (when the host dialog exists) or at set-up.
  void set_help_id(const TXString& id, bool applyNow);
  static kx_lm_dlg* kx_current_dialog();

  // The dispatcher.
  bool handle_event(kx_dlg_event& event);
  void dispatch_and_report(kx_dlg_event& event);

  // Hooks.
  virtual void hook_63() {}
  virtual void get_item_text_hook(TXString& out) { out.Clear(); }
  virtual bool pre_dispatch(kx_dlg_event&) { return true; }
  virtual void on_layout_created() {}
  virtual bool is_item_valid(int32_t item) { return item > 0; }
  virtual bool on_ok(kx_dlg_event&) { return true; }
  virtual bool on_cancel() { return true; }
  virtual bool on_setup() {
    m_ready = true;
    return true;
  }
  virtual bool on_setdown() { return true; }
  virtual bool on_item_event(kx_dlg_event&) { return true; }
  virtual bool on_event_12608(kx_dlg_event&) { return true; }
  virtual bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                             const TXString& helpTable);
  virtual void get_sub_dialog_text(int32_t, TXString& out) { out.Clear(); }
  virtual int32_t get_list_count(int32_t index);
  virtual void get_list_entry(int32_t index, int32_t entry, kx_list_entry& out);
  virtual void on_forwarded_event(kx_dlg_event&, int64_t) {}
  virtual bool accept_item(int32_t) { return true; }
  virtual kxerror check() { return kxerror(); }
  // Called after the style buttons took their states from a style support.
  virtual void on_style_record_applied(const YDFC::Tools::YDStyleSupport&) {}
  // Called by style_symbol with the style's parametric object.
  virtual void on_style_symbol(int32_t, KDObjectHandle, YDFC::Tools::YDStyleSupport&, int32_t) {}
  // True when the dialog painted the custom control itself.
  virtual bool paint_custom_control(int32_t, YDFC::YDUI::YDCustomCtrlDC&) { return false; }
  // Two hooks a derived dialog may fill; the base does nothing in them.
  virtual void hook_91() {}
  virtual void hook_92() {}

  // SDK overrides.
  void OnSetUpEvent() override;
  void OnSetDownEvent() override;
  // Creates and attaches the registered custom controls.
  void OnDDXInitialize() override { attach_custom_controls(); }
  void PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void OnDefaultButtonEvent() override;
  void OnCancelButtonEvent() override;
  void DispatchEvent(TControlID, YDFC::YDUI::YDDialogEventArgs&) override {}
  bool CreateDialogLayout() override;
  void OnHostEvent12612() override {}

  // Focus stack.
  void push_focus();
  void pop_focus();
  void reset_focus_stack();
  int32_t focus_depth() const { return m_ind_focus_stack; }

  // Enabling and showing with the focus kept (nothing for items below 1;
  // a label below 1 is ignored): the focus is saved before the change and
  // given back after it, except by hide_item_if_plain and by
  // show_and_enable switching on, which leave it to the host.
  void enable_item(int32_t item, bool enable);
  // The flag disables: what the hyperlink's account calls set_item_disabled.
  void set_item_enabled(int32_t item, bool disable);
  void disable_item(int32_t item);
  void set_enabled_plain(int32_t item, bool enable);
  void show_item(int32_t item, bool show);
  void hide_item(int32_t item);
  void hide_item_if(int32_t item, bool condition);
  void hide_item_if_plain(int32_t item, bool condition);
  // Shown and enabled both when the condition is false, hidden and
  // disabled when it is true.
  void hide_and_disable_if(int32_t item, bool condition);
  void show_and_enable(int32_t item, bool on);
  void show_and_enable_with_label(int32_t item, int32_t label, bool on);
  // Visibility and availability set apart: hidden before disabled, disabled
  // before shown, so that a control is never enabled while invisible except
  // when it is asked to be.
  void set_visible_enabled(int32_t item, bool visible, bool enabled);
  void set_shown_enabled(int32_t item, bool on);
  void set_shown_enabled_with_label(int32_t item, int32_t label, bool on);
  void set_visible_enabled_plain(int32_t item, bool visible, bool enabled);
  void set_visible_enabled_with_label(int32_t item, int32_t label, bool visible, bool enabled);
  // Each item of 1 or more, with the focus kept around each call.
  void enable_items(const std::vector<int32_t>& items, bool enable);
  void show_items(const std::vector<int32_t>& items, bool show);

  // The layer made active again when another one is active now.
  void restore_active_layer(KDObjectHandle layer);

  // Item values.
  void get_item_text(int32_t item, TXString& out);
  void set_item_text(int32_t item, const TXString& text, bool select = false);
  void select_item_text(int32_t item, bool select);
  int32_t get_item_int(int32_t item);
  void set_item_int(int32_t item, int32_t value, bool select = false);
  // The control's text as a real, without a unit conversion. The grade's
  // account has get_item_real multiply by 25.4 in an inch document, as the
  // way back of its set_item_millimetres, and the hyperlink's has
  // set_item_real/get_item_real show millimetres in document units; the
  // texts differ, and the dialog's own routines define that pair as
  // set_item_real_in_mode and get_item_real_in_mode (below), set_item_real
  // and get_item_real converting nothing, which holds.
  double get_item_real(int32_t item);
  // The control's value as a real: its text read as get_item_real reads it.
  double get_item_value(int32_t item) { return get_item_real(item); }
  void set_item_real(int32_t item, const double& value, bool select, int16_t decimals);
  bool get_item_bool(int32_t item);
  void set_item_bool(int32_t item, bool value);
  double get_item_length(int32_t item);
  void set_item_length(int32_t item, double mm, bool select);
  // With the document's units shown to `decimals` places.
  void set_item_length(int32_t item, double mm, bool select, int16_t decimals);
  // Exact-length cache: metres (kind 1) and millimetres (kind 2).
  double get_item_dimension(int32_t item);
  void set_item_dimension(int32_t item, double metres, bool select = false);
  double get_item_dimension_mm(int32_t item);
  void set_item_dimension_mm(int32_t item, double mm, bool select = false);
  // The coordinate form shows the metres with as many decimals as they need,
  // the document form the millimetres in the document's format; the text
  // shown is cached with the value either way.
  void set_item_dimension(int32_t item, double metres, bool select, bool coordinateForm);
  void set_item_dimension_mm(int32_t item, double mm, bool select, bool documentForm);
  // Through the SDK's edit-field object of the item (out unchanged when
  // there is none).
  void get_edit_text(int32_t item, TXString& out);
  void set_edit_text(int32_t item, const TXString& text, bool select);
  void get_selected_text(int32_t item, TXString& out);
  // A last below 0 stands for the length of the inserted text.
  void insert_text(int32_t item, const TXString& text, bool select, int16_t first, int32_t last);
  // The text of one control set into another (both 1 or more).
  void copy_item_text(int32_t from, int32_t to);
  double get_item_number(int32_t item);
  void set_item_number(int32_t item, const double& value, bool select);
  bool is_choice_selected(int32_t item, int32_t index);
  KXXCoord& get_item_coord(KXXCoord& out, int32_t item);
  void set_item_coord(int32_t item, const KXXCoord& value, bool select);
  bool get_dimension_record(int32_t item, kx_dimension_entry& out) const;
  // A copy (kind -1, the undefined value and no text when there is none).
  kx_dimension_entry get_dimension_record(int32_t item) const;
  // False for ids outside 1 to 2999; the record made on first use.
  bool set_dimension_record(int32_t item, const kx_dimension_entry& record);
  // The records take the texts the controls show now, so that the value
  // stands for the text as it is.
  void refresh_dimension_texts();
  void refresh_dimension_text(int32_t item);
  bool dimension_text_changed(int32_t item);
  // A length in millimetres shown divided by 25.4 and read back times 25.4
  // in an inch mode: what the grade's account calls set_item_millimetres
  // (and the inch round trip of its get_item_real).
  double get_item_real_in_mode(int32_t item);
  void set_item_real_in_mode(int32_t item, const double& value, bool select);
  void host_item_request(int32_t item);
  // Puts the name of detail level 1 to 3 into the control's text (its
  // parameter marker), focus preserved.
  void kx_detail_level_texts(int32_t item, int32_t level);

  // Registered pull-downs and radio groups.
  int32_t register_pulldown(int32_t item, const TXString& emptyText);
  int32_t register_pulldown_default(int32_t item);
  // The table by its name or its number (as decimal text); without an
  // empty-list text the default one. Also called fill_pulldown_from_list
  // where the grade's account speaks of it, and register_string_pulldown in
  // the hyperlink's; the dialog's own routines name it
  // register_table_pulldown, which holds.
  int32_t register_table_pulldown(int32_t item, const TXString& table, int32_t select, const TXString& emptyText);
  int32_t register_table_pulldown(int32_t item, int32_t table, int32_t select, const TXString& emptyText);
  int32_t register_table_pulldown(int32_t item, int32_t table, int32_t select);
  int32_t register_table_pulldown(int32_t item, const TXString& table, int32_t select);
  // The same for pull-downs whose entries carry images ("label\'image'"
  // in a table).
  int32_t register_image_pulldown(int32_t item, const TXString& emptyText);
  int32_t register_image_pulldown(int32_t item);
  int32_t register_table_image_pulldown(int32_t item, const TXString& table, int32_t select,
                                        const TXString& emptyText);
  int32_t register_table_image_pulldown(int32_t item, int32_t table, int32_t select, const TXString& emptyText);
  int32_t register_table_image_pulldown(int32_t item, int32_t table, int32_t select);
  int32_t register_table_image_pulldown(int32_t item, const TXString& table, int32_t select);
  // Also called fill_registered_pulldown where the hyperlink's account
  // speaks of it.
  void refill_pulldown(int32_t index, int32_t select = -1);
  void clear_pulldown(int32_t item);
  bool add_pulldown_entry(int32_t item, const kx_list_entry& entry);
  // Also called get_pulldown_selection where the grade's account speaks of
  // it; the dialog's own routines name it get_selected_choice.
  int32_t get_selected_choice(int32_t item);
  int32_t get_registered_choice(int32_t index);
  void select_choice(int32_t item, int32_t logical);
  void select_registered_choice(int32_t index, int32_t logical);
  int32_t pulldown_item(int32_t index) const;
  kx_registered_pulldown* pulldown_at(int32_t index) const;
  kx_registered_pulldown* find_pulldown(int32_t item) const;
  // The registered slot of the item's pull-down, -1 when it has none.
  int32_t pulldown_index(int32_t item) const;
  void set_entry_shown(int32_t index, int32_t entry, bool shown);
  // Every entry shown or hidden; the control is enabled accordingly (focus
  // kept) and, when shown, filled again.
  void set_all_entries_shown(int32_t index, bool shown);
  // The indices the dialog works with and those of the control, which
  // holds only the shown entries (-1 for a hidden entry or an unknown slot).
  int32_t pulldown_to_logical(int32_t index, int32_t control) const;
  int32_t pulldown_to_control(int32_t index, int32_t logical) const;
  // Class groups (host class pop-ups) and class pop-ups (pull-downs).
  int32_t register_class_group(int32_t popup, int32_t check);
  kx_class_popup_info* class_group_at(int32_t index) const;
  // The position of the group with this key, -1 when none; the group
  // itself (null when none).
  int32_t find_class_group(int32_t key) const;
  kx_class_popup_info* class_group_of(int32_t key) const;
  void get_class_group(int32_t key, klassenkram14& out);
  void set_class_group(int32_t key, const klassenkram14& value);
  void enable_class_group(int32_t key, bool on);
  void show_class_group(int32_t key, bool on);
  int32_t get_class_group_selection(int32_t key);
  void set_class_group_standard_class(int32_t key, const kx_standard_class_record& record);
  // The same for the class group of a line group (by key), a fill group
  // (by index 0..11) or a text-colour group (by key).
  void set_line_group_standard_class(int32_t lineKey, const kx_standard_class_record& record);
  void set_fill_group_standard_class(int32_t fillIndex, const kx_standard_class_record& record);
  void set_text_color_group_standard_class(int32_t textKey, const kx_standard_class_record& record);
  void read_class_group(kx_class_popup_info* group);
  bool link_class_group(int32_t classKey, int32_t group, int32_t kind);
  bool link_class_group_to_line_group(int32_t classKey, int32_t lineKey);
  bool link_class_group_to_fill_group(int32_t classKey, int32_t fillIndex);
  bool link_class_group_to_text_color_group(int32_t classKey, int32_t textKey);
  int32_t link_count() const { return m_link_count; }
  const kx_attr_link& link_at(int32_t i) const { return m_links[size_t(i)]; }
  int32_t register_class_popup(int32_t popup, int32_t check);
  int32_t find_class_popup(int32_t key) const;
  kx_class_popup_info2* class_popup_at(int32_t index) const;
  void get_class_popup(int32_t key, klassenkram14& out);
  void set_class_popup(int32_t key, const klassenkram14& value);
  void enable_class_popup(int32_t key, bool on);
  void show_class_popup(int32_t key, bool on);
  void read_class_popup(kx_class_popup_info2* entry);
  void build_class_list();
  const kx_class_array* class_list() const { return m_class_list.get(); }
  // Serves a control event of a class group or class pop-up; true when the
  // event was one of theirs.
  bool on_class_group_event(kx_dlg_event& event);
  // A linked attribute group takes over the class's attributes: a line
  // group (kind 1) whose pen, line or markers follow the class takes the
  // class's pen colours, weight, style and markers; a fill group (kind 2)
  // whose fill, colours or texture follow the class is rewritten with the
  // class's; a text-colour group (kind 3) takes the class's fill colours
  // and pattern (derived dialogs may serve more).
  virtual void apply_class_to_group(int32_t kind, int32_t group, const klassenkram14& klasse);
  void apply_class_to_line_group(int32_t lineKey, const klassenkram14& klasse);
  void apply_class_to_fill_group(int32_t fillIndex, const klassenkram14& klasse);
  void apply_class_to_text_color_group(int32_t textKey, const klassenkram14& klasse);
  // Record-format and field pop-up pairs.
  int32_t register_record_popups(int32_t formatItem, int32_t fieldItem, bool includePluginFormats,
                                 bool pluginFormatsOnly);
  int32_t register_record_popups_plain(int32_t formatItem, int32_t fieldItem) {
    return register_record_popups(formatItem, fieldItem, false, false);
  }
  int32_t find_record_popups(int32_t key) const;
  kx_record_field_popup_info* record_popups_at(int32_t index) const;
  void get_record_popups(int32_t key, kx_record_field_popup_info& out);
  void set_record_popups(int32_t key, const kx_record_field_popup_info& value);
  void enable_record_popups(int32_t key, bool on);
  void show_record_popups(int32_t key, bool on);
  void fill_format_popup(kx_record_field_popup_info* pair);
  void fill_field_popup(kx_record_field_popup_info* pair);
  void read_format_popup(kx_record_field_popup_info* pair);
  void read_field_popup(kx_record_field_popup_info* pair);
  void read_record_popups(kx_record_field_popup_info* pair);
  bool on_record_popup_event(kx_dlg_event& event);
  // Layer pop-ups: the document's layers, last listed first.
  int32_t register_layer_popup(int32_t popup, int32_t check);
  int32_t find_layer_popup(int32_t key) const;
  kx_layer_popup_info* layer_popup_at(int32_t index) const;
  void get_layer_popup(int32_t key, ebenenkram14& out);
  void set_layer_popup(int32_t key, const ebenenkram14& value);
  void enable_layer_popup(int32_t key, bool on);
  void show_layer_popup(int32_t key, bool on);
  void read_layer_popup(kx_layer_popup_info* popup);
  void build_layer_list();
  bool on_layer_popup_event(kx_dlg_event& event);
  // Wall-style pop-ups.
  int32_t register_wall_style_popup(int32_t popup);
  int32_t find_wall_style_popup(int32_t key) const;
  kx_wall_style_popup* wall_style_popup_at(int32_t index) const;
  void get_wall_style_popup(int32_t key, kx_wall_style_popup& out);
  void set_wall_style_popup(int32_t key, const kx_wall_style_popup& value);
  void enable_wall_style_popup(int32_t key, bool on);
  void show_wall_style_popup(int32_t key, bool on);
  void read_wall_style_popup(kx_wall_style_popup* popup);
  void build_wall_style_lists();
  bool on_wall_style_popup_event(kx_dlg_event& event);
  // Opacity groups: fill and pen percent each as slider and field, their
  // by-class boxes and the box that makes the pen follow the fill. Also
  // called add_opacity_group where the grade's account speaks of it; the
  // dialog's own routines name it register_opacity_group, which holds.
  int32_t register_opacity_group(int32_t fillLabel, int32_t fillSlider, int32_t fillField, int32_t fillUnit,
                                 int32_t fillByClass, int32_t penLabel, int32_t penSlider, int32_t penField,
                                 int32_t penUnit, int32_t penByClass, int32_t penLikeFill);
  int32_t find_opacity_group(int32_t key) const;
  kx_opacity_group* opacity_group_at(int32_t index) const;
  void get_opacity_controls(int32_t key, kx_opacity& out);
  void set_opacity_controls(int32_t key, const kx_opacity& value);
  void enable_opacity_group(int32_t key, bool on);
  void show_opacity_group(int32_t key, bool on);
  void read_opacity_controls(kx_opacity_group* group);
  bool on_opacity_event(kx_dlg_event& event);
  // Standard-view pop-ups: the fifteen views, or the dialog's own list.
  int32_t register_view_popup(int32_t item, const kx_view_list* custom);
  int32_t find_view_popup(int32_t key) const;
  kx_view_popup_info* view_popup_at(int32_t index) const;
  void get_view_popup(int32_t key, int32_t& out);
  void set_view_popup(int32_t key, int32_t code);
  void read_view_popup(kx_view_popup_info* popup);
  void enable_view_popup(int32_t key, bool on);
  void show_view_popup(int32_t key, bool on);
  bool on_view_popup_event(kx_dlg_event& event);
  // Text-alignment groups, keyed by the pull-down's id.
  int32_t register_text_align_group(int32_t popup, int32_t check);
  int32_t find_text_align_group(int32_t key) const;
  kx_text_align_popup_info* text_align_group_at(int32_t index) const;
  void get_text_align_group(int32_t key, text_adj_kram14& out);
  void set_text_align_group(int32_t key, const text_adj_kram14& value);
  void enable_text_align_group(int32_t key, bool on);
  void show_text_align_group(int32_t key, bool on);
  bool on_text_align_event(kx_dlg_event& event);
  // Line-spacing groups, keyed by the pull-down's id; the last entry is the
  // custom spacing, edited in the core library's dialog.
  int32_t register_line_spacing_group(int32_t popup, int32_t check);
  int32_t find_line_spacing_group(int32_t key) const;
  kx_line_spacing_popup_info* line_spacing_group_at(int32_t index) const;
  void get_line_spacing_group(int32_t key, text_zabst_kram14& out);
  void set_line_spacing_group(int32_t key, const text_zabst_kram14& value);
  void enable_line_spacing_group(int32_t key, bool on);
  void show_line_spacing_group(int32_t key, bool on);
  bool on_line_spacing_event(kx_dlg_event& event);
  bool edit_custom_line_spacing(const text_zabst_kram14& value);
  // Mode pop-ups: entries of host string list 4070, each a 16-bit value.
  int32_t register_mode_popup(int32_t item);
  int32_t find_mode_popup(int32_t key) const;
  kx_code_popup_info* mode_popup_at(int32_t index) const;
  void get_mode_popup(int32_t key, int16_t& out);
  void set_mode_popup(int32_t key, int32_t value);
  void read_mode_popup(kx_code_popup_info* popup);
  void enable_mode_popup(int32_t key, bool on);
  void show_mode_popup(int32_t key, bool on);
  bool on_mode_popup_event(kx_dlg_event& event);
  // Story-bound groups: the top and bottom of an object as levels of a
  // story plus offsets, with the resulting elevations and height shown.
  int32_t register_story_bound(int32_t topPopup, int32_t bottomPopup, int32_t topOffset, int32_t bottomOffset,
                               int32_t topElevation, int32_t bottomElevation, int32_t height);
  int32_t find_story_bound(int32_t key) const;
  kx_level_height_group* story_bound_at(int32_t index) const;
  kxerror check_story_bound(int32_t key, kx_level_height& out);
  void set_story_bound(int32_t key, const kx_level_height& value);
  void enable_story_bound(int32_t key, bool on);
  void show_story_bound(int32_t key, bool on);
  void refresh_story_bound(kx_level_height_group* group);
  void reselect_story_bound(kx_level_height_group* group);
  void write_story_offsets(kx_level_height_group* group);
  void update_story_displays(kx_level_height_group* group);
  bool on_story_bound_event(kx_dlg_event& event);
  // Reserved groups: the next position, -9876 when 30 exist; enabling and
  // showing only record the flag.
  int32_t register_reserved_group();
  int32_t find_reserved_group(int32_t key) const;
  kx_reserved_group* reserved_group_at(int32_t index) const;
  void enable_reserved_group(int32_t key, bool on);
  void show_reserved_group(int32_t key, bool on);
  // Font groups: font, size and style pull-downs of one font attribute;
  // the key is the group's position.
  int32_t register_font_group(int32_t fontItem, int32_t useFontItem, int32_t sizeItem, int32_t useSizeItem,
                              int32_t styleItem, int32_t useStyleItem, bool noCheckBoxes);
  int32_t font_group_index(int32_t index) const;
  kx_font_group* font_group_at(int32_t index) const;
  void get_font_group(int32_t index, fontkram14& out);
  void set_font_group(int32_t index, const fontkram14& value);
  void fill_font_popup(kx_font_group* group);
  void fill_size_popup(kx_font_group* group);
  void fill_style_popup(kx_font_group* group);
  bool on_font_event(kx_dlg_event& event);
  bool on_font_popup_event(kx_dlg_event& event, kx_font_group* group);
  bool on_size_event(kx_dlg_event& event, kx_font_group* group);
  bool on_style_event(kx_dlg_event& event, kx_font_group& group);
  // The dialog's standard sizes in points (the twenty defaults once).
  void ensure_standard_sizes();
  void add_standard_size(int32_t points);
  int32_t find_standard_size(int32_t points) const;
  int32_t standard_size_count() const { return m_standard_size_count; }
  int32_t standard_size_at(int32_t i) const {
    return i >= 0 && i < m_standard_size_count ? m_standard_sizes[size_t(i)] : -1;
  }
  void custom_size_text(const kx_font_group* group, TXString& out);
  void custom_style_text(const kx_font_group* group, TXString& out);
  // The core library's dialogs; a cancelled size dialog gives -9876.
  void edit_custom_font_size(int32_t points, int16_t& out);
  bool edit_custom_font_style(int32_t code, int32_t& out);
  // Appearance-location groups: nine position buttons 1 to 9 (consecutive
  // ids make one radio group), the offsets and their off switch.
  int32_t register_location_group(const std::array<int32_t, 9>& positions, int32_t xItem, int32_t yItem,
                                  int32_t checkItem);
  kx_appearance_group* location_group_at(int32_t index) const;
  int32_t find_location_group(int32_t index) const;
  void get_location_group(int32_t index, erscheinungsort& out);
  void set_location_group(int32_t index, const erscheinungsort& value);
  void enable_location_group(int32_t index, bool on);
  void show_location_group(int32_t index, bool on);
  bool on_location_event(kx_dlg_event& event);
  bool location_position_step(kx_appearance_group& group, int32_t item);
  bool location_check_step(kx_appearance_group& group);
  void enable_location_controls(const kx_appearance_group& group);
  // Text-colour groups: the text colour and the text's background.
  int32_t register_text_color_group(int32_t enableItem, int32_t classCheck, int32_t classPopup, int32_t fillCheck,
                                    int32_t typePulldown, int32_t patternCheck, int32_t pattern, int32_t label,
                                    int32_t foreColour, int32_t backColour, int32_t textColourCheck,
                                    int32_t textColour, int32_t swap, int32_t item13, int32_t item14,
                                    int32_t solidCheck, int32_t solidColour, uint8_t option);
  // The first twelve of those and the option; items 12 to 16 absent.
  int32_t register_text_color_group_short(int32_t enableItem, int32_t classCheck, int32_t classPopup,
                                          int32_t fillCheck, int32_t typePulldown, int32_t patternCheck,
                                          int32_t pattern, int32_t label, int32_t foreColour, int32_t backColour,
                                          int32_t textColourCheck, int32_t textColour, uint8_t option);
  int32_t register_text_color_items(int32_t enableItem, const std::array<int32_t, 16>& items, uint8_t option);
  kx_text_color_group* text_color_group_at(int32_t index) const;
  int32_t find_text_color_group(int32_t key) const;
  void get_text_color_group(int32_t key, klassenkram14& klasse, musterkram14& background, farbkram14& text,
                            farbkram14& colours);
  void set_text_color_group(int32_t key, const klassenkram14& klasse, const musterkram14& background,
                            const farbkram14& text, const farbkram14& colours);
  void set_text_color_group_active(int32_t key, bool on);
  void set_text_color_group_class(int32_t key, const klassenkram14& klasse);
  void set_text_color_group_name(int32_t key, const TXString& name);
  void refresh_text_color_group_class(kx_text_color_group* group);
  void write_text_color_group(kx_text_color_group* group);
  void update_text_color_group_enabling(kx_text_color_group* group);
  bool on_text_color_group_event(kx_dlg_event& event);
  // Line groups: a pen's colour, line kind, line pop-up, class and arrow
  // heads in up to fourteen controls. Where the grade's account speaks of
  // add_attribute_group, set_attribute_group / get_attribute_group and the
  // one-colour set_colour_group / get_colour_group, the dialog's own
  // routines name them register_line_group, set_line_group / get_line_group
  // and set_line_group_pen / get_line_group_pen, and those names hold.
  int32_t register_line_group(int32_t enableItem, int32_t classPopup, int32_t classCheck, int32_t kindItem,
                              int32_t extraItem, int32_t lineItem, int32_t lineCheck, int32_t colourItem,
                              int32_t colourCheck, int32_t arrow1, int32_t arrow1Check, int32_t arrow2,
                              int32_t arrow2Check, int32_t optionItem, bool arrowChecks);
  kx_line_group* line_group_at(int32_t index) const;
  int32_t find_line_group(int32_t key) const;
  void get_line_group(int32_t key, standardcluster14& out, pfeilkram14* out1, pfeilkram14* out2);
  void get_line_group_pen(int32_t key, standardcluster14& out) { get_line_group(key, out, nullptr, nullptr); }
  void set_line_group(int32_t key, const standardcluster14& in, const pfeilkram14* in1, const pfeilkram14* in2);
  void set_line_group_pen(int32_t key, const standardcluster14& in);
  void set_line_group_modes(int32_t key, int32_t flags);
  void set_line_group_active(int32_t key, bool on);
  void set_line_group_class(int32_t key, const klassenkram14& klasse);
  void set_line_group_name(int32_t key, const TXString& name);
  void refresh_line_group(kx_line_group* group);
  void update_line_group_enabling(kx_line_group* group);
  void refresh_line_group_class(kx_line_group* group);
  bool on_line_group_event(kx_dlg_event& event);
  // Fill groups: a whole fill with its colours, texture and class, the
  // resources offered in thumbnail lists (items in kx_fill_group's order).
  int32_t register_fill_group(const std::array<int32_t, 18>& items);
  kx_fill_group* fill_group_at(int32_t index) const;
  void set_fill_group_values(int32_t index, const klassenkram14* klasse, const musterkram14* fill,
                             const farbkram14* colours, const texturekram14* texture);
  void get_fill_group(int32_t index, klassenkram14* klasse, musterkram14* fill, farbkram14* colours,
                      texturekram14* texture);
  void set_fill_group(int32_t index, const kx_fill_group& from);
  void set_fill_group_content_name(int32_t index, const TXString& name);
  void set_fill_group_object_class_name(int32_t index, const TXString& name);
  bool on_fill_group_event(kx_dlg_event& event);
  void update_fill_group_panes(int32_t index);
  void show_fill_group_texture(kx_fill_group* group);
  // The class the fill group follows: the class key of the last fill link
  // to it, -1 when none.
  int32_t class_key_of_fill_group(int32_t index) const;
  bool link_line_and_fill_groups(int32_t lineKey, int32_t fillIndex);
  // The thumbnail lists of fill groups (list: kx_fill_group::List).
  void fill_resource_list(kx_fill_group& group, int32_t list);
  // 1-based position of the resource of a fill kind (3 hatch, 4 tile,
  // 5 gradient, 6 image, 8 texture) in its list; -1 when absent.
  int32_t find_in_resource_list(int32_t kind, const kx_fill_group& group) const;
  void select_in_resource_list(kx_fill_group& group, int32_t list);
  void take_resource_selection(kx_fill_group& group, int32_t list);
  // Numbering groups: a start text and an integer field.
  int32_t register_numbering_group(int32_t textItem, int32_t intItem);
  kx_numbering_group* numbering_group_at(int32_t index) const;
  int32_t find_numbering_group(int32_t index) const;
  void get_numbering_group(int32_t index, kx_nummerierung& out);
  void get_numbering_group_checked(int32_t index, kx_nummerierung& out, bool& badText, bool& badNumber);
  void read_numbering_group(kx_numbering_group& group, bool& badText, bool& badNumber);
  void set_numbering_group(int32_t index, const kx_nummerierung& value);
  void enable_numbering_group(int32_t index, bool on);
  void show_numbering_group(int32_t index, bool on);
  bool on_numbering_event(kx_dlg_event& event);
  // Forwarding entries: events of the item reach on_forwarded_event.
  int32_t register_forward_entry(const kx_forward_entry& entry);
  int32_t find_forward_entry(int32_t key) const;
  const kx_forward_entry* forward_entry_at(int32_t index) const;
  bool dispatch_forward_entry(kx_dlg_event& event);
  // Edge alignment of up to eight items (ids below 1 are skipped).
  void align_bottom_edges_to_group(const std::array<int32_t, 8>& items, int16_t group);
  void align_right_edges_to_group(const std::array<int32_t, 8>& items, int16_t group);
  // The five-id form (the other three absent), under its two names.
  void align_right_edges_to_group(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int16_t group);
  void align_five_right_edges_to_group(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int16_t group) {
    align_right_edges_to_group(a, b, c, d, e, group);
  }
  // The symbol preview of an image item.
  void update_symbol_preview(int32_t item, KDObjectHandle symbol);
  void update_symbol_preview_by_name(int32_t item, const TXString& name);
  // The dialog's font list, enumerated once.
  void ensure_font_list();
  kx_ps_array* font_list() { return m_font_list.get(); }
  void font_name_at(int32_t index, TXString& out) const;
  int32_t font_count() const;
  int32_t add_radio_group(int32_t first, int32_t last, int32_t selected);
  int32_t get_radio_group_selection(int32_t group);
  int32_t find_radio_group(int32_t item) const;
  void select_radio(int32_t item);

  // List browsers.
  bool register_list_browser(int32_t item);
  // The item when it is (or now got) registered, else -1.
  int32_t register_list_browser_id(int32_t item);
  void set_all_columns_resizable(int32_t item, bool on);
  // The header from a string table by key: a table named by a number above
  // 1 or by a name longer than two characters, else no header.
  bool insert_column_from_table(int16_t column, int32_t item, const TXString& table, const TXString& key,
                                int16_t width, int32_t kind, int32_t displayKind, int16_t option);
  bool insert_column_from_index(int16_t column, int32_t item, const TXString& table, int16_t index, int16_t width,
                                int32_t kind, int32_t displayKind, int16_t option);
  // The row whose number column holds the number (the number itself
  // without a number column, for a negative number or when none does).
  int32_t find_row_by_number(int32_t item, int32_t number);
  // Every row numbered by its own index.
  void renumber_rows(int32_t item);
  int32_t get_cell_int(int32_t item, int32_t row, int32_t column);
  void set_cell_int(int32_t item, int32_t row, int32_t column, int32_t value);
  kx_list_browser_entry* find_list_browser(int32_t item);
  void seed_list_browser_sizes();
  void set_column_resizable(int32_t item, int32_t column, bool on);
  void set_growth_share(int32_t item, double share);
  // Whether cell and header clicks of the browser reach on_item_event.
  void set_list_browser_flag(int32_t item, bool on);
  void read_column_widths(int32_t item);
  void resize_list_browsers();
  bool insert_column(int16_t column, int32_t item, const TXString& header, int16_t width, int32_t kind,
                     int32_t displayKind, int16_t option);
  bool insert_column_from_ids(int16_t column, int32_t item, int32_t table, int32_t index, int16_t width,
                              int32_t kind, int32_t displayKind, int16_t option);
  bool insert_numbering_column(int32_t item);
  bool insert_row(int32_t item, int32_t row, int32_t number, const TXString& text);
  void delete_row(int32_t item, int32_t row);
  int32_t get_row_count(int32_t item);
  int32_t get_column_count(int32_t item);
  void delete_all_list_items(int32_t item);
  int32_t get_first_selected_row(int32_t item);
  int32_t get_selected_count(int32_t item);
  void get_selected_range(int32_t item, int32_t* first, int32_t* last);
  void set_row_number(int32_t item, int32_t row, int32_t number);
  int32_t get_row_number(int32_t item, int32_t row);
  void get_cell_text(int32_t item, int32_t row, int32_t column, TXString& out);
  void set_cell_text(int32_t item, int32_t row, int32_t column, const TXString& text);
  // A cell's flag and its three 16-bit values, passed to the host as given
  // (their meaning is the host's); the row forms set every column of the
  // row. Nothing for an item below 1 or a negative row or column.
  void set_cell_flag(int32_t item, int32_t row, int32_t column, bool flag);
  void set_row_flags(int32_t item, int32_t row, bool flag);
  void set_cell_values(int32_t item, int32_t row, int32_t column, int16_t a, int16_t b, int16_t c);
  void set_row_values(int32_t item, int32_t row, int16_t a, int16_t b, int16_t c);
  // A cell's option, passed to the host as given; nothing for an item below
  // 1 or a negative row or column.
  void set_cell_option(int32_t item, int32_t row, int32_t column, int16_t value);
  // Attribute cells: an attribute shown through the host's cell display
  // kinds, colours and patterns (by class: the given image alone).
  void set_cell_text_only(int32_t item, int32_t row, int32_t column);
  void set_cell_line_pattern(int32_t item, int32_t row, int32_t column, int16_t pattern, int32_t lineValue,
                             bool byClass, int32_t image);
  void set_cell_fill(int32_t item, int32_t row, int32_t column, const musterkram14* fill, const farbkram14* colours,
                     int32_t image);
  void set_cell_colour(int32_t item, int32_t row, int32_t column, const farbkram14* colour, int32_t image = -1);
  void set_cell_line_type(int32_t item, int32_t row, int32_t column, const linienkram14* line, int32_t image);
  void set_cell_pen_pattern(int32_t item, int32_t row, int32_t column, const linienkram14* line, int32_t image);
  void set_cell_line_style(int32_t item, int32_t row, int32_t column, const lartkram14* style, int32_t image);

  // Temporary resources: what the dialog brought into the document. At its
  // release those that no object of the document uses are deleted again.
  // The index of the entry, its copy in out; -1 (out reset) when none.
  int32_t find_temporary_resource(int16_t type, const TXString& name, kx_ps& out) const;
  void add_temporary_resource(int16_t type, const TXString& name);
  void remove_temporary_resource(int16_t type, const TXString& name);
  // Every name of `after` that `before` lacks and the document holds.
  void add_new_resources(const zubehoerliste& after, const zubehoerliste& before);
  void remove_temporary_resources();
  int32_t temporary_resource_count() const;

  // Item rectangles: a cache of each control's rectangle (ids 1 to 2999),
  // read from the host once and again after every move or resize, so that a
  // sequence of adjustments works on the rectangle the last one produced.
  bool get_item_rect(int32_t item, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
  bool load_item_info(int32_t item);
  // The cache record of an id from 0 to 2999 (made, not yet read, on first
  // use); null for any other id.
  kx_rect_info* get_item_info(int32_t item);
  // Reads every control from first to last (ids below 1 skipped).
  void load_item_info_range(int32_t first, int32_t last);
  // The record as known or read now; out is invalid with -1 edges and the
  // answer false when the rectangle cannot be read.
  bool get_item_layout_info(int32_t item, kx_rect_info& out);
  int32_t get_item_center_x(int32_t item);
  int32_t get_item_center_y(int32_t item);
  void move_item_by(int32_t item, int32_t dx, int32_t dy);
  void set_item_rect(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // Moves the control so that its anchor point (1 top-left ... 9
  // bottom-right, read like a keypad) lies at (x, y).
  void move_item_anchor_to(int32_t item, int32_t x, int32_t y, int32_t anchor);
  void center_horizontally(int32_t a, int32_t b);
  void center_vertically(int32_t a, int32_t b);
  // b to f each centred vertically on a.
  void center_vertically_all(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
  void center_on(int32_t a, int32_t b) {
    center_vertically(a, b);
    center_horizontally(a, b);
  }
  // The ids above 0 moved (or, stretched, resized) so that their right or
  // left edges lie at the greatest one among them; each record is read
  // again after its move.
  void align_right_edges(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  void align_right_edges(const int32_t* ids, int32_t n);
  void align_left_edges(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  void align_left_edges(const int32_t* ids, int32_t n);
  void stretch_left_edges(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
  void stretch_left_edges(const int32_t* ids, int32_t n);
  // Every control (the first two always, the others when above 0) gets the
  // greatest left and the greatest right edge among them.
  void align_columns(const int32_t (&ids)[8]);
  // Takes a rectangle as the control's without moving it: its record, null
  // for an id without a cache entry.
  kx_rect_info* store_item_rect(int32_t item, int32_t left, int32_t top, int32_t right, int32_t bottom);
  // The rectangle shrunk by one pixel on every side (-1 each when unknown).
  bool get_item_inner_rect(int32_t item, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom);
  bool get_item_inner_rect(int32_t item, kx_rect_info& out);
  // The cached size less 2 each way (-3, -3 when unknown).
  void get_item_inner_size(int32_t item, int32_t* width, int32_t* height);
  // One edge replaced: the control is resized.
  void set_item_left(int32_t item, int32_t value);
  void set_item_right(int32_t item, int32_t value);
  void set_item_top(int32_t item, int32_t value);
  void set_item_bottom(int32_t item, int32_t value);
  void set_item_width(int32_t item, int32_t width);
  // Width plus delta when that stays at least 1; bottom plus delta.
  void grow_item_width(int32_t item, int32_t delta);
  void grow_item_height(int32_t item, int32_t delta);
  // Moved, size kept, so that the named edge lies at the value.
  void move_item_left_to(int32_t item, int32_t value);
  void move_item_right_to(int32_t item, int32_t value);
  void move_item_top_to(int32_t item, int32_t value);
  void move_item_bottom_to(int32_t item, int32_t value);
  // Widens the drawing rectangle in one direction to the aspect of the
  // control's inner area.
  void fit_rect_to_item(int32_t item, double& x1, double& y1, double& x2, double& y2);
  // When b's left lies less than gap right of a's right, both move apart by
  // half the shortfall (truncated); c and d follow a and b.
  void spread_apart(int32_t a, int32_t b, int32_t gap = 10);
  void spread_apart_with(int32_t a, int32_t b, int32_t c, int32_t d, int32_t gap = 10);
  void keep_left_of(int32_t a, int32_t b);
  void keep_right_of(int32_t a, int32_t b);
  void place_left_of(int32_t a, int32_t b);
  void place_right_of(int32_t a, int32_t b);
  void match_horizontal_edges(int32_t a, int32_t b);
  void match_vertical_edges(int32_t a, int32_t b);
  // The ids up to the first below 1, each centred on a and placed gap
  // beyond the previous one (right, left or below).
  void row_beside(int32_t a, int32_t gap, const int32_t (&ids)[6], bool right);
  void row_right_of(int32_t a, int32_t gap, const int32_t (&ids)[6]) { row_beside(a, gap, ids, true); }
  void row_left_of(int32_t a, int32_t gap, const int32_t (&ids)[6]) { row_beside(a, gap, ids, false); }
  void column_below(int32_t a, int32_t gap, const int32_t (&ids)[6], bool aligned = false);
  void column_below_aligned(int32_t a, int32_t gap, const int32_t (&ids)[6]) { column_below(a, gap, ids, true); }
  // The label a centred on b at b's left; b then 10 pixels right of a.
  void put_label_before(int32_t a, int32_t b);
  // The greatest edge among the known ids of at least 1; -1 when none.
  int32_t max_left(const int32_t* ids, int32_t n);
  int32_t max_right(const int32_t* ids, int32_t n);
  int32_t max_bottom(const int32_t* ids, int32_t n);
  // Every bottom (resizing, or moving) or right to the greatest one.
  void align_bottoms(const int32_t* ids, int32_t n);
  void align_bottoms_by_moving(const int32_t* ids, int32_t n);
  void align_rights(const int32_t* ids, int32_t n);
  // The same for up to five ids (-1 for none).
  void align_bottoms(int32_t a, int32_t b = -1, int32_t c = -1, int32_t d = -1, int32_t e = -1) {
    const int32_t ids[5] = {a, b, c, d, e};
    align_bottoms(ids, 5);
  }
  void align_bottoms_by_moving(int32_t a, int32_t b = -1, int32_t c = -1, int32_t d = -1, int32_t e = -1) {
    const int32_t ids[5] = {a, b, c, d, e};
    align_bottoms_by_moving(ids, 5);
  }
  void align_rights(int32_t a, int32_t b = -1, int32_t c = -1, int32_t d = -1, int32_t e = -1) {
    const int32_t ids[5] = {a, b, c, d, e};
    align_rights(ids, 5);
  }
  // The ids of at least 1, in order, into six slots (the rest -1).
  static void collect_ids(const int32_t (&ids)[5], int32_t (&out)[6], int32_t* n);

  // Tree lists (at most six): a registered list browser shown as groups
  // with child rows; a click on a group's node opens or closes it. The
  // dialog gives the content through the get_list_* operations below; the
  // key is the list's item id.
  int32_t register_tree_list(int32_t item, const kx_tree_options* options);
  kx_tree_list* find_tree_list(int32_t item) const;
  kx_tree_list* tree_list_at(int32_t index) const;
  // The columns: numbering, check, node, name and text as the options say,
  // then the attribute columns of the column set (1 class, 2-16 fill, 256
  // pen colour, 64 line style, 128 line weight, 0x30000 opacity, 32 texture).
  void setup_tree_columns(int32_t key, int32_t columnSet);
  // Asks the dialog for the groups and children and shows them.
  void build_tree(kx_tree_list* tree);
  void rebuild_tree(int32_t key) { build_tree(find_tree_list(key)); }
  void rebuild_tree_and_renumber(int32_t key);
  // Draws one row; a non-empty override renames the row.
  void fill_tree_row(int32_t key, int32_t row, const TXString& override);
  void redraw_tree_row(int32_t key, int32_t row) { fill_tree_row(key, row, TXString()); }
  bool get_tree_row_attributes(int32_t key, int32_t row, kx_row_attributes& out);
  bool get_tree_header_attributes(int32_t key, int32_t row, kx_row_attributes& out);
  int32_t get_tree_row_id(int32_t key, int32_t row) const;
  void get_tree_open_states(int32_t key, int32_t n, uint8_t* byOrder, uint8_t* byIndex, int16_t* count) const;
  void get_tree_column_widths(int32_t key, int16_t* widths) const;
  void enable_tree_list(int32_t key, bool on);
  void show_tree_list(int32_t key, bool on);
  // A list-browser event of a tree list: the check and node columns
  // answered; true when the event was one of a tree list's.
  bool on_tree_list_event(kx_dlg_event& event);
  // The content of the tree lists, given by the dialog.
  virtual void get_list_columns(int32_t key, int16_t* widths);
  virtual int32_t get_list_row_count(int32_t) { return 0; }
  virtual void get_list_row(int32_t, int32_t, kx_list_row&) {}
  virtual void get_list_child(int32_t, int32_t, int32_t, int32_t* value, int16_t* rowId, TXString& text) {
    *value = 0;
    *rowId = -1;
    text.Clear();
  }
  virtual void get_row_attributes(int32_t, int16_t, kx_row_attributes& out) { out.clear(); }
  virtual void on_list_group_toggled(int32_t, kx_tree_node*, uint8_t*) {}
  virtual void get_list_check(int32_t, int16_t, bool* ticked) { *ticked = false; }
  virtual void set_list_check(int32_t, int16_t, bool) {}

  // Controls made from code: each takes its label (where it has one) and
  // its help text from the text and help tables at the index of its item
  // id; ids below 1 make nothing and answer false.
  bool add_static_text(int32_t item, int32_t width = -1);
  bool add_static_text(int32_t item, const TXString& text, int32_t width);
  bool add_centered_text(int32_t item, int32_t width = -1);
  bool add_centered_text(int32_t item, const TXString& text, int32_t width);
  bool add_edit_text(int32_t item, int16_t width);
  bool add_pull_down(int32_t item, uint16_t width);
  bool add_enhanced_pull_down(int32_t item, int16_t width, bool showIcon);
  bool add_check_box(int32_t item);
  bool add_check_group_box(int32_t item, bool hasFrame);
  bool add_group_box(int32_t item, bool hasFrame, bool withLabel = true);
  bool add_list_box(int32_t item, uint16_t width, int32_t height, bool multiple);
  // False (and no help text) when the browser cannot be registered.
  bool add_list_browser(int32_t item, uint16_t width, int32_t height);
  bool add_push_button(int32_t item);
  bool add_push_button(int32_t item, const TXString& text);
  bool add_radio_button(int32_t item);
  bool add_radio_button(int32_t item, const TXString& text);
  bool add_radio_group_box(int32_t item, bool hasFrame);
  bool add_swap_control(int32_t item);
  bool add_swap_pane(int32_t item, int32_t pane);
  bool add_symbol_display(int32_t item, const TXString& symbol, const kx_symbol_preview& preview);
  // The record built from five numbers: the first three, the render mode
  // and the view.
  bool add_symbol_display(int32_t item, const TXString& symbol, int16_t first, int16_t second, int16_t third,
                          int16_t renderMode, int16_t view);
  // An image button showing the by-style image.
  bool add_by_style_button(int32_t item);
  // The name of the resource selected in the item's thumbnail pop-up;
  // empty when none is selected or the item is below 1.
  void get_selected_resource_name(int32_t item, TXString& out);
  bool set_first_layout_item(int32_t item);
  bool set_first_group_control(int32_t group, int32_t item);
  // Layout chains with indent and spacing 0; a link with an id below 1 is
  // skipped and the chain goes on (callers pass -1 for unused places).
  void set_right_item(int32_t a, int32_t b, int32_t c = -1, int32_t d = -1, int32_t e = -1, int32_t f = -1);
  void set_below_item(int32_t a, int32_t b, int32_t c = -1, int32_t d = -1, int32_t e = -1, int32_t f = -1);
  void set_first_group_item(int32_t group, int32_t b, int32_t c = -1, int32_t d = -1, int32_t e = -1,
                            int32_t f = -1);
  void chain_below(const int32_t* ids, int32_t n);
  void chain_below(std::initializer_list<int32_t> ids) { chain_below(ids.begin(), int32_t(ids.size())); }
  void chain_right(const int32_t* ids, int32_t n);
  void chain_right(std::initializer_list<int32_t> ids) { chain_right(ids.begin(), int32_t(ids.size())); }
  void first_group_then_below(int32_t group, int32_t a, int32_t b = -1, int32_t c = -1, int32_t d = -1,
                              int32_t e = -1);
  void place_rows(int32_t a, int32_t b, int32_t c, int32_t d = -1, int32_t e = -1, int32_t f = -1, int32_t g = -1,
                  int32_t h = -1, int32_t l = -1, int32_t m = -1, int32_t o = -1);

  // Texts of controls from the dialog's text and help tables; control texts
  // only for ids above 0, set with the focus kept. Parameterised texts lose
  // their placeholder sections and get six parameters.
  void set_help_context(int16_t context) { m_help_context = context; }
  int16_t help_context() const { return m_help_context; }
  void gradient_help_id(TXString& out) const;
  void image_help_id(TXString& out) const;
  void hatch_help_id(TXString& out) const;
  void tile_help_id(TXString& out) const;
  void font_style_help_id(TXString& out) const;
  void font_size_help_id(TXString& out) const;
  void line_spacing_help_id(TXString& out) const;
  void set_item_help(int32_t item);
  void set_item_help_from(int32_t item, int32_t table, int32_t index);
  void set_item_help_from(int32_t item, const TXString& table, int32_t index);
  void set_item_help_text(int32_t item, const TXString& text);
  void set_item_help_params(int32_t item, const TXString& p1 = {}, const TXString& p2 = {}, const TXString& p3 = {},
                            const TXString& p4 = {}, const TXString& p5 = {}, const TXString& p6 = {});
  void set_item_help_by_number(int32_t item, int16_t n);
  void set_item_help_by_key(int32_t item, const TXString& key);
  void set_item_text_params(int32_t item, const TXString& p1 = {}, const TXString& p2 = {}, const TXString& p3 = {},
                            const TXString& p4 = {}, const TXString& p5 = {}, const TXString& p6 = {});
  void set_item_text_by_number(int32_t item, int32_t n);
  void set_item_text_by_key(int32_t item, const TXString& key);
  // Also called show_unit_text where the grade's account speaks of it, and
  // set_length_unit_label in the hyperlink's; the dialog's own routines name
  // it set_unit_label.
  void set_unit_label(int32_t item);
  bool uses_inch_units() const;

  // Style buttons: states by control id (0 by instance, 1 by style, 2 mixed
  // for group buttons), group buttons kept consistent with their
  // parameters, and states carried between the buttons and a style support.
  // Unknown ids do nothing (queries answer 0).
  void add_style_button(int32_t button, int32_t value, const TXString& parameter, int32_t link1, int32_t link2,
                        int32_t link3, int32_t link4);
  int16_t get_style_state(int32_t id);
  bool is_by_style(int32_t id) { return get_style_state(id) == 1; }
  bool is_by_instance(int32_t id) { return get_style_state(id) == 0; }
  bool is_mixed(int32_t id) { return get_style_state(id) == 2; }
  void set_style_state(int32_t id, int16_t state);
  void set_by_style(int32_t id) { set_style_state(id, 1); }
  void set_by_instance(int32_t id) { set_style_state(id, 0); }
  void set_mixed(int32_t id) { set_style_state(id, 2); }
  void set_style_state_from_flags(int32_t id, bool byStyle, bool mixed);
  void toggle_group_state(int32_t id);
  void clear_linked_parameters(int32_t id);
  void clear_linked_controls(int32_t id);
  void clear_style_links(int32_t id);
  int32_t find_style_button(const TXString& parameter) const;
  bool style_values_editable() const;
  bool is_style_dialog() const { return IsEditingStyle(); }
  void apply_style_support(const YDFC::Tools::YDStyleSupport& support);
  void write_style_state(int32_t id);
  void update_group_state(int32_t id, const TXStringArray& parameters);
  void apply_group_state(int32_t id, const TXStringArray& parameters);
  void load_style_states(const TXStringArray& parameters, const YDFC::Tools::YDStyleSupport& support);
  // Only while editing a style: the symbol definition of kind `type` the
  // style provides for (a, b) loaded into a style support and handed to
  // on_style_symbol with the button and the value.
  void style_symbol(int32_t button, int16_t type, int32_t value, int32_t a, int32_t b);

  // Custom controls (at most ten): item ids registered before the data is
  // initialised, their controls created and attached then.
  kxerror enable_kx_event_handling(int item);
  // Forgets the registrations without deleting anything.
  void forget_custom_controls();
  void delete_custom_controls();
  void attach_custom_controls();
  // The registration of an item (ids of 0 or less never match), under two
  // names, and the control registered for it; null when none.
  kx_custom_control_reg* custom_control_registration(int32_t item) const;
  kx_custom_control_reg* find_custom_control_registration(int32_t item) const {
    return custom_control_registration(item);
  }
  kx_custom_control* find_custom_control(int32_t item) const;
  int32_t custom_control_count() const { return m_anz_custom_controls; }

  // Size memory: greater than 0 remembers the dialog's size and lists.
  int32_t m_size_memory = 0;
  size_safer m_size_safer;
  // Switches the size memory on under the data name nameIndex of table
  // 14549, with one list (item 0 or more) or up to twelve.
  void enable_size_memory(int16_t listItem, int16_t columnCount, int16_t nameIndex);
  void enable_size_memory_lists(const int16_t (&items)[kKXSizeSaferLists],
                                const int16_t (&columnCounts)[kKXSizeSaferLists], int16_t nameIndex);
  // Defaults stored (where 0 or more) and saved only while no dialog width
  // is saved: the user's sizes stay.
  void set_size_memory_defaults(const int16_t (&widths)[kKXSizeSaferLists][kKXSizeSaferColumns], int16_t width,
                                int16_t height, const int16_t (&sortColumns)[kKXSizeSaferLists],
                                const int16_t (&sortDirections)[kKXSizeSaferLists]);

  int32_t dialog_id() const { return m_dialog_id; }
  CallBackBlock* host() const { return m_host; }
  bool ready() const { return m_ready; }
  bool in_event() const { return m_in_event; }
  // Suppresses (or lets through) the events that changes from code cause;
  // answers the state before.
  bool suppress_events(bool on) {
    const bool before = m_in_event;
    m_in_event = on;
    return before;
  }
  int32_t unit_mode() const { return m_unit_mode; }
  const kx_dlg_def& definition() const { return m_definition; }
  // The dialog's string file name (empty when it has none).
  const TXString& text_table() const { return m_text_table; }

 protected:
  // Raises m_in_event for a scope and restores it.
  class EventGuard {
   public:
    explicit EventGuard(kx_lm_dlg& d) : fDialog(d), fSaved(d.m_in_event) { d.m_in_event = true; }
    ~EventGuard() { fDialog.m_in_event = fSaved; }

   private:
    kx_lm_dlg& fDialog;
    bool fSaved;
  };
  void fill_from_table(kx_registered_pulldown& record);
  int32_t register_table_pulldown_as(int32_t item, const TXString& table, int32_t select, const TXString& emptyText,
                                     bool images);
  // The entry of a group table at a position, null outside it.
  template <class T, size_t N>
  static T* table_at(const std::array<std::unique_ptr<T>, N>& table, int32_t index) {
    return index >= 0 && index < int32_t(N) ? table[size_t(index)].get() : nullptr;
  }
  kx_dimension_entry* dimension_entry(int32_t item, bool create);
  // 0 right edges moved, 1 left edges moved, 2 left edges stretched.
  void align_edges(const int32_t* ids, int32_t n, int mode);
  // The control's text as shown, cached with the value written.
  void store_shown_dimension(int32_t item, double value, int32_t kind);
  double exact_read(int32_t item, int32_t kind);
  void exact_write(int32_t item, double value, int32_t kind, bool select);

  int32_t m_dialog_id = -1;
  CallBackBlock* m_host = nullptr;
  bool m_ready = false;
  bool m_in_event = false;
  int16_t m_dialog_width = 0, m_dialog_height = 0;
  uint32_t m_valid = kKXDialogValid;
  int32_t m_unit_mode = 1;
  bool m_first_showing = false;
  TXString m_registry_name;
  TXString m_help_id;
  int16_t m_help_context = -1;
  std::array<kx_focus_memo, 10> m_focus_stack;
  int32_t m_ind_focus_stack = 0;
  int32_t m_pulldown_count = 0;
  std::array<std::unique_ptr<kx_registered_pulldown>, 100> m_pulldowns;
  int32_t m_radio_count = 0;
  std::array<std::array<int32_t, 3>, 50> m_radio_groups;
  int32_t m_list_count = 0;
  std::array<kx_list_browser_entry, 12> m_lists;
  std::unique_ptr<std::array<std::unique_ptr<kx_dimension_entry>, kKXCachedItems>> m_dimensions;
  TXString m_layout_name, m_text_table, m_help_table;
  kx_dlg_def m_definition;
  bool m_definition_set = false;
  std::array<std::unique_ptr<kx_tree_list>, 6> m_trees;
  std::unique_ptr<kx_ps_array> m_temporary;  // entries: resource name, host object type as kind
  std::unique_ptr<std::array<kx_rect_info, kKXCachedItems>> m_item_rects;
  std::array<std::unique_ptr<kx_class_popup_info>, kKXClassGroups> m_class_groups;
  int32_t m_class_group_count = 0;
  std::array<std::unique_ptr<kx_class_popup_info2>, kKXClassGroups> m_class_popups;
  int32_t m_class_popup_count = 0;
  std::array<kx_attr_link, kKXClassGroups> m_links;
  int32_t m_link_count = 0;
  std::unique_ptr<kx_class_array> m_class_list;
  std::array<std::unique_ptr<kx_record_field_popup_info>, kKXRecordPairs> m_record_pairs;
  int32_t m_record_pair_count = 0;
  std::array<std::unique_ptr<kx_layer_popup_info>, kKXLayerPopups> m_layer_popups;
  int32_t m_layer_popup_count = 0;
  std::unique_ptr<kx_ps_array> m_layer_ps_array;
  std::array<std::unique_ptr<kx_wall_style_popup>, kKXWallStylePopups> m_wall_style_popups;
  int32_t m_wall_style_popup_count = 0;
  std::unique_ptr<kx_ps_array> m_wandstil_ps_array, m_wandstil_vorgaben_ps_array;
  int32_t m_wall_style_folders_searched = 0;
  std::array<std::unique_ptr<kx_opacity_group>, kKXOpacityGroups> m_opacity_groups;
  int32_t m_opacity_group_count = 0;
  std::array<std::unique_ptr<kx_view_popup_info>, kKXViewPopups> m_view_popups;
  int32_t m_view_popup_count = 0;
  std::array<std::unique_ptr<kx_text_align_popup_info>, kKXTextAlignGroups> m_text_align_groups;
  int32_t m_text_align_group_count = 0;
  std::array<std::unique_ptr<kx_line_spacing_popup_info>, kKXLineSpacingGroups> m_line_spacing_groups;
  int32_t m_line_spacing_group_count = 0;
  std::array<std::unique_ptr<kx_code_popup_info>, kKXModePopups> m_mode_popups;
  int32_t m_mode_popup_count = 0;
  std::array<std::unique_ptr<kx_level_height_group>, kKXStoryBoundGroups> m_story_bounds;
  int32_t m_story_bound_count = 0;
  std::array<std::unique_ptr<kx_reserved_group>, kKXReservedGroups> m_reserved_groups;
  int32_t m_reserved_group_count = 0;
  std::array<std::unique_ptr<kx_font_group>, kKXFontGroups> m_font_groups;
  int32_t m_font_group_count = 0;
  std::unique_ptr<kx_ps_array> m_font_list;
  std::array<int32_t, kKXStandardSizes> m_standard_sizes{};
  std::array<std::unique_ptr<kx_appearance_group>, kKXLocationGroups> m_location_groups;
  int32_t m_location_group_count = 0;
  std::array<std::unique_ptr<kx_numbering_group>, kKXNumberingGroups> m_numbering_groups;
  int32_t m_numbering_group_count = 0;
  std::array<std::unique_ptr<kx_text_color_group>, kKXTextColorGroups> m_text_color_groups;
  int32_t m_text_color_group_count = 0;
  std::array<std::unique_ptr<kx_line_group>, kKXLineGroups> m_line_groups;
  int32_t m_line_group_count = 0;
  std::array<std::unique_ptr<kx_fill_group>, kKXFillGroups> m_fill_groups;
  int32_t m_fill_group_count = 0;
  void write_fill_group(kx_fill_group& group);
  void write_fill_pattern_popup(kx_fill_group& group, bool withColours);
  void fill_style_chosen(kx_fill_group& group, int32_t kind);
  void texture_type_chosen(kx_fill_group& group, int32_t type);
  void update_fill_pane(kx_fill_group& group);
  void update_fill_texture_list(kx_fill_group& group);
  void read_fill_pattern_popup(kx_fill_group& group);
  void read_fill_texture_list(kx_fill_group& group);
  void edit_fill_resource(kx_fill_group& group, int32_t item);
  std::unique_ptr<std::array<kx_forward_entry, kKXForwardEntries>> m_forward_entries;
  int32_t m_forward_entry_count = 0;
  int32_t m_standard_size_count = 0;
  int32_t m_anz_custom_controls = 0;
  std::array<kx_custom_control_reg*, kKXMaxCustomControls> m_custom_control_ptr{};

 public:
  // The preview symbols of the dialog's image controls (control id, symbol).
  std::vector<std::pair<int32_t, KDObjectHandle>> m_preview_symbols;
  // The preview symbol drawn for the control; null when none or below 1.
  KDObjectHandle get_item_image(int32_t item) const;
  // Deletes every preview symbol (without undo) and empties the list; the
  // dialog does it at set-down.
  void delete_preview_symbols();
  // The control's size in pixels (-1 when unknown); dialogs that lay out
  // their controls themselves answer it their own way, and the inner size
  // follows what they answer.
  virtual void get_item_size(int32_t item, int32_t* width, int32_t* height);
  void get_item_size(int32_t item, int32_t& width, int32_t& height) const {
    const_cast<kx_lm_dlg*>(this)->get_item_size(item, &width, &height);
  }
};

/*
 * Runs the railing's settings dialog on a copy of the settings record and hands the copy back when
 * the user confirms. One field table moves values between the copy and the controls page by page,
 * the checks judge the copy, and the event handler reads the touched page, couples dependent
 * values and then has the preview symbol rebuilt. Because enabling, images, checks and preview all
 * work from the copy, a control must be read into it before they run. A stored default can replace
 * the copy, whole or with chosen groups kept. Symbols brought in from the library are tracked by
 * name, so that leaving the dialog can remove them.
 */
#include "GZMainDialog.h"

#include <cmath>

#include "GZPositionDialogs.h"
#include "GZPositions.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdiagnostics.h"
#include "kx/kxcorebridge.h"
#include "kx/kxfilepath.h"
#include "kx/kxgeom2d.h"
#include "ydfc/math/HostMatrix.h"
#include "kx/kxhoststate.h"
#include "kx/kxtipdialog.h"
#include "kx/kxhostvars.h"
#include "kx/kxmembers.h"
#include "kx/kxnames.h"
#include "kx/kxsymbolchooser.h"
#include "kx/kxstringfiles.h"
#include "kx/kxtreelist.h"
#include "kx/kxdlgrecords.h"
#include "kx/kxattrwalk.h"
#include "kx/kxnumeric.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace {

// Dialog item numbers used in several places. kPages is the list of page names whose row picks the
// pane of kPaneSwap; kPreview shows the preview symbol, and the two pop-ups beside it set its view
// and render mode.
constexpr int32_t kPages = 4, kPaneSwap = 400, kPreview = 10, kViewPopup = 7, kRenderPopup = 9;
constexpr int32_t kAttributeList = 301;
// The number that stands for an empty numeric field. It is an ordinary negative double, so
// arithmetic on it gives a value that no longer compares as undefined: -9876 less 0.04 is
// -9876.04, and Set takes that for a real entry. Test with Set before calculating.
constexpr double kUndefined = -9876.0;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// The comparison has a tolerance of 1e-10, so a marker that comes back from a control with a tiny
// rounding difference still counts as empty.
bool Set(double v) { return std::fabs(v - kUndefined) > 1e-10; }
// For sizes and spacings that must be greater than zero. Distances and extensions for which 0 is a
// sensible entry go through ValidOrZero instead; both refuse the undefined marker.
bool Valid(double v) { return Set(v) && v > 0; }
bool ValidOrZero(double v) { return Set(v) && v >= 0; }

using GZ = gelaender_zaun;

// The five macros fill one table row each: item, kind letter, page, string table, flag bit,
// pointer to a short member, pointer to a double member. The kind letter decides which of the last
// three transfer_page uses, so a row with the wrong letter would go through a null member pointer
// or an empty bit.
#define GZ_C(item, page, bit) {item, 'C', page, 0, bit, nullptr, nullptr}
#define GZ_P(item, page, table, field) {item, 'P', page, table, 0, &GZ::field, nullptr}
#define GZ_D(item, page, field) {item, 'D', page, 0, 0, nullptr, &GZ::field}
// A whole number kept in a short member; transfer_page guards the narrowing from the control's
// 32-bit value.
#define GZ_I(item, page, field) {item, 'I', page, 0, 0, &GZ::field, nullptr}
// Also a double like kind D, but moved through the real-number control calls instead of the
// dimension ones. The two end angles use it, since they are not lengths.
#define GZ_R(item, page, field) {item, 'R', page, 0, 0, nullptr, &GZ::field}

// The order of the rows matters when a page is read: each row sees the flags that earlier rows
// have just stored. The row of item 123 (posts at corners) stands before that of item 330 (corner
// alignment), whose reading depends on that flag. Pop-up members count from 1 while the control's
// entries count from 0, so a stored 4 shows as entry 3.
const gz_settings_field kFields[] = {
    GZ_P(29, 0, 13005, m_pop_basis_anzeigeart),
    GZ_C(50, 1, GZ_HANDRAIL),
    GZ_P(52, 1, 13006, m_pop_handlauf_profil),
    GZ_D(54, 1, m_et_durchmesser_rund_handlauf),
    GZ_D(56, 1, m_et_breite_rechteck_handlauf),
    GZ_D(58, 1, m_et_hoehe_rechteck_handlauf),
    GZ_D(60, 1, m_et_durchmesser_achteck_handlauf),
    GZ_P(63, 1, 13007, m_pop_handlauf_hoehe),
    GZ_D(64, 1, m_et_hoehe_handlauf),
    GZ_C(65, 1, GZ_HANDRAIL_ENDS_AT_POSTS),
    GZ_D(71, 1, m_et_hor_anfang_handlauf),
    GZ_D(72, 1, m_et_schraeg_anfang_handlauf),
    GZ_D(78, 1, m_et_hor_ende_handlauf),
    GZ_D(79, 1, m_et_schraeg_ende_handlaufe),
    GZ_C(98, 2, GZ_POST_ENDS_IN_PLAN),
    GZ_P(99, 2, 13007, m_pop_pfosten_hoehe),
    GZ_P(100, 2, 13008, m_pop_pfosten_groubbox),
    GZ_C(101, 2, GZ_POSTS_IN_PLAN),
    GZ_D(103, 2, m_hoehe_pfosten),
    GZ_P(106, 2, 13009, m_pop_prof_pfosten),
    GZ_D(108, 2, m_et_durchmesser_rund_pfosten),
    GZ_D(110, 2, m_et_breite_rechteck_pfosten),
    GZ_D(112, 2, m_et_hoehe_rechteck_pfosten),
    GZ_D(114, 2, m_et_durchmesser_achteck_pfosten),
    GZ_C(121, 2, GZ_POST_AT_START),
    GZ_C(122, 2, GZ_POST_AT_END),
    GZ_C(123, 2, GZ_POSTS_AT_CORNERS),
    GZ_P(124, 2, 13010, m_pop_abst_pfosten),
    GZ_D(125, 2, m_et_abst_pfosten_ca),
    GZ_D(126, 2, m_et_abst_pfosten_fix),
    GZ_I(127, 2, m_et_abst_pfosten_anzahl),
    GZ_C(130, 2, GZ_POST_OVERHANG),
    GZ_P(132, 2, 13011, m_pop_boden_ist_pfosten),
    GZ_D(134, 2, m_et_hoehe_ueberst_pfosten),
    GZ_D(136, 2, m_et_abst_ueberst_pfosten),
    GZ_C(138, 2, GZ_POST_PAIRS_AT_CORNERS),
    GZ_D(140, 2, m_et_abst_2_eckpkte_pfosten),
    GZ_D(143, 2, m_et_abst_startpkt_pfosten),
    GZ_D(145, 2, m_et_abst_endpkt_pfosten),
    GZ_C(148, 2, GZ_ATTACHMENT_ENDS_IN_PLAN),
    GZ_C(149, 2, GZ_ATTACHMENTS_IN_PLAN),
    GZ_P(152, 2, 13012, m_pop_wand_ist_pfosten),
    GZ_P(154, 2, 13013, m_pop_prof_befest_wand),
    GZ_D(156, 2, m_et_durchmesser_rund_rechteck_wandbef_pfosten),
    GZ_D(158, 2, m_et_hoehe_rechteck_wandbef_pfosten),
    GZ_D(160, 2, m_et_abstand_rechteck_wandbef_pfosten),
    GZ_C(162, 2, GZ_WALL_AT_START),
    GZ_C(163, 2, GZ_WALL_AT_END),
    GZ_C(164, 2, GZ_WALL_PAIRS_AT_CORNERS),
    GZ_P(165, 2, 13014, m_pop_abst_wandbef_pfosten),
    GZ_D(166, 2, m_et_abst_wandbef_pfosten_ca),
    GZ_D(167, 2, m_et_abst_wandbef_pfosten_fix),
    GZ_I(168, 2, m_et_abst_wandbef_pfosten_anzahl),
    GZ_D(172, 2, m_et_abst_2_befestigungen_bei_eckpkt_wandbef),
    GZ_D(175, 2, m_et_abst_startpkt_wandbef),
    GZ_D(177, 2, m_et_abst_endpkt_wandbef),
    GZ_P(330, 2, 13042, m_align_post_angle),
    GZ_C(196, 3, GZ_NO_INFILL_ACROSS_CORNERS),
    GZ_C(198, 3, GZ_INFILL),
    GZ_C(199, 3, GZ_INFILL_ENDS_AT_POSTS),
    GZ_P(201, 3, 13015, m_gb_pop_rahmentyp_rahmen_scheibe),
    GZ_C(202, 3, GZ_FRAME_TOP),
    GZ_C(203, 3, GZ_FRAME_BOTTOM),
    GZ_C(204, 3, GZ_FRAME_SIDES),
    GZ_D(207, 3, m_et_abst_handlauf_rahmen_scheibe),
    GZ_D(210, 3, m_et_abst_boden_rahmen_scheibe),
    GZ_P(212, 3, 13016, m_pop_form_rahmen_scheibe),
    GZ_D(214, 3, m_et_breite_rahmen_scheibe),
    GZ_D(216, 3, m_et_hoehe_rahmen_scheibe),
    GZ_C(221, 3, GZ_BARS_HORIZONTAL),
    GZ_C(222, 3, GZ_BARS_VERTICAL),
    GZ_C(223, 3, GZ_BARS_DIAGONAL),
    GZ_P(225, 3, 13017, m_pop_form_staebe_rahmen_scheibe),
    GZ_D(227, 3, m_et_stabdicke_rahmen_scheibe),
    GZ_D(229, 3, m_et_stabtiefe_rahmen_scheibe),
    GZ_D(231, 3, m_et_max_abst_rahmen_scheibe),
    GZ_R(253, 4, m_et_winkel_anfang_anfang_ende),
    GZ_R(255, 4, m_et_winkel_ende_anfang_ende),
};

#undef GZ_C
#undef GZ_P
#undef GZ_D
#undef GZ_I
#undef GZ_R

// Reads one text from a string table by index. The tables used here are indexed from 1, as in the
// loop that fills the page list from entries 1 to 6.
TXString Text(int16_t table, int16_t index) {
  TXString out;
  kx_get_string_ids(gHostCallBack, out, table, index);
  return out;
}

// The fixed description of the dialog: layout, texts, help and the names under which its settings
// are filed. edit_settings sets it before run, since run takes no arguments of its own.
kx_dlg_def Definition() {
  kx_dlg_def def;
  def.set_layout(13002);
  def.set_text_table(13003);
  def.set_help_table(13002);
  def.set_title_index(3);
  def.set_help_id(TXString("KXRailingSettingsDialogHelpID"));
  def.set_settings_category(TXString("Handrail_Fence"));
  def.set_settings_name(TXString("Settings_Dialog"));
  return def;
}

bool Among(int32_t item, std::initializer_list<int32_t> items) {
  for (int32_t i : items)
    if (i == item) return true;
  return false;
}

const TXString kImages("balustrade/Images/dlg_preview/");

}  // namespace

// Gives other code the same table the dialog works from, so the field list exists once. The
// pointer is to static data and needs no release; count may be null when the caller does not want
// the length.
const gz_settings_field* gz_settings_fields(int32_t* count) {
  if (count) *count = int32_t(sizeof(kFields) / sizeof(kFields[0]));
  return kFields;
}

Main_Dlg::Main_Dlg() { init_members(); }
Main_Dlg::~Main_Dlg() = default;

// Puts the dialog into a defined state before edit_settings fills in the real settings and object.
// The keys start at -1, meaning not registered yet, and the object at null, which the rest of the
// class takes as a railing that does not exist yet.
void Main_Dlg::init_members() {
  // The dialog's account calls this the record's reset; the record's own
  // account names it set_defaults, and the record's name holds.
  m_copy.set_defaults();
  m_class_key = m_start_radio = m_end_radio = m_attribute_list_key = m_view_key = m_render_key = -1;
  // A cleared flag means that a symbol list still has to be attached to its pop-up.
  // show_symbol_lists sets flags 1, 3 and 5 as it attaches the lists.
  for (bool& attached : m_attached) attached = false;
  m_changed = m_count_edit = m_closed = false;
  m_object = nullptr;
  for (symbol_list* list : {&m_handrail_symbols, &m_post_symbols, &m_post_3d_symbols}) {
    list->imported.Clear();
    list->last.Clear();
  }
  create_content_lists();
}


// The caller's record is read at the start and written only when run answers 1, so a cancelled
// dialog leaves it as it was. The object may be null: the settings are then edited without a
// railing, and the preview draws a sample run.
bool Main_Dlg::edit_settings(gelaender_zaun& settings, KDObjectHandle object) {
  Main_Dlg dialog;
  dialog.set_definition(Definition());
  dialog.m_copy.copy_from(settings);
  dialog.m_object = object;
  // The KX dialog dumps (which write nothing) around the handling of the
  // railing object the dialog edits.
  kx_dump_dialog(gHostCallBack, &dialog, TXString("0 h_obj handler_custom"), nullptr);
  if (object) {
    // Whether the path is closed is read once, before the dialog opens. A closed path has no free
    // start or end, and update_enabling treats the start and end items accordingly. Without an
    // object or a path m_closed stays false.
    KDObjectHandle path = YDFC::YDObjects::YDParametricObj(object).GetPathObject();
    dialog.m_closed = path && YDFC::YDObjects::YDPolygon2DObj(path).IsClosed();
  }
  kx_dump_dialog(gHostCallBack, &dialog, TXString("1 h_obj handler_custom"), nullptr);
  const int32_t answer = dialog.run();
  kx_dump_dialog(gHostCallBack, &dialog, TXString("2 h_obj handler_custom"), nullptr);
  if (answer != 1) return false;
  settings.copy_from(dialog.m_copy);
  return true;
}

// ---- set-up, OK, Cancel ----

bool Main_Dlg::on_setup() {
  // The order of these steps matters. Lists and pop-ups must be registered before a page writes
  // into them, and the symbols named by the settings must be in the document before their lists
  // are shown. The heights are coupled after the page is shown, because couple_heights overwrites
  // its controls, and the preview comes after the values have settled.
  init_page_lists();
  init_popups();
  // The profile symbols the settings name come from their library folders
  // when the document lacks them.
  import_used_symbols();
  init_symbol_lists();
  show_current_page();
  // Item -1 stands for no item. With force set, the branch for settings that need no correction
  // writes both modes and both heights to their controls.
  couple_heights(-1, true);
  update_enabling();
  update_preview();
  show_images();
  set_help_id(TXString("KXRailingSettingsDialogHelpID"), true);
  return true;
}

void Main_Dlg::init_page_lists() {
  register_list_browser(kPages);
  insert_column_from_ids(0, kPages, 13000, 1, 104, 1, 2, 1);
  set_column_resizable(kPages, 0, false);
  gSDK->ConfigureListBrowser(m_dialog_id, kPages, false, 0, 0, false, false);
  delete_all_list_items(kPages);
  // Rows count from 0 and texts from 1, so row 0 takes text 1 and row 5 takes text 6. The row
  // number is also the page number stored in m_akt_zeile_lb and the pane number of kPaneSwap.
  for (int16_t i = 1; i <= 6; ++i) insert_row(kPages, i - 1, i - 1, Text(13004, i));
  // A stored page outside 0 to 5 would select no row and match no page, so it falls back to the
  // first one. take_over_default does the same for the page that comes with a default.
  if (m_copy.m_akt_zeile_lb < 0 || m_copy.m_akt_zeile_lb > 5) m_copy.m_akt_zeile_lb = 0;
  gSDK->SetListBrowserSelection(m_dialog_id, kPages, m_copy.m_akt_zeile_lb, m_copy.m_akt_zeile_lb, true);
  // The attribute list: a tree of seven groups without headers, one row
  // per attribute set of the drawn parts (row id 2z + 2).
  kx_tree_options options;
  options.set_main_title(Text(13001, 1));
  options.set_column_b(false);
  options.set_column_c(false, TXString());
  gSDK->ConfigureListBrowser(m_dialog_id, kAttributeList, false, 0, 0, false, false);
  m_attribute_list_key = int16_t(register_tree_list(kAttributeList, &options));
  // The tree is set up only when its registration gave a key; with kKXUndefinedInt the columns and
  // rows are left alone.
  if (m_attribute_list_key != kKXUndefinedInt) {
    setup_tree_columns(kAttributeList, 1023);
    rebuild_tree(kAttributeList);
    // Clicks in the rows reach on_item_event, which opens the set.
    set_list_browser_flag(kAttributeList, true);
  }
  gSDK->SetListBrowserSelection(m_dialog_id, kAttributeList, 0, 0, true);
}

void Main_Dlg::init_popups() {
  register_pulldown_default(23);
  fill_default_list();
  // The stored display kind counts from 1 and the pop-up from 0, hence the minus 1 here and at the
  // other table pull-downs.
  register_table_pulldown(29, 13005, m_copy.m_pop_basis_anzeigeart - 1);
  m_class_key = int16_t(register_class_group(31, -1));
  // The standard class is looked up by its key in a string file and is set only if the class group
  // was registered; a negative key means there is no group to set it on.
  if (m_class_key >= 0) {
    kx_standard_class_record standard;
    kx_get_string(m_host, standard.key, TXString("RUZovededIzedodizu1/Strings/14575 kKXStandardClassNames.ydstrings"),
                  TXString("k_standard_class_railing_fence"));
    set_class_group_standard_class(m_class_key, standard);
  }
  // The table pull-downs in their fixed order, so that each keeps its
  // registry index.
  for (int32_t item : {52, 63, 99, 100, 106, 124, 132, 152, 154, 165, 201, 212, 225, 330})
    for (const gz_settings_field& f : kFields)
      if (f.kind == 'P' && f.item == item) register_table_pulldown(f.item, f.table, (m_copy.*f.s) - 1);
  // Each pair of radio buttons is registered as a group, and the value stored in the settings is
  // the item number of the chosen button: 69 or 70 for the start, 76 or 77 for the end. The checks
  // and update_enabling compare against these numbers.
  m_start_radio = int16_t(add_radio_group(69, 70, m_copy.m_radio_anfang_hor_schraeg_handlauf));
  m_end_radio = int16_t(add_radio_group(76, 77, m_copy.m_radio_ende_hor_schraeg_handlauf));
  // The preview's view: the standard views, then the two own views.
  kx_view_list views;
  views.add_standard_views();
  views.add_own_view(Text(13019, 1), TXString("balustrade/Images/StandardView Eigen 1.png"));
  views.add_own_view(Text(13019, 2), TXString("balustrade/Images/StandardView Eigen 2.png"));
  m_view_key = int16_t(register_view_popup(kViewPopup, &views));
  set_view_popup(m_view_key, m_copy.m_letzte_ansicht_vorschau);
  // The render mode: the host's modes, each with its code.
  register_pulldown_default(kRenderPopup);
  m_render_key = int16_t(register_mode_popup(kRenderPopup));
  set_mode_popup(m_render_key, m_copy.m_letzter_render_mode_vorschau);
}

bool Main_Dlg::on_ok(kx_dlg_event&) {
  // A page that fails its check keeps the dialog open: read_current_page has shown the alert and
  // put the page list back on that page. Pages other than the current one were checked when the
  // user left them.
  if (!read_current_page()) return false;
  // The document keeps only the profile symbols the settings use.
  delete_imported_symbols();
  import_used_symbols();
  return true;
}

// Edits need no undoing here, since they went into m_copy and edit_settings does not copy it back.
// The symbols brought into the document during the dialog do need removing.
bool Main_Dlg::on_cancel() {
  delete_imported_symbols();
  return true;
}

bool Main_Dlg::on_setdown() {
  // The preview symbol is a real definition in the document, so it has to be deleted when the
  // dialog goes, whichever way it was closed. It is looked up by name because no handle to it is
  // kept between builds.
  if (KDObjectHandle old = gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol))) gSDK->DeleteObject(old, false);
  return kx_lm_dlg::on_setdown();
}

// ---- pages ----

void Main_Dlg::select_pane(int32_t swap, int32_t pane) {
  // A negative pane number means nothing to select, and the pane shown before stays.
  if (pane >= 0) JD_SelectSwapPane(m_host, m_dialog_id, swap, pane);
}

// The text number is the failure code of the checks: code 14, for example, shows entry 14 of the
// alert table. Renumbering one side therefore means renumbering the other.
void Main_Dlg::alert(int16_t text) {
  gSDK->ShowAlert(Text(kGZSettingsAlerts, text), TXString(), false, TXString(), TXString(), TXString());
}

// Moves one page between m_copy and the controls, in the direction given by show. Reading returns
// whether a value differed from the copy and also raises m_changed, which later decides whether
// choosing a default asks first. Showing changes neither the copy nor the flag. A field added to
// the table is carried by this loop without further code, as long as its kind is known here.
bool Main_Dlg::transfer_page(int16_t page, bool show) {
  bool changed = false;
  EventGuard guard(*this);
  for (const gz_settings_field& f : kFields) {
    if (f.page != page) continue;
    switch (f.kind) {
      case 'C':
        if (show) {
          set_item_bool(f.item, m_copy.has(f.bit));
        } else {
          // The old value must be compared before it is overwritten, since the result of the whole
          // reading rests on that comparison. The other kinds follow the same order.
          const bool on = get_item_bool(f.item);
          if (on != m_copy.has(f.bit)) changed = true;
          m_copy.set(f.bit, on);
        }
        break;
      case 'P':
        if (show) {
          select_choice(f.item, (m_copy.*f.s) - 1);
        } else {
          // The control's entry counts from 0 and the stored value from 1: entry 2 is stored as 3.
          int32_t v = get_selected_choice(f.item) + 1;
          // The corner alignment counts only while posts stand at corners.
          if (f.item == 330 && !m_copy.has(GZ_POSTS_AT_CORNERS)) v = 1;
          // A pop-up that reports no selection gives -1, which becomes 0 here. The stored value is
          // then kept, because 0 is not a valid choice.
          if (v < 1) break;
          if (v != m_copy.*f.s) changed = true;
          m_copy.*f.s = int16_t(v);
        }
        break;
      case 'D':
        if (show) {
          set_item_dimension(f.item, m_copy.*f.d);
        } else {
          const double v = get_item_dimension(f.item);
          // Compared exactly, without a tolerance, so even a tiny difference between the control's
          // value and the stored one counts as a change.
          if (v != m_copy.*f.d) changed = true;
          m_copy.*f.d = v;
        }
        break;
      case 'I':
        if (show) {
          set_item_int(f.item, m_copy.*f.s);
        } else {
          const int32_t v = get_item_int(f.item);
          // The control returns 32 bits but the member holds 16. A plain cast would turn 65537
          // into 1, a plausible count; a value outside the short range is stored as the undefined
          // marker instead, and the checks refuse it.
          const int16_t s = v < -32768 || v > 32767 ? int16_t(-9876) : int16_t(v);
          if (s != m_copy.*f.s) changed = true;
          m_copy.*f.s = s;
        }
        break;
      case 'R':
        if (show) {
          set_item_real(f.item, m_copy.*f.d, false, 2);
        } else {
          const double v = get_item_real(f.item);
          if (v != m_copy.*f.d) changed = true;
          m_copy.*f.d = v;
        }
        break;
      default:
        break;
    }
  }
  // m_changed is raised here and never lowered, so an edit on one page is remembered while others
  // are read. It goes back to false when a default is taken over.
  if (!show && changed) m_changed = true;
  return changed;
}

// The class is not in the field table and is moved through the class group, so it is shown and
// read next to transfer_page.
void Main_Dlg::show_general_page() {
  show_current_default();
  transfer_page(0, true);
  set_class_group(m_class_key, m_copy.kk);
}

bool Main_Dlg::read_general_page() {
  bool changed = transfer_page(0, false);
  // The class before the reading is kept for comparison, since get_class_group overwrites the one
  // in m_copy. A changed class must raise m_changed by hand because transfer_page knows nothing of
  // it.
  klassenkram14 before = m_copy.kk;
  get_class_group(m_class_key, m_copy.kk);
  if (!m_copy.kk.equals(&before)) changed = m_changed = true;
  return changed;
}

// Besides the table's fields this sets what depends on them: the pane with the size fields of the
// chosen profile, the two radio groups and the symbol lists.
void Main_Dlg::show_handrail_page() {
  transfer_page(1, true);
  const int16_t profile = m_copy.m_pop_handlauf_profil;
  // Profiles 1 to 4 match panes 0 to 3 of the swap item. An unknown profile leaves the pane as it
  // is instead of asking for one that does not exist.
  if (profile >= 1 && profile <= 4) select_pane(410, profile - 1);
  select_radio(m_copy.m_radio_anfang_hor_schraeg_handlauf);
  select_radio(m_copy.m_radio_ende_hor_schraeg_handlauf);
  show_symbol_lists();
}

bool Main_Dlg::read_handrail_page() {
  bool changed = transfer_page(1, false);
  const int32_t start = get_radio_group_selection(m_start_radio), end = get_radio_group_selection(m_end_radio);
  // The group's answer is the item number of the chosen button, so 0 or less means none is chosen
  // and the stored choice stays.
  if (start > 0 && start != m_copy.m_radio_anfang_hor_schraeg_handlauf) {
    m_copy.m_radio_anfang_hor_schraeg_handlauf = int16_t(start);
    changed = m_changed = true;
  }
  if (end > 0 && end != m_copy.m_radio_ende_hor_schraeg_handlauf) {
    m_copy.m_radio_ende_hor_schraeg_handlauf = int16_t(end);
    changed = m_changed = true;
  }
  return changed;
}

// Shows the post page and, for an own 3D symbol, also adjusts the heights in m_copy. The
// adjustment runs only when item is 106 or 116, the profile pop-up or the 3D symbol pop-up; other
// callers show the page without touching the heights.
void Main_Dlg::show_post_page(int32_t item) {
  transfer_page(2, true);
  show_symbol_lists();
  // Mode 2 is the one with posts and mode 3 the one with wall attachments; the inner panes follow
  // the spacing method of the mode in use. Each value is range-checked before it is turned into a
  // pane number.
  const int16_t mode = m_copy.m_pop_pfosten_groubbox;
  if (mode >= 1 && mode <= 3) select_pane(420, mode - 1);
  if (mode == 2) {
    if (m_copy.m_pop_prof_pfosten >= 1 && m_copy.m_pop_prof_pfosten <= 5) select_pane(430, m_copy.m_pop_prof_pfosten - 1);
    if (m_copy.m_pop_abst_pfosten >= 1 && m_copy.m_pop_abst_pfosten <= 3) select_pane(440, m_copy.m_pop_abst_pfosten - 1);
  } else if (mode == 3) {
    if (m_copy.m_pop_abst_wandbef_pfosten >= 1 && m_copy.m_pop_abst_wandbef_pfosten <= 3)
      select_pane(445, m_copy.m_pop_abst_wandbef_pfosten - 1);
  }
  // An own 3D post symbol is as tall as the post: the post height comes
  // from the symbol, the handrail sits on top of it.
  // Without the symbol the heights stay as they are.
  KDObjectHandle symbol = m_copy.m_pop_prof_pfosten == 5 && (item == 106 || item == 116)
                              ? gSDK->GetNamedObject(m_copy.m_str_pop_sym_3D_symbol_eigen_pfosten)
                              : nullptr;
  if (symbol) {
    EventGuard guard(*this);
    WorldCube cube{};
    JD_GetObjectCube(m_host, symbol, &cube);
    // The symbol's extent is in millimetres and the settings hold metres. A symbol reaching up to
    // 900 gives a post height of 0.9, and with a handrail profile 0.04 high the handrail height in
    // the next lines becomes 0.94. Only the top of the cube counts, so a part below zero adds
    // nothing.
    m_copy.m_hoehe_pfosten = cube.maxZ / 1000.0;
    set_item_dimension(103, m_copy.m_hoehe_pfosten);
    m_copy.m_et_hoehe_handlauf = gz_handrail_height(m_copy) + m_copy.m_hoehe_pfosten;
    set_item_dimension(64, m_copy.m_et_hoehe_handlauf);
    // The two modes are a pair: 1 for the handrail goes with 2 for the posts. They are set in the
    // copy and in both pop-ups before read_handrail_height_mode reads pop-up 63 back.
    m_copy.m_pop_handlauf_hoehe = 1;
    m_copy.m_pop_pfosten_hoehe = 2;
    select_choice(63, 0);
    select_choice(99, 1);
    set_item_dimension(103, m_copy.m_hoehe_pfosten);
    set_item_dimension(64, m_copy.m_et_hoehe_handlauf);
    read_handrail_height_mode();
  }
}

bool Main_Dlg::read_post_page() {
  // The profile from before the reading is needed to notice that the user has just left the own 3D
  // symbol, since transfer_page overwrites it.
  const int16_t profile = m_copy.m_pop_prof_pfosten;
  const bool changed = transfer_page(2, false);
  // Away from the own 3D symbol the post height is entered again.
  if (profile == 5 && m_copy.m_pop_prof_pfosten != 5) {
    // Without a handrail there is nothing to derive the post height from, so the post height
    // becomes the entered one (mode 1) and the handrail mode follows through
    // read_post_height_mode.
    if (!m_copy.has(GZ_HANDRAIL) && m_copy.m_pop_pfosten_groubbox == 2) {
      m_copy.m_pop_pfosten_hoehe = 1;
      select_choice(99, 0);
      set_item_dimension(103, m_copy.m_hoehe_pfosten);
      set_item_dimension(64, m_copy.m_et_hoehe_handlauf);
      read_post_height_mode();
    }
    if (m_copy.m_pop_handlauf_hoehe == 1) {
      m_copy.m_et_hoehe_handlauf = get_item_dimension(64);
      // With the handrail height leading, the post takes what is left below the profile: a
      // handrail at 1.00 with a profile 0.04 high gives posts of 0.96.
      m_copy.m_hoehe_pfosten = m_copy.m_et_hoehe_handlauf - gz_handrail_height(m_copy);
      set_item_dimension(103, m_copy.m_hoehe_pfosten);
    }
  }
  return changed;
}

void Main_Dlg::show_infill_page() { transfer_page(3, true); }
bool Main_Dlg::read_infill_page() { return transfer_page(3, false); }
void Main_Dlg::show_angle_page() { transfer_page(4, true); }
bool Main_Dlg::read_angle_page() { return transfer_page(4, false); }

void Main_Dlg::show_current_page() {
  // The post page is filled whatever page is current. That is why page 2 has no case of its own
  // below; it ends in the default branch like page 5, the attribute list, which has no fields in
  // the table.
  show_post_page();
  const int16_t page = m_copy.m_akt_zeile_lb;
  switch (page) {
    case 0: show_general_page(); break;
    case 1: show_handrail_page(); break;
    case 3:
      // A railing without posts has no infill: the core library's tip says
      // so and where to choose posts.
      if (m_copy.m_pop_pfosten_groubbox == 1 || m_copy.m_pop_pfosten_groubbox == 3) {
        kx_tipp_dialog_par tip;
        tip.set_tip_number(24);
        tip.set_texts(Text(13041, m_copy.m_pop_pfosten_groubbox == 1 ? 1 : 2), Text(13041, 3));
        kx_tipp_dialog(m_host, &tip);
      }
      show_infill_page();
      break;
    case 4: show_angle_page(); break;
    default: break;
  }
  // The pane is switched last, when its controls already hold their values.
  select_pane(kPaneSwap, page >= 0 && page <= 5 ? page : 0);
}

// Reads and checks the page being left, then moves on to the row selected in the page list. When
// the list reports a click, m_akt_zeile_lb still names the old page while the list already marks
// the new one, and this method relies on that difference. The values are stored in m_copy even
// when the check fails, so the user finds them there to correct.
bool Main_Dlg::read_current_page() {
  bool valid = true;
  switch (m_copy.m_akt_zeile_lb) {
    case 0: read_general_page(); break;
    // The comma runs the reading first and then assigns the result of the check, which looks at
    // m_copy and would otherwise judge old values.
    case 1: read_handrail_page(), valid = check_handrail_page(true); break;
    case 2: read_post_page(), valid = check_post_page(true); break;
    case 3: read_infill_page(), valid = check_infill_page(true); break;
    case 4: read_angle_page(), valid = check_angle_page(true); break;
    default: break;
  }
  if (valid) {
    // No selected row gives a number outside 0 to 5, and the current page then stays.
    const int32_t row = get_first_selected_row(kPages);
    if (row >= 0 && row <= 5) m_copy.m_akt_zeile_lb = int16_t(row);
    return true;
  }
  EventGuard guard(*this);
  // The list has already moved to the row the user clicked. All six rows are deselected before the
  // old one is marked again, so that the list and the page on screen agree.
  gSDK->SetListBrowserSelection(m_dialog_id, kPages, 0, 5, false);
  gSDK->SetListBrowserSelection(m_dialog_id, kPages, m_copy.m_akt_zeile_lb, m_copy.m_akt_zeile_lb, true);
  return false;
}

// ---- heights ----

void Main_Dlg::read_handrail_height_mode() {
  // One of the two heights is entered and the other derived, so the modes are kept opposite:
  // handrail mode 1 gives post mode 2, and 2 gives 1. A further handrail mode leaves the post mode
  // untouched.
  m_copy.m_pop_handlauf_hoehe = int16_t(get_selected_choice(63) + 1);
  if (m_copy.m_pop_handlauf_hoehe == 1 || m_copy.m_pop_handlauf_hoehe == 2) {
    m_copy.m_pop_pfosten_hoehe = m_copy.m_pop_handlauf_hoehe == 1 ? 2 : 1;
    select_choice(99, m_copy.m_pop_pfosten_hoehe - 1);
  }
}

// The counterpart for the post pop-up. Post mode 1 makes the handrail mode 2, and post mode 2
// makes it 1, except with the own 3D symbol, where the handrail mode is 2 in both cases.
void Main_Dlg::read_post_height_mode() {
  m_copy.m_pop_pfosten_hoehe = int16_t(get_selected_choice(99) + 1);
  if (m_copy.m_pop_pfosten_hoehe == 1)
    m_copy.m_pop_handlauf_hoehe = 2;
  else if (m_copy.m_pop_pfosten_hoehe == 2)
    m_copy.m_pop_handlauf_hoehe = m_copy.m_pop_prof_pfosten == 5 ? 2 : 1;
  select_choice(63, m_copy.m_pop_handlauf_hoehe - 1);
}

// Keeps handrail height and post height consistent after item was used. First it corrects the
// modes where only one of the two parts exists; then, for the item that was edited, it reads the
// leading height and derives the other by the height of the handrail profile. With item -1 only
// the first part has an effect. The result tells whether a height read from a control differed
// from the stored one.
bool Main_Dlg::couple_heights(int32_t item, bool force) {
  const bool handrail = m_copy.has(GZ_HANDRAIL);
  const int16_t mode = m_copy.m_pop_pfosten_groubbox;
  const double e = gz_handrail_height(m_copy);
  // A handrail without posts has to carry the height itself, so its mode becomes 1. The height
  // field 64 is left out, so that a value just typed there is not overwritten by the stored one
  // before it is read below.
  if (handrail && mode != 2 && item != 64) {
    m_copy.m_pop_handlauf_hoehe = 1;
    select_choice(63, 0);
    set_item_dimension(103, m_copy.m_hoehe_pfosten);
    set_item_dimension(64, m_copy.m_et_hoehe_handlauf);
    read_handrail_height_mode();
  } else if (!handrail && mode == 2 && item != 103) {
    // The reverse case: posts without a handrail must have an entered height. Field 103 is
    // excluded in the condition for the same reason as 64 above.
    m_copy.m_pop_pfosten_hoehe = 1;
    select_choice(99, 0);
    set_item_dimension(103, m_copy.m_hoehe_pfosten);
    set_item_dimension(64, m_copy.m_et_hoehe_handlauf);
    read_post_height_mode();
  } else if (force) {
    // Nothing needs correcting, and set-up only wants the controls to show the stored modes and
    // heights. Nothing has been edited, so the method stops here.
    select_choice(99, m_copy.m_pop_pfosten_hoehe - 1);
    set_item_dimension(103, m_copy.m_hoehe_pfosten);
    select_choice(63, m_copy.m_pop_handlauf_hoehe - 1);
    set_item_dimension(64, m_copy.m_et_hoehe_handlauf);
    return false;
  }
  // The height of an own 3D symbol comes from the symbol in show_post_page and must not be derived
  // from the handrail.
  if (m_copy.m_pop_prof_pfosten == 5) return false;
  bool changed = false;
  // A change of the profile or of its size matters as much as a new height, because it changes the
  // part that is subtracted. With the handrail at 1.00, a profile going from 0.04 to 0.06 lowers
  // the posts from 0.96 to 0.94.
  if (Among(item, {52, 54, 56, 58, 60, 61, 64}) && m_copy.m_pop_handlauf_hoehe == 1) {
    const double v = get_item_dimension(64);
    if (v != m_copy.m_et_hoehe_handlauf) changed = true;
    m_copy.m_et_hoehe_handlauf = v;
    // An empty height leaves the derived one undefined: -9876 less the
    // profile height would be taken for a real height.
    m_copy.m_hoehe_pfosten = Set(v) ? v - e : kUndefined;
    set_item_dimension(103, m_copy.m_hoehe_pfosten);
    return changed;
  }
  if (item == 63) {
    read_handrail_height_mode();
  } else if (item == 99) {
    read_post_height_mode();
  } else if (item == 103 && m_copy.m_pop_pfosten_hoehe == 1) {
    const double v = get_item_dimension(103);
    if (v != m_copy.m_hoehe_pfosten) changed = true;
    m_copy.m_hoehe_pfosten = v;
    // The reverse derivation, with the same care for an empty field: posts of 0.96 under a profile
    // 0.04 high put the handrail at 1.00.
    m_copy.m_et_hoehe_handlauf = Set(v) ? v + e : kUndefined;
    set_item_dimension(64, m_copy.m_et_hoehe_handlauf);
    return changed;
  }
  if (changed) m_changed = true;
  return changed;
}

// ---- checks ----

bool Main_Dlg::check_handrail_page(bool report) {
  const gelaender_zaun& s = m_copy;
  // The number of the first failure, which is also the alert's text number; 0 means the page is
  // valid. Later tests look at it first, so the user gets one message at a time, in the order of
  // the page.
  int16_t failed = 0;
  if (s.has(GZ_HANDRAIL)) {
    switch (s.m_pop_handlauf_profil) {
      case 1: if (!Valid(s.m_et_durchmesser_rund_handlauf)) failed = 4; break;
      case 2:
        if (!Valid(s.m_et_breite_rechteck_handlauf)) failed = 5;
        else if (!Valid(s.m_et_hoehe_rechteck_handlauf)) failed = 6;
        break;
      case 3: if (!Valid(s.m_et_durchmesser_achteck_handlauf)) failed = 7; break;
      case 4: if (s.m_str_pop_sym_profil_handlauf.IsEmpty()) failed = 8; break;
      default: break;
    }
    // The handrail height is tested only in mode 1, where the user enters it, and of the two
    // extensions at each end only the one whose radio button is chosen. Values that are not in use
    // may stay empty.
    if (!failed && s.m_pop_handlauf_hoehe == 1 && !ValidOrZero(s.m_et_hoehe_handlauf)) failed = 9;
    if (!failed && s.m_radio_anfang_hor_schraeg_handlauf == 69 && !ValidOrZero(s.m_et_hor_anfang_handlauf)) failed = 10;
    if (!failed && s.m_radio_anfang_hor_schraeg_handlauf == 70 && !ValidOrZero(s.m_et_schraeg_anfang_handlauf))
      failed = 11;
    if (!failed && s.m_radio_ende_hor_schraeg_handlauf == 76 && !ValidOrZero(s.m_et_hor_ende_handlauf)) failed = 12;
    if (!failed && s.m_radio_ende_hor_schraeg_handlauf == 77 && !ValidOrZero(s.m_et_schraeg_ende_handlaufe)) failed = 13;
  }
  if (failed && report) alert(failed);
  return failed == 0;
}

// Checks the values of the mode in use: posts (2) or wall attachments (3). In another mode none is
// needed and the page passes, whatever the fields hold.
bool Main_Dlg::check_post_page(bool report) {
  const gelaender_zaun& s = m_copy;
  int16_t failed = 0;
  // Keeps the first failure and ignores later ones, so the order of the calls is the order in
  // which the user is told about problems. The condition is still evaluated at every call.
  auto need = [&](bool ok, int16_t code) {
    if (!failed && !ok) failed = code;
  };
  if (s.m_pop_pfosten_groubbox == 2) {
    // The own 3D symbol brings its own height, so none is required here; for it the test in case 5
    // asks for a symbol name instead.
    if (s.m_pop_prof_pfosten != 5) need(Valid(s.m_hoehe_pfosten), 14);
    switch (s.m_pop_prof_pfosten) {
      case 1: need(Valid(s.m_et_durchmesser_rund_pfosten), 15); break;
      case 2:
        need(Valid(s.m_et_breite_rechteck_pfosten), 16);
        need(Valid(s.m_et_hoehe_rechteck_pfosten), 14);
        break;
      case 3: need(Valid(s.m_et_durchmesser_achteck_pfosten), 18); break;
      case 4: need(!s.m_str_pop_sym_profil_pfosten.IsEmpty(), 19); break;
      case 5: need(!s.m_str_pop_sym_3D_symbol_eigen_pfosten.IsEmpty(), 20); break;
      default: break;
    }
    switch (s.m_pop_abst_pfosten) {
      case 1: need(Valid(s.m_et_abst_pfosten_ca), 22); break;
      case 2: need(Valid(s.m_et_abst_pfosten_fix), 23); break;
      // The count is a short, so its undefined marker is the whole number -9876, the value
      // transfer_page stores for an entry that does not fit.
      case 3: need(s.m_et_abst_pfosten_anzahl != -9876 && s.m_et_abst_pfosten_anzahl > 0, 24); break;
      default: break;
    }
    // The distances from the two ends may be 0, which puts the support right at the end; the
    // distance between a pair of posts at a corner may not.
    need(ValidOrZero(s.m_et_abst_startpkt_pfosten), 25);
    need(ValidOrZero(s.m_et_abst_endpkt_pfosten), 26);
    need(Valid(s.m_et_abst_2_eckpkte_pfosten), 21);
    if (s.has(GZ_POST_OVERHANG)) {
      need(Valid(s.m_et_hoehe_ueberst_pfosten), 27);
      need(Valid(s.m_et_abst_ueberst_pfosten), 28);
    }
  } else if (s.m_pop_pfosten_groubbox == 3) {
    need(Valid(s.m_et_durchmesser_rund_rechteck_wandbef_pfosten), 29);
    need(Valid(s.m_et_hoehe_rechteck_wandbef_pfosten), 30);
    need(Valid(s.m_et_abstand_rechteck_wandbef_pfosten), 31);
    need(ValidOrZero(s.m_et_abst_startpkt_wandbef), 32);
    need(ValidOrZero(s.m_et_abst_endpkt_wandbef), 33);
    need(ValidOrZero(s.m_et_abst_2_befestigungen_bei_eckpkt_wandbef), 34);
    switch (s.m_pop_abst_wandbef_pfosten) {
      case 1: need(Valid(s.m_et_abst_wandbef_pfosten_ca), 35); break;
      case 2: need(Valid(s.m_et_abst_wandbef_pfosten_fix), 36); break;
      case 3: need(s.m_et_abst_wandbef_pfosten_anzahl != -9876 && s.m_et_abst_wandbef_pfosten_anzahl > 0, 37); break;
      default: break;
    }
  }
  if (failed && report) alert(failed);
  return failed == 0;
}

bool Main_Dlg::check_infill_page(bool report) {
  const gelaender_zaun& s = m_copy;
  int16_t failed = 0;
  auto need = [&](bool ok, int16_t code) {
    if (!failed && !ok) failed = code;
  };
  if (s.has(GZ_INFILL)) {
    need(ValidOrZero(s.m_et_abst_handlauf_rahmen_scheibe), 38);
    need(ValidOrZero(s.m_et_abst_boden_rahmen_scheibe), 39);
    need(Valid(s.m_et_breite_rahmen_scheibe), 40);
    // Frame type 1 is the frame with bars. The other type, the pane, needs neither the frame's
    // height nor any bar sizes, and these are skipped for it.
    if (s.m_gb_pop_rahmentyp_rahmen_scheibe == 1) {
      need(Valid(s.m_et_hoehe_rahmen_scheibe), 41);
      if (s.has(GZ_BARS_HORIZONTAL) || s.has(GZ_BARS_VERTICAL)) {
        const int16_t form = s.m_pop_form_staebe_rahmen_scheibe;
        // Which bar sizes are needed follows from the bar form: form 1 does without the thickness,
        // and form 4 needs both thickness and depth. The greatest spacing is needed for every
        // form.
        if (form != 1) need(Valid(s.m_et_stabdicke_rahmen_scheibe), 42);
        if (form == 4) need(Valid(s.m_et_stabtiefe_rahmen_scheibe), 43);
        need(Valid(s.m_et_max_abst_rahmen_scheibe), 44);
      }
    }
  }
  if (failed && report) alert(failed);
  return failed == 0;
}

// The angles may run from -85 to 85, both included. build_preview_symbol tests the same limits
// itself, so a changed limit has to be changed there too.
bool Main_Dlg::check_angle_page(bool report) {
  const double a = m_copy.m_et_winkel_anfang_anfang_ende, b = m_copy.m_et_winkel_ende_anfang_ende;
  int16_t failed = 0;
  // Emptiness is tested before the range, because the marker -9876 lies below -85 as well and
  // would otherwise bring the message about the range instead of the one about a missing value.
  if (!Set(a))
    failed = 45;
  else if (a < -85 || a > 85)
    failed = 51;
  else if (!Set(b))
    failed = 46;
  else if (b < -85 || b > 85)
    failed = 52;
  if (failed && report) alert(failed);
  return failed == 0;
}

// ---- supports changes ----

bool Main_Dlg::confirm_post_change() {
  // Tells whether the supports may be laid out again. It asks only when the railing holds
  // positions changed by hand, and returns true without a question otherwise. It must run before
  // the post page is read: the mode in m_copy then still names the kind of support whose positions
  // the railing holds. A railing that does not exist yet has nothing to lose.
  if (!m_object) return true;
  const double eps = 1e-8;
  bool touched = false;
  int16_t text = 0, advice = 0;
  if (m_copy.m_pop_pfosten_groubbox == 2) {
    tag_positionen_class posts;
    posts.read_from_object(m_object);
    // A deleted point leaves no record behind to be found in the loop, so the list carries a flag
    // of its own for it.
    touched = posts.m_punkt_wurde_geloescht == 1;
    for (int i = 0; !touched && i < posts.count(); ++i) {
      const position_pfosten* p = posts.at(i);
      // A support counts as changed by hand when it is not an original point or when it has been
      // shifted; offsets up to 1e-8 pass as rounding. The loop ends at the first one found.
      touched = p->m_ist_orig_pkt != 1 || std::fabs(p->m_versatz_position) > eps || std::fabs(p->m_versatz_unten) > eps;
    }
    text = 47, advice = 48;
  } else if (m_copy.m_pop_pfosten_groubbox == 3) {
    tag_positionen_wandbef_class walls;
    walls.read_from_object(m_object);
    touched = walls.m_punkt_wurde_geloescht == 1;
    for (int i = 0; !touched && i < walls.count(); ++i) {
      const position_wandbef* p = walls.at(i);
      touched = p->m_ist_orig_pkt != 1 || std::fabs(p->m_versatz_position) > eps;
    }
    text = 49, advice = 50;
  }
  if (!touched) return true;
  const TXString none;
  // The question's answer is passed on as a yes or no; 0 means that the user refused, and the
  // caller then has to bring its controls back to the stored values.
  return gSDK->ShowAlertQuestion(Text(kGZSettingsAlerts, text), Text(kGZSettingsAlerts, advice), 1, none, none, none,
                                 none, none, none, none) != 0;
}

void Main_Dlg::recompute_positions() {
  // Without a railing there is nowhere to put positions. The preview calculates them for its own
  // sample run instead.
  if (!m_object) return;
  gz_calculate_positions(m_copy, m_object, false);
}

// ---- enabling ----

void Main_Dlg::update_enabling() {
  // Brings the state of the controls in line with the settings. Everything is decided from m_copy,
  // the object and m_closed, and no control is read, so the page must have been read first. The
  // method changes no setting and can be called as often as needed.
  const gelaender_zaun& s = m_copy;
  const int16_t M = s.m_pop_pfosten_groubbox, P = s.m_pop_prof_pfosten, S = s.m_pop_form_staebe_rahmen_scheibe;
  const bool HR = s.has(GZ_HANDRAIL), closed = m_closed;
  EventGuard guard(*this);
  push_focus();
  // 1. The handrail height and its mode.
  if (M == 2 && P == 5) {
    set_item_enabled(64, true);
    set_item_enabled(63, true);
  } else {
    set_item_enabled(64, !(s.m_pop_handlauf_hoehe == 1 && HR));
    set_item_enabled(63, !(M == 2 && HR));
  }
  // 2.
  show_item(98, s.m_akt_zeile_lb == 2 && s.has(GZ_POST_OVERHANG));
  // 3. The ends of a sloped railing.
  if (!m_object || (s.has(GZ_SLOPED) && !s.has(GZ_HANDRAIL_ENDS_AT_POSTS))) {
    // The group for the railing's ends belongs to the handrail page, so the page is part of the
    // condition; without it the group would show up on another page. Inside it, the fields follow
    // the radio button chosen for each end, compared by its item number.
    show_item(67, s.m_akt_zeile_lb == 1);
    const int32_t start = s.m_radio_anfang_hor_schraeg_handlauf, end = s.m_radio_ende_hor_schraeg_handlauf;
    set_item_enabled(71, !(start == 69));
    set_item_enabled(72, !(start != 69));
    set_item_enabled(78, !(end == 76));
    set_item_enabled(79, !(end != 76));
  } else {
    show_item(67, false);
  }
  // 4.
  set_item_enabled(65, !(M == 2 && HR && !closed));
  set_item_enabled(66, !(M == 2 && HR && !closed));
  // 5. The position buttons.
  if (m_object) {
    set_item_enabled(128, false);
    set_item_enabled(169, false);
  } else {
    if (M == 2) set_item_enabled(128, true);
    if (M == 3) set_item_enabled(169, true);
  }
  // 6. The post height.
  if (M == 2 && P == 5) {
    for (int32_t i : {102, 103, 99, 63, 130}) set_item_enabled(i, true);
  } else {
    set_item_enabled(130, false);
    set_item_enabled(102, false);
    set_item_enabled(99, !HR);
    set_item_enabled(103, !(s.m_pop_pfosten_hoehe == 1));
  }
  // 7. Start, end and corner supports.
  if (M == 2) {
    // On a closed path the items for start and end get one fixed state, whatever their flags say,
    // because the path has no ends. On an open one each end's distance follows the flag for a
    // support at that end.
    if (closed) {
      for (int32_t i : {121, 142, 143, 122, 144, 145}) set_item_enabled(i, true);
    } else {
      set_item_enabled(121, false);
      set_item_enabled(122, false);
      set_item_enabled(142, !(s.has(GZ_POST_AT_START)));
      set_item_enabled(143, !(s.has(GZ_POST_AT_START)));
      set_item_enabled(144, !(s.has(GZ_POST_AT_END)));
      set_item_enabled(145, !(s.has(GZ_POST_AT_END)));
    }
    set_item_enabled(139, !(s.has(GZ_POST_PAIRS_AT_CORNERS)));
    set_item_enabled(140, !(s.has(GZ_POST_PAIRS_AT_CORNERS)));
    set_item_enabled(329, !(s.has(GZ_POSTS_AT_CORNERS)));
    set_item_enabled(330, !(s.has(GZ_POSTS_AT_CORNERS)));
  } else if (M == 3) {
    if (closed) {
      for (int32_t i : {162, 174, 175, 163, 176, 177}) set_item_enabled(i, true);
    } else {
      set_item_enabled(162, false);
      set_item_enabled(163, false);
      set_item_enabled(174, !(s.has(GZ_WALL_AT_START)));
      set_item_enabled(175, !(s.has(GZ_WALL_AT_START)));
      set_item_enabled(176, !(s.has(GZ_WALL_AT_END)));
      set_item_enabled(177, !(s.has(GZ_WALL_AT_END)));
    }
    set_item_enabled(171, !(s.has(GZ_WALL_PAIRS_AT_CORNERS)));
    set_item_enabled(172, !(s.has(GZ_WALL_PAIRS_AT_CORNERS)));
  }
  // 8. The infill.
  if (M == 2 && s.has(GZ_INFILL)) {
    set_item_enabled(198, false);
    if (closed) set_item_enabled(199, true);
    if (s.has(GZ_SLOPED)) {
      set_item_enabled(196, true);
      set_item_enabled(197, true);
    }
    set_item_enabled(201, false);
    set_item_enabled(220, false);
    if (s.m_gb_pop_rahmentyp_rahmen_scheibe == 2) {
      for (int32_t i : {202, 203, 204, 211, 212, 215, 216, 220}) set_item_enabled(i, true);
    } else {
      for (int32_t i : {202, 203, 204, 211, 212, 220}) set_item_enabled(i, false);
      const int16_t F = s.m_pop_form_rahmen_scheibe;
      set_item_enabled(213, !(F != 1));
      set_item_enabled(214, !(F != 1));
      set_item_enabled(215, !(F > 3));
      set_item_enabled(216, !(F > 3));
      if (s.has(GZ_BARS_HORIZONTAL) || s.has(GZ_BARS_VERTICAL)) {
        for (int32_t i : {223, 224, 225, 230, 231}) set_item_enabled(i, false);
        set_item_enabled(226, !(S != 1));
        set_item_enabled(227, !(S != 1));
        set_item_enabled(228, !(S > 3));
        set_item_enabled(229, !(S > 3));
      } else {
        for (int32_t i = 223; i <= 231; ++i) set_item_enabled(i, true);
      }
    }
  } else if (M == 2) {
    set_item_enabled(198, false);
    for (int32_t i : {196, 199, 201, 220}) set_item_enabled(i, true);
  } else {
    for (int32_t i : {198, 196, 199, 201, 220}) set_item_enabled(i, true);
  }
  // 9.
  if (closed) set_item_enabled(250, true);
  pop_focus();
}

// ---- events ----

void Main_Dlg::after_item(int32_t item, bool changed) {
  // A spacing or count field is still being typed in while its events arrive. Rebuilding the
  // preview at every keystroke would be slow, so it waits until another item reports.
  const bool countField = Among(item, {125, 126, 127, 166, 167, 168});
  // The first event of another item after such typing gets through even when that item itself
  // changed nothing, and so brings the delayed preview. Item -1 does not count as leaving the
  // field.
  if (m_count_edit && !countField && item != -1) {
    m_count_edit = false;
  } else if (!changed) {
    return;
  }
  // Once a value is edited the settings are no longer the default's.
  if (item > 23) {
    // Items up to 23, such as the view and the render mode, do not touch the railing's settings,
    // so the default's name stays for them. After a change further on, the name is cleared and the
    // pop-up returns to entry 0.
    m_copy.m_str_vorgabe.Clear();
    EventGuard guard(*this);
    JD_SelectChoice(m_host, m_dialog_id, 23, 0, true);
  }
  update_preview();
}

// One branch per group of items with the same consequences. The usual course is to read the page
// into m_copy, show it again where other controls depend on the change, then update enabling and
// images. The branch reports in changed whether the preview has to follow, and after_item acts on
// it. A new control must be added to a branch here as well as to the field table, or it is read
// only when its page is left.
bool Main_Dlg::on_item_event(kx_dlg_event& event) {
  const int32_t item = event.item;
  bool changed = false;
  // The common course for values that move the supports. The question comes first, while m_copy
  // still holds the old values. A refusal shows the page again from m_copy, which undoes the entry
  // in the control. A consent reads the page and then calculates the positions from the new
  // values.
  auto postChange = [&](bool showAfter, bool enable) {
    if (confirm_post_change()) {
      changed = read_post_page();
      if (showAfter) show_post_page(item);
      if (enable) update_enabling();
      recompute_positions();
    } else {
      show_post_page(item);
      changed = true;
    }
  };
  if (item == kAttributeList) {
    // Only a list-browser event of the list opens a row; its other control
    // events change nothing.
    int32_t listEvent = 0;
    if (JD_GetListBrowserEventInfo(m_host, m_dialog_id, kAttributeList, &listEvent, nullptr, nullptr) &&
        listEvent != 0) {
      on_attribute_list_event(event);
      changed = true;
    }
  } else if (item == kPages) {
    // The reading decides which page is shown next: it moves on to the selected row, or stays when
    // the page is invalid. The second call therefore shows the right one in both cases.
    read_current_page();
    show_current_page();
    update_enabling();
  } else if (item == kViewPopup || item == kRenderPopup) {
    int32_t code = -1;
    get_view_popup(m_view_key, code);
    // A code of 0 or less means that the pop-up gave no view, and the last one stays. View and
    // render mode are compared with the stored values before being replaced, so choosing the same
    // entry again builds nothing.
    const int16_t view = code > 0 ? int16_t(code) : m_copy.m_letzte_ansicht_vorschau;
    int16_t mode = m_copy.m_letzter_render_mode_vorschau;
    get_mode_popup(m_render_key, mode);
    changed = view != m_copy.m_letzte_ansicht_vorschau || mode != m_copy.m_letzter_render_mode_vorschau;
    m_copy.m_letzte_ansicht_vorschau = view;
    m_copy.m_letzter_render_mode_vorschau = mode;
  } else if (item == 29 || item == 31) {
    changed = read_general_page();
    show_general_page();
    update_enabling();
  } else if (item == 50 || item == 65) {
    changed = read_handrail_page();
    show_handrail_page();
    // The handrail may just have been switched on or off, which decides which of the two heights
    // leads. Item -1 corrects the modes without reading a height field.
    couple_heights(-1, false);
    update_enabling();
    show_infill_images();
    show_corner_image();
  } else if (Among(item, {52, 54, 56, 58, 60, 61})) {
    // The symbol list is read before the page, and its result is kept apart because
    // read_handrail_page does not know the symbol name: it is not in the field table.
    const bool picked = item == 61 && read_symbol_list(m_handrail_symbols, m_copy.m_str_pop_sym_profil_handlauf);
    changed = read_handrail_page() || picked;
    if (item == 52 || item == 61) show_handrail_page();
    // The call stands before the old value on purpose. The other way round, a change already found
    // would skip it and the heights would not follow the new profile size.
    changed = couple_heights(item, false) || changed;
    update_enabling();
  } else if (Among(item, {63, 64, 99, 103})) {
    changed = couple_heights(item, false);
    update_enabling();
  } else if (Among(item, {69, 70, 76, 77})) {
    changed = read_handrail_page();
    show_handrail_page();
    update_enabling();
  } else if (Among(item, {71, 72, 78, 79})) {
    changed = read_handrail_page();
    update_enabling();
  } else if (Among(item, {98, 101, 130, 132, 137, 154, 170})) {
    changed = read_post_page();
    show_post_page(item);
    update_enabling();
    show_floor_post_image();
  } else if (item == 100) {
    const int16_t before = m_copy.m_pop_pfosten_groubbox;
    // The question is about the positions the railing holds now.
    if (confirm_post_change()) {
      changed = read_post_page();
      show_post_page(item);
      recompute_positions();
    } else {
      // The page was not read, so the mode is still the old one; writing it back and showing the
      // page returns the pop-up to it.
      m_copy.m_pop_pfosten_groubbox = before;
      show_post_page(item);
      changed = true;
    }
    couple_heights(-1, false);
    update_enabling();
  } else if (item == 106 || item == 115 || item == 116) {
    // Each list is read on its own item; the profile pop-up reads the 3D
    // list only when it now offers the own 3D symbol (index 4).
    // A symbol picked other than the last counts as a change of the page.
    bool picked = false;
    if (item == 115) picked = read_symbol_list(m_post_symbols, m_copy.m_str_pop_sym_profil_pfosten);
    if (item == 116 || (item == 106 && get_selected_choice(106) == 4))
      picked = read_symbol_list(m_post_3d_symbols, m_copy.m_str_pop_sym_3D_symbol_eigen_pfosten);
    // The post profile: the enabling follows the page whichever way the
    // question was answered.
    if (confirm_post_change()) {
      changed = read_post_page() || picked;
      show_post_page(item);
      recompute_positions();
    } else {
      // The post and 3D post lists are attached to their pop-ups afresh.
      m_attached[3] = m_attached[5] = false;
      show_post_page(item);
      changed = true;
    }
    update_enabling();
  } else if (Among(item, {108, 110, 112, 114, 140, 143, 145, 156, 172, 175, 177})) {
    // The sizes and distances in this group switch no other control on or off, so neither the page
    // nor the enabling is refreshed when the user agrees.
    postChange(false, false);
  } else if (Among(item, {121, 122, 123, 124, 138, 152, 162, 163, 164, 165, 330})) {
    postChange(true, true);
    show_wall_post_image();
    changed = true;
  } else if (Among(item, {125, 126, 127, 166, 167, 168})) {
    // Marks the field as being edited and reports no change, so after_item leaves the preview for
    // later. The values themselves are read and the positions calculated straight away.
    m_count_edit = true;
    postChange(false, false);
    changed = false;
  } else if (item == 23) {
    on_default_chosen();
    changed = true;
  } else if (item == 25) {
    save_as_default();
    read_general_page();
    show_general_page();
    // Saving a default does not alter the railing, so neither the preview nor the default's name
    // should follow.
    changed = false;
  } else if (item == 128 || item == 169) {
    // The position dialogs work on the railing's own supports. m_changed is raised here because no
    // page reading notices their edits.
    const bool ok = item == 128 ? Position_Pfosten_Dlg::edit_positions(m_copy, m_object)
                                : Position_Wandbef_Dlg::edit_positions(m_copy, m_object);
    if (ok) changed = m_changed = true;
  } else if (Among(item, {134, 136, 148, 149, 158, 160})) {
    changed = read_post_page();
  } else if (Among(item, {196, 198, 199, 201, 202, 203, 204, 205, 209, 212, 220, 221, 222, 223, 224, 225})) {
    changed = read_infill_page();
    show_infill_page();
    update_enabling();
    show_infill_images();
    show_corner_image();
  } else if (Among(item, {207, 210, 214, 216, 227, 229, 231})) {
    changed = read_infill_page();
    update_enabling();
  } else if (item == 253 || item == 255) {
    changed = read_angle_page();
    update_enabling();
  }
  after_item(item, changed);
  return true;
}

// ---- preview ----

void Main_Dlg::update_preview() {
  // Covers the whole rebuilding of the symbol: it is opened before the old one is deleted and
  // ended with the new one, or with null when none could be made.
  gz_preview_undo undo;
  build_preview_symbol();
  const TXString name(kGZMainPreviewSymbol);
  if (gSDK->GetNamedObject(name)) {
    // The railing's account of this request, and its list of the host's
    // symbol display, give two -1 values before the view; the library's
    // account of the preview record, which defines the record, gives
    // three (first, second, third). The record is the library's, so it
    // goes with three.
    kx_symbol_preview preview;
    const int16_t view = m_copy.m_letzte_ansicht_vorschau;
    // The two own views are known only to this dialog, so the host is given view 9 for both. What
    // tells them apart is the length of the run that build_preview_symbol draws.
    preview.view = view == kGZOwnView2m || view == kGZOwnView4m ? 9 : view;
    preview.render_mode = m_copy.m_letzter_render_mode_vorschau;
    md_update_symbolpreview(m_host, m_dialog_id, kPreview, name, preview);
  }
  undo.end(gSDK->GetNamedObject(name));
}

void Main_Dlg::build_preview_symbol() {
  // Builds the definition shown in the preview: the red placeholder for invalid settings, a
  // duplicate of the railing with the edited settings, or a sample run. The railing in the drawing
  // is read and duplicated but not given the new settings. On a failure the method returns early
  // and leaves the symbol as far as it got.
  ++m_preview_builds;
  const TXString name(kGZMainPreviewSymbol);
  // The old definition must go before the new one is made, because the name is fixed and the other
  // methods find the symbol by it.
  if (KDObjectHandle old = gSDK->GetNamedObject(name)) gSDK->DeleteObject(old, false);
  KDObjectHandle symbol = gSDK->CreateSymbolDefinitionEx(name);
  if (!symbol) return;
  const double a = m_copy.m_et_winkel_anfang_anfang_ende, b = m_copy.m_et_winkel_ende_anfang_ende;
  // The checks run without alerts, as the preview is rebuilt while the user is still typing. All
  // pages are checked, not just the current one, because the railing is drawn from the whole
  // record.
  const bool buildable = check_handrail_page(false) && check_post_page(false) && check_infill_page(false) &&
                         Set(a) && Set(b) && a >= -85 && a <= 85 && b >= -85 && b <= 85;
  if (!buildable) {
    // A crossed box 100 wide and 50 high about the origin, its pen red.
    ColorRecord colors{};
    colors.fillFore = colors.fillBack = colors.penBack = uint16_t(kx_rgb_to_color_index(65535, 65535, 65535));
    colors.penFore = uint16_t(kx_rgb_to_color_index(65535, 16383, 16383));
    WorldRect box;
    box.left = -50, box.right = 50, box.top = 25, box.bottom = -25;
    KDObjectHandle parts[3] = {gSDK->CreateRectangleFromBox(box), gSDK->CreateLine(Pt(-50, 25), Pt(50, -25)),
                               gSDK->CreateLine(Pt(-50, -25), Pt(50, 25))};
    for (KDObjectHandle p : parts) {
      if (!p) continue;
      gSDK->SetObjectColors(p, colors);
      gSDK->ResetObject(p);
      gSDK->AddObjectToContainer(p, symbol);
    }
    gSDK->ResetObject(symbol);
    return;
  }
  const int16_t view = m_copy.m_letzte_ansicht_vorschau;
  // The own views show the sample run even when there is a railing, so that the settings can be
  // judged on a plain straight piece.
  const bool ownView = view == kGZOwnView2m || view == kGZOwnView4m;
  gSDK->DefineParametricObject(TXString("balustrade"), 0);
  KDObjectHandle railing = nullptr;
  // The build of the object's own railing is timed: a slow one says so.
  const bool timed = m_object && !ownView;
  // The elapsed ticks are divided as whole numbers further down, so the tip comes from 180 ticks
  // on: 179 / 60 is 2 and stays silent, 180 / 60 is 3.
  const uint32_t started = timed ? gSDK->GetTickCount() : 0;
  if (m_object && !ownView) {
    railing = JD_DuplicateObject(gHostCallBack, m_object);
    // A sloped railing is one straight run: turned to start along x, the
    // preview shows its rise from the side. Turning a copy of its path
    // would turn nothing that is drawn, since the preview draws the
    // duplicate of the railing on the railing's own path and the turned
    // copy is never used: the preview would show the run at its slant in
    // plan. So the duplicate itself is turned, and no path copy is made.
    const gz_path path = railing && m_copy.has(GZ_SLOPED) ? gz_path::of_object(railing) : gz_path();
    if (path.pts.size() >= 2) {
      // The path is the object's own; it is turned about its first vertex
      // where the drawing has it.
      TransformMatrix m;
      gSDK->GetObjectMatrix(railing, m);
      WorldPt a{}, b{};
      YDFC::Math::HostMatrixTransformPoint3DTo2D(WorldPt3{path.pts[0].x, path.pts[0].y, 0}, m, a);
      YDFC::Math::HostMatrixTransformPoint3DTo2D(WorldPt3{path.pts[1].x, path.pts[1].y, 0}, m, b);
      // The direction of the first segment comes in radians and is turned into degrees for the
      // host. A run that rises at 30 degrees in plan is turned by -30 about its first vertex and
      // then lies along x; a turn below 1e-10 is left out.
      const double turn = kx_direction_angle(a, b) * 180.0 / kx_pi;
      if (std::fabs(turn) > 1e-10) gSDK->RotateObject(railing, a, -turn);
    }
  } else {
    if (!m_object) m_copy.set(GZ_SET_UP, true);
    // The host's length unit, millimetres.
    const double length = kx_scale_by_1000(view == kGZOwnView4m ? 4 : 2);
    // The sample path runs from the origin along x, with the length 4 scaled by 1000 for the
    // longer own view and 2 scaled by 1000 otherwise. Without a path no railing is made, and the
    // symbol stays empty.
    KDObjectHandle path = gSDK->CreatePolygon();
    if (path) {
      gSDK->RecordNewObjectForUndo(path);
      JD_AddPolyVertex(gHostCallBack, path, Pt(0, 0), 0, 0, true);
      JD_AddPolyVertex(gHostCallBack, path, Pt(length, 0), 0, 0, true);
      YDFC::YDObjects::YDParametricObj made(TXString("balustrade"), path);
      railing = made.GetHandle();
    }
  }
  if (!railing) return;
  // The class is replaced in a second copy, so that the preview can use the active class while the
  // class chosen by the user stays in m_copy.
  gelaender_zaun scratch = m_copy;
  klassenkram14 active;
  active.init();
  active.init();
  int32_t classFlags = active.flags();
  kx_set_bit(classFlags, 0, true);
  active.set_flags(classFlags);
  active.set_active_class(gHostCallBack);
  scratch.set_class_attribute(active);
  scratch.kk.apply_to_object(gHostCallBack, railing, nullptr);
  // The settings have to be in the railing before its positions are added and before it is reset,
  // since the reset draws it from what it holds. A failed write skips the reset below.
  const kxerror written = scratch.write_to_object(railing, true);
  if (m_object && !ownView) {
    // The railing's own post and wall-attachment positions, read from the
    // railing and written into its duplicate; a list that cannot be read
    // leaves the duplicate's as it came.
    tag_positionen_class posts;
    if (posts.read_from_object(m_object).is_ok()) posts.write_to_object(railing);
    posts.release();
    tag_positionen_wandbef_class walls;
    if (walls.read_from_object(m_object).is_ok()) walls.write_to_object(railing);
    walls.release();
  } else {
    gz_calculate_positions(scratch, railing, true);
  }
  if (written.is_ok()) gSDK->ResetObject(railing);
  gSDK->AddObjectToContainer(railing, symbol);
  gSDK->ResetObject(symbol);
  // The host's ticks, sixty a second.
  if (timed && (gSDK->GetTickCount() - started) / 60 > 2) {
    kx_tipp_dialog_par tip;
    tip.set_tip_number(64);
    tip.set_texts(Text(13020, 53), TXString());
    kx_tipp_dialog(m_host, &tip);
  }
}

// ---- images ----

void Main_Dlg::show_floor_post_image() {
  gSDK->SetControlImage(m_dialog_id, 137,
                        kImages + (m_copy.m_pop_boden_ist_pfosten == 1 ? "ueberstehender_pfosten_links.png"
                                                                       : "ueberstehender_pfosten_rechts.png"));
}

void Main_Dlg::show_wall_post_image() {
  gSDK->SetControlImage(m_dialog_id, 170,
                        kImages + (m_copy.m_pop_wand_ist_pfosten == 1 ? "wandbef_pfosten_links.png"
                                                                      : "wandbef_pfosten_rechts.png"));
}

void Main_Dlg::show_infill_images() {
  // The ten images for a railing with a handrail. The first five have the handrail ending at the
  // posts, the last five have it running on; within each five come frame, then pane, each ending
  // at the posts or running on, and last the image without infill.
  static const char* const kBoth[] = {"o_sch__m_ra_b__m_hl_b.png", "o_sch__m_ra_u__m_hl_b.png",
                                      "m_sch_b__o_ra__m_hl_b.png", "m_sch_u__o_ra__m_hl_b.png",
                                      "o_sch__o_ra__m_hl_b.png",   "o_sch__m_ra_b__m_hl_u.png",
                                      "o_sch__m_ra_u__m_hl_u.png", "m_sch_b__o_ra__m_hl_u.png",
                                      "m_sch_u__o_ra__m_hl_u.png", "o_sch__o_ra__m_hl_u.png"};
  const bool H = m_copy.has(GZ_HANDRAIL), F = m_copy.has(GZ_INFILL);
  const bool frame = m_copy.m_gb_pop_rahmentyp_rahmen_scheibe == 1;
  TXString image;
  if (H && F) {
    // Adds up the place in the list. A pane (2) that runs past the posts (1), under a handrail
    // that does so too (5), gives 8, the greatest sum possible here. Entries 4 and 9, without
    // infill, are not reached by the sum; the next branch names these images directly.
    const int i = (m_copy.has(GZ_INFILL_ENDS_AT_POSTS) ? 0 : 1) + (m_copy.has(GZ_HANDRAIL_ENDS_AT_POSTS) ? 0 : 5) +
                  (frame ? 0 : 2);
    image = kImages + kBoth[i];
  } else if (H) {
    image = kImages + (m_copy.has(GZ_HANDRAIL_ENDS_AT_POSTS) ? "o_sch__o_ra__m_hl_b.png" : "o_sch__o_ra__m_hl_u.png");
  } else if (F) {
    if (m_copy.has(GZ_INFILL_ENDS_AT_POSTS))
      image = kImages + (frame ? "o_sch__m_ra_b__o_hl.png" : "m_sch_b__o_ra__o_hl.png");
    else
      image = kImages + (frame ? "o_sch__m_ra_u__o_hl.png" : "m_sch_u__o_ra__o_hl.png");
  }
  // The same image appears on the handrail page and on the infill page, as settings from both
  // pages decide it. With neither handrail nor infill the name stays empty.
  gSDK->SetControlImage(m_dialog_id, 66, image);
  gSDK->SetControlImage(m_dialog_id, 200, image);
  gSDK->SetControlImage(m_dialog_id, 205,
                        kImages + (frame ? "abstand_handlauf_rahmen_boden.png" : "abstand_handlauf_scheibe_boden.png"));
}

void Main_Dlg::show_corner_image() {
  const bool frame = m_copy.m_gb_pop_rahmentyp_rahmen_scheibe == 1;
  TXString image = kImages;
  if (m_copy.has(GZ_NO_INFILL_ACROSS_CORNERS))
    image += frame ? "kein_rahmen_bei_ecken_ohne_pfosten" : "keine_scheibe_bei_ecken_ohne_pfosten";
  else
    image += frame ? "mit_rahmen_bei_ecken_ohne_pfosten" : "mit_scheibe_bei_ecken_ohne_pfosten";
  // The file names are put together from the setting for corners, the kind of infill and the
  // handrail, so an image file must exist for every combination under exactly this name.
  image += m_copy.has(GZ_HANDRAIL) ? ".png" : "_ohne_hl.png";
  gSDK->SetControlImage(m_dialog_id, 197, image);
}

void Main_Dlg::show_images() {
  show_floor_post_image();
  show_wall_post_image();
  show_infill_images();
  show_corner_image();
}

// ---- defaults ----

KDObjectHandle Main_Dlg::create_default_railing() {
  // Makes a real railing on a straight path of 2000 to be stored inside a default symbol. Null is
  // returned when the path or the railing cannot be made, and the caller must then give up.
  KDObjectHandle path = JD_CreatePolygon(gHostCallBack);
  if (!path) return nullptr;
  JD_AddPolyVertex(gHostCallBack, path, Pt(0, 0), 0, 0, true);
  JD_AddPolyVertex(gHostCallBack, path, Pt(2000, 0), 0, 0, true);
  JD_SetPolyClosed(gHostCallBack, path, false);
  JD_RecordNewObjectForUndo(gHostCallBack, path);
  YDFC::YDObjects::YDParametricObj made(TXString("balustrade"), path);
  KDObjectHandle railing = made.GetHandle();
  if (!railing) return nullptr;
  // Takes in what stands in the controls of the current page, so that an entry not yet read is
  // part of the stored default.
  read_current_page();
  // Settings first, then the positions calculated from them, then the reset that draws both.
  m_copy.write_to_object(railing, true);
  gz_calculate_positions(m_copy, railing, true);
  gSDK->ResetObject(railing);
  return railing;
}

namespace {

constexpr int16_t kPresetTexts = 12005;

int32_t DefaultExportAnswer(int32_t, void*) { return 0; }

// Whether the library folder (folder kind 14 under the sub-folder) holds a
// symbol definition of that name.
bool LibraryHolds(const TXString& subFolder, const TXString& name) {
  // Resource lists count from 1, and the list has to be given back to the host after the search,
  // found or not; the loop therefore ends through its condition and not by a return.
  int32_t count = 0;
  const int32_t list = gSDK->BuildResourceList(16, 14, subFolder, count);
  bool found = false;
  for (int32_t i = 1; i <= count && !found; ++i) {
    TXString entry;
    gSDK->GetResourceListItemName(list, i, entry);
    found = entry == name;
  }
  gSDK->DeleteResourceList(list);
  return found;
}

}  // namespace

void Main_Dlg::save_as_default() {
  // Asks for a name and a place, then stores the settings as a symbol that holds a railing. Bit 8
  // in the dialog's answer separates the two courses: without it the symbol stays in the document,
  // with it the symbol is exported to the library file. The loop repeats only when the library
  // already has the name.
  constexpr int16_t kDefaultTexts = 12006;
  kx_sym12_dialog_par record;
  TXString name = Text(kDefaultTexts, 1);
  kx_make_unique_name(name);
  record.set_name(name);
  record.m_flags &= ~(1 | 2);
  for (int n = 1; n <= 4; ++n) record.set_text(n, Text(kDefaultTexts, int16_t(n + 1)));
  record.set_text(5, TXString("KXRailingSaveDefaultDialogHelpID"));
  record.m_flags |= 4;
  for (;;) {
    if (!kx_sym12_dialog_4(m_host, &record)) return;
    name = record.get_name();
    if (!(record.m_flags & 8)) {
      // The default's railing draws with the profile symbols it names.
      import_used_symbols();
      KDObjectHandle railing = create_default_railing();
      if (!railing) return;
      KDObjectHandle symbol = gSDK->CreateSymbolDefinition(name);
      if (!symbol) return;
      JD_RecordNewObjectForUndo(gHostCallBack, symbol);
      gSDK->AddObjectToContainer(railing, symbol);
      // The folder is optional: when no object has the chosen name, the symbol stays where the
      // host created it.
      if (KDObjectHandle folder = JD_GetNamedObject(gHostCallBack, record.get_container())) {
        gSDK->AddObjectToContainer(symbol, folder);
        gSDK->ResetObject(symbol);
      }
      kx_set_object_variable_short(m_host, symbol, 1152, 3);
      kx_set_object_variable_bool(m_host, symbol, 127, true);
      gSDK->ResetObject(symbol);
      return;
    }
    // Into the railing's default library file of the user's folders.
    kx_file_path folder;
    // Everything up to the creation of the symbol can fail without leaving anything in the
    // document, so these exits need no cleaning up.
    if (folder.get_from_standard_folder(m_host, 0, -1, 14).failed()) return;
    // The host's resource lists take the three levels as a folder text of
    // their own: each level after a backslash, without the first character.
    TXString sub;
    for (int16_t level = 1; level <= 3; ++level) {
      const TXString part = Text(kPresetTexts, level);
      folder.append(part);
      sub += "\\";
      sub += part;
    }
    sub = sub.Mid(1);
    const TXString fileName = Text(kPresetTexts, 4);
    kx_file_path file(folder.text());
    file.append(fileName);
    if (!folder.folder_exists(m_host)) folder.create_folder(m_host);
    if (!file.exists(m_host)) folder.copy_empty_default_file(m_host, fileName);
    // The second test catches a copy that did not succeed. Without the file there is no target for
    // the export.
    if (!file.exists(m_host)) return;
    if (LibraryHolds(sub, name)) {
      // The name is taken in the library: the user chooses another.
      gSDK->ShowAlert(Text(kGZSettingsAlerts, 1), Text(kGZSettingsAlerts, 2), false, TXString(), TXString(),
                      TXString());
      continue;
    }
    // The symbol is made in the document only as a stage on the way to the file. From here on each
    // exit has to delete it again.
    KDObjectHandle symbol = gSDK->CreateSymbolDefinition(name);
    YCOMPtr<Yardlow::Filing::IFileIdentifier> id =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    if (id && file.get_yd_file_identifier(m_host, id.Get()).failed()) id = nullptr;
    if (!symbol || !id) {
      if (symbol) gSDK->DeleteObject(symbol, false);
      return;
    }
    // The profile symbols it names go into the file with it.
    import_used_symbols();
    KDObjectHandle railing = create_default_railing();
    if (!railing) {
      gSDK->DeleteObject(symbol, false);
      return;
    }
    gSDK->AddObjectToContainer(railing, symbol);
    gSDK->ResetObject(symbol);
    kx_set_object_variable_short(m_host, symbol, 1152, 3);
    kx_set_object_variable_bool(m_host, symbol, 127, true);
    // The defaults' symbol folder: taken into the file when it lacks one of
    // that name; a folder the document had before stays.
    const TXString folderName = Text(kPresetTexts, 11);
    KDObjectHandle symbolFolder = gSDK->GetNamedObject(folderName);
    // Remembers whether the folder was made here, because only such a folder may be deleted after
    // the export. One that the user already had must survive.
    const bool madeFolder = !symbolFolder;
    if (madeFolder) symbolFolder = gSDK->CreateSymbolFolder(folderName);
    if (symbolFolder) {
      int32_t count = 0;
      const int32_t list = gSDK->BuildResourceListFromFile(92, id.Get(), count);
      bool there = false;
      for (int32_t i = 1; i <= count && !there; ++i) {
        TXString entry;
        gSDK->GetResourceListItemName(list, i, entry);
        there = entry == folderName;
      }
      gSDK->DeleteResourceList(list);
      if (!there) gSDK->ExportResourceToFile(symbolFolder, id.Get(), false);
      if (madeFolder) gSDK->DeleteObject(symbolFolder, false);
    }
    gSDK->ResetObject(symbol);
    // The profile symbols the settings use go along.
    auto exportNamed = [&](bool used, const TXString& profile) {
      // A symbol name can remain in the settings after another profile was chosen. It is exported
      // only while its profile is in use: 4 for a profile symbol, 5 for the own 3D post.
      if (!used || profile.IsEmpty()) return;
      if (KDObjectHandle h = gSDK->GetNamedObject(profile)) gSDK->ExportResourceToFile(h, id.Get(), true);
    };
    exportNamed(m_copy.m_pop_handlauf_profil == 4, m_copy.m_str_pop_sym_profil_handlauf);
    exportNamed(m_copy.m_pop_prof_pfosten == 4, m_copy.m_str_pop_sym_profil_pfosten);
    exportNamed(m_copy.m_pop_prof_pfosten == 5, m_copy.m_str_pop_sym_3D_symbol_eigen_pfosten);
    if (gSDK->ExportSymbolToFile(symbol, folderName, id.Get(), true, &DefaultExportAnswer, nullptr)) {
      kx_tipp_dialog_par tip;
      tip.set_tip_number(51);
      TXString libraryName;
      id->GetFileName(libraryName);
      tip.set_texts(Text(kGZSettingsAlerts, 3), libraryName);
      kx_tipp_dialog(m_host, &tip);
    }
    // The document keeps nothing of it.
    gSDK->DeleteObject(symbol, true);
    return;
  }
}

// ---- taking over a default ----

void gz_keep_settings_group(gelaender_zaun& to, const gelaender_zaun& from, int32_t bit) {
// Copies one group of settings from one record to the other; bit names the group. The groups are
// the boxes of the warning dialog in their order, so box 3 (index 2) is bit 4, the handrail. A bit
// that names no group changes nothing. A new setting that the user should be able to keep has to
// be added to its group here.
#define KEEP(field) to.field = from.field
  // Carries flags over in both directions: a flag that is off in the source is switched off in the
  // target too, and other flags keep their state.
  auto flags = [&](std::initializer_list<int32_t> bits) {
    for (int32_t b : bits) to.set(b, from.has(b));
  };
  switch (bit) {
    case 1: KEEP(kk); break;
    case 2: KEEP(m_pop_basis_anzeigeart); break;
    case 4:
      KEEP(m_pop_handlauf_profil), KEEP(m_et_durchmesser_rund_handlauf), KEEP(m_et_breite_rechteck_handlauf);
      KEEP(m_et_hoehe_rechteck_handlauf), KEEP(m_et_durchmesser_achteck_handlauf), KEEP(m_str_pop_sym_profil_handlauf);
      KEEP(m_pop_handlauf_hoehe), KEEP(m_et_hoehe_handlauf), KEEP(m_radio_anfang_hor_schraeg_handlauf);
      KEEP(m_et_hor_anfang_handlauf), KEEP(m_et_schraeg_anfang_handlauf), KEEP(m_radio_ende_hor_schraeg_handlauf);
      KEEP(m_et_hor_ende_handlauf), KEEP(m_et_schraeg_ende_handlaufe);
      flags({GZ_HANDRAIL, GZ_HANDRAIL_ENDS_AT_POSTS});
      break;
    case 8:
      // Shape and size of the supports, posts and wall attachments alike. Where they stand is the
      // separate group below, so a user can keep the look and take over the spacing, or the
      // reverse.
      KEEP(m_pop_pfosten_groubbox), KEEP(m_pop_pfosten_hoehe), KEEP(m_hoehe_pfosten), KEEP(m_pop_prof_pfosten);
      KEEP(m_et_durchmesser_rund_pfosten), KEEP(m_et_breite_rechteck_pfosten), KEEP(m_et_hoehe_rechteck_pfosten);
      KEEP(m_et_durchmesser_achteck_pfosten), KEEP(m_str_pop_sym_profil_pfosten);
      KEEP(m_str_pop_sym_3D_symbol_eigen_pfosten), KEEP(m_pop_boden_ist_pfosten), KEEP(m_et_hoehe_ueberst_pfosten);
      KEEP(m_et_abst_ueberst_pfosten), KEEP(m_pop_wand_ist_pfosten), KEEP(m_pop_prof_befest_wand);
      KEEP(m_et_durchmesser_rund_rechteck_wandbef_pfosten), KEEP(m_et_hoehe_rechteck_wandbef_pfosten);
      KEEP(m_et_abstand_rechteck_wandbef_pfosten);
      flags({GZ_POSTS_IN_PLAN, GZ_POST_OVERHANG, GZ_ATTACHMENTS_IN_PLAN});
      break;
    case 16:
      KEEP(m_et_abst_startpkt_pfosten), KEEP(m_et_abst_endpkt_pfosten), KEEP(m_et_abst_2_eckpkte_pfosten);
      KEEP(m_pop_abst_pfosten), KEEP(m_et_abst_pfosten_ca), KEEP(m_et_abst_pfosten_fix), KEEP(m_et_abst_pfosten_anzahl);
      KEEP(m_et_abst_startpkt_wandbef), KEEP(m_et_abst_endpkt_wandbef);
      KEEP(m_et_abst_2_befestigungen_bei_eckpkt_wandbef), KEEP(m_pop_abst_wandbef_pfosten);
      KEEP(m_et_abst_wandbef_pfosten_ca), KEEP(m_et_abst_wandbef_pfosten_fix), KEEP(m_et_abst_wandbef_pfosten_anzahl);
      flags({GZ_POST_AT_START, GZ_POST_AT_END, GZ_POSTS_AT_CORNERS, GZ_WALL_AT_START, GZ_WALL_AT_END,
             GZ_WALL_PAIRS_AT_CORNERS, GZ_POST_PAIRS_AT_CORNERS});
      break;
    case 32:
      KEEP(m_gb_pop_rahmentyp_rahmen_scheibe), KEEP(m_et_abst_handlauf_rahmen_scheibe);
      KEEP(m_et_abst_boden_rahmen_scheibe), KEEP(m_pop_form_rahmen_scheibe), KEEP(m_et_breite_rahmen_scheibe);
      KEEP(m_et_hoehe_rahmen_scheibe), KEEP(m_pop_form_staebe_rahmen_scheibe), KEEP(m_et_stabdicke_rahmen_scheibe);
      KEEP(m_et_stabtiefe_rahmen_scheibe), KEEP(m_et_max_abst_rahmen_scheibe);
      flags({GZ_INFILL, GZ_FRAME_TOP, GZ_FRAME_BOTTOM, GZ_FRAME_SIDES, GZ_BARS_HORIZONTAL, GZ_BARS_VERTICAL,
             GZ_BARS_DIAGONAL, GZ_INFILL_ENDS_AT_POSTS});
      break;
    case 64: KEEP(m_et_winkel_anfang_anfang_ende), KEEP(m_et_winkel_ende_anfang_ende); break;
    case 128:
      // All seven attribute sets go together; they cannot be kept one by one.
      for (int z = 0; z < 7; ++z) to.m_attr[z] = from.m_attr[z];
      break;
    default: break;
  }
#undef KEEP
}

namespace {

// A symbol definition whose first member is a railing.
KDObjectHandle RailingOfDefault(KDObjectHandle symbol) {
  // Both tests guard the reading that follows: the name may belong to something other than a
  // symbol, and a symbol may start with something other than a railing. The caller gets null in
  // either case and takes over nothing.
  if (!symbol || YDFC::YDObjects::YDObject(symbol).GetType() != 16) return nullptr;
  KDObjectHandle first = JD_FirstMemberObject(gHostCallBack, symbol);
  return first && YDFC::YDObjects::YDObject(first).GetType() == 86 ? first : nullptr;
}

}  // namespace

void Main_Dlg::fill_default_list() {
  EventGuard guard(*this);
  create_content_lists();
  // The pop-up lists what the content offers after its "none" entry, so
  // that a pick names the content's entry.
  clear_pulldown(23);
  // The "none" entry takes place 0 and the names follow from 1. Content entries without a name are
  // skipped, so places in the pop-up need not match those in the content; the other methods
  // therefore look entries up by name.
  int16_t n = 0;
  JD_InsertChoice(m_host, m_dialog_id, 23, Text(12007, 2), n++);
  if (m_default_list) {
    const int32_t count = m_default_list->GetItemCount();
    for (int32_t i = 0; i < count; ++i) {
      TXString name;
      m_default_list->GetItemName(name, i);
      if (!name.IsEmpty()) JD_InsertChoice(m_host, m_dialog_id, 23, name, n++);
    }
  }
  show_current_default();
}

void Main_Dlg::show_current_default() {
  EventGuard guard(*this);
  if (m_default_list) {
    // The content is attached before the name is selected in it, and the pop-up's entry is set
    // afterwards by select_current_default_name, which works from the text and also covers a
    // missing content list.
    gSDK->AttachResourceContent(m_dialog_id, 23, m_default_list.Get());
    if (!m_copy.m_str_vorgabe.IsEmpty()) m_default_list->SelectItem(m_copy.m_str_vorgabe);
  }
  select_current_default_name();
}

TXString Main_Dlg::current_default_name() const {
  return m_copy.m_str_vorgabe.IsEmpty() ? Text(12007, 2) : m_copy.m_str_vorgabe;
}

// The current default's entry; the "none" entry (0) without one.
void Main_Dlg::select_current_default_name() {
  int16_t shown = 0;
  gSDK->GetChoiceIndexByText(m_dialog_id, 23, current_default_name(), shown);
  JD_SelectChoice(m_host, m_dialog_id, 23, shown < 0 ? 0 : shown, true);
}

void Main_Dlg::on_default_chosen() {
  // Applies the default picked in the pop-up. If the settings have been edited, the warning dialog
  // first asks which groups to keep; otherwise the default is taken over whole. Afterwards the
  // pages are shown from the new m_copy.
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(m_host, m_dialog_id, 23, &selected);
  TXString name;
  // Entry 0 is "none" and leaves the name empty, so that take_over_default returns without
  // changing any setting.
  if (selected > 0) JD_GetChoiceText(m_host, m_dialog_id, 23, int16_t(selected), name);
  // The name the default list has selected.
  if (m_default_list && !name.IsEmpty() && m_default_list->SelectItem(name)) m_default_list->GetSelectedName(name);
  m_copy.m_str_vorgabe = name;
  // A cancelled take-over keeps the edits and the lists as they are: only
  // the images, the render mode and the changed flag follow.
  bool takenOver = true;
  if (m_changed) {
    bool keep[8];
    // Bit i of the stored flags is box i of the dialog, so the boxes start as the user left them
    // last time. A stored value of 5, for example, ticks the first and the third box.
    for (int i = 0; i < 8; ++i) keep[i] = (m_copy.m_flags_dlg_warnung_aendern & (1 << i)) != 0;
    takenOver = Warnung_Aendern_Vorgabe_Dlg::ask(keep[0], keep[1], keep[2], keep[3], keep[4], keep[5], keep[6], keep[7]);
    if (takenOver) {
      m_changed = false;
      for (int i = 0; i < 8; ++i)
        m_copy.m_flags_dlg_warnung_aendern = keep[i] ? (m_copy.m_flags_dlg_warnung_aendern | (1 << i))
                                                     : (m_copy.m_flags_dlg_warnung_aendern & ~(1 << i));
      // The eight boxes as one number; anything but 0 means that some group was kept.
      const int32_t kept = m_copy.m_flags_dlg_warnung_aendern & 0xFF;
      // The class and the display kind are read from the controls before the default replaces
      // m_copy. Otherwise an entry not yet read would be missing when these groups are to be kept.
      read_general_page();
      show_general_page();
      take_over_default(true);
      if (kept) {
        // With a group kept, the settings are a mixture and no longer the named default. The name
        // is cleared, and the settings count as edited, so choosing the next default asks again.
        m_copy.m_str_vorgabe.Clear();
        EventGuard guard(*this);
        select_current_default_name();
        m_changed = true;
      }
    }
  } else {
    read_general_page();
    show_general_page();
    take_over_default(false);
  }
  if (takenOver) {
    // The symbol names may have changed with the default, so the lists must be attached and
    // selected afresh when the page is shown.
    for (bool& attached : m_attached) attached = false;
    show_current_page();
    update_enabling();
  }
  show_images();
  // The preview keeps the render mode its pop-up shows, not the default's.
  int16_t mode = m_copy.m_letzter_render_mode_vorschau;
  get_mode_popup(m_render_key, mode);
  m_copy.m_letzter_render_mode_vorschau = mode;
}

void Main_Dlg::take_over_default(bool selective) {
  const TXString name = m_copy.m_str_vorgabe;
  // Replaces m_copy by the settings stored in the named default. First the whole record is taken,
  // then what belongs to this railing is put back, then the groups to be kept if selective is set.
  // Nothing is changed when the default is not found or holds no railing.
  if (name.IsEmpty()) return;
  bool imported = false;
  KDObjectHandle symbol = gz_find_default(name, imported);
  // A default found only in the library is brought in to be read and
  // removed again: the document keeps no copy.
  struct Drop {
    KDObjectHandle symbol;
    bool imported;
    ~Drop() {
      if (!imported || !symbol) return;
      // Runs on each way out of the method, also on the early return for a symbol without a
      // railing. A default that was already in the document has imported false and is left alone.
      JD_RecordObjectBeforeDelete(gHostCallBack, symbol);
      YDFC::YDObjects::YDObject::DeleteObject(symbol, true);
    }
  } drop{symbol, imported};
  KDObjectHandle railing = RailingOfDefault(symbol);
  if (!railing) return;
  // The record starts from its defaults, so it has defined values before the railing's are read
  // into it.
  gelaender_zaun d;
  d.set_defaults();
  d.read_from_object(railing);
  d.m_str_vorgabe = name;
  // A full copy of the settings as they were, needed because the next step overwrites m_copy.
  // Everything that is kept comes out of this copy.
  const gelaender_zaun c = m_copy;
  const int16_t view = c.m_letzte_ansicht_vorschau;
  m_copy = d;
  // The two heights and the slope describe the railing being edited and not its style, so the
  // default must not change them. The preview's view stays too, as the user has it set.
  m_copy.m_et_hoehe_1 = c.m_et_hoehe_1;
  m_copy.m_et_hoehe_2 = c.m_et_hoehe_2;
  m_copy.set(GZ_SLOPED, c.has(GZ_SLOPED));
  m_copy.m_letzte_ansicht_vorschau = view;
  if (selective)
    for (int32_t bit = 1; bit <= 128; bit <<= 1)
      if (c.m_flags_dlg_warnung_aendern & bit) gz_keep_settings_group(m_copy, c, bit);
  // The page comes with the default, and the page shown next is the
  // default's; a page list left on the old row would mark a page other than
  // the one shown, so it moves to the default's row.
  if (m_copy.m_akt_zeile_lb < 0 || m_copy.m_akt_zeile_lb > 5) m_copy.m_akt_zeile_lb = 0;
  if (m_copy.m_akt_zeile_lb != c.m_akt_zeile_lb) {
    EventGuard guard(*this);
    gSDK->SetListBrowserSelection(m_dialog_id, kPages, 0, 5, false);
    gSDK->SetListBrowserSelection(m_dialog_id, kPages, m_copy.m_akt_zeile_lb, m_copy.m_akt_zeile_lb, true);
  }
  // The attribute list shows the sets that came with the default.
  if (!selective || !(c.m_flags_dlg_warnung_aendern & 128)) rebuild_tree_and_renumber(kAttributeList);
  // The supports depend on the spacing that came with the default, so they are laid out again for
  // the railing.
  if (m_object) gz_calculate_positions(m_copy, m_object, true);
}

bool Warnung_Aendern_Vorgabe_Dlg::ask(bool& b1, bool& b2, bool& b3, bool& b4, bool& b5, bool& b6, bool& b7,
                                      bool& b8) {
  // The eight references are gathered in an array so that they can be handled by index. They give
  // the boxes their first state and receive the answer only on OK; a cancelled dialog leaves them
  // untouched and returns false.
  bool* keep[8] = {&b1, &b2, &b3, &b4, &b5, &b6, &b7, &b8};
  Warnung_Aendern_Vorgabe_Dlg d;
  kx_dlg_def def;
  def.set_layout(13039);
  def.set_text_table(13040);
  def.set_help_table(13039);
  def.set_title_index(3);
  def.set_help_id(TXString("KXRailingGetDataDialogHelpID"));
  def.set_settings_category(TXString("Handrail_Fence"));
  def.set_settings_name(TXString("Warning_Dialog"));
  d.set_definition(def);
  for (int i = 0; i < 8; ++i) d.m_keep[i] = *keep[i];
  if (d.run() != 1) return false;
  for (int i = 0; i < 8; ++i) *keep[i] = d.m_keep[i];
  return true;
}

bool Warnung_Aendern_Vorgabe_Dlg::on_setup() {
  // Box i is item 8 + i, so the boxes are items 8 to 15. on_ok and the two buttons use the same
  // rule.
  for (int i = 0; i < 8; ++i) set_item_bool(8 + i, m_keep[i]);
  set_help_id(TXString("KXRailingGetDataDialogHelpID"), true);
  return true;
}

bool Warnung_Aendern_Vorgabe_Dlg::on_item_event(kx_dlg_event& event) {
  // Item 16 ticks all eight boxes and item 17 clears them. Clicks on single boxes need no
  // handling, since on_ok reads them all.
  if (event.item == 16 || event.item == 17)
    for (int i = 0; i < 8; ++i) set_item_bool(8 + i, event.item == 16);
  return true;
}

bool Warnung_Aendern_Vorgabe_Dlg::on_ok(kx_dlg_event&) {
  for (int i = 0; i < 8; ++i) m_keep[i] = get_item_bool(8 + i);
  return true;
}

// ---- profile symbols ----

bool is_profile_symbol_2d(KDObjectHandle symbol) {
  // The symbol kind must be 0, and there may be at most one member, which is then the outline. An
  // empty symbol passes as well.
  if (!symbol || !gSDK || gSDK->GetSymbolDefinitionKind(symbol) != 0) return false;
  KDObjectHandle first = gSDK->GetFirstMemberObject(symbol);
  return !first || !gSDK->GetNextObject(first);
}

bool is_symbol_3d_eigen(KDObjectHandle symbol) {
  // Takes kind 2 with at least two members. A first member of type 86 is refused, the type
  // RailingOfDefault looks for, so a stored railing default is not offered as a post.
  if (!symbol || !gSDK || gSDK->GetSymbolDefinitionKind(symbol) != 2) return false;
  KDObjectHandle first = gSDK->GetFirstMemberObject(symbol);
  if (first && gSDK->GetObjectType(first) == 86) return false;
  return first && gSDK->GetNextObject(first);
}

namespace {

bool Profile2D(KDObjectHandle h, void*) { return is_profile_symbol_2d(h); }
bool Symbol3D(KDObjectHandle h, void*) { return is_symbol_3d_eigen(h); }

// The library sub-folder of one kind of profile symbol.
TXString SymbolFolder(int16_t text) {
  // Joins the common first level and the folder of one kind with a backslash, the form in which
  // the host's resource lists take sub-folders.
  TXString folder = Text(kPresetTexts, 1);
  folder += "\\";
  folder += Text(kPresetTexts, text);
  return folder;
}

}  // namespace

// Looks for the setting's symbol in the library folder of this list and brings it into the
// document. The setting is changed only when an entry is found. The result is true only for a
// symbol that was not in the document before.
bool Main_Dlg::import_symbol(symbol_list& list, TXString& setting) {
  bool imported = false;
  int32_t count = 0;
  const int32_t resources = gSDK->BuildResourceList(16, 14, SymbolFolder(list.folder_text), count);
  // Without a setting the sub-folder's first symbol comes in: the list
  // holds the document's symbols and "-" before the sub-folder's.
  const int32_t first = setting.IsEmpty() ? kx_first_library_entry(resources, count) : 1;
  for (int32_t i = first; i <= count; ++i) {
    TXString name;
    gSDK->GetResourceListItemName(resources, i, name);
    if (!setting.IsEmpty() && !setting.Equal(name)) continue;
    // Must be asked before the import, since afterwards the name exists in either case. Only a
    // symbol that was missing is tracked; a tracked one is deleted later, and the user's own must
    // not be.
    const bool there = gSDK->GetNamedObject(name) != nullptr;
    // The comma keeps both steps under the condition: the name is tracked and the result set
    // together, or neither is.
    if (kx_import_resource_from_list(resources, i, 0, name) && !there) replace_import(list, name), imported = true;
    setting = name;
    break;
  }
  gSDK->DeleteResourceList(resources);
  return imported;
}

// Only the last symbol brought in for a role is kept: one imported before
// and no longer named would otherwise stay in the document, untracked, past
// Cancel and OK.
void Main_Dlg::replace_import(symbol_list& list, const TXString& name) {
  // The old import is deleted before its name is overwritten, as the name is the only trace of it.
  // Importing the same symbol again deletes nothing.
  if (!list.imported.IsEmpty() && list.imported != name)
    if (KDObjectHandle old = gSDK->GetNamedObject(list.imported)) gSDK->DeleteObject(old, true);
  list.imported = name;
}

bool Main_Dlg::import_profile_symbol_handlauf() {
  return import_symbol(m_handrail_symbols, m_copy.m_str_pop_sym_profil_handlauf);
}
bool Main_Dlg::import_profile_symbol_pfosten() { return import_symbol(m_post_symbols, m_copy.m_str_pop_sym_profil_pfosten); }
bool Main_Dlg::import_symbol_3d_eigen_pfosten() {
  return import_symbol(m_post_3d_symbols, m_copy.m_str_pop_sym_3D_symbol_eigen_pfosten);
}

// Brings in the symbols that the chosen profiles need and the document lacks. A name left over
// from a profile not in use is ignored. The result speaks of the two post symbols only, so a
// handrail profile brought in does not make it true.
bool Main_Dlg::import_used_symbols() {
  auto missing = [](const TXString& name) { return !name.IsEmpty() && !gSDK->GetNamedObject(name); };
  if (m_copy.m_pop_handlauf_profil == 4 && missing(m_copy.m_str_pop_sym_profil_handlauf))
    import_profile_symbol_handlauf();
  bool post = false;
  if (m_copy.m_pop_prof_pfosten == 4 && missing(m_copy.m_str_pop_sym_profil_pfosten))
    post = import_profile_symbol_pfosten();
  if (m_copy.m_pop_prof_pfosten == 5 && missing(m_copy.m_str_pop_sym_3D_symbol_eigen_pfosten))
    post = import_symbol_3d_eigen_pfosten() || post;
  return post;
}

// Removes what replace_import has tracked and clears the names, so a second call finds nothing to
// do. Symbols that the document had before are not in these names. On OK the used ones are deleted
// here too and brought in again by the call after it.
void Main_Dlg::delete_imported_symbols() {
  for (symbol_list* list : {&m_handrail_symbols, &m_post_symbols, &m_post_3d_symbols}) {
    if (list->imported.IsEmpty()) continue;
    if (KDObjectHandle h = gSDK->GetNamedObject(list->imported)) gSDK->DeleteObject(h, true);
    list->imported.Clear();
  }
}

// The default list and the three symbol lists, each made once.
void Main_Dlg::create_content_lists() {
  // May be called repeatedly: an existing list is kept, and one that could not be made is tried
  // again. Its pointer stays null until then, and the methods that use a list test for that first.
  if (!m_default_list) {
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IResourceManagerContent, &out) == 0 && out) {
      m_default_list.Attach(static_cast<Yardlow::IResourceManagerContent*>(out));
      m_default_list->SetUpForPluginObject(TXString("balustrade"));
      m_default_list->AddLibraryFolder(kGZDefaultFolderCode);
    }
  }
  struct Kind {
    symbol_list* list;
    int16_t text;
    Yardlow::IResourceManagerContent::Filter filter;
  } kinds[] = {{&m_handrail_symbols, 6, &Profile2D}, {&m_post_symbols, 7, &Profile2D}, {&m_post_3d_symbols, 8, &Symbol3D}};
  for (const Kind& k : kinds) {
    if (k.list->content) continue;
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IResourceManagerContent, &out) != 0 || !out) continue;
    k.list->content.Attach(static_cast<Yardlow::IResourceManagerContent*>(out));
    // The type, the filter and the folder are set before the list is attached to a pop-up, so that
    // only symbols fit for the role are offered there. The filters are the two tests for profile
    // symbols above.
    k.list->content->SetResourceType(16);
    k.list->content->SetFilter(k.filter, nullptr);
    k.list->content->AddLibraryFolder(14, SymbolFolder(k.text));
  }
}

void Main_Dlg::init_symbol_lists() {
  create_content_lists();
  show_symbol_lists();
}

void Main_Dlg::show_symbol_lists() {
  const std::pair<symbol_list*, TXString*> shown[] = {
      {&m_handrail_symbols, &m_copy.m_str_pop_sym_profil_handlauf},
      {&m_post_symbols, &m_copy.m_str_pop_sym_profil_pfosten},
      {&m_post_3d_symbols, &m_copy.m_str_pop_sym_3D_symbol_eigen_pfosten}};
  // Each list is attached to its pop-up once (its attach flag, the second,
  // fourth and sixth), until a default taken over or a post profile kept
  // clears the flag.
  size_t flag = 1;
  // Runs through the three lists and steps the flag index by two: the handrail uses flag 1, the
  // post profile flag 3 and the 3D post flag 5. on_item_event clears 3 and 5 by these numbers.
  for (const auto& [list, name] : shown) {
    bool& attached = m_attached[flag];
    flag += 2;
    if (!list->content || attached) continue;
    // An empty field takes the first symbol the list offers.
    if (name->IsEmpty() && list->content->GetItemCount() > 0) list->content->GetItemName(*name, 0);
    // The name must be settled before this line, because it selects the entry and is remembered
    // below as the last one seen.
    list->content->SelectItem(*name);
    gSDK->AttachResourceContent(m_dialog_id, list->item, list->content.Get());
    attached = true;
    // The name shown is where change detection starts. Left empty until
    // the first read, the symbol the railing already has would count as
    // changed there, and taking over a default would then warn about an
    // edit the user never made.
    list->last = *name;
  }
  // A profile in use whose symbol the document lacks comes in to be shown;
  // a post profile or 3D post symbol brought in shows in the preview.
  if (import_used_symbols()) update_preview();
}

bool Main_Dlg::read_symbol_list(symbol_list& list, TXString& name) {
  // Takes the symbol picked in a pop-up into name and says whether it differs from the last one
  // seen. The comparison is with list.last and not with the old name, which may have been filled
  // in by the dialog itself. Without a content list or a valid selection, name keeps its value.
  if (!list.content) return false;
  if (list.content->HasValidSelection()) {
    TXString chosen;
    // The selected name goes into a local first, since the import test below has to compare it
    // with the name still in the settings.
    list.content->GetSelectedName(chosen);
    // A library symbol comes into the document to be shown and used.
    if (chosen != name && gSDK->GetNamedObject(chosen) == nullptr && list.content->GetSelectedResource(1)) {
      replace_import(list, chosen);
    }
    name = chosen;
  }
  // Every pick refreshes the list, the same symbol picked again too.
  list.content->Refresh(3);
  if (name == list.last) return false;
  list.last = name;
  m_changed = true;
  return true;
}

// ---- the attribute list ----

void Main_Dlg::get_list_columns(int32_t key, int16_t* widths) {
  kx_lm_dlg::get_list_columns(key, widths);
  if (key != kAttributeList) return;
  // Column 0 keeps the width that the base class has set; the loop starts at 1, so the -1 in front
  // only fills the place.
  static const int16_t kWidths[8] = {-1, 115, 161, 50, 40, 40, 55, 75};
  for (int i = 1; i < 8; ++i) widths[i] = kWidths[i];
}

int32_t Main_Dlg::get_list_row_count(int32_t key) { return key == kAttributeList ? 7 : 0; }

// No group name: each group's one child is the visible row.
void Main_Dlg::get_list_row(int32_t key, int32_t z, kx_list_row& row) {
  if (key != kAttributeList) return;
  row.kind = 1;
  row.open = false;
  // Each set z has two row ids: 2z + 1 for the group and 2z + 2 for its visible child. Set 0 has 1
  // and 2, set 6 has 13 and 14. The way back is rowId / 2 - 1, so 8 leads to set 3.
  row.first_id = 2 * z + 1;
  row.second_id = 2 * z + 2;
  row.column_flags = z < 4 ? 197599 : 959;
}

void Main_Dlg::get_list_child(int32_t key, int32_t z, int32_t child, int32_t* value, int16_t* rowId,
                              TXString& text) {
  kx_lm_dlg::get_list_child(key, z, child, value, rowId, text);
  if (key != kAttributeList) return;
  *value = z < 4 ? 197599 : 959;
  *rowId = int16_t(2 * z + 2);
  text = Text(13018, int16_t(z + 1));
}

void Main_Dlg::attribute_set_to_edit(int32_t z) {
  // Fills the working copy of set z from the settings. The object is made once and reused, so
  // pointers handed out by get_row_attributes remain valid while its contents are refreshed.
  if (z < 0 || z > 6) return;
  auto& view = m_attribute_views[z];
  if (!view) view = std::make_unique<objattrkram14>();
  *view = m_copy.m_attr[z];
}

void Main_Dlg::attribute_set_from_edit(int32_t z) {
  if (z < 0 || z > 6 || !m_attribute_views[z]) return;
  // The way back after a confirmed edit. Only the objattrkram14 part of the stored set is
  // assigned, so whatever else the element holds is left as it is. Without a working copy there is
  // nothing to take over.
  objattrkram14& view = *m_attribute_views[z];
  static_cast<objattrkram14&>(m_copy.m_attr[z]) = view;
}

void Main_Dlg::get_row_attributes(int32_t key, int16_t rowId, kx_row_attributes& out) {
  // The row is cleared first, so that a refused row id gives an empty answer and not the pointers
  // of the row before.
  out.clear();
  // Id 0 gives -1 and is refused with the others out of range; an odd id belongs to a group row
  // and is refused by the remainder test.
  const int32_t z = rowId / 2 - 1;
  if (key != kAttributeList || rowId % 2 != 0 || z < 0 || z > 6) return;
  attribute_set_to_edit(z);
  objattrkram14& view = *m_attribute_views[z];
  // The pointers lead into the working copy, not into m_copy, so showing or editing a row does not
  // touch the settings until attribute_set_from_edit runs.
  out.klasse = &view.klasse;
  out.line = &view.linie;
  out.pen = &view.stift;
  out.fill_colour = &view.fuellung;
  out.pattern = &view.muster;
  out.opacity = &view.deckkraft;
  // Only the 3D parts' sets carry a texture.
  if (z >= 4) out.texture = &view.textur;
}

void Main_Dlg::on_attribute_list_event(kx_dlg_event& event) {
  kx_row_attributes row;
  if (!get_tree_row_attributes(kAttributeList, event.row(), row) &&
      !get_tree_header_attributes(kAttributeList, event.row(), row))
    return;
  const int32_t rowId = get_tree_row_id(kAttributeList, event.row());
  const int32_t z = rowId / 2 - 1;
  // The working copy must already exist, as the attribute dialog is given a pointer to it. It is
  // made when the row's attributes are asked for.
  if (rowId <= 0 || z < 0 || z > 6 || !m_attribute_views[z]) return;
  kx_attr_dlg_par par;
  par.text1 = Text(13001, 1);
  par.description = row.name;
  par.set_attribute_set(m_attribute_views[z].get());
  // Leaving the attribute dialog without confirming ends here: m_copy keeps the set it had, and
  // the settings do not count as edited.
  if (!kx_attribut_dialog(m_host, &par)) return;
  ++m_attribute_edits;
  attribute_set_from_edit(z);
  // The attribute sets are not in the field table, so the edit is recorded by hand. Choosing a
  // default will then ask before replacing it.
  m_changed = true;
  redraw_tree_row(kAttributeList, event.row());
}

// The grade dialogs on the KX dialog base: the new height of a point and
// the grade settings.
#include "HBDialogs.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "HBGrade.h"
#include "HBNetwork.h"
#include "HBRecord.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "HostServices.h"
#include "IResourceManagerContent.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxhostvars.h"
#include "kx/kxlmdialog.h"
#include "kx/kxobjattr14.h"
#include "kx/kxunit.h"
#include "ydfc/objects/YDObject.h"

namespace {

enum : int32_t { kFixedRadio = 4, kShiftCurrentRadio = 5, kShiftAllRadio = 6, kFixedEdit = 7, kShiftCurrentEdit = 8,
                 kShiftAllEdit = 9 };

class THB_NH_Dlg : public kx_lm_dlg {
 public:
  THB_NH_Dlg() {
    kx_dlg_def def;
    def.set_layout(12001);
    def.set_text_table(12002);
    def.set_help_table(12001);
    def.set_title_index(3);
    def.set_help_id(TXString("KXGradeNewHeightDialogHelpID"));
    // Where the dialog keeps its place and size.
    def.set_settings_category(TXString("Grade_Object"));
    def.set_settings_name(TXString("NewHeight_Dialog"));
    set_definition(def);
  }
  ~THB_NH_Dlg() override = default;

  double m_fixed = 0, m_shift_current = 0, m_shift_all = 0;
  int16_t m_choice = kHBFixedHeight;

 protected:
  bool on_setup() override {
    if (!kx_lm_dlg::on_setup()) return false;
    set_item_length(kFixedEdit, hb_mm(m_fixed), false);
    set_item_length(kShiftCurrentEdit, hb_mm(m_shift_current), false);
    set_item_length(kShiftAllEdit, hb_mm(m_shift_all), false);
    m_group = add_radio_group(kFixedRadio, kShiftAllRadio, m_choice);
    update_states();
    set_help_id(TXString("KXGradeNewHeightDialogHelpID"));
    return true;
  }
  bool on_cancel() override { return true; }
  bool on_item_event(kx_dlg_event& e) override {
    if (e.item >= kFixedRadio && e.item <= kShiftAllRadio) {
      m_choice = int16_t(get_radio_group_selection(m_group));
      update_states();
    }
    return true;
  }
  bool on_ok(kx_dlg_event&) override {
    const double fixed = get_item_length(kFixedEdit), current = get_item_length(kShiftCurrentEdit),
                 all = get_item_length(kShiftAllEdit);
    const int32_t choice = get_radio_group_selection(m_group);
    // Every value must be readable, whatever the choice.
    const struct {
      double value;
      int32_t alert;
    } checks[] = {{fixed, 29}, {current, 30}, {all, 31}};
    for (const auto& c : checks)
      if (hb_undefined(c.value)) {
        kxerror e;
        grade_set_error(e, c.alert);
        grade_show_error(gHostCallBack, e);
        return false;
      }
    m_fixed = hb_m(fixed), m_shift_current = hb_m(current), m_shift_all = hb_m(all);
    if (choice >= kFixedRadio && choice <= kShiftAllRadio) m_choice = int16_t(choice);
    return true;
  }

 private:
  void update_states() {
    if (m_choice < kHBFixedHeight || m_choice > kHBShiftAll) return;
    enable_item(kFixedEdit, m_choice == kHBFixedHeight);
    enable_item(kShiftCurrentEdit, m_choice == kHBShiftCurrent);
    enable_item(kShiftAllEdit, m_choice == kHBShiftAll);
  }
  int32_t m_group = -1;
};

}  // namespace

bool grade_new_height_dialog(CallBackBlock*, double& fixedHeight, double& shiftCurrent, double& shiftAll,
                             int16_t& choice) {
  THB_NH_Dlg dialog;
  dialog.m_fixed = fixedHeight, dialog.m_shift_current = shiftCurrent, dialog.m_shift_all = shiftAll;
  dialog.m_choice = choice;
  if (dialog.run() != 1) return false;
  fixedHeight = dialog.m_fixed, shiftCurrent = dialog.m_shift_current, shiftAll = dialog.m_shift_all;
  choice = dialog.m_choice;
  return true;
}

// ---------------------------------------------------------------------------
// The grade settings dialog.

namespace {

enum : int32_t {
  kInput1Kind = 9, kInput1 = 10, kInput2Kind = 11, kInput2 = 12, kResult1Label = 13, kResult1 = 14,
  kResult2Label = 15, kResult2 = 16, kRatio1 = 41, kRatio2 = 43, kScaleLabel = 25, kScale = 26, kLength = 29,
  kOwnRadio = 32, kModifierRadio = 34, kExistingRadio = 36, kProposedRadio = 37, kSlopeFrom = 97, kSlopeTo = 99,
  kHeightFrom = 101, kHeightTo = 103, kTabs = 4, kSwap1 = 40, kSwap2 = 44, kRatio3 = 45, kRatio4 = 47,
  kOpacityFillLabel = 70, kOpacityFill = 71, kOpacityPenLabel = 72, kOpacityPen = 73, kOpacityLink = 74,
  kSymbol = 18, kPenColour = 60, kLine = 65, kArrow = 69, kClass = 67, kCriticalColour = 109, kProjPrefixLabel = 115, kProjPrefix = 116, kSurfPrefixLabel = 117, kSurfPrefix = 118,
};
constexpr int32_t kKindList = 12005, kDecimalsList = 12008, kFormatList = 12009;
constexpr int32_t kArrow3 = 52, kArrow3Unit = 53, kArrow4 = 55, kArrow4Unit = 56, kDecimals = 58, kFormat = 62;
constexpr int16_t kLengthPrecisionPreference = 162, kScaleDecimals = 2;

// Arrow lengths are millimetres, shown in inches in a document measured in
// inches.
bool InchDocument() { return kx_document_length_unit_code() == kx_unit_inch; }

// Check boxes and the record flag each stands for.
struct FlagBox {
  int32_t item, bit;
};
constexpr FlagBox kFlagBoxes[] = {{19, 4}, {20, 0x100000}, {21, 8}, {22, 512}, {23, 0x80000}, {24, 256}, {27, 0x10000}};
constexpr FlagBox kGlobalBoxes[] = {{96, 1}, {100, 2}, {104, 4}, {105, 8}, {106, 64}, {111, 128}};

class THBDlg : public kx_lm_dlg {
 public:
  explicit THBDlg(bool modifierGroup) {
    kx_dlg_def def;
    def.set_layout(12003);
    def.set_text_table(12004);
    def.set_help_table(12003);
    def.set_title_index(3);
    def.set_help_id(TXString(modifierGroup ? "GradeSettings_Hardscape" : "KXGradeDataDialogHelpID"));
    def.set_settings_category(TXString("Grade_Object"));
    def.set_settings_name(TXString("Settings_Dialog"));
    set_definition(def);
    // The reals and the lengths are shown with the document's length
    // precision (its host preference 162), the symbol scale with two places.
    m_decimals_shown = kx_get_preference_short(gHostCallBack, kLengthPrecisionPreference);
  }
  // The dialog holds its reference to the symbols' content service.
  ~THBDlg() override {
    if (m_symbols) m_symbols->Release();
  }

 protected:
  bool on_setup() override {
    if (!kx_lm_dlg::on_setup()) return false;
    hoehenpunkte& r = m_record;
    // The shown kinds follow the grade's direction.
    auto direction = [&r](int16_t& kind) {
      if ((kind == 2 || kind == 4) && r.m_pkt_2 > r.m_pkt_1) ++kind;
      else if ((kind == 3 || kind == 5) && r.m_pkt_1 > r.m_pkt_2) --kind;
    };
    direction(r.m_pop_ausw_1_orig);
    direction(r.m_pop_ausw_2_orig);
    kxerror calc;
    grade_heights_and_slope(r, calc, gHostCallBack, true, false, false);
    m_pulldown1 = register_table_pulldown(kInput1Kind, kKindList, r.m_pop_ausw_1_orig);
    m_pulldown2 = register_table_pulldown(kInput2Kind, kKindList, r.m_pop_ausw_2_orig);
    r.m_pop_ausw_1 = r.m_pop_ausw_1_orig, r.m_pop_ausw_2 = r.m_pop_ausw_2_orig;
    m_source = add_radio_group(kOwnRadio, kModifierRadio, r.m_radio_obj_mode);
    m_model = add_radio_group(kExistingRadio, kProposedRadio, r.m_radio_ex_pro_dtm);
    update_second_kinds();
    if (m_symbols) {
      m_symbols->SelectItem(r.m_sym_darst_pkte_name);
      gSDK->AttachResourceContent(dialog_id(), kSymbol, m_symbols);
    }
    // The pane the caller asked for: the grade values or the display and
    // global settings.
    gSDK->SelectTabPane(dialog_id(), kTabs, m_first_pane == 1 ? 1 : 0);
    show_values();
    show_display_pane();
    show_boxes();
    if (m_query_site_model) read_values();
    show_results();
    update_states();
    set_help_id(TXString(m_modifier_group ? "GradeSettings_Hardscape" : "KXGradeDataDialogHelpID"));
    set_unit_label(kArrow3Unit);
    set_unit_label(kArrow4Unit);
    return true;
  }
  bool on_cancel() override { return true; }
  bool on_item_event(kx_dlg_event& e) override {
    switch (e.item) {
      case kTabs: {
        // Pane 1 only with valid grade values, pane 0 only with valid
        // global values; otherwise the pane shown before (the other of
        // the two) comes back.
        read_values();
        const int32_t pane = gSDK->GetSelectedTabPane(dialog_id(), kTabs);
        if (pane == 1 && !check_values())
          gSDK->SelectTabPane(dialog_id(), kTabs, 0);
        else if (pane == 0 && !check_globals())
          gSDK->SelectTabPane(dialog_id(), kTabs, 1);
        break;
      }
      case kInput1Kind:
        read_values();
        update_second_kinds();
        [[fallthrough]];
      case kInput2Kind:
        read_values();
        show_results();
        show_values();
        break;
      case kInput1: case kInput2: case kRatio1: case kRatio2: case kRatio3: case kRatio4:
        read_values();
        show_results();
        break;
      case 20: case 22: case 23: case 96: case 100: case 104: case 105: case 106:
        read_boxes();
        show_boxes();
        update_states();
        break;
      case 24:
        read_boxes();
        update_states();
        break;
      case 5: case 6:
        update_states();
        break;
      case 32: case 33: case 34: case 36: case 37: case kProjPrefix: case kSurfPrefix:
        read_values();
        update_states();
        break;
      default:
        break;
    }
    return true;
  }
  bool on_ok(kx_dlg_event&) override {
    read_values();
    read_boxes();
    // The chosen height-point symbol is brought in from the grade symbols'
    // resources and filed in the document's grade symbols' folder; an OK
    // without one, or with one that cannot be brought in, keeps the dialog
    // open.
    gSDK->BeginUndoEvent(21);
    KDObjectHandle chosen = m_symbols ? m_symbols->GetSelectedResource(3) : nullptr;
    if (!chosen) {
      gSDK->EndUndoEvent();
      return false;
    }
    m_symbols->GetSelectedName(m_record.m_sym_darst_pkte_name);
    KDObjectHandle imported = grade_import_symbol_resource(m_record.m_sym_darst_pkte_name);
    grade_file_symbol(imported, false);
    gSDK->EndUndoEvent();
    if (!imported) return false;
    return check_values() && check_globals();
  }

 private:
  // Pull-down 11 offers what may go with input 1: never the same height,
  // and a slope, ratio or difference only with a height.
  // The kinds that may go with input 1. The grade's dialog would disable
  // the others through kx_lm_dlg::set_pulldown_entry_enabled and
  // kx_lm_dlg::apply_pulldown_entries, a table of at most 100 pull-downs of
  // 250 entries applied to the control; the KX library's pull-down table,
  // which holds those entries, calls them set_entry_shown and
  // refill_pulldown and leaves an entry that is off out of the control
  // while it keeps its index. The library's form holds: the other kinds are
  // not offered.
  void update_second_kinds() {
    const int16_t first = m_record.m_pop_ausw_1;
    for (int32_t k = 0; k <= 6; ++k) {
      bool shown = first == 0 ? k != 0 : first == 1 ? k != 1 : k <= 1;
      set_entry_shown(m_pulldown2, k, shown);
    }
    refill_pulldown(m_pulldown2, m_record.m_pop_ausw_2);
  }
  void show_input(int32_t item, int16_t kind) {
    const hoehenpunkte& r = m_record;
    switch (kind) {
      case 0: case 1: {
        set_item_length(item, hb_mm(kind == 0 ? r.m_pkt_1 : r.m_pkt_2), false, m_decimals_shown);
        (item == kInput1 ? m_shown1 : m_shown2) = get_item_length(item);
        break;
      }
      case 2: case 3:
        set_item_real(item, r.m_neigung_in_proz, false, m_decimals_shown);
        break;
      case 6:
        set_item_length(item, hb_mm(r.m_neigung_in_cm), false, m_decimals_shown);
        break;
      default:
        set_item_text(item, TXString(""));
        break;
    }
  }
  void show_values() {
    hoehenpunkte& r = m_record;
    if (r.m_pop_ausw_1 == r.m_pop_ausw_2) r.m_pop_ausw_2 = r.m_pop_ausw_1 == 0 ? 1 : 0;
    select_choice(kInput1Kind, r.m_pop_ausw_1);
    select_choice(kInput2Kind, r.m_pop_ausw_2);
    // The ratio pane of an input of kind 4 or 5; both pairs show one ratio.
    gSDK->SelectSwapPane(dialog_id(), kSwap1, r.m_pop_ausw_1 == 4 || r.m_pop_ausw_1 == 5 ? 1 : 0);
    gSDK->SelectSwapPane(dialog_id(), kSwap2, r.m_pop_ausw_2 == 4 || r.m_pop_ausw_2 == 5 ? 1 : 0);
    for (int32_t item : {kRatio1, kRatio3}) set_item_real(item, r.m_verh_1, false, m_decimals_shown);
    for (int32_t item : {kRatio2, kRatio4}) set_item_real(item, r.m_verh_2, false, m_decimals_shown);
    show_input(kInput1, r.m_pop_ausw_1);
    show_input(kInput2, r.m_pop_ausw_2);
    set_item_real(kScale, r.m_skalieren, false, kScaleDecimals);
    if (r.m_radio_obj_mode >= kOwnRadio && r.m_radio_obj_mode <= kModifierRadio) select_radio(r.m_radio_obj_mode);
    if (r.m_radio_ex_pro_dtm >= kExistingRadio && r.m_radio_ex_pro_dtm <= kProposedRadio)
      select_radio(r.m_radio_ex_pro_dtm);
    set_item_text(kProjPrefix, r.m_prefix_proj_len);
    set_item_text(kSurfPrefix, r.m_prefix_surf_len);
  }
  // The display pane is filled while it is shown.
  // The display pane is filled while it is shown; its groups are
  // registered here, once.
  void show_display_pane() {
    hoehenpunkte& r = m_record;
    gSDK->SelectTabPane(dialog_id(), kTabs, 1);
    // The grade's pen colour, line and class with the slope arrow's head,
    // each by class when the record says so: one attribute group.
    m_attributes = register_line_group(-1, kClass, -1, -1, -1, kLine, -1, kPenColour, -1, kArrow, -1, -1, -1, -1,
                                       false);
    set_line_group(m_attributes, pen_cluster(), &r.pf_kram, &r.pf_kram_2);
    const double inch = InchDocument() ? 25.4 : 1.0;
    set_item_real(kArrow3, r.m_pfeil_laenge[2] / inch, false, m_decimals_shown);
    set_item_real(kArrow4, r.m_pfeil_laenge[3] / inch, false, m_decimals_shown);
    m_opacity = register_opacity_group(kOpacityFillLabel, -1, kOpacityFill, -1, -1, kOpacityPenLabel, -1, kOpacityPen,
                                       -1, -1, kOpacityLink);
    set_opacity_controls(m_opacity, r.m_opa_gefaelle);
    m_decimals = register_table_pulldown(kDecimals, kDecimalsList, r.m_format_neigung);
    m_format = register_table_pulldown(kFormat, kFormatList, r.m_ausgabeformat_neigung);
    show_globals();
    // The critical colour: a group of its colour control alone.
    m_critical = register_line_group(-1, -1, -1, -1, -1, -1, -1, kCriticalColour, -1, -1, -1, -1, -1, -1, false);
    standardcluster14 critical;
    critical.farbe = r.m_kritisch_attr.farbe;
    set_line_group_pen(m_critical, critical);
    // The set-up ends on the first pane.
    gSDK->SelectTabPane(dialog_id(), kTabs, 0);
  }
  standardcluster14 pen_cluster() const {
    standardcluster14 pen;
    pen.farbe = m_record.attr_farbe, pen.linie = m_record.attr_linie, pen.klasse = m_record.attr_klasse;
    return pen;
  }
  void show_globals() {
    const hoehenpunkte& r = m_record;
    set_item_real(kSlopeFrom, r.neigung_von_glob, false, m_decimals_shown);
    set_item_real(kSlopeTo, r.neigung_bis_glob, false, m_decimals_shown);
    set_item_length(kHeightFrom, hb_mm(r.hoehe_von_glob), false, m_decimals_shown);
    set_item_length(kHeightTo, hb_mm(r.hoehe_bis_glob), false, m_decimals_shown);
  }
  void show_boxes() {
    for (const FlagBox& b : kFlagBoxes) set_item_bool(b.item, m_record.has(b.bit));
    for (const FlagBox& b : kGlobalBoxes) set_item_bool(b.item, m_record.has_global(b.bit));
  }
  void read_boxes() {
    for (const FlagBox& b : kFlagBoxes) m_record.set(b.bit, get_item_bool(b.item));
    int32_t& g = m_record.m_flags_globals;
    if (g < 0) g = 0;
    for (const FlagBox& b : kGlobalBoxes) g = get_item_bool(b.item) ? (g | b.bit) : (g & ~b.bit);
  }
  void read_input(int32_t item, int16_t kind, double shown) {
    hoehenpunkte& r = m_record;
    switch (kind) {
      case 0: case 1: {
        // A height is taken only when its text changed: the shown text is
        // rounded, and an untouched field keeps the full value.
        const double mm = get_item_length(item);
        if (mm != shown) (kind == 0 ? r.m_pkt_1 : r.m_pkt_2) = hb_m(mm);
        break;
      }
      case 2: case 3:
        r.m_neigung_in_proz = get_item_real(item);
        break;
      case 4: case 5:
        r.m_verh_1 = get_item_real(item == kInput1 ? kRatio1 : kRatio3);
        r.m_verh_2 = get_item_real(item == kInput1 ? kRatio2 : kRatio4);
        break;
      case 6:
        r.m_neigung_in_cm = hb_m(get_item_length(item));
        break;
      default:
        break;
    }
  }
  // The prefix texts, arrow lengths, attributes, opacity, formats and the
  // critical colour are read before the site model is asked, not after:
  // the heights found are shown again with the rest of the values pane,
  // prefix texts included, and read after that the prefixes the user had
  // just typed would be lost for the record's own.
  void read_values() {
    hoehenpunkte& r = m_record;
    read_input(kInput1, r.m_pop_ausw_1, m_shown1);
    read_input(kInput2, r.m_pop_ausw_2, m_shown2);
    const int32_t k1 = get_selected_choice(kInput1Kind), k2 = get_selected_choice(kInput2Kind);
    if (k1 >= 0 && k1 <= 6) r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = int16_t(k1);
    if (k2 >= 0 && k2 <= 6) r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = int16_t(k2);
    r.m_skalieren = get_item_real(kScale);
    r.neigung_von_glob = get_item_real(kSlopeFrom);
    r.neigung_bis_glob = get_item_real(kSlopeTo);
    r.hoehe_von_glob = hb_m(get_item_length(kHeightFrom));
    r.hoehe_bis_glob = hb_m(get_item_length(kHeightTo));
    const double inch = InchDocument() ? 25.4 : 1.0;
    for (const auto& [item, k] : {std::pair<int32_t, int>{kArrow3, 2}, {kArrow4, 3}}) {
      const double v = get_item_real(item);
      r.m_pfeil_laenge[k] = hb_undefined(v) ? v : v * inch;
    }
    const int32_t decimals = get_selected_choice(kDecimals), format = get_selected_choice(kFormat);
    if (decimals >= 0 && decimals <= 3) r.m_format_neigung = int16_t(decimals);
    if (format >= 0 && format <= 4) r.m_ausgabeformat_neigung = int16_t(format);
    const int32_t source = get_radio_group_selection(m_source), model = get_radio_group_selection(m_model);
    if (source >= kOwnRadio && source <= kModifierRadio) r.m_radio_obj_mode = int16_t(source);
    if (model >= kExistingRadio && model <= kProposedRadio) r.m_radio_ex_pro_dtm = int16_t(model);
    get_item_text(kProjPrefix, r.m_prefix_proj_len);
    get_item_text(kSurfPrefix, r.m_prefix_surf_len);
    get_opacity_controls(m_opacity, r.m_opa_gefaelle);
    standardcluster14 pen;
    get_line_group(m_attributes, pen, &r.pf_kram, &r.pf_kram_2);
    // The group hands back what it read marked as used, the colour's FGC,
    // BGC and uo1 as the group sets them. Taken so, an OK on a pane
    // the user never touched would see the pen and the line as changed, and
    // the dialog would store them as the grade defaults and give them to
    // every grade of the document, a change nobody made: the record keeps
    // its own marks.
    const bool lineUsed = r.attr_linie.is_used();
    const farbkram14 colour = r.attr_farbe;
    r.attr_farbe = pen.farbe, r.attr_linie = pen.linie, r.attr_klasse = pen.klasse;
    r.attr_farbe.FGC = colour.FGC, r.attr_farbe.BGC = colour.BGC, r.attr_farbe.uo1 = colour.uo1;
    r.attr_linie.set_used(lineUsed);
    standardcluster14 critical;
    get_line_group_pen(m_critical, critical);
    r.m_kritisch_attr.farbe.FC = critical.farbe.FC;
    if (m_query_site_model && r.m_radio_obj_mode == kHBSiteHeights) {
      hb_point a = r.m_start_pkt, b = r.m_end_pkt;
      if (m_object) {
        TransformMatrix m;
        std::memset(&m, 0, sizeof m);
        gSDK->GetObjectMatrix(m_object, m);
        {
          auto map = [&m](hb_point& p) {
            const double x = p.x, y = p.y;
            p.x = m.mat[0][0] * x + m.mat[1][0] * y + m.mat[3][0];
            p.y = m.mat[0][1] * x + m.mat[1][1] * y + m.mat[3][1];
          };
          map(a), map(b);
        }
      }
      grade_heights_from_site_model(a, b, r.m_pkt_1, r.m_pkt_2, r.m_radio_ex_pro_dtm);
      r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = 0;
      r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = 1;
      show_values();
      show_results();
      r.set(0x20000, false);
    }
  }
  // The two computed rows: what the two inputs do not give, each labelled
  // by its entry of the kinds' list.
  void show_results() {
    // Computed from the two inputs the dialog shows, as at set-up.
    hoehenpunkte& r = m_record;
    kxerror calc;
    grade_heights_and_slope(r, calc, gHostCallBack, true, false, false);
    TXString empty("");
    const bool undefined = hb_undefined(r.m_pkt_1) || hb_undefined(r.m_pkt_2) || hb_undefined(r.m_neigung_in_proz) ||
                           r.m_neigung_in_proz < 0 || hb_undefined(r.m_neigung_in_cm) || hb_undefined(r.m_verh_1) ||
                           hb_undefined(r.m_verh_2);
    auto label = [this](int32_t item, int16_t entry, bool colon) {
      TXString text;
      kx_get_string_ids(gHostCallBack, text, int16_t(kKindList), entry);
      if (colon) text += TXString(":");
      set_item_text(item, text);
    };
    // Falling or rising by the sign of the height difference.
    const int16_t slopeEntry = r.m_neigung_in_cm < 0 ? 3 : 4;
    const int16_t a = r.m_pop_ausw_1, b = r.m_pop_ausw_2;
    const bool otherHeight = (a <= 1 && b >= 2 && b <= 6) || (a >= 2 && b <= 1);
    // Height 1 given: height 2 computed, and the other way round.
    const bool second = a == 0 || b == 0;
    const bool row1 = otherHeight || (a <= 1 && b <= 1);
    const bool row2Slope = b == 6 || a == 6;
    if (row1)
      label(kResult1Label, otherHeight ? (second ? 2 : 1) : slopeEntry, true);
    else
      set_item_text(kResult1Label, empty);
    label(kResult2Label, row2Slope ? slopeEntry : 7, row2Slope || !(a == 3 || a == 5));
    auto length = [this](int32_t item, double m) { set_item_length(item, hb_mm(m), false, m_decimals_shown); };
    auto slope = [this](int32_t item, double percent) {
      char text[64];
      std::snprintf(text, sizeof text, "%.3f", percent);
      TXString number(text);
      kx_use_locale_decimal_separator(gHostCallBack, number);
      number += TXString("%");
      set_item_text(item, number);
    };
    set_item_text(kResult1, empty);
    set_item_text(kResult2, empty);
    set_item_text(kLength, empty);
    if (undefined) return;
    if (otherHeight)
      length(kResult1, second ? r.m_pkt_2 : r.m_pkt_1);
    else if (row1)
      slope(kResult1, r.m_neigung_in_proz);
    if (row2Slope) slope(kResult2, r.m_neigung_in_proz);
    else length(kResult2, r.m_neigung_in_cm);
    set_item_length(kLength, r.m_laenge_in_cm / 100 * 1000, false, m_decimals_shown);
  }
  bool alert(int32_t n) {
    kxerror e;
    grade_set_error(e, n);
    grade_show_error(gHostCallBack, e);
    return false;
  }
  bool check_input(int16_t kind) {
    const hoehenpunkte& r = m_record;
    switch (kind) {
      case 0: return !hb_undefined(r.m_pkt_1) || alert(17);
      case 1: return !hb_undefined(r.m_pkt_2) || alert(18);
      case 2: case 3:
        if (hb_undefined(r.m_neigung_in_proz)) return alert(kind == 2 ? 19 : 20);
        return r.m_neigung_in_proz >= 0 || alert(kind == 2 ? 14 : 15);
      case 4: case 5:
        if (hb_undefined(r.m_verh_1) || hb_undefined(r.m_verh_2)) return alert(kind == 4 ? 35 : 37);
        return (r.m_verh_1 >= 0 && r.m_verh_2 >= 0) || alert(kind == 4 ? 36 : 38);
      case 6: return !hb_undefined(r.m_neigung_in_cm) || alert(21);
      default: return true;
    }
  }
  bool check_values() {
    if (!check_input(m_record.m_pop_ausw_1) || !check_input(m_record.m_pop_ausw_2)) return false;
    for (int32_t bit : {1, 2, 4, 8, 512, 0x80000})
      if (m_record.has(bit)) return true;
    return alert(16);
  }
  bool check_globals() {
    const hoehenpunkte& r = m_record;
    if (hb_undefined(r.neigung_von_glob)) return alert(23);
    if (!(r.neigung_von_glob < r.neigung_bis_glob)) return alert(24);
    if (hb_undefined(r.neigung_bis_glob)) return alert(25);
    if (hb_undefined(r.hoehe_von_glob)) return alert(26);
    if (!(r.hoehe_von_glob < r.hoehe_bis_glob)) return alert(27);
    if (hb_undefined(r.hoehe_bis_glob)) return alert(28);
    if (hb_undefined(r.m_pfeil_laenge[2]) || r.m_pfeil_laenge[2] < 0) return alert(22);
    return true;
  }
  void enable(int32_t item, bool on) { enable_item(item, on); }
  void update_states() {
    const hoehenpunkte& r = m_record;
    enable(8, r.m_radio_obj_mode == kHBSiteHeights || m_enable8);
    enable(kScaleLabel, !r.has(256));
    enable(kScale, !r.has(256));
    enable(35, r.m_radio_obj_mode == kOwnRadio);
    enable(kExistingRadio, r.m_radio_obj_mode == kOwnRadio);
    enable(kProposedRadio, r.m_radio_obj_mode == kOwnRadio);
    enable(20, !r.has(512) && !r.has(0x80000));
    const bool locked = r.has_global(8) || r.has_global(64);
    for (int32_t item : {96, 100, 104}) enable(item, !locked);
    for (int32_t item : {101, 102, 103}) enable(item, !locked || !r.has_global(2));
    for (int32_t item : {97, 98, 99}) enable(item, !locked || !r.has_global(1));
    enable(kCriticalColour, !r.has_global(8));
    // Several grades of different height sources, or a modifier group.
    // Control 30 is for grades edited together that differ in their height
    // source, as the record's mark says, and for a modifier group.
    if (!m_record.alle_gleicher_modus || m_modifier_group) enable(30, true);
    enable(kProjPrefixLabel, !r.has(512));
    enable(kProjPrefix, !r.has(512));
    enable(kSurfPrefixLabel, !r.has(0x80000));
    enable(kSurfPrefix, !r.has(0x80000));
  }

 public:
  // The height-point symbols offered by pop-up 18 (a counted reference).
  Yardlow::IResourceManagerContent* m_symbols = nullptr;
  // Pull-downs 9 and 11 as the base registers them.
  int32_t m_pulldown1 = -1, m_pulldown2 = -1;
  hoehenpunkte m_record;
  // The document's length precision (host preference 162).
  int16_t m_decimals_shown = 3;
  int32_t m_first_pane = 0;
  // Heights 1 and 2 as last shown: a text left as shown is not read back.
  double m_shown1 = 0, m_shown2 = 0;
  // Radio groups 32-34 and 36-37, the attribute, critical-colour and
  // opacity groups, pull-downs 58 and 62.
  int32_t m_source = -1, m_model = -1, m_attributes = -1, m_critical = -1, m_opacity = -1, m_decimals = -1,
          m_format = -1;
  bool m_query_site_model = false;
  KDObjectHandle m_object = nullptr;
  bool m_enable8 = false, m_modifier_group = false;
  // The caller's two further flags (the edit-all answer first): kept with
  // the dialog, which does not consult them.
  bool m_caller_flags[2] = {false, false};
};

// A document symbol offered for height points: one in the grade symbols'
// folder.
bool InGradeSymbolFolder(KDObjectHandle symbol, void*) {
  KDObjectHandle parent = symbol ? JD_GetParentObject(gHostCallBack, symbol) : nullptr;
  if (!parent || YDFC::YDObjects::YDObject(parent).GetType() != 92) return false;
  TXString folder, name;
  kx_get_string_ids(gHostCallBack, folder, kHBFolderStrings, 2);
  gSDK->GetObjectName(parent, name);
  return name == folder;
}

// The part of a record every grade shares.
bool SameShared(const hoehenpunkte& a, const hoehenpunkte& b) {
  for (int k = 0; k < 4; ++k)
    if (a.m_pfeil_laenge[k] != b.m_pfeil_laenge[k]) return false;
  return a.m_format_neigung == b.m_format_neigung && a.m_ausgabeformat_neigung == b.m_ausgabeformat_neigung &&
         a.m_flags_globals == b.m_flags_globals && a.hoehe_festl_glob == b.hoehe_festl_glob &&
         a.neigung_von_glob == b.neigung_von_glob && a.neigung_bis_glob == b.neigung_bis_glob &&
         a.hoehe_von_glob == b.hoehe_von_glob && a.hoehe_bis_glob == b.hoehe_bis_glob &&
         a.m_pop_klasse_glob.equals(&b.m_pop_klasse_glob) && a.radio_auswahl == b.radio_auswahl && a.m_opa_gefaelle.equals(&b.m_opa_gefaelle) &&
         a.pf_kram.is_equal(b.pf_kram) && a.m_kritisch_attr.is_equal(&b.m_kritisch_attr) &&
         a.attr_farbe.equals(&b.attr_farbe) && a.attr_linie.equals(&b.attr_linie) &&
         a.attr_klasse.equals(&b.attr_klasse);
}

}  // namespace

bool grade_settings_dialog(CallBackBlock* cb, hoehenpunkte& record, bool callerFlag1, bool callerFlag2, int32_t firstPane,
                           bool querySiteModel, KDObjectHandle object, bool enable8, bool modifierGroup) {
  THBDlg dialog(modifierGroup);
  dialog.m_caller_flags[0] = callerFlag1;
  dialog.m_caller_flags[1] = callerFlag2;
  dialog.m_record = record;
  // The grade symbols: those of the resource folder and the document's in
  // the grade symbols' folder.
  void* content = nullptr;
  if (JD_YDQueryInterface(IID_IResourceManagerContent, &content) == 0 && content) {
    dialog.m_symbols = static_cast<Yardlow::IResourceManagerContent*>(static_cast<IYDUnknown*>(content));
    TXString resources;
    kx_get_string_ids(cb, resources, kHBFolderStrings, 1);
    dialog.m_symbols->SetResourceType(16);
    dialog.m_symbols->AddLibraryFolder(14, resources);
    dialog.m_symbols->SetFilter(&InGradeSymbolFolder, nullptr);
  }
  const hoehenpunkte before = record;
  if (modifierGroup) dialog.m_record.m_radio_obj_mode = kHBOwnHeights;
  dialog.m_query_site_model = querySiteModel, dialog.m_object = object, dialog.m_enable8 = enable8;
  dialog.m_modifier_group = modifierGroup;
  dialog.m_first_pane = firstPane;
  if (dialog.run() != 1) return false;
  record = dialog.m_record;
  if (SameShared(before, record)) return true;
  // The shared part becomes the grade defaults and every grade's.
  hoehenpunkte defaults;
  kxerror settingsError;
  grade_settings_read(defaults, settingsError, cb, true);
  grade_copy_globals(defaults, record);
  grade_settings_write(defaults, settingsError, cb);
  std::vector<KDObjectHandle> grades;
  gSDK->ForEachObject(33, [](KDObjectHandle h, CallBackBlock*, void* e) {
    if (is_grade_object(h)) static_cast<std::vector<KDObjectHandle>*>(e)->push_back(h);
  }, &grades);
  for (KDObjectHandle h : grades) {
    hoehenpunkte g;
    if (g.aus_objekt_lesen(h).failed()) continue;
    for (int k = 0; k < 4; ++k) g.m_pfeil_laenge[k] = record.m_pfeil_laenge[k];
    g.attr_farbe = record.attr_farbe, g.attr_linie = record.attr_linie, g.attr_klasse = record.attr_klasse;
    g.m_opa_gefaelle = record.m_opa_gefaelle;
    g.pf_kram = record.pf_kram, g.pf_kram_2 = record.pf_kram_2;
    g.m_format_neigung = record.m_format_neigung, g.m_ausgabeformat_neigung = record.m_ausgabeformat_neigung;
    g.m_flags_globals = record.m_flags_globals, g.hoehe_festl_glob = record.hoehe_festl_glob;
    g.neigung_von_glob = record.neigung_von_glob, g.neigung_bis_glob = record.neigung_bis_glob;
    g.hoehe_von_glob = record.hoehe_von_glob, g.hoehe_bis_glob = record.hoehe_bis_glob;
    g.m_pop_klasse_glob = record.m_pop_klasse_glob;
    g.hoehe_versch_akt = record.hoehe_versch_akt, g.hoehe_versch_alle = record.hoehe_versch_alle;
    g.radio_auswahl = record.radio_auswahl;
    g.m_kritisch_attr.farbe.FC = record.m_kritisch_attr.farbe.FC;
    g.set(2048, false);
    gSDK->RecordObjectBeforeChange(h);
    g.in_objekt_schreiben(h, false);
    YDFC::YDObjects::YDObject::ResetObject(h);
    g.set(2048, true);
    g.in_objekt_schreiben(h, false);
  }
  record.set(0x40000, true);
  return true;
}

// ---------------------------------------------------------------------------
// Editing one or all selected grades.

namespace {

// What belongs to one grade and survives an edit of several.
void KeepOwnValues(hoehenpunkte& to, const hoehenpunkte& own, bool sameSource) {
  to.m_start_pkt = own.m_start_pkt, to.m_end_pkt = own.m_end_pkt;
  to.m_start_pkt_alt = own.m_start_pkt_alt, to.m_end_pkt_alt = own.m_end_pkt_alt;
  to.m_start_pkt_alt_2 = own.m_start_pkt_alt_2, to.m_end_pkt_alt_2 = own.m_end_pkt_alt_2;
  to.m_pkt1_beschr = own.m_pkt1_beschr, to.m_pkt2_beschr = own.m_pkt2_beschr;
  to.m_pkt_neigung_beschr = own.m_pkt_neigung_beschr, to.m_pkt_neigungs_pfeil = own.m_pkt_neigungs_pfeil;
  to.m_pkt_laenge_beschr = own.m_pkt_laenge_beschr;
  to.m_neigung_abst_x = own.m_neigung_abst_x, to.m_neigung_abst_y = own.m_neigung_abst_y;
  to.m_start_pkt_abst_x = own.m_start_pkt_abst_x, to.m_start_pkt_abst_y = own.m_start_pkt_abst_y;
  to.m_end_pkt_abst_x = own.m_end_pkt_abst_x, to.m_end_pkt_abst_y = own.m_end_pkt_abst_y;
  to.m_pop_ausw_1 = own.m_pop_ausw_1, to.m_pop_ausw_2 = own.m_pop_ausw_2;
  to.m_pkt_1 = own.m_pkt_1, to.m_pkt_2 = own.m_pkt_2;
  to.m_neigung_in_proz = own.m_neigung_in_proz, to.m_neigung_in_cm = own.m_neigung_in_cm;
  for (int32_t bit : {1, 2, 2048, 4096}) to.set(bit, own.has(bit));
  to.m_pop_klasse_zuweisen = own.m_pop_klasse_zuweisen;
  if (!sameSource) to.m_radio_obj_mode = own.m_radio_obj_mode, to.m_radio_ex_pro_dtm = own.m_radio_ex_pro_dtm;
}

}  // namespace

kxerror grade_apply_settings(kxerror& out, const hoehenpunkte& edited, KDObjectHandle object, bool keepOwn) {
  gSDK->MarkObjectForChange(object, false);
  gSDK->RecordObjectBeforeChange(object);
  kxerror e;
  std::unique_ptr<hoehenpunkte> working(new (std::nothrow) hoehenpunkte);
  if (!working) grade_set_error(e, 2);
  hoehenpunkte own;
  if (working && keepOwn) e = own.aus_objekt_lesen(object);
  if (working) {
    *working = edited;
    if (keepOwn && e.is_ok()) KeepOwnValues(*working, own, edited.alle_gleicher_modus);
  }
  if (e.is_ok()) e = working->in_objekt_schreiben(object, true);
  working.reset();
  YDFC::YDObjects::YDObject::ResetObject(object);
  gSDK->CompleteObjectChanges();
  out = e;
  return e;
}

void grade_apply_settings_to_selected(KDObjectHandle h, CallBackBlock*, void* env) {
  if (!is_grade_object(h)) return;
  grade_apply_env& apply = *static_cast<grade_apply_env*>(env);
  kxerror e;
  grade_apply_settings(e, *apply.edited, h, true);
  if (e.failed() && apply.error.is_ok()) apply.error = e;
}

void grade_same_mode_check(KDObjectHandle h, CallBackBlock*, void* env) {
  hoehenpunkte& edited = *static_cast<hoehenpunkte*>(env);
  hoehenpunkte g;
  if (is_grade_object(h) && g.aus_objekt_lesen(h).is_ok() && g.m_radio_obj_mode != edited.m_radio_obj_mode)
    edited.alle_gleicher_modus = false;
}

void grade_edit_result_clear(grade_edit_result& result) {
  result.text.Clear();
  result.error = kxerror();
  result.value = 0;
}

bool grade_edit_selected(CallBackBlock* cb, KDObjectHandle object, hoehenpunkte& record, grade_edit_result& result,
                         bool all, bool modifierGroup) {
  if (!cb || !object) return false;
  kxerror read = record.aus_objekt_lesen(object);
  if (read.failed()) result.error = read;
  if (read.failed() && !is_grade_object(object)) return false;
  if (record.fehler.failed()) {
    grade_show_error(cb, record.fehler);
    grade_clear_error(record);
  }
  const double before[6] = {record.m_pkt_1, record.m_pkt_2, record.m_neigung_in_proz, record.m_neigung_in_cm,
                            record.m_verh_1, record.m_verh_2};
  // Several selected grades: edit them all, or none.
  if (all) {
    kx_selection_question question;
    question.reset();
    question.set_kx_object_id(kHBPluginObjectNumber);
    question.set_universal_name(TXString(kHBObjectName));
    question.set_current(object);
    question.ask(cb);
    if (!question.apply()) return false;
    all = question.apply_to_all();
  }
  // Whether the selected grades share one height source.
  if (all) {
    record.alle_gleicher_modus = true;
    gSDK->ForEachObject(69, grade_same_mode_check, &record);
  }
  const bool confirmed =
      grade_settings_dialog(cb, record, all, false, 0, false, object, false, modifierGroup);
  if (record.has_global(64)) {
    record.m_flags_globals &= ~64;
    grade_select_critical(cb, hoehenpunkte(record));
  }
  if (!confirmed) return false;
  const double after[6] = {record.m_pkt_1, record.m_pkt_2, record.m_neigung_in_proz, record.m_neigung_in_cm,
                           record.m_verh_1, record.m_verh_2};
  for (int k = 0; k < 6; ++k)
    if (before[k] != after[k]) {
      record.set(0x40000 | 8192, true);
      break;
    }
  if (!all) {
    grade_apply_settings(result.error, record, object, false);
    return true;
  }
  if (grade_apply_settings(result.error, record, object, true).failed()) return true;
  grade_apply_env apply{&record};
  gSDK->ForEachObject(69, grade_apply_settings_to_selected, &apply);
  result.error = apply.error;
  return true;
}

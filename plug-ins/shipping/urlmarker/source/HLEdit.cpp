// Editing hyperlink objects, and the settings dialog: one page per link
// function over a copy of the record.
#include "HLEdit.h"

#include "HLDraw.h"
#include "kx/kxnames.h"
#include "kx/kxhostvars.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IResourceManagerContent.h"
#include "kx/kxalerts.h"
#include "kx/kxvaluetable.h"
#include "kx/kxcorebridge.h"
#include "kx/kxfiledialogs.h"
#include "kx/kxlayerlists.h"
#include "kx/kxlmdialog.h"
#include "kx/kxstringfiles.h"
#include "kx/kxsymbolchooser.h"
#include "kx/kxtextentry.h"
#include "kx/kxutilities.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "TaggedValueRecord.h"

namespace urlmarker {

namespace {

TXString ListText(int16_t list, int16_t index) {
  TXString s;
  kx_get_string_ids(gHostCallBack, s, list, index);
  return s;
}

// The dialog's controls.
enum : int32_t {
  kSymbolPopup = 6,
  kLabel = 12,
  kFunction = 14,
  kBrowse = 15,
  kQRFunction = 19,
  kPages = 20,
  kApplicationName = 23,
  kApplicationPath = 25,
  kApplicationAbsolute = 26,
  kApplicationRelative = 27,
  kFolderAbsolute = 32,
  kFolderRelative = 33,
  kFolderName = 35,
  kFolderPath = 37,
  kDocumentAbsolute = 42,
  kDocumentRelative = 43,
  kDocumentName = 45,
  kDocumentPath = 47,
  kURL = 52,
  kChooseSymbol = 53,
  kNewSymbol = 54,
  kSavedView = 58,
  kSheetLayer = 63,
  kQRText = 67,
  kQRPreview = 71,
  kQRWidth = 76,
  kQRUnit = 77,
};
constexpr int16_t kAlerts = 11010;
// The two keys that turn the new-symbol button into the flag dialog.
constexpr int32_t kFlagDialogKeys = 0x6;

TXString AlertText(int16_t n) { return ListText(kAlerts, n); }
TXString AlertText(int16_t n, const TXString& name) {
  TXString t = AlertText(n);
  // KX message formatting: the module's callers call it kx_format_message,
  // the KX library names it kx_insert_params, and the library's name holds.
  kx_insert_params(t, name);
  return t;
}

// The one-checkbox dialog over a flag of the record.
class SecriteDlg : public kx_lm_dlg {
 public:
  SecriteDlg() {
    kx_dlg_def def;
    def.set_layout(12004);
    def.set_text_table(12008);
    def.set_help_table(12007);
    def.set_title_index(-1);
    def.set_help_id(TXString("KXHyperlinkFlagDialogHelpID"));
    set_definition(def);
  }
  // The box shows the flag; on OK its state is the answer.
  bool run_on(bool& flag) {
    m_flag = flag;
    if (run() != 1) return false;
    flag = m_flag;
    return true;
  }

 protected:
  bool on_setup() override {
    if (!kx_lm_dlg::on_setup()) return false;
    set_item_bool(kBox, m_flag);
    return true;
  }
  bool on_ok(kx_dlg_event&) override {
    m_flag = get_item_bool(kBox);
    return true;
  }

 private:
  static constexpr int32_t kBox = 4;
  bool m_flag = false;
};

class TBADlg_modern : public kx_lm_dlg {
 public:
  // Both records start in a new record's initial state.
  TBADlg_modern() {
    kx_dlg_def def;
    def.set_layout(12003);
    def.set_text_table(12004);
    def.set_help_table(12003);
    def.set_title_index(-1);
    def.set_help_id(TXString("KXHyperlinkDialogHelpID"));
    // Where the dialog keeps its place and size.
    def.set_settings_category(TXString("Hyperlink"));
    def.set_settings_name(TXString("Einstellungen Hyperlink Dlg"));
    set_definition(def);
    m_symbols = QueryHostInterface<Yardlow::IResourceManagerContent>(IID_IResourceManagerContent);
    if (m_symbols) {
      m_symbols->SetResourceType(16);
      m_symbols->AddLibraryFolder(14, ListText(11012, 1));
    }
  }

  bool new_symbol() const { return m_new_symbol; }
  button_record& edited() { return m_record; }

  // Cancel may always close; closing frees the host resource list.
  bool on_cancel() override { return true; }
  bool on_setdown() override {
    if (m_resource_list != -1 && gSDK) gSDK->DeleteResourceList(m_resource_list);
    m_resource_list = -1;
    return true;
  }

  bool on_setup() override {
    if (!kx_lm_dlg::on_setup()) return false;
    for (int32_t id : {22, 23, 24, 25, 26, 27, 28, 31, 32, 33, 34, 35, 36, 37, 41, 42, 43, 44, 45, 46, 47,
                       51, 52, 56, 57, 58, 61, 62, 63, 66, 67, 75, 76, 77})
      if (has_control(id)) move_item_by(id, 3, 0);
    if (m_symbols) {
      m_symbols->Refresh(0);
      m_symbols->SelectItem(m_record.m_symbol_name);
      gSDK->SetResourceListContent(dialog_id(), kSymbolPopup, m_symbols.Get());
    }
    // Which edges follow the dialog's size: left, right, top, bottom.
    const struct {
      int32_t item;
      bool left, right, top, bottom;
    } bindings[] = {{10, 1, 1, 1, 0}, {12, 1, 1, 1, 1}, {15, 0, 1, 1, 1}, {47, 1, 1, 1, 1}, {37, 1, 1, 1, 1},
                    {25, 1, 1, 1, 1}, {4, 0, 1, 1, 1},  {52, 1, 1, 1, 1}, {67, 1, 1, 1, 1}};
    for (const auto& b : bindings)
      if (has_control(b.item)) JD_SetEdgeBinding(gHostCallBack, dialog_id(), b.item, b.left, b.right, b.top, b.bottom);
    m_relative_possible = IsDocumentOnDisk();
    set_item_text(kLabel, m_record.m_label);
    const int16_t f = m_record.m_function;
    // The module's list of layout-dialog services calls this
    // register_string_pulldown, and the refill below fill_registered_pulldown;
    // the layout dialog's own text names them register_table_pulldown and
    // refill_pulldown. The two texts differ and the dialog's defines them.
    m_function = register_table_pulldown(kFunction, 11013, f - 1);
    select_choice(kFunction, f - 1);
    set_item_bool(kQRFunction, f == kFunctionQRCode);
    PreparePage(f);
    for (int32_t id = 97; id <= 103; ++id) gSDK->SetControlValue(dialog_id(), id, 0);
    ShowPage(f);
    set_help_id(TXString("KXHyperlinkDialogHelpID"));
    return true;
  }

  bool on_ok(kx_dlg_event&) override { return Confirm(); }

  bool on_item_event(kx_dlg_event& event) override {
    switch (event.item) {
      case kFunction: {
        const int32_t chosen = get_selected_choice(kFunction);
        if (chosen < 0) break;
        m_record.m_function = int16_t(chosen + 1);
        ShowPage(m_record.m_function);
        if (m_record.m_function == kFunctionQRCode) RefreshPreview();
        PreparePage(m_record.m_function);
        break;
      }
      case kBrowse:
        RefreshFilePage(m_record.m_function, true);
        break;
      case kApplicationAbsolute:
      case kApplicationRelative:
      case kFolderAbsolute:
      case kFolderRelative:
      case kDocumentAbsolute:
      case kDocumentRelative:
        RadioChanged(event.item);
        break;
      case kChooseSymbol:
        if (ChooseSymbol()) event.item = YDFC::YDUI::kDialogItemOK;
        break;
      case kNewSymbol:
        if (gSDK->GetModifierKeys() & kFlagDialogKeys) {
          SecriteDlg flagDialog;
          bool flag = (m_record.mFlag & 1u) != 0;
          if (flagDialog.run_on(flag)) m_record.mFlag = flag ? (m_record.mFlag | 1u) : (m_record.mFlag & ~1u);
        } else {
          NewButtonSymbol();
        }
        break;
      case kQRText: {
        TXString text;
        get_item_text(kQRText, text);
        if (!text.Equal(m_record.m_qrcode_text)) {
          m_record.m_qrcode_text = text;
          RefreshPreview();
        }
        break;
      }
      default:
        break;
    }
    if (event.item == kQRText || event.item == kQRWidth) {
      const double w = get_item_real(kQRWidth);
      if (w != m_record.m_qrcode_box_width_mm) {
        m_record.m_qrcode_box_width_mm = w;
        RefreshPreview();
      }
    }
    return true;
  }

  bool on_event_12608(kx_dlg_event&) override {
    const int16_t f = m_record.m_function;
    if (f == kFunctionApplication || f == kFunctionDocument || f == kFunctionFolder) RefreshFilePage(f, false);
    return true;
  }

  // The saved-view pull-down (58) and the sheet-layer pull-down (63).
  int32_t get_list_count(int32_t index) override {
    if (index == m_sheet_pulldown) return m_sheets.size();
    if (index == m_view_pulldown) return m_views.size();
    return kx_lm_dlg::get_list_count(index);
  }
  void get_list_entry(int32_t index, int32_t entry, kx_list_entry& out) override {
    out = kx_list_entry();
    if (index == m_sheet_pulldown) {
      m_sheets.get_name(entry, out.text);
      out.selected = out.text.Find(m_record.m_sheetLayer) >= 0;
    } else if (index == m_view_pulldown) {
      m_views.get_name(entry, out.text);
      out.selected = out.text.EqualNoCase(m_record.m_saveview);
    }
  }

 private:
  void ShowPage(int16_t f) {
    JD_SelectSwapPane(gHostCallBack, dialog_id(), kPages, f - 1);
    const bool files = f == kFunctionApplication || f == kFunctionDocument || f == kFunctionFolder;
    show_item(kBrowse, files);
  }
  // The option pair of a file-system page: absolute, relative; its group.
  static bool Options(int16_t f, int32_t& absolute, int32_t& relative, int& group) {
    switch (f) {
      case kFunctionApplication: absolute = kApplicationAbsolute, relative = kApplicationRelative, group = 0; return true;
      case kFunctionFolder: absolute = kFolderAbsolute, relative = kFolderRelative, group = 1; return true;
      case kFunctionDocument: absolute = kDocumentAbsolute, relative = kDocumentRelative, group = 2; return true;
      default: return false;
    }
  }

  // Each page once, on its first display; it keeps its state afterwards.
  void PreparePage(int16_t f) {
    if (f < kFunctionWebPage || f > kFunctionQRCode || m_prepared[f - 1]) return;
    m_prepared[f - 1] = true;
    int32_t absolute = 0, relative = 0;
    int group = 0;
    switch (f) {
      case kFunctionWebPage:
        set_item_text(kURL, m_record.m_url);
        break;
      case kFunctionApplication:
      case kFunctionDocument:
      case kFunctionFolder:
        Options(f, absolute, relative, group);
        m_radio[group] = add_radio_group(absolute, relative,
                                         m_record.m_relative && m_relative_possible ? relative : absolute);
// The module's list of layout-dialog services has set_item_disabled (true
// disables) and init_members; the layout dialog has set_item_enabled (its
// flag, too, disables) beside enable_item (true enables), and runs the
// members' set-up in its constructor. The two differ and the dialog's own
// names hold.
        enable_item(relative, m_relative_possible);
        RefreshFilePage(f, false);
        break;
      case kFunctionSavedView:
        FillSavedViews();
        m_view_pulldown = register_pulldown(kSavedView, AlertText(50));
        refill_pulldown(m_view_pulldown);
        break;
      case kFunctionSheetLayer:
        FillSheetLayers();
        m_sheet_pulldown = register_pulldown(kSheetLayer, AlertText(51));
        refill_pulldown(m_sheet_pulldown);
        break;
      case kFunctionQRCode:
        set_item_text(kQRText, m_record.m_qrcode_text);
// The module's list of layout-dialog services says set_item_real shows a
// length in millimetres in document units; the layout dialog's own text
// converts no unit. The two texts differ and the dialog's defines it: the
// width is shown in millimetres, with the unit text of the dialog's list
// (its list's set_length_unit_label is the dialog's set_unit_label, not
// needed for a fixed unit).
        set_item_real(kQRWidth, m_record.m_qrcode_box_width_mm, false, 1);
        set_item_text(kQRUnit, ListText(12004, 4));
        RefreshPreview();
        break;
      default:
        break;
    }
  }

  // The name and path of a file-system page from the record, after a
  // browse when asked; the relative form where it resolves.
  void RefreshFilePage(int16_t f, bool browse) {
    int32_t absolute = 0, relative = 0;
    int group = 0;
    if (!Options(f, absolute, relative, group)) return;
    const int32_t nameItem = f == kFunctionApplication ? kApplicationName : f == kFunctionDocument ? kDocumentName : kFolderName;
    const int32_t pathItem = f == kFunctionApplication ? kApplicationPath : f == kFunctionDocument ? kDocumentPath : kFolderPath;
    set_item_text(nameItem, TXString());
    set_item_text(pathItem, TXString());
    TXString& path = f == kFunctionApplication ? m_record.m_application
                     : f == kFunctionDocument  ? m_record.m_document_path
                                               : m_record.m_ordnername;
    TXString& name = f == kFunctionApplication ? m_record.m_app_Dateiname
                     : f == kFunctionDocument  ? m_record.m_name
                                               : m_record.m_ordner;
    if (browse) {
      kx_file_dialog_request request(gHostCallBack, ListText(12004, 2), TXString());
      if (!path.IsEmpty()) {
        kx_file_path start(path);
        if (f != kFunctionFolder) {
          kx_file_path parent;
          start.get_parent_folder(&parent);
          start = parent;
        }
        request.m_default_folder = start;
      }
      KXStandardFileReply reply;
      bool chosen = false;
      if (f == kFunctionApplication) {
        request.add_filter(TXString("*.exe"), TXString("exe"));
        chosen = kx_load_file_dialog(gHostCallBack, request, &reply);
      } else if (f == kFunctionDocument) {
        chosen = kx_load_any_file_dialog(gHostCallBack, request, &reply);
      } else {
        chosen = kx_load_folder_dialog(gHostCallBack, request, &reply);
      }
      if (chosen && reply.good()) {
        path = reply.text();
        name = GetPathName(path);
        // A new target: the levels counted for the old one would resolve the
        // new relative form against the wrong folder, so they are counted
        // again when it is kept relative.
        m_record.m_count_ebene = -1;
        if (m_record.m_relative) CountLevels(m_record);
      }
    } else {
      for (size_t i = 0; i < path.GetLength(); ++i) {
        if (f == kFunctionFolder && path[i] == u'\\') path[i] = u'/';
        if (f != kFunctionFolder && path[i] == u'/') path[i] = u'\\';
      }
    }
    TXString shown = path;
    // Uncounted levels resolve nothing: counted on the copy, as a relative
    // record would count them, so that the check says whether the relative
    // form would resolve.
    button_record copy = m_record;
    if (copy.m_count_ebene == -1) {
      copy.m_relative = 1;
      CountLevels(copy);
    }
    TXString resolved;
    const bool resolves = ResolveRelative(copy, resolved);
    if (m_record.m_relative) {
      enable_item(relative, resolves);
      if (resolves) {
        shown = MakeRelative(path);
      } else {
        m_record.m_relative = 0;
        select_radio(absolute);
      }
    } else {
      enable_item(relative, resolves);
    }
    gSDK->ShortenTextToWidth(shown, f == kFunctionApplication ? 35 : 62);
    // The name shown is the path's own, not the record's name field.
    set_item_text(nameItem, GetPathName(path));
    set_item_text(pathItem, shown);
  }

  void RadioChanged(int32_t item) {
    const bool absolute = item == kApplicationAbsolute || item == kFolderAbsolute || item == kDocumentAbsolute;
    m_record.m_relative = absolute ? 0 : 1;
    m_record.m_count_ebene = -1;
    CountLevels(m_record);
    RefreshFilePage(m_record.m_function, false);
  }

  // The record's saved view first when the document lacks it, then the
  // document's saved views in the host's order.
  void FillSavedViews() {
    m_views.remove_all();
    const int32_t n = gSDK->GetSavedViewCount();
    m_view_present = m_record.m_saveview.IsEmpty();
    view_ps_array names;
    for (int32_t i = 1; i <= n; ++i) {
      TXString name;
      gSDK->GetSavedViewName(i, name);
      if (name.Equal(m_record.m_saveview)) m_view_present = true;
      names.add_item(&Entry(name));
    }
    if (!m_view_present) {
      m_views.add_item(&Entry(AlertText(54, m_record.m_saveview)));
      m_views.add_item(&Entry(TXString("-")));
      if (n == 0) m_views.add_item(&Entry(AlertText(50)));
    }
    m_first_view = m_views.size();
    names.sort_by_name();
    m_views.append_from(&names);
  }

  // The sheet layers by title in document order; the record's missing one
  // named first.
  void FillSheetLayers() {
    m_sheets.reset();
    m_sheets.m_design_layers = false;
    m_sheets.m_sheet_titles = true;
    m_sheets.fill(gHostCallBack);
    TXString name = m_record.m_sheetLayer;
    const int64_t cut = name.Find(TXString(" ["));
    if (cut >= 0) name.Truncate(size_t(cut));
    m_sheet_present = m_record.m_sheetLayer.IsEmpty() || gSDK->GetLayerByName(name) != nullptr;
    if (!m_sheet_present) {
      const bool empty = m_sheets.size() == 0;
      // The two entries go in before the sheet layers: set over entries 0
      // and 1 they would take the places of the first two sheet layers,
      // which could then not be chosen.
      m_sheets.insert_with_name(0, AlertText(55, m_record.m_sheetLayer));
      m_sheets.insert_with_name(1, TXString("-"));
      if (empty) m_sheets.set_name(2, AlertText(51));
    }
  }

  void RefreshPreview() { ShowQRPreview(dialog_id(), kQRPreview, m_record); }

  // A symbol resource chosen in the resource browser marks the symbol as
  // new and ends the dialog as OK does (true), when the record passes; a
  // record the check refuses keeps the dialog open, the mark kept for the
  // OK that follows.
  bool ChooseSymbol() {
    TXString chosen;
    if (!kx_resource_browser(gHostCallBack, 15, ListText(12004, 1), ListText(12004, 2), AlertText(39), AlertText(40),
                             chosen))
      return false;
    if (m_symbols) m_symbols->SelectItem(chosen);
    const bool passed = Confirm();
    m_new_symbol = true;
    return passed;
  }

  // A new button symbol: a definition of the name the user gives, holding
  // the label placeholder at its origin, marked as the module's.
  void NewButtonSymbol() {
    TXString proposal = AlertText(43);
    // The module's list of KX services gives kx_make_unique_name as
    // (document, in/out name); the KX library's own text takes the name
    // alone and makes it unique in the active document. The two texts
    // differ and the library's defines it.
    kx_make_unique_name(proposal);
    TXString name = proposal;
    for (;;) {
      if (!kx_text_entry_dialog(gHostCallBack, AlertText(41), AlertText(42), name,
                                TXString("KXHyperlinkNewSymbolDialogHelpID")))
        return;
      if (name.IsEmpty()) {
        gSDK->ShowAlert(AlertText(44), TXString(), false, TXString(), TXString(), TXString());
        name = AlertText(43);
        kx_make_unique_name(name);
        continue;
      }
      if (gSDK->GetNamedObject(name)) {
        gSDK->ShowAlert(AlertText(45), TXString(), false, TXString(), TXString(), TXString());
        continue;
      }
      break;
    }
    KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
    double scale = 1;
    if (layer) JD_GetLayerScale(gHostCallBack, layer, &scale);
    if (layer) JD_SetLayerScale(gHostCallBack, layer, 1);
    KDObjectHandle symbol = JD_CreateSymbolDefinition(gHostCallBack, name);
    if (symbol) {
      kx_set_object_variable_bool(gHostCallBack, symbol, 130, true);
      KDObjectHandle text = JD_CreateText(gHostCallBack, ListText(12005, 1), WorldPt{}, false, 0);
      if (text) {
        // The label sits centred on the symbol's origin, in no plane of its
        // own.
        YDFC::YDObjects::YDTextBlockObj block(text);
        block.SetJustification(2);
        block.SetVerticalAlignment(3);
        gSDK->ClearPlanarRef(text);
        gSDK->ResetObject(text);
        gSDK->AddObjectToContainer(text, symbol);
      }
      gSDK->ResetObject(symbol);
      MarkButtonSymbol(symbol);
    }
    if (layer) JD_SetLayerScale(gHostCallBack, layer, scale);
    m_record.m_symbol_name = name;
  }

  // The read-back, its alert shown; then the chosen symbol taken into the
  // document. False keeps the dialog open.
  bool Confirm() {
    kxerror e = ReadBack();
    if (e.failed()) {
      hl_show_error(e);
      return false;
    }
    if (m_record.m_function != kFunctionQRCode) {
      if (m_symbols) {
        if (!m_symbols->HasValidSelection()) return false;
        TXString name;
        m_symbols->GetSelectedName(name);
        // Taken over into the document; the chosen name is the record's
        // even when the take-over brings nothing in, so that the import
        // below looks for it in the module's folder.
        m_symbols->GetSelectedResource(3);
        m_record.m_symbol_name = name;
      }
    }
    // Whatever the function, the named button symbol comes into the
    // document when it lacks it.
    ImportButtonSymbol(m_record);
    return true;
  }

  static kx_ps& Entry(const TXString& name) {
    static kx_ps entry;
    entry = kx_ps(name);
    return entry;
  }

  // The controls into the record; the first input error as an alert.
  kxerror ReadBack() {
    kxerror e;
    get_item_text(kLabel, m_record.m_label);
    // A label the link's record cannot store would be lost when the link
    // is saved (it would come back as the default label): said here, while
    // the user can still shorten it.
    if (m_record.m_label.GetLength() > size_t(kKXLongestStoredText)) {
      e.set(TXString(kKXTagErrors), 26);
      e.add_param(kKXLongestStoredText);
      e.add_param(int32_t(m_record.m_label.GetLength()));
      return e;
    }
    const int32_t chosen = get_selected_choice(kFunction);
    if (chosen >= 0) m_record.m_function = int16_t(chosen + 1);
    TXString text;
    switch (m_record.m_function) {
      case kFunctionWebPage:
        get_item_text(kURL, text);
        if (text.IsEmpty()) {
          hl_set_alert(e, 18);
        } else {
          m_record.m_url = text;
          e = CheckURL(text);
        }
        break;
      case kFunctionApplication:
        get_item_text(kApplicationPath, text);
        if (text.GetLength() < 2) hl_set_alert(e, 32);
        break;
      case kFunctionDocument:
        get_item_text(kDocumentPath, text);
        if (text.GetLength() < 2) hl_set_alert(e, 23);
        break;
      case kFunctionFolder:
        get_item_text(kFolderPath, text);
        if (text.GetLength() < 2) hl_set_alert(e, 22);
        break;
      case kFunctionSavedView: {
        const int32_t c = m_view_pulldown >= 0 ? get_registered_choice(m_view_pulldown) : -1;
        if (c > 0 || m_view_present) {
          // Only a saved view of the document: the missing one's entry, the
          // separator and the "no saved views" text are none. Stored, they
          // would make a link that names no view and can never be followed,
          // accepted as if it were one.
          const int32_t at = c < 0 ? 0 : c;
          m_views.get_name(at, text);
          if (!text.IsEmpty() && gSDK->GetSavedViewCount() > 0 && at >= m_first_view) m_record.m_saveview = text;
          else hl_set_alert(e, 48);
        } else {
          hl_set_alert(e, 56);
          e.add_param(m_record.m_saveview);
        }
        break;
      }
      case kFunctionSheetLayer: {
        const int32_t c = m_sheet_pulldown >= 0 ? get_registered_choice(m_sheet_pulldown) : -1;
        if (c > 0 || m_sheet_present) {
          // Only an entry that is a sheet layer of the document: the missing
          // one's entry and the separator would make a link to no layer.
          m_sheets.get_name(c < 0 ? 0 : c, text);
          if (!text.IsEmpty() && m_sheets.get_layer(c < 0 ? 0 : c)) m_record.m_sheetLayer = text;
          else hl_set_alert(e, 46);
        } else {
          hl_set_alert(e, 57);
          e.add_param(m_record.m_sheetLayer);
        }
        break;
      }
      case kFunctionQRCode: {
        get_item_text(kQRText, text);
        if (text.IsEmpty()) hl_set_alert(e, 58);
        else m_record.m_qrcode_text = text;
        const double w = get_item_real(kQRWidth);
        if (!(w > 0)) hl_set_alert(e, 59);
        else m_record.m_qrcode_box_width_mm = w;
        break;
      }
      default:
        break;
    }
    return e;
  }

  // Refused: an address that starts with "." or holds a forbidden part
  // (string file 11017, up to its end marker "KXENDE").
  static kxerror CheckURL(const TXString& url) {
    kxerror e;
    if (url.IsEmpty()) {
      hl_set_alert(e, 20);
      return e;
    }
    if (url[0] == u'.') {
      hl_set_alert(e, 31);
      return e;
    }
    for (int16_t i = 1; i < 1000; ++i) {
      const TXString part = ListText(11017, i);
      if (part.IsEmpty() || part.Equal(TXString("KXENDE"))) break;
      if (url.Find(part) >= 0) {
        hl_set_alert(e, 31);
        break;
      }
    }
    return e;
  }

  YCOMPtr<Yardlow::IResourceManagerContent> m_symbols;
  // The edited record: the caller's record is copied in before the dialog
  // runs and handed back only on OK.
  button_record m_record;
  // The second record.
  button_record m_second;
  layer_array m_sheets;
  view_ps_array m_views;
  bool m_prepared[7] = {};
  int32_t m_function = -1, m_view_pulldown = -1, m_sheet_pulldown = -1;
  int32_t m_radio[3] = {-1, -1, -1};
  int32_t m_first_view = 0;
  bool m_relative_possible = false, m_view_present = false, m_sheet_present = false, m_new_symbol = false;
  // A host resource list: -1 until one is built.
  int32_t m_resource_list = -1;
  TXString m_work_buffer;
};

struct apply_all {
  const button_record* edited;
  KDObjectHandle main;
  kxerror* result;
};

}  // namespace

TXString ShortenedTarget(const TXString& target, size_t labelLength) {
  if (target.GetLength() + labelLength < 240) return target;
  TXString cut = target.Left(labelLength >= 240 ? 0 : 240 - labelLength);
  cut += TXString("..");
  return cut;
}

bool RunSettingsDialog(CallBackBlock*, button_record& record, bool& newSymbol) {
  newSymbol = false;
  gSDK->BeginUndoEvent(21);
  gSDK->NameUndoEvent(ListText(11000, 4));
  bool confirmed = false;
  {
    TBADlg_modern dialog;
    button_record& edited = dialog.edited();
    Copy(edited, record);
    edited.m_version = record.m_version;
    edited.m_actual_version = record.m_actual_version;
    confirmed = dialog.run() == 1;
    if (confirmed) {
      record = edited;
      newSymbol = dialog.new_symbol();
    }
  }
  gSDK->EndUndoEvent();
  return confirmed;
}

kxerror ApplyRecord(const button_record& edited, KDObjectHandle target) {
  kxerror result;
  button_record r;
  SetDefaults(r);
  Copy(r, edited);
  result = WriteToObject(r, target, true);
  gSDK->ResetObject(target);
  return result;
}

bool EditObjects(CallBackBlock* doc, KDObjectHandle object, button_record* buffer, error_holder* holder) {
  if (!doc || !object || !buffer || !holder) return false;
  kxerror read = ReadFromObject(*buffer, object);
  if (read.failed() && read.is_marked()) {
    kx_newer_pio_dialog_par ask;
    ask.set_kx_object_id(24);
    // An answer of 1 means the object is not to be edited.
    if (!ask.ask() || ask.mode_is_1()) return false;
    // The object takes the defaults; the user is still told why.
    LoadDefaults(*buffer);
    WriteToObject(*buffer, object, true);
  }
  if (read.failed()) holder->error = read;
  if (holder->error.failed()) {
    hl_show_error(holder->error);
    holder->shown = true;
  }
// The module's list of KX services calls this kx_multi_selection_query;
// the KX library's own text names it kx_selection_question. The two texts
// differ and the library's defines it.
  kx_selection_question question;
  question.reset();
  question.set_kx_object_id(24);
  question.set_universal_name(TXString("urlmarker"));
  question.set_current(object);
  question.ask(doc);
  if (!question.apply() || (holder->error.failed() && !IsHyperlinkObject(object))) return false;
  if (buffer->m_error.failed()) {
    hl_show_error(buffer->m_error);
    ResetError(*buffer);
  }
  bool newSymbol = false;
  if (!RunSettingsDialog(doc, *buffer, newSymbol)) return false;

  kxerror result = ApplyRecord(*buffer, object);
  if (question.apply_to_all() && result.is_ok()) {
    apply_all all{buffer, object, &result};
    gSDK->ForEachObject(
        5,
        [](KDObjectHandle h, CallBackBlock*, void* env) {
          auto* a = static_cast<apply_all*>(env);
          if (h == a->main) return;
          button_record work;
          if (ReadFromObject(work, h).is_ok()) *a->result = ApplyRecord(*a->edited, h);
        },
        &all);
  }
  holder->error = result;
  if (newSymbol) RefreshChosenSymbol(*buffer, false);
  return true;
}

void RefreshChosenSymbol(const button_record& r, bool reset) {
  KDObjectHandle symbol = r.m_symbol_name.IsEmpty() ? nullptr : gSDK->GetNamedObject(r.m_symbol_name);
  if (!symbol || YDFC::YDObjects::YDObject(symbol).GetType() != 16) return;
  int16_t value = -240;
  uint8_t answer = 0;
  gSDK->HostRequest(2502, &value, &answer);
  if (reset) YDFC::YDObjects::YDObject::ResetObject(symbol);
  TaggedValueRecord zero;
  zero.type = 7;
  gSDK->SetObjectProperty(symbol, 9743, &zero);
}

}  // namespace urlmarker

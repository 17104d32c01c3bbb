// The three dialogs of replace by symbol, each created, run and destroyed in
// the function the command calls: the settings (symbol and record options),
// the record conflict question and the warning before a symbol without a 3D
// part replaces objects that have one.
#include <memory>

#include "DurchSymErs.h"
#include "HostServices.h"
#include "IResourceManagerContent.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YCOMPtr.h"
#include "kx/kxlmdialog.h"
#include "kx/kxxmlsettings.h"

namespace SymbolSwap {
namespace {

// Runs three dialogs and hands back what the user confirmed. The settings and conflict functions
// copy the caller's values into a dialog object, run it and copy the result back only when run
// answers 1, so a cancelled dialog leaves the caller's values alone. The 3D warning has no value
// to hand back: its OK handler stores the tick box with the host directly.
constexpr const char* kHelpID = "KXReplaceWithSymbolaDialogHelpID";
constexpr int32_t kSymbolPopup = 7, kTransferBox = 8, kKeepBox = 9;
// These two numbers equal kObjectValuesWin and kSymbolValuesWin, so the selected button serves as
// conflict_choice without translation; renumbering one pair means renumbering the other.
constexpr int32_t kObjectWinsButton = 7, kSymbolWinsButton = 8;
constexpr int32_t kDontShowBox = 4;
constexpr int32_t kSymbolDefinitions = 16;
constexpr int16_t kChosenForUse = 3;
constexpr int32_t k3DWarningMessage = 7;

// name: the dialog's place and size are kept under it in the module's
// settings.
kx_dlg_def Definition(int32_t layout, int32_t texts, int32_t help, int32_t title, const char* name) {
  kx_dlg_def def;
  def.set_layout(layout);
  def.set_text_table(texts);
  def.set_help_table(help);
  def.set_title_index(title);
  def.set_help_id(TXString(kHelpID));
  def.set_settings_category(TXString("Replace_with_Symbol"));
  def.set_settings_name(TXString(name));
  return def;
}

class durch_sym_ers_dialog : public kx_lm_dlg {
 public:
  durch_sym_ers_dialog() {
    m_settings.reset();
    void* raw = nullptr;
    // Without this interface m_content stays empty: the popup is not filled and on_ok refuses,
    // because no symbol can be read.
    if (JD_YDQueryInterface(IID_IResourceManagerContent, &raw) == 0 && raw) {
      m_content.Attach(static_cast<Yardlow::IResourceManagerContent*>(raw));
      m_content->SetResourceType(kSymbolDefinitions);
    }
  }
  durch_sym_ers_settings m_settings;

 protected:
  bool on_setup() override {
    kx_lm_dlg::on_setup();
    TXString name;
    gSDK->GetNameByIndex(m_index, name);
    if (m_content) {
      m_content->SelectItem(name);
      gSDK->SetResourceListContent(dialog_id(), kSymbolPopup, m_content.Get());
    }
    set_item_bool(kTransferBox, m_settings.transfer_records != 0);
    set_item_bool(kKeepBox, m_settings.keep_symbol_records != 0);
    set_help_id(TXString(kHelpID), true);
    return true;
  }
  bool on_ok(kx_dlg_event&) override {
    KDObjectHandle chosen = m_content ? m_content->GetSelectedResource(kChosenForUse) : nullptr;
    // False keeps the dialog open, so the settings cannot be confirmed without a symbol. Nothing
    // has been written to m_settings at this point.
    if (!chosen) return false;
    // Only the name is taken here; symbol_definition and symbol_kind keep the values they came in
    // with.
    gSDK->GetObjectName(chosen, m_settings.symbol_name);
    m_settings.transfer_records = get_item_bool(kTransferBox) ? 1 : 0;
    m_settings.keep_symbol_records = get_item_bool(kKeepBox) ? 1 : 0;
    return true;
  }
  bool on_item_event(kx_dlg_event&) override { return true; }

 private:
  YCOMPtr<Yardlow::IResourceManagerContent> m_content;
  int32_t m_index = 0;
};

class durch_sym_ers_abfr_dialog : public kx_lm_dlg {
 public:
  int32_t m_choice = kObjectValuesWin;

 protected:
  bool on_setup() override {
    kx_lm_dlg::on_setup();
    m_group = add_radio_group(kObjectWinsButton, kSymbolWinsButton, m_choice);
    return true;
  }
  bool on_ok(kx_dlg_event&) override {
    // The choice is read back only on OK; a cancelled question leaves m_choice as it was set
    // before run.
    m_choice = get_radio_group_selection(m_group);
    return true;
  }
  bool on_setdown() override { return true; }
  bool on_item_event(kx_dlg_event&) override { return true; }

 private:
  int32_t m_group = -1;
};

class MeldungDlg : public kx_lm_dlg {
 public:
  int32_t m_value = 0;

 protected:
  bool on_setup() override {
    kx_lm_dlg::on_setup();
    set_item_bool(kDontShowBox, m_value != 0);
    return true;
  }
  bool on_ok(kx_dlg_event&) override {
    m_value = get_item_bool(kDontShowBox) ? 1 : 0;
    // Written with the box clear as well as ticked. A tick followed by Cancel does not reach this
    // call, so it does not silence the warning.
    kx_set_dont_show_again(gHostCallBack, k3DWarningMessage, m_value != 0);
    return true;
  }
  bool on_item_event(kx_dlg_event&) override { return true; }
};

}  // namespace

bool durch_sym_ers_settings_dialog(durch_sym_ers_settings& settings) {
  auto dialog = std::make_unique<durch_sym_ers_dialog>();
  dialog->m_settings = settings;
  dialog->set_definition(Definition(12005, 12006, 12005, 3, "Settings_Dialog"));
  if (dialog->run() != 1) return false;
  settings = dialog->m_settings;
  return true;
}

bool durch_sym_ers_conflict_dialog(int32_t& choice) {
  auto dialog = std::make_unique<durch_sym_ers_abfr_dialog>();
  dialog->m_choice = choice;
  dialog->set_definition(Definition(12007, 12006, 12005, 3, "Message_Dialog"));
  if (dialog->run() != 1) return false;
  choice = dialog->m_choice;
  return true;
}

// Does not itself look at the don't-show-again flag. The box starts clear, as m_value is 0 in a
// new dialog.
bool durch_sym_ers_3d_warning(CallBackBlock*) {
  auto dialog = std::make_unique<MeldungDlg>();
  dialog->set_definition(Definition(12003, 12004, 12003, 5, "Alert_Dialog"));
  return dialog->run() == 1;
}

}  // namespace SymbolSwap

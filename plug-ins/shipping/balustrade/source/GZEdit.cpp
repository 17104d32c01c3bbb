#include "GZEdit.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxstringfiles.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace {

constexpr int16_t kDialogTexts = 13003;
constexpr int16_t kSupportKinds = 13008;

TXString Text(int16_t list, int16_t index) {
  TXString out;
  kx_get_string_ids(gHostCallBack, out, list, index);
  return out;
}

// The railing settings dialog: the settings of the general, handrail and
// post pages that the object-info palette mirrors, on a working copy. Item
// numbers are the settings pages' own.
class Main_Dlg : public YDFC::YDUI::YDDialog {
 public:
  explicit Main_Dlg(const gelaender_zaun& settings) : fCopy(settings) {
    fHandrail = fCopy.has(GZ_HANDRAIL);
    fPostsInPlan = fCopy.has(GZ_POSTS_IN_PLAN);
    fRailHeight = fCopy.m_et_hoehe_handlauf;
    fPostHeight = fCopy.m_hoehe_pfosten;
    fSupport = int16_t(fCopy.m_pop_pfosten_groubbox - 1);
  }

  bool CreateDialogLayout() override {
    if (!CreateLayout(Text(kDialogTexts, 3), Text(kDialogTexts, 1), Text(kDialogTexts, 2), true, false, false))
      return false;
    fHandrailCheck.CreateControl(this, Text(kDialogTexts, 4), false);
    fRailLabel.CreateControl(this, Text(kDialogTexts, 5), 20);
    fRailEdit.CreateControl(this, fRailHeight, 12, YDFC::YDUI::YDEditRealCtrl::kEditControlReal);
    fSupportLabel.CreateControl(this, Text(kDialogTexts, 6), 20);
    fSupportPopup.CreateControl(this, 20, false, 0);
    fPostLabel.CreateControl(this, Text(kDialogTexts, 7), 20);
    fPostEdit.CreateControl(this, fPostHeight, 12, YDFC::YDUI::YDEditRealCtrl::kEditControlReal);
    fPostsInPlanCheck.CreateControl(this, Text(kDialogTexts, 8), false);
    AddFirstLayoutControl(fHandrailCheck);
    AddBelowControl(fHandrailCheck, fRailLabel, 0, 0);
    AddRightControl(fRailLabel, fRailEdit, 0, 0);
    AddBelowControl(fRailLabel, fSupportLabel, 0, 0);
    AddRightControl(fSupportLabel, fSupportPopup, 0, 0);
    AddBelowControl(fSupportLabel, fPostLabel, 0, 0);
    AddRightControl(fPostLabel, fPostEdit, 0, 0);
    AddBelowControl(fPostLabel, fPostsInPlanCheck, 0, 0);
    return true;
  }

  void OnInitializeContent() override {
    for (int16_t i = 1; i <= 3; ++i) fSupportPopup.AddItem(Text(kSupportKinds, i));
  }

  void OnDDXInitialize() override {
    AddDDX_CheckButton(50, &fHandrail);
    AddDDX_EditReal(64, &fRailHeight, YDFC::YDUI::YDEditRealCtrl::kEditControlReal);
    AddDDX_PulldownMenu(100, &fSupport);
    AddDDX_EditReal(103, &fPostHeight, YDFC::YDUI::YDEditRealCtrl::kEditControlReal);
    AddDDX_CheckButton(101, &fPostsInPlan);
  }

  void OnDialogClosed(bool ok) override {
    if (!ok) return;
    fCopy.set(GZ_HANDRAIL, fHandrail);
    fCopy.set(GZ_POSTS_IN_PLAN, fPostsInPlan);
    fCopy.m_et_hoehe_handlauf = fRailHeight;
    fCopy.m_hoehe_pfosten = fPostHeight;
    if (fSupport >= 0 && fSupport <= 2) fCopy.m_pop_pfosten_groubbox = int16_t(fSupport + 1);
  }

  const gelaender_zaun& Copy() const { return fCopy; }

 private:
  gelaender_zaun fCopy;
  bool fHandrail = false, fPostsInPlan = false;
  double fRailHeight = 0, fPostHeight = 0;
  int16_t fSupport = 0;
  YDFC::YDUI::YDCheckButtonCtrl fHandrailCheck{50};
  YDFC::YDUI::YDStaticTextCtrl fRailLabel{10};
  YDFC::YDUI::YDEditRealCtrl fRailEdit{64};
  YDFC::YDUI::YDStaticTextCtrl fSupportLabel{11};
  YDFC::YDUI::YDPullDownMenuCtrl fSupportPopup{100};
  YDFC::YDUI::YDStaticTextCtrl fPostLabel{12};
  YDFC::YDUI::YDEditRealCtrl fPostEdit{103};
  YDFC::YDUI::YDCheckButtonCtrl fPostsInPlanCheck{101};
};

// The copy a railing receives: the settings in the document's active class.
gelaender_zaun InActiveClass(const gelaender_zaun& settings, KDObjectHandle h) {
  gelaender_zaun copy = settings;
  klassenkram14 active;
  active.init();
  active.set_flags(active.flags() | klassenkram14::kUse);
  active.set_active_class(gHostCallBack);
  copy.kk = active;
  copy.kk.apply_to_object(gHostCallBack, h, nullptr);
  return copy;
}

// The host is told of the change, which is recorded for undo.
void AboutToChange(KDObjectHandle h) {
  gSDK->MarkObjectForUpdate(h, false);
  gSDK->RecordObjectBeforeChange(h);
}

void Regenerate(KDObjectHandle h) {
  gSDK->ResetObject(h);
  gSDK->RedrawAll();
}

}  // namespace

void railing_edit_result::clear() {
  text.Clear();
  error.reset_code();
  value = 0;
}

bool gz_main_dialog_edit_settings(gelaender_zaun& settings, KDObjectHandle object) {
  Main_Dlg dialog(settings);
  (void)object;
  if (dialog.RunDialogLayout(TXString("Main_Dlg")) != 1) return false;
  settings = dialog.Copy();
  return true;
}

kxerror& railing_apply_settings(kxerror& out, CallBackBlock* cb, const gelaender_zaun& settings, KDObjectHandle h) {
  (void)cb;
  out.reset_code();
  AboutToChange(h);
  gelaender_zaun copy = InActiveClass(settings, h);
  out = copy.write_to_object(h, true);
  Regenerate(h);
  return out;
}

void railing_apply_settings_keep_heights(const gelaender_zaun& settings, KDObjectHandle h) {
  AboutToChange(h);
  gelaender_zaun copy = InActiveClass(settings, h);
  gelaender_zaun own;
  own.set_defaults();
  own.read_from_object(h);
  copy.m_et_hoehe_1 = own.m_et_hoehe_1;
  copy.m_et_hoehe_2 = own.m_et_hoehe_2;
  copy.set(GZ_SLOPED, own.has(GZ_SLOPED));
  copy.write_to_object(h, true);
  Regenerate(h);
}

void railing_apply_settings_callback(KDObjectHandle h, void*, const gelaender_zaun* settings) {
  if (settings && gz_is_railing_object(h)) railing_apply_settings_keep_heights(*settings, h);
}

bool railing_edit_settings(CallBackBlock* cb, KDObjectHandle object, gelaender_zaun* settings,
                           railing_edit_result* result, bool askAboutSelection) {
  if (!cb || !object || !settings || !result) return false;
  kxerror read = settings->read_from_object(object);
  if (read.failed()) result->error = read;
  if (!result->error.is_ok() && !gz_is_railing_object(object)) return false;
  bool all = false;
  if (askAboutSelection) {
    kx_selection_question question;
    question.reset();
    question.set_kx_object_id(39);
    question.set_current(object);
    question.ask(cb);
    if (!question.apply()) return false;
    all = question.apply_to_all();
  }
  if (!gz_main_dialog_edit_settings(*settings, object)) return false;
  if (all) {
    railing_apply_settings_keep_heights(*settings, object);
    gSDK->ForEachObject(
        69,
        [](KDObjectHandle h, CallBackBlock*, void* env) { railing_apply_settings_callback(h, nullptr, static_cast<gelaender_zaun*>(env)); },
        settings);
  } else {
    railing_apply_settings(result->error, cb, *settings, object);
  }
  return true;
}

// The grade's new-height dialog on the KX dialog base.
#include "HBDialogs.h"

#include "HBRecord.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"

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

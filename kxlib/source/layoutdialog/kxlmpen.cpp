// Pen control groups of the KX dialog: the line pop-up of one standard
// cluster (and its colour pop-up), each shown "by class" when the cluster
// says so.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxpengroup.h"

void kx_pen_group::reset() {
  cluster.init();
  dialog = nullptr;
  colour_id = line_id = check_id = -1;
  slot = -1;
  weight_switch = style_switch = true;
  extra_switch = false;
  enabled = true;
  // Serves as the mark for nothing read yet. If read runs without an earlier write, a weight other
  // than this one counts as changed.
  last_weight = -9876;
  line_value = last_line_value = -9876;
  weight_changed = false;
  host_call = false;
  name.Clear();
}

// A group without a check box, or asked without a dialog, counts as used as long as it is enabled.
bool kx_pen_group::is_used(kx_lm_dlg* d) const {
  if (!enabled) return false;
  if (check_id > 0 && d && !d->get_item_bool(check_id)) return false;
  return true;
}

// Only sets the by-class mark and never clears it; write clears it by passing the flag itself.
void kx_pen_group::mark_controls(int32_t dialog_id) const {
  if (!gSDK) return;
  if (colour_id > 0 && cluster.farbe.use_c != 0) gSDK->SetAttributeByClass(dialog_id, colour_id);
  if (line_id > 0 && cluster.linie.is_type_by_class()) gSDK->SetAttributeByClass(dialog_id, line_id);
}

void kx_pen_group::write(kx_lm_dlg* d) {
  if (!d) return;
  const int32_t dlg = d->dialog_id();
  if (colour_id > 0) JD_SetColorChoice(gHostCallBack, dlg, colour_id, cluster.farbe.FC);
  if (line_id > 0) {
    int32_t style = 2;
    int16_t weight = 0;
    cluster.linie.get_host_values(gHostCallBack, style, weight);
    gSDK->SetLineAttributesChoice(dlg, line_id, style, weight);
    gSDK->SetAttributeByClass(dlg, line_id, cluster.linie.is_type_by_class());
    // The baseline for read: weight_changed is set only if the pop-up later gives a weight
    // different from this one.
    last_weight = weight;
    // The further value the pop-up shows counts as read: opening and
    // closing the dialog changes nothing.
    if (extra_switch) {
      int32_t value = -9876;
      gSDK->GetLineAttributeValue(dlg, line_id, value);
      last_line_value = value;
    }
  }
  if (colour_id > 0) gSDK->SetAttributeByClass(dlg, colour_id, cluster.farbe.use_c != 0);
  if (check_id > 0) d->set_item_bool(check_id, cluster.any_used());
  mark_controls(dlg);
  if (colour_id > 0) d->enable_item(colour_id, enabled);
  if (line_id > 0) d->enable_item(line_id, enabled);
}

// With host_call the host is asked directly. Otherwise the registered pull-down decides, where
// choice 3 means by class; without a dialog or a slot the answer is false.
bool kx_pen_group::shown_by_class(kx_lm_dlg* d, int32_t dialog_id) const {
  if (host_call) return gSDK->GetAttributeByClass(dialog_id, line_id);
  return d && slot >= 0 && d->get_registered_choice(slot) == 3;
}

// Reads the line pop-up only, not the colour. The three switches are independent, and after reset
// the first two both run.
void kx_pen_group::read(kx_lm_dlg* d, CallBackBlock* host, int32_t dialog_id) {
  if (!gSDK || line_id < 1) return;
  if (weight_switch) {
    const bool byClass = gSDK->GetAttributeByClass(dialog_id, line_id);
    int16_t weight = -9876;
    int32_t style = -9876;
    gSDK->GetLineAttributes(dialog_id, line_id, weight, style);
    // The flag is only raised here, so a change seen by one branch survives the later ones; reset
    // lowers it.
    if (weight != last_weight) weight_changed = true;
    last_weight = weight;
    // By class, the figures the pop-up reports are withheld and -9876 is passed for both, so they
    // do not end up as the line's own values.
    cluster.linie.set_from_host_values(host, byClass ? -9876 : style, byClass ? int16_t(-9876) : weight);
    cluster.linie.set_by_class(byClass);
  }
  if (style_switch) {
    const bool byClass = shown_by_class(d, dialog_id);
    if (!byClass) {
      int16_t weight = -9876;
      JD_GetLineWeightChoice(host, dialog_id, line_id, &weight);
      if (weight != last_weight) weight_changed = true;
      last_weight = weight;
      // This branch has read only a weight, so -9876 goes in the place of the style.
      cluster.linie.set_from_host_values(host, -9876, weight);
    }
    cluster.linie.set_thickness_by_class(byClass);
  }
  if (extra_switch) {
    const bool byClass = shown_by_class(d, dialog_id);
    int32_t value = -9876;
    if (!byClass) {
      gSDK->GetLineAttributeValue(dialog_id, line_id, value);
      if (value != last_line_value) weight_changed = true;
      last_line_value = value;
    }
    // By class this stores -9876, while last_line_value keeps the last figure really read.
    line_value = value;
  }
}

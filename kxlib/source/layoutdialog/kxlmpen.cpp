// Pen control groups of the KX dialog: the colour and line pop-ups of one
// standard cluster, each shown "by class" when the cluster says so.
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxlmdialog.h"
#include "kx/kxpengroup.h"

void kx_pen_group::reset() {
  cluster.init();
  colour_id = line_id = check_id = -1;
  weight_switch = style_switch = true;
  extra_switch = false;
  enabled = true;
  last_weight = -9876;
  line_value = last_line_value = -9876;
  weight_changed = false;
  name.Clear();
}

bool kx_pen_group::is_used(kx_lm_dlg* d) const {
  if (!enabled) return false;
  if (check_id > 0 && d && !d->get_item_bool(check_id)) return false;
  return true;
}

void kx_pen_group::mark_controls(kx_lm_dlg* d) const {
  if (!d) return;
  if (colour_id > 0) gSDK->SetAttributeByClass(d->dialog_id(), colour_id, cluster.farbe.use_c != 0);
  if (line_id > 0)
    gSDK->SetAttributeByClass(d->dialog_id(), line_id,
                              cluster.linie.is_type_by_class() || cluster.linie.is_thickness_by_class());
}

void kx_pen_group::write(kx_lm_dlg* d) {
  if (!d) return;
  const int32_t dlg = d->dialog_id();
  if (colour_id > 0) JD_SetColorChoice(gHostCallBack, dlg, colour_id, cluster.farbe.FC);
  if (line_id > 0) {
    int32_t style = 2;
    int16_t weight = 0;
    cluster.linie.get_host_values(gHostCallBack, style, weight);
    gSDK->SetLineAttributeChoice(dlg, line_id, style, weight);
    last_weight = weight;
    // The further value the pop-up shows counts as read: opening and
    // closing the dialog changes nothing.
    if (extra_switch) {
      int32_t value = -9876;
      gSDK->GetLineAttributeValue(dlg, line_id, value);
      last_line_value = value;
    }
  }
  if (check_id > 0) d->set_item_bool(check_id, cluster.any_used());
  mark_controls(d);
  if (colour_id > 0) d->enable_item(colour_id, enabled);
  if (line_id > 0) d->enable_item(line_id, enabled);
}

void kx_pen_group::read(kx_lm_dlg* d) {
  if (!d || !enabled) return;
  const int32_t dlg = d->dialog_id();
  if (colour_id > 0) {
    const bool byClass = gSDK->GetAttributeByClass(dlg, colour_id);
    if (!byClass) {
      int16_t c = cluster.farbe.FC;
      JD_GetColorChoice(gHostCallBack, dlg, colour_id, &c);
      cluster.farbe.FC = c;
    }
    cluster.farbe.use_c = byClass ? 1 : 0;
  }
  if (line_id > 0 && (weight_switch || style_switch)) {
    const bool byClass = gSDK->GetAttributeByClass(dlg, line_id);
    int32_t style = -9876;
    int16_t weight = -9876;
    if (!byClass) {
      gSDK->GetLineAttributeChoice(dlg, line_id, style, weight);
      if (weight != last_weight) weight_changed = true;
      last_weight = weight;
    }
    cluster.linie.set_from_host_values(gHostCallBack, style_switch ? style : -9876, weight_switch ? weight : -9876);
    if (style_switch) cluster.linie.set_type_by_class(byClass);
    if (weight_switch) cluster.linie.set_thickness_by_class(byClass);
  }
  if (line_id > 0 && extra_switch) {
    const bool byClass = gSDK->GetAttributeByClass(dlg, line_id);
    int32_t value = -9876;
    if (!byClass) {
      gSDK->GetLineAttributeValue(dlg, line_id, value);
      if (value != last_line_value) weight_changed = true;
      last_line_value = value;
    }
    line_value = value;
  }
  if (check_id > 0) cluster.set_all_used(d->get_item_bool(check_id));
}

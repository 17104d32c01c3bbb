// The pen control group of KX dialogs: a line-attributes pop-up (weight and
// style, or a registered line-kind pull-down) with further controls (the
// pen's colour pop-up, a use check box) showing one standard cluster. Each
// pop-up shows "by class" by itself; the group keeps the cluster's by-class
// bits and values and the controls consistent. A control id below 1 means
// the control is absent.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxobjattr14.h"

class kx_lm_dlg;
struct CallBackBlock;

struct kx_pen_group {
  standardcluster14 cluster;
  kx_lm_dlg* dialog = nullptr;  // the dialog the group belongs to
  int32_t line_id = -1;         // line-attributes pop-up
  int32_t colour_id = -1;       // colour pop-up of the pen's foreground
  int32_t check_id = -1;        // the group's use check box
  // The slot of the group's registered pull-down in the dialog's registry
  // (-1: none); its entry at position 3 stands for "by class".
  int32_t slot = -1;
  // What is read: the weight and style together, the weight alone, and the
  // pop-up's further line value.
  bool weight_switch = true, style_switch = true, extra_switch = false;
  int32_t last_weight = -9876;  // the weight shown or read last
  TXString name;
  // On: by class comes from the host's pop-up; off: from the registered
  // pull-down's selection.
  bool host_call = false;
  bool enabled = true;
  // The line pop-up's further value as read last (-9876 by class or not
  // read) and the value read before it.
  int32_t line_value = -9876;
  int32_t last_line_value = -9876;
  // The cluster's line part changed: a weight or further value other than
  // the last.
  bool weight_changed = false;

  kx_pen_group() { reset(); }
  void reset();
  bool has_colour_control() const { return colour_id > 0; }
  bool has_line_control() const { return line_id > 0; }
  // False when the group is off or its check box exists and is off.
  bool is_used(kx_lm_dlg* d) const;
  int32_t sign_of_check() const { return check_id < 0 ? -1 : 0; }
  bool has_content() const { return cluster.any_used(); }
  // Shows the cluster: the colour (or by class), the line's style and
  // weight (or by class), the check box from the parts' used flags.
  void write(kx_lm_dlg* d);
  // Reads the line pop-up back into the cluster's line part by the three
  // switches; a part shown by class takes -9876 and the by-class bits.
  void read(kx_lm_dlg* d, CallBackBlock* host, int32_t dialog_id);
  // Tells the host which controls show by-class values: the colour pop-up
  // when the colour is by class, the line pop-up when its style is.
  void mark_controls(int32_t dialog_id) const;

 private:
  // By class for the second and third switches: the host's pop-up, or the
  // registered pull-down's entry 3.
  bool shown_by_class(kx_lm_dlg* d, int32_t dialog_id) const;
};

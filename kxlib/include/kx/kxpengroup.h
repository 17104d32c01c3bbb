// The pen control group of KX dialogs: a colour pop-up, a line-attributes
// pop-up (style and weight) and an optional use check box showing one
// standard cluster (pen colour, line, class). Each pop-up shows "by class"
// by itself; the group keeps the cluster's by-class bits and values and the
// controls consistent. A control id below 1 means the control is absent.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "kx/kxobjattr14.h"

class kx_lm_dlg;

struct kx_pen_group {
  standardcluster14 cluster;
  int32_t colour_id = -1;  // colour pop-up of the pen's foreground
  int32_t line_id = -1;    // line-attributes pop-up
  int32_t check_id = -1;   // the group's use check box
  // Which parts of the line pop-up are read: weight, style and the extra
  // line value.
  bool weight_switch = true, style_switch = true, extra_switch = false;
  bool enabled = true;
  int32_t last_weight = -9876;  // the weight shown or read last
  // The line pop-up's further value as read last (-9876 by class or not
  // read) and the value read before it.
  int32_t line_value = -9876;
  int32_t last_line_value = -9876;
  // The line part changed: a weight or further value other than the last.
  bool weight_changed = false;
  TXString name;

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
  // Reads the controls back into the cluster; a part shown by class takes
  // the by-class bit and keeps its own values. With the extra switch the
  // line pop-up's further value is read the same way into line_value.
  void read(kx_lm_dlg* d);
  // Tells the host which controls show by-class values.
  void mark_controls(kx_lm_dlg* d) const;
};

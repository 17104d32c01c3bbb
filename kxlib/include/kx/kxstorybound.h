// Heights bound to levels: the top and bottom of an object, each a binding
// to a level of a layer's story (kind, the host's flag, level name, offset),
// the layer whose story supplies the levels, and which of the host's two
// level sets each binding offers. Offsets are lengths in document units;
// -9876 is undefined. The dialog group keeps the level pull-downs, offset
// fields and the read-only height fields of one range.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"
#include "kx/kxheightref.h"

class kx_lm_dlg;

// A binding is the host's record of a height reference; the KX internal
// height form (`kx_hoehenbezug`) holds the same with the offset / 1000.
using kx_level_binding = kx_story_bound;

struct kx_level_height {
  kx_level_binding top, bottom;
  TXString layer;
  // Which level sets each binding offers.
  bool top_set1 = true, top_set0 = false, bottom_set1 = false, bottom_set0 = true;

  kx_level_height() { reset(); }
  // Both bindings from a fresh internal height, no layer, the four
  // switches at their defaults.
  void reset();
  const kx_level_binding& binding(bool top) const { return top ? this->top : bottom; }
  kx_level_binding& binding(bool top) { return top ? this->top : bottom; }
  void set_binding(bool top, const kx_level_binding& value) { binding(top) = value; }
  // The same with the binding's two level-set switches.
  void set_binding(bool top, const kx_level_binding& value, bool set1, bool set0);
  bool offers_set1(bool top) const { return top ? top_set1 : bottom_set1; }
  bool offers_set0(bool top) const { return top ? top_set0 : bottom_set0; }
  // Conversion of a binding to and from the internal height form.
  kx_hoehenbezug to_internal(bool top) const;
  void from_internal(bool top, const kx_hoehenbezug& value);
  // The layer's name (empty without a layer).
  void set_layer(KDObjectHandle layerHandle);
  // The binding's offset in internal units.
  double offset(bool top) const { return to_internal(top).m_offset; }
};

struct kx_level_height_group {
  int32_t index = -1;
  kx_level_height value;
  int32_t top_popup = -1, bottom_popup = -1;
  int32_t top_offset = -1, bottom_offset = -1;
  int32_t top_height = -1, bottom_height = -1, height = -1;
  // On: filling a level pull-down rebuilds its entries; off: only selects.
  bool rebuild_list = true;
  bool enabled = true;

  kx_level_height_group() { reset(); }
  void reset();
  // The binding's offset as the dialog shows it.
  double offset(bool top) const { return value.binding(top).offset; }
  // The level's elevation plus the offset; -9876 when either is undefined.
  double absolute_height(bool top) const;
  // Top, bottom and top minus bottom (-9876 unless both are defined); the
  // answer is the difference.
  double heights(double& top, double& bottom, double& difference) const;
  // Lists the binding's levels in its pull-down (rebuilt when the group's
  // switch says so) and selects the binding's level, or entry 0.
  void fill_level_list(kx_lm_dlg* dialog, bool top);
  // The same without rebuilding the list.
  void select_level(kx_lm_dlg* dialog, bool top);
  // The host reads the chosen entry's text as a binding: kind, flag and
  // level replace the binding's, the offset stays. A story level of a layer
  // without a story is error 35 (naming the layer) and is not taken.
  void read_level(kxerror& error, kx_lm_dlg* dialog, bool top);
  // Read the pull-down, respectively the offset field, and let the dialog
  // refresh the three height texts.
  void read_level_and_refresh(kx_lm_dlg* dialog, bool top);
  void read_offset_and_refresh(kx_lm_dlg* dialog, bool top);
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
};

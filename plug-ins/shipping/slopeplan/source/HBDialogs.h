// The grade dialogs: the new height of a grade's end point (a fixed height
// for this point, or a shift of the current or of all grades).
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxerror.h"

// The choice of the new-height dialog.
inline constexpr int16_t kHBFixedHeight = 4, kHBShiftCurrent = 5, kHBShiftAll = 6;

// The new-height dialog over the four values (heights in metres); true on
// OK, and only then are the values replaced by the dialog's.
bool grade_new_height_dialog(CallBackBlock* cb, double& fixedHeight, double& shiftCurrent, double& shiftAll,
                             int16_t& choice);

class hoehenpunkte;

// The grade settings dialog over a record: the two inputs and their values,
// the height source, the label switches and the global settings. True on OK,
// and only then does the record take the dialog's values. A change of the
// shared part is stored as the grade defaults and given to every grade of
// the document (the record is then marked for a network update).
// Control 30 is enabled when the record marks the grades edited together
// as differing in their height source; the two flags after the record are
// kept for the callers and not read.
bool grade_settings_dialog(CallBackBlock* cb, hoehenpunkte& record, bool callerFlag1, bool callerFlag2, int32_t firstPane,
                           bool querySiteModel, KDObjectHandle object, bool enable8, bool modifierGroup);

// The settings of a grade object edited in the settings dialog: the grade
// alone, or with `all` every selected grade, each keeping its own points,
// heights, label positions and input kinds (and its height source when the
// selected grades differ in it). A changed height or slope marks the grade
// for the network update. True when the dialog was confirmed; the error of
// reading or writing the grades goes into the result. modifierGroup: the
// grade lies in a site-modifier group (the dialog's modifier context).
struct grade_edit_result {
  TXString text;
  kxerror error;
  int32_t value = 0;
};
void grade_edit_result_clear(grade_edit_result& result);
// The edited record written to the object (undo recorded, the object
// reset); with keepOwn the object keeps its own values. The error goes into
// out as well.
kxerror grade_apply_settings(kxerror& out, const hoehenpunkte& edited, KDObjectHandle object, bool keepOwn);
// Traversal call-backs over the selected objects: the edited record applied
// to each grade with its own values kept (env: grade_apply_env, the first
// error kept), and the edited record's all-selected-same-mode mark cleared
// by a grade of another height source (env: the record).
struct grade_apply_env {
  const hoehenpunkte* edited = nullptr;
  kxerror error;
};
void grade_apply_settings_to_selected(KDObjectHandle h, CallBackBlock* cb, void* env);
void grade_same_mode_check(KDObjectHandle h, CallBackBlock* cb, void* env);
bool grade_edit_selected(CallBackBlock* cb, KDObjectHandle object, hoehenpunkte& record, grade_edit_result& result,
                         bool all, bool modifierGroup);

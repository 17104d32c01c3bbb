// Editing a railing's settings: the settings dialog on a copy of a record,
// and writing the edited record into one railing or into every selected
// railing (each keeping its own heights), regenerating each.
#pragma once

#include "GZSettings.h"
#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxerror.h"

struct railing_edit_result {
  TXString text;
  kxerror error;
  int32_t value = 0;
  void clear();
};

// The settings dialog (Main_Dlg::edit_settings) on the record, for the
// tool's defaults or, given an object, for that railing; true on OK with the
// record edited.
bool gz_settings_dialog_for_tool(gelaender_zaun& settings, KDObjectHandle object);

// The settings dialog of a railing object's button (its callers'
// gz_settings_dialog_for_object): true when the edited settings were
// applied to the object. That account ends the parameters with a generation
// request and a newer-object check; the two texts differ, and the railing's
// settings dialog's own text ends them with the edit result and whether to
// ask about the other selected railings, which hold.
bool railing_edit_settings(CallBackBlock* cb, KDObjectHandle object, gelaender_zaun* settings,
                           railing_edit_result* result, bool askAboutSelection);
kxerror& railing_apply_settings(kxerror& out, CallBackBlock* cb, const gelaender_zaun& settings, KDObjectHandle h);
void railing_apply_settings_keep_heights(const gelaender_zaun& settings, KDObjectHandle h);
void railing_apply_settings_callback(KDObjectHandle h, void* unused, const gelaender_zaun* settings);

// The routines of the KX core library, one operation each: the arguments go
// into the table in the routine's order, the host runs the routine, and the
// answers are read back; a routine that cannot be run is reported as a
// missing library and answers the operation's failure value.
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxalerts.h"
#include "kx/kxcorebridge.h"
#include "kx/kxerror.h"
#include "kx/kxnumeric.h"
#include "kx/kxsymbolchooser.h"

namespace {

// One call: the routine's name and its table, built for this call alone.
struct CoreCall {
  explicit CoreCall(const char* routine) : name(routine) { table.reset(); }
  kx_lib_arg& operator[](int i) { return table.m_args[i]; }
  // Runs the routine; on failure the missing library is reported with the
  // text number (0 or less: none is reported).
  bool run(CallBackBlock* cb, int32_t textNumber, bool report = true) {
    if (kx_call_core_library(name, table)) return true;
    if (report) kx_show_missing_library_message(cb, name, textNumber);
    return false;
  }
  TXString name;
  kx_lib_arg_table table;
};

// Entry i as the flag that the routine sets.
bool RunFlagged(CoreCall& call, CallBackBlock* cb, int flagEntry, bool failure, int32_t textNumber = 2) {
  if (!call.run(cb, textNumber)) return failure;
  return call[flagEntry].get_flag();
}

// (mode, record, flag): the shape of most record dialogs.
bool RecordDialog(CallBackBlock* cb, const char* routine, int32_t mode, void* record, bool failure) {
  CoreCall call(routine);
  call[0].set_int(kKXArgInt, mode);
  call[1].set_record(record);
  call[2].set_flag();
  return RunFlagged(call, cb, 2, failure);
}

}  // namespace

bool kx_fill_dialog_call(CallBackBlock* cb, const char* routine, void* copy) {
  return copy && RecordDialog(cb, routine, 3, copy, false);
}

void kx_message_dialog(CallBackBlock* cb, int32_t kind, const TXString& text1, const TXString& text2,
                       const TXString& text3, const TXString& text4, const TXString& text5, bool mayUseHost) {
  if ((kind == 1 || kind == 2) && mayUseHost) {
    if (gSDK) gSDK->ShowAlert(text2, kind == 2 ? text3 : TXString(), false, TXString(), TXString(), TXString());
    return;
  }
  CoreCall call("KX_MessageDialog");
  call[0].set_int(kKXArgInt, kind);
  const TXString* texts[] = {&text1, &text2, &text3, &text4, &text5};
  for (int i = 0; i < 5; ++i) call[i + 1].set_text(kKXArgText, *texts[i]);
  call.run(cb, 2);
}

void kx_message_dialog(CallBackBlock* cb, int32_t kind, const TXString& text1, const TXString& text2,
                       const TXString& text3, const TXString& text4, const TXString& text5) {
  kx_message_dialog(cb, kind, text1, text2, text3, text4, text5, true);
}

void kx_message_dialog_copy(CallBackBlock* cb, int32_t kind, TXString text1, TXString text2, TXString text3,
                            TXString text4, TXString text5) {
  kx_message_dialog(cb, kind, text1, text2, text3, text4, text5, true);
}

bool kx_readline_dialog(CallBackBlock* cb, void* record) { return RecordDialog(cb, "KX_ReadlineDialog14", 5, record, false); }

bool kx_special_units_dialog(CallBackBlock* cb, int32_t mode) {
  CoreCall call("KX_SpecialUnitsDialog");
  call[0].set_flag();
  call[1].set_int(kKXArgInt, mode);
  if (kx_call_core_library(call.name, call.table)) return call[0].get_flag();
  kx_show_missing_library_message(cb, TXString(), 4);
  return false;
}

bool kx_special_units_dialog(CallBackBlock* cb) { return kx_special_units_dialog(cb, 1); }

bool kx_generic_1_0(CallBackBlock* cb, int32_t mode) {
  CoreCall call("KX_Generic_1_0");
  call[0].set_int(kKXArgInt, mode);
  return call.run(cb, 2);
}

bool kx_alarm_dialog(CallBackBlock* cb, kx_alarm_dialog_par* record) {
  if (!record) return true;
  if (kx_has_flag(record->m_flags, 1)) {
    kx_alarm_dialog_par copy(*record);
    CoreCall call("KX_AlarmDialog");
    call[0].set_int(kKXArgInt, 3);
    call[1].set_record(&copy);
    call[2].set_flag();
    if (!call.run(cb, 2)) return true;
    *record = copy;
    return call[2].get_flag();
  }
  // The host's own alert serves.
  TXString message = record->m_text, advice = record->m_advice;
  if (advice.IsEmpty()) {
    TXString first, second;
    kx_split_alert_text(cb, message, first, second, -1);
    if (!second.IsEmpty()) {
      message = first;
      advice = second;
    }
  }
  if (!gSDK) return true;
  if (!record->m_button2.IsEmpty()) {
    const TXString none;
    return gSDK->ShowAlertQuestion(message, advice, 1, record->m_button1, record->m_button2, none, none, none, none,
                                   none) == 1;
  }
  gSDK->ShowAlert(message, advice, false, TXString(), TXString(), TXString());
  return true;
}

bool kx_line_thickness_dialog(CallBackBlock* cb, int16_t thickness, int16_t& out) {
  out = thickness;
  CoreCall call("KX_LineThicknessDialog");
  call[0].set_int(kKXArgIntInOut, thickness);
  call[1].set_flag();
  if (!call.run(cb, 2)) return true;
  bool done = call[1].get_flag();
  if (done) out = int16_t(call[0].get_int());
  return done;
}

bool kx_fontsize_dialog(CallBackBlock* cb, int16_t size, int16_t& out, int32_t kind, const TXString& helpId) {
  out = size;
  CoreCall call("KX_FontsizeDialog");
  call[0].set_int(kKXArgIntInOut, size);
  call[1].set_flag();
  call[2].set_int(kKXArgInt, 1);
  call[3].set_int(kKXArgInt, kind);
  call[4].set_text(kKXArgText, helpId);
  if (!call.run(cb, 2)) return true;
  bool done = call[1].get_flag();
  if (done) out = int16_t(call[0].get_int());
  return done;
}

bool kx_resource_browser(CallBackBlock* cb, int32_t type, const TXString& title, const TXString& prompt,
                         const TXString& heading, const TXString& advice, TXString& chosen) {
  CoreCall call("KX_ResourceBrowser");
  call[0].set_int(kKXArgInt, type);
  call[1].set_text(kKXArgText, title);
  call[2].set_text(kKXArgText, prompt);
  call[3].set_text(kKXArgText, heading);
  call[4].set_text(kKXArgText, advice);
  call[5].set_text(kKXArgTextInOut, TXString());
  call[6].set_flag();
  if (!call.run(cb, 2)) return false;
  if (!call[6].get_flag() || call[5].m_text.IsEmpty()) return false;
  chosen = call[5].m_text;
  return true;
}

bool kx_text_distance_dialog(CallBackBlock* cb, void* record, int32_t value, const TXString& helpId) {
  if (!record) return true;
  CoreCall call("KX_TextDistanceDialog");
  call[0].set_int(kKXArgInt, 11);
  call[1].set_record(record);
  call[2].set_flag();
  call[3].set_int(kKXArgInt, value);
  call[4].set_text(kKXArgText, helpId);
  return RunFlagged(call, cb, 2, true);
}

bool kx_sym12_dialog(CallBackBlock* cb, int32_t kind, kx_sym12_dialog_par* record) {
  if (!record) return true;
  CoreCall call("KX_Sym12Dialog");
  call[0].set_int(kKXArgInt, 4);
  call[1].set_int(kKXArgInt, kind);
  call[2].set_record(record);
  call[3].set_flag();
  return RunFlagged(call, cb, 3, true);
}

bool kx_sym12_dialog_4(CallBackBlock* cb, kx_sym12_dialog_par* record) { return record && kx_sym12_dialog(cb, 4, record); }
bool kx_sym12_dialog_3(CallBackBlock* cb, kx_sym12_dialog_par* record) { return record && kx_sym12_dialog(cb, 3, record); }
bool kx_sym12_dialog_2(CallBackBlock* cb, kx_sym12_dialog_par* record) { return record && kx_sym12_dialog(cb, 2, record); }

bool kx_is_latest_version_of_pio(CallBackBlock* cb, KDObjectHandle object, int32_t mode) {
  if (!object || !gSDK || gSDK->GetObjectType(object) != 86) return false;
  CoreCall call("KX_IsLatestVersionOfPIO");
  call[0].set_handle(kKXArgHandle, object);
  call[1].set_int(kKXArgInt, mode);
  call[2].set_flag();
  return RunFlagged(call, cb, 2, false);
}

bool kx_is_latest_version_of_pio_3(CallBackBlock* cb, KDObjectHandle object) {
  return kx_is_latest_version_of_pio(cb, object, 3);
}
bool kx_is_latest_version_of_pio_4(CallBackBlock* cb, KDObjectHandle object) {
  return kx_is_latest_version_of_pio(cb, object, 4);
}

bool kx_font_style_dialog(CallBackBlock* cb, int32_t kind, const TXString& helpId, int32_t& style) {
  CoreCall call("KX_FontStyleDialog");
  call[0].set_int(kKXArgIntInOut, style);
  call[1].set_flag();
  call[2].set_int(kKXArgInt, 1);
  call[3].set_int(kKXArgInt, kind);
  call[4].set_text(kKXArgText, helpId);
  if (!call.run(cb, 2)) return true;
  bool done = call[1].get_flag();
  if (done) style = call[0].get_int();
  return done;
}

void kx_get_variable_long(CallBackBlock* cb, int32_t number, int32_t& value, bool& found) {
  value = kx_missing_value;
  found = false;
  CoreCall call("KX_GetVariableLong");
  call[0].set_int(kKXArgInt, number);
  call[1].set_int(kKXArgIntInOut, kx_missing_value);
  call[2].set_flag();
  if (!call.run(cb, 2)) return;
  found = call[2].get_flag();
  if (found) value = call[1].get_int();
}

void kx_set_variable_long(CallBackBlock* cb, int32_t number, int32_t value, bool& done) {
  CoreCall call("KX_SetVariableLong");
  call[0].set_int(kKXArgInt, number);
  call[1].set_int(kKXArgInt, value);
  call[2].set_flag();
  done = RunFlagged(call, cb, 2, false);
}

void kx_get_variable_str255(CallBackBlock* cb, int32_t number, TXString& text, bool& found) {
  text.Clear();
  found = false;
  CoreCall call("KX_GetVariableStr255");
  call[0].set_int(kKXArgInt, number);
  call[1].set_text(kKXArgTextInOut, TXString());
  call[2].set_flag();
  if (!call.run(cb, 2)) return;
  found = call[2].get_flag();
  if (found) text = call[1].m_text;
}

void kx_set_variable_str255(CallBackBlock* cb, int32_t number, const TXString& text, bool& done) {
  CoreCall call("KX_SetVariableStr255");
  call[0].set_int(kKXArgInt, number);
  call[1].set_text(kKXArgText, text);
  call[2].set_flag();
  done = RunFlagged(call, cb, 2, false);
}

void kx_get_pio_instance(CallBackBlock* cb, int32_t number, const TXString& name, KDObjectHandle& object,
                         bool& found) {
  object = nullptr;
  found = false;
  CoreCall call("KX_GetPIOInstance");
  call[0].set_int(kKXArgInt, number);
  call[1].set_text(kKXArgText, name);
  call[2].set_handle(kKXArgHandleInOut, nullptr);
  call[3].set_flag();
  if (!call.run(cb, 2)) return;
  found = call[3].get_flag();
  if (found) object = call[2].get_handle();
}

bool kx_get_record_field(CallBackBlock* cb, const TXString& text, bool first, bool second, TXString& textA,
                         TXString& textB) {
  int32_t switches = 0;
  kx_set_flags(switches, 1, first);
  kx_set_flags(switches, 2, second);
  CoreCall call("KX_GetRecordField");
  call[0].set_text(kKXArgText, text);
  call[1].set_int(kKXArgInt, switches);
  call[2].set_text(kKXArgTextInOut, textA);
  call[3].set_text(kKXArgTextInOut, textB);
  call[4].set_flag();
  if (!call.run(cb, 2)) return false;
  bool found = call[4].get_flag();
  if (found) {
    textA = call[2].m_text;
    textB = call[3].m_text;
  }
  return found;
}

bool kx_attribut_dialog(CallBackBlock* cb, void* record) {
  return record && RecordDialog(cb, "KX_Attributdialog", 23, record, false);
}

bool kx_yes_no_always_dialog(CallBackBlock* cb, kx_yes_no_always_par* record) {
  if (!record) return false;
  bool answer = RecordDialog(cb, "KX_YesNoAlwaysdialog", 3, record, false);
  if (!answer) record->m_failed = 1;
  return answer;
}

bool kx_scale_threshold_dialog(CallBackBlock* cb) {
  CoreCall call("KX_ScaleThresholdDialog");
  call[1].set_flag();
  return RunFlagged(call, cb, 1, true);
}

bool kx_edit_newer_pio_dialog(kx_newer_pio_dialog_par* record) {
  return record && RecordDialog(gHostCallBack, "KX_EditNewerPIODialog", 2, record, false);
}

bool kx_klassen_ebenen_manager() {
  CoreCall call("KX_Klassen_Ebenen_Manager");
  call.run(gHostCallBack, 0, false);
  return false;
}

bool kx_get_current_origin_name(TXString& name) {
  CoreCall call("KX_GetCurrentOriginName");
  call[0].set_int(kKXArgInt, 1);
  call[1].set_text(kKXArgTextInOut, name);
  call[2].set_flag();
  if (!call.run(gHostCallBack, 13)) return false;
  bool found = call[2].get_flag();
  if (found) name = call[1].m_text;
  return found;
}

void kx_enable_debug_menu() {
  CoreCall call("EnableDebugMenu");
  call.run(gHostCallBack, 0, false);
}

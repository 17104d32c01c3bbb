// The KX side of calls into the KX core library: the argument table that the
// host hands to a named routine of another plug-in library, and the message
// shown when the library cannot be reached.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

// One argument: a type code, a 32-byte value and a text.
struct kx_lib_arg {
  int16_t m_type;
  uint8_t m_reserved[6];
  uint8_t m_value[32];
  TXString m_text;

  void reset();
  void set_int(int16_t type, int32_t value);
  void set_flag();
  void set_record(void* record);
  void set_text(int16_t type, const TXString& text);
  void set_handle(int16_t type, KDObjectHandle handle);
  int32_t get_int() const;
  bool get_flag() const;
  KDObjectHandle get_handle() const;
};

// Eleven arguments and the function result.
struct kx_lib_arg_table {
  kx_lib_arg m_args[12];
  void reset();
};

enum : int16_t {
  kKXArgResult = 0,
  kKXArgUnused = 1,
  kKXArgInt = 3,
  kKXArgIntInOut = 4,
  kKXArgFlag = 17,
  kKXArgText = 18,
  kKXArgTextInOut = 19,
  kKXArgHandle = 25,
  kKXArgHandleInOut = 26,
  kKXArgRecord = 36,
};

// Runs the named routine; false when the host has no such routine.
bool kx_call_core_library(const TXString& routine, kx_lib_arg_table& table);
// Error textNumber of string file 14500 with the routine and the name of the
// host's plug-in folder, shown to the user.
void kx_show_missing_library_message(CallBackBlock* cb, const TXString& routine, int32_t textNumber);

// ---- the routines of the core library ----
//
// Each packs its arguments, runs the routine and reads the answers back. When
// the routine cannot be run the missing library is reported (text 2 of the
// missing-library file unless noted) and the operation answers its failure
// value: false for the fill, read-line, generic, version, variable, instance,
// record-field, attribute, question, tip, newer-object, manager and origin
// operations; true for the alarm, line-thickness, font-size, font-style,
// text-distance, symbol and scale-threshold dialogs, so that their callers go
// on with what they passed in.

struct kx_alarm_dialog_par;
struct kx_yes_no_always_par;
struct kx_sym12_dialog_par;
struct kx_newer_pio_dialog_par;

// The fill dialogs work on a copy of the caller's record (a plain record of
// the attribute dialogs), copied back only when the user confirmed.
bool kx_fill_dialog_call(CallBackBlock* cb, const char* routine, void* copy);
template <class FillRecord>
bool kx_fill_dialog(CallBackBlock* cb, const char* routine, FillRecord* record) {
  if (!record) return false;
  FillRecord copy(*record);
  if (!kx_fill_dialog_call(cb, routine, &copy)) return false;
  *record = copy;
  return true;
}
template <class FillRecord>
bool kx_gradient_dialog(CallBackBlock* cb, FillRecord* record) {
  return kx_fill_dialog(cb, "KX_GradientDialog14", record);
}
template <class FillRecord>
bool kx_image_dialog(CallBackBlock* cb, FillRecord* record) {
  return kx_fill_dialog(cb, "KX_ImageDialog14", record);
}
template <class FillRecord>
bool kx_tile_dialog(CallBackBlock* cb, FillRecord* record) {
  return kx_fill_dialog(cb, "KX_TileDialog", record);
}
template <class FillRecord>
bool kx_hatch_dialog(CallBackBlock* cb, FillRecord* record) {
  return kx_fill_dialog(cb, "KX_HatchDialog", record);
}

// Kinds 1 and 2 with mayUseHost show the host's alert (text 2, and text 3 as
// advice for kind 2) and leave the core library alone.
void kx_message_dialog(CallBackBlock* cb, int32_t kind, const TXString& text1, const TXString& text2,
                       const TXString& text3, const TXString& text4, const TXString& text5, bool mayUseHost);
void kx_message_dialog(CallBackBlock* cb, int32_t kind, const TXString& text1, const TXString& text2,
                       const TXString& text3, const TXString& text4, const TXString& text5);
void kx_message_dialog_copy(CallBackBlock* cb, int32_t kind, TXString text1, TXString text2, TXString text3,
                            TXString text4, TXString text5);
// The read-line, text-distance and attribute records are read and changed in
// place by the core library.
bool kx_readline_dialog(CallBackBlock* cb, void* record);
bool kx_special_units_dialog(CallBackBlock* cb);
bool kx_special_units_dialog(CallBackBlock* cb, int32_t mode);
bool kx_generic_1_0(CallBackBlock* cb, int32_t mode);
// Without bit 0 of the record's flags the host shows the alarm itself: a
// question when the second button has a text (true for the first button),
// else an alert (true).
bool kx_alarm_dialog(CallBackBlock* cb, kx_alarm_dialog_par* record);
bool kx_line_thickness_dialog(CallBackBlock* cb, int16_t thickness, int16_t& out);
bool kx_fontsize_dialog(CallBackBlock* cb, int16_t size, int16_t& out, int32_t kind, const TXString& helpId);
bool kx_text_distance_dialog(CallBackBlock* cb, void* record, int32_t value, const TXString& helpId);
bool kx_sym12_dialog(CallBackBlock* cb, int32_t kind, kx_sym12_dialog_par* record);
bool kx_sym12_dialog_4(CallBackBlock* cb, kx_sym12_dialog_par* record);
bool kx_sym12_dialog_3(CallBackBlock* cb, kx_sym12_dialog_par* record);
bool kx_sym12_dialog_2(CallBackBlock* cb, kx_sym12_dialog_par* record);
// False without a call for anything but a plug-in object.
bool kx_is_latest_version_of_pio(CallBackBlock* cb, KDObjectHandle object, int32_t mode);
bool kx_is_latest_version_of_pio_3(CallBackBlock* cb, KDObjectHandle object);
bool kx_is_latest_version_of_pio_4(CallBackBlock* cb, KDObjectHandle object);
bool kx_font_style_dialog(CallBackBlock* cb, int32_t kind, const TXString& helpId, int32_t& style);
void kx_get_variable_long(CallBackBlock* cb, int32_t number, int32_t& value, bool& found);
void kx_set_variable_long(CallBackBlock* cb, int32_t number, int32_t value, bool& done);
void kx_get_variable_str255(CallBackBlock* cb, int32_t number, TXString& text, bool& found);
void kx_set_variable_str255(CallBackBlock* cb, int32_t number, const TXString& text, bool& done);
void kx_get_pio_instance(CallBackBlock* cb, int32_t number, const TXString& name, KDObjectHandle& object,
                         bool& found);
bool kx_get_record_field(CallBackBlock* cb, const TXString& text, bool first, bool second, TXString& textA,
                         TXString& textB);
bool kx_attribut_dialog(CallBackBlock* cb, void* record);
bool kx_yes_no_always_dialog(CallBackBlock* cb, kx_yes_no_always_par* record);
bool kx_scale_threshold_dialog(CallBackBlock* cb);
// The KX resource browser over the resources of one type (15 symbols, 16
// symbol definitions, ...): title and prompt of the browser, two texts of
// the caller's; true, with the chosen resource's name, when the user chose
// one.
bool kx_resource_browser(CallBackBlock* cb, int32_t type, const TXString& title, const TXString& prompt,
                         const TXString& heading, const TXString& advice, TXString& chosen);
bool kx_edit_newer_pio_dialog(kx_newer_pio_dialog_par* record);
bool kx_klassen_ebenen_manager();
bool kx_get_current_origin_name(TXString& name);
void kx_enable_debug_menu();

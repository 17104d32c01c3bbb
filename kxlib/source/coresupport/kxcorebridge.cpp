// Calls of named routines of the KX core library through the host.
#include "kx/kxcorebridge.h"

#include <cstddef>
#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxfilepath.h"
#include "kx/kxtipdialog.h"

// The layouts are a contract with the core library.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(kx_lib_arg) == 96 && offsetof(kx_lib_arg, m_value) == 8 && offsetof(kx_lib_arg, m_text) == 40,
              "an argument entry of 96 bytes");
static_assert(sizeof(kx_lib_arg_table) == 1152, "twelve entries");
static_assert(offsetof(kx_tipp_dialog_par, m_ints) == 336 && offsetof(kx_tipp_dialog_par, m_tip_number) == 736 &&
                  offsetof(kx_tipp_dialog_par, m_link_flag) == 740 && offsetof(kx_tipp_dialog_par, m_key) == 744 &&
                  offsetof(kx_tipp_dialog_par, m_link) == 856 && offsetof(kx_tipp_dialog_par, m_answer) == 912 &&
                  offsetof(kx_tipp_dialog_par, m_failed) == 913,
              "the tip dialog record");
#pragma GCC diagnostic pop

void kx_lib_arg::reset() {
  m_type = kKXArgUnused;
  std::memset(m_value, 0, 12);
  m_text.Clear();
}

void kx_lib_arg::set_int(int16_t type, int32_t value) {
  m_type = type;
  std::memcpy(m_value, &value, sizeof(value));
}

void kx_lib_arg::set_flag() {
  m_type = kKXArgFlag;
  m_value[0] = 0;
}

void kx_lib_arg::set_record(void* record) {
  m_type = kKXArgRecord;
  uint64_t address = uint64_t(reinterpret_cast<uintptr_t>(record));
  std::memcpy(m_value, &address, sizeof(address));
}

void kx_lib_arg::set_text(int16_t type, const TXString& text) {
  m_type = type;
  m_text = text;
}

void kx_lib_arg::set_handle(int16_t type, KDObjectHandle handle) {
  m_type = type;
  std::memcpy(m_value, &handle, sizeof(handle));
}

KDObjectHandle kx_lib_arg::get_handle() const {
  KDObjectHandle handle;
  std::memcpy(&handle, m_value, sizeof(handle));
  return handle;
}

int32_t kx_lib_arg::get_int() const {
  int32_t value;
  std::memcpy(&value, m_value, sizeof(value));
  return value;
}

bool kx_lib_arg::get_flag() const { return m_value[0] != 0; }

void kx_lib_arg_table::reset() {
  for (int i = 0; i < 11; ++i) m_args[i].reset();
  m_args[11].reset();
  m_args[11].m_type = kKXArgResult;
}

bool kx_call_core_library(const TXString& routine, kx_lib_arg_table& table) {
  return gSDK && gSDK->CallPluginLibrary(routine, &table, 0);
}

void kx_show_missing_library_message(CallBackBlock* cb, const TXString& routine, int32_t textNumber) {
  if (textNumber <= 0) textNumber = 2;
  TXString folder("Plug-Ins");
  kx_file_path plugins;
  if (plugins.get_from_standard_folder(gHostCallBack, 1, -1, 2).is_ok()) {
    TXString name;
    plugins.get_file_name(name);
    folder = name;
  }
  kxerror error;
  error.set(TXString(kKXMissingLibrary), int16_t(textNumber));
  error.add_param(routine);
  error.add_param(folder);
  error.show(cb);
}

// ---- the tip dialog ----

void kx_tipp_dialog_par::init() {
  m_title.Clear();
  m_text.Clear();
  m_advice.Clear();
  m_text3.Clear();
  m_text4.Clear();
  m_text5.Clear();
  for (int32_t& v : m_ints) v = kx_missing_value;
  m_tip_number = -1;
  m_link_flag = 0;
  m_key.Clear();
  m_display_name.Clear();
  m_link.Clear();
  m_answer = 0;
  m_failed = 0;
}

void kx_tipp_dialog_par::set_texts(const TXString& text, const TXString& advice, const TXString& third) {
  m_text = text;
  m_advice = advice;
  m_text3 = third;
}

bool kx_tipp_dialog_par::show(CallBackBlock* cb) {
  if (kx_tipp_dialog(cb, this)) return true;
  m_failed = 1;
  return false;
}

bool kx_tipp_dialog(CallBackBlock* cb, kx_tipp_dialog_par* par) {
  if (!par) return false;
  const TXString routine("KX_Tippdialog");
  kx_lib_arg_table table;
  table.reset();
  table.m_args[0].set_int(kKXArgInt, 5);
  table.m_args[1].set_record(par);
  table.m_args[2].set_flag();
  if (!kx_call_core_library(routine, table)) {
    kx_show_missing_library_message(cb, routine, 2);
    par->m_failed = 1;
    return false;
  }
  bool answer = table.m_args[2].get_flag();
  if (!answer) par->m_failed = 1;
  return answer;
}

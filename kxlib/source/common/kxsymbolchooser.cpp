// The core library's symbol chooser record and the newer-object question.
#include "kx/kxsymbolchooser.h"

#include <cstddef>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxcorebridge.h"
#include "kx/kxerror.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(kx_sym12_dialog_par, m_kind) == 2 && offsetof(kx_sym12_dialog_par, m_name) == 8 &&
                  offsetof(kx_sym12_dialog_par, m_container) == 64 && offsetof(kx_sym12_dialog_par, m_folder) == 120 &&
                  offsetof(kx_sym12_dialog_par, m_zero) == 124 && offsetof(kx_sym12_dialog_par, m_flags) == 148 &&
                  offsetof(kx_sym12_dialog_par, m_texts) == 152 && sizeof(kx_sym12_dialog_par) == 656,
              "the symbol chooser record");
static_assert(offsetof(kx_newer_pio_dialog_par, m_name) == 8 && offsetof(kx_newer_pio_dialog_par, m_mode) == 64 &&
                  sizeof(kx_newer_pio_dialog_par) == 72,
              "the newer-object record");
#pragma GCC diagnostic pop

void kx_sym12_dialog_par::reset() {
  clear_zero();
  clear_texts();
  m_name.Clear();
  reset_partly();
}

void kx_sym12_dialog_par::reset_partly() {
  m_setting = 4;
  m_kind = 1;
  m_container.Clear();
  m_flags = 0;
  m_folder = -1;
}

void kx_sym12_dialog_par::clear_zero() {
  for (uint8_t& b : m_zero) b = 0;
}

void kx_sym12_dialog_par::clear_texts() {
  for (TXString& t : m_texts) t.Clear();
}

void kx_sym12_dialog_par::clear_flags_0_to_2() {
  for (int bit = 0; bit < 3; ++bit) set_flag(bit, false);
}

bool kx_sym12_dialog_par::get_flag(int bit) const { return kx_has_flag(m_flags, 1 << bit); }
void kx_sym12_dialog_par::set_flag(int bit, bool on) { kx_set_flags(m_flags, 1 << bit, on); }
bool kx_sym12_dialog_par::bit3_clear() const { return !get_flag(3); }

int32_t kx_sym12_dialog_par::first_code() const {
  switch (m_kind) {
    case 1:
      return 31;
    case 2:
      return 36;
    case 3:
      return 37;
    case 4:
      return 38;
    default:
      return -1;
  }
}

int32_t kx_sym12_dialog_par::second_code() const {
  switch (m_kind) {
    case 1:
    case 3:
      return 17;
    case 2:
      return 18;
    case 4:
      return get_flag(4) ? 31 : 17;
    default:
      return 18;
  }
}

int32_t kx_sym12_dialog_par::kind_code() const {
  return (m_kind & ~0xFF) + (m_kind == 1 || m_kind == 4 ? 1 : 0);
}

KDObjectHandle kx_sym12_dialog_par::named_object() const { return gSDK ? gSDK->GetNamedObject(m_name) : nullptr; }
KDObjectHandle kx_sym12_dialog_par::container_object() const { return JD_GetNamedObject(gHostCallBack, m_container); }

KDObjectHandle kx_choose_symbol(CallBackBlock* cb, int32_t folder, const TXString& subfolder) {
  kx_sym12_dialog_par record;
  record.m_kind = 2;
  record.m_name.Clear();
  record.set_flag(0, false);
  record.set_flag(1, false);
  // An empty subfolder goes as the module's empty text, never an absent one.
  record.set_text(7, subfolder.IsEmpty() ? TXString("") : subfolder);
  record.set_folder(folder);
  if (!kx_sym12_dialog(cb, 2, &record)) return nullptr;
  return record.named_object();
}

KDObjectHandle kx_choose_symbol(CallBackBlock* cb) { return kx_choose_symbol(cb, 1, TXString()); }
KDObjectHandle kx_choose_symbol(CallBackBlock* cb, int32_t folder) { return kx_choose_symbol(cb, folder, TXString()); }

bool kx_name_and_place(kx_sym12_dialog_par& record, CallBackBlock* cb, KDObjectHandle object) {
  if (!object) return false;
  record.m_kind = 4;
  bool answer = kx_sym12_dialog(cb, 4, &record);
  if (!answer || !gSDK) return answer;
  gSDK->SetObjectName(object, record.m_name);
  KDObjectHandle container = record.container_object();
  if (!container) container = gSDK->Slot930();
  if (container) gSDK->AddObjectToContainer(object, container);
  return answer;
}

void kx_newer_pio_dialog_par::reset() {
  m_kx_object_id = -1;
  m_name.Clear();
  m_mode = 1;
}

bool kx_newer_pio_dialog_par::ask() { return kx_edit_newer_pio_dialog(this); }

void kx_newer_pio_dialog_par::notice(CallBackBlock* cb) {
  TXString name = m_name;
  if (name.IsEmpty())
    kx_get_string_nr(cb, name, TXString("RUZovededIzedodizu1/Strings/14561 kKXLocalizedNamesOfPIOsSingular.ydstrings"),
                     m_kx_object_id);
  kxerror error(TXString(kKXMiscStrings), int16_t(52));
  error.add_param(name);
  error.show(cb);
}

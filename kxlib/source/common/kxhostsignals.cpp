// Beeps, modifier keys, the busy wait, the active document, request 2502,
// style values, the pair query and plug-in object type properties.
#include "kx/kxhostsignals.h"

#include <chrono>
#include <cstring>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectPairRecord.h"
#include "TaggedValueRecord.h"
#include "Win32Desktop.h"
#include "Win32Sound.h"
#include "Win32Timeb.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxpiotable.h"

namespace {

constexpr int16_t kSoundsOn = 18;
constexpr int16_t kRequest2502 = 2502;
constexpr int16_t kStyleValue = 1177;

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

bool SoundsOn(CallBackBlock* cb) { return Cb(cb) && kx_get_preference_bool(Cb(cb), kSoundsOn) != 0; }

bool ModifierBit(int bit) { return gSDK && (gSDK->GetModifierKeys() >> bit & 1) != 0; }

}  // namespace

void kx_message_beep(uint32_t type) { MessageBeep(type); }

void kx_alert_beep(CallBackBlock* cb, bool error) {
  if (SoundsOn(cb)) MessageBeep(error ? MB_ICONHAND : MB_ICONEXCLAMATION);
}
void kx_beep_error() { kx_alert_beep(nullptr, true); }
void kx_beep_warning() { kx_alert_beep(nullptr, false); }

bool kx_modifier_key_1() { return ModifierBit(1); }
bool kx_modifier_key_2() { return ModifierBit(2); }
bool kx_modifier_key_3() { return ModifierBit(3); }

void kx_wait_ms(int32_t milliseconds) {
  if (milliseconds <= 0) return;
  __timeb64 start{};
  _ftime64(&start);
  // The clock is looked at every 5000 counts of a spinning counter.
  for (int32_t counter = 0;; counter = counter >= 100000 ? 0 : counter + 1) {
    if (counter % 5000 != 0) continue;
    __timeb64 now{};
    _ftime64(&now);
    const int64_t elapsed = (now.time - start.time) * 1000 + (int64_t(now.millitm) - int64_t(start.millitm));
    if (elapsed >= milliseconds) return;
  }
}

void kx_get_active_document_text(CallBackBlock*, TXString& out, int32_t, bool fullPath) {
  out.Clear();
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file || !gSDK) {
    out = TXString("Error: Pointer NULL");
    return;
  }
  bool flag = false;
  if (!gSDK->GetActiveDocument(file.Get(), flag)) {
    out = TXString("Error: gSDK->GetActiveDocument returned FALSE");
    return;
  }
  if (fullPath && flag)
    file->GetFileFullPath(out);
  else
    file->GetFileName(out);
}

void kx_get_active_document_name(CallBackBlock* cb, TXString& out) { kx_get_active_document_text(cb, out, 1024, false); }

void kx_get_active_document_path(CallBackBlock* cb, TXString& out, bool fullPath) {
  out = TXString();
  kx_get_active_document_text(cb, out, 1024, fullPath);
}

bool kx_document_changed(TXString& name) {
  TXString now;
  kx_get_active_document_name(nullptr, now);
  if (now.Equal(name)) return false;
  name = now;
  return true;
}

int32_t kx_host_request_2502(int32_t number) {
  int32_t out = 0;
  if (!gSDK || !gSDK->HostRequest(kRequest2502, &number, &out)) return 0;
  return out;
}

void kx_get_style_value(KDObjectHandle object, TXString& name, double& value) {
  name.Clear();
  value = 0;
  if (!object || !gSDK) return;
  int32_t index = 0;
  KDObjectHandle style = gSDK->GetObjectStyleIndex(object, index) ? gSDK->GetObjectByIndex(index) : nullptr;
  if (style) {
    value = kx_get_object_variable_real(gHostCallBack, style, kStyleValue);
    gSDK->GetObjectName(style, name);
    return;
  }
  gSDK->GetObjectOwnValue(object, value);
}

void kx_query_pair(int32_t a, int32_t b, int32_t& first, int32_t& second) {
  first = -1;
  second = -1;
  if (gSDK) gSDK->QueryIntPair(a, b, first, second);
}

bool kx_set_pair_records(KDObjectHandle object, double a, double b, double c, double d) {
  if (!kx_is_equal(a, c) || !kx_is_equal(b, d)) return false;
  ObjectPairRecord first, second;
  first.value = b;
  second.value = a;
  if (gSDK) gSDK->SetObjectRecordPair(object, first, second);
  return true;
}

bool kx_get_desktop_size(int32_t& width, int32_t& height) {
  RECT r;
  GetWindowRect(GetDesktopWindow(), &r);
  width = r.right;
  height = r.bottom;
  return width >= 1 && height >= 1;
}

void get_object_property_double(kxerror& error, CallBackBlock*, int32_t codeRef, int32_t property, double& value) {
  value = 0;
  double read = 0;
  kx_ext_props_call(error, "get_object_property_double", "pExtProps->GetObjectProperty", [&](IExtendedProps& p) {
    const int32_t answer = p.GetObjectProperty(codeRef, property, read);
    if (answer == 0) value = read;
    return answer;
  });
}

void set_object_property_double(kxerror& error, CallBackBlock*, int32_t codeRef, int32_t property, double value) {
  kx_ext_props_call(error, "set_object_property_double", "pExtProps->setObjectProperty",
            [&](IExtendedProps& p) { return p.setObjectProperty(codeRef, property, value); });
}

void get_object_property_boolean(kxerror& error, CallBackBlock*, int32_t codeRef, int32_t property, bool& value) {
  value = false;
  bool read = false;
  kx_ext_props_call(error, "get_object_property_boolean", "pExtProps->GetObjectProperty", [&](IExtendedProps& p) {
    const int32_t answer = p.GetObjectProperty(codeRef, property, read);
    if (answer == 0) value = read;
    return answer;
  });
}

void set_object_property_boolean(kxerror& error, CallBackBlock*, int32_t codeRef, int32_t property, bool value) {
  kx_ext_props_call(error, "set_object_property_boolean", "pExtProps->setObjectProperty",
            [&](IExtendedProps& p) { return p.setObjectProperty(codeRef, property, value ? true : false); });
}

void kx_set_object_property_boolean20(kxerror& error, int32_t codeRef, bool value) {
  set_object_property_boolean(error, gHostCallBack, codeRef, 20, value);
}

bool kx_prepare_symbol_definition(const TXString& name, bool create) {
  if (name.IsEmpty() || !gSDK) return false;
  KDObjectHandle definition = gSDK->GetNamedObject(name);
  if (!definition && create) {
    definition = JD_CreateSymbolDefinition(gHostCallBack, name);
    if (definition) JD_RecordNewObjectForUndo(gHostCallBack, definition);
  }
  if (!definition || gSDK->GetObjectType(definition) != 16) return false;
  // Request 2502 answers a number; its low byte is the answer here (read
  // into a whole number, so a host writing one never writes past it).
  int32_t in = -240;
  int32_t out = 0;
  const bool done = gSDK->HostRequest(kRequest2502, &in, &out);
  TaggedValueRecord zero;
  zero.type = kTaggedLong;
  const int32_t value = 0;
  std::memcpy(zero.value, &value, sizeof value);
  gSDK->SetObjectProperty(definition, 9743, &zero);
  return done && (out & 0xFF) != 0;
}

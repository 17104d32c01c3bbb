// Host-variable writers with the optional bracket of variable 9871.
#include "kx/kxhostvars.h"

#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ModuleLink.h"

namespace {

void SetFlag(uint8_t value) {
  if (gSDK) gSDK->SetHostVariable(kx_host_variable_bracket, &value);
}

// Lowers the flag when the write is done, however it ends.
class Bracket {
 public:
  explicit Bracket(bool on) : fOn(on) {
    if (fOn) SetFlag(1);
  }
  ~Bracket() {
    if (fOn) SetFlag(0);
  }
  Bracket(const Bracket&) = delete;
  Bracket& operator=(const Bracket&) = delete;

 private:
  bool fOn;
};

template <class T>
bool Write(int16_t selector, const T& value, bool bracket) {
  Bracket b(bracket);
  return gSDK && gSDK->SetHostVariable(selector, &value);
}

}  // namespace

bool kx_set_host_variable(int16_t selector, int64_t value, bool bracket) { return Write(selector, value, bracket); }
void kx_set_host_variable_short(CallBackBlock*, int16_t selector, int16_t value, bool bracket) { Write(selector, value, bracket); }
void kx_set_host_variable_int(CallBackBlock*, int16_t selector, int32_t value, bool bracket) { Write(selector, value, bracket); }
void kx_set_host_variable_long(CallBackBlock*, int16_t selector, int32_t value, bool bracket) { Write(selector, value, bracket); }
void kx_set_host_variable_byte(CallBackBlock*, int16_t selector, uint8_t value, bool bracket) { Write(selector, value, bracket); }
void kx_set_host_variable_bool(CallBackBlock*, int16_t selector, bool value, bool bracket) {
  Write(selector, uint8_t(value ? 1 : 0), bracket && selector != kx_host_variable_bracket);
}
void kx_set_host_variable_string(CallBackBlock*, int16_t selector, const TXString& value, bool bracket) {
  Write(selector, value, bracket);
}
void kx_set_host_variable_real(CallBackBlock*, int16_t selector, double value, bool bracket) { Write(selector, value, bracket); }

namespace {

CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

template <class T>
T ReadVariable(CallBackBlock* cb, KDObjectHandle h, int16_t selector, int32_t type, T failure, bool* ok = nullptr) {
  TaggedValueRecord record;
  std::memcpy(record.value, &failure, sizeof(T));
  record.type = type;
  bool answered = JD_GetObjectVariable(Cb(cb), h, selector, &record) && record.type == type;
  if (ok) *ok = answered;
  if (!answered) return failure;
  T value;
  std::memcpy(&value, record.value, sizeof(T));
  return value;
}

template <class T>
bool WriteVariable(CallBackBlock* cb, KDObjectHandle h, int16_t selector, int32_t type, const T& value) {
  TaggedValueRecord record;
  std::memcpy(record.value, &value, sizeof(T));
  record.type = type;
  return JD_SetObjectVariable(Cb(cb), h, selector, &record);
}

template <class T>
T ReadPreference(CallBackBlock* cb, int16_t number, T failure, bool* ok = nullptr) {
  std::vector<T> area(1000, T{});
  area[0] = failure;
  bool answered = JD_GetPreference(Cb(cb), number, area.data());
  if (ok) *ok = answered;
  return answered ? area[0] : failure;
}

template <class T>
T ReadHost(int16_t number, T initial, bool* ok) {
  T value = initial;
  bool answered = gSDK && gSDK->GetHostVariable(number, &value);
  if (ok) *ok = answered;
  return answered ? value : initial;
}

double gLengthScale = 1.0;
uint32_t gColorLookup = 0;
constexpr uint32_t kColorLookupOff = 0x3C2DEB8D;

}  // namespace

int16_t kx_get_object_variable_short(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<int16_t>(cb, h, s, kTaggedShort, int16_t(-9876));
}
int16_t kx_get_object_variable_short_ok(CallBackBlock* cb, KDObjectHandle h, int16_t s, bool& ok) {
  return ReadVariable<int16_t>(cb, h, s, kTaggedShort, int16_t(-9876), &ok);
}
int32_t kx_get_object_variable_long(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<int32_t>(cb, h, s, kTaggedLong, -9876);
}
int32_t kx_get_object_variable_type17_ok(CallBackBlock* cb, KDObjectHandle h, int16_t s, bool& ok) {
  return ReadVariable<int32_t>(cb, h, s, kTaggedWord32, 0, &ok);
}
void* kx_get_object_variable_ptr_ok(CallBackBlock* cb, KDObjectHandle h, int16_t s, bool& ok) {
  return ReadVariable<void*>(cb, h, s, kTaggedHandle, nullptr, &ok);
}
uint8_t kx_get_object_variable_char(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<uint8_t>(cb, h, s, kTaggedByte, 63);
}
uint8_t kx_get_object_variable_char_ok(CallBackBlock* cb, KDObjectHandle h, int16_t s, bool& ok) {
  return ReadVariable<uint8_t>(cb, h, s, kTaggedByte, 63, &ok);
}
uint8_t kx_get_object_variable_byte(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<uint8_t>(cb, h, s, kTaggedByte, 255);
}
uint8_t kx_get_object_variable_byte_ok(CallBackBlock* cb, KDObjectHandle h, int16_t s, bool& ok) {
  return ReadVariable<uint8_t>(cb, h, s, kTaggedByte, 255, &ok);
}
bool kx_get_object_variable_bool(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<uint8_t>(cb, h, s, kTaggedBool, 0) != 0;
}
bool kx_get_object_variable_bool_ok(CallBackBlock* cb, KDObjectHandle h, int16_t s, bool& ok) {
  return ReadVariable<uint8_t>(cb, h, s, kTaggedBool, 0, &ok) != 0;
}
double kx_get_object_variable_real(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<double>(cb, h, s, kTaggedReal, -9876.0);
}
WorldPt kx_get_object_variable_point(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  WorldPt failure;
  failure.x = failure.y = -9876.0;
  return ReadVariable<WorldPt>(cb, h, s, kTaggedPoint, failure);
}
WorldPt3 kx_get_object_variable_point3d(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<WorldPt3>(cb, h, s, kTaggedPoint3, WorldPt3{-9876.0, -9876.0, -9876.0});
}
WorldRect kx_get_object_variable_rect(CallBackBlock* cb, KDObjectHandle h, int16_t s) {
  return ReadVariable<WorldRect>(cb, h, s, kTaggedRect, WorldRect{-9876.0, -9876.0, -9876.0, -9876.0});
}
bool kx_set_object_variable_short(CallBackBlock* cb, KDObjectHandle h, int16_t s, int16_t v) {
  return WriteVariable(cb, h, s, kTaggedShort, v);
}
bool kx_set_object_variable_long(CallBackBlock* cb, KDObjectHandle h, int16_t s, int32_t v) {
  return WriteVariable(cb, h, s, kTaggedLong, v);
}
bool kx_set_object_variable_type17(CallBackBlock* cb, KDObjectHandle h, int16_t s, int32_t v) {
  return WriteVariable(cb, h, s, kTaggedWord32, v);
}
bool kx_set_object_variable_bool(CallBackBlock* cb, KDObjectHandle h, int16_t s, bool v) {
  return WriteVariable(cb, h, s, kTaggedBool, uint8_t(v ? 1 : 0));
}
bool kx_set_object_variable_byte(CallBackBlock* cb, KDObjectHandle h, int16_t s, uint8_t v) {
  return WriteVariable(cb, h, s, kTaggedByte, v);
}
bool kx_set_object_variable_ptr(CallBackBlock* cb, KDObjectHandle h, int16_t s, void* v) {
  return WriteVariable(cb, h, s, kTaggedHandle, v);
}
bool kx_set_object_variable_real(CallBackBlock* cb, KDObjectHandle h, int16_t s, double v) {
  return WriteVariable(cb, h, s, kTaggedReal, v);
}
bool kx_set_object_variable_point(CallBackBlock* cb, KDObjectHandle h, int16_t s, const WorldPt& v) {
  return WriteVariable(cb, h, s, kTaggedPoint, v);
}
bool kx_set_object_variable_point3d(CallBackBlock* cb, KDObjectHandle h, int16_t s, const WorldPt3& v) {
  return WriteVariable(cb, h, s, kTaggedPoint3, v);
}
bool kx_set_object_variable_rect(CallBackBlock* cb, KDObjectHandle h, int16_t s, const WorldRect& v) {
  return WriteVariable(cb, h, s, kTaggedRect, v);
}

uint8_t kx_get_object_property_byte_ok(CallBackBlock*, KDObjectHandle h, int16_t property, bool& ok) {
  TaggedValueRecord record;
  record.type = kTaggedBool;
  ok = gSDK && gSDK->GetObjectProperty(h, property, &record) && record.type == kTaggedOneByte;
  return ok ? record.value[0] : 0;
}
void kx_get_object_property_text(CallBackBlock* cb, KDObjectHandle h, int16_t property, TXString& out) {
  bool ok = false;
  out = kx_get_object_property_text_ok(cb, h, property, ok);
}
TXString kx_get_object_property_text_ok(CallBackBlock*, KDObjectHandle h, int16_t property, bool& ok) {
  TXString text;
  TaggedValueRecord record;
  record.SetText(TXString());
  ok = gSDK && gSDK->GetObjectProperty(h, property, &record) && record.GetText(text);
  if (!ok) text.Clear();
  return text;
}
bool kx_set_object_property_text(CallBackBlock*, KDObjectHandle h, int16_t property, const TXString& text) {
  TaggedValueRecord record;
  record.SetText(text);
  return gSDK && gSDK->SetObjectProperty(h, property, &record);
}

int16_t kx_get_preference_short0(CallBackBlock* cb, int16_t n) { return ReadPreference<int16_t>(cb, n, 0); }
int16_t kx_get_preference_short(CallBackBlock* cb, int16_t n) { return ReadPreference<int16_t>(cb, n, -9876); }
int32_t kx_get_preference_int(CallBackBlock* cb, int16_t n) { return ReadPreference<int32_t>(cb, n, -9876); }
uint8_t kx_get_preference_char(CallBackBlock* cb, int16_t n) { return ReadPreference<uint8_t>(cb, n, 63); }
uint8_t kx_get_preference_bool(CallBackBlock* cb, int16_t n) { return ReadPreference<uint8_t>(cb, n, 0); }
double kx_get_preference_real(CallBackBlock* cb, int16_t n) { return ReadPreference<double>(cb, n, 0.0); }
int16_t kx_get_preference_short0_ok(CallBackBlock* cb, int16_t n, bool& ok) { return ReadPreference<int16_t>(cb, n, 0, &ok); }
int16_t kx_get_preference_short_ok(CallBackBlock* cb, int16_t n, bool& ok) {
  return ReadPreference<int16_t>(cb, n, -9876, &ok);
}
int32_t kx_get_preference_int_ok(CallBackBlock* cb, int16_t n, bool& ok) {
  return ReadPreference<int32_t>(cb, n, -9876, &ok);
}
int32_t kx_get_preference_int0_ok(CallBackBlock* cb, int16_t n, bool& ok) {
  return ReadPreference<int32_t>(cb, n, 0, &ok);
}
uint8_t kx_get_preference_char_ok(CallBackBlock* cb, int16_t n, bool& ok) { return ReadPreference<uint8_t>(cb, n, 63, &ok); }
uint8_t kx_get_preference_bool_ok(CallBackBlock* cb, int16_t n, bool& ok) { return ReadPreference<uint8_t>(cb, n, 0, &ok); }
double kx_get_preference_real_ok(CallBackBlock* cb, int16_t n, bool& ok) { return ReadPreference<double>(cb, n, 0.0, &ok); }
int16_t kx_get_preference_162_or_169(CallBackBlock* cb, bool first) {
  std::vector<int16_t> area(1000, 0);
  JD_GetPreference(Cb(cb), first ? 162 : 169, area.data());
  return area[0];
}
void kx_set_preference_short(CallBackBlock* cb, int16_t number, int16_t value, bool bracket) {
  kx_set_host_variable_short(cb, number, value, bracket);
}

void kx_get_host_variable_string(CallBackBlock* cb, int16_t number, TXString& out) {
  bool ok = false;
  kx_get_host_variable_string_ok(cb, number, out, ok);
}
WorldPt kx_get_host_variable_point(CallBackBlock*, int16_t number) { return ReadHost(number, WorldPt{}, nullptr); }
double kx_get_host_variable_real(CallBackBlock*, int16_t number) { return ReadHost(number, 0.0, nullptr); }
void kx_get_host_variable_string_ok(CallBackBlock*, int16_t number, TXString& out, bool& ok) {
  out.Clear();
  ok = gSDK && gSDK->GetHostVariable(number, &out);
  if (!ok) out.Clear();
}
WorldPt kx_get_host_variable_point_ok(CallBackBlock*, int16_t number, bool& ok) { return ReadHost(number, WorldPt{}, &ok); }
double kx_get_host_variable_real_ok(CallBackBlock*, int16_t number, bool& ok) { return ReadHost(number, 0.0, &ok); }

double kx_get_length_scale() { return gLengthScale; }
double kx_set_length_scale(double value) {
  if (value > 0) gLengthScale = value;
  return value;
}
void kx_suspend_color_lookup() { gColorLookup = kColorLookupOff; }
void kx_resume_color_lookup() { gColorLookup = 0; }
bool kx_color_lookup_suspended() { return gColorLookup == kColorLookupOff; }

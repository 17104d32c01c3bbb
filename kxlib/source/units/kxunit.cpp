// The units object over the host's units interface.
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "IUnits.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxformat.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxunit.h"

// Wraps the host's units interface in an object that connects when first needed, and passes its
// values on to host variables and texts. Methods call connect, which fetches the interface if none
// is held and keeps it in m_units until the destructor releases it. Without an interface, getters
// give fixed defaults and setters drop the value. set_primary_unit and set_secondary_unit copy the
// held values into numbered host variables, and the format methods write numbers in the held
// units.
void kx_release_interface(IUnits*& holder) {
  if (holder) holder->Release();
  holder = nullptr;
}

// Copies the values into an interface of its own instead of sharing the other's pointer.
// assign_from releases what it is given, so a reference is added first; without it the other
// object would lose the one it still holds. The local pointer is what gets nulled, so other keeps
// its own.
kxunit::kxunit(const kxunit& other) : m_flag(other.m_flag) {
  IUnits* theirs = other.m_units;
  if (theirs) theirs->AddRef();
  assign_from(theirs);
}

kxunit::~kxunit() { kx_release_interface(m_units); }

namespace {
// Makes sure the holder has the host's units interface: 0 when it does, else
// the query's failure code (2 when the host answered success without one).
int32_t hold_units(IUnits*& holder) {
  // An interface already held is kept, which makes repeated connect calls cheap; after a failure
  // the next call queries again.
  if (holder) return 0;
  void* out = nullptr;
  int32_t result = JD_YDQueryInterface(IID_IUnits, &out);
  if (result != 0) return result;
  if (!out) return 2;
  // The pointer is stored without an AddRef: the holder takes over the reference from the query,
  // and the destructor gives it back.
  holder = static_cast<IUnits*>(out);
  return 0;
}
}  // namespace

bool kxunit::connect() { return hold_units(m_units) == 0; }

void kxunit::load_document_units(CallBackBlock*) {
  if (connect()) m_units->LoadFromDocument();
}

// The result is either the query's failure code or the interface's own state, and a caller cannot
// tell from the number alone which of the two it got.
int32_t kxunit::pass_through() {
  int32_t result = hold_units(m_units);
  return result == 0 ? m_units->QueryState() : result;
}

// Takes over the caller's reference: other is released and null afterwards, even if nothing was
// copied because it was null or no interface could be had.
void kxunit::assign_from(IUnits*& other) {
  if (other && connect()) {
    IUnits& from = *other;
    IUnits& to = *m_units;
    TXString text;
    // Clears the shared buffer before each read, so a getter that writes nothing cannot pass on
    // the text of the one before.
    auto copyText = [&](void (IUnits::*get)(TXString&), void (IUnits::*set)(const TXString&)) {
      text.Clear();
      (from.*get)(text);
      (to.*set)(text);
    };
    to.SetSetting173(from.GetSetting173());
    to.SetShowUnitMark(from.GetShowUnitMark());
    to.SetSetting191(from.GetSetting191());
    to.SetSetting165(from.GetSetting165());
    to.SetSetting164(from.GetSetting164());
    to.SetSetting168(from.GetSetting168());
    to.SetExtraFlag(from.GetExtraFlag());
    // Settings 162 and 171, and likewise 169 and 172, are copied one by one through the interface.
    // The setters of this class write both of a pair at once and would lose a difference between
    // them.
    to.SetSetting162(from.GetSetting162());
    to.SetSetting169(from.GetSetting169());
    to.SetSetting171(from.GetSetting171());
    to.SetSetting172(from.GetSetting172());
    to.SetAreaUnitCode(from.GetAreaUnitCode());
    to.SetVolumeUnitCode(from.GetVolumeUnitCode());
    to.SetExtraNumber1(from.GetExtraNumber1());
    to.SetExtraNumber2(from.GetExtraNumber2());
    to.SetExtraNumber3(from.GetExtraNumber3());
    copyText(&IUnits::GetUnitMark, &IUnits::SetUnitMark);
    copyText(&IUnits::GetExtraText1, &IUnits::SetExtraText1);
    copyText(&IUnits::GetExtraText2, &IUnits::SetExtraText2);
    copyText(&IUnits::GetAreaUnitMark2, &IUnits::SetAreaUnitMark2);
    copyText(&IUnits::GetVolumeUnitMark2, &IUnits::SetVolumeUnitMark2);
    copyText(&IUnits::GetAreaUnitMark, &IUnits::SetAreaUnitMark);
    copyText(&IUnits::GetVolumeUnitMark, &IUnits::SetVolumeUnitMark);
    to.SetUnitsPerInch(from.GetUnitsPerInch());
    to.SetAreaUnitsPerSquareInch(from.GetAreaUnitsPerSquareInch());
    to.SetVolumeUnitsPerCubicInch(from.GetVolumeUnitsPerCubicInch());
  }
  kx_release_interface(other);
}

// ---- getters and setters ----

#define KX_UNIT_VALUE(T, get, set, getter, setter, dflt) \
  T kxunit::get() { return connect() ? T(m_units->getter()) : T(dflt); } \
  void kxunit::set(T value) {                             \
    if (connect()) m_units->setter(value);                \
  }
// Each use makes a getter and a setter that connect on demand. The last argument is the getter's
// answer without an interface: 1.0 for the length and area factors, but 0.0 for the volume factor.
// The setter reports nothing when it had to drop its value.
KX_UNIT_VALUE(double, get_units_per_inch, set_units_per_inch, GetUnitsPerInch, SetUnitsPerInch, 1.0)
KX_UNIT_VALUE(double, get_area_units_per_square_inch, set_area_units_per_square_inch, GetAreaUnitsPerSquareInch,
              SetAreaUnitsPerSquareInch, 1.0)
KX_UNIT_VALUE(double, get_volume_units_per_cubic_inch, set_volume_units_per_cubic_inch, GetVolumeUnitsPerCubicInch,
              SetVolumeUnitsPerCubicInch, 0.0)
KX_UNIT_VALUE(bool, get_show_unit_mark, set_show_unit_mark, GetShowUnitMark, SetShowUnitMark, false)
KX_UNIT_VALUE(bool, get_setting164, set_setting164, GetSetting164, SetSetting164, false)
KX_UNIT_VALUE(bool, get_setting165, set_setting165, GetSetting165, SetSetting165, false)
KX_UNIT_VALUE(bool, get_setting168, set_setting168, GetSetting168, SetSetting168, false)
KX_UNIT_VALUE(bool, get_setting191, set_setting191, GetSetting191, SetSetting191, false)
KX_UNIT_VALUE(bool, get_setting173, set_setting173, GetSetting173, SetSetting173, false)
KX_UNIT_VALUE(int32_t, get_area_unit_code, set_area_unit_code, GetAreaUnitCode, SetAreaUnitCode, 0)
KX_UNIT_VALUE(int32_t, get_volume_unit_code, set_volume_unit_code, GetVolumeUnitCode, SetVolumeUnitCode, 0)
#undef KX_UNIT_VALUE

void kxunit::set_setting_218(bool on) {
  if (connect()) m_units->SetExtraFlag(on);
}

void kxunit::set_unit_kinds(int16_t length, int16_t area, int16_t volume) {
  if (connect()) m_units->SetUnitKinds(length, area, volume);
}

int32_t kxunit::get_setting162() { return connect() ? m_units->GetSetting162() : 0; }
// Keeps setting 171 equal to 162. Code that needs the two to differ has to go to the interface
// directly.
void kxunit::set_setting162(int32_t value) {
  if (!connect()) return;
  m_units->SetSetting162(value);
  m_units->SetSetting171(value);
}
int32_t kxunit::get_setting169() { return connect() ? m_units->GetSetting169() : 0; }
// Keeps setting 172 equal to 169, as the setter of 162 does with 171.
void kxunit::set_setting169(int32_t value) {
  if (!connect()) return;
  m_units->SetSetting169(value);
  m_units->SetSetting172(value);
}

// Without an interface out is left untouched, so the caller should pass in an empty text or a
// usable default. The area and volume getters behave the same.
void kxunit::get_unit_mark(TXString& out) {
  if (connect()) m_units->GetUnitMark(out);
}
void kxunit::set_unit_mark(const TXString& value) {
  if (connect()) m_units->SetUnitMark(value);
}
void kxunit::get_area_unit_mark(TXString& out) {
  if (connect()) m_units->GetAreaUnitMark(out);
}
// Both area marks get the same text, while get_area_unit_mark reads the first one only. The volume
// setter works alike.
void kxunit::set_area_unit_mark(const TXString& value) {
  if (!connect()) return;
  m_units->SetAreaUnitMark(value);
  m_units->SetAreaUnitMark2(value);
}
void kxunit::get_volume_unit_mark(TXString& out) {
  if (connect()) m_units->GetVolumeUnitMark(out);
}
void kxunit::set_volume_unit_mark(const TXString& value) {
  if (!connect()) return;
  m_units->SetVolumeUnitMark(value);
  m_units->SetVolumeUnitMark2(value);
}

// ---- into the document ----

namespace {
TXString MarkOf(IUnits& u) {
  TXString mark;
  u.GetUnitMark(mark);
  return mark;
}
}  // namespace

// Writes the held values under the primary ids, using the global host callback and not the
// parameter. The bracket argument is handed unchanged to each write.
void kxunit::set_primary_unit(CallBackBlock*, bool bracket) {
  if (connect()) {
    IUnits& u = *m_units;
    kx_set_host_variable_real(gHostCallBack, 152, u.GetUnitsPerInch(), bracket);
    kx_set_host_variable_int(gHostCallBack, 169, u.GetSetting169(), bracket);
    kx_set_host_variable_string(gHostCallBack, 154, MarkOf(u), bracket);
    kx_set_host_variable_bool(gHostCallBack, 163, u.GetShowUnitMark(), bracket);
    kx_set_host_variable_bool(gHostCallBack, 164, u.GetSetting164(), bracket);
    kx_set_host_variable_bool(gHostCallBack, 165, u.GetSetting165(), bracket);
    kx_set_host_variable_int(gHostCallBack, 162, u.GetSetting162(), bracket);
    kx_set_host_variable_bool(gHostCallBack, 173, u.GetSetting173(), bracket);
    kx_set_host_variable_int(gHostCallBack, 169, u.GetSetting169(), bracket);
    // m_flag picks the target ids: settings 172 and 171 go to the variables of the same numbers
    // when it is set, and to 193 and 194 when it is not.
    kx_set_host_variable_int(gHostCallBack, m_flag ? 172 : 193, u.GetSetting172(), bracket);
    kx_set_host_variable_int(gHostCallBack, m_flag ? 171 : 194, u.GetSetting171(), bracket);
    kx_set_host_variable_int(gHostCallBack, 179, u.GetAreaUnitCode(), bracket);
    kx_set_host_variable_int(gHostCallBack, 183, u.GetVolumeUnitCode(), bracket);
    kx_set_host_variable_bool(gHostCallBack, 168, u.GetSetting168(), bracket);
    kx_set_host_variable_bool(gHostCallBack, 191, u.GetSetting191(), bracket);
  }
  // Stands outside the condition because set_area_volume_variables checks the connection itself.
  set_area_volume_variables(nullptr, bracket);
}

// The ids are the primary ones plus 50, so 152 becomes 202 and 169 becomes 219, except that 191
// becomes 227. The unit codes and settings 171 and 172 have no counterpart here. Without an
// interface the call beeps, leaves a trace and writes nothing.
void kxunit::set_secondary_unit(CallBackBlock*, bool bracket) {
  if (!connect()) {
    if (gSDK) gSDK->Beep(3);
    kx_debug_trace(TXString("!!!kxunit::set_secondary_unit nyi\n"));
    return;
  }
  IUnits& u = *m_units;
  kx_set_host_variable_real(gHostCallBack, 202, u.GetUnitsPerInch(), bracket);
  kx_set_host_variable_int(gHostCallBack, 219, u.GetSetting169(), bracket);
  kx_set_host_variable_string(gHostCallBack, 204, MarkOf(u), bracket);
  kx_set_host_variable_bool(gHostCallBack, 213, u.GetShowUnitMark(), bracket);
  kx_set_host_variable_bool(gHostCallBack, 214, u.GetSetting164(), bracket);
  kx_set_host_variable_bool(gHostCallBack, 215, u.GetSetting165(), bracket);
  kx_set_host_variable_int(gHostCallBack, 212, u.GetSetting162(), bracket);
  kx_set_host_variable_bool(gHostCallBack, 223, u.GetSetting173(), bracket);
  kx_set_host_variable_int(gHostCallBack, 219, u.GetSetting169(), bracket);
  kx_set_host_variable_bool(gHostCallBack, 218, u.GetSetting168(), bracket);
  kx_set_host_variable_bool(gHostCallBack, 227, u.GetSetting191(), bracket);
  set_area_volume_variables(nullptr, bracket);
}

// Called at the end of both the primary and the secondary routine, so variables 176 and 180 are
// written with the factors of whichever ran last.
void kxunit::set_area_volume_variables(CallBackBlock*, bool bracket) {
  if (!connect()) return;
  kx_set_host_variable_real(gHostCallBack, 176, m_units->GetAreaUnitsPerSquareInch(), bracket);
  kx_set_host_variable_real(gHostCallBack, 180, m_units->GetVolumeUnitsPerCubicInch(), bracket);
}

// ---- codes and conversions ----

int32_t kxunit::length_unit_code() { return kx_length_unit_code(get_units_per_inch()); }
int32_t kxunit::area_unit_code() { return kx_area_unit_code(get_area_units_per_square_inch()); }
// Without an interface the volume code is worked out from the factor 0.0, whereas the length and
// area codes start from 1.0.
int32_t kxunit::volume_unit_code() { return kx_volume_unit_code(get_volume_units_per_cubic_inch()); }

// An inch has 25.4 mm, so the result is 25.4 divided by the units per inch: 2.54 units per inch
// (centimetres) give 10, and 1 unit per inch gives 25.4. Without an interface the answer is 1.0,
// as if the unit were the millimetre.
double kxunit::mm_per_unit() {
  if (!connect()) return 1.0;
  return 1.0 / (m_units->GetUnitsPerInch() / 25.4);
}

bool kxunit::has_extra_text() {
  if (!connect()) return false;
  TXString text;
  m_units->GetExtraText2(text);
  return !text.IsEmpty();
}

// Copies setting 162 to 169 and 171 to 172, each from its own source, so a difference between 162
// and 171 carries over to the second pair.
void kxunit::mirror_unit_settings() {
  if (!connect()) return;
  m_units->SetSetting169(m_units->GetSetting162());
  m_units->SetSetting172(m_units->GetSetting171());
}

// Makes the area unit the current one by putting its code into settings 162 and 171 and its mark
// into the unit mark. The earlier values are overwritten; a caller that needs them back should
// work on a copy of the object. The factors stay as they are.
void kxunit::select_area_unit() {
  if (!connect()) return;
  int32_t code = m_units->GetAreaUnitCode();
  m_units->SetSetting162(code);
  m_units->SetSetting171(code);
  TXString mark;
  m_units->GetAreaUnitMark(mark);
  m_units->SetUnitMark(mark);
}

// Does for the volume unit what select_area_unit does for the area unit, so the later of the two
// calls decides code and mark.
void kxunit::select_volume_unit() {
  if (!connect()) return;
  int32_t code = m_units->GetVolumeUnitCode();
  m_units->SetSetting162(code);
  m_units->SetSetting171(code);
  TXString mark;
  m_units->GetVolumeUnitMark(mark);
  m_units->SetUnitMark(mark);
}

// ---- texts ----

void kxunit::format_dimension(double value, TXString& out) {
  out.Clear();
  if (!gSDK) return;
  // The record's own units, connected first when not yet held.
  if (connect() && m_units)
    gSDK->FormatDimensionWithUnits(value, m_units, out);
  else
    gSDK->FormatDimension(value, out);
}

namespace {
bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
}  // namespace

// Kind 11 uses the area mark, kind 12 the volume mark and any other kind the length mark. An
// undefined value gives an empty text. Without an interface the number is written with five
// decimals and no mark, so 2.5 becomes "2.50000".
void kxunit::format_value(TXString& out, double value, uint8_t kind) {
  out.Clear();
  if (kx_is_undefined(value)) return;
  if (!connect()) {
    kx_format_real(out, TXString("%.5f"), value);
    return;
  }
  if (gSDK) gSDK->FormatNumberWithUnits(kind, 0, 0, value, m_units, out);
  if (m_units->GetShowUnitMark()) {
    TXString mark;
    if (kind == 11)
      m_units->GetAreaUnitMark(mark);
    else if (kind == 12)
      m_units->GetVolumeUnitMark(mark);
    else
      m_units->GetUnitMark(mark);
    if (mark.IsEmpty()) return;
    size_t n = out.GetLength(), m = mark.GetLength();
    // The host may have written the mark already, so it is added only if the text does not end
    // with it: "12.5 m" with the mark "m" stays as it is. The length test comes first because n -
    // m is unsigned and would wrap for a text shorter than the mark. The comparison counts bytes,
    // hence the factor of the character size.
    bool endsWithMark = n >= m && std::memcmp(out.GetData() + (n - m), mark.GetData(), m * sizeof(char16_t)) == 0;
    if (!endsWithMark) out += mark;
    return;
  }
  // With the mark switched off, length texts are left as the host wrote them; the cut below
  // applies to areas and volumes alone.
  if (kind != 11 && kind != 12) return;
  // A unit text that the host wrote after the number is cut off.
  size_t n = out.GetLength();
  // The unit is taken to start at the first ASCII letter. In "12.50 sq m" that is the "s" at 6;
  // the space before it goes too, so the text is cut to 5 characters, "12.50".
  size_t c = 0;
  while (c < n && !IsAsciiLetter(out.GetAt(c))) ++c;
  if (c == n) return;
  char16_t letter = out.GetAt(c);
  // An "E" followed by a sign belongs to the number: "1.5E+03" must not be cut to "1.5".
  if ((letter == u'E' || letter == u'e') && c + 1 < n && (out.GetAt(c + 1) == u'+' || out.GetAt(c + 1) == u'-')) return;
  if (c > 1 && out.GetAt(c - 1) == u' ') --c;
  // A text that begins with a letter has no number in front of it and is left whole, since cutting
  // at 0 would empty it.
  if (c >= 1) out.Truncate(c);
}

// Stamp units: the record, the kinds and their classes, unit codes with their
// factors, names and host numbers, and the exchange with the document's
// units.
#include "kx/kxstampunit.h"

#include <cmath>
#include <vector>

#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"
#include "kx/kxunit.h"

namespace {

constexpr double kMetresPerInch = 0.0254;
constexpr double kSquareMetresPerSquareInch = 6.4516e-4;
constexpr double kCubicMetresPerCubicInch = 1.6387064e-5;

// Together with LengthKind and VolumeKind this sorts the kinds 1 to 32 into classes, each kind in
// exactly one. A new kind must be entered in one of the three, or it is treated as having no class
// and gets factors of 1.0.
bool AreaKind(int32_t k) {
  switch (k) {
    case 1: case 3: case 5: case 13: case 15: case 16: case 18: case 21: case 27: case 28: case 32: return true;
    default: return false;
  }
}
bool LengthKind(int32_t k) {
  return k == 2 || k == 4 || (k >= 6 && k <= 12) || k == 14 || k == 17 || k == 19 || k == 20 || k == 22 ||
         (k >= 24 && k <= 26) || k == 29 || k == 31;
}
bool VolumeKind(int32_t k) { return k == 23 || k == 30; }
// A subset of the length kinds; 14, 17, 20, 29 and 31 are lengths without SIA notation.
bool SiaKind(int32_t k) { return k == 2 || k == 4 || (k >= 6 && k <= 12) || k == 19 || k == 22 || (k >= 24 && k <= 26); }

// Host unit numbers of the codes 1 to 11.
constexpr int16_t kHostLength[12] = {8, 5, 6, 7, 8, 9, 1, 2, 4, 3, 8, 8};
// Indexed by the unit code; entry 0 is a filler, because the accessors let only codes 1 to 11
// through.
constexpr int16_t kHostArea[12] = {8, 5, 6, 7, 8, 9, 0, 1, 2, 3, 11, 10};
constexpr int16_t kHostVolume[12] = {6, 7, 4, 7, 5, 4, 3, 0, 2, 6, 6, 6};

// The names of one string file, read once on first use.
struct NameList {
  // Keeps the pointer without copying the name, so the string must live as long as the list.
  NameList(const char* f, int16_t n) : file(f), count(n) {}
  const char* file;
  int16_t count;
  bool loaded = false;
  std::vector<TXString> names;

  void get(int32_t code, TXString& out) {
    if (!loaded) {
      // Set before reading, so a failed read is not repeated and the list stays as it is until the
      // program ends.
      loaded = true;
      for (int16_t i = 1; i <= count; ++i) {
        TXString name;
        int32_t found = 0;
        kx_get_string_found_nr(gHostCallBack, name, TXString(file), i, found);
        // The first missing string ends the list, which can therefore be shorter than count.
        if (found != 1) break;
        names.push_back(name);
      }
    }
    out.Clear();
    if (uint16_t(code - 1) > uint16_t(count - 1) || names.size() < size_t(code))
      out = "???";
    else
      out = names[size_t(code - 1)];
  }
};
// The list is a local static, so it is created on the first call and not while the module is being
// loaded.
NameList& LengthNames() {
  static NameList list(kKXLengthUnitNames, 9);
  return list;
}
NameList& AreaNames() {
  static NameList list(kKXAreaUnitNames, 11);
  return list;
}
NameList& VolumeNames() {
  static NameList list(kKXVolumeUnitNames, 9);
  return list;
}

}  // namespace

bool kx_is_area_kind(int16_t kind) { return AreaKind(kind); }
bool kx_is_length_kind(int16_t kind) { return LengthKind(kind); }
// Looks at the kind alone, whereas kxse::is_volume_kind also asks for m_version_zf of at least 1.
bool kx_is_volume_kind(int16_t kind) { return VolumeKind(kind); }
bool kx_is_metric_code(int32_t code) { return code >= 1 && code <= 5; }

bool kx_code_allowed_for_kind(int16_t kind, uint16_t code) {
  // Codes 10 and 11 have names in the area list only, which holds 11 entries against 9 for lengths
  // and volumes, so length and volume kinds refuse them.
  if (code != 10 && code != 11) return true;
  return !(LengthKind(kind) || kind == 23 || kind == 30);
}

// Translates an older numbering into the present one; -1 means that the code has no translation.
int32_t kx_upgrade_unit_code(int32_t code) {
  switch (code) {
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 6;
    case 5: return 7;
    case 6: return 10;
    case 7: return 11;
    default: return -1;
  }
}

void kx_length_unit_name(int16_t code, TXString& out) { LengthNames().get(code, out); }
void kx_area_unit_name(int16_t code, TXString& out) { AreaNames().get(code, out); }
void kx_volume_unit_name(int16_t code, TXString& out) { VolumeNames().get(code, out); }

// ---- lifecycle ----

void kxse::reset() {
  kx_zahlenformat::reset();
  set_zero_mode(1);
  set_leading_zero(true);
  set_trailing_zeros(true);
  set_decimals_code(3);
  set_decimals_code(4);
  m_code = 4;
  m_show_unit = 1;
  // Kind -1 belongs to no class, so until a kind is set the unit factors are 1.0 and SIA is not
  // possible.
  m_stempelart = -1;
  m_groesse_sia_hochgestellt_prozent = 75.0;
}

// Expects reset or a loaded record beforehand, since kinds without a case keep everything. Only
// 25, 29 and 31 touch the sign flags; the others leave them as an earlier kind set them.
void kxse::apply_kind_defaults() {
  auto zeros = [this](bool leading, bool trailing) {
    set_leading_zero(leading);
    set_trailing_zeros(trailing);
  };
  switch (m_stempelart) {
    case 8:
      m_code = 3, m_anz_nk_ind = 2;
      zeros(false, false);
      m_show_unit = 0;
      break;
    case 13:
    case 17:
      m_code = 4, m_anz_nk_ind = 4;
      zeros(true, true);
      m_show_unit = 1;
      break;
    case 25:
      m_code = 4, m_anz_nk_ind = 5;
      zeros(true, true);
      m_show_unit = 1;
      // Kind 25 shows its sign in each case: plus, minus or the plus-minus sign for zero. This is
      // why kNoMinus is cleared as well.
      kx_set_flags(m_flags, kSia | kSiaVariant | kPlusSign | kZeroSign, true);
      kx_set_flags(m_flags, kNoMinus, false);
      m_groesse_sia_hochgestellt_prozent = 100.0;
      break;
    case 29:
    case 31:
      m_code = 4, m_anz_nk_ind = 3;
      zeros(true, false);
      m_show_unit = 0;
      // The opposite of kind 25: no sign is written at all, so -0.5 appears as its magnitude.
      kx_set_flags(m_flags, kNoMinus, true);
      kx_set_flags(m_flags, kPlusSign | kZeroSign, false);
      break;
    case 30:
      m_code = 2, m_anz_nk_ind = 4;
      zeros(true, true);
      m_show_unit = 1;
      break;
    default: break;
  }
}

// May run only once for each record, because old and new numbers overlap: code 1 becomes 2, and a
// second run would turn it into 3.
void kxse::upgrade_code() {
  const int32_t upgraded = kx_upgrade_unit_code(m_code);
  if (upgraded != -1) m_code = upgraded;
}

void kxse::copy_from(const kxse* source) {
  if (!source) return;
  // Everything that depends on the old state has to be read before the assignment below, which
  // overwrites kind, code, flags and version.
  const int32_t kind = m_stempelart, code = m_code;
  // Volume codes and the other codes are numbered differently, so a code is not carried over
  // between a volume unit and one of another class.
  const bool keepCode = is_volume_kind() != source->is_volume_kind();
  const bool dropSia = !is_sia_capable() && kx_has_flag(source->m_flags, kSia);
  *this = *source;
  m_stempelart = kind;
  if (keepCode) m_code = code;
  if (dropSia) kx_set_flags(m_flags, kSia, false);
}

// ---- classes and states ----

bool kxse::is_area_kind() const { return AreaKind(effective_kind()); }
bool kxse::is_length_kind() const { return LengthKind(effective_kind()); }
// Records with m_version_zf below 1 are not treated as volumes even for kinds 23 and 30; their
// factor is 1.0 and their mark comes from the length names.
bool kxse::is_volume_kind() const { return m_version_zf >= 1 && VolumeKind(effective_kind()); }
bool kxse::is_sia_capable() const { return is_length_kind() && SiaKind(effective_kind()); }
// Document units rule out SIA, even while the kSia flag stays set.
bool kxse::sia_possible() const { return is_sia_capable() && !kx_has_flag(m_flags, kDocumentUnits); }
bool kxse::sia_active() const { return sia_possible() && kx_has_flag(m_flags, kSia); }
// Not the opposite of sia_active: with both kSia and kDocumentUnits set on a capable kind, both
// return false.
bool kxse::not_sia() const { return !is_sia_capable() || !kx_has_flag(m_flags, kSia); }

bool kxse::number_options_enabled() const {
  if (kx_has_flag(m_flags, kDocumentUnits)) return false;
  return !(is_sia_capable() && kx_has_flag(m_flags, kSia));
}

bool kxse::effective_show_unit() const {
  if (kx_has_flag(m_flags, kDocumentUnits) || sia_active()) return false;
  return m_show_unit != 0;
}

kxerror kxse::check_sia_percent() const {
  kxerror result;
  if (is_sia_capable() && kx_has_flag(m_flags, kSia) &&
      (kx_is_undefined(m_groesse_sia_hochgestellt_prozent) || !(m_groesse_sia_hochgestellt_prozent > 0)))
    result.set(kKXStampUnitErrors, 7);
  return result;
}

double kxse::sia_percent() const { return sia_active() ? m_groesse_sia_hochgestellt_prozent : 0.0; }

// The units tolerance never compares finer than 1e-10.
bool kxse::values_equal(double a, double b) { return std::fabs(a - b) < 1e-10; }

// ---- codes, names and factors ----

int32_t kxse::set_decimals_choice(int32_t choice) {
  // The choice counts from 0 and the stored index from 1, so choice 2 is stored as 3.
  m_anz_nk_ind = choice + 1;
  return choice;
}

// With the document flag set, each call loads the document's units anew, so the result follows the
// document; if the document gives no valid code, the stored one applies.
int32_t kxse::effective_code() const {
  if (!kx_has_flag(m_flags, kDocumentUnits)) return m_code;
  kxunit units;
  units.load_document_units(gHostCallBack);
  const int32_t code =
      is_area_kind() ? units.area_unit_code() : is_volume_kind() ? units.volume_unit_code() : units.length_unit_code();
  return code >= 1 ? code : m_code;
}

int32_t kxse::effective_length_code() const {
  int32_t code = m_code;
  if (kx_has_flag(m_flags, kDocumentUnits)) {
    kxunit units;
    units.load_document_units(gHostCallBack);
    const int32_t document = units.length_unit_code();
    if (document >= 1) code = document;
  }
  // Codes 10 and 11 exist for areas only and have no matching length unit, hence -1.
  return (code == 10 || code == 11) ? -1 : code;
}

// The host numbers come from the stored m_code, not from effective_code. A code outside 1 to 11
// gets 8, the same number as code 4.
int16_t kxse::host_length_kind() const { return (m_code >= 1 && m_code <= 11) ? kHostLength[m_code] : 8; }
int16_t kxse::host_area_kind() const { return (m_code >= 1 && m_code <= 11) ? kHostArea[m_code] : 8; }
int16_t kxse::host_volume_kind() const {
  if (!is_volume_kind()) return 6;
  return (m_code >= 1 && m_code <= 11) ? kHostVolume[m_code] : 6;
}

void kxse::length_name(TXString& out) const { LengthNames().get(effective_code(), out); }
void kxse::area_name(TXString& out) const { AreaNames().get(effective_code(), out); }
void kxse::volume_name(TXString& out) const { VolumeNames().get(effective_code(), out); }

void kxse::mark_text(TXString& out) const {
  if (is_area_kind())
    area_name(out);
  else if (is_volume_kind())
    volume_name(out);
  else
    length_name(out);
}

double kxse::length_units_per_inch() const {
  if (is_length_kind()) return kx_length_unit_factor(effective_code());
  // Kind 13 is an area kind that still has a length unit of its own; the remaining kinds calculate
  // with 1.0.
  if (effective_kind() == 13) return kx_length_unit_factor(effective_length_code());
  return 1.0;
}

double kxse::area_units_per_square_inch() const {
  return is_area_kind() ? kx_area_unit_factor(effective_code()) : 1.0;
}

double kxse::volume_factor() const { return is_volume_kind() ? kx_volume_unit_factor(effective_code()) : 1.0; }

double kxse::metres_to_unit(double x) const { return x / kMetresPerInch * length_units_per_inch(); }
double kxse::to_metres(double x) const { return x * kMetresPerInch / length_units_per_inch(); }

double kxse::square_metres_to_unit(double x) const {
  const double f = area_units_per_square_inch();
  return f > 0 ? f * x / kSquareMetresPerSquareInch : x;
}

double kxse::to_square_metres(double x) const {
  const double f = area_units_per_square_inch();
  if (!(f > 0)) return x;
  const double divisor = f / kSquareMetresPerSquareInch;
  // A very small positive factor could still lead to a divisor of zero; the missing value then
  // takes the place of a division by zero.
  return divisor > 0 ? x / divisor : double(kx_missing_value);
}

double kxse::volume_from_cubic_metres(double x) const {
  // For a kind that is not a volume the result is in cubic inches.
  if (!is_volume_kind()) return x / kCubicMetresPerCubicInch;
  const double a = volume_factor();
  return a > 0 ? a * x / kCubicMetresPerCubicInch : x;
}

// Returns the step in metres, since format_sia divides a value in metres by it. With d = 2,
// preference 1 and a factor of 0.0254 units per inch, the step is 0.01 * 2.5 = 0.025.
double kxse::rounding_step(CallBackBlock* cb) const {
  const int32_t d = decimals();
  double s = 1.0;
  for (int32_t i = 0; i < d; ++i) s *= 0.1;
  const int16_t r = kx_get_preference_short(cb, 189);
  if (r == 1) s *= 2.5;
  else if (r == 2) s *= 5.0;
  return kMetresPerInch / length_units_per_inch() * s;
}

// ---- document units ----

void kxse::from_document_units(CallBackBlock* doc, int32_t unitClass) {
  kxunit units;
  units.load_document_units(doc);
  from_units(&units, unitClass);
}

void kxse::from_units(kxunit* units, int32_t unitClass) {
  reset();
  if (!units) return;
  // One kind stands for the whole class here, so that the class tests below give the right answer;
  // callers wanting another kind must set it afterwards.
  if (unitClass == kClassLength) m_stempelart = 4;
  else if (unitClass == kClassArea) m_stempelart = 13;
  else if (unitClass == kClassVolume) m_stempelart = 23;
  int32_t code = -1;
  // The code is found from the factor the units carry. Volume kinds in records with m_version_zf
  // below 1 look up the area factor instead.
  if (is_area_kind())
    code = kx_area_unit_code(units->get_area_units_per_square_inch());
  else if (VolumeKind(m_stempelart))
    code = m_version_zf >= 1 ? kx_volume_unit_code(units->get_volume_units_per_cubic_inch())
                             : kx_area_unit_code(units->get_area_units_per_square_inch());
  else
    code = kx_length_unit_code(units->get_units_per_inch());
  if (code >= 1)
    m_code = code;
  else
    reset();
  set_show_unit(units->get_show_unit_mark());
  set_leading_zero(units->leading_zero());
  set_trailing_zeros(units->trailing_zeros());
  set_grouping(units->grouping());
  const int32_t d = unitClass == kClassArea     ? units->area_precision()
                    : unitClass == kClassVolume ? units->volume_precision()
                                                : units->second_precision();
  // Index 1 stands for a negative precision and the others are shifted by two, so 0 decimals are
  // stored as 2 and 3 as 5.
  m_anz_nk_ind = d < 0 ? 1 : d + 2;
}

// Pass setFactors as false for a value already in the stamp unit, as format_quantity_host does;
// otherwise the host would convert it again.
void kxse::apply_to_units(kxunit& units, bool setFactors) const {
  if (setFactors) {
    units.set_units_per_inch(length_units_per_inch());
    units.set_area_units_per_square_inch(area_units_per_square_inch());
    units.set_volume_units_per_cubic_inch(is_volume_kind() ? kx_volume_unit_factor(effective_code()) : 1.0);
  }
  TXString name;
  length_name(name);
  units.set_unit_mark(name);
  area_name(name);
  units.set_area_unit_mark(name);
  volume_name(name);
  units.set_volume_unit_mark(name);
  // One number of decimals serves lengths, areas and volumes alike, whichever class is formatted
  // afterwards.
  const int32_t d = decimals();
  units.set_first_precision(d);
  units.set_second_precision(d);
  units.set_show_unit_mark(m_show_unit != 0);
  units.set_leading_zero(has_leading_zero());
  units.set_trailing_zeros(has_trailing_zeros());
  units.set_metric(is_metric());
  units.set_area_precision(d);
  units.set_volume_precision(d);
  units.set_metric(is_metric());
  units.set_setting_218(false);
  units.set_grouping(has_grouping());
}

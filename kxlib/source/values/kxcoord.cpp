// The KX length value with its unit.
#include "kx/kxcoord.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "kx/kxfileid.h"
#include "kx/kxformat.h"
#include "kx/kxnumeric.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstrings.h"
#include "kx/kxunit.h"

namespace {

// m_value is held in metres, while m_unit is a number of units per inch; 0.0254 there therefore
// stands for metres.
constexpr double kMetresPerInch = 0.0254;
constexpr double kInchesPerMetre = 39.37007874015748;
// Marker for a missing length. It is an ordinary number, so the arithmetic methods test is_defined
// before they calculate.
constexpr double kUndefined = -9876.0;

void SwapReal(double& v) {
  // The bytes are reversed in a separate buffer, because a swapped pattern need not be a
  // meaningful double until it is copied back.
  unsigned char b[sizeof(double)];
  std::memcpy(b, &v, sizeof(double));
  for (size_t i = 0; i < sizeof(double) / 2; ++i) std::swap(b[i], b[sizeof(double) - 1 - i]);
  std::memcpy(&v, b, sizeof(double));
}

double UnitsPerInch(const kxunit* units) { return const_cast<kxunit*>(units)->get_units_per_inch(); }

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

double Atof(const TXString& text) { return std::atof(text.GetCharPtr()); }

}  // namespace

double KXXCoord::get_value() const { return is_defined() ? m_value : kUndefined; }

void KXXCoord::swap_bytes() {
  SwapReal(m_value);
  SwapReal(m_unit);
}

// Converts by way of inches: 25.4 mm is 1 inch and is stored as 0.0254. An undefined input stores
// the marker with unit 0.
double KXXCoord::set_from_document_mm(CallBackBlock*, double mm) {
  if (kx_is_undefined(mm)) {
    m_value = kUndefined, m_unit = 0;
    return kUndefined;
  }
  m_value = kx_mm_to_inch(mm) * kMetresPerInch;
  m_unit = kMetresPerInch;
  return m_value;
}

double KXXCoord::to_document_mm(CallBackBlock*) const {
  if (!is_defined()) return kUndefined;
  return kx_inch_to_mm(m_value * kInchesPerMetre);
}

double KXXCoord::to_document_units(CallBackBlock* cb) const {
  kxunit units;
  units.load_document_units(cb);
  return to_document_units(&units);
}

// Units per inch divided by metres per inch gives units per metre: at 2.54 units per inch, a
// stored 1.0 yields 100.
double KXXCoord::to_document_units(const kxunit* units) const {
  if (!units || !is_defined()) return kUndefined;
  return UnitsPerInch(units) / kMetresPerInch * m_value;
}

void KXXCoord::set_from_document_units(CallBackBlock* cb, const double& v) {
  kxunit units;
  units.load_document_units(cb);
  // Inverse of to_document_units: 100 at 2.54 units per inch becomes 100 * 0.0254 / 2.54 = 1.0
  // metre.
  m_value = v * kMetresPerInch / units.get_units_per_inch();
  m_unit = kMetresPerInch;
}

// Changes the remembered unit alone; the value stays in metres, so the length itself is the same
// afterwards.
void KXXCoord::take_document_unit(CallBackBlock* cb) {
  kxunit units;
  units.load_document_units(cb);
  double u = units.get_units_per_inch();
  kx_snap_units_per_inch(u);
  m_unit = u;
}

void KXXCoord::scale(double factor) {
  // Scaling the marker would turn it into a number that looks like a real length.
  if (!is_defined()) return;
  m_value *= factor;
  m_unit = kMetresPerInch;
}

void KXXCoord::add(const KXXCoord& other) {
  // If either side is undefined, this value stays unchanged.
  if (!is_defined() || !other.is_defined()) return;
  m_value += other.m_value;
  m_unit = kMetresPerInch;
}

void KXXCoord::subtract(const KXXCoord& other) {
  if (!is_defined() || !other.is_defined()) return;
  m_value -= other.m_value;
  m_unit = kMetresPerInch;
}

double KXXCoord::add_document_mm(CallBackBlock*, double mm) {
  bool defined = !kx_is_undefined(mm);
  double m = defined ? kx_mm_to_inch(mm) * kMetresPerInch : kUndefined;
  // With an undefined amount the marker is returned. With an undefined value here, the converted
  // amount is returned but not stored.
  if (!is_defined() || !defined) return m;
  m_value += m;
  m_unit = kMetresPerInch;
  return m_value;
}

void KXXCoord::set_mean(const KXXCoord& a, const KXXCoord& b) {
  // The sum is taken before a is copied over this object, so b may be this object itself.
  double sum = a.get_value() + b.get_value();
  *this = a;
  m_value = sum * 0.5;
  m_unit = kMetresPerInch;
}

// Equal means closer than 1e-10 metres. Two undefined values are not equal.
bool KXXCoord::equals(const KXXCoord& other) const {
  if (!is_defined() || !other.is_defined()) return false;
  double d = m_value - other.m_value;
  return d < 1e-10 && d > -1e-10;
}

// Replaces a value within 1e-12 of a whole number of metres by that number; others keep value and
// unit.
void KXXCoord::snap_integral() {
  double a = get_value();
  double candidate;
  if (std::fabs(a - std::floor(a)) < 1e-12)
    candidate = std::floor(a);
  else if (std::fabs(a - std::ceil(a)) < 1e-12)
    candidate = std::ceil(a);
  else
    return;
  // Rounding up a value such as -1e-13 gives negative zero, which becomes a plain 0.0 here.
  if (kx_is_equal(candidate, 0.0)) candidate = 0.0;
  m_value = candidate;
  m_unit = kMetresPerInch;
}

void KXXCoord::set_from_text(CallBackBlock* cb, const TXString& text) {
  m_unit = 0;
  double g = 1.0;
  // An empty text resets the unit but leaves the former value in place.
  if (text.IsEmpty()) return;
  int64_t n = -1;
  // Searching from the end, the last digit, point or comma divides number from suffix. "12,5cm"
  // splits into "12,5" and "cm", and with g = 2.54 it becomes 0.0254 / 2.54 * 12.5 = 0.125 metres.
  for (int64_t i = int64_t(text.GetLength()) - 1; i >= 0 && n < 0; --i) {
    char16_t c = text.GetAt(i);
    if (IsDigit(c) || c == u'.' || c == u',') n = i;
  }
  kxunit units;
  units.load_document_units(cb);
  if (n < 0) {
    m_value = kUndefined, m_unit = kMetresPerInch;
    return;
  }
  g = units.get_units_per_inch();
  std::u16string number(text.GetData(), size_t(n + 1));
  std::u16string suffix(text.GetData() + n + 1, text.GetLength() - size_t(n + 1));
  // The check below accepts only digits, points and minus signs, so a leading plus has to go
  // first.
  if (!number.empty() && number[0] == u'+') number.erase(0, 1);
  bool metres = false;
  // The suffix must match exactly; an empty or unknown one leaves the document's unit in force.
  if (suffix == u"mm")
    g = 25.4;
  else if (suffix == u"cm")
    g = 2.54;
  else if (suffix == u"m")
    g = kMetresPerInch, metres = true;
  else if (suffix == u"\"")
    g = 1.0;
  for (char16_t& c : number) {
    if (c == u',') c = u'.';
    if (!IsDigit(c) && c != u'.' && c != u'-') {
      m_value = kUndefined, m_unit = kMetresPerInch;
      return;
    }
  }
  kx_snap_units_per_inch(g);
  TXString numberText;
  numberText.GetStdWStringRef().assign(number.data(), number.size());
  // A lone point, or a comma already turned into one, counts as zero.
  double value = number == u"." ? 0.0 : Atof(numberText);
  m_unit = kMetresPerInch;
  m_value = metres ? value : kMetresPerInch / g * value;
}

// Writes the value in the given units, or in the document's when units is null. An undefined value
// leaves out empty. With raise set, the precision in use grows if the value needs more decimals
// than it shows.
void KXXCoord::format(CallBackBlock* cb, bool firstPrecision, const kxunit* units, TXString& out, bool raise) const {
  out.Clear();
  double value = get_value();
  if (kx_is_undefined(value)) return;
  kxunit loaded;
  if (!units) {
    loaded.load_document_units(cb);
    units = &loaded;
  }
  // A private copy, so that the document's own settings never change.
  kxunit copy(*units);
  if (raise) {
    int32_t d = firstPrecision ? copy.get_setting162() : copy.get_setting169();
    // The decimals are judged on the value as shown, in output units rather than metres.
    int32_t g = kx_decimals_needed(copy.get_units_per_inch() / kMetresPerInch * value, d);
    if (d < g) {
      if (firstPrecision)
        copy.set_setting162(g);
      else
        copy.set_setting169(g);
    }
  }
  // The first precision is shown through the second pair, after any raise.
  if (firstPrecision) copy.mirror_unit_settings();
  copy.format_dimension(kx_inch_to_mm(value * kInchesPerMetre), out);
}

void KXXCoord::write(kx_file_id* file, kxerror& err) const {
  if (err.failed()) return;
  kx_datei_schreiben(file, TXString(">>KXXCoord>>"));
  kx_write_key_double(file, m_value, TXString("KXXC_WERT"), err);
  kx_write_key_double(file, m_unit, TXString("KXXC_EINHEIT"), err);
  kx_datei_schreiben(file, TXString("<<KXXCoord<<"));
}

void KXXCoord::read(kx_file_id* file, kxerror& err) {
  if (err.failed()) return;
  clear();
  bool atEnd = false;
  TXString line;
  while (!atEnd && err.is_ok()) {
    kxerror read = kx_read_line(file, line, atEnd);
    if (read.failed()) {
      err = read;
      break;
    }
    kx_trim_blanks(line);
    // Reading stops at the end line, so lines behind it are left to whoever reads the file next.
    if (kx_string_equal(line, TXString("<<KXXCoord<<"))) break;
    // The line reader flags the end together with the file's last line, which
    // is still a line of the section; only the empty read past it carries nothing.
    if (atEnd && line.IsEmpty()) break;
    read_key_line(line, err);
  }
}

void KXXCoord::read_key_line(const TXString& line, kxerror& err) {
  TXString key, value;
  if (!kx_split_key_value(line, u'=', key, value)) {
    err.set_file_error_69(line);
    return;
  }
  // A known key with an empty value falls through to the same error as an unknown key.
  if (kx_string_equal(key, TXString("KXXC_WERT")) && !value.IsEmpty())
    m_value = Atof(value);
  else if (kx_string_equal(key, TXString("KXXC_EINHEIT")) && !value.IsEmpty())
    m_unit = Atof(value);
  else
    err.set_file_error_70(line);
}

// Estimates how many decimals x needs, starting from n shown ones. For x = 0.125 and n = 2 the
// search starts at the 5, finds the zeros starting behind it, and gives 3. For 0.3, stored as
// 0.29999..., and n = 0, the nines start at the second decimal and give 1.
int kx_decimals_needed(double x, int n) {
  TXString printed;
  kx_format(printed, TXString("%.28f"), x);
  std::u16string t(printed.GetData(), printed.GetLength());
  size_t j = t.find_first_of(u",.");
  if (j == std::u16string::npos) return n;
  // Index of the first decimal that n places do not show; a negative n counts as 0.
  size_t b = j + 1 + size_t(n < 0 ? 0 : n);
  // The first run of at least ten of a digit from b on.
  auto firstRun = [&](char16_t digit) -> long {
    size_t run = 0;
    for (size_t i = b; i < t.size(); ++i) {
      run = t[i] == digit ? run + 1 : 0;
      // At the tenth equal digit, i - 9 is the place where the run began.
      if (run == 10) return long(i - 9);
    }
    return -1;
  };
  long nines = firstRun(u'9');
  long zeros = firstRun(u'0');
  long e;
  if (nines >= 0)
    e = nines - long(j) - 1;
  else if (zeros >= 0)
    e = zeros - long(j) - 1;
  else {
    // Without a long run, the last digit from 1 to 8 decides; trailing zeros and nines are passed
    // over.
    e = n;
    for (size_t i = t.size(); i-- > b;)
      if (t[i] >= u'1' && t[i] <= u'8') {
        e = long(i) - long(j) - 1;
        break;
      }
  }
  if (e <= n) return n;
  // At most eight decimals more than n, and no more than ten in total, are returned.
  long r = std::min<long>(std::min<long>(n + 8, e), 10);
  return int(r);
}

void kx_format_coord(CallBackBlock* cb, double mm, TXString& out) {
  KXXCoord coord;
  coord.set_from_document_mm(cb, mm);
  coord.format_second(cb, out);
}

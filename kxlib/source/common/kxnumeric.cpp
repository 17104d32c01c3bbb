// The undefined marker, flag words and integer texts.
#include "kx/kxnumeric.h"

#include <cstring>
#include <utility>

#include "kx/kxerror.h"

// Supplies small numeric helpers built around a marker number that stands for "undefined". The
// tolerance comparison here decides both equality and undefinedness, and the point tests, unit
// conversions, clamping and value check build on those tests. Integer and flag helpers use
// negative words as "empty", and rounding answers kx_missing_value when the input does not fit.
// Most functions keep no state; the exception is one file-wide switch, set, cleared and read by
// three functions near the end.
bool kx_is_equal(const double& a, const double& b) {
  double d = a - b;
  return d > -1e-10 && d < 1e-10;
}

bool kx_is_undefined(const double& value) { return kx_is_equal(value, double(kx_missing_value)); }
bool kx_is_defined(const double& value) { return !kx_is_undefined(value); }

// A negative word counts as empty, so even -1, which has all its bits set, reports no flag.
bool kx_has_flag(int32_t word, int32_t mask) { return word >= 0 && (word & mask) != 0; }

// Clearing takes exactly the mask's bits away (AND-NOT). Callers clear
// several flags at once (the grade records 2048 | 8192, the stamp units
// their two sign flags); subtracting such a mask from a word that holds only
// some of its bits would borrow into the other flags or turn the word
// negative, which then reads as empty. For a single bit both are the same.
// The 16-bit and byte forms below clear the same way.
int32_t kx_set_flags(int32_t& word, int32_t mask, bool on) {
  // An empty word starts from zero; otherwise its set bits would survive as flags. Setting mask 4
  // on -1 gives 4.
  if (word < 0) word = 0;
  if (on)
    word |= mask;
  else
    word &= ~mask;
  return word;
}

bool kx_has_short_flag(int16_t word, int16_t mask) { return word >= 0 && (word & mask) != 0; }

int16_t kx_set_short_flags(int16_t& word, int16_t mask, bool on) {
  if (word < 0) word = 0;
  word = on ? int16_t(word | mask) : int16_t(word & ~mask);
  return word;
}

bool kx_has_byte_flag(uint8_t word, uint8_t mask) { return (word & mask) != 0; }
// Only the low byte of the masked result counts: value 0x300 with mask 0x100 gives false.
bool kx_has_bits(int32_t value, int32_t mask) { return ((value & mask) & 0xFF) != 0; }

uint8_t kx_set_byte_flags(uint8_t& word, uint8_t mask, bool on) {
  word = on ? uint8_t(word | mask) : uint8_t(word & ~mask);
  return word;
}

bool kx_bool_from_int(int32_t value) { return (value & 0xFF) != 0; }
bool kx_bool_from_int(uint8_t value) { return value != 0; }

bool kx_is_yes_letter(const char16_t& ch) { return ch == u'J' || ch == u'Y' || ch == u'j' || ch == u'y'; }

int32_t kx_string_to_int(const TXString& text) { return text.IsEmpty() ? kx_missing_value : text.atoi(); }

void kx_int_to_string(int32_t value, TXString& out) { out = TXString::FromInt64(value); }

double kx_mm_to_mils(const double& value) { return value / 0.0254; }

// The undefined marker is answered as -9876.0 and not scaled, since a scaled marker would pass for
// a real measure.
double kx_inch_to_mm(const double& value) { return kx_is_undefined(value) ? -9876.0 : value * 25.4; }
double kx_mm_to_inch(const double& value) { return kx_is_undefined(value) ? -9876.0 : value / 25.4; }

bool kx_point_is_defined(const WorldPt& pt) { return kx_is_defined(pt.x) && kx_is_defined(pt.y); }
bool kx_point_is_undefined(const WorldPt& pt) { return !kx_point_is_defined(pt); }
bool kx_point3d_is_defined(const WorldPt3& pt) {
  return kx_is_defined(pt.x) && kx_is_defined(pt.y) && kx_is_defined(pt.z);
}

int32_t kx_round(const double& value) {
  // The range is tested before the cast, because converting a double that does not fit into
  // int32_t is undefined behaviour.
  if (value >= 2147483647.0 || value <= -2147483646.0) return kx_missing_value;
  auto t = int32_t(value);
  // The threshold sits a hair under one half, so that a half stored slightly too low still goes
  // up: 2.5 gives 3, 2.4 gives 2.
  return value - double(t) >= 0.499999999999 ? t + 1 : t;
}

int32_t kx_floor_int(double value) {
  auto t = int32_t(value);
  // The cast cuts toward zero, so negative fractions need one step down: -2.5 is cut to -2 and
  // becomes -3.
  return double(t) > value ? t - 1 : t;
}

int32_t kx_ceil_int(double value) {
  auto t = int32_t(value);
  return value > double(t) ? t + 1 : t;
}

double kx_mid_value(const double& a, const double& b) { return (a + b) * 0.5; }
WorldPt& kx_mid_point(WorldPt& out, const WorldPt& a, const WorldPt& b) {
  out = WorldPt{};
  out.x = kx_mid_value(a.x, b.x);
  out.y = kx_mid_value(a.y, b.y);
  return out;
}
double kx_mean(const double& a, const double& b) { return (a + b) * 0.5; }
double kx_mean_of(double a, double b) { return (a + b) * 0.5; }

double kx_abs_real(double value) { return value > 0 ? value : -value; }

uint32_t kx_pow2(int32_t n) {
  if (n < 0) return 0;
  // Shifting a 32-bit value by 32 or more is undefined, so such exponents give 0; 31 is the
  // largest that yields a power.
  if (n >= 32) return 0;
  return uint32_t(1) << n;
}

void kx_clamp_real(double& value, double low, double high) {
  if (low <= value && value <= high) return;
  if (kx_is_undefined(value)) return;
  if (kx_is_equal(low, high)) {
    double d = low;
    // Equal bounds pin the value only when they are positive; a pair at or below zero acts as no
    // limit.
    if ((d > -1e-10 && d < 1e-10) || low < 0) return;
    value = low;
    return;
  }
  if (low > high) return;
  // The lower bound takes effect only above zero: with 0 to 10, -5 stays -5 while 12 becomes 10.
  if (value < low && low > 0) value = low;
  if (value > high) value = high;
}

int32_t kx_clamp_int(int32_t& value, int32_t low, int32_t high) {
  if ((low <= value && value <= high) || low > high) return value;
  if (value < low) value = low;
  if (value > high) value = high;
  return value;
}

bool kx_is_clockwise(const WorldPt& p1, const WorldPt& p2, const WorldPt& p3) {
  // Signed area of the triangle, negative for clockwise order with y pointing up. (0,0), (0,1),
  // (1,0) gives -0.5; points on one line give 0 and count as not clockwise.
  double area = 0.5 * ((p1.x * p2.y - p2.x * p1.y) + (p2.x * p3.y - p3.x * p2.y) + (p3.x * p1.y - p1.x * p3.y));
  return area < 0;
}

double kx_scale_by_1000(const double& value) {
  if (kx_is_undefined(value)) return -9876.0;
  double product = value * 1000.0;
  return kx_is_undefined(product) ? -9876.0 : product;
}
double kx_scale_by_1000th(const double& value) { return kx_is_undefined(value) ? -9876.0 : value * 0.001; }
double kx_keep_undefined(const double& value) { return value; }
void kx_swap_values(double& a, double& b) { std::swap(a, b); }
void kx_swap_values(double* a, double* b) {
  if (a && b) std::swap(*a, *b);
}

// The source comes first here, the reverse of std::memmove. Overlapping ranges are allowed.
void* kx_memmove(const void* source, void* destination, size_t count) {
  if (!source || !destination || count == 0) return destination;
  return std::memmove(destination, source, count);
}

namespace {
template <class T>
void ReverseInPlace(T* values, int32_t count) {
  if (!values || count < 2) return;
  for (int32_t i = 0, j = count - 1; i < j; ++i, --j) std::swap(values[i], values[j]);
}
int16_t gSwitch = 0;
}  // namespace

void kx_reverse_shorts(int16_t* values, int32_t count) { ReverseInPlace(values, count); }
void kx_reverse_pointers(void** values, int32_t count) { ReverseInPlace(values, count); }

int64_t* kx_set_none(int64_t& value) {
  value = -1;
  return &value;
}
bool kx_accept_value(const void*) { return true; }
bool kx_accept() { return true; }
void kx_switch_on() { gSwitch = 1; }
void kx_switch_off() { gSwitch = 0; }
int16_t kx_switch_value() { return gSwitch; }

void kx_color_16_to_8(uint16_t& channel) {
  // Maps 256 input steps to each output step: 255 gives 0, 511 gives 1 and 65535 gives 255.
  double x = (double(channel) + 1) * 256 / 65536 - 1;
  int32_t r = kx_round(x);
  if (r == kx_missing_value) r = 0;
  channel = uint16_t(r < 0 ? 0 : (r > 255 ? 255 : r));
}

void kx_scale_ratio_texts(double f, TXString& left, TXString& right) {
  auto text = [](double v) {
    int32_t r = kx_round(v);
    // Whole numbers are written without decimals. A value too large for kx_round fails this
    // comparison and takes the decimal form.
    if (kx_is_equal(v, double(r))) return TXString::FromInt64(r);
    return TXString::FromDouble(v, 3, true);
  };
  // The larger side carries the number: 2 gives "1" and "2", 0.25 gives "4" and "1". Factors close
  // to 1, and zero or negative ones, give "1" and "1".
  if (f > 1.00001) {
    left = "1";
    right = text(f);
  } else if (f > 1e-17 && f < 0.9999) {
    left = text(1 / f);
    right = "1";
  } else {
    left = right = "1";
  }
}

// One defined coordinate is enough here, whereas kx_point_is_defined needs both.
bool kx_point_has_value(const WorldPt& p) { return !(kx_is_undefined(p.x) && kx_is_undefined(p.y)); }

void kx_swap_word_bytes(void* bytes) {
  if (!bytes) return;
  auto* b = static_cast<uint8_t*>(bytes);
  // Reverses the byte order of four consecutive 32-bit words, so the buffer must hold at least 16
  // bytes.
  for (int w = 0; w < 4; ++w) std::swap(b[w * 4], b[w * 4 + 3]), std::swap(b[w * 4 + 1], b[w * 4 + 2]);
}

void kx_append_short(int16_t capacity, int16_t value, int16_t* values, int16_t& count) {
  // A negative count (or no array) would write before the array's start:
  // such a call appends nothing, as a full array does.
  if (!values || count < 0 || count >= capacity) return;
  values[count] = value;
  ++count;
}

void kx_init_one_zero(int64_t& first, int64_t& second) {
  first = 1;
  second = 0;
}

bool kx_check_value(const double& value, bool test, int32_t flags, int32_t errorNumber, int32_t& errorOut) {
  // An error number already above zero is kept, so in a chain of checks the first failure is the
  // one reported.
  if (!test || errorOut > 0) return true;
  bool failed = kx_is_undefined(value);
  // Bit 1 of the flags permits zero and bit 2 permits negatives. Values within the tolerance count
  // as zero, so -1e-11 needs bit 1, not bit 2.
  if (!failed && kx_is_equal(value, 0.0) && !(flags & 1)) failed = true;
  if (!failed && value < 0 && !kx_is_equal(value, 0.0) && !(flags & 2)) failed = true;
  if (failed) errorOut = errorNumber;
  return !failed;
}

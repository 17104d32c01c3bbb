// IES LM-63 photometric files: the text reader, evaluation and the stored
// form of the data inside a light.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>

#include "tessera/BaseFile.h"
#include "tessera/DebugStop.h"
#include "tessera/FilePath.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/IESLight.h"
#include "tessera/Memory.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_ieslight";
// The line buffer holds one byte more than this. A longer line is split rather than cut: the
// character that finds the buffer full stays unread and opens the next line.
constexpr int32_t kLineMax = 20479;
constexpr int32_t kTokenMax = 256;
// The largest photometric file read: a table of 1024 x 1024 candela values
// in generous formatting stays well below it, and a file claiming more is
// not held in memory whole.
constexpr int64_t kMaxFileBytes = int64_t(64) << 20;
// Bounds both angle counts of a text file, so the candela table made for it has at most 1024 *
// 1024 entries, 8 MB of doubles.
constexpr int32_t kMaxAngles = 1024;
constexpr double kPi = 3.14159265358979323846;

// One parse over the file's text: lines, tokens and numbers.
class IESReader {
 public:
  // The text is borrowed, not copied, and has to outlive the reader.
  IESReader(const uint8_t* text, int64_t size) : text_(text), size_(size) {}

  // Carriage returns are dropped wherever they stand, so both line-ending styles read alike. A
  // last line without a newline still counts as a line.
  bool ReadLine() {
    length_ = 0;
    index_ = 0;
    while (at_ < size_) {
      const uint8_t c = text_[at_];
      if (c == '\r') {
        ++at_;
        continue;
      }
      if (c == '\n') {
        ++at_;
        if (length_ > 0) return true;
        continue;  // empty lines are skipped
      }
      if (length_ == kLineMax) return true;  // the rest starts the next line
      line_[length_++] = char(c);
      ++at_;
    }
    return length_ > 0;
  }

  // Ends a token at a blank, comma, equals sign or zero byte and consumes that separator:
  // "TILT=NONE" gives "TILT", then "NONE". Only blanks are skipped beforehand, so "1,,2" gives an
  // empty token in the middle. False means the line is used up, which is different from an empty
  // token.
  bool ReadToken() {
    SkipBlanks();
    tokenLength_ = 0;
    if (index_ >= length_) return false;
    while (index_ < length_) {
      const char c = line_[index_++];
      if (c == '\0' || c == '\t' || c == ' ' || c == ',' || c == '=') break;
      // Characters past the limit are consumed but not kept, so the rest of an overlong token does
      // not turn up as a token of its own.
      if (tokenLength_ < kTokenMax) token_[tokenLength_++] = c;
    }
    token_[tokenLength_] = 0;
    return true;
  }

  bool ReadRestOfLine(String* out) {
    SkipBlanks();
    if (index_ >= length_) return false;
    const int32_t n = std::min(length_ - index_, kTokenMax);
    out->SetCString(line_ + index_, n, CodePage);
    index_ = length_;
    return true;
  }

  // Moves on to further lines as needed, so a table may be wrapped anywhere. It fails at the end
  // of the text or on a token that is not a number.
  bool ReadNumber(double* value) {
    while (!ReadToken())
      if (!ReadLine()) return false;
    return ParseNumber(token_, tokenLength_, value);
  }

  // Fractions are cut off (2.7 reads as 2) and large values are clamped before the cast, because
  // converting an out-of-range double to an integer is undefined.
  bool ReadInt(int32_t* value) {
    double d = 0;
    if (!ReadNumber(&d)) return false;
    // A number that is no number (an overflowing exponent times zero) reads
    // as 0, as unreadable counts do.
    *value = !(d == d) ? 0 : d >= 2147483647.0 ? INT32_MAX : d <= -2147483648.0 ? INT32_MIN : int32_t(d);
    return true;
  }

  const char* Token() const { return token_; }

  // Takes digits before the point into the whole, digits after it by a shrinking scale, and
  // applies the power of ten last. "-1.25E2" builds 1 + 0.2 + 0.05, multiplies by 100 and negates
  // to -125. The value is written only on success.
  static bool ParseNumber(const char* s, int32_t n, double* value) {
    // An empty token, as between two commas, counts as zero.
    if (n == 0) {
      *value = 0;
      return true;
    }
    double whole = 0, scale = 0.1;
    int32_t exponent = 0;
    bool point = false, inExponent = false, negative = false, negativeExponent = false;
    for (int32_t i = 0; i < n; ++i) {
      const char c = s[i];
      if (c >= '0' && c <= '9') {
        if (inExponent) {
          // The cap keeps a long run of exponent digits from overflowing the integer; a power that
          // large is infinite, or zero when negative, anyway.
          exponent = std::min(exponent * 10 + (c - '0'), 100000);
        } else if (point) {
          whole += (c - '0') * scale;
          scale *= 0.1;
        } else {
          whole = whole * 10 + (c - '0');
        }
      } else if (c == 'E' || c == 'e') {
        if (inExponent) return false;
        inExponent = true;
      } else if (c == '-') {
        if (inExponent) negativeExponent = true;
        else if (i == 0) negative = true;
        else return false;
      } else if (c == '+') {
      } else if (c == '.') {
        if (point) return false;
        point = true;
      } else {
        return false;
      }
    }
    double v = whole * std::pow(10.0, negativeExponent ? -exponent : exponent);
    *value = negative ? -v : v;
    return true;
  }

 private:
  void SkipBlanks() {
    while (index_ < length_ && (line_[index_] == ' ' || line_[index_] == '\t')) ++index_;
  }

  const uint8_t* text_;
  int64_t size_;
  int64_t at_ = 0;
  char line_[kLineMax + 1] = {};
  int32_t length_ = 0;
  int32_t index_ = 0;
  char token_[kTokenMax + 1] = {};
  int32_t tokenLength_ = 0;
};

// Gives the word's place in the table counted from 1, or 0 for an unknown word; case matters.
// Parse tests these numbers directly and stores 1 to 3 as the format version, which Write puts on
// the stream, so the order of the table must not change.
int32_t ClassifyKeyword(const char* t) {
  static const char* const kWords[] = {"IESNA91",   "IESNA:LM-63-1995", "IESNA:LM-63-2002", "TILT",
                                       "NONE",      "INCLUDE",          "[MANUFAC]",        "[LUMCAT]",
                                       "[LUMINAIRE]", "[LAMPCAT]",      "[LAMP]"};
  for (int32_t i = 0; i < 11; ++i)
    if (std::strcmp(t, kWords[i]) == 0) return i + 1;
  return 0;
}

// Only the signs of the three dimensions choose the shape; the magnitudes then fill the size. For
// example (-0.2, 0, 0) gives code 0 with size 0.2 on each axis, and (0.5, 0, 0.3) gives code 1
// with size (0.5, 0.3, 0). A pattern without a row gives -1 and a zero size.
void Classify(double w, double l, double h, int32_t* code, Vector* size) {
  struct Row {
    int wSign, lSign, hSign, code;
  };
  auto sign = [](double v) { return v > 0 ? 1 : v < 0 ? -1 : 0; };
  const int ws = sign(w), ls = sign(l), hs = sign(h);
  const double aw = std::fabs(w), al = std::fabs(l), ah = std::fabs(h);
  if (ws == 0 && ls == 0 && hs == 0) *code = -1, *size = Vector(0, 0, 0);
  else if (ws > 0 && ls > 0 && hs == 0) *code = 1, *size = Vector(w, l, 0);
  else if (ws > 0 && ls == 0 && hs > 0) *code = 1, *size = Vector(w, h, 0);
  else if (ws == 0 && ls > 0 && hs > 0) *code = 1, *size = Vector(h, l, 0);
  else if (ws > 0 && ls > 0 && hs > 0) *code = 4, *size = Vector(w, l, h);
  else if (ws < 0 && ls == 0 && hs == 0) *code = 0, *size = Vector(aw, aw, aw);
  else if (ws < 0 && ls == 0 && hs < 0) *code = 2, *size = Vector(aw, aw, aw);
  else if (ws < 0 && ls == 0 && hs > 0) *code = 3, *size = Vector(aw, aw, h);
  else if (ws == 0 && ls > 0 && hs < 0) *code = 8, *size = Vector(l, ah, ah);
  else if (ws > 0 && ls == 0 && hs < 0) *code = 8, *size = Vector(w, ah, ah);
  else if (ws < 0 && ls > 0 && hs > 0) *code = 0, *size = Vector(aw, l, 0);
  else if (ws > 0 && ls < 0 && hs > 0) *code = 0, *size = Vector(w, al, 0);
  else if (ws < 0 && ls > 0 && hs < 0) *code = 2, *size = Vector(aw, l, ah);
  else if (ws > 0 && ls < 0 && hs < 0) *code = 2, *size = Vector(w, al, ah);
  else *code = -1, *size = Vector(0, 0, 0);
}

// Expects the reader just behind the TILT word and its mode, and takes the numbers strictly in
// file order. If a table value fails to read, the tables stay with the light, which owns them, and
// the totals are not updated.
bool ParsePhotometry(IESReader& r, IESLight* light) {
  if (light->tiltMode == 0) return false;
  double ignored = 0;
  // The tilt block inside the file is read and dropped, only to bring the reader to the numbers
  // behind it: one value, a count n, then 2 * n values. The candela values are not adjusted by it.
  if (light->tiltMode == 2) {
    int32_t n = 0;
    // A negative count is a block of no angles and no multipliers.
    if (!r.ReadNumber(&ignored) || !r.ReadInt(&n)) return false;
    for (int64_t i = 0; i < 2 * int64_t(n); ++i)
      if (!r.ReadNumber(&ignored)) return false;
  }
  double multiplier = 0, w = 0, l = 0, h = 0, ballast = 0, factor = 0;
  int32_t nv = 0, nh = 0, units = 0;
  // The skipped values are lamp count, lumens per lamp and photometric type, and further down the
  // input watts. They still have to be read to keep the rest in step.
  if (!r.ReadNumber(&ignored) || !r.ReadNumber(&ignored) || !r.ReadNumber(&multiplier) || !r.ReadInt(&nv) ||
      !r.ReadInt(&nh) || !r.ReadNumber(&ignored) || !r.ReadInt(&units) || !r.ReadNumber(&w) || !r.ReadNumber(&l) ||
      !r.ReadNumber(&h))
    return false;
  Classify(w, l, h, &light->shapeCode, &light->openingSize);
  // Unit type 1 means feet, so an opening of 2 becomes 0.6096 metres; other types are taken as
  // metres already.
  if (units == 1) light->openingSize = light->openingSize * 0.3048;
  if (!r.ReadNumber(&ballast) || !r.ReadNumber(&factor) || !r.ReadNumber(&ignored)) return false;
  // A missing or zero factor would black out the whole table, so it counts as 1.
  if (factor < 0.0001) factor = 1;
  if (nv < 0 || nh < 0 || nv > kMaxAngles || nh > kMaxAngles) return false;
  // The old tables go only once the header has been accepted.
  light->FreeTables();
  // At least one element is requested, so a null pointer means failed memory and not an empty
  // table.
  auto alloc = [](int64_t n) { return static_cast<double*>(AllocMemClear(std::max<int64_t>(n, 1) * 8)); };
  light->verticalAngles = alloc(nv);
  light->horizontalAngles = alloc(nh);
  light->candela = alloc(int64_t(nv) * nh);
  if (!light->verticalAngles || !light->horizontalAngles || !light->candela) {
    light->FreeTables();
    return false;
  }
  light->verticalCount = nv;
  light->horizontalCount = nh;
  for (int32_t i = 0; i < nv; ++i)
    if (!r.ReadNumber(&light->verticalAngles[i])) return false;
  for (int32_t i = 0; i < nh; ++i)
    if (!r.ReadNumber(&light->horizontalAngles[i])) return false;
  const double scale = ballast * multiplier * factor;
  // The table holds one run of nv values for each horizontal angle: entry i of plane j is at j *
  // nv + i, as Evaluate expects.
  for (int64_t i = 0; i < int64_t(nv) * nh; ++i) {
    if (!r.ReadNumber(&light->candela[i])) return false;
    light->candela[i] *= scale;
  }
  light->UpdateTotals();
  return true;
}

// Skips lines with unknown first words and collects labels until the TILT line, whose numbers end
// the parse either way. Text without a TILT line fails, though labels found by then stay in the
// light.
bool Parse(const uint8_t* text, int64_t size, IESLight* light) {
  auto* r = HeapNew<IESReader>(text, size);  // the line buffer is large
  if (!r) return false;
  bool result = false;
  while (r->ReadLine()) {
    if (!r->ReadToken()) continue;
    const int32_t k = ClassifyKeyword(r->Token());
    if (k >= 1 && k <= 3) {
      light->formatVersion = k;
    } else if (k >= 7 && k <= 11) {
      // The order must follow keywords 7 to 11 of ClassifyKeyword.
      String* fields[5] = {&light->manufacturer, &light->luminaireCatalogue, &light->luminaire, &light->lampCatalogue,
                           &light->lamp};
      String text;
      // A label with nothing behind it leaves its field as it was.
      if (r->ReadRestOfLine(&text)) *fields[k - 7] = text;
    } else if (k == 4) {
      if (!r->ReadToken()) break;
      const int32_t mode = ClassifyKeyword(r->Token());
      if (mode == 5) light->tiltMode = 1;
      else if (mode == 6) light->tiltMode = 2;
      result = ParsePhotometry(*r, light);
      break;
    }
  }
  HeapDelete(r);
  return result;
}

// Cubic from p0 at t = 0 to p1 at t = 1. The slopes are per unit of t, not per degree, so callers
// scale them by the interval's width.
double Hermite(double p0, double p1, double m0, double m1, double t) {
  const double t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * p1 + (t3 - t2) * m1;
}

}  // namespace

IESLight::~IESLight() { FreeTables(); }

// The counts drop to zero with the tables, so Evaluate returns 0 and Write stores no values
// afterwards.
void IESLight::FreeTables() {
  if (verticalAngles) FreeMem(verticalAngles);
  if (horizontalAngles) FreeMem(horizontalAngles);
  if (candela) FreeMem(candela);
  verticalCount = horizontalCount = 0;
}

// Returns 1 on success, -2 when the text carries no signature and -5 for null arguments or a
// failed parse.
int32_t IESLight::LoadText(IESLight* light, const uint8_t* text, int64_t size) {
  if (!light || !text) return -5;
  const int64_t n = std::min<int64_t>(size, 1024);
  if (n <= 8) return -2;
  bool signature = false;
  // The signature may start anywhere in the first 1024 bytes, as long as nine bytes remain from
  // there; this also keeps the four-byte look-ahead inside the text.
  for (int64_t i = 0; i + 9 <= n && !signature; ++i) {
    char w[4];
    for (int k = 0; k < 4; ++k) w[k] = char(std::toupper(text[i + k]));
    signature = std::memcmp(w, "IESN", 4) == 0 || std::memcmp(w, "TILT", 4) == 0;
  }
  if (!signature) return -2;
  return Parse(text, size, light) ? 1 : -5;
}

// Adds -1 for a file that does not open and -3 for failed memory to the results of LoadText. A
// file that is too long or read short gives -5.
int32_t IESLight::Load(IESLight* light, const FilePath& path) {
  BaseFile file;
  if (!file.Open(path, kFileRead, kLittleEndian)) return -1;
  const int64_t length = file.GetLength();
  if (length < 0 || length > kMaxFileBytes) {
    file.Close();
    return -5;
  }
  if (length == 0) {
    // Nothing to carry a signature, as with any file of eight bytes or fewer.
    file.Close();
    return -2;
  }
  auto* text = static_cast<uint8_t*>(AllocMem(length));
  if (!text) return -3;
  const bool read = file.ReadBytes(text, length, false) == length;
  file.Close();
  // The text can be freed only after this call, since the reader works on it in place.
  const int32_t result = read ? LoadText(light, text, length) : -5;
  FreeMem(text);
  return result;
}

// A deep copy owned by the caller. The totals are copied too, which saves the sampling of
// UpdateTotals.
IESLight* IESLight::Clone() const {
  auto* c = new IESLight();
  if (!c) return nullptr;
  c->formatVersion = formatVersion;
  c->tiltMode = tiltMode;
  c->manufacturer = manufacturer;
  c->luminaireCatalogue = luminaireCatalogue;
  c->luminaire = luminaire;
  c->lampCatalogue = lampCatalogue;
  c->lamp = lamp;
  c->shapeCode = shapeCode;
  c->openingSize = openingSize;
  c->peak = peak;
  c->integral = integral;
  auto copy = [](const double* src, int64_t n, double** dst) {
    if (!src) return true;
    *dst = static_cast<double*>(AllocMem(std::max<int64_t>(n, 1) * 8));
    if (!*dst) return false;
    if (n > 0) std::memcpy(*dst, src, size_t(n) * 8);
    return true;
  };
  if (!copy(verticalAngles, verticalCount, &c->verticalAngles) ||
      !copy(horizontalAngles, horizontalCount, &c->horizontalAngles) ||
      !copy(candela, int64_t(verticalCount) * horizontalCount, &c->candela)) {
    // The destructor frees whichever tables had been copied by then.
    delete c;
    return nullptr;
  }
  c->verticalCount = verticalCount;
  c->horizontalCount = horizontalCount;
  return c;
}

// Needs filled tables and their counts. The peak has to come first because Evaluate divides by it,
// so the integral is that of the relative distribution: a light of 1 in all directions would give
// 4 * pi, about 12.57.
void IESLight::UpdateTotals() {
  const int64_t n = candela ? int64_t(verticalCount) * horizontalCount : 0;
  peak = n > 0 ? candela[0] : 0;
  for (int64_t i = 1; i < n; ++i) peak = std::max(peak, candela[i]);
  Random random;
  // The fixed seed makes equal tables give equal integrals on every run.
  random.Init(117641);
  double sum = 0;
  for (int32_t accepted = 0; accepted < 65536;) {
    const double a = random.NextSignedUniform(), b = random.NextSignedUniform(), c = random.NextSignedUniform();
    const double len2 = a * a + b * b + c * c;
    // Points outside the unit ball are drawn again; normalising them as well would crowd
    // directions towards the corners of the cube.
    if (len2 > 1) continue;
    const double len = std::sqrt(len2);
    sum += Evaluate(len > 0 ? Vector(c / len, b / len, a / len) : Vector(0, 0, 0));
    ++accepted;
  }
  integral = sum * 4 * kPi / 65536;
}

// Takes a unit direction and returns intensity relative to the peak, cubic between vertical angles
// and linear between horizontal ones. Both angle lists must ascend.
double IESLight::Evaluate(const Vector& d) const {
  const int32_t nv = verticalCount, nh = horizontalCount;
  if (nv <= 0 || nh <= 0 || !verticalAngles || !horizontalAngles || !candela) return 0;
  // Vertical angles count from the negative z axis. The factor just below 1 keeps rounding from
  // pushing the cosine out of range; straight down therefore gives about 0.08 degrees instead of
  // 0.
  const double arg = -0.999999 * d.z;
  const double theta = arg >= 1 ? 0 : arg <= -1 ? 180 : std::acos(arg) * 180 / kPi;
  double phi = std::atan2(d.x, d.y) * 180 / kPi;
  if (phi < 0) phi += 360;
  const double* va = verticalAngles;
  const double* ha = horizontalAngles;
  // Directions outside the measured vertical range are dark: a table from 0 to 90 degrees gives
  // nothing upwards.
  if (theta < va[0] || theta > va[nv - 1]) return 0;
  // Starts at the last interval, which is where an angle equal to the last entry stays, since the
  // loop finds only smaller ones. A single angle uses index 0 for both ends.
  int32_t i1 = nv < 2 ? 0 : nv - 1, i0 = nv < 2 ? 0 : nv - 2;
  for (int32_t i = 1; i < nv; ++i)
    if (theta < va[i]) {
      i1 = i;
      i0 = i - 1;
      break;
    }
  const int32_t im = std::max(i0 - 1, 0), ip = std::min(i1 + 1, nv - 1);
  const double width = va[i1] - va[i0];
  const double t = width > 0 ? (theta - va[i0]) / width : 1;
  // The range of the horizontal angles tells the symmetry: a single plane serves all directions,
  // about 90 degrees is one quadrant, about 180 one half, and more is used unfolded.
  const double g = ha[0], span = ha[nh - 1] - g;
  if (span < 45) {
    phi = 0;
  } else if (span < 135) {
    // Mirrors into the first quadrant: 120 becomes 60, 200 becomes 20 and 300 becomes 60.
    phi = phi <= 90 ? phi : phi <= 180 ? 180 - phi : phi <= 270 ? phi - 180 : 360 - phi;
  } else if (span < 225) {
    // Mirrors about the first plane: with g = 90, a phi of 300 is 210 away and folds to 150.
    phi = std::fabs(phi - g);
    if (phi > 180) phi = 360 - phi;
  }
  int32_t j1 = nh < 2 ? 0 : nh - 1, j0 = nh < 2 ? 0 : nh - 2;
  for (int32_t j = 1; j < nh; ++j)
    if (phi < ha[j] - g) {
      j1 = j;
      j0 = j - 1;
      break;
    }
  const double hw = ha[j1] - ha[j0];
  const double m = hw > 0 ? (phi - (ha[j0] - g)) / hw : 1;
  // Slopes come from the neighbours on both sides. With angles 0, 10, 20, 30 and the interval 10
  // to 20, m0 is (v[2] - v[0]) / 20 * 10. At the table's ends the clamped neighbour makes the
  // difference one-sided.
  auto plane = [&](int32_t j) {
    const double* v = candela + int64_t(j) * nv;
    const double d0 = va[i1] - va[im], d1 = va[ip] - va[i0];
    const double m0 = d0 > 0 ? (v[i1] - v[im]) / d0 * width : 0;
    const double m1 = d1 > 0 ? (v[ip] - v[i0]) / d1 * width : 0;
    return Hermite(v[i0], v[i1], m0, m1, t);
  };
  double value = (1 - m) * plane(j0) + m * plane(j1);
  if (peak > 0) value /= peak;
  // The cubic can dip below zero next to a steep fall, and intensity must not be negative.
  return value < 0 ? 0 : value;
}

// The leading 4 is the layout version. The order of the fields has to match Read, and any change
// to it needs a new version there.
bool IESLight::Write(HyperFile* hf) const {
  if (!hf->WriteInt32(4) || !hf->WriteInt32(formatVersion) || !hf->WriteInt32(tiltMode) || !hf->WriteFloat(peak) ||
      !hf->WriteInt32(verticalCount) || !hf->WriteInt32(horizontalCount))
    return false;
  for (int32_t i = 0; i < verticalCount; ++i)
    if (!hf->WriteFloat(verticalAngles[i])) return false;
  for (int32_t i = 0; i < horizontalCount; ++i)
    if (!hf->WriteFloat(horizontalAngles[i])) return false;
  for (int64_t i = 0; i < int64_t(verticalCount) * horizontalCount; ++i)
    if (!hf->WriteFloat(candela[i])) return false;
  return hf->WriteString(manufacturer) && hf->WriteString(luminaireCatalogue) && hf->WriteString(luminaire) &&
         hf->WriteString(lampCatalogue) && hf->WriteString(lamp) && hf->WriteInt32(shapeCode) &&
         hf->WriteVector(openingSize) && hf->WriteFloat(integral);
}

// Layouts 1 to 4 are accepted: labels, shape and opening exist from 2 on, the stored integral from
// 3. An unknown version is refused before the light is touched.
bool IESLight::Read(HyperFile* hf) {
  int32_t version = 0, nv = 0, nh = 0;
  if (!hf->ReadInt32(&version) || version < 1 || version > 4) return false;
  hf->ReadInt32(&formatVersion);
  hf->ReadInt32(&tiltMode);
  // Layouts before 4 keep these numbers as 64-bit floats; 4 uses the form WriteFloat produces.
  auto real = [&](double* v) { return version > 3 ? hf->ReadFloat(v) : hf->ReadFloat64(v); };
  real(&peak);
  hf->ReadInt32(&nv);
  hf->ReadInt32(&nh);
  // The stored form does not bound its counts: each value takes at least
  // five bytes of the stream, which bounds them here.
  const int64_t values = int64_t(std::max(nv, 0)) + std::max(nh, 0) + int64_t(std::max(nv, 0)) * std::max(nh, 0);
  FreeTables();
  // With 181 vertical angles and 1 horizontal, 363 values need at least 1815 bytes left. The old
  // tables are already gone here, so a refused light is left empty.
  if (nv < 0 || nh < 0 || !hf->CountFits(values, 5)) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  verticalAngles = static_cast<double*>(AllocMemClear(std::max<int64_t>(nv, 1) * 8));
  horizontalAngles = static_cast<double*>(AllocMemClear(std::max<int64_t>(nh, 1) * 8));
  candela = static_cast<double*>(AllocMemClear(std::max<int64_t>(int64_t(nv) * nh, 1) * 8));
  if (!verticalAngles || !horizontalAngles || !candela) {
    FreeTables();
    return false;
  }
  verticalCount = nv;
  horizontalCount = nh;
  for (int32_t i = 0; i < nv; ++i) real(&verticalAngles[i]);
  for (int32_t i = 0; i < nh; ++i) real(&horizontalAngles[i]);
  for (int64_t i = 0; i < int64_t(nv) * nh; ++i) real(&candela[i]);
  if (version > 1) {
    hf->ReadString(&manufacturer);
    hf->ReadString(&luminaireCatalogue);
    hf->ReadString(&luminaire);
    hf->ReadString(&lampCatalogue);
    hf->ReadString(&lamp);
    hf->ReadInt32(&shapeCode);
    hf->ReadVector(&openingSize);
  }
  // Older layouts lack the integral, so it is computed from the tables just read, which also
  // replaces the stored peak.
  if (version >= 3) hf->ReadFloat(&integral);
  else UpdateTotals();
  // A value that could not be read is the stream's error, not the light's.
  return true;
}

// A value of 2 with unit 10 gives 0.0508. Units without a case, 2 among them, count as metres.
double UnitScaleToMetres(const UnitScaleData* scale) {
  double value = 1;
  int32_t unit = 0;
  if (!scale || !scale->Get(&value, &unit)) {
    DebugStop(__LINE__, kSource);
    return 1;
  }
  double factor = 1;
  switch (unit) {
    case 1: factor = 1000; break;
    case 3: factor = 0.01; break;
    case 4: factor = 0.001; break;
    case 5: factor = 1e-6; break;
    case 6: factor = 1e-9; break;
    case 7: factor = 1609.344; break;
    case 8: factor = 0.9144; break;
    case 9: factor = 0.3048; break;
    case 10: factor = 0.0254; break;
    default: break;
  }
  return value * factor;
}

// Multiplying a length in scale a by the result gives it in scale b: from inches (0.0254) to
// centimetres (0.01) it is 2.54. The same pointer twice, even null, returns 1 without the check.
double GetUnitScaleFactor(const UnitScaleData* a, const UnitScaleData* b) {
  if (a == b) return 1;
  // A missing scale counts as 1, through the same failed check as an
  // unreadable one.
  const double ma = UnitScaleToMetres(a), mb = UnitScaleToMetres(b);
  // A zero target scale gives 1 instead of a division by zero.
  return (ma != mb && mb != 0) ? ma / mb : 1;
}

}  // namespace Tessera

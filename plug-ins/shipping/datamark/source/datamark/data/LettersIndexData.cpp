/*
 * Converts between letter texts and numbers through two alphabets, one per case, each held as a
 * list of one-letter strings. A blank fills index 0, so a letter's index is its digit value and 0
 * stays free to mean no letter. IndexOf and LettersOf undo each other for numbers from 1 up while
 * an alphabet repeats no letter, and both take the base from the list's length, so replacing an
 * alphabet changes the base too.
 */
#include "datamark/data/LettersIndexData.h"

#include <cmath>
#include <limits>

#include "TXResourceString.h"

namespace Datamark::Data {

namespace {

std::vector<TXString> Alphabet(const TXString& letters, char16_t first) {
  std::vector<TXString> out{TXString(" ")};
  if (letters.IsEmpty()) {
    for (char16_t c = first; c < char16_t(first + 26); ++c) out.emplace_back(&c, 1, 1);
  } else {
    for (size_t i = 0; i < letters.GetLength(); ++i) out.emplace_back(letters.GetData() + i, 1, 1);
  }
  return out;
}

int64_t PositionOf(const std::vector<TXString>& alphabet, const TXString& letter) {
  for (size_t i = 1; i < alphabet.size(); ++i)
    if (alphabet[i].Equal(letter)) return int64_t(i);  // case counts
  return 0;
}

}  // namespace

CLettersIndexData::CLettersIndexData() {
  fLower = Alphabet(TXString(TXModuleStringResource("DatamarkMisc", "LowerAlphabet", 1)), u'a');
  fUpper = Alphabet(TXString(TXModuleStringResource("DatamarkMisc", "UpperAlphabet", 1)), u'A');
}

void CLettersIndexData::SetAlphabet(const TXString& letters, bool upper) {
  (upper ? fUpper : fLower) = Alphabet(letters, upper ? u'A' : u'a');
}

int32_t CLettersIndexData::IndexOf(const TXString& text, bool upper) const {
  const std::vector<TXString>& alphabet = upper ? fUpper : fLower;
  const int64_t n = int64_t(alphabet.size()) - 1;
  if (text.GetLength() < 2) return int32_t(text.IsEmpty() ? 0 : PositionOf(alphabet, text));
  // A long text whose number would leave 32 bits answers 0, as a text that
  // is no letter sequence does: wrapped, it would give some other
  // sequence's number, a plainly wrong result.
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t sum = 0;
  // Runs from the last letter to the first: "ab" gives 2 * 1 + 1 * 26 = 28.
  for (size_t k = 0; k < text.GetLength(); ++k) {
    const size_t i = text.GetLength() - 1 - k;
    const int64_t d = PositionOf(alphabet, TXString(text.GetData() + i, 1, 1));
    if (d == 0) return 0;
    const double power = std::floor(std::pow(double(n), double(k)) + 0.5);
    // Compared as doubles before the cast, since a power beyond int64_t must not be converted.
    // With 26 letters "gaaaaaa" ends here: 7 * 26^6 is 2162410432.
    if (power > double(kMax) || double(d) * power > double(kMax - sum)) return 0;
    sum += d * int64_t(power);
  }
  return int32_t(sum);
}

TXString CLettersIndexData::LettersOf(int32_t number, bool upper) const {
  const std::vector<TXString>& alphabet = upper ? fUpper : fLower;
  const int64_t n = int64_t(alphabet.size()) - 1;
  if (number < 0 || n < 1) return TXString();
  int64_t value = number;
  // 0 answers the blank at index 0, not an empty text.
  if (value <= n) return alphabet[size_t(value)];
  std::vector<TXString> digits;
  while (value > n) {
    int64_t r = value % n;
    value /= n;
    // No digit stands for zero, so a remainder of 0 becomes the last letter and borrows one from
    // the next place: 52 leaves r = 26 and value = 1, which reads "az".
    if (r == 0) {
      r = n;
      --value;
    }
    digits.push_back(alphabet[size_t(r)]);
  }
  // What is left is a digit itself (0 leaves nothing to write).
  if (value > 0) digits.push_back(alphabet[size_t(value)]);
  TXString out;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) out += *it;
  return out;
}

bool IsDigits(const TXString& text) {
  if (text.IsEmpty()) return false;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetData()[i] < u'0' || text.GetData()[i] > u'9') return false;
  return true;
}

}  // namespace Datamark::Data

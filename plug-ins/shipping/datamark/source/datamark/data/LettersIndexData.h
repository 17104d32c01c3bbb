// Letter sequences of incrementing tag values: the two alphabets (from the
// module's resources, a to z and A to Z when the resource is empty) and the
// conversion between letter texts and their numbers, bijective base N
// ("a" = 1, "z" = 26, "aa" = 27).
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"

namespace Datamark::Data {

class CLettersIndexData {
 public:
  CLettersIndexData();
  virtual ~CLettersIndexData() = default;

  // The 1-based number of a letter text; 0 when it is none, and 0 when the
  // number does not fit in 32 bits.
  int32_t IndexOf(const TXString& text, bool upper) const;
  bool IsLetterSequence(const TXString& text, bool upper) const { return IndexOf(text, upper) != 0; }
  TXString LettersOf(int32_t number, bool upper) const;

  // For tests and for alphabets read elsewhere: element 0 is the blank.
  void SetAlphabet(const TXString& letters, bool upper);

 private:
  std::vector<TXString> fLower, fUpper;
};

// Not empty and only the digits 0 to 9.
bool IsDigits(const TXString& text);

}  // namespace Datamark::Data

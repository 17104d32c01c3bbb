// CFormatString: printf-style formatting into a TXString. The format is given
// at construction, the arguments are added one by one with operator<<, and
// Format expands them. Each argument keeps its own fixed-width kind; the
// value handed to the print is chosen by that kind, never by the conversion
// letter. Texts and single characters given to %s or %c are inserted as they
// are; conversions that would read memory through a value (%s with a number,
// %n) and widths or precisions given by '*' stay in the text as written.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"

// A Windows long is 32 bits; these carry such a value as its own kind.
struct TXWinLong {
  int32_t value;
};
struct TXWinULong {
  uint32_t value;
};

struct TXFormatArgument {
  enum Kind : int32_t {
    kShort = 0,
    kInt = 1,
    kLong = 2,
    kInt64 = 3,
    kUShort = 4,
    kUInt = 5,
    kULong = 6,
    kUInt64 = 7,
    kDouble = 8,
    kChar = 9,
    kPointer = 10,
    kText = 11,
  };

  int32_t kind = kShort;
  int16_t shortValue = 0;
  int32_t longValue = 0;
  int32_t intValue = 0;
  int64_t int64Value = 0;
  uint16_t ushortValue = 0;
  uint32_t uintValue = 0;
  uint32_t ulongValue = 0;
  uint64_t uint64Value = 0;
  double doubleValue = 0;
  char16_t character = 0;
  const void* pointer = nullptr;
  TXString text;

  // The value of the argument's own kind in another type (a double is
  // truncated toward zero; kinds 10 and 11 give 0).
  int16_t ToShort() const;
  int32_t ToInt() const;
  int32_t ToLong() const;
  int64_t ToInt64() const;
  uint16_t ToUShort() const;
  uint32_t ToUInt() const;
  uint32_t ToULong() const;
  uint64_t ToUInt64() const;
  double ToDouble() const;
  char16_t ToChar() const;         // a text gives its first unit
  const void* ToPointer() const;   // null unless kind 10
  TXString ToTXString() const;     // empty unless kind 11
};

class CFormatString {
 public:
  explicit CFormatString(const TXString& format);
  virtual ~CFormatString();

  CFormatString& operator<<(int16_t value);
  CFormatString& operator<<(int32_t value);
  CFormatString& operator<<(TXWinLong value);
  CFormatString& operator<<(int64_t value);
  CFormatString& operator<<(long long value);
  CFormatString& operator<<(uint16_t value);
  CFormatString& operator<<(uint32_t value);
  CFormatString& operator<<(TXWinULong value);
  CFormatString& operator<<(uint64_t value);
  CFormatString& operator<<(unsigned long long value);
  CFormatString& operator<<(double value);
  CFormatString& operator<<(char value);
  CFormatString& operator<<(char16_t value);
  CFormatString& operator<<(const void* value);
  CFormatString& operator<<(const char* text);      // UTF-8
  CFormatString& operator<<(const char16_t* text);
  CFormatString& operator<<(const TXString& text);

  // The expansion; also kept as the object's result. May be called again.
  TXString Format();
  const TXString& GetResult() const { return fResult; }
  size_t GetArgumentCount() const { return fArguments.size(); }

 private:
  TXFormatArgument& Add(int32_t kind);
  void Expand(const TXString& spec, const TXFormatArgument& argument);

  TXString fFormat;
  TXString fResult;
  std::vector<TXFormatArgument> fArguments;
};

// One-call forms: build, add the arguments in order, format, assign to out.
TXString& FormatWithText(TXString& out, const TXString& format, const char* text);
TXString& FormatWithTextAndShort(TXString& out, const TXString& format, const char* text, int16_t value);
TXString& FormatWithTwoTextsAndShort(TXString& out, const TXString& format, const char* text1, const char* text2,
                                     int16_t value);
TXString& FormatWithShort(TXString& out, const TXString& format, int16_t value);
TXString& FormatWithInt(TXString& out, const TXString& format, int32_t value);
TXString& FormatWithInt64(TXString& out, const TXString& format, int64_t value);
TXString& FormatDouble(TXString& out, const TXString& format, const double* value);

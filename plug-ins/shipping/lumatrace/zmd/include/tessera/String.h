// Length-counted UTF-16 strings of the scene-file library and their byte
// encodings.
#pragma once

#include <cstdint>

#include "tessera/Memory.h"

namespace Tessera {

struct Vector;
struct Vector32;

enum TextEncoding : int32_t {
  CodePage = 0,
  EightBit = 1,
  SevenBit = 2,
  SevenBitEscaped = 3,
  Utf8 = 4,
  HtmlEscaped = 5,
};

// Fills the two process-wide code-page tables from the built-in Windows-1252
// table. Until it ran, the code-page encodings behave as SevenBit.
void InitCodePageTables();
// Worth checking before decoding early text: CodePage is the default encoding of the C-string
// constructor, and until the tables are filled it acts as SevenBit, so the same bytes can give a
// different string before and after.
bool CodePageTablesReady();

// Maps one unit to one unit, so a case change that needs more characters, such as the German sharp
// s to SS, cannot be expressed here.
char16_t ToUpperChar(char16_t unit);
char16_t ToLowerChar(char16_t unit);

// One decoding step at *pos (advanced past the consumed bytes).
char16_t DecodeChar(const uint8_t* bytes, int32_t* pos, int32_t length, TextEncoding encoding);
// Needs the same encoding as the DecodeChar calls that follow it, because the number of bytes one
// character takes depends on the encoding.
int32_t CountDecodedChars(const uint8_t* bytes, int32_t length, TextEncoding encoding);

class String : public LibraryObject {
 public:
  // Stands in for a character by string pointer and index rather than by address, so it does not
  // hold on to a particular buffer. It must not outlive the string it points to.
  class CharRef {
   public:
    CharRef(String* s, int32_t index) : str_(s), index_(index) {}
    char16_t Get() const;
    void AssignChar(char16_t unit);
    void AssignRef(const CharRef& other);
    operator char16_t() const { return Get(); }
    CharRef& operator=(char16_t unit) {
      AssignChar(unit);
      return *this;
    }

   private:
    String* str_;
    int32_t index_;
  };

  String() = default;
  String(const String& other) { CopyFrom(other); }
  String(String&& other) noexcept;
  // The length passed on is -1, as no count is known here. UTF-8 text needs its encoding named, or
  // its bytes are decoded as CodePage.
  explicit String(const char* text, TextEncoding encoding = CodePage) { InitFromCString(text, -1, encoding); }
  explicit String(const char16_t* units, int32_t length = -1) { InitFromUtf16(units, length); }
  ~String() { Free(); }
  String& operator=(const String& other) {
    Assign(other);
    return *this;
  }
  String& operator=(String&& other) noexcept;

  void Init();
  void CopyFrom(const String& other);
  void InitFromCString(const char* bytes, int32_t length, TextEncoding encoding);
  void InitFromUtf16(const char16_t* units, int32_t length);
  void InitFilled(int32_t n, char16_t unit);

  void Free();
  void Assign(const String& other);
  bool Reserve(int32_t n);
  void SetFilled(int32_t n, char16_t unit);
  void Compact();

  // Counts UTF-16 units, not bytes or characters: a character outside the basic plane takes a
  // surrogate pair and counts as 2.
  int32_t GetLength() const { return length_; }
  int32_t GetCapacity() const { return capacity_; }
  // A string can have a buffer and still be empty, for instance with capacity 64 and length 0;
  // that answers false like a string without a buffer.
  bool IsPopulated() const { return buffer_ != nullptr && length_ != 0; }
  // Null for a default-constructed string. Read it together with GetLength rather than searching
  // for a terminator, and do not keep it across changes to the string.
  const char16_t* Units() const { return buffer_; }

  CharRef At(int32_t index);
  // Answers 0 outside the string, so for "ab" both index -1 and index 2 give 0. A stored zero unit
  // looks the same; compare the index with GetLength where that matters.
  char16_t GetAt(int32_t index) const { return (index >= 0 && index < length_) ? buffer_[index] : 0; }

  static String Concat(const String& a, const String& b);
  void Append(const String& s);
  void Insert(int32_t pos, const String& s, int32_t start = 0, int32_t end = -1);
  void InsertChar(int32_t pos, char16_t unit);
  void Delete(int32_t pos, int32_t n);
  String SubString(int32_t pos, int32_t n) const;

  int32_t Compare(const String& s) const;
  int32_t ComparePart(const String& s, int32_t n, int32_t pos) const;
  int32_t CompareIgnoreCase(const String& s) const;
  int32_t MatchScore(const String& s) const;
  // The six operators all rest on Compare, so equality and order cannot disagree. A change to
  // Compare changes each of them, and with them the order of sorted strings.
  bool operator==(const String& s) const { return Compare(s) == 0; }
  bool operator!=(const String& s) const { return Compare(s) != 0; }
  bool operator<(const String& s) const { return Compare(s) < 0; }
  bool operator>(const String& s) const { return Compare(s) > 0; }
  bool operator<=(const String& s) const { return Compare(s) < 1; }
  bool operator>=(const String& s) const { return Compare(s) >= 0; }

  // The result says whether there is a match and pos says where, which keeps a match at position 0
  // apart from no match.
  bool FindFirst(const String& s, int32_t* pos, int32_t start = 0) const;
  bool FindLast(const String& s, int32_t* pos, int32_t start = -1) const;
  bool FindFirstChar(char16_t unit, int32_t* pos, int32_t start = 0) const;
  bool FindLastChar(char16_t unit, int32_t* pos, int32_t start = -1) const;
  bool FindFirstUpper(const String& s, int32_t* pos, int32_t start = 0) const;
  bool FindLastUpper(const String& s, int32_t* pos, int32_t start = -1) const;

  String ToUpper() const;
  String ToLower() const;

  int32_t ToInt32(bool* error) const;
  static String FromInt32(int32_t v);
  static String FromUInt32(uint32_t v);
  static String FromInt64(int64_t v);
  static String FromUInt64(uint64_t v);
  static String FromFloat(double value, int32_t digits, int32_t precision, bool exponent, char16_t fill);
  static String FromVector32(const Vector32& v, int32_t precision);
  static String FromVector64(const Vector& v, int32_t precision);

  // Differs from GetLength as soon as a unit needs several bytes: the euro sign is one unit but
  // three bytes in UTF-8. Size a buffer for Encode with the same encoding.
  int32_t GetEncodedLength(TextEncoding encoding) const;
  int32_t Encode(char* buffer, int32_t size, TextEncoding encoding) const;
  char* EncodeCopy(TextEncoding encoding) const;
  void SetCString(const char* bytes, int32_t length, TextEncoding encoding);
  void SetUtf16(const char16_t* units, int32_t length);
  void CopyToUtf16(char16_t* buffer, int32_t size) const;
  char16_t* Utf16Copy() const;
  void CopyUtf16Units(char16_t* buffer, int32_t n) const;

 private:
  bool ReserveExact(int32_t capacity);

  int32_t capacity_ = 0;
  int32_t length_ = 0;
  char16_t* buffer_ = nullptr;
};

}  // namespace Tessera

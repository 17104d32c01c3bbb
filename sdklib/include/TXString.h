// TXString: the string type of every host call. UTF-16 text (16-bit units)
// with a cached narrow conversion; every buffer comes from the host memory
// partition, so the host can fill and free the plug-ins' strings.
//
// Narrow text given to assignment, appending, insertion, search and
// comparison is always UTF-8 (decoded by DecodeUTF8); only the constructors
// take an explicit encoding. The comparison operators ignore letter case
// (the system's case-insensitive comparison); Equal and Compare do not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "TXStringFwd.h"

namespace YDMM {
class Partition;
}

namespace YDFC::Memory {
// The partition of every string buffer: the module's main partition once the
// module link has taken it, the partition of the same name before that.
YDMM::Partition* StringPartition();
// A block from the string partition; null when there is none.
void* AllocateStringBlock(size_t bytes);
void FreeStringBlock(void* block);
// Whether the system's text converters can take this many units: they count
// in a signed 32-bit int and are handed the count with room for the zero
// unit, so a larger count would wrap to a negative or a short size and the
// conversion would read or write past the text's blocks.
constexpr bool FitsConverterCount(uint64_t units) { return units < uint64_t(INT32_MAX); }
}  // namespace YDFC::Memory

// Standard-library allocator over the string partition.
template <class T>
class TXStringAllocator {
 public:
  using value_type = T;
  TXStringAllocator() noexcept = default;
  template <class U>
  TXStringAllocator(const TXStringAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* block = YDFC::Memory::AllocateStringBlock(n * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) noexcept { YDFC::Memory::FreeStringBlock(block); }
  template <class U>
  bool operator==(const TXStringAllocator<U>&) const noexcept {
    return true;
  }
};

using TXWideString = std::basic_string<char16_t, std::char_traits<char16_t>, TXStringAllocator<char16_t>>;

// The narrow encodings of TXString conversions.
enum TXStringEncoding : int32_t {
  kTXEncodingMac = 0,     // the Mac code page
  kTXEncodingANSI = 1,    // the system's ANSI code page
  kTXEncodingSystem = 2,  // the same
  kTXEncodingUTF8 = 3,
  kTXEncodingUTF16 = 4,  // encodes as UTF-8; its length counts units
};

// Empty base of the SDK's value classes; its one virtual operation is the
// destructor.
class TDebugObject {
 public:
  virtual ~TDebugObject() = default;
};

class TXString : public TDebugObject {
 public:
  static constexpr size_t npos = size_t(-1);

  // Construction; a new string never has a narrow cache.
  TXString() = default;
  TXString(const TXString& other);
  TXString(TXString&& other) noexcept;
  TXString(const TXWideString& text);
  TXString(TXWideString&& text) noexcept;
  TXString(const std::string& text, TXStringEncoding encoding = kTXEncodingUTF8);
  TXString(const std::u16string& text);  // up to its first zero unit
  explicit TXString(size_t zeroUnits);
  explicit TXString(int zeroUnits);
  TXString(const char* text, TXStringEncoding encoding = kTXEncodingUTF8);
  // A count of npos gives an empty string.
  TXString(const char* text, size_t count, TXStringEncoding encoding = kTXEncodingUTF8);
  // A Pascal string: the first byte is the length.
  TXString(const unsigned char* pascal, TXStringEncoding encoding = kTXEncodingUTF8);
  TXString(const char16_t* text);
  // mode 1: exactly count units, zero units included; mode 0: up to the first
  // zero unit within count; any other mode: empty.
  TXString(const char16_t* text, size_t count, int mode);
  TXString(char c, size_t repeat);
  TXString(unsigned char c, size_t repeat);
  TXString(char16_t c, size_t repeat);
  // Inline, so that the class has no key function: its type information is
  // then at hand wherever the class is used, the host included.
  ~TXString() override {
    if (fNarrow) YDFC::Memory::FreeStringBlock(fNarrow);
  }

  // Assignment; narrow text is UTF-8.
  TXString& operator=(const TXString& other);
  TXString& operator=(TXString&& other) noexcept;
  TXString& operator=(const std::string& text);
  TXString& operator=(const std::u16string& text);
  TXString& operator=(const char* text);
  TXString& operator=(const unsigned char* pascal);
  TXString& operator=(const char16_t* text);
  TXString& operator=(char c);
  TXString& operator=(unsigned char c);
  TXString& operator=(char16_t c);
  TXString& operator=(char32_t codePoint);  // above U+10FFFF: empty

  // Appending.
  TXString& operator+=(const TXString& other);
  TXString& operator+=(const std::u16string& text);  // every unit, zero units included
  TXString& operator+=(const char* text);
  TXString& operator+=(const unsigned char* pascal);
  TXString& operator+=(const char16_t* text);
  TXString& operator+=(char c);
  TXString& operator+=(unsigned char c);
  TXString& operator+=(char16_t c);
  TXString& operator+=(char32_t codePoint);  // above U+10FFFF: nothing
  TXString& operator<<(const char* text);
  TXString& operator<<(const unsigned char* pascal);
  TXString& operator<<(const char16_t* text);
  TXString& operator<<(char c);
  TXString& operator<<(unsigned char c);
  TXString& operator<<(char16_t c);
  TXString& operator<<(int value);
  TXString& operator<<(int64_t value);
  TXString& operator<<(unsigned int value);
  TXString& operator<<(uint64_t value);
  TXString& operator<<(long long value);
  TXString& operator<<(unsigned long long value);
  TXString& operator<<(double value);  // "%f"

  // Insertion before the unit at pos; at or past the end appends.
  TXString& Insert(size_t pos, const TXString& text);
  TXString& Insert(size_t pos, const char* text);
  TXString& Insert(size_t pos, const unsigned char* pascal);
  TXString& Insert(size_t pos, const char16_t* text);
  TXString& Insert(size_t pos, char c);
  TXString& Insert(size_t pos, unsigned char c);
  TXString& Insert(size_t pos, char16_t c);
  TXString& Insert(size_t pos, char32_t codePoint);  // above U+10FFFF: one "?"

  // Size and access.
  size_t GetLength() const { return fWide.size(); }
  size_t GetByteSize() const { return 2 * fWide.size(); }
  bool IsEmpty() const { return fWide.empty(); }
  size_t GetEncodingLength(TXStringEncoding encoding) const;
  TXString& SetLength(size_t length);
  TXString& SetLength(size_t length, char16_t fill);
  TXString& Truncate(size_t length);
  TXString& Clear();
  // Out of range: a reference to a module unit that is zeroed first.
  char16_t& operator[](int64_t index);
  char16_t& operator[](size_t index);
  char16_t& operator[](int index) { return (*this)[int64_t(index)]; }
  char16_t& operator[](unsigned int index) { return (*this)[size_t(index)]; }
  char16_t operator[](int64_t index) const { return GetAt(index); }
  char16_t operator[](size_t index) const { return GetAt(index); }
  char16_t operator[](int index) const { return GetAt(int64_t(index)); }
  char16_t operator[](unsigned int index) const { return GetAt(size_t(index)); }
  char16_t GetAt(int64_t index) const;
  char16_t GetAt(size_t index) const;
  char16_t GetAt(int index) const { return GetAt(int64_t(index)); }
  char16_t GetAt(unsigned int index) const { return GetAt(size_t(index)); }
  char16_t& Last();
  char16_t GetLast() const;
  TXString& SetAt(size_t index, char16_t unit);
  const char16_t* GetData() const { return fWide.c_str(); }
  char16_t* GetData() { return fWide.data(); }
  const char16_t* GetWCharPtr() const { return fWide.c_str(); }
  char16_t* GetWCharPtr() { return fWide.data(); }
  std::u16string GetStdWString() const;  // up to the first zero unit
  TXWideString& GetStdWStringRef() { return fWide; }
  const TXWideString& GetStdWStringRef() const { return fWide; }
  TXString& Delete(size_t pos, size_t count = 1);
  TXString& DeleteLast();
  void Swap(TXString& other);  // the wide texts; the narrow caches stay

  // Narrow output, through the narrow cache: a pointer stays valid until the
  // next narrow conversion of this object or its destruction.
  const char* GetCharPtr() const;
  const unsigned char* GetPascalString() const;
  std::string GetStdString(TXStringEncoding encoding = kTXEncodingUTF8) const;
  void CopyInto(char* buffer, size_t size, TXStringEncoding encoding = kTXEncodingUTF8) const;
  unsigned char* CopyIntoPascal(unsigned char* buffer, size_t size, TXStringEncoding encoding = kTXEncodingUTF8) const;
  void CopyInto(char16_t* buffer, size_t size) const;

  // Replaces the text by count bytes of the encoding.
  TXString& AssignEncoded(const char* bytes, size_t count, TXStringEncoding encoding);
  // The SDK's UTF-8 decoder; out has room for count units. Answers the number
  // of units written. Bad and cut-off bytes become "?".
  static size_t DecodeUTF8(const char* bytes, size_t count, char16_t* out);
  // NUL-terminated UTF-16 units (count of them before the terminator) up to
  // the first NUL as UTF-8, with U+FFFD for a surrogate without its partner,
  // into out of capacity bytes (three a unit and one more hold any text);
  // writes the terminator and answers the count of bytes before it.
  static size_t EncodeUTF8(const char16_t* units, size_t count, char* out, size_t capacity);

  // Surrogate clean-up.
  TXString& DropTrailingHighSurrogate();
  TXString& DropLeadingLowSurrogate();
  TXString& DropSplitSurrogates();
  bool IsSurrogatePairAt(size_t index) const;
  bool HasSurrogatePair() const;

  // Comparison.
  bool Equal(const TXString& other) const;
  bool EqualNoCase(const TXString& other) const;
  int Compare(const TXString& other) const;
  int CompareNoCase(const TXString& other) const;

  // Search; -1 when not found.
  int64_t Find(const TXString& pattern, size_t start = 0, bool ignoreCase = false) const;
  int64_t Find(char16_t unit, size_t start = 0, bool ignoreCase = false) const;
  int64_t Find(char c, size_t start = 0, bool ignoreCase = false) const;
  int64_t ReverseFind(const TXString& pattern, size_t start = npos, bool ignoreCase = false) const;
  int64_t ReverseFind(char16_t unit, size_t start = npos, bool ignoreCase = false) const;
  int64_t ReverseFind(char c, size_t start = npos, bool ignoreCase = false) const;
  int64_t FindOneOf(const TXString& set, size_t start = 0) const;
  int64_t ReverseFindOneOf(const TXString& set, size_t start = npos) const;
  int64_t FindNotOneOf(const TXString& set, size_t start = 0) const;
  int64_t ReverseFindNotOneOf(const TXString& set, size_t start = npos) const;

  // Substrings; split surrogate pairs at the cut ends are dropped.
  TXString Mid(size_t start, size_t count = npos) const;
  TXString Left(size_t count) const;
  TXString Right(size_t count) const;
  // The pieces between the characters of delimiters (out emptied first, no
  // trimming): empty inner pieces count, an empty last piece is dropped.
  void SplitAtAny(TXStringArray& out, const TXString& delimiters) const;
  // The irrigation code's name of the same split.
  void Split(TXStringArray& out, const TXString& delimiters) const { SplitAtAny(out, delimiters); }
  // The lines of the text: CR, LF, CR LF and LF CR each end one; a last
  // line without an end counts when it is not empty.
  void SplitLines(TXStringArray& out) const;

  // Transformations in place.
  TXString& MakeUpper();
  TXString& MakeLower();
  TXString& MakeReverse();
  TXString& TrimLeft();   // blanks and tabs only
  TXString& TrimRight();
  TXString& Trim();
  TXString& Replace(const TXString& find, const TXString& replacement, bool ignoreCase = false);
  TXString& NormalizeNFC();
  TXString& NormalizeNFD();

  // Numbers.
  int32_t atoi() const;
  int64_t atol() const;
  double atof() const;
  bool ToDouble(double& out) const;
  TXString& itoa(int64_t value);
  TXString& ftoa(double value);
  TXString& ftoa(double value, int precision);
  static TXString FromInt64(int64_t value);
  static TXString FromInt64Padded(int64_t value, int width, char16_t fill);
  static TXString FromDouble(double value);
  static TXString FromDouble(double value, int precision, bool fixed);
  static bool IsWhitespace(char16_t unit);
  static bool IsPunctuation(char16_t unit);

  // The system's wide print of one conversion directive with one 32-bit
  // value (CFormatString.h holds the formatter).
  static TXString FormatOne(const TXString& spec, uint32_t value);

 private:
  bool PrepareCharBuffer(TXStringEncoding encoding) const;
  void FreeNarrow() const;
  void AppendUTF8(const char* bytes, size_t count);
  void InsertUnits(size_t pos, const char16_t* units, size_t count);

  TXWideString fWide;
  mutable char* fNarrow = nullptr;
  mutable int32_t fNarrowCapacity = 0;
};

// The text slot of the host's argument records holds exactly one TXString.
static_assert(sizeof(TXString) == 56, "TXString fits the 56-byte text slot");

// Comparison: == and != ignore case (and need the same length); the
// ordering operators are the case-insensitive order of sorting.
bool operator==(const TXString& a, const TXString& b);
bool operator==(const TXString& a, const char* b);
bool operator==(const char* a, const TXString& b);
bool operator==(const TXString& a, const char16_t* b);
bool operator==(const char16_t* a, const TXString& b);
bool operator!=(const TXString& a, const TXString& b);
bool operator!=(const TXString& a, const char* b);
bool operator!=(const char* a, const TXString& b);
bool operator!=(const TXString& a, const char16_t* b);
bool operator!=(const char16_t* a, const TXString& b);
bool operator<(const TXString& a, const TXString& b);
bool operator<=(const TXString& a, const TXString& b);
bool operator>(const TXString& a, const TXString& b);
bool operator>=(const TXString& a, const TXString& b);

TXString operator+(const TXString& a, const TXString& b);
TXString operator+(const TXString& a, char16_t b);
TXString operator+(char16_t a, const TXString& b);
// The wide-text forms (operator+(const TXString&, const wchar_t*) and its
// mirror) are these char16_t ones: the system's texts are sequences of
// 16-bit units, and wchar_t is 32 bits on this build, so a wchar_t form
// would take texts of another unit size; a wide literal is written u"...".
TXString operator+(const TXString& a, const char16_t* b);
TXString operator+(const char16_t* a, const TXString& b);

// Texts outside TXString: narrow texts of a Windows code page and wide
// (UTF-16) texts, bounded copies and appends of C texts (zero-terminated) and
// Pascal texts (a length byte and up to 255 bytes), double-byte code pages,
// comparisons (ordinal, ignoring case, linguistic, "logical" with numbers by
// value) and splitting at dashes. Every function is stateless except for the
// two cached facts of the ANSI code page.
//
// A Pascal buffer of size s holds at most min(s - 1, 255) text bytes;
// positions inside a Pascal text count from 1, in a C text from 0.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"

namespace YDFC::Tools {

// Conversions; *written receives the count produced (it may be null).
bool NarrowToWide(uint32_t codePage, const char* bytes, size_t byteCount, char16_t* wide, size_t capacity,
                  size_t* written);
bool NarrowCStringToWide(uint32_t codePage, const char* text, char16_t* wide, size_t capacity, size_t* written);
bool PascalToWide(uint32_t codePage, const unsigned char* pascal, char16_t* wide, size_t capacity, size_t* written);
bool WideToNarrow(uint32_t codePage, const char16_t* wide, size_t unitCount, char* bytes, size_t capacity,
                  size_t* written);
bool WideToNarrowCString(uint32_t codePage, const char16_t* wide, char* bytes, size_t capacity, size_t* written);
bool WideToPascal(uint32_t codePage, const char16_t* wide, unsigned char* pascal, size_t size, size_t* written);
constexpr size_t SingleByteBufferSize(size_t units) { return units + 1; }
constexpr size_t MultiByteBufferSize(size_t units) { return 4 * units + 1; }
size_t WideTextLength(const char16_t* wide);

// Double-byte code pages (932 and 936 count as such).
bool IsDBCSCodePage();
uint32_t GetCachedACP();
// Forgets both cached facts, for when the host's ANSI code page setting
// changes while the module is loaded.
void ResetCachedCodePage();
// Byte kinds: 0 single (or illegal), 1 lead, 2 trail.
void ClassifyDBCSBytes(const unsigned char* bytes, int* kinds, size_t count);
// The buffer's last byte becomes its terminator; on a double-byte code page
// half a character before it goes too.
void TrimTrailingLeadByte(char* buffer, size_t size);
void TrimTrailingLeadBytePascal(unsigned char* pascal, size_t size);
// In place; script code -2 is the user's locale, any other the system's.
int UpperCaseNarrowText(char* text, int length, int16_t scriptCode);

// Bounded copies and appends; size is the target buffer's.
void CopyPascal(const unsigned char* source, unsigned char* target, size_t size);
size_t CStringToPascal(const char* text, unsigned char* target, size_t size);
void BytesToPascal(const void* bytes, size_t count, unsigned char* target, size_t size);
void PascalToCString(const unsigned char* pascal, char* target, size_t size);
void CopyTextTruncated(const char* text, char* target, size_t size);
void BytesToCString(const void* bytes, size_t count, char* target, size_t size);
void AppendPascalToPascal(unsigned char* target, const unsigned char* source, size_t size);
void AppendCStringToPascal(unsigned char* target, const char* text, size_t size);
void AppendBytesToPascal(unsigned char* target, const void* bytes, size_t count, size_t size);
void AppendPascalToCString(char* target, const unsigned char* pascal, size_t size);
void AppendCStringToCString(char* target, const char* text, size_t size);
void AppendBytesToCString(char* target, const void* bytes, size_t count, size_t size);
// target is a 256-byte Pascal buffer.
void PascalInsert(const unsigned char* source, unsigned char* target, size_t position);
void PascalDelete(unsigned char* pascal, size_t position, size_t count);
void CStringDelete(char* text, size_t position, size_t count);
void IntToPascalText(int64_t value, unsigned char* pascal, size_t size);
void IntToText(int64_t value, TXString& out);
void TextToInt(const unsigned char* pascal, int* out);

// Comparisons and splitting.
bool TextEqual(const TXString& a, const TXString& b);
bool TextEqualNoCase(const TXString& a, const TXString& b);
int TextCompare(const TXString& a, const TXString& b);
int TextCompareNoCase(const TXString& a, const TXString& b);
// flags: CompareStringW flags of the low byte (NORM_IGNORECASE, ...).
bool WideTextEqual(const char16_t* a, const char16_t* b, uint8_t flags);
bool WideTextEqualN(const char16_t* a, size_t lengthA, const char16_t* b, size_t lengthB, uint8_t flags);
int CompareTextLinguistic(const TXString& a, const TXString& b);
// Digit runs compare as numbers; empty texts sort last. neutralDashes: '-'
// and control characters weigh as '!'.
int CompareTextLogical(const TXString& a, const TXString& b, bool neutralDashes);
// At most four pieces; up to two dashes that open a piece belong to it.
void SplitAtDashes(const TXString& text, int& count, TXStringArray& pieces);
// bufferSize in bytes; the text is cut at a character boundary.
void CopyWideTextTruncated(const char16_t* text, char16_t* buffer, size_t bufferSize);
bool FindCharacterStop(const char16_t* text, size_t length, size_t limit, bool forward, size_t& position);

}  // namespace YDFC::Tools

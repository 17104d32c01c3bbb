// Free functions on texts and single 16-bit characters: splitting,
// classifying, escaping and matching. No state, no host calls. Whitespace is
// tab, line feed, carriage return and space.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"

// The parts between delimiter characters (any character of delimiters).
// Consecutive delimiters give empty parts; a trailing delimiter gives none.
void TokenizeString(const TXString& text, TXStringArray& out, const TXString& delimiters);
// As TokenizeString; delimiters between a quote and the next quote belong to
// the part, which keeps its quote characters.
void TokenizeStringQuoted(const TXString& text, TXStringArray& out, const TXString& delimiters, char16_t quote);
// CR, LF, CR LF and LF CR each end one line.
void SplitLines(const TXString& text, TXStringArray& out);

bool IsWhitespaceChar(char16_t c);
bool IsDigitChar(char16_t c);
bool IsAlphaChar(char16_t c);
bool IsWordChar(char16_t c);
// Starts with a digit, or with '-', '+' or '.' directly followed by one.
bool IsNumericText(const TXString& text);

char16_t ToLowerChar(char16_t c);
char16_t ToUpperChar(char16_t c);
char16_t SwapCaseChar(char16_t c);
char16_t HexDigitChar(uint32_t value, bool upperCase);
int32_t HexDigitValue(char16_t c);

// Letters, digits, underscore and characters from 256 up stay; everything else
// becomes "%" and two upper-case hexadecimal digits.
TXString PercentEncode(const TXString& text);
TXString PercentDecode(const TXString& text);
TXString CapitalizeWords(const TXString& text);
// Exact comparison; -1 when the pattern does not occur.
int64_t FindLast(const TXString& text, const TXString& pattern);
// "*" any run, "?" one character, letters ignoring ASCII case; greedy, it does
// not go back.
bool WildcardMatch(const TXString& text, const TXString& pattern);
void FormatByte(TXString& out, const TXString& format, const uint8_t& value);

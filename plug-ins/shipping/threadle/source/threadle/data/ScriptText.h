// Text utilities shared by program assembly and the node objects: indenting
// a script into a class body and back, names turned into identifiers, Python
// literals, the library path aliases, control-point identifiers and the
// module's saved settings.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace Threadle {

// Four spaces become a tab; every line starts with one more tab.
void IndentScript(TXString& text);
// Undoes IndentScript for a script whose lines all begin with a tab.
void UnindentScript(TXString& text);
// Each of thirty punctuation characters becomes "_"; a leading "_" becomes "X".
// The description dialogs call this MakeValidNodeName; the engine bridge
// that defines it names it MakeSafeIdentifier, and that name holds.
TXString MakeSafeIdentifier(const TXString& text);
// A name that a Python program can use as a class name: every ASCII
// character outside letters, digits and "_" becomes "_", and a name that
// starts with a digit gets a leading "X". A valid identifier comes back as it is.
TXString MakeValidIdentifier(const TXString& text);
// A leading run of digits, blanks and "_" that is not the whole text is
// dropped; a blank between two ASCII letters becomes "_".
TXString NormalizeName(const TXString& name);
TXString ReplaceCharBetweenLetters(const TXString& text, char16_t replacement, char16_t target);
TXString StripLeadingDigits(const TXString& text);
// Carriage return, line feed, tab and double quote as backslash escapes,
// backslashes first so that the text comes back as it was.
TXString EscapeForPythonString(const TXString& text);
// The text as a Python string literal between double quotes: backslash,
// quote, line breaks and every other control character escaped.
TXString PythonStringLiteral(const TXString& text);
// (index + 1) shifted left by 9 bits with the low 8 bits set.
int32_t ControlPointID(int32_t index);

// Saved settings of the category "Threadle".
TXString GetThreadleSetting(const char* name, const char* fallback);
void SetThreadleSetting(const char* name, const TXString& value);
int32_t GetDebugLevel();
bool IsLastRunCached();

// Library path aliases of node script paths ("[YD]/", "[Usr]/", "[UsrLib]/",
// "[YDLibDef]/"); an aliased file the host cannot find gives an empty text.
TXString ResolveLibraryPathAlias(const TXString& path);
bool HasLibraryDefaultAlias(const TXString& path);

// Reals equal within 1e-13: absolute near zero, relative elsewhere.
bool RealsEqual(double a, double b);

}  // namespace Threadle

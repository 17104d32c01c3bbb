/*
 * Turns names and scripts into text that a Python program can hold, and asks the host for saved
 * settings and library files. The text functions share no state: ReplaceAll carries both
 * directions of indenting, and NormalizeName ends in ReplaceCharBetweenLetters. The host functions
 * go through gSDK or QueryHost; when no answer comes, a setting falls back to the caller's default
 * and an aliased path to an empty text.
 */
#include "threadle/data/ScriptText.h"

#include <cmath>
#include <cstdio>

#include "HostFiling.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/data/HostQuery.h"

namespace Threadle {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The scan moves on by the length of find, so find must not be empty. Replaced text is not scanned
// again: with four blanks turned into a tab, nine blanks give two tabs and one blank.
void ReplaceAll(TXString& text, const TXString& find, const TXString& replacement) {
  // Exact (case-kept) replacement.
  TXString out;
  size_t i = 0;
  const size_t n = find.GetLength();
  while (i < text.GetLength()) {
    const int64_t at = text.Find(find, i);
    if (at < 0) break;
    out += text.Mid(i, size_t(at) - i);
    out += replacement;
    i = size_t(at) + n;
  }
  out += text.Mid(i);
  text = out;
}

}  // namespace

void IndentScript(TXString& text) {
  ReplaceAll(text, TXString("    "), TXString("\t"));
  TXString out("\t");
  const size_t n = text.GetLength();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = text.GetAt(i);
    out += TXString(std::u16string(1, c).c_str());
    // A carriage return followed by a line feed is one line break, so the tab waits for the line
    // feed: "a\r\nb" becomes "\ta\r\n\tb".
    if (c == u'\n' || (c == u'\r' && i + 1 < n && text.GetAt(i + 1) != u'\n')) out += TXString("\t");
  }
  text = out;
}

void UnindentScript(TXString& text) {
  ReplaceAll(text, TXString("    "), TXString("\t"));
  if (!text.IsEmpty() && text.GetAt(size_t(0)) == u'\t') text.Delete(0, 1);
  // One tab goes per line, since ReplaceAll does not look at its own output: "\n\t\tx" becomes
  // "\n\tx" and keeps its inner indent.
  ReplaceAll(text, TXString("\r\t"), TXString("\r"));
  ReplaceAll(text, TXString("\n\t"), TXString("\n"));
}

TXString MakeSafeIdentifier(const TXString& text) {
  static const char16_t kPunctuation[] = u"'<>/\\\":;!@#$%^&()-+[]{}.?*|,=`";
  TXString out = text;
  for (size_t i = 0; i < out.GetLength(); ++i)
    for (const char16_t* p = kPunctuation; *p; ++p)
      if (out[i] == *p) out[i] = u'_';
  // This also catches a "_" that the text had from the start: "(a)" becomes "_a_" and then "Xa_".
  // Blanks and leading digits stay.
  if (!out.IsEmpty() && out[size_t(0)] == u'_') out[size_t(0)] = u'X';
  return out;
}

TXString MakeValidIdentifier(const TXString& text) {
  TXString out = text;
  for (size_t i = 0; i < out.GetLength(); ++i) {
    const char16_t c = out[i];
    // Characters from 0x80 up pass unchanged, so accented and non-Latin letters survive.
    if (c < 0x80 && !IsAsciiLetter(c) && !IsDigit(c) && c != u'_') out[i] = u'_';
  }
  // The digit test comes after the replacement: "2 Walls" becomes "2_Walls" and then "X2_Walls".
  // An empty name becomes "X", so the result is never empty.
  if (out.IsEmpty() || IsDigit(out[size_t(0)])) out.Insert(0, "X");
  return out;
}

TXString NormalizeName(const TXString& name) {
  TXString out = name;
  size_t run = 0;
  while (run < out.GetLength() && (IsDigit(out[run]) || out[run] == u' ' || out[run] == u'_')) ++run;
  // A name made up only of such characters is kept, as dropping the run would leave nothing.
  // "01_My Wall 2" becomes "My Wall 2" and then "My_Wall 2"; the last blank stays because a digit
  // follows it.
  if (run > 0 && run < out.GetLength()) out.Delete(0, run);
  return ReplaceCharBetweenLetters(out, u'_', u' ');
}

TXString ReplaceCharBetweenLetters(const TXString& text, char16_t replacement, char16_t target) {
  TXString out = text;
  // The tests read the untouched text while the changes go into the copy, so one replacement
  // cannot affect the next. The bounds leave out the first and last characters, which have a
  // neighbour on one side only.
  for (size_t i = 1; i + 1 < out.GetLength(); ++i)
    if (text[i] == target && IsAsciiLetter(text[i - 1]) && IsAsciiLetter(text[i + 1])) out[i] = replacement;
  return out;
}

TXString StripLeadingDigits(const TXString& text) {
  size_t run = 0;
  while (run < text.GetLength() && IsDigit(text[run])) ++run;
  // Unlike NormalizeName, a text of digits alone comes back empty.
  return text.Mid(run);
}

// Backslashes stay as they are: the text may carry escapes of its own. Text
// from a document that goes into a program's source is made a literal with
// PythonStringLiteral, which escapes them too.
TXString EscapeForPythonString(const TXString& text) {
  TXString out;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    switch (const char16_t c = text[i]) {
      case u'\r': out += "\\r"; break;
      case u'\n': out += "\\n"; break;
      case u'\t': out += "\\t"; break;
      case u'"': out += "\\\""; break;
      default: out << c;
    }
  }
  return out;
}

TXString PythonStringLiteral(const TXString& text) {
  TXString out("\"");
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    switch (c) {
      case u'\\': out += "\\\\"; break;
      case u'"': out += "\\\""; break;
      case u'\r': out += "\\r"; break;
      case u'\n': out += "\\n"; break;
      case u'\t': out += "\\t"; break;
      default:
        // Two hex digits are enough for these codes: 0x1B is written as "\x1b", four characters
        // and the terminator in the buffer.
        if (c < 0x20 || c == 0x7F) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\x%02x", unsigned(c));
          out += buffer;
        } else if (c >= 0xD800 && c <= 0xDFFF && !(c <= 0xDBFF && i + 1 < text.GetLength() &&
                                                   text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)) {
          // A lone half of a surrogate pair cannot be written as UTF-8 source.
          out += "\\ufffd";
        } else {
          out << c;
          // The branch above has let through only a high half with its low half behind it, so both
          // are written here and the index steps past the second; otherwise the low half would be
          // met again and taken for a lone one.
          if (c >= 0xD800 && c <= 0xDBFF) out << text[++i];
        }
    }
  }
  out += "\"";
  return out;
}

// Index 0 gives 512 + 255 = 767 and index 1 gives 1024 + 255 = 1279, so neighbouring identifiers
// lie 512 apart.
int32_t ControlPointID(int32_t index) { return ((index + 1) << 9) | 255; }

TXString GetThreadleSetting(const char* name, const char* fallback) {
  TXString value;
  // The fallback serves both a missing host and a setting the host does not report; a saved value
  // comes back as it is, even if empty.
  if (!gSDK || !gSDK->GetSavedSetting(TXString("Threadle"), TXString(name), value)) return TXString(fallback);
  return value;
}

void SetThreadleSetting(const char* name, const TXString& value) {
  if (gSDK) gSDK->SetSavedSetting(TXString("Threadle"), TXString(name), value);
}

int32_t GetDebugLevel() { return GetThreadleSetting("DebugLevel", "0").atoi(); }

bool IsLastRunCached() { return GetThreadleSetting("LastRunCashed", "").EqualNoCase(TXString("true")); }

namespace {

struct Alias {
  const char* prefix;
  int32_t kind;
  bool user;
};
// Each prefix ends in "]/", so no entry is the beginning of another and their order does not
// matter. Kind and user are handed to the host's folder calls as they stand.
const Alias kAliases[] = {{"[YD]/", 1, false}, {"[Usr]/", 1, true}, {"[UsrLib]/", 13, true}, {"[YDLibDef]/", 191, false}};

TXString ForwardSlashes(const TXString& path) {
  TXString copy = path;
  for (size_t i = 0; i < copy.GetLength(); ++i)
    if (copy[i] == u'\\') copy[i] = u'/';
  return copy;
}

}  // namespace

// A path without an alias comes back with forward slashes only. With one, "[usr]\Nodes\a.py" first
// becomes "[usr]/Nodes/a.py", matches "[Usr]/" without regard to case, and leaves "Nodes/a.py" to
// be looked up in the host's folders.
TXString ResolveLibraryPathAlias(const TXString& path) {
  using namespace Yardlow::Filing;
  const TXString copy = ForwardSlashes(path);
  for (const Alias& alias : kAliases) {
    const TXString prefix(alias.prefix);
    if (copy.GetLength() < prefix.GetLength() || !copy.Left(prefix.GetLength()).EqualNoCase(prefix)) continue;
    const TXString rest = copy.Mid(prefix.GetLength());
    YCOMPtr<IFileIdentifier> file = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
    if (!file) return TXString();
    TXString full;
    if (file->SetInStandardFolder(alias.kind, alias.user, rest) == 0 && file->GetFileFullPath(full) == 0) return full;
    // The host may still know the file: in the folder of that kind, or in
    // any of its folders.
    YCOMPtr<IApplicationFolders> folders = QueryHost<IApplicationFolders>(IID_IApplicationFolders);
    if (!folders) return TXString();
    // The host hands this pointer out with a reference that must be released on each way out, as
    // no smart pointer holds it.
    IFileIdentifier* found = nullptr;
    if (folders->GetStandardFolderFile(alias.kind, rest, &found) != 0 || !found) {
      // A failed call may still have set the pointer; it is released before the next call writes
      // over it.
      if (found) found->Release();
      found = nullptr;
      if (folders->FindFileInHostFolders(rest, &found) != 0 && found) {
        found->Release();
        found = nullptr;
      }
    }
    if (!found) return TXString();
    if (found->GetFileFullPath(full) != 0) full.Clear();
    found->Release();
    return full;
  }
  return copy;
}

bool HasLibraryDefaultAlias(const TXString& path) {
  const TXString copy = ForwardSlashes(path);
  const TXString prefix("[YDLibDef]/");
  return copy.GetLength() >= prefix.GetLength() && copy.Left(prefix.GetLength()).EqualNoCase(prefix);
}

// The limit grows with the larger value: near 1000 it is 1e-10, so 1000 and 1000.00000000005 are
// equal. If either value is within 1e-13 of zero the limit is fixed, so 0 and 2e-13 differ.
// Not-a-number equals nothing, itself included.
bool RealsEqual(double a, double b) {
  const double d = std::fabs(a - b);
  if (std::fabs(a) <= 1e-13 || std::fabs(b) <= 1e-13) return d <= 1e-13;
  return d <= 1e-13 * std::max(std::fabs(a), std::fabs(b));
}

}  // namespace Threadle

/*
 * Classifies a text by its first character and derives from it the forms used in generated code
 * and captions: a default text, an identifier, an expression or a quoted literal. Both quoting
 * methods start from BaseText, so a variable reference is quoted by its default and not by its
 * name.
 */
#include "dialogbuilder/library/NameTools.h"

namespace DialogBuilder::Library {

// A lone "$" or "#" names nothing and counts as plain text, hence the length test.
bool CNameTools::IsVariable() const { return fText.GetLength() > 1 && fText.GetAt(0) == u'$'; }
bool CNameTools::IsWidthGroup() const { return fText.GetLength() > 1 && fText.GetAt(0) == u'#'; }

// "$w(Width)" gives "Width". With no "(" the result is empty; with no ")" after it, the rest of
// the text is taken.
TXString CNameTools::GetDefaultText() const {
  int64_t open = fText.Find(u'(');
  if (open < 0) return TXString();
  int64_t close = fText.Find(u')', size_t(open) + 1);
  if (close < 0) return fText.Mid(size_t(open) + 1);
  return fText.Mid(size_t(open) + 1, size_t(close - open - 1));
}

TXString CNameTools::GetIdentifier() const {
  TXString out;
  for (size_t i = 0; i < fText.GetLength(); ++i) {
    char16_t c = fText.GetAt(i);
    if (c == u'(') break;
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_') out << c;
  }
  return out;
}

TXString CNameTools::GetVariableName() const {
  if (IsVariable()) return fText.Mid(1);
  if (IsWidthGroup()) return TXString("_grpWidth_") + fText.Mid(1);
  return fText;
}

TXString CNameTools::GetStringExpression(const TXString& index) const {
  if (IsVariable()) return fText.Mid(1);
  return TXString("GetStr(") + index + TXString(")");
}

TXString CNameTools::GetSingleQuotedText() const {
  TXString out = BaseText();
  out.Replace(TXString("'"), TXString("''"));
  return out;
}

TXString CNameTools::GetDoubleQuotedText() const {
  TXString out = BaseText();
  // Backslashes go first; in the other order, those added before the quotes would be doubled too.
  out.Replace(TXString("\\"), TXString("\\\\"));
  out.Replace(TXString("\""), TXString("\\\""));
  return out;
}

TXString PadToLength(const TXString& text, size_t length) {
  TXString out = text;
  while (out.GetLength() < length) out << ' ';
  return out;
}

}  // namespace DialogBuilder::Library

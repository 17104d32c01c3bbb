// The scanner is written by hand, not with a regular-expression library: a
// definition is user text of any length, and backtracking matchers recurse
// per character. Each token kind keeps the exact meaning of the ECMAScript
// pattern it was defined by (see IsScriptSpace and IsLineTerminator).
#include "datamark/formula/formulalexer.h"

#include "datamark/formula/FormulaValues.h"
#include "datamark/utilities/FieldCodes.h"
#include "datamark/utilities/FieldRelations.h"

namespace Datamark::Formula {

namespace {

// What "." of a script pattern refuses.
bool IsLineTerminator(char16_t c) { return c == 0x0A || c == 0x0D || c == 0x2028 || c == 0x2029; }

// "\s" of a script pattern: the line terminators, the script's white space
// and the space separators of Unicode.
bool IsScriptSpace(char16_t c) {
  switch (c) {
    case 0x09: case 0x0B: case 0x0C: case 0x20: case 0xA0: case 0x1680:
    case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
      return true;
    default:
      return IsLineTerminator(c) || (c >= 0x2000 && c <= 0x200A);
  }
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

bool IsOperatorChar(char16_t c) {
  return c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'(' || c == u')';
}

}  // namespace

TXString WithoutHash(const TXString& text) {
  if (text.Find(u'#') < 0) return text;
  std::u16string out;
  for (char16_t c : text.GetStdWStringRef())
    if (c != u'#') out.push_back(c);
  return TXString(out.data(), out.size(), 1);
}

// ---------------------------------------------------------------------------
// Tokens

void CFormulaLexer::Tokenize() {
  std::u16string s(fText.GetStdWStringRef().begin(), fText.GetStdWStringRef().end());
  // The added dot is a sentinel. It is a token by itself, so the last real token ends before it,
  // and its own token is dropped after the loop. An empty definition thus gives no tokens, and
  // "a." becomes "a.." and keeps its own dot.
  s.push_back(u'.');
  const int64_t n = int64_t(s.size());
  // closeOf[i]: for a "#" at i, the "#" that closes the shortest ID there
  // (the first "#" after it with no line terminator between), else -1.
  std::vector<int64_t> closeOf(size_t(n), -1);
  int64_t nextMark = -1;  // the nearest "#" or line terminator after i
  // Scanning backwards finds the closing marks in one pass. For "#A#B#" the entries are 2 at 0, 4
  // at 2 and -1 at 4, so the tokens become the ID "#A#" and the bare string "B#".
  for (int64_t i = n - 1; i >= 0; --i) {
    if (s[size_t(i)] == u'#' && nextMark >= 0 && s[size_t(nextMark)] == u'#') closeOf[size_t(i)] = nextMark;
    if (s[size_t(i)] == u'#' || IsLineTerminator(s[size_t(i)])) nextMark = i;
  }
  // Tells where a bare string ends. A "#" without a partner does not stop it, and "->" needs no
  // test of its own because "-" is an operator character.
  auto startsOtherKind = [&](int64_t k) {
    if (k >= n) return true;
    char16_t c = s[size_t(k)];
    return IsScriptSpace(c) || (c == u'#' && closeOf[size_t(k)] >= 0) || c == u'.' || IsOperatorChar(c) || IsDigit(c);
  };

  int64_t pos = 0;
  while (pos < n) {
    char16_t c = s[size_t(pos)];
    LexerTokenType type;
    int64_t end = pos + 1;
    if (IsScriptSpace(c)) {
      type = eWhiteSpace;
      while (end < n && IsScriptSpace(s[size_t(end)])) ++end;
    } else if (c == u'#' && closeOf[size_t(pos)] >= 0) {
      type = eID;
      end = closeOf[size_t(pos)] + 1;
    } else if (c == u'.') {
      type = eAccessor;
    } else if (c == u'-' && pos + 1 < n && s[size_t(pos + 1)] == u'>') {
      // Tested before the operators, or "->" would be cut into the operator "-" and the bare
      // string ">".
      type = eArrow;
      end = pos + 2;
    } else if (IsOperatorChar(c)) {
      type = eOperator;
    } else if (IsDigit(c)) {
      type = eNumber;
      while (end < n && IsDigit(s[size_t(end)])) ++end;
    } else {
      type = eBareString;
      while (!startsOtherKind(end)) ++end;
    }
    fTokens.emplace_back(type, TXString(s.data() + pos, size_t(end - pos), 1), pos, end);
    pos = end;
  }
  if (!fTokens.empty() && fTokens.back().GetType() == eAccessor) fTokens.pop_back();
  fTokenized = true;
}

TokenList CFormulaLexer::GetTokens() {
  if (!fTokenized) Tokenize();
  return fTokens;
}

// ---------------------------------------------------------------------------
// Elements

void CFormulaElement::AddToken(const CLexerToken& token, bool main) { (main ? fTokens : fRelation).push_back(token); }

void CFormulaElement::AddTokens(TokenList::const_iterator first, TokenList::const_iterator last, bool main) {
  (main ? fTokens : fRelation).insert((main ? fTokens : fRelation).end(), first, last);
}

void CFormulaElement::SetUnitFormatToken(const CLexerToken& token) { fUnitFormat = token; }

void CFormulaElement::SetTokenText(const TXString& text, size_t index, bool main) {
  TokenList& list = main ? fTokens : fRelation;
  if (index < list.size()) list[index].SetText(text);
}

TXString CFormulaElement::GetTokenText(size_t index, bool main, bool keepHash) const {
  const TokenList& list = main ? fTokens : fRelation;
  if (index >= list.size()) return TXString();
  return keepHash ? list[index].GetText() : WithoutHash(list[index].Text());
}

// Names in a path alternate with accessors, hence the step of two: "#A#.#B#" fills names 0 and 1
// from tokens 0 and 2 and leaves name 2 empty. A number is read token by token, so "3.14" gives
// "3", "." and "14".
void CFormulaElement::GetNames(TXString names[3], bool keepHash) const {
  bool number = fKind == eNumberElement;
  for (size_t i = 0; i < 3; ++i) names[i] = GetTokenText(number ? i : 2 * i, true, keepHash);
}

void CFormulaElement::GetRelationNames(TXString names[3], bool keepHash) const {
  for (size_t i = 0; i < 3; ++i) names[i] = GetTokenText(2 * i, false, keepHash);
}

// Cuts at the first two underscores only: "#u_2_1#" gives "u", "2" and "1", and a further
// underscore stays in the mark. Absent parts come back cleared, not as the caller passed them in.
void CFormulaElement::SplitUnitFormat(TXString& unit, TXString& precision, TXString& mark) const {
  TXString text = WithoutHash(fUnitFormat.Text());
  int64_t first = text.Find(u'_');
  if (first < 0) {
    unit = text;
    precision.Clear();
    mark.Clear();
    return;
  }
  unit = text.Left(size_t(first));
  TXString rest = text.Mid(size_t(first) + 1);
  int64_t second = rest.Find(u'_');
  if (second < 0) {
    precision = rest;
    mark.Clear();
  } else {
    precision = rest.Left(size_t(second));
    mark = rest.Mid(size_t(second) + 1);
  }
}

UnitFormat CFormulaElement::GetUnitFormat() const {
  TXString unit, precision, mark;
  SplitUnitFormat(unit, precision, mark);
  UnitFormat format;
  format.unit = FindUnit(unit);
  format.precision = int16_t(precision.atoi());
  format.showUnitMark = mark.atoi() != 0;
  return format;
}

// The fallback is all or nothing: once the element has a unit format text, none of the passed
// values is used. The braces follow the member order of UnitFormat, which is not the parameter
// order.
UnitFormat CFormulaElement::GetUnitFormatOr(int32_t unit, int16_t precision, bool showUnitMark) const {
  if (fUnitFormat.Text().IsEmpty()) return UnitFormat{showUnitMark, precision, unit};
  return GetUnitFormat();
}

// The start alone decides, so a range that begins before from keeps its end too. With from 10 and
// delta 3, 12 to 15 becomes 15 to 18 while 8 to 11 stays. A start of -1 marks a token that was
// never placed, such as an absent unit format, and is left alone.
void CFormulaElement::ShiftPositions(int64_t delta, int64_t from) {
  if (fStart >= from) {
    fStart += delta;
    fEnd += delta;
  }
  auto shift = [&](CLexerToken& t) {
    if (t.GetStart() != -1 && t.GetStart() >= from) {
      t.SetStart(t.GetStart() + delta);
      t.SetEnd(t.GetEnd() + delta);
    }
  };
  shift(fUnitFormat);
  for (auto& t : fTokens) shift(t);
  for (auto& t : fRelation) shift(t);
}

// Wraps an element that is already grouped. With fGrouped set, GetElements returns it at once and
// never looks at the text, which is not set here.
CFormulaLexer::CFormulaLexer(const CFormulaElement& element) : fElements{element}, fTokenized(false), fGrouped(true) {}

namespace {

// The length of a path of one to three IDs starting at i (0 when token i is
// no ID).
size_t PathLength(const TokenList& t, size_t i) {
  if (i >= t.size() || t[i].GetType() != eID) return 0;
  // The length counts tokens, accessors included, so it is 1, 3 or 5. A fourth ID is left over: in
  // "#A#.#B#.#C#.#D#" the last dot becomes text and "#D#" a reference of its own.
  size_t length = 1;
  for (int pair = 0; pair < 2; ++pair) {
    size_t k = i + length;
    if (k + 1 < t.size() && t[k].GetType() == eAccessor && t[k + 1].GetType() == eID)
      length += 2;
    else
      break;
  }
  return length;
}

CFormulaElement Reference(const TokenList& t, size_t i, size_t length) {
  CFormulaElement e(t.begin() + int64_t(i), t.begin() + int64_t(i + length), eReferenceElement);
  e.SetStart(t[i].GetStart());
  e.SetEnd(t[i + length - 1].GetEnd());
  return e;
}

}  // namespace

// Appends to fElements without clearing it, so it must run just once; fGrouped guards that. Each
// case has to move i past the tokens it used, or the loop would not end.
void CFormulaLexer::Group(KDObjectHandle tag, KDObjectHandle taggedObject) {
  const TokenList& t = fTokens;
  size_t i = 0;
  while (i < t.size()) {
    const CLexerToken& token = t[i];
    switch (token.GetType()) {
      case eWhiteSpace:
      case eAccessor:
      case eBareString: {
        std::u16string merged;
        merged.assign(token.Text().GetStdWStringRef().begin(), token.Text().GetStdWStringRef().end());
        size_t k = i + 1;
        while (k < t.size() &&
               (t[k].GetType() == eWhiteSpace || t[k].GetType() == eAccessor || t[k].GetType() == eBareString)) {
          merged.append(t[k].Text().GetStdWStringRef().begin(), t[k].Text().GetStdWStringRef().end());
          ++k;
        }
        // White space stays a space element only when it stands alone between other kinds; next to
        // text or a dot it merges into the text. The parser can then skip the blanks in "1 + 2"
        // yet keep the one in "a b".
        bool space = token.GetType() == eWhiteSpace && k == i + 1;
        CFormulaElement e;
        e.SetKind(space ? eSpaceElement : eTextElement);
        e.AddToken(CLexerToken(space ? eWhiteSpace : eBareString, TXString(merged.data(), merged.size(), 1), 0, 0), true);
        e.SetStart(token.GetStart());
        e.SetEnd(t[k - 1].GetEnd());
        fElements.push_back(std::move(e));
        i = k;
        break;
      }
      case eID: {
        size_t length = PathLength(t, i);
        CFormulaElement e = Reference(t, i, length);
        i += length;
        // A unit format is an ID that follows the path with no accessor between, as in
        // "#A#.#B##u_2#". One that IsUnitModifierToken refuses starts the next reference instead.
        if (i < t.size() && t[i].GetType() == eID && Utilities::IsUnitModifierToken(t[i].Text())) {
          e.SetUnitFormatToken(t[i]);
          e.SetEnd(t[i].GetEnd());
          ++i;
        }
        fElements.push_back(std::move(e));
        break;
      }
      case eArrow: {
        size_t length = PathLength(t, i + 1);
        bool attached = false;
        // The arrow binds only to a reference directly before it, so even one blank in front
        // leaves it as text, as does a missing tag.
        if (length > 0 && !fElements.empty() && fElements.back().GetKind() == eReferenceElement && tag) {
          TokenList target(t.begin() + int64_t(i + 1), t.begin() + int64_t(i + 1 + length));
          if (Utilities::AcceptsRelationTarget(tag, taggedObject, target)) {
            CFormulaElement& last = fElements.back();
            last.AddTokens(target.begin(), target.end(), false);
            last.SetEnd(target.back().GetEnd());
            attached = true;
          }
        }
        if (!attached) {
          CFormulaElement arrow(t.begin() + int64_t(i), t.begin() + int64_t(i + 1), eTextElement);
          arrow.SetStart(token.GetStart());
          arrow.SetEnd(token.GetEnd());
          fElements.push_back(std::move(arrow));
          if (length > 0) fElements.push_back(Reference(t, i + 1, length));
        }
        // Both outcomes consume the arrow and its whole path, which is 0 long when no ID follows.
        i += 1 + length;
        break;
      }
      case eOperator: {
        CFormulaElement e(t.begin() + int64_t(i), t.begin() + int64_t(i + 1), eOperatorElement);
        e.SetStart(token.GetStart());
        e.SetEnd(token.GetEnd());
        fElements.push_back(std::move(e));
        ++i;
        break;
      }
      case eNumber: {
        size_t length = 1;
        // A dot is a decimal point only between two numbers: "3." is the number 3 and a text, and
        // "1.2.3" becomes 1.2, the text "." and 3.
        if (i + 2 < t.size() && t[i + 1].GetType() == eAccessor && t[i + 2].GetType() == eNumber) length = 3;
        CFormulaElement e(t.begin() + int64_t(i), t.begin() + int64_t(i + length), eNumberElement);
        e.SetStart(token.GetStart());
        e.SetEnd(t[i + length - 1].GetEnd());
        fElements.push_back(std::move(e));
        i += length;
        break;
      }
    }
  }
  fGrouped = true;
}

ElementList CFormulaLexer::GetElements(KDObjectHandle tag, KDObjectHandle taggedObject) {
  // The first call fixes the grouping; a later call with another tag gets the same elements, even
  // though relations were accepted for the first one.
  if (fGrouped) return fElements;
  GetTokens();
  Group(tag, taggedObject);
  return fElements;
}

}  // namespace Datamark::Formula

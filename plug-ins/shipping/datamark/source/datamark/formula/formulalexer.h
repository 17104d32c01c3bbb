// The first two stages of the formula engine: cutting a field definition into
// tokens and grouping the tokens into elements (text, white space, numbers,
// operators and references of up to three IDs).
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"

namespace Datamark::Formula {

enum LexerTokenType : int32_t {
  eWhiteSpace = 0,
  eID = 1,
  eAccessor = 2,
  eArrow = 3,
  eOperator = 4,
  eNumber = 5,
  eBareString = 6,
};

class CLexerToken {
 public:
  CLexerToken() = default;
  CLexerToken(LexerTokenType type, const TXString& text, int64_t start, int64_t end)
      : fType(type), fText(text), fStart(start), fEnd(end) {}

  LexerTokenType GetType() const { return fType; }
  TXString GetText() const { return fText; }
  const TXString& Text() const { return fText; }
  int64_t GetStart() const { return fStart; }
  int64_t GetEnd() const { return fEnd; }
  void SetType(LexerTokenType type) { fType = type; }
  void SetText(const TXString& text) { fText = text; }
  void SetStart(int64_t start) { fStart = start; }
  void SetEnd(int64_t end) { fEnd = end; }

 private:
  LexerTokenType fType = eBareString;
  TXString fText;
  int64_t fStart = -1;
  int64_t fEnd = -1;
};

using TokenList = std::vector<CLexerToken>;

enum FormulaElementKind : int32_t {
  eSpaceElement = 0,
  eTextElement = 1,
  eReferenceElement = 2,
  eNumberElement = 3,
  eOperatorElement = 4,
};

struct UnitFormat {
  bool showUnitMark = false;
  int16_t precision = 0;
  int32_t unit = 0;
};

class CFormulaElement {
 public:
  CFormulaElement() = default;
  CFormulaElement(TokenList::const_iterator first, TokenList::const_iterator last, FormulaElementKind kind)
      : fKind(kind), fTokens(first, last) {}

  FormulaElementKind GetKind() const { return fKind; }
  void SetKind(FormulaElementKind kind) { fKind = kind; }
  int64_t GetStart() const { return fStart; }
  int64_t GetEnd() const { return fEnd; }
  void SetStart(int64_t start) { fStart = start; }
  void SetEnd(int64_t end) { fEnd = end; }

  TokenList GetTokens() const { return fTokens; }
  TokenList GetRelationTokens() const { return fRelation; }
  const TokenList& Tokens() const { return fTokens; }
  const TokenList& RelationTokens() const { return fRelation; }
  void AddToken(const CLexerToken& token, bool main);
  void AddTokens(TokenList::const_iterator first, TokenList::const_iterator last, bool main);

  const CLexerToken& GetUnitFormatToken() const { return fUnitFormat; }
  void SetUnitFormatToken(const CLexerToken& token);

  void SetTokenText(const TXString& text, size_t index, bool main);
  TXString GetTokenText(size_t index, bool main, bool keepHash) const;
  // Names 0, 1, 2 of a reference (tokens 0, 2, 4; of a number 0, 1, 2).
  void GetNames(TXString names[3], bool keepHash) const;
  void GetRelationNames(TXString names[3], bool keepHash) const;

  void SplitUnitFormat(TXString& unit, TXString& precision, TXString& mark) const;
  UnitFormat GetUnitFormat() const;
  UnitFormat GetUnitFormatOr(int32_t unit, int16_t precision, bool showUnitMark) const;

  void ShiftPositions(int64_t delta, int64_t from);

 private:
  int64_t fStart = 0;
  int64_t fEnd = 0;
  FormulaElementKind fKind = eTextElement;
  TokenList fTokens;
  CLexerToken fUnitFormat;
  TokenList fRelation;
};

using ElementList = std::vector<CFormulaElement>;

// Every "#" of a text removed.
TXString WithoutHash(const TXString& text);

// Its callers' list of data tag services names this FormulaLexer, and the lexer with its token
// lists ParsedFormula; the data tag's own text names it CFormulaLexer. The two texts differ and the
// data tag's defines it.
class CFormulaLexer {
 public:
  explicit CFormulaLexer(const TXString& definition) : fText(definition) {}
  explicit CFormulaLexer(const CFormulaElement& element);

  const TXString& GetText() const { return fText; }
  TokenList GetTokens();
  ElementList GetElements(KDObjectHandle tag, KDObjectHandle taggedObject);

 private:
  void Tokenize();
  void Group(KDObjectHandle tag, KDObjectHandle taggedObject);

  TXString fText;
  TokenList fTokens;
  ElementList fElements;
  bool fTokenized = false;
  bool fGrouped = false;
};

}  // namespace Datamark::Formula

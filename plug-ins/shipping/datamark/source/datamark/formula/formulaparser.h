// The last stage of the formula engine: the text one field definition shows
// for one tag, with its references resolved and its arithmetic computed.
#pragma once

#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "datamark/formula/FormulaValues.h"
#include "datamark/formula/formulalexer.h"

namespace Datamark::Formula {

enum FormulaItemType : int32_t { eSpaceItem = 0, eValueItem = 1, eOperatorItem = 2, eNumberItem = 3, eTextItem = 4 };

struct CFormulaItem {
  FormulaItemType type = eTextItem;
  CFormulaValue value;
};

using ItemList = std::vector<CFormulaItem>;

// The tagged object of a tag: the object the tag is associated with; null
// when it has none.
using TaggedObjectFinder = KDObjectHandle (*)(KDObjectHandle tag);

// Its callers' list of data tag services names this FormulaEvaluator (tag, parsed formula) with
// FormulaEvaluator::Evaluate; the data tag's own text names it CFormulaParser (lexer, tag) with
// GetText. The two texts differ and the data tag's defines it.
class CFormulaParser {
 public:
  CFormulaParser(const CFormulaLexer& lexer, KDObjectHandle tag);
  CFormulaParser(const CFormulaElement& element, KDObjectHandle tag);

  TXString GetText();
  CQuantity GetNumericResult() const { return fNumericResult; }

  // The tagged object's look-up; the tag object sets it.
  static void SetTaggedObjectFinder(TaggedObjectFinder finder);

  CFormulaValue EvaluateReference(const CFormulaElement& element, int32_t pass, uint8_t flags[2]);
  // The text of the arithmetic run from first; end is where the run ended.
  TXString EvaluateExpression(size_t first, size_t& end);
  bool ToPostfix(size_t first, size_t& end, std::vector<size_t>& output);

 private:
  KDObjectHandle fTag;
  KDObjectHandle fTaggedObject;
  CFormulaLexer fLexer;
  TXString fText;
  bool fEvaluated = false;
  CQuantity fNumericResult;
  ItemList fItems;  // of the pass being rendered
};

}  // namespace Datamark::Formula

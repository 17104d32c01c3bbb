/*
 * Turns a definition into the text shown for a tag. GetText makes items of the lexer's elements,
 * resolving references on the way, then walks them: arithmetic runs go through EvaluateExpression,
 * which has ToPostfix order them and computes them on a stack, and other items are appended as
 * text. References with several values make it repeat this pass by pass, one line each. The two
 * arithmetic methods index into fItems, which holds the current pass. The constructors look up the
 * tagged object, so the finder must be set before a parser is made.
 */
#include "datamark/formula/formulaparser.h"

#include <memory>

#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/formula/FunctionCodes.h"

namespace Datamark::Formula {

namespace {

KDObjectHandle NoTaggedObject(KDObjectHandle) { return nullptr; }
TaggedObjectFinder gFindTaggedObject = &NoTaggedObject;

int Precedence(char16_t op) { return op == u'*' || op == u'/' ? 2 : op == u'+' || op == u'-' ? 1 : 0; }

char16_t FirstChar(const CFormulaItem& item) { return item.value.text.IsEmpty() ? u'\0' : item.value.text.GetAt(size_t(0)); }

bool StartsRun(const CFormulaItem& item) {
  return item.type == eOperatorItem || item.type == eNumberItem || item.value.quantity.valid;
}

CFormulaValue TextOf(const CFormulaElement& element) {
  CFormulaValue v;
  v.kind = eTextValue;
  v.text = element.GetTokenText(0, true, false);
  return v;
}

}  // namespace

void CFormulaParser::SetTaggedObjectFinder(TaggedObjectFinder finder) {
  gFindTaggedObject = finder ? finder : &NoTaggedObject;
}

CFormulaParser::CFormulaParser(const CFormulaLexer& lexer, KDObjectHandle tag)
    : fTag(tag), fTaggedObject(tag ? gFindTaggedObject(tag) : nullptr), fLexer(lexer) {}

CFormulaParser::CFormulaParser(const CFormulaElement& element, KDObjectHandle tag)
    : fTag(tag), fTaggedObject(tag ? gFindTaggedObject(tag) : nullptr), fLexer(element) {}

CFormulaValue CFormulaParser::EvaluateReference(const CFormulaElement& element, int32_t pass, uint8_t flags[2]) {
  CFormulaValue value;
  TXString names[3];
  element.GetNames(names, true);
  std::unique_ptr<CFormulaParserHelper> helper;
  // The order of the tests matters. A function code wins over any path shape, up to two names mean
  // a record field, and three names whose first two are equal, ignoring case, mean a property:
  // "#A#.#a#.#X#" asks for "#X#" of "#A#".
  if (IsFunctionCode(names[0]))
    helper = std::make_unique<CFormulaParserHelper>(names[0]);
  else if (names[2].IsEmpty())
    helper = std::make_unique<CFormulaParserHelper>(names[0], names[1], eRecordFieldMode);
  else if (names[0].EqualNoCase(names[1]))
    helper = std::make_unique<CFormulaParserHelper>(names[0], names[2], eIfcPropertyMode);
  else
    helper = std::make_unique<CFormulaParserHelper>(names[0], names[1], names[2]);
  helper->SetNamesCarryHash(true);
  helper->SetForEvaluator(true);
  helper->Evaluate(fTaggedObject, fTag, pass, flags, value);
  CQuantity& q = value.quantity;
  if (q.kind != eScalar) {
    UnitFormat format = element.GetUnitFormatOr(q.unit, q.precision, q.showUnitMark);
    q.unit = format.unit;
    q.precision = format.precision;
    q.showUnitMark = format.showUnitMark;
  }
  q.documentUnits = q.unit == 0;
  return value;
}

// Orders a run by precedence; output holds indices into fItems, so 2+3*4 comes out as 2 3 4 * +.
// The first item that is neither a valid quantity, an operator nor a space ends the run. Only a
// ")" without a partner returns false; a "(" left open reaches the output, where
// EvaluateExpression rejects it.
bool CFormulaParser::ToPostfix(size_t first, size_t& end, std::vector<size_t>& output) {
  std::vector<size_t> stack;
  bool trailingSpace = false;
  size_t i = first;
  for (; i < fItems.size(); ++i) {
    const CFormulaItem& item = fItems[i];
    if (item.value.quantity.valid) {
      trailingSpace = false;
      output.push_back(i);
    } else if (item.type == eOperatorItem) {
      trailingSpace = false;
      char16_t op = FirstChar(item);
      if (op == u'(') {
        stack.push_back(i);
      } else if (op == u')') {
        bool matched = false;
        while (!stack.empty()) {
          size_t top = stack.back();
          stack.pop_back();
          if (FirstChar(fItems[top]) == u'(') {
            matched = true;
            break;
          }
          output.push_back(top);
        }
        if (!matched) {
          end = i + 1;
          return false;
        }
      } else {
        // Popping on equal precedence makes operators group from the left: 8-3-2 is 3, not 7.
        while (!stack.empty() && FirstChar(fItems[stack.back()]) != u'(' &&
               Precedence(FirstChar(fItems[stack.back()])) >= Precedence(op)) {
          output.push_back(stack.back());
          stack.pop_back();
        }
        stack.push_back(i);
      }
    } else if (item.type == eSpaceItem) {
      trailingSpace = true;
    } else {
      break;
    }
  }
  while (!stack.empty()) {
    output.push_back(stack.back());
    stack.pop_back();
  }
  // A space after the last operand is given back for the caller to print; inside the run it would
  // vanish with the computed result.
  end = trailingSpace ? i - 1 : i;
  return true;
}

TXString CFormulaParser::EvaluateExpression(size_t first, size_t& end) {
  std::vector<size_t> postfix;
  bool ok = ToPostfix(first, end, postfix);
  CQuantity result;
  if (ok) {
    std::vector<CQuantity> stack;
    for (size_t index : postfix) {
      const CFormulaItem& item = fItems[index];
      if (item.value.quantity.valid) {
        stack.push_back(item.value.quantity);
        continue;
      }
      char16_t op = FirstChar(item);
      // There is no unary sign: "-5" finds one operand, fails here and is printed as written.
      if (!(op == u'+' || op == u'-' || op == u'*' || op == u'/') || stack.size() < 2) {
        ok = false;
        break;
      }
      // The right operand was pushed last and so comes off first; subtraction and division depend
      // on it.
      CQuantity right = stack.back();
      stack.pop_back();
      CQuantity left = stack.back();
      stack.pop_back();
      if (!left.valid || !right.valid) {
        ok = false;
        break;
      }
      stack.push_back(op == u'+'   ? left.Add(right)
                      : op == u'-' ? left.Subtract(right)
                      : op == u'*' ? left.Multiply(right)
                                   : left.Divide(right));
    }
    ok = ok && stack.size() == 1 && stack.back().valid;
    if (ok) result = stack.back();
  }
  if (ok) {
    // The first computed run gives the numeric result. A second one clears valid, so a text with
    // two computed numbers reports none; recorded stays set from the first.
    if (!fNumericResult.recorded) {
      fNumericResult = result;
      fNumericResult.recorded = true;
    } else {
      fNumericResult.valid = false;
    }
    return result.ToText();
  }
  // A run that cannot be computed falls back to its items in order, blanks included: "2 3" leaves
  // two values on the stack and stays "2 3".
  TXString text;
  for (size_t i = first; i < end && i < fItems.size(); ++i)
    text += fItems[i].value.quantity.valid ? fItems[i].value.quantity.ToText() : fItems[i].value.text;
  fNumericResult.valid = false;
  return text;
}

TXString CFormulaParser::GetText() {
  if (fEvaluated) return fText;
  bool done = false;
  // Pass 1 is always rendered. A later pass is rendered only while there are multi-valued
  // references and each of them still finds a value: with lists of 3 and 2 values the text has two
  // lines, and pass 3 ends the loop.
  for (int32_t pass = 1; !done; ++pass) {
    ElementList elements = fLexer.GetElements(fTag, fTaggedObject);
    fItems.clear();
    fItems.reserve(elements.size());
    bool someMulti = false, allFound = true;
    for (const CFormulaElement& element : elements) {
      CFormulaItem item;
      switch (element.GetKind()) {
        case eReferenceElement: {
          uint8_t flags[2] = {0, 0};
          item.type = eValueItem;
          item.value = EvaluateReference(element, pass, flags);
          if (flags[0]) {
            someMulti = true;
            if (!flags[1]) allFound = false;
          }
          break;
        }
        case eNumberElement: {
          TXString joined;
          for (const CLexerToken& t : element.Tokens()) joined += t.Text();
          item.type = eNumberItem;
          item.value.kind = eRealValue;
          item.value.quantity = CQuantity::FromText(joined, eScalar, 0, 0, false, 0, true);
          break;
        }
        case eSpaceElement:
          item.type = eSpaceItem;
          item.value = TextOf(element);
          break;
        case eOperatorElement:
          item.type = eOperatorItem;
          item.value = TextOf(element);
          break;
        default:
          item.type = eTextItem;
          item.value = TextOf(element);
          break;
      }
      fItems.push_back(std::move(item));
    }
    if (pass == 1) {
      if (!someMulti) done = true;
    } else if (someMulti && allFound) {
      fText += "\r";
    } else {
      break;
    }
    size_t i = 0;
    while (i < fItems.size()) {
      if (StartsRun(fItems[i])) {
        size_t end = i + 1;
        fText += EvaluateExpression(i, end);
        // A run may end at its own first item; stepping on by one then keeps the loop from
        // standing still.
        i = end > i ? end : i + 1;
      } else {
        fText += fItems[i].value.text;
        fNumericResult.valid = false;
        ++i;
      }
    }
  }
  fItems.clear();
  fEvaluated = true;
  return fText;
}

}  // namespace Datamark::Formula

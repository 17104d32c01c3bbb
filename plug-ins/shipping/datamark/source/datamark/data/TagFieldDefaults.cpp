/*
 * Turns the linked texts of a layout into a flat list of entries, lets rows of that list be read
 * and changed, and writes the result back to the links. Two vectors carry the state: fEntries
 * holds the pieces of the texts in order, and fRows holds the indices of those pieces that a user
 * may edit. AddTextItem fills both, the row methods go through fRows, and edits stay in fEntries
 * until Commit saves them. Entries are only ever appended, so the stored indices remain valid.
 */
#include "datamark/data/TagFieldDefaults.h"

#include "TXResourceString.h"
#include "TXStringArray.h"
#include "datamark/data/LettersIndexData.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FieldCodes.h"
#include "datamark/utilities/Sequences.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace Datamark::Data {

namespace {

using Interfaces::CDatamarkText;

// Host list 2103: 6 is the word for true, 7 the word for false.
TXString BooleanWord(bool value) { return TXIndexedResourceString(2103, value ? 6 : 7, 1).GetText(); }

// The next value of a code: after its last "_", without the closing "#".
TXString NextPart(const TXString& code) {
  const int64_t last = code.ReverseFind(u'_');
  if (last < 0 || int64_t(code.GetLength()) - 1 <= last + 1) return TXString();
  // With 10 characters and the last "_" at 6, this takes 10 - 1 - 7 = 2 characters from position
  // 7: "_12#" gives "12". A code ending in "_#" has already returned empty above.
  return code.Mid(size_t(last + 1), code.GetLength() - 1 - size_t(last + 1));
}

// Replaces the first occurrence only and skips exactly two characters, so the mark must be two
// long, like "%1".
TXString Replaced(TXString text, const char* mark, const TXString& by) {
  const int64_t at = text.Find(TXString(mark));
  if (at < 0) return text;
  return text.Left(size_t(at)) + by + text.Mid(size_t(at) + 2);
}

}  // namespace

void CTagFieldDefaults::AddTextItem(KDObjectHandle textBlock) {
  if (!textBlock) return;
  const TXString shown = YDFC::YDObjects::YDTextBlockObj(textBlock).GetText();
  const TXString labelFormat(TXModuleStringResource("DlgDatamarkSettings", "DefaultValueLabelFormat", 1));
  CDatamarkText link(textBlock);
  if (link.HasIncrementingValue()) {
    std::vector<size_t> sequences;
    // Every token becomes an entry, plain text included, because Commit rebuilds the whole formula
    // from them. Only the "#INC_" tokens also get a row.
    for (const Formula::CLexerToken& token : Formula::CFormulaLexer(link.GetFormula()).GetTokens()) {
      Entry e;
      e.textItem = textBlock;
      e.value = token.GetText();
      if (e.value.Find(TXString("#INC_")) >= 0) {
        e.kind = eIncrementingValue;
        e.label = shown;
        const int32_t kind = Utilities::KindOfCode(e.value);
        e.sequenceKind = kind < 0 ? 0 : kind;
        // The index is taken before the entry is appended, so it is the place the entry is about
        // to get.
        sequences.push_back(fEntries.size());
        fRows.push_back(fEntries.size());
      }
      fEntries.push_back(e);
    }
    // A single sequence keeps the bare text as its label; several from one block are numbered from
    // 1 to tell their rows apart.
    if (sequences.size() > 1) {
      int ordinal = 0;
      for (size_t i : sequences) {
        TXString number;
        number << ++ordinal;
        fEntries[i].label = Replaced(Replaced(labelFormat, "%1", shown), "%2", number);
      }
    }
  } else if (link.IsEnabled() && !link.IsCalculated()) {
    // One entry stands for the whole block here. A calculated or disabled link without
    // incrementing values adds nothing.
    Entry e;
    e.textItem = textBlock;
    e.label = shown;
    e.value = link.GetValue();
    e.kind = eDefinedField;
    e.dataType = link.GetDataType();
    e.fieldStyle = link.GetFieldStyle();
    e.fieldAccuracy = link.GetFieldAccuracy();
    e.choices = link.GetChoices();
    fRows.push_back(fEntries.size());
    fEntries.push_back(e);
  }
}

// On false, label and value are left as the caller passed them.
bool CTagFieldDefaults::GetRow(size_t row, TXString& label, TXString& value) const {
  const Entry* e = RowEntry(row);
  if (!e) return false;
  label = e->label;
  if (e->kind == eIncrementingValue)
    value = NextPart(e->value);
  else if (e->kind == eDefinedField && e->dataType == Interfaces::eBooleanField)
    value = BooleanWord(e->value.Equal(TXString("True")));
  else
    value = e->value;
  return true;
}

bool CTagFieldDefaults::IsValidSequenceValue(const Entry& entry, const TXString& text) {
  if (entry.kind != eIncrementingValue) return false;
  TXString start, step, next;
  // SplitSequenceCode, also known as ParseIncrementField.
  if (!Utilities::SplitSequenceCode(entry.value, start, step, next)) return false;
  int32_t s = 0, v = 0;
  if (entry.sequenceKind == Utilities::eIntegerSequence) {
    // Digits are checked before atoi, which would not report other characters.
    if (!IsDigits(text)) return false;
    s = start.atoi();
    v = text.atoi();
  } else {
    const bool upper = entry.sequenceKind == Utilities::eUpperCaseSequence;
    CLettersIndexData letters;
    if (!letters.IsLetterSequence(text, upper)) return false;
    // Letters are turned into indices so that both kinds of sequence share the numeric range test
    // below.
    s = letters.IndexOf(start, upper);
    v = letters.IndexOf(text, upper);
  }
  // IsInSequenceRange, also known as IsWithinSequence.
  return Utilities::IsInSequenceRange(s, step.atoi(), v);
}

bool CTagFieldDefaults::SetRowValue(size_t row, const TXString& text) {
  if (row >= fRows.size()) return false;
  Entry& e = fEntries[fRows[row]];
  if (e.kind == eIncrementingValue) {
    if (!IsValidSequenceValue(e, text)) return false;
    const int64_t last = e.value.ReverseFind(u'_');
    // Only the part after the last "_" changes: "_7#" with "12" becomes "_12#", so start and step
    // survive the edit.
    e.value = e.value.Left(size_t(last + 1)) + text + TXString("#");
    return true;
  }
  TXStringArray choices;
  for (const TXString& c : e.choices) choices.Append(c);
  // The check works on a copy; what is stored is the text as entered, or "True" or "False" for a
  // boolean.
  TXString checked = text;
  // CheckFieldValue, also known as ValidateFieldValue.
  if (!Utilities::CheckFieldValue(e.dataType, e.fieldStyle, e.fieldAccuracy, choices, checked)) return false;
  if (e.dataType == Interfaces::eBooleanField)
    e.value = TXString(text.Equal(BooleanWord(true)) ? "True" : "False");
  else
    e.value = text;
  return true;
}

// True means the row offers a list. The position can still be -1, when a popup's value is not
// among its choices.
bool CTagFieldDefaults::GetRowChoices(size_t row, std::vector<TXString>& choices, int32_t& position) const {
  choices.clear();
  position = -1;
  const Entry* e = RowEntry(row);
  if (!e || e->kind != eDefinedField) return false;
  if (e->dataType == Interfaces::ePopupField) {
    choices = e->choices;
    for (size_t i = 0; i < choices.size(); ++i)
      if (choices[i].Equal(e->value)) {
        position = int32_t(i);
        break;
      }
    return true;
  }
  if (e->dataType == Interfaces::eBooleanField) {
    // The word for false comes first, so position 0 is false and 1 is true.
    choices = {BooleanWord(false), BooleanWord(true)};
    position = e->value.Equal(TXString("True")) ? 1 : 0;
    return true;
  }
  return false;
}

// The rows answered with 18 are the ones for which GetRowChoices returns a list; 0 means there is
// no such row.
int32_t CTagFieldDefaults::GetRowEditKind(size_t row) const {
  const Entry* e = RowEntry(row);
  if (!e) return 0;
  if (e->kind == eIncrementingValue) return e->sequenceKind == Utilities::eIntegerSequence ? 2 : 1;
  switch (e->dataType) {
    case Interfaces::eIntegerField:
    case Interfaces::eRealField:
      return 2;
    case Interfaces::eBooleanField:
    case Interfaces::ePopupField:
      return 18;
    default:
      return 1;
  }
}

void CTagFieldDefaults::Commit() {
  // A block's entries are consecutive; its kind is that of any entry it
  // shows, so a formula starting with plain text still writes its values.
  for (size_t i = 0; i < fEntries.size();) {
    const KDObjectHandle block = fEntries[i].textItem;
    TXString text;
    const Entry* shown = nullptr;
    size_t j = i;
    for (; j < fEntries.size() && fEntries[j].textItem == block; ++j) {
      // Values are joined without separators, edited codes and untouched plain text alike, in the
      // order AddTextItem stored them.
      text += fEntries[j].value;
      if (fEntries[j].kind != ePlainText && !shown) shown = &fEntries[j];
    }
    // A block with plain text entries only is not written at all.
    if (shown) {
      CDatamarkText link(block);
      if (shown->kind == eIncrementingValue) {
        link.SetFormula(text);
      } else {
        link.SetValue(text);
        link.SetDataType(shown->dataType);
        link.SetFieldStyle(shown->fieldStyle);
        link.SetFieldAccuracy(shown->fieldAccuracy);
        link.SetChoices(shown->choices);
      }
      link.Save();
    }
    // The entry at i matches its own block, so j is past i and the loop advances.
    i = j;
  }
}

}  // namespace Datamark::Data

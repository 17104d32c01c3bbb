// Incrementing sequences of tag fields: every tag made from one style carries
// its own member of a sequence ("#INC_<kind>_<start>_<increment>_<value>#" in
// the formula of a tag text). Here: the value texts and their numbers, the
// members gathered from the document, the checks for duplicate, missing and
// out-of-range values, renumbering in list order and by position, and the two
// rewritings that run when a tag's layout is rebuilt from its style.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/math/YDPoint2D.h"

namespace Datamark::Utilities {

enum SequenceKind : int32_t { eIntegerSequence = 0, eLowerCaseSequence = 1, eUpperCaseSequence = 2 };

// The tagged data on a layout text that leads back to the style text it was
// made from: item 0, element 0.
inline constexpr int32_t kStyleLinkTag = 0x74746463;  // 'ttdc'

// The pieces of a code between its two "#", cut at every "_" (an empty piece
// after a trailing "_" is dropped).
std::vector<TXString> SplitCodePieces(const TXString& inner);
// The kind named by a code's second piece ("LC", "UC", anything else
// integers), ignoring case.
SequenceKind KindOfPiece(const TXString& piece);
// The kind of a text by the first of "#INC_INT", "#INC_LC_", "#INC_UC_" it
// holds; -1 when it holds none.
int32_t KindOfCode(const TXString& text);
// A value text's number: integers by their leading digits (0 without any),
// letters through the letters index (0 for a text outside the alphabet).
int32_t SequenceNumberOf(const TXString& text, int32_t kind);

// Every well-formed code's value advanced by its increment.
TXString AdvanceIncrementCodes(const TXString& formula);
// The style's codes carrying the tag's values; false when the two do not fit
// together (the result is then partial and not to be used).
bool MergeIncrementCodes(const TXString& styleFormula, const TXString& tagFormula, TXString& result);

// A layout text's link to its style text; -1 when it has none.
int32_t GetStyleLink(KDObjectHandle text);
void SetStyleLink(KDObjectHandle text, int32_t link);
// Takes the text's link to its style's text off.
void ClearStyleLink(KDObjectHandle text);

struct SequenceEntry {
  KDObjectHandle tag = nullptr;   // null for a placeholder
  KDObjectHandle text = nullptr;  // the tag's text holding the code
  int32_t kind = eIntegerSequence;
  int32_t currentNumber = 0;
  int32_t newNumber = 0;
  TXString currentText;
  TXString newText;
  bool duplicate = false;
  bool missing = false;
  bool outOfRange = false;
};

// The sequence data that the edit-tag-data dialog keeps for one
// incrementing field.
struct SequenceRow {
  KDObjectHandle text = nullptr;
  int64_t elementIndex = -1;
  int32_t kind = eUpperCaseSequence;
  std::vector<SequenceEntry> entries;
  TXString startText;
  int32_t increment = 1;
  TXString nextValueText;
  TXString ownNewValue;
};

// No more placeholders than this are made for one sequence: a stray value
// far from the others must not make the list unbounded.
inline constexpr size_t kMaxPlaceholders = 100000;

// The tag fields of a layout group (texts whose link is on) appended in
// drawing order, every sub-group walked at its place (other containers are
// members, not parts of the layout); members of types 0 and 90 are passed over.
void CollectLinkedTexts(KDObjectHandle group, std::vector<KDObjectHandle>& out);
std::vector<KDObjectHandle> LayoutTexts(KDObjectHandle group);
// Every data tag of the document whose plug-in style has that index.
std::vector<KDObjectHandle> FindTagsOfStyle(int32_t style);

// The members of the row's sequence among all tags of the edited tag's
// style, sorted by current number.
void GatherSequenceEntries(SequenceRow& row, KDObjectHandle tag);

// The number where renumbering starts: the start text's number.
int32_t FirstNumberOf(const SequenceRow& row);
void SortByCurrentNumber(SequenceRow& row);
void MarkDuplicates(SequenceRow& row);
void AddMissingValues(SequenceRow& row, int32_t first);
// Members outside the sequence (below the start of a rising one) fill the
// placeholders from the top; what is left goes to the end.
void PlaceOutOfRangeValues(SequenceRow& row, int32_t first);
void SetFirstNumber(const SequenceRow& row, int32_t& first);
void Renumber(SequenceRow& row, int32_t first);
// Patterns 1 and 2 in rows from the top (left to right, right to left),
// 3 and 4 in columns (from the left, from the right); 0 does nothing.
// Placeholders go after every tagged entry, in their previous order.
using PositionOfTag = std::function<YDFC::Math::YDPoint2D(KDObjectHandle)>;
void SortByPosition(SequenceRow& row, int16_t pattern, const PositionOfTag& positionOf);
void SortByPosition(SequenceRow& row, int16_t pattern);
void Commit(SequenceRow& row);

}  // namespace Datamark::Utilities

/*
 * Reads and rewrites the increment codes held in tag formulas, and works out the numbering of the
 * tags that share a plug-in style. A SequenceRow carries the state: GatherSequenceEntries fills
 * its entries from the document, sorted by current number, and the later passes edit that list in
 * place. MarkDuplicates and AddMissingValues compare neighbours, so they need that order.
 * PlaceOutOfRangeValues uses up placeholders made by AddMissingValues, Renumber then assigns new
 * numbers down the list, and Commit turns them into the current ones. AdvanceIncrementCodes and
 * MergeIncrementCodes work on formula text alone and touch neither row nor document.
 */
#include "datamark/utilities/Sequences.h"

#include "ydfc/objects/YDGroupObj.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/LettersIndexData.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/formula/formulalexer.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/utilities/FieldCodes.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/TaggedData.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Tools::CTaggedDataContainer;
using YDFC::Tools::kTaggedDataInt32;

constexpr int16_t kTraverseEverything = 166;

int32_t Clamp32(int64_t n) {
  return int32_t(std::clamp<int64_t>(n, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Takes the half-open range from `from` up to but not including `to`. An empty or reversed range
// gives an empty string, so callers may pass computed bounds unchecked and a negative length never
// reaches the cast to size_t.
TXString Mid(const TXString& s, int64_t from, int64_t to) {
  return to > from ? s.Mid(size_t(from), size_t(to - from)) : TXString();
}

// The code "#...#" starting at `open` with its closing "#" searched from the
// character after its "#INC_"; -1 when there is none.
int64_t ClosingHash(const TXString& s, int64_t open) { return s.Find(u'#', size_t(open) + 5); }

// Reads the first four pieces, so it needs at least that many; both callers test for exactly five.
// The pieces INC, INT, 1, 2, 5 with the value 7 give "#INC_INT_1_2_7#".
TXString Rebuilt(const std::vector<TXString>& pieces, const TXString& value) {
  TXString out("#");
  for (size_t i = 0; i < 4; ++i) out += pieces[i] + TXString("_");
  out += value;
  out += TXString("#");
  return out;
}

// One width serves the whole row: a start text of "001" passes 3 to FormatSequenceValue for each
// entry.
int32_t ValueWidth(const SequenceRow& row) { return int32_t(row.startText.GetLength()); }

}  // namespace

// Empty pieces in the middle count: "INC_INT__2_5" gives five pieces, but "INC_INT_1_2_" gives
// four. A code without a value therefore fails the five-piece test in AdvanceIncrementCodes and
// MergeIncrementCodes.
std::vector<TXString> SplitCodePieces(const TXString& inner) {
  std::vector<TXString> pieces;
  if (inner.IsEmpty()) return pieces;
  int64_t from = 0;
  for (;;) {
    const int64_t cut = inner.Find(u'_', size_t(from));
    if (cut < 0) {
      // The piece after a trailing "_" is not one.
      if (from < int64_t(inner.GetLength())) pieces.push_back(Mid(inner, from, int64_t(inner.GetLength())));
      return pieces;
    }
    pieces.push_back(Mid(inner, from, cut));
    from = cut + 1;
  }
}

SequenceKind KindOfPiece(const TXString& piece) {
  if (piece.EqualNoCase(TXString("LC"))) return eLowerCaseSequence;
  if (piece.EqualNoCase(TXString("UC"))) return eUpperCaseSequence;
  return eIntegerSequence;
}

// The order of the tests decides, not the position in the text: with an upper-case code followed
// by an integer code the answer is still eIntegerSequence.
int32_t KindOfCode(const TXString& text) {
  if (text.Find(TXString("#INC_INT")) >= 0) return eIntegerSequence;
  if (text.Find(TXString("#INC_LC_")) >= 0) return eLowerCaseSequence;
  if (text.Find(TXString("#INC_UC_")) >= 0) return eUpperCaseSequence;
  return -1;
}

// Every kind other than the two letter kinds is read as an integer, KindOfCode's -1 included.
int32_t SequenceNumberOf(const TXString& text, int32_t kind) {
  if (kind == eLowerCaseSequence || kind == eUpperCaseSequence)
    return Data::CLettersIndexData().IndexOf(text, kind == eUpperCaseSequence);
  return text.atoi();
}

// `copy` marks the first character not yet written to the output, so text between codes passes
// through unchanged. "#INC_INT_1_2_5#" has increment 2 and value 5 and becomes "#INC_INT_1_2_7#";
// the start piece stays 1.
TXString AdvanceIncrementCodes(const TXString& formula) {
  TXString out;
  int64_t copy = 0;
  const int64_t length = int64_t(formula.GetLength());
  for (;;) {
    const int64_t open = formula.Find(TXString("#INC_"), size_t(copy));
    const int64_t close = open < 0 ? -1 : ClosingHash(formula, open);
    // A code without a closing "#" ends the loop as well; it and the rest of the formula are then
    // copied by the last Mid.
    if (close < 0) break;
    out += Mid(formula, copy, open);
    const TXString inner = Mid(formula, open + 1, close);
    const std::vector<TXString> pieces = SplitCodePieces(inner);
    bool advanced = false;
    if (pieces.size() == 5) {
      const int32_t kind = KindOfPiece(pieces[1]);
      // Both operands are widened before adding, so the sum itself cannot overflow and the range
      // test below sees the true result.
      const int64_t next = int64_t(pieces[3].atoi()) + int64_t(SequenceNumberOf(pieces[4], kind));
      // A value that leaves 32 bits keeps its code as it stands: the sum
      // would wrap round and write a wrong number into the code.
      if (next >= std::numeric_limits<int32_t>::min() && next <= std::numeric_limits<int32_t>::max()) {
        // The width comes from the code's old value, not from its start piece: advancing "009"
        // passes 3.
        out += Rebuilt(pieces, FormatSequenceValue(int32_t(next), uint32_t(pieces[4].GetLength()), uint32_t(kind)));
        advanced = true;
      }
    }
    // A code with the wrong number of pieces, or with a sum out of range, is copied whole with
    // both its "#", so no text is lost.
    if (!advanced) out += Mid(formula, open, close + 1);
    copy = close + 1;
  }
  out += Mid(formula, copy, length);
  return out;
}

// Codes are paired by position, the first of the style with the first of the tag and so on. The
// text around the codes comes from the style, and the tag's own text between codes is dropped.
bool MergeIncrementCodes(const TXString& styleFormula, const TXString& tagFormula, TXString& result) {
  result.Clear();
  // Formulas that differ only in case count as equal, and the style's spelling is the one
  // returned.
  if (styleFormula.EqualNoCase(tagFormula)) {
    result = styleFormula;
    return true;
  }
  int64_t s = 0, t = 0;
  for (;;) {
    const int64_t sOpen = styleFormula.Find(TXString("#INC_"), size_t(s));
    const int64_t tOpen = tagFormula.Find(TXString("#INC_"), size_t(t));
    // Running out of codes on either side is not a failure: surplus codes of the tag are ignored,
    // and the style's remaining text is appended after the loop.
    if (sOpen < 0 || tOpen < 0) break;
    result += Mid(styleFormula, s, sOpen);
    const int64_t sClose = ClosingHash(styleFormula, sOpen);
    const int64_t tClose = ClosingHash(tagFormula, tOpen);
    if (sClose < 0 || tClose < 0) return false;
    const std::vector<TXString> sp = SplitCodePieces(Mid(styleFormula, sOpen + 1, sClose));
    const std::vector<TXString> tp = SplitCodePieces(Mid(tagFormula, tOpen + 1, tClose));
    if (sp.size() != 5 || tp.size() != 5) return false;
    TXString value = tp[4];
    // When the style has changed the kind of the code, the tag's value is converted to fit: a
    // number becomes letters, letters become a number, and between the two letter kinds only the
    // case changes.
    if (!sp[1].EqualNoCase(tp[1])) {
      const SequenceKind sKind = KindOfPiece(sp[1]);
      const SequenceKind tKind = KindOfPiece(tp[1]);
      if (tp[1].EqualNoCase(TXString("INT"))) {
        value = Data::CLettersIndexData().LettersOf(value.atoi(), sKind == eUpperCaseSequence);
      } else if (sp[1].EqualNoCase(TXString("INT"))) {
        value = TXString();
        value << int(SequenceNumberOf(tp[4], tKind == eUpperCaseSequence ? eUpperCaseSequence : eLowerCaseSequence));
      } else if (sKind == eUpperCaseSequence) {
        value.MakeUpper();
      } else {
        value.MakeLower();
      }
    }
    // Kind, start and increment come from the style and only the value from the tag: style
    // "#INC_INT_1_5_1#" with tag "#INC_INT_1_1_7#" gives "#INC_INT_1_5_7#".
    result += Rebuilt(sp, value);
    s = sClose + 1;
    t = tClose + 1;
  }
  // Later codes of the style keep their own values.
  result += Mid(styleFormula, s, int64_t(styleFormula.GetLength()));
  return true;
}

// A stored link of -1 cannot be told from no link at all, so -1 must not be used as a real link.
int32_t GetStyleLink(KDObjectHandle text) {
  if (!text) return -1;
  auto mark = CTaggedDataContainer(text, kStyleLinkTag).GetTag(kTaggedDataInt32, 0);
  return mark.GetSize() > 0 ? mark.GetInt32At(0) : -1;
}

void ClearStyleLink(KDObjectHandle text) {
  if (text) CTaggedDataContainer(text, kStyleLinkTag).RemoveTag(0);
}

void SetStyleLink(KDObjectHandle text, int32_t link) {
  if (!text) return;
  CTaggedDataContainer container(text, kStyleLinkTag);
  // The old item goes first, so that the link is written into a newly created item of one element.
  container.RemoveTag(0);
  auto mark = container.CreateInt32Tag(0, 1);
  if (mark.IsValid()) mark.SetInt32At(0, link);
}

namespace {

struct GatherWalk {
  int32_t style = 0;
  std::vector<KDObjectHandle> tags;
};

// `env` must point to the GatherWalk that FindTagsOfStyle keeps on its stack for the length of the
// walk. The type is tested before the handle is wrapped as a parametric object to read its style.
void CollectStyledTag(KDObjectHandle h, CallBackBlock*, void* env) {
  auto* walk = static_cast<GatherWalk*>(env);
  if (!YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(h, Data::kDatamarkTypeID)) return;
  const int32_t style = YDFC::YDObjects::YDParametricObj(h).GetPluginStyleIndex();
  if (style > 0 && style == walk->style) walk->tags.push_back(h);
}

}  // namespace

// A style index of 0 or below means no style here, so the result is empty without walking the
// document.
std::vector<KDObjectHandle> FindTagsOfStyle(int32_t style) {
  GatherWalk walk;
  walk.style = style;
  if (style > 0 && gSDK)
    gSDK->ForEachObjectFn(kTraverseEverything, [&walk](KDObjectHandle h) { CollectStyledTag(h, nullptr, &walk); });
  return walk.tags;
}

void CollectLinkedTexts(KDObjectHandle group, std::vector<KDObjectHandle>& out) {
  if (!group || !gSDK) return;
  using YDFC::YDObjects::YDObject;
  // Depth first in drawing order, without recursion: a layout nested deep
  // from a file cannot exhaust the stack.
  std::vector<KDObjectHandle> stack;
  // Members are pushed from last to first so that the first is on top: A, B, C go in as C, B, A
  // and A is popped first. Children pushed later lie above the remaining siblings and are visited
  // before them.
  for (KDObjectHandle m = gSDK->GetLastMemberObject(group); m; m = YDObject(m).GetPrevObject()) stack.push_back(m);
  while (!stack.empty()) {
    KDObjectHandle m = stack.back();
    stack.pop_back();
    const int16_t type = gSDK->GetObjectType(m);
    if (type == 0 || type == 90) continue;
    if (type == Data::kTextType && Interfaces::CDatamarkText(m).IsEnabled()) {
      out.push_back(m);
    } else if (YDFC::YDObjects::YDGroupObj::IsContainerObject(m)) {
      // Every kind of container is walked at its place (groups, symbols,
      // extrudes, plug-in objects, …), not sub-groups alone: a field inside
      // a plug-in object of the layout is a field of the tag too. The sequence
      // gathering's rule descends into sub-groups; it walks the layout
      // through this routine, whose rule (every container) holds.
      for (KDObjectHandle i = gSDK->GetLastMemberObject(m); i; i = YDObject(i).GetPrevObject()) stack.push_back(i);
    }
  }
}

std::vector<KDObjectHandle> LayoutTexts(KDObjectHandle group) {
  std::vector<KDObjectHandle> out;
  CollectLinkedTexts(group, out);
  return out;
}

// The list is cleared before the preconditions are tested, so a row without a style link, element
// index or styled tag ends up empty instead of keeping old entries. A text joins when its style
// link equals that of the row's text and it has an element at the row's index.
void GatherSequenceEntries(SequenceRow& row, KDObjectHandle tag) {
  row.entries.clear();
  const int32_t link = GetStyleLink(row.text);
  if (!gSDK || !tag || link == -1 || row.elementIndex < 0) return;
  const int32_t style = YDFC::YDObjects::YDParametricObj(tag).GetPluginStyleIndex();
  if (style <= 0) return;
  const KDObjectHandle tagged = Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false);
  for (KDObjectHandle p : FindTagsOfStyle(style)) {
    for (KDObjectHandle y : LayoutTexts(gSDK->GetCustomObjectProfileGroup(p))) {
      Interfaces::CDatamarkText text(y);
      if (!text.IsEnabled() || !text.IsCalculated() || GetStyleLink(y) != link) continue;
      const Formula::ElementList elements = Formula::CFormulaLexer(text.GetFormula()).GetElements(tag, tagged);
      if (int64_t(elements.size()) <= row.elementIndex || elements[size_t(row.elementIndex)].Tokens().empty())
        continue;
      const TXString code = elements[size_t(row.elementIndex)].Tokens().front().Text();
      SequenceEntry entry;
      entry.tag = p;
      entry.text = y;
      const int64_t last = code.ReverseFind(u'_');
      // Stopping one short of the length leaves out the closing "#": in "#INC_INT_1_1_12#" the
      // last "_" is at index 12, and characters 13 and 14 give "12".
      entry.currentText = last < 0 ? TXString() : Mid(code, last + 1, int64_t(code.GetLength()) - 1);
      const int32_t kind = KindOfCode(code);
      // An element without a recognised code still becomes an entry; it keeps the default integer
      // kind and the number 0, and sorts accordingly.
      if (kind >= 0) {
        entry.kind = kind;
        entry.currentNumber = SequenceNumberOf(entry.currentText, kind);
      }
      row.entries.push_back(entry);
    }
  }
  SortByCurrentNumber(row);
}

int32_t FirstNumberOf(const SequenceRow& row) { return SequenceNumberOf(row.startText, row.kind); }

// The sort is stable, so entries with equal numbers keep the order in which they stood.
void SortByCurrentNumber(SequenceRow& row) {
  std::stable_sort(row.entries.begin(), row.entries.end(),
                   [](const SequenceEntry& a, const SequenceEntry& b) { return a.currentNumber < b.currentNumber; });
}

// Compares neighbours only, so the entries must be sorted by current number. In 1, 2, 2, 2 all
// three 2s are marked. Flags are set here but not cleared; Commit does that.
void MarkDuplicates(SequenceRow& row) {
  for (size_t i = 1; i < row.entries.size(); ++i)
    if (row.entries[i - 1].currentNumber == row.entries[i].currentNumber)
      row.entries[i - 1].duplicate = row.entries[i].duplicate = true;
}

// Fills the stretch from `first` to the second entry, then the gaps between later neighbours. With
// first 1, increment 1 and entries 3, 6, 9 it adds 1, 2, 4, 5, then 7 and 8. Needs sorted entries.
void AddMissingValues(SequenceRow& row, int32_t first) {
  // Gaps are defined for rising sequences only; a falling or constant one
  // has none to fill.
  const int64_t step = row.increment;
  if (step <= 0 || row.entries.size() < 2) return;
  std::vector<SequenceEntry> found;
  auto placeholder = [&](int64_t n) {
    // The limit covers both loops together, since they share `found`. Once it is reached, each
    // further gap stops at its first value.
    if (found.size() >= kMaxPlaceholders) return false;
    SequenceEntry e;
    e.kind = row.kind;
    // The cast loses nothing: n lies between 32-bit numbers, the start or an entry below it and an
    // entry above it.
    e.currentNumber = int32_t(n);
    e.currentText = FormatSequenceValue(int32_t(n), uint32_t(ValueWidth(row)), uint32_t(row.kind));
    e.missing = true;
    found.push_back(e);
    return true;
  };
  const int64_t f = first;
  const int64_t a = row.entries[0].currentNumber, b = row.entries[1].currentNumber;
  // The first entry's own number is skipped wherever it falls. With first 1, increment 2 and
  // entries 1 and 7, c starts at 3 and gives 3 and 5.
  for (int64_t c = a == f ? f + step : f; c <= b - step; c += step)
    if (c != a && !placeholder(c)) break;
  for (size_t i = 2; i < row.entries.size(); ++i) {
    const int64_t u = row.entries[i - 1].currentNumber, v = row.entries[i].currentNumber;
    if (u <= f || v <= f || v - u <= step) continue;
    for (int64_t n = u + step; n < v; n += step)
      if (!placeholder(n)) break;
  }
  // Placeholders are added only after both loops, which index row.entries; the sort then moves
  // them into their gaps.
  row.entries.insert(row.entries.end(), found.begin(), found.end());
  SortByCurrentNumber(row);
}

// Run it after AddMissingValues, which makes the slots. Rising from 5, the list 2, 5 (missing), 6,
// 7 becomes 2, 6, 7 with the 2 in the slot of the 5, and Renumber can then give 5, 6, 7.
void PlaceOutOfRangeValues(SequenceRow& row, int32_t first) {
  std::vector<SequenceEntry> kept, taken;
  // Below the start of a rising sequence, above that of a falling one.
  for (const SequenceEntry& e : row.entries)
    (!e.missing && !IsInSequenceRange(first, row.increment, e.currentNumber) ? taken : kept).push_back(e);
  size_t next = 0;
  for (SequenceEntry& e : kept) {
    if (next == taken.size()) break;
    if (!e.missing) continue;
    // The whole entry is replaced and keeps its own current number, so the list is no longer in
    // number order; sorting by number again would undo the placement.
    e = taken[next++];
    e.missing = false;
    e.outOfRange = true;
  }
  for (; next < taken.size(); ++next) {
    kept.push_back(taken[next]);
    kept.back().outOfRange = true;
  }
  row.entries = std::move(kept);
}

// Only the first entry that is neither missing nor out of range counts, and it can raise `first`
// but not lower it: 1 becomes 4 when that entry is 4. With no such entry `first` is unchanged.
void SetFirstNumber(const SequenceRow& row, int32_t& first) {
  for (const SequenceEntry& e : row.entries) {
    if (e.missing || e.outOfRange) continue;
    if (e.currentNumber >= first) first = e.currentNumber;
    return;
  }
}

// Numbers follow the present list order, so any sorting must come first. Placeholders use up no
// number: with first 5 and increment 5, two tags around a placeholder get 5 and 10.
void Renumber(SequenceRow& row, int32_t first) {
  int64_t n = first;
  for (SequenceEntry& e : row.entries) {
    if (e.missing) continue;
    // The running number is kept wide and each new number held to 32 bits:
    // a long sequence near the end of the range would otherwise wrap to a
    // negative number, a plainly wrong value written into the tags.
    e.newNumber = Clamp32(n);
    e.newText = FormatSequenceValue(e.newNumber, uint32_t(ValueWidth(row)), uint32_t(row.kind));
    n += row.increment;
  }
}

namespace {

// The tolerance is relative to the larger value, but absolute when either value is practically
// zero, where a relative one would shrink to nothing. At 1,000,000 it amounts to 1e-7.
bool NearlyEqual(double p, double q) {
  constexpr double kTolerance = 1e-13;
  if (std::fabs(p) <= kTolerance || std::fabs(q) <= kTolerance) return std::fabs(p - q) <= kTolerance;
  return std::fabs(p - q) <= kTolerance * std::max(std::fabs(p), std::fabs(q));
}

bool DefinitelyLess(double p, double q) { return p < q && !NearlyEqual(p, q); }

}  // namespace

// Each position is fetched once and turned into keys that sort upwards: y is negated so that the
// top comes first, and x is negated for patterns 2 and 4. With pattern 2, tags at (0,10), (5,10),
// (0,0) come out as (5,10), (0,10), (0,0).
void SortByPosition(SequenceRow& row, int16_t pattern, const PositionOfTag& positionOf) {
  static const double kDirection[5] = {0, +1, -1, +1, -1};
  if (pattern < 1 || pattern > 4) return;
  const double d = kDirection[pattern];
  const bool rows = pattern <= 2;
  struct Keyed {
    SequenceEntry entry;
    double x, y;
  };
  std::vector<Keyed> tagged, placeholders;
  for (const SequenceEntry& e : row.entries) {
    if (!e.tag) {
      placeholders.push_back({e, 0, 0});
      continue;
    }
    const YDFC::Math::YDPoint2D at = positionOf(e.tag);
    tagged.push_back({e, d * at.x, -at.y});
  }
  std::stable_sort(tagged.begin(), tagged.end(), [rows](const Keyed& a, const Keyed& b) {
    const double a1 = rows ? a.y : a.x, b1 = rows ? b.y : b.x;
    const double a2 = rows ? a.x : a.y, b2 = rows ? b.x : b.y;
    // Nearly equal first keys count as the same row or column and leave the decision to the second
    // key; rounding noise would otherwise split a row.
    if (DefinitelyLess(a1, b1)) return true;
    if (DefinitelyLess(b1, a1)) return false;
    return DefinitelyLess(a2, b2);
  });
  row.entries.clear();
  for (const Keyed& k : tagged) row.entries.push_back(k.entry);
  for (const Keyed& k : placeholders) row.entries.push_back(k.entry);
}

void SortByPosition(SequenceRow& row, int16_t pattern) {
  SortByPosition(row, pattern, [](KDObjectHandle tag) {
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDParametricObj(tag).GetMatrix(m);
    const auto offset = m.GetOffset();
    return YDFC::Math::YDPoint2D(offset.x, offset.y);
  });
}

// Needs Renumber first, because the new number and text overwrite the current ones. Placeholders
// are dropped and all marks cleared.
void Commit(SequenceRow& row) {
  std::vector<SequenceEntry> kept;
  for (SequenceEntry e : row.entries) {
    if (e.missing) continue;
    // The entry for the row's own text also reports its value in ownNewValue. The null test keeps
    // an entry without a text from matching a row without one; with no match ownNewValue keeps its
    // earlier content.
    if (e.text && e.text == row.text) row.ownNewValue = e.newText;
    e.currentNumber = e.newNumber;
    e.currentText = e.newText;
    e.duplicate = e.missing = e.outOfRange = false;
    kept.push_back(e);
  }
  row.entries = std::move(kept);
}

}  // namespace Datamark::Utilities

/*
 * Moves the fittings of cabinet parts along with the parts and supplies the part names used to
 * find them. A move is split by axis and handed to the model with a list of registered names. The
 * free functions build such lists for each group of parts through the part ID registry.
 * SlavesWithParts then picks the slave objects whose master names match one of the names, with
 * trailing numbers ignored except for certain parts.
 */
#include "CabinetPartFittings.h"

#include <cmath>

#include "FurnitureModel.h"
#include "StringResLoader.h"
#include "TextUtils.h"

namespace Shelving {

// Offsets up to 1e-13 either way count as no movement, so rounding residue does not trigger a
// move.
bool IsXNonZero(const YDPoint3D& v) { return std::fabs(v.x) > 1e-13; }
bool IsYNonZero(const YDPoint3D& v) { return std::fabs(v.y) > 1e-13; }
bool IsZNonZero(const YDPoint3D& v) { return std::fabs(v.z) > 1e-13; }

void CabinetPartFittings::MoveFittings(const FittingsTransformData& data, const TXStringArray& names) {
  if (fModel) fModel->MoveFittings(data, names);
}

// Each axis is moved by itself, in the order x, z, y, and an axis without movement is skipped:
// (10, 0, 5) gives a move along x and one along z. This lets a kind of part treat one direction
// differently, as DrawerFrontFittings does with y.
void CabinetPartFittings::MoveByOffset(const YDPoint3D& offset) {
  if (IsXNonZero(offset)) MoveAlongX(FittingsTransformData(YDPoint3D(offset.x, 0, 0)));
  if (IsZNonZero(offset)) MoveAlongZ(FittingsTransformData(YDPoint3D(0, 0, offset.z)), 0, offset.z);
  if (IsYNonZero(offset)) MoveAlongY(FittingsTransformData(YDPoint3D(0, offset.y, 0)), offset.y, 0);
}

// Gives one registered name for each name asked for, in the same order, or an empty list without a
// model or registry.
TXStringArray CabinetPartFittings::RegisteredNames(std::initializer_list<const char*> names) const {
  TXStringArray out;
  IPartIDRegistry* registry = fModel ? fModel->GetPartIDRegistry() : nullptr;
  if (!registry) return out;
  for (const char* name : names) out.Append(registry->GetName(TXString(name)));
  return out;
}

// A drawer front's depth move carries its kind-11 fittings with the front;
// the kind-12 ones stay where they are (their offset has no depth part).
void DrawerFrontFittings::MoveAlongY(const FittingsTransformData& data, double, double) {
  IPartIDRegistry* registry = fModel ? fModel->GetPartIDRegistry() : nullptr;
  if (!registry) return;
  const YDPoint3D shift = data.Offset(-1);
  DrawerTransformData drawer(shift);
  drawer.SetKind11Offset(shift);
  // Rows count from 0 and drawer names from 1, so row 0 moves the fittings of drawer 1.
  MoveFittings(drawer, TXStringArray{registry->GetName(ColumnPartName(fColumn, "Drawer", int64_t(fRow) + 1))});
}

namespace {
TXStringArray Mapped(const IPartIDRegistry& r, std::initializer_list<TXString> names) {
  TXStringArray out;
  for (const TXString& name : names) out.Append(r.GetName(name));
  return out;
}
}  // namespace

TXStringArray TopPartNames(const IPartIDRegistry& r) {
  return Mapped(r, {TXString("Top Side"), TXString("Top Front Stretcher"), TXString("Top Back Stretcher")});
}
TXStringArray BottomPartNames(const IPartIDRegistry& r) {
  return Mapped(r, {TXString("Bottom Side"), TXString("Bottom Front Stretcher"), TXString("Bottom Back Stretcher")});
}
TXStringArray RightPartNames(const IPartIDRegistry& r) {
  return Mapped(r, {TXString("Right Side"), TXString("Right Front Stile"), TXString("Right Back Stile")});
}
TXStringArray LeftPartNames(const IPartIDRegistry& r) {
  return Mapped(r, {TXString("Left Side"), TXString("Left Front Stile"), TXString("Left Back Stile")});
}
TXStringArray BackPartNames(const IPartIDRegistry& r) { return Mapped(r, {TXString("Back Side")}); }
TXStringArray PlinthPartNames(const IPartIDRegistry& r) { return Mapped(r, {TXString("Plinth")}); }
TXStringArray ScribePartNames(const IPartIDRegistry& r) { return Mapped(r, {TXString("Scribe")}); }
TXStringArray PartitionPartNames(const IPartIDRegistry& r, int32_t i) {
  return Mapped(r, {SeriesName(TXString("PartitionSide"), i), SeriesName(TXString("PartitionStileFront"), i),
                    SeriesName(TXString("PartitionStileBack"), i)});
}
TXStringArray ShelfPartNames(const IPartIDRegistry& r, int32_t column, int32_t shelf) {
  return Mapped(r, {ColumnPartName(column, "Shelf", shelf), ColumnPartName(column, "ShelfStretcherFront", shelf),
                    ColumnPartName(column, "ShelfStretcherBack", shelf)});
}
// The number goes into the name as given; drawer 1 is the name DrawerFrontFittings uses for row 0.
TXStringArray DrawerPartNames(const IPartIDRegistry& r, int32_t column, int32_t drawer) {
  return Mapped(r, {ColumnPartName(column, "Drawer", drawer)});
}
TXStringArray CorpusPartNames(const IPartIDRegistry& r) {
  TXStringArray out = TopPartNames(r);
  out.Append(RightPartNames(r));
  out.Append(BottomPartNames(r));
  out.Append(LeftPartNames(r));
  out.Append(BackPartNames(r));
  return out;
}

// Calls the mapper once for each of the five groups, in the same order as CorpusPartNames, and
// joins the results.
TXStringArray CorpusPartNamesMapped(const IPartIDRegistry& r, PartNamesMapper& mapper) {
  TXStringArray out;
  for (TXStringArray (*group)(const IPartIDRegistry&) :
       {&TopPartNames, &RightPartNames, &BottomPartNames, &LeftPartNames, &BackPartNames})
    out.Append(mapper(group(r)));
  // The mapper is passed by reference, so this clears the caller's own; it has to be set again
  // before another call.
  mapper = nullptr;
  return out;
}

// Names containing one of three words from the string resources, in any case, keep their number,
// so that such parts are told apart one by one. All others lose it and compare as a group.
TXString ComparisonName(const TXString& text) {
  IStringResLoader* words = StringResLoader::GetLoader(11010);
  for (int16_t entry : {17, 20, 16}) {
    TXString word = StripTrailingNumber(words->LoadString(entry));
    word.Trim();
    if (text.Find(word, 0, true) >= 0) return text;
  }
  return StripTrailingNumber(text);
}

size_t StripDigitsFromAll(TXStringArray& list) {
  for (size_t i = 0; i < list.GetSize(); ++i) list[i] = StripTrailingNumber(list[i]);
  return list.GetSize();
}

// A wanted name is tried against each entry as it stands and without its number. If ComparisonName
// gives "Side", the entry "Side3" matches by the second test; if it keeps "Shelf2", then "Shelf2"
// matches but "Shelf3" does not.
bool MatchesAny(const TXStringArray& list, const TXStringArray& names) {
  for (size_t n = 0; n < names.GetSize(); ++n) {
    const TXString wanted = ComparisonName(names[n]);
    // A part without a name names no part. Compared like the others, an
    // empty name would equal the empty second name of every two-name slave
    // (and every name the registry answers without its name store), so the
    // fittings of parts that did not move would move with the others.
    if (wanted.IsEmpty()) continue;
    for (size_t i = 0; i < list.GetSize(); ++i)
      if (list[i].EqualNoCase(wanted) || StripTrailingNumber(list[i]).EqualNoCase(wanted)) return true;
  }
  return false;
}

// Keeps the order of the slaves and takes each one at most once, however many names match; no
// names give an empty list.
CabinetSlaveList SlavesWithParts(const CabinetSlaveList& slaves, const TXStringArray& names) {
  CabinetSlaveList out;
  for (const CabinetSlaveObject& slave : slaves)
    if (MatchesAny(slave.GetMasterNames(), names)) out.push_back(slave);
  return out;
}

}  // namespace Shelving

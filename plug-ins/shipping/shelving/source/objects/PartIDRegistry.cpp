/*
 * Reads and writes part names and IDs in a ConstructionParts that it doesn't own, with -1 standing
 * for no ID. A display name is taken from the store when it has one and otherwise built from a
 * localized default made unique among the names in use. Numbered parts are reached by composing
 * their names one after the other, so a series is followed by name and not through a list.
 */
#include "PartIDRegistry.h"

#include "CompanionServices.h"
#include "StringResLoader.h"

namespace Shelving {

using Yardlow::Furniture::IRecordNameStore;

TXString YDPartNameCreator::CreateUniqueName(const TXString& base, const TXStringArray& inUse) {
  TXString result;
  WithCompanion<IRecordNameStore>(IID_IRecordNameStore,
                                  [&](IRecordNameStore& s) { s.CreateUniqueName(base, inUse, result); });
  return result;
}

TXString SeriesName(const TXString& prefix, int64_t n) { return prefix + TXString::FromInt64(n); }
TXString GridName(const TXString& prefix, int64_t number, const TXString& infix, int64_t n) {
  return prefix + TXString::FromInt64(number) + infix + TXString::FromInt64(n);
}
TXString ColumnPartName(int32_t column, const char* word, int64_t number) {
  return GridName(TXString("Column"), column, TXString(word), number);
}

// -1 covers both a name that is not registered and one whose ID was cleared; callers can't tell
// the two apart here.
int32_t PartIDRegistry::GetID(const TXString& name) const {
  return fParts->HasKey(name) ? fParts->GetGroup(name).Value() : -1;
}

// A created name is returned but not stored, so a caller that wants to keep it has to pass it to
// SetName.
TXString PartIDRegistry::GetName(const TXString& name) const {
  const TXString stored = fParts->GetName(name);
  if (!stored.IsEmpty() && !stored.EqualNoCase(TXString(kNoValueFound))) return stored;
  if (!fNames) return TXString();
  return fNames->CreateUniqueName(GetDefaultName(name), fParts->GetNames());
}

TXString PartIDRegistry::GetDefaultName(const TXString& name) const {
  static const std::pair<const char*, int16_t> kWhole[] = {
      {"Left Side", 2},           {"Right Side", 3},           {"Left Front Stile", 4},
      {"Left Back Stile", 5},     {"Right Front Stile", 6},    {"Right Back Stile", 7},
      {"Top Side", 8},            {"Bottom Side", 9},          {"Back Side", 10},
      {"Top Front Stretcher", 21}, {"Top Back Stretcher", 22}, {"Bottom Front Stretcher", 23},
      {"Bottom Back Stretcher", 24}, {"Plinth", 11},           {"Scribe", 12}};
  // Searched in order and the first hit wins, so longer words stand before those they contain:
  // "DoubleDoorLeft" before "Door", "ShelfStretcherFront" before "Shelf". "Column0Shelf1" gets
  // past the stretchers and takes 20.
  static const std::pair<const char*, int16_t> kContained[] = {
      {"DoubleDoorLeft", 14},      {"DoubleDoorRight", 15},    {"Door", 13},
      {"Drawer", 16},              {"PartitionSide", 17},      {"PartitionStileFront", 18},
      {"PartitionStileBack", 19},  {"ShelfStretcherFront", 25}, {"ShelfStretcherBack", 26},
      {"Shelf", 20}};
  // Item 1 is the text for a name that matches neither table.
  int16_t item = 1;
  bool found = false;
  for (const auto& [text, index] : kWhole)
    if (!found && name.EqualNoCase(TXString(text))) item = index, found = true;
  for (const auto& [text, index] : kContained)
    if (!found && name.Find(TXString(text), 0, true) >= 0) item = index, found = true;
  return StringResLoader::GetLoader(11010)->LoadString(item);
}

void PartIDRegistry::Reset(const TXString& name) {
  // The marker, like an empty name, makes GetName build a default name again.
  fParts->SetName(name, TXString(kNoValueFound));
  fParts->SetGroup(name, -1);
}

void PartIDRegistry::ClearIDsContaining(const TXString& a, const TXString& b) {
  fParts->SetGroupOfKeysContaining(a, b, -1);
}

template <class NameOf, class Step>
void PartIDRegistry::WalkSeries(int32_t start, NameOf nameOf, Step step) {
  // Two rules meet here: the section's parts clear or remove a series for as
  // long as its names are registered, while the registry, which owns the
  // series walks, also stops once the index reaches the number of registered
  // names. The registry's walk holds: the bound is read again after every
  // step, so removing entries shortens it.
  for (int64_t i = start; i >= 0 && i < int64_t(fParts->Count()); ++i) {
    // The index counts from 0 and the names from 1: start 2 begins with the name numbered 3. A
    // negative start visits nothing.
    const TXString name = nameOf(i + 1);
    if (!fParts->HasKey(name)) return;
    step(name);
  }
}

void PartIDRegistry::ClearIDSeries(const TXString& prefix, int32_t start) {
  WalkSeries(start, [&](int64_t n) { return SeriesName(prefix, n); }, [&](const TXString& n) { ClearID(n); });
}
void PartIDRegistry::RemoveSeries(const TXString& prefix, int32_t start) {
  WalkSeries(start, [&](int64_t n) { return SeriesName(prefix, n); }, [&](const TXString& n) { fParts->Erase(n); });
}
void PartIDRegistry::RemoveGridSeries(const TXString& prefix, const TXString& infix, int32_t number, int32_t start) {
  WalkSeries(start, [&](int64_t n) { return GridName(prefix, number, infix, n); },
             [&](const TXString& n) { fParts->Erase(n); });
}
bool PartIDRegistry::HasGridEntry(const TXString& prefix, const TXString& infix, int32_t number, int32_t n) const {
  // Widened before the addition, so the largest int32_t index doesn't overflow.
  return fParts->HasKey(GridName(prefix, number, infix, int64_t(n) + 1));
}

// Lists each ID once, in the order in which the keys first show it; IDs 5, -1, 7, 5 give 5, 7.
std::vector<int32_t> PartIDRegistry::GetIDs() const {
  std::vector<int32_t> ids;
  const TXStringArray keys = fParts->GetKeys();
  for (size_t i = 0; i < keys.GetSize(); ++i) {
    const int32_t id = fParts->GetGroup(keys[i]).Value();
    if (id == -1) continue;
    bool seen = false;
    for (int32_t have : ids) seen |= have == id;
    if (!seen) ids.push_back(id);
  }
  return ids;
}

}  // namespace Shelving

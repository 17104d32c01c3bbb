/*
 * Streams small records that belong to objects and answers lookups in them. Each writer fixes a
 * field order that its reader repeats, and the counted readers stop at the first failed read
 * without storing the entry it broke. Part lookups by key run through OrderOf, which turns a text
 * into its case-blind order string; the map sorts and searches by that string alone, while the
 * key's own spelling is kept for output.
 */
#include "StoredObjects.h"

#include "Win32Text.h"

namespace Shelving {

std::map<int32_t, TXString> EmptyProgramTexts() { return {{0, TXString()}, {1, TXString()}, {2, TXString()}}; }

// The three texts go in the order of keys 1, 2, 0.
void NCProgramInfo::WriteFields(YDDataObjectStreamer& s) {
  // Only these keys reach the stream; a text set under another key stays in memory.
  for (int32_t key : {1, 2, 0}) s.WriteString(fTexts[key], kStreamMacRoman);
}
void NCProgramInfo::ReadFields(YDDataObjectReader& r) {
  for (int32_t key : {1, 2, 0}) r.ReadString(fTexts[key], kStreamMacRoman);
}
TXString NCProgramInfo::GetProgramText(int32_t key) const {
  auto it = fTexts.find(key);
  return it == fTexts.end() ? TXString() : it->second;
}

void CabinetNCProgramInfos::WriteFields(YDDataObjectStreamer& s) {
  s.WriteCount(fInfos.size());
  for (auto& [name, info] : fInfos) {
    s.WriteString(name, kStreamMacRoman);
    info.WriteFields(s);
  }
}
void CabinetNCProgramInfos::ReadFields(YDDataObjectReader& r) {
  int64_t count = 0;
  r.ReadCount(count);
  for (int64_t i = 0; i < count && !r.Failed(); ++i) {
    TXString name;
    r.ReadString(name, kStreamMacRoman);
    NCProgramInfo info;
    info.ReadFields(r);
    if (!r.Failed()) fInfos[name] = info;
  }
}

void CabinetSlaveMasterNames::ReadNameList(YDDataObjectReader& r) {
  int64_t count = 0;
  r.ReadCount(count);
  for (int64_t i = 0; i < count && !r.Failed(); ++i) {
    TXString name;
    r.ReadString(name, kStreamMacRoman);
    if (!r.Failed()) fNames.Append(name);
  }
}
void CabinetSlaveMasterNames::ReadNamePair(YDDataObjectReader& r) {
  for (int i = 0; i < 2 && !r.Failed(); ++i) {
    TXString name;
    r.ReadString(name, kStreamMacRoman);
    if (!r.Failed()) fNames.Append(name);
  }
}
void CabinetSlaveMasterNames::ReadFields(YDDataObjectReader& r) {
  if (r.GetVersion() == 1)
    ReadNamePair(r);
  else
    ReadNameList(r);
}
bool CabinetSlaveMasterNames::operator==(const CabinetSlaveMasterNames& other) const {
  if (fNames.GetSize() != other.fNames.GetSize()) return false;
  for (size_t i = 0; i < fNames.GetSize(); ++i)
    if (fNames[i] != other.fNames[i]) return false;
  return true;
}

void CabinetSlaveObject::ReadFields(YDDataObjectReader& r) {
  // Starting from the held handle keeps it when the read leaves the value untouched.
  uint64_t value = reinterpret_cast<uintptr_t>(fHandle);
  r.ReadSize(value);
  fHandle = reinterpret_cast<KDObjectHandle>(uintptr_t(value));
}
CabinetSlaveObject CabinetSlaveObject::SlaveOf(KDObjectHandle h) {
  CabinetSlaveMasterNames names;
  names.LoadFromObject(h);
  return CabinetSlaveObject(h, names.GetMasterNames());
}

// The returned reference points into the table and lasts until a later call clears it, so use it
// before asking for another key. Growing the table does not move its strings. With 100 parts the
// limit is 1424 entries; a call that finds 1425 starts over.
const std::string& ConstructionParts::OrderOf(const TXString& key) const {
  // Texts asked and never stored (a series looked up to its end) are kept
  // too; the table starts again once it far outgrows the parts.
  if (fOrderOf.size() > 4 * fParts.size() + 1024) fOrderOf.clear();
  const char16_t* data = key.GetData();
  const std::u16string_view units(data ? data : u"");
  if (auto found = fOrderOf.find(units); found != fOrderOf.end()) return found->second;
  return fOrderOf.emplace(std::u16string(units), YDWin32::CaseBlindOrderKey(data)).first->second;
}

void ConstructionParts::WriteFields(YDDataObjectStreamer& s) {
  s.WriteCount(fParts.size());
  for (const auto& [key, part] : fParts) {
    s.WriteString(key.text, kStreamMacRoman);
    s.WriteString(part.name, kStreamMacRoman);
    s.WriteInt32(part.group.Value());
  }
}
void ConstructionParts::ReadFields(YDDataObjectReader& r) {
  fParts.clear();
  int64_t count = 0;
  r.ReadCount(count);
  for (int64_t i = 0; i < count && !r.Failed(); ++i) {
    TXString key, name;
    int32_t group = -1;
    r.ReadString(key, kStreamMacRoman);
    r.ReadString(name, kStreamMacRoman);
    r.ReadInt32(group);
    // The failed state also ends the loop, so a half-read part is dropped and the earlier ones
    // stay.
    if (r.Failed()) continue;
    const std::string& order = OrderOf(key);
    // A record written by WriteFields holds its keys in order: each new one
    // then goes after the last, found without a search.
    if (fParts.empty() || std::prev(fParts.end())->first.order < order) {
      fParts.emplace_hint(fParts.end(), OrderedKey(key, order), ConstructionPart{name, group});
      continue;
    }
    // Reached by a repeated key or one out of order. A repeat replaces name and group but keeps
    // the first spelling of the key.
    auto it = fParts.find(order);
    if (it == fParts.end())
      fParts.emplace(OrderedKey(key, order), ConstructionPart{name, group});
    else
      it->second = ConstructionPart{name, group};
  }
}
ConstructionGroup ConstructionParts::GetGroup(const TXString& key) const { return GetPart(key).group; }
TXString ConstructionParts::GetName(const TXString& key) const { return GetPart(key).name; }
// An unknown key is not an error: GetName then answers NoValueFound and GetGroup -1, and nothing
// is added to the parts.
ConstructionPart ConstructionParts::GetPart(const TXString& key) const {
  auto it = fParts.find(OrderOf(key));
  return it == fParts.end() ? ConstructionPart{TXString("NoValueFound"), -1} : it->second;
}
// One search serves both outcomes: lower_bound finds the first part not before the key, which is
// either the key itself or the spot where the new part goes.
std::pair<ConstructionParts::PartMap::iterator, bool> ConstructionParts::Entry(const TXString& key) {
  const std::string& order = OrderOf(key);
  auto it = fParts.lower_bound(order);
  if (it != fParts.end() && !(order < it->first.order)) return {it, false};
  return {fParts.emplace_hint(it, OrderedKey(key, order), ConstructionPart{TXString(), 1}), true};
}
// Setting the group of a new key leaves its name empty; SetName on a new key leaves it in group 1.
void ConstructionParts::SetGroup(const TXString& key, const ConstructionGroup& group) {
  Entry(key).first->second.group = group;
}
void ConstructionParts::SetName(const TXString& key, const TXString& name) {
  Entry(key).first->second.name = name;
}
// Several parts may share a name; the first in key order wins, and an empty text is returned when
// none has it.
TXString ConstructionParts::FindKeyByName(const TXString& name) const {
  for (const auto& [key, part] : fParts)
    if (part.name == name) return key.text;
  return TXString();
}
void ConstructionParts::SetGroupOfKeysContaining(const TXString& a, const TXString& b, const ConstructionGroup& group) {
  for (auto& [key, part] : fParts)
    if (key.text.Find(a) >= 0 && key.text.Find(b) >= 0) part.group = group;
}
TXStringArray ConstructionParts::GetKeys() const {
  TXStringArray keys;
  for (const auto& entry : fParts) keys.Append(entry.first.text);
  return keys;
}
RJTXStringArray ConstructionParts::GetNames() const {
  RJTXStringArray names;
  for (const auto& entry : fParts) names.Append(entry.second.name);
  return names;
}
// Valid groups 5, 3, 5 in key order give 5, 3: each group once, at its first place.
std::vector<ConstructionGroup> ConstructionParts::GetGroups() const {
  std::vector<ConstructionGroup> groups;
  for (const auto& entry : fParts) {
    const ConstructionGroup& g = entry.second.group;
    if (!g.IsValid()) continue;
    bool seen = false;
    for (const auto& have : groups) seen |= have == g;
    if (!seen) groups.push_back(g);
  }
  return groups;
}
std::vector<ConstructionGroup> ConstructionParts::GetBoardGroups() const {
  return ConstructionGroup::WithoutAccessoryGroups(GetGroups());
}

// Several types can share a code, as 8, 18 and 22 do with 32, so a code does not lead back to one
// type. Types 6 and 7 have codes here but are not in ClassedFittingTypes.
int32_t StandardClassCodeOfFitting(int32_t type) {
  switch (type) {
    case 0: return 27;
    case 1: return 29;
    case 2: return 28;
    case 3: return 30;
    case 4: return 31;
    case 6: return 51;
    case 7: return 52;
    case 8: case 18: case 22: return 32;
    case 9: case 19: case 23: return 33;
    case 10: return 34;
    case 11: return 35;
    case 21: return 38;
    case 25: return 39;
    case 26: return 41;
    default: return -1;
  }
}
const std::vector<int32_t>& ClassedFittingTypes() {
  static const std::vector<int32_t> types = {0, 1, 2, 3, 4, 8, 9, 10, 11, 18, 19, 21, 22, 23, 25, 26};
  return types;
}
bool IsFittingGroup(KDObjectHandle h) { return FittingsTypeObject().HasDataOnObject(h); }
// A new marker starts as type 6, so without the presence test an object with no marker could pass
// for type 6.
bool HasFittingType(KDObjectHandle h, int32_t type) {
  FittingsTypeObject marker;
  if (!marker.HasDataOnObject(h)) return false;
  marker.LoadFromObject(h);
  return marker.GetFittingType() == type;
}
// Needs no presence test: the default type 6 is not 12, so a load that changes nothing answers
// false.
bool IsFittingType12(KDObjectHandle h) {
  FittingsTypeObject marker;
  marker.LoadFromObject(h);
  return marker.GetFittingType() == 12;
}
bool IsFittingType20(KDObjectHandle h) {
  FittingsTypeObject marker;
  marker.LoadFromObject(h);
  return marker.GetFittingType() == 20;
}
void SaveFittingType(KDObjectHandle h, int32_t type) { FittingsTypeObject(type).SaveToObject(h); }

}  // namespace Shelving

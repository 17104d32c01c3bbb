#include "tools/StoredParamProvider.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Irrigation::Tools {

namespace {

// The module's table of asked names: the address of a name's text to the
// name's number, one number for every spelling that is the same text. The
// accessors are called with literals, so an address is asked again and again;
// each answer is checked against the text, so a buffer reused for another
// name is never taken for the first. Looked up without a lock from any
// thread (a slot is published once, complete); filled under one.
class CAskedNames {
 public:
  static constexpr int32_t kUnknown = -1;

  // The number of the name at this address; kUnknown when the address now
  // holds another text than it first did, or the table is full.
  int32_t Of(const char* name) {
    const size_t start = Home(name);
    for (size_t k = 0; k < kSlots; ++k) {
      Slot& slot = fSlots[(start + k) & (kSlots - 1)];
      const char* key = slot.key.load(std::memory_order_acquire);
      if (key == name) return std::strcmp(slot.text.c_str(), name) == 0 ? slot.id : kUnknown;
      if (!key) return Add(name);
    }
    return kUnknown;
  }

  // The number of a name's text (any text gets one).
  int32_t OfText(const std::string& text) {
    std::lock_guard<std::mutex> lock(fMutex);
    return fIds.emplace(text, int32_t(fIds.size())).first->second;
  }

 private:
  static constexpr size_t kSlots = 4096;
  // At most half the slots are used, so a probe ends soon.
  static constexpr size_t kMostUsed = kSlots / 2;
  struct Slot {
    std::atomic<const char*> key{nullptr};
    std::string text;
    int32_t id = kUnknown;
  };

  static size_t Home(const char* name) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15ull) >> 52);
  }

  int32_t Add(const char* name) {
    std::lock_guard<std::mutex> lock(fMutex);
    const size_t start = Home(name);
    for (size_t k = 0; k < kSlots; ++k) {
      Slot& slot = fSlots[(start + k) & (kSlots - 1)];
      const char* key = slot.key.load(std::memory_order_relaxed);
      if (key == name) return std::strcmp(slot.text.c_str(), name) == 0 ? slot.id : kUnknown;
      if (key) continue;
      if (fUsed >= kMostUsed) return kUnknown;
      slot.text = name;
      auto [known, added] = fIds.emplace(slot.text, int32_t(fIds.size()));
      slot.id = known->second;
      ++fUsed;
      slot.key.store(name, std::memory_order_release);
      return slot.id;
    }
    return kUnknown;
  }

  Slot fSlots[kSlots];
  std::mutex fMutex;
  size_t fUsed = 0;
  std::unordered_map<std::string, int32_t> fIds;
};

CAskedNames& AskedNames() {
  static CAskedNames names;
  return names;
}


}  // namespace

CStoredParamProvider::CStoredParamProvider(KDObjectHandle object) : CGenericParamProvider(object) {}

CStoredParamProvider::~CStoredParamProvider() {
  fNames.Clear();
  fStore.clear();
}

CStoredParamProvider::Field CStoredParamProvider::FieldOf(int32_t type) {
  switch (type) {
    case 1:
      return Field::Integer;
    case 2:
      return Field::Boolean;
    case 3:
    case 7:
    case 10:
    case 11:
    case 20:
    case 21:
    case 22:
      return Field::Real;
    case 4:
    case 8:
    case 9:
    case 14:
    case 16:
    case 17:
    case 18:
    case 19:
      return Field::Text;
    default:
      return Field::None;
  }
}

namespace {
bool IsAscii(std::string_view s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}
}  // namespace

void CStoredParamProvider::IndexExact(const TXString& name, Entry& entry) {
  std::string ascii;
  ascii.reserve(name.GetLength());
  for (char16_t c : name.GetStdWStringRef()) {
    if (c == 0 || c >= 0x80) return;
    ascii.push_back(char(c));
  }
  Number(AskedNames().OfText(ascii), &entry);
  fNames.exact.emplace(std::move(ascii), &entry);
}

namespace {
// The mark of a name the store does not hold (never read through).
char gAbsentMark;
}  // namespace

CStoredParamProvider::Entry* CStoredParamProvider::AbsentMark() { return reinterpret_cast<Entry*>(&gAbsentMark); }

// A name's number to its entry (null: the store has no such name).
void CStoredParamProvider::Number(int32_t id, Entry* entry) {
  if (id < 0) return;
  if (fNames.byId.size() <= size_t(id)) fNames.byId.resize(size_t(id) + 1, nullptr);
  fNames.byId[size_t(id)] = entry ? entry : AbsentMark();
}

CStoredParamProvider::Entry* CStoredParamProvider::Find(const char* name) {
  const int32_t id = AskedNames().Of(name);
  if (id != CAskedNames::kUnknown && size_t(id) < fNames.byId.size())
    if (Entry* known = fNames.byId[size_t(id)]) return known == AbsentMark() ? nullptr : known;
  Entry* entry = FindByText(name);
  Number(id, entry);
  return entry;
}

CStoredParamProvider::Entry* CStoredParamProvider::FindByText(const char* name) {
  const std::string_view text(name);
  if (auto exact = fNames.exact.find(text); exact != fNames.exact.end()) return exact->second;
  auto hit = fNames.hits.find(name);
  if (hit != fNames.hits.end() && hit->second.name == name) return hit->second.entry;
  const TXString wide(name);
  auto it = fStore.find(wide);
  Entry* entry = it == fStore.end() ? nullptr : &it->second;
  if (entry && IsAscii(text))
    IndexExact(wide, *entry);
  else
    fNames.hits[name] = {name, entry};
  return entry;
}

CStoredParamProvider::Entry& CStoredParamProvider::Make(const char* name) {
  if (Entry* known = Find(name)) return *known;
  const TXString wide(name);
  Entry& made = fStore[wide];
  // Another spelling of this name kept as absent is absent no longer.
  for (Entry*& known : fNames.byId)
    if (known == AbsentMark()) known = nullptr;
  for (auto hit = fNames.hits.begin(); hit != fNames.hits.end();)
    hit = hit->second.entry ? std::next(hit) : fNames.hits.erase(hit);
  if (IsAscii(name))
    IndexExact(wide, made);
  else
    fNames.hits[name] = {name, &made};
  return made;
}

int32_t CStoredParamProvider::GetLong(const char* name) {
  if (!fStored) return GetParamLong(name);
  Entry* e = Find(name);
  return e ? e->current.integer : 0;
}
void CStoredParamProvider::SetLong(const char* name, int32_t value) {
  if (!fStored) return SetParamLong(name, value);
  Make(name).current.integer = value;
}
bool CStoredParamProvider::GetBool(const char* name) {
  if (!fStored) return GetParamBool(name);
  Entry* e = Find(name);
  return e ? e->current.boolean : false;
}
void CStoredParamProvider::SetBool(const char* name, bool value) {
  if (!fStored) return SetParamBool(name, value);
  Make(name).current.boolean = value;
}
double CStoredParamProvider::GetReal(const char* name) {
  if (!fStored) return GetParamReal(name);
  Entry* e = Find(name);
  return e ? e->current.real : 0.0;
}
void CStoredParamProvider::SetReal(const char* name, double value) {
  if (!fStored) return SetParamReal(name, value);
  Make(name).current.real = value;
}
TXString CStoredParamProvider::GetText(const char* name) {
  if (!fStored) return GetParamTextValue(name);
  Entry* e = Find(name);
  return e ? e->current.text : TXString();
}
void CStoredParamProvider::SetText(const char* name, const TXString& value) {
  if (!fStored) return SetParamTextValue(name, value);
  Make(name).current.text = value;
}

void CStoredParamProvider::StoreAll() {
  fStore.clear();
  fNames.Clear();
  const int32_t count = std::max<int32_t>(0, GetParamCount());
  struct SRead {
    TXString name;
    Value value;
    Entry* entry = nullptr;
  };
  std::vector<SRead> params(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    Value& v = params[size_t(i)].value;
    v.type = GetParamTypeByIndex(i);
    switch (FieldOf(v.type)) {
      case Field::Integer:
        v.integer = GetParamLongByIndex(i);
        break;
      case Field::Boolean:
        v.boolean = GetParamBoolByIndex(i);
        break;
      case Field::Real:
        v.real = GetParamRealByIndex(i);
        break;
      case Field::Text:
        v.text = GetParamTextValueByIndex(i);
        break;
      case Field::None:
        break;
    }
    params[size_t(i)].name = GetParamName(i);
  }
  // Every object of a kind has the same names: the case-blind map of a
  // list of names is made once (its comparisons collate) and each store is
  // a copy of it, which compares nothing. Each name's entry is the map's
  // entry of its rank in the map's order.
  struct SLayout {
    std::vector<std::u16string> names;
    std::map<TXString, Entry> store;
    std::vector<size_t> rank;
  };
  static std::mutex layoutsMutex;
  static std::vector<std::shared_ptr<const SLayout>> layouts;
  static size_t nextLayout = 0;
  constexpr size_t kLayoutsKept = 32;
  std::vector<std::u16string> names(params.size());
  for (size_t i = 0; i < params.size(); ++i) {
    const char16_t* text = params[i].name.GetData();
    names[i] = text ? text : u"";
  }
  std::shared_ptr<const SLayout> layout;
  {
    std::lock_guard<std::mutex> lock(layoutsMutex);
    for (const auto& known : layouts)
      if (known->names == names) layout = known;
  }
  if (!layout) {
    auto made = std::make_shared<SLayout>();
    made->names = names;
    std::vector<Entry*> entries(params.size());
    for (size_t i = 0; i < params.size(); ++i) entries[i] = &made->store[params[i].name];
    std::unordered_map<const Entry*, size_t> rankOf;
    for (auto& [name, entry] : made->store) rankOf.emplace(&entry, rankOf.size());
    made->rank.resize(params.size());
    for (size_t i = 0; i < params.size(); ++i) made->rank[i] = rankOf[entries[i]];
    std::lock_guard<std::mutex> lock(layoutsMutex);
    if (layouts.size() < kLayoutsKept)
      layouts.push_back(made);
    else
      layouts[nextLayout++ % kLayoutsKept] = made;
    layout = made;
  }
  fStore = layout->store;
  std::vector<Entry*> ranked;
  ranked.reserve(fStore.size());
  for (auto& [name, entry] : fStore) ranked.push_back(&entry);
  for (size_t i = 0; i < params.size(); ++i) params[i].entry = ranked[layout->rank[i]];
  // In the object's order, as one read after another: a later name the map
  // takes for an earlier one gives the entry its values.
  for (SRead& p : params) {
    IndexExact(p.name, *p.entry);
    p.entry->read = p.value;
    p.entry->current = p.value;
  }
  fStored = true;
}

bool CStoredParamProvider::ApplyStored() {
  if (!fStored) return false;
  bool changed = false;
  for (auto& [name, e] : fStore) {
    bool differs = false;
    switch (FieldOf(e.current.type)) {
      case Field::Integer:
        if ((differs = e.current.integer != e.read.integer)) SetParamLong(name, e.current.integer);
        break;
      case Field::Boolean:
        if ((differs = e.current.boolean != e.read.boolean)) SetParamBool(name, e.current.boolean);
        break;
      case Field::Real:
        // A NaN on either side counts as a change.
        if ((differs = !(e.current.real == e.read.real))) SetParamReal(name, e.current.real);
        break;
      case Field::Text:
        if ((differs = !e.current.text.EqualNoCase(e.read.text))) SetParamTextValue(name, e.current.text);
        break;
      case Field::None:
        break;
    }
    changed = changed || differs;
  }
  return changed;
}

void CStoredParamProvider::ClearStored() {
  fStored = false;
  fStore.clear();
  fNames.Clear();
}

void CStoredParamProvider::CopyBool(YDFC::Tools::CParamProviderAbstract& target, const char* name) {
  target.SetParamBool(name, GetParamBool(name));
}
void CStoredParamProvider::CopyReal(YDFC::Tools::CParamProviderAbstract& target, const char* name) {
  target.SetParamReal(name, GetParamReal(name));
}
void CStoredParamProvider::CopyText(YDFC::Tools::CParamProviderAbstract& target, const char* name) {
  target.SetParamTextValue(name, GetParamTextValue(name));
}
void CStoredParamProvider::CopyLong(YDFC::Tools::CParamProviderAbstract& source,
                                    YDFC::Tools::CParamProviderAbstract& target, const char* name) {
  target.SetParamLong(name, source.GetParamLong(name));
}

}  // namespace Irrigation::Tools

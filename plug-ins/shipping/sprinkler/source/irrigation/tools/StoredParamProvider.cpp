#include "tools/StoredParamProvider.h"

#include <climits>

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

#include "HostRoutines.h"
#include "ModuleLink.h"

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

CStoredParamProvider::CStoredParamProvider(KDObjectHandle object, const TXString& formatName)
    : CGenericParamProvider(object, formatName) {}

CStoredParamProvider::~CStoredParamProvider() = default;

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

// The ASCII text of a name, or false when it has another character (such a
// name is found through the case-blind map only).
bool AsciiOf(const TXString& name, std::string& ascii) {
  ascii.clear();
  ascii.reserve(name.GetLength());
  for (char16_t c : name.GetStdWStringRef()) {
    if (c == 0 || c >= 0x80) return false;
    ascii.push_back(char(c));
  }
  return true;
}

// One object's parameters as the host answers them, in the object's order;
// kept per thread so that a store allocates nothing for them.
struct SReadValues {
  std::vector<int16_t> types;
  std::vector<int32_t> integers;
  std::unique_ptr<bool[]> booleans;
  std::vector<double> reals;
  std::vector<TXString> texts;
  std::vector<TXString> names;
  size_t capacity = 0;

  void Reserve(size_t count) {
    if (count <= capacity) return;
    capacity = std::max<size_t>(count, 2 * capacity);
    types.resize(capacity);
    integers.resize(capacity);
    booleans = std::make_unique<bool[]>(capacity);
    reals.resize(capacity);
    texts.resize(capacity);
    names.resize(capacity);
  }
};

SReadValues& ReadValues() {
  thread_local SReadValues values;
  return values;
}


}  // namespace

struct CStoredParamProvider::SLayout {
  std::vector<TXWideString> names;  // the parameters' names, in the object's order
  // The entry each parameter gives its value to: one entry per name, names
  // ignoring case (a later parameter of an earlier one's name gives the
  // entry its value, as one read after another would).
  std::vector<int32_t> entryOf;
  std::vector<TXString> entryNames;  // each entry's name as its first parameter spells it
  std::map<TXString, int32_t> entries;  // names ignore case
  // The entry of a name asked, by the name's number in the module's table of
  // names: entry + 1, -1 for a name the layout does not have, 0 not looked
  // up yet. Filled for every parameter's own spelling when the layout is
  // made, and for other spellings as they are asked (any thread; each
  // answer is the same whoever finds it).
  static constexpr size_t kAnswers = 4096;
  std::unique_ptr<std::atomic<int32_t>[]> answers = std::make_unique<std::atomic<int32_t>[]>(kAnswers);

  bool Matches(const TXString* other, size_t count) const {
    if (count != names.size()) return false;
    for (size_t i = 0; i < count; ++i)
      if (other[i].GetStdWStringRef() != names[i]) return false;
    return true;
  }
};

std::shared_ptr<const CStoredParamProvider::SLayout> CStoredParamProvider::LayoutOf(const TXString* names,
                                                                                   size_t count) {
  // Every object of a kind has the same names: the layout of a list of
  // names is made once (the case-blind map's comparisons collate) and each
  // store of the list uses it, comparing no names ignoring case.
  static std::mutex layoutsMutex;
  static std::vector<std::shared_ptr<const SLayout>> layouts;
  static size_t nextLayout = 0;
  constexpr size_t kLayoutsKept = 32;
  {
    std::lock_guard<std::mutex> lock(layoutsMutex);
    for (const auto& known : layouts)
      if (known->Matches(names, count)) return known;
  }
  auto made = std::make_shared<SLayout>();
  made->names.reserve(count);
  made->entryOf.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    made->names.push_back(names[i].GetStdWStringRef());
    auto [it, added] = made->entries.emplace(names[i], int32_t(made->entryNames.size()));
    made->entryOf.push_back(it->second);
    if (added) made->entryNames.push_back(names[i]);
  }
  std::string ascii;
  for (size_t i = 0; i < count; ++i) {
    if (!AsciiOf(names[i], ascii)) continue;
    const int32_t id = AskedNames().OfText(ascii);
    if (id >= 0 && size_t(id) < SLayout::kAnswers)
      made->answers[size_t(id)].store(made->entryOf[i] + 1, std::memory_order_relaxed);
  }
  std::lock_guard<std::mutex> lock(layoutsMutex);
  if (layouts.size() < kLayoutsKept)
    layouts.push_back(made);
  else
    layouts[nextLayout++ % kLayoutsKept] = made;
  return made;
}

int32_t CStoredParamProvider::SlotOf(const char* name) {
  const int32_t id = AskedNames().Of(name);
  const bool numbered = id >= 0 && size_t(id) < SLayout::kAnswers;
  if (numbered)
    if (const int32_t known = fLayout->answers[size_t(id)].load(std::memory_order_relaxed); known != 0)
      return known > 0 ? known - 1 : -1;
  auto it = fLayout->entries.find(TXString(name));
  const int32_t entry = it == fLayout->entries.end() ? -1 : it->second;
  if (numbered) fLayout->answers[size_t(id)].store(entry >= 0 ? entry + 1 : -1, std::memory_order_relaxed);
  return entry;
}

CStoredParamProvider::Entry* CStoredParamProvider::Find(const char* name) {
  if (fLayout)
    if (const int32_t entry = SlotOf(name); entry >= 0) return &fEntries[size_t(entry)];
  if (fExtras.empty()) return nullptr;
  auto it = fExtras.find(TXString(name));
  return it == fExtras.end() ? nullptr : &it->second;
}

CStoredParamProvider::Entry& CStoredParamProvider::Make(const char* name) {
  if (Entry* known = Find(name)) return *known;
  return fExtras[TXString(name)];
}

CStoredParamProvider::Value& CStoredParamProvider::Changing(Entry& e) {
  if (e.changed < 0) {
    e.changed = int32_t(fChanged.size());
    fChanged.push_back(e.read);
  }
  return fChanged[size_t(e.changed)];
}

int32_t CStoredParamProvider::GetLong(const char* name) {
  if (!fStored) return GetParamLong(name);
  Entry* e = Find(name);
  return e ? Current(*e).integer : 0;
}
void CStoredParamProvider::SetLong(const char* name, int32_t value) {
  if (!fStored) return SetParamLong(name, value);
  Changing(Make(name)).integer = value;
}
bool CStoredParamProvider::GetBool(const char* name) {
  if (!fStored) return GetParamBool(name);
  Entry* e = Find(name);
  return e ? Current(*e).boolean : false;
}
void CStoredParamProvider::SetBool(const char* name, bool value) {
  if (!fStored) return SetParamBool(name, value);
  Changing(Make(name)).boolean = value;
}
double CStoredParamProvider::GetReal(const char* name) {
  if (!fStored) return GetParamReal(name);
  Entry* e = Find(name);
  return e ? Current(*e).real : 0.0;
}
void CStoredParamProvider::SetReal(const char* name, double value) {
  if (!fStored) return SetParamReal(name, value);
  Changing(Make(name)).real = value;
}
TXString CStoredParamProvider::GetText(const char* name) {
  if (!fStored) return GetParamTextValue(name);
  Entry* e = Find(name);
  return e ? Current(*e).text : TXString();
}
void CStoredParamProvider::SetText(const char* name, const TXString& value) {
  if (!fStored) return SetParamTextValue(name, value);
  Changing(Make(name)).text = value;
}

void CStoredParamProvider::StoreAll() {
  ClearStored();
  // Every parameter by its index, name, type and value, whatever kind of
  // object holds them. Changed values are written back by name, as a
  // parameter setter writes them.
  SReadValues& r = ReadValues();
  const int32_t count = std::max<int32_t>(0, GetParamCount());
  r.Reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const size_t k = size_t(i);
    r.names[k] = GetParamName(i);
    r.types[k] = int16_t(GetParamTypeByIndex(i));
    r.integers[k] = 0;
    r.booleans[k] = false;
    r.reals[k] = 0;
    r.texts[k].Clear();
    switch (FieldOf(r.types[k])) {
      case Field::Integer:
        r.integers[k] = GetParamLongByIndex(i);
        break;
      case Field::Boolean:
        r.booleans[k] = GetParamBoolByIndex(i);
        break;
      case Field::Real:
        r.reals[k] = GetParamRealByIndex(i);
        break;
      case Field::Text:
        r.texts[k] = GetParamTextValueByIndex(i);
        break;
      case Field::None:
        break;
    }
  }
  fLayout = LayoutOf(r.names.data(), size_t(count));
  TakeValues(size_t(count));
}

void CStoredParamProvider::TakeValues(size_t count) {
  SReadValues& r = ReadValues();
  fEntries.resize(fLayout->entryNames.size());
  // In the object's order, as one read after another. Each value keeps only
  // its own kind's part, as a read of that kind answers it.
  for (size_t k = 0; k < count; ++k) {
    Value v;
    v.type = r.types[k];
    switch (FieldOf(v.type)) {
      case Field::Integer:
        v.integer = r.integers[k];
        break;
      case Field::Boolean:
        v.boolean = r.booleans[k];
        break;
      case Field::Real:
        v.real = r.reals[k];
        break;
      case Field::Text:
        // The buffer's text is taken: the next read fills it again.
        v.text = std::move(r.texts[k]);
        break;
      case Field::None:
        break;
    }
    // A later parameter of an earlier one's name gives the entry its value.
    Entry& e = fEntries[size_t(fLayout->entryOf[k])];
    e.read = std::move(v);
  }
  fStored = true;
}

bool CStoredParamProvider::ApplyStored() {
  if (!fStored || !fLayout) return false;
  auto byName = [this](const TXString& name, const Value& v) {
    switch (FieldOf(v.type)) {
      case Field::Integer:
        SetParamLong(name, v.integer);
        break;
      case Field::Boolean:
        SetParamBool(name, v.boolean);
        break;
      case Field::Real:
        SetParamReal(name, v.real);
        break;
      case Field::Text:
        SetParamTextValue(name, v.text);
        break;
      case Field::None:
        break;
    }
  };
  bool changed = false;
  // In the order of the names, ignoring case.
  for (const auto& [entryName, entry] : fLayout->entries) {
    const size_t k = size_t(entry);
    if (k >= fEntries.size()) continue;
    const Entry& e = fEntries[k];
    const Value& current = Current(e);
    bool differs = false;
    switch (FieldOf(current.type)) {
      case Field::Integer:
        differs = current.integer != e.read.integer;
        break;
      case Field::Boolean:
        differs = current.boolean != e.read.boolean;
        break;
      case Field::Real:
        // A NaN on either side counts as a change (one never set too).
        differs = !(current.real == e.read.real);
        break;
      case Field::Text:
        differs = e.changed >= 0 && !current.text.EqualNoCase(e.read.text);
        break;
      case Field::None:
        break;
    }
    if (!differs) continue;
    changed = true;
    byName(fLayout->entryNames[k], current);
  }
  return changed;
}

void CStoredParamProvider::ClearStored() {
  fStored = false;
  fLayout.reset();
  fEntries.clear();
  fExtras.clear();
  fChanged.clear();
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

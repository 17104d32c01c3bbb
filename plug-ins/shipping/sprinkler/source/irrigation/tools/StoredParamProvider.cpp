#include "tools/StoredParamProvider.h"

#include <cmath>
#include <string>
#include <string_view>

namespace Irrigation::Tools {

CStoredParamProvider::CStoredParamProvider(KDObjectHandle object) : CGenericParamProvider(object) {}

CStoredParamProvider::~CStoredParamProvider() {
  fNames.hits.clear();
  fNames.exact.clear();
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
  fNames.exact.emplace(std::move(ascii), &entry);
}

CStoredParamProvider::Entry* CStoredParamProvider::Find(const char* name) {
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
  fNames.hits.clear();
  fNames.exact.clear();
  int32_t count = GetParamCount();
  for (int32_t i = 0; i < count; ++i) {
    Value v;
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
    const TXString name = GetParamName(i);
    Entry& e = fStore[name];
    IndexExact(name, e);
    e.read = v;
    e.current = v;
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
  fNames.hits.clear();
  fNames.exact.clear();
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

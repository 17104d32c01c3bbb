// The engine's atoms and its named option dictionaries.
#include <mutex>
#include <unordered_map>

#include "pdfl/Pdfl.h"

namespace pdfl {

namespace {

// Atoms outlive every document and thread: one table for the process,
// behind one lock. Atom n names names[n - 1].
struct AtomTable {
  std::mutex lock;
  std::unordered_map<std::string, Atom> atoms;
  std::vector<std::string> names;
};

AtomTable& Atoms() {
  static AtomTable* table = new AtomTable;  // never destroyed: atoms may be asked for during exit
  return *table;
}

thread_local std::map<Atom, OptionDictionary> tNamedOptions;

}  // namespace

Atom AtomFromString(const std::string& name) {
  if (name.empty() || name.size() > kMaxAtomLength) return kNullAtom;
  AtomTable& t = Atoms();
  std::lock_guard<std::mutex> hold(t.lock);
  const auto found = t.atoms.find(name);
  if (found != t.atoms.end()) return found->second;
  if (t.names.size() >= kMaxAtoms) return kNullAtom;
  t.names.push_back(name);
  const Atom atom = Atom(t.names.size());
  t.atoms.emplace(name, atom);
  return atom;
}

bool AtomExistsForString(const std::string& name) {
  if (name.empty() || name.size() > kMaxAtomLength) return false;
  AtomTable& t = Atoms();
  std::lock_guard<std::mutex> hold(t.lock);
  return t.atoms.count(name) != 0;
}

std::string AtomToString(Atom atom) {
  AtomTable& t = Atoms();
  std::lock_guard<std::mutex> hold(t.lock);
  if (atom == kNullAtom || atom > t.names.size()) return std::string();
  return t.names[atom - 1];
}

bool OptionDictionary::Set(Atom key, Value value) {
  if (key == kNullAtom) return false;
  fValues[key] = std::move(value);
  return true;
}

namespace {

// The key's value when it holds one of type T.
template <class T>
bool ValueOf(const std::map<Atom, OptionDictionary::Value>& values, Atom key, T& out) {
  const auto found = values.find(key);
  const T* held = found == values.end() ? nullptr : std::get_if<T>(&found->second);
  if (held) out = *held;
  return held != nullptr;
}

}  // namespace

bool OptionDictionary::GetInteger(Atom key, int64_t& out) const { return ValueOf(fValues, key, out); }

bool OptionDictionary::GetReal(Atom key, double& out) const {
  int64_t integer = 0;
  if (ValueOf(fValues, key, out)) return true;
  if (!ValueOf(fValues, key, integer)) return false;
  out = double(integer);
  return true;
}

bool OptionDictionary::GetBoolean(Atom key, bool& out) const { return ValueOf(fValues, key, out); }

bool OptionDictionary::GetText(Atom key, std::string& out) const { return ValueOf(fValues, key, out); }

bool SetNamedOptions(Atom name, const OptionDictionary& options) {
  if (name == kNullAtom) return false;
  tNamedOptions[name] = options;
  return true;
}

bool GetNamedOptions(Atom name, OptionDictionary& out) {
  const auto found = tNamedOptions.find(name);
  if (found == tNamedOptions.end()) return false;
  out = found->second;
  return true;
}

bool RemoveNamedOptions(Atom name) { return tNamedOptions.erase(name) != 0; }

}  // namespace pdfl

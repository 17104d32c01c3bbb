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

// Every operation here runs inside the layer's frame: a failed allocation
// (or lock) answers the null atom, false or an empty text, never an
// exception.

Atom AtomFromString(const std::string& name) {
  if (name.empty() || name.size() > kMaxAtomLength) return kNullAtom;
  try {
    AtomTable& t = Atoms();
    std::lock_guard<std::mutex> hold(t.lock);
    const auto found = t.atoms.find(name);
    if (found != t.atoms.end()) return found->second;
    if (t.names.size() >= kMaxAtoms) return kNullAtom;
    const Atom atom = Atom(t.names.size() + 1);
    const auto made = t.atoms.emplace(name, atom).first;
    try {
      t.names.push_back(name);
    } catch (...) {
      t.atoms.erase(made);  // the table stays as it was
      throw;
    }
    return atom;
  } catch (const std::exception&) {
    return kNullAtom;
  }
}

bool AtomExistsForString(const std::string& name) {
  if (name.empty() || name.size() > kMaxAtomLength) return false;
  try {
    AtomTable& t = Atoms();
    std::lock_guard<std::mutex> hold(t.lock);
    return t.atoms.count(name) != 0;
  } catch (const std::exception&) {
    return false;
  }
}

std::string AtomToString(Atom atom) {
  try {
    AtomTable& t = Atoms();
    std::lock_guard<std::mutex> hold(t.lock);
    if (atom == kNullAtom || atom > t.names.size()) return std::string();
    return t.names[atom - 1];
  } catch (const std::exception&) {
    return std::string();
  }
}

bool OptionDictionary::Set(Atom key, Value value) {
  if (key == kNullAtom) return false;
  try {
    fValues[key] = std::move(value);
  } catch (const std::exception&) {
    return false;
  }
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
  try {
    tNamedOptions[name] = options;
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool GetNamedOptions(Atom name, OptionDictionary& out) {
  try {
    const auto found = tNamedOptions.find(name);
    if (found == tNamedOptions.end()) return false;
    OptionDictionary copy = found->second;  // out changes only when the copy is whole
    out = std::move(copy);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool RemoveNamedOptions(Atom name) {
  try {
    return tNamedOptions.erase(name) != 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace pdfl

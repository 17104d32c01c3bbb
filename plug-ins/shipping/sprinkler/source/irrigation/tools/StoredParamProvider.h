// The parameter access of every irrigation record: the generic provider of
// one host object, plus a store. After StoreAll every read and write of the
// eight accessors below goes to an in-memory copy of the object's
// parameters; ApplyStored writes back only the values that changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "TXString.h"
#include "ydfc/tools/ParamProvider.h"

namespace Irrigation::Tools {

class CStoredParamProvider : public YDFC::Tools::CGenericParamProvider {
 public:
  explicit CStoredParamProvider(KDObjectHandle object);
  ~CStoredParamProvider() override;

  virtual int32_t GetLong(const char* name);
  virtual void SetLong(const char* name, int32_t value);
  virtual bool GetBool(const char* name);
  virtual void SetBool(const char* name, bool value);
  virtual double GetReal(const char* name);
  virtual void SetReal(const char* name, double value);
  virtual TXString GetText(const char* name);
  virtual void SetText(const char* name, const TXString& value);

  void StoreAll();
  // Writes the values changed since StoreAll; true when there was one.
  bool ApplyStored();
  void ClearStored();
  bool IsStored() const { return fStored; }

  // One named parameter from this object (never from the store) to a target
  // provider.
  void CopyBool(YDFC::Tools::CParamProviderAbstract& target, const char* name);
  void CopyReal(YDFC::Tools::CParamProviderAbstract& target, const char* name);
  void CopyText(YDFC::Tools::CParamProviderAbstract& target, const char* name);
  static void CopyLong(YDFC::Tools::CParamProviderAbstract& source, YDFC::Tools::CParamProviderAbstract& target,
                       const char* name);

 private:
  struct Value {
    int32_t type = 0;
    int32_t integer = 0;
    bool boolean = false;
    double real = 0;
    TXString text;
  };
  struct Entry {
    Value read;
    Value current;
  };
  enum class Field { None, Integer, Boolean, Real, Text };
  static Field FieldOf(int32_t type);
  Entry* Find(const char* name);
  Entry* FindByText(const char* name);
  void Number(int32_t id, Entry* entry);
  static Entry* AbsentMark();
  Entry& Make(const char* name);

  bool fStored = false;
  std::map<TXString, Entry> fStore;  // names ignore case
  // Faster ways to an entry than the map, whose look-ups compare names
  // ignoring case (the passes ask the same names thousands of times). A
  // copy starts with them empty (its entries are other nodes). The entry
  // each other name text was last found as (null: none), by the text's
  // address and checked against the text:
  struct SNameCache {
    struct Hit {
      std::string name;
      Entry* entry = nullptr;
    };
    std::unordered_map<const char*, Hit> hits;
    // The entry of every stored name spelt exactly as stored or asked, for
    // names of ASCII characters (whose text is the same in every encoding): a
    // name found here is the entry the case-blind map gives it, without the
    // map's comparisons. Other spellings go to the map.
    struct SHash {
      using is_transparent = void;
      size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    struct SEqual {
      using is_transparent = void;
      bool operator()(std::string_view a, std::string_view b) const { return a == b; }
    };
    std::unordered_map<std::string, Entry*, SHash, SEqual> exact;
    // The entry of each name by the name's number in the module's table of
    // names (every stored name is numbered as it is read, and a name asked
    // is found by the address of its text: names are literals, asked
    // thousands of times): null when not known yet, AbsentMark() when the
    // store has no such name.
    std::vector<Entry*> byId;
    SNameCache() = default;
    SNameCache(const SNameCache&) {}
    SNameCache& operator=(const SNameCache&) {
      Clear();
      return *this;
    }
    void Clear() {
      hits.clear();
      exact.clear();
      byId.clear();
    }
  };
  SNameCache fNames;
  void IndexExact(const TXString& name, Entry& entry);
};

}  // namespace Irrigation::Tools

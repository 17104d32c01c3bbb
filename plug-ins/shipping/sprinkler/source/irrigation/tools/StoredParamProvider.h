// The parameter access of every irrigation record: the generic provider of
// one host object, plus a store. After StoreAll every read and write of the
// eight accessors below goes to an in-memory copy of the object's
// parameters; ApplyStored writes back only the values that changed.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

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
  Entry& Make(const char* name);

  bool fStored = false;
  std::map<TXString, Entry> fStore;  // names ignore case
  // The entry each name text was last found as (null: none), by the text's
  // address and checked against the text: the passes ask the same literal
  // names thousands of times, and a look-up in the map compares names
  // ignoring case. A copy starts empty (its entries are other nodes).
  struct SNameCache {
    struct Hit {
      std::string name;
      Entry* entry = nullptr;
    };
    std::unordered_map<const char*, Hit> hits;
    SNameCache() = default;
    SNameCache(const SNameCache&) {}
    SNameCache& operator=(const SNameCache&) {
      hits.clear();
      return *this;
    }
  };
  SNameCache fNames;
};

}  // namespace Irrigation::Tools

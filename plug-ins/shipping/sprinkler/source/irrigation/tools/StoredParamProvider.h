// The parameter access of every irrigation record: the generic provider of
// one host object, plus a store. After StoreAll every read and write of the
// eight accessors below goes to an in-memory copy of the object's
// parameters, read from the object parameter by parameter; ApplyStored
// writes back only the values that changed.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TXString.h"
#include "ydfc/tools/ParamProvider.h"

namespace Irrigation::Tools {

class CStoredParamProvider : public YDFC::Tools::CGenericParamProvider {
 public:
  explicit CStoredParamProvider(KDObjectHandle object);
  // The object's parameters read through the record format of that name.
  CStoredParamProvider(KDObjectHandle object, const TXString& formatName);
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
  // A parameter as read, and its current value once a setter changed it
  // (its place in fChanged; -1 while it is still the value read): most
  // values of a store are only read, so they are held once.
  struct Entry {
    Value read;
    int32_t changed = -1;
  };
  const Value& Current(const Entry& e) const { return e.changed >= 0 ? fChanged[size_t(e.changed)] : e.read; }
  Value& Changing(Entry& e);
  enum class Field { None, Integer, Boolean, Real, Text };
  static Field FieldOf(int32_t type);
  // What every object of one list of parameter names shares, made once for
  // the list and never changed: which entry each parameter gives its value
  // to and how a name asked finds its entry.
  struct SLayout;
  static std::shared_ptr<const SLayout> LayoutOf(const TXString* names, size_t count);
  Entry* Find(const char* name);
  // The entry of the layout a name is, or -1.
  int32_t SlotOf(const char* name);
  Entry& Make(const char* name);
  // The values just read (the thread's buffer, count of them) into the
  // entries of fLayout; the store is on after.
  void TakeValues(size_t count);

  bool fStored = false;
  std::shared_ptr<const SLayout> fLayout;
  std::vector<Entry> fEntries;  // one per name of the layout (names ignore case)
  // Values set under names the object does not have (names ignore case):
  // kept for reading back, never written.
  std::map<TXString, Entry> fExtras;
  // The current values of the entries a setter changed.
  std::vector<Value> fChanged;
  // The entry of a name asked in a spelling the layout does not know, by
  // the name's number in the module's table of names: entry + 1, -1 for
  // none, 0 not looked up yet.
  std::vector<int32_t> fOtherSpellings;
};

}  // namespace Irrigation::Tools

// The record a dialog keeps while it edits several selected parametric
// objects of one kind: per parameter, the first object's value text, whether
// every compared object agrees, whether the user changed it, and for integer
// parameters shown as bit groups the same per group of bits. Only
// ApplyToObject writes, and never to the first object.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::Tools {

class YDSelectionSupport {
 public:
  struct Entry {
    TXString name;
    bool same = true;
    bool changed = false;
    TXString value;
    bool hasBits = false;
    uint32_t referenceBits = 0;
    uint32_t agreementBits = 0;
    uint32_t changedBits = 0;
    std::vector<uint32_t> masks;
  };

  YDSelectionSupport() = default;
  virtual ~YDSelectionSupport() = default;

  bool InitFromObject(KDObjectHandle h);
  bool CompareObject(KDObjectHandle h);
  bool RefreshFromObject(KDObjectHandle h);
  bool ApplyToObject(KDObjectHandle h);
  bool SetBitMasks(KDObjectHandle h, const TXString& name, const std::vector<uint32_t>& masks);

  KDObjectHandle GetObject() const { return fFirstObject; }
  void Clear() { fEntries.clear(); }
  size_t GetCount() const { return fEntries.size(); }
  bool HasEntry(const TXString& name) const;

  void SetSame(const TXString& name, bool same);
  // Inserts an entry with the value, or sets the value of the one there
  // (a three-state check box bound to the name shows its third state while
  // the value is false and the user has not set it).
  void SetBool(const TXString& name, bool value) { SetSame(name, value); }
  void AddValue(const TXString& name, const TXString& text);
  void AddValue(const TXString& name, int32_t value);
  void AddValue(const TXString& name, uint32_t value);
  void AddValue(const TXString& name, double value);
  bool AddEntry(const TXString& name, const TXString& text, bool same, bool changed);
  bool GetValue(const TXString& name, TXString& out) const;
  bool SetValue(const TXString& name, const TXString& text);
  bool GetSame(const TXString& name, bool& out, uint32_t mask = 0) const;
  bool SetSameBits(const TXString& name, bool value, uint32_t mask = 0);
  bool IsChanged(const TXString& name) const;
  bool GetChanged(const TXString& name, bool& out, uint32_t mask = 0) const;
  bool SetChanged(const TXString& name, bool value, uint32_t mask = 0);

  // The entry of a name, or null; for dialogs that show the whole record.
  const Entry* FindEntry(const TXString& name) const;

 private:
  Entry* Find(const TXString& name);
  Entry& Insert(const TXString& name);
  bool GetFlag(const TXString& name, bool& out, uint32_t mask, bool Entry::*flag, uint32_t Entry::*bits) const;
  bool SetFlag(const TXString& name, bool value, uint32_t mask, bool Entry::*flag, uint32_t Entry::*bits);

  // TXString's ordering ignores letter case, so names that differ only in
  // case share one entry.
  std::map<TXString, Entry> fEntries;
  KDObjectHandle fFirstObject = nullptr;
};

}  // namespace YDFC::Tools

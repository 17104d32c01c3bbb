// The furniture base library's smaller stored classes: NC program infos,
// the master names of dependent (slave) objects, the registry of construction
// parts and the fitting-type marker of fitting groups.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ConstructionGroup.h"
#include "DataObject.h"
#include "TextUtils.h"

namespace Shelving {

inline constexpr uint32_t kNCProgramInfoTag = FourCC("RJNP");
inline constexpr uint32_t kCabinetNCProgramInfosTag = FourCC("RJNI");
inline constexpr uint32_t kSlaveMasterNamesTag = FourCC("RJCF");
inline constexpr uint32_t kSlaveObjectTag = FourCC("RJCX");
inline constexpr uint32_t kConstructionPartsTag = FourCC("RJCG");
inline constexpr uint32_t kFittingsTypeTag = FourCC("RJFO");

std::map<int32_t, TXString> EmptyProgramTexts();

class NCProgramInfo : public YDNamedDataObject {
 public:
  NCProgramInfo() : YDNamedDataObject(kNCProgramInfoTag), fTexts(EmptyProgramTexts()) {}
  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  void SetProgramText(int32_t key, const TXString& text) { fTexts[key] = text; }
  TXString GetProgramText(int32_t key) const;
  const std::map<int32_t, TXString>& Texts() const { return fTexts; }

 private:
  std::map<int32_t, TXString> fTexts;
};

class CabinetNCProgramInfos : public YDNamedDataObject {
 public:
  CabinetNCProgramInfos() : YDNamedDataObject(kCabinetNCProgramInfosTag) {}
  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  std::map<TXString, NCProgramInfo>& Infos() { return fInfos; }

 private:
  std::map<TXString, NCProgramInfo> fInfos;
};

class CabinetSlaveMasterNames : public YDNamedDataObject {
 public:
  CabinetSlaveMasterNames() : YDNamedDataObject(kSlaveMasterNamesTag) {}
  explicit CabinetSlaveMasterNames(const RJTXStringArray& names)
      : YDNamedDataObject(kSlaveMasterNamesTag), fNames(names) {}
  CabinetSlaveMasterNames(const TXString& first, const TXString& second)
      : YDNamedDataObject(kSlaveMasterNamesTag), fNames{first, second} {}
  void WriteFields(YDDataObjectStreamer& s) override { WriteStringArray(s, fNames, kStreamMacRoman); }
  // Version 1 streams hold exactly two names; later ones a count first.
  void ReadFields(YDDataObjectReader& r) override;
  int GetVersion() const override { return 2; }
  void ReadNameList(YDDataObjectReader& r);
  void ReadNamePair(YDDataObjectReader& r);
  RJTXStringArray GetMasterNames() const { return fNames; }
  TXString GetFirstMasterName() const { return fNames.GetSize() ? fNames[0] : TXString(); }
  void AddMasterName(const TXString& name) { fNames.Append(name); }
  // The same names in the same order, compared without case.
  bool operator==(const CabinetSlaveMasterNames& other) const;

 private:
  RJTXStringArray fNames;
};

// A dependent object and the parts it belongs to. Only the handle is in its
// own stream; the names live in the slave's 'RJCF' record.
class CabinetSlaveObject : public YDNamedDataObject {
 public:
  CabinetSlaveObject() : YDNamedDataObject(kSlaveObjectTag) {}
  CabinetSlaveObject(KDObjectHandle h, const RJTXStringArray& names)
      : YDNamedDataObject(kSlaveObjectTag), fHandle(h), fNames(names) {}
  CabinetSlaveObject(KDObjectHandle h, const TXString& name)
      : YDNamedDataObject(kSlaveObjectTag), fHandle(h), fNames(name, TXString()) {}
  CabinetSlaveObject(KDObjectHandle h, const TXString& first, const TXString& second)
      : YDNamedDataObject(kSlaveObjectTag), fHandle(h), fNames(first, second) {}
  void WriteFields(YDDataObjectStreamer& s) override { s.WriteSize(uint64_t(reinterpret_cast<uintptr_t>(fHandle))); }
  void ReadFields(YDDataObjectReader& r) override;
  KDObjectHandle GetHandle() const { return fHandle; }
  RJTXStringArray GetMasterNames() const { return fNames.GetMasterNames(); }
  TXString GetFirstMasterName() const { return fNames.GetFirstMasterName(); }
  void AddMasterName(const TXString& name) { fNames.AddMasterName(name); }
  bool SameObject(const CabinetSlaveObject& other) const { return fHandle == other.fHandle; }
  static CabinetSlaveObject SlaveOf(KDObjectHandle h);

 private:
  KDObjectHandle fHandle = nullptr;
  CabinetSlaveMasterNames fNames;
};

struct ConstructionPart {
  TXString name;
  ConstructionGroup group;
};

class ConstructionParts : public YDNamedDataObject {
 public:
  ConstructionParts() : YDNamedDataObject(kConstructionPartsTag) {}
  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  ConstructionGroup GetGroup(const TXString& key) const;
  TXString GetName(const TXString& key) const;
  ConstructionPart GetPart(const TXString& key) const;
  void SetGroup(const TXString& key, const ConstructionGroup& group);
  void SetName(const TXString& key, const TXString& name);
  TXString FindKeyByName(const TXString& name) const;
  // A new list of the part names in the order of their keys.
  RJTXStringArray GetNames() const;
  std::vector<ConstructionGroup> GetGroups() const;
  std::vector<ConstructionGroup> GetBoardGroups() const;
  bool HasKey(const TXString& key) const { return fParts.find(OrderOf(key)) != fParts.end(); }
  size_t Count() const { return fParts.size(); }
  // The part names in their order.
  TXStringArray GetKeys() const;
  // The group of every key holding both texts (TXString::Find), in place.
  void SetGroupOfKeysContaining(const TXString& a, const TXString& b, const ConstructionGroup& group);
  void Erase(const TXString& key) {
    auto it = fParts.find(OrderOf(key));
    if (it == fParts.end()) return;
    fParts.erase(it);
  }

 private:
  // A part's key with its place in the case-blind order of texts worked out
  // once: a regeneration looks parts up and orders them many times over.
  struct OrderedKey {
    OrderedKey(const TXString& key, std::string keyOrder) : text(key), order(std::move(keyOrder)) {}
    TXString text;
    std::string order;
    bool operator<(const OrderedKey& other) const { return order < other.order; }
    friend bool operator<(const OrderedKey& k, std::string_view o) { return k.order < o; }
    friend bool operator<(std::string_view o, const OrderedKey& k) { return o < k.order; }
  };
  // A text's place in the order, worked out once per text asked: the same
  // few hundred keys are looked up again and again through a regeneration.
  const std::string& OrderOf(const TXString& key) const;
  using PartMap = std::map<OrderedKey, ConstructionPart, std::less<>>;
  // The entry of a key, made (empty, group 1) when it is not there yet.
  std::pair<PartMap::iterator, bool> Entry(const TXString& key);
  PartMap fParts;
  // Looked up by the asked text's units as they are: no copy per question.
  struct UnitsHash {
    using is_transparent = void;
    size_t operator()(std::u16string_view units) const { return std::hash<std::u16string_view>()(units); }
  };
  mutable std::unordered_map<std::u16string, std::string, UnitsHash, std::equal_to<>> fOrderOf;
};

class FittingsTypeObject : public YDNamedDataObject {
 public:
  explicit FittingsTypeObject(int32_t type = 6) : YDNamedDataObject(kFittingsTypeTag), fFittingType(type) {}
  void WriteFields(YDDataObjectStreamer& s) override { s.WriteInt32(fFittingType); }
  void ReadFields(YDDataObjectReader& r) override { r.ReadInt32(fFittingType); }
  int32_t GetFittingType() const { return fFittingType; }
  void SetFittingType(int32_t type) { fFittingType = type; }

 private:
  int32_t fFittingType;
};

// The class code of a fitting type's standard class, -1 for none.
int32_t StandardClassCodeOfFitting(int32_t fittingType);
const std::vector<int32_t>& ClassedFittingTypes();
bool IsFittingGroup(KDObjectHandle h);
bool HasFittingType(KDObjectHandle h, int32_t type);
bool IsFittingType12(KDObjectHandle h);
bool IsFittingType20(KDObjectHandle h);
void SaveFittingType(KDObjectHandle h, int32_t type);

}  // namespace Shelving

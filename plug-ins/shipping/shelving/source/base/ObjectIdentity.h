// Persistent identity of furniture objects and their parts: a UUID text in
// an 'RJID' record on the host object, with a cached host handle that the
// host's identity lookup resolves from the text.
#pragma once

#include <map>
#include <vector>

#include "DataObject.h"
#include "HandleArray.h"
#include "TextUtils.h"
#include "TXStringArray.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

class IYDObjectHandle {
 public:
  virtual ~IYDObjectHandle() = default;
  virtual KDObjectHandle GetHandle() = 0;
  virtual KDObjectHandle GetObjectHandle() = 0;
  virtual KDObjectHandle GetContainer() = 0;
};

class IYDObjectWithID {
 public:
  virtual ~IYDObjectWithID() = default;
  virtual bool HasUUID() const = 0;
  virtual TXString GetUUID() const = 0;
  virtual void SetUUID(const TXString& uuid) = 0;
  virtual void SaveIdentity() = 0;
  virtual void LoadIdentity() = 0;
};

class IYDPluginObject : public IYDObjectWithID, public IYDObjectHandle {};

class IObjectWithUUID {
 public:
  virtual ~IObjectWithUUID() = default;
  virtual TXString GetUUIDOfObject(KDObjectHandle h) = 0;
};

inline constexpr uint32_t kObjectWithIDTag = FourCC("RJID");
inline constexpr uint32_t kPartsUUIDModelTag = FourCC("RSPM");

// A new sequential UUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
TXString NewUUIDText();

class ObjectWithID : public YDNamedDataObject, public IYDPluginObject, public IObjectWithUUID {
 public:
  ObjectWithID();
  explicit ObjectWithID(const TXString& uuid);
  explicit ObjectWithID(KDObjectHandle handle);
  ObjectWithID(KDObjectHandle handle, const TXString& uuid);
  ~ObjectWithID() override = default;

  void WriteFields(YDDataObjectStreamer& s) override { s.WriteString(fUUID, kStreamMacRoman); }
  void ReadFields(YDDataObjectReader& r) override { r.ReadString(fUUID, kStreamMacRoman); }
  int GetVersion() const override { return 2; }
  virtual void Dump(const TXString& prefix) const;

  bool HasUUID() const override { return !fUUID.IsEmpty(); }
  TXString GetUUID() const override { return fUUID; }
  void SetUUID(const TXString& uuid) override { fUUID = uuid; }
  void SaveIdentity() override { SaveToObject(fHandle); }
  void LoadIdentity() override { LoadFromObject(fHandle); }
  KDObjectHandle GetHandle() override;
  KDObjectHandle GetObjectHandle() override { return GetHandle(); }
  KDObjectHandle GetContainer() override;
  TXString GetUUIDOfObject(KDObjectHandle h) override;

  bool HasHandle() const { return fHandle != nullptr; }
  void SetHandle(KDObjectHandle h) { fHandle = h; }
  void Refresh();

  // The name the object carried in the drawing when it was last read; kept
  // apart from the record name under which the identity is stored.
  const TXString& GetCurrentName() const { return fCurrentName; }
  void SetCurrentName(const TXString& name) { fCurrentName = name; }
  // Drops the blanks and tabs around the current name.
  void NormaliseCurrentName() { fCurrentName.Trim(); }

 private:
  void Resolve();
  KDObjectHandle fHandle = nullptr;
  TXString fUUID;
  TXString fCurrentName;
};

TXString UUIDOfObject(KDObjectHandle h);
void RenewIdentity(IYDObjectWithID& object);
bool IsPluginObjectOfAnyName(KDObjectHandle object, const TXStringArray& names);

using PluginObjectList = std::vector<IYDPluginObject*>;
PluginObjectList IdentitiesOf(KDObjectHandle handle);
PluginObjectList IdentitiesOf(const std::vector<KDObjectHandle>& handles);
PluginObjectList CopyIdentities(const PluginObjectList& objects);
PluginObjectList CopyIdentities(const HandleArray<IYDPluginObject*>& objects);
void DeleteIdentities(PluginObjectList& objects);

class DataObjectOwner : public IYDObjectHandle {
 public:
  DataObjectOwner() = default;
  explicit DataObjectOwner(KDObjectHandle h) : fObject(h) {}
  KDObjectHandle GetHandle() override { return fObject.GetHandle(); }
  KDObjectHandle GetObjectHandle() override { return fObject.GetHandle(); }
  KDObjectHandle GetContainer() override;
  bool IsValid() const { return fObject.GetHandle() != nullptr; }
  bool HasAttachedData(uint32_t tag) const;
  // The first record of the tag leaves the object's attached list; the
  // record itself is not deleted. Nothing without a handle or a record.
  void DetachAttachedData(uint32_t tag);
  void SetObject(KDObjectHandle h) { fObject = YDFC::YDObjects::YDObject(h); }

 private:
  YDFC::YDObjects::YDObject fObject;
};

using TextMap = std::map<TXString, TXString>;
inline constexpr const char* kNoValueFound = "NoValueFound";
inline constexpr const char* kNoKeyFound = "NoKeyFound";
TXString MapValueOf(const TextMap& map, const TXString& key);
RJTXStringArray MapKeys(const TextMap& map);
TXString MapKeyOfValue(const TextMap& map, const TXString& value);
void MapReplaceValue(TextMap& map, const TXString& oldValue, const TXString& newValue);

class PIOContainerPartsUUIDModel : public YDNamedDataObject {
 public:
  PIOContainerPartsUUIDModel() : YDNamedDataObject(kPartsUUIDModelTag) {}
  void WriteFields(YDDataObjectStreamer& s) override { WriteTextMap(s, fMap); }
  void ReadFields(YDDataObjectReader& r) override {
    fMap.clear();
    ReadTextMap(r, fMap);
  }
  int GetVersion() const override { return 2; }
  TextMap& Map() { return fMap; }
  TXString ValueOfKey(const TXString& key) const { return MapValueOf(fMap, key); }
  RJTXStringArray Keys() const { return MapKeys(fMap); }
  TXString KeyOfValue(const TXString& value) const { return MapKeyOfValue(fMap, value); }
  void ReplaceValue(const TXString& oldValue, const TXString& newValue) { MapReplaceValue(fMap, oldValue, newValue); }

 private:
  TextMap fMap;
};

}  // namespace Shelving

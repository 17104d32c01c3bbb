/*
 * Ties host objects to UUID texts stored in a record on them and finds the object for a text
 * through the host's lookup service. An ObjectWithID holds the text and a cached handle; given
 * just a handle it has no text until LoadIdentity runs, and given just a text it looks the handle
 * up at once. IdentitiesOf and CopyIdentities return raw pointers made with new, which belong to
 * the caller and go back through DeleteIdentities. Helpers for attached records and text maps
 * follow.
 */
#include "ObjectIdentity.h"

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "IUUIDLookup.h"
#include "ModuleLink.h"
#include "Objects.h"
#include "Trace.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/NumberUtils.h"

namespace Shelving {

TXString NewUUIDText() {
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::NewUUID(uuid);
  TXString text = YDFC::Tools::UUIDToText(uuid, true);
  // Upper-case digits, whatever the formatter gives.
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text[i] >= u'a' && text[i] <= u'f') text.SetAt(i, char16_t(text[i] - u'a' + u'A'));
  return text;
}

// A new identity without an object: the UUID is in memory only, until a handle is set and
// SaveIdentity is called.
ObjectWithID::ObjectWithID() : YDNamedDataObject(kObjectWithIDTag), fUUID(NewUUIDText()) {}
ObjectWithID::ObjectWithID(const TXString& uuid) : YDNamedDataObject(kObjectWithIDTag), fUUID(uuid) { Resolve(); }
ObjectWithID::ObjectWithID(KDObjectHandle handle) : YDNamedDataObject(kObjectWithIDTag), fHandle(handle) {}
// Takes both halves as given, without a lookup or a check that they belong together.
ObjectWithID::ObjectWithID(KDObjectHandle handle, const TXString& uuid)
    : YDNamedDataObject(kObjectWithIDTag), fHandle(handle), fUUID(uuid) {}

// The lookup service fills the cached handle itself; without the service the
// cache keeps what it held.
void ObjectWithID::Resolve() {
  if (auto lookup = QueryHostInterface<IUUIDLookup>(IID_IUUIDLookup)) lookup->FindObjectByUUID(fUUID, &fHandle);
}

KDObjectHandle ObjectWithID::GetHandle() {
  // A cached handle is returned as it is; Refresh is the way to look it up again while one is
  // held.
  if (!fHandle) Resolve();
  return fHandle;
}

void ObjectWithID::Refresh() { Resolve(); }

KDObjectHandle ObjectWithID::GetContainer() {
  KDObjectHandle h = GetHandle();
  if (!h) return nullptr;
  // Only an object inside some container has a layer to report.
  if (!YDFC::YDObjects::YDObject(h).GetParentObject()) return nullptr;
  return YDFC::YDObjects::YDObject(h).GetParentLayer();
}

TXString ObjectWithID::GetUUIDOfObject(KDObjectHandle h) { return UUIDOfObject(h); }

void ObjectWithID::Dump(const TXString& prefix) const {
  Trace(4, "%sObjectWithID %s (%p)", prefix.GetCharPtr(), fUUID.GetCharPtr(), static_cast<void*>(fHandle));
}

TXString UUIDOfObject(KDObjectHandle h) {
  ObjectWithID identity(h, TXString());
  identity.LoadIdentity();
  return identity.GetUUID();
}

// Changes the text in the object passed in; the record on the host object keeps the old UUID until
// SaveIdentity.
void RenewIdentity(IYDObjectWithID& object) { object.SetUUID(NewUUIDText()); }

bool IsPluginObjectOfAnyName(KDObjectHandle object, const TXStringArray& names) {
  if (!object || !YDFC::YDObjects::YDParametricObj::IsParametricObject(object)) return false;
  for (const TXString& name : names)
    if (YDFC::YDObjects::YDParametricObj::IsParametricOfName(object, name)) return true;
  return false;
}

PluginObjectList IdentitiesOf(KDObjectHandle handle) { return IdentitiesOf(std::vector<KDObjectHandle>{handle}); }

PluginObjectList IdentitiesOf(const KDObjectHandles& handles) {
  // The cast selects the vector overload; without it this function would call itself without end.
  return IdentitiesOf(static_cast<const std::vector<KDObjectHandle>&>(handles));
}

PluginObjectList IdentitiesOf(const std::vector<KDObjectHandle>& handles) {
  PluginObjectList out;
  for (KDObjectHandle h : handles) {
    // One entry per handle in the same order, with null and repeated handles kept, so the result
    // lines up with the input by index.
    auto* identity = new ObjectWithID(h);
    identity->LoadIdentity();
    out.push_back(identity);
  }
  return out;
}

namespace {
template <class List>
PluginObjectList CopiesOf(const List& objects) {
  PluginObjectList out;
  for (IYDPluginObject* o : objects) {
    // Entries must not be null. Asking for the handle may make the source resolve and cache it.
    auto* identity = new ObjectWithID(o->GetHandle(), o->GetUUID());
    // Reads the host object's record after the text was copied, so a UUID the source has not saved
    // yet may give way to the stored one.
    identity->LoadIdentity();
    out.push_back(identity);
  }
  return out;
}
}  // namespace

PluginObjectList CopyIdentities(const PluginObjectList& objects) { return CopiesOf(objects); }
PluginObjectList CopyIdentities(const HandleArray<IYDPluginObject*>& objects) { return CopiesOf(objects); }

void DeleteIdentities(PluginObjectList& objects) {
  for (auto it = objects.rbegin(); it != objects.rend(); ++it) delete *it;
  // Emptying the list makes a second call harmless, but other copies of the list still hold the
  // deleted pointers.
  objects.clear();
  objects.shrink_to_fit();
}

KDObjectHandle DataObjectOwner::GetContainer() {
  // The direct parent, whereas ObjectWithID::GetContainer answers with the layer.
  return fObject.GetHandle() ? fObject.GetParentObject() : nullptr;
}

bool DataObjectOwner::HasAttachedData(uint32_t tag) const {
  return fObject.GetHandle() && gSDK && gSDK->FindAttachedData(fObject.GetHandle(), int32_t(tag));
}

void DataObjectOwner::DetachAttachedData(uint32_t tag) {
  if (!fObject.GetHandle() || !gSDK) return;
  if (KDObjectHandle record = gSDK->FindAttachedData(fObject.GetHandle(), int32_t(tag)))
    fObject.DetachAuxObject(record);
}

TXString MapValueOf(const TextMap& map, const TXString& key) {
  auto it = map.find(key);
  // A missing key gives the text kNoValueFound, so callers compare with that constant.
  return it == map.end() ? TXString(kNoValueFound) : it->second;
}

RJTXStringArray MapKeys(const TextMap& map) {
  RJTXStringArray keys;
  for (const auto& entry : map) keys.Append(entry.first);
  return keys;
}

TXString MapKeyOfValue(const TextMap& map, const TXString& value) {
  // A search through all entries in key order; if A and B both hold the value, A is returned.
  for (const auto& [key, v] : map)
    if (v == value) return key;
  return TXString(kNoKeyFound);
}

void MapReplaceValue(TextMap& map, const TXString& oldValue, const TXString& newValue) {
  for (auto& entry : map)
    if (entry.second == oldValue) {
      // Only the first match in key order changes: replacing x by y in A=x, B=x leaves A=y, B=x.
      entry.second = newValue;
      return;
    }
}

}  // namespace Shelving

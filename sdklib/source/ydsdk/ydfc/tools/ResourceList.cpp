#include "ydfc/tools/ResourceList.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::Tools {

ResourceListRegistry& GetResourceListRegistry() {
  // One per module: each plug-in links its own copy of the SDK.
  static ResourceListRegistry registry;
  return registry;
}

uint64_t RegisterResourceList(int32_t listID, bool owned, int32_t& outListID) {
  ResourceListRegistry& r = GetResourceListRegistry();
  r.lastToken = r.lastToken == UINT64_MAX ? 1 : r.lastToken + 1;
  r.entries[r.lastToken] = ResourceListEntry{1, owned, listID};
  outListID = listID;
  return r.lastToken;
}

int32_t RetainResourceList(uint64_t token, int32_t& outListID) {
  if (token == 0) return 0;
  auto& entries = GetResourceListRegistry().entries;
  auto it = entries.find(token);
  if (it == entries.end()) return 0;
  ++it->second.count;
  outListID = it->second.listID;
  return outListID;
}

void ReleaseResourceList(uint64_t& token) {
  if (token == 0) return;
  auto& entries = GetResourceListRegistry().entries;
  auto it = entries.find(token);
  if (it == entries.end()) return;
  if (it->second.count > 1) {
    --it->second.count;
  } else {
    if (it->second.owned && it->second.listID != 0 && gSDK) gSDK->DeleteResourceList(it->second.listID);
    entries.erase(it);
  }
  token = 0;
}

int32_t FixedImportAnswer(int32_t, void* context) { return context ? *static_cast<int32_t*>(context) : 0; }

YDResourceList::YDResourceList(int32_t listID) { Adopt(listID, false); }

YDResourceList::YDResourceList(const YDResourceList& other)
    : fImportCallback(other.fImportCallback), fImportContext(other.fImportContext) {
  ShareFrom(other);
}

YDResourceList& YDResourceList::operator=(const YDResourceList& other) {
  if (this == &other) return *this;
  Release();
  ShareFrom(other);
  return *this;
}

YDResourceList::~YDResourceList() {
  YDResourceList::Release();
  fImportCallback = nullptr;
  fImportContext = nullptr;
}

void YDResourceList::Adopt(int32_t listID, bool owned) { fToken = RegisterResourceList(listID, owned, fListID); }

void YDResourceList::ShareFrom(const YDResourceList& other) {
  int32_t id = 0;
  if (other.fToken != 0 && GetResourceListRegistry().entries.count(other.fToken)) {
    RetainResourceList(other.fToken, id);
    fToken = other.fToken;
    fListID = id;
  } else {
    fToken = 0;
    fListID = 0;
  }
}

void YDResourceList::Release() {
  if (fToken == 0) return;
  if (!GetResourceListRegistry().entries.count(fToken)) return;
  ReleaseResourceList(fToken);
  fToken = 0;
  fListID = 0;
}

int64_t YDResourceList::BuildFromContent(int16_t objectType, Yardlow::Filing::IFileIdentifier* file) {
  Release();
  int32_t count = 0;
  int32_t id = gSDK ? gSDK->BuildResourceListFromFile(objectType, file, count) : 0;
  Adopt(id, true);
  return count;
}

int64_t YDResourceList::Build(int16_t objectType, int32_t folderSpec, const TXString& subFolder, bool useMainBuilder) {
  Release();
  int32_t count = 0;
  int32_t id = 0;
  if (gSDK)
    id = useMainBuilder ? gSDK->BuildResourceList(objectType, folderSpec, subFolder, count)
                        : gSDK->BuildResourceListEx(objectType, folderSpec, subFolder, count);
  Adopt(id, true);
  return count;
}

int64_t YDResourceList::Build(int16_t objectType, bool useMainBuilder) {
  return Build(objectType, 0, TXString(), useMainBuilder);
}

int64_t YDResourceList::BuildFromOpenFile(int16_t objectType, int64_t openFileRef) {
  Release();
  int32_t count = 0;
  int32_t id = gSDK ? gSDK->BuildResourceListFromOpenFile(objectType, openFileRef, count) : 0;
  Adopt(id, true);
  return count;
}

KDObjectHandle YDResourceList::GetResource(int64_t index) const {
  return gSDK ? gSDK->GetResourceListItem(fListID, int32_t(index + 1)) : nullptr;
}
void YDResourceList::GetResourceText(int64_t index, TXString& out) const {
  if (gSDK) gSDK->GetResourceListItemObjectName(fListID, int32_t(index + 1), out);
}
void YDResourceList::GetResourceText2(int64_t index, TXString& out) const {
  if (gSDK) gSDK->GetResourceListItemName(fListID, int32_t(index + 1), out);
}
void YDResourceList::GetResourceText3(int64_t index, TXString& out) const {
  if (gSDK) gSDK->GetResourceListItemFolderName(fListID, int32_t(index + 1), out);
}
int64_t YDResourceList::AddResource(KDObjectHandle resource) {
  return gSDK ? int64_t(gSDK->AddResourceToList(fListID, resource)) : 0;
}
int32_t YDResourceList::DeleteResource(int64_t index) {
  return gSDK ? gSDK->DeleteResourceListItem(fListID, int32_t(index + 1)) : 0;
}
int64_t YDResourceList::GetCount() const {
  if (fListID == 0 || !gSDK) return 0;
  return gSDK->GetResourceListCount(fListID);
}

int64_t YDResourceList::FindIndexByName(const TXString& name, int64_t notFoundIndex) const {
  int64_t n = GetCount();
  TXString scratch;
  for (int64_t i = 0; i < n; ++i) {
    scratch.Clear();
    GetResourceText2(i, scratch);
    if (scratch.Trim().EqualNoCase(name)) return i;
    scratch.Clear();
    GetResourceText(i, scratch);
    if (scratch.Trim().EqualNoCase(name)) return i;
  }
  return notFoundIndex;
}

KDObjectHandle YDResourceList::CallForResource(int64_t index, int32_t answer) {
  int32_t fixed = answer;
  return gSDK ? gSDK->ImportResourceFromList(fListID, int32_t(index + 1), &FixedImportAnswer, &fixed) : nullptr;
}

KDObjectHandle YDResourceList::CallForResource(int64_t index) {
  if (!gSDK) return nullptr;
  if (fImportCallback)
    return gSDK->ImportResourceFromList(fListID, int32_t(index + 1), fImportCallback, fImportContext);
  return gSDK->ImportResourceListItem(fListID, int32_t(index + 1));
}

void YDResourceList::SetImportCallback(Yardlow::ImportResourceCallback callBack, void* context) {
  fImportCallback = callBack;
  fImportContext = context;
}

}  // namespace YDFC::Tools

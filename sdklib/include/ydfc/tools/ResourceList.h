// The plug-in side of one host resource list: the named resources of one
// object type that the host collects from the active document, its content
// folders, one file or one open document, known by a 32-bit list ID.
//
// Copies of a wrapper share one host list through the module's registry,
// which counts the wrappers holding each list; the host list is deleted when
// the last holder lets it go, and only when a wrapper built it. Indexes are
// 0-based here; the host counts entries from 1.
#pragma once

#include <cstdint>
#include <map>

#include "HostResourceLists.h"
#include "HostTypes.h"
#include "TXString.h"

namespace YDFC::Tools {

class YDResourceList {
 public:
  YDResourceList() = default;
  // Adopts a list the caller got elsewhere; it is never deleted here.
  explicit YDResourceList(int32_t listID);
  YDResourceList(const YDResourceList& other);
  YDResourceList& operator=(const YDResourceList& other);
  virtual ~YDResourceList();

  // Each build releases the previous list and answers the host's count.
  virtual int64_t BuildFromContent(int16_t objectType, Yardlow::Filing::IFileIdentifier* file);
  virtual int64_t Build(int16_t objectType, int32_t folderSpec, const TXString& subFolder, bool useMainBuilder);
  virtual int64_t Build(int16_t objectType, bool useMainBuilder);
  virtual int64_t BuildFromOpenFile(int16_t objectType, int64_t openFileRef);
  virtual void Release();

  virtual KDObjectHandle GetResource(int64_t index) const;
  // The name the entry's resource bears (or will bear) as a document object.
  virtual void GetResourceText(int64_t index, TXString& out) const;
  // The entry's name.
  virtual void GetResourceText2(int64_t index, TXString& out) const;
  // The document resource folder holding the entry; empty at the root.
  virtual void GetResourceText3(int64_t index, TXString& out) const;
  virtual int64_t AddResource(KDObjectHandle resource);
  virtual int32_t DeleteResource(int64_t index);
  virtual int32_t GetListID() const { return fListID; }
  virtual int64_t GetCount() const;
  // The first entry whose trimmed list name, or else trimmed object name,
  // equals name ignoring case; notFoundIndex when none does.
  virtual int64_t FindIndexByName(const TXString& name, int64_t notFoundIndex) const;
  // Imports the entry, answering every question of the host with answer.
  virtual KDObjectHandle CallForResource(int64_t index, int32_t answer);
  // Imports the entry, asking the import call-back when one is set.
  virtual KDObjectHandle CallForResource(int64_t index);
  virtual void SetImportCallback(Yardlow::ImportResourceCallback callBack, void* context);

 private:
  void Adopt(int32_t listID, bool owned);
  void ShareFrom(const YDResourceList& other);

  uint64_t fToken = 0;
  int32_t fListID = 0;
  Yardlow::ImportResourceCallback fImportCallback = nullptr;
  void* fImportContext = nullptr;
};

// The module's registry of the lists its wrappers hold.
struct ResourceListEntry {
  uint64_t count = 0;
  bool owned = false;
  int32_t listID = 0;
};
struct ResourceListRegistry {
  std::map<uint64_t, ResourceListEntry> entries;
  uint64_t lastToken = 0;
};
ResourceListRegistry& GetResourceListRegistry();

uint64_t RegisterResourceList(int32_t listID, bool owned, int32_t& outListID);
int32_t RetainResourceList(uint64_t token, int32_t& outListID);
void ReleaseResourceList(uint64_t& token);

// The import call-back that answers the 32-bit value its context points to.
int32_t FixedImportAnswer(int32_t question, void* context);

}  // namespace YDFC::Tools

// The resource lists the furniture offers and imports from: one host
// resource list each (a list of the document's resources, then an entry
// "-", then a library's), behind one interface. Indexes are 0-based here;
// the host counts entries from 1. A list object holds at most one host list,
// which only ReleaseList deletes.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Shelving {

class IResourceList {
 public:
  IResourceList() = default;
  // A list object is never copied: two copies would hold one host list, and
  // releasing one would leave the other with a dead id.
  IResourceList(const IResourceList&) = delete;
  IResourceList& operator=(const IResourceList&) = delete;
  // Leaves the host list alone.
  virtual ~IResourceList() = default;
  // Imports an entry at or after "-" (the ones before it are in the
  // document already); answers the entry's name.
  virtual TXString Import(int32_t index) = 0;
  // As Import, while a document object of the same name is moved aside: a
  // library copy of a name in use comes in under a unique name, answered.
  virtual TXString ImportRenaming(int32_t index) = 0;
  virtual TXString ImportByNameRenaming(const TXString& name) = 0;
  virtual void ImportByName(const TXString& name) = 0;
  virtual void ImportByNames(const TXStringArray& names) = 0;
  virtual void BuildWithout(const TXStringArray& names) = 0;
  // The document's symbol definitions; the texts are the names the caller
  // builds around.
  virtual void BuildDocumentSymbols(const TXStringArray& texts) = 0;
  virtual void BuildFull() = 0;
  virtual void BuildFromDocument() = 0;
  virtual void BuildFromFolder(const TXString& folder) = 0;
  virtual void RebuildFromFolder(const TXString& folder) = 0;
  virtual void RebuildWithoutName(const TXString& name) = 0;
  virtual void RebuildWithout(const TXStringArray& names) = 0;
  virtual int32_t GetListId() const = 0;
  virtual TXString GetItemName(int32_t index) const = 0;
  // The first entry of that name, case ignored; 0 when there is none.
  virtual int32_t FindIndex(const TXString& name) const = 0;
  // The name of every entry but "-".
  virtual void CollectNames(TXStringArray& out) const = 0;
  virtual void AddByName(const TXString& name) = 0;
  virtual void RemoveByName(const TXString& name) = 0;
  virtual bool IsEmpty() const = 0;
  virtual bool IsValidIndex(int32_t index) const = 0;
  virtual void ReleaseList() = 0;
  virtual int32_t EntryCount() const = 0;
  virtual void SetSymbolProperty(const TXString& name, int16_t value) = 0;
};

class ResourceListBase : public IResourceList {
 public:
  void RebuildFromFolder(const TXString& folder) override;
  void RebuildWithoutName(const TXString& name) override;
  void RebuildWithout(const TXStringArray& names) override;
  void SetSymbolProperty(const TXString& name, int16_t value) override;
};

class RJResourceList : public ResourceListBase {
 public:
  TXString Import(int32_t index) override { return ImportEntry(index, TXString(), TXStringArray()); }
  TXString ImportRenaming(int32_t index) override {
    return ImportEntryKeepingDocumentName(index, TXString(), TXStringArray());
  }
  TXString ImportByNameRenaming(const TXString& name) override;
  void ImportByName(const TXString& name) override;
  void ImportByNames(const TXStringArray& names) override;
  void BuildWithout(const TXStringArray& names) override;
  void BuildDocumentSymbols(const TXStringArray& texts) override;
  void BuildFromFolder(const TXString& folder) override;
  int32_t GetListId() const override { return fListId; }
  TXString GetItemName(int32_t index) const override;
  int32_t FindIndex(const TXString& name) const override;
  void CollectNames(TXStringArray& out) const override;
  void AddByName(const TXString& name) override;
  void RemoveByName(const TXString& name) override;
  bool IsEmpty() const override { return EntryCount() == 0; }
  bool IsValidIndex(int32_t index) const override { return index >= 0 && index < EntryCount(); }
  void ReleaseList() override;
  int32_t EntryCount() const override;

  // Whether an entry of that name exists (FindIndex cannot tell: it answers
  // 0 for none).
  bool Contains(const TXString& name) const;
  // The 1-based position of "-", -1 without one.
  int32_t SeparatorPosition() const;
  // Imports the first library entry, when the list has a "-".
  void ImportFirstLibraryEntry();
  bool ContainsResource(KDObjectHandle resource) const;

 protected:
  TXString ImportEntry(int32_t index, const TXString& targetFolder, const TXStringArray& candidates);
  TXString ImportEntryKeepingDocumentName(int32_t index, const TXString& targetFolder,
                                          const TXStringArray& candidates);
  // A new host list of that type; the previous one is not released.
  void BuildList(int16_t objectType, int32_t folderSpec, const TXString& subfolder);
  // Drops, from the last to the first, the entries outside every symbol
  // folder of those names (nothing with no names).
  void KeepEntriesInFolders(const TXStringArray& folders);
  void RemoveEntriesNamingDocumentObjects();
  // Whether a list without "-" imports every entry: true for a list whose
  // folder builds take the "-" out, so that every entry is the library's.
  virtual bool ImportsWithoutSeparator() const { return false; }
  int32_t fListId = -1;
};

// Lists of one resource type: the full build takes the library folders of
// that kind, the document build the document's own resources.
template <int16_t kType, int32_t kFolderSpec>
class TypedResourceList : public RJResourceList {
 public:
  void BuildFull() override { BuildList(kType, kFolderSpec, TXString()); }
  void BuildFromDocument() override { BuildList(kType, 0, TXString()); }
};
using YDTextureResourceList = TypedResourceList<97, 100>;
using YDHatchResourceList = TypedResourceList<66, 105>;
using YDTileResourceList = TypedResourceList<108, 163>;
using YDGradientResourceList = TypedResourceList<120, 103>;
using YDImageResourceList = TypedResourceList<119, 106>;

class YDMaterialSetsResourceList : public RJResourceList {
 public:
  // Two rules differ on a list without "-": the resource lists' account
  // imports only entries at or after "-", so nothing; the material sets'
  // account opens both set folders without their "-" and imports a set by
  // its position. The material sets' account defines this list, so with no
  // "-" every entry comes in.
  void BuildFull() override {}
  void BuildFromDocument() override {}

 protected:
  bool ImportsWithoutSeparator() const override { return true; }
};

// Handle or leg symbols: the library's subfolder of the kind, shown only
// when they lie in one of two named symbol folders, imported into the
// kind's own folder.
class YDSymbolsResourceList : public RJResourceList {
 public:
  YDSymbolsResourceList(int16_t listID, int16_t subfolderItem, int16_t folderItem, int16_t firstName,
                        int16_t secondName)
      : fListID(listID), fSubfolderItem(subfolderItem), fFolderItem(folderItem), fFirstName(firstName),
        fSecondName(secondName) {}
  // The settings dialog's two symbol lists, made where they live.
  enum class Kind { Handles, Legs };
  explicit YDSymbolsResourceList(Kind kind)
      : YDSymbolsResourceList(kind == Kind::Handles ? 11013 : 11012, kind == Kind::Handles ? 2 : 3, 1, 2, 3) {}
  static YDSymbolsResourceList Handles() { return YDSymbolsResourceList(Kind::Handles); }
  static YDSymbolsResourceList Legs() { return YDSymbolsResourceList(Kind::Legs); }

  TXString Import(int32_t index) override;
  TXString ImportRenaming(int32_t index) override;
  void BuildFull() override;
  void BuildFromDocument() override;
  // The named symbol definitions go into the kind's folder.
  void MoveSymbolsIntoFolder(const TXStringArray& names);

  TXString GetLibraryPath() const;
  TXString GetTargetFolderName() const;
  TXStringArray GetFolderNames() const;

 private:
  int16_t fListID, fSubfolderItem, fFolderItem, fFirstName, fSecondName;
};

// Where one kind's saved defaults lie, below the module's root folder of the
// library folders (list 11009): the user's custom defaults, the file they are
// written into, the shipped defaults and the blank template of that file.
class CustomDefaultsPaths {
 public:
  virtual ~CustomDefaultsPaths() = default;
  // "Custom Defaults", a backslash and the kind's folder.
  virtual TXString FolderPath() const;
  virtual TXString FileName() const;
  virtual TXString KindFolderName() const = 0;
  TXString DefaultsFolderPath() const;
  static TXString RootFolderName();
  static TXString BlankDefaultPath();
};
class ShelfCustomDefaultsPaths : public CustomDefaultsPaths {
 public:
  TXString KindFolderName() const override;
};
class CupboardCustomDefaultsPaths : public CustomDefaultsPaths {
 public:
  TXString KindFolderName() const override;
};
class WardrobeCustomDefaultsPaths : public CustomDefaultsPaths {
 public:
  TXString KindFolderName() const override;
};
class CabinetCustomDefaultsPaths : public ShelfCustomDefaultsPaths {};
// The user's material sets: their own folder and file, no kind.
class CustomMaterialSetsPaths : public CustomDefaultsPaths {
 public:
  TXString FolderPath() const override;
  TXString FileName() const override;
  TXString KindFolderName() const override { return TXString(); }
};
// Which saved defaults a document list shows: a test on the first member of
// the defaults' symbol definition.
class ICustomDefaultsFilter {
 public:
  virtual ~ICustomDefaultsFilter() = default;
  virtual bool Accepts(KDObjectHandle firstMember) const = 0;
};
class ICustomDefaultPrivate {
 public:
  virtual ~ICustomDefaultPrivate() = default;
  virtual void SetPaths(const CustomDefaultsPaths* paths) = 0;
  virtual void SetFilter(const ICustomDefaultsFilter* filter) = 0;
};

// Saved custom defaults: symbol definitions of the defaults' folders, never
// listed with a leading "-", imported without a target folder.
class YDCustomDefaultsResourceList : public RJResourceList, public ICustomDefaultPrivate {
 public:
  // Two rules differ on a list without "-": the resource lists' account
  // imports only entries at or after "-", so nothing; the custom defaults'
  // account drops a leading "-" from its folder builds and imports the
  // saved designs from them. The custom defaults' account defines this
  // list, so with no "-" every entry comes in.
  void SetPaths(const CustomDefaultsPaths* paths) override { fPaths = paths; }
  void SetFilter(const ICustomDefaultsFilter* filter) override { fFilter = filter; }
  void BuildFull() override;
  void BuildFromDocument() override;
  void BuildFromFolder(const TXString& folder) override;
  // The document's definitions whose first member the filter accepts.
  void BuildDocumentSymbols(const TXStringArray& texts) override;
  void RemoveLeadingSeparator();

 private:
  bool ImportsWithoutSeparator() const override { return true; }
  TXString PathTo(const TXString& subfolder) const;
  const CustomDefaultsPaths* fPaths = nullptr;
  const ICustomDefaultsFilter* fFilter = nullptr;
};

// The library path: item 1 of list 11009, then "\" and the subfolder when
// there is one.
TXString LibraryPath(const TXString& subfolder);

// The folder rule: the object of that name, else the first of the
// candidates that is a symbol folder, else a new folder of that name; none
// when the object of that name is no symbol folder.
KDObjectHandle FindOrCreateSymbolFolder(const TXString& name, const TXStringArray& candidates);

}  // namespace Shelving

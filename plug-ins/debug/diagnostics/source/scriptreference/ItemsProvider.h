// The reference database: the items of the script-function reference, its
// notes and translations, and the current locale. Loading reads each item's
// name only and keeps its element; the rest is read at first use.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "HostFiling.h"
#include "IProgressServices.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "scriptreference/ItemData.h"
#include "scriptreference/LocalesManager.h"

namespace YSFR::Data {

enum ESortOrder : int32_t {
  kSortByID = 0,
  kSortByName,
  kSortByCategory,
  kSortByImplementation,
  kSortByCategoryAndName,
  kSortByVersion,
  kSortByOldVersion
};

class CItemsProvider {
 public:
  struct ReferenceEntry {
    explicit ReferenceEntry(CLocalesManager& locales) : item(locales), locales(&locales) {}
    bool Loaded = false;
    CItemData item;
    YCOMPtr<Yardlow::Filing::IXMLFileNode> Node;
    CLocalesManager* locales;
  };

  CItemsProvider();
  CItemsProvider(const CItemsProvider& other);
  CItemsProvider& operator=(const CItemsProvider& other);
  virtual ~CItemsProvider();
  void Clear();

  size_t GetItemsCount() const { return fEntries.size(); }
  CItemData& GetItem(size_t index);
  void SetItem(size_t index, const CItemData& item);
  size_t AddNewItem(const TXString& name);
  size_t AddItemCopy(const TXString& name, const CItemData& item);
  int64_t FindItem(const TXString& name);
  void MakeUniqueName(TXString& name, bool capitalise);
  void Sort(int32_t order);

  bool CanLoad(IInfoBarService*, bool) { return true; }
  bool Load(IInfoBarService* progress);
  bool Save(IInfoBarService* progress);
  bool IsFileWritable();
  Yardlow::Filing::IFileIdentifier* GetFile();
  void SetFile(Yardlow::Filing::IFileIdentifier*& file);

  uint32_t GetLocale() const { return fLocale; }
  bool SetLocale(uint32_t locale);
  void SeedLocale(uint32_t locale);
  CLocalesManager& GetLocalesManager() { return fLocales; }
  NotesMap& GetNotes() { return fNotes; }

  // The element of one item, both ways (the reference file's item form).
  static void ReadItemDetails(CItemsProvider& database, ReferenceEntry& entry);
  static void WriteItem(CItemsProvider& database, Yardlow::Filing::IXMLFileNode* root, ReferenceEntry& entry);

 private:
  void EnsureLoaded(ReferenceEntry& entry);
  void MergeLibraryFunctions();
  ReferenceEntry& Append();

  std::vector<std::unique_ptr<ReferenceEntry>> fEntries;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> fFile;
  YCOMPtr<Yardlow::Filing::IXMLFile> fXml;
  NotesMap fNotes;
  CLocalesManager fLocales;
  uint32_t fLocale = 0;
};

// The class of the reference editor's own menu command.
inline constexpr const char* kFunctionReferenceClass = "{99C9413D-CF83-4CD6-BC88-B5A14E25686A}";

}  // namespace YSFR::Data

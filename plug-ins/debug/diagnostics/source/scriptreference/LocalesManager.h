// Translations of the reference: the fixed table of locales and, per
// loaded locale, its page headings, class texts, item texts and notes; the
// locale files ("Yardscript Reference.<code>.xml") they are read from and
// written to.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "scriptreference/ItemData.h"

namespace YSFR::Data {

struct LocaleTableEntry {
  const char* DisplayName;
  const char* Code;
  int32_t LocaleID;
};

class CLocaleItemData {
 public:
  TXString Name, Description, Result;
  std::vector<TXString> ParamDescs;
};

class CLocaleData {
 public:
  int32_t LocaleID = 0;
  TXString FilePath;
  // Description, Result, Deprecated, ObsoleteFrom, AvailableFrom, SeeAlsoYSFunctions.
  std::array<TXString, 6> Info;
  std::vector<std::pair<TXString, TXString>> Classes;
  std::map<TXString, CLocaleItemData, NoCaseLess> Items;
  NotesMap Notes;
};

class CLocalesManager {
 public:
  CLocalesManager() = default;
  virtual ~CLocalesManager() = default;

  static size_t GetLocaleCount();
  static const LocaleTableEntry& GetLocaleEntry(size_t index);
  static const LocaleTableEntry* FindLocale(int32_t id);
  static bool IsKnownLocale(int32_t id) { return FindLocale(id) != nullptr; }

  bool HasLocale(int32_t id) const { return fLocales.count(id) != 0; }
  CLocaleData& GetOrCreateLocale(int32_t id);
  std::array<TXString, 6> GetLocaleInfo(int32_t id) const;
  TXString GetClassText(int32_t id, const TXString& className) const;
  // The locale table names these three operations; the database's and the
  // importers' descriptions call them `SetCategoryTranslation`, `HasEntry`
  // and `GetEntry`: the table's names hold, and its callers use them.
  void SetClassText(int32_t id, const TXString& className, const TXString& text);
  bool HasLocaleItem(int32_t id, const TXString& name) const;
  CLocaleItemData& GetLocaleItem(int32_t id, const TXString& name);
  NotesMap& GetLocaleNotes(int32_t id) { return GetOrCreateLocale(id).Notes; }
  void SetLocaleNotes(int32_t id, const NotesMap& notes);
  const std::map<int32_t, CLocaleData>& Locales() const { return fLocales; }
  void CopyFrom(const CLocalesManager& other) { fLocales = other.fLocales; }

  // The files. Each takes over the counted reference it is given.
  void SearchLocales(Yardlow::Filing::IFolderIdentifier* folder);
  int32_t LoadLocaleFile(Yardlow::Filing::IFileIdentifier* file);
  void SaveLocales(Yardlow::Filing::IFolderIdentifier* folder);
  void WriteLocaleFile(int32_t id, Yardlow::Filing::IFileIdentifier* file);
  // An empty expected code takes the file's own, handed back in codeRead.
  static bool ReadLocaleFile(Yardlow::Filing::IFileIdentifier* file, TXString expectedCode, CLocaleData& record,
                             TXString* codeRead = nullptr);

 private:
  std::map<int32_t, CLocaleData> fLocales;
};

// The base name of the reference and of its locale files.
inline const char* kReferenceBaseName = "Yardscript Reference";

}  // namespace YSFR::Data

// The value types of the script-function reference: one item (a procedure,
// function or constant) with its parameters, the date of its last change,
// the reference's notes, and the filter the editor narrows its list with.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "TXString.h"
#include "scriptreference/ScriptTypes.h"

namespace YSFR::Data {

class CLocalesManager;

using EParamMode = int32_t;

class CChangeDate {
 public:
  CChangeDate() { SetToNow(); }
  void SetToNow();
  void Clear() { year = month = day = hour = minute = 0; }
  // Six parts split at ':' and 'T' (the seconds unused); otherwise all zero.
  void Parse(const TXString& text);
  TXString Format() const;
  bool IsInvalid() const;
  bool operator==(const CChangeDate& other) const;
  // Compares the day only: year, then month, then day.
  bool IsEarlierDay(const CChangeDate& other) const;

  int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The SDK's TokenizeString as a vector: consecutive delimiters give empty
// parts, an empty last part is dropped.
std::vector<TXString> SplitParts(const TXString& text, const TXString& delimiters);

class CItemParam {
 public:
  CItemParam() = default;
  CItemParam(const TXString& name, EParamMode mode, const TXString& desc) : Name(name), Type(mode), Desc(desc) {}
  bool operator==(const CItemParam& other) const {
    return Name == other.Name && Type == other.Type && Desc == other.Desc;
  }
  TXString Name;
  // The parameter's mode. The item record names it `Type`; the exporters'
  // description of the record calls it `Mode`: the record's name holds.
  EParamMode Type = kIntMode;
  TXString Desc;
};

// A note of the reference. The item record's description names the class
// `CNoteData`; the database's description calls it `Note`: the record's name
// holds, and the database uses it.
class CNoteData {
 public:
  TXString Tag, Text, Comment;
};

// Case-insensitive order of the tags (TXString's own order).
struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using NotesMap = std::map<TXString, CNoteData, NoCaseLess>;

#define YSFR_TEXT_FIELD(Field)                         \
  TXString Get##Field() const { return f##Field; }      \
  void Set##Field(const TXString& value) { f##Field = value; }
#define YSFR_VALUE_FIELD(Type, Field)              \
  Type Get##Field() const { return f##Field; }      \
  void Set##Field(Type value) { f##Field = value; }

class CItemData {
 public:
  explicit CItemData(CLocalesManager& locales);
  CItemData(const CItemData& other);
  CItemData& operator=(const CItemData& other);
  virtual ~CItemData() = default;

  YSFR_TEXT_FIELD(Version)
  YSFR_TEXT_FIELD(OldVersion)
  // The mode of the obsolete-version check (0, 1 "AsWarning", 2 "AsError").
  // The item record names the field `Mode`; the exporters' and the
  // database's descriptions of the record call it `OldVersionMode`: the
  // record's name holds, and its users use it.
  YSFR_VALUE_FIELD(int32_t, Mode)
  YSFR_VALUE_FIELD(int32_t, Type)
  TXString GetName() const { return fName; }
  YSFR_TEXT_FIELD(Category)
  YSFR_TEXT_FIELD(CategorySecondary)
  YSFR_TEXT_FIELD(ReturnType)
  YSFR_TEXT_FIELD(ShortDesc)
  YSFR_TEXT_FIELD(SeeAlso)
  YSFR_TEXT_FIELD(Comments)
  YSFR_TEXT_FIELD(Example)
  YSFR_TEXT_FIELD(ID)
  YSFR_TEXT_FIELD(IDName)
  YSFR_TEXT_FIELD(IDOverride)
  YSFR_TEXT_FIELD(SpecialOverride)
  YSFR_TEXT_FIELD(InternalFunctionName)
  YSFR_TEXT_FIELD(ModernName)
  YSFR_VALUE_FIELD(bool, Implemented)
  YSFR_TEXT_FIELD(UseRoutineSelector)
  YSFR_VALUE_FIELD(int32_t, ImplementationDetails)
  YSFR_VALUE_FIELD(bool, LowLevel)
  YSFR_VALUE_FIELD(bool, ExcessiveAbbreviation)
  YSFR_VALUE_FIELD(bool, Placement3D)
  YSFR_VALUE_FIELD(bool, DocumentationNeedsAttention)
  // The item came from a loaded script-function library. The item record
  // names the flag `FromPlugIn`; the database's and the exporters'
  // descriptions call it `FromLibrary`: the record's name holds.
  YSFR_VALUE_FIELD(bool, FromPlugIn)
  void SetLocaleID(int32_t id) { fLocaleID = id; }

  // The reference's own texts, whatever locale is current: the file keeps
  // these, while the names without "Own" follow the current locale.
  TXString GetOwnDescription() const { return fDescription; }
  void SetOwnDescription(const TXString& text) { fDescription = text; }
  TXString GetOwnResult() const { return fResult; }
  void SetOwnResult(const TXString& text) { fResult = text; }

  CChangeDate GetChangedDate() const { return fChangedDate; }
  void SetChangedDate(const CChangeDate& date) { fChangedDate = date; }
  void TouchChangedDate() { fChangedDate.SetToNow(); }

  void SetName(const TXString& name);
  void SetNameAndKind(const TXString& name, int32_t kind);

  void ClearParams() { fParams.clear(); }
  size_t GetParamCount() const { return fParams.size(); }
  size_t AddParam(const CItemParam& param);
  const CItemParam& GetParamAt(size_t index) const { return fParams[index]; }
  void SetParamAt(size_t index, const CItemParam& param) { fParams[index] = param; }

  // In the current locale (LocaleID 0: the item's own texts). The item
  // record names these locale-aware accessors; the importers' description
  // of the record calls them `SetLocalizedDescription`,
  // `SetLocalizedResult`, `GetLocalizedParam` and `SetLocalizedParam`: the
  // record's names hold.
  TXString GetDescription() const;
  void SetDescription(const TXString& text);
  TXString GetResult() const;
  void SetResult(const TXString& text);
  CItemParam GetParam(size_t index) const;
  void SetParam(size_t index, const CItemParam& param);

 private:
  TXString fVersion, fOldVersion;
  int32_t fMode = 0, fType = 0;
  TXString fName, fCategory, fCategorySecondary, fReturnType, fDescription, fShortDesc;
  std::vector<CItemParam> fParams;
  TXString fResult, fSeeAlso, fComments, fExample, fID, fIDName, fIDOverride, fSpecialOverride, fInternalFunctionName,
      fModernName;
  bool fImplemented = false;
  TXString fUseRoutineSelector;
  int32_t fImplementationDetails = 0;
  bool fLowLevel = false, fExcessiveAbbreviation = false, fPlacement3D = false, fDocumentationNeedsAttention = false;
  CChangeDate fChangedDate;
  bool fFromPlugIn = false;
  int32_t fLocaleID = 0;
  CLocalesManager* fLocales;
};

#undef YSFR_TEXT_FIELD
#undef YSFR_VALUE_FIELD

// The name clean-up of items: ASCII letters (digits and '_' after the first
// position) survive, the first letter and each one after a blank upper-cased
// (the first only when capitalise is on).
TXString CleanName(const TXString& name, bool capitaliseFirst);

class CFunctionFilter {
 public:
  CFunctionFilter() = default;
  virtual ~CFunctionFilter() = default;

  bool GetVersionEnabled() const { return fVersionEnabled; }
  void SetVersionEnabled(bool on) { fVersionEnabled = on; }
  void GetVersionRange(int32_t& min, int32_t& max) const { min = fVersionMin, max = fVersionMax; }
  void SetVersionRange(int32_t a, int32_t b);
  bool GetOldVersionEnabled() const { return fOldVersionEnabled; }
  void SetOldVersionEnabled(bool on) { fOldVersionEnabled = on; }
  void GetOldVersionRange(int32_t& min, int32_t& max) const { min = fOldVersionMin, max = fOldVersionMax; }
  void SetOldVersionRange(int32_t a, int32_t b);
  bool GetNameEnabled() const { return fNameEnabled; }
  void SetNameEnabled(bool on) { fNameEnabled = on; }
  TXString GetNamePattern() const { return fNamePattern; }
  void SetNamePattern(const TXString& pattern) { fNamePattern = pattern; }
  bool GetIDEnabled() const { return fIDEnabled; }
  void SetIDEnabled(bool on) { fIDEnabled = on; }
  int32_t GetIDValue() const { return fIDValue; }
  void SetIDValue(int32_t value) { fIDValue = value; }
  bool GetChangedBeforeEnabled() const { return fChangedBeforeEnabled; }
  void SetChangedBeforeEnabled(bool on) { fChangedBeforeEnabled = on; }
  CChangeDate GetChangedBefore() const { return fChangedBefore; }
  void SetChangedBefore(const CChangeDate& date) { fChangedBefore = date; }
  bool GetChangedAfterEnabled() const { return fChangedAfterEnabled; }
  void SetChangedAfterEnabled(bool on) { fChangedAfterEnabled = on; }
  CChangeDate GetChangedAfter() const { return fChangedAfter; }
  void SetChangedAfter(const CChangeDate& date) { fChangedAfter = date; }

  void DisableAll();
  bool Matches(const CItemData& item) const;

 private:
  bool fVersionEnabled = false;
  int32_t fVersionMin = 0, fVersionMax = 0;
  bool fOldVersionEnabled = false;
  int32_t fOldVersionMin = 0, fOldVersionMax = 0;
  bool fNameEnabled = false;
  TXString fNamePattern;
  bool fIDEnabled = false;
  int32_t fIDValue = 0;
  bool fChangedBeforeEnabled = false;
  CChangeDate fChangedBefore;
  bool fChangedAfterEnabled = false;
  CChangeDate fChangedAfter;
};

}  // namespace YSFR::Data

/*
 * Implements one record of the script reference, its change date, the clean-up of its name and the
 * filter test for a list of records. An item's description, result and parameter texts have two
 * homes: with locale ID 0 they are its own fields, with another ID they sit in a shared locale
 * table under the item's current name. Renaming an item therefore changes which table entry it
 * uses. The item points to the table without owning it, so the table must outlive it.
 */
#include "scriptreference/ItemData.h"

#include <ctime>

#include "CFormatString.h"
#include "scriptreference/LocalesManager.h"
#include "ydfc/ui/TextUtils.h"

namespace YSFR::Data {

namespace {

bool IsAsciiLetter(char16_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= '0' && c <= '9'; }

TXString Padded(int64_t value, int width) {
  if (value < 0) return TXString("-") + TXString::FromInt64Padded(-value, width, u'0');
  return TXString::FromInt64Padded(value, width, u'0');
}

}  // namespace

// The month stays zero-based as in std::tm, so March is 2; Parse and Format convert from and to
// the text's 1-based month.
void CChangeDate::SetToNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  tzset();  // the system's zone as it is now, not as it was at the first call
  localtime_r(&now, &local);
  year = local.tm_year + 1900;
  month = local.tm_mon;
  day = local.tm_mday;
  hour = local.tm_hour;
  minute = local.tm_min;
}

std::vector<TXString> SplitParts(const TXString& text, const TXString& delimiters) {
  TXStringArray parts;
  TokenizeString(text, parts, delimiters);
  return std::vector<TXString>(parts.begin(), parts.end());
}

// Clearing first means that a text with the wrong number of parts leaves an all-zero date, which
// IsInvalid recognises by its year. A month part of "03" is stored as 2.
void CChangeDate::Parse(const TXString& text) {
  Clear();
  std::vector<TXString> parts = SplitParts(text, TXString(":T"));
  if (parts.size() != 6) return;
  year = parts[0].atoi();
  month = parts[1].atoi() - 1;
  day = parts[2].atoi();
  hour = parts[3].atoi();
  minute = parts[4].atoi();
}

TXString CChangeDate::Format() const {
  return Padded(year, 4) + TXString(":") + Padded(int64_t(month) + 1, 2) + TXString(":") + Padded(day, 2) +
         TXString("T") + Padded(hour, 2) + TXString(":") + Padded(minute, 2) + TXString(":00");
}

bool CChangeDate::IsInvalid() const {
  return year == 0 || month > 11 || day < 1 || day > 31 || hour > 23 || minute > 59;
}

bool CChangeDate::operator==(const CChangeDate& o) const {
  return year == o.year && month == o.month && day == o.day && hour == o.hour && minute == o.minute;
}

bool CChangeDate::IsEarlierDay(const CChangeDate& o) const {
  if (year != o.year) return year < o.year;
  if (month != o.month) return month < o.month;
  return day < o.day;
}

// "add 2 points" becomes "Add2Points" with capitaliseFirst and "add2Points" without. The character
// after a blank uses up the pending capital even when it is a digit.
TXString CleanName(const TXString& name, bool capitaliseFirst) {
  TXString out;
  bool capitalise = capitaliseFirst;
  for (size_t i = 0; i < name.GetLength(); ++i) {
    char16_t c = name.GetAt(i);
    if (capitalise) {
      capitalise = false;
      if (c >= 'a' && c <= 'z') c = char16_t(c - 'a' + 'A');
    }
    bool keep = i == 0 ? IsAsciiLetter(c) : (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_');
    if (keep)
      out += c;
    else if (c == ' ')
      capitalise = true;
  }
  return out;
}

CItemData::CItemData(CLocalesManager& locales) : fLocales(&locales) {}

CItemData::CItemData(const CItemData& other) : fLocales(other.fLocales) { *this = other; }

// Copies every field but the table pointer, so a record handed from one reference to another looks
// up its texts in the receiver's table. The locale ID is copied, which is why the provider sets it
// again after assigning. A field added to the class must be added here too, or copies lose it, the
// copy constructor's included.
CItemData& CItemData::operator=(const CItemData& other) {
  if (this == &other) return *this;
  CLocalesManager* keep = fLocales;
  fVersion = other.fVersion;
  fOldVersion = other.fOldVersion;
  fMode = other.fMode;
  fType = other.fType;
  fName = other.fName;
  fCategory = other.fCategory;
  fCategorySecondary = other.fCategorySecondary;
  fReturnType = other.fReturnType;
  fDescription = other.fDescription;
  fShortDesc = other.fShortDesc;
  fParams = other.fParams;
  fResult = other.fResult;
  fSeeAlso = other.fSeeAlso;
  fComments = other.fComments;
  fExample = other.fExample;
  fID = other.fID;
  fIDName = other.fIDName;
  fIDOverride = other.fIDOverride;
  fSpecialOverride = other.fSpecialOverride;
  fInternalFunctionName = other.fInternalFunctionName;
  fModernName = other.fModernName;
  fImplemented = other.fImplemented;
  fUseRoutineSelector = other.fUseRoutineSelector;
  fImplementationDetails = other.fImplementationDetails;
  fLowLevel = other.fLowLevel;
  fExcessiveAbbreviation = other.fExcessiveAbbreviation;
  fPlacement3D = other.fPlacement3D;
  fDocumentationNeedsAttention = other.fDocumentationNeedsAttention;
  fChangedDate = other.fChangedDate;
  fFromPlugIn = other.fFromPlugIn;
  fLocaleID = other.fLocaleID;
  fLocales = keep;
  return *this;
}

void CItemData::SetName(const TXString& name) { fName = CleanName(name, !fFromPlugIn); }

// Replaces the ID name and the internal name too, so differing values must be set after this call.
// "Move To" with kind 1 gives "MoveTo", "funcMoveTo" and "MP_MoveTo"; a kind outside 0 to 2 leaves
// the ID name as it was.
void CItemData::SetNameAndKind(const TXString& name, int32_t kind) {
  fType = kind;
  SetName(name);
  if (kind == 0)
    fIDName = TXString("proc") + fName;
  else if (kind == 1)
    fIDName = TXString("func") + fName;
  else if (kind == 2)
    fIDName = TXString("k") + fName;
  fInternalFunctionName = TXString("MP_") + fName;
}

size_t CItemData::AddParam(const CItemParam& param) {
  fParams.push_back(param);
  return fParams.size() - 1;
}

TXString CItemData::GetDescription() const {
  if (fLocaleID == 0) return fDescription;
  return fLocales->GetLocaleItem(fLocaleID, fName).Description;
}

void CItemData::SetDescription(const TXString& text) {
  if (fLocaleID == 0)
    fDescription = text;
  else
    fLocales->GetLocaleItem(fLocaleID, fName).Description = text;
}

TXString CItemData::GetResult() const {
  if (fLocaleID == 0) return fResult;
  return fLocales->GetLocaleItem(fLocaleID, fName).Result;
}

void CItemData::SetResult(const TXString& text) {
  if (fLocaleID == 0)
    fResult = text;
  else
    fLocales->GetLocaleItem(fLocaleID, fName).Result = text;
}

// Name and mode are the item's in every locale. Where the locale's list is too short for the
// index, the item's own description shows through. The index is not checked.
CItemParam CItemData::GetParam(size_t index) const {
  CItemParam p = fParams[index];
  if (fLocaleID != 0) {
    const CLocaleItemData& entry = fLocales->GetLocaleItem(fLocaleID, fName);
    if (entry.ParamDescs.size() > index) p.Desc = entry.ParamDescs[index];
  }
  return p;
}

void CItemData::SetParam(size_t index, const CItemParam& param) {
  if (fLocaleID == 0) {
    fParams[index] = param;
    return;
  }
  fParams[index].Name = param.Name;
  fParams[index].Type = param.Type;
  CLocaleItemData& entry = fLocales->GetLocaleItem(fLocaleID, fName);
  // Setting index 2 on an empty list grows it to three, with empty texts at 0 and 1, which
  // SeedLocale can later fill from the item.
  if (entry.ParamDescs.size() <= index) entry.ParamDescs.resize(index + 1);
  entry.ParamDescs[index] = param.Desc;
}

void CFunctionFilter::SetVersionRange(int32_t a, int32_t b) {
  fVersionMin = a < b ? a : b;
  fVersionMax = a < b ? b : a;
}

void CFunctionFilter::SetOldVersionRange(int32_t a, int32_t b) {
  fOldVersionMin = a < b ? a : b;
  fOldVersionMax = a < b ? b : a;
}

// Keeps the ranges, pattern and dates, so a test enabled again works with its former values.
void CFunctionFilter::DisableAll() {
  fVersionEnabled = fOldVersionEnabled = fNameEnabled = fIDEnabled = false;
  fChangedBeforeEnabled = fChangedAfterEnabled = false;
}

bool CFunctionFilter::Matches(const CItemData& item) const {
  if (fVersionEnabled) {
    int32_t v = item.GetVersion().atoi();
    if (v < fVersionMin || v > fVersionMax) return false;
  }
  if (fOldVersionEnabled) {
    int32_t v = item.GetOldVersion().atoi();
    if (v < fOldVersionMin || v > fOldVersionMax) return false;
  }
  if (fNameEnabled) {
    bool any = false;
    const TXString name = item.GetName();
    // One alternative found is enough. An empty one, as between the bars of "Move||Line", accepts
    // every name.
    for (const TXString& alternative : SplitParts(fNamePattern, TXString("|")))
      if (alternative.IsEmpty() || name.Find(alternative, 0, true) >= 0) {
        any = true;
        break;
      }
    if (!any) return false;
  }
  // An item without an ID passes, whatever number is asked for.
  if (fIDEnabled && !item.GetID().IsEmpty() && item.GetID().atoi() != fIDValue) return false;
  const CChangeDate changed = item.GetChangedDate();
  // Items without a usable date pass both date tests.
  if (!changed.IsInvalid()) {
    if (fChangedBeforeEnabled && !(changed.IsEarlierDay(fChangedBefore) || changed == fChangedBefore)) return false;
    if (fChangedAfterEnabled && changed.IsEarlierDay(fChangedAfter) && !(changed == fChangedAfter)) return false;
  }
  return true;
}

}  // namespace YSFR::Data

// The building set-up's fixed names and auto-classing from the active
// class-name standard and its worksheet.
#include "ydfc/tools/AutoClass.h"

#include <algorithm>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/StringConv.h"

namespace YDFC::Tools {
using YDObjects::YDClass;
using YDObjects::YDObjectAttr;
using YDObjects::YDPattern;

namespace {
// Entry 0 is null so that the resource names count from 1.
const char* const kStandardsResources[] = {
    nullptr,          "ClassNameStds", "LayerNameStds", "ViewNameStds", "LayerMap.G", " Symbol",
    "Setup-Imperial", "DwgSizes.txt",  "Sheet-Common",  "Setup-Metric"};
const char* const kSetupFields[] = {"Setup Record_10",
                                    "Version",
                                    "Active Class Std",
                                    "Active Layer Std",
                                    "Active Sheet Std",
                                    "Num Basements",
                                    "Num Floors",
                                    "Use Zero",
                                    "Basement Prefix",
                                    "Floor Plan Scale",
                                    "Site Plan Scale",
                                    "Aux View Scale",
                                    "Note Sheet Scale",
                                    "Units",
                                    "Border Type",
                                    "Border Option",
                                    "First Time-Setup",
                                    "First Time-Model",
                                    "First Time-Layers",
                                    "First Time-Sheets",
                                    "Default Floor Height",
                                    "Default Slab Thk",
                                    "Default Bsmt Hgt",
                                    "Default Fdn Thk",
                                    "Default Ceiling Hgt",
                                    "Has Roof",
                                    "Has Foundation",
                                    "Create Slab Layers",
                                    "Use Auto-classing",
                                    "Title Block Type"};
const char* const kSheetFields[] = {"Sheet Record",       "Sheet Name",         "Sheet Type",      "Instance",
                                    "Has Border",         "Border Type",        "Has Sheet Changed", "Has Border Changed",
                                    "New Border Type",    "Sheet Scale",        "List Number"};
const char* const kModelLayerFields[] = {"Model Layer Record", "Layer Type",      "Instance",          "HasLayerChanged",
                                         "Old Instance",       "Elevation",       "Ceiling Height",    "Slab Thickness",
                                         "DefaultWallHgtI",    "Fixed Wall Height", "Layer Scale"};

template <size_t N>
TXString Pick(const char* const (&table)[N], int16_t index) {
  // A negative index, one past the end and a null entry all give an empty name, so callers need
  // not know the table's size.
  if (index < 0 || size_t(index) >= N || !table[index]) return TXString();
  return TXString(table[index]);
}

const TXString& SetupName() {
  // The name is built on first use, not at load time, and then shared by later calls.
  static const TXString name("Setup Record_10");
  return name;
}
const TXString& StandardsName() {
  static const TXString name("ClassNameStds");
  return name;
}
int16_t TypeOf(KDObjectHandle h) { return gSDK ? gSDK->GetObjectType(h) : int16_t(0); }
KDObjectHandle Named(const TXString& name) { return JD_GetNamedObject(gHostCallBack, name); }

// The standards worksheet, 1-based cells.
struct Sheet {
  KDObjectHandle handle = nullptr;
  // The sizes start at 0, so the row loops do nothing if the host reports no size.
  int16_t rows = 0, columns = 0;
  explicit Sheet(KDObjectHandle h) : handle(h) { JD_GetWorksheetSize(gHostCallBack, h, &rows, &columns); }
  TXString Text(int16_t row, int16_t column) const {
    TXString text;
    JD_GetWorksheetCellString(gHostCallBack, handle, WorksheetCell{row, column}, text);
    return text;
  }
  double Number(int16_t row, int16_t column) const {
    double value = 0;
    JD_GetWorksheetCellValue(gHostCallBack, handle, WorksheetCell{row, column}, &value);
    return value;
  }
};

int16_t ActiveColumn(KDObjectHandle setup) {
  // The setup record keeps the active standard as text, and its number is used directly as a
  // worksheet column.
  return int16_t(GetSetupFieldText(setup, TXString("Active Class Std")).atoi());
}
}  // namespace

TXString GetSetupResourceName(int16_t list, int16_t index) {
  // The list number selects a table. List 12017 counts from 1 and the others from 0: (12017, 1)
  // gives "ClassNameStds" and (12018, 2) gives "Active Class Std".
  switch (list) {
    case 12017:
      return index >= 1 ? Pick(kStandardsResources, index) : TXString();
    case 12018:
      return Pick(kSetupFields, index);
    case 12019:
      return Pick(kSheetFields, index);
    case 12020:
      return Pick(kModelLayerFields, index);
    default:
      return TXString();
  }
}

TXString GetSetupFieldText(KDObjectHandle setupObject, const TXString& fieldName) {
  // Records and record formats store their fields behind different classes, so the object's type
  // decides which one reads the text. A missing field, a null-like type or another kind of object
  // gives an empty string, which callers cannot tell from a field that is really empty.
  switch (TypeOf(setupObject)) {
    case YDObjects::kTypeRecord: {
      YDObjects::YDRecordObj record(setupObject, YDObjects::kRecordKindOrdinary);
      int64_t i = record.GetFieldIndexUncached(fieldName);
      return i < 0 ? TXString() : record.GetFieldStringByIndex(i);
    }
    case YDObjects::kTypeRecordFormat: {
      YDObjects::YDRecordFormatObj format(setupObject, YDObjects::kRecordKindOrdinary);
      int64_t i = format.GetFieldIndexUncached(fieldName);
      return i < 0 ? TXString() : format.GetFieldStringByIndex(i);
    }
    default:
      return TXString();
  }
}

bool IsAutoClassingEnabled() {
  KDObjectHandle setup = gSDK ? gSDK->GetNamedObject(SetupName()) : nullptr;
  if (!setup || TypeOf(setup) != YDObjects::kTypeRecordFormat) return false;
  YDObjects::YDRecordFormatObj format(setup, YDObjects::kRecordKindOrdinary);
  int64_t i = format.GetFieldIndexUncached(TXString("Use Auto-classing"));
  // A missing field has a negative index and counts as switched off.
  return i >= 0 && format.GetFieldBoolByIndex(i);
}

bool LookupStandardClassName(const TXString& name, TXString& mapped) {
  // The result starts as the name itself, so it is usable even when the function returns false or
  // no row matches.
  mapped = name;
  KDObjectHandle setup = Named(SetupName()), standards = Named(StandardsName());
  if (!setup || !standards) return false;
  int16_t column = ActiveColumn(setup);
  // Column 1 holds the names looked up here, so an active column of 1 or less needs no
  // translation. With column 3 active and the name found in row 5 of column 1, the result is the
  // text of row 5, column 3.
  if (column > 1) {
    Sheet sheet(standards);
    for (int16_t row = 1; row <= sheet.rows; ++row)
      if (sheet.Text(row, 1).EqualNoCase(name)) {
        mapped = sheet.Text(row, column);
        break;
      }
  }
  // True means that the setup and the worksheet both exist, not that a row matched.
  return true;
}

// Maps the opposite way to LookupStandardClassName: the name is sought in the active column and
// the result comes from column 1. With column 3 active, a match in row 5 gives the text of row 5,
// column 1. The search starts at row 2, the comparison is made with == instead of EqualNoCase, and
// true is returned only for a match.
bool LookupStandardClassNameChecked(const TXString& name, TXString& mapped) {
  mapped = name;
  KDObjectHandle setup = Named(SetupName()), standards = Named(StandardsName());
  if (!setup || !standards || TypeOf(setup) != YDObjects::kTypeRecordFormat) return false;
  int16_t column = ActiveColumn(setup);
  if (column < 1) return false;
  Sheet sheet(standards);
  for (int16_t row = 2; row <= sheet.rows; ++row)
    if (sheet.Text(row, column) == name) {
      mapped = sheet.Text(row, 1);
      return true;
    }
  return false;
}

TXString GetStandardClassName(const TXString& name) {
  TXString mapped;
  return LookupStandardClassName(name, mapped) ? mapped : name;
}
TXString GetStandardClassNameChecked(const TXString& name) {
  TXString mapped;
  return LookupStandardClassNameChecked(name, mapped) ? mapped : name;
}

void CreateStandardClass(const TXString& className) {
  KDObjectHandle setup = Named(SetupName()), standards = Named(StandardsName());
  if (!setup || !standards) return;
  int16_t column = ActiveColumn(setup);
  Sheet sheet(standards);
  // Rows count from 1, so 0 can stand for no match; the loop ends at the first row that fits.
  int16_t found = 0;
  for (int16_t row = 1; row <= sheet.rows && !found; ++row)
    if (sheet.Text(row, column).EqualNoCase(className)) found = row;
  // A name already in use is left alone, so the worksheet never overwrites the settings of an
  // existing class.
  if (Named(className)) return;
  // The host answers a new class for a name it does not know yet.
  YDClass cls(className);
  // By now the class exists, so a name absent from the worksheet still yields a class, just
  // without attributes from the worksheet.
  if (!found) return;
  // The attributes fill the last eight columns and are counted from the right, so standards
  // columns inserted before them do not shift the lookups. With 12 columns, the pen colour is in
  // column 5 and the class text in column 12.
  const int16_t C = sheet.columns;
  YDObjects::YDClassAttr attr = cls.GetClassAttr();
  attr.SetPenForeColor(CRGBColor(int16_t(sheet.Number(found, C - 7))));
  attr.SetLineWeight(int16_t(sheet.Number(found, C - 6)));
  attr.SetPenPattern(YDPattern(int32_t(sheet.Number(found, C - 5)), false));
  attr.SetFillPattern(YDPattern(int32_t(sheet.Number(found, C - 4)), true));
  attr.SetFillForeColor(CRGBColor(int16_t(sheet.Number(found, C - 3))));
  attr.SetFillBackColor(CRGBColor(int16_t(sheet.Number(found, C - 2))));
  cls.SetUseAttributes(sheet.Text(found, C - 1).EqualNoCase(TXString("TRUE")));
  cls.SetClassText(sheet.Text(found, C));
}

void ApplyClassAttributes(KDObjectHandle object) {
  if (!object) return;
  YDObjectAttr attr(object);
  attr.SetFillColorByClass();
  attr.SetPenColorByClass();
  attr.SetFillPatternByClass();
  attr.SetPenPatternByClass();
  attr.SetLineStyleByClass();
  attr.SetMarkersByClass();
  attr.SetExtraFlag();
}

namespace {
// Both public variants run through here. With checked set, the setup must be a record format and
// an empty class name is refused. The class name is first mapped to the active standard, then the
// class is created if needed, and only then is the object assigned to it.
bool AutoClass(KDObjectHandle object, const TXString& className, bool checked) {
  KDObjectHandle setup = Named(SetupName());
  if (!setup || (checked && TypeOf(setup) != YDObjects::kTypeRecordFormat)) return false;
  if (!GetSetupFieldText(setup, TXString("Use Auto-classing")).EqualNoCase(TXString("TRUE"))) return false;
  if (checked && className.IsEmpty()) return false;
  TXString mapped;
  if (!LookupStandardClassName(className, mapped)) return false;
  // This must come before the YDClass below, whose constructor would add an unknown name as a bare
  // class. CreateStandardClass would then find the name taken and return without setting any
  // attributes.
  if (!Named(mapped)) CreateStandardClass(mapped);
  YDClass cls(mapped);
  KDObjectHandle definition = Named(mapped);
  // The name may belong to something other than a class, so the type is checked before the object
  // is changed.
  if (object && definition && TypeOf(definition) == YDObjects::kTypeClassDef) {
    YDObjects::YDObject(object).SetObjectClass(cls);
    if (cls.GetUseAttributes()) ApplyClassAttributes(object);
    return true;
  }
  // The checked variant reports true even when there was no object to assign or the name is not a
  // class, so its true does not prove that the object was changed.
  return checked;
}
}  // namespace

bool AutoClassObject(KDObjectHandle object, const TXString& className) { return AutoClass(object, className, false); }
bool AutoClassObjectChecked(KDObjectHandle object, const TXString& className) {
  return AutoClass(object, className, true);
}

void BuildStandardClassList(const TXString& name, const TXString& currentName, TXStringArray& list, int32_t& index) {
  TXString m1 = GetStandardClassName(name), m2 = GetStandardClassName(currentName);
  // -1 stays in place when the current class appears nowhere in the list.
  index = -1;
  list.Clear();
  int32_t first = JD_GetNoneClassIndex(gHostCallBack), last = JD_GetClassCount(gHostCallBack);
  TXString firstName;
  JD_GetClassName(gHostCallBack, first, firstName);
  // The list opens with three fixed entries: the none class at 0, the mapped standard name at 1
  // and a dash at 2. The sorted class names follow from position 3.
  list.Append(firstName);
  list.Append(m1);
  list.Append(TXString("-"));
  std::vector<TXString> names;
  // The range includes both ends and begins with the none class, which therefore shows up again
  // among the sorted names.
  for (int32_t i = first; i <= last; ++i) {
    TXString n;
    JD_GetClassName(gHostCallBack, i, n);
    // Indices without a name are skipped, as are names beginning with "HRX#" in upper or lower
    // case.
    if (!n.IsEmpty() && !n.Left(4).EqualNoCase(TXString("HRX#"))) names.push_back(n);
  }
  std::sort(names.begin(), names.end(), [](const TXString& a, const TXString& b) { return a < b; });
  for (const TXString& n : names) {
    list.Append(n);
    // The entry has just been appended, so its position is the size less one; the first sorted
    // name gets 3.
    if (n == m2) index = int32_t(list.GetSize()) - 1;
  }
  // The fixed entries take precedence over a position found in the sorted part. If the current
  // class is the none class, the index ends as 0 although the same name also occurs further down.
  if (m2 == list[0])
    index = 0;
  else if (m2 == m1)
    index = 1;
}

void GetClassNameForChoice(TXString& name, int32_t& choice, const TXString& entryName, int32_t firstEntryIndex) {
  name = entryName;
  // No choice (-1) and the first entry's own index both select the none class in place of the
  // entry's text.
  if (choice == -1 || choice == firstEntryIndex) {
    JD_GetClassName(gHostCallBack, JD_GetNoneClassIndex(gHostCallBack), name);
    // In the list built by BuildStandardClassList, position 2 is the dash and 0 the none class, so
    // the choice moves to the entry that matches the name. This happens only when firstEntryIndex
    // is 2 as well.
    if (choice == 2) choice = 0;
  }
  TXString mapped;
  // The name is turned back into its column 1 form if the active standard lists it; otherwise it
  // stays as chosen.
  if (LookupStandardClassNameChecked(name, mapped)) name = mapped;
}

}  // namespace YDFC::Tools

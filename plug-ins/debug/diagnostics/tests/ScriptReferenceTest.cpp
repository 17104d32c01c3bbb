// The script-function reference's data: the mode vocabulary, items, dates,
// filters, the locale table and files, and the reference file through the
// host's XML service, with this program attached as the module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DiagnosticsTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "scriptreference/ItemsProvider.h"
#include "scriptreference/ScriptTypes.h"
#include "ydhost/Files.h"
#include "ydhost/Document.h"
#include "ydhost/Progress.h"

namespace diagnosticstest {
namespace {

namespace fs = std::filesystem;
using namespace YSFR::Data;

// Lets the checks compare and print plain byte strings. The expected texts with accented letters
// are therefore matched as the bytes GetStdString returns.
std::string S(const TXString& t) { return t.GetStdString(); }

// The second argument of FindMode picks the column to search: 0 the mode names, 1 the display
// names, in both cases ignoring case. A name that is not found answers 29, the same number the
// declarations below spell as INTEGER, so a caller cannot tell a failed lookup from an integer
// mode by the result alone.
TEST(ScriptTypes, TablesAnswerAsTheReferenceFileAndTheEditorSpellThem) {
  EXPECT_EQ(FindMode(TXString("REALMODE"), 0), 35);
  EXPECT_EQ(FindMode(TXString("REAL"), 0), 29);  // a display name, not a mode name
  EXPECT_EQ(FindMode(TXString("REAL"), 1), 35);
  EXPECT_EQ(FindMode(TXString("AN&_POINT"), 1), 3);
  EXPECT_EQ(FindMode(TXString("lngVarMode"), 0), 33);
  EXPECT_EQ(FindMode(TXString("vecInOutMode"), 0), 46);
  // The flag chooses between two spellings of one mode: false gives the type a declaration needs,
  // true the type the editor shows. Mode 23 is declared as REAL because it stands for two
  // coordinates, yet shows as POINT.
  EXPECT_EQ(S(GetModeTypeText(12, false)), "LONGINT");
  EXPECT_EQ(S(GetModeTypeText(12, true)), "COLOR");
  EXPECT_EQ(S(GetModeTypeText(23, false)), "REAL");
  EXPECT_EQ(S(GetModeTypeText(23, true)), "POINT");
  EXPECT_EQ(S(GetModeTypeText(47, true)), "UNKNOWN");
  EXPECT_EQ(S(GetModeDefaultValue(3)), "0,0");
  EXPECT_EQ(S(GetModeDefaultValue(4)), "");
  EXPECT_EQ(S(GetModeDefaultValue(13)), "''");
  EXPECT_EQ(S(GetModeDefaultValue(37)), "0.0");
  EXPECT_EQ(S(GetModeDefaultValue(47)), "0");
  EXPECT_EQ(S(GetDefParamCType(36)), "double_jd&");
  EXPECT_EQ(S(GetInterfaceParamCType(41)), "unsigned char");
  EXPECT_EQ(S(GetDefParamCType(43)), "");
  // One parameter can stand for several values, and its name is then spelled once for each of
  // them: mode 12 turns c into cR, cG, cB. With the last argument true mode 12 keeps the single
  // name, and a mode without parts, such as 21, keeps it either way.
  EXPECT_EQ(S(ExpandParamName(TXString("v"), 2, false)), "x1,y1,z1,...,xn,yn,zn");
  EXPECT_EQ(S(ExpandParamName(TXString("v"), 21, false)), "v");
  EXPECT_EQ(S(ExpandParamName(TXString("p"), 23, false)), "pX, pY");
  EXPECT_EQ(S(ExpandParamName(TXString("c"), 12, false)), "cR, cG, cB");
  EXPECT_EQ(S(ExpandParamName(TXString("c"), 12, true)), "c");
  EXPECT_EQ(S(ExpandParamName(TXString("d"), 42, false)), "dDX, dDY");
  EXPECT_EQ(S(GetReturnModeConstant(TXString("ARRAY"), 1)), "");
  EXPECT_EQ(S(GetReturnModeConstant(TXString("array"), 0)), "arrayMode");
  EXPECT_EQ(S(GetReturnModeConstant(TXString(""), 0)), "nullMode");
  EXPECT_EQ(S(GetReturnModeConstant(TXString("POINT3D"), 1)), "ePoint3DMode");
  EXPECT_EQ(GetReturnMode(TXString("point")), 23);
  // Return types have their own answer for an unknown name: 0, where FindMode gives 29. The C type
  // lookups also keep "no return type" apart from "unknown": the empty text gives void, while a
  // nonsense name gives an empty string.
  EXPECT_EQ(GetReturnMode(TXString("nonsense")), 0);
  EXPECT_EQ(S(GetDefReturnCType(TXString(""))), "void");
  EXPECT_EQ(S(GetInterfaceReturnCType(TXString("BOOLEAN"))), "bool");
  EXPECT_EQ(S(GetDefReturnCType(TXString("nonsense"))), "");

  // Both lists are complete for the range tested. Each listed mode is checked by itself further
  // down, and the totals of 14 and 9 equal the list lengths, so a mode that wrongly joined either
  // group would change a total.
  const int outputs[] = {1, 7, 9, 15, 17, 19, 22, 24, 27, 30, 33, 36, 39, 45};
  const int inOuts[] = {10, 20, 25, 28, 31, 34, 37, 40, 46};
  int var = 0, inOut = 0, output = 0;
  // The range runs one step past the named modes at both ends: -1 and 47 must answer without harm
  // and belong to neither group. Each true answer adds one to its total.
  for (int m = -1; m <= 47; ++m) {
    var += IsVarMode(m), inOut += IsInOutMode(m), output += IsOutputMode(m);
    EXPECT_EQ(IsOutputMode(m), IsVarMode(m) || IsInOutMode(m)) << m;
  }
  EXPECT_EQ(var, 14);
  EXPECT_EQ(inOut, 9);
  for (int m : outputs) EXPECT_TRUE(IsVarMode(m) && !IsInOutMode(m)) << m;
  for (int m : inOuts) EXPECT_TRUE(IsInOutMode(m) && !IsVarMode(m)) << m;

  // Being accepted and having a mode are separate answers. Codes 30, 39 and 49 are accepted
  // although no mode belongs to them, so a caller has to look at hasMode before it uses mode.
  struct Library {
    int code;
    bool accepted, hasMode;
    int mode;
  };
  const Library codes[] = {{0, false, false, 0},  {21, false, false, 0}, {28, false, false, 0}, {1, true, true, 29},
                           {9, true, true, 21},   {24, true, true, 19},  {27, true, true, 12},  {30, true, false, 0},
                           {37, true, true, 43},  {39, true, false, 0},  {47, true, true, 25},  {48, true, true, 46},
                           {49, true, false, 0},  {-1, false, false, 0}};
  for (const Library& c : codes) {
    // Both outputs start with values the function must not leave by accident: hasMode is true, so
    // a refused code has to clear it, and mode is -5, which no row expects. The mode is compared
    // only where the row says there is one.
    ParamMode mode = -5;
    bool hasMode = true;
    EXPECT_EQ(ModeFromLibraryType(c.code, mode, hasMode), c.accepted) << c.code;
    EXPECT_EQ(hasMode, c.hasMode) << c.code;
    if (c.hasMode) EXPECT_EQ(mode, c.mode) << c.code;
  }
}

// A declaration joins neighbouring parameters of equal mode into one group and puts VAR before a
// group of output modes. The call form splits the same parameters into the inputs, which are
// returned, and the results, which come back through the second argument.
TEST(ScriptTypes, DeclarationsGroupEqualModesAndCallFormsListTheOutputs) {
  CLocalesManager locales;
  struct Case {
    std::vector<std::pair<const char*, int>> params;
    const char* returnType;
    const char* declaration;
    const char* inputs;
    const char* result;
  };
  // Only neighbours are grouped: a and c are both 35, but b stands between them, so REAL is
  // written again for c. In the row with BOOLEAN, b has the pure output mode 36 and leaves the
  // inputs, and the result becomes (BOOLEAN, b), with brackets because there are two values. Mode
  // 40 is in-out, so s and t appear on both sides. Mode 23 is declared as ptX, ptY but passed as
  // one pt.
  const Case cases[] = {
      {{}, "", "", "", ""},
      {{{"x", 35}, {"y", 35}, {"h", 27}}, "", "x, y : REAL; VAR h : HANDLE", "x, y", "h"},
      {{{"pt", 23}}, "", "ptX, ptY : REAL", "pt", ""},
      {{{"a", 35}, {"b", 36}, {"c", 35}}, "", "a : REAL; VAR b : REAL; c : REAL", "a, c", "b"},
      {{{"a", 29}, {"b", 36}}, "BOOLEAN", "a : INTEGER; VAR b : REAL", "a", "(BOOLEAN, b)"},
      {{{"a", 29}}, "BOOLEAN", "a : INTEGER", "a", "BOOLEAN"},
      {{{"s", 40}, {"t", 40}}, "", "VAR s, t : STRING", "s, t", "(s, t)"},
  };
  for (const Case& c : cases) {
    CItemData item(locales);
    item.SetReturnType(TXString(c.returnType));
    for (const auto& [name, mode] : c.params) item.AddParam(CItemParam(TXString(name), mode, TXString()));
    EXPECT_EQ(S(GetParamDeclaration(item)), c.declaration);
    TXString result;
    // GetCallSignature fills result as it runs, so it has to be called before the text of result
    // is checked.
    EXPECT_EQ(S(GetCallSignature(item, result)), c.inputs) << c.declaration;
    EXPECT_EQ(S(result), c.result) << c.declaration;
  }
}

TEST(ReferenceItems, DatesParseFormatAndCompareByDay) {
  CChangeDate d;
  d.Parse(TXString("2019:05:03T10:22:00"));
  EXPECT_EQ(S(d.Format()), "2019:05:03T10:22:00");
  // The month is held from zero, so 05 in the text is stored as 4, and Format adds the one back.
  EXPECT_EQ(d.month, 4);
  EXPECT_FALSE(d.IsInvalid());
  // The object still holds the valid date from above. A text with the wrong separators must clear
  // it rather than leave old parts behind, and the cleared date has year 0, month 0 and day 0,
  // which is written as 0000:01:00.
  d.Parse(TXString("2019-05-03T10:22:00"));
  EXPECT_TRUE(d.IsInvalid());
  EXPECT_EQ(S(d.Format()), "0000:01:00T00:00:00");
  d.Parse(TXString("2019:00:03T10:22:00"));  // month -1 is still "valid" and writes back as 00
  EXPECT_FALSE(d.IsInvalid());
  EXPECT_EQ(S(d.Format()), "2019:00:03T10:22:00");
  d.Parse(TXString("2019:05:03T10:22:"));  // the empty last part is dropped
  EXPECT_TRUE(d.IsInvalid());
  d.Parse(TXString("2019:05:03TT10:22"));  // an empty part in the middle counts
  EXPECT_EQ(d.year, 2019);
  // The empty part between the two letters T takes the place of the hour, which reads as 0. The
  // year shows that the date was accepted and not reset.
  EXPECT_EQ(d.hour, 0);
  struct Bad {
    int year, month, day, hour, minute;
  };
  // Each row breaks one field and keeps the others in range. Since months count from zero, 12 is
  // the first month that is too large. Days end at 31, hours at 23 and minutes at 59.
  for (Bad b : {Bad{0, 1, 1, 1, 1}, Bad{2019, 12, 1, 1, 1}, Bad{2019, 1, 0, 1, 1}, Bad{2019, 1, 32, 1, 1},
                Bad{2019, 1, 1, 24, 1}, Bad{2019, 1, 1, 1, 60}}) {
    CChangeDate x;
    x.year = b.year, x.month = b.month, x.day = b.day, x.hour = b.hour, x.minute = b.minute;
    EXPECT_TRUE(x.IsInvalid()) << b.month << " " << b.day;
  }
  // Only the calendar day counts. These two moments are one minute apart but fall on different
  // days, so the first is earlier; with 00:00 of the same day, almost 24 hours apart, neither is
  // earlier than the other.
  CChangeDate a, b;
  a.Parse(TXString("2019:05:03T23:59:00"));
  b.Parse(TXString("2019:05:04T00:00:00"));
  EXPECT_TRUE(a.IsEarlierDay(b));
  EXPECT_FALSE(b.IsEarlierDay(a));
  b.Parse(TXString("2019:05:03T00:00:00"));
  EXPECT_FALSE(a.IsEarlierDay(b));
  EXPECT_FALSE(b.IsEarlierDay(a));
  // The year outranks month and day: 31 December 2018 comes before 3 May 2019 although its month
  // and day are larger.
  b.Parse(TXString("2018:12:31T00:00:00"));
  EXPECT_TRUE(b.IsEarlierDay(a));
}

// The date of now follows the system's zone as it is at each call.
TEST(ReferenceItems, NowTakesTheSystemsZoneEachTime) {
  const char* old = std::getenv("TZ");
  // The value is copied before the first setenv, because the pointer from getenv may no longer be
  // good once the variable has changed. The pointer itself is later used just to tell whether TZ
  // was set.
  const std::string saved = old ? old : "";
  auto hourIn = [](const char* zone) {
    setenv("TZ", zone, 1);
    CChangeDate d;
    d.SetToNow();
    return d.hour;
  };
  // In the POSIX form the sign counts westwards, so XST-5 is a zone five hours ahead of UTC. The
  // two readings are taken one after the other, and a third one of UTC tells whether the hour
  // changed meanwhile.
  int utc = hourIn("UTC0"), ahead = hourIn("XST-5");
  if (utc != hourIn("UTC0")) utc = hourIn("UTC0"), ahead = hourIn("XST-5");  // an hour turned between
  // An unset TZ and an empty one mean different things to the C library, so a variable that was
  // not there is removed again and not set to an empty text.
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  // Makes the C library take up the restored zone now. Without it, later code in this process
  // could go on with the last zone of the test.
  tzset();
  // The remainder covers the change of day: at 22 hours UTC the zone ahead shows 3, which is (22 +
  // 5) % 24.
  EXPECT_EQ(ahead, (utc + 5) % 24);
}

// Cleaning drops blanks and raises the letter after each one, drops leading digits, hyphens and
// bytes outside ASCII, and keeps underscores. The kind then selects the prefix of the ID name:
// proc for 0, func for 1, k for 2.
TEST(ReferenceItems, NamesAreCleanedAndTheDerivedNamesFollowTheKind) {
  CLocalesManager locales;
  struct Case {
    const char* text;
    int kind;
    bool plugIn;
    const char* name;
    const char* idName;
  };
  const Case cases[] = {
      {"draw line 2", 0, false, "DrawLine2", "procDrawLine2"}, {"draw line 2", 0, true, "drawLine2", "procdrawLine2"},
      {" draw line 2", 0, false, "DrawLine2", "procDrawLine2"}, {" draw line 2", 0, true, "DrawLine2", "procDrawLine2"},
      {"move by", 1, false, "MoveBy", "funcMoveBy"},           {"pi", 2, false, "Pi", "kPi"},
      {"1st value", 0, false, "stValue", "procstValue"},       {"get_x-y\xC3\xA9z", 1, false, "Get_xyz", "funcGet_xyz"},
  };
  for (const Case& c : cases) {
    CItemData item(locales);
    // The plug-in mark has to be set before the name, because the cleaning in SetNameAndKind
    // depends on it.
    item.SetFromPlugIn(c.plugIn);
    item.SetNameAndKind(TXString(c.text), c.kind);
    EXPECT_EQ(S(item.GetName()), c.name) << c.text;
    EXPECT_EQ(S(item.GetIDName()), c.idName) << c.text;
    EXPECT_EQ(S(item.GetInternalFunctionName()), std::string("MP_") + c.name) << c.text;
    EXPECT_EQ(item.GetType(), c.kind);
  }
  // Kind 5 has no prefix, so an ID name set earlier is left as it is. The kind is stored all the
  // same, and the internal name still follows the cleaned name.
  CItemData other(locales);
  other.SetIDName(TXString("keep"));
  other.SetNameAndKind(TXString("x"), 5);
  EXPECT_EQ(S(other.GetIDName()), "keep");
  EXPECT_EQ(other.GetType(), 5);
  EXPECT_EQ(S(other.GetInternalFunctionName()), "MP_X");

  // Assignment carries every field but keeps the target's locales.
  CLocalesManager otherLocales;
  CItemData source(locales), target(otherLocales);
  source.SetName(TXString("Move"));
  source.SetIDOverride(TXString("99"));
  source.SetLocaleID(72);
  source.AddParam(CItemParam(TXString("a"), 35, TXString("d")));
  // The same locale and item name get a different text in each manager, so the description read
  // later reveals which manager an item asks.
  locales.GetLocaleItem(72, TXString("Move")).Description = TXString("mine");
  otherLocales.GetLocaleItem(72, TXString("Move")).Description = TXString("other");
  target = source;
  EXPECT_EQ(S(target.GetIDOverride()), "99");
  EXPECT_EQ(target.GetParamCount(), 1u);
  EXPECT_EQ(S(target.GetDescription()), "other");  // locale 72 of the target's own manager
  // Copy construction differs from assignment here: a new item has no locales of its own yet and
  // takes those of its source, so it answers "mine".
  CItemData copy(source);
  EXPECT_EQ(S(copy.GetDescription()), "mine");
}

TEST(ReferenceItems, FiltersPassOnlyWhatEveryCriterionInForceLetsThrough) {
  CLocalesManager locales;
  // Builds an item with just the fields the filters look at. An empty date text leaves the date
  // invalid, which the date filters treat as "no date".
  auto item = [&](const char* name, const char* version, const char* id, const char* date) {
    CItemData i(locales);
    i.SetName(TXString(name));
    i.SetVersion(TXString(version));
    i.SetID(TXString(id));
    CChangeDate d;
    d.Parse(TXString(date));
    i.SetChangedDate(d);
    return i;
  };
  CFunctionFilter names;
  names.SetNameEnabled(true);
  // The pattern is a list of alternatives split at the bar, and a name passes if it contains one
  // of them in any case.
  names.SetNamePattern(TXString("rect|oval"));
  EXPECT_TRUE(names.Matches(item("FrameRect", "", "", "")));
  EXPECT_TRUE(names.Matches(item("PaintOval", "", "", "")));
  EXPECT_FALSE(names.Matches(item("MoveTo", "", "", "")));
  // An empty alternative in the middle is kept, and an empty text is contained in every name, so
  // MoveTo passes. An empty pattern as a whole has no alternatives and lets nothing through.
  names.SetNamePattern(TXString("rect||oval"));
  EXPECT_TRUE(names.Matches(item("MoveTo", "", "", "")));
  names.SetNamePattern(TXString(""));
  EXPECT_FALSE(names.Matches(item("MoveTo", "", "", "")));
  names.SetNamePattern(TXString("RECT|"));  // the empty last alternative is dropped
  EXPECT_FALSE(names.Matches(item("MoveTo", "", "", "")));
  EXPECT_TRUE(names.Matches(item("framerect", "", "", "")));

  CFunctionFilter versions;
  versions.SetVersionEnabled(true);
  // Bounds given the wrong way round are put in order when they are set, so the range read back is
  // 2010 to 2014. Both ends belong to the range.
  versions.SetVersionRange(2014, 2010);
  int32_t lo = 0, hi = 0;
  versions.GetVersionRange(lo, hi);
  EXPECT_EQ(lo, 2010);
  EXPECT_EQ(hi, 2014);
  // With a second criterion in force an item has to meet both: MoveTo is refused for its name
  // although 2012 lies in the range.
  versions.SetNameEnabled(true);
  versions.SetNamePattern(TXString("rect"));
  EXPECT_TRUE(versions.Matches(item("FrameRect", "2012", "", "")));
  EXPECT_TRUE(versions.Matches(item("FrameRect", "2010", "", "")));
  EXPECT_TRUE(versions.Matches(item("FrameRect", "2014", "", "")));
  EXPECT_FALSE(versions.Matches(item("FrameRect", "2008", "", "")));
  EXPECT_FALSE(versions.Matches(item("FrameRect", "2015", "", "")));
  EXPECT_FALSE(versions.Matches(item("MoveTo", "2012", "", "")));
  versions.DisableAll();
  EXPECT_TRUE(versions.Matches(item("MoveTo", "1", "", "")));

  CFunctionFilter ids;
  // An item without an ID passes the ID filter; only an ID that differs from the wanted one is
  // refused.
  ids.SetIDEnabled(true);
  ids.SetIDValue(7);
  EXPECT_TRUE(ids.Matches(item("A", "", "", "")));
  EXPECT_TRUE(ids.Matches(item("A", "", "7", "")));
  EXPECT_FALSE(ids.Matches(item("A", "", "8", "")));

  CFunctionFilter dates;
  CChangeDate bound;
  bound.Parse(TXString("2019:05:03T10:22:00"));
  // The upper bound lets through earlier days and the exact moment of the bound, but not another
  // time on the bound's own day.
  dates.SetChangedBeforeEnabled(true);
  dates.SetChangedBefore(bound);
  EXPECT_TRUE(dates.Matches(item("A", "", "", "2019:05:02T23:00:00")));
  EXPECT_TRUE(dates.Matches(item("A", "", "", "2019:05:03T10:22:00")));
  EXPECT_FALSE(dates.Matches(item("A", "", "", "2019:05:03T08:00:00")));  // the bound's day, another minute
  EXPECT_FALSE(dates.Matches(item("A", "", "", "2019:05:04T00:00:00")));
  EXPECT_TRUE(dates.Matches(item("A", "", "", "")));  // no date passes
  // The lower bound works by whole days instead: 08:00 on the bound's day passes although the
  // bound says 10:22, and only an earlier day is refused.
  dates.SetChangedBeforeEnabled(false);
  dates.SetChangedAfterEnabled(true);
  dates.SetChangedAfter(bound);
  EXPECT_TRUE(dates.Matches(item("A", "", "", "2019:05:03T08:00:00")));
  EXPECT_TRUE(dates.Matches(item("A", "", "", "2020:01:01T00:00:00")));
  EXPECT_FALSE(dates.Matches(item("A", "", "", "2019:05:02T23:59:00")));
  EXPECT_TRUE(dates.Matches(item("A", "", "", "")));
  // Switching every criterion off keeps the bounds and lets every date pass.
  dates.SetChangedBeforeEnabled(true);
  dates.DisableAll();
  EXPECT_FALSE(dates.GetChangedBeforeEnabled());
  EXPECT_FALSE(dates.GetChangedAfterEnabled());
  EXPECT_TRUE(dates.Matches(item("A", "", "", "2019:05:02T23:59:00")));
  EXPECT_TRUE(dates.Matches(item("A", "", "", "2019:05:04T00:00:00")));
  // The bound is not set again after DisableAll, so the refusal below shows that it was kept.
  dates.SetChangedAfterEnabled(true);
  EXPECT_FALSE(dates.Matches(item("A", "", "", "2019:05:02T23:59:00")));
}

// Two kinds of access to the locale records are told apart here. Questions such as HasLocale,
// GetClassText and GetLocaleInfo create nothing, while GetOrCreateLocale and GetLocaleItem add the
// record they are asked for.
TEST(LocaleTable, RowsRecordsAndTheLocaleTextsOfItems) {
  EXPECT_EQ(CLocalesManager::GetLocaleCount(), 134u);
  const LocaleTableEntry& de = CLocalesManager::GetLocaleEntry(59);
  EXPECT_STREQ(de.DisplayName, "German - Germany");
  EXPECT_STREQ(de.Code, "de-de");
  EXPECT_EQ(de.LocaleID, 59);
  EXPECT_STREQ(CLocalesManager::FindLocale(72)->Code, "ja");
  EXPECT_STREQ(CLocalesManager::FindLocale(133)->DisplayName, "Zulu");
  EXPECT_STREQ(CLocalesManager::FindLocale(81)->DisplayName, "Norwegian - Bokml");
  EXPECT_STREQ(CLocalesManager::FindLocale(0)->Code, "");
  EXPECT_TRUE(CLocalesManager::IsKnownLocale(0));
  EXPECT_TRUE(CLocalesManager::IsKnownLocale(133));
  EXPECT_FALSE(CLocalesManager::IsKnownLocale(134));
  EXPECT_FALSE(CLocalesManager::IsKnownLocale(-1));
  // Each row's ID equals its position, so the valid IDs are 0 to 133. A row inserted in the middle
  // would shift the IDs after it and break this loop.
  for (size_t i = 0; i < CLocalesManager::GetLocaleCount(); ++i)
    EXPECT_EQ(CLocalesManager::GetLocaleEntry(i).LocaleID, int32_t(i));

  CLocalesManager m;
  // A class without a translation answers with its own name, and asking leaves no record behind.
  EXPECT_EQ(S(m.GetClassText(59, TXString("Objects"))), "Objects");
  EXPECT_FALSE(m.HasLocale(59));
  m.SetClassText(59, TXString("Objects"), TXString("Objekte"));
  // Class names are keyed without regard to case, so this replaces the text set just before and
  // does not add a second entry.
  m.SetClassText(59, TXString("OBJECTS"), TXString("Dinge"));
  EXPECT_EQ(m.GetOrCreateLocale(59).Classes.size(), 1u);
  EXPECT_EQ(S(m.GetClassText(59, TXString("objects"))), "Dinge");
  // Asking for an item must not create its locale. The next access, through GetLocaleItem, does
  // create both the locale and the item.
  EXPECT_FALSE(m.HasLocaleItem(52, TXString("MoveBy")));
  EXPECT_FALSE(m.HasLocale(52));
  m.GetLocaleItem(52, TXString("MoveBy")).Description = TXString("Déplace");
  EXPECT_TRUE(m.HasLocale(52));
  EXPECT_TRUE(m.HasLocaleItem(52, TXString("MOVEBY")));
  EXPECT_EQ(S(m.GetLocaleItem(52, TXString("moveby")).Description), "Déplace");
  EXPECT_EQ(m.GetOrCreateLocale(52).Items.size(), 1u);
  EXPECT_TRUE(m.GetLocaleInfo(60)[0].IsEmpty());
  EXPECT_FALSE(m.HasLocale(60));

  // Items read and write their translatable texts through the current locale.
  CItemData item(m);
  item.SetName(TXString("FrameRect"));
  item.SetOwnDescription(TXString("own"));
  item.AddParam(CItemParam(TXString("a"), 35, TXString("first")));
  item.AddParam(CItemParam(TXString("b"), 35, TXString("second")));
  item.SetLocaleID(52);
  EXPECT_EQ(S(item.GetDescription()), "");  // no fallback, and an empty entry is left
  EXPECT_TRUE(m.HasLocaleItem(52, TXString("FrameRect")));
  // With a locale in force the new name and type still go to the item, but the description goes to
  // the locale. Its list is first filled up to index 1, hence two entries of which the first is
  // empty.
  item.SetParam(1, CItemParam(TXString("bb"), 36, TXString("deuxième")));
  EXPECT_EQ(S(item.GetParam(0).Desc), "");  // the locale's list was padded with an empty first entry
  EXPECT_EQ(m.GetLocaleItem(52, TXString("FrameRect")).ParamDescs.size(), 2u);
  m.GetLocaleItem(52, TXString("FrameRect")).ParamDescs[0] = TXString("premier");
  EXPECT_EQ(S(item.GetParam(0).Desc), "premier");
  EXPECT_EQ(S(item.GetParam(1).Desc), "deuxième");
  EXPECT_EQ(S(item.GetParamAt(1).Name), "bb");
  EXPECT_EQ(item.GetParamAt(1).Type, 36);
  EXPECT_EQ(S(item.GetParamAt(1).Desc), "second");  // the own description stays
  // The text is written to locale 52 and leaves the item's own description alone, which shows
  // again once the locale is set back to 0.
  item.SetDescription(TXString("traduit"));
  EXPECT_EQ(S(item.GetOwnDescription()), "own");
  item.SetLocaleID(0);
  EXPECT_EQ(S(item.GetDescription()), "own");
}

// Fixture for the tests that read and write real files. It offers the two folders searched for
// locale files, the stored sample files, and helpers that write a small locale file or point a
// provider at a path.
class ScriptReferenceFiles : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
  }
  // The flag picks one of the two places the host has for folder 3: false is the place searched
  // first, true the one where new locale files are written. The folder is created so that a test
  // can write into it at once.
  fs::path LocaleFolder(bool second) {
    fs::path p = ydhost::StandardFolder(host, 3, second, u"");
    fs::create_directories(p);
    return p;
  }
  fs::path Fixture(const std::string& name) { return fs::path(YD_DIAGNOSTICS_TEST_DATA) / "scriptreference" / name; }
  YCOMPtr<Yardlow::Filing::IFileIdentifier> File(const fs::path& p) {
    auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    file->Set(TXString(p.string()));
    return file;
  }
  // The locale attribute is given apart from the path, so a test can let the file name and the
  // code disagree. The stream is a temporary that closes at the end of the statement, so the file
  // is complete when the helper returns.
  void WriteLocale(const fs::path& p, const std::string& locale, const std::string& body) {
    std::ofstream(p, std::ios::binary) << "<YardscriptReference locale=\"" << locale << "\">" << body
                                       << "</YardscriptReference>";
  }
  // SetFile takes over the reference it is given and clears the caller's pointer. Detach is needed
  // so that the smart pointer does not release the same reference too, and the check confirms that
  // the pointer was taken.
  void Point(CItemsProvider& db, const fs::path& p) {
    Yardlow::Filing::IFileIdentifier* file = File(p).Detach();
    db.SetFile(file);
    EXPECT_EQ(file, nullptr);
  }
};

// A locale is accepted when the file name has the expected start, a known code and the xml
// extension, the attribute carries the same code, and the file is well formed with at least one
// item. The rows below each break one of these, apart from the German and French files.
TEST_F(ScriptReferenceFiles, LocaleSearchTakesTheFirstCopyAndSkipsWhatIsNoLocaleFile) {
  const std::string item = "<Item><Name>MoveBy</Name><Description>x</Description></Item>";
  WriteLocale(LocaleFolder(false) / "Yardscript Reference.de-de.xml", "de-de", item + "<Note><Tag>t</Tag></Note>");
  // The same locale in the second folder, spelled in capitals. It counts as a copy of the first
  // file and is neither loaded nor merged, so the item Other does not appear.
  WriteLocale(LocaleFolder(true) / "Yardscript Reference.DE-DE.XML", "de-de",
              "<Item><Name>Other</Name></Item>");
  WriteLocale(LocaleFolder(true) / "Yardscript Reference.fr-fr.xml", "fr-fr", item);
  WriteLocale(LocaleFolder(true) / "Yardscript Reference.it-it.xml", "fr-fr", item);  // its name and code differ
  WriteLocale(LocaleFolder(true) / "Yardscript Reference.xx.xml", "xx", item);         // no such code
  WriteLocale(LocaleFolder(true) / "Yardscript Reference.ja.xml", "ja",
              "<Info><Description>d</Description></Info><Note><Tag>t</Tag></Note>");  // no item
  WriteLocale(LocaleFolder(true) / "Other.es-es.xml", "es-es", item);
  WriteLocale(LocaleFolder(true) / "Yardscript Reference.es-es.txt", "es-es", item);
  std::ofstream(LocaleFolder(true) / "Yardscript Reference.pl.xml") << "<YardscriptReference locale=\"pl\"><Item>";

  CLocalesManager m;
  m.GetOrCreateLocale(33);  // emptied by the search
  m.SearchLocales(nullptr);
  std::vector<int32_t> ids;
  for (const auto& [id, record] : m.Locales()) ids.push_back(id);
  // The wrong, broken and empty files have left no record, and locale 33 from before the search is
  // gone. What remains is 52 for French, found in the second folder, and 59 for German.
  EXPECT_EQ(ids, (std::vector<int32_t>{52, 59}));
  EXPECT_TRUE(m.HasLocaleItem(59, TXString("MoveBy")));
  EXPECT_FALSE(m.HasLocaleItem(59, TXString("Other")));
  EXPECT_EQ(S(m.GetOrCreateLocale(59).FilePath),
            (LocaleFolder(false) / "Yardscript Reference.de-de.xml").string());
  ExpectNoViolations();
}

TEST_F(ScriptReferenceFiles, LocaleFilesRoundTripWithoutTheFourReadOnlyHeadings) {
  CLocalesManager m;
  // The detached pointer hands its reference to the manager; the test does not release it.
  const int32_t id = m.LoadLocaleFile(File(Fixture("Yardscript Reference.de-de.xml")).Detach());
  ASSERT_EQ(id, 59);
  const CLocaleData& de = m.GetOrCreateLocale(59);
  // An import does not remember where it came from, unlike a search, which stores the path. That
  // is why the save below writes to the folder for new locale files and not over the sample file.
  EXPECT_TRUE(de.FilePath.IsEmpty());
  EXPECT_EQ(S(de.Info[4]), "Verfügbar ab");
  ASSERT_EQ(de.Classes.size(), 1u);
  EXPECT_EQ(S(m.GetClassText(59, TXString("objects - general"))), "Objekte - Allgemein");
  ASSERT_EQ(de.Items.size(), 1u);  // the second item of the name is passed over
  const CLocaleItemData& move = de.Items.begin()->second;
  EXPECT_EQ(S(move.Description), "Verschiebt ein Objekt.");
  ASSERT_EQ(move.ParamDescs.size(), 3u);
  EXPECT_EQ(S(move.ParamDescs[1]), "");  // a Param without Desc keeps its place
  EXPECT_EQ(S(move.ParamDescs[2]), "Versatz");
  ASSERT_EQ(de.Notes.size(), 1u);

  // Saved where new locale files go, then read back by a search.
  m.SaveLocales(nullptr);
  const fs::path written = LocaleFolder(true) / "Yardscript Reference.de-de.xml";
  ASSERT_TRUE(fs::exists(written));
  const std::string text = Read(written);
  EXPECT_NE(text.find("locale=\"de-de\""), std::string::npos);
  EXPECT_NE(text.find("<Description>Beschreibung</Description>"), std::string::npos);
  // These headings were read, as Info[4] shows, but are not written. After the save and a new
  // search Info[2] is empty for the same reason.
  EXPECT_EQ(text.find("Veraltet"), std::string::npos);
  EXPECT_EQ(text.find("AvailableFrom"), std::string::npos);
  // xmllint is not installed everywhere, so this check runs just where the shell finds it. The
  // Python check below does not depend on it.
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    EXPECT_EQ(std::system(("xmllint --noout '" + written.string() + "'").c_str()), 0);
  // A second, independent parser reads the file. A failed assert ends Python with a status other
  // than 0, which is what the call checks. The empty text in the list of descriptions proves that
  // a parameter without one keeps its position.
  const fs::path script = folder / "locale.py";
  std::ofstream(script) << "import sys, xml.etree.ElementTree as ET\n"
                           "r = ET.parse(sys.argv[1]).getroot()\n"
                           "assert r.get('locale') == 'de-de'\n"
                           "i = r.find('Item')\n"
                           "assert i.findtext('Name') == 'MoveBy' and i.findtext('Result') == 'WAHR, wenn verschoben'\n"
                           "assert [p.findtext('Desc') for p in i.find('Params')] == ['das Objekt', '', 'Versatz']\n"
                           "assert r.find('Classes/Class').get('name') == 'Objects - General'\n"
                           "assert r.find('Note').findtext('Tag') == 'offsets'\n";
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + written.string() + "'").c_str()), 0);
  CLocalesManager again;
  again.SearchLocales(nullptr);
  ASSERT_TRUE(again.HasLocale(59));
  const CLocaleData& back = again.GetOrCreateLocale(59);
  EXPECT_EQ(S(back.Info[0]), "Beschreibung");
  EXPECT_EQ(S(back.Info[1]), "Ergebnis");
  EXPECT_TRUE(back.Info[2].IsEmpty());
  // The reference de still points into the first manager, so this compares the records read back
  // from the file with those that were saved.
  EXPECT_EQ(back.Classes, de.Classes);
  ASSERT_EQ(back.Items.size(), 1u);
  EXPECT_EQ(back.Items.begin()->second.ParamDescs, move.ParamDescs);
  EXPECT_EQ(S(back.Notes.begin()->second.Text), "Versatz in mm.");

  // An empty Description heading leaves no Info at all.
  again.GetOrCreateLocale(59).Info[0].Clear();
  again.WriteLocaleFile(59, File(written).Detach());
  // The result heading is still filled at this point, so it is the description heading alone that
  // decides whether the Info element is written.
  EXPECT_EQ(Read(written).find("<Info"), std::string::npos);

  // A code two rows share is imported under both; the last is answered.
  const fs::path no = folder / "Yardscript Reference.no-no.xml";
  WriteLocale(no, "no-no", "<Item><Name>A</Name></Item>");
  EXPECT_EQ(m.LoadLocaleFile(File(no).Detach()), 82);
  EXPECT_TRUE(m.HasLocaleItem(81, TXString("A")));
  EXPECT_TRUE(m.HasLocaleItem(82, TXString("A")));
  // An import that fails leaves the records as they were.
  const fs::path empty = folder / "empty.xml";
  WriteLocale(empty, "de-de", "<Note><Tag>t</Tag></Note>");
  // A file with notes but no item is refused, and the answer is 0. Since 0 is also the ID of a row
  // in the table, callers must read it here as a failure.
  EXPECT_EQ(m.LoadLocaleFile(File(empty).Detach()), 0);
  EXPECT_EQ(m.GetOrCreateLocale(59).Items.size(), 1u);
  // The elements inside an item are found by their exact names: an item
  // whose name element is written "name" has no name and is passed over,
  // while the root's children match ignoring case.
  const fs::path lower = folder / "lower.xml";
  WriteLocale(lower, "sv-se", "<item><name>C</name></item><ITEM><Name>D</Name></ITEM>");
  const int32_t swedish = m.LoadLocaleFile(File(lower).Detach());
  ASSERT_NE(swedish, 0);
  EXPECT_FALSE(m.HasLocaleItem(swedish, TXString("C")));
  EXPECT_TRUE(m.HasLocaleItem(swedish, TXString("D")));
  // A file whose name says German but whose attribute says French imports as French.
  const fs::path mislabelled = folder / "Yardscript Reference.de-de.xml";
  WriteLocale(mislabelled, "fr-fr", "<Item><Name>B</Name></Item>");
  EXPECT_EQ(m.LoadLocaleFile(File(mislabelled).Detach()), 52);
  ExpectNoViolations();
}

// Loads the sample file, changes one item, saves, and compares the saved file as read by a second
// provider with the items still held by the first.
TEST_F(ScriptReferenceFiles, TheReferenceLoadsLazilySavesAndLoadsBackTheSameItems) {
  const fs::path path = folder / "ref.xml";
  fs::copy_file(Fixture("reference.xml"), path);
  CItemsProvider db;
  Point(db, path);
  ASSERT_TRUE(db.Load(nullptr));
  ASSERT_EQ(db.GetItemsCount(), 3u);  // the item without a name is passed over
  ASSERT_EQ(db.GetNotes().size(), 1u);
  EXPECT_EQ(S(db.GetNotes().begin()->second.Text), "Offsets are in mm.[[BR]]Always.");

  // Progress on the status bar: a step before every fourth of the root's
  // seven children.
  {
    CItemsProvider shown;
    Point(shown, path);
    auto bar = QueryHostInterface<IInfoBarService>(IID_IInfoBarService);
    ASSERT_TRUE(shown.Load(bar.Get()));
    const ydhost::InfoBarRecord& record = ydhost::Progress(host).bar;
    EXPECT_EQ(record.begins, 1);
    EXPECT_EQ(record.ends, 1);
    EXPECT_EQ(record.total, 1);
    EXPECT_EQ(record.updates, (std::vector<uint16_t>{1, 2}));
    EXPECT_EQ(ydhost::ToUtf8(record.text), "Reading the function reference...");
  }
  // This reference, and those to the other items, are used again after the save, so saving must
  // not move or rebuild the items.
  CItemData& move = db.GetItem(0);
  EXPECT_EQ(S(move.GetName()), "MoveBy");
  EXPECT_EQ(S(move.GetChangedDate().Format()), "2019:05:01T10:30:00");
  EXPECT_EQ(move.GetMode(), 2);
  EXPECT_EQ(move.GetType(), 1);  // "function" in any case
  EXPECT_TRUE(move.GetImplemented());
  EXPECT_EQ(move.GetImplementationDetails(), 2);
  EXPECT_EQ(S(move.GetOwnResult()), "TRUE when the object moved & stays <valid>");
  ASSERT_EQ(move.GetParamCount(), 3u);
  EXPECT_EQ(move.GetParamAt(0).Type, 26);
  EXPECT_EQ(S(move.GetParamAt(0).Desc), "the object\nto move");
  EXPECT_EQ(move.GetParamAt(1).Type, 35);
  EXPECT_EQ(move.GetParamAt(2).Type, 29);  // "Integer" is no mode name
  CItemData& rect = db.GetItem(1);
  EXPECT_EQ(S(rect.GetName()), "FrameRect");
  EXPECT_EQ(rect.GetImplementationDetails(), 0);  // "criteria" is compared with its case
  EXPECT_TRUE(rect.GetChangedDate().IsInvalid());
  CItemData& pi = db.GetItem(2);
  EXPECT_EQ(pi.GetType(), 2);
  EXPECT_TRUE(pi.GetChangedDate().IsInvalid());

  // A line end of any form in a parameter description is written as CR LF.
  CItemParam p = move.GetParamAt(2);
  p.Desc = TXString("a\nb\r\nc");
  move.SetParamAt(2, p);
  ASSERT_TRUE(db.Save(nullptr));
  const std::string text = Read(path);
  // The carriage return is written as a character reference because an XML parser turns a raw CR
  // LF into a single LF. The lone line feed after a gains one, and the CR LF after b is not
  // doubled.
  EXPECT_NE(text.find("a&#13;\nb&#13;\nc"), std::string::npos);
  EXPECT_NE(text.find("<OldVersion Mode=\"AsError\">2600</OldVersion>"), std::string::npos);
  // An invalid date is left out of the file and not written as its zero form, so it is invalid
  // again after loading.
  EXPECT_EQ(text.find("<ChangedDate>0000"), std::string::npos);
  EXPECT_EQ(text.find("Other"), std::string::npos);
  // Items first, then notes.
  EXPECT_LT(text.rfind("<Item>"), text.find("<Note>"));

  CItemsProvider back;
  Point(back, path);
  ASSERT_TRUE(back.Load(nullptr));
  ASSERT_EQ(back.GetItemsCount(), 3u);
  // The reader drops the carriage returns again, so the text in memory has plain line feeds
  // whatever form was saved.
  EXPECT_EQ(S(back.GetItem(0).GetParamAt(2).Desc), "a\nb\nc");
  // The first provider still holds the text with mixed line ends. It is brought to the form the
  // reader gives, or the comparison of the parameters below would fail for this one.
  p.Desc = TXString("a\nb\nc");
  move.SetParamAt(2, p);
  for (size_t i = 0; i < 3; ++i) {
    CItemData& a = db.GetItem(i);
    CItemData& b = back.GetItem(i);
    EXPECT_EQ(S(a.GetName()), S(b.GetName()));
    EXPECT_EQ(S(a.GetOwnDescription()), S(b.GetOwnDescription()));
    EXPECT_EQ(S(a.GetOwnResult()), S(b.GetOwnResult()));
    EXPECT_EQ(S(a.GetModernName()), S(b.GetModernName()));
    EXPECT_EQ(S(a.GetUseRoutineSelector()), S(b.GetUseRoutineSelector()));
    EXPECT_EQ(a.GetMode(), b.GetMode());
    EXPECT_EQ(a.GetType(), b.GetType());
    EXPECT_EQ(a.GetLowLevel(), b.GetLowLevel());
    EXPECT_EQ(a.GetPlacement3D(), b.GetPlacement3D());
    EXPECT_EQ(a.GetDocumentationNeedsAttention(), b.GetDocumentationNeedsAttention());
    EXPECT_TRUE(a.GetChangedDate() == b.GetChangedDate()) << i;
    ASSERT_EQ(a.GetParamCount(), b.GetParamCount());
    for (size_t j = 0; j < a.GetParamCount(); ++j) EXPECT_TRUE(a.GetParamAt(j) == b.GetParamAt(j)) << i << j;
  }
  ExpectNoViolations();
}

// The default reference path climbs out of folder 1 ("../../../Source/..."):
// the host keeps it inside the application root.
TEST_F(ScriptReferenceFiles, TheDefaultReferenceStaysInsideTheApplicationRoot) {
  CItemsProvider db;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
  // GetFile hands out a reference of its own, and Attach takes it over so that it is released with
  // the smart pointer.
  file.Attach(db.GetFile());
  ASSERT_TRUE(file);
  EXPECT_EQ(ydhost::PathOf(file.Get()),
            ydhost::Roots(host).application / "Source" / "CoreYardscript" / "Source" / "Pascal.ProcCalls.Defs.xml");
  auto other = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  // The part a/.. cancels out, the next .. leaves folder 3, and the single dot is dropped, which
  // leaves b/c.xml under the user root.
  ASSERT_EQ(other->SetInStandardFolder(3, true, TXString("a/../../b/./c.xml")), 0);
  EXPECT_EQ(ydhost::PathOf(other.Get()), ydhost::Roots(host).user / "b" / "c.xml");
  ExpectNoViolations();
}

// A missing file and an unreadable one are different cases for Load: the first succeeds with no
// items and writes an empty reference, the second fails and must not touch the file, whose
// contents are compared byte for byte.
TEST_F(ScriptReferenceFiles, AMissingFileStartsEmptyAndAMalformedOneIsLeftAlone) {
  // The folder is created but not the file, so Load meets an existing place with nothing in it.
  fs::create_directories(folder / "new");
  const fs::path fresh = folder / "new" / "ref.xml";
  CItemsProvider db;
  Point(db, fresh);
  EXPECT_TRUE(db.Load(nullptr));
  EXPECT_EQ(db.GetItemsCount(), 0u);
  EXPECT_NE(Read(fresh).find("<YardscriptReference/>"), std::string::npos);

  const std::string broken = "<YardscriptReference><Item><Name>A</Name></Item>";
  const fs::path bad = folder / "bad.xml";
  std::ofstream(bad, std::ios::binary) << broken;
  CItemsProvider other;
  Point(other, bad);
  EXPECT_FALSE(other.Load(nullptr));
  EXPECT_EQ(Read(bad), broken);
  // A document type definition is refused the same way.
  const std::string dtd = "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><YardscriptReference>&x;"
                          "</YardscriptReference>";
  // The same provider is used after its failed load, with the file replaced, so a failure must not
  // keep it from reading again.
  std::ofstream(bad, std::ios::binary | std::ios::trunc) << dtd;
  EXPECT_FALSE(other.Load(nullptr));
  EXPECT_EQ(Read(bad), dtd);
  ExpectNoViolations();
}

TEST_F(ScriptReferenceFiles, NewItemsUniqueNamesSortsAndLocales) {
  const fs::path path = folder / "ref.xml";
  std::ofstream(path) << "<YardscriptReference>"
                         "<Item><Name>MyFunc</Name><ID>7</ID><Version>2400</Version></Item>"
                         "<Item><Name>Other</Name><ID>12</ID><Version>2500</Version></Item>"
                         "<Item><Name>Blank</Name><IDName>procB</IDName></Item>"
                         "<Item><Name>Blank2</Name><IDName>procA</IDName></Item>"
                         "<Note><Tag>abc</Tag><Text>first</Text></Note><Note><Tag>ABC</Tag><Text>second</Text></Note>"
                         "</YardscriptReference>";
  CItemsProvider db;
  Point(db, path);
  ASSERT_TRUE(db.Load(nullptr));
  // Note tags are compared without case, and the first note of a tag wins.
  EXPECT_EQ(S(db.GetNotes().at(TXString("ABC")).Text), "first");
  struct Unique {
    const char* in;
    const char* out;
  };
  // The name is cleaned first and then compared without case. " my func " becomes MyFunc, which is
  // taken, and gets a 1. MYFUNC meets the same item but keeps its capitals. The other two are free
  // after cleaning and get no number.
  for (Unique u : {Unique{" my func ", "MyFunc1"}, Unique{"MYFUNC", "MYFUNC1"}, Unique{"1st", "st"},
                   Unique{"new one", "NewOne"}}) {
    TXString name(u.in);
    db.MakeUniqueName(name, true);
    EXPECT_EQ(S(name), u.out) << u.in;
  }
  const size_t x = db.AddNewItem(TXString("x"));
  EXPECT_EQ(x, 4u);
  // The new ID is one more than the largest on file, here 12 + 1. Items without an ID do not
  // disturb the count, and the new entry goes to the end, at index 4.
  EXPECT_EQ(S(db.GetItem(x).GetID()), "13");
  EXPECT_EQ(S(db.GetItem(x).GetIDName()), "procX");
  EXPECT_EQ(S(db.GetItem(x).GetInternalFunctionName()), "MP_X");
  EXPECT_TRUE(db.GetItem(x).GetImplemented());
  EXPECT_EQ(db.GetItem(x).GetVersion().GetLength(), 4u);
  {
    // The version of a new item: major in two digits, then minor and
    // maintenance each in at least one.
    host.SDK().On<YDFC::SDKOps::GetVersionNumbers>([](int16_t& product, uint8_t& major, uint8_t& minor,
                                                       uint8_t& maintenance, TXString&, TXString&) {
      // Major 7 is written as 07, minor 12 as 12 and maintenance 3 as 3, which together give
      // 07123.
      product = 1, major = 7, minor = 12, maintenance = 3;
    });
    CItemsProvider other;
    // The count is taken before the new item is made, so the check below shows that adding one
    // item asks the host exactly once.
    const size_t asked = host.Log().Count("ISDK::GetVersionNumbers");
    EXPECT_EQ(S(other.GetItem(other.AddNewItem(TXString("y"))).GetVersion()), "07123");
    EXPECT_EQ(host.Log().Count("ISDK::GetVersionNumbers"), asked + 1);
  }
  // Asking for a unique name reserves nothing: MyFunc1 was already the answer above and is given
  // again. Only after the item "my func" has been added under that name does the next question
  // answer MyFunc2.
  TXString name("MyFunc");
  db.MakeUniqueName(name, true);
  EXPECT_EQ(S(name), "MyFunc1");
  db.AddNewItem(TXString("my func"));
  name = TXString("MyFunc");
  db.MakeUniqueName(name, true);
  EXPECT_EQ(S(name), "MyFunc2");
  // A copy gets a unique name but keeps its ID, so two items now share ID 12.
  const size_t copy = db.AddItemCopy(TXString("other"), db.GetItem(1));
  EXPECT_EQ(S(db.GetItem(copy).GetName()), "Other1");
  EXPECT_EQ(S(db.GetItem(copy).GetID()), "12");
  // FindItem ignores case and answers an index as a signed number, with -1 for no match, hence the
  // conversion of copy.
  EXPECT_EQ(db.FindItem(TXString("OTHER1")), int64_t(copy));
  EXPECT_EQ(db.FindItem(TXString("none")), -1);

  db.Sort(kSortByID);
  std::vector<std::string> order;
  for (size_t i = 0; i < db.GetItemsCount(); ++i) order.push_back(S(db.GetItem(i).GetName()));
  EXPECT_EQ(order[0], "Blank2");  // no IDs first, by IDName
  EXPECT_EQ(order[1], "Blank");
  // IDs are compared as numbers: 7 comes before 12, which as text would be the other way round.
  EXPECT_EQ(order[2], "MyFunc");
  {
    // Many items without an ID among items of ID "0": the sort stays inside
    // the list and the ones without an ID come first, by IDName.
    CItemsProvider zeros;
    // 37 and 60 have no common factor, so the names z0 to z59 each occur once but in a scattered
    // order: 0, 37, 14, 51 and so on. Every second item loses its ID, which leaves 30 without one.
    for (int i = 0; i < 60; ++i) {
      const size_t at = zeros.AddNewItem(TXString(("z" + std::to_string((i * 37) % 60)).c_str()));
      zeros.GetItem(at).SetID(TXString(i % 2 ? "0" : ""));
    }
    zeros.Sort(kSortByID);
    ASSERT_EQ(zeros.GetItemsCount(), 60u);
    for (size_t i = 0; i < 60; ++i) EXPECT_EQ(zeros.GetItem(i).GetID().IsEmpty(), i < 30) << i;
    for (size_t i = 1; i < 30; ++i)
      EXPECT_LT(zeros.GetItem(i - 1).GetIDName().CompareNoCase(zeros.GetItem(i).GetIDName()), 0) << i;
  }
  // Versions are sorted from the highest down, which puts the items without a version at the end.
  db.Sort(kSortByVersion);
  EXPECT_EQ(S(db.GetItem(db.GetItemsCount() - 1).GetVersion()), "");
  EXPECT_GE(db.GetItem(0).GetVersion().atoi(), db.GetItem(1).GetVersion().atoi());

  // 134 is the first ID past the table. The call is refused and the current locale stays 0.
  EXPECT_FALSE(db.SetLocale(134));
  EXPECT_EQ(db.GetLocale(), 0u);
  db.GetItem(0).SetOwnDescription(TXString("base text"));
  ASSERT_TRUE(db.SetLocale(72));
  // Seeding fills the locale with the base texts as a starting point for a translation. Without it
  // the description would be empty, as items have no fallback. The notes are copied as well.
  db.SeedLocale(72);
  EXPECT_EQ(S(db.GetItem(0).GetDescription()), "base text");
  EXPECT_EQ(S(db.GetLocalesManager().GetLocaleNotes(72).at(TXString("abc")).Text), "first");
  ExpectNoViolations();
}

// A record set on an entry not yet read stays, a database copied onto itself
// keeps its items, new IDs count the entries not yet read, and the progress
// is ended also when the file cannot be read.
TEST_F(ScriptReferenceFiles, SetRecordsSelfCopiesNewIDsAndAnEndedProgress) {
  const fs::path path = folder / "ref.xml";
  std::ofstream(path) << "<YardscriptReference>"
                         "<Item><Name>First</Name><ID>-9</ID><Category>Old</Category></Item>"
                         "<Item><Name>Second</Name><ID>-4</ID></Item>"
                         "</YardscriptReference>";
  {
    CItemsProvider db;
    Point(db, path);
    ASSERT_TRUE(db.Load(nullptr));
    // The record is built outside the database but with the database's own locales, as its
    // constructor needs a manager.
    CItemData record(db.GetLocalesManager());
    record.SetNameAndKind(TXString("First"), 0);
    record.SetCategory(TXString("New"));
    // The record replaces the entry whole. It has no ID, so the -9 on file must not show through
    // when the entry is read afterwards.
    db.SetItem(0, record);
    EXPECT_EQ(S(db.GetItem(0).GetCategory()), "New");
    EXPECT_EQ(S(db.GetItem(0).GetID()), "");
    // The assignment goes through a second name for the same object, so source and target are
    // identical although the statement does not show it.
    CItemsProvider& same = db;
    db = same;
    ASSERT_EQ(db.GetItemsCount(), 2u);
    EXPECT_EQ(S(db.GetItem(1).GetName()), "Second");
    EXPECT_EQ(S(db.GetItem(0).GetCategory()), "New");
  }
  {
    // Only negative IDs on file, none read yet: the new one follows the
    // largest of them.
    CItemsProvider db;
    Point(db, path);
    ASSERT_TRUE(db.Load(nullptr));
    // The largest ID on file is -4, so the new one is -3. A search for the largest that began at 0
    // would give 1. The file still has both IDs because the block above never saved.
    EXPECT_EQ(S(db.GetItem(db.AddNewItem(TXString("third"))).GetID()), "-3");
  }
  const fs::path bad = folder / "bad.xml";
  std::ofstream(bad, std::ios::binary) << "<YardscriptReference><Item>";
  CItemsProvider broken;
  Point(broken, bad);
  auto bar = QueryHostInterface<IInfoBarService>(IID_IInfoBarService);
  EXPECT_FALSE(broken.Load(bar.Get()));
  const ydhost::InfoBarRecord& record = ydhost::Progress(host).bar;
  // Reading fails before the bar is started, yet it is ended once. Ending therefore has to work on
  // a bar that never began.
  EXPECT_EQ(record.begins, 0);
  EXPECT_EQ(record.ends, 1);
  ExpectNoViolations();
}

// The written reference read by independent readers: xmllint and Python's
// ElementTree.
TEST_F(ScriptReferenceFiles, WrittenFilesAreWellFormedForOtherReaders) {
  const fs::path path = folder / "ref.xml";
  fs::copy_file(Fixture("reference.xml"), path);
  CItemsProvider db;
  Point(db, path);
  ASSERT_TRUE(db.Load(nullptr));
  // No item is asked for between loading and saving, so entries that have not been read yet must
  // be written out in full too.
  ASSERT_TRUE(db.Save(nullptr));
  if (std::system("command -v xmllint >/dev/null 2>&1") == 0)
    EXPECT_EQ(std::system(("xmllint --noout '" + path.string() + "'").c_str()), 0);
  const fs::path script = folder / "check.py";
  // Python sees the carriage return in the first description because it was written as a character
  // reference; a raw one would have been turned into a line feed by its parser.
  std::ofstream(script) << "import sys, xml.etree.ElementTree as ET\n"
                           "r = ET.parse(sys.argv[1]).getroot()\n"
                           "items = r.findall('Item')\n"
                           "assert [i.findtext('Name') for i in items] == ['MoveBy', 'FrameRect', 'Pi'], items\n"
                           "ps = items[0].find('Params').findall('Param')\n"
                           "assert [p.findtext('Type') for p in ps] == ['handleMode', 'realMode', 'intMode']\n"
                           "assert ps[0].findtext('Desc') == 'the object\\r\\nto move', repr(ps[0].findtext('Desc'))\n"
                           "assert items[0].findtext('Result') == 'TRUE when the object moved & stays <valid>'\n"
                           "assert [n.findtext('Tag') for n in r.findall('Note')] == ['offsets']\n";
  EXPECT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + path.string() + "'").c_str()), 0);
  ExpectNoViolations();
}

}  // namespace
}  // namespace diagnosticstest

namespace diagnosticstest {
namespace {

// The script functions of a loaded library join the reference as items of
// their own kind, typed from the library's codes, and are never saved.
TEST_F(ScriptReferenceFiles, LibraryFunctionsJoinAsPlugInItemsAndAreNeverSaved) {
  std::string error;
  // The library has to be loaded before the reference is, since the load of the reference is what
  // collects its functions.
  ASSERT_NE(host.Load(std::string(YD_PLUGIN_DIR) + "/ydextfixture.so", &error), nullptr) << error;
  const fs::path path = folder / "ref.xml";
  std::ofstream(path) << "<YardscriptReference><Item><Name>Fixture_Add</Name><ID>3</ID></Item></YardscriptReference>";
  CItemsProvider db;
  Point(db, path);
  ASSERT_TRUE(db.Load(nullptr));
  // One item comes from the file and three from the library. The library's come after the file's.
  ASSERT_EQ(db.GetItemsCount(), 4u);
  CItemData& add = db.GetItem(1);
  EXPECT_EQ(S(add.GetName()), "Fixture_Add1");  // made unique, its case kept
  EXPECT_TRUE(add.GetFromPlugIn());
  EXPECT_TRUE(add.GetImplemented());
  EXPECT_EQ(add.GetType(), 1);
  EXPECT_EQ(S(add.GetVersion()), "2500");
  EXPECT_EQ(S(add.GetCategory()), "Fixture");
  EXPECT_EQ(S(add.GetReturnType()), "BOOLEAN");
  ASSERT_EQ(add.GetParamCount(), 3u);
  // 35 is a REAL input and 36 a REAL output, the same numbers the mode tables use, so the
  // library's own codes have already been translated.
  EXPECT_EQ(add.GetParamAt(0).Type, 35);
  EXPECT_EQ(add.GetParamAt(2).Type, 36);
  EXPECT_EQ(S(add.GetParamAt(2).Name), "outSum");
  EXPECT_EQ(S(add.GetID()), "");  // the built record replaces the new entry whole
  CItemData& describe = db.GetItem(2);
  EXPECT_EQ(S(describe.GetVersion()), "1900");
  EXPECT_EQ(S(describe.GetReturnType()), "LONGINT");
  EXPECT_EQ(describe.GetParamAt(1).Type, 39);
  CItemData& nothing = db.GetItem(3);
  EXPECT_EQ(nothing.GetType(), 0);
  EXPECT_EQ(nothing.GetParamCount(), 0u);
  ASSERT_TRUE(db.Save(nullptr));
  const std::string text = Read(path);
  // The name with the 1 belongs to the library's function and must be absent, while the item of
  // the file, whose name it had to avoid, is still saved.
  EXPECT_EQ(text.find("Fixture_Add1"), std::string::npos);
  EXPECT_EQ(text.find("Fixture_Describe"), std::string::npos);
  EXPECT_NE(text.find("<Name>Fixture_Add</Name>"), std::string::npos);
  ExpectNoViolations();
}

}  // namespace
}  // namespace diagnosticstest

#include "scriptreference/ReferenceDialogs.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

// Runs the dialogs without a user: each test queues the steps for a dialog and then runs it.
class ReferenceDialogsTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    AttachModule();
  }
  // The script must be queued before the dialog it names is run. A failed ASSERT leaves just this
  // helper and not the calling test, which then goes on with no script queued.
  void Script(const std::string& match, const std::string& steps) {
    ydhost::UIDialogScript script;
    script.match = match;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
  }
};

TEST_F(ReferenceDialogsTest, VersionsFilterRangesReportsAndExportOptions) {
  ydhost::ModuleScope scope(host, module);
  using namespace YSFR::UI;
  // The version lists run up to the host's major version, 26 here.
  host.SDK().On<YDFC::SDKOps::GetVersionNumbers>(
      [](int16_t& number, uint8_t& major, uint8_t& minor, uint8_t& maintenance, TXString&, TXString&) {
        number = 2600, major = 26, minor = 0, maintenance = 0;
      });
  // The version text is the major number, one digit for the sub-version and a closing zero. A
  // major of one digit gets no leading zero here, unlike the version of a new item.
  EXPECT_EQ(S(FormatVersion(29, 1)), "2910");
  EXPECT_EQ(S(FormatVersion(8, 0)), "800");
  {
    CVersionDlg chooser(TXString("2510"), false);
    // The list starts at major version 1, so 25 stands at index 24, and the next digit of 2510
    // gives sub-version 1.
    EXPECT_EQ(chooser.GetIndex(), 24);
    EXPECT_EQ(chooser.GetSubVersion(), 1);
    Script("Version", "ok");
    EXPECT_EQ(chooser.RunDialogLayout(TXString("Version")), 1);
    EXPECT_EQ(S(chooser.GetVersionText()), "2510");
  }
  {
    CVersionDlg chooser(TXString("2510"), true);
    EXPECT_EQ(chooser.GetIndex(), 25);  // the empty entry comes first
    Script("Version", "select 5 0; ok");
    chooser.RunDialogLayout(TXString("Version"));
    EXPECT_EQ(S(chooser.GetVersionText()), "");
  }
  {
    // A to-version below the from-version lowers the from-version.
    YSFR::Data::CFunctionFilter filter;
    CFilterEditDlg editor(filter);
    // Index 25 of the first list is major 26, so the range would start at 2600. The second script
    // picks index 23, major 24, with sub-version 5, which is 2450. As that lies below the start,
    // the start is lowered to 2450 as well.
    Script("FilterEditFromVersion", "select 5 25; ok");
    Script("FilterEditToVersion", "select 5 23; set 7 5; ok");
    // This script drives the outer dialog. The two scripts queued before it answer the version
    // dialogs that open while it runs, and each finds its dialog by name.
    Script("Filter", "click 4; event 6; event 8; click 14; set 15 \"rect|oval\"; ok");
    ASSERT_EQ(editor.RunDialogLayout(TXString("Filter")), 1);
    // The range and the name pattern reach the filter through this call, made after the dialog has
    // been confirmed.
    editor.StoreFilter(filter);
    int32_t lo = 0, hi = 0;
    filter.GetVersionRange(lo, hi);
    EXPECT_TRUE(filter.GetVersionEnabled());
    EXPECT_EQ(lo, 2450);
    EXPECT_EQ(hi, 2450);
    EXPECT_EQ(S(filter.GetNamePattern()), "rect|oval");
  }
  {
    CInfoDialog report(TXString("Report"), {TXString("one"), TXString("two"), TXString("three")});
    Script("Info", "ok");
    report.RunDialogLayout(TXString("Info"));
    // Each line is closed with CR LF, the last one included.
    EXPECT_EQ(S(report.GetShownText()), "one\r\ntwo\r\nthree\r\n");
  }
  {
    // Categories sorted and distinct, the empty one under its text; the
    // current one found in any case.
    const fs::path path = folder / "ref.xml";
    std::ofstream(path) << "<YardscriptReference><Item><Name>A</Name><Category>Objects</Category></Item>"
                           "<Item><Name>B</Name></Item><Item><Name>C</Name><Category>objects</Category></Item>"
                           "<Item><Name>D</Name><Category>Arcs</Category></Item></YardscriptReference>";
    YSFR::Data::CItemsProvider db;
    auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    file->Set(TXString(path.string()));
    Yardlow::Filing::IFileIdentifier* raw = file.Detach();
    db.SetFile(raw);
    ASSERT_TRUE(db.Load(nullptr));
    CSelClassDlg chooser(db, TXString("OBJECTS"), TXString("(none)"));
    // Four items give three entries: Objects and objects count as one category, and the item
    // without a category is shown under the text passed in. OBJECTS is then found at index 2,
    // after (none) and Arcs.
    ASSERT_EQ(chooser.Entries().size(), 3u);
    EXPECT_EQ(S(chooser.Entries()[0]), "(none)");
    EXPECT_EQ(S(chooser.Entries()[1]), "Arcs");
    EXPECT_EQ(chooser.GetChosenIndex(), 2);
    Script("Category", "select 4 1; ok");
    chooser.RunDialogLayout(TXString("Category"));
    EXPECT_EQ(S(chooser.GetSelectedCategory()), "Arcs");
  }
  // Two runs of one dialog: the second starts again with nothing chosen.
  CExportOptionsDlg options;
  EXPECT_EQ(options.GetChosenOption(), -1);
  // The first run has no ok step: clicking the option closes the dialog itself with result 1. The
  // second run is closed by ok and gives 1 too, so the result does not tell whether an option was
  // chosen; -1 from GetChosenOption does.
  for (int run = 0; run < 2; ++run) {
    Script("Options", run == 0 ? "click 9" : "ok");
    EXPECT_EQ(options.RunDialogLayout(TXString("Options")), 1);
    EXPECT_EQ(options.GetChosenOption(), run == 0 ? 6 : -1) << run;
  }
  ExpectNoViolations();
}

}  // namespace
}  // namespace diagnosticstest

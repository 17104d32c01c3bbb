// One spelling run: the engine opened with the user dictionary, a run lexicon
// and the language lexicons of standard folder 10; the objects to check
// collected from the selection or by the filter; the silent pre-scan; the
// spelling dialog with its judge loop; corrections written back into the
// objects inside one undo event; the closing message.
#include "command/SpellCheckRun.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "HostDialogs.h"
#include "HostFiling.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "HostTypes.h"
#include "RecordHandlers.h"
#include "ydfc/tools/SavedNumbers.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "TaggedValueRecord.h"
#include "command/SpellStringForms.h"

using namespace Yardlow::Filing;

namespace {

constexpr int16_t kStrings = 11234;
constexpr int32_t kUISetUpEvent = -12605;
// The limit is the largest int16_t, because SpellListAppend stores the capacity through a cast to
// that type. What comes beyond it is only counted, in the list's dropped member.
constexpr int16_t kListMax = 32767;

// Node types the walk tells apart.
enum : int16_t { kText = 10, kGroup = 11, kSymbol = 15, kSymbolDef = 16, kWorksheet = 18, kLayer = 31, kHeader = 32,
                 kFormat = 47, kRecord = 48, kWorksheetImage = 56, kData = 57, kLink = 58, kPlugin = 86,
                 kFolder = 92 };

// Dialog layouts.
enum : int16_t { kSpellingLayout = 14234, kOptionsLayout = 14235, kFinishedLayout = 14310, kNoLexiconLayout = 14325,
                 kFilterLayout = 14330, kQuestionLayout = 14335 };

// Controls of the spelling dialog.
enum : int32_t { kChange = 1, kCancel = 2, kChangeAll = 3, kIgnore = 4, kIgnoreAll = 5, kAdd = 6, kOptions = 7,
                 kWord = 13, kSuggestions = 14, kCaption = 20, kContext = 21 };

// What Judge says about the current word. JudgeLoop and PreScan both switch on it, so a new value
// needs a case in each of them.
enum Judgement { kCorrect, kMisspelt, kEndOfText, kAutoChange, kError };

TXString Str(int16_t index) { return TXIndexedResourceString(kStrings, index, 1).GetText(); }

// Null gives 0, which matches none of the node types above, so callers can pass a parent or
// definition that may not exist without testing it first.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

// ------------------------------------------------------------ object lists

}  // namespace

// If the allocation fails, the capacity stays 0 and the first append tries again, since realloc on
// a null pointer allocates afresh.
void SpellListInit(SpellObjectList& list) {
  list.items = static_cast<KDObjectHandle*>(std::malloc(10 * sizeof(KDObjectHandle)));
  list.capacity = list.items ? 10 : 0;
  list.count = 0;
  list.dropped = 0;
}

void SpellListFree(SpellObjectList& list) {
  std::free(list.items);
  list = SpellObjectList{};
}

// Nothing is returned on failure: a full list and a failed allocation both only raise dropped.
// SpellRunCommand reads that number for the check list once the objects are collected.
void SpellListAppend(SpellObjectList& list, KDObjectHandle h) {
  if (list.count >= kListMax) {
    ++list.dropped;
    return;
  }
  if (list.count == list.capacity) {
    // Reached only when count equals capacity. The list grows by a fifth or by 10 entries,
    // whichever is more: 10 entries become 20 (a fifth would give 12), and 100 become 120.
    int32_t grown = std::max({list.capacity + (list.capacity + 4) / 5, list.count + 10, list.count + 1});
    // The clamp has to come before the cast to int16_t below: a capacity of 30000 would grow to
    // 36000, which that type cannot hold.
    grown = std::min<int32_t>(grown, kListMax);
    auto* items = static_cast<KDObjectHandle*>(std::realloc(list.items, size_t(grown) * sizeof(KDObjectHandle)));
    // A failed realloc leaves the old block valid, so the pointer is replaced only after this test
    // and the entries collected so far remain usable.
    if (!items) {
      ++list.dropped;
      return;
    }
    list.items = items;
    list.capacity = int16_t(grown);
  }
  list.items[list.count++] = h;
}

void SpellListRemoveLast(SpellObjectList& list) {
  if (list.count > 0) --list.count;
}

// The storage is kept for the next use. The dropped count goes too, so whoever wants to report it
// has to read it before clearing.
void SpellListClear(SpellObjectList& list) {
  list.count = 0;
  list.dropped = 0;
}

// The index is clamped, not rejected: with 3 entries, 7 gives the last one and -1 the first. Null
// comes back only for an empty list, which is why MoveOn compares its index with the count before
// it loads.
KDObjectHandle SpellListAt(const SpellObjectList& list, int32_t i) {
  if (list.count == 0) return nullptr;
  i = std::clamp<int32_t>(i, 0, list.count - 1);
  return list.items[i];
}

// A linear search, so a visitor that looks for duplicates before appending takes longer for each
// object as the list grows.
int32_t SpellListIndexOf(const SpellObjectList& list, KDObjectHandle h) {
  for (int32_t i = 0; i < list.count; ++i)
    if (list.items[i] == h) return i;
  return -1;
}

// The value -1 means not begun: LoadCurrent turns a field index of -1 into field 1, and
// LoadWorksheet starts at variable 80 when the stage is -1.
void SpellRunInit(SpellCheckRun& run) {
  SpellListInit(run.checkList);
  SpellListInit(run.definitionList);
  SpellListInit(run.resetList);
  run.fieldIndex = -1;
  run.worksheetStage = -1;
}

// The engine context is not closed here; SpellRunCommand does that before it returns. It also
// frees currentWord and sets it to null, so the free here then does nothing.
void SpellRunFree(SpellCheckRun& run) {
  SpellListFree(run.checkList);
  SpellListFree(run.definitionList);
  SpellListFree(run.resetList);
  std::free(run.currentWord);
  run.currentWord = nullptr;
}

namespace {

// ------------------------------------------------------------ opening the engine

class MainLexiconsOpener : public IFolderContentListener {
 public:
  explicit MainLexiconsOpener(SpellCheckRun& run) : fRun(run) {}
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  // The answer is 0 whether the file was opened, skipped or refused by the engine; the outcome is
  // kept in fOpened, which OpenEngine reads after the enumeration.
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override {
    TXString extension, path;
    if (!file || file->GetFileExtension(extension) != kFilingOK) return 0;
    TXString upper = extension;
    // Only the letters a to z are raised, which is enough to match the extension in any mix of
    // cases: "clx" and "Clx" both become "CLX".
    for (size_t i = 0; i < upper.GetLength(); ++i)
      if (upper[i] >= u'a' && upper[i] <= u'z') upper[i] = char16_t(upper[i] - 32);
    if (upper != TXString("CLX") || file->GetFileFullPath(path) != kFilingOK) return 0;
    const char* bytes = path.GetCharPtr();
    if (!bytes) return 0;
    // Each matching file is opened in the same context, and mainLexicon holds just the result of
    // the latest attempt. Whether there is any language lexicon at all is therefore told by the
    // count.
    fRun.mainLexicon = SpellOpenLexicon(fRun.context, bytes, 0);
    if (fRun.mainLexicon >= 0) {
      ++fOpened;
      short language = 0;
      SpellGetLexiconInfo(fRun.context, fRun.mainLexicon, nullptr, nullptr, &language);
      // These options belong to the context and not to one lexicon, so a single lexicon of such a
      // language switches them on for the whole run.
      if (language == 0x6974 || language == 0x6672) SpellSetOption(fRun.context, SPELL_SPLIT_APOSTROPHES, 1);
      if (language == 0x6669 || language == 0x6765) SpellSetOption(fRun.context, SPELL_COMPOUNDS, 1);
    }
    return 0;
  }
  int opened() const { return fOpened; }

 private:
  SpellCheckRun& fRun;
  int fOpened = 0;
};

// A layout that cannot be created or fails its check is passed over silently, and the caller
// carries on as if the message had been shown.
void ShowMessage(int16_t layout, const char* help) {
  int32_t d = JD_CreateLayoutFromResource(gHostCallBack, layout);
  if (d && JD_CheckDialogLayout(gHostCallBack, d)) gSDK->RunLayoutDialog(d, nullptr, nullptr, TXString(help), true);
}

// The value starts at 1, so a preference the host does not fill in reads as on.
bool Preference(int16_t number) {
  uint8_t value = 1;
  JD_GetPreference(gHostCallBack, number, &value);
  return value != 0;
}

// False means that no words can be checked, but the context may be open by then, as when no
// language lexicon is found. SpellRunCommand closes it in either case.
bool OpenEngine(SpellCheckRun& run) {
  // The 64 bytes go with TakeWord, which copies at most 63 and puts a zero in the last one.
  run.currentWord = static_cast<char*>(std::calloc(64, 1));
  run.context = SpellOpenContext();
  run.wordsPassed = 0;
  if (run.context < 0) return false;
  run.worksheetStage = -1;
  run.fieldIndex = -1;
  SpellSetOption(run.context, SPELL_SUGGEST_TYPING, 1);

  IApplicationFolders* folders = nullptr;
  IFileIdentifier* file = nullptr;
  JD_YDQueryInterface(IID_IApplicationFolders, reinterpret_cast<void**>(&folders));
  JD_YDQueryInterface(IID_IFileIdentifier, reinterpret_cast<void**>(&file));
  // Set before the attempts below, so that a missing folder, an unreadable path or an overlong one
  // all leave the run with no user dictionary.
  run.userDictionary = -1;
  if (folders && file && folders->SetFileInStandardFolder(10, Str(10), file) == kFilingOK) {
    TXString path;
    if (file->GetFileFullPath(path) == kFilingOK) {
      const char* bytes = path.GetCharPtr();
      // The path is taken as a narrow string of at most 260 bytes; a longer
      // one is not cut, which would name another file that the user's words
      // would then be read from and written to: the run has no user
      // dictionary instead.
      if (bytes && std::strlen(bytes) <= 260) {
        run.userDictionary = SpellOpenLexicon(run.context, bytes, 0);
        // Creation is tried only after opening failed, so an existing dictionary is opened and
        // keeps its words.
        if (run.userDictionary < 0) run.userDictionary = SpellCreateLexicon(run.context, bytes, SPELL_ANY_LANGUAGE);
      }
    }
  }
  // Created without a path. Ignore All and Change All put their words here, and Judge accepts an
  // automatic change only when its replacement is found in this lexicon.
  run.runLexicon = SpellCreateLexicon(run.context, nullptr, SPELL_ANY_LANGUAGE);
  MainLexiconsOpener opener(run);
  if (folders) folders->EnumerateFolder(10, TXString(), false, &opener);
  // The enumeration above still needs folders, so both interfaces are released only now. Either
  // may be null if its query failed.
  if (file) file->Release();
  if (folders) folders->Release();
  // Only language lexicons count here. With just the user dictionary and the run lexicon open,
  // there would be nothing to check ordinary words against.
  if (opener.opened() == 0) {
    ShowMessage(kNoLexiconLayout, "CreateDictionaryError");
    return false;
  }
  // The preferences say what to check and the engine options what to ignore, hence the negation:
  // preference 29 switched on sets its option to 0. OptionsHandler keeps the same pairs and the
  // same negation.
  SpellSetOption(run.context, SPELL_IGNORE_CAPITALISED, !Preference(29));
  SpellSetOption(run.context, SPELL_IGNORE_ALL_CAPS, !Preference(30));
  SpellSetOption(run.context, SPELL_IGNORE_MIXED_CASE, !Preference(31));
  SpellSetOption(run.context, SPELL_IGNORE_DIGITS, !Preference(32));
  return true;
}

// ------------------------------------------------------------ the walk

bool InSymbolDefinition(KDObjectHandle h) {
  // The climb starts at h itself, so a symbol definition counts as being inside one. It ends at
  // the document header or where there is no parent left.
  for (KDObjectHandle c = h; c && TypeOf(c) != kHeader; c = JD_GetParentObject(gHostCallBack, c))
    if (TypeOf(c) == kSymbolDef) return true;
  return false;
}

// Looks only at the auxiliary objects attached directly to h; one of the link type is enough to
// keep its text out of the check list.
bool HasExcludedMarker(KDObjectHandle h) {
  for (KDObjectHandle a = JD_FirstAuxObject(gHostCallBack, h); a; a = JD_NextObject(gHostCallBack, a))
    if (TypeOf(a) == kLink) return true;
  return false;
}

bool IsPluginFormat(KDObjectHandle format) {
  if (!format || TypeOf(format) != kFormat) return false;
  TFormatHandler handler(format);
  return handler.IsParametricFormat();
}

// Text of a plug-in object is left alone, except that of a Pathtext object
// further down; a text directly inside a plug-in object never counts.
bool InsidePluginObject(KDObjectHandle h) {
  KDObjectHandle parent = JD_GetParentObject(gHostCallBack, h);
  // Tested before the climb, so the name exception further down cannot apply to a text whose
  // direct parent is the plug-in object.
  if (TypeOf(parent) == kPlugin) return true;
  for (KDObjectHandle c = parent; c && TypeOf(c) != kLayer && TypeOf(c) != kHeader;
       c = JD_GetParentObject(gHostCallBack, c)) {
    if (TypeOf(c) != kPlugin) continue;
    // The search for the next record is given the object after r; given r itself, it would start
    // on the record just handled.
    for (KDObjectHandle r = JD_FindAuxObject(gHostCallBack, c, kRecord); r;
         r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, r), kRecord)) {
      KDObjectHandle format = JD_GetDefinition(gHostCallBack, r);
      // Other records can be attached to a plug-in object as well. They are passed over until the
      // one with a parametric format turns up, and its name decides.
      if (!IsPluginFormat(format)) continue;
      TXString name;
      gSDK->GetObjectName(format, name);
      return !name.EqualNoCase(TXString("Pathtext"));
    }
    // A plug-in object without any parametric record counts as an ordinary one, so its text is
    // left alone. Either return ends the climb at the nearest plug-in object, and those further
    // out are not looked at.
    return true;
  }
  return false;
}

bool HasRecord(KDObjectHandle h) { return JD_FindAuxObject(gHostCallBack, h, kRecord) != nullptr; }

// All records of a plug-in object are candidates, while those of other owners depend on a variable
// of their format.
void TakeRecords(SpellCheckRun& run, KDObjectHandle owner) {
  const bool plugin = TypeOf(owner) == kPlugin;
  for (KDObjectHandle r = JD_FindAuxObject(gHostCallBack, owner, kRecord); r;
       r = JD_FindNextAuxObject(gHostCallBack, JD_NextObject(gHostCallBack, r), kRecord)) {
    KDObjectHandle format = JD_GetDefinition(gHostCallBack, r);
    bool take = plugin;
    if (!take) {
      TaggedValueRecord value;
      // A record is left out only if variable 900 can be read, is a boolean and is false. An
      // unreadable variable or another value type counts as yes.
      take = !JD_GetObjectVariable(gHostCallBack, format, 900, &value) || value.type != kTaggedBool || value.value[0] != 0;
    }
    if (!take) continue;
    SpellListAppend(run.checkList, r);
    TFormatHandler handler(format);
    if (handler.GetNumFields() < 1) SpellListRemoveLast(run.checkList);
  }
}

void TakeDefinitionText(SpellCheckRun& run, KDObjectHandle instance) {
  KDObjectHandle def = JD_GetDefinition(gHostCallBack, instance);
  for (KDObjectHandle m = def ? JD_FirstMemberObject(gHostCallBack, def) : nullptr; m;
       m = JD_NextObject(gHostCallBack, m)) {
    // Many instances can share one definition, so a text that an earlier instance brought in is
    // not listed again.
    if (TypeOf(m) != kText || SpellListIndexOf(run.checkList, m) >= 0) continue;
    if (!HasExcludedMarker(m)) SpellListAppend(run.checkList, m);
    return;
  }
}

// A definition is listed once, however many of its instances are met. PostPassVisit later compares
// every instance in the document with this list.
void AddDefinition(SpellCheckRun& run, KDObjectHandle h) {
  KDObjectHandle def = JD_GetDefinition(gHostCallBack, h);
  if (def && SpellListIndexOf(run.definitionList, def) < 0) SpellListAppend(run.definitionList, def);
}

// Tells the visitors whose records were taken. After Plugin both of them stop, while after Symbol
// they go on to the text of the symbol's definition.
enum class RecordOwner { None, Symbol, Plugin };

// The records of a symbol instance or of a plug-in object (not inside another
// one), which then joins the reset list.
RecordOwner TakeOwnerRecords(SpellCheckRun& run, KDObjectHandle h, int16_t type) {
  if ((type != kSymbol && type != kPlugin) || InsidePluginObject(h)) return RecordOwner::None;
  TakeRecords(run, h);
  SpellListAppend(run.resetList, h);
  if (type == kPlugin) return RecordOwner::Plugin;
  // Once set, this makes the spelling dialog regenerate the reset list after each correction, so
  // that the instances show the new text.
  run.inSymbol = true;
  return RecordOwner::Symbol;
}

// The env pointer is the run handed to JD_ForEachObject. The indexes into run.filter follow the
// order of kFilterNames: 0 for text blocks, 1 for symbols, 2 for records.
void FilterVisit(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& run = *static_cast<SpellCheckRun*>(env);
  const int16_t type = TypeOf(h);
  // This comes before everything else, so a locked object contributes neither its text nor its
  // records. Definitions are skipped as objects; their texts are handled in the branch below or
  // through an instance.
  if (JD_IsObjectLocked(gHostCallBack, h) || type == kSymbolDef) return;
  if (type == kText) {
    const bool inDef = InSymbolDefinition(h);
    // A text in a definition can be met by the walk itself and also through TakeDefinitionText on
    // an instance, whichever comes first, so it is looked up before it is added.
    if (inDef && run.filter[1] && !InsidePluginObject(h) && SpellListIndexOf(run.checkList, h) < 0 &&
        !HasExcludedMarker(h)) {
      SpellListAppend(run.checkList, h);
      AddDefinition(run, h);
    } else if (!inDef && run.filter[0] && !InsidePluginObject(h)) {
      SpellListAppend(run.checkList, h);
      KDObjectHandle parent = JD_GetParentObject(gHostCallBack, h);
      if (TypeOf(parent) == kGroup && JD_GetGroupOwnerObject(gHostCallBack, parent))
        SpellListAppend(run.resetList, h);
    }
  }
  // With the record filter, an object with records other than a symbol
  // instance ends here, and so does a plug-in object once its records are in.
  if (HasRecord(h) && run.filter[2] && TakeOwnerRecords(run, h, type) != RecordOwner::Symbol) return;
  // Symbols arrive here with or without records. One whose records were just taken is already on
  // the reset list, which is not kept free of duplicates.
  if (type == kSymbol && run.filter[1] && !InsidePluginObject(h)) {
    TakeDefinitionText(run, h);
    SpellListAppend(run.resetList, h);
  }
}

// The filter flags play no part here: what is selected is taken according to its type alone.
void SelectionVisit(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& run = *static_cast<SpellCheckRun*>(env);
  const int16_t type = TypeOf(h);
  // Tested before the lock, so a locked definition is still noted. The entry serves the pass after
  // the dialog, which resets the instances; this visit does not list the definition's texts.
  if (type == kSymbolDef) {
    if (SpellListIndexOf(run.definitionList, h) < 0) SpellListAppend(run.definitionList, h);
    return;
  }
  if (JD_IsObjectLocked(gHostCallBack, h)) return;
  // Texts inside definitions are left out here because they come in through TakeDefinitionText
  // when an instance is visited.
  if (type == kText && !InSymbolDefinition(h) && !InsidePluginObject(h)) SpellListAppend(run.checkList, h);
  if (HasRecord(h) && TakeOwnerRecords(run, h, type) == RecordOwner::Plugin) return;
  // The image on the drawing only shows a worksheet. Its definition is the object whose texts
  // LoadWorksheet can read, so that one is listed.
  if (type == kWorksheetImage) SpellListAppend(run.checkList, JD_GetDefinition(gHostCallBack, h));
  if (type == kSymbol && !InsidePluginObject(h)) {
    TakeDefinitionText(run, h);
    SpellListAppend(run.resetList, h);
    AddDefinition(run, h);
  }
}

// Runs over the document after the dialog in selection mode. It also reaches instances outside the
// selection, which show a corrected definition just as the selected ones do.
void PostPassVisit(KDObjectHandle h, CallBackBlock*, void* env) {
  auto& run = *static_cast<SpellCheckRun*>(env);
  if (TypeOf(h) == kSymbol && SpellListIndexOf(run.definitionList, JD_GetDefinition(gHostCallBack, h)) >= 0)
    SpellListAppend(run.resetList, h);
}

// The first record of every format among the document's resources (folders
// searched depth first), and the worksheets beside them.
// One kind of resource of a container and its folders, depth first: the
// formats' first records, or the worksheets.
void AddResources(SpellCheckRun& run, KDObjectHandle container, bool worksheets) {
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, container); m; m = JD_NextObject(gHostCallBack, m)) {
    int16_t type = TypeOf(m);
    if (type == kFormat && !worksheets) {
      // A format without a record adds nothing. The record found here goes through the same field
      // reading as a record attached to an object.
      KDObjectHandle r = JD_FindAuxObject(gHostCallBack, m, kRecord);
      if (r) SpellListAppend(run.checkList, r);
    } else if (type == kWorksheet && worksheets) {
      SpellListAppend(run.checkList, m);
    } else if (type == kFolder) {
      AddResources(run, m, worksheets);
    }
  }
}

// Every default record first, then every worksheet.
void AddResources(SpellCheckRun& run, KDObjectHandle container) {
  // The container is walked once for each kind, because a single walk would mix records and
  // worksheets in the order of the folders.
  if (run.filter[2]) AddResources(run, container, false);
  if (run.filter[3]) AddResources(run, container, true);
}

// The list is not emptied, since the dialog calls this after each correction and the same objects
// have to be reset every time.
void RegenerateResetList(SpellCheckRun& run) {
  for (int32_t i = 0; i < run.resetList.count; ++i) JD_ResetObject(gHostCallBack, run.resetList.items[i]);
}

// ------------------------------------------------------------ texts of objects

TXString FieldText(KDObjectHandle record, int32_t field) {
  // Unsuitable fields give an empty text just as blank ones do, so MoveOn needs a single test to
  // skip both.
  KDObjectHandle format = JD_GetDefinition(gHostCallBack, record);
  TRecordHandler handler(record);
  if (handler.GetFieldType(int16_t(field)) != 4) return TXString();
  if (IsPluginFormat(format)) {
    TXString name;
    handler.GetFieldName(int16_t(field), name);
    // In a parametric format, fields whose names begin with two underscores are treated as blank;
    // in other formats such names have no special meaning.
    if (name.GetLength() >= 2 && name[0] == u'_' && name[1] == u'_') return TXString();
  }
  TRecordItem item(4, false, false);
  TXString text;
  if (handler.GetFieldValue(int16_t(field), item)) item.GetTextValue(text);
  return text;
}

// A stream that is still open is not closed here, so callers close it first. The copy in
// textBuffer has to match the stream, because RefreshContext cuts the context line of text blocks
// from it.
void OpenStreamOn(SpellCheckRun& run, const TXString& text, int32_t capacity) {
  run.textBuffer = text;
  run.stream = SpellOpenTextStr(run.context, text, int(text.GetLength()), capacity, 1);
}

// A variable the host cannot give reads as empty, and LoadWorksheet then moves on to the next
// stage.
TXString VariableText(KDObjectHandle worksheet, int16_t number) {
  TaggedValueRecord value;
  TXString text;
  if (JD_GetObjectVariable(gHostCallBack, worksheet, number, &value)) value.GetText(text);
  return text;
}

TXString CellText(KDObjectHandle worksheet, int16_t row, int16_t column) {
  TXString text;
  JD_GetWorksheetCellString(gHostCallBack, worksheet, WorksheetCell{row, column}, text);
  return text;
}

// From the current cell on, in row-major order: the first cell the host
// counts as text that is not empty becomes current. False when none is left.
bool NextCellText(SpellCheckRun& run, TXString& text) {
  // If the host gives no size, both stay 0, the loops do not run and the function answers false.
  int16_t rows = 0, columns = 0;
  JD_GetWorksheetSize(gHostCallBack, run.currentObject, &rows, &columns);
  for (int16_t r = run.cell[0]; r >= 1 && r <= rows; ++r) {
    // Only the first row starts at the stored column. From row 2, column 3 of a sheet with 4
    // columns, the order is (2,3), (2,4), (3,1).
    for (int16_t c = (r == run.cell[0] ? run.cell[1] : int16_t(1)); c >= 1 && c <= columns; ++c) {
      text = CellText(run.currentObject, r, c);
      // Host routine 721: whether the cell holds text.
      if (!JD_IsWorksheetCellText(gHostCallBack, run.currentObject, WorksheetCell{r, c})) continue;
      // Counts the text cells passed, blank ones included, and MoveOn compares the count with rows
      // times columns. In a 2 by 2 sheet full of text it is 1 before the cells and 5 after the
      // fourth, which ends the search.
      ++run.worksheetStage;
      if (!text.IsEmpty()) {
        run.cell[0] = r;
        run.cell[1] = c;
        return true;
      }
    }
  }
  // Placing the current cell below the last row makes a further call find nothing instead of
  // starting over.
  run.cell[0] = int16_t(rows + 1);
  run.cell[1] = 1;
  return false;
}

// The worksheet's next text: variable 80, variable 81, then its cells.
bool LoadWorksheet(SpellCheckRun& run) {
  TXString text;
  // The stage is raised before a text is opened, so the next call from MoveOn carries on with the
  // following one: -1 is variable 80, 0 is variable 81, and from 1 on the cells. An empty variable
  // falls through to the next stage within the same call.
  if (run.worksheetStage == -1) {
    run.cell[0] = run.cell[1] = 1;
    run.worksheetStage = 0;
    text = VariableText(run.currentObject, 80);
    if (!text.IsEmpty()) {
      run.textKind = kSpellVariable80;
      // The capacity leaves room for corrections: a text of 5 characters gets 22.
      // ReplaceCurrentWord reopens the stream with a new capacity when a replacement is longer
      // than the old word.
      OpenStreamOn(run, text, 4 * int32_t(text.GetLength()) + 2);
      return run.stream >= 0;
    }
  }
  if (run.worksheetStage == 0) {
    run.worksheetStage = 1;
    text = VariableText(run.currentObject, 81);
    if (!text.IsEmpty()) {
      run.textKind = kSpellVariable81;
      OpenStreamOn(run, text, 4 * int32_t(text.GetLength()) + 2);
      return run.stream >= 0;
    }
  }
  run.textKind = kSpellWorksheetCell;
  // With no cell text left an empty stream is still opened. Judge then finds the end of the text
  // and the run goes on, whereas answering false here would make MoveOn end the run.
  if (!NextCellText(run, text)) text = TXString();
  OpenStreamOn(run, text, text.IsEmpty() ? 5 : 4 * int32_t(text.GetLength()) + 2);
  return run.stream >= 0;
}

// Makes the object at currentIndex current and opens its first text. The pre-scan passes false for
// recordUndo, because it changes nothing and runs before the undo event is opened. An object of
// any other type answers false.
bool LoadCurrent(SpellCheckRun& run, bool recordUndo) {
  if (run.currentIndex != 0) {
    run.textBuffer = TXString();
    if (run.stream >= 0) SpellCloseText(run.context, run.stream);
    run.stream = -1;
  }
  run.currentObject = SpellListAt(run.checkList, run.currentIndex);
  run.wordsPassed = 0;
  const int16_t type = TypeOf(run.currentObject);
  if (recordUndo) {
    // A record is attached to another object, and it is that owner which is recorded for undo.
    if (type == kRecord) JD_RecordObjectBeforeChange(gHostCallBack, JD_GetAuxOwner(gHostCallBack, run.currentObject));
    else JD_RecordObjectBeforeChange(gHostCallBack, run.currentObject);
  }
  // The block at the top leaves out index 0, so a stream still open there is closed here before
  // its number is overwritten.
  if (run.stream >= 0) SpellCloseText(run.context, run.stream);
  run.stream = -1;
  if (type == kText) {
    // Set afresh for each text block, to true or false. The record branch below only ever switches
    // the flag on.
    run.inSymbol = InSymbolDefinition(run.currentObject);
    run.textKind = kSpellTextBlock;
    TXString text;
    gSDK->GetTextBlockText(run.currentObject, text);
    OpenStreamOn(run, text, 4 * JD_GetTextLength(gHostCallBack, run.currentObject) + 2);
    return run.stream >= 0;
  }
  if (type == kRecord) {
    run.textKind = kSpellRecordField;
    TRecordHandler handler(run.currentObject);
    // A negative count becomes 0, so the loop over the fields in MoveOn has nothing to run over.
    run.fieldCount = std::max<int32_t>(handler.GetNumFields(), 0);
    // Fields are numbered from 1. The first one may well be blank; its empty stream then counts as
    // a finished text, and MoveOn looks for the next field that has one.
    if (run.fieldIndex == -1) run.fieldIndex = 1;
    TXString text = FieldText(run.currentObject, run.fieldIndex);
    OpenStreamOn(run, text, 4 * int32_t(text.GetLength()) + 2);
    if (recordUndo) {
      int16_t owner = TypeOf(JD_GetAuxOwner(gHostCallBack, run.currentObject));
      if (owner == kSymbol) run.inSymbol = true;
      if (owner == kPlugin) run.inPluginObject = true;
    }
    return run.stream >= 0;
  }
  if (type == kWorksheet) return LoadWorksheet(run);
  return false;
}

// The end of the current text: the next field of a record, else the next
// object. False when the check list is exhausted or the next object does not load.
bool MoveOn(SpellCheckRun& run) {
  if (run.textKind == kSpellRecordField) {
    // The limit is included because fields count from 1: with 3 fields and the first current,
    // fields 2 and 3 are tried.
    for (int32_t f = run.fieldIndex + 1; f <= run.fieldCount; ++f)
      if (!FieldText(run.currentObject, f).IsEmpty()) {
        run.fieldIndex = f;
        int32_t keep = run.currentIndex;
        run.currentIndex = keep == 0 ? 0 : keep;
        if (run.stream >= 0) SpellCloseText(run.context, run.stream);
        run.stream = -1;
        TXString text = FieldText(run.currentObject, f);
        OpenStreamOn(run, text, 4 * int32_t(text.GetLength()) + 2);
        run.wordsPassed = 0;
        return run.stream >= 0;
      }
    // Back to not begun, so that the next record starts at its first field and not at the number
    // where this one ended.
    run.fieldIndex = -1;
  }
  // LoadWorksheet has already raised the stage, so calling it again opens the text that follows
  // this one.
  if (run.textKind == kSpellVariable80 || run.textKind == kSpellVariable81) {
    if (run.stream >= 0) SpellCloseText(run.context, run.stream);
    run.stream = -1;
    run.wordsPassed = 0;
    return LoadWorksheet(run);
  }
  if (run.textKind == kSpellWorksheetCell) {
    int16_t rows = 0, columns = 0;
    JD_GetWorksheetSize(gHostCallBack, run.currentObject, &rows, &columns);
    TXString text;
    if (run.worksheetStage <= int32_t(rows) * columns) {
      // Walk on from the cell after the current one.
      if (++run.cell[1] > columns) run.cell[1] = 1, ++run.cell[0];
      if (NextCellText(run, text)) {
        if (run.stream >= 0) SpellCloseText(run.context, run.stream);
        run.stream = -1;
        run.wordsPassed = 0;
        OpenStreamOn(run, text, 4 * int32_t(text.GetLength()) + 2);
        return run.stream >= 0;
      }
    }
    // Reset for the next worksheet, which would otherwise skip its two variables. The stream of
    // the last cell is still open at this point and is closed by LoadCurrent.
    run.worksheetStage = -1;
  }
  // The index is raised even after the last object and then equals the count, which tells the
  // callers that the list is exhausted.
  ++run.currentIndex;
  if (run.currentIndex >= run.checkList.count) return false;
  return LoadCurrent(run, run.recordUndo);
}

// Keeps the word in two forms, as a host string and as narrow bytes. It has to be called whenever
// the stream has moved, because Judge checks the stored word and not the stream.
void TakeWord(SpellCheckRun& run) {
  SpellGetCurrentWordStr(run.context, run.stream, run.currentWordText, 63);
  const char* bytes = run.currentWordText.GetCharPtr();
  std::strncpy(run.currentWord, bytes ? bytes : "", 63);
  // strncpy writes no terminator when the source has 63 bytes or more, so the last byte is set by
  // hand.
  run.currentWord[63] = 0;
}

// ------------------------------------------------------------ judging

void FillSuggestions(SpellCheckRun& run) {
  JD_SetItemText(gHostCallBack, run.dialog, kWord, run.currentWordText);
  TXStringArray list;
  // Zeroed so that a score the engine does not fill in fails the test below.
  short scores[20] = {};
  SpellSuggestStr(run.context, run.currentWordText, 60, list, 1281, scores, 20);
  JD_DeleteAllItems(gHostCallBack, run.dialog, kSuggestions);
  for (size_t i = 0; i < list.GetSize() && i < 20; ++i) {
    // The first blank or low-scoring entry ends the list. The choices therefore run from 0 without
    // gaps, which SuggestionCount relies on.
    if (list.GetAt(i).IsEmpty() || scores[i] <= 75) break;
    JD_InsertChoice(gHostCallBack, run.dialog, kSuggestions, list.GetAt(i), int16_t(i));
  }
}

// Counts by asking for one choice after another until a text comes back empty. The limit of 20
// matches the most that FillSuggestions inserts.
int16_t SuggestionCount(SpellCheckRun& run) {
  TXString text;
  int16_t n = 0;
  for (; n < 20; ++n) {
    text = TXString();
    JD_GetChoiceText(gHostCallBack, run.dialog, kSuggestions, n, text);
    if (text.IsEmpty()) break;
  }
  return n;
}

Judgement Judge(SpellCheckRun& run) {
  short result = SpellCheckWordStr(run.context, run.currentWordText, 64);
  // An automatic change is made only when the run lexicon supplies the replacement, that is, after
  // the user chose Change All. If another lexicon asks for it, the word counts as misspelt and the
  // user decides.
  if (result == SPELL_AUTO_CHANGE) {
    TXString replacement;
    if (SpellLookupWordStr(run.context, run.runLexicon, run.currentWordText, replacement, 0) <= 0)
      result = SPELL_MISSPELT;
  }
  int words = 0;
  SpellGetTextInfo(run.context, run.stream, nullptr, nullptr, nullptr, &words);
  if (result < 0) return kError;
  // With 3 words, the first three calls judge them and bring wordsPassed to 3; the fourth call
  // finds 3 >= 3 and reports the end. Whatever the check said about the word left over is then
  // ignored.
  if (run.wordsPassed >= words) return kEndOfText;
  ++run.wordsPassed;
  if (result == SPELL_MISSPELT) {
    // During the pre-scan there is no dialog whose fields and list could be filled.
    if (!run.preScan) FillSuggestions(run);
    return kMisspelt;
  }
  return result == SPELL_AUTO_CHANGE ? kAutoChange : kCorrect;
}

// Behind the last word the stored word becomes empty and no text is changed here. The next call of
// Judge sees from its count that the text is finished.
void NextWord(SpellCheckRun& run) {
  if (SpellNextWord(run.context, run.stream) < 0) run.currentWordText = TXString();
  else TakeWord(run);
}

// ------------------------------------------------------------ writing back

void SyncBuffer(SpellCheckRun& run) {
  // The length is asked for first because the copy needs a size, with one more for the terminator.
  int length = 0;
  SpellGetTextInfo(run.context, run.stream, &length, nullptr, nullptr, nullptr);
  SpellGetTextStr(run.context, run.stream, run.textBuffer, length + 1);
}

void WriteRecordField(SpellCheckRun& run, const TXString& text) {
  TRecordHandler handler(run.currentObject);
  TRecordItem item(4, false, false);
  handler.GetFieldValue(int16_t(run.fieldIndex), item);
  item.SetTextValue(text);
  handler.SetFieldValue(int16_t(run.fieldIndex), item);
}

void WriteWorksheetText(SpellCheckRun& run, const TXString& text) {
  if (run.textKind == kSpellWorksheetCell) {
    WorksheetCell at{run.cell[0], run.cell[1]};
    gSDK->SetWorksheetCellString(run.currentObject, at, at, text);
  } else if (run.textKind == kSpellVariable80 || run.textKind == kSpellVariable81) {
    TaggedValueRecord value;
    value.SetText(text);
    JD_SetObjectVariable(gHostCallBack, run.currentObject, run.textKind == kSpellVariable80 ? 80 : 81, &value);
  }
}

// The word is replaced in the engine's stream first and then in the host object. In a text block
// only the word's characters are exchanged, to keep the formatting around it; fields and worksheet
// texts are written back whole.
void ReplaceCurrentWord(SpellCheckRun& run, const TXString& replacement) {
  const int oldLength = int(run.currentWordText.GetLength());
  int length = 0, position = 0;
  // Read before the stream may be closed, since reopening needs both the length and the place of
  // the word.
  SpellGetTextInfo(run.context, run.stream, &length, nullptr, &position, nullptr);
  if (int(replacement.GetLength()) > oldLength) {
    SyncBuffer(run);
    SpellCloseText(run.context, run.stream);
    // For a text of 20 characters in which a word of 4 becomes one of 7, this gives 4 * (20 - 4 +
    // 7 + 1) = 96.
    int capacity = 4 * (length - oldLength + int(replacement.GetLength()) + 1);
    run.stream = SpellOpenTextStr(run.context, run.textBuffer, length, capacity, 1);
    // A reopened stream stands on its first word. Without this call the replacement would hit that
    // word instead of the one judged.
    SpellSetTextPosition(run.context, run.stream, position);
  }
  SpellReplaceWordStr(run.context, run.stream, replacement);
  if (run.textKind == kSpellTextBlock) {
    SyncBuffer(run);
    SpellGetTextInfo(run.context, run.stream, nullptr, nullptr, &position, nullptr);
    KDObjectHandle t = run.currentObject;
    uint8_t style = 0, after = 0;
    double size = 0;
    int16_t font = 0, color = 0;
    // Style, size, font and colour are read at the word's first character before it is deleted, as
    // they go with it. A word of mixed formatting takes on that of its first character throughout.
    JD_GetTextStyle(gHostCallBack, t, position, &style);
    JD_GetTextSize(gHostCallBack, t, position, &size);
    JD_GetTextFont(gHostCallBack, t, position, &font);
    JD_GetTextColor(gHostCallBack, t, position, &color);
    JD_DeleteTextCharacters(gHostCallBack, t, position, oldLength);
    const int32_t n = int32_t(replacement.GetLength());
    JD_InsertTextCharacters(gHostCallBack, t, position, replacement, n);
    JD_GetTextStyle(gHostCallBack, t, position, &after);
    if (after != style) {
      JD_SetTextStyle(gHostCallBack, t, position, n, after);
      JD_SetTextStyle(gHostCallBack, t, position, n, style);
    }
    JD_SetTextSize(gHostCallBack, t, position, n, size);
    JD_SetTextFont(gHostCallBack, t, position, n, font);
    JD_SetTextColor(gHostCallBack, t, position, n, color);
  } else if (run.textKind == kSpellRecordField) {
    SpellGetTextInfo(run.context, run.stream, &length, nullptr, nullptr, nullptr);
    TXString text;
    SpellGetTextStr(run.context, run.stream, text, length + 1);
    WriteRecordField(run, text);
    SyncBuffer(run);
  } else {
    SyncBuffer(run);
    WriteWorksheetText(run, run.textBuffer);
  }
}

void DeleteCurrentWord(SpellCheckRun& run) {
  if (run.textKind == kSpellTextBlock) {
    TXString text;
    gSDK->GetTextBlockText(run.currentObject, text);
    int position = 0, capacity = 0;
    SpellGetTextInfo(run.context, run.stream, nullptr, &capacity, &position, nullptr);
    const int32_t w = int32_t(run.currentWordText.GetLength());
    const int32_t total = int32_t(text.GetLength());
    KDObjectHandle t = run.currentObject;
    // Where the word is not the whole text, one neighbouring space goes with it, the one in front
    // if there is one. Deleting "bb" at position 2 of "a bb c" removes 3 characters from position
    // 1 and leaves "a c"; in "bb c" the space behind it goes.
    if (w == total) JD_DeleteTextCharacters(gHostCallBack, t, position, w);
    else if (position > 0 && text[position - 1] == u' ') JD_DeleteTextCharacters(gHostCallBack, t, position - 1, w + 1);
    else if (position + w < total && text[position + w] == u' ') JD_DeleteTextCharacters(gHostCallBack, t, position, w + 1);
    else JD_DeleteTextCharacters(gHostCallBack, t, position, w);
    const int32_t hostLength = JD_GetTextLength(gHostCallBack, t);
    // The text is fetched again from the host, so that the new stream matches what the object now
    // holds.
    gSDK->GetTextBlockText(t, run.textBuffer);
    SpellCloseText(run.context, run.stream);
    // The host's length and that of the string are obtained separately; the clamp keeps the engine
    // from being told of more characters than the buffer has.
    int length = int(std::clamp<int32_t>(hostLength, 0, int32_t(run.textBuffer.GetLength())));
    run.stream = SpellOpenTextStr(run.context, run.textBuffer, length, std::max(capacity, length + 1) + 5, 1);
    // The position goes back to where the deleted word began: a change made
    // next replaces from the stream's position, so it has to stand on the
    // word that followed. Where the word alone was deleted, that place may
    // hold the punctuation that followed it, which is passed over for the same
    // reason. Where nothing is left behind the deleted word the stream is
    // taken to the end of its text (the position cannot be put back past the
    // last character, and a stream left on its first word would check the
    // text again from the start).
    int resume = position;
    while (resume < length && !(SpellCharClass(run.textBuffer[resume]) & 0x03)) ++resume;
    if (resume < length) SpellSetTextPosition(run.context, run.stream, resume);
    else
      while (SpellNextWord(run.context, run.stream) >= 0) {
      }
  } else if (run.textKind == kSpellRecordField) {
    SpellDeleteCurrentWord(run.context, run.stream, nullptr, 0);
    int length = 0;
    SpellGetTextInfo(run.context, run.stream, &length, nullptr, nullptr, nullptr);
    TXString text;
    if (length > 0) {
      SpellGetTextStr(run.context, run.stream, text, length + 1);
      // When the first word was deleted, the space that followed it can be left at the front and
      // is dropped here.
      if (!text.IsEmpty() && text[0] == u' ') text = TXString(text.GetData() + 1);
    }
    WriteRecordField(run, text);
  } else {
    int words = 0;
    SpellGetTextInfo(run.context, run.stream, nullptr, nullptr, nullptr, &words);
    TXString text;
    SpellDeleteCurrentWord(run.context, run.stream, nullptr, 0);
    // The count was taken before the deletion. If this was the only word, the text is written back
    // empty, without reading what the stream still holds.
    if (words > 1) {
      int length = 0;
      SpellGetTextInfo(run.context, run.stream, &length, nullptr, nullptr, nullptr);
      SpellGetTextStr(run.context, run.stream, text, length + 1);
      if (!text.IsEmpty() && text[0] == u' ') text = TXString(text.GetData() + 1);
    }
    WriteWorksheetText(run, text);
  }
  // Judge had already counted the deleted word. With 3 words and the second deleted, 2 words
  // remain and the count falls from 2 to 1, so the last word is still judged.
  if (run.wordsPassed > 0) --run.wordsPassed;
}

// ------------------------------------------------------------ the spelling dialog

void RefreshContext(SpellCheckRun& run) {
  JD_SetItemText(gHostCallBack, run.dialog, kCaption, TXString());
  int position = 0, length = 0;
  SpellGetTextInfo(run.context, run.stream, &length, nullptr, &position, nullptr);
  const TXString& t = run.textBuffer;
  TXString caption, line;
  if (run.textKind == kSpellTextBlock) {
    caption = Str(run.inSymbol ? 2 : 3);
    const int n = int(t.GetLength());
    // The dialog shows only the line that holds the word, where a line runs from one carriage
    // return to the next.
    int start = position, end = position;
    while (start > 0 && t[start - 1] != u'\r') --start;
    while (end < n && t[end] != u'\r') ++end;
    if (n <= 50) {
      line = TXString(t.GetData() + start, size_t(end - start), 0);
    } else {
      // In a longer text at most 20 characters before the word and 50 in all are shown, with a
      // point at each cut. For a word at 100 in a line from 0 to 300 this is 80 to 130.
      bool cutFront = position - start > 20;
      if (cutFront) start = position - 20;
      bool cutBack = end - start > 50;
      if (cutBack) end = start + 50;
      line = TXString(t.GetData() + start, size_t(end - start), 0);
      if (cutFront) line = TXString(".") + line;
      if (cutBack) line += TXString(".");
    }
  } else {
    // Shortens a name for the caption: up to max characters stay as they are, while a longer name
    // keeps its first max characters and gets a point.
    auto cut = [](const TXString& name, size_t max) {
      if (name.GetLength() <= max) return name;
      TXString out(name.GetData(), max, 0);
      out += TXString(".");
      return out;
    };
    TXString name;
    if (run.textKind == kSpellRecordField) {
      TRecordHandler handler(run.currentObject);
      TXString format, field;
      handler.GetName(format);
      handler.GetFieldName(int16_t(run.fieldIndex), field);
      caption = Str(4) + TXString(" \"") + cut(format, 10) + TXString("\", ") + Str(8) + TXString(" \"") +
                cut(field, 10) + TXString("\":");
    } else {
      gSDK->GetObjectName(run.currentObject, name);
      bool cellText = run.textKind == kSpellWorksheetCell;
      caption = Str(cellText ? 5 : run.textKind == kSpellVariable80 ? 6 : 7) + TXString(" \"") +
                cut(name, cellText ? 27 : 20) + TXString("\":");
    }
    // The text is read only to some 40 characters past the start of the word. With the word at 60
    // in a text of 200, n is 100 and the line runs from 35 to 85 with a point at both ends; with
    // the word at 10, n is 50 and the line is not cut.
    int n = std::min(position + 40, length + 1);
    TXString text;
    SpellGetTextStr(run.context, run.stream, text, n);
    if (n < 51) line = text;
    else {
      int from = std::max(0, position - 25);
      int to = std::min(int(text.GetLength()), position + 25);
      line = TXString(text.GetData() + from, size_t(to - from), 0);
      if (from > 0) line = TXString(".") + line;
      if (to < int(text.GetLength())) line += TXString(".");
    }
  }
  JD_SetItemText(gHostCallBack, run.dialog, kCaption, caption);
  JD_SetItemText(gHostCallBack, run.dialog, kContext, line);
}

// 0 keeps the dialog open, 1 closes it.
int32_t JudgeLoop(SpellCheckRun& run) {
  // Passes over correct words, automatic changes and finished texts without the user, until a
  // misspelt word needs an answer or MoveOn finds nothing more to open.
  for (;;) {
    switch (Judge(run)) {
      case kCorrect:
        NextWord(run);
        break;
      case kAutoChange: {
        TXString replacement;
        // Judge only asked whether there is a replacement; here its text is fetched.
        if (SpellLookupWordStr(run.context, run.runLexicon, run.currentWordText, replacement, 64) > 0) {
          SpellGetTextInfo(run.context, run.stream, nullptr, nullptr, &run.wordPosition, nullptr);
          ReplaceCurrentWord(run, replacement);
          if (run.inSymbol || run.inPluginObject) RegenerateResetList(run);
        }
        // Only if no word follows in this text is the next one opened. In both cases the word now
        // current is read below.
        if (SpellNextWord(run.context, run.stream) < 0) {
          if (!MoveOn(run)) return 1;
        }
        TakeWord(run);
        break;
      }
      case kEndOfText:
        if (!MoveOn(run)) return 1;
        TakeWord(run);
        break;
      case kMisspelt: {
        JD_SelectChoice(gHostCallBack, run.dialog, kSuggestions, 0, true);
        // Without suggestions there is nothing to change to, so both buttons are disabled. Typing
        // in the word field enables them again through its event in SpellingHandler.
        bool any = SuggestionCount(run) > 0;
        JD_EnableItem(gHostCallBack, run.dialog, kChange, any);
        JD_EnableItem(gHostCallBack, run.dialog, kChangeAll, any);
        RefreshContext(run);
        return 0;
      }
      case kError:
        return 0;
    }
  }
}

// FillSuggestions works on the run's current word, so that is exchanged for the call and put back
// afterwards. The later steps still need the word as it stands in the text.
void FillSuggestionsFor(SpellCheckRun& run, const TXString& word) {
  TXString keep = run.currentWordText;
  run.currentWordText = word;
  FillSuggestions(run);
  run.currentWordText = keep;
}

// Applies the replacement; answers whether the word was deleted.
bool ApplyReplacement(SpellCheckRun& run, bool changeAll) {
  run.acceptReplacement = true;
  SpellGetTextInfo(run.context, run.stream, nullptr, nullptr, nullptr, nullptr);
  SpellGetTextInfo(run.context, run.stream, nullptr, nullptr, &run.wordPosition, nullptr);
  int32_t selected = -1;
  JD_GetSelectedChoiceIndex(gHostCallBack, run.dialog, kSuggestions, &selected);
  TXString replacement;
  // Typing in the word field clears the selection in the list, so no selection means that the
  // typed text is wanted and not a suggestion.
  bool typed = selected < 0;
  if (typed) JD_GetItemText(gHostCallBack, run.dialog, kWord, replacement);
  else JD_GetChoiceText(gHostCallBack, run.dialog, kSuggestions, int16_t(selected), replacement);
  // An emptied word field asks for the word to be deleted. This returns ahead of the Change All
  // steps, so only the present occurrence goes and nothing is added to the run lexicon.
  if (replacement.IsEmpty()) {
    DeleteCurrentWord(run);
    return true;
  }
  if (changeAll) ReplaceCurrentWord(run, replacement);
  // Only typed text is checked, because a suggestion comes from the engine itself.
  if (typed && SpellCheckWordStr(run.context, replacement, 64) != 0) {
    int32_t d = JD_CreateLayoutFromResource(gHostCallBack, kQuestionLayout);
    // The answer starts as a refusal, so if the question cannot be shown an unknown word is not
    // accepted.
    int32_t answer = 2;
    if (d && JD_CheckDialogLayout(gHostCallBack, d))
      answer = gSDK->RunLayoutDialog(d, nullptr, nullptr, TXString("CreateWordError"), true);
    run.acceptReplacement = answer == 1;
  }
  if (run.acceptReplacement) {
    // For Change All the word itself was replaced above, and here the pair is stored in the run
    // lexicon. The current word still holds the old spelling, so later occurrences are found by it
    // and JudgeLoop changes them without asking.
    if (!changeAll) ReplaceCurrentWord(run, replacement);
    else SpellAddWordStr(run.context, run.runLexicon, run.currentWordText, 'a', replacement);
  } else {
    // Refused: the dialog stays on the typed text (with Change All already
    // in place in the text, which the context line then shows).
    RefreshContext(run);
    FillSuggestionsFor(run, replacement);
    JD_SetItemText(gHostCallBack, run.dialog, kWord, replacement);
    JD_SelectEditText(gHostCallBack, run.dialog, kWord);
    JD_EnableItem(gHostCallBack, run.dialog, kAdd, true);
  }
  return false;
}

void OptionsHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& run = *static_cast<SpellCheckRun*>(environment);
  // The two tables go together by index, and dialog items 3 to 6 follow the same order, so an
  // entry can only be moved in all three places at once.
  static const int16_t prefs[4] = {29, 30, 31, 32};
  static const int options[4] = {SPELL_IGNORE_CAPITALISED, SPELL_IGNORE_ALL_CAPS, SPELL_IGNORE_MIXED_CASE,
                                 SPELL_IGNORE_DIGITS};
  if (*item == kUISetUpEvent) {
    for (int i = 0; i < 4; ++i) JD_SetBooleanItem(gHostCallBack, dialog, 3 + i, Preference(prefs[i]));
  } else if (*item == 1) {
    for (int i = 0; i < 4; ++i) {
      bool on = false;
      JD_GetBooleanItem(gHostCallBack, dialog, 3 + i, &on);
      uint8_t value = on ? 1 : 0;
      JD_SetPreference(gHostCallBack, prefs[i], &value);
      // The engine is told at once, as OpenEngine reads the preferences only at the start of a
      // run.
      SpellSetOption(run.context, options[i], !on);
    }
  } else if (*item == 2) {
    *item = 1;  // closes with nothing stored
  }
}

void RunOptions(SpellCheckRun& run) {
  int32_t d = JD_CreateLayoutFromResource(gHostCallBack, kOptionsLayout);
  if (d && JD_CheckDialogLayout(gHostCallBack, d))
    gSDK->RunLayoutDialog(d, &OptionsHandler, &run, TXString("SpellCheckOptions"), true);
}

void SpellingHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& run = *static_cast<SpellCheckRun*>(environment);
  run.dialog = dialog;
  const int32_t code = *item;
  if (code == kCancel) {
    // Suppresses the closing message. Corrections made so far stay in the document, and the undo
    // event is still ended by SpellRunCommand.
    run.userCancelled = true;
    return;
  }
  if (code == kOptions) {
    // The word on display is not judged again; changed options take effect from the next check on.
    RunOptions(run);
    *item = 0;
    return;
  }
  if (code == kWord) {
    // The flag is off while the handler itself works on the dialog, so that a word it puts into
    // the field is not taken for typing.
    if (run.dialogReady) {
      JD_SelectChoice(gHostCallBack, dialog, kSuggestions, -1, true);
      JD_EnableItem(gHostCallBack, dialog, kChange, true);
      JD_EnableItem(gHostCallBack, dialog, kChangeAll, true);
      JD_EnableItem(gHostCallBack, dialog, kAdd, false);
    }
    *item = 0;
    return;
  }
  run.dialogReady = false;
  int32_t result = 0;
  switch (code) {
    case kUISetUpEvent: {
      if (run.selectionMode) JD_SetItemText(gHostCallBack, dialog, dialog, Str(9));
      run.worksheetStage = -1;
      run.fieldIndex = -1;
      // The pre-scan left currentObject on the object with the first misspelt word, and the dialog
      // starts there since the objects before it had none. The field and stage reset above make
      // that object begin at its first text.
      run.currentIndex = std::max<int32_t>(0, SpellListIndexOf(run.checkList, run.currentObject));
      int32_t index = run.currentIndex;
      run.currentIndex = 0;  // nothing open yet to close
      run.stream = -1;
      run.currentIndex = index;
      LoadCurrent(run, true);
      TakeWord(run);
      result = JudgeLoop(run);
      break;
    }
    // A negative item number from the suggestion list is treated like the Change button with the
    // selected entry.
    case kChange:
    case kChangeAll:
    case -kSuggestions: {
      bool deleted = ApplyReplacement(run, code == kChangeAll);
      if (run.inSymbol || run.inPluginObject) RegenerateResetList(run);
      // If the user refused a typed word, the stream does not move on and the dialog waits for
      // another answer to the same word.
      if (run.acceptReplacement || code == -kSuggestions) {
        // A deletion leaves the stream on the word that followed the deleted
        // one, so that word is taken as it stands; moving on from there, also
        // for the list's event, would pass it over unchecked.
        if (!deleted) NextWord(run);
        else TakeWord(run);
        result = JudgeLoop(run);
        // Typing a replacement turned the Add button off; for the next word it is available again.
        if (code != -kSuggestions) JD_EnableItem(gHostCallBack, dialog, kAdd, true);
      } else {
        // After a refused Change All the text already holds the replacement, so the stored word is
        // read again from the stream.
        TakeWord(run);
      }
      break;
    }
    case kIgnore:
      NextWord(run);
      result = JudgeLoop(run);
      break;
    case kIgnoreAll:
      // Stored in the run lexicon without a replacement, so further occurrences are accepted
      // during this run only.
      SpellAddWordStr(run.context, run.runLexicon, run.currentWordText, 'i', TXString());
      NextWord(run);
      result = JudgeLoop(run);
      break;
    case kAdd: {
      TXString text;
      JD_GetItemText(gHostCallBack, dialog, kWord, text);
      // The text of the word field is added, and it goes to the user dictionary, which later runs
      // open again.
      SpellAddWordStr(run.context, run.userDictionary, text, 'i', TXString());
      NextWord(run);
      result = JudgeLoop(run);
      break;
    }
    default:
      run.dialogReady = true;
      return;
  }
  run.dialogReady = true;
  if (code == kUISetUpEvent) {
    // The set-up cannot close the dialog; a text with nothing left to show
    // closes it through its first event.
    if (result == 1) *item = 1;
    return;
  }
  *item = result;
}

void RunSpellingDialog(SpellCheckRun& run) {
  int32_t d = JD_CreateLayoutFromResource(gHostCallBack, kSpellingLayout);
  if (!d || !JD_CheckDialogLayout(gHostCallBack, d)) return;
  run.dialog = d;
  // Set only once the layout is usable. Without it SpellRunCommand leaves out the pass that resets
  // symbol instances.
  run.dialogShown = true;
  gSDK->RunLayoutDialog(d, &SpellingHandler, &run, TXString("SpellCheck"), true);
}

// ------------------------------------------------------------ the filter dialog

// The filter choices are saved settings of this category, kept as numbers
// (1 on, 0 off) through the host's setting requests.
const char* const kFilterCategory = "SpellingCheckFilter";
// The order is that of run.filter and of the dialog items 10 to 14. The names are also the keys of
// the saved settings, so renaming one loses the choice stored under it.
const char* const kFilterNames[5] = {"TextBlockCheck", "SymbolCheck", "RecordCheck", "WorksheetCheck",
                                     "ViewportCheck"};

struct FilterEnvironment {
  bool flags[5];
};

void FilterHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& env = *static_cast<FilterEnvironment*>(environment);
  if (*item == kUISetUpEvent) {
    bool any = false;
    for (int i = 0; i < 5; ++i) {
      double number = 0;
      // Only the number 1 counts as on; a setting that was never saved, or that cannot be read, is
      // off.
      env.flags[i] = YDFC::Tools::ReadSavedNumber(kFilterCategory, kFilterNames[i], number) && number == 1;
      any = any || env.flags[i];
    }
    for (int i = 0; i < 5; ++i) {
      // With nothing switched on, which includes the very first use, all five choices are offered
      // as on.
      if (!any) env.flags[i] = true;
      JD_SetBooleanItem(gHostCallBack, dialog, 10 + i, env.flags[i]);
    }
  } else if (*item == 1) {
    // Choices are read and saved only when the dialog is confirmed, so cancelling leaves the
    // stored settings as they were.
    for (int i = 0; i < 5; ++i) {
      JD_GetBooleanItem(gHostCallBack, dialog, 10 + i, &env.flags[i]);
      YDFC::Tools::WriteSavedNumber(kFilterCategory, kFilterNames[i], env.flags[i] ? 1.0 : 0.0, 1);
    }
  }
}

// False when the user cancelled.
bool RunFilter(SpellCheckRun& run) {
  int32_t d = JD_CreateLayoutFromResource(gHostCallBack, kFilterLayout);
  if (!d || !JD_CheckDialogLayout(gHostCallBack, d)) return true;  // the previous flags hold
  FilterEnvironment env{};
  // The dialog works on a copy, and the run's own flags change only after the result has been
  // checked.
  std::copy(run.filter, run.filter + 5, env.flags);
  int32_t result = gSDK->RunLayoutDialog(d, &FilterHandler, &env, TXString("SpellCheckFilter"), true);
  if (result == 2) return false;
  std::copy(env.flags, env.flags + 5, run.filter);
  return true;
}

// ------------------------------------------------------------ the pre-scan

bool PreScan(SpellCheckRun& run) {
  // Keeps Judge away from the dialog items while the texts are searched. The first misspelt word
  // ends the search, as it is enough to justify opening the dialog.
  run.preScan = true;
  run.currentIndex = 0;
  bool found = false;
  if (LoadCurrent(run, false)) {
    TakeWord(run);
    for (bool going = true; going;) {
      switch (Judge(run)) {
        case kCorrect:
        case kAutoChange:
          NextWord(run);
          break;
        case kMisspelt:
          found = true;
          going = false;
          break;
        case kEndOfText:
          if (!MoveOn(run)) going = false;
          else TakeWord(run);
          break;
        case kError:
          going = false;
          break;
      }
    }
  }
  // Only the index goes back. The current object stays where the search stopped, and the dialog's
  // set-up uses it to find its starting place.
  run.currentIndex = 0;
  if (found) {
    run.preScan = false;
    run.inSymbol = false;
  }
  run.preScan = false;
  // The dialog's set-up sets the stream number to -1 without closing anything, so the stream has
  // to be closed here.
  if (run.stream >= 0) SpellCloseText(run.context, run.stream);
  run.stream = -1;
  return found;
}

}  // namespace

void SpellRunCommand(SpellCheckRun& run) {
  run.recordUndo = false;
  run.filterCancelled = false;
  run.runProper = true;
  run.userCancelled = false;
  run.openedUndo = false;
  run.dialogShown = false;
  run.inSymbol = run.inPluginObject = false;
  run.stream = -1;
  run.fieldIndex = -1;
  int32_t dropped = 0;
  if (OpenEngine(run)) {
    bool walk = true;
    // Any selection decides for selection mode, and the filter dialog is then not shown.
    if (JD_FirstSelectedObject(gHostCallBack)) {
      run.selectionMode = true;
      // Clearing also sets the dropped counts to 0, so objects left out in an earlier run are not
      // reported for this one.
      SpellListClear(run.checkList);
      SpellListClear(run.resetList);
      SpellListClear(run.definitionList);
      JD_ForEachObject(gHostCallBack, 192, &SelectionVisit, &run);
    } else if (!RunFilter(run)) {
      run.filterCancelled = true;
      run.runProper = false;
      walk = false;
    } else {
      run.selectionMode = false;
      SpellListClear(run.checkList);
      SpellListClear(run.resetList);
      SpellListClear(run.definitionList);
      // The viewport choice only changes which objects the walk visits; FilterVisit does not look
      // at that flag.
      JD_ForEachObject(gHostCallBack, run.filter[4] ? 198 : 70, &FilterVisit, &run);
      if (run.filter[2] || run.filter[3]) {
        KDObjectHandle header = JD_GetDocumentHeader(gHostCallBack);
        KDObjectHandle data = header ? JD_FindAuxObject(gHostCallBack, header, kData) : nullptr;
        if (data) AddResources(run, data);
      }
    }
    dropped = run.checkList.dropped;
    // The undo event is opened only after the pre-scan has found something, so a document without
    // misspelt words gets no empty entry.
    if (walk && run.checkList.count > 0 && PreScan(run)) {
      // MoveOn passes this on to LoadCurrent, so each object opened during the dialog is recorded
      // before it can be changed.
      run.recordUndo = true;
      JD_BeginUndoEvent(gHostCallBack, 21);
      JD_NameUndoEvent(gHostCallBack, Str(1));
      run.openedUndo = true;
      RunSpellingDialog(run);
    }
    // Instances outside the selection may show a corrected definition. The list is emptied first,
    // so that it then holds only the instances this pass finds.
    if (run.selectionMode && run.dialogShown) {
      SpellListClear(run.resetList);
      JD_ForEachObject(gHostCallBack, 70, &PostPassVisit, &run);
      RegenerateResetList(run);
    }
  }
  if (run.openedUndo) JD_EndUndoEvent(gHostCallBack);
  // The one place where the context is closed, reached after a full run, a cancelled filter and a
  // failed opening alike.
  if (run.context >= 0) SpellCloseContext(run.context);
  run.context = -1;
  run.stream = -1;
  std::free(run.currentWord);
  run.currentWord = nullptr;
  // Only a cancelled filter dialog clears this flag, and such a run ends without any message.
  if (run.runProper) {
    // Objects beyond what the check list holds were not checked: say so
    // rather than let the closing message claim a finished check.
    if (dropped > 0) {
      TXString text = Str(11);
      text += TXString(" ");
      text += TXString(std::to_string(dropped));
      JD_AlertInform(gHostCallBack, text, TXString(), false, TXString("SpellCheckTooManyObjects"), TXString(), TXString());
    }
    if (!run.userCancelled) ShowMessage(kFinishedLayout, "CreateFinished");
    SpellListClear(run.checkList);
    SpellListClear(run.definitionList);
    SpellListClear(run.resetList);
  }
  run.textBuffer = TXString();
}

// The KX core library stand-in: the routines KX code calls by name through
// the host, as script functions of one library. Each call is logged as it
// arrived; its answer comes from the queue of that routine, or, when none is
// queued, from the host's scripted user (a question naming the routine) for
// the routines that show a dialog. Numbered variables are kept for the life
// of the module.
#include <cstring>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXCoreScript.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionYSFunctions.h"

using namespace YDFC::ExtensionSupport;
using namespace Yardlow::Extension;

namespace {

constexpr YDIID kKXCoreLibraryClass = YDIID::FromString("{6B0E3C21-4A55-4D8B-9C3E-4B58434F5245}");

// How a routine answers when nothing is queued for it.
enum Mode : uint8_t {
  kAsk,       // a dialog: the host's scripted user answers
  kShow,      // shows something and answers nothing
  kVariable,  // the numbered variables
  kLookUp,    // answers "not found"
  kFolders,   // the distributor's data folders of a migration
};

// What Run needs to know of a routine; it is found by the index the host passes to Execute, so an
// entry's position matters as much as its name.
struct RoutineInfo {
  const char* name;
  Mode mode;
  // Byte size of the record passed by address, where the contract gives it;
  // 0 refuses every record edit.
  size_t recordSize;
};

// The sizes of the records whose layouts the callers' contract gives.
constexpr size_t kAlarmRecord = 408, kYesNoAlwaysRecord = 744, kTipRecord = 914, kSymbolRecord = 656,
                 kNewerObjectRecord = 72, kReadlineRecord = 352,
                 kFillRecord = 248, kAttributeRecord = 1272, kLineSpacingRecord = 24;

// Entry i here must be the same routine as entry i of kFunctions: Execute uses one index for both.
// The static_assert below compares only the counts, so two entries swapped in one table alone
// would compile and answer for each other.
const RoutineInfo kRoutines[] = {
    {"KX_GradientDialog14", kAsk, kFillRecord},
    {"KX_ImageDialog14", kAsk, kFillRecord},
    {"KX_TileDialog", kAsk, kFillRecord},
    {"KX_HatchDialog", kAsk, kFillRecord},
    {"KX_MessageDialog", kShow, 0},
    {"KX_ReadlineDialog14", kAsk, kReadlineRecord},
    {"KX_SpecialUnitsDialog", kAsk, 0},
    {"KX_Generic_1_0", kShow, 0},
    {"KX_AlarmDialog", kAsk, kAlarmRecord},
    {"KX_LineThicknessDialog", kAsk, 0},
    {"KX_FontsizeDialog", kAsk, 0},
    {"KX_TextDistanceDialog", kAsk, kLineSpacingRecord},
    {"KX_Sym12Dialog", kAsk, kSymbolRecord},
    {"KX_IsLatestVersionOfPIO", kLookUp, 0},
    {"KX_FontStyleDialog", kAsk, 0},
    {"KX_GetVariableLong", kVariable, 0},
    {"KX_SetVariableLong", kVariable, 0},
    {"KX_GetVariableStr255", kVariable, 0},
    {"KX_SetVariableStr255", kVariable, 0},
    {"KX_GetPIOInstance", kLookUp, 0},
    {"KX_GetRecordField", kLookUp, 0},
    {"KX_Attributdialog", kAsk, kAttributeRecord},
    {"KX_YesNoAlwaysdialog", kAsk, kYesNoAlwaysRecord},
    {"KX_Tippdialog", kAsk, kTipRecord},
    {"KX_ScaleThresholdDialog", kAsk, 0},
    {"KX_EditNewerPIODialog", kAsk, kNewerObjectRecord},
    {"KX_ResourceBrowser", kAsk, 0},
    {"KX_Klassen_Ebenen_Manager", kShow, 0},
    {"KX_GetCurrentOriginName", kLookUp, 0},
    {"EnableDebugMenu", kShow, 0},
    {"KX_GetNumberOfBellmarkFoldersToConvert", kFolders, 0},
    {"KX_GetBellmarkFolderToBeConverted", kFolders, 0},
};
constexpr size_t kRoutineCount = sizeof(kRoutines) / sizeof(kRoutines[0]);

// Appends the null entry that ends a parameter list. It needs at least one argument, since an
// empty list would leave a stray comma; routines without parameters are therefore written out in
// the table.
#define KX_ARGS(...) {__VA_ARGS__, {nullptr, 0}}
constexpr int16_t I = kArgLong, IO = kArgLongOut, F = kArgBoolOut, T = kArgString, TO = kArgStringOut,
                  H = kArgHandle, HO = kArgHandleOut, R = kArgPointer, U = kArgShort;
#define KX_FN(name, ...) {name, "KX core", "KX core library routine", 2500, 0, 0, KX_ARGS(__VA_ARGS__)}

// The parameters in the order the callers fill the table.
const SFunctionDef kFunctions[] = {
    KX_FN("KX_GradientDialog14", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_ImageDialog14", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_TileDialog", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_HatchDialog", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_MessageDialog", {"kind", I}, {"text1", T}, {"text2", T}, {"text3", T}, {"text4", T}, {"text5", T}),
    KX_FN("KX_ReadlineDialog14", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_SpecialUnitsDialog", {"done", F}, {"mode", I}),
    KX_FN("KX_Generic_1_0", {"mode", I}),
    KX_FN("KX_AlarmDialog", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_LineThicknessDialog", {"thickness", IO}, {"done", F}),
    KX_FN("KX_FontsizeDialog", {"size", IO}, {"done", F}, {"one", I}, {"kind", I}, {"help", T}),
    KX_FN("KX_TextDistanceDialog", {"mode", I}, {"record", R}, {"done", F}, {"value", I}, {"help", T}),
    KX_FN("KX_Sym12Dialog", {"mode", I}, {"kind", I}, {"record", R}, {"done", F}),
    KX_FN("KX_IsLatestVersionOfPIO", {"object", H}, {"mode", I}, {"latest", F}),
    KX_FN("KX_FontStyleDialog", {"style", IO}, {"done", F}, {"one", I}, {"kind", I}, {"help", T}),
    KX_FN("KX_GetVariableLong", {"number", I}, {"value", IO}, {"found", F}),
    KX_FN("KX_SetVariableLong", {"number", I}, {"value", I}, {"done", F}),
    KX_FN("KX_GetVariableStr255", {"number", I}, {"text", TO}, {"found", F}),
    KX_FN("KX_SetVariableStr255", {"number", I}, {"text", T}, {"done", F}),
    KX_FN("KX_GetPIOInstance", {"number", I}, {"name", T}, {"object", HO}, {"found", F}),
    KX_FN("KX_GetRecordField", {"text", T}, {"switches", I}, {"textA", TO}, {"textB", TO}, {"found", F}),
    KX_FN("KX_Attributdialog", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_YesNoAlwaysdialog", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_Tippdialog", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_ScaleThresholdDialog", {"unused", U}, {"done", F}),
    KX_FN("KX_EditNewerPIODialog", {"mode", I}, {"record", R}, {"done", F}),
    KX_FN("KX_ResourceBrowser", {"type", I}, {"title", T}, {"prompt", T}, {"heading", T}, {"advice", T},
          {"name", TO}, {"done", F}),
    {"KX_Klassen_Ebenen_Manager", "KX core", "KX core library routine", 2500, 0, 0, {{nullptr, 0}}},
    KX_FN("KX_GetCurrentOriginName", {"mode", I}, {"name", TO}, {"found", F}),
    {"EnableDebugMenu", "KX core", "KX core library routine", 2500, 0, 0, {{nullptr, 0}}},
    KX_FN("KX_GetNumberOfBellmarkFoldersToConvert", {"mode", I}, {"count", IO}, {"error", TO}),
    KX_FN("KX_GetBellmarkFolderToBeConverted", {"mode", I}, {"index", I}, {"folderCode", IO}, {"subfolder", TO},
          {"encoding", IO}, {"subfolders", kArgBoolOut}, {"error", TO}),
    // The stand-in's own: queue an answer, read (and clear) the call log.
    {"KXCore_Answer", "KX core stand-in", "Queues the answer of a routine", 2500, 0, 1,
     KX_ARGS({"line", T}, {"RETURN", T})},
    {"KXCore_Calls", "KX core stand-in", "The calls so far, one a line", 2500, 0, 1,
     KX_ARGS({"clear", kArgBool}, {"RETURN", T})},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};
// The three extra entries are KXCore_Answer, KXCore_Calls and the null terminator.
static_assert(sizeof(kFunctions) / sizeof(kFunctions[0]) == kRoutineCount + 3);

// The one script of the module, built on first use. It does not belong to the library object, so
// queues, variables and log outlive a delete and a new create; the shutdown action empties it.
kxcore::Script& State() {
  static kxcore::Script script;
  return script;
}

int32_t Int(const PluginLibraryValueRecord& e) {
  int32_t v = 0;
  std::memcpy(&v, &e.value, sizeof(v));
  return v;
}

// Writes the first four bytes of the value and leaves the rest as the caller set them.
void SetInt(PluginLibraryValueRecord& e, int32_t v) { std::memcpy(&e.value, &v, sizeof(v)); }

// The main text of the records that carry one at byte 56 (alarm, question,
// tip), for the log.
std::string RecordText(const RoutineInfo& info, const PluginLibraryValueRecord* table) {
  // Other records may hold anything at byte 56; reading that as a TXString would follow bytes that
  // are no text object. The three sizes differ from every other size in the table, so the size
  // alone identifies the record.
  if (info.recordSize != kAlarmRecord && info.recordSize != kYesNoAlwaysRecord && info.recordSize != kTipRecord)
    return {};
  for (int i = 0; i < 11; ++i)
    if (table[i].type == kArgPointer && table[i].value.pointer) {
      auto* text = reinterpret_cast<const TXString*>(static_cast<const uint8_t*>(table[i].value.pointer) + 56);
      return text->GetStdString();
    }
  return {};
}

void* RecordOf(PluginLibraryValueRecord* table) {
  for (int i = 0; i < 11; ++i)
    if (table[i].type == kArgPointer) return table[i].value.pointer;
  return nullptr;
}

// The first flag the caller wants back, or null for a routine that reports none, such as
// KX_MessageDialog. KX_GetBellmarkFolderToBeConverted has only its subfolders entry of this type,
// so Run's flag is written there.
PluginLibraryValueRecord* FlagOf(PluginLibraryValueRecord* table) {
  for (int i = 0; i < 11; ++i)
    if (table[i].type == kArgBoolOut) return &table[i];
  return nullptr;
}

// The numbered variables; false when the call is not one of them or the
// variable is unknown.
bool Variable(const std::string& name, PluginLibraryValueRecord* t) {
  // Longs and texts are separate maps, so number 5 can hold one of each. A get of an unknown
  // number leaves the caller's value entry as it was.
  kxcore::Script& s = State();
  int32_t number = Int(t[0]);
  if (name == "KX_GetVariableLong") {
    auto it = s.longs.find(number);
    if (it == s.longs.end()) return false;
    SetInt(t[1], it->second);
    return true;
  }
  if (name == "KX_SetVariableLong") {
    s.longs[number] = Int(t[1]);
    return true;
  }
  if (name == "KX_GetVariableStr255") {
    auto it = s.texts.find(number);
    if (it == s.texts.end()) return false;
    t[1].text = it->second;
    return true;
  }
  if (name == "KX_SetVariableStr255") {
    TXString text = t[1].text;
    // A Str255 holds at most 255 characters, so a text of 300 is stored as its first 255.
    if (text.GetLength() > 255) text = text.Left(255);
    s.texts[number] = text;
    return true;
  }
  return false;
}

// The distributor keeps one data folder in the user's settings folder (host
// folder 1), "Bellmark", with Mac Roman texts and its subfolders; a queued
// answer's edits change what the routines report.
constexpr int32_t kBellmarkFolderCode = 1;
// The count routine reports one folder, so index 0 is the only one answered. Another index gets
// the error text alone, and its folder code, subfolder name and encoding stay untouched.
void Folders(const std::string& name, PluginLibraryValueRecord* t) {
  if (name == "KX_GetNumberOfBellmarkFoldersToConvert") {
    SetInt(t[1], 1);
    t[2].text = TXString();
    return;
  }
  if (Int(t[1]) != 0) {
    t[6].text = TXString("No such folder.");
    return;
  }
  SetInt(t[2], kBellmarkFolderCode);
  t[3].text = TXString("Bellmark");
  SetInt(t[4], 0);
  t[5].value.boolean = true;
  t[6].text = TXString();
}

// Plays one call: describe it, take a queued answer, work out the flag, write the results, log,
// then apply the edits. The edits come last so that they can replace the defaults written before
// them, the flag included, and so that a refused edit is logged after its call.
void Run(size_t index, PluginLibraryValueRecord* t) {
  const RoutineInfo& info = kRoutines[index];
  const std::string name = info.name;
  kxcore::Script& s = State();
  // Taken before any entry is written, so the log shows the values the caller passed in.
  std::string line = kxcore::Describe(name, t);
  std::string text = RecordText(info, t);
  if (!text.empty()) line += " text=\"" + text + "\"";

  kxcore::Answer answer;
  // A queued answer is used up here whatever the mode, also by the folder routines, which ignore
  // its flag and use only its edits.
  bool queued = s.Next(name, answer);
  // Stays false, a no, for a kShow or kLookUp routine with nothing queued and for a dialog when
  // there is no host to ask.
  bool flag = false;
  if (info.mode == kFolders) {
    Folders(name, t);
    flag = true;
  } else if (info.mode == kVariable) {
    bool known = Variable(name, t);
    // A queued no can hide a known variable, but a queued yes cannot make an unknown one found.
    // Variable has already run by then, so a set routine answered no has still stored its value.
    flag = queued ? answer.flag && known : known;
  } else if (queued) {
    flag = answer.flag;
  } else if (info.mode == kAsk && gSDK) {
    // The scripted user answers the dialog: 1 confirms it.
    TXString question(name);
    if (!text.empty()) question += TXString(": " + text);
    flag = gSDK->AlertQuestionEx(question, TXString(), 1, 0, 0, false, TXString(), TXString(), TXString()) == 1;
  }
  // Edits cannot write a handle, so a yes looks the object up here by the name the caller passed.
  // The flag stays yes whatever the lookup returns.
  if (flag && name == "KX_GetPIOInstance" && gSDK) t[2].value.handle = gSDK->GetNamedObject(t[1].text);
  if (PluginLibraryValueRecord* out = FlagOf(t)) out->value.bytes[0] = flag ? 1 : 0;
  // The ending tells where the answer came from: "(asked)" marks a dialog routine with nothing
  // queued, and yes or no appears only when the routine has a flag to return.
  s.Log(line + (FlagOf(t) ? (flag ? " -> yes" : " -> no") : "") + (queued || info.mode != kAsk ? "" : " (asked)"));
  if (queued) s.Apply(name, answer, t, RecordOf(t), info.recordSize);
}

class CRoutines : public YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDPluginLibraryArgTable& table) override {
    if (index < 0) return;
    // One record per parameter, in the order of the routine's list in kFunctions, so t[0] is the
    // first.
    auto* t = table.GetArgument(0).GetRecord();
    if (size_t(index) < kRoutineCount) {
      Run(size_t(index), t);
      return;
    }
    kxcore::Script& s = State();
    const char* name = kFunctions[index].name;
    if (std::strcmp(name, "KXCore_Answer") == 0) {
      std::string why;
      // An accepted line returns an empty text; a malformed one returns the reason, so the calling
      // script can show it.
      bool ok = s.Queue(t[0].text.GetStdString(), &why);
      table.GetResult().SetString(TXString(ok ? std::string() : why));
    } else if (std::strcmp(name, "KXCore_Calls") == 0) {
      std::string all;
      for (const std::string& l : s.Calls()) all += l + "\n";
      // The log is cleared only after it was copied into the result, so reading with clear set
      // loses no line.
      if (t[0].value.boolean) s.ClearCalls();
      table.GetResult().SetString(TXString(all));
    }
  }
};

class CKXCoreFunctions : public YDExtensionYSFunctions {
 public:
  explicit CKXCoreFunctions(CallBackBlock* block) : YDExtensionYSFunctions(block, kFunctions), fName("KXCore") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  IYSFunctionsEventSink* CreateEventSink(IYDUnknown* owner) override { return new YDYSFunctions_EventSink(owner); }
  void RegisterRoutines() override {
    if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink())) sink->AddRoutines(new CRoutines, false);
  }

 private:
  TXString fName;
};

}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxcore"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  switch (action) {
    case kYDActionRegister:
      return RegisterExtension(kKXCoreLibraryClass, IID_ExtensionKindScriptFunctions, moduleInfo, true);
    case kYDActionCreate:
      if (iid != kKXCoreLibraryClass) return kYDEntryFailed;
      inOut = new CKXCoreFunctions(block);
      return 0;
    case kYDActionDelete:
      delete inOut;
      // Nulled so that the caller is not left with a pointer to the deleted library.
      inOut = nullptr;
      return 0;
    case kYDActionShutDown:
      State().Reset();
      return 0;
    default:
      return 0;
  }
}

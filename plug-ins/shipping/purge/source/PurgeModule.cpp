// The purge plug-in: one menu command whose dialog chooses the categories
// of unused resources to delete (remembered between uses) and whose OK
// deletes them inside one undo event. A restricted document is refused
// before the dialog opens.
#include <cstring>
#include <new>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IEditPermission.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "PurgeDocument.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Purge {
namespace {

using namespace YDFC::ExtensionSupport;

inline constexpr YDIID kPurgeClass = YDIID::FromString("{602C17F3-4864-4BFC-860C-9912F8B663FB}");
const MenuDefinitionByIndex kMenu{1, 0, 11003, 1, 11003, 2, 128, 16, 0, 21, " "};

constexpr const char* kSettingsCategory = "PurgeUnusedObjects";
constexpr int16_t kPreferenceTexturesFromSettings = 240;
constexpr int16_t kPreferencePurging = 9871;
constexpr int16_t kUndoMode = 21;
constexpr short kRequestWriteSetting = 3652, kRequestReadSetting = 3653;
constexpr int32_t kItemOK = 1, kItemAll = 16, kItemNone = 17, kEventSetUp = -12605;

// One category: its bit, its check box and its remembered key.
struct CategoryRow {
  int32_t bit;
  int32_t item;
  const char* key;
};
// In the order the dialog stands and the values are remembered.
constexpr CategoryRow kClassesRow{kClasses, 3, "ClassesCheck"};
constexpr CategoryRow kGradientsRow{kGradients, 4, "GradientsCheck"};
constexpr CategoryRow kHatchesRow{kHatches, 5, "HatchesCheck"};
constexpr CategoryRow kImageFillsRow{kImageFills, 6, "ImageFillsCheck"};
constexpr CategoryRow kLayersRow{kLayers, 7, "LayersCheck"};
constexpr CategoryRow kTexturesRow{kTextures, 13, "TexturesCheck"};
constexpr CategoryRow kBackgroundsRow{kBackgrounds, 9, "LUBackgroundsCheck"};
constexpr CategoryRow kRecordsRow{kRecordFormats, 8, "RecordsCheck"};
constexpr CategoryRow kSketchRow{kSketchStyles, 10, "SketchStylesCheck"};
constexpr CategoryRow kSymbolsRow{kSymbols, 11, "SymbolsCheck"};
constexpr CategoryRow kWallStylesRow{kWallStyles, 14, "WallStylesCheck"};
constexpr CategoryRow kFoldersRow{kSymbolFolders, 12, "SymbolFoldersCheck"};
// Holds each of the twelve category bits once, so ticking every row gives kAllCategories (0xFFF);
// a category left out here would be neither toggled, remembered nor reached by the two buttons.
constexpr CategoryRow kStored[] = {kClassesRow, kGradientsRow, kHatchesRow, kImageFillsRow,
                                   kLayersRow,  kTexturesRow,  kBackgroundsRow, kRecordsRow,
                                   kSketchRow,  kSymbolsRow,   kWallStylesRow,  kFoldersRow};
// The check boxes in the order they are made.
constexpr int32_t kCheckBoxItems[] = {3, 4, 5, 6, 7, 13, 8, 9, 10, 11, 12, 14};
constexpr int32_t kFirstBox = 3, kLastBox = 14;

// The record the dialog run hands to every event.
struct DialogEnvironment {
  int32_t flags = 0;
  uint8_t fromSettings = 0;
};

struct SettingRecord {
  TXString category, key, value;
};

// True only when the host has the key, its text parses as a number and that number equals 1: "1.0"
// counts, while "2", "x" or a missing key leaves the box unticked.
bool ReadRemembered(const char* key) {
  SettingRecord r{TXString(kSettingsCategory), TXString(key), TXString()};
  if (!JD_HostRequest(gHostCallBack, kRequestReadSetting, &r, nullptr)) return false;
  double v = 0;
  return JD_StringToNumber(gHostCallBack, 1, r.value, &v) && v == 1;
}
// Stores 0 as well as 1, so unticking a box replaces an earlier 1 instead of leaving it to be read
// next time.
void WriteRemembered(const char* key, bool ticked) {
  TXString text;
  JD_FormatNumber(gHostCallBack, 1, 1, 0, ticked ? 1 : 0, text);
  SettingRecord r{TXString(kSettingsCategory), TXString(key), text};
  JD_HostRequest(gHostCallBack, kRequestWriteSetting, &r, nullptr);
}

// Changes one category and leaves the rest: with flags 0x005, clearing kLayers (0x004) gives
// 0x001.
void SetBit(DialogEnvironment& env, int32_t bit, bool on) { env.flags = on ? (env.flags | bit) : (env.flags & ~bit); }

void SetUpFromRemembered(int32_t dialog, DialogEnvironment& env) {
  // Textures and backgrounds take their remembered state only when the
  // host's preference says so; otherwise they keep what came in.
  const CategoryRow order[] = {kClassesRow, kGradientsRow, kHatchesRow,     kImageFillsRow, kLayersRow,
                               kTexturesRow, kBackgroundsRow, kRecordsRow, kSketchRow,     kSymbolsRow,
                               kWallStylesRow, kFoldersRow};
  for (const CategoryRow& row : order) {
    // Skipping touches neither the bit nor the box, so the two still agree; the command starts
    // with flags 0, which matches an unticked box.
    if ((row.bit == kTextures || row.bit == kBackgrounds) && !env.fromSettings) continue;
    const bool ticked = ReadRemembered(row.key);
    SetBit(env, row.bit, ticked);
    // Bit and box are set together, because OK reads the bits and never asks the boxes.
    JD_SetBooleanItem(gHostCallBack, dialog, row.item, ticked);
  }
}

// The layout dialog's event handler. `data` is the event's int32 value (the
// handler's int*), typed as the host's layout-dialog call-back hands it.
void PurgeDialogEvent(int32_t dialog, int32_t* item, void* data, void* environment) {
  if (!item || !environment) return;
  auto& env = *static_cast<DialogEnvironment*>(environment);
  const int32_t code = *item;
  if (code == kEventSetUp) {
    SetUpFromRemembered(dialog, env);
    return;
  }
  for (const CategoryRow& row : kStored)
    if (row.item == code) {
      int32_t value = 0;
      // Copied as bytes because the pointer is untyped; with null data the value stays 0 and the
      // category is cleared.
      if (data) std::memcpy(&value, data, sizeof value);
      SetBit(env, row.bit, value != 0);
      return;
    }
  // Writes bits and boxes alike, textures and backgrounds included, whatever the preference said
  // at set-up: flags end as 0xFFF or 0.
  if (code == kItemAll || code == kItemNone) {
    for (const CategoryRow& row : kStored) {
      SetBit(env, row.bit, code == kItemAll);
      JD_SetBooleanItem(gHostCallBack, dialog, row.item, code == kItemAll);
    }
    return;
  }
  if (code == kItemOK) {
    // Saved before the permission test, so the choices are remembered even when the purge is then
    // refused.
    for (const CategoryRow& row : kStored) WriteRemembered(row.key, (env.flags & row.bit) != 0);
    // Leaves before the undo event opens and the purging preference is raised, so a refusal has
    // nothing to close or reset.
    if (!JD_PurgeAllowed(gHostCallBack)) return;
    gSDK->BeginUndoEvent(kUndoMode);
    uint8_t on = 1, off = 0;
    // Raised only around the deletion; a new early exit between the two calls would leave the
    // preference at 1.
    JD_SetPreference(gHostCallBack, kPreferencePurging, &on);
    PurgeDocument(env.flags);
    JD_SetPreference(gHostCallBack, kPreferencePurging, &off);
    gSDK->FinishBatchChange();
    gSDK->RefreshAfterBatchChange();
  }
}

// Builds and runs the dialog; the deletion itself happens in PurgeDialogEvent on OK, before
// RunLayoutDialog returns. A result of 1 therefore means the dialog ended with OK, not that
// anything was deleted, and flags is written back only then.
uint8_t RunPurgeCommand(int32_t& flags, bool fromSettings) {
  YCOMPtr<IDocumentEditRights> rights = QueryHostInterface<IDocumentEditRights>(IID_IEditPermission);
  // When the host offers no such interface the test is skipped and the command goes on.
  if (rights && rights->IsRestricted()) {
    gSDK->ShowAlert(TXIndexedResourceString(11000, 4, 1), TXIndexedResourceString(11000, 5, 1), false, TXString(),
                    TXString(), TXString());
    return 0;
  }
  // The item number doubles as the string index, so box 13 takes text 13; renumbering a box means
  // moving its string as well.
  auto text = [](int16_t index) { return TXIndexedResourceString(11002, index, 1); };
  const int32_t dialog = JD_CreateLayoutDialog(gHostCallBack, text(15), true, text(1), text(2));
  for (int32_t item : kCheckBoxItems) JD_CreateCheckBox(gHostCallBack, dialog, item, text(int16_t(item)));
  JD_CreatePushButton(gHostCallBack, dialog, kItemAll, text(kItemAll));
  JD_CreatePushButton(gHostCallBack, dialog, kItemNone, text(kItemNone));
  // Help for items 1 to 17; 15 is the dialog's own title, no control.
  for (int16_t item = 1; item <= 17; ++item)
    JD_SetHelpText(gHostCallBack, dialog, item, TXIndexedResourceString(11001, item, 1));
  // The boxes stand by item number, not in the order they were made:
  // textures (13) sits between symbol folders and wall styles.
  JD_SetFirstLayoutItem(gHostCallBack, dialog, kFirstBox);
  // Each box hangs from the item numbered one less, 4 under 3 up to 14 under 13, so the numbers
  // must run without a gap.
  for (int32_t item = kFirstBox + 1; item <= kLastBox; ++item)
    JD_SetBelowItem(gHostCallBack, dialog, item - 1, item, 0, 0);
  JD_SetBelowItem(gHostCallBack, dialog, kLastBox, kItemAll, 3, 0);
  JD_SetRightItem(gHostCallBack, dialog, kItemAll, kItemNone, 0, 0);

  JD_AlertInform(gHostCallBack, TXIndexedResourceString(11000, 3, 1), TXString(), false, TXString(kSettingsCategory),
                 TXString("LegacyMenuCommand"), TXString());
  if (!JD_CheckDialogLayout(gHostCallBack, dialog)) return 0;
  // Lives on this stack frame while the handler works on it by address, so the dialog must finish
  // before this function returns.
  DialogEnvironment env{flags, uint8_t(fromSettings ? 1 : 0)};
  if (gSDK->RunLayoutDialog(dialog, &PurgeDialogEvent, &env, TXString("PurgeDialog"), true) != kItemOK) return 0;
  flags = env.flags;
  return 1;
}

class CPurge_EventSink : public YDMenu_EventSink {
 public:
  explicit CPurge_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  // Every run starts with no category selected. fromSettings starts at 0 and only a stored 1
  // counts as on; the result is ignored because the handler has already purged or been refused by
  // then.
  void DoInterface() override {
    int32_t flags = 0;
    uint8_t fromSettings = 0;
    JD_GetPreference(gHostCallBack, kPreferenceTexturesFromSettings, &fromSettings);
    RunPurgeCommand(flags, fromSettings == 1);
  }
};

class CExtPurge : public YDExtensionMenu {
 public:
  explicit CExtPurge(CallBackBlock* block) : YDExtensionMenu(block, kMenu), fName("Purge") {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override {
    return new (std::nothrow) CPurge_EventSink(owner);
  }

 private:
  TXString fName;
};

// The destroy entry names the same class as the create entry, since the object is handed out as
// IYDUnknown and must be destroyed as the type it was made.
const ModuleClassRow kRows[] = {
    {&kPurgeClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CExtPurge(block); },
     &DestroyModuleObjectAs<CExtPurge>},
};

}  // namespace
}  // namespace Purge

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Purge"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, Purge::kRows,
                             ModuleTableRules::kFrameRules);
}

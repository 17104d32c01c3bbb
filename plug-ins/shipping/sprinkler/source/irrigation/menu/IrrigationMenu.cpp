/*
 * Defines the irrigation menu and runs the item the user picks. DoInterface turns the host's chunk
 * info into a 1-based item number and RunItem dispatches on it. That number ties together the text
 * table, the command-name table and the EMenuItem values, so an item added or moved in one must be
 * added or moved in the others. Size-pipes and select-connected leave the undo event to the code
 * they start.
 */
#include "menu/IrrigationMenu.h"

#include <cstring>
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "data/AutoClass.h"
#include "data/IrrigationUnits.h"
#include "data/ObjConnected.h"
#include "data/Warnings.h"
#include "menu/SelectConnectedTool.h"
#include "menu/SizePipesCommand.h"
#include "tools/PathGeometry.h"
#include "ui/DlgIrrigationSettings.h"

namespace Irrigation::Extensions {

using namespace YDFC::ExtensionSupport;

namespace {

const MenuDefinitionByName kDefinition{1, 0, "MenuIrrigation", "menu_title", "MenuIrrigation", "menu_category",
                                       "MenuIrrigation", "menu_helptext", 22, 0, 0, nullptr};

// The closing all-null entry is not an item. An item's number is its position here plus one and
// must equal its EMenuItem value.
const MenuChunkItemByName kItems[] = {
    {"MenuIrrigation", "menu_item_settings", "MenuIrrigation", "menu_item_settings_help", nullptr},
    {"MenuIrrigation", "menu_item_sizePipes", "MenuIrrigation", "menu_item_sizePipes_help", nullptr},
    {"MenuIrrigation", "menu_item_recalculate", "MenuIrrigation", "menu_item_recalculate_help", nullptr},
    {"MenuIrrigation", "menu_item_toggleDisplay", "MenuIrrigation", "menu_item_toggleDisplay_help", nullptr},
    {"MenuIrrigation", "menu_item_selConnected", "MenuIrrigation", "menu_item_selConnected_help", nullptr},
    {"MenuIrrigation", "menu_item_selErrors", "MenuIrrigation", "menu_item_selErrors_help", nullptr},
    {"MenuIrrigation", "menu_item_docWarningsShow", "MenuIrrigation", "menu_item_docWarningsShow_help", nullptr},
    {"MenuIrrigation", "menu_item_docWarningsHide", "MenuIrrigation", "menu_item_docWarningsHide_help", nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

// The items' command names, in item order. The SDK's item record has
// only the texts' keys, so the names stay beside it here.
const char* const kCommandNames[] = {
    "IrrigationSettings",      "IrrigationSizePipes",      "IrrigationRecalculate",      "IrrigationToggleDisplay",
    "IrrigationSelectConnected", "IrrigationSelectWarnings", "IrrigationShowWarningIcons", "IrrigationHideWarningIcons",
};
// Nine entries less the null one must match eight names. Only the counts are compared, so two
// names in the wrong order would still compile.
static_assert(sizeof kCommandNames / sizeof kCommandNames[0] == sizeof kItems / sizeof kItems[0] - 1);

constexpr int16_t kUndoMode = 21;

void ResetEveryObject() {
  Tools::ForEachIrrigationObject([](KDObjectHandle h) { gSDK->ResetObject(h); });
}

void SetWarningIcons(bool visible) {
  // Set before the resets, so that an object regenerating below finds the new value.
  Data::SetDocWarningsVisible(visible);
  gSDK->BeginUndoEvent(kUndoMode);
  ResetEveryObject();
  gSDK->EndUndoEvent();
}

}  // namespace

const char* MenuCommandName(int32_t item) {
  constexpr int32_t n = int32_t(sizeof kCommandNames / sizeof kCommandNames[0]);
  // Item 3 reads index 2, "IrrigationRecalculate"; 0, negative numbers and 9 give the empty
  // string.
  return item >= 1 && item <= n ? kCommandNames[item - 1] : "";
}

int32_t MenuItemOfCommand(const char* name) {
  if (!name) return 0;
  for (int32_t i = 0; i < int32_t(sizeof kCommandNames / sizeof kCommandNames[0]); ++i)
    if (std::strcmp(kCommandNames[i], name) == 0) return i + 1;
  return 0;
}

CMenuIrrigation::CMenuIrrigation(CallBackBlock* block) : YDExtensionMenu(block, kDefinition, kItems) {}

const TXString& CMenuIrrigation::GetUniversalName() {
  // Kept in a member because the method returns a reference, which a local string would leave
  // dangling.
  fUniversalName = TXString("IrrigationSettings");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CMenuIrrigation::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuIrrigation_EventSink(owner);
}

void CMenuIrrigation_EventSink::DoInterface() {
  const Yardlow::Extension::MenuChunkInfo* info = GetChunkInfo();
  // Missing chunk info or an index of 0 or less falls back to the settings item. An index above 8
  // passes through and does nothing in RunItem.
  const int32_t item = info && info->fItemIndex > 0 ? info->fItemIndex : 1;
  RunItem(item);
}

void CMenuIrrigation_EventSink::RunItem(int32_t item) {
  switch (item) {
    case kMenuSettings:
      // The settings dialog and the regeneration are one undo step; a
      // cancelled dialog leaves nothing behind.
      gSDK->EndPreviousUndoEvent();
      gSDK->BeginUndoEvent(kUndoMode);
      if (UI::RunIrrigationSettings()) {
        gSDK->EndUndoEvent();
        Tools::SendEditedRequest();
      } else {
        // Each branch closes the event opened before the dialog, this one by rolling it back.
        gSDK->UndoAndDiscardEvent();
      }
      break;
    case kMenuSizePipes:
      // No event is opened here: SizePipes opens its own around the write-back, after the dialog
      // and the sizing run have succeeded.
      SizePipes();
      break;
    case kMenuRecalculate:
      Tools::RequestCalculation(true);
      break;
    case kMenuToggleDisplay: {
      gSDK->BeginUndoEvent(kUndoMode);
      Data::CUnitsServiceRef units;
      if (units) {
        // Read once, before the flip, so the stored setting and both class pairs get the same new
        // value: true here stores false and passes false to both calls.
        const bool designed = units->GetDisplayDesignedInfo();
        units->SetDisplayDesignedInfo(!designed);
        units->SaveSettingsToDocument();
        Data::CAutomatricClass classes;
        classes.SetClassPairVisibility(!designed, 7, 8);
        classes.SetClassPairVisibility(!designed, 16, 17);
      }
      gSDK->EndUndoEvent();
      break;
    }
    case kMenuSelectConnected:
      // The user picks the network to select with the select-connected tool.
      gSDK->SelectToolByGUID(kSelectConnectedToolClass);
      break;
    case kMenuSelectWarnings:
      gSDK->BeginUndoEvent(kUndoMode);
      // Cleared first, so that objects selected earlier do not mix with those that have warnings.
      gSDK->DeselectAllObjects();
      Tools::ForEachIrrigationObject(&Data::SelectIfWarnings);
      gSDK->EndUndoEvent();
      break;
    case kMenuShowWarningIcons: SetWarningIcons(true); break;
    case kMenuHideWarningIcons: SetWarningIcons(false); break;
    default: break;
  }
}

}  // namespace Irrigation::Extensions

// The script function "InteriorElevationMarkerStyleDialog": the user picks an
// interior-elevation marker style among the host's marker resources; the
// function answers the chosen style's name (its input when cancelled).
#include <cstring>

#include "HostDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Sectionmark.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

using namespace YDFC::ExtensionSupport;

namespace SectionmarkModule {
namespace {

const char* const kFunctionName = "InteriorElevationMarkerStyleDialog";

const SFunctionDef kFunctions[] = {
    {kFunctionName, "Test Category", "This function invokes the Interior Elevation Marker Style dialog", 0, 0, 1,
     {{"p1", kArgString}, {"RETURN", kArgString}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};
// Leaves out the null row that ends the table: two rows give a count of 1, so 0 is the only valid
// index.
constexpr int32_t kFunctionCount = int32_t(sizeof kFunctions / sizeof kFunctions[0]) - 1;

constexpr int32_t kSetUp = -12605;
constexpr int32_t kStylePopup = 4;
constexpr int16_t kLayout = 11000;
constexpr int16_t kSymbolDefinitionType = 16;
constexpr int32_t kMarkerFolder = -202;

// The list the latest set-up built; never released by the module.
int32_t gMarkerList = -1;

class YSFuncIEMarkerStyleRoutines : public YDPluginLibraryRoutine {
 public:
  void Execute(int32_t index, YDPluginLibraryArgTable& table) override {
    // Any index that does not lead to this function's row returns at once and leaves the result
    // record untouched.
    if (index < 0 || index >= kFunctionCount || std::strcmp(kFunctions[index].name, kFunctionName) != 0) return;
    TXString style = table.GetArgument(0).GetText();
    const int32_t dialog = gSDK->CreateLayoutDialogFromResource(DialogLayoutPath(kLayout).GetCharPtr());
    if (dialog && gSDK->VerifyLayoutDialog(dialog)) {
      // The handler edits this copy through the environment pointer, and it replaces style only
      // when the dialog ends with 1. The copy must stay alive until RunLayoutDialog returns.
      TXString working = style;
      if (gSDK->RunLayoutDialog(dialog, &MarkerStyleDialogHandler, &working,
                                TXString("InteriorElevationMarkerGraphicOptions"), true) == 1)
        style = working;
    }
    // Reached even if the dialog could not be created or verified, in which case the input name
    // comes back unchanged.
    table.GetResult().SetText(style);
  }
};

}  // namespace

// Called for each dialog event. Set-up has to come first, because it builds the list that the
// confirming item reads.
void MarkerStyleDialogHandler(int32_t dialog, int32_t* item, void*, void* environment) {
  auto& working = *static_cast<TXString*>(environment);
  if (*item == kSetUp) {
    int32_t count = 0;
    gMarkerList = gSDK->BuildResourceList(kSymbolDefinitionType, kMarkerFolder, TXString(), count);
    // The first entry is preselected when no name matches.
    int16_t chosen = 1;
    for (int32_t i = 1; i <= count; ++i) {
      TXString name;
      // List positions start at 1. Entries are inserted in list order, so the popup's selection
      // number can later be used directly as a list index.
      gSDK->GetResourceListItemObjectName(gMarkerList, i, name);
      gSDK->InsertImagePopupResource(dialog, kStylePopup, gMarkerList, i);
      if (name.EqualNoCase(working)) chosen = int16_t(i);  // the last match wins
    }
    gSDK->SelectImagePopupItem(dialog, kStylePopup, chosen);
  } else if (*item == 1) {
    // Only item 1 writes to working; every other item leaves it as it was.
    const int16_t selected = gSDK->GetImagePopupSelection(dialog, kStylePopup);
    TXString name;
    gSDK->GetResourceListItemObjectName(gMarkerList, selected, name);
    working = name;
  }
}

YSFuncIEMarkerStyle::YSFuncIEMarkerStyle(CallBackBlock* block) : YDExtensionYSFunctions(block, kFunctions) {}

const TXString& YSFuncIEMarkerStyle::GetUniversalName() {
  // Kept in a member because the function returns a reference, which must not refer to a local.
  fUniversalName = TXString("YSInteriorElevationMarkerStyle");
  return fUniversalName;
}

Yardlow::Extension::IYSFunctionsEventSink* YSFuncIEMarkerStyle::CreateEventSink(IYDUnknown* owner) {
  return new YDYSFunctions_EventSink(owner);
}

void YSFuncIEMarkerStyle::RegisterRoutines() {
  // The cast gives null when the cached sink is absent or of another type, and then nothing is
  // added.
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink()))
    sink->AddRoutines(new YSFuncIEMarkerStyleRoutines, false);
}

}  // namespace SectionmarkModule

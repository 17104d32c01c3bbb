/*
 * Routes mode bar clicks, menu items and script calls to the layout library; several actions, such
 * as the reset and the layout properties, can be reached by more than one route. Each route picks
 * its action by number, so the order of buttons and table rows must stay in step with the switches
 * and lookups that read them. The tool's mode handler and the menu wrap their work in an undo
 * step, apart from menu items 6 and 9; the script routines open none. The randomizer mode in the
 * tool's sink is the one setting kept between clicks.
 */
#include "dialogbuilder/ExtDBCommands.h"

#include <cstring>
#include <new>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "IDebugMenuService.h"
#include "ISDK.h"
#include "IWorkspaceEditor.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "dialogbuilder/library/ControlArranger.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/LegacyImport.h"
#include "dialogbuilder/library/serializator/XMLSerializator.h"
#include "dialogbuilder/library/ydfcexporter/YDFCExporter.h"
#include "dialogbuilder/library/ysexporter/ExportScripts.h"
#include "dialogbuilder/controls/ControlData.h"
#include "dialogbuilder/ui/AlertTestDialog.h"
#include "dialogbuilder/ui/LayoutPropertiesDlg.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace DialogBuilder {

using YDFC::ExtensionSupport::SToolDefinition;

namespace {

constexpr int16_t kUndoMode = 21;
const char* const kImages = "diagnostics/Images/DialogBuilder/";
TXString Image(const char* name) { return TXString(kImages) + TXString(name); }
// A null body gives the title alone, as for the heading entry of the export group; otherwise a
// blank line separates the two.
TXString Help(const char* title, const char* body) {
  return body ? TXString(title) + TXString("\n\n") + TXString(body) : TXString(title);
}

// An undo step around the work, closed whatever the work found to do.
class CUndoStep {
 public:
  // The extent of the step is the scope of the variable: it opens where the object is declared and
  // closes on every way out of the block, early returns included.
  CUndoStep() {
    if (gSDK) gSDK->BeginUndoEvent(kUndoMode);
  }
  ~CUndoStep() {
    if (gSDK) gSDK->EndUndoEvent();
  }
};

// Used by group 4 of the tool and by menu item 7. The two update calls are a pair: a return added
// between them would leave the screen updates off.
void ImportLayout() {
  Controls::SetScreenUpdates(false);
  Library::Serializator::CXMLSerializator().ImportLayout();
  Controls::SetScreenUpdates(true);
}

}  // namespace

// ---------------------------------------------------------------- test-run tool

int32_t CToolTestRun_EventSink::OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) {
  return YDTool_EventSink::OnGetStatus(provider);
}

void CToolTestRun_EventSink::ShowMessage() const {
  // Indexed by the randomizer mode, in the order of the buttons of group 3. A mode outside 0 to 2
  // falls back to the first entry: 1 picks the new random texts, 5 would pick the normal mode.
  static const char* const suffixes[] = {": Normal Test Export Mode'", ": New Random Texts Text Export Mode",
                                         ": Old Random Texts Text Export Mode"};
  if (gSDK)
    gSDK->SetToolMessage(TXString("Dialog Builder Tester") +
                         TXString(suffixes[fRandomizerMode >= 0 && fRandomizerMode <= 2 ? fRandomizerMode : 0]));
}

bool CToolTestRun_EventSink::OnSetup(bool, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  // The order of the Add calls gives the group numbers that OnModeChanged switches on: button 0,
  // radio pair 1, button 2, randomizer 3, export and import 4, button 5. A control inserted in
  // between renumbers those after it.
  if (provider) {
    provider->AddButton(Image("Button9.png"), TXString(), 0);
    provider->AddRadioGroup(0, TXStringArray{Image("Button8.png"), Image("Button7.png")}, 0);
    provider->AddButton(Image("Button11.png"), TXString(), 0);
    // This group starts from the stored mode and not from 0, so a mode bar that is set up again
    // shows the mode the sink still holds.
    provider->AddRadioGroup(int16_t(fRandomizerMode),
                            TXStringArray{Image("Button14.png"), Image("Button13.png"), Image("Button12.png")}, 0);
    // Choice 0 has the empty picture and no action in OnModeChanged; choices 1 to 4 are the import
    // and the three exports.
    provider->AddRadioGroup(0,
                            TXStringArray{Image("ButtonEmpty.png"), Image("Button1.png"), Image("Button4.png"),
                                          Image("Button3.png"), Image("Button21.png")},
                            0);
    provider->AddButton(Image("Button20.png"), TXString(), 0);
  }
  // Stands outside the provider test, so the message appears even when there is no mode bar to
  // fill.
  ShowMessage();
  if (provider) {
    // One text for each picture, in the order they were added, with every radio choice counted: 1
    // + 2 + 1 + 3 + 5 + 1 = 13. The four resource texts cover groups 0 to 2, the nine literal ones
    // the rest. A new button needs its text at the same position.
    TXStringArray texts;
    for (int16_t index : {13401, 13402, 13410, 13411}) texts.Append(TXIndexedResourceString(index).GetText());
    texts.Append(Help("Normal Strings Randomizer", "No string randomization is performed."));
    texts.Append(Help("Random String Randomizer", "The dialog strings are randomized on each test dialog run."));
    texts.Append(Help("Old String Randomizer", "The dialog strings are from the last randomized run."));
    texts.Append(Help("Export/Import Commands.", nullptr));
    texts.Append(Help("Import YS", "Open a .ys file containing a layout."));
    texts.Append(Help("Export YS", "Export the layout into a .ys file along with resources."));
    texts.Append(Help("Export YDFC", "Export YDFC::YDDialog class for the layout."));
    texts.Append(Help("Export PY", "Export Python code file along with resources."));
    texts.Append(Help("Show C++ Constants",
                      "Show the C++ constants for the current layout. Copy and Paste into your code after "
                      "layout modifications."));
    provider->SetButtonHelpTexts(texts);
  }
  return true;
}

void CToolTestRun_EventSink::OnModeChanged(size_t group, size_t choice, size_t) {
  // Unknown groups leave before an undo step is opened.
  if (group > 5) return;
  // Changes a setting of the tool and not the layout, so it returns before the active layer is
  // read. The message is refreshed after the store because ShowMessage reads the field; a choice
  // above 2 keeps the old mode.
  if (group == 3) {
    CUndoStep undo;
    if (choice <= 2) {
      fRandomizerMode = int32_t(choice);
      ShowMessage();
    }
    return;
  }
  CUndoStep undo;
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  switch (group) {
    case 0:
      Library::YSExporter::CExportTestScript().RunTestDialog(fRandomizerMode);
      break;
    case 1:
      // The radio pair works as two commands: choosing a button runs its action at once, and no
      // choice is stored in the sink.
      if (choice == 0) Library::CLayerTraverser(layer).ResetControls();
      if (choice == 1) Library::CControlArranger(layer).Arrange();
      break;
    case 2:
      UI::CLayoutPropertiesDlg::ShowLayoutProps();
      break;
    case 4:
      if (choice == 1) ImportLayout();
      if (choice == 2) Library::YSExporter::CExportYSScript().Export();
      if (choice == 3) Library::YDFCExporter::CYDFCExporter().Export();
      if (choice == 4) Library::YSExporter::CExportPYScript().Export();
      break;
    case 5:
      Library::YDFCExporter::CYDFCExporter().ShowControlIDs();
      break;
  }
}

void CToolTestRun_EventSink::OnComplete() {
  if (!gSDK) return;
  // Deselecting has to come first, or it would also clear the object picked next. A click on empty
  // space therefore leaves nothing selected.
  gSDK->DeselectAllObjects();
  if (KDObjectHandle h = gSDK->GetObjectUnderCursor()) gSDK->SetObjectSelected(h, true);
}

// The name DBTestRun is repeated in the tool list of the EnableDialogBuilder routine, so a rename
// has to be made in both places.
CExtToolTestRun::CExtToolTestRun(CallBackBlock* block)
    : YDExtensionTool(block, SToolDefinition{0, "", {0, 0, 0, 0, 0, 0, 0, 0}, 13300, 3, 0, 0, 1, 900, 13300, 1, 13300, 2,
                                             0, 16, 0, 0, "", "diagnostics/Images/DialogBuilder/ExtToolTestRun.png",
                                             ""}),
      fUniversalName("DBTestRun") {}

// A failed allocation gives the caller a null sink, not an exception.
Yardlow::Extension::IToolEventSink* CExtToolTestRun::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolTestRun_EventSink(owner);
}

// ---------------------------------------------------------------- menu

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{0, 0, 13005, 1, 13005, 2, 13005, 16, 0, 0, nullptr};
// Nine rows for the nine items that RunItem accepts, closed by a row of zeros. A further item
// needs a row before the last one, a case in RunItem and a higher upper limit there.
const YDFC::ExtensionSupport::MenuChunkItemByIndex kMenuItems[] = {
    {13005, 4, 0, nullptr},  {13005, 5, 0, nullptr},  {13005, 6, 0, nullptr},  {13005, 7, 0, nullptr},
    {13005, 8, 0, nullptr},  {13005, 9, 0, nullptr},  {13005, 10, 0, nullptr}, {13005, 11, 0, nullptr},
    {13005, 12, 0, nullptr}, {0, 0, 0, nullptr}};
}  // namespace

void CMenuDBMenu_EventSink::DoInterface() {
  const Yardlow::Extension::MenuChunkInfo* info = GetChunkInfo();
  // Missing chunk information becomes item 0, which RunItem rejects.
  RunItem(info ? info->fItemIndex : 0);
}

void CMenuDBMenu_EventSink::RunItem(int32_t item) {
  if (item < 1 || item > 9) return;
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  // Items 6 and 9 return before the undo step is declared further down, so neither the legacy
  // import nor the alert test runs inside it.
  if (item == 6) {
    Library::ImportLegacyLayout();
    return;
  }
  if (item == 9) {
    UI::CAlrtDlgsTestDlg dialog;
    if (dialog.CreateDialogLayout()) dialog.RunDialogLayout(TXString("MenuDBShowAlert"));
    return;
  }
  CUndoStep undo;
  switch (item) {
    case 1:
      // The mode is fixed at 0 here, whereas the tool passes its current one; a random mode chosen
      // in the mode bar has no effect on this item.
      Library::YSExporter::CExportTestScript().RunTestDialog(0);
      break;
    case 2:
      UI::CLayoutPropertiesDlg::ShowLayoutProps();
      break;
    case 3:
      Library::CLayerTraverser(layer).ResetControls();
      break;
    case 4:
      Library::CControlArranger(layer).Arrange();
      break;
    case 5:
      Library::YDFCExporter::CYDFCExporter().ShowControlIDs();
      break;
    case 7:
      ImportLayout();
      break;
    case 8:
      Library::Serializator::CXMLSerializator().ExportLayout();
      break;
  }
}

CExtMenuDBMenu::CExtMenuDBMenu(CallBackBlock* block) : YDExtensionMenu(block, kMenu, kMenuItems), fUniversalName("DBMenu") {}

Yardlow::Extension::IMenuEventSink* CExtMenuDBMenu::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuDBMenu_EventSink(owner);
}

// ---------------------------------------------------------------- YSDebugAPI

namespace {
using namespace YDFC::ExtensionSupport;
// A routine's index is its row here, but Execute compares names after the lookup, so moving a row
// does not redirect an action. The null row must stay last, because FunctionName counts the final
// row as the end mark.
const SFunctionDef kDebugFunctions[] = {
    {"EnableDebugMenu", "", "", 0, 0, 0, {{nullptr, 0}}},
    {"DisableDebugMenu", "", "", 0, 0, 0, {{nullptr, 0}}},
    {"EnableDialogBuilder", "", "", 0, 0, 0, {{nullptr, 0}}},
    // The renumber tool's two buttons call these by name; no other library
    // offers them, so they follow the three routines of the library here.
    {"DB_ResetElements", "", "", 0, 0, 0, {{nullptr, 0}}},
    {"DB_ShowLayoutProps", "", "", 0, 0, 0, {{nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};
// The argument positions are fixed by Execute: 0 is read as the point, 1 and 2 receive the two
// results.
const SFunctionDef kInternalFunctions[] = {
    {"ModelToDrawPadCoord", "", "", 0, 0, 0, {{"ModelPt", kArgVector}, {"resultX", kArgShortOut}, {"resultY", kArgShortOut}, {nullptr, 0}}},
    {nullptr, nullptr, nullptr, 0, 0, 0, {{nullptr, 0}}},
};
// N includes the end row. The debug table has N = 6, so index 4 gives the fifth name and index 5
// gives null. The sign is tested before the cast: -1 as size_t plus 1 wraps to 0 and would pass
// the size test.
template <size_t N>
const char* FunctionName(const SFunctionDef (&table)[N], int32_t index) {
  return index >= 0 && size_t(index) + 1 < N ? table[index].name : nullptr;
}
}  // namespace

void CExtYSDebugRoutines::Execute(int32_t index, YDPluginLibraryArgTable&) {
  const char* name = FunctionName(kDebugFunctions, index);
  if (!name) return;
  const bool enable = std::strcmp(name, "EnableDebugMenu") == 0;
  if (enable || std::strcmp(name, "DisableDebugMenu") == 0) {
    YCOMPtr<Yardlow::Debug::IDebugMenuService> menu =
        QueryHostInterface<Yardlow::Debug::IDebugMenuService>(IID_IDebugMenuService);
    // Without the service the host request below is skipped too; it is sent just after the state
    // has been set.
    if (!menu) return;
    menu->SetDebugMenuEnabled(enable ? 1 : 0);
    if (gSDK) gSDK->HostRequest(6006, nullptr, nullptr);
    return;
  }
  if (std::strcmp(name, "DB_ResetElements") == 0) {
    Library::CLayerTraverser(JD_GetActiveLayer(gHostCallBack)).ResetControls();
    return;
  }
  if (std::strcmp(name, "DB_ShowLayoutProps") == 0) {
    UI::CLayoutPropertiesDlg::ShowLayoutProps();
    return;
  }
  if (std::strcmp(name, "EnableDialogBuilder") == 0) {
    // The name, the menu and the tools are set before Finish closes the sequence. Without the
    // editor interface the routine ends with nothing changed.
    YCOMPtr<Yardlow::IWorkspaceEditor> editor = QueryHostInterface<Yardlow::IWorkspaceEditor>(IID_IWorkspaceEditor);
    if (!editor) return;
    const int16_t one = 1;
    editor->SetName(TXString("Dialog Builder"));
    editor->AddMenuCommand(TXString("DBMenu"));
    for (const char* tool : {"DBTestRun", "DBTools", "DBTool", "DBStaticText"}) editor->AddTool(TXString(tool), &one);
    editor->Finish(1);
  }
}

CExtYSDebug::CExtYSDebug(CallBackBlock* block) : YDExtensionYSFunctions(block, kDebugFunctions), fName("YSDebugAPI") {}

Yardlow::Extension::IYSFunctionsEventSink* CExtYSDebug::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

void CExtYSDebug::RegisterRoutines() {
  // Works only once the cached sink is the type CreateEventSink makes. With no sink yet, the cast
  // gives null and no routine object is allocated.
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink())) sink->AddRoutines(new CExtYSDebugRoutines, false);
}

}  // namespace DialogBuilder

namespace YSInternal {

using namespace YDFC::ExtensionSupport;

void CExtYSInternalRoutines::Execute(int32_t index, YDPluginLibraryArgTable& table) {
  // The table and the lookup sit in an unnamed namespace inside DialogBuilder, so this qualified
  // access compiles only within the same source file.
  const char* name = DialogBuilder::FunctionName(DialogBuilder::kInternalFunctions, index);
  if (!name || std::strcmp(name, "ModelToDrawPadCoord") != 0) return;
  const WorldPt3 model = table.GetArgument(0).GetPoint3D();
  WorldPt drawing;
  drawing.x = drawing.y = 1e100;
  // Both stay 0 when gSDK is null, and the results are still written, so the script then receives
  // 0 and 0.
  int16_t v = 0, h = 0;
  if (gSDK) {
    gSDK->ModelToScreen2D(model, drawing);
    // Takes the vertical value first, while the script's results are X and then Y; hence the
    // swapped order below. With v = 40 and h = 120, resultX becomes 120 and resultY 40.
    gSDK->DrawingToScreenPoint(drawing, v, h);
  }
  table.GetArgument(1).SetShort(h);
  table.GetArgument(2).SetShort(v);
}

CExtYSInternal::CExtYSInternal(CallBackBlock* block)
    : YDExtensionYSFunctions(block, DialogBuilder::kInternalFunctions), fName("YSInternalAPI") {}

Yardlow::Extension::IYSFunctionsEventSink* CExtYSInternal::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) YDYSFunctions_EventSink(owner);
}

void CExtYSInternal::RegisterRoutines() {
  if (auto* sink = dynamic_cast<YDYSFunctions_EventSink*>(GetCachedSink())) sink->AddRoutines(new CExtYSInternalRoutines, false);
}

}  // namespace YSInternal

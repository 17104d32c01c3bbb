/*
 * Implements the tools that place dialog controls, the layout palette and the renumber tool. The
 * placement tools share one sink base and one extension template, and a row of kRows supplies the
 * name, kind, icon and string list of each. The palette turns its mode bar buttons into calls on
 * the layout library, wrapped in an undo event. The renumber tool gathers picks and a next number
 * over several events and writes the numbers when it completes. Placing, palette actions and
 * completion return at once without gSDK.
 */
#include "dialogbuilder/ExtToolsDB.h"

#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "CFormatString.h"
#include "TXResourceString.h"
#include "TXStringArray.h"
#include "dialogbuilder/controls/DBControlObj.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/library/ControlArranger.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/serializator/XMLSerializator.h"
#include "dialogbuilder/ui/LayoutPropertiesDlg.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"

namespace DialogBuilder {

using YDFC::ExtensionSupport::SToolDefinition;

namespace {

constexpr int16_t kUndoMode = 21;

// The row position is the template argument of the tool classes, so the order has to match the
// aliases in the header: row 0 is the check box and row 12 the tab. Moving a row would make an
// alias place another kind. A new row also needs its own alias and explicit instantiation.
const PlacementToolRow kRows[] = {
    {"DBCheckBox", "kCheckBox", YDIID::FromString("{47C9BF71-D46E-4568-94A2-D373BC4BE420}"), 13210,
     "diagnostics/Images/DialogBuilder/ExtToolCheckBox.png"},
    {"DBEditBox", "kEditTextBox", YDIID::FromString("{162FF09F-4A6B-4803-BEDE-04E65CF4806C}"), 13211,
     "diagnostics/Images/DialogBuilder/ExtToolEditBox.png"},
    {"DBGroupBox", "kStaticTextGroup", YDIID::FromString("{9E55DBD7-3101-49D2-AEC1-28E09851D7E1}"), 13212,
     "diagnostics/Images/DialogBuilder/ExtToolGroupBox.png"},
    {"DBImagePanel", "kImagePanel", YDIID::FromString("{1DF63E51-D28E-44FD-81B7-D9EE3CAFDCEA}"), 13213,
     "diagnostics/Images/DialogBuilder/ExtToolImagePanel.png"},
    {"DBImagePopup", "kImagePopup", YDIID::FromString("{977F8545-F5F1-4075-B11E-8DA8F8F73307}"), 13214,
     "diagnostics/Images/DialogBuilder/ExtToolImagePopup.png"},
    {"DBListBrowser", "kListBrowser", YDIID::FromString("{3AF0A4E6-1254-46A7-AA4F-9E153B992511}"), 13215,
     "diagnostics/Images/DialogBuilder/ExtToolListBrowser.png"},
    {"DBPopup", "kTextPopup", YDIID::FromString("{B688DE95-B5D7-43C5-ADF5-AA86D90A0BF8}"), 13216,
     "diagnostics/Images/DialogBuilder/ExtToolPopup.png"},
    {"DBPushButton", "kPushButton", YDIID::FromString("{4FCE2B70-7F4D-4E87-B1F8-C3598EC5144B}"), 13217,
     "diagnostics/Images/DialogBuilder/ExtToolPushButton.png"},
    {"DBRadioButton", "kRadioButton", YDIID::FromString("{17C3EA00-112C-4AF6-8CEF-DF002932AB67}"), 13218,
     "diagnostics/Images/DialogBuilder/ExtToolRadioButton.png"},
    {"DBSlider", "kSlider", YDIID::FromString("{D129A100-2799-4038-8BF8-DEAB5D3CD471}"), 13219,
     "diagnostics/Images/DialogBuilder/ExtToolSlider.png"},
    {"DBStaticText", "kStaticText", YDIID::FromString("{DDFBF8C6-7DD2-4235-8EF8-CB8225164AEA}"), 13230,
     "diagnostics/Images/DialogBuilder/ExtToolStaticText.png"},
    {"DBSwap", "kSwapPane", YDIID::FromString("{D3D84B1A-173B-44BA-A12A-2C74AAC87487}"), 13231,
     "diagnostics/Images/DialogBuilder/ExtToolSwap.png"},
    {"DBTab", "kTabPane", YDIID::FromString("{8FD1C62C-DF59-48FD-9D54-93873D172605}"), 13222,
     "diagnostics/Images/DialogBuilder/ExtToolTab.png"},
};

// Texts 1, 2 and 3 of the tool's list, its icon, and the settings 1, 900 and 16.
SToolDefinition Definition(int16_t list, const char* icon) {
  return SToolDefinition{0, "", {0, 0, 0, 0, 0, 0, 0, 0}, list, 3, 0, 0, 1, 900, list, 1, list, 2, 0, 16, 0, 0,
                         "", icon, ""};
}

}  // namespace

// Hands out the table itself, not a copy, and sets count to its 13 rows. The table is static, so
// the pointer stays valid.
const PlacementToolRow* PlacementTools(size_t& count) {
  count = sizeof(kRows) / sizeof(kRows[0]);
  return kRows;
}

int32_t CToolPlaceControl_EventSink::OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) {
  return YDTool_EventSink::OnGetStatus(provider);
}

// Deselecting and placing share one undo event, so they form a single step for the user. The z of
// the tool point is dropped, because the control is created at a 2D point.
void CToolPlaceControl_EventSink::OnComplete() {
  if (!gSDK) return;
  const YDFC::Math::YDPoint3D at = GetToolPoint3D(0, false);
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->DeselectAllObjects();
  YDFC::YDObjects::YDParametricObj control(TXString(Controls::kControlObjectName), YDFC::Math::YDPoint2D(at.x, at.y), 0);
  // The kind goes in before the reset, so that the reset already works with it.
  control.SetParamTextValue(TXString("type"), TXString(fKind));
  control.ResetObject();
  gSDK->EndUndoEvent();
}

// Row is a compile-time constant, so each instantiation reads one fixed row; row 1, for example,
// gives string list 13211 and the universal name DBEditBox.
template <int Row>
CExtToolPlaceControl<Row>::CExtToolPlaceControl(CallBackBlock* block)
    : YDExtensionTool(block, Definition(kRows[Row].stringList, kRows[Row].icon)),
      fUniversalName(kRows[Row].universalName) {}

// The sink keeps just the pointer to the kind text, which stays valid because it points to a
// string literal in kRows.
template <int Row>
CToolPlaceControlOf_EventSink<Row>::CToolPlaceControlOf_EventSink(IYDUnknown* owner)
    : CToolPlaceControl_EventSink(owner, kRows[Row].kind) {}

// With nothrow, a failed allocation comes back as a null pointer instead of an exception passing
// into the caller.
template <int Row>
Yardlow::Extension::IToolEventSink* CExtToolPlaceControl<Row>::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolPlaceControlOf_EventSink<Row>(owner);
}

// The template members are defined in this source file, so users of the header can link only
// against the instantiations listed here. The list has to cover rows 0 to 12.
template class CExtToolPlaceControl<0>;
template class CExtToolPlaceControl<1>;
template class CExtToolPlaceControl<2>;
template class CExtToolPlaceControl<3>;
template class CExtToolPlaceControl<4>;
template class CExtToolPlaceControl<5>;
template class CExtToolPlaceControl<6>;
template class CExtToolPlaceControl<7>;
template class CExtToolPlaceControl<8>;
template class CExtToolPlaceControl<9>;
template class CExtToolPlaceControl<10>;
template class CExtToolPlaceControl<11>;
template class CExtToolPlaceControl<12>;

// ---------------------------------------------------------------- palette

int32_t CToolDBTools_EventSink::OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) {
  return YDTool_EventSink::OnGetStatus(provider);
}

// The button added at position i arrives in OnModeChanged as group i, so images, help texts and
// switch cases have to stay in the same order. The first button resets the controls and the last
// one exports. Without a provider no bar is built, and setup still reports success.
bool CToolDBTools_EventSink::OnSetup(bool, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  if (!provider) return true;
  const char* images[] = {"Button8.png", "Button11.png", "Button7.png", "Button1.png", "Button15.png"};
  const int16_t help[] = {13402, 13411, 13410, 13412, 13413};
  TXStringArray texts;
  for (size_t i = 0; i < 5; ++i) {
    provider->AddButton(TXString("diagnostics/Images/DialogBuilder/") + TXString(images[i]), TXString(), 0);
    texts.Append(TXIndexedResourceString(help[i]).GetText());
  }
  provider->SetButtonHelpTexts(texts);
  return true;
}

// A group above 4 has no button and is turned away before the undo event opens, so each event
// begun here also reaches its end.
void CToolDBTools_EventSink::OnModeChanged(size_t group, size_t, size_t) {
  if (group > 4 || !gSDK) return;
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  switch (group) {
    case 0:
      Library::CLayerTraverser(layer).ResetControls();
      break;
    case 1:
      UI::CLayoutPropertiesDlg::ShowLayoutProps();
      break;
    case 2:
      Library::CControlArranger(layer).Arrange();
      break;
    case 3:
      // Screen updates are held off while the import runs and come back before the undo event
      // ends.
      Controls::SetScreenUpdates(false);
      Library::Serializator::CXMLSerializator().ImportLayout();
      Controls::SetScreenUpdates(true);
      break;
    case 4:
      Library::Serializator::CXMLSerializator().ExportLayout();
      break;
  }
  gSDK->EndUndoEvent();
}

// Whatever lies under the cursor replaces the former selection. With nothing there, the selection
// ends up empty and no result is set.
void CToolDBTools_EventSink::OnComplete() {
  if (!gSDK) return;
  gSDK->DeselectAllObjects();
  if (KDObjectHandle h = gSDK->GetObjectUnderCursor()) {
    gSDK->SetObjectSelected(h, true);
    SetResult(2);
  }
}

CExtToolDBTools::CExtToolDBTools(CallBackBlock* block)
    : YDExtensionTool(block, Definition(13270, "diagnostics/Images/DialogBuilder/ExtToolDBTools.png")),
      fUniversalName("DBTools") {}

Yardlow::Extension::IToolEventSink* CExtToolDBTools::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolDBTools_EventSink(owner);
}

// ---------------------------------------------------------------- renumber tool

namespace {
constexpr int16_t kRenumberStrings = 13011;
const char* const kImages = "diagnostics/Images/DialogBuilder/";
TXString Image(const char* name) { return TXString(kImages) + TXString(name); }
}  // namespace

// The host counts the radio group's choices from 1; the mode is 0-based.
int32_t CToolDBRenumber_EventSink::Mode() const { return JD_GetModeBarGroupValue(gHostCallBack, 1) - 1; }

// Mode 0 uses text 1 of the list and any other mode text 2; both get the next number.
void CToolDBRenumber_EventSink::ShowMessage(int32_t mode) const {
  CFormatString text(TXIndexedResourceString(kRenumberStrings, mode == 0 ? 1 : 2, 0).GetText());
  text << int64_t(fNext);
  JD_SetToolMessage(gHostCallBack, text.GetResult());
}

// Host groups count from 1 with the radio group first, so groups 4 and 5 are cases 3 and 4 of
// OnModeChanged, which lower and raise the number. Group 4 gets 1 only while the number is above 4
// and the last pick's number is not above it. After a pick of 7 the next number is 8 and the group
// gets 1; at 6 it gets 0.
void CToolDBRenumber_EventSink::UpdateButtons() const {
  const bool lower = fNext > 4 && (fPicks.empty() || fPicks.back().number <= fNext);
  JD_SetModeBarGroupValue(gHostCallBack, 4, lower ? 1 : 0);
  JD_SetModeBarGroupValue(gHostCallBack, 5, 1);
}

bool CToolDBRenumber_EventSink::OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  if (provider) {
    provider->AddRadioGroup(0, TXStringArray{Image("Button10.png"), Image("Button19.png")}, 0);
    for (const char* image : {"Button8.png", "Button11.png", "Button18.png", "Button17.png"})
      provider->AddButton(Image(image), TXString(), 0);
  }
  // On a restore, the mode kept by OnSetDown goes back to the host with 1 added, because the host
  // counts from 1. The message appears only for modes 0 and 1.
  if (restore) {
    JD_Routine41(gHostCallBack, 1, int16_t(fRememberedMode + 1));
    if (fRememberedMode == 0 || fRememberedMode == 1) ShowMessage(fRememberedMode);
  } else {
    JD_SetModeBarGroupValue(gHostCallBack, 4, 0);
    JD_SetModeBarGroupValue(gHostCallBack, 5, 1);
    ShowMessage(0);
  }
  return true;
}

void CToolDBRenumber_EventSink::OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider*) {
  if (restore) fRememberedMode = Mode();
}

int32_t CToolDBRenumber_EventSink::OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) {
  if (!provider) return 0;
  SetResult(Mode() == 1 ? provider->GetStatusD() : provider->GetStatus());
  return GetResult();
}

// In the pick mode every click becomes a pick, even on an object that is no control or is already
// picked, so that picks and clicked points stay paired. Taking such a click back then removes
// exactly this entry in OnPointRemoved: the next number goes from 6 to 7 and back to 6. In the
// automatic mode clicks have no effect.
void CToolDBRenumber_EventSink::OnEvent100() {
  if (Mode() == 0) return;
  KDObjectHandle clicked = nullptr;
  int16_t part = 0;
  int32_t extra = 0;
  JD_Routine46(gHostCallBack, &clicked, &part, &extra);
  bool eligible = Controls::IsControlObject(clicked);
  for (const RenumberPick& p : fPicks)
    if (p.object == clicked) eligible = false;
  fPicks.push_back(RenumberPick{fNext, clicked});
  ++fNext;
  // The host takes the click back and reports the removed point, which drops the pick again.
  if (!eligible) JD_Routine629(gHostCallBack);
  ShowMessage(Mode());
}

// Reverses OnEvent100. Removing one point frees its number, so picks 4, 5 and 6 with next number 7
// become 4 and 5 with 6. Removing all points starts again at 4, and a single removal without picks
// leaves the number alone.
void CToolDBRenumber_EventSink::OnPointRemoved(bool all) {
  if (all) {
    fPicks.clear();
    fNext = 4;
  } else if (!fPicks.empty()) {
    fPicks.pop_back();
    --fNext;
  }
  ShowMessage(Mode());
}

void CToolDBRenumber_EventSink::OnDraw(YDFC::ExtensionSupport::IToolDrawProvider*) { JD_Routine650(gHostCallBack); }

// Groups count from 0 here: 0 is the mode choice and 1 to 4 are the buttons. The buttons are
// updated after every change, since their state depends on the next number.
void CToolDBRenumber_EventSink::OnModeChanged(size_t group, size_t value, size_t) {
  switch (group) {
    case 0:
      ShowMessage(value == 0 ? 0 : 1);
      break;
    case 1:
    case 2: {
      // Library routines no module offers: the calls are made, their result is not used.
      YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
      JD_CallPluginLibrary(gHostCallBack, TXString(group == 1 ? "DB_ResetElements" : "DB_ShowLayoutProps"),
                           table.GetData(), -1);
      break;
    }
    case 3:
      --fNext;
      ShowMessage(Mode());
      break;
    case 4:
      ++fNext;
      ShowMessage(Mode());
      break;
  }
  UpdateButtons();
}

void CToolDBRenumber_EventSink::OnComplete() {
  if (!gSDK) return;
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->NameUndoEvent(TXIndexedResourceString(kRenumberStrings, 10, 0).GetText());
  if (Mode() == 1) {
    Controls::SetScreenUpdates(false);
    for (const RenumberPick& p : fPicks)
      if (Controls::IsControlObject(p.object))
        YDFC::YDObjects::YDParametricObj(p.object).SetParamLong(TXString("id"), int32_t(p.number));
    Controls::SetScreenUpdates(true);
    // The resets wait for a second pass, so that each one runs when all picked controls have their
    // new numbers.
    for (const RenumberPick& p : fPicks)
      if (p.object) JD_ResetObject(gHostCallBack, p.object);
    JD_AlertInform(gHostCallBack, TXIndexedResourceString(kRenumberStrings, 6, 0).GetText(), TXString(), false,
                   TXString(), TXString(), TXString());
  } else {
    // The automatic mode ignores the picks and leaves the numbering of the active layer to the
    // arranger, which gets the next number.
    Library::CControlArranger(JD_GetActiveLayer(gHostCallBack)).Renumber(int32_t(fNext));
    JD_AlertInform(gHostCallBack, TXIndexedResourceString(kRenumberStrings, 5, 0).GetText(), TXString(), false,
                   TXString(), TXString(), TXString());
  }
  fPicks.clear();
  gSDK->EndUndoEvent();
}

// Two values differ from what Definition would give: the first of the eight leading flags is 1,
// and the string list stands in place of the 0 before 16.
CExtToolDBRenumber::CExtToolDBRenumber(CallBackBlock* block)
    : YDExtensionTool(block, SToolDefinition{0, "", {1, 0, 0, 0, 0, 0, 0, 0}, 13010, 3, 0, 0, 1, 900, 13010, 1, 13010, 2,
                                             13010, 16, 0, 0, "",
                                             "diagnostics/Images/DialogBuilder/ExtToolDBRenumber.png", ""}),
      fUniversalName("DBTool") {}

Yardlow::Extension::IToolEventSink* CExtToolDBRenumber::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolDBRenumber_EventSink(owner);
}

}  // namespace DialogBuilder

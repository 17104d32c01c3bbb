#include "dialogbuilder/ExtToolsDB.h"

#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "dialogbuilder/library/ControlArranger.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "dialogbuilder/library/serializator/XMLSerializator.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace DialogBuilder {

using YDFC::ExtensionSupport::SToolDefinition;

namespace {

constexpr int16_t kUndoMode = 21;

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

const PlacementToolRow* PlacementTools(size_t& count) {
  count = sizeof(kRows) / sizeof(kRows[0]);
  return kRows;
}

int32_t CToolPlaceControl_EventSink::OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) {
  return YDTool_EventSink::OnGetStatus(provider);
}

void CToolPlaceControl_EventSink::OnComplete() {
  if (!gSDK) return;
  const YDFC::Math::YDPoint3D at = GetToolPoint3D(0, false);
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->DeselectAllObjects();
  YDFC::YDObjects::YDParametricObj control(TXString(Controls::kControlObjectName), YDFC::Math::YDPoint2D(at.x, at.y), 0);
  if (control.GetHandle()) {
    control.SetParamTextValue(TXString("type"), TXString(fKind));
    control.ResetObject();
  }
  gSDK->EndUndoEvent();
}

template <int Row>
CExtToolPlaceControl<Row>::CExtToolPlaceControl(CallBackBlock* block)
    : YDExtensionTool(block, Definition(kRows[Row].stringList, kRows[Row].icon)),
      fUniversalName(kRows[Row].universalName) {}

template <int Row>
Yardlow::Extension::IToolEventSink* CExtToolPlaceControl<Row>::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolPlaceControl_EventSink(owner, kRows[Row].kind);
}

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

bool CToolDBTools_EventSink::OnSetup(bool, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) {
  if (!provider) return true;
  const char* images[] = {"Button8.png", "Button11.png", "Button7.png", "Button1.png", "Button15.png"};
  const int16_t help[] = {13402, 13411, 13410, 13412, 13413};
  for (size_t i = 0; i < 5; ++i)
    provider->AddButton(TXString("diagnostics/Images/DialogBuilder/") + TXString(images[i]),
                        TXIndexedResourceString(help[i]).GetText(), 0);
  return true;
}

void CToolDBTools_EventSink::OnModeChanged(size_t group, size_t, size_t) {
  if (group > 4 || !gSDK) return;
  gSDK->BeginUndoEvent(kUndoMode);
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  switch (group) {
    case 0:
      Library::CLayerTraverser(layer).ResetControls();
      break;
    case 1:
      // The layout properties dialog is not part of this module yet.
      break;
    case 2:
      Library::CControlArranger(layer).Arrange();
      break;
    case 3:
      Library::Serializator::CXMLSerializator().ImportLayout();
      break;
    case 4:
      Library::Serializator::CXMLSerializator().ExportLayout();
      break;
  }
  gSDK->EndUndoEvent();
}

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

}  // namespace DialogBuilder

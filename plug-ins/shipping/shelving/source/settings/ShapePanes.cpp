#include "ShapePanes.h"

#include "KindParameters.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CabinetPluginObject.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "IFurnitureCompanions.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "SettingsDialog.h"
#include "SettingsDialogStarter.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDObject.h"

using Yardlow::Extension::ShapePaneWidgetChange;
using Yardlow::Extension::ShapePaneWidgetEvent;
using YDFC::ExtensionSupport::IWidgetProvider;
using YDFC::ExtensionSupport::WidgetRecord;

namespace Shelving {

namespace {

constexpr uint32_t kButtonKind = 12;

// A size as the user types it: a number, optionally followed by "mm";
// false for anything else.
bool ParseSize(const TXString& text, double& out) {
  std::string s = text.GetStdString();
  while (!s.empty() && s.back() == ' ') s.pop_back();
  if (s.size() > 2 && s.compare(s.size() - 2, 2, "mm") == 0) s.resize(s.size() - 2);
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

}  // namespace

// ---- the common pane ----

CProviderCommonShapePane::CProviderCommonShapePane(IYDUnknown* extension, int32_t settingsButton, int32_t secondButton)
    : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension),
      fSettingsButton(settingsButton),
      fSecondButton(secondButton) {}

WidgetRecord* CProviderCommonShapePane::Widget(IWidgetProvider* widgets, int32_t id) {
  return widgets ? widgets->GetWidget(uint32_t(id)) : nullptr;
}

void CProviderCommonShapePane::Activate(KDObjectHandle object, const uint8_t* activation) {
  fSelection.Take(object, activation);
}

void CProviderCommonShapePane::UpdateWidgets(IWidgetProvider* widgets) {
  if (WidgetRecord* settings = Widget(widgets, fSettingsButton))
    settings->flag1 = fSameObject || fSelection.IsSingle();
  fRefreshPending = true;
}

bool CProviderCommonShapePane::OnWidgetChange(const ShapePaneWidgetChange& change, bool& first, bool& second) {
  fSecondButtonPressed = int32_t(change.widgetID) == fSecondButton;
  if (int32_t(change.widgetID) != fSettingsButton) {
    // A typed size the furniture can take goes into the parameter (the
    // host's write of a parameter field) and the shelf is regenerated; one
    // it cannot take is refused.
    if (IsParameterField(change)) first = !RefusesParameterValue(change);
    return true;
  }
  OnBeforeSettings(change, first, second);
  OpenSettings();
  if (fSelection.GetHandle()) YDFC::YDObjects::YDObject(fSelection.GetHandle()).ResetObject();
  first = false;
  return true;
}

bool CProviderCommonShapePane::OnWidgetEvent(const ShapePaneWidgetEvent& event) {
  RefreshWidgetStates(event);
  if (fSecondButtonPressed) {
    SelectLinkedObject(event);
    fSecondButtonPressed = false;
  }
  return false;
}

void CProviderCommonShapePane::SelectLinkedObject(const ShapePaneWidgetEvent& event) {
  if (KDObjectHandle linked = GetLinkedObject(event.object)) gSDK->SetObjectSelected(linked, true);
}

void CProviderCommonShapePane::RefreshWidgetStates(const ShapePaneWidgetEvent& event) {
  if (!fRefreshPending) return;
  IWidgetProvider* widgets = event.access ? event.access->GetWidgetProvider() : nullptr;
  fSameObject = event.object == event.record;
  if (WidgetRecord* settings = Widget(widgets, fSettingsButton))
    settings->flag1 = fSameObject || fSelection.IsSingle();
  if (WidgetRecord* second = Widget(widgets, fSecondButton)) {
    second->flag2 = !fSameObject;
    if (!fSameObject) second->flag1 = fSelection.IsSingle();
  }
  fRefreshPending = false;
}

bool CProviderCommonShapePane::OpenSettings() {
  RJTransformMatrix matrix;
  std::unique_ptr<FurniturePluginObject> object;
  if (KDObjectHandle shown = fSelection.GetHandle()) {
    object = CreatePluginObject(shown);
    matrix = RJObjectWithMatrix(shown).GetMatrix();
  }
  if (!object) return false;
  const bool confirmed = RunSettingsDialog(*object, matrix, fSameObject);
  const KDObjectHandle handle = object->GetObjectHandle();
  object.reset();
  if (confirmed) gSDK->RecordObjectBeforeChange(handle);
  return confirmed;
}

// ---- the shelf family's pane ----

void CProviderShelfBaseShapePane::InitWidgets(int32_t objectType, IExtendedProps* props) {
  IWidgetProvider* widgets = nullptr;
  if (!props || props->GetWidgetProvider(objectType, -1, &widgets) != 0 || !widgets) return;
  PluginObjectParameterStringResLoader labels;
  widgets->AddWidget(uint32_t(fSettingsButton), kButtonKind, labels.LoadString(4));
  for (int32_t i = 0; i < GetParameterCount(); ++i) widgets->AddParamWidget(uint32_t(i), GetParameterName(i));
  widgets->AddWidget(uint32_t(fSecondButton), kButtonKind, labels.LoadString(5));
  if (WidgetRecord* second = widgets->GetWidget(uint32_t(fSecondButton))) second->flag2 = false;
}

KDObjectHandle CProviderShelfBaseShapePane::GetLinkedObject(KDObjectHandle object) {
  auto service = QueryHostInterface<Yardlow::Furniture::ILinkedObjectService>(IID_ILinkedObjectService);
  return service ? service->GetLinkedObject(object) : nullptr;
}

void CProviderShelfBaseShapePane::RefreshWidgetStates(const ShapePaneWidgetEvent& event) {
  CProviderCommonShapePane::RefreshWidgetStates(event);
  IWidgetProvider* widgets = event.access ? event.access->GetWidgetProvider() : nullptr;
  if (WidgetRecord* second = Widget(widgets, fSecondButton))
    second->flag2 = IsCompanionShapeServiceAvailable() && event.object != event.record;
}

bool CProviderShelfBaseShapePane::RunSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix,
                                                    bool flag) {
  return RunKindSettingsDialog<ShelfSettingsDialogComponents>(object, matrix, flag);
}

bool CProviderShelfBaseShapePane::IsParameterField(const ShapePaneWidgetChange& change) const {
  return int32_t(change.widgetID) >= 0 && int32_t(change.widgetID) < GetParameterCount();
}

bool CProviderShelfBaseShapePane::RefusesParameterValue(const ShapePaneWidgetChange& change) const {
  const int32_t index = int32_t(change.widgetID);
  if (index < 0 || index >= GetParameterCount() || !change.value) return false;
  TXString text;
  change.value->GetText(text);
  double value = 0;
  // An outer size keeps the furniture's minimum of 50.
  return !ParseSize(text, value) || !SizeAtLeast(value, kMinimumSize);
}

std::unique_ptr<FurniturePluginObject> CProviderShelfShapePane::CreatePluginObject(KDObjectHandle object) {
  return std::make_unique<ShelfPluginObject<ShelfUniversalName>>(object);
}

int32_t CProviderShelfShapePane::GetParameterCount() const { return CountParameters(ShelfParameters()); }

TXString CProviderShelfShapePane::GetParameterName(int32_t index) const {
  return ParameterName(ShelfParameters(), index);
}

}  // namespace Shelving

/*
 * Drives the palette buttons and size fields of a shown furniture object. The common pane handles
 * selection, button states and the dialog run, and leaves wrapping the object, finding the linked
 * one and choosing dialog components to its subclasses. Two flags carry work from one host call to
 * a later one: UpdateWidgets asks for a state refresh and OnWidgetChange notes a press of the
 * second button, and OnWidgetEvent then acts on both.
 */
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

}  // namespace

// ---- the common pane ----

CProviderCommonShapePane::CProviderCommonShapePane(IYDUnknown* extension, int32_t settingsButton, int32_t secondButton)
    : YCOMImpl<Yardlow::Extension::IProviderShapePane>(extension),
      fSettingsButton(settingsButton),
      fSecondButton(secondButton) {}

// A null provider gives a null record, so callers need only the one test on the result.
WidgetRecord* CProviderCommonShapePane::Widget(IWidgetProvider* widgets, int32_t id) {
  return widgets ? widgets->GetWidget(uint32_t(id)) : nullptr;
}

void CProviderCommonShapePane::Activate(KDObjectHandle object, const uint8_t* activation) {
  fSelection.Activate(object, activation);
}

// Uses fSameObject as the last refresh left it; the pending flag makes the next event work it out
// again from its own handles.
void CProviderCommonShapePane::UpdateWidgets(IWidgetProvider* widgets) {
  if (WidgetRecord* settings = Widget(widgets, fSettingsButton))
    settings->flag2 = fSameObject || fSelection.CountsAsOne();  // enabled
  fRefreshPending = true;
}

bool CProviderCommonShapePane::OnWidgetChange(const ShapePaneWidgetChange& change, bool& first, bool& second) {
  // Assigned on every change, so a change to another widget also cancels a press that no event has
  // consumed yet.
  fSecondButtonPressed = int32_t(change.widgetID) == fSecondButton;
  // Any other widget is the host's to apply, flags as it passed them.
  if (int32_t(change.widgetID) != fSettingsButton) return true;
  OnBeforeSettings(change, first, second);
  OpenSettings();
  if (fSelection.ShownObject()) YDFC::YDObjects::YDObject(fSelection.ShownObject()).ResetObject();
  first = false;
  return true;
}

bool CProviderCommonShapePane::OnWidgetEvent(const ShapePaneWidgetEvent& event) {
  // The refresh comes first, while the pending flag from UpdateWidgets still stands; the press is
  // then cleared so that one click selects the linked object once.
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
  // Kept in a field because UpdateWidgets and the settings dialog read it after this event is
  // gone.
  fSameObject = event.object == event.record;
  if (WidgetRecord* settings = Widget(widgets, fSettingsButton))
    settings->flag2 = fSameObject || fSelection.CountsAsOne();
  // The record's first flag byte shows a widget, the second enables it.
  if (WidgetRecord* second = Widget(widgets, fSecondButton)) {
    second->flag1 = !fSameObject;
    if (!fSameObject) second->flag2 = fSelection.CountsAsOne();
  }
  fRefreshPending = false;
}

bool CProviderCommonShapePane::OpenSettings() {
  RJTransformMatrix matrix;
  std::unique_ptr<FurniturePluginObject> object;
  if (KDObjectHandle shown = fSelection.ShownObject()) {
    object = CreatePluginObject(shown);
    matrix = RJObjectWithMatrix(shown).GetMatrix();
  }
  // With no shown object there is no wrapper, and the method leaves before the unfilled matrix
  // could be used.
  if (!object) return false;
  const bool confirmed = RunSettingsDialog(*object, matrix, fSameObject);
  // The handle is read while the wrapper exists, because the wrapper is destroyed before the
  // handle is used again.
  const KDObjectHandle handle = object->GetObjectHandle();
  object.reset();
  if (confirmed) gSDK->RecordObjectBeforeChange(handle);
  return confirmed;
}

// ---- the shelf family's pane ----

void CProviderShelfBaseShapePane::InitWidgets(int32_t objectType, IExtendedProps* props) {
  IWidgetProvider* widgets = nullptr;
  // Zero is the success result here; a failed call or a null provider leaves the pane without
  // widgets.
  if (!props || props->GetWidgetProvider(objectType, -1, &widgets) != 0 || !widgets) return;
  PluginObjectParameterStringResLoader labels;
  widgets->AddWidget(uint32_t(fSettingsButton), kButtonKind, labels.LoadString(4));
  // Field ids are the table indexes. The shelf's three entries take 0, 1 and 2, just below the
  // buttons' 3 and 4, so a fourth entry would collide with the settings button.
  for (int32_t i = 0; i < GetParameterCount(); ++i) widgets->AddParamWidget(uint32_t(i), GetParameterName(i));
  widgets->AddWidget(uint32_t(fSecondButton), kButtonKind, labels.LoadString(5));
  // Hidden from the start; RefreshWidgetStates shows it once an event tells whether it applies.
  if (WidgetRecord* second = widgets->GetWidget(uint32_t(fSecondButton))) second->flag1 = false;
}

// Without the service the result is null, which SelectLinkedObject takes as nothing to select.
KDObjectHandle CProviderShelfBaseShapePane::GetLinkedObject(KDObjectHandle object) {
  auto service = QueryHostInterface<Yardlow::Furniture::ILinkedObjectService>(IID_ILinkedObjectService);
  return service ? service->GetLinkedObject(object) : nullptr;
}

void CProviderShelfBaseShapePane::RefreshWidgetStates(const ShapePaneWidgetEvent& event) {
  CProviderCommonShapePane::RefreshWidgetStates(event);
  IWidgetProvider* widgets = event.access ? event.access->GetWidgetProvider() : nullptr;
  // Must follow the base call, which may just have set flag1 without regard to the service. Unlike
  // the base, this runs on every event, pending refresh or not.
  if (WidgetRecord* second = Widget(widgets, fSecondButton))
    second->flag1 = IsCompanionShapeServiceAvailable() && event.object != event.record;
}

bool CProviderShelfBaseShapePane::RunSettingsDialog(IFurniturePluginBase& object, const RJTransformMatrix& matrix,
                                                    bool flag) {
  return RunKindSettingsDialog<ShelfSettingsDialogComponents>(object, matrix, flag);
}

std::unique_ptr<FurniturePluginObject> CProviderShelfShapePane::CreatePluginObject(KDObjectHandle object) {
  return std::make_unique<ShelfPluginObject<ShelfUniversalName>>(object);
}

int32_t CProviderShelfShapePane::GetParameterCount() const { return CountParameters(ShelfParameters()); }

TXString CProviderShelfShapePane::GetParameterName(int32_t index) const {
  return ParameterName(ShelfParameters(), index);
}

}  // namespace Shelving

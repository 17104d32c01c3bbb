#include "PartNameField.h"

#include "CompanionServices.h"

namespace Shelving {

using namespace Yardlow::Furniture;
using YDFC::ExtensionSupport::IWidgetProvider;
using YDFC::ExtensionSupport::WidgetRecord;

namespace {
void SetEnabled(IWidgetProvider* provider, int32_t id, bool enabled) {
  if (!provider) return;
  // The second flag of a widget record is its enabled flag.
  if (WidgetRecord* record = provider->GetWidgetForData(uint32_t(id))) record->flag2 = enabled;
}
}  // namespace

void PartNameField::AddWidgets(IWidgetProvider* provider, const TXString& labelText) const {
  if (!provider) return;
  provider->AddWidget(uint32_t(fLabelWidgetId), kWidgetKind, labelText);
  provider->AddWidget(uint32_t(fEditWidgetId), kWidgetKind, labelText);
}

void PartNameField::DisableWidget(IWidgetProvider* provider, int32_t widgetId) const {
  SetEnabled(provider, widgetId, false);
}

bool PartNameField::IsCurrent(IWidgetProvider* provider) const {
  return provider && provider->GetCurrentWidgetID() == fEditWidgetId;
}

void PartNameField::Refresh(IWidgetProvider* provider, bool enable, KDObjectHandle object) {
  if (!provider) return;
  const bool shown = provider->AreObjectsShown();
  SetEnabled(provider, fEditWidgetId, shown && enable);
  if (IsCurrent(provider) && shown) {
    TXString name;
    if (WithCompanion<IPartNaming>(IID_IPartNaming, [&](IPartNaming& s) { s.GetUniqueName(object, name); }))
      provider->SetWidgetText(uint32_t(fEditWidgetId), name);
  }
  Commit(provider, enable, object);
}

bool PartNameField::OnWidgetChanged(const Yardlow::Extension::ShapePaneWidgetChange& change, bool& handled) {
  if (change.widgetID == uint32_t(fEditWidgetId)) {
    TXString text;
    if (change.value) change.value->GetText(text);
    fLastName = text;
    fEdited = true;
  }
  handled = true;
  return true;
}

void PartNameField::Commit(IWidgetProvider* provider, bool enable, KDObjectHandle object) {
  if (!fEdited || !IsCurrent(provider)) return;
  if (enable) {
    TXString typed;
    provider->GetWidgetText(uint32_t(fEditWidgetId), object, typed);
    bool replaces = false;
    WithCompanion<IRecordNameStore>(IID_IRecordNameStore,
                                    [&](IRecordNameStore& s) { s.UserNameReplacesStored(fLastName, replaces); });
    // The remembered name stands unless the store says the field's text
    // replaces it, or nothing was remembered.
    if (replaces || fLastName.IsEmpty()) fLastName = typed;
    SetPartObjectName(object, fLastName);
  }
  fEdited = false;
}

}  // namespace Shelving

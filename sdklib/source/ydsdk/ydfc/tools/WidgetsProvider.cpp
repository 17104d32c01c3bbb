// The widget list of a plug-in object kind, through the host's
// extended-properties service.
#include "ydfc/tools/WidgetsProvider.h"

#include "IExtendedProps.h"
#include "ydsdk/ydfc/objects/ObjectsHost.h"
#include "ydfc/tools/ParamProvider.h"

namespace YDFC::ExtensionSupport {
using CWidget = CWidgetsEditProvider::CWidget;

namespace {
// The host writes an untyped pointer into out, so the cast rests on the interface id that was
// asked for. A nonzero answer gives null, which the constructors test for. The reference obtained
// here is the one the destructor releases.
IExtendedProps* QueryProps() {
  void* out = nullptr;
  return JD_YDQueryInterface(IID_IExtendedProps, &out) == 0 ? static_cast<IExtendedProps*>(out) : nullptr;
}
// A pointer handed in by the caller gets a reference of its own, because the destructor releases
// fProps whichever constructor set it. Without this AddRef, that Release would take away the
// caller's reference.
IExtendedProps* Keep(IExtendedProps* props) {
  if (props) props->AddRef();
  return props;
}
}  // namespace

// A provider whose fWidgets is null can still be called: its methods test the pointer first and
// answer with an empty widget, 0 or null.
CWidgetsEditProvider::CWidgetsEditProvider(int32_t codeRef, int32_t second) : fProps(QueryProps()) {
  if (fProps) fProps->GetWidgetProvider(codeRef, second, &fWidgets);
}

CWidgetsEditProvider::CWidgetsEditProvider(IExtendedProps* props, int32_t codeRef, int32_t second)
    : fProps(Keep(props)) {
  if (fProps) fProps->GetWidgetProvider(codeRef, second, &fWidgets);
}

// Two steps: the object gives its code reference, and the code reference gives the widget list.
// The list is asked for only after GetCodeRefID has answered 0, so the starting value 0 is not
// used as a reference after a failure.
CWidgetsEditProvider::CWidgetsEditProvider(KDObjectHandle object, int32_t second) : fProps(QueryProps()) {
  int32_t codeRef = 0;
  if (fProps && fProps->GetCodeRefID(object, codeRef) == 0) fProps->GetWidgetProvider(codeRef, second, &fWidgets);
}

// Here the host context alone leads to the list, through a different host call, so no code
// reference is needed.
CWidgetsEditProvider::CWidgetsEditProvider(IExtendedProps* props, void* hostContext) : fProps(Keep(props)) {
  if (fProps) fProps->GetWidgetProviderFor(hostContext, &fWidgets);
}

// The interface is the one thing given back. The widget list gets no Release here; its pointer is
// only cleared.
CWidgetsEditProvider::~CWidgetsEditProvider() {
  if (fProps) fProps->Release();
  fProps = nullptr;
  fWidgets = nullptr;
}

uint32_t CWidgetsEditProvider::IDOf(const TXString& key) const { return fWidgets ? fWidgets->GetWidgetIDForKey(key) : 0; }

// The widget wraps the record pointer, and its setters write through that pointer. A null record
// makes an empty widget, on which the setters and popup calls do nothing.
CWidget CWidgetsEditProvider::GetWidget(uint32_t id) const { return CWidget(fWidgets ? fWidgets->GetWidget(id) : nullptr); }
CWidget CWidgetsEditProvider::GetWidget(const TXString& key) const { return fWidgets ? GetWidget(IDOf(key)) : CWidget(); }
void CWidgetsEditProvider::RemoveAllWidgets() {
  if (fWidgets) fWidgets->RemoveAllWidgets();
}

// The widget returned comes from a fresh look-up by id, not from the add call, so it is empty when
// that look-up gives null. The other Add methods work the same way.
CWidget CWidgetsEditProvider::AddParamWidget(uint32_t id, const TXString& paramName) {
  if (!fWidgets) return CWidget();
  fWidgets->AddParamWidget(id, paramName);
  return GetWidget(id);
}

CWidget CWidgetsEditProvider::AddParamWidget(uint32_t id, const TXString& paramName, const TXString& label) {
  if (!fWidgets) return CWidget();
  fWidgets->AddParamWidget(id, paramName, label);
  return GetWidget(id);
}

CWidget CWidgetsEditProvider::AddWidget(uint32_t id, uint32_t kind, const TXString& text) {
  if (!fWidgets) return CWidget();
  fWidgets->AddWidget(id, kind, text);
  return GetWidget(id);
}

CWidget CWidgetsEditProvider::AddNamedWidget(uint32_t id, uint32_t kind, const TXString& name, const TXString& text) {
  if (!fWidgets) return CWidget();
  fWidgets->AddNamedWidget(id, kind, name, text);
  return GetWidget(id);
}

CWidget CWidgetsEditProvider::AddWidgetWithValues(uint32_t id, intptr_t value1, intptr_t value2) {
  if (!fWidgets) return CWidget();
  fWidgets->AddWidgetWithValues(id, value1, value2);
  return GetWidget(id);
}

// A record can carry data of another kind or none. In both cases the dynamic_cast gives null, so
// callers test the result before they set a value.
IWidgetDataBound* CWidgetsEditProvider::BoundData(uint32_t id) const {
  WidgetRecord* record = fWidgets ? fWidgets->GetWidgetForData(id) : nullptr;
  return record ? dynamic_cast<IWidgetDataBound*>(record->data) : nullptr;
}

// The value and the flag live in the data of the widget's record, so the widget must be added
// before they can be set. If the record has no bound data, the widget is still returned, without
// them.
CWidget CWidgetsEditProvider::AddBoundWidget(uint32_t id, uint32_t value, bool flag, const TXString& text) {
  if (!fWidgets) return CWidget();
  fWidgets->AddWidget(id, kWidgetKindBound, text);
  if (IWidgetDataBound* bound = BoundData(id)) {
    bound->SetBoundValue(value);
    bound->SetBoundFlag(flag);
  }
  return GetWidget(id);
}

// An empty name selects the plain add and any other name the named add. The value is then set in
// the same way for both, but no flag is set, unlike in AddBoundWidget.
CWidget CWidgetsEditProvider::AddBoundParamWidget(uint32_t id, uint32_t value, const TXString& text,
                                                  const TXString& name) {
  if (!fWidgets) return CWidget();
  if (name.IsEmpty())
    fWidgets->AddWidget(id, kWidgetKindBoundParam, text);
  else
    fWidgets->AddNamedWidget(id, kWidgetKindBoundParam, name, text);
  if (IWidgetDataBound* bound = BoundData(id)) bound->SetBoundValue(value);
  return GetWidget(id);
}

CWidget CWidgetsEditProvider::AddBoundParamWidget(uint32_t id, uint32_t value, const TXString& text) {
  return AddBoundParamWidget(id, value, text, TXString());
}

// The choices are collected in full before the popup is touched, and the inner block ends the
// parameter provider's life by then. If no choices were found, the popup ends up empty, because
// the old ones are cleared either way.
CWidget CWidgetsEditProvider::FillPopupFromParam(uint32_t id, KDObjectHandle object, const TXString& paramName) {
  Tools::ParamChoiceList choices;
  {
    Tools::CGenericParamProvider params(object);
    params.GetParamChoices(paramName, choices);
  }
  CWidget widget = GetWidget(id);
  widget.ClearPopupChoices();
  for (const auto& [key, text] : choices) widget.AddPopupChoice(key, text);
  return widget;
}

// The three values go to the host as they are. Without a list the answer is 0, which looks the
// same as a 0 from the host.
intptr_t CWidgetsEditProvider::Forward(intptr_t value1, intptr_t value2, intptr_t value3) {
  return fWidgets ? fWidgets->ForwardedOperation(value1, value2, value3) : 0;
}

// The key forms turn the key into the id first and then behave as the id form.
CWidget CWidgetsEditProvider::AddParamWidget(const TXString& key, const TXString& paramName) {
  return fWidgets ? AddParamWidget(IDOf(key), paramName) : CWidget();
}
CWidget CWidgetsEditProvider::AddWidget(const TXString& key, uint32_t kind, const TXString& text) {
  return fWidgets ? AddWidget(IDOf(key), kind, text) : CWidget();
}
CWidget CWidgetsEditProvider::AddNamedWidget(const TXString& key, uint32_t kind, const TXString& name,
                                             const TXString& text) {
  return fWidgets ? AddNamedWidget(IDOf(key), kind, name, text) : CWidget();
}
CWidget CWidgetsEditProvider::AddWidgetWithValues(const TXString& key, intptr_t value1, intptr_t value2) {
  return fWidgets ? AddWidgetWithValues(IDOf(key), value1, value2) : CWidget();
}
CWidget CWidgetsEditProvider::AddBoundWidget(const TXString& key, uint32_t value, bool flag, const TXString& text) {
  return fWidgets ? AddBoundWidget(IDOf(key), value, flag, text) : CWidget();
}
CWidget CWidgetsEditProvider::AddBoundParamWidget(const TXString& key, uint32_t value, const TXString& text,
                                                  const TXString& name) {
  return fWidgets ? AddBoundParamWidget(IDOf(key), value, text, name) : CWidget();
}
CWidget CWidgetsEditProvider::AddBoundParamWidget(const TXString& key, uint32_t value, const TXString& text) {
  return fWidgets ? AddBoundParamWidget(IDOf(key), value, text, TXString()) : CWidget();
}
CWidget CWidgetsEditProvider::FillPopupFromParam(const TXString& key, KDObjectHandle object, const TXString& paramName) {
  return fWidgets ? FillPopupFromParam(IDOf(key), object, paramName) : CWidget();
}

// ---- CWidget ----

CWidget::CWidget(const CWidgetsEditProvider& provider, uint32_t id) : fRecord(provider.GetWidget(id).fRecord) {}

// T is deduced from the field and from the value, so both must have exactly the same type.
// Returning the widget lets calls be chained, also on an empty widget.
template <class T>
CWidget& CWidget::Set(T WidgetRecord::*field, T value) {
  if (fRecord) fRecord->*field = value;
  return *this;
}
CWidget& CWidget::SetLevel(int32_t level) { return Set(&WidgetRecord::level, level); }
CWidget& CWidget::SetFlag1(bool value) { return Set(&WidgetRecord::flag1, value); }
CWidget& CWidget::SetFlag2(bool value) { return Set(&WidgetRecord::flag2, value); }
CWidget& CWidget::SetFlag3(bool value) { return Set(&WidgetRecord::flag3, value); }
CWidget& CWidget::SetFlag4(bool value) { return Set(&WidgetRecord::flag4, value); }
CWidget& CWidget::SetFlag5(bool value) { return Set(&WidgetRecord::flag5, value); }

// The data is queried at each call and not kept. On a widget whose data is not a popup, the popup
// calls change nothing and still return the widget.
IWidgetDataPopup* CWidget::Popup() const { return fRecord ? dynamic_cast<IWidgetDataPopup*>(fRecord->data) : nullptr; }

CWidget& CWidget::ClearPopupChoices() {
  if (IWidgetDataPopup* popup = Popup()) popup->ClearChoices();
  return *this;
}

CWidget& CWidget::AddPopupChoice(const TXString& key, const TXString& text) {
  if (IWidgetDataPopup* popup = Popup()) popup->AddChoice(key, text);
  return *this;
}

}  // namespace YDFC::ExtensionSupport

// Widget lists of the object-info palette. A parameter widget of a pop-up
// parameter, a pop-up or radio widget a plug-in adds and the bound kinds
// carry widget data (a bound widget named by a pop-up parameter is both
// bound and a pop-up); other widgets carry none.
// Widget keys are texts; the list numbers a key it has not met from 1000 up.
#include "ydhost/ProvidersWidgets.h"

#include "IResourceManagerContent.h"
#include "text/HostText.h"
#include "RecordObjects.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/TypeProperties.h"

namespace ydhost {
using namespace YDFC::ExtensionSupport;

namespace {
constexpr uint32_t kFirstKeyID = 1000;

struct WidgetLists {
  std::map<int32_t, std::unique_ptr<WidgetList>> lists;
};
WidgetLists& Lists(Host& host) { return PartStateOf<WidgetLists>(host, "providers.widgets"); }

const Object* ParametricFormat(Host& host, int32_t codeRef) {
  const Object* o = FormatOfCodeRef(host, codeRef);
  return o && o->type == kFormatNode && o->format && o->format->parametric ? o : nullptr;
}

// The field of a parametric kind's format by name; the last of equal names.
const FieldDef* FieldOf(int32_t codeRef, const TXString& name) {
  Host* host = Host::Current();
  const Object* format = host ? ParametricFormat(*host, codeRef) : nullptr;
  if (!format) return nullptr;
  const FieldDef* field = nullptr;
  for (const FieldDef& f : format->format->fields)
    if (TXString(f.name.c_str()) == name) field = &f;
  return field;
}
}  // namespace

void WidgetPopupData::ClearChoices() {
  choices.clear();
  ++clears;
}
void WidgetPopupData::AddChoice(const TXString& key, const TXString& text) { choices.emplace_back(Text(key), Text(text)); }
bool WidgetPopupData::GetChoice(size_t n, TXString& key, TXString& text) const {
  if (n >= choices.size()) return false;
  SetText(key, choices[n].first);
  SetText(text, choices[n].second);
  return true;
}

WidgetResourcePopupData::~WidgetResourcePopupData() {
  if (content) content->Release();
}
void WidgetResourcePopupData::SetContent(Yardlow::IResourceManagerContent* next) {
  if (next) next->AddRef();
  if (content) content->Release();
  content = next;
}

HostWidget* WidgetList::Find(uint32_t id) const {
  for (const auto& w : fWidgets)
    if (w->id == id) return w.get();
  return nullptr;
}

bool WidgetList::SetWidgetStyleMark(uint32_t id, bool marked) {
  if (!Find(id)) return false;
  if (marked)
    fStyleMarks.insert(id);
  else
    fStyleMarks.erase(id);
  return true;
}

WidgetRecord* WidgetList::GetWidget(uint32_t id) {
  HostWidget* w = Find(id);
  return w ? &w->record : nullptr;
}

// A second widget of one id is refused; id 0 is none, except for a widget
// bound to a parameter (an object's parameter fields count from 0).
HostWidget* WidgetList::Add(uint32_t id, uint32_t kind, std::u16string name, std::u16string text) {
  if ((id == 0 && kind != kWidgetKindParam) || Find(id)) return nullptr;
  auto w = std::make_unique<HostWidget>();
  w->id = id;
  w->kind = kind;
  w->name = std::move(name);
  w->text = std::move(text);
  w->record.headValue = id;
  if (kind == kWidgetKindBound || kind == kWidgetKindBoundParam) w->data = std::make_unique<WidgetBoundData>();
  if (kind == kWidgetKindPopup || kind == kWidgetKindRadio) w->data = std::make_unique<WidgetPopupData>();
  if (kind == kWidgetKindResourcePopup) w->data = std::make_unique<WidgetResourcePopupData>();
  w->record.data = w->data.get();
  fWidgets.push_back(std::move(w));
  return fWidgets.back().get();
}

bool WidgetList::AddWidget(uint32_t id, uint32_t kind, const TXString& text) { return Add(id, kind, u"", Text(text)); }

bool WidgetList::AddNamedWidget(uint32_t id, uint32_t kind, const TXString& name, const TXString& text) {
  HostWidget* w = Add(id, kind, Text(name), Text(text));
  if (!w) return false;
  if (const FieldDef* field = kind == kWidgetKindBoundParam ? FieldOf(fCodeRef, name) : nullptr;
      field && field->defaultValue.type == kFieldPopup) {
    w->data.reset(static_cast<WidgetPopupData*>(new WidgetBoundPopupData));
    w->record.data = w->data.get();
  }
  return true;
}

bool WidgetList::AddWidgetWithValues(uint32_t id, intptr_t value1, intptr_t value2) {
  HostWidget* w = Add(id, kWidgetKindWithValues, u"", u"");
  if (!w) return false;
  w->values[0] = value1;
  w->values[1] = value2;
  return true;
}

bool WidgetList::AddParamWidget(uint32_t id, const TXString& paramName) {
  const FieldDef* field = FieldOf(fCodeRef, paramName);
  if (!field) return false;
  HostWidget* w = Add(id, kWidgetKindParam, field->name, u"");
  if (!w) return false;
  if (field->defaultValue.type == kFieldPopup) {
    w->data = std::make_unique<WidgetPopupData>();
    w->record.data = w->data.get();
  }
  return true;
}

bool WidgetList::AddParamWidget(uint32_t id, const TXString& paramName, const TXString& label) {
  if (!AddParamWidget(id, paramName)) return false;
  Find(id)->text = Text(label);
  return true;
}

bool WidgetList::SetWidgetText(uint32_t id, const TXString& text) {
  HostWidget* w = Find(id);
  if (!w) return false;
  w->text = Text(text);
  return true;
}

// The stand-in's list shows one object at a time, so a widget holds one
// text whatever object is asked about.
bool WidgetList::GetWidgetText(uint32_t id, KDObjectHandle, TXString& text) {
  HostWidget* w = Find(id);
  if (!w) return false;
  SetText(text, w->text);
  return true;
}

intptr_t WidgetList::ForwardedOperation(intptr_t value1, intptr_t value2, intptr_t value3) {
  fForwarded.push_back({value1, value2, value3});
  return 0;
}

uint32_t WidgetList::GetWidgetIDForKey(const TXString& key) {
  if (key.IsEmpty()) return 0;
  auto [it, added] = fKeys.emplace(Text(key), uint32_t(kFirstKeyID + fKeys.size()));
  return it->second;
}

void WriteChoices(std::ostream& out, const HostWidget& widget) {
  const auto* popup = dynamic_cast<const WidgetPopupData*>(widget.data.get());
  if (!popup || popup->choices.empty()) return;
  out << "  choices";
  for (const auto& [key, text] : popup->choices) out << " \"" << ToUtf8(text) << "\"";
  out << "\n";
}

WidgetList* WidgetListOf(Host& host, int32_t codeRef) {
  if (!ParametricFormat(host, codeRef)) return nullptr;
  auto& slot = Lists(host).lists[codeRef];
  if (!slot) slot = std::make_unique<WidgetList>(codeRef);
  return slot.get();
}

namespace {
void InstallObjectWidgets(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::AddObjectWidget>([](int32_t type, int32_t id, int32_t kind, const TXString& text) {
    WidgetList* list = WidgetListOf(*Host::Current(), type);
    return list && id > 0 && kind > 0 && list->AddWidget(uint32_t(id), uint32_t(kind), text);
  });
  // One parameter widget per field of the kind's record, the field's number
  // (from 1) as its id; a field whose number is taken already is left out.
  sdk.On<YDFC::SDKOps::CompleteObjectWidgets>([](int32_t type) {
    Host& host = *Host::Current();
    WidgetList* list = WidgetListOf(host, type);
    const Object* format = list ? ParametricFormat(host, type) : nullptr;
    if (!format) return false;
    uint32_t number = 0;
    for (const FieldDef& field : format->format->fields) {
      ++number;
      if (!list->Find(number)) list->AddParamWidget(number, TXString(field.name.c_str()));
    }
    return true;
  });
}
HostPart partObjectWidgets("object widgets", &InstallObjectWidgets);
}  // namespace

WidgetList* WidgetListForContext(Host& host, void* context) {
  // The context is compared, never followed, until it is known to be a list.
  for (auto& [codeRef, list] : Lists(host).lists)
    if (static_cast<void*>(list.get()) == context) return list.get();
  return nullptr;
}

}  // namespace ydhost

// The providers of plug-in objects as the host drives them for the scripted
// user: the shape pane (its widgets built, shown and edited), the 2D reshape
// (its mode-bar buttons, a handle hovered, grabbed and dropped at a point;
// the provider of an object's type, or the class an update support bound to
// the type's name), the 3D reshape (a hot spot grabbed and dragged to a point), the control-point handles (a
// custom control point dragged, left to the provider when it takes the drag),
// and the leader line; beside them the hot spots' details and the custom
// control points the objects keep.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>

#include "document/ParameterFields.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "IResourceManagerContent.h"
#include "ISDK.h"
#include "ObjectProviders.h"
#include "ParametricEditMessages.h"
#include "ydhost/CustomBars.h"
#include "ydhost/DataBarEvents.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"
#include "TXGenericArray.h"
#include "TXStringArray.h"

namespace ydhost {
namespace {

using namespace Yardlow::Extension;
using namespace routines;

struct ProviderState {
  std::map<int64_t, HotSpot> hotSpots;
  int64_t active = 0;
  // Where the active hot spot was taken.
  WorldPt3 taken{};
  // The objects the providers asked to have drawn again, in order.
  std::vector<ObjectId> redraws;
  std::map<ObjectId, std::vector<ControlPoint>> controlPoints;
};
ProviderState& State(Host& host) { return PartStateOf<ProviderState>(host, "extensions.providers"); }

std::vector<ControlPoint>* PointsOf(KDObjectHandle object) {
  Object* o = Obj(object);
  if (!o) return nullptr;
  return &State(*Host::Current()).controlPoints[o->id];
}
ControlPoint* PointOf(KDObjectHandle object, int32_t index) {
  std::vector<ControlPoint>* points = PointsOf(object);
  return points && index >= 0 && size_t(index) < points->size() ? &(*points)[size_t(index)] : nullptr;
}
void Reserve(KDObjectHandle object, int16_t count) {
  if (std::vector<ControlPoint>* points = PointsOf(object)) points->assign(size_t(std::max<int16_t>(count, 0)), {});
}
void Place(KDObjectHandle object, int32_t index, const WorldPt3& point, bool visible, int32_t clientID) {
  if (ControlPoint* p = PointOf(object, index)) *p = ControlPoint{point, visible, clientID, true};
}

void InstallProviders(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<CreateCustomControlPoints>([](KDObjectHandle o, int16_t count, int32_t, int32_t) { Reserve(o, count); });
  sdk.On<InitControlPoints>([](KDObjectHandle o, int16_t count, int32_t, int32_t) {
    if (!Obj(o)) return false;
    Reserve(o, count);
    return true;
  });
  sdk.On<RemoveCustomControlPoints>([](KDObjectHandle o) {
    if (Object* obj = Obj(o)) State(*Host::Current()).controlPoints.erase(obj->id);
  });
  sdk.On<ClearControlPoints>([](KDObjectHandle o) {
    if (Object* obj = Obj(o)) State(*Host::Current()).controlPoints.erase(obj->id);
  });
  sdk.On<SetCustomControlPoint>([](KDObjectHandle o, int32_t index, const WorldPt3& p, bool, bool hidden, int32_t id) {
    Place(o, index, p, !hidden, id);
  });
  sdk.On<SetControlPoint>([](KDObjectHandle o, int32_t index, const WorldPt3& p, bool shown, bool hidden, int32_t id) {
    Place(o, index, p, shown && !hidden, id);
  });
  sdk.On<GetCustomControlPoint>([](KDObjectHandle o, int32_t index, WorldPt3& out, int32_t, int32_t, int32_t* id) {
    ControlPoint* p = PointOf(o, index);
    if (!p || !p->placed) return false;
    out = p->position;
    if (id) *id = p->clientID;
    return true;
  });
  sdk.On<GetActiveHotSpot>([]() -> int64_t { return State(*Host::Current()).active; });
  // The tracked hot spot is named by the value it was added with.
  sdk.On<GetTrackedHotSpot>([](int32_t& id) {
    Host& h = *Host::Current();
    const auto& live = CustomBars(h).hotSpots;
    auto it = live.find(State(h).active);
    if (it == live.end()) return false;
    id = it->second.value;
    return true;
  });
  sdk.On<RedrawObject>([](KDObjectHandle o) {
    if (Object* obj = Obj(o)) State(*Host::Current()).redraws.push_back(obj->id);
  });
  // Routine 868: the hot spot being dragged (0 when none; the object is the
  // one the dragging belongs to) and where it was taken (left as preset
  // when none).
  host.Routines().Set<YDFC::Routines::Info::Routine868>([](KDObjectHandle, WorldPt3* where, bool) -> void* {
    ProviderState& state = State(*Host::Current());
    if (!state.active) return nullptr;
    if (where) *where = state.taken;
    return reinterpret_cast<void*>(intptr_t(state.active));
  });
  sdk.On<GetCursorPoint3D>([](WorldPt3& point) {
    ToolState& tool = ToolState::Of(*Host::Current());
    if (tool.hasCurrent) point = tool.current;
    return tool.hasCurrent;
  });
  // The hot spots keep what they were added with.
  if (const auto* add = sdk.Get<AddHotSpot>()) {
    auto before = *add;
    sdk.On<AddHotSpot>([before](int16_t kind, const WorldPt3* at, const TXString& cursor, const TXString& tip,
                                int32_t reserved) -> int64_t {
      int64_t id = before(kind, at, cursor, tip, reserved);
      if (id) State(*Host::Current()).hotSpots[id] = HotSpot{id, kind, at ? *at : WorldPt3{}, Text(cursor), Text(tip)};
      return id;
    });
  }
  if (auto remove = host.Routines().Get<YDFC::Routines::Info::DeleteHotSpot>()) {
    static YDFC::Routines::Info::DeleteHotSpot::Fn removeBefore = nullptr;
    if (!removeBefore) removeBefore = remove;
    // A hot spot deleted through the routine is gone for the custom bars'
    // list as well as for ISDK::RemoveHotSpot.
    host.Routines().Set<YDFC::Routines::Info::DeleteHotSpot>([](int64_t id) {
      removeBefore(id);
      State(*Host::Current()).hotSpots.erase(id);
      CustomBars(*Host::Current()).hotSpots.erase(id);
    });
  }
}
HostPart partProviders("object providers", &InstallProviders, 3);

// ---------------------------------------------------------------------------
// Finding an object's provider.

Extensions::Entry* ExtensionOf(Host& host, ObjectId id) {
  const Object* o = host.Doc().Find(id);
  if (!o || o->type != kParametricNode) return nullptr;
  const Object* format = host.Doc().Find(o->definition);
  return format ? Extensions::Of(host).FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
}

template <class Provider>
Provider* ProviderOf(Host& host, ObjectId id, const YDIID& iid, Extensions::Entry** entry = nullptr) {
  Extensions::Entry* e = ExtensionOf(host, id);
  if (!e) return nullptr;
  if (entry) *entry = e;
  return dynamic_cast<Provider*>(Extensions::Of(host).EventSink(*e, iid));
}

// ---------------------------------------------------------------------------
// The shape pane's host objects.

class PaneValue final : public IShapePaneValue {
 public:
  explicit PaneValue(std::u16string text) : fText(std::move(text)) {}
  int32_t GetSelectedChoice() override {
    int32_t n = 0;
    return ParseInteger(ToUtf8(fText), n) ? n : -1;
  }
  bool GetBool() override { return fText == u"true" || fText == u"1"; }
  void SetBool(bool value) override { fText = value ? u"true" : u"false"; }
  void GetText(TXString& out) override { SetText(out, fText); }
  void SetText(const TXString& text) override { fText = Text(text); }
  void GetSliderText(TXString& out) override { SetText(out, fText); }
  void SetSliderRange(int32_t& minimum, int32_t& maximum, int32_t& step) override {
    range = {minimum, maximum, step};
  }
  void SetSliderText(const TXString& text) override { fText = Text(text); }
  void SetSliderPosition(double p) override { position = p; }
  double GetReal(int32_t flag) override {
    realFlag = flag;
    double v = 0;
    return ParseNumber(ToUtf8(fText), v) ? v : 0;
  }
  void SetReal(double value, int32_t flag) override {
    IShapePaneValue::SetReal(value, flag);
    realFlag = flag;
  }
  int32_t GetInteger() override {
    integer = true;
    return IShapePaneValue::GetInteger();
  }
  void SetInteger(int32_t value) override {
    IShapePaneValue::SetInteger(value);
    integer = true;
  }
  const std::u16string& Value() const { return fText; }
  // The kind of the last real given or taken (-1: the value went as text).
  int32_t realFlag = -1;
  // Whether the value went as a whole number.
  bool integer = false;
  std::vector<int32_t> range;
  double position = 0;

 private:
  static void SetText(TXString& out, const std::u16string& text) { ydhost::SetText(out, text); }
  std::u16string fText;
};

class PaneAccess final : public IShapePaneAccess {
 public:
  explicit PaneAccess(WidgetList* list) : fList(list) {}
  int32_t Slot0() override {
    Host::Current()->Unimplemented("shape pane access slot 0");
    return 0;
  }
  YDFC::ExtensionSupport::IWidgetProvider* GetWidgetProvider() override { return fList; }

 private:
  WidgetList* fList;
};

IExtendedProps* Props(Host& host) {
  void* out = nullptr;
  return host.Query(IID_IExtendedProps, &out) == 0 ? static_cast<IExtendedProps*>(out) : nullptr;
}

WidgetList* ListOf(Host& host, ObjectId id, int32_t& codeRef) {
  IExtendedProps* props = Props(host);
  if (!props) return nullptr;
  codeRef = 0;
  props->GetCodeRefID(Document::HandleOf(id), codeRef);
  props->Release();
  return WidgetListOf(host, codeRef);
}

}  // namespace

Yardlow::Extension::IEventSink* ObjectProvider(Host& host, ObjectId object, const YDIID& iid) {
  return ProviderOf<Yardlow::Extension::IEventSink>(host, object, iid);
}

// ---------------------------------------------------------------------------

const std::map<int64_t, HotSpot>& HotSpots(Host& host) { return State(host).hotSpots; }
const std::vector<ControlPoint>* ControlPoints(Host& host, ObjectId object) {
  auto& all = State(host).controlPoints;
  auto it = all.find(object);
  return it == all.end() ? nullptr : &it->second;
}

bool ShowShapePane(Host& host, ObjectId object, std::string* error, const uint8_t* activationBytes) {
  Extensions::Entry* entry = nullptr;
  auto* pane = ProviderOf<IProviderShapePane>(host, object, IID_IProviderShapePane, &entry);
  int32_t codeRef = 0;
  WidgetList* list = pane ? ListOf(host, object, codeRef) : nullptr;
  if (!pane || !list) {
    if (error) *error = pane ? "the object's kind has no widget list" : "the object has no shape pane";
    return false;
  }
  IExtendedProps* props = Props(host);
  uint8_t activation[6] = {};
  if (activationBytes) std::memcpy(activation, activationBytes, sizeof activation);
  {
    ModuleScope scope(host, entry->module);
    if (list->Widgets().empty()) pane->InitWidgets(codeRef, props);
    // The pane shows the object from its activation on.
    list->SetObjectsShown(true);
    pane->Activate(Document::HandleOf(object), activation);
    pane->UpdateWidgets(list);
    // The user's choice of the object info palette: widgets a style fixes
    // are hidden rather than shown disabled.
    std::u16string hide;
    pane->UpdateStyleMarks(list, GetSavedSetting(u"ObjectInfo", u"HideStyleFixedWidgets", hide) && hide == u"1");
  }
  if (props) props->Release();
  return true;
}

WidgetList* ShapePaneWidgets(Host& host, ObjectId object) {
  int32_t codeRef = 0;
  return ListOf(host, object, codeRef);
}

namespace {

// The user's edit of one widget; for a pop-up, the entry picked: by its
// index when one is given (from 0), else the first entry whose value is the
// text typed.
int32_t EditPaneWidget(Host& host, ObjectId object, uint32_t widgetID, std::u16string value,
                       std::optional<size_t> choice, std::string* error, bool confirmed) {
  if (!ShowShapePane(host, object, error)) return -1;
  Extensions::Entry* entry = nullptr;
  auto* pane = ProviderOf<IProviderShapePane>(host, object, IID_IProviderShapePane, &entry);
  int32_t codeRef = 0;
  WidgetList* list = ListOf(host, object, codeRef);
  if (!list->Find(widgetID)) {
    if (error) *error = "no widget " + std::to_string(widgetID);
    return -1;
  }
  // A pop-up hands the pane the chosen entry's index beside its value, so
  // that entries of one value are told apart; -1 when no entry has the
  // value typed.
  int32_t valueIndex = 0;
  if (auto* popup = dynamic_cast<const WidgetPopupData*>(list->Find(widgetID)->data.get())) {
    if (choice) {
      if (*choice >= popup->choices.size()) {
        if (error) *error = "the pop-up has no entry " + std::to_string(*choice);
        return -1;
      }
      valueIndex = int32_t(*choice);
      value = popup->choices[*choice].first;
    } else {
      valueIndex = -1;
      for (size_t i = 0; i < popup->choices.size() && valueIndex < 0; ++i)
        if (popup->choices[i].first == value) valueIndex = int32_t(i);
    }
  } else if (choice) {
    if (error) *error = "widget " + std::to_string(widgetID) + " is no pop-up";
    return -1;
  }
  PaneValue v(value);
  PaneAccess access(list);
  // The widget the user typed into is the one the user works in.
  list->SetCurrentWidgetID(int32_t(widgetID));
  // A widget bound to a parameter is the host's: when the pane takes the
  // change without having set the parameter itself, the typed value goes
  // into the parameter, and the object is regenerated when that changed it
  // or the pane asks for it. For such a widget the second flag comes set; a
  // pane that refuses the value clears both flags (or does not take the
  // change) and the parameter stays as it was.
  const HostWidget* widget = list->Find(widgetID);
  std::optional<FieldValue> before;
  auto current = [&]() -> const FieldValue* {
    const Object* o = host.Doc().Find(object);
    return o ? ParameterField(host.Doc(), *o, widget->name.c_str()) : nullptr;
  };
  if (widget->kind == kWidgetKindParam)
    if (const FieldValue* f = current()) before = *f;
  bool regenerate = false, rebuild = widget->kind == kWidgetKindParam, handled;
  {
    ModuleScope scope(host, entry->module);
    // A resource pop-up chooses the picked entry in its content before the
    // pane hears of the change: the pane reads the choice from there.
    if (widget->kind == kWidgetKindResourcePopup && !value.empty())
      if (auto* popup = dynamic_cast<WidgetResourcePopupData*>(widget->data.get()); popup && popup->content) {
        bool found = false;
        popup->content->SelectItemByName(TXString(value.c_str()), found);
      }
    ShapePaneWidgetEvent event;
    event.query = false;
    event.confirmed = confirmed;
    event.object = Document::HandleOf(object);
    event.access = &access;
    event.value = &v;
    event.valueIndex = valueIndex;
    event.widgetID = widgetID;
    // The value goes in first; the change itself is told to the pane in
    // any case (a button, or a value the pane acts on beyond storing it).
    const bool taken = pane->OnWidgetEvent(event);
    ShapePaneWidgetChange change;
    change.value = &v;
    change.widgetID = widgetID;
    change.valueIndex = valueIndex;
    handled = pane->OnWidgetChange(change, regenerate, rebuild) || taken;
    if (taken) regenerate = true;
  }
  auto same = [](const FieldValue* now, const FieldValue& was) {
    return now && now->type == was.type && now->integer == was.integer && now->boolean == was.boolean &&
           now->real == was.real && now->text == was.text;
  };
  if (before && handled && (regenerate || rebuild) && same(current(), *before)) {
    WriteParameter(host, Document::HandleOf(object), widget->name, ToUtf8(value), nullptr);
    if (!same(current(), *before)) regenerate = true;
  }
  if (handled && regenerate) {
    Extensions::Of(host).Recalculate(Document::HandleOf(object));
    ReportObjectChanged(host, object, 2);
  }
  return handled ? (regenerate ? 2 : 1) : 0;
}

}  // namespace

int32_t EditShapePane(Host& host, ObjectId object, uint32_t widgetID, const std::u16string& value, std::string* error,
                      bool confirmed) {
  return EditPaneWidget(host, object, widgetID, value, std::nullopt, error, confirmed);
}

int32_t ChooseShapePaneEntry(Host& host, ObjectId object, uint32_t widgetID, size_t index, std::string* error,
                             bool confirmed) {
  return EditPaneWidget(host, object, widgetID, std::u16string(), index, error, confirmed);
}

bool ReshapeByHotSpot(Host& host, ObjectId object, size_t spot, const WorldPt3& to, std::string* error) {
  Extensions::Entry* entry = nullptr;
  auto* reshape = ProviderOf<IProviderReshape3D>(host, object, IID_IProviderReshape3D, &entry);
  if (!reshape) {
    if (error) *error = "the object has no 3D reshape";
    return false;
  }
  ProviderState& state = State(host);
  ToolState& tool = ToolState::Of(host);
  tool.ClearPoints();
  const int64_t firstNew = state.hotSpots.empty() ? 1 : state.hotSpots.rbegin()->first + 1;
  ModuleScope scope(host, entry->module);
  reshape->Activate(false, Document::HandleOf(object));
  std::vector<const HotSpot*> added;
  // The spots the provider registered and still has (a spot registered
  // again under a new id is removed under the old one).
  const auto& live = CustomBars(host).hotSpots;
  for (const auto& [id, h] : state.hotSpots)
    if (id >= firstNew && live.count(id)) added.push_back(&h);
  if (spot < 1 || spot > added.size()) {
    reshape->Deactivate();
    if (error) *error = "the reshape offers " + std::to_string(added.size()) + " hot spots";
    return false;
  }
  const HotSpot grabbed = *added[spot - 1];
  state.active = grabbed.id;
  tool.SetCurrentPoint(grabbed.location);
  tool.AddPoint(grabbed.location);
  reshape->OnMouseDown();
  tool.SetCurrentPoint(to);
  reshape->OnMouseMove();
  // The drag's data bar, with what the scripted user typed into it.
  RunDragDataBar(
      host, "reshape", [reshape](const DataBarEvent& event) { reshape->OnCustomBarEvent(event); },
      [reshape] { reshape->OnMouseMove(); });
  tool.AddPoint(to);
  bool done = reshape->OnComplete();
  reshape->EndInteraction();
  reshape->Deactivate();
  state.active = 0;
  tool.ClearPoints();
  if (!done && error) *error = "the reshape refused the point";
  if (done) ReportObjectChanged(host, object, 0);
  return done;
}

bool DragControlPoint(Host& host, ObjectId object, int32_t index, const WorldPt3& to, std::string* error) {
  const Object* o = host.Doc().Find(object);
  std::vector<ControlPoint>* points = o ? &State(host).controlPoints[object] : nullptr;
  if (!points || index < 0 || size_t(index) >= points->size() || !(*points)[size_t(index)].placed) {
    if (error) *error = "the object has no control point " + std::to_string(index);
    return false;
  }
  Extensions::Entry* entry = nullptr;
  auto* handles = ProviderOf<IProviderCursorHandles>(host, object, IID_IProviderCursorHandles, &entry);
  ToolState& tool = ToolState::Of(host);
  CursorHandleMessage message;
  message.object = Document::HandleOf(object);
  message.clientID = (*points)[size_t(index)].clientID;
  message.cursor = to;
  bool taken = false;
  if (handles) {
    // The drag's clicks: where the control point was (0) and where it is
    // dropped (1).
    const ControlPoint& grabbed = (*points)[size_t(index)];
    const double a = o->rotation * M_PI / 180;
    WorldPt3 from{o->location.x + grabbed.position.x * std::cos(a) - grabbed.position.y * std::sin(a),
                  o->location.y + grabbed.position.x * std::sin(a) + grabbed.position.y * std::cos(a),
                  o->location.z + grabbed.position.z};
    ModuleScope scope(host, entry->module);
    tool.ClearPoints();
    tool.AddPoint(from);
    tool.SetCurrentPoint(to);
    handles->OnHandleGrab(message);
    handles->OnHandleTrack(message);
    RunDragDataBar(
        host, "handle", [handles, &message](const DataBarEvent& event) { handles->OnHandleDataBar(message, event); },
        [handles, &message] { handles->OnHandleTrack(message); });
    tool.AddPoint(to);
    taken = handles->OnHandleRelease(message);
    tool.ClearPoints();
    if (taken) Extensions::Of(host).Recalculate(Document::HandleOf(object));
  }
  if (!taken) {
    // The host moves the point itself, into the object's frame (placement
    // and rotation about z), and regenerates the object.
    double a = -o->rotation * M_PI / 180;
    double dx = to.x - o->location.x, dy = to.y - o->location.y;
    ControlPoint& p = (*points)[size_t(index)];
    p.position = WorldPt3{dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a), to.z - o->location.z};
    Extensions::Of(host).Recalculate(Document::HandleOf(object));
  }
  ReportObjectChanged(host, object, 2);
  return true;
}

namespace {

// The handles provider of a placed control point, with the message about it.
IProviderCursorHandles* PopupHandles(Host& host, ObjectId object, int32_t index, CursorHandleMessage& message,
                                     Extensions::Entry*& entry, std::string* error) {
  const Object* o = host.Doc().Find(object);
  std::vector<ControlPoint>* points = o ? &State(host).controlPoints[object] : nullptr;
  if (!points || index < 0 || size_t(index) >= points->size() || !(*points)[size_t(index)].placed) {
    if (error) *error = "the object has no control point " + std::to_string(index);
    return nullptr;
  }
  auto* handles = ProviderOf<IProviderCursorHandles>(host, object, IID_IProviderCursorHandles, &entry);
  if (!handles) {
    if (error) *error = "the object has no handles provider";
    return nullptr;
  }
  message.object = Document::HandleOf(object);
  message.clientID = (*points)[size_t(index)].clientID;
  return handles;
}

bool BuildPopup(Host& host, IProviderCursorHandles& handles, const Extensions::Entry& entry,
                const CursorHandleMessage& message, HandlePopupShown& out, std::string* error) {
  out = HandlePopupShown();
  ModuleScope scope(host, entry.module);
  if (!handles.GetHandlePopupLayout(message, out.first, out.second)) {
    if (error) *error = "the control point has no pop-up";
    return false;
  }
  HandlePopup items;
  handles.BuildHandlePopup(message, items);
  for (const HandlePopupItem& item : items)
    out.items.push_back({item.title.GetStdWString(), item.identifier.GetStdWString(), item.third.GetStdWString()});
  return true;
}

}  // namespace

bool ShowHandlePopup(Host& host, ObjectId object, int32_t index, HandlePopupShown& out, std::string* error) {
  out = HandlePopupShown();
  Extensions::Entry* entry = nullptr;
  CursorHandleMessage message;
  IProviderCursorHandles* handles = PopupHandles(host, object, index, message, entry, error);
  return handles && BuildPopup(host, *handles, *entry, message, out, error);
}

bool ChooseHandlePopupItem(Host& host, ObjectId object, int32_t index, const std::u16string& identifier,
                           std::string* error) {
  Extensions::Entry* entry = nullptr;
  CursorHandleMessage message;
  IProviderCursorHandles* handles = PopupHandles(host, object, index, message, entry, error);
  HandlePopupShown shown;
  if (!handles || !BuildPopup(host, *handles, *entry, message, shown, error)) return false;
  const bool listed = std::any_of(shown.items.begin(), shown.items.end(),
                                  [&](const HandlePopupShown::Item& item) { return item.identifier == identifier; });
  if (!listed) {
    if (error) *error = "the pop-up has no item " + ToUtf8(identifier);
    return false;
  }
  {
    ModuleScope scope(host, entry->module);
    handles->OnHandlePopupItem(message, TXString(identifier));
  }
  ReportObjectChanged(host, object, 0);
  return true;
}

namespace {

ObjectId Named(Session& s, const std::string& label) { return SessionObject(s, label); }

bool Point(const std::vector<std::string>& args, size_t from, WorldPt3& p) {
  if (args.size() != from + 2 && args.size() != from + 3) return false;
  p = WorldPt3{};
  return ParseNumber(args[from], p.x) && ParseNumber(args[from + 1], p.y) &&
         (args.size() == from + 2 || ParseNumber(args[from + 2], p.z));
}

// pane <object> [edit <widget id> <value> | choose <widget id> <entry>]: shows
// the object's shape pane, or the scripted user edits one widget, or picks
// a pop-up's entry by its place (from 0).
int CmdPane(Session& s, const std::vector<std::string>& args) {
  int32_t widget = 0, entryIndex = 0;
  const bool choose = args.size() == 4 && args[1] == "choose";
  if ((args.size() != 1 && args.size() != 4) ||
      (args.size() == 4 && ((args[1] != "edit" && !choose) || !ParseInteger(args[2], widget) ||
                            (choose && (!ParseInteger(args[3], entryIndex) || entryIndex < 0))))) {
    s.Fail("usage: pane <object> [edit <widget id> <value> | choose <widget id> <entry>]");
    return 1;
  }
  ObjectId id = Named(s, args[0]);
  std::string error;
  if (args.size() == 4) {
    int32_t answer = choose ? ChooseShapePaneEntry(s.host, id, uint32_t(widget), size_t(entryIndex), &error)
                            : EditShapePane(s.host, id, uint32_t(widget), FromUtf8(args[3]), &error);
    if (answer < 0) {
      s.Fail("pane: " + error);
      return 1;
    }
    s.out << "pane " << args[0] << " widget " << widget << ": "
          << (answer == 2 ? "changed, regenerated" : answer == 1 ? "changed" : "not taken") << "\n";
    return 0;
  }
  if (!ShowShapePane(s.host, id, &error)) {
    s.Fail("pane: " + error);
    return 1;
  }
  int32_t codeRef = 0;
  WidgetList* list = ListOf(s.host, id, codeRef);
  Extensions::Entry* entry = nullptr;
  auto* pane = ProviderOf<IProviderShapePane>(s.host, id, IID_IProviderShapePane, &entry);
  std::vector<uint32_t> ids;
  for (const auto& w : list->Widgets()) ids.push_back(w->id);
  for (uint32_t widgetID : ids) {
    // The value the pane shows in the widget, when it fills it; the pane may
    // rebuild its widgets meanwhile, so each is looked up again.
    PaneValue value(u"");
    PaneAccess access(list);
    bool filled = false;
    {
      ModuleScope scope(s.host, entry->module);
      ShapePaneWidgetEvent event;
      event.query = true;
      event.object = Document::HandleOf(id);
      event.access = &access;
      event.value = &value;
      event.widgetID = widgetID;
      filled = pane->OnWidgetEvent(event);
    }
    const HostWidget* w = list->Find(widgetID);
    if (!w) continue;
    s.out << "widget " << w->id << " kind " << w->kind << " \"" << ToUtf8(w->text) << "\""
          << (w->name.empty() ? "" : " for " + ToUtf8(w->name));
    if (filled) {
      s.out << " = \"" << ToUtf8(value.Value()) << "\"";
      if (value.realFlag >= 0) s.out << " real " << value.realFlag;
      if (value.integer) s.out << " integer";
      if (value.range.size() == 3)
        s.out << " range " << value.range[0] << ".." << value.range[1] << " step " << value.range[2] << " at "
              << value.position;
    }
    s.out << "\n";
  }
  return 0;
}

IProviderReshape* Reshape2DOf(Host& host, ObjectId id, Module*& module);
int CmdReshape2D(Session& s, const std::vector<std::string>& args);

// reshape <object> <hot spot> <x> <y> [z]: grabs the object's n-th reshape
// hot spot (from 1) and drops it at the point; for an object with a 2D
// reshape only, its handle n - 1.
int CmdReshape(Session& s, const std::vector<std::string>& args) {
  int32_t spot = 0;
  WorldPt3 to;
  if (args.size() < 4 || !ParseInteger(args[1], spot) || !Point(args, 2, to)) {
    s.Fail("usage: reshape <object> <hot spot> <x> <y> [z]");
    return 1;
  }
  std::string error;
  // An object with a 2D reshape only: its handle n - 1 dragged there.
  const ObjectId id = Named(s, args[0]);
  Module* module = nullptr;
  if (!ProviderOf<IProviderReshape3D>(s.host, id, IID_IProviderReshape3D))
    if (IProviderReshape* flat = id ? Reshape2DOf(s.host, id, module) : nullptr) {
      flat->Release();
      return CmdReshape2D(s, {args[0], "drag", std::to_string(spot - 1), args[2], args[3]});
    }
  if (!ReshapeByHotSpot(s.host, id, size_t(std::max(spot, 0)), to, &error)) {
    s.Fail("reshape: " + error);
    return 1;
  }
  s.out << "reshaped " << args[0] << "\n";
  return 0;
}

// control-point <object> <index> <x> <y> [z]: drags a custom control point
// (from 0) to the point.
int CmdControlPoint(Session& s, const std::vector<std::string>& args) {
  int32_t index = 0;
  WorldPt3 to;
  if (args.size() < 4 || !ParseInteger(args[1], index) || !Point(args, 2, to)) {
    s.Fail("usage: control-point <object> <index> <x> <y> [z]");
    return 1;
  }
  std::string error;
  if (!DragControlPoint(s.host, Named(s, args[0]), index, to, &error)) {
    s.Fail("control-point: " + error);
    return 1;
  }
  s.out << "dragged control point " << index << " of " << args[0] << "\n";
  return 0;
}

// handle-popup <object> <index> [choose <identifier>]: shows the pop-up of a
// custom control point (from 0), or the scripted user chooses an item of it.
int CmdHandlePopup(Session& s, const std::vector<std::string>& args) {
  int32_t index = 0;
  if ((args.size() != 2 && args.size() != 4) || !ParseInteger(args[1], index) ||
      (args.size() == 4 && args[2] != "choose")) {
    s.Fail("usage: handle-popup <object> <index> [choose <identifier>]");
    return 1;
  }
  std::string error;
  if (args.size() == 4) {
    if (!ChooseHandlePopupItem(s.host, Named(s, args[0]), index, FromUtf8(args[3]), &error)) {
      s.Fail("handle-popup: " + error);
      return 1;
    }
    s.out << "chose " << args[3] << " from the pop-up of control point " << index << " of " << args[0] << "\n";
    return 0;
  }
  HandlePopupShown shown;
  if (!ShowHandlePopup(s.host, Named(s, args[0]), index, shown, &error)) {
    s.out << "no pop-up: " << error << "\n";
    return 0;
  }
  s.out << "pop-up layout " << shown.first << " " << shown.second << "\n";
  for (const HandlePopupShown::Item& item : shown.items)
    s.out << "item " << ToUtf8(item.identifier) << " \"" << ToUtf8(item.title) << "\"\n";
  return 0;
}

// hot-spots: the hot spots the tools and providers show now, with the value
// each was added with (the id a 2D reshape's handle answers to) and its tip.
int CmdHotSpots(Session& s, const std::vector<std::string>&) {
  for (const auto& [id, h] : CustomBars(s.host).hotSpots)
    s.out << "hot spot " << id << " kind " << h.kind << " at (" << h.x << "," << h.y << "," << h.z << ") \""
          << ToUtf8(h.cursor) << "\" value " << h.value << " \"" << ToUtf8(h.tip) << "\"\n";
  return 0;
}

// control-points <object>: the custom control points the object keeps (in
// its own frame), with their client ids and whether they show.
int CmdControlPoints(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: control-points <object>");
    return 1;
  }
  const std::vector<ControlPoint>* points = ControlPoints(s.host, Named(s, args[0]));
  if (!points) {
    s.out << "no control points\n";
    return 0;
  }
  for (size_t i = 0; i < points->size(); ++i) {
    const ControlPoint& p = (*points)[i];
    if (!p.placed) continue;
    s.out << "control point " << i << " id " << p.clientID << " at (" << p.position.x << "," << p.position.y << ","
          << p.position.z << ")" << (p.visible ? "" : " hidden") << "\n";
  }
  return 0;
}

// leader <object> [origin|shoulder <x> <y>]: reads the leader line's points,
// or moves one.
int CmdLeader(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 && args.size() != 4) {
    s.Fail("usage: leader <object> [origin|shoulder <x> <y>]");
    return 1;
  }
  ObjectId id = Named(s, args[0]);
  Extensions::Entry* entry = nullptr;
  auto* leader = ProviderOf<ILeaderLineProvider>(s.host, id, IID_ILeaderLineProvider, &entry);
  if (!leader) {
    s.Fail("leader: the object has no leader line");
    return 1;
  }
  KDObjectHandle h = Document::HandleOf(id);
  ModuleScope scope(s.host, entry->module);
  if (args.size() == 4) {
    WorldPt p;
    if (!ParseNumber(args[2], p.x) || !ParseNumber(args[3], p.y) || (args[1] != "origin" && args[1] != "shoulder")) {
      s.Fail("usage: leader <object> [origin|shoulder <x> <y>]");
      return 1;
    }
    int32_t answer = args[1] == "origin" ? leader->SetShoulderPoint(h, p) : leader->SetLabelPoint(h, p);
    s.out << "leader " << args[1] << ": " << answer << "\n";
    if (answer == 0) ReportObjectChanged(s.host, id, 0);
    return 0;
  }
  auto show = [&](const char* what, int32_t (ILeaderLineProvider::*get)(KDObjectHandle, WorldPt&)) {
    WorldPt p;
    if ((leader->*get)(h, p) == 0)
      s.out << what << " (" << p.x << "," << p.y << ")\n";
    else
      s.out << what << " none\n";
  };
  show("origin", &ILeaderLineProvider::GetShoulderPoint);
  show("shoulder", &ILeaderLineProvider::GetLabelPoint);
  show("leader end", &ILeaderLineProvider::GetLeaderStartPoint);
  return 0;
}

// The 2D reshape provider of an object: the class an update support bound
// to its type's name, else what its type's extension hands out. The answer
// holds one reference.
IProviderReshape* Reshape2DOf(Host& host, ObjectId id, Module*& module) {
  const Object* o = host.Doc().Find(id);
  const Object* format = o && o->type == kParametricNode ? host.Doc().Find(o->definition) : nullptr;
  if (!format) return nullptr;
  if (const YDIID* bound = ReshapeProviderClass(host, format->name)) {
    const Registration* reg = host.FindRegistration(*bound);
    void* out = nullptr;
    if (reg && host.Query(*bound, &out) == 0 && out) {
      auto* provider = dynamic_cast<IProviderReshape*>(static_cast<IYDUnknown*>(out));
      if (provider) {
        module = reg->module;
        return provider;
      }
      static_cast<IYDUnknown*>(out)->Release();
    }
  }
  Extensions::Entry* entry = nullptr;
  auto* provider = ProviderOf<IProviderReshape>(host, id, IID_IProviderReshape, &entry);
  if (!provider) return nullptr;
  module = entry->module;
  provider->AddRef();
  return provider;
}

// The provider's live handles, by value.
std::vector<std::pair<int64_t, HotSpotRecord>> LiveHandles(Host& host, int64_t firstNew) {
  std::vector<std::pair<int64_t, HotSpotRecord>> out;
  for (const auto& [id, h] : CustomBars(host).hotSpots)
    if (id >= firstNew) out.emplace_back(id, h);
  return out;
}

// reshape2d <object> [mode <move mode>] [hover <x> <y>] [drag <handle id> <x> <y>]...:
// the host's 2D reshape tool on the object, which is selected alone: the
// provider's buttons and mode bar, then each step in order; the handles are
// listed after each step.
int CmdReshape2D(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: reshape2d <object> [mode <m>] [hover <x> <y>] [drag <handle id> <x> <y>]...");
    return 1;
  }
  Host& host = s.host;
  const ObjectId id = Named(s, args[0]);
  Module* module = nullptr;
  IProviderReshape* provider = id ? Reshape2DOf(host, id, module) : nullptr;
  if (!provider) {
    s.Fail("reshape2d: the object has no 2D reshape");
    return 1;
  }
  Document& doc = host.Doc();
  for (ObjectId member : doc.ListOf(doc.State().activeLayer, ListKind::Members)) doc.Find(member)->selected = false;
  if (Object* o = doc.Find(id)) {
    o->selected = true;
    doc.NoteMaybeSelected(id);
  }
  ProviderState& state = State(host);
  ToolState& tool = ToolState::Of(host);
  const int64_t firstNew = CustomBars(host).hotSpots.empty() ? 0 : CustomBars(host).hotSpots.rbegin()->first + 1;
  int16_t moveMode = 1;
  auto list = [&] {
    for (const auto& [spot, h] : LiveHandles(host, firstNew))
      s.out << "handle " << h.value << " \"" << ToUtf8(h.tip) << "\" at (" << h.x << "," << h.y << ")\n";
  };
  ModuleScope scope(host, module);
  TXStringArray images;
  TXGenericArray<Yardlow::SModeBarButtonHelp> help;
  provider->GetShapeModeButtons(images, help);
  provider->SetupModeBar(0, moveMode, 0, 0, help);
  s.out << "reshape provider " << provider->GetProviderCode() << "/" << provider->GetProviderId() << "\n";
  for (size_t i = 0; i < images.GetSize(); ++i) s.out << "button " << ToUtf8(Text(images.GetAt(i))) << "\n";
  for (size_t i = 0; i < help.GetSize(); ++i)
    s.out << "help \"" << ToUtf8(Text(help[i].name)) << "\" \"" << ToUtf8(Text(help[i].help)) << "\"\n";
  // The host builds the handles when the move mode is first chosen.
  int16_t value = moveMode;
  provider->OnModeBarEvent(2, moveMode, 0, &value);
  list();
  bool failed = false;
  for (size_t i = 1; i < args.size() && !failed;) {
    const std::string& step = args[i];
    double x = 0, y = 0;
    int32_t n = 0;
    if (step == "mode" && i + 1 < args.size() && ParseInteger(args[i + 1], n)) {
      value = int16_t(n);
      provider->OnModeBarEvent(2, int16_t(n), moveMode, &value);
      moveMode = int16_t(n);
      s.out << "move mode " << value << "\n";
      list();
      i += 2;
    } else if (step == "hover" && i + 2 < args.size() && ParseNumber(args[i + 1], x) && ParseNumber(args[i + 2], y)) {
      const size_t before = state.redraws.size();
      tool.SetCurrentPoint(WorldPt3{x, y, 0});
      provider->OnMouseMove();
      s.out << "hover (" << x << "," << y << "): " << state.redraws.size() - before << " redraws\n";
      i += 3;
    } else if (step == "drag" && i + 3 < args.size() && ParseInteger(args[i + 1], n) && ParseNumber(args[i + 2], x) &&
               ParseNumber(args[i + 3], y)) {
      // The handle of that value is taken where it is and dropped at the point.
      int64_t grabbed = 0;
      WorldPt3 at{};
      for (const auto& [spot, h] : LiveHandles(host, firstNew))
        if (h.value == n) grabbed = spot, at = WorldPt3{h.x, h.y, h.z};
      state.active = grabbed;
      state.taken = at;
      tool.SetCurrentPoint(at);
      provider->OnClick();
      state.active = 0;
      tool.SetCurrentPoint(WorldPt3{x, y, 0});
      provider->OnMouseMove();
      const bool done = provider->OnClick();
      s.out << "drag " << n << " to (" << x << "," << y << "): " << (done ? "resized" : "not taken") << "\n";
      if (done) ReportObjectChanged(host, id, 0);
      list();
      i += 4;
    } else {
      s.Fail("reshape2d: bad step " + step);
      failed = true;
    }
  }
  provider->OnEnd();
  provider->Deactivate();
  provider->Release();
  tool.ClearPoints();
  return failed ? 1 : 0;
}

// edit-handles <object> [drag <n> <x> <y> <z> [type <text>] [clear]]...: the
// host's editing mode on the object, selected alone: start (10), then each
// drag of its n-th hot spot (from 1, in the order the object added them)
// taken where it is (12), moved to the point (13), the bar's typed text (18,
// 4) and the field cleared again (18, 5), each followed by a move, dropped
// there (14); the end (11). The hot spots and the object's
// parameters are listed after each step, with what the drag drew and the
// shown bar's label and value after the move (the bar asked for its field
// (18, 1) once taken and for its value (18, 3) after the move).
int CmdEditHandles(Session& s, const std::vector<std::string>& args) {
  const char* usage = "usage: edit-handles <object> [drag <n> <x> <y> <z> [type <text>] [clear]]...";
  if (args.empty()) {
    s.Fail(usage);
    return 1;
  }
  Host& host = s.host;
  const ObjectId id = Named(s, args[0]);
  if (!id) {
    s.Fail(usage);
    return 1;
  }
  Document& doc = host.Doc();
  for (ObjectId member : doc.ListOf(doc.State().activeLayer, ListKind::Members)) doc.Find(member)->selected = false;
  doc.Find(id)->selected = true;
  doc.NoteMaybeSelected(id);
  KDObjectHandle h = Document::HandleOf(id);
  Extensions& ext = Extensions::Of(host);
  ProviderState& state = State(host);
  ToolState& tool = ToolState::Of(host);
  const int64_t firstNew = CustomBars(host).hotSpots.empty() ? 0 : CustomBars(host).hotSpots.rbegin()->first + 1;
  auto list = [&] {
    size_t n = 0;
    for (const auto& [spot, hs] : LiveHandles(host, firstNew))
      s.out << "hot spot " << ++n << " at (" << hs.x << "," << hs.y << "," << hs.z << ") \"" << ToUtf8(hs.cursor) << "\"\n";
    if (const Object* o = doc.Find(id)) {
      s.out << "location (" << o->location.x << "," << o->location.y << "," << o->location.z << ")";
      s.out << "\n";
    }
  };
  Yardlow::Extension::ParametricMessage start(Yardlow::Extension::kParametricEditStart, h);
  ext.SendParametric(h, start);
  list();
  bool failed = false;
  for (size_t i = 1; i < args.size() && !failed;) {
    int32_t n = 0;
    WorldPt3 to{};
    if (args[i] != "drag" || i + 4 >= args.size() + 0 || !ParseInteger(args[i + 1], n) || !ParseNumber(args[i + 2], to.x) ||
        !ParseNumber(args[i + 3], to.y) || !ParseNumber(args[i + 4], to.z)) {
      s.Fail(usage);
      failed = true;
      break;
    }
    i += 5;
    std::string typed;
    bool hasTyped = false;
    if (i + 1 < args.size() && args[i] == "type") {
      typed = args[i + 1];
      hasTyped = true;
      i += 2;
    }
    const bool cleared = i < args.size() && args[i] == "clear";
    if (cleared) ++i;
    const auto live = LiveHandles(host, firstNew);
    if (n < 1 || size_t(n) > live.size()) {
      s.Fail("edit-handles: the object shows " + std::to_string(live.size()) + " hot spots");
      failed = true;
      break;
    }
    const auto& [spot, hs] = live[size_t(n) - 1];
    const WorldPt3 at{hs.x, hs.y, hs.z};
    state.active = spot;
    state.taken = at;
    tool.ClearPoints();
    tool.AddPoint(at);
    tool.SetCurrentPoint(at);
    const size_t drawnBefore = tool.feedback.size();
    Yardlow::Extension::ParametricMessage take(Yardlow::Extension::kParametricEditTake, h);
    ext.SendParametric(h, take);
    // The bar the take put up asks for its field and, after the move, for
    // its value, as the host's shown bar does; its label and value are
    // listed.
    auto askBar = [&](int16_t subCode) {
      Yardlow::Extension::CustomBarEventRecord field;
      field.fBarID = CustomBars(host).active;
      Yardlow::Extension::ParametricEditBarMessage bar(Yardlow::Extension::kParametricEditBar, h);
      bar.fSubCode = subCode;
      bar.fRecord = &field;
      ext.SendParametric(h, bar);
    };
    if (CustomBars(host).active) askBar(Yardlow::Extension::kDataBarEventShowFields);
    tool.SetCurrentPoint(to);
    Yardlow::Extension::ParametricMessage drag(Yardlow::Extension::kParametricEditDrag, h);
    ext.SendParametric(h, drag);
    if (CustomBars(host).active) {
      askBar(Yardlow::Extension::kDataBarEventRefresh);
      const CustomBarState& bars = CustomBars(host);
      auto shown = bars.bars.find(bars.active);
      if (shown != bars.bars.end() && !shown->second.fields.empty()) {
        const CustomBarField& f = shown->second.fields[0];
        s.out << "bar \"" << ToUtf8(f.label) << "\"";
        if (f.number) s.out << " value " << *f.number;
        if (f.numberAlt) s.out << " angle " << *f.numberAlt;
        s.out << "\n";
      }
    }
    if (hasTyped) {
      Yardlow::Extension::CustomBarEventRecord field;
      field.fBarID = CustomBars(host).active;
      field.fValue = TXString(FromUtf8(typed));
      Yardlow::Extension::ParametricEditBarMessage bar(Yardlow::Extension::kParametricEditBar, h);
      bar.fSubCode = Yardlow::Extension::kDataBarEventTyped;
      bar.fRecord = &field;
      ext.SendParametric(h, bar);
      Yardlow::Extension::ParametricEditBarMessage refresh(Yardlow::Extension::kParametricEditBar, h);
      refresh.fSubCode = Yardlow::Extension::kDataBarEventRefresh;
      ext.SendParametric(h, refresh);
      ext.SendParametric(h, drag);
    }
    if (cleared) {
      Yardlow::Extension::CustomBarEventRecord field;
      field.fBarID = CustomBars(host).active;
      Yardlow::Extension::ParametricEditBarMessage clear(Yardlow::Extension::kParametricEditBar, h);
      clear.fSubCode = Yardlow::Extension::kDataBarEventCleared;
      clear.fRecord = &field;
      ext.SendParametric(h, clear);
      ext.SendParametric(h, drag);
    }
    size_t lines = 0, guides = 0;
    for (size_t k = drawnBefore; k < tool.feedback.size(); ++k) {
      lines += tool.feedback[k].op == "line3d";
      guides += tool.feedback[k].op == "guide";
    }
    tool.AddPoint(to);
    Yardlow::Extension::ParametricMessage drop(Yardlow::Extension::kParametricEditDrop, h);
    ext.SendParametric(h, drop);
    state.active = 0;
    tool.ClearPoints();
    s.out << "drag " << n << " to (" << to.x << "," << to.y << "," << to.z << "): " << lines << " preview lines, "
          << guides << " guide lines\n";
    ReportObjectChanged(host, id, 2);
    list();
  }
  Yardlow::Extension::ParametricMessage end(Yardlow::Extension::kParametricEditEnd, h);
  ext.SendParametric(h, end);
  return failed ? 1 : 0;
}

SessionCommand editHandlesCmd("edit-handles", "edit-handles <object> [drag <n> <x> <y> <z> [type <text>] [clear]]...",
                              &CmdEditHandles);
SessionCommand reshape2dCmd("reshape2d", "reshape2d <object> [mode <m>] [hover <x> <y>] [drag <handle id> <x> <y>]...",
                            &CmdReshape2D);
SessionCommand paneCmd("pane", "pane <object> [edit <widget id> <value> | choose <widget id> <entry>]", &CmdPane);
SessionCommand reshapeCmd("reshape", "reshape <object> <hot spot> <x> <y> [z]", &CmdReshape);
SessionCommand controlPointCmd("control-point", "control-point <object> <index> <x> <y> [z]", &CmdControlPoint);
SessionCommand handlePopupCmd("handle-popup", "handle-popup <object> <index> [choose <identifier>]", &CmdHandlePopup);
SessionCommand hotSpotsCmd("hot-spots", "hot-spots", &CmdHotSpots);
SessionCommand controlPointsCmd("control-points", "control-points <object>", &CmdControlPoints);
SessionCommand leaderCmd("leader", "leader <object> [origin|shoulder <x> <y>]", &CmdLeader);

}  // namespace
}  // namespace ydhost

// What the host offers plug-in objects and tools that point at other
// objects: the pick service (the object under a point, and the member under
// it inside a container), the highlight of objects the user may pick, the
// clicked and current points of the running interaction, the modifier keys,
// editing a group in place (a plug-in object's profile group), context-menu
// items, the binding of texts to the shapes they label, the capability bits
// of object types and the type identifiers of the plug-in object types the
// host knows (object property 1165). `ydhost run` commands drive them.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "HostServices.h"
#include "IDatamarkTextLinkSupport.h"
#include "IPickService.h"
#include "ISDK.h"
#include "IProviderSpecialGroups.h"
#include "TaggedValueRecord.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "document/Viewports.h"
#include "text/HostText.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "extensions/PluginTypeIDs.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace Yardlow::Extension;

struct Binding {
  ObjectId text = 0, shape = 0;
  WorldPt anchor{};
};

struct InteractionState {
  std::vector<ObjectId> highlighted;
  std::vector<Binding> bindings;
  std::vector<std::pair<std::u16string, std::u16string>> menu;  // text, command
  std::vector<bool> menuEnabled;  // one per entry: whether the user may choose it
  ObjectId editedGroup = 0;
  ObjectId editedOwner = 0;
  int32_t modifierKeys = 0;
  std::vector<std::string> log;
};
InteractionState& State(Host& host) { return PartStateOf<InteractionState>(host, "extensions.object-interaction"); }

// The type identifiers of the plug-in object types this host knows.
struct TypeID {
  const char16_t* universalName;
  int16_t id;
};
constexpr TypeID kTypeIDs[] = {{u"Data Tag", 599},
                               {u"IrrigationController", 530},
                               {u"IrrigationPOC", 531},
                               {u"IrrigationOutlet", 533},
                               {u"IrrigationPipe", 534},
                               {u"IrrigationSysComps", 535},
                               {u"IrrigationDesignZone", 536},
                               {u"IrrigationOutletDrip", 539},
                               {u"IrrigationValve", 540},
                               {u"IrrigationHydroZone", 541},
                               {u"ThreadleNode", 527},
                               {u"ThreadleObject2D", 528},
                               {u"ThreadleObject3D", 529},
                               {u"Grade KX", 488},
                               {u"Slab", 459},
                               {u"ImageServiceObject", 618},
                               // Site objects of other modules that a hydrozone measures its site by.
                               {u"Landscape Area", 191},
                               {u"Property Line", 258},
                               {u"Site Model", 99},
                               {u"Massing Model", 216},
                               {u"Hardscape", 132},
                               {u"Parking Area", 237},
                               {u"Roadway (Polyline)", 523},
                               {u"Roadway (Curved)", 522},
                               {u"Roadway (Straight)", 291},
                               {u"Roadway", 292}};

int16_t TypeIDOf(Host& host, const Object& o) { return PluginTypeID(host.Doc(), o); }

// Objects of these kinds are not drawn objects: nothing can be tagged on them.
bool Taggable(int16_t type) {
  switch (type) {
    case 0:
    case kLayerNode:
    case kHeaderNode:
    case kFormatNode:
    case kRecordNode:
    case kSymDefNode:
    case kClassDefNode:
      return false;
    default:
      return true;
  }
}

// The object under a point: the last-drawn object of the active layer whose
// outline contains the point or passes within the pick radius of it; a
// group or a plug-in object is under the point when one of its members is
// (a plug-in object's members are drawn in its frame).
constexpr double kPickRadius = 1.0;

WorldPt LocalPoint(const Object& o, const WorldPt& at) {
  if (o.type != kParametricNode) return at;
  TransformMatrix placement = geom::PlacementMatrix(o);
  double dx = at.x - placement.mat[3][0], dy = at.y - placement.mat[3][1];
  WorldPt local;
  local.x = dx * placement.mat[0][0] + dy * placement.mat[0][1];
  local.y = dx * placement.mat[1][0] + dy * placement.mat[1][1];
  return local;
}

// The member under the point (the last drawn), or 0.
ObjectId MemberUnder(const Document& doc, const Object& o, const WorldPt& at);

bool Under(const Document& doc, const Object& o, const WorldPt& at) {
  if (o.type == kGroupNode || o.type == kParametricNode) return MemberUnder(doc, o, at) != 0;
  if (geom::Inside(doc, o, at)) return true;
  double d = 0;
  return geom::Distance(doc, o, at, d) && d <= kPickRadius;
}

ObjectId MemberUnder(const Document& doc, const Object& o, const WorldPt& at) {
  const WorldPt local = LocalPoint(o, at);
  std::vector<ObjectId> members = doc.ListOf(o.id, ListKind::Members);
  for (auto m = members.rbegin(); m != members.rend(); ++m) {
    const Object* mo = doc.Find(*m);
    if (mo && mo->visible && Under(doc, *mo, local)) return *m;
  }
  return 0;
}

class PickService final : public HostCounted<IPickService> {
 public:
  bool PickObject(const WorldPt3& point, bool searchInner, PickResult& out) override {
    out = PickResult{};
    Host& host = *Host::Current();
    Document& doc = host.Doc();
    WorldPt at;
    at.x = point.x;
    at.y = point.y;
    std::vector<ObjectId> members = doc.ListOf(doc.State().activeLayer, ListKind::Members);
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
      const Object* o = doc.Find(*it);
      if (!o || !o->visible || !Under(doc, *o, at)) continue;
      out.hit = Document::HandleOf(*it);
      if (searchInner && (o->type == kGroupNode || o->type == kParametricNode)) {
        if (ObjectId inner = MemberUnder(doc, *o, at)) {
          out.inner = Document::HandleOf(inner);
          out.inContainer = out.innerFound = true;
        }
      }
      State(host).log.push_back("pick (" + std::to_string(point.x) + "," + std::to_string(point.y) + ")");
      return true;
    }
    return false;
  }
  // Folder scope 1 is the active document; the stand-in knows no other.
  int32_t BuildResourceList(int16_t type, int16_t folderScope, int32_t& count) override {
    if (folderScope != kUtilityScopeDocument) {
      Host::Current()->Unimplemented("IHostUtilityService::BuildResourceList folder scope " +
                                     std::to_string(folderScope));
      count = 0;
      return 0;
    }
    return BuildDocumentResourceList(type, count);
  }
  bool HasViewMatrix(KDObjectHandle viewport) override {
    TransformMatrix m;
    if (!ViewportPlanRotation(viewport, m)) return false;
    const TransformMatrix identity;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 3; ++c)
        if (std::fabs(m.mat[r][c] - identity.mat[r][c]) > 1e-12) return true;
    return false;
  }
  bool GetViewMatrix(KDObjectHandle viewport, TransformMatrix& out) override {
    return ViewportPlanRotation(viewport, out);
  }
  // The stand-in's viewports are neither cut nor cropped: each shows the
  // whole model, so every point lies in the region of a viewport.
  bool IsInViewRegion(KDObjectHandle viewport, const WorldPt3& /*point*/) override {
    TransformMatrix unused;
    return ViewportPlanRotation(viewport, unused);
  }
};

Extensions::Entry* ExtensionOf(Host& host, KDObjectHandle object) {
  const Object* o = host.Doc().IsValid(object) ? host.Doc().Get(object) : nullptr;
  const Object* format = o && o->type == kParametricNode ? host.Doc().Find(o->definition) : nullptr;
  return format ? Extensions::Of(host).FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
}

IProviderSpecialGroups* SpecialGroupsOf(Host& host, ObjectId owner, Extensions::Entry** entry) {
  KDObjectHandle h = Document::HandleOf(owner);
  *entry = ExtensionOf(host, h);
  if (!*entry) return nullptr;
  return dynamic_cast<IProviderSpecialGroups*>(Extensions::Of(host).EventSink(**entry, IID_IProviderSpecialGroups));
}

void InstallObjectInteraction(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  static PickService pick;
  host.AddService(IID_IPickService, &pick);
  sdk.On<GetObjectTypeCapability>([](int16_t type) -> int32_t { return Taggable(type) ? 1 : 0; });
  sdk.On<BindTextToShape>([](KDObjectHandle text, KDObjectHandle shape, const WorldPt& anchor) {
    if (!Obj(text) || !Obj(shape)) return;
    State(*Host::Current()).bindings.push_back(Binding{Document::IdOf(text), Document::IdOf(shape), anchor});
  });
  sdk.On<IsUndoEventOpen>([]() { return Doc().EventOpen(); });
  sdk.On<GetClickedPoint3D>([](int16_t index, WorldPt3& out) {
    ToolState& tool = ToolState::Of(*Host::Current());
    if (index < 0 || size_t(index) >= tool.points.size()) return false;
    out = tool.points[size_t(index)];
    return true;
  });
  sdk.On<GetCurrentPoint3D>([](WorldPt3& out) {
    ToolState& tool = ToolState::Of(*Host::Current());
    if (tool.hasCurrent) out = tool.current;
    return tool.hasCurrent;
  });
  sdk.On<ClearHighlight>([]() { State(*Host::Current()).highlighted.clear(); });
  sdk.On<HighlightObject>([](KDObjectHandle object) {
    if (Obj(object)) State(*Host::Current()).highlighted.push_back(Document::IdOf(object));
  });
  sdk.On<EnterGroup>([](KDObjectHandle group) {
    Object* g = ObjOf(group, {kGroupNode});
    if (!g) return false;
    Host& host = *Host::Current();
    const ObjectId owner = g->links.list == ListKind::Aux ? g->links.owner : 0;
    // Before the host enters a plug-in object's group, the object's
    // special-groups provider prepares it, and may keep the host out.
    Extensions::Entry* entry = nullptr;
    if (IProviderSpecialGroups* groups = owner ? SpecialGroupsOf(host, owner, &entry) : nullptr) {
      ModuleScope scope(host, entry->module);
      if (!groups->OnEnterGroup(Document::HandleOf(owner))) return false;
    }
    InteractionState& state = State(host);
    state.editedGroup = g->id;
    state.editedOwner = owner;
    // The owner's update support hears that its layout is being edited (a
    // reshape with the layout detail).
    if (state.editedOwner) ReportObjectChanged(host, state.editedOwner, kReshapeLayoutEntered);
    return true;
  });
  // While a group is edited in place, new objects go into it.
  if (const auto* current = sdk.Get<GetCurrentContainer>()) {
    auto before = *current;
    sdk.On<GetCurrentContainer>([before]() {
      const InteractionState& state = State(*Host::Current());
      return state.editedGroup ? Document::HandleOf(state.editedGroup) : before();
    });
  }
  // A group becomes the group edited in place, a layer the active layer
  // (and no group is edited then).
  sdk.On<SetCurrentContainer>([](KDObjectHandle container) {
    Host& host = *Host::Current();
    const Object* c = host.Doc().Find(Document::IdOf(container));
    if (!c) return;
    InteractionState& state = State(host);
    if (c->type == kGroupNode) {
      state.editedGroup = c->id;
    } else if (c->type == kLayerNode) {
      state.editedGroup = state.editedOwner = 0;
      if (const auto* activate = host.SDK().Get<SetActiveLayer>()) (*activate)(container);
    }
  });
  sdk.On<ExitGroup>([]() {
    InteractionState& state = State(*Host::Current());
    state.editedGroup = state.editedOwner = 0;
  });
  // An item's id is its place in the menu, which the chosen-item message
  // carries back.
  sdk.On<AddContextMenuItem>([](void*, const TXString& text, const TXString& command) {
    InteractionState& state = State(*Host::Current());
    const int16_t id = int16_t(state.menu.size());
    state.menu.emplace_back(Text(text), Text(command));
    state.menuEnabled.push_back(true);
    return id;
  });
  sdk.On<AddContextMenuItem_2>([](void* menu, const TXString& text, const TXString& command, const TXString&) {
    return (*Host::Current()->SDK().Get<AddContextMenuItem>())(menu, text, command);
  });
  sdk.On<AddContextMenuEntry>(
      [](void*, const TXString& label, const TXString& command, const TXString&, bool enabled) {
        InteractionState& state = State(*Host::Current());
        state.menu.emplace_back(Text(label), Text(command));
        state.menuEnabled.push_back(enabled);
      });
  sdk.On<GetModifierKeys>([]() { return State(*Host::Current()).modifierKeys; });
  sdk.On<EnableModeBarGroup>([](int32_t group, bool enabled) {
    State(*Host::Current()).log.push_back("mode bar group " + std::to_string(group) + (enabled ? " on" : " off"));
  });
  // The mode's text, then the message under it when the tool gives one.
  sdk.On<SetToolHelpText>([](const TXString& mode, const TXString& message) {
    const std::string text = ToUtf8(Text(message));
    State(*Host::Current()).log.push_back("tool help " + ToUtf8(Text(mode)) + (text.empty() ? "" : ": " + text));
  });
  // Object property 1165: the type identifier of a plug-in object. An object
  // of a type this host does not know answers the identifier stored with it.
  if (const auto* previous = sdk.Get<GetObjectProperty>()) {
    auto before = *previous;
    sdk.On<GetObjectProperty>([before](KDObjectHandle h, int16_t property, void* value) {
      if (property == 1165 && value) {
        Host& host = *Host::Current();
        const Object* o = host.Doc().IsValid(h) ? host.Doc().Get(h) : nullptr;
        const int16_t id = o && o->type == kParametricNode ? TypeIDOf(host, *o) : int16_t(0);
        if (id != 0) {
          TaggedValueRecord r;
          r.type = kTaggedShort;
          std::memcpy(r.value, &id, sizeof id);
          std::memcpy(value, &r, sizeof r);
          return true;
        }
      }
      return before(h, property, value);
    });
  }
}
HostPart partObjectInteraction("object interaction", &InstallObjectInteraction, 3);

// ---------------------------------------------------------------------------
// Session commands.

KDObjectHandle Labelled(Session& s, const std::string& label) { return LabelledObject(s, label); }

// context-menu <object> [<item>]: the object's context menu is built; with
// an item (from 0) the scripted user chooses it. A disabled entry is listed
// as such and cannot be chosen.
int CmdContextMenu(Session& s, const std::vector<std::string>& args) {
  int32_t item = -1;
  KDObjectHandle object = args.empty() ? nullptr : Labelled(s, args[0]);
  if (!object || args.size() > 2 || (args.size() == 2 && !ParseInteger(args[1], item))) {
    s.Fail("usage: context-menu <object> [<item>]");
    return 1;
  }
  InteractionState& state = State(s.host);
  state.menu.clear();
  state.menuEnabled.clear();
  ObjectContextMenuEvent build(45, object);
  int menu = 0;
  build.fContextMenu = &menu;
  Extensions::Of(s.host).SendParametric(object, build);
  for (size_t i = 0; i < state.menu.size(); ++i)
    s.out << "menu item " << i << " \"" << ToUtf8(state.menu[i].first) << "\" (" << ToUtf8(state.menu[i].second) << ")"
          << (state.menuEnabled[i] ? "" : " disabled") << "\n";
  if (item >= 0) {
    if (size_t(item) >= state.menu.size()) {
      s.Fail("context-menu: no item " + std::to_string(item));
      return 1;
    }
    if (!state.menuEnabled[size_t(item)]) {
      s.Fail("context-menu: item " + std::to_string(item) + " is disabled");
      return 1;
    }
    ObjectContextMenuEvent run(46, object);
    run.fReserved = item;
    run.fContextMenu = &menu;
    Extensions::Of(s.host).SendParametric(object, run);
    s.out << "chose " << ToUtf8(state.menu[size_t(item)].second) << "\n";
  }
  return 0;
}


// edit-group: which group is being edited.
int CmdEditedGroup(Session& s, const std::vector<std::string>&) {
  InteractionState& state = State(s.host);
  if (!state.editedGroup) {
    s.out << "editing no group\n";
    return 0;
  }
  s.out << "editing group " << state.editedGroup << " of object " << state.editedOwner << "\n";
  return 0;
}

// exit-group: leaves the edited group; its owner is regenerated.
int CmdExitGroup(Session& s, const std::vector<std::string>&) {
  InteractionState& state = State(s.host);
  if (!state.editedGroup) {
    s.Fail("exit-group: no group is being edited");
    return 1;
  }
  const ObjectId owner = state.editedOwner, group = state.editedGroup;
  state.editedGroup = state.editedOwner = 0;
  Extensions::Entry* entry = nullptr;
  if (IProviderSpecialGroups* groups = owner ? SpecialGroupsOf(s.host, owner, &entry) : nullptr) {
    ModuleScope scope(s.host, entry->module);
    if (auto* hooks = dynamic_cast<ISpecialGroupsHooks*>(groups))
      hooks->OnExitGroup(Document::HandleOf(owner), Document::HandleOf(group));
  }
  if (owner) Extensions::Of(s.host).Recalculate(Document::HandleOf(owner));
  s.out << "left group " << group << "\n";
  return 0;
}

// text <label> <x> <y> <text...>: a text object at the point, in the group
// being edited when there is one.
int CmdText(Session& s, const std::vector<std::string>& args) {
  double x = 0, y = 0;
  if (args.size() < 4 || !ParseNumber(args[1], x) || !ParseNumber(args[2], y)) {
    s.Fail("usage: text <label> <x> <y> <text>");
    return 1;
  }
  std::string content = args[3];
  for (size_t i = 4; i < args.size(); ++i) content += " " + args[i];
  auto create = s.host.Routines().Get<YDFC::Routines::Info::CreateText>();
  WorldPt at;
  at.x = x;
  at.y = y;
  double value = 0;
  KDObjectHandle text = create ? create(TXString(FromUtf8(content)), at, false, &value) : nullptr;
  if (!text) {
    s.Fail("text: the host made no text");
    return 1;
  }
  Document& doc = s.host.Doc();
  if (ObjectId group = State(s.host).editedGroup; group && doc.Find(group)) {
    doc.Unlink(Document::IdOf(text));
    doc.LinkAtEnd(Document::IdOf(text), group, ListKind::Members);
  }
  Extensions::Of(s.host).named[args[0]] = text;
  s.out << "text " << args[0] << "\n";
  return 0;
}

// text-link <text> [<formula>]: the text palette of a text inside a data tag
// (the tag's text-link service): shows whether it is a field and its
// formula or value, or makes it a field computed from the formula.
int CmdTextLink(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle text = args.empty() ? nullptr : Labelled(s, args[0]);
  if (!text) {
    s.Fail("usage: text-link <text> [<formula>]");
    return 1;
  }
  const Registration* reg = s.host.FindRegistration(IID_IDatamarkTextLinkSupport);
  void* out = nullptr;
  if (!reg || s.host.Query(IID_IDatamarkTextLinkSupport, &out) != 0 || !out) {
    s.Fail("text-link: no module offers the text-link service");
    return 1;
  }
  auto* links = static_cast<IDatamarkTextLinkSupport*>(out);
  ModuleScope scope(s.host, reg->module);
  if (args.size() > 1) {
    std::string formula = args[1];
    for (size_t i = 2; i < args.size(); ++i) formula += " " + args[i];
    links->SetFieldFormula(text, TXString(FromUtf8(formula)));
  }
  s.out << "text " << args[0] << (links->IsInDatamark(text) ? " in a data tag" : " outside data tags")
        << (links->IsTextLinked(text) ? ", linked" : ", not linked") << ", formula \""
        << ToUtf8(Text(links->GetFieldFormula(text))) << "\", value \"" << ToUtf8(Text(links->GetFieldValue(text)))
        << "\"\n";
  links->Release();
  return 0;
}

// modifier-keys <bits>: the keys the scripted user holds.
int CmdModifierKeys(Session& s, const std::vector<std::string>& args) {
  int32_t keys = 0;
  if (args.size() != 1 || !ParseInteger(args[0], keys)) {
    s.Fail("usage: modifier-keys <bits>");
    return 1;
  }
  State(s.host).modifierKeys = keys;
  return 0;
}

// interaction: highlights, text bindings and the other calls seen so far.
int CmdInteraction(Session& s, const std::vector<std::string>&) {
  InteractionState& state = State(s.host);
  for (ObjectId id : state.highlighted) s.out << "highlighted " << id << "\n";
  for (const Binding& b : state.bindings)
    s.out << "text " << b.text << " bound to " << b.shape << " at (" << b.anchor.x << "," << b.anchor.y << ")\n";
  for (const std::string& line : state.log) s.out << line << "\n";
  return 0;
}

// rotate <object> <degrees> [<x> <y>]: the user turns an object (a session
// label or an object's name) about a
// point (its insertion point when none is given); a plug-in object whose
// type asks to be reset on rotation is recalculated, as after a move.
int CmdRotate(Session& s, const std::vector<std::string>& args) {
  double degrees = 0, x = 0, y = 0;
  if ((args.size() != 2 && args.size() != 4) || !ParseNumber(args[1], degrees) ||
      (args.size() == 4 && (!ParseNumber(args[2], x) || !ParseNumber(args[3], y)))) {
    s.Fail("usage: rotate <object> <degrees> [<x> <y>]");
    return 1;
  }
  const ObjectId id = SessionObject(s, args[0]);
  KDObjectHandle object = id ? Document::HandleOf(id) : nullptr;
  if (!object) {
    s.Fail("rotate: no object " + args[0]);
    return 1;
  }
  const Object* o = s.host.Doc().Get(object);
  WorldPt center{};
  if (args.size() == 4) {
    center.x = x;
    center.y = y;
  } else {
    center.x = o->matrix.mat[3][0];
    center.y = o->matrix.mat[3][1];
  }
  ModuleScope scope(s.host, nullptr);
  auto rotate = s.host.Routines().Get<YDFC::Routines::Info::RotateObject>();
  if (!rotate) {
    s.Fail("rotate: the host cannot rotate objects");
    return 1;
  }
  rotate(object, center, degrees);
  s.out << "rotated " << args[0] << "\n";
  Extensions::Entry* entry = ExtensionOf(s.host, object);
  auto* parametric = entry ? dynamic_cast<Yardlow::Extension::IExtensionParametric*>(entry->extension) : nullptr;
  bool onMove = false, onRotate = false;
  if (parametric) {
    ModuleScope module(s.host, entry->module);
    parametric->GetResetFlags(onMove, onRotate);
  }
  if (onRotate) s.out << "recalculated " << args[0] << ": " << Extensions::Of(s.host).Recalculate(object) << "\n";
  return 0;
}

SessionCommand rotateCmd("rotate", "rotate <object> <degrees> [<x> <y>]", &CmdRotate);
SessionCommand contextMenuCmd("context-menu", "context-menu <object> [<item>]", &CmdContextMenu);
SessionCommand editedGroupCmd("edit-group", "edit-group  the group being edited", &CmdEditedGroup);
SessionCommand exitGroupCmd("exit-group", "exit-group", &CmdExitGroup);
SessionCommand textCmd("text", "text <label> <x> <y> <text>", &CmdText);
SessionCommand textLinkCmd("text-link", "text-link <text> [<formula>]", &CmdTextLink);
SessionCommand modifierKeysCmd("modifier-keys", "modifier-keys <bits>", &CmdModifierKeys);
SessionCommand interactionCmd("interaction", "interaction", &CmdInteraction);

}  // namespace

int16_t PluginTypeID(const Document& doc, const Object& o) {
  if (o.type != kParametricNode) return 0;
  const Object* format = doc.Find(o.definition);
  if (!format) return 0;
  // The table's names folded once; the format's name once per question (it
  // is asked for every object a traversal meets).
  static const std::vector<std::pair<std::u16string, int16_t>> folded = [] {
    std::vector<std::pair<std::u16string, int16_t>> out;
    for (const TypeID& t : kTypeIDs) out.emplace_back(FoldCase(t.universalName), t.id);
    return out;
  }();
  const std::u16string name = FoldCase(format->name);
  for (const auto& [universal, id] : folded)
    if (name == universal) return id;
  return 0;
}

}  // namespace ydhost

// Object links and the object-update support protocol: the host keeps the
// links between objects, creates the modules' update supports and
// initialises them, collects the changes the modules and the scripted user
// make to objects, and once the outermost call into the modules has
// returned (before it draws again) tells each support of the changes of the
// objects it watches, of the objects linked to them and of the document
// notifications it subscribed to.
#include <cstdlib>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ISDK.h"
#include "ObjectUpdateSupport.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {

// The GeoRef XML of a layer kept as the copied objects' (CopiedGeoRef.cpp).
void KeepCopiedGeoRef(Host& host, KDObjectHandle layer);
namespace {

using namespace Yardlow::Extension;
using namespace routines;

struct Support {
  Module* module = nullptr;
  YDIID classID;
  IObjUpdateSupport* object = nullptr;
  bool installed = false;  // by a test: never released by the host
  std::set<int16_t> watched;
  std::set<uint32_t> notifications;
  std::set<uint32_t> dataTags;  // what the support's objects keep attached
  // An undo put the document's attached data back: the support hears it
  // (its slot 12) with the next delivery, so a running tool that copied
  // such data reads it again.
  bool restart = false;
};

struct PendingChange {
  ObjectId object;
  int32_t kind;
  WorldPt3 offset;
  int32_t detail;
  TransformMatrix transform{};  // kind 2
  ObjUpdateScale scale{};       // kind 5
  KDObjectHandle original = nullptr;  // kind 14
  std::vector<int32_t> sources{};     // kind 21: internal indices
};

// The data a change of its kind carries.
const void* DataOf(const PendingChange& c) {
  switch (c.kind) {
    case kObjChangeMoved:
    case kObjChangeTransformed: return nullptr;  // built where it is told
    case kObjChangeScaled: return &c.scale;
    case kObjChangeCreated: return &c.original;
    case kObjChangeRestored:
    case kObjChangeDefinitionRead: return nullptr;
    default: return &c.detail;
  }
}

struct UpdateState {
  std::vector<ObjectLink> allLinks;  // what ObjectLinks last collected
  std::map<std::u16string, int16_t> typeCodes;  // folded universal name -> code
  std::vector<std::unique_ptr<Support>> supports;
  std::set<std::pair<Module*, YDIID>> tried;  // kept after an unload, so a going module gets no new one
  std::vector<PendingChange> pending;
  std::vector<std::pair<uint32_t, intptr_t>> notices;
  std::vector<std::string> log;
  bool listening = false;
  std::map<std::u16string, YDIID> reshapeProviders;  // folded object name -> provider class
  // How deep the host is in telling the supports of an event.
  int telling = 0;
};
UpdateState& State(Host& host) { return PartStateOf<UpdateState>(host, "extensions.object-updates"); }

int16_t CodeOfName(Host& host, const std::u16string& name) {
  if (name.empty()) return 0;
  auto& codes = State(host).typeCodes;
  auto [it, made] = codes.emplace(FoldCase(name), int16_t(0));
  if (made) it->second = int16_t(codes.size());
  return it->second;
}

// The type code of an object: its plug-in type's, 0 for the host's own kinds.
int16_t CodeOfObject(Host& host, const Object& o) {
  if (o.type != kParametricNode) return 0;
  const Object* format = host.Doc().Find(o.definition);
  return format ? CodeOfName(host, format->name) : 0;
}

// ---------------------------------------------------------------------------
// The links.

// The links of an object live in the document, on the object they start
// from (its tagged array 'olnk', one item per link in the order they were
// made: the kind, then the object at the other end), so that undo reverts
// them, they go with a deleted object and the dumps show them.
constexpr OSType kLinksTag = MakeOSType("olnk");

ObjectLink LinkOf(ObjectId from, const TaggedItem& item) {
  ObjectLink link{from, 0, 0};
  if (item.bytes.size() == sizeof(int16_t) + sizeof(ObjectId)) {
    std::memcpy(&link.kind, item.bytes.data(), sizeof(int16_t));
    std::memcpy(&link.to, item.bytes.data() + sizeof(int16_t), sizeof(ObjectId));
  }
  return link;
}

std::vector<ObjectLink> LinksFrom(Host& host, ObjectId from) {
  std::vector<ObjectLink> out;
  const Object* o = host.Doc().Find(from);
  if (!o) return out;
  auto tagged = o->tagged.find(kLinksTag);
  if (tagged == o->tagged.end()) return out;
  for (const auto& [index, item] : tagged->second.items) out.push_back(LinkOf(from, item));
  return out;
}

bool AddObjectLink(Host& host, ObjectId from, int16_t kind, ObjectId to) {
  Document& doc = host.Doc();
  if (!doc.Find(from) || !doc.Find(to)) return false;
  for (const ObjectLink& l : LinksFrom(host, from))
    if (l.kind == kind && l.to == to) return true;
  auto& items = doc.Change(from).tagged[kLinksTag].items;
  const int32_t next = items.empty() ? 0 : items.rbegin()->first + 1;
  TaggedItem item;
  item.bytes.resize(sizeof(int16_t) + sizeof(ObjectId));
  std::memcpy(item.bytes.data(), &kind, sizeof(int16_t));
  std::memcpy(item.bytes.data() + sizeof(int16_t), &to, sizeof(ObjectId));
  items[next] = std::move(item);
  return true;
}

bool RemoveObjectLink(Host& host, ObjectId from, int16_t kind, ObjectId to) {
  Document& doc = host.Doc();
  const Object* o = doc.Find(from);
  if (!o) return false;
  auto tagged = o->tagged.find(kLinksTag);
  if (tagged == o->tagged.end()) return false;
  for (const auto& [index, item] : tagged->second.items) {
    ObjectLink l = LinkOf(from, item);
    if (l.kind != kind || l.to != to) continue;
    const int32_t key = index;
    Object& changed = doc.Change(from);
    changed.tagged[kLinksTag].items.erase(key);
    if (changed.tagged[kLinksTag].items.empty()) changed.tagged.erase(kLinksTag);
    return true;
  }
  return false;
}

class LinkSupport final : public HostCounted<IObjectLinkSupport> {
 public:
  bool AddLink(KDObjectHandle from, int16_t kind, KDObjectHandle to) override {
    Object* a = Obj(from);
    Object* b = Obj(to);
    if (!a || !b) return false;
    return AddObjectLink(*Host::Current(), a->id, kind, b->id);
  }
  bool RemoveLink(KDObjectHandle from, int16_t kind, KDObjectHandle to) override {
    return RemoveObjectLink(*Host::Current(), Document::IdOf(from), kind, Document::IdOf(to));
  }
};

// ---------------------------------------------------------------------------
// The host objects the supports are handed.

void Unused(const char* what) { Host::Current()->Unimplemented(std::string("object update: ") + what); }

std::string Code4(uint32_t code) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((code >> shift) & 0xFF);
  return s;
}

class RegistrationContext final : public IObjUpdateSupportInit {
 public:
  RegistrationContext(Host& host, Support& support) : fHost(host), fSupport(support) {}
  int32_t Slot0() override { return Unused("set-up slot 0"), 0; }
  // Registering a type and watching its changes come to the same here: a
  // support hears of the changes of every type it names.
  int16_t WatchParametric(const TXString& name) override {
    int16_t code = CodeOfName(fHost, Text(name));
    if (code) fSupport.watched.insert(code);
    return code;
  }
  void BindReshapeProvider(const TXString& name, const YDIID& providerClass) override {
    State(fHost).reshapeProviders[FoldCase(Text(name))] = providerClass;
    State(fHost).log.push_back("bind reshape " + ToUtf8(Text(name)));
  }
  int16_t WatchParametricChanges(const TXString& name) override { return WatchParametric(name); }
  int32_t Slot4() override { return Unused("set-up slot 4"), 0; }
  int32_t Slot5() override { return Unused("set-up slot 5"), 0; }
  int32_t Slot6() override { return Unused("set-up slot 6"), 0; }
  int32_t WatchNotification(uint32_t code) override {
    fSupport.notifications.insert(code);
    return 0;
  }
#define YD_UNUSED_SLOT(n) \
  int32_t Slot##n() override { return Unused("set-up slot " #n), 0; }
  YD_UNUSED_SLOT(8) YD_UNUSED_SLOT(9) YD_UNUSED_SLOT(10) YD_UNUSED_SLOT(11) YD_UNUSED_SLOT(12) YD_UNUSED_SLOT(13)
  YD_UNUSED_SLOT(14) YD_UNUSED_SLOT(15) YD_UNUSED_SLOT(16) YD_UNUSED_SLOT(17) YD_UNUSED_SLOT(18) YD_UNUSED_SLOT(19)
  YD_UNUSED_SLOT(20) YD_UNUSED_SLOT(21) YD_UNUSED_SLOT(22)
#undef YD_UNUSED_SLOT
  int32_t EndRegistration() override { return 0; }
  int32_t RegisterDataTag(uint32_t tag) override {
    fSupport.dataTags.insert(tag);
    State(fHost).log.push_back("data tag " + fSupport.module->name + ": " + Code4(tag));
    return 0;
  }

 private:
  Host& fHost;
  Support& fSupport;
};

#define YD_UNUSED_CONTEXT_SLOTS(what)                                                                            \
  YD_UNUSED_SLOT(what, 0) YD_UNUSED_SLOT(what, 1) YD_UNUSED_SLOT(what, 2) YD_UNUSED_SLOT(what, 3)                \
  YD_UNUSED_SLOT(what, 4) YD_UNUSED_SLOT(what, 5) YD_UNUSED_SLOT(what, 6) YD_UNUSED_SLOT(what, 7)                \
  YD_UNUSED_SLOT(what, 8) YD_UNUSED_SLOT(what, 9) YD_UNUSED_SLOT(what, 10) YD_UNUSED_SLOT(what, 13)              \
  YD_UNUSED_SLOT(what, 14) YD_UNUSED_SLOT(what, 15) YD_UNUSED_SLOT(what, 16)
#define YD_UNUSED_SLOT(what, n) \
  int32_t Slot##n() override { return Unused(what " slot " #n), 0; }

// The event context of a change: the object and its kind number.
class ChangeContext final : public IObjUpdateSupportContext {
 public:
  ChangeContext(ObjectId object, int16_t type) : fObject(object), fType(type) {}
  YD_UNUSED_CONTEXT_SLOTS("change context")
  KDObjectHandle GetObject() override { return Document::HandleOf(fObject); }
  int16_t GetObjectType() override { return fType; }
  void GetNotification(uint32_t& code, intptr_t& data) override {
    Unused("change context: notification");
    code = 0;
    data = 0;
  }

 private:
  ObjectId fObject;
  int16_t fType;
};

// The event context of a notification: its code and data word.
class Notification final : public IObjUpdateSupportContext {
 public:
  Notification(uint32_t code, intptr_t data) : fCode(code), fData(data) {}
  YD_UNUSED_CONTEXT_SLOTS("notification")
  KDObjectHandle GetObject() override { return Unused("notification: object"), nullptr; }
  int16_t GetObjectType() override { return Unused("notification: kind"), 0; }
  void GetNotification(uint32_t& code, intptr_t& data) override {
    code = fCode;
    data = fData;
  }

 private:
  uint32_t fCode;
  intptr_t fData;
};
#undef YD_UNUSED_SLOT
#undef YD_UNUSED_CONTEXT_SLOTS

// ---------------------------------------------------------------------------
// Creating the supports and delivering.

// While a support is told of an event (a change, a notification, a paste),
// the regenerations it asks for are part of its answer, not changes of their
// own: told again, a support that regenerates an object when the object is
// regenerated would do so at every event from then on.
class Telling {
 public:
  explicit Telling(UpdateState& state) : fState(state) { ++fState.telling; }
  ~Telling() { --fState.telling; }
  Telling(const Telling&) = delete;
  Telling& operator=(const Telling&) = delete;

 private:
  UpdateState& fState;
};

void CreateSupports(Host& host) {
  UpdateState& state = State(host);
  for (const Registration& reg : host.Registrations()) {
    if (reg.kind != IID_ExtensionKindObjectUpdate || state.tried.count({reg.module, reg.classID})) continue;
    state.tried.insert({reg.module, reg.classID});
    IYDUnknown* object = host.CreateExtension(reg.classID);
    if (!object) continue;
    auto* update = dynamic_cast<IObjUpdateSupport*>(object);
    if (!update) {
      host.Violation("class " + GuidText(reg.classID) + " of " + reg.module->name + " is no object-update support");
      ModuleScope scope(host, reg.module);
      object->Release();
      continue;
    }
    auto support = std::make_unique<Support>();
    support->module = reg.module;
    support->classID = reg.classID;
    support->object = update;
    RegistrationContext context(host, *support);
    int32_t answer;
    {
      ModuleScope scope(host, reg.module);
      answer = update->Init(&context);
    }
    state.log.push_back("init " + reg.module->name + ": " + std::to_string(answer));
    state.supports.push_back(std::move(support));
  }
}

// The supports whose attached data an undo may have put back.
void TellRestarts(Host& host) {
  UpdateState& state = State(host);
  for (size_t i = 0; i < state.supports.size(); ++i) {
    Support& s = *state.supports[i];
    if (!s.restart) continue;
    s.restart = false;
    {
      ModuleScope scope(host, s.module);
      Telling telling(state);
      s.object->Slot12();
    }
    state.log.push_back("restart " + s.module->name);
  }
}

bool RestartsDue(const UpdateState& state) {
  for (const auto& s : state.supports)
    if (s->restart) return true;
  return false;
}

void Deliver(Host& host) {
  UpdateState& state = State(host);
  CreateSupports(host);
  TellRestarts(host);
  if (state.supports.empty()) {
    state.pending.clear();
    state.notices.clear();
    return;
  }
  std::vector<PendingChange> changes;
  changes.swap(state.pending);
  std::vector<std::pair<uint32_t, intptr_t>> notices;
  notices.swap(state.notices);
  Document& doc = host.Doc();
  // One notice per object and kind: the moves of one call add up.
  std::vector<PendingChange> merged;
  for (const PendingChange& c : changes) {
    // Moves add up and a reshape is told once; transformations, scale
    // changes, copies and restores are each told as they came.
    // The entry into an object's layout is told apart from its reshapes.
    const auto layoutEntry = [](const PendingChange& p) {
      return p.kind == kObjChangeReshaped && p.detail == kReshapeLayoutEntered;
    };
    const bool merges = (c.kind == kObjChangeMoved || c.kind == kObjChangeReshaped) && !layoutEntry(c);
    auto same = !merges ? merged.end()
                        : std::find_if(merged.begin(), merged.end(), [&](const PendingChange& m) {
                            return m.object == c.object && m.kind == c.kind && !layoutEntry(m);
                          });
    if (same == merged.end()) {
      merged.push_back(c);
    } else {
      same->offset.x += c.offset.x;
      same->offset.y += c.offset.y;
      same->offset.z += c.offset.z;
    }
  }
  auto send = [&](Support& s, ObjectId target, const PendingChange& c, bool notice) {
    const Object* o = doc.Find(target);
    if (!o) return;
    int16_t code = CodeOfObject(host, *o);
    if (!code || !s.watched.count(code)) return;
    ChangeContext context(target, code);
    ObjUpdateChange change;
    change.kind = c.kind;
    change.data = DataOf(c);
    // A move is told as the transformation it is, in the host's block.
    ObjUpdateTransform moved;
    if (c.kind == kObjChangeMoved) moved = ObjUpdateTransform::Move(c.offset);
    if (c.kind == kObjChangeTransformed) moved = ObjUpdateTransform(c.transform);
    if (c.kind == kObjChangeMoved || c.kind == kObjChangeTransformed) change.data = &moved;
    ObjUpdateSources sources;
    if (c.kind == kObjChangeGenerated) {
      sources.count = int64_t(c.sources.size());
      sources.indices = c.sources.data();
      change.data = &sources;
    }
    {
      ModuleScope scope(host, s.module);
      Telling telling(state);
      if (notice)
        s.object->OnObjectNotice(&context, change);
      else
        s.object->OnObjectChange(&context, change);
    }
    state.log.push_back(std::string(notice ? "notice " : "change ") + s.module->name + ": object " +
                        std::to_string(target) + " kind " + std::to_string(c.kind) +
                        (notice ? " after object " + std::to_string(c.object) : ""));
  };
  for (const PendingChange& c : merged) {
    if (!doc.Find(c.object)) continue;
    // A restore is an event of the object, told as a notice.
    for (auto& s : state.supports) send(*s, c.object, c, c.kind == kObjChangeRestored);
    if (c.kind == kObjChangeRestored) continue;
    for (const ObjectLink& link : LinksFrom(host, c.object))
      for (auto& s : state.supports) send(*s, link.to, c, true);
  }
  for (const auto& [code, data] : notices)
    for (auto& s : state.supports) {
      if (!s->notifications.count(code)) continue;
      Notification n(code, data);
      {
        ModuleScope scope(host, s->module);
        Telling telling(state);
        s->object->OnNotification(&n);
      }
      state.log.push_back("notification " + s->module->name + ": " + Code4(code));
    }
}

void Forget(Host& host, Module* module) {
  UpdateState& state = State(host);
  // A going module gets no new support.
  for (const Registration& reg : module->registrations) state.tried.insert({module, reg.classID});
  for (auto it = state.supports.begin(); it != state.supports.end();) {
    if ((*it)->module != module) {
      ++it;
      continue;
    }
    if (!(*it)->installed) {
      ModuleScope scope(host, module);
      (*it)->object->Release();
    }
    it = state.supports.erase(it);
  }
}

// ---------------------------------------------------------------------------
// The routines that change objects report the change.

template <class Info, class Fn = typename Info::Fn>
struct Reporting;
template <class Info, class R, class... A>
struct Reporting<Info, R (*)(KDObjectHandle, A...)> {
  static inline R (*before)(KDObjectHandle, A...) = nullptr;
  static inline void (*report)(KDObjectHandle, A...) = nullptr;
  static R Call(KDObjectHandle object, A... args) {
    if constexpr (std::is_void_v<R>) {
      before(object, args...);
      report(object, args...);
    } else {
      R answer = before(object, args...);
      report(object, args...);
      return answer;
    }
  }
  static void Install(Host& host, void (*reportWith)(KDObjectHandle, A...)) {
    auto existing = host.Routines().Get<Info>();
    if (!existing) return;
    if (!before) before = existing;
    report = reportWith;
    host.Routines().Set<Info>(&Call);
  }
};

// The rotation about c by an angle in degrees, as a transformation of row
// vectors (p' = p.x u + p.y v + p.z w + offset).
TransformMatrix RotationAbout(const WorldPt& c, double degrees) {
  const double a = degrees * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
  TransformMatrix m;
  m.mat[0][0] = cs, m.mat[0][1] = sn;
  m.mat[1][0] = -sn, m.mat[1][1] = cs;
  m.mat[3][0] = c.x - (c.x * cs - c.y * sn);
  m.mat[3][1] = c.y - (c.x * sn + c.y * cs);
  return m;
}

// Routines whose report needs what stood before the call or what it made.
template <class Info>
struct Wrapped {
  static inline typename Info::Fn before = nullptr;
};
template <class Info>
void InstallWrapped(Host& host, typename Info::Fn wrapper) {
  auto existing = host.Routines().Get<Info>();
  if (!existing) return;
  if (!Wrapped<Info>::before) Wrapped<Info>::before = existing;
  host.Routines().Set<Info>(wrapper);
}

KDObjectHandle DuplicateReporting(KDObjectHandle object) {
  KDObjectHandle copy = Wrapped<YDFC::Routines::Info::DuplicateObject>::before(object);
  if (Host* h = Host::Current(); h && copy) ReportObjectCopied(*h, Document::IdOf(copy), object);
  return copy;
}

void SetLayerScaleReporting(KDObjectHandle layer, double scale) {
  namespace Info = YDFC::Routines::Info;
  double old = 0;
  auto get = Host::Current() ? Host::Current()->Routines().Get<Info::GetLayerScale>() : nullptr;
  if (get) get(layer, &old);
  Wrapped<Info::SetLayerScale>::before(layer, scale);
  double now = 0;
  if (get) get(layer, &now);
  Host* h = Host::Current();
  if (!h || !(old > 0) || now == old) return;
  for (ObjectId id : h->Doc().ListOf(Document::IdOf(layer), ListKind::Members)) {
    PendingChange c{id, kObjChangeScaled, WorldPt3{}, 0};
    c.scale.a = now;
    c.scale.b = old;
    State(*h).pending.push_back(c);
  }
}

void Moved(KDObjectHandle object, double dx, double dy, double dz) {
  if (Host* host = Host::Current()) ReportObjectMoved(*host, Document::IdOf(object), WorldPt3{dx, dy, dz});
}

// Whether the container new objects go into is a plug-in object's path or
// profile group, entered for editing in place.
bool EditingObjectLayout(Host& host) {
  const auto* current = host.SDK().Get<YDFC::SDKOps::GetCurrentContainer>();
  const Object* container = current ? host.Doc().Find(Document::IdOf((*current)())) : nullptr;
  return container && geom::IsPathOrProfileGroup(*container);
}

void InstallObjectUpdates(Host& host) {
  static LinkSupport links;
  host.AddService(IID_IObjectLinkSupport, &links);
  using namespace YDFC::SDKOps;
  host.SDK().On<GetObjectLinkCount>([](KDObjectHandle object) -> int16_t {
    Object* o = Obj(object);
    return o ? int16_t(std::min<size_t>(LinksFrom(*Host::Current(), o->id).size(), INT16_MAX)) : 0;
  });
  host.SDK().On<GetObjectLink>([](KDObjectHandle object, int16_t index, int16_t& kind, int32_t& second) -> KDObjectHandle {
    kind = 0;
    second = 0;
    Object* o = Obj(object);
    if (!o || index < 0) return nullptr;
    std::vector<ObjectLink> all = LinksFrom(*Host::Current(), o->id);
    if (size_t(index) >= all.size()) return nullptr;
    kind = all[size_t(index)].kind;
    return Doc().Find(all[size_t(index)].to) ? Document::HandleOf(all[size_t(index)].to) : nullptr;
  });
  using namespace YDFC::Routines;
  Reporting<Info::MoveObject>::Install(host, [](KDObjectHandle o, double* dx, double* dy) {
    Moved(o, dx ? *dx : 0, dy ? *dy : 0, 0);
  });
  Reporting<Info::MoveObject3D>::Install(host, [](KDObjectHandle o, double* dx, double* dy, double* dz) {
    Moved(o, dx ? *dx : 0, dy ? *dy : 0, dz ? *dz : 0);
  });
  Reporting<Info::ResetObject>::Install(host, [](KDObjectHandle o) {
    Host* h = Host::Current();
    if (h && State(*h).telling == 0) ReportObjectChanged(*h, Document::IdOf(o), 2);
  });
  Reporting<Info::RotateObject>::Install(host, [](KDObjectHandle o, const WorldPt& c, double degrees) {
    if (Host* h = Host::Current()) ReportObjectTransformed(*h, Document::IdOf(o), RotationAbout(c, degrees));
  });
  // A placement set by a module (its own regeneration or a network's update
  // as often as not) is a change of place, not a transformation the user
  // made: modules that react to transformations would answer their own.
  Reporting<Info::SetEntityMatrix>::Install(host, [](KDObjectHandle o, const TransformMatrix&, bool) {
    if (Host* h = Host::Current()) ReportObjectChanged(*h, Document::IdOf(o), 0);
  });
  InstallWrapped<Info::DuplicateObject>(host, &DuplicateReporting);
  InstallWrapped<Info::SetLayerScale>(host, &SetLayerScaleReporting);
  UpdateState& state = State(host);
  if (!state.listening) {
    state.listening = true;
    Host* h = &host;
    host.AddIdleListener([h]() {
      // The supports are made when there is first something to tell.
      UpdateState& s = State(*h);
      // After the changes of one event the supports hear that it is over;
      // while the user edits an object's layout in place the event has not
      // come back to the drawing, and it is told once they leave the layout.
      if (!s.pending.empty() && !EditingObjectLayout(*h)) s.notices.emplace_back(MakeOSType("AFTE"), 0);
      if (!s.pending.empty() || !s.notices.empty() || RestartsDue(s)) Deliver(*h);
    });
    host.AddUnloadListener([h](Module* module) { Forget(*h, module); });
  }
}
HostPart partObjectUpdates("object updates", &InstallObjectUpdates, 3);

// ---------------------------------------------------------------------------
// Session commands.

ObjectId Named(Session& s, const std::string& label) { return SessionObject(s, label); }

// link <from> <kind> <to>: what the link service does for a module.
int CmdLink(Session& s, const std::vector<std::string>& args) {
  int32_t kind = 0;
  if (args.size() != 3 || !ParseInteger(args[1], kind)) {
    s.Fail("usage: link <from> <kind> <to>");
    return 1;
  }
  ObjectId from = Named(s, args[0]), to = Named(s, args[2]);
  if (!from || !to) {
    s.Fail("link: no object named " + (from ? args[2] : args[0]));
    return 1;
  }
  AddObjectLink(s.host, from, int16_t(kind), to);
  s.out << "linked " << args[0] << " " << kind << " " << args[2] << "\n";
  return 0;
}

// move <object> <dx> <dy> [dz]: the scripted user drags an object.
int CmdMove(Session& s, const std::vector<std::string>& args) {
  double dx = 0, dy = 0, dz = 0;
  if ((args.size() != 3 && args.size() != 4) || !ParseNumber(args[1], dx) || !ParseNumber(args[2], dy) ||
      (args.size() == 4 && !ParseNumber(args[3], dz))) {
    s.Fail("usage: move <object> <dx> <dy> [dz]");
    return 1;
  }
  ObjectId id = Named(s, args[0]);
  if (!id) {
    s.Fail("move: no object named " + args[0]);
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  auto move = s.host.Routines().Get<YDFC::Routines::Info::MoveObject3D>();
  if (!move) {
    s.Fail("move: the host cannot move objects");
    return 1;
  }
  move(Document::HandleOf(id), &dx, &dy, &dz);
  s.out << "moved " << args[0] << "\n";
  return 0;
}

// notify <code> [data]: a document notification ('DOCC', ...).
int CmdNotify(Session& s, const std::vector<std::string>& args) {
  int32_t data = 0;
  if (args.empty() || args.size() > 2 || args[0].size() != 4 || (args.size() == 2 && !ParseInteger(args[1], data))) {
    s.Fail("usage: notify <four-character code> [data]");
    return 1;
  }
  uint32_t code = 0;
  for (char c : args[0]) code = (code << 8) | uint8_t(c);
  ModuleScope scope(s.host, nullptr);
  ReportNotification(s.host, code, data);
  return 0;
}

// made-from <object> <source>...: the host made the object from the others
// (as its join, split and conversion commands do); the supports hear it as
// generated, with the sources' internal indices.
int CmdMadeFrom(Session& s, const std::vector<std::string>& args) {
  if (args.size() < 2) {
    s.Fail("usage: made-from <object> <source>...");
    return 1;
  }
  std::vector<ObjectId> ids;
  for (const std::string& label : args) {
    ObjectId id = Named(s, label);
    if (!id) {
      s.Fail("made-from: no object named " + label);
      return 1;
    }
    ids.push_back(id);
  }
  const ObjectId made = ids.front();
  ids.erase(ids.begin());
  if (std::find(ids.begin(), ids.end(), made) != ids.end()) {
    s.Fail("made-from: an object is not made from itself");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  ReportObjectGenerated(s.host, made, ids);
  s.out << args[0] << " made from " << ids.size() << (ids.size() == 1 ? " object\n" : " objects\n");
  return 0;
}

// update-log: what the supports were told, in order.
int CmdUpdateLog(Session& s, const std::vector<std::string>&) {
  for (const auto& line : UpdateLog(s.host)) s.out << line << "\n";
  return 0;
}

// paste <object>... [as <label>...]: the user copies the objects and pastes
// them: each is duplicated (each copy told as made, kind 14), the supports get
// the clip action with the copies, then the paste notification 'Pste'.
int CmdPaste(Session& s, const std::vector<std::string>& args) {
  std::vector<std::string> sources, labels;
  std::string into;
  bool naming = false, target = false;
  for (const std::string& a : args) {
    if (target) {
      into = a;
      target = false;
      continue;
    }
    if (a == "into" && !naming && into.empty()) {
      target = true;
      continue;
    }
    if (a == "as" && !naming) {
      naming = true;
      continue;
    }
    (naming ? labels : sources).push_back(a);
  }
  if (sources.empty() || target || (naming && labels.size() != sources.size())) {
    s.Fail("usage: paste <object>... [into <layer>] [as <label>...]");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  Document& doc = s.host.Doc();
  ObjectId layer = 0;
  if (!into.empty()) {
    layer = Named(s, into);
    const Object* l = layer ? doc.Find(layer) : nullptr;
    if (!l || l->type != kLayerNode) {
      s.Fail("paste: no layer " + into);
      return 1;
    }
  }
  // The copy: the sources are what is selected, the supports hear 'CyCt' at
  // once, and the host keeps the GeoRef XML of their layer (variable 6705).
  std::vector<ObjectId> ids;
  for (const std::string& label : sources) {
    ObjectId id = Named(s, label);
    if (!id) {
      s.Fail("paste: cannot copy " + label);
      return 1;
    }
    ids.push_back(id);
  }
  for (ObjectId id = 1; id < ObjectId(doc.SlotCount()); ++id)
    if (const Object* o = doc.Find(id); o && o->selected) doc.Change(id).selected = false;
  for (ObjectId id : ids) doc.Change(id).selected = true;
  CreateSupports(s.host);
  ReportNotification(s.host, MakeOSType("CyCt"), 0);
  Deliver(s.host);
  KeepCopiedGeoRef(s.host, Document::HandleOf(doc.Find(ids.front())->links.owner));
  auto duplicate = s.host.Routines().Get<YDFC::Routines::Info::DuplicateObject>();
  std::vector<KDObjectHandle> copies;
  for (size_t i = 0; i < ids.size(); ++i) {
    KDObjectHandle copy = duplicate ? duplicate(Document::HandleOf(ids[i])) : nullptr;
    if (!copy) {
      s.Fail("paste: cannot copy " + sources[i]);
      return 1;
    }
    copies.push_back(copy);
    if (naming) Extensions::Of(s.host).named[labels[i]] = copy;
  }
  // The paste: the copies go into the target layer and are what is selected.
  for (ObjectId id : ids) doc.Change(id).selected = false;
  for (KDObjectHandle copy : copies) {
    ObjectId id = Document::IdOf(copy);
    if (layer) {
      doc.Unlink(id);
      doc.LinkAtEnd(id, layer, ListKind::Members);
    }
    doc.Change(id).selected = true;
  }
  UpdateState& state = State(s.host);
  ObjUpdateClipAction clip;
  clip.action = 1;
  clip.count = int32_t(copies.size());
  clip.objects = copies.data();
  for (auto& support : state.supports) {
    int32_t answer;
    {
      ModuleScope inModule(s.host, support->module);
      Telling telling(state);
      answer = support->object->OnClipAction(&clip);
    }
    state.log.push_back("clip action " + support->module->name + ": " + std::to_string(answer));
  }
  ReportNotification(s.host, MakeOSType("Pste"), 0);
  s.out << "pasted " << copies.size() << "\n";
  return 0;
}

// delete <object>...: the user selects the objects and deletes them, in one
// undo step; the supports hear of each before it goes, while the others are
// still there and selected.
int CmdDelete(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: delete <object>...");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  Document& doc = s.host.Doc();
  std::vector<ObjectId> ids;
  for (const std::string& label : args) {
    const ObjectId id = Named(s, label);
    if (!id || !doc.Find(id)) {
      s.Fail("delete: no object " + label);
      return 1;
    }
    ids.push_back(id);
  }
  for (ObjectId id = 1; id < ObjectId(doc.SlotCount()); ++id)
    if (const Object* o = doc.Find(id); o && o->selected) doc.Change(id).selected = false;
  for (ObjectId id : ids) doc.Change(id).selected = true;
  auto record = s.host.Routines().Get<YDFC::Routines::Info::RecordObjectBeforeDelete>();
  auto remove = s.host.Routines().Get<YDFC::Routines::Info::DeleteObject>();
  doc.BeginUndoEvent(21);
  size_t deleted = 0;
  for (ObjectId id : ids) {
    if (!doc.Find(id)) continue;
    record(Document::HandleOf(id));
    remove(Document::HandleOf(id), true);
    deleted += doc.Find(id) ? 0 : 1;
  }
  doc.EndUndoEvent();
  s.out << "deleted " << deleted << "\n";
  return 0;
}

// style-tool <style definition>: the user starts a tool from a style; the
// first support that takes the style names the tool, which then runs.
int CmdStyleTool(Session& s, const std::vector<std::string>& args) {
  ObjectId style = args.size() == 1 ? Named(s, args[0]) : 0;
  if (!style) {
    s.Fail("usage: style-tool <style definition>");
    return 1;
  }
  CreateSupports(s.host);
  UpdateState& state = State(s.host);
  for (auto& support : state.supports) {
    TXString tool;
    bool taken;
    {
      ModuleScope inModule(s.host, support->module);
      taken = support->object->PrepareToolForStyle(Document::HandleOf(style), tool);
    }
    state.log.push_back("style " + support->module->name + ": " + (taken ? ToUtf8(Text(tool)) : "declined"));
    if (!taken) continue;
    ToolSession& session = Extensions::Of(s.host).Tool();
    const bool started = session.Begin(Text(tool));
    s.out << "style-tool " << args[0] << ": " << ToUtf8(Text(tool)) << (started ? " started" : " (no such tool)")
          << "\n";
    return 0;
  }
  s.out << "style-tool " << args[0] << ": no support takes the style\n";
  return 0;
}

SessionCommand pasteCmd("paste", "paste <object>... [into <layer>] [as <label>...]", &CmdPaste);
SessionCommand deleteCmd("delete", "delete <object>...", &CmdDelete);
SessionCommand styleToolCmd("style-tool", "style-tool <style definition>", &CmdStyleTool);

// convert-param <object> <parameter> <value>: the host shows a parameter of
// an object in the document's units; the first support that converts it
// answers.
int CmdConvertParam(Session& s, const std::vector<std::string>& args) {
  ObjectId object = args.size() == 3 ? Named(s, args[0]) : 0;
  double value = 0;
  char* end = nullptr;
  if (object) value = std::strtod(args[2].c_str(), &end);
  if (!object || end == args[2].c_str() || *end) {
    s.Fail("usage: convert-param <object> <parameter> <value>");
    return 1;
  }
  CreateSupports(s.host);
  UpdateState& state = State(s.host);
  for (auto& support : state.supports) {
    double converted = value;
    bool taken;
    {
      ModuleScope inModule(s.host, support->module);
      taken = support->object->ConvertParamValue(converted, Document::HandleOf(object), TXString(args[1].c_str()));
    }
    if (!taken) continue;
    s.out << "convert-param " << args[0] << " " << args[1] << ": " << converted << "\n";
    return 0;
  }
  s.out << "convert-param " << args[0] << " " << args[1] << ": not converted\n";
  return 0;
}
SessionCommand convertParamCmd("convert-param", "convert-param <object> <parameter> <value>", &CmdConvertParam);
SessionCommand linkCmd("link", "link <from> <kind> <to>", &CmdLink);
SessionCommand madeFromCmd("made-from", "made-from <object> <source>...", &CmdMadeFrom);
SessionCommand moveCmd("move", "move <object> <dx> <dy> [dz]", &CmdMove);
SessionCommand notifyCmd("notify", "notify <code> [data]", &CmdNotify);
SessionCommand updateLogCmd("update-log", "update-log", &CmdUpdateLog);

}  // namespace

namespace {
KDObjectHandle FindLabelled(Session& s, const std::string& label) {
  auto& named = Extensions::Of(s.host).named;
  auto it = named.find(label);
  return it != named.end() && s.host.Doc().IsValid(it->second) ? it->second : nullptr;
}
}  // namespace

KDObjectHandle LabelledObject(Session& s, const std::string& label) {
  KDObjectHandle object = FindLabelled(s, label);
  if (!object) s.NoteUnknownLabel(label);
  return object;
}

ObjectId SessionObject(Session& s, const std::string& label) {
  auto& labels = Extensions::Of(s.host).named;
  auto it = labels.find(label);
  if (it != labels.end()) return Document::IdOf(it->second);
  const ObjectId named = s.host.Doc().FindNamed(FromUtf8(label));
  if (!named) s.NoteUnknownLabel(label);
  return named;
}

void ReportObjectMoved(Host& host, ObjectId object, const WorldPt3& offset) {
  if (object) State(host).pending.push_back(PendingChange{object, kObjChangeMoved, offset, 0});
}
void ReportObjectChanged(Host& host, ObjectId object, int32_t detail) {
  if (object) State(host).pending.push_back(PendingChange{object, kObjChangeReshaped, WorldPt3{}, detail});
}
void ReportNotification(Host& host, uint32_t code, intptr_t data) { State(host).notices.emplace_back(code, data); }
void ReportObjectTransformed(Host& host, ObjectId object, const TransformMatrix& applied) {
  if (!object) return;
  PendingChange c{object, kObjChangeTransformed, WorldPt3{}, 0};
  c.transform = applied;
  State(host).pending.push_back(c);
}
void ReportObjectCopied(Host& host, ObjectId copy, KDObjectHandle original) {
  if (!copy) return;
  // The copy is told it is a duplicate first, then that it was made.
  State(host).pending.push_back(PendingChange{copy, kObjChangeDuplicated, WorldPt3{}, 1});
  PendingChange c{copy, kObjChangeCreated, WorldPt3{}, 0};
  c.original = original;
  State(host).pending.push_back(c);
}
void ReportDefinitionChanged(Host& host, ObjectId object) {
  if (object) State(host).pending.push_back(PendingChange{object, kObjChangeDefinitionRead, WorldPt3{}, 0});
}
void ReportObjectGenerated(Host& host, ObjectId object, const std::vector<ObjectId>& sources) {
  if (!object) return;
  PendingChange c{object, kObjChangeGenerated, WorldPt3{}, 0};
  for (ObjectId source : sources) c.sources.push_back(int32_t(source));
  State(host).pending.push_back(c);
}
void TellObjectDeleting(Host& host, ObjectId object) {
  const Object* o = host.Doc().Find(object);
  const int16_t code = o ? CodeOfObject(host, *o) : 0;
  if (!code) return;
  CreateSupports(host);
  UpdateState& state = State(host);
  // A support may delete objects itself: the list is walked by index.
  for (size_t i = 0; i < state.supports.size(); ++i) {
    Support& s = *state.supports[i];
    if (!s.watched.count(code) || !host.Doc().Find(object)) continue;
    ChangeContext context(object, code);
    ObjUpdateChange change;
    change.kind = kObjChangeDeleting;
    {
      ModuleScope scope(host, s.module);
      Telling telling(state);
      s.object->OnObjectChange(&context, change);
    }
    state.log.push_back("change " + s.module->name + ": object " + std::to_string(object) + " kind " +
                        std::to_string(kObjChangeDeleting));
  }
}
void ReportObjectsRestored(Host& host) {
  CreateSupports(host);
  for (auto& s : State(host).supports)
    if (!s->dataTags.empty()) s->restart = true;
  const Document& doc = host.Doc();
  for (ObjectId id = 1; id < ObjectId(doc.SlotCount()); ++id)
    if (const Object* o = doc.Find(id); o && CodeOfObject(host, *o))
      State(host).pending.push_back(PendingChange{id, kObjChangeRestored, WorldPt3{}, 0});
}
const std::vector<ObjectLink>& ObjectLinks(Host& host) {
  auto& all = State(host).allLinks;
  all.clear();
  const Document& doc = host.Doc();
  for (ObjectId id = 1; id < ObjectId(doc.SlotCount()); ++id)
    if (doc.Find(id))
      for (const ObjectLink& l : LinksFrom(host, id)) all.push_back(l);
  return all;
}
const std::vector<std::string>& UpdateLog(Host& host) { return State(host).log; }

int32_t InstallUpdateSupport(Host& host, Module* module, IObjUpdateSupport* object) {
  if (!module || !object) return -1;
  UpdateState& state = State(host);
  auto support = std::make_unique<Support>();
  support->module = module;
  support->object = object;
  support->installed = true;
  RegistrationContext context(host, *support);
  int32_t answer;
  {
    ModuleScope scope(host, module);
    answer = object->Init(&context);
  }
  state.log.push_back("init " + module->name + ": " + std::to_string(answer));
  state.supports.push_back(std::move(support));
  return answer;
}

void RemoveUpdateSupport(Host& host, IObjUpdateSupport* object) {
  auto& supports = State(host).supports;
  supports.erase(std::remove_if(supports.begin(), supports.end(),
                                [&](const std::unique_ptr<Support>& s) { return s->object == object; }),
                 supports.end());
}

const YDIID* ReshapeProviderClass(Host& host, const std::u16string& objectName) {
  // The supports bind their providers when they are made.
  CreateSupports(host);
  auto& bound = State(host).reshapeProviders;
  auto it = bound.find(FoldCase(objectName));
  return it == bound.end() ? nullptr : &it->second;
}

}  // namespace ydhost

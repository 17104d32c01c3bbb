// The extension objects the host keeps, their event sinks, and parametric
// object types and recalculation.
#include <set>

#include "IExtendedProps.h"
#include "document/RegenerationContainer.h"
#include "text/HostText.h"
#include "RecordObjects.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"
#include "ydhost/TypeProperties.h"

namespace ydhost {

using namespace Yardlow::Extension;

namespace {

// Plug-in objects reset by their own recalculation, which recalculate once
// more when it ends: what they drew was drawn from what they held before
// the reset. A reset during that second run is left to it.
struct ResetsWhileRecalculating {
  std::set<ObjectId> pending, rerunning;
};
ResetsWhileRecalculating& ResetsOf(Host& host) {
  return PartStateOf<ResetsWhileRecalculating>(host, "extensions.resets-while-recalculating");
}

// A kind whose objects keep their content across regeneration (property 20,
// set while the kind's properties are initialised): imported geometry that
// the regeneration cannot make again.
constexpr int32_t kKeepsContentProperty = 20;

// The property is the kind's, whether it came as an object-type property or
// as an object property of the kind's code reference.
bool KeepsContent(Host& host, KDObjectHandle object) {
  void* out = nullptr;
  if (host.Query(IID_IExtendedProps, &out) != 0 || !out) return false;
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t codeRef = 0, value = 0;
  bool keep = false;
  if (props->GetCodeRefID(object, codeRef) == 0) {
    bool property = false;
    keep = (ObjectTypeProperty(host, codeRef, kKeepsContentProperty, value) && value != 0) ||
           (props->GetObjectProperty(codeRef, kKeepsContentProperty, property) == 0 && property);
  }
  props->Release();
  return keep;
}

// A provider handed out with a reference of its own, given back when done.
template <class Interface>
class ProviderRef {
 public:
  ProviderRef(Host& host, Extensions::Entry& entry, const YDIID& iid) : fHost(host), fModule(entry.module) {
    ModuleScope scope(fHost, fModule);
    fSink = entry.extension->GetEventSink(iid);
    fProvider = dynamic_cast<Interface*>(fSink);
  }
  ~ProviderRef() {
    if (!fSink) return;
    ModuleScope scope(fHost, fModule);
    fSink->Release();
  }
  ProviderRef(const ProviderRef&) = delete;
  ProviderRef& operator=(const ProviderRef&) = delete;
  Interface* operator->() const { return fProvider; }
  explicit operator bool() const { return fProvider != nullptr; }

 private:
  Host& fHost;
  Module* fModule;
  IEventSink* fSink = nullptr;
  Interface* fProvider = nullptr;
};

std::u16string FromArray(const TXStringArray& a, size_t i) { return i < a.GetSize() ? Text(a.GetAt(i)) : u""; }

}  // namespace

Extensions::Extensions(Host& host) : fHost(host) {
  fHost.AddUnloadListener([this](Module* module) { ModuleUnloading(module); });
}

Extensions::~Extensions() = default;

Extensions& Extensions::Of(Host& host) {
  auto& slot = host.PartState("extensions");
  if (!slot) slot = std::make_shared<Extensions>(host);
  return *static_cast<Extensions*>(slot.get());
}

ToolSession& Extensions::Tool() {
  if (!fTool) fTool = std::make_unique<ToolSession>(*this);
  return *fTool;
}

Extensions::Entry* Extensions::Extension(const YDIID& classID) {
  for (const auto& e : fEntries)
    if (e->classID == classID) return e.get();
  const Registration* reg = fHost.FindRegistration(classID);
  if (!reg || reg->provider) return nullptr;
  Module* module = reg->module;
  YDIID kind = reg->kind;
  // The host keeps the reference the creation gives it.
  IYDUnknown* object = fHost.CreateExtension(classID);
  if (!object) return nullptr;
  auto* extension = dynamic_cast<IExtension*>(object);
  if (!extension) {
    fHost.Violation("class " + GuidText(classID) + " of " + module->name + " is not an extension");
    ModuleScope scope(fHost, module);
    object->Release();
    return nullptr;
  }
  auto entry = std::make_unique<Entry>();
  entry->module = module;
  entry->classID = classID;
  entry->kind = kind;
  entry->extension = extension;
  {
    ModuleScope scope(fHost, module);
    entry->universalName = Text(extension->GetUniversalName());
  }
  fEntries.push_back(std::move(entry));
  return fEntries.back().get();
}

std::vector<Extensions::Entry*> Extensions::All(const YDIID& kind) {
  std::vector<Entry*> all;
  for (const auto& reg : fHost.Registrations())
    if (!reg.provider && reg.kind == kind)
      if (Entry* e = Extension(reg.classID)) all.push_back(e);
  return all;
}

Extensions::Entry* Extensions::FindByName(const YDIID& kind, const std::u16string& universalName) {
  const std::u16string wanted = FoldCase(universalName);
  for (Entry* e : All(kind))
    if (FoldCase(e->universalName) == wanted) return e;
  return nullptr;
}

IEventSink* Extensions::EventSink(Entry& entry, const YDIID& iid) {
  auto found = entry.sinks.find(iid);
  if (found != entry.sinks.end()) return found->second;
  IEventSink* sink;
  {
    ModuleScope scope(fHost, entry.module);
    sink = entry.extension->GetEventSink(iid);
  }
  if (sink) entry.sinks[iid] = sink;
  return sink;
}

void Extensions::Release(Entry& entry) {
  ModuleScope scope(fHost, entry.module);
  // The sinks first: each gives back its own reference on the extension.
  for (auto& [iid, sink] : entry.sinks) sink->Release();
  entry.sinks.clear();
  entry.extension->Release();
  entry.extension = nullptr;
}

void Extensions::ModuleUnloading(Module* module) {
  // A running tool is set down before any module goes, as when the
  // application quits: it may hold objects of the module that unloads.
  if (fTool && fTool->fEntry) fTool->End();
  for (auto it = fEntries.begin(); it != fEntries.end();) {
    if ((*it)->module == module) {
      Release(**it);
      it = fEntries.erase(it);
    } else {
      ++it;
    }
  }
}

// ---------------------------------------------------------------------------
// Parametric objects.

bool Extensions::ReadParameters(Entry& entry, std::vector<Parameter>& out) {
  out.clear();
  ProviderRef<IParametricParamsProvider> provider(fHost, entry, IID_IParametricParamsProvider);
  if (!provider) return false;
  ModuleScope scope(fHost, entry.module);
  const size_t count = provider->GetParameterCount();
  for (size_t i = 0; i < count; ++i) {
    Parameter p;
    TXString name, defaultText;
    provider->GetParameterInfo(i, name, p.fieldType);
    p.name = Text(name);
    p.localizedName = Text(provider->GetParameterLocalizedName(i));
    if (imperial)
      provider->GetParameterDefaultImperial(i, defaultText);
    else
      provider->GetParameterDefaultMetric(i, defaultText);
    p.defaultText = Text(defaultText);
    TXStringArray universal, display;
    provider->GetParameterChoices(i, universal, display);
    for (size_t c = 0; c < universal.GetSize(); ++c) p.choices.emplace_back(FromArray(universal, c), FromArray(display, c));
    out.push_back(std::move(p));
  }
  return true;
}

namespace {

using DefineFn = YDFC::Routines::Info::DefineCustomObject::Fn;
using CreateFn = YDFC::Routines::Info::CreateCustomObject::Fn;
using CreateMatrixFn = YDFC::Routines::Info::CreateCustomObjectWithMatrix::Fn;
using CreatePathFn = YDFC::Routines::Info::Routine658::Fn;
using ResetFn = YDFC::Routines::Info::ResetObject::Fn;

// The document's own routines, which the extension part wraps.
struct DocumentRoutines {
  DefineFn define = nullptr;
  CreateFn create = nullptr;
  CreateMatrixFn createWithMatrix = nullptr;
  CreatePathFn createOnPath = nullptr;
  ResetFn reset = nullptr;
};

DocumentRoutines& Previous(Host& host) {
  auto& slot = host.PartState("extensions.document-routines");
  if (!slot) slot = std::make_shared<DocumentRoutines>();
  return *static_cast<DocumentRoutines*>(slot.get());
}

// Fills an empty parametric format with the parameters of the extension of
// that universal name, through the host's record object factory.
void DefineFields(Host& host, KDObjectHandle format, const std::vector<Extensions::Parameter>& params) {
  void* out = nullptr;
  if (host.Query(IID_IRecordObjectFactory, &out) != 0 || !out) return;
  auto* factory = static_cast<IRecordObjectFactory*>(out);
  IHostFormat* handler = nullptr;
  if (factory->CreateFormat(&handler) && handler && handler->BindByHandle(format)) {
    Document& doc = host.Doc();
    for (const auto& p : params) {
      IHostRecordItem* item = nullptr;
      if (!factory->CreateItem(&item) || !item) continue;
      item->Init(int16_t(p.fieldType), false, false);
      item->SetFormattedValue(TXString(p.defaultText));
      int16_t index = handler->AddField(TXString(p.name), item, false);
      factory->ReleaseItem(&item);
      if (index <= 0 || p.choices.empty()) continue;
      auto& fields = Own(doc.Change(Document::IdOf(format)).format).fields;
      if (size_t(index) <= fields.size()) fields[size_t(index) - 1].choices = p.choices;
    }
  }
  if (handler) factory->ReleaseFormat(&handler);
  factory->Release();
}

}  // namespace

KDObjectHandle Extensions::DefineParametric(const std::u16string& universalName) {
  DefineFn define = Previous(fHost).define;
  if (!define) return nullptr;
  KDObjectHandle format = define(TXString(universalName), 0);
  if (!format) return nullptr;
  const std::u16string key = FoldCase(universalName);
  Object* f = fHost.Doc().Get(format);
  const bool hasFields = f && f->format && !f->format->fields.empty();
  // A format made anew after its type was defined (the first one taken back
  // with an undo event) gets its fields again.
  if (fDefinedTypes.count(key) && hasFields) return format;
  Entry* entry = FindByName(IID_ExtensionKindParametric, universalName);
  if (!entry) {
    // One of the host's own types.
    auto builtIn = builtInParameters.find(key);
    if (builtIn != builtInParameters.end() && !hasFields) DefineFields(fHost, format, builtIn->second);
    return format;
  }
  fDefinedTypes.insert(key);
  // A type the document already knows keeps its fields.
  if (hasFields) return format;
  std::vector<Parameter> params;
  if (ReadParameters(*entry, params)) DefineFields(fHost, format, params);
  return format;
}

KDObjectHandle Extensions::PlaceParametric(const std::u16string& universalName, const WorldPt3& location,
                                           double rotation) {
  if (!DefineParametric(universalName)) return nullptr;
  auto create = reinterpret_cast<CreateFn>(fHost.Routines().Find(YDFC::Routines::Info::CreateCustomObject::selector));
  if (!create) return nullptr;
  return create(TXString(universalName), WorldPt{location.y, location.x}, rotation, true);
}

int32_t Extensions::SendParametric(KDObjectHandle object, ParametricMessage& message) {
  Document& doc = fHost.Doc();
  Object* o = doc.Get(object);
  if (!o || o->type != kParametricNode) return kNoExtension;
  Object* format = doc.Find(o->definition);
  Entry* entry = format ? FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
  if (!entry) {
    auto builtIn = format ? builtInTypes.find(FoldCase(format->name)) : builtInTypes.end();
    if (builtIn != builtInTypes.end() && message.fAction == 3) return builtIn->second(object);
    return kNoExtension;
  }
  auto* sink = dynamic_cast<IParametricEventSink*>(EventSink(*entry, IID_IParametricEventSink));
  if (!sink) return kNoExtension;
  ModuleScope scope(fHost, entry->module);
  // A message sent to an object tells the sink which object it is for.
  if (!message.fObject) message.fObject = object;
  return sink->Event(&message);
}

int32_t Extensions::InitKindProperties(KDObjectHandle object) {
  Document& doc = fHost.Doc();
  Object* o = doc.Get(object);
  if (!o || o->type != kParametricNode) return kNoExtension;
  Object* format = doc.Find(o->definition);
  Entry* entry = format ? FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
  if (!entry) return kNoExtension;
  if (entry->propertiesInitialised) return entry->initAnswer;
  entry->propertiesInitialised = true;
  ParametricInitXPropsMessage init(5, object);
  init.fID = CodeRefOfFormat(fHost, *format);
  entry->initAnswer = SendParametric(object, init);
  return entry->initAnswer;
}

int32_t Extensions::Recalculate(KDObjectHandle object) {
  Document& doc = fHost.Doc();
  Object* o = doc.Get(object);
  if (!o || o->type != kParametricNode) return kNoExtension;
  const ObjectId id = o->id;
  // An object that asks for its own recalculation while it is being
  // recalculated is left to the running one.
  if (fRecalculating.count(id)) return 0;
  // What a regeneration makes and changes is the host's own work, not that
  // of a tool whose completion is being watched; the watch notes when the
  // object's regeneration ended.
  struct Regenerating {
    UnwatchedScope scope;
    ObjectId id;
    Regenerating(Document& d, ObjectId i) : scope(d), id(i) {}
    ~Regenerating() {
      if (ChangeWatch* watch = scope.Saved()) watch->regenerated[id] = watch->count;
    }
  } regenerating(doc, id);
  fRecalculating.insert(id);
  InitKindProperties(object);
  if (!doc.Find(id)) {
    fRecalculating.erase(id);
    return 0;
  }
  if (!KeepsContent(fHost, object))
    for (ObjectId member : doc.ListOf(id, ListKind::Members)) doc.Delete(member);
  const ObjectId firstNew = ObjectId(doc.SlotCount());
  ParametricMessage message(3, object);
  const ObjectId outer = fExecuting;
  fExecuting = id;
  int32_t answer = 0;
  {
    regeneration::Scope running(doc, id);
    answer = SendParametric(object, message);
    fExecuting = outer;
    // What the code made without a container and left where it went, and
    // what it placed on the active layer by name, goes to the end of the
    // object's members in the order it was made.
    if (doc.Find(id)) {
      const ObjectId layer = doc.State().activeLayer;
      std::vector<ObjectId> moving;
      for (ObjectId n = firstNew; n < doc.SlotCount(); ++n) {
        Object* made = doc.Find(n);
        if (!made || made->links.list != ListKind::Members) continue;
        if (made->links.owner == id && running.PutInByDefault(n)) {
          moving.push_back(n);
          continue;
        }
        if (made->links.owner != layer) continue;
        // A plug-in object made meanwhile (a copy the plug-in placed beside
        // another, as a grade split in two) stays in the drawing.
        if (made->type == kParametricNode) continue;
        moving.push_back(n);
      }
      for (ObjectId n : moving) {
        doc.Unlink(n);
        doc.LinkAtEnd(n, id, ListKind::Members);
      }
      // What the code placed right after another object of it stays there.
      for (const auto& [placed, after] : running.PlacedAfter()) {
        const Object* p = doc.Find(placed);
        const Object* a = doc.Find(after);
        if (p && a && placed != after && p->links.owner == id && a->links.owner == id &&
            p->links.list == ListKind::Members && a->links.list == ListKind::Members)
          doc.LinkAfter(placed, after);
      }
    }
  }
  fRecalculating.erase(id);
  // Reset while it ran: once more from what it holds now (a reset during
  // that second run is left to it).
  ResetsWhileRecalculating& resets = ResetsOf(fHost);
  if (resets.pending.erase(id) && doc.Find(id) && resets.rerunning.insert(id).second) {
    Recalculate(object);
    resets.rerunning.erase(id);
    resets.pending.erase(id);
  }
  if (Object* regenerated = doc.Find(id); regenerated && !afterRegeneration.empty()) {
    const Object* format = doc.Find(regenerated->definition);
    auto after = format ? afterRegeneration.find(FoldCase(format->name)) : afterRegeneration.end();
    if (after != afterRegeneration.end()) after->second(object, answer);
  }
  // The tag labels of an object follow it: each regenerates after it.
  if (Object* regenerated = doc.Find(id)) {
    std::vector<ObjectId> labels;
    for (const ObjectData::Association& a : regenerated->associations)
      if (a.kind == 17 && doc.Find(a.object)) labels.push_back(a.object);
    for (ObjectId label : labels) Recalculate(Document::HandleOf(label));
  }
  return answer;
}

// ---------------------------------------------------------------------------
// Menu commands and script functions.

int32_t Extensions::RunMenu(Entry& menu, int32_t item) {
  auto* sink = dynamic_cast<IMenuEventSink*>(EventSink(menu, IID_IMenuEventSink));
  if (!sink) return kNoExtension;
  MenuChunkInfo message(3, item);
  ModuleScope scope(fHost, menu.module);
  // A command is one user action: what the host keeps of the disk is
  // checked again once for it.
  NoteFolderChange();
  return sink->Event(&message);
}

int32_t Extensions::MenuState(Entry& menu, int32_t item) {
  auto* sink = dynamic_cast<IMenuEventSink*>(EventSink(menu, IID_IMenuEventSink));
  if (!sink) return kNoExtension;
  MenuChunkInfo message(7, item);
  ModuleScope scope(fHost, menu.module);
  return sink->Event(&message);
}

std::vector<std::u16string> Extensions::MenuItems(Entry& menu) {
  std::vector<std::u16string> items;
  ProviderRef<IMenuChunkProvider> chunk(fHost, menu, IID_IMenuChunkProvider);
  if (!chunk) return items;
  ModuleScope scope(fHost, menu.module);
  for (size_t i = 0; i < chunk->GetItemCount(); ++i) items.push_back(Text(chunk->GetItemName(i)));
  return items;
}

bool Extensions::FindFunction(const std::u16string& name, Entry*& library, size_t& index) {
  for (Entry* e : All(IID_ExtensionKindScriptFunctions)) {
    auto* functions = dynamic_cast<IExtensionYSFunctions*>(e->extension);
    if (!functions) continue;
    ModuleScope scope(fHost, e->module);
    const size_t count = functions->GetFunctionCount();
    for (size_t i = 0; i < count; ++i) {
      if (Text(functions->GetFunctionName(i)) != name) continue;
      library = e;
      index = i;
      return true;
    }
  }
  return false;
}

bool Extensions::CallFunction(const std::u16string& name, void* argBlock) {
  Entry* library = nullptr;
  size_t index = 0;
  if (!argBlock || !FindFunction(name, library, index)) return false;
  auto* sink = dynamic_cast<IYSFunctionsEventSink*>(EventSink(*library, IID_IYSFunctionsEventSink));
  if (!sink) return false;
  ModuleScope scope(fHost, library->module);
  sink->Execute(int32_t(index), argBlock);
  return true;
}

namespace {

// The document's creation routines, wrapped: a type is defined from its
// extension's parameters, and a new object is recalculated at once.
KDObjectHandle DefineWrapped(const TXString& universalName, uint8_t) {
  return Extensions::Of(*Host::Current()).DefineParametric(Text(universalName));
}

KDObjectHandle Recalculated(KDObjectHandle object) {
  if (object) Extensions::Of(*Host::Current()).Recalculate(object);
  return object;
}

// As the host does, an object of a kind a loaded plug-in registers brings
// the kind's format (with its parameters) into a document that lacks it.
void DefineRegisteredKind(const TXString& name) {
  Extensions& extensions = Extensions::Of(*Host::Current());
  if (extensions.FindByName(IID_ExtensionKindParametric, Text(name))) extensions.DefineParametric(Text(name));
}

KDObjectHandle CreateWrapped(const TXString& name, const WorldPt& location, double rotation, bool flag) {
  DefineRegisteredKind(name);
  CreateFn create = Previous(*Host::Current()).create;
  return create ? Recalculated(create(name, location, rotation, flag)) : nullptr;
}

KDObjectHandle CreateWithMatrixWrapped(const TXString& name, const TransformMatrix& matrix, bool flag) {
  DefineRegisteredKind(name);
  CreateMatrixFn create = Previous(*Host::Current()).createWithMatrix;
  return create ? Recalculated(create(name, matrix, flag)) : nullptr;
}

KDObjectHandle CreateOnPathWrapped(const TXString& name, void* second, void* third, bool flag) {
  CreatePathFn create = Previous(*Host::Current()).createOnPath;
  return create ? Recalculated(create(name, second, third, flag)) : nullptr;
}

// A reset regenerates a parametric object.
void ResetWrapped(KDObjectHandle object) {
  ResetFn reset = Previous(*Host::Current()).reset;
  if (reset) reset(object);
  Object* o = object ? Host::Current()->Doc().Get(object) : nullptr;
  if (!o || o->type != kParametricNode) return;
  Extensions& extensions = Extensions::Of(*Host::Current());
  if (extensions.Executing() == o->id)
    ResetsOf(*Host::Current()).pending.insert(o->id);
  else
    extensions.Recalculate(object);
}

template <class Info>
typename Info::Fn Wrap(Host& host, typename Info::Fn wrapper) {
  auto previous = host.Routines().Get<Info>();
  if (previous) host.Routines().Set<Info>(wrapper);
  return previous;
}

void InstallCore(Host& host) {
  using namespace YDFC::Routines::Info;
  Extensions::Of(host);
  DocumentRoutines& previous = Previous(host);
  previous.define = Wrap<DefineCustomObject>(host, &DefineWrapped);
  previous.create = Wrap<CreateCustomObject>(host, &CreateWrapped);
  previous.createWithMatrix = Wrap<CreateCustomObjectWithMatrix>(host, &CreateWithMatrixWrapped);
  previous.createOnPath = Wrap<Routine658>(host, &CreateOnPathWrapped);
  previous.reset = Wrap<ResetObject>(host, &ResetWrapped);
}

// After the document's parts, whose routines it wraps.
HostPart partCore("extensions", &InstallCore, 1);

}  // namespace
}  // namespace ydhost

#include "ydhost/Host.h"

#include <array>
#include <memory>
#include <atomic>
#include <utility>

#include <dlfcn.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "ydhost/Document.h"

namespace ydhost {

namespace {
Host* gCurrentHost = nullptr;

struct PartRow {
  const char* name;
  void (*install)(Host&);
  int phase;
};
std::vector<PartRow>& Parts() {
  static std::vector<PartRow> parts;
  return parts;
}

// Operations-table slots; all answers come from the current host.
int SlotRegisterProvider(void* moduleInfo, const YDIID& classID, bool flag) {
  Host* host = Host::Current();
  host->RecordFixed("ops", "RegisterProvider", 0);
  return host->OnRegisterExtension(moduleInfo, classID, YDIID{}, true);
}
int SlotQueryInterface(const YDIID& id, void** out) {
  Host* host = Host::Current();
  host->Record("ops", "QueryInterface " + KnownName(id), 1);
  return host->Query(id, out);
}
void SlotNotifyReleased(IYDUnknown* object) {
  Host::Current()->OnNotifyReleased(object);
}
int SlotRegisterExtension(void* moduleInfo, const YDIID& classID, const YDIID& kind, bool flag) {
  Host* host = Host::Current();
  host->RecordFixed("ops", "RegisterExtension", 3);
  return host->OnRegisterExtension(moduleInfo, classID, kind, false);
}
int32_t SlotGetRegisteredClassCount(const YDIID& kind) {
  Host* host = Host::Current();
  host->RecordFixed("ops", "GetRegisteredClassCount", 4);
  int32_t count = 0;
  for (const auto& reg : host->Registrations())
    if (reg.kind == kind) ++count;
  return count;
}
void SlotGetRegisteredClassAt(const YDIID& kind, int32_t index, YDIID* out) {
  Host* host = Host::Current();
  host->RecordFixed("ops", "GetRegisteredClassAt", 5);
  int32_t i = 0;
  for (const auto& reg : host->Registrations()) {
    if (reg.kind != kind) continue;
    if (i++ == index) {
      *out = reg.classID;
      return;
    }
  }
}
int SlotCall8(void* pointer, intptr_t value) {
  Host::Current()->RecordFixed("ops", "Slot8", 8);
  return 1;
}
void SlotCall9(intptr_t value) { Host::Current()->RecordFixed("ops", "Slot9", 9); }
// The text the host keeps for a registered class: the path of its module.
size_t SlotCall10(const YDIID& classID, char* buffer, size_t size) {
  Host* host = Host::Current();
  host->RecordFixed("ops", "Slot10", 10);
  const Registration* reg = host->FindRegistration(classID);
  if (!reg) return 0;
  const std::string& text = reg->module->path;
  if (buffer && size > 0) {
    size_t n = std::min(size - 1, text.size());
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
  }
  return text.size();
}
// The two function objects are the slot's own copies: run, then deleted.
int SlotCall11(void* pointer, YDFunctionObject* a, YDFunctionObject* b) {
  Host::Current()->RecordFixed("ops", "Slot11", 11);
  std::unique_ptr<YDFunctionObject> first(a), second(b);
  if (first && first->invoke) first->invoke(first->context);
  if (second && second->invoke) second->invoke(second->context);
  return 0;
}

// Each module's call-back block gets a lookup of its own, so that a routine
// looked up outside any entry call (an object of the module called directly
// by another module) is credited to the module whose call-back was current.
constexpr size_t kLookupSlots = 64;
const CallBackBlock* gSlotBlocks[kLookupSlots] = {};
std::atomic<size_t> gNextSlot{0};

void* LookupRoutineFrom(const CallBackBlock* block, int32_t selector) {
  Host* host = Host::Current();
  if (!host) return nullptr;
  const std::string* credited = nullptr;
  if (!host->CurrentModule() && block)
    for (const auto& m : host->Modules())
      if (&m->block == block) credited = &m->name;
  host->Log().AddRoutine(credited ? *credited : host->CallerName(), selector);
  void* entry = host->Routines().Find(selector);
  if (!entry)
    host->Unimplemented("host routine " + std::to_string(selector) + " (" + RoutineTable::StubName(selector) + ")");
  return entry;
}

template <size_t N>
void* LookupVia(int32_t selector) {
  return LookupRoutineFrom(gSlotBlocks[N], selector);
}
template <size_t... N>
constexpr std::array<HostRoutineLookup, sizeof...(N)> MakeLookups(std::index_sequence<N...>) {
  return {&LookupVia<N>...};
}
constexpr std::array<HostRoutineLookup, kLookupSlots> kLookups = MakeLookups(std::make_index_sequence<kLookupSlots>());

// A lookup of its own for the block; the slots are reused in turn once all
// are taken (a block then shares its slot's credit with a newer one).
HostRoutineLookup LookupFor(const CallBackBlock* block) {
  const size_t slot = gNextSlot++ % kLookupSlots;
  gSlotBlocks[slot] = block;
  return kLookups[slot];
}

// The host's own block: a routine is credited to the caller of the moment.
void* LookupRoutine(int32_t selector) { return LookupRoutineFrom(nullptr, selector); }
}  // namespace

HostPart::HostPart(const char* name, void (*install)(Host&), int phase) {
  Parts().push_back(PartRow{name, install, phase});
}

namespace {
// Modules may call the host from their own threads (a download pool's
// workers converting texts, reading settings): every change to the log and
// every read of it holds this lock, so concurrent calls cannot tear it. One
// lock for every log: there is one host per process. Every host call takes
// it and it is nearly never contended, so it is a flag taken with one atomic
// exchange and given back with a plain release store (a mutex costs two
// locked operations and a library call each way); a thread that finds it
// taken yields until it is free.
class LogLock {
 public:
  void lock() {
    while (fTaken.test_and_set(std::memory_order_acquire))
      while (fTaken.test(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { fTaken.clear(std::memory_order_release); }

 private:
  std::atomic_flag fTaken = ATOMIC_FLAG_INIT;
};
LogLock& CallLogLock() {
  static LogLock lock;
  return lock;
}
}  // namespace

uint32_t CallLog::Intern(const std::string& text) {
  auto it = fTextIds.find(text);
  if (it != fTextIds.end()) return it->second;
  const uint32_t id = uint32_t(fTexts.size());
  fTexts.push_back(text);
  fTextIds.emplace(text, id);
  return id;
}

// The module of consecutive calls is nearly always the same one.
uint32_t CallLog::ModuleText(const std::string& module) {
  if (fLastModule == kNoText || fTexts[fLastModule] != module) fLastModule = Intern(module);
  return fLastModule;
}

void CallLog::Add(CallRecord record) { Add(record.module, record.channel, record.name, record.selector); }

void CallLog::Push(const Entry& entry) {
  if (fEntries.size() == kKept) {
    fEntries.pop_front();
    ++fDropped;
  }
  fEntries.push_back(entry);
}

void CallLog::Add(const std::string& module, const std::string& channel, const std::string& name, int32_t selector) {
  std::lock_guard<LogLock> lock(CallLogLock());
  Push(Entry{ModuleText(module), Intern(channel), Intern(name), selector, nullptr, nullptr});
}

void CallLog::AddFixed(const std::string& module, const char* channel, const char* name, int32_t selector) {
  std::lock_guard<LogLock> lock(CallLogLock());
  Push(Entry{ModuleText(module), kNoText, kNoText, selector, channel, name});
}

void CallLog::AddRoutine(const std::string& module, int32_t selector) {
  AddFixed(module, "routine", nullptr, selector);
}

const std::vector<CallRecord>& CallLog::Records() const {
  std::lock_guard<LogLock> lock(CallLogLock());
  // Records spelled out earlier for calls no longer kept go first.
  if (fRecordsFrom < fDropped) {
    const size_t gone = std::min(fDropped - fRecordsFrom, fRecords.size());
    fRecords.erase(fRecords.begin(), fRecords.begin() + std::ptrdiff_t(gone));
    fRecordsFrom = fDropped;
  }
  for (size_t i = fRecords.size(); i < fEntries.size(); ++i) {
    const Entry& e = fEntries[i];
    CallRecord r;
    r.module = fTexts[e.module];
    r.channel = e.channel != kNoText ? fTexts[e.channel] : std::string(e.fixedChannel);
    if (e.name != kNoText)
      r.name = fTexts[e.name];
    else
      r.name = e.fixedName ? std::string(e.fixedName) : RoutineTable::StubName(e.selector);
    r.selector = e.selector;
    fRecords.push_back(std::move(r));
  }
  return fRecords;
}

void CallLog::Clear() {
  std::lock_guard<LogLock> lock(CallLogLock());
  fEntries.clear();
  fRecords.clear();
  fDropped = fRecordsFrom = 0;
}

size_t CallLog::Count(const std::string& name) const {
  const auto& records = Records();
  return size_t(std::count_if(records.begin(), records.end(), [&](const CallRecord& r) { return r.name == name; }));
}
size_t CallLog::Count(const std::string& module, const std::string& name) const {
  const auto& records = Records();
  return size_t(std::count_if(records.begin(), records.end(),
                              [&](const CallRecord& r) { return r.module == module && r.name == name; }));
}

void RoutineTable::SetRaw(int32_t selector, void* entry) {
  if (!entry) {
    Remove(selector);
    return;
  }
  if (selector >= 0 && selector < kDirectLimit) {
    if (size_t(selector) >= fDirect.size()) fDirect.resize(size_t(selector) + 1, nullptr);
    if (!fDirect[size_t(selector)]) ++fCount;
    fDirect[size_t(selector)] = entry;
    return;
  }
  if (fOthers.insert_or_assign(selector, entry).second) ++fCount;
}

void RoutineTable::Remove(int32_t selector) {
  if (selector >= 0 && size_t(selector) < fDirect.size()) {
    if (fDirect[size_t(selector)]) --fCount;
    fDirect[size_t(selector)] = nullptr;
    return;
  }
  fCount -= fOthers.erase(selector);
}

void* RoutineTable::FindOther(int32_t selector) const {
  auto it = fOthers.find(selector);
  return it == fOthers.end() ? nullptr : it->second;
}

std::string RoutineTable::StubName(int32_t selector) {
  // The first row of a selector names it (a selector with several forms
  // has one routine).
  static const std::unordered_map<int32_t, const char*> names = [] {
    std::unordered_map<int32_t, const char*> map;
    for (const auto& row : YDFC::Routines::Info::kAllRoutines) {
      if (row.stub == nullptr) break;
      map.emplace(row.selector, row.stub);
    }
    return map;
  }();
  auto it = names.find(selector);
  return it != names.end() ? std::string(it->second) : "JD_Routine" + std::to_string(selector);
}

ModuleScope::ModuleScope(Host& host, Module* module) : fHost(host) { fHost.fScope.push_back(module); }
ModuleScope::~ModuleScope() { fHost.PopScope(); }

void Host::PopScope() {
  fScope.pop_back();
  if (!fScope.empty()) return;
  CollectReleased();
  if (fIdle) return;
  fIdle = true;
  for (size_t i = 0; i < fIdleListeners.size(); ++i) fIdleListeners[i]();
  fIdle = false;
}

Host::Host(std::string resourceRoot) : fResourceRoot(std::move(resourceRoot)) {
  fDocuments.push_back(OpenDoc{std::make_unique<Document>(), {}, 0});
  fHostBlock.lookup = &LookupRoutine;
  if (gCurrentHost) std::fprintf(stderr, "ydhost: a second host replaces the current one\n");
  gCurrentHost = this;
  fOps.registerProvider = &SlotRegisterProvider;
  fOps.queryInterface = &SlotQueryInterface;
  fOps.notifyReleased = &SlotNotifyReleased;
  fOps.registerExtension = &SlotRegisterExtension;
  fOps.getRegisteredClassCount = &SlotGetRegisteredClassCount;
  fOps.getRegisteredClassAt = &SlotGetRegisteredClassAt;
  fOps.slot8 = &SlotCall8;
  fOps.slot9 = &SlotCall9;
  fOps.slot10 = &SlotCall10;
  fOps.slot11 = &SlotCall11;
  std::vector<PartRow> parts = Parts();
  std::stable_sort(parts.begin(), parts.end(), [](const PartRow& a, const PartRow& b) { return a.phase < b.phase; });
  for (const auto& part : parts) part.install(*this);
}

Host::~Host() {
  UnloadAll();
  // What the host keeps for its documents gives back its memory while the
  // host still answers.
  for (auto& open : fDocuments) open.states.clear();
  if (gCurrentHost == this) gCurrentHost = nullptr;
}

Host* Host::Current() { return gCurrentHost; }

Document& Host::Doc() { return *fDocuments[fActive].document; }

void Host::Dispose(OpenDoc& open) {
  // A part's state may give back host memory it holds for the document's
  // objects while the document still answers for them.
  open.states.clear();
  open.document.reset();
}

void Host::ReplaceDocument(std::unique_ptr<Document> document) {
  if (!document) return;
  OpenDoc& active = fDocuments[fActive];
  Dispose(active);
  active.document = std::move(document);
}

Document& Host::OpenDocument(std::unique_ptr<Document> document) {
  if (!document) document = std::make_unique<Document>();
  fDocuments.push_back(OpenDoc{std::move(document), {}, ++fActivations});
  fActive = fDocuments.size() - 1;
  return *fDocuments[fActive].document;
}

void Host::CloseActiveDocument() {
  if (fDocuments.size() == 1) {
    ReplaceDocument(std::make_unique<Document>());
    return;
  }
  Dispose(fDocuments[fActive]);
  fDocuments.erase(fDocuments.begin() + std::ptrdiff_t(fActive));
  // The one active most recently before the closed one.
  fActive = 0;
  for (size_t i = 1; i < fDocuments.size(); ++i)
    if (fDocuments[i].activated > fDocuments[fActive].activated) fActive = i;
}

bool Host::ActivateDocument(const Document* document) {
  for (size_t i = 0; i < fDocuments.size(); ++i) {
    if (fDocuments[i].document.get() != document) continue;
    fActive = i;
    fDocuments[i].activated = ++fActivations;
    return true;
  }
  return false;
}

std::string Host::CurrentModuleName() const { return CallerName(); }

const std::string& Host::CallerName() const {
  static const std::string kHost = "host";
  Module* m = CurrentModule();
  return m ? m->name : kHost;
}

void Host::Record(const std::string& channel, const std::string& name, int32_t selector) {
  fLog.Add(CallerName(), channel, name, selector);
}

void Host::RecordFixed(const char* channel, const char* name, int32_t selector) {
  fLog.AddFixed(CallerName(), channel, name, selector);
}

void Host::Violation(const std::string& what) {
  fViolations.push_back(what);
  if (fStrict && fViolationHandler) fViolationHandler(what);
  if (!fStrict && fWarningHandler) fWarningHandler(what);
}

void Host::Refuse(const std::string& why) {
  // The same geometry is asked for again and again (bounds, pictures): it is
  // refused once.
  if (std::find(fRefusals.begin(), fRefusals.end(), why) != fRefusals.end()) return;
  fRefusals.push_back(why);
  if (fRefusalHandler) fRefusalHandler(why);
}

void Host::Unimplemented(const std::string& what) {
  Violation("unimplemented: " + what + " called by " + CurrentModuleName());
}

Module* Host::Load(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& why) -> Module* {
    if (error) *error = why;
    return nullptr;
  };
  // A module is loaded once: the same library opened again is the same
  // code with the same globals, whose registrations would all clash.
  const std::string name = std::filesystem::path(path).stem().string();
  if (const Module* loaded = FindModule(name))
    return fail("the module " + name + " is already loaded (from " + loaded->path + "); a module is loaded once");
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return fail(std::string("cannot load ") + path + ": " + dlerror());
  auto module = std::make_unique<Module>();
  module->path = std::filesystem::absolute(path).string();
  module->name = name;
  module->library = library;
  module->main = reinterpret_cast<PluginModuleMainFn>(dlsym(library, "plugin_module_main"));
  module->version = reinterpret_cast<int32_t (*)()>(dlsym(library, "plugin_module_ver"));
  module->deinit = reinterpret_cast<void (*)()>(dlsym(library, "plugin_module_deinit"));
  if (!module->main || !module->version) {
    dlclose(library);
    return fail(path + " is not a plug-in module: plugin_module_main or plugin_module_ver missing");
  }
  int32_t version = module->version();
  if (version != kYDSDKVersion) {
    dlclose(library);
    return fail(path + " was built for SDK version " + std::to_string(version) + ", not " +
                std::to_string(kYDSDKVersion));
  }
  return Adopt(std::move(module));
}

Module* Host::Attach(const std::string& name, PluginModuleMainFn main, int32_t (*version)(), void (*deinit)()) {
  auto module = std::make_unique<Module>();
  module->name = name;
  module->path = "(linked) " + name;
  module->main = main;
  module->version = version;
  module->deinit = deinit;
  return Adopt(std::move(module));
}

// Registers a module with the host and runs its registration and start-up.
Module* Host::Adopt(std::unique_ptr<Module> module) {
  module->block.lookup = LookupFor(&module->block);
  module->sdk = std::make_unique<HostSDK>(*this, module.get());
  Module* m = module.get();
  fModules.push_back(std::move(module));
  IYDUnknown* none = nullptr;
  int registered = Entry(m, kYDActionRegister, YDIID{}, none);
  m->registered = registered == 0;
  Entry(m, kYDActionStartUp, YDIID{}, none);
  return m;
}

Module* Host::FindModule(const std::string& name) const {
  for (const auto& m : fModules)
    if (m->name == name) return m.get();
  return nullptr;
}

int Host::Entry(Module* module, int action, const YDIID& id, IYDUnknown*& object) {
  ModuleScope scope(*this, module);
  Record("entry", "plugin_module_main " + std::to_string(action), action);
  return module->main(action, module, id, object, &module->block);
}

void Host::Unload(Module* module) {
  auto it = std::find_if(fModules.begin(), fModules.end(), [&](const auto& m) { return m.get() == module; });
  if (it == fModules.end()) return;
  for (const auto& listener : std::vector<std::function<void(Module*)>>(fUnloadListeners)) listener(module);
  {
    ModuleScope scope(*this, module);
    // The module shuts down while everything it made still lives: its
    // shut-down work may end a calculation that holds one of its
    // singletons, and that release must reach a live object.
    IYDUnknown* none = nullptr;
    Entry(module, kYDActionShutDown, YDIID{}, none);
    // Then the module's singletons: the host drops its reference; an
    // extension tells the host and goes back through -5 at collection, a
    // provider (no release notice) is deleted here.
    for (auto s = fSingletons.begin(); s != fSingletons.end();) {
      auto live = fLive.find(s->second);
      if (live != fLive.end() && live->second.module == module) {
        IYDUnknown* object = s->second;
        YDIID classID = live->second.classID;
        object->Release();
        live = fLive.find(object);
        if (live != fLive.end() && !live->second.releaseNoticed) {
          fLive.erase(live);
          Entry(module, kYDActionDelete, classID, object);
          ++fDeleted;
        }
        s = fSingletons.erase(s);
      } else {
        ++s;
      }
    }
    for (auto s = fServices.begin(); s != fServices.end();) {
      auto live = fLive.find(s->second);
      if (live != fLive.end() && live->second.module == module)
        s = fServices.erase(s);
      else
        ++s;
    }
  }
  CollectReleased();
  SweepFreshProviders(module);
  // Each object leaves the table before its deletion, which may sweep it.
  for (auto l = fLive.begin(); l != fLive.end();) {
    if (l->second.module == module) {
      Violation("extension object " + GuidText(l->second.classID) + " of " + module->name +
                " still referenced at unload");
      IYDUnknown* object = l->first;
      YDIID classID = l->second.classID;
      fLive.erase(l);
      Entry(module, kYDActionDelete, classID, object);
      l = fLive.begin();
    } else {
      ++l;
    }
  }
  if (module->deinit) {
    ModuleScope scope(*this, module);
    Record("entry", "plugin_module_deinit");
    module->deinit();
  }
  if (module->sdk->RefCount() != 1)
    Violation("wide interface of " + module->name + " left with " + std::to_string(module->sdk->RefCount() - 1) +
              " references");
  if (module->library) dlclose(module->library);
  fModules.erase(it);
}

void Host::UnloadAll() {
  while (!fModules.empty()) Unload(fModules.back().get());
}

int Host::OnRegisterExtension(void* moduleInfo, const YDIID& classID, const YDIID& kind, bool provider) {
  auto* module = static_cast<Module*>(moduleInfo);
  bool known = std::any_of(fModules.begin(), fModules.end(), [&](const auto& m) { return m.get() == module; });
  if (!known) {
    Violation("registration with unknown module information");
    return 1;
  }
  if (const Registration* earlier = FindRegistration(classID)) {
    // Named by the modules: a class identifier alone says nothing to the
    // user who loaded them.
    Violation(earlier->module == module
                  ? "the class " + GuidText(classID) + " registered twice by the module " + module->name
                  : "the class " + GuidText(classID) + " registered twice: by the module " + module->name +
                        ", and before by the module " + earlier->module->name);
    return 1;
  }
  module->registrations.push_back(Registration{module, classID, kind, provider});
  return 0;
}

const Registration* Host::FindRegistration(const YDIID& id) const {
  for (const auto& m : fModules)
    for (const auto& reg : m->registrations)
      if (reg.classID == id) return &reg;
  return nullptr;
}

std::vector<Registration> Host::Registrations() const {
  std::vector<Registration> all;
  for (const auto& m : fModules) all.insert(all.end(), m->registrations.begin(), m->registrations.end());
  return all;
}

IYDUnknown* Host::CreateExtension(const YDIID& classID, int* result) {
  const Registration* reg = FindRegistration(classID);
  if (!reg) {
    if (result) *result = kYDEntryFailed;
    return nullptr;
  }
  IYDUnknown* object = nullptr;
  int answer = Entry(reg->module, kYDActionCreate, classID, object);
  if (result) *result = answer;
  // What the module stored is the object: a module stores null when it
  // cannot create one, while the answer of a made object is not always 0
  // (the graphics module's debug menu answers 12 when the in/out object was
  // empty before the call), so the host does not rely on it.
  if (object == nullptr) return nullptr;
  fLive[object] = LiveObject{reg->module, classID};
  ModuleScope scope(*this, reg->module);
  object->AddRef();
  return object;
}

void Host::ReleaseExtension(IYDUnknown* object) {
  auto it = fLive.find(object);
  if (it == fLive.end()) {
    object->Release();
    return;
  }
  uint32_t left;
  {
    ModuleScope scope(*this, it->second.module);
    left = object->Release();
  }
  it = fLive.find(object);
  if (left != 0 || it == fLive.end() || it->second.releaseNoticed) return;
  LiveObject live = it->second;
  fLive.erase(it);
  int answer = Entry(live.module, kYDActionDelete, live.classID, object);
  if (answer != 0) Violation("module " + live.module->name + " refused to delete an extension object");
  ++fDeleted;
}

void Host::OnNotifyReleased(IYDUnknown* object) {
  auto it = fLive.find(object);
  // Credited to the module that owns the object, whoever released it.
  fLog.Add(CallRecord{it == fLive.end() ? CurrentModuleName() : it->second.module->name, "ops", "NotifyReleased", 2});
  if (it == fLive.end()) {
    Violation("release notice for an object the host did not create");
    return;
  }
  if (it->second.releaseNoticed) {
    Violation("second release notice for one object");
    return;
  }
  it->second.releaseNoticed = true;
  fPendingDelete.push_back(object);
}

// A fresh provider object whose count is zero is held by nobody: probing the
// count with one reference and giving it back tells it.
void Host::SweepFreshProviders(Module* only) {
  for (bool again = true; again;) {
    again = false;
    for (auto it = fLive.begin(); it != fLive.end(); ++it) {
      if (!it->second.fresh || (only && it->second.module != only)) continue;
      IYDUnknown* object = it->first;
      uint32_t probe = object->AddRef();
      object->Release();
      if (probe != 1) continue;
      LiveObject live = it->second;
      fLive.erase(it);
      Entry(live.module, kYDActionDelete, live.classID, object);
      ++fDeleted;
      again = true;  // its destruction may have freed others
      break;
    }
  }
}

void Host::CollectReleased() {
  if (fCollecting) return;
  fCollecting = true;
  SweepFreshProviders(nullptr);
  while (!fPendingDelete.empty()) {
    IYDUnknown* object = fPendingDelete.front();
    fPendingDelete.erase(fPendingDelete.begin());
    auto it = fLive.find(object);
    if (it == fLive.end()) continue;
    LiveObject live = it->second;
    fLive.erase(it);
    int answer = Entry(live.module, kYDActionDelete, live.classID, object);
    if (answer != 0) Violation("module " + live.module->name + " refused to delete an extension object");
    ++fDeleted;
  }
  fCollecting = false;
}

void Host::AddService(const YDIID& id, IYDUnknown* service) { fServices[id] = service; }
void Host::RemoveService(const YDIID& id) { fServices.erase(id); }

IYDUnknown* Host::Singleton(const Registration& reg) {
  auto it = fSingletons.find(reg.classID);
  if (it != fSingletons.end()) return it->second;
  IYDUnknown* object = CreateExtension(reg.classID);
  if (object) fSingletons[reg.classID] = object;  // the host keeps the creation reference
  return object;
}

int Host::Query(const YDIID& id, void** out) {
  if (!out) return 1;
  *out = nullptr;
  if (id == IID_ISDK) {
    Module* module = CurrentModule();
    if (!module) return 2;
    module->sdk->AddRef();
    *out = static_cast<ISDK*>(module->sdk.get());
    return 0;
  }
  auto service = fServices.find(id);
  if (service != fServices.end()) {
    service->second->AddRef();
    *out = service->second;
    return 0;
  }
  auto factory = fFactories.find(id);
  if (factory != fFactories.end()) {
    IYDUnknown* object = factory->second();
    if (!object) return 2;
    *out = object;
    return 0;
  }
  // A class of a module, or a service interface a module registered as the
  // kind of one of its classes.
  const Registration* reg = FindRegistration(id);
  if (!reg) {
    for (const auto& m : fModules)
      for (const auto& r : m->registrations)
        if (!reg && r.kind == id) reg = &r;
  }
  if (!reg) return 2;
  IYDUnknown* object = nullptr;
  bool fresh = reg->provider && reg->classID == id &&
               std::find(fFreshProviders.begin(), fFreshProviders.end(), id) != fFreshProviders.end();
  if (fresh) {
    object = CreateExtension(reg->classID);
    if (object) fLive[object].fresh = true;
  } else if (reg->provider || reg->classID != id) {
    object = Singleton(*reg);
    if (object) object->AddRef();
  } else {
    object = CreateExtension(reg->classID);
  }
  if (!object) return 2;
  *out = object;
  return 0;
}

std::string GuidText(const YDIID& id) {
  char text[39];
  id.ToString(text);
  return text;
}

bool ParseGuid(const std::string& text, YDIID& out) {
  std::string t = text;
  if (t.size() == 38 && t.front() == '{' && t.back() == '}') t = t.substr(1, 36);
  if (t.size() != 36) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (t[i] == '-')) return false;
    if (!dash && !std::isxdigit(static_cast<unsigned char>(t[i]))) return false;
  }
  out = YDIID::FromString(t.c_str());
  return true;
}

std::string KnownName(const YDIID& id) {
  for (const auto& row : YDFC::kAllServices) {
    if (row.name == nullptr) break;
    if (row.id == id) return row.name;
  }
  return GuidText(id);
}

}  // namespace ydhost

// The host stand-in: loads plug-in modules, drives their entry protocol, and
// answers their calls through the operations table, the numbered routines and
// the wide interface. One Host exists at a time; the routines and table slots
// are plain functions, so they reach it through Host::Current().
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YCOMOpsTable.h"

#define YDHOST_API __attribute__((visibility("default")))

namespace ydhost {

class Host;
class HostSDK;
class Document;

// One line of the call log: which module called what, through which channel
// ("entry", "ops", "routine", "isdk", "request").
struct CallRecord {
  std::string module;
  std::string channel;
  std::string name;
  int32_t selector = -1;
};

// The log keeps fixed-size entries without texts of their own: module,
// channel and name are numbers into a table of the texts seen, a routine's
// name is looked up from its selector, and fixed names are kept as pointers.
// The records are spelled out only when read, so logging a call costs no
// allocation. The log keeps the last kKept calls: a long session (thousands
// of objects placed, each click a few thousand calls) must not grow the
// host's memory with every call it ever answered. Size still counts every
// call since the last Clear; Records and the counts cover the kept ones.
class YDHOST_API CallLog {
 public:
  void Add(CallRecord record);
  void Add(const std::string& module, const std::string& channel, const std::string& name, int32_t selector);
  // A call whose channel and name are texts that live as long as the program
  // (literals and the catalogues' names).
  void AddFixed(const std::string& module, const char* channel, const char* name, int32_t selector);
  // A numbered routine, named after its selector when the log is read.
  void AddRoutine(const std::string& module, int32_t selector);
  static constexpr size_t kKept = size_t(1) << 20;
  const std::vector<CallRecord>& Records() const;
  // Every call logged since the last Clear, kept or not.
  size_t Size() const { return fDropped + fEntries.size(); }
  size_t Count(const std::string& name) const;
  size_t Count(const std::string& module, const std::string& name) const;
  void Clear();

 private:
  static constexpr uint32_t kNoText = UINT32_MAX;
  struct Entry {
    uint32_t module;
    uint32_t channel;  // a text number, or kNoText with fixedChannel
    uint32_t name;     // a text number, or kNoText with fixedName (or the selector's name)
    int32_t selector;
    const char* fixedChannel;
    const char* fixedName;
  };
  uint32_t Intern(const std::string& text);
  uint32_t ModuleText(const std::string& module);
  void Push(const Entry& entry);
  // A deque grows and shrinks at its ends without moving what it holds.
  std::deque<Entry> fEntries;
  size_t fDropped = 0;  // calls no longer kept, oldest first
  std::vector<std::string> fTexts;
  std::map<std::string, uint32_t, std::less<>> fTextIds;
  uint32_t fLastModule = kNoText;
  mutable std::vector<CallRecord> fRecords;
  mutable size_t fRecordsFrom = 0;  // the call number of fRecords[0]
};

// A counted object the host owns. The host holds one reference itself, so a
// balanced user leaves the count at 1.
template <class Interface>
class HostCounted : public Interface {
 public:
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override;
  int32_t RefCount() const { return fCount.load(); }

 private:
  std::atomic<int32_t> fCount{1};
};

// A fresh object the host hands out with one reference that belongs to the
// caller; the last release deletes it. Each kind keeps a count of its live
// objects (Live), so a test can see that every reference came back.
template <class Interface, std::atomic<int64_t>& (*Live)()>
class HostFresh : public Interface {
 public:
  HostFresh() { ++Live(); }
  ~HostFresh() override { --Live(); }
  HostFresh(const HostFresh&) = delete;
  HostFresh& operator=(const HostFresh&) = delete;
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override;

 private:
  std::atomic<int32_t> fCount{1};
};

struct Module;

struct Registration {
  Module* module = nullptr;
  YDIID classID;
  YDIID kind;
  bool provider = false;
};

struct Module {
  std::string name;  // file stem, e.g. "balustrade"
  std::string path;
  void* library = nullptr;
  PluginModuleMainFn main = nullptr;
  int32_t (*version)() = nullptr;
  void (*deinit)() = nullptr;
  CallBackBlock block{};
  int32_t handshakeVersion = 0;
  int handshakes = 0;
  std::unique_ptr<HostSDK> sdk;
  std::vector<Registration> registrations;
  bool registered = false;
};

// The numbered routine table: an unimplemented selector looks up as null.
class YDHOST_API RoutineTable {
 public:
  template <class Info>
  void Set(typename Info::Fn fn) {
    SetRaw(Info::selector, reinterpret_cast<void*>(fn));
  }
  // The entry installed for a catalogue row, typed as the row says; null
  // when none is.
  template <class Info>
  typename Info::Fn Get() const {
    return reinterpret_cast<typename Info::Fn>(Find(Info::selector));
  }
  void SetRaw(int32_t selector, void* entry);
  void Remove(int32_t selector);
  // Every call of a plug-in looks here: the catalogue's selectors index a
  // flat table, others (none today) a map.
  void* Find(int32_t selector) const {
    if (selector >= 0 && size_t(selector) < fDirect.size()) return fDirect[size_t(selector)];
    return FindOther(selector);
  }
  bool Has(int32_t selector) const { return Find(selector) != nullptr; }
  size_t Size() const { return fCount; }
  // The stub name of a selector as the catalogue knows it.
  static std::string StubName(int32_t selector);

 private:
  static constexpr int32_t kDirectLimit = 1 << 16;
  void* FindOther(int32_t selector) const;
  std::vector<void*> fDirect;
  std::map<int32_t, void*> fOthers;
  size_t fCount = 0;
};

template <class Fn>
struct StdFunctionOf;
template <class R, class... A>
struct StdFunctionOf<R (*)(A...)> {
  using type = std::function<R(A...)>;
};

// Implementations of wide-interface operations, by table row.
class YDHOST_API SDKHandlers {
 public:
  template <class Op>
  using Handler = typename StdFunctionOf<typename Op::Fn>::type;

  template <class Op, class F>
  void On(F f) {
    fHandlers[int(Op::index)] = std::make_shared<Handler<Op>>(std::move(f));
  }
  template <class Op>
  const Handler<Op>* Get() const {
    return static_cast<const Handler<Op>*>(fHandlers[int(Op::index)].get());
  }
  template <class Op>
  void Remove() {
    fHandlers[int(Op::index)].reset();
  }

 private:
  std::shared_ptr<void> fHandlers[int(YDFC::SDKOps::Index::Count) + 1];
};

// Host request actions (routine 326): action -> handler(in, out).
using HostRequestHandler = std::function<bool(void* in, void* out)>;

// A part of the host stand-in installs its routines, wide-interface
// operations, services and requests into every new Host. Parts register
// themselves with a static HostPart object in their own source file. Parts
// install in the order of their phase; a part of a later phase may wrap a
// routine an earlier one installed.
struct YDHOST_API HostPart {
  HostPart(const char* name, void (*install)(Host&), int phase = 0);
};

// Credits every call made while it lives to the module; the host pushes one
// around each entry call and around each call into a module's objects.
class YDHOST_API ModuleScope {
 public:
  ModuleScope(Host& host, Module* module);
  ~ModuleScope();
  ModuleScope(const ModuleScope&) = delete;
  ModuleScope& operator=(const ModuleScope&) = delete;

 private:
  Host& fHost;
};

class YDHOST_API Host {
 public:
  // resourceRoot: the folder that holds each plug-in's resource folder.
  explicit Host(std::string resourceRoot = {});
  ~Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  static Host* Current();

  // Loading and the entry protocol.
  Module* Load(const std::string& path, std::string* error = nullptr);
  // A module linked into the running program (tests): driven exactly like a
  // loaded one, without dlopen.
  Module* Attach(const std::string& name, PluginModuleMainFn main, int32_t (*version)(), void (*deinit)());
  void Unload(Module* module);
  void UnloadAll();
  const std::vector<std::unique_ptr<Module>>& Modules() const { return fModules; }
  Module* FindModule(const std::string& name) const;
  int Entry(Module* module, int action, const YDIID& id, IYDUnknown*& object);

  // Extension objects: created through -4 with one reference held for the
  // caller; deleted through -5 once their count reached zero and the release
  // notice came, when the outermost call into the modules has returned.
  IYDUnknown* CreateExtension(const YDIID& classID, int* result = nullptr);
  const Registration* FindRegistration(const YDIID& id) const;
  std::vector<Registration> Registrations() const;
  size_t LiveExtensionCount() const { return fLive.size(); }
  size_t DeletedExtensionCount() const { return fDeleted; }
  void CollectReleased();
  // Gives back the host's reference to an extension object it created. An
  // object that counts without telling the host (a translator's plain count)
  // is deleted through -5 when that was its last reference; one that tells
  // the host is collected as usual.
  void ReleaseExtension(IYDUnknown* object);

  // Services the host offers by identifier (its own, and singletons).
  void AddService(const YDIID& id, IYDUnknown* service);
  void RemoveService(const YDIID& id);
  // Classes of which every query answers a fresh object, handed out with one
  // reference that belongs to the caller.
  void AddFactory(const YDIID& id, std::function<IYDUnknown*()> make) { fFactories[id] = std::move(make); }
  void RemoveFactory(const YDIID& id) { fFactories.erase(id); }
  // Provider interfaces of which every query creates a new object of the
  // module (item objects that count references but never tell the host): the
  // host destroys each through -5 once its count is back at zero.
  void AddFreshProvider(const YDIID& id) { fFreshProviders.push_back(id); }
  int Query(const YDIID& id, void** out);

  YCOMOpsTable* OpsTable() { return &fOps; }
  RoutineTable& Routines() { return fRoutines; }
  SDKHandlers& SDK() { return fSDKHandlers; }
  std::map<short, HostRequestHandler>& Requests() { return fRequests; }
  CallLog& Log() { return fLog; }
  // The open documents: one of them is active, and every routine, dump and
  // session command works on the active one. There is always one open (the
  // host starts with an untitled one, and closing the last opens a new one).
  Document& Doc();
  // Puts another document in the active one's place (a document opened from
  // a file, or a new one); the old one is gone with every handle into it and
  // with what the host kept for it.
  void ReplaceDocument(std::unique_ptr<Document> document);
  // Opens a document beside the others and makes it active.
  Document& OpenDocument(std::unique_ptr<Document> document);
  // Closes the active document with what the host kept for it; the document
  // that was active before it becomes active again (a new untitled one when
  // it was the last).
  void CloseActiveDocument();
  // Makes an open document active; false when it is not open.
  bool ActivateDocument(const Document* document);
  size_t DocumentCount() const { return fDocuments.size(); }
  // The open documents in the order they were opened.
  Document& DocumentAt(size_t index) { return *fDocuments.at(index).document; }
  // State a host part keeps for the active document (its file, the bytes of
  // its records, ...), under the part's key: it goes with its document when
  // that is closed or replaced, and comes back when it is active again.
  std::shared_ptr<void>& DocumentState(const std::string& key) { return fDocuments[fActive].states[key]; }
  std::shared_ptr<void>& DocumentStateAt(size_t index, const std::string& key) {
    return fDocuments.at(index).states[key];
  }
  // A call-back block of the host itself, for calls that no module makes
  // (tests, benchmarks, session commands); they are credited to "host".
  CallBackBlock* HostBlock() { return &fHostBlock; }
  const std::string& ResourceRoot() const { return fResourceRoot; }
  // State a host part keeps for this host (its UI model, tool state, ...),
  // under the part's key; released with the host after the modules are gone.
  std::shared_ptr<void>& PartState(const std::string& key) { return fPartStates[key]; }
  // Called at the start of Unload, so that a part can give back what it holds
  // of the module's objects before the module goes.
  void AddUnloadListener(std::function<void(Module*)> listener) { fUnloadListeners.push_back(std::move(listener)); }
  // Called each time the outermost call into the modules has returned (after
  // released objects were collected): where the host does what it owes the
  // modules after their changes and before it draws again.
  void AddIdleListener(std::function<void()> listener) { fIdleListeners.push_back(std::move(listener)); }

  // The module currently being driven (innermost), or null.
  Module* CurrentModule() const { return fScope.empty() ? nullptr : fScope.back(); }
  std::string CurrentModuleName() const;
  void Record(const std::string& channel, const std::string& name, int32_t selector = -1);
  // A call whose channel and name are texts that live as long as the program.
  void RecordFixed(const char* channel, const char* name, int32_t selector = -1);
  // The name of the module being driven ("host" when none is).
  const std::string& CallerName() const;

  // A call to anything the stand-in does not implement, an invalid handle, or
  // an unbalanced reference is a violation, recorded in every mode. In strict
  // mode each goes to the violation handler (tests turn it into a failure),
  // otherwise to the warning handler (`ydhost run` prints it and goes on).
  void SetStrict(bool strict) { fStrict = strict; }
  bool Strict() const { return fStrict; }
  void SetViolationHandler(std::function<void(const std::string&)> handler) { fViolationHandler = std::move(handler); }
  void SetWarningHandler(std::function<void(const std::string&)> handler) { fWarningHandler = std::move(handler); }
  void Violation(const std::string& what);
  const std::vector<std::string>& Violations() const { return fViolations; }
  void Unimplemented(const std::string& what);
  // Input the host refuses (geometry outside the document's range handed to
  // one of its geometry routines): the object is not made, and the reason
  // goes to the refusal handler (`ydhost run` prints it on standard error).
  void Refuse(const std::string& why);
  void SetRefusalHandler(std::function<void(const std::string&)> handler) { fRefusalHandler = std::move(handler); }
  const std::vector<std::string>& Refusals() const { return fRefusals; }

  // Called by the operations-table slots.
  int OnRegisterExtension(void* moduleInfo, const YDIID& classID, const YDIID& kind, bool provider);
  void OnNotifyReleased(IYDUnknown* object);

 private:
  friend class ModuleScope;
  struct LiveObject {
    Module* module;
    YDIID classID;
    bool releaseNoticed = false;
    bool fresh = false;  // a fresh provider object, swept at count zero
  };
  void PopScope();
  Module* Adopt(std::unique_ptr<Module> module);
  IYDUnknown* Singleton(const Registration& reg);

  std::string fResourceRoot;
  YCOMOpsTable fOps{};
  RoutineTable fRoutines;
  SDKHandlers fSDKHandlers;
  std::map<short, HostRequestHandler> fRequests;
  CallLog fLog;
  std::vector<std::unique_ptr<Module>> fModules;
  std::vector<Module*> fScope;
  std::map<YDIID, IYDUnknown*> fServices;
  std::map<YDIID, std::function<IYDUnknown*()>> fFactories;
  std::map<IYDUnknown*, LiveObject> fLive;
  std::vector<YDIID> fFreshProviders;
  void SweepFreshProviders(Module* only);
  std::map<YDIID, IYDUnknown*> fSingletons;
  std::vector<IYDUnknown*> fPendingDelete;
  size_t fDeleted = 0;
  bool fCollecting = false;
  bool fStrict = false;
  std::function<void(const std::string&)> fViolationHandler;
  std::function<void(const std::string&)> fWarningHandler;
  std::vector<std::string> fViolations;
  std::function<void(const std::string&)> fRefusalHandler;
  std::vector<std::string> fRefusals;
  struct OpenDoc {
    std::unique_ptr<Document> document;
    std::map<std::string, std::shared_ptr<void>> states;
    uint64_t activated = 0;  // when it was last made active
  };
  // What the host kept for a document goes before the document itself.
  static void Dispose(OpenDoc& open);
  std::vector<OpenDoc> fDocuments;
  size_t fActive = 0;
  uint64_t fActivations = 0;
  CallBackBlock fHostBlock{};
  std::map<std::string, std::shared_ptr<void>> fPartStates;
  std::vector<std::function<void(Module*)>> fUnloadListeners;
  std::vector<std::function<void()>> fIdleListeners;
  bool fIdle = false;
};

template <class Interface>
uint32_t HostCounted<Interface>::Release() {
  int32_t now = --fCount;
  if (now < 1) {
    if (Host* host = Host::Current()) host->Violation("host object released below the host's own reference");
    fCount = 1;
    return 1;
  }
  return uint32_t(now);
}

template <class Interface, std::atomic<int64_t>& (*Live)()>
uint32_t HostFresh<Interface, Live>::Release() {
  int32_t now = --fCount;
  if (now == 0) {
    delete this;
    return 0;
  }
  if (now < 0) {
    fCount = 0;
    if (Host* host = Host::Current()) host->Violation("host object released below zero");
    return 0;
  }
  return uint32_t(now);
}

// The wide interface as one module sees it: every operation is credited to
// that module and answered by the registered handler, or by the table's
// default when the stand-in does not implement it.
class YDHOST_API HostSDK : public HostCounted<ISDK> {
 public:
  HostSDK(Host& host, Module* module) : fHost(host), fModule(module) {}
#define YD_ISDK(slot, name, tag, R, dflt, params, args) R name params override;
#include "AllISDK.def"
#undef YD_ISDK
  Module* GetModule() const { return fModule; }

 private:
  Host& fHost;
  Module* fModule;
};

YDHOST_API std::string GuidText(const YDIID& id);
YDHOST_API bool ParseGuid(const std::string& text, YDIID& out);
// The catalogue name of a known identifier (service, interface or kind).
YDHOST_API std::string KnownName(const YDIID& id);

}  // namespace ydhost

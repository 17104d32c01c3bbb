// The module's four COM exports: the class factory, the unload test and the
// registration scripts (kept as data, applied to the registry).
#include <dlfcn.h>

#include <mutex>
#include <string>
#include <vector>

#include "Handler.h"

namespace thumbpreview {

namespace {

// Hands out preview handlers through COM and writes or removes the registry entries that let the
// shell find them. DllGetClassObject creates one shared factory on first use, and its
// CreateInstance builds a handler and registers the window class. References to the factory and
// server locks feed the module lock count, which DllCanUnloadNow reads. Registration is data: the
// Script functions and TypeLibrary build ordered rows, Apply walks them forwards and Remove walks
// them backwards. Row order therefore matters, since a parent row has to come before the rows
// beneath it.
class ClassFactory : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Kept for the module's life; each reference holds the module.
  ULONG AddRef() override {
    LockModule();
    return ULONG(++count_);
  }
  ULONG Release() override {
    UnlockModule();
    return ULONG(--count_);
  }
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // With nothrow a failed allocation gives null, which becomes E_OUTOFMEMORY instead of an
    // exception crossing the COM boundary.
    auto* handler = new (std::nothrow) CYDPreviewHandler;
    if (!handler) return E_OUTOFMEMORY;
    WNDCLASSW wc;
    wc.lpfnWndProc = &PreviewWindowProc;
    wc.lpszClassName = kPreviewWindowClass;
    RegisterClassW(&wc);  // already there for an earlier object: fine
    // This temporary reference keeps the handler alive during the query. On success the count goes
    // 1, 2, then back to 1, and that last one belongs to the caller; on failure it goes 1, then 0.
    handler->AddRef();
    HRESULT hr = handler->QueryInterface(iid, out);
    handler->Release();  // destroyed here when the query failed
    return hr;
  }
  HRESULT LockServer(BOOL lock) override {
    // A server lock uses the same module count as the references do, so each TRUE has to be
    // matched by one FALSE before the module can unload.
    if (lock) LockModule();
    else UnlockModule();
    return S_OK;
  }

 private:
  // Only reported to callers: reaching zero deletes nothing, so the factory can be handed out
  // again later.
  std::atomic<long> count_{0};
};

// Guards the creation of gFactory, so that two threads asking at once still get the same factory.
std::mutex gFactoryMutex;
ClassFactory* gFactory = nullptr;
bool gModuleReady = true;

// One row of a registration script: a key (with a default value when
// hasDefault), or a named value under it.
struct Row {
  const char* root;
  std::string key;
  // The kind decides both directions. Key is created and later deleted with its subkeys,
  // NoRemoveKey is created but survives Remove, ForceRemoveKey is wiped before it is created, and
  // Value touches one named value of a key.
  enum Kind { Key, NoRemoveKey, ForceRemoveKey, Value } kind;
  std::string name;
  std::string value;
};

const char* const kCR = "HKEY_CLASSES_ROOT";
const char* const kLM = "HKEY_LOCAL_MACHINE";

std::string ModulePath() {
  Dl_info info{};
  // The address of a function inside this module lets dladdr name the file that was loaded,
  // wherever it is installed. A failed lookup gives an empty path.
  if (dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) && info.dli_fname) return info.dli_fname;
  return {};
}

std::vector<Row> Script101() {
  std::string appId = GuidText(kAppId);
  return {
      {kCR, "AppID", Row::NoRemoveKey, "", ""},
      {kCR, "AppID\\" + appId, Row::Key, "", "thumbpreview"},
      {kCR, "AppID\\thumbpreview.DLL", Row::Key, "", ""},
      {kCR, "AppID\\thumbpreview.DLL", Row::Value, "AppID", appId},
  };
}

std::vector<Row> Script102() {
  const std::string clsid = GuidText(CLSID_YDPreviewHandler);
  const std::string preview = "{8895b1c6-b41f-4c1c-a562-0d564250836f}";
  const std::string thumbnail = "{E357FCCD-A995-4576-B01F-234630154E96}";
  const std::string details = "prop:System.SoftwareUsed;System.DateModified;System.JDSize;System.DateCreated";
  std::vector<Row> rows;
  // PreviewDetails is set on the key itself and not under ShellEx, so Remove has to delete it by
  // name where that key is marked to stay.
  auto shellEx = [&](const std::string& key) {
    rows.push_back({kCR, key + "\\ShellEx", Row::Key, "", ""});
    rows.push_back({kCR, key + "\\ShellEx\\" + preview, Row::Key, "", clsid});
    rows.push_back({kCR, key + "\\ShellEx\\" + thumbnail, Row::Key, "", clsid});
    rows.push_back({kCR, key, Row::Value, "PreviewDetails", details});
  };
  // The three arrays run in parallel: index 1 ties .ydxw to Yardlow.WorkingFile and its display
  // name. A new file type needs an entry in each, and the loop bounds raised.
  const char* ext[] = {".ydx", ".ydxw", ".ydxp"};
  const char* progIds[] = {"Yardlow.Document", "Yardlow.WorkingFile", "Yardlow.ProjectFile"};
  const char* names[] = {"Yardlow Document", "Yardlow Working File", "Yardlow Project File"};
  for (int i = 0; i < 3; ++i) rows.push_back({kCR, ext[i], Row::NoRemoveKey, "", progIds[i]});
  for (int i = 0; i < 3; ++i) {
    rows.push_back({kCR, progIds[i], Row::NoRemoveKey, "", names[i]});
    shellEx(progIds[i]);
  }
  rows.push_back({kCR, "SystemFileAssociations", Row::NoRemoveKey, "", ""});
  for (int i = 0; i < 3; ++i) {
    std::string key = std::string("SystemFileAssociations\\") + ext[i];
    rows.push_back({kCR, key, Row::Key, "", ""});
    shellEx(key);
  }
  rows.push_back({kCR, "thumbpreview.YDPreviewHandler.1", Row::Key, "", "Yardlow PreviewHandler"});
  rows.push_back({kCR, "thumbpreview.YDPreviewHandler.1\\CLSID", Row::Key, "", clsid});
  rows.push_back({kCR, "thumbpreview.YDPreviewHandler", Row::Key, "", "Yardlow PreviewHandler"});
  rows.push_back({kCR, "thumbpreview.YDPreviewHandler\\CLSID", Row::Key, "", clsid});
  rows.push_back({kCR, "thumbpreview.YDPreviewHandler\\CurVer", Row::Key, "", "thumbpreview.YDPreviewHandler.1"});

  const std::string cv = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  // These keys are shared with other software. Listing each ancestor as NoRemoveKey creates it
  // where it is absent and keeps Remove from deleting the whole branch.
  for (const std::string& k : {std::string("SOFTWARE"), std::string("SOFTWARE\\Microsoft"),
                               std::string("SOFTWARE\\Microsoft\\Windows"), cv, cv + "\\PreviewHandlers",
                               cv + "\\PropertySystem", cv + "\\PropertySystem\\PropertyHandlers",
                               cv + "\\Shell Extensions", cv + "\\Shell Extensions\\Approved",
                               std::string("SOFTWARE\\Classes"), std::string("SOFTWARE\\Classes\\CLSID")})
    rows.push_back({kLM, k, Row::NoRemoveKey, "", ""});
  rows.push_back({kLM, cv + "\\PreviewHandlers", Row::Value, clsid, "Yardlow PreviewHandler"});
  for (const char* e : ext)
    rows.push_back({kLM, cv + "\\PropertySystem\\PropertyHandlers\\" + e, Row::Key, "", clsid});
  rows.push_back({kLM, cv + "\\Shell Extensions\\Approved", Row::Value, clsid, "Yardlow Shell Extension"});
  const std::string c = "SOFTWARE\\Classes\\CLSID\\" + clsid;
  // This row has to precede the other rows for the class: applying it deletes the whole tree,
  // which would take ProgID, InprocServer32 and the rest with it if they were written first.
  rows.push_back({kLM, c, Row::ForceRemoveKey, "", "Yardlow PreviewHandler"});
  rows.push_back({kLM, c + "\\ProgID", Row::Key, "", "thumbpreview.YDPreviewHandler.1"});
  rows.push_back({kLM, c + "\\VersionIndependentProgID", Row::Key, "", "thumbpreview.YDPreviewHandler"});
  rows.push_back({kLM, c + "\\InprocServer32", Row::Key, "", ModulePath()});
  rows.push_back({kLM, c + "\\InprocServer32", Row::Value, "ThreadingModel", "Apartment"});
  rows.push_back({kLM, c + "\\TypeLib", Row::Key, "", GuidText(kTypeLibId)});
  rows.push_back({kLM, c, Row::Value, "AppID", "{6d2b5079-2f0b-48dd-ab7f-97cec514d30b}"});
  rows.push_back({kLM, c, Row::Value, "DisplayName", "Yardlow Previewer"});
  return rows;
}

std::vector<Row> TypeLibrary() {
  std::string k = "TypeLib\\" + GuidText(kTypeLibId);
  return {{kCR, k, Row::Key, "", ""},
          {kCR, k + "\\1.0", Row::Key, "", "thumbpreviewLib"},
          {kCR, k + "\\1.0\\0\\win64", Row::Key, "", ModulePath()}};
}

HRESULT Apply(const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    bool ok = true;
    switch (r.kind) {
      case Row::ForceRemoveKey:
        // The result is not checked, so a key that was not there yet does not stop a first
        // registration.
        ydwin32::RegDeleteTree(r.root, r.key);
        [[fallthrough]];
      case Row::Key:
      case Row::NoRemoveKey:
        ok = ydwin32::RegCreateKey(r.root, r.key);
        // A NoRemoveKey row without text leaves the key's present default value alone, as for
        // SystemFileAssociations; with text, as for .ydx, it replaces it. Key and ForceRemoveKey
        // rows write the default even when it is empty.
        if (ok && (!r.value.empty() || r.kind != Row::NoRemoveKey)) ok = ydwin32::RegSetValue(r.root, r.key, "", r.value);
        break;
      case Row::Value:
        ok = ydwin32::RegSetValue(r.root, r.key, r.name, r.value);
        break;
    }
    // The first failure ends the walk, and rows already applied stay in the registry.
    if (!ok) return E_ACCESSDENIED;
  }
  return S_OK;
}

// Removes what the rows own: keys not marked NoRemove, with their subkeys,
// and named values; NoRemove keys stay with their values.
void Remove(const std::vector<Row>& rows) {
  // Going backwards removes named values and subkeys before the keys that hold them.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    if (it->kind == Row::Value) ydwin32::RegDeleteValue(it->root, it->key, it->name);
    else if (it->kind != Row::NoRemoveKey) ydwin32::RegDeleteTree(it->root, it->key);
  }
}

}  // namespace

}  // namespace thumbpreview

using namespace thumbpreview;

extern "C" __attribute__((visibility("default"))) HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (!gModuleReady) return E_UNEXPECTED;
  if (!(clsid == CLSID_YDPreviewHandler)) return CLASS_E_CLASSNOTAVAILABLE;
  ClassFactory* factory;
  {
    std::lock_guard<std::mutex> lock(gFactoryMutex);
    if (!gFactory) gFactory = new ClassFactory;
    factory = gFactory;
  }
  // The query adds the caller's reference, and an interface the factory lacks leaves *out null.
  return factory->QueryInterface(iid, out);
}

extern "C" __attribute__((visibility("default"))) HRESULT DllCanUnloadNow() {
  return ModuleLocks() == 0 ? S_OK : S_FALSE;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllRegisterServer() {
  LCID previous = GetThreadLocale();
  SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
  // Each script runs only if the one before it succeeded, but the locale is restored and the shell
  // notified in either case.
  HRESULT hr = Apply(Script101());
  if (SUCCEEDED(hr)) hr = Apply(Script102());
  if (SUCCEEDED(hr)) hr = Apply(TypeLibrary());
  SetThreadLocale(previous);
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
  return hr;
}

extern "C" __attribute__((visibility("default"))) HRESULT DllUnregisterServer() {
  Remove(Script102());
  Remove(Script101());
  Remove(TypeLibrary());
  return S_OK;
}

/*
 * Keeps the user's portals and map servers in memory, reads each list from the settings file at
 * first use and writes it back when a dialog replaces it. A list that cannot be read or has no
 * entries becomes one default entry, whose address comes from the online settings. Every list
 * access holds one lock, and only the host's thread reaches the host: a download worker gets
 * cached settings and a default entry instead. The service reference at the top is independent of
 * the lists and converts between a server's address and the full address of one service.
 */
#include "ESRI/ServersList.h"

#include <cstdio>
#include <map>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ESRI/WebContext.h"

namespace ESRI {

using Yardlow::Filing::IApplicationFolders;
using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IXMLFile;
using Yardlow::Filing::IXMLFileNode;
using Yardlow::Filing::kFilingOK;

namespace {

// The search in File and the target in PointAtUserFile must name the same folder, or a saved list
// would not be found again.
constexpr int32_t kFolderModuleSupport = 20;
const char* const kConfigFile = "GISOnlineConfig.xml";
// Indexed by EServiceType, so the order must follow the enum. NameOfType and TypeFromName have the
// last index, 5, written out; a new type needs both changed too.
const char* const kTypeNames[] = {"", "MapServer", "ImageServer", "GeocodeServer", "FeatureServer", "WMS"};

}  // namespace

namespace {
// The settings as the host's thread last read them: workers never call the
// host (its calls are the host thread's), they read this copy.
std::mutex gSettingsLock;
// Built at the first call. Callers hold gSettingsLock for as long as they use the returned map.
std::map<std::string, std::string>& SettingsCache() {
  static std::map<std::string, std::string> cache;
  return cache;
}
}  // namespace

// The host's thread asks the host and refreshes the copy; a worker reads the copy only. A worker
// that asks for a name the host's thread has not yet read gets the fallback.
TXString OnlineSetting(const char* name, const TXString& fallback) {
  if (Data::CWebContext::OnHostThread()) {
    TXString value;
    // Asked before the lock is taken, so no worker waits on the lock during the host's call.
    const bool found = gSDK && gSDK->GetSavedSetting(TXString("GIS"), TXString(name), value);
    std::lock_guard<std::mutex> lock(gSettingsLock);
    // A missing setting is stored as empty text, which replaces an older value; workers then get
    // the fallback as well.
    SettingsCache()[name] = found ? value.GetStdString() : std::string();
    return found && !value.IsEmpty() ? value : fallback;
  }
  std::lock_guard<std::mutex> lock(gSettingsLock);
  auto it = SettingsCache().find(name);
  return it != SettingsCache().end() && !it->second.empty() ? TXString(it->second) : fallback;
}

TXString DefaultPortalURL() { return OnlineSetting("PortalURL", TXString("https://www.arcgis.com")); }
TXString DefaultMapServerURL() { return OnlineSetting("MapServerURL", TXString(kBuiltInMapServerURL)); }

// ---- SServiceRef ----

SServiceRef::SServiceRef(const TXString& serverURL, const TXString& serviceName, const TXString& typeName) {
  Set(serverURL, serviceName, typeName);
}
SServiceRef::SServiceRef(const TXString& serverURL, const TXString& serviceName, int typeCode) {
  Set(serverURL, serviceName, typeCode);
}

// An unknown type name becomes code 0, which the overload below turns into a map server.
void SServiceRef::Set(const TXString& serverURL, const TXString& serviceName, const TXString& typeName) {
  Set(serverURL, serviceName, TypeFromName(typeName));
}

// Builds the address from its parts: server S, service "World" and code 2 give
// S/arcgis/rest/services/World/ImageServer. A WMS address is kept exactly as given.
void SServiceRef::Set(const TXString& serverURL, const TXString& serviceName, int typeCode) {
  type = typeCode == 0 ? kMapServer : typeCode;
  name = serviceName;
  if (type == kWMS) {
    url = serverURL;
    return;
  }
  // An address that already holds "/arcgis" after its start is taken as complete, so the service
  // path is not appended twice.
  const int64_t at = serverURL.Find(TXString("/arcgis"), 0, true);
  if (at > 0) {
    url = serverURL;
    return;
  }
  TXString kind = NameOfType(type);
  // A code outside the table has no name: the address then says MapServer while type keeps the
  // code.
  if (kind.IsEmpty()) kind = TXString("MapServer");
  url = serverURL;
  url += TXString("/arcgis/rest/services/");
  url += serviceName;
  url += TXString("/");
  url += kind;
}

TXString SServiceRef::NameOfType(int code) {
  return code >= 0 && code <= 5 ? TXString(kTypeNames[code]) : TXString();
}

TXString SServiceRef::GetTypeName() const { return NameOfType(type); }

// Undoes Set: the address is cut where "/arcgis" begins, which leaves S in the example there. WMS
// addresses and those without that part come back whole.
TXString SServiceRef::GetServerURL() const {
  if (type != kWMS) {
    const int64_t at = url.Find(TXString("/arcgis"), 0, true);
    if (at > 0) {
      TXString server = url;
      server.Truncate(size_t(at));
      return server;
    }
  }
  return url;
}

void SServiceRef::Clear() {
  url.Clear();
  type = kServiceNone;
}

// Empty text matches entry 0 at once, so it gives the same 0 as an unknown name.
int SServiceRef::TypeFromName(const TXString& text) {
  for (int code = 0; code <= 5; ++code)
    if (text.EqualNoCase(TXString(kTypeNames[code]))) return code;
  return 0;
}

namespace Data {

CGISServersList& CGISServersList::Instance() {
  static CGISServersList instance;
  return instance;
}

CGISServersList::~CGISServersList() = default;

// Finds the settings file once and keeps it until Reset or PointAtUserFile. A failed search is not
// remembered, so the next call searches again. Whether the file lies in the user's folder is noted
// for Save.
IFileIdentifier* CGISServersList::File() {
  if (fFile) return fFile.Get();
  YCOMPtr<IApplicationFolders> folders = QueryHostInterface<IApplicationFolders>(IID_IApplicationFolders);
  IFileIdentifier* found = nullptr;
  bool inUserFolder = false;
  if (!folders ||
      folders->FindFileInStandardFolders(kFolderModuleSupport, TXString(kConfigFile), &found, &inUserFolder) !=
          kFilingOK ||
      !found)
    return nullptr;
  fFile.Attach(found);
  fFileInUserFolder = inUserFolder;
  return fFile.Get();
}

// Called with fLock held. The result has at least one entry, whatever happens to the file.
CGISServersList::TList CGISServersList::Read(bool portals) {
  TList list;
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  IFileIdentifier* file = File();
  if (xml && file && xml->ReadFile(file) == 0) {
    for (int i = 0;; ++i) {
      char path[64];
      std::snprintf(path, sizeof path, portals ? "Config/Portals/Portal[%d]" : "Config/Servers/Server[%d]", i);
      TXString address, name;
      // Entries are numbered from 0 and the first missing number ends the list; an entry with an
      // empty address is only skipped.
      if (xml->GetSimpleValue(TXString(path), address) != 0) break;
      xml->GetSimpleValue(TXString(path) + TXString("/$name"), name);
      if (!address.IsEmpty()) list.push_back({name, address});
    }
  }
  if (list.empty()) {
    if (portals)
      list.push_back({TXString("ArcGIS Online"), DefaultPortalURL()});
    else
      list.push_back({TXString("ArcGIS Services"), DefaultMapServerURL()});
  }
  return list;
}

CGISServersList::TList& CGISServersList::GetPortals() {
  std::lock_guard<std::mutex> lock(fLock);
  // The host's files are called from its own thread only (a call from a
  // worker races the host's thread and may crash it): a worker that finds
  // the list unread sees the default entry and keeps nothing. The base-map
  // display reads the list on the host's thread before its workers start.
  if (fPortals.empty() && !CWebContext::OnHostThread()) {
    fWorkerDefault = {{TXString("ArcGIS Online"), DefaultPortalURL()}};
    return fWorkerDefault;
  }
  if (fPortals.empty()) fPortals = Read(true);
  return fPortals;
}

// The lock covers the filling of the list, not the caller's later use of the reference.
CGISServersList::TList& CGISServersList::GetServers() {
  std::lock_guard<std::mutex> lock(fLock);
  return ServersLocked();
}

CGISServersList::TList CGISServersList::CopyServers() {
  std::lock_guard<std::mutex> lock(fLock);
  return ServersLocked();  // copied while the lock is held
}

// The mutex is not recursive, so GetServers and CopyServers lock it and share this body; locking
// here again would deadlock.
CGISServersList::TList& CGISServersList::ServersLocked() {
  if (fServers.empty() && !CWebContext::OnHostThread()) {
    fWorkerDefault = {{TXString("ArcGIS Services"), DefaultMapServerURL()}};
    return fWorkerDefault;
  }
  if (fServers.empty()) fServers = Read(false);
  return fServers;
}

TXString CGISServersList::GetDefaultPortalURL() {
  std::lock_guard<std::mutex> lock(fLock);
  if (fPortals.empty() && !CWebContext::OnHostThread()) return DefaultPortalURL();
  if (fPortals.empty()) fPortals = Read(true);
  return fPortals.empty() ? TXString() : fPortals.front().url;
}

// The file is forgotten too, so the next read searches the folders again.
void CGISServersList::Reset() {
  std::lock_guard<std::mutex> lock(fLock);
  fPortals.clear();
  fServers.clear();
  fFile = nullptr;
  fFileInUserFolder = false;
}

// The member is set before Save, which writes from it, and the lock is held throughout. After an
// empty list is saved, the next GetPortals on the host's thread reads the file, finds no entry and
// returns the default.
void CGISServersList::SetPortals(const TList& portals) {
  std::lock_guard<std::mutex> lock(fLock);
  fPortals = portals;
  Save(true);
}

void CGISServersList::SetServers(const TList& servers) {
  std::lock_guard<std::mutex> lock(fLock);
  fServers = servers;
  Save(false);
}

bool CGISServersList::PointAtUserFile() {
  fFile = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  fFileInUserFolder = fFile && fFile->SetInStandardFolder(kFolderModuleSupport, true, TXString(kConfigFile)) == 0;
  // The user's copy of the folder is made on the first save.
  Yardlow::Filing::IFolderIdentifier* folder = nullptr;
  if (fFileInUserFolder && fFile->GetFolder(&folder) == 0 && folder) {
    bool exists = false;
    if (folder->ExistsOnDisk(exists) == 0 && !exists) folder->CreateOnDisk();
    folder->Release();
  }
  return fFileInUserFolder;
}

void CGISServersList::Save(bool portals) {
  // Only a file in the user's folder is written; for one found elsewhere, fFile is first turned to
  // the user's copy.
  if ((!fFileInUserFolder || !fFile) && !PointAtUserFile()) return;
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml) return;
  // The file as it is: the other list and anything else in it stay.
  if (xml->ReadFile(fFile.Get()) != 0 && xml->CreateNew(TXString("Config")) != 0) return;
  YCOMPtr<IXMLFileNode> root;
  if (xml->GetRootNode(&root) != 0 || !root) return;
  const TXString listName(portals ? "Portals" : "Servers");
  YCOMPtr<IXMLFileNode> stale;
  // The old node goes first, because a shorter list would leave old entries behind: three servers
  // cut to two would keep Server[2].
  if (root->GetChildNode(listName, &stale) == 0 && stale) stale->DeleteNode();
  YCOMPtr<IXMLFileNode> node;
  if (root->AddChildNode(listName, &node) != 0 || !node) return;
  const TList& list = portals ? fPortals : fServers;
  for (size_t i = 0; i < list.size(); ++i) {
    char path[64];
    // These paths must stay the same as those in Read, counted from 0 without gaps.
    std::snprintf(path, sizeof path, portals ? "Config/Portals/Portal[%zu]" : "Config/Servers/Server[%zu]", i);
    xml->SetSimpleValue(TXString(path), list[i].url);
    if (!list[i].name.IsEmpty()) xml->SetSimpleValue(TXString(path) + TXString("/$name"), list[i].name);
  }
  if (xml->WriteFile(fFile.Get(), 0) == 0) return;
  // Once more into the user's part of the folder; a second failure leaves
  // the file as it was and the list in memory changed.
  if (PointAtUserFile()) xml->WriteFile(fFile.Get(), 0);
}

}  // namespace Data
}  // namespace ESRI

#include "ESRI/ServersList.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ESRI/WebContext.h"

namespace ESRI {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IXMLFile;
using Yardlow::Filing::IXMLFileNode;

namespace {

constexpr int32_t kFolderModuleSupport = 20;
const char* const kConfigFile = "GISOnlineConfig.xml";
const char* const kTypeNames[] = {"", "MapServer", "ImageServer", "GeocodeServer", "FeatureServer", "WMS"};

}  // namespace

namespace {
// The settings as the host's thread last read them: workers never call the
// host (its calls are the host thread's), they read this copy.
std::mutex gSettingsLock;
std::map<std::string, std::string>& SettingsCache() {
  static std::map<std::string, std::string> cache;
  return cache;
}
}  // namespace

TXString OnlineSetting(const char* name, const TXString& fallback) {
  if (Data::CWebContext::OnHostThread()) {
    TXString value;
    const bool found = gSDK && gSDK->GetSavedSetting(TXString("GIS"), TXString(name), value);
    std::lock_guard<std::mutex> lock(gSettingsLock);
    SettingsCache()[name] = found ? value.GetStdString() : std::string();
    return found && !value.IsEmpty() ? value : fallback;
  }
  std::lock_guard<std::mutex> lock(gSettingsLock);
  auto it = SettingsCache().find(name);
  return it != SettingsCache().end() && !it->second.empty() ? TXString(it->second) : fallback;
}

TXString DefaultPortalURL() { return OnlineSetting("PortalURL", TXString("https://www.arcgis.com")); }
TXString DefaultMapServerURL() { return OnlineSetting("MapServerURL", TXString("https://services.arcgisonline.com")); }

// ---- SServiceRef ----

SServiceRef::SServiceRef(const TXString& serverURL, const TXString& serviceName, const TXString& typeName) {
  Set(serverURL, serviceName, typeName);
}
SServiceRef::SServiceRef(const TXString& serverURL, const TXString& serviceName, int typeCode) {
  Set(serverURL, serviceName, typeCode);
}

void SServiceRef::Set(const TXString& serverURL, const TXString& serviceName, const TXString& typeName) {
  Set(serverURL, serviceName, TypeFromName(typeName));
}

void SServiceRef::Set(const TXString& serverURL, const TXString& serviceName, int typeCode) {
  type = typeCode == 0 ? kMapServer : typeCode;
  name = serviceName;
  if (type == kWMS) {
    url = serverURL;
    return;
  }
  const int64_t at = serverURL.Find(TXString("/arcgis"), 0, true);
  if (at > 0) {
    url = serverURL;
    return;
  }
  TXString kind = NameOfType(type);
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

IFileIdentifier* CGISServersList::File() {
  if (fFile) return fFile.Get();
  YCOMPtr<IFileIdentifier> user = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!user || user->SetInStandardFolder(kFolderModuleSupport, true, TXString(kConfigFile)) != 0) return nullptr;
  bool exists = false;
  if (user->ExistsOnDisk(exists) == 0 && exists) {
    fFile = user;
    fFileInUserFolder = true;
    return fFile.Get();
  }
  // The module's own copy, when the user has none yet.
  YCOMPtr<IFileIdentifier> shared = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (shared && shared->SetInStandardFolder(kFolderModuleSupport, false, TXString(kConfigFile)) == 0 &&
      shared->ExistsOnDisk(exists) == 0 && exists) {
    fFile = shared;
    fFileInUserFolder = false;
  } else {
    fFile = user;
    fFileInUserFolder = true;
  }
  return fFile.Get();
}

CGISServersList::TList CGISServersList::Read(bool portals) {
  TList list;
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  IFileIdentifier* file = File();
  if (xml && file && xml->ReadFile(file) == 0) {
    for (int i = 0;; ++i) {
      char path[64];
      std::snprintf(path, sizeof path, portals ? "Config/Portals/Portal[%d]" : "Config/Servers/Server[%d]", i);
      TXString address, name;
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

CGISServersList::TList CGISServersList::GetPortals() {
  std::lock_guard<std::mutex> lock(fLock);
  // A worker reads no file (the host's services are the host thread's).
  if (fPortals.empty() && !CWebContext::OnHostThread()) return {{TXString("ArcGIS Online"), DefaultPortalURL()}};
  if (fPortals.empty()) fPortals = Read(true);
  return fPortals;
}

CGISServersList::TList CGISServersList::GetServers() {
  std::lock_guard<std::mutex> lock(fLock);
  if (fServers.empty() && !CWebContext::OnHostThread()) return {{TXString("ArcGIS Services"), DefaultMapServerURL()}};
  if (fServers.empty()) fServers = Read(false);
  return fServers;
}

TXString CGISServersList::GetDefaultPortalURL() {
  TList portals = GetPortals();
  return portals.empty() ? TXString() : portals.front().url;
}

void CGISServersList::Reset() {
  std::lock_guard<std::mutex> lock(fLock);
  fPortals.clear();
  fServers.clear();
  fFile = nullptr;
  fFileInUserFolder = false;
}

bool CGISServersList::IsWebAddress(const TXString& url) {
  const TXString http("http://"), https("https://");
  return (url.Find(http, 0, true) == 0 && url.GetLength() > http.GetLength()) ||
         (url.Find(https, 0, true) == 0 && url.GetLength() > https.GetLength());
}

bool CGISServersList::SetPortals(const TList& portals) {
  for (const SServerDef& entry : portals)
    if (!IsWebAddress(entry.url)) return false;
  std::lock_guard<std::mutex> lock(fLock);
  if (fServers.empty()) fServers = Read(false);
  fPortals = portals;
  return Save();
}

bool CGISServersList::SetServers(const TList& servers) {
  for (const SServerDef& entry : servers)
    if (!IsWebAddress(entry.url)) return false;
  std::lock_guard<std::mutex> lock(fLock);
  if (fPortals.empty()) fPortals = Read(true);
  fServers = servers;
  return Save();
}

bool CGISServersList::Save() {
  if (!fFileInUserFolder || !fFile) {
    fFile = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (!fFile || fFile->SetInStandardFolder(kFolderModuleSupport, true, TXString(kConfigFile)) != 0) return false;
    fFileInUserFolder = true;
  }
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  YCOMPtr<IXMLFileNode> root;
  if (!xml || xml->CreateNew(TXString("Config")) != 0 || xml->GetRootNode(&root) != 0 || !root) return false;
  const auto add = [&root](const char* listName, const char* itemName, const TList& list) {
    YCOMPtr<IXMLFileNode> node;
    if (root->AddChildNode(TXString(listName), &node) != 0 || !node) return false;
    for (const SServerDef& entry : list) {
      YCOMPtr<IXMLFileNode> item;
      if (node->AddChildNode(TXString(itemName), &item) != 0 || !item) return false;
      item->SetNodeValue(entry.url);
      if (!entry.name.IsEmpty()) item->SetNodeAttributeValue(TXString("name"), entry.name);
    }
    return true;
  };
  if (!add("Portals", "Portal", fPortals) || !add("Servers", "Server", fServers)) return false;
  // A temporary file beside it, renamed over it: a failed write keeps the list.
  TXString full;
  if (fFile->GetFileFullPath(full) != 0) return false;
  const std::filesystem::path target(full.GetStdString());
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  YCOMPtr<IFileIdentifier> temp = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!temp || temp->SetInStandardFolder(kFolderModuleSupport, true, TXString("GISOnlineConfig.xml.tmp")) != 0 ||
      xml->WriteFile(temp.Get(), 0) != 0)
    return false;
  TXString tempPath;
  if (temp->GetFileFullPath(tempPath) != 0) return false;
  std::filesystem::rename(std::filesystem::path(tempPath.GetStdString()), target, ec);
  if (ec) {
    std::filesystem::remove(std::filesystem::path(tempPath.GetStdString()), ec);
    return false;
  }
  return true;
}

}  // namespace Data
}  // namespace ESRI

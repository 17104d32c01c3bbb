// Where the online map services are: the user's portals and map servers
// ("GISOnlineConfig.xml"), the reference of one map service, and the
// module's online settings (saved settings of category "GIS").
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace ESRI {

// The saved setting "GIS"/name, or the fallback when it is missing or empty.
TXString OnlineSetting(const char* name, const TXString& fallback);
TXString DefaultPortalURL();     // "PortalURL"
TXString DefaultMapServerURL();  // "MapServerURL"
// The map server asked when the setting names none.
inline constexpr const char* kBuiltInMapServerURL = "https://services.arcgisonline.com";

enum EServiceType : int32_t {
  kServiceNone = 0,
  kMapServer = 1,
  kImageServer = 2,
  kGeocodeServer = 3,
  kFeatureServer = 4,
  kWMS = 5,
};

struct SServiceRef {
  TXString url;
  int32_t type = kServiceNone;
  TXString name;

  SServiceRef() = default;
  SServiceRef(const TXString& serverURL, const TXString& serviceName, const TXString& typeName);
  SServiceRef(const TXString& serverURL, const TXString& serviceName, int typeCode);
  void Set(const TXString& serverURL, const TXString& serviceName, int typeCode);
  void Set(const TXString& serverURL, const TXString& serviceName, const TXString& typeName);
  const TXString& GetURL() const { return url; }
  const TXString& GetName() const { return name; }
  int32_t GetType() const { return type; }
  TXString GetTypeName() const;
  TXString GetServerURL() const;
  void Clear();
  bool IsEmpty() const { return url.IsEmpty(); }
  static int TypeFromName(const TXString& name);
  static TXString NameOfType(int type);
};

namespace Data {

class CGISServersList {
 public:
  struct SServerDef {
    TXString name;
    TXString url;
  };
  using TList = std::vector<SServerDef>;

  static CGISServersList& Instance();
  virtual ~CGISServersList();

  // The list, read from the file first when empty. Changed by the dialogs
  // on the host's thread; the first web context of a span may read the
  // portals on a download worker.
  TList& GetPortals();
  TList& GetServers();
  // A copy of the servers taken under the list's lock, for readers on any
  // thread (the same rules as GetServers).
  TList CopyServers();
  // Replace the list and save it into the file (the other list in the file
  // stays as it is there).
  void SetPortals(const TList& portals);
  void SetServers(const TList& servers);
  TXString GetDefaultPortalURL();
  // Forgets both lists (the next use reads the file again).
  void Reset();

 private:
  CGISServersList() = default;
  TList Read(bool portals);
  TList& ServersLocked();  // GetServers with the lock held
  void Save(bool portals);
  bool PointAtUserFile();
  Yardlow::Filing::IFileIdentifier* File();

  std::mutex fLock;
  TList fPortals, fServers;
  TList fWorkerDefault;  // what a worker sees of a list not read yet
  bool fFileInUserFolder = false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> fFile;
};

}  // namespace Data
}  // namespace ESRI

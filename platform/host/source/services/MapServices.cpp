// What the GIS module's online map services need of the host:
// - the proxy settings of network transfers (saved settings "Network":
//   "ProxyKind", "ProxyHost", "ProxyPort", "ProxyUser", "ProxyPassword");
// - the crop polygon of an image object: a polygon in the image's auxiliary
//   list tagged 'Crop', in the image's own coordinates, which the plan view
//   clips the picture to;
// - the loopback map-service server of platform/webservices, started by the
//   session command `map-server` or by tests (ydhost/MapService.h).
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ISDK.h"
#include "Win32Location.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/MapService.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

#ifndef YD_WEBSERVICES_DIR
#define YD_WEBSERVICES_DIR "platform/webservices"
#endif

namespace ydhost {

constexpr OSType kCropTag = 'Crop';

bool StartMapServiceServer(const std::string& folder, bool tls, MapServiceServer& out, std::string& why) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::absolute(folder);
  std::error_code ec;
  fs::create_directories(dir, ec);
  const std::string portFile = (dir / "port").string(), log = (dir / "requests.log").string();
  const std::string certs = (dir / "certs").string();
  fs::remove(portFile, ec);
  const std::string script = std::string(YD_WEBSERVICES_DIR) + "/mapservice_server.py";
  pid_t pid = fork();
  if (pid == 0) {
    // The server ends with the process that started it, also when that one
    // is killed.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::vector<const char*> argv = {"/usr/bin/python3", script.c_str(), "--port-file", portFile.c_str(),
                                     "--log", log.c_str()};
    if (tls) {
      argv.push_back("--certs");
      argv.push_back(certs.c_str());
    }
    argv.push_back(nullptr);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  if (pid < 0) {
    why = "cannot start the map-service server";
    return false;
  }
  std::string port;
  for (int i = 0; i < 400 && port.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::ifstream in(portFile);
    if (in) std::getline(in, port);
    int status = 0;
    if (port.empty() && waitpid(pid, &status, WNOHANG) == pid) {
      why = "the map-service server ended at start";
      return false;
    }
  }
  if (port.empty()) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    why = "the map-service server did not start";
    return false;
  }
  out.pid = pid;
  out.base = std::string(tls ? "https" : "http") + "://127.0.0.1:" + port;
  out.caFile = tls ? certs + "/ca.pem" : std::string();
  out.logFile = log;
  return true;
}

void StopMapServiceServer(MapServiceServer& server) {
  if (server.pid <= 0) return;
  kill(server.pid, SIGTERM);
  int status = 0;
  waitpid(server.pid, &status, 0);
  server.pid = 0;
}

namespace {

using namespace routines;

// Removes an earlier auxiliary object of the tag, then links the new one.
void ReplaceTaggedAux(ObjectId owner, ObjectId aux, OSType tag) {
  for (ObjectId id : Doc().ListOf(owner, ListKind::Aux)) {
    const Object* a = Doc().Find(id);
    if (a && a->tag == tag && id != aux) Doc().Delete(id);
  }
  Doc().Unlink(aux);
  Doc().Change(aux).tag = tag;
  Doc().LinkAtEnd(aux, owner, ListKind::Aux);
}

void InstallMapServices(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetProxySettings>(
      [](TXString& kind, TXString& proxyHost, int32_t& port, TXString& user, TXString& password) {
        std::u16string k, h, p, u, w;
        if (!GetSavedSetting(u"Network", u"ProxyHost", h) || h.empty()) return false;
        GetSavedSetting(u"Network", u"ProxyKind", k);
        GetSavedSetting(u"Network", u"ProxyPort", p);
        GetSavedSetting(u"Network", u"ProxyUser", u);
        GetSavedSetting(u"Network", u"ProxyPassword", w);
        SetText(kind, k);
        SetText(proxyHost, h);
        SetText(user, u);
        SetText(password, w);
        port = int32_t(std::strtol(ToUtf8(p).c_str(), nullptr, 10));
        return true;
      });
  sdk.On<YDFC::SDKOps::SetImageCropPolygon>([&host](KDObjectHandle image, KDObjectHandle polygon) {
    Object* i = ObjOf(image, {kImageNode});
    Object* p = ObjOf(polygon, {kPolygonNode, kPolylineNode});
    if (!i || !p || p->verts.size() < 3) return false;
    Doc().Change(p->id).closed = true;
    ReplaceTaggedAux(i->id, p->id, kCropTag);
    host.Record("service", "SetImageCropPolygon " + std::to_string(p->verts.size()) + " vertices");
    return true;
  });
}

HostPart partMapServices("map services", &InstallMapServices);

MapServiceServer& SessionServer() {
  static MapServiceServer server;
  static struct Stopper {
    ~Stopper() { StopMapServiceServer(SessionServer()); }
  } stopper;
  return server;
}

// map-server start [tls] | stop | log: the loopback map-service server. On
// start the GIS settings point at it (portal, map server, sign-in redirect,
// and the test authority over HTTPS); later lines may write {mapservice}.
int CmdMapServer(Session& s, const std::vector<std::string>& args) {
  MapServiceServer& server = SessionServer();
  if (!args.empty() && args[0] == "start" && args.size() <= 2 && (args.size() == 1 || args[1] == "tls")) {
    StopMapServiceServer(server);
    std::string why;
    if (!StartMapServiceServer((std::filesystem::path(s.outDir) / "mapservice").string(), args.size() == 2, server,
                               why)) {
      s.Fail("map-server: " + why);
      return 1;
    }
    s.values["mapservice"] = server.base;
    SetSavedSetting(u"GIS", u"PortalURL", FromUtf8(server.base));
    SetSavedSetting(u"GIS", u"MapServerURL", FromUtf8(server.base));
    SetSavedSetting(u"GIS", u"GeocodeServerURL", FromUtf8(server.base));
    SetSavedSetting(u"GIS", u"OAuthRedirectURL", FromUtf8(server.base + "/oauth-callback"));
    s.out << "map-service server on loopback" << (server.caFile.empty() ? "" : ", over a test authority") << "\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "stop") {
    StopMapServiceServer(server);
    s.out << "map-service server stopped\n";
    return 0;
  }
  if (args.size() == 1 && args[0] == "log") {
    std::ifstream in(server.logFile);
    for (std::string line; std::getline(in, line);) {
      for (size_t p; !server.base.empty() && (p = line.find(server.base)) != std::string::npos;)
        line.replace(p, server.base.size(), "{mapservice}");
      const std::string hostPort = server.base.substr(server.base.find("://") + 3);
      for (size_t p; (p = line.find(hostPort)) != std::string::npos;) line.replace(p, hostPort.size(), "{host}");
      s.out << "map-server: " << line << "\n";
    }
    return 0;
  }
  s.Fail("usage: map-server start [tls] | stop | log");
  return 1;
}

// custom-path <object> <polygon>: the polygon becomes the path of a
// path-based plug-in object (the host's own call, as a tool makes it).
int CmdCustomPath(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 2) {
    s.Fail("usage: custom-path <object> <polygon>");
    return 1;
  }
  KDObjectHandle object = LabelledObject(s, args[0]), path = LabelledObject(s, args[1]);
  using Set = YDFC::Routines::Info::SetCustomObjectPath::Fn;
  auto set = reinterpret_cast<Set>(s.host.Routines().Find(YDFC::Routines::Info::SetCustomObjectPath::selector));
  if (!object || !path || !set || !set(object, path)) {
    s.Fail("custom-path: no path-based object " + args[0] + " or no polygon " + args[1]);
    return 1;
  }
  s.out << "path of " << args[0] << " is " << args[1] << "\n";
  return 0;
}

// add-hole <polygon> <hole>: the second polygon becomes a hole of the first
// (its auxiliary list).
int CmdAddHole(Session& s, const std::vector<std::string>& args) {
  Object* outer = args.size() == 2 ? ObjOf(LabelledObject(s, args[0]), {kPolygonNode, kPolylineNode}) : nullptr;
  Object* hole = args.size() == 2 ? ObjOf(LabelledObject(s, args[1]), {kPolygonNode, kPolylineNode}) : nullptr;
  if (!outer || !hole || outer == hole) {
    s.Fail("usage: add-hole <polygon> <hole polygon>");
    return 1;
  }
  // Holes belong to polylines, as the host keeps them.
  Doc().Change(outer->id).type = kPolylineNode;
  Doc().Change(hole->id).type = kPolylineNode;
  Doc().Unlink(hole->id);
  Doc().LinkAtEnd(hole->id, outer->id, ListKind::Aux);
  s.out << args[1] << " is a hole of " << args[0] << "\n";
  return 0;
}

// device-location position <lat> <lon> | later <lat> <lon> <ms> | refused |
// silent: what the device's location service answers from now on.
int CmdDeviceLocation(Session& s, const std::vector<std::string>& args) {
  using YDWin32::DeviceLocationAnswer;
  const auto number = [&](size_t i) { return std::strtod(args[i].c_str(), nullptr); };
  if (args.size() == 3 && args[0] == "position") {
    YDWin32::SetDeviceLocationAnswer(DeviceLocationAnswer::kPosition, number(1), number(2), 0);
  } else if (args.size() == 4 && args[0] == "later") {
    YDWin32::SetDeviceLocationAnswer(DeviceLocationAnswer::kLater, number(1), number(2), uint32_t(number(3)));
  } else if (args.size() == 1 && (args[0] == "refused" || args[0] == "silent")) {
    YDWin32::SetDeviceLocationAnswer(args[0] == "refused" ? DeviceLocationAnswer::kRefused : DeviceLocationAnswer::kSilent,
                                     0, 0, 0);
  } else {
    s.Fail("usage: device-location position <lat> <lon> | later <lat> <lon> <ms> | refused | silent");
    return 1;
  }
  s.out << "device location: " << args[0] << "\n";
  return 0;
}

SessionCommand deviceLocationCmd("device-location",
                                 "device-location position <lat> <lon> | later <lat> <lon> <ms> | refused | silent",
                                 &CmdDeviceLocation);
SessionCommand addHoleCmd("add-hole", "add-hole <polygon> <hole polygon>", &CmdAddHole);
SessionCommand customPathCmd("custom-path", "custom-path <object> <polygon>", &CmdCustomPath);
SessionCommand mapServerCmd("map-server", "map-server start [tls] | stop | log", &CmdMapServer);

}  // namespace

}  // namespace ydhost

// The loopback map-service server of platform/webservices, as the host's
// sessions and the GIS module's tests start it: a child process on a free
// port of 127.0.0.1, over HTTP or over HTTPS with a fresh test authority.
#pragma once

#include <string>

#ifndef YDHOST_API
#define YDHOST_API __attribute__((visibility("default")))
#endif

namespace ydhost {

struct MapServiceServer {
  std::string base;     // "http://127.0.0.1:<port>" (or https)
  std::string caFile;   // the test authority's certificate (HTTPS only)
  std::string logFile;  // one line per request: method, path with query, Host
  int pid = 0;
};

// Starts a server whose files go into folder; false (and why) on failure.
YDHOST_API bool StartMapServiceServer(const std::string& folder, bool tls, MapServiceServer& out, std::string& why);
// Stops it and waits for it; nothing when it is not running.
YDHOST_API void StopMapServiceServer(MapServiceServer& server);

}  // namespace ydhost

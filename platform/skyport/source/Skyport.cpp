// The desktop cloud application's stand-in (Skyport.h).
#include "Skyport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <set>
#include <sstream>

#include <json/json.h>

#include "Win32Pipe.h"
#include "ydfc/tools/JsonCppRead.h"

namespace skyport {

namespace {

// The methods that expect a reply; every other method is a notification.
const std::set<std::string> kRequests = {"getProcessInfo",     "getStorages",   "getRelativePaths",
                                         "isDropboxRunning",   "getDropboxAccessType",
                                         "getSyncStatus",      "getShareableLink"};

// Upper bound in bytes for one request record; Handle allocates this much before it receives.
constexpr size_t kMaxRequest = 1 << 20;

// Yields an empty string for unreadable JSON, a non-object or a method that is not a string.
// ReplyFor then treats the line like a notification. The object check must precede the lookup,
// which JsonCpp does not permit on arrays or scalars.
std::string MethodOf(const std::string& line) {
  Json::Value v;
  if (!YDFC::Tools::ReadJsonCpp(line, v) || !v.isObject()) return {};
  const Json::Value& m = v["method"];
  return m.isString() ? m.asString() : std::string();
}

}  // namespace

// Settings are applied line by line, so a repeated key overrides the earlier one. On failure, out
// keeps what the preceding lines set, and error names the line, counted from 1.
bool ParseScript(const std::string& text, Script& out, std::string& error) {
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    // A line that begins with "reply" keeps its '#', which may be part of the JSON text.
    if (auto hash = line.find('#'); hash != std::string::npos && line.rfind("reply", 0) != 0) line.erase(hash);
    std::istringstream words(line);
    std::string key;
    if (!(words >> key)) continue;
    if (key == "mode") {
      std::string mode;
      words >> mode;
      static const std::set<std::string> modes = {"answer", "busy", "silent", "bad-json", "over-long", "close"};
      if (!modes.count(mode)) {
        error = "line " + std::to_string(number) + ": unknown mode " + mode;
        return false;
      }
      out.mode = mode;
    } else if (key == "logged-in") {
      std::string v;
      words >> v;
      out.loggedIn = v == "true";
    } else if (key == "pid") {
      if (!(words >> out.pid)) {
        error = "line " + std::to_string(number) + ": pid needs a number";
        return false;
      }
    } else if (key == "reply") {
      std::string method;
      words >> method;
      std::string rest;
      std::getline(words, rest);
      // Only the leading spaces are dropped; spaces within the reply survive. A method with no
      // text after it stores an empty reply, which makes Handle close the connection without
      // sending.
      size_t start = rest.find_first_not_of(' ');
      out.replies[method] = start == std::string::npos ? std::string() : rest.substr(start);
    } else {
      error = "line " + std::to_string(number) + ": unknown key " + key;
      return false;
    }
  }
  return true;
}

// The order of the checks sets precedence: a notification gets nothing in any mode, the two
// malformed modes override scripted replies, and scripted replies override the built-in ones.
std::string ReplyFor(const Script& script, const std::string& requestLine) {
  std::string method = MethodOf(requestLine);
  if (!kRequests.count(method)) return {};
  if (script.mode == "bad-json") return "{\"result\": {\"is_logged_in\": tru";
  if (script.mode == "over-long") {
    // Longer than the client's one read: it sees the first 51,198 bytes.
    std::string pad(60000, 'x');
    // The real fields come before the padding, so a cut read still contains them but lacks the
    // closing quote and braces.
    return "{\"result\":{\"is_logged_in\":" + std::string(script.loggedIn ? "true" : "false") +
           ",\"process_id\":" + std::to_string(script.pid) + ",\"pad\":\"" + pad + "\"}}";
  }
  if (auto it = script.replies.find(method); it != script.replies.end()) return it->second;
  if (method == "getProcessInfo") {
    return "{\"result\":{\"is_logged_in\":" + std::string(script.loggedIn ? "true" : "false") +
           ",\"process_id\":" + std::to_string(script.pid) + "}}";
  }
  return "{\"result\":{}}";
}

Server::Server(Script script) : fScript(std::move(script)) {}
Server::~Server() { Stop(); }

void Server::SetScript(Script script) {
  std::lock_guard<std::mutex> guard(fLock);
  fScript = std::move(script);
}

std::vector<std::string> Server::Requests() const {
  std::lock_guard<std::mutex> guard(fLock);
  return fRequests;
}

bool Server::Start(const std::u16string& pipeName) {
  fPath = ydwin32::PipeSocketPath(pipeName);
  if (fPath.empty()) return false;
  ::unlink(fPath.c_str());
  // SOCK_SEQPACKET preserves record boundaries, so a single recv in Handle returns one whole
  // request.
  fListen = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
  if (fListen < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // The path must be shorter than the field, so that the zeroed address still ends it with a NUL.
  if (fPath.size() >= sizeof(addr.sun_path)) return false;
  std::memcpy(addr.sun_path, fPath.c_str(), fPath.size());
  // Only the user reaches the socket (its folder is 0700 as well).
  mode_t old = ::umask(077);
  // bind creates the socket file, so the mask has to be in force exactly here. It is process-wide
  // and is restored right after.
  int bound = ::bind(fListen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  ::umask(old);
  bool busy = fScript.mode == "busy";
  // On Linux a backlog of 0 still admits one pending connection, the place that the filler below
  // takes.
  if (bound != 0 || ::listen(fListen, busy ? 0 : 16) != 0) {
    ::close(fListen);
    fListen = -1;
    return false;
  }
  if (busy) {
    // One connection that is never accepted fills the backlog: every client
    // then finds no free instance.
    int filler = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (filler >= 0 && ::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) fHeld.push_back(filler);
    else if (filler >= 0) ::close(filler);
  }
  // The pipe must exist before the thread starts, as Serve polls its read end to learn of a stop.
  if (::pipe2(fWake, O_CLOEXEC) != 0) return false;
  fThread = std::thread([this] { Serve(); });
  return true;
}

// The thread is joined before any descriptor is closed, because Serve polls them and Handle may
// still add to fHeld. After the join fHeld needs no lock. Resetting the members to -1 and clearing
// the path lets the destructor call this again after an explicit stop.
void Server::Stop() {
  if (fThread.joinable()) {
    char c = 0;
    (void)!::write(fWake[1], &c, 1);
    fThread.join();
  }
  for (int fd : fHeld) ::close(fd);
  fHeld.clear();
  for (int* fd : {&fListen, &fWake[0], &fWake[1]}) {
    if (*fd >= 0) ::close(*fd);
    *fd = -1;
  }
  if (!fPath.empty()) ::unlink(fPath.c_str());
  fPath.clear();
}

void Server::Serve() {
  for (;;) {
    std::string mode;
    {
      std::lock_guard<std::mutex> guard(fLock);
      mode = fScript.mode;
    }
    // In busy mode no events are requested for the listening socket. Otherwise the filler would be
    // accepted and its place in the backlog freed.
    pollfd p[2] = {{fWake[0], POLLIN, 0}, {fListen, short(mode == "busy" ? 0 : POLLIN), 0}};
    if (::poll(p, 2, -1) < 0) continue;
    // The wake pipe is checked first, so a stop wins over waiting clients.
    if (p[0].revents) return;
    if (!(p[1].revents & POLLIN)) continue;
    int fd = ::accept4(fListen, nullptr, nullptr, SOCK_CLOEXEC);
    // Handle runs on this same thread, so clients are served one at a time.
    if (fd >= 0) Handle(fd);
  }
}

// Takes ownership of fd: each path closes it, except silent mode, which passes it to fHeld for
// Stop to close.
void Server::Handle(int fd) {
  // Answers only its own user.
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
    ::close(fd);
    return;
  }
  Script script;
  {
    // Working on a copy frees the lock during the wait for the request, and a SetScript call in
    // the meantime affects only later connections.
    std::lock_guard<std::mutex> guard(fLock);
    script = fScript;
  }
  if (script.mode == "close") {
    ::close(fd);
    return;
  }
  // One request: one record, read within two seconds.
  std::string request(kMaxRequest, '\0');
  pollfd p{fd, POLLIN, 0};
  // A timeout or poll error becomes -1 and a peer that has hung up gives 0; both end the
  // connection with nothing recorded.
  ssize_t n = ::poll(&p, 1, 2000) > 0 ? ::recv(fd, request.data(), request.size(), 0) : -1;
  if (n <= 0) {
    ::close(fd);
    return;
  }
  request.resize(size_t(n));
  {
    // The request is recorded before the reply is sent, so a client that has its answer can
    // already find the request in Requests().
    std::lock_guard<std::mutex> guard(fLock);
    fRequests.push_back(request);
  }
  if (script.mode == "silent") {
    // Accepted, never answered: held until the server stops.
    std::lock_guard<std::mutex> guard(fLock);
    fHeld.push_back(fd);
    return;
  }
  std::string reply = ReplyFor(script, request);
  // MSG_NOSIGNAL turns a vanished client into an ignored error instead of a SIGPIPE that would end
  // the process.
  if (!reply.empty()) (void)!::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
  ::close(fd);
}

}  // namespace skyport

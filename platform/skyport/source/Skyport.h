// A stand-in for the desktop cloud application: it serves the pipe "YCS"
// (Win32Pipe.h), reads one request per connection and answers it from a
// script, so that tests and the demo see every way the client must cope with:
// not running, busy, silent, bad JSON, an over-long reply, signed in with a
// process id. It only serves a socket in the user's own pipe folder and
// answers only clients of the same user.
//
// Script lines (# starts a comment):
//   mode answer|busy|silent|bad-json|over-long|close
//   logged-in true|false
//   pid <n>                       (the "process_id" it reports)
//   reply <method> <JSON text>    (the whole reply for that method)
// Methods without a reply line get {"result":{}} except getProcessInfo.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace skyport {

struct Script {
  std::string mode = "answer";
  bool loggedIn = true;
  long pid = 4242;
  std::map<std::string, std::string> replies;
};

// Reads a script; false with a message on a line it does not know.
bool ParseScript(const std::string& text, Script& out, std::string& error);

// The reply text the script gives for one request line (empty: no reply).
std::string ReplyFor(const Script& script, const std::string& requestLine);

class Server {
 public:
  explicit Server(Script script);
  ~Server();
  // Binds the socket of pipeName ("\\.\pipe\YCS") and serves on a thread of
  // its own; false when the socket cannot be made.
  bool Start(const std::u16string& pipeName = u"\\\\.\\pipe\\YCS");
  void Stop();
  // Every request line received, in order.
  std::vector<std::string> Requests() const;
  void SetScript(Script script);

 private:
  void Serve();
  void Handle(int fd);
  Script fScript;
  mutable std::mutex fLock;
  std::vector<std::string> fRequests;
  std::vector<int> fHeld;  // silent connections, and what fills the backlog when busy
  std::string fPath;
  int fListen = -1;
  int fWake[2] = {-1, -1};
  std::thread fThread;
};

}  // namespace skyport

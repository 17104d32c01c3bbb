// skyport: the desktop cloud application's stand-in as a program.
//   skyport --script <file> [--log <file>] [--seconds <n>] [--requests <n>]
// Serves "\\.\pipe\YCS" until it has answered <n> requests or <n> seconds
// have passed (30 by default), or SIGTERM/SIGINT; appends every request line
// to the log as it arrives.
#include <csignal>
#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "Skyport.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }
}  // namespace

int main(int argc, char** argv) {
  std::string scriptPath, logPath;
  long seconds = 30, maxRequests = -1;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--script") scriptPath = argv[i + 1];
    else if (a == "--log") logPath = argv[i + 1];
    else if (a == "--seconds") seconds = std::stol(argv[i + 1]);
    else if (a == "--requests") maxRequests = std::stol(argv[i + 1]);
    else {
      std::cerr << "skyport: unknown option " << a << "\n";
      return 2;
    }
  }
  skyport::Script script;
  if (!scriptPath.empty()) {
    std::ifstream in(scriptPath);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    if (!in || !skyport::ParseScript(text.str(), script, error)) {
      std::cerr << "skyport: " << scriptPath << ": " << (error.empty() ? "cannot read" : error) << "\n";
      return 2;
    }
  }
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);
  skyport::Server server(script);
  if (!server.Start()) {
    std::cerr << "skyport: cannot serve the pipe\n";
    return 1;
  }
  std::ofstream log;
  if (!logPath.empty()) log.open(logPath, std::ios::app);
  size_t logged = 0;
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!gStop && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> requests = server.Requests();
    for (; logged < requests.size(); ++logged) {
      if (log) log << requests[logged] << std::flush;
    }
    if (maxRequests >= 0 && long(logged) >= maxRequests) break;
  }
  server.Stop();
  return 0;
}

// assistdemo: loads the assistant server as the host does, starts it (on
// every address of the machine) with a listener of its own and lets a client
// talk to it.
//
//   assistdemo <library> <client command>
// The client command gets the port as its argument.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "AssistantInterfaces.h"

using namespace YardlowAssistant::Server;

namespace {

class HostListener : public IMessageListener {
 public:
  void OnMessage(IMessage* message) override {
    size_t length = 0;
    message->GetRequest(nullptr, &length);
    std::string text(length, '\0');
    if (length) message->GetRequest(text.data(), &length);
    std::printf("host listener got: %s\n", text.c_str());
    std::fflush(stdout);
    std::string reply = "{\"answer\":\"from the host\"}\n";
    message->SetReply(reply.c_str(), -1);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: assistdemo <library> <client command>\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!lib) {
    std::fprintf(stderr, "assistdemo: %s\n", dlerror());
    return 1;
  }
  auto query = reinterpret_cast<int32_t (*)(const YDIID*, void**)>(dlsym(lib, "YardlowAssistantServer_YDQueryInterface"));
  void* p = nullptr;
  if (!query || query(&kIID_IServerApp, &p) != 0) return 1;
  auto* app = static_cast<IServerApp*>(p);
  app->CreateApplication();
  if (query(&kIID_IServer, &p) != 0) return 1;
  auto* server = static_cast<IServer*>(p);
  HostListener listener;
  server->AddListener(&listener);
  int32_t port = server->Start(0);
  std::string addresses(server->GetAddresses(nullptr, 0), '\0');
  server->GetAddresses(addresses.data(), addresses.size());
  std::printf("listening on port %d at %s\n", port, addresses.c_str());
  std::fflush(stdout);
  std::string cmd = std::string(argv[2]) + " " + std::to_string(port);
  int status = std::system(cmd.c_str());
  server->Stop();
  server->RemoveListener(&listener);
  server->Release();
  app->Shutdown();
  app->Release();
  return status == 0 ? 0 : 1;
}

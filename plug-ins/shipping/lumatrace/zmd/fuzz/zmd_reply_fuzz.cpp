// Fuzzing of the engine client's reply readers: a peer on a loopback
// connection answers one command with the input's bytes (after the first,
// which chooses the command) and closes; the client must fail cleanly on
// whatever it gets.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tessera/BaseContainer.h"
#include "tessera/BaseDocument.h"
#include "tessera/IpConnection.h"
#include "tessera/String.h"

using namespace Tessera;

namespace {

class Peer : public IpCommunicationThread {
 public:
  Peer(IpConnection* listening, const uint8_t* data, size_t size) : listening_(listening), data_(data), size_(size) {}
  ~Peer() override { End(true); }
  void Main() override {
    int32_t code = 0;
    connection_ = IpConnection::Accept(listening_, this, &code);
    if (!connection_) return;
    char hello[12];
    if (ReadBytes(hello, 12) && SendByte(1)) SendBytes(data_, int64_t(size_));
    CloseConnection();
  }

 private:
  IpConnection* listening_;
  const uint8_t* data_;
  size_t size_;
};

void Sink(void*, int32_t, int32_t, int32_t, int32_t, const float*) {}

class Client : public IpCommunicationThread {
 public:
  Client(int32_t port, int kind) : port_(port), kind_(kind) {}
  ~Client() override { End(true); }
  void Main() override {
    const std::string address = "127.0.0.1:" + std::to_string(port_);
    if (!ConnectAndHandshake(address.c_str(), 1, 2, 2, 0)) return;
    bool flag = false, running = false;
    int32_t value = 0, code = 0, state = 0;
    double progress = 0;
    String text;
    BaseContainer c;
    switch (kind_) {
      case 0: GetImageRuns(&Sink, nullptr, &flag); break;
      case 1: GetImage(&Sink, nullptr, &flag); break;
      case 2: GetRenderStatus(&running, &code, &progress, &state); break;
      case 3: GetStringList(&c); break;
      case 4: ExchangeContainer(1, &c); break;
      case 5: QueryString(&text); break;
      case 6: GetServerVersion(&value); break;
      default: {
        BaseDocument* doc = BaseDocument::Alloc();
        BaseDocument* back = ExchangeDocument(doc);
        BaseDocument::Free(back);
        BaseDocument::Free(doc);
        break;
      }
    }
    CloseConnection();
  }

 private:
  int32_t port_;
  int kind_;
};

}  // namespace

// The listening connection is made once, on the first free port counted up
// from a fixed one: the client compares the address text as it parses it, so
// a port the system chose anew for every input (or every run) would steer
// the fuzzer like input does.
static IpConnection* Listening() {
  static IpConnection* const listening = [] {
    IpConnection* c = nullptr;
    for (int32_t port = 46100; !c && port < 46200; ++port) {
      int32_t code = -1;
      c = IpConnection::Listen(0x7F000001, port, nullptr, 2, true, &code);
    }
    return c;
  }();
  return listening;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    InitCodePageTables();
    InitThreading();
    return InitNetwork();
  }();
  if (!ready || size < 1) return 0;
  IpConnection* listening = Listening();
  if (!listening) return 0;
  Peer peer(listening, data + 1, size - 1);
  if (peer.Start(true, 0)) {
    Client client(listening->GetLocalPort(), data[0] % 8);
    client.Start(false, 0);
    peer.End(true);
  }
  return 0;
}

// The client side of the render-engine connection: starting the engine
// process, TCP connections on 127.0.0.1 watched by a watchdog thread, the
// opening handshake and the framing of commands.
#pragma once

#include <atomic>
#include <cstdint>

#include "tessera/FilePath.h"
#include "tessera/String.h"
#include "tessera/Threads.h"

namespace Tessera {

class BaseContainer;
class BaseDocument;
class BaseList2D;
class BaseObject;
class BaseDraw;
class BaseTime;
class RenderData;
struct Vector;

// Handshake and command ids of the engine protocol.
constexpr int32_t kHandshakeVersion = 1007;
constexpr int32_t kCmdDisconnect = 10003;
constexpr int32_t kCmdAttach = 10021;
constexpr int32_t kCmdShutdown = 10022;
constexpr int32_t kCmdServerVersion = 10023;
constexpr int32_t kCmdServerLevel = 10029;

// The engine's commands (the client operations below send them).
namespace EngineCommand {
constexpr int32_t kDocument = 10000;
constexpr int32_t kDocumentLarge = 10030;
constexpr int32_t kStartRender = 10004;
constexpr int32_t kFreeScene = 10006;
constexpr int32_t kImageRuns = 10008;
constexpr int32_t kStopRender = 10009;
constexpr int32_t kImage = 10010;
constexpr int32_t kRenderStatus = 10011;
constexpr int32_t kImageDataOld = 10013;
constexpr int32_t kExportScene = 10016;
constexpr int32_t kStringList = 10017;
constexpr int32_t kQueryFlag = 10018;
constexpr int32_t kVectorData = 10019;
constexpr int32_t kByteValue = 10020;
constexpr int32_t kStringList2 = 10024;
constexpr int32_t kIdList = 10025;
constexpr int32_t kImageData = 10026;
constexpr int32_t kBare = 10027;
constexpr int32_t kQueryValue = 10028;
constexpr int32_t kExchangeElement = 10031;
constexpr int32_t kExchangeContainerOld = 10032;
constexpr int32_t kName = 10033;
constexpr int32_t kImageDataLarge = 10034;
constexpr int32_t kQueryString = 10035;
constexpr int32_t kId16 = 10036;
constexpr int32_t kRasterData = 10037;
constexpr int32_t kQueryString2 = 10038;
constexpr int32_t kExchangeContainer = 10039;
constexpr int32_t kVectorPair = 10040;
constexpr int32_t kBlob = 10041;
constexpr int32_t kExchangeDocument = 10042;
constexpr int32_t kSelectedImage = 10100;
constexpr int32_t kSelectedImageRuns = 10101;
// Server versions at which the commands change form.
constexpr int32_t kVersionImageData = 15058;
constexpr int32_t kVersionIdListFlag = 15831;
constexpr int32_t kVersionContainer = 16053;
constexpr int32_t kVersionId16 = 17002;
}  // namespace EngineCommand

// The command that announces a document of `total` bytes: the large form
// carries an int64 length.
int32_t DocumentCommandFor(int64_t total);

bool InitNetwork();
void FreeNetwork();
bool IsNetworkInitialized();
uint32_t GetHostAddress();
void SleepRandom(int32_t minMs, int32_t maxMs);
// Four dot-separated decimal numbers, optionally ":" and a port (decimal or
// "0x" hexadecimal); no port means 80, an empty host 127.0.0.1.
bool ParseIpAddress(const char* text, uint32_t* address, int32_t* port);
int32_t ParseNumber(const char* text);

class IpConnection : public LibraryObject {
 public:
  enum Kind : int32_t { kListening = 0, kIncoming = 1, kOutgoing = 2 };

  static IpConnection* Listen(uint32_t address, int32_t port, BaseThread* owner, int32_t timeout, bool noDelay,
                              int32_t* code);
  static IpConnection* Accept(IpConnection* listening, BaseThread* owner, int32_t* code);
  // Up to retries further attempts while the peer refuses, a second apart.
  static IpConnection* Connect(const char* address, BaseThread* owner, int32_t connectTimeout, int32_t idleTimeout,
                               bool noDelay, int32_t retries, int32_t* code);
  static void Close(IpConnection** connection);
  static void Abort(IpConnection* connection);

  // These take the connection as a handle: -1 bytes waiting without a
  // connection, 0 bytes moved over none, an empty text for none.
  static int32_t BytesAvailable(const IpConnection* connection);
  static int64_t Receive(IpConnection* connection, void* buffer, int64_t length);
  static int64_t Send(IpConnection* connection, const void* buffer, int64_t length);
  static void GetLocalAddressText(const IpConnection* connection, char* buffer, int32_t size);
  static void GetRemoteAddressText(const IpConnection* connection, char* buffer, int32_t size);

  int32_t GetKind() const { return kind_; }
  int32_t GetLocalPort() const { return localPort_; }
  int32_t GetRemotePort() const { return remotePort_; }
  int32_t GetTimeout() const { return timeout_; }
  // The watchdog cut the socket (idle, or its owner was asked to stop).
  bool IsCut() const { return cut_.load() != 0; }

 private:
  friend class IpKillThread;
  IpConnection() = default;
  void Touch();
  bool IsClosed() const { return socket_ < 0 || IsCut(); }
  void Cut();
  static void Link(IpConnection* c);
  static void Unlink(IpConnection* c);

  int32_t kind_ = kOutgoing;
  std::atomic<uint32_t> lastActivity_{0};
  BaseThread* owner_ = nullptr;
  std::atomic<int> socket_{-1};
  uint32_t localAddress_ = 0;
  int32_t localPort_ = 0;
  uint32_t remoteAddress_ = 0;
  int32_t remotePort_ = 0;
  std::atomic<int32_t> timeout_{0};
  uint8_t noDelay_ = 0;
  std::atomic<int32_t> cut_{0};
  IpConnection* prev_ = nullptr;
  IpConnection* next_ = nullptr;
};

class IpKillThread : public BaseThread {
 public:
  ~IpKillThread() override { End(true); }
  void Main() override;
  const char* GetThreadName() const override { return "IpKillThread"; }
};

class BaseCommunicationThread : public BaseThread {
 public:
  ~BaseCommunicationThread() override;
  const char* GetThreadName() const override { return "BaseCommunicationThread"; }
  IpConnection* GetConnection() const { return connection_; }

 protected:
  IpConnection* connection_ = nullptr;
};

class IpCommunicationThread : public BaseCommunicationThread {
 public:
  bool ConnectAndHandshake(const char* address, int32_t clientId, int32_t connectTimeout, int32_t idleTimeout,
                           int32_t retries);
  bool Disconnect(bool shutdownServer);
  void CloseConnection();

  // Framing of commands: the command id, the acceptance byte, the payload
  // and the completion byte; every number little-endian. Each primitive
  // closes the connection when it fails.
  // 0 accepted; 1 refused (only when closeOnRefusal is false: the
  // connection stays open); 2 failed, connection closed.
  int32_t SendCommand(int32_t id, bool closeOnRefusal);
  bool ReadAck();
  bool SendBool(bool v) { return SendByte(v ? 1 : 0); }
  bool SendByte(uint8_t v);
  bool SendInt32(int32_t v);
  bool SendInt64(int64_t v);
  bool SendFloat32(float v);
  bool ReadByte(uint8_t* v);
  bool ReadInt16(int16_t* v);
  bool ReadInt32(int32_t* v);
  bool ReadInt64(int64_t* v);
  bool SendBytes(const void* data, int64_t length);
  bool ReadBytes(void* buffer, int64_t length);
  bool SendString(const String& s);
  bool ReadString(String* s);
  bool SendContainer(const BaseContainer& c);
  bool ReadContainer(BaseContainer* c);
  bool GetServerVersion(int32_t* version);
  bool GetServerLevel(int32_t* level);

  // Engine commands. Pixels arrive as float32 values, `channels` per pixel;
  // the buffer handed to the callback is reused for the next piece.
  using PixelCallback = void (*)(void* user, int32_t x, int32_t y, int32_t count, int32_t channels,
                                 const float* pixels);
  bool SendDocument(const FilePath& name, BaseDocument* doc);
  bool SendFile(const FilePath& path);
  bool StartRender(int32_t a, int32_t b, int32_t c, bool d, bool e);
  bool FreeScene();
  bool StopRender();
  bool GetRenderStatus(bool* running, int32_t* code, double* progress, int32_t* state);
  bool GetImage(PixelCallback callback, void* user, bool* flag);
  bool GetImageRuns(PixelCallback callback, void* user, bool* flag);
  bool GetSelectedImage(int32_t a, int32_t b, PixelCallback callback, void* user, bool* flag);
  bool GetSelectedImageRuns(int32_t a, int32_t b, PixelCallback callback, void* user, bool* flag);
  bool SendImageData(const String& name, const void* data, int64_t length, bool flag);
  bool ExportScene(const FilePath& path, int32_t exporter);
  bool GetStringList(BaseContainer* list);
  bool GetStringList2(BaseContainer* list);
  bool QueryFlag(bool* flag);
  bool SendVectorData(const Vector& p, const Vector& q, double a, double b, double c, int32_t m, int32_t n);
  bool SendByteValue(uint8_t v);
  bool SendIdList(const uint8_t (*ids)[16], int32_t count, bool flag);
  bool SendBareCommand();
  bool QueryValue(int32_t key, int32_t* value);
  bool ExchangeContainer(int32_t key, BaseContainer* c);
  bool SendName(const String& name);
  bool QueryString(String* s);
  bool QueryString2(String* s);
  bool SendId16(const uint8_t id[16]);
  bool SendRasterData(const String& name, const void* data, int32_t format, int64_t width, int64_t height,
                      int64_t stride);
  bool QueryVectorPair(uint8_t selector, Vector* a, Vector* b);
  bool SendBlob(int32_t a, int32_t b, const void* data, int32_t length);
  BaseList2D* ExchangeElement(BaseList2D* element, int32_t compatibility);
  BaseDocument* ExchangeDocument(BaseDocument* doc);
  // Scene updates: small documents under fixed names.
  bool UpdateScene(int32_t id, BaseDocument* doc);
  bool UpdateCamera(BaseObject* camera, bool flag);
  bool UpdateRenderData(RenderData* rd, bool flag);
  bool UpdateView(BaseDraw* view);
  bool UpdateTime(const BaseTime& time);
  bool UpdateUniqueId(int32_t appId, const uint8_t id[16]);
  bool UpdateIdList(const int32_t* values, int32_t count, bool flag);

 private:
  bool SendMemoryBlocks(const MemoryFile& memory, int64_t total);
  bool ReceivePixels(bool runs, PixelCallback callback, void* user, bool* flag);
  bool ReadStringList(int32_t command, BaseContainer* list);
  bool QueryStringCommand(int32_t command, String* s);
  BaseDocument* ReceiveDocument();

  // Receives `length` bytes into a block that grows only as the bytes
  // arrive, so that a length announced by the peer cannot make the client
  // allocate more than it was really sent.
  uint8_t* ReceiveBlock(int64_t length);
};

class CheckServerStartedThread : public IpCommunicationThread {
 public:
  CheckServerStartedThread(const char* address, int32_t wait);
  ~CheckServerStartedThread() override;
  void Main() override;
  bool result = false;

 private:
  char* address_ = nullptr;
  int32_t wait_ = 0;
};

class ConnectToServerThread : public IpCommunicationThread {
 public:
  explicit ConnectToServerThread(const char* address);
  ~ConnectToServerThread() override;
  void Main() override;
  bool result = false;

 private:
  char* address_ = nullptr;
};

bool CheckServerStarted(const char* address, int32_t wait);
bool StartServer(const FilePath& executable, int32_t port, bool skipCheck, int32_t wait, const String& extra);
bool LaunchProcess(const FilePath& program, const FilePath& arguments);
bool LaunchWithFile(const FilePath& program, const FilePath& file, bool merge);
bool LaunchWithArgs(const FilePath& program, const FilePath& first, const String& second);

}  // namespace Tessera

// The cloud client's one connection to the desktop cloud application: the
// JSON-RPC wire format over the pipe "\\.\pipe\YCS", one new connection per
// request, and what the client knows of the application (running,
// responding, signed in). Every menu command and communicator operation
// goes through the one instance gPreparation, on the host's thread.
#pragma once

#include <cstdint>

#include <json/json.h>

#include "TXString.h"
#include "Win32Pipe.h"

namespace YCSClientModule {

struct PipeOpenResult {
  bool opened = false;
  uint32_t lastError = 0;
};

// The time-out marker the client puts in place of a reply.
inline constexpr const char* kTimeoutMarker = "{\"timeout\":true}\n";
// The bytes one read of a reply may fill, and the buffer they land in.
inline constexpr uint32_t kReplyLimit = 51198;
inline constexpr uint32_t kReplyBuffer = 51200;
// Milliseconds of each wait: the busy pipe, the write, the read.
inline constexpr uint32_t kWaitMilliseconds = 2000;

// Reply members as the client reads them: a missing member, or one of
// another kind, is false, 0 or the empty text.
const Json::Value& Member(const Json::Value& v, const char* key);
bool BoolOf(const Json::Value& v);
int32_t IntOf(const Json::Value& v);
TXString TextOf(const Json::Value& v);

class CPreparation {
 public:
  CPreparation();
  virtual ~CPreparation();

  void FillEnvelope(Json::Value& request, const TXString& method);
  Json::Value SendRequest(const Json::Value& request);
  void SendNotification(Json::Value request, const TXString& method);

  HANDLE OpenPipe(PipeOpenResult& out);
  bool WriteMessage(HANDLE pipe, const char* text, int milliseconds);
  TXString ReadMessage(HANDLE pipe, int milliseconds);

  void Refresh();
  bool IsRunning();
  bool IsLoggedIn();
  bool IsResponding() const { return responding; }
  void Invalidate();
  int32_t GetNotRespondingCount() const { return notRespondingCount; }
  void SetNotRespondingCount(int32_t count) { notRespondingCount = count; }
  void Prepare();

  int32_t GetLastPid() const { return lastPid; }
  const TXString& GetVersionText() const { return versionText; }

 private:
  bool running = false;
  bool loggedIn = false;
  bool responding = true;
  bool dirty = false;
  int32_t notRespondingCount = -1;
  int32_t lastPid = 0;
  TXString versionText;
};

extern CPreparation* gPreparation;
// gPreparation, made on first use (construction sends the first request).
CPreparation& Preparation();
// Frees the instance (module unload).
void ReleasePreparation();

}  // namespace YCSClientModule

// The cloud client's connection state and wire format (Preparation.h).
#include "Preparation.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "CFormatString.h"
#include "HostServices.h"
#include "IHostCloudServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Win32Foreground.h"
#include "Win32Text.h"
#include "ydfc/tools/JsonCppRead.h"
#include "ydfc/tools/NumberUtils.h"

// JsonCpp marks its compact writer and its collecting reader as old; they
// are the ones whose output and partial results the wire relies on.
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace YCSClientModule {

using namespace YDFC::Tools;

// The one connection state of the module, built on the first call of Preparation() and deleted by
// ReleasePreparation(). A call after that release would build a new one.
CPreparation* gPreparation = nullptr;

namespace {

constexpr char16_t kPipeName[] = u"\\\\.\\pipe\\YCS";

std::string Utf8(const TXString& text) { return text.GetStdString(kTXEncodingUTF8); }

}  // namespace

// A missing key or a value that is not an object gives a shared null, so lookups can be chained:
// with no "result" in the reply, its "process_id" is null too and IntOf makes it 0. The object
// test must come first because JsonCpp's find rejects other types such as arrays and strings.
const Json::Value& Member(const Json::Value& v, const char* key) {
  static const Json::Value null;
  if (!v.isObject()) return null;
  const Json::Value* found = v.find(key, key + std::strlen(key));
  return found ? *found : null;
}
// These readers don't convert between types: the string "true" reads as false, and a number too
// large for 32 bits reads as 0.
bool BoolOf(const Json::Value& v) { return v.isBool() && v.asBool(); }
int32_t IntOf(const Json::Value& v) { return v.isInt() ? v.asInt() : 0; }
TXString TextOf(const Json::Value& v) { return v.isString() ? TXString(v.asString(), kTXEncodingUTF8) : TXString(); }

CPreparation::CPreparation() {
  int16_t number = 0;
  uint8_t major = 0, minor = 0, maintenance = 0;
  TXString text1, text2;
  if (gSDK) gSDK->GetVersionInfo(number, major, minor, maintenance, text1, text2);
  // With version numbers 3, 1 and 2 the text is text2 followed by " 3.1.2". Without gSDK the zeros
  // and empty text set above are used.
  CFormatString format(TXString("%s %d.%d.%d"));
  format << text2 << int32_t(major) << int32_t(minor) << int32_t(maintenance);
  versionText = format.Format();
  // -1 marks the first Refresh, which raises no alert if the client fails to answer. This and
  // versionText must be set before Refresh, which uses both.
  notRespondingCount = -1;
  lastPid = 0;
  Refresh();
}

CPreparation::~CPreparation() = default;

void CPreparation::FillEnvelope(Json::Value& request, const TXString& method) {
  // A null request, as the menu commands pass, becomes an empty object. Members already in an
  // object stay, except for the keys set below.
  if (!request.isObject()) request = Json::Value(Json::objectValue);
  YDUUID uuid{};
  NewUUID(uuid);
  request["id"] = Utf8(UUIDToText(uuid, false));
  request["jsonrpc"] = "2.0";
  request["method"] = Utf8(method);
  request["ycs_api_version"] = "1.0";
  request["yd_version"] = Utf8(versionText);
}

// Opens the pipe for overlapped use, which the time limits in WriteMessage and ReadMessage depend
// on. The loop is needed because a successful wait reserves nothing: another client can take the
// free instance before CreateFileW runs again.
HANDLE CPreparation::OpenPipe(PipeOpenResult& out) {
  for (;;) {
    HANDLE h = CreateFileW(kPipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OVERLAPPED, nullptr);
    uint32_t error = GetLastError();
    if (h != INVALID_HANDLE_VALUE) {
      out.opened = true;
      out.lastError = error;
      return h;
    }
    // A busy pipe is waited for as long as each wait succeeds.
    if (error == ERROR_PIPE_BUSY && WaitNamedPipeW(kPipeName, kWaitMilliseconds)) continue;
    out.opened = false;
    // After a failed wait this is the wait's own error, such as ERROR_SEM_TIMEOUT, which
    // SendRequest counts as a timeout along with ERROR_PIPE_BUSY.
    out.lastError = GetLastError();
    return INVALID_HANDLE_VALUE;
  }
}

// Returns whether the write ended within the time limit. The length sent leaves out the closing
// NUL.
bool CPreparation::WriteMessage(HANDLE pipe, const char* text, int milliseconds) {
  HANDLE event = CreateEventW(nullptr, 1, 0, nullptr);
  if (!event) return false;
  OVERLAPPED ov{};
  ov.hEvent = event;
  WriteFile(pipe, text, DWORD(std::strlen(text)), nullptr, &ov);
  bool done = WaitForSingleObject(event, DWORD(milliseconds)) == WAIT_OBJECT_0;
  if (!done) {
    // The pending write is cancelled and its end awaited before its buffer
    // and event go.
    if (CancelIoEx(pipe, &ov)) {
      DWORD n = 0;
      GetOverlappedResult(pipe, &ov, &n, 1);
    }
  }
  CloseHandle(event);
  return done;
}

TXString CPreparation::ReadMessage(HANDLE pipe, int milliseconds) {
  char buffer[kReplyBuffer];
  std::memset(buffer, 0, sizeof(buffer));
  HANDLE event = CreateEventW(nullptr, 1, 0, nullptr);
  if (!event) return TXString(kTimeoutMarker);
  OVERLAPPED ov{};
  ov.hEvent = event;
  ReadFile(pipe, buffer, kReplyLimit, nullptr, &ov);
  bool done = WaitForSingleObject(event, DWORD(milliseconds)) == WAIT_OBJECT_0;
  if (!done) {
    // The buffer and ov are on this stack frame, so a read still pending must have ended before
    // the function returns, or it would write into memory no longer in use.
    if (CancelIoEx(pipe, &ov)) {
      DWORD n = 0;
      GetOverlappedResult(pipe, &ov, &n, 1);
    }
    CloseHandle(event);
    return TXString(kTimeoutMarker);
  }
  CloseHandle(event);
  // At most 51,198 bytes were filled, so the text always ends in a NUL.
  return TXString(std::string(buffer), kTXEncodingUTF8);
}

// Separates two failures: a pipe that is busy or too slow yields the timeout marker, while one
// that can't be opened for another reason leaves the text empty and the reply null. Refresh reads
// the null as not running. The marker goes through the same parser as a real reply.
Json::Value CPreparation::SendRequest(const Json::Value& request) {
  Json::Value reply;
  Json::FastWriter writer;
  std::string text = writer.write(request);
  PipeOpenResult open;
  HANDLE pipe = OpenPipe(open);
  TXString replyText;
  if (open.opened) {
    if (WriteMessage(pipe, text.c_str(), int(kWaitMilliseconds))) replyText = ReadMessage(pipe, int(kWaitMilliseconds));
    else replyText = TXString(kTimeoutMarker);
  } else if (open.lastError == ERROR_PIPE_BUSY || open.lastError == ERROR_SEM_TIMEOUT) {
    replyText = TXString(kTimeoutMarker);
  }
  if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
  // What the reader built is the reply, also when the text broke off (cut
  // at the read limit, nested past the bound) or held no JSON (null).
  std::string replyBytes = Utf8(replyText);
  YDFC::Tools::JsonCppOptions options;
  options.collectComments = true;
  YDFC::Tools::ReadJsonCpp(replyBytes, reply, nullptr, options);
  return reply;
}

// The request is taken by value, so the envelope goes into a copy. No reply is read, and a failure
// to open or write is not reported to the caller.
void CPreparation::SendNotification(Json::Value request, const TXString& method) {
  FillEnvelope(request, method);
  Json::FastWriter writer;
  std::string text = writer.write(request);
  PipeOpenResult open;
  HANDLE pipe = OpenPipe(open);
  if (open.opened) {
    WriteMessage(pipe, text.c_str(), int(kWaitMilliseconds));
    CloseHandle(pipe);
  }
}

void CPreparation::Refresh() {
  Json::Value request;
  FillEnvelope(request, TXString("getProcessInfo"));
  Json::Value reply = SendRequest(request);
  if (reply.isNull()) {
    running = false;
    loggedIn = false;
    // With no client there is nothing that fails to answer, so responding stays true; Prepare
    // needs that to go on and start the application.
    responding = true;
  } else {
    responding = running = !BoolOf(Member(reply, "timeout"));
    const Json::Value& result = Member(reply, "result");
    loggedIn = BoolOf(Member(result, "is_logged_in"));
    int32_t pid = IntOf(Member(result, "process_id"));
    if (!responding) {
      // If every request times out, the count goes from -1 to 0 without an alert, then to 1, 2 and
      // 3 with one each time. At 3, Invalidate stops asking for new requests.
      if (notRespondingCount >= 0 && gSDK) {
        gSDK->ShowAlert(TXModuleStringResource("ExtMenuStatus", "NotResponding", 2), TXString(), true, TXString(),
                        TXString(), TXString());
      }
      notRespondingCount += 1;
    }
    // Foreground rights are granted once per process: a missing id reads as 0 and is skipped, and
    // an unchanged id is not handled again.
    if (pid > 0 && pid != lastPid) {
      LockSetForegroundWindow(LSFW_UNLOCK);
      SystemParametersInfoW(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE);
      AllowSetForegroundWindow(uint32_t(pid));
      lastPid = pid;
    }
  }
  // Ends the first-call state also when the client answered or was absent, so the next timeout
  // does raise the alert.
  if (notRespondingCount < 0) notRespondingCount = 0;
  dirty = false;
}

bool CPreparation::IsRunning() {
  if (dirty) Refresh();
  return running;
}

bool CPreparation::IsLoggedIn() {
  if (dirty) Refresh();
  return loggedIn;
}

// Marks the state as old, so the next IsRunning or IsLoggedIn asks again. After three counted
// timeouts it settles on not running and not logged in instead, which spares callers further waits
// until Prepare resets the count.
void CPreparation::Invalidate() {
  if (notRespondingCount < 3) {
    dirty = true;
  } else {
    running = false;
    loggedIn = false;
    dirty = false;
  }
}

// Called before a command's notification is sent. A user action gives a client that was given up
// on another try, by resetting the count and asking at once.
void CPreparation::Prepare() {
  if (notRespondingCount >= 3) {
    notRespondingCount = 0;
    Refresh();
  }
  IHostCloudSignIn* signIn = nullptr;
  if (JD_YDQueryInterface(IID_IHostCloudSignIn, reinterpret_cast<void**>(&signIn)) != 0 || !signIn) return;
  // SignIn is called only if the host is not signed in yet. A client that is present but not
  // answering is not started again here.
  if ((signIn->IsSignedIn() || signIn->SignIn()) && responding) {
    if (dirty) Refresh();
    if (!running) {
      IHostAppStarter* starter = nullptr;
      if (JD_YDQueryInterface(IID_IHostAppStarter, reinterpret_cast<void**>(&starter)) == 0 && starter) {
        bool flag = false;
        starter->StartApplication(&flag);
        starter->Release();
      }
    }
  }
  signIn->Release();
}

CPreparation& Preparation() {
  // The first call waits for the constructor's request over the pipe, so it can take noticeably
  // longer than later ones.
  if (!gPreparation) gPreparation = new CPreparation();
  return *gPreparation;
}

void ReleasePreparation() {
  delete gPreparation;
  gPreparation = nullptr;
}

}  // namespace YCSClientModule

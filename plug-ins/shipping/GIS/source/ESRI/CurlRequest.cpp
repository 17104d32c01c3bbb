#include "ESRI/CurlRequest.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ESRI/ServersList.h"
#include "ydfc/transfer/CappedTransfer.h"

namespace ESRI::Data {

bool gVerboseRequestLog = false;

namespace {

constexpr char kMask[] = "********";

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

long SettingNumber(const char* name, long fallback) {
  const std::string text = OnlineSetting(name, TXString()).GetStdString();
  char* end = nullptr;
  const long v = text.empty() ? 0 : std::strtol(text.c_str(), &end, 10);
  return v > 0 && end && *end == 0 ? v : fallback;
}

int Progress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
  const TProgressCallback& callback = *static_cast<TProgressCallback*>(user);
  return callback(false, dlTotal, dlNow, ulTotal, ulNow) ? 0 : 1;
}

int Debug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
  static const char* const kPrefixes[] = {"Text: ",     "Header In: ", "Header Out: ",  "Dat In: ",
                                          "Data Out: ", "Data In: ",   "SSL Data Out: "};
  const char* prefix = type >= 0 && type <= 6 ? kPrefixes[type] : "?: ";
  std::string text = std::string(prefix) + " " + std::string(data, size);
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  const size_t first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
  text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  auto* logger = static_cast<YDFC::Tools::CGenericLogger*>(user);
  if (logger) logger->AddLine(TXString("curl_debug_callback: " + CCurlRequest::MaskSecrets(text)));
  return 0;
}

bool StartsWithTokenRequired(const char* data, size_t size) {
  const size_t n = sizeof kTokenRequiredPrefix - 1;
  return size >= n && std::memcmp(data, kTokenRequiredPrefix, n) == 0;
}

}  // namespace

std::string CCurlRequest::MaskSecrets(const std::string& text) {
  std::string out = text;
  std::string lower = out;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // "token=" values in addresses and bodies.
  for (size_t at = 0; (at = lower.find("token=", at)) != std::string::npos;) {
    const size_t start = at + 6;
    size_t end = out.find_first_of("&# \"'", start);
    if (end == std::string::npos) end = out.size();
    out.replace(start, end - start, kMask);
    lower.replace(start, end - start, kMask);
    at = start + sizeof kMask - 1;
  }
  // Authorization headers of the trace (proxy authorisation too).
  for (const char* header : {"proxy-authorization:", "authorization:"}) {
    for (size_t at = 0; (at = lower.find(header, at)) != std::string::npos;) {
      const size_t start = at + std::strlen(header);
      size_t end = out.find_first_of("\r\n", start);
      if (end == std::string::npos) end = out.size();
      out.replace(start, end - start, std::string(" ") + kMask);
      lower.replace(start, end - start, std::string(" ") + kMask);
      at = start + sizeof kMask;
    }
  }
  return out;
}

CCurlRequest::CCurlRequest(CWebContext* context) : fContext(context) {
  if (context) {
    fLogger = context->GetLogger();
    fProgress = context->GetProgressCallback();
  }
  GlobalInit();
  fHandle = curl_easy_init();
  fHeaders[TXString("Content-Type")] = TXString("multipart/form-data");
}

CCurlRequest::~CCurlRequest() {
  if (fHandle) curl_easy_cleanup(fHandle);
}

void CCurlRequest::SetHeader(const TXString& name, const TXString& value) { fHeaders[name] = value; }
void CCurlRequest::ClearHeaders() { fHeaders.clear(); }

void CCurlRequest::Log(const char* format, ...) {
  if (!fLogger) return;
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  fLogger->AddLine(TXString(MaskSecrets(text)));
}

TXString CCurlRequest::BuildQuery(const TParams& params, bool withQuestionMark) const {
  std::string out;
  bool first = true;
  for (const auto& [key, value] : params) {
    if (first) {
      if (withQuestionMark) out += "?";
    } else {
      out += "&";
    }
    first = false;
    const std::string k = key.GetStdString(), v = value.GetStdString();
    char* ek = curl_easy_escape(fHandle, k.c_str(), int(k.size()));
    char* ev = curl_easy_escape(fHandle, v.c_str(), int(v.size()));
    out += ek ? ek : "";
    out += "=";
    out += ev ? ev : "";
    curl_free(ek);
    curl_free(ev);
  }
  return TXString(out);
}

TXString CCurlRequest::FullAddress(const TXString& url, const TParams& params) const {
  TXString address = url;
  const bool hasQuestion = url.Find('?') >= 0;
  if (hasQuestion) address += TXString("&");
  // The token goes only to secured addresses on hosts that may receive it.
  if (fContext && fContext->IsSecuredURL(url) && fContext->MayReceiveToken(url)) {
    TParams withToken = params;
    withToken[TXString("token")] = fContext->GetToken();
    address += BuildQuery(withToken, !hasQuestion);
  } else {
    address += BuildQuery(params, !hasQuestion);
  }
  return address;
}

void CCurlRequest::SetCommonOptions(CURL* handle) {
  curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 6L);
  // A request without a progress call-back gets a limit on the whole
  // transfer (a setting) beside the connection limit: the base map's
  // workers run without one, and their pool waits for every running
  // transfer when a tool is put down, so a peer that accepts and then
  // stalls would hold the worker, and the host's thread waiting for it, for
  // ever with no way out. A request with a call-back is stopped through it
  // (the user's cancel), so a slow but live download there runs to its end.
  if (!fProgress) curl_easy_setopt(handle, CURLOPT_TIMEOUT, SettingNumber("TransferTimeout", 120));
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Every transfer verifies the peer and its name.
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  if (gVerboseRequestLog && fLogger) {
    curl_easy_setopt(handle, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(handle, CURLOPT_DEBUGFUNCTION, &Debug);
    curl_easy_setopt(handle, CURLOPT_DEBUGDATA, fLogger.get());
  }
  if (fProgress) {
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &fProgress);
    fProgress(true, 0, 0, 0, 0);
  }
  SetupProxy(handle);
}

namespace {
// The host's proxy as its thread last read it, for the workers.
struct SProxy {
  bool set = false;
  TXString kind, host, user, password;
  int32_t port = 0;
};
std::mutex gProxyLock;
SProxy gProxy;
}  // namespace

void CCurlRequest::ReadProxySettings() {
  if (!CWebContext::OnHostThread()) return;
  SProxy proxy;
  proxy.set = gSDK && gSDK->GetProxySettings(proxy.kind, proxy.host, proxy.port, proxy.user, proxy.password);
  std::lock_guard<std::mutex> lock(gProxyLock);
  gProxy = proxy;
}

void CCurlRequest::SetupProxy(CURL* handle) {
  // Read afresh on the host's thread; a download worker asking the host
  // itself would race the host's own thread, so it takes the settings the
  // host's thread read last, which is at the latest when it handed the
  // worker its job.
  SProxy proxy;
  ReadProxySettings();
  {
    std::lock_guard<std::mutex> lock(gProxyLock);
    proxy = gProxy;
  }
  if (!proxy.set) return;
  const TXString& kind = proxy.kind;
  const TXString& host = proxy.host;
  const TXString& user = proxy.user;
  const TXString& password = proxy.password;
  const int32_t port = proxy.port;
  long type = CURLPROXY_HTTP;
  if (kind.EqualNoCase(TXString("SOCKS4")))
    type = CURLPROXY_SOCKS4;
  else if (kind.EqualNoCase(TXString("SOCKS5")))
    type = CURLPROXY_SOCKS5;
  if (curl_easy_setopt(handle, CURLOPT_PROXYTYPE, type) != CURLE_OK) {
    Log("curl_easy_setopt() unsupported proxy: %s", kind.GetStdString().c_str());
    return;
  }
  curl_easy_setopt(handle, CURLOPT_PROXY, host.GetStdString().c_str());
  curl_easy_setopt(handle, CURLOPT_PROXYPORT, long(port));
  curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, user.GetStdString().c_str());
  curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, password.GetStdString().c_str());
}

bool CCurlRequest::IsWebAddress(const TXString& url) {
  const TXString http("http://"), https("https://");
  return (url.Find(http, 0, true) == 0 && url.GetLength() > http.GetLength()) ||
         (url.Find(https, 0, true) == 0 && url.GetLength() > https.GetLength());
}

// Addresses come from the user's server lists, from documents and from the
// servers' own answers; none of them may choose another protocol (a local
// file, ftp and the like), so anything but http and https is answered as a
// failed request without a transfer, a handle or a file being opened.
SRequestResult CCurlRequest::RefusedScheme(const std::string& address) {
  SRequestResult result;
  result.curlCode = int32_t(CURLE_UNSUPPORTED_PROTOCOL);
  LogFailure(address, 0, CURLE_UNSUPPORTED_PROTOCOL);
  return result;
}

void CCurlRequest::LogFailure(const std::string& address, long status, CURLcode code) {
  Log("curl_easy_perform() RequestURL: %s", address.c_str());
  Log("curl_easy_perform() HTTP Result: %ld", status);
  Log("curl_easy_perform() CURL failed (CURLcode=%d): %s", int(code), curl_easy_strerror(code));
}

bool CCurlRequest::PrepareTokenRepeat(const TXString& url) {
  if (!fContext) return false;
  // Only hosts that may receive the token get it: another host answering
  // the token-required prefix gets nothing.
  if (!fContext->MayReceiveToken(url)) return false;
  if (!fContext->IsSignedIn() && !fContext->SignIn(false)) return false;
  return fContext->MarkSecuredURL(url);
}

SRequestResult CCurlRequest::Execute(const TXString& url, const TParams& params, std::function<void(CURL*)> prepare,
                                     std::vector<char>& body) {
  SRequestResult result;
  if (gVerboseRequestLog) {
    Log("CCurlRequest::Execute: %s", url.GetStdString().c_str());
    for (const auto& [key, value] : params)
      Log("               Param: %s = %s", key.GetStdString().c_str(),
          key.EqualNoCase(TXString("token")) ? kMask : value.GetStdString().c_str());
  }
  if (!fHandle) return result;
  if (!IsWebAddress(url)) return RefusedScheme(url.GetStdString());
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : fHeaders)
    headers = curl_slist_append(headers, (name.GetStdString() + ": " + value.GetStdString()).c_str());
  std::vector<char> local;
  // The answer comes from outside: capped so that a server cannot fill the
  // memory.
  YDFC::Transfer::CCappedSink sink(uint64_t(SettingNumber("MaxAnswerBytes", 256L << 20)));
  sink.ToBuffer(&local);
  std::string address = FullAddress(url, params).GetStdString();
  curl_easy_reset(fHandle);
  curl_easy_setopt(fHandle, CURLOPT_URL, address.c_str());
  sink.Attach(fHandle);
  SetCommonOptions(fHandle);
  curl_easy_setopt(fHandle, CURLOPT_HTTPHEADER, headers);
  if (prepare) prepare(fHandle);
  int redirects = 0;
  bool repeated = false;
  for (;;) {
    const CURLcode code = curl_easy_perform(fHandle);
    long status = 0;
    curl_easy_getinfo(fHandle, CURLINFO_RESPONSE_CODE, &status);
    result.curlCode = int32_t(code);
    result.httpStatus = int32_t(status);
    if (code == CURLE_OK) {
      if (gVerboseRequestLog) {
        Log("curl_easy_perform() RequestURL: %s", url.GetStdString().c_str());
        Log("curl_easy_perform() execute result (%d): %s", int(code), curl_easy_strerror(code));
        Log("curl_easy_perform() HTTP result: %ld", status);
      }
      // A completed transfer answers with 200 or not at all: a redirect
      // status is a failed request here, not followed.
      if (status != 200) break;
      if (local.empty()) {
        body.clear();
        result.ok = true;
        break;
      }
      if (StartsWithTokenRequired(local.data(), local.size())) {
        // One repeat with the token; a second refusal fails.
        if (repeated || !PrepareTokenRepeat(url)) break;
        repeated = true;
        address = FullAddress(url, params).GetStdString();
        curl_easy_setopt(fHandle, CURLOPT_URL, address.c_str());
        sink.Restart();
        continue;
      }
      body = std::move(local);
      result.ok = true;
      break;
    }
    if (code == CURLE_ABORTED_BY_CALLBACK) break;
    if (sink.StoppedByCap(code)) Log("%s", YDFC::Transfer::CapRefusalText(sink.Cap()).c_str());
    if (status == 409) break;
    // A failed transfer that libcurl knows a new address for goes there
    // (bounded, so a loop of addresses ends).
    char* next = nullptr;
    curl_easy_getinfo(fHandle, CURLINFO_REDIRECT_URL, &next);
    if (next && !IsWebAddress(TXString(next))) {
      result.curlCode = int32_t(CURLE_UNSUPPORTED_PROTOCOL);
      LogFailure(next, status, CURLE_UNSUPPORTED_PROTOCOL);
      break;
    }
    if (next && ++redirects <= kMaxRedirects) {
      address = next;
      curl_easy_setopt(fHandle, CURLOPT_URL, address.c_str());
      sink.Restart();
      continue;
    }
    // The request's own address names it here (a download names the full
    // address it last asked).
    LogFailure(url.GetStdString(), status, code);
    break;
  }
  curl_easy_setopt(fHandle, CURLOPT_HTTPHEADER, nullptr);
  curl_slist_free_all(headers);
  return result;
}

SRequestResult CCurlRequest::Execute(const TXString& url, const TParams& params, std::function<void(CURL*)> prepare,
                                     std::string& body) {
  std::vector<char> buffer;
  SRequestResult result = Execute(url, params, std::move(prepare), buffer);
  body.assign(buffer.begin(), buffer.end());
  if (!result.ok) body.clear();
  return result;
}

bool CCurlRequest::DownloadURL(const TXString& url, const TParams& params, Yardlow::Filing::IFileIdentifier*& file,
                               std::vector<char>* buffer) {
  bool answer = false;
  std::string path;
  if (file) {
    TXString full;
    if (file->GetFileFullPath(full) == 0) path = full.GetStdString();
  }
  std::string address = FullAddress(url, params).GetStdString();
  if (gVerboseRequestLog) {
    Log("CCurlRequest::DownloadURL: %s", address.c_str());
    if (file) Log("    output in file: %s", path.c_str());
    if (buffer) Log("    output in buffer");
  }
  CURL* handle = IsWebAddress(url) ? curl_easy_init() : nullptr;
  if (!IsWebAddress(url)) {
    RefusedScheme(address);
  } else if (!handle) {
    Log("curl_easy_init(); failed!");
  } else {
    // The answer comes from outside: it is capped ("MaxAnswerBytes") so that
    // a server cannot fill the memory or the disk.
    YDFC::Transfer::CCappedSink sink(uint64_t(SettingNumber("MaxAnswerBytes", 256L << 20)));
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    sink.Attach(handle);
    SetCommonOptions(handle);
    int redirects = 0;
    bool repeated = false;
    for (;;) {
      // Each pass (a repeat, a redirect) deletes the named file and makes it
      // anew; when a buffer is given as well, the buffer receives the answer
      // and the file stays empty.
      const bool fileOpen = file && !path.empty() && sink.RewriteFile(path);
      if (!fileOpen && !buffer) {
        Log("Could not open download file for write: %s", path.c_str());
        break;
      }
      const bool toFile = fileOpen && !buffer;
      if (buffer) sink.ToBuffer(buffer);
      const CURLcode code = curl_easy_perform(handle);
      char head[sizeof kTokenRequiredPrefix] = {};
      size_t headSize = 0;
      if (toFile) {
        sink.Flush();
        if (FILE* in = std::fopen(path.c_str(), "rb")) {
          headSize = std::fread(head, 1, sizeof kTokenRequiredPrefix - 1, in);
          std::fclose(in);
        }
      }
      if (sink.StoppedByCap(code)) Log("%s", YDFC::Transfer::CapRefusalText(sink.Cap()).c_str());
      long status = 0;
      curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
      if (code != CURLE_OK) {
        LogFailure(address, status, code);
        break;
      }
      if (status >= 300 && status < 400) {
        char* next = nullptr;
        const CURLcode asked = curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &next);
        if (!next || ++redirects > kMaxRedirects) {
          LogFailure(address, status, next ? CURLE_TOO_MANY_REDIRECTS : asked);
          break;
        }
        if (!IsWebAddress(TXString(next))) {
          LogFailure(next, status, CURLE_UNSUPPORTED_PROTOCOL);
          break;
        }
        address = next;
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        if (buffer) buffer->clear();
        continue;
      }
      if (status == 200) {
        const char* start = head;
        size_t size = headSize;
        if (buffer && !buffer->empty()) {
          start = buffer->data();
          size = buffer->size();
        }
        if (!StartsWithTokenRequired(start, size)) {
          // The file is closed here; one whose bytes did not all reach the
          // disk (a failed flush or close) is a failed download, not a whole
          // one.
          answer = !toFile || sink.Commit();
          break;
        }
        if (repeated || !PrepareTokenRepeat(url)) break;
        repeated = true;
        address = FullAddress(url, params).GetStdString();
        curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
        if (buffer) buffer->clear();
        continue;
      }
      answer = !toFile || sink.Commit();
      break;
    }
    curl_easy_cleanup(handle);
  }
  if (file) file->Release();
  file = nullptr;
  return answer;
}

bool CCurlRequest::DownloadURL(const TXString& url, std::vector<char>& buffer) {
  Yardlow::Filing::IFileIdentifier* none = nullptr;
  return DownloadURL(url, TParams(), none, &buffer);
}
bool CCurlRequest::DownloadURL(const TXString& url, Yardlow::Filing::IFileIdentifier* file) {
  if (file) file->AddRef();
  return DownloadURL(url, TParams(), file, nullptr);
}
bool CCurlRequest::DownloadURL(const TXString& url, const TParams& params, std::vector<char>& buffer) {
  Yardlow::Filing::IFileIdentifier* none = nullptr;
  return DownloadURL(url, params, none, &buffer);
}
bool CCurlRequest::DownloadURL(const TXString& url, const TParams& params, Yardlow::Filing::IFileIdentifier* file) {
  if (file) file->AddRef();
  return DownloadURL(url, params, file, nullptr);
}

}  // namespace ESRI::Data

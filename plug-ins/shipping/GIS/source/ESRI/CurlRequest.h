// The one HTTP client of the online map services, over libcurl's easy
// interface: the portal token for addresses that need it (one repeat after
// a token-required answer, with a sign-in on the host's thread), redirects
// followed up to a bound, the host's proxy, a progress call-back that can
// cancel, a transfer timeout for requests that have no such call-back and
// an answer-size cap (settings), TLS always verified, and failure lines in
// the request log with tokens and passwords masked.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "ESRI/WebContext.h"

namespace ESRI::Data {

struct SRequestResult {
  bool ok = false;
  int32_t curlCode = 92;  // no transfer ran
  int32_t httpStatus = 0;
};

// Process-wide: libcurl's verbose trace into the request log.
extern bool gVerboseRequestLog;

// The 20 bytes a service answers (with status 200) when it wants the token.
inline constexpr char kTokenRequiredPrefix[] = "{\"error\":{\"code\":499";
inline constexpr int kMaxRedirects = 10;

class CCurlRequest {
 public:
  explicit CCurlRequest(CWebContext* context);
  virtual ~CCurlRequest();
  CCurlRequest(const CCurlRequest&) = delete;
  CCurlRequest& operator=(const CCurlRequest&) = delete;

  void SetHeader(const TXString& name, const TXString& value);
  void ClearHeaders();
  TXString BuildQuery(const TParams& params, bool withQuestionMark) const;

  SRequestResult Execute(const TXString& url, const TParams& params, std::function<void(CURL*)> prepare,
                         std::vector<char>& body);
  SRequestResult Execute(const TXString& url, const TParams& params, std::function<void(CURL*)> prepare,
                         std::string& body);

  bool DownloadURL(const TXString& url, const TParams& params, Yardlow::Filing::IFileIdentifier*& file,
                   std::vector<char>* buffer);
  bool DownloadURL(const TXString& url, std::vector<char>& buffer);
  bool DownloadURL(const TXString& url, Yardlow::Filing::IFileIdentifier* file);
  bool DownloadURL(const TXString& url, const TParams& params, std::vector<char>& buffer);
  bool DownloadURL(const TXString& url, const TParams& params, Yardlow::Filing::IFileIdentifier* file);

  // An address for the log: the values of "token" parameters masked.
  static std::string MaskSecrets(const std::string& text);
  // An http or https address with something after the scheme; the only
  // addresses a request opens.
  static bool IsWebAddress(const TXString& url);
  // On the host's thread: asks the host for its proxy settings and keeps
  // them for the requests of download workers (nothing on another thread).
  // Whoever hands a worker a job calls it first.
  static void ReadProxySettings();
  // The full address of a request (query appended, token added for secured
  // addresses that may receive it).
  TXString FullAddress(const TXString& url, const TParams& params) const;

 private:
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void SetCommonOptions(CURL* handle);
  void SetupProxy(CURL* handle);
  void LogFailure(const std::string& address, long status, CURLcode code);
  SRequestResult RefusedScheme(const std::string& address);
  // After a token-required answer: sign in when needed and allowed, mark the
  // address secured; false when the request is to fail.
  bool PrepareTokenRepeat(const TXString& url);

  CWebContext* fContext;
  std::shared_ptr<YDFC::Tools::CGenericLogger> fLogger;
  TProgressCallback fProgress;
  CURL* fHandle = nullptr;
  TParams fHeaders;
};

}  // namespace ESRI::Data

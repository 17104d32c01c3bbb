// The context every online operation carries: a progress call-back of its
// own, and the state all contexts share in the process (portal address,
// user name and access token, the addresses that need the token, the hosts
// the token may go to, the request log "GeoOnlineLog.txt"). The shared
// state is guarded by one lock: contexts and requests also live on the
// base-map download workers. The sign-in (OAuth 2.0 implicit grant in the
// host's web dialog) runs on the host's thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "TXString.h"
#include "ydfc/tools/CGenericLogger.h"

namespace ESRI {

// Host messages on a channel at level 1, at most 1,023 characters of the
// formatted text. Two accounts differ: the GIS module's account of the framework
// hands the number (5) to the message service as the level; the log front
// end, the routine's own, makes it the channel of its text
// routine at level 1. The log front end's form holds.
void DebugMessage(int channel, const char* format, ...) __attribute__((format(printf, 2, 3)));
// On the host's thread: hands the lines written on workers so far to the
// message service (the host's idle and timer turns call it, so a worker's
// line does not wait for the next line of the host's thread). Elsewhere
// nothing.
void PassOnDebugMessages();

namespace Data {

// (start, download total, downloaded, upload total, uploaded); false cancels.
using TProgressCallback = std::function<bool(bool, int64_t, int64_t, int64_t, int64_t)>;

struct SNoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using TParams = std::map<TXString, TXString, SNoCaseLess>;

// The parts of an address that must match exactly for a redirect: scheme
// and host in lower case, the port (the scheme's default when absent), the
// path; the rest (query and fragment) after the path.
struct SAddressParts {
  std::string scheme, host, path, rest;
  int port = 0;
  bool valid = false;
};
SAddressParts SplitAddress(const std::string& address);

class CWebContext {
 public:
  CWebContext();
  CWebContext(const CWebContext& other);
  CWebContext& operator=(const CWebContext& other);
  virtual ~CWebContext();

  TXString GetPortalURL() const;
  void SetPortalURL(const TXString& url);
  bool SignIn() { return SignIn(false); }
  bool SignIn(bool force);
  bool IsSignedIn() const;
  void SignOut();
  // The token (empty when signed out).
  TXString GetToken() const;
  TXString GetPortalUserName() const;
  std::shared_ptr<YDFC::Tools::CGenericLogger> GetLogger() const;
  bool IsSecuredURL(const TXString& address) const;
  // Adds the address when its host may receive the token (the portal's host,
  // a host of the user's own portal items or a server of the user's list);
  // false otherwise.
  bool MarkSecuredURL(const TXString& address);
  // The host of a service address of the signed-in user's own portal items
  // (the token may go there).
  void AddTokenHost(const TXString& host);
  bool MayReceiveToken(const TXString& address) const;
  void SetProgressCallback(TProgressCallback callback) { fProgress = std::move(callback); }
  TProgressCallback GetProgressCallback() const { return fProgress; }

  // Whether this thread may open the sign-in dialog (the host's thread).
  static bool OnHostThread();
  // The live context count (tests).
  static int32_t ContextCount();
  // The answer of a sign-in redirect (the part after the redirect address)
  // taken into the shared state when its state value equals the one sent;
  // true when it carried a token.
  static bool TakeSignInAnswer(const std::string& answer, const std::string& expectedState);
  // Forgets the whole shared state but the count and the live log (tests,
  // and the module's shut-down, which writes a parked log).
  static void ResetSharedState();

 private:
  TProgressCallback fProgress;
};

}  // namespace Data
}  // namespace ESRI

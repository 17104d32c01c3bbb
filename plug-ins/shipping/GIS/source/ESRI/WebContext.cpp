#include "ESRI/WebContext.h"

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <random>
#include <set>
#include <thread>
#include <vector>

#include "HostQuery.h"
#include "HostServices.h"
#include "ICatalogueServices.h"
#include "TXResourceString.h"
#include "ESRI/CurlRequest.h"
#include "ESRI/ServersList.h"
#include "ydfc/tools/LogFrontEnd.h"

namespace ESRI {

namespace {
// Lines written on a download worker, waiting for the host's thread: the
// host's message service is called from its own thread only (a call from a
// worker races the host's thread). Capped, the oldest kept.
constexpr size_t kPendingDebugLinesMax = 1000;
std::mutex gPendingDebugLock;
std::vector<std::pair<uint16_t, std::string>> gPendingDebugLines;

}  // namespace

void PassOnDebugMessages() {
  if (!Data::CWebContext::OnHostThread()) return;
  std::vector<std::pair<uint16_t, std::string>> pending;
  {
    std::lock_guard<std::mutex> lock(gPendingDebugLock);
    pending.swap(gPendingDebugLines);
  }
  for (const auto& [channel, text] : pending) YDFC::Tools::LogFormat1(channel, "%s", text.c_str());
}

// Two accounts of this number disagree: the online services call it a debug
// level; the log front end, which owns the routine they call, makes it the
// channel of its printf-style text routine at level 1 (LogFormat1). The
// log front end's form holds.
void DebugMessage(int channel, const char* format, ...) {
  va_list args;
  va_start(args, format);
  char text[YDFC::Tools::kLogTextMax + 1];
  YDFC::Tools::FormatBounded(text, format, args);
  va_end(args);
  if (Data::CWebContext::OnHostThread()) {
    PassOnDebugMessages();
    YDFC::Tools::LogFormat1(uint16_t(channel), "%s", text);
  } else {
    std::lock_guard<std::mutex> lock(gPendingDebugLock);
    if (text[0] && gPendingDebugLines.size() < kPendingDebugLinesMax)
      gPendingDebugLines.emplace_back(uint16_t(channel), text);
  }
}

namespace Data {

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct SWebSignInState {
  std::mutex lock;
  int32_t contextCount = 0;
  std::shared_ptr<YDFC::Tools::CGenericLogger> logger;
  TXString portalURL;
  TXString hostPortalURL;  // the first portal, as the host's thread read it last
  // A span begun on a download worker has taken the host's last portal,
  // which is empty when the host's thread has not yet made a context; the
  // host's thread fills it in the first time it joins that span.
  bool hostJoinPending = false;
  TXString userName;
  TXString token;
  std::set<TXString, SNoCaseLess> secured;  // compared ignoring case
  std::set<std::string> tokenHosts;  // "host:port" in lower case, besides the portal's
  // The user and portal whose content search named the item hosts: the
  // hosts are that user's, and another user's token (or one for another
  // portal) never goes to them.
  std::string tokenHostsOwner;
  std::thread::id hostThread = std::this_thread::get_id();
  // Logs whose last context ended on a worker: written by the host thread
  // (one per span, in the order the spans ended).
  std::vector<std::shared_ptr<YDFC::Tools::CGenericLogger>> parked;
};

// Made when the module loads, on the host's thread: a download worker that
// is the first to ask never counts as the host's thread. Never destroyed:
// the module stays mapped after the host has gone, and a log still held at
// the process's end must not call back into a host that no longer exists.
SWebSignInState& gSignIn = *new SWebSignInState;

SWebSignInState& Shared() { return gSignIn; }

std::string HostPort(const std::string& address) {
  SAddressParts p = SplitAddress(address);
  return p.valid ? p.host + ":" + std::to_string(p.port) : std::string();
}

bool OnHostThreadLocked(const SWebSignInState& s) { return s.hostThread == std::this_thread::get_id(); }

bool TokenValid(const SWebSignInState& s) { return !s.token.IsEmpty(); }

std::string TokenHostsOwner(const SWebSignInState& s) {
  return Lower(s.userName.GetStdString()) + "\n" + Lower(s.portalURL.GetStdString());
}

// key=value pairs: the text split at every "&", each part at every "=";
// a part's pieces pair up in order, first with second, third with fourth,
// an odd last piece (and so a part without a value) giving no pair. A
// trailing empty piece is dropped.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& text) {
  auto split = [](const std::string& whole, char at) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= whole.size()) {
      size_t end = whole.find(at, start);
      if (end == std::string::npos) end = whole.size();
      pieces.push_back(whole.substr(start, end - start));
      start = end + 1;
    }
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    return pieces;
  };
  std::vector<std::pair<std::string, std::string>> out;
  for (const std::string& part : split(text, '&')) {
    const std::vector<std::string> pieces = split(part, '=');
    for (size_t i = 0; i + 1 < pieces.size(); i += 2) out.emplace_back(pieces[i], pieces[i + 1]);
  }
  return out;
}

// The answer's keys and values come form-encoded: taken as they stand, a
// user name such as "a@b" would read "a%40b" and a token with an encoded
// character would be refused by the portal, so each is decoded.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i] == '+' ? ' ' : s[i];
    }
  }
  return out;
}

std::string RandomState() {
  std::random_device device;
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 32; ++i) out += kHex[device() & 15];
  return out;
}

}  // namespace

SAddressParts SplitAddress(const std::string& address) {
  SAddressParts p;
  const size_t scheme = address.find("://");
  if (scheme == std::string::npos || scheme == 0) return p;
  p.scheme = Lower(address.substr(0, scheme));
  const size_t hostStart = scheme + 3;
  size_t hostEnd = address.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = address.size();
  std::string authority = address.substr(hostStart, hostEnd - hostStart);
  if (authority.find('@') != std::string::npos) return p;  // no user part in these addresses
  const size_t colon = authority.rfind(':');
  p.port = p.scheme == "https" ? 443 : p.scheme == "http" ? 80 : 0;
  if (colon != std::string::npos && authority.find(']') == std::string::npos) {
    const std::string port = authority.substr(colon + 1);
    if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), ::isdigit)) return p;
    p.port = std::stoi(port);
    if (p.port > 65535) return p;
    authority.resize(colon);
  }
  p.host = Lower(authority);
  const size_t pathEnd = std::min(address.find_first_of("?#", hostEnd), address.size());
  p.path = address.substr(hostEnd, pathEnd - hostEnd);
  if (p.path.empty()) p.path = "/";
  p.rest = address.substr(pathEnd);
  p.valid = !p.host.empty() && p.port > 0;
  return p;
}

CWebContext::CWebContext() {
  // The portal list is read outside the lock (it has its own).
  const TXString portal = CGISServersList::Instance().GetDefaultPortalURL();
  const bool hostThread = OnHostThread();
  std::vector<std::shared_ptr<YDFC::Tools::CGenericLogger>> parked;
  SWebSignInState& s = Shared();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    if (hostThread) parked.swap(s.parked);
    if (s.contextCount <= 0) {
      s.contextCount = 0;
      // The log's file is found through the host, which is not safe to
      // call from a download worker (the calls race its own thread): a span
      // begun on a worker collects its lines in a logger that finds its file
      // when they are written, which the host's thread does (see below).
      s.logger = hostThread ? std::make_shared<YDFC::Tools::CGenericLogger>(3, TXString("GeoOnlineLog.txt"))
                            : std::make_shared<YDFC::Tools::CGenericLogger>(
                                  3, TXString("GeoOnlineLog.txt"), YDFC::Tools::CGenericLogger::SFindFileLater());
      // Only the host's thread knows the user's portal list (a worker
      // answers the built-in default): a span a download worker begins
      // takes the portal the host's thread found last.
      s.portalURL = hostThread ? portal : s.hostPortalURL;
      s.hostJoinPending = !hostThread;
    }
    if (hostThread) s.hostPortalURL = portal;
    if (hostThread && s.hostJoinPending) {
      if (s.portalURL.IsEmpty()) s.portalURL = portal;
      s.hostJoinPending = false;
    }
    ++s.contextCount;
  }
  parked.clear();
}

CWebContext::CWebContext(const CWebContext& other) : fProgress(other.fProgress) {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  ++s.contextCount;
}

CWebContext& CWebContext::operator=(const CWebContext& other) {
  fProgress = other.fProgress;
  return *this;
}

CWebContext::~CWebContext() {
  std::shared_ptr<YDFC::Tools::CGenericLogger> last;
  {
    SWebSignInState& s = Shared();
    std::lock_guard<std::mutex> lock(s.lock);
    if (s.contextCount > 0) --s.contextCount;
    if (s.contextCount == 0) last = std::move(s.logger);
    // Writing the log reaches the host's files: a worker leaves it for the
    // host's thread's next context to write.
    if (last && !OnHostThreadLocked(s)) {
      s.parked.push_back(std::move(last));
      return;
    }
  }
  // The log is appended to its file when the last reference goes, outside
  // the lock (requests still running elsewhere keep their own reference).
  last.reset();
}

TXString CWebContext::GetPortalURL() const {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.portalURL;
}

void CWebContext::SetPortalURL(const TXString& url) {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  s.portalURL = url;
}

bool CWebContext::IsSignedIn() const {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return TokenValid(s);
}

void CWebContext::SignOut() {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  s.token.Clear();
  // The item hosts were the signed-out user's.
  s.tokenHosts.clear();
}

TXString CWebContext::GetToken() const {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return TokenValid(s) ? s.token : TXString();
}

TXString CWebContext::GetPortalUserName() const {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.userName;
}

std::shared_ptr<YDFC::Tools::CGenericLogger> CWebContext::GetLogger() const {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.logger;
}

bool CWebContext::IsSecuredURL(const TXString& address) const {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.secured.count(address) > 0;
}

bool CWebContext::MayReceiveToken(const TXString& address) const {
  const std::string target = HostPort(address.GetStdString());
  if (target.empty()) return false;
  // The user's own map servers are trusted like the portal. Read before the
  // shared state's lock: reading the list asks which thread this is.
  bool listed = false;
  for (const CGISServersList::SServerDef& server : CGISServersList::Instance().CopyServers())
    listed = listed || HostPort(server.url.GetStdString()) == target;
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  const SAddressParts portal = SplitAddress(s.portalURL.GetStdString());
  const SAddressParts to = SplitAddress(address.GetStdString());
  // Never over plain HTTP when the portal speaks HTTPS.
  if (portal.valid && portal.scheme == "https" && to.scheme != "https") return false;
  if (listed || target == HostPort(s.portalURL.GetStdString())) return true;
  return s.tokenHostsOwner == TokenHostsOwner(s) && s.tokenHosts.count(target) > 0;
}

bool CWebContext::MarkSecuredURL(const TXString& address) {
  if (!MayReceiveToken(address)) return false;
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  s.secured.insert(address);
  return true;
}

void CWebContext::AddTokenHost(const TXString& host) {
  const std::string hp = HostPort(host.GetStdString());
  if (hp.empty()) return;
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  if (s.tokenHostsOwner != TokenHostsOwner(s)) {
    s.tokenHosts.clear();
    s.tokenHostsOwner = TokenHostsOwner(s);
  }
  s.tokenHosts.insert(hp);
}

bool CWebContext::OnHostThread() {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.hostThread == std::this_thread::get_id();
}

int32_t CWebContext::ContextCount() {
  SWebSignInState& s = Shared();
  std::lock_guard<std::mutex> lock(s.lock);
  return s.contextCount;
}

void CWebContext::ResetSharedState() {
  SWebSignInState& s = Shared();
  std::vector<std::shared_ptr<YDFC::Tools::CGenericLogger>> parked;
  std::lock_guard<std::mutex> lock(s.lock);
  if (OnHostThreadLocked(s)) parked.swap(s.parked);
  s.userName.Clear();
  s.token.Clear();
  s.secured.clear();
  s.tokenHosts.clear();
  s.tokenHostsOwner.clear();
  s.hostPortalURL.Clear();
  s.hostJoinPending = false;
}

bool CWebContext::TakeSignInAnswer(const std::string& answer, const std::string& expectedState) {
  std::string token, user, state;
  bool haveToken = false, haveUser = false, haveState = false;
  for (const auto& [rawKey, rawValue] : Pairs(answer)) {
    const std::string key = Lower(Unescape(rawKey)), value = Unescape(rawValue);
    if (key.find("access_token") != std::string::npos) {
      token = value;
      haveToken = true;
    } else if (key == "username") {
      user = value;
      haveUser = true;
    } else if (key == "state") {
      state = value;
      haveState = true;
    }
  }
  // An answer for another request (or none at all) is not taken.
  if (!haveState || state != expectedState) return false;
  SWebSignInState& s = Shared();
  {
    std::lock_guard<std::mutex> lock(s.lock);
    if (haveUser) s.userName = TXString(user);
    // An "access_token" without a value is no token: taking it would answer
    // a signed-in user whose requests then go out without one and fail as
    // if the portal had refused them; the sign-in has failed and says so.
    if (!haveToken || token.empty()) return false;
    s.token = TXString(token);
  }
  DebugMessage(5, "GIS: ESRI user logged in");
  return true;
}

bool CWebContext::SignIn(bool force) {
  if (!force && IsSignedIn()) return true;
  // The dialog belongs to the host's thread; a worker meeting a
  // token-required answer fails its job instead.
  if (!OnHostThread()) return false;
  const TXString redirect = OnlineSetting("OAuthRedirectURL", DefaultPortalURL() + TXString("/sharing/oauth2/approval"));
  const std::string state = RandomState();
  TParams params;
  params[TXString("client_id")] = TXString("Hb8tKw3Nq6Ze1Vy5");
  params[TXString("redirect_uri")] = redirect;
  params[TXString("response_type")] = TXString("token");
  params[TXString("showSignupOption")] = TXString("true");
  params[TXString("state")] = TXString(state);
  const TXString user = GetPortalUserName();
  if (!user.IsEmpty()) params[TXString("username")] = user;
  const TXString authorize =
      OnlineSetting("OAuthAuthorizeURL", DefaultPortalURL() + TXString("/sharing/rest/oauth2/authorize"));
  CCurlRequest request(this);
  const TXString address = authorize + request.BuildQuery(params, true);

  YCOMPtr<Yardlow::UI::IWebDialog> dialog = QueryHostInterface<Yardlow::UI::IWebDialog>(IID_IWebDialog);
  SignOut();
  if (!dialog) return false;
  const std::string expected = redirect.GetStdString();
  std::string answer;
  bool reached = false;
  dialog->SetTitle(TXModuleStringResource("ESRIExtension", "ESRISigninDlgTitle", 0));
  dialog->LoadURL(address, true);
  // One handler for both navigations: the page's own and one that opens a
  // new window (the portal may send the redirect either way).
  const auto onAddress = [&](const TXString& url, bool) -> int32_t {
    const std::string at = url.GetStdString();
    if (expected.empty() || at.size() < expected.size() || Lower(at.substr(0, expected.size())) != Lower(expected))
      return 0;
    // The rest carries the answer's pairs; the state sent with the request
    // decides whether they are taken.
    answer = at.substr(expected.size());
    reached = true;
    return 2;
  };
  dialog->SetAddressHandler(onAddress);
  dialog->SetExternalAddressHandler(onAddress);
  const int32_t run = dialog->RunModal(TXString("LoginToArcGISOnline"));
  dialog->SetAddressHandler(nullptr);
  dialog->SetExternalAddressHandler(nullptr);
  return run == 1 && reached && TakeSignInAnswer(answer, state);
}

}  // namespace Data
}  // namespace ESRI

// The online map services against the loopback map-service server of
// platform/webservices: query building, service references, every answer
// switch of the server through both request forms, the sign-in in the
// host's web dialog, where the token goes, TLS, the picture request and the
// geo-image object of the real GIS.so in a georeferenced document.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <atomic>
#include <thread>

#include <unistd.h>

#include "GISTest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ICatalogueServices.h"
#include "ESRI/CurlRequest.h"
#include "ESRI/DeviceLocation.h"
#include "Win32Location.h"
#include "ESRI/ExportWebMapTask.h"
#include "ESRI/FeatureTask.h"
#include "ESRI/GeocodeServer.h"
#include "ESRI/ListServices.h"
#include "ESRI/ServersList.h"
#include "ESRI/SelServiceDlg.h"
#include "ESRI/BaseMap.h"
#include "ESRI/PreferencesDlgs.h"
#include "ydhost/ShelfDialogRows.h"
#include "ydhost/UI.h"
#include <iostream>
#include "ESRI/WebContext.h"
#include "ESRI/MapTools.h"
#include "Interface/GISSupport.h"
#include "ydhost/Faults.h"
#include "ydhost/Files.h"
#include "ydhost/HostLog.h"
#include "ydhost/ImageObjects.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydhost/MapService.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace gistest {
namespace {

using ESRI::SServiceRef;
using ESRI::Data::CCurlRequest;
using ESRI::Data::CWebContext;
using ESRI::Data::TParams;
using ESRI::Data::CListServices;
using ESRI::Data::SItemInfo;
using ESRI::Data::SRequestResult;

// The sign-in state is there from the module's load, on the loading
// thread: a worker that reaches it first in a fresh process is still no
// host thread. The check runs alone in a process of its own.
TEST(WebSignInState, DISABLED_AFirstWorkerIsNoHostThread) {
  bool workerCounted = true;
  std::thread([&] { workerCounted = CWebContext::OnHostThread(); }).join();
  EXPECT_FALSE(workerCounted);
  EXPECT_TRUE(CWebContext::OnHostThread());
}

std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

TEST(WebSignInState, ExistsFromLoadOnTheLoadingThread) {
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  ASSERT_FALSE(error) << error.message();
  const std::string out = Shell("'" + self +
                                "' --gtest_also_run_disabled_tests "
                                "--gtest_filter=WebSignInState.DISABLED_AFirstWorkerIsNoHostThread 2>&1");
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class OnlineTest : public GISTest {
 protected:
  void SetUp() override {
    GISTest::SetUp();
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, folder.string());
    std::string why;
    ASSERT_TRUE(ydhost::StartMapServiceServer((folder / "server").string(), false, server, why)) << why;
    Setting("PortalURL", server.base);
    Setting("MapServerURL", server.base);
    Setting("OAuthRedirectURL", server.base + "/oauth-callback");
    CWebContext::ResetSharedState();
    ESRI::Data::CGISServersList::Instance().Reset();
  }
  void TearDown() override {
    ydhost::StopMapServiceServer(server);
    ESRI::Data::CListServices::ResetPortalConfiguration();
    CWebContext::ResetSharedState();
    ESRI::Data::CGISServersList::Instance().Reset();
    session.reset();
    GISTest::TearDown();
  }
  static void Setting(const char* name, const std::string& value) {
    ydhost::SetSavedSetting(u"GIS", ydhost::FromUtf8(name), ydhost::FromUtf8(value));
  }
  void Run(const std::string& line) { ASSERT_EQ(session->RunLine(line), 0) << line << "\n" << out.str(); }
  std::string Requests() { return ReadAll(server.logFile); }
  TXString Url(const std::string& path) { return TXString(server.base + path); }
  // The same server under another host name (a host other than the portal's).
  std::string OtherHostBase() const {
    std::string other = server.base;
    other.replace(other.find("127.0.0.1"), 9, "localhost");
    return other;
  }

  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
  ydhost::MapServiceServer server;
};

TEST_F(OnlineTest, QueriesGoOutInCaseInsensitiveKeyOrderEscaped) {
  CWebContext context;
  CCurlRequest request(&context);
  TParams params;
  params[TXString("b")] = TXString("2");
  params[TXString("A")] = TXString("1");
  EXPECT_EQ(request.BuildQuery(params, true).GetStdString(), "?A=1&b=2");
  EXPECT_EQ(request.BuildQuery(params, false).GetStdString(), "A=1&b=2");
  params.clear();
  params[TXString("q")] = TXString("a b&c");
  EXPECT_EQ(request.BuildQuery(params, true).GetStdString(), "?q=a%20b%26c");
  EXPECT_EQ(request.BuildQuery(TParams(), true).GetStdString(), "");
  // An address with a query already gets "&"; one without, "?".
  EXPECT_EQ(request.FullAddress(TXString("http://h/x?f=json"), params).GetStdString(), "http://h/x?f=json&q=a%20b%26c");
  EXPECT_EQ(request.FullAddress(TXString("http://h/x"), TParams()).GetStdString(), "http://h/x");
  EXPECT_EQ(request.FullAddress(TXString("http://h/x?"), TParams()).GetStdString(), "http://h/x?&");
  // The log never sees a token value.
  EXPECT_EQ(CCurlRequest::MaskSecrets("http://h/x?f=json&token=abc123&z=1"), "http://h/x?f=json&token=********&z=1");
  EXPECT_EQ(CCurlRequest::MaskSecrets("Proxy-Authorization: Basic dXNlcjpwdw=="),
            "Proxy-Authorization: ********");
}

TEST_F(OnlineTest, ServiceReferencesBuildRestAddresses) {
  struct Row {
    const char* server;
    const char* name;
    int type;
    const char* url;
    int storedType;
  } rows[] = {
      {"http://s", "World", 2, "http://s/arcgis/rest/services/World/ImageServer", 2},
      {"http://s", "World", 0, "http://s/arcgis/rest/services/World/MapServer", 1},
      {"http://s/arcgis/rest/services/X/MapServer", "X", 1, "http://s/arcgis/rest/services/X/MapServer", 1},
      // "/arcgis" at the very start is no service address.
      {"/arcgis", "Y", 4, "/arcgis/arcgis/rest/services/Y/FeatureServer", 4},
      {"http://w/wms", "parcels", 5, "http://w/wms", 5},
      {"http://s", "Z", 9, "http://s/arcgis/rest/services/Z/MapServer", 9},
  };
  for (const Row& r : rows) {
    SServiceRef ref(TXString(r.server), TXString(r.name), r.type);
    EXPECT_EQ(ref.GetURL().GetStdString(), r.url) << r.server << " " << r.type;
    EXPECT_EQ(ref.GetType(), r.storedType);
  }
  EXPECT_EQ(SServiceRef::TypeFromName(TXString("mapserver")), 1);
  EXPECT_EQ(SServiceRef::TypeFromName(TXString("Tiles")), 0);
  EXPECT_EQ(SServiceRef::TypeFromName(TXString()), 0);
  SServiceRef image(TXString("http://s:8080"), TXString("A"), TXString("ImageServer"));
  EXPECT_EQ(image.GetServerURL().GetStdString(), "http://s:8080");
  SServiceRef wms(TXString("http://w/arcgis/wms"), TXString("L"), 5);
  EXPECT_EQ(wms.GetServerURL().GetStdString(), "http://w/arcgis/wms");
  image.Clear();
  EXPECT_TRUE(image.IsEmpty());
  EXPECT_EQ(image.GetName().GetStdString(), "A");
  EXPECT_EQ(image.GetType(), 0);
}

// Each answer switch of the server through Execute and DownloadURL.
TEST_F(OnlineTest, EveryServerAnswerThroughBothRequestForms) {
  Setting("TransferTimeout", "1");
  Setting("MaxAnswerBytes", "1000000");
  struct Row {
    const char* prefix;
    bool executeOk;
    bool downloadOk;
    int status;  // of Execute
  } rows[] = {
      {"", true, true, 200},
      {"/_s/redirect", false, true, 302},     // a download follows it (bounded); Execute fails
      {"/_s/redirectloop", false, false, 302},
      {"/_s/nocontent", false, true, 204},   // Execute wants 200; a download takes any success
      {"/_s/conflict", false, false, 409},
      {"/_s/notfound", false, false, 404},
      {"/_s/servererror", false, false, 500},
      {"/_s/slow", false, false, 0},         // beyond the transfer timeout
      {"/_s/malformed", true, true, 200},    // the body is the caller's to judge
      {"/_s/huge", false, false, 200},       // beyond the answer cap
  };
  for (const Row& r : rows) {
    CWebContext context;
    CCurlRequest request(&context);
    std::string body;
    TParams params;
    params[TXString("f")] = TXString("json");
    const TXString url = Url(std::string(r.prefix) + "/arcgis/rest/services/World_Imagery/MapServer");
    const ESRI::Data::SRequestResult result = request.Execute(url, params, nullptr, body);
    EXPECT_EQ(result.ok, r.executeOk) << r.prefix;
    if (r.status) EXPECT_EQ(result.httpStatus, r.status) << r.prefix;
    if (r.executeOk && std::string(r.prefix).empty()) EXPECT_NE(body.find("latestWkid"), std::string::npos);
    if (!r.executeOk) EXPECT_TRUE(body.empty()) << r.prefix;
    std::vector<char> bytes;
    EXPECT_EQ(request.DownloadURL(url, params, bytes), r.downloadOk) << r.prefix;
  }
  // Execute asks once; a download's redirect loop ends after the bound, not
  // in an endless loop.
  size_t loops = 0, plain = 0;
  std::istringstream lines(Requests());
  for (std::string line; std::getline(lines, line);) {
    loops += line.find("/_s/redirectloop/") != std::string::npos;
    plain += line.find("/_s/redirect/") != std::string::npos;
  }
  EXPECT_EQ(loops, 1u + (ESRI::Data::kMaxRedirects + 1));
  EXPECT_EQ(plain, 2u);
  Setting("TransferTimeout", "");
  Setting("MaxAnswerBytes", "");
}

// A download into a file takes the file's name only when it is whole: an
// answer refused at the cap, a failed one or a slow one cut off leaves the
// earlier file as it was and no part of the new one beside it; a good one
// replaces it.
// Outside addresses never choose the protocol: anything but http and https
// is a failed request, and nothing is opened for it.
TEST_F(OnlineTest, OnlyWebAddressesAreOpened) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gis-refused-schemes-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path secret = folder / "secret.txt";
  std::ofstream(secret) << "not for the network";
  const std::string path = (folder / "tile.bin").string();
  std::filesystem::remove(server.logFile);
  CWebContext context;
  CCurlRequest request(&context);
  for (const std::string& address : {"file://" + secret.string(), std::string("ftp://127.0.0.1/x"),
                                    std::string("server.example/arcgis"), std::string("http://")}) {
    std::string body;
    const SRequestResult answer = request.Execute(TXString(address), TParams(), nullptr, body);
    EXPECT_FALSE(answer.ok) << address;
    EXPECT_EQ(answer.curlCode, 1) << address;  // an unsupported protocol
    EXPECT_TRUE(body.empty()) << address;
    std::vector<char> bytes;
    EXPECT_FALSE(request.DownloadURL(TXString(address), bytes)) << address;
    EXPECT_TRUE(bytes.empty()) << address;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    ASSERT_TRUE(file);
    ASSERT_EQ(file->Set(TXString(path)), 0);
    EXPECT_FALSE(request.DownloadURL(TXString(address), TParams(), file.Get())) << address;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"secret.txt"}) << address;  // no file begun
  }
  EXPECT_FALSE(std::filesystem::exists(server.logFile) && !Requests().empty()) << Requests();
  // A web address still goes out.
  std::string body;
  EXPECT_TRUE(request.Execute(Url("/arcgis/rest/services"), TParams(), nullptr, body).ok);
  std::filesystem::remove_all(folder);
}

// The transfer limit is for requests nobody can cancel: one with a progress
// call-back (the user's cancel) runs a slow but live answer to its end.
TEST_F(OnlineTest, ASlowAnswerWithAProgressCallbackIsNotCut) {
  Setting("TransferTimeout", "1");
  CWebContext context;
  int calls = 0;
  context.SetProgressCallback([&calls](bool, int64_t, int64_t, int64_t, int64_t) {
    ++calls;
    return true;
  });
  CCurlRequest request(&context);
  const TXString url = Url("/_s/slow/arcgis/rest/services/World_Imagery/MapServer");
  std::string body;
  const auto result = request.Execute(url, TParams(), nullptr, body);
  EXPECT_TRUE(result.ok) << result.curlCode;
  EXPECT_NE(body.find("latestWkid"), std::string::npos);
  std::vector<char> bytes;
  EXPECT_TRUE(request.DownloadURL(url, bytes));
  EXPECT_GT(calls, 2);
  Setting("TransferTimeout", "");
}

// A redirect empties the buffer: it ends holding the final answer only.
TEST_F(OnlineTest, ARedirectedDownloadEmptiesTheBuffer) {
  CWebContext context;
  CCurlRequest request(&context);
  const std::string old = "old bytes";
  std::vector<char> bytes(old.begin(), old.end());
  ASSERT_TRUE(request.DownloadURL(Url("/_s/redirect/arcgis/rest/services/World_Imagery/MapServer"), bytes));
  const std::string got(bytes.begin(), bytes.end());
  EXPECT_EQ(got.find(old), std::string::npos) << got;
  EXPECT_NE(got.find("latestWkid"), std::string::npos) << got;
}

// A file download deletes the named file and writes the answer straight into
// it on every pass: a failed one leaves it as far as it got (here empty) and
// reports false; with a buffer as well the buffer takes the answer and the
// file is made anew, empty. No side file is ever left beside it.
TEST_F(OnlineTest, FileDownloadsRewriteTheNamedFileOnEveryPass) {
  Setting("TransferTimeout", "1");
  Setting("MaxAnswerBytes", "1000000");
  // A folder of this run's own: test programs of other builds may run beside it.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gis-capped-downloads-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "tile.bin").string();
  const std::string earlier = "the earlier tile";
  const auto contents = [&path] {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const auto names = [&folder] {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) found.push_back(e.path().filename().string());
    return found;
  };
  const auto fileOf = [&path] {
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
        QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
    if (file) file->Set(TXString(path));
    return file;
  };
  for (const char* prefix : {"/_s/huge", "/_s/notfound", "/_s/slow"}) {
    std::ofstream(path, std::ios::binary) << earlier;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file = fileOf();
    ASSERT_TRUE(file);
    CWebContext context;
    CCurlRequest request(&context);
    const TXString url = Url(std::string(prefix) + "/arcgis/rest/services/World_Imagery/MapServer");
    EXPECT_FALSE(request.DownloadURL(url, TParams(), file.Get())) << prefix;
    EXPECT_EQ(contents(), "") << prefix;
    EXPECT_EQ(names(), std::vector<std::string>{"tile.bin"}) << prefix;
  }
  const TXString good = Url("/arcgis/rest/services/World_Imagery/MapServer");
  {
    std::ofstream(path, std::ios::binary) << earlier;
    YCOMPtr<Yardlow::Filing::IFileIdentifier> file = fileOf();
    Yardlow::Filing::IFileIdentifier* handed = file.Get();
    handed->AddRef();
    std::vector<char> bytes;
    CWebContext context;
    CCurlRequest request(&context);
    EXPECT_TRUE(request.DownloadURL(good, TParams(), handed, &bytes));
    EXPECT_EQ(handed, nullptr);
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("latestWkid"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(contents(), "");
  }
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file = fileOf();
  CWebContext context;
  CCurlRequest request(&context);
  EXPECT_TRUE(request.DownloadURL(good, TParams(), file.Get()));
  EXPECT_NE(contents().find("latestWkid"), std::string::npos);
  EXPECT_EQ(names(), std::vector<std::string>{"tile.bin"});
  std::filesystem::remove_all(folder);
  Setting("TransferTimeout", "");
  Setting("MaxAnswerBytes", "");
}

TEST_F(OnlineTest, ACancelFromTheProgressCallbackEndsTheTransferUnlogged) {
  CWebContext context;
  int calls = 0;
  context.SetProgressCallback([&calls](bool start, int64_t, int64_t, int64_t, int64_t) {
    ++calls;
    return start;  // the first report after the start cancels
  });
  CCurlRequest request(&context);
  std::string body;
  const auto result = request.Execute(Url("/big.png"), TParams(), nullptr, body);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.curlCode, 42);
  EXPECT_GE(calls, 2);
  EXPECT_TRUE(body.empty());
}

// A secured service: the request signs in through the web dialog (the
// scripted user follows "Sign in"), joins the secured set and repeats with
// the token; the token goes nowhere else and never into the log.
TEST_F(OnlineTest, ATokenRequiredAnswerSignsInOnceAndRepeatsWithTheToken) {
  const TXString secured = Url("/arcgis/rest/services/Secured/MapServer");
  {
    CWebContext context;
    CCurlRequest request(&context);
    Run("web-page click approve");
    std::string body;
    const auto result = request.Execute(secured, TParams(), nullptr, body);
    EXPECT_TRUE(result.ok);
    EXPECT_NE(body.find("latestWkid"), std::string::npos) << body;
    EXPECT_TRUE(context.IsSignedIn());
    EXPECT_EQ(context.GetPortalUserName().GetStdString(), "demo");
    EXPECT_TRUE(context.IsSecuredURL(secured));
    // The set compares ignoring case, beyond ASCII too.
    const TXString accented = Url("/arcgis/rest/services/\u00c9tude/MapServer");
    const TXString lower = Url("/arcgis/rest/services/\u00e9TUDE/MapServer");
    EXPECT_TRUE(context.MarkSecuredURL(accented));
    EXPECT_TRUE(context.IsSecuredURL(lower));
    // A second request carries the token at once.
    std::vector<char> bytes;
    EXPECT_TRUE(request.DownloadURL(secured, bytes));
    context.SignOut();
    EXPECT_FALSE(context.IsSignedIn());
  }
  const std::string requests = Requests();
  EXPECT_NE(requests.find("token=demo-token-7f3a"), std::string::npos);
  // The sign-in dialog carries its title.
  Run("web-log");
  EXPECT_NE(out.str().find("title Sign In"), std::string::npos) << out.str();
  // The authorize request carried a state and the exact redirect address.
  EXPECT_NE(requests.find("state="), std::string::npos);
  EXPECT_NE(requests.find("client_id=Hb8tKw3Nq6Ze1Vy5"), std::string::npos);
  // The log file of the span holds no token.
  TXString logPath;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> log =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(log);
  log->SetInStandardFolder(3, true, TXString("GeoOnlineLog.txt"));
  log->GetFileFullPath(logPath);
  EXPECT_EQ(ReadAll(logPath.GetStdString()).find("demo-token-7f3a"), std::string::npos);
}

// The sign-in page is done once it goes to an address that begins with the
// redirect address (in any case); whatever follows carries the answer. The
// client id is the application's own, whatever the settings hold.
TEST_F(OnlineTest, TheSignInEndsOnAnAddressBeginningWithTheRedirectAddress) {
  Setting("OAuthClientID", "SomeOtherClient");
  std::string upper = server.base + "/OAUTH-CALLBACK";
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  struct Row {
    std::string address;
    bool done;
  } rows[] = {
      {server.base + "/oauth-callback#access_token=x&state=y", true},
      {upper + "/more#access_token=x", true},
      {server.base + "/oauth-callbackX", true},
      {server.base + "/oauth-call", false},  // shorter: only the first characters agree
      {server.base + "/elsewhere#access_token=x", false},
      // A redirect the page opens in a new window ends the sign-in too.
      {server.base + "/oauth-callback#access_token=x new-window", true},
  };
  for (const Row& r : rows) {
    out.str("");
    Run("web-events navigate " + r.address);
    CWebContext context;
    EXPECT_FALSE(context.SignIn(true)) << r.address;  // no answer carries the request's state
    Run("web-events clear");
    Run("web-log");
    const std::string log = out.str();
    const bool newWindow = r.address.find(" new-window") != std::string::npos;
    const std::string address = newWindow ? r.address.substr(0, r.address.find(' ')) : r.address;
    EXPECT_NE(log.find((newWindow ? "new window " : "navigate ") + address + (r.done ? ": done" : ": followed")),
              std::string::npos)
        << r.address << "\n" << log;
    EXPECT_NE(log.find("client_id=Hb8tKw3Nq6Ze1Vy5"), std::string::npos) << log;
    EXPECT_EQ(log.find("SomeOtherClient"), std::string::npos) << log;
  }
  Setting("OAuthClientID", "");
}

// A web dialog's run answers 1 when a page's address handler ended it, 0
// when the dialog was closed otherwise; the sign-in takes an answer only
// from a run that answered 1.
TEST_F(OnlineTest, AWebDialogRunAnswersOneWhenAPageEndedIt) {
  for (const bool ends : {true, false}) {
    Run("web-events navigate " + server.base + "/oauth-callback#state=x");
    YCOMPtr<Yardlow::UI::IWebDialog> dialog = QueryHostInterface<Yardlow::UI::IWebDialog>(IID_IWebDialog);
    ASSERT_TRUE(dialog);
    dialog->LoadURL(TXString(server.base + "/start"), true);
    dialog->SetAddressHandler([&](const TXString& url, bool) -> int32_t {
      return ends && url.GetStdString().find("oauth-callback") != std::string::npos ? 2 : 0;
    });
    EXPECT_EQ(dialog->RunModal(TXString("Test")), ends ? 1 : 0) << ends;
    dialog->SetAddressHandler(nullptr);
    Run("web-events clear");
  }
}

TEST_F(OnlineTest, ASignInIsRefusedOnAWrongStateHostOrCancel) {
  struct Row {
    const char* action;
    const char* authorize;  // the authorize path below the switch
  } rows[] = {
      {"web-page click Elsewhere", "/sharing/rest/oauth2/authorize"},
      {"web-page close", "/sharing/rest/oauth2/authorize"},
      {"web-page click approve", "/_s/wrongstate/sharing/rest/oauth2/authorize"},
      {"web-page click approve", "/_s/wronghost/sharing/rest/oauth2/authorize"},
  };
  for (const Row& r : rows) {
    Setting("OAuthAuthorizeURL", server.base + r.authorize);
    CWebContext context;
    Run(r.action);
    EXPECT_FALSE(context.SignIn(true)) << r.action << " " << r.authorize;
    EXPECT_FALSE(context.IsSignedIn());
  }
  Setting("OAuthAuthorizeURL", "");
  // The right answer is taken; an answer with another state is not.
  EXPECT_FALSE(CWebContext::TakeSignInAnswer("access_token=x&state=b", "a"));
  EXPECT_FALSE(CWebContext::TakeSignInAnswer("access_token=x", "a"));
  EXPECT_TRUE(CWebContext::TakeSignInAnswer("username=u&access_token=x&expires_in=60&state=a", "a"));
  CWebContext context;
  EXPECT_EQ(context.GetToken().GetStdString(), "x");
  EXPECT_EQ(context.GetPortalUserName().GetStdString(), "u");
  // A part's pieces pair up in order; values come decoded.
  EXPECT_TRUE(CWebContext::TakeSignInAnswer("access_token=t=u&username=a%40b=c=d&state=a", "a"));
  EXPECT_EQ(context.GetToken().GetStdString(), "t");
  EXPECT_EQ(context.GetPortalUserName().GetStdString(), "a@b");
  // The expiry is ignored: a lifetime of 0 leaves the token in use.
  EXPECT_TRUE(CWebContext::TakeSignInAnswer("access_token=y&expires_in=0&state=a", "a"));
  EXPECT_TRUE(context.IsSignedIn());
  EXPECT_EQ(context.GetToken().GetStdString(), "y");
  // So is any other lifetime.
  for (const char* life : {"399999999990", "99999999999999999999999"}) {
    EXPECT_TRUE(CWebContext::TakeSignInAnswer(std::string("access_token=z&expires_in=") + life + "&state=a", "a"));
    EXPECT_TRUE(context.IsSignedIn()) << life;
    EXPECT_EQ(context.GetToken().GetStdString(), "z") << life;
  }
  // An empty user name is taken as it comes; an empty token is no sign-in
  // (nothing is announced and the user is signed out).
  context.SignOut();
  const size_t messages = host.Log().Records().size();
  // (a part "key=" has no value: it is "key==" that pairs the key with "")
  EXPECT_FALSE(CWebContext::TakeSignInAnswer("access_token==&username==&state=a", "a"));
  EXPECT_FALSE(context.IsSignedIn());
  EXPECT_TRUE(context.GetPortalUserName().IsEmpty());
  EXPECT_EQ(host.Log().Records().size(), messages);
}

TEST_F(OnlineTest, TheTokenGoesOnlyToThePortalsHost) {
  CWebContext::TakeSignInAnswer("access_token=demo-token-7f3a&username=me&state=s", "s");
  CWebContext context;
  ASSERT_TRUE(context.IsSignedIn());
  // Another host (the same server named differently) answering the
  // token-required prefix gets no token and the request fails.
  const std::string other = OtherHostBase();
  CCurlRequest request(&context);
  std::string body;
  const TXString foreign(other + "/arcgis/rest/services/Secured/MapServer");
  EXPECT_FALSE(request.Execute(foreign, TParams(), nullptr, body).ok);
  EXPECT_FALSE(context.IsSecuredURL(foreign));
  EXPECT_EQ(Requests().find("token="), std::string::npos);
  // A host of the signed-in user's own portal items may receive it.
  context.SetPortalURL(TXString(server.base + "/_s/otherhost"));
  CListServices catalogue(&context);
  std::vector<SItemInfo> items;
  size_t total = 0;
  catalogue.SearchMyContent(TXString("roads"), items, 0, 10, total);
  ASSERT_FALSE(items.empty());
  ASSERT_EQ(items[0].url.GetStdString().find(other), 0u);
  EXPECT_TRUE(request.Execute(foreign, TParams(), nullptr, body).ok);
  EXPECT_NE(Requests().find("token=demo-token-7f3a"), std::string::npos);
  // The item host is that user's on that portal: another user signed in,
  // another portal or a sign-out forget it.
  EXPECT_TRUE(CWebContext::TakeSignInAnswer("access_token=other-token&username=someone&state=s", "s"));
  EXPECT_FALSE(context.MayReceiveToken(foreign));
  EXPECT_TRUE(CWebContext::TakeSignInAnswer("access_token=demo-token-7f3a&username=me&state=s", "s"));
  EXPECT_TRUE(context.MayReceiveToken(foreign));
  context.SetPortalURL(TXString("http://plain.example/portal"));
  EXPECT_FALSE(context.MayReceiveToken(foreign));
  context.SetPortalURL(TXString(server.base + "/_s/otherhost"));
  EXPECT_TRUE(context.MayReceiveToken(foreign));
  context.SignOut();
  EXPECT_TRUE(CWebContext::TakeSignInAnswer("access_token=demo-token-7f3a&username=me&state=s", "s"));
  EXPECT_FALSE(context.MayReceiveToken(foreign));
}

// A secured server in the user's own list gets the token without ever being
// met through a portal search.
TEST_F(OnlineTest, AServerInTheUsersListMayReceiveTheToken) {
  CWebContext::TakeSignInAnswer("access_token=demo-token-7f3a&state=s", "s");
  const std::string other = OtherHostBase();
  ESRI::Data::CGISServersList::Instance().SetServers({{TXString(), TXString(other)}});
  CWebContext context;
  CCurlRequest request(&context);
  std::string body;
  const TXString listed(other + "/arcgis/rest/services/Secured/MapServer");
  EXPECT_TRUE(request.Execute(listed, TParams(), nullptr, body).ok);
  EXPECT_TRUE(context.IsSecuredURL(listed));
  EXPECT_NE(Requests().find("token=demo-token-7f3a"), std::string::npos);
  // Another host stays refused.
  const TXString foreign("http://plain.example/arcgis/rest/services/Secured/MapServer");
  EXPECT_FALSE(context.MayReceiveToken(foreign));
}

// A service that wants the token even when it has it: one repeat, then the
// request fails (no endless loop of sign-ins and repeats).
TEST_F(OnlineTest, ATokenRequiredAnswerIsRepeatedOnlyOnce) {
  CWebContext::TakeSignInAnswer("access_token=demo-token-7f3a&state=s", "s");
  CWebContext context;
  CCurlRequest request(&context);
  std::string body;
  const TXString url = Url("/_s/always499/arcgis/rest/services/World_Imagery/MapServer");
  EXPECT_FALSE(request.Execute(url, TParams(), nullptr, body).ok);
  std::vector<char> bytes;
  EXPECT_FALSE(request.DownloadURL(url, bytes));
  size_t asked = 0, withToken = 0;
  std::istringstream lines(Requests());
  for (std::string line; std::getline(lines, line);) {
    asked += line.find("always499") != std::string::npos;
    withToken += line.find("token=demo-token-7f3a") != std::string::npos;
  }
  EXPECT_EQ(asked, 4u);      // each form: the first request and one repeat
  EXPECT_EQ(withToken, 3u);  // the download's first request already carries it
}

TEST_F(OnlineTest, AWorkerMeetingATokenRequiredAnswerFailsWithoutADialog) {
  bool ok = true, signedIn = true;
  std::thread worker([&] {
    CWebContext context;
    CCurlRequest request(&context);
    std::vector<char> bytes;
    ok = request.DownloadURL(Url("/arcgis/rest/services/Secured/MapServer"), bytes);
    signedIn = context.IsSignedIn();
  });
  worker.join();
  EXPECT_FALSE(ok);
  EXPECT_FALSE(signedIn);
  EXPECT_EQ(Requests().find("oauth2"), std::string::npos);
}

// Contexts and requests on several threads while the host's thread signs
// out and in and marks addresses: the shared state keeps one count, one
// log, and every request either has the token or fails (run under TSan).
TEST_F(OnlineTest, TheSharedStateHoldsUnderConcurrentRequests) {
  std::atomic<int> succeeded{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < 5; ++i) {
        CWebContext context;
        CCurlRequest request(&context);
        std::vector<char> bytes;
        const std::string path = t % 2 ? "/arcgis/rest/services/Secured/MapServer" : "/big.png";
        if (request.DownloadURL(Url(path), bytes)) ++succeeded;
      }
    });
  for (int i = 0; i < 50; ++i) {
    CWebContext::TakeSignInAnswer("access_token=demo-token-7f3a&state=s", "s");
    CWebContext context;
    context.MarkSecuredURL(Url("/arcgis/rest/services/Secured/MapServer"));
    context.SignOut();
  }
  for (std::thread& w : workers) w.join();
  EXPECT_GE(succeeded.load(), 10);  // every picture download at least
  EXPECT_EQ(CWebContext::ContextCount(), 0);
}

// Requests trust only the machine's own authorities: a server whose
// certificate comes from another authority is refused by both forms, and no
// setting names another authority to trust.
TEST_F(OnlineTest, HttpsIsVerifiedAgainstTheMachinesAuthorities) {
  ydhost::MapServiceServer secure;
  std::string why;
  ASSERT_TRUE(ydhost::StartMapServiceServer((folder / "tls").string(), true, secure, why)) << why;
  const TXString url(secure.base + "/arcgis/rest/services/World_Imagery/MapServer");
  Setting("TrustedCAFile", secure.caFile);
  {
    CWebContext context;
    CCurlRequest request(&context);
    std::vector<char> bytes;
    EXPECT_FALSE(request.DownloadURL(url, bytes));
    std::string body;
    EXPECT_FALSE(request.Execute(url, TParams(), nullptr, body).ok);
  }
  Setting("TrustedCAFile", "");
  ydhost::StopMapServiceServer(secure);
}

// The base map's download workers make these tasks off the host's thread:
// making one and building its request must not call the host.
// A request set up on the host's thread asks the host for its proxy
// settings; one on a download worker asks the host nothing and still gets
// its answer.
TEST_F(OnlineTest, OnlyTheHostsThreadAsksForTheProxySettings) {
  const auto asked = [&] {
    size_t n = 0;
    for (const auto& r : host.Log().Records()) n += r.name == "ISDK::GetProxySettings";
    return n;
  };
  const auto fetch = [&] {
    CWebContext context;
    CCurlRequest request(&context);
    std::string body;
    TParams params;
    params[TXString("f")] = TXString("json");
    request.Execute(Url("/arcgis/rest/services/World_Imagery/MapServer"), params, nullptr, body);
    return body;
  };
  const size_t before = asked();
  EXPECT_NE(fetch().find("latestWkid"), std::string::npos);
  EXPECT_GT(asked(), before);
  const size_t calls = host.Log().Records().size();
  std::string body;
  std::thread([&] { body = fetch(); }).join();
  EXPECT_EQ(host.Log().Records().size(), calls);
  EXPECT_NE(body.find("latestWkid"), std::string::npos);
}

// The base map's first job already goes through the host's proxy: its
// settings are read on the host's thread before the job is handed to a
// worker.
TEST_F(OnlineTest, ABaseMapWorkersFirstRequestGoesThroughTheHostsProxy) {
  using ESRI::CBaseMapToolImplementation;
  Run("dialog-script for CRSLookup set 5 25832; lbselect 7 0; ok");
  Run("dialog-script for Georeferencing click 31; cancel");
  const std::string port = server.base.substr(server.base.rfind(':') + 1);
  struct SNoProxyAfter {
    ~SNoProxyAfter() { ydhost::SetSavedSetting(u"Network", u"ProxyHost", u""); }
  } noProxyAfter;
  ydhost::SetSavedSetting(u"Network", u"ProxyKind", u"HTTP");
  ydhost::SetSavedSetting(u"Network", u"ProxyHost", u"127.0.0.1");
  ydhost::SetSavedSetting(u"Network", u"ProxyPort", ydhost::FromUtf8(port));
  std::filesystem::remove(server.logFile);
  const std::string asked = "GET http://proxied.example/arcgis/rest/services/Streets/MapServer";
  {
    CBaseMapToolImplementation map;
    ASSERT_TRUE(map.OnSetup(false));
    map.SetService(SServiceRef(TXString("http://proxied.example"), TXString("Streets"), 1));
    for (int i = 0; i < 200 && Requests().find(asked) == std::string::npos; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    map.OnSetDown(false, nullptr);
  }
  EXPECT_NE(Requests().find(asked), std::string::npos) << Requests();
}

// A map-image task asks the host for its image service when it is made on
// the host's thread; one a download worker makes, and the request it
// builds, call the host for nothing.
TEST_F(OnlineTest, AMapImageTaskAsksForTheImageServiceWhenMade) {
  auto imageQueries = [&] {
    size_t n = 0;
    for (const ydhost::CallRecord& r : host.Log().Records())
      n += r.channel == "ops" && r.name == "QueryInterface IHostImage";
    return n;
  };
  CWebContext context;
  host.Log().Clear();
  { ESRI::Data::CExportWebMapTask task(&context); }
  EXPECT_EQ(imageQueries(), 1u);
  host.Log().Clear();
  std::thread worker([&] {
    ESRI::Data::CExportWebMapTask task(&context);
    task.SetImageSize(64, 64);
    ESRI::Data::SMapAreaSource area;
    area.corner1 = [] { return YDFC::Math::YDPoint2D(1, 1); };
    area.corner2 = [] { return YDFC::Math::YDPoint2D(0, 0); };
    area.wkt = [] { return TXString(); };
    area.epsg = [] { return 3857; };
    TXString address;
    TParams params;
    task.BuildRequest(SServiceRef(TXString("http://s"), TXString("W"), 1), area, 72, TXString(), address, params);
  });
  worker.join();
  EXPECT_EQ(host.Log().Records().size(), 0u);
}

// The area is asked first, one corner after the other; the picture passes
// through the one temporary file of the user's temporary folder, gone
// afterwards; a refusal keeps its text, an answer that is neither a picture
// nor JSON leaves the text of the last refusal.
TEST_F(OnlineTest, AnImageObjectIsMadeThroughTheTemporaryFile) {
  CWebContext context;
  ESRI::Data::CExportWebMapTask task(&context);
  task.SetImageSize(32, 24);
  std::vector<std::string> asked;
  ESRI::Data::SMapAreaSource area;
  area.corner1 = [&] { asked.push_back("corner1"); return YDFC::Math::YDPoint2D(0, 0); };
  area.corner2 = [&] { asked.push_back("corner2"); return YDFC::Math::YDPoint2D(300, 200); };
  area.wkt = [&] { asked.push_back("wkt"); return TXString("PROJCS[\"x\"]"); };
  area.epsg = [&] { asked.push_back("epsg"); return 3857; };
  for (int type : {1, 5}) {
    asked.clear();
    TXString address;
    TParams params;
    task.BuildRequest(SServiceRef(Url(""), TXString("World"), type), area, 72, TXString(), address, params);
    ASSERT_GE(asked.size(), 3u) << type;
    EXPECT_EQ(asked[0], "corner1") << type;
    EXPECT_EQ(asked[1], "corner2") << type;
  }
  const std::filesystem::path temp = ydhost::StandardFolder(host, 3, true, u"") / "ESRITempImage.png";
  KDObjectHandle made = task.CreateImageObject(SServiceRef(Url(""), TXString("World"), 1), area, 72, TXString());
  ASSERT_NE(made, nullptr);
  const ydhost::Object* picture = host.Doc().Find(ydhost::Document::IdOf(made));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->type, ydhost::kImageNode);
  auto pixels = ydhost::ImagePixelsOf(host, picture->id);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 32);
  EXPECT_EQ(pixels->height, 24);
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_TRUE(task.GetErrorText().IsEmpty());

  EXPECT_EQ(task.CreateImageObject(SServiceRef(Url("/_s/always499"), TXString("World"), 1), area, 72, TXString()),
            nullptr);
  const std::string refusal = task.GetErrorText().GetStdString();
  EXPECT_NE(refusal.find("Token Required"), std::string::npos) << refusal;
  EXPECT_EQ(task.CreateImageObject(SServiceRef(Url("/_s/malformed"), TXString("World"), 1), area, 72, TXString()),
            nullptr);
  EXPECT_EQ(task.GetErrorText().GetStdString(), refusal);
  EXPECT_FALSE(std::filesystem::exists(temp));
}

TEST_F(OnlineTest, PictureRequestsNameTheAreaAsTheServiceWantsIt) {
  CWebContext context;
  ESRI::Data::CExportWebMapTask task(&context);
  task.SetImageSize(1200, 800);
  ESRI::Data::SMapAreaSource area;
  // The upper right corner first.
  area.corner1 = [] { return YDFC::Math::YDPoint2D(500, 300); };
  area.corner2 = [] { return YDFC::Math::YDPoint2D(-100, 200); };
  area.wkt = [] { return TXString("PROJCS[\"x\"]"); };
  area.epsg = [] { return 3857; };
  TXString address;
  TParams params;
  task.BuildRequest(SServiceRef(TXString("http://s"), TXString("W"), 1), area, 72, TXString(), address, params);
  EXPECT_EQ(address.GetStdString(), "http://s/arcgis/rest/services/W/MapServer/export");
  EXPECT_EQ(params[TXString("bbox")].GetStdString(), "-100.000000,200.000000,500.000000,300.000000");
  EXPECT_EQ(params[TXString("size")].GetStdString(), "1200,800");
  EXPECT_EQ(params[TXString("compressionQuality")].GetStdString(), "72");
  EXPECT_EQ(params[TXString("renderingRule")].GetStdString(), "{\"rasterFunction\":\"NaturalColor\"}");
  EXPECT_EQ(params[TXString("imageSR")].GetStdString(), "{\"wkt\":\"PROJCS[\\\"x\\\"]\"}");
  EXPECT_EQ(params.count(TXString("WIDTH")), 0u);
  Json::Value named(Json::objectValue);
  named["wkt"] = "PROJCS[\"Z\xC3\xBCrich\"]";
  named["n"] = Json::Value(Json::arrayValue);
  named["n"].append(1.5);
  named["n"].append(Json::Value());
  EXPECT_EQ(ESRI::Data::ToCompactJson(named).GetStdString(), "{\"n\":[1.5,null],\"wkt\":\"PROJCS[\\\"Z\\u00fcrich\\\"]\"}");
  task.BuildRequest(SServiceRef(TXString("http://s"), TXString("W"), 2), area, 72, TXString("Hillshade"), address,
                    params);
  EXPECT_EQ(address.GetStdString(), "http://s/arcgis/rest/services/W/ImageServer/exportImage");
  EXPECT_EQ(params[TXString("renderingRule")].GetStdString(), "{\"rasterFunction\":\"Hillshade\"}");
  // WMS 1.3.0: a projected system keeps x first; EPSG:4326 puts latitude first.
  const SServiceRef wms(TXString("http://w/wms"), TXString("parcels"), 5);
  task.BuildRequest(wms, area, 72, TXString(), address, params);
  EXPECT_EQ(params[TXString("BBOX")].GetStdString(), "-100.000000,200.000000,500.000000,300.000000");
  EXPECT_EQ(params[TXString("CRS")].GetStdString(), "EPSG:3857");
  EXPECT_EQ(params[TXString("WIDTH")].GetStdString(), "1200");
  area.corner1 = [] { return YDFC::Math::YDPoint2D(9.1, 51.5); };
  area.corner2 = [] { return YDFC::Math::YDPoint2D(9.0, 51.4); };
  area.epsg = [] { return 4326; };
  task.BuildRequest(wms, area, 72, TXString(), address, params);
  EXPECT_EQ(params[TXString("BBOX")].GetStdString(), "51.400000,9.000000,51.500000,9.100000");
  // Tiles: WMS has none.
  std::vector<char> bytes;
  EXPECT_FALSE(task.DownloadTileImage(wms, 1, 2, 3, bytes));
  EXPECT_TRUE(task.DownloadTileImage(SServiceRef(TXString(server.base), TXString("World_Imagery"), 1), 3, 2, 1, bytes));
  EXPECT_GT(bytes.size(), 8u);
  EXPECT_NE(Requests().find("/World_Imagery/MapServer/tile/3/2/1"), std::string::npos);
}

TEST_F(OnlineTest, GeocodingSuggestsFindsAndReverses) {
  CWebContext context;
  const TXString service = Url("/arcgis/rest/services/World/GeocodeServer");
  ESRI::Data::CGeocodeServer geocoder(&context, &service);
  std::vector<ESRI::Data::SGeocodeSuggestion> suggestions;
  geocoder.Suggest(TXString("marktplatz"), suggestions);
  ASSERT_EQ(suggestions.size(), 2u);  // the one without a key is skipped
  EXPECT_EQ(suggestions[0].text.GetStdString(), "Marktplatz 1, Kassel");
  EXPECT_EQ(suggestions[1].magicKey.GetStdString(), "key1");
  geocoder.Suggest(TXString("kassel"), suggestions);  // appended
  EXPECT_EQ(suggestions.size(), 5u);
  std::string requests = Requests();
  EXPECT_NE(requests.find("maxSuggestions=20"), std::string::npos);
  EXPECT_EQ(requests.find("location="), std::string::npos);  // no position yet
  std::vector<ESRI::Data::SGeocodeResult> results;
  geocoder.FindAddressCandidates(suggestions[1], results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].address.GetStdString(), "Marktplatz, Kassel");
  EXPECT_DOUBLE_EQ(results[0].latitude, 51.3150);
  EXPECT_DOUBLE_EQ(results[0].longitude, 9.4980);
  EXPECT_DOUBLE_EQ(results[0].score, 95);
  EXPECT_EQ(results[0].addressType.GetStdString(), "StreetName");
  // A plain text sends no key; a candidate without "Addr_type" still counts.
  results.clear();
  const double at[2] = {47.5, 8.25};
  geocoder.SetLocation(at);
  geocoder.FindAddressCandidates(TXString("kassel"), results);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[2].addressType.IsEmpty());
  requests = Requests();
  EXPECT_NE(requests.find("location=8.250000%2C47.500000"), std::string::npos);
  EXPECT_EQ(requests.find("singleLine=kassel&magicKey"), std::string::npos);
  geocoder.ReverseGeocode(results);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].address.GetStdString(), "Near 47.5000 8.2500");
  EXPECT_DOUBLE_EQ(results[0].score, 100);
  EXPECT_DOUBLE_EQ(results[0].latitude, 47.5);
}

TEST_F(OnlineTest, MalformedGeocoderAnswersGiveWhatCameBefore) {
  CWebContext context;
  struct Row {
    const char* prefix;
    size_t suggestions, candidates, reverse;
  } rows[] = {
      {"/_s/wrongkinds", 0, 1, 0},  // a text of the wrong kind stops the reading: what came before stays
      {"/_s/malformed", 0, 0, 0},
      {"/_s/notfound", 0, 0, 0},
      {"/_s/nocontent", 0, 0, 0},
  };
  for (const Row& r : rows) {
    const TXString service = Url(std::string(r.prefix) + "/arcgis/rest/services/World/GeocodeServer");
    ESRI::Data::CGeocodeServer geocoder(&context, &service);
    const double at[2] = {51.3, 9.5};
    geocoder.SetLocation(at);
    std::vector<ESRI::Data::SGeocodeSuggestion> suggestions;
    geocoder.Suggest(TXString("kassel"), suggestions);
    EXPECT_EQ(suggestions.size(), r.suggestions) << r.prefix;
    std::vector<ESRI::Data::SGeocodeResult> results;
    geocoder.FindAddressCandidates(TXString("marktplatz"), results);
    EXPECT_EQ(results.size(), r.candidates) << r.prefix;
    geocoder.ReverseGeocode(results);
    EXPECT_EQ(results.size(), r.reverse) << r.prefix;
  }
}

// The device's position for each answer of the location stand-in: at once
// (no wait), refused (no wait), after a while through the report events (a
// status change before does not end the wait), never (false after the wait).
TEST(DeviceLocation, EachAnswerOfTheLocationService) {
  using YDWin32::DeviceLocationAnswer;
  struct Row {
    DeviceLocationAnswer answer;
    bool found;
    int waits;
  } rows[] = {
      {DeviceLocationAnswer::kPosition, true, 0},
      {DeviceLocationAnswer::kRefused, false, 0},
      {DeviceLocationAnswer::kLater, true, 1},
      {DeviceLocationAnswer::kSilent, false, 1},
  };
  for (const Row& r : rows) {
    YDWin32::SetDeviceLocationAnswer(r.answer, 51.3155, 9.4986, 300);
    const int before = YDWin32::DeviceLocationWaits();
    double latLon[2] = {-1, -1};
    EXPECT_EQ(ESRI::Data::GetDeviceLocation(latLon), r.found) << int(r.answer);
    EXPECT_EQ(YDWin32::DeviceLocationWaits() - before, r.waits) << int(r.answer);
    EXPECT_DOUBLE_EQ(latLon[0], r.found ? 51.3155 : -1);
    EXPECT_DOUBLE_EQ(latLon[1], r.found ? 9.4986 : -1);
    EXPECT_EQ(YDWin32::LiveLocationObjects(), 1);  // kept until released
    ESRI::Data::ReleaseDeviceLocation();
    EXPECT_EQ(YDWin32::LiveLocationObjects(), 0);
  }
  ESRI::Data::ReleaseDeviceLocation();  // nothing kept: nothing happens
}

// The permission question of the location service stands over the host's
// front window.
void* FrontWindowForTest() { return reinterpret_cast<void*>(uintptr_t(0x5150)); }

TEST_F(OnlineTest, TheLocationPermissionIsAskedOverTheFrontWindow) {
  host.Routines().Set<YDFC::Routines::Info::GetFrontWindow>(&FrontWindowForTest);
  YDWin32::SetDeviceLocationAnswer(YDWin32::DeviceLocationAnswer::kPosition, 51.3155, 9.4986, 0);
  double latLon[2] = {-1, -1};
  EXPECT_TRUE(ESRI::Data::GetDeviceLocation(latLon));
  EXPECT_EQ(YDWin32::LastPermissionParent(), reinterpret_cast<HWND>(uintptr_t(0x5150)));
  ESRI::Data::ReleaseDeviceLocation();
}

TEST_F(OnlineTest, ServerListsAreSavedAndReadBack) {
  auto& list = ESRI::Data::CGISServersList::Instance();
  // No file: the default entries.
  ASSERT_EQ(list.GetPortals().size(), 1u);
  EXPECT_EQ(list.GetPortals()[0].url.GetStdString(), server.base);
  EXPECT_EQ(list.GetDefaultPortalURL().GetStdString(), server.base);
  list.SetServers({{TXString("Mine"), TXString("http://a")}, {TXString(), TXString("http://b")}});
  list.SetPortals({{TXString("P"), TXString("http://p")}});
  list.Reset();
  const auto servers = list.GetServers();
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(servers[0].name.GetStdString(), "Mine");
  EXPECT_EQ(servers[1].name.GetStdString(), "");
  EXPECT_EQ(servers[1].url.GetStdString(), "http://b");
  // Saving the portals kept the servers, and the other way round.
  ASSERT_EQ(list.GetPortals().size(), 1u);
  EXPECT_EQ(list.GetPortals()[0].url.GetStdString(), "http://p");
  // The list keeps what the user entered (the requests refuse other
  // schemes than http and https).
  for (const char* address : {"ftp://x", "HTTPS://c"}) {
    list.SetServers({{TXString("Other"), TXString(address)}});
    list.Reset();
    ASSERT_EQ(list.GetServers().size(), 1u) << address;
    EXPECT_EQ(list.GetServers()[0].url.GetStdString(), address);
  }
  // An empty list reads back as the default entry.
  list.SetPortals({});
  list.Reset();
  ASSERT_EQ(list.GetPortals().size(), 1u);
  EXPECT_EQ(list.GetPortals()[0].name.GetStdString(), "ArcGIS Online");
}

// A debug line written on a download worker reaches the host's message
// service too: the host's thread hands it on with its next line, in order.
TEST_F(OnlineTest, DebugLinesOfAWorkerReachTheMessageService) {
  auto& lines = ydhost::HostLog(host).lines;
  const size_t before = lines.size();
  std::thread worker([] { ESRI::DebugMessage(5, "ArcGIS: %s", "from a worker"); });
  worker.join();
  ESRI::DebugMessage(5, "ArcGIS: %s", "from the host");
  ESRI::DebugMessage(5, "%s", "");
  ASSERT_EQ(lines.size(), before + 2);
  EXPECT_EQ(lines[before].text, "ArcGIS: from a worker");
  EXPECT_EQ(lines[before].channel, 5);
  EXPECT_EQ(lines[before].level, 1);
  EXPECT_EQ(lines[before + 1].text, "ArcGIS: from the host");
  EXPECT_EQ(lines[before + 1].channel, 5);
  EXPECT_EQ(lines[before + 1].level, 1);
}

// A line written on a download worker reaches the message service when the
// base map's pool stops, at the tool's set-down and when the tool goes,
// without waiting for a later turn of the host's thread.
TEST_F(OnlineTest, DebugLinesOfAWorkerReachTheMessageServiceWhenThePoolStops) {
  using ESRI::CBaseMapToolImplementation;
  Run("dialog-script for CRSLookup set 5 25832; lbselect 7 0; ok");
  Run("dialog-script for Georeferencing click 31; cancel");
  auto& lines = ydhost::HostLog(host).lines;
  for (bool setDown : {true, false}) {
    SCOPED_TRACE(setDown ? "set down" : "destroyed");
    auto map = std::make_unique<CBaseMapToolImplementation>();
    ASSERT_TRUE(map->OnSetup(false));
    map->SetService(SServiceRef(TXString(server.base.c_str()), TXString("Streets"), 1));
    ASSERT_TRUE(map->HasPool());
    const std::string text = std::string("ArcGIS: last line of a worker, ") + (setDown ? "set down" : "destroyed");
    std::thread worker([&text] { ESRI::DebugMessage(5, "%s", text.c_str()); });
    worker.join();
    if (setDown)
      map->OnSetDown(false, nullptr);
    else
      map.reset();
    size_t found = 0;
    for (const auto& line : lines) found += line.text == text && line.channel == 5 && line.level == 1;
    EXPECT_EQ(found, 1u);
  }
}

// Saving one list rewrites only that list: the file's other list and any
// other content stay as they are there, and no default entry is written for
// a list the file does not hold. An element with an empty text is skipped.
TEST_F(OnlineTest, SavingAServerListKeepsTheRestOfTheFile) {
  using Yardlow::Filing::IFileIdentifier;
  using Yardlow::Filing::IXMLFile;
  auto& list = ESRI::Data::CGISServersList::Instance();
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->SetInStandardFolder(20, true, TXString("GISOnlineConfig.xml")), 0);
  TXString full;
  ASSERT_EQ(file->GetFileFullPath(full), 0);
  std::filesystem::create_directories(std::filesystem::path(full.GetStdString()).parent_path());
  {
    YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
    ASSERT_TRUE(xml);
    ASSERT_EQ(xml->CreateNew(TXString("Config")), 0);
    ASSERT_EQ(xml->SetSimpleValue(TXString("Config/Other"), TXString("kept")), 0);
    ASSERT_EQ(xml->SetSimpleValue(TXString("Config/Portals/Portal[0]"), TXString("")), 0);
    ASSERT_EQ(xml->SetSimpleValue(TXString("Config/Portals/Portal[1]"), TXString("http://q")), 0);
    ASSERT_EQ(xml->WriteFile(file.Get(), 0), 0);
  }
  list.Reset();
  ASSERT_EQ(list.GetPortals().size(), 1u);
  EXPECT_EQ(list.GetPortals()[0].url.GetStdString(), "http://q");
  EXPECT_EQ(list.GetPortals()[0].name.GetStdString(), "");
  list.SetPortals({{TXString("P"), TXString("http://p")}, {TXString(), TXString("http://r")}});
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  ASSERT_EQ(xml->ReadFile(file.Get()), 0);
  TXString value;
  EXPECT_EQ(xml->GetSimpleValue(TXString("Config/Other"), value), 0);
  EXPECT_EQ(value.GetStdString(), "kept");
  EXPECT_NE(xml->GetSimpleValue(TXString("Config/Servers/Server[0]"), value), 0);
  EXPECT_EQ(xml->GetSimpleValue(TXString("Config/Portals/Portal[0]/$name"), value), 0);
  EXPECT_EQ(value.GetStdString(), "P");
  EXPECT_EQ(xml->GetSimpleValue(TXString("Config/Portals/Portal[1]"), value), 0);
  EXPECT_EQ(value.GetStdString(), "http://r");
  EXPECT_NE(xml->GetSimpleValue(TXString("Config/Portals/Portal[1]/$name"), value), 0);
  EXPECT_NE(xml->GetSimpleValue(TXString("Config/Portals/Portal[2]"), value), 0);
  // A failed write is made once more; a second failure leaves the file as
  // it was and the list in memory changed.
  ydhost::FailXmlFileOperations(host, true, "GISOnlineConfig.xml", 0, 1);
  list.SetPortals({{TXString(), TXString("http://once")}});
  list.Reset();
  EXPECT_EQ(list.GetDefaultPortalURL().GetStdString(), "http://once");
  ydhost::FailXmlFileOperations(host, true, "GISOnlineConfig.xml", 0, 2);
  list.SetPortals({{TXString(), TXString("http://twice")}});
  EXPECT_EQ(list.GetDefaultPortalURL().GetStdString(), "http://twice");
  ydhost::FailXmlFileOperations(host, true, "GISOnlineConfig.xml", 0, 0);
  list.Reset();
  EXPECT_EQ(list.GetDefaultPortalURL().GetStdString(), "http://once");
}

// The real GIS.so in a document georeferenced in ETRS89 / UTM 32N: a
// geo-image over a rotated square with a hole gets its picture from the
// loopback server for the frame along the map grid, clipped to the path.
class GeoimageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/GIS.so", &error);
    ASSERT_NE(module, nullptr) << error;
    folder = std::filesystem::temp_directory_path() / ("gis-geoimage-" + std::to_string(::getpid()));
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, folder.string());
  }
  void TearDown() override {
    Run("map-server stop");
    session.reset();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
  }
  void Run(const std::string& line) { ASSERT_EQ(session->RunLine(line), 0) << line << "\n" << out.str(); }
  const ydhost::Object* Find(int16_t type, ydhost::ObjectId owner, ydhost::ListKind list) {
    for (ydhost::ObjectId id : host.Doc().ListOf(owner, list))
      if (const auto* o = host.Doc().Find(id); o && o->type == type) return o;
    return nullptr;
  }
  // The first picture request named the frame in UTM 32N: its bottom left
  // and top right corners are the origin's easting and northing (cs2cs) plus
  // the square of 100 m turned by 30 degrees.
  void ExpectTheRequestNamesTheTurnedFrame() {
    const std::string log = ReadAll((folder / "mapservice" / "requests.log").string());
    const size_t at = log.find("bbox=");
    ASSERT_NE(at, std::string::npos) << log;
    std::string box = log.substr(at + 5, log.find('&', at) - at - 5);
    for (size_t p; (p = box.find("%2C")) != std::string::npos;) box.replace(p, 3, " ");
    double x0, y0, x1, y1;
    ASSERT_EQ(std::sscanf(box.c_str(), "%lf %lf %lf %lf", &x0, &y0, &x1, &y1), 4) << box;
    const std::string origin = Shell("echo '51.45 9.0' | cs2cs -f %.4f EPSG:4326 EPSG:25832");
    double e = 0, n = 0;
    ASSERT_EQ(std::sscanf(origin.c_str(), "%lf %lf", &e, &n), 2) << origin;
    EXPECT_NEAR(x0, e - 50, 1e-3);
    EXPECT_NEAR(y0, n, 1e-3);
    EXPECT_NEAR(x1, e + 86.60254, 1e-3);
    EXPECT_NEAR(y1, n + 136.60254, 1e-3);
  }
  std::vector<std::string> Texts(ydhost::ObjectId owner, ydhost::ListKind list) {
    std::vector<std::string> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(owner, list))
      if (const auto* o = host.Doc().Find(id); o && o->type == ydhost::kTextNode && o->text)
        out.push_back(ydhost::ToUtf8(o->text->chars));
    return out;
  }
  void Georeference() {
    Run("dialog-script for CRSLookup set 5 25832; lbselect 7 0; ok");
    Run("dialog-script for Georeferencing click 31; set 9 51.45; set 14 9.0; ok");
    Run("menu DocEditGISSettings");
  }
  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
  std::filesystem::path folder;
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
};

TEST_F(GeoimageTest, ThePictureCoversTheFrameAndIsClippedToThePath) {
  Run("map-server start");
  Georeference();
  // A 100 m square turned by 30 degrees about its corner at the origin, with
  // a 20 m hole.
  Run("poly area 0 0 86602.54 50000 36602.54 136602.54 -50000 86602.54");
  Run("poly hole 10000 40000 30000 40000 30000 60000 10000 60000");
  Run("add-hole area hole");
  Run("place ImageServiceObject 0 0 as img");
  Run("param img _ResetLock true ServerURL {mapservice} Resolution 200");
  Run("custom-path img area");
  ASSERT_EQ(session->RunLine("recalc img"), 0) << out.str();
  const ydhost::Object* img = nullptr;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id)
    if (const auto* o = host.Doc().Find(ydhost::ObjectId(id)); o && o->type == ydhost::kParametricNode &&
                                                              o->links.list != ydhost::ListKind::None)
      img = o;
  ASSERT_NE(img, nullptr);
  // Locked: nothing is drawn or downloaded.
  EXPECT_EQ(Find(ydhost::kImageNode, img->id, ydhost::ListKind::Members), nullptr);
  EXPECT_EQ(std::string(ReadAll((folder / "mapservice" / "requests.log").string())).find("/export"), std::string::npos);
  Run("param img _ResetLock false");
  Run("recalc img");
  const ydhost::Object* picture = Find(ydhost::kImageNode, img->id, ydhost::ListKind::Members);
  ASSERT_NE(picture, nullptr) << out.str();
  // North-up over a document whose y axis points north: the frame is the
  // square's bounding box, 136.6 m across both ways, its top left at
  // (-50000, 136602.54); the picture 200 pixels wide and as high.
  auto pixels = ydhost::ImagePixelsOf(host, picture->id);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 200);
  EXPECT_EQ(pixels->height, 200);
  EXPECT_NEAR(picture->box.right - picture->box.left, 136602.54, 1e-3);
  EXPECT_NEAR(picture->box.top - picture->box.bottom, 136602.54, 1e-3);
  EXPECT_NEAR(picture->matrix.mat[3][0], -50000, 1e-3);
  EXPECT_NEAR(picture->matrix.mat[3][1], 136602.54, 1e-3);
  EXPECT_NEAR(picture->matrix.mat[0][0], 1, 1e-12);
  // The crop: the path's corners in the picture's own coordinates (from its
  // top left), with the hole.
  const ydhost::Object* crop = nullptr;
  for (ydhost::ObjectId id : host.Doc().ListOf(picture->id, ydhost::ListKind::Aux))
    if (const auto* o = host.Doc().Find(id); o && o->tag == 'Crop') crop = o;
  ASSERT_NE(crop, nullptr);
  // A crop with holes is a polyline, each hole a polyline in its auxiliary
  // list.
  EXPECT_EQ(crop->type, ydhost::kPolylineNode);
  ASSERT_EQ(crop->verts.size(), 4u);
  EXPECT_NEAR(crop->verts[0].pt.x, 50000, 1e-3);
  EXPECT_NEAR(crop->verts[0].pt.y, -136602.54, 1e-3);
  EXPECT_NEAR(crop->verts[2].pt.x, 86602.54, 1e-3);
  EXPECT_NEAR(crop->verts[2].pt.y, 0, 1e-3);
  // The picture and the 3D group handed to the host are all the object
  // holds: no copies of the crop or its holes.
  EXPECT_EQ(host.Doc().ListOf(img->id, ydhost::ListKind::Members).size(), 2u);
  EXPECT_EQ(Find(ydhost::kPolygonNode, crop->id, ydhost::ListKind::Aux), nullptr);
  const ydhost::Object* cut = Find(ydhost::kPolylineNode, crop->id, ydhost::ListKind::Aux);
  ASSERT_NE(cut, nullptr);
  ASSERT_EQ(cut->verts.size(), 4u);
  // The hole's corner (10000, 40000) from the frame's top left.
  EXPECT_NEAR(cut->verts[0].pt.x, 60000, 1e-3);
  EXPECT_NEAR(cut->verts[0].pt.y, -96602.54, 1e-3);
  ExpectTheRequestNamesTheTurnedFrame();
  EXPECT_NE(ReadAll((folder / "mapservice" / "requests.log").string()).find("size=200%2C200"), std::string::npos);
  // The 3D geometry handed to the host, its proxy group: the path at
  // height 0.
  const ydhost::Object* geometry = nullptr;
  for (ydhost::ObjectId id : host.Doc().ListOf(img->id, ydhost::ListKind::Members))
    if (const auto* o = host.Doc().Find(id); o && o->tag == 'prxy') geometry = o;
  ASSERT_NE(geometry, nullptr);
  const ydhost::Object* outline = Find(ydhost::kPoly3DNode, geometry->id, ydhost::ListKind::Members);
  ASSERT_NE(outline, nullptr);
  ASSERT_EQ(outline->verts3.size(), 4u);
  EXPECT_NEAR(outline->verts3[2].x, 36602.54, 1e-3);
  EXPECT_NEAR(outline->verts3[2].y, 136602.54, 1e-3);
  EXPECT_EQ(outline->verts3[2].z, 0);
  // No message; the note for a saved file without the picture attached, one
  // more with each regeneration (the object removes none of the earlier).
  EXPECT_TRUE(Texts(img->id, ydhost::ListKind::Members).empty());
  const std::vector<std::string> notes = Texts(img->id, ydhost::ListKind::Aux);
  ASSERT_FALSE(notes.empty());
  for (const std::string& note : notes) EXPECT_EQ(note, "The geo-image needs an update.");
  Run("recalc img");
  EXPECT_EQ(Texts(img->id, ydhost::ListKind::Aux).size(), notes.size() + 1);
}

// The same square drawn square in the object's own frame, the object turned
// by 30 degrees: the frame follows the map grid (north up in the document),
// not the object's axes, so the request names the same area and the picture
// lies turned back by 30 degrees inside the object, its top left where the
// document's frame corner lands in the object's frame.
TEST_F(GeoimageTest, ATurnedObjectsPictureFollowsTheMapGrid) {
  Run("map-server start");
  Georeference();
  Run("poly area 0 0 100000 0 100000 100000 0 100000");
  Run("place ImageServiceObject 0 0 30 as img");
  Run("param img _ResetLock true ServerURL {mapservice} Resolution 200");
  Run("custom-path img area");
  Run("param img _ResetLock false");
  ASSERT_EQ(session->RunLine("recalc img"), 0) << out.str();
  const ydhost::Object* img = nullptr;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id)
    if (const auto* o = host.Doc().Find(ydhost::ObjectId(id)); o && o->type == ydhost::kParametricNode &&
                                                              o->links.list != ydhost::ListKind::None)
      img = o;
  ASSERT_NE(img, nullptr);
  const ydhost::Object* picture = Find(ydhost::kImageNode, img->id, ydhost::ListKind::Members);
  ASSERT_NE(picture, nullptr) << out.str();
  EXPECT_NEAR(picture->matrix.mat[0][0], std::cos(-30 * M_PI / 180), 1e-9);
  EXPECT_NEAR(picture->matrix.mat[0][1], std::sin(-30 * M_PI / 180), 1e-9);
  EXPECT_NEAR(picture->matrix.mat[3][0], 25000, 1e-3);
  EXPECT_NEAR(picture->matrix.mat[3][1], 143301.27, 1e-2);
  ExpectTheRequestNamesTheTurnedFrame();
}

TEST_F(GeoimageTest, AFeatureServiceBringsItsFeaturesIntoTheObjectsArea) {
  Run("map-server start");
  Georeference();
  Run("poly area 0 0 10000 0 10000 10000 0 10000");
  Run("place ImageServiceObject 0 0 as img");
  Run("param img _ResetLock true ServerURL {mapservice} ServiceName Box ServiceType FeatureServer");
  Run("custom-path img area");
  Run("param img _ResetLock false");
  ASSERT_EQ(session->RunLine("recalc img"), 0) << out.str();
  // The query declares the box and the answer web mercator; the server
  // answers the box's corners, which the object converts back: the two loci
  // stand on the area's corners.
  const std::string log = ReadAll((folder / "mapservice" / "requests.log").string());
  EXPECT_NE(log.find("FeatureServer/0/query?"), std::string::npos) << log;
  EXPECT_NE(log.find("inSR=3857"), std::string::npos) << log;
  EXPECT_NE(log.find("outSR=3857"), std::string::npos) << log;
  std::vector<std::pair<double, double>> loci;
  bool picture = false;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id)
    if (const auto* o = host.Doc().Find(ydhost::ObjectId(id))) {
      if (o->type == ydhost::kLocusNode) loci.push_back({o->location.x, o->location.y});
      picture = picture || o->type == ydhost::kImageNode;
    }
  ASSERT_EQ(loci.size(), 2u) << out.str();
  EXPECT_NEAR(loci[0].first, 0, 1e-3);
  EXPECT_NEAR(loci[0].second, 0, 1e-3);
  EXPECT_NEAR(loci[1].first, 10000, 1e-3);
  EXPECT_NEAR(loci[1].second, 10000, 1e-3);
  EXPECT_FALSE(picture);
}

TEST_F(GeoimageTest, FailuresBecomeMessagesInTheObject) {
  Run("map-server start");
  Run("poly area 0 0 10000 0 10000 10000 0 10000");
  Run("place ImageServiceObject 0 0 as img");
  Run("param img ServerURL {mapservice}");
  Run("custom-path img area");
  // Not georeferenced.
  Run("recalc img");
  const ydhost::Object* img = nullptr;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id)
    if (const auto* o = host.Doc().Find(ydhost::ObjectId(id)); o && o->type == ydhost::kParametricNode &&
                                                              o->links.list != ydhost::ListKind::None)
      img = o;
  ASSERT_NE(img, nullptr);
  auto texts = Texts(img->id, ydhost::ListKind::Members);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "The document is not georeferenced:\rthe map area cannot be computed.");
  // The server gone: the download fails, said in the object only.
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  const size_t before = alerts.size();
  Georeference();
  Run("map-server stop");
  Run("recalc img");
  texts = Texts(img->id, ydhost::ListKind::Members);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "The map picture could not be downloaded.");
  EXPECT_EQ(alerts.size(), before);
  // A service that answers a refusal in place of the picture: the same.
  Run("map-server start");
  Run("param img ServerURL {mapservice}/_s/always499");
  Run("recalc img");
  texts = Texts(img->id, ydhost::ListKind::Members);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "The map picture could not be downloaded.");
  EXPECT_EQ(alerts.size(), before);
  // A service kind the object does not draw.
  Run("param img ServiceType GeocodeServer");
  Run("recalc img");
  texts = Texts(img->id, ydhost::ListKind::Members);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "This kind of map service is not supported.");
  // A path of one point has a frame of no width: no picture is asked; the
  // message in an area of no width keeps a size (the host takes no size of
  // 0).
  Run("param img ServiceType MapServer ServerURL {mapservice}");
  Run("poly dot 5000 5000");
  Run("custom-path img dot");
  Run("recalc img");
  texts = Texts(img->id, ydhost::ListKind::Members);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], "The geo-image has no area.");
  for (ydhost::ObjectId id : host.Doc().ListOf(img->id, ydhost::ListKind::Members))
    if (const auto* o = host.Doc().Find(id); o && o->text)
      for (const ydhost::TextRun& run : o->text->runs) EXPECT_GT(run.size, 0) << out.str();
}

// A frame too flat for one row of pixels, and a resolution of none, are
// still asked of the service as they are (the test server answers both with
// a picture of one pixel); a feature service asks for its features whatever
// the resolution. None of them writes a message into the object.
TEST_F(GeoimageTest, AFlatFrameOrNoResolutionIsAskedAsItIs) {
  Run("map-server start");
  Georeference();
  Run("poly flat 0 0 10000 0 10000 10 0 10");
  Run("poly square 0 0 10000 0 10000 10000 0 10000");
  // A path of two vertices still spans the frame of their corners.
  Run("poly diagonal 0 0 10000 5000");
  Run("poly tall 0 0 1 0 1 100000000 0 100000000");
  Run("place ImageServiceObject 0 0 as img");
  Run("param img ServerURL {mapservice}");
  const ydhost::Object* img = nullptr;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id)
    if (const auto* o = host.Doc().Find(ydhost::ObjectId(id)); o && o->type == ydhost::kParametricNode &&
                                                              o->links.list != ydhost::ListKind::None)
      img = o;
  ASSERT_NE(img, nullptr);
  struct Case {
    const char* params;
    const char* path;
    const char* request;
    bool picture;
  } cases[] = {
      {"Resolution 200", "flat", "size=200%2C0", true},
      {"Resolution 200", "diagonal", "size=200%2C100", true},
      {"Resolution 0", "square", "size=0%2C0", true},
      {"ServiceName Box ServiceType FeatureServer", "square", "FeatureServer/0/query?", false},
  };
  // A frame so tall that its rows pass the integer's range asks for the
  // most rows there are, never a wrapped (negative) count.
  std::filesystem::remove(folder / "mapservice" / "requests.log");
  Run("param img Resolution 200");
  Run("custom-path img tall");
  Run("recalc img");
  const std::string tall = ReadAll((folder / "mapservice" / "requests.log").string());
  EXPECT_NE(tall.find("size=200%2C2147483647"), std::string::npos) << tall;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    std::filesystem::remove(folder / "mapservice" / "requests.log");
    Run(std::string("param img ") + c.params);
    Run(std::string("custom-path img ") + c.path);
    Run("recalc img");
    const std::string log = ReadAll((folder / "mapservice" / "requests.log").string());
    EXPECT_NE(log.find(c.request), std::string::npos) << log;
    EXPECT_EQ(Find(ydhost::kImageNode, img->id, ydhost::ListKind::Members) != nullptr, c.picture);
    EXPECT_TRUE(Texts(img->id, ydhost::ListKind::Members).empty()) << out.str();
  }
}

// ---- The service catalogue ----

using ESRI::Data::SServiceEntry;
using ESRI::Data::SServiceInfo;

SServiceRef Ref(const std::string& url, const char* name, int type) {
  SServiceRef ref;
  ref.url = TXString(url);
  ref.name = TXString(name);
  ref.type = type;
  return ref;
}

std::vector<std::string> Lines(const std::vector<SServiceEntry>& entries) {
  std::vector<std::string> out;
  for (const SServiceEntry& e : entries)
    out.push_back(e.name.GetStdString() + " | " + e.title.GetStdString() + " | " + std::to_string(e.type) + " | " +
                  e.url.GetStdString());
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines the request log of the web context received so far.
std::string RequestLogText(CWebContext& context) {
  TXString path;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> log =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!log) return {};
  log->SetInStandardFolder(3, true, TXString("GeoOnlineLog.txt"));
  log->GetFileFullPath(path);
  // The user's folder of a fresh host is made on first use.
  std::filesystem::create_directories(std::filesystem::path(path.GetStdString()).parent_path());
  if (auto logger = context.GetLogger()) logger->Flush();
  return ReadAll(path.GetStdString());
}

TEST_F(OnlineTest, AServiceAddressIsOneEntryWithoutARequest) {
  struct Row {
    const char* path;
    const char* name;
    int type;
  } rows[] = {
      {"/arcgis/rest/services/Folder/Roads/FeatureServer", "Folder/Roads", 4},
      {"/arcgis/rest/services/Roads/", "Roads/", 1},
      {"/arcgis/rest/services/Roads/GPServer", "Roads/GPServer", 1},
      {"/arcgis/rest/services/Roads/imageserver", "Roads", 2},
      {"/arcgis/rest/services/Kassel/wms", "Kassel", 5},
      {"/arcgis/rest/services/Roads", "Roads", 1},
  };
  CWebContext context;
  CListServices catalogue(&context);
  for (const Row& r : rows) {
    std::vector<SServiceEntry> entries{SServiceEntry()};
    ASSERT_TRUE(catalogue.ListServices(Url(r.path), entries)) << r.path;
    ASSERT_EQ(entries.size(), 1u) << r.path;
    EXPECT_EQ(entries[0].name.GetStdString(), r.name) << r.path;
    EXPECT_EQ(entries[0].title.GetStdString(), r.name) << r.path;
    EXPECT_EQ(entries[0].type, r.type) << r.path;
    EXPECT_EQ(entries[0].url.GetStdString(), server.base + r.path);
  }
  EXPECT_EQ(Requests(), "");
}

TEST_F(OnlineTest, TheDirectoryIsCrawledLastFolderFirst) {
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<SServiceEntry> entries;
  ASSERT_TRUE(catalogue.ListServices(TXString(server.base), entries));
  const std::string s = server.base + "/arcgis/rest/services/";
  const std::vector<std::string> expected = {
      "World_Imagery | World_Imagery | 1 | " + s + "World_Imagery/MapServer",
      "Secured | Secured | 1 | " + s + "Secured/MapServer",
      "Tools/Buffer | Tools/Buffer | 0 | " + s + "Tools/Buffer/GPServer",
      "Basemaps/Streets | Basemaps/Streets | 1 | " + s + "Basemaps/Streets/MapServer",
      "Basemaps/Elevation | Basemaps/Elevation | 2 | " + s + "Basemaps/Elevation/ImageServer",
      "Basemaps/Old/Topo | Basemaps/Old/Topo | 1 | " + s + "Basemaps/Old/Topo/MapServer",
  };
  EXPECT_EQ(Lines(entries), expected);
  const std::string log = Requests();
  EXPECT_LT(log.find("/arcgis/rest/services/Tools?f=json"), log.find("/arcgis/rest/services/Basemaps?f=json"));
  EXPECT_EQ(log.find("GetCapabilities"), std::string::npos);
  EXPECT_EQ(Count(log, "GET "), 4u);
}

TEST_F(OnlineTest, TheCrawlOnFailingErrorCyclingAndEndlessFolders) {
  struct Row {
    const char* prefix;
    bool result;
    std::vector<std::string> names;
    bool asksWMS;
  } rows[] = {
      // A failing folder ends the crawl: Basemaps/Old is never asked for.
      {"/_s/failfolder", true, {"World_Imagery", "Secured", "Tools/Buffer"}, false},
      // The last folder answers an error object: the WMS question follows,
      // the entries found stay.
      {"/_s/errorfolder", false, {"World_Imagery", "Secured", "Tools/Buffer"}, true},
      // A folder listing itself is asked for once.
      {"/_s/cycle",
       true,
       {"World_Imagery", "Secured", "Loop/Again", "Tools/Buffer", "Basemaps/Streets", "Basemaps/Elevation",
        "Basemaps/Old/Topo"},
       false},
      // Elements of the wrong kinds end their list (a folder that is an
      // object: no folder; a name that is an object: the services after it),
      // and no error reaches the caller.
      {"/_s/wrongkinds", true, {"Fine"}, false},
      // Not JSON: no answer, and so the WMS question.
      {"/_s/malformed", false, {}, true},
  };
  for (const Row& r : rows) {
    std::filesystem::remove(server.logFile);
    CWebContext context;
    CListServices catalogue(&context);
    std::vector<SServiceEntry> entries;
    EXPECT_EQ(catalogue.ListServices(Url(r.prefix), entries), r.result) << r.prefix;
    std::vector<std::string> names;
    for (const SServiceEntry& e : entries) names.push_back(e.name.GetStdString());
    EXPECT_EQ(names, r.names) << r.prefix;
    const std::string log = Requests();
    EXPECT_EQ(log.find("REQUEST=GetCapabilities") != std::string::npos, r.asksWMS) << r.prefix << "\n" << log;
    if (std::string(r.prefix) == "/_s/failfolder") EXPECT_EQ(log.find("Basemaps/Old?"), std::string::npos) << log;
    if (std::string(r.prefix) == "/_s/cycle") EXPECT_EQ(Count(log, "/services/Loop?"), 1u) << log;
    if (std::string(r.prefix) == "/_s/wrongkinds") {
      const std::string lines = RequestLogText(context);
      EXPECT_EQ(Count(lines, "EXCEPTION: "), 2u) << lines;
      EXPECT_EQ(log.find("Never"), std::string::npos) << log;
    }
  }
  // Folders that name ever deeper folders: the walk stops at its depth.
  std::filesystem::remove(server.logFile);
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<SServiceEntry> entries;
  catalogue.ListServices(Url("/_s/deep"), entries);
  EXPECT_EQ(Count(Requests(), "/services/Loop"), size_t(ESRI::Data::kMaxFolderDepth));
}

TEST_F(OnlineTest, AWMSServerListsEveryLayerParentsFirst) {
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<SServiceEntry> entries;
  const std::string wms = server.base + "/wms";
  ASSERT_TRUE(catalogue.ListServices(TXString(wms), entries));
  const std::vector<std::string> expected = {
      "Root | Root | 5 | " + wms,
      "parcels | Root/Parcels | 5 | " + wms,
      "Old - town | Root/Old   town | 5 | " + wms,
      "walls | Root/Old   town/Walls | 5 | " + wms,
  };
  EXPECT_EQ(Lines(entries), expected);
  // A layer tree nested 200 deep is walked to its bound.
  entries.clear();
  ASSERT_TRUE(catalogue.ListServices(Url("/_s/deep/wms"), entries));
  EXPECT_EQ(entries.size(), size_t(ESRI::Data::kMaxWMSLayerDepth));
  EXPECT_EQ(entries.back().title.GetStdString().size(), 2u * ESRI::Data::kMaxWMSLayerDepth - 1);
  // An answer that is no XML document lists nothing.
  std::vector<SServiceEntry> none;
  EXPECT_FALSE(CListServices::ReadWMSLayers("<WMS_Capabilities><Capability>", TXString(wms), none));
  EXPECT_FALSE(CListServices::ReadWMSLayers("{\"layers\": []}", TXString(wms), none));
  EXPECT_TRUE(none.empty());
}

TEST_F(OnlineTest, ServiceFactsTilingAndLayers) {
  CWebContext context;
  CListServices catalogue(&context);
  SServiceInfo streets;
  catalogue.GetServiceInfo(Ref(server.base + "/arcgis/rest/services/Streets/MapServer", "Streets", 1), streets);
  EXPECT_EQ(streets.wkid, 3857);
  EXPECT_FALSE(streets.allowRasterFunction);
  EXPECT_EQ(streets.tileRows, 512);
  EXPECT_EQ(streets.tileCols, 512);
  EXPECT_EQ(streets.tileDPI, 96);
  EXPECT_EQ(streets.tileFormat, 2);  // "PNG32"
  EXPECT_DOUBLE_EQ(streets.tileOrigin[0], 20037508.342787);
  EXPECT_DOUBLE_EQ(streets.tileOrigin[1], -20037508.342787);
  EXPECT_EQ(streets.tileWidth, 256);
  EXPECT_EQ(streets.tileHeight, 256);
  EXPECT_EQ(streets.tileWkid, 3857);  // 102100 in the answer
  ASSERT_EQ(streets.lods.size(), 2u);
  EXPECT_EQ(streets.lods[1].level, 1);
  EXPECT_DOUBLE_EQ(streets.lods[1].resolution, 78271.51696399994);
  EXPECT_DOUBLE_EQ(streets.lods[1].scale, 295828763.795777);
  ASSERT_EQ(streets.layers.size(), 2u);
  EXPECT_EQ(streets.layers[1].id, 3);
  EXPECT_EQ(streets.layers[1].name.GetStdString(), "Labels");

  SServiceInfo elevation;
  catalogue.GetServiceInfo(Ref(server.base + "/arcgis/rest/services/Elevation/ImageServer", "Elevation", 2),
                           elevation);
  EXPECT_EQ(elevation.wkid, 0);  // only "wkid", no "latestWkid"
  EXPECT_TRUE(elevation.allowRasterFunction);
  EXPECT_EQ(elevation.tileFormat, 1);
  EXPECT_EQ(elevation.compressionQuality, 75);
  EXPECT_EQ(elevation.tileWkid, 25832);
  EXPECT_DOUBLE_EQ(elevation.tileOrigin[0], 6000000.0);
  EXPECT_DOUBLE_EQ(elevation.tileOrigin[1], 0.0);
  ASSERT_EQ(elevation.lods.size(), 1u);
  EXPECT_EQ(elevation.lods[0].level, 4);

  // No tiling scheme: format 1, no tile size, no levels; the missing format
  // ends the group with one logged line.
  SServiceInfo plain;
  catalogue.GetServiceInfo(Ref(server.base + "/arcgis/rest/services/World_Imagery/MapServer", "W", 1), plain);
  EXPECT_EQ(plain.wkid, 3857);
  EXPECT_EQ(plain.tileFormat, 1);
  EXPECT_EQ(plain.tileWidth, 0);
  EXPECT_EQ(plain.tileOrigin[0], 1e100);
  EXPECT_TRUE(plain.lods.empty());
  EXPECT_NE(RequestLogText(context).find("EXCEPTION: no text member format"), std::string::npos);

  // Members of the wrong kinds keep the new record's values.
  SServiceInfo wrong;
  catalogue.GetServiceInfo(Ref(server.base + "/_s/wrongkinds/arcgis/rest/services/W/MapServer", "W", 1), wrong);
  EXPECT_EQ(wrong.wkid, 3857);
  EXPECT_EQ(wrong.tileRows, 0);
  EXPECT_EQ(wrong.tileWidth, 0);

  // A WMS service is not asked.
  std::filesystem::remove(server.logFile);
  SServiceInfo wms;
  catalogue.GetServiceInfo(Ref(server.base + "/wms", "parcels", 5), wms);
  EXPECT_EQ(Requests(), "");
  EXPECT_EQ(wms.tileFormat, 1);
}

// A text expected where the answer has a number, or is missing, is a type
// error that ends its list; what came before it stays, the other lists of
// the same answer are still read.
TEST(ServiceCatalogueReaders, TextsOfTheWrongKindEndTheirList) {
  std::vector<TXString> folders;
  std::vector<ESRI::Data::SServiceEntry> services;
  EXPECT_EQ(CListServices::ReadDirectory(R"({"folders": ["A", 7, "B"],
      "services": [{"name": "S", "type": "MapServer"}, {"name": 5, "type": "MapServer"},
                   {"name": "T", "type": "MapServer"}]})",
                                         TXString("http://s"), folders, services, nullptr),
            1);
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(folders[0].GetStdString(), "A");
  ASSERT_EQ(services.size(), 1u);
  EXPECT_EQ(services[0].url.GetStdString(), "http://s/arcgis/rest/services/S/MapServer");
  services.clear();
  CListServices::ReadDirectory(R"({"services": [{"name": "S", "type": 4}, {"name": "T", "type": "MapServer"}]})",
                               TXString("http://s"), folders, services, nullptr);
  EXPECT_TRUE(services.empty());

  struct Row {
    const char* layers;
    size_t read;
  } rows[] = {
      {R"([{"id": 1, "name": "Roads"}, {"id": 2, "name": "Rivers"}])", 2},
      {R"([{"id": 1, "name": "Roads"}, {"id": 2, "name": 3}, {"id": 4, "name": "X"}])", 1},
      {R"([{"id": 1}, {"id": 2, "name": "Rivers"}])", 0},
  };
  for (const Row& r : rows) {
    SServiceInfo info;
    ASSERT_TRUE(CListServices::ReadServiceInfo(std::string(R"({"allowRasterFunction": true, "layers": )") +
                                                   r.layers + "}",
                                               info, nullptr));
    EXPECT_EQ(info.layers.size(), r.read) << r.layers;
    EXPECT_TRUE(info.allowRasterFunction);
  }
}

// A failed request writes its three lines whether or not the verbose log
// is on: Execute names the address it was given, a download the full
// address with its query.
TEST_F(OnlineTest, FailedRequestsLogTheirAddressStatusAndCode) {
  CWebContext context;
  CCurlRequest request(&context);
  TParams params;
  params[TXString("f")] = TXString("json");
  const std::string url = server.base + "/_s/notfound/arcgis/rest/services/World_Imagery/MapServer";
  std::string body;
  EXPECT_FALSE(request.Execute(TXString(url), params, nullptr, body).ok);
  std::vector<char> bytes;
  EXPECT_FALSE(request.DownloadURL(TXString(url), params, bytes));
  // Each line without its time stamp and line end.
  std::vector<std::string> lines;
  std::istringstream in(RequestLogText(context));
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    const size_t at = line.find("curl_easy_perform() ");
    if (at != std::string::npos) lines.push_back(line.substr(at));
  }
  const std::vector<std::string> expected{
      "curl_easy_perform() RequestURL: " + url,
      "curl_easy_perform() HTTP Result: 404",
      "curl_easy_perform() CURL failed (CURLcode=22): HTTP response code said error",
      "curl_easy_perform() RequestURL: " + url + "?f=json",
      "curl_easy_perform() HTTP Result: 404",
      "curl_easy_perform() CURL failed (CURLcode=22): HTTP response code said error"};
  EXPECT_EQ(lines, expected);
}

// A map service answering arrays nested 250, 1,001 and 100,000 deep: every
// reader of its answers takes that as no answer, and the session goes on.
TEST_F(OnlineTest, DeeplyNestedAnswersAreNoAnswer) {
  CWebContext context;
  CListServices catalogue(&context);
  for (int depth : {250, 1001, 100000}) {
    const std::string prefix = "/_s/nested" + std::to_string(depth);
    SCOPED_TRACE(prefix);
    const TXString service = Url(prefix + "/arcgis/rest/services/World/GeocodeServer");
    ESRI::Data::CGeocodeServer geocoder(&context, &service);
    std::vector<ESRI::Data::SGeocodeSuggestion> suggestions;
    geocoder.Suggest(TXString("kassel"), suggestions);
    EXPECT_TRUE(suggestions.empty());
    std::vector<ESRI::Data::SGeocodeResult> results;
    geocoder.FindAddressCandidates(TXString("marktplatz"), results);
    EXPECT_TRUE(results.empty());
    SServiceInfo info;
    catalogue.GetServiceInfo(Ref(server.base + prefix + "/arcgis/rest/services/Streets/MapServer", "Streets", 1),
                             info);
    EXPECT_TRUE(info.layers.empty());
    // The answers' readers themselves, as a download hands the body over.
    const std::string body = std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    std::vector<TXString> folders;
    std::vector<ESRI::Data::SServiceEntry> services;
    CListServices::ReadDirectory(body, TXString("http://s"), folders, services, nullptr);
    EXPECT_TRUE(services.empty());
    ESRI::Data::SFeatureGeometry features;
    EXPECT_FALSE(ESRI::Data::CFeatureTask::ReadFeatures(body, features, nullptr));
    std::vector<ESRI::Data::SItemInfo> items;
    size_t total = 0;
    EXPECT_FALSE(CListServices::ParseSearchResults(body, items, total, nullptr));
  }
  SServiceInfo streets;
  catalogue.GetServiceInfo(Ref(server.base + "/arcgis/rest/services/Streets/MapServer", "Streets", 1), streets);
  EXPECT_EQ(streets.wkid, 3857);
}

TEST_F(OnlineTest, ServiceDescriptionsFromTheDocumentInfoAndTheCapabilities) {
  CWebContext context;
  CListServices catalogue(&context);
  const std::string streetsURL = server.base + "/arcgis/rest/services/Streets/MapServer";
  SItemInfo item;
  item.owner = TXString("left over");
  catalogue.GetServiceDescription(Ref(streetsURL, "Basemaps/Streets", 1), item);
  EXPECT_EQ(item.id.GetStdString(), "Basemaps/Streets");
  EXPECT_EQ(item.title.GetStdString(), "Streets of Kassel");
  EXPECT_EQ(item.owner.GetStdString(), "City survey");
  EXPECT_EQ(item.type, 1);
  EXPECT_EQ(item.accessInformation.GetStdString(), "Roads");
  EXPECT_EQ(item.contentStatus.GetStdString(), "Transport");
  EXPECT_EQ(item.typeKeywords.GetStdString(), "roads, streets");
  EXPECT_EQ(item.snippet.GetStdString(), "All streets");
  EXPECT_EQ(item.description.GetStdString(), "Updated yearly");
  EXPECT_EQ(item.licenseInfo.GetStdString(), "(c) survey");
  EXPECT_EQ(item.url.GetStdString(), streetsURL);
  EXPECT_EQ(item.thumbnail.GetStdString(), "info/thumbnail");

  // "documentInfo" a number: its texts are empty, the rest is read.
  catalogue.GetServiceDescription(Ref(server.base + "/arcgis/rest/services/Elevation/ImageServer", "E", 2), item);
  EXPECT_EQ(item.title.GetStdString(), "");
  EXPECT_EQ(item.owner.GetStdString(), "");
  EXPECT_EQ(item.snippet.GetStdString(), "Heights");
  EXPECT_EQ(item.type, 2);

  // A failing service leaves the record as new.
  catalogue.GetServiceDescription(Ref(server.base + "/_s/servererror/arcgis/rest/services/W/MapServer", "W", 1),
                                  item);
  EXPECT_EQ(item.id.GetStdString(), "");
  EXPECT_EQ(item.thumbnail.GetStdString(), "");
  EXPECT_EQ(item.type, 0);

  // A service of a kind outside the four is not asked: the record stays new.
  const size_t asked = Requests().size();
  catalogue.GetServiceDescription(Ref(streetsURL, "Basemaps/Streets", 0), item);
  EXPECT_EQ(item.id.GetStdString(), "");
  EXPECT_EQ(item.thumbnail.GetStdString(), "");
  EXPECT_EQ(Requests().size(), asked);

  const std::string wms = server.base + "/wms";
  catalogue.GetServiceDescription(Ref(wms, "WALLS", 5), item);
  EXPECT_EQ(item.id.GetStdString(), "WALLS");
  EXPECT_EQ(item.title.GetStdString(), "Walls");  // matched ignoring case
  EXPECT_EQ(item.owner.GetStdString(), "A. Surveyor<br> City survey<br> maps@example.org<br> +49 561 0");
  EXPECT_EQ(item.type, 5);
  EXPECT_EQ(item.accessInformation.GetStdString(), "WMS");
  EXPECT_EQ(item.contentStatus.GetStdString(), "Kassel maps");
  EXPECT_EQ(item.typeKeywords.GetStdString(), "city, parcels");
  EXPECT_EQ(item.snippet.GetStdString(), "Maps of the city");
  EXPECT_EQ(item.description.GetStdString(), "EPSG:4326, EPSG:25832, EPSG:3857, EPSG:31467");
  EXPECT_EQ(item.licenseInfo.GetStdString(), "none");
  EXPECT_EQ(item.url.GetStdString(), wms);
  EXPECT_EQ(item.thumbnail.GetStdString(), "");
  const std::string log = Requests();
  EXPECT_NE(log.find("/wms?FORMAT=text%2Fxml&REQUEST=GetCapabilities&SERVICE=WMS"), std::string::npos) << log;
}

TEST_F(OnlineTest, RasterFunctionsByName) {
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<TXString> names{TXString("old")};
  catalogue.GetRasterFunctions(Ref(server.base + "/arcgis/rest/services/Elevation/ImageServer", "E", 2), names);
  std::vector<std::string> texts;
  for (const TXString& n : names) texts.push_back(n.GetStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"None", "Hillshade", "NDVI"}));
  // A number is its text; an object ends the list.
  catalogue.GetRasterFunctions(
      Ref(server.base + "/_s/wrongkinds/arcgis/rest/services/Elevation/ImageServer", "E", 2), names);
  texts.clear();
  for (const TXString& n : names) texts.push_back(n.GetStdString());
  EXPECT_EQ(texts, (std::vector<std::string>{"7"}));
  catalogue.GetRasterFunctions(Ref(server.base + "/wms", "parcels", 5), names);
  EXPECT_TRUE(names.empty());
}

// ---- Portal content ----

const char kPortalConfiguration[] =
    "<?xml version=\"1.0\"?><Config><Maps><Basemaps>title:\"Basemaps\" AND owner:demo</Basemaps>"
    "<LivingAtlas>title:\"Living Atlas\"</LivingAtlas></Maps><Dir><Search>/sharing/rest/search</Search>"
    "<CommunityGroups>/sharing/rest/community/groups</CommunityGroups>"
    "<ContentGroups>/sharing/rest/content/groups</ContentGroups>"
    "<ContentItems>/sharing/rest/content/items</ContentItems></Dir><Services>"
    "<ListContent>type:\"Map Service\" OR type:\"Image Service\"</ListContent>"
    "<ListLivingAtlas>type:\"Image Service\"</ListLivingAtlas></Services>"
    "<Types><TypeList> AND (type:\"Web Map\")</TypeList></Types></Config>";

void WritePortalConfiguration(const std::string& text) {
  TXString path;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(file);
  file->SetInStandardFolder(20, true, TXString("EsriConfigFile.xml"));
  file->GetFileFullPath(path);
  std::filesystem::create_directories(std::filesystem::path(path.GetStdString()).parent_path());
  std::ofstream(path.GetStdString(), std::ios::binary) << text;
}

TEST_F(OnlineTest, ThePortalConfigurationIsReadOnceItNamesTheBaseMaps) {
  CWebContext context;
  // Without a copy of the user's the one shipped with the module is read.
  { CListServices shipped(&context); }
  EXPECT_EQ(CListServices::PortalConfiguration().basemaps.GetStdString(), "title:\"Basemaps\"");
  EXPECT_EQ(CListServices::PortalConfiguration().search.GetStdString(), "/sharing/rest/search");
  EXPECT_EQ(CListServices::PortalConfiguration().contentItems.GetStdString(), "/sharing/rest/content/items");
  CListServices::ResetPortalConfiguration();
  // An empty base-map query: the rest is taken, and the file read again.
  std::string noBasemaps = kPortalConfiguration;
  noBasemaps.replace(noBasemaps.find("title:\"Basemaps\" AND owner:demo"), 31, "");
  WritePortalConfiguration(noBasemaps);
  { CListServices first(&context); }
  EXPECT_TRUE(CListServices::PortalConfiguration().basemaps.IsEmpty());
  EXPECT_EQ(CListServices::PortalConfiguration().search.GetStdString(), "/sharing/rest/search");
  WritePortalConfiguration(kPortalConfiguration);
  { CListServices second(&context); }
  const auto c = CListServices::PortalConfiguration();
  EXPECT_EQ(c.basemaps.GetStdString(), "title:\"Basemaps\" AND owner:demo");
  EXPECT_EQ(c.livingAtlas.GetStdString(), "title:\"Living Atlas\"");
  EXPECT_EQ(c.communityGroups.GetStdString(), "/sharing/rest/community/groups");
  EXPECT_EQ(c.contentGroups.GetStdString(), "/sharing/rest/content/groups");
  EXPECT_EQ(c.contentItems.GetStdString(), "/sharing/rest/content/items");
  EXPECT_EQ(c.listContent.GetStdString(), "type:\"Map Service\" OR type:\"Image Service\"");
  EXPECT_EQ(c.listLivingAtlas.GetStdString(), "type:\"Image Service\"");
  EXPECT_EQ(c.typeList.GetStdString(), " AND (type:\"Web Map\")");
  // Once read, a changed file is not seen.
  WritePortalConfiguration("<Config><Maps><Basemaps>other</Basemaps></Maps></Config>");
  { CListServices third(&context); }
  EXPECT_EQ(CListServices::PortalConfiguration().basemaps.GetStdString(), "title:\"Basemaps\" AND owner:demo");
  // A worker does not read it: it makes no host calls.
  CListServices::ResetPortalConfiguration();
  const size_t calls = host.Log().Records().size();
  std::thread([&] { CListServices worker(&context); }).join();
  EXPECT_EQ(host.Log().Records().size(), calls);
  EXPECT_TRUE(CListServices::PortalConfiguration().basemaps.IsEmpty());
}

// A span of contexts begun and ended on a download worker asks the host
// nothing: no log file is looked up, made or written for it.
TEST_F(OnlineTest, AContextSpanOnAWorkerAsksTheHostNothing) {
  ASSERT_EQ(CWebContext::ContextCount(), 0);
  const size_t calls = host.Log().Records().size();
  std::thread([] {
    CWebContext first;
    CWebContext second;
  }).join();
  EXPECT_EQ(host.Log().Records().size(), calls);
  EXPECT_EQ(CWebContext::ContextCount(), 0);
}

// Spans that begin and end on workers one after another, with no context of
// the host's thread between them, leave every log to the host's thread: no
// log is written (its file looked up through the host) on a worker.
TEST_F(OnlineTest, TwoWorkerSpansInARowLeaveBothLogsToTheHostsThread) {
  {
    CWebContext first;
  }
  const size_t calls = host.Log().Records().size();
  for (const char* path : {"/_s/notfound/first/MapServer", "/_s/notfound/second/MapServer"}) {
    std::thread([&] {
      CWebContext context;
      CCurlRequest request(&context);
      std::string body;
      request.Execute(Url(path), TParams(), nullptr, body);
    }).join();
  }
  EXPECT_EQ(host.Log().Records().size(), calls);
  CWebContext next;
  const std::string log = RequestLogText(next);
  EXPECT_NE(log.find("/_s/notfound/first/"), std::string::npos) << log;
  EXPECT_NE(log.find("/_s/notfound/second/"), std::string::npos) << log;
}

// A span begun and ended on a download worker keeps its request's failure
// lines: the host's thread writes them to the request log with its next
// context. A span a worker begins after the host's thread has read the
// portal list has that portal.
TEST_F(OnlineTest, AWorkersSpanKeepsItsFailureLinesAndTheHostsPortal) {
  std::string before;
  {
    CWebContext first;
    before = RequestLogText(first);
  }
  ASSERT_EQ(CWebContext::ContextCount(), 0);
  std::string portal;
  std::thread([&] {
    CWebContext context;
    portal = context.GetPortalURL().GetStdString();
    CCurlRequest request(&context);
    std::string body;
    request.Execute(Url("/_s/notfound/arcgis/rest/services/World_Imagery/MapServer"), TParams(), nullptr, body);
  }).join();
  EXPECT_FALSE(portal.empty());
  CWebContext next;
  const std::string after = RequestLogText(next);
  ASSERT_GT(after.size(), before.size());
  EXPECT_NE(after.find("/_s/notfound/", before.size()), std::string::npos) << after.substr(before.size());
}

// A download worker's context opened first (a base map running) knows only
// the built-in portal: the host thread's first context in that span sets
// the user's portal, so the gallery asked from a dialog still answers.
TEST_F(OnlineTest, AContextSpanAWorkerBeganTakesTheHostsPortal) {
  WritePortalConfiguration(kPortalConfiguration);
  std::unique_ptr<CWebContext> worker;
  std::thread([&] { worker = std::make_unique<CWebContext>(); }).join();
  EXPECT_TRUE(worker->GetPortalURL().IsEmpty());
  CWebContext context;
  EXPECT_EQ(context.GetPortalURL().GetStdString(), server.base);
  CListServices catalogue(&context);
  std::vector<SItemInfo> items;
  size_t total = 0;
  catalogue.ListBasemapGallery(items, 0, 25, total);
  EXPECT_EQ(items.size(), 3u);
  // Only that first join fills it in: a portal the user emptied stays empty.
  context.SetPortalURL(TXString());
  EXPECT_TRUE(CWebContext().GetPortalURL().IsEmpty());
  worker.reset();
}

// The portal is the first of the list when a span of contexts begins, and
// then only what SetPortalURL makes it, an empty text included.
TEST_F(OnlineTest, ThePortalIsSetWhenASpanOfContextsBegins) {
  WritePortalConfiguration(kPortalConfiguration);
  {
    CWebContext first;
    EXPECT_EQ(first.GetPortalURL().GetStdString(), server.base);
    first.SetPortalURL(TXString());
    CWebContext second;
    EXPECT_TRUE(second.GetPortalURL().IsEmpty());
  }
  CWebContext next;
  EXPECT_EQ(next.GetPortalURL().GetStdString(), server.base);
}

TEST_F(OnlineTest, TheBaseMapGalleryResolvesEachWebMapsBaseLayer) {
  WritePortalConfiguration(kPortalConfiguration);
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<SItemInfo> items{SItemInfo()};
  size_t total = 0;
  catalogue.ListBasemapGallery(items, 0, 25, total);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].id.GetStdString(), "wm1");
  EXPECT_EQ(items[0].url.GetStdString(), server.base + "/arcgis/rest/services/World_Imagery/MapServer");
  EXPECT_EQ(items[0].typeKeywords.GetStdString(), "Web Map, Basemap");
  EXPECT_EQ(items[0].thumbnail.GetStdString(), "thumbnail/imagery.png");
  EXPECT_EQ(items[0].snippet.GetStdString(), "Pictures from above");
  EXPECT_EQ(items[1].id.GetStdString(), "wm2");  // the vector-tile item is skipped
  EXPECT_EQ(items[1].url.GetStdString(), "http://plain.example/own");  // no base map: its own address
  EXPECT_EQ(items[2].id.GetStdString(), "wm3");
  EXPECT_EQ(items[2].type, 1);
  EXPECT_EQ(items[2].url.GetStdString(), server.base + "/arcgis/rest/services/Streets/MapServer");
  EXPECT_EQ(total, 11u);  // the second group's
  const std::string log = Requests();
  EXPECT_NE(log.find("q=group%3Ag1%20AND%20%28type%3A%22Web%20Map%22%29"), std::string::npos) << log;
  EXPECT_NE(log.find("num=25"), std::string::npos);
  EXPECT_NE(log.find("start=1"), std::string::npos);
  EXPECT_NE(log.find("sortOrder=desc"), std::string::npos);
  EXPECT_EQ(log.find("token="), std::string::npos);
  EXPECT_EQ(Count(log, "/data?"), 5u);  // records of the first group resolved again
  EXPECT_EQ(Count(log, "//sharing/rest/content/items/"), 5u) << log;  // the data form puts its own "/" first
  EXPECT_EQ(Count(RequestLogText(context), "EXCEPTION: "), 2u);  // wm2 in each pass
}

// A public gallery item may name any host: that host does not become trusted.
TEST_F(OnlineTest, APublicGalleryItemDoesNotMakeItsHostTrusted) {
  WritePortalConfiguration(kPortalConfiguration);
  CWebContext::TakeSignInAnswer("access_token=demo-token-7f3a&username=me&state=s", "s");
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<SItemInfo> items;
  size_t total = 0;
  catalogue.ListBasemapGallery(items, 0, 25, total);
  ASSERT_EQ(items.size(), 3u);
  bool named = false;  // the item without a base layer keeps its own address
  for (const SItemInfo& item : items) named = named || item.url.GetStdString() == "http://plain.example/own";
  ASSERT_TRUE(named);
  EXPECT_FALSE(context.MayReceiveToken(TXString("http://plain.example/own/arcgis/rest/services/X/MapServer")));
  EXPECT_TRUE(context.MayReceiveToken(Url("/arcgis/rest/services/X/MapServer")));
  catalogue.SearchLivingAtlas(TXString("elevation"), items, 0, 10, total);
  const std::string other = OtherHostBase();
  EXPECT_FALSE(context.MayReceiveToken(TXString(other + "/arcgis/rest/services/X/MapServer")));
}

TEST_F(OnlineTest, ContentSearchesTheirQueriesAndTheirTypes) {
  WritePortalConfiguration(kPortalConfiguration);
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<SItemInfo> items;
  size_t total = 0;
  catalogue.SearchLivingAtlas(TXString("elevation"), items, 4, 10, total);
  ASSERT_EQ(items.size(), 2u);  // stops at the item without a type; "late" not read
  EXPECT_EQ(items[0].type, 2);
  EXPECT_EQ(items[0].typeKeywords.GetStdString(), "Raster");
  EXPECT_EQ(items[1].type, 4);
  EXPECT_EQ(items[1].owner.GetStdString(), "atlas");
  EXPECT_EQ(items[1].licenseInfo.GetStdString(), "");  // a number, not a text
  EXPECT_EQ(items[1].typeKeywords.GetStdString(), "");
  EXPECT_EQ(total, 4u);
  std::string log = Requests();
  EXPECT_NE(log.find("/sharing/rest/content/groups/atlas/search?"), std::string::npos) << log;
  // A group id that is a number is searched by its digits, and the groups
  // after it too.
  EXPECT_NE(log.find("/sharing/rest/content/groups/7/search?"), std::string::npos) << log;
  EXPECT_NE(log.find("/sharing/rest/content/groups/never/search?"), std::string::npos) << log;
  EXPECT_NE(log.find("q=elevation%20%28type%3A%22Image%20Service%22%29"), std::string::npos) << log;
  EXPECT_NE(log.find("start=5"), std::string::npos);

  // Not signed in: an empty owner, no token.
  std::filesystem::remove(server.logFile);
  catalogue.SearchMyContent(TXString("roads"), items, 0, 25, total);
  EXPECT_EQ(items.size(), 10u);
  EXPECT_EQ(total, 25u);
  log = Requests();
  EXPECT_NE(log.find("%28owner%3A%29"), std::string::npos) << log;
  EXPECT_EQ(log.find("token="), std::string::npos);

  // Result elements by their types: Web Map and Image Service kept, the rest
  // skipped; a type that is not a text ends the reading.
  struct Row {
    const char* answer;
    std::vector<int> types;
    bool appended;
  } rows[] = {
      {R"({"total": 3, "results": [{"id": "a", "type": "Web Map"}, {"id": "b", "type": "Vector Tile Service"},
          {"id": "c", "type": "Image Service"}]})", {1, 2}, true},
      {R"({"total": 1, "results": [{"id": "a", "type": "Map Service"}, {"id": "b"}, {"id": "c", "type": "Web Map"}]})",
       {1}, true},
      {R"({"total": 1, "results": [{"id": "a", "type": "Map Service", "typeKeywords": ["x", 3]}]})", {}, false},
      {R"({"total": 1, "results": [{"id": 5, "type": "Map Service"}]})", {}, false},
      {R"({"total": 1, "results": [{"id": "a", "type": "Scene Service"}]})", {}, false},
      {"not json", {}, false},
  };
  for (const Row& r : rows) {
    std::vector<SItemInfo> parsed;
    size_t count = 0;
    EXPECT_EQ(CListServices::ParseSearchResults(r.answer, parsed, count, nullptr), r.appended) << r.answer;
    std::vector<int> types;
    for (const SItemInfo& i : parsed) types.push_back(i.type);
    EXPECT_EQ(types, r.types) << r.answer;
  }
}

TEST_F(OnlineTest, ItemThumbnailsAndRenderingRules) {
  WritePortalConfiguration(kPortalConfiguration);
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<char> bytes;
  ASSERT_TRUE(catalogue.DownloadItemThumbnail(TXString("wm1"), TXString("thumbnail/imagery.png"), bytes));
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(std::string(bytes.data() + 1, 3), "PNG");
  // No thumbnail name: the item's info folder itself, its answer returned.
  ASSERT_TRUE(catalogue.DownloadItemThumbnail(TXString("wm1"), TXString(), bytes));
  EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("no thumbnail"), std::string::npos);
  EXPECT_NE(Requests().find("/sharing/rest/content/items/wm1/info/?f=json"), std::string::npos) << Requests();
  TXString function(TXString("old"));
  catalogue.GetItemRasterFunction(TXString("img1"), function);
  EXPECT_EQ(function.GetStdString(), "Hillshade");
  catalogue.GetItemRasterFunction(TXString("img2"), function);  // an object: logged, empty
  EXPECT_EQ(function.GetStdString(), "");
  catalogue.GetItemRasterFunction(TXString("wm1"), function);
  EXPECT_EQ(function.GetStdString(), "");
}

// ---- Feature queries ----

struct SMadeObject {
  int type;
  bool closed;
  std::vector<std::pair<double, double>> points;
};

std::vector<SMadeObject> GroupMembers(KDObjectHandle group) {
  std::vector<SMadeObject> out;
  if (!group) return out;
  for (YDFC::YDObjects::YDObjectIterator it(YDFC::YDObjects::YDGroupObj(group).GetFirstMember()); *it; ++it) {
    SMadeObject made{YDFC::YDObjects::YDObject(*it).GetType(), false, {}};
    if (YDFC::YDObjects::YDLocus2DObj::IsLocus2DObject(*it)) {
      const auto p = YDFC::YDObjects::YDLocus2DObj(*it).GetPosition();
      made.points.push_back({p.x, p.y});
    } else {
      YDFC::YDObjects::YDPolygon2DObj polygon(*it);
      made.closed = polygon.IsClosed();
      for (size_t i = 0; i < polygon.GetVertexCount(); ++i) {
        const auto p = polygon.GetVertex(i);
        made.points.push_back({p.x, p.y});
      }
    }
    out.push_back(made);
  }
  return out;
}

TEST_F(OnlineTest, FeatureQueriesAskForTheBoxInWebMercator) {
  const double upperRight[2] = {2000, 3000}, lowerLeft[2] = {-1000, -500};
  TXString address;
  TParams params;
  ESRI::Data::CFeatureTask::BuildQuery(Ref("http://s/arcgis/rest/services/Roads/FeatureServer", "Roads", 4),
                                       upperRight, lowerLeft, 3, address, params);
  EXPECT_EQ(address.GetStdString(), "http://s/arcgis/rest/services/Roads/FeatureServer/3/query");
  EXPECT_EQ(params[TXString("geometry")].GetStdString(),
            "{\"spatialReference\":{\"latestWkid\":3857,\"wkid\":102100},\"xmax\":2000.0,\"xmin\":-1000.0,"
            "\"ymax\":3000.0,\"ymin\":-500.0}");
  EXPECT_EQ(params[TXString("spatialRel")].GetStdString(), "esriSpatialRelIntersects");
  EXPECT_EQ(params[TXString("inSR")].GetStdString(), "3857");
  EXPECT_EQ(params[TXString("outSR")].GetStdString(), "3857");
  EXPECT_EQ(params[TXString("outFields")].GetStdString(), "*");
  EXPECT_EQ(params[TXString("returnGeometry")].GetStdString(), "true");
  EXPECT_EQ(params[TXString("f")].GetStdString(), "json");
}

TEST_F(OnlineTest, FeaturesBecomeLociAndPolygonsWhereTheTransformPutsThem) {
  CWebContext context;
  ESRI::Data::CFeatureTask task(&context);
  const SServiceRef service = Ref(server.base + "/arcgis/rest/services/City/FeatureServer", "City", 4);
  const double a[2] = {0, 0}, b[2] = {5000, 5000};
  // No transform: nothing made, one log line.
  EXPECT_EQ(task.CreateFeatures(service, a, b, 0), nullptr);
  EXPECT_NE(RequestLogText(context).find("EXCEPTION: bad_function_call"), std::string::npos);
  task.SetTransform([](std::vector<double>& xs, std::vector<double>& ys) {
    for (double& x : xs) x = 2 * x + 10;
    for (double& y : ys) y = y - 20;
  });
  using P = std::vector<std::pair<double, double>>;
  auto points = GroupMembers(task.CreateFeatures(service, a, b, 0));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[0].points, (P{{2010, 1980}}));
  EXPECT_EQ(points[1].points, (P{{3010, 2480}}));
  EXPECT_EQ(points[2].points, (P{{-990, -20}}));
  EXPECT_EQ(points[0].type, 17);

  auto rings = GroupMembers(task.CreateFeatures(service, a, b, 1));
  ASSERT_EQ(rings.size(), 2u);
  EXPECT_TRUE(rings[0].closed);
  EXPECT_TRUE(rings[1].closed);
  EXPECT_EQ(rings[1].points, (P{{410, 180}, {810, 180}, {810, 380}, {410, 180}}));

  auto path = GroupMembers(task.CreateFeatures(service, a, b, 2));
  ASSERT_EQ(path.size(), 1u);
  EXPECT_FALSE(path[0].closed);
  EXPECT_EQ(path[0].points, (P{{10, -20}, {1010, 80}, {1810, -320}}));

  auto multi = GroupMembers(task.CreateFeatures(service, a, b, 3));
  ASSERT_EQ(multi.size(), 2u);
  EXPECT_EQ(multi[1].points, (P{{70, 20}}));

  // A ring of 25,000 vertices: three closed objects of 10,001, 10,001 and
  // 4,998 vertices that share none.
  auto big = GroupMembers(task.CreateFeatures(service, a, b, 4));
  ASSERT_EQ(big.size(), 3u);
  EXPECT_EQ(big[0].points.size(), 10001u);
  EXPECT_EQ(big[1].points.size(), 10001u);
  EXPECT_EQ(big[2].points.size(), 4998u);
  for (const auto& piece : big) EXPECT_TRUE(piece.closed);
  EXPECT_NEAR(big[1].points[2499].first, -1990, 1e-6);  // (-1000, 0) at half way round, vertex 12,500

  auto paths = GroupMembers(task.CreateFeatures(service, a, b, 5));
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_FALSE(paths[0].closed);  // a polygon layer's "paths" are open

  EXPECT_EQ(task.CreateFeatures(service, a, b, 6), nullptr);  // no features
  auto nowhere = GroupMembers(task.CreateFeatures(service, a, b, 7));
  ASSERT_EQ(nowhere.size(), 1u);
  EXPECT_EQ(nowhere[0].points, (P{{10, -20}}));  // (0, 0) transformed

  // A feature of the wrong kinds between two good ones: its path is not
  // made, the others are; its coordinates read before the error stay.
  auto mixed = GroupMembers(task.CreateFeatures(service, a, b, 8));
  ASSERT_EQ(mixed.size(), 2u);
  EXPECT_EQ(mixed[1].points, (P{{14, -18}, {16, -17}}));
  ESRI::Data::SFeatureGeometry g;
  ASSERT_TRUE(ESRI::Data::CFeatureTask::ReadFeatures(
      R"({"geometryType": "esriGeometryPolyline", "features": [{"geometry": {"paths": [[[0, 0], [1, 1]]]}},
          {"geometry": {"paths": [[[5, 5], {"a": 1}]]}}, {"geometry": {"paths": [[[2, 2], [3, 3]]]}}]})",
      g, nullptr));
  EXPECT_EQ(g.parts.size(), 2u);  // the interrupted path is not added
  EXPECT_EQ(g.xs.size(), 5u);

  EXPECT_EQ(task.CreateFeatures(service, a, b, 99), nullptr);  // an error answer
  EXPECT_EQ(task.CreateFeatures(Ref(server.base + "/_s/malformed/arcgis/rest/services/City/FeatureServer", "City", 4),
                                a, b, 0),
            nullptr);
}


// ---- The service-selection dialog ----

namespace selection {

using ESRI::UI::CESRIDlgSelService;

const ydhost::UIDialog* LastDialog(ydhost::Host& host, const char* context) {
  const ydhost::UIDialog* found = nullptr;
  for (const auto& d : ydhost::UIModel::Of(host).Dialogs())
    if (ydhost::ToUtf8(d->context) == context) found = d.get();
  return found;
}
std::string ControlText(const ydhost::UIDialog* d, int32_t id) {
  const ydhost::UIControl* c = d ? d->Find(id) : nullptr;
  return c ? ydhost::ToUtf8(c->text) : "<none>";
}
std::vector<std::string> Column0(const ydhost::UIDialog* d) {
  std::vector<std::string> rows;
  const ydhost::UIControl* c = d ? d->Find(CESRIDlgSelService::kList) : nullptr;
  if (c && c->list)
    for (const auto& r : c->list->rows) rows.push_back((r.group ? "# " : "") + ydhost::ToUtf8(r.cells[0].text));
  return rows;
}

}  // namespace selection

// The pure rules of the display: markup stripped from a field, the answer
// that is a service error, the page starts, the kind names.
TEST_F(OnlineTest, TheSelectionDialogsFieldsPagesAndErrorAnswers) {
  using ESRI::UI::CESRIDlgSelService;
  EXPECT_EQ(CESRIDlgSelService::StripTags("a<b>c<d"), "acd");
  EXPECT_EQ(CESRIDlgSelService::StripTags("<p>x &amp; y</p>"), "x &amp; y");
  EXPECT_EQ(CESRIDlgSelService::StripTags("x<"), "x");
  const auto bytes = [](const std::string& s) { return std::vector<char>(s.begin(), s.end()); };
  EXPECT_TRUE(CESRIDlgSelService::IsErrorAnswer(bytes("")));
  EXPECT_TRUE(CESRIDlgSelService::IsErrorAnswer(bytes("{\"ERROR\":{\"code\":400}}")));
  EXPECT_FALSE(CESRIDlgSelService::IsErrorAnswer(bytes("{\"Error\":")));  // nine bytes: handed on
  EXPECT_FALSE(CESRIDlgSelService::IsErrorAnswer(bytes("\x89PNG\r\n\x1a\n....")));
  struct Row {
    size_t start, total, previous, next;
  } rows[] = {{20, 45, 0, 40}, {10, 45, 0, 30}, {40, 45, 20, 45}, {0, 45, 0, 20}, {21, 45, 1, 41}};
  for (const Row& r : rows) {
    EXPECT_EQ(CESRIDlgSelService::PreviousStart(r.start), r.previous) << r.start;
    EXPECT_EQ(CESRIDlgSelService::NextStart(r.start, r.total), r.next) << r.start;
  }
  EXPECT_EQ(CESRIDlgSelService::ServiceKindName(2).GetStdString(), "Image service");
  EXPECT_EQ(CESRIDlgSelService::ServiceKindName(5).GetStdString(), "WMS layer");
  EXPECT_EQ(CESRIDlgSelService::ServiceKindName(7).GetStdString(), "");
}

// Signed in, the user's own content (25 items) shows two pages: the second
// page starts at 20 and lists items 21 to 25; the third row picked there is
// the chosen service, with the address, title and kind of its item.
TEST_F(OnlineTest, TheSelectionDialogPagesThroughOwnContentAndPicksAService) {
  using ESRI::UI::CESRIDlgSelService;
  WritePortalConfiguration(kPortalConfiguration);
  Run("web-page click approve");
  ASSERT_TRUE(CWebContext().SignIn());
  Run("dialog-script for SelectService click 13; click 24; lbselect 21 2; ok");
  CESRIDlgSelService dialog{SServiceRef()};
  ASSERT_EQ(dialog.RunDialogLayout(TXString("SelectService")), 1) << out.str();
  SServiceRef chosen;
  dialog.GetSelectedService(chosen);
  EXPECT_EQ(chosen.GetURL().GetStdString(), server.base + "/arcgis/rest/services/Map23/MapServer");
  EXPECT_EQ(chosen.GetName().GetStdString(), "Map 23");
  EXPECT_EQ(chosen.GetType(), 1);
  EXPECT_EQ(dialog.GetContentMode(), 1);
  EXPECT_EQ(dialog.GetStart(1), 20u);
  EXPECT_EQ(dialog.GetTotal(1), 25u);
  const ydhost::UIDialog* d = selection::LastDialog(host, "SelectService");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(selection::ControlText(d, 22), "Page 2 of 2");
  EXPECT_EQ(selection::Column0(d), (std::vector<std::string>{"Map 21", "Map 22", "Map 23", "Map 24", "Map 25"}));
  EXPECT_TRUE(d->Find(23)->enabled);
  EXPECT_FALSE(d->Find(24)->enabled);
  EXPECT_TRUE(d->Find(22)->visible);
  // Every information field answers a click, switched on through the static
  // text's style flag (1195); the name column holds the groups.
  for (int32_t field : {30, 32, 34, 37, 39, 41, 43, 45, 47, 49}) {
    const ydhost::UIControl* c = d->Find(field);
    ASSERT_NE(c, nullptr) << field;
    EXPECT_EQ(c->values.count(ydhost::kClickableValue) ? c->values.at(ydhost::kClickableValue) : 0, 1) << field;
    EXPECT_EQ(c->values.count(1195) ? c->values.at(1195) : 0, 1) << field;
  }
  const ydhost::UIControl* services = d->Find(CESRIDlgSelService::kList);
  ASSERT_TRUE(services && services->list);
  ASSERT_EQ(services->list->flags.count(1461), 1u);
  EXPECT_EQ(services->list->flags.at(1461), 0);
  // The second page was asked from item 21 on, with the token.
  EXPECT_NE(Requests().find("start=21"), std::string::npos) << Requests();
  // The gallery (13 of them) needs one page only: no page controls. (An
  // empty service opens on the first list with an item of no address,
  // Living Atlas here: the gallery is chosen.)
  Run("dialog-script for SelectService click 12; lbselect 21 0; ok");
  CESRIDlgSelService gallery{SServiceRef()};
  ASSERT_EQ(gallery.RunDialogLayout(TXString("SelectService")), 1) << out.str();
  d = selection::LastDialog(host, "SelectService");
  EXPECT_FALSE(d->Find(22)->visible);
  EXPECT_FALSE(d->Find(24)->visible);
  gallery.GetSelectedService(chosen);
  EXPECT_EQ(chosen.GetURL().GetStdString(), server.base + "/arcgis/rest/services/World_Imagery/MapServer");
  EXPECT_EQ(chosen.GetName().GetStdString(), "Imagery");
}

// The dialog opens where the caller's service is found, its address
// compared as it stands: an empty one finds the first listed item without
// an address, here the feature item of Living Atlas (after the gallery and
// the own content, which have none such).
TEST_F(OnlineTest, TheSelectionDialogOpensWhereTheCallersAddressIsListed) {
  using ESRI::UI::CESRIDlgSelService;
  WritePortalConfiguration(kPortalConfiguration);
  CESRIDlgSelService empty{SServiceRef()};
  EXPECT_EQ(empty.GetSourceMode(), 0);
  EXPECT_EQ(empty.GetContentMode(), 2);
  CESRIDlgSelService streets{
      SServiceRef(TXString((server.base + "/arcgis/rest/services/Streets/MapServer").c_str()), TXString("Streets"), 1)};
  EXPECT_EQ(streets.GetSourceMode(), 0);
  EXPECT_EQ(streets.GetContentMode(), 0);
}

// A portal item is chosen as its service reference makes it: an item whose
// address does not lie under "/arcgis" gets the address built from it, its
// title and its kind.
TEST_F(OnlineTest, TheSelectionDialogChoosesAnItemAsItsReferenceBuildsIt) {
  using ESRI::UI::CESRIDlgSelService;
  WritePortalConfiguration(kPortalConfiguration);
  // The gallery chosen (an empty service opens on Living Atlas, whose
  // feature item has no address).
  Run("dialog-script for SelectService click 12; lbselect 21 1; ok");
  CESRIDlgSelService dialog{SServiceRef()};
  ASSERT_EQ(dialog.RunDialogLayout(TXString("SelectService")), 1) << out.str();
  const std::vector<std::string> rows = selection::Column0(selection::LastDialog(host, "SelectService"));
  ASSERT_GE(rows.size(), 2u);
  EXPECT_EQ(rows[1], "Plain");
  SServiceRef chosen;
  dialog.GetSelectedService(chosen);
  EXPECT_EQ(chosen.GetURL().GetStdString(), "http://plain.example/own/arcgis/rest/services/Plain/MapServer");
  EXPECT_EQ(chosen.GetName().GetStdString(), "Plain");
  EXPECT_EQ(chosen.GetType(), 1);
}

// The GIS support service's map services: the default is the geo-image
// object's (its width the fixed resolution unless the resolution is
// automatic); the selection runs the service dialog and copies back what
// was chosen, a cancel changes nothing.
TEST_F(OnlineTest, TheSupportServiceDescribesAndSelectsMapServices) {
  Interface::CGISSupport service(nullptr);
  Yardlow::Extension::SMapServiceDescription described;
  ASSERT_EQ(service.GetDefaultMapService(described), 0);
  EXPECT_EQ(described.name.GetStdString(), "World_Imagery");
  EXPECT_EQ(described.type.GetStdString(), "MapServer");
  EXPECT_EQ(described.width, 1024);
  // The tool's settings as the new objects take them: the same service.
  const ESRI::SGeoimageToolSettings settings = ESRI::LoadToolSettings();
  EXPECT_TRUE(described.url.Equal(settings.service.GetURL()));
  EXPECT_EQ(described.renderFunctions.GetSize(), settings.renderFunctions.size());
  // The signed-in flag is the selection's to set, not the default's.
  Yardlow::Extension::SMapServiceDescription flagged;
  flagged.signedIn = true;
  ASSERT_EQ(service.GetDefaultMapService(flagged), 0);
  EXPECT_TRUE(flagged.signedIn);

  WritePortalConfiguration(kPortalConfiguration);
  Run("dialog-script for SelectService cancel");
  Yardlow::Extension::SMapServiceDescription chosen = described;
  EXPECT_EQ(service.SelectMapService(chosen), 0);
  EXPECT_EQ(chosen.name.GetStdString(), "World_Imagery");
  EXPECT_EQ(chosen.width, 1024);
  Run("dialog-script for SelectService lbselect 21 0; ok");
  EXPECT_EQ(service.SelectMapService(chosen), 1);
  EXPECT_NE(selection::LastDialog(host, "SelectService"), nullptr);
  EXPECT_EQ(chosen.url.GetStdString(), server.base + "/arcgis/rest/services/World_Imagery/MapServer");
  EXPECT_EQ(chosen.name.GetStdString(), "Imagery");
  EXPECT_EQ(chosen.type.GetStdString(), "MapServer");
  EXPECT_FALSE(chosen.signedIn);
}

// A map picture of a drawing box through the support service, from the
// loopback server: as wide as asked, or as wide as the box is on screen
// when no width is asked; 1 when the image object was made, 0 for a box of
// no size (nothing to ask for).
TEST_F(OnlineTest, TheSupportServiceDownloadsAPictureOfABox) {
  UseUtm32(51.45, 9.0);
  Interface::CGISSupport service(nullptr);
  Yardlow::Extension::SMapServiceDescription described;
  ASSERT_EQ(service.GetDefaultMapService(described), 0);
  WorldPt c1, c2;
  c1.x = 0, c1.y = 0;
  c2.x = 100000, c2.y = 50000;
  struct Case {
    int32_t asked;
    int32_t pixels;
    const char* size;
  };
  Run("view-pixels 800 500");
  Run("view-world -50000 -31250 50000 31250");
  for (const Case& c : {Case{200, 200, "size=200%2C100"}, Case{0, 800, "size=800%2C400"}}) {
    SCOPED_TRACE(c.asked);
    described.width = c.asked;
    Yardlow::Extension::SMapImageResult result;
    const size_t images = All(ydhost::kImageNode).size();
    EXPECT_EQ(service.DownloadMapImage(nullptr, 0, c1, c2, described, result), 1) << out.str();
    EXPECT_EQ(All(ydhost::kImageNode).size(), images + 1);
    // The object stays as the picture made it: the caller places it with
    // the outputs (its fourth corner here the box's upper left).
    EXPECT_EQ(result.fourthCorner.y, 50000);
    const TransformMatrix& placed = All(ydhost::kImageNode).back()->matrix;
    EXPECT_EQ(placed.mat[3][1], 0) << placed.mat[3][0];
    EXPECT_EQ(result.pixelWidth, c.pixels);
    EXPECT_NEAR(result.width, 100000, 1e-6);
    EXPECT_NEAR(result.height, 50000, 1e-6);
    EXPECT_NE(Requests().find(c.size), std::string::npos) << Requests();
  }
  Yardlow::Extension::SMapImageResult none;
  const size_t images = All(ydhost::kImageNode).size();
  EXPECT_EQ(service.DownloadMapImage(nullptr, 0, c1, c1, described, none), 0);
  EXPECT_EQ(All(ydhost::kImageNode).size(), images);
}

// OK with nothing chosen keeps the dialog open with its message; in server
// mode the services sit under group rows of their folders ("Basemaps" for
// "Basemaps/Elevation") and a group row chooses nothing; the service picked
// in a group is the chosen one.
TEST_F(OnlineTest, TheSelectionDialogRefusesOKWithoutAServiceAndSkipsGroupRows) {
  using ESRI::UI::CESRIDlgSelService;
  CESRIDlgSelService::ResetRememberedServer();
  ESRI::Data::CGISServersList::Instance().SetServers({{TXString(), TXString(server.base.c_str())}});
  // The double click on the group row leaves the dialog open.
  Run("dialog-script for SelectService click 6; lbselect 21 0; ok; lbdouble 21 0 0; lbselect 21 1; ok");
  CESRIDlgSelService dialog{SServiceRef()};
  ASSERT_EQ(dialog.RunDialogLayout(TXString("SelectService")), 1) << out.str();
  EXPECT_EQ(dialog.GetSourceMode(), 1);
  EXPECT_EQ(dialog.GetServerIndex(), 1);
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[0]), "Choose a map service first.");
  const std::vector<std::string> rows = selection::Column0(selection::LastDialog(host, "SelectService"));
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0], "# Basemaps");
  SServiceRef chosen;
  dialog.GetSelectedService(chosen);
  EXPECT_FALSE(chosen.GetURL().IsEmpty());
  EXPECT_NE(chosen.GetURL().GetStdString().find(server.base + "/arcgis/rest/services/"), std::string::npos);
  // Row 1, the first service of the first folder.
  EXPECT_EQ(rows[1], "Basemaps-Elevation");
  EXPECT_EQ(chosen.GetURL().GetStdString(), server.base + "/arcgis/rest/services/Basemaps/Elevation/ImageServer");
  EXPECT_EQ(chosen.GetType(), 2);
}

// The sign-in button: cancelled, the button keeps its text and no token is
// kept; accepted, it offers the sign-out, which empties the token and
// brings the own-content list back to the gallery.
TEST_F(OnlineTest, TheSelectionDialogSignsInAndOutFromItsButton) {
  using ESRI::UI::CESRIDlgSelService;
  WritePortalConfiguration(kPortalConfiguration);
  Run("web-page close");
  Run("dialog-script for SelectService click 9; cancel");
  {
    CESRIDlgSelService dialog{SServiceRef()};
    dialog.RunDialogLayout(TXString("SelectService"));
  }
  EXPECT_FALSE(CWebContext().IsSignedIn());
  EXPECT_EQ(selection::ControlText(selection::LastDialog(host, "SelectService"), 9), "Sign In");

  Run("web-page click approve");
  Run("dialog-script for SelectService click 9; click 13; cancel");
  {
    CESRIDlgSelService dialog{SServiceRef()};
    dialog.RunDialogLayout(TXString("SelectService"));
    EXPECT_EQ(dialog.GetContentMode(), 1);
  }
  EXPECT_TRUE(CWebContext().IsSignedIn());
  EXPECT_EQ(CWebContext().GetToken().GetStdString(), "demo-token-7f3a");
  EXPECT_EQ(selection::ControlText(selection::LastDialog(host, "SelectService"), 9), "Sign Out");

  Run("dialog-script for SelectService click 13; click 9; cancel");
  {
    CESRIDlgSelService dialog{SServiceRef()};
    dialog.RunDialogLayout(TXString("SelectService"));
    EXPECT_EQ(dialog.GetContentMode(), 0);
  }
  EXPECT_FALSE(CWebContext().IsSignedIn());
  EXPECT_TRUE(CWebContext().GetToken().IsEmpty());
  EXPECT_EQ(selection::ControlText(selection::LastDialog(host, "SelectService"), 9), "Sign In");

  // Own content without a sign-in: the alert with its link, back to the
  // gallery.
  Run("web-page close");
  Run("dialog-script for SelectService click 13; cancel");
  {
    CESRIDlgSelService dialog{SServiceRef()};
    dialog.RunDialogLayout(TXString("SelectService"));
    EXPECT_EQ(dialog.GetContentMode(), 0);
  }
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back().kind, "link");
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[0]), "This content needs a signed-in portal account.");
  EXPECT_EQ(ydhost::ToUtf8(alerts.back().texts[2]), "Get an account");
}

// A description with markup from the network: the field shows it without
// tags, the details page holds it escaped (a script never runs), plain
// tags kept; the thumbnail of the item is shown.
TEST_F(OnlineTest, TheDetailsPageShowsAServicesDescriptionWithoutItsScript) {
  using ESRI::UI::CESRIDlgSelService;
  WritePortalConfiguration(kPortalConfiguration);
  Run("web-page close");
  // The user's temporary folder (standard folder 3) need not be there yet:
  // the dialog makes it for the page.
  Run("dialog-script for SelectService click 12; lbselect 21 0; click 45; ok");
  CESRIDlgSelService dialog{SServiceRef()};
  ASSERT_EQ(dialog.RunDialogLayout(TXString("SelectService")), 1) << out.str();
  const ydhost::UIDialog* d = selection::LastDialog(host, "SelectService");
  EXPECT_EQ(selection::ControlText(d, 45), "Imagery of Kasselalert(1)");
  EXPECT_EQ(selection::ControlText(d, 43), "Pictures from above");
  EXPECT_EQ(selection::ControlText(d, 30), "Imagery");
  TXString path;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(file);
  file->SetInStandardFolder(3, true, TXString("_Temp_Details.html"));
  file->GetFileFullPath(path);
  const std::string page = ReadAll(path.GetStdString());
  EXPECT_NE(page.find("<b>Imagery</b> of <i>Kassel</i>"), std::string::npos) << page;
  EXPECT_EQ(page.find("alert(1)"), std::string::npos) << page;
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(Requests().find("/sharing/rest/content/items/wm1/info/thumbnail/imagery.png"), std::string::npos)
      << Requests();
  // The page has a close button of its own, under the details title.
  Run("web-log");
  const std::string web = out.str();
  EXPECT_NE(web.find("web: button 1 \"Close\""), std::string::npos) << web;
  EXPECT_NE(web.find("web: run GeoserviceDetails"), std::string::npos) << web;
  // Options 25, 21 and 24 off, in that order, before the button.
  const size_t o25 = web.find("web: option 25 off"), o21 = web.find("web: option 21 off"),
               o24 = web.find("web: option 24 off"), button = web.find("web: button 1");
  ASSERT_NE(o25, std::string::npos) << web;
  EXPECT_LT(o25, o21);
  EXPECT_LT(o21, o24);
  EXPECT_LT(o24, button);
}

// The dialog decodes its thumbnails with the one image object it asked the
// host for when it was made, however often the highlighted entry changes.
TEST_F(OnlineTest, TheSelectionDialogAsksForItsImageObjectOnce) {
  using ESRI::UI::CESRIDlgSelService;
  WritePortalConfiguration(kPortalConfiguration);
  int asked = 0;
  // A host without image objects: each thumbnail is a download error.
  host.AddFactory(IID_IImageData, [&asked]() -> IYDUnknown* {
    ++asked;
    return nullptr;
  });
  Run("dialog-script for SelectService click 12; lbselect 21 0; lbselect 21 2; lbselect 21 0; ok");
  CESRIDlgSelService dialog{SServiceRef()};
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(dialog.RunDialogLayout(TXString("SelectService")), 1) << out.str();
  EXPECT_EQ(asked, 1);
  const std::string requests = Requests();
  const size_t first = requests.find("/info/thumbnail/imagery.png");
  ASSERT_NE(first, std::string::npos) << requests;
  EXPECT_NE(requests.find("/info/thumbnail/imagery.png", first + 1), std::string::npos) << requests;
}

// The base map draws with the active layer's own georeference when it has
// one that does not follow the document's: a copy owned by that layer; on
// another layer again the document's, owned by the document.
TEST_F(OnlineTest, TheBaseMapsGeoreferenceIsOwnedByWhereItCameFrom) {
  ::Data::CGeoRefData document;
  document.SetOrgLat(51.45);
  ASSERT_TRUE(document.Save());
  KDObjectHandle documentLayer = gSDK->GetActiveLayer();
  KDObjectHandle parcels = JD_CreateLayer(gHostCallBack, TXString("Parcels"), 1);
  ASSERT_TRUE(parcels);
  ::Data::CGeoRefData own(parcels);
  own.SetUseDoc(false);
  own.SetOrgLat(48.25);
  ASSERT_TRUE(own.Save());
  ESRI::CBaseMapToolImplementation map;
  JD_SetActiveLayer(gHostCallBack, parcels);
  map.RefreshGeoreference();
  EXPECT_EQ(map.GetGeoreference().GetLayer(), parcels);
  EXPECT_DOUBLE_EQ(map.GetGeoreference().GetOrgLat(), 48.25);
  JD_SetActiveLayer(gHostCallBack, documentLayer);
  map.RefreshGeoreference();
  EXPECT_EQ(map.GetGeoreference().GetLayer(), nullptr);
  EXPECT_NEAR(map.GetGeoreference().GetOrgLat(), 51.45, 1e-9);
}

// The server chosen before a switch to the portal comes back with the
// next switch to the servers, also in a later dialog; the default entry
// with servers configured lists the first one's services.
TEST_F(OnlineTest, TheSelectionDialogRemembersTheServerAcrossDialogs) {
  using ESRI::UI::CESRIDlgSelService;
  CESRIDlgSelService::ResetRememberedServer();
  ESRI::Data::CGISServersList::Instance().SetServers(
      {{TXString("Here"), TXString(server.base.c_str())}, {TXString(), TXString("http://127.0.0.1:9/none")}});
  Run("dialog-script for SelectService click 6; select 16 2; click 5; cancel");
  {
    CESRIDlgSelService dialog{SServiceRef()};
    dialog.RunDialogLayout(TXString("SelectService"));
    EXPECT_EQ(dialog.GetServerIndex(), 0);
  }
  const ydhost::UIDialog* d = selection::LastDialog(host, "SelectService");
  const ydhost::UIControl* menu = d->Find(16);
  ASSERT_NE(menu, nullptr);
  ASSERT_GE(menu->choices.size(), 5u);
  EXPECT_EQ(ydhost::ToUtf8(menu->choices[0]), "Default server");
  EXPECT_EQ(ydhost::ToUtf8(menu->choices[1]), "Here   (" + server.base + ")");
  EXPECT_EQ(ydhost::ToUtf8(menu->choices[2]), "http://127.0.0.1:9/none");
  EXPECT_EQ(ydhost::ToUtf8(menu->choices[3]), "-");
  Run("dialog-script for SelectService click 6; cancel");
  {
    CESRIDlgSelService dialog{SServiceRef()};
    dialog.RunDialogLayout(TXString("SelectService"));
    EXPECT_EQ(dialog.GetServerIndex(), 2);
    EXPECT_EQ(dialog.GetSourceMode(), 1);
  }
  // The unreachable server lists nothing.
  EXPECT_TRUE(selection::Column0(selection::LastDialog(host, "SelectService")).empty());
  // A service of a configured server given to the dialog opens on it.
  CESRIDlgSelService onServer{SServiceRef(TXString(server.base.c_str()), TXString("Basemaps/Streets"), 1)};
  EXPECT_EQ(onServer.GetSourceMode(), 1);
  EXPECT_EQ(onServer.GetServerIndex(), 1);
  // Its row is the one selected, counted among the service rows only (the
  // group rows of the folders in between do not count). The list gathers
  // the services under the folders of their dashed names. A count that runs
  // out on a group row selects the service below it, never the group row.
  struct Row {
    const char* service;
    const char* selected;
  } rows[] = {{"Basemaps/Streets", "Basemaps-Streets"}, {"Tools/Buffer", "Tools-Buffer"}};
  for (const Row& r : rows) {
    CESRIDlgSelService dialog{SServiceRef(TXString(server.base.c_str()), TXString(r.service), 1)};
    Run("dialog-script for SelectService cancel");
    dialog.RunDialogLayout(TXString("SelectService"));
    const ydhost::UIControl* list = selection::LastDialog(host, "SelectService")->Find(CESRIDlgSelService::kList);
    ASSERT_TRUE(list && list->list);
    std::vector<std::string> selected;
    for (const auto& row : list->list->rows)
      if (row.selected) selected.push_back(ydhost::ToUtf8(row.cells[0].text));
    EXPECT_EQ(selected, std::vector<std::string>{r.selected}) << r.service;
  }
  EXPECT_EQ(selection::Column0(selection::LastDialog(host, "SelectService")),
            (std::vector<std::string>{"# Basemaps", "Basemaps-Elevation", "# Basemaps-Old", "Basemaps-Old-Topo",
                                      "Basemaps-Streets", "Secured", "# Tools", "Tools-Buffer", "World_Imagery"}));
}

// The preferences dialogs' "Select...": the geo-image tool's takes the
// chosen Living Atlas image service with its raster functions and the
// item's rendering rule; the geolocate tool's puts the chosen service in
// the satellite slot only. Cancel in the selection keeps what was there.
TEST_F(OnlineTest, ThePreferencesDialogsTakeTheSelectedService) {
  WritePortalConfiguration(kPortalConfiguration);
  Run("web-page click approve");
  ASSERT_TRUE(CWebContext().SignIn());
  ESRI::SGeoimageToolSettings settings;
  settings.service = SServiceRef(TXString("http://old"), TXString("Old"), 1);
  settings.renderFunctions = {TXString("Kept")};
  Run("dialog-script for SelectService click 14; lbselect 21 0; ok");
  Run("dialog-script for GeoimagePreferences click 9; ok");
  ESRI::UI::CESRIDlgImageServiceTool dialog(settings);
  ASSERT_EQ(dialog.RunDialogLayout(TXString("GeoimagePreferences")), 1) << out.str();
  ESRI::SGeoimageToolSettings taken;
  dialog.GetValues(taken);
  EXPECT_EQ(taken.service.GetURL().GetStdString(), server.base + "/arcgis/rest/services/Elevation/ImageServer");
  EXPECT_EQ(taken.service.GetType(), 2);
  EXPECT_EQ(taken.renderFunction.GetStdString(), "Hillshade");
  std::vector<std::string> names;
  for (const TXString& n : taken.renderFunctions) names.push_back(n.GetStdString());
  EXPECT_EQ(names, (std::vector<std::string>{"None", "Hillshade", "NDVI"}));
  EXPECT_EQ(selection::ControlText(selection::LastDialog(host, "GeoimagePreferences"), 6),
            server.base + "/arcgis/rest/services/Elevation/ImageServer");

  ESRI::SGeolocatePreferences preferences;
  preferences.mapService = SServiceRef(TXString("http://roads"), TXString("Roads"), 1);
  preferences.satelliteService = SServiceRef(TXString("http://sat"), TXString("Sat"), 1);
  Run("dialog-script for SelectService lbselect 21 0; ok");
  Run("dialog-script for SelectService cancel");
  Run("dialog-script for GeolocatePreferences click 26; click 14; ok");
  ESRI::UI::CESRIDlgLocateTool locate(preferences);
  ASSERT_EQ(locate.RunDialogLayout(TXString("GeolocatePreferences")), 1) << out.str();
  ESRI::SGeolocatePreferences after;
  locate.GetValues(after);
  EXPECT_EQ(after.satelliteService.GetURL().GetStdString(), server.base + "/arcgis/rest/services/World_Imagery/MapServer");
  EXPECT_EQ(after.mapService.GetURL().GetStdString(), "http://roads/arcgis/rest/services/Roads/MapServer");
}

// The update support hands the host's notifications to the base map of the
// tool that runs now: with two activated, the later one; once it is set
// down, the earlier one again; with none, nothing happens. 'SELC' deselects
// the base map's picture; slot 12 makes the next idle message start over.
TEST_F(OnlineTest, TheUpdateSupportReachesTheRunningToolsBaseMap) {
  using ESRI::CBaseMapToolImplementation;
  using ESRI::CResetSupport;
  Run("dialog-script for CRSLookup set 5 25832; lbselect 7 0; ok");
  // The document has no georeference yet: the first activation asks for
  // its coordinate system (once), in one undo step; the dialog has no OK
  // there, what it holds when closed is kept.
  Run("dialog-script for Georeferencing click 31; cancel");
  CResetSupport::Forward(CResetSupport::kSelection);  // no tool: nothing
  auto first = std::make_unique<CBaseMapToolImplementation>();
  auto second = std::make_unique<CBaseMapToolImplementation>();
  ASSERT_TRUE(first->OnSetup(false));
  ASSERT_TRUE(second->OnSetup(false));
  EXPECT_TRUE(::Data::CGeoRefData::HasStoredGeoRef(nullptr));
  size_t asked = 0;
  for (const auto& d : ydhost::UIModel::Of(host).Dialogs()) asked += ydhost::ToUtf8(d->context) == "Georeferencing";
  EXPECT_EQ(asked, 1u);
  ASSERT_NE(first->GetImageObject(), nullptr);
  ASSERT_NE(second->GetImageObject(), nullptr);
  auto selected = [](KDObjectHandle h) { return JD_IsObjectSelected(gHostCallBack, h); };
  gSDK->SetObjectSelected(first->GetImageObject(), true);
  gSDK->SetObjectSelected(second->GetImageObject(), true);
  CResetSupport::Forward(CResetSupport::kSelection);
  EXPECT_TRUE(selected(first->GetImageObject()));
  EXPECT_FALSE(selected(second->GetImageObject()));
  second->OnSetDown(true);
  CResetSupport::Forward(CResetSupport::kSelection);
  EXPECT_FALSE(selected(first->GetImageObject()));
  // The host's slot 12: the next idle message re-reads the georeference
  // and asks a picture (a pool exists once a service is set).
  first->SetService(SServiceRef(TXString(server.base.c_str()), TXString("Streets"), 1));
  CResetSupport support;
  support.Slot12();
  first->ProcessDownloads();
  EXPECT_GE(first->GetOutstandingCount(), 1u);
  // A replaced picture ('dcrs'): the copy takes the old one's place, and the
  // next refresh finds it rather than making another.
  const KDObjectHandle old = first->GetImageObject();
  CResetSupport::Forward(CResetSupport::kReplaced);
  const KDObjectHandle copy = first->GetImageObject();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, old);
  EXPECT_EQ(host.Doc().Find(ydhost::Document::IdOf(old)), nullptr);
  first->Refresh(true);
  EXPECT_EQ(first->GetImageObject(), copy);
  first->OnSetDown(false);
  EXPECT_FALSE(first->HasPool());
  EXPECT_EQ(first->GetImageObject(), nullptr);
}

}  // namespace
}  // namespace gistest

// The real map server's CGI behind a web server on loopback, with a mapfile
// of our own: the layer tree read from its capabilities is the mapfile's, and
// a picture asked at EPSG:4326 shows the mapfile's red square at its pixels.
#include <gdal_priv.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

namespace gistest {
namespace {

int FreeLoopbackPort() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t n = sizeof(a);
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

std::string Filled(std::string text, const std::map<std::string, std::string>& values) {
  for (const auto& entry : values) {
    const std::string& key = entry.first;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, key.size(), entry.second);
      at += entry.second.size();
    }
  }
  return text;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class MapServerPeer : public GISTest {};

TEST_F(MapServerPeer, LayerTreeAndAPictureAtEPSG4326) {
  if (access("/usr/sbin/lighttpd", X_OK) != 0 || access("/usr/lib/cgi-bin/mapserv", X_OK) != 0)
    GTEST_SKIP() << "lighttpd or the map server's CGI is not installed (scripts/install-deps)";
  const std::filesystem::path fixture = std::filesystem::path(GIS_TEST_DATA_DIR) / "mapserver";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("gis-mapserver-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const int port = FreeLoopbackPort();
  ASSERT_GT(port, 0);
  const std::map<std::string, std::string> values = {{"@ROOT@", fixture.string()},
                                                     {"@PORT@", std::to_string(port)},
                                                     {"@CONF@", (folder / "mapserver.conf").string()}};
  std::ofstream(folder / "mapserver.conf") << Filled(ReadAll(fixture / "mapserver.conf.in"), values);
  std::ofstream(folder / "lighttpd.conf") << Filled(ReadAll(fixture / "lighttpd.conf.in"), values);
  const std::string conf = (folder / "lighttpd.conf").string();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl("/usr/sbin/lighttpd", "lighttpd", "-D", "-f", conf.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string wms = "http://127.0.0.1:" + std::to_string(port) + "/wms";
  CWebContext context;
  CListServices catalogue(&context);
  std::vector<SServiceEntry> entries;
  for (int i = 0; i < 50 && !catalogue.ListServices(TXString(wms), entries); ++i) {
    entries.clear();
    usleep(100000);
  }
  const std::vector<std::string> expected = {
      "town | Town | 5 | " + wms,
      "parcels | Town/Parcels | 5 | " + wms,
      "roads | Town/Roads | 5 | " + wms,
  };
  EXPECT_EQ(Lines(entries), expected);

  ESRI::Data::CExportWebMapTask task(&context);
  task.SetImageSize(100, 100);
  ESRI::Data::SMapAreaSource area;
  area.corner1 = [] { return YDFC::Math::YDPoint2D(9.0, 51.0); };
  area.corner2 = [] { return YDFC::Math::YDPoint2D(10.0, 52.0); };
  area.wkt = [] { return TXString(); };
  area.epsg = [] { return 4326; };
  std::vector<char> bytes;
  EXPECT_TRUE(task.DownloadImage(SServiceRef(TXString(wms), TXString("parcels"), 5), area, 90, TXString(), bytes))
      << task.GetErrorText().GetStdString();
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  std::filesystem::remove_all(folder);

  ASSERT_GT(bytes.size(), 8u);
  GDALAllRegister();
  const std::string name = "/vsimem/gis-mapserver-" + std::to_string(getpid()) + ".png";
  VSIFCloseL(VSIFileFromMemBuffer(name.c_str(), reinterpret_cast<GByte*>(bytes.data()), bytes.size(), FALSE));
  std::unique_ptr<GDALDataset> image(static_cast<GDALDataset*>(GDALOpen(name.c_str(), GA_ReadOnly)));
  ASSERT_TRUE(image) << std::string(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 400));
  ASSERT_EQ(image->GetRasterXSize(), 100);
  ASSERT_EQ(image->GetRasterYSize(), 100);
  // The square spans 9.4..9.6 east and 51.4..51.6 north: columns and rows 40..60
  // (north at the top row).
  auto red = [&](int x, int y) {
    GByte rgb[3] = {};
    for (int b = 0; b < 3 && b < image->GetRasterCount(); ++b)
      if (image->GetRasterBand(b + 1)->RasterIO(GF_Read, x, y, 1, 1, &rgb[b], 1, 1, GDT_Byte, 0, 0) != CE_None)
        return false;
    return rgb[0] > 200 && rgb[1] < 60 && rgb[2] < 60;
  };
  const struct { int x, y; bool red; } cases[] = {
      {50, 50, true}, {42, 42, true}, {57, 57, true}, {35, 50, false}, {65, 50, false},
      {50, 35, false}, {50, 65, false}, {10, 90, false},
  };
  for (const auto& c : cases) EXPECT_EQ(red(c.x, c.y), c.red) << c.x << "," << c.y;
  image.reset();
  VSIUnlink(name.c_str());
}


// ---- Feature queries against a real feature server ----

class KoopPeer : public GISTest {
 protected:
  void TearDown() override {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    CWebContext::ResetSharedState();
    GISTest::TearDown();
  }
  // Copies the server and its GeoJSON files into the build folder and
  // installs its locked packages there once; an empty text when it can run.
  std::string Install() {
    namespace fs = std::filesystem;
    const fs::path source = fs::path(GIS_TEST_DATA_DIR).parent_path() / "koop";
    dir = fs::path(YD_BINARY_DIR) / "gis-koop";
    fs::create_directories(dir / "data");
    for (const char* f : {"package.json", "package-lock.json", "server.cjs"})
      fs::copy_file(source / f, dir / f, fs::copy_options::overwrite_existing);
    for (const auto& entry : fs::directory_iterator(source / "data"))
      fs::copy_file(entry.path(), dir / "data" / entry.path().filename(), fs::copy_options::overwrite_existing);
    if (fs::exists(dir / "node_modules" / "@koopjs" / "koop-core")) return {};
    const std::string cd = "cd '" + dir.string() + "' && ";
    if (std::system((cd + "npm ci --no-audit --no-fund >/dev/null 2>&1").c_str()) == 0) return {};
    if (std::system((cd + "timeout 30 npm ping >/dev/null 2>&1").c_str()) != 0)
      return "the npm registry cannot be reached: the feature server's packages are not installed";
    return "!npm ci failed in " + dir.string();
  }
  // Starts the server on a free loopback port; its base address.
  std::string Start() {
    const int port = FreeLoopbackPort();
    if (port <= 0) return {};
    const std::string folder = dir.string(), portText = std::to_string(port);
    pid = fork();
    if (pid == 0) {
      if (chdir(folder.c_str()) != 0) _exit(127);
      setenv("SUPPRESS_NO_CONFIG_WARNING", "1", 1);
      execlp("node", "node", "server.cjs", portText.c_str(), "data", static_cast<char*>(nullptr));
      _exit(127);
    }
    return "http://127.0.0.1:" + portText + "/file-geojson/rest/services";
  }
  // Geographic degrees to web-mercator metres through PROJ's own program.
  static std::vector<std::pair<double, double>> WebMercator(const std::vector<std::pair<double, double>>& lonLat) {
    std::string input;
    for (const auto& p : lonLat) input += std::to_string(p.second) + " " + std::to_string(p.first) + "\\n";
    std::istringstream lines(Run("printf '" + input + "' | cs2cs -f %.6f EPSG:4326 EPSG:3857"));
    std::vector<std::pair<double, double>> out;
    for (double x, y, z; lines >> x >> y >> z;) out.push_back({x, y});
    return out;
  }

  std::filesystem::path dir;
  pid_t pid = -1;
};

TEST_F(KoopPeer, FeaturesOfAGeoJSONServerLandWhereCs2csPutsThem) {
  if (std::system("command -v node >/dev/null && command -v npm >/dev/null && command -v cs2cs >/dev/null") != 0)
    GTEST_SKIP() << "node, npm or cs2cs is not installed (scripts/install-deps)";
  const std::string problem = Install();
  if (!problem.empty() && problem[0] != '!') GTEST_SKIP() << problem;
  ASSERT_TRUE(problem.empty()) << problem.substr(1);
  const std::string base = Start();
  ASSERT_FALSE(base.empty());

  // The box and the answer are in web mercator; the document's origin lies
  // at (1055000 m, 6676000 m) of it, its unit the millimetre.
  constexpr double kX0 = 1055000, kY0 = 6676000;
  CWebContext context;
  ESRI::Data::CFeatureTask task(&context);
  task.SetTransform([](std::vector<double>& xs, std::vector<double>& ys) {
    for (double& x : xs) x = (x - kX0) * 1000;
    for (double& y : ys) y = (y - kY0) * 1000;
  });
  // The box from its corners in degrees (longitude, latitude).
  auto query = [&](const char* name, double lon1, double lat1, double lon2, double lat2) {
    const auto corners = WebMercator({{lon1, lat1}, {lon2, lat2}});
    if (corners.size() != 2) return std::vector<SMadeObject>();
    const double a[2] = {corners[0].first, corners[0].second}, b[2] = {corners[1].first, corners[1].second};
    // The service's own address as a catalogue lists it: this server's
    // services do not lie under the usual "/arcgis" path a server address
    // is completed with.
    SServiceRef service;
    service.url = TXString(base + "/" + name + "/FeatureServer");
    service.type = ESRI::kFeatureServer;
    service.name = TXString(name);
    return GroupMembers(task.CreateFeatures(service, a, b, 0));
  };
  using P = std::vector<std::pair<double, double>>;
  auto inDocument = [&](const P& lonLat) {
    P out = WebMercator(lonLat);
    for (auto& p : out) p = {(p.first - kX0) * 1000, (p.second - kY0) * 1000};
    return out;
  };
  auto expectNear = [](const P& got, const P& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, want[i].first, 1.0) << what << " vertex " << i;
      EXPECT_NEAR(got[i].second, want[i].second, 1.0) << what << " vertex " << i;
    }
  };

  // Waits for the server: the box round both wells.
  std::vector<SMadeObject> wells;
  for (int i = 0; i < 150 && wells.empty(); ++i) {
    wells = query("wells", 9.4785, 51.3115, 9.4825, 51.3145);
    if (wells.empty()) usleep(100000);
  }
  ASSERT_EQ(wells.size(), 2u) << RequestLogText(context);
  const P well = inDocument({{9.4797, 51.3127}}), gate = inDocument({{9.4812, 51.3134}});
  EXPECT_EQ(wells[0].type, 17);
  expectNear(wells[0].points, well, "well");
  expectNear(wells[1].points, gate, "gate");
  // One box round the well only.
  wells = query("wells", 9.4792, 51.3124, 9.4802, 51.3130);
  ASSERT_EQ(wells.size(), 1u);
  expectNear(wells[0].points, well, "the well alone");
  EXPECT_TRUE(query("wells", 9.4900, 51.3200, 9.4910, 51.3210).empty());

  const auto roads = query("roads", 9.4780, 51.3110, 9.4830, 51.3145);
  ASSERT_EQ(roads.size(), 1u);
  EXPECT_FALSE(roads[0].closed);
  expectNear(roads[0].points, inDocument({{9.4790, 51.3120}, {9.4801, 51.3125}, {9.4809, 51.3131}}), "lane");

  // A ring keeps its corners, whichever way round the server writes it.
  const auto parcels = query("parcels", 9.4780, 51.3110, 9.4830, 51.3145);
  ASSERT_EQ(parcels.size(), 1u);
  EXPECT_TRUE(parcels[0].closed);
  const P corners = inDocument({{9.4792, 51.3122}, {9.4800, 51.3122}, {9.4800, 51.3128}, {9.4792, 51.3128}});
  ASSERT_EQ(parcels[0].points.size(), 5u);
  for (const auto& corner : corners) {
    bool found = false;
    for (const auto& p : parcels[0].points)
      found |= std::hypot(p.first - corner.first, p.second - corner.second) < 1.0;
    EXPECT_TRUE(found) << corner.first << ", " << corner.second;
  }
}

}  // namespace
}  // namespace gistest

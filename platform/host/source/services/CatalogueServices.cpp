// Host services of the product catalogue client.
//
// - The web dialog (IWebDialog): a headless page view. RunModal loads the
//   page it was given over HTTPS (libcurl, certificates verified against the
//   host's trusted authorities) and then plays the scripted user's actions
//   queued with `web-page`: following a link of the page either navigates
//   (the address handler sees the new address) or, when the server sends the
//   answer as an attachment, is a download: the start handler gets the
//   server's suggested name and names the target, the progress handler sees
//   the transfer, and the host writes the file only where the handler said.
//   Links to other sites or other schemes go to the external-address handler.
//   `web-events` replays a page's events without a server instead: the
//   start page reports its address, then navigations (to the address or the
//   new-window handler), downloads of local files (the start handler names
//   the target; the transfer reports its progress, and a cancelled or broken
//   transfer leaves no file), presses of the dialog's own buttons.
// - Request 6002: a transfer handle of a module gets the host's network
//   settings (its trusted authorities; no proxy here).
// - The JSON reader (IJSONReader) over JsonCpp.
// - The 3DS importer (I3DSImport) over assimp: one mesh object per mesh of
//   the scene, node transforms applied, left selected.
// - `web-server catalogue [models]` starts the loopback catalogue server of
//   platform/webservices with a fresh test authority, which the host then
//   trusts; later lines may write {catalogue} for its address.
#include <curl/curl.h>

#include "ydfc/transfer/CappedTransfer.h"
#include <json/json.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

#include "HostFiling.h"
#include "HostRequestBlock.h"
#include "HostServices.h"
#include "ICatalogueServices.h"
#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/CatalogueFormats.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Meshes.h"
#include "ydhost/Progress.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydfc/tools/JsonCppRead.h"

#ifndef YD_WEBSERVICES_DIR
#define YD_WEBSERVICES_DIR "platform/webservices"
#endif

namespace ydhost {

// The file name of an attachment, as the server wrote it (quotes and
// backslash escapes undone); empty when the answer is no attachment.
std::string AttachmentName(const std::string& disposition) {
  std::string lower = disposition;
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower.find("attachment") == std::string::npos) return {};
  size_t at = lower.find("filename=");
  if (at == std::string::npos) return {};
  std::string rest = disposition.substr(at + 9), name;
  if (!rest.empty() && rest[0] == '"') {
    for (size_t i = 1; i < rest.size() && rest[i] != '"'; ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size()) ++i;
      name += rest[i];
    }
  } else {
    name = rest.substr(0, rest.find(';'));
  }
  return name;
}

// DWG and SketchUp files cannot be read here; their importers read a small
// text format of our own instead: a first line "YDMODEL 1", then one face a
// line, "f" and three or four corners of x y z. Lines of another kind, and
// faces with numbers missing or not finite, are skipped; at most 100000 faces.
bool ReadFixtureModel(const std::filesystem::path& path, std::vector<std::array<WorldPt3, 4>>& faces) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line) || line.rfind("YDMODEL 1", 0) != 0) return false;
  while (std::getline(in, line) && faces.size() < 100000) {
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind) || kind != "f") continue;
    std::vector<double> v;
    double x;
    while (v.size() < 12 && words >> x) v.push_back(x);
    if (v.size() != 9 && v.size() != 12) continue;
    bool finite = true;
    for (double d : v) finite = finite && std::isfinite(d);
    if (!finite) continue;
    if (v.size() == 9) v.insert(v.end(), v.begin() + 6, v.begin() + 9);
    faces.push_back({WorldPt3{v[0], v[1], v[2]}, WorldPt3{v[3], v[4], v[5]}, WorldPt3{v[6], v[7], v[8]},
                     WorldPt3{v[9], v[10], v[11]}});
  }
  return !faces.empty();
}

namespace {
using namespace routines;

struct CatalogueState {
  std::string trustedAuthorities;  // a PEM file; empty: the system's
  int handlesConfigured = 0;       // request 6002
  std::deque<std::vector<std::string>> script;  // the scripted user's page actions
  bool replay = false;                          // web-events: no page is fetched
  std::vector<std::string> log;                 // what the web dialog did
  pid_t server = 0;
  std::string library;  // the reference library document named last
  uint64_t maxAnswerBytes = uint64_t(256) << 20;  // what one page or download may bring (web-cap)
  ~CatalogueState() {
    if (server > 0) {
      kill(server, SIGTERM);
      int status = 0;
      waitpid(server, &status, 0);
    }
  }
};
CatalogueState& State() { return PartStateOf<CatalogueState>(*Host::Current(), "services.catalogue"); }

void Trust(CURL* curl) {
  const std::string& ca = State().trustedAuthorities;
  if (!ca.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
}

struct Fetched {
  long status = 0;
  std::string body, effectiveUrl, disposition, error;
};

size_t Header(char* data, size_t size, size_t count, void* target) {
  std::string line(data, size * count);
  const std::string key = "content-disposition:";
  std::string lower = line.substr(0, key.size());
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (lower == key) {
    std::string v = line.substr(key.size());
    while (!v.empty() && (v.back() == '\r' || v.back() == '\n')) v.pop_back();
    *static_cast<std::string*>(target) = v;
  }
  return size * count;
}

Fetched Fetch(const std::string& url) {
  Fetched f;
  CURL* curl = curl_easy_init();
  if (!curl) {
    f.error = "no transfer handle";
    return f;
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  YDFC::Transfer::CCappedSink sink(State().maxAnswerBytes);
  sink.ToText(&f.body);
  sink.Attach(curl);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Header);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &f.disposition);
  Trust(curl);
  CURLcode rc = curl_easy_perform(curl);
  if (rc != CURLE_OK) f.error = curl_easy_strerror(rc);
  if (sink.StoppedByCap(rc)) {
    f.error = YDFC::Transfer::CapRefusalText(sink.Cap());
    f.body.clear();
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
  char* effective = nullptr;
  curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
  f.effectiveUrl = effective ? effective : url;
  curl_easy_cleanup(curl);
  return f;
}

std::string Origin(const std::string& url) {
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  size_t end = url.find('/', scheme + 3);
  return url.substr(0, end);
}

// A link of the page resolved against the page's address.
std::string Resolve(const std::string& page, const std::string& href) {
  if (href.find(':') != std::string::npos && href.find(':') < href.find('/')) return href;  // has a scheme
  if (!href.empty() && href[0] == '/') return Origin(page) + href;
  std::string base = page.substr(0, page.rfind('/') + 1);
  std::string joined = base + href;
  // Fold "x/../" steps.
  std::string origin = Origin(joined), path = joined.substr(origin.size());
  std::vector<std::string> parts;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/')) {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
  }
  std::string out = origin;
  for (const std::string& p : parts) out += "/" + p;
  if (!path.empty() && path.back() == '/') out += "/";
  return out;
}

std::atomic<int64_t>& LiveWebDialogs() {
  static std::atomic<int64_t> live{0};
  return live;
}

class WebDialog final : public HostFresh<Yardlow::UI::IWebDialog, LiveWebDialogs> {
 public:
  int32_t RunModal(const TXString& helpName) override {
    CatalogueState& s = State();
    s.log.push_back("run " + ToUtf8(Text(helpName)) + " at " + std::to_string(fX) + "," + std::to_string(fY) +
                    " size " + std::to_string(fW) + "x" + std::to_string(fH));
    if (!fTitle.empty()) s.log.push_back("title " + fTitle);
    bool open = s.replay ? Replayed(fUrl, false, false) : Navigate(fUrl);
    while (open && !s.script.empty()) {
      std::vector<std::string> action = s.script.front();
      s.script.pop_front();
      if (action[0] == "close") break;
      if (action[0] == "click" && action.size() > 1) open = Click(action[1]);
      if (action[0] == "navigate" && action.size() > 3)
        open = Replayed(action[1], action[2] == "new-window", action[3] == "1");
      if (action[0] == "download" && action.size() > 4) open = ReplayDownload(action);
      if (action[0] == "button" && action.size() > 1) open = Press(std::atoi(action[1].c_str()));
    }
    // A page that finished the run (the handler's answer 2) leaves the
    // queued actions to the next run, and the run answers 1; a dialog the
    // user closed answers 0.
    s.log.push_back("closed");
    return open ? 0 : 1;
  }
  void LoadURL(const TXString& address, bool) override { fUrl = ToUtf8(Text(address)); }
  void SetRequestedURL(const TXString& address) override {
    State().log.push_back("requested " + ToUtf8(Text(address)));
  }
  void GetPosition(int16_t& x, int16_t& y) override {
    x = fX;
    y = fY;
  }
  void SetPosition(int16_t x, int16_t y) override {
    fX = x;
    fY = y;
  }
  void GetSize(int16_t& w, int16_t& h) override {
    w = fW;
    h = fH;
  }
  void SetSize(int16_t w, int16_t h) override {
    fW = w;
    fH = h;
  }
  void SetPresentationSwitches(bool, bool, bool, bool) override {}
  void SetAddressHandler(AddressHandler h) override { fAddress = std::move(h); }
  void SetExternalAddressHandler(AddressHandler h) override { fExternal = std::move(h); }
  void SetDownloadHandlers(DownloadStartHandler start, DownloadProgressHandler progress) override {
    fStart = std::move(start);
    fProgress = std::move(progress);
  }
  void SetTitle(const TXString& title) override { fTitle = ToUtf8(Text(title)); }
  void SetText(const TXString& text, bool) override { State().log.push_back("text " + ToUtf8(Text(text))); }
  void AddButton(int32_t button, ButtonHandler handler, const TXString& text, bool) override {
    fButtons[button] = std::move(handler);
    State().log.push_back("button " + std::to_string(button) + " \"" + ToUtf8(Text(text)) + "\"");
  }
  void SetOption(int32_t option, bool on) override {
    State().log.push_back("option " + std::to_string(option) + (on ? " on" : " off"));
  }

 private:
  static TXString T(const std::string& s) {
    TXString t;
    ydhost::SetText(t, FromUtf8(s));
    return t;
  }
  // Loads a page; false when the dialog is to close (the page is done).
  bool Navigate(const std::string& url) {
    CatalogueState& s = State();
    Fetched f = Fetch(url);
    if (!f.error.empty()) {
      s.log.push_back("load " + url + " failed: " + f.error);
      fPage.clear();
      return true;
    }
    std::string name = AttachmentName(f.disposition);
    if (!name.empty()) return Download(f, name);
    fPage = f.body;
    fPageUrl = f.effectiveUrl;
    s.log.push_back("page " + fPageUrl + " (" + std::to_string(f.status) + ")");
    if (fAddress && fAddress(T(fPageUrl), false) == Yardlow::UI::kEventDone) {
      s.log.push_back("page done");
      return false;
    }
    return true;
  }
  bool Click(const std::string& what) {
    CatalogueState& s = State();
    static const std::regex link("<a href=\"([^\"]*)\">([^<]*)</a>");
    for (auto it = std::sregex_iterator(fPage.begin(), fPage.end(), link); it != std::sregex_iterator(); ++it) {
      std::string href = (*it)[1].str(), text = (*it)[2].str();
      for (const auto& [from, to] : {std::pair<std::string, std::string>{"&amp;", "&"}, {"&quot;", "\""}})
        for (size_t p; (p = href.find(from)) != std::string::npos;) href.replace(p, from.size(), to);
      if (href.find(what) == std::string::npos && text.find(what) == std::string::npos) continue;
      std::string target = Resolve(fPageUrl, href);
      if (Origin(target) != Origin(fPageUrl)) {
        s.log.push_back("external " + target);
        if (fExternal) fExternal(T(target), false);
        return true;
      }
      return Navigate(target);
    }
    s.log.push_back("no link " + what);
    return true;
  }
  bool Download(const Fetched& f, const std::string& name) {
    Transfer(f.effectiveUrl, name, f.body, -1, -1);
    return true;
  }
  // Hands a transfer to the download handlers: the start handler names the
  // target, the bytes arrive in four steps with a progress report each.
  // At cancelAt percent the user presses cancel in the host's progress
  // window; at breakAt percent the transfer fails. Either leaves no file.
  // False when a handler closed the dialog.
  // lost: the file written is gone again (removed by someone else) before
  // the page reports the transfer complete.
  bool Transfer(const std::string& source, const std::string& name, const std::string& body, int cancelAt,
                int breakAt, bool lost = false) {
    CatalogueState& s = State();
    TXString target;
    const int32_t answer = fStart ? fStart(T(source), T(name), target) : 1;
    const std::string path = DiskPath(Text(target)).string();
    if (answer != 0 || path.empty()) {
      s.log.push_back("download " + name + " refused");
      return answer != Yardlow::UI::kEventDone;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
      s.log.push_back("download " + name + " cannot write " + path);
      return true;
    }
    const TXString shown = T(name);
    int32_t reply = fProgress ? fProgress(shown, true, false, false, 0) : 0;
    bool cancelled = false, broken = false;
    int32_t percent = 0;
    const size_t step = std::max<size_t>(1, body.size() / 4 + 1);
    for (size_t at = 0; at < body.size() && !cancelled && !broken && reply != Yardlow::UI::kEventDone; at += step) {
      const size_t n = std::min(step, body.size() - at);
      percent = int32_t((at + n) * 100 / body.size());
      if (breakAt >= 0 && percent >= breakAt) {
        broken = true;
        break;
      }
      out.write(body.data() + at, std::streamsize(n));
      if (cancelAt >= 0 && percent >= cancelAt) Progress(*Host::Current()).cancelled = true;
      reply = fProgress ? fProgress(shown, false, false, false, percent) : 0;
      if (reply == Yardlow::UI::kEventHandled) cancelled = true;
    }
    out.close();
    Progress(*Host::Current()).cancelled = false;
    if (cancelled || broken) {
      std::filesystem::remove(path);
      if (fProgress) reply = fProgress(shown, false, false, true, percent);
      s.log.push_back("download " + name + (cancelled ? " cancelled" : " broke off") + " at " +
                      std::to_string(percent) + "%");
      return reply != Yardlow::UI::kEventDone;
    }
    if (lost) std::filesystem::remove(path);
    if (reply != Yardlow::UI::kEventDone && fProgress) reply = fProgress(shown, false, true, false, 100);
    s.log.push_back("download " + name + " " + std::to_string(body.size()) + " bytes to " +
                    std::filesystem::path(path).filename().string());
    if (reply == Yardlow::UI::kEventDone) s.log.push_back("download done: the dialog closes");
    return reply != Yardlow::UI::kEventDone;
  }
  // A page of the replayed events asks to go to an address: the address
  // handler (or the new-window handler) decides; 0 the dialog follows it.
  bool Replayed(const std::string& address, bool newWindow, bool flag) {
    CatalogueState& s = State();
    const AddressHandler& handler = newWindow ? fExternal : fAddress;
    const int32_t answer = handler ? handler(T(address), flag) : Yardlow::UI::kEventContinue;
    s.log.push_back(std::string(newWindow ? "new window " : "navigate ") + address + ": " +
                    (answer == Yardlow::UI::kEventContinue ? "followed"
                     : answer == Yardlow::UI::kEventDone  ? "done"
                                                          : "not followed"));
    if (answer == Yardlow::UI::kEventContinue) fPageUrl = address;
    return answer != Yardlow::UI::kEventDone;
  }
  // download <file> <name> <cancel-at> <break-at>: the file's bytes as the
  // page's download.
  bool ReplayDownload(const std::vector<std::string>& action) {
    std::ifstream in(action[1], std::ios::binary);
    if (!in) {
      State().log.push_back("download " + action[1] + ": no such file");
      return true;
    }
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string source = (fPageUrl.empty() ? fUrl : fPageUrl) + "#download";
    return Transfer(source, action[2], body, std::atoi(action[3].c_str()), std::atoi(action[4].c_str()),
                    action.size() > 5 && action[5] == "1");
  }
  bool Press(int32_t button) {
    auto it = fButtons.find(button);
    if (it == fButtons.end() || !it->second) {
      State().log.push_back("no button " + std::to_string(button));
      return true;
    }
    const int32_t answer = it->second(button);
    State().log.push_back("pressed button " + std::to_string(button) + ": " + std::to_string(answer));
    return answer != Yardlow::UI::kEventDone;
  }

  std::string fUrl, fPage, fPageUrl, fTitle;
  std::map<int32_t, ButtonHandler> fButtons;
  int16_t fX = 0, fY = 0, fW = 800, fH = 600;
  AddressHandler fAddress, fExternal;
  DownloadStartHandler fStart;
  DownloadProgressHandler fProgress;
};

class JSONValue final : public IJSONValue {
 public:
  explicit JSONValue(const Json::Value& v) : fValue(v) {}
  int32_t GetKind() override {
    switch (fValue.type()) {
      case Json::intValue:
      case Json::uintValue: return 1;
      case Json::realValue: return 2;
      case Json::stringValue: return 3;
      case Json::booleanValue: return 4;
      case Json::arrayValue: return 5;
      case Json::objectValue: return 6;
      default: return 0;
    }
  }
  void GetString(TXString& out, const TXString& d) override {
    if (fValue.isString()) SetText(out, FromUtf8(fValue.asString()));
    else out = d;
  }
  double GetReal(double d) override { return fValue.isNumeric() ? fValue.asDouble() : d; }
  int64_t GetInteger(int64_t d) override {
    if (fValue.isInt64()) return fValue.asInt64();
    if (fValue.isDouble()) {
      double v = fValue.asDouble();
      if (v == double(int64_t(v)) && v > -9.2e18 && v < 9.2e18) return int64_t(v);
    }
    return d;
  }
  bool GetMembers(JSONMembers& out) override;
  std::vector<std::unique_ptr<JSONValue>> children;

 private:
  const Json::Value& fValue;
};

bool JSONValue::GetMembers(JSONMembers& out) {
  out.clear();
  if (!fValue.isObject()) return false;
  if (children.empty())
    for (const std::string& name : fValue.getMemberNames()) children.push_back(std::make_unique<JSONValue>(fValue[name]));
  size_t i = 0;
  for (const std::string& name : fValue.getMemberNames()) out[name] = children[i++].get();
  return true;
}

std::atomic<int64_t>& LiveReaders() {
  static std::atomic<int64_t> live{0};
  return live;
}

class JSONReader final : public HostFresh<IJSONReader, LiveReaders> {
 public:
  int32_t ParseObject(const TXString& text, JSONMembers& out) override {
    out.clear();
    const std::string utf8 = ToUtf8(Text(text));
    auto root = std::make_unique<Json::Value>();
    if (!YDFC::Tools::ReadJsonCpp(utf8, *root) || !root->isObject()) return 1;
    fRoots.push_back(std::move(root));
    fValues.push_back(std::make_unique<JSONValue>(*fRoots.back()));
    fValues.back()->GetMembers(out);
    return 0;
  }

 private:
  std::vector<std::unique_ptr<Json::Value>> fRoots;
  std::vector<std::unique_ptr<JSONValue>> fValues;
};

std::atomic<int64_t>& LiveImporters() {
  static std::atomic<int64_t> live{0};
  return live;
}

void AddMeshes(const aiScene* scene, const aiNode* node, aiMatrix4x4 parent, const S3DSImportOptions& o,
               S3DSImportResult& result) {
  const aiMatrix4x4 m = parent * node->mTransformation;
  for (unsigned i = 0; i < node->mNumMeshes; ++i) {
    const aiMesh* mesh = scene->mMeshes[node->mMeshes[i]];
    if (mesh->mNumVertices == 0 || mesh->mNumFaces == 0) continue;
    auto data = std::make_shared<MeshData>();
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) {
      // The reader turns the file's z-up scene to y up; the document is z up.
      const aiVector3D q = m * mesh->mVertices[v];
      const double p[3] = {q.x, -q.z, q.y};
      data->vertices.push_back(WorldPt3{p[0] * o.scale[0] + o.offset[0], p[1] * o.scale[1] + o.offset[1],
                                        p[2] * o.scale[2] + o.offset[2]});
    }
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      const aiFace& face = mesh->mFaces[f];
      MeshFace mf;
      mf.first = data->indices.size();
      for (unsigned k = 0; k < face.mNumIndices; ++k) data->indices.push_back(face.mIndices[k]);
      mf.count = face.mNumIndices;
      data->faces.push_back(mf);
    }
    Document& doc = Doc();
    Object& made = doc.NewObject(kMeshNode);
    made.mesh = data;
    doc.Change(made.id).selected = true;
    ++result.objects;
    result.faces += int64_t(mesh->mNumFaces);
  }
  for (unsigned c = 0; c < node->mNumChildren; ++c) AddMeshes(scene, node->mChildren[c], m, o, result);
}

class Import3DS final : public HostFresh<I3DSImport, LiveImporters> {
 public:
  int32_t SetOptions(const S3DSImportOptions& options) override {
    if (options.size != 136) return 1;
    fOptions.scale[0] = options.scale[0];
    fOptions.scale[1] = options.scale[1];
    fOptions.scale[2] = options.scale[2];
    for (int i = 0; i < 3; ++i) fOptions.offset[i] = options.offset[i];
    return 0;
  }
  int32_t Import(Yardlow::Filing::IFileIdentifier* file, S3DSImportResult& result) override {
    result = S3DSImportResult{};
    TXString path;
    if (!file || file->GetFileFullPath(path) != 0) return 1;
    const std::string p = ToUtf8(Text(path));
    const aiScene* scene = aiImportFile(p.c_str(), aiProcess_Triangulate | aiProcess_JoinIdenticalVertices);
    if (!scene || !scene->mRootNode) {
      Host::Current()->Record("service", "I3DSImport::Import failed");
      if (scene) aiReleaseImport(scene);
      return 2;
    }
    if (auto* deselect = Host::Current()->SDK().Get<YDFC::SDKOps::DeselectAllObjects>()) (*deselect)();
    AddMeshes(scene, scene->mRootNode, aiMatrix4x4(), fOptions, result);
    aiReleaseImport(scene);
    return result.objects > 0 ? 0 : 3;
  }

 private:
  S3DSImportOptions fOptions;
};

// The DWG/DXF importer: the file's 3D faces (and solids) become one mesh in
// a new symbol definition named after the file (a DXF through dxflib, a DWG
// in the fixture format). Neither carries a unit here, so the import asks
// for fitting to the product's nominal size.
struct FaceCollector : DL_CreationAdapter {
  std::vector<std::array<WorldPt3, 4>> faces;
  void add3dFace(const DL_3dFaceData& d) override {
    faces.push_back({WorldPt3{d.x[0], d.y[0], d.z[0]}, WorldPt3{d.x[1], d.y[1], d.z[1]},
                     WorldPt3{d.x[2], d.y[2], d.z[2]}, WorldPt3{d.x[3], d.y[3], d.z[3]}});
  }
  void addSolid(const DL_SolidData& d) override {
    faces.push_back({WorldPt3{d.x[0], d.y[0], d.z[0]}, WorldPt3{d.x[1], d.y[1], d.z[1]},
                     WorldPt3{d.x[3], d.y[3], d.z[3]}, WorldPt3{d.x[2], d.y[2], d.z[2]}});
  }
};

std::shared_ptr<MeshData> MeshOfFaces(const std::vector<std::array<WorldPt3, 4>>& faces) {
  auto data = std::make_shared<MeshData>();
  for (const auto& f : faces) {
    MeshFace face;
    face.first = data->indices.size();
    // A triangle repeats its third corner as the fourth.
    const bool triangle = f[3].x == f[2].x && f[3].y == f[2].y && f[3].z == f[2].z;
    for (int k = 0; k < (triangle ? 3 : 4); ++k) {
      data->indices.push_back(data->vertices.size());
      data->vertices.push_back(f[size_t(k)]);
    }
    face.count = triangle ? 3 : 4;
    data->faces.push_back(face);
  }
  return data;
}

// The SketchUp importer (the fixture format): a new layer named after the
// file (the active layer stays as it was) and in it one mesh, left selected
// as the only selected object. When the name is taken the mesh goes into
// the active layer.
class SKPImport final : public HostFresh<ISKPImport, LiveImporters> {
 public:
  int32_t Import(Yardlow::Filing::IFileIdentifier* file, const SSKPImportOptions&) override {
    TXString path;
    if (!file || file->GetFileFullPath(path) != 0) return 1;
    const std::filesystem::path p = ToUtf8(Text(path));
    std::vector<std::array<WorldPt3, 4>> faces;
    if (!ReadFixtureModel(p, faces)) return 2;
    Document& doc = Doc();
    if (auto* deselect = Host::Current()->SDK().Get<YDFC::SDKOps::DeselectAllObjects>()) (*deselect)();
    const std::u16string layerName = FromUtf8(p.stem().string());
    const ObjectId layer = doc.FindNamed(layerName) ? ObjectId(0) : doc.NewLayer(layerName).id;
    Object& mesh = doc.NewObject(kMeshNode, layer);
    mesh.mesh = MeshOfFaces(faces);
    doc.Change(mesh.id).selected = true;
    return 0;
  }
};

class DWGImport final : public HostFresh<IDWGImport, LiveImporters> {
 public:
  int32_t Import(Yardlow::Filing::IFileIdentifier* file, bool, const TXString&, TXString& symbolName) override {
    TXString path;
    if (!file || file->GetFileFullPath(path) != 0) return 1;
    const std::filesystem::path p = ToUtf8(Text(path));
    std::string extension = p.extension().string();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    FaceCollector faces;
    if (extension == ".dwg") {
      if (!ReadFixtureModel(p, faces.faces)) return 3;
    } else if (extension == ".dxf") {
      DL_Dxf dxf;
      if (!dxf.in(p.string(), &faces) || faces.faces.empty()) return 3;
    } else {
      return 2;
    }
    Document& doc = Doc();
    std::u16string name = FromUtf8(p.stem().string());
    for (int n = 2; doc.FindNamed(name); ++n) name = FromUtf8(p.stem().string() + "-" + std::to_string(n));
    Object& definition = doc.NewResource(kSymDefNode, name);
    const ObjectId definitionId = definition.id;
    Object& mesh = doc.NewObject(kMeshNode, definitionId);
    mesh.mesh = MeshOfFaces(faces.faces);
    SetText(symbolName, name);
    return 0;
  }
  void GetFitToNominalSize(uint8_t& fit) override { fit = 1; }
};

// Scales the 3D geometry of an object (recursively through groups) about a
// point: request 20944, ten records: 1; the three factors; the centre; the
// object; 1; 0.
void ScaleGeometry(Document& doc, ObjectId id, const double f[3], const double c[3]) {
  const Object* o = doc.Find(id);
  if (!o) return;
  if (o->type == kMeshNode && o->mesh) {
    auto scaled = std::make_shared<MeshData>(*o->mesh);
    for (WorldPt3& v : scaled->vertices) {
      v.x = c[0] + (v.x - c[0]) * f[0];
      v.y = c[1] + (v.y - c[1]) * f[1];
      v.z = c[2] + (v.z - c[2]) * f[2];
    }
    doc.Change(id).mesh = scaled;
    return;
  }
  for (ObjectId member : doc.ListOf(id, ListKind::Members)) ScaleGeometry(doc, member, f, c);
}

void InstallCatalogueServices(Host& host) {
  host.AddFactory(IID_IDWGImport, []() -> IYDUnknown* { return new DWGImport(); });
  host.AddFactory(IID_ISKPImport, []() -> IYDUnknown* { return new SKPImport(); });
  host.Requests()[20944] = [](void* in, void*) {
    auto* block = static_cast<HostRequestBlock*>(in);
    if (!block || block->count < 8) return false;
    const double f[3] = {block->records[1].real, block->records[2].real, block->records[3].real};
    const double c[3] = {block->records[4].real, block->records[5].real, block->records[6].real};
    for (double v : f)
      if (!std::isfinite(v) || v <= 0) return false;
    Object* o = Obj(block->records[7].Handle());
    if (!o) return false;
    ScaleGeometry(Doc(), o->id, f, c);
    return true;
  };
  host.AddFactory(IID_IWebDialog, []() -> IYDUnknown* { return new WebDialog(); });
  host.AddFactory(IID_IJSONReader, []() -> IYDUnknown* { return new JSONReader(); });
  host.AddFactory(IID_I3DSImport, []() -> IYDUnknown* { return new Import3DS(); });
  // A symbol definition a module filled is complete as it stands here: the
  // stand-in keeps no cached previews to rebuild.
  host.SDK().On<YDFC::SDKOps::CompleteSymbolDefinition>([](KDObjectHandle definition) {
    Host::Current()->Record("service", ObjOf(definition, {kSymDefNode}) ? "CompleteSymbolDefinition"
                                                                        : "CompleteSymbolDefinition of no definition");
  });
  host.SDK().On<YDFC::SDKOps::UseLibraryDocument>([](Yardlow::Filing::IFileIdentifier* file) {
    TXString path;
    if (!file || file->GetFileFullPath(path) != 0) return false;
    State().library = ToUtf8(Text(path));
    return true;
  });
  host.Requests()[6002] = [](void* in, void*) {
    if (!in) return false;
    Trust(static_cast<CURL*>(in));
    ++State().handlesConfigured;
    return true;
  };
}

HostPart partCatalogueServices("catalogue services", &InstallCatalogueServices);

// web-server catalogue [models folder]: starts the loopback catalogue server.
int CmdWebServer(Session& s, const std::vector<std::string>& args) {
  if (args.empty() || args[0] != "catalogue") {
    s.Fail("usage: web-server catalogue [models folder]");
    return 1;
  }
  CatalogueState& st = State();
  const std::filesystem::path folder = std::filesystem::absolute(std::filesystem::path(s.outDir) / "webservices");
  std::filesystem::create_directories(folder);
  const std::string certs = (folder / "certs").string(), portFile = (folder / "port").string();
  std::filesystem::remove(portFile);
  const std::string script = std::string(YD_WEBSERVICES_DIR) + "/catalogue_server.py";
  const std::string models = args.size() > 1 ? args[1] : "";
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<const char*> argv = {"/usr/bin/python3", script.c_str(), "--certs", certs.c_str(), "--port-file",
                                     portFile.c_str()};
    if (!models.empty()) {
      argv.push_back("--models");
      argv.push_back(models.c_str());
    }
    argv.push_back(nullptr);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  if (pid < 0) {
    s.Fail("web-server: cannot start");
    return 1;
  }
  st.server = pid;
  std::string port;
  for (int i = 0; i < 300 && port.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(portFile);
    if (in) std::getline(in, port);
  }
  if (port.empty()) {
    s.Fail("web-server: the catalogue server did not start");
    return 1;
  }
  st.trustedAuthorities = certs + "/ca.pem";
  s.values["catalogue"] = "https://127.0.0.1:" + port;
  s.out << "catalogue server on loopback, trusted through its test authority\n";
  return 0;
}

// web-page click <text>|close: the scripted user's next action in the web
// dialog (a link whose address or text holds <text>; close ends the run).
int CmdWebPage(Session& s, const std::vector<std::string>& args) {
  if (args.empty() || (args[0] != "close" && (args[0] != "click" || args.size() != 2))) {
    s.Fail("usage: web-page click <text> | web-page close");
    return 1;
  }
  State().script.push_back(args);
  return 0;
}

// web-events navigate <address> [new-window] [flag] | download <file> [as
// <name>] [cancel-at <percent>] [break-at <percent>] [lost] | button <n> | close |
// clear (drops the events still queued):
// the next event the page sends while the web dialog runs; the dialog then
// fetches nothing and replays these instead.
int CmdWebEvents(Session& s, const std::vector<std::string>& args) {
  std::vector<std::string> action;
  bool ok = !args.empty();
  if (ok && args[0] == "navigate" && args.size() >= 2 && args.size() <= 4) {
    action = {"navigate", args[1], "main", "0"};
    for (size_t i = 2; i < args.size() && ok; ++i) {
      if (args[i] == "new-window") action[2] = "new-window";
      else if (args[i] == "flag") action[3] = "1";
      else ok = false;
    }
  } else if (ok && args[0] == "download" && args.size() >= 2) {
    const std::string file = args[1];
    action = {"download", file, std::filesystem::path(file).filename().string(), "-1", "-1", "0"};
    for (size_t i = 2; i < args.size() && ok; i += 2) {
      int32_t percent = 0;
      if (args[i] == "lost") {
        action[5] = "1";
        --i;
      } else if (i + 1 >= args.size()) ok = false;
      else if (args[i] == "as") action[2] = args[i + 1];
      else if (args[i] == "cancel-at" && ParseInteger(args[i + 1], percent)) action[3] = std::to_string(percent);
      else if (args[i] == "break-at" && ParseInteger(args[i + 1], percent)) action[4] = std::to_string(percent);
      else ok = false;
    }
  } else if (ok && args[0] == "button" && args.size() == 2) {
    int32_t n = 0;
    ok = ParseInteger(args[1], n);
    action = {"button", std::to_string(n)};
  } else if (ok && args[0] == "close" && args.size() == 1) {
    action = {"close"};
  } else if (ok && args[0] == "clear" && args.size() == 1) {
    // Events a run left when a handler closed the dialog early.
    State().script.clear();
    return 0;
  } else {
    ok = false;
  }
  if (!ok) {
    s.Fail("usage: web-events navigate <address> [new-window] [flag] | download <file> [as <name>] [cancel-at <p>] "
           "[break-at <p>] [lost] | button <n> | close");
    return 1;
  }
  State().replay = true;
  State().script.push_back(action);
  return 0;
}

// web-log: what the web dialog did, with the request-6002 count.
int CmdWebLog(Session& s, const std::vector<std::string>&) {
  CatalogueState& st = State();
  std::string base = s.values.count("catalogue") ? s.values["catalogue"] : "";
  for (std::string line : st.log) {
    for (size_t p; !base.empty() && (p = line.find(base)) != std::string::npos;) line.replace(p, base.size(), "{catalogue}");
    s.out << "web: " << line << "\n";
  }
  s.out << "web: transfer handles configured " << st.handlesConfigured << "\n";
  return 0;
}

// web-trust system: the host trusts only the system's authorities again (the
// loopback server's certificate then fails every check).
int CmdWebTrust(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || args[0] != "system") {
    s.Fail("usage: web-trust system");
    return 1;
  }
  State().trustedAuthorities.clear();
  s.out << "trusting the system's authorities\n";
  return 0;
}

// web-cap <bytes>: the most one page or download of the web dialog may bring.
int CmdWebCap(Session& s, const std::vector<std::string>& args) {
  char* end = nullptr;
  const unsigned long long bytes = args.size() == 1 ? std::strtoull(args[0].c_str(), &end, 10) : 0;
  if (!bytes || *end) {
    s.Fail("usage: web-cap <bytes>");
    return 1;
  }
  State().maxAnswerBytes = bytes;
  return 0;
}

SessionCommand webTrustCmd("web-trust", "web-trust system", &CmdWebTrust);
SessionCommand webCapCmd("web-cap", "web-cap <bytes>", &CmdWebCap);
SessionCommand webServerCmd("web-server", "web-server catalogue [models folder]", &CmdWebServer);
SessionCommand webPageCmd("web-page", "web-page click <text> | close", &CmdWebPage);
SessionCommand webLogCmd("web-log", "web-log", &CmdWebLog);
SessionCommand webEventsCmd("web-events",
                            "web-events navigate <address> [new-window] [flag] | download <file> [as <name>] "
                            "[cancel-at <p>] [break-at <p>] [lost] | button <n> | close | clear",
                            &CmdWebEvents);

}  // namespace

}  // namespace ydhost

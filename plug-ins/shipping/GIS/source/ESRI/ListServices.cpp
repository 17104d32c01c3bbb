/*
 * Finds out what a map server or the ArcGIS portal offers and turns the answers into entries,
 * service details and item records. The functions that send a request hand the answer's text to
 * static readers, which take nothing but text and can run without a network. In the JSON readers a
 * member of the wrong kind throws; the exception is caught and logged near by, and what was read
 * before it stays. WMS servers answer in XML instead, which is walked by paths through the host's
 * XML interface. The portal calls also need the addresses and queries of one process-wide
 * configuration, which construction on the host's thread loads.
 */
#include "ESRI/ListServices.h"

#include <json/json.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>

#include "HostQuery.h"
#include "HostServices.h"
#include "ESRI/CurlRequest.h"
#include "ESRI/JsonAnswer.h"
#include "ydfc/tools/CGenericLogger.h"

namespace ESRI::Data {

using Yardlow::Filing::IXMLFile;
using Yardlow::Filing::IXMLFileNode;

namespace {

// Begins and ends with a slash: it is appended directly to a server address, and a folder or
// service name follows directly after it.
constexpr char kServicesPath[] = "/arcgis/rest/services/";

TXString T(const std::string& s) { return TXString(s.c_str(), s.size()); }

bool ParseJSON(const std::string& text, Json::Value& out) { return ParseJSONAnswer(text, out); }

// A null logger is allowed; the error is then dropped without a trace.
void LogError(CListServices::TLogger* logger, const std::exception& e) {
  if (logger) logger->LogException(e);
}

// A member that must be there and be text; anything else is a type error.
std::string RequiredText(const Json::Value& object, const char* key) {
  // On a const object a missing key reads as a null value, so a missing member and one of another
  // kind fail the same test below.
  const Json::Value& v = object[key];
  if (!v.isString()) throw std::runtime_error(std::string("no text member ") + key);
  return v.asString();
}

// A list element that must be text: a number or flag where a text is
// expected is a type error, as a member of the wrong kind is.
std::string ElementText(const Json::Value& v) {
  if (!v.isString()) throw std::runtime_error("a list element that is not a text");
  return v.asString();
}

// The text of a member when it exists and is text, else empty.
TXString TextMember(const Json::Value& object, const char* key) {
  // JsonCpp's isMember raises an error on a value that is neither an object nor null, so the kind
  // is tested before the key.
  if (!object.isObject() || !object.isMember(key)) return TXString();
  const Json::Value& v = object[key];
  return v.isString() ? T(v.asString()) : TXString();
}

TXString GetDocumentInfoValue(const Json::Value& answer, const char* key) {
  if (!answer.isObject() || !answer.isMember("documentInfo")) return TXString();
  return TextMember(answer["documentInfo"], key);
}

// The capabilities document, read by the host.
YCOMPtr<IXMLFile> ReadXML(const std::string& text, TXString& rootName) {
  // A null result is the one sign of failure: no XML interface, text that is not XML, or a root
  // without a name. The root's name is handed out because it differs between WMS versions, and
  // callers build their paths from it.
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!xml) return nullptr;
  CLocalXMLBuffer buffer(text);
  if (xml->ReadBuffer(&buffer, 0) != 0) return nullptr;
  YCOMPtr<IXMLFileNode> root;
  if (xml->GetRootNode(&root) != 0 || !root) return nullptr;
  rootName.Clear();
  root->GetNodeName(rootName);
  if (rootName.IsEmpty()) return nullptr;
  return xml;
}

// An element that is missing and one that is empty both come back as an empty text. The layer, CRS
// and keyword loops rely on this to find their end.
TXString Value(IXMLFile* xml, const TXString& path) {
  TXString out;
  if (xml->GetSimpleValue(path, out) != 0) out.Clear();
  return out;
}

// Builds one numbered path step, counted from 0: base "R/Capability", step "Layer" and i = 2 give
// "R/Capability/Layer[2]". The buffer suffices for the steps used here: "/Keyword[" with a
// 20-digit index, the bracket and the terminator takes 31 of 64 characters.
TXString Indexed(const TXString& base, const char* step, size_t i) {
  char text[64];
  std::snprintf(text, sizeof text, "/%s[%zu]", step, i);
  return base + TXString(text);
}

// Walks the layer tree depth first and appends a parent before its children. Titles carry the
// path: "Base-Map" holding "Roads" gives "Base Map" and "Base Map/Roads". Only the shown title
// loses its hyphens; the name stays as the server wrote it, since it is what finds the layer
// again.
void ListWMSLayers(IXMLFile* xml, const TXString& base, const TXString& prefix, const TXString& server,
                   std::vector<SServiceEntry>& services, int depth) {
  // The document decides how deep layers nest, so the recursion needs its own bound. The first
  // call passes 0, which means levels 0 to kMaxWMSLayerDepth - 1 are read.
  if (depth >= kMaxWMSLayerDepth) return;
  for (size_t i = 0;; ++i) {
    const TXString layer = Indexed(base, "Layer", i);
    TXString title = Value(xml, layer + TXString("/Title"));
    // A layer without a title marks the end of this level; there is no count to go by.
    if (title.IsEmpty()) return;
    TXString name = Value(xml, layer + TXString("/Name"));
    // A layer without a name goes by its title. FillWMSLayerDetails uses the same substitute and
    // must keep doing so, or it would not recognise an entry listed here.
    if (name.IsEmpty()) name = title;
    std::string shown = title.GetStdString();
    for (char& c : shown)
      if (c == '-') c = ' ';
    SServiceEntry entry;
    entry.url = server;
    entry.name = name;
    entry.title = prefix + T(shown);
    entry.type = kWMS;
    services.push_back(entry);
    ListWMSLayers(xml, layer, entry.title + TXString("/"), server, services, depth + 1);
  }
}

// Walks the same tree as ListWMSLayers to find the layer with the wanted name, and collects
// coordinate systems on its way. Both results go into item: the title of the match and, in the
// description, the list of systems.
void FillWMSLayerDetails(IXMLFile* xml, const TXString& base, const TXString& wanted, SItemInfo& item, int depth) {
  if (depth >= kMaxWMSLayerDepth) return;
  for (size_t i = 0;; ++i) {
    const TXString layer = Indexed(base, "Layer", i);
    const TXString title = Value(xml, layer + TXString("/Title"));
    if (title.IsEmpty()) return;
    TXString name = Value(xml, layer + TXString("/Name"));
    if (name.IsEmpty()) name = title;
    for (size_t j = 0;; ++j) {
      TXString crs = Value(xml, Indexed(layer, "CRS", j));
      // WMS 1.3.0 calls the element CRS, earlier versions SRS. Both are tried at the same index,
      // so one loop serves either version.
      if (crs.IsEmpty()) crs = Value(xml, Indexed(layer, "SRS", j));
      if (crs.IsEmpty()) break;
      // The description grows across layers and recursive calls, so the separator depends on the
      // text so far and not on j.
      if (!item.description.IsEmpty()) item.description += TXString(", ");
      item.description += crs;
    }
    // Names are compared without regard to case. A match is not searched further down; its
    // siblings still are.
    if (name.EqualNoCase(wanted))
      item.title = title;
    else
      FillWMSLayerDetails(xml, layer, wanted, item, depth + 1);
  }
}

// Without f=json the ArcGIS REST interface answers with an HTML page, which the JSON readers could
// not parse.
TParams JSONParams() {
  TParams params;
  params[TXString("f")] = TXString("json");
  return params;
}

// No version is asked for, so the server chooses one; the readers therefore take the root's name
// from the document and accept both CRS and SRS.
TParams CapabilitiesParams() {
  TParams params;
  params[TXString("SERVICE")] = TXString("WMS");
  params[TXString("REQUEST")] = TXString("GetCapabilities");
  params[TXString("FORMAT")] = TXString("text/xml");
  return params;
}

// Counts the parts of a folder path: "" is 0, "A" is 1 and "A/B" is 2.
int FolderDepth(const TXString& folder) {
  const std::string s = folder.GetStdString();
  int depth = s.empty() ? 0 : 1;
  for (char c : s) depth += c == '/';
  return depth;
}

}  // namespace

Yardlow::Filing::YDError CLocalXMLBuffer::GetDataSize(size_t& size) {
  size = fText.size();
  return 0;
}

// A request for more than the text holds copies just the text and leaves the rest of the
// destination as it was. With nothing to copy, memcpy is not called at all.
Yardlow::Filing::YDError CLocalXMLBuffer::CopyDataInto(void* destination, size_t count) {
  if (count > fText.size()) count = fText.size();
  if (count) std::memcpy(destination, fText.data(), count);
  return 0;
}

// The buffer only hands text out. Writing into it is refused with a nonzero code, while the two
// methods above report success as 0.
Yardlow::Filing::YDError CLocalXMLBuffer::SetData(const void*, size_t) { return 6; }

// Each construction tries to load the configuration; once its basemaps entry is filled the call
// returns at once. The context may be null, and the methods that use it directly test for that.
CListServices::CListServices(CWebContext* context) : fContext(context) { LoadPortalConfiguration(); }

CListServices::~CListServices() = default;

// Fetched on first use and then kept. The pointer returned belongs to fLogger, so it must not
// outlive this object; it is null when there is no context.
CListServices::TLogger* CListServices::Logger() {
  if (!fLogger && fContext) fLogger = fContext->GetLogger();
  return fLogger.get();
}

// For a single request. Methods that send several in a row create one CCurlRequest and pass it to
// the other overload.
bool CListServices::Get(const TXString& url, const TParams& params, std::string& answer) {
  CCurlRequest request(fContext);
  return Get(request, url, params, answer);
}

bool CListServices::Get(CCurlRequest& request, const TXString& url, const TParams& params, std::string& answer) {
  answer.clear();
  return request.Execute(url, params, nullptr, answer).ok;
}

// Takes an address that already names a service apart, without asking the server. What follows the
// services path is the name, less its last part if that is a service type: in "Maps/Roads/X" the
// name is "Maps/Roads" when X is a type, otherwise all of it. Without the services path in the
// address it returns false and leaves entry untouched.
bool CListServices::SingleServiceEntry(const TXString& serverURL, SServiceEntry& entry) {
  const std::string url = serverURL.GetStdString();
  const size_t at = url.find(kServicesPath);
  if (at == std::string::npos) return false;
  std::string name = url.substr(at + std::strlen(kServicesPath));
  entry.url = serverURL;
  entry.type = kMapServer;
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    const int type = SServiceRef::TypeFromName(T(name.substr(slash + 1)));
    // The range test relies on the order of the type constants, with kMapServer the lowest and
    // kWMS the highest of the known kinds. When the last part is no known kind, the type stays
    // kMapServer.
    if (type >= kMapServer && type <= kWMS) {
      entry.type = type;
      name.resize(slash);
    }
  }
  entry.name = T(name);
  entry.title = entry.name;
  return true;
}

// Returns -1 for text that is not JSON, 0 for JSON that is no directory, such as an error object,
// and 1 for a directory. Folders and services are appended to what the vectors already hold.
int CListServices::ReadDirectory(const std::string& text, const TXString& serverURL, std::vector<TXString>& folders,
                                 std::vector<SServiceEntry>& services, TLogger* logger) {
  Json::Value answer;
  if (!ParseJSON(text, answer)) return -1;
  if (!answer.isObject() || (!answer.isMember("folders") && !answer.isMember("services"))) return 0;
  // Folders and services have separate try blocks, so a bad folder element costs the rest of the
  // folders but none of the services.
  try {
    for (const Json::Value& folder : answer["folders"]) folders.push_back(T(ElementText(folder)));
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  try {
    for (const Json::Value& service : answer["services"]) {
      // An element lacking its name or type is skipped. One whose name or type is not text throws
      // instead and ends the list, keeping the entries before it.
      if (!service.isMember("name") || !service.isMember("type")) continue;
      SServiceEntry entry;
      entry.name = T(RequiredText(service, "name"));
      entry.title = entry.name;
      const std::string type = RequiredText(service, "type");
      entry.type = SServiceRef::TypeFromName(T(type));
      // The directory gives names with their folder, as in "Maps/Roads", so the folder being read
      // is not added. The type goes in as the server spelled it, which gives a service of an
      // unknown kind an address too.
      entry.url = serverURL + TXString(kServicesPath) + entry.name + TXString("/") + T(type);
      services.push_back(entry);
    }
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  return 1;
}

// Tries three ways in turn: an address that names one service, the walk through the REST directory
// from its root folder, and last the address itself as a WMS server.
bool CListServices::ListServices(const TXString& serverURL, std::vector<SServiceEntry>& services) {
  services.clear();
  SServiceEntry single;
  if (SingleServiceEntry(serverURL, single)) {
    services.push_back(single);
    return true;
  }
  bool result = false;
  // Folders already asked for are not asked again (a server may list a
  // folder inside itself), and the walk has a bound on depth and count.
  std::set<std::string> visited;
  // The empty name stands for the root folder. Taking from the back makes the walk depth first,
  // beginning with the folder listed last.
  std::vector<TXString> stack{TXString()};
  size_t asked = 0;
  while (!stack.empty()) {
    const TXString folder = stack.back();
    stack.pop_back();
    if (!visited.insert(folder.GetStdString()).second) continue;
    // The depth is tested first, so a folder that is too deep does not use up one of the
    // kMaxCrawlFolders requests. Past either limit the loop goes on only to empty the stack,
    // without asking the server.
    if (FolderDepth(folder) > kMaxFolderDepth || ++asked > kMaxCrawlFolders) continue;
    std::string answer;
    // A failed request ends the whole walk, and the services found so far stay. An answer that is
    // not JSON only skips its folder and leaves the result as it was.
    if (!Get(serverURL + TXString(kServicesPath) + folder, JSONParams(), answer)) break;
    std::vector<TXString> folders;
    const int read = ReadDirectory(answer, serverURL, folders, services, Logger());
    if (read < 0) continue;
    result = read > 0;
    stack.insert(stack.end(), folders.begin(), folders.end());
  }
  if (!result) {
    std::string answer;
    if (Get(serverURL, CapabilitiesParams(), answer) && ReadWMSLayers(answer, serverURL, services)) result = true;
  }
  return result;
}

// True means the answer was XML with a named root, not that it held any layers. Entries are
// appended to services.
bool CListServices::ReadWMSLayers(const std::string& answer, const TXString& serverURL,
                                  std::vector<SServiceEntry>& services) {
  TXString root;
  YCOMPtr<IXMLFile> xml = ReadXML(answer, root);
  if (!xml) return false;
  ListWMSLayers(xml.Get(), root + TXString("/Capability"), TXString(), serverURL, services, 0);
  return true;
}

// Reads four independent groups of values, each in its own try block, so an error in one leaves
// the others readable. A missing number or flag reads as 0 or false in JsonCpp and is no error.
// False is returned only for text that is not JSON.
bool CListServices::ReadServiceInfo(const std::string& text, SServiceInfo& info, TLogger* logger) {
  Json::Value answer;
  if (!ParseJSON(text, answer)) return false;
  try {
    info.wkid = answer["spatialReference"]["latestWkid"].asInt();
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  try {
    info.allowRasterFunction = answer["allowRasterFunction"].asBool();
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  try {
    const Json::Value& tiles = answer["tileInfo"];
    info.tileRows = tiles["rows"].asInt();
    info.tileCols = tiles["cols"].asInt();
    info.tileDPI = tiles["dpi"].asInt();
    // A service without tileInfo stops here: its rows, cols and dpi have read as 0, and the
    // missing format then throws, so the tile fields below keep what they held. Exactly "JPEG"
    // gives 1, any other text 2.
    info.tileFormat = RequiredText(tiles, "format") == "JPEG" ? 1 : 2;
    info.compressionQuality = tiles["compressionQuality"].asInt();
    // Index 0 holds y and index 1 holds x; code that reads the origin must keep to this order.
    info.tileOrigin[0] = tiles["origin"]["y"].asDouble();
    info.tileOrigin[1] = tiles["origin"]["x"].asDouble();
    info.tileWidth = info.tileHeight = 256;
    info.tileWkid = tiles["spatialReference"]["latestWkid"].asInt();
    // 102100 is Esri's own number for Web Mercator and 3857 the EPSG number for the same system,
    // so later comparisons need to know just one.
    if (info.tileWkid == 102100) info.tileWkid = 3857;
    // Emptied before filling, so a record that is read into twice does not hold its levels twice.
    info.lods.clear();
    for (const Json::Value& lod : tiles["lods"])
      info.lods.push_back({lod["level"].asInt(), lod["resolution"].asDouble(), lod["scale"].asDouble()});
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  try {
    for (const Json::Value& layer : answer["layers"]) {
      SServiceLayer entry;
      // An entry is appended only once both members are read. A layer whose name is not text ends
      // the list, and the layers before it stay.
      entry.id = entry.id2 = layer["id"].asInt();
      entry.name = T(RequiredText(layer, "name"));
      info.layers.push_back(entry);
    }
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  return true;
}

// For a WMS service or a failed request info is left exactly as the caller passed it, so its
// starting values should already be meaningful.
void CListServices::GetServiceInfo(const SServiceRef& service, SServiceInfo& info) {
  if (service.GetType() == kWMS) return;
  std::string answer;
  if (!Get(service.GetURL(), JSONParams(), answer)) return;
  ReadServiceInfo(answer, info, Logger());
}

// Missing texts become empty and do not fail the read: even an answer without documentInfo yields
// a record with the service's name, type and address. Most texts come from documentInfo; the
// snippet and the licence text stand at the top level of the answer.
bool CListServices::ReadServiceDescription(const std::string& text, const SServiceRef& service, SItemInfo& item,
                                           TLogger* logger) {
  Json::Value answer;
  if (!ParseJSON(text, answer)) return false;
  try {
    item.id = service.GetName();
    item.title = GetDocumentInfoValue(answer, "Title");
    item.owner = GetDocumentInfoValue(answer, "Author");
    item.type = service.GetType();
    item.accessInformation = GetDocumentInfoValue(answer, "Subject");
    item.contentStatus = GetDocumentInfoValue(answer, "Category");
    item.typeKeywords = GetDocumentInfoValue(answer, "Keywords");
    item.snippet = TextMember(answer, "description");
    item.description = GetDocumentInfoValue(answer, "Comments");
    item.licenseInfo = TextMember(answer, "copyrightText");
    item.url = service.GetURL();
    // A fixed relative path and not taken from the answer, so it says nothing about whether the
    // service has a picture.
    item.thumbnail = TXString("info/thumbnail");
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  return true;
}

// Expects a new record: owner, typeKeywords and description are built by appending, so a used one
// would keep its old text in front.
bool CListServices::ReadWMSDescription(const std::string& answer, const SServiceRef& service, SItemInfo& item) {
  TXString root;
  YCOMPtr<IXMLFile> xml = ReadXML(answer, root);
  if (!xml) return false;
  const TXString svc = root + TXString("/Service");
  item.id = service.GetName();
  item.type = kWMS;
  item.url = service.GetURL();
  static const char* const kContact[] = {
      "/ContactInformation/ContactPersonPrimary/ContactPerson",
      "/ContactInformation/ContactPersonPrimary/ContactOrganization",
      "/ContactInformation/ContactElectronicMailAddress", "/ContactInformation/ContactVoiceTelephone"};
  // The bound must match the number of paths in kContact. A separator goes before every part but
  // the first, even when parts are empty, so the owner text has three separators whatever the
  // server filled in.
  for (size_t i = 0; i < 4; ++i) {
    if (i) item.owner += TXString("<br> ");
    item.owner += Value(xml.Get(), svc + TXString(kContact[i]));
  }
  item.accessInformation = Value(xml.Get(), svc + TXString("/Name"));
  item.contentStatus = Value(xml.Get(), svc + TXString("/Title"));
  for (size_t i = 0;; ++i) {
    const TXString keyword = Value(xml.Get(), Indexed(svc + TXString("/KeywordList"), "Keyword", i));
    if (keyword.IsEmpty()) break;
    if (i) item.typeKeywords += TXString(", ");
    item.typeKeywords += keyword;
  }
  item.snippet = Value(xml.Get(), svc + TXString("/Abstract"));
  item.licenseInfo = Value(xml.Get(), svc + TXString("/AccessConstraints"));
  // The title and the description come from the layer named like the service; the title of the
  // server as a whole went into contentStatus above. If no layer matches, the item's title stays
  // empty.
  FillWMSLayerDetails(xml.Get(), root + TXString("/Capability"), service.GetName(), item, 0);
  return true;
}

// The record is reset first, so after any failure the caller sees an empty one and not the
// previous service's data.
void CListServices::GetServiceDescription(const SServiceRef& service, SItemInfo& item) {
  item = SItemInfo();
  std::string answer;
  if (service.GetType() == kWMS) {
    if (Get(service.GetURL(), CapabilitiesParams(), answer)) {
      SItemInfo read;
      if (ReadWMSDescription(answer, service, read)) item = read;
    }
    return;
  }
  // Only the four service kinds of a directory describe themselves in JSON;
  // a service of an unknown kind keeps the new record.
  if (service.GetType() < kMapServer || service.GetType() >= kWMS) return;
  if (!Get(service.GetURL(), JSONParams(), answer)) return;
  ReadServiceDescription(answer, service, item, Logger());
}

// True means the text was JSON; an answer without a list of functions is a valid one with no
// names. Names are appended, and the caller does the clearing.
bool CListServices::ReadRasterFunctions(const std::string& text, std::vector<TXString>& names, TLogger* logger) {
  Json::Value answer;
  if (!ParseJSON(text, answer)) return false;
  try {
    if (!answer.isObject() || !answer.isMember("rasterFunctionInfos")) return true;
    for (const Json::Value& function : answer["rasterFunctionInfos"])
      if (function.isObject() && function.isMember("name")) names.push_back(T(function["name"].asString()));
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  return true;
}

void CListServices::GetRasterFunctions(const SServiceRef& service, std::vector<TXString>& names) {
  names.clear();
  if (service.GetType() == kWMS) return;
  std::string answer;
  if (!Get(service.GetURL() + TXString("/rasterFunctionInfos"), JSONParams(), answer)) return;
  ReadRasterFunctions(answer, names, Logger());
}

// ---- The portal configuration ----

namespace {

// Guards the configuration, which all instances share, on whatever thread they run. It is not
// recursive, so code that holds it must not call PortalConfiguration().
std::mutex gPortalConfigurationLock;
SPortalConfiguration gPortalConfiguration;

}  // namespace

void CListServices::LoadPortalConfiguration() {
  std::lock_guard<std::mutex> lock(gPortalConfigurationLock);
  // The files are found through the host, which a download worker may not
  // call (its calls race the host's own thread): a worker reads nothing and
  // the host's thread's next construction loads.
  if (!gPortalConfiguration.basemaps.IsEmpty() || !CWebContext::OnHostThread()) return;
  // Found as the server list finds its file, in the standard folder's copies.
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file;
  YCOMPtr<Yardlow::Filing::IApplicationFolders> folders =
      QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
  // The host returns the file as a raw pointer, which the smart pointer takes over only when the
  // call succeeded and gave one.
  Yardlow::Filing::IFileIdentifier* found = nullptr;
  bool inUserFolder = false;
  if (folders &&
      folders->FindFileInStandardFolders(20, TXString("EsriConfigFile.xml"), &found, &inUserFolder) ==
          Yardlow::Filing::kFilingOK &&
      found)
    file.Attach(found);
  YCOMPtr<IXMLFile> xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!file || !xml || xml->ReadFile(file.Get()) != 0) return;
  // Each row ties a path in the file to the field it fills, so a further setting needs a field and
  // a row here. A path the file lacks leaves its field empty. Because an empty basemaps entry
  // counts as not loaded, a file without it is read again at the next construction on the host's
  // thread.
  SPortalConfiguration& c = gPortalConfiguration;
  struct Row {
    const char* path;
    TXString* value;
  } rows[] = {
      {"Config/Maps/Basemaps", &c.basemaps},
      {"Config/Maps/LivingAtlas", &c.livingAtlas},
      {"Config/Dir/Search", &c.search},
      {"Config/Dir/CommunityGroups", &c.communityGroups},
      {"Config/Dir/ContentGroups", &c.contentGroups},
      {"Config/Dir/ContentItems", &c.contentItems},
      {"Config/Services/ListContent", &c.listContent},
      {"Config/Services/ListLivingAtlas", &c.listLivingAtlas},
      {"Config/Types/TypeList", &c.typeList},
  };
  for (const Row& r : rows) *r.value = Value(xml.Get(), TXString(r.path));
}

// Returns a copy made under the lock, so the caller can go on using it while another thread resets
// or loads the configuration.
SPortalConfiguration CListServices::PortalConfiguration() {
  std::lock_guard<std::mutex> lock(gPortalConfigurationLock);
  return gPortalConfiguration;
}

// Emptying basemaps is what makes the next construction on the host's thread read the file again.
// Objects that already exist do not reload; until then they see empty settings.
void CListServices::ResetPortalConfiguration() {
  std::lock_guard<std::mutex> lock(gPortalConfigurationLock);
  gPortalConfiguration = SPortalConfiguration();
}

// ---- Portal content ----

int32_t CListServices::ItemTypeFromName(const std::string& type) {
  const TXString t = T(type);
  // A web map counts as a map service. Types not named here become kServiceNone, which
  // ParseSearchResults uses to leave an item out.
  if (t.EqualNoCase(TXString("Map Service")) || t.EqualNoCase(TXString("Web Map"))) return kMapServer;
  if (t.EqualNoCase(TXString("Image Service"))) return kImageServer;
  if (t.EqualNoCase(TXString("Feature Service"))) return kFeatureServer;
  return kServiceNone;
}

// Appends to items and returns whether this call added any: with 5 items before and 3 results, one
// of them of an unsupported type, it ends with 7 and returns true. The total is the portal's own
// count of hits, so it can exceed what is appended.
bool CListServices::ParseSearchResults(const std::string& text, std::vector<SItemInfo>& items, size_t& total,
                                       TLogger* logger) {
  Json::Value answer;
  if (!ParseJSON(text, answer)) return false;
  const size_t before = items.size();
  try {
    // The step through uint32_t keeps a negative count within 32 bits: -1 becomes 4294967295 on a
    // 64-bit build too.
    total = size_t(uint32_t(answer["total"].asInt()));
    for (const Json::Value& result : answer["results"]) {
      SItemInfo item;
      // The id and the type are required, the other texts optional. A result lacking one of the
      // two ends the page, and the items before it stay.
      item.id = T(RequiredText(result, "id"));
      item.title = TextMember(result, "title");
      item.owner = TextMember(result, "owner");
      item.accessInformation = TextMember(result, "accessInformation");
      item.contentStatus = TextMember(result, "contentStatus");
      item.snippet = TextMember(result, "snippet");
      item.description = TextMember(result, "description");
      item.licenseInfo = TextMember(result, "licenseInfo");
      item.url = TextMember(result, "url");
      item.thumbnail = TextMember(result, "thumbnail");
      item.type = ItemTypeFromName(RequiredText(result, "type"));
      std::string keywords;
      for (const Json::Value& k : result["typeKeywords"]) {
        if (!k.isString()) throw std::runtime_error("a type keyword that is not a text");
        if (!keywords.empty()) keywords += ", ";
        keywords += k.asString();
      }
      item.typeKeywords = T(keywords);
      if (item.type != kServiceNone) items.push_back(item);
    }
  } catch (const std::exception& e) {
    LogError(logger, e);
  }
  return items.size() > before;
}

// An empty token is left out altogether, so a user who is not signed in sends a plain request.
TParams CListServices::PortalParams() const {
  TParams params = JSONParams();
  const TXString token = fContext ? fContext->GetToken() : TXString();
  if (!token.IsEmpty()) params[TXString("token")] = token;
  return params;
}

TParams CListServices::PageParams(const TXString& query, size_t start, size_t count) const {
  TParams params = PortalParams();
  // Callers count from 0 and the portal from 1: start 20 with count 10 asks for start=21 and
  // num=10.
  params[TXString("start")] = TXString(std::to_string(start + 1));
  params[TXString("num")] = TXString(std::to_string(count));
  params[TXString("sortOrder")] = TXString("desc");
  params[TXString("q")] = query;
  return params;
}

// An item's address: the portal, then the items path and the item's id.
// The data request puts a "/" before the items path, the thumbnail none;
// the configured path is written for both forms.
TXString CListServices::ItemAddress(const TXString& itemId, const char* lead, const char* tail) const {
  const std::string portal = fContext ? fContext->GetPortalURL().GetStdString() : std::string();
  return T(portal + lead + PortalConfiguration().contentItems.GetStdString() + "/" + itemId.GetStdString() + tail);
}

// Turns a group query from the configuration into group ids. No page size is sent, so the portal's
// default limits how many groups come back. False, for a failed request as well as for no hits,
// makes the callers stop with an empty list.
bool CListServices::FindGroupIds(CCurlRequest& request, const TXString& query, std::vector<TXString>& ids) {
  TParams params = PortalParams();
  params[TXString("q")] = query;
  std::string text;
  Json::Value answer;
  const TXString portal = fContext ? fContext->GetPortalURL() : TXString();
  if (Get(request, portal + PortalConfiguration().communityGroups, params, text) && ParseJSON(text, answer)) {
    try {
      for (const Json::Value& group : answer["results"]) {
        const std::string text = group["id"].asString();
        if (!text.empty()) ids.push_back(T(text));
      }
    } catch (const std::exception& e) {
      LogError(Logger(), e);
    }
  }
  return !ids.empty();
}

// Replaces the item's address with that of the first base layer in its web map data. On any
// failure the item keeps the address from the search.
void CListServices::ResolveWebMapBaseLayer(CCurlRequest& request, SItemInfo& item) {
  std::string text;
  Json::Value answer;
  if (!Get(request, ItemAddress(item.id, "/", "/data"), PortalParams(), text) || !ParseJSON(text, answer)) return;
  try {
    // Members missing along this chain read as null, so whichever step is absent, the test below
    // catches it; a step of the wrong kind throws and ends in the same handler.
    const Json::Value& url = answer["baseMap"]["baseMapLayers"][0]["url"];
    if (!url.isString()) throw std::runtime_error("the web map has no base layer address");
    item.url = T(url.asString());
  } catch (const std::exception& e) {
    LogError(Logger(), e);
  }
}

// Works in three stages: the configured query finds the groups, each group is searched for its
// items, and each item's data is fetched for its base layer. The page applies to each group, so
// two groups with count 10 can give 20 items. When no group is found, total keeps the caller's
// value.
void CListServices::ListBasemapGallery(std::vector<SItemInfo>& items, size_t start, size_t count, size_t& total) {
  items.clear();
  const SPortalConfiguration c = PortalConfiguration();
  CCurlRequest request(fContext);
  std::vector<TXString> groups;
  if (!FindGroupIds(request, c.basemaps, groups)) return;
  const TXString portal = fContext ? fContext->GetPortalURL() : TXString();
  for (const TXString& group : groups) {
    std::string text;
    if (!Get(request, portal + c.search, PageParams(TXString("group:") + group + c.typeList, start, count), text))
      continue;
    if (ParseSearchResults(text, items, total, Logger()))
      for (SItemInfo& item : items) ResolveWebMapBaseLayer(request, item);
  }
}

// Only the signed-in user's own items name servers of the portal's own: a
// public gallery or atlas item may name any host, and the token must not go
// there.
void CListServices::TrustReportedHosts(const std::vector<SItemInfo>& items) const {
  if (!fContext) return;
  const TXString user = fContext->GetPortalUserName();
  // A result without an owner has an empty owner text, which would equal the empty name of a user
  // who is not signed in; leaving here prevents that match.
  if (user.IsEmpty()) return;
  for (const SItemInfo& item : items)
    if (!item.url.IsEmpty() && item.owner == user) fContext->AddTokenHost(item.url);
}

void CListServices::SearchMyContent(const TXString& text, std::vector<SItemInfo>& items, size_t start, size_t count,
                                    size_t& total) {
  items.clear();
  const SPortalConfiguration c = PortalConfiguration();
  const TXString user = fContext ? fContext->GetPortalUserName() : TXString();
  // For the text "roads", a configured filter F and the user U the query reads "roads (F)
  // (owner:U)", so the portal does the filtering and its total fits the pages.
  const TXString query = text + TXString(" (") + c.listContent + TXString(") (owner:") + user + TXString(")");
  CCurlRequest request(fContext);
  std::string answer;
  const TXString portal = fContext ? fContext->GetPortalURL() : TXString();
  if (Get(request, portal + c.search, PageParams(query, start, count), answer))
    ParseSearchResults(answer, items, total, Logger());
  // Runs after a failed request too; items is then empty and nothing is added.
  TrustReportedHosts(items);
}

// Unlike the basemap gallery, the group goes into the address and the query carries the typed text
// with the configured filter. Results of the groups are appended one after another, each with its
// own page of start and count.
void CListServices::SearchLivingAtlas(const TXString& text, std::vector<SItemInfo>& items, size_t start,
                                      size_t count, size_t& total) {
  items.clear();
  const SPortalConfiguration c = PortalConfiguration();
  CCurlRequest request(fContext);
  std::vector<TXString> groups;
  if (!FindGroupIds(request, c.livingAtlas, groups)) return;
  const TXString portal = fContext ? fContext->GetPortalURL() : TXString();
  const TXString query = text + TXString(" (") + c.listLivingAtlas + TXString(")");
  for (const TXString& group : groups) {
    std::string answer;
    if (Get(request, portal + c.contentGroups + TXString("/") + group + TXString("/search"),
            PageParams(query, start, count), answer))
      ParseSearchResults(answer, items, total, Logger());
  }
}

// The thumbnail is the name a search result gave for the item; the picture is fetched as raw bytes
// from the item's info folder, with the token if there is one.
bool CListServices::DownloadItemThumbnail(const TXString& itemId, const TXString& thumbnail,
                                          std::vector<char>& bytes) {
  bytes.clear();
  CCurlRequest request(fContext);
  const std::string tail = "/info/" + thumbnail.GetStdString();
  return request.Execute(ItemAddress(itemId, "", tail.c_str()), PortalParams(), nullptr, bytes).ok;
}

// The result is empty unless the item's data names a raster function. Each level is tested before
// it is entered, so an item without a rendering rule is an ordinary case and not logged as an
// error.
void CListServices::GetItemRasterFunction(const TXString& itemId, TXString& rasterFunction) {
  rasterFunction.Clear();
  std::string text;
  Json::Value answer;
  if (!Get(ItemAddress(itemId, "/", "/data"), PortalParams(), text) || !ParseJSON(text, answer)) return;
  try {
    if (answer.isObject() && answer.isMember("renderingRule") && answer["renderingRule"].isObject() &&
        answer["renderingRule"].isMember("rasterFunction"))
      rasterFunction = T(answer["renderingRule"]["rasterFunction"].asString());
  } catch (const std::exception& e) {
    LogError(Logger(), e);
  }
}

}  // namespace ESRI::Data

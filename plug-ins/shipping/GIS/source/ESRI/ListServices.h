// What a map server offers: the services of an ArcGIS REST directory (the
// folders crawled as JSON) or of a WMS server (its capabilities document
// read through the host's XML service), what a service says of its spatial
// reference, tiling and layers, its description for the details page and an
// image service's raster functions. Objects are short-lived: made for one or
// a few questions on a web context, on the host's thread or, for the
// service facts, on a download worker with its own context.
//
// The answers are read by static readers over the answer's text, so that
// the readers are tried on their own (tests, fuzzing) without a server.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "ESRI/ServersList.h"
#include "ESRI/WebContext.h"

namespace YDFC::Tools {
class CGenericLogger;
}

namespace ESRI::Data {

class CCurlRequest;

struct SServiceEntry {
  TXString url;
  TXString name;
  TXString title;
  int32_t type = kServiceNone;
};

struct SLevelOfDetail {
  int32_t level = 0;
  double resolution = 0;
  double scale = 0;
};

struct SServiceLayer {
  int32_t id = 0;
  TXString name;
  int32_t id2 = 0;  // the "id" once more; nothing reads it
  std::vector<int32_t> list;  // never filled
};

struct SServiceInfo {
  int32_t wkid = 3857;
  bool allowRasterFunction = false;
  int32_t tileRows = 0;
  int32_t tileCols = 0;
  int32_t tileDPI = 0;
  int32_t tileFormat = 1;  // 1 JPEG, 2 any other format
  int32_t compressionQuality = 0;
  double tileOrigin[2] = {1e100, 1e100};  // y, x
  int32_t tileWidth = 0;
  int32_t tileHeight = 0;
  int32_t tileWkid = 3857;
  std::vector<SLevelOfDetail> lods;
  std::vector<SServiceLayer> layers;
};

struct SItemInfo {
  TXString id;
  TXString title;
  TXString owner;
  int32_t type = kServiceNone;
  TXString accessInformation;
  TXString contentStatus;
  TXString typeKeywords;
  TXString snippet;
  TXString description;
  TXString licenseInfo;
  TXString url;
  TXString thumbnail;
};

// An XML text in memory handed to the host's XML reader; the text is not
// owned and is never written.
class CLocalXMLBuffer : public Yardlow::Filing::IXMLFileIOBuffer {
 public:
  explicit CLocalXMLBuffer(const std::string& text) : fText(text) {}
  ~CLocalXMLBuffer() override = default;
  Yardlow::Filing::YDError GetDataSize(size_t& size) override;
  // The buffer's third operation; the XML service reaches it through the
  // interface's slot of that place, which other buffers of the SDK name
  // GetData.
  Yardlow::Filing::YDError CopyDataInto(void* destination, size_t count);
  Yardlow::Filing::YDError GetData(void* destination, size_t count) override {
    return CopyDataInto(destination, count);
  }
  Yardlow::Filing::YDError SetData(const void*, size_t) override;

 private:
  const std::string& fText;
};

// Bounds of the walks over what a server answers: a directory whose folders
// name each other, or grow without end, and a layer tree nested without end
// would otherwise keep the host's thread (or the stack) for ever.
inline constexpr size_t kMaxCrawlFolders = 1000;
inline constexpr int kMaxFolderDepth = 16;
inline constexpr int kMaxWMSLayerDepth = 32;

// The portal's paths and query texts, from "EsriConfigFile.xml" (read once
// per process, once its base-map query is not empty).
struct SPortalConfiguration {
  TXString basemaps, livingAtlas, search, communityGroups, contentGroups, contentItems, listContent,
      listLivingAtlas, typeList;
};

class CListServices {
 public:
  using TLogger = YDFC::Tools::CGenericLogger;

  explicit CListServices(CWebContext* context);
  virtual ~CListServices();

  bool ListServices(const TXString& serverURL, std::vector<SServiceEntry>& services);
  void GetServiceInfo(const SServiceRef& service, SServiceInfo& info);
  void GetServiceDescription(const SServiceRef& service, SItemInfo& item);
  void GetRasterFunctions(const SServiceRef& service, std::vector<TXString>& names);

  // The portal's content: the base-map gallery, the user's own items and
  // the Living Atlas, a page (start from 0, count) at a time.
  void ListBasemapGallery(std::vector<SItemInfo>& items, size_t start, size_t count, size_t& total);
  void SearchMyContent(const TXString& text, std::vector<SItemInfo>& items, size_t start, size_t count,
                       size_t& total);
  void SearchLivingAtlas(const TXString& text, std::vector<SItemInfo>& items, size_t start, size_t count,
                         size_t& total);
  bool DownloadItemThumbnail(const TXString& itemId, const TXString& thumbnail, std::vector<char>& bytes);
  void GetItemRasterFunction(const TXString& itemId, TXString& rasterFunction);

  // Reads "EsriConfigFile.xml" while the base-map query is empty (on the
  // host's thread only: workers make no host calls).
  static void LoadPortalConfiguration();
  static SPortalConfiguration PortalConfiguration();
  static void ResetPortalConfiguration();  // for tests

  // A search answer's items of the four known kinds, appended; false when
  // nothing was appended.
  static bool ParseSearchResults(const std::string& answer, std::vector<SItemInfo>& items, size_t& total,
                                 TLogger* logger);
  static int32_t ItemTypeFromName(const std::string& type);

  // The address of one service: its entry, or false for a server address.
  static bool SingleServiceEntry(const TXString& serverURL, SServiceEntry& entry);

  // The readers. A directory answer: -1 when it is not JSON, 0 when it has
  // neither "folders" nor "services", 1 otherwise; folders and services
  // appended in the answer's order.
  static int ReadDirectory(const std::string& answer, const TXString& serverURL, std::vector<TXString>& folders,
                           std::vector<SServiceEntry>& services, TLogger* logger);
  static bool ReadServiceInfo(const std::string& answer, SServiceInfo& info, TLogger* logger);
  static bool ReadServiceDescription(const std::string& answer, const SServiceRef& service, SItemInfo& item,
                                     TLogger* logger);
  static bool ReadRasterFunctions(const std::string& answer, std::vector<TXString>& names, TLogger* logger);
  // A capabilities document: false when the host cannot read it or its root
  // has no name.
  static bool ReadWMSLayers(const std::string& answer, const TXString& serverURL,
                            std::vector<SServiceEntry>& services);
  static bool ReadWMSDescription(const std::string& answer, const SServiceRef& service, SItemInfo& item);

 private:
  bool Get(const TXString& url, const TParams& params, std::string& answer);
  bool Get(CCurlRequest& request, const TXString& url, const TParams& params, std::string& answer);
  TParams PortalParams() const;
  TParams PageParams(const TXString& query, size_t start, size_t count) const;
  bool FindGroupIds(CCurlRequest& request, const TXString& query, std::vector<TXString>& ids);
  void ResolveWebMapBaseLayer(CCurlRequest& request, SItemInfo& item);
  // The hosts of the service addresses of the signed-in user's own items
  // among these may receive the portal's token.
  void TrustReportedHosts(const std::vector<SItemInfo>& items) const;
  TXString ItemAddress(const TXString& itemId, const char* lead, const char* tail) const;
  TLogger* Logger();

  CWebContext* fContext;
  std::shared_ptr<TLogger> fLogger;
};

}  // namespace ESRI::Data

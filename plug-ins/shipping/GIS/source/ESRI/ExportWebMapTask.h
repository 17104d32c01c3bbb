// A map picture of a rectangle from one map service: a WMS 1.3.0 GetMap, an
// ArcGIS map service's "/export", an image service's "/exportImage", or one
// tile; as raw bytes or as an image object of the active document.
#pragma once

#include <json/json.h>

#include <functional>
#include <vector>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "ESRI/CurlRequest.h"
#include "ESRI/ServersList.h"
#include "HostDrawing.h"
#include "ydfc/math/YDPoint2D.h"

namespace ESRI::Data {

struct SMapAreaSource {
  std::function<YDFC::Math::YDPoint2D()> corner1;
  std::function<YDFC::Math::YDPoint2D()> corner2;
  std::function<TXString()> wkt;
  std::function<int()> epsg;
};

// The JSON value on one line, without the final line feed.
TXString ToCompactJson(const Json::Value& value);

class CExportWebMapTask {
 public:
  explicit CExportWebMapTask(CWebContext* context);
  virtual ~CExportWebMapTask();

  void SetImageSize(int width, int height);
  KDObjectHandle CreateImageObject(const SServiceRef& service, const SMapAreaSource& area, int compressionQuality,
                                   const TXString& rasterFunction);
  bool DownloadImage(const SServiceRef& service, const SMapAreaSource& area, int compressionQuality,
                     const TXString& rasterFunction, std::vector<char>& bytes);
  bool DownloadTileImage(const SServiceRef& service, int level, int row, int column, std::vector<char>& bytes);
  const TXString& GetErrorText() const { return fErrorText; }

  // The address and parameters of the picture request (tests see them).
  void BuildRequest(const SServiceRef& service, const SMapAreaSource& area, int compressionQuality,
                    const TXString& rasterFunction, TXString& address, TParams& params) const;

 private:
  CWebContext* fContext;
  int fWidth = 600;
  int fHeight = 400;
  CCurlRequest fRequest;
  TXString fErrorText;
  YCOMPtr<IHostImageFiles> fImageService;
};

}  // namespace ESRI::Data

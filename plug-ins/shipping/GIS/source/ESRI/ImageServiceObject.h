// The geo-image: a path object that fills an area of a georeferenced
// drawing with a map picture of an online service, downloaded anew on each
// regeneration, placed along the map grid and clipped to the path (with its
// holes). Problems are written into the object as a message text.
#pragma once

#include <vector>

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/tools/CProgressDlg.h"

namespace ESRI {

class CObjImageService_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t objectTypeID) override;

  // A message text of a key of "ESRIExtension" at the top left of the area:
  // lines joined with "\r", as wide as the area; null when the text is empty.
  static KDObjectHandle CreateMessageText(const char* key, const std::vector<YDFC::Math::YDPoint2D>& area);

 private:
  // Returns the message key ("" on success).
  const char* DownloadImage(KDObjectHandle object);
  bool OnDownloadProgress(bool starting, int64_t total, int64_t done);

  struct SGeoimageRequest {
    double matrix[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};
    std::vector<YDFC::Math::YDPoint2D> path;
    std::vector<std::vector<YDFC::Math::YDPoint2D>> holes;
    int32_t resolution = 1024;
    int32_t compressionQuality = 72;
    double width = 0, height = 0;
    double frameAngle = 0;  // degrees: the picture's x axis runs at minus this angle
    YDFC::Math::YDPoint2D frameOrigin;
    YDFC::Math::YDPoint2D corner1, corner2;
    TXString wkt;
    int32_t epsg = 0;
  } fRequest;
  YDFC::Tools::CProgressDlg fProgress;
  bool fStarted = false;
};

class CExtObjImageService : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjImageService(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;

 private:
  TXString fUniversalName;
};

}  // namespace ESRI

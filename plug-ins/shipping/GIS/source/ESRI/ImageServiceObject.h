// The geo-image: a path object that fills an area of a georeferenced
// drawing with a map picture of an online service, downloaded anew on each
// regeneration, placed along the map grid and clipped to the path (with its
// holes). Problems are written into the object as a message text.
#pragma once

#include <memory>
#include <vector>

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"
#include "ydfc/tools/CProgressDlg.h"

namespace ESRI {

namespace Data {
class CCoordinateSystem;
}

class CObjImageService_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;
  int32_t OnRecalculate() override;
  int32_t OnInitProperties(int32_t objectTypeID) override;

  // A message text of a key of "ESRIExtension" at the top left of the area:
  // lines joined with "\r", as wide as the area; null when the text is empty.
  static KDObjectHandle CreateMessageText(const char* key, const std::vector<YDFC::Math::YDPoint2D>& area);

 private:
  // The working record of one regeneration.
  struct SGeoimageRequest {
    YDFC::Math::YDTransformMatrix objectMatrix;  // the object's entity matrix
    YDFC::Math::YDPolygon2D path;                // object coordinates
    std::vector<YDFC::Math::YDPolygon2D> holes;  // object coordinates
    YDFC::Math::YDPolygon2D frameArea;           // the outline the frame is taken around
    int32_t resolution = 1024;                   // picture width in pixels
    int32_t compressionQuality = 72;
    double width = 0, height = 0;              // the frame in document units
    YDFC::Math::YDTransformMatrix frameRotation;  // the frame's turn onto the map grid
    YDFC::Math::YDPoint2D frameOrigin;          // the frame's top left, object coordinates
    YDFC::Math::YDPoint2D corner1, corner2;     // opposite corners, the document's coordinate system
    TXString wkt;
    int32_t epsg = 0;
    std::shared_ptr<Data::CCoordinateSystem> coordinateSystem;  // of the object's layer
  };

  // Returns the message key ("" on success).
  const char* DownloadImage(KDObjectHandle object, const SGeoimageRequest& request);
  // The progress of one download; started is that download's flag.
  bool OnDownloadProgress(bool& started, bool starting, int64_t total, int64_t done);
  // The features' points from the document's coordinate system into the
  // object's own coordinates.
  static void ToObjectCoordinates(const SGeoimageRequest& request, std::vector<double>& xs, std::vector<double>& ys);

  // The object's own account has the progress dialog made with the sink;
  // the progress dialog's account, the class's own, gives it only
  // a default constructor and one taking a style value: that holds, and the
  // dialog is made by default (style 0).
  YDFC::Tools::CProgressDlg fProgress;
};

class CExtObjImageService : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  explicit CExtObjImageService(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  // "ServerURL" defaults to the "MapServerURL" setting.
  bool OverrideParamDefault(bool metric, const void* paramEntry, TXString& out) override;
  // The provider hook is known to the map objects as CreateProviderSink;
  // the parametric extension, which declares it in its slot order and calls
  // it, names it CreateProvider, and that name holds.
  void CreateProvider() override;

 private:
  TXString fUniversalName;
};

}  // namespace ESRI

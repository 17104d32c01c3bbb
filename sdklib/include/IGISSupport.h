// The georeferencing service of the GIS module (IID_IGISSupport): reads and
// changes the georeferencing of the document or of chosen layers, converts
// between drawing, geographic and other coordinates, reports coordinate
// system facts, imports vector and raster data and serves the map-service
// objects. A new object per query, with an empty layer context (the
// document). Drawing points cross in the host's layout (WorldPt: y first);
// geographic positions are (latitude, longitude) pairs in degrees.
//
// Results: 0 success; 1 failure or declined; 2 not georeferenced or a
// conversion failed; 3 nothing imported; 4 no context or nothing stored;
// 15 an empty layer list.
#pragma once

#include <cstdint>
#include <vector>

#include "HostFiling.h"
#include "HostServices.h"
#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXGenericArray.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDMacros.h"

namespace Yardlow::Extension {

struct SGeoPosition {
  double lat = 0;
  double lon = 0;
};
static_assert(sizeof(SGeoPosition) == 16, "a geographic position is 16 bytes");

// A map service as the map-service objects describe it.
struct SMapServiceDescription {
  TXString url;
  TXString name;
  TXString type;            // "MapServer", "ImageServer", "GeocodeServer", "FeatureServer" or "WMS"
  TXString renderFunction;  // the one selected
  TXStringArray renderFunctions;
  int32_t width = 0;        // pixels; 0 takes the width on screen
  bool signedIn = false;
};

// What a map image download hands back.
struct SMapImageResult {
  WorldPt fourthCorner;
  double matrix[12] = {};
  WorldPt firstCorner;
  WorldPt thirdCorner;
  double width = 0;
  double height = 0;
  int32_t pixelWidth = 0;
};

// The chosen files, one reference held per element: a copy adds its own
// references, clearing (or the end of the array) gives them back.
class TFileIdentifierArray : public TXGenericArray<Yardlow::Filing::IFileIdentifier*> {
  using Base = TXGenericArray<Yardlow::Filing::IFileIdentifier*>;

 public:
  using Base::Base;
  TFileIdentifierArray(const TFileIdentifierArray& other) : Base(other) { AddReferences(); }
  TFileIdentifierArray& operator=(const TFileIdentifierArray& other) {
    if (this != &other) {
      Clear();
      Base::operator=(other);
      AddReferences();
    }
    return *this;
  }
  ~TFileIdentifierArray() override { Clear(); }
  void Clear() {
    for (size_t i = 0; i < GetSize(); ++i)
      if ((*this)[i]) (*this)[i]->Release();
    Base::Clear();
  }

 private:
  void AddReferences() {
    for (size_t i = 0; i < GetSize(); ++i)
      if ((*this)[i]) (*this)[i]->AddRef();
  }
};

class YD_EXPORT_TYPE IGISSupport : public IYDUnknown {
 public:
  virtual int32_t SetGISLayer(KDObjectHandle layer) = 0;
  virtual int32_t AddGISLayer(KDObjectHandle layer) = 0;
  virtual int32_t EditWithUI() = 0;
  virtual int32_t TransformLayerByGrid(const TXString& wkt, const TXString& gridFile) = 0;
  virtual int32_t SetGeoreferenced(bool on) = 0;
  virtual int32_t GetUseDoc(bool& out, bool force) = 0;
  virtual int32_t SetUseDoc(bool value, bool force) = 0;
  virtual int32_t GetGISOrigin(double& lat, double& lon, double& angNorth, bool force) = 0;
  virtual int32_t SetGISOrigin(double lat, double lon, double angNorth, bool force) = 0;
  virtual int32_t GetUseOrigin(bool& out, bool force) = 0;
  virtual int32_t SetUseOrigin(bool value, bool force) = 0;
  virtual int32_t GetTransfImage(bool& out) = 0;
  virtual int32_t GetProjectionName(TXString& out, bool force) = 0;
  virtual int32_t GetProjectionLocName(TXString& out, bool force) = 0;
  virtual int32_t SetProjectionName(const TXString& name, bool force) = 0;
  virtual int32_t GetProjectionParam(const TXString& name, TXString& value, bool force) = 0;
  virtual int32_t SetProjectionParam(const TXString& name, const TXString& value, bool force) = 0;
  virtual int32_t GetProjectionWKT(bool esriStyle, TXString& out) = 0;
  virtual int32_t GetProjectionProj4(bool esriStyle, TXString& out) = 0;
  virtual int32_t SetProjectionByEPSG(int32_t code) = 0;
  virtual int32_t GetCRSInfo(KDObjectHandle layer, int64_t& code, TXString& name, TXString& geographicName,
                             TXString& verticalName, TXString& unitName) = 0;
  virtual int32_t IsGeoreferenced(bool& out) = 0;
  virtual int32_t GetPointAtBearing(WorldPt& point, double bearing, double distance, bool force) = 0;
  virtual int32_t CRSCoordsToYD(const TXGenericArray<WorldPt>& in, const TXString& wkt, TXGenericArray<WorldPt>& out,
                                bool force) = 0;
  virtual int32_t GeogCoordsToYD(const TXGenericArray<SGeoPosition>& in, TXGenericArray<WorldPt>& out,
                                 bool force) = 0;
  virtual int32_t GeogCoordToYD(const SGeoPosition& in, WorldPt& out, bool force) = 0;
  virtual int32_t YDCoordsToGeog(const TXGenericArray<WorldPt>& in, TXGenericArray<SGeoPosition>& out,
                                 bool force) = 0;
  virtual int32_t YDCoordToGeog(const WorldPt& in, SGeoPosition& out, bool force, bool wgs84) = 0;
  virtual int32_t GetGreatCirclePoints(const WorldPt& start, const WorldPt& end, int32_t count,
                                       TXGenericArray<WorldPt>& out, double& distance, double& bearing,
                                       bool force) = 0;
  virtual int32_t FormatDMS(double angle, TXString& out, const TXString& positiveSuffix,
                            const TXString& negativeSuffix) = 0;
  virtual int32_t GetGeoRefXML(TXString& out, bool force) = 0;
  // Takes the array over: its references are released and it is emptied.
  virtual int32_t ImportShapefile(TFileIdentifierArray& files) = 0;
  virtual int32_t TransformOnPaste(KDObjectHandle sourceLayer, KDObjectHandle targetLayer,
                                   KDObjectHandle pasted) = 0;
  virtual int32_t ImportECW(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result,
                            bool png, int32_t warp) = 0;
  virtual int32_t GetECWInfo(Yardlow::Filing::IFileIdentifier* file, TXString& wkt, TXGenericArray<double>& geoTransform,
                             int64_t& width, int64_t& height, int64_t& warpedWidth, int64_t& warpedHeight) = 0;
  virtual int32_t GetGeoTIFFInfo(Yardlow::Filing::IFileIdentifier* file, TXString& wkt,
                                 TXGenericArray<double>& geoTransform, int64_t& width, int64_t& height,
                                 int64_t& warpedWidth, int64_t& warpedHeight) = 0;
  virtual int32_t ImportGeoTIFF(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result,
                                bool png, int32_t warp) = 0;
  virtual int32_t LookUpCRS(TXString& wkt, int64_t& code) = 0;
  virtual int32_t AssignLayerCRS(const std::vector<KDObjectHandle>& layers, const TXString& wkt, int32_t mode,
                                 bool keepCoordinates) = 0;
  virtual int32_t GetDefaultMapService(SMapServiceDescription& out) = 0;
  virtual int32_t SelectMapService(SMapServiceDescription& inOut) = 0;
  virtual int32_t DownloadMapImage(KDObjectHandle layer, double rotation, const WorldPt& corner1,
                                   const WorldPt& corner2, const SMapServiceDescription& service,
                                   SMapImageResult& out) = 0;
  virtual bool GetOriginInDrawing(double& x, double& y) = 0;

  // The names the map tools, the great circle and the graticule call these
  // operations by; the service's own names above are the operations.
  int32_t SetCurrentLayer(KDObjectHandle layer) { return SetGISLayer(layer); }
  int32_t AddLayer(KDObjectHandle layer) { return AddGISLayer(layer); }
  int32_t EditGeoreferencing() { return EditWithUI(); }
  int32_t GetCoordinateSystemInfo(KDObjectHandle layer, int64_t& code, TXString& name, TXString& geographicName,
                                  TXString& verticalName, TXString& unitName) {
    return GetCRSInfo(layer, code, name, geographicName, verticalName, unitName);
  }
  bool GetOriginInDocument(double& x, double& y) { return GetOriginInDrawing(x, y); }
  int32_t DocumentToGeographic(const WorldPt& in, SGeoPosition& out, bool force, bool wgs84) {
    return YDCoordToGeog(in, out, force, wgs84);
  }
  int32_t GeographicToDocument(const SGeoPosition& in, WorldPt& out, bool force) {
    return GeogCoordToYD(in, out, force);
  }
  int32_t GreatCirclePath(const WorldPt& start, const WorldPt& end, int32_t count, TXGenericArray<WorldPt>& out,
                          double& distance, double& bearing, bool force) {
    return GetGreatCirclePoints(start, end, count, out, distance, bearing, force);
  }
  int32_t FormatDegreesMinutes(double angle, TXString& out, const TXString& positiveSuffix,
                               const TXString& negativeSuffix) {
    return FormatDMS(angle, out, positiveSuffix, negativeSuffix);
  }
};

}  // namespace Yardlow::Extension

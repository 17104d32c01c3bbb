// The GIS support service: the georeferencing of the document or of the
// layers of its context, conversions, coordinate-system facts, the imports
// and the changes that carry drawing content along.
#pragma once

#include <memory>
#include <vector>

#include "IGISSupport.h"
#include "IYDUnknown.h"
#include "Data/GDALBase.h"
#include "Data/GeoRefData.h"
#include "Data/ObjectTransformer.h"

namespace Interface {

class CGISSupport : public YCOMImpl<Yardlow::Extension::IGISSupport>, public Data::CGDALBase {
 public:
  explicit CGISSupport(CallBackBlock*) {}
  ~CGISSupport() override = default;

  int32_t SetGISLayer(KDObjectHandle layer) override;
  int32_t AddGISLayer(KDObjectHandle layer) override;
  int32_t EditWithUI() override;
  int32_t TransformLayerByGrid(const TXString& wkt, const TXString& gridFile) override;
  int32_t SetGeoreferenced(bool on) override;
  int32_t GetUseDoc(bool& out, bool force) override;
  int32_t SetUseDoc(bool value, bool force) override;
  int32_t GetGISOrigin(double& lat, double& lon, double& angNorth, bool force) override;
  int32_t SetGISOrigin(double lat, double lon, double angNorth, bool force) override;
  int32_t GetUseOrigin(bool& out, bool force) override;
  int32_t SetUseOrigin(bool value, bool force) override;
  int32_t GetTransfImage(bool& out) override;
  int32_t GetProjectionName(TXString& out, bool force) override;
  int32_t GetProjectionLocName(TXString& out, bool force) override;
  int32_t SetProjectionName(const TXString& name, bool force) override;
  int32_t GetProjectionParam(const TXString& name, TXString& value, bool force) override;
  int32_t SetProjectionParam(const TXString& name, const TXString& value, bool force) override;
  int32_t GetProjectionWKT(bool esriStyle, TXString& out) override;
  int32_t GetProjectionProj4(bool esriStyle, TXString& out) override;
  int32_t SetProjectionByEPSG(int32_t code) override;
  int32_t GetCRSInfo(KDObjectHandle layer, int64_t& code, TXString& name, TXString& geographicName,
                     TXString& verticalName, TXString& unitName) override;
  int32_t IsGeoreferenced(bool& out) override;
  int32_t GetPointAtBearing(WorldPt& point, double bearing, double distance, bool force) override;
  int32_t CRSCoordsToYD(const TXGenericArray<WorldPt>& in, const TXString& wkt, TXGenericArray<WorldPt>& out,
                        bool force) override;
  int32_t GeogCoordsToYD(const TXGenericArray<Yardlow::Extension::SGeoPosition>& in, TXGenericArray<WorldPt>& out,
                         bool force) override;
  int32_t GeogCoordToYD(const Yardlow::Extension::SGeoPosition& in, WorldPt& out, bool force) override;
  int32_t YDCoordsToGeog(const TXGenericArray<WorldPt>& in, TXGenericArray<Yardlow::Extension::SGeoPosition>& out,
                         bool force) override;
  int32_t YDCoordToGeog(const WorldPt& in, Yardlow::Extension::SGeoPosition& out, bool force, bool wgs84) override;
  int32_t GetGreatCirclePoints(const WorldPt& start, const WorldPt& end, int32_t count, TXGenericArray<WorldPt>& out,
                               double& distance, double& bearing, bool force) override;
  int32_t FormatDMS(double angle, TXString& out, const TXString& positiveSuffix,
                    const TXString& negativeSuffix) override;
  int32_t GetGeoRefXML(TXString& out, bool force) override;
  int32_t ImportShapefile(Yardlow::Extension::TFileIdentifierArray& files) override;
  int32_t TransformOnPaste(KDObjectHandle sourceLayer, KDObjectHandle targetLayer, KDObjectHandle pasted) override;
  int32_t ImportECW(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result, bool png,
                    int32_t warp) override;
  int32_t GetECWInfo(Yardlow::Filing::IFileIdentifier* file, TXString& wkt, TXGenericArray<double>& geoTransform,
                     int64_t& width, int64_t& height, int64_t& warpedWidth, int64_t& warpedHeight) override;
  int32_t GetGeoTIFFInfo(Yardlow::Filing::IFileIdentifier* file, TXString& wkt, TXGenericArray<double>& geoTransform,
                         int64_t& width, int64_t& height, int64_t& warpedWidth, int64_t& warpedHeight) override;
  int32_t ImportGeoTIFF(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result, bool png,
                        int32_t warp) override;
  int32_t LookUpCRS(TXString& wkt, int64_t& code) override;
  int32_t AssignLayerCRS(const std::vector<KDObjectHandle>& layers, const TXString& wkt, int32_t mode,
                         bool keepCoordinates) override;
  // The map services: the default service of the settings, and a map
  // picture of a rectangle of the layer (corners in document coordinates)
  // along the map grid, as an image object of the active document (1 when
  // it was made, 0 when not or when the corners have no place in the
  // coordinate system). The service selection belongs to the service
  // dialog: nothing is chosen here.
  int32_t GetDefaultMapService(Yardlow::Extension::SMapServiceDescription& out) override;
  int32_t SelectMapService(Yardlow::Extension::SMapServiceDescription& service) override;
  int32_t DownloadMapImage(KDObjectHandle layer, double rotation, const WorldPt& corner1, const WorldPt& corner2,
                           const Yardlow::Extension::SMapServiceDescription& service,
                           Yardlow::Extension::SMapImageResult& out) override;
  bool GetOriginInDrawing(double& x, double& y) override;

  // Carries one layer's objects from the old record's system to the new one's.
  int32_t TransformLayerObjects(KDObjectHandle layer, const Data::CGeoRefData& oldRecord,
                                const Data::CGeoRefData& newRecord, bool keepCoordinates);
  void UpdateGeoObjects(KDObjectHandle layer);
  const std::vector<KDObjectHandle>& GetContext() const { return fLayers; }

 private:
  KDObjectHandle FirstLayer() const { return fLayers.empty() ? nullptr : fLayers.front(); }
  KDObjectHandle LayerOrCurrentContainer() const;
  bool Stored() const { return Data::CGeoRefData::HasStoredGeoRef(FirstLayer()); }
  // A setter for the document (4 without a stored record) or every context
  // layer (2 without force or an own record), inside an undo event.
  template <class Change>
  int32_t SetEach(bool force, Change change);

  int32_t EditLayersWithUI();
  // Layer walks: each adds the layer to the vector at env when it is a
  // following layer (own record taking the document's) or a refreshed one
  // (no own record, or one taking the document's).
  static void CollectFollowingLayers(KDObjectHandle layer, CallBackBlock* block, void* env);
  static void CollectRefreshedLayers(KDObjectHandle layer, CallBackBlock* block, void* env);
  static std::vector<KDObjectHandle> FollowingLayers();
  static std::vector<KDObjectHandle> RefreshedLayers();
  std::vector<KDObjectHandle> fLayers;
};

// The text of a WKT handed in from outside: accepted as it is (no fixed
// buffer), and parsed when it is one.
bool ParseWKT(const TXString& wkt, OGRSpatialReference& out);

// Refreshes the objects of the container that draw from the georeferencing.
inline void UpdateGeoreferencedObjects(KDObjectHandle container) { CGISSupport(nullptr).UpdateGeoObjects(container); }

}  // namespace Interface

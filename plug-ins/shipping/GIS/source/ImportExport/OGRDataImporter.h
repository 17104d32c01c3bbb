// Vector data through OGR: the common owner of one GDAL data source, and the
// importer that turns every feature of every layer of a file into a drawing
// object with a record of its attribute values, reprojected into the
// georeferencing of the active layer.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YDTypes.h"
#include "Data/GDALBase.h"
#include "ydfc/objects/YDRecordFormatObj.h"

class GDALDataset;
class OGRFeature;
class OGRFeatureDefn;
class OGRGeometry;
class OGRLayer;
class OGRSimpleCurve;

namespace Data {
class CYDObjectTransformer;
class CYDSpatialReference;
}

namespace ImportExport::Data {

class COGRDataSourceHandler : public ::Data::CGDALBase {
 public:
  COGRDataSourceHandler() = default;
  ~COGRDataSourceHandler() override;
  COGRDataSourceHandler(const COGRDataSourceHandler&) = delete;
  COGRDataSourceHandler& operator=(const COGRDataSourceHandler&) = delete;

 protected:
  GDALDataset* fDataSource = nullptr;
};

class COGRDataImporter : public COGRDataSourceHandler {
 public:
  // The most vertices one drawing object takes.
  static constexpr size_t kMaxVertices = 32766;

  COGRDataImporter();
  ~COGRDataImporter() override = default;

  // Opens a local file with GDAL's vector drivers; releases the reference.
  bool Open(Yardlow::Filing::IFileIdentifier* file);
  bool OpenPath(const TXString& fullPath);
  // The coordinate system of layer 0, or null; the caller deletes it.
  ::Data::CYDSpatialReference* GetSpatialReference();
  void Import(int32_t classIndex, int32_t mode);

  int32_t GetSkipped() const { return fSkipped; }
  // Whether a path may be handed to GDAL: a file on the local disk, not a
  // virtual file system or a network address.
  static bool IsLocalPath(const std::string& path);
  // The record format name for a layer name: the first 58 characters and
  // "Rec", numbered with "-n" while the name is taken.
  static TXString RecordFormatName(const TXString& layerName);

 private:
  void ImportLayer(OGRLayer* layer, bool addPlaneOrigin);
  void ImportFeature(OGRFeature* feature, YDFC::YDObjects::YDRecordFormatObj format,
                     ::Data::CYDObjectTransformer* transformer);
  KDObjectHandle CreateObject(const OGRGeometry* geometry);
  KDObjectHandle CreateLine(const OGRSimpleCurve* curve, bool threeD);
  KDObjectHandle CreatePolygonObject(const OGRGeometry* polygon);
  YDFC::YDObjects::YDRecordFormatObj CreateRecordFormat(OGRFeatureDefn* definition);

  double fScale = 1.0;
  int32_t fSkipped = 0;
  // The field types of the layer's record format, by field index.
  std::vector<int16_t> fFieldTypes;
};

}  // namespace ImportExport::Data

// Vector data out through OGR: drawing objects written as ESRI shapefile
// sets, one per geometry kind, with their record fields and the additional
// object data as attributes, in the coordinates of their layer's coordinate
// system (or geographic coordinates).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ImportExport/AdditionalData.h"
#include "ImportExport/OGRDataImporter.h"

class OGRFeature;
class OGRGeometry;
class OGRLayer;

namespace ImportExport::Data {

// What the export command hands the exporter. The exporter's account says
// the record carries one further flag it never reads; the account of the
// record itself, which defines it, lists no such flag, so none is kept.
struct ShapeExportOptions {
  int32_t recordFormat = 0;  // internal index of a record format; 0 = none
  bool classesOnly = false;
  std::vector<int32_t> classes;
  bool layersOnly = false;
  std::vector<int32_t> layers;
  bool selectedOnly = false;
  // 0: geographic coordinates; 1: coordinates of the coordinate system; 2:
  // as 1 and a ".prj" file per output layer.
  int32_t projectionMode = 0;
  std::vector<AdditionalDataItem> additionalData;
};

struct ExportObjectEntry {
  KDObjectHandle duplicate = nullptr;
  KDObjectHandle source = nullptr;
  // For a plug-in object with a path: a copy of the path in world
  // coordinates, which is reprojected and written in the object's place.
  KDObjectHandle pathCopy = nullptr;
};

class COGRDataExporter : public COGRDataSourceHandler {
 public:
  static constexpr int kLayerKinds = 8;
  // Shapefile (dBase) field names hold at most this many bytes.
  static constexpr size_t kMaxFieldName = 10;

  // Takes the options over (the caller's lists are left empty).
  explicit COGRDataExporter(ShapeExportOptions& options);
  ~COGRDataExporter() override;

  // Takes a reference to the file; the data source is the file's folder.
  bool CreateDataSource(Yardlow::Filing::IFileIdentifier* file, const TXString& driverName);
  void Export();

  // The layer kind of an OGR geometry type, or -1 for a type not written.
  static int LayerKindOf(int type);
  // A field name for the shapefile: cut to the format's length (whole UTF-8
  // characters) and, when that collides with a name already taken, its end
  // replaced by "_n" until it is unique.
  static std::string UniqueFieldName(const std::string& name, const std::vector<std::string>& taken);
  // The folder of an output file as GDAL takes it: one trailing backslash
  // removed.
  static std::string FolderPath(const TXString& folder);

  // Internal steps, public for the host's per-layer call-back.
  static void CollectLayerObjects(KDObjectHandle layer, CallBackBlock* block, void* env);
  void CollectObject(KDObjectHandle object, size_t listIndex);
  OGRLayer* GetOutputLayer(int kind, KDObjectHandle duplicate);
  void WriteRecordFields(KDObjectHandle duplicate, OGRFeature* feature);
  void WriteAdditionalData(const ExportObjectEntry& entry, OGRFeature* feature);
  OGRGeometry* CreateGeometry(KDObjectHandle object);
  // A copy of a plug-in object's rectangle, polygon or polyline path, moved
  // by the object's entity matrix; null when it has no such path.
  static KDObjectHandle WorldPathCopy(KDObjectHandle object);
  OGRGeometry* CreatePolygonGeometry(KDObjectHandle object);

 private:
  void WritePRJ(KDObjectHandle duplicate, const TXString& name);

  std::array<OGRLayer*, kLayerKinds> fLayers{};
  // Per output layer, in creation order: the names the layer gave the fields
  // of the additional data items and of the record fields (empty: no field).
  std::array<std::vector<std::string>, kLayerKinds> fAdditionalFields;
  std::array<std::vector<std::string>, kLayerKinds> fRecordFields;
  int fCurrentKind = -1;
  Yardlow::Filing::IFileIdentifier* fFile = nullptr;
  ShapeExportOptions fOptions;
  std::vector<std::vector<ExportObjectEntry>> fLists;
};

}  // namespace ImportExport::Data

// The OGR vector exporter.
#include "ImportExport/OGRDataExporter.h"

#include <cpl_conv.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "Data/GISErrors.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/CInfoBar.h"

namespace ImportExport::Data {

using namespace Yardlow::Filing;
using ::Data::CYDObjectTransformer;
using ::Data::CYDSpatialReference;
using ::Data::ResourceText;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDPolygon3DObj;

namespace {

constexpr int16_t kListLayerSuffixes = 11111;
constexpr int16_t kListExportCommand = 11110;
constexpr int16_t kRecordNode = 48;
constexpr int16_t kPluginNode = 86;
constexpr int16_t kFormatNode = 47;

// Gives 0 for a null handle and also when the SDK pointer is missing, so the member loops below
// can use a type of 0 as a second end condition beside the null handle.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

std::string Utf8(const TXString& text) { return text.GetStdString(kTXEncodingUTF8); }

// Index 0 means that no record format was chosen and yields an empty name. CollectObject and
// WriteRecordFields test the option for 0 before they look a record up by this name.
TXString RecordFormatName(int32_t index) {
  TXString name;
  if (index != 0 && gSDK) gSDK->GetNameByIndex(index, name);
  return name;
}

// A ring (or line) of a 2D polygon object's vertices; closed rings repeat
// their first vertex.
template <class Curve>
void Fill2D(Curve& curve, KDObjectHandle h, bool repeatFirst) {
  // Only the vertex positions are copied, not their curve types, so shapes with curved vertices
  // have to be converted to plain polygons before they get here.
  YDPolygon2DObj object(h);
  size_t n = object.GetVertexCount();
  for (size_t i = 0; i < n; ++i) {
    YDPoint2D p = object.GetVertex(i);
    curve.addPoint(p.x, p.y);
  }
  // A square with 4 vertices gives 5 points, the fifth equal to the first. An object without
  // vertices adds nothing, so vertex 0 is not read when it does not exist.
  if (repeatFirst && n > 0) {
    YDPoint2D p = object.GetVertex(0);
    curve.addPoint(p.x, p.y);
  }
}

// The closed flag decides the kind of geometry and with it the output layer: a closed object
// becomes a polygon (kind 2), an open one a line string (kind 1). The caller owns the result; the
// ring belongs to the polygon once it is added.
OGRGeometry* FromPolygonObject(KDObjectHandle h) {
  YDPolygon2DObj object(h);
  if (object.IsClosed()) {
    auto* ring = new OGRLinearRing;
    Fill2D(*ring, h, true);
    auto* polygon = new OGRPolygon;
    polygon->addRingDirectly(ring);
    return polygon;
  }
  auto* line = new OGRLineString;
  Fill2D(*line, h, false);
  return line;
}

}  // namespace

// Takes the options over by moving them and then resets the caller's object, so that it holds
// defaults rather than moved-from leftovers. The drivers must be registered before
// CreateDataSource asks for one by name.
COGRDataExporter::COGRDataExporter(ShapeExportOptions& options) : fOptions(std::move(options)) {
  options = ShapeExportOptions{};
  GDALAllRegister();
}

// The layer pointers are owned by the data source, so they are only cleared here and not deleted.
// The file identifier is different: CreateDataSource added a reference to it, which is given back
// here.
COGRDataExporter::~COGRDataExporter() {
  fLayers.fill(nullptr);
  fLists.clear();
  if (fFile) fFile->Release();
  fFile = nullptr;
}

// Maps a geometry type to an index into fLayers and the field tables. Single and multi forms of
// lines and polygons share a kind, while points and multipoints are kept apart, as are 2D and 3D.
// A 2D multipolygon gives 2 and a 3D one gives 6. Types not listed give -1, and Export then drops
// the geometry.
int COGRDataExporter::LayerKindOf(int type) {
  switch (OGRwkbGeometryType(type)) {
    case wkbPoint: return 0;
    case wkbLineString: case wkbMultiLineString: return 1;
    case wkbPolygon: case wkbMultiPolygon: return 2;
    case wkbMultiPoint: return 3;
    case wkbPoint25D: return 4;
    case wkbLineString25D: case wkbMultiLineString25D: return 5;
    case wkbPolygon25D: case wkbMultiPolygon25D: return 6;
    case wkbMultiPoint25D: return 7;
    default: return -1;
  }
}

std::string COGRDataExporter::UniqueFieldName(const std::string& name, const std::vector<std::string>& taken) {
  // Cuts by bytes, not characters. Cutting "aé" (bytes 61 C3 A9) to 2 bytes would split the é: the
  // byte at index 2 is a continuation byte, so the end moves back to 1 and "a" remains.
  auto cut = [](const std::string& text, size_t length) {
    if (text.size() <= length) return text;
    size_t end = length;
    // Whole UTF-8 characters only: back off continuation bytes.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
  };
  // The comparison ignores case, so "Name" and "NAME" count as the same field name.
  auto isTaken = [&taken](const std::string& candidate) {
    return std::any_of(taken.begin(), taken.end(),
                       [&candidate](const std::string& t) { return EQUAL(t.c_str(), candidate.c_str()); });
  };
  std::string candidate = cut(name, kMaxFieldName);
  // The suffix replaces the tail of the name instead of extending it past the limit. With a limit
  // of 10, a second "population" becomes "populati_1" and a third "populati_2". Each try cuts the
  // original name anew, so suffixes do not pile up.
  for (int n = 1; isTaken(candidate) && n < 100000; ++n) {
    std::string suffix = "_" + std::to_string(n);
    candidate = cut(name, kMaxFieldName - suffix.size()) + suffix;
  }
  return candidate;
}

// Drops one trailing backslash, so "C:\maps\" becomes "C:\maps". A path that is only a single
// character is left as it is.
std::string COGRDataExporter::FolderPath(const TXString& folder) {
  std::string path = Utf8(folder);
  if (path.size() > 1 && path.back() == '\\') path.pop_back();
  return path;
}

bool COGRDataExporter::CreateDataSource(IFileIdentifier* file, const TXString&) {
  // Once a data source is open, further calls report success and keep the first file. A null file
  // without an open data source reports failure.
  if (!file || fDataSource) return fDataSource != nullptr;
  // The new reference is taken before the old one is released, so passing the identifier that is
  // already held cannot destroy it in between. The identifier is kept even if a later step fails,
  // and the destructor releases it.
  file->AddRef();
  if (fFile) fFile->Release();
  fFile = file;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
  if (!driver) return false;
  TXString folderPath;
  IFolderIdentifier* folder = nullptr;
  if (file->GetFolder(&folder) == kFilingOK && folder) {
    folder->GetFullPath(folderPath);
    folder->Release();
  }
  std::string path = FolderPath(folderPath);
  // Only a folder on the disk: GDAL would take a name of its memory, archive
  // or network file systems, a web address or a connection string as a
  // place to write to as well.
  if (path.empty() || !COGRDataImporter::IsLocalPath(path)) return false;
  // This is a GDAL setting for the whole process, not just for this data source. It goes with the
  // ENCODING option in GetOutputLayer and the UTF-8 conversion of the names and values written.
  CPLSetConfigOption("SHAPE_ENCODING", "UTF-8");
  // The data source is the folder, not a single file: the shapefile driver puts each layer created
  // later into files of its own there. The chosen file's name serves only as the base of the layer
  // names.
  fDataSource = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
  return fDataSource != nullptr;
}

// Callback for ForEachLayer, with the exporter passed as env. It adds one list per drawing layer,
// even if nothing on the layer qualifies, so that Export can reproject each list with the spatial
// reference of its own layer.
void COGRDataExporter::CollectLayerObjects(KDObjectHandle layer, CallBackBlock*, void* env) {
  auto* exporter = static_cast<COGRDataExporter*>(env);
  exporter->fLists.emplace_back();
  size_t index = exporter->fLists.size() - 1;
  // The layer's objects are listed before any is copied: a copy the host
  // places beside its original is not visited again.
  std::vector<KDObjectHandle> objects;
  for (KDObjectHandle h = JD_FirstMemberObject(gHostCallBack, layer); h && TypeOf(h) != 0;
       h = gSDK->GetNextObject(h))
    objects.push_back(h);
  for (KDObjectHandle h : objects) exporter->CollectObject(h, index);
  // The duplicates must be on the original's layer, because Export and WritePRJ find the spatial
  // reference through a duplicate's parent layer.
  for (const ExportObjectEntry& entry : exporter->fLists[index]) gSDK->AddObjectToContainer(entry.duplicate, layer);
}

// The filters add up: an object is duplicated only if it passes each one that is switched on. They
// are tested on the original, whose layer, class and selection state are the ones the user set.
void COGRDataExporter::CollectObject(KDObjectHandle object, size_t listIndex) {
  // With a record format chosen, only objects carrying that record pass. Without one, objects that
  // have a record attached are left out, except plug-in objects, which pass with or without one.
  if (fOptions.recordFormat != 0) {
    if (!YDObject(object).FindRecordByFormat(RecordFormatName(fOptions.recordFormat))) return;
  } else if (TypeOf(object) != kPluginNode && gSDK->FindAuxObjectOfType(object, kRecordNode)) {
    return;
  }
  if (fOptions.layersOnly) {
    int32_t layer = gSDK->GetObjectInternalIndex(YDObject(object).GetParentLayer());
    if (std::find(fOptions.layers.begin(), fOptions.layers.end(), layer) == fOptions.layers.end()) return;
  }
  if (fOptions.classesOnly) {
    int32_t cls = JD_GetObjectClass(gHostCallBack, object);
    if (std::find(fOptions.classes.begin(), fOptions.classes.end(), cls) == fOptions.classes.end()) return;
  }
  if (fOptions.selectedOnly && !JD_IsObjectSelected(gHostCallBack, object)) return;
  KDObjectHandle duplicate = gSDK->DuplicateObject(object);
  // The original is kept beside its duplicate because WriteAdditionalData reads from it, while
  // geometry and record values come from the duplicate.
  if (duplicate) fLists[listIndex].push_back({duplicate, object});
}

// Runs in two stages: duplicates are first collected for the whole drawing, then each list is
// reprojected, written and removed. The drawing's own objects are not moved, since only the
// duplicates and path copies go through the transformer.
void COGRDataExporter::Export() {
  if (!fDataSource || !gSDK) return;
  gSDK->ForEachLayer(&COGRDataExporter::CollectLayerObjects, this);
  for (std::vector<ExportObjectEntry>& list : fLists) {
    bool ok = true;
    if (!list.empty()) {
      // One spatial reference serves the whole list, taken from its first duplicate. This holds
      // because a list contains objects of a single drawing layer.
      CYDSpatialReference reference(YDObject(list.front().duplicate).GetParentLayer());
      CYDObjectTransformer transformer(&reference, fOptions.projectionMode == 0 ? 1 : 0, false, 0, 0);
      // Handing the duplicate itself to the reprojection would lose its path:
      // the reprojection resets a plug-in object once its path is moved, and
      // a reset object may refit its path from its own parameters. The
      // graticule does: it makes its boundary the grid rectangle, or moves it
      // onto the grid, which it computes in the drawing's own coordinates, so
      // its feature would be written where the drawing has it, in millimetres
      // read as the system's metres. The path goes through the reprojection
      // as a world copy of its own instead, and that copy is written.
      for (ExportObjectEntry& entry : list) {
        if (TypeOf(entry.duplicate) == kPluginNode &&
            YDFC::YDObjects::YDParametricObj::GetObjectProperty1165(entry.duplicate) != ::Data::kUntouchedPluginKind)
          entry.pathCopy = WorldPathCopy(entry.duplicate);
        transformer.AddObject(entry.pathCopy ? entry.pathCopy : entry.duplicate);
      }
      WorldPt offset{0, 0};
      if (!reference.GetUseDoc()) {
        PlaneRecord plane;
        gSDK->GetActivePlane(plane);
        offset = WorldPt{-plane.origin.y, -plane.origin.x};  // y first
      }
      transformer.SetOffset(offset);
      ok = transformer.ReprojectObjects();
      // Objects the reprojection converted (rectangles, ovals, arcs ...)
      // stand as polygons in their place now: those are written and deleted.
      const std::vector<KDObjectHandle>& now = transformer.GetObjects();
      // Relies on the transformer keeping the order in which objects were added: entry k takes
      // back object k, in pathCopy if it has one and otherwise in duplicate. The handles from
      // before the call must not be used after this point, as converted objects have been
      // replaced.
      for (size_t k = 0; k < list.size() && k < now.size(); ++k) (list[k].pathCopy ? list[k].pathCopy : list[k].duplicate) = now[k];
      if (!ok) {
        TXString none;
        // If the reprojection failed, the user is asked, and a nonzero answer lets the export go
        // on with the objects as they stand. Otherwise ok stays false and the loop below writes
        // nothing for this list, but still deletes its temporary objects.
        ok = gSDK->ShowAlertQuestion(ResourceText(::Data::kListErrorMessage, 4),
                                     ResourceText(::Data::kListErrorAdvice, 4), 0, none, none, none, none, none,
                                     none, none) != 0;
      }
    }
    ::Data::CGISErrorHolder listErrors;
    YDFC::Tools::CInfoBar progress;
    progress.Start(ResourceText(::Data::kListProgress, 3), uint16_t(list.size() + 1));
    size_t done = 0;
    for (const ExportObjectEntry& entry : list) {
      if (ok) {
        if (OGRGeometry* geometry =
                entry.pathCopy ? CreatePolygonGeometry(entry.pathCopy) : CreateGeometry(entry.duplicate)) {
          ::Data::CGISErrorHolder featureErrors;
          int kind = LayerKindOf(geometry->getGeometryType());
          OGRLayer* layer = kind >= 0 ? GetOutputLayer(kind, entry.duplicate) : nullptr;
          if (layer) {
            OGRFeature feature(layer->GetLayerDefn());
            // The feature takes ownership of the geometry here, so it is deleted by hand only in
            // the branch without a layer.
            feature.SetGeometryDirectly(geometry);
            // Must be set before the two calls below: both use it to pick the field names of the
            // right output layer.
            fCurrentKind = kind;
            WriteAdditionalData(entry, &feature);
            WriteRecordFields(entry.duplicate, &feature);
            layer->CreateFeature(&feature);
          } else {
            delete geometry;
          }
        }
      }
      // The cleanup stands outside the test of ok, so temporary objects leave the drawing even
      // when nothing was written. It has to follow the writing, which still reads records and the
      // parent layer from the duplicate.
      if (entry.pathCopy) gSDK->DeleteObject(entry.pathCopy, false);
      gSDK->DeleteObject(entry.duplicate, true);
      if (++done % 5 == 0) progress.Step(5);
    }
    progress.Finish();
    list.clear();
    list.shrink_to_fit();
  }
}

// Creates the output layer of a kind when the first geometry of that kind arrives and returns the
// stored one afterwards, so kinds that do not occur leave no files. The fields must be defined
// here, before the first feature is built from the layer's definition.
OGRLayer* COGRDataExporter::GetOutputLayer(int kind, KDObjectHandle duplicate) {
  if (kind < 0 || kind >= kLayerKinds) return nullptr;
  if (fLayers[kind]) return fLayers[kind];
  TXString base;
  if (fFile) fFile->GetFileNameWithoutExtension(base);
  TXString name = base + TXString("_") + ResourceText(kListLayerSuffixes, int16_t(kind + 1));
  std::string layerName = Utf8(name);
  char** options = CSLSetNameValue(nullptr, "ENCODING", "UTF-8");
  OGRLayer* layer = fDataSource->CreateLayer(layerName.c_str(), nullptr, wkbUnknown, options);
  // Creation can fail because a layer of that name is left from an earlier export. It is then
  // deleted, which GDAL does by index and not by pointer, and created again, so the old contents
  // are replaced rather than appended to.
  if (!layer) {
    if (OGRLayer* existing = fDataSource->GetLayerByName(layerName.c_str())) {
      for (int i = 0; i < fDataSource->GetLayerCount(); ++i) {
        if (fDataSource->GetLayer(i) == existing) {
          fDataSource->DeleteLayer(i);
          break;
        }
      }
      layer = fDataSource->CreateLayer(layerName.c_str(), nullptr, wkbUnknown, options);
    }
  }
  CSLDestroy(options);
  if (!layer) return nullptr;
  if (fOptions.projectionMode == 2) WritePRJ(duplicate, name);
  // Field names the shapefile cannot hold apart are made unique here, so
  // that no field's values go into another field or nowhere.
  std::vector<std::string> taken;
  // Returns the name the field really has, read back from the definition because the driver is
  // allowed to adjust the field. A field that could not be created gives an empty string, which
  // still takes up its place in the list, so later fields keep their positions and the writers
  // skip it.
  auto create = [&](const std::string& requested, OGRFieldType type) {
    std::string unique = UniqueFieldName(requested, taken);
    OGRFieldDefn field(unique.c_str(), type);
    if (layer->CreateField(&field, 1) != OGRERR_NONE) return std::string();
    OGRFeatureDefn* definition = layer->GetLayerDefn();
    std::string actual = definition->GetFieldDefn(definition->GetFieldCount() - 1)->GetNameRef();
    taken.push_back(actual);
    return actual;
  };
  fAdditionalFields[kind].clear();
  // These fields come before the record fields, so in a name clash they keep their name and the
  // record field gets the suffix. Items without an export name get no entry; WriteAdditionalData
  // skips the same ones to stay in step.
  for (const AdditionalDataItem& item : fOptions.additionalData)
    if (!item.exportName.IsEmpty()) fAdditionalFields[kind].push_back(create(Utf8(item.exportName), OFTString));
  fRecordFields[kind].clear();
  if (KDObjectHandle format = fOptions.recordFormat ? gSDK->GetObjectByIndex(fOptions.recordFormat) : nullptr;
      format && TypeOf(format) == kFormatNode) {
    YDFC::YDObjects::YDRecordFormatObj formatObj(format, YDFC::YDObjects::kRecordKindOrdinary);
    for (int64_t i = 0, n = formatObj.GetFieldCount(); i < n; ++i) {
      std::string fieldName = Utf8(formatObj.GetFieldName(i));
      switch (formatObj.GetFieldTypeByIndex(i)) {
        case 1: fRecordFields[kind].push_back(create(fieldName, OFTInteger)); break;
        case 2: case 4: fRecordFields[kind].push_back(create(fieldName, OFTString)); break;
        case 3: fRecordFields[kind].push_back(create(fieldName, OFTReal)); break;
        // An unsupported field type still gets an empty entry. If field 1 of three were left out,
        // the values of field 2 would be looked up under the wrong name.
        default: fRecordFields[kind].emplace_back(); break;
      }
    }
  }
  fLayers[kind] = layer;
  return layer;
}

// Writes the coordinate system of the duplicate's drawing layer as a text file beside the layer's
// other files. The output layer itself is created without a spatial reference. If the WKT, an
// interface or the file is not available, it returns quietly and the export goes on.
void COGRDataExporter::WritePRJ(KDObjectHandle duplicate, const TXString& name) {
  CYDSpatialReference reference(YDObject(duplicate).GetParentLayer());
  TXString wkt;
  if (!reference.ExportWKT(wkt, true)) return;
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IStdFile> out = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!file || !out || !fFile) return;
  TXString full;
  fFile->GetFileFullPath(full);
  // The full path is set first for its folder; only the file name is then exchanged for the output
  // layer's name.
  file->Set(full);
  file->SetFileName(name + TXString(".prj"));
  if (out->OpenWrite(file.Get(), false, false) != kFilingOK) return;
  out->WriteString(wkt, 0);
  out->Close();
}

void COGRDataExporter::WriteRecordFields(KDObjectHandle duplicate, OGRFeature* feature) {
  if (fOptions.recordFormat == 0 || fCurrentKind < 0) return;
  KDObjectHandle record = YDObject(duplicate).FindRecordByFormat(RecordFormatName(fOptions.recordFormat));
  if (!record) return;
  YDFC::YDObjects::YDRecordObj values(record, YDFC::YDObjects::kRecordKindOrdinary);
  const std::vector<std::string>& fields = fRecordFields[fCurrentKind];
  // Matches record fields to output fields by position, which works because GetOutputLayer filled
  // the list in the order of the format's fields. The second bound guards against a record with
  // more fields than the list.
  for (int64_t i = 0, n = values.GetFieldCount(); i < n && size_t(i) < fields.size(); ++i) {
    if (fields[i].empty()) continue;
    int index = feature->GetFieldIndex(fields[i].c_str());
    if (index < 0) continue;
    switch (values.GetFieldTypeByIndex(i)) {
      case 1: feature->SetField(index, values.GetFieldLongByIndex(i)); break;
      case 2:
        // Truth values are written as localized text, which is why GetOutputLayer gives type 2 a
        // string field.
        feature->SetField(index, Utf8(ResourceText(kListExportCommand, values.GetFieldBoolByIndex(i) ? 5 : 6)).c_str());
        break;
      case 3: feature->SetField(index, values.GetFieldRealByIndex(i)); break;
      case 4: feature->SetField(index, Utf8(values.GetFieldStringByIndex(i)).c_str()); break;
      default: break;
    }
  }
}

void COGRDataExporter::WriteAdditionalData(const ExportObjectEntry& entry, OGRFeature* feature) {
  if (fCurrentKind < 0) return;
  KDObjectHandle object = entry.source ? entry.source : entry.duplicate;
  const std::vector<std::string>& fields = fAdditionalFields[fCurrentKind];
  size_t field = 0;
  for (const AdditionalDataItem& item : fOptions.additionalData) {
    if (item.exportName.IsEmpty()) continue;
    const std::string& name = field < fields.size() ? fields[field] : std::string();
    // Counts on for every item with an export name, before the checks that may skip it. Otherwise
    // one skipped item would shift the values of those after it into the wrong fields.
    ++field;
    if (name.empty() || item.kind < 1 || item.kind > 20) continue;
    int index = feature->GetFieldIndex(name.c_str());
    if (index >= 0) feature->SetField(index, Utf8(AdditionalDataText(item.kind, object)).c_str());
  }
}

// Returns a duplicate of a plug-in object's path, moved by the object's matrix from the object's
// own coordinates into those of the drawing. The result is null if there is no path or it is not
// one of the three accepted types. The caller must delete the copy.
KDObjectHandle COGRDataExporter::WorldPathCopy(KDObjectHandle object) {
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, object);
  const int16_t pathType = TypeOf(path);
  if (pathType != 3 && pathType != 5 && pathType != 21) return nullptr;
  KDObjectHandle copy = gSDK->DuplicateObject(path);
  if (!copy) return nullptr;
  YDTransformMatrix m;
  YDObject(object).GetEntityMatrix(m);
  YDObject(copy).TransformObject(m);
  return copy;
}

// Turns an object into a geometry the caller owns, or null for types that are not exported. 2D
// loci become 2D points, whereas the cases with a z value make 3D points, which go to a different
// output layer even if z is 0.
OGRGeometry* COGRDataExporter::CreateGeometry(KDObjectHandle object) {
  switch (TypeOf(object)) {
    case 17: {
      WorldPt at{};
      JD_GetLocusPosition(gHostCallBack, object, &at);
      return new OGRPoint(at.x, at.y);
    }
    case 9: {
      WorldPt3 at{};
      JD_GetLocus3DPosition(gHostCallBack, object, &at);
      return new OGRPoint(at.x, at.y, at.z);
    }
    case 15: {
      YDTransformMatrix m;
      YDObject(object).GetEntityMatrix(m);
      YDPoint3D at = m.GetOffset();
      return new OGRPoint(at.x, at.y, at.z);
    }
    case kPluginNode: {
      // Reached for plug-in objects to which Export gave no path copy, and for those inside
      // groups. With a usable path the outline is written; without one, the insertion point taken
      // from the matrix stands for the object.
      if (KDObjectHandle copy = WorldPathCopy(object)) {
        OGRGeometry* geometry = CreatePolygonGeometry(copy);
        gSDK->DeleteObject(copy, false);
        return geometry;
      }
      YDTransformMatrix m;
      YDObject(object).GetEntityMatrix(m);
      YDPoint3D at = m.GetOffset();
      return new OGRPoint(at.x, at.y, at.z);
    }
    // A group becomes one multi geometry if its members are of one sort: three polygons give a
    // multipolygon with three parts. With two points and a line, two collections are filled, so
    // the result is null and the group is not written. A nested group yields a multi geometry
    // itself and is dropped by the default branch.
    case 11: {
      auto* points = new OGRMultiPoint;
      auto* lines = new OGRMultiLineString;
      auto* polygons = new OGRMultiPolygon;
      for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, object); m && TypeOf(m) != 0;
           m = gSDK->GetNextObject(m)) {
        OGRGeometry* member = CreateGeometry(m);
        if (!member) continue;
        switch (wkbFlatten(member->getGeometryType())) {
          case wkbPoint: points->addGeometryDirectly(member); break;
          case wkbLineString: lines->addGeometryDirectly(member); break;
          case wkbPolygon: polygons->addGeometryDirectly(member); break;
          default: delete member; break;
        }
      }
      OGRGeometryCollection* collections[3] = {points, lines, polygons};
      int filled = 0;
      OGRGeometry* result = nullptr;
      for (OGRGeometryCollection* c : collections)
        if (c->getNumGeometries() > 0) ++filled;
      // Exactly one collection can survive this loop; the others are deleted together with the
      // members they own.
      for (OGRGeometryCollection* c : collections) {
        if (filled == 1 && c->getNumGeometries() > 0)
          result = c;
        else
          delete c;
      }
      return result;
    }
    case 2: case 3: case 4: case 5: case 6: case 13: case 21: case 25:
      return CreatePolygonGeometry(object);
    default:
      return nullptr;
  }
}

OGRGeometry* COGRDataExporter::CreatePolygonGeometry(KDObjectHandle object) {
  switch (TypeOf(object)) {
    case 3: case 5:
      return FromPolygonObject(object);
    case 21: {
      KDObjectHandle copy = gSDK->DuplicateObject(object);
      if (!copy) return nullptr;
      // Everything attached to the copy (holes, records) goes before the
      // conversion; the holes are read from the original.
      std::vector<KDObjectHandle> attached;
      // The attached objects are listed first, because detaching or deleting one while walking the
      // chain would break the step to the next.
      for (KDObjectHandle aux = YDObject(copy).GetFirstAuxObject(); aux; aux = gSDK->GetNextObject(aux))
        attached.push_back(aux);
      for (KDObjectHandle aux : attached) {
        YDObject(copy).DetachAuxObject(aux);
        gSDK->DeleteObject(aux, false);
      }
      YDPolygon2DObj converted(copy);
      converted.ConvertToPolygon();
      KDObjectHandle outline = converted.GetHandle();
      OGRGeometry* geometry = TypeOf(outline) == 5 || TypeOf(outline) == 3 ? FromPolygonObject(outline) : nullptr;
      // The conversion makes a new polygon beside the copy: both go.
      gSDK->DeleteObject(outline, false);
      if (outline != copy) gSDK->DeleteObject(copy, false);
      // Holes are added only if the outline became a polygon; for an open line or a null geometry
      // the cast gives null.
      if (auto* polygon = dynamic_cast<OGRPolygon*>(geometry)) {
        YDPolygon2DObj original(object);
        for (size_t i = 0, n = original.GetHoleCount(); i < n; ++i) {
          KDObjectHandle hole = gSDK->DuplicateObject(original.GetHole(i));
          if (!hole) continue;
          YDPolygon2DObj holeObj(hole);
          holeObj.ConvertToPolygon();
          OGRLinearRing ring;
          Fill2D(ring, holeObj.GetHandle(), true);
          // addRing stores a copy, so the ring may live on the stack, unlike the rings handed over
          // with addRingDirectly.
          polygon->addRing(&ring);
          gSDK->DeleteObject(holeObj.GetHandle(), false);
          if (holeObj.GetHandle() != hole) gSDK->DeleteObject(hole, false);
        }
      }
      return geometry;
    }
    case 25: {
      YDPolygon3DObj object3D(object);
      size_t n = object3D.GetVertexCount();
      auto fill = [&](OGRSimpleCurve& curve, bool repeatFirst) {
        for (size_t i = 0; i < n; ++i) {
          YDPoint3D p = object3D.GetVertex(i);
          curve.addPoint(p.x, p.y, p.z);
        }
        if (repeatFirst && n > 0) {
          YDPoint3D p = object3D.GetVertex(0);
          curve.addPoint(p.x, p.y, p.z);
        }
      };
      if (object3D.IsClosed()) {
        auto* ring = new OGRLinearRing;
        fill(*ring, true);
        auto* polygon = new OGRPolygon;
        polygon->addRingDirectly(ring);
        return polygon;
      }
      auto* line = new OGRLineString;
      fill(*line, false);
      return line;
    }
    // A line is turned into a temporary two-vertex polygon and sent through this method again, so
    // that it ends up in the same code as drawn polygons.
    case 2: {
      WorldPt a{}, b{};
      gSDK->GetLineEndpoints(object, a, b);
      // Open or closed as the host makes new polygons.
      KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
      if (h) {
        JD_AddPolyVertex(gHostCallBack, h, a, YDFC::Math::kVertexCorner, 0, false);
        JD_AddPolyVertex(gHostCallBack, h, b, YDFC::Math::kVertexCorner, 0, true);
      }
      OGRGeometry* geometry = h ? CreatePolygonGeometry(h) : nullptr;
      if (h) gSDK->DeleteObject(h, false);
      return geometry;
    }
    default: {
      KDObjectHandle polygon = gSDK->ConvertToPolygon(object, true);
      // If the host hands back the object itself, stopping here keeps the method from calling
      // itself endlessly and from deleting an object that belongs to the caller.
      if (!polygon || polygon == object) return nullptr;
      OGRGeometry* geometry = TypeOf(polygon) == 5 || TypeOf(polygon) == 3 || TypeOf(polygon) == 21
                                  ? CreatePolygonGeometry(polygon)
                                  : nullptr;
      gSDK->DeleteObject(polygon, false);
      return geometry;
    }
  }
}

}  // namespace ImportExport::Data

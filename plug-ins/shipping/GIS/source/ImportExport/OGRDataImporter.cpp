// The OGR vector importer.
#include "ImportExport/OGRDataImporter.h"

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "RecordHandlers.h"
#include "RecordObjects.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "UI/SingleErrorDlg.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/tools/CInfoBar.h"

namespace ImportExport::Data {

using ::Data::CYDObjectTransformer;
using ::Data::CYDSpatialReference;
using ::Data::ResourceText;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDRecordFormatObj;

namespace {

// The type number TypeOf reports for a group. CreatePolygonObject compares against it to tell a
// ring that CreateLine split into several pieces from a ring that became one object.
constexpr int16_t kGroupType = 11;

// Answers 0 for a null handle or while the host interface is absent, so callers can compare types
// without a null check of their own.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }

// Decides whether a ring can take part in the attached-hole form of a polygon. Type 21 is the one
// AsPolyline returns unchanged; the other two are converted there first. Groups and 3D polygons
// are not accepted and go down the grouping branches.
bool IsPolygonLike2D(KDObjectHandle h) {
  int16_t t = TypeOf(h);
  return t == 3 || t == 5 || t == 21;
}

// The geometry kinds the importer makes objects of.
enum class Kind { None, Point2D, Point3D, Line2D, Line3D, Polygon2D, Polygon3D, Collection };

// The M and ZM variants are treated as 2D, so measures, and the Z of a ZM type, do not reach the
// drawing; only the 25D types give 3D objects. Types not listed, such as wkbCircularString, give
// None, for which CreateObject returns null.
Kind KindOf(OGRwkbGeometryType type) {
  switch (type) {
    case wkbPoint: case wkbPointM: case wkbPointZM: return Kind::Point2D;
    case wkbPoint25D: return Kind::Point3D;
    case wkbLineString: case wkbLinearRing: case wkbLineStringM: case wkbLineStringZM: return Kind::Line2D;
    case wkbLineString25D: return Kind::Line3D;
    case wkbPolygon: case wkbPolygonM: case wkbPolygonZM: return Kind::Polygon2D;
    case wkbPolygon25D: return Kind::Polygon3D;
    case wkbMultiPoint: case wkbMultiLineString: case wkbMultiPolygon: case wkbGeometryCollection:
    case wkbMultiPointM: case wkbMultiLineStringM: case wkbMultiPolygonM: case wkbGeometryCollectionM:
    case wkbMultiPointZM: case wkbMultiLineStringZM: case wkbMultiPolygonZM: case wkbGeometryCollectionZM:
    case wkbMultiPoint25D: case wkbMultiLineString25D: case wkbMultiPolygon25D: case wkbGeometryCollection25D:
      return Kind::Collection;
    default:
      return Kind::None;
  }
}

// A finished piece of a line: an object of the points.
KDObjectHandle MakePiece(const std::vector<YDPoint3D>& points, bool closed, bool threeD) {
  // The 3D form keeps each vertex's z; the 2D form below drops it and uses x and y alone.
  if (threeD) {
    YDPolygon3D poly;
    for (const YDPoint3D& p : points) poly.AddVertex(p);
    poly.SetClosed(closed);
    YDFC::YDObjects::YDPolygon3DObj object(poly);
    return object.GetHandle();
  }
  YDPolygon2D poly;
  {
    // The edit lock lives only in this inner block, so it is released before the drawing object is
    // built from the polygon.
    YDPolygon2D::CLockForEdit lock(poly);
    for (const YDPoint3D& p : points) poly.AddVertex(p.x, p.y);
    poly.SetClosed(closed);
  }
  YDFC::YDObjects::YDPolygon2DObj object(poly);
  KDObjectHandle h = object.GetHandle();
  // Only open 2D lines get fill pattern 0; closed rings keep the fill the host gave them.
  if (h && !closed && gSDK) gSDK->SetFillPattern(h, 0);
  return h;
}

// A polyline of a new object; the object itself goes when the host made a
// new one beside it.
KDObjectHandle AsPolyline(KDObjectHandle h) {
  // Callers must go on with the returned handle, because the one passed in may have been deleted.
  // If the conversion yields nothing, the original comes back unconverted.
  if (TypeOf(h) == 21) return h;
  KDObjectHandle line = JD_ConvertToPolyline(gHostCallBack, h, false);
  if (line && line != h) YDObject::DeleteObject(h, false);
  return line ? line : h;
}

// A null member or group is ignored, so results of CreateLine, MakePiece and CreateObject can be
// passed in directly, even when no object was made.
void AddToGroup(KDObjectHandle member, KDObjectHandle group) {
  if (member && group) YDObject(member).AddToContainer(group);
}

}  // namespace

// Closing the dataset also ends the life of the OGRLayer pointers it handed out. As a base
// destructor this runs after the derived class's own, so a derived destructor can still use its
// layers.
COGRDataSourceHandler::~COGRDataSourceHandler() {
  if (fDataSource) GDALClose(fDataSource);
  fDataSource = nullptr;
}

// The drivers must be registered before OpenPath calls GDALOpenEx, which finds no format to try
// otherwise.
COGRDataImporter::COGRDataImporter() { GDALAllRegister(); }

// A file the user chose is opened as a file and nothing else: the name must
// not make the data library read through its virtual file systems, fetch an
// address or connect to a database, so those forms are refused. A path that
// starts with a drive letter ("C:\...", "C:/...") is a file.
bool COGRDataImporter::IsLocalPath(const std::string& path) {
  if (path.empty()) return false;
  if (path.compare(0, 4, "/vsi") == 0) return false;
  if (path.find("://") != std::string::npos) return false;
  const bool driveLetter = path.size() > 2 && std::isalpha(static_cast<unsigned char>(path[0])) &&
                           path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  // The search starts after the drive colon, so a second colon refuses the path: "C:/maps/a.shp"
  // passes, "C:/maps/a.shp:x" does not.
  if (driveLetter) return path.find(':', 2) == std::string::npos;
  // GDAL reads some connection strings ("PG:...", "WFS:...") as data sources.
  size_t colon = path.find(':');
  // A colon before the first slash, or with no slash at all, reads as a connection prefix.
  // "PG:dbname=x" is refused, because find gives npos, which is greater than the colon's position;
  // "/maps/a:b.shp" passes, its slash coming first.
  if (colon != std::string::npos && path.find('/') > colon) return false;
  return true;
}

// The path is taken before the reference is released, after which the file must not be used here.
// A null file leaves the path empty, which IsLocalPath refuses.
bool COGRDataImporter::Open(Yardlow::Filing::IFileIdentifier* file) {
  TXString path;
  if (file) {
    file->GetFileFullPath(path);
    file->Release();
  }
  return OpenPath(path);
}

bool COGRDataImporter::OpenPath(const TXString& fullPath) {
  std::string path = fullPath.GetStdString(kTXEncodingUTF8);
  // One importer holds one data source. Once it is open, a further call leaves it in place,
  // ignores the new path and answers true.
  if (fDataSource || !IsLocalPath(path)) return fDataSource != nullptr;
  fDataSource = static_cast<GDALDataset*>(GDALOpenEx(path.c_str(), GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  return fDataSource != nullptr;
}

CYDSpatialReference* COGRDataImporter::GetSpatialReference() {
  if (!fDataSource || fDataSource->GetLayerCount() < 1) return nullptr;
  OGRLayer* layer = fDataSource->GetLayer(0);
  const OGRSpatialReference* reference = layer ? layer->GetSpatialRef() : nullptr;
  return reference ? new CYDSpatialReference(reference) : nullptr;
}

// Runs after a successful Open. The given class is active while the layers are read, so that new
// objects are created in it, and the previously active class is restored at the end. Mode 2
// additionally shifts reprojected objects to the working plane's origin. The skipped count starts
// at 0 here and adds up over all layers for one closing alert.
void COGRDataImporter::Import(int32_t classIndex, int32_t mode) {
  if (!fDataSource) return;
  int32_t active = JD_GetActiveClass(gHostCallBack);
  YDFC::YDObjects::YDClass(classIndex).MakeActive();
  fSkipped = 0;
  for (int i = 0; i < fDataSource->GetLayerCount(); ++i) ImportLayer(fDataSource->GetLayer(i), mode == 2);
  if (fSkipped > 0 && gSDK) {
    TXString advice = ResourceText(::Data::kListImporter, 8);
    advice.Replace(TXString("%1"), TXString::FromInt64(fSkipped));
    gSDK->ShowAlert(ResourceText(::Data::kListImporter, 7), advice, false, TXString(), TXString(), TXString());
  }
  YDFC::YDObjects::YDClass(active).MakeActive();
}

void COGRDataImporter::ImportLayer(OGRLayer* layer, bool addPlaneOrigin) {
  if (!layer) return;
  GIntBig n = layer->GetFeatureCount(TRUE);
  if (n < 1) return;
  // Features are read in the layer's own order: feature ids need not run
  // from 0 (GeoPackage counts from 1), so addressing them by id would miss
  // features.
  layer->ResetReading();
  // This feature is read ahead to judge the layer and is then the first one the loop below
  // imports; resetting the reading again in between would deliver it twice.
  OGRFeature* first = layer->GetNextFeature();
  if (first && !first->GetGeometryRef()) {
    // The whole layer is judged by its first feature.
    fSkipped += int32_t(n);
    // GetNextFeature passes ownership to the caller, so the early exit must destroy the feature
    // too. Leaving before the record format is created also keeps an unused format out of the
    // document.
    OGRFeature::DestroyFeature(first);
    return;
  }
  YDRecordFormatObj format = CreateRecordFormat(layer->GetLayerDefn());
  fFieldTypes.clear();
  // The types come from the finished format, not from the OGR definition, because the two differ:
  // a 64-bit integer column, for example, is a text field in the format. ImportFeature builds its
  // record items from this list.
  for (int64_t i = 0, n = format.GetFieldCount(); i < n; ++i) fFieldTypes.push_back(format.GetFieldTypeByIndex(i));
  CYDSpatialReference target(JD_GetActiveLayer(gHostCallBack));
  fScale = 1.0;
  // Declared before the transformer, which is given a raw pointer to it: locals are destroyed in
  // reverse order, so the transformer goes first.
  std::unique_ptr<CYDSpatialReference> source;
  std::unique_ptr<CYDObjectTransformer> transformer;
  KDObjectHandle activeLayer = JD_GetActiveLayer(gHostCallBack);
  if (OGRSpatialReference* reference = layer->GetSpatialRef()) {
    // The reference belongs to the layer, so the conversion from ESRI's WKT dialect is done on a
    // copy.
    OGRSpatialReference fileCRS(*reference);
    fileCRS.morphFromESRI();
    source = std::make_unique<CYDSpatialReference>(&fileCRS);
    transformer = std::make_unique<CYDObjectTransformer>(source.get(), &target);
  } else if (::Data::CGeoRefData::IsLayerGeoreferenced(activeLayer)) {
    // A file without a coordinate system is read as being in the active layer's own system. Source
    // and target are then built from the same layer and differ in the drawing coordinates setting,
    // which is turned off for the source.
    source = std::make_unique<CYDSpatialReference>(activeLayer);
    source->SetDrawingCoordinates(false);
    transformer = std::make_unique<CYDObjectTransformer>(source.get(), &target);
  } else {
    // With no system on either side there is nothing to reproject, so no transformer is made and
    // the unit factor is applied to each coordinate as the objects are created.
    fScale = CYDSpatialReference::DocumentUnitFactor();
    JD_AlertInform(gHostCallBack, ResourceText(::Data::kListImporter, 3), ResourceText(::Data::kListImporter, 4),
                   false, TXString(), TXString(), TXString());
  }
  YDFC::Tools::CInfoBar bar;
  // One step stands for ten features: 95 features give 95 / 10 + 1 = 10 steps, of which the loop
  // advances 9 and Finish closes the rest.
  bar.Start(ResourceText(::Data::kListProgress, 2), uint16_t(n / 10 + 1));
  GIntBig i = 0;
  for (OGRFeature* feature = first; feature; feature = layer->GetNextFeature(), ++i) {
    ImportFeature(feature, format, transformer.get());
    OGRFeature::DestroyFeature(feature);
    if ((i + 1) % 10 == 0) bar.Advance(1);
  }
  // Features the layer counted but did not deliver gave no object.
  if (i < n) fSkipped += int32_t(n - i);
  bar.Finish();
  if (transformer) {
    if (addPlaneOrigin) {
      // The file's coordinates land on the active working plane.
      PlaneRecord plane;
      if (gSDK) gSDK->GetActivePlane(plane);
      // The offset has to be set before ReprojectObjects runs, since that call moves all objects
      // collected by ImportFeature in one go.
      transformer->SetOffset(WorldPt{plane.origin.y, plane.origin.x});  // y first
    }
    // Objects that could not be carried over stay where the conversion
    // put them; the failure is reported and the undo event can take them back.
    if (!transformer->ReprojectObjects()) {
      ::UI::CSingleErrorDlg dialog(::UI::CSingleErrorDlg::kTransfer, TXString(), TXString());
      dialog.RunDialogLayout(TXString("OGRDataImporterImportOGRLayer"));
    }
  }
}

// Makes the object first, then its record, then fills the fields, and last registers the object
// for undo and reprojection. A feature that gives no object is counted as skipped and leaves no
// record behind.
void COGRDataImporter::ImportFeature(OGRFeature* feature, YDRecordFormatObj format,
                                     CYDObjectTransformer* transformer) {
  if (!feature) {
    ++fSkipped;
    return;
  }
  KDObjectHandle object = CreateObject(feature->GetGeometryRef());
  if (!object) {
    ++fSkipped;
    return;
  }
  YDFC::YDObjects::YDRecordObj record(format.GetHandle(), object, true, YDFC::YDObjects::kRecordKindOrdinary);
  // One handler of the new record takes every field: each value goes in
  // through an item of its field's type (the format's, read once per layer).
  TRecordHandler handler(record.GetHandle());
  OGRFeatureDefn* definition = feature->GetDefnRef();
  // OGR field i matches format field i because CreateRecordFormat adds exactly one field per
  // definition field, in order, even for unsupported types. That one-to-one order must be kept;
  // the minimum guards the type list's bounds.
  const int count = std::min(definition->GetFieldCount(), int(fFieldTypes.size()));
  for (int i = 0; i < count; ++i) {
    OGRFieldType type = definition->GetFieldDefn(i)->GetType();
    TRecordItem item(fFieldTypes[size_t(i)], false, false);
    // These values go into the text fields the format made for them.
    auto text = [&](const TXString& value) { return item.SetTextValue(value.GetData(), value.GetLength()); };
    int y = 0, m = 0, d = 0, hh = 0, mm = 0, ss = 0, tz = 0;
    bool set = false;
    switch (type) {
      case OFTInteger:
        set = item.SetValue(int32_t(feature->GetFieldAsInteger(i)));
        break;
      case OFTInteger64:
        // The whole 64-bit value, as its decimal text: the record's integer
        // field keeps 32 bits.
        set = text(TXString::FromInt64(feature->GetFieldAsInteger64(i)));
        break;
      case OFTReal:
        set = item.SetValue(feature->GetFieldAsDouble(i));
        break;
      case OFTString:
        set = text(feature->IsFieldSet(i) ? TXString(feature->GetFieldAsString(i), kTXEncodingUTF8) : TXString());
        break;
      case OFTDate: case OFTTime: case OFTDateTime: {
        // When OGR has no date to give, set stays false and the field keeps the format's empty
        // default.
        if (!feature->GetFieldAsDateTime(i, &y, &m, &d, &hh, &mm, &ss, &tz)) break;
        // Dates are written month first and without leading zeros: 5 March 2024 at 14:07:09
        // becomes "3/5/2024 14:7:9". The time zone and fractions of a second are not kept.
        CFormatString format(TXString(type == OFTDate ? "%d/%d/%d" : type == OFTTime ? "%d:%d:%d" : "%d/%d/%d %d:%d:%d"));
        if (type == OFTDate)
          format << int32_t(m) << int32_t(d) << int32_t(y);
        else if (type == OFTTime)
          format << int32_t(hh) << int32_t(mm) << int32_t(ss);
        else
          format << int32_t(m) << int32_t(d) << int32_t(y) << int32_t(hh) << int32_t(mm) << int32_t(ss);
        set = text(format.Format());
        break;
      }
      // Types without a case, such as lists and binary data, write nothing, so the record shows
      // the default message text CreateRecordFormat put in that field.
      default:
        break;
    }
    // Record fields are numbered from 1, OGR fields from 0.
    if (set) handler.SetFieldValue(int16_t(i + 1), item);
  }
  if (gSDK) gSDK->RecordNewObjectForUndo(object);
  // The object is only collected here; its coordinates are still the file's until ImportLayer
  // reprojects the whole batch.
  if (transformer) transformer->AddObject(object);
}

// Gives one object for up to kMaxVertices points, otherwise a group of open pieces. Callers
// therefore have to check whether they received a group.
KDObjectHandle COGRDataImporter::CreateLine(const OGRSimpleCurve* curve, bool threeD) {
  int n = curve->getNumPoints();
  std::vector<YDPoint3D> points;
  auto at = [&](int i) { return YDPoint3D(curve->getX(i) * fScale, curve->getY(i) * fScale, curve->getZ(i) * fScale); };
  if (size_t(n) <= kMaxVertices) {
    bool closed = false;
    if (n > 0) {
      OGRPoint a, b;
      curve->getPoint(0, &a);
      curve->getPoint(n - 1, &b);
      closed = a.Equals(&b);
    }
    // A closed line repeats its first point at the end; that repeat is left out because the closed
    // flag stands for it. A square ring of 5 points becomes 4 vertices.
    for (int i = 0; i < n - (closed ? 1 : 0); ++i) points.push_back(at(i));
    return MakePiece(points, closed, threeD);
  }
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  for (int i = 0; i < n; ++i) {
    points.push_back(at(i));
    // A line of 40000 points gives a first piece with points 0 to 32765 and a second with points
    // 32765 to 39999, which is 7235 vertices. Without the shared vertex a gap would show between
    // the pieces.
    if (points.size() == kMaxVertices) {
      AddToGroup(MakePiece(points, false, threeD), group);
      YDPoint3D last = points.back();
      points.assign(1, last);  // consecutive pieces share a vertex
    }
  }
  if (!points.empty()) AddToGroup(MakePiece(points, false, threeD), group);
  return group;
}

// Holes are attached to the exterior where both are single 2D objects. In other cases, such as 3D
// polygons or rings split into pieces, exterior and holes stand side by side in one group.
KDObjectHandle COGRDataImporter::CreatePolygonObject(const OGRGeometry* geometry) {
  const auto* polygon = geometry->toPolygon();
  bool threeD = KindOf(geometry->getGeometryType()) == Kind::Polygon3D;
  const OGRLinearRing* ring = polygon->getExteriorRing();
  if (!ring) return nullptr;
  KDObjectHandle exterior = CreateLine(ring, threeD);
  if (!exterior) return nullptr;
  // An exterior that was split is already a group, which then serves as the container for the
  // holes as well.
  KDObjectHandle group = TypeOf(exterior) == kGroupType ? exterior : nullptr;
  for (int k = 0; k < polygon->getNumInteriorRings(); ++k) {
    KDObjectHandle hole = CreateLine(polygon->getInteriorRing(k), threeD);
    if (!hole) continue;
    if (IsPolygonLike2D(exterior) && IsPolygonLike2D(hole)) {
      // Also when an earlier hole made a group: the exterior stands in it,
      // and its polyline takes its place there.
      exterior = AsPolyline(exterior);
      hole = AsPolyline(hole);
      JD_AttachAuxObject(gHostCallBack, hole, exterior);
    } else if (TypeOf(hole) == kGroupType) {
      if (!group) {
        // The pieces of the first split hole already form a group, so that group is reused and the
        // exterior joins it.
        group = hole;
        AddToGroup(exterior, group);
      } else {
        // The members are listed before any is moved: moving one into the other group changes the
        // chain JD_NextObject follows, and the walk would go astray.
        std::vector<KDObjectHandle> members;
        for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, hole); m; m = JD_NextObject(gHostCallBack, m))
          members.push_back(m);
        for (KDObjectHandle m : members) AddToGroup(m, group);
        // By now the hole's group has been emptied, so deleting it removes just the container.
        YDObject::DeleteObject(hole, false);
      }
    } else {
      if (!group) {
        group = JD_CreateGroup(gHostCallBack);
        AddToGroup(exterior, group);
      }
      AddToGroup(hole, group);
    }
  }
  return group ? group : exterior;
}

KDObjectHandle COGRDataImporter::CreateObject(const OGRGeometry* geometry) {
  if (!geometry) return nullptr;
  switch (KindOf(geometry->getGeometryType())) {
    case Kind::Point2D: {
      const OGRPoint* p = geometry->toPoint();
      // WorldPt takes y first, whereas WorldPt3 in the 3D case below takes x first.
      return JD_CreateLocus(gHostCallBack, WorldPt{p->getY() * fScale, p->getX() * fScale});
    }
    case Kind::Point3D: {
      const OGRPoint* p = geometry->toPoint();
      return JD_CreateLocus3D(gHostCallBack, WorldPt3{p->getX() * fScale, p->getY() * fScale, p->getZ() * fScale});
    }
    case Kind::Line2D:
      return CreateLine(geometry->toSimpleCurve(), false);
    case Kind::Line3D:
      return CreateLine(geometry->toSimpleCurve(), true);
    case Kind::Polygon2D:
    case Kind::Polygon3D:
      return CreatePolygonObject(geometry);
    case Kind::Collection: {
      const OGRGeometryCollection* collection = geometry->toGeometryCollection();
      // A collection of one is unwrapped, so a multipolygon with a single part becomes a plain
      // polygon object and not a group of one. Nested collections are handled by the same
      // recursion.
      if (collection->getNumGeometries() == 1) return CreateObject(collection->getGeometryRef(0));
      KDObjectHandle group = JD_CreateGroup(gHostCallBack);
      for (int i = 0; i < collection->getNumGeometries(); ++i)
        AddToGroup(CreateObject(collection->getGeometryRef(i)), group);
      // The group is reset once, after its last member has been added.
      YDObject::ResetObject(group);
      return group;
    }
    case Kind::None:
      break;
  }
  return nullptr;
}

TXString COGRDataImporter::RecordFormatName(const TXString& layerName) {
  TXString base = layerName.Left(58) + TXString("Rec");
  TXString candidate = base;
  auto taken = [](const TXString& name) { return gSDK && gSDK->GetNamedObject(name) != nullptr; };
  for (int64_t counter = 1; taken(candidate); ++counter) {
    TXString numbered = base + TXString("-") + TXString::FromInt64(counter);
    // Names are kept below 63 characters. A base of 58 + 3 = 61 characters plus "-1" reaches 63,
    // so three characters are cut from the front, which preserves the "Rec" ending, and numbering
    // restarts: 58 + 2 = 60. Each candidate is tested again by the loop condition.
    if (numbered.GetLength() >= 63) {
      base = base.Mid(3);
      counter = 1;
      numbered = base + TXString("-") + TXString::FromInt64(counter);
    }
    candidate = numbered;
  }
  return candidate;
}

// Adds a field for every OGR field, including those whose type cannot be carried over, because
// ImportFeature addresses fields by position. Unsupported names are gathered and reported in one
// alert per layer.
YDRecordFormatObj COGRDataImporter::CreateRecordFormat(OGRFeatureDefn* definition) {
  TXString name = RecordFormatName(TXString(definition->GetName(), kTXEncodingUTF8));
  YDRecordFormatObj format(name, YDFC::YDObjects::kRecordKindOrdinary);
  std::vector<TXString> unsupported;
  for (int i = 0; i < definition->GetFieldCount(); ++i) {
    OGRFieldDefn* field = definition->GetFieldDefn(i);
    TXString fieldName(field->GetNameRef(), kTXEncodingUTF8);
    switch (field->GetType()) {
      case OFTInteger:
        format.AddFieldInteger(fieldName, 0);
        break;
      case OFTReal:
        format.AddFieldReal(fieldName, 0.0);
        break;
      case OFTInteger64:  // as text, so that no digit is lost
      case OFTString: case OFTDate: case OFTTime: case OFTDateTime:
        format.AddFieldText(fieldName, TXString());
        break;
      default:
        // The default text stands in for the missing value in every record, as ImportFeature
        // writes nothing to such a field.
        format.AddFieldText(fieldName, ResourceText(::Data::kListMessages, 11));
        unsupported.push_back(fieldName);
        break;
    }
  }
  if (!unsupported.empty() && gSDK) {
    TXString names = ResourceText(::Data::kListImporter, 6) + TXString(" ") + unsupported[0];
    for (size_t i = 1; i < unsupported.size(); ++i) names += TXString(", ") + unsupported[i];
    gSDK->ShowAlert(ResourceText(::Data::kListImporter, 5), names, false, TXString(), TXString(), TXString());
  }
  return format;
}

}  // namespace ImportExport::Data

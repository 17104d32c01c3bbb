/*
 * Regenerates the geo-image object and registers its type with the host. OnRecalculate gathers
 * what one regeneration needs in a single request record: the path with its holes, the frame
 * turned onto the map grid, and two opposite corners in the document's coordinate system. The
 * service type then decides whether DownloadImage places and crops a picture from that record, or
 * a feature task builds geometry whose points go back through ToObjectCoordinates. Problems travel
 * as message keys, and a non-empty key ends as a text in the object. The extension class supplies
 * the parameter table, the event sink and the providers the host requests.
 */
#include "ESRI/ImageServiceObject.h"
#include "ESRI/FeatureTask.h"
#include "ESRI/ImageServicePane.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "TXResourceString.h"
#include "ESRI/CoordinateSystem.h"
#include "ESRI/ExportWebMapTask.h"
#include "ESRI/JsonAnswer.h"
#include "ESRI/ServersList.h"
#include "ESRI/WebContext.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDBitmapObj.h"
#include "ESRI/BaseMap.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"
#include "ydfc/ui/TextUtils.h"

namespace ESRI {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;

namespace {

const ParametricDefinitionByName kDefinition{"ESRIExtension", "ImageServiceTool_Name", 30, false, false, true,
                                             true, false, false};

// Fixed when the module loads, before any host is there to ask for a
// setting: the "ServerURL" default written here stands in for the
// "MapServerURL" setting, which OverrideParamDefault answers when asked.
const SParamTableRow kParams[] = {
    {TXString("_ResetLock"), "", "", TXString("false"), TXString("false"), 2, 0},
    {TXString("ServerURL"), "", "", TXString(kBuiltInMapServerURL), TXString(kBuiltInMapServerURL), 4, 0},
    {TXString("ServiceName"), "ESRIExtension", "ObjParam_ServiceName", TXString("World_Imagery"),
     TXString("World_Imagery"), 4, 0},
    {TXString("ServiceType"), "ESRIExtension", "ObjParam_ServiceType", TXString("MapServer"), TXString("MapServer"), 4,
     0},
    {TXString("ServiceRenderFunc"), "ESRIExtension", "ObjParam_ServiceRenderFunc", TXString(""), TXString("0"), 8, 0},
    {TXString("AutoResolution"), "ESRIExtension", "ObjParam_AutoRes", TXString("false"), TXString("false"), 2, 0},
    {TXString("Resolution"), "ESRIExtension", "ObjParam_Res", TXString("1024"), TXString("1024"), 1, 0},
    {TXString("CompressionQuality"), "ESRIExtension", "ObjParam_ComprQuality", TXString("72"), TXString("72"), 1, 0},
    {TXString("MinWidthForScaleUp"), "", "", TXString("609600"), TXString("609600"), 3, 0},
    {TXString("ShowBounds"), "ESRIExtension", "ObjParam_ShowBounds", TXString("TRUE"), TXString("TRUE"), 2, 0},
    {TXString("StoreGeoimage"), "", "", TXString("FALSE"), TXString("FALSE"), 2, 0},
    {TXString(), "", "", TXString(), TXString(), 0, 0},
};

// One empty row of the kind that also ends kParams: no parameter has a fixed list of choices. The
// choices of "ServiceRenderFunc" depend on the service and are written per object by the pane's
// service dialog.
const SChoiceTableRow kChoices[] = {{0, TXString(), "", ""}};

TXString Text(const char* key) { return TXModuleStringResource("ESRIExtension", key, 0); }

}  // namespace

// The width on screen of the area two corners of the active layer's plane
// span: each corner into document space, then into view pixels.
int32_t ViewPixelSpan(const YDPoint2D& a, const YDPoint2D& b) {
  WorldPt p, q;
  p.x = a.x, p.y = a.y;
  q.x = b.x, q.y = b.y;
  // LayerToWorld changes its point in place, which is why the corners are first copied into p and
  // q.
  gSDK->LayerToWorld(-1, p);
  gSDK->LayerToWorld(-1, q);
  ShortPoint pa, pb;
  gSDK->WorldToViewPixel(p, pa);
  gSDK->WorldToViewPixel(q, pb);
  ShortRect span;
  span.SetFromPoints(pa, pb);
  // Only the horizontal distance counts, even though the corners lie diagonally: view pixels (100,
  // 50) and (740, 400) give 640.
  return span.Width();
}

namespace {

void SetBoolProperty(KDObjectHandle h, int16_t property, bool value) {
  // A fresh record is preset to a 32-bit value, so the type must be set along with the value. The
  // pane accepts property 1223 only when it comes back with this type.
  TaggedValueRecord r;
  r.type = kTaggedBool;
  r.value[0] = value ? 1 : 0;
  gSDK->SetObjectProperty(h, property, &r);
}

std::vector<YDPoint2D> Points(const YDFC::Math::YDPolygon2D& polygon) {
  std::vector<YDPoint2D> out;
  polygon.GetPoints(out);
  return out;
}

void Bounds(const std::vector<YDPoint2D>& area, double& minX, double& minY, double& maxX, double& maxY) {
  // The range starts inside out, so the first point replaces all four limits. The maximum starts
  // at the negated largest double because numeric_limits<double>::min() is the smallest positive
  // value and would hide negative coordinates.
  minX = minY = std::numeric_limits<double>::max();
  maxX = maxY = -minX;
  for (const YDPoint2D& p : area) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // Without points the inside-out range would remain and its width would overflow to minus
  // infinity; zeros give the callers a width of 0.
  if (area.empty()) minX = minY = maxX = maxY = 0;
}

}  // namespace

KDObjectHandle CObjImageService_EventSink::CreateMessageText(const char* key, const std::vector<YDPoint2D>& area) {
  TXStringArray lines;
  TokenizeString(Text(key), lines, TXString("\n"));
  TXString joined;
  // The longest line sets the text size: the area's width times two, divided by that line's
  // characters. An area 4000 wide and a longest line of 40 characters give 200 drawing units
  // before the conversion to points.
  size_t longest = 0;
  for (size_t i = 0; i < lines.GetSize(); ++i) {
    if (i > 0) joined += TXString("\r");
    joined += lines.GetAt(i);
    longest = std::max(longest, lines.GetAt(i).GetLength());
  }
  // An empty text leaves here, before any text object is made, so callers have to expect null.
  if (joined.IsEmpty()) return nullptr;
  double minX, minY, maxX, maxY;
  Bounds(area, minX, minY, maxX, maxY);
  const double w = maxX - minX;
  YDFC::YDObjects::YDTextBlockObj label{joined, YDPoint2D(minX, maxY)};
  label.SetTextOriginPoint(YDPoint2D(minX, maxY));
  label.SetTextWidth(w);
  // The host answers the message size in points.
  label.SetTextSizeConverted(gSDK->LengthToMessageTextSize(w * 2 / double(longest)));
  label.SetJustification(1);
  label.SetVerticalAlignment(1);
  label.ResetObject();
  return label.GetHandle();
}

int32_t CObjImageService_EventSink::OnInitProperties(int32_t objectTypeID) {
  // These properties are set on the object type and not on one object. A host that doesn't answer
  // the interface leaves them unset, and the result is 0 all the same.
  if (YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps)) {
    props->SetObjectTypePropertyChar(objectTypeID, 1, 2);
    props->SetObjectTypePropertyChar(objectTypeID, 3, 3);
    props->SetObjectTypeProperty(objectTypeID, 14, true);
  }
  return 0;
}

// Works in three stages: the starting call only clears the flag, the next call opens the dialog,
// and later calls move it on by one step each, however many bytes have arrived. The result turns
// false once the user has cancelled.
bool CObjImageService_EventSink::OnDownloadProgress(bool& started, bool starting, int64_t total, int64_t done) {
  if (starting) {
    started = false;
  } else if (!started) {
    // The first amount received serves as the measure for the rest: a total of 1,000,000 with
    // 250,000 done gives 4 + 1 = 5 steps. With nothing done yet the division would be by zero, so
    // the indeterminate dialog is used with a single step.
    int32_t steps = 1;
    if (done > 0) {
      fProgress.OpenDelayed(Text("DownloadProgress_Title"), true, 1000);
      steps = int32_t(total / done + 1);
    } else {
      fProgress.OpenDelayedIndeterminate(Text("DownloadProgress_Title"), true, 1000);
    }
    fProgress.BeginRange(100, steps);
    fProgress.SetText(Text("DownloadProgress_Msg_Image"));
    started = true;
  } else {
    fProgress.Increment(1);
  }
  return !fProgress.IsCancelled();
}

void CObjImageService_EventSink::ToObjectCoordinates(const SGeoimageRequest& request, std::vector<double>& xs,
                                                     std::vector<double>& ys) {
  // Both arrays are changed in place and are read as pairs, so ys must be as long as xs. The two
  // steps undo the way out in OnRecalculate in reverse order: first from the coordinate system to
  // the document, then through the inverse object matrix.
  request.coordinateSystem->CRSToDocument(xs.size(), xs.data(), ys.data());
  for (size_t i = 0; i < xs.size(); ++i) {
    const YDPoint2D q = request.objectMatrix.InverseTransformPoint2D(YDPoint2D(xs[i], ys[i]));
    xs[i] = q.x;
    ys[i] = q.y;
  }
}

// Relies on OnRecalculate having filled in the frame, the corners and the coordinate system's WKT
// and EPSG code; nothing of these is worked out here. The new picture is put into the object
// first, then placed, sized and cropped.
const char* CObjImageService_EventSink::DownloadImage(KDObjectHandle object, const SGeoimageRequest& request) {
  YDFC::YDObjects::YDParametricObj p(object);
  const SServiceRef service(p.GetParamString(TXString("ServerURL")), p.GetParamString(TXString("ServiceName")),
                            p.GetParamString(TXString("ServiceType")));
  const TXString renderFunction = p.GetParamString(TXString("ServiceRenderFunc"));
  // Declared before the task, which is given its address, so that it is also destroyed after the
  // task.
  Data::CWebContext context;
  // The download's started flag goes with its progress call-back.
  context.SetProgressCallback([this, started = false](bool starting, int64_t total, int64_t done, int64_t,
                                                      int64_t) mutable {
    return OnDownloadProgress(started, starting, total, done);
  });
  Data::CExportWebMapTask task(&context);
  // A frame of no width has no height to scale: no request.
  if (!(request.width > 0)) return "ObjError_ImagePathEmpty";
  // Truncated toward zero; a frame so flat that no row fits asks for none.
  // A quotient past the integer's range (or none at all) would be undefined
  // when converted: it is held at the range's end (none asks for no rows).
  const double rows = std::trunc(double(request.resolution) * request.height / request.width);
  // A resolution of 1024 with a frame 3000 wide and 2000 high gives 682 rows. The NaN test has to
  // come first, because clamp would hand a NaN through unchanged to the conversion.
  const int32_t height =
      std::isnan(rows) ? 0
                       : int32_t(std::clamp(rows, double(std::numeric_limits<int32_t>::min()),
                                            double(std::numeric_limits<int32_t>::max())));
  task.SetImageSize(request.resolution, height);
  // The area is described by functions that read the request by reference, so the request has to
  // live until CreateImageObject has returned.
  Data::SMapAreaSource area;
  area.corner1 = [&request] { return request.corner1; };
  area.corner2 = [&request] { return request.corner2; };
  area.wkt = [&request] { return request.wkt; };
  area.epsg = [&request] { return int(request.epsg); };
  KDObjectHandle image = task.CreateImageObject(service, area, request.compressionQuality, renderFunction);
  const char* message = "";
  if (image) {
    gSDK->AddObjectToContainer(image, object);
    // The picture's x axis runs along the map grid, its top left at the
    // frame's origin.
    YDFC::Math::YDTransformMatrix placement, shift;
    // The order matters: the picture is turned first and then moved to the frame's origin. The
    // other way round, the offset itself would be turned as well.
    placement *= request.frameRotation;
    shift.SetOffset(request.frameOrigin.x, request.frameOrigin.y, 0);
    placement *= shift;
    YDFC::YDObjects::YDBitmapObj bitmap(image);
    bitmap.SetEntityMatrix(placement);
    bitmap.SetDisplayWidth(request.width);
    bitmap.SetDisplayHeight(request.height);
    // The crop: the path and its holes in the picture's own coordinates.
    YDFC::Math::YDPolygon2D outline(request.path);
    // Works on a copy, since the transformation changes the polygon in place and the untouched
    // path is needed again for the 3D polygon below. The inverse of the placement leads from
    // object coordinates to the picture's own.
    outline.InverseTransformBy(placement);
    YDFC::YDObjects::YDPolygon2DObj crop(outline);
    // Remembered before the holes are added, because AddHole can leave crop with a different
    // object; the comparison after the loop tells whether it did.
    const KDObjectHandle polygon = crop.GetHandle();
    for (const YDFC::Math::YDPolygon2D& hole : request.holes) {
      YDFC::Math::YDPolygon2D cut(hole);
      cut.InverseTransformBy(placement);
      crop.AddHole(cut);
    }
    // A crop with holes is the polyline made from the polygon: the polygon goes.
    if (crop.GetHandle() && crop.GetHandle() != polygon) gSDK->DeleteObject(polygon, false);
    // A crop the picture refuses has no owner and is deleted here; the picture itself stays in the
    // object.
    if (!bitmap.SetCropObject(crop.GetHandle())) gSDK->DeleteObject(crop.GetHandle(), false);
  } else {
    message = "ObjError_ImgDownloadFailed";
  }
  // The host's 3D geometry of the object: its path at height 0, with or
  // without a picture.
  YDFC::YDObjects::YDGroupObj group;
  YDFC::YDObjects::YDPolygon3DObj outline(request.path, 0);
  group.AddObject(outline.GetHandle());
  gSDK->SetCustomObjectGroup(object, group.GetHandle());
  // Ends the range begun in OnDownloadProgress and closes the dialog, after a failed download as
  // after a good one.
  fProgress.EndRange();
  fProgress.Close();
  return message;
}

// The steps build on each other: the matrix and path come first, then the frame, then the
// resolution, then the corners, and only then a service is asked. The result is 0 on every way
// out; a failure shows only as text in the object.
int32_t CObjImageService_EventSink::OnRecalculate() {
  KDObjectHandle object = GetCurrentObject();
  if (!object || !gSDK) return 0;
  SetBoolProperty(object, 800, true);
  YDFC::YDObjects::YDParametricObj p(object);
  // The tool creates its objects with this lock on, so that setting their parameters starts no
  // download, and clears it just before its own reset. An object whose lock stays on is not
  // regenerated at all.
  if (p.GetParamBool(TXString("_ResetLock"))) return 0;
  SGeoimageRequest request;
  const TXString type = p.GetParamString(TXString("ServiceType"));
  request.resolution = p.GetParamLong(TXString("Resolution"));
  request.compressionQuality = p.GetParamLong(TXString("CompressionQuality"));
  p.GetEntityMatrix(request.objectMatrix);
  const char* message = "";
  // Any path is the area, however few its vertices: a frame of no width
  // then asks for no picture (see DownloadImage).
  KDObjectHandle pathObject = JD_GetCustomObjectPath(gHostCallBack, object);
  if (pathObject) {
    YDFC::YDObjects::YDPolygon2DObj pathWrap(pathObject);
    pathWrap.GetPolygon(request.path);
    pathWrap.GetHolePolygons(request.holes);
    // The frame is taken around the outline alone; the holes only cut the crop and never change
    // the picture's size or position.
    request.frameArea = request.path;
  }
  if (!pathObject) {
    // No path: the object's bounds stand for the area.
    const YDFC::Math::YDRectangle2D box = p.GetObjectBounds();
    const double w = std::fabs(box.GetWidth()), h = std::fabs(box.GetHeight());
    // The substitute rectangle starts at the object's origin and runs right and down: 300 by 200
    // gives (0, 0), (300, 0), (300, -200) and (0, -200). In this branch no service is asked, so it
    // only tells the message texts where to go.
    request.path = YDFC::Math::YDPolygon2D({YDPoint2D(0, 0), YDPoint2D(w, 0), YDPoint2D(w, -h), YDPoint2D(0, -h)});
    request.holes.clear();
    message = "ObjError_ImagePathEmpty";
  } else {
    request.coordinateSystem = std::make_shared<Data::CCoordinateSystem>(p.GetParentLayer());
    Data::CCoordinateSystem& system = *request.coordinateSystem;
    const YDFC::Math::YDTransformMatrix& matrix = request.objectMatrix;
    // The points are in object coordinates, so the object's own turn, read from its matrix's U
    // vector, goes in beside the layer's north angle; a U vector of (0, 1) counts as 90 degrees.
    // Of the corners, p3 becomes the picture's origin and p0 and p2 the opposite corners of the
    // request.
    const auto frame = Data::CCoordinateSystem::GetAreaFrame(
        system.GetGeoRef().GetAngNorth(), YDPoint2D(matrix.GetUVector().x, matrix.GetUVector().y).GetAngleDeg(),
        Points(request.frameArea));
    request.frameRotation.SetRotationAboutAxis(frame.angle, YDFC::Math::YDPoint3D(0, 0, 1));
    request.frameOrigin = frame.p3;
    request.width = frame.length01;
    request.height = frame.length03;
    // The matrix takes the two corners from object to document coordinates, which both
    // ViewPixelSpan and DocumentToCRS start from.
    const YDPoint2D c0 = matrix.TransformPoint2D(frame.p0), c2 = matrix.TransformPoint2D(frame.p2);
    // Automatic resolution: the picture as wide as the frame is on screen
    // now (the view's pixels over the drawing, both corners in view pixels).
    if (p.GetParamBool(TXString("AutoResolution"))) {
      request.resolution = ViewPixelSpan(c0, c2);
      // The measured width is written back, so the pane shows the number last used. It depends on
      // the zoom at this moment and is measured anew at each regeneration while the option is on.
      p.SetParamLong(TXString("Resolution"), request.resolution);
    }
    system.GetWKT(request.wkt);
    system.GetEPSG(request.epsg);
    // A type name that isn't recognised counts as a map server, so the unsupported-type message is
    // left for types that have a number but no branch here.
    const int serviceType = SServiceRef::TypeFromName(type) == 0 ? kMapServer : SServiceRef::TypeFromName(type);
    // This call also fills corner1 and corner2, which both the picture and the feature branch
    // read, so it has to come before them.
    if (!system.DocumentToCRS(c0, c2, request.corner1, request.corner2)) {
      message = "ObjError_InvalidProj";
    } else if (serviceType == kMapServer || serviceType == kImageServer || serviceType == kWMS) {
      message = DownloadImage(object, request);
    } else if (serviceType == kFeatureServer) {
      Data::CWebContext context;
      Data::CFeatureTask task(&context);
      // Set before CreateFeatures, because the features' points arrive in the document's
      // coordinate system while the object needs its own coordinates.
      task.SetTransform([&request](std::vector<double>& xs, std::vector<double>& ys) {
        ToObjectCoordinates(request, xs, ys);
      });
      SServiceRef service;
      service.Set(p.GetParamString(TXString("ServerURL")), p.GetParamString(TXString("ServiceName")), kFeatureServer);
      const double a[2] = {request.corner1.x, request.corner1.y}, b[2] = {request.corner2.x, request.corner2.y};
      task.CreateFeatures(service, a, b, 0);
      if (p.GetParamBool(TXString("ShowBounds"))) {
        YDFC::YDObjects::YDPolygon2DObj bounds(request.path);
        bounds.SetClosed(true);
        YDFC::YDObjects::YDObjectAttr(bounds.GetHandle()).SetFillNone();
      }
    } else {
      message = "ObjError_UnsupportedServiceType";
    }
  }
  // By now the path is either the real one or the substitute rectangle, so both texts below have
  // an area to sit on.
  const std::vector<YDPoint2D> area = Points(request.path);
  if (*message) CreateMessageText(message, area);
  // The notes of earlier regenerations are the host's to keep or drop.
  if (KDObjectHandle note = CreateMessageText("ObjError_NeedsUpdate", area)) gSDK->AttachAuxObject(note, object);
  // Clears the property by which the pane marks its Update button. A regeneration stopped by the
  // lock returns earlier and leaves the mark as it was.
  SetBoolProperty(object, 1223, false);
  return 0;
}

CExtObjImageService::CExtObjImageService(CallBackBlock* block)
    : YDExtensionParametric(block, kDefinition, kParams, kChoices) {}

const TXString& CExtObjImageService::GetUniversalName() {
  // Kept in a member because the method returns a reference; a local string would be gone when the
  // caller reads it.
  fUniversalName = TXString("ImageServiceObject");
  return fUniversalName;
}

Yardlow::Extension::IParametricEventSink* CExtObjImageService::CreateEventSink(IYDUnknown* owner) {
  // Without memory this gives null instead of throwing an exception into the host's call.
  return new (std::nothrow) CObjImageService_EventSink(owner);
}

bool CExtObjImageService::OverrideParamDefault(bool, const void* paramEntry, TXString& out) {
  const auto* entry = static_cast<const SParamTableRow*>(paramEntry);
  // Returning false leaves the table's default in force; only "ServerURL" is answered, and a null
  // entry is turned down as well.
  if (!entry || entry->universalName != TXString("ServerURL")) return false;
  out = DefaultMapServerURL();  // the same address the tool's defaults use
  return true;
}

void CExtObjImageService::CreateProvider() {
  // The host names the provider it wants by ID before this call. The two tests exclude each other,
  // and an ID that matches neither leaves nothing produced.
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane)
    SetProducedProvider(new (std::nothrow) CObjImageService_ShapePane(this));
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderSaveCleaner)
    SetProducedProvider(new (std::nothrow) CGeoimageServiceSaveCleaner(this));
}

}  // namespace ESRI

/*
 * Shows a downloaded map picture as a bitmap object in the active layer while the map tools run.
 * SetService queues a service query; when ProcessDownloads takes its result, Refresh turns the
 * current view into an image job. ProcessJob downloads the picture on a worker, and a later
 * ProcessDownloads draws it into the object on the host's thread. Notifications reach the topmost
 * tool through a shared stack, which set-up pushes to and set-down pops from, so the two must
 * pair. Separately, the save cleaner moves a geoimage's picture aside for a save and puts it back
 * afterwards.
 */
#include "ESRI/BaseMap.h"

#include <cfloat>
#include <cmath>
#include <cstring>

#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "IToolOverlay.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "TXResourceString.h"
#include "ESRI/CoordinateSystem.h"
#include "ESRI/ExportWebMapTask.h"
#include "ESRI/ServersList.h"
#include "UI/GeorefDialogs.h"
#include "Data/GDALBase.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "ydfc/objects/YDBitmapObj.h"
#include "ydfc/objects/YDObjectIterator.h"
#include "ydfc/objects/YDParametricObj.h"

namespace ESRI {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;

namespace {

TXString Text(const char* key) { return TXModuleStringResource("ESRIExtension", key, 0); }

constexpr int16_t kPropertyKeep = 1375;  // set to 10 around the image object's own changes
constexpr int16_t kPropertyMade = 9752;  // the image object is the module's
constexpr int32_t kOverlayPictures = 107;
// Serves as an absolute bound near zero and as a relative one elsewhere.
constexpr double kTolerance = 1e-13;

// World y grows upwards, so top must not lie below bottom. A box of zero width or height does not
// count as inverted.
bool Inverted(const WorldRect& r) { return r.left > r.right || r.bottom > r.top; }

// The starting value for growing a box: the first point taken into it by min and max replaces all
// four sides. It also serves as "no view seen yet" in fLastViewBox.
WorldRect InvertedBox() {
  WorldRect r;
  r.top = -DBL_MAX, r.left = DBL_MAX, r.bottom = DBL_MAX, r.right = -DBL_MAX;
  return r;
}

// If either value is about zero a relative bound would be vanishingly small, so the plain
// difference is compared.
bool Near(double a, double b) {
  if (std::fabs(a) <= kTolerance || std::fabs(b) <= kTolerance) return std::fabs(a - b) <= kTolerance;
  return std::fabs(a - b) <= kTolerance * std::max(std::fabs(a), std::fabs(b));
}

void SetShort(KDObjectHandle object, int16_t property, int16_t value) {
  if (!object) return;
  TaggedValueRecord r;
  r.type = kTaggedShort;
  std::memcpy(r.value, &value, sizeof value);
  gSDK->SetObjectProperty(object, property, &r);
}

void SetBool(KDObjectHandle object, int16_t property, bool value) {
  if (!object) return;
  TaggedValueRecord r;
  r.type = kTaggedBool;
  r.value[0] = value ? 1 : 0;
  gSDK->SetObjectProperty(object, property, &r);
}

void RedrawAll() {
  WorldRect all;
  all.top = DBL_MAX, all.left = -DBL_MAX, all.bottom = -DBL_MAX, all.right = DBL_MAX;
  gSDK->RedrawRect(all);
}

// The pointer starts as null and stays so if the host supplies no overlay, which is why callers
// test it.
IToolOverlay* Overlay() {
  IToolOverlay* overlay = nullptr;
  gSDK->GetToolOverlay(overlay);
  return overlay;
}

// The matrix is built anew from the position and replaces the old one, so placing a marker
// repeatedly does not add up offsets. Without a picture the object is still moved.
void PlaceOverlayPicture(KDObjectHandle object, IHostImage* picture, const YDPoint2D& at) {
  if (!object) return;
  if (picture) picture->PutIntoObject(object, 0);
  YDTransformMatrix m;
  m.SetOffset(at.x, at.y, 0);
  gSDK->SetObjectMatrix(object, *m.GetHostMatrix());
  gSDK->SetObjectOpacity(object, 100);
}

}  // namespace

CBaseMapToolContext& CBaseMapToolContext::GetInstance() {
  static CBaseMapToolContext instance;
  return instance;
}

// The stack holds plain pointers and owns nothing, so a tool that is destroyed has to be taken out
// with Forget.
void CBaseMapToolContext::Push(CBaseMapToolImplementation* implementation) { fStack.push_back(implementation); }

// Returns how many tools remain; popping an empty stack is harmless and gives 0.
size_t CBaseMapToolContext::Pop() {
  if (fStack.empty()) return 0;
  fStack.pop_back();
  if (fStack.empty()) fStack.shrink_to_fit();
  return fStack.size();
}

CBaseMapToolImplementation* CBaseMapToolContext::GetCurrent() const { return fStack.empty() ? nullptr : fStack.back(); }

// Removes every occurrence, since a tool may have been pushed more than once.
void CBaseMapToolContext::Forget(CBaseMapToolImplementation* implementation) {
  fStack.erase(std::remove(fStack.begin(), fStack.end(), implementation), fStack.end());
}

// ---- construction ----

CBaseMapToolImplementation::CBaseMapToolImplementation()
    : fInfoBar(QueryHostInterface<IInfoBar>(IID_IInfoBar)),
      fLastViewBox(InvertedBox()),
      fCanvas(QueryHostInterface<IDrawCanvas>(IID_IDrawCanvas)) {}

CBaseMapToolImplementation::~CBaseMapToolImplementation() {
  // The pool stops its transfers and joins its workers; the lines they
  // wrote go to the message service now, not with a later turn.
  fPool.reset();
  PassOnDebugMessages();
  // Left in the registry it would be reached after it is gone.
  CBaseMapToolContext::GetInstance().Forget(this);
}

// The options are only stored here and are read when the next image job is made. Refresh skips an
// unchanged view, so it must be forced for them to show at once.
void CBaseMapToolImplementation::SetDownloadOptions(bool autoResolution, int resolution, int compressionQuality,
                                                    const TXString& rasterFunction, double minWidthForScaleUp) {
  fAutoResolution = autoResolution;
  fResolution = resolution;
  fCompressionQuality = compressionQuality;
  fRasterFunction = rasterFunction;
  fMinWidthForScaleUp = minWidthForScaleUp;
}

// ---- set-up and set-down ----

YCOMPtr<IHostImage> CBaseMapToolImplementation::LoadPicture(const char* resource) {
  YCOMPtr<IImageData> file = QueryHostInterface<IImageData>(IID_IImageData);
  // Zeroed so that both blocks have a defined value at the release below even when no file
  // interface was found.
  SHostPixelBuffer pixels{};
  if (file) {
    file->Load(TXString(resource), 0, 0);
    file->GetPixels(pixels);
  }
  YCOMPtr<IHostImage> picture = QueryHostInterface<IHostImage>(IID_IHostImage);
  if (picture && file) picture->SetPixels(pixels);
  // The record's blocks are the host's: they go back to its memory manager.
  JD_FreeMemory(gHostCallBack, pixels.block1);
  JD_FreeMemory(gHostCallBack, pixels.block2);
  return picture;
}

// A fresh set-up forces the georeference to be looked up again; a restored one accepts an earlier
// check. The image object is searched for by its identity before a new one is made, and the tool
// goes on the stack last.
bool CBaseMapToolImplementation::OnSetup(bool restore) {
  CheckGeoreference(!restore, false);
  if (!fMarkerPicture) fMarkerPicture = LoadPicture("GIS/Images/LocationMarker.png");
  if (!fOriginPicture) fOriginPicture = LoadPicture("GIS/Images/GeolocateToolOrigin.png");
  if (!fImageObject) {
    fImageObject = FindImageObject();
    if (!fImageObject) CreateImageObject();
  }
  CBaseMapToolContext::GetInstance().Push(this);
  return true;
}

// A set-down that will be restored keeps the image object and the pool, so that work can go on. A
// final one deletes the object and stops the workers. The tool leaves the stack either way.
void CBaseMapToolImplementation::OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider*) {
  CBaseMapToolContext::GetInstance().Pop();
  if (!restore) {
    if (fImageObject) {
      SetShort(fImageObject, kPropertyKeep, 10);
      gSDK->DeleteObject(fImageObject, false);
      // Handle and identity are cleared together; a later set-up then makes a new object instead
      // of looking for the deleted one.
      fImageObject = nullptr;
      fImageObjectUUID = YDFC::Tools::kNullUuid;
    }
    fPool.reset();
    // The lines the workers wrote while the pool stopped would otherwise be
    // lost: no idle turn of this tool comes to pass them on.
    PassOnDebugMessages();
  }
  if (fInfoBar) fInfoBar->Close();
}

// Prefers the active layer's own record unless that defers to the document. Failing that, a
// document without a record is given one through the dialog. In the remaining case the document
// has a record, and a forced check starts again from a new CGeoRefData with no layer.
void CBaseMapToolImplementation::CheckGeoreference(bool force, bool markChecked) {
  if (!force && fGeoreferenceChecked) return;
  // OnSetup passes false, so the check runs once more when the service result arrives. That call
  // passes true, and later unforced calls return at once.
  fGeoreferenceChecked = markChecked;
  KDObjectHandle layer = gSDK->GetActiveLayer();
  if (layer && ::Data::CGeoRefData::HasStoredGeoRef(layer)) {
    ::Data::CGeoRefData own(layer);
    if (!own.GetUseDoc()) {
      // A copy of the layer's own, with the layer as its owner.
      fGeoreference = own;
      fGeoreference.SetLayer(layer);
      return;
    }
  }
  if (!::Data::CGeoRefData::HasStoredGeoRef(nullptr)) {
    // A document without georeference is georeferenced first: the record
    // the dialog gives back is stored, whichever way it closed.
    ::Data::CGDALBase gdal;
    ::Data::CGeoRefData record;
    record.SetLayer(nullptr);
    // In coordinate-system mode: the user picks the system the map needs.
    UI::CDocGeorefDlg dialog(record, true);
    dialog.RunDialogLayout(TXString("Georeferencing"));
    dialog.ApplyTo(record);
    // The undo event encloses the save, so the user can undo the georeferencing as one named step.
    gSDK->BeginUndoEvent(21);
    gSDK->NameUndoEvent(Text("GeoLocTheFile"));
    record.Save();
    gSDK->EndUndoEvent();
    fGeoreference = record;
    fGeoreference.SetLayer(nullptr);
    return;
  }
  // An unforced check leaves the georeference already held as it is.
  if (force) {
    fGeoreference = ::Data::CGeoRefData();
    fGeoreference.SetLayer(nullptr);
  }
}

// ---- the image object ----

KDObjectHandle CBaseMapToolImplementation::FindImageObject() {
  // The host names objects by the braced form of the text.
  return gSDK->GetObjectByUUID(TXString("{") + fImageObjectUUID.ToText() + TXString("}"));
}

void CBaseMapToolImplementation::KeepImageObjectUUID(KDObjectHandle object) {
  TXString text;
  gSDK->GetObjectUUID(object, text);
  // Reset first, so that an object without an identity does not inherit the previous one's.
  fImageObjectUUID = YDFC::Tools::kNullUuid;
  if (!text.IsEmpty()) fImageObjectUUID.FromText(text);
}

// Makes the object from the canvas, sized to the current view. It stays unseen until a picture
// arrives.
void CBaseMapToolImplementation::CreateImageObject() {
  fCanvasRect = ShortRect{};
  gSDK->GetViewPixelRect(fCanvasRect);
  if (fCanvas) fCanvas->Create(fCanvasRect, 0);
  YCOMPtr<IBitmapBuilder> builder = QueryHostInterface<IBitmapBuilder>(IID_IBitmapBuilder);
  if (!builder) return;
  if (fCanvas) builder->SetSource(fCanvas.Get());
  KDObjectHandle made = nullptr;
  // A return of 0 means success; the handle is tested as well before it is used.
  if (builder->CreateObject(made, 0) != 0 || !made) return;
  // Assigned before the calls below, because SetImageSize and PutBackIntoLayer work on
  // fImageObject.
  fImageObject = made;
  gSDK->ResetObjectPlane(made);
  SetImageSize(0, 0);
  SetBool(made, kPropertyMade, true);
  KeepImageObjectUUID(made);
  PutBackIntoLayer();
  ::Data::gBaseMapImageObject = made;
}

// Makes the image the first member of the active layer, moving it only if it is not there already.
void CBaseMapToolImplementation::PutBackIntoLayer(bool markKept) {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  if (!layer || !fImageObject) return;
  KDObjectHandle first = gSDK->GetFirstMemberObject(layer);
  // An empty layer has no first member to put the image before: the image
  // becomes its only member, or it would stay out of the drawing.
  if (first != fImageObject) {
    if (first)
      gSDK->InsertObjectBefore(fImageObject, first);
    else
      gSDK->AddObjectToContainer(fImageObject, layer);
  }
  if (markKept) SetShort(fImageObject, kPropertyKeep, 10);
}

void CBaseMapToolImplementation::SetImageSize(double width, double height) {
  if (!fImageObject) return;
  YDFC::YDObjects::YDBitmapObj bitmap(fImageObject);
  bitmap.SetDisplayWidth(width);
  bitmap.SetDisplayHeight(height);
}

// Uses fImageObject without a test; the methods that call this check it first.
void CBaseMapToolImplementation::Changed(bool redraw) {
  gSDK->ResetObject(fImageObject);
  gSDK->MarkObjectModified(fImageObject);
  if (redraw) RedrawAll();
}

// An image that still has a parent is left alone, so this acts only after something took it out of
// the drawing.
void CBaseMapToolImplementation::EnsureImageInDrawing() {
  if (!fImageObject || gSDK->GetParentObject(fImageObject)) return;
  PutBackIntoLayer();
  gSDK->MarkObjectModified(fImageObject);
  RedrawAll();
}

void CBaseMapToolImplementation::ReplaceImageObject() {
  if (!fImageObject) return;
  // The copy is made while the original still exists; only then is the original deleted.
  KDObjectHandle copy = gSDK->DuplicateObject(fImageObject);
  SetShort(fImageObject, kPropertyKeep, 10);
  gSDK->DeleteObject(fImageObject, false);
  fImageObject = copy;
  // The copy is found again by its own identity: under the old one's, the
  // next refresh would miss it and make another picture beside it.
  KeepImageObjectUUID(copy);
}

void CBaseMapToolImplementation::DeselectImage() {
  for (KDObjectHandle h = gSDK->GetFirstSelectedObject(); h; h = YDFC::YDObjects::YDObjectIterator::GetNextVisible(h))
    if (h == fImageObject) gSDK->SetObjectSelected(h, false);
}

// ---- requests ----

void CBaseMapToolImplementation::SetService(const SServiceRef& service) {
  // Stored before the pool is touched, because Refresh builds its image jobs from the same member.
  fService = service;
  // The portal list is read here, on the host's thread, so the workers'
  // web contexts find the user's portals rather than the default entry.
  if (!fPool) Data::CGISServersList::Instance().GetDefaultPortalURL();
  // Created on first use and again after a final set-down has destroyed it. Until then Refresh and
  // ProcessDownloads have nothing to work with.
  if (!fPool) fPool = std::make_unique<TPool>(4, SThreadData());
  if (fInfoBar) {
    fInfoBar->StartProgress(Text("GISObtainingInfoMsg"), 100);
    fInfoBar->SetProgress(50);
  }
  SJobData job;
  job.service = fService;
  Data::CCurlRequest::ReadProxySettings();
  // No picture is requested yet: ProcessDownloads does that once the service's description is in,
  // since the image job depends on it.
  fPool->AddJob(kServiceJob, job);
}

// Two inverted boxes count as equal and an inverted one never equals a real one. The inverted
// initial fLastViewBox therefore lets the first real view through.
bool CBaseMapToolImplementation::SameViewBox(const WorldRect& a, const WorldRect& b) {
  const bool ia = Inverted(a), ib = Inverted(b);
  if (ia || ib) return ia && ib;
  return Near(a.top, b.top) && Near(a.left, b.left) && Near(a.bottom, b.bottom) && Near(a.right, b.right);
}

// Takes all four corners because the view may be turned against the layer. In a square view turned
// by 45 degrees, two opposite corners share one x, and that pair alone would give a box of no
// width.
void CBaseMapToolImplementation::GetViewWorldRect(WorldRect& box, ShortRect* pixels) {
  ShortRect view;
  gSDK->GetViewPixelRect(view);
  // Top-left, bottom-right, top-right, bottom-left.
  const int16_t corners[4][2] = {
      {view.left, view.top}, {view.right, view.bottom}, {view.right, view.top}, {view.left, view.bottom}};
  box = InvertedBox();
  for (const auto& c : corners) {
    WorldPt layerPoint{1e100, 1e100};
    ShortPoint pixel;
    pixel.h = c[0], pixel.v = c[1];
    gSDK->ViewPixelToWorld(pixel, layerPoint);
    gSDK->WorldToLayer(-1, layerPoint);
    box.left = std::min(box.left, layerPoint.x), box.right = std::max(box.right, layerPoint.x);
    box.bottom = std::min(box.bottom, layerPoint.y), box.top = std::max(box.top, layerPoint.y);
  }
  if (pixels) *pixels = view;
}

// Collects in the job all that the worker needs, so that ProcessJob can run without reading the
// tool's members. Returns false when the frame's corners cannot be converted to the coordinate
// system.
bool CBaseMapToolImplementation::MakeImageJob(const WorldRect& box, const ShortRect& pixels, SJobData& job) {
  Data::CCoordinateSystem system(fGeoreference);
  YDFC::Math::YDPolygon2D area;
  if (Inverted(box))
    for (int i = 0; i < 4; ++i) area.AddVertex(YDPoint2D(0, 0));
  else
    for (const YDPoint2D& p : {YDPoint2D(box.left, box.top), YDPoint2D(box.right, box.top),
                               YDPoint2D(box.right, box.bottom), YDPoint2D(box.left, box.bottom)})
      area.AddVertex(p);
  job = SJobData();
  job.scaleUp = 1;
  // A view smaller on the ground than the least width asks for a larger
  // area around its top left corner.
  YDTransformMatrix rotation;
  YDPoint2D p0, p2, p3;
  Data::CCoordinateSystem::GetAreaFrame(fGeoreference, 0, area, fMinWidthForScaleUp, rotation, p0, p2, p3,
                                        job.areaWidth, job.areaHeight, job.scaleUp);
  system.GetWKT(job.wkt);
  system.GetEPSG(job.epsg);
  if (!system.DocumentToCRS(p0, p2, job.corner1, job.corner2)) return false;
  job.service = fService;
  // In automatic mode the picture is as many pixels wide as the view; otherwise the set resolution
  // is its width.
  job.pixelWidth = fAutoResolution ? int(pixels.right - pixels.left) : fResolution;
  // The height follows the ground's proportions: 1000 pixels across an area of 400 by 200 gives
  // 1000 * 200 / 400 = 500. The test avoids a division by zero.
  job.pixelHeight = job.areaWidth > 0 ? int(double(job.pixelWidth) * job.areaHeight / job.areaWidth) : 0;
  job.compressionQuality = fCompressionQuality;
  // A service that does not allow raster functions is sent an empty name, whatever the options
  // say.
  job.rasterFunction = fServiceInfo.allowRasterFunction ? fRasterFunction : TXString();
  // North up: the grid's turn, then the frame's top left corner.
  YDTransformMatrix placement;
  placement *= rotation;
  YDTransformMatrix to;
  to.SetOffset(p3.x, p3.y, 0);
  placement *= to;
  job.placement = placement;
  return true;
}

// Brings the image object back into order first and only then decides whether a new picture is
// needed. A job is queued when the view has changed or the refresh is forced.
void CBaseMapToolImplementation::Refresh(bool force) {
  if (!fPool) return;
  KDObjectHandle found = FindImageObject();
  if (!found) {
    CreateImageObject();
    // A new object has no picture, so one is fetched even if the view is the same as before.
    force = true;
  } else {
    // The handle is renewed from the identity, since the one held may no longer be current.
    fImageObject = found;
  }
  if (fImageObject && !gSDK->GetParentObject(fImageObject)) {
    PutBackIntoLayer();
    gSDK->MarkObjectModified(fImageObject);
    RedrawAll();
    force = true;
  }
  WorldRect box;
  ShortRect pixels{};
  GetViewWorldRect(box, &pixels);
  // While suppressed, the object is still repaired but fLastViewBox is not updated, so a change of
  // view made meanwhile is noticed afterwards.
  if (fSuppressed) return;
  if (!force && SameViewBox(box, fLastViewBox)) return;
  // Recorded before the job is made: a view whose corners cannot be converted is not tried again
  // until it changes or a refresh is forced.
  fLastViewBox = box;
  SJobData job;
  if (!MakeImageJob(box, pixels, job)) return;
  if (fInfoBar) {
    fInfoBar->StartProgress(Text("GISImageDownloadMsg"), 100);
    fInfoBar->SetProgress(50);
  }
  Data::CCurlRequest::ReadProxySettings();
  fPool->AddJob(kImageJob, job);
}

// Runs on a worker and uses only its arguments. The outcome goes back in result, which
// ProcessDownloads takes on the host's thread.
void CBaseMapToolImplementation::ProcessJob(const SJobData& job, int kind, SThreadData& data, SJobResult& result) {
  // Created at the first job and kept in the thread's data, so later jobs with the same data reuse
  // the context.
  if (!data.webContext) data.webContext = std::make_shared<Data::CWebContext>();
  if (kind == kServiceJob) {
    Data::CListServices catalogue(data.webContext.get());
    catalogue.GetServiceInfo(job.service, result.info);
  } else if (kind == kImageJob) {
    Data::CExportWebMapTask task(data.webContext.get());
    task.SetImageSize(job.pixelWidth, job.pixelHeight);
    Data::SMapAreaSource area;
    // The closures refer to job rather than copying it; area is local to this block, so job
    // outlives it.
    area.corner1 = [&job] { return job.corner1; };
    area.corner2 = [&job] { return job.corner2; };
    area.wkt = [&job] { return job.wkt; };
    area.epsg = [&job] { return job.epsg; };
    task.DownloadImage(job.service, area, job.compressionQuality, job.rasterFunction, result.imageBytes);
  }
}

void CBaseMapToolImplementation::ProcessDownloads() {
  // The downloads' lines are written on the workers; the idle and timer turns
  // are the host thread's regular chance to hand them on.
  PassOnDebugMessages();
  // A requested restart takes the whole turn: the georeference is read anew, a picture is forced,
  // and finished results wait in the pool for the next call.
  if (fRestartRequested) {
    RefreshGeoreference();
    Refresh(true);
    fRestartRequested = false;
    return;
  }
  if (!fPool) return;
  SJobResult result;
  // At most one result is handled per call, which keeps a turn short; further results are picked
  // up by later calls.
  if (!fPool->TakeResult(result)) return;
  if (result.kind == kServiceJob) {
    fServiceInfo = result.info;
    // Ahead of Refresh, because the image job is computed from the georeference.
    CheckGeoreference(false, true);
    Refresh(true);
    return;
  }
  YCOMPtr<IHostImage> image = QueryHostInterface<IHostImage>(IID_IHostImage);
  bool decoded = false, shown = false;
  // A result without bytes leaves decoded false and so takes the path for a failed download.
  if (image && !result.imageBytes.empty()) {
    SHostImageData data;
    data.buffer1 = result.imageBytes.data();
    data.size1 = result.imageBytes.size();
    data.format = fServiceInfo.tileFormat;
    decoded = image->Decode(data) == 0;
  }
  if (decoded && fCanvas && fImageObject) {
    fCanvas->Clear();
    // The height comes before the width here. A picture 1000 wide and 500 high with a scaleUp of 2
    // gives a rectangle 250 high and 500 wide.
    const ShortRect target{0, 0, int16_t(result.job.pixelHeight / result.job.scaleUp),
                           int16_t(result.job.pixelWidth / result.job.scaleUp)};
    shown = fCanvas->DrawImage(fCanvasRect, target, image.Get()) == 0;
  }
  if (shown) {
    if (YCOMPtr<IBitmapBuilder> builder = QueryHostInterface<IBitmapBuilder>(IID_IBitmapBuilder)) {
      builder->SetSource(fCanvas.Get());
      builder->UpdateObject(fImageObject, 0);
    }
    // The picture holds the view's share of the frame (the frame grows
    // around the view's top left corner): it goes on the frame's corner at
    // the view's size.
    YDFC::YDObjects::YDBitmapObj(fImageObject).SetEntityMatrix(result.job.placement);
    // Divided by the same scaleUp as the pixel rectangle, so picture and object stay in
    // proportion: an area 400 wide with a scaleUp of 2 is shown 200 wide.
    SetImageSize(result.job.areaWidth / result.job.scaleUp, result.job.areaHeight / result.job.scaleUp);
    const YDPoint3D offset = result.job.placement.GetOffset();
    // MoveImagePreview and ShiftImage reckon from this point, so it has to follow each newly shown
    // picture.
    fImageOrigin = YDPoint2D(offset.x, offset.y);
    KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
    // Following the active layer is no change of the image object's own:
    // the keep mark stays as it is.
    if (layer && YDFC::YDObjects::YDObject(fImageObject).GetParentLayer() != layer) PutBackIntoLayer(false);
  } else {
    WorldRect box, bounds;
    GetViewWorldRect(box);
    if (fImageObject) gSDK->GetObjectBounds(fImageObject, bounds);
    // After a failure the previous picture may stay if it still fills the whole view. Otherwise it
    // is shrunk to nothing rather than left covering just a part.
    const bool covers = fImageObject && !Inverted(box) && bounds.left <= box.left && bounds.right >= box.right &&
                        bounds.bottom <= box.bottom && bounds.top >= box.top;
    if (!covers) SetImageSize(0, 0);
  }
  if (IToolOverlay* overlay = Overlay())
    PlaceOverlayPicture(overlay->GetObject(kOverlayPictures, 0), fOriginPicture.Get(), YDPoint2D(0, 0));
  if (!shown && fInfoBar) {
    fInfoBar->Close();
    fInfoBar->ShowMessage(Text("GISImageDownloadFail"), 2);
  }
  if (fImageObject) Changed(true);
  if (fInfoBar) {
    // Other jobs still under way keep the bar open; the last result closes it.
    if (fPool->GetOutstandingCount() != 0)
      fInfoBar->KeepOpen(true);
    else
      fInfoBar->Close();
  }
}

// ---- the picture while the tools drag and turn ----

void CBaseMapToolImplementation::HideImage() {
  if (IToolOverlay* overlay = Overlay()) overlay->Clear();
  if (!fImageObject) return;
  // The object is hidden by its size and not deleted, so Refresh still finds it by its identity.
  SetImageSize(0, 0);
  Changed(true);
}

// RotateImagePreview starts from this matrix, so it must be saved before a turn begins.
void CBaseMapToolImplementation::SaveImageMatrix() {
  if (fImageObject) YDFC::YDObjects::YDObject(fImageObject).GetEntityMatrix(fSavedMatrix);
}

// The image's position (x and y): where its top left corner lies, the
// placement's offset that imageOrigin is read from when a picture is shown.
void CBaseMapToolImplementation::MoveImageTo(const YDPoint2D& at, bool redraw) {
  YDFC::YDObjects::YDBitmapObj bitmap(fImageObject);
  bitmap.SetLeft(at.x);
  bitmap.SetTop(at.y);
  Changed(redraw);
}

// Leaves fImageOrigin alone, so dx and dy count from the start of the drag: calls with 3 and then
// 5 end 5 away, not 8.
void CBaseMapToolImplementation::MoveImagePreview(double dx, double dy, bool redraw) {
  if (!fImageObject) return;
  MoveImageTo(YDPoint2D(fImageOrigin.x + dx, fImageOrigin.y + dy), redraw);
}

// Moves fImageOrigin itself, so successive shifts add up: 3 and then 5 end 8 away. Later previews
// start from the new place.
void CBaseMapToolImplementation::ShiftImage(double dx, double dy, bool redraw) {
  if (!fImageObject) return;
  fImageOrigin = YDPoint2D(fImageOrigin.x + dx, fImageOrigin.y + dy);
  MoveImageTo(fImageOrigin, redraw);
}

// Each call starts from the saved matrix, so angle is the total turn so far and not a step, and
// rounding does not build up during the drag.
void CBaseMapToolImplementation::RotateImagePreview(const YDPoint2D& center, double angle) {
  if (!fImageObject) return;
  YDTransformMatrix m = fSavedMatrix;
  YDTransformMatrix step;
  // The rotation is about the zero point, so center is first moved there, the turn made, and the
  // offset then undone. In another order the image would swing away from center.
  step.SetOffset(-center.x, -center.y, 0);
  m *= step;
  YDTransformMatrix turn;
  turn.SetRotationAboutAxis(angle, YDPoint3D(0, 0, 1));
  m *= turn;
  YDTransformMatrix back;
  back.SetOffset(center.x, center.y, 0);
  m *= back;
  YDFC::YDObjects::YDObject(fImageObject).SetEntityMatrix(m);
  Changed(true);
}

void CBaseMapToolImplementation::ResetOriginMarker() {
  IToolOverlay* overlay = Overlay();
  if (!overlay) return;
  if (KDObjectHandle origin = overlay->GetObject(kOverlayPictures, 0)) {
    // A matrix without an offset puts the marker back on the drawing origin.
    YDTransformMatrix m;
    gSDK->SetObjectMatrix(origin, *m.GetHostMatrix());
  }
}

// Slot 0 of the overlay holds the origin marker, so the loop starts at 1 and that marker stays.
void CBaseMapToolImplementation::RemoveLocationMarkers() {
  if (IToolOverlay* overlay = Overlay())
    for (int i = 1; i < fMarkerCount; ++i) overlay->RemoveObject(kOverlayPictures, i);
  fMarkerCount = 0;
  fMarkerPoints.clear();
}

void CBaseMapToolImplementation::PlaceLocationMarkers() {
  IToolOverlay* overlay = Overlay();
  if (!overlay) return;
  if (fMarkerPoints.empty()) {
    for (int i = 1; i < fMarkerCount; ++i) overlay->RemoveObject(kOverlayPictures, i);
    fMarkerCount = 0;
    return;
  }
  // Starts at 1 to pass over the origin marker's slot, which leaves the count one above the last
  // index used: three points fill slots 1 to 3 and end with a count of 4.
  fMarkerCount = 1;
  for (const WorldPt& p : fMarkerPoints) {
    KDObjectHandle marker = overlay->GetObject(kOverlayPictures, fMarkerCount);
    ++fMarkerCount;
    PlaceOverlayPicture(marker, fMarkerPicture.Get(), YDPoint2D(p.x, p.y));
  }
}

// ---- the update support ----

int32_t CResetSupport::Init(Yardlow::Extension::IObjUpdateSupportInit* context) {
  if (!context) return 0;
  // The same four codes that Forward handles; a new one has to be added in both places.
  for (uint32_t code : {kReplaced, kPlaced, kSelection, kLayer}) context->WatchNotification(code);
  // The georeference the document and its layers keep: registered, never
  // forwarded to a tool.
  return context->RegisterDataTag(uint32_t(::Data::CGeoRefData::kRecordTag));
}

// Only the topmost tool is told. With no tool set up the notification is dropped.
void CResetSupport::Forward(uint32_t code) {
  CBaseMapToolImplementation* top = CBaseMapToolContext::GetInstance().GetCurrent();
  if (!top) return;
  switch (code) {
    case kReplaced: top->ReplaceImageObject(); break;
    case kPlaced: top->EnsureImageInDrawing(); break;
    case kSelection: top->DeselectImage(); break;
    case kLayer: top->RefreshGeoreference(); break;
    default: break;
  }
}

void CResetSupport::OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) {
  if (!notification) return;
  uint32_t code = 0;
  intptr_t data = 0;
  notification->GetNotification(code, data);
  Forward(code);
}

void CResetSupport::Slot12() {
  if (CBaseMapToolImplementation* top = CBaseMapToolContext::GetInstance().GetCurrent()) top->RequestRestart();
}

// ---- the save cleaner ----

void CGeoimageServiceSaveCleaner::PrepareForSave(KDObjectHandle object) {
  // Renewed before any test, so that after an early return RestoreAfterSave finds a record without
  // an object and changes nothing.
  fCleanRecord = std::make_unique<SCleanRecord>();
  if (!object || gSDK->GetObjectType(object) != 86) return;
  if (!YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(object, 618)) return;
  YDFC::YDObjects::YDParametricObj geoimage(object);
  // The user's choice to store the image leaves the picture where it is.
  if (geoimage.GetParamBool(TXString("StoreGeoimage"))) return;
  KDObjectHandle picture = nullptr;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) == 14) {
      picture = m;
      break;
    }
  if (!picture) return;
  // Set only once a picture is found, since a non-null object is what tells RestoreAfterSave that
  // there is work to undo.
  fCleanRecord->object = object;
  if (KDObjectHandle attached = gSDK->FindAuxObjectOfType(object, 10)) {
    // The attached object is moved out of the auxiliary list to just before the picture, and noted
    // so that it can be attached again.
    gSDK->InsertObjectBefore(attached, picture);
    fCleanRecord->attached = attached;
  }
  fCleanRecord->picture = picture;
  gSDK->HostRequest(2023, picture, nullptr);
  SetBool(object, 1223, true);
}

// Works from the record that PrepareForSave left, not from its argument, so the two calls must
// come as a pair on the same cleaner.
void CGeoimageServiceSaveCleaner::RestoreAfterSave(KDObjectHandle) {
  if (fCleanRecord && fCleanRecord->object) {
    KDObjectHandle object = fCleanRecord->object;
    KDObjectHandle at = gSDK->GetLastMemberObject(object);
    // A last member of type 0 is stepped over, so the picture is placed by the member before it.
    if (at && gSDK->GetObjectType(at) == 0) at = gSDK->GetPreviousObject(at);
    if (fCleanRecord->picture && at) gSDK->InsertObjectAt(fCleanRecord->picture, at);
    if (fCleanRecord->attached) gSDK->AttachAuxObject(fCleanRecord->attached, object);
    SetBool(object, 1223, false);
  }
  // Dropping the record makes a second call without a new PrepareForSave do nothing.
  fCleanRecord.reset();
}

}  // namespace ESRI

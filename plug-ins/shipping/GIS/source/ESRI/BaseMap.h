// The live base map under the map tools (geolocate, stake, geo-image): one
// image object, first in the active layer, refilled with the map picture of
// the area the view shows. The host's thread never waits for a server: the
// service facts and each picture are jobs of a pool of four workers, and
// the tool's idle message (112) collects at most one finished result.
// Overlay pictures mark the tool's origin and found places.
//
// Also the two host-facing helpers of the online objects: the update
// support that hands the host's notifications to the active base map, and
// the geo-image object's save cleaner.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "HostDrawing.h"
#include "IBitmapImage.h"
#include "IProgressServices.h"
#include "IProviderSaveCleaner.h"
#include "ObjectUpdateSupport.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "Data/GeoRefData.h"
#include "ESRI/DownloaderThreads.h"
#include "ESRI/ListServices.h"
#include "ESRI/ServersList.h"
#include "ESRI/WebContext.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/tools/NumberUtils.h"
#include "ydfc/tools/ObjectUuid.h"

namespace YDFC::ExtensionSupport {
class IToolModeBarInitProvider;
}

namespace ESRI {

class IBaseMapToolImplementation {
 public:
  virtual ~IBaseMapToolImplementation() = default;
  virtual void Refresh(bool force) = 0;
  virtual void RefreshGeoreference() = 0;
  virtual void RequestRestart() = 0;
  virtual void EnsureImageInDrawing() = 0;
  virtual void ReplaceImageObject() = 0;
  virtual void DeselectImage() = 0;
};

class CBaseMapToolImplementation : public IBaseMapToolImplementation {
 public:
  struct SThreadData {
    std::shared_ptr<Data::CWebContext> webContext;
  };
  struct SJobData {
    SServiceRef service;
    YDFC::Math::YDPoint2D corner1, corner2;
    YDFC::Math::YDTransformMatrix placement;
    double areaWidth = 0, areaHeight = 0;
    TXString wkt;
    int epsg = 0;
    int pixelWidth = 0, pixelHeight = 0;
    int compressionQuality = 0;
    TXString rasterFunction;
    double scaleUp = 0;
  };
  struct SJobResult {
    int kind = 0;
    SJobData job;
    Data::SServiceInfo info;
    std::vector<char> imageBytes;
  };
  static constexpr int kServiceJob = -2;
  static constexpr int kImageJob = -1;
  using TPool = YDFC::CDownloaderThreads<SThreadData, SJobData, SJobResult>;

  CBaseMapToolImplementation();
  ~CBaseMapToolImplementation() override;
  CBaseMapToolImplementation(const CBaseMapToolImplementation&) = delete;
  CBaseMapToolImplementation& operator=(const CBaseMapToolImplementation&) = delete;

  void Refresh(bool force) override;
  void RefreshGeoreference() override { CheckGeoreference(true, fGeoreferenceChecked); }
  // The georeference the map is drawn with, and its owner (a layer or the
  // document).
  const ::Data::CGeoRefData& GetGeoreference() const { return fGeoreference; }
  void SetGeoreference(const ::Data::CGeoRefData& georeference) { fGeoreference = georeference; }
  void RequestRestart() override { fRestartRequested = true; }
  void EnsureImageInDrawing() override;
  void ReplaceImageObject() override;
  void DeselectImage() override;
  virtual bool OnSetup(bool restore);
  // The second argument is the tool's set-down provider, unused here: with
  // it the sink's own set-down handler takes this one's place.
  virtual void OnSetDown(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* = nullptr);
  virtual void ProcessDownloads();

  void SetDownloadOptions(bool autoResolution, int resolution, int compressionQuality, const TXString& rasterFunction,
                          double minWidthForScaleUp);
  void SetService(const SServiceRef& service);
  void SetSuppressed(bool suppressed) { fSuppressed = suppressed; }
  void HideImage();
  void SaveImageMatrix();
  void MoveImagePreview(double dx, double dy, bool redraw);
  void ShiftImage(double dx, double dy, bool redraw);
  void RotateImagePreview(const YDFC::Math::YDPoint2D& center, double angle);
  void GetViewWorldRect(WorldRect& box, ShortRect* pixels = nullptr);
  void ResetOriginMarker();
  void RemoveLocationMarkers();
  void AddLocationMarker(const WorldPt& point) { fMarkerPoints.push_back(point); }
  void PlaceLocationMarkers();

  // The job routine, on a worker: its own web context, nothing of ours.
  static void ProcessJob(const SJobData& job, int kind, SThreadData& data, SJobResult& result);
  // The pool finds the job routine through its records.
  friend void ProcessJob(const SJobData& job, int kind, SThreadData& data, SJobResult& result) {
    CBaseMapToolImplementation::ProcessJob(job, kind, data, result);
  }
  // Equal view boxes within 1e-13 (both inverted, or every side).
  static bool SameViewBox(const WorldRect& a, const WorldRect& b);

  // For tests and the session's dump.
  KDObjectHandle GetImageObject() const { return fImageObject; }
  bool HasPool() const { return fPool != nullptr; }
  size_t GetOutstandingCount() const { return fPool ? fPool->GetOutstandingCount() : 0; }
  const Data::SServiceInfo& GetServiceInfo() const { return fServiceInfo; }
  int GetMarkerCount() const { return fMarkerCount; }
  const YDFC::Tools::ObjectUuid& GetImageObjectUUID() const { return fImageObjectUUID; }
  const WorldRect& GetLastViewBox() const { return fLastViewBox; }
  bool GetAutoResolution() const { return fAutoResolution; }
  int GetResolution() const { return fResolution; }
  int GetCompressionQuality() const { return fCompressionQuality; }
  const TXString& GetRasterFunction() const { return fRasterFunction; }
  double GetMinWidthForScaleUp() const { return fMinWidthForScaleUp; }
  const YDFC::Math::YDPoint2D& GetImageOrigin() const { return fImageOrigin; }
  // The job a refresh would queue now (false when none).
  // The job for the view box and the view's pixel rectangle, computed once
  // by the request.
  bool MakeImageJob(const WorldRect& box, const ShortRect& pixels, SJobData& job);

 private:
  void CheckGeoreference(bool force, bool markChecked);
  void CreateImageObject();
  KDObjectHandle FindImageObject();
  // First in the active layer; the keep mark (property 1375) set when asked.
  void PutBackIntoLayer(bool markKept = true);
  void SetImageSize(double width, double height);
  void MoveImageTo(const YDFC::Math::YDPoint2D& at, bool redraw);
  void Changed(bool redraw);
  YCOMPtr<IHostImage> LoadPicture(const char* resource);
  // The image object's identity, as the host gives it in text.
  void KeepImageObjectUUID(KDObjectHandle object);

  YCOMPtr<IInfoBar> fInfoBar;
  // The base-map display's state: the georeference and whether it was
  // checked, the restart request, the picture's resolution and quality, the
  // map service, the last view, the markers, the canvas and the image
  // object; the worker pool keeps its own jobs.
  // The registry's description of this class gives it other fields besides
  // (a 16-bit state flag for the two checks, a 64- and 32-bit counter pair,
  // a pair value copied from a module-wide pair, a job map and a vector of
  // texts); the base-map display's own description, which defines this
  // class and what each field does, gives exactly the fields below, and it
  // holds. Both give the same initial values to the fields they share, and
  // the members go in the registry's order of destruction (the pool first,
  // then the work list, the matrix, the interfaces, the service, the
  // settings, the georeference and the info bar).
  ::Data::CGeoRefData fGeoreference;
  bool fGeoreferenceChecked = false;
  bool fRestartRequested = false;
  bool fAutoResolution = true;
  int fResolution = 1024;
  int fCompressionQuality = 72;
  TXString fRasterFunction;
  double fMinWidthForScaleUp = 609600.0;
  SServiceRef fService;
  Data::SServiceInfo fServiceInfo;
  WorldRect fLastViewBox;
  bool fSuppressed = false;
  YCOMPtr<IHostImage> fMarkerPicture, fOriginPicture;
  int fMarkerCount = 0;
  ShortRect fCanvasRect{};
  YCOMPtr<IDrawCanvas> fCanvas;
  KDObjectHandle fImageObject = nullptr;
  YDFC::Math::YDPoint2D fImageOrigin{1e100, 1e100};
  YDFC::Math::YDTransformMatrix fSavedMatrix;
  YDFC::Tools::ObjectUuid fImageObjectUUID = YDFC::Tools::kNullUuid;  // none made yet
  std::vector<WorldPt> fMarkerPoints;
  std::unique_ptr<TPool> fPool;
};

// The stack of active base maps (the last is the running tool's).
// The implementations of the active map tools, the most recently activated
// last (not owned).
class CBaseMapToolContext {
 public:
  static CBaseMapToolContext& GetInstance();
  virtual ~CBaseMapToolContext() = default;
  void Push(CBaseMapToolImplementation* implementation);
  // Takes the last one off; the count left (0, and no change, when empty).
  size_t Pop();
  // The last one; null when none is active.
  CBaseMapToolImplementation* GetCurrent() const;
  // An implementation that goes is taken off wherever it is.
  void Forget(CBaseMapToolImplementation* implementation);

 private:
  std::deque<CBaseMapToolImplementation*> fStack;
};

// The host's notifications while a map tool runs go to its base map.
class CResetSupport : public YCOMImmediateImpl<Yardlow::Extension::IObjUpdateSupport> {
 public:
  static constexpr uint32_t kReplaced = 0x64637273;   // 'dcrs'
  static constexpr uint32_t kPlaced = 0x64637073;     // 'dcps'
  static constexpr uint32_t kSelection = 0x53454C43;  // 'SELC'
  static constexpr uint32_t kLayer = 0x4C415952;      // 'LAYR'

  explicit CResetSupport(CallBackBlock* = nullptr) {}
  int32_t Init(Yardlow::Extension::IObjUpdateSupportInit* context) override;
  void OnObjectChange(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnObjectNotice(Yardlow::Extension::IObjUpdateSupportContext*, const Yardlow::Extension::ObjUpdateChange&) override {}
  void OnNotification(Yardlow::Extension::IObjUpdateSupportContext* notification) override;
  void Slot12() override;
  // The same hand-over for a code (tests).
  static void Forward(uint32_t code);
};

// Takes the downloaded picture out of a geo-image object whose
// "StoreGeoimage" is off while the document is written, and puts it back.
class CGeoimageServiceSaveCleaner : public YCOMImpl<Yardlow::Extension::IProviderSaveCleaner> {
 public:
  explicit CGeoimageServiceSaveCleaner(IYDUnknown* owner)
      : YCOMImpl<Yardlow::Extension::IProviderSaveCleaner>(owner) {}
  void PrepareForSave(KDObjectHandle object) override;
  void RestoreAfterSave(KDObjectHandle object) override;

 private:
  struct SCleanRecord {
    KDObjectHandle object = nullptr, picture = nullptr, attached = nullptr;
  };
  std::unique_ptr<SCleanRecord> fCleanRecord;
};

}  // namespace ESRI

/*
 * Turns a service, an area and a pixel size into one picture request and delivers the answer as
 * raw bytes or as an image object of the host. DownloadImage and CreateImageObject both build
 * their request with BuildRequest, so equal arguments ask for the same picture; DownloadTileImage
 * makes its own address from level, row and column and uses neither area nor size. The size is
 * read when a request is built, so SetImageSize has to come before the call it is meant for.
 * Downloads go through the task's one fRequest member.
 */
#include "ESRI/ExportWebMapTask.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "HostDrawing.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ESRI/JsonAnswer.h"
#include "ModuleLink.h"

namespace ESRI::Data {

using YDFC::Math::YDPoint2D;

TXString ToCompactJson(const Json::Value& value) {
  Json::FastWriter writer;
  // The text is used as a request parameter, where a trailing line feed would be sent as part of
  // the value.
  writer.omitEndingLineFeed();
  return TXString(writer.write(value));
}

namespace {

// Sorts the corners on each axis, so that two opposite corners in either order give
// xmin,ymin,xmax,ymax: (10,5) and (2,8) become "2.000000,5.000000,10.000000,8.000000".
TXString Box(const YDPoint2D& a, const YDPoint2D& b) {
  char text[160];
  std::snprintf(text, sizeof text, "%f,%f,%f,%f", std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                std::max(a.y, b.y));
  return TXString(text);
}

TXString Number(long long v) { return TXString(std::to_string(v)); }

}  // namespace

// The host's image service is asked for at construction. The base map's
// download workers also make tasks, off the host's thread, only to fetch
// picture bytes: a host call from a worker races the host's own thread and
// may bring the host down, so such a task asks for the service only if it
// comes to make an image.
CExportWebMapTask::CExportWebMapTask(CWebContext* context) : fContext(context), fRequest(context) {
  if (CWebContext::OnHostThread()) fImageService = QueryHostInterface<IHostImageFiles>(IID_IHostImage);
}

CExportWebMapTask::~CExportWebMapTask() = default;

// The values are taken unchecked; a task that never gets this call asks for 600 by 400.
void CExportWebMapTask::SetImageSize(int width, int height) {
  fWidth = width;
  fHeight = height;
}

void CExportWebMapTask::BuildRequest(const SServiceRef& service, const SMapAreaSource& area, int compressionQuality,
                                     const TXString& rasterFunction, TXString& address, TParams& params) const {
  // The caller's map may still hold an earlier request, whose entries would otherwise be sent
  // along with this one.
  params.clear();
  // The area is asked first, one corner after the other.
  const YDPoint2D a = area.corner1(), b = area.corner2();
  // A WMS request is carried by its parameters alone, so nothing is appended to the address;
  // compressionQuality, rasterFunction and the area's wkt play no part here.
  if (service.GetType() == kWMS) {
    address = service.GetURL();
    // WMS 1.3.0 boxes follow the axis order of the coordinate system: for
    // EPSG:4326 latitude comes first (CRS:84 would keep x first).
    TXString box;
    const int epsg = area.epsg();
    // With corners x 10, y 50 and x 12, y 48 the box here reads 48,10,50,12 (with six decimals
    // each), where Box would give 10,48,12,50.
    if (epsg == 4326) {
      char text[160];
      std::snprintf(text, sizeof text, "%f,%f,%f,%f", std::min(a.y, b.y), std::min(a.x, b.x), std::max(a.y, b.y),
                    std::max(a.x, b.x));
      box = TXString(text);
    } else {
      box = Box(a, b);
    }
    params[TXString("SERVICE")] = TXString("WMS");
    params[TXString("REQUEST")] = TXString("GetMap");
    params[TXString("FORMAT")] = TXString("image/png");
    params[TXString("TRANSPARENT")] = TXString("TRUE");
    params[TXString("STYLES")] = TXString();
    params[TXString("VERSION")] = TXString("1.3.0");
    params[TXString("LAYERS")] = service.GetName();
    params[TXString("WIDTH")] = Number(fWidth);
    params[TXString("HEIGHT")] = Number(fHeight);
    // CRS is the parameter's name in WMS 1.3.0; version 1.1.1 calls it SRS and orders the box
    // differently, so VERSION, this name and the box order have to change together.
    params[TXString("CRS")] = TXString("EPSG:") + Number(epsg);
    params[TXString("BBOX")] = box;
    return;
  }
  // Every type other than WMS and image server ends up at "/export".
  address = service.GetURL() + TXString(service.GetType() == kImageServer ? "/exportImage" : "/export");
  Json::Value rule(Json::objectValue);
  rule["rasterFunction"] = rasterFunction.IsEmpty() ? std::string("NaturalColor") : rasterFunction.GetStdString();
  Json::Value sr(Json::objectValue);
  // The coordinate system is sent as its WKT text, so this branch never asks the area for an EPSG
  // number.
  sr["wkt"] = area.wkt().GetStdString();
  params[TXString("f")] = TXString("image");
  params[TXString("format")] = TXString("png");
  params[TXString("compressionQuality")] = Number(compressionQuality);
  params[TXString("renderingRule")] = ToCompactJson(rule);
  params[TXString("bbox")] = Box(a, b);
  params[TXString("imageSR")] = ToCompactJson(sr);
  // Box and picture share one coordinate system, so the picture comes back in the area's own
  // coordinates. The entry copied here must already be set.
  params[TXString("bboxSR")] = params[TXString("imageSR")];
  params[TXString("size")] = Number(fWidth) + TXString(",") + Number(fHeight);
}

bool CExportWebMapTask::DownloadImage(const SServiceRef& service, const SMapAreaSource& area, int compressionQuality,
                                      const TXString& rasterFunction, std::vector<char>& bytes) {
  bytes.clear();
  TXString address;
  TParams params;
  BuildRequest(service, area, compressionQuality, rasterFunction, address, params);
  // Asked for the log line; for WMS this is a second call of the area's function, after the one in
  // BuildRequest.
  const int epsg = area.epsg();
  if (service.GetType() == kWMS)
    DebugMessage(5, "ArcGIS: DownloadImage WMS; EPSG=%d, serviceName=%s, width=%d, height=%d, ulr=%s", epsg,
                 service.GetName().GetStdString().c_str(), fWidth, fHeight, address.GetStdString().c_str());
  else
    DebugMessage(5, "ArcGIS: DownloadImage ArcGIS/%s; EPSG=%d, serviceName=%s, width=%d, height=%d, ulr=%s",
                 service.GetTypeName().GetStdString().c_str(), epsg, service.GetName().GetStdString().c_str(), fWidth,
                 fHeight, address.GetStdString().c_str());
  return fRequest.DownloadURL(address, params, bytes);
}

// Downloads the picture, passes it through a temporary file to the image service and has the SDK
// make the object from that service. A failure on the way gives null; if bytes did arrive, they
// are then examined as a possible error message.
KDObjectHandle CExportWebMapTask::CreateImageObject(const SServiceRef& service, const SMapAreaSource& area,
                                                    int compressionQuality, const TXString& rasterFunction) {
  TXString address;
  TParams params;
  BuildRequest(service, area, compressionQuality, rasterFunction, address, params);
  std::vector<char> bytes;
  KDObjectHandle made = nullptr;
  if (!fImageService) fImageService = QueryHostInterface<IHostImageFiles>(IID_IHostImage);
  if (fRequest.DownloadURL(address, params, bytes)) {
    // The host reads pictures from files: the answer passes through one
    // temporary file of the user's temporary folder, deleted at once. Only
    // the host's thread makes image objects, so the one name is enough.
    using namespace Yardlow::Filing;
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (file && file->SetInStandardFolder(3, true, TXString("ESRITempImage.png")) == kFilingOK) {
      YCOMPtr<IFolderIdentifier> folder;
      bool exists = false;
      // Opening the file for writing does not create its folder, so a missing folder is made
      // first.
      if (file->GetFolder(&folder) == kFilingOK && folder && folder->ExistsOnDisk(exists) == kFilingOK && !exists)
        folder->CreateOnDisk();
      YCOMPtr<IRawOSFile> raw = QueryHostInterface<IRawOSFile>(IID_IRawOSFile);
      if (raw && raw->Open(file.Get(), false, true, false, true) == kFilingOK) {
        raw->Write(0, bytes.size(), bytes.data());
        // Closed before the image service reads the same file, so that the written bytes are
        // complete on disk and the file is no longer held open.
        raw->Close();
      }
      if (fImageService && fImageService->LoadFromFile(file.Get()) == 0)
        made = gSDK->CreateImageObject(fImageService.Get());
      // Comes after the image object is made, and also runs when loading failed, so that no
      // picture stays behind.
      file->DeleteOnDisk();
    }
  }
  // A service can answer a picture request with a JSON error message instead of a picture. Such
  // text is kept whole for GetErrorText; bytes that do not parse as JSON leave fErrorText as it
  // was.
  if (!made && !bytes.empty()) {
    Json::Value value;
    if (ESRI::Data::ParseJSONAnswer(std::string(bytes.begin(), bytes.end()), value))
      fErrorText = TXString(std::string(bytes.begin(), bytes.end()));
  }
  return made;
}

bool CExportWebMapTask::DownloadTileImage(const SServiceRef& service, int level, int row, int column,
                                          std::vector<char>& bytes) {
  // Tiles are addressed by a path that WMS does not have; this refusal leaves the caller's bytes
  // untouched.
  if (service.GetType() == kWMS) return false;
  char tail[64];
  // The row goes before the column: level 3, row 2, column 5 gives "/tile/3/2/5". Three 32-bit
  // numbers of the greatest length need 41 characters, so 64 suffice.
  std::snprintf(tail, sizeof tail, "/tile/%d/%d/%d", level, row, column);
  const TXString address = service.GetURL() + TXString(tail);
  DebugMessage(5, "ArcGIS: DownloadTileImage ArcGIS/%s; serviceName=%s level=%d, row=%d, column=%d, ulr=%s",
               service.GetTypeName().GetStdString().c_str(), service.GetName().GetStdString().c_str(), level, row,
               column, address.GetStdString().c_str());
  bytes.clear();
  return fRequest.DownloadURL(address, bytes);
}

}  // namespace ESRI::Data

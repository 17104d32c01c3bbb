// Georeferenced rasters for placement in the drawing: a GeoTIFF, or an image
// that GDAL reads with its ECW drivers, is described (size, geotransform,
// coordinate system, and the size it takes warped into the current layer's
// georeferencing) or turned into a GeoTIFF warped into that coordinate
// system, written into the user's settings folder.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXGenericArray.h"
#include "TXString.h"
#include "Data/GDALBase.h"

class GDALDataset;

namespace ImportExport::Data {

class CGeoTIFFDataImporter : public ::Data::CGDALBase {
 public:
  CGeoTIFFDataImporter();
  ~CGeoTIFFDataImporter() override;
  CGeoTIFFDataImporter(const CGeoTIFFDataImporter&) = delete;
  CGeoTIFFDataImporter& operator=(const CGeoTIFFDataImporter&) = delete;

  void Close();
  bool GetImageInfo(Yardlow::Filing::IFileIdentifier* source, TXString& wkt, TXGenericArray<double>& geoTransform,
                    int64_t& width, int64_t& height, int64_t& warpedWidth, int64_t& warpedHeight);
  // png is not used: the warped result is always a GeoTIFF named after the
  // source with ".tif".
  bool Import(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result, bool png, bool warp);
  bool Warp(Yardlow::Filing::IFileIdentifier* image, const TXString& name);

 private:
  GDALDataset* fDataset = nullptr;
};

class CECWDataImporter : public ::Data::CGDALBase {
 public:
  // The name of the unwarped copy in the settings folder, replaced on each
  // import.
  static constexpr const char* kWorkFileName = "ECWimage.TIF";

  CECWDataImporter();
  ~CECWDataImporter() override;
  CECWDataImporter(const CECWDataImporter&) = delete;
  CECWDataImporter& operator=(const CECWDataImporter&) = delete;

  void Close();
  bool GetImageInfo(Yardlow::Filing::IFileIdentifier* source, TXString& wkt, TXGenericArray<double>& geoTransform,
                    int64_t& width, int64_t& height, int64_t& warpedWidth, int64_t& warpedHeight);
  bool Import(Yardlow::Filing::IFileIdentifier* source, Yardlow::Filing::IFileIdentifier* result, bool png, bool warp);
  bool Warp(Yardlow::Filing::IFileIdentifier* image, const TXString& name);

 private:
  GDALDataset* fDataset = nullptr;
};

}  // namespace ImportExport::Data

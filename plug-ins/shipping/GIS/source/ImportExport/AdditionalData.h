// The additional object data the shapefile export can write: twenty kinds
// of data derived from each object, each with a display name and an export
// name (the field name), the user's export names kept in a settings file.
#pragma once

#include <cstdint>
#include <map>

#include "TXString.h"
#include "YDTypes.h"

namespace ImportExport::Data {

enum AdditionalDataKind : int32_t {
  kPosX = 1,
  kPosY,
  kPosZ,
  kLayerName,
  kClassName,
  kObjectName,
  kLineStyle,
  kPenColor,
  kPenColorIndex,
  kFillStyle,
  kFillBackColor,
  kFillBackColorIndex,
  kHeight,
  kWidth,
  kDepth,
  kRotation,
  kLength,
  kArea,
  kSurfaceArea,
  kVolume,
};

struct AdditionalDataItem {
  int32_t kind = 0;
  TXString exportName;
};

class CAdditionalDataManager {
 public:
  // The user's file of export names, by bare name in the settings folder.
  static constexpr const char* kFileName = "ShapefileExportAdditionalData.xml";

  CAdditionalDataManager();
  virtual ~CAdditionalDataManager() = default;

  void Load();
  void Save();
  TXString GetName(int32_t kind) const;
  TXString GetExportName(int32_t kind) const;
  void SetExportName(int32_t kind, const TXString& name);
  size_t GetCount() const { return fNames.size(); }

 private:
  struct Names {
    TXString display;
    TXString exportName;
  };
  std::map<int32_t, Names> fNames;
};

// The text of one kind for an object (the object's own values in drawing
// coordinates); empty for a kind outside 1 .. 20.
TXString AdditionalDataText(int32_t kind, KDObjectHandle object);

}  // namespace ImportExport::Data

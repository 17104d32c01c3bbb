// The georeferencing of the document or of one layer: the drawing origin on
// the earth, the angle to north, the projection with its parameters, and how
// drawing content follows a change. Stored as attached data 'GRef' of the
// layer (or of the drawing header for the document) and exchanged as
// GeoRef XML text.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/tools/DataSerializer.h"

class OGRSpatialReference;

namespace Data {

// Keys compare ignoring case; the first spelling of a key stays.
struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using ParamMap = std::map<TXString, TXString, NoCaseLess>;

enum ETransferMode : uint32_t { kTransferNone = 0, kTransferAll = 1, kTransferMove = 2 };

class CGeoRefData {
 public:
  static constexpr int32_t kRecordTag = 0x47526566;  // 'GRef'
  static constexpr size_t kRecordHeader = 84;

  // The document's record: stored, else the defaults file, else defaults.
  CGeoRefData();
  // A layer's record; a layer without its own starts with the document's.
  explicit CGeoRefData(KDObjectHandle layer);
  // A record for a GDAL coordinate system (projection "WKT").
  explicit CGeoRefData(const OGRSpatialReference* spatialReference);
  CGeoRefData(const CGeoRefData& other);
  CGeoRefData& operator=(const CGeoRefData& other);
  virtual ~CGeoRefData();

  int32_t GetUseDoc() const { return fUseDoc ? 1 : 0; }
  void SetUseDoc(bool value) { fUseDoc = value; }
  double GetOrgLat() const { return fOrgLat; }
  void SetOrgLat(double value) { fOrgLat = value; }
  double GetOrgLon() const { return fOrgLon; }
  void SetOrgLon(double value) { fOrgLon = value; }
  double GetAngNorth() const { return fAngNorth; }
  void SetAngNorth(double value) { fAngNorth = value; }
  uint32_t GetTransferMode() const { return fTransferMode; }
  void SetTransferMode(uint32_t mode) { fTransferMode = mode; }
  bool GetUseOrigin() const { return fUseOrigin; }
  void SetUseOrigin(bool value) { fUseOrigin = value; }
  bool GetTransfImage() const { return fTransfImage; }
  void SetTransfImage(bool value) { fTransfImage = value; }
  const TXString& GetProjectionName() const { return fProjectionName; }
  // A new name (ignoring case) empties the parameters and takes the
  // catalogue's defaults of that projection.
  void SetProjectionName(const TXString& name);
  KDObjectHandle GetLayer() const { return fLayer; }
  void SetLayer(KDObjectHandle layer);

  TXString GetParam(const TXString& name) const;
  bool FindParam(const TXString& name, TXString& out) const;
  void SetParam(const TXString& name, const TXString& value);
  void CopyParamsTo(CGeoRefData& other) const;
  const ParamMap& GetParams() const { return fParams; }

  void ResetToDefaults();
  // Texts (projection name, parameters) compare ignoring case, or exactly.
  bool Differs(const CGeoRefData& other, bool exactTexts = false) const;

  // Storage.
  void WriteTree();
  void ReadTree();
  bool Load();
  bool Save();
  void LoadDefaults();
  void ReadXML(const TXString& text);
  bool WriteXML(TXString& out);
  static bool IsLayerGeoreferenced(KDObjectHandle handle);
  static bool HasStoredGeoRef(KDObjectHandle handle);
  static void RemoveStoredGeoRef(KDObjectHandle handle);
  static int32_t GetRecordTag() { return kRecordTag; }
  // The owner and the storage under the names the map tools use.
  void SetOwner(KDObjectHandle owner) { SetLayer(owner); }
  bool SaveToObject() { return Save(); }

  YDFC::Tools::YDDataSerializer& GetSerializer() { return fSerializer; }

 private:
  // Every field but the layer and the serializer.
  void CopyValues(const CGeoRefData& other);
  // The object the record is attached to: the layer, or the drawing header.
  KDObjectHandle Owner() const;

  bool fUseDoc = true;
  double fOrgLat = 0;
  double fOrgLon = 0;
  double fAngNorth = 0;
  uint32_t fTransferMode = kTransferAll;
  TXString fProjectionName;
  bool fUseOrigin = true;
  bool fTransfImage = true;
  KDObjectHandle fLayer = nullptr;
  YDFC::Tools::YDDataSerializer fSerializer{"GeoRef"};
  ParamMap fParams;
};

// Whether a stored record's bytes (after the host's header) hold a tree.
bool ParseStoredTree(const uint8_t* bytes, size_t size, YDFC::Tools::YDDataSerializer& into);

// A readable stored georeference record on the object (null: the document).
inline bool HasStoredGeoreference(KDObjectHandle owner) { return CGeoRefData::HasStoredGeoRef(owner); }

}  // namespace Data

// Viewports on sheet layers (host type 122): numbered view properties read
// and written as tagged values; a getter answers the host's value only when
// the value comes back with the type it was asked with (otherwise false, 0,
// 0.0 or an empty text).
#pragma once

#include "TXString.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

class YDViewportObj : public YDObject {
 public:
  explicit YDViewportObj(KDObjectHandle h) : YDObject(h) {}
  // A new viewport on a sheet layer, at a scale (0: the host's) with a
  // drawing title; the three are passed through to the host.
  struct OnSheetLayer {
    KDObjectHandle layer;
    double scale = 0;
    TXString drawingTitle;
  };
  explicit YDViewportObj(OnSheetLayer sheet);
  ~YDViewportObj() override { fHandle = nullptr; }

  static bool IsViewport(KDObjectHandle h);

#define YD_VIEWPORT_SHORT(n) int16_t GetProperty##n() const; void SetProperty##n(int16_t v);
#define YD_VIEWPORT_BOOL(n) bool GetProperty##n() const; void SetProperty##n(bool v);
#define YD_VIEWPORT_REAL(n) double GetProperty##n() const; void SetProperty##n(double v);
#include "ydfc/objects/YDViewportProperties.def"
#undef YD_VIEWPORT_SHORT
#undef YD_VIEWPORT_BOOL
#undef YD_VIEWPORT_REAL

  int32_t GetProperty1006() const;
  void SetProperty1006(int32_t v);
  // Three doubles, each 1e100 when the host gives nothing.
  YDFC::Math::YDPoint3D GetProperty1016() const;
  void SetProperty1016(const YDFC::Math::YDPoint3D& v);
  int32_t GetProperty1019() const;
  int32_t GetProperty1020() const;
  int32_t GetProperty1021() const;
  int32_t GetProperty1022() const;
  int32_t GetProperty1023() const;
  // One call answers the pair: first 1025, then 1024.
  void GetProperty1024Pair(double& p1025, double& p1024) const;
  double GetProperty1026() const;
  bool GetProperty1034() const;
  bool GetProperty1037() const;
  bool GetProperty1040() const;
  // Asked as a 32-bit value; the answer counts when it comes back as a bool.
  bool GetProperty1043(bool& value) const;

  double GetScale() const;          // 1003
  void SetScale(double scale);
  double GetScaleFactor() const;    // 1045
  void SetScaleFactor(double factor);
  bool IsTopPlanView() const;       // 1048
  // Texts of at most 256 characters.
  TXString GetDrawingTitle() const;  // 1032
  void SetDrawingTitle(const TXString& title);
  TXString GetDrawingNumber() const;  // 1033
  void SetDrawingNumber(const TXString& number);

  // The viewport's own state kept by the host, passed through with the
  // viewport first. A class's visibility in the viewport (by class index).
  bool GetClassVisibility(int32_t classIndex, int& visibility) const;
  bool SetClassVisibility(int32_t classIndex, int16_t visibility) const;
  // True only when the host answers a crop object.
  bool GetCropObject(KDObjectHandle& crop) const;
  // A layer's state in the viewport, the layer given by its host index.
  bool GetLayerState(int32_t layerIndex, int16_t& state) const;
  bool SetLayerState(int32_t layerIndex, int16_t state) const;
  // The viewport's group of a kind (2: its annotations); true only when
  // the host answers one.
  bool GetGroupOfKind(int16_t kind, KDObjectHandle& group) const;
  // Keyed marks the host keeps for the viewport.
  bool ClearMark(int32_t key) const;
  bool SetMark(int32_t key, int32_t mark) const;
  bool HasMark(int32_t key, int32_t mark) const;
  // Asks the host to redraw a viewport (the handle is passed twice).
  static bool MarkForRedraw(KDObjectHandle viewport, int16_t kind);
  // The five lists of 32-bit entries the host keeps for the viewport
  // (0-based indexes), and how many entries one of them holds.
  bool GetListCount(int32_t list, int32_t& count) const;
  bool GetList0Entry(int32_t index, int32_t& value) const;
  int32_t FindList0Entry(int32_t value) const;
  bool RemoveList0Entry(int32_t index) const;
  bool SetList0Entry(int32_t index, int32_t value) const;
  bool InsertList0Entry(int32_t index, int32_t value) const;
  bool HasList0Entry(int32_t index) const;
  bool GetList1Entry(int32_t index, int32_t& value) const;
  int32_t FindList1Entry(int32_t value) const;
  bool RemoveList1Entry(int32_t index) const;
  bool SetList1Entry(int32_t index, int32_t value) const;
  bool InsertList1Entry(int32_t index, int32_t value) const;
  bool HasList1Entry(int32_t index) const;
  bool GetList2Entry(int32_t index, int32_t& value) const;
  int32_t FindList2Entry(int32_t value) const;
  bool RemoveList2Entry(int32_t index) const;
  bool SetList2Entry(int32_t index, int32_t value) const;
  bool InsertList2Entry(int32_t index, int32_t value) const;
  bool HasList2Entry(int32_t index) const;
  bool GetList3Entry(int32_t index, int32_t& value) const;
  int32_t FindList3Entry(int32_t value) const;
  bool RemoveList3Entry(int32_t index) const;
  bool SetList3Entry(int32_t index, int32_t value) const;
  bool InsertList3Entry(int32_t index, int32_t value) const;
  bool HasList3Entry(int32_t index) const;
  bool GetList4Entry(int32_t index, int32_t& value) const;
  int32_t FindList4Entry(int32_t value) const;
  bool SetList4Entry(int32_t index, int32_t value) const;
  bool ReadList4Entry(int32_t index, int32_t* value) const;
  bool RemoveList4Entry(int32_t index) const;
  static bool MoveList4Entry(KDObjectHandle viewport, int32_t from, int32_t to);
};

}  // namespace YDFC::YDObjects

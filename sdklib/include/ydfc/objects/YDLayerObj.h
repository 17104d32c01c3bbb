// Layers of the document (host type 31): found or created by name, their
// type, scale, elevation, thickness, view, matrix, title and numbered values.
#pragma once

#include "ydfc/objects/YDGroupObj.h"

namespace YDFC::Tools {
class CRGBColor;
}

namespace YDFC::YDObjects {

class YDLayerObj : public YDGroupObj {
 public:
  // The layer of that name; a design layer (type 1) is created when none exists.
  explicit YDLayerObj(const TXString& name);
  // The same, creating a layer of the given type; an existing layer of
  // another type is used unchanged.
  YDLayerObj(const TXString& name, int16_t layerType);
  explicit YDLayerObj(KDObjectHandle h) : YDGroupObj(h) {}
  YDLayerObj(const YDLayerObj& other) = default;
  YDLayerObj& operator=(const YDLayerObj& other) = default;
  ~YDLayerObj() override = default;

  static bool IsLayerObject(KDObjectHandle h);
  static KDObjectHandle GetActiveLayer();
  void MakeActive();
  TXString GetLayerName() const;
  // For a sheet layer (type 2) the text of variable 162, even when empty.
  TXString GetDisplayName() const;
  int16_t GetLayerType() const;
  double GetScale() const;
  void SetScale(double scale);
  double GetElevation() const;
  bool SetElevation(double elevation);
  double GetThickness() const;
  bool SetThickness(double thickness);
  int32_t GetStoryIndex() const;
  int16_t GetView() const;
  void SetView(int16_t view, bool flag1, bool flag2);
  int16_t GetDisplayMode() const;
  bool SetDisplayMode(int16_t mode, bool flag1, bool flag2);
  YDTransformMatrix GetLayerMatrix() const;
  void SetLayerMatrix(const YDTransformMatrix& m);
  YDRectangle2D GetExtents(void* a, void* b) const;
  YDRectangle2D GetLayerBox() const;
  YDPoint2D GetLayerPoint() const;
  bool SetLayerPoint(const YDPoint2D& pt);
  bool GetLayerFlag() const;
  bool SetLayerFlag(bool value);
  double GetLayerDouble() const;
  bool SetLayerDouble(double value);
  Tools::CRGBColor GetLayerColor() const;
  bool SetLayerColor(const Tools::CRGBColor& color);
  int16_t GetLayerShortA() const;
  bool SetLayerShortA(int16_t value);
  int16_t GetLayerShortB() const;
  bool SetLayerShortB(int16_t value);
  TXString GetLayerText() const;
  bool SetLayerText(const TXString& text);
  TXString GetTitle() const;
  double GetPropertyA() const;
  bool SetPropertyA(double value);
  double GetPropertyB() const;
  bool SetPropertyB(double value);
  static uint8_t GetLayerPreferenceFlag();
  static bool SetLayerPreferenceFlag(uint8_t value);
  static int16_t GetLayerPreferenceMode();
  static bool SetLayerPreferenceMode(int16_t value);
};

}  // namespace YDFC::YDObjects

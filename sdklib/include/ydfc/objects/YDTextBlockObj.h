// Text objects (host type 10): characters with a font, size, style and
// colour each, and settings of the whole block. Positions are 0-based; a
// range is (start, count).
#pragma once

#include "ydfc/objects/YDObject.h"

namespace YDFC::Tools {
class CRGBColor;
}

namespace YDFC::YDObjects {

class YDTextBlockObj : public YDObject {
 public:
  explicit YDTextBlockObj(const TXString& text);
  YDTextBlockObj(const TXString& text, const YDPoint2D& point);
  explicit YDTextBlockObj(KDObjectHandle h) : YDObject(h) {}
  YDTextBlockObj(const YDTextBlockObj& other) : YDObject(other), fCreationPoint(other.fCreationPoint) {}
  YDTextBlockObj& operator=(const YDTextBlockObj& other) {
    YDObject::operator=(other);
    fCreationPoint = other.fCreationPoint;
    return *this;
  }
  ~YDTextBlockObj() override = default;

  TXString GetText() const;
  int32_t GetCharCount() const;
  bool AddText(const TXString& text);
  // Into a text without characters the object is made anew at the creation
  // point, so the handle changes.
  bool InsertText(const TXString& text, int32_t position);
  void DeleteChars(int32_t start, int32_t count);
  void DeleteAllChars();
  YDPoint2D GetTextOrigin() const;
  void SetTextOrigin(const YDPoint2D& pt);
  int32_t GetCharIndexAtPoint(const YDPoint2D& pt) const;
  void GetTextBoxCorners(WorldPt out[4]) const;
  static bool IsTextBlockObject(KDObjectHandle h);
  static TXString GetLineBreak();

  void SetTextColor(const Tools::CRGBColor& color);
  void SetRangeColor(int32_t start, int32_t count, const Tools::CRGBColor& color);
  void GetCharColor(Tools::CRGBColor& out, int32_t i) const;
  void GetColorAtPoint(Tools::CRGBColor& out, const YDPoint2D& pt) const;
  void SetTextFont(int16_t font);
  void SetRangeFont(int32_t start, int32_t count, int16_t font);
  uint16_t GetCharFont(int32_t i) const;
  uint16_t GetFontAtPoint(const YDPoint2D& pt) const;
  void SetTextSize(double size);
  void SetRangeSize(int32_t start, int32_t count, double size);
  void SetTextSizeInPoints(double points);
  void SetRangeSizeInPoints(int32_t start, int32_t count, double points);
  double GetCharSize(int32_t i) const;
  double GetSizeAtPoint(const YDPoint2D& pt) const;
  void SetTextStyle(uint8_t style);
  void SetRangeStyle(int32_t start, int32_t count, uint8_t style);
  uint8_t GetCharStyle(int32_t i) const;
  uint8_t GetStyleAtPoint(const YDPoint2D& pt) const;

  int16_t GetJustification() const;
  void SetJustification(int16_t value);
  int16_t GetVerticalAlignment() const;
  void SetVerticalAlignment(int16_t value);
  // Answers whether the text is mirrored (flip value 2).
  bool GetOrientation(double& angle, bool& mirrored) const;
  void SetOrientation(double angle, bool mirrored);
  double GetTextWidth() const;
  void SetTextWidth(double value);
  bool GetTextWidthFlag() const;
  void SetTextWidthFlag(bool value);
  int32_t GetTextModeAndValue(int32_t& mode, void* pointer) const;
  void SetTextModeAndValue(int16_t mode, double value);
  bool GetTextProperty683() const;
  bool GetTextProperty684() const;
  bool GetTextProperty687() const;
  bool GetTextProperty688() const;
  bool TextRequest7001(void* out);
  bool TextRequest7002(void* out);
  bool TextRequest7003(void* out);
  bool TextRequest7004(void* out);
  bool TextRequest7005(void* out);

 private:
  YDPoint2D fCreationPoint;
};

}  // namespace YDFC::YDObjects

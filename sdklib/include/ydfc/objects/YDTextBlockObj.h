// Text objects (host type 10): characters with a font, size, style and
// colour each, and settings of the whole block. Positions are 0-based; a
// range is (start, count).
#pragma once

#include <vector>

#include "ydfc/objects/YDObject.h"

namespace YDFC::Tools {
class CRGBColor;
}

namespace YDFC::YDObjects {

// One character style of a text as the host keeps it (a 32-byte record).
struct YDTextStyleRecord {
  int16_t height = 0;
  int16_t ascent = 0;
  uint16_t font = 0;
  uint8_t face = 0;  // 0x01 bold, 0x02 italic, 0x04 underline, 0x08 outline, 0x10 shadow
  uint8_t more = 0;  // 0x01 diagonal fraction, 0x02 vertical fraction, 0x20 superscript, 0x40 subscript
  uint16_t color = 0;
  double size = 0;
  int32_t textStyle = 0;  // index of a named text-style resource
  float tracking = 0;
};
// A style run: from its start character on, the characters take one style.
struct YDTextStyleRun {
  int16_t start = 0;
  int16_t style = 0;
};
// A tab stop: its offset and alignment (1 left, 2 right, 3 center, 4 decimal).
struct YDTextTabStop {
  double offset = 0;
  uint8_t alignment = 0;
};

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
  void GetBoxCorners(WorldPt out[4]) const { GetTextBoxCorners(out); }
  // The same four corners under the name the irrigation network's finder
  // gives them.
  void GetTextBounds(WorldPt out[4]) const { GetTextBoxCorners(out); }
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
  // The text origin and the sizes under the names the map objects use.
  void SetTextOriginPoint(const YDPoint2D& pt) { SetTextOrigin(pt); }
  void SetTextSizeConverted(double points) { SetTextSizeInPoints(points); }
  double GetCharTextSize(int32_t i) const { return GetCharSize(i); }
  double GetSizeAtPoint(const YDPoint2D& pt) const;
  void SetTextStyle(uint8_t style);
  void SetRangeStyle(int32_t start, int32_t count, uint8_t style);
  uint8_t GetCharStyle(int32_t i) const;
  uint8_t GetStyleAtPoint(const YDPoint2D& pt) const;

  int16_t GetJustification() const;
  void SetJustification(int16_t value);
  int16_t GetVerticalAlignment() const;
  void SetVerticalAlignment(int16_t value);
  void SetTextJustification(int16_t value) { SetJustification(value); }
  void SetTextVerticalAlignment(int16_t value) { SetVerticalAlignment(value); }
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
  // Eight numbers, four corners y first then x: top-left, top-right,
  // bottom-left, bottom-right. A box the host does not give is left as it
  // was.
  void GetBoundaryBox(double box[8]) const;
  // The line spacing code (0 other, 2 single, 3 one and a half, 4 double)
  // and, for other, its number.
  void GetSpacing(int16_t& code, double& other) const;
  bool IsNoteText() const { return GetTextProperty687(); }
  bool HasTightFill() const { return GetTextProperty684(); }
  bool IsSIAElevationText() const { return GetTextProperty683(); }
  bool IsRightToLeft() const { return GetTextProperty688(); }
  bool HasFixedWidth() const { return GetTextWidthFlag(); }
  // The layout lists the host keeps; empty when it gives none. Records
  // that the host's answer holds only in part are dropped.
  std::vector<int16_t> GetLineStarts() const;
  std::vector<double> GetCharWidths() const;
  std::vector<YDTextStyleRecord> GetStyles() const;
  std::vector<YDTextStyleRun> GetRuns() const;
  std::vector<YDTextTabStop> GetTabStops() const;
  // The records of a host answer, decoded from their little-endian form.
  static std::vector<int16_t> DecodeLineStarts(const std::vector<uint8_t>& bytes);
  static std::vector<double> DecodeCharWidths(const std::vector<uint8_t>& bytes);
  static std::vector<YDTextStyleRecord> DecodeStyles(const std::vector<uint8_t>& bytes);
  static std::vector<YDTextStyleRun> DecodeRuns(const std::vector<uint8_t>& bytes);
  static std::vector<YDTextTabStop> DecodeTabStops(const std::vector<uint8_t>& bytes);
  bool TextRequest7001(void* out);
  bool TextRequest7002(void* out);
  bool TextRequest7003(void* out);
  bool TextRequest7004(void* out);
  bool TextRequest7005(void* out);

 private:
  YDPoint2D fCreationPoint;
};

}  // namespace YDFC::YDObjects

// One dialog control's data: every parameter of a control object as a typed
// field, plus the values as last read, so that only what changed is written
// back; and the base of data kept as a serializer tree in a tagged block.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/tools/DataSerializer.h"

namespace DialogBuilder::Controls {

struct SAlignment {
  TXString group;
  int32_t edge = 0;
  int32_t mode = 0;
};

struct SControlData {
  bool locked = false;
  TXString uuid;
  TXString type;
  int64_t id = 0;
  TXString constName;
  TXString label;
  TXString value;
  bool bValue = false;
  TXString helpText;
  TXString horzOffset;
  TXString vertOffset;
  std::vector<SAlignment> alignments;
  bool visible = false;
  bool enabled = false;
  int32_t bindLeft = 0, bindRight = 0, bindTop = 0, bindBottom = 0;
  TXString ctrlWidth;
  TXString ctrlHeight;
  TXString ctrlLinesCnt;
  int32_t realEditType = 0;
  bool imagePICT = false;
  bool multiSelect = false;
  bool sizeToText = false;
  TXString margin;
  int32_t renderMode = 0;
  int32_t viewMode = 0;
  bool hasFrame = false;
  bool isLeftCtrl = false;
  TXString createCondition;
  int32_t staticStyleType = 0;
  TXString staticTextStyle;
  TXString staticTextColor;
  int32_t popupResourceType = 0;
  YDFC::Math::YDPoint2D position;
  int32_t visWidth = 0, visHeight = 0;
  YDFC::Math::YDPoint2D controlPoint00;
  YDFC::Math::YDPoint2D controlPoint01;
  double controlPoint02X = 0, controlPoint02Y = 0;
  TXString rightUUID;
  TXString bottomUUID;
  YDFC::Math::YDPoint2D savedHandleRight;
  YDFC::Math::YDPoint2D savedHandleBottom;
  TXString pendingCondition;
  TXString pendingGroupName;
  TXString altLabel;
  TXString altHelpText;
};

class CControlData : public SControlData {
 public:
  CControlData();
  CControlData(const CControlData&) = default;
  CControlData& operator=(const CControlData&) = default;
  virtual ~CControlData() = default;
  virtual void Normalize();

  void LoadFromObject(KDObjectHandle object);
  void SaveToObject(KDObjectHandle object) const;
  YDFC::Math::YDPoint2D GetRightHandleRestPoint() const;
  YDFC::Math::YDPoint2D GetBottomHandleRestPoint() const;
  void ParseAlignments(const TXString& text);
  TXString FormatAlignments() const;

  SControlData saved;
};

class CSerializableData {
 public:
  virtual ~CSerializableData() = default;
  virtual void WriteTo(YDFC::Tools::YDDataSerializer& serializer) const = 0;
  virtual bool ReadFrom(YDFC::Tools::YDDataSerializer& serializer) = 0;

  bool LoadFromAuxData(KDObjectHandle object, OSType tag);
  bool SaveToAuxData(KDObjectHandle object, OSType tag) const;
  size_t GetSerializedSize() const;
  void SerializeTo(void* buffer) const;
  bool DeserializeFrom(const void* buffer, size_t size);

  // The host's header before the tree in every block.
  static constexpr size_t kBlockHeader = 84;
};

// A new braced upper-case UUID text.
TXString NewUUIDText();
// Screen updates off while a batch of objects changes, on again after.
void SetScreenUpdates(bool on);
// The host redraws the area it names when asked (this host names its
// view): the box, preset to the empty box, is filled and handed back, and
// with `redraw` also redrawn at once. A box the host left empty is not
// handed back, so that an unfilled answer never becomes the area shown.
void RedrawBounds(bool redraw);
// The same in two steps: the box filled, then handed back.
WorldRect RedrawBox();
void RedrawBox(const WorldRect& box, bool redraw);

}  // namespace DialogBuilder::Controls

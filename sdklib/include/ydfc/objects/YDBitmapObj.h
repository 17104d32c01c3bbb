// Image objects of the document (host type 14): their size and position as
// numbered object properties, the image resource made from one, and the
// host's image call that takes another object.
#pragma once

#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

inline constexpr int16_t kTypeBitmap = 14;

class YDBitmapObj : public YDObject {
 public:
  // Wraps the handle whatever its type: only IsBitmapObject tells.
  explicit YDBitmapObj(KDObjectHandle h);
  ~YDBitmapObj() override;

  // Properties 536 to 539 written as reals; the host's answer passed back.
  bool SetDisplayWidth(double width);
  bool SetDisplayHeight(double height);
  // The same under the shorter names some callers give them.
  bool SetWidth(double width) { return SetDisplayWidth(width); }
  bool SetHeight(double height) { return SetDisplayHeight(height); }
  bool SetLeft(double left);
  bool SetTop(double top);
  // The image as a named image resource of the document; null on failure.
  KDObjectHandle MakeImageResource(const TXString& name);
  // The host's image call that takes another object's handle (its pixels).
  bool HostImageOperation(KDObjectHandle other);
  // The picture clipped to a polygon object (its holes in its auxiliary
  // list), which the image takes over; false when the host refused it.
  bool SetCropObject(KDObjectHandle polygon);

  static bool IsBitmapObject(KDObjectHandle h);
};

}  // namespace YDFC::YDObjects

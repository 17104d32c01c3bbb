// The overlay of pictures over the running tool (ISDK::GetToolOverlay):
// numbered image objects of a kind that the host draws above the drawing
// while the tool runs, kept out of the document's lists.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"

class YD_EXPORT_TYPE IToolOverlay : public IYDUnknown {
 public:
  // The overlay's image object of the kind (107: pictures) at the index,
  // made when missing; null for another kind.
  virtual KDObjectHandle GetObject(int32_t kind, int32_t index) = 0;  // 3
  virtual void RemoveObject(int32_t kind, int32_t index) = 0;          // 4
  virtual void Clear() = 0;                                            // 5
};

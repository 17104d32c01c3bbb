// The running tool's overlay (ISDK::GetToolOverlay): numbered objects the
// host draws over the drawing while the tool runs, kept out of the
// document's lists: shapes (a rubber band's outline, a polyline of kind 21)
// and pictures (kind 107). It is the host's one set of tool feedback objects; the tools
// that know that set as their feedback or preview objects
// (IToolFeedbackObjects) reach the same shapes by kind and index.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"

class YD_EXPORT_TYPE IToolOverlay : public IYDUnknown {
 public:
  // The overlay's object of the kind (107: pictures) at the index, made when
  // missing; null for a kind the overlay does not keep.
  virtual KDObjectHandle GetObject(int32_t kind, int32_t index) = 0;  // 3
  virtual void RemoveObject(int32_t kind, int32_t index) = 0;          // 4
  // Every overlay object goes, shapes and pictures.
  virtual void Clear() = 0;  // 5
  // The overlay's shape object of the kind (an object type; 21 gives the
  // polyline of a closed outline) at the index, made when missing.
  virtual KDObjectHandle GetShapeObject(int32_t kind, int32_t index) = 0;  // 6
  // The shape objects go; the pictures stay.
  virtual void ClearShapes() = 0;  // 7
};

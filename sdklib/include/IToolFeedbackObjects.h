// The host's set of tool feedback objects: temporary objects a tool draws
// while the user places something, named by object type and index. They
// are not part of the drawing and are gone after ClearAll.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 GetObject, 9 ClearAll, 10
// ClearType; the slots between do nothing here.
class YD_EXPORT_TYPE IToolFeedbackObjects : public IYDUnknown {
 public:
  // The feedback object of the type and index, created when absent.
  virtual KDObjectHandle GetObject(int16_t type, int32_t index) = 0;  // 3
  virtual void Unused4() {}
  virtual void Unused5() {}
  virtual void Unused6() {}
  virtual void Unused7() {}
  virtual void Unused8() {}
  virtual void ClearAll() = 0;  // 9
  void Clear() { ClearAll(); }
  // The feedback objects of one type go (which: the host's own choice of
  // them, 0 or 1); those of other types stay.
  virtual void ClearType(int16_t type, int32_t which) = 0;  // 10
};

// The running tool's preview is its set of feedback objects
// (ISDK::GetToolFeedbackObjects).
using IToolPreview = IToolFeedbackObjects;
// The pool of feedback objects of the current interaction
// (ISDK::GetFeedbackObjects): the same set.
using IFeedbackObjects = IToolFeedbackObjects;
// The draw context a tool's preview is drawn through
// (ISDK::GetToolDrawContext): the same set, kind 2 lines, kind 21 polygons.
using IToolDrawContext = IToolFeedbackObjects;

}  // namespace Yardlow::Extension

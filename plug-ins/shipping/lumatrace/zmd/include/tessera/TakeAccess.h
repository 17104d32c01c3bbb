// The document's accessor of its take system: takes, the current take and
// the overrides that record what each take changes.
#pragma once

#include <cstdint>

#include "tessera/GeData.h"
#include "tessera/ParamPath.h"

namespace Tessera {

class BaseDocument;
class BaseList2D;
class String;

// What a change of an overridden parameter needs: the document, the
// overridden element, the take, the parameter and its new and previous
// values (an empty previous value is read from the element).
struct OverrideRequest {
  BaseDocument* document = nullptr;
  BaseList2D* element = nullptr;
  BaseList2D* take = nullptr;
  ParamPath path;
  GeData value;
  GeData previous;
  // Take the element's animation track away instead of copying it.
  bool moveTrack = false;
  BaseList2D* source = nullptr;
  // The override to store into; none finds or makes one.
  BaseList2D* override = nullptr;
  void* reserved = nullptr;
};

class TakeAccess {
 public:
  bool Bind(BaseDocument* doc) {
    doc_ = doc;
    return doc != nullptr;
  }
  BaseDocument* GetDocument() const { return doc_; }

  BaseList2D* GetMainTake() const;
  BaseList2D* GetCurrentTake() const;
  // Null selects the main take; true whenever the take system exists.
  bool SetCurrentTake(BaseList2D* take);
  BaseList2D* AddTake(const String& name, BaseList2D* parent);
  void DeleteTake(BaseList2D* take);
  // Moves a take: mode 1 before the reference, 4 as its first child, 0
  // without a reference under the main take, else after the reference.
  void InsertTake(BaseList2D* take, BaseList2D* reference, int32_t mode);
  int32_t GetTakeFlags() const;
  bool TestTakeFlags(int32_t mask) const;

  // Overrides.
  BaseList2D* FindOverride(BaseList2D* take, BaseList2D* element) const;
  BaseList2D* OverrideParameter(OverrideRequest& request);
  void RemoveOverrideParameter(const OverrideRequest& request);
  BaseList2D* FindOverrideAbove(BaseList2D* override, const ParamPath& path, BaseList2D** outTake) const;
  BaseList2D* FindOverrideFromTake(BaseList2D* take, BaseList2D* element, const ParamPath& path,
                                   BaseList2D** outTake) const;
  bool IsOverriddenBelow(BaseDocument* doc, BaseList2D* take, BaseList2D* element, const ParamPath& path) const;

 private:
  BaseDocument* doc_ = nullptr;
};

}  // namespace Tessera

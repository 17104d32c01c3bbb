// Putting an object into a class with its attributes, the class of a class
// code (through the host's class service), the standard class of a fitting
// type, and a part's custom texts (through the part-text service).
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>

#include "IFurnitureClassServices.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Shelving {

using Yardlow::Furniture::CustomPartTexts;

class RJYDObjectAttributes : public YDFC::YDObjects::YDObjectAttr {
 public:
  explicit RJYDObjectAttributes(KDObjectHandle h) : YDObjectAttr(h) {}
  ~RJYDObjectAttributes() override = default;
  // After a class change: pen pattern, fill colour, fill pattern, pen colour
  // and line style follow the class again, then the host is told (slot 220,
  // the extra flag's setter).
  void RefreshFromClass();
};

// The object goes into the class and takes its attributes.
void AssignClass(KDObjectHandle object, const YDFC::YDObjects::YDClass& objectClass);
// (The class of a class code is YDObject::AssignClassForCode, defined with
// these.)
// The class of the fitting type's class code (-1 for a type without one).
void SetStandardClassOfFitting(KDObjectHandle object, int32_t fittingType);
// The part's custom texts from the part-text service; without the service
// the record stays as it is and the answer is false.
bool ReadCustomPartTexts(CustomPartTexts& record, KDObjectHandle part);

// An object a marking operation hands back; its mark byte keeps the flag it
// was last handed back with.
struct MarkableObject {
  virtual ~MarkableObject() = default;
  uint8_t mark = 0;
};

// An interface whose sixth operation (after the counting ones and three
// unused slots) finds or makes the object of its kind for an argument and a
// flag, or answers null.
template <class Object>
class IObjectForArgument : public IYDUnknown {
 public:
  virtual void Reserved3() {}
  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual Object* ObjectFor(int32_t argument, uint8_t flag) = 0;  // 6
};

// Something that holds such an interface (null when it holds none).
template <class Object>
struct ObjectForArgumentHolder {
  IObjectForArgument<Object>* held = nullptr;
};

// Asks the held interface for the object of (argument, flag) and stores the
// flag in the object's mark byte. Null, and nothing asked, when the target
// holds no interface.
template <class Object>
Object* InvokeAndMark(ObjectForArgumentHolder<Object>& target, int32_t argument, uint8_t flag) {
  static_assert(std::is_base_of_v<MarkableObject, Object>, "the object must carry a mark byte");
  if (!target.held) return nullptr;
  Object* object = target.held->ObjectFor(argument, flag);
  if (object) object->mark = flag;
  return object;
}

// The texts of a part, each with its kind.
struct PartTextEntry {
  int32_t kind = 1;
  TXString text;
};
using PartTextTable = std::array<PartTextEntry, 7>;
// Every entry back to kind 1 and an empty text.
void InitPartTextTable(PartTextTable& table);

}  // namespace Shelving

// Putting an object into a class with its attributes, the class of a class
// code (through the host's class service), the standard class of a fitting
// type, and a part's custom texts (through the part-text service).
#pragma once

#include <array>
#include <cstdint>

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
  // and line style follow the class again, then the host is told.
  void RefreshFromClass();
};

// The object goes into the class and takes its attributes.
void AssignClass(KDObjectHandle object, const YDFC::YDObjects::YDClass& objectClass);
// With the host's class service: the class it names for the code. Without
// it: the object's own class again, with its attributes. The text is not
// read.
void AssignClassForCode(KDObjectHandle object, int32_t code, TXString text);
// The class of the fitting type's class code (-1 for a type without one).
void SetStandardClassOfFitting(KDObjectHandle object, int32_t fittingType);
// The part's custom texts from the part-text service; without the service
// the record stays as it is and the answer is false.
bool ReadCustomPartTexts(CustomPartTexts& record, KDObjectHandle part);

// The texts of a part, each with its kind.
struct PartTextEntry {
  int32_t kind = 1;
  TXString text;
};
using PartTextTable = std::array<PartTextEntry, 7>;
// Every entry back to kind 1 and an empty text.
void InitPartTextTable(PartTextTable& table);

}  // namespace Shelving

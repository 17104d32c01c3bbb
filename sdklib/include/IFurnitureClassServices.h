// Host services of the furniture module's classes and part texts
// (services/furnitureclasses.def), addressed like the companions of
// IFurnitureCompanions.h by their slot after the three counting operations.
// Each is asked for at each use and released after it; when the host does
// not offer one the caller falls back (class) or leaves its record empty.
#pragma once

#include <cstdint>

#include "IFurnitureCompanions.h"

namespace Yardlow::Furniture {

#define YD_CLASS_SERVICE_RESERVED(n) \
  virtual void Reserved##n() {}

// The class a class code of the furniture module stands for.
class YD_EXPORT_TYPE IClassForCode : public IYDUnknown {
 public:
  // Announces the code the next calls are about.
  virtual uint32_t SelectCode(int32_t code) = 0;  // 3
  YD_CLASS_SERVICE_RESERVED(4)
  // Puts the object into the class of that index.
  virtual uint32_t AssignClass(KDObjectHandle object, int32_t classIndex) = 0;  // 5
  // The name of the code's class (empty when it has none).
  virtual uint32_t GetClassName(int32_t code, TXString& name) = 0;  // 6
};

// The custom texts of a furniture part, of which the cabinet updater reads
// the first three.
struct CustomPartTexts {
  TXString texts[4];
};

class YD_EXPORT_TYPE ICustomPartTexts : public IYDUnknown {
 public:
  YD_CLASS_SERVICE_RESERVED(3)
  YD_CLASS_SERVICE_RESERVED(4)
  YD_CLASS_SERVICE_RESERVED(5)
  virtual uint32_t ReadPartTexts(KDObjectHandle part, CustomPartTexts& record) = 0;  // 6
};

#undef YD_CLASS_SERVICE_RESERVED

}  // namespace Yardlow::Furniture

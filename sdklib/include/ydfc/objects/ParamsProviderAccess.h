// The parameters provider of the plug-in that defines a parametric object
// or format, reached through the host's extended-properties service. Every
// interface obtained is released before an operation returns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXStringFwd.h"
#include "YDTypes.h"

class IYDUnknown;

namespace YDFC::YDObjects {

struct ParamsProviderAccess {
  // The extension id of the plug-in object (0 when the host has none).
  static int16_t ExtensionIDOf(KDObjectHandle object);
  // The event sink of that interface that the extension of the object's
  // code reference hands out: counted, null when there is none.
  static IYDUnknown* EventSinkOf(KDObjectHandle object, const YDIID& iid);
  // Through the extension of the object's code reference.
  static bool LocalizedName(KDObjectHandle objectOrFormat, size_t index, TXString& out);
  static bool ChoicesOfObject(KDObjectHandle object, size_t index, TXStringArray& universalNames,
                              TXStringArray& displayNames);
  // Through the host's interface of the format's extension.
  static bool Choices(KDObjectHandle format, size_t index, TXStringArray& universalNames,
                      TXStringArray& displayNames);
};

}  // namespace YDFC::YDObjects

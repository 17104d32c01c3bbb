// The hyperlink module's service: another module (or the host) makes a
// finished web-link button without the tool or the settings dialog.
#pragma once

#include "HostTypes.h"
#include "IYDSingletonUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IHyperlinkObjectSupport = YDIID::FromString("{EA97555F-B3AE-4A09-B0C2-FF6B5DEAB172}");

class YD_EXPORT_TYPE IHyperlinkObjectSupport : public IYDSingletonUnknown {
 public:
  // A button at the location that opens the URL, drawn with the named symbol
  // definition of the document; null when the symbol is missing or the
  // object could not be made.
  virtual KDObjectHandle CreateHyperlinkObject(TXString label, TXString url, TXString symbolName,
                                               const WorldPt* location) = 0;
};

}  // namespace Yardlow::Extension

// The data tag's text-link service {B78547E0-FB92-4C2A-AEAF-4FC86825281D}:
// the host's text palette shows, for a text inside a data tag, whether the
// text is a field of the tag and its formula or value, and edits them here.
// The slot order crosses modules and is fixed.
#pragma once

#include "HostTypes.h"
#include "IYDSingletonUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

// Slots: 0 destructor, 1 AddRef, 2 Release, 3 to 12 below, 13 the owner's
// release.
class YD_EXPORT_TYPE IDatamarkTextLinkSupport : public IYDSingletonUnknown {
 public:
  virtual void GetPaletteLabels(TXString& separator, TXString& checkBox, TXString& button) = 0;
  virtual TXString GetPaletteTitle(bool plural) = 0;
  virtual bool IsTextLinked(KDObjectHandle text) = 0;
  virtual void SetTextLinked(KDObjectHandle text, bool linked) = 0;
  virtual bool IsInDatamark(KDObjectHandle object) = 0;
  virtual void DefineTagFieldForSelection() = 0;
  virtual TXString GetFieldFormula(KDObjectHandle text) = 0;
  virtual void SetFieldFormula(KDObjectHandle text, const TXString& formula) = 0;
  virtual TXString GetFieldValue(KDObjectHandle text) = 0;
  virtual void SetFieldValue(KDObjectHandle text, const TXString& value) = 0;
};

}  // namespace Yardlow::Extension

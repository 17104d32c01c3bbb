// The cabinet kind's defaults seen as a furniture object: the settings
// dialog edits the record format "RJ Cabinet" through it, so the next new
// cabinet takes the values and no existing one changes.
#pragma once

#include "DialogSupport.h"

namespace Shelving {

// The shelf's format node with the cabinet's name; only the cabinet's
// record keeps the 3D-details switch.
class CabinetFormatNode : public ShelfBaseFormatNode {
 public:
  CabinetFormatNode() : ShelfBaseFormatNode(TXString(CabinetUniversalName::Name())) {}
  void SetShow3DDetails(bool value) override { fFormat.SetFieldBool(TXString("Show3DDetails"), value); }
  bool GetShow3DDetails() const override { return fFormat.GetFieldBool(TXString("Show3DDetails")); }
};

}  // namespace Shelving

// Lists the document's other georeferenced layers with their projection,
// origin and angle to north, and answers the name of the one the user
// picked; the caller looks the layer up and copies its record.
#pragma once

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/ui/YDDialog.h"

namespace UI {

class CCopyGeoFromLayerDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kList = 5 };

  // The excluded layer is the one being edited (null excludes nothing).
  explicit CCopyGeoFromLayerDlg(KDObjectHandle excludedLayer);

  TXString GetLayerName() const { return fChosenName; }

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override {}
  void OnUpdateUI() override;
  void OnListEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  KDObjectHandle fExcludedLayer;
  TXString fChosenName;
};

}  // namespace UI

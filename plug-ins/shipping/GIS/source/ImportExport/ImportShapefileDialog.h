// The import dialog of the shapefile import: the name of the receiving
// layer, the class of the imported objects and how the layer is
// georeferenced (1 the document's georeferencing; 2 the file's coordinate
// system with the document's origin; 3 as 2, and the document takes it too).
#pragma once

#include <cstdint>

#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

namespace ImportExport::UI {

class CImportShapefileDialog : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kLayerName = 5, kClass = 7, kUseDocument = 9, kUseLayer = 10, kOption = 11, kProjection = 13 };

  CImportShapefileDialog(int32_t layerIndex, int32_t mode);

  // The class index (left as it is when the class is not in the document)
  // and the import mode.
  void GetResult(int32_t& classIndex, int32_t& mode) const;
  int32_t GetMode() const { return fMode; }
  const TXString& GetLayerName() const { return fLayerName; }

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnUpdateUI() override;
  void OnDefaultButtonEvent() override;
  void OnLayerNameChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  KDObjectHandle Layer() const;

  int32_t fMode;
  TXString fProjectionText;
  int32_t fLayerIndex;
  TXString fInitialLayerName;
  TXString fLayerName;
  TXString fClassName;
  int16_t fClassChoice = 0;
  bool fUseDocument = false;
  bool fUseLayer = false;
  bool fOption = false;
};

}  // namespace ImportExport::UI

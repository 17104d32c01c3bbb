// The options dialog of the Revit import: the part of the model, native
// objects, the kind of 3D geometry and textures, remembered in the host's
// saved settings.
#pragma once

#include "revitimport/RevitImport.h"
#include "ydfc/ui/YDDialog.h"

namespace RevitImport {

class CRevitImportOptionsDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kActiveView = 5,
    k3DModel = 6,
    kAll3D2D = 7,
    kNative = 9,
    kMeshes = 11,
    k3DPolygons = 12,
    kSolids = 13,
    kTextures = 15,
  };
  CRevitImportOptionsDlg();

  void OnInitializeContent() override;
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  bool CreateDialogLayout() override;

  bool GetActiveView() const { return fActiveView; }
  bool Get3DModel() const { return f3DModel; }
  bool GetAll3D2D() const { return fAll3D2D; }
  bool Get3DPolygons() const { return f3DPolygons; }
  bool GetSolids() const { return fSolids; }
  bool GetMeshes() const { return fMeshes; }
  bool GetTextures() const { return fTextures; }
  bool GetNative() const { return fNative; }
  // The chosen options as the importer takes them.
  SRevitImportOptions Options() const;

 private:
  bool fActiveView = false, f3DModel = true, fAll3D2D = false, fNative = false, fMeshes = false,
       f3DPolygons = false, fSolids = false, fTextures = false;
};

}  // namespace RevitImport

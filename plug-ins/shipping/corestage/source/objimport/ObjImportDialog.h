// The options dialog of the OBJ import.
#pragma once

#include <cstdint>

#include "objimport/ObjOptions.h"
#include "ydfc/ui/YDDialog.h"

namespace ObjImport::UI {

// Works on copies of the options: the constructor reads them, and nothing goes back until the
// caller runs ApplyTo.
class CDlgOBJImportOptions : public YDFC::YDUI::YDDialog {
 public:
  // These IDs have to agree with the controls in the dialog's layout resource.
  enum : TControlID {
    kMaterials = 4,
    kTextures = 5,
    kColorTextures = 6,
    kSmoothing = 9,
    kCreaseAngle = 11,
    kUnits = 14,
  };
  CDlgOBJImportOptions(const TXString& name, const Data::COptions& options);
  ~CDlgOBJImportOptions() override = default;

  void ApplyTo(Data::COptions& options) const;
  // Millimetres per unit of a units item (7: the document's unit).
  static double ScaleOfUnits(int16_t item);

  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  bool CreateDialogLayout() override;

  bool NoImportedNormals() const { return fNoImportedNormals; }
  int16_t GetSmoothingMode() const { return fSmoothingMode; }

 private:
  bool CustomSmoothingChosen() const;

  bool fImportMaterials;
  bool fTextures;
  bool fColorTextures;
  // Position in the list shown, so its meaning depends on fNoImportedNormals.
  int16_t fSmoothingItem = 0;
  double fCreaseAngle;
  int16_t fUnitsItem = 0;
  int16_t fSmoothingMode;
  bool fNoMaterials;
  // Fixed at construction; true shortens the smoothing list by its first item.
  bool fNoImportedNormals;
  // Millimetres per file unit, replaced when the dialog is accepted.
  double fScale;
};

}  // namespace ObjImport::UI

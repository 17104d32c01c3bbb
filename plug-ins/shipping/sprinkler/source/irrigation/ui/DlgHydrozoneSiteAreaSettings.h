// How a hydrozone obtains its site area: from the landscape areas, the
// property line, the site model or a typed custom area, and which surfaces
// are subtracted. Read from the hydrozone when built; written back only
// when the caller applies it after OK.
#pragma once

#include <cstdint>

#include "ydfc/tools/ParamProvider.h"
#include "ydfc/ui/YDDialog.h"

namespace Irrigation::UI {

class CDlgHydrozoneSiteAreaSettings : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kCalculateBy = 5,
    kSubtractMassing = 6,
    kSubtractHardscapes = 7,
    kSubtractRoadways = 8,
    kSubtractParking = 9,
    kCustomArea = 11,
    kCustomSwap = 14,
  };
  explicit CDlgHydrozoneSiteAreaSettings(YDFC::Tools::CParamProviderAbstract& params);
  ~CDlgHydrozoneSiteAreaSettings() override;

  void ApplyTo(YDFC::Tools::CParamProviderAbstract& params) const;

  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  bool CreateDialogLayout() override;

  DEFINE_EVENT_DISPATH_MAP

 private:
  void OnCalculateBy(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void UpdateCustomPane();

  int16_t fCalculateBy = 0;
  bool fSubtractMassing = false;
  bool fSubtractHardscapes = false;
  bool fSubtractRoadways = false;
  bool fSubtractParking = false;
  double fCustomArea = 0;
};

}  // namespace Irrigation::UI

// The host's format-choice pop-up: it fills a dialog's pop-up with the
// export format choices, answers the chosen pair and edits the setting of a
// choice.
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "YDMacros.h"

class YD_EXPORT_TYPE IChoicePopupService : public IYDUnknown {
 public:
  virtual void Attach(int32_t dialog, int32_t control, int32_t reserved, bool flag) = 0;  // 3
  virtual void Detach() = 0;                                                              // 4
  virtual void GetChoice(int32_t* choice, int32_t* setting) = 0;                          // 5
  virtual void SetChoice(int32_t choice, int32_t setting) = 0;                            // 6
  virtual void EditSetting(int32_t choice, int32_t setting) = 0;                          // 7
};

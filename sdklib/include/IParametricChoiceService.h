// The host's parametric-choice service {8A5AF2E9-7B63-499F-90DB-EC5EB6BAD2D8}:
// the choices of a pop-up parameter of a plug-in's parametric object.
#pragma once

#include <cstddef>
#include <cstdint>

#include "IYDUnknown.h"
#include "TXStringFwd.h"

class YD_EXPORT_TYPE IParametricChoiceService : public IYDUnknown {
 public:
  // Localized: the display texts, one per choice. Otherwise alternating
  // universal name and display text.
  virtual bool GetChoices(int16_t extensionID, size_t paramIndex, TXStringArray& out, bool localized) = 0;
};

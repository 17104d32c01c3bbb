// The document's units record that JD_GetUnits fills: the unit's name, then
// three reals, the third of them the number of document length units per
// inch (callers convert millimetres as value x unitsPerInch / 25.4).
#pragma once

#include "TXString.h"

struct HostUnitsRecord {
  TXString name;              // the unit's mark, e.g. "mm"
  double unitLengthMM = 1;    // the length of one document unit in millimetres
  double unitsPerFoot = 0;    // document units in a foot
  double unitsPerInch = 0;    // document units in an inch
};

// The units record of ISDK::GetDocumentUnits: the length of one document
// unit in millimetres, then the unit kind (2 for feet-and-inches units,
// whose values count feet), then the unit's mark.
struct HostDocumentUnits {
  double unitLengthMM = 1;
  int16_t unitKind = 0;
  TXString name;
};

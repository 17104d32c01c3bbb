#include "KindParameters.h"

namespace Shelving {

namespace {
// Type 7: a length in document units; type 2: a switch. Imperial defaults
// are whole inches.
ParamEntryByIndex Size(const char* name, int16_t index, const char* inches, const char* metric) {
  return {TXString(name), 11001, index, TXString(inches), TXString(metric), 7, 0};
}
ParamEntryByIndex End() { return {TXString(), 0, 0, TXString(), TXString(), 0, 0}; }

// The tables live in static storage for the module's lifetime: made when
// the module is loaded, before its entry is first called, and gone at
// unload. The parametric extensions keep pointers to them.
const ParamEntryByIndex kCabinetTable[] = {Size("Height", 1, "30\"", "720mm"), Size("Width", 2, "24\"", "600mm"),
                                           Size("Depth", 3, "22\"", "550mm"),
                                           {TXString("Show3DDetails"), 11001, 9, TXString("FALSE"), TXString("FALSE"),
                                            2, 0},
                                           End()};
const ParamEntryByIndex kCupboardTable[] = {Size("Height", 1, "33\"", "850mm"), Size("Width", 2, "59\"", "1500mm"),
                                            Size("Depth", 3, "20\"", "500mm"), End()};
const ParamEntryByIndex kShelfTable[] = {Size("Height", 1, "71\"", "1800mm"), Size("Width", 2, "24\"", "600mm"),
                                         Size("Depth", 3, "16\"", "400mm"), End()};
// The same values as the shelf's, in a table of its own.
const ParamEntryByIndex kSlimCabinetForPreviewTable[] = {Size("Height", 1, "71\"", "1800mm"),
                                                         Size("Width", 2, "24\"", "600mm"),
                                                         Size("Depth", 3, "16\"", "400mm"), End()};
const ParamEntryByIndex kWardrobeTable[] = {Size("Height", 1, "79\"", "2000mm"), Size("Width", 2, "32\"", "800mm"),
                                            Size("Depth", 3, "24\"", "600mm"), End()};
}  // namespace

const ParamEntryByIndex* CabinetParameters() { return kCabinetTable; }
const ParamEntryByIndex* CupboardParameters() { return kCupboardTable; }
const ParamEntryByIndex* ShelfParameters() { return kShelfTable; }
const ParamEntryByIndex* SlimCabinetForPreviewParameters() { return kSlimCabinetForPreviewTable; }
const ParamEntryByIndex* WardrobeParameters() { return kWardrobeTable; }

int32_t CountParameters(const ParamEntryByIndex* table) {
  int32_t n = 0;
  while (table && !table[n].universalName.IsEmpty()) ++n;
  return n;
}

TXString ParameterName(const ParamEntryByIndex* table, int32_t index) {
  return index >= 0 && index < CountParameters(table) ? table[index].universalName : TXString();
}

}  // namespace Shelving

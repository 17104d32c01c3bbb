// The numbered program variables that the host keeps in the document beside
// its preferences: the unit settings of the primary and the secondary unit,
// the factors of areas and volumes, and a few flags of the host's own. Each
// number has one kind, in which ISDK::GetHostVariable and SetHostVariable
// pass it; numbers that are also preferences keep the preference's width.
#pragma once

#include <cstdint>
#include <string>

namespace ydhost {

enum class VariableKind : uint8_t { Bool, Int32, Int64, Real, Text, Byte, Int16 };

struct ProgramVariable {
  int16_t number;
  VariableKind kind;
  double number0;        // the default of a number or flag
  const char16_t* text0;  // the default of a text
  uint8_t storedWidth;   // bytes kept in the preferences (integers)
};

// The row of a number, or null when the host does not keep it.
const ProgramVariable* FindProgramVariable(int16_t number);

// The document's current values (its defaults until written).
double ProgramNumber(int16_t number);
bool ProgramFlag(int16_t number);
std::u16string ProgramText(int16_t number);
void SetProgramNumber(int16_t number, double value);
void SetProgramText(int16_t number, const std::u16string& text);

}  // namespace ydhost

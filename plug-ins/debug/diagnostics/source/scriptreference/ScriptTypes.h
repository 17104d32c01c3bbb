// The script language's parameter modes and return types: one fixed table
// that every text of a parameter or a result comes from (the reference file's
// mode names, the editor's display names, type texts, defaults, C types).
#pragma once

#include <cstdint>

#include "TXString.h"

namespace YSFR::Data {

class CItemData;
class CItemParam;

using ParamMode = int32_t;
constexpr ParamMode kModeCount = 47;
constexpr ParamMode kIntMode = 29;
constexpr ParamMode kRealMode = 35;

// Table look-ups; the mode must be 0 to 46.
TXString GetModeName(ParamMode mode);
TXString GetModeDisplayName(ParamMode mode);
// Column 0 the mode names, 1 the display names; 29 when no row matches.
ParamMode FindMode(const TXString& text, int column);

// Pure output ("VAR") modes, input/output modes, and either.
bool IsVarMode(ParamMode mode);
bool IsInOutMode(ParamMode mode);
bool IsOutputMode(ParamMode mode);

// False for the refused library codes; mode is set where a code has one.
bool ModeFromLibraryType(int32_t libraryCode, ParamMode& mode, bool& hasMode);

TXString GetModeTypeText(ParamMode mode, bool detailed);
TXString GetModeDefaultValue(ParamMode mode);
TXString GetDefParamCType(ParamMode mode);
TXString GetInterfaceParamCType(ParamMode mode);

// Texts of an item's ReturnType.
ParamMode GetReturnMode(const TXString& returnType);
TXString GetReturnModeConstant(const TXString& returnType, int32_t kind);
TXString GetDefReturnCType(const TXString& returnType);
TXString GetInterfaceReturnCType(const TXString& returnType);

// A parameter's name, expanded for the modes that stand for several values.
TXString ExpandParamName(const TXString& name, ParamMode mode, bool plain);
TXString GetParamDeclaration(const CItemData& item);
TXString GetCallSignature(const CItemData& item, TXString& result);

}  // namespace YSFR::Data

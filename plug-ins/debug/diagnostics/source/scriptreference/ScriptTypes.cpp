#include "scriptreference/ScriptTypes.h"

#include <vector>

#include "scriptreference/ItemData.h"

namespace YSFR::Data {

namespace {

enum Direction : uint8_t { kIn, kOut, kInOut };

struct ModeRow {
  const char* name;
  const char* display;
  Direction direction;
  const char* plainType;
  const char* detailedType;
  const char* defaultValue;
  const char* defType;
  const char* interfaceType;
  const char* expansion;  // null: the name itself
};

constexpr const char* kDyn = "DYNARRAY[] of CHAR";

const ModeRow kModes[kModeCount] = {
    {"anyMode", "ANY", kIn, "ANY", "ANY", "0", "", "", "%s1,%s2,...,%sN"},
    {"anyVarMode", "ANY (output)", kOut, "ANY", "ANY", "0", "", "", "%s1,%s2,...,%sN"},
    {"anyD3Pt", "ANY_D3DPOINT", kIn, "REAL", "REAL", "0", "", "", "x1,y1,z1,...,xn,yn,zn"},
    {"anyPt", "AN&_POINT", kIn, "REAL", "REAL", "0,0", "", "", "x1,y1,x2,y2,...,xn,yn"},
    {"anyCharDynarray", "DYNARRAY OF ANY CHAR", kIn, kDyn, kDyn, "", "", "", "str1,..., strN"},
    {"angleMode", "ANGLE", kIn, "REAL", "REAL", "0", "double_param", "double", nullptr},
    {"arrayMode", "ARRAY", kIn, "ARRAY", "ARRAY", "0", "YSParamEntryArrayDef*", "void*", nullptr},
    {"arrayVarMode", "ARRAY (output)", kOut, "ARRAY", "ARRAY", "0", "YSParamEntryArrayDef*", "void*", nullptr},
    {"boolMode", "BOOLEAN", kIn, "BOOLEAN", "BOOLEAN", "False", "Boolean", "Boolean", nullptr},
    {"boolVarMode", "BOOLEAN (output)", kOut, "BOOLEAN", "BOOLEAN", "False", "Boolean&", "Boolean&", nullptr},
    {"boolInOutMode", "BOOLEAN (input/output)", kInOut, "BOOLEAN", "BOOLEAN", "False", "Boolean&", "Boolean&", nullptr},
    {"charMode", "CHAR", kIn, "CHAR", "CHAR", "'a'", "char", "char", nullptr},
    {"colorMode", "COLOR", kIn, "LONGINT", "COLOR", "'a'", "ColorRef", "ColorRef", "%sR, %sG, %sB"},
    {"criteriaMode", "CRITERIA", kIn, "CRITERIA", "CRITERIA", "''", "", "", nullptr},
    {"d3PtMode", "POINT3D", kIn, "REAL", "POINT3D", "0,0,0", "const WorldPt3&", "const WorldPt3&", "%sX, %sY, %sZ"},
    {"d3PtVarMode", "POINT3D (output)", kOut, "REAL", "POINT3D", "0,0,0", "WorldPt3&", "WorldPt3&", "%sX, %sY, %sZ"},
    {"distanceMode", "DISTANCE", kIn, "REAL (Coordinate)", "REAL (Coordinate)", "0", "WorldCoord", "WorldCoord", nullptr},
    {"distanceVarMode", "DISTANCE (output)", kOut, "REAL (Coordinate)", "REAL (Coordinate)", "0", "WorldCoord&",
     "WorldCoord&", nullptr},
    {"eCharDynarrayMode", "DYNARRAY OF CHAR", kIn, kDyn, kDyn, "'string'", "TYSInputString", "const TXString&", nullptr},
    {"eCharDynarrayVarMode", "DYNARRAY OF CHAR (output)", kOut, kDyn, kDyn, "'string'", "TYSOutputString", "TXString&",
     nullptr},
    {"eCharDynarrayInOutMode", "DYNARRAY OF CHAR (input/output)", kInOut, kDyn, kDyn, "'string'", "TYSOutputString",
     "TXString&", nullptr},
    {"ePointMode", "POINT", kIn, "REAL", "POINT", "0,0", "const WorldPt&", "const WorldPt&", nullptr},
    {"ePointVarMode", "POINT (output)", kOut, "REAL", "POINT", "0,0", "WorldPt&", "WorldPt&", nullptr},
    {"globPtMode", "GLOB_POINT", kIn, "REAL", "POINT", "0,0", "const WorldPt&", "const WorldPt&", "%sX, %sY"},
    {"globPtVarMode", "GLOB_POINT (output)", kOut, "REAL", "POINT", "0,0", "WorldPt&", "WorldPt&", "%sX, %sY"},
    {"globPtInOutMode", "GLOB_POINT (input/output)", kInOut, "REAL", "POINT", "0,0", "WorldPt&", "WorldPt&", "%sX, %sY"},
    {"handleMode", "HANDLE", kIn, "HANDLE", "HANDLE", "0", "BlankHandle", "KDObjectHandle", nullptr},
    {"handleVarMode", "HANDLE (output)", kOut, "HANDLE", "HANDLE", "0", "BlankHandle&", "KDObjectHandle&", nullptr},
    {"handleInOutMode", "HANDLE (input/output)", kInOut, "HANDLE", "HANDLE", "0", "BlankHandle&", "KDObjectHandle&",
     nullptr},
    {"intMode", "INTEGER", kIn, "INTEGER", "INTEGER", "0", "short", "Sint16", nullptr},
    {"intVarMode", "INTEGER (output)", kOut, "INTEGER", "INTEGER", "0", "short&", "Sint16&", nullptr},
    {"intInOutMode", "INTEGER (input/output)", kInOut, "INTEGER", "INTEGER", "0", "short&", "Sint16&", nullptr},
    {"longMode", "LONG", kIn, "LONGINT", "LONGINT", "0", "Sint32", "Sint32", nullptr},
    {"lngVarMode", "LONG (output)", kOut, "LONGINT", "LONGINT", "0", "Sint32&", "Sint32&", nullptr},
    {"longInOutMode", "LONG (input/output)", kInOut, "LONGINT", "LONGINT", "0", "Sint32&", "Sint32&", nullptr},
    {"realMode", "REAL", kIn, "REAL", "REAL", "0.0", "double_param", "double", nullptr},
    {"rVarMode", "REAL (output)", kOut, "REAL", "REAL", "0.0", "double_jd&", "double&", nullptr},
    {"realInOutMode", "REAL (input/output)", kInOut, "REAL", "REAL", "0.0", "double_jd&", "double&", nullptr},
    {"stringMode", "STR255", kIn, "STRING", "STRING", "'string'", "TYSInputString", "const TXString&", nullptr},
    {"strVarMode", "STR255 (output)", kOut, "STRING", "STRING", "'string'", "TYSOutputString", "TXString&", nullptr},
    {"stringInOutMode", "STR255 (input/output)", kInOut, "STRING", "STRING", "'string'", "TYSOutputString", "TXString&",
     nullptr},
    {"styleMode", "STYLE", kIn, "TEXTSTYLE", "TEXTSTYLE", "0", "Style", "unsigned char", nullptr},
    {"tdPtMode", "TD_POINT", kIn, "REAL", "POINT", "0,0", "const WorldPt&", "const WorldPt&", "%sDX, %sDY"},
    {"userProcMode", "USER_PROC", kIn, "PROCEDURE", "PROCEDURE", "0", "", "", nullptr},
    {"vecMode", "VECTOR", kIn, "VECTOR", "VECTOR", "0,0,0", "Vector", "Vector", nullptr},
    {"vecVarMode", "VECTOR (output)", kOut, "VECTOR", "VECTOR", "0,0,0", "Vector&", "Vector&", nullptr},
    {"vecInOutMode", "VECTOR (input/output)", kInOut, "VECTOR", "VECTOR", "0,0,0", "Vector&", "Vector&", nullptr},
};

struct ReturnRow {
  const char* text;
  ParamMode mode;
  const char* constant;       // kind 0
  const char* constantOther;  // other kinds
  const char* defType;
  const char* interfaceType;
};

const ReturnRow kReturns[] = {
    {"INTEGER", 29, "intMode", "intMode", "short", "Sint16"},
    {"REAL", 35, "realMode", "realMode", "double_jd", "double"},
    {"CHAR", 11, "charMode", "charMode", "char", "char"},
    {"LONGINT", 32, "longMode", "longMode", "Sint32", "Sint32"},
    {"STRING", 38, "stringMode", "stringMode", "TXString", "TXString"},
    {"BOOLEAN", 8, "boolMode", "boolMode", "Boolean", "bool"},
    {"HANDLE", 26, "handleMode", "handleMode", "BlankHandle", "KDObjectHandle"},
    {"VECTOR", 44, "vecMode", "vecMode", "Vector", "Vector"},
    {"POINT", 23, "ePointMode", "ePointMode", "WorldPt", "WorldPt"},
    {"POINT3D", 14, "ePoint3DMode", "ePoint3DMode", "_WorldPt3", "WorldPt3"},
    {"RGBCOLOR", 12, "eRGBcolorMode", "eRGBcolorMode", "YSRGBColor", "RGBColor"},
    {"ARRAY", 0, "arrayMode", "", "", ""},
    {kDyn, 18, "eCharDynarrayMode", "eCharDynarrayMode", "TXString", "TXString"},
    {"", 0, "nullMode", "", "void", "void"},
};

const ReturnRow* FindReturn(const TXString& text) {
  for (const ReturnRow& row : kReturns)
    if (text == TXString(row.text)) return &row;
  return nullptr;
}

bool Valid(ParamMode mode) { return mode >= 0 && mode < kModeCount; }

// Library parameter type codes: -1 refused, -2 accepted without a mode.
constexpr int kRefused = -1;
constexpr int kNoMode = -2;
const int kLibraryModes[49] = {
    kRefused, 29, 30, 32, 33, 35, 36, 5,  16, 21, 23, 24, 14, 15, 44, 45, 8,  9,  38, 39, 11, kRefused, 18, 19, 19,
    26,       27, 12, kRefused, 41, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, kNoMode, 43, 43, kNoMode, kNoMode,
    31,       34, 10, 37, 28, 40, 20, 25, 46};

}  // namespace

TXString GetModeName(ParamMode mode) { return Valid(mode) ? TXString(kModes[mode].name) : TXString(); }
TXString GetModeDisplayName(ParamMode mode) { return Valid(mode) ? TXString(kModes[mode].display) : TXString(); }

ParamMode FindMode(const TXString& text, int column) {
  for (ParamMode m = 0; m < kModeCount; ++m)
    if (text == TXString(column == 0 ? kModes[m].name : kModes[m].display)) return m;
  return kIntMode;
}

bool IsVarMode(ParamMode mode) { return Valid(mode) && kModes[mode].direction == kOut; }
bool IsInOutMode(ParamMode mode) { return Valid(mode) && kModes[mode].direction == kInOut; }
bool IsOutputMode(ParamMode mode) { return IsVarMode(mode) || IsInOutMode(mode); }

bool ModeFromLibraryType(int32_t libraryCode, ParamMode& mode, bool& hasMode) {
  hasMode = false;
  if (libraryCode < 0) return false;
  if (libraryCode > 48) return true;
  int m = kLibraryModes[libraryCode];
  if (m == kRefused) return false;
  if (m >= 0) {
    mode = m;
    hasMode = true;
  }
  return true;
}

TXString GetModeTypeText(ParamMode mode, bool detailed) {
  if (!Valid(mode)) return TXString("UNKNOWN");
  return TXString(detailed ? kModes[mode].detailedType : kModes[mode].plainType);
}
TXString GetModeDefaultValue(ParamMode mode) {
  return Valid(mode) ? TXString(kModes[mode].defaultValue) : TXString("0");
}
TXString GetDefParamCType(ParamMode mode) { return Valid(mode) ? TXString(kModes[mode].defType) : TXString(); }
TXString GetInterfaceParamCType(ParamMode mode) {
  return Valid(mode) ? TXString(kModes[mode].interfaceType) : TXString();
}

ParamMode GetReturnMode(const TXString& returnType) {
  const ReturnRow* row = FindReturn(returnType);
  return row ? row->mode : 0;
}
TXString GetReturnModeConstant(const TXString& returnType, int32_t kind) {
  const ReturnRow* row = FindReturn(returnType);
  if (!row) return TXString();
  return TXString(kind == 0 ? row->constant : row->constantOther);
}
TXString GetDefReturnCType(const TXString& returnType) {
  const ReturnRow* row = FindReturn(returnType);
  return row ? TXString(row->defType) : TXString();
}
TXString GetInterfaceReturnCType(const TXString& returnType) {
  const ReturnRow* row = FindReturn(returnType);
  return row ? TXString(row->interfaceType) : TXString();
}

TXString ExpandParamName(const TXString& name, ParamMode mode, bool plain) {
  if (plain || !Valid(mode) || !kModes[mode].expansion) return name;
  TXString text(kModes[mode].expansion);
  text.Replace(TXString("%s"), name);
  return text;
}

TXString GetParamDeclaration(const CItemData& item) {
  TXString text;
  const size_t count = item.GetParamCount();
  ParamMode previous = 0;
  for (size_t i = 0; i < count; ++i) {
    const CItemParam& p = item.GetParamAt(i);
    if (i > 0 && p.Type == previous) {
      text += ", ";
    } else {
      if (i > 0) text += TXString(" : ") + GetModeTypeText(previous, false) + TXString("; ");
      if (IsOutputMode(p.Type)) text += "VAR ";
    }
    text += ExpandParamName(p.Name, p.Type, false);
    previous = p.Type;
  }
  if (count > 0) text += TXString(" : ") + GetModeTypeText(previous, false);
  return text;
}

TXString GetCallSignature(const CItemData& item, TXString& result) {
  TXString inputs;
  std::vector<TXString> outputs;
  const TXString returnType = item.GetReturnType();
  if (!returnType.IsEmpty()) outputs.push_back(returnType);
  bool anyOutput = false;
  for (size_t i = 0; i < item.GetParamCount(); ++i) {
    const CItemParam& p = item.GetParamAt(i);
    if (!IsVarMode(p.Type)) {
      if (!inputs.IsEmpty()) inputs += ", ";
      inputs += p.Name;
    }
    if (IsOutputMode(p.Type)) {
      anyOutput = true;
      outputs.push_back(p.Name);
    }
  }
  if (!anyOutput) {
    result = returnType;
    return inputs;
  }
  TXString list;
  for (size_t i = 0; i < outputs.size(); ++i) {
    if (i) list += ", ";
    list += outputs[i];
  }
  result = outputs.size() >= 2 ? TXString("(") + list + TXString(")") : list;
  return inputs;
}

}  // namespace YSFR::Data

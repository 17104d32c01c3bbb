/*
 * Turns the methods of one SDK class into C# wrapper methods and writes them to a chosen file,
 * with three companion files beside it. Export() prepares and opens all four files before it asks
 * MethodLines() for the text, so a failed open ends the export with no line written. MethodLines()
 * builds each wrapper from the definition's types, using GetNetType() for the type names and
 * GetNetParamName() for names that C# accepts. The class and definition are only read; the one
 * state that lasts between exports is the counter for unnamed parameters.
 */
#include "sdkreference/DotNetExporter.h"

#include <atomic>
#include <vector>

#include "CFormatString.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "YCOMPtr.h"

namespace SDKFR::DotNetExporter {

namespace Filing = Yardlow::Filing;
using Data::SSDKType;

namespace {

// Numbers the substitute names of unnamed parameters for as long as the
// module is loaded.
std::atomic<int32_t> gUnnamedCounter{0};

// kValueOnly tests how the type is passed, kSigned and kUnsigned test its unsigned flag, and kAny
// accepts both.
enum Condition { kAny, kValueOnly, kSigned, kUnsigned };

// Unused name slots are null through aggregate initialisation, and the lookup skips them; a row
// with more than five names needs a larger array.
struct TypeRule {
  const char* names[5];
  Condition condition;
  const char* net;
};

// The first matching row wins. The names short and char appear twice because signedness is a flag
// of the type and not part of its name: an unsigned short passes over the kSigned row and becomes
// ushort.
const TypeRule kRules[] = {
    {{"void"}, kValueOnly, "void"},
    {{"Boolean", "bool"}, kAny, "bool"},
    {{"ViewCoord"}, kAny, "Sint32"},
    {{"Uint32", "size_t", "TComponentTypeID"}, kAny, "uint"},
    {{"short"}, kSigned, "short"},
    {{"Sint16"}, kAny, "short"},
    {{"short"}, kUnsigned, "ushort"},
    {{"Uint16"}, kAny, "ushort"},
    {{"char"}, kSigned, "sbyte"},
    {{"Sint8"}, kAny, "sbyte"},
    {{"char"}, kUnsigned, "byte"},
    {{"byte", "Uint8"}, kAny, "byte"},
    {{"TXString", "JDCStrPtr"}, kAny, "string"},
    {{"double", "double_jd", "double_param", "WorldCoord", "CBWorldCoord_param"}, kAny, "double"},
    {{"Handle"}, kAny, "JDHandle"},
    {{"Vector2"}, kAny, "WorldPt"},
    {{"Vector3", "Vector"}, kAny, "WorldPt3"},
    {{"MeshErrorType"}, kAny, "EMeshErrorType"},
    {{"MarkerType"}, kAny, "EMarkerType"},
    {{"ArrowType"}, kAny, "EArrowType"},
    {{"VertexType"}, kAny, "EVertexType"},
    {{"FolderSpecifier"}, kAny, "EFolderSpecifier"},
};

// These names are written to C# unchanged; they are tried only after every rule above has failed.
const char* const kSameNames[] = {
    "Sint32", "EWallCapAttributesType", "EWallHoleTexturePart", "ETextureSet", "EForEachFileResult", "KDObjectHandle",
    "JDHandle", "InternalIndex", "InternalName", "WorldPt", "WorldPt3", "WorldRect", "WorldCube", "ViewPt", "ViewRect",
    "OpacityRef", "JDError", "OSType", "TPlanarRefID", "Axis", "TransformMatrix", "TextureMappingInfoSDK",
    "SMarkerStyle", "ObjectColorType", "ColorRef", "WorldRectVerts", "EYSPluginType", "FormatTextType", "TJDColorV2",
    "RGBColor", "DashPatType", "UnitsType", "EFolderSpecifier", "PolyDirectionSpecType",
    "EEmptyStringResourceHandling", "BoundsType", "CustomBarFieldInfo", "Ray", "BarNumberType", "TNumStyleClass",
    "Sect4Struct", "Sect2Struct", "JoinModifierType", "TCellBorder", "TMPExternalDataForWorkspace", "TexturePartSDK",
    "SymbolBreakType", "EWallFeatureType", "EWallBound", "EDefaultToolType"};

// A parameter can carry a value back only if it is passed by reference or pointer and is not
// const: TXString& counts as out, const TXString& and a plain TXString do not.
bool IsOut(const SSDKType& t) { return t.fPassing != Data::kByValue && !t.fIsConst; }

}  // namespace

// Pointers are settled first and become object whatever they point to, so the tables only see
// values and references. A void reference fails the value-only rule and also ends as object, like
// a name found in neither table.
TXString CExporter::GetNetType(const SSDKType& type) {
  if (type.fPassing == Data::kByPointer) return TXString("object");
  for (const TypeRule& rule : kRules) {
    if (rule.condition == kValueOnly && type.fPassing != Data::kByValue) continue;
    if (rule.condition == kSigned && type.fIsUnsigned) continue;
    if (rule.condition == kUnsigned && !type.fIsUnsigned) continue;
    for (const char* name : rule.names)
      if (name && type.fName == TXString(name)) return TXString(rule.net);
  }
  for (const char* name : kSameNames)
    if (type.fName == TXString(name)) return TXString(name);
  return TXString("object");
}

// The four names tested here are C# keywords and would not compile as parameter names. An empty
// name draws a new number at each call, Undefined0, then Undefined1, so exporting the same class
// twice gives different substitutes.
TXString CExporter::GetNetParamName(const TXString& name) {
  if (name == TXString("object")) return TXString("theObj");
  if (name == TXString("lock")) return TXString("lockValue");
  if (name == TXString("in")) return TXString("inValue");
  if (name == TXString("out")) return TXString("outValue");
  if (!name.IsEmpty()) return name;
  CFormatString text{TXString("Undefined%d")};
  text << int32_t(gUnnamedCounter.fetch_add(1));
  return text.Format();
}

std::vector<TXString> CExporter::MethodLines() {
  std::vector<TXString> lines;
  for (size_t i = 0; i < fClass->fMethods.size(); ++i) {
    const Data::SSDKMethod& m = fClass->fMethods[i];
    const SSDKType& r = fDefinition->GetType(m.fReturnType);
    const TXString resultType = GetNetType(r);
    // Only void by value means no result; a void pointer still returns something, typed as object.
    const bool hasResult = !(r.fName == TXString("void") && r.fPassing == Data::kByValue);
    // Each parameter keeps one name in the whole block: an unnamed one draws
    // its substitute once, not at every use.
    std::vector<TXString> names;
    // Runs parallel to names: entry j of both describes parameter j, and the loops below rely on
    // that.
    std::vector<bool> out;
    bool anyOut = false;
    for (const Data::SSDKParam& p : m.fParams) {
      names.push_back(GetNetParamName(p.fName));
      out.push_back(IsOut(fDefinition->GetType(uint64_t(p.fTypeIndex))));
      anyOut = anyOut || out.back();
    }
    TXString head = TXString("\t\tpublic ") + resultType + TXString("\t") + m.fName + TXString("(");
    for (size_t j = 0; j < m.fParams.size(); ++j) {
      if (j) head += ", ";
      if (out[j]) head += "ref ";
      head += GetNetType(fDefinition->GetType(uint64_t(m.fParams[j].fTypeIndex))) + TXString(" ") + names[j];
    }
    lines.push_back(head + TXString(")"));
    lines.push_back(TXString("\t\t{"));
    // Each out parameter is first copied into an object variable named after its position, such as
    // prm_obj_0, which the call then receives in its place.
    for (size_t j = 0; j < m.fParams.size(); ++j)
      if (out[j])
        lines.push_back(TXString("\t\t\tobject prm_obj_") + TXString::FromInt64(int64_t(j)) + TXString(" = ") + names[j] +
                        TXString(";"));
    // Without out parameters the call's result is returned directly. With them it has to wait in
    // theResultValue, since a return at the call would skip the assignments that follow it.
    TXString prefix;
    if (hasResult)
      prefix = anyOut ? resultType + TXString(" theResultValue = (") + resultType + TXString(")")
                      : TXString("return (") + resultType + TXString(")");
    // The method's position in fMethods is written as its number in the call, so the order of that
    // list is part of the output and must not be changed by sorting or filtering.
    CFormatString call{TXString("\t\t\t%sYardlowProxy.doCall( fInterfaceID, %d")};
    call << prefix << int64_t(i);
    TXString callLine = call.Format();
    for (size_t j = 0; j < m.fParams.size(); ++j) {
      callLine += ", ";
      callLine += out[j] ? TXString("prm_obj_") + TXString::FromInt64(int64_t(j)) : names[j];
    }
    lines.push_back(callLine + TXString(" );"));
    // For a Boolean method with one Sint32& parameter n, this adds "n = (Sint32) prm_obj_0;" and
    // then "return theResultValue;".
    if (anyOut) {
      for (size_t j = 0; j < m.fParams.size(); ++j)
        if (out[j])
          lines.push_back(TXString("\t\t\t") + names[j] + TXString(" = (") +
                          GetNetType(fDefinition->GetType(uint64_t(m.fParams[j].fTypeIndex))) +
                          TXString(") prm_obj_") + TXString::FromInt64(int64_t(j)) + TXString(";"));
      if (hasResult) lines.push_back(TXString("\t\t\treturn theResultValue;"));
    }
    lines.push_back(TXString("\t\t}"));
    lines.push_back(TXString());
  }
  return lines;
}

void CExporter::Export(Filing::IFileIdentifier* chosenFile) {
  YCOMPtr<Filing::IFileIdentifier> chosen;
  // Attaching takes over the caller's reference without adding one, so it is released on every way
  // out, early returns included.
  chosen.Attach(chosenFile);
  if (!chosen) return;
  YCOMPtr<Filing::IFolderIdentifier> folder;
  TXString base;
  if (chosen->GetFolder(&folder) != 0 || !folder || chosen->GetFileNameWithoutExtension(base) != 0) return;
  // The suffixes follow the chosen name without its extension: Layer.cs gives LayerProxy_Def.cpp,
  // LayerProxy.cpp and LayerProxy.h in the same folder.
  const char* const suffixes[3] = {"Proxy_Def.cpp", "Proxy.cpp", "Proxy.h"};
  YCOMPtr<Filing::IFileIdentifier> companions[3];
  for (int k = 0; k < 3; ++k) {
    companions[k] = QueryHostInterface<Filing::IFileIdentifier>(IID_IFileIdentifier);
    if (!companions[k] || companions[k]->SetInFolder(folder.Get(), base + TXString(suffixes[k])) != 0) return;
  }
  Filing::IFileIdentifier* targets[4] = {chosen.Get(), companions[0].Get(), companions[1].Get(), companions[2].Get()};
  YCOMPtr<Filing::IStdFile> files[4];
  for (int k = 0; k < 4; ++k) {
    files[k] = QueryHostInterface<Filing::IStdFile>(IID_IStdFile);
    if (!files[k] || files[k]->OpenWrite(targets[k], false, false) != 0) {
      // Only the files before k are open at this point, so only those are closed.
      for (int o = 0; o < k; ++o) files[o]->Close();
      return;
    }
  }
  // The fragment and its companions end their lines as the host's text files do.
  for (auto& f : files) f->SetLineOutput(1);
  for (const TXString& line : MethodLines()) files[0]->WriteStringLine(line);
  const TXString divider = TXString("<< ") + TXString('-', size_t(84)) + TXString(" >");
  // Index 3 is the Proxy.h file and 2 the Proxy.cpp file; each receives the divider line twice.
  for (int k : {3, 2})
    for (int twice = 0; twice < 2; ++twice) files[k]->WriteStringLine(divider);
  for (auto& f : files) f->Close();
}

}  // namespace SDKFR::DotNetExporter

// The script engine's interface for other modules: "IYardscript.h", the
// class "YardscriptImpl.h" and its method bodies "YardscriptImpl.cpp", one
// method per script routine that the interface can carry.
#include "CFormatString.h"
#include "HostQuery.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/YSExport.h"
#include "ydfc/ui/YDDialog.h"

namespace YSFR::Data {

using namespace Yardlow::Filing;

namespace {

TXString T(const char* text) { return TXString(text); }
TXString Msg(int16_t index) { return TXIndexedResourceString(11001, index, 0).GetText(); }

// How a parameter crosses from the C++ interface to the script routine. Points travel as separate
// doubles, the Out kinds need their values copied back after the call, kArray keeps a routine out
// of the interface, and kOther is passed on as it is.
enum class EClass { kPoint, kPointOut, kPoint3, kPoint3Out, kChars, kCharsOut, kStringOut, kArray, kOther };

// Decides by the name of the mode, not its number; a mode that is not listed here counts as kOther
// and gets no conversion.
EClass ClassOf(int32_t mode) {
  const TXString name = GetModeName(mode);
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (name.Compare(T(n)) == 0) return true;
    return false;
  };
  if (is({"ePointMode", "globPtMode", "tdPtMode"})) return EClass::kPoint;
  if (is({"ePointVarMode", "globPtVarMode", "globPtInOutMode"})) return EClass::kPointOut;
  if (is({"d3PtMode"})) return EClass::kPoint3;
  if (is({"d3PtVarMode"})) return EClass::kPoint3Out;
  if (is({"eCharDynarrayMode"})) return EClass::kChars;
  if (is({"eCharDynarrayVarMode", "eCharDynarrayInOutMode"})) return EClass::kCharsOut;
  if (is({"strVarMode", "stringInOutMode"})) return EClass::kStringOut;
  if (is({"arrayMode", "arrayVarMode"})) return EClass::kArray;
  return EClass::kOther;
}


// The values fill the %s marks from left to right, so there must be one for each mark, repeats
// included: "double %s_x, double %s_y " with "p" given twice becomes "double p_x, double p_y ".
TXString Fill(const char* format, std::initializer_list<TXString> values) {
  CFormatString text{T(format)};
  for (const TXString& v : values) text << v;
  return text.Format();
}

const char* const kSeparator =
    "\t// ---------------------------------------------------------------------------------------------------";

}  // namespace

// EOF is a macro of the C standard library and would be replaced inside the generated code.
// Declarations and method bodies both take the name from here, which keeps them matching.
TXString CYSExport::InterfaceFunctionName(const TXString& name) {
  return name.EqualNoCase(T("EOF")) ? T("YS_EOF") : name;
}

// "class" and "default" are C++ keywords, so such a parameter gets a suffix: "Class" becomes
// "Classparam". Point parameters don't need this, as their _x, _y and _z endings already make them
// different words.
TXString CYSExport::InterfaceParamName(const CItemParam& param) {
  TXString upper = param.Name;
  upper.MakeUpper();
  return upper == T("CLASS") || upper == T("DEFAULT") ? param.Name + T("param") : param.Name;
}

TXString CYSExport::VerifyInterfaceReturnType(const CItemData& item, const TXString& typeName) {
  const TXString type = GetInterfaceReturnCType(typeName);
  if (type.IsEmpty()) AddMessage(1, item, T("Illegal return value ") + typeName);
  return type;
}

// An empty result means the mode has no C++ type. The message records it, and the callers then
// leave the parameter out of both the signature and the body.
TXString CYSExport::VerifyInterfaceParamType(const CItemData& item, int32_t mode) {
  const TXString type = GetInterfaceParamCType(mode);
  if (type.IsEmpty()) {
    CFormatString text{T("Illegal modeType Parameter = %d")};
    text << mode;
    AddMessage(1, item, text.Format());
  }
  return type;
}

// Filters the routines the interface can carry and records the reason for most refusals. The order
// of the tests matters, since the first one that fails decides which message the item gets.
bool CYSExport::IsInterfaceFunction(const CItemData& item) {
  // Adds the special or criteria note to a refusal that may already have its own message: an item
  // that is not implemented and has implementation details 2 gets both.
  auto closing = [&]() {
    if (item.GetImplementationDetails() == 2) AddMessage(1, item, T("Special Function"));
    if (item.GetImplementationDetails() == 1) AddMessage(1, item, T("Criteria Function"));
    return false;
  };
  if (!item.GetImplemented()) {
    AddMessage(1, item, T("Funciton not implemented"));
    return closing();
  }
  for (const char* removed : {"GetPt", "GetPtL", "GetRect", "GetLine", "GetPt3D", "GetPtL3D", "GetLine3D", "GetRect3D",
                              "CallTool", "CallToolWithMode"})
    if (item.GetName().EqualNoCase(T(removed))) {
      AddMessage(1, item, T("Flagged for Removal"));
      return closing();
    }
  // An item of type 2 with implementation details 0 is dropped here without a message, as are the
  // low-level and plug-in routines in the next line.
  if (item.GetType() == 2 || item.GetImplementationDetails() != 0) return closing();
  if (item.GetLowLevel() || item.GetFromPlugIn()) return false;
  // The loop runs to the end instead of stopping at the first array, so each array parameter gets
  // its own message.
  bool unsupported = false;
  for (size_t i = 0; i < item.GetParamCount(); ++i)
    if (ClassOf(item.GetParamAt(i).Type) == EClass::kArray) {
      AddMessage(1, item, T("Unsupported Parameter type"));
      unsupported = true;
    }
  if (unsupported) return false;
  for (const char* dialogs : {"Dialogs - Classic", "Dialogs - Handler", "Dialogs - Modern", "Dialogs - Modern - Browser"})
    if (item.GetCategory().EqualNoCase(T(dialogs))) {
      AddMessage(1, item, T("Dialog function"));
      return false;
    }
  // Names go into C++ as they are: a name that is not an identifier cannot.
  bool names = IsCIdentifier(item.GetName()) &&
               (item.GetInternalFunctionName().IsEmpty() || IsCIdentifier(item.GetInternalFunctionName()));
  // Parameter names are checked in their raw form, because the generated code also builds local
  // variable names from them, such as the name followed by _pt or DAD.
  for (size_t i = 0; i < item.GetParamCount(); ++i) names = names && IsCIdentifier(item.GetParamAt(i).Name);
  if (!names) {
    AddMessage(1, item, T("Illegal identifier"));
    return false;
  }
  return true;
}

// Builds the list for the pure declaration, the class declaration and the method definition. All
// three must agree, or the generated class would not implement its interface.
TXString CYSExport::InterfaceParameterList(const CItemData& item) {
  TXString list;
  bool any = false;
  for (size_t i = 0; i < item.GetParamCount(); ++i) {
    const CItemParam& p = item.GetParamAt(i);
    const TXString type = VerifyInterfaceParamType(item, p.Type);
    if (type.IsEmpty()) continue;
    // The separator depends on what has been written, not on the index: if the first parameter is
    // skipped for want of a type, the second must not start with a comma.
    if (any) list += ", ";
    any = true;
    const TXString& N = p.Name;
    // A point parameter "p" becomes "double p_x, double p_y", by reference for the Out kinds. Text
    // and string parameters use the type found above and are converted in the method body.
    switch (ClassOf(p.Type)) {
      case EClass::kPoint: list += Fill("double %s_x, double %s_y ", {N, N}); break;
      case EClass::kPointOut: list += Fill("double& %s_x, double& %s_y ", {N, N}); break;
      case EClass::kPoint3: list += Fill("double %s_x, double %s_y, double %s_z", {N, N, N}); break;
      case EClass::kPoint3Out: list += Fill("double& %s_x, double& %s_y, double& %s_z ", {N, N, N}); break;
      default: list += type + T(" ") + InterfaceParamName(p);
    }
  }
  return list;
}

// The pure form goes into the interface header and the other into the implementing class; apart
// from the "= 0" they are the same text.
TXString CYSExport::InterfaceDeclaration(const CItemData& item, bool pure) {
  const TXString R = item.GetType() == 1 ? VerifyInterfaceReturnType(item, item.GetReturnType()) : T("void");
  return T("\t\tvirtual ") + R + T(" YCOM_CALLTYPE ") + InterfaceFunctionName(item.GetName()) + T("(") +
         InterfaceParameterList(item) + T(")") + (pure ? T(" = 0") : TXString()) + T(";");
}

// Writes one method body in a fixed order: the return variable, the converted locals, the call,
// the copies back and the return. For a globPtVarMode parameter "p" the body gets "WorldPt p_pt(
// p_x, p_y );", passes p_pt to the routine, and then sets p_x and p_y from p_pt.x and p_pt.y.
void CYSExport::WriteInterfaceMethod(const CItemData& item) {
  CStdFileWrapper& w = fImplSourceWriter;
  const bool function = item.GetType() == 1;
  const TXString R = function ? VerifyInterfaceReturnType(item, item.GetReturnType()) : T("void");
  // A special override, where the item has one, replaces the internal function name as the routine
  // to call.
  const TXString C = item.GetSpecialOverride().IsEmpty() ? item.GetInternalFunctionName() : item.GetSpecialOverride();
  w.EndLine();
  w.WriteLine(R + T(" CYardscript::") + InterfaceFunctionName(item.GetName()) + T("(") + InterfaceParameterList(item) +
              T(")"));
  w.WriteLine(T("{"));
  if (function) {
    w.WriteLine(T("\t") + R + T(" returnVar;"));
    w.EndLine();
  }
  struct Written {
    const CItemParam* param;
    EClass kind;
  };
  // Holds the parameters that have a C++ type, the same test as in InterfaceParameterList, so the
  // body mentions only names the signature declares. The pointers refer into item and are used
  // only within this method.
  std::vector<Written> written;
  for (size_t i = 0; i < item.GetParamCount(); ++i) {
    const CItemParam& p = item.GetParamAt(i);
    if (!VerifyInterfaceParamType(item, p.Type).IsEmpty()) written.push_back({&p, ClassOf(p.Type)});
  }
  bool copies = false;
  for (const Written& x : written) {
    const TXString& N = x.param->Name;
    const TXString M = InterfaceParamName(*x.param);
    switch (x.kind) {
      case EClass::kPointOut:
        // The local starts with the caller's values, so a routine that also reads the point sees
        // them.
        w.WriteLine(Fill("\tWorldPt %s( %s_x, %s_y ); ", {N + T("_pt"), N, N}));
        w.EndLine();
        copies = true;
        break;
      case EClass::kPoint3Out:
        w.WriteLine(Fill("\tWorldPt3 %s( %s_x, %s_y, %s_z ); ", {N + T("_pt3"), N, N, N}));
        w.EndLine();
        copies = true;
        break;
      case EClass::kChars:
      // Text goes through two locals: a DynarrayDesc filled from the caller's string, and a
      // YSParamEntry that points to it and is what the call receives. Both kinds are filled this
      // way, but only kCharsOut is copied back.
      case EClass::kCharsOut: {
        const TXString D = N + T("DAD"), E = N + T("YSParam");
        w.WriteLine(T("\tDynarrayDesc ") + D + T(";"));
        w.WriteLine(T("\tconst char * pUTF8_") + N + T(" = ") + N + T(".GetCharPtr();"));
        w.WriteLine(Fill("\t%s.PutText( pUTF8_%s, strlen(pUTF8_%s) );", {D, N, N}));
        w.EndLine();
        w.WriteLine(T("\tYSParamEntry  ") + E + T(";"));
        w.WriteLine(T("\t") + E +
                    (x.kind == EClass::kChars ? T(".mode = eCharDynarrayMode;") : T(".mode = eCharDynarrayVarMode;")));
        w.WriteLine(T("\t") + E + T(".dad  = & ") + D + T(";"));
        w.EndLine();
        copies = copies || x.kind == EClass::kCharsOut;
        break;
      }
      case EClass::kStringOut:
        // The routine works on a Str255 local that is first loaded with the caller's string; the
        // local is assigned back after the call.
        w.WriteLine(T("\tStr255 ps_") + M + T(";"));
        w.WriteLine(Fill("\t%s.CopyInto(%s);", {M, T("ps_") + M}));
        w.EndLine();
        copies = true;
        break;
      default: break;
    }
  }
  // The leading "::" makes the generated call name the global routine. Without it, a routine with
  // the same name as the method would resolve to the method itself.
  TXString call = T("\t") + (function ? T("returnVar = ") : TXString()) + T("::") + C + T("(");
  bool first = true;
  for (const Written& x : written) {
    if (!first) call += ", ";
    first = false;
    const TXString& N = x.param->Name;
    call += " ";
    // The arguments follow the order of the signature, and each name must be the one declared in
    // the block above: _pt, _pt3, YSParam or the ps_ prefix. Points that are only read are built
    // in place and need no local.
    switch (x.kind) {
      case EClass::kPoint: call += Fill(" WorldPt( %s_x, %s_y ) ", {N, N}); break;
      case EClass::kPointOut: call += N + T("_pt"); break;
      case EClass::kPoint3: call += Fill(" WorldPt3( %s_x, %s_y, %s_z ) ", {N, N, N}); break;
      case EClass::kPoint3Out: call += N + T("_pt3"); break;
      case EClass::kChars:
      case EClass::kCharsOut: call += T("&") + N + T("YSParam"); break;
      case EClass::kStringOut: call += T("ps_") + InterfaceParamName(*x.param); break;
      default: call += InterfaceParamName(*x.param);
    }
  }
  call += item.GetParamCount() > 0 ? T(" );") : T(");");
  w.WriteLine(call);
  // The copies must stand between the call and the return. This is why a function keeps its result
  // in returnVar instead of returning the call directly.
  if (copies) {
    for (const Written& x : written) {
      const TXString& N = x.param->Name;
      switch (x.kind) {
        case EClass::kPointOut:
          w.WriteLine(Fill("\t%s_x = %s.x;", {N, N + T("_pt")}));
          w.WriteLine(Fill("\t%s_y = %s.y;", {N, N + T("_pt")}));
          w.EndLine();
          break;
        case EClass::kPoint3Out:
          for (const char* axis : {"x", "y", "z"}) {
            const TXString a(axis);
            w.WriteLine(T("\t") + N + T("_") + a + T(" = ") + N + T("_pt3.") + a + T(";"));
          }
          w.EndLine();
          break;
        case EClass::kCharsOut:
          // The text is read from the descriptor, not from the parameter entry, which only points
          // to it.
          w.WriteLine(T("\t") + N + T(" = ") + N + T("DAD.TextPtr();"));
          w.EndLine();
          break;
        case EClass::kStringOut:
          w.EndLine();
          w.WriteLine(T("\t") + InterfaceParamName(*x.param) + T(" = ps_") + InterfaceParamName(*x.param) + T(";"));
          w.EndLine();
          break;
        default: break;
      }
    }
  }
  if (function) w.WriteLine(T("\treturn returnVar;"));
  w.WriteLine(T("}"));
}

// Finds the folders, sets the three files in them, checks them out, tests that they are writable
// and opens the writers. The first four steps give up at the first failure that matters, and false
// makes ExportInterfaceFiles return before anything is written.
bool CYSExport::PrepareInterfaceFiles() {
  auto interfaces = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  auto impl = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  // Each folder is sought on its own; a candidate the host cannot set ends
  // that folder's search, and the identifier keeps the last candidate tried
  // (a missing interface folder is then reported by its header's check).
  auto seek = [](IFolderIdentifier* folder, const char* path) {
    if (!folder) return false;
    for (const char* up : {"../../../", "../", "../../", "../../../../"}) {
      if (folder->SetBySpecifier(1, false, T(up) + T(path)) != 0) return false;
      bool exists = false;
      if (folder->ExistsOnDisk(exists) == 0 && exists) return true;
    }
    return false;
  };
  seek(interfaces.Get(), "/Source/Include/Interfaces/Yardlow/");
  if (!seek(impl.Get(), "/Source/Core/Source/Interfaces/Yardlow/")) {
    // The host's error alert (routine 995), the dialog class's AlertNotice.
    YDFC::YDUI::YDDialog::AlertNotice(Msg(37), Msg(30));
    return false;
  }
  if (!interfaces) return false;
  TXString path;
  interfaces->GetFullPath(path);
  // Keeps the part of the interface path before the found "Yardlow" as the root for the depot
  // paths, or an empty root when the name is not in the path.
  const int64_t at = path.Find(T("Yardlow"), 0, true);
  const TXString root = at >= 0 ? path.Left(size_t(at)) : TXString();
  auto setIn = [](IFileIdentifier* file, IFolderIdentifier* folder, const char* name) {
    if (file) file->SetInFolder(folder, T(name));
  };
  setIn(fInterfaceHeaderFile.Get(), interfaces.Get(), "/IYardscript.h");
  setIn(fImplHeaderFile.Get(), impl.Get(), "/YardscriptImpl.h");
  setIn(fImplSourceFile.Get(), impl.Get(), "/YardscriptImpl.cpp");
  TXStringArray paths;
  for (IFileIdentifier* f : {fInterfaceHeaderFile.Get(), fImplHeaderFile.Get(), fImplSourceFile.Get()}) {
    if (f) f->AddRef();
    paths.Append(DepotPath(root, f));
  }
  // Requested before the writable checks, because a file that becomes writable only through the
  // check-out would fail them in the other order.
  CheckOutFiles(paths);
  const TXString advice = Msg(35) + T("'IYardscript.h', 'YardscriptImpl.h', 'YardscriptImpl.cpp' ");
  const std::pair<IFileIdentifier*, const char*> checks[] = {
      {fInterfaceHeaderFile.Get(), "/AppSource/Source/Include/Interfaces/Yardlow"},
      {fImplHeaderFile.Get(), "/AppSource/Source/Core/Source/Interfaces/Yardlow"},
      {fImplSourceFile.Get(), "/AppSource/Source/Core/Source/Interfaces/Yardlow"}};
  for (const auto& [file, folder] : checks) {
    IFileIdentifier* f = file;
    if (f) f->AddRef();
    // The first file that cannot be written ends the preparation, so the set is not generated in
    // part.
    if (!CheckFileWritable(f, advice, T(folder))) return false;
  }
  // All three opens are attempted even after one fails; a single failure is enough for the result
  // to be false.
  bool opened = true;
  const std::pair<IFileIdentifier*, CStdFileWrapper*> writers[] = {{fInterfaceHeaderFile.Get(), &fInterfaceHeaderWriter},
                                                                  {fImplHeaderFile.Get(), &fImplHeaderWriter},
                                                                  {fImplSourceFile.Get(), &fImplSourceWriter}};
  for (const auto& [file, writer] : writers) {
    IFileIdentifier* f = file;
    if (f) f->AddRef();
    if (writer->Open(f, 0) != 0) opened = false;
  }
  return opened;
}

// Fills the three files side by side: first their fixed openings, then for each accepted item one
// line in each header and one body in the source, and last the closing braces. The writers must
// already be open.
void CYSExport::WriteInterfaceFiles(CItemsProvider& database, ProgressRef progress) {
  const size_t count = database.GetItemsCount();
  auto step = [&](int16_t message) {
    if (!progress) return;
    progress->Advance(1);
    progress->SetTextLine1(Msg(message));
    progress->Update();
  };
  step(57);
  for (CStdFileWrapper* w : {&fInterfaceHeaderWriter, &fImplHeaderWriter, &fImplSourceWriter})
    WriteFileHeader(*w, Banner(), false);
  // Cancelling is looked at once, before the routines are written; the thrown value ends up in the
  // catch of ExportInterfaceFiles, which then closes the files.
  if (progress) {
    progress->Update();
    bool cancelled = false;
    progress->IsCancelled(cancelled);
    if (cancelled) throw 111;  // caught by the driver
  }
  CStdFileWrapper &h = fInterfaceHeaderWriter, &ih = fImplHeaderWriter, &is = fImplSourceWriter;
  // The identifier appears twice, as text in the generated comment and as numbers in the constant,
  // and both must be changed together. The namespace opened here stays open until the closing
  // lines at the end.
  h.WriteLines({TXString(), T("#pragma once"), TXString(), T("namespace Yardlow"), T("{"), T(kSeparator),
                T("\t// {3A9E1448-C7CA-4854-A3B1-CC29E0B58D76}"), T("\tstatic const YDIID IID_Yardscript = "),
                T("\t{ 0x3a9e1448, 0xc7ca, 0x4854, { 0xa3, 0xb1, 0xcc, 0x29, 0xe0, 0xb5, 0x8d, 0x76 } };"), TXString()});
  ih.WriteLines({TXString(), T("#pragma once"), TXString(), T("#include \"Interfaces/Yardlow/IYardscript.h\""),
                 TXString(), T("namespace Yardlow"), T("{"), T(kSeparator)});
  is.WriteLines({TXString(),
                 T("#include \"StdHeaders.h\"\t// Must be first non-comment line.  See StdHeaders.h for explanation."),
                 TXString(), T("#include \"YardscriptImpl.h\""), TXString(), T("#include \"Parser.h\""),
                 T("#include \"Parser.Execute.h\""), T("#include \"Pascal.Runtime.h\""),
                 T("#include \"Pascal.ProcCalls.Defs.h\""), T("using namespace Yardlow;"), TXString()});
  step(58);
  // The two engine methods come before the generated ones. The order of virtual methods sets their
  // places in the table that other modules call through, so moving them or reordering the items
  // changes the interface for modules already built.
  h.WriteLines({T("\tclass DYNAMIC_ATTRIBUTE IYardscript : public IYDSingletonUnknown"), T("\t{"), T("\tpublic:"),
                T("\t\tvirtual void YCOM_CALLTYPE SetUpYardscriptEngine() = 0;"),
                T("\t\tvirtual void YCOM_CALLTYPE SetDownYardscriptEngine() = 0;")});
  ih.WriteLines({T("\tclass CYardscript : public IYardscript"), T("\t{"), T("\tpublic:"), T("\t\t\t\tCYardscript();"),
                 T("\t\tvirtual\t~CYardscript();"), TXString(), T("\tpublic:"),
                 T("\t\tvirtual Sint32 YCOM_CALLTYPE\t\tAddRef();"), T("\t\tvirtual Sint32 YCOM_CALLTYPE\t\tRelease();"),
                 T("\t\tvirtual\tvoid YCOM_CALLTYPE\t\tSetUpYardscriptEngine();"),
                 T("\t\tvirtual\tvoid YCOM_CALLTYPE\t\tSetDownYardscriptEngine();"), TXString(), T("\tpublic:")});
  // The generated Release keeps the count from falling below zero and does not delete the object.
  is.WriteLines({T("CYardscript::CYardscript()"), T("{"), T("\tfRefCnt = 0;"), T("}"), TXString(),
                 T("CYardscript::~CYardscript()"), T("{"), T("}"), TXString(), T("Sint32 CYardscript::AddRef()"), T("{"),
                 T("\tfRefCnt++;"), T("\treturn fRefCnt;"), T("}"), TXString(), T("Sint32 CYardscript::Release()"),
                 T("{"), T("\tif ( fRefCnt > 0 ) {"), T("\t\tfRefCnt--;"), T("\t}"), TXString(), T("\treturn fRefCnt;"),
                 T("}"), TXString()});
  step(59);
  for (size_t i = 0; i < count; ++i) {
    const CItemData& item = database.GetItem(i);
    // Asked once per item and used for all three files, so the headers and the source hold the
    // same routines in the same order.
    if (!IsInterfaceFunction(item)) continue;
    h.WriteLine(InterfaceDeclaration(item, true));
    ih.WriteLine(InterfaceDeclaration(item, false));
    WriteInterfaceMethod(item);
  }
  // Closes the class and then the namespace. The source file needs no such end, as it uses the
  // namespace through a using directive.
  h.WriteLines({T("\t};"), T("}")});
  // The class was left open in its public part during the loop, so its private members can only
  // follow here.
  ih.WriteLines({TXString(), T("\tprivate:"), T("\t\tlong\t\tfRefCnt;"), T("\t\tstd::stack<Boolean>\tfgYSIsRunningStack;"),
                 T("\t\tstd::stack<Boolean>\tfgIsYSInterfaceRunningStack;"), T("\t\tstd::stack<WorldPt>\tfgUserOrigins;"),
                 T("\t};"), T("}")});
}

// Runs the export from start to end. The messages are cleared first, so those found afterwards
// belong to this run, also when the preparation fails.
void CYSExport::ExportInterfaceFiles(CItemsProvider& database, ProgressRef progress) {
  fMessages.clear();
  if (progress) {
    progress->Advance(1);
    progress->SetTextLine1(Msg(4));
  }
  if (!PrepareInterfaceFiles()) return;
  try {
    // The copy is made inside the try block, so a failure while copying also leads to the Close
    // calls below.
    CItemsProvider copy(database);
    WriteInterfaceFiles(copy, progress);
  } catch (...) {
  }
  // Reached after success, after cancelling and after an exception alike; in the last two cases
  // the files keep what had been written up to then.
  fInterfaceHeaderWriter.Close();
  fImplHeaderWriter.Close();
  fImplSourceWriter.Close();
}

}  // namespace YSFR::Data

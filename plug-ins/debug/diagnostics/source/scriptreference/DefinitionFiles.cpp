// The script engine's five definition files: identifiers, prototypes,
// symbol registration, the dispatch switch and the one-line help strings.
#include <algorithm>
#include <cctype>
#include <iterator>

#include "CFormatString.h"
#include "TXResourceString.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

namespace {

constexpr size_t kHelpLimit = 255;
const char* const kNotAClass = "This is not a class";

bool IsEngineRoutine(const CItemData& item) {
  return item.GetImplemented() && (item.GetType() == 0 || item.GetType() == 1) && !item.GetFromPlugIn();
}
bool IsEngineConstant(const CItemData& item) {
  return item.GetImplemented() && item.GetType() == 2 && !item.GetFromPlugIn();
}
bool IsEngineSymbol(const CItemData& item) { return item.GetImplemented() && !item.GetFromPlugIn(); }

// Names longer than twenty characters that the engine accepts all the same.
const char* const kLongNames[] = {
#include "scriptreference/LongNames.inc"
};

bool IsAllowedLongName(const TXString& name) {
  return std::any_of(std::begin(kLongNames), std::end(kLongNames),
                     [&](const char* n) { return name.EqualNoCase(TXString(n)); });
}

TXString ModeText(int32_t mode) {
  switch (mode) {
    case 5: return TXString(", angleMode");
    case 6: case 7: return TXString(", arrayMode");
    case 8: return TXString(", boolMode");
    case 9: case 10: return TXString(", boolVarMode");
    case 11: return TXString(", charMode");
    case 12: return TXString(", colorMode");
    case 13: return TXString(", criteriaMode");
    case 14: return TXString(", d3PtMode");
    case 15: return TXString(", d3PtVarMode");
    default: break;
  }
  if (mode < 0 || mode >= kModeCount || mode <= 4) return TXString();
  // The rest: input modes by their own name, output and in/out modes by
  // the output mode's name.
  static const char* const kRest[] = {
      /*16*/ ", distanceMode", ", distanceVarMode", ", eCharDynarrayMode", ", eCharDynarrayVarMode",
      /*20*/ ", eCharDynarrayVarMode", ", ePointMode", ", ePointVarMode", ", globPtMode", ", globPtVarMode",
      /*25*/ ", globPtVarMode", ", handleMode", ", handleVarMode", ", handleVarMode", ", intMode",
      /*30*/ ", intVarMode", ", intVarMode", ", longMode", ", lngVarMode", ", lngVarMode",
      /*35*/ ", realMode", ", rVarMode", ", rVarMode", ", stringMode", ", strVarMode",
      /*40*/ ", strVarMode", ", styleMode", ", tdPtMode", ", userProcMode", ", vecMode",
      /*45*/ ", vecVarMode", ", vecVarMode"};
  return TXString(kRest[mode - 16]);
}

// Numbers of the reference go into C code as they are.

bool IsNumber(const TXString& text) {
  if (text.IsEmpty()) return false;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) < u'0' || text.GetAt(i) > u'9') return false;
  return true;
}

TXString Number(int64_t value) {
  TXString t;
  t << value;
  return t;
}

}  // namespace

TXString DefinitionModeText(int32_t mode) { return ModeText(mode); }

bool IsCIdentifier(const TXString& text) {
  if (text.IsEmpty()) return false;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text.GetAt(i);
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    if (!letter && !(i > 0 && c >= u'0' && c <= u'9')) return false;
  }
  return true;
}

void CYSExport::Checkpoint(IProgressDialog* progress, int32_t message, bool last) {
  if (!progress) return;
  progress->Update();
  bool cancelled = false;
  progress->IsCancelled(cancelled);
  if (cancelled) throw CExportCancelled();
  if (last) return;
  progress->Advance(1);
  progress->SetTextLine1(TXIndexedResourceString(11001, int16_t(message), 0).GetText());
}

void CYSExport::WriteParamModes(CStdFileWrapper& writer, const TXString& head, const CItemData& item) {
  writer.Write(TXString("\t") + head);
  for (size_t i = 0; i < item.GetParamCount(); ++i) writer.Write(ModeText(item.GetParamAt(i).Type));
  writer.WriteLine(TXString(");"));
}

void CYSExport::WriteAddPredefined(const CItemData& item, CStdFileWrapper& writer) {
  const TXString old = item.GetOldVersion();
  TXString mode("eYSModern");
  if (!old.IsEmpty())
    mode = item.GetMode() == 1 ? TXString("eYSArchaic_AsWarning")
                               : item.GetMode() == 2 ? TXString("eYSArchaic_AsError") : TXString("eYSArchaic");
  int32_t major = 0, minor = 0;
  if (old.atoi() != 100) {
    major = old.GetLength() >= 2 ? old.Left(old.GetLength() - 2).atoi() : 0;
    minor = old.GetLength() >= 2 ? old.Mid(old.GetLength() - 2, 1).atoi() : 0;
  }
  const int32_t type = item.GetType();
  if ((type == 0 || type == 1) && item.GetName().GetLength() > 20 && !IsAllowedLongName(item.GetName()))
    AddMessage(1, item, TXString("Function name too long. YS functions should be max 20 character long"));
  const TXString head = TXString("AddPredefined(\"") + CStringLiteralText(item.GetName()) + TXString("\", ") + mode + TXString(", ") +
                        Number(major) + TXString(", ") + Number(minor);
  if (type == 0) {
    WriteParamModes(writer, head + TXString(", pProcDef, ") + item.GetIDName(), item);
  } else if (type == 1) {
    WriteParamModes(writer, head + TXString(", pFuncDef, ") + item.GetIDName() + TXString(", ") +
                                VerifyReturnMode(item, true, item.GetReturnType()),
                    item);
  } else if (type == 2) {
    if (item.GetImplementationDetails() == 2) return;
    writer.Write(TXString("\t") + head + TXString(", ") + item.GetIDName() + TXString(", ") +
                 VerifyReturnMode(item, false, item.GetReturnType()));
    writer.WriteLine(TXString(");"));
  } else {
    CFormatString text{TXString("Illegal 'Implemented as': %d ")};
    text << type;
    AddMessage(1, item, text.Format());
  }
}

void CYSExport::WriteHelpStrings(CItemsProvider& database) {
  database.Sort(kSortByCategoryAndName);
  std::vector<TXString> chapters{TXString("// Script chapters list")};
  std::vector<TXString> functions{TXString("// Function descriptoins list"),
                                  TXString("// The key format is: Function* <chapter>:<function>")};
  TXString category(kNotAClass);
  int chapter = 0, function = 0;
  auto cut = [](TXString text) {
    text.Truncate(kHelpLimit);
    text.Replace(TXString("DYNARRAY[]"), TXString("DYNARRAY"));
    return text;
  };
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsEngineRoutine(item)) continue;
    if (!item.GetCategory().EqualNoCase(category)) {
      ++chapter;
      function = 0;
      CFormatString line{TXString("\"Chapter %d\" = \"%s\";")};
      line << chapter << CStringLiteralText(item.GetCategory());
      chapters.push_back(line.Format());
      category = item.GetCategory();
    }
    ++function;
    TXString declaration = item.GetName();
    const TXString params = GetParamDeclaration(item);
    if (!params.IsEmpty()) declaration += TXString("(") + params + TXString(")");
    if (item.GetType() == 1) declaration += TXString(":") + item.GetReturnType();
    declaration += TXString(";");
    TXString result;
    const TXString arguments = GetCallSignature(item, result);
    TXString call = result.IsEmpty() ? TXString() : result + TXString(" = ");
    call += TXString("ys.") + item.GetName() + TXString("(") + arguments + TXString(")");

    TXString desc = ExpandDocLinks(database, item, item.GetShortDesc(), true, true);
    if (desc.GetLength() > kHelpLimit) {
      CFormatString warning{TXString("Short description too long by %d characters. Needs to be up to 255 characters.")};
      warning << int(desc.GetLength() - kHelpLimit);
      AddMessage(0, item, warning.Format());
      desc.Truncate(kHelpLimit);
    }
    desc = EscapeOnlineDescription(item, desc);
    if (desc.IsEmpty()) {
      desc = TXString("No description available.");
      AddMessage(0, item, TXString("OnLine description empty. ") + item.GetName());
    }
    desc.Truncate(kHelpLimit);
    // Declarations, calls and category names are the reference's own texts:
    // escaped so that none can end the string file's literal.
    CFormatString ys{TXString("\"FunctionYS %d:%d\" = \"%s\";")};
    ys << chapter << function << CStringLiteralText(cut(declaration));
    CFormatString py{TXString("\"FunctionPY %d:%d\" = \"%s\";")};
    py << chapter << function << CStringLiteralText(cut(call));
    CFormatString d{TXString("\"FunctionDesc %d:%d\" = \"%s\";")};
    d << chapter << function << desc;
    functions.push_back(ys.Format());
    functions.push_back(py.Format());
    functions.push_back(d.Format());
  }
  fScriptingHelpWriter.EndLine();
  fScriptingHelpWriter.WriteLines(chapters);
  fScriptingHelpWriter.EndLine();
  fScriptingHelpWriter.WriteLines(functions);
  fScriptingHelpWriter.EndLine();
}

void CYSExport::WriteDefinitionFiles(CItemsProvider& database, ProgressRef progress) {
  struct Guarded {
    CStdFileWrapper* writer;
    const char* guard;
  };
  const Guarded sources[] = {{&fExecuteDefsWriter, "_PASCAL_EXECUTE_DEFS_"},
                             {&fProcCallsDefsWriter, "_PASCAL_PROCCALLS_DEFS_"},
                             {&fProcCallsInitWriter, "_PASCAL_PROCCALLSINIT_DEFS_"},
                             {&fProcCallsSwitchWriter, "_PASCAL_PROCCALLSSWITCH_DEFS_"}};
  for (const Guarded& g : sources) {
    WriteFileHeader(*g.writer, Banner(), false);
    g.writer->WriteLine(TXString("#pragma once"));
    g.writer->EndLine();
    g.writer->WriteLine(TXString("#ifndef ") + TXString(g.guard));
    g.writer->WriteLine(TXString("#define ") + TXString(g.guard));
    g.writer->EndLine();
  }
  WriteFileHeader(fScriptingHelpWriter, Banner(), false);

  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsEngineSymbol(item)) continue;
    const bool routine = item.GetType() == 0 || item.GetType() == 1;
    const bool special = item.GetImplementationDetails() == 2;
    if (!(item.GetID().IsEmpty() || IsNumber(item.GetID())))
      AddMessage(1, item, TXString("Illegal identifier: ") + item.GetID());
    if (!item.GetIDName().IsEmpty() && !IsCIdentifier(item.GetIDName()))
      AddMessage(1, item, TXString("Illegal identifier: ") + item.GetIDName());
    if (routine && !special && !item.GetInternalFunctionName().IsEmpty() &&
        !IsCIdentifier(item.GetInternalFunctionName()))
      AddMessage(1, item, TXString("Illegal identifier: ") + item.GetInternalFunctionName());
  }

  const TXString slashes("//////////////////////////////////");
  CStdFileWrapper& ids = fProcCallsDefsWriter;
  Checkpoint(progress.Get(), 5, false);
  ids.EndLine();
  ids.EndLine();
  ids.WriteLines({slashes, TXString("// Constant definitions"), slashes});
  ids.EndLine();
  ids.EndLine();
  database.Sort(kSortByID);
  TXString version;
  auto versionComment = [&](const CItemData& item) {
    if (item.GetVersion().EqualNoCase(version)) return;
    ids.EndLine();
    ids.WriteLine(TXString("// First implemented in version ") + CommentText(item.GetVersion()));
    ids.EndLine();
    version = item.GetVersion();
  };
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsEngineConstant(item)) continue;
    versionComment(item);
    ids.WriteLine(TXString("const short ") + item.GetIDName() + TXString(" = ") + item.GetID() + TXString(";"));
  }

  Checkpoint(progress.Get(), 6, false);
  ids.EndLine();
  ids.EndLine();
  ids.WriteLines({slashes, TXString("// Procedure and function definitions"), slashes});
  ids.EndLine();
  ids.EndLine();
  version.Clear();
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsEngineRoutine(item)) continue;
    const bool criteria = item.GetImplementationDetails() == 1;
    if (item.GetID().IsEmpty()) {
      if (!criteria) AddMessage(1, item, TXString("Function or Procedure has no ID"));
      continue;
    }
    versionComment(item);
    ids.WriteLine(TXString("const short ") + item.GetIDName() + TXString(" = ") + item.GetID() + TXString(";") +
                  (criteria ? TXString(" // CRITERIA") : TXString()));
  }
  ids.EndLine();
  ids.EndLine();

  Checkpoint(progress.Get(), 7, false);
  WriteHelpStrings(database);

  Checkpoint(progress.Get(), 8, false);
  database.Sort(kSortByCategoryAndName);
  TXString category(kNotAClass);
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsEngineRoutine(item)) continue;
    if (!item.GetCategory().EqualNoCase(category)) {
      fExecuteDefsWriter.EndLine();
      fExecuteDefsWriter.WriteLine(TXString("\t// Function class: \"") + CommentText(item.GetCategory()) +
                                   TXString("\""));
      fExecuteDefsWriter.EndLine();
      category = item.GetCategory();
    }
    if (item.GetImplementationDetails() == 1 || item.GetImplementationDetails() == 2 || item.GetLowLevel()) continue;
    TXString line = VerifyEngineReturnType(item, item.GetReturnType()) +
                    TXString(" ") + item.GetInternalFunctionName() + TXString("(");
    for (size_t p = 0; p < item.GetParamCount(); ++p) {
      if (p > 0) line += ", ";
      line += VerifyEngineParamType(item, item.GetParamAt(p).Type);
    }
    fExecuteDefsWriter.WriteLine(line + TXString(");"));
  }

  Checkpoint(progress.Get(), 9, false);
  database.Sort(kSortByID);
  CStdFileWrapper& sw = fProcCallsSwitchWriter;
  sw.WriteLine(TXString("switch(procID) {"));
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsEngineRoutine(item) || item.GetLowLevel()) continue;
    const TXString n = Number(int64_t(item.GetParamCount()));
    const bool function = item.GetType() == 1;
    const TXString F = function ? TXString("F") : TXString();
    switch (item.GetImplementationDetails()) {
      case 0: {
        TXString head = TXString("CHECK") + n + F + TXString("(") + item.GetIDName() + TXString(", ") +
                        item.GetInternalFunctionName();
        if (function) head += TXString(", ") + VerifyReturnMode(item, true, item.GetReturnType());
        WriteParamModes(sw, head, item);
        break;
      }
      case 1: {
        TXString head = TXString("CHECKCRIT") + n + F + TXString("(") + item.GetIDName();
        if (function) head += TXString(", ") + VerifyReturnMode(item, true, item.GetReturnType());
        WriteParamModes(sw, head, item);
        break;
      }
      case 2: sw.WriteLine(TXString("\t") + item.GetSpecialOverride()); break;
      default:
        AddMessage(1, item, TXString("Illegal implementation details: ") + Number(item.GetImplementationDetails()));
    }
  }
  sw.WriteLine(TXString("}"));

  Checkpoint(progress.Get(), 10, false);
  database.Sort(kSortByName);
  std::vector<TXString> loaders{TXString("static void LoadSymbols()"), TXString("{"),
                                TXString("\tASSERTPOINTER(kRichn, predefinedGlobals, sizeof(TSymTable));")};
  CStdFileWrapper& init = fProcCallsInitWriter;
  char16_t letter = u' ';
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsEngineSymbol(item)) continue;
    const char16_t first = item.GetName().GetAt(size_t(0));
    if (first != letter) {
      if (letter != u' ') {
        init.WriteLine(TXString("}"));
        init.EndLine();
        init.EndLine();
      }
      TXString l;
      l += first;
      loaders.push_back(TXString("\tLoad") + l + TXString("Symbols();"));
      init.WriteLine(TXString("static void Load") + l + TXString("Symbols()"));
      init.WriteLine(TXString("{"));
      letter = first;
    }
    WriteAddPredefined(item, init);
  }
  init.WriteLine(TXString("}"));
  init.EndLine();
  init.WriteLines(loaders);
  init.WriteLine(TXString("}"));
  init.EndLine();

  Checkpoint(progress.Get(), 0, true);
  for (const Guarded& g : sources) g.writer->WriteLine(TXString("#endif"));
}

}  // namespace YSFR::Data

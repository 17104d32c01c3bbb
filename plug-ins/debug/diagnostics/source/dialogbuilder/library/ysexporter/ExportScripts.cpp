#include "dialogbuilder/library/ysexporter/ExportScripts.h"

#include <cstdlib>
#include <ctime>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "IScriptEngines.h"
#include "ISDK.h"
#include "IYSPluginFile.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/library/NameTools.h"
#include "dialogbuilder/library/serializator/XMLSerializator.h"
#include "ydfc/ui/TextUtils.h"
#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::Library::YSExporter {

using namespace Yardlow::Filing;
using YDFC::YDUI::YDDialog;

namespace {

std::string Str(const TXString& t) { return t.GetStdString(); }
TXString Key(const char* key) { return TXResourceString("diagnostics/Strings/13005 *", key, 1).GetText(); }
std::string Flag(bool b, bool python = false) {
  if (python) return b ? "True" : "False";
  return b ? "TRUE" : "FALSE";
}

// The lines every script export writes the same way.
class CScriptWriter {
 public:
  CScriptWriter(IStdFile* file, const ExportContext& context, const CLayerTraverser& traverser, bool python)
      : fFile(file), fContext(context), fTraverser(traverser), fPython(python), fNames(20) {
    traverser.TraverseElements(&fNames);
  }
  void Line(const std::string& s) { WriteLine(fFile, s); }
  std::string Pad(const char* name) const { return Str(fNames.PadName(TXString(name))); }
  uint64_t NameWidth() const { return fNames.GetMaxLength(); }
  void Lines(const TXString& text) {
    const std::vector<std::string> lines = SplitLines(text);
    for (const std::string& l : lines) Line(l);
    if (!lines.empty()) Line("");
  }
  void PlatformBlock() {
    std::vector<Controls::SVariable> vars;
    fContext.layout.GetVariables(vars);
    if (vars.empty()) return;
    if (fPython) {
      for (const char* v : {"major", "minor", "maintenance", "platform"}) Line(std::string("    ") + v + " = 0");
      Line("    major, minor, maintenance, platform = ys.GetVersion( major, minor, maintenance, platform )");
      // A branch without assignments would not compile: it gets a "pass"
      // in their place, and only then.
      const auto branch = [&](TXString Controls::SVariable::*value) {
        bool any = false;
        for (const auto& v : vars)
          if (!(v.*value).IsEmpty()) {
            Line("      " + IdentifierOf(v.name) + "    = " + OneLine(v.*value));
            any = true;
          }
        if (!any) Line("      pass");
      };
      Line("    if (platform == 1): # IsMac");
      branch(&Controls::SVariable::macValue);
      Line("    else:");
      branch(&Controls::SVariable::winValue);
      Line("");
      return;
    }
    Line("    GetVersion(major, minor, maintenance, platform);");
    Line("    IF (platform = 1) THEN BEGIN  {IsMac}");
    for (const auto& v : vars)
      if (!v.macValue.IsEmpty()) Line("      " + IdentifierOf(v.name) + "    := " + OneLine(v.macValue) + ";");
    Line("    END ELSE BEGIN");
    for (const auto& v : vars)
      if (!v.winValue.IsEmpty()) Line("      " + IdentifierOf(v.name) + "    := " + OneLine(v.winValue) + ";");
    Line("    END;");
    Line("");
  }
  void VariableDeclarations() {
    std::vector<Controls::SVariable> vars;
    fContext.layout.GetVariables(vars);
    if (vars.empty()) return;
    Line("    major, minor, maintenance, platform:INTEGER;");
    for (const auto& v : vars) Line("    " + IdentifierOf(v.name) + "    :" + IdentifierOf(v.type) + ";");
  }
  void EmbedXML() {
    if (!fContext.layout.GetExportXmlInScript()) return;
    TXString xml;
    const auto kind = fPython ? Serializator::ScriptKind::kPython : Serializator::ScriptKind::kYardscript;
    // Without the layout text the heading stays and only the marked block
    // is left out; the layout text is one entry with its own line breaks.
    const bool made = Serializator::CXMLSerializator().LayoutToString(xml);
    for (const TXString& entry : Serializator::ScriptXMLEntries(made ? &xml : nullptr, kind)) Line(Str(entry));
  }
  static std::string OneLine(const TXString& t) {
    std::string s = Str(t);
    for (char& c : s)
      if (c == '\r' || c == '\n') c = ' ';
    return s;
  }

  IStdFile* fFile;
  const ExportContext& fContext;
  const CLayerTraverser& fTraverser;
  bool fPython;
  CNameMaxLenListener fNames;
};

YCOMPtr<IFileIdentifier> NewFileIdentifier(const std::string& path) {
  YCOMPtr<IFileIdentifier> id = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (id) id->Set(TXString(path));
  return id;
}

YCOMPtr<IFileIdentifier> ChosenFile(IFileChooserDialog* chooser) {
  IFileIdentifier* picked = nullptr;
  if (chooser->GetSelectedFileName(0, &picked) != 0 || !picked) return {};
  YCOMPtr<IFileIdentifier> file;
  file.Attach(picked);
  return file;
}

YCOMPtr<IFileChooserDialog> ScriptChooser(const char* title, const char* extension, const char* label,
                                          const TXString& name) {
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return {};
  chooser->SetTitle(Key(title));
  // One filter of the extensions the ";" separates.
  TXStringArray extensions;
  TokenizeString(TXString(extension), extensions, TXString(";"));
  chooser->AddFilterList(extensions, TXString(label));
  chooser->FinishFilters();
  chooser->SetDefaultFileName(name);
  chooser->SetDefaultExtension(TXString(std::string(extension).substr(0, std::string(extension).find(';'))));
  return chooser;
}

// The string file header of every strings file.
void StringsHeader(IStdFile* file) {
  file->WriteUnicodeMarker();
  for (const std::string& line :
       {std::string("// **********************************************"),
        "// \tThis file was automatically generated " + Str(FormatExportTimeStamp()), std::string("//"),
        std::string("//\tThe string values can be modified only for purposes of localization!"),
        std::string("//\tOtherwise: DO NOT CHANGE THIS FILE -- Use Dialog Builder Tools to to so."),
        std::string("// ***********************************************/"), std::string(), std::string()})
    WriteUnicodeLine(file, line);
}

// The indexed-resource switch of the export's own copy, put back at the end.
class CIndexedSwitch {
 public:
  explicit CIndexedSwitch(ExportContext& c) : fContext(c), fWas(c.layout.exportIndexedResource) {
    c.layout.exportIndexedResource = true;
  }
  ~CIndexedSwitch() { fContext.layout.exportIndexedResource = fWas; }

 private:
  ExportContext& fContext;
  bool fWas;
};

}  // namespace

// ---------------------------------------------------------------- plug-in files

void StoreStringsInPluginFile(const ExportContext& context, const CLayerTraverser& traverser) {
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(Key("kStr_ChooseYSO_YSM_YST"));
  chooser->AddFilter(TXString("yso;ysm;yst"), TXString("Script Files (yso;ysm;yst)"));
  chooser->SetDefaultExtension(TXString("yso"));
  if (chooser->RunOpenDialog() != 0) return;
  YCOMPtr<IFileIdentifier> file = ChosenFile(chooser.Get());
  if (!file) return;
  YCOMPtr<Yardlow::IPluginFileEditor> editor =
      QueryHostInterface<Yardlow::IPluginFileEditor>(IID_IPluginFileEditor);
  if (!editor || editor->Open(file.Get()) != 0) {
    YDDialog::AlertMessage(TXIndexedResourceString(13005, 18, 0).GetText(), TXString());
    return;
  }
  CTextsExporter texts(context);
  traverser.TraverseElements(&texts);
  TXStringArray strings;
  texts.FillStringArray(strings);
  const int16_t id = int16_t(context.layout.stringStartID);
  bool matched = false;
  for (int32_t i = 0; i < editor->GetTableCount() && !matched; ++i) {
    TXString name;
    int16_t tableID = 0;
    TXStringArray old;
    if (!editor->GetTable(i, name, tableID, old) || tableID != id) continue;
    editor->SetTableName(i, context.layout.name);
    editor->SetTableStrings(i, strings);
    matched = true;
  }
  if (!matched) editor->AddTable(context.layout.name, id, strings);
  editor->Save();
}

// ---------------------------------------------------------------- Yardscript

void CExportYSScript::Export() {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  CLayerTraverser traverser(layer);
  fContext.Load(layer);
  const Controls::CLayoutData& layout = fContext.layout;
  const int32_t answer =
      YDDialog::AlertQuestion(Key("kSelectTypeOfResourceExport"), Key("kSelectTypeOfResourceExport_Advice"), 1,
                              Key("kExportYDR"), Key("kCancelButton"), Key("kEmbedButton"),
                              Key("kIncludeResourcesInScriptFile"));
  if (answer == 1) {
    YCOMPtr<IFolderChooserDialog> chooser = QueryHostInterface<IFolderChooserDialog>(IID_IFolderChooserDialog);
    YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
    if (!chooser || !folder) return;
    const TXString title = TXResourceString("diagnostics/Strings/13100 *", "kStr_ChooseExportYDRFolder", 1).GetText();
    chooser->SetTitle(title);
    chooser->SetPrompt(title);
    if (chooser->Run() != 0 || chooser->GetSelectedPath(folder.Get()) != 0) return;
    TXString root;
    folder->GetFullPath(root);
    // The layout's name names files below the chosen folder only.
    const std::string name = FileNamePart(layout.name);
    std::string base, alt;
    if (layout.exportIndexedResource) {
      base = std::to_string(layout.stringStartID) + " " + name;
      alt = std::to_string(layout.altStringStartID) + " " + name + " - DO NOT TRANSLATE";
    } else {
      base = name;
      alt = name + "  - Alt Strings";
    }
    const std::string top = Str(root);
    YCOMPtr<IFileIdentifier> script = NewFileIdentifier(top + "/DialogLayout/" + base + ".ys");
    YCOMPtr<IFileIdentifier> strings = NewFileIdentifier(top + "/Strings/" + base + ".ydstrings");
    YCOMPtr<IFileIdentifier> altStrings = NewFileIdentifier(top + "/Strings/" + alt + ".ydstrings");
    if (!script || !strings || !altStrings) return;
    fContext.resourcePath = TXString((layout.resourceRoot.IsEmpty() ? top : Str(layout.resourceRoot)) + "/Strings/" + base);
    if (ReportLocked(script.Get()) || ReportLocked(strings.Get()) ||
        (layout.altStringSupport && ReportLocked(altStrings.Get())))
      return;
    EnsureFolder(script.Get());
    EnsureFolder(strings.Get());
    WriteScript(script.Get(), traverser, false, false);
    WriteStringsFiles(strings.Get(), traverser);
    if (layout.altStringSupport) WriteAltStringsFiles(altStrings.Get(), traverser);
    return;
  }
  if (answer != 3 && answer != 4) return;
  YCOMPtr<IFileChooserDialog> chooser = ScriptChooser("kChooseScriptFile", "ys;px", "Yardscript Files", layout.name);
  if (!chooser) return;
  if (chooser->RunSaveDialog() != 0) return;
  YCOMPtr<IFileIdentifier> file = ChosenFile(chooser.Get());
  if (!file) return;
  EnsureFolder(file.Get());
  // The indexed form is forced for the script write alone.
  if (answer == 3) {
    {
      CIndexedSwitch indexed(fContext);
      WriteScript(file.Get(), traverser, false, true);
    }
    EmbedStringsInPluginFile(traverser);
  } else {
    CIndexedSwitch indexed(fContext);
    WriteScript(file.Get(), traverser, true, false);
  }
}

void CExportYSScript::WriteScript(IFileIdentifier* target, const CLayerTraverser& traverser, bool inScript,
                                  bool embed) {
  YCOMPtr<IStdFile> file = OpenNewFile(target);
  if (!file) return;
  const Controls::CLayoutData& layout = fContext.layout;
  IStdFile* f = file.Get();
  CScriptWriter w(f, fContext, traverser, false);
  CConstantExporter constants(f, fContext, false);
  CObjectRelationsExporter relations(f, fContext, false);
  CCreationExporter creation(f, fContext, false);
  CAlignmentsExporter alignments(fContext, false);
  CYSBindingsExporter bindings(f, fContext, false);
  CControlWidthGroupsExporter widths(f, fContext);
  constants.SetNameWidth(w.NameWidth());
  const std::string name = IdentifierOf(layout.name).empty() ? "dlg" : IdentifierOf(layout.name);
  const uint32_t maxID = traverser.GetMaxControlID();
  CDBControl* root = traverser.GetRootControl();
  const bool alt = layout.altStringSupport, helpTable = layout.helpStringsInTable,
             indexed = layout.exportIndexedResource;

  w.Line("{**********************************************");
  w.Line("\tThis file was automatically generated " + Str(FormatExportTimeStamp()));
  w.Line("\t");
  w.Line("\tDO NOT EDIT THIS FILE -- Use Dialog Builder Tools to edit this file.");
  w.Line("***********************************************}");
  w.Line("");
  w.Line("");
  if (!root || !root->GetControlData()) {
    w.Line("PROCEDURE " + name + ";");
    w.Line("END;");
    w.Line("RUN( " + name + " );");
    w.EmbedXML();
    file->Close();
    return;
  }
  w.Line("PROCEDURE " + name + ";");
  w.Line("CONST");
  w.Line("    {Alignment constants}");
  w.Line("    " + w.Pad("kRight") + "  = 1;");
  w.Line("    " + w.Pad("kBottom") + "  = 2;");
  w.Line("    " + w.Pad("kLeft") + "  = 3;");
  w.Line("    " + w.Pad("kColumn") + "  = 4;");
  w.Line("    " + w.Pad("kResize") + "  = 0;");
  w.Line("    " + w.Pad("kShift") + "  = 1;");
  if (!inScript && indexed) {
    w.Line("");
    w.Line("    { dialog resource ID }");
    w.Line("    " + w.Pad("kTextStrTableID") + "  = " + std::to_string(layout.stringStartID) + ";");
    if (helpTable) w.Line("    " + w.Pad("kHelpStrTableID") + "  = " + std::to_string(layout.helpStringStartID) + ";");
  }
  w.Line("");
  w.Line("    { default and cancel button IDs}");
  w.Line("    " + w.Pad("kOK") + "  = 1;");
  w.Line("    " + w.Pad("kCancel") + "  = 2;");
  w.Line("");
  w.Line("    { control IDs}");
  traverser.TraverseElements(&constants);
  w.Line("");
  w.Line("VAR");
  w.Line("    dialog            :INTEGER;");
  w.Line("    cnt               :INTEGER;");
  if (alt) {
    w.Line("    strTable               :INTEGER;");
    w.Line("    strHelpTable           :INTEGER;");
  }
  w.VariableDeclarations();
  widths.SetDeclareMode();
  traverser.TraverseElements(&widths);
  w.Line("");
  if (inScript) {
    CTextsExporter texts(fContext);
    traverser.TraverseElements(&texts);
    texts.WritePluginStringFunction(f, 1000, 2000, false);
  }
  if (indexed) {
    const std::string table = alt ? "strTable" : "kTextStrTableID";
    const std::string helpName = alt ? "strHelpTable" : "kHelpStrTableID";
    const std::string m = std::to_string(maxID);
    w.Line("FUNCTION GetStr(ndx :INTEGER) :STRING;");
    w.Line("BEGIN");
    if (inScript)
      w.Line("    GetStr := GetPluginString( ndx + 1000 )");
    else if (embed)
      w.Line("    GetStr := GetPluginString( " + table + " + ndx - 1 )");
    else
      w.Line("    GetResourceString(GetStr, " + table + ", ndx);");
    w.Line("END;");
    w.Line("");
    w.Line("FUNCTION GetHelpStr(ndx :INTEGER) :STRING;");
    w.Line("BEGIN");
    if (inScript)
      w.Line("    GetHelpStr := GetPluginString( ndx + 2000 )");
    else if (embed && helpTable)
      w.Line("    GetHelpStr := GetResourceString(result, " + helpName + ", ndx);");
    else if (embed)
      w.Line("    GetHelpStr := GetPluginString( " + table + " + ndx + " + m + " - 1 )");
    else if (helpTable)
      w.Line("    GetResourceString(GetHelpStr, " + helpName + ", ndx);");
    else
      w.Line("    GetResourceString(GetHelpStr, " + table + ", ndx + " + m + ");");
    w.Line("END;");
    w.Line("");
  } else {
    w.Line("FUNCTION GetStr(ndx :STRING) :STRING;");
    w.Line("BEGIN");
    w.Line("    GetYDRString(GetStr, " + PlainLiteral(Str(fContext.resourcePath) + ".ydstrings", false) + ", ndx);");
    w.Line("END;");
    w.Line("");
  }
  w.Lines(layout.functions);
  w.Line("BEGIN");
  w.PlatformBlock();
  w.Lines(layout.precode);
  widths.SetComputeMode();
  traverser.TraverseElements(&widths);
  widths.WriteWidthAssignments();
  if (alt) {
    w.Line("    strTable := Rpstr_GetValueInt( " + PlainLiteral(Str(layout.name) + "::strTable", false) +
           ", kTextStrTableID );");
    if (helpTable)
      w.Line("    strHelpTable := Rpstr_GetValueInt( " + PlainLiteral(Str(layout.name) + "::strHelpTable", false) +
             ", kHelpStrTableID );");
    w.Line("");
  }
  const bool resizable = layout.resizableWidth || layout.resizableHeight;
  const std::string ok = Str(CNameTools(layout.okText).GetStringExpression(TXString(indexed ? "kOK" : "'ok_button'")));
  const std::string cancel =
      Str(CNameTools(layout.cancelText).GetStringExpression(TXString(indexed ? "kCancel" : "'cancel_button'")));
  const std::string titleKey = indexed ? "GetStr(3)" : "GetStr('dialog_title')";
  const std::string okArg = CNameTools(layout.okText).IsVariable() ? IdentifierOf(layout.okText) : ok;
  const std::string cancelArg = CNameTools(layout.cancelText).IsVariable() ? IdentifierOf(layout.cancelText) : cancel;
  if (resizable)
    w.Line("    dialog := CreateResizableLayout(" + titleKey + ", " + Flag(layout.hasHelpBox) + ", " + okArg + ", " +
           cancelArg + ", " + Flag(layout.resizableWidth) + ", " + Flag(layout.resizableHeight) + " );");
  else
    w.Line("    dialog := CreateLayout(" + titleKey + ", " + Flag(layout.hasHelpBox) + ", " + okArg + ", " + cancelArg +
           ");");
  w.Line("");
  w.Line("    {create controls}");
  traverser.TraverseTree(&creation);
  w.Line("");
  w.Line("    {set relations}");
  w.Line("    SetFirstLayoutItem( dialog, " + ConstantOf(fContext, *root->GetControlData()) + " );");
  traverser.TraverseRelations(&relations);
  w.Line("");
  w.Line("    {set alignments}");
  traverser.TraverseElements(&alignments);
  alignments.WriteAlignments(f);
  w.Line("");
  if (resizable) {
    w.Line("    {set bindings}");
    traverser.TraverseElements(&bindings);
    w.Line("");
  }
  w.Line("    {set help strings}");
  if (indexed) {
    w.Line("    FOR cnt := 1 TO " + std::to_string(maxID) + " DO SetHelpText(dialog, cnt, GetHelpStr(cnt));");
  } else {
    w.Line("    SetHelpText(dialog, kOK, GetStr('ok_button_help'));");
    w.Line("    SetHelpText(dialog, kCancel, GetStr('cancel_button_help'));");
    CTextsExporter texts(fContext);
    traverser.TraverseElements(&texts);
    texts.WriteHelpTextStatements(f, false);
  }
  w.Line("    " + Str(constants.GetLeftControlHelpLine()));
  w.Line("");
  w.Line("    { uncomment to test the script");
  w.Line("    IF RunLayoutDialog( dialog, NIL ) = 1 then BEGIN");
  w.Line("    END;}");
  w.Line("");
  w.Line("END;");
  w.Line("RUN( " + name + " );");
  w.EmbedXML();
  file->Close();
}

void CExportYSScript::WriteStrings(IFileIdentifier* target, const CLayerTraverser& traverser, bool alternative) {
  const Controls::CLayoutData& layout = fContext.layout;
  std::unique_ptr<CTextsExporter> texts =
      alternative ? std::make_unique<CAltTextsExporter>(fContext) : std::make_unique<CTextsExporter>(fContext);
  if (!target) return;
  // The help-text and custom-table files lie beside the strings file: the
  // one identifier is pointed at each name in turn.
  if (YCOMPtr<IStdFile> file = OpenNewFile(target)) {
    StringsHeader(file.Get());
    traverser.TraverseElements(texts.get());
    YCOMPtr<IStdFile> help;
    if (layout.helpStringsInTable && layout.exportIndexedResource) {
      const std::string helpName =
          std::to_string(layout.helpStringStartID) + " " + FileNamePart(layout.name) + "_HelpStrings.ydstrings";
      if (target->SetFileName(TXString(helpName)) == 0 && (help = OpenNewFile(target))) StringsHeader(help.Get());
    }
    texts->WriteStringsFile(file.Get(), help.Get());
    if (help) help->Close();
    file->Close();
  }
  if (layout.addTablesToDialogResource) return;
  std::vector<Controls::SStringTable> tables;
  layout.GetTables(tables);
  for (const Controls::SStringTable& t : tables) {
    const std::string fileName =
        t.id == 0 ? Str(t.name) + ".ydstrings" : std::to_string(t.id) + " " + Str(t.name) + ".ydstrings";
    // A table name is the user's text: it names a file only within the folder.
    if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos || Str(t.name) == "..")
      continue;
    if (target->SetFileName(TXString(fileName)) != 0) continue;
    YCOMPtr<IStdFile> file = OpenNewFile(target);
    if (!file) continue;
    StringsHeader(file.Get());
    WriteUnicodeLine(file.Get(), "");
    WriteUnicodeLine(file.Get(), "// Custom strings \"" + Str(t.name) + "\"");
    int32_t counter = 1;
    texts->WriteTableStrings(file.Get(), counter, t);
    file->Close();
  }
}

void CExportYSScript::WriteStringsFiles(IFileIdentifier* file, const CLayerTraverser& traverser) {
  WriteStrings(file, traverser, false);
}
void CExportYSScript::WriteAltStringsFiles(IFileIdentifier* file, const CLayerTraverser& traverser) {
  WriteStrings(file, traverser, true);
}
void CExportYSScript::EmbedStringsInPluginFile(const CLayerTraverser& traverser) {
  StoreStringsInPluginFile(fContext, traverser);
}

// ---------------------------------------------------------------- test script

int32_t& CExportTestScript::PreviousSeed() {
  static int32_t seed = 0;
  return seed;
}

CExportTestScript::CExportTestScript() : fFile(QueryHostInterface<IStdFile>(IID_IStdFile)) {}

YCOMPtr<IFileIdentifier> CExportTestScript::TestFile() const {
  YCOMPtr<IFileIdentifier> id = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!id || id->SetByFolder(2, true, TXString(kTestFileName)) != 0) return {};
  return id;
}

void CExportTestScript::RunTestDialog(int32_t mode) {
  int32_t seed = 0;
  if (mode == 1) {
    seed = int32_t(uint32_t(std::time(nullptr)) + uint32_t(PreviousSeed()));
    std::srand(unsigned(seed));
    PreviousSeed() = seed;
  } else if (mode == 2) {
    seed = PreviousSeed();
    std::srand(unsigned(seed));
  }
  WriteTestScript(seed != 0);
  std::string text;
  YCOMPtr<IFileIdentifier> id = TestFile();
  bool exists = false;
  if (id && fFile && id->ExistsOnDisk(exists) == 0 && exists && fFile->OpenRead(id.Get(), false) == 0) {
    TXString line;
    while (fFile->ReadStringLine(line) == 0) text += Str(line) + "\r\n";
    fFile->Close();
  }
  if (text.empty()) {
    if (gSDK) gSDK->ShowErrorAlert(TXString("Test dialog export failed"), TXString());
    return;
  }
  text += "RUN( " + std::string(kTestProcedure) + " );";
  YCOMPtr<Yardlow::IYardscriptRunner> runner = QueryHostInterface<Yardlow::IYardscriptRunner>(IID_IYardscriptRunner);
  if (!runner) return;
  if (runner->RunScriptText(TXString(text)) != 0 && gSDK)
    gSDK->ShowErrorAlert(TXString("Test dialog Yardscript execution failed!"), TXString());
}

void CExportTestScript::WriteTestScript(bool randomTexts) {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  CLayerTraverser traverser(layer);
  fContext.Load(layer);
  CIndexedSwitch indexed(fContext);
  fContext.randomTexts = randomTexts;
  YCOMPtr<IFileIdentifier> id = TestFile();
  if (!id || !fFile) return;
  IFolderIdentifier* folder = nullptr;
  if (id->GetFolder(&folder) == 0 && folder) {
    folder->CreateOnDisk();
    folder->Release();
  }
  id->DeleteOnDisc();
  bool complete = false;
  // The test script is a host text file, as the exported scripts are.
  fFile->SetTextMode(1);
  const bool opened = fFile->OpenNewWrite(id.Get()) == 0;
  if (opened && traverser.GetRootControl() && traverser.GetRootControl()->GetControlData()) {
    try {
      WriteFullScript(fFile.Get(), traverser);
      complete = true;
    } catch (...) {
      YDDialog::AlertMessage(TXIndexedResourceString(13100, 47, 0).GetText(),
                            TXIndexedResourceString(13100, 48, 0).GetText());
    }
  }
  if (!complete) {
    fFile->Close();
    id->DeleteOnDisc();
    if (fFile->OpenNewWrite(id.Get()) == 0) {
      fFile->SetTextMode(1);
      WriteLine(fFile.Get(), "PROCEDURE RUN_DB6TestDialog;");
      WriteLine(fFile.Get(), "BEGIN");
      WriteLine(fFile.Get(), "END;");
    }
  }
  fFile->Close();
}

void CExportTestScript::WriteFullScript(IStdFile* f, const CLayerTraverser& traverser) {
  const Controls::CLayoutData& layout = fContext.layout;
  CScriptWriter w(f, fContext, traverser, false);
  CConstantExporter constants(f, fContext, false);
  CObjectRelationsExporter relations(f, fContext, false);
  CCreationExporter creation(f, fContext, false);
  CAlignmentsExporter alignments(fContext, false);
  CTextsExporter texts(fContext);
  CYSBindingsExporter bindings(f, fContext, false);
  CYSHandlerExporter handler(f, fContext);
  CControlWidthGroupsExporter widths(f, fContext);
  constants.SetNameWidth(w.NameWidth());
  const uint32_t maxID = traverser.GetMaxControlID();
  w.Line("PROCEDURE RUN_DB6TestDialog;");
  w.Line("CONST");
  w.Line("    kOK                   = 1;");
  w.Line("    kCancel               = 2;");
  traverser.TraverseElements(&constants);
  w.Line("    kRight                = 1;");
  w.Line("    kBottom               = 2;");
  w.Line("    kLeft                 = 3;");
  w.Line("    kColumn               = 4;");
  w.Line("    kResize               = 0;");
  w.Line("    kShift                = 1;");
  w.Line("VAR");
  w.Line("    dialog            :INTEGER;");
  w.Line("    cnt, tmp          :INTEGER;");
  w.Line("    boo               :BOOLEAN;");
  w.VariableDeclarations();
  widths.SetDeclareMode();
  traverser.TraverseElements(&widths);
  w.Line("");
  traverser.TraverseElements(&texts);
  texts.WritePluginStringFunction(f, 1000, 2000, false);
  w.Line("");
  w.Line("FUNCTION GetStr(ndx :INTEGER) :STRING;");
  w.Line("BEGIN");
  w.Line("    GetStr := GetPlugInString(ndx + 1000);");
  w.Line("END;");
  w.Line("");
  w.Line("FUNCTION GetHelpStr(ndx :INTEGER) :STRING;");
  w.Line("BEGIN");
  w.Line("    GetHelpStr := GetPlugInString(ndx + 2000);");
  w.Line("END;");
  w.Line("");
  w.Line("PROCEDURE dialog_Handler(VAR item :LONGINT; data :LONGINT);");
  w.Line("BEGIN");
  w.Line("   CASE item OF");
  for (int32_t pass = 1; pass <= 3; ++pass) {
    handler.SetPass(pass);
    traverser.TraverseElements(&handler);
  }
  w.Line("   END;");
  w.Line("END;");
  w.Line("");
  w.Lines(layout.functions);
  w.Line("BEGIN");
  w.PlatformBlock();
  w.Lines(layout.precode);
  widths.SetComputeMode();
  traverser.TraverseElements(&widths);
  widths.WriteWidthAssignments();
  const std::string ok = CNameTools(layout.okText).IsVariable() ? IdentifierOf(layout.okText) : "GetStr(kOK)";
  const std::string cancel =
      CNameTools(layout.cancelText).IsVariable() ? IdentifierOf(layout.cancelText) : "GetStr(kCancel)";
  const bool resizable = layout.resizableWidth || layout.resizableHeight;
  if (resizable)
    w.Line("    dialog := CreateResizableLayout(GetStr(3), " + Flag(layout.hasHelpBox) + ", " + ok + ", " + cancel +
           ", " + Flag(layout.resizableWidth) + ", " + Flag(layout.resizableHeight) + " );");
  else
    w.Line("    dialog := CreateLayout(GetStr(3), " + Flag(layout.hasHelpBox) + ", " + ok + ", " + cancel + ");");
  w.Line("");
  w.Line("    {create controls}");
  traverser.TraverseTree(&creation);
  w.Line("");
  w.Line("    {set relations}");
  w.Line("    SetFirstLayoutItem( dialog, " + ConstantOf(fContext, *traverser.GetRootControl()->GetControlData()) + " );");
  traverser.TraverseRelations(&relations);
  w.Line("");
  w.Line("    {set alignments}");
  traverser.TraverseElements(&alignments);
  alignments.WriteAlignments(f);
  w.Line("");
  if (resizable) {
    w.Line("    {set bindings}");
    traverser.TraverseElements(&bindings);
    w.Line("");
  }
  w.Line("    {set help strings}");
  w.Line("    FOR cnt := 1 TO " + std::to_string(maxID) + " DO SetHelpText(dialog, cnt, GetHelpStr(cnt));");
  w.Line("    " + Str(constants.GetLeftControlHelpLine()));
  w.Line("");
  w.Line("    {run test dialog}");
  w.Line("    IF RunLayoutDialog( dialog, dialog_Handler ) = 1 then BEGIN");
  w.Line("    END;");
  w.Line("END;");
}

// ---------------------------------------------------------------- Python

void CExportPYScript::Export() {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  CLayerTraverser traverser(layer);
  fContext.Load(layer);
  const Controls::CLayoutData& layout = fContext.layout;
  const int32_t answer = YDDialog::AlertQuestion(
      Key("kSelectTypeOfResourceExport"), Key("kSelectTypeOfResourceExport_Advice"), 1,
      Key("kExportSeparatePYandResFiles"), Key("kCancelButton"), Key("kEmbedButton"), Key("kIncludeResourcesInScriptFile"));
  if (answer != 1 && answer != 3 && answer != 4) return;
  YCOMPtr<IFileChooserDialog> scriptChooser = ScriptChooser("kChooseScriptFile", "py", "Python Script Files", layout.name);
  if (!scriptChooser) return;
  if (answer == 1) {
    YCOMPtr<IFileChooserDialog> stringsChooser =
        ScriptChooser("kChooseResourceFile", "ydstrings", "Yardlow Resource Files", layout.name);
    if (!stringsChooser || scriptChooser->RunSaveDialog() != 0 || stringsChooser->RunSaveDialog() != 0) return;
    YCOMPtr<IFileIdentifier> script = ChosenFile(scriptChooser.Get()), strings = ChosenFile(stringsChooser.Get());
    if (!script || !strings) return;
    fContext.resourcePath =
        TXString((layout.resourceRoot.IsEmpty() ? std::string("Unknown") : Str(layout.resourceRoot)) + "/Strings/" +
                 Str(layout.name));
    if (ReportLocked(script.Get()) || ReportLocked(strings.Get())) return;
    EnsureFolder(script.Get());
    EnsureFolder(strings.Get());
    WriteScript(script.Get(), traverser, false, false);
    WriteStringsFile(strings.Get(), traverser);
    return;
  }
  if (scriptChooser->RunSaveDialog() != 0) return;
  YCOMPtr<IFileIdentifier> script = ChosenFile(scriptChooser.Get());
  if (!script) return;
  EnsureFolder(script.Get());
  // The indexed form is forced for the script write alone.
  if (answer == 3) {
    {
      CIndexedSwitch indexed(fContext);
      WriteScript(script.Get(), traverser, false, true);
    }
    EmbedStringsInPluginFile(traverser);
  } else {
    CIndexedSwitch indexed(fContext);
    WriteScript(script.Get(), traverser, true, false);
  }
}

void CExportPYScript::WriteScript(IFileIdentifier* target, const CLayerTraverser& traverser, bool inScript,
                                  bool embed) {
  YCOMPtr<IStdFile> file = OpenNewFile(target);
  if (!file) return;
  IStdFile* f = file.Get();
  const Controls::CLayoutData& layout = fContext.layout;
  CScriptWriter w(f, fContext, traverser, true);
  CConstantExporter constants(f, fContext, true);
  CObjectRelationsExporter relations(f, fContext, true);
  CCreationExporter creation(f, fContext, true);
  CAlignmentsExporter alignments(fContext, true);
  CYSBindingsExporter bindings(f, fContext, true);
  CControlWidthGroupsExporter widths(f, fContext, true);
  constants.SetNameWidth(w.NameWidth());
  const std::string name = IdentifierOf(layout.name).empty() ? "dlg" : IdentifierOf(layout.name);
  const std::string m = std::to_string(traverser.GetMaxControlID());
  const bool alt = layout.altStringSupport, helpTable = layout.helpStringsInTable;
  w.Line("#**********************************************");
  w.Line("#\tThis file was automatically generated " + Str(FormatExportTimeStamp()));
  w.Line("#\t");
  w.Line("#\tDO NOT EDIT THIS FILE -- Use Dialog Builder Tools to edit this file.");
  w.Line("#***********************************************");
  w.Line("");
  w.Line("import ys");
  w.Line("");
  w.Line("# control IDs");
  w.Line(w.Pad("kOK") + "  = 1");
  w.Line(w.Pad("kCancel") + "  = 2");
  traverser.TraverseElements(&constants);
  w.Line("");
  CDBControl* root = traverser.GetRootControl();
  if (!root || !root->GetControlData()) {
    w.Line("def CreateDialog():");
    // A function needs a body; the layout's name is called as the script's own.
    w.Line("    pass");
    w.Line("");
    w.Line(name + "()");
    w.EmbedXML();
    file->Close();
    return;
  }
  w.Line("def CreateDialog():");
  w.Line("    # Alignment constants");
  w.Line("    " + w.Pad("kRight") + "  = 1");
  w.Line("    " + w.Pad("kBottom") + "  = 2");
  w.Line("    " + w.Pad("kLeft") + "  = 3");
  w.Line("    " + w.Pad("kColumn") + "  = 4");
  w.Line("    " + w.Pad("kResize") + "  = 0");
  w.Line("    " + w.Pad("kShift") + "  = 1");
  if (!inScript) {
    w.Line("");
    w.Line("    # dialog resource ID");
    w.Line("    " + w.Pad("kTextStrTableID") + "  = " + std::to_string(layout.stringStartID));
    if (helpTable) w.Line("    " + w.Pad("kHelpStrTableID") + "  = " + std::to_string(layout.helpStringStartID));
  }
  w.Line("");
  if (inScript) {
    CTextsExporter texts(fContext);
    traverser.TraverseElements(&texts);
    texts.WritePluginStringFunction(f, 1000, 2000, true);
  }
  const std::string table = alt ? "strTable" : "kTextStrTableID";
  const std::string helpName = alt ? "strHelpTable" : "kHelpStrTableID";
  if (layout.exportIndexedResource) {
    w.Line("    def GetStr(ndx):");
    if (inScript) {
      w.Line("        result = GetPluginString( ndx + 1000 )");
    } else if (embed) {
      w.Line("        result = ys.GetPluginString( " + table + " + ndx - 1 )");
    } else {
      w.Line("        result = ''");
      w.Line("        result = ys.GetResourceString(result, " + table + ", ndx)");
    }
    w.Line("        return result");
    w.Line("");
    w.Line("    def GetHelpStr(ndx):");
    if (inScript) {
      w.Line("        result = GetPluginString( ndx + 2000 )");
    } else if (embed && helpTable) {
      w.Line("        result = ''");
      w.Line("        result = ys.GetResourceString(result, " + helpName + ", ndx);");
    } else if (embed) {
      w.Line("        result = ys.GetPluginString( " + table + " + ndx + " + m + " - 1 )");
    } else {
      w.Line("        result = ''");
      w.Line(helpTable ? "        result = ys.GetResourceString(result, " + helpName + ", ndx);"
                       : "        result = ys.GetResourceString(result, " + table + ", ndx + " + m + ")");
    }
    w.Line("        return result");
  } else {
    w.Line("    def GetStr(ndx):");
    w.Line("        return ys.GetYDRString(" + PlainLiteral(Str(fContext.resourcePath) + ".ydstrings", true) + ", ndx)");
  }
  w.Line("");
  w.Lines(layout.functions);
  w.PlatformBlock();
  w.Lines(layout.precode);
  widths.SetComputeMode();
  traverser.TraverseElements(&widths);
  widths.WriteWidthAssignments();
  if (alt) {
    w.Line("    strTable = ys.Rpstr_GetValueInt( " + PlainLiteral(Str(layout.name) + "::strTable", true) +
           ", kTextStrTableID )");
    w.Line("    strHelpTable = ys.Rpstr_GetValueInt( " + PlainLiteral(Str(layout.name) + "::strHelpTable", true) +
           ", kHelpStrTableID )");
    w.Line("");
  }
  if (layout.resizableWidth || layout.resizableHeight)
    w.Line("    dialog = ys.CreateResizableLayout( GetStr(3), " + Flag(layout.hasHelpBox, true) +
           ", GetStr(kOK), GetStr(kCancel), " + Flag(layout.resizableWidth, true) + ", " +
           Flag(layout.resizableHeight, true) + " )");
  else
    w.Line("    dialog = ys.CreateLayout( GetStr(3), " + Flag(layout.hasHelpBox, true) + ", GetStr(kOK), GetStr(kCancel) )");
  w.Line("");
  w.Line("    # create controls");
  traverser.TraverseTree(&creation);
  w.Line("");
  w.Line("    # set relations");
  w.Line("    ys.SetFirstLayoutItem( dialog, " + ConstantOf(fContext, *root->GetControlData()) + " )");
  traverser.TraverseRelations(&relations);
  w.Line("");
  w.Line("    # set alignments");
  traverser.TraverseElements(&alignments);
  alignments.WriteAlignments(f);
  w.Line("");
  if (layout.resizableWidth || layout.resizableHeight) {
    w.Line("    # set bindings");
    traverser.TraverseElements(&bindings);
    w.Line("");
  }
  w.Line("    # set help strings");
  if (layout.exportIndexedResource) {
    w.Line("    cnt = 1");
    w.Line("    while ( cnt <= " + m + " ):");
    w.Line("        ys.SetHelpText( dialog, cnt, GetHelpStr(cnt) )");
    w.Line("        cnt += 1");
  } else {
    w.Line("    ys.SetHelpText(dialog, kOK, GetStr('ok_button_help'));");
    w.Line("    ys.SetHelpText(dialog, kCancel, GetStr('cancel_button_help'));");
    CTextsExporter texts(fContext);
    traverser.TraverseElements(&texts);
    texts.WriteHelpTextStatements(f, true);
  }
  w.Line("");
  if (!constants.GetLeftControlHelpLine().IsEmpty()) {
    w.Line("    " + Str(constants.GetLeftControlHelpLine()));
    w.Line("");
  }
  w.Line("    return dialog");
  w.Line("");
  w.Line("# Sample dialog handler");
  w.Line("# Uncomment this code if you want to display the dialog");
  w.Line("'''");
  w.Line("def DialogHandler(item, data):");
  w.Line("\tpass");
  w.Line("");
  w.Line(name + " = CreateDialog()");
  w.Line("ys.RunLayoutDialog( " + name + ", DialogHandler )");
  w.Line("'''");
  w.EmbedXML();
  file->Close();
}

void CExportPYScript::WriteStringsFile(IFileIdentifier* target, const CLayerTraverser& traverser) {
  YCOMPtr<IStdFile> file = OpenNewFile(target);
  if (!file) return;
  StringsHeader(file.Get());
  CTextsExporter texts(fContext);
  traverser.TraverseElements(&texts);
  texts.WriteStringsFile(file.Get(), nullptr);
  file->Close();
}

void CExportPYScript::EmbedStringsInPluginFile(const CLayerTraverser& traverser) {
  StoreStringsInPluginFile(fContext, traverser);
}

}  // namespace DialogBuilder::Library::YSExporter

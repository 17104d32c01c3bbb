/*
 * Turns the layout of the active layer into C++ text: either a header and source pair for a dialog
 * class, or the ID constants alone, shown in a dialog. The constructor loads the layout data into
 * fContext, and a CLayerTraverser then hands the layer's controls to one exporter object per pass.
 * One exporter class serves several sections of the output, with flags set at construction
 * choosing the form it writes. Order matters in two places: names are measured before constants
 * are written, and the constants pass must end before custom strings are numbered, because it
 * finds the highest control ID.
 */
#include "dialogbuilder/library/ydfcexporter/YDFCExporter.h"

#include <cstdio>

#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/library/NameTools.h"
#include "dialogbuilder/library/ui/CPPCtrlConstantsDlg.h"
#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::Library::YDFCExporter {

using namespace Yardlow::Filing;
using YSExporter::IdentifierOf;
using YSExporter::PrefixOf;
using YSExporter::WriteLine;

namespace {

constexpr int32_t kLeftControlItem = 12605;
std::string Str(const TXString& t) { return t.GetStdString(); }
// The layout's texts are outside input written into C++ that is compiled
// and run: a name becomes an identifier (only its identifier characters), a
// text inside quotes is escaped, and a text inside a comment stays on its
// line, so that no label or name can add code of its own to the source.
// Names become C++ identifiers: the constant name's identifier characters.
std::string Name(const CControlData& d) {
  // A constant name without a single identifier character becomes "_", so the generated lines
  // still have a name after their prefix.
  std::string n = IdentifierOf(d.constName);
  return n.empty() ? "_" : n;
}
std::string Pad(const std::string& s, size_t width) { return Str(PadToLength(TXString(s), width)); }
// A C++ string literal's contents.
std::string CppText(const std::string& s) {
  // The loop variable is unsigned so that bytes from 0x80 up are not taken for control characters;
  // they pass through unchanged.
  std::string out;
  for (unsigned char c : s) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      // A hex escape in C++ takes in every hex digit that follows, so the literal is closed and
      // reopened after it. Byte 0x01 followed by "a" gives \x01""a, which compiles to two
      // characters, where \x01a would be read as one escape. The result is six characters and a
      // terminator, which fits the buffer.
      std::snprintf(hex, sizeof hex, "\\x%02x\"\"", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}
// Gives null for a missing control as well as for one without control data, so callers need a
// single test.
CControlData* DataOf(CDBControl* c) { return c ? c->GetControlData() : nullptr; }

// One string of the layout's string tables, ready to be written as a constant. The table and
// number pair locates it by index; constant is its key when it is looked up by text instead.
struct CustomString {
  std::string identifier;
  int32_t table = 0, number = 0;
  TXString name, constant;
};
// Flattens all string tables into one list, in table order. The numbering depends on
// addTablesToDialogResource: either every string goes under stringStartID with one running number,
// or each table keeps its own ID and counts from 1.
std::vector<CustomString> CustomStrings(const ExportContext& context, uint64_t maxID) {
  const Controls::CLayoutData& layout = context.layout;
  std::vector<Controls::SStringTable> tables;
  layout.GetTables(tables);
  std::vector<CustomString> out;
  // Starts above twice the highest control ID: with maxID 10 the strings get 21, 22 and so on,
  // continuing from one table to the next.
  int32_t running = int32_t(2 * maxID + 1);
  for (const auto& t : tables) {
    int32_t position = 1;
    for (const auto& s : t.strings) {
      CustomString c;
      // A string without a constant of its own is known by its name, here and in the constant
      // field below.
      c.identifier = IdentifierOf(layout.resourceConstantPrefix + (s.constant.IsEmpty() ? s.name : s.constant));
      c.table = layout.addTablesToDialogResource ? layout.stringStartID : t.id;
      c.number = layout.addTablesToDialogResource ? running++ : position++;
      c.name = s.name;
      c.constant = s.constant.IsEmpty() ? s.name : s.constant;
      out.push_back(c);
    }
  }
  return out;
}
// A comment's text stays on its line.
std::string CommentText(const TXString& t) {
  // Each break character is replaced by one space, so \r\n leaves two spaces.
  std::string s = Str(t);
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

// ---------------------------------------------------------------- writers

void CConstantExporter::OnElement(CDBControl* control) {
  const CControlData* d = DataOf(control);
  if (!d) return;
  // Runs for left controls too, although their own ID is not the number written for them below.
  if (uint64_t(d->id) > fMaxID) fMaxID = uint64_t(d->id);
  const std::string p = PrefixOf(fContext), n = Pad(Name(*d), size_t(fWidth));
  std::string define, enumerator;
  // Every left control gets the fixed number 12605 in place of its own ID.
  if (d->isLeftCtrl) {
    define = "#define\t\t" + p + n + " 12605\t// (12605) This is left control";
    enumerator = "\t" + p + n + " = 12605,\t// (12605) This is left control";
  } else {
    // With prefix "k", name Title and ID 5 the two forms are "#define kTitle 5" and "kTitle = 5,",
    // with the name padded to fWidth.
    define = "#define\t\t" + p + n + " " + std::to_string(d->id);
    enumerator = "\t" + p + n + " = " + std::to_string(d->id) + ",";
  }
  // With a file, only the #define form is written, at once. Without one, both forms are collected
  // for GetDefineText and GetEnumText, so a single pass serves both.
  if (fFile) {
    WriteLine(fFile.Get(), define);
    return;
  }
  fDefines += define + fSeparator;
  fEnums += enumerator + fSeparator;
}

void CDDXExporter::OnElement(CDBControl* control) {
  // The control picks the Visit method that fits its type, and that method calls One or Two with
  // the names to write.
  if (control) control->AcceptVisitor(this);
}

// Writes the line for a control bound to one variable: its member declaration in the header pass,
// its AddDDX_ call in the source pass. Both build the variable name as "f" plus the control name,
// so they must stay in step. For a real number field Width with prefix "k" these are "double
// fWidth;" and "this->AddDDX_EditReal( kWidth, & fWidth, ... );". The extra arguments matter only
// to the call.
void CDDXExporter::One(const CControlData& d, const char* type, const char* call, const std::string& extra) {
  const std::string n = Name(d);
  if (fDeclare)
    WriteLine(fFile.Get(), "\t" + Pad(type, 25) + " f" + n + ";");
  else
    WriteLine(fFile.Get(), std::string("\tthis->AddDDX_") + call + "( " + PrefixOf(fContext) + n + ", & f" + n + extra + " );");
}

// The counterpart of One for a control bound to two variables: two declarations told apart by
// their suffixes, but a single call that takes both addresses.
void CDDXExporter::Two(const CControlData& d, const char* type1, const char* suffix1, const char* type2,
                       const char* suffix2, const char* call) {
  const std::string n = Name(d);
  if (fDeclare) {
    WriteLine(fFile.Get(), "\t" + Pad(type1, 25) + " f" + n + suffix1 + ";");
    WriteLine(fFile.Get(), "\t" + Pad(type2, 25) + " f" + n + suffix2 + ";");
    return;
  }
  WriteLine(fFile.Get(), std::string("\tthis->AddDDX_") + call + "( " + PrefixOf(fContext) + n + ", & f" + n + suffix1 +
                             ", & f" + n + suffix2 + " );");
}

void CDDXExporter::VisitEditRealBox(CControlData& d) {
  static const char* const kinds[] = {"YDEditRealCtrl::kEditControlReal", "YDEditRealCtrl::kEditControlAngle",
                                      "YDEditRealCtrl::kEditControlDimension",
                                      "YDEditRealCtrl::kEditControlCoordinateX",
                                      "YDEditRealCtrl::kEditControlCoordinateY"};
  // The type comes from the layout data, so it is checked before it indexes the table; a value
  // such as 7 or -1 falls back to the plain real kind.
  const char* kind = d.realEditType >= 0 && d.realEditType <= 4 ? kinds[d.realEditType] : kinds[0];
  One(d, "double", "EditReal", std::string(", ") + kind);
}

void CEventHandlersExporter::OnElement(CDBControl* control) {
  if (control) control->AcceptVisitor(this);
}

// Writes one of three pieces for a button: the declaration, the dispatch map entry or an empty
// definition. fDeclare is tested first, so fDispatch counts only when it is false. All three must
// spell the handler name alike for the generated class to compile.
void CEventHandlersExporter::VisitPushButton(CControlData& d) {
  const std::string n = Name(d);
  if (fDeclare) {
    WriteLine(fFile.Get(), "\tvoid\t\t\t\tOn" + n + "(TControlID controlID, YDDialogEventArgs& eventArgs);");
  } else if (fDispatch) {
    WriteLine(fFile.Get(), "ADD_DISPATCH_EVENT( " + PrefixOf(fContext) + n + ", On" + n + " );");
  } else {
    // Must give the same result as CYDFCExporter::ClassName, with the same "dlg" fallback, or the
    // definitions would name a class that the header does not declare.
    const std::string c = IdentifierOf(fContext.layout.name);
    WriteLine(fFile.Get(), "void C" + (c.empty() ? std::string("dlg") : c) + "::On" + n +
                               "(TControlID controlID, YDDialogEventArgs& eventArgs)");
    WriteLine(fFile.Get(), "{");
    WriteLine(fFile.Get(), "}");
    WriteLine(fFile.Get(), "");
  }
}

// ---------------------------------------------------------------- driver

CYDFCExporter::CYDFCExporter() { fContext.Load(JD_GetActiveLayer(gHostCallBack)); }

// The layout name reduced to identifier characters. Callers put the "C" or "E" in front
// themselves.
std::string CYDFCExporter::ClassName() const {
  const std::string n = IdentifierOf(fContext.layout.name);
  return n.empty() ? "dlg" : n;
}

void CYDFCExporter::Export() {
  CLayerTraverser traverser(JD_GetActiveLayer(gHostCallBack));
  YCOMPtr<IFileChooserDialog> chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(TXIndexedResourceString(13100, 44, 0).GetText());
  chooser->AddFilter(TXString("cpp"), TXString("C++ File"));
  chooser->SetDefaultFileName(fContext.layout.name);
  chooser->SetDefaultExtension(TXString("cpp"));
  // Any result other than 0 ends the export before a file is touched.
  if (chooser->RunSaveDialog() != 0) return;
  // The same selected file is asked for twice, since the source and the header each need an
  // identifier to put their own extension on.
  IFileIdentifier *a = nullptr, *b = nullptr;
  if (chooser->GetSelectedFileName(0, &a) != 0 || !a) return;
  YCOMPtr<IFileIdentifier> source;
  // Attached before the second request, so that a return there still releases the first
  // identifier.
  source.Attach(a);
  if (chooser->GetSelectedFileName(0, &b) != 0 || !b) return;
  YCOMPtr<IFileIdentifier> header;
  header.Attach(b);
  source->SetFileExtension(TXString("cpp"));
  header->SetFileExtension(TXString("h"));
  // Both targets are checked before either is written, so a locked header also keeps the source
  // from being replaced.
  if (YSExporter::ReportLocked(source.Get()) || YSExporter::ReportLocked(header.Get())) return;
  WriteHeader(header.Get(), traverser);
  WriteSource(source.Get(), traverser);
}

void CYDFCExporter::WriteHeader(IFileIdentifier* target, const CLayerTraverser& traverser) {
  YCOMPtr<IStdFile> file = YSExporter::OpenNewFile(target);
  if (!file) return;
  IStdFile* f = file.Get();
  const std::string n = ClassName();
  // Both exporters are in declaring mode here; WriteSource uses the same classes to write the
  // matching calls and definitions.
  CDDXExporter ddx(f, fContext, true);
  CEventHandlersExporter handlers(f, fContext, true, false);
  for (const std::string& l :
       {std::string("#pragma once"), std::string(), "class C" + n + " : public YDDialog", std::string("{"),
        std::string("public:"), "\t\t\t\t\t\tC" + n + "();", "\tvirtual\t\t\t\t~C" + n + "();", std::string(),
        std::string("// virtuals"), std::string("protected:"), std::string("\tvirtual bool\t\tCreateDialogLayout();"),
        std::string("\tvirtual void\t\tOnInitializeContent();"), std::string("\tvirtual void\t\tOnDDXInitialize();"),
        std::string("\tvirtual void\t\tOnUpdateUI();"), std::string(), std::string("// events"),
        std::string("protected:"), std::string(), std::string("// dispatch map"), std::string("protected:"),
        std::string("\tDEFINE_EVENT_DISPATH_MAP;")})
    WriteLine(f, l);
  // The handler declarations land in the protected section opened just above, after the dispatch
  // map macro.
  traverser.TraverseElements(&handlers);
  WriteLine(f, "");
  WriteLine(f, "// DDX");
  WriteLine(f, "protected:");
  traverser.TraverseElements(&ddx);
  WriteLine(f, "");
  WriteLine(f, "// Inner data");
  WriteLine(f, "private:");
  WriteLine(f, "");
  WriteLine(f, "};");
  file->Close();
}

void CYDFCExporter::WriteSource(IFileIdentifier* target, const CLayerTraverser& traverser) {
  // The header was given the same base name in Export, so this name also serves for the #include
  // line.
  TXString baseName;
  if (target) target->GetFileNameWithoutExtension(baseName);
  YCOMPtr<IStdFile> file = YSExporter::OpenNewFile(target);
  if (!file) return;
  IStdFile* f = file.Get();
  const Controls::CLayoutData& layout = fContext.layout;
  const std::string n = ClassName();
  // A pass of its own, because the column width must be known before the first constant is
  // written.
  CNameMaxLenListener names(20);
  traverser.TraverseElements(&names);
  const size_t w = size_t(names.GetMaxLength());
  // None of these three declares anything: ddx writes the binding calls, dispatch the event map
  // entries, and definitions the empty handler bodies.
  CDDXExporter ddx(f, fContext, false);
  CEventHandlersExporter dispatch(f, fContext, false, true);
  CEventHandlersExporter definitions(f, fContext, false, false);
  CConstantExporter constants(f, fContext);
  constants.SetNameWidth(w);
  WriteLine(f, "#include \"StdAfx.h\"");
  WriteLine(f, "");
  WriteLine(f, "#include \"" + CppText(Str(baseName)) + ".h\"");
  WriteLine(f, "#include \"PluginResource.h\"");
  WriteLine(f, "");
  WriteLine(f, "// dialog control IDs");
  if (layout.exportIndexedResource)
    WriteLine(f, "#define\t\t" + Pad("kDialogID", w) + "  " + std::to_string(layout.stringStartID));
  // These names are padded with their "k" included and followed by two spaces, while a control's
  // line pads the name after its prefix and adds one. With a one-letter prefix and width 20, both
  // put the number after 22 characters.
  WriteLine(f, "#define\t\t" + Pad("kOK", w) + "  1");
  WriteLine(f, "#define\t\t" + Pad("kCancel", w) + "  2");
  traverser.TraverseElements(&constants);
  WriteLine(f, "");
  // Has to follow the constants pass, as the highest control ID is known only then. With a highest
  // ID of 12, running numbers start at 25.
  const std::vector<CustomString> custom = CustomStrings(fContext, constants.GetMaxControlID());
  if (!custom.empty()) {
    WriteLine(f, "// custom strings IDs");
    for (const CustomString& c : custom)
      WriteLine(f, "#define\t\t" + Pad(c.identifier, w) + "  (short)" + std::to_string(c.table) + ", (short)" +
                       std::to_string(c.number) + "\t\t// " + CommentText(c.name));
  }
  WriteLine(f, "");
  WriteLine(f, "EVENT_DISPATCH_MAP_BEGIN( C" + n + " );");
  traverser.TraverseElements(&dispatch);
  WriteLine(f, "EVENT_DISPATCH_MAP_END;");
  WriteLine(f, "");
  // Escaped once here, because both values go only into string literals below.
  const std::string root = CppText(Str(layout.resourceRoot)), name = CppText(Str(layout.name));
  WriteLine(f, "C" + n + "::C" + n + "()");
  WriteLine(f, "{");
  WriteLine(f, "\t// Assign settings tag to this dialog so it would save it's position and size automatically");
  WriteLine(f, root.empty() ? "\tthis->SetSavedSettingsTag( \"" + name + "\" );"
                            : "\tthis->SetSavedSettingsTag( \"" + root + "\", \"" + name + "\" );");
  WriteLine(f, "}");
  WriteLine(f, "");
  WriteLine(f, "C" + n + "::~C" + n + "()");
  WriteLine(f, "{");
  WriteLine(f, "}");
  WriteLine(f, "");
  WriteLine(f, "bool C" + n + "::CreateDialogLayout()");
  WriteLine(f, "{");
  // Without a resource root the layout is created from the resource numbered kDialogID; with one,
  // from the .ys file under the root that bears the layout's name.
  WriteLine(f, root.empty() ? std::string("\treturn this->CreateDialogLayoutFromRsrc( kDialogID );")
                            : "\treturn this->CreateDialogLayoutFromYDR( \"" + root + "/DialogLayout/" + name + ".ys\" );");
  WriteLine(f, "}");
  WriteLine(f, "");
  WriteLine(f, "void C" + n + "::OnInitializeContent()");
  WriteLine(f, "{");
  WriteLine(f, "\tYDDialog::OnInitializeContent();");
  WriteLine(f, "");
  WriteLine(f, "\t// TODO: Fill up your dialog controls here");
  WriteLine(f, "}");
  WriteLine(f, "");
  WriteLine(f, "void C" + n + "::OnDDXInitialize()");
  WriteLine(f, "{");
  // The calls must come at this point to fall inside the body of the generated OnDDXInitialize.
  traverser.TraverseElements(&ddx);
  WriteLine(f, "");
  WriteLine(f, "}");
  WriteLine(f, "");
  WriteLine(f, "void C" + n + "::OnUpdateUI()");
  WriteLine(f, "{");
  WriteLine(f, "\tYDDialog::OnUpdateUI();");
  WriteLine(f, "}");
  WriteLine(f, "");
  // Handler definitions are whole functions, so they follow once the last generated method body is
  // closed.
  traverser.TraverseElements(&definitions);
  WriteLine(f, "");
  file->Close();
}

// Builds the constants as text in both forms, without a file. It follows the constants part of
// WriteSource, so a change to the column layout there belongs here too. Lines end in a bare \n,
// which the dialog turns into \r\n.
void CYDFCExporter::BuildControlIDs(const CLayerTraverser& traverser, TXString& definesOut, TXString& enumOut) {
  const Controls::CLayoutData& layout = fContext.layout;
  CConstantExporter constants(std::string("\n"), fContext);
  CNameMaxLenListener names(20);
  traverser.TraverseElements(&names);
  const size_t w = size_t(names.GetMaxLength());
  constants.SetNameWidth(w);
  std::string d = "// dialog control IDs\n", e = "// dialog control IDs\nenum E" + ClassName() + " {\n";
  if (layout.exportIndexedResource) {
    d += "#define\t\t" + Pad("kDialogID", w) + "  " + std::to_string(layout.stringStartID) + "\n";
    e += "\t" + Pad("kDialogID", w) + "  = " + std::to_string(layout.stringStartID) + ",\n";
  }
  d += "#define\t\t" + Pad("kOK", w) + "  1\n";
  e += "\t" + Pad("kOK", w) + "  = 1,\n";
  d += "#define\t\t" + Pad("kCancel", w) + "  2\n";
  e += "\t" + Pad("kCancel", w) + "  = 2,\n";
  traverser.TraverseElements(&constants);
  // The collected texts are complete only after the traversal above.
  d += Str(constants.GetDefineText());
  e += Str(constants.GetEnumText());
  const std::vector<CustomString> custom = CustomStrings(fContext, constants.GetMaxControlID());
  if (!custom.empty()) {
    d += "\n// custom strings IDs\n";
    e += "\n// custom strings IDs\n";
    for (const CustomString& c : custom) {
      // An indexed string is written as its table and number. Otherwise it is looked up by text:
      // in a layout named Wall, a string with the constant Title becomes TXResStr("Wall",
      // "Title").
      if (layout.exportIndexedResource)
        d += "#define\t\t" + Pad(c.identifier, w) + "  (short)" + std::to_string(c.table) + ", (short)" +
             std::to_string(c.number) + "\t\t// " + CommentText(c.name) + "\n";
      else
        d += "#define\t\t" + Pad(c.identifier, w) + "  TXResStr(\"" + CppText(Str(layout.name)) + "\", \"" +
             CppText(Str(c.constant)) + "\")\t\t// " + CommentText(c.name) + "\n";
    }
  }
  e += "};\n";
  definesOut = TXString(d);
  enumOut = TXString(e);
}

void CYDFCExporter::ShowControlIDs() {
  CLayerTraverser traverser(JD_GetActiveLayer(gHostCallBack));
  TXString d, e;
  BuildControlIDs(traverser, d, e);
  UI::CCPPCtrlConstantsDlg dialog(d, e);
  // The dialog runs only if its layout could be created; otherwise nothing is shown.
  if (dialog.CreateDialogLayout()) dialog.RunDialogLayout(TXString("YDFCExporterShowCPPCtrlIDs"));
}

}  // namespace DialogBuilder::Library::YDFCExporter

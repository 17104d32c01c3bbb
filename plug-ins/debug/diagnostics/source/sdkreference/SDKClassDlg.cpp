/*
 * Shows the methods and types of one SDK class and exports the class as MediaWiki import pages or
 * as .NET wrappers. The method list is filled in the order of the class's methods, and the
 * selected rows later serve as indexes into them. For the wiki export, OnExportWiki() sets the
 * version, opens the file and calls WriteWikiFile(), which lets the page writers collect their
 * lines and pass them to WriteFrame() for escaping. The two check box flags steer both the enabled
 * state of the controls and the pages written. The .NET export only chooses a file and leaves the
 * rest to CExporter.
 */
#include "sdkreference/SDKClassDlg.h"

#include <ctime>
#include <vector>

#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "YCOMPtr.h"
#include "sdkreference/DotNetExporter.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace SDKFR::UI {

namespace Filing = Yardlow::Filing;
using Data::SSDKClass;
using Data::SSDKMethod;

namespace {

constexpr int16_t kStrings = 23000;
constexpr int16_t kLayout = 23000;
// Category and name of the saved setting that OnExportWiki() reads for its closing message; the
// default wiki below is used if the setting is missing or empty.
const char* const kWikiSettingCategory = "SDKFunctionReference";
const char* const kWikiSettingName = "DeveloperWiki";
const char* const kDefaultWiki = "developer.yardlow.example";

TXString Str(int16_t index) { return TXIndexedResourceString(kStrings, index, 0).GetText(); }

// The page writers mark the place of this line in their literal tables with a null pointer,
// because a TXString cannot stand in an array of C strings.
const TXString kDivider('-', size_t(107));

// Joins the namespaces as C++ writes them: A and B give "A::B", and a class without namespaces
// gives an empty text.
TXString NamespacePath(const SSDKClass& c) {
  TXString path;
  for (size_t i = 0; i < c.fNamespaces.size(); ++i) {
    if (i) path += "::";
    path += c.fNamespaces[i];
  }
  return path;
}

// Every namespace ends in a colon, so a class name can be appended directly: A and B give "A:B:",
// and no namespaces leave the class name alone.
TXString NamespaceColons(const SSDKClass& c) {
  TXString text;
  for (const TXString& n : c.fNamespaces) text += n + TXString(":");
  return text;
}

// Gives the parameters as in a C++ declaration, with a default only where there is one, for
// example "Sint32 a, bool b = true". Both the method list and the definition on a method page use
// it.
TXString ParameterText(const Data::CSDKDefinition& d, const SSDKMethod& m) {
  TXString text;
  for (size_t j = 0; j < m.fParams.size(); ++j) {
    const Data::SSDKParam& p = m.fParams[j];
    if (j) text += ", ";
    text += d.GetType(uint64_t(p.fTypeIndex)).GetTypeText() + TXString(" ") + p.fName;
    if (!p.fDefault.IsEmpty()) text += TXString(" = ") + p.fDefault;
  }
  return text;
}

// The frame's own tags are written as they are, while each body line is escaped. Tags such as
// <ydDoc> in the body belong to the wiki text and must arrive as characters, not as XML elements.
void WriteFrame(Filing::IStdFile& file, const TXString& title, const std::vector<TXString>& body) {
  file.WriteStringLine(TXString("  <page>"));
  // Names come from the header: escaped in the title as in the body, or the
  // file would not be well-formed.
  file.WriteStringLine(TXString("    <title>") + SDKClassDlg::XMLEscape(title) + TXString("</title>"));
  file.WriteStringLine(TXString("    <revision>"));
  file.WriteStringLine(SDKClassDlg::GetTimestampLine());
  file.WriteStringLine(TXString("      <text>"));
  for (const TXString& line : body) SDKClassDlg::WriteEscapedLine(file, line);
  file.WriteStringLine(TXString("      </text>"));
  file.WriteStringLine(TXString("    </revision>"));
  file.WriteStringLine(TXString("  </page>"));
}

}  // namespace

// Both members are plain pointers, and the class is one held by the definition, so the definition
// must outlive the dialog and keep that class in place.
SDKClassDlg::SDKClassDlg(Data::CSDKDefinition* definition, size_t classIndex)
    : fDefinition(definition), fClass(&definition->GetClass(classIndex)) {}

bool SDKClassDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kLayout); }

// ISDK is treated apart in the wiki export: it gets no interface page, and its method pages leave
// out the error text and carry a second category.
bool SDKClassDlg::IsISDK() const { return fClass->fName == TXString("ISDK"); }

void SDKClassDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDListBrowserCtrl* methods = GetListBrowserCtrlByID(kMethodList)) {
    methods->AddColumn(Str(30), 200);
    methods->AddColumn(Str(32), 150);
    methods->AddColumn(Str(31), 500);
    // One row per method, in list order. WriteWikiFile() uses row numbers as indexes into
    // fMethods, so rows must not be sorted, skipped or added here without changing that lookup.
    for (const SSDKMethod& m : fClass->fMethods) {
      TXString params = ParameterText(*fDefinition, m);
      // Shortens only the text shown in the list; the exported page builds its parameter text anew
      // and in full.
      params.Truncate(200);
      int16_t row = methods->AddRow(m.fName, 0);
      methods->EnsureRow(row, 1).SetItemText(fDefinition->GetType(m.fReturnType).GetTypeText());
      methods->EnsureRow(row, 2).SetItemText(params);
    }
  }
  if (YDFC::YDUI::YDListBrowserCtrl* types = GetListBrowserCtrlByID(kTypeList)) {
    types->AddColumn(Str(33), 200);
    types->AddColumn(Str(35), 150);
    types->AddColumn(Str(34), 150);
    uint64_t cursor = fDefinition->GetFirstTypeIndex();
    // The type at the cursor is read first; GetNextTypeIndex() then moves the cursor on and ends
    // the loop by returning false.
    do {
      const Data::SSDKType& t = fDefinition->GetType(cursor);
      int16_t row = types->AddRow(t.fName, 0);
      // String 37 is for references, 38 for pointers and 36 for values.
      types->EnsureRow(row, 1).SetItemText(Str(t.fPassing == Data::kByRef ? 37 : t.fPassing == Data::kByPointer ? 38 : 36));
      TXString modifiers;
      if (t.fIsConst) modifiers += Str(39);
      if (t.fIsUnsigned) modifiers += TXString(" ") + Str(40);
      types->EnsureRow(row, 2).SetItemText(modifiers);
    } while (fDefinition->GetNextTypeIndex(cursor));
  }
}

// Ties each check box to its flag, which OnUpdateUI() and WriteWikiFile() then read in place of
// the controls.
void SDKClassDlg::OnDDXInitialize() {
  AddDDX_CheckButton(kInterfacePageCheck, &fExportInterfacePage);
  AddDDX_CheckButton(kMethodPagesCheck, &fExportMethodPages);
}

bool SDKClassDlg::AnyMethodSelected() {
  YDFC::YDUI::YDListBrowserCtrl* methods = GetListBrowserCtrlByID(kMethodList);
  // The host's selection answer: anything but 0 counts as a selection.
  return methods && methods->Get1092() != 0;
}

// The wiki button needs at least one page kind that can be written. The flags alone do not decide
// this, as a box may be ticked while disabled: for ISDK with the interface flag set and no method
// selected, both halves are false and the button stays off.
void SDKClassDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  const bool isISDK = IsISDK();
  const bool selected = AnyMethodSelected();
  EnableControl(kInterfacePageCheck, !isISDK);
  EnableControl(kMethodPagesCheck, selected);
  EnableControl(kExportWiki, (selected && fExportMethodPages) || (!isISDK && fExportInterfacePage));
}

EVENT_DISPATCH_MAP_BEGIN(SDKClassDlg)
  ADD_DISPATCH_EVENT(kExportWiki, OnExportWiki)
  ADD_DISPATCH_EVENT(kExportDotNet, OnExportDotNet)
EVENT_DISPATCH_MAP_END

TXString SDKClassDlg::XMLEscape(const TXString& text) {
  TXString out = text;
  // The ampersand has to go first, or it would hit the entities made by the later steps and turn
  // "&lt;" into "&amp;lt;". In this order "a<b&c" becomes "a&lt;b&amp;c".
  out.Replace(TXString("&"), TXString("&amp;"));
  out.Replace(TXString("<"), TXString("&lt;"));
  out.Replace(TXString(">"), TXString("&gt;"));
  out.Replace(TXString("\""), TXString("&quot;"));
  return out;
}

// Escapes the whole line, markup included, so it suits page text but not the tags of the file
// itself.
void SDKClassDlg::WriteEscapedLine(Filing::IStdFile& file, const TXString& text) { file.WriteStringLine(XMLEscape(text)); }

// The time is taken in UTC because the trailing Z says so. The tm fields need shifting, as years
// count from 1900 and months from 0, so March is stored as 2 and printed as 03. With a four-digit
// year the text has 43 characters, well within the buffer.
TXString SDKClassDlg::GetTimestampLine() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char buffer[80];
  std::snprintf(buffer, sizeof buffer, "<timestamp>%.4d-%.2d-%.2dT%.2d:%.2d:%.2dZ</timestamp>", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return TXString(buffer);
}

// Collects the page as unescaped lines and hands them to WriteFrame() at the end. The version line
// uses fVersion, so that must be set before the call.
void SDKClassDlg::WriteInterfacePage(Filing::IStdFile& file) {
  const SSDKClass& c = *fClass;
  const TXString nsc = NamespaceColons(c), C = c.fName;
  std::vector<TXString> b = {TXString("__TOC__"), TXString("<ydDoc>"), TXString(), kDivider, TXString("<desc>"),
                             TXString("namespace <code>") + NamespacePath(c) + TXString("</code>"), TXString(),
                             TXString("..put some descriptoin in here..."), TXString("</desc>"), TXString(), kDivider,
                             TXString("<interface>"), TXString("<code lang=\"cpp\">"),
                             TXString("...put the class definition, including the UUID, here..."), TXString("</code>"),
                             TXString("</interface>"), TXString(), kDivider, TXString("<members>"),
                             TXString("<lineList ident=1>")};
  for (const SSDKMethod& m : c.fMethods) {
    b.push_back(TXString("<line>"));
    // The link target must equal the title that WriteMethodPage() gives the method's page, or the
    // link leads nowhere: namespace A, class B and method M give "YCOM:A:B::M" in both places.
    b.push_back(TXString("[[YCOM:") + nsc + C + TXString("::") + m.fName + TXString("|") + m.fName + TXString("]]"));
    b.push_back(TXString());
    b.push_back(TXString("</line>"));
  }
  const char* const tail[] = {"</lineList>", "</members>", "", nullptr, "<remark>", ""};
  // A null entry stands for the divider line; the tables below follow the same rule.
  for (const char* t : tail) b.push_back(t ? TXString(t) : kDivider);
  b.push_back(TXString("There is predefined type for [[YCOM:YCOMPtr|smart YCOM pointer YCOMPtr]] to ") + C +
              TXString(" interface:"));
  b.push_back(TXString());
  b.push_back(TXString("<code lang=\"cpp\">"));
  b.push_back(TXString("typedef YCOMPtr<") + C + TXString(">  ") + C + TXString("Ptr;"));
  const char* const rest[] = {"</code>", "</remark>", "", nullptr, "<sample>", "", "</sample>", "", nullptr,
                              "<version>"};
  for (const char* t : rest) b.push_back(t ? TXString(t) : kDivider);
  b.push_back(TXString("Available from: ") + fVersion);
  const char* const end[] = {"</version>", "", nullptr, "<seeAlso>", "[[YCOM:YCOMPtr]]", "</seeAlso>", "", "</ydDoc>", ""};
  for (const char* t : end) b.push_back(t ? TXString(t) : kDivider);
  TXString category("[[Category:YCOM");
  // Here the colon goes before each namespace, since the bar has to follow the last one directly:
  // A and B give "[[Category:YCOM:A:B|" and then the class name, which MediaWiki takes as the sort
  // key.
  for (const TXString& n : c.fNamespaces) category += TXString(":") + n;
  b.push_back(category + TXString("|") + C + TXString("]]"));
  WriteFrame(file, TXString("YCOM:") + nsc + C, b);
}

// Works like WriteInterfacePage() for a single method. The caller passes isISDK in, so the class
// name is compared once per export and not once per page.
void SDKClassDlg::WriteMethodPage(Filing::IStdFile& file, const SSDKMethod& m, bool isISDK) {
  const SSDKClass& c = *fClass;
  const TXString nsc = NamespaceColons(c), C = c.fName;
  std::vector<TXString> b = {TXString("__TOC__"), TXString("<ydDoc>"), TXString(), kDivider, TXString("<desc>"),
                             TXString("namespace <code>") + NamespacePath(c) + TXString("</code>"), TXString(),
                             TXString("Member of [[YCOM:") + nsc + C + TXString("]]"), TXString(),
                             TXString("...put some description here..."), TXString("</desc>"), TXString(), kDivider,
                             TXString("<def>"), TXString("<funcDef lang=\"cpp\">")};
  // The definition is put together from the parsed return type, name and parameters, and always
  // takes the form of a pure virtual method.
  b.push_back(TXString("virtual ") + fDefinition->GetType(m.fReturnType).GetTypeText() + TXString(" YCOM_CALLTYPE ") +
              m.fName + TXString("(") + ParameterText(*fDefinition, m) + TXString(") = 0;"));
  const char* const defs[] = {"</funcDef>", "</def>", "", nullptr, "<params>", "<lineList ident=1>"};
  for (const char* t : defs) b.push_back(t ? TXString(t) : kDivider);
  for (const Data::SSDKParam& p : m.fParams) {
    b.push_back(TXString("<line>"));
    b.push_back(p.fName);
    // The parameter table takes the wiki form of the type, unlike the definition above, which uses
    // the plain type text.
    b.push_back(fDefinition->GetType(uint64_t(p.fTypeIndex)).GetWikiTypeText());
    b.push_back(TXString("no info."));
    b.push_back(TXString("</line>"));
  }
  const char* const mid[] = {"</lineList>", "</params>", "", nullptr, "<return>"};
  for (const char* t : mid) b.push_back(t ? TXString(t) : kDivider);
  // For ISDK the return section is left with no text between its tags.
  if (!isISDK) {
    const char* const errors[] = {"Uses standard [[YCOM:YCOMError|YCOM Error Reporting]].",
                                  "",
                                  "Return value meaning:",
                                  "<lineList ident=1>",
                                  "<line>",
                                  "kYCOMError_NotInitialized",
                                  "Bad YCOM instance used to call the fuction.",
                                  "</line>",
                                  "<line>",
                                  "kYCOMError_Failed",
                                  "Routine failed.",
                                  "</line>",
                                  "</lineList>"};
    for (const char* t : errors) b.push_back(TXString(t));
  }
  const char* const tail[] = {"</return>", "", nullptr, "<remark>",  "</remark>", "", nullptr, "<sample>", "</sample>",
                              "",          nullptr, "<seeAlso>", "</seeAlso>", "", nullptr, "<version>"};
  for (const char* t : tail) b.push_back(t ? TXString(t) : kDivider);
  b.push_back(TXString("Availability: from ") + fVersion);
  const char* const end[] = {"", "</version>", "", "</ydDoc>", ""};
  // This table has no null entries, so its strings are converted without the divider test.
  for (const char* t : end) b.push_back(TXString(t));
  b.push_back(TXString("[[Category:YCOM:") + nsc + C + TXString("|") + m.fName + TXString("]]"));
  // ISDK methods are listed in two categories, the class's own and one with "(Unspecified)" added
  // to the class name.
  if (isISDK) b.push_back(TXString("[[Category:YCOM:") + nsc + C + TXString("(Unspecified)|") + m.fName + TXString("]]"));
  WriteFrame(file, TXString("YCOM:") + nsc + C + TXString("::") + m.fName, b);
}

void SDKClassDlg::WriteWikiFile(Filing::IStdFile& file) {
  // Written unescaped, because this is the root element of the file; the closing tag at the end
  // must follow the last page.
  file.WriteStringLine(TXString(
      "<mediawiki xmlns=\"http://www.mediawiki.org/xml/export-0.3/\" "
      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xsi:schemaLocation=\"http://www.mediawiki.org/xml/export-0.3/ http://www.mediawiki.org/xml/export-0.3.xsd\" "
      "version=\"0.3\" xml:lang=\"en\">"));
  const bool isISDK = IsISDK();
  // The class is tested again here because the flag may still be set for ISDK, where the check box
  // is merely disabled.
  if (fExportInterfacePage && !isISDK) WriteInterfacePage(file);
  if (fExportMethodPages)
    if (YDFC::YDUI::YDListBrowserCtrl* methods = GetListBrowserCtrlByID(kMethodList)) {
      // Takes the rows selected at the time of the export. A row beyond the method list is passed
      // over, and with no row selected no method page is written.
      std::vector<size_t> rows;
      methods->GetSelectedRows(rows);
      for (size_t row : rows)
        if (row < fClass->fMethods.size()) WriteMethodPage(file, fClass->fMethods[row], isISDK);
    }
  file.WriteStringLine(TXString("</mediawiki>"));
}

void SDKClassDlg::OnExportWiki(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // Set before anything is written, as both page writers put it into their version section.
  fVersion = TXString("Yardlow 2015");
  auto chooser = QueryHostInterface<Filing::IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(TXString("Export WIKI pages"));
  chooser->SetDefaultFileName(TXString("sdk.wiki.xml"));
  chooser->AddFilter(TXString("xml"), TXString("XML file"));
  chooser->EndFilters();
  // Any answer other than 0 ends the export without a message and before a file is touched.
  if (chooser->RunSaveDialog() != 0) return;
  YCOMPtr<Filing::IFileIdentifier> chosen;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return;
  auto file = QueryHostInterface<Filing::IStdFile>(IID_IStdFile);
  if (!file || file->OpenWrite(chosen.Get(), false, false) != 0) {
    if (gSDK) gSDK->ShowErrorAlert(TXString("The WIKI pages could not be written."), TXString());
    return;
  }
  file->SetLineOutput(1);
  WriteWikiFile(*file);
  // The file is closed before the message appears, so it is complete while the user reads it.
  file->Close();
  TXString wiki;
  // The tests run from left to right, so a null gSDK never reaches the call; a missing or empty
  // setting falls back to the default.
  if (!gSDK || !gSDK->GetSavedSetting(TXString(kWikiSettingCategory), TXString(kWikiSettingName), wiki) ||
      wiki.IsEmpty())
    wiki = TXString(kDefaultWiki);
  if (gSDK)
    gSDK->ShowAlert(TXString("Make sure the export XML contains correct version information, links and so on before "
                             "submitting in ") + wiki,
                    TXString(), false, TXString(), TXString(), TXString());
}

void SDKClassDlg::OnExportDotNet(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  auto chooser = QueryHostInterface<Filing::IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(TXString("Export .NET classes"));
  // Suggests the class name as file name. CExporter names its companion files after the name
  // finally chosen, not after the class.
  chooser->SetDefaultFileName(fClass->fName + TXString(".cs"));
  chooser->AddFilter(TXString("cs"), TXString("C# source file"));
  chooser->EndFilters();
  if (chooser->RunSaveDialog() != 0) return;
  YCOMPtr<Filing::IFileIdentifier> chosen;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return;
  DotNetExporter::CExporter exporter(fDefinition, fClass);
  // Detach() gives up this pointer's reference and Export() attaches it, so it is released once;
  // passing Get() instead would release it twice.
  exporter.Export(chosen.Detach());
}

}  // namespace SDKFR::UI

// The exporter of the script-function reference: one object per export
// run. It writes the script engine's definition files into a source tree
// under version control (checked out first), and the HTML reference; every
// problem it meets becomes one message line, and a code export with any
// problem leaves the engine's definition files holding an error line only.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "HostFiling.h"
#include "IProgressServices.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "scriptreference/ItemsProvider.h"
#include "scriptreference/StdFileWrapper.h"

namespace YSFR::Data {

struct SConnInfo {
  TXString fPort, fUser, fClient;
};

// The user's cancel in the progress display ends a generation.
struct CExportCancelled {};

// The HTML reference's links: a script name upper-cased and trimmed to its
// page and anchor; index entries are (name, obsolete label).
using PageLinkMap = std::map<TXString, TXString, NoCaseLess>;
using IndexEntry = std::pair<TXString, TXString>;

// The host progress display handed to an export: the operation holds one
// counted reference of its own (a caller's pointer is shared into it) and
// releases it on every way out. Null skips every progress step.
using ProgressRef = YCOMPtr<IProgressDialog>;

class CYSExport {
 public:
  explicit CYSExport(const SConnInfo& connection);
  virtual ~CYSExport();
  CYSExport(const CYSExport&) = delete;
  CYSExport& operator=(const CYSExport&) = delete;

  const std::vector<TXString>& GetMessages() const { return fMessages; }
  bool HasProblems() const { return fHasProblems; }
  // Severity 1 an error, 0 a warning; both mark the run as failed.
  void AddMessage(uint8_t severity, const CItemData& item, const TXString& text);

  // False when an implemented procedure or function has no category.
  bool CheckCategories(CItemsProvider& database, ProgressRef progress);
  void ExportCodeFiles(CItemsProvider& database, ProgressRef progress);
  void ExportHTMLReference(CItemsProvider& database, ProgressRef progress);
  void UpdatePythonStubFile(CItemsProvider& database);
  void ExportStandardMethodDefs(CItemsProvider& database, ProgressRef progress);
  void ExportPythonOut(CItemsProvider& database);
  // The engine's interface files.
  void ExportInterfaceFiles(CItemsProvider& database, ProgressRef progress);
  bool PrepareInterfaceFiles();
  void WriteInterfaceFiles(CItemsProvider& database, ProgressRef progress);
  bool IsInterfaceFunction(const CItemData& item);
  TXString InterfaceDeclaration(const CItemData& item, bool pure);
  TXString InterfaceParameterList(const CItemData& item);
  void WriteInterfaceMethod(const CItemData& item);
  static TXString InterfaceFunctionName(const TXString& name);
  static TXString InterfaceParamName(const CItemParam& param);
  TXString VerifyInterfaceReturnType(const CItemData& item, const TXString& typeName);
  TXString VerifyInterfaceParamType(const CItemData& item, int32_t mode);
  // The wiki: the import file of the chosen functions, the category table
  // (into the messages), the synonyms file, the obsolete-names table.
  void ExportWikiXML(CItemsProvider& database, const std::vector<TXString>& selection);
  void WriteWikiXML(CItemsProvider& database, Yardlow::Filing::IFileIdentifier*& file,
                    const std::vector<TXString>& selection);
  void ExportCategoryTables(CItemsProvider& database, const std::vector<TXString>& selection);
  void ExportSynonyms(CItemsProvider& database, const std::vector<TXString>& selection);
  void ShowObsoleteVersionsTable(CItemsProvider& database);
  static std::vector<TXString> ObsoleteVersionsTable(CItemsProvider& database);
  void WritePythonOutFile(CItemsProvider& database);

  // The generated-file banner; with pythonComments "//" becomes "# ".
  static void WriteFileHeader(CStdFileWrapper& writer, const char* const* lines, bool pythonComments);
  static const char* const* Banner();

  // Finding the source tree, the checkout and the writability checks.
  bool PrepareCodeFiles();
  void WriteDefinitionFiles(CItemsProvider& database, ProgressRef progress);
  void WritePythonCallsFile(CItemsProvider& database, ProgressRef progress);

  // Version control.
  static TXString DepotPath(const TXString& depotRoot, Yardlow::Filing::IFileIdentifier* file);
  void CheckOutFiles(const TXStringArray& paths);
  bool CheckFileWritable(Yardlow::Filing::IFileIdentifier*& file, const TXString& advice, const TXString& depotFolder);

  // Documentation links and the checks of generated texts.
  TXString ExpandDocLinks(CItemsProvider& database, const CItemData& item, const TXString& source, bool checkFigures,
                          bool expandNotes);
  TXString EscapeOnlineDescription(const CItemData& item, const TXString& text);
  TXString VerifyEngineReturnType(const CItemData& item, const TXString& typeName);
  TXString VerifyEngineParamType(const CItemData& item, int32_t mode);
  TXString VerifyReturnMode(const CItemData& item, bool function, const TXString& typeName);

  // The HTML reference: the folders (takes over the start folder), the
  // pages, and the record of new pages and old ones not written again.
  bool PrepareHTMLFolders(Yardlow::Filing::IFolderIdentifier*& startFolder);
  void WriteHTMLPages(CItemsProvider& database, ProgressRef progress);
  void TrackPage(const TXString& name);
  const std::vector<TXString>& GetNewPages() const { return fNewPages; }
  const std::vector<TXString>& GetExistingPages() const { return fExistingPages; }
  Yardlow::Filing::IFolderIdentifier* GetHelpFolder() const { return fHelpFolder.Get(); }
  static TXString LinkExampleText(const PageLinkMap& map, const TXString& text, const TXString& ownName,
                                  const TXString& modernName);
  // A function entry's title bar, and its declaration's parameters: one
  // parameter expanded by its mode into entries, one entry in the table's
  // rows or inline.
  static void WriteFunctionTitle(CStdFileWrapper& writer, const TXString& name, const TXString& category,
                                 const TXString& version, const TXString& obsoleteLabel, const TXString& oldVersion);
  static TXString FormatDeclarationParam(const CItemParam& param, bool rows, bool continues, bool more);
  static TXString FormatDeclarationEntry(const TXString& name, int32_t mode, bool rows, bool continues, bool more);

  // The folder of the figures that documentation links name.
  void SetGraphicsFolder(Yardlow::Filing::IFolderIdentifier* folder);

 private:
  void WriteParamModes(CStdFileWrapper& writer, const TXString& head, const CItemData& item);
  void WriteAddPredefined(const CItemData& item, CStdFileWrapper& writer);
  void Checkpoint(IProgressDialog* progress, int32_t message, bool last);
  void CloseCodeWriters();
  void Stage(IProgressDialog* progress, int16_t message);
  bool OpenPage(CStdFileWrapper& writer, Yardlow::Filing::IFileIdentifier* file);
  void WriteFunctionPages(CItemsProvider& database, const PageLinkMap& map, IProgressDialog* progress);
  void WriteFunctionEntry(CStdFileWrapper& writer, CItemsProvider& database, const PageLinkMap& map,
                          const CItemData& item);
  void WriteHelpStrings(CItemsProvider& database);

  SConnInfo fConnInfo;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> fExecuteDefsFile, fProcCallsDefsFile, fProcCallsInitFile,
      fProcCallsSwitchFile, fScriptingHelpFile;
  CStdFileWrapper fExecuteDefsWriter, fProcCallsDefsWriter, fProcCallsInitWriter, fProcCallsSwitchWriter,
      fScriptingHelpWriter;
  YCOMPtr<Yardlow::Filing::IFolderIdentifier> fHelpFolder, fPagesFolder, fGraphicsFolder;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> fByNameFile, fByClassFile, fByVersionFile, fByObsoleteFile, fViewByFile,
      fAdditionalFile;
  std::vector<TXString> fExistingPages, fNewPages;
  bool fDefinitionFilesReady = false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> fInterfaceHeaderFile, fImplHeaderFile, fImplSourceFile;
  CStdFileWrapper fInterfaceHeaderWriter, fImplHeaderWriter, fImplSourceWriter;
  bool fPythonCallsReady = false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> fPythonCallsFile;
  CStdFileWrapper fPythonCallsWriter;
  std::vector<TXString> fMessages;
  bool fHasProblems = false;
};

// The Perforce connection proposed from the desktop client's settings (the
// last opened workspace); the server address falls back to the built-in
// default on the server's standard port.
SConnInfo ReadPerforceClientSettings();

// A text as a Python string literal: it reaches the program unchanged
// whatever quotes, backslashes or line ends it holds.
TXString PythonLiteral(const TXString& text);

// The wiki exports' choice of items: the picked names, or the items of
// version 1900 when nothing was picked.
bool IsSelectedItem(const std::vector<TXString>& selection, const CItemData& item);

// Texts for generated files: escapes for a C string literal, for HTML and
// XML text and attributes.
TXString CStringLiteralText(const TXString& text);
TXString HtmlText(const TXString& text);
// The HTML reference's pieces; every page's text is in this font.
extern const char* const kFontFace;
TXString GetPageFileName(const TXString& category);
TXString FindPageLink(const PageLinkMap& map, const TXString& name);
TXString EscapeHTML(const TXString& text);
TXString GetVersionText(const TXString& code);
TXString GetProductVersionText(const TXString& code);
void WritePageHead(CStdFileWrapper& writer, const TXString& title, bool hideSwitch);
void WritePageEnd(CStdFileWrapper& writer);
TXString GetSectionHead(const TXString& text);
TXString GetEntryList(const PageLinkMap& map, const std::vector<IndexEntry>& entries, bool letterHeadings);
bool CompareFirstTextsUpperCase(const IndexEntry& a, const IndexEntry& b);

TXString GetWikiTimestamp();
// The search terms inside a routine's name ("GetSymbolName": Get, Symbol,
// Name).
std::vector<TXString> SynonymTerms(const TXString& name);

// A folder reached from the host's settings folder by a relative path that
// may climb to the root of the application tree; null when it is missing
// (unless a missing folder is asked for as well) or cannot be named.
YCOMPtr<Yardlow::Filing::IFolderIdentifier> FolderAboveSettings(const TXString& relative, bool mustExist = true);

// A text for a one-line comment of a generated source: line ends become
// blanks, so the text cannot leave the comment.
TXString CommentText(const TXString& text);
// Names of the reference go into generated C and C++ as they are: only
// identifiers can.
bool IsCIdentifier(const TXString& text);
// The text one parameter mode adds to a registration or dispatch line.
TXString DefinitionModeText(int32_t mode);

}  // namespace YSFR::Data

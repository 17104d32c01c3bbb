// Maintenance imports from older references: the Japanese texts and
// category names of an exported table of the old Japanese reference, the
// notes of an exported notes table, and the wiki page skeleton of one SDK
// method. The tables are HTML read as XML by the host's service (no
// document type, no entities), rows "TR" of "BODY/TABLE".
#pragma once

#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "scriptreference/ItemsProvider.h"

namespace YSFR::Data {

struct SSdkMethod {
  TXString Name, Declaration;
};

class CLegacyImport {
 public:
  CLegacyImport() = default;
  virtual ~CLegacyImport() = default;

  // The tables of the host's folder 9; the From forms read a given file
  // (they take over its reference).
  void ImportJapaneseTexts(CItemsProvider& database);
  void ImportNotes(CItemsProvider& database);
  void ImportJapaneseTextsFrom(CItemsProvider& database, Yardlow::Filing::IFileIdentifier* file);
  void ImportNotesFrom(CItemsProvider& database, Yardlow::Filing::IFileIdentifier* file);

  // Takes over a reference to the cell the caller holds for it.
  static void ReadCellTable(Yardlow::Filing::IXMLFileNode* cell, std::vector<TXString>& out);
  static void HtmlToWikiText(TXString& text);
  static TXString BuildParametersSection(const SSdkMethod& method);
  static TXString BuildSdkWikiPage(const SSdkMethod& method);
};

// A text made only of "[[BR]]" markers (any case) is cleared; any other
// text is left as it is.
void ClearBreakOnlyText(TXString& text);

}  // namespace YSFR::Data

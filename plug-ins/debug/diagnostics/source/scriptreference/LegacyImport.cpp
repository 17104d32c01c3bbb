/*
 * Brings texts from exported HTML tables into the reference database and builds wiki page text
 * from SDK method declarations. Both table imports go the same way: a file in the host's folder is
 * named, its rows are collected, row 0 is passed over as the header, and cells are picked by fixed
 * column numbers. References to files and cells are consumed by the function that receives them,
 * so a caller that wants to keep one must add its own. The wiki builders share one escaping
 * routine and touch neither files nor the database.
 */
#include "scriptreference/LegacyImport.h"

#include "HostQuery.h"
#include "scriptreference/XmlNodes.h"

namespace YSFR::Data {

using namespace Yardlow::Filing;

namespace {

constexpr int32_t kTablesFolder = 9;
constexpr uint32_t kJapanese = 72;
const TXString kCRLF("\r\n");
TXString T(const char* text) { return TXString(text); }

using Node = Xml::Node;

// The rows of BODY/TABLE, the header row first; false when the file cannot
// be read or has no table.
bool ReadRows(IFileIdentifier* file, std::vector<Node>& rows) {
  // Cleared before anything can fail, so a caller that ignores the result, as ImportNotesFrom
  // does, sees no rows instead of old ones.
  rows.clear();
  // The file comes with a reference of its own, and the root node is handed
  // out counted: both are taken over, not shared.
  YCOMPtr<IFileIdentifier> owned;
  // Attached before the first check, so the file's reference is given back on every return below.
  // A null file, as TableFile yields on failure, is caught by the next test.
  owned.Attach(file);
  auto xml = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!owned || !xml || xml->ReadFile(owned.Get()) != 0) return false;
  Node root;
  if (xml->GetRootNode(&root) != 0 || !root) return false;
  Node table = Xml::Child(Xml::Child(root, T("BODY")), T("TABLE"));
  if (!table) return false;
  // Only direct children of TABLE are looked at, so the rows of a table nested in a cell do not
  // mix with these.
  for (Node row = Xml::FirstChild(table); row; row = Xml::NextSibling(row))
    if (Xml::NameOf(row).EqualNoCase(T("TR"))) rows.push_back(row);
  return true;
}

// The cells of one name in a row, in order.
std::vector<Node> Cells(const Node& row, const char* name) {
  std::vector<Node> cells;
  for (Node cell = Xml::FirstChild(row); cell; cell = Xml::NextSibling(cell))
    if (Xml::NameOf(cell).EqualNoCase(T(name))) cells.push_back(cell);
  return cells;
}

// A row shorter than expected gives an empty text for the absent cell, so callers can ask for a
// column without checking the row's length.
TXString Text(const std::vector<Node>& cells, size_t index) {
  TXString value;
  if (index < cells.size()) cells[index]->GetNodeValue(value);
  return value;
}

YCOMPtr<IFileIdentifier> TableFile(const char* name) {
  auto file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file || file->SetInStandardFolder(kTablesFolder, true, T(name)) != 0) return {};
  return file;
}

}  // namespace

// The markers are removed from a copy, because a text with other content must keep its own:
// "[[BR]][[BR]]" is cleared, while "[[BR]]note" stays whole.
void ClearBreakOnlyText(TXString& text) {
  TXString copy = text;
  copy.Replace(T("[[BR]]"), TXString(), true);
  if (copy.IsEmpty()) text.Clear();
}

void CLegacyImport::ReadCellTable(IXMLFileNode* cell, std::vector<TXString>& out) {
  out.clear();
  if (!cell) return;
  Node owned;
  // Attached ahead of the search for the table, so the early return for a cell without one still
  // releases the reference.
  owned.Attach(cell);  // the caller's reference
  Node row = Xml::Child(Xml::Child(owned, T("TABLE")), T("TR"));
  if (!row) return;
  // A TD without text still adds an entry: position p in the list stands for parameter p of the
  // item, and dropping one would shift all that follow.
  for (const Node& td : Cells(row, "TD")) {
    TXString value;
    td->GetNodeValue(value);
    out.push_back(value);
  }
}

void CLegacyImport::ImportJapaneseTexts(CItemsProvider& database) {
  ImportJapaneseTextsFrom(database, TableFile("YD13YSLibJapanDB.Cleared.txt").Detach());
}

void CLegacyImport::ImportNotes(CItemsProvider& database) {
  ImportNotesFrom(database, TableFile("ys.14YSNotes.cleared.txt").Detach());
}

void CLegacyImport::ImportJapaneseTextsFrom(CItemsProvider& database, IFileIdentifier* file) {
  std::vector<Node> rows;
  if (!ReadRows(file, rows)) return;
  // Comes after the rows are read, so an unreadable table leaves the locale as it was. On success
  // the database stays in Japanese when the import ends.
  database.SetLocale(kJapanese);
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<Node> cells = Cells(rows[r], "TD");
    // Column 32 holds the function name that ties a row to an item. Rows without a name, or with
    // one the database does not have, are skipped; no item is added here.
    const TXString name = Text(cells, 32);
    if (name.IsEmpty()) continue;
    const int64_t index = database.FindItem(name);
    if (index < 0) continue;
    // A copy is edited and handed back through SetItem at the end of the row.
    CItemData item = database.GetItem(size_t(index));
    std::vector<TXString> params;
    // Column 45 holds a nested table of parameter texts. The extra AddRef pays for the reference
    // ReadCellTable releases; without it the pointer kept in cells would be released once too
    // often. A shorter row leaves params empty.
    if (cells.size() > 45) {
      cells[45]->AddRef();
      ReadCellTable(cells[45].Get(), params);
    }
    TXString description = Text(cells, 8), result = Text(cells, 38), category = Text(cells, 3);
    ClearBreakOnlyText(description);
    ClearBreakOnlyText(result);
    ClearBreakOnlyText(category);
    // Column 2 names the category and column 3 gives its Japanese text. Several rows may carry the
    // same category; the last text that is not empty stays.
    if (!category.IsEmpty())
      database.GetLocalesManager().SetClassText(int32_t(kJapanese), Text(cells, 2), category);
    item.SetDescription(description);
    item.SetResult(result);
    // Stops at the shorter of the two lists: with three parameters and two texts the third
    // parameter is untouched. An empty text also leaves the present description in place, unlike
    // the description and result above, which are set even when empty.
    for (size_t p = 0; p < item.GetParamCount() && p < params.size(); ++p) {
      TXString text = params[p];
      ClearBreakOnlyText(text);
      if (text.IsEmpty()) continue;
      CItemParam param = item.GetParam(p);
      param.Desc = text;
      item.SetParam(p, param);
    }
    database.SetItem(size_t(index), item);
  }
}

void CLegacyImport::ImportNotesFrom(CItemsProvider& database, IFileIdentifier* file) {
  std::vector<Node> rows;
  ReadRows(file, rows);
  for (size_t r = 1; r < rows.size(); ++r) {
    const std::vector<Node> cells = Cells(rows[r], "TD");
    const TXString tag = Text(cells, 0);
    if (tag.IsEmpty()) continue;
    TXString text = Text(cells, 1), comment = Text(cells, 3);
    if (text.EqualNoCase(T("[{BR]]"))) text.Clear();
    if (comment.EqualNoCase(T("[{BR]]"))) comment.Clear();
    // Drops two characters at each end, so "{{abc}}", 7 long, gives the 3 from position 2: "abc".
    // The length test keeps the subtraction from going below zero.
    if (text.GetLength() >= 4 && text.Left(2) == T("{{")) text = text.Mid(2, text.GetLength() - 4);
    NotesMap& notes = database.GetNotes();
    // A tag already in the database keeps its note, and of several rows with one tag the first
    // counts, so running the import again changes no existing note.
    if (notes.count(tag) == 0) notes.emplace(tag, CNoteData{tag, text, comment});
  }
}

// The order matters. Breaks and "&nbsp;" are turned into plain characters before their "<" and "&"
// would be escaped, and "&" goes before the other signs so that the entities added for them are
// not escaped again. A second call on the same text would turn "&lt;" into "&amp;lt;", so each
// text must pass through once.
void CLegacyImport::HtmlToWikiText(TXString& text) {
  for (const char* br : {"<br>", "<Br>", "<bR>", "<BR>"}) text.Replace(T(br), kCRLF);
  text.Replace(T("&nbsp;"), T(" "));
  text.Replace(T("&"), T("&amp;"));
  text.Replace(T("<"), T("&lt;"));
  text.Replace(T(">"), T("&gt;"));
  text.Replace(T("\""), T("&quot;"));
}

TXString CLegacyImport::BuildParametersSection(const SSdkMethod& method) {
  // The first "(" and the last ")" bound the list, so parentheses inside a parameter stay part of
  // it. For "f(int32_t a)" they are at 1 and 11, and the 9 characters from 2 are "int32_t a".
  // Without such a pair the section is empty.
  const int64_t open = method.Declaration.Find(u'(');
  const int64_t close = method.Declaration.ReverseFind(u')');
  if (open < 0 || close < 0 || close < open) return TXString();
  const TXString list = method.Declaration.Mid(size_t(open) + 1, size_t(close - open - 1)) + T(",");
  TXString lines;
  for (TXString piece : SplitParts(list, T(","))) {
    piece.Trim();
    TXString type, name;
    // "int32_t id" splits at its blank into type and name; a piece without a blank is taken as a
    // name with no type.
    const int64_t blank = piece.Find(u' ');
    if (blank < 0) {
      name = piece;
    } else {
      type = piece.Left(size_t(blank));
      name = piece.Mid(size_t(blank) + 1);
    }
    type.Trim();
    name.Trim();
    TXString desc;
    HtmlToWikiText(name);
    HtmlToWikiText(type);
    HtmlToWikiText(desc);
    TXString line = T("&lt;line&gt;\r\n%NAME%\r\n%TYPE%\r\n%DESC%\r\n&lt;/line&gt;\r\n");
    line.Replace(T("%NAME%"), name);
    line.Replace(T("%TYPE%"), type);
    line.Replace(T("%DESC%"), desc);
    lines += line;
  }
  if (lines.IsEmpty()) return TXString();
  TXString section = TXString(u'-', 107) +
                     T("\r\n&lt;params&gt;\r\n&lt;lineList ident=1&gt;\r\n%LINES%&lt;/lineList&gt;\r\n&lt;/params&gt;\r\n\r\n");
  section.Replace(T("%LINES%"), lines);
  return section;
}

TXString CLegacyImport::BuildSdkWikiPage(const SSdkMethod& method) {
  const TXString sep(u'-', 107);
  std::vector<TXString> lines = {T("  <page>"),
                                 T("    <title>YCOM:Yardlow:ISDK::%NAME%</title>"),
                                 T("    <revision>"),
                                 T("\t   <timestamp>2008-08-13T18:29:07Z</timestamp>"),
                                 T("      <text>__TOC__"),
                                 T("&lt;ydDoc&gt;"), TXString(), sep,
                                 T("&lt;desc&gt;"), T("namespace &lt;code&gt;Yardlow&lt;/code&gt;"), TXString(),
                                 T("Member of [[YCOM:Yardlow:ISDK]]"), TXString(), T("%INFO%"), T("&lt;/desc&gt;"),
                                 TXString(), sep,
                                 T("&lt;def&gt;"), T("&lt;funcDef lang=&quot;cpp&quot;&gt;"), T("%DEF%"),
                                 T("&lt;/funcDef&gt;"), T("&lt;/def&gt;"), TXString(),
                                 T("%PARAMETERS%"), sep,
                                 T("&lt;return&gt;"), T("Returns ..."), T("&lt;/return&gt;"), TXString(), sep,
                                 T("&lt;remark&gt;"), T("%REMARKS%"), T("&lt;/remark&gt;"), TXString(), sep,
                                 T("&lt;sample&gt;"), T("%EXAMPLE%"), T("&lt;/sample&gt;"), TXString(), sep,
                                 T("&lt;version&gt;"), T("Availability: from Yardlow 2009"), T("&lt;/version&gt;"),
                                 TXString(), sep,
                                 T("&lt;seeAlso&gt;"), T("&lt;/seeAlso&gt;"), TXString(), T("&lt;/ydDoc&gt;"), TXString(),
                                 T("[[Category:YCOM:Yardlow:ISDK|%NAME%]]"),
                                 T("[[Category:YCOM:Yardlow:ISDK(Unspecified)|%NAME%]]</text>"),
                                 T("    </revision>"), T("  </page>"), TXString(), TXString()};
  TXString page;
  // Line ends go between the lines and not after the last, so the two empty strings closing the
  // list make the page end in two line ends after "</page>".
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) page += kCRLF;
    page += lines[i];
  }
  // Escaped in a copy: BuildParametersSection gets the method with its raw declaration and escapes
  // each piece itself, so passing it the escaped text would escape twice.
  TXString def = method.Declaration;
  HtmlToWikiText(def);
  // The name goes into the page's XML (its title) as well as its text: put
  // in as it is, a name holding "&", "<" or a quote would leave the page
  // ill-formed for any reader, so it is escaped as the declaration is.
  TXString name = method.Name;
  HtmlToWikiText(name);
  // One pass over the template: a filled text is never read again as a
  // placeholder, whatever the declaration holds.
  const std::pair<const char*, TXString> values[] = {{"%NAME%", name},      {"%INFO%", T("?")},
                                                     {"%DEF%", def},        {"%PARAMETERS%", BuildParametersSection(method)},
                                                     {"%REMARKS%", TXString()}, {"%EXAMPLE%", TXString()}};
  TXString out;
  // Each step either puts in a value and jumps over its placeholder, or copies one character.
  // "%NAME%" is met three times, in the title and the two category links.
  for (size_t i = 0; i < page.GetLength();) {
    bool filled = false;
    for (const auto& [key, value] : values) {
      const TXString k(key);
      if (page.Mid(i, k.GetLength()) == k) {
        out += value;
        i += k.GetLength();
        filled = true;
        break;
      }
    }
    if (!filled) out += page.GetAt(i++);
  }
  return out;
}

}  // namespace YSFR::Data

// The wiki side of the reference: the MediaWiki import file of chosen
// functions, the category table, the synonyms file of the site's search and
// the table of obsolete names.
#include <array>
#include <chrono>
#include <ctime>
#include <cwctype>

#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostQuery.h"
#include "scriptreference/ReferenceDialogs.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

using namespace Yardlow::Filing;

namespace {

const TXString kCRLF("\r\n");
TXString T(const char* text) { return TXString(text); }
// WriteWikiXML relies on this filter when it writes PROCEDURE for whatever is not type 1: only
// types 0 and 1 get past it.
bool Exported(const CItemData& item) { return item.GetImplemented() && (item.GetType() == 0 || item.GetType() == 1); }

// Null when the dialog service is missing, the dialog returns anything but 0, or no file comes
// back. The callers then return before they open or sort anything.
YCOMPtr<IFileIdentifier> ChooseSaveFile(const char* title, const char* name, const char* extension,
                                        const char* label) {
  auto chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return {};
  chooser->SetTitle(T(title));
  chooser->SetDefaultFileName(T(name));
  chooser->AddFilter(T(extension), T(label));
  chooser->EndFilters();
  if (chooser->RunSaveDialog() != 0) return {};
  IFileIdentifier* chosen = nullptr;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return {};
  YCOMPtr<IFileIdentifier> file;
  file.Attach(chosen);  // handed out counted
  return file;
}

}  // namespace

// gmtime_r gives UTC, which the closing Z states. The tm fields count years from 1900 and months
// from 0, so tm_year 124 with tm_mon 0 prints as 2024-01.
TXString GetWikiTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  CFormatString text{T("<timestamp>%.4d-%.2d-%.2dT%.2d:%.2d:%.2dZ</timestamp>")};
  text << utc.tm_year + 1900 << utc.tm_mon + 1 << utc.tm_mday << utc.tm_hour << utc.tm_min << utc.tm_sec;
  return text.Format();
}

// Cuts a name where a capital or an underscore starts a new word; s is the start of the term being
// collected and e the position after its end. Names shorter than two characters give no terms.
std::vector<TXString> SynonymTerms(const TXString& name) {
  std::vector<TXString> terms;
  const size_t n = name.GetLength();
  if (n < 2) return terms;
  size_t s = 0;
  auto upper = [](char16_t c) { return std::iswupper(wint_t(c)) != 0; };
  auto digit = [](char16_t c) { return std::iswdigit(wint_t(c)) != 0; };
  for (size_t k = 1; k < n; ++k) {
    const char16_t c = name.GetAt(k);
    const bool last = k == n - 1;
    if (!(upper(c) || c == u'_' || last)) continue;
    // A capital right after a digit starts no term of its own: Get2DPt gives Get2D and Pt.
    if (digit(name.GetAt(k - 1))) continue;
    // Within a run of capitals only the last one, followed by something other than a capital or
    // underscore, starts a term. GetXMLNode passes over X, M and L, cuts at N and gives GetXML and
    // Node.
    if (c != u'_' && !last && (upper(name.GetAt(k + 1)) || name.GetAt(k + 1) == u'_')) continue;
    // At the last character the term runs to the end of the name; any other cut leaves the
    // character at k to the next term.
    const size_t e = last ? n : k;
    // A piece of one character is not stored and s stays where it is, so the letter joins what
    // follows: AName remains one term.
    if (e - s >= 2) {
      terms.push_back(name.Mid(s, e - s));
      // The underscore itself belongs to neither side: Get_Name gives Get and Name.
      s = c == u'_' ? e + 1 : e;
    }
  }
  return terms;
}

// Writes one wiki page per chosen item. The documentation tags inside a page must reach the wiki
// as plain text of the XML element, so each block is built with raw tags and escaped as a whole
// when it is written. The database is sorted in place, and the reference to the file passes on to
// the writer.
void CYSExport::WriteWikiXML(CItemsProvider& database, IFileIdentifier*& file, const std::vector<TXString>& selection) {
  const bool localised = database.GetLocale() != 0;
  const LocaleTableEntry* row = localised ? CLocalesManager::FindLocale(int32_t(database.GetLocale())) : nullptr;
  // Stays empty for locale 0 and for a locale without a table row; the page title and location
  // line then carry no language suffix.
  const TXString code = row ? TXString(row->Code) : TXString();
  // Taken once, so that all pages of one file carry the same revision time.
  const TXString timestamp = GetWikiTimestamp();
  // The locale's labels: [3] "is obsolete as of", [4] "Availability: from",
  // [5] "YS Functions:".
  const std::array<TXString, 6> labels =
      database.GetLocalesManager().GetLocaleInfo(int32_t(database.GetLocale()));
  // Falls back label by label: a locale that lacks one text still uses its others.
  auto label = [&](size_t i, const char* fallback) {
    return localised && !labels[i].IsEmpty() ? labels[i] : T(fallback);
  };
  database.Sort(kSortByCategoryAndName);
  CStdFileWrapper w;
  w.Open(file, 0);
  w.WriteLine(T("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"));
  w.WriteLine(T("<mediawiki xmlns=\"http://www.mediawiki.org/xml/export-0.3/\" "
                "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                "xsi:schemaLocation=\"http://www.mediawiki.org/xml/export-0.3/ "
                "http://www.mediawiki.org/xml/export-0.3.xsd\" version=\"0.3\" xml:lang=\"en\">"));
  const TXString separator(u'-', 107);
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!Exported(item) || !IsSelectedItem(selection, item)) continue;
    // The item's text is escaped here and again with its block, once for the wiki markup and once
    // for the XML around it. Links are expanded between the two, so that the first escape does not
    // touch the markup they bring.
    auto prepare = [&](const TXString& text) { return ExpandDocLinks(database, item, EscapeHTML(text), true, true); };
    // A missing translation falls back to the item's own text, so a localised page does not lose
    // the section.
    auto pick = [&](const TXString& own, const TXString& local) {
      return localised && !local.IsEmpty() ? local : own;
    };
    // For lines written without a further escape, the title and the categories. The blocks below
    // use the raw GetName instead, since this one would be escaped twice there.
    const TXString name = EscapeHTML(item.GetName());
    w.WriteLine(T("  <page>"));
    w.WriteLine(T("    <title>YS:") + name + (code.IsEmpty() ? TXString() : T("/") + EscapeHTML(code)) + T("</title>"));
    w.WriteLine(T("    <revision>"));
    w.WriteLine(timestamp);
    w.WriteLine(T("      <text>"));
    w.WriteLine(code.IsEmpty() ? T("{{LocationMain|category=LocationYS|specific=}}")
                               : T("{{LocationMain|category=LocationYS/") + EscapeHTML(code) + T("|specific=}}"));
    w.WriteLine(T("__TOC__"));
    w.WriteLine(T("&lt;ydDoc&gt;"));
    // No line is open after WriteLine, so this yields a blank line.
    w.EndLine();
    const TXString description = pick(item.GetOwnDescription(), item.GetDescription());
    if (!description.IsEmpty())
      w.WriteLine(EscapeHTML(separator + kCRLF + T("<desc>") + kCRLF + prepare(description) + T("</desc>") + kCRLF));
    // Holds the same routine twice, as a script declaration and as a Python def. Names and types
    // go in raw because the finished text is escaped once at the end.
    TXString def = separator + kCRLF + T("<def>") + kCRLF + T("<funcDef lang=\"ys\">") + kCRLF +
                   (item.GetType() == 1 ? T("FUNCTION ") : T("PROCEDURE ")) + item.GetName();
    if (item.GetParamCount() > 0) {
      def += "(";
      for (size_t p = 0; p < item.GetParamCount(); ++p) {
        const CItemParam& param = item.GetParamAt(p);
        if (p > 0) def += "; ";
        def += (IsOutputMode(param.Type) ? T("VAR ") : TXString()) + param.Name + T(":") +
               GetModeTypeText(param.Type, false);
      }
      def += ")";
    }
    if (item.GetType() == 1) def += T(" : ") + item.GetReturnType();
    TXString result;
    // The call also fills result, so it stands as a statement of its own before the text below
    // reads result. An empty result is written as "return None".
    const TXString arguments = GetCallSignature(item, result);
    def += T(";") + kCRLF + T("</funcDef>") + kCRLF + T("<funcDef lang=\"py\">") + kCRLF + T("def ys.") +
           item.GetName() + T("(") + arguments + T("):") + kCRLF + T("    return ") +
           (result.IsEmpty() ? T("None") : result) + kCRLF + T("</funcDef>") + kCRLF + T("</def>") + kCRLF;
    w.WriteLine(EscapeHTML(def));
    if (item.GetParamCount() > 0) {
      TXString params = separator + kCRLF + T("<params>") + kCRLF + T("<lineList ident=1>") + kCRLF;
      for (size_t p = 0; p < item.GetParamCount(); ++p) {
        const CItemParam& param = item.GetParamAt(p);
        // GetParamAt supplies the parameter's own description and GetParam the translated one; the
        // index p pairs them.
        params += T("<line>") + kCRLF + param.Name + kCRLF + GetModeTypeText(param.Type, false) + kCRLF +
                  prepare(pick(param.Desc, item.GetParam(p).Desc)) + kCRLF + T("</line>") + kCRLF;
      }
      params += T("</lineList>") + kCRLF + T("</params>") + kCRLF;
      w.WriteLine(EscapeHTML(params));
    }
    const TXString resultText = pick(item.GetOwnResult(), item.GetResult());
    if (!resultText.IsEmpty())
      w.WriteLine(EscapeHTML(separator + kCRLF + T("<return>") + kCRLF + prepare(resultText) + T("</return>") + kCRLF));
    // The remark, sample and seeAlso tags are written even with nothing between them, while desc,
    // params and return are left out when empty.
    TXString remark = separator + kCRLF + T("<remark>");
    // Comments are taken only for the unlocalised pages, as no translated text is picked for them
    // here.
    if (!localised && !item.GetComments().IsEmpty()) {
      TXString comments = prepare(item.GetComments());
      remark += kCRLF + comments.Trim();
    }
    w.WriteLine(EscapeHTML(remark + T("</remark>") + kCRLF));
    TXString sample = separator + kCRLF + T("<sample>");
    if (!item.GetExample().IsEmpty()) {
      TXString example = prepare(item.GetExample());
      example.Replace(T("<BR>"), TXString());
      sample += kCRLF + T("<code lang='ys'>") + kCRLF + example + T("</code>") + kCRLF;
    }
    w.WriteLine(EscapeHTML(sample + T("</sample>") + kCRLF));
    TXString see = separator + kCRLF + T("<seeAlso>");
    if (!item.GetSeeAlso().IsEmpty()) {
      see += kCRLF + label(5, "YS Functions:") + kCRLF;
      bool first = true;
      // Commas and semicolons both separate names: "A, B;C" gives three links, the second and
      // third preceded by a bar.
      for (TXString part : SplitParts(item.GetSeeAlso(), T(",;"))) {
        if (!first) see += "| ";
        first = false;
        see += T("[[YS:") + part.Trim() + T("]] ") + kCRLF;
      }
    }
    w.WriteLine(EscapeHTML(see + T("</seeAlso>") + kCRLF));
    TXString version = separator + kCRLF + T("<version>") + kCRLF;
    if (!item.GetOldVersion().IsEmpty())
      version += item.GetName() + T(" ") + label(3, "is obsolete as of") + T(" ") +
                 GetProductVersionText(item.GetOldVersion()) + T("<P>") +
                 kCRLF + kCRLF + kCRLF;
    version += label(4, "Availability: from") + T(" ") + GetProductVersionText(item.GetVersion()) + kCRLF + kCRLF +
               T("</version>") +
               kCRLF;
    w.WriteLine(EscapeHTML(version));
    w.WriteLine(T("&lt;/ydDoc&gt;"));
    // The text after the bar is MediaWiki's sort key: it files the page under the routine's name
    // instead of under the "YS:" that its title begins with. The page joins the general category
    // and that of its own group.
    w.WriteLine(kCRLF + T("[[Category:YS Function Reference|") + name + T("]]") + kCRLF +
                T("[[Category:YS Function Reference:") + EscapeHTML(item.GetCategory()) + T("|") + name + T("]]") +
                kCRLF + kCRLF);
    w.WriteLine(T("      </text>"));
    w.WriteLine(T("    </revision>"));
    w.WriteLine(T("  </page>"));
  }
  w.WriteLine(T("</mediawiki>"));
  w.Close();
}

void CYSExport::ExportWikiXML(CItemsProvider& database, const std::vector<TXString>& selection) {
  fMessages.clear();
  YCOMPtr<IFileIdentifier> file = ChooseSaveFile("Export WIKI pages", "ys.wiki.xml", "xml", "XML file");
  if (!file) return;
  // WriteWikiXML sorts what it is given, so it works on a copy and the editor's list keeps its
  // order.
  CItemsProvider copy(database);
  // Detach hands over the counted reference that Open releases; if file kept it as well, it would
  // be released twice.
  IFileIdentifier* id = file.Detach();
  WriteWikiXML(copy, id, selection);
}

// These three sort the database they are given, the editor's own, in place;
// the editor reads its list and its shown item again afterwards.
void CYSExport::ExportCategoryTables(CItemsProvider& database, const std::vector<TXString>& selection) {
  database.Sort(kSortByCategory);
  // The messages are not cleared first, so the table stands alone only on an exporter that holds
  // none yet.
  fMessages.push_back(T("<listCategoryTable indent=\"1\" cols=\"4\">"));
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!Exported(item) || !IsSelectedItem(selection, item)) continue;
    fMessages.push_back(T("[[") + EscapeHTML(item.GetCategory()) + T("|YS:") + item.GetName() + T("|") +
                        item.GetName() + T("]]"));
  }
  fMessages.push_back(T("</listCategoryTable>"));
}

void CYSExport::ExportSynonyms(CItemsProvider& database, const std::vector<TXString>& selection) {
  YCOMPtr<IFileIdentifier> file = ChooseSaveFile("Save File", "synonyms", "xml", "xml format");
  if (!file) return;
  CStdFileWrapper w;
  IFileIdentifier* id = file.Detach();
  w.Open(id, 0);
  w.WriteLine(T("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"));
  database.Sort(kSortByCategory);
  // The entries are collected before anything is written after the XML line, because the opening
  // element ahead of them states their number.
  TXString entries;
  int count = 0;
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!Exported(item) || !IsSelectedItem(selection, item)) continue;
    for (const TXString& term : SynonymTerms(item.GetName())) {
      // One entry per term, each naming the full routine: GetSymbolName adds three, for Get,
      // Symbol and Name, and raises count by 3.
      CFormatString entry{T("<Synonym term=\"%s\">\n<Variant>%s</Variant>\n</Synonym>\n")};
      entry << EscapeHTML(term) << EscapeHTML(item.GetName());
      entries += entry.Format();
      ++count;
    }
  }
  CFormatString head{T("<Synonyms start=\"0\" num=\"%d\" total=\"%d\">")};
  // The file holds the whole list, so the number given and the total are the same.
  head << count << count;
  w.WriteLine(head.Format());
  w.WriteLine(entries);
  w.WriteLine(T("</Synonyms>"));
  w.Close();
}

// Builds a square table with a column and a row for each distinct old version; a version's items
// stand in the cell where its row and column meet.
std::vector<TXString> CYSExport::ObsoleteVersionsTable(CItemsProvider& database) {
  // Versions become columns in the order they are first met, so this sort decides the column
  // order.
  database.Sort(kSortByOldVersion);
  std::vector<TXString> versions;
  // Runs parallel to versions, index for index. The pointers refer to items inside the database,
  // which must not be sorted or changed until the lines are built.
  std::vector<std::vector<const CItemData*>> items;
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!Exported(item) || item.GetOldVersion().IsEmpty()) continue;
    size_t at = 0;
    while (at < versions.size() && !versions[at].EqualNoCase(item.GetOldVersion())) ++at;
    if (at == versions.size()) {
      versions.push_back(item.GetOldVersion());
      items.emplace_back();
    }
    items[at].push_back(&item);
  }
  std::vector<TXString> lines;
  for (const char* l : {"<div id=\"location-source\">", ".Yardlow Scripting|Scripting", "..Python|Python Scripting",
                        "..Yardscript|Yardscript", "..YS:Function Reference|Function Reference",
                        "..YS:Function_Reference_Appendix|Appendix", "</div>", "<div class=\"rightmenu\">", "__TOC__",
                        "</div>", "", "Label:<br/>",
                        "<font color=black><b>1</b></font> - No Warning or Error Generated<br/>",
                        "<font color=red><b>2</b></font> - Generate a Warning<br/>",
                        "<font color=darkred><b>3</b></font> - Generate an Error<br/>", "<br/>",
                        "Table of obsolete versions:<br/>", "{| border=1"})
    lines.push_back(T(l));
  // One exclamation mark opens the header row and double ones part its cells: versions A, B and C
  // give "! A !! B !! C".
  TXString header("! ");
  for (size_t v = 0; v < versions.size(); ++v) {
    if (v > 0) header += " !! ";
    header += GetProductVersionText(versions[v]);
  }
  lines.push_back(header);
  for (size_t v = 0; v < versions.size(); ++v) {
    lines.push_back(T("|-"));
    lines.push_back(T("|"));
    // The bar above opens the first cell and each separator moves on by one. With three versions,
    // the row for v = 1 gets one separator before its items and one after, which puts them in the
    // second cell.
    for (size_t k = 0; k < v; ++k) lines.push_back(T(" || "));
    for (const CItemData* item : items[v]) {
      // The printed figure follows the legend above, one higher than the mode: mode 1 shows 2, a
      // warning, and mode 2 shows 3, an error. Other modes show 1.
      const char* mark = item->GetMode() == 1   ? "<font color=red><b>2</b></font>"
                         : item->GetMode() == 2 ? "<font color=darkred><b>3</b></font>"
                                                : "<font color=black><b>1</b></font>";
      CFormatString line{T("[[YS:%s|%s]] <sup>%s</sup><br/>")};
      line << item->GetName() << item->GetName() << T(mark);
      lines.push_back(line.Format());
    }
    // Fills up the row, so that each one has as many cells as the header.
    for (size_t k = v + 1; k < versions.size(); ++k) lines.push_back(T(" || "));
  }
  lines.push_back(T("|}"));
  return lines;
}

void CYSExport::ShowObsoleteVersionsTable(CItemsProvider& database) {
  YSFR::UI::CInfoDialog dialog(T("YS Export Wiki Obsolete Table"), ObsoleteVersionsTable(database));
  dialog.RunDialogLayout(T("YSExportWikiObsoleteTable"));
}

}  // namespace YSFR::Data

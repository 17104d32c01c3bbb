// The HTML reference's function pages: one page per category, one entry
// per function with its declaration, Python form and documentation.
#include <array>

#include "CFormatString.h"
#include "HostQuery.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

using namespace Yardlow::Filing;

namespace {

// The helpers below end each Line with carriage return and line feed, so the HTML strings built in
// pieces keep the same breaks whichever helper wrote them.
const TXString kCRLF("\r\n");
TXString T(const char* text) { return TXString(text); }
TXString Line(const char* text) { return TXString(text) + kCRLF; }
// Leaves the FONT element open; whoever adds this must write the matching closing tag, as
// WriteFunctionTitle does.
TXString Font() { return T("<FONT ") + T(kFontFace) + T(">"); }

// Only implemented items of type 0 (procedure) or 1 (function) get an entry; WriteFunctionPages
// skips the others before it looks at their category, so they cannot open a page either.
bool Exported(const CItemData& item) { return item.GetImplemented() && (item.GetType() == 0 || item.GetType() == 1); }

int32_t ModeOf(const char* name) { return FindMode(TXString(name), 0); }

}  // namespace

// Formats one "name: type" pair in one of two layouts. With rows it fills table cells, and more
// adds the semicolon that separates it from the next pair. Without rows it writes a single inline
// piece that ends with its own closing parenthesis, and more has no effect. The name must already
// be escaped, because it goes into the markup as it is.
TXString CYSExport::FormatDeclarationEntry(const TXString& name, int32_t mode, bool rows, bool continues, bool more) {
  TXString out;
  if (rows) {
    // The first pair shares the row in which WriteFunctionEntry has already put the opening
    // parenthesis cell, so only later pairs open a row, with a blank cell in that column to keep
    // the names aligned.
    if (continues) out += Line("<TR><td valign=\"bottom\"><FONT size=\"4\">&nbsp;</font></td>");
    out += IsOutputMode(mode) ? Line("<td valign=\"bottom\"><font size=\"4\" color=\"#800000\">VAR&nbsp;</font></td>")
                              : Line("<td valign=\"bottom\"><font size=\"4\" color=\"#800000\">&nbsp;</font></td>");
    out += T("<td align=\"right\" valign=\"bottom\"><FONT size=\"4\">") + name + T("</font></td>") + kCRLF;
    out += T("<td valign=\"bottom\"><FONT size=\"4\">:<font  color=\"#800000\">") + GetModeTypeText(mode, true) +
           T("</font></font>") + (more ? T("<FONT size=\"4\">;</font>") : TXString()) + T("</td>") + kCRLF;
    out += Line("</TR>");
    return out;
  }
  // In the inline layout continues decides whether the opening parenthesis is written, while the
  // closing one below is unconditional; the single-parameter call therefore passes true.
  if (continues) out += "<FONT size=\"4\">(&nbsp;";
  if (IsOutputMode(mode)) out += "<font color=\"#800000\">VAR&nbsp;</font>";
  out += name + T(":<font color=\"#800000\">") + GetModeTypeText(mode, false) + T("</font>&nbsp;)</font>") + kCRLF;
  return out;
}

// The parameter name is the reference's text, escaped as on the whole page
// (see WriteFunctionEntry).
TXString CYSExport::FormatDeclarationParam(const CItemParam& param, bool rows, bool continues, bool more) {
  // Escaped once here, before the suffixes are added; they are plain letters and need no escaping.
  const TXString name = EscapeHTML(param.Name);
  // A colour or point parameter is shown as the separate numbers the script passes. A d3PtMode
  // parameter "p" becomes pX, pY and pZ of realMode, while a d3PtVarMode one gets rVarMode for all
  // three. Modes not named below keep their name and type as one entry.
  std::vector<std::pair<TXString, int32_t>> entries;
  const TXString mode = GetModeName(param.Type);
  auto each = [&](std::initializer_list<const char*> suffixes, const char* entryMode) {
    for (const char* s : suffixes) entries.emplace_back(name + T(s), ModeOf(entryMode));
  };
  if (mode == T("colorMode"))
    each({"R", "G", "B"}, "longMode");
  else if (mode == T("tdPtMode"))
    each({"DX", "DY"}, "realMode");
  else if (mode == T("globPtMode"))
    each({"X", "Y"}, "realMode");
  else if (mode == T("globPtVarMode") || mode == T("globPtInOutMode"))
    each({"X", "Y"}, "rVarMode");
  else if (mode == T("d3PtMode"))
    each({"X", "Y", "Z"}, "realMode");
  else if (mode == T("d3PtVarMode"))
    each({"X", "Y", "Z"}, "rVarMode");
  else if (mode == T("ePointMode") || mode == T("ePointVarMode"))
    entries.emplace_back(name, ModeOf("ePointMode"));
  else
    entries.emplace_back(name, param.Type);
  TXString out;
  // Only the first entry takes the caller's continues and only the last takes the caller's more.
  // For pX, pY, pZ with continues false and more true, pX stays in the open row, pY and pZ open
  // their own, and all three end in a semicolon.
  for (size_t i = 0; i < entries.size(); ++i)
    out += FormatDeclarationEntry(entries[i].first, entries[i].second, rows, i == 0 ? continues : true,
                                  i + 1 < entries.size() ? true : more);
  return out;
}

// Splits the text into identifier words and copies everything between them unchanged. The text
// must already be HTML, since nothing but the link target is escaped here; a word holds only
// letters, digits and underscores and so needs no escaping.
TXString CYSExport::LinkExampleText(const PageLinkMap& map, const TXString& text, const TXString& ownName,
                                    const TXString& modernName) {
  auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  TXString out;
  size_t i = 0;
  while (i < text.GetLength()) {
    const char16_t c = text.GetAt(i);
    if (!letter(c)) {
      out += c;
      ++i;
      continue;
    }
    // Digits continue a word but do not start one: "x2" is looked up whole, whereas in "2x" the 2
    // is copied and "x" is looked up alone.
    size_t end = i + 1;
    while (end < text.GetLength() && (letter(text.GetAt(end)) || digit(text.GetAt(end)))) ++end;
    const TXString word = text.Mid(i, end - i);
    i = end;
    // Tested before the link lookup, so the entry's own name, old or modern and in whatever case,
    // turns bold instead of linking to the entry the reader is already in.
    if (word.EqualNoCase(ownName) || (!modernName.IsEmpty() && word.EqualNoCase(modernName))) {
      out += T("<B>") + word + T("</B>");
      continue;
    }
    const TXString link = FindPageLink(map, word);
    // An empty link means the map has no page for the word, which then stays plain text.
    out += link.IsEmpty() ? word : T("<A HREF = \"") + EscapeHTML(link) + T("\">") + word + T("</A>");
  }
  return out;
}

// Takes raw texts and escapes them itself. A caller that passed an escaped name would get it
// escaped twice, with "&" ending up as "&amp;amp;" in the page.
void CYSExport::WriteFunctionTitle(CStdFileWrapper& w, const TXString& name, const TXString& category,
                                   const TXString& version, const TXString& obsoleteLabel, const TXString& oldVersion) {
  w.EndLine();
  w.EndLine();
  w.EndLine();
  // A name cannot close the comment early.
  w.WriteLine(T("<!-- ") + CommentText(name).Replace(T("--"), T("- -")) + T(" -->"));
  w.EndLine();
  w.EndLine();
  const TXString shown = EscapeHTML(name);
  // The anchor carries the escaped function name, so a link whose fragment is that name lands on
  // this title bar. It encloses the whole table and is closed together with it in the last line.
  w.WriteLine(T("<A name = \"") + shown +
              T("\"><br><TABLE BORDER = \"0\" CELLSPACING = \"0\" CELLPADDING = \"6\" WIDTH = \"100%\">"));
  w.WriteLine(T("<TR BGCOLOR = \"#CCCCFF\">"));
  w.WriteLine(T("<TD>") + Font() + T("<FONT size = \"+2\">"));
  w.WriteLine(T("<b>&nbsp;&nbsp;") + shown + T("</b></FONT></FONT></TD>"));
  // The category, the versions and the locale's label are the reference's
  // texts, escaped as on the whole page (see WriteFunctionEntry).
  TXString right = T("<TD align = right>") + Font() + T("<i>") + EscapeHTML(category) + T("&nbsp;");
  // The obsolete label appears only behind a known first version. With an empty version it is left
  // out here, and the Special Notes section of the entry still reports it.
  if (!version.IsEmpty()) {
    right += T("<br>") + EscapeHTML(GetProductVersionText(version));
    if (!oldVersion.IsEmpty())
      right += T(" - ") + EscapeHTML(obsoleteLabel) + T(" ") + EscapeHTML(GetProductVersionText(oldVersion));
  }
  w.WriteLine(right + T("</i></FONT></TD>"));
  w.WriteLine(T("</TR></TABLE></A>"));
}

// Every text of an entry comes from the reference or the locale files (names,
// parameter names, the return type, versions, links made of categories, the
// locale's labels): written as it is, a "<", "&" or quote in one would become
// markup of the page, so each goes in through EscapeHTML.
void CYSExport::WriteFunctionEntry(CStdFileWrapper& w, CItemsProvider& database, const PageLinkMap& map,
                                   const CItemData& item) {
  // Locale 0 stands for the reference without a translation; the localised sections, labels and
  // the third parameter column all depend on this flag.
  const bool localised = database.GetLocale() != 0;
  // The locale's labels: [0] Description, [1] Result, [3] obsolete as of.
  const std::array<TXString, 6> labels =
      database.GetLocalesManager().GetLocaleInfo(int32_t(database.GetLocale()));
  // Falls back to the English text when no locale is active or when the locale file leaves that
  // label empty.
  auto label = [&](size_t i, const char* fallback) { return localised && !labels[i].IsEmpty() ? labels[i] : T(fallback); };
  // The escaped name is for the markup put together in this method; WriteFunctionTitle below gets
  // the raw one because it does its own escaping.
  const TXString name = EscapeHTML(item.GetName());
  // Escaping comes first and link expansion second. In the other order the tags of the expanded
  // links would be escaped too and show up as text.
  auto prepare = [&](const TXString& text) { return ExpandDocLinks(database, item, EscapeHTML(text), true, true); };
  auto prepareDescription = [&](const TXString& text) {
    TXString out = prepare(text);
    out.Replace(T("&lt;I&gt;"), T("<I>"), true);
    out.Replace(T("&lt;/I&gt;"), T("</I>"), true);
    out.Replace(T("&lt;P&gt;"), T("<P>"), true);
    return out;
  };

  WriteFunctionTitle(w, item.GetName(), item.GetCategory(), item.GetVersion(), label(3, "obsolete as of"),
                     item.GetOldVersion());

  // Declaration.
  TXString head = Line("<BLOCKQUOTE>") + Line("<h3>Yardscript Declaration:</h3>") + Line("<BLOCKQUOTE>") +
                  Line("<div align=\"left\"><table border=\"0\">") + Line("<TR>") +
                  Line("<TD align=\"right\" valign=\"top\">") +
                  Line("<TABLE border=\"0\" cellpadding=\"2\"><TR><TD NOWRAP>") +
                  Line("<FONT size=\"4\"><FONT color=\"#800000\">") +
                  (item.GetType() == 1 ? Line("FUNCTION") : Line("PROCEDURE")) +
                  T("</FONT>&nbsp;&nbsp;<STRONG>") + name + T("</STRONG></FONT>") + kCRLF +
                  Line("</TD></TR></TABLE>");
  // Two BLOCKQUOTE elements are open after this. The parameter block closes the inner one and the
  // last line of the method closes the outer one, so the sections in between stay indented.
  w.WriteLine(head);
  w.WriteLine(T("</TD>"));
  w.WriteLine(T("<TD valign=\"top\">"));
  // Leaves a row and its first cell open; the branches below either write on in that cell or close
  // it behind the opening parenthesis.
  TXString params = Line("<TABLE border=\"0\" cellpadding=\"2\">") + Line("<TR><TD valign=\"bottom\">");
  const size_t count = item.GetParamCount();
  // A comma in the expanded name means that the one parameter stands for several values and needs
  // the table. Otherwise the inline layout fits, and it brings both parentheses with it. Without
  // parameters neither branch runs and no parentheses are written.
  if (count == 1 && ExpandParamName(item.GetParamAt(0).Name, item.GetParamAt(0).Type, false).Find(u',') < 0) {
    params += FormatDeclarationParam(item.GetParamAt(0), false, true, false);
  } else if (count > 0) {
    params += Line("<FONT size=\"4\">(</font></td>");
    // The first parameter continues the row begun with the parenthesis, and the last one gets no
    // semicolon.
    for (size_t i = 0; i < count; ++i) params += FormatDeclarationParam(item.GetParamAt(i), true, i > 0, i + 1 < count);
    // The span of 4 matches the cells of a parameter row: parenthesis or blank, VAR, name, type.
    // The cell stays open so that the return type and the final semicolon follow the parenthesis
    // directly.
    params += Line("<tr><td valign=\"bottom\" colspan=\"4\">)");
  }
  if (item.GetType() == 1)
    params += T("<FONT size=\"4\">:<font color=\"#800000\">") + EscapeHTML(item.GetReturnType()) +
              T("</font></font>") + kCRLF;
  params += Line("<FONT size=\"4\">;</font>") + Line("</TD></TR></TABLE>") + Line("</TD></TR>") +
            Line("</font></table></div>") + Line("</BLOCKQUOTE>");
  w.WriteLine(params);

  // Python form.
  TXString result;
  // The call returns the argument list and fills result with the return part; an empty result is
  // shown as None below.
  const TXString arguments = GetCallSignature(item, result);
  TXString row = Line("<TR>") + Line("<TD align=\"right\" valign=\"top\">") +
                 Line("<TABLE border=\"0\" cellpadding=\"2\"><TR><TD NOWRAP>") +
                 Line("<FONT size=\"4\"><FONT color=\"#800000\">") + T("def</FONT>&nbsp;&nbsp;ys.<STRONG>") + name +
                 T("</STRONG></FONT>(") + EscapeHTML(arguments) + T("):") + kCRLF + Line("</TD></TR></TABLE>") +
                 T("</TD>&emsp;&emsp;&emsp;<FONT size=\"4\"><FONT color=\"#800000\">return</FONT></FONT> ") +
                 (result.IsEmpty() ? T("<FONT size=\"4\"><FONT color=\"#800000\">None</FONT></FONT>")
                                   : EscapeHTML(result));
  // Done on the finished row, so that it reaches the arguments and the result alike.
  row.Replace(T("DYNARRAY[]"), T("DYNARRAY"));
  row += Line("</TD></TR></TABLE>") + Line("</TD></TR>") + T("</table>");
  w.WriteLine(Line("<h3>Python:</h3>") + Line("<BLOCKQUOTE>") + Line("<div align=\"left\">") + row +
              Line("</div>") + Line("</BLOCKQUOTE>"));

  if (!item.GetOldVersion().IsEmpty())
    w.WriteLine(Line("<h3>Special Notes:</h3>") + Line("<BLOCKQUOTE>") + name + T(" is obsolete as of ") +
                EscapeHTML(GetProductVersionText(item.GetOldVersion())) + Line("<P>") + Line("</BLOCKQUOTE>"));
  // The localised texts follow the reference's own ones, each written when
  // it has content, also beside an empty own text.
  if (!item.GetOwnDescription().IsEmpty())
    w.WriteLine(Line("<h3>Description:</h3>") + Line("<BLOCKQUOTE>") + prepareDescription(item.GetOwnDescription()) +
                Line("</BLOCKQUOTE>"));
  if (localised && !item.GetDescription().IsEmpty())
    w.WriteLine(T("<h3>") + EscapeHTML(label(0, "Localized Description:")) + T("</h3>") + kCRLF +
                Line("<BLOCKQUOTE>") + prepareDescription(item.GetDescription()) + Line("</BLOCKQUOTE>"));
  TXString rows;
  // A parameter without an own description gets no row, and if no row is left the whole section is
  // dropped, heading included.
  for (size_t i = 0; i < count; ++i) {
    const CItemParam& p = item.GetParamAt(i);
    if (p.Desc.IsEmpty()) continue;
    rows += Line("<tr>") + Line("<td align=\"right\" valign=\"top\" width = \"75\" nowrap>") + T("<strong>") +
            EscapeHTML(p.Name) + T("</strong></td>") + kCRLF + T("<td width = \"300\">") + prepare(p.Desc) +
            T("</td>") + kCRLF;
    // The third column takes its text from GetParam, while the name and the first description come
    // from GetParamAt.
    if (localised)
      rows += T("<td width = \"300\" valign=\"top\" nowrap=\"\" align=\"left\">") + prepare(item.GetParam(i).Desc) +
              T("</td>") + kCRLF;
    rows += Line("</tr>");
  }
  // The table width is the sum of its columns: 75 + 300 = 375 for name and description, and
  // another 300 for the localised text makes 675.
  if (!rows.IsEmpty())
    w.WriteLine(Line("<h3>Parameters:</h3>") + Line("<BLOCKQUOTE>") +
                (localised ? Line("<table border=\"0\" cellpadding=\"3\" cellspacing=\"4\" width=\"675\">")
                           : Line("<table border=\"0\" cellpadding=\"3\" cellspacing=\"4\" width=\"375\">")) +
                rows + Line("</table>") + Line("</BLOCKQUOTE>"));
  if (!item.GetOwnResult().IsEmpty())
    w.WriteLine(Line("<h3>Result:</h3>") + Line("<BLOCKQUOTE>") + prepare(item.GetOwnResult()) + Line("</BLOCKQUOTE>"));
  if (localised && !item.GetResult().IsEmpty())
    w.WriteLine(T("<h3>") + EscapeHTML(label(1, "Localized Result:")) + T("</h3>") + kCRLF + Line("<BLOCKQUOTE>") +
                prepare(item.GetResult()) + Line("</BLOCKQUOTE>"));
  if (!item.GetExample().IsEmpty()) {
    TXString example = prepare(item.GetExample());
    // The example goes into a PRE block, where the line breaks of the text itself count, so break
    // marks would double them. They are removed before LinkExampleText, which would otherwise
    // treat the letters BR as a word.
    example.Replace(T("[[BR]]"), TXString());
    example.Replace(T("<BR>"), TXString());
    w.WriteLine(Line("<h3>Example:</h3>") + Line("<BLOCKQUOTE><PRE>") +
                LinkExampleText(map, example, item.GetName(), item.GetModernName()) + Line("</PRE></BLOCKQUOTE>"));
  }
  if (!item.GetSeeAlso().IsEmpty()) {
    TXString see = Line("<h3>See Also:</h3>") + Line("<BLOCKQUOTE>");
    for (const TXString& part : SplitParts(item.GetSeeAlso(), T(",;"))) {
      // A name that has no page is reported as a message for this item and left out, so the list
      // holds no dead links.
      const TXString link = FindPageLink(map, part);
      if (link.IsEmpty()) {
        CFormatString warning{T("could not find \"%s\" (in See Also field)")};
        warning << part;
        AddMessage(0, item, warning.Format());
        continue;
      }
      see += T("<A href = \"") + EscapeHTML(link) + T("\">") + EscapeHTML(part) + T("</A>&nbsp;&nbsp;") + kCRLF;
    }
    w.WriteLine(see + Line("</BLOCKQUOTE>"));
  }
  w.WriteLine(T("</BLOCKQUOTE><br><br>"));
}

// Writes the entries in database order and starts a new page whenever the category changes. Items
// of one category must therefore be neighbours: the file name depends on the category alone, so
// one that came back later would open the same file again.
void CYSExport::WriteFunctionPages(CItemsProvider& database, const PageLinkMap& map, IProgressDialog* progress) {
  auto file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return;
  CStdFileWrapper writer;
  bool open = false, started = false;
  TXString category;
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!Exported(item)) continue;
    // The started flag is needed for the first item: its category may be empty and would then
    // equal the initial value, and no page would be opened for it.
    if (!started || !item.GetCategory().EqualNoCase(category)) {
      if (started) {
        WritePageEnd(writer);
        writer.Close();
      }
      started = true;
      category = item.GetCategory();
      open = file->SetInFolder(fPagesFolder.Get(), GetPageFileName(category)) == 0 && OpenPage(writer, file.Get());
      WritePageHead(writer, category, false);
    }
    WriteFunctionEntry(writer, database, map, item);
  }
  // Cancelling is asked for once, after the last entry; the exception skips the page end below and
  // leaves the rest to the caller.
  if (progress) {
    progress->Update();
    bool cancelled = false;
    progress->IsCancelled(cancelled);
    if (cancelled) throw CExportCancelled();
  }
  // The loop ends a page only when the next one begins, so the last page is finished here. Without
  // an exported item there is none.
  if (started) {
    WritePageEnd(writer);
    writer.Close();
  }
  (void)open;
}

}  // namespace YSFR::Data

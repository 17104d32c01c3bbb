// An engine error text mapped to the nodes and script lines that produced it,
// and the exception report shown for it.
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/ScriptCodeMap.h"
#include "threadle/ui/DlgException.h"

namespace Threadle {

using Data::SExceptLine;

// The text is sorted into one of three forms by its marker words and handed to the parser for that
// form, which fills the message and the lines for the report.
void ParseScriptError(Data::SScriptCodeMap& codeMap, const TXString& errorText) {
  TXString message;
  std::vector<SExceptLine> lines;
  // These two words are looked for before "Traceback", so a text that holds both a traceback and a
  // syntax error goes to the syntax parser.
  const bool syntax = errorText.Find(TXString("SyntaxError:")) >= 0 || errorText.Find(TXString("IndentationError:")) >= 0;
  if (syntax)
    ParseSyntaxErrorText(errorText, message, lines);
  else if (errorText.Find(TXString("Traceback")) >= 0)
    ParseTracebackText(errorText, message, lines);
  else
    ParseErrorLineText(errorText, message, lines);
  // When the text yields no line, the lines already held in the code map stand in for it.
  if (lines.empty()) lines = codeMap.exceptionLines;
  ShowExceptionReport(codeMap, message, lines);
}

namespace {

// Program lines: the 1-based number of the line in which each range starts
// and ends; a last line without a line end gets no number.
void NumberLines(Data::SScriptCodeMap& codeMap) {
  const TXString& text = codeMap.programText;
  int64_t line = 1;
  size_t s = 0;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    size_t e = i;
    // "\r\n" is one line end; stepping i over the "\n" keeps it from being counted as a line of
    // its own.
    if (c == u'\r' && i + 1 < text.GetLength() && text[i + 1] == u'\n') e = ++i;
    for (Data::SNodeCodeRange& r : codeMap.ranges) {
      if (r.startLine == -1 && r.start >= int64_t(s) && r.start <= int64_t(e)) r.startLine = line;
      if (r.endLine == -1 && r.end >= int64_t(s) && r.end <= int64_t(e)) r.endLine = line;
    }
    ++line;
    s = i + 1;
  }
}

// Empty lines are kept, since a line is looked up by its number: "a\n\nb" gives "a", "" and "b".
// Text behind the last line end is added only when there is some.
std::vector<TXString> ProgramLines(const TXString& text) {
  std::vector<TXString> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c != u'\n' && c != u'\r') continue;
    lines.push_back(text.Mid(start, i - start));
    if (i + 1 < text.GetLength() && (text[i + 1] == u'\n' || text[i + 1] == u'\r') && text[i + 1] != c) ++i;
    start = i + 1;
  }
  if (start < text.GetLength()) lines.push_back(text.Mid(start));
  return lines;
}

TXString ExceptionString(const char* key) { return TXString(TXModuleStringResource("DlgException", key, 2)); }

}  // namespace

// A line gives one entry for each range that contains it, so nested or touching ranges can name
// several nodes for one line, and the same node may enter the list more than once. Lines outside
// every range are left out.
TXString BuildExceptionReport(Data::SScriptCodeMap& codeMap, const std::vector<SExceptLine>& lines,
                              std::vector<KDObjectHandle>& nodes) {
  NumberLines(codeMap);
  std::vector<TXString> programLines;
  bool split = false;
  TXString report, previousFile;
  for (const SExceptLine& l : lines) {
    for (const Data::SNodeCodeRange& r : codeMap.ranges) {
      if (!(r.startLine <= l.lineNumber && l.lineNumber <= r.endLine)) continue;
      // The program is split only once, at the first line that hits a range.
      if (!split) {
        programLines = ProgramLines(codeMap.programText);
        split = true;
      }
      const int64_t d = r.kind == 1 ? l.lineNumber : l.lineNumber - r.startLine + 1;
      TXString lineText;
      if (d < int64_t(programLines.size()) && l.lineNumber >= 1 && l.lineNumber <= int64_t(programLines.size())) {
        // The text is taken by the program line, not by the shown number d.
        lineText = programLines[size_t(l.lineNumber - 1)];
        lineText.Trim();
      }
      if (!l.file.EqualNoCase(previousFile)) {
        report += ExceptionString("FileStr");
        report += " ";
        // Python gives "<string>" as the file name of code run from a string, so there is no real
        // file to show.
        report += l.file.EqualNoCase(TXString("<string>")) ? TXString("none") : l.file;
        previousFile = l.file;
      }
      TXString entry = ExceptionString("FunctionStr");
      entry += " ";
      entry += l.function;
      entry += "    ";
      entry += ExceptionString("LineStr");
      entry += " ";
      entry << d;
      entry += "\n  ";
      entry += lineText;
      if (!report.IsEmpty()) report += "\n";
      report += entry;
      nodes.push_back(r.node);
    }
  }
  return report;
}

void ShowExceptionReport(Data::SScriptCodeMap& codeMap, const TXString& message, const std::vector<SExceptLine>& lines) {
  std::vector<KDObjectHandle> nodes;
  const TXString report = BuildExceptionReport(codeMap, lines, nodes);
  // With no line inside a range there is nothing to select, and the dialog is not opened at all.
  if (report.IsEmpty()) return;
  UI::CDlgException dialog(message, report);
  dialog.fShowSelect = true;
  if (dialog.Run() != 1 || !gSDK) return;
  // The old selection is dropped first, so that the view command below works on the reported nodes
  // alone.
  gSDK->DeselectAllObjects();
  for (KDObjectHandle node : nodes) gSDK->SetObjectSelected(node, true);
  // The host's fit-to-objects command brings the failing nodes into view.
  gSDK->RunMenuCommandByName(TXString("fitview"), 0);
}

void ShowScriptWarnings(const TXString& text) {
  if (text.IsEmpty()) return;
  TXString copy = text;
  copy.Replace(TXString("\r"), TXString(""), true);
  UI::CDlgException dialog(TXString(TXModuleStringResource("Threadle", "Python Script Warnings", 2)), copy);
  dialog.fShowSelect = false;
  dialog.Run();
}

}  // namespace Threadle

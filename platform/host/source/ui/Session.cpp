// Session commands of the headless UI: scripting the user of the next
// dialogs, answering questions, building and dumping dialogs, worksheets and
// the tool state.
#include <cstdlib>
#include <ostream>

#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"
#include "ydhost/UIWorksheets.h"

namespace ydhost {
namespace {

// The words back into one line, quoting those that need it.
std::string Join(const std::vector<std::string>& words, size_t from) {
  // Starts at index from, so a caller can leave leading words out; with from at or past the end
  // the result is an empty line.
  std::string line;
  for (size_t i = from; i < words.size(); ++i) {
    std::string w = words[i];
    // A step separator typed after a quoted word stays a separator.
    std::string tail;
    // The semicolons are taken off before the quoting test so that they end up outside the closing
    // quote: the word my name; becomes "my name"; and still ends its step, where "my name;" would
    // carry the separator inside the text.
    while (!w.empty() && w.back() == ';') {
      tail += ';';
      w.pop_back();
    }
    // An empty word is written as "" so that it does not vanish from the line. A word of
    // semicolons alone also leaves w empty, but its tail is filled, so it stays a bare separator.
    bool quote = (w.empty() && tail.empty()) || w.find(' ') != std::string::npos || w.find('\t') != std::string::npos;
    line += (i > from ? " " : "") + (quote ? "\"" + w + "\"" : w) + tail;
  }
  return line;
}

// Null stands both for text that is no number and for an id the model does not know, so callers
// must test the result before using it.
UIDialog* DialogArg(Session& s, const std::string& which) {
  UIModel& ui = UIModel::Of(s.host);
  if (which == "last") return ui.Last();
  int32_t id = 0;
  return ParseInteger(which, id) ? ui.Find(id) : nullptr;
}

// dialog-script [for NAME] STEP; STEP; ...
int CmdDialogScript(Session& s, const std::vector<std::string>& args) {
  UIDialogScript script;
  size_t from = 0;
  // The prefix counts only when a word follows it; a lone "for" goes to the step parser like any
  // other word. Without the prefix match stays empty, which the leftovers report words as "the
  // next dialog".
  if (args.size() >= 2 && args[0] == "for") {
    script.match = args[1];
    from = 2;
  }
  std::string error;
  // The command arrives split into words while the step parser takes one text, hence the join. A
  // script is queued only after all of it has parsed, so a bad one leaves the queue as it was.
  if (!UIModel::ParseSteps(Join(args, from), script.steps, &error)) {
    s.Fail(error);
    return 1;
  }
  UIModel::Of(s.host).QueueScript(std::move(script));
  return 0;
}

int CmdAlertAnswer(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: alert-answer N...");
    return 1;
  }
  // Numbers are queued as they are read, so those before a word that is no number stay queued: "1
  // x 2" queues 1, fails at x and does not reach 2.
  for (const auto& a : args) {
    int32_t n;
    if (!ParseInteger(a, n)) {
      s.Fail("alert answers are numbers");
      return 1;
    }
    UIModel::Of(s.host).QueueAnswer(n);
  }
  return 0;
}

// Empty texts are left out of the line, so the place of a printed text does not tell its index in
// the alert. A question with the texts Save?, an empty one and Yes, answered 1, prints: alert
// question "Save?" "Yes" -> 1.
int CmdAlerts(Session& s, const std::vector<std::string>&) {
  for (const auto& a : UIModel::Of(s.host).Alerts()) {
    s.out << "alert " << a.kind;
    for (const auto& t : a.texts)
      if (!t.empty()) s.out << " \"" << ToUtf8(t) << "\"";
    // The answered flag is tested, not the number, so that an answer of 0 is printed as 0 and not
    // taken for a missing one.
    if (a.kind == "question") s.out << " -> " << (a.answered ? std::to_string(a.answer) : "unanswered");
    s.out << "\n";
  }
  return 0;
}

int CmdDialogLoad(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: dialog-load <layout resource path>");
    return 1;
  }
  // The scope object lives until the function returns, so it must be declared ahead of the
  // creation it is to cover.
  ModuleScope scope(s.host, nullptr);
  int32_t id = UIModel::Of(s.host).CreateFromResource(args[0]);
  // Id 0 means that no dialog was made, so the lookup below runs only with an id the model has
  // just given out.
  if (!id) {
    s.Fail("no layout resource " + args[0]);
    return 1;
  }
  UIDialog* d = UIModel::Of(s.host).Find(id);
  // Layout errors do not fail the command: the dialog exists and can be dumped, so they are only
  // mentioned after its id.
  s.out << "dialog " << id << (d->errors.empty() ? "" : " with layout errors") << "\n";
  return 0;
}

// Runs a dialog without a plug-in handler: only the host and the scripted user.
int CmdDialogRun(Session& s, const std::vector<std::string>& args) {
  // A missing argument and an unknown dialog both end as null here and share the usage message.
  UIDialog* d = args.empty() ? nullptr : DialogArg(s, args[0]);
  if (!d) {
    s.Fail("usage: dialog-run <dialog id>|last [context]");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  // The nulls are the event callback and the environment pointer that a module would pass. A
  // context that was not given becomes an empty text.
  int32_t result = UIModel::Of(s.host).Run(d->id, nullptr, nullptr, FromUtf8(args.size() > 1 ? args[1] : ""), true);
  s.out << "dialog " << d->id << " ended with " << result << "\n";
  return 0;
}

int CmdDialogDump(Session& s, const std::vector<std::string>& args) {
  UIModel& ui = UIModel::Of(s.host);
  std::string which = args.empty() ? "all" : args[0];
  // With no dialogs in the model, "all" prints nothing and still succeeds, whereas asking for one
  // particular dialog that is not there fails.
  if (which == "all") {
    for (const auto& d : ui.Dialogs()) ui.Dump(*d, s.out);
    return 0;
  }
  UIDialog* d = DialogArg(s, which);
  if (!d) {
    s.Fail("no dialog " + which);
    return 1;
  }
  ui.Dump(*d, s.out);
  return 0;
}

int CmdWorksheet(Session& s, const std::vector<std::string>& args) {
  int32_t rows, columns;
  // The range is checked on the 32-bit numbers because the call below narrows them: 40000 rows
  // would arrive as -25536. Zero rows or columns pass. The word count comes first, since the other
  // tests index args.
  if (args.size() != 3 || !ParseInteger(args[1], rows) || !ParseInteger(args[2], columns) || rows < 0 || columns < 0 ||
      rows > INT16_MAX || columns > INT16_MAX) {
    s.Fail("usage: worksheet <name> <rows> <columns>");
    return 1;
  }
  Worksheets::Of(s.host).Create(args[0], int16_t(rows), int16_t(columns));
  return 0;
}

int CmdCell(Session& s, const std::vector<std::string>& args) {
  int32_t row, column;
  Worksheets& sheets = Worksheets::Of(s.host);
  // A wrong number of words leaves sheet null, so the test below stops before it indexes args.
  KDObjectHandle sheet = args.size() == 4 ? sheets.FindByName(args[0]) : nullptr;
  if (!sheet || !ParseInteger(args[1], row) || !ParseInteger(args[2], column)) {
    s.Fail("usage: cell <worksheet> <row> <column> <content>");
    return 1;
  }
  // A refusal by the worksheet gets its own message, apart from the usage text, because the
  // command itself was well formed.
  if (!sheets.Enter(sheet, int16_t(row), int16_t(column), FromUtf8(args[3]))) {
    s.Fail("cell " + args[1] + "," + args[2] + " is outside " + args[0]);
    return 1;
  }
  return 0;
}

int CmdCellValue(Session& s, const std::vector<std::string>& args) {
  int32_t row, column;
  double value;
  Worksheets& sheets = Worksheets::Of(s.host);
  KDObjectHandle sheet = args.size() == 4 ? sheets.FindByName(args[0]) : nullptr;
  // The order matters: the value is stored only after all three numbers have parsed, as the last
  // link of the chain. A cell the worksheet refuses therefore ends in the same usage message as a
  // typing error.
  if (!sheet || !ParseInteger(args[1], row) || !ParseInteger(args[2], column) || !ParseNumber(args[3], value) ||
      !sheets.StoreValue(sheet, int16_t(row), int16_t(column), value)) {
    s.Fail("usage: cell-value <worksheet> <row> <column> <number>");
    return 1;
  }
  return 0;
}

int CmdWorksheetDump(Session& s, const std::vector<std::string>& args) {
  Worksheets& sheets = Worksheets::Of(s.host);
  KDObjectHandle sheet = args.size() == 1 ? sheets.FindByName(args[0]) : nullptr;
  if (!sheet) {
    s.Fail("usage: worksheet-dump <worksheet>");
    return 1;
  }
  sheets.Dump(sheet, s.out);
  return 0;
}

// Clearing p first makes z 0 when only two numbers are given: "10 20" yields (10, 20, 0). On
// failure p may be partly filled, so callers must drop it.
bool Point(const std::vector<std::string>& args, WorldPt3& p) {
  if (args.size() != 2 && args.size() != 3) return false;
  p = WorldPt3{};
  return ParseNumber(args[0], p.x) && ParseNumber(args[1], p.y) && (args.size() == 2 || ParseNumber(args[2], p.z));
}

int CmdToolPoint(Session& s, const std::vector<std::string>& args) {
  WorldPt3 p;
  if (!Point(args, p)) {
    s.Fail("usage: tool-point <x> <y> [<z>]");
    return 1;
  }
  ModuleScope scope(s.host, nullptr);
  ToolState::Of(s.host).AddPoint(p);
  return 0;
}

int CmdToolCurrent(Session& s, const std::vector<std::string>& args) {
  WorldPt3 p;
  if (!Point(args, p)) {
    s.Fail("usage: tool-current <x> <y> [<z>]");
    return 1;
  }
  ToolState::Of(s.host).SetCurrentPoint(p);
  return 0;
}

int CmdToolStatus(Session& s, const std::vector<std::string>& args) {
  int32_t selector, value;
  if (args.size() != 2 || !ParseInteger(args[0], selector) || !ParseInteger(args[1], value)) {
    s.Fail("usage: tool-status <routine> <value>");
    return 1;
  }
  // A later value for the same routine number replaces the earlier one.
  ToolState::Of(s.host).status[selector] = value;
  return 0;
}

int CmdToolReset(Session& s, const std::vector<std::string>&) {
  ToolState::Of(s.host).Reset();
  return 0;
}

int CmdToolDump(Session& s, const std::vector<std::string>&) {
  ToolState::Of(s.host).Dump(s.out);
  return 0;
}

// Only reads the queues and appends to the list, so entries already in it stay. Two unused answers
// give "2 alert answers that no question took"; empty queues add nothing.
void ScriptedUserLeftovers(Host& host, std::vector<std::string>& leftovers) {
  UIModel& ui = UIModel::Of(host);
  for (const auto& script : ui.QueuedScripts())
    leftovers.push_back("a dialog script " + (script.match.empty() ? "for the next dialog" : "for " + script.match) +
                        " that no dialog took");
  if (size_t n = ui.PendingAnswers())
    leftovers.push_back(std::to_string(n) + (n == 1 ? " alert answer" : " alert answers") + " that no question took");
}
// Nothing here calls the function directly; its address is handed over when this object is
// constructed during static initialization.
SessionLeftovers scriptedUserLeftovers(&ScriptedUserLeftovers);

// Each object ties a command word and its usage line to a function. The usage texts inside the
// functions are separate strings, so a change of arguments has to be made in both places.
SessionCommand dialogScriptCmd("dialog-script", "dialog-script [for <name>] <step>; <step>; ...", &CmdDialogScript);
SessionCommand alertAnswerCmd("alert-answer", "alert-answer <n>...", &CmdAlertAnswer);
SessionCommand alertsCmd("alerts", "alerts", &CmdAlerts);
SessionCommand dialogLoadCmd("dialog-load", "dialog-load <layout resource path>", &CmdDialogLoad);
SessionCommand dialogRunCmd("dialog-run", "dialog-run <id>|last [context]", &CmdDialogRun);
SessionCommand dialogDumpCmd("dialog-dump", "dialog-dump [<id>|last|all]", &CmdDialogDump);
SessionCommand worksheetCmd("worksheet", "worksheet <name> <rows> <columns>", &CmdWorksheet);
SessionCommand cellCmd("cell", "cell <worksheet> <row> <column> <content>", &CmdCell);
SessionCommand cellValueCmd("cell-value", "cell-value <worksheet> <row> <column> <number>", &CmdCellValue);
SessionCommand worksheetDumpCmd("worksheet-dump", "worksheet-dump <worksheet>", &CmdWorksheetDump);
SessionCommand toolPointCmd("tool-point", "tool-point <x> <y> [<z>]", &CmdToolPoint);
SessionCommand toolCurrentCmd("tool-current", "tool-current <x> <y> [<z>]", &CmdToolCurrent);
SessionCommand toolStatusCmd("tool-status", "tool-status <routine> <value>", &CmdToolStatus);
SessionCommand toolResetCmd("tool-reset", "tool-reset", &CmdToolReset);
SessionCommand toolDumpCmd("tool-dump", "tool-dump", &CmdToolDump);

}  // namespace
}  // namespace ydhost

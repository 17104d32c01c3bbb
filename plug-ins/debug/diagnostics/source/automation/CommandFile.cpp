/*
 * Reads command words line by line and calls the sink for each, taking arguments and script text
 * from the same source so that they are not read as commands. Only an "open_file" that fails or
 * lacks its argument stops it early.
 */
#include "automation/CommandFile.h"

namespace Automation {

namespace {

bool Is(const TXString& line, const char* word) { return line == word; }

// Lines up to "end_script" (or the end), each followed by "\n".
TXString ScriptText(ILineSource& lines) {
  TXString text;
  TXString line;
  while (lines.ReadLine(line)) {
    // The end word is consumed but left out: the lines "a", "b", "end_script" give "a\nb\n".
    if (Is(line, "end_script")) break;
    text += line;
    text += "\n";
  }
  return text;
}

}  // namespace

void ExecuteCommandFile(ILineSource& lines, ICommandSink& sink) {
  TXString line;
  TXString argument;
  while (lines.ReadLine(line)) {
    if (Is(line, "open_file")) {
      // Returning here keeps later saves and exports from acting on whatever document was open
      // before.
      if (!lines.ReadLine(argument) || !sink.OpenFile(argument)) return;
    } else if (Is(line, "save_file")) {
      if (lines.ReadLine(argument)) sink.SaveFile(argument);
    } else if (Is(line, "close_file")) {
      sink.CloseFile();
    } else if (Is(line, "export_savedviews")) {
      if (lines.ReadLine(argument)) sink.ExportSavedViews(argument);
    } else if (Is(line, "export_document")) {
      if (lines.ReadLine(argument)) sink.ExportDocument(argument);
    } else if (Is(line, "run_script")) {
      sink.RunYardscript(ScriptText(lines));
    } else if (Is(line, "run_script_python")) {
      sink.RunPython(ScriptText(lines));
    } else if (Is(line, "run_script_file")) {
      if (lines.ReadLine(argument)) sink.RunScriptFile(argument);
    } else if (Is(line, "set_log_file")) {
      if (lines.ReadLine(argument)) sink.SetLogFile(argument);
    }
  }
}

}  // namespace Automation

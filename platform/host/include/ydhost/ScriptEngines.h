// The texts modules hand the host's script engines, as each engine records
// them (engine, text, flags): the Yardscript stand-in answers 0, the Python
// engine runs them in its embedded interpreter.
#pragma once

#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct ScriptRun {
  std::string engine;  // "yardscript" or "python"
  std::u16string text;
  int32_t flags = 0;
  std::string error;  // why a Yardscript run stopped ("line N: ..."), empty when it ran
};

YDHOST_API const std::vector<ScriptRun>& ScriptRuns(Host& host);
YDHOST_API void ClearScriptRuns(Host& host);
// The engines note each text handed to them here.
YDHOST_API void RecordScriptRun(Host& host, const std::string& engine, const std::u16string& text, int32_t flags);

// A value the Yardscript engine was given (IYardscriptEngine::SetVariable);
// false when it has none of that name.
YDHOST_API bool ScriptVariable(Host& host, const std::string& name, int16_t& out);

// Runs a Yardscript program over the headless UI: 0 when it ran to its end,
// else non-zero with the line-numbered error. The budget bounds the
// statements and routine calls one run may take.
YDHOST_API int32_t RunYardscriptProgram(Host& host, const std::string& text, std::string& error,
                                        size_t budget = 1000000);

// Calls a script function that a running program handed to a plug-in
// routine as a call-back (IYardscriptEngine::CallFunction): non-zero for a
// reference no running call handed out.
YDHOST_API int32_t CallYardscriptFunction(void* function, void* argBlock);


// The host's script editor, which the host offers only once a session or a
// test turns it on. Each text handed to it is noted; the user's answers come
// from a queue (none queued: the editor is closed without a change).
struct ScriptEditorRequestNote {
  int32_t kind = 0;
  std::u16string text;
  bool flag = false;
  std::u16string sourceName;
  bool otherFieldsZero = true;
  bool lastFlag = false;
  bool contextNull = true;
};
YDHOST_API void OfferScriptEditor(Host& host, bool offered);
YDHOST_API void QueueScriptEditorAnswer(Host& host, bool changed, const std::u16string& text);
YDHOST_API const std::vector<ScriptEditorRequestNote>& ScriptEditorRequests(Host& host);
// The editor's list of Python search folders.
YDHOST_API std::vector<std::u16string>& ScriptEditorFolders(Host& host);

class Session;
// The text of the program file a session command names as its one argument
// (below the output folder when the path is relative), for the commands that
// hand a file to a script engine. False, with the session's failure said,
// for a wrong argument count or a file that cannot be read.
bool ReadSessionProgram(Session& s, const std::string& command, const std::vector<std::string>& args,
                        std::string* text);

}  // namespace ydhost

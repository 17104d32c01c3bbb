// `ydhost run` commands of the KX core library stand-in (module kxcore):
// queue the answer of one of its routines and print the calls it received.
// They go through the library's own script functions, so they need kxcore
// loaded.
#include <ostream>
#include <sstream>

#include "text/HostText.h"
#include "TXString.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using YDFC::ExtensionSupport::YDPluginLibraryArgTable;

bool CallCore(Session& s, const char* function, YDPluginLibraryArgTable& table, std::string& result) {
  table.GetResult().GetRecord()->type = 18;
  if (!Extensions::Of(s.host).CallFunction(FromUtf8(function), table.GetData())) {
    s.Fail("the KX core library (kxcore) is not loaded");
    return false;
  }
  result = ToUtf8(Text(table.GetResult().GetRecord()->text));
  return true;
}

// kxcore-answer <routine> yes|no [edit ...]
int CmdAnswer(Session& s, const std::vector<std::string>& args) {
  std::string line;
  for (const std::string& w : args) {
    if (!line.empty()) line += ' ';
    line += w.find_first_of(" \t") == std::string::npos ? w : "\"" + w + "\"";
  }
  YDPluginLibraryArgTable table;
  table.GetArgument(0).SetString(TXString(FromUtf8(line)));
  std::string why;
  if (!CallCore(s, "KXCore_Answer", table, why)) return 1;
  if (!why.empty()) {
    s.Fail(why);
    return 1;
  }
  return 0;
}

// kxcore-calls [clear]: one line per call since the last clear.
int CmdCalls(Session& s, const std::vector<std::string>& args) {
  YDPluginLibraryArgTable table;
  table.GetArgument(0).SetBool(!args.empty() && args[0] == "clear");
  std::string calls;
  if (!CallCore(s, "KXCore_Calls", table, calls)) return 1;
  s.out << calls;
  return 0;
}

SessionCommand answerCmd("kxcore-answer", "kxcore-answer <routine> yes|no [argN=V] [text|byte|short|int|real@OFFSET=V]",
                         &CmdAnswer);
SessionCommand callsCmd("kxcore-calls", "kxcore-calls [clear]", &CmdCalls);

}  // namespace
}  // namespace ydhost

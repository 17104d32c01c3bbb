// Session commands that use the irrigation units service as another module
// does: through its interface alone.
//   irrigation-format <unit kind> <value>   the value in the current unit
//   irrigation-parse <unit kind> <text>     a typed text as an internal value
#include <iostream>
#include <string>
#include <vector>

#include "IIrrigationUnits.h"
#include "text/HostText.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using Yardlow::Extension::IIrrigationUnits;

IIrrigationUnits* Service(Session& s) {
  void* out = nullptr;
  if (s.host.Query(IID_IIrrigationUnits, &out) != 0 || !out) return nullptr;
  return static_cast<IIrrigationUnits*>(out);
}

std::string Joined(const std::vector<std::string>& args, size_t from) {
  std::string text;
  for (size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
  return text;
}

// The unit kinds of the service's interface (1 real to 10 document length):
// any other the service would answer with an empty text or 0, which is no
// result.
bool KnownKind(int32_t kind) { return kind >= 1 && kind <= 10; }

// Told on standard error as well as in the session's output; the line fails,
// so the session does.
int UnknownKind(Session& s, const char* command, int32_t kind) {
  const std::string why = std::string(command) + ": unknown unit kind " + std::to_string(kind) + " (kinds are 1 to 10)";
  std::cerr << "error: " << why << "\n";
  s.Fail(why);
  return 1;
}

int CmdFormat(Session& s, const std::vector<std::string>& args) {
  int32_t kind = 0;
  double value = 0;
  if (args.size() != 2 || !ParseInteger(args[0], kind) || !ParseNumber(args[1], value)) {
    s.Fail("usage: irrigation-format <unit kind> <value>");
    return 1;
  }
  if (!KnownKind(kind)) return UnknownKind(s, "irrigation-format", kind);
  ModuleScope scope(s.host, nullptr);
  IIrrigationUnits* units = Service(s);
  if (!units) {
    s.Fail("the irrigation units service is not available");
    return 1;
  }
  TXString out;
  units->FormatValue(kind, value, out, true);
  TXString name = units->GetUnitName(kind);
  units->Release();
  s.out << "irrigation kind " << kind << ": " << value << " -> \"" << out.GetStdString() << "\" (unit \""
        << name.GetStdString() << "\")\n";
  return 0;
}

int CmdParse(Session& s, const std::vector<std::string>& args) {
  int32_t kind = 0;
  if (args.size() < 2 || !ParseInteger(args[0], kind)) {
    s.Fail("usage: irrigation-parse <unit kind> <text>");
    return 1;
  }
  if (!KnownKind(kind)) return UnknownKind(s, "irrigation-parse", kind);
  ModuleScope scope(s.host, nullptr);
  IIrrigationUnits* units = Service(s);
  if (!units) {
    s.Fail("the irrigation units service is not available");
    return 1;
  }
  std::string text = Joined(args, 1);
  double value = units->ParseValue(kind, TXString(text));
  units->Release();
  s.out << "irrigation kind " << kind << ": \"" << text << "\" -> " << value << "\n";
  return 0;
}

SessionCommand formatCmd("irrigation-format", "irrigation-format <unit kind> <value>", &CmdFormat);
SessionCommand parseCmd("irrigation-parse", "irrigation-parse <unit kind> <text>", &CmdParse);

}  // namespace
}  // namespace ydhost

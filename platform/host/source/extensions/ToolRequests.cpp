// The numbered requests that set up or call a tool by its universal name
// (2500, 2501; the input is a TXString) or by its place among the host's
// tools (2502, 2503; the input a 16-bit number counted from 1). The output
// byte says whether the tool started; a name or number that names no tool
// answers 0.
#include <string>

#include "TXString.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace Yardlow::Extension;

bool Answer(void* out, bool started) {
  if (!out) return false;
  *static_cast<uint8_t*>(out) = started ? 1 : 0;
  return true;
}

bool ByName(Host& host, void* in, void* out) {
  if (!in) return Answer(out, false);
  const std::u16string name = static_cast<const TXString*>(in)->GetStdWString();
  Extensions& ext = Extensions::Of(host);
  return Answer(out, ext.FindByName(IID_ExtensionKindTool, name) && ext.Tool().Begin(name));
}

bool ByIndex(Host& host, void* in, void* out) {
  if (!in) return Answer(out, false);
  const int16_t index = *static_cast<const int16_t*>(in);
  Extensions& ext = Extensions::Of(host);
  const std::vector<Extensions::Entry*> tools = ext.All(IID_ExtensionKindTool);
  if (index < 1 || size_t(index) > tools.size()) return Answer(out, false);
  return Answer(out, ext.Tool().Begin(tools[size_t(index) - 1]->classID));
}

void InstallToolRequests(Host& host) {
  for (short selector : {2500, 2501})
    host.Requests()[selector] = [&host, selector](void* in, void* out) {
      host.Record("request", std::string(selector == 2500 ? "set" : "call") + " tool by name", selector);
      return ByName(host, in, out);
    };
  for (short selector : {2502, 2503})
    host.Requests()[selector] = [&host, selector](void* in, void* out) {
      host.Record("request", std::string(selector == 2502 ? "set" : "call") + " tool by index", selector);
      return ByIndex(host, in, out);
    };
}

HostPart partToolRequests("tool requests", &InstallToolRequests, 3);

}  // namespace
}  // namespace ydhost

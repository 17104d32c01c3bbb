// The preferences event of a parametric object type: the host sends it when
// the user opens the type's default settings, with no object: its handle is
// the type's record format.
#include <string>
#include <vector>

#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace Yardlow::Extension;

// preferences <universal name>: the type's preferences event (4); prints the
// sink's answer.
int CmdPreferences(Session& s, const std::vector<std::string>& args) {
  if (args.empty()) {
    s.Fail("usage: preferences <universal name>");
    return 1;
  }
  // Universal names hold blanks.
  std::string name = args[0];
  for (size_t i = 1; i < args.size(); ++i) name += " " + args[i];
  Extensions& extensions = Extensions::Of(s.host);
  Extensions::Entry* entry = extensions.FindByName(IID_ExtensionKindParametric, FromUtf8(name));
  auto* sink = entry ? dynamic_cast<IParametricEventSink*>(extensions.EventSink(*entry, IID_IParametricEventSink))
                     : nullptr;
  if (!sink) {
    s.Fail("preferences: no parametric object type " + name);
    return 1;
  }
  // The message carries the type's record format, once the type has one.
  const ObjectId formatId = s.host.Doc().FindNamed(FromUtf8(name));
  const Object* format = formatId ? s.host.Doc().Find(formatId) : nullptr;
  ParametricPreferencesMessage message(4, format && format->format ? Document::HandleOf(formatId) : nullptr);
  int32_t answer = 0;
  {
    ModuleScope scope(s.host, entry->module);
    answer = sink->Event(&message);
  }
  s.out << "preferences " << name << " answered " << answer << "\n";
  return 0;
}
SessionCommand preferencesCmd("preferences", "preferences <universal name>  sends a parametric type its preferences event",
                              &CmdPreferences);

}  // namespace
}  // namespace ydhost

// The data-bar events the host sends while a custom bar is shown, to the
// running tool or to the provider of the drag in progress, and the scripted
// user's entries into the bar ("databar").
#include "ydhost/DataBarEvents.h"

#include <cstdint>

#include "text/HostText.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/CustomBars.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {

using namespace Yardlow::Extension;

DataBarEventState& DataBarEvents(Host& host) { return PartStateOf<DataBarEventState>(host, "extensions.databarevents"); }

bool DataBarShown(Host& host) { return CustomBars(host).active != 0; }

namespace {

// The tool message of data-bar events.
constexpr int32_t kToolDataBarMessage = 113;

// The record of an entry into the shown bar; the typed text is the field's
// value from now on, as the user left it.
CustomBarEventRecord RecordOf(Host& host, const DataBarInput& input) {
  CustomBarState& bars = CustomBars(host);
  CustomBarEventRecord record;
  record.fBarID = bars.active;
  record.fItemID = input.field;
  SetText(record.fValue, input.text);
  auto bar = bars.bars.find(bars.active);
  if (input.kind == kDataBarEventTyped && bar != bars.bars.end() && input.field >= 0 &&
      size_t(input.field) < bar->second.fields.size())
    bar->second.fields[size_t(input.field)].value = input.text;
  return record;
}

void Log(Host& host, const std::string& receiver, int32_t kind, const DataBarInput* input) {
  std::string line = receiver + " " + std::to_string(kind);
  if (input) line += " " + std::to_string(input->field) + (input->text.empty() ? "" : " " + ToUtf8(input->text));
  DataBarEvents(host).log.push_back(line);
}

}  // namespace

bool SendToolDataBarEvent(Host& host, int32_t kind, const DataBarInput* input) {
  ToolSession& tool = Extensions::Of(host).Tool();
  if (!tool.Running() || !DataBarShown(host)) return false;
  CustomBarEventRecord record;
  if (input) record = RecordOf(host, *input);
  CustomBarEventData message(kToolDataBarMessage);
  message.fSubCode = kind;
  message.fRecord = input ? &record : nullptr;
  Log(host, "tool", kind, input);
  tool.Send(message);
  return true;
}

void RunDragDataBar(Host& host, const std::string& receiver, const std::function<void(const DataBarEvent&)>& send,
                    const std::function<void()>& track) {
  if (!DataBarShown(host)) return;
  auto tell = [&](int32_t kind, const DataBarInput* input) {
    CustomBarEventRecord record;
    if (input) record = RecordOf(host, *input);
    DataBarEvent event;
    event.kind = kind;
    event.field = input ? &record : nullptr;
    Log(host, receiver, kind, input);
    send(event);
  };
  tell(kDataBarEventShowFields, nullptr);
  tell(kDataBarEventRefresh, nullptr);
  std::deque<DataBarInput>& pending = DataBarEvents(host).pending;
  while (!pending.empty() && DataBarShown(host)) {
    const DataBarInput input = pending.front();
    pending.pop_front();
    tell(input.kind, &input);
    track();
    tell(kDataBarEventRefresh, nullptr);
  }
}

namespace {

// databar type <field> <text...> | databar clear <field> | databar
// An entry goes to the running tool at once when it shows a custom bar, and
// is otherwise kept for the next drag that shows one. Without arguments:
// the entries kept and the events sent so far.
int CmdDataBar(Session& s, const std::vector<std::string>& args) {
  DataBarEventState& state = DataBarEvents(s.host);
  if (args.empty()) {
    for (const DataBarInput& input : state.pending)
      s.out << "pending " << input.kind << " " << input.field << " " << ToUtf8(input.text) << "\n";
    for (const std::string& line : state.log) s.out << "sent " << line << "\n";
    return 0;
  }
  int32_t field = 0;
  const bool typed = args[0] == "type" && args.size() >= 3;
  const bool cleared = args[0] == "clear" && args.size() == 2;
  if ((!typed && !cleared) || !ParseInteger(args[1], field) || field < 0 || field > INT16_MAX) {
    s.Fail("usage: databar [type <field> <text> | clear <field>]");
    return 1;
  }
  DataBarInput input;
  input.kind = typed ? kDataBarEventTyped : kDataBarEventCleared;
  input.field = int16_t(field);
  if (typed) {
    std::string text = args[2];
    for (size_t i = 3; i < args.size(); ++i) text += " " + args[i];
    input.text = FromUtf8(text);
  }
  if (SendToolDataBarEvent(s.host, input.kind, &input)) {
    s.out << "data bar: sent to the tool\n";
  } else {
    state.pending.push_back(input);
    s.out << "data bar: kept for the next drag\n";
  }
  return 0;
}

SessionCommand dataBarCmd("databar", "databar [type <field> <text> | clear <field>]", &CmdDataBar);

}  // namespace
}  // namespace ydhost

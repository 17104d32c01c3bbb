// The host's log service: it keeps what the modules send; a session lists it
// ("log").
#include <iostream>
#include <sstream>

#include "ILogService.h"
#include "ydhost/HostLog.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {


namespace {

// Keeps log messages in the state of the host and prints them on the session command "logged".
// Modules send either plain text lines or records of named values; Describe turns each value into
// text on arrival, so the listing needs only strings. The service and the command meet in HostLog,
// which gives both the same state.
std::string Describe(const LogValue& v) {
  std::ostringstream out;
  switch (v.GetKind()) {
    case LogValue::kText:
      return v.GetText().GetStdString();
    case LogValue::kNone:
      return "";
    case LogValue::kBool:
      return v.GetBool() ? "true" : "false";
    case LogValue::kInt64:
    case LogValue::kInt64B:
      out << v.GetInt64();
      break;
    case LogValue::kReal:
      // The stream's default precision keeps six significant digits: 1234567.0 is logged as
      // 1.23457e+06.
      out << v.GetReal();
      break;
    default:
      out << v.GetInt32();
      break;
  }
  return out.str();
}

class LogService : public HostCounted<ILogService> {
 public:
  explicit LogService(Host& host) : fHost(host) {}
  void LogText(uint16_t channel, uint8_t level, const char* text) override {
    // A null text is stored as an empty line.
    HostLogLine line{fHost.CurrentModuleName(), channel, level, text ? text : ""};
    HostLog(fHost).lines.push_back(std::move(line));
  }
  void LogRecord(uint16_t channel, const ::LogRecord& record) override {
    HostLogEntry entry{fHost.CurrentModuleName(), channel, {}};
    for (const auto& [name, value] : record) entry.fields.push_back({name.GetStdString(), value.GetKind(), Describe(value)});
    HostLog(fHost).entries.push_back(std::move(entry));
  }
 private:
  Host& fHost;
};

// Ties the service's lifetime to the host's part state, under a key apart from that of the log
// itself.
struct Holder {
  std::unique_ptr<LogService> service;
};

void InstallLogService(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "services.log.service");
  holder.service = std::make_unique<LogService>(host);
  host.AddService(IID_ILogService, holder.service.get());
}

HostPart partLogService("log service", &InstallLogService);

// logged: lists what the modules logged, lines first (log counts the host calls).
int CmdLog(Session& s, const std::vector<std::string>&) {
  const HostLogState& log = HostLog(s.host);
  // The level arrives as a byte, which a stream would print as a character, hence the cast:
  // channel 2, level 3 shows as [2/3].
  for (const HostLogLine& l : log.lines)
    s.out << "log " << l.module << " [" << l.channel << "/" << int(l.level) << "] " << l.text << "\n";
  // Lines and records are kept in separate lists, so the order in which they arrived relative to
  // each other is not shown.
  for (const HostLogEntry& e : log.entries) {
    s.out << "log " << e.module << " [" << e.channel << "]";
    for (const HostLogField& f : e.fields) s.out << " " << f.name << "=" << f.value;
    s.out << "\n";
  }
  return 0;
}

SessionCommand loggedCmd("logged", "logged", &CmdLog);

}  // namespace

HostLogState& HostLog(Host& host) { return PartStateOf<HostLogState>(host, "services.log"); }

}  // namespace ydhost

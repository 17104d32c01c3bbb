// The question with a remembered answer: the scripted user answers it, and
// when the check box is ticked the answer is kept under its category and
// item key and given again later without asking.
#include <map>
#include <ostream>

#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

struct Memory {
  std::map<std::pair<std::u16string, std::u16string>, int16_t> kept;
  bool tickNext = false;  // the next question is answered with the box ticked
  int asked = 0, remembered = 0;
};
Memory& MemoryOf(Host& host) { return PartStateOf<Memory>(host, "alerts.memory"); }

void InstallMemoryAlerts(Host& host) {
  host.SDK().On<YDFC::SDKOps::AlertQuestionWithMemory>(
      [&host](const TXString& question, const TXString& advice, bool flag, const TXString& ok, const TXString& cancel,
              const TXString& third, const TXString&, const TXString& category, const TXString& key,
              const TXString& checkBox, int16_t) -> int16_t {
        Memory& memory = MemoryOf(host);
        const auto slot = std::make_pair(Text(category), Text(key));
        auto kept = memory.kept.find(slot);
        if (!slot.first.empty() && kept != memory.kept.end()) {
          ++memory.remembered;
          return kept->second;
        }
        ++memory.asked;
        const int16_t answer = int16_t(UIModel::Of(host).Alert(
            UIAlert{"question", {Text(question), Text(advice), Text(ok), Text(cancel), Text(third), Text(checkBox)},
                    flag ? 1 : 0}));
        if (memory.tickNext && !slot.first.empty()) memory.kept[slot] = answer;
        memory.tickNext = false;
        return answer;
      });
}

HostPart partMemoryAlerts("memory alerts", &InstallMemoryAlerts);

// alert-memory [tick | forget]: prints the questions asked and answered
// from memory; "tick" answers the next question with its check box ticked,
// "forget" drops the kept answers.
int CmdAlertMemory(Session& s, const std::vector<std::string>& args) {
  Memory& memory = MemoryOf(s.host);
  if (args.size() == 1 && args[0] == "tick") {
    memory.tickNext = true;
    return 0;
  }
  if (args.size() == 1 && args[0] == "forget") {
    memory.kept.clear();
    return 0;
  }
  if (!args.empty()) {
    s.Fail("usage: alert-memory [tick | forget]");
    return 1;
  }
  s.out << "questions with memory: " << memory.asked << " asked, " << memory.remembered << " answered from memory\n";
  for (const auto& [slot, answer] : memory.kept)
    s.out << "  " << ToUtf8(slot.first) << " " << ToUtf8(slot.second) << ": " << answer << "\n";
  return 0;
}

SessionCommand alertMemoryCmd("alert-memory", "alert-memory [tick | forget]", &CmdAlertMemory);

}  // namespace
}  // namespace ydhost

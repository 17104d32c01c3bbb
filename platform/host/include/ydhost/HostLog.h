// What the modules sent to the host's log service: text lines by channel and
// level, and structured entries with their fields in order.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct HostLogLine {
  std::string module;
  uint16_t channel = 0;
  uint8_t level = 0;
  std::string text;
};

struct HostLogField {
  std::string name;
  int32_t kind = 0;
  std::string value;  // the text, or the value printed
};

struct HostLogEntry {
  std::string module;
  uint16_t channel = 0;
  std::vector<HostLogField> fields;
  const HostLogField* Find(const std::string& name) const {
    for (const HostLogField& f : fields)
      if (f.name == name) return &f;
    return nullptr;
  }
};

struct HostLogState {
  std::vector<HostLogLine> lines;
  std::vector<HostLogEntry> entries;
};

YDHOST_API HostLogState& HostLog(Host& host);

}  // namespace ydhost

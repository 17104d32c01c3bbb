// The host's field editor: the dialog in which the user edits the definition
// of one field of a record format (its number style and accuracy, the
// choices of a pop-up field). Nothing waits for a person: each run takes the
// next queued answer; a run without one is cancelled. Every run is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct FieldEditorAnswer {
  bool confirmed = false;
  std::optional<uint8_t> numStyle, accuracy;        // kept when not given
  std::optional<std::vector<std::u16string>> choices;  // a pop-up's texts (each its own key)
};

struct FieldEditorRun {
  std::u16string format, field;
  int16_t type = 0;
  uint8_t numStyle = 0, accuracy = 0;       // as the editor was shown
  std::vector<std::u16string> choices;      // display texts, as shown
  bool answered = false;                    // false: the queue was empty
  bool confirmed = false;
};

YDHOST_API void QueueFieldEditorAnswer(Host& host, FieldEditorAnswer answer);
YDHOST_API const std::vector<FieldEditorRun>& FieldEditorRuns(Host& host);

}  // namespace ydhost

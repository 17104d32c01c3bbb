// The host's progress displays as the modules drove them: the progress bar
// with its text, and every progress dialog with its title, bar, lines and
// refreshes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct InfoBarRecord {
  bool shown = false;
  std::u16string text;
  uint16_t total = 0;
  uint16_t position = 0;
  int begins = 0;
  int ends = 0;
  std::vector<uint16_t> updates;  // the position of every update, in order
  std::vector<int16_t> statusModes;  // the mode of every status line, in order
  bool keptOpen = false;            // shown by KeepOpen until the next End
  std::vector<bool> keepOpens;      // every KeepOpen call, in order
};

struct ProgressDialogRecord {
  std::u16string title;
  int32_t style = 0;
  bool styleSet = false;
  bool canCancel = false;
  int32_t maximum = 0;
  int32_t position = 0;           // the sum of the advances, or the position last set
  std::vector<uint16_t> advances;  // every advance's bar units, in order
  std::vector<uint16_t> positions; // every position set, in order
  std::u16string lines[3];
  std::vector<std::u16string> shownLines;  // "<n>:<text>" in the order they were passed
  int updates = 0;
  bool ended = false;
};

struct ProgressState {
  InfoBarRecord bar;
  std::vector<std::shared_ptr<ProgressDialogRecord>> dialogs;  // in the order they were handed out
  bool cancelled = false;  // what the dialogs answer when asked
  // What modules said of a script's progress dialog being shown, in order
  // (IParametricChoiceService::SetScriptProgressShown).
  std::vector<bool> scriptProgressShown;
};

YDHOST_API ProgressState& Progress(Host& host);

}  // namespace ydhost

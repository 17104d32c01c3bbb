// The host's file and folder choosers. Nothing waits for a person: each run
// takes the next queued answer; a run without one is cancelled (a violation),
// as is a file to open that does not exist. Every run is kept for tests and
// dumps.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct ChooserAnswer {
  bool confirmed = false;
  std::vector<std::filesystem::path> chosen;  // files, or one folder
  // The file chooser then fails to hand a chosen file back into an
  // identifier (its GetSelectedFile answers an error).
  bool handBackFails = false;
};

struct ChooserRun {
  std::string kind;  // "open", "save", "folder"
  std::u16string title, prompt, defaultName;
  std::filesystem::path defaultFolder;
  bool firstSwitch = false, secondSwitch = false;
  bool showsAllFiles = false;
  bool multipleSelection = false, filtersEnded = false;
  std::vector<std::pair<std::u16string, std::u16string>> filters;  // type, label
  // The file chooser's set-up calls in the order made: "title",
  // "default name", "clear filters", "filter TYPE", "first switch 0|1",
  // "end filters", "multiple selection 0|1",
  // "prompt", "select filter N".
  std::vector<std::string> setUp;
  // The chosen files taken after the run, in the order asked: "file N" as a
  // new identifier, "file N into identifier" into the caller's.
  std::vector<std::string> taken;
  bool answered = true;
  ChooserAnswer answer;
};

YDHOST_API void QueueChooserAnswer(Host& host, ChooserAnswer answer);
YDHOST_API const std::vector<ChooserRun>& ChooserRuns(Host& host);

}  // namespace ydhost

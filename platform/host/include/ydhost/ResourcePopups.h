// The host's resource pop-ups and the documents its resource pickers offer:
// pull-down resource pop-ups (from a mode-bar group, for a target, or through
// the pop-up host object a plug-in is handed) answer from a queue that a test
// or session fills, and every showing is kept with what it showed; the open
// documents and the user's favourite files are lists a test or session sets.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "HostResourcePopups.h"
#include "ydhost/Host.h"

namespace ydhost {

// One showing of a pull-down resource pop-up.
struct ResourcePopupShown {
  struct Row {
    int32_t listID = -1;                  // -1: a header row
    std::u16string text;                  // the header's text
    std::vector<std::u16string> entries;  // the names of the list's entries
  };
  std::string form;    // "mode-bar", "target" or "interface"
  int64_t target = 0;  // the 1-based mode-bar group, the target or the value
  std::u16string currentName;
  std::u16string title;
  std::vector<std::u16string> categories;
  int64_t categoryPosition = 0;
  std::u16string extraText;
  std::u16string secondText;
  std::vector<Row> rows;
  int32_t answer = -1;
  bool answered = false;  // false: the queue was empty, so it was cancelled
};

// An open document: a resource file (lines "<type>\t<name>[\t<folder>]") or,
// for the active one, the host's own document.
struct OpenDocument {
  std::filesystem::path path;
  int32_t reference = 0;
  bool active = false;
};

class YDHOST_API ResourcePopups {
 public:
  static ResourcePopups& Of(Host& host);

  // Answers of the next pop-ups: a row (0 or more), -1 cancel, -2 - p the
  // category at menu position p. An empty queue cancels.
  std::deque<int32_t> answers;
  std::vector<ResourcePopupShown> shown;
  // The labels mode-bar resource pop-ups show, by 1-based group.
  std::map<int16_t, std::u16string> modeBarLabels;

  // The open documents; before any is set, the active document alone.
  void SetOpenDocuments(std::vector<OpenDocument> documents);
  const std::vector<OpenDocument>& OpenDocuments();
  const OpenDocument* FindOpenDocument(int64_t reference);

  std::vector<std::filesystem::path> favorites;
  // The two values of each favourites query, in order.
  std::vector<std::pair<int64_t, int64_t>> favoriteQueries;

  // The object that opens pull-down pop-ups for plug-ins that are handed it
  // (form "interface"); the host keeps it.
  Yardlow::IPullDownResourcePopupHost* PopupHost();

  // Records a showing and answers it from the queue.
  int32_t Show(const std::string& form, int64_t target, void* popup, const TXString& currentName, const TXString& title,
               const TXStringArray& categories, int64_t categoryPosition);

  explicit ResourcePopups(Host& host);
  ~ResourcePopups();

 private:
  Host& fHost;
  std::vector<OpenDocument> fOpen;
  bool fOpenSet = false;
  Yardlow::IPullDownResourcePopupHost* fPopupHost = nullptr;
};

}  // namespace ydhost

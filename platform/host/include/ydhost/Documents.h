// Documents from files: opened, saved under a name, closed and exported by
// extension (".json" the JSON dump, ".svg" the plan view, ".png" the plan
// view rendered, any other the library form the host opens again), and the
// document's saved views, whose images ExportImageFile writes.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct DocumentsState {
  // What was done, one line each ("open PATH", "open new", "save PATH",
  // "close", "export PATH", "restore VIEW", "image PATH"), for tests and
  // sessions, over every document.
  std::vector<std::string> journal;
  // The saved views a file holds, by its path: those its document had when
  // it was last saved (the library form keeps no views).
  std::map<std::string, std::vector<std::u16string>> fileViews;
};

// The saved views of one document; they go with it.
struct SavedViewsState {
  std::vector<std::u16string> savedViews;  // in the order made
  std::u16string currentView;
};

YDHOST_API DocumentsState& Documents(Host& host);
// The active document's saved views.
YDHOST_API SavedViewsState& SavedViews(Host& host);
// A copy of a document file holds the saved views the file holds.
YDHOST_API void NoteFileCopied(Host& host, const std::filesystem::path& from, const std::filesystem::path& to);
// Writes the plan view of the active document as a PNG file; false when
// the image could not be made or written.
YDHOST_API bool WritePlanImage(Host& host, const std::filesystem::path& path);
// The translation pass over the active document's attached data records,
// as the host runs it when a document is opened: answers how many records
// the modules' data translators translated (each noted in the journal as
// "translate TAG of OWNER").
YDHOST_API size_t TranslateDocumentData(Host& host);

}  // namespace ydhost

// Documents from files: opened, saved under a name, closed and exported by
// extension (".json" the JSON dump, ".svg" the plan view, ".png" the plan
// view rendered, any other the library form the host opens again), and the
// document's saved views, whose images ExportImageFile writes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ydhost/Host.h"

namespace ydhost {

struct DocumentsState {
  std::vector<std::u16string> savedViews;  // in the order made
  std::u16string currentView;
  // What was done, one line each ("open PATH", "save PATH", "close",
  // "export PATH", "restore VIEW", "image PATH"), for tests and sessions.
  std::vector<std::string> journal;
};

YDHOST_API DocumentsState& Documents(Host& host);
// Writes the plan view of the active document as a PNG file; false when
// the image could not be made or written.
YDHOST_API bool WritePlanImage(Host& host, const std::filesystem::path& path);
// The translation pass over the active document's attached data records,
// as the host runs it when a document is opened: answers how many records
// the modules' data translators translated (each noted in the journal as
// "translate TAG of OWNER").
YDHOST_API size_t TranslateDocumentData(Host& host);

}  // namespace ydhost

// Fuzz target of the legacy table imports and the desktop client's settings
// reader: any bytes as a Japanese table, a notes table and a settings file
// import (or do nothing) without harm; the items stay as many as they were.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzWorld.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "scriptreference/LegacyImport.h"
#include "scriptreference/YSExport.h"

namespace {

Yardlow::Filing::IFileIdentifier* FileAt(const std::filesystem::path& p) {
  auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file) file->Set(TXString(p.string()));
  return file.Detach();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diagnosticsfuzz::World();
  namespace fs = std::filesystem;
  static const fs::path dir = YdFuzzScratch("legacy-fuzz");
  fs::create_directories(dir / ".p4qt");
  const fs::path input = dir / "table.html";
  std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
  YSFR::Data::CItemsProvider db;
  for (const char* name : {"MoveBy", "Beep"}) {
    YSFR::Data::CItemData& item = db.GetItem(db.AddNewItem(TXString(name)));
    item.AddParam(YSFR::Data::CItemParam(TXString("h"), 26, TXString()));
  }
  YSFR::Data::CLegacyImport import;
  import.ImportJapaneseTextsFrom(db, FileAt(input));
  import.ImportNotesFrom(db, FileAt(input));
  if (db.GetItemsCount() != 2) std::abort();
  fs::copy_file(input, dir / ".p4qt/ApplicationSettings.xml", fs::copy_options::overwrite_existing);
  setenv("HOME", dir.c_str(), 1);
  YSFR::Data::ReadPerforceClientSettings();
  return 0;
}

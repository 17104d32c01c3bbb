// Fuzz target of the reference file and locale file readers: any bytes as a
// reference load (or fail) without harm, every item reads in full, a save
// loads back with no more items than it had, and the same bytes as a locale
// file read into one record.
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
#include "scriptreference/ItemsProvider.h"

namespace {

YCOMPtr<Yardlow::Filing::IFileIdentifier> FileAt(const std::filesystem::path& p) {
  auto file = QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (file) file->Set(TXString(p.string()));
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  diagnosticsfuzz::World();
  namespace fs = std::filesystem;
  static const fs::path dir = YdFuzzScratch("reference-fuzz");
  fs::create_directories(dir);
  const fs::path input = dir / "in.xml", output = dir / "out.xml";
  std::ofstream(input, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));

  YSFR::Data::CItemsProvider db;
  Yardlow::Filing::IFileIdentifier* file = FileAt(input).Detach();
  db.SetFile(file);
  if (db.Load(nullptr)) {
    for (size_t i = 0; i < db.GetItemsCount(); ++i) {
      YSFR::Data::CItemData& item = db.GetItem(i);
      for (size_t j = 0; j < item.GetParamCount(); ++j)
        if (item.GetParamAt(j).Type < 0 || item.GetParamAt(j).Type > 46) std::abort();
    }
    const size_t count = db.GetItemsCount();
    Yardlow::Filing::IFileIdentifier* out = FileAt(output).Detach();
    db.SetFile(out);
    if (!db.Save(nullptr)) std::abort();
    YSFR::Data::CItemsProvider back;
    Yardlow::Filing::IFileIdentifier* again = FileAt(output).Detach();
    back.SetFile(again);
    if (!back.Load(nullptr) || back.GetItemsCount() > count) std::abort();
  }
  YSFR::Data::CLocaleData record;
  YSFR::Data::CLocalesManager::ReadLocaleFile(FileAt(input).Get(), TXString(), record);
  return 0;
}

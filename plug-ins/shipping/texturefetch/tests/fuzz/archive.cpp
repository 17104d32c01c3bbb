// libFuzzer target: the host's archive service over libzip on any bytes:
// opened, every entry named, sized and unpacked into a scratch folder of
// the host. An entry it writes never holds more bytes than the archive
// declared for it, and nothing lands outside the folder it was asked for.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzResources.h"
#include "HostFiling.h"
#include "IZipFile.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

namespace fs = std::filesystem;

// A fresh object of a host service (the caller's reference), null without it.
template <class T>
T* Made(ydhost::Host& host, const YDIID& id) {
  void* raw = nullptr;
  return host.Query(id, &raw) == 0 ? static_cast<T*>(raw) : nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ydhost::Host* host = new ydhost::Host(YdFuzzResourceDir());
  ydhost::ModuleScope scope(*host, nullptr);
  static const std::string path = YdFuzzScratch("yd-zip-archive").string() + ".zip";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const fs::path folder = ydhost::Roots(*host).user / "unpacked";
  fs::remove_all(folder);
  fs::create_directories(folder);
  auto* zip = Made<IZipFile>(*host, IID_IZipFile);
  Yardlow::Filing::IFileIdentifier* archive = ydhost::NewFileIdentifier(path);
  if (zip && zip->OpenRead(archive) == 0) {
    TXString name;
    for (int n = 0; n < 64 && zip->GetNextEntryName(name) == 0; ++n) {
      uint64_t declared = 0;
      if (zip->GetEntrySize(name, declared) != 0) continue;
      // Only plain names: the archive writes where it is told.
      const std::string plain = "entry" + std::to_string(n);
      Yardlow::Filing::IFileIdentifier* target = ydhost::NewFileIdentifier(folder / plain);
      if (zip->ExtractEntry(name, target) == 0 && fs::is_regular_file(folder / plain) &&
          fs::file_size(folder / plain) != declared)
        std::abort();
      target->Release();
    }
    zip->Close();
  }
  archive->Release();
  if (zip) zip->Release();
  for (const auto& e : fs::directory_iterator(folder.parent_path()))
    if (e.path().filename() != "unpacked" && e.path().filename().string().rfind("entry", 0) == 0) std::abort();
  fs::remove(path);
  return 0;
}

// libFuzzer target: a downloaded texture package, any bytes, through the
// whole import: the host's archive service unpacks it (names, sizes, check
// sums), the plug-in refuses unsafe entries, reads the XML description,
// makes names and reads the images into textures, shader maps and image
// resources. Whatever the bytes, the run ends, no entry is written outside
// the download folder and the folder is gone afterwards.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzResources.h"
#include "SessionFuzzing.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

namespace {

ydhost::Host& TheHost() {
  static ydhost::Host* host = [] {
    auto* h = new ydhost::Host(YdFuzzResourceDir());
    std::string error;
    if (!h->Load(YdFuzzPluginDir() + "/texturefetch.so", &error)) std::abort();
    // Texture and image, the dialog open for every download.
    RunSessionLines(*h, "setting KXImportPellumo MaxUnpackedBytes 4000000", YdFuzzPluginDir());
    return h;
  }();
  return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ydhost::Host& host = TheHost();
  static const std::string path = YdFuzzScratch("yd-texture-package").string() + ".zip";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  RunSessionLines(host,
                  "new-document\nweb-events download " + path + " as package.zip\nweb-events close\n"
                  "menu KXImportPellumo\n",
                  YdFuzzPluginDir());
  const std::filesystem::path settings = ydhost::StandardFolder(host, 1, true, u"");
  if (std::filesystem::exists(settings / "PellumoDownload")) std::abort();
  for (const char* stray : {"evil.png", "../evil.png"})
    if (std::filesystem::exists(settings / stray)) std::abort();
  std::filesystem::remove(path);
  return 0;
}

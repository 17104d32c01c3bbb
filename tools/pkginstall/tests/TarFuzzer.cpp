// The tar reader on arbitrary bytes: once selecting ("pkgarchive", nothing
// written) and once extracting into a fresh folder. Only the reader's own
// codes may come out, and nothing may appear outside the folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "TarDecompressor.h"

namespace {
namespace io = boost::iostreams;
namespace fs = std::filesystem;

fs::path Base() {
  static fs::path base = [] {
    char pattern[] = "/tmp/pkginstall-fuzz-XXXXXX";
    char* made = ::mkdtemp(pattern);
    if (!made) std::abort();
    return fs::path(made);
  }();
  return base;
}

void Run(const uint8_t* data, size_t size, const std::string& select, const std::string& root) {
  try {
    io::filtering_istream in;
    in.push(pkginstall::TarDecompressor(select, root, select.empty() ? 0 : 0x5A, nullptr, 0));
    in.push(io::array_source(reinterpret_cast<const char*>(data), size));
    in.exceptions(std::ios::badbit);
    char buffer[1024];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
    }
  } catch (const pkginstall::DecompressException& e) {
    if (e.code < 2 || e.code > 6) std::abort();
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Run(data, size, "pkgarchive", "");
  fs::path root = Base() / "root";
  std::error_code ec;
  fs::remove_all(root, ec);
  fs::create_directories(root);
  Run(data, size, "", root.string() + "/");
  // Only the root may be in the base folder.
  for (auto& e : fs::directory_iterator(Base()))
    if (e.path().filename() != "root") std::abort();
  return 0;
}

// installPackage: the package file read from the outside in, through one
// input pipeline: the file, the selecting tar reader that passes on the
// unscrambled "pkgarchive" entry, the gzip decompressor, and the extracting
// tar reader that writes the inner archive under the destination root.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <limits>
#include <string>

#include <boost/iostreams/device/file_descriptor.hpp>
#include <boost/iostreams/filter/gzip.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include "PackageFormat.h"
#include "TarDecompressor.h"

#define PKG_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace io = boost::iostreams;
using pkginstall::DecompressException;
using pkginstall::TarDecompressor;

// The package path is converted to UTF-16 into a buffer of this many units,
// terminator included.
constexpr size_t kPathUnits = 9998;

// UTF-16 units of a UTF-8 text (terminator not counted); SIZE_MAX when it
// is no valid UTF-8.
size_t Utf16Units(const char* text) {
  size_t units = 0;
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    int extra = *p < 0x80 ? 0 : (*p >> 5) == 6 ? 1 : (*p >> 4) == 14 ? 2 : (*p >> 3) == 30 ? 3 : -1;
    if (extra < 0) return SIZE_MAX;
    for (int i = 1; i <= extra; ++i)
      if ((p[i] & 0xC0) != 0x80) return SIZE_MAX;
    units += extra == 3 ? 2 : 1;
    p += extra + 1;
  }
  return units;
}

}  // namespace

PKG_EXPORT int installPackage(const char* packagePath, const char* destinationRoot, void* reserved,
                                          ProgressCallback progress) {
  if (!packagePath || !destinationRoot) return 1;
  size_t units = Utf16Units(packagePath);
  if (units == SIZE_MAX || units + 1 > kPathUnits) return 1;
  int fd = ::open(packagePath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 1;
  struct stat st{};
  uint64_t total = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? uint64_t(st.st_size)
                                                                  : std::numeric_limits<uint64_t>::max();
  int result = 0;
  try {
    io::filtering_istream in;
    in.push(TarDecompressor(std::string(), destinationRoot, 0, nullptr, 0));
    in.push(io::gzip_decompressor());
    in.push(TarDecompressor(pkginstall::kPayloadName, std::string(), pkginstall::kScrambleByte, progress, total));
    in.push(io::file_descriptor_source(fd, io::never_close_handle));
    // Gzip errors come out of the stream as exceptions, not as a bad state.
    in.exceptions(std::ios::badbit);
    char buffer[1024];
    while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0) {
    }
    in.reset();
  } catch (const DecompressException& e) {
    result = e.code;
  } catch (const std::ios_base::failure& e) {
    // A failure inside the pipeline: the stream library wraps what a reader
    // raised; its own code is kept.
    result = 5;
    try {
      std::rethrow_if_nested(e);
    } catch (const DecompressException& inner) {
      result = inner.code;
    } catch (...) {
    }
  } catch (...) {
    result = 5;
  }
  ::close(fd);
  return result;
}

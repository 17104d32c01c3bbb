// Image files become container parameters; container results become image
// files in the exchange folder.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <new>

#include "Bridge.h"

namespace fmbridge {

namespace {
// Most bytes one image parameter may take. The size comes from the request
// line, a file from outside the process, and the buffer of that size is
// taken and zero-filled before a byte of the image is read: taken as stated,
// a request naming a four-byte file with a size near 2 GiB, once per line,
// exhausts memory (input handled unsafely). A size past the bound is
// refused as a lack of memory is.
constexpr int32_t kMaxImageBytes = int32_t(64) << 20;
// What a refused size answers, as FileMaker answers a lack of memory.
constexpr FMX_Err kImageTooLarge = 1;
}  // namespace

FMX_Err AddImageParameter(FILE* file, int32_t size, int32_t width, int32_t height, const std::string& name,
                          FMDataVect* parameters) {
  if (!file || size <= 0) return 0;
  if (size > kMaxImageBytes) return kImageTooLarge;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size_t(size)]());
  if (!buffer) return 1;
  std::fread(buffer.get(), 1, size_t(size), file);
  OwnBinary data(Fm(FM_BinaryData_Constructor1));
  OwnQuad type(Fm(FM_QuadChar_Constructor2, 'P', 'N', 'G', 'f'));
  FMX_Err added = Fm(FM_BinaryData_Add, data.get(), static_cast<const FMQuadChar*>(type.get()), uint32_t(size),
                     static_cast<const void*>(buffer.get()));
  if (added != 0) return added;
  OwnText text(Fm(FM_Text_Constructor1));
  Fm(FM_Text_Assign, text.get(), name.c_str(), kFMEncoding_UTF8);
  Fm(FM_BinaryData_AddFNAMData, data.get(), static_cast<const FMText*>(text.get()));
  FMX_Err sized = Fm(FM_BinaryData_AddSIZEData, data.get(), int16_t(width), int16_t(height));
  OwnData value(Fm(FM_Data_Constructor1));
  Fm(FM_Data_SetBinaryData, value.get(), static_cast<const FMBinaryData*>(data.get()), true);
  if (sized == 0) Fm(FM_DataVect_PushBack, parameters, static_cast<const FMData*>(value.get()));
  return sized;
}

void WriteContainerImages(const FMData* value, const std::string& key, uint32_t n) {
  const FMBinaryData* data = Fm(FM_Data_GetBinaryData, value);
  OwnQuad jpeg(Fm(FM_QuadChar_Constructor2, 'J', 'P', 'E', 'G'));
  OwnQuad gif(Fm(FM_QuadChar_Constructor2, 'G', 'I', 'F', 'f'));
  OwnQuad png(Fm(FM_QuadChar_Constructor2, 'P', 'N', 'G', 'f'));
  uint32_t types[3] = {Fm(FM_QuadChar_GetMacType, static_cast<const FMQuadChar*>(jpeg.get())),
                       Fm(FM_QuadChar_GetMacType, static_cast<const FMQuadChar*>(gif.get())),
                       Fm(FM_QuadChar_GetMacType, static_cast<const FMQuadChar*>(png.get()))};
  int32_t count = Fm(FM_BinaryData_GetCount, data);
  if (key.find_first_of("/\\") != std::string::npos) return;
  std::string path = InCommFolder("YD_" + key + "_Image " + std::to_string(n) + ".jpg");
  if (path.empty()) return;
  for (int32_t j = 0; j < count; ++j) {
    OwnQuad type(Fm(FM_QuadChar_Constructor1));
    Fm(FM_BinaryData_GetType, data, j, type.get());
    uint32_t mac = Fm(FM_QuadChar_GetMacType, static_cast<const FMQuadChar*>(type.get()));
    if (mac != types[0] && mac != types[1] && mac != types[2]) continue;
    uint32_t size = Fm(FM_BinaryData_GetSize, data, j);
    if (size == 0) continue;
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
    if (fd >= 0 && buffer && Fm(FM_BinaryData_GetData, data, j, 0u, size, static_cast<void*>(buffer.get())) == 0) {
      size_t done = 0;
      while (done < size) {
        ssize_t w = write(fd, buffer.get() + done, size - done);
        if (w <= 0) break;
        done += size_t(w);
      }
    }
    if (fd >= 0) close(fd);
  }
}

}  // namespace fmbridge

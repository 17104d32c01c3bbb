// The two plain exports: the JPEG bytes in memory, and written beside the
// document.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "PreviewReader.h"

using namespace thumbpreview;

extern "C" __attribute__((visibility("default"))) bool GetFileImageData(const char* path, void** data, size_t* size) {
  IStream* stream = nullptr;
  if (!path || FAILED(SHCreateStreamOnFileA(path, STGM_READ, &stream)) || !stream) return false;
  if (data) *data = nullptr;
  if (size) *size = 0;
  int32_t length = 0;
  uint8_t* jpeg = ExtractJpegPreview(stream, &length);
  stream->Release();
  if (!jpeg) return false;
  if (data) *data = jpeg;
  else std::free(jpeg);
  if (size) *size = size_t(int64_t(length));
  return true;
}

// Answers 0 when the picture was written to "<path>.png", 1 when the
// document has none or nothing could be written: answering 0 for an output
// that could not be written would report a failure as success. The file is
// written under a temporary name and renamed into place, so a link at the
// output name (the path comes from outside) is replaced, never written
// through, and a reader never sees half a file.
extern "C" __attribute__((visibility("default"))) int32_t ExtractThumbnail(const char* path) {
  if (!path) return 1;
  FILE* file = std::fopen(path, "rb");
  if (!file) return 1;
  IStreamWrapper stream(file);
  int32_t length = 0;
  uint8_t* jpeg = ExtractJpegPreview(&stream, &length);
  std::fclose(file);
  if (!jpeg) return 1;
  if (length <= 0) {
    std::free(jpeg);
    return 1;
  }
  std::string out = std::string(path) + ".png";
  std::string tmp = out + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  bool written = false;
  if (fd >= 0) {
    size_t done = 0;
    while (done < size_t(length)) {
      ssize_t w = write(fd, jpeg + done, size_t(length) - done);
      if (w <= 0) break;
      done += size_t(w);
    }
    fchmod(fd, 0644);
    bool complete = done == size_t(length);
    bool closed = close(fd) == 0;
    written = complete && closed;
    if (written) written = std::rename(tmp.c_str(), out.c_str()) == 0;
    if (!written) unlink(tmp.c_str());
  }
  std::free(jpeg);
  return written ? 0 : 1;
}

// libFuzzer target: the host image service's file reader (stb_image) on any
// bytes, then the image processor and the save the texture import runs on a
// map. An image it takes has pixels of its size; what it saves reads back
// with the same size.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzResources.h"
#include "HostDrawing.h"
#include "HostFiling.h"
#include "IBitmapImage.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/ImageObjects.h"

// A fresh object of a host service (the caller's reference), null without it.
template <class T>
T* Made(ydhost::Host& host, const YDIID& id) {
  void* raw = nullptr;
  return host.Query(id, &raw) == 0 ? static_cast<T*>(raw) : nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ydhost::Host* host = new ydhost::Host(YdFuzzResourceDir());
  ydhost::ModuleScope scope(*host, nullptr);
  static const std::string path = YdFuzzScratch("yd-host-image").string() + ".png";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  auto* image = Made<IHostImageFiles>(*host, IID_IHostImage);
  auto* result = Made<IHostImageFiles>(*host, IID_IHostImage);
  auto* processor = Made<IImageProcessor>(*host, IID_IImageProcessor);
  Yardlow::Filing::IFileIdentifier* file = ydhost::NewFileIdentifier(path);
  if (image->LoadFromFile(file) == 0) {
    auto pixels = ydhost::PixelsOfHostImage(image);
    if (!pixels || pixels->width <= 0 || pixels->height <= 0 ||
        pixels->rgb.size() != size_t(pixels->width) * size_t(pixels->height) * 3)
      std::abort();
    if (processor->TakeImage(image) != 0 || processor->RunStep34() != 0 || processor->RunStep33() != 0 ||
        processor->RunStep35() != 0 || result->SetImage(processor, 2) != 0 || result->SaveToFile(file) != 0)
      std::abort();
    auto* back = Made<IHostImageFiles>(*host, IID_IHostImage);
    if (back->LoadFromFile(file) != 0) std::abort();
    auto again = ydhost::PixelsOfHostImage(back);
    if (!again || again->width != pixels->width || again->height != pixels->height) std::abort();
    back->Release();
  }
  file->Release();
  image->Release();
  result->Release();
  processor->Release();
  std::filesystem::remove(path);
  return 0;
}

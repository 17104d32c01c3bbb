// thumbdemo: calls the library's ExtractThumbnail on each document named.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: thumbdemo <library> <document>...\n");
    return 2;
  }
  void* lib = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  auto extract = lib ? reinterpret_cast<int32_t (*)(const char*)>(dlsym(lib, "ExtractThumbnail")) : nullptr;
  if (!extract) {
    std::fprintf(stderr, "thumbdemo: %s\n", dlerror());
    return 1;
  }
  for (int i = 2; i < argc; ++i) std::printf("ExtractThumbnail(%s) -> %d\n", argv[i], extract(argv[i]));
  return 0;
}

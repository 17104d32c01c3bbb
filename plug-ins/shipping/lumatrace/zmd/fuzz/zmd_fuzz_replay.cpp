// Replays fuzz inputs given as files, for compilers without libFuzzer.
#include <cstdio>
#include <vector>

#include "tessera/String.h"

// Feeds the whole contents of each file named on the command line to TesseraFuzzOne, one after
// another in one process, skipping files that cannot be opened.
int TesseraFuzzOne(const uint8_t* data, size_t size);

int main(int argc, char** argv) {
  Tessera::InitCodePageTables();
  for (int i = 1; i < argc; ++i) {
    FILE* f = std::fopen(argv[i], "rb");
    if (!f) continue;
    std::vector<uint8_t> bytes;
    int c;
    while ((c = std::fgetc(f)) != EOF) bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(f);
    TesseraFuzzOne(bytes.data(), bytes.size());
    // Printed after the run returns, so an input that crashes gets no line.
    std::printf("%s: ok\n", argv[i]);
  }
  return 0;
}

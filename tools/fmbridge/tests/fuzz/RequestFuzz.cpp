// Fuzz target of the request-file reader: lines, trimming, the mode machine
// and image-parameter lines, with a statement that answers the line's parts
// as one row (no database involved).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Bridge.h"

namespace {

void Statement(fmbridge::ItemWriter& out, const std::string& line, fmbridge::ExchangeContext& context) {
  out.Item("0");
  context.values.clear();
  size_t from = 0;
  while (context.values.size() < 64) {
    size_t c = line.find(',', from);
    context.values.push_back(line.substr(from, c == std::string::npos ? std::string::npos : c - from));
    if (c == std::string::npos) break;
    from = c + 1;
  }
  out.Item(std::to_string(context.values.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string raw(reinterpret_cast<const char*>(data), size);
  FILE* sink = std::fopen("/dev/null", "wb");
  fmbridge::ItemWriter writer(sink);
  fmbridge::RunRequestLines(fmbridge::TextModeBytes(raw), writer, &Statement);
  if (sink) std::fclose(sink);
  fmbridge::ImageParameter p;
  fmbridge::ParseImageParameter(raw, p);
  return 0;
}

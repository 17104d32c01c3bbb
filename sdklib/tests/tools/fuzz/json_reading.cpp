// The bounded JSON readings every reader of outside JSON goes through (the
// assistant server's requests, the map services' and the cloud application's
// answers, product data, library documents, models): whatever the bytes, no
// exception and no crash, and a value that was read lies within the bound.
#include <json/json.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "ydfc/tools/JsonCppRead.h"
#include "ydfc/tools/NlohmannJsonRead.h"

namespace {

int Depth(const Json::Value& v) {
  if (!v.isArray() && !v.isObject()) return 0;
  int deepest = 0;
  for (const Json::Value& member : v) deepest = std::max(deepest, Depth(member));
  return deepest + 1;
}

template <class JsonT>
int Depth(const JsonT& v) {
  if (!v.is_array() && !v.is_object()) return 0;
  int deepest = 0;
  for (const JsonT& member : v) deepest = std::max(deepest, Depth(member));
  return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace YDFC::Tools;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Json::Value a;
  if (ReadJsonCpp(text, a) && Depth(a) > kMaxJsonDepth) __builtin_trap();
  JsonCppOptions shallow;
  shallow.maxDepth = 8;
  shallow.collectComments = true;
  if (ReadJsonCpp(text, a, nullptr, shallow) && Depth(a) > 8) __builtin_trap();
  nlohmann::json b;
  if (ReadNlohmannJson(text, b) && Depth(b) > kMaxJsonDepth) __builtin_trap();
  nlohmann::ordered_json c;
  if (ReadNlohmannJson(text, c, 8) && Depth(c) > 8) __builtin_trap();
  return 0;
}

#include "threadle/data/JsonText.h"

#include <string>

namespace Threadle {

namespace {

// The deepest nesting of arrays and objects outside strings.
int NestingDepth(const std::string& text) {
  int depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

bool ReadJsonText(const TXString& text, Json& out) {
  if (text.GetLength() > kMaxJsonText) return false;
  const std::string utf8 = text.GetStdString();
  if (NestingDepth(utf8) > kMaxJsonDepth) return false;
  Json parsed = Json::parse(utf8, nullptr, false);
  if (parsed.is_discarded()) return false;
  out = std::move(parsed);
  return true;
}

TXString WriteJsonText(const Json& value) {
  // Invalid UTF-8 cannot come from a TXString; replace keeps the dump total.
  return TXString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

TXString JsonString(const Json& value) {
  return value.is_string() ? TXString(value.get_ref<const std::string&>()) : TXString();
}

Json JsonOf(const TXString& text) { return Json(text.GetStdString()); }

double JsonNumberMember(const Json& object, const char* key) {
  if (!object.is_object()) return 0.0;
  const auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : 0.0;
}

int64_t JsonIntegerMember(const Json& object, const char* key, int32_t lo, int32_t hi) {
  const double v = JsonNumberMember(object, key);
  return v >= double(lo) && v <= double(hi) ? int64_t(v) : 0;
}

}  // namespace Threadle

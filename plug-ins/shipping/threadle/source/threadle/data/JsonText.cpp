/*
 * Converts host texts to JSON values and back and reads single members, answering with false, an
 * empty text or 0 where a value cannot be used.
 */
#include "threadle/data/JsonText.h"

#include <string>

#include "ydfc/tools/NlohmannJsonRead.h"

namespace Threadle {

bool ReadJsonText(const TXString& text, Json& out) {
  if (text.IsEmpty()) return false;
  out = Json::object();
  if (text.GetLength() > kMaxJsonText) return false;
  return YDFC::Tools::ReadNlohmannJson(text.GetStdString(), out, kMaxJsonDepth);
}

bool WriteJsonText(const Json& value, TXString& out) {
  out.Clear();
  try {
    // The strict handler throws on invalid UTF-8 before the assignment happens, so out is still
    // empty then.
    out = TXString(value.dump(-1, ' ', false, Json::error_handler_t::strict));
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  return true;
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
  // The range is tested before the cast, which is undefined for values too large; NaN fails both
  // comparisons. With bounds 0 and 10, 3.9 gives 3 and 10.5 gives 0.
  return v >= double(lo) && v <= double(hi) ? int64_t(v) : 0;
}

}  // namespace Threadle

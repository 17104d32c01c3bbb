// JSON from outside read through JsonCpp. Its reader throws once the nesting
// passes its stack limit (and an allocation may fail on a huge text); here
// every such failure is a false result with the reason, never an exception,
// and the nesting is bounded by kMaxJsonDepth unless the caller asks for less.
#pragma once

#include <json/json.h>

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "ydfc/tools/JsonLimits.h"

namespace YDFC::Tools {

struct JsonCppOptions {
  bool collectComments = false;  // comments are always allowed; kept on the values when set
  int maxDepth = kMaxJsonDepth;
};

// True when the text is one JSON value within the bounds. On false, `out`
// holds what the reader had built when it stopped (callers that keep a
// partial answer rely on it) and `errors`, when given, the reason.
inline bool ReadJsonCpp(std::string_view text, Json::Value& out, std::string* errors = nullptr,
                        const JsonCppOptions& options = {}) {
  std::string messages;
  bool ok = false;
  try {
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = options.maxDepth > 0 ? options.maxDepth : 1;
    builder["collectComments"] = options.collectComments;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ok = reader->parse(text.data(), text.data() + text.size(), &out, &messages);
  } catch (const std::exception& e) {
    messages = e.what();
    ok = false;
  }
  if (errors) *errors = std::move(messages);
  return ok;
}

}  // namespace YDFC::Tools

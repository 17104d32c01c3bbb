// The JSON reading of a service's answer, one for every client of the
// online services: comments allowed and collected; an answer that does not
// parse, or is nested too deep, counts as no answer.
#pragma once

#include <json/json.h>

#include <string>

#include "ydfc/tools/JsonCppRead.h"

namespace ESRI::Data {

inline bool ParseJSONAnswer(const std::string& text, Json::Value& out) {
  YDFC::Tools::JsonCppOptions options;
  options.collectComments = true;
  return YDFC::Tools::ReadJsonCpp(text, out, nullptr, options);
}

}  // namespace ESRI::Data

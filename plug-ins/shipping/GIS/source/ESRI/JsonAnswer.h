// The JSON reading of a service's answer, one for every client of the
// online services: comments allowed and collected; an answer that does not
// parse counts as no answer.
#pragma once

#include <json/json.h>

#include <memory>
#include <string>

namespace ESRI::Data {

inline bool ParseJSONAnswer(const std::string& text, Json::Value& out) {
  Json::CharReaderBuilder builder;
  builder["allowComments"] = true;
  builder["collectComments"] = true;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
}

}  // namespace ESRI::Data

// JSON from outside nested past every bound, against each reader the host
// and the shared layers have: every one refuses it as its own error result,
// none throws or runs out of stack, and what lies within the bound still
// reads.
#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "ICatalogueServices.h"
#include "SupportTest.h"
#include "ydfc/tools/JsonCppRead.h"
#include "ydfc/tools/NlohmannJsonRead.h"
#include "ydhost/LibraryFiles.h"

namespace {

using support::HostRun;
using YDFC::Tools::kMaxJsonDepth;

std::string Arrays(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string Objects(size_t depth) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += "{\"a\":";
  return text + "0" + std::string(depth, '}');
}

struct Reader {
  const char* name;
  std::function<bool(const std::string&)> reads;  // true: read as a value
};

TEST(HostileJson, EveryReaderRefusesNestingPastItsBoundAsAnError) {
  support::HostRun run;
  void* out = nullptr;
  ASSERT_EQ(run.host->Query(IID_IJSONReader, &out), 0);
  auto* hostReader = static_cast<IJSONReader*>(out);
  const std::vector<Reader> readers = {
      {"JsonCpp", [](const std::string& t) { Json::Value v; return YDFC::Tools::ReadJsonCpp(t, v); }},
      {"nlohmann", [](const std::string& t) { nlohmann::json v; return YDFC::Tools::ReadNlohmannJson(t, v); }},
      {"nlohmann ordered",
       [](const std::string& t) { nlohmann::ordered_json v; return YDFC::Tools::ReadNlohmannJson(t, v); }},
      {"the host's JSON reader (product data)",
       [&](const std::string& t) {
         JSONMembers members;
         return hostReader->ParseObject(TXString(t), members) == 0;
       }},
      {"the library document reader",
       [](const std::string& t) {
         ydhost::Document doc;
         std::string error;
         const bool ok = ydhost::ReadLibraryDocument(t, doc, error);
         // Refused for its depth, not for what it holds.
         return ok || error.find("nested too deeply") == std::string::npos;
       }},
  };
  for (const Reader& r : readers) {
    for (size_t depth : {250u, 1001u, 100000u})
      for (const auto& shape : {Arrays(depth), Objects(depth)}) {
        const std::string text = "{\"resources\":" + shape + "}";
        bool read = true;
        EXPECT_NO_THROW(read = r.reads(text)) << r.name << " " << depth;
        EXPECT_FALSE(read) << r.name << " read " << depth << " levels";
      }
    // Well within the bound the same shapes read (the library document
    // refuses them for what they hold, not for their depth).
    EXPECT_TRUE(r.reads("{\"resources\":" + Objects(150) + "}")) << r.name;
  }
  hostReader->Release();
}

TEST(HostileJson, TheBoundIsTheStatedDepthAndBracketsInTextsDoNotCount) {
  nlohmann::json v;
  EXPECT_TRUE(YDFC::Tools::ReadNlohmannJson(Arrays(size_t(kMaxJsonDepth)), v));
  EXPECT_FALSE(YDFC::Tools::ReadNlohmannJson(Arrays(size_t(kMaxJsonDepth) + 1), v));
  EXPECT_TRUE(YDFC::Tools::ReadNlohmannJson(Arrays(3), v, 3));
  EXPECT_FALSE(YDFC::Tools::ReadNlohmannJson(Arrays(4), v, 3));
  // Brackets inside strings, escaped quotes included, are text.
  const std::string inText = "[\"" + std::string(300, '[') + "\\\"" + std::string(300, '{') + "\"]";
  ASSERT_TRUE(YDFC::Tools::ReadNlohmannJson(inText, v));
  EXPECT_EQ(v[0].get<std::string>().size(), 601u);
  Json::Value j;
  EXPECT_TRUE(YDFC::Tools::ReadJsonCpp(inText, j));
  EXPECT_TRUE(YDFC::Tools::ReadJsonCpp(Arrays(size_t(kMaxJsonDepth) - 1), j));
  std::string error;
  EXPECT_FALSE(YDFC::Tools::ReadJsonCpp(Arrays(size_t(kMaxJsonDepth) + 2), j, &error));
  EXPECT_FALSE(error.empty());
  // A refused text leaves an nlohmann value as it was.
  v = 7;
  EXPECT_FALSE(YDFC::Tools::ReadNlohmannJson("[1, 2", v));
  EXPECT_EQ(v, 7);
}

}  // namespace

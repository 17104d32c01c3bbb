// Replaced shader texts reach the preprocessor from disk: any bytes as the
// source and as included texts, with defines of any length, must be expanded
// or refused without reading or writing past a buffer.
#include "common/IResourceMgr.h"
#include "renderengine/GLSLParser.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

class FuzzResources : public Quorv::IResourceMgr {
public:
    void NewResource(const std::string& key, const std::vector<char>& bytes) override { fTexts[key] = bytes; }
    bool GetResource(const std::string& key, std::vector<char>& bytes) override
    {
        auto it = fTexts.find(key);
        if (it == fTexts.end()) {
            bytes.clear();
            return false;
        }
        bytes = it->second;
        return true;
    }
    std::map<std::string, std::vector<char>> fTexts;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Layout: the input text, then up to three included texts "a", "b", "c",
    // separated by 0x01; the first byte also sizes a define value.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01 && parts.size() < 4)
            parts.emplace_back();
        else
            parts.back().push_back(static_cast<char>(data[i]));
    }
    FuzzResources resources;
    const char* names[] = {"/GLSL/a", "/GLSL/b", "/GLSL/c"};
    for (size_t i = 1; i < parts.size(); ++i)
        resources.fTexts[names[i - 1]] = std::vector<char>(parts[i].begin(), parts[i].end());
    Quorv::DefineMap defines;
    const size_t valueLength = size > 0 ? data[0] * 2u : 0u;
    defines.emplace("A", std::string(valueLength, '7'));
    defines.emplace("B", std::string(1, '1'));
    std::string out;
    Quorv::GLSLParser::ParseGLSL(parts[0], defines, &resources, out);
    return 0;
}

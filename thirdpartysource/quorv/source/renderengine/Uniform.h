#pragma once
// The uniform vocabulary of the shader library: every name a shader may
// declare, with a small fixed id. Programs record per id where the name lives
// in them, and draw code sets values by id only.

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Quorv {

enum Uniform : int32_t {
#define QUORV_UNIFORM(name) name,
#include "renderengine/Uniforms.def"
#undef QUORV_UNIFORM
    kUniformCount
};

class UniformRegistry {
public:
    // The id of a registered name, or nothing.
    static std::optional<Uniform> Lookup(const std::string& name);
    // The name of an id; empty outside the vocabulary.
    static const char* Name(int32_t id);
    // Name -> id, built once and read-only afterwards.
    static const std::map<std::string, Uniform>& Table();
};

}  // namespace Quorv

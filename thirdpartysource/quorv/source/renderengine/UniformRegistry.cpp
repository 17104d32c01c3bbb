/*
 * Expands the list behind the Uniform enum a second time, as strings, so an id indexes its own
 * name, and derives the name-to-id map from that array.
 */
#include "renderengine/Uniform.h"

namespace Quorv {

namespace {

const char* const kNames[] = {
#define QUORV_UNIFORM(name) #name,
#include "renderengine/Uniforms.def"
#undef QUORV_UNIFORM
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kUniformCount);

}  // namespace

const std::map<std::string, Uniform>& UniformRegistry::Table()
{
    // Threads racing to the first call still build one map, so lookups need no lock.
    static const std::map<std::string, Uniform> table = [] {
        std::map<std::string, Uniform> names;
        for (int32_t id = 0; id < kUniformCount; ++id)
            names.emplace(kNames[id], static_cast<Uniform>(id));
        return names;
    }();
    return table;
}

std::optional<Uniform> UniformRegistry::Lookup(const std::string& name)
{
    const auto& table = Table();
    auto it = table.find(name);
    if (it == table.end())
        return std::nullopt;
    return it->second;
}

const char* UniformRegistry::Name(int32_t id)
{
    // kUniformCount itself is refused, being one past the last name.
    return id >= 0 && id < kUniformCount ? kNames[id] : "";
}

}  // namespace Quorv

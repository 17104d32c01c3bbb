#include "gl/GLEnums.h"

#include <map>

namespace Quorv::GL {

namespace {

template <typename E>
std::map<uint32_t, E> BuildBackMap()
{
    std::map<uint32_t, E> map;
    for (size_t i = 0; i < MemberCount(E{}); ++i) {
        E member = static_cast<E>(i);
        map.emplace(ToGL(member), member);
    }
    return map;
}

template <typename E>
E Lookup(const std::map<uint32_t, E>& map, uint32_t glValue)
{
    auto it = map.find(glValue);
    return it == map.end() ? static_cast<E>(0) : it->second;
}

}  // namespace

BlendFactor BlendFactorFromGL(uint32_t glValue)
{
    static const std::map<uint32_t, BlendFactor> map = BuildBackMap<BlendFactor>();
    return Lookup(map, glValue);
}

CompareFunc CompareFuncFromGL(uint32_t glValue)
{
    static const std::map<uint32_t, CompareFunc> map = BuildBackMap<CompareFunc>();
    return Lookup(map, glValue);
}

StencilAction StencilActionFromGL(uint32_t glValue)
{
    static const std::map<uint32_t, StencilAction> map = BuildBackMap<StencilAction>();
    return Lookup(map, glValue);
}

Face FaceFromGL(uint32_t glValue)
{
    static const std::map<uint32_t, Face> map = BuildBackMap<Face>();
    return Lookup(map, glValue);
}

}  // namespace Quorv::GL

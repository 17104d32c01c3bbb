#pragma once
// The GL layer's enumerations. Callers never pass raw GL values to the
// wrappers: each enumeration argument is a member of one of these, and the
// wrapper translates it by indexing the enumeration's constant table.

#include <cstddef>
#include <cstdint>

namespace Quorv::GL {

#define QUORV_GL_ENUM_BEGIN(E) enum class E : int32_t {
#define QUORV_GL_ENUM_MEMBER(E, M, V) M,
#define QUORV_GL_ENUM_END(E) };
#include "gl/GLEnums.def"
#undef QUORV_GL_ENUM_BEGIN
#undef QUORV_GL_ENUM_MEMBER
#undef QUORV_GL_ENUM_END

// The translation tables, one constant array of GL values per enumeration.
namespace table {
#define QUORV_GL_ENUM_BEGIN(E) inline constexpr uint32_t k##E[] = {
#define QUORV_GL_ENUM_MEMBER(E, M, V) V,
#define QUORV_GL_ENUM_END(E) };
#include "gl/GLEnums.def"
#undef QUORV_GL_ENUM_BEGIN
#undef QUORV_GL_ENUM_MEMBER
#undef QUORV_GL_ENUM_END
}  // namespace table

// ToGL(member): the member's GL value (unchecked index, as callers pass only
// listed members). MemberCount(E{}): the number of members of E.
#define QUORV_GL_ENUM_BEGIN(E)                                                              \
    inline constexpr uint32_t ToGL(E value) { return table::k##E[static_cast<int32_t>(value)]; } \
    inline constexpr size_t MemberCount(E) { return sizeof(table::k##E) / sizeof(table::k##E[0]); }
#define QUORV_GL_ENUM_MEMBER(E, M, V)
#define QUORV_GL_ENUM_END(E)
#include "gl/GLEnums.def"
#undef QUORV_GL_ENUM_BEGIN
#undef QUORV_GL_ENUM_MEMBER
#undef QUORV_GL_ENUM_END

// Translation back of the states that GL reports as enumeration values. Each
// map is built once, completely, on first use; a value it does not hold
// yields member 0 of the enumeration.
BlendFactor BlendFactorFromGL(uint32_t glValue);
CompareFunc CompareFuncFromGL(uint32_t glValue);
StencilAction StencilActionFromGL(uint32_t glValue);
Face FaceFromGL(uint32_t glValue);

// The buffers of a clear or a blit: a byte of flags.
using ClearMask = uint8_t;
inline constexpr ClearMask kClearColor = 0x01;
inline constexpr ClearMask kClearDepth = 0x02;
inline constexpr ClearMask kClearStencil = 0x08;

// The GL mask of a ClearMask: 0x01 colour, 0x02 depth, 0x08 stencil; other bits ignored.
inline constexpr uint32_t ClearMaskToGL(ClearMask mask)
{
    uint32_t bits = 0;
    if (mask & kClearColor)
        bits += 0x4000;
    if (mask & kClearDepth)
        bits += 0x0100;
    if (mask & kClearStencil)
        bits += 0x0400;
    return bits;
}

// Type of an active uniform as GetActiveUniform reports it.
enum class UniformType : int32_t {
    FLOAT = 0,
    FLOAT_VEC2 = 1,
    FLOAT_VEC3 = 2,
    FLOAT_VEC4 = 3,
    INT = 4,
    INT_VEC2 = 5,
    INT_VEC3 = 6,
    INT_VEC4 = 7,
    BOOL = 8,
    BOOL_VEC2 = 9,
    BOOL_VEC3 = 10,
    BOOL_VEC4 = 11,
    FLOAT_MAT2 = 12,
    FLOAT_MAT3 = 13,
    FLOAT_MAT4 = 14,
    SAMPLER_1D = 21,
    SAMPLER_2D = 22,
    SAMPLER_CUBE = 24,
    SAMPLER_1D_SHADOW = 25,
    SAMPLER_2D_SHADOW = 26,
};

}  // namespace Quorv::GL

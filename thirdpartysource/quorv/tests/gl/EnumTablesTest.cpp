// The enumeration tables against the GL headers' constants, their fixed member
// order, the translation back, and the per-call codes' texts. No GL context.
#include "gl/GLEnums.h"
#include "gl/GLErrorCodes.h"
#include "gl/GLHeaders.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace {

using namespace Quorv::GL;

// One member of one enumeration: its position in the C++ enum, the value ToGL gives and the value
// of the GL header constant with the same name. The last two come from separate sources, which
// gives the comparison its worth.
struct EnumRow {
    const char* enumeration;
    const char* member;
    int index;
    uint32_t tableValue;
    uint32_t glHeaderValue;
};

// The GL constant a member is named after (GL_ + member name); the members
// whose value is deliberately not their namesake's are listed apart below.
#define GL_MAP_READ_WRITE (GL_MAP_READ_BIT | GL_MAP_WRITE_BIT)
// The .def list is expanded once more, here into rows. Member LINES of PrimitiveMode becomes
// {"PrimitiveMode", "LINES", 3, ToGL(PrimitiveMode::LINES), GL_LINES}. A new member whose name has
// no GL_ constant stops this from compiling, which is why GL_MAP_READ_WRITE is defined above.
const EnumRow kRows[] = {
#define QUORV_GL_ENUM_BEGIN(E)
#define QUORV_GL_ENUM_MEMBER(E, M, V) {#E, #M, static_cast<int>(E::M), ToGL(E::M), static_cast<uint32_t>(GL_##M)},
#define QUORV_GL_ENUM_END(E)
#include "gl/GLEnums.def"
#undef QUORV_GL_ENUM_BEGIN
#undef QUORV_GL_ENUM_MEMBER
#undef QUORV_GL_ENUM_END
};

TEST(GLEnumTables, EveryMemberTranslatesToItsGLConstantInDeclaredOrder)
{
    // Internal formats BGR and BGRA are uploaded as the sized RGB formats,
    // which every driver accepts as internal formats.
    const std::set<std::string> remapped = {"InternalFormat::BGR", "InternalFormat::BGRA"};
    std::string previous;
    int expectedIndex = 0;
    size_t checked = 0;
    for (const EnumRow& row : kRows) {
        // Rows of one enumeration stand together, so a change of name marks the start of the next
        // and the count begins again at 0. Positions must then run 0, 1, 2 without gaps.
        if (previous != row.enumeration) {
            previous = row.enumeration;
            expectedIndex = 0;
        }
        std::string name = std::string(row.enumeration) + "::" + row.member;
        EXPECT_EQ(row.index, expectedIndex++) << name;
        // The position was already checked above; only the value comparison is skipped, and the
        // row is not counted.
        if (remapped.count(name))
            continue;
        EXPECT_EQ(row.tableValue, row.glHeaderValue) << name;
        ++checked;
    }
    // Guards against a list that expands to few or no rows, for which the loop would pass without
    // checking much.
    EXPECT_GT(checked, 400u);
    // The two members skipped in the loop get their values checked here. PixelFormat::BGRA
    // describes the caller's pixel data and keeps the real GL_BGRA, so the two BGRA members must
    // not be exchanged.
    EXPECT_EQ(ToGL(InternalFormat::BGR), static_cast<uint32_t>(GL_RGB8));
    EXPECT_EQ(ToGL(InternalFormat::BGRA), static_cast<uint32_t>(GL_RGBA8));
    EXPECT_EQ(ToGL(PixelFormat::BGRA), static_cast<uint32_t>(GL_BGRA));
    EXPECT_EQ(ToGL(AttribMask::ALL_ATTRIB_BITS), 0x000FFFFFu);
}

TEST(GLEnumTables, MemberPositionsCallersRelyOn)
{
    // Both expectations are written as plain numbers, so a reordered list fails here even if it
    // agrees with itself. Position and GL value are easily confused: LINE_STRIP is member 1 with
    // value 3, and LINES is member 3 with value 1. Positions do not carry over between
    // enumerations either: TRIANGLES is 6 in PrimitiveMode but 0 in BeginMode.
    struct Case {
        const char* what;
        int index;
        int expected;
        uint32_t glValue;
        uint32_t expectedGL;
    };
    const Case cases[] = {
        {"PrimitiveMode::LINE_STRIP", int(PrimitiveMode::LINE_STRIP), 1, ToGL(PrimitiveMode::LINE_STRIP), 0x0003},
        {"PrimitiveMode::LINES", int(PrimitiveMode::LINES), 3, ToGL(PrimitiveMode::LINES), 0x0001},
        {"PrimitiveMode::TRIANGLES", int(PrimitiveMode::TRIANGLES), 6, ToGL(PrimitiveMode::TRIANGLES), 0x0004},
        {"StencilAction::ZERO", int(StencilAction::ZERO), 1, ToGL(StencilAction::ZERO), 0},
        {"PixelStoreParameter::PACK_ALIGNMENT", int(PixelStoreParameter::PACK_ALIGNMENT), 7,
         ToGL(PixelStoreParameter::PACK_ALIGNMENT), 0x0D05},
        {"PixelStoreParameter::UNPACK_SWAP_BYTES", int(PixelStoreParameter::UNPACK_SWAP_BYTES), 8,
         ToGL(PixelStoreParameter::UNPACK_SWAP_BYTES), 0x0CF0},
        {"PixelStoreParameter::UNPACK_CLIENT_STORAGE_APPLE", int(PixelStoreParameter::UNPACK_CLIENT_STORAGE_APPLE),
         16, ToGL(PixelStoreParameter::UNPACK_CLIENT_STORAGE_APPLE), 0x85B2},
        {"ShaderType::VERTEX_SHADER", int(ShaderType::VERTEX_SHADER), 0, ToGL(ShaderType::VERTEX_SHADER), 0x8B31},
        {"LightVectorParameter::SPOT_DIRECTION", int(LightVectorParameter::SPOT_DIRECTION), 5,
         ToGL(LightVectorParameter::SPOT_DIRECTION), 0x1204},
        {"AttribMask::ALL_ATTRIB_BITS", int(AttribMask::ALL_ATTRIB_BITS), 21, ToGL(AttribMask::ALL_ATTRIB_BITS),
         0x000FFFFF},
        {"ClientAttribMask::CLIENT_ALL_ATTRIB_BITS", int(ClientAttribMask::CLIENT_ALL_ATTRIB_BITS), 2,
         ToGL(ClientAttribMask::CLIENT_ALL_ATTRIB_BITS), 0xFFFFFFFF},
        {"MapBufferAccess::MAP_READ_WRITE", int(MapBufferAccess::MAP_READ_WRITE), 2,
         ToGL(MapBufferAccess::MAP_READ_WRITE), 0x3},
        {"GetParameter::FRAMEBUFFER_BINDING", int(GetParameter::FRAMEBUFFER_BINDING), 23,
         ToGL(GetParameter::FRAMEBUFFER_BINDING), 0x8CA6},
        {"GetParameter::DRAW_FRAMEBUFFER_BINDING", int(GetParameter::DRAW_FRAMEBUFFER_BINDING), 38,
         ToGL(GetParameter::DRAW_FRAMEBUFFER_BINDING), 0x8CA6},
        {"GetParameter::VERTEX_ARRAY_BINDING", int(GetParameter::VERTEX_ARRAY_BINDING), 90,
         ToGL(GetParameter::VERTEX_ARRAY_BINDING), 0x85B5},
        {"BeginMode::TRIANGLES", int(BeginMode::TRIANGLES), 0, ToGL(BeginMode::TRIANGLES), 0x0004},
        {"Capability::TEXTURE_2D", int(Capability::TEXTURE_2D), 11, ToGL(Capability::TEXTURE_2D), 0x0DE1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.index, c.expected) << c.what;
        EXPECT_EQ(c.glValue, c.expectedGL) << c.what;
    }
    // A count is one more than the last position: VERTEX_ARRAY_BINDING is 90, so GetParameter has
    // 91 members. Adding a member means changing the number here.
    EXPECT_EQ(MemberCount(GetParameter{}), 91u);
    EXPECT_EQ(MemberCount(Capability{}), 12u) << "TEXTURE_2D is the last capability";
    EXPECT_EQ(MemberCount(PixelStoreParameter{}), 17u);
    EXPECT_EQ(MemberCount(IsEnabledCapability{}), 9u);
}

TEST(GLEnumTables, TranslationBackYieldsMembersAndMemberZeroForUnknownValues)
{
    EXPECT_EQ(CompareFuncFromGL(0x0207), CompareFunc::ALWAYS);
    EXPECT_EQ(CompareFuncFromGL(0x0203), CompareFunc::LEQUAL);
    // No comparison function has the GL value 0, so member zero, NEVER, comes back. A caller
    // cannot tell this from a real NEVER.
    EXPECT_EQ(CompareFuncFromGL(0), CompareFunc::NEVER);
    // Here 0 is a known value, GL_ZERO, and gives member 1. An unknown value such as 0xFFFF gives
    // member 0, KEEP.
    EXPECT_EQ(StencilActionFromGL(0), StencilAction::ZERO);
    EXPECT_EQ(StencilActionFromGL(0x150A), StencilAction::INVERT);
    EXPECT_EQ(StencilActionFromGL(0xFFFF), StencilAction::KEEP);
    EXPECT_EQ(BlendFactorFromGL(0x0303), BlendFactor::ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(BlendFactorFromGL(0x1234), BlendFactor::ZERO);
    EXPECT_EQ(FaceFromGL(0x0408), Face::FRONT_AND_BACK);
    EXPECT_EQ(FaceFromGL(7), Face::FRONT);
    // The round trip holds only while no two blend factors share a GL value. GetParameter could
    // not pass it: FRAMEBUFFER_BINDING and DRAW_FRAMEBUFFER_BINDING are both 0x8CA6.
    for (size_t i = 0; i < MemberCount(BlendFactor{}); ++i)
        EXPECT_EQ(BlendFactorFromGL(ToGL(static_cast<BlendFactor>(i))), static_cast<BlendFactor>(i));
}

// Goes through the stream operator, so the checks below see the text a log line would get.
template <typename E>
std::string Text(E value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

TEST(GLResultCodes, StreamOutputNamesTheValueAndNothingOutsideTheList)
{
    EXPECT_EQ(Text(ClipPlaneError::BAD_PLANE), "ClipPlaneError::BAD_PLANE");
    // A number outside the list prints as nothing, not as digits, so it leaves a gap in a message.
    EXPECT_EQ(Text(static_cast<ClipPlaneError>(3)), "");
    // The text follows the enumerator's own spelling, which differs between the lists:
    // AFTER_GLBEGIN here, AFTER_GL_BEGIN for MapBufferError.
    EXPECT_EQ(Text(BindBufferError::AFTER_GLBEGIN), "BindBufferError::AFTER_GLBEGIN");
    EXPECT_EQ(Text(MapBufferError::AFTER_GL_BEGIN), "MapBufferError::AFTER_GL_BEGIN");
    EXPECT_EQ(Text(GLError::NoError), "GLError::NoError");
    EXPECT_EQ(Text(FramebufferStatus::INCOMPLETE_DIMENSIONS), "FramebufferStatus::INCOMPLETE_DIMENSIONS");
    EXPECT_EQ(Text(static_cast<FramebufferStatus>(0x8CD8)), "");
    EXPECT_EQ(Text(ReadPixelsError::UNSUPPORTED), "ReadPixelsError::UNSUPPORTED");
    EXPECT_EQ(static_cast<int>(ReadPixelsError::UNSUPPORTED), 11);
    EXPECT_EQ(static_cast<int>(TexImage2DError::AFTER_GLBEGIN), 13);
    EXPECT_EQ(Text(DisableIndexedError::SUCCESS), "DisableIndexedError::SUCCESS");
    EXPECT_EQ(Text(static_cast<DisableIndexedError>(1)), "");
    // The stream stays usable after a value that writes nothing.
    std::ostringstream out;
    // Had the unlisted value set an error state on the stream, the second name would be lost too.
    out << static_cast<ClipPlaneError>(9) << GLError::UNKNOWN;
    EXPECT_EQ(out.str(), "GLError::UNKNOWN");
}

TEST(GLResultCodes, GLErrorFlagConversion)
{
    EXPECT_EQ(ToGLError(GL_NO_ERROR), GLError::NoError);
    EXPECT_EQ(ToGLError(GL_INVALID_FRAMEBUFFER_OPERATION), GLError::INVALID_FRAMEBUFFER_OPERATION);
    EXPECT_EQ(ToGLError(GL_STACK_UNDERFLOW), GLError::STACK_UNDERFLOW);
    EXPECT_EQ(ToGLError(GL_TABLE_TOO_LARGE), GLError::TABLE_TOO_LARGE);
    // A flag that is not listed becomes UNKNOWN and not NoError, so it cannot pass for success.
    EXPECT_EQ(ToGLError(0x0507), GLError::UNKNOWN);
}

TEST(GLClearMask, FlagsBuildTheGLMask)
{
    // 0x0B is the flags 1, 2 and 8, which together give the colour bit 0x4000, the stencil bit
    // 0x0400 and the depth bit 0x0100. Flag 4 has no GL bit and adds nothing.
    EXPECT_EQ(ClearMaskToGL(0x0B), 0x4500u);
    EXPECT_EQ(ClearMaskToGL(0x04), 0u);
    EXPECT_EQ(ClearMaskToGL(kClearColor | kClearDepth), 0x4100u);
}

}  // namespace

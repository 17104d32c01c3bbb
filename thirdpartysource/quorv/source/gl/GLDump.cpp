/*
 * Writes the current GL state as text and the existing textures as raw files, for debugging.
 * PrintState refills one static buffer line by line: Mark compares a line's values with those last
 * recorded and puts a marker in front if they differ, Append adds the text, and the finished dump
 * goes to TraceText in pieces. WriteTexturesToDisk walks a range of texture names, reads level 0
 * in the form Classify picks, reduces it to bytes and writes what the inspector lets through. Both
 * need a current context and restore the texture and buffer bindings they change.
 */
#include "gl/GLDump.h"

#include "common/Verify.h"
#include "gl/GLHeaders.h"
#include "platform/GLContext.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <vector>

namespace Quorv::GL {

namespace {

constexpr size_t kDumpSize = 120000;

// The values shown on the previous dump's lines, keyed by line identity.
struct DumpState {
    // PrintState hands out a pointer to this array, so the next dump overwrites the text an
    // earlier caller still holds.
    char text[kDumpSize];
    // Characters in use without the terminator, at most kDumpSize - 1.
    size_t length = 0;
    // True until one dump has finished; it suppresses the markers while there is nothing to
    // compare with.
    bool firstDump = true;
    std::map<std::string, std::vector<double>> previous;
};

// The single state that the helpers below share, built on first use and kept in static storage
// because the text is too large for many stacks. No lock guards it, so only one thread may dump at
// a time.
DumpState& State()
{
    static DumpState state;
    return state;
}

void Append(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Append(const char* format, ...)
{
    DumpState& s = State();
    if (s.length + 1 >= kDumpSize)
        return;  // a dump beyond the buffer is cut
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(s.text + s.length, kDumpSize - s.length, format, args);
    va_end(args);
    // vsnprintf returns the length the whole text would have had, so the sum is limited to what
    // fits. With 119990 characters in use, a text of 30 is cut to 9 and the length becomes 119999,
    // not 120020; the next call then returns at once.
    if (n > 0)
        s.length = std::min(s.length + static_cast<size_t>(n), kDumpSize - 1);
}

// Writes the marker before a line whose values changed since the previous dump.
void Mark(const std::string& line, std::vector<double> values)
{
    // Must run before the Append of its line, as the marker goes to the current end of the text.
    // The key has to be unique within a dump, or two lines would be compared with each other. A
    // line shown only under a condition is compared with the last time it was shown, since entries
    // are not removed.
    DumpState& s = State();
    auto it = s.previous.find(line);
    bool changed = it == s.previous.end() ? false : it->second.size() != values.size();
    if (it != s.previous.end() && !changed)
        for (size_t i = 0; i < values.size(); ++i)
            changed = changed || !(values[i] == it->second[i]);  // NaN differs too
    // A line seen for the first time has no earlier values and counts as changed when one of them
    // is not 0. If blending is off in the first dump and on in the second, the new blend function
    // line is marked if it holds a nonzero value.
    if (it == s.previous.end())
        changed = std::any_of(values.begin(), values.end(), [](double v) { return !(v == 0.0); });
    if (changed && !s.firstDump)
        Append("****");
    s.previous[line] = std::move(values);
}

// Reads one pending GL error, which also clears it, and reports it. An error therefore arose
// between the previous check and this one; the constant passed as line tells the places apart.
void Check(int line)
{
    VERIFYMSG("Quorv::GL::PrintState", line, glGetError() == GL_NO_ERROR, "GL_PrintState error");
}

GLint GetInt(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

void IntLine(const char* key, const char* format, GLint value)
{
    Mark(key, {static_cast<double>(value)});
    Append(format, value);
}

const char* AttachmentTypeText(GLint type)
{
    switch (type) {
    case 0: return "GL_NONE";
    case GL_FRAMEBUFFER_DEFAULT: return "GL_FRAMEBUFFER_DEFAULT";
    case GL_TEXTURE: return "GL_TEXTURE";
    case GL_RENDERBUFFER: return "GL_RENDERBUFFER";
    default: return "";
    }
}

// Number of values glGetUniform writes for one element, at most 16, which is the size of the
// arrays in DumpUniforms. Matrices count columns times rows, and scalars and samplers fall to the
// default of 1.
int ComponentsOf(GLenum type)
{
    switch (type) {
    case GL_FLOAT_VEC2: case GL_INT_VEC2: case GL_BOOL_VEC2: case GL_UNSIGNED_INT_VEC2: return 2;
    case GL_FLOAT_VEC3: case GL_INT_VEC3: case GL_BOOL_VEC3: case GL_UNSIGNED_INT_VEC3: return 3;
    case GL_FLOAT_VEC4: case GL_INT_VEC4: case GL_BOOL_VEC4: case GL_UNSIGNED_INT_VEC4: return 4;
    case GL_FLOAT_MAT2: return 4;
    case GL_FLOAT_MAT3: return 9;
    case GL_FLOAT_MAT4: return 16;
    case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT3x2: return 6;
    case GL_FLOAT_MAT2x4: case GL_FLOAT_MAT4x2: return 8;
    case GL_FLOAT_MAT3x4: case GL_FLOAT_MAT4x3: return 12;
    default: return 1;
    }
}

bool IsFloatType(GLenum type)
{
    switch (type) {
    case GL_FLOAT: case GL_FLOAT_VEC2: case GL_FLOAT_VEC3: case GL_FLOAT_VEC4:
    case GL_FLOAT_MAT2: case GL_FLOAT_MAT3: case GL_FLOAT_MAT4:
    case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT3x2: case GL_FLOAT_MAT2x4:
    case GL_FLOAT_MAT4x2: case GL_FLOAT_MAT3x4: case GL_FLOAT_MAT4x3:
        return true;
    default:
        return false;
    }
}

// Prints the active uniforms of a program, one line for each array element. These lines are not
// passed to Mark, so they carry no change marker.
void DumpUniforms(GLuint program)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    for (GLint u = 0; u < count; ++u) {
        char name[256] = {0};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(u), 255, nullptr, &size, &type, name);
        GLint location = glGetUniformLocation(program, name);
        // Uniforms inside uniform blocks and GL's built-in ones have no location and cannot be
        // read this way.
        if (location == -1)
            continue;
        // GL reports an array as name[0]; the bracket is cut so that the element's own index can
        // be appended. An array of 3 called w prints as w[0], w[1] and w[2].
        if (char* bracket = std::strchr(name, '['))
            *bracket = '\0';
        const int components = ComponentsOf(type);
        for (GLint e = 0; e < size; ++e) {
            char suffix[16] = "";
            if (size > 1)
                std::snprintf(suffix, sizeof suffix, "[%d]", e);
            Append("\t%s%s = ", name, suffix);
            if (IsFloatType(type)) {
                GLfloat values[16] = {0};
                // The elements of a uniform array have consecutive locations, so element e is at
                // location + e.
                glGetUniformfv(program, location + e, values);
                Append("%f", values[0]);
                for (int c = 1; c < components; ++c)
                    Append(", %f", values[c]);
            } else {
                // Integers, booleans and samplers are all read as ints; for a sampler the value is
                // its texture unit.
                GLint values[16] = {0};
                glGetUniformiv(program, location + e, values);
                Append("%d", values[0]);
                for (int c = 1; c < components; ++c)
                    Append(", %d", values[c]);
            }
            Append("\n");
        }
    }
}

// Lists the buffers with names below 100 and the first words of each. It leaves GL_ARRAY_BUFFER
// bound to the last one found, so PrintState saves that binding before the call and restores it
// after.
void DumpBuffers()
{
    for (GLuint name = 0; name < 100; ++name) {
        if (!glIsBuffer(name))
            continue;
        glBindBuffer(GL_ARRAY_BUFFER, name);
        GLint size = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        Append("VBO%d\n", static_cast<int>(name));
        // Whole 4-byte words only. A buffer of 20 bytes has 5, so 4 are shown as floats and 5 as
        // integers, and max(4, 5) * 4 = 20 bytes are mapped.
        const GLint words = size / 4;
        const GLint f = std::min(words, 4);
        const GLint u = std::min(words, 6);
        const GLint bytes = std::max(f, u) * 4;
        // GL rejects a mapping of length 0, so a buffer under 4 bytes is not mapped and only its
        // heading appears. The same happens when GL returns null, for instance because the buffer
        // is already mapped.
        const void* mapped = bytes > 0 ? glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes, GL_MAP_READ_BIT) : nullptr;
        if (mapped == nullptr)
            continue;
        Append("\t[0..%d] floats = ", f);
        for (GLint i = 0; i < f; ++i) {
            float value;
            std::memcpy(&value, static_cast<const char*>(mapped) + 4 * i, 4);
            Append("%.3f ", value);
        }
        Append("\n\t[0..%d] uints = ", u);
        for (GLint i = 0; i < u; ++i) {
            int32_t value;
            std::memcpy(&value, static_cast<const char*>(mapped) + 4 * i, 4);
            Append("%d ", value);
        }
        Append("\n");
        glUnmapBuffer(GL_ARRAY_BUFFER);
    }
}

}  // namespace

const char* PrintState()
{
    DumpState& s = State();
    s.length = 0;
    s.text[0] = '\0';
    // Reports an error that was pending on entry here, so it is not taken for one raised by the
    // queries that follow.
    Check(790);

    void* context = Platform::GetCurrentContext();
    Mark("context", {static_cast<double>(reinterpret_cast<uintptr_t>(context))});
    Append("gl context = %p\n", context);
    Append("glPixelStore\n");
    // The format text serves as the key for Mark too, which works because each label occurs once.
    const std::pair<GLenum, const char*> store[] = {
        {GL_PACK_ALIGNMENT, "\tpack alignment = %d\n"},       {GL_PACK_IMAGE_HEIGHT, "\tpack image height = %d\n"},
        {GL_PACK_ROW_LENGTH, "\tpack row length = %d\n"},     {GL_PACK_SKIP_PIXELS, "\tpack skip pixels = %d\n"},
        {GL_PACK_SKIP_ROWS, "\tpack skip rows = %d\n"},       {GL_UNPACK_ALIGNMENT, "\tunpack alignment = %d\n"},
        {GL_UNPACK_IMAGE_HEIGHT, "\tunpack image height = %d\n"}, {GL_UNPACK_ROW_LENGTH, "\tunpack row length = %d\n"},
        {GL_UNPACK_SKIP_PIXELS, "\tunpack skip pixels = %d\n"}, {GL_UNPACK_SKIP_ROWS, "\tunpack skip rows = %d\n"}};
    for (const auto& [name, format] : store)
        IntLine(format, format, GetInt(name));

    GLint mask[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_COLOR_WRITEMASK, mask);
    Mark("colormask", {double(mask[0]), double(mask[1]), double(mask[2]), double(mask[3])});
    Append("glColorMask(%d, %d, %d, %d)\n", mask[0], mask[1], mask[2], mask[3]);

    const GLint blend = glIsEnabled(GL_BLEND);
    IntLine("blend", "blending enabled = %d\n", blend);
    // The equations and factors are listed only while blending is on; stencil and face culling
    // follow the same pattern.
    if (blend) {
        GLint rgb = GetInt(GL_BLEND_EQUATION_RGB), alpha = GetInt(GL_BLEND_EQUATION_ALPHA);
        Mark("blendeq", {double(rgb), double(alpha)});
        Append("\tglBlendEquationSeparate(0x%x, 0x%x)\n", rgb, alpha);
        GLint f[4] = {GetInt(GL_BLEND_SRC_RGB), GetInt(GL_BLEND_DST_RGB), GetInt(GL_BLEND_SRC_ALPHA),
                      GetInt(GL_BLEND_DST_ALPHA)};
        Mark("blendfunc", {double(f[0]), double(f[1]), double(f[2]), double(f[3])});
        Append("\tglBlendFuncSeparate(0x%x, 0x%x, 0x%x, 0x%x)\n", f[0], f[1], f[2], f[3]);
    }

    IntLine("depth", "depth test enabled = %d\n", glIsEnabled(GL_DEPTH_TEST));
    Check(870);
    IntLine("depthfunc", "\tglDepthFunc(0x%x)\n", GetInt(GL_DEPTH_FUNC));
    IntLine("depthmask", "\tglDepthMask(%d)\n", GetInt(GL_DEPTH_WRITEMASK));
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    Mark("cleardepth", {clearDepth});
    Append("\tglClearDepth() = %f\n", clearDepth);
    GLfloat clear[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    Mark("clearcolor", {clear[0], clear[1], clear[2], clear[3]});
    Append("glClearColor() == %f, %f, %f, %f\n", clear[0], clear[1], clear[2], clear[3]);

    const GLint stencil = glIsEnabled(GL_STENCIL_TEST);
    IntLine("stencil", "stencil test enabled = %d\n", stencil);
    if (stencil) {
        GLint f[3] = {GetInt(GL_STENCIL_FUNC), GetInt(GL_STENCIL_REF), GetInt(GL_STENCIL_VALUE_MASK)};
        Mark("stencilfunc", {double(f[0]), double(f[1]), double(f[2])});
        Append("\tglStencilFunc(0x%x, 0x%x, 0x%x)\n", f[0], f[1], f[2]);
        GLint o[3] = {GetInt(GL_STENCIL_FAIL), GetInt(GL_STENCIL_PASS_DEPTH_FAIL), GetInt(GL_STENCIL_PASS_DEPTH_PASS)};
        Mark("stencilop", {double(o[0]), double(o[1]), double(o[2])});
        Append("\tglStencilOp(0x%x, 0x%x, 0x%x)\n", o[0], o[1], o[2]);
    }
    IntLine("alpha", "alpha test enabled = %d\n", glIsEnabled(GL_ALPHA_TEST));
    IntLine("scissor", "scissor test enabled = %d\n", glIsEnabled(GL_SCISSOR_TEST));
    const GLint cull = glIsEnabled(GL_CULL_FACE);
    IntLine("cull", "cull face enabled = %d\n", cull);
    if (cull) {
        IntLine("cullface", "\tglCullFace(0x%x)\n", GetInt(GL_CULL_FACE_MODE));
        IntLine("frontface", "\tglFrontFace(0x%x)\n", GetInt(GL_FRONT_FACE));
    }
    IntLine("offsetfill", "polygon offset fill enabled = %d\n", glIsEnabled(GL_POLYGON_OFFSET_FILL));
    IntLine("offsetline", "polygon offset line enabled = %d\n", glIsEnabled(GL_POLYGON_OFFSET_LINE));
    // GL guarantees at least six clip planes, and their enums are consecutive, so the index can be
    // added.
    for (size_t i = 0; i < 6; ++i) {
        GLint on = glIsEnabled(static_cast<GLenum>(GL_CLIP_PLANE0 + i));
        GLdouble e[4] = {0, 0, 0, 0};
        glGetClipPlane(static_cast<GLenum>(GL_CLIP_PLANE0 + i), e);
        Mark("clip" + std::to_string(i), {double(on), e[0], e[1], e[2], e[3]});
        Append("  clipPlane%zu enabled=%d equation=%f, %f, %f, %f\n", i, on, e[0], e[1], e[2], e[3]);
    }
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    Mark("viewport", {double(viewport[0]), double(viewport[1]), double(viewport[2]), double(viewport[3])});
    Append("glViewport(%d, %d, %d, %d)\n", viewport[0], viewport[1], viewport[2], viewport[3]);
    const GLint active = GetInt(GL_ACTIVE_TEXTURE);
    IntLine("active", "glActiveTexture = %d\n", active - GL_TEXTURE0);
    GLint bindings[8];
    // The binding query answers for the active unit, so each unit is made active in turn and the
    // saved one is set again after the loop.
    for (int u = 0; u < 8; ++u) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        bindings[u] = GetInt(GL_TEXTURE_BINDING_2D);
    }
    glActiveTexture(static_cast<GLenum>(active));
    Mark("bindings", std::vector<double>(bindings, bindings + 8));
    Append("GL_TEXTUREi binding = %d, %d, %d, %d, %d, %d, %d, %d\n", bindings[0], bindings[1], bindings[2],
           bindings[3], bindings[4], bindings[5], bindings[6], bindings[7]);
    Check(977);

    const GLint drawFbo = GetInt(GL_FRAMEBUFFER_BINDING);
    IntLine("fbo", "bound draw fbo = %d\n", drawFbo);
    auto attachmentParameter = [&](GLenum attachment, GLenum pname) {
        GLint value = 0;
        if (drawFbo != 0)  // the window framebuffer has no attachment objects: treated as none
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment, pname, &value);
        return value;
    };
    // The limit of 16 bounds the lines written, whatever the driver offers.
    const GLint maxColor = std::min(GetInt(GL_MAX_COLOR_ATTACHMENTS), 16);
    for (GLint j = 0; j < maxColor; ++j) {
        GLint type = attachmentParameter(GL_COLOR_ATTACHMENT0 + j, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE);
        // The name is asked for only if something is attached, because GL can answer that query
        // with an error for an empty attachment point. The depth and stencil lookup below does the
        // same.
        GLint name = type ? attachmentParameter(GL_COLOR_ATTACHMENT0 + j, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME) : 0;
        Mark("attachment" + std::to_string(j), {double(j), double(type), double(name)});
        Append("\tattachment%d  type=%s  name=%d\n", j, AttachmentTypeText(type), name);
    }
    auto attachedName = [&](GLenum attachment) {
        GLint type = attachmentParameter(attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE);
        return type ? attachmentParameter(attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME) : 0;
    };
    IntLine("depthattachment", "GL_DEPTH_ATTACHMENT name=%d\n", attachedName(GL_DEPTH_ATTACHMENT));
    IntLine("stencilattachment", "GL_STENCIL_ATTACHMENT name=%d\n", attachedName(GL_STENCIL_ATTACHMENT));
    Check(1027);
    GLint drawStatus = static_cast<GLint>(glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER));
    GLint readStatus = static_cast<GLint>(glCheckFramebufferStatus(GL_READ_FRAMEBUFFER));
    Mark("drawstatus", {double(drawStatus)});
    // The bracket shows the value of a complete framebuffer, so a reader can compare the two
    // numbers without looking up the constant.
    Append("draw FBO check = %d  [%d]\n", drawStatus, GL_FRAMEBUFFER_COMPLETE);
    Mark("readstatus", {double(readStatus)});
    Append("read FBO check = %d  [%d]\n", readStatus, GL_FRAMEBUFFER_COMPLETE);

    Append("draw buffers\n\t");
    Check(1059);
    const GLint maxDraw = std::min(GetInt(GL_MAX_DRAW_BUFFERS), 16);
    std::vector<double> drawValues;
    std::vector<GLint> draw;
    for (GLint i = 0; i < maxDraw; ++i) {
        draw.push_back(GetInt(GL_DRAW_BUFFER0 + i));
        drawValues.push_back(draw.back());
    }
    Mark("drawbuffers", drawValues);
    for (GLint value : draw) {
        char text[32] = "";
        switch (value) {
        case 0: std::strcpy(text, "GL_NONE"); break;
        case GL_FRONT_LEFT: std::strcpy(text, "GL_FRONT_LEFT"); break;
        case GL_FRONT_RIGHT: std::strcpy(text, "GL_FRONT_RIGHT"); break;
        case GL_BACK_LEFT: std::strcpy(text, "GL_BACK_LEFT"); break;
        case GL_BACK_RIGHT: std::strcpy(text, "GL_BACK_RIGHT"); break;
        // Colour attachments are named by their distance from GL_COLOR_ATTACHMENT0. A value that
        // matches no case leaves the text empty, and only the separating space is printed.
        default:
            if (value >= GL_COLOR_ATTACHMENT0 && value < GL_COLOR_ATTACHMENT0 + maxDraw)
                std::snprintf(text, sizeof text, "GL_COLOR_ATTACHMENT%d", value - GL_COLOR_ATTACHMENT0);
        }
        Append("%s ", text);
    }
    Append("\n");

    const GLint program = GetInt(GL_CURRENT_PROGRAM);
    IntLine("program", "current program = %d\n", program);
    Check(1088);
    if (program != 0 && glIsProgram(static_cast<GLuint>(program)))
        DumpUniforms(static_cast<GLuint>(program));

    IntLine("vao", "bound VAO = %d\n", GetInt(GL_VERTEX_ARRAY_BINDING));
    const GLint arrayBuffer = GetInt(GL_ARRAY_BUFFER_BINDING);
    Check(1247);
    DumpBuffers();
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    Check(1289);

    // Splits by length, not at line ends, so a line can continue in the next piece. A dump of 2500
    // characters goes out as 1022, 1022 and 456.
    for (size_t at = 0; at < s.length; at += 1022) {
        std::string piece(s.text + at, std::min<size_t>(1022, s.length - at));
        TraceText("Quorv::GL::PrintState", 1297, piece.c_str());
    }
    s.firstDump = false;
    Check(1302);
    return s.text;
}

// Stretches each component over its own range to 0..255, so the channels are not comparable with
// each other afterwards. Values 2, 4 and 6 have the range 4 and become 0, 127 and 255, as the
// conversion drops the fraction of 127.5. Only the first four components are written.
void DefaultFloatConverter(const TexFloatImage& image, uint8_t* bytes)
{
    const int64_t components = std::min<int64_t>(image.components, 4);
    const int64_t pixels = image.width * image.height;
    for (int64_t c = 0; c < components; ++c) {
        float lo = FLT_MAX, hi = -FLT_MAX;
        for (int64_t p = 0; p < pixels; ++p) {
            float v = image.values[p * image.components + c];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        float range = hi - lo;
        // A channel with one constant value would divide by 0; with a range of 1 it becomes 0
        // throughout.
        if (range == 0.0f)
            range = 1.0f;
        for (int64_t p = 0; p < pixels; ++p) {
            float v = (image.values[p * image.components + c] - lo) / range;
            v = std::clamp(v, 0.0f, 1.0f);
            bytes[p * image.components + c] = static_cast<uint8_t>(v * 255.0f);
        }
    }
}

namespace {

enum class ReadPath { Bytes, Floats, Packed24_8, Packed32F_8 };

// How to read a texture back. On the Bytes and Floats paths bytesPerPixel is also the component
// count, because each component ends up as one byte: GL_RGBA32F has 4 here although its texel
// takes 16 bytes.
struct Classification {
    GLenum readFormat;
    int bytesPerPixel;
    ReadPath path;
};

Classification Classify(GLint internal)
{
    switch (internal) {
    // The plain numbers 1 to 4 are component counts, which GL accepts as internal formats.
    case 1: return {GL_RED, 1, ReadPath::Bytes};
    case 2: return {GL_RG, 2, ReadPath::Bytes};
    case 3: case GL_RGB: case GL_RGB8: case GL_BGR: return {GL_RGB, 3, ReadPath::Bytes};
    case 4: case GL_RGBA: case GL_RGBA8: case GL_BGRA: return {GL_RGBA, 4, ReadPath::Bytes};
    case GL_DEPTH_COMPONENT: case GL_DEPTH_COMPONENT16: case GL_DEPTH_COMPONENT24: case GL_DEPTH_COMPONENT32:
        return {GL_DEPTH_COMPONENT, 1, ReadPath::Floats};
    case GL_DEPTH24_STENCIL8: return {GL_DEPTH_STENCIL, 4, ReadPath::Packed24_8};
    case GL_DEPTH32F_STENCIL8: return {GL_DEPTH_STENCIL, 8, ReadPath::Packed32F_8};
    case GL_RED: case GL_R32F: return {GL_RED, 1, ReadPath::Floats};
    case GL_RG: case GL_RG16F: case GL_RG32F: return {GL_RG, 2, ReadPath::Floats};
    case GL_RGBA16F: case GL_RGBA32F: return {GL_RGBA, 4, ReadPath::Floats};
    // Formats not listed are read as three floats; for a one-channel colour format such as GL_R8,
    // GL fills green and blue with 0.
    default: return {GL_RGB, 3, ReadPath::Floats};
    }
}

// Exchanges the last four characters, so the name must end in .raw and the ending brings its own:
// "texture5 8x8 4Bpp.raw" becomes "texture5 8x8 4Bpp DEPTH.raw".
std::string Replace(const std::string& name, const char* ending)
{
    return name.substr(0, name.size() - 4) + ending;
}

}  // namespace

void WriteTexturesToDisk(const std::string& prefix, const TexInspector& inspector, const TexFloatConverter& converter)
{
    const TexFloatConverter convert = converter ? converter : TexFloatConverter(DefaultFloatConverter);
    const GLint savedActive = GetInt(GL_ACTIVE_TEXTURE);
    // This is the binding of the unit active on entry, so that unit has to be active again before
    // the binding is put back at the end.
    const GLint savedTexture = GetInt(GL_TEXTURE_BINDING_2D);
    const GLint maxColor = GetInt(GL_MAX_COLOR_ATTACHMENTS);
    const bool fbo = GetInt(GL_DRAW_FRAMEBUFFER_BINDING) != 0;

    // Answers the attached texture's name, or -1 when the default framebuffer is bound, nothing is
    // attached or the attachment is a renderbuffer. Since -1 equals no texture name, the
    // comparisons below need no extra test.
    auto attached = [&](GLenum attachment) {
        GLint type = 0, name = -1;
        if (fbo)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != 0)
            glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                                  GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        return type == GL_TEXTURE ? name : -1;
    };
    const GLint depthName = attached(GL_DEPTH_ATTACHMENT);
    const GLint stencilName = attached(GL_STENCIL_ATTACHMENT);
    std::map<GLint, GLint> colourIndex;
    for (GLint j = 0; j < maxColor; ++j) {
        GLint name = attached(GL_COLOR_ATTACHMENT0 + j);
        // A texture attached at several points keeps the highest index, as later entries overwrite
        // earlier ones; the unit map below works the same way.
        if (name > 0)
            colourIndex[name] = j;
    }
    std::map<GLint, GLint> unitOf;
    const GLint units = GetInt(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS);
    for (GLint i = 0; i < units; ++i) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
        GLint name = GetInt(GL_TEXTURE_BINDING_2D);
        if (name > 0)
            unitOf[name] = i;
    }
    glActiveTexture(static_cast<GLenum>(savedActive));
    const GLint savedPack = GetInt(GL_PACK_ALIGNMENT);
    // Rows must follow each other without padding, as the vectors are sized for exactly that. With
    // the default alignment of 4, a row of five RGB texels would take 16 bytes instead of 15 and
    // GL would write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    // Only names 1 to 199 are examined; textures with higher names are not written.
    for (GLuint t = 1; t < 200; ++t) {
        if (!glIsTexture(t))
            continue;
        glBindTexture(GL_TEXTURE_2D, t);
        GLint width = 0, height = 0, internal = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
        const Classification k = Classify(internal);
        char base[1024];
        std::snprintf(base, sizeof base, "%stexture%d %dx%d %dBpp", prefix.c_str(), static_cast<int>(t), width, height,
                      k.bytesPerPixel);
        std::string name = base;
        char part[64];
        const GLint tn = static_cast<GLint>(t);
        if (unitOf.count(tn)) {
            std::snprintf(part, sizeof part, " GL_TEXTURE%d", unitOf[tn]);
            name += part;
        }
        if (colourIndex.count(tn)) {
            std::snprintf(part, sizeof part, " GL_COLOR_ATTACHMENT%d", colourIndex[tn]);
            name += part;
        }
        // Different names mean separate depth and stencil textures, or only one of the two. Equal
        // names are either one combined texture, labelled once in the last branch, or both -1,
        // which matches no texture.
        if (depthName != stencilName) {
            if (tn == depthName) {
                std::snprintf(part, sizeof part, " GL_DEPTH_ATTACHMENT%d", tn);
                name += part;
            }
            if (tn == stencilName) {
                std::snprintf(part, sizeof part, " GL_STENCIL_ATTACHMENT%d", tn);
                name += part;
            }
        } else if (tn == depthName) {
            std::snprintf(part, sizeof part, " GL_DEPTH_STENCIL_ATTACHMENT%d", tn);
            name += part;
        }
        name += ".raw";
        const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
        // A texture without a level 0 image has width and height 0 and gives no file.
        if (pixels * static_cast<size_t>(k.bytesPerPixel) == 0)
            continue;

        // One entry for each file to write: the packed depth-stencil formats give two, the others
        // one.
        std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
        switch (k.path) {
        case ReadPath::Bytes: {
            std::vector<uint8_t> bytes(pixels * static_cast<size_t>(k.bytesPerPixel));
            // Errors are discarded before and after the read. If GL refuses it, the vector keeps
            // its zeros and those are what the file gets.
            glGetError();
            glGetTexImage(GL_TEXTURE_2D, 0, k.readFormat, GL_UNSIGNED_BYTE, bytes.data());
            glGetError();
            files.emplace_back(name, std::move(bytes));
            break;
        }
        case ReadPath::Floats: {
            std::vector<float> values(pixels * static_cast<size_t>(k.bytesPerPixel));
            glGetTexImage(GL_TEXTURE_2D, 0, k.readFormat, GL_FLOAT, values.data());
            std::vector<uint8_t> bytes(values.size());
            convert(TexFloatImage{width, height, k.bytesPerPixel, values.data()}, bytes.data());
            files.emplace_back(name, std::move(bytes));
            break;
        }
        case ReadPath::Packed24_8: {
            std::vector<uint32_t> values(pixels);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, values.data());
            std::vector<uint8_t> depth(pixels), stencil(pixels);
            for (size_t p = 0; p < pixels; ++p) {
                // The upper 24 bits are depth as a fraction of 2^24, the low 8 bits are stencil.
                // Depth is not stretched as on the float paths: 0x800000 is 0.5 and gives 127, and
                // the largest value 0xFFFFFF gives 254 because the fraction is dropped.
                depth[p] = static_cast<uint8_t>(static_cast<double>(values[p] >> 8) * std::ldexp(1.0, -24) * 255.0);
                stencil[p] = static_cast<uint8_t>(values[p] & 0xFF);
            }
            files.emplace_back(Replace(name, " DEPTH.raw"), std::move(depth));
            files.emplace_back(Replace(name, " STENCIL.raw"), std::move(stencil));
            break;
        }
        case ReadPath::Packed32F_8: {
            std::vector<uint8_t> raw(pixels * 8);
            glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_STENCIL, GL_FLOAT_32_UNSIGNED_INT_24_8_REV, raw.data());
            std::vector<uint8_t> stencil(pixels), depthBytes(pixels);
            std::vector<float> depth(pixels);
            for (size_t p = 0; p < pixels; ++p) {
                // Each pixel takes 8 bytes: a 4-byte float depth, then a word with the stencil
                // value in its low 8 bits, which is byte 4 on a little-endian machine.
                stencil[p] = raw[p * 8 + 4];
                std::memcpy(&depth[p], &raw[p * 8], 4);
            }
            // Depth passes through the converter as a one-component image, so the default one
            // stretches it over the range found in this texture.
            convert(TexFloatImage{width, height, 1, depth.data()}, depthBytes.data());
            files.emplace_back(Replace(name, " GL_STENCIL_ATTACHMENT.raw"), std::move(stencil));
            files.emplace_back(Replace(name, " GL_DEPTH_ATTACHMENT.raw"), std::move(depthBytes));
            break;
        }
        }
        for (auto& [fileName, bytes] : files) {
            // The bytes per pixel are those of the texture; the separated depth and stencil files
            // hold one byte per pixel. The data pointer is valid only during the call to the
            // inspector.
            TexInspectorIn in{width, height, k.bytesPerPixel, bytes.data(), fileName};
            TexInspectorOut out;
            if (inspector)
                inspector(in, out);
            // Without an inspector, the initial value of the write field decides.
            if (!out.write)
                continue;
            // An existing file of that name is replaced; one that cannot be opened is skipped
            // without a report and the loop goes on.
            std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
            if (file)
                file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        }
    }
    // Alignment and binding are restored last, after the final read; the active unit was already
    // set back before the loop.
    glPixelStorei(GL_PACK_ALIGNMENT, savedPack);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
}

void WriteTexturesToDisk(const std::string& prefix)
{
    // Accepts each file, and the null converter selects DefaultFloatConverter in the overload
    // above.
    WriteTexturesToDisk(prefix, [](const TexInspectorIn&, TexInspectorOut& out) { out.write = true; }, nullptr);
}

}  // namespace Quorv::GL

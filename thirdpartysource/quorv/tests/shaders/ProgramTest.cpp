/*
 * Exercises the life of shader and program records against a real GL context. Deferred records
 * hold just names and flags; the first Bind compiles the stages, links them, gathers the uniforms
 * and makes the program current, and later binds reuse the result until a flag asks for a new
 * build. Tests force a rebuild by replacing a text with SetText and setting fNeedsCompile on the
 * shader and fNeedsBuild on the program. Failure paths are checked through return values, GL
 * object names and counted log messages. The rest covers the shadow hooks, the uniform names and
 * the GL smoke test, the latter with GLEW function pointers swapped for failing ones.
 */
#include "ShaderFixture.h"

#include "gl/ShaderProgram.h"
#include "renderengine/GLTest1.h"
#include "renderengine/Shader.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <functional>
#include <string>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// u_ClipPlanes is declared but not read, so the linker drops it. That gives the uniform test an
// entry at location -1.
constexpr char kVertex[] = "#version 120\n"
                           "attribute vec4 a_Vertex;\n"
                           "uniform mat4 u_Proj;\n"
                           "uniform vec4 u_ClipPlanes[6];\n"
                           "void main() { gl_Position = u_Proj * a_Vertex; }\n";
// Declares u_Proj a second time, without using it, and depthTex, a name outside the registry. Both
// feed the uniform table test.
constexpr char kFragment[] = "#version 120\n"
                             "uniform mat4 u_Proj;\n"
                             "uniform vec3 u_UniformColor;\n"
                             "uniform float depthTex;\n"
                             "void main() { gl_FragColor = vec4(u_UniformColor, depthTex); }\n";
constexpr char kBroken[] = "#version 120\nvoid main() { this does not compile }\n";

// The search goes on one character after each hit, so overlapping occurrences would be counted
// separately.
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1))
        ++n;
    return n;
}

GLint CurrentProgram()
{
    GLint id = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &id);
    return id;
}

// Installs the two working texts afresh for each test. A test may overwrite them under the same
// name, and the next compilation picks up the new text.
class ProgramTest : public ShaderTest {
protected:
    void SetUp() override
    {
        ShaderTest::SetUp();
        SetText("T_Program.vert", kVertex);
        SetText("T_Program.frag", kFragment);
    }
    void TearDown() override
    {
        glUseProgram(0);
        ShaderTest::TearDown();
    }
    // The closing true defers the work: the record is marked as needing a compile and no GL shader
    // exists yet.
    std::shared_ptr<Shader> Deferred(const char* name, ShaderStage stage, DefineMap defines = {})
    {
        return Shader::CreateShader(&fSystems, name, stage, defines, true);
    }
    // Attaches both stages to a deferred program. A null shader is accepted and recorded as an
    // empty entry, which the build then refuses.
    std::shared_ptr<ShaderProgram> Program(std::shared_ptr<Shader> vertex, std::shared_ptr<Shader> fragment)
    {
        auto program = ShaderProgram::CreateProgram(&fSystems, true);
        program->AttachShader(vertex, true, kVertexStage);
        program->AttachShader(fragment, true, kFragmentStage);
        return program;
    }
};

TEST_F(ProgramTest, DeferredObjectsMakeNoGLObjectUntilTheFirstBind)
{
    auto vertex = Deferred("T_Program.vert", kVertexStage);
    auto program = Program(vertex, Deferred("T_Program.frag", kFragmentStage));
    EXPECT_EQ(program->fProgramID, 0u);
    EXPECT_EQ(vertex->fShaderID, 0u);
    EXPECT_TRUE(vertex->fNeedsCompile);
    EXPECT_TRUE(program->fNeedsBuild);
    EXPECT_EQ(vertex->fName, "T_Program.vert");
    program.reset();  // never bound: nothing to delete
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramTest, TheFirstBindCompilesLinksAndMakesCurrentLaterBindsDoNot)
{
    LogCapture log;
    auto vertex = Deferred("T_Program.vert", kVertexStage);
    auto program = Program(vertex, Deferred("T_Program.frag", kFragmentStage));
    ASSERT_TRUE(program->Bind());
    EXPECT_FALSE(program->fNeedsBuild);
    EXPECT_NE(program->fProgramID, 0u);
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(program->fProgramID));
    EXPECT_FALSE(vertex->fNeedsCompile);
    const GLuint id = program->fProgramID;
    const GLuint shaderID = vertex->fShaderID;
    // Takes the program out of use, so the second Bind has to make it current again while leaving
    // both GL names as they are.
    glUseProgram(0);
    EXPECT_TRUE(program->Bind());
    EXPECT_EQ(program->fProgramID, id);
    EXPECT_EQ(vertex->fShaderID, shaderID);
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(id));
    EXPECT_EQ(Count(log.Text(), "compiling: T_Program"), 2u) << "one compilation per shader";
    // The fixed attribute locations were bound before the link.
    EXPECT_EQ(glGetAttribLocation(id, "a_Vertex"), 0);
}

TEST_F(ProgramTest, BuildOnlyBuildsWithoutMakingCurrent)
{
    auto program = Program(Deferred("T_Program.vert", kVertexStage), Deferred("T_Program.frag", kFragmentStage));
    // Clears the current program first, so the 0 read afterwards shows that the build-only bind
    // left it alone.
    glUseProgram(0);
    EXPECT_TRUE(program->Bind(true));
    EXPECT_TRUE(program->IsUsable());
    EXPECT_EQ(CurrentProgram(), 0);
}

// Of the four names the two stages declare, three get an entry: u_Proj, u_ClipPlanes and
// u_UniformColor. depthTex is unregistered, so it is reported and left out.
TEST_F(ProgramTest, UniformTableOneEntryPerRegisteredNameUnregisteredReported)
{
    LogCapture log;
    auto program = Program(Deferred("T_Program.vert", kVertexStage), Deferred("T_Program.frag", kFragmentStage));
    ASSERT_TRUE(program->Bind());
    EXPECT_NE(log.Text().find("depthTex is not a registered uniform.  Add depthTex to Quorv::Uniform"),
              std::string::npos);
    // u_Proj is declared by both stages: one entry.
    EXPECT_EQ(program->fUniforms.Count(), 3u);
    ASSERT_NE(program->Entry(u_Proj), nullptr);
    EXPECT_GE(program->Entry(u_Proj)->fLocation, 0);
    ASSERT_NE(program->Entry(u_ClipPlanes), nullptr);
    EXPECT_EQ(program->Entry(u_ClipPlanes)->fLocation, -1) << "declared, not active";
    // A registered uniform that no stage declares has no entry at all, unlike one that is declared
    // but inactive. Code that uses Entry must expect null.
    EXPECT_EQ(program->Entry(u_View), nullptr);

    // Set counts restart at every bind; declared-but-inactive still counts.
    const GLfloat colour[3] = {0.25f, 0.5f, 0.75f};
    // Two different setters on one uniform share its count, hence 2.
    EXPECT_TRUE(program->SetUniform3fv(u_UniformColor, 1, colour));
    EXPECT_TRUE(program->Uniform3f(u_UniformColor, 0.25f, 0.5f, 0.75f));
    EXPECT_EQ(program->Entry(u_UniformColor)->fSetCount, 2u);
    // At location -1 (u_ClipPlanes: declared, dropped by the link) the rest of
    // the table's setters pass the value on and count it; the single float and
    // int slot setters, the batch passes' setters and the light and shadow
    // array setters answer false and count nothing.
    const GLfloat matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const GLint flags[1] = {1};
    struct SetterRow {
        const char* name;
        bool answers;
        std::function<bool()> set;
    };
    const SetterRow rows[] = {
        {"Uniform1f", false, [&] { return program->Uniform1f(u_ClipPlanes, 1.0f); }},
        {"Uniform1i", false, [&] { return program->Uniform1i(u_ClipPlanes, 1); }},
        {"Uniform4f", true, [&] { return program->Uniform4f(u_ClipPlanes, 1, 2, 3, 4); }},
        {"Uniform1fv", true, [&] { return program->Uniform1fv(u_ClipPlanes, 1, colour); }},
        {"UniformMatrix4fv", true, [&] { return program->UniformMatrix4fv(u_ClipPlanes, 1, false, matrix); }},
        {"Uniform2f", false, [&] { return program->Uniform2f(u_ClipPlanes, 1, 2); }},
        {"Uniform2fv", false, [&] { return program->Uniform2fv(u_ClipPlanes, 1, colour); }},
        {"Uniform3f", false, [&] { return program->Uniform3f(u_ClipPlanes, 1, 2, 3); }},
        {"SetUniform3fv", false, [&] { return program->SetUniform3fv(u_ClipPlanes, 1, colour); }},
        {"Uniform4fv", false, [&] { return program->Uniform4fv(u_ClipPlanes, 1, matrix); }},
        {"UniformMatrix3fv", false, [&] { return program->UniformMatrix3fv(u_ClipPlanes, 1, false, matrix); }},
        {"SetUniform1iv", false, [&] { return program->SetUniform1iv(u_ClipPlanes, 1, flags); }},
    };
    for (const auto& row : rows) {
        // Taken anew for each row because the counts add up across the loop; four of the ten rows
        // raise it.
        const auto before = program->Entry(u_ClipPlanes)->fSetCount;
        EXPECT_EQ(row.set(), row.answers) << row.name;
        EXPECT_EQ(program->Entry(u_ClipPlanes)->fSetCount, before + (row.answers ? 1u : 0u)) << row.name;
    }
    EXPECT_FALSE(program->SetUniform1iv(u_View, 1, flags)) << "not declared";
    EXPECT_FALSE(program->SetUniform3fv(-1, 1, colour));
    EXPECT_FALSE(program->Uniform1f(u_View, 1.0f)) << "not declared: no GL call";
    EXPECT_FALSE(program->Uniform1f(-1, 1.0f));
    // An id past the end of the vocabulary is answered with false, as is -1, so neither is used as
    // an index.
    EXPECT_FALSE(program->Uniform1f(kUniformCount + 5, 1.0f));
    GLfloat read[3] = {};
    // Reads the colour back from GL; the third component shows that the setters reached the active
    // uniform.
    glGetUniformfv(program->fProgramID, program->Entry(u_UniformColor)->fLocation, read);
    EXPECT_EQ(read[2], 0.75f);
    ASSERT_TRUE(program->Bind());
    for (const auto& entry : program->fUniforms)
        EXPECT_EQ(entry.value.fSetCount, 0u);
    // GL ignores a value set at location -1 without raising an error, so the passed-on rows above
    // leave none behind.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Builds a good program, breaks its vertex text and builds again. The earlier GL objects must
// survive the failed attempts, so drawing can go on with the last working version.
TEST_F(ProgramTest, AFailedCompileKeepsThePreviousProgramAndReportsOncePerAttempt)
{
    auto vertex = Deferred("T_Program.vert", kVertexStage);
    auto program = Program(vertex, Deferred("T_Program.frag", kFragmentStage));
    ASSERT_TRUE(program->Bind());
    const GLuint previous = program->fProgramID;
    const GLuint previousShader = vertex->fShaderID;

    SetText("T_Program.vert", kBroken);
    // Both flags are needed: the program's makes the next Bind build, the shader's makes that
    // build compile the changed text.
    vertex->fNeedsCompile = true;
    program->fNeedsBuild = true;
    LogCapture log;
    glUseProgram(0);
    // A direct build tells which stage failed, whereas Bind below still answers true because an
    // older program is there. Each makes one compile attempt, so the message count goes from 1 to
    // 2.
    EXPECT_EQ(program->BuildProgram(0), kBuildVertexFailed);
    EXPECT_EQ(Count(log.Text(), "vertex shader failed to compile"), 1u);
    EXPECT_TRUE(program->Bind()) << "a program built before stays usable";
    EXPECT_EQ(Count(log.Text(), "vertex shader failed to compile"), 2u);
    EXPECT_EQ(program->fProgramID, previous);
    EXPECT_EQ(CurrentProgram(), static_cast<GLint>(previous));
    // The record keeps its old GL shader when a compile fails; the new one takes its place after
    // success.
    EXPECT_EQ(vertex->fShaderID, previousShader);
    EXPECT_TRUE(vertex->fNeedsCompile) << "the next build tries again";
    EXPECT_TRUE(glIsProgram(previous));
    // The info log reaches the log, copied within GL's own length and the limit.
    EXPECT_NE(log.Text().find("T_Program.vert: "), std::string::npos);
    GLuint failed = glCreateShader(GL_VERTEX_SHADER);
    const char* broken = kBroken;
    glShaderSource(failed, 1, &broken, nullptr);
    glCompileShader(failed);
    const std::string whole = GLInfoLog(failed, false);
    EXPECT_GT(whole.size(), 8u);
    // The limit counts the terminator, as a C buffer size does: 8 leaves room for 7 characters,
    // and 0 yields an empty string.
    EXPECT_EQ(GLInfoLog(failed, false, 8), whole.substr(0, 7));
    EXPECT_EQ(GLInfoLog(failed, false, 0), "");
    glDeleteShader(failed);

    // A program never built has nothing to fall back on.
    auto fresh = Program(Deferred("T_Program.vert", kVertexStage), Deferred("T_Program.frag", kFragmentStage));
    // Uses the same broken text but has no earlier build, so Bind has nothing to make current and
    // fails.
    EXPECT_FALSE(fresh->Bind());
    EXPECT_EQ(fresh->fProgramID, 0u);

    // Fixed text: the next bind compiles and links a new program.
    SetText("T_Program.vert", kVertex);
    // No flag is set here: the failed attempts left both on, so restoring the text is enough.
    EXPECT_TRUE(program->Bind());
    EXPECT_FALSE(program->fNeedsBuild);
    EXPECT_NE(program->fProgramID, 0u);
}

// Each stage compiles on its own; the error appears when they are linked.
TEST_F(ProgramTest, ALinkFailureIsBuiltOnceMoreThenBindFails)
{
    // The fragment stage reads a varying the vertex stage never writes.
    SetText("T_Link.frag", "#version 120\nvarying vec4 v_Missing;\nvoid main() { gl_FragColor = v_Missing; }\n");
    auto program = Program(Deferred("T_Program.vert", kVertexStage), Deferred("T_Link.frag", kFragmentStage));
    LogCapture log;
    EXPECT_FALSE(program->Bind());
    EXPECT_EQ(Count(log.Text(), "unexpected"), 2u) << "the first build and its one retry";
    EXPECT_NE(log.Text().find("v_Missing"), std::string::npos) << "the link log names the varying";
    EXPECT_TRUE(program->fNeedsBuild);
    // Called directly, the build reports its failing step; the one retry belongs to Bind.
    EXPECT_EQ(program->BuildProgram(0), kBuildLinkFailed);
}

// Leaves a shader record that claims to be compiled while its GL shader is gone, and follows what
// a new program makes of it.
TEST_F(ProgramTest, AShaderGLNoLongerKnowsTearsTheFreshProgramDownAndTheBuildFailsAtTheLink)
{
    auto vertex = Deferred("T_Program.vert", kVertexStage);
    auto fragment = Deferred("T_Program.frag", kFragmentStage);
    {
        // The first program exists to get both shaders compiled. It is taken out of use and
        // destroyed at the end of this scope, while the shader records live on outside it.
        auto first = Program(vertex, fragment);
        ASSERT_TRUE(first->Bind());
        GL::UseProgram(0);
    }
    // Compiled once, then its GL shader deleted behind its record's back.
    ASSERT_FALSE(fragment->fNeedsCompile);
    // GL frees a shader's name just when no program has it attached any more, so this works
    // because the first program is already gone. The assertion below confirms it.
    glDeleteShader(fragment->fShaderID);
    ASSERT_FALSE(glIsShader(fragment->fShaderID));
    auto program = Program(vertex, fragment);
    LogCapture log;
    // The record's flag says it is compiled, so the build does not compile it again and meets the
    // dead name while attaching.
    EXPECT_EQ(program->BuildProgram(0), kBuildLinkFailed) << "the torn-down program goes on to the link";
    EXPECT_EQ(program->fProgramID, 0u);
    EXPECT_TRUE(program->fNeedsBuild);
    EXPECT_EQ(Count(log.Text(), "unexpected"), 1u);
    EXPECT_FALSE(program->Bind());
    // One message from the direct build and two from Bind, which tries twice, make 3.
    EXPECT_EQ(Count(log.Text(), "unexpected"), 3u) << "a link failure is built once more";
    // glGetError hands out one recorded error per call, so it is called until none is left. Errors
    // raised by the dead shader name thus do not reach later checks.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// A null entry in a stage list counts as a failed stage. The vertex stage is handled before the
// fragment stage, so an empty fragment entry is reported after the vertex shader has passed.
TEST_F(ProgramTest, AnEmptyListEntryFailsItsStageAndTheProgramStaysUnbuilt)
{
    auto vertex = Deferred("T_Program.vert", kVertexStage);
    auto fragment = Deferred("T_Program.frag", kFragmentStage);
    auto noFragment = Program(vertex, nullptr);
    EXPECT_EQ(noFragment->BuildProgram(0), kBuildFragmentFailed);
    EXPECT_EQ(noFragment->fProgramID, 0u);
    EXPECT_FALSE(noFragment->Bind());
    EXPECT_TRUE(noFragment->fNeedsBuild);
    auto noVertex = Program(nullptr, fragment);
    EXPECT_EQ(noVertex->BuildProgram(0), kBuildVertexFailed);
    EXPECT_FALSE(noVertex->GatherUniforms()) << "an empty entry stops the uniform scan";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Programs share the shader record and not a copy of its GL name. A recompile caused by one
// program is therefore what the other attaches when it is built.
TEST_F(ProgramTest, ARecompiledSharedShaderIsSeenByEveryProgram)
{
    auto vertex = Deferred("T_Program.vert", kVertexStage);
    auto a = Program(vertex, Deferred("T_Program.frag", kFragmentStage));
    auto b = Program(vertex, Deferred("T_Program.frag", kFragmentStage));
    ASSERT_TRUE(a->Bind());
    const GLuint first = vertex->fShaderID;
    vertex->fNeedsCompile = true;
    a->fNeedsBuild = true;
    ASSERT_TRUE(a->Bind());
    EXPECT_NE(vertex->fShaderID, first);
    // GL would keep a deleted shader while a program still had it attached, so this also shows
    // that the first build of a no longer holds it.
    EXPECT_FALSE(glIsShader(first)) << "the old GL shader left with the temporary";
    EXPECT_EQ(b->fStageShaders[kVertexStage][0].get(), vertex.get());
    ASSERT_TRUE(b->Bind());
    GLuint attached[4] = {};
    GLsizei count = 0;
    glGetAttachedShaders(b->fProgramID, 4, &count, attached);
    // GL does not promise the order of attached shaders, so both places are looked at.
    EXPECT_TRUE(attached[0] == vertex->fShaderID || attached[1] == vertex->fShaderID);
}

TEST_F(ProgramTest, TheFailureHookGetsAnotherAttemptWhileItChangesSomething)
{
    // Fails to compile while FIX is 0. The preprocessor replaces the define from the shader's map,
    // so a hook can repair the text by changing that map.
    SetText("T_Hook.frag", "#version 120\n#define FIX 0\n#if !FIX\nbroken\n#endif\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    auto fragment = Deferred("T_Hook.frag", kFragmentStage);
    int preCompiles = 0, failures = 0;
    fragment->fPreCompile = [&](Shader*) { ++preCompiles; };
    // True asks for another attempt, false gives up. The first compile fails, the hook sets FIX to
    // 1 and returns true, and the second compile succeeds. Returning true without a change would
    // repeat the same failure, so the hook answers false once FIX is 1.
    fragment->fOnCompileFailure = [&](Shader* s) {
        ++failures;
        if (s->fDefines["FIX"] == "1")
            return false;
        s->fDefines["FIX"] = "1";
        return true;
    };
    auto program = Program(Deferred("T_Program.vert", kVertexStage), fragment);
    LogCapture log;
    EXPECT_TRUE(program->Bind());
    // The pre-compile hook ran once for the two attempts, so a define changed by the failure hook
    // is not overwritten before the retry.
    EXPECT_EQ(preCompiles, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Count(log.Text(), "vertex shader failed to compile"), 1u);
    EXPECT_FALSE(fragment->fNeedsCompile);
}

// Calls the two shadow hooks directly on a deferred shader, without compiling it, and compares the
// defines they leave.
TEST_F(ProgramTest, ShadowHooks)
{
    ShaderMgr manager(&fSystems);
    auto shader = Deferred("Shadows.frag", kFragmentStage, {{"kAntialiasShadows", "1"}});
    ShadowDataFallbackHook fallback{&manager};
    EXPECT_FALSE(fallback(shader.get())) << "no uniform-array define yet";

    ShadowDefinesHook defines;
    defines.fDirectional.fCount = 2;
    defines.fDirectional.fCastShadows = {1, 0};
    defines.fSpot.fCount = 1;
    defines.fSpot.fCastShadows = {1};
    defines.fAtlases = 4;
    defines.fViewFrustums = 3;
    defines(shader.get());
    // The hook adds to the shader's own defines and keeps kAntialiasShadows. Directional flags {1,
    // 0} give "0" for all casting shadows, spot {1} gives "1", and point, with no lights at all,
    // also gives "1".
    const DefineMap expected = {{"kAntialiasShadows", "1"},          {"kShadowDataInTexture", "0"},
                                {"kWriteToAutotune", "1"},           {"kNumSpotLights", "1"},
                                {"kNumDirLights", "2"},              {"kNumPointLights", "0"},
                                {"kNumShadowAtlases", "4"},          {"kNumSubViewFrustums", "3"},
                                {"kAllDirLightsCastShadows", "0"},   {"kAllPointLightsCastShadows", "1"},
                                {"kAllSpotLightsCastShadows", "1"}};
    EXPECT_EQ(shader->fDefines, expected);
    // In final mode the light counts are written as 0, although the hook still holds two
    // directional lights and one spot light.
    defines.fFinal = true;
    defines(shader.get());
    EXPECT_EQ(shader->fDefines["kNumDirLights"], "0");
    EXPECT_EQ(shader->fDefines["kNumSpotLights"], "0");
    // The two numbers are signed and take at most three characters.
    const struct {
        int32_t atlases, views;
        const char* atlasText;
        const char* viewText;
    } numbers[] = {{13, 2, "13", "2"}, {-1, 100, "-1", "100"}, {1234, -123, "123", "-12"}};
    // Longer numbers are cut at the end, and a minus sign takes up one of the three places: 1234
    // becomes "123" and -123 becomes "-12".
    for (const auto& row : numbers) {
        defines.fAtlases = row.atlases;
        defines.fViewFrustums = row.views;
        defines(shader.get());
        EXPECT_EQ(shader->fDefines["kNumShadowAtlases"], row.atlasText) << row.atlases;
        EXPECT_EQ(shader->fDefines["kNumSubViewFrustums"], row.viewText) << row.views;
    }

    EXPECT_FALSE(manager.ShadowDataInTexture());
    // Switches the shader's define from 0 to 1 and notes the choice in the manager. The second
    // call finds 1 already set and answers false, which ends the retries.
    EXPECT_TRUE(fallback(shader.get()));
    EXPECT_EQ(shader->fDefines["kShadowDataInTexture"], "1");
    EXPECT_TRUE(manager.ShadowDataInTexture());
    EXPECT_FALSE(fallback(shader.get()));
}

// The scan is textual: at most one name per line is taken, the word after the type, with an array
// suffix and the semicolon removed. So "uniform int a, b;" yields "a,", and a uniform inside #if 0
// is still collected. The declaration itself may be spread over several lines.
TEST(UniformNames, CollectedPerLineWithoutEvaluatingConditions)
{
    struct NameCase {
        const char* text;
        std::vector<std::string> names;
    } cases[] = {
        {"uniform vec4 u_SpotData[kNumSpotLights];\n", {"u_SpotData"}},
        {"//uniform float u_Gone;\n", {}},
        {"  uniform float u_A; uniform float u_B;\n", {"u_A"}},
        {"uniform\nsampler2D\nu_Tex;\n", {"u_Tex"}},
        {"#if 0\nuniform int u_Inactive;\n#endif\n", {"u_Inactive"}},
        {"uniform int a, b;\n", {"a,"}},
        {"float x;\nuniform mat4 u_Proj;\r\nuniform mat3 u_View;", {"u_Proj", "u_View"}},
        {"uniforms vec4 u_No;\n", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        Shader::CollectUniformNames(c.text, names);
        EXPECT_EQ(names, c.names) << c.text;
    }
}

// Ids are positions in a fixed list, so a name inserted in the middle shifts every later id and
// breaks the rows behind it.
TEST(UniformNames, TheVocabularyKeepsItsOrder)
{
    EXPECT_EQ(kUniformCount, 119);
    struct {
        const char* name;
        int id;
    } rows[] = {{"u_ProjType", 0}, {"u_BlendFactor", 9}, {"u_InBlackbackground", 19}, {"u_SpotDirection", 29},
                {"u_SolidCapCount", 39}, {"u_PointCastShadows", 49}, {"u_RepeatU", 59}, {"u_ModulateTex3", 69},
                {"u_Multiplier", 79}, {"u_NearFar", 89}, {"u_Translucent", 99}, {"u_WorldCameraPos", 101},
                {"u_SelectionP0", 109}, {"u_OpaqueCap", 118}};
    for (const auto& r : rows) {
        ASSERT_TRUE(UniformRegistry::Lookup(r.name).has_value()) << r.name;
        EXPECT_EQ(*UniformRegistry::Lookup(r.name), r.id) << r.name;
        EXPECT_STREQ(UniformRegistry::Name(r.id), r.name);
    }
    EXPECT_FALSE(UniformRegistry::Lookup("depthTex").has_value());
    // Valid ids run from 0 to 118; the first one past them gives an empty string and not null.
    EXPECT_STREQ(UniformRegistry::Name(119), "");
}

TEST_F(ProgramTest, AttachingRecordsPerStageAndIgnoresOtherStages)
{
    auto program = ShaderProgram::CreateProgram(&fSystems, true);
    auto shader = Deferred("T_Program.vert", kVertexStage);
    // Stage numbers 3 and -1 name no list, so the shader is dropped without being recorded
    // anywhere.
    program->AttachShader(shader, true, 3);
    program->AttachShader(shader, true, -1);
    for (const auto& list : program->fStageShaders)
        EXPECT_TRUE(list.empty());
    program->AttachShader(shader, true, kGeometryStage);
    EXPECT_EQ(program->fStageShaders[kGeometryStage].size(), 1u);

    // Attaching a shader without a GL object to a live program tears it down.
    auto immediate = ShaderProgram::CreateProgram(&fSystems, false);
    // A program created without deferral has its GL object at once and is not marked for a build.
    ASSERT_NE(immediate->fProgramID, 0u);
    EXPECT_FALSE(immediate->fNeedsBuild);
    const GLuint id = immediate->fProgramID;
    immediate->AttachShader(shader, false, kVertexStage);
    EXPECT_EQ(immediate->fProgramID, 0u);
    EXPECT_FALSE(glIsProgram(id));
    // The refused shader is not recorded either, so the torn-down program keeps no trace of it.
    EXPECT_TRUE(immediate->fStageShaders[kVertexStage].empty());
}

// A driver that refuses the smoke test's shaders: each refusal is reported
// with the driver's log (the smoke test itself always answers true).
PFNGLSHADERSOURCEPROC gRealShaderSource = nullptr;
// Ignores the caller's text and passes a broken one to the real function. The made-up identifier
// can then be looked for in the driver's log.
void GLAPIENTRY RefusedSource(GLuint shader, GLsizei, const GLchar* const*, const GLint*)
{
    const GLchar* broken = "#version 100\nvoid main() { undeclaredName(); }\n";
    gRealShaderSource(shader, 1, &broken, nullptr);
}

TEST_F(ProgramTest, TheSmokeTestReportsEveryShaderTheDriverRefuses)
{
    LogCapture log;
    gRealShaderSource = __glewShaderSource;
    // GLEW calls GL through global function pointers, so replacing one affects every caller in the
    // process. It is put back straight after the smoke test, before anything is checked.
    __glewShaderSource = &RefusedSource;
    GLTest1();
    __glewShaderSource = gRealShaderSource;
    const std::string text = log.Text();
    EXPECT_NE(text.find("failed to compile vertex shader:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("failed to compile fragment shader:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("undeclaredName"), std::string::npos) << "the driver's log: " << text;
    // Drains whatever errors the refused shaders left in GL.
    while (glGetError() != GL_NO_ERROR) {
    }
}

// A driver that raises a GL error inside one step of the smoke test: the
// error is reported under the smoke test's name with that step's message.
PFNGLGENBUFFERSPROC gRealGenBuffers = nullptr;
PFNGLDELETEBUFFERSPROC gRealDeleteBuffers = nullptr;
// The real call comes first, so the smoke test gets valid buffers and carries on; the bad glEnable
// merely leaves an error for the step's check to find.
void GLAPIENTRY FailingGenBuffers(GLsizei n, GLuint* names)
{
    gRealGenBuffers(n, names);
    glEnable(0xFFFF);  // GL_INVALID_ENUM
}
// Deletes the buffers for real before raising the error, so nothing is leaked by the failing step.
void GLAPIENTRY FailingDeleteBuffers(GLsizei n, const GLuint* names)
{
    gRealDeleteBuffers(n, names);
    glEnable(0xFFFF);
}

TEST_F(ProgramTest, AGLErrorInASmokeTestStepIsReportedUnderThatStepsMessage)
{
    gRealGenBuffers = __glewGenBuffers;
    gRealDeleteBuffers = __glewDeleteBuffers;
    const struct {
        bool allocation;
        const char* message;
    } cases[] = {{true, "resource allocation failed"}, {false, "resource cleanup failed"}};
    for (const auto& c : cases) {
        LogCapture log;
        // With the wrappers' error checks on, as in a checked build.
        const bool checks = GL::logGLErrors;
        // Error checking is switched on for this run, and the previous setting is restored with
        // the function pointers before the checks, so a failed expectation leaves no altered
        // state.
        GL::logGLErrors = true;
        if (c.allocation)
            __glewGenBuffers = &FailingGenBuffers;
        else
            __glewDeleteBuffers = &FailingDeleteBuffers;
        GLTest1();
        GL::logGLErrors = checks;
        __glewGenBuffers = gRealGenBuffers;
        __glewDeleteBuffers = gRealDeleteBuffers;
        const std::string text = log.Text();
        const size_t at = text.find(c.message);
        EXPECT_NE(at, std::string::npos) << c.message << ": " << text;
        EXPECT_NE(text.find("GLTest1"), std::string::npos) << text;
        const std::string others = c.allocation ? "resource cleanup failed" : "resource allocation failed";
        // The other step's message must be missing, which shows that the error was taken where it
        // arose and not carried on to a later check.
        EXPECT_EQ(text.find(others), std::string::npos) << "only the failing step: " << text;
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the error taken by the step's check";
    }
}

TEST_F(ProgramTest, TheSmokeTestRunsCleanOnThisContext)
{
    LogCapture log;
    EXPECT_TRUE(GLTest1());
    // Reports carry the smoke test's name, so its absence from the log is the real proof of a
    // clean run; the return value alone says little.
    EXPECT_EQ(log.Text().find("GLTest1"), std::string::npos) << log.Text();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace

// Every preprocessed variant of every shader of the program table, and the
// texts no program compiles, checked with the reference GLSL compiler as the
// version their first line names (GLSL 1.20; 1.10 for the two texts without
// a version line).

#include "ShaderFixture.h"

#include "renderengine/GLTest1.h"
#include "renderengine/ShaderMgr.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <cstdlib>
#include <unistd.h>

using namespace Quorv;
using namespace QuorvTest;

namespace {

#ifdef QUORV_GLSLANG_VALIDATOR
constexpr const char* kValidator = QUORV_GLSLANG_VALIDATOR;
#else
constexpr const char* kValidator = nullptr;
#endif

class GlslangTest : public ShaderTest {
protected:
    void SetUp() override
    {
        ShaderTest::SetUp();
        char dir[] = "/tmp/quorv-glslang-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        fDir = dir;
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + fDir + "'";
        (void)std::system(command.c_str());
        ShaderTest::TearDown();
    }
    // Compiles `text` as a shader of `stage`; empty when accepted, else the compiler's output.
    std::string Validate(const std::string& label, const std::string& text, ShaderStage stage)
    {
        const std::string path = fDir + "/" + std::to_string(fCount++) + (stage == kVertexStage ? ".vert" : ".frag");
        // A text without a version line is GLSL 1.10 to a desktop compiler;
        // the validator would take it as ES 1.00, so it is told.
        const bool versioned = text.rfind("#version", 0) == 0;
        std::ofstream(path) << (versioned ? "" : "#version 110\n") << text;
        std::string command = std::string(kValidator) + " '" + path + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return label + ": could not run the validator";
        std::string output;
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
            output.append(buffer, n);
        int status = pclose(pipe);
        bool accepted = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        return accepted ? std::string() : label + ":\n" + output;
    }
    std::string fDir;
    int fCount = 0;
};

TEST_F(GlslangTest, EveryTableShaderVariantIsValidGLSL)
{
    ASSERT_NE(kValidator, nullptr) << "glslangValidator (glslang-tools) is needed for this check";
    ShaderMgr manager(&fSystems);
    manager.BuildBasePrograms();
    manager.BuildDefaultLightingPrograms();
    LightSet spot{2, {1, 0}}, directional{3, {1, 1, 1}}, point{1, {0}};
    manager.RebuildLightPrograms(&spot, &directional, &point, 3, 13);
    std::string failures;
    int checked = 0;
    for (int32_t e = 0; e < ShaderMgr::kEntryCount; ++e) {
        auto shader = manager.ShaderAt(e);
        if (shader == nullptr)
            continue;
        // The shadow shaders as their hook writes them, in both record modes.
        std::vector<DefineMap> variants{shader->fDefines};
        if (shader->fPreCompile) {
            Shader copy(0);
            copy.fDefines = shader->fDefines;
            shader->fPreCompile(&copy);
            variants = {copy.fDefines};
            copy.fDefines["kShadowDataInTexture"] = "1";
            variants.push_back(copy.fDefines);
        }
        for (const DefineMap& defines : variants) {
            std::string text;
            ASSERT_TRUE(Shader::Preprocess(&fSystems, shader->fName, defines, text)) << e;
            failures += Validate("entry " + std::to_string(e) + " " + shader->fName, text, shader->fStage);
            ++checked;
        }
    }
    EXPECT_EQ(failures, "");
    EXPECT_EQ(checked, 93) << "91 shader entries, the two shadow shaders in both record modes";
}

TEST_F(GlslangTest, TextsNoProgramCompilesAreValidToo)
{
    ASSERT_NE(kValidator, nullptr);
    const std::pair<const char*, ShaderStage> texts[] = {
        {"Edges.vert", kVertexStage},          {"Edges.frag", kFragmentStage},
        {"DrawEdges.vert", kVertexStage},      {"FreiChenEdgeDetector.frag", kFragmentStage},
        {"Shadows.vert", kVertexStage},        {"SilhouetteCreaseDetector.frag", kFragmentStage},
    };
    std::string failures;
    for (const auto& [name, stage] : texts) {
        std::string text;
        ASSERT_TRUE(Shader::Preprocess(&fSystems, name, {}, text));
        failures += Validate(name, text, stage);
    }
    EXPECT_EQ(failures, "");
}

TEST_F(GlslangTest, TheSmokeTestsTextsAreValidES100)
{
    ASSERT_NE(kValidator, nullptr);
    EXPECT_EQ(Validate("smoke test vertex", kGLTest1VertexShader, kVertexStage), "");
    EXPECT_EQ(Validate("smoke test fragment", kGLTest1FragmentShader, kFragmentStage), "");
}

TEST_F(GlslangTest, TheValidatorRefusesABrokenText)
{
    ASSERT_NE(kValidator, nullptr);
    EXPECT_NE(Validate("broken", "#version 120\nvoid main() { undefined_call(); }\n", kFragmentStage), "");
}

}  // namespace

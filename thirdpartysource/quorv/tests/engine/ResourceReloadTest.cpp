// Resources replaced from files on disk and the programs rebuilt from them,
// through the console commands, and the frame's light check that brings the
// lit half of the program table back.
#include "../shaders/ShaderFixture.h"

#include "common/IRenderEngine.h"
#include "console/ScriptConsole.h"
#include "enginecore/EngineResources.h"
#include "gl/GLStateMgr.h"
#include "gl/Resources.h"
#include "renderengine/LightCheck.h"
#include "renderengine/ShaderMgr.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using namespace Quorv;
using namespace QuorvTest;
namespace fs = std::filesystem;

namespace {

class ShaderEngine : public IRenderEngine {
public:
    GLStateMgr* GetGLStateMgr() override { return &fStates; }
    uint64_t* GetVramBytesCounter() override { return &fVideoMemory; }
    // As the render engine reloads: its program table from the sources.
    void ReloadPrograms() override
    {
        fShadersReloaded = true;
        fShaders->ReloadPrograms();
    }
    bool fShadersReloaded = false;

    GLStateMgr fStates;
    uint64_t fVideoMemory = 0;
    ShaderMgr* fShaders = nullptr;
};

class ResourceReload : public ShaderTest {
protected:
    void SetUp() override
    {
        ShaderTest::SetUp();
        fRoot = fs::temp_directory_path() / ("quorv_engine_" + std::to_string(getpid()));
        fs::remove_all(fRoot);
        fShaders = std::make_unique<ShaderMgr>(&fSystems);
        fEngine.fShaders = fShaders.get();
        fSystems.SetRenderEngine(&fEngine);
    }
    void TearDown() override
    {
        fShaders.reset();
        glUseProgram(0);
        fs::remove_all(fRoot);
        DebugSettings::Get().quorvNoOp = false;
        ShaderTest::TearDown();
    }
    void WriteFile(const fs::path& relative, const std::string& bytes)
    {
        const fs::path path = fRoot / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Remembers the built-in text so the fixture restores it afterwards.
    void Keep(const std::string& name) { SetText(name, Text(name)); }
    void Build()
    {
        fShaders->BuildBasePrograms();
        fShaders->BuildDefaultLightingPrograms();
        fShaders->ReleaseLightPrograms();
    }
    // A fixed program whose fragment list holds the shader of `entry`.
    std::shared_ptr<ShaderProgram> ProgramWith(int32_t entry)
    {
        auto shader = fShaders->ShaderAt(entry);
        for (int32_t e = 0; e < ShaderMgr::kEntryCount; ++e) {
            auto program = fShaders->ProgramAt(e);
            if (program == nullptr)
                continue;
            for (const auto& s : program->fStageShaders[kFragmentStage])
                if (s == shader)
                    return program;
        }
        return nullptr;
    }

    fs::path fRoot;
    ShaderEngine fEngine;
    std::unique_ptr<ShaderMgr> fShaders;
};

TEST_F(ResourceReload, FilesBelowAResourcesFolderReplaceTheirResources)
{
    Keep("Background.vert");
    Keep("Clipping.frag");
    Keep("Sky.frag");
    SetText("Added.frag", "");
    WriteFile("Resources/GLSL/Background.vert", "// replaced background\n");
    WriteFile("Resources/a/Resources/GLSL/Clipping.frag", "// last Resources counts\n");
    WriteFile("Resources/GLSL/Sky.frag", "");  // an empty file never blanks a text
    WriteFile("Resources/GLSL/Added.frag", "// new key\n");
    WriteFile("x/Resourcesq", "skipped: one character after Resources");
    Keep("Lighting.frag");
    const std::string lighting = Text("Lighting.frag");
    // A file past the size limit is skipped unread (sparse: no disk is used).
    WriteFile("Resources/GLSL/Lighting.frag", "// too large\n");
    fs::resize_file(fRoot / "Resources/GLSL/Lighting.frag", kMaxResourceBytes + 1);
    WriteFile("Resources/GLSL/AtTheLimit.frag", "// at the limit\n");
    fs::resize_file(fRoot / "Resources/GLSL/AtTheLimit.frag", kMaxResourceBytes);
    SetText("AtTheLimit.frag", "");
    const std::string sky = Text("Sky.frag");

    EXPECT_EQ(ExecuteScriptCommand(&fSystems, "loadResourcesFromDisk =\"" + fRoot.string() + "\""), "ok");
    EXPECT_EQ(Text("Background.vert"), "// replaced background\n");
    EXPECT_EQ(Text("Clipping.frag"), "// last Resources counts\n");
    EXPECT_EQ(Text("Sky.frag"), sky);
    EXPECT_EQ(Text("Added.frag"), "// new key\n");
    EXPECT_EQ(Text("Lighting.frag"), lighting) << "past the size limit";
    EXPECT_EQ(Text("AtTheLimit.frag").size(), kMaxResourceBytes);
    std::vector<char> bytes;
    EXPECT_FALSE(fResources.GetResource("q", bytes));
}

// Two files giving one key: the one inside the deeper Resources folder is
// listed later and wins, whatever order the folder hands its entries in (a
// folder's own files come before the files of its subfolders).
TEST_F(ResourceReload, AFoldersOwnFilesAreStoredBeforeThoseOfItsSubfolders)
{
    constexpr int kPairs = 8;
    for (int i = 0; i < kPairs; ++i) {
        const std::string name = "Order" + std::to_string(i) + ".frag";
        SetText(name, "");
        WriteFile("Resources/GLSL/" + name, "// outer\n");
        WriteFile("Resources/GLSL/s" + std::to_string(i) + "/Resources/GLSL/" + name, "// inner\n");
    }
    EXPECT_EQ(LoadResourcesFromDisk(fSystems, fRoot.string()), 0);
    for (int i = 0; i < kPairs; ++i)
        EXPECT_EQ(Text("Order" + std::to_string(i) + ".frag"), "// inner\n") << i;
}

TEST_F(ResourceReload, NothingIsLoadedOrRebuiltWhileTheEngineIsANoOp)
{
    Keep("Background.vert");
    const std::string before = Text("Background.vert");
    WriteFile("Resources/GLSL/Background.vert", "// replaced\n");
    Build();
    auto program = fShaders->GetProgram(3);
    DebugSettings::Get().quorvNoOp = true;
    EXPECT_EQ(LoadResourcesFromDisk(fSystems, fRoot.string()), 0);
    EXPECT_EQ(ReloadShaders(fSystems), 0);
    EXPECT_EQ(Text("Background.vert"), before);
    EXPECT_EQ(fShaders->GetProgram(3), program);
    EXPECT_FALSE(fEngine.fShadersReloaded) << "no reload asked";
}

TEST_F(ResourceReload, TheWalkEndsOnAFolderLinkBackUpAndOnFoldersNestedTooDeep)
{
    SetText("Looped.frag", "");
    SetText("Deep.frag", "");
    SetText("Shallow.frag", "");
    WriteFile("Resources/GLSL/Looped.frag", "// once\n");
    fs::create_directory_symlink(fRoot, fRoot / "Resources/GLSL/up");
    // Resources/GLSL, the nested folders, then Resources/GLSL again: the
    // deepest file's folder lies one past the limit.
    std::string deep = "Resources/GLSL";
    for (int i = 0; i < kMaxResourceFolderDepth - 3; ++i)
        deep += "/d";
    WriteFile(deep.substr(0, deep.size() - 2) + "/Resources/GLSL/Shallow.frag", "// at the depth limit\n");
    WriteFile(deep + "/Resources/GLSL/Deep.frag", "// past the depth limit\n");
    EXPECT_EQ(LoadResourcesFromDisk(fSystems, fRoot.string()), 0);
    EXPECT_EQ(Text("Looped.frag"), "// once\n");
    EXPECT_EQ(Text("Shallow.frag"), "// at the depth limit\n");
    EXPECT_EQ(Text("Deep.frag"), "");
}

// A pipe below a Resources folder is passed over unopened: opening it would
// wait for a writer that never comes. The walk ends and the plain file
// beside it is stored.
TEST_F(ResourceReload, APipeBelowAResourcesFolderIsSkippedAndTheWalkGoesOn)
{
    SetText("Piped.frag", "");
    SetText("BesideThePipe.frag", "");
    WriteFile("Resources/GLSL/BesideThePipe.frag", "// plain\n");
    ASSERT_EQ(::mkfifo((fRoot / "Resources/GLSL/Piped.frag").c_str(), 0600), 0);
    EXPECT_EQ(LoadResourcesFromDisk(fSystems, fRoot.string()), 0);
    EXPECT_EQ(Text("BesideThePipe.frag"), "// plain\n");
    EXPECT_EQ(Text("Piped.frag"), "");
}

TEST_F(ResourceReload, FilesLoadedBeforeInitializeGoIntoTheProcessTableUnreported)
{
    SetText("Early.frag", "");
    WriteFile("Resources/GLSL/Early.frag", "// before Initialize\n");
    Systems uninitialised;
    EXPECT_EQ(LoadResourcesFromDisk(uninitialised, fRoot.string()), 0);
    EXPECT_EQ(Text("Early.frag"), "// before Initialize\n");
    EXPECT_EQ(ReloadShaders(uninitialised), 0);
}

TEST_F(ResourceReload, NewResourceReplacesOrAddsAnEntryUnlessTheEngineIsANoOp)
{
    Keep("Background.vert");
    SetText("Given.frag", "");
    EXPECT_EQ(NewResource(fSystems, "/GLSL/Background.vert", {'/', '/', ' ', 'b'}), 0);
    EXPECT_EQ(Text("Background.vert"), "// b");
    EXPECT_EQ(NewResource(fSystems, "/GLSL/Given.frag", {'x'}), 0);
    EXPECT_EQ(Text("Given.frag"), "x");
    DebugSettings::Get().quorvNoOp = true;
    EXPECT_EQ(NewResource(fSystems, "/GLSL/Given.frag", {'y'}), 0);
    EXPECT_EQ(Text("Given.frag"), "x");
}

TEST_F(ResourceReload, ReloadShadersBuildsTheProgramsFromTheEditedText)
{
    Keep("DepthRender.frag");
    const std::string edited = Text("DepthRender.frag") + "\nuniform float u_ReloadMarker;\n";
    WriteFile("Resources/GLSL/DepthRender.frag", edited);
    Build();
    auto before = ProgramWith(452);
    ASSERT_NE(before, nullptr);
    ASSERT_TRUE(before->Bind(true));

    EXPECT_EQ(ExecuteScriptCommand(&fSystems, "reloadShaders resourcesPath=\"" + (fRoot / "Resources").string() + "\""),
              "ok");
    EXPECT_EQ(ReloadShadersResourcesPath(), (fRoot / "Resources").string()) << "kept for the next call";
    ReloadShadersResourcesPath().clear();
    EXPECT_EQ(Text("DepthRender.frag"), edited);
    auto after = ProgramWith(452);
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before) << "recreated from the current sources";
    ASSERT_TRUE(after->Bind(true));
    EXPECT_TRUE(after->IsUsable());
    const auto& names = fShaders->ShaderAt(452)->fUniformNames;
    EXPECT_NE(std::find(names.begin(), names.end(), "u_ReloadMarker"), names.end());

    // The lit half is left to the next frame's light check.
    EXPECT_EQ(fShaders->ShaderAt(2), nullptr);
    EXPECT_TRUE(fEngine.fShadersReloaded);
    FrameLightState lights;
    int32_t total = 0;
    EXPECT_TRUE(lights.CheckLights(fShaders.get(), fEngine.fShadersReloaded, total, 0, 0, 1, true));
    EXPECT_NE(fShaders->ShaderAt(2), nullptr);
    EXPECT_FALSE(fEngine.fShadersReloaded);
}

}  // namespace

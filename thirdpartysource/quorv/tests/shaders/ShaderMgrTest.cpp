/*
 * Checks a shader manager's entry table: how lighting variants map to entry numbers, which build
 * and release calls fill or empty which entries, and what happens when shader texts fail to
 * compile. Build calls record programs with their shader lists, and compiling and linking wait
 * until a program is bound. The tests treat the table as three groups: base, default lighting and
 * the light-dependent half. The order base, default lighting, light release, light rebuild
 * matters, because default variants keep the shader entries as they stood when they were made. The
 * capability tests also change a shared record and restore it afterwards.
 */
#include "ShaderFixture.h"

#include "gl/RenderingCapabilities.h"
#include "renderengine/ShaderMgr.h"
#include "renderengine/Uniform.h"

#include <set>
#include <string>

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Gives all lights in the set the same shadow flag. The count must not be negative, since the cast
// to size_t would turn it into a huge length; zero gives an empty set.
LightSet Lights(int32_t count, uint8_t casts = 1)
{
    LightSet set;
    set.fCount = count;
    set.fCastShadows.assign(static_cast<size_t>(count), casts);
    return set;
}

// True for lighting entries whose pair number is even. Entry 36 gives 0 / 36 = 0 and entry 108
// gives 72 / 36 = 2, while 72 gives 1 and is refused. The lower bound is needed: for entry 20, -16
// / 36 truncates to 0 and would pass as even.
bool EvenFamily(int32_t entry)
{
    return entry >= 36 && entry < 396 && ((entry - 36) / 36) % 2 == 0;
}

// Not the negation of EvenFamily: outside 36 to 395 both return false, so shader entries and the
// later programs belong to neither. The last entry, 395, gives 359 / 36 = 9 and is odd.
bool OddFamily(int32_t entry)
{
    return entry >= 36 && entry < 396 && ((entry - 36) / 36) % 2 == 1;
}

// Gives each test a new manager and leaves the table empty, so a test picks its own build steps or
// calls BuildAll.
class ShaderMgrTest : public ShaderTest {
protected:
    void SetUp() override
    {
        // The base class goes first: it sets up the context and hands fSystems the resource
        // manager before the shader manager receives its address.
        ShaderTest::SetUp();
        fManager = std::make_unique<ShaderMgr>(&fSystems);
    }
    void TearDown() override
    {
        // The manager goes while the context is still there, because GL programs belong to it.
        // Unbinding afterwards matters too: GL keeps a deleted program alive for as long as it is
        // the current one.
        fManager.reset();
        glUseProgram(0);
        ShaderTest::TearDown();
    }
    // The engine's construction, then a first render's rebuild with lights of every kind.
    void BuildAll()
    {
        fManager->BuildBasePrograms();
        fManager->BuildDefaultLightingPrograms();
        fManager->ReleaseLightPrograms();
        // Two spot and two directional lights cast shadows, the single point light does not. These
        // counts return as the defines 2, 2 and 1 that the light-change test expects.
        LightSet spot = Lights(2), directional = Lights(2), point = Lights(1, 0);
        fManager->RebuildLightPrograms(&spot, &directional, &point, 3, 2);
    }
    // An entry counts as filled when it holds a shader or a program, so one set describes both
    // kinds and can be compared before and after a release.
    std::set<int32_t> Filled() const
    {
        std::set<int32_t> entries;
        for (int32_t e = 0; e < ShaderMgr::kEntryCount; ++e) {
            if (fManager->ShaderAt(e) != nullptr || fManager->ProgramAt(e) != nullptr)
                entries.insert(e);
        }
        return entries;
    }
    std::unique_ptr<ShaderMgr> fManager;
};

TEST(ShaderTable, ForwardLightingEntryNumbering)
{
    // The number works out as 36 + 36i + 18s + 6h + 2v + c. Here that is 36 + 252 = 288; the next
    // line gives 36 + 216 + 18 + 12 + 4 + 1 = 287, the entry just before it.
    EXPECT_EQ(ShaderMgr::LightingEntry(7, 0, 0, 0, 0), 288);
    EXPECT_EQ(ShaderMgr::LightingEntry(6, 1, 2, 2, 1), 287);
    EXPECT_EQ(ShaderMgr::LightingEntry(0, 0, 0, 0, 0), 36);
    EXPECT_EQ(ShaderMgr::LightingEntry(9, 1, 2, 2, 1), 395);
    std::set<int32_t> entries;
    for (int32_t i = 0; i < 10; ++i)
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t h = 0; h < 3; ++h)
                for (int32_t v = 0; v < 3; ++v)
                    for (int32_t c = 0; c < 2; ++c)
                        entries.insert(ShaderMgr::LightingEntry(i, s, h, v, c));
    // 10 * 2 * 3 * 3 * 2 = 360 distinct numbers between 36 and 395 leave no gap and no collision.
    EXPECT_EQ(entries.size(), 360u);
    EXPECT_EQ(*entries.begin(), 36);
    EXPECT_EQ(*entries.rbegin(), 395);
    // Program ids do not follow entry order: id 0 lies above id 2. Ids outside the range give -1,
    // which GetProgram turns into a null program for id 31 in the next test.
    EXPECT_EQ(ShaderMgr::ProgramEntry(0), 474);
    EXPECT_EQ(ShaderMgr::ProgramEntry(2), 471);
    EXPECT_EQ(ShaderMgr::ProgramEntry(30), 494);
    EXPECT_EQ(ShaderMgr::ProgramEntry(31), -1);
    EXPECT_EQ(ShaderMgr::ProgramEntry(-1), -1);
}

TEST_F(ShaderMgrTest, BuildsRecordDeferredProgramsFromTheirShaderEntries)
{
    fManager->BuildBasePrograms();
    fManager->BuildDefaultLightingPrograms();
    EXPECT_EQ(fManager->GetProgram(2), fManager->ProgramAt(471));
    EXPECT_EQ(fManager->GetProgram(5), nullptr);
    EXPECT_EQ(fManager->GetProgram(6), nullptr);
    EXPECT_EQ(fManager->GetProgram(31), nullptr);
    for (int32_t id = 0; id < ShaderMgr::kProgramIdCount; ++id) {
        if (id != 5 && id != 6) {
            EXPECT_NE(fManager->GetProgram(id), nullptr) << id;
        }
    }
    // Nothing was compiled or linked.
    EXPECT_EQ(fManager->GetProgram(0)->fProgramID, 0u);
    EXPECT_EQ(fManager->ShaderAt(472)->fShaderID, 0u);

    // A variant's lists: pair, clipping and cage shaders in order.
    auto variant = fManager->ProgramAt(ShaderMgr::LightingEntry(6, 1, 0, 2, 1));
    // This variant is entry 36 + 216 + 18 + 0 + 4 + 1 = 275. The assertions on the pointer and the
    // list sizes stop the test before the indexing below could go out of bounds.
    ASSERT_NE(variant, nullptr);
    const auto& vertex = variant->fStageShaders[kVertexStage];
    const auto& fragment = variant->fStageShaders[kFragmentStage];
    ASSERT_EQ(vertex.size(), 3u);
    ASSERT_EQ(fragment.size(), 5u);
    // The pair's own shaders come first in both lists, at 16 + 2i and the entry after it: 28 and
    // 29 for pair 6, 32 and 33 for pair 8 below.
    EXPECT_EQ(vertex[0], fManager->ShaderAt(28));
    EXPECT_EQ(vertex[1], fManager->ShaderAt(20));
    EXPECT_EQ(vertex[2], fManager->ShaderAt(24));
    EXPECT_EQ(fragment[0], fManager->ShaderAt(29));
    EXPECT_EQ(fragment[1], fManager->ShaderAt(19));
    EXPECT_EQ(fragment[2], fManager->ShaderAt(13));
    EXPECT_EQ(fragment[3], fManager->ShaderAt(22));
    EXPECT_EQ(fragment[4], fManager->ShaderAt(26));
    // Every variant of one pair names the switch shaders of its s, h, v and c.
    const int32_t normals[2] = {18, 19}, shadows[3] = {13, 14, 15}, clipV[3] = {21, 20, 20}, clipF[3] = {23, 23, 22},
                  cageV[2] = {25, 24}, cageF[2] = {27, 26};
    for (int32_t s = 0; s < 2; ++s)
        for (int32_t h = 0; h < 3; ++h)
            for (int32_t v = 0; v < 3; ++v)
                for (int32_t c = 0; c < 2; ++c) {
                    auto p = fManager->ProgramAt(ShaderMgr::LightingEntry(8, s, h, v, c));
                    ASSERT_NE(p, nullptr);
                    const auto& vl = p->fStageShaders[kVertexStage];
                    const auto& fl = p->fStageShaders[kFragmentStage];
                    ASSERT_EQ(vl.size(), 3u);
                    ASSERT_EQ(fl.size(), 5u);
                    EXPECT_EQ(vl[0], fManager->ShaderAt(32));
                    // The vertex side does not tell v = 1 from v = 2, as both use shader 20. The
                    // fragment side separates them: 23 for v = 0 and 1, 22 for v = 2.
                    EXPECT_EQ(vl[1], fManager->ShaderAt(clipV[v])) << v;
                    EXPECT_EQ(vl[2], fManager->ShaderAt(cageV[c])) << c;
                    EXPECT_EQ(fl[0], fManager->ShaderAt(33));
                    EXPECT_EQ(fl[1], fManager->ShaderAt(normals[s])) << s;
                    EXPECT_EQ(fl[2], fManager->ShaderAt(shadows[h])) << h;
                    EXPECT_EQ(fl[3], fManager->ShaderAt(clipF[v])) << v;
                    EXPECT_EQ(fl[4], fManager->ShaderAt(cageF[c])) << c;
                }
    EXPECT_EQ(fManager->ShaderAt(26)->fDefines, (DefineMap{{"kCageAdornments", "1"}}));
    EXPECT_EQ(fManager->ShaderAt(6)->fDefines, (DefineMap{{"GeneratingShadowMaps", "1"}}));
    EXPECT_TRUE(fManager->ShaderAt(5)->fDefines.empty());
    // The lit half does not exist before the first rebuild.
    EXPECT_EQ(fManager->ShaderAt(2), nullptr);
    EXPECT_EQ(fManager->ProgramAt(ShaderMgr::LightingEntry(1, 0, 0, 0, 0)), nullptr);
}

TEST_F(ShaderMgrTest, ReleaseGroupsLeaveTheOthers)
{
    BuildAll();
    const std::set<int32_t> all = Filled();
    // Rebuilds everything before calling the given release, so one group's release is not mixed up
    // with the previous one's. Only entries from the full table are examined, so an entry that was
    // already empty there cannot count as released.
    auto released = [&](void (ShaderMgr::*release)()) {
        BuildAll();
        (fManager.get()->*release)();
        std::set<int32_t> gone;
        for (int32_t e : all) {
            if (fManager->ShaderAt(e) == nullptr && fManager->ProgramAt(e) == nullptr)
                gone.insert(e);
        }
        return gone;
    };
    const std::set<int32_t> lit = released(&ShaderMgr::ReleaseLightPrograms);
    const std::set<int32_t> def = released(&ShaderMgr::ReleaseDefaultLightingPrograms);
    const std::set<int32_t> base = released(&ShaderMgr::ReleaseBasePrograms);
    for (int32_t e : all) {
        // The three counts are 0 or 1 each. A sum of 0 would mean an entry that no release
        // empties, and 2 or 3 one that several releases empty.
        const int in = lit.count(e) + def.count(e) + base.count(e);
        EXPECT_EQ(in, 1) << "entry " << e << " belongs to exactly one group";
        if (OddFamily(e)) {
            EXPECT_TRUE(lit.count(e)) << e;
        }
        if (EvenFamily(e)) {
            EXPECT_TRUE(def.count(e)) << e;
        }
    }
    for (int32_t e : {2, 3, 7, 8, 11, 12, 14, 15, 16, 17, 30, 31, 34, 35, 400, 401, 402, 403, 488})
        EXPECT_TRUE(lit.count(e)) << e;
    for (int32_t e : {0, 1, 396, 397, 398, 399, 487})
        EXPECT_TRUE(def.count(e)) << e;
    for (int32_t e : {13, 18, 27, 404, 435, 474, 494})
        EXPECT_TRUE(base.count(e)) << e;
    EXPECT_EQ(all.size(), lit.size() + def.size() + base.size());

    // The shadow-map generation shader is made by the default half and
    // emptied by the light-dependent release, so after the construction's
    // steps only its program holds it.
    EXPECT_FALSE(all.count(6));
    // The last lambda call released the base group, so this build runs without it. That does not
    // disturb the checks, which look just at entry 6 and program 487.
    fManager->BuildDefaultLightingPrograms();
    const std::shared_ptr<Shader> shadowMaps = fManager->ShaderAt(6);
    ASSERT_NE(shadowMaps, nullptr);
    fManager->ReleaseLightPrograms();
    EXPECT_EQ(fManager->ShaderAt(6), nullptr);
    ASSERT_NE(fManager->ProgramAt(487), nullptr) << "the default-lighting programs stay";
    fManager->ReleaseDefaultLightingPrograms();
    EXPECT_EQ(fManager->ProgramAt(487), nullptr);
}

TEST_F(ShaderMgrTest, ALightChangeRebuildsOnlyTheLitHalf)
{
    BuildAll();
    auto fixed = fManager->GetProgram(0);
    auto defaultProgram = fManager->ProgramAt(ShaderMgr::LightingEntry(0, 0, 0, 0, 0));
    auto litProgram = fManager->ProgramAt(ShaderMgr::LightingEntry(1, 0, 0, 0, 0));
    // Holding the old shader keeps its address from being reused, so a different pointer after the
    // rebuild proves that a new object was made.
    auto litShader = fManager->ShaderAt(3);
    EXPECT_EQ(litShader->fDefines, (DefineMap{{"kNumDirLights", "2"}, {"kNumPointLights", "1"}, {"kNumSpotLights", "2"}}));

    LightSet directional = Lights(5);
    // A null set counts as zero lights of that kind, so the spot and point defines drop to 0
    // instead of keeping the counts from BuildAll.
    fManager->RebuildLightPrograms(nullptr, &directional, nullptr, 1, 0);
    EXPECT_EQ(fManager->GetProgram(0), fixed);
    EXPECT_EQ(fManager->ProgramAt(ShaderMgr::LightingEntry(0, 0, 0, 0, 0)), defaultProgram);
    EXPECT_NE(fManager->ProgramAt(ShaderMgr::LightingEntry(1, 0, 0, 0, 0)), litProgram);
    EXPECT_NE(fManager->ShaderAt(3), litShader);
    EXPECT_EQ(fManager->ShaderAt(3)->fDefines,
              (DefineMap{{"kNumDirLights", "5"}, {"kNumPointLights", "0"}, {"kNumSpotLights", "0"}}));

    fManager->RebuildLightPrograms(nullptr, nullptr, nullptr, 1, 0);
    EXPECT_EQ(fManager->ShaderAt(12)->fDefines,
              (DefineMap{{"kNumDirLights", "0"}, {"kNumPointLights", "0"}, {"kNumSpotLights", "0"}}));
    // The shadow shaders get their hooks and only their antialias switch.
    EXPECT_EQ(fManager->ShaderAt(14)->fDefines, (DefineMap{{"kAntialiasShadows", "1"}}));
    EXPECT_EQ(fManager->ShaderAt(15)->fDefines, (DefineMap{{"kAntialiasShadows", "0"}}));
    EXPECT_TRUE(fManager->ShaderAt(14)->fPreCompile && fManager->ShaderAt(14)->fOnCompileFailure);
    // Shader 13, the choice for h = 0, belongs to the base group and carries no hook, unlike 14
    // and 15.
    EXPECT_FALSE(fManager->ShaderAt(13)->fPreCompile);
}

TEST_F(ShaderMgrTest, LinkingTwiceCreatesNothingNew)
{
    BuildAll();
    // Pair 4 is even and so a default-lighting variant, while 488 belongs to the lit half.
    // Unchanged pointers after both flag values show that existing programs are kept in both
    // groups.
    auto before = fManager->ProgramAt(ShaderMgr::LightingEntry(4, 1, 0, 1, 0));
    auto lit = fManager->ProgramAt(488);
    fManager->LinkLightingPrograms(true);
    fManager->LinkLightingPrograms(false);
    EXPECT_EQ(fManager->ProgramAt(ShaderMgr::LightingEntry(4, 1, 0, 1, 0)), before);
    EXPECT_EQ(fManager->ProgramAt(488), lit);
}

TEST_F(ShaderMgrTest, ReloadLeavesTheLitHalfToTheNextRender)
{
    BuildAll();
    auto fixed = fManager->GetProgram(3);
    fManager->ReloadPrograms();
    // The reload empties the lit entries without refilling them, so a caller needs
    // RebuildLightPrograms before using lit variants again. The base and default groups are
    // refilled at once.
    EXPECT_EQ(fManager->ShaderAt(2), nullptr);
    EXPECT_NE(fManager->GetProgram(3), nullptr);
    EXPECT_NE(fManager->GetProgram(3), fixed) << "recreated from the current sources";
    EXPECT_NE(fManager->ShaderAt(0), nullptr);
}

TEST_F(ShaderMgrTest, EveryProgramOfTheTableCompilesAndLinks)
{
    BuildAll();
    int linked = 0;
    int withEmptyEntries = 0;
    std::string failures;
    for (int32_t e = 0; e < ShaderMgr::kEntryCount; ++e) {
        auto program = fManager->ProgramAt(e);
        if (program == nullptr)
            continue;
        // A shader list can hold null where the entry was empty when the program was recorded.
        // Such programs are counted and skipped, not bound.
        bool complete = true;
        for (const auto& list : program->fStageShaders)
            for (const auto& s : list)
                complete = complete && s != nullptr;
        if (!complete) {
            // Default lighting never draws with shadows: those variants name
            // the lit half's shadow shaders, which did not exist when they were made.
            const int32_t h = ((e - 36) % 18) / 6;
            // For entry 42, (6 % 18) / 6 = 1, a shadow variant of pair 0. EvenFamily also confirms
            // the range in which this arithmetic has a meaning.
            EXPECT_TRUE(EvenFamily(e) && h > 0) << "entry " << e;
            ++withEmptyEntries;
            continue;
        }
        if (program->Bind(true) && program->IsUsable())
            ++linked;
        else
            failures += " " + std::to_string(e);
    }
    EXPECT_EQ(failures, "");
    // Five even pairs, two values of s, the two shadowed values of h, three of v and two of c give
    // 120.
    EXPECT_EQ(withEmptyEntries, 5 * 2 * 2 * 3 * 2);
    // 360 - 120 + 6 + 29 = 275 programs link. The 29 are program ids 0 to 30 without 5 and 6,
    // which have no program.
    EXPECT_EQ(linked, 360 - withEmptyEntries + 6 + 29);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(fManager->ShadowDataInTexture()) << "the uniform arrays compiled";
    // Vertex arrays rely on the fixed attribute locations (normal record on, so every input is active).
    const GLuint materials = fManager->ProgramAt(ShaderMgr::LightingEntry(6, 1, 0, 0, 0))->fProgramID;
    // Attribute locations can be queried only on a linked program, so this relies on the loop
    // above having bound entry 270. Its h is 0, so it was not among those skipped.
    EXPECT_EQ(glGetAttribLocation(materials, "a_Vertex"), 0);
    EXPECT_EQ(glGetAttribLocation(materials, "a_Normal"), 1);
    EXPECT_EQ(glGetAttribLocation(materials, "a_UV"), 2);
    EXPECT_EQ(glGetAttribLocation(materials, "a_Color"), 3);
    EXPECT_EQ(glGetAttribLocation(materials, "a_VertexID"), 4);
}

TEST_F(ShaderMgrTest, TheShadowFallbackHookMovesTheRecordsIntoTextures)
{
    // The added lines make compilation fail while the records are in uniform arrays. The text is
    // replaced before BuildAll so that the shaders made there carry it.
    SetText("Shadows.frag", Text("Shadows.frag") + "#if kShadowDataInTexture == 0\n#error records too large for uniforms\n#endif\n");
    BuildAll();
    // Pair 5 is odd, so it is made with the lit half, and h = 1 selects shader 14, which has the
    // failure hook. A default-lighting variant would have an empty entry there.
    auto program = fManager->ProgramAt(ShaderMgr::LightingEntry(5, 0, 1, 0, 0));
    ASSERT_NE(program, nullptr);
    LogCapture log;
    // Binding triggers the compile. The failure hook switches the define to 1, and the bind still
    // succeeds with the shadow records read from textures.
    EXPECT_TRUE(program->Bind(true));
    EXPECT_TRUE(program->IsUsable());
    EXPECT_TRUE(fManager->ShadowDataInTexture());
    EXPECT_EQ(fManager->ShaderAt(14)->fDefines["kShadowDataInTexture"], "1");
    EXPECT_NE(program->Entry(u_DirShadowData), nullptr);
    // The rebuild starts again from uniform arrays.
    fManager->RebuildLightPrograms(nullptr, nullptr, nullptr, 1, 0);
    EXPECT_FALSE(fManager->ShadowDataInTexture());
}

// Starts from base and default programs with the lit half released, a limit of eight lights and
// four allow flags set, so that a changed value can be traced to the probe.
class CapabilitiesProbe : public ShaderMgrTest {
protected:
    void SetUp() override
    {
        ShaderMgrTest::SetUp();
        fManager->BuildBasePrograms();
        fManager->BuildDefaultLightingPrograms();
        fManager->ReleaseLightPrograms();
        fSaved = fCaps;
        fCaps.countLimit = 8;
        fCaps.offscreenTargets[kAllowEffectTwo] = fCaps.offscreenTargets[kAllowEffectThree] = fCaps.offscreenTargets[kAllowEffectOne] = fCaps.offscreenTargets[kAllowShadows] = true;
    }
    void TearDown() override
    {
        // The record is shared by the whole process, so it is put back to keep a lowered limit or
        // cleared flag from reaching later tests.
        fCaps = fSaved;
        ShaderMgrTest::TearDown();
    }
    // The probe works on the module's own record.
    RenderingCapabilities& fCaps = RenderingCapabilities::Instance();
    // Hides the fixture's private member of the same name, which ShaderTest::TearDown goes on
    // using to restore the texts.
    RenderingCapabilities fSaved;
};

TEST_F(CapabilitiesProbe, AllProbesPassingKeepEightLights)
{
    EXPECT_TRUE(fManager->TestShaderCapabilities());
    EXPECT_EQ(fCaps.countLimit, 8);
    EXPECT_TRUE(fCaps.offscreenTargets[kAllowEffectTwo] && fCaps.offscreenTargets[kAllowEffectOne] && fCaps.offscreenTargets[kAllowShadows]);
    // 288 + 18 + 6 = 312 is pair 7 with s = 1 and h = 1, a lit variant with shadows, left usable
    // in the table after the probe.
    auto probe = fManager->ProgramAt(288 + 18 + 6);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->IsUsable());
}

TEST_F(CapabilitiesProbe, ARefusedProbeReleasesTheLitHalfAndEndsWithoutLights)
{
    // Refuses more than four directional lights. The limit still ends at 0, not 4, and the lit
    // half is emptied. The default-lighting text is left alone, so the allow flags survive.
    const std::string refuse = "\n#if kNumDirLights > 4\n#error too many lights\n#endif\n";
    SetText("ForwardLighting_BatchWithMaterials.frag", Text("ForwardLighting_BatchWithMaterials.frag") + refuse);
    EXPECT_FALSE(fManager->TestShaderCapabilities());
    EXPECT_EQ(fCaps.countLimit, 0);
    EXPECT_EQ(fManager->ShaderAt(2), nullptr);
    EXPECT_TRUE(fCaps.offscreenTargets[kAllowEffectTwo] && fCaps.offscreenTargets[kAllowShadows]) << "the default program was usable";
}

TEST_F(CapabilitiesProbe, NoUsableDefaultProgramClearsThreeAllowFlags)
{
    const std::string refuse = "\n#error this compiler accepts nothing\n";
    SetText("ForwardLighting_BatchWithMaterials.frag", Text("ForwardLighting_BatchWithMaterials.frag") + refuse);
    SetText("DefaultForwardLighting_BatchWithMaterials.frag",
            Text("DefaultForwardLighting_BatchWithMaterials.frag") + refuse);
    // SetUp already made the default programs from the unchanged text, so they are built again
    // here to take up the refusing one.
    fManager->BuildDefaultLightingPrograms();
    EXPECT_FALSE(fManager->TestShaderCapabilities());
    // Unlike after a refused lit probe, the light limit stays at 8; the failure shows in the
    // return value and in three of the four flags.
    EXPECT_EQ(fCaps.countLimit, 8);
    EXPECT_FALSE(fCaps.offscreenTargets[kAllowEffectTwo]);
    EXPECT_TRUE(fCaps.offscreenTargets[kAllowEffectThree]);
    EXPECT_FALSE(fCaps.offscreenTargets[kAllowEffectOne]);
    EXPECT_FALSE(fCaps.offscreenTargets[kAllowShadows]);
}

}  // namespace

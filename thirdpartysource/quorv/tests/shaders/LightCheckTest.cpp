// The frame's light check: the lit half of the program table is rebuilt when
// a light count, the caster count (with shadows on) or the dirty flag changed,
// never per frame, and only while GL rendering is available.
#include "ShaderFixture.h"

#include "renderengine/LightCheck.h"
#include "renderengine/ShaderMgr.h"

using namespace Quorv;
using namespace QuorvTest;

namespace {

// Starts each test with the lit programs released, so entry 3 of the table is empty until
// CheckLights rebuilds it.
class LightCheck : public ShaderTest {
protected:
    void SetUp() override
    {
        ShaderTest::SetUp();
        fShaders = std::make_unique<ShaderMgr>(&fSystems);
        fShaders->BuildBasePrograms();
        fShaders->BuildDefaultLightingPrograms();
        fShaders->ReleaseLightPrograms();
    }
    void TearDown() override
    {
        fShaders.reset();
        ShaderTest::TearDown();
    }
    // Tells for how many directional lights entry 3 was last built, or "none" while there is no
    // shader. The at() call throws if the shader lacks the define.
    std::string DirectionalDefine() const
    {
        auto shader = fShaders->ShaderAt(3);
        return shader == nullptr ? std::string("none") : shader->fDefines.at("kNumDirLights");
    }

    std::unique_ptr<ShaderMgr> fShaders;
};

TEST_F(LightCheck, RebuildsOnlyWhenWhatTheLitProgramsDependOnChanged)
{
    LightSet spot, directional, point;
    FrameLightState state;
    state.fSpotLights = &spot;
    state.fDirectionalLights = &directional;
    state.fPointLights = &point;

    struct Step {
        const char* what;
        int32_t spot, directional, point;
        int32_t shadowMode;
        uint64_t casters;
        bool dirty;
        bool glRendering;
        bool rebuilt;
        const char* directionalDefine;
    };
    // The rows run in order on one state, so each expectation builds on the rows above. Casters
    // going from 0 to 4 without shadows cause no rebuild and are not remembered: the next row has
    // the same 4 with shadows on and does rebuild.
    const Step steps[] = {
        {"nothing changed since construction", 0, 0, 0, 0, 0, false, true, false, "none"},
        {"a directional light", 0, 2, 0, 0, 0, false, true, true, "2"},
        {"the same frame again", 0, 2, 0, 0, 0, false, true, false, "2"},
        {"a spot light", 1, 2, 0, 0, 0, false, true, true, "2"},
        {"casters change without shadows", 1, 2, 0, 0, 4, false, true, false, "2"},
        {"casters change with shadows", 1, 2, 0, 1, 4, false, true, true, "2"},
        {"same casters, shadow mode 2", 1, 2, 0, 2, 4, false, true, false, "2"},
        {"no GL rendering: nothing stored", 1, 3, 0, 0, 4, false, false, false, "2"},
        {"so the change is seen again", 1, 3, 0, 0, 4, false, true, true, "3"},
        {"programs marked dirty", 1, 3, 0, 0, 4, true, true, true, "3"},
        {"a point light", 1, 3, 5, 0, 4, false, true, true, "3"},
    };
    bool dirty = false;
    // Starts at a value no sum can have, so the first row's total of 0 must have been written by
    // the call.
    int32_t total = -1;
    for (const Step& step : steps) {
        spot.fCount = step.spot;
        directional.fCount = step.directional;
        point.fCount = step.point;
        if (step.dirty)
            dirty = true;
        // Holding the old shader keeps its address from being reused, so equal pointers after the
        // call really mean the same object.
        auto lit = fShaders->ShaderAt(3);
        EXPECT_EQ(state.CheckLights(fShaders.get(), dirty, total, step.shadowMode, step.casters, 2, step.glRendering), step.rebuilt)
            << step.what;
        // The total is refreshed in every call, rebuilt or not: the row without GL rendering gives
        // 1 + 3 + 0 = 4.
        EXPECT_EQ(total, step.spot + step.directional + step.point) << step.what;
        EXPECT_EQ(DirectionalDefine(), step.directionalDefine) << step.what;
        if (!step.rebuilt) {
            EXPECT_EQ(fShaders->ShaderAt(3), lit) << step.what << ": nothing recreated";
        }
        // A rebuild clears the caller's dirty flag, otherwise the following row would rebuild too.
        EXPECT_EQ(dirty, step.dirty && !step.rebuilt) << step.what;
    }
    EXPECT_EQ(state.fLastCasterCount, 4u);
    EXPECT_EQ(fShaders->ShaderAt(12)->fDefines.at("kNumPointLights"), "5");
}

TEST_F(LightCheck, AMissingSetIsNoChangeAndCountsAsNoLights)
{
    LightSet directional;
    directional.fCount = 2;
    FrameLightState state;
    state.fDirectionalLights = &directional;
    bool dirty = false;
    int32_t total = -1;
    // The spot and point sets are null here and count as zero lights, giving a total of 2.
    ASSERT_TRUE(state.CheckLights(fShaders.get(), dirty, total, 0, 0, 1, true));
    EXPECT_EQ(total, 2);
    EXPECT_EQ(fShaders->ShaderAt(3)->fDefines.at("kNumSpotLights"), "0");
    // The sets leave the frame: the programs built for two lights stay.
    state.fDirectionalLights = nullptr;
    auto lit = fShaders->ShaderAt(3);
    // The total drops to 0, but a null set is left out of the comparison, so the remembered count
    // stays 2 and nothing is rebuilt.
    EXPECT_FALSE(state.CheckLights(fShaders.get(), dirty, total, 0, 0, 1, true));
    EXPECT_EQ(total, 0);
    EXPECT_EQ(fShaders->ShaderAt(3), lit);
    EXPECT_EQ(state.fLastDirectionalCount, 2);
}

}  // namespace

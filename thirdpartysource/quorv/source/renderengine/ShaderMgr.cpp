/*
 * Fills a fixed table of slots with deferred shaders and with programs that refer to those shaders
 * by slot number. Shaders of a group are created before its programs, because a program records
 * the shader objects its slots hold at that moment. GL compilation and linking wait for a
 * program's first build, when hooks on the shadow shaders write their final defines. The base
 * group supplies clip, normal, cage and unshadowed variants that both lighting halves link, so it
 * has to be built first. Capability probing rebuilds the lit half with trial light counts and
 * records the outcome.
 */
#include "renderengine/ShaderMgr.h"

#include "gl/RenderingCapabilities.h"

#include <cstdio>
#include <string>

namespace Quorv {

namespace {

// Program identifier -> entry; 5 and 6 name entries no build step fills.
constexpr int32_t kProgramEntries[ShaderMgr::kProgramIdCount] = {
    474, 477, 471, 406, 409, 412, 415, 418, 420, 426, 427, 428, 429, 432, 435, 439,
    443, 459, 462, 463, 466, 453, 454, 455, 486, 480, 483, 447, 448, 491, 494,
};

// Vertex and fragment shader entries of the ten forward-lighting pairs.
constexpr int32_t kPairVertex[10] = {0, 2, 4, 7, 9, 11, 28, 30, 32, 34};
// Even pairs are default-lighting shaders and odd pairs lit ones; ReleaseFamilies and
// LinkLightingPrograms step by two and depend on that order. The two arrays must stay parallel:
// pair 3 is vertex slot 7 with fragment slot 8.
constexpr int32_t kPairFragment[10] = {1, 3, 5, 8, 10, 12, 29, 31, 33, 35};

// Shader entries of the variant switches.
constexpr int32_t kNormals[2] = {18, 19};
// Index 0 is the base group's variant with zero atlases; 1 and 2 come from the lit rebuild, with
// antialiasing on and off.
constexpr int32_t kShadows[3] = {13, 14, 15};
constexpr int32_t kClipVertex[3] = {21, 20, 20};
// Clip mode 0 takes the Clipping 0 variant in both stages, mode 1 pairs a Clipping 1 vertex shader
// with a Clipping 0 fragment shader, and mode 2 uses Clipping 1 in both.
constexpr int32_t kClipFragment[3] = {23, 23, 22};
// The index equals the kCageAdornments value of the variant, which is why the higher slot number
// stands first.
constexpr int32_t kCageVertex[2] = {25, 24};
constexpr int32_t kCageFragment[2] = {27, 26};

// The shaders the light-dependent release empties: those that carry light
// counts, created by the lit rebuild, and the shadow-map generation shader 6,
// which the default-lighting build creates again.
constexpr int32_t kLitShaders[] = {2, 3, 6, 7, 8, 11, 12, 14, 15, 16, 17, 30, 31, 34, 35, 400, 401};
constexpr int32_t kDefaultShaders[] = {0, 1, 4, 5, 6, 9, 10, 28, 29, 32, 33, 396, 397};

std::string Decimal(long long value) { return std::to_string(value); }

// A null set counts as zero, so all three defines are present in the result. Two spot lights, no
// directional set and one point light give "2", "0" and "1".
DefineMap LightCounts(const LightSet* spot, const LightSet* directional, const LightSet* point)
{
    auto count = [](const LightSet* set) { return set != nullptr ? set->fCount : 0; };
    char text[16];
    DefineMap defines;
    std::snprintf(text, sizeof text, "%d", count(spot));
    defines["kNumSpotLights"] = text;
    std::snprintf(text, sizeof text, "%d", count(directional));
    defines["kNumDirLights"] = text;
    std::snprintf(text, sizeof text, "%d", count(point));
    defines["kNumPointLights"] = text;
    return defines;
}

}  // namespace

// Identifier 0 gives slot 474, while 31 or a negative value gives -1, which ProgramAt turns into a
// null program.
int32_t ShaderMgr::ProgramEntry(int32_t id)
{
    return id >= 0 && id < kProgramIdCount ? kProgramEntries[id] : -1;
}

ShaderMgr::ShaderMgr(Systems* systems) : fSystems(systems) {}

// Together the three groups cover the whole table, so the closing sweep normally meets empty
// slots, where Reset does nothing. A newly used slot should still join a release group, or
// rebuilding that group would leave its old content behind.
ShaderMgr::~ShaderMgr()
{
    ReleaseBasePrograms();
    ReleaseLightPrograms();
    ReleaseDefaultLightingPrograms();
    for (int32_t e = kEntryCount; e-- > 0;)
        fEntries[e].Reset();
}

std::shared_ptr<Shader> ShaderMgr::ShaderAt(int32_t entry) const
{
    return entry >= 0 && entry < kEntryCount ? fEntries[entry].shader : nullptr;
}

// Null has two meanings here: the number is out of range, or the slot is empty or holds a shader
// instead of a program.
std::shared_ptr<ShaderProgram> ShaderMgr::ProgramAt(int32_t entry) const
{
    return entry >= 0 && entry < kEntryCount ? fEntries[entry].program : nullptr;
}

std::shared_ptr<ShaderProgram> ShaderMgr::GetProgram(int32_t id) const
{
    return ProgramAt(ProgramEntry(id));
}

// Emptying the slot drops only the table's reference. Programs that already recorded the former
// shader keep using it, so replacing a shader does not update them; they have to be created again
// too.
void ShaderMgr::CreateShader(int32_t entry, const char* name, ShaderStage stage, const DefineMap& defines)
{
    fEntries[entry].Reset();
    // No GLSL version goes with a shader: the shader's own description
    // creates it from systems, name, stage, definitions and the deferred flag
    // alone, where this table's description adds the version; settled by the
    // shader's, which defines its creation. Programs carry the version.
    fEntries[entry].shader = Shader::CreateShader(fSystems, name, stage, defines, true);
}

// Every listed slot must already hold its shader. An empty slot is recorded as a null pointer
// without complaint here, and the program's later build then fails in CompilePendingShaders.
void ShaderMgr::CreateProgram(int32_t entry, std::initializer_list<int32_t> vertex,
                              std::initializer_list<int32_t> fragment)
{
    auto program = ShaderProgram::CreateProgram(fSystems, true, fCreationMode);
    for (int32_t v : vertex)
        program->AttachShader(fEntries[v].shader, true, kVertexStage);
    for (int32_t f : fragment)
        program->AttachShader(fEntries[f].shader, true, kFragmentStage);
    fEntries[entry].Reset();
    fEntries[entry].program = std::move(program);
}

// A released shader lives on for as long as some program still lists it, so shaders and programs
// may be released in either order.
void ShaderMgr::Release(std::initializer_list<int32_t> entries)
{
    for (int32_t e : entries)
        fEntries[e].Reset();
}

// Each pair owns 36 consecutive slots, so the start of the next pair is the end of this one.
// Parity 0 clears 36 to 71, 108 to 143 and so on; parity 1 clears 72 to 107 up to 360 to 395.
void ShaderMgr::ReleaseFamilies(int32_t parity)
{
    for (int32_t i = parity; i < 10; i += 2) {
        for (int32_t e = LightingEntry(i, 0, 0, 0, 0); e < LightingEntry(i + 1, 0, 0, 0, 0); ++e)
            fEntries[e].Reset();
    }
}

void ShaderMgr::ReleaseBasePrograms()
{
    for (int32_t e : {21, 20, 23, 22, 13, 18, 19, 25, 27, 24, 26})
        fEntries[e].Reset();
    // From 404 upwards the slots belong to the base group except 487 and 488, which are lighting
    // programs and must survive a rebuild of the base group.
    for (int32_t e = 404; e < kEntryCount; ++e) {
        if (e != 487 && e != kGroundShadowEntry)
            fEntries[e].Reset();
    }
}

void ShaderMgr::ReleaseDefaultLightingPrograms()
{
    for (int32_t e : kDefaultShaders)
        fEntries[e].Reset();
    ReleaseFamilies(0);
    Release({487, 398, 399});
}

void ShaderMgr::ReleaseLightPrograms()
{
    for (int32_t e : kLitShaders)
        fEntries[e].Reset();
    ReleaseFamilies(1);
    Release({kGroundShadowEntry, 402, 403});
}

void ShaderMgr::BuildBasePrograms()
{
    // Program 435 stands for the whole group: if it exists, a former build filled the slots and
    // they are emptied first.
    if (fEntries[435].program != nullptr)
        ReleaseBasePrograms();
    const ShaderStage V = kVertexStage, F = kFragmentStage;
    // The two flags span four variants: programs 459 (0, 0), 462 (1, 0), 463 (0, 1) and 466 (1,
    // 1), given as stacking order, then de-emphasis. Vertex and fragment shaders of one program
    // must receive the same pair.
    auto lineBatches = [](const char* stacking, const char* deEmphasized) {
        return DefineMap{{"USE_BLACK_BACKGROUND", "1"}, {"USE_STACKING_ORDER", stacking}, {"DEEMPHASIZED", deEmphasized}};
    };
    const DefineMap none;
    const DefineMap clip1{{"Clipping", "1"}}, clip0{{"Clipping", "0"}};
    const DefineMap normals1{{"kOutputNormal", "1"}};
    CreateShader(21, "Clipping.vert", V, clip0);
    CreateShader(20, "Clipping.vert", V, clip1);
    CreateShader(23, "Clipping.frag", F, clip0);
    CreateShader(22, "Clipping.frag", F, clip1);
    CreateShader(433, "DeEmphasized.vert", V, clip1);
    CreateShader(434, "DeEmphasized.frag", F, clip1);
    CreateShader(437, "PlanarDeEmphasized.vert", V, clip1);
    CreateShader(438, "PlanarDeEmphasized.frag", F, clip1);
    CreateShader(449, "PlanarObject.vert", V, clip1);
    CreateShader(450, "PlanarObject.frag", F, {{"Clipping", "1"}, {"PLAN", "1"}});
    CreateShader(451, "PlanarObject.frag", F, {{"Clipping", "1"}, {"PLAN", "0"}});
    CreateShader(452, "DepthRender.frag", F, none);
    CreateShader(440, "LineObject.vert", V, none);
    CreateShader(441, "LineObject.frag", F, none);
    CreateShader(444, "PointCloud.vert", V, none);
    CreateShader(445, "PointCloud.frag", F, none);
    CreateShader(446, "PointCloud.frag", F, clip1);
    CreateShader(456, "LineBatches.vert", V, lineBatches("0", "0"));
    CreateShader(457, "LineBatches.frag", F, lineBatches("0", "0"));
    CreateShader(460, "LineBatches.vert", V, lineBatches("1", "0"));
    CreateShader(461, "LineBatches.frag", F, lineBatches("1", "0"));
    CreateShader(464, "LineBatches.vert", V, lineBatches("0", "1"));
    CreateShader(465, "LineBatches.frag", F, lineBatches("0", "1"));
    CreateShader(467, "LineBatches.vert", V, lineBatches("1", "1"));
    CreateShader(468, "LineBatches.frag", F, lineBatches("1", "1"));
    CreateShader(469, "OcclusionCull.vert", V, none);
    CreateShader(470, "OcclusionCull.frag", F, none);
    CreateShader(472, "Background.vert", V, none);
    CreateShader(473, "Background.frag", F, none);
    CreateShader(475, "Horizon.vert", V, none);
    CreateShader(476, "Horizon.frag", F, none);
    CreateShader(478, "SkyboxPersp.vert", V, none);
    CreateShader(479, "SkyboxPersp.frag", F, none);
    CreateShader(481, "SkyboxOrtho.vert", V, none);
    CreateShader(482, "SkyboxOrtho.frag", F, none);
    // This variant depends on no lights and gets no hooks, which lets both lighting halves share
    // it for their unshadowed programs.
    CreateShader(13, "Shadows.frag", F,
                 {{"kNumShadowAtlases", "0"}, {"kMaxShadowSubFrustums", "3"}, {"kWriteToAutotune", "0"},
                  {"kAntialiasShadows", "0"}});
    CreateShader(18, "SSNormals.frag", F, {{"kOutputNormal", "0"}});
    CreateShader(19, "SSNormals.frag", F, normals1);
    CreateShader(404, "5TapsXPattern.vert", V, normals1);
    CreateShader(405, "IDEdgeDetector.frag", F, normals1);
    CreateShader(407, "3x3FilterWithTaps.vert", V, normals1);
    CreateShader(408, "DrawEdges.frag", F, normals1);
    CreateShader(416, "3x3FilterWithTaps.vert", V, normals1);
    CreateShader(417, "AntiAlias.frag", F, normals1);
    CreateShader(419, "ScreenSpaceReflections.frag", F, normals1);
    CreateShader(421, "AmbientOcclusion.vert", V, normals1);
    CreateShader(422, "AmbientOcclusion.frag", F, {{"kTile", "0"}, {"kOrthoVersion", "1"}});
    CreateShader(423, "AmbientOcclusion.frag", F, {{"kTile", "0"}, {"kOrthoVersion", "0"}});
    CreateShader(424, "AmbientOcclusion.frag", F, {{"kTile", "1"}, {"kOrthoVersion", "1"}});
    CreateShader(425, "AmbientOcclusion.frag", F, {{"kTile", "1"}, {"kOrthoVersion", "0"}});
    CreateShader(430, "BilateralFilter.vert", V, none);
    CreateShader(431, "BilateralFilter.frag", F, none);
    CreateShader(25, "CageAdornment.vert", V, {{"kCageAdornments", "0"}});
    CreateShader(27, "CageAdornment.frag", F, {{"kCageAdornments", "0"}});
    CreateShader(24, "CageAdornment.vert", V, {{"kCageAdornments", "1"}});
    CreateShader(26, "CageAdornment.frag", F, {{"kCageAdornments", "1"}});
    CreateShader(484, "SolidCapCount.vert", V, none);
    CreateShader(485, "SolidCapCount.frag", F, none);
    CreateShader(489, "AutotuneMinMax.vert", V, none);
    CreateShader(490, "AutotuneMinMax.frag", F, none);
    CreateShader(492, "AutotuneDownSample.vert", V, none);
    CreateShader(493, "AutotuneDownSample.frag", F, none);

    // A stage may consist of several shader objects that GL links together. Program 435, for
    // example, joins its own vertex shader 433 with the clip variant 21 and the cage variant 25,
    // so the variants need not be repeated in each source.
    CreateProgram(435, {433, 21, 25}, {434, 23, 27});
    CreateProgram(439, {437, 20, 25}, {438, 23, 27});
    CreateProgram(453, {449, 20, 25}, {450, 23, 27});
    CreateProgram(454, {449, 20}, {451, 23});
    CreateProgram(443, {440, 21, 25}, {441, 23, 27});
    CreateProgram(447, {444, 21}, {445});
    CreateProgram(448, {444}, {446});
    CreateProgram(459, {456, 21}, {457, 23});
    CreateProgram(462, {460, 21}, {461, 23});
    CreateProgram(463, {464, 21, 25}, {465, 23, 27});
    CreateProgram(466, {467, 21}, {468, 23});
    CreateProgram(471, {469}, {470});
    CreateProgram(474, {472}, {473});
    CreateProgram(477, {475}, {476});
    CreateProgram(480, {478}, {479});
    CreateProgram(483, {481}, {482});
    CreateProgram(406, {404}, {405});
    CreateProgram(409, {407}, {408});
    CreateProgram(418, {416}, {417});
    // The reflection pass shares the occlusion passes' quad: the effect
    // shaders' description gives it the filter passes' quad, but which
    // shaders a program links is the engine's program table's to say, and
    // that table links this one. The reflection shader reads only the
    // window position, so either quad gives the same picture.
    CreateProgram(420, {421}, {419});
    // The four programs share vertex shader 421 and differ only in kTile and kOrthoVersion: 0/1,
    // 0/0, 1/1 and 1/0 in this order.
    CreateProgram(426, {421}, {422});
    CreateProgram(427, {421}, {423});
    CreateProgram(428, {421}, {424});
    CreateProgram(429, {421}, {425});
    CreateProgram(432, {430}, {431});
    CreateProgram(486, {484}, {485});
    CreateProgram(491, {489}, {490});
    CreateProgram(494, {492}, {493});
    CreateProgram(455, {449, 20}, {452, 23});
}

void ShaderMgr::BuildDefaultLightingPrograms()
{
    // Shader 0 is the first slot this build fills, so its presence marks an earlier build.
    if (fEntries[0].shader != nullptr)
        ReleaseDefaultLightingPrograms();
    const ShaderStage V = kVertexStage, F = kFragmentStage;
    DefineMap defines;
    CreateShader(0, "DefaultForwardLighting.vert", V, defines);
    CreateShader(1, "DefaultForwardLighting.frag", F, defines);
    CreateShader(4, "DefaultForwardLighting_BasicObjectTransparency.vert", V, defines);
    CreateShader(5, "DefaultForwardLighting_BasicObjectTransparency.frag", F, defines);
    CreateShader(9, "DefaultForwardLighting_BatchNoMaterials.vert", V, defines);
    CreateShader(10, "DefaultForwardLighting_BatchNoMaterials.frag", F, defines);
    CreateShader(28, "DefaultForwardLighting_BatchWithMaterials.vert", V, defines);
    CreateShader(29, "DefaultForwardLighting_BatchWithMaterials.frag", F, defines);
    CreateShader(32, "DefaultForwardLighting_BatchWithUnsortedTransparentMaterials.vert", V, defines);
    CreateShader(33, "DefaultForwardLighting_BatchWithUnsortedTransparentMaterials.frag", F, defines);
    // The map is extended only now, so the define reaches slots 6, 396 and 397 but none of the
    // shaders above. Slot 6 thereby differs from slot 5, which is made from the same source.
    defines["GeneratingShadowMaps"] = "1";
    CreateShader(6, "DefaultForwardLighting_BasicObjectTransparency.frag", F, defines);
    CreateShader(396, "DefaultForwardLighting_SectionPlane.vert", V, defines);
    CreateShader(397, "DefaultForwardLighting_SectionPlane.frag", F, defines);
    LinkLightingPrograms(true);
}

void ShaderMgr::RebuildLightPrograms(const LightSet* spot, const LightSet* directional, const LightSet* point,
                                     int32_t viewFrustums, int32_t casters, bool final)
{
    // Emptying the old half is required, since LinkLightingPrograms skips filled slots and would
    // otherwise keep programs that hold shaders with the previous light counts.
    if (fEntries[2].shader != nullptr)
        ReleaseLightPrograms();
    const ShaderStage V = kVertexStage, F = kFragmentStage;
    const DefineMap counts = LightCounts(spot, directional, point);
    CreateShader(2, "ForwardLighting.vert", V, counts);
    CreateShader(3, "ForwardLighting.frag", F, counts);
    CreateShader(7, "ForwardLighting_BasicObjectTransparency.vert", V, counts);
    CreateShader(8, "ForwardLighting_BasicObjectTransparency.frag", F, counts);
    CreateShader(11, "ForwardLighting_BatchNoMaterials.vert", V, counts);
    CreateShader(12, "ForwardLighting_BatchNoMaterials.frag", F, counts);
    CreateShader(30, "ForwardLighting_BatchWithMaterials.vert", V, counts);
    CreateShader(31, "ForwardLighting_BatchWithMaterials.frag", F, counts);
    CreateShader(34, "ForwardLighting_BatchWithUnsortedTransparentMaterials.vert", V, counts);
    CreateShader(35, "ForwardLighting_BatchWithUnsortedTransparentMaterials.frag", F, counts);
    CreateShader(16, "GroundShadows.vert", V, counts);
    CreateShader(17, "GroundShadows.frag", F, counts);
    CreateShader(400, "ForwardLighting_SectionPlane.vert", V, counts);
    CreateShader(401, "ForwardLighting_SectionPlane.frag", F, counts);
    // The new shadow shaders start again with uniform arrays; the flag turns true only if their
    // failure hook runs during a later build.
    fShadowDataInTexture = false;

    // The hook carries LightSet values instead of the caller's pointers because it runs when a
    // program is first built, possibly long after this call has returned. A null pointer leaves
    // the default-constructed set.
    ShadowDefinesHook source;
    source.fFinal = final;
    if (spot != nullptr)
        source.fSpot = *spot;
    if (directional != nullptr)
        source.fDirectional = *directional;
    if (point != nullptr)
        source.fPoint = *point;
    source.fAtlases = casters;
    source.fViewFrustums = viewFrustums;
    const ShadowDataFallbackHook fallback{this};
    // Both slots get their own copy of the hooks. The map given here holds only the antialiasing
    // choice; the pre-compile hook adds the remaining defines before compilation.
    for (auto [entry, antialias] : {std::pair{14, "1"}, std::pair{15, "0"}}) {
        CreateShader(entry, "Shadows.frag", F, {{"kAntialiasShadows", antialias}});
        fEntries[entry].shader->fPreCompile = source;
        fEntries[entry].shader->fOnCompileFailure = fallback;
    }
    LinkLightingPrograms(false);
}

// Fills one half: five pairs with 36 variants each, plus three programs for shadow maps or ground
// shadows and section planes. Filled slots are left alone, so a second call changes nothing.
void ShaderMgr::LinkLightingPrograms(bool defaultLighting)
{
    if (defaultLighting && fEntries[487].program == nullptr)
        CreateProgram(487, {4, 21, 25}, {6, 18, 13, 23, 27});
    if (!defaultLighting && fEntries[kGroundShadowEntry].program == nullptr)
        CreateProgram(kGroundShadowEntry, {16, 21, 25}, {17, 18, 14, 23, 27});
    for (int32_t i = defaultLighting ? 0 : 1; i < 10; i += 2) {
        for (int32_t s = 0; s < 2; ++s)
            for (int32_t h = 0; h < 3; ++h)
                for (int32_t v = 0; v < 3; ++v)
                    for (int32_t c = 0; c < 2; ++c) {
                        int32_t entry = LightingEntry(i, s, h, v, c);
                        if (fEntries[entry].program != nullptr)
                            continue;
                        // Pair 1 with s 1, h 2, v 1 and c 0 lands in slot 72 + 18 + 12 + 2 = 104
                        // and links vertex shaders 2, 20, 25 with fragment shaders 3, 19, 15, 23,
                        // 27.
                        CreateProgram(entry, {kPairVertex[i], kClipVertex[v], kCageVertex[c]},
                                      {kPairFragment[i], kNormals[s], kShadows[h], kClipFragment[v],
                                       kCageFragment[c]});
                    }
    }
    // Slot 398 answers for 399 as well, as 402 does for 403 below, so the two of a pair must be
    // released together.
    if (defaultLighting && fEntries[398].program == nullptr) {
        CreateProgram(398, {396, 21, 25}, {397, 18, 13, 23, 27});
        CreateProgram(399, {396, 21, 25}, {397, 19, 13, 23, 27});
    }
    if (!defaultLighting && fEntries[402].program == nullptr) {
        CreateProgram(402, {400, 21, 25}, {401, 18, 13, 23, 27});
        CreateProgram(403, {400, 21, 25}, {401, 19, 13, 23, 27});
    }
}

namespace {

// A program that exists and is linked, or builds now (one retry after a failed link).
bool Usable(const std::shared_ptr<ShaderProgram>& program)
{
    if (program == nullptr)
        return false;
    // A program that needs no build is judged by its GL object alone, with no second link.
    if (!program->fNeedsBuild)
        return program->fProgramID != 0;
    if (program->BuildProgram(0) == kBuildSucceeded)
        return true;
    // The second build follows any kind of failure. It calls the failure hook of a still pending
    // fragment shader before compiling, so a shadow shader goes straight to texture records.
    return program->BuildProgram(1) == kBuildSucceeded;
}

}  // namespace

// The base and default-lighting groups must exist beforehand, as the probes use their shaders and
// programs. Builds run at once through Usable, so a current GL context is needed. When the trials
// pass, the lit half of the last trial stays in the table until the next rebuild or release.
bool ShaderMgr::TestShaderCapabilities()
{
    RenderingCapabilities& caps = RenderingCapabilities::Instance();
    int32_t n = caps.countLimit;
    const int32_t s = (caps.offscreenTargets[kAllowEffectTwo] || caps.offscreenTargets[kAllowEffectThree] || caps.offscreenTargets[kAllowEffectOne]) ? 1 : 0;
    const int32_t h = caps.offscreenTargets[kAllowShadows] ? 1 : 0;
    // One program of the lit pair 7 represents the whole half, using the normals and shadow
    // variants the current flags call for. With both on, the slot is 288 + 18 + 6 = 312.
    const int32_t probe = LightingEntry(7, s, h, 0, 0);

    LightSet lights;
    lights.fCount = n;
    // The guard keeps a negative limit from becoming an enormous size_t.
    lights.fCastShadows.assign(static_cast<size_t>(n > 0 ? n : 0), 1);
    LightSet none;
    bool passed = true;
    RebuildLightPrograms(nullptr, &lights, nullptr, 1, 1, true);
    passed = Usable(ProgramAt(probe));
    if (passed) {
        // Each rebuild empties the half first, so the same slot number yields a fresh program for
        // the next trial.
        RebuildLightPrograms(&lights, &none, nullptr, 1, 1, true);
        passed = Usable(ProgramAt(probe));
    }
    if (passed) {
        RebuildLightPrograms(nullptr, nullptr, &none, 1, 1, true);
        passed = Usable(ProgramAt(probe));
    }
    bool defaultUsable = true;
    if (!passed) {
        ReleaseLightPrograms();
        n = 0;
    }
    // Reached with zero either because a trial failed or because the limit was zero from the
    // start; the default-lighting pair 6 is then tested without shadows.
    if (n == 0) {
        defaultUsable = Usable(ProgramAt(LightingEntry(6, s, 0, 0, 0)));
        if (!defaultUsable) {
            caps.offscreenTargets[kAllowEffectTwo] = false;
            caps.offscreenTargets[kAllowEffectOne] = false;
            caps.offscreenTargets[kAllowShadows] = false;
            n = 8;
        }
    }
    caps.countLimit = n;
    return passed && defaultUsable;
}

// The base group goes first because default-lighting programs pick up its shaders from slots 13
// and 18 to 27. Lit programs still hold the former shared shaders, so that half is dropped and not
// kept.
void ShaderMgr::ReloadPrograms()
{
    BuildBasePrograms();
    BuildDefaultLightingPrograms();
    ReleaseLightPrograms();
}

// Runs before the shader's text is preprocessed and overwrites the defines in place, leaving
// others such as kAntialiasShadows untouched.
void ShadowDefinesHook::operator()(Shader* shader) const
{
    auto count = [this](const LightSet& set) { return fFinal ? 0 : (set.fCount > 0 ? set.fCount : 0); };
    // An empty set yields "1", since no light in it lacks a shadow. The answer comes from the set
    // itself, even when fFinal forces the counts to zero.
    auto allCast = [](const LightSet& set) {
        for (int32_t i = 0; i < set.fCount; ++i) {
            if (!set.CastsShadows(i))
                return "0";
        }
        return "1";
    };
    DefineMap& d = shader->fDefines;
    d["kShadowDataInTexture"] = "0";
    d["kWriteToAutotune"] = "1";
    d["kNumSpotLights"] = Decimal(static_cast<unsigned>(count(fSpot)));
    d["kNumDirLights"] = Decimal(static_cast<unsigned>(count(fDirectional)));
    d["kNumPointLights"] = Decimal(static_cast<unsigned>(count(fPoint)));
    // Formatted into a three-character field: both counts are far below
    // 1000 (the atlases are bounded by the texture units, the splits by the
    // sub-frustum limit).
    d["kNumShadowAtlases"] = Decimal(fAtlases).substr(0, 3);
    d["kNumSubViewFrustums"] = Decimal(fViewFrustums).substr(0, 3);
    d["kAllDirLightsCastShadows"] = allCast(fDirectional);
    d["kAllPointLightsCastShadows"] = allCast(fPoint);
    d["kAllSpotLightsCastShadows"] = allCast(fSpot);
}

// Succeeds at most once per pre-compile run: the first call turns "0" into "1" and asks for
// another attempt, the next finds "1" and returns false. That refusal is what ends the retry loop
// in CompilePendingShaders.
bool ShadowDataFallbackHook::operator()(Shader* shader) const
{
    auto it = shader->fDefines.find("kShadowDataInTexture");
    if (it == shader->fDefines.end() || it->second != "0")
        return false;
    it->second = "1";
    if (fManager != nullptr)
        fManager->SetShadowDataInTexture(true);
    return true;
}

}  // namespace Quorv

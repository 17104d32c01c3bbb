// The fixed-function path on the compatibility context: a box drawn with the
// legacy pipeline under the two default lights or the scene's lights, its
// highlight style, a hidden instance, and the GL state given back.
#include "RenderFixture.h"

#include "graphicsengine/Material.h"
#include "gl/GLScope.h"
#include "gl/ImageTexture.h"
#include "renderengine/FixedFunctionPath.h"
#include "renderengine/LightSet.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace Quorv;
using namespace QuorvTest;

namespace {

constexpr int kSize = 64;

class FixedFunctionTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(2, renderbuffers);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSize, kSize);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        PushTopCamera(kSize, kSize);
        camera.fNear = 1;
        camera.fFar = 20;
        camera.UpdateCombinedMatrix();
        UpdateFrustumPlanes(camera);
    }
    void TearDown() override
    {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(2, renderbuffers);
        RenderTest::TearDown();
    }
    GraphicObject& Box(const std::array<float, 4>& colour)
    {
        GraphicObject& object = AddBox(1, {-1, -1, 0}, {1, 1, 1}, colour);
        object.fCenter[0] = object.fCenter[1] = 0;
        object.fCenter[2] = 0.5;
        object.fHalfSize[0] = object.fHalfSize[1] = 1;
        object.fHalfSize[2] = 0.5;
        return object;
    }
    // One frame of the object's first instance.
    Image Draw(GraphicObject& object, uint16_t mode = 0x1, bool deEmphasized = false)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0, 0, 0, 1);
        glClearDepth(1.0);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLint depthBefore = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
        lights = path.SetupFixedFunctionLights(camera.fViewMatrix, sceneSpots, sceneSuns, scenePoints, sceneLit);
        path.RenderFixedFunctionObject(object, object.fInstances.begin()->second, camera, mode, lights, deEmphasized,
                                       styles);
        path.ResetFixedFunctionState(lights);
        GLint depthAfter = 0;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore) << "the matrices are given back";
        EXPECT_EQ(glIsEnabled(GL_LIGHTING), GL_FALSE);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Image image = ReadFramebuffer(framebuffer, kSize, kSize);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return image;
    }

    GLuint framebuffer = 0;
    GLuint renderbuffers[2] = {0, 0};
    // The engine's light lists and flag, as SetLights stores them.
    void SetLights(const LightList* s, const LightList* d, const LightList* p, bool e)
    {
        sceneSpots = s, sceneSuns = d, scenePoints = p, sceneLit = e;
    }

    FixedFunctionPath path;
    std::map<int32_t, HighlightStyle> styles;
    const LightList* sceneSpots = nullptr;
    const LightList* sceneSuns = nullptr;
    const LightList* scenePoints = nullptr;
    bool sceneLit = false;
    int32_t lights = 0;
};

uint8_t Byte(double value) { return static_cast<uint8_t>(std::lround(std::min(1.0, value) * 255.0)); }

TEST_F(FixedFunctionTest, TheTwoDefaultLightsLightTheBoxTopAndNothingElseIsDrawn)
{
    GraphicObject& box = Box({0.8f, 0.4f, 0.2f, 1});
    const Image frame = Draw(box);
    EXPECT_EQ(lights, 2);
    // The top faces the eye: the scene ambient 0.1, the head light 0.4 and
    // the upper-left light 0.5 N.(-1, 1, 1)/sqrt(3).
    const double factor = 0.1 + 0.4 + 0.5 / std::sqrt(3.0);
    const uint8_t* centre = frame.At(kSize / 2, kSize / 2);
    EXPECT_NEAR(centre[0], Byte(0.8 * factor), 2);
    EXPECT_NEAR(centre[1], Byte(0.4 * factor), 2);
    EXPECT_NEAR(centre[2], Byte(0.2 * factor), 2);
    // The box covers [-1, 1]^2 of the [-4, 4]^2 view: pixels 24 to 40.
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            covered += frame.At(x, y)[0] != 0;
    EXPECT_EQ(covered, 16 * 16);
    EXPECT_EQ(frame.At(10, 10)[0], 0);
}

TEST_F(FixedFunctionTest, TheSceneLightsReplaceTheDefaultsAndAHiddenInstanceDrawsNothing)
{
    LightList directional;
    directional.fCount = 1;
    directional.fAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
    directional.fPositions = {{0, 0, 1, 0}};
    directional.fColors = {{1, 1, 1, 0.5f}};
    SetLights(nullptr, &directional, nullptr, true);
    GraphicObject& box = Box({1, 1, 1, 1});
    const Image frame = Draw(box);
    EXPECT_EQ(lights, 1);
    // Ambient 0.2 and the sun straight above, its colour times its intensity 0.5.
    EXPECT_NEAR(frame.At(kSize / 2, kSize / 2)[0], Byte(0.2 + 0.5), 2);
    // Disabled lights: only the ambient.
    SetLights(nullptr, &directional, nullptr, false);
    EXPECT_NEAR(Draw(box).At(kSize / 2, kSize / 2)[0], Byte(0.2), 2);
    EXPECT_EQ(lights, 0);
    // A count beyond the list's vectors: the missing light adds nothing.
    directional.fCount = 2;
    SetLights(nullptr, &directional, nullptr, true);
    EXPECT_NEAR(Draw(box).At(kSize / 2, kSize / 2)[0], Byte(0.2 + 0.5), 2);
    EXPECT_EQ(lights, 2);
    box.fInstances.begin()->second.fKind = 3;
    EXPECT_EQ(Draw(box).At(kSize / 2, kSize / 2)[0], 0) << "hidden";
}

// A level with fewer normals than vertices is drawn with the normal array
// off: every vertex takes the current normal, here one facing down, so the
// top gets only the ambient light; nothing is read past the normals.
TEST_F(FixedFunctionTest, ALevelWithFewerNormalsThanVerticesIsLitByTheCurrentNormal)
{
    GraphicObject& box = Box({0.8f, 0.4f, 0.2f, 1});
    glNormal3f(0, 0, -1);
    const double factor = 0.1 + 0.4 + 0.5 / std::sqrt(3.0);
    EXPECT_NEAR(Draw(box).At(kSize / 2, kSize / 2)[0], Byte(0.8 * factor), 2) << "all normals";
    DetailLevel& level = box.fSolid.front().fDetailLevels.front();
    ASSERT_EQ(level.fNormals.size(), level.fPositions.size());
    level.fNormals.resize(level.fNormals.size() / 2);
    glNormal3f(0, 0, -1);
    const Image frame = Draw(box);
    EXPECT_NEAR(frame.At(kSize / 2, kSize / 2)[0], Byte(0.8 * 0.1), 2) << "the top is lit as facing down";
    EXPECT_NEAR(frame.At(kSize / 2, kSize / 2)[1], Byte(0.4 * 0.1), 2);
    glNormal3f(0, 0, 1);
}

// The last level with vertices is the one drawn, even with no indices.
TEST_F(FixedFunctionTest, AMeshDrawsItsLastLevelWithVerticesAndNothingWhenThatLevelHasNoIndices)
{
    GraphicObject& box = Box({1, 1, 1, 1});
    EXPECT_NE(Draw(box).At(kSize / 2, kSize / 2)[0], 0);
    DetailLevel& first = box.fSolid.front().fDetailLevels.front();
    DetailLevel last;
    last.fPositions = first.fPositions;
    last.fNormals = first.fNormals;
    box.fSolid.front().fDetailLevels.push_back(std::move(last));
    EXPECT_EQ(Draw(box).At(kSize / 2, kSize / 2)[0], 0);
}

// Objects are drawn untextured whichever lights the set-up chose; the
// reset gives the texturing state back.
TEST_F(FixedFunctionTest, TheSetUpTurnsTexturingOffUnderTheDefaultLightsAsUnderTheScenes)
{
    LightList directional;
    directional.fCount = 1;
    directional.fAmbient = {0.2f, 0.2f, 0.2f, 1.0f};
    directional.fPositions = {{0, 0, 1, 0}};
    directional.fColors = {{1, 1, 1, 0.5f}};
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const LightList* const lists[2] = {nullptr, &directional};
    for (const LightList* list : lists) {
        SetLights(nullptr, list, nullptr, true);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_TEXTURE_1D);
        const int32_t count = path.SetupFixedFunctionLights(identity, sceneSpots, sceneSuns, scenePoints, sceneLit);
        EXPECT_EQ(count, list == nullptr ? 2 : 1);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE) << count;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_1D), GL_FALSE) << count;
        path.ResetFixedFunctionState(count);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE) << count;
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_TEXTURE_1D);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

// The light lists come from the scene: a list's count may run past one of
// its vectors, and a cone cosine may lie outside [-1, 1]. The set-up reads
// nothing past a vector's end (the vector is shortened with pop_back, so
// its spare capacity still holds a bright, attenuated light at (5, 5, 5)
// that a read past the end would pick up) and hands GL a valid cut-off.
TEST_F(FixedFunctionTest, ALightListShorterThanItsCountOrWithACosineOutOfRangeGivesGLValidNeutralLights)
{
    enum Kind { kSpot, kDirectional, kPoint };
    struct Case {
        const char* what;
        Kind kind;
        std::function<void(LightList&)> change;
        std::array<float, 4> diffuse;   // of GL light 1
        std::array<float, 4> position;  // of GL light 1
        std::array<float, 3> direction; // of GL light 1, spot lights only
        float cutoff;                   // of GL light 1
        float attenuation;              // linear, of GL light 1
    };
    const std::array<float, 4> bright = {1, 1, 1, 1}, dark = {0, 0, 0, 0};
    const std::array<float, 4> away = {0, 0, 1, 0}, spare = {5, 5, 5, 1};
    const std::array<float, 3> down = {0, 0, -1}, sideways = {1, 0, 0};
    const Case cases[] = {
        {"colours short", kDirectional, [](LightList& l) { l.fColors.pop_back(); }, dark, spare, {}, 180.0f,
         0.001f},
        {"positions short", kDirectional, [](LightList& l) { l.fPositions.pop_back(); }, bright, away, {}, 180.0f,
         0.001f},
        {"attenuations short", kPoint, [](LightList& l) { l.fAttenuations.pop_back(); }, bright, spare, {}, 180.0f,
         0.0f},
        {"directions short", kSpot, [](LightList& l) { l.fDirections.pop_back(); }, bright, spare, down, 60.0f,
         0.001f},
        {"spot data short", kSpot, [](LightList& l) { l.fSpotData.pop_back(); }, bright, spare, sideways, 180.0f,
         0.001f},
        {"cosine above one", kSpot, [](LightList& l) { l.fSpotData[1][1] = 1.5f; }, bright, spare, sideways, 0.0f,
         0.001f},
        {"cosine below minus one", kSpot, [](LightList& l) { l.fSpotData[1][1] = -1.5f; }, bright, spare, sideways,
         180.0f, 0.001f},
    };
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (const Case& c : cases) {
        // Two lights: the first a dim one overhead, the second the bright one.
        LightList list;
        list.fCount = 2;
        list.fPositions = {{0, 0, 1, 0}, {5, 5, 5, 1}};
        list.fColors = {{0.2f, 0.2f, 0.2f, 1}, {1, 1, 1, 1}};
        list.fDirections = {{0, 0, -1}, {1, 0, 0}};
        list.fSpotData = {{0, 0.5f, 0, 0}, {0, 0.5f, 0, 0}};
        list.fAttenuations = {0.0f, 1.0f};
        c.change(list);
        const LightList* lists[3] = {nullptr, nullptr, nullptr};
        lists[c.kind] = &list;
        const int32_t count = path.SetupFixedFunctionLights(identity, lists[kSpot], lists[kDirectional],
                                                            lists[kPoint], true);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what << ": GL took every value";
        EXPECT_EQ(count, 2) << c.what;
        GLfloat value[4] = {-7, -7, -7, -7};
        glGetLightfv(GL_LIGHT1, GL_DIFFUSE, value);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(value[i], c.diffuse[i]) << c.what << ": diffuse " << i;
        glGetLightfv(GL_LIGHT1, GL_POSITION, value);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(value[i], c.position[i]) << c.what << ": position " << i;
        if (c.kind == kSpot) {
            glGetLightfv(GL_LIGHT1, GL_SPOT_DIRECTION, value);
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(value[i], c.direction[i]) << c.what << ": direction " << i;
        }
        glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, value);
        EXPECT_NEAR(value[0], c.cutoff, 1e-3) << c.what << ": cut-off";
        glGetLightfv(GL_LIGHT1, GL_LINEAR_ATTENUATION, value);
        EXPECT_FLOAT_EQ(value[0], c.attenuation) << c.what << ": attenuation";
        path.ResetFixedFunctionState(count);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
    }
}

TEST_F(FixedFunctionTest, AHighlightedInstanceTakesItsStyleUnlitAndDeEmphasisPales)
{
    GraphicObject& box = Box({0.8f, 0.4f, 0.2f, 1});
    InstanceMetaData& instance = box.fInstances.begin()->second;
    HighlightStyle style;
    style.fSolidColor = {0, 1, 0, 1};
    styles[0x8] = style;
    instance.fFlags = 0x8;
    EXPECT_EQ(Draw(box).At(kSize / 2, kSize / 2)[1], 0) << "highlighted solids need 0x400 to be drawn";
    instance.fFlags = 0x8 | 0x400;
    const Image styledFrame = Draw(box);
    const uint8_t* styled = styledFrame.At(kSize / 2, kSize / 2);
    EXPECT_EQ(styled[0], 0);
    EXPECT_EQ(styled[1], 255) << "the style's colour, unlit";
    instance.fFlags = 0;
    const Image pale = Draw(box, 0x1, true);
    // Unlit, (c + 0.5) / 2 written as it is (blending is off in the frame).
    EXPECT_NEAR(pale.At(kSize / 2, kSize / 2)[0], Byte((0.8 + 0.5) * 0.5), 2);
    EXPECT_NEAR(pale.At(kSize / 2, kSize / 2)[2], Byte((0.2 + 0.5) * 0.5), 2);
}

TEST_F(FixedFunctionTest, APointMeshTakesItsMaterialsTextureOnlyWhenEveryVertexHasCoordinates)
{
    // A 2 x 1 texture, red then blue, read without filtering.
    constexpr int32_t kBytes = 2, kRGBA = 2;
    uint8_t texels[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    auto texture = std::make_shared<ImageTexture>(&systems, 7, texels, 2, 1, 4, 8, kBytes, kRGBA, false, false);
    texture->fMagFilter = texture->fMinFilter = GL::TextureEnumValue::NEAREST;
    texture->BindAndUpload(true);
    Material textured;
    textured.fColorTexture = texture;
    Material plain;  // no texture at all

    // A white quad over x in [-2, 2], y in [-1, 1] as the object's point
    // mesh (kind 0: drawn as triangles): pixels 16 to 47 across, 24 to 39
    // up; u runs from 0 on the left to 1 on the right.
    GraphicObject& object = AddQuad(1, -2, -1, 2, 1, 0, {1, 1, 1, 1});
    object.fPoint.push_back(std::move(object.fSolid.front()));
    object.fSolid.clear();
    Mesh& points = object.fPoint.front();
    points.fKind = 0;
    const std::vector<float> full = {0, 0, 1, 0, 1, 1, 0, 1};
    struct Case {
        const char* what;
        Material* material;
        std::vector<float> coordinates;
        std::array<uint8_t, 3> left, right;
        float uExtent[2] = {0, 1}, vExtent[2] = {0, 1};
    } cases[] = {
        {"textured", &textured, full, {255, 0, 0}, {0, 0, 255}},
        {"a coordinate pair short: untextured", &textured, {0, 0, 1, 0, 1, 1}, {255, 255, 255}, {255, 255, 255}},
        {"no texture: the mesh colour", &plain, full, {255, 255, 255}, {255, 255, 255}},
        // Coordinates in a texture that spans half a unit in u and two in v
        // are divided by that extent: u up to 0.5 reaches the blue texel.
        {"divided by the extent", &textured, {0, 0, 0.5f, 0, 0.5f, 2, 0, 2}, {255, 0, 0}, {0, 0, 255}, {0, 0.5f}, {0, 2}},
        // An extent of no width leaves the coordinates as they are.
        {"no extent: as given", &textured, full, {255, 0, 0}, {0, 0, 255}, {0.5f, 0.5f}, {1, 1}},
    };
    for (const Case& c : cases) {
        texture->uMin = c.uExtent[0], texture->uMax = c.uExtent[1];
        texture->vMin = c.vExtent[0], texture->vMax = c.vExtent[1];
        points.fMaterialRecord = c.material;
        points.fTexCoords = {c.coordinates};
        const Image frame = Draw(object);
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(frame.At(20, 32)[channel], c.left[static_cast<size_t>(channel)]) << c.what;
            EXPECT_EQ(frame.At(44, 32)[channel], c.right[static_cast<size_t>(channel)]) << c.what;
        }
        EXPECT_EQ(frame.At(10, 32)[0], 0) << "nothing beyond the quad: " << c.what;
        EXPECT_EQ(frame.At(32, 44)[0], 0) << "nothing beyond the quad: " << c.what;
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE) << c.what;
    }
    // What the step answers: only a known level with a full list is textured.
    texture->uMin = texture->vMin = 0;
    texture->uMax = texture->vMax = 1;
    points.fMaterialRecord = &textured;
    points.fTexCoords = {full, full};
    EXPECT_TRUE(path.SetFixedFunctionTexCoords(points, 0));
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    EXPECT_FALSE(path.SetFixedFunctionTexCoords(points, 1)) << "a list without its level";
    EXPECT_FALSE(path.SetFixedFunctionTexCoords(points, 2)) << "neither list nor level";
    // A texture not (or no longer) held by GL would bind nothing and draw
    // whatever was bound before.
    auto unloaded = std::make_shared<ImageTexture>(&systems, 8, texels, 2, 1, 4, 8, kBytes, kRGBA, false, false);
    Material notUploaded;
    notUploaded.fColorTexture = unloaded;
    points.fMaterialRecord = &notUploaded;
    EXPECT_FALSE(path.SetFixedFunctionTexCoords(points, 0)) << "a texture without its GL object";
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE) << "nothing set when refused";
    points.fMaterialRecord = nullptr;
}

// Every GL call of the path goes through the checked wrappers: the call log
// holds the state push and pop, the colour, each light's switch and the
// client texture unit of a textured mesh.
TEST_F(FixedFunctionTest, EveryCallOfThePathIsACheckedWrapperCall)
{
    auto namesDuring = [&](GraphicObject& object) {
        GL::frameStats = GL::FrameStats{};
        GL::logGLCalls = true;
        Draw(object);
        GL::logGLCalls = false;
        std::vector<std::string> names;
        for (const GL::CallStreamEntry& entry : GL::frameStats.callStream)
            names.push_back(entry.name);
        return names;
    };
    auto count = [](const std::vector<std::string>& names, const char* name) {
        return std::count(names.begin(), names.end(), std::string(name));
    };
    GraphicObject& box = Box({0.8f, 0.4f, 0.2f, 1});
    const std::vector<std::string> names = namesDuring(box);
    ASSERT_EQ(lights, 2);
    for (const char* name : {"Quorv::GL::PushAttrib", "Quorv::GL::PushClientAttrib", "Quorv::GL::PopClientAttrib",
                             "Quorv::GL::PopAttrib"})
        EXPECT_EQ(count(names, name), 1) << name;
    EXPECT_GE(count(names, "Quorv::GL::Color4f"), 1);
    // The lit box: the two-sided model, then one switch per light in use.
    const auto model = std::find(names.begin(), names.end(), std::string("Quorv::GL::LightModel"));
    ASSERT_NE(model, names.end());
    const auto enables =
        std::find_if(model + 1, names.end(), [](const std::string& n) { return n != "Quorv::GL::Enable"; });
    EXPECT_EQ(enables - (model + 1), lights) << "the lights switched on";

    uint8_t texels[4] = {255, 0, 0, 255};
    auto texture = std::make_shared<ImageTexture>(&systems, 7, texels, 1, 1, 4, 4, 2, 2, false, false);
    texture->BindAndUpload(true);
    Material textured;
    textured.fColorTexture = texture;
    GraphicObject& quad = AddQuad(2, -2, -1, 2, 1, 0, {1, 1, 1, 1});
    quad.fPoint.push_back(std::move(quad.fSolid.front()));
    quad.fSolid.clear();
    quad.fPoint.front().fKind = 0;
    quad.fPoint.front().fMaterialRecord = &textured;
    quad.fPoint.front().fTexCoords = {{0, 0, 1, 0, 1, 1, 0, 1}};
    EXPECT_EQ(count(namesDuring(quad), "Quorv::GL::ClientActiveTexture"), 1);
}

}  // namespace

// The stand-in engine's pictures: each object in its material's colour,
// the scene's sky behind them (a material's gradient from the bottom row to
// the top one, or the physical sky's daylight blue), and nothing behind
// them in a scene without a sky.
#include <gtest/gtest.h>

#include <vector>

#include "scene.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Light.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/PolygonObject.h"
#include "tessera/Sky.h"
#include "tessera/TextureTag.h"

using namespace Tessera;

namespace {

constexpr int kWidth = 64, kHeight = 48;

Material* ColourMaterial(BaseDocument* doc, const Vector& colour) {
  Material* m = Material::AllocMaterial();
  m->GetDataContainer()->SetVector(2100, colour);
  m->SetChannelState(0, true);
  doc->InsertMaterial(m, nullptr);
  return m;
}

void Bind(BaseObject* o, Material* m) {
  BaseTag* tag = AllocTag(TextureTagIds::kType);
  tag->GetDataContainer()->SetLink(TextureTagIds::kMaterial, m);
  o->InsertTag(tag);
}

// A square facing the camera, 100 wide, at the origin; the camera 500 in
// front of it.
BaseDocument* Scene(const Vector* colour) {
  BaseDocument* doc = BaseDocument::Alloc();
  PolygonObject* square = AllocPolygonObject(4, 1);
  Vector* p = square->GetPointsWritable();
  p[0] = Vector(-50, -50, 0), p[1] = Vector(50, -50, 0), p[2] = Vector(50, 50, 0), p[3] = Vector(-50, 50, 0);
  square->GetPolygonsWritable()[0] = {0, 1, 2, 3};
  doc->InsertObject(square, nullptr, nullptr);
  if (colour) Bind(square, ColourMaterial(doc, *colour));
  BaseObject* camera = AllocListElementByType(CameraIds::kType);
  camera->SetRelativePosition(Vector(0, 0, -500));
  doc->InsertObject(camera, nullptr, square);
  doc->SetSceneCamera(camera);
  return doc;
}

const float* Pixel(const zenrender::Image& image, int x, int y) {
  return &image.rgba[(size_t(y) * image.width + x) * 4];
}

TEST(SceneRender, ObjectsShowTheirMaterialsColourAndGreyWithoutOne) {
  struct Case {
    bool coloured;
    Vector colour;
  } cases[] = {{true, Vector(1, 0, 0)}, {true, Vector(0.2, 0.4, 1)}, {false, Vector(1, 1, 1)}};
  for (const Case& c : cases) {
    BaseDocument* doc = Scene(c.coloured ? &c.colour : nullptr);
    const zenrender::Image image = zenrender::Render(doc, kWidth, kHeight);
    const float* centre = Pixel(image, kWidth / 2, kHeight / 2);
    ASSERT_GT(centre[3], 0.5f);
    // Shaded alike: every channel the material's share of one shade.
    const float shade = centre[0] / float(c.colour.x);
    EXPECT_GT(shade, 0.2f);
    EXPECT_NEAR(centre[1], float(c.colour.y) * shade, 1e-5);
    EXPECT_NEAR(centre[2], float(c.colour.z) * shade, 1e-5);
    // Nothing behind it in a scene without a sky.
    const float* corner = Pixel(image, 0, 0);
    EXPECT_EQ(corner[3], 0.0f);
    BaseDocument::Free(doc);
  }
}

TEST(SceneRender, LightsShadeInTheirColourTimesTheirBrightness) {
  // The lights sit where the camera is, so each falls on the square at the
  // same angle k; a white surface shows 0.2 + 0.8 x k x brightness x colour.
  struct Light {
    Vector colour;
    double brightness;
    bool enabled;
  };
  struct Case {
    const char* name;
    std::vector<Light> lights;
    Vector expected;  // the light's share, before the angle
  } cases[] = {
      {"white", {{Vector(1, 1, 1), 1, true}}, Vector(1, 1, 1)},
      {"red", {{Vector(1, 0.25, 0.2), 1, true}}, Vector(1, 0.25, 0.2)},
      {"dim", {{Vector(1, 1, 1), 0.35, true}}, Vector(0.35, 0.35, 0.35)},
      {"red and blue", {{Vector(0.5, 0, 0), 1, true}, {Vector(0, 0, 1), 0.5, true}}, Vector(0.5, 0, 0.5)},
      {"switched off: the camera's white", {{Vector(1, 0, 0), 1, false}}, Vector(1, 1, 1)},
  };
  const Vector white(1, 1, 1);
  float k = -1;
  for (const Case& c : cases) {
    BaseDocument* doc = Scene(&white);
    for (const Light& l : c.lights) {
      BaseObject* light = AllocListElementByType(LightIds::kType);
      light->SetRelativePosition(Vector(0, 0, -500));
      ASSERT_TRUE(light->SetParameter(ParamPath(LightIds::kColor), GeData(l.colour)));
      ASSERT_TRUE(light->SetParameter(ParamPath(LightIds::kBrightness), GeData(l.brightness)));
      ASSERT_TRUE(light->SetParameter(ParamPath(906), GeData(int32_t(l.enabled ? 1 : 0))));
      doc->InsertObject(light, nullptr, nullptr);
    }
    const zenrender::Image image = zenrender::Render(doc, kWidth, kHeight);
    const float* px = Pixel(image, kWidth / 2 + 3, kHeight / 2 + 3);
    ASSERT_GT(px[3], 0.5f) << c.name;
    if (k < 0) k = (px[0] - 0.2f) / 0.8f;  // the white case
    EXPECT_GT(k, 0.9f);
    EXPECT_NEAR(px[0], 0.2f + 0.8f * k * float(c.expected.x), 1e-5) << c.name;
    EXPECT_NEAR(px[1], 0.2f + 0.8f * k * float(c.expected.y), 1e-5) << c.name;
    EXPECT_NEAR(px[2], 0.2f + 0.8f * k * float(c.expected.z), 1e-5) << c.name;
    BaseDocument::Free(doc);
  }
}

TEST(SceneRender, TheSkysGradientRunsFromTheBottomRowToTheTop) {
  const Vector red(1, 0, 0);
  BaseDocument* doc = Scene(&red);
  BaseObject* sky = AllocListElementByType(5105);
  doc->InsertObject(sky, nullptr, nullptr);
  Material* m = ColourMaterial(doc, Vector(0.5, 0.5, 0.5));
  BaseList2D* shader = BaseList2D::CreateLinkedElement(m, 8000, 1011100);
  ASSERT_NE(shader, nullptr);
  GradientData* g = GradientData::Alloc();
  GradientKnot bottom, top;
  bottom.colour = Vector(0, 1, 0), bottom.position = 0;
  top.colour = Vector(0, 0, 1), top.position = 1, top.index = 1;
  g->InsertKnot(bottom);
  g->InsertKnot(top);
  GeData value;
  ASSERT_TRUE(value.InitCustom(GradientData::kTypeId, g));
  shader->GetDataContainer()->SetData(1007, value);
  GradientData::Free(g);
  Bind(sky, m);
  const zenrender::Image image = zenrender::Render(doc, kWidth, kHeight);
  const float* high = Pixel(image, 0, 0);
  const float* low = Pixel(image, 0, kHeight - 1);
  const float* middle = Pixel(image, 0, (kHeight - 1) / 2);
  EXPECT_NEAR(high[1], 0, 1e-6);
  EXPECT_NEAR(high[2], 1, 1e-6);
  EXPECT_NEAR(low[1], 1, 1e-6);
  EXPECT_NEAR(low[2], 0, 1e-6);
  EXPECT_NEAR(middle[1] + middle[2], 1, 1e-6);
  EXPECT_GT(middle[1], 0.4f);
  EXPECT_EQ(high[3], 1.0f);
  // The object stands in front of the sky.
  EXPECT_GT(Pixel(image, kWidth / 2, kHeight / 2)[0], 0.2f);
  EXPECT_EQ(Pixel(image, kWidth / 2, kHeight / 2)[2], 0.0f);
  BaseDocument::Free(doc);
}

TEST(SceneRender, APhysicalSkyIsADaylightBluePalingDownwards) {
  BaseDocument* doc = Scene(nullptr);
  BaseObject* sky = doc->CreateSkyObject();
  ASSERT_NE(sky, nullptr);
  ASSERT_EQ(sky->GetType(), SkyIds::kObjectType);
  const zenrender::Image image = zenrender::Render(doc, kWidth, kHeight);
  const float* high = Pixel(image, 0, 0);
  const float* low = Pixel(image, 0, kHeight - 1);
  EXPECT_EQ(high[3], 1.0f);
  EXPECT_GT(high[2], high[0] + 0.3f);  // blue above
  EXPECT_GT(low[0], high[0]);          // paler below
  EXPECT_GT(low[2], low[0]);
  BaseDocument::Free(doc);
}

}  // namespace

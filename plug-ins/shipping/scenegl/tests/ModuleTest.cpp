// The real scenegl.so loaded through the host stand-in: its entry protocol
// (with and without the host's debug-menu service), the debug menu's console
// dialog typed into by the scripted user, and a frame of the host's document
// rendered by the in-process engine into the host's framebuffer.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "HostServices.h"
#include "common/IYDGraphicsEngine.h"
#include "ydhost/Host.h"
#include "ydhost/ModelView.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace {

namespace fs = std::filesystem;
using namespace Quorv;

class Module : public ::testing::Test {
 protected:
  void Load(bool withDebugMenu = true) {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    if (!withDebugMenu) host->RemoveService(IID_IDebugMenuService);
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/scenegl.so", &error);
    ASSERT_NE(module, nullptr) << error;
    folder = (fs::path(YD_BINARY_DIR) / "scenegl-module" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name())
                 .string();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    if (host) host->UnloadAll();
    EXPECT_TRUE(violations.empty()) << violations.front();
  }
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
  std::string folder;
};

// The engine's model cube as gfx-bounds prints it: the box the host fits
// its camera to (the scene's bounds, which hold the box with room to spare).
struct Cube {
  double lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
};
Cube BoundsOf(const std::string& text) {
  Cube cube;
  const size_t at = text.find("gfx-bounds: 0, (");
  EXPECT_NE(at, std::string::npos) << text;
  if (at == std::string::npos) return cube;
  EXPECT_EQ(std::sscanf(text.c_str() + at, "gfx-bounds: 0, (%lf, %lf, %lf) to (%lf, %lf, %lf)", &cube.lo[0],
                        &cube.lo[1], &cube.lo[2], &cube.hi[0], &cube.hi[1], &cube.hi[2]),
            6)
      << text;
  const double box[2][3] = {{-50, -50, 0}, {50, 50, 100}};
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LE(cube.lo[axis], box[0][axis]) << "the cube holds the box";
    EXPECT_GE(cube.hi[axis], box[1][axis]) << "the cube holds the box";
  }
  return cube;
}

// Seen from above, orthographic, the view spans the model cube with a tenth
// to spare each way: the box covers the pixels whose centres lie within 50
// of the middle, and nothing outside them (the clear colour is black: the
// lit top of the white box is nearly white).
void ExpectTheBoxFromAbove(const std::string& path, const Cube& cube) {
  double widest = 0;
  for (int axis = 0; axis < 2; ++axis) widest = std::max({widest, std::abs(cube.lo[axis]), std::abs(cube.hi[axis])});
  const double edge = 50 / (widest * 1.1) * 32;  // pixels from the middle to the box's side
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ydhost::ReadPng(path, w, h, rgba));
  ASSERT_EQ(w, 64);
  const auto covered = [&](int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * 64 + size_t(x)) * 4];
    return p[0] > 5 || p[1] > 5 || p[2] > 5;
  };
  int inside = 0, outside = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool in = std::abs(x + 0.5 - 32) < edge && std::abs(y + 0.5 - 32) < edge;
      if (in && !covered(x, y)) ++inside;
      if (!in && covered(x, y)) ++outside;
    }
  EXPECT_EQ(inside, 0) << path << ": pixels of the box left uncovered";
  EXPECT_EQ(outside, 0) << path << ": pixels covered outside the box";
}

TEST_F(Module, EntryRegistersBothClassesAndCreatesAndDeletesTheirObjects) {
  Load();
  ASSERT_EQ(module->registrations.size(), 2u);
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  ASSERT_EQ(session.RunLine("debug-menu"), 0);
  EXPECT_NE(out.str().find("055FE626-EA19-4FDC-BF11-33DC4E618AD5"), std::string::npos) << out.str();

  IYDUnknown* engine = nullptr;
  ASSERT_EQ(host->Entry(module, -4, kGraphicsEngineClassID, engine), 0);
  ASSERT_NE(engine, nullptr);
  // The menu is stored whatever the in/out object held: made into a null
  // one it answers 12, into one that held an object 0.
  IYDUnknown* menu = nullptr;
  EXPECT_EQ(host->Entry(module, -4, kSceneglDebugMenuClassID, menu), 12);
  ASSERT_NE(menu, nullptr);
  IYDUnknown* second = engine;
  EXPECT_EQ(host->Entry(module, -4, kSceneglDebugMenuClassID, second), 0);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, engine) << "the new menu took the object's place";
  EXPECT_EQ(host->Entry(module, -5, kSceneglDebugMenuClassID, second), 0);
  const YDIID foreign = YDIID::FromString("{00000000-1111-2222-3333-444444444444}");
  IYDUnknown* none = nullptr;
  EXPECT_EQ(host->Entry(module, -4, foreign, none), 12);
  IYDUnknown* given = engine;
  EXPECT_EQ(host->Entry(module, -4, foreign, given), 0);
  EXPECT_EQ(given, engine) << "another class leaves the object alone";
  // Deleting an object as the other class is refused and deletes nothing.
  IYDUnknown* wrong = menu;
  EXPECT_EQ(host->Entry(module, -5, kGraphicsEngineClassID, wrong), 12);
  wrong = engine;
  EXPECT_EQ(host->Entry(module, -5, kSceneglDebugMenuClassID, wrong), 12);
  EXPECT_EQ(host->Entry(module, -5, kGraphicsEngineClassID, engine), 0);
  EXPECT_EQ(host->Entry(module, -5, kSceneglDebugMenuClassID, menu), 0);
  EXPECT_EQ(host->Entry(module, 9, foreign, none), 0);
}

TEST_F(Module, WithoutTheDebugMenuServiceBothClassesAreStillRegistered) {
  Load(false);
  EXPECT_EQ(module->registrations.size(), 2u);
}

TEST_F(Module, TheConsoleDialogSendsEachEndedLineToTheActiveEngine) {
  Load();
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  const char* lines[] = {
      "gfx-create 0",
      "gfx-init 32 32",
      // Pasted text without a line break sends nothing; "ls" and a line
      // feed sends the line.
      "dialog-script type 3 cd; type 3 \" =quorv\\n\"; type 3 pasted; do dialog-dump last; ok",
      "menu SceneglDebugMenu",
      "gfx-active off",
      "dialog-script type 3 \"ls\\n\"; do dialog-dump last; ok",
      "menu SceneglDebugMenu",
      "gfx-release",
  };
  for (const char* line : lines) ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("help\nhelp\n   Lists the available commands"), std::string::npos) << text;
  EXPECT_NE(text.find("cd =quorv\n\n/quorv/\n"), std::string::npos) << text;
  EXPECT_NE(text.find("/quorv/\npasted"), std::string::npos) << "nothing sent for the pasted word";
  // Without an active engine the whole box is replaced.
  EXPECT_NE(text.find("no active graphics engine\n"), std::string::npos) << text;
  EXPECT_EQ(ydhost::LastResourceStringMode("Scenegl/Strings/SceneglDebugMenu.ydstrings", "title"), 2)
      << "the dialog's title is read as a module string";
  // The menu's other texts come from the module's string table, read as
  // the menu base reads every command's texts.
  for (const char* key : {"category", "help"})
    EXPECT_EQ(ydhost::LastResourceStringMode("Scenegl/Strings/SceneglDebugMenu.ydstrings", key), 1)
        << "the menu's " << key << " is read as the menu base reads it";
}

TEST_F(Module, TheInProcessEngineDrawsTheDocumentsBoxWhereTheCameraSeesIt) {
  Load();
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  const char* lines[] = {
      "scene-extrude box 0 100 -50 -50 50 -50 50 50 -50 50",
      "scene-camera 0 0 1000 0 0 0 orthogonal",
      "gfx-create 0",
      "gfx-init 64 64",
      "gfx-clear 0 0 0",
      "gfx-sync",
      "gfx-render frame.png 5 1 complete",
      // A second camera of the document, looking away from the box, then
      // the first one again.
      "scene-camera 0 0 1000 0 0 2000 orthogonal",
      "gfx-camera",
      "gfx-render away.png",
      "gfx-camera 1",
      "gfx-render back.png 5 1 complete",
      "gfx-bounds",
      "load sceneexchange",
      "gfx-export engine.brol",
      "exchange-import engine.brol engine.json",
      "gfx-release",
  };
  for (const char* line : lines) ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  EXPECT_NE(out.str().find("gfx-init 64 x 64: 0"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("gfx-render: 0,"), std::string::npos) << out.str();
  const Cube cube = BoundsOf(out.str());
  // The engine's export, read back by the exchange module: the box with its
  // eight corners and the camera.
  EXPECT_NE(out.str().find("gfx-export engine.brol: done (1 objects, 1 cameras)"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("exchange-import engine.brol: code 0, 1 objects, 1 cameras"), std::string::npos)
      << out.str();
  ExpectTheBoxFromAbove(folder + "/frame.png", cube);
  EXPECT_NE(out.str().find("gfx-camera 2: 0\ngfx-render: 0, 0 pixels not of the clear colour"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("gfx-camera 1: 0"), std::string::npos);
  ExpectTheBoxFromAbove(folder + "/back.png", cube);
}

// The document's box seen from a corner: the host hands the solid over with
// a normal at every corner of every face, and the engine's two default
// lights (the scene holds no light of its own) shade the three faces in
// view each by its normal. The pixels are found with the host's camera fit
// (a look-at view; orthographic half height 1.1 times the widest corner
// offset of the model cube), computed here; the faces' differences do not depend on
// the ambient level.
TEST_F(Module, TheEnginesFrameShadesEachFaceOfTheBoxByItsNormal) {
  Load();
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  const char* lines[] = {
      "scene-extrude box 0 100 -50 -50 50 -50 50 50 -50 50",
      "scene-camera 200 -300 250 0 0 50 orthogonal",
      "gfx-create 0",
      "gfx-init 64 64",
      "gfx-clear 0 0 0",
      "gfx-sync",
      "gfx-bounds",
      "gfx-render corner.png 5 1 complete",
      "gfx-release",
  };
  for (const char* line : lines) ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  int w = 0, h = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(ydhost::ReadPng(folder + "/corner.png", w, h, rgba));
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 64);

  using V = std::array<double, 3>;
  const auto dot = [](const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
  const auto unit = [&](const V& v) {
    const double l = std::sqrt(dot(v, v));
    return V{v[0] / l, v[1] / l, v[2] / l};
  };
  const V eye{200, -300, 250}, target{0, 0, 50};
  const V f = unit({target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]});
  const V side = unit({f[1], -f[0], 0});  // f x (0, 0, 1)
  const V up{side[1] * f[2] - side[2] * f[1], side[2] * f[0] - side[0] * f[2], side[0] * f[1] - side[1] * f[0]};
  const Cube cube = BoundsOf(out.str());
  double across = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const V d{(corner & 1 ? cube.hi[0] : cube.lo[0]) - eye[0], (corner & 2 ? cube.hi[1] : cube.lo[1]) - eye[1],
              (corner & 4 ? cube.hi[2] : cube.lo[2]) - eye[2]};
    across = std::max({across, std::abs(dot(d, side)), std::abs(dot(d, up))});
  }
  const double half = across * 1.1;
  const auto pixel = [&](const V& p) {
    const V d{p[0] - eye[0], p[1] - eye[1], p[2] - eye[2]};
    const int x = int(std::floor((dot(d, side) / half + 1) / 2 * 64));
    const int y = int(std::floor((dot(d, up) / half + 1) / 2 * 64));
    EXPECT_TRUE(x >= 0 && x < 64 && y >= 0 && y < 64) << x << ", " << y;
    return &rgba[(size_t(63 - std::clamp(y, 0, 63)) * 64 + size_t(std::clamp(x, 0, 63))) * 4];
  };
  // The default lights in eye space: 0.4 from the eye and 0.5 from the
  // upper left, (-1, 1, 1) / sqrt(3).
  const V key = unit({-1, 1, 1});
  struct Face {
    V normal, centre;
    double light;
    int red;
  };
  std::vector<Face> faces;
  for (const V& n : {V{1, 0, 0}, V{0, -1, 0}, V{0, 0, 1}}) {
    const V inEye{dot(n, side), dot(n, up), -dot(n, f)};
    ASSERT_GT(inEye[2], 0.1) << "the face is in view";
    const V centre{50 * n[0], 50 * n[1], 50 + 50 * n[2]};
    faces.push_back({n, centre, 0.4 * inEye[2] + 0.5 * std::max(0.0, dot(inEye, key)), pixel(centre)[0]});
    // Halfway to the face's corners the face has its centre's colour.
    const int a = n[0] != 0 ? 1 : 0, b = n[2] != 0 ? 1 : 2;
    for (double sa : {-25.0, 25.0})
      for (double sb : {-25.0, 25.0}) {
        V p = centre;
        p[size_t(a)] += sa;
        p[size_t(b)] += sb;
        const uint8_t* got = pixel(p);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], faces.back().red, 2) << n[0] << n[1] << n[2] << " " << c;
      }
  }
  // Each face differs from the others by what its normal gathers of the two
  // lights (the document's fill is white); the one turned from the upper
  // left light is the darkest.
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j)
      EXPECT_NEAR(faces[i].red - faces[j].red, 255 * (faces[i].light - faces[j].light), 3) << i << " " << j;
  EXPECT_LT(faces[0].red + 40, faces[1].red) << "+x is darker than -y";
  EXPECT_LT(faces[1].red, faces[2].red) << "-y is darker than the top";
  // Beyond the box's outline, in the image's corners, only the clear colour.
  for (const size_t corner : {size_t(64 + 1), size_t(64 + 62), size_t(62 * 64 + 1), size_t(62 * 64 + 62)})
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rgba[corner * 4 + size_t(c)], 0) << corner;
}

TEST_F(Module, TheEnginesSceneFilesReadIntoAFreshEngineGiveTheSameBoundsAndFrame) {
  Load();
  std::ostringstream out;
  ydhost::Session session(*host, out, YD_PLUGIN_DIR, folder);
  const char* lines[] = {
      "scene-extrude box 0 100 -50 -50 50 -50 50 50 -50 50",
      "scene-camera 0 0 1000 0 0 0 orthogonal",
      "gfx-create 0",
      "gfx-init 64 64",
      "gfx-sync",
      "gfx-save-scene saved",
      "gfx-release",
      "gfx-create 0",
      "gfx-init 64 64",
      "gfx-load-scene missing",
      "gfx-load-scene saved",
      "gfx-bounds 0",
      // What was read draws where the first engine drew it, with the
      // stored camera, once every build is done.
      "gfx-clear 0 0 0",
      "gfx-render loaded.png 5 0 complete",
      "gfx-release",
  };
  for (const char* line : lines) ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("gfx-save-scene saved: 0"), std::string::npos) << text;
  // A missing pair reads nothing (true); the written pair is read (false).
  EXPECT_NE(text.find("gfx-load-scene missing: 1"), std::string::npos) << text;
  EXPECT_NE(text.find("gfx-load-scene saved: 0"), std::string::npos) << text;
  const Cube cube = BoundsOf(text);
  EXPECT_NE(session.RunLine("gfx-bounds x"), 0);
  ExpectTheBoxFromAbove(folder + "/loaded.png", cube);
}

}  // namespace

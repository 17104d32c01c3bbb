// The fixture of the GIS module's tests: this program is the module (it
// links the module's code and the SDK) and drives the host stand-in in the
// same process, in strict mode, with the built resources and data folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace gistest {

// The triangle "moved" (drawn at 5000 3000, 9000 3000, 9000 7000) carried
// by a geolocate click at 30000 20000 so that its place on the earth stays,
// and "kept", drawn at the same points, where it was drawn.
inline void ExpectCarriedByTheGeolocateClick(const ydhost::Object* moved, const ydhost::Object* kept) {
  ASSERT_TRUE(moved && kept);
  ASSERT_EQ(moved->verts.size(), 3u);
  const double drawn[3][2] = {{5000, 3000}, {9000, 3000}, {9000, 7000}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(moved->verts[i].pt.x, drawn[i][0] - 30000, 1e-3) << i;
    EXPECT_NEAR(moved->verts[i].pt.y, drawn[i][1] - 20000, 1e-3) << i;
    EXPECT_NEAR(kept->verts[i].pt.x, drawn[i][0], 1e-9) << i;
    EXPECT_NEAR(kept->verts[i].pt.y, drawn[i][1], 1e-9) << i;
  }
}

class GISTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  ydhost::Document& Doc() { return host.Doc(); }
  void Script(const std::string& steps, const std::string& match = {});
  // The objects of a type anywhere in the document's lists.
  std::vector<const ydhost::Object*> All(int16_t type);
  // Runs a program and answers what it printed (its standard output).
  static std::string Run(const std::string& command);
  // Writes a file below the test's folder and answers its path.
  std::string Write(const std::string& name, const std::string& content);
  // The document in UTM zone 32 (EPSG 25832), its origin at this latitude
  // and longitude, the georeference kept on no layer.
  void UseUtm32(double lat, double lon);
  void ExpectNoViolations() {
    EXPECT_TRUE(violations.empty()) << (violations.empty() ? std::string() : violations.front());
    violations.clear();
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::filesystem::path folder;
};

}  // namespace gistest

// Checks against independent code: the plan band against Boost.Geometry's
// buffer with flat ends, and the stored post list decoded with Python's
// struct from the tag layout alone (kxlib's decoder).
#include <algorithm>
#include <boost/geometry.hpp>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "GZGeometry.h"
#include "HostRoutines.h"
#include "RailingTestHost.h"
#include "ydhost/Files.h"

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;
using BPolygon = bg::model::polygon<BPoint>;
using BMulti = bg::model::multi_polygon<BPolygon>;

namespace {

// The host's offsets of the band path, the one on and the other back,
// against Boost.Geometry's buffer.
TEST_F(RailingTest, PlanBandAgainstBoostBuffer) {
  const std::vector<std::vector<std::pair<double, double>>> paths = {
      {{0, 0}, {5000, 0}},
      {{0, 0}, {6000, 0}, {6000, 3000}, {8000, 3000}},
      {{0, 0}, {3000, 1000}, {4000, 4000}, {1000, 5000}},
  };
  for (const auto& pts : paths) {
    gz_path path;
    BLine line;
    for (auto [x, y] : pts) {
      path.pts.push_back(P(x, y));
      path.kinds.push_back(0);
      line.push_back(BPoint(x, y));
    }
    const double width = 60;
    KDObjectHandle band = gz_band_outline(path, width);
    ASSERT_NE(band, nullptr);
    BMulti buffered;
    bg::buffer(line, buffered, bg::strategy::buffer::distance_symmetric<double>(width / 2),
               bg::strategy::buffer::side_straight(), bg::strategy::buffer::join_miter(),
               bg::strategy::buffer::end_flat(), bg::strategy::buffer::point_square());
    const double ours = std::fabs(RingArea(Vertices(band))), theirs = bg::area(buffered);
    EXPECT_NEAR(ours, theirs, theirs * 0.005) << pts.size();
    JD_DeleteObject(gHostCallBack, band, false);
  }
}

// A closed path's band is one ring: the outer offset holding the inner one
// as its auxiliary object, one band wide all round.
TEST_F(RailingTest, ClosedPathBandIsARing) {
  gz_path square;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {4000, 0}, {4000, 4000}, {0, 4000}}) {
    square.pts.push_back(P(x, y));
    square.kinds.push_back(0);
  }
  square.closed = true;
  KDObjectHandle band = gz_band_outline(square, 100);
  ASSERT_NE(band, nullptr);
  KDObjectHandle hole = gSDK->GetFirstAuxObject(band);
  ASSERT_NE(hole, nullptr);
  EXPECT_EQ(gSDK->GetNextObject(hole), nullptr);
  EXPECT_EQ(gSDK->GetObjectType(band), 21);
  EXPECT_EQ(gSDK->GetObjectType(hole), 21);
  EXPECT_NEAR(std::fabs(std::fabs(RingArea(Vertices(band))) - std::fabs(RingArea(Vertices(hole)))), 4 * 4000 * 100,
              1e-6);
}

// The band of a path with an arc keeps the arc: every point the host draws
// of it lies half a band width from the curve the path draws, none from the
// arc vertex's corner.
TEST_F(RailingTest, PlanBandFollowsAnArc) {
  // The widest rounding (no radius) and one of 500: the band's outer side
  // keeps a rounding the moved edges have room for as an arc vertex.
  for (const double radius : {0.0, 500.0}) {
    SCOPED_TRACE(radius);
    gz_path path;
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2000, 0}, {2000, 2000}}) {
      path.pts.push_back(P(x, y));
      path.kinds.push_back(0);
      path.radii.push_back(0);
    }
    path.kinds[1] = 3;
    path.radii[1] = radius;
    gz_path curve;
    curve.pts = path.walked_points();
    ASSERT_GT(curve.pts.size(), 10u);
    KDObjectHandle band = gz_band_outline(path, 100);
    ASSERT_NE(band, nullptr);
    const gz_path outline = gz_path::of_poly(band);
    if (radius > 0) EXPECT_NE(std::find(outline.kinds.begin(), outline.kinds.end(), 3), outline.kinds.end());
    gz_path drawn;
    ASSERT_TRUE(outline.converted(drawn));
    ASSERT_GT(drawn.pts.size(), 20u);
    for (const WorldPt& q : drawn.pts) {
      double nearest = HUGE_VAL;
      for (size_t i = 1; i < curve.pts.size(); ++i) {
        const WorldPt &a = curve.pts[i - 1], &b = curve.pts[i];
        const double l2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
        const double t = std::clamp(((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / l2, 0.0, 1.0);
        nearest = std::min(nearest, std::hypot(a.x + (b.x - a.x) * t - q.x, a.y + (b.y - a.y) * t - q.y));
      }
      EXPECT_NEAR(nearest, 50, 2) << q.x << "," << q.y;
    }
    JD_DeleteObject(gHostCallBack, band, false);
  }
}

class StoredFormTest : public RailingTest {
 protected:
  std::string RecordBytes(KDObjectHandle obj, int32_t tag) {
    KDObjectHandle rec = gSDK->FindAttachedData(obj, tag);
    if (!rec) return {};
    size_t n = 0;
    JD_GetHandleSize(gHostCallBack, reinterpret_cast<JDHandle>(rec), &n);
    return std::string(*reinterpret_cast<char**>(rec), n);
  }
  std::string Decode(const std::string& bytes) {
    const auto file = std::filesystem::temp_directory_path() / ("gztag-" + std::to_string(::getpid()) + ".bin");
    std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    std::string out = CommandOutput("/usr/bin/python3 " + std::string(KX_TAG_DECODER) + " " + file.string());
    std::filesystem::remove(file);
    return out;
  }
  // With BALUSTRADE_WRITE_SEEDS set, the record's block is kept as a seed
  // of the fuzz target.
  void Seed(const std::string& bytes, const char* name) {
    if (!std::getenv("BALUSTRADE_WRITE_SEEDS")) return;
    std::ofstream(std::string(BALUSTRADE_TEST_DIR) + "/data/fuzz/" + name, std::ios::binary)
        .write(bytes.data() + 84, std::streamsize(bytes.size() - 84));
  }
};

TEST_F(StoredFormTest, APostListDecodesFromTheLayoutAlone) {
  KDObjectHandle h = JD_CreatePolygon(gHostCallBack);
  tag_positionen_class l;
  position_pfosten a, b;
  a.reset();
  a.m_position_pkt = P(20, 0);
  a.m_pkt_nachher = P(40, 0);
  b.reset();
  b.m_position_pkt = P(4980, 0);
  b.m_rotation = 90;
  b.m_align_post_angle = 3;
  b.m_index_in_path_poly = 2;
  l.append(a);
  l.append(b);
  l.m_gz_positionen_flags = 7;
  ASSERT_TRUE(l.write_to_object(h).is_ok());
  const std::string bytes = RecordBytes(h, kGZPostTag);
  ASSERT_GT(bytes.size(), 84u);
  Seed(bytes, "posts.bin");
  const std::string json = Decode(bytes);
  // SHORTs: version, deleted mark, then three per entry.
  EXPECT_NE(json.find("\"si16\": [2, 0, 1, 0, -1, 1, 3, 2]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"si32\": [7, 2]"), std::string::npos) << json;
  // Nine reals per entry, x before y.
  EXPECT_NE(json.find("\"f64\": [20.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 40.0, 0.0, 4980.0, 0.0, 0.0, 0.0, 90.0"),
            std::string::npos)
      << json;

  gelaender_zaun s;
  ASSERT_TRUE(s.write_to_object(h, false).is_ok());
  const std::string settings = RecordBytes(h, kGZTag);
  Seed(settings, "settings_tag.bin");
  const std::string sj = Decode(settings);
  // The version first, then the flag word among the LONGs.
  EXPECT_NE(sj.find("\"si32\": [6840031, 0"), std::string::npos) << sj;
  EXPECT_NE(sj.find("\"si16\": [5, 5070, 0, 2"), std::string::npos) << sj;

  tag_positionen_wandbef_class w;
  position_wandbef e;
  e.reset();
  e.m_position_pkt = P(1, 2);
  w.append(e);
  ASSERT_TRUE(w.write_to_object(h).is_ok());
  const std::string walls = RecordBytes(h, kGZWallTag);
  Seed(walls, "walls.bin");
  const std::string wj = Decode(walls);
  EXPECT_NE(wj.find("\"f64\": [1.0, 2.0, 0.0, 0.0]"), std::string::npos) << wj;
  EXPECT_NE(wj.find("\"si16\": [1, 0, 1]"), std::string::npos) << wj;

  // The settings file: a KX settings text under its version header.
  ASSERT_TRUE(s.write_settings_file().is_ok());
  std::filesystem::path file;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ydhost::StandardFolder(*host, 15, true, u"")))
    if (e.path().filename().string().rfind("KX Railings", 0) == 0) file = e.path();
  ASSERT_FALSE(file.empty());
  std::ifstream in(file, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("KXEXTVERSION = 5"), std::string::npos) << text.substr(0, 200);
  if (std::getenv("BALUSTRADE_WRITE_SEEDS"))
    std::ofstream(std::string(BALUSTRADE_TEST_DIR) + "/data/fuzz/settings.txt", std::ios::binary) << text;
}

}  // namespace

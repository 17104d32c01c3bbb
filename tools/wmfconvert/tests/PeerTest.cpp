// Checks against real peers: ImageMagick writes and reads PICT pictures and
// compares renderings, libwmf renders metafiles, libuemf writes test
// metafiles (through the driver) and parses every record we write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "TestUtil.h"

using namespace wmftest;

namespace {

std::string Dir() {
  static std::string d = [] {
    std::string p = std::string(YD_BINARY_DIR) + "/wmfconvert_peers";
    mkdir(p.c_str(), 0755);
    return p;
  }();
  return d;
}

std::string F(const std::string& name) { return Dir() + "/" + name; }

int Sh(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()); }

std::string Out(const std::string& cmd) {
  std::string all;
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return all;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) all += buf;
  pclose(p);
  return all;
}

std::string Driver() { return WMFCONVERT_DRIVER; }

// Share of pixels that differ by more than 10% between two images of one size.
double DifferingShare(const std::string& a, const std::string& b, int w, int h) {
  std::string r = Out("compare -metric AE -fuzz 10% " + a + " " + b + " null:");
  double n = std::atof(r.c_str());
  if (r.empty() || (r[0] < '0' || r[0] > '9')) return 1.0;
  return n / double(w * h);
}

bool Check(const std::string& wmf) {
  std::string r = Out(Driver() + " check " + wmf);
  return r.find(" 0 bad") != std::string::npos;
}

void WriteFile(const std::string& path, const Bytes& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), long(b.size()));
}

}  // namespace

TEST(Peers, ImageMagickPictBecomesAWmfLibwmfRendersAlike) {
  ASSERT_EQ(Sh("convert -size 64x48 gradient:red-blue -depth 8 " + F("grad.png")), 0);
  ASSERT_EQ(Sh("convert " + F("grad.png") + " " + F("grad.pict")), 0);  // raster version 2
  ASSERT_EQ(Sh(Driver() + " pict2wmf " + F("grad.pict") + " " + F("grad.wmf")), 0);
  EXPECT_TRUE(Check(F("grad.wmf")));
  ASSERT_EQ(Sh("wmf2gd -t png -o " + F("grad_wmf.png") + " " + F("grad.wmf")), 0);
  ASSERT_EQ(Sh("convert " + F("grad_wmf.png") + " -crop 64x48+0+0 +repage " + F("grad_wmf64.png")), 0);
  ASSERT_EQ(Sh("convert " + F("grad.pict") + " " + F("grad_src.png")), 0);
  double share = DifferingShare(F("grad_wmf64.png"), F("grad_src.png"), 64, 48);
  std::printf("raster PICT to WMF: %.2f%% of pixels differ\n", share * 100);
  EXPECT_LE(share, 0.02);
}

TEST(Peers, VectorPicturesVersionOneAndTwo) {
  // v2: a clip of the whole frame, the frame erased (libwmf fits its picture
  // to what is drawn), a red painted rectangle, a blue painted oval.
  Pict v2(2, 0, 0, 80, 100);
  v2.Op(0x01).W16(10).Rect(0, 0, 32767, 32767).Op(0x32).Rect(0, 0, 80, 100);
  v2.Op(0x1A).W16(0xFFFF).W16(0).W16(0).Op(0x31).Rect(10, 10, 40, 60);
  v2.Op(0x1A).W16(0).W16(0).W16(0xFFFF).Op(0x51).Rect(45, 20, 75, 90);
  v2.End();
  // v1: the same with classic colours.
  Pict v1(1, 0, 0, 80, 100);
  v1.Op(0x01).W16(10).Rect(0, 0, 32767, 32767).Op(0x32).Rect(0, 0, 80, 100);
  v1.Op(0x0E).W32(205).Op(0x31).Rect(10, 10, 40, 60);
  v1.Op(0x0E).W32(409).Op(0x51).Rect(45, 20, 75, 90);
  v1.End();
  ASSERT_EQ(Sh("convert +antialias -size 100x80 xc:white -fill red -draw 'rectangle 10,10 60,40' -fill blue "
               "-draw 'ellipse 55,60 35,15 0,360' " + F("vec_ref.png")),
            0);
  for (auto [name, pict] : {std::pair{"v1", &v1}, std::pair{"v2", &v2}}) {
    std::string base = F(std::string("vec_") + name);
    Bytes withPreamble(512, 0);
    withPreamble.insert(withPreamble.end(), pict->b.begin(), pict->b.end());
    WriteFile(base + ".pict", withPreamble);
    ASSERT_EQ(Sh(Driver() + " pict2wmf " + base + ".pict " + base + ".wmf"), 0) << name;
    EXPECT_TRUE(Check(base + ".wmf")) << name;
    // libwmf's gd device leaves out filled ellipses without a pen; its SVG
    // device draws them, and ImageMagick rasterises that.
    ASSERT_EQ(Sh("wmf2svg -o " + base + ".svg " + base + ".wmf"), 0) << name;
    ASSERT_EQ(Sh("convert +antialias " + base + ".svg -crop 100x80+0+0 +repage " + base + "_crop.png"), 0);
    double share = DifferingShare(base + "_crop.png", F("vec_ref.png"), 100, 80);
    std::printf("vector PICT %s to WMF: %.2f%% of pixels differ\n", name, share * 100);
    EXPECT_LE(share, 0.03) << name;
  }
}

TEST(Peers, GeneratedWmfBecomesAPictImageMagickReadsAlike) {
  ASSERT_EQ(Sh(Driver() + " genimages " + F("img.wmf")), 0);
  ASSERT_EQ(Sh(Driver() + " genimages " + F("img_rle.wmf") + " --rle"), 0);
  ASSERT_EQ(Sh("wmf2gd -t png -o " + F("img_ref.png") + " " + F("img.wmf")), 0);
  for (const char* name : {"img", "img_rle"}) {
    std::string base = F(name);
    ASSERT_EQ(Sh(Driver() + " wmf2pict " + base + ".wmf " + base + ".pict"), 0) << name;
    ASSERT_EQ(Sh("convert -background white " + base + ".pict -flatten " + base + "_back.png"), 0) << name;
    // libwmf does not decode run-length images: both are compared with its
    // rendering of the uncompressed metafile, which holds the same pixels.
    double share = DifferingShare(base + "_back.png", F("img_ref.png"), 144, 72);
    std::printf("WMF %s to PICT: %.2f%% of pixels differ\n", name, share * 100);
    EXPECT_LE(share, 0.05) << name;
  }
}

TEST(Peers, FullGeneratedWmfConvertsAndReadsBack) {
  ASSERT_EQ(Sh(Driver() + " genwmf " + F("full.wmf")), 0);
  ASSERT_EQ(Sh(Driver() + " wmf2pict " + F("full.wmf") + " " + F("full.pict")), 0);
  std::string listing = Out(Driver() + " symbols " + F("full.pict"));
  EXPECT_NE(listing.find("status 0"), std::string::npos) << listing;
  for (const char* kind : {"kind  1", "kind 10", "kind  5", "kind 22"})
    EXPECT_NE(listing.find(kind), std::string::npos) << kind << "\n" << listing;
  // And back to a metafile, every record of it readable by libuemf.
  ASSERT_EQ(Sh(Driver() + " pict2wmf " + F("full.pict") + " " + F("full_back.wmf")), 0);
  EXPECT_TRUE(Check(F("full_back.wmf")));
}

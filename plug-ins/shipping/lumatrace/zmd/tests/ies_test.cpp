// IES photometric files: signature, reader rules, the opening, evaluation
// and the stored form.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "TestSupport.h"
#include "DebugStopCount.h"
#include "tessera/Gradient.h"
#include "tessera/IESLight.h"

using namespace Tessera;
using tessera_test::Bytes;

namespace {

int32_t LoadString(IESLight* l, const std::string& text) {
  return IESLight::LoadText(l, reinterpret_cast<const uint8_t*>(text.data()), int64_t(text.size()));
}

// Three vertical angles in one plane; the candela multiplier is +2 and the
// numbers run across lines and commas.
const char kSimple[] =
    "IESNA:LM-63-2002\r\n[MANUFAC] Lumen Works   \n[LAMP] Bulb 40W\n\nTILT=NONE\n"
    "1 1000 +2 3 1 1 1 1 1 0\n1.0 1.0 40\n0 45 90\n0\n100,50 10\n";

}  // namespace

TEST(TesseraIES, ReadsTheTextAndItsOpening) {
  IESLight l;
  ASSERT_EQ(LoadString(&l, kSimple), 1);
  EXPECT_EQ(l.formatVersion, 3);
  EXPECT_EQ(l.tiltMode, 1);
  EXPECT_EQ(l.manufacturer, String("Lumen Works   "));
  EXPECT_EQ(l.lamp, String("Bulb 40W"));
  ASSERT_EQ(l.verticalCount, 3);
  ASSERT_EQ(l.horizontalCount, 1);
  EXPECT_EQ(l.candela[0], 200);
  EXPECT_EQ(l.candela[2], 20);
  EXPECT_EQ(l.peak, 200);
  // Units type 1 (feet): a width of 1 is 0.3048 m; W, L > 0, H = 0 is code 1.
  EXPECT_EQ(l.shapeCode, 1);
  EXPECT_DOUBLE_EQ(l.openingSize.x, 0.3048);
  EXPECT_DOUBLE_EQ(l.openingSize.y, 0.3048);
  EXPECT_EQ(l.openingSize.z, 0);
  // Straight down is close to 0 degrees (full intensity); straight up is 180
  // degrees, past the last angle.
  EXPECT_NEAR(l.Evaluate(Vector(0, 0, -1)), 1.0, 1e-3);
  EXPECT_EQ(l.Evaluate(Vector(0, 0, 1)), 0);
  // Halfway between 0 and 45 degrees along the Hermite segment.
  const double t = 22.5 * M_PI / 180;
  const double half = l.Evaluate(Vector(0, std::sin(t), -std::cos(t)));
  EXPECT_GT(half, 0.5);
  EXPECT_LT(half, 1.0);
  EXPECT_GT(l.integral, 0);
  EXPECT_LT(l.integral, 4 * M_PI);

  struct Number {
    const char* multiplier;
    double candela0;
    int32_t result;
  } numbers[] = {{"1.5E-3", 100 * 0.0015, 1}, {"+2", 200, 1}, {"1-5", 0, -5}, {"1..5", 0, -5}, {"2e1e1", 0, -5},
                 {"x", 0, -5}};
  for (const Number& n : numbers) {
    std::string text = std::string("TILT=NONE\n1 1000 ") + n.multiplier + " 1 1 1 2 0 0 0 1 1 0\n0\n0\n100\n";
    IESLight x;
    EXPECT_EQ(LoadString(&x, text), n.result) << n.multiplier;
    if (n.result == 1) EXPECT_DOUBLE_EQ(x.candela[0], n.candela0) << n.multiplier;
  }
  // Two commas in a row give an empty token, read as 0.
  IESLight commas;
  ASSERT_EQ(LoadString(&commas, "TILT=NONE\n1,1000,1,1,1,1,2,0,0,0,1,1,0\n0\n0\n,,\n"), 1);
  EXPECT_EQ(commas.candela[0], 0);
}

TEST(TesseraIES, WhatIsRefused) {
  IESLight l;
  EXPECT_EQ(LoadString(&l, "TILT"), -2);  // eight bytes or fewer
  EXPECT_EQ(LoadString(&l, "no signature in this text at all\n"), -2);
  // A lower-case tilt line passes the signature but is no TILT line.
  EXPECT_EQ(LoadString(&l, "tilt=none\n1 1000 1 1 1 1 2 0 0 0 1 1 0\n0\n0\n1\n"), -5);
  EXPECT_EQ(l.verticalAngles, nullptr);
  // A tilt file name is not supported; 1025 vertical angles are too many.
  EXPECT_EQ(LoadString(&l, "TILT=lamp.tlt\n1 1000 1 1 1 1 2 0 0 0 1 1 0\n0\n0\n1\n"), -5);
  EXPECT_EQ(LoadString(&l, "TILT=NONE\n1 1000 1 1025 1 1 2 0 0 0 1 1 0\n"), -5);
  EXPECT_EQ(LoadString(&l, "TILT=NONE\n1 1000 1 2 1 1 2 0 0 0 1 1 0\n0 90\n0\n5\n"), -5);  // cut short
  // TILT=INCLUDE carries a tilt block that is read and dropped.
  IESLight inc;
  ASSERT_EQ(LoadString(&inc, "TILT=INCLUDE\n1\n2\n0 90\n1 1\n1 1000 1 1 1 1 2 0 0 0 1 1 0\n0\n0\n7\n"), 1);
  EXPECT_EQ(inc.tiltMode, 2);
  EXPECT_EQ(inc.candela[0], 7);
  // A tilt block of a negative count holds no angles and no multipliers.
  IESLight none;
  ASSERT_EQ(LoadString(&none, "TILT=INCLUDE\n1\n-1\n1 1000 1 1 1 1 2 0 0 0 1 1 0\n0\n0\n7\n"), 1);
  EXPECT_EQ(none.candela[0], 7);
  IESLight missing;
  EXPECT_EQ(IESLight::Load(&missing, FilePath("/no/such/file.ies")), -1);
}

TEST(TesseraIES, OpeningShapesAndHorizontalSymmetry) {
  struct Shape {
    const char* wlh;
    int32_t code;
    Vector size;
  } shapes[] = {{"0 0 0", -1, {0, 0, 0}},   {"1 2 0", 1, {1, 2, 0}},   {"1 0 3", 1, {1, 3, 0}},
                {"0 2 3", 1, {3, 2, 0}},    {"1 2 3", 4, {1, 2, 3}},   {"-1 0 0", 0, {1, 1, 1}},
                {"-1 0 -2", 2, {1, 1, 1}},  {"-1 0 3", 3, {1, 1, 3}},  {"0 2 -3", 8, {2, 3, 3}},
                {"1 0 -3", 8, {1, 3, 3}},   {"-1 2 3", 0, {1, 2, 0}},  {"1 -2 3", 0, {1, 2, 0}},
                {"-1 2 -3", 2, {1, 2, 3}},  {"1 -2 -3", 2, {1, 2, 3}}, {"-1 -2 -3", -1, {0, 0, 0}}};
  for (const Shape& s : shapes) {
    IESLight l;
    ASSERT_EQ(LoadString(&l, std::string("TILT=NONE\n1 1000 1 1 1 1 2 ") + s.wlh + "\n1 1 0\n0\n0\n1\n"), 1) << s.wlh;
    EXPECT_EQ(l.shapeCode, s.code) << s.wlh;
    EXPECT_EQ(l.openingSize, s.size) << s.wlh;
  }
  // Horizontal planes spanning 0 to 90 degrees: 135 answers like 45.
  IESLight q;
  ASSERT_EQ(LoadString(&q, "TILT=NONE\n1 1000 1 2 3 1 2 0 0 0 1 1 0\n0 90\n0 45 90\n10 5 20 8 30 9\n"), 1);
  auto at = [&](double phiDegrees) {
    const double p = phiDegrees * M_PI / 180, t = 30 * M_PI / 180;
    return q.Evaluate(Vector(std::sin(t) * std::sin(p), std::sin(t) * std::cos(p), -std::cos(t)));
  };
  EXPECT_NEAR(at(135), at(45), 1e-12);
  EXPECT_NEAR(at(315), at(45), 1e-12);
  EXPECT_GT(std::fabs(at(45) - at(0)), 1e-3);
}

TEST(TesseraIES, StoredFormAndUnitScales) {
  IESLight l;
  ASSERT_EQ(LoadString(&l, kSimple), 1);
  const Bytes stream = tessera_test::WriteStream(0, [&](HyperFile& hf) { l.Write(&hf); });
  tessera_test::ReadStream in(stream);
  ASSERT_TRUE(in.opened);
  IESLight back;
  ASSERT_TRUE(back.Read(&in.hf));
  EXPECT_EQ(back.verticalCount, 3);
  EXPECT_EQ(back.candela[1], 100);
  EXPECT_EQ(back.lamp, String("Bulb 40W"));
  EXPECT_DOUBLE_EQ(back.integral, l.integral);
  IESLight* c = l.Clone();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->candela[2], 20);
  EXPECT_EQ(c->Evaluate(Vector(0, 0, -1)), l.Evaluate(Vector(0, 0, -1)));
  delete c;
  // Data version 2 (64-bit floats, no integral) gets its integral computed.
  const Bytes v2 = tessera_test::WriteStream(0, [&](HyperFile& hf) {
    hf.WriteInt32(2);
    hf.WriteInt32(3);
    hf.WriteInt32(1);
    hf.WriteFloat64(0);
    hf.WriteInt32(3);
    hf.WriteInt32(1);
    for (double v : {0.0, 45.0, 90.0, 0.0, 200.0, 100.0, 20.0}) hf.WriteFloat64(v);
    for (int i = 0; i < 5; ++i) hf.WriteString(String());
    hf.WriteInt32(1);
    hf.WriteVector(Vector(0, 0, 0));
  });
  tessera_test::ReadStream in2(v2);
  IESLight old;
  ASSERT_TRUE(old.Read(&in2.hf));
  EXPECT_DOUBLE_EQ(old.integral, l.integral);
  EXPECT_EQ(old.peak, 200);
  // A stream that ends inside the strings: the read succeeds with the
  // tables, the error stays on the stream.
  const Bytes cut(v2.begin(), v2.end() - 20);
  tessera_test::ReadStream in4(cut);
  IESLight partial;
  EXPECT_TRUE(partial.Read(&in4.hf));
  EXPECT_NE(in4.hf.GetError(), 0);
  EXPECT_EQ(partial.candela[0], 200);
  // Counts the stream cannot hold are refused before the tables are made.
  const Bytes huge = tessera_test::WriteStream(0, [&](HyperFile& hf) {
    hf.WriteInt32(4);
    hf.WriteInt32(0);
    hf.WriteInt32(1);
    hf.WriteFloat(1);
    hf.WriteInt32(100000);
    hf.WriteInt32(100000);
  });
  tessera_test::ReadStream in3(huge);
  IESLight h;
  EXPECT_FALSE(h.Read(&in3.hf));
  EXPECT_EQ(h.candela, nullptr);

  UnitScaleData metre, cm, feet;
  metre.Set(1, 2);
  cm.Set(1, 3);
  feet.Set(2, 9);
  EXPECT_DOUBLE_EQ(UnitScaleToMetres(&cm), 0.01);
  EXPECT_DOUBLE_EQ(UnitScaleToMetres(&feet), 0.6096);
  EXPECT_DOUBLE_EQ(GetUnitScaleFactor(&metre, &cm), 100);
  EXPECT_EQ(GetUnitScaleFactor(&cm, &cm), 1);
  EXPECT_EQ(UnitScaleToMetres(nullptr), 1);
  // A missing scale counts as 1 metre and is a failed check, as in
  // UnitScaleToMetres.
  const int64_t stops = tessera_test::DebugStopCount();
  EXPECT_DOUBLE_EQ(GetUnitScaleFactor(&cm, nullptr), 0.01);
  EXPECT_DOUBLE_EQ(GetUnitScaleFactor(nullptr, &cm), 100);
  EXPECT_EQ(tessera_test::DebugStopCount(), stops + 2);
}

TEST(TesseraIES, ThePeakIsTheLargestEntryEvenBelowZero) {
  IESLight l;
  ASSERT_EQ(LoadString(&l, "TILT=NONE\n1 1000 1 2 1 1 2 0 0 0 1 1 0\n0 90\n0\n-5 -3\n"), 1);
  EXPECT_EQ(l.peak, -3);
  IESLight empty;
  empty.UpdateTotals();
  EXPECT_EQ(empty.peak, 0);
}

TEST(TesseraIES, FilesBeyondTheSizeLimitAreRefusedUnread) {
  char path[] = "/tmp/tessera_ies_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char head[] = "IESNA:LM-63-2002\nTILT=NONE\n1 1000 1 1 1 1 2 0 0 0 1 1 0\n0\n0\n100\n";
  ASSERT_EQ(write(fd, head, sizeof head - 1), ssize_t(sizeof head - 1));
  close(fd);
  IESLight small;
  EXPECT_EQ(IESLight::Load(&small, FilePath(path)), 1);
  // The same file grown past 64 MiB (sparse: nothing is written).
  ASSERT_EQ(truncate(path, (int64_t(64) << 20) + 1), 0);
  IESLight big;
  EXPECT_EQ(IESLight::Load(&big, FilePath(path)), -5);
  EXPECT_EQ(big.candela, nullptr);
  // An empty file has no room for a signature, like any of eight bytes or
  // fewer.
  ASSERT_EQ(truncate(path, 0), 0);
  IESLight empty;
  EXPECT_EQ(IESLight::Load(&empty, FilePath(path)), -2);
  unlink(path);
}

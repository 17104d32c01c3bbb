// The catalogue client's rules on downloaded names, external addresses and
// the nominal-size fitting, without the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "ObjexaFiles.h"
#include "ObjexaIFC.h"
#include "ObjexaNames.h"
#include "TXString.h"

using namespace Objexa;

TEST(ObjexaNames, ExtensionIsFourCharactersFromTheLastDot) {
  struct Case {
    const char* name;
    const char* extension;
    bool model;
  } cases[] = {
      {"Chair.3ds", ".3ds", true},      {"CHAIR.DWG", ".DWG", true},   {"a.b.skp", ".skp", true},
      {"plan.dxf", ".dxf", true},       {"doc.ydx", ".ydx", true},     {"chair-01.json", ".jso", false},
      {"failure.err", ".err", false},   {"chair.obj", ".obj", false},  {"model", "", false},
      {"archive.3dsx", ".3ds", true},   {".3ds", ".3ds", true},        {"x.", ".", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DownloadExtension(c.name), c.extension) << c.name;
    EXPECT_EQ(IsModelExtension(DownloadExtension(c.name)), c.model) << c.name;
  }
}

TEST(ObjexaNames, OnlyPlainFileNamesMayBeWritten) {
  struct Case {
    std::string suggested;
    bool kept;
  } cases[] = {
      {"Chair.3ds", true},
      {"update-info.json", true},
      {"Table with blanks.3DS", true},
      {"../../escape.3ds", false},
      {"..", false},
      {".", false},
      {"sub/dir.3ds", false},
      {"..\\evil.3ds", false},
      {"C:evil.3ds", false},
      {"/etc/passwd", false},
      {std::string("bad\x01name.3ds"), false},
      {std::string("tab\tname.3ds"), false},
      {"a..b.3ds", false},
      {"", false},
      {std::string(201, 'a'), false},
      {std::string(196, 'a') + ".3ds", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SafeDownloadName(c.suggested), c.kept ? c.suggested : std::string()) << c.suggested;
  }
}

TEST(ObjexaNames, ManufacturerNamesBecomeFileNamesInsideTheFolder) {
  EXPECT_EQ(SafeFileStem("Acme"), "Acme");
  EXPECT_EQ(SafeFileStem("Birch & Co"), "Birch _ Co");
  EXPECT_EQ(SafeFileStem("../Evil"), "___Evil");
  EXPECT_EQ(SafeFileStem("a/b\\c"), "a_b_c");
  EXPECT_EQ(SafeFileStem(".hidden"), "_hidden");
  EXPECT_EQ(SafeFileStem("Acme.Inc"), "Acme_Inc");
  EXPECT_EQ(SafeFileStem(""), "icon");
  EXPECT_EQ(SafeFileStem(std::string("x\ny")), "x_y");
  EXPECT_EQ(SafeFileStem(std::string(300, 'm')).size(), 100u);
  for (const char* hostile : {"..", "../..", "a/../b", "...."}) {
    const std::string stem = SafeFileStem(hostile);
    EXPECT_EQ(stem.find('/'), std::string::npos) << hostile;
    EXPECT_EQ(stem.find(".."), std::string::npos) << hostile;
  }
}

TEST(ObjexaNames, OnlyWebAddressesGoToTheBrowser) {
  EXPECT_TRUE(IsWebAddress("https://example.com/about"));
  EXPECT_TRUE(IsWebAddress("HTTP://example.com"));
  EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(IsWebAddress("javascript:alert(1)"));
  EXPECT_FALSE(IsWebAddress("mailto:a@b.c"));
  EXPECT_FALSE(IsWebAddress("ftp://example.com"));
  EXPECT_FALSE(IsWebAddress(" https://example.com"));
  EXPECT_FALSE(IsWebAddress(""));
}

TEST(ObjexaNames, NominalFittingKeepsAgreeingSizesAndScalesOthers) {
  auto box = [](double x, double y, double z) { return Box3{0, 0, 0, x, y, z}; };
  // Within 10 % of the larger size: left alone.
  EXPECT_FALSE(NominalFitFactor(2000, box(2000, 500, 900)).has_value());
  EXPECT_FALSE(NominalFitFactor(2000, box(1800, 500, 900)).has_value());
  // 1700 is 15 % away: scaled by 2000 / 1700.
  auto f = NominalFitFactor(2000, box(1700, 500, 900));
  ASSERT_TRUE(f.has_value());
  EXPECT_DOUBLE_EQ(*f, 2000.0 / 1700.0);
  // The largest extent counts, whichever axis it lies on.
  f = NominalFitFactor(1000, box(100, 200, 500));
  ASSERT_TRUE(f.has_value());
  EXPECT_DOUBLE_EQ(*f, 2.0);
  // Small sizes compare absolutely: 0.05 against 0.2 is 0.15 apart.
  f = NominalFitFactor(0.05, box(0.2, 0.1, 0.1));
  ASSERT_TRUE(f.has_value());
  EXPECT_DOUBLE_EQ(*f, 0.25);
  EXPECT_FALSE(NominalFitFactor(0.05, box(0.1, 0.1, 0.1)).has_value());
  // Negative boxes measure by their extents too.
  f = NominalFitFactor(500, Box3{-500, -100, 0, 500, 100, 10});
  ASSERT_TRUE(f.has_value());
  EXPECT_DOUBLE_EQ(*f, 0.5);
}

TEST(ObjexaNames, NominalFittingNeverDividesByNothing) {
  const Box3 empty{1, 1, 1, -1, -1, -1};  // minimum above maximum
  EXPECT_FALSE(NominalFitFactor(2000, empty).has_value());
  EXPECT_FALSE(NominalFitFactor(2000, Box3{5, 5, 5, 5, 5, 5}).has_value());  // a point
  EXPECT_FALSE(NominalFitFactor(0, Box3{0, 0, 0, 1700, 1, 1}).has_value());  // no nominal size
  EXPECT_FALSE(NominalFitFactor(-10, Box3{0, 0, 0, 1700, 1, 1}).has_value());
  EXPECT_FALSE(NominalFitFactor(std::nan(""), Box3{0, 0, 0, 1700, 1, 1}).has_value());
}

TEST(ObjexaNames, TrailingBlanksAndTabsGo) {
  EXPECT_EQ(WithoutTrailingBlanks("user 1 \t "), "user 1");
  EXPECT_EQ(WithoutTrailingBlanks("  lead"), "  lead");
  EXPECT_EQ(WithoutTrailingBlanks(" \t"), "");
}

TEST(ObjexaNames, FurnitureInAnyCaseIsAFurnishingElement) {
  struct Case {
    const char* classification;
    const char* entity;
  } cases[] = {
      {"Furniture", "IfcFurnishingElement"},     {"FURNITURE", "IfcFurnishingElement"},
      {"furniture", "IfcFurnishingElement"},     {"", "IfcBuildingElementProxy"},
      {"Furnitures", "IfcBuildingElementProxy"}, {"Sanitary", "IfcBuildingElementProxy"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Objexa::CObjexaIFCprovider::EntityFor(TXString(c.classification)).GetStdString(), c.entity)
        << c.classification;
}

TEST(ObjexaNames, SortOrdersReadLikeTheRunTimesAtoi) {
  EXPECT_EQ(Objexa::IO::SortOrderOf(TXString(" 12abc")), 12);
  EXPECT_EQ(Objexa::IO::SortOrderOf(TXString("-3")), -3);
  EXPECT_EQ(Objexa::IO::SortOrderOf(TXString("abc")), 0);
  EXPECT_EQ(Objexa::IO::SortOrderOf(TXString("")), 0);
  EXPECT_EQ(Objexa::IO::SortOrderOf(TXString("+7")), 7);
  // Past 32 bits: the nearer end, not whatever the conversion wraps to.
  EXPECT_EQ(Objexa::IO::SortOrderOf(TXString("4294967297")), INT32_MAX);
  EXPECT_EQ(Objexa::IO::SortOrderOf(TXString("-99999999999999999999999")), INT32_MIN);
}

TEST(ObjexaNames, SymbolDownloadChoicesAreStoredAsZeroOneOrTwo) {
  struct Case {
    int32_t choice;
    const char* text;
  } cases[] = {{0, "0"}, {1, "1"}, {2, "2"}, {5, "2"}, {-1, "2"}, {INT32_MIN, "2"}};
  for (const Case& c : cases) EXPECT_STREQ(Objexa::IO::DownloadSymbolsText(c.choice), c.text) << c.choice;
}

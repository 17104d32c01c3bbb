// The furniture kinds' host parameter tables: the outer sizes of every kind
// with their defaults in both unit systems, the cabinet's switch, and the
// walk that counts up to the empty row.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../source/cabinet/CabinetSettingsDialog.h"
#include "../source/shelf/FurnitureKindExtensions.h"
#include "KindParameters.h"
#include "ShapePanes.h"
#include "ShelvingFixture.h"

using namespace Shelving;

TEST(KindParametersTest, EveryKindHasItsSizesAndDefaults) {
  struct Case {
    const char* kind;
    const ParamEntryByIndex* table;
    int32_t count;
    const char* height[2];
    const char* width[2];
    const char* depth[2];
  };
  const Case cases[] = {
      {"cabinet", CabinetParameters(), 4, {"30\"", "720mm"}, {"24\"", "600mm"}, {"22\"", "550mm"}},
      {"cupboard", CupboardParameters(), 3, {"33\"", "850mm"}, {"59\"", "1500mm"}, {"20\"", "500mm"}},
      {"shelf", ShelfParameters(), 3, {"71\"", "1800mm"}, {"24\"", "600mm"}, {"16\"", "400mm"}},
      {"slim", SlimCabinetForPreviewParameters(), 3, {"71\"", "1800mm"}, {"24\"", "600mm"}, {"16\"", "400mm"}},
      {"wardrobe", WardrobeParameters(), 3, {"79\"", "2000mm"}, {"32\"", "800mm"}, {"24\"", "600mm"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(CountParameters(c.table), c.count);
    const char* const names[] = {"Height", "Width", "Depth"};
    const char* const* defaults[] = {c.height, c.width, c.depth};
    for (int32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(ParameterName(c.table, i).GetStdString(), names[i]);
      EXPECT_EQ(c.table[i].list, 11001);
      EXPECT_EQ(c.table[i].index, i + 1);
      EXPECT_EQ(c.table[i].fieldType, 7);
      EXPECT_EQ(c.table[i].defaultImperial.GetStdString(), defaults[i][0]);
      EXPECT_EQ(c.table[i].defaultMetric.GetStdString(), defaults[i][1]);
    }
    // Past the counted rows there is no name.
    EXPECT_TRUE(ParameterName(c.table, c.count).IsEmpty());
    EXPECT_TRUE(ParameterName(c.table, -1).IsEmpty());
    EXPECT_EQ(c.table[c.count].fieldType, 0);
  }
  const ParamEntryByIndex& details = CabinetParameters()[3];
  EXPECT_EQ(details.universalName.GetStdString(), "Show3DDetails");
  EXPECT_EQ(details.index, 9);
  EXPECT_EQ(details.fieldType, 2);
  EXPECT_EQ(details.defaultImperial.GetStdString(), "FALSE");
  EXPECT_EQ(CountParameters(nullptr), 0);
}

// Each kind's shape pane walks its own kind's table and wraps the shown
// object for its kind.
TEST(KindParametersTest, EachKindsShapePaneWalksItsOwnTable) {
  CProviderShelfShapePane shelf(nullptr);
  CProviderCupboardShapePane cupboard(nullptr);
  CProviderWardrobeShapePane wardrobe(nullptr);
  CProviderCabinetShapePane cabinet(nullptr);
  struct Case {
    const char* kind;
    CProviderShelfBaseShapePane* pane;
    int32_t count;
    const char* last;
    const char* universalName;
  };
  for (const Case& c : {Case{"shelf", &shelf, 3, "Depth", "RJ KX Shelf"},
                        Case{"cupboard", &cupboard, 3, "Depth", "RJ KX Cupboard"},
                        Case{"wardrobe", &wardrobe, 3, "Depth", "RJ KX Wardrobe"},
                        Case{"cabinet", &cabinet, 4, "Show3DDetails", "RJ Cabinet"}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(c.pane->GetParameterCount(), c.count);
    EXPECT_EQ(c.pane->GetParameterName(0).GetStdString(), "Height");
    EXPECT_EQ(c.pane->GetParameterName(c.count - 1).GetStdString(), c.last);
    const std::unique_ptr<FurniturePluginObject> object = c.pane->CreatePluginObject(nullptr);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetUniversalName().GetStdString(), c.universalName);
  }
}

// The kinds the module carries without registering them are parametric
// extensions of their own, each serving the host's parameter questions from
// its kind's table.
TEST_F(ShelvingTest, TheUnregisteredKindsServeTheirOwnTables) {
  using YDFC::ExtensionSupport::YDExtensionParametric;
  struct Case {
    const char* universalName;
    std::unique_ptr<YDExtensionParametric> extension;
    const ParamEntryByIndex* table;
  };
  Case cases[] = {
      {"RJ Cabinet", std::make_unique<Cabinet::CExtCabinet>(gHostCallBack), CabinetParameters()},
      {"RJ KX Cupboard", std::make_unique<Cupboard::CExtCupboard>(gHostCallBack), CupboardParameters()},
      {"RJ Slim Cabinet For Preview",
       std::make_unique<SlimCabinetForPreview::CExtSlimCabinetForPreview>(gHostCallBack),
       SlimCabinetForPreviewParameters()},
      {"RJ KX Wardrobe", std::make_unique<Wardrobe::CExtWardrobe>(gHostCallBack), WardrobeParameters()},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.universalName);
    EXPECT_EQ(c.extension->GetUniversalName().GetStdString(), c.universalName);
    EXPECT_EQ(c.extension->CreateEventSink(nullptr), nullptr);
    auto* provider = dynamic_cast<Yardlow::Extension::IParametricParamsProvider*>(
        c.extension->GetEventSink(IID_IParametricParamsProvider));
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(provider->GetParameterCount(), size_t(CountParameters(c.table)));
    for (size_t i = 0; i < provider->GetParameterCount(); ++i) {
      TXString name;
      int32_t type = 0;
      provider->GetParameterInfo(i, name, type);
      EXPECT_EQ(name, c.table[i].universalName) << i;
      EXPECT_EQ(type, c.table[i].fieldType) << i;
      TXString metric, imperial;
      provider->GetParameterDefaultMetric(i, metric);
      provider->GetParameterDefaultImperial(i, imperial);
      EXPECT_EQ(metric, c.table[i].defaultMetric) << i;
      EXPECT_EQ(imperial, c.table[i].defaultImperial) << i;
    }
  }
  // The cabinet's fourth parameter is its 3D-detail switch.
  auto* cabinet = dynamic_cast<Yardlow::Extension::IParametricParamsProvider*>(
      cases[0].extension->GetEventSink(IID_IParametricParamsProvider));
  TXString name;
  int32_t type = 0;
  cabinet->GetParameterInfo(3, name, type);
  EXPECT_EQ(name.GetStdString(), "Show3DDetails");
  EXPECT_EQ(type, 2);
  // The host's last release of an extension runs this hook, which deletes the
  // providers it handed out; deleting the extension alone leaves them.
  for (Case& c : cases) c.extension->ReleaseSinks();
}

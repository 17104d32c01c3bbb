// The irrigation code driven through the host stand-in: this test program is
// the irrigation module itself (it links the module's objects and its entry),
// attached to a host whose standard folders hold the shipped files and the
// fixture catalogues.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "IDataCatalog.h"
#include "ModuleLink.h"
#include "data/IrrigationUnits.h"
#include "data/ParamDefs.h"
#include "ObjectProviders.h"
#include "ydhost/Host.h"

class SprinklerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs f as code of the irrigation module.
  template <class F>
  auto AsModule(F f) {
    ydhost::ModuleScope scope(*host, module);
    return f();
  }
  // The units service as the module's code reaches it; released in TearDown.
  Irrigation::Data::CIrrigationUnitsImpl& Units();
  // The folder 198 of the application tree (before the service exists).
  std::filesystem::path SettingsFolder() const;
  void CopyCatalogues();
  // A parametric object whose parameters follow a parameter table (metric
  // defaults); the type is defined on first use.
  KDObjectHandle MakeObject(const char* universalName, const Irrigation::Data::SParamDef* table);
  // The object a point tool places with one click at (x, 0, 0); null when none.
  KDObjectHandle PlaceWithTool(const char16_t* tool, double x);
  // Keeps every calculation started from now on waiting on its worker until
  // the test ends, so that one stays running through the test's steps
  // whatever the worker's speed (objects regenerated meanwhile keep the
  // calculated values they hold).
  void HoldCalculations();
  // The objects the host shows highlighted, in the order it lists them.
  std::vector<uint32_t> Highlighted();

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  Irrigation::Data::CIrrigationUnitsImpl* units = nullptr;
  std::vector<std::string> violations;
  bool catalogues = false;  // copy the fixture catalogues before the service starts
  bool holding = false;
};

// A pane value that holds a text, as the host hands one to a pane's widget
// events and changes.
struct TextPaneValue final : Yardlow::Extension::IShapePaneValue {
  int32_t GetSelectedChoice() override { return -1; }
  bool GetBool() override { return false; }
  void SetBool(bool) override {}
  void GetText(TXString& out) override { out = text; }
  void SetText(const TXString& t) override { text = t; }
  void GetSliderText(TXString& out) override { out = text; }
  void SetSliderRange(int32_t&, int32_t&, int32_t&) override {}
  void SetSliderText(const TXString&) override {}
  void SetSliderPosition(double) override {}
  TXString text;
};

// While it runs, records every object the host is asked to regenerate; the
// host's own routine still runs. One runs at a time.
class CResetSpy {
 public:
  explicit CResetSpy(ydhost::Host& host);
  ~CResetSpy() { Stop(); }
  CResetSpy(const CResetSpy&) = delete;
  CResetSpy& operator=(const CResetSpy&) = delete;
  // Gives the host its own routine back; what was recorded stays.
  void Stop();
  const std::vector<KDObjectHandle>& Resets() const { return fResets; }
  size_t Count(KDObjectHandle h) const;

 private:
  static void Record(KDObjectHandle h);
  ydhost::Host& fHost;
  YDFC::Routines::Info::ResetObject::Fn fHostReset = nullptr;
  bool fRunning = true;
  std::vector<KDObjectHandle> fResets;
};

// A test program that is itself a module of the host stand-in, so that the
// plug-in code linked into it calls the host as the plug-in does, with the
// shipped plug-in loadable beside it. The host runs strict and every
// violation it reports fails the test; session lines run as the scripted
// user, their output kept. The test target defines YD_RESOURCE_DIR and
// YD_PLUGIN_DIR, and the test program its own plugin_module_ver.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ModuleLink.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

extern "C" int32_t plugin_module_ver();

class ModuleTestHost : public ::testing::Test {
 protected:
  // moduleName: the test program's own name as a module; pluginFile: the
  // shipped plug-in's file in the plug-in folder.
  ModuleTestHost(std::string moduleName, std::string pluginFile)
      : fModuleName(std::move(moduleName)), fPluginFile(std::move(pluginFile)) {}

  void SetUp() override {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    BeforeAttach();
    module = host->Attach(fModuleName, &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    ASSERT_TRUE(module->registered);
    scope = std::make_unique<ydhost::ModuleScope>(*host, module);
  }
  void TearDown() override {
    scope.reset();
    host->UnloadAll();
    host.reset();
    // The program is the module: its link ends with the host, so code the
    // next test runs without one finds no host rather than a freed one.
    gHostCallBack = nullptr;
    gSDK = nullptr;
    AfterUnload();
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }
  // Set-up the host needs before the module attaches (folders, roots), and
  // its clean-up once the host is gone.
  virtual void BeforeAttach() {}
  virtual void AfterUnload() {}

  void LoadPlugin() {
    std::string error;
    plugin = host->Load(std::string(YD_PLUGIN_DIR) + "/" + fPluginFile, &error);
    ASSERT_NE(plugin, nullptr) << error;
  }
  // One session line as the host; sessions run in sessionFolder.
  void Session(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, YD_PLUGIN_DIR, sessionFolder);
    ydhost::ModuleScope asHost(*host, nullptr);
    ASSERT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
    sessionOutput += out.str();
  }
  KDObjectHandle Labelled(const std::string& label) {
    auto& named = ydhost::Extensions::Of(*host).named;
    auto it = named.find(label);
    return it == named.end() ? nullptr : it->second;
  }
  // The object recalculated as the host recalculates it.
  void RecalculateAsHost(KDObjectHandle h) {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(h);
  }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  ydhost::Module* plugin = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::string sessionOutput;
  std::string sessionFolder = ".";

 private:
  static int ModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
    ModuleInit(block);
    ReleaseCachedServices(action);
    return 0;
  }
  std::string fModuleName, fPluginFile;
};

// A strict host stand-in with shipped plug-ins loaded from the plug-in
// folder, driven by session lines as the scripted user: the fixture of test
// programs that only run plug-in commands (no module code linked in). Every
// violation the host reports fails the test. The test target defines
// YD_RESOURCE_DIR and YD_PLUGIN_DIR.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

class PluginCommandHost : public ::testing::Test {
 protected:
  explicit PluginCommandHost(std::string plugins) : fPlugins(std::move(plugins)) {}

  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::istringstream names(fPlugins);
    std::string name;
    while (names >> name) Run("load " + name);
  }
  void TearDown() override {
    host.UnloadAll();
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }
  // Session lines as the host; their output.
  std::string Run(const std::string& lines) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, ".");
    ydhost::ModuleScope asHost(host, nullptr);
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      EXPECT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
    }
    return out.str();
  }
  // What "menu <name> [item]" answered.
  int Menu(const std::string& command) {
    const std::string out = Run("menu " + command);
    const auto at = out.rfind(": ");
    if (at == std::string::npos || out.find_first_of("-0123456789", at + 2) != at + 2) return -1000;
    return std::stoi(out.substr(at + 2));
  }
  ydhost::Object* Labelled(const std::string& label) {
    auto& named = ydhost::Extensions::Of(host).named;
    auto it = named.find(label);
    // Found by its id: a deleted object gives null without a violation.
    return it == named.end() ? nullptr : host.Doc().Find(ydhost::Document::IdOf(it->second));
  }
  ydhost::ObjectId Named(const std::u16string& name) { return host.Doc().FindNamed(name); }
  // The texts of the plain messages shown so far.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      if (a.kind == "message") out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  std::vector<std::string> violations;

 private:
  std::string fPlugins;
};

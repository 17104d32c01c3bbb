// A host stand-in in strict mode with the tools' session commands: lines
// run as a session would run them, labelled objects found again, alert
// texts read back. Every host violation fails the test.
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

class ToolSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  }
  void TearDown() override {
    host.UnloadAll();
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }
  ydhost::Module* LoadPlugin(const std::string& name) {
    std::string error;
    ydhost::Module* m = host.Load(std::string(YD_PLUGIN_DIR) + "/" + name + ".so", &error);
    EXPECT_NE(m, nullptr) << error;
    return m;
  }
  // Where the session writes what its commands make; a fixture whose
  // commands write files gives it a folder of its own.
  std::string outDir = ".";
  std::string Run(const std::string& lines) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, outDir);
    ydhost::ModuleScope asHost(host, nullptr);
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty()) continue;
      EXPECT_EQ(session.RunLine(line), 0) << line << ": " << session.lastError;
    }
    return out.str();
  }
  ydhost::Object* Labelled(const std::string& label) {
    auto& named = ydhost::Extensions::Of(host).named;
    auto it = named.find(label);
    return it == named.end() || !host.Doc().IsValid(it->second) ? nullptr : host.Doc().Get(it->second);
  }
  // The first text of every alert shown so far.
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      out.push_back(a.texts.empty() ? "" : ydhost::ToUtf8(a.texts[0]));
    return out;
  }
  std::string LastAlert() {
    const auto texts = AlertTexts();
    return texts.empty() ? "" : texts.back();
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  std::vector<std::string> violations;
};

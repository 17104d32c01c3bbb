// The session fixture with shipped plug-ins loaded before each test, for
// test programs that only run plug-in commands: what a menu command
// answered, resources by name, the plain messages shown.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "ToolSessionFixture.h"

class PluginCommandHost : public ToolSessionTest {
 protected:
  explicit PluginCommandHost(std::string plugins) : fPlugins(std::move(plugins)) {}

  void SetUp() override {
    ToolSessionTest::SetUp();
    std::istringstream names(fPlugins);
    std::string name;
    while (names >> name) Run("load " + name);
  }
  // What "menu <name> [item]" answered.
  int Menu(const std::string& command) {
    const std::string out = Run("menu " + command);
    const auto at = out.rfind(": ");
    if (at == std::string::npos || out.find_first_of("-0123456789", at + 2) != at + 2) return -1000;
    return std::stoi(out.substr(at + 2));
  }
  ydhost::ObjectId Named(const std::u16string& name) { return host.Doc().FindNamed(name); }
  // The texts of the plain messages shown so far.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      if (a.kind == "message") out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }

 private:
  std::string fPlugins;
};

// A host with the support fixture loaded, driven by session lines as
// `ydhost run` drives it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"

namespace support {

class HostRun {
 public:
  // A host whose application and user roots are under root (so that two
  // runs share them), or in a sandbox of its own when root is empty.
  explicit HostRun(const std::filesystem::path& root = {}, std::function<void(ydhost::Host&)> beforeLoad = {}) {
    host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    if (!root.empty()) ydhost::SetRoots(*host, root / "Application", root / "User");
    if (beforeLoad) beforeLoad(*host);
    std::string error;
    module = host->Load(std::string(YD_PLUGIN_DIR) + "/ydsupport_fixture.so", &error);
    EXPECT_NE(module, nullptr) << error;
    session = std::make_unique<ydhost::Session>(*host, out, YD_PLUGIN_DIR, ".");
  }
  ~HostRun() {
    session.reset();
    host->UnloadAll();
    EXPECT_TRUE(violations.empty()) << violations.front();
  }
  // Runs a line and answers what it printed.
  std::string Run(const std::string& line) {
    size_t before = out.str().size();
    EXPECT_EQ(session->RunLine(line), 0) << line << "\n" << out.str();
    return out.str().substr(before);
  }
  ydhost::Document& Doc() { return host->Doc(); }

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
  std::vector<std::string> violations;
};

// A fresh folder, removed at the end.
struct TempFolder {
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ydsupport-XXXXXX").string();
    path = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path path;
};

}  // namespace support

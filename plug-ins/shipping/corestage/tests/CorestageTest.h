// The fixture of the OBJ import's tests: this program is the module (it
// links the import's code and the SDK) and drives the host stand-in in the
// same process, in strict mode; files are written into a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "objimport/importer/ObjImporter.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Meshes.h"
#include "ydhost/UI.h"

namespace corestagetest {

class CorestageTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a file below the test's folder and answers its path.
  std::string Write(const std::string& name, const std::string& content);
  std::string Copy(const std::string& from, const std::string& name);
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  void Script(const std::string& steps);
  ydhost::Document& Doc() { return host.Doc(); }
  // The objects of a type anywhere in the document's lists.
  std::vector<const ydhost::Object*> All(int16_t type);
  const ydhost::MeshData& Mesh(const ydhost::Object* o);
  void ExpectNoViolations() {
    EXPECT_TRUE(violations.empty()) << (violations.empty() ? std::string() : violations.front());
    violations.clear();
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::filesystem::path folder;
};

}  // namespace corestagetest

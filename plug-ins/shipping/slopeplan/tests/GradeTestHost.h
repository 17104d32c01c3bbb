// This test program as a module of the host stand-in (resource folder
// "slopeplan"), so that the grade code linked into it calls the host as the
// plug-in does; slopeplan.so can be loaded beside it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HBGrade.h"
#include "ModuleLink.h"
#include "ydhost/Host.h"

class GradeTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  void Session(const std::string& line);
  std::string Run(const std::string& line) {
    sessionOutput.clear();
    Session(line);
    return sessionOutput;
  }
  KDObjectHandle Labelled(const std::string& label);
  void LoadPlugin();
  // A grade drawn with the tool from a to b ("x y [z]"), labelled.
  KDObjectHandle Draw(const std::string& label, const std::string& a, const std::string& b);
  hoehenpunkte Stored(KDObjectHandle h);
  // The ends of the grade's 3D line, in world millimetres.
  std::vector<WorldPt3> Line3D(KDObjectHandle h);
  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  ydhost::Module* plugin = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::string sessionOutput;
};

std::string CommandOutput(const std::string& command);

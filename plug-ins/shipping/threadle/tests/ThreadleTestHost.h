// This test program attached to the host stand-in as the module itself, so
// that the module's code linked into it calls the host as the plug-in does:
// every test runs inside a call into the module and fails on a violation.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ModuleLink.h"
#include "TXString.h"
#include "ydhost/Host.h"

class ThreadleHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs session lines against the test's host; the output is kept.
  void Session(const std::string& line);
  KDObjectHandle Labelled(const std::string& label);
  // A node placed with the script of a library file (or the given text).
  KDObjectHandle PlaceNode(const std::string& label, double x, double y, const std::string& libraryFile);
  KDObjectHandle PlaceNodeWithScript(const std::string& label, double x, double y, const std::string& script);
  // The script handed to the node from outside ("EmitCode") and the node's
  // definition read from it anew, as a user's edit of the script does; the
  // node's stored ports are left as they are.
  void TakeScript(KDObjectHandle node, const std::string& script);
  // A 2D object node (label) made the wrapper of one node named "Corner"
  // (innerLabel) that runs the script; null when the host refused a step.
  KDObjectHandle PlaceObjectNode(const std::string& label, const std::string& innerLabel, const std::string& script,
                                 KDObjectHandle& inner);

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::string sessionOutput;
};

std::string Utf8(const TXString& text);
std::string ReadFile(const std::string& path);
// What a command writes to its standard output (stdin from a text).
std::string CommandOutput(const std::string& command, const std::string& input = "");

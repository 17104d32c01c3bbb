// This test program as a module of the host stand-in, so that the formula
// engine linked into it calls the host as the plug-in does: every test runs
// inside a call into the module and fails on a host violation.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ModuleLink.h"
#include "TXString.h"
#include "ydhost/Host.h"

class DatamarkHostTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs a session line against the test's host (the drawing commands).
  void Session(const std::string& line);
  // The handle of an object a session line labelled.
  KDObjectHandle Labelled(const std::string& label);
  // Runs `run` with the tag on a working plane of that matrix (planar
  // reference 7), the host's planes restored after.
  void OnWorkingPlane(KDObjectHandle tag, const TransformMatrix& planeMatrix, const std::function<void()>& run);

  std::unique_ptr<ydhost::Host> host;
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
  std::string sessionOutput;
};

std::string Utf8(const TXString& text);
// What a shell command writes to its standard output.
std::string CommandOutput(const std::string& command);
TXString Wide(const std::u16string& text);

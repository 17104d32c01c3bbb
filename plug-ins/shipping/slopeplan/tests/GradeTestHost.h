// This test program as a module of the host stand-in (resource folder
// "slopeplan"), so that the grade code linked into it calls the host as the
// plug-in does; slopeplan.so can be loaded beside it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "HBGrade.h"
#include "ModuleTestHost.h"

class GradeTest : public ModuleTestHost {
 protected:
  GradeTest() : ModuleTestHost("slopeplantest", "slopeplan.so") {}
  std::string Run(const std::string& line) {
    sessionOutput.clear();
    Session(line);
    return sessionOutput;
  }
  // A library file of the grade symbols' resource folder holding the
  // height-point symbol "Spot" (a circle), which the document does not hold.
  void SymbolLibrary();
  // Dialog-script steps choosing "Spot" in the settings dialog's symbol
  // pop-up, which an OK needs.
  static constexpr const char* kChooseSpot = "do resource-content dialog last 18 Spot; event 18; ";
  // Dialog-script step choosing height 2 as input 2. Pull-down 11 lists
  // only the kinds that may go with input 1; beside a height its first
  // entry is the other height.
  static constexpr const char* kChooseHeight2 = "select 11 0; ";
  // The grade defaults file with the two heights as the input kinds (the
  // rest of the defaults kept).
  void DefaultsTakeTheTwoHeights();
  // A grade drawn with the tool from a to b ("x y [z]"), labelled; its
  // dialog takes the two heights as its inputs, so that the heights found
  // at the points stand.
  KDObjectHandle Draw(const std::string& label, const std::string& a, const std::string& b);
  hoehenpunkte Stored(KDObjectHandle h);
  // Groups the labelled object as "grp" and gives the group site-modifier
  // data ('srfm'); the group, or null.
  KDObjectHandle SiteModifierGroup(const std::string& label);
  // Stores the grade's record again as a version that this module is too
  // old to read.
  void StoreAsNewerVersion(KDObjectHandle h);
  // The ends of the grade's 3D line, in world millimetres.
  std::vector<WorldPt3> Line3D(KDObjectHandle h);
};

std::string CommandOutput(const std::string& command);

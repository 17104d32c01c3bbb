/*
 * Carries out the steps the grade tests share: putting a height-point symbol into the library,
 * drawing grades through the scripted tool, reading and rewriting their records, and collecting
 * their 3D vertices. Draw depends on the library, since its dialog script chooses "Spot", and it
 * rewrites the defaults file before each grade. Stored and StoreAsNewerVersion go straight to the
 * record, past tool and dialog.
 */
#include "GradeTestHost.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

#include "HostRoutines.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/Session.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "slopeplan"; }


void GradeTest::SymbolLibrary() {
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 14, true, u"Slope plan");
  std::filesystem::create_directories(folder);
  Session("oval spot -4 -4 4 4");
  Session("scene-symbol Spot spot");
  // The path is quoted because folder and file names contain spaces.
  Session("library-export Spot \"" + (folder / "Grade Symbols.json").string() + "\" replace");
  // Once exported, the definition leaves the document, so that a grade has to bring it in from the
  // library.
  gSDK->DeleteObject(gSDK->GetNamedObject(TXString("Spot")), false);
}

void GradeTest::DefaultsTakeTheTwoHeights() {
  hoehenpunkte d;
  kxerror e;
  if (grade_settings_read(d, e, gHostCallBack, true).failed()) grade_record_reset(d, true);
  // Both the working and the _orig kinds are set, as a calculation can start from either.
  d.m_pop_ausw_1 = d.m_pop_ausw_1_orig = 0;
  d.m_pop_ausw_2 = d.m_pop_ausw_2_orig = 1;
  grade_settings_write(d, e, gHostCallBack);
}

KDObjectHandle GradeTest::Draw(const std::string& label, const std::string& a, const std::string& b) {
  // The new grade's dialog opens on the tool's defaults and works the
  // values out from their input kinds: with the two heights as the inputs
  // the heights found at the points stand. The dialog is confirmed with
  // height 2 still chosen as input 2 and the library's height-point symbol
  // chosen.
  DefaultsTakeTheTwoHeights();
  // The script has to be waiting before the tool opens the dialog.
  Session("dialog-script for KXGradeDataDialogHelpID " + std::string(kChooseSpot) + kChooseHeight2 + "ok");
  Session("tool KXGrade");
  Session("tool-click " + a);
  Session("tool-click " + b);
  Session("tool-complete as " + label);
  Session("tool-end");
  return Labelled(label);
}

KDObjectHandle GradeTest::SiteModifierGroup(const std::string& label) {
  Session("group grp " + label);
  KDObjectHandle group = JD_GetParentObject(gHostCallBack, Labelled(label));
  // The number is 'srfm' read as one integer, first character in the highest byte.
  if (!group || !gSDK->CreateAttachedData(group, 1936877165, 96)) return nullptr;
  return group;
}

hoehenpunkte GradeTest::Stored(KDObjectHandle h) {
  hoehenpunkte r;
  // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
  EXPECT_TRUE(r.aus_objekt_lesen(h).is_ok());
  return r;
}

void GradeTest::StoreAsNewerVersion(KDObjectHandle h) {
  hoehenpunkte r = Stored(h);
  ft12 t(h);
  ASSERT_TRUE(hoehenpunkte::tabelle_vorbereiten(t).is_ok());
  ft12_io io;
  io.set_write_mode();
  kxerror e;
  // One above kHBVersion, which is 9.
  int16_t v = 10;
  io.transfer_version(v, t, e);
  r.uebertragen(t, io, v, nullptr, e);
  // The counts are applied after the last transfer, before the table is written under the tag.
  io.apply_counts(&t);
  ASSERT_TRUE(e.is_ok());
  ASSERT_TRUE(t.write_tag(h, kHBTag).is_ok());
}

std::vector<WorldPt3> GradeTest::Line3D(KDObjectHandle h) {
  std::vector<WorldPt3> out;
  const ydhost::Document& doc = host->Doc();
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, h, &m);
  // An explicit stack walks groups nested to any depth.
  std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(h)};
  while (!todo.empty()) {
    const ydhost::ObjectId id = todo.back();
    todo.pop_back();
    for (ydhost::ObjectId c : doc.ListOf(id, ydhost::ListKind::Members)) {
      const ydhost::Object* o = doc.Find(c);
      if (o->type == ydhost::kPoly3DNode)
        for (WorldPt3 p : o->verts3) out.push_back(WorldPt3{p.x + m.mat[3][0], p.y + m.mat[3][1], p.z});
      todo.push_back(c);
    }
  }
  return out;
}

// Returns standard output only; the exit status is dropped, and a pipe that cannot be opened gives
// an empty string.
std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

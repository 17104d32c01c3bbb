// `ydhost run` and `ydhost compare` as a user meets them: what goes to
// standard error, and the exit status, with and without --strict.
#include "SessionRunFixture.h"

namespace {

using namespace hostrun;
class HostRunTest : public SessionRunTest {};

// A violation is recorded in every mode: a warning on standard error that
// leaves the run passing, or with --strict a failure (exit 3). Both list it
// in `violations`.
TEST_F(HostRunTest, AViolationWarnsWithoutStrictAndFailsWithIt) {
  const std::string session =
      "dialog-load Yardlow/DialogLayout/DefaultDialog_SaveSettings.ys\n"
      "dialog-run last\n"
      "violations\n";
  for (bool strict : {false, true}) {
    const Outcome o = Run(session, strict);
    EXPECT_EQ(o.status, strict ? 3 : 0) << o.err;
    EXPECT_NE(o.out.find("1 violations\n  dialog "), std::string::npos) << o.out;
    const std::string line = std::string(strict ? "violation: " : "warning: violation: ") + "dialog ";
    EXPECT_EQ(o.err.rfind(line, 0), 0u) << o.err;
    EXPECT_NE(o.err.find("run without a scripted user"), std::string::npos) << o.err;
  }
}

// What the script queued for a dialog, a question or a file chooser and
// nothing took is named at the end: a warning, a failure under --strict.
TEST_F(HostRunTest, AnswersNothingTookAreNamedAtTheEnd) {
  const std::string session =
      "dialog-script for Georeferencing set 9 50; ok\n"
      "alert-answer 1 2\n"
      "choose-file cancel\n";
  for (bool strict : {false, true}) {
    const Outcome o = Run(session, strict);
    EXPECT_EQ(o.status, strict ? 3 : 0) << o.err;
    for (const char* expected : {"the session ended with a dialog script for Georeferencing that no dialog took",
                                 "the session ended with 2 alert answers that no question took",
                                 "the session ended with a file chooser answer (cancel) that no chooser took"})
      EXPECT_NE(o.err.find(expected), std::string::npos) << expected << "\n" << o.err;
  }
}

// Mistakes in a line fail the run with one line on standard error, also
// without --strict.
TEST_F(HostRunTest, ALineWithAMistakeFailsTheRun) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"echo \"not closed", "error (line 1): a quote is not closed: echo \"not closed"},
      {"dialog-script set 5 \"not closed; ok", "error (line 1): a quote is not closed"},
      // Library names keep their case: the exact one is given.
      {"load YDFIXTURE", "(the module is named by its library's exact name: load ydfixture)"},
      {"scene-extrude box 0 100 0 0 100 0 100 100\nscene-texture box missing.png",
       "error (line 2): scene-texture: no picture missing.png"},
      {"root no-such-folder", "error (line 1): root: no folder"},
  };
  for (const Case& c : cases) {
    const Outcome o = Run(std::string(c.line) + "\necho after\n", false);
    EXPECT_EQ(o.status, 1) << c.line;
    EXPECT_NE(o.err.find(c.error), std::string::npos) << c.line << "\n" << o.err;
    EXPECT_EQ(o.out.find("after"), std::string::npos) << c.line;
  }
}

// A session that states its root reads its relative paths from there, from
// whichever folder it is run; the output folder given stays the one meant.
TEST_F(HostRunTest, ASessionsRootIsTakenFromTheSessionFilesFolder) {
  fs::create_directories(dir / "tree" / "lib");
  fs::copy_file(std::string(YD_PLUGIN_DIR) + "/ydfixture.so", dir / "tree" / "lib" / "fixture_copy.so");
  Write(dir / "tree" / "scripts" / "s.session", "root ..\nload lib/fixture_copy.so\nunload *\n");
  fs::create_directories(dir / "elsewhere");
  const std::string arguments = "run '" + (dir / "tree" / "scripts" / "s.session").string() + "' --plugins '" +
                                YD_PLUGIN_DIR + "' --out relative-out --strict";
  const Outcome o = Shell(arguments, dir / "elsewhere");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.out.find("loaded fixture_copy"), std::string::npos) << o.out;
  EXPECT_TRUE(fs::is_directory(dir / "elsewhere" / "relative-out"));
  // Without the root line the same path is taken from the current folder.
  Write(dir / "tree" / "scripts" / "s.session", "load lib/fixture_copy.so\n");
  EXPECT_EQ(Shell(arguments, dir / "elsewhere").status, 1);
}

// The interpreter is the installation the host was built against: a
// python3 of another installation first on PATH (a version manager's) does
// not give it its home, and with it that installation's packages.
TEST_F(HostRunTest, TheEmbeddedPythonIgnoresAnotherPython3OnThePath) {
  const fs::path other = dir / "other-python";
  const std::string lib = "python" YD_PYTHON_VERSION;
  Write(other / "bin" / "python3", "#!/bin/sh\nexit 1\n");
  fs::permissions(other / "bin" / "python3", fs::perms::owner_all);
  // Its standard library is a real one, so that an interpreter that took
  // its home from there would start without complaint.
  fs::create_directories(other / "lib");
  fs::create_directory_symlink(fs::path(YD_PYTHON_HOME) / "lib" / lib, other / "lib" / lib);
  Write(dir / "out" / "prefix.py", "import sys\nwith open('prefix.txt', 'w') as f:\n    f.write(sys.prefix)\n");
  Write(dir / "s.session", "python prefix.py\n");
  const Outcome o = Shell("run '" + (dir / "s.session").string() + "' --plugins '" + YD_PLUGIN_DIR + "' --out '" +
                              (dir / "out").string() + "' --strict",
                          {}, "PATH='" + (other / "bin").string() + "':\"$PATH\" ");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(Read(dir / "prefix.txt"), YD_PYTHON_HOME);
}

// A picture that differs is reported on standard error, with a failing exit.
TEST_F(HostRunTest, CompareReportsADifferenceOnStandardError) {
  Write(dir / "golden.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"10\" height=\"10\"/></svg>\n");
  Write(dir / "picture.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"20\" height=\"10\"/></svg>\n");
  const Outcome o = Shell("compare golden.svg picture.svg --out differences");
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
  EXPECT_EQ(o.err.rfind("differs: picture.svg", 0), 0u) << o.err;
}

}  // namespace

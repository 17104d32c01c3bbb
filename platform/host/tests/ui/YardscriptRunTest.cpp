// The script engine's Yardscript programs: control flow, routines and their
// parameters, the string functions, errors with their lines, the step
// budget, and dialogs built and run with an event handler over the headless
// UI.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/ScriptEngines.h"
#include "ydhost/UI.h"

using namespace ydhost;

namespace {

const std::string kResources = std::string(YD_TEST_DATA_DIR) + "/Resources";

// The host is built in SetUp from the test resources, and its violations are gathered in a list
// that the tests inspect themselves.
class YardscriptRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>(kResources);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  }
  UIModel& ui() { return UIModel::Of(*host); }
  // Runs a program whose procedure P leaves its result in the text r, shown
  // as the title of a dialog it builds; answers that title.
  std::string Result(const std::string& declarations, const std::string& body, std::string* error = nullptr) {
    const std::string text = "PROCEDURE P;\nVAR r : STRING; d, i, n : INTEGER; x : REAL; b : BOOLEAN;\n" +
                             declarations + "\nBEGIN\n" + body +
                             "\nd := CreateLayout(r, FALSE, 'OK', 'Cancel');\nEND;\nRUN(P);\n";
    std::string why;
    const int32_t answer = RunYardscriptProgram(*host, text, why);
    if (error) *error = why;
    // A failed run comes back as text, so a mismatch in a test prints the engine's own error
    // beside the expected result.
    if (answer != 0) return "error: " + why;
    // CreateLayout is the program's last statement, so the newest dialog carries r. It is only
    // built, never run, and needs no queued steps.
    UIDialog* d = ui().Last();
    return d ? ToUtf8(d->title) : "no dialog";
  }
  std::unique_ptr<Host> host;
  std::vector<std::string> violations;
};

// All cases run on one host and each leaves a dialog behind, which works because Result reads only
// the newest one.
TEST_F(YardscriptRunTest, ControlFlowRoutinesAndStrings) {
  struct Case {
    const char* name;
    std::string declarations;
    std::string body;
    std::string expected;
  };
  // Some results worked out: 2 + 12 - 3 gives 11, as DIV binds tighter than the minus. The WHILE
  // leaves n at 4, and REPEAT doubles it to 8, 16 and 32, testing after each pass. In the nested
  // IF, 3 passes the outer test and fails the inner one, so 'b' shows that ELSE belongs to the
  // inner IF; otherwise r would stay 'none'. The string functions give 4, bcd, 3, 65, MIX and an
  // empty text: Len counts é as one character, positions start at 1, and a Copy past the end
  // yields nothing.
  const Case cases[] = {
      {"assignment and sums", "", "n := 2 + 3 * 4 - 10 DIV 3; r := Concat('n=', n);", "n=11"},
      {"reals and Num2Str", "", "x := 7 / 2; r := Num2Str(2, x * 2);", "7.00"},
      {"IF with ELSE", "", "n := 5; IF n > 4 THEN r := 'big' ELSE r := 'small';", "big"},
      {"nested IF, the ELSE with the inner", "",
       "n := 3; r := 'none'; IF n > 1 THEN IF n > 4 THEN r := 'a' ELSE r := 'b';", "b"},
      {"FOR up and down", "",
       "r := ''; FOR i := 1 TO 3 DO r := r + Chr(48 + i); FOR i := 3 DOWNTO 1 DO r := r + Chr(64 + i);", "123CBA"},
      {"a FOR whose end is below its start runs not at all", "", "r := 'x'; FOR i := 5 TO 4 DO r := 'ran';", "x"},
      {"WHILE and REPEAT", "",
       "n := 0; WHILE n < 4 DO n := n + 1; REPEAT n := n * 2 UNTIL n > 20; r := Concat(n);", "32"},
      {"CASE with lists and ELSE", "",
       "r := ''; FOR i := 1 TO 4 DO CASE i OF 1, 2: r := r + 'a'; 3: r := r + 'b'; ELSE r := r + 'z'; END;",
       "aabz"},
      {"CASE over texts", "", "CASE 'kOK' OF 'kCancel': r := 'c'; 'kOK': r := 'o'; END;", "o"},
      {"functions with results and value parameters",
       "FUNCTION Twice(v : INTEGER) : INTEGER; BEGIN v := v * 2; Twice := v; END;",
       "n := 4; i := Twice(n); r := Concat(n, '/', i);", "4/8"},
      {"VAR parameters write back", "PROCEDURE Bump(VAR v : INTEGER; by : INTEGER); BEGIN v := v + by; END;",
       "n := 1; Bump(n, 5); Bump(n, 10); r := Concat(n);", "16"},
      {"nested routines see the outer variables",
       "PROCEDURE Outer; VAR k : INTEGER; PROCEDURE Inner; BEGIN k := k + 1; r := r + 'i'; END; "
       "BEGIN k := 0; Inner; Inner; r := Concat(r, k); END;",
       "r := ''; Outer;", "ii2"},
      {"recursion", "FUNCTION Fact(v : INTEGER) : INTEGER; BEGIN IF v <= 1 THEN Fact := 1 ELSE Fact := v * Fact(v - 1); END;",
       "r := Concat(Fact(6));", "720"},
      {"constants of the routine and the predefined ones", "CONST kTop = 7; kName = 'top';",
       "IF SetupDialogC = -12605 THEN r := Concat(kName, kTop + 1);", "top8"},
      {"string functions", "",
       "r := Concat(Len('abcé'), Copy('abcdef', 2, 3), Pos('cd', 'abcdef'), Ord('A'), UprString('mix'), "
       "Copy('ab', 5, 1));",
       "4bcd365MIX"},
      {"booleans, NOT, AND, OR", "",
       "b := NOT (1 > 2) AND ((3 = 3) OR FALSE); IF b THEN r := 'yes' ELSE r := 'no';", "yes"},
      {"quotes and comments", "", "{ a comment } r := 'it''s'; (* another *) // and one to the line's end", "it's"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Result(c.declarations, c.body), c.expected);
  }
  // GoogleTest evaluates the streamed message only when the check fails, so front() is never
  // called on an empty list.
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// Message shows its arguments, texts and numbers one after the other, in the
// message bar.
TEST_F(YardscriptRunTest, MessageShowsItsArgumentsInTheMessageBar) {
  std::string why;
  // The number is shown as plain 2, and no separators are added: the spaces in the result come
  // from the two texts.
  ASSERT_EQ(RunYardscriptProgram(*host, "PROCEDURE P;\nBEGIN\n  Message('drawing ', 2, ' reopened');\nEND;\nRUN(P);\n", why), 0)
      << why;
  EXPECT_EQ(ToUtf8(ToolMessage()), "drawing 2 reopened");
}

TEST_F(YardscriptRunTest, ErrorsNameTheirLineAndAnswerNonZero) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Lines count from 1 within the program text. Names the script wrote in mixed or lower case
  // appear in upper case in the errors, such as Frobnicate as FROBNICATE. The duplicate control
  // number 4 is checked by its line alone, since its expected text stops after the colon.
  const Case cases[] = {
      {"PROCEDURE P;\nBEGIN\n  Frobnicate(1);\nEND;\nRUN(P);", "line 3: unknown routine FROBNICATE"},
      {"PROCEDURE P;\nVAR n : INTEGER;\nBEGIN\n  n := 'text';\nEND;\nRUN(P);", "line 4: a text where integer"},
      {"PROCEDURE P;\nBEGIN\n  m := 1;\nEND;\nRUN(P);", "line 3: unknown variable M"},
      {"PROCEDURE P;\nBEGIN\n  IF 1 THEN ;\nEND;\nRUN(P);", "line 3: a condition must be TRUE or FALSE"},
      {"PROCEDURE P;\nCONST k = 1;\nBEGIN\n  k := 2;\nEND;\nRUN(P);", "line 4: the constant K is assigned"},
      {"PROCEDURE P;\nVAR n : INTEGER;\nBEGIN\n  n := 1 DIV 0;\nEND;\nRUN(P);", "line 4: division by zero"},
      {"PROCEDURE P;\nBEGIN\n  WHILE TRUE DO ;\nEND;\nRUN(P);", "line 3: the script ran past its budget"},
      {"PROCEDURE P;\nBEGIN\n  P;\nEND;\nRUN(P);", "line 3: calls nested too deeply"},
      {"PROCEDURE P;\nBEGIN\nEND;\nRUN(Q);", "line 4: RUN of an unknown procedure Q"},
      {"PROCEDURE P;\nBEGIN\n  IF TRUE THEN\nEND", "line 4: ';' expected"},
      {"PROCEDURE P;\nVAR a : ARRAY;\nBEGIN\nEND;", "line 2: unsupported type ARRAY"},
      {"PROCEDURE P(VAR v : INTEGER);\nBEGIN\nEND;\nPROCEDURE Q;\nBEGIN\n  P(1 + 2);\nEND;\nRUN(Q);",
       "line 6: argument 1 of P must be a variable"},
      {"PROCEDURE P;\nVAR d : INTEGER;\nBEGIN\n  d := CreateLayout('x', FALSE, 'OK', 'Cancel');\n"
       "  CreateCheckBox(d, 4, 'a');\n  CreateCheckBox(d, 4, 'b');\nEND;\nRUN(P);",
       "line 6: "},
      {"x := 1;", "line 1: PROCEDURE, FUNCTION or RUN expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    // The budget of 10000 steps ends the endless WHILE quickly. It must stay large enough for the
    // procedure that calls itself to reach the nesting limit first, or that case would report the
    // budget instead.
    EXPECT_NE(RunYardscriptProgram(*host, c.text, error, 10000), 0);
    // Searching backwards from position 0 can match only at the start, so this is a begins-with
    // test: the expected text may be shorter than the full error.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}

// A text function of a large layout is one IF ... ELSE IF chain of
// thousands of arms: it parses and runs as one statement. Nesting beyond
// the parser's bound is an error, not a crash.
TEST_F(YardscriptRunTest, LongElseIfChainsRunAndDeepNestingIsRefused) {
  // The arm for 0 opens the chain and the loop adds 1 to 2999, which makes 3000 arms before the
  // final ELSE. No arm ends in a semicolon, because that would close the IF before its ELSE.
  std::string chain = "FUNCTION Text(ndx : INTEGER) : STRING;\nBEGIN\n    IF ndx = 0 THEN Text := 'zero'\n";
  for (int i = 1; i < 3000; ++i)
    chain += "    ELSE IF ndx = " + std::to_string(i) + " THEN Text := 'n" + std::to_string(i) + "'\n";
  chain += "    ELSE Text := 'other';\nEND;";
  // The calls hit the first arm, the last one, one in the middle, and 3000, which no arm matches
  // and which therefore falls to 'other'.
  EXPECT_EQ(Result(chain, "r := Concat(Text(0), Text(2999), Text(1500), Text(3000));"), "zeron2999n1500other");
  std::string error;
  // Nesting is tried in two ways, since expressions and statements can each nest: first 5000
  // parentheses around a single 1, then 5000 BEGIN blocks inside one another.
  const std::string deep = "PROCEDURE P;\nVAR n : INTEGER;\nBEGIN\n  n := " + std::string(5000, '(') + "1" +
                           std::string(5000, ')') + ";\nEND;\nRUN(P);";
  EXPECT_NE(RunYardscriptProgram(*host, deep, error), 0);
  // Only the wording is looked for, anywhere in the error; the line it names is left open.
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
  std::string blocks = "PROCEDURE P;\nBEGIN\n";
  for (int i = 0; i < 5000; ++i) blocks += "BEGIN ";
  for (int i = 0; i < 5000; ++i) blocks += "END; ";
  blocks += "\nEND;\nRUN(P);";
  EXPECT_NE(RunYardscriptProgram(*host, blocks, error), 0);
  EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

// A dialog built by the script runs with its handler: the set-up event sets
// the controls, a click on the check box changes a text, and the handler
// turns a click on the push button into OK.
TEST_F(YardscriptRunTest, TheHandlerReceivesTheDialogsEvents) {
  // The handler gets the item number as a VAR parameter, so assigning 1 to it on a click of kGo is
  // what closes the dialog with OK. The script never sets clicks before adding to it, so the
  // expected count also relies on an INTEGER starting at 0.
  const std::string text =
      "PROCEDURE Test;\n"
      "CONST kCheck = 4; kText = 5; kGo = 6;\n"
      "VAR dialog, clicks : INTEGER;\n"
      "PROCEDURE Handler(VAR item : LONGINT; data : LONGINT);\n"
      "BEGIN\n"
      "  CASE item OF\n"
      "    SetupDialogC: BEGIN\n"
      "      SetBooleanItem(dialog, kCheck, TRUE);\n"
      "      SetItemText(dialog, kText, 'ready');\n"
      "    END;\n"
      "    kCheck: BEGIN clicks := clicks + 1; SetItemText(dialog, kText, Concat('clicked ', clicks)); END;\n"
      "    kGo: item := 1;\n"
      "  END;\n"
      "END;\n"
      "BEGIN\n"
      "  dialog := CreateLayout('Events', TRUE, 'OK', 'Cancel');\n"
      "  CreateCheckBox(dialog, kCheck, 'Check');\n"
      "  CreateStaticText(dialog, kText, '', 20);\n"
      "  CreatePushButton(dialog, kGo, 'Go');\n"
      "  SetFirstLayoutItem(dialog, kCheck);\n"
      "  SetBelowItem(dialog, kCheck, kText, 0, 0);\n"
      "  SetRightItem(dialog, kText, kGo, 0, 0);\n"
      "  IF RunLayoutDialog(dialog, Handler) = 1 THEN dialog := CreateLayout('after OK', FALSE, 'OK', 'Cancel');\n"
      "END;\n"
      "RUN(Test);\n";
  UIDialogScript script;
  // The steps play the user's part and must be queued before the program runs, because
  // RunLayoutDialog uses them during the run. Items 4 and 6 are the script's kCheck and kGo.
  ASSERT_TRUE(UIModel::ParseSteps("click 4; click 4; click 6", script.steps));
  ui().QueueScript(script);
  std::string error;
  EXPECT_EQ(RunYardscriptProgram(*host, text, error), 0) << error;
  // The statement after the run saw its answer.
  ASSERT_GE(ui().Dialogs().size(), 2u);
  EXPECT_EQ(ToUtf8(ui().Last()->title), "after OK");
  // The script built 'after OK' after the run, so the dialog that was run is the one before the
  // last.
  UIDialog* d = ui().Dialogs()[ui().Dialogs().size() - 2].get();
  EXPECT_EQ(d->result, 1);
  EXPECT_EQ(d->source, "yardscript");
  ASSERT_NE(d->Find(4), nullptr);
  // Set up TRUE, then two clicks of the user.
  EXPECT_TRUE(d->Find(4)->state);
  // The box starts TRUE and two clicks bring it back to TRUE, so its state alone would look the
  // same without any click. This text proves that both clicks reached the handler.
  EXPECT_EQ(ToUtf8(d->Find(5)->text), "clicked 2");
  EXPECT_EQ(d->Find(5)->placement, UIPlacement::Below);
  EXPECT_EQ(d->Find(5)->reference, 4);
  EXPECT_EQ(d->Find(6)->placement, UIPlacement::Right);
  ASSERT_FALSE(d->events.empty());
  // -12605 is the value of SetupDialogC: the set-up event comes before any click.
  EXPECT_EQ(d->events.front().code, -12605);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// The click on item 4 makes the handler address control 99, which the dialog does not have. The
// error must stop the handler, close the dialog and come out of the program run with the handler's
// line.
TEST_F(YardscriptRunTest, AnErrorInTheHandlerEndsTheDialogAndTheScript) {
  const std::string text =
      "PROCEDURE Test;\n"
      "VAR dialog : INTEGER;\n"
      "PROCEDURE Handler(VAR item : LONGINT; data : LONGINT);\n"
      "BEGIN\n"
      "  IF item = 4 THEN SetItemText(dialog, 99, 'x');\n"
      "END;\n"
      "BEGIN\n"
      "  dialog := CreateLayout('Broken', TRUE, 'OK', 'Cancel');\n"
      "  CreateCheckBox(dialog, 4, 'Check');\n"
      "  SetFirstLayoutItem(dialog, 4);\n"
      "  IF RunLayoutDialog(dialog, Handler) = 1 THEN BEGIN END;\n"
      "END;\n"
      "RUN(Test);\n";
  UIDialogScript script;
  // The ok step is there to be left unused: had the dialog gone on after the error, it would have
  // closed with 1.
  ASSERT_TRUE(UIModel::ParseSteps("click 4; ok", script.steps));
  ui().QueueScript(script);
  std::string error;
  EXPECT_NE(RunYardscriptProgram(*host, text, error), 0);
  EXPECT_EQ(error.rfind("line 5: ", 0), 0u) << error;
  ASSERT_NE(ui().Last(), nullptr);
  // The dialog ends with 2, not the 1 that OK gives, and it is closed and not left running.
  EXPECT_EQ(ui().Last()->result, 2);
  EXPECT_EQ(ui().Last()->state, UIDialogState::Closed);
  violations.clear();  // the missing control was one
}

}  // namespace

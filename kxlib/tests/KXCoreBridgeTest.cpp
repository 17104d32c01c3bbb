// The KX core library's routines through the host: missing (nothing offers
// them), then with the stand-in kxcore loaded, confirming and cancelling as
// its answer queues say; every call's table compared in the module's call log.
#include <memory>
#include <sstream>

#include "KXTest.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "kx/kxalerts.h"
#include "kx/kxcorebridge.h"
#include "kx/kxobjectarray.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxpiotable.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"
#include "kx/kxsymbolchooser.h"
#include "kx/kxtipdialog.h"
#include "ydhost/Document.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

using ydhost::Object;
using ydhost::ObjectId;

// The tests share one host and one alert list, which grows through a test; routine calls land in
// the module's own log instead. session stays null until LoadCore runs, and Answer and Calls use
// it unchecked, so a test that wants either must load first. Tests that skip LoadCore see the
// missing-library behaviour.
class KXCoreTest : public KXTest {
 protected:
  // The session was built on host and out, so it has to go while both still exist.
  ~KXCoreTest() override { session.reset(); }

  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // ASSERT_EQ leaves just this helper on failure; the calling test carries on, with the module's
  // output shown in the failure message.
  void LoadCore() {
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    ASSERT_EQ(session->RunLine("load kxcore"), 0) << out.str();
  }
  // A line holds the routine's name, yes or no, and then edits made to the call's table:
  // argN=value sets an entry, while int@, byte@ and text@ with an offset write into the record
  // passed. A line that cannot be parsed fails here, but an edit that does not fit is refused
  // later, at the call.
  void Answer(const std::string& line) {
    ASSERT_EQ(session->RunLine("kxcore-answer " + line), 0) << session->lastError;
  }
  // The calls since the last look, one a line.
  std::string Calls() {
    // Emptied first so that earlier command output does not get mixed into the listing. The clear
    // argument drops the listed calls, so the next look starts from nothing.
    out.str("");
    EXPECT_EQ(session->RunLine("kxcore-calls clear"), 0);
    return out.str();
  }
  // Text 0 is the message and 1 the advice; for a question 2 and 3 are the buttons. Both lookups
  // use at(), so a missing alert or text throws instead of reading past the end.
  std::string AlertText(size_t i, size_t text = 0) { return ydhost::ToUtf8(Alerts().at(i).texts.at(text)); }
  // A plug-in object of the universal name in the active layer.
  KDObjectHandle Pio(const std::u16string& name, bool selected) {
    ydhost::Document& doc = host.Doc();
    // The format is looked up before it is made, so several objects of one name share a single
    // definition, as the tests that count by kind need.
    ObjectId format = doc.FindNamed(name);
    if (!format) {
      Object& f = doc.NewResource(ydhost::kFormatNode, name);
      // This mark is what tells the definition of a plug-in type from a plain record format such
      // as "Plain" further down.
      ydhost::Own(f.format).parametric = true;
      format = f.id;
    }
    // Creating an object can move the others: ids, not references.
    ObjectId object = doc.NewObject(ydhost::kParametricNode).id;
    // The definition ties the object to its type, and through the format's name to a KX object id.
    doc.Change(object).selected = selected;
    doc.Change(object).definition = format;
    // A new object starts out linked into the drawing, so the record is unlinked before it is hung
    // into the object's auxiliary list. Left where it was, it would sit among the drawing's
    // objects and not be found as the object's record.
    ObjectId record = doc.NewObject(ydhost::kRecordNode).id;
    doc.Unlink(record);
    doc.LinkAtEnd(record, object, ydhost::ListKind::Aux);
    // Object and record point to the same format; the search for the parametric record returns
    // exactly this pair of record and format.
    doc.Change(record).definition = format;
    return ydhost::Document::HandleOf(object);
  }

  // Takes the session's output and is read by Calls. Declared before session, so it is destroyed
  // after it.
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
};

TEST_F(KXCoreTest, WithoutTheLibraryEveryRoutineReportsItMissingAndAnswersItsFailureValue) {
  // The start values are the opposite of what is expected, so a routine that left its outputs
  // alone would fail the checks.
  int32_t value = 5;
  bool found = true;
  kx_get_variable_long(gHostCallBack, 7, value, found);
  EXPECT_EQ(value, -9876);
  EXPECT_FALSE(found);
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(AlertText(0), "The routine KX_GetVariableLong of the KX core library could not be run.");
  EXPECT_NE(AlertText(0, 1).find("installed in the folder"), std::string::npos);

  // The dialogs that let their callers go on answer true with the values passed.
  int32_t style = 3;
  EXPECT_TRUE(kx_font_style_dialog(gHostCallBack, 1, TXString("help"), style));
  EXPECT_EQ(style, 3);
  int16_t thickness = 0;
  EXPECT_TRUE(kx_line_thickness_dialog(gHostCallBack, 12, thickness));
  // The 12 passed in comes back in place of the 0, so a caller that goes on works with its own
  // value.
  EXPECT_EQ(thickness, 12);
  EXPECT_TRUE(kx_scale_threshold_dialog(gHostCallBack));

  // The alarm's copy is not written back.
  kx_alarm_dialog_par alarm;
  alarm.set(TXString("T"), TXString("Text"), TXString("B1"), TXString("B2"), 0);
  // The check box is what sends the alarm to the library. Without it the host's alert would serve
  // and the missing library would not show.
  alarm.set_with_check(true);
  EXPECT_TRUE(kx_alarm_dialog(gHostCallBack, &alarm));
  EXPECT_EQ(Utf8(alarm.m_text), "Text");

  kx_yes_no_always_par question;
  // A failed question is neither a yes nor an always, but yes_or_failed gives true, for callers
  // that go on when the question could not be put.
  EXPECT_FALSE(question.show(gHostCallBack));
  EXPECT_TRUE(question.failed());
  EXPECT_TRUE(question.yes_or_failed());
  EXPECT_FALSE(question.always());

  kx_tipp_dialog_par tip;
  EXPECT_FALSE(tip.show(gHostCallBack));
  EXPECT_TRUE(tip.failed());
  EXPECT_FALSE(tip.answer());

  // The special units dialog names no routine and has its own text; the
  // origin name has text 13.
  size_t before = Alerts().size();
  EXPECT_FALSE(kx_special_units_dialog(gHostCallBack));
  ASSERT_EQ(Alerts().size(), before + 1);
  EXPECT_EQ(AlertText(before), "The special units dialog of the KX core library could not be opened.");
  TXString origin("kept");
  // The text passed in survives the failure, unlike the numbered variable above, which is
  // overwritten with -9876.
  EXPECT_FALSE(kx_get_current_origin_name(origin));
  EXPECT_EQ(Utf8(origin), "kept");
  EXPECT_EQ(AlertText(before + 1), "The name of the current origin could not be read from the KX core library.");
  // A text number below 1 shows text 2.
  kx_show_missing_library_message(gHostCallBack, TXString("KX_Other"), -1);
  EXPECT_EQ(AlertText(before + 2), "The routine KX_Other of the KX core library could not be run.");

  // The manager and the debug menu say nothing.
  before = Alerts().size();
  EXPECT_FALSE(kx_klassen_ebenen_manager());
  kx_enable_debug_menu();
  EXPECT_EQ(Alerts().size(), before);
}

TEST_F(KXCoreTest, TheHostsOwnAlertServesWhenNoCheckBoxIsAsked) {
  // The library is loaded on purpose: the host's alert is then a choice made by the routine and
  // not the result of a missing library. The empty call log further down confirms it.
  LoadCore();
  kx_alarm_dialog_par alarm;
  // The literal holds a backslash followed by an n, two characters, not a line break. The routine
  // splits there: the first part becomes the text, the rest the advice.
  alarm.set(TXString(), TXString("Only this\\nand the advice"), TXString("OK"), TXString(), 0);
  EXPECT_TRUE(kx_alarm_dialog(gHostCallBack, &alarm));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].kind, "inform");
  EXPECT_EQ(AlertText(0), "Only this");
  EXPECT_EQ(AlertText(0, 1), "and the advice");

  // With a second button: a question, true only for the first.
  alarm.set(TXString(), TXString("Go on?"), TXString("Go"), TXString("Stop"), 0);
  // Queued answers are used up in order, 1 for the first button and 2 for the second. The two
  // questions become alerts 1 and 2, so the message dialogs below start at 3.
  UI().QueueAnswer(1);
  EXPECT_TRUE(kx_alarm_dialog(gHostCallBack, &alarm));
  UI().QueueAnswer(2);
  EXPECT_FALSE(kx_alarm_dialog(gHostCallBack, &alarm));
  EXPECT_EQ(AlertText(1, 2), "Go");
  EXPECT_EQ(AlertText(1, 3), "Stop");

  // Kinds 1 and 2 of the message dialog too; kind 3 goes to the library.
  kx_message_dialog(gHostCallBack, 2, TXString("a"), TXString("b"), TXString("c"), TXString("d"), TXString("e"));
  EXPECT_EQ(AlertText(3), "b");
  EXPECT_EQ(AlertText(3, 1), "c");
  kx_message_dialog(gHostCallBack, 1, TXString("a"), TXString("b"), TXString("c"), TXString("d"), TXString("e"));
  EXPECT_EQ(AlertText(4, 1), "");
  // Checked before the kind 3 call, so the empty log covers all the alerts so far. Afterwards the
  // log holds that one call, its five texts passed through in order.
  EXPECT_EQ(Calls(), "");
  kx_message_dialog(gHostCallBack, 3, TXString("a"), TXString("b"), TXString("c"), TXString("d"), TXString("e"));
  EXPECT_EQ(Calls(), "KX_MessageDialog 0=3 1=\"a\" 2=\"b\" 3=\"c\" 4=\"d\" 5=\"e\"\n");
}

TEST_F(KXCoreTest, ConfirmingAndCancellingComeFromTheQueuesAndEditTheRecords) {
  LoadCore();
  // The generic alert with a check box goes to the library, which ticks it.
  Answer("KX_AlarmDialog yes int@284=3");
  bool check = false;
  EXPECT_TRUE(kx_generic_alert(gHostCallBack, TXString("Title"), TXString("Delete?"), true, &check));
  EXPECT_TRUE(check);
  // Swapped: generic text 2 ("No") on the first button; confirming it is no.
  Answer("KX_AlarmDialog yes");
  EXPECT_FALSE(kx_generic_alert_swapped(gHostCallBack, TXString("Title"), TXString("Keep?"), true, &check));
  // With the buttons swapped, cancelling lands on "Yes", so no from the library is true for the
  // caller.
  Answer("KX_AlarmDialog no");
  EXPECT_TRUE(kx_generic_alert_swapped(gHostCallBack, TXString("Title"), TXString("Keep?"), true, &check));
  // The second entry points answer as the full forms do.
  Answer("KX_AlarmDialog yes");
  EXPECT_FALSE(kx_generic_alert_swapped_2(gHostCallBack, TXString("Title"), TXString("Twin?"), TXString(), true,
                                          &check));
  Answer("KX_AlarmDialog no");
  EXPECT_FALSE(kx_generic_alert_2(gHostCallBack, TXString("Title"), TXString("Twin?"), TXString(), true, &check));
  Answer("KX_AlarmDialog yes int@284=3");
  check = false;
  // Hides the fixture's stream of the same name for the rest of this test. Answer and Calls are
  // members and go on using the stream.
  int16_t out = 0;
  EXPECT_TRUE(kx_alarm_check_2(gHostCallBack, TXString("Title"), TXString("Twin?"), TXString("A"), TXString("B"), 0,
                               &out, true, &check));
  EXPECT_TRUE(check);
  // It started at 0, so the -1 was written by the call.
  EXPECT_EQ(out, -1);

  // Yes, no or always.
  Answer("KX_YesNoAlwaysdialog yes byte@741=1");
  kx_yes_no_always_par question;
  question.set_texts(TXString("Replace?"), TXString());
  EXPECT_TRUE(question.show(gHostCallBack));
  EXPECT_TRUE(question.always());
  EXPECT_EQ(question.button(), 1);
  Answer("KX_YesNoAlwaysdialog no");
  // The record is used again, so init clears the previous answer, the always mark included, before
  // the texts are set anew.
  question.init();
  question.set_texts(TXString("Replace?"), TXString());
  EXPECT_FALSE(question.show(gHostCallBack));
  // failed() is true after a plain no as well as after a missing library, so it cannot tell the
  // two apart.
  EXPECT_TRUE(question.failed());
  EXPECT_FALSE(question.always());

  // The chooser writes the chosen name back.
  host.Doc().NewLayer(u"Bench");
  Answer("KX_Sym12Dialog yes text@8=Bench");
  KDObjectHandle chosen = kx_choose_symbol(gHostCallBack, 3, TXString());
  EXPECT_EQ(chosen, JD_GetNamedObject(gHostCallBack, TXString("Bench")));
  // The same name is queued with a no: a cancelled dialog gives null even though the name would
  // resolve.
  Answer("KX_Sym12Dialog no text@8=Bench");
  EXPECT_EQ(kx_choose_symbol(gHostCallBack), nullptr);

  // Naming and placing: the named container, else the host's fallback (the
  // active layer here); both through the wide interface.
  KDObjectHandle side = JD_GetNamedObject(gHostCallBack, TXString("Bench"));
  KDObjectHandle active = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle locus = gSDK->CreateLocus(WorldPt{0, 0});
  ASSERT_NE(locus, nullptr);
  // Taken just before the placing calls, so the checks below compare differences and are not
  // disturbed by calls the setup made.
  const size_t named = host.Log().Count("ISDK::SetObjectName"), placed = host.Log().Count("ISDK::AddObjectToContainer");
  // Offset 8 takes the object's new name and offset 64 the name of its container. "Nowhere" in the
  // second round matches no object, which brings in the fallback.
  Answer("KX_Sym12Dialog yes text@8=Marker text@64=Bench");
  kx_sym12_dialog_par place;
  EXPECT_TRUE(kx_name_and_place(place, gHostCallBack, locus));
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Marker")), locus);
  EXPECT_EQ(gSDK->GetParentObject(locus), side);
  Answer("KX_Sym12Dialog yes text@8=Marker2 text@64=Nowhere");
  // The same record goes in again without init; the texts from the new answer replace the earlier
  // ones.
  EXPECT_TRUE(kx_name_and_place(place, gHostCallBack, locus));
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Marker2")), locus);
  EXPECT_EQ(gSDK->GetParentObject(locus), active);
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectName"), named + 2);
  EXPECT_EQ(host.Log().Count("ISDK::AddObjectToContainer"), placed + 2);
  Answer("KX_Sym12Dialog no text@8=Marker3");
  EXPECT_FALSE(kx_name_and_place(place, gHostCallBack, locus));
  // After the cancel the object keeps the name of the round before; "Marker3" is not applied.
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Marker2")), locus);
  // A null object is turned down before the dialog opens: the log below has three placing calls,
  // not four.
  EXPECT_FALSE(kx_name_and_place(place, gHostCallBack, nullptr));

  // Entries read back: out integers and texts.
  Answer("KX_LineThicknessDialog yes arg0=25");
  int16_t thickness = 0;
  EXPECT_TRUE(kx_line_thickness_dialog(gHostCallBack, 12, thickness));
  EXPECT_EQ(thickness, 25);
  // The 30 queued with a no is dropped and the 12 passed in is returned, not the 25 of the
  // confirmed call before.
  Answer("KX_LineThicknessDialog no arg0=30");
  EXPECT_FALSE(kx_line_thickness_dialog(gHostCallBack, 12, thickness));
  EXPECT_EQ(thickness, 12);
  // The quotes keep the value with its space together as one edit. The entries 2 and 3 edited here
  // are the texts returned in a and b.
  Answer("KX_GetRecordField yes arg2=Width \"arg3=2 m\"");
  TXString a("a"), b("b");
  EXPECT_TRUE(kx_get_record_field(gHostCallBack, TXString("Rail.Width"), true, true, a, b));
  EXPECT_EQ(Utf8(a), "Width");
  EXPECT_EQ(Utf8(b), "2 m");

  // An entry marked & is logged with its value on the way in: both thickness calls show &12,
  // though the first one returned 25. The verdict after the arrow is the library's, so a swapped
  // alert logged as yes was false for its caller.
  EXPECT_EQ(Calls(),
            "KX_AlarmDialog 0=3 1=record 2=flag text=\"Delete?\" -> yes\n"
            "KX_AlarmDialog 0=3 1=record 2=flag text=\"Keep?\" -> yes\n"
            "KX_AlarmDialog 0=3 1=record 2=flag text=\"Keep?\" -> no\n"
            "KX_AlarmDialog 0=3 1=record 2=flag text=\"Twin?\" -> yes\n"
            "KX_AlarmDialog 0=3 1=record 2=flag text=\"Twin?\" -> no\n"
            "KX_AlarmDialog 0=3 1=record 2=flag text=\"Twin?\" -> yes\n"
            "KX_YesNoAlwaysdialog 0=3 1=record 2=flag text=\"Replace?\" -> yes\n"
            "KX_YesNoAlwaysdialog 0=3 1=record 2=flag text=\"Replace?\" -> no\n"
            "KX_Sym12Dialog 0=4 1=2 2=record 3=flag -> yes\n"
            "KX_Sym12Dialog 0=4 1=2 2=record 3=flag -> no\n"
            "KX_Sym12Dialog 0=4 1=4 2=record 3=flag -> yes\n"
            "KX_Sym12Dialog 0=4 1=4 2=record 3=flag -> yes\n"
            "KX_Sym12Dialog 0=4 1=4 2=record 3=flag -> no\n"
            "KX_LineThicknessDialog 0=&12 1=flag -> yes\n"
            "KX_LineThicknessDialog 0=&12 1=flag -> no\n"
            "KX_GetRecordField 0=\"Rail.Width\" 1=3 2=&\"a\" 3=&\"b\" 4=flag -> yes\n");
}

// The chooser record's three readers of its kind: the two kind tables, and
// the kind with its low byte cleared plus 1 for kinds 1 and 4.
TEST(KXSym12Record, TheKindGivesTheCallersCodes) {
  // One expected result per kind; bit4 is the record's flag 4, which matters to the second code.
  struct Row {
    int16_t kind;
    bool bit4;
    int32_t first, second, kindCode;
  };
  // Kind 4 appears twice because flag 4 moves its second code from 17 to 31 and leaves the rest
  // alone. Kinds 0 and 5 are in neither table and give -1 and 18. Kind 0x101 has a low byte of 1
  // but is compared whole: it gets the same defaults, and its kind code is 0x100 without the added
  // 1.
  const Row rows[] = {
      {1, false, 31, 17, 1},    {2, false, 36, 18, 0},     {3, false, 37, 17, 0},
      {4, false, 38, 17, 1},    {4, true, 38, 31, 1},      {5, false, -1, 18, 0},
      {0, false, -1, 18, 0},    {0x101, false, -1, 18, 0x100},
  };
  for (const Row& r : rows) {
    kx_sym12_dialog_par record;
    record.set_kind(r.kind);
    record.set_flag(4, r.bit4);
    EXPECT_EQ(record.first_code(), r.first) << "kind " << r.kind;
    EXPECT_EQ(record.second_code(), r.second) << "kind " << r.kind << " bit 4 " << r.bit4;
    EXPECT_EQ(record.kind_code(), r.kindCode) << "kind " << r.kind;
    EXPECT_EQ(record.is_kind_2(), r.kind == 2) << "kind " << r.kind;
  }
}

TEST_F(KXCoreTest, TheLibraryKeepsItsNumberedVariables) {
  LoadCore();
  // Both flags start opposite to the first expected result, so each call must really write them.
  bool done = false, found = true;
  int32_t value = 0;
  // Number 8 has not been set yet; an unset variable reads as not found, with the same -9876 that
  // a missing library gives.
  kx_get_variable_long(gHostCallBack, 8, value, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(value, -9876);
  kx_set_variable_long(gHostCallBack, 8, 42, done);
  EXPECT_TRUE(done);
  kx_get_variable_long(gHostCallBack, 8, value, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(value, 42);
  TXString text("old");
  // 300 characters go in and 255 come back. The log below still shows all 300, so the text is not
  // cut on its way into the library.
  kx_set_variable_str255(gHostCallBack, 8, TXString(std::string(300, 'x')), done);
  kx_get_variable_str255(gHostCallBack, 8, text, found);
  EXPECT_TRUE(found);
  EXPECT_EQ(text.GetLength(), 255u);
  // A queued refusal wins over the store.
  Answer("KX_GetVariableLong no");
  // The store still holds 42, yet the refusal leaves -9876 in value and not the stored or the
  // previous number.
  kx_get_variable_long(gHostCallBack, 8, value, found);
  EXPECT_FALSE(found);
  EXPECT_EQ(value, -9876);
  // The reads show what each output held at the call: -9876 and an empty text, even where value
  // was 42 and text was "old". The outputs are reset before the library is asked, which is why a
  // refusal leaves the failure value.
  EXPECT_EQ(Calls(),
            "KX_GetVariableLong 0=8 1=&-9876 2=flag -> no\n"
            "KX_SetVariableLong 0=8 1=42 2=flag -> yes\n"
            "KX_GetVariableLong 0=8 1=&-9876 2=flag -> yes\n"
            "KX_SetVariableStr255 0=8 1=\"" + std::string(300, 'x') + "\" 2=flag -> yes\n"
            "KX_GetVariableStr255 0=8 1=&\"\" 2=flag -> yes\n"
            "KX_GetVariableLong 0=8 1=&-9876 2=flag -> no\n");
}

TEST_F(KXCoreTest, AnUnqueuedDialogAsksTheScriptedUserAndStrictModeReportsAMissingAnswer) {
  LoadCore();
  kx_tipp_dialog_par tip;
  tip.set_texts(TXString("A tip"), TXString());
  // This is the host's queue of button presses, not the library's answer queue. The library finds
  // no answer of its own and puts the question to the user, under the routine's name and the
  // record's text.
  UI().QueueAnswer(1);
  EXPECT_TRUE(tip.show(gHostCallBack));
  EXPECT_EQ(AlertText(0), "KX_Tippdialog: A tip");

  std::vector<std::string> seen;
  // With a handler set, the missing answer is reported as a violation and collected here; the call
  // itself then counts as a no.
  host.SetViolationHandler([&](const std::string& what) { seen.push_back(what); });
  // init also drops the text, which is why the second logged call has none.
  tip.init();
  EXPECT_FALSE(tip.show(gHostCallBack));
  EXPECT_TRUE(tip.failed());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen[0].find("KX_Tippdialog"), std::string::npos);
  // The mark (asked) sets answers from the user apart from those taken from the library's queue.
  EXPECT_EQ(Calls(), "KX_Tippdialog 0=5 1=record 2=flag text=\"A tip\" -> yes (asked)\n"
                     "KX_Tippdialog 0=5 1=record 2=flag -> no (asked)\n");
}

TEST_F(KXCoreTest, RecordEditsOutsideTheRecordOrOnTheWrongEntryAreRefused) {
  LoadCore();
  // Neither a verdict other than yes or no nor an unknown kind of edit gets into the queue; the
  // command itself fails.
  EXPECT_NE(session->RunLine("kxcore-answer KX_AlarmDialog maybe"), 0);
  EXPECT_NE(session->RunLine("kxcore-answer KX_AlarmDialog yes size=3"), 0);
  // Parsed, but refused at the call; the edit inside the record is made.
  Answer("KX_AlarmDialog yes text@9=x text@408=x byte@407=1 arg1=5");
  kx_alarm_dialog_par alarm;
  // Needed to reach the library at all, since an alarm without a check box is shown by the host.
  alarm.set_with_check(true);
  // Refused edits do not change the verdict: the yes still counts. Byte 407 is the last one of the
  // record and lands in m_zero[7], while offset 408 is already outside.
  EXPECT_TRUE(kx_alarm_dialog(gHostCallBack, &alarm));
  EXPECT_EQ(alarm.m_zero[7], 1);
  std::string calls = Calls();
  EXPECT_NE(calls.find("edit refused: a text at offset 9"), std::string::npos) << calls;
  EXPECT_NE(calls.find("edit refused: offset 408 outside the record"), std::string::npos) << calls;
  // Entry 1 is the record itself, so it cannot be set to a number the way an integer entry can.
  EXPECT_NE(calls.find("edit refused: entry 1 of type 36"), std::string::npos) << calls;
}

TEST_F(KXCoreTest, TheVersionQuestionIsOnlyAskedForPluginObjects) {
  LoadCore();
  KDObjectHandle window = Pio(u"Window KX", false);
  Answer("KX_IsLatestVersionOfPIO yes");
  // This form passes 3 as the version, as the logged entry 1 shows.
  EXPECT_TRUE(kx_is_latest_version_of_pio_3(gHostCallBack, window));
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  // The layer is turned down before the library is called, without an alert: the log keeps its
  // single line.
  EXPECT_FALSE(kx_is_latest_version_of_pio(gHostCallBack, layer, 3));
  EXPECT_EQ(Calls(), "KX_IsLatestVersionOfPIO 0=object 1=3 2=flag -> yes\n");
  EXPECT_TRUE(Alerts().empty());
}

// ---- the question about every selected object of one kind ----

TEST_F(KXCoreTest, TheSelectionQuestionCountsObjectsOfItsKind) {
  LoadCore();
  kx_selection_question q;
  q.set_kx_object_id(3);  // "Window KX"
  // One object out of three counts: the door is of another kind and the last window is not
  // selected.
  KDObjectHandle one = Pio(u"Window KX", true);
  Pio(u"Door KX", true);
  Pio(u"Window KX", false);
  q.ask(gHostCallBack);
  EXPECT_EQ(q.m_count, 1);
  // With a single object there is nothing to ask: the change applies, but not to all, and no alert
  // appears.
  EXPECT_TRUE(q.apply());
  EXPECT_FALSE(q.apply_to_all());
  EXPECT_TRUE(Alerts().empty());

  // The current object counts once even when it is not selected.
  KDObjectHandle current = Pio(u"Window KX", false);
  // The selected window and the unselected current one make 2. When the current object is the
  // selected one, as set next, it is not counted twice and the result is 1.
  q.set_current(current);
  EXPECT_EQ(q.count(), 2);
  q.set_current(one);
  // Asked through the wide interface, not the numbered routines.
  const auto& log = host.Log();
  // The earlier counts have already raised these numbers, so they are read right before the one
  // call being measured.
  const size_t wide = log.Count("ISDK::GetSelectionCount") + log.Count("ISDK::ForEachObject"),
               selected = log.Count("ISDK::IsObjectSelected"),
               numbered = log.Count("JD_GetSelectionCount") + log.Count("JD_ForEachObject") +
                          log.Count("JD_IsObjectSelected");
  EXPECT_EQ(q.count(), 1);
  EXPECT_EQ(log.Count("ISDK::GetSelectionCount") + log.Count("ISDK::ForEachObject"), wide + 2);
  EXPECT_GE(log.Count("ISDK::IsObjectSelected"), selected + 2);
  EXPECT_EQ(log.Count("JD_GetSelectionCount") + log.Count("JD_ForEachObject") + log.Count("JD_IsObjectSelected"),
            numbered);

  Pio(u"Window KX", true);
  Pio(u"Window KX", true);
  // Without a current object the count is the selection alone: the first window and the two just
  // added make 3, enough to ask.
  q.set_current(nullptr);
  UI().QueueAnswer(1);
  q.ask(gHostCallBack);
  EXPECT_EQ(q.m_count, 3);
  EXPECT_TRUE(q.apply_to_all());
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(AlertText(0), "Apply the change to all 3 selected Windows?");
  EXPECT_EQ(AlertText(0, 2), "Yes");
  UI().QueueAnswer(2);
  q.ask(gHostCallBack);
  // A no declines the whole change, so apply is false as well, not just apply_to_all.
  EXPECT_FALSE(q.apply_to_all());
  EXPECT_FALSE(q.apply());
}

// The generic alert's two button texts, whatever the outputs held before.
TEST_F(KXCoreTest, TheGenericAlertTextsAreTheFirstTwoEntriesOfTheirFile) {
  TXString one("stale"), two("stale");
  kx_get_generic_alert_texts(gHostCallBack, one, two);
  EXPECT_EQ(Utf8(one), "Yes");
  EXPECT_EQ(Utf8(two), "No");
}

// A message record shows its first entry, and in mode 0 its second as the
// advice: as an error (kind 0) or a plain alert (kind 1); mode 1 hands the
// text to one of the host's two one-text messages. Without entries the
// record shows the not-found text of its empty first entry.
TEST_F(KXCoreTest, MessageRecordsShowTheirEntriesByModeAndKind) {
  // The first two entries of this file read "Yes" and "No", which the cases expect as text and
  // advice.
  const TXString file("RUZovededIzedodizu1/Strings/14526 kKXGenericAlertDialogStrings.ydstrings");
  TXString none;
  // The expected text for a record without entries is fetched from the routine itself; it must be
  // ready before the table below copies it.
  kx_string_not_found_text(TXString(), TXString(), none);
  // alert and flag are what the host records: in mode 1 the kind shows as the flag, 511 for kind 0
  // and 510 for kind 1, and in mode 0 as error or inform.
  struct Case {
    int16_t mode, kind, entries;
    const char* alert;
    int32_t flag;
    std::string text, advice;
  };
  const Case cases[] = {
      {0, 0, 2, "error", 0, "Yes", "No"},   {0, 1, 2, "inform", 0, "Yes", "No"},
      {0, 1, 1, "inform", 0, "Yes", ""},    {1, 0, 2, "notice", 511, "Yes", ""},
      {1, 1, 2, "notice", 510, "Yes", ""},  {0, 1, 0, "inform", 0, Utf8(none), ""},
  };
  for (const Case& c : cases) {
    // Names the case as mode, kind and entries in a failure message, since the checks are the same
    // for all of them.
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.kind) + " " + std::to_string(c.entries));
    const size_t before = Alerts().size();
    kx_message_par message;
    if (c.entries > 0) message.add(file, 1);
    if (c.entries > 1) message.add(file, 2);
    message.set_mode(c.mode);
    message.set_kind(c.kind);
    message.show(gHostCallBack);
    ASSERT_EQ(Alerts().size(), before + 1);
    EXPECT_EQ(Alerts().back().kind, c.alert);
    EXPECT_EQ(Alerts().back().flag, c.flag);
    EXPECT_EQ(AlertText(before), c.text);
    // An alert may carry a single text, and asking it for the advice would throw.
    if (Alerts().back().texts.size() > 1) EXPECT_EQ(AlertText(before, 1), c.advice);
  }
  // A reused record: reset keeps mode and kind, init brings both back to 0.
  kx_message_par reused;
  reused.set_mode(1);
  reused.set_kind(1);
  reused.add(file, 1);
  reused.reset();
  EXPECT_EQ(reused.m_count, 0);
  reused.add(file, 1);
  reused.show(gHostCallBack);
  // Flag 510 takes both mode 1 and kind 1, so neither was lost in the reset. After init the same
  // entry comes out as "error", which is mode 0 with kind 0.
  EXPECT_EQ(Alerts().back().flag, 510);
  reused.init();
  EXPECT_EQ(reused.m_count, 0);
  reused.add(file, 1);
  reused.show(gHostCallBack);
  EXPECT_EQ(Alerts().back().kind, "error");
}

// ---- the retirement warning ----

TEST(KXRetirement, TheTipNumberHashesTheUniversalName) {
  // The expected numbers add up as follows: a key of up to three characters gives 100000, a longer
  // one 100000 plus its length plus weighted letter values of what follows the third character,
  // taken in pairs from both ends. For "abcdef" d, e, f are 3, 4, 5: 100006 + 5*1 + 3*102 =
  // 100317, the middle value left out. In "abcd" the single value has no partner, so 100004
  // remains. Case does not matter.
  struct Case {
    const char* key;
    int32_t number;
  } cases[] = {{"", 100000}, {"abc", 100000}, {"abcd", 100004}, {"abcdef", 100317}, {"ABCDEF", 100317}};
  for (const Case& c : cases) EXPECT_EQ(kx_retirement_tip_number(TXString(c.key)), c.number) << c.key;
  // Eight values: after four pairs the weight doubles (not used further).
  // v = 0..7 for "xyzabcdefgh": h = 100011 + 7*1 + 0*102 + 6*139 + 1*240 + 5*277 + 2*378 + 4*415 + 3*516.
  EXPECT_EQ(kx_retirement_tip_number(TXString("xyzabcdefgh")), 100011 + 7 + 0 + 6 * 139 + 240 + 5 * 277 + 2 * 378 + 4 * 415 + 3 * 516);
}

TEST_F(KXCoreTest, TheRetirementWarningTellsTheLevelAndTheLink) {
  // key finds the level and the link, while display is the name put into the text. The names end
  // in an ellipsis, as one character or as three dots, which the warning strips; "Legend." keeps
  // its own dot. Levels 4 and 0 both end in the unknown-level advice.
  struct Case {
    const char* key;
    const char* display;
    int32_t level;
    const char* text;
    const char* advice;
    const char* link;
  } cases[] = {
      {"Taperextrude", "Taper Extrude\u2026", 1, "The object \"Taper Extrude\" will be retired in a coming version.",
       "It can still be used, but new projects should do without it.", ""},
      {"Pathextrude", "Path Extrude...", 3, "The object \"Path Extrude\" will be retired in a coming version.",
       "It will be removed in the next version. Click the button for more information.",
       "https://help.example.invalid/retired/pathextrude"},
      {"Legend KX", "Legend.\u2026", 4, "The object \"Legend.\" will be retired in a coming version.",
       "error: unknown level", ""},
      {"Unknown KX", "Other", 0, "The object \"Other\" will be retired in a coming version.", "error: unknown level",
       ""},
  };
  for (const Case& c : cases) {
    kx_tipp_dialog_par tip;
    tip.set_key(TXString(c.key));
    tip.set_display_name(TXString(c.display));
    // Filled beforehand to show that the warning clears the third text.
    tip.m_text3 = TXString("stale");
    kx_retirement_warning(tip);
    // The number comes from the key, so a translated or changed display name does not alter it.
    EXPECT_EQ(tip.m_tip_number, kx_retirement_tip_number(TXString(c.key)));
    EXPECT_EQ(tip.m_ints[0], c.level) << c.key;
    EXPECT_EQ(Utf8(tip.m_text), c.text) << c.key;
    EXPECT_EQ(Utf8(tip.m_advice), c.advice) << c.key;
    EXPECT_EQ(Utf8(tip.m_link), c.link) << c.key;
    EXPECT_TRUE(tip.m_text3.IsEmpty());
  }
  // Shown through the core library, which confirms it.
  LoadCore();
  Answer("KX_Tippdialog yes byte@912=1");
  kx_tipp_dialog_par tip;
  tip.set_key(TXString("Pathextrude"));
  tip.set_display_name(TXString("Path Extrude"));
  kx_retirement_warning(tip);
  // The empty texts passed here do not replace what the warning wrote: the log shows the full
  // retirement sentence, and the link is still there afterwards.
  EXPECT_TRUE(tip.show_linked(TXString("Path Extrude"), TXString(), TXString()));
  EXPECT_TRUE(tip.has_link());
  EXPECT_TRUE(tip.answer());
  EXPECT_EQ(Calls(),
            "KX_Tippdialog 0=5 1=record 2=flag text=\"The object \"Path Extrude\" will be retired in a coming "
            "version.\" -> yes\n");
}

// ---- the KX object table ----

TEST(KXPioTable, IdsNameTheirTypesAndUnknownIdsAFormat) {
  TXString name("earlier");
  kx_get_pio_universal_name(39, name);
  EXPECT_EQ(Utf8(name), "balustrade");
  TXString a, b;
  // Ids 16 and 26 share one name, so a name does not always lead back to the id it came from.
  kx_get_pio_universal_name(16, a);
  kx_get_pio_universal_name(26, b);
  EXPECT_EQ(Utf8(a), "Break Opening KX");
  EXPECT_EQ(Utf8(a), Utf8(b));
  // 0, -3 and 46 lie outside the table and 21 is a gap within it. The ends 1 and 45 are checked
  // below.
  for (int32_t id : {0, 21, 46, -3}) {
    kx_get_pio_universal_name(id, name);
    EXPECT_EQ(Utf8(name), "???Unknown PIO-ID " + std::to_string(id) + "???");
  }
  kx_get_kx_pio_universal_name(gHostCallBack, 0, name);
  EXPECT_TRUE(name.IsEmpty());
  kx_get_pio_universal_name(45, name);
  EXPECT_EQ(Utf8(name), "Ramp KX");
  kx_get_pio_universal_name(1, name);
  EXPECT_EQ(Utf8(name), "Taperextrude");
}

TEST_F(KXCoreTest, TheKXObjectIdAsSubtype) {
  int16_t subtype = 0;
  KDObjectHandle door = Pio(u"Door KX", false);
  // 86 is returned for each plug-in object here. The last argument decides whether subtype carries
  // the KX object id, 4 for a door, or -9876.
  EXPECT_EQ(kx_get_object_type_and_subtype_ex(gHostCallBack, door, subtype, true), 86);
  EXPECT_EQ(subtype, 4);
  EXPECT_EQ(kx_get_object_type_and_subtype_ex(gHostCallBack, door, subtype, false), 86);
  EXPECT_EQ(subtype, -9876);
  // Two ids share this name: the first one found.
  KDObjectHandle opening = Pio(u"Break Opening KX", false);
  kx_get_object_type_and_subtype_ex(gHostCallBack, opening, subtype, true);
  EXPECT_EQ(subtype, 16);
  KDObjectHandle other = Pio(u"Shelf", false);  // no KX object
  // A plug-in object whose name is not in the KX table keeps type 86 but has no id to give.
  EXPECT_EQ(kx_get_object_type_and_subtype_ex(gHostCallBack, other, subtype, true), 86);
  EXPECT_EQ(subtype, -9876);
}

TEST_F(KXCoreTest, ACollectionOfOneKindKeepsItsFilter) {
  // The drawing gets two selected doors, a selected shelf and a locus, four objects a plain
  // collection would take.
  KDObjectHandle door = Pio(u"Door KX", true);
  Pio(u"Shelf", true);
  KDObjectHandle second = Pio(u"Door KX", true);
  JD_CreateLocus(gHostCallBack, WorldPt{0, 0});
  kx_object_array list;
  kxerror err;
  // No kind: nothing is collected and the filter stays off.
  list.collect_objects_of_kind(err, 0, 2);
  EXPECT_TRUE(err.is_ok());
  EXPECT_EQ(list.size(), 0);
  EXPECT_EQ(list.kind_filter(), -1);
  list.collect_objects_of_kind(err, 4, 2);
  EXPECT_TRUE(err.is_ok());
  ASSERT_EQ(list.size(), 2);
  // The doors come in the order they were created, with the shelf between them skipped.
  EXPECT_EQ(list.object_at(0), door);
  EXPECT_EQ(list.object_at(1), second);
  // The filter stays for a plain collection, which appends, until reset.
  list.collect_objects(err, 2);
  // Two doors are appended to the two already held. Had the filter been dropped, all four objects
  // would have been added, making 6.
  EXPECT_EQ(list.size(), 4);
  list.reset();
  list.collect_objects(err, 2);
  // Again 4, but made up differently: the reset emptied the list and took off the filter, so the
  // shelf and the locus are in it now.
  EXPECT_EQ(list.size(), 4);
}

TEST_F(KXCoreTest, PluginObjectsAreFoundByKindAndTheirParametricRecord) {
  KDObjectHandle door = Pio(u"Door KX", false);
  EXPECT_TRUE(kx_is_kx_pio(gHostCallBack, door, 4));
  EXPECT_FALSE(kx_is_kx_pio(gHostCallBack, door, 3));
  EXPECT_FALSE(kx_is_kx_pio(gHostCallBack, door, 0));
  EXPECT_FALSE(kx_is_kx_pio(gHostCallBack, nullptr, 4));

  // Re-selection below a group: each door of the name is given its own
  // selection state again through the wide interface; other kinds are not.
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  KDObjectHandle other = Pio(u"Door KX", false);
  JD_AddObjectToContainer(gHostCallBack, door, group);
  JD_AddObjectToContainer(gHostCallBack, other, group);
  // One door is selected and one is not, so that a routine setting both to the same state would be
  // noticed.
  gSDK->SetObjectSelectionState(door, true);
  gSDK->SetObjectSelectionState(other, false);
  // Read after the setup, whose own calls go through the same interface and would be counted too.
  const size_t sets = host.Log().Count("ISDK::SetObjectSelectionState");
  const size_t asks = host.Log().Count("ISDK::IsObjectSelected");
  kx_reselect_pios_named(gHostCallBack, TXString("Door KX"), group);
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectSelectionState"), sets + 2);
  EXPECT_EQ(host.Log().Count("ISDK::IsObjectSelected"), asks + 2);
  EXPECT_TRUE(gSDK->IsObjectSelected(door));
  EXPECT_FALSE(gSDK->IsObjectSelected(other));
  kx_reselect_pios_named(gHostCallBack, TXString("Window KX"), group);
  EXPECT_EQ(host.Log().Count("ISDK::SetObjectSelectionState"), sets + 2);

  // Creation without a matrix places the kind as a symbol instance would be
  // placed, at the origin.
  const size_t placed = host.Log().Count("ISDK::CreateSymbolInstance");
  kx_create_pio_by_name(TXString("Door KX"), false);
  EXPECT_EQ(host.Log().Count("ISDK::CreateSymbolInstance"), placed + 1);
  // At the origin through the host's custom-object creation at a point,
  // the caller's flag passed on.
  const size_t atPoint = host.Log().Count("ISDK::CreateCustomObjectAtPoint");
  KDObjectHandle atOrigin = kx_create_pio_at_origin_by_name(TXString("Door KX"), false);
  EXPECT_EQ(host.Log().Count("ISDK::CreateCustomObjectAtPoint"), atPoint + 1);
  EXPECT_TRUE(kx_is_kx_pio(gHostCallBack, atOrigin, 4));
  {
    std::vector<bool> flags;
    // auto takes a copy of the installed handler. The replacement below calls it to do the real
    // work, and it is put back at the end.
    auto create = *host.SDK().Get<YDFC::SDKOps::CreateCustomObjectAtPoint>();
    host.SDK().On<YDFC::SDKOps::CreateCustomObjectAtPoint>(
        [&](const TXString& name, const WorldPt& at, bool flag) {
          flags.push_back(flag);
          EXPECT_EQ(at.x, 0);
          EXPECT_EQ(at.y, 0);
          return create(name, at, flag);
        });
    kx_create_pio_at_origin_by_name(TXString("Door KX"), true);
    kx_create_pio_at_origin_by_name(TXString("Door KX"), false);
    // The replacement refers to flags and create, which end with this block, so it has to be taken
    // out before then.
    host.SDK().On<YDFC::SDKOps::CreateCustomObjectAtPoint>(create);
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
  }

  // The parametric record among the object's records.
  KDObjectHandle record = nullptr, format = nullptr;
  ASSERT_TRUE(kx_find_parametric_record(gHostCallBack, door, record, format));
  EXPECT_EQ(format, JD_GetNamedObject(gHostCallBack, TXString("Door KX")));
  KDObjectHandle line = JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{1, 1});
  EXPECT_FALSE(kx_find_parametric_record(gHostCallBack, line, record, format));
  // The line has no record yet; the failed search leaves the output from the door untouched.
  EXPECT_EQ(format, JD_GetNamedObject(gHostCallBack, TXString("Door KX")));
  // Any object: a plain record first, the parametric one second.
  ydhost::Own(host.Doc().NewResource(ydhost::kFormatNode, u"Plain").format);
  ASSERT_TRUE(objekt_mit_datenbank_verknuepfen(gHostCallBack, line, TXString("Plain")).is_ok());
  // Attached second, so the search has to pass over the plain record instead of taking the first
  // one.
  KDObjectHandle parametric = TFormatHandler(TXString("Door KX")).AttachRecord(line);
  ASSERT_NE(parametric, nullptr);
  // Cleared because format still holds the right answer from the door, which would hide a search
  // that wrote nothing.
  record = format = nullptr;
  ASSERT_TRUE(kx_find_parametric_record(gHostCallBack, line, record, format));
  EXPECT_EQ(record, parametric);
  EXPECT_EQ(format, JD_GetNamedObject(gHostCallBack, TXString("Door KX")));

  // The code reference of the type; a plain line is no plug-in object.
  kxerror e;
  int32_t codeRef = 0;
  get_pio_code_ref(e, gHostCallBack, door, codeRef);
  EXPECT_TRUE(e.is_ok()) << Describe(e);
  // format is the one just found on the line; it matches because line and door share the "Door KX"
  // definition.
  EXPECT_EQ(codeRef, int32_t(ydhost::Document::IdOf(format)));
  // The line carries a parametric record by now and is refused all the same: having such a record
  // does not make an object a plug-in object.
  get_pio_code_ref(e, gHostCallBack, line, codeRef);
  EXPECT_EQ(codeRef, -1);
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|55|get_pio_code_ref|pio_instance|no PIO");
  get_pio_code_ref(e, gHostCallBack, nullptr, codeRef);
  // A null object fails at the same place as a wrong one, with the reason alone differing.
  EXPECT_EQ(Describe(e), std::string(kKXFileErrors) + "|55|get_pio_code_ref|pio_instance|NULL");

  TXString universal, localized;
  // Set to 0 so that the -1 expected below must come from the call; it is written on success and
  // on failure.
  int32_t version = 0;
  EXPECT_TRUE(kx_get_pio_localized_name(gHostCallBack, 39, universal, localized, version));
  EXPECT_EQ(Utf8(universal), "balustrade");
  EXPECT_EQ(Utf8(localized), "Railings");
  EXPECT_EQ(version, -1);
  for (int32_t n : {0, 46}) {
    version = 0;
    EXPECT_FALSE(kx_get_pio_localized_name(gHostCallBack, n, universal, localized, version));
    EXPECT_TRUE(universal.IsEmpty() && localized.IsEmpty());
    EXPECT_EQ(version, -1);
  }
}

}  // namespace
}  // namespace kxtest

// The positions button and the position dialogs, run by the host's scripted
// user on balustrade.so: shifting, adding, deleting and resetting posts,
// the shift limits, and the wall attachments.
#include <cmath>
#include <map>
#include <memory>
#include <sstream>

#include "GZPositionDialogs.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "RailingTestHost.h"
#include "ydhost/Extensions.h"
#include "ydhost/UI.h"

namespace {

constexpr const char* kList = "for KXRailingPostsDialogHelpID ";
constexpr const char* kEdit = "for KXRailingPostsNewEditDialogHelpID ";

class PositionDialogTest : public RailingTest {
 protected:
  void SetUp() override {
    RailingTest::SetUp();
    LoadPlugin();
    // A straight railing of 4 m: posts at its ends and about every metre.
    h = PlaceRailing({{0, 0}, {4000, 0}});
    ydhost::Extensions::Of(*host).named["r"] = h;
    before.read_from_object(h);
    ASSERT_GE(before.count(), 5);
  }
  std::unique_ptr<tag_positionen_class> Posts() {
    auto l = std::make_unique<tag_positionen_class>();
    l->read_from_object(h);
    return l;
  }
  static std::vector<double> Xs(tag_positionen_class& l) {
    std::vector<double> xs;
    for (int i = 0; i < l.count(); ++i) xs.push_back(l.at(i)->m_position_pkt.x);
    return xs;
  }
  std::string Press() {
    sessionOutput.clear();
    Session("button r 19");
    return Output();
  }
  // The railing turned to wall attachments, placed anew; their list in walls.
  void StandOnWallAttachments(tag_positionen_wandbef_class& walls, KDObjectHandle r = nullptr) {
    if (!r) r = h;
    Regenerate(r, [](gelaender_zaun& s) { s.m_pop_pfosten_groubbox = 3; });
    gz_calculate_positions([&] {
      gelaender_zaun s;
      s.read_from_object(r);
      return s;
    }(), r, false);
    walls.read_from_object(r);
  }
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(*host).Alerts()) out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }
  KDObjectHandle h = nullptr;
  tag_positionen_class before;
};

TEST_F(PositionDialogTest, AShiftedPostMovesAlongThePathAndBackToItsOriginalPlace) {
  const double x1 = before.at(1)->m_position_pkt.x;
  Session(std::string("dialog-script ") + kList + "lbselect 6 1; click 8; ok");
  Session(std::string("dialog-script ") + kEdit + "set 11 250; ok");
  EXPECT_NE(Press().find("answered 0"), std::string::npos) << Output();
  auto after = Posts();
  ASSERT_EQ(after->count(), before.count());
  EXPECT_NEAR(after->at(1)->m_position_pkt.x, x1 + 250, 1e-6);
  EXPECT_NEAR(after->at(1)->m_position_pkt.y, 0, 1e-9);
  EXPECT_DOUBLE_EQ(after->at(1)->m_versatz_position, 0.25);
  EXPECT_EQ(after->at(1)->m_ist_orig_pkt, 0);
  // The other posts stay.
  EXPECT_DOUBLE_EQ(after->at(2)->m_position_pkt.x, before.at(2)->m_position_pkt.x);
  // Shifted back to 0 it is an original post again, at its place.
  Session(std::string("dialog-script ") + kList + "lbdouble 6 1 1; ok");
  Session(std::string("dialog-script ") + kEdit + "set 11 0; ok");
  Press();
  after = Posts();
  EXPECT_NEAR(after->at(1)->m_position_pkt.x, x1, 1e-6);
  EXPECT_EQ(after->at(1)->m_ist_orig_pkt, 1);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// The position list has the host's list set-up of the position dialogs:
// 1, then (0, 0), 0 and 0.
TEST_F(PositionDialogTest, ThePositionListHasTheHostsListSetUp) {
  Session(std::string("dialog-script ") + kList + "ok");
  Press();
  const ydhost::UIDialog* d = nullptr;
  for (const auto& dialog : ydhost::UIModel::Of(*host).Dialogs())
    if (dialog->Find(kGZPosList) && dialog->Find(kGZPosList)->list) d = dialog.get();
  ASSERT_NE(d, nullptr);
  const std::map<int32_t, int64_t>& flags = d->Find(kGZPosList)->list->flags;
  const int64_t want[] = {1, 0, 0, 0, 0};
  for (int32_t k = 1; k <= 5; ++k) {
    ASSERT_EQ(flags.count(-k), 1u) << k;
    EXPECT_EQ(flags.at(-k), want[k - 1]) << k;
  }
}

// A closed railing's path runs on from its last vertex back to its first:
// a post on that closing edge is measured along it like any other and
// moves along it when shifted.
TEST_F(PositionDialogTest, APostOnAClosedRailingsClosingEdgeMovesAlongIt) {
  KDObjectHandle ring = PlaceRailing({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, true);
  ydhost::Extensions::Of(*host).named["r"] = ring;
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(ring).is_ok());
  // The placed posts stop before the closing edge: the user adds one there.
  position_pfosten closing = *posts.at(posts.count() - 1);
  closing.m_position_pkt = P(0, 1500);
  posts.append(closing);
  ASSERT_TRUE(posts.write_to_object(ring).is_ok());
  const int k = posts.count() - 1;
  const WorldPt at = posts.at(k)->m_position_pkt;
  Session(std::string("dialog-script ") + kList + "lbselect 6 " + std::to_string(k) + "; click 8; ok");
  Session(std::string("dialog-script ") + kEdit + "set 11 100; ok; cancel");
  const size_t alerts = AlertTexts().size();
  Press();
  EXPECT_EQ(AlertTexts().size(), alerts) << (AlertTexts().empty() ? "" : AlertTexts().back());
  tag_positionen_class after;
  ASSERT_TRUE(after.read_from_object(ring).is_ok());
  ASSERT_EQ(after.count(), posts.count());
  EXPECT_NEAR(after.at(k)->m_position_pkt.x, 0, 1e-6);
  EXPECT_NEAR(after.at(k)->m_position_pkt.y, at.y - 100, 1e-6);
  EXPECT_DOUBLE_EQ(after.at(k)->m_versatz_position, 0.1);
  // Turned along the closing edge, as a post on the other upright edge is.
  const double turn = after.at(k)->m_rotation - after.at(5)->m_rotation;
  ASSERT_NEAR(after.at(5)->m_position_pkt.x, 4000, 1e-6);
  EXPECT_NEAR(std::sin(turn * M_PI / 180), 0, 1e-9) << after.at(k)->m_rotation << " " << after.at(5)->m_rotation;
}

TEST_F(PositionDialogTest, TheShiftLimitsAcceptTheMaximumAndRefuseOneMillimetreBeyond) {
  const double x1 = before.at(1)->m_position_pkt.x;
  const double maximum = 4000 - x1, minimum = -x1;
  struct Case {
    double typed;
    bool accepted;
    const char* alert;
  } cases[] = {{maximum + 1, false, "beyond the end"},
               {maximum, true, nullptr},
               {minimum - 1, false, "before the start"},
               {minimum, true, nullptr}};
  for (const auto& c : cases) {
    std::ostringstream typed;
    typed.precision(12);
    typed << c.typed;
    const size_t alerts = AlertTexts().size();
    Session(std::string("dialog-script ") + kList + "lbselect 6 1; click 8; ok");
    // A refused OK keeps the edit dialog open; the user then cancels.
    Session(std::string("dialog-script ") + kEdit + "set 11 " + typed.str() + "; ok; cancel");
    Press();
    auto after = Posts();
    if (c.accepted) {
      EXPECT_NEAR(after->at(1)->m_versatz_position, c.typed / 1000, 1e-9) << c.typed;
      EXPECT_EQ(AlertTexts().size(), alerts) << c.typed;
    } else {
      ASSERT_EQ(AlertTexts().size(), alerts + 1) << c.typed;
      EXPECT_NE(AlertTexts().back().find(c.alert), std::string::npos) << AlertTexts().back();
    }
    // Back to the start for the next case.
    Regenerate(h, [](gelaender_zaun&) {});
    before.write_to_object(h);
  }
  // An unreadable shift and lower offset give their own texts.
  Session(std::string("dialog-script ") + kList + "lbselect 6 1; click 8; ok");
  Session(std::string("dialog-script ") + kEdit + "set 11 abc; ok; set 11 0; set 13 xyz; ok; cancel");
  Press();
  const auto texts = AlertTexts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "The shift is not a length.");
  EXPECT_EQ(texts.back(), "The lower offset is not a length.");
}

TEST_F(PositionDialogTest, DeletingRowsOneAndThreeOfFiveKeepsTheOthers) {
  // The selected rows of five go, the first and the last row included.
  const struct {
    const char* rows;
    std::vector<int> kept;
  } cases[] = {{"1 3", {0, 2, 4}}, {"4", {0, 1, 2, 3}}, {"0", {1, 2, 3, 4}}, {"0 4", {1, 2, 3}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    tag_positionen_class five;
    for (int i = 0; i < 5; ++i) five.append(*before.at(i));
    five.write_to_object(h);
    Session(std::string("dialog-script ") + kList + "lbselect 6 " + c.rows + "; click 9; ok");
    Press();
    auto after = Posts();
    ASSERT_EQ(after->count(), int(c.kept.size()));
    EXPECT_EQ(after->m_gz_anz_pos_pkte, int(c.kept.size()));
    EXPECT_EQ(after->m_punkt_wurde_geloescht, 1);
    std::vector<double> want;
    for (int i : c.kept) want.push_back(before.at(i)->m_position_pkt.x);
    EXPECT_EQ(Xs(*after), want);
  }
}

TEST_F(PositionDialogTest, ANewPostGoesHalfwayAfterTheCurrentRow) {
  const double x0 = before.at(0)->m_position_pkt.x, x1 = before.at(1)->m_position_pkt.x;
  Session(std::string("dialog-script ") + kList + "lbselect 6 0; click 7; ok");
  Session(std::string("dialog-script ") + kEdit + "set 11 100; ok");
  Press();
  auto after = Posts();
  ASSERT_EQ(after->count(), before.count() + 1);
  EXPECT_NEAR(after->at(1)->m_position_pkt.x, (x0 + x1) / 2 + 100, 1e-6);
  EXPECT_EQ(after->at(1)->m_ist_orig_pkt, 0);
  EXPECT_DOUBLE_EQ(after->at(2)->m_position_pkt.x, x1);
  // With no row selected (or the last one) there is nothing to add after.
  const size_t alerts = AlertTexts().size();
  Session(std::string("dialog-script ") + kList + "click 7; lbselect 6 " + std::to_string(after->count() - 1) +
          "; click 7; cancel");
  Press();
  ASSERT_EQ(AlertTexts().size(), alerts + 2);
  EXPECT_EQ(AlertTexts().back(), "Select one post that is followed by another one.");
  EXPECT_EQ(Posts()->count(), after->count());
}

TEST_F(PositionDialogTest, ResetPlacesThePostsAnewEvenWhenTheDialogIsCancelled) {
  tag_positionen_class three;
  for (int i = 0; i < 3; ++i) three.append(*before.at(i));
  three.write_to_object(h);
  // Answered no, nothing changes; answered yes, the posts are computed again.
  Session("alert-answer 0 1");
  Session(std::string("dialog-script ") + kList + "click 10; click 10; cancel");
  Press();
  auto after = Posts();
  EXPECT_EQ(Xs(*after), Xs(before));
}

// The host answers 0 for "no": a lone "no" to the reset question keeps the
// user's shifted post, and a shifted wall attachment, as they are.
TEST_F(PositionDialogTest, ALoneNoToTheResetQuestionKeepsAShiftedPostAndAttachment) {
  tag_positionen_class shifted;
  for (int i = 0; i < before.count(); ++i) shifted.append(*before.at(i));
  shifted.at(1)->m_position_pkt.x += 250;
  shifted.at(1)->m_versatz_position = 0.25;
  shifted.at(1)->m_ist_orig_pkt = 0;
  shifted.write_to_object(h);
  Session("alert-answer 0");
  Session(std::string("dialog-script ") + kList + "click 10; cancel");
  Press();
  EXPECT_EQ(Xs(*Posts()), Xs(shifted));

  tag_positionen_wandbef_class walls;
  StandOnWallAttachments(walls);
  ASSERT_GE(walls.count(), 2);
  walls.at(0)->m_position_pkt.x += 100;
  walls.at(0)->m_versatz_position = 0.1;
  walls.write_to_object(h);
  Session("alert-answer 0");
  Session("dialog-script for KXRailingWallAttachmentDialogHelpID click 10; cancel");
  Press();
  tag_positionen_wandbef_class kept;
  kept.read_from_object(h);
  ASSERT_EQ(kept.count(), walls.count());
  EXPECT_DOUBLE_EQ(kept.at(0)->m_position_pkt.x, walls.at(0)->m_position_pkt.x);
  EXPECT_DOUBLE_EQ(kept.at(0)->m_versatz_position, 0.1);
}

TEST_F(PositionDialogTest, ThePositionsButtonOnARailingWithWallAttachments) {
  tag_positionen_wandbef_class walls;
  StandOnWallAttachments(walls);
  ASSERT_GE(walls.count(), 2);
  const double x0 = walls.at(0)->m_position_pkt.x;
  const double rotation = walls.at(0)->m_rotation;
  Session("dialog-script for KXRailingWallAttachmentDialogHelpID lbselect 6 0; click 8; ok");
  Session("dialog-script for KXRailingWallAttachmentNewEditDialogHelpID set 11 100; ok");
  EXPECT_NE(Press().find("answered 0"), std::string::npos) << Output();
  tag_positionen_wandbef_class moved;
  moved.read_from_object(h);
  ASSERT_EQ(moved.count(), walls.count());
  EXPECT_NEAR(moved.at(0)->m_position_pkt.x, x0 + 100, 1e-6);
  EXPECT_DOUBLE_EQ(moved.at(0)->m_versatz_position, 0.1);
  EXPECT_DOUBLE_EQ(moved.at(0)->m_rotation, rotation);
  // A railing standing on nothing opens no dialog.
  Regenerate(h, [](gelaender_zaun& s) { s.m_pop_pfosten_groubbox = 1; });
  const size_t dialogs = ydhost::UIModel::Of(*host).Dialogs().size();
  Press();
  EXPECT_EQ(ydhost::UIModel::Of(*host).Dialogs().size(), dialogs);
}

// The dialogs measure along the path as the host draws it: an attachment
// shifted onto an arc of the path lands on the arc, not on the lines
// between the path's vertices.
TEST_F(PositionDialogTest, AnAttachmentShiftedOntoAnArcLiesOnTheArc) {
  KDObjectHandle r = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}});
  ydhost::Extensions::Of(*host).named["r"] = r;
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, r);
  ASSERT_NE(path, nullptr);
  // A quarter circle of radius 1000 about (2000, 1000) from (2000, 0) to
  // (3000, 1000).
  JD_SetPolyVertex(gHostCallBack, path, 2, P(3000, 0), 3, 1000, true);
  tag_positionen_wandbef_class walls;
  StandOnWallAttachments(walls, r);
  ASSERT_GE(walls.count(), 1);
  const WorldPt first = walls.at(0)->m_position_pkt;
  ASSERT_LT(first.x, 2000);
  ASSERT_NEAR(first.y, 0, 1e-6);
  ASSERT_NEAR(walls.at(0)->m_versatz_position, 0, 1e-12);
  // Halfway round the arc: 2000 + a quarter of 2 pi 1000 / 2 along the path.
  const double shift = 2000 + M_PI * 1000 / 4 - first.x;
  std::ostringstream set;
  set.precision(10);
  set << "set 11 " << shift << "; ok";
  Session("dialog-script for KXRailingWallAttachmentDialogHelpID lbselect 6 0; click 8; ok");
  Session("dialog-script for KXRailingWallAttachmentNewEditDialogHelpID " + set.str());
  Press();
  tag_positionen_wandbef_class moved;
  moved.read_from_object(r);
  ASSERT_EQ(moved.count(), walls.count());
  const WorldPt at = moved.at(0)->m_position_pkt;
  EXPECT_NEAR(std::hypot(at.x - 2000, at.y - 1000), 1000, 2);
  EXPECT_NEAR(at.x, 2000 + 1000 * std::sqrt(0.5), 5);
  EXPECT_NEAR(at.y, 1000 - 1000 * std::sqrt(0.5), 5);
}

// The preview shows the railing in control 5 and leaves nothing behind in
// the document.
TEST_F(PositionDialogTest, ThePreviewLeavesNothingInTheDocument) {
  const double x1 = before.at(1)->m_position_pkt.x;
  Session(std::string("dialog-script ") + kList + "lbselect 6 1; click 8; ok");
  Session(std::string("dialog-script ") + kEdit + "set 11 250; ok");
  Press();
  const ydhost::UIDialog* list = nullptr;
  for (const auto& d : ydhost::UIModel::Of(*host).Dialogs())
    if (d->source.find("13021") != std::string::npos) list = d.get();
  ASSERT_NE(list, nullptr);
  const ydhost::UIControl* preview = list->Find(kGZPosPreview);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(ydhost::ToUtf8(preview->text), kGZPreviewSymbol);
  EXPECT_EQ(gSDK->GetNamedObject(TXString(kGZPreviewSymbol)), nullptr);
  EXPECT_NEAR(Posts()->at(1)->m_position_pkt.x, x1 + 250, 1e-6);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// Whether an undo step is open or not (the dialog run from code), the
// preview ends it, builds in an undo step of its own and throws that away:
// nothing remains and no step is left open.
TEST_F(PositionDialogTest, ThePreviewEndsAnOpenUndoStepAndThrowsItsOwnAway) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "a step open" : "no step open");
    gelaender_zaun s;
    ASSERT_TRUE(s.read_from_object(h).is_ok());
    JD_EndPreviousUndoEvent(gHostCallBack);
    if (open) gSDK->BeginUndoEvent(1);
    ASSERT_EQ(gSDK->IsUndoEventOpen(), open);
    Session(std::string("dialog-script ") + kList + "lbselect 6 2; lbselect 6 3; cancel");
    EXPECT_FALSE(Position_Pfosten_Dlg::edit_positions(s, h));
    EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(*host).Last()->Find(kGZPosPreview)->text), kGZPreviewSymbol);
    EXPECT_EQ(gSDK->GetNamedObject(TXString(kGZPreviewSymbol)), nullptr);
    EXPECT_FALSE(gSDK->IsUndoEventOpen());
    EXPECT_EQ(Posts()->count(), before.count());
  }
  EXPECT_TRUE(violations.empty()) << violations.front();
}

class WallPathLength : public PositionDialogTest {
 protected:
  static KDObjectHandle Polyline(std::initializer_list<WorldPt> pts) {
    KDObjectHandle p = JD_CreatePolygon(gHostCallBack);
    for (const WorldPt& q : pts) JD_AddPolyVertex(gHostCallBack, p, q, 0, 0, true);
    return p;
  }
  static YDFC::Math::YDPolygon2D Path(std::initializer_list<WorldPt> pts) {
    YDFC::Math::YDPolygon2D path;
    for (const WorldPt& q : pts) path.AddVertex(q.x, q.y);
    return path;
  }
};

// Two vertices of the polygon object give their distance, read from the
// object; any other count the length along the path.
TEST_F(WallPathLength, TwoVerticesByTheirDistanceOtherwiseAlongThePath) {
  EXPECT_DOUBLE_EQ(gz_wall_path_length(Polyline({P(0, 0), P(3000, 4000)}), Path({})), 5000);
  EXPECT_DOUBLE_EQ(gz_wall_path_length(Polyline({P(0, 0), P(3000, 0), P(3000, 4000)}),
                                       Path({P(0, 0), P(3000, 0), P(3000, 4000)})),
                   7000);
}

}  // namespace

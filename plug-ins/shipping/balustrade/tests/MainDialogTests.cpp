// The railing settings dialog run by the host's scripted user: every page's
// fields, the page checks, the enabling rules, the question before the
// supports change, the preview (its railing, its placeholder, and the
// document left as it was), Cancel, and the settings button on a railing.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "GZMainDialog.h"
#include "ydfc/math/HostMatrix.h"
#include "GZPositions.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "kx/kxstringfiles.h"
#include "RailingTestHost.h"
#include "ydhost/Clock.h"
#include "kx/kxgeom2d.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/UI.h"

namespace {

const std::string kFor = "dialog-script for KXRailingSettingsDialogHelpID ";

class MainDialogTest : public RailingTest {
 protected:
  void SetUp() override {
    RailingTest::SetUp();
    LoadPlugin();
  }
  // Runs the dialog on the settings with the steps; true on OK.
  bool Edit(gelaender_zaun& s, const std::string& steps, KDObjectHandle object = nullptr) {
    Session(kFor + steps);
    return Main_Dlg::edit_settings(s, object);
  }
  const ydhost::UIDialog* Dialog() {
    const ydhost::UIDialog* found = nullptr;
    for (const auto& d : ydhost::UIModel::Of(*host).Dialogs())
      if (d->source.find("13002") != std::string::npos) found = d.get();
    return found;
  }
  bool Enabled(int32_t item) {
    const ydhost::UIControl* c = Dialog() ? Dialog()->Find(item) : nullptr;
    EXPECT_NE(c, nullptr) << item;
    return c && c->enabled;
  }
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> out;
    for (const auto& a : ydhost::UIModel::Of(*host).Alerts()) out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }
  static gelaender_zaun Defaults() {
    gelaender_zaun s;
    s.set_defaults();
    return s;
  }
  // The symbol definitions of the railing's default library file.
  static std::vector<std::string> LibraryDefaults() {
    int32_t count = 0;
    const int32_t list = gSDK->BuildResourceList(16, 14, TXString("KX/Railings/Defaults"), count);
    std::vector<std::string> names;
    for (int32_t i = 1; i <= count; ++i) {
      TXString n;
      gSDK->GetResourceListItemName(list, i, n);
      names.push_back(n.GetStdString());
    }
    gSDK->DeleteResourceList(list);
    return names;
  }
};

// One table: the page, the steps on it, and what the record then holds.
TEST_F(MainDialogTest, EveryPageShowsAndReadsItsFields) {
  struct Case {
    int page;
    const char* steps;
    std::function<bool(const gelaender_zaun&)> holds;
  } cases[] = {
      {0, "select 29 2D", [](const gelaender_zaun& s) { return s.m_pop_basis_anzeigeart == 1; }},
      {1, "select 52 Rectangle; set 56 80; set 58 45",
       [](const gelaender_zaun& s) {
         return s.m_pop_handlauf_profil == 2 && std::fabs(s.m_et_breite_rechteck_handlauf - 0.08) < 1e-9 &&
                std::fabs(s.m_et_hoehe_rechteck_handlauf - 0.045) < 1e-9;
       }},
      {1, "set 64 1100",
       [](const gelaender_zaun& s) {
         // The post height follows the entered handrail height.
         return std::fabs(s.m_et_hoehe_handlauf - 1.1) < 1e-9 &&
                std::fabs(s.m_hoehe_pfosten - (1.1 - gz_handrail_height(s))) < 1e-9;
       }},
      {1, "click 50", [](const gelaender_zaun& s) { return !s.has(GZ_HANDRAIL); }},
      {2, "select 124 Count; set 127 7",
       [](const gelaender_zaun& s) { return s.m_pop_abst_pfosten == 3 && s.m_et_abst_pfosten_anzahl == 7; }},
      {2, "click 121; set 108 55",
       [](const gelaender_zaun& s) {
         return !s.has(GZ_POST_AT_START) && std::fabs(s.m_et_durchmesser_rund_pfosten - 0.055) < 1e-9;
       }},
      {2, "select 100 \"Wall attachments\"; set 160 150",
       [](const gelaender_zaun& s) {
         return s.m_pop_pfosten_groubbox == 3 && std::fabs(s.m_et_abstand_rechteck_wandbef_pfosten - 0.15) < 1e-9;
       }},
      {3, "select 201 Pane; set 207 50",
       [](const gelaender_zaun& s) {
         return s.m_gb_pop_rahmentyp_rahmen_scheibe == 2 && std::fabs(s.m_et_abst_handlauf_rahmen_scheibe - 0.05) < 1e-9;
       }},
      {3, "click 222", [](const gelaender_zaun& s) { return s.has(GZ_BARS_VERTICAL) != Defaults().has(GZ_BARS_VERTICAL); }},
      {4, "set 253 30; set 255 -12.5",
       [](const gelaender_zaun& s) {
         return s.m_et_winkel_anfang_anfang_ende == 30 && s.m_et_winkel_ende_anfang_ende == -12.5;
       }},
  };
  for (const Case& c : cases) {
    gelaender_zaun s = Defaults();
    const std::string steps = "lbselect 4 " + std::to_string(c.page) + "; " + c.steps + "; ok";
    EXPECT_TRUE(Edit(s, steps)) << steps;
    EXPECT_TRUE(c.holds(s)) << steps;
    EXPECT_EQ(s.m_akt_zeile_lb, c.page) << steps;
  }
  // The attribute page: one row per attribute set, no group headers.
  {
    gelaender_zaun t = Defaults();
    EXPECT_FALSE(Edit(t, "lbselect 4 5; cancel"));
    const ydhost::UIControl* list = Dialog()->Find(301);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list->rows.size(), 7u);
    TXString first;
    kx_get_string_ids(gHostCallBack, first, 13018, 1);
    EXPECT_NE(ydhost::ToUtf8(list->list->rows[0].cells.at(0).text).find(first.GetStdString()), std::string::npos);
    // Both lists have the host's set-up of the settings dialog, false and
    // zeros; the attribute list's update is finished once it is built.
    for (int32_t item : {4, 301}) {
      const std::map<int32_t, int64_t>& flags = Dialog()->Find(item)->list->flags;
      for (int32_t k = -1; k >= -5; --k) {
        ASSERT_EQ(flags.count(k), 1u) << item << " " << k;
        EXPECT_EQ(flags.at(k), 0) << item << " " << k;
      }
      EXPECT_GE(flags.at(-6), item == 4 ? 1 : 2) << item;
    }
  }
  // The shown values: the dimensions in the document's millimetres.
  gelaender_zaun s = Defaults();
  s.m_et_breite_rechteck_handlauf = 0.075;
  s.m_akt_zeile_lb = 1;
  EXPECT_FALSE(Edit(s, "cancel"));
  ASSERT_NE(Dialog(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(Dialog()->Find(56)->text), "75.00");
  EXPECT_TRUE(violations.empty()) << violations.front();
}

TEST_F(MainDialogTest, AFailingCheckKeepsThePageAndOkShowsItsAlert) {
  struct Case {
    int page;
    const char* steps;
    int16_t alert;  // 0: accepted
  } cases[] = {
      {2, "select 124 Count; set 127 0", 24},
      {2, "select 124 Count; set 127 1", 0},
      {2, "select 106 Rectangle; set 112 0", 14},
      {1, "set 54 0", 4},
      {4, "set 253 85; set 255 -85", 0},
      {4, "set 253 85.0001", 51},
      {4, "set 255 -86", 52},
      {4, "set 253 x", 45},
      // A horizontal or sloped end piece of the handrail takes a length of
      // 0 or more, each with its own alert.
      {1, "click 69; set 71 -5", 10},
      {1, "click 70; set 72 -5", 11},
      {1, "click 76; set 78 -5", 12},
      {1, "click 77; set 79 -5", 13},
      {1, "click 69; set 71 0; click 77; set 79 0", 0},
  };
  for (const Case& c : cases) {
    gelaender_zaun s = Defaults();
    const size_t before = AlertTexts().size();
    // A refused OK keeps the dialog open; the user then cancels.
    const std::string steps = "lbselect 4 " + std::to_string(c.page) + "; " + c.steps + "; ok; cancel";
    const bool ok = Edit(s, steps);
    EXPECT_EQ(ok, c.alert == 0) << steps;
    if (c.alert) {
      ASSERT_EQ(AlertTexts().size(), before + 1) << steps;
      TXString want;
      kx_get_string_ids(gHostCallBack, want, kGZSettingsAlerts, c.alert);
      EXPECT_EQ(AlertTexts().back(), want.GetStdString()) << steps;
    }
  }
  // Leaving a page that fails its check keeps it: the list selects it again.
  gelaender_zaun s = Defaults();
  EXPECT_FALSE(Edit(s, "lbselect 4 2; select 124 Count; set 127 0; lbselect 4 3; cancel"));
  int32_t first = -1;
  for (size_t r = 0; r < Dialog()->Find(4)->list->rows.size(); ++r)
    if (Dialog()->Find(4)->list->rows[r].selected) first = int32_t(r);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(Dialog()->Find(400)->selectedPane, 2) << "the supports pane stays";
}

TEST_F(MainDialogTest, EnablingFollowsTheChoices) {
  // Handrail off: its height and mode are greyed; no object: the positions
  // button is greyed.
  gelaender_zaun s = Defaults();
  EXPECT_FALSE(Edit(s, "lbselect 4 1; click 50; cancel"));
  EXPECT_FALSE(Enabled(64));
  EXPECT_FALSE(Enabled(63));
  EXPECT_FALSE(Enabled(128));
  // Without supports and without a handrail the entered height stays
  // the handrail's, yet greyed; with the handrail it is editable.
  s = Defaults();
  s.m_pop_pfosten_groubbox = 1;
  s.set(GZ_HANDRAIL, false);
  EXPECT_FALSE(Edit(s, "cancel"));
  EXPECT_FALSE(Enabled(64));
  s.set(GZ_HANDRAIL, true);
  EXPECT_FALSE(Edit(s, "cancel"));
  EXPECT_TRUE(Enabled(64));
  EXPECT_FALSE(Enabled(63)) << "the mode is offered only with posts";
  // A pane in place of a frame: the frame members are greyed, bars too.
  s = Defaults();
  EXPECT_FALSE(Edit(s, "lbselect 4 3; select 201 Pane; cancel"));
  for (int32_t i : {202, 203, 204, 212, 220}) EXPECT_FALSE(Enabled(i)) << i;
  EXPECT_TRUE(Enabled(198));
  // A frame with round bars needs no bar thickness; rectangular bars do.
  s = Defaults();
  s.set(GZ_BARS_VERTICAL, true);
  s.m_pop_form_staebe_rahmen_scheibe = 1;
  EXPECT_FALSE(Edit(s, "cancel"));
  EXPECT_FALSE(Enabled(227));
  EXPECT_FALSE(Enabled(229));
  s.m_pop_form_staebe_rahmen_scheibe = 4;
  EXPECT_FALSE(Edit(s, "cancel"));
  EXPECT_TRUE(Enabled(227));
  EXPECT_TRUE(Enabled(229));
  // On a railing of a closed path the start and end posts are greyed, and
  // the positions button is offered.
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}, {3000, 2000}}, true);
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  EXPECT_FALSE(Edit(s, "cancel", h));
  for (int32_t i : {121, 122, 143, 145}) EXPECT_FALSE(Enabled(i)) << i;
  EXPECT_TRUE(Enabled(128));
}

TEST_F(MainDialogTest, ChangingTheSupportsOfMovedPostsAsksFirst) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
  tag_positionen_class posts;
  posts.read_from_object(h);
  ASSERT_GE(posts.count(), 3);
  posts.at(1)->m_versatz_position = 0.25;
  posts.at(1)->m_ist_orig_pkt = 0;
  posts.write_to_object(h);
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  // No: the old supports come back and the moved post stays.
  Session("alert-answer 0");
  EXPECT_TRUE(Edit(s, "lbselect 4 2; select 100 \"Wall attachments\"; ok", h));
  EXPECT_EQ(s.m_pop_pfosten_groubbox, 2);
  tag_positionen_class after;
  after.read_from_object(h);
  EXPECT_DOUBLE_EQ(after.at(1)->m_versatz_position, 0.25);
  TXString question;
  kx_get_string_ids(gHostCallBack, question, kGZSettingsAlerts, 47);
  bool asked = false;
  for (const auto& a : ydhost::UIModel::Of(*host).Alerts())
    if (ydhost::ToUtf8(a.texts.at(0)) == question.GetStdString()) asked = true;
  EXPECT_TRUE(asked);
  // A post deleted from the list counts as touched even when no other post
  // moved: the same question, and No keeps the posts.
  {
    KDObjectHandle d = PlaceRailing({{0, 0}, {4000, 0}});
    tag_positionen_class list;
    list.read_from_object(d);
    list.m_punkt_wurde_geloescht = 1;
    list.write_to_object(d);
    gelaender_zaun t;
    ASSERT_TRUE(t.read_from_object(d).is_ok());
    const size_t alerts = ydhost::UIModel::Of(*host).Alerts().size();
    Session("alert-answer 0");
    EXPECT_TRUE(Edit(t, "lbselect 4 2; select 100 \"Wall attachments\"; ok", d));
    EXPECT_EQ(t.m_pop_pfosten_groubbox, 2);
    ASSERT_EQ(ydhost::UIModel::Of(*host).Alerts().size(), alerts + 1);
    EXPECT_EQ(ydhost::ToUtf8(ydhost::UIModel::Of(*host).Alerts().back().texts.at(0)), question.GetStdString());
  }
  // Untouched posts: no question, the posts are placed again at once, and
  // Cancel leaves them where the change placed them.
  Regenerate(h, [](gelaender_zaun&) {});
  gz_calculate_positions(s, h, false);
  tag_positionen_class fresh;
  fresh.read_from_object(h);
  const int count = fresh.count();
  const size_t alerts = ydhost::UIModel::Of(*host).Alerts().size();
  EXPECT_FALSE(Edit(s, "lbselect 4 2; select 124 Fixed; set 126 500; click 130; cancel", h));
  EXPECT_EQ(ydhost::UIModel::Of(*host).Alerts().size(), alerts);
  tag_positionen_class cancelled;
  cancelled.read_from_object(h);
  bool moved = cancelled.count() != count;
  for (int i = 0; !moved && i < count; ++i)
    moved = !kx_points_equal_2d(cancelled.at(i)->m_position_pkt, fresh.at(i)->m_position_pkt);
  EXPECT_TRUE(moved);
}

TEST_F(MainDialogTest, ThePreviewShowsARailingOnItsOwnPathOrTheCrossedBox) {
  Main_Dlg d;
  d.m_copy.set_defaults();
  d.m_copy.m_letzte_ansicht_vorschau = kGZOwnView4m;
  d.build_preview_symbol();
  KDObjectHandle symbol = gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol));
  ASSERT_NE(symbol, nullptr);
  KDObjectHandle railing = JD_FirstMemberObject(gHostCallBack, symbol);
  ASSERT_NE(railing, nullptr);
  EXPECT_TRUE(gz_is_railing_object(railing));
  // A straight path of 4 m along x from the origin.
  std::vector<WorldPt> path = Vertices(JD_GetCustomObjectPath(gHostCallBack, railing));
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(path[0].x, 0, 1e-9);
  EXPECT_NEAR(path[1].x, 4000, 1e-9);
  EXPECT_NEAR(path[1].y, 0, 1e-9);
  // Tool defaults: the preview marks the copy as set up.
  EXPECT_TRUE(d.m_copy.has(GZ_SET_UP));
  d.m_copy.m_letzte_ansicht_vorschau = kGZOwnView2m;
  d.build_preview_symbol();
  symbol = gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol));
  path = Vertices(JD_GetCustomObjectPath(gHostCallBack, JD_FirstMemberObject(gHostCallBack, symbol)));
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(path[1].x, 2000, 1e-9);

  // A handrail of diameter 0, or an end angle beyond 85 degrees: the
  // crossed box 100 x 50 about the origin.
  for (auto spoil : std::vector<std::function<void(gelaender_zaun&)>>{
           [](gelaender_zaun& s) { s.m_et_durchmesser_rund_handlauf = 0; },
           [](gelaender_zaun& s) { s.m_et_winkel_ende_anfang_ende = 86; }}) {
    d.m_copy.set_defaults();
    spoil(d.m_copy);
    d.build_preview_symbol();
    symbol = gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol));
    std::vector<KDObjectHandle> parts;
    for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, symbol); m; m = JD_NextObject(gHostCallBack, m))
      parts.push_back(m);
    ASSERT_EQ(parts.size(), 3u);
    WorldRect box{};
    JD_GetObjectBounds(gHostCallBack, parts[0], &box);
    EXPECT_DOUBLE_EQ(box.left, -50);
    EXPECT_DOUBLE_EQ(box.right, 50);
    EXPECT_DOUBLE_EQ(box.top, 25);
    EXPECT_DOUBLE_EQ(box.bottom, -25);
    WorldPt a{}, b{};
    JD_GetEndPoints(gHostCallBack, parts[1], &a, &b);
    EXPECT_DOUBLE_EQ(a.x, -50);
    EXPECT_DOUBLE_EQ(a.y, 25);
    EXPECT_DOUBLE_EQ(b.x, 50);
    EXPECT_DOUBLE_EQ(b.y, -25);
  }
  // An angle of exactly 85 still builds the railing.
  d.m_copy.set_defaults();
  d.m_copy.m_et_winkel_anfang_anfang_ende = 85;
  d.build_preview_symbol();
  EXPECT_TRUE(gz_is_railing_object(
      JD_FirstMemberObject(gHostCallBack, gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol)))));
  gSDK->DeleteObject(gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol)), false);
}

// The preview of a sloped railing being edited starts along x from its
// first vertex; a level one keeps its own path.
TEST_F(MainDialogTest, ASlopedRailingsPreviewIsTurnedToRunAlongX) {
  for (const bool sloped : {true, false}) {
    KDObjectHandle h = PlaceRailing({{1000, 500}, {4000, 4500}});
    ASSERT_NE(h, nullptr);
    Main_Dlg d;
    d.m_copy.set_defaults();
    d.m_copy.set(GZ_SLOPED, sloped);
    d.m_copy.m_letzte_ansicht_vorschau = 2;  // a standard view: the railing itself
    d.m_object = h;
    d.build_preview_symbol();
    KDObjectHandle symbol = gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol));
    ASSERT_NE(symbol, nullptr);
    KDObjectHandle railing = JD_FirstMemberObject(gHostCallBack, symbol);
    ASSERT_NE(railing, nullptr);
    // The path where the drawing has it.
    const gz_path path = gz_path::of_object(railing);
    ASSERT_EQ(path.pts.size(), 2u);
    TransformMatrix m;
    gSDK->GetObjectMatrix(railing, m);
    WorldPt a{}, b{};
    YDFC::Math::HostMatrixTransformPoint3DTo2D(WorldPt3{path.pts[0].x, path.pts[0].y, 0}, m, a);
    YDFC::Math::HostMatrixTransformPoint3DTo2D(WorldPt3{path.pts[1].x, path.pts[1].y, 0}, m, b);
    EXPECT_NEAR(a.x, 1000, 1e-6) << sloped;
    EXPECT_NEAR(a.y, 500, 1e-6) << sloped;
    EXPECT_NEAR(b.x, sloped ? 6000 : 4000, 1e-6) << sloped;
    EXPECT_NEAR(b.y, sloped ? 500 : 4500, 1e-6) << sloped;
    gSDK->DeleteObject(symbol, false);
  }
}

// The preview builds while the dialog is open, and the document is left as
// it was: no preview symbol, no railing more, no undo step left open.
TEST_F(MainDialogTest, TheDocumentIsUnchangedAfterThePreview) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  JD_EndPreviousUndoEvent(gHostCallBack);
  auto count = [&] {
    int n = 0;
    for (KDObjectHandle o = JD_FirstMemberObject(gHostCallBack, JD_GetActiveLayer(gHostCallBack)); o;
         o = JD_NextObject(gHostCallBack, o))
      ++n;
    return n;
  };
  const int before = count();
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  EXPECT_FALSE(Edit(s, "lbselect 4 1; select 52 Octagon; lbselect 4 3; click 222; cancel", h));
  EXPECT_EQ(count(), before);
  EXPECT_EQ(gSDK->GetNamedObject(TXString(kGZMainPreviewSymbol)), nullptr);
  EXPECT_FALSE(gSDK->IsUndoEventOpen());
  const ydhost::UIControl* preview = Dialog()->Find(10);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(ydhost::ToUtf8(preview->text), kGZMainPreviewSymbol);
  gelaender_zaun still;
  ASSERT_TRUE(still.read_from_object(h).is_ok());
  EXPECT_EQ(still.m_pop_handlauf_profil, s.m_pop_handlauf_profil);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// The view pop-up: the standard views, then the two own views (codes 5070
// and 5071); the chosen code is kept with the settings.
TEST_F(MainDialogTest, TheViewPopupOffersTheStandardAndTheOwnViews) {
  gelaender_zaun s = Defaults();
  TXString own4m;
  kx_get_string_ids(gHostCallBack, own4m, 13019, 2);
  EXPECT_TRUE(Edit(s, "select 7 \"" + own4m.GetStdString() + "\"; ok"));
  EXPECT_EQ(s.m_letzte_ansicht_vorschau, kGZOwnView4m);
  const ydhost::UIControl* views = Dialog()->Find(7);
  ASSERT_NE(views, nullptr);
  ASSERT_EQ(views->choices.size(), 17u);
  EXPECT_EQ(ydhost::ToUtf8(views->choices[15]), [] {
    TXString t;
    kx_get_string_ids(gHostCallBack, t, 13019, 1);
    return t.GetStdString();
  }());
  // Shown again: the kept view is the one selected.
  EXPECT_FALSE(Edit(s, "cancel"));
  EXPECT_EQ(*Dialog()->Find(7)->selection.begin(), 16);
}

// The render-mode pop-up offers the host's modes; a pick keeps the mode's
// value (not its place in the list) and shows it again next time.
TEST_F(MainDialogTest, TheRenderPopupKeepsTheChosenModesValue) {
  gelaender_zaun s = Defaults();
  EXPECT_TRUE(Edit(s, "select 9 \"Hidden Line\"; ok"));
  EXPECT_EQ(s.m_letzter_render_mode_vorschau, 2);
  const ydhost::UIControl* modes = Dialog()->Find(9);
  ASSERT_NE(modes, nullptr);
  ASSERT_EQ(modes->choices.size(), 12u);
  EXPECT_EQ(ydhost::ToUtf8(modes->choices[11]), "Shaded");
  EXPECT_TRUE(Edit(s, "select 9 Shaded; ok"));
  EXPECT_EQ(s.m_letzter_render_mode_vorschau, 11);
  EXPECT_FALSE(Edit(s, "cancel"));
  EXPECT_EQ(*Dialog()->Find(9)->selection.begin(), 11);
}

// Typing a count leaves the preview as it was until another control is
// used.
TEST_F(MainDialogTest, TypingACountWaitsWithThePreview) {
  gelaender_zaun s = Defaults();
  Main_Dlg* seen = nullptr;
  int32_t atCount = -1, afterOther = -1;
  ydhost::UIDialogScript script;
  script.match = "KXRailingSettingsDialogHelpID";
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("lbselect 4 2; select 124 Count", script.steps));
  std::vector<ydhost::UIStep> more;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("set 127 12", more));
  script.steps.insert(script.steps.end(), more.begin(), more.end());
  ydhost::UIStep note;
  note.verb = "call";
  note.call = [&](ydhost::UIDialog&) {
    seen = static_cast<Main_Dlg*>(kx_lm_dlg::kx_current_dialog());
    atCount = seen->m_preview_builds;
  };
  script.steps.push_back(note);
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("click 130", more));
  script.steps.insert(script.steps.end(), more.begin(), more.end());
  ydhost::UIStep note2 = note;
  note2.call = [&](ydhost::UIDialog&) { afterOther = seen->m_preview_builds; };
  script.steps.push_back(note2);
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("ok", more));
  script.steps.insert(script.steps.end(), more.begin(), more.end());
  ydhost::UIModel::Of(*host).QueueScript(std::move(script));
  EXPECT_TRUE(Main_Dlg::edit_settings(s, nullptr));
  EXPECT_EQ(s.m_et_abst_pfosten_anzahl, 12);
  ASSERT_GE(atCount, 1);
  EXPECT_GT(afterOther, atCount);
}

// The infill page of a railing without posts (or on wall attachments)
// tells so through the core library's tip, not a host alert; with posts
// nothing is said.
TEST_F(MainDialogTest, TheInfillPageWithoutPostsShowsTheTip) {
  Session("load kxcore");
  struct Case {
    int16_t supports;
    int16_t text;  // of table 13041, 0: none
  } cases[] = {{1, 1}, {3, 2}, {2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.supports);
    Session("kxcore-calls clear");
    Session("kxcore-answer KX_Tippdialog yes");
    const size_t alerts = AlertTexts().size();
    gelaender_zaun s = Defaults();
    s.m_pop_pfosten_groubbox = c.supports;
    Edit(s, "lbselect 4 3; cancel");
    EXPECT_EQ(AlertTexts().size(), alerts) << "no host alert";
    const size_t before = Output().size();
    Session("kxcore-calls");
    const std::string calls = Output().substr(before);
    EXPECT_EQ(calls.find("KX_Tippdialog") != std::string::npos, c.text != 0) << calls;
    if (c.text) {
      TXString text;
      kx_get_string_ids(gHostCallBack, text, 13041, c.text);
      EXPECT_NE(calls.find(text.GetStdString()), std::string::npos) << calls;
    }
  }
}

// The preview of a railing's own path is timed: a build of more than two
// seconds of the host's ticks says so through the core library's tip.
TEST_F(MainDialogTest, ASlowPreviewOfTheRailingShowsTheTip) {
  Session("load kxcore");
  Session("kxcore-answer KX_Tippdialog yes");
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  TXString text;
  kx_get_string_ids(gHostCallBack, text, 13020, 53);
  ydhost::SetManualClock(*host, true);
  for (uint32_t step : {0u, 200u}) {
    SCOPED_TRACE(step);
    ydhost::SetClockStepPerReading(*host, step);
    Session("kxcore-calls clear");
    gelaender_zaun s;
    ASSERT_TRUE(s.read_from_object(h).is_ok());
    s.m_letzte_ansicht_vorschau = 1;  // a standard view shows the railing itself
    Edit(s, "cancel", h);
    const size_t before = Output().size();
    Session("kxcore-calls");
    const std::string calls = Output().substr(before);
    EXPECT_EQ(calls.find(text.GetStdString()) != std::string::npos, step != 0) << calls;
  }
  ydhost::SetClockStepPerReading(*host, 0);
  ydhost::SetManualClock(*host, false);
}

// A typed count waits for the next control, also one that carries no
// value of its own (a label's event).
TEST_F(MainDialogTest, ACountWaitsForAnyOtherControl) {
  gelaender_zaun s = Defaults();
  ydhost::UIDialogScript script;
  script.match = "KXRailingSettingsDialogHelpID";
  std::vector<int32_t> builds;
  for (const char* steps : {"lbselect 4 2; select 124 Count; set 127 9", "event 67", "ok"}) {
    std::vector<ydhost::UIStep> more;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, more)) << steps;
    script.steps.insert(script.steps.end(), more.begin(), more.end());
    ydhost::UIStep note;
    note.verb = "call";
    note.call = [&](ydhost::UIDialog&) {
      builds.push_back(static_cast<Main_Dlg*>(kx_lm_dlg::kx_current_dialog())->m_preview_builds);
    };
    if (std::string(steps) != "ok") script.steps.push_back(note);
  }
  ydhost::UIModel::Of(*host).QueueScript(std::move(script));
  EXPECT_TRUE(Main_Dlg::edit_settings(s, nullptr));
  ASSERT_EQ(builds.size(), 2u);
  EXPECT_GT(builds[1], builds[0]);
  EXPECT_EQ(s.m_et_abst_pfosten_anzahl, 9);
}

// A control whose value is the one the settings hold changes nothing: the
// preview is not built again; another value builds it again.
TEST_F(MainDialogTest, AControlLeftAtItsValueKeepsThePreview) {
  gelaender_zaun s = Defaults();
  s.set(GZ_POST_OVERHANG, true);
  s.m_et_hoehe_ueberst_pfosten = 0.5;
  ydhost::UIDialogScript script;
  script.match = "KXRailingSettingsDialogHelpID";
  std::vector<int32_t> builds;
  for (const char* steps : {"lbselect 4 2", "set 134 500", "set 134 600", "ok"}) {
    std::vector<ydhost::UIStep> more;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, more)) << steps;
    script.steps.insert(script.steps.end(), more.begin(), more.end());
    ydhost::UIStep note;
    note.verb = "call";
    note.call = [&](ydhost::UIDialog&) {
      builds.push_back(static_cast<Main_Dlg*>(kx_lm_dlg::kx_current_dialog())->m_preview_builds);
    };
    if (std::string(steps) != "ok") script.steps.push_back(note);
  }
  ydhost::UIModel::Of(*host).QueueScript(std::move(script));
  EXPECT_TRUE(Main_Dlg::edit_settings(s, nullptr));
  ASSERT_EQ(builds.size(), 3u);
  EXPECT_EQ(builds[1], builds[0]) << "the same value";
  EXPECT_GT(builds[2], builds[1]) << "another value";
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_ueberst_pfosten, 0.6);
}

// Saving the settings as a default into the document: a symbol of the
// offered unique name holding one railing of 2 m with the settings.
// The attribute page's list: one row per set with its class in the class
// column; a click on a row opens the attribute dialog on that set, a
// cancelled one on another row asks again and changes nothing.
TEST_F(MainDialogTest, AClickOnAnAttributeRowOpensTheAttributeDialogOnItsSet) {
  Session("load kxcore");
  host->Doc().NewClass(u"Rail-Top");
  gelaender_zaun s = Defaults();
  s.m_attr[2].klasse.set_class_name(TXString("Rail-Top"));
  Session("kxcore-answer KX_Attributdialog yes");
  Session("kxcore-answer KX_Attributdialog no");
  std::string classCell, nameCell;
  size_t columns = 0;
  EXPECT_TRUE(Edit(s, "lbselect 4 5; lbclick 301 2 1; lbclick 301 4 0; ok"));
  const ydhost::UIControl* list = Dialog()->Find(301);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->list->rows.size(), 7u);
  columns = list->list->columns.size();
  nameCell = ydhost::ToUtf8(list->list->rows[2].cells.at(0).text);
  classCell = ydhost::ToUtf8(list->list->rows[2].cells.at(1).text);
  // Name, class, fill, pen colour, line style, line weight, texture.
  EXPECT_EQ(columns, 7u);
  TXString third;
  kx_get_string_ids(gHostCallBack, third, 13018, 3);
  EXPECT_EQ(nameCell, third.GetStdString());
  EXPECT_EQ(classCell, "Rail-Top");
  Session("kxcore-calls");
  const std::string out = Output();
  size_t asked = 0;
  for (size_t at = out.find("KX_Attributdialog"); at != std::string::npos; at = out.find("KX_Attributdialog", at + 1))
    ++asked;
  EXPECT_EQ(asked, 2u) << out;
  EXPECT_EQ(s.m_attr[2].klasse.get_name().GetStdString(), "Rail-Top") << "the set comes back as edited";
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// Each attribute row edits its set's opacity, and the 3D parts' rows
// (sets 4 to 6) their texture too; what the dialog changes comes back.
TEST_F(MainDialogTest, AttributeRowsCarryOpacityAndTheTexturesOfThe3DParts) {
  host->Doc().NewResource(97, u"Oak");
  Main_Dlg d;
  d.m_copy.set_defaults();
  d.m_copy.m_attr[1].deckkraft.set_fill(40);
  d.m_copy.m_attr[5].textur.set_name(TXString("Oak"));
  for (int z = 0; z < 7; ++z) {
    SCOPED_TRACE(z);
    kx_row_attributes row;
    d.get_row_attributes(301, int16_t(2 * z + 2), row);
    ASSERT_NE(row.opacity, nullptr);
    EXPECT_EQ(row.opacity->get_fill(), z == 1 ? 40 : 100);
    EXPECT_EQ(row.texture != nullptr, z >= 4);
    if (row.texture) EXPECT_EQ(row.texture->get_name().GetStdString(), z == 5 ? "Oak" : "");
  }
  kx_row_attributes row;
  d.get_row_attributes(301, 4, row);
  row.opacity->set_pen(30);
  d.attribute_set_from_edit(1);
  EXPECT_EQ(d.m_copy.m_attr[1].deckkraft.get_pen(), 30);
  EXPECT_EQ(d.m_copy.m_attr[1].deckkraft.get_fill(), 40);
  d.get_row_attributes(301, 12, row);
  row.texture->set_name(TXString());
  d.attribute_set_from_edit(5);
  EXPECT_TRUE(d.m_copy.m_attr[5].textur.get_name().IsEmpty());
}

TEST_F(MainDialogTest, SavingADefaultIntoTheDocument) {
  Session("load kxcore");
  for (const char* taken : {"Railing default", "Railing default-1"}) gSDK->CreateSymbolDefinition(TXString(taken));
  Session("kxcore-answer KX_Sym12Dialog yes");
  gelaender_zaun s = Defaults();
  s.m_et_hoehe_handlauf = 1.25;
  s.m_hoehe_pfosten = 1.25 - gz_handrail_height(s);
  EXPECT_FALSE(Edit(s, "click 25; cancel"));
  KDObjectHandle symbol = gSDK->GetNamedObject(TXString("Railing default-2"));
  ASSERT_NE(symbol, nullptr);
  KDObjectHandle railing = JD_FirstMemberObject(gHostCallBack, symbol);
  ASSERT_NE(railing, nullptr);
  EXPECT_EQ(JD_NextObject(gHostCallBack, railing), nullptr) << "one railing";
  EXPECT_TRUE(gz_is_railing_object(railing));
  const std::vector<WorldPt> path = Vertices(JD_GetCustomObjectPath(gHostCallBack, railing));
  ASSERT_EQ(path.size(), 2u);
  EXPECT_NEAR(path[0].x, 0, 1e-9);
  EXPECT_NEAR(path[1].x, 2000, 1e-9);
  EXPECT_NEAR(path[1].y, 0, 1e-9);
  gelaender_zaun stored;
  ASSERT_TRUE(stored.read_from_object(railing).is_ok());
  EXPECT_DOUBLE_EQ(stored.m_et_hoehe_handlauf, 1.25);
  tag_positionen_class posts;
  posts.read_from_object(railing);
  EXPECT_GE(posts.count(), 2) << "its positions computed";
  // Cancelled in the symbol dialog: nothing is made.
  Session("kxcore-answer KX_Sym12Dialog no");
  EXPECT_FALSE(Edit(s, "click 25; cancel"));
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Railing default-3")), nullptr);
}

// Saving into the default library file: the file is made from the empty
// template, holds the default afterwards, and the document keeps nothing of
// it (a folder of the defaults' name that was there stays). The same name a
// second time shows the alert and opens the symbol dialog again.
TEST_F(MainDialogTest, SavingADefaultIntoTheLibraryTwice) {
  namespace fs = std::filesystem;
  const fs::path components = ydhost::StandardFolder(*host, 14, false, u"") / "KX Components";
  fs::create_directories(components);
  std::ofstream(components / "KX Empty.ydx").close();
  Session("load kxcore");
  KDObjectHandle folder = gSDK->CreateSymbolFolder(TXString("Railing Defaults"));
  ASSERT_NE(folder, nullptr);
  Session("kxcore-answer KX_Sym12Dialog yes int@148=12");
  // The tip that tells where the default went.
  Session("kxcore-answer KX_Tippdialog yes");
  gelaender_zaun s = Defaults();
  EXPECT_FALSE(Edit(s, "click 25; cancel"));
  const fs::path file = ydhost::StandardFolder(*host, 14, true, u"KX/Railings/Defaults") / "Railing Defaults.ydx";
  EXPECT_TRUE(fs::exists(file)) << file;
  const std::vector<std::string> names = LibraryDefaults();
  EXPECT_NE(std::find(names.begin(), names.end(), "Railing default"), names.end());
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Railing default")), nullptr);
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Railing Defaults")), folder) << "the folder that was there stays";

  const size_t alerts = AlertTexts().size();
  Session("kxcore-answer KX_Sym12Dialog yes int@148=12");
  Session("kxcore-answer KX_Sym12Dialog no");
  EXPECT_FALSE(Edit(s, "click 25; cancel"));
  ASSERT_EQ(AlertTexts().size(), alerts + 1);
  TXString taken;
  kx_get_string_ids(gHostCallBack, taken, kGZSettingsAlerts, 1);
  EXPECT_EQ(AlertTexts().back(), taken.GetStdString());
  EXPECT_EQ(gSDK->GetNamedObject(TXString("Railing default")), nullptr);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// Taking over a default: without edits wholly; after an edit through the
// take-over question, keeping the groups ticked there.
TEST_F(MainDialogTest, TakingOverADefaultKeepsTheGroupsTicked) {
  KDObjectHandle model = PlaceRailing({{0, 0}, {2000, 0}});
  Regenerate(model, [](gelaender_zaun& s) {
    s.m_pop_handlauf_profil = 3;
    s.m_pop_abst_pfosten = 2;
    s.m_et_abst_pfosten_fix = 0.5;
    s.m_et_winkel_anfang_anfang_ende = 20;
  });
  KDObjectHandle symbol = gSDK->CreateSymbolDefinition(TXString("Tall"));
  ASSERT_NE(symbol, nullptr);
  gSDK->AddObjectToContainer(model, symbol);

  gelaender_zaun s = Defaults();
  s.m_et_hoehe_1 = 0.3;
  EXPECT_TRUE(Edit(s, "select 23 Tall; ok"));
  EXPECT_EQ(s.m_pop_handlauf_profil, 3);
  EXPECT_EQ(s.m_pop_abst_pfosten, 2);
  EXPECT_DOUBLE_EQ(s.m_et_winkel_anfang_anfang_ende, 20);
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_1, 0.3) << "the edited object's own height stays";
  EXPECT_EQ(s.m_str_vorgabe.GetStdString(), "Tall");

  // Edited first: the question keeps the handrail and the end angles.
  s = Defaults();
  Session("dialog-script for KXRailingGetDataDialogHelpID click 17; click 10; click 14; ok");
  EXPECT_TRUE(Edit(s, "lbselect 4 1; select 52 Rectangle; lbselect 4 0; select 23 Tall; ok"));
  EXPECT_EQ(s.m_pop_handlauf_profil, 2) << "kept";
  EXPECT_DOUBLE_EQ(s.m_et_winkel_anfang_anfang_ende, 0) << "kept";
  EXPECT_EQ(s.m_pop_abst_pfosten, 2) << "from the default";
  // The question's answers belong to no group: the default's come along.
  EXPECT_EQ(s.m_flags_dlg_warnung_aendern & 0xFF, 0);
  EXPECT_TRUE(s.m_str_vorgabe.IsEmpty()) << "no longer the default";
  // Cancelled question: the edits stay.
  s = Defaults();
  Session("dialog-script for KXRailingGetDataDialogHelpID cancel");
  EXPECT_TRUE(Edit(s, "lbselect 4 1; select 52 Rectangle; lbselect 4 0; select 23 Tall; ok"));
  EXPECT_EQ(s.m_pop_handlauf_profil, 2);
  EXPECT_EQ(s.m_pop_abst_pfosten, 1);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// After a take-over the preview keeps the render mode its pop-up shows;
// any value edited afterwards (an attribute set among them) makes the
// settings no longer the default's, and the pop-up shows no default.
TEST_F(MainDialogTest, EditsAfterATakeOverLeaveTheDefaultAndTheRenderModeStays) {
  KDObjectHandle model = PlaceRailing({{0, 0}, {2000, 0}});
  Regenerate(model, [](gelaender_zaun& s) {
    s.m_pop_handlauf_profil = 3;
    s.m_letzter_render_mode_vorschau = 11;
  });
  KDObjectHandle symbol = gSDK->CreateSymbolDefinition(TXString("Tall"));
  ASSERT_NE(symbol, nullptr);
  gSDK->AddObjectToContainer(model, symbol);
  Session("load kxcore");
  Session("kxcore-answer KX_Attributdialog yes");
  struct Case {
    const char* steps;
    bool stillTheDefault;
    int16_t profile;
  } cases[] = {
      {"select 23 Tall; ok", true, 3},
      {"select 23 Tall; lbselect 4 1; select 52 Rectangle; ok", false, 2},
      {"select 23 Tall; lbselect 4 5; lbclick 301 2 1; ok", false, 3},
      // The attribute list's own control event, no list-browser event: no
      // edit.
      {"select 23 Tall; lbselect 4 5; event 301; ok", true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    gelaender_zaun s = Defaults();
    s.m_letzter_render_mode_vorschau = 2;
    EXPECT_TRUE(Edit(s, c.steps));
    EXPECT_EQ(s.m_pop_handlauf_profil, c.profile);
    EXPECT_EQ(s.m_letzter_render_mode_vorschau, 2) << "the pop-up's mode";
    EXPECT_EQ(s.m_str_vorgabe.GetStdString(), c.stillTheDefault ? "Tall" : "");
    const ydhost::UIControl* defaults = Dialog()->Find(23);
    ASSERT_NE(defaults, nullptr);
    ASSERT_EQ(defaults->selection.size(), 1u);
    if (c.stillTheDefault)
      EXPECT_EQ(ydhost::ToUtf8(defaults->choices.at(size_t(*defaults->selection.begin()))), "Tall");
    else
      EXPECT_EQ(*defaults->selection.begin(), 0) << "no default shown";
  }
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A default taken over brings its page and its attribute sets: the page
// list shows its row and the attribute list its sets, unless the question
// kept the dialog's attributes.
TEST_F(MainDialogTest, ATakenOverDefaultShowsItsPageAndItsAttributeSets) {
  host->Doc().NewClass(u"Rail-Top");
  KDObjectHandle model = PlaceRailing({{0, 0}, {2000, 0}});
  Regenerate(model, [](gelaender_zaun& s) {
    s.m_akt_zeile_lb = 5;
    s.m_attr[2].klasse.set_class_name(TXString("Rail-Top"));
  });
  KDObjectHandle symbol = gSDK->CreateSymbolDefinition(TXString("Tall"));
  ASSERT_NE(symbol, nullptr);
  gSDK->AddObjectToContainer(model, symbol);
  struct Case {
    const char* question;  // empty: no edit before, no question
    const char* steps;
    const char* className;
    const char* classShown;
  } cases[] = {
      {"", "select 23 Tall; ok", "Rail-Top", "Rail-Top"},
      {"click 17; click 10; ok", "lbselect 4 1; select 52 Rectangle; lbselect 4 0; select 23 Tall; ok", "Rail-Top",
       "Rail-Top"},
      {"click 17; click 15; ok", "lbselect 4 1; select 52 Rectangle; lbselect 4 0; select 23 Tall; ok", "", "None"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    if (*c.question) Session(std::string("dialog-script for KXRailingGetDataDialogHelpID ") + c.question);
    gelaender_zaun s = Defaults();
    EXPECT_TRUE(Edit(s, c.steps));
    EXPECT_EQ(s.m_akt_zeile_lb, 5);
    const ydhost::UIControl* pages = Dialog()->Find(4);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->list->rows.size(), 6u);
    EXPECT_TRUE(pages->list->rows[5].selected);
    EXPECT_FALSE(pages->list->rows[0].selected);
    const ydhost::UIControl* list = Dialog()->Find(301);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list->rows.size(), 7u);
    EXPECT_EQ(ydhost::ToUtf8(list->list->rows[2].cells.at(1).text), c.classShown);
    EXPECT_EQ(s.m_attr[2].klasse.get_name().GetStdString(), c.className);
  }
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// The default pop-up lists the library's defaults beside the document's;
// one taken over from the library is read and removed again.
TEST_F(MainDialogTest, ADefaultFromTheLibraryIsTakenOverAndLeavesNoCopy) {
  KDObjectHandle model = PlaceRailing({{0, 0}, {2000, 0}});
  Regenerate(model, [](gelaender_zaun& s) {
    s.m_pop_handlauf_profil = 3;
    s.m_et_winkel_anfang_anfang_ende = 25;
  });
  ydhost::Extensions::Of(*host).named["model"] = model;
  Session("scene-symbol Fence-tall model");
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 207, false, u"Fences");
  std::filesystem::create_directories(folder);
  Session("library-export Fence-tall " + (folder / "defaults.json").string());
  KDObjectHandle def = JD_GetNamedObject(gHostCallBack, TXString("Fence-tall"));
  ASSERT_NE(def, nullptr);
  JD_DeleteObject(gHostCallBack, def, false);
  // The whole default folder is listed, not only its two sub-folders.
  ydhost::Extensions::Of(*host).named["gate"] = PlaceRailing({{0, 6000}, {1000, 6000}});
  Session("scene-symbol Gate gate");
  Session("library-export Gate " + (ydhost::StandardFolder(*host, 207, false, u"") / "gates.json").string());
  JD_DeleteObject(gHostCallBack, JD_GetNamedObject(gHostCallBack, TXString("Gate")), false);
  KDObjectHandle own = gSDK->CreateSymbolDefinition(TXString("Own"));
  gSDK->AddObjectToContainer(PlaceRailing({{0, 3000}, {2000, 3000}}), own);

  gelaender_zaun s = Defaults();
  std::vector<std::string> offered;
  EXPECT_TRUE(Edit(s, "select 23 Fence-tall; ok"));
  for (const auto& t : Dialog()->Find(23)->choices) offered.push_back(ydhost::ToUtf8(t));
  TXString none;
  kx_get_string_ids(gHostCallBack, none, 12007, 2);
  ASSERT_GE(offered.size(), 3u);
  EXPECT_EQ(offered[0], none.GetStdString());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Own"), offered.end());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Fence-tall"), offered.end());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Gate"), offered.end());
  EXPECT_EQ(s.m_pop_handlauf_profil, 3);
  EXPECT_DOUBLE_EQ(s.m_et_winkel_anfang_anfang_ende, 25);
  EXPECT_EQ(s.m_str_vorgabe.GetStdString(), "Fence-tall");
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Fence-tall")), nullptr) << "the document keeps no copy";
  EXPECT_NE(JD_GetNamedObject(gHostCallBack, TXString("Own")), nullptr);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

TEST(SettingsGroups, EachGroupKeepsItsOwnFieldsOnly) {
  gelaender_zaun a, b;
  a.set_defaults();
  b.set_defaults();
  b.m_pop_basis_anzeigeart = 1;
  b.m_et_durchmesser_rund_handlauf = 0.09;
  b.set(GZ_HANDRAIL, false);
  b.m_hoehe_pfosten = 1.5;
  b.m_et_abst_pfosten_ca = 2.5;
  b.m_gb_pop_rahmentyp_rahmen_scheibe = 2;
  b.m_et_winkel_ende_anfang_ende = 33;
  struct Case {
    int32_t bit;
    std::function<bool(const gelaender_zaun&)> took;
  } cases[] = {
      {2, [](const gelaender_zaun& s) { return s.m_pop_basis_anzeigeart == 1; }},
      {4, [](const gelaender_zaun& s) { return s.m_et_durchmesser_rund_handlauf == 0.09 && !s.has(GZ_HANDRAIL); }},
      {8, [](const gelaender_zaun& s) { return s.m_hoehe_pfosten == 1.5; }},
      {16, [](const gelaender_zaun& s) { return s.m_et_abst_pfosten_ca == 2.5; }},
      {32, [](const gelaender_zaun& s) { return s.m_gb_pop_rahmentyp_rahmen_scheibe == 2; }},
      {64, [](const gelaender_zaun& s) { return s.m_et_winkel_ende_anfang_ende == 33; }},
  };
  for (const Case& c : cases) {
    gelaender_zaun to = a;
    gz_keep_settings_group(to, b, c.bit);
    EXPECT_TRUE(c.took(to)) << c.bit;
    for (const Case& other : cases)
      if (other.bit != c.bit) EXPECT_FALSE(other.took(to)) << c.bit << " took " << other.bit;
  }
}

// With two railings and a polygon selected and the question answered yes,
// both railings take the settings; the polygon is left alone.
TEST_F(MainDialogTest, TheEditCommandWritesOnlyIntoTheSelectedRailings) {
  KDObjectHandle a = PlaceRailing({{0, 0}, {3000, 0}});
  KDObjectHandle b = PlaceRailing({{0, 2000}, {3000, 2000}});
  KDObjectHandle p = PathObject({{0, 4000}, {3000, 4000}});
  auto& named = ydhost::Extensions::Of(*host).named;
  named["a"] = a, named["b"] = b, named["p"] = p;
  Session("select a b p");
  Session("alert-answer 1");
  Session(kFor + "lbselect 4 3; select 201 Pane; ok");
  sessionOutput.clear();
  Session("button a 16");
  EXPECT_NE(Output().find("answered 0"), std::string::npos) << Output();
  for (KDObjectHandle h : {a, b}) {
    gelaender_zaun s;
    ASSERT_TRUE(s.read_from_object(h).is_ok());
    EXPECT_EQ(s.m_gb_pop_rahmentyp_rahmen_scheibe, 2);
  }
  EXPECT_FALSE(gz_is_railing_object(p));
  gelaender_zaun none;
  EXPECT_TRUE(none.read_from_object(p).failed());
  EXPECT_EQ(Vertices(p).size(), 2u);
}

// The settings button: the handrail made rectangular on its page, OK, and
// the railing regenerated with a rectangular handrail.
TEST_F(MainDialogTest, TheSettingsButtonRegeneratesTheRailing) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  ydhost::Extensions::Of(*host).named["r"] = h;
  Session("select r");
  Session(kFor + "lbselect 4 1; select 52 Rectangle; set 56 100; ok");
  sessionOutput.clear();
  Session("button r 16");
  EXPECT_NE(Output().find("answered 0"), std::string::npos) << Output();
  gelaender_zaun s;
  ASSERT_TRUE(s.read_from_object(h).is_ok());
  EXPECT_EQ(s.m_pop_handlauf_profil, 2);
  EXPECT_DOUBLE_EQ(s.m_et_breite_rechteck_handlauf, 0.1);
  // The handrail body: 100 mm wide about the path, its top at 900.
  KDObjectHandle model = JD_NextObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, h));
  ASSERT_NE(model, nullptr);
  KDObjectHandle rail = JD_FirstMemberObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, model));
  ASSERT_NE(rail, nullptr);
  WorldCube cube{};
  JD_GetObjectCube(gHostCallBack, rail, &cube);
  EXPECT_NEAR(cube.maxY - cube.minY, 100, 1e-6);
  EXPECT_NEAR(cube.minY, -50, 1e-6);
  EXPECT_NEAR(cube.maxX, 3000, 1);
  EXPECT_NEAR(cube.maxZ, 900, 1);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A symbol definition of the document holding objects of the types.
KDObjectHandle SymbolOf(const std::u16string& name, std::initializer_list<int16_t> types, ydhost::Document& doc) {
  const ydhost::ObjectId def = doc.NewResource(ydhost::kSymDefNode, name).id;
  for (int16_t t : types) doc.NewObject(t, def);
  return ydhost::Document::HandleOf(def);
}

TEST_F(MainDialogTest, TheProfileFiltersTellPlanProfilesFromOwn3DSymbols) {
  ydhost::Document& doc = host->Doc();
  using ydhost::kExtrudeNode, ydhost::kPolygonNode, ydhost::kParametricNode;
  struct Case {
    const char* what;
    std::initializer_list<int16_t> types;
    bool profile, own3D;
  } cases[] = {
      {"one polygon", {kPolygonNode}, true, false},
      {"two polygons", {kPolygonNode, kPolygonNode}, false, false},
      {"empty", {}, true, false},
      {"two solids", {kExtrudeNode, kExtrudeNode}, false, true},
      {"one solid", {kExtrudeNode}, false, false},
      {"a polygon and a solid", {kPolygonNode, kExtrudeNode}, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    KDObjectHandle h = SymbolOf(u"Filter " + std::u16string(1, char16_t(u'A' + n++)), c.types, doc);
    EXPECT_EQ(is_profile_symbol_2d(h), c.profile) << c.what;
    EXPECT_EQ(is_symbol_3d_eigen(h), c.own3D) << c.what;
  }
  // A plug-in object first (a railing, say) is never an own post symbol.
  const ydhost::ObjectId def = doc.NewResource(ydhost::kSymDefNode, u"With a railing").id;
  const ydhost::ObjectId pio = doc.NewObject(kParametricNode, def).id;
  doc.NewObject(kExtrudeNode, pio);
  doc.NewObject(kExtrudeNode, def);
  KDObjectHandle h = ydhost::Document::HandleOf(def);
  EXPECT_EQ(gSDK->GetSymbolDefinitionKind(h), 2);
  EXPECT_FALSE(is_symbol_3d_eigen(h));
  EXPECT_FALSE(is_symbol_3d_eigen(nullptr));
}

// Choosing an own 3D post symbol takes the post height from the symbol's
// top; the handrail then sits on it and its height is the entered one. A
// symbol the document lacks leaves the heights alone.
TEST_F(MainDialogTest, AnOwn3DPostSymbolGivesThePostItsHeight) {
  KDObjectHandle def = JD_CreateSymbolDefinition(gHostCallBack, TXString("Tall post"));
  for (double top : {900.0, 1250.0}) {
    KDObjectHandle block = JD_CreateExtrude(gHostCallBack, 0, top);
    KDObjectHandle foot = JD_CreatePolygon(gHostCallBack);
    for (WorldPt q : {P(-30, -30), P(30, -30), P(30, 30), P(-30, 30)})
      JD_AddPolyVertex(gHostCallBack, foot, q, 0, 0, true);
    JD_SetPolyClosed(gHostCallBack, foot, true);
    JD_AddObjectToContainer(gHostCallBack, foot, block);
    JD_AddObjectToContainer(gHostCallBack, block, def);
  }
  ASSERT_TRUE(is_symbol_3d_eigen(def));
  struct Case {
    const char* symbol;
    const char* steps;
    double post, rail;  // <= 0: unchanged
    int16_t railMode, postMode;
  } cases[] = {
      {"Tall post", "lbselect 4 2; event 116; ok", 1.25, 1.25, 1, 2},
      {"Tall post", "lbselect 4 2; event 106; ok", 1.25, 1.25, 1, 2},
      {"Tall post", "lbselect 4 2; ok", 0, 0, 0, 0},
      {"No such post", "lbselect 4 2; event 116; ok", 0, 0, 0, 0},
  };
  // The heights land in their own fields: the handrail's end switch beside
  // the handrail height keeps its title.
  gelaender_zaun plain = Defaults();
  Edit(plain, "ok");
  ASSERT_NE(Dialog(), nullptr);
  ASSERT_NE(Dialog()->Find(65), nullptr);
  const auto switchTitle = Dialog()->Find(65)->text;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.symbol) + ": " + c.steps);
    gelaender_zaun s = Defaults();
    s.m_pop_pfosten_groubbox = 2;
    s.m_pop_prof_pfosten = 5;
    s.m_str_pop_sym_3D_symbol_eigen_pfosten = TXString(c.symbol);
    s.m_hoehe_pfosten = 0.8;
    s.m_et_hoehe_handlauf = 0.8 + gz_handrail_height(s);
    s.m_pop_handlauf_hoehe = 2;
    s.m_pop_pfosten_hoehe = 1;
    const gelaender_zaun before = s;
    Edit(s, c.steps);
    ASSERT_NE(Dialog(), nullptr);
    ASSERT_NE(Dialog()->Find(65), nullptr);
    EXPECT_EQ(Dialog()->Find(65)->text, switchTitle);
    if (c.post > 0) {
      EXPECT_NEAR(s.m_hoehe_pfosten, c.post, 1e-9);
      EXPECT_NEAR(s.m_et_hoehe_handlauf, c.rail + gz_handrail_height(s), 1e-9);
      EXPECT_EQ(s.m_pop_handlauf_hoehe, c.railMode);
      EXPECT_EQ(s.m_pop_pfosten_hoehe, c.postMode);
    } else {
      EXPECT_NEAR(s.m_hoehe_pfosten, before.m_hoehe_pfosten, 1e-9);
      EXPECT_NEAR(s.m_et_hoehe_handlauf, before.m_et_hoehe_handlauf, 1e-9);
    }
  }
}

class ProfileLibraryTest : public MainDialogTest {
 protected:
  void SetUp() override {
    MainDialogTest::SetUp();
    // The handrail profiles' library: two plan profiles in one file.
    WriteLibrary(u"KX/Handrail Profiles", {u"Round 40", u"Square 30"}, {ydhost::kPolygonNode});
  }
  // A library file in the sub-folder holding a symbol of the member types
  // under each name.
  void WriteLibrary(const std::u16string& sub, std::initializer_list<const char16_t*> names,
                    std::initializer_list<int16_t> types) {
    namespace fs = std::filesystem;
    const fs::path folder = ydhost::StandardFolder(*host, 14, false, sub);
    fs::create_directories(folder);
    ydhost::Document library;
    for (const char16_t* name : names) SymbolOf(name, types, library);
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "Library.ydx", library, error)) << error;
  }
  static bool InDocument(const char* name) { return gSDK->GetNamedObject(TXString(name)) != nullptr; }
  // The dialog on s run by the steps, the dialog handed to one check just
  // before the step at the index and to another just after it; true on OK.
  bool EditAround(gelaender_zaun& s, const std::string& steps, size_t at, std::function<void(Main_Dlg&)> before,
                  std::function<void(Main_Dlg&)> after) {
    ydhost::UIDialogScript script;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps));
    EXPECT_LT(at, script.steps.size());
    ydhost::UIStep first, second;
    first.verb = second.verb = "call";
    first.call = [before](ydhost::UIDialog&) { before(*static_cast<Main_Dlg*>(kx_lm_dlg::kx_current_dialog())); };
    second.call = [after](ydhost::UIDialog&) { after(*static_cast<Main_Dlg*>(kx_lm_dlg::kx_current_dialog())); };
    script.steps.insert(script.steps.begin() + long(at), first);
    script.steps.insert(script.steps.begin() + long(at) + 2, second);
    ydhost::UIModel::Of(*host).QueueScript(std::move(script));
    return Main_Dlg::edit_settings(s, nullptr);
  }
  // The dialog on s run by the steps, "Round 40" picked in the handrail
  // profile list after the first of them.
  bool EditPickingRound40(gelaender_zaun& s, const std::string& steps) {
    ydhost::UIDialogScript script;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps));
    ydhost::UIStep pick;
    pick.verb = "call";
    pick.call = [](ydhost::UIDialog&) {
      auto* d = static_cast<Main_Dlg*>(kx_lm_dlg::kx_current_dialog());
      ASSERT_TRUE(d && d->m_handrail_symbols.content);
      EXPECT_TRUE(d->m_handrail_symbols.content->SelectItem(TXString("Round 40")));
    };
    script.steps.insert(script.steps.begin() + 1, pick);
    ydhost::UIModel::Of(*host).QueueScript(std::move(script));
    return Main_Dlg::edit_settings(s, nullptr);
  }
};

TEST_F(ProfileLibraryTest, TheImportTakesTheNamedOrTheFirstSymbolOfTheSubFolder) {
  struct Case {
    const char* setting;
    const char* after;
    const char* imported;  // empty: nothing
  } cases[] = {{"", "Round 40", "Round 40"},
               {"Square 30", "Square 30", "Square 30"},
               {"square 30", "square 30", ""},  // the case counts
               {"Oval 20", "Oval 20", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    for (const char* n : {"Round 40", "Square 30"})
      if (KDObjectHandle h = gSDK->GetNamedObject(TXString(n))) gSDK->DeleteObject(h, false);
    Main_Dlg d;
    d.m_copy.m_str_pop_sym_profil_handlauf = TXString(c.setting);
    d.import_profile_symbol_handlauf();
    EXPECT_EQ(d.m_copy.m_str_pop_sym_profil_handlauf.GetStdString(), c.after);
    EXPECT_EQ(d.m_handrail_symbols.imported.GetStdString(), c.imported);
    if (*c.imported) EXPECT_TRUE(InDocument(c.imported));
    EXPECT_FALSE(InDocument(*c.imported && std::string(c.imported) == "Round 40" ? "Square 30" : "Round 40"));
  }
}

// A content list that passes every call on to the host's and counts the
// refreshes asked of it.
class CountingContent : public Yardlow::IResourceManagerContent {
 public:
  explicit CountingContent(Yardlow::IResourceManagerContent* inner) : fInner(inner) {}
  int32_t refreshes = 0;
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 1; }
  void SetResourceType(int32_t type) override { fInner->SetResourceType(type); }
  void SetUpForObjectKind(int16_t kind) override { fInner->SetUpForObjectKind(kind); }
  void SetUpForPluginObject(const TXString& name) override { fInner->SetUpForPluginObject(name); }
  void AddLibraryFolder(int32_t spec, const TXString& sub) override { fInner->AddLibraryFolder(spec, sub); }
  void AddLibraryFolder(int32_t spec) override { fInner->AddLibraryFolder(spec); }
  void SetPromptText(const TXString& text) override { fInner->SetPromptText(text); }
  void SetFilter(Filter filter, void* context) override { fInner->SetFilter(filter, context); }
  void SetCallback(ChoiceCallback callback, void* context) override { fInner->SetCallback(callback, context); }
  void Refresh(int32_t option) override {
    if (option == 3) ++refreshes;
    fInner->Refresh(option);
  }
  int32_t GetItemCount() override { return fInner->GetItemCount(); }
  void GetItemName(TXString& out, int32_t position) override { fInner->GetItemName(out, position); }
  void GetSelectedName(TXString& out) override { fInner->GetSelectedName(out); }
  bool HasValidSelection() override { return fInner->HasValidSelection(); }
  bool SelectItem(const TXString& name) override { return fInner->SelectItem(name); }
  KDObjectHandle GetSelectedResource(int16_t mode) override { return fInner->GetSelectedResource(mode); }
  bool IsSelectionInDocument() override { return fInner->IsSelectionInDocument(); }
  void SetUpContent(uint8_t code, int32_t variant) override { fInner->SetUpContent(code, variant); }
  void SelectItemByName(const TXString& name, bool& found) override { fInner->SelectItemByName(name, found); }
  void SetSelectionState(const TXString& name, bool a, bool b, bool c) override {
    fInner->SetSelectionState(name, a, b, c);
  }
  void SetSecondFilter(Filter filter, void* context) override { fInner->SetSecondFilter(filter, context); }
  void Attach(int32_t value, int32_t item, int32_t value2) override { fInner->Attach(value, item, value2); }
  void SetItemOption(const TXString& name, int32_t option) override { fInner->SetItemOption(name, option); }
  void SetCallback(std::function<void()> callback) override { fInner->SetCallback(std::move(callback)); }

 private:
  YCOMPtr<Yardlow::IResourceManagerContent> fInner;
};

// Each symbol pop-up's event refreshes its list, also when the symbol picked
// is the one the railing has already; that pick is no change.
TEST_F(ProfileLibraryTest, EverySymbolPickRefreshesItsListTheSameSymbolToo) {
  struct Case {
    int32_t item;
    Main_Dlg::symbol_list Main_Dlg::*list;
  } cases[] = {{61, &Main_Dlg::m_handrail_symbols},
               {115, &Main_Dlg::m_post_symbols},
               {116, &Main_Dlg::m_post_3d_symbols}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    gelaender_zaun s = Defaults();
    s.m_pop_handlauf_profil = 4;
    s.m_str_pop_sym_profil_handlauf = TXString("Square 30");
    std::unique_ptr<CountingContent> counting;
    bool changedAfter = true;
    auto wrap = [&](Main_Dlg& d) {
      ASSERT_TRUE((d.*c.list).content);
      counting = std::make_unique<CountingContent>((d.*c.list).content.Get());
      (d.*c.list).content = counting.get();
      d.m_changed = false;
    };
    auto look = [&](Main_Dlg& d) { changedAfter = d.m_changed; };
    EXPECT_TRUE(EditAround(s, "lbselect 4 1; event " + std::to_string(c.item) + "; ok", 1, wrap, look));
    ASSERT_TRUE(counting);
    EXPECT_EQ(counting->refreshes, 1);
    EXPECT_FALSE(changedAfter);
  }
}

// Another post profile or own 3D post symbol picked in its list is a
// change like any other: the preview is built again and the settings no
// longer name the default they came from.
TEST_F(ProfileLibraryTest, AnotherPostSymbolPickedRebuildsThePreview) {
  struct Case {
    int32_t item;
    int16_t profile;
    const char16_t* folder;
    std::initializer_list<int16_t> types;
    Main_Dlg::symbol_list Main_Dlg::*list;
  } cases[] = {{115, 4, u"KX/Post Profiles", {ydhost::kPolygonNode}, &Main_Dlg::m_post_symbols},
               {116, 5, u"KX/Post Symbols", {ydhost::kExtrudeNode, ydhost::kExtrudeNode}, &Main_Dlg::m_post_3d_symbols}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    WriteLibrary(c.folder, {u"Post A", u"Post B"}, c.types);
    gelaender_zaun s = Defaults();
    s.m_akt_zeile_lb = 2;
    s.m_pop_pfosten_groubbox = 2;
    s.m_pop_prof_pfosten = c.profile;
    (c.profile == 4 ? s.m_str_pop_sym_profil_pfosten : s.m_str_pop_sym_3D_symbol_eigen_pfosten) = TXString("Post A");
    s.m_str_vorgabe = TXString("Railing default");
    int32_t before = -1, after = -1;
    auto pick = [&](Main_Dlg& d) {
      ASSERT_TRUE((d.*c.list).content);
      EXPECT_TRUE((d.*c.list).content->SelectItem(TXString("Post B")));
      before = d.m_preview_builds;
    };
    auto look = [&](Main_Dlg& d) { after = d.m_preview_builds; };
    EXPECT_TRUE(EditAround(s, "event " + std::to_string(c.item) + "; ok", 0, pick, look));
    EXPECT_EQ((c.profile == 4 ? s.m_str_pop_sym_profil_pfosten : s.m_str_pop_sym_3D_symbol_eigen_pfosten)
                  .GetStdString(),
              "Post B");
    ASSERT_GE(before, 1);
    EXPECT_GT(after, before);
    EXPECT_TRUE(s.m_str_vorgabe.IsEmpty());
  }
}

// The post page brings in the post profile its settings use when the
// document lacks it, and the preview then shows it: built again even on a
// page change, which changes no value.
TEST_F(ProfileLibraryTest, APostProfileBroughtInOnThePostPageRebuildsThePreview) {
  WriteLibrary(u"KX/Post Profiles", {u"Post A"}, {ydhost::kPolygonNode});
  gelaender_zaun s = Defaults();
  s.m_akt_zeile_lb = 0;
  s.m_pop_pfosten_groubbox = 2;
  s.m_pop_prof_pfosten = 4;
  s.m_str_pop_sym_profil_pfosten = TXString("Post A");
  int32_t before = -1, after = -1;
  auto gone = [&](Main_Dlg& d) {
    ASSERT_TRUE(InDocument("Post A"));
    gSDK->DeleteObject(gSDK->GetNamedObject(TXString("Post A")), false);
    before = d.m_preview_builds;
  };
  auto look = [&](Main_Dlg& d) { after = d.m_preview_builds; };
  EXPECT_TRUE(EditAround(s, "lbselect 4 2; ok", 0, gone, look));
  EXPECT_TRUE(InDocument("Post A"));
  ASSERT_GE(before, 1);
  EXPECT_GT(after, before);
}

// Each symbol list is read on its own pop-up's event only: a handrail
// profile picked in its list, then an event of the post lists, leaves the
// handrail's setting as it was.
TEST_F(ProfileLibraryTest, AnotherListsEventLeavesTheHandrailSymbolUnread) {
  for (const char* event : {"event 115", "event 116", "event 106"}) {
    SCOPED_TRACE(event);
    gelaender_zaun s = Defaults();
    s.m_pop_handlauf_profil = 4;
    s.m_str_pop_sym_profil_handlauf = TXString("Square 30");
    EditPickingRound40(s, std::string("lbselect 4 1; ") + event + "; ok");
    EXPECT_EQ(s.m_str_pop_sym_profil_handlauf.GetStdString(), "Square 30");
  }
}

// A profile symbol field left empty takes the first symbol its list offers
// when the page shows, and the document receives that symbol.
TEST_F(ProfileLibraryTest, AnEmptySymbolFieldTakesTheListsFirstSymbol) {
  gelaender_zaun s = Defaults();
  s.m_pop_handlauf_profil = 4;
  s.m_str_pop_sym_profil_handlauf.Clear();
  EXPECT_TRUE(Edit(s, "lbselect 4 1; ok"));
  EXPECT_EQ(s.m_str_pop_sym_profil_handlauf.GetStdString(), "Round 40");
  EXPECT_TRUE(InDocument("Round 40"));
  EXPECT_FALSE(InDocument("Square 30"));
}

// A default saved into the library after the handrail was switched to a
// profile symbol the document lacked takes that symbol into the file with
// it.
TEST_F(ProfileLibraryTest, ADefaultTakesTheProfileItNamesIntoTheLibrary) {
  namespace fs = std::filesystem;
  const fs::path components = ydhost::StandardFolder(*host, 14, false, u"") / "KX Components";
  fs::create_directories(components);
  std::ofstream(components / "KX Empty.ydx").close();
  Session("load kxcore");
  Session("kxcore-answer KX_Sym12Dialog yes int@148=12");
  Session("kxcore-answer KX_Tippdialog yes");
  gelaender_zaun s = Defaults();
  s.m_pop_handlauf_profil = 1;
  s.m_str_pop_sym_profil_handlauf = TXString("Square 30");
  EXPECT_FALSE(Edit(s, "lbselect 4 1; select 52 Symbol; click 25; cancel"));
  const std::vector<std::string> names = LibraryDefaults();
  EXPECT_NE(std::find(names.begin(), names.end(), "Railing default"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Square 30"), names.end());
  EXPECT_FALSE(InDocument("Square 30")) << "Cancel removes what the dialog brought in";
}

// When the settings come to name another profile the document lacks (a
// default taken over, say), the page brings that one in and the one it
// brought in before for the handrail goes: one of the two is left while the
// dialog is open, none after Cancel, and after OK the one the settings use.
TEST_F(ProfileLibraryTest, ASecondImportForTheRoleReplacesTheFirst) {
  for (const char* close : {"cancel", "ok"}) {
    SCOPED_TRACE(close);
    for (const char* n : {"Round 40", "Square 30"})
      if (KDObjectHandle h = gSDK->GetNamedObject(TXString(n))) gSDK->DeleteObject(h, false);
    gelaender_zaun s = Defaults();
    s.m_akt_zeile_lb = 0;
    s.m_pop_handlauf_profil = 4;
    s.m_str_pop_sym_profil_handlauf = TXString("Square 30");
    bool firstIn = false, secondIn = false, firstLeft = true;
    auto renamed = [&](Main_Dlg& d) {
      firstIn = InDocument("Square 30");
      d.m_copy.m_str_pop_sym_profil_handlauf = TXString("Round 40");
    };
    auto look = [&](Main_Dlg&) {
      secondIn = InDocument("Round 40");
      firstLeft = InDocument("Square 30");
    };
    const bool ok = EditAround(s, std::string("lbselect 4 1; ") + close, 0, renamed, look);
    EXPECT_TRUE(firstIn);
    EXPECT_TRUE(secondIn);
    EXPECT_FALSE(firstLeft);
    EXPECT_FALSE(InDocument("Square 30"));
    EXPECT_EQ(InDocument("Round 40"), ok);
    EXPECT_EQ(ok, std::string(close) == "ok");
  }
}

// The dialog brings the settings' profile in to show it; Cancel takes it
// out again, OK keeps the one the settings use.
TEST_F(ProfileLibraryTest, TheDialogKeepsOnlyTheProfileTheSettingsUse) {
  gelaender_zaun s = Defaults();
  s.m_pop_handlauf_profil = 4;
  s.m_str_pop_sym_profil_handlauf = TXString("Square 30");
  EXPECT_FALSE(Edit(s, "cancel"));
  EXPECT_FALSE(InDocument("Square 30")) << "Cancel removes what the dialog brought in";
  EXPECT_TRUE(Edit(s, "ok"));
  EXPECT_TRUE(InDocument("Square 30")) << "OK keeps the profile the settings use";
  EXPECT_EQ(s.m_str_pop_sym_profil_handlauf.GetStdString(), "Square 30");
  // The user picks the other profile of the library in the pop-up; the one
  // the dialog brought in for the old setting goes (one the document held
  // before would stay).
  gSDK->DeleteObject(gSDK->GetNamedObject(TXString("Square 30")), false);
  EXPECT_TRUE(EditPickingRound40(s, "lbselect 4 1; event 61; ok"));
  EXPECT_EQ(s.m_str_pop_sym_profil_handlauf.GetStdString(), "Round 40");
  EXPECT_TRUE(InDocument("Round 40"));
  EXPECT_FALSE(InDocument("Square 30"));
  // A profile the document holds already stays through Cancel.
  gelaender_zaun t = s;
  EXPECT_FALSE(Edit(t, "cancel"));
  EXPECT_TRUE(InDocument("Round 40"));
}

}  // namespace

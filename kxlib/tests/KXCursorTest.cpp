// The cursor image handed to the host's cursor interface once per change,
// the timed repeat on idle ticks, and the data bar texts.
#include "HostRoutines.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxcursor.h"
#include "kx/kxstringfiles.h"
#include "ydhost/UIExtra.h"

namespace kxtest {
namespace {

class KXCursorTest : public KXTest {
 protected:
  std::vector<ydhost::UIText>& Cursors() { return ydhost::UIExtra::Of(host).Cursors(); }
};

TEST_F(KXCursorTest, HandedOverOncePerChange) {
  kx_cursor c;
  EXPECT_TRUE(c.pending());
  c.set_image(TXString("Yardlow/Cursors/Pan.png"));
  ASSERT_EQ(Cursors().size(), 1u);
  EXPECT_EQ(Cursors()[0], u"Yardlow/Cursors/Pan.png");
  c.apply();
  c.apply();
  EXPECT_EQ(Cursors().size(), 1u);
  c.use_bulls_eye();
  ASSERT_EQ(Cursors().size(), 2u);
  EXPECT_EQ(Cursors()[1], u"Yardlow/Cursors/BullsEye.png");
  EXPECT_TRUE(c.has_image(TXString("Yardlow/Cursors/BullsEye.png")));
  EXPECT_FALSE(c.has_image(TXString("")));
  c.use_cross();
  EXPECT_EQ(Cursors().back(), u"RUZovededIzedodizu1/Images/cross_cursor.png");
  // An empty image clears the change without asking the host.
  c.set_image(TXString(""));
  EXPECT_FALSE(c.pending());
  EXPECT_EQ(Cursors().size(), 3u);
  c.reset();
  EXPECT_TRUE(c.pending());
  EXPECT_TRUE(c.image().IsEmpty());
}

TEST_F(KXCursorTest, IdleRepeatOnlyWhenTimedAndDue) {
  kx_cursor c;
  c.use_arrow();
  size_t n = Cursors().size();
  c.on_idle();
  EXPECT_EQ(Cursors().size(), n);
  // Timed, but nothing changed since: the tick passes without a hand-over.
  c.force();
  c.set_interval(0);
  c.on_idle();
  EXPECT_EQ(Cursors().size(), n);
  EXPECT_FALSE(c.pending());
}

TEST_F(KXCursorTest, DataBarTexts) {
  TXString out("x");
  kx_data_bar_text(gHostCallBack, 0, out);
  EXPECT_TRUE(out.IsEmpty());
  out = "x";
  kx_data_bar_text(gHostCallBack, -3, out);
  EXPECT_TRUE(out.IsEmpty());
  kx_data_bar_text(gHostCallBack, 1, out);
  TXString expected;
  kx_get_string_nr(gHostCallBack, expected, TXString("RUZovededIzedodizu1/Strings/14528 kKXDataBarStrings.ydstrings"), 1);
  EXPECT_FALSE(out.IsEmpty());
  EXPECT_TRUE(out.Equal(expected));
}

}  // namespace
}  // namespace kxtest

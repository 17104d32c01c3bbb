// The details page of the service-selection dialog: markup in
// a service's description from the network shows escaped, a few plain tags
// stay, and the page's navigation loads only the page itself.
#include <gtest/gtest.h>

#include "ESRI/ServiceDetails.h"

using namespace ESRI;

TEST(ServiceDetailsTest, ScriptsAndAttributesInADescriptionShowEscaped) {
  EXPECT_EQ(EscapeDetailsText("<script>alert(1)</script>"), "&lt;script&gt;alert(1)&lt;/script&gt;");
  EXPECT_EQ(EscapeDetailsText("<img src=x onerror=\"fetch('file:///etc/passwd')\">"),
            "&lt;img src=x onerror=&quot;fetch(&#39;file:///etc/passwd&#39;)&quot;&gt;");
  EXPECT_EQ(EscapeDetailsText("<a href=\"javascript:x\">link</a>"), "&lt;a href=&quot;javascript:x&quot;&gt;link&lt;/a&gt;");
  // An allowed tag with an attribute is escaped as a whole.
  EXPECT_EQ(EscapeDetailsText("<b onclick=x>bold</b>"), "&lt;b onclick=x&gt;bold</b>");
  EXPECT_EQ(EscapeDetailsText("<p style=\"x\">"), "&lt;p style=&quot;x&quot;&gt;");
  EXPECT_EQ(EscapeDetailsText("<b id=1>x</b>"), "&lt;b id=1&gt;x</b>");
  EXPECT_EQ(EscapeDetailsText("<i x>"), "&lt;i x&gt;");
  EXPECT_EQ(EscapeDetailsText("a & b"), "a &amp; b");
  EXPECT_EQ(EscapeDetailsText("<"), "&lt;");
  EXPECT_EQ(EscapeDetailsText("<<b>>"), "&lt;<b>&gt;");
}

TEST(ServiceDetailsTest, PlainTagsWithoutAttributesStayInLowerCase) {
  EXPECT_EQ(EscapeDetailsText("<B>Land</B> use<BR/><br><P>x</p><ul><li>1</li></ul><h2>T</h2>"),
            "<b>Land</b> use<br><br><p>x</p><ul><li>1</li></ul><h2>T</h2>");
  EXPECT_EQ(EscapeDetailsText("</br>"), "&lt;/br&gt;");
  EXPECT_EQ(EscapeDetailsText("Zürich, Ørsted"), "Zürich, Ørsted");
}

TEST(ServiceDetailsTest, ThePageRunsNoScriptAndLoadsNothing) {
  const std::string page = DetailsPage("<script>x</script><b>ok</b>");
  EXPECT_NE(page.find("Content-Security-Policy"), std::string::npos);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(page.find("charset=\"utf-8\""), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("<body>&lt;script&gt;x&lt;/script&gt;<b>ok</b></body>"), std::string::npos);
}

TEST(ServiceDetailsTest, OnlyThePageLoadsAndOnlyWebLinksOpen) {
  const std::string page = "file:///home/u/.yardlow/3/_Temp_Details.html";
  SDetailsNavigation nav = DetailsNavigation(page, page);
  EXPECT_EQ(nav.result, 0);
  EXPECT_FALSE(nav.openURL);
  // Another local file: neither loaded nor opened (a page may not load any
  // local file it names).
  nav = DetailsNavigation("file:///etc/passwd", page);
  EXPECT_EQ(nav.result, 1);
  EXPECT_FALSE(nav.openURL);
  nav = DetailsNavigation("FILE:///home/u/.yardlow/3/_Temp_Details.html", page);
  EXPECT_EQ(nav.result, 1);
  EXPECT_FALSE(nav.openURL);
  for (const char* web : {"https://www.arcgis.com/home/item.html?id=1", "HTTP://example.com/"}) {
    nav = DetailsNavigation(web, page);
    EXPECT_EQ(nav.result, 1) << web;
    EXPECT_TRUE(nav.openURL) << web;
  }
  for (const char* bad : {"javascript:alert(1)", "data:text/html,x", "smb://host/share", "https://", "http://a b",
                          "http://a\nb", ""}) {
    nav = DetailsNavigation(bad, page);
    EXPECT_EQ(nav.result, 1) << bad;
    EXPECT_FALSE(nav.openURL) << bad;
  }
  // Without a page address nothing loads.
  EXPECT_EQ(DetailsNavigation("", "").result, 1);
}

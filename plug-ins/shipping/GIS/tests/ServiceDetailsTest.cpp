// The details page of the service-selection dialog: a service's description
// from the network keeps its links and formatting but nothing active, and the
// page's navigation loads only the page itself.
#include <gtest/gtest.h>

#include "ESRI/ServiceDetails.h"

using namespace ESRI;

TEST(ServiceDetailsTest, ScriptsEventAttributesAndOtherSchemesAreDropped) {
  EXPECT_EQ(CleanDetailsMarkup("a<script>alert(1)</script>b"), "ab");
  // Markup inside the script doesn't end it; the closing tag does, in whatever case and with a
  // blank before its bracket.
  EXPECT_EQ(CleanDetailsMarkup("a<SCRIPT type=x>alert('</b>')</Script >b"), "ab");
  // An unclosed script takes the rest of the text with it.
  EXPECT_EQ(CleanDetailsMarkup("a<script>never closed"), "a");
  // The src goes as well as the handler, since x is not a web address; the bare tag stays.
  EXPECT_EQ(CleanDetailsMarkup("<img src=x onerror=\"fetch('file:///etc/passwd')\">"), "<img>");
  EXPECT_EQ(CleanDetailsMarkup("<a href=\"javascript:x\">link</a>"), "<a>link</a>");
  // Neither a leading blank nor capitals hide the scheme, and unquoted values are checked too.
  EXPECT_EQ(CleanDetailsMarkup("<a href=' JAVASCRIPT:x'>l</a><a href=data:text/html,x>m</a>"), "<a>l</a><a>m</a>");
  EXPECT_EQ(CleanDetailsMarkup("<b onclick=x>bold</b>"), "<b>bold</b>");
  EXPECT_EQ(CleanDetailsMarkup("<p style=\"x\" onmouseover='y'>"), "<p>");
  // These elements go together with their content, whereas the svg below loses its tags but keeps
  // its text.
  EXPECT_EQ(CleanDetailsMarkup("<iframe src=\"https://e.x\">in</iframe><object>o</object>t"), "t");
  EXPECT_EQ(CleanDetailsMarkup("<svg onload=x><g>v</g></svg><!-- <script>x</script> -->"), "v");
  // A bracket inside a quoted value doesn't end the tag. The value is written back escaped in
  // double quotes, so it can't break out of the attribute.
  EXPECT_EQ(CleanDetailsMarkup("<a title='\"><script>x</script>'>t</a>"),
            "<a title=\"&quot;&gt;&lt;script&gt;x&lt;/script&gt;\">t</a>");
  EXPECT_EQ(CleanDetailsMarkup("<"), "&lt;");
  // A < that begins no complete tag becomes text, as with the unfinished <b at the end.
  EXPECT_EQ(CleanDetailsMarkup("1 < 2 > 0 <b"), "1 &lt; 2 &gt; 0 &lt;b");
}

TEST(ServiceDetailsTest, LinksAndFormattingStay) {
  EXPECT_EQ(CleanDetailsMarkup("<B>Land</B> use<BR/><br><P>x</p><ul><li>1</li></ul><h2>T</h2>"),
            "<b>Land</b> use<br><br><p>x</p><ul><li>1</li></ul><h2>T</h2>");
  // The &amp; in the address comes out once, not escaped again to &amp;amp;, while target is
  // dropped.
  EXPECT_EQ(CleanDetailsMarkup("See <a href=\"https://example.com/a?b=1&amp;c=2\" target=_blank>the site</a>"),
            "See <a href=\"https://example.com/a?b=1&amp;c=2\">the site</a>");
  EXPECT_EQ(CleanDetailsMarkup("<A HREF=http://e.x/p>p</A>"), "<a href=\"http://e.x/p\">p</a>");
  // Open elements are not closed for the author: the table and its row end as they came.
  EXPECT_EQ(CleanDetailsMarkup("<span style='c'><font color=red>r</font></span><table><tr><td colspan=2>c</td>"),
            "<span><font color=\"red\">r</font></span><table><tr><td colspan=\"2\">c</td>");
  EXPECT_EQ(CleanDetailsMarkup("<img src='https://e.x/i.png' alt=map>"), "<img src=\"https://e.x/i.png\" alt=\"map\">");
  EXPECT_EQ(CleanDetailsMarkup("a &amp; b &copy; Zürich, Ørsted"), "a &amp; b &copy; Zürich, Ørsted");
}

TEST(ServiceDetailsTest, ThePageRunsNoScript) {
  // The raw description goes in, so the body checked below shows that DetailsPage cleans it
  // itself.
  const std::string page = DetailsPage("<script>x</script><b>ok</b> <a href=\"https://e.x\">e</a>");
  EXPECT_NE(page.find("Content-Security-Policy"), std::string::npos);
  EXPECT_NE(page.find("default-src 'none'"), std::string::npos);
  EXPECT_NE(page.find("charset=\"utf-8\""), std::string::npos);
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_NE(page.find("<body><b>ok</b> <a href=\"https://e.x\">e</a></body>"), std::string::npos);
}

TEST(ServiceDetailsTest, OnlyThePageLoadsAndOnlyWebLinksOpen) {
  const std::string page = "file:///home/u/.yardlow/3/_Temp_Details.html";
  // Result 0 lets the page load and 1 refuses it; openURL separately marks an address to be opened
  // outside the page.
  SDetailsNavigation nav = DetailsNavigation(page, page);
  EXPECT_EQ(nav.result, 0);
  EXPECT_FALSE(nav.openURL);
  // Another local file: neither loaded nor opened (a page may not load any
  // local file it names).
  nav = DetailsNavigation("file:///etc/passwd", page);
  EXPECT_EQ(nav.result, 1);
  EXPECT_FALSE(nav.openURL);
  // The page's address must match exactly, so a different case in the scheme is enough to refuse
  // it.
  nav = DetailsNavigation("FILE:///home/u/.yardlow/3/_Temp_Details.html", page);
  EXPECT_EQ(nav.result, 1);
  EXPECT_FALSE(nav.openURL);
  // Web links are refused inside the page as well, but flagged for opening. Their scheme may be in
  // either case.
  for (const char* web : {"https://www.arcgis.com/home/item.html?id=1", "HTTP://example.com/"}) {
    nav = DetailsNavigation(web, page);
    EXPECT_EQ(nav.result, 1) << web;
    EXPECT_TRUE(nav.openURL) << web;
  }
  // A web scheme alone is not enough: an address without a host, or with a blank or line break in
  // it, is not opened.
  for (const char* bad : {"javascript:alert(1)", "data:text/html,x", "smb://host/share", "https://", "http://a b",
                          "http://a\nb", ""}) {
    nav = DetailsNavigation(bad, page);
    EXPECT_EQ(nav.result, 1) << bad;
    EXPECT_FALSE(nav.openURL) << bad;
  }
  // Without a page address nothing loads.
  EXPECT_EQ(DetailsNavigation("", "").result, 1);
}

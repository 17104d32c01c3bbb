// The service-selection dialog's details page (ShowDetails):
// a service's description comes from the network, so the page written to
// "_Temp_Details.html" carries it escaped (a few plain tags without
// attributes kept), under a content policy that runs no script and loads
// nothing; the page's navigation call-back lets the view load the page itself
// only and opens http and https links in the system browser, nothing else.
#pragma once

#include <string>

namespace ESRI {

// The description (UTF-8) as the body of the page: every "<", ">", "&", '"'
// and "'" escaped, except the tags b, i, em, strong, u, p, br, ul, ol, li,
// h1 to h4 written with no attributes at all (opening or closing, "<br/>"
// too), which are kept in lower case.
std::string EscapeDetailsText(const std::string& utf8);

// The whole page: UTF-8, a content policy of default-src 'none' (inline
// styles only), the escaped description as its body.
std::string DetailsPage(const std::string& utf8Description);

// What the navigation call-back does with an address.
struct SDetailsNavigation {
  int result = 1;        // the Yardlow::UI::EEventResult answer: 0 the view loads it
  bool openURL = false;  // ISDK::OpenURL with the address
};
// pageAddress is "file://" and the page's full path: only it loads in the
// view; an http or https address opens in the system browser; every other
// address (other files, javascript:, data:, ...) is refused.
SDetailsNavigation DetailsNavigation(const std::string& address, const std::string& pageAddress);

}  // namespace ESRI

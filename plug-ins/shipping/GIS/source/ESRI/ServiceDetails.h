// The service-selection dialog's details page (ShowDetails):
// a service's description comes from the network, so the page written to
// "_Temp_Details.html" carries its markup cleaned of anything active, under
// a content policy that runs no script and loads only web images; the
// page's navigation call-back lets the view load the page itself only and
// opens http and https links in the system browser, nothing else.
#pragma once

#include <string>

namespace ESRI {

// The description (UTF-8) as the body of the page, its markup kept in a
// safe form: formatting tags (b, i, p, lists, headings, tables, span, div,
// font, ...) and links and images whose address is http or https stay;
// scripts, styles and frames go with their content, every other tag, every
// event or other attribute and every other address scheme is dropped;
// a "<" or ">" that is no tag shows as text.
std::string CleanDetailsMarkup(const std::string& utf8);

// The whole page: UTF-8, a content policy of default-src 'none' (inline
// styles, web images only), the cleaned description as its body.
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

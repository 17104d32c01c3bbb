#include "ESRI/ServiceDetails.h"

#include <array>
#include <cctype>

namespace ESRI {

namespace {

std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const std::string p(prefix);
  return s.size() >= p.size() && Lower(s.substr(0, p.size())) == p;
}

// The tag text between "<" and ">" when it is an allowed plain tag, in lower
// case ("b", "/b", "br"); empty otherwise.
std::string AllowedTag(const std::string& inner) {
  static const std::array<const char*, 14> kAllowed = {"b", "i", "em", "strong", "u", "p", "br",
                                                       "ul", "ol", "li", "h1", "h2", "h3", "h4"};
  std::string name = Lower(inner);
  bool closing = false;
  if (!name.empty() && name[0] == '/') {
    closing = true;
    name.erase(0, 1);
  }
  if (!closing && name.size() > 1 && name.back() == '/') name.pop_back();  // "<br/>"
  if (name == "br" && closing) return {};
  for (const char* tag : kAllowed)
    if (name == tag) return closing ? "/" + name : name;
  return {};
}

void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '&': out += "&amp;"; break;
    case '"': out += "&quot;"; break;
    case '\'': out += "&#39;"; break;
    default: out += c;
  }
}

}  // namespace

std::string EscapeDetailsText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size() + utf8.size() / 8);
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '<') {
      const size_t end = utf8.find('>', i + 1);
      if (end != std::string::npos && end - i <= 9) {
        const std::string tag = AllowedTag(utf8.substr(i + 1, end - i - 1));
        if (!tag.empty()) {
          out += "<" + tag + ">";
          i = end;
          continue;
        }
      }
    }
    AppendEscaped(out, utf8[i]);
  }
  return out;
}

std::string DetailsPage(const std::string& utf8Description) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">"
         "</head><body>" +
         EscapeDetailsText(utf8Description) + "</body></html>\n";
}

SDetailsNavigation DetailsNavigation(const std::string& address, const std::string& pageAddress) {
  SDetailsNavigation nav;
  if (!pageAddress.empty() && address == pageAddress) {
    nav.result = 0;
    return nav;
  }
  const bool web = (StartsWithNoCase(address, "http://") && address.size() > 7) ||
                   (StartsWithNoCase(address, "https://") && address.size() > 8);
  for (char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return nav;  // no control characters or spaces
  nav.openURL = web;
  return nav;
}

}  // namespace ESRI

/*
 * Rebuilds a service's HTML description from a fixed list of permitted tags and attributes, wraps
 * it in a complete page and decides what the view does with each address it is asked to open. The
 * cleaner goes through the text once: plain characters are escaped, and each tag is dropped,
 * dropped with its content, or written anew from its parsed name and attributes. Source tags are
 * not copied through, so whatever the parser does not recognise is left out. The same web address
 * test serves the links in the page and the navigation answer.
 */
#include "ESRI/ServiceDetails.h"

#include <array>
#include <cctype>

namespace ESRI {

namespace {

// The length stays the same, which CleanDetailsMarkup needs for its offsets. The cast to unsigned
// char is required because tolower is undefined for negative values, and UTF-8 bytes above 0x7F
// may be negative as char.
std::string Lower(const std::string& s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
  const std::string p(prefix);
  return s.size() >= p.size() && Lower(s.substr(0, p.size())) == p;
}

bool IsWebAddress(const std::string& address) {
  const bool web = (StartsWithNoCase(address, "http://") && address.size() > 7) ||
                   (StartsWithNoCase(address, "https://") && address.size() > 8);
  if (!web) return false;
  for (char c : address)
    if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return false;  // no control characters or spaces
  return true;
}

// Formatting tags kept, with the attributes each may keep (links and image
// sources only when they are web addresses).
struct SAllowedTag {
  const char* name;
  // Unused places are null, which CleanTag checks for. "img" fills all four; a fifth attribute
  // needs a larger array.
  std::array<const char*, 4> attributes;
};
// Names are compared with lowered text, so they must be in lower case here.
const SAllowedTag kAllowedTags[] = {
    {"a", {"href", "title"}}, {"img", {"src", "alt", "width", "height"}}, {"b", {}}, {"i", {}}, {"em", {}},
    {"strong", {}}, {"u", {}}, {"s", {}}, {"sub", {}}, {"sup", {}}, {"small", {}}, {"p", {}}, {"br", {}},
    {"hr", {}}, {"div", {}}, {"span", {}}, {"ul", {}}, {"ol", {}}, {"li", {}}, {"h1", {}}, {"h2", {}},
    {"h3", {}}, {"h4", {}}, {"h5", {}}, {"h6", {}}, {"blockquote", {}}, {"pre", {}}, {"code", {}},
    {"table", {}}, {"thead", {}}, {"tbody", {}}, {"tr", {}}, {"td", {"colspan", "rowspan"}},
    {"th", {"colspan", "rowspan"}}, {"font", {"color", "size"}},
};
// Elements dropped together with their content.
const char* const kDroppedWithContent[] = {"script", "style", "iframe", "object", "embed",
                                           "noscript", "template", "title", "textarea"};

const SAllowedTag* FindAllowed(const std::string& name) {
  for (const SAllowedTag& tag : kAllowedTags)
    if (name == tag.name) return &tag;
  return nullptr;
}

bool DroppedWithContent(const std::string& name) {
  for (const char* tag : kDroppedWithContent)
    if (name == tag) return true;
  return false;
}

// "&" passes unchanged, so entities already in the description still show as their characters. The
// quote is escaped because CleanTag puts values in double quotes: one inside a single-quoted value
// would otherwise end the attribute early.
void AppendEscaped(std::string& out, char c) {
  switch (c) {
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
  }
}

// The end of the tag that starts at "<" (the index of its ">", outside
// quotes), or npos.
size_t TagEnd(const std::string& text, size_t start) {
  // Holds the quote that is open, or 0. In <a title="x>y"> the first ">" is inside quotes, so the
  // last one is the end.
  char quote = 0;
  for (size_t i = start + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string::npos;
}

// "-" and ":" belong to the name, so "xlink:href" is read whole and does not match "href".
bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':'; }

// The tag between "<" and ">" rebuilt from its name and its permitted
// attributes only.
std::string CleanTag(const SAllowedTag& tag, bool closing, const std::string& inner, size_t pos) {
  if (closing) return "</" + std::string(tag.name) + ">";
  std::string out = "<" + std::string(tag.name);
  // Each pass reads one attribute. The name is empty only when the text has run out, so the loop
  // always advances.
  while (pos < inner.size()) {
    while (pos < inner.size() && !NameChar(inner[pos])) ++pos;
    const size_t nameStart = pos;
    while (pos < inner.size() && NameChar(inner[pos])) ++pos;
    const std::string name = Lower(inner.substr(nameStart, pos - nameStart));
    while (pos < inner.size() && std::isspace(static_cast<unsigned char>(inner[pos]))) ++pos;
    std::string value;
    bool hasValue = false;
    if (pos < inner.size() && inner[pos] == '=') {
      hasValue = true;
      ++pos;
      while (pos < inner.size() && std::isspace(static_cast<unsigned char>(inner[pos]))) ++pos;
      if (pos < inner.size() && (inner[pos] == '"' || inner[pos] == '\'')) {
        const char quote = inner[pos++];
        const size_t end = inner.find(quote, pos);
        value = inner.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        // A value without its closing quote takes the rest of the tag and ends the loop.
        pos = end == std::string::npos ? inner.size() : end + 1;
      } else {
        const size_t start = pos;
        while (pos < inner.size() && !std::isspace(static_cast<unsigned char>(inner[pos]))) ++pos;
        value = inner.substr(start, pos - start);
      }
    }
    if (name.empty() || !hasValue) continue;
    bool permitted = false;
    for (const char* attribute : tag.attributes)
      permitted = permitted || (attribute && name == attribute);
    if (!permitted) continue;
    // The value is tested as written, without decoding entities: one that begins
    // "&#106;avascript:" does not start with a web scheme and is dropped.
    if ((name == "href" || name == "src") && !IsWebAddress(value)) continue;
    out += " " + name + "=\"";
    for (char c : value) AppendEscaped(out, c);
    out += "\"";
  }
  return out + ">";
}

}  // namespace

std::string CleanDetailsMarkup(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  // Lowered once: the closing tags of dropped elements are searched in it, at
  // the same offsets, rather than lowering the rest of the text per element.
  const std::string lower = Lower(utf8);
  // Every branch leaves i on the last character it used, since the loop's own step moves past it.
  for (size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    if (c != '<') {
      AppendEscaped(out, c);
      continue;
    }
    if (utf8.compare(i, 4, "<!--") == 0) {  // a comment
      const size_t end = utf8.find("-->", i + 4);
      // end + 2 is the ">" of "-->". A comment that is never closed swallows the rest of the text.
      i = end == std::string::npos ? utf8.size() : end + 2;
      continue;
    }
    size_t pos = i + 1;
    const bool closing = pos < utf8.size() && utf8[pos] == '/';
    if (closing) ++pos;
    const bool declaration = pos < utf8.size() && (utf8[pos] == '!' || utf8[pos] == '?');
    if (pos >= utf8.size() || (!declaration && !std::isalpha(static_cast<unsigned char>(utf8[pos])))) {
      out += "&lt;";  // a lone "<" is text
      continue;
    }
    const size_t end = TagEnd(utf8, i);
    if (end == std::string::npos) {
      // Without an end the "<" is shown as text, and scanning goes on with the very next
      // character.
      out += "&lt;";
      continue;
    }
    if (declaration) {  // <!DOCTYPE ...>, <?xml ...?>: dropped
      i = end;
      continue;
    }
    const std::string inner = utf8.substr(i + 1, end - i - 1);
    // The name's place within inner: 0 for <b>, 1 for </b>.
    size_t nameEnd = pos - i - 1;
    while (nameEnd < inner.size() && NameChar(inner[nameEnd])) ++nameEnd;
    const std::string name = Lower(inner.substr(pos - i - 1, nameEnd - (pos - i - 1)));
    i = end;
    if (!closing && DroppedWithContent(name)) {
      // In <script>a</script>b the opening tag ends at 7, the closing tag is found at 9 and its
      // ">" at 17, so copying resumes with "b". A stray closing tag skips this step and is dropped
      // as not permitted.
      const size_t close = lower.find("</" + name, end + 1);
      if (close == std::string::npos) return out;  // the rest is its content
      const size_t closeEnd = utf8.find('>', close);
      i = closeEnd == std::string::npos ? utf8.size() : closeEnd;
      continue;
    }
    if (const SAllowedTag* tag = FindAllowed(name)) out += CleanTag(*tag, closing, inner, nameEnd);
    // Any other tag is dropped; its content stays as text.
  }
  return out;
}

// Cleans the text itself, so callers pass the description as it was received.
std::string DetailsPage(const std::string& utf8Description) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
         "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; img-src http: https:\">"
         "</head><body>" +
         CleanDetailsMarkup(utf8Description) + "</body></html>\n";
}

// The comparison is exact: the page's address with "#top" added is neither the page nor a web
// address, so it is refused. An empty pageAddress matches nothing, not even an empty address.
SDetailsNavigation DetailsNavigation(const std::string& address, const std::string& pageAddress) {
  SDetailsNavigation nav;
  if (!pageAddress.empty() && address == pageAddress) {
    nav.result = 0;
    return nav;
  }
  nav.openURL = IsWebAddress(address);
  return nav;
}

}  // namespace ESRI

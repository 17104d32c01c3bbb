// XML documents over libxml2. Documents come from files and plug-in buffers,
// so the reader loads no DTD, resolves no entity, reaches no network, and
// refuses a document that carries a document type definition at all.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "text/HostText.h"
#include "ydfc/tools/XMLPathReader.h"
#include "ydhost/CachedStates.h"
#include "ydhost/Document.h"
#include "ydhost/Faults.h"
#include "ydhost/Files.h"

namespace ydhost {
namespace fs = std::filesystem;
using namespace Yardlow::Filing;

namespace {

// The document of an IXMLFile and of every node handed out from it: nodes
// keep it alive, and removed elements stay allocated until it goes.
struct XmlDoc {
  // Owned here. It may be null while CreateNew is still building, hence the test in the
  // destructor.
  xmlDocPtr doc = nullptr;
  // Unlinked elements that xmlFreeDoc would no longer reach, because it frees only what hangs in
  // the tree.
  std::vector<xmlNodePtr> removed;
  int32_t lastError = 0;  // of the last node operation that records it
  ~XmlDoc() {
    // Removed elements go before the document, since libxml2 consults the document's name
    // dictionary while freeing a node.
    for (xmlNodePtr n : removed) xmlFreeNode(n);
    if (doc) xmlFreeDoc(doc);
  }
};
using DocRef = std::shared_ptr<XmlDoc>;

std::string Utf8(const TXString& text) { return ToUtf8(Text(text)); }
// The pointer is into s and lasts only as long as s does. Passing a temporary, as in
// X(Utf8(name)), works because the temporary lives until the end of the full call expression.
const xmlChar* X(const std::string& s) { return reinterpret_cast<const xmlChar*>(s.c_str()); }
std::u16string FromX(const xmlChar* s) { return s ? FromUtf8(reinterpret_cast<const char*>(s)) : std::u16string(); }

// Checked before a name reaches the tree, because libxml2's node constructors accept any string
// and the written file could then not be read again. No blanks are allowed around the name.
bool ValidName(const std::string& name) { return !name.empty() && xmlValidateName(X(name), 0) == 0; }

// Returns n itself when it is already an element, so a loop must pass c->next to move on. Null in
// gives null out.
xmlNodePtr NextElement(xmlNodePtr n) {
  while (n && n->type != XML_ELEMENT_NODE) n = n->next;
  return n;
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four characters of six bits. The single byte
// 65 gives v = 65 << 16, whose top two groups are both 16, so the text is "QQ==".
std::string EncodeBase64(const uint8_t* data, size_t count) {
  std::string out;
  out.reserve((count + 2) / 3 * 4);
  for (size_t i = 0; i < count; i += 3) {
    uint32_t v = uint32_t(data[i]) << 16;
    if (i + 1 < count) v |= uint32_t(data[i + 1]) << 8;
    if (i + 2 < count) v |= data[i + 2];
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < count ? kBase64[(v >> 6) & 63] : '=';
    out += i + 2 < count ? kBase64[v & 63] : '=';
  }
  return out;
}

// Blanks between the groups are skipped; any other stray character refuses.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>& out) {
  // Works as a queue of bits: each character adds six, and a byte leaves as soon as eight are
  // there. "QQ" gives 16 << 6 | 16 = 1040 with 12 bits; shifting by the 4 left over yields 65.
  // Older bits running off the top of v do no harm, since only the low ones are read again.
  uint32_t v = 0;
  int bits = 0;
  bool padded = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      padded = true;
      continue;
    }
    const char* at = std::strchr(kBase64, c);
    // The zero character needs its own test: strchr would find the terminator of kBase64 and
    // report position 64. After a '=' only blanks and further '=' may follow.
    if (padded || c == 0 || !at) return false;
    v = (v << 6) | uint32_t(at - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(uint8_t(v >> bits));
    }
  }
  return true;
}

// One element of a document as callers see it. Several Node objects may stand for the same
// element, as each lookup makes a new one, so identity lies in fNode and not in the object. Only
// elements are ever wrapped, never text, comments or attributes. Part of the methods record their
// outcome through Done, Missing and Failed; the others leave the last error as it was.
class Node final : public HostObject<IXMLFileNode> {
 public:
  Node(DocRef doc, xmlNodePtr node) : fDoc(std::move(doc)), fNode(node) {}

  // The slots no caller has asked for.
  YDError Unused3() override { return Unused(3); }
  YDError Unused13() override { return Unused(13); }
  YDError Unused15() override { return Unused(15); }
  YDError Unused19() override { return Unused(19); }
  YDError Unused20() override { return Unused(20); }
  YDError Unused28() override { return Unused(28); }

  YDError GetNodeName(TXString& out) override {
    SetText(out, FromX(fNode->name));
    return kFilingOK;
  }
  // The element's own text: its text and CDATA children, joined.
  YDError GetNodeValue(TXString& out) override {
    std::string value;
    for (xmlNodePtr c = fNode->children; c; c = c->next)
      if ((c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) && c->content)
        value += reinterpret_cast<const char*>(c->content);
    SetText(out, FromUtf8(value));
    return kFilingOK;
  }
  YDError SetNodeValue(const TXString& value) override {
    // The next pointer is read before the node is freed. Text nodes can be freed at once, unlike
    // elements, because no Node refers to them. Child elements stay in place.
    for (xmlNodePtr c = fNode->children; c;) {
      xmlNodePtr next = c->next;
      if (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE) {
        xmlUnlinkNode(c);
        xmlFreeNode(c);
      }
      c = next;
    }
    std::string text = Utf8(value);
    if (!text.empty()) {
      // A text node keeps the characters as they are; the writer escapes them.
      xmlNodePtr t = xmlNewDocTextLen(fDoc->doc, X(text), int(text.size()));
      if (!t) return kFilingIOError;
      if (fNode->children)
        xmlAddPrevSibling(fNode->children, t);
      else
        xmlAddChild(fNode, t);
    }
    return kFilingOK;
  }
  YDError DeleteNode() override {
    // The root can't be removed, and an element without a parent was already removed; refusing it
    // keeps it from entering the list twice and being freed twice.
    if (fNode == xmlDocGetRootElement(fDoc->doc) || !fNode->parent) return kFilingBadArgument;
    xmlUnlinkNode(fNode);
    // Freed only with the document, because other Node objects may still point to this element or
    // to something below it.
    fDoc->removed.push_back(fNode);
    return kFilingOK;
  }
  YDError AddChildNode(const TXString& name, IXMLFileNode** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    std::string n = Utf8(name);
    if (!ValidName(n)) return kFilingBadArgument;
    xmlNodePtr child = xmlNewDocNode(fDoc->doc, nullptr, X(n), nullptr);
    if (!child || !xmlAddChild(fNode, child)) return kFilingIOError;
    *out = new Node(fDoc, child);
    return kFilingOK;
  }
  // Same behaviour as AddChildNode: a new element is appended even if one of that name exists.
  YDError CreateChildNode(const TXString& name, IXMLFileNode** out) override { return AddChildNode(name, out); }
  // Looks at direct children only and takes the first of that name. It doesn't touch the last
  // error; FindChildNode is the variant that does.
  YDError GetChildNode(const TXString& name, IXMLFileNode** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    std::string n = Utf8(name);
    for (xmlNodePtr c = NextElement(fNode->children); c; c = NextElement(c->next))
      if (xmlStrEqual(c->name, X(n))) {
        *out = new Node(fDoc, c);
        return kFilingOK;
      }
    return kFilingNotFound;
  }
  YDError GetFirstChildNode(IXMLFileNode** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    xmlNodePtr c = NextElement(fNode->children);
    if (!c) return Missing(kFilingNotFound);
    *out = new Node(fDoc, c);
    return Done();
  }
  YDError GetNodeAttributeValue(const TXString& name, TXString& out) override {
    // xmlGetProp returns a copy that the caller owns, so it is freed after the text was taken
    // over. An attribute that is present but empty gives an empty string, not null, and so counts
    // as found.
    xmlChar* v = xmlGetProp(fNode, X(Utf8(name)));
    if (!v) return Missing(kFilingNotFound);
    SetText(out, FromX(v));
    xmlFree(v);
    return Done();
  }
  YDError SetNodeAttributeValue(const TXString& name, const TXString& value) override {
    std::string n = Utf8(name);
    if (!ValidName(n)) return kFilingBadArgument;
    return xmlSetProp(fNode, X(n), X(Utf8(value))) ? kFilingOK : kFilingIOError;
  }

  YDError GetParentNode(IXMLFileNode** out) override {
    if (!out) return Failed(kFilingBadArgument);
    *out = nullptr;
    xmlNodePtr p = fNode->parent;
    // The root's parent is the document node, which is no element, so the root answers as having
    // none. The same holds for a removed element, whose parent is null.
    if (!p || p->type != XML_ELEMENT_NODE) return Missing(kFilingNotFound);
    *out = new Node(fDoc, p);
    return Done();
  }
  YDError DeleteNodeAttribute(const TXString& name) override {
    xmlAttrPtr a = xmlHasProp(fNode, X(Utf8(name)));
    if (!a) return Missing(kFilingNotFound);
    return xmlRemoveProp(a) == 0 ? Done() : Failed(kFilingIOError);
  }
  // Bytes are kept as base64 text, so the document stays well-formed.
  YDError GetNodeBinaryValue(void* buffer, size_t& count) override {
    TXString text;
    GetNodeValue(text);
    std::vector<uint8_t> bytes;
    if (!DecodeBase64(Utf8(text), bytes)) return Failed(kFilingBadData);
    if (!buffer) {
      count = bytes.size();
      return Done();
    }
    count = std::min(count, bytes.size());
    std::copy_n(bytes.data(), count, static_cast<uint8_t*>(buffer));
    return Done();
  }
  YDError SetNodeBinaryValue(const void* data, size_t count) override {
    if (!data && count) return Failed(kFilingBadArgument);
    // Base64 grows the data by a third, and SetNodeValue passes the length as an int: 2^28 bytes
    // become 357,913,944 characters, still below the int limit.
    if (count > size_t(1) << 28) return Failed(kFilingBadArgument);
    SetNodeValue(TXString(EncodeBase64(static_cast<const uint8_t*>(data), count)));
    return Done();
  }
  YDError GetFirstChildNodeForRemoval(IXMLFileNode** out) override {
    YDError e = GetFirstChildNode(out);
    return e ? Missing(e) : Done();
  }
  // Must be called before the current element is deleted: DeleteNode clears its parent, and the
  // check below would then refuse it. The check also refuses an element of another document or
  // another parent, and an object that isn't this class's own.
  YDError GetNextChildNodeForRemoval(IXMLFileNode** inOut) override {
    if (!inOut || !*inOut) return Failed(kFilingBadArgument);
    auto* current = dynamic_cast<Node*>(*inOut);
    if (!current || current->fDoc != fDoc || current->fNode->parent != fNode) return Failed(kFilingBadArgument);
    xmlNodePtr c = NextElement(current->fNode->next);
    *inOut = nullptr;
    if (!c) return Missing(kFilingNotFound);
    *inOut = new Node(fDoc, c);
    return Done();
  }
  // Does GetChildNode's search, but answers kXMLChildMissing and records the outcome for
  // GetLastError.
  YDError FindChildNode(const TXString& name, IXMLFileNode** out) override {
    if (!out) return Failed(kFilingBadArgument);
    YDError e = GetChildNode(name, out);
    return e ? Missing(kXMLChildMissing) : Done();
  }
  // Reads without clearing. The value belongs to the document, so an operation on any other node
  // of it may have set it.
  YDError GetLastError(int32_t& code) override {
    code = fDoc->lastError;
    return kFilingOK;
  }
  YDError InsertChildNode(const TXString& name, int16_t position, IXMLFileNode** out) override {
    if (!out) return Failed(kFilingBadArgument);
    *out = nullptr;
    std::string n = Utf8(name);
    if (!ValidName(n)) return Failed(kFilingBadArgument);
    // Position counts elements only, from 0. With children a and b, position 1 inserts before b;
    // position 2 or more runs out of elements and appends, as does a negative one.
    xmlNodePtr before = position >= 0 ? NextElement(fNode->children) : nullptr;
    for (int16_t i = 0; before && i < position; ++i) before = NextElement(before->next);
    xmlNodePtr child = xmlNewDocNode(fDoc->doc, nullptr, X(n), nullptr);
    if (!child) return Failed(kFilingIOError);
    if (!(before ? xmlAddPrevSibling(before, child) : xmlAddChild(fNode, child))) {
      // Still unattached here, so the tree would not free it.
      xmlFreeNode(child);
      return Failed(kFilingIOError);
    }
    *out = new Node(fDoc, child);
    return Done();
  }
  YDError SetNodeName(const TXString& name) override {
    std::string n = Utf8(name);
    if (!ValidName(n)) return Failed(kFilingBadArgument);
    xmlNodeSetName(fNode, X(n));
    return Done();
  }
  // Steps along the siblings. With *inOut null it starts after this node; otherwise it goes on
  // from the element passed in, releases that reference and puts the next one in its place. At the
  // end *inOut is left unchanged, so the caller still holds the last element and has to release
  // it.
  YDError GetNextSiblingNode(IXMLFileNode** inOut) override {
    if (!inOut) return Failed(kFilingBadArgument);
    if (!*inOut) {
      xmlNodePtr c = fNode->parent ? NextElement(fNode->next) : nullptr;
      if (!c) return Missing(kFilingNotFound);
      *inOut = new Node(fDoc, c);
      return Done();
    }
    auto* current = dynamic_cast<Node*>(*inOut);
    if (!current || current->fDoc != fDoc) return Failed(kFilingBadArgument);
    xmlNodePtr c = current->fNode->parent ? NextElement(current->fNode->next) : nullptr;
    if (!c) return Missing(kFilingNotFound);
    // The element passed in may be this one: nothing of it is used after
    // its release.
    DocRef doc = fDoc;
    // Set through the local reference instead of Done(), which would go through this object's own
    // fields.
    doc->lastError = 0;
    (*inOut)->Release();
    *inOut = new Node(std::move(doc), c);
    return kFilingOK;
  }

 private:
  // Reports the slot to the current host, if there is one, so a caller that starts to need it
  // shows up, and answers kFilingUnavailable.
  static YDError Unused(int slot) {
    if (Host* host = Host::Current()) host->Unimplemented("IXMLFileNode slot " + std::to_string(slot));
    return kFilingUnavailable;
  }
  YDError Done() {
    fDoc->lastError = 0;
    return kFilingOK;
  }
  // Records "missing" while returning whichever answer the method wants, so the recorded code and
  // the returned one may differ.
  YDError Missing(YDError answer) {
    fDoc->lastError = kXMLLastErrorMissing;
    return answer;
  }
  YDError Failed(YDError answer) {
    fDoc->lastError = kXMLLastErrorFailed;
    return answer;
  }

  // Shared with the XmlFile and the other nodes. It keeps fNode valid even after the file object
  // has gone or has loaded another document.
  DocRef fDoc;
  // Not owned: it belongs to the tree or, once deleted, to the document's removed list.
  xmlNodePtr fNode;
};

// Parses bytes; a document with a DTD, an unresolved reference or a syntax
// error is refused.
YDError Parse(const std::string& bytes, DocRef& out) {
  // The upper bound also keeps the size within the int that xmlReadMemory takes.
  if (bytes.empty() || bytes.size() > size_t(1) << 30) return kFilingBadData;
  // NOCDATA turns CDATA sections into plain text nodes while parsing; NOERROR and NOWARNING keep
  // libxml2 from printing, since the caller gets its answer from the result.
  int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  xmlDocPtr doc = xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, options);
  if (!doc) return kFilingBadData;
  // Takes ownership before the checks below, so a refused document is freed on return.
  auto ref = std::make_shared<XmlDoc>();
  ref->doc = doc;
  if (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc)) return kFilingBadData;
  out = std::move(ref);
  return kFilingOK;
}

// Faults asked for by tests: by operation and file name, the calls still to
// pass and the calls to fail after them.
struct XmlFaults {
  struct Fault {
    int32_t skip = 0, count = 0;
  };
  // Keyed by true for writes or false for reads, together with the file name without its folder.
  std::map<std::pair<bool, std::string>, Fault> faults;
};
XmlFaults& XmlFaultsOf(Host& host) {
  thread_local CachedState<XmlFaults> state("files.xml.faults");
  return state.Part(host);
}
// Tells whether this call should fail, and uses up one step of the plan. With skip 2 and count 1,
// the first two calls pass, the third fails and later ones pass again. Without a current host
// nothing fails.
bool FaultHere(bool writes, const fs::path& p) {
  Host* host = Host::Current();
  if (!host) return false;
  auto& faults = XmlFaultsOf(*host).faults;
  auto it = faults.find({writes, p.filename().string()});
  if (it == faults.end() || it->second.count <= 0) return false;
  if (it->second.skip > 0) {
    --it->second.skip;
    return false;
  }
  --it->second.count;
  return true;
}

// Holds one document at a time, or none until CreateNew or a read succeeds. Two kinds of path
// access live here: the simple-value methods go through Walk on the libxml2 tree, while FindNode
// and the node-value methods go through CXMLPathReader on the node interfaces. Paths given to the
// file start with the root's name; those given together with a node start below that node.
class XmlFile final : public HostObject<IXMLFile> {
 public:
  YDError CreateNew(const TXString& rootName) override {
    std::string n = Utf8(rootName);
    if (!ValidName(n)) return kFilingBadArgument;
    auto ref = std::make_shared<XmlDoc>();
    ref->doc = xmlNewDoc(X("1.0"));
    if (!ref->doc) return kFilingIOError;
    xmlNodePtr root = xmlNewDocNode(ref->doc, nullptr, X(n), nullptr);
    if (!root) return kFilingIOError;
    xmlDocSetRootElement(ref->doc, root);
    // Replaced only once the new document is complete, so a failure keeps the earlier one. Nodes
    // handed out before still refer to their old document.
    fDoc = std::move(ref);
    return kFilingOK;
  }
  YDError ReadFile(IFileIdentifier* file) override {
    fs::path p = PathOf(file);
    if (p.empty()) return kFilingBadArgument;
    // Tested before opening, so a planned fault shows even where the file doesn't exist.
    if (FaultHere(false, p)) return kFilingIOError;
    std::ifstream in(p, std::ios::binary);
    if (!in) return kFilingNotFound;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Adopt(bytes);
  }
  // Asks for the size first, then for the bytes. Errors from the buffer are passed on as they are,
  // and the current document stays.
  YDError ReadBuffer(IXMLFileIOBuffer* buffer, int32_t) override {
    if (!buffer) return kFilingBadArgument;
    size_t size = 0;
    if (YDError e = buffer->GetDataSize(size)) return e;
    if (size == 0 || size > size_t(1) << 30) return kFilingBadData;
    std::string bytes(size, '\0');
    if (YDError e = buffer->GetData(bytes.data(), size)) return e;
    return Adopt(bytes);
  }
  YDError WriteFile(IFileIdentifier* file, int32_t) override {
    fs::path p = PathOf(file);
    std::string bytes;
    if (p.empty()) return kFilingBadArgument;
    // The document is turned into bytes before the fault test and before the file is touched, so
    // an XmlFile without a document neither uses up a planned fault nor changes the file.
    if (YDError e = Dump(bytes)) return e;
    if (FaultHere(true, p)) return kFilingIOError;
    // Through a temporary file and a rename: a write that fails half-way
    // keeps the file's earlier content.
    return ReplaceFileContent(p, bytes) ? kFilingOK : kFilingIOError;
  }
  YDError WriteBuffer(IXMLFileIOBuffer* buffer, int32_t) override {
    std::string bytes;
    if (!buffer) return kFilingBadArgument;
    if (YDError e = Dump(bytes)) return e;
    return buffer->SetData(bytes.data(), bytes.size());
  }
  YDError GetRootNode(IXMLFileNode** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    // Before any document is loaded the answer is kFilingNotSet, which callers can tell from a
    // missing element.
    xmlNodePtr root = fDoc ? xmlDocGetRootElement(fDoc->doc) : nullptr;
    if (!root) return kFilingNotSet;
    *out = new Node(fDoc, root);
    return kFilingOK;
  }
  YDError GetSimpleValue(const TXString& path, TXString& out) override {
    out.Clear();
    xmlNodePtr node = nullptr;
    std::string attribute;
    if (YDError e = Walk(Utf8(path), false, node, attribute)) return e;
    if (!attribute.empty()) {
      xmlChar* value = xmlGetProp(node, X(attribute));
      if (!value) return kXMLChildMissing;
      out = TXString(reinterpret_cast<const char*>(value));
      xmlFree(value);
      return kFilingOK;
    }
    // Takes the text of all descendants too, unlike Node::GetNodeValue, which joins only the
    // element's own text: for <a>x<b>y</b></a> this gives "xy" and the node gives "x".
    xmlChar* content = xmlNodeGetContent(node);
    out = TXString(content ? reinterpret_cast<const char*>(content) : "");
    if (content) xmlFree(content);
    return kFilingOK;
  }
  // The default stands in only when the path leads nowhere. An element that exists but is empty
  // gives an empty text.
  TXString GetSimpleValue(const TXString& path, const TXString& defaultValue) override {
    TXString value;
    return GetSimpleValue(path, value) == kFilingOK ? value : defaultValue;
  }
  bool HasElement(const TXString& path) override {
    xmlNodePtr node = nullptr;
    std::string attribute;
    if (Walk(Utf8(path), false, node, attribute) != kFilingOK) return false;
    // Walk doesn't check that the attribute exists, only that its element does, so that is tested
    // here.
    return attribute.empty() || xmlHasProp(node, X(attribute)) != nullptr;
  }
  // Typed readings take the whole text, spaces around it aside: a value with
  // anything after its number, or out of the type's range, is no value.
  // "true" and "false" in any case, as the files written by hand have them.
  bool GetSimpleBool(const TXString& path, bool defaultValue) override {
    std::string text = Typed(path);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // Anything else, "1" and "yes" included, gives the default.
    return text == "true" ? true : text == "false" ? false : defaultValue;
  }
  double GetSimpleReal(const TXString& path, double defaultValue) override {
    const std::string text = Typed(path);
    char* end = nullptr;
    const double v = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    // The end pointer must reach the terminator, so "1.5mm" gives the default. isfinite turns away
    // "inf", "nan" and numbers too large for a double, such as "1e999".
    return !text.empty() && end && *end == 0 && std::isfinite(v) ? v : defaultValue;
  }
  int32_t GetSimpleInt(const TXString& path, int32_t defaultValue) override {
    const std::string text = Typed(path);
    char* end = nullptr;
    // strtoll reports overflow only through errno and never clears it, so a value left by an
    // earlier call would spoil the test below.
    errno = 0;
    const long long v = text.empty() ? 0 : std::strtoll(text.c_str(), &end, 10);
    const bool whole = !text.empty() && end && *end == 0 && errno == 0;
    // Read as long long so that the range can be compared: "2147483648" parses well but is one
    // past INT32_MAX and gives the default.
    return whole && v >= INT32_MIN && v <= INT32_MAX ? int32_t(v) : defaultValue;
  }
  // The same path, its missing elements made (an index one past the last
  // element of that name adds one), takes the value as its element's text
  // or as the attribute.
  YDError SetSimpleValue(const TXString& path, const TXString& value) override {
    xmlNodePtr node = nullptr;
    std::string attribute;
    if (YDError e = Walk(Utf8(path), true, node, attribute)) return e;
    if (!attribute.empty()) {
      if (!ValidName(attribute)) return kFilingBadArgument;
      return xmlSetProp(node, X(attribute), X(Utf8(value))) ? kFilingOK : kFilingIOError;
    }
    // A local Node, never handed out, lends its SetNodeValue so that both ways of setting text
    // behave alike.
    Node element(fDoc, node);
    return element.SetNodeValue(value);
  }
  YDError FindNode(const TXString& path, IXMLFileNode** out) override {
    if (!out) return kFilingBadArgument;
    *out = nullptr;
    YCOMPtr<IXMLFileNode> root;
    if (GetRootNode(&root) != kFilingOK) return kXMLChildMissing;
    // The first step names the root itself.
    const int64_t slash = path.Find(u'/');
    TXString rootName;
    root->GetNodeName(rootName);
    if (!(slash < 0 ? path : path.Left(size_t(slash))).Equal(rootName)) return kXMLChildMissing;
    YCOMPtr<IXMLFileNode> node = root;
    TXString attribute;
    if (slash >= 0 &&
        (!YDFC::Tools::CXMLPathReader::Resolve(root.Get(), path.Mid(size_t(slash) + 1), node, attribute) ||
         !attribute.IsEmpty()))
      return kXMLChildMissing;
    *out = node.Detach();
    return kFilingOK;
  }
  // The path is relative to node and may end in an attribute, which decides where the value is
  // read from.
  TXString GetNodeValue(IXMLFileNode* node, const TXString& path, const TXString& defaultValue) override {
    YCOMPtr<IXMLFileNode> target;
    TXString attribute;
    if (!YDFC::Tools::CXMLPathReader::Resolve(node, path, target, attribute)) return defaultValue;
    TXString value;
    YDError e = attribute.IsEmpty() ? target->GetNodeValue(value) : target->GetNodeAttributeValue(attribute, value);
    return e == kFilingOK ? value : defaultValue;
  }
  TXString GetValue(const TXString& path, const TXString& defaultValue) override {
    YCOMPtr<IXMLFileNode> root;
    const int64_t slash = path.Find(u'/');
    // Unlike FindNode, a path that is only the root's name gives the default: at least one step
    // below the root is needed.
    if (slash < 0 || GetRootNode(&root) != kFilingOK) return defaultValue;
    TXString rootName;
    root->GetNodeName(rootName);
    if (!path.Left(size_t(slash)).Equal(rootName)) return defaultValue;
    return GetNodeValue(root.Get(), path.Mid(size_t(slash) + 1), defaultValue);
  }
  YDError GetNodeAttribute(IXMLFileNode* node, const TXString& attribute, TXString& out) override {
    if (!node || attribute.IsEmpty()) return kFilingBadArgument;
    // The name may be given plain or with the "$" that paths use; one leading "$" is dropped.
    return node->GetNodeAttributeValue(attribute.GetAt(size_t(0)) == u'$' ? attribute.Mid(1) : attribute, out);
  }

 private:
  // The text at a path with the spaces around it dropped; empty when
  // nothing is there.
  std::string Typed(const TXString& path) {
    TXString value;
    if (GetSimpleValue(path, value) != kFilingOK) return std::string();
    std::string text = Utf8(value);
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  }
  // Parses into a separate reference first, so refused input leaves the current document in place.
  YDError Adopt(const std::string& bytes) {
    DocRef parsed;
    if (YDError e = Parse(bytes, parsed)) return e;
    fDoc = std::move(parsed);
    return kFilingOK;
  }
  // Follows a path of element names from the root ("a/b[2]/c", an index
  // counting the elements of that name from 0); a last step "$name" names an
  // attribute of the element reached. With make, a missing element is added
  // when its index is the count of those already there.
  YDError Walk(const std::string& text, bool make, xmlNodePtr& node, std::string& attribute) {
    node = nullptr;
    attribute.clear();
    size_t start = 0;
    bool first = true;
    while (start <= text.size()) {
      size_t end = text.find('/', start);
      if (end == std::string::npos) end = text.size();
      std::string step = text.substr(start, end - start);
      start = end + 1;
      if (!step.empty() && step[0] == '$') {
        // An attribute needs an element before it and must be the last step, so "$x" alone and
        // "a/$x/b" are both refused.
        if (!node || end != text.size()) return kXMLChildMissing;
        attribute = step.substr(1);
        return kFilingOK;
      }
      long index = 0;
      const size_t open = step.find('[');
      if (open != std::string::npos) {
        // Must come before the digits are cut out: for a step such as "b[" the length computed
        // below would wrap around.
        if (step.back() != ']') return kFilingBadArgument;
        const std::string digits = step.substr(open + 1, step.size() - open - 2);
        // At most nine digits, so the value fits even a 32-bit long and stol can't throw.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
          return kFilingBadArgument;
        index = std::stol(digits);
        step.resize(open);
      }
      if (first) {
        // The root has to exist and match by name, and it is never made, not even with make; the
        // only index it accepts is 0.
        node = fDoc ? xmlDocGetRootElement(fDoc->doc) : nullptr;
        if (!node || step != reinterpret_cast<const char*>(node->name) || index != 0) return kXMLChildMissing;
        first = false;
      } else {
        xmlNodePtr found = nullptr;
        // The index goes down only at elements of the right name, because && stops before it
        // otherwise. For "b[1]" with two b elements, the first takes it from 1 to 0 and the second
        // matches. With make and two b elements, "b[2]" ends at 0 and adds a third, while "b[3]"
        // ends at 1 and is refused.
        for (xmlNodePtr c = node->children; c; c = c->next)
          if (c->type == XML_ELEMENT_NODE && step == reinterpret_cast<const char*>(c->name) && index-- == 0) {
            found = c;
            break;
          }
        // index now counts what was missing past the last one of that name.
        if (!found && make && index == 0 && ValidName(step)) {
          found = xmlNewDocNode(fDoc->doc, nullptr, X(step), nullptr);
          if (!found || !xmlAddChild(node, found)) return kFilingIOError;
        }
        if (!found) return kXMLChildMissing;
        node = found;
      }
      // Leaves after the last step. A trailing slash still runs one more round with an empty step,
      // which matches no element and can't be made, so "a/" is refused.
      if (end == text.size()) break;
    }
    return node ? kFilingOK : kXMLChildMissing;
  }
  // Writes the whole document as UTF-8 text. libxml2 allocates the memory and leaves it to the
  // caller, so it is copied and then given back with xmlFree.
  YDError Dump(std::string& out) const {
    if (!fDoc) return kFilingNotSet;
    xmlChar* mem = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(fDoc->doc, &mem, &size, "UTF-8", 1);
    if (!mem) return kFilingIOError;
    out.assign(reinterpret_cast<const char*>(mem), size_t(size));
    xmlFree(mem);
    return kFilingOK;
  }

  DocRef fDoc;
};

void InstallXmlFile(Host& host) {
  // Each request makes a separate, empty XmlFile, so no document is shared between callers.
  host.AddFactory(IID_IXMLFile, [] { return static_cast<IYDUnknown*>(new XmlFile); });
}
HostPart partXmlFile("XML files", &InstallXmlFile);

}  // namespace

// Sets the plan that FaultHere works through for this file name. A new call replaces the earlier
// plan, negative numbers count as 0, and a count of 0 switches the fault off.
void FailXmlFileOperations(Host& host, bool writes, const std::string& fileName, int32_t skip, int32_t count) {
  XmlFaultsOf(host).faults[{writes, fileName}] = XmlFaults::Fault{skip < 0 ? 0 : skip, count < 0 ? 0 : count};
}

}  // namespace ydhost

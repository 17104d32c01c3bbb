/*
 * Wraps the XML node interface for the workspace classes and converts between stored text and
 * numbers, flags, key codes and names. A result of 0 means success. A failed find or step does not
 * say why, so the helpers ask a node's GetLastError afterwards to tell a missing node, or the
 * plain end of a list, from a real error. That question has to follow the failed call directly,
 * before another call can change the answer. Reading a value leaves a missing node missing, while
 * writing one creates it.
 */
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "Keys.h"
#include "WorkspaceBase.h"

namespace WS {

// A failure of GetLastError itself gives false, the same as another error code; a caller that must
// tell them apart passes callFailed.
bool LastErrorIsMissing(IXMLFileNode* node, bool orFailed, WSResult* callFailed) {
  int32_t code = 0;
  WSResult r = node->GetLastError(code);
  if (callFailed) *callFailed = r;
  if (r) return false;
  return code == kXMLLastErrorMissing || (orFailed && code == kXMLLastErrorFailed);
}

WSResult FindOrCreateChildNode(IXMLFileNode* parent, const TXString& name, NodePtr& out) {
  WSResult found = parent->FindChildNode(name, &out);
  if (found == 0) return 0;
  int32_t code = 0;
  if (WSResult r = parent->GetLastError(code)) return r;
  // Only a node known to be missing is created. After any other error the find's own result goes
  // back, so a failed read does not add a second node of the same name.
  if (code == kXMLLastErrorMissing) return parent->CreateChildNode(name, &out);
  return found;
}

WSResult FindChild(IXMLFileNode* parent, const TXString& name, NodePtr& out, int32_t& status) {
  WSResult found = parent->FindChildNode(name, &out);
  // The status is written only in this case, so the caller has to set it beforehand.
  if (found && LastErrorIsMissing(parent, true)) status = kStatusMissing;
  return found;
}

// A sibling walk ends with a nonzero result even when all went well; atEnd is what the caller
// wants returned for that normal end.
WSResult WalkEnd(IXMLFileNode* node, WSResult atEnd) {
  int32_t code = 0;
  if (WSResult r = node->GetLastError(code)) return r;
  return code == kXMLLastErrorMissing ? atEnd : kResultWalkError;
}

WSResult FirstChild(IXMLFileNode* parent, NodePtr& out) { return parent->GetFirstChildNode(&out); }

WSResult StepNext(NodePtr& current) {
  // Detach hands the reference to raw, the call replaces raw in place, and Attach takes over what
  // it left. The current node must not be null.
  IXMLFileNode* raw = current.Detach();
  WSResult r = raw->GetNextSiblingNode(&raw);
  current.Attach(raw);
  return r;
}

WSResult CountChildren(IXMLFileNode* owner, IXMLFileNode* list, int16_t& count) {
  count = 0;
  if (list) {
    NodePtr child;
    for (WSResult r = FirstChild(list, child); r == 0; r = StepNext(child)) ++count;
  }
  // With no list the count stays 0, and the owner's last error, left by the search for the list,
  // decides the result.
  return WalkEnd(owner, 0);
}

WSResult WalkTo(IXMLFileNode* owner, IXMLFileNode* list, int16_t index, NodePtr& out, int32_t& status,
                bool mapCodes) {
  WSResult r = list ? FirstChild(list, out) : WSResult(kStatusFailed);
  int16_t i = 0;
  // For index 2 the walk takes two steps from the first child. In a list of two children the
  // second step fails with i at 1, and the index is reported as missing.
  while (r == 0 && i < index) {
    r = StepNext(out);
    if (r == 0) ++i;
  }
  if (r || !list) {
    out.Reset();
    status = kStatusMissing;
    // Without mapCodes the raw result of the walk goes back; a null list is judged by the owner's
    // last error either way.
    if (!mapCodes && list) return r;
    return WalkEnd(owner, kStatusFailed);
  }
  // Reached by a negative index: the loop does not run and i stays 0. The result is 0 all the
  // same, so the caller must look at the status or at out.
  if (i != index) {
    out.Reset();
    status = kStatusMissing;
    return 0;
  }
  return 0;
}

WSResult Grandparent(IXMLFileNode* node, NodePtr& root) {
  NodePtr parent;
  if (WSResult r = node->GetParentNode(&parent)) return r;
  return parent->GetParentNode(&root);
}

TXString Decimal(int64_t value) { return TXString::FromInt64(value); }
// Saturating, with the C atoi's result for every text it defines.
int32_t AtoI(const TXString& text) { return text.atoi(); }
TXString BoolText(bool value) { return value ? WSKeys::kTrue : WSKeys::kFalse; }
bool IsTrue(const TXString& text) { return text.Compare(WSKeys::kTrue) == 0; }

TXString KeyCodeText(uint8_t code) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "0x%02x", unsigned(code));
  return TXString(buffer);
}
// The C library's strtoul with base 0 under a 32-bit unsigned long, the
// width the stored codes were written with: a magnitude past 32 bits
// saturates to 0xFFFFFFFF, a minus sign negates within 32 bits, and a
// text with no digits after its sign is 0. The code is the low byte.
uint8_t ParseKeyCode(const TXString& text) {
  const std::string narrow = text.GetStdString();
  const char* p = narrow.c_str();
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  // strtoull would itself accept another sign or more spaces here, so a text such as "+-5" is
  // answered with 0 before it is called.
  if (*p == '+' || *p == '-' || std::isspace(static_cast<unsigned char>(*p))) return 0;
  // strtoull sets errno only on an error, so an old ERANGE would otherwise count against this
  // text.
  errno = 0;
  const unsigned long long magnitude = std::strtoull(p, nullptr, 0);
  uint32_t v = 0xFFFFFFFFu;
  // "-1" becomes 0xFFFFFFFF and gives code 255; "0x141" gives 0x41.
  if (errno != ERANGE && magnitude <= 0xFFFFFFFFull)
    v = negative ? uint32_t(0u - uint32_t(magnitude)) : uint32_t(magnitude);
  return uint8_t(v);
}

TXString KeyChar(char key) {
  // The character whose code is the key byte: a byte above 0x7F is
  // U+0080 to U+00FF.
  return TXString(char16_t(static_cast<unsigned char>(key)), 1);
}
// Reverses KeyChar. An empty text gives 0, and a character above U+00FF keeps only its low byte.
char KeyOf(const TXString& text) { return text.IsEmpty() ? 0 : char(uint8_t(text[size_t(0)])); }

WSResult SetValue(IXMLFileNode* node, const TXString& key, const TXString& value) {
  NodePtr child;
  if (WSResult r = FindOrCreateChildNode(node, key, child)) return r;
  return child->SetNodeValue(value);
}
WSResult GetValue(IXMLFileNode* node, const TXString& key, TXString& value, int32_t& status) {
  NodePtr child;
  if (WSResult r = FindChild(node, key, child, status)) return r;
  return child->GetNodeValue(value);
}

void DecodeNameEscapes(TXString& text) {
  auto hex = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  // Turns "_x41" into "A". The bound adds to p because subtracting 4 from the length of a shorter
  // text would wrap around. The loop moves on past a decoded character, so "_x5Fx41" ends as
  // "_x41" and is not decoded twice.
  for (size_t p = 0; p + 4 <= text.GetLength(); ++p) {
    if (text[p] != u'_' || text[p + 1] != u'x') continue;
    int hi = hex(text[p + 2]), lo = hex(text[p + 3]);
    if (hi < 0 || lo < 0) continue;
    char byte = char(hi * 16 + lo);
    TXString decoded(&byte, 1, kTXEncodingMac);
    // A byte that converts to nothing is kept as the character with the same code.
    char16_t unit = decoded.IsEmpty() ? char16_t(uint8_t(byte)) : decoded[size_t(0)];
    text.SetAt(p, unit);
    text.Delete(p + 1, 3);
  }
}

WSResult QueryItem(const YDIID& id, void** out) { return WSResult(JD_YDQueryInterface(id, out)); }

}  // namespace WS

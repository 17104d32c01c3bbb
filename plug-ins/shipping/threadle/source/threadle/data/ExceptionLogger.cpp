/*
 * Gathers the text a script run prints, turns error text into a message and source locations, and
 * keeps debug data. The parsers cut a text into lines and a location line at its commas; they
 * replace the caller's message but append to the caller's list of locations. The debug target
 * lives in two variables shared by the whole file, set and reset by the context object. Debug
 * values go to the drawing header, where saving and loading must agree on three tags per entry and
 * a count held in a second container.
 */
#include "threadle/data/ExceptionLogger.h"

#include <limits>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "ydfc/tools/TaggedData.h"

namespace Threadle::Data {

// Appends to whatever the caller's text already holds; the pieces are joined without a separator,
// since one line can arrive in several writes.
void CThreadleExceptionLogger::GetErrorText(TXString& out) const {
  for (const TXString& piece : fErrors) out += piece;
}

void CThreadleExceptionLogger::GetOutputText(TXString& out) const {
  for (const TXString& piece : fOutput) out += piece;
}

namespace {
KDObjectHandle gDebugNode = nullptr;
int64_t gDebugPort = -1;
}  // namespace

CNodeDebugContext::CNodeDebugContext(KDObjectHandle node, int64_t port) {
  gDebugNode = node;
  gDebugPort = port;
}

// Resets to no target instead of restoring an earlier one, so when an inner context ends, the
// outer one's target is gone too.
CNodeDebugContext::~CNodeDebugContext() {
  gDebugNode = nullptr;
  gDebugPort = -1;
}

}  // namespace Threadle::Data

namespace Threadle {

using Data::SExceptLine;

// Both results are written even when this returns false: the node is then null and the port -1.
bool GetDebugTarget(KDObjectHandle& node, int64_t& port) {
  node = Data::gDebugNode;
  port = Data::gDebugPort;
  return node != nullptr;
}

namespace {

// Pieces of a text cut at every separator; empty inner pieces count, an
// empty last piece is dropped.
std::vector<TXString> SplitAt(const TXString& text, const char* separator) {
  TXStringArray parts;
  text.SplitAtAny(parts, TXString(separator));
  std::vector<TXString> pieces;
  for (size_t i = 0; i < parts.GetSize(); ++i) pieces.push_back(parts[i]);
  return pieces;
}

}  // namespace

std::vector<TXString> SplitErrorLines(const TXString& text) { return SplitAt(text, "\n"); }

int64_t DigitsNumber(const TXString& text) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t n = 0;
  for (size_t i = 0; i < text.GetLength(); ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') continue;
    const int digit = c - u'0';
    // The limit is tested before multiplying, so the product cannot overflow; once at the maximum,
    // n stays there for the remaining digits.
    n = n > (kMax - digit) / 10 ? kMax : n * 10 + digit;
  }
  return n;
}

namespace {

TXString FileNameOf(const TXString& piece) {
  const int64_t at = piece.Find(TXString("File"));
  if (at < 0) return TXString();
  // Six characters are skipped, the word itself, a blank and the opening quote; the last
  // character, the closing quote, is dropped below. The piece File "a.py" thus gives a.py, and a
  // piece too short for this gives an empty name.
  if (size_t(at) + 6 > piece.GetLength()) return TXString();
  TXString name = piece.Mid(size_t(at) + 6);
  if (!name.IsEmpty()) name.DeleteLast();
  return name;
}

std::vector<TXString> CommaPieces(const TXString& line) { return SplitAt(line, ","); }

SExceptLine RecordOf(const TXString& line) {
  SExceptLine record;
  const std::vector<TXString> pieces = CommaPieces(line);
  if (pieces.size() > 0) record.file = FileNameOf(pieces[0]);
  if (pieces.size() > 1) record.lineNumber = DigitsNumber(pieces[1]);
  if (pieces.size() > 2) record.function = pieces[2];
  return record;
}

}  // namespace

// Takes the location from the first line and the message from the last. One record is appended in
// every case, even for an empty text.
void ParseSyntaxErrorText(const TXString& text, TXString& message, std::vector<SExceptLine>& lines) {
  const std::vector<TXString> split = SplitErrorLines(text);
  message = split.empty() ? TXString() : split.back();
  SExceptLine record;
  if (!split.empty()) {
    const std::vector<TXString> pieces = CommaPieces(split[0]);
    if (pieces.size() > 0) record.file = FileNameOf(pieces[0]);
    if (pieces.size() > 1) record.lineNumber = DigitsNumber(pieces[1]);
  }
  // An indentation error is reported one line earlier: 8 in the text becomes 7 in the record.
  if (text.Find(TXString("IndentationError:")) >= 0) record.lineNumber -= 1;
  lines.push_back(record);
}

void ParseTracebackText(const TXString& text, TXString& message, std::vector<SExceptLine>& lines) {
  const std::vector<TXString> split = SplitErrorLines(text);
  message = split.empty() ? TXString() : split.back();
  // The first line and the last, which is the message, give no record: five lines yield three.
  // Writing the bound as i + 1 keeps an empty list from wrapping the unsigned size. An inner line
  // that names no file still yields a record, with an empty file name.
  for (size_t i = 1; i + 1 < split.size(); ++i) {
    TXString line = split[i];
    line += ",";
    lines.push_back(RecordOf(line));
  }
}

void ParseErrorLineText(const TXString& text, TXString& message, std::vector<SExceptLine>& lines) {
  const std::vector<TXString> split = SplitErrorLines(text);
  message = TXString();
  if (split.empty()) return;
  // A first line containing "Error" is the message and adds no location; any other first line is
  // read as a location and the message stays empty.
  if (split[0].Find(TXString("Error")) >= 0) {
    message = split[0];
    return;
  }
  TXString line = split[0];
  line += ",";
  lines.push_back(RecordOf(line));
}

namespace {
constexpr OSType kNumeTag = 'NUME';
constexpr OSType kTdcaTag = 'TDCA';
// The count of cached entries comes from the document. A damaged one (up to
// two thousand million) would keep the host reading absent entries for
// hours, and its tag numbers 3i + 3 would run past 32 bits: at most this many
// entries are read, far more than a network reports.
constexpr int32_t kMaxDebugEntries = 1 << 20;

KDObjectHandle Header() { return gSDK ? gSDK->GetDrawingHeader() : nullptr; }
}  // namespace

void SaveDebugValues(const DebugValueMap& values) {
  using namespace YDFC::Tools;
  KDObjectHandle header = Header();
  if (!header) return;
  CTaggedDataContainer nume(header, kNumeTag), tdca(header, kTdcaTag);
  nume.CreateInt32Tag(4, 1).SetInt32At(0, int32_t(values.size()));
  // Entries of an earlier, longer run would otherwise stay behind the new ones.
  tdca.RemoveTag();
  int32_t i = 0;
  for (const auto& [key, texts] : values) {
    // Entry 0 uses tag 1 for the port, 2 for the texts and 3 for the node; entry 1 uses 4 to 6.
    tdca.CreateArrayTag(3 * i + 3, 1).SetArrayInt(0, key.first);
    tdca.CreateInt32Tag(3 * i + 1, 1).SetInt32At(0, key.second);
    TXString joined;
    for (const TXString& t : texts) {
      joined += t;
      // The values "a" and "b" are stored as a, tab, b, tab; on loading, the empty piece after the
      // last tab is dropped and two values return.
      joined += "\t";
    }
    tdca.CreateTextTag(3 * i + 2, joined);
    ++i;
  }
}

void LoadDebugValues(DebugValueMap& values) {
  using namespace YDFC::Tools;
  // Cleared before the header is looked up, so without a document the caller gets an empty map,
  // not old values.
  values.clear();
  KDObjectHandle header = Header();
  if (!header) return;
  CTaggedDataContainer nume(header, kNumeTag), tdca(header, kTdcaTag);
  const int32_t n = nume.GetTag(kTaggedDataInt32, 4).GetInt32At(0);
  for (int32_t i = 0; i < n && i < kMaxDebugEntries; ++i) {
    const int32_t node = tdca.GetTag(kTaggedDataIntArray, 3 * i + 3).GetArrayInt(0);
    const int16_t port = int16_t(tdca.GetTag(kTaggedDataInt32, 3 * i + 1).GetInt32At(0));
    const TXString text = tdca.GetTag(kTaggedDataByte, 3 * i + 2).GetText();
    // Each value is followed by a tab; a text after the last tab is a value
    // too.
    values[{node, port}] = SplitAt(text, "\t");
  }
}

void ClearDebugValues() {
  using namespace YDFC::Tools;
  KDObjectHandle header = Header();
  if (!header) return;
  CTaggedDataContainer nume(header, kNumeTag), tdca(header, kTdcaTag);
  tdca.RemoveTag();
  nume.RemoveTag();
}

}  // namespace Threadle

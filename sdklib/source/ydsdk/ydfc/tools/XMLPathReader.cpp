/*
 * Opens an XML file from one of the host's standard folders or from a file identifier and reads
 * nodes, values and attributes from it. The Open methods first drop the previous file and then
 * fill fXML and fRoot. FindNode, GetNodeValue and GetValue hand the path to the host's XML object
 * and answer false or the default value while there is none. Resolve does not use that object: it
 * splits the path into steps itself and goes down one child level per step from the node it is
 * given.
 */
#include "ydfc/tools/XMLPathReader.h"

#include <vector>

#include "HostQuery.h"
#include "HostServices.h"

namespace YDFC::Tools {

using namespace Yardlow::Filing;

namespace {

// The index counts from 0 and is used only when byAttribute is false, so a plain name means the
// first element with that name.
struct Step {
  TXString name;
  int64_t index = 0;        // the n-th element of the name
  TXString attribute;       // with [$attr='value']: the attribute and value
  TXString attributeValue;
  bool byAttribute = false;
};

// Splits "A/B[2]/C[$type='x']" into steps; false for a malformed path.
bool ParseSteps(const TXString& path, std::vector<Step>& steps, TXString& finalAttribute) {
  steps.clear();
  finalAttribute.Clear();
  size_t i = 0, n = path.GetLength();
  while (i < n) {
    size_t end = i;
    int depth = 0;
    // A slash inside brackets belongs to the attribute value, so A[$p='x/y'] stays one step.
    while (end < n && (depth > 0 || path.GetAt(end) != u'/')) {
      if (path.GetAt(end) == u'[') ++depth;
      if (path.GetAt(end) == u']') --depth;
      ++end;
    }
    TXString part = path.Mid(i, end - i);
    i = end + 1;
    // Leading, doubled and trailing slashes give empty parts, which do not count as steps.
    if (part.IsEmpty()) continue;
    if (part.GetAt(size_t(0)) == u'$') {
      // i already stands behind the next slash, so i < n means that more text follows the
      // attribute.
      if (i < n) return false;  // an attribute ends the path
      finalAttribute = part.Mid(1);
      return true;
    }
    Step step;
    int64_t open = part.Find(u'[');
    if (open < 0) {
      step.name = part;
    } else {
      if (part.GetLast() != u']') return false;
      step.name = part.Left(size_t(open));
      // For "B[2]" the length is 4 and open is 1, which leaves 4 - 1 - 2 = 1 character, the 2.
      TXString inside = part.Mid(size_t(open) + 1, part.GetLength() - size_t(open) - 2);
      if (!inside.IsEmpty() && inside.GetAt(size_t(0)) == u'$') {
        int64_t eq = inside.Find(u'=');
        if (eq < 0) return false;
        step.byAttribute = true;
        step.attribute = inside.Mid(1, size_t(eq) - 1);
        TXString value = inside.Mid(size_t(eq) + 1);
        if (value.GetLength() >= 2 && (value.GetAt(size_t(0)) == u'\'' || value.GetAt(size_t(0)) == u'"'))
          value = value.Mid(1, value.GetLength() - 2);
        step.attributeValue = value;
      } else {
        for (size_t k = 0; k < inside.GetLength(); ++k)
          if (inside.GetAt(k) < u'0' || inside.GetAt(k) > u'9') return false;
        // Nine digits give at most 999999999, which fits a 32-bit integer. The digit loop lets
        // empty brackets through, so they are refused here.
        if (inside.IsEmpty() || inside.GetLength() > 9) return false;
        step.index = inside.atoi();
      }
    }
    if (step.name.IsEmpty()) return false;
    steps.push_back(step);
  }
  return true;
}

// seen grows only on elements with the right name, so B[2] finds the third B whatever lies between
// them.
bool Matches(IXMLFileNode* node, const Step& step, int64_t& seen) {
  TXString name;
  if (node->GetNodeName(name) != kFilingOK || !name.Equal(step.name)) return false;
  if (step.byAttribute) {
    TXString value;
    return node->GetNodeAttributeValue(step.attribute, value) == kFilingOK && value.Equal(step.attributeValue);
  }
  return seen++ == step.index;
}

}  // namespace

bool CXMLPathReader::Open(int32_t folderSpec, const TXString& fileName) {
  fXML.Reset();
  fRoot.Reset();
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return false;
  bool found = false;
  // The user's folder is tried first and wins when both hold the file. The break matters, because
  // another round would point the same identifier at the other folder.
  for (bool user : {true, false}) {
    bool exists = false;
    if (file->SetInStandardFolder(folderSpec, user, fileName) == kFilingOK && file->ExistsOnDisk(exists) == kFilingOK &&
        exists) {
      found = true;
      break;
    }
  }
  return found && Open(file.Get());
}

bool CXMLPathReader::Open(IFileIdentifier* file) {
  fXML.Reset();
  fRoot.Reset();
  if (!file) return false;
  fXML = QueryHostInterface<IXMLFile>(IID_IXMLFile);
  if (!fXML) return false;
  fXML->ReadFile(file);
  fXML->GetRootNode(&fRoot);
  return true;
}

// node is set only when each step found its child; an empty path gives the start node itself.
// attribute is filled during parsing, so it can be set although the walk then fails.
bool CXMLPathReader::Resolve(IXMLFileNode* start, const TXString& path, YCOMPtr<IXMLFileNode>& node,
                             TXString& attribute) {
  std::vector<Step> steps;
  if (!start || !ParseSteps(path, steps, attribute)) return false;
  YCOMPtr<IXMLFileNode> current(start);
  for (const Step& step : steps) {
    YCOMPtr<IXMLFileNode> child;
    current->GetFirstChildNode(&child);
    int64_t seen = 0;
    while (child && !Matches(child.Get(), step, seen)) {
      YCOMPtr<IXMLFileNode> next;
      child->GetNextSiblingNode(&next);
      child = next;
    }
    if (!child) return false;
    current = child;
  }
  node = current;
  return true;
}

// The path look-ups are the host XML service's own.
bool CXMLPathReader::FindNode(const TXString& path, YCOMPtr<IXMLFileNode>& out) {
  if (!fXML) return false;
  YCOMPtr<IXMLFileNode> node;
  // out keeps its old node unless the host reports success and also delivers a node.
  if (fXML->FindNode(path, &node) != kFilingOK || !node) return false;
  out = node;
  return true;
}

TXString CXMLPathReader::GetNodeValue(IXMLFileNode* node, const TXString& path, const TXString& defaultValue) {
  return fXML && node ? fXML->GetNodeValue(node, path, defaultValue) : defaultValue;
}

TXString CXMLPathReader::GetValue(const TXString& path, const TXString& defaultValue) {
  return fXML ? fXML->GetValue(path, defaultValue) : defaultValue;
}

bool CXMLPathReader::GetNodeAttribute(IXMLFileNode* node, const TXString& attribute, TXString& out) {
  return fXML && node && fXML->GetNodeAttribute(node, attribute, out) == kFilingOK;
}

}  // namespace YDFC::Tools

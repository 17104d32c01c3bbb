// Reading an XML settings file of a standard folder by paths: element names
// joined by "/", "[n]" the n-th element of the name (0 for the first),
// "[$attr='value']" the element whose attribute has that value, and a last
// step "$attr" an attribute of the element before it. The file is looked for
// in the user's copy of the standard folder first, then the application's.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace YDFC::Tools {

class CXMLPathReader {
 public:
  CXMLPathReader() = default;
  // False when the file is in neither copy of the folder, or the host has
  // no file services; a file that does not parse reads as empty.
  bool Open(int32_t folderSpec, const TXString& fileName);
  // Reads a file the caller has found; false without one, or when the host
  // has no XML service.
  bool Open(Yardlow::Filing::IFileIdentifier* file);
  bool IsOpen() const { return bool(fXML); }

  // The element (not an attribute) at an absolute path.
  bool FindNode(const TXString& path, YCOMPtr<Yardlow::Filing::IXMLFileNode>& out);
  // The text of the element or attribute at a path below a node, or the
  // default when there is none.
  TXString GetNodeValue(Yardlow::Filing::IXMLFileNode* node, const TXString& path, const TXString& defaultValue);
  TXString GetValue(const TXString& path, const TXString& defaultValue);
  // An attribute ("$name") of a node.
  bool GetNodeAttribute(Yardlow::Filing::IXMLFileNode* node, const TXString& attribute, TXString& out);

  // The path search over a node (for tests and other documents).
  static bool Resolve(Yardlow::Filing::IXMLFileNode* start, const TXString& path,
                      YCOMPtr<Yardlow::Filing::IXMLFileNode>& node, TXString& attribute);

 private:
  YCOMPtr<Yardlow::Filing::IXMLFile> fXML;
  YCOMPtr<Yardlow::Filing::IXMLFileNode> fRoot;
};

}  // namespace YDFC::Tools

// Small helpers over the host's XML nodes shared by the reference file and
// the locale files: children are found by name ignoring case, values read
// and written as text.
#pragma once

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace YSFR::Data::Xml {

using Node = YCOMPtr<Yardlow::Filing::IXMLFileNode>;

Node FirstChild(const Node& node);
Node NextSibling(const Node& node);
TXString NameOf(const Node& node);
// The first child element of that name, compared ignoring case.
Node Child(const Node& node, const TXString& name);
// The value of the named child; false when the child is missing or its
// value cannot be read.
bool ChildValue(const Node& node, const TXString& name, TXString& out);
// A new child (added, even when one of the name exists); null on failure.
Node AddChild(const Node& node, const TXString& name);
// The named child, found or added, with its text set; false on failure.
bool SetChildValue(const Node& node, const TXString& name, const TXString& value);
// The first child element of exactly that name, as the host's node finds it.
Node NamedChild(const Node& node, const TXString& name);
// Its value, as ChildValue.
bool NamedChildValue(const Node& node, const TXString& name, TXString& out);
// A new child element made by the host's create operation; null on failure.
Node CreateChild(const Node& node, const TXString& name);

}  // namespace YSFR::Data::Xml

/*
 * Wraps the host's node calls so that results come back as counted nodes and failures as null or
 * false. A null node is accepted throughout, so look-ups can be chained and tested once at the
 * end. Child walks the siblings itself, whereas NamedChild leaves the search to the host.
 */
#include "scriptreference/XmlNodes.h"

namespace YSFR::Data::Xml {

Node FirstChild(const Node& node) {
  Node child;
  if (node) node->GetFirstChildNode(&child);
  return child;
}

Node NextSibling(const Node& node) {
  Node next;
  if (node) node->GetNextSiblingNode(&next);
  return next;
}

TXString NameOf(const Node& node) {
  TXString name;
  if (node) node->GetNodeName(name);
  return name;
}

Node Child(const Node& node, const TXString& name) {
  for (Node c = FirstChild(node); c; c = NextSibling(c))
    if (NameOf(c) == name) return c;
  return Node();
}

bool ChildValue(const Node& node, const TXString& name, TXString& out) {
  Node c = Child(node, name);
  if (!c) return false;
  TXString value;
  if (c->GetNodeValue(value) != 0) return false;
  // Assigned only after a successful read, so a default the caller put in out survives a failure.
  out = value;
  return true;
}

Node AddChild(const Node& node, const TXString& name) {
  Node child;
  // Drops whatever a failed call left behind; callers need only test for null.
  if (node && node->AddChildNode(name, &child) != 0) child.Reset();
  return child;
}

bool SetChildValue(const Node& node, const TXString& name, const TXString& value) {
  Node c = Child(node, name);
  // AddChild alone would add a second child of the same name.
  if (!c) c = AddChild(node, name);
  return c && c->SetNodeValue(value) == 0;
}

Node NamedChild(const Node& node, const TXString& name) {
  Node child;
  if (node && node->GetChildNode(name, &child) != 0) child.Reset();
  return child;
}

bool NamedChildValue(const Node& node, const TXString& name, TXString& out) {
  Node c = NamedChild(node, name);
  TXString value;
  if (!c || c->GetNodeValue(value) != 0) return false;
  out = value;
  return true;
}

Node CreateChild(const Node& node, const TXString& name) {
  Node child;
  if (node && node->CreateChildNode(name, &child) != 0) child.Reset();
  return child;
}

}  // namespace YSFR::Data::Xml

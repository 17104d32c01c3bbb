// Command records: a node script whose first line names where the script
// comes from ("#COMMAND;DOCUMENT;<object name>;" for another node of the
// document, "#COMMAND;FILE;<folder>;<path>;<resource>;<date>;" for a node
// kept in another document file), the rest being the cached copy of that
// source's script.
#pragma once

#include <vector>

#include "TXString.h"
#include "YDTypes.h"

namespace Threadle {

// Whether the script holds a record ("#COMMAND;", case kept).
bool HasCommandRecord(const TXString& script);
// The fields of the record: the first `limit` characters split at every
// ";" (empty fields kept), and what follows the last ";" as one more field
// when it is not empty.
std::vector<TXString> SplitCommandRecord(const TXString& script, size_t limit = 255);
// A "DOCUMENT" record (kind matched ignoring case) whose named object is a
// node, or a symbol or symbol definition that starts with one: the record
// written anew over the source node's current script.
bool ExpandDocumentRecord(const std::vector<TXString>& fields, TXString& script);
// A "FILE" record (folder code, relative path, resource name, date stamp)
// whose document file changed since the stamp: the named resource is
// fetched, its node's script read, and the fetched copy deleted again.
bool ExpandFileRecord(const std::vector<TXString>& fields, TXString& script);
// The node's record refreshed: with store set, an expanded script becomes
// the node's script; without, the node's script stays as it is.
void RefreshCommandRecord(KDObjectHandle node, bool store);

}  // namespace Threadle

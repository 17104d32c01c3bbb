// Raw node bytes made readable by XML type definitions: a definitions
// document names types, each a list of items with a value-type keyword; an
// item formats the value at an address into a text and its size, a
// bitfield also names its bits. Reads never go past the bytes the caller
// says are there, and base chains stop at a type met before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "HostFiling.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YCOMPtr.h"
#include "YDTypes.h"
#include "ydfc/tools/YDVariant.h"

namespace DebugListView::Data {

using Yardlow::Filing::YDError;

class CTypeFormatterResult : public YDVariant {
 public:
  TXString fText;
  int64_t fSize = 0;
  TXString fType;
};

class CTypeFormatterIterator {
 public:
  CTypeFormatterIterator() = default;
  explicit CTypeFormatterIterator(const YCOMPtr<Yardlow::Filing::IXMLFileNode>& node) : fNode(node) {}
  virtual ~CTypeFormatterIterator() = default;
  bool IsValid() const { return fNode.Get() != nullptr; }
  // 0 on the next sibling; otherwise there is none and the walk ends.
  YDError Next();
  class CTypeFormatterItem GetItem() const;

 private:
  YCOMPtr<Yardlow::Filing::IXMLFileNode> fNode;
};

class CTypeFormatterItem {
 public:
  // How far a C string or a Pascal string may read from the source: without
  // a limit up to its NUL or as far as its length byte says (within the
  // capacity its keyword gives); a caller that knows the node's block passes
  // what is left of it. Every other value reads its own fixed width.
  static constexpr size_t kUnbounded = std::numeric_limits<size_t>::max();

  CTypeFormatterItem() = default;
  explicit CTypeFormatterItem(const TXString& type) : fTypeText(type) {}
  explicit CTypeFormatterItem(const YCOMPtr<Yardlow::Filing::IXMLFileNode>& node) : fNode(node) {}
  explicit CTypeFormatterItem(const CTypeFormatterIterator& it) : CTypeFormatterItem(it.GetItem()) {}
  virtual ~CTypeFormatterItem() = default;

  int32_t GetKind() const;  // 0 item, 1 bitfield, 2 group
  TXString GetType() const;
  TXString GetId() const { return Attribute("id"); }
  TXString GetBase() const { return Attribute("base"); }
  TXString GetLoopVar() const { return Attribute("loopVar"); }
  TXString GetName() const { return ChildText("name", true); }
  TXString GetHelp() const { return ChildText("help", true); }
  CTypeFormatterIterator GetChildren() const;

  CTypeFormatterResult FormatItem(const void* source, size_t available = kUnbounded) const;
  CTypeFormatterResult FormatBitfield(const void* source, TXStringArray& bitNames, TXStringArray& bitHelps) const;

 private:
  TXString Attribute(const char* name) const;
  TXString ChildText(const char* name, bool trim) const;
  YCOMPtr<Yardlow::Filing::IXMLFileNode> fNode;
  TXString fTypeText;
};

class CTypeFormatterManager {
 public:
  // The read-only buffer the definitions are read from: a host memory block.
  class CXMLDefinitionBuffer : public Yardlow::Filing::IXMLFileIOBuffer {
   public:
    explicit CXMLDefinitionBuffer(JDHandle block) : fBlock(block) {}
    YDError GetDataSize(size_t& size) override;
    // The buffer's copy operation (CopyData): the next count bytes from the
    // read position, or nothing when fewer are left. The SDK's XML buffer
    // interface declares it as GetData, and an override keeps the name of
    // the interface it overrides.
    YDError GetData(void* target, size_t count) override;
    YDError SetData(const void* source, size_t count) override { return 6; }

   private:
    uint64_t fSize = 0;
    JDHandle fBlock = nullptr;
    uint64_t fPosition = 0;
  };

  // The module's one manager; its definitions come from no block, so it
  // answers empty until a caller builds a manager over a block of its own.
  static CTypeFormatterManager& Instance();
  explicit CTypeFormatterManager(JDHandle definitions);
  virtual ~CTypeFormatterManager() = default;

  CTypeFormatterIterator GetDefinition(const TXString& type) const;
  void GetBaseTypes(const TXString& type, TXStringArray& types) const;
  TXString GetTypeForNodeType(int16_t nodeType) const;

 private:
  YCOMPtr<Yardlow::Filing::IXMLFileNode> FindDefinition(const TXString& type) const;
  void BaseTypes(const TXString& type, TXStringArray& types, TXStringArray& seen) const;
  YCOMPtr<Yardlow::Filing::IXMLFile> fDocument;
};

}  // namespace DebugListView::Data

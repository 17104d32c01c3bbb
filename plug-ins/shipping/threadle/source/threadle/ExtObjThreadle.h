// The three node object extensions (a network node, a 2D and a 3D object
// node): one parameter table, one choice table and one event sink, differing
// in their definition record and the providers they hand out.
#pragma once

#include <array>

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"
#include "ydfc/pluginsupport/YDParametric_EventSink.h"

namespace Threadle {

inline constexpr YDIID kExtObjThreadleNodeClass = YDIID::FromString("{6D819F32-3A10-42C5-9DE3-FCB53212EA07}");
inline constexpr YDIID kExtObjThreadleObj2DClass = YDIID::FromString("{FD0DA0C5-DA6D-4D1E-ACD7-4B23746C22C1}");
inline constexpr YDIID kExtObjThreadleObj3DClass = YDIID::FromString("{D4707DBA-271A-444E-917E-EE97BBD4D8B8}");

enum class NodeKind { Node, Object2D, Object3D };

// The shared parameter table (32 rows and the end row).
const YDFC::ExtensionSupport::ParamEntryByName* NodeParameterTable();
size_t NodeParameterCount();

class CExtObjThreadleBase : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  CExtObjThreadleBase(CallBackBlock* block, NodeKind kind);
  ~CExtObjThreadleBase() override;
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  // Two rules meet here: the node objects would answer every request for
  // their event sink with a new reference, while the extension base, which
  // decides how every extension hands its sink out, caches the sink with one
  // reference and answers later requests without a new one (only providers
  // get one each time). The base's rule holds: the host gives the sink's
  // reference back once, when it lets the extension go, so the node objects
  // take the sink from the base as every other extension does.
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override;
  void CreateProvider() override;
  NodeKind GetKind() const { return fKind; }

 private:
  NodeKind fKind;
  TXString fName;
};

class CExtObjThreadleNode : public CExtObjThreadleBase {
 public:
  explicit CExtObjThreadleNode(CallBackBlock* block) : CExtObjThreadleBase(block, NodeKind::Node) {}
};
class CExtObjThreadleObj2D : public CExtObjThreadleBase {
 public:
  explicit CExtObjThreadleObj2D(CallBackBlock* block) : CExtObjThreadleBase(block, NodeKind::Object2D) {}
};
class CExtObjThreadleObj3D : public CExtObjThreadleBase {
 public:
  explicit CExtObjThreadleObj3D(CallBackBlock* block) : CExtObjThreadleBase(block, NodeKind::Object3D) {}
};

// The context-menu commands in the order of the menu.
enum class NodeCommand : int32_t {
  EditScript,
  EditDescription,
  EditControlGeometry,
  Rename,
  ConvertToWrapper,
  Run,
  Select,
  Save,
  Wrap,
  Unwrap,
  ConvertToMenuCommand,
  ConvertToObject,
};

// The providers the node extensions hand out (ExtObjThreadleProviders,
// ExtObjThreadleShapePane).
Yardlow::Extension::IEventSink* CreateShapePane(IYDUnknown* extension);

class CThreadleNode_EventSink : public YDFC::ExtensionSupport::YDParametric_EventSink {
 public:
  using YDParametric_EventSink::YDParametric_EventSink;

  int32_t OnRecalculate() override;
  // The object type's extended properties, set when the host sets the type up.
  int32_t OnInitProperties(int32_t objectType) override;
  // A wrapper with a path hands the edit to the host (out value 3); any
  // other node runs its Edit command.
  int32_t OnSpecialEdit(int32_t* outValue) override;
  TXString GetToolName() override { return TXString(); }
  int32_t OnObjectEvent(Yardlow::Extension::ParametricMessage* message) override;
  // While the selection is dragged: the move previews of its plain nodes,
  // until a wrapper node is met; -8 when plain nodes and no wrapper moved.
  int32_t OnEvent69(Yardlow::Extension::ParametricMessage* message) override;
  void OnContextMenu45(void* menu) override;
  void OnContextMenu46(Yardlow::Extension::ObjectContextMenuEvent* message) override;

  // The id the host gave a command's item in the last menu build; kNoItem
  // while the command is not in the menu.
  static constexpr int16_t kNoItem = 9999;
  int16_t GetItemId(NodeCommand command) const { return fItemIds[size_t(command)]; }
  void RunCommand(NodeCommand command);

 private:
  std::array<int16_t, 12> fItemIds = MakeNoItems();
  static constexpr std::array<int16_t, 12> MakeNoItems() {
    std::array<int16_t, 12> ids{};
    for (int16_t& id : ids) id = kNoItem;
    return ids;
  }
};

}  // namespace Threadle

// The node tool: in insert mode the mode bar's pop-up offers the nodes of the
// node library, the chosen node's outline follows the cursor and a click
// places a copy; in debug mode the wire under the cursor is highlighted and a
// click shows the values that left its output port in the last run.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "IResourceManagerContent.h"
#include "YCOMPtr.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Threadle {

inline constexpr YDIID kExtObjThreadleNodeToolClass = YDIID::FromString("{2B407822-1A99-4DB8-A022-BF26FAAACA68}");

class CExtObjThreadleNodeTool : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CExtObjThreadleNodeTool(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fName;
};

class CThreadleNodeTool_EventSink : public YDFC::ExtensionSupport::YDTool_EventSink {
 public:
  explicit CThreadleNodeTool_EventSink(IYDUnknown* owner);
  ~CThreadleNodeTool_EventSink() override;

  bool OnSetup(bool restore, YDFC::ExtensionSupport::IToolModeBarInitProvider* provider) override;
  void OnSetDown(bool, YDFC::ExtensionSupport::IToolModeBarInitProvider*) override {}
  void OnGetCursor(TXString& cursorSpec) override;
  int32_t OnGetStatus(YDFC::ExtensionSupport::IToolStatusProvider* provider) override;
  void OnDraw(YDFC::ExtensionSupport::IToolDrawProvider* provider) override;
  void OnEvent101() override;
  void OnComplete() override;
  void OnModeChanged(size_t group, size_t low, size_t high) override;
  bool OnUpdateModeBar(YDFC::ExtensionSupport::IToolModeBarProvider* provider, int32_t a, int32_t b) override;

  bool IsDebugMode() const { return fDebugMode; }
  const std::vector<YDFC::Math::YDPolygon2D>& GetNodeOutline() const { return fNodeOutline; }
  KDObjectHandle GetHoveredNode() const { return fHoveredNode; }
  int64_t GetHoveredPort() const { return fHoveredPort; }

 private:
  void SetModeTexts();
  void TakeOutline();
  void InsertClick();
  void DebugClick();

  YCOMPtr<Yardlow::IResourceManagerContent> fContent;
  bool fDebugMode = false;
  std::vector<YDFC::Math::YDPolygon2D> fNodeOutline;
  KDObjectHandle fHoveredNode = nullptr;
  int64_t fHoveredPort = -1;
  std::map<std::pair<int32_t, int16_t>, std::vector<TXString>> fDebugValues;
  double fPickTolerance = 1.0;
};

// The outline polygons of a node for the insert preview, in node coordinates:
// its body and one circle per port.
std::vector<YDFC::Math::YDPolygon2D> NodeOutlinePolygons(KDObjectHandle node);

}  // namespace Threadle

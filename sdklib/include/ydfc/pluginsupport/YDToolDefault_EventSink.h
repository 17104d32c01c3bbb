// Tool sinks that let one of the host's built-in tools (point, line,
// rectangle, 2D and 3D polygon) do the clicking: every base handler that calls
// DoDefault hands the message being dispatched to that tool. And a sink that
// ignores every event.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace YDFC::ExtensionSupport {

class YD_EXPORT_TYPE YDToolDefault_EventSink : public YDTool_EventSink {
 public:
  // objectName: the parametric object the built-in tool creates.
  YDToolDefault_EventSink(IYDUnknown* owner, const TXString& objectName);
  // Ends the built-in tool (-2).
  ~YDToolDefault_EventSink() override;

  int32_t Event(Yardlow::Extension::ToolMessage* message) override;
  void OnDraw(IToolDrawProvider* provider) override { DoDefault(); }
  void OnComplete() override { DoDefault(); }
  void DoDefault() override;
  // Stores the universal name; the five kinds then start the built-in tool (-1).
  virtual void SetToolName(const TXString& name);

  // The object handle the innermost event's completion produced, 0 without one.
  int64_t GetTopMessageValue() const { return fStack.empty() ? 0 : fStack.back().second; }
  // Sends the preview update message with zeros.
  int32_t SendPreviewUpdate();
  // The handle of the object the built-in tool created, 0 when none.
  int64_t SendComplete();

  int32_t GetKind() const { return fKind; }
  bool UsesHostModeBar() const { return fUseHostModeBar; }

 protected:
  // Set by the subclass of a kind: its number and its 1-based mode-bar data.
  void SetKind(int32_t kind, void* hostModeBarData) {
    fKind = kind;
    fHostModeBarData = hostModeBarData;
  }
  void SetUseHostModeBar(bool use) { fUseHostModeBar = use; }
  // The universal name of the objects the tool makes, as constructed.
  const TXString& ObjectName() const { return fObjectName; }
  // Hands a message to the host's built-in tool (ISDK::CallDefaultTool).
  int32_t Call(Yardlow::Extension::ToolMessage* message);

 private:
  TXString fObjectName;
  int32_t fKind = -1;  // none until a subclass sets it
  bool fUseHostModeBar = true;
  void* fHostToolState = nullptr;
  std::vector<std::pair<Yardlow::Extension::ToolMessage*, int64_t>> fStack;
  void* fHostModeBarData = nullptr;
};

// Mode-bar data of each kind: the plug-in's mode-bar groups (0-based, -1 for
// none) that play the built-in tool's standard roles.
// Two accounts of the point kind's record differ: the GIS module's
// (its account of the framework and its stake tool) gives eleven group
// entries, a value and six image entries; the built-in tools' own account of
// the five kinds, which is the record's own, gives eleven indexes, an
// 8-byte value and a transform of twelve doubles. The built-in tools'
// account holds; the stake tool changes only group entries.
struct DefaultPointModeBarData {
  int16_t groups[11];
  int64_t value;
  TransformMatrix matrix;
};
struct DefaultLineModeBarData {
  int16_t groups[3];
};
struct DefaultRectModeBarData {
  int16_t groups[3];
};
struct Default2DPolyModeBarData {
  int16_t groups[8];
};
struct Default3DPolyModeBarData {
  int16_t groups[4];
};

template <class Data, int32_t Kind>
class YDToolDefaultKind_EventSink : public YDToolDefault_EventSink {
 public:
  using DefaultToolModeBarData = Data;

  YDToolDefaultKind_EventSink(IYDUnknown* owner, const TXString& objectName)
      : YDToolDefault_EventSink(owner, objectName) {
    Clear(fPluginData);
    Clear(fHostData);
    SetKind(Kind, &fHostData);
  }

  // The host copy counts groups from 1; negative indexes stay.
  void SetModeBarData(const DefaultToolModeBarData& data) {
    fPluginData = data;
    fHostData = data;
    for (auto& g : fHostData.groups)
      if (g >= 0) ++g;
    SetUseHostModeBar(false);
  }
  const DefaultToolModeBarData* GetModeBarData() const { return &fPluginData; }

 private:
  static void Clear(Data& data) {
    data = Data{};
    for (auto& g : data.groups) g = -1;
  }
  Data fPluginData;
  Data fHostData;
};

class YD_EXPORT_TYPE YDToolDefaultPoint_EventSink
    : public YDToolDefaultKind_EventSink<DefaultPointModeBarData, Yardlow::Extension::kDefaultToolPoint> {
  using YDToolDefaultKind_EventSink::YDToolDefaultKind_EventSink;
};
class YD_EXPORT_TYPE YDToolDefaultLine_EventSink
    : public YDToolDefaultKind_EventSink<DefaultLineModeBarData, Yardlow::Extension::kDefaultToolLine> {
  using YDToolDefaultKind_EventSink::YDToolDefaultKind_EventSink;
};
class YD_EXPORT_TYPE YDToolDefaultRect_EventSink
    : public YDToolDefaultKind_EventSink<DefaultRectModeBarData, Yardlow::Extension::kDefaultToolRect> {
  using YDToolDefaultKind_EventSink::YDToolDefaultKind_EventSink;
};
class YD_EXPORT_TYPE YDToolDefault2DPoly_EventSink
    : public YDToolDefaultKind_EventSink<Default2DPolyModeBarData, Yardlow::Extension::kDefaultTool2DPoly> {
  using YDToolDefaultKind_EventSink::YDToolDefaultKind_EventSink;
};
class YD_EXPORT_TYPE YDToolDefault3DPoly_EventSink
    : public YDToolDefaultKind_EventSink<Default3DPolyModeBarData, Yardlow::Extension::kDefaultTool3DPoly> {
  using YDToolDefaultKind_EventSink::YDToolDefaultKind_EventSink;
};

// Answers 0 to every message and calls no handler.
class YD_EXPORT_TYPE YDToolEmpty_EventSink : public YCOMImpl<Yardlow::Extension::IToolEventSink> {
 public:
  explicit YDToolEmpty_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}
  int32_t Event(Yardlow::Extension::ToolMessage* message) override { return 0; }
};

}  // namespace YDFC::ExtensionSupport

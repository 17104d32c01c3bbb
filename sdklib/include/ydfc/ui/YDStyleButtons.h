// Image buttons, and the style buttons built on them: a small button beside
// the controls of a styled parameter that shows whether the parameter is set
// per object, by the style or by the style's catalogue; a style group button
// summarises and switches a group of them. The dialog keeps the table of
// style buttons (YDDialog's style members); these classes are the buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDControl.h"

namespace YDFC::YDUI {

class YDDialog;

// The string file and image folder of the style buttons.
inline constexpr const char* kPluginStylesStrings = "Yardlow/Strings/PluginStyles.ydstrings";
inline constexpr const char* kStyleImageFolder = "YDMiscSmallImages/";

class YDImageButtonCtrl : public YDControl {
 public:
  explicit YDImageButtonCtrl(TControlID id) : YDControl(id) {}
  ~YDImageButtonCtrl() override = default;
  virtual bool CreateControl(YDDialog* dialog, const TXString& image, int32_t value);
  virtual void SetImage(const TXString& image);
};

class YDStyleButtonCtrl : public YDImageButtonCtrl {
 public:
  explicit YDStyleButtonCtrl(TControlID id) : YDImageButtonCtrl(id) {}
  ~YDStyleButtonCtrl() override = default;

  void SetStyleState(int16_t state);
  int16_t GetStyleState() const { return fStyleState; }
  void SetParameterName(const TXString& name) { fParameter = name; }
  TXString GetParameterName() const { return fParameter; }
  void AddLinkedControl(TControlID id) { fLinkedControls.push_back(id); }
  void UpdateLinkedControls();
  void EnableLinkedControls(bool enable);
  TControlID GetFirstLinkedControl() const { return fLinkedControls.empty() ? 0 : fLinkedControls.front(); }
  void ClearLinkedControls() { fLinkedControls.clear(); }
  const std::vector<TControlID>& GetLinkedControls() const { return fLinkedControls; }
  void AddLinkedParameter(const TXString& name) { fLinkedParameters.push_back(name); }
  size_t GetLinkedParameterCount() const { return fLinkedParameters.size(); }
  TXString GetLinkedParameter(size_t index) const;
  void ClearLinkedParameters() { fLinkedParameters.clear(); }

  // The image path of a style state; the bare folder for any other state.
  static TXString StateImage(int16_t state);

 private:
  int16_t fStyleState = 0;
  TXString fParameter;
  std::vector<TControlID> fLinkedControls;
  std::vector<TXString> fLinkedParameters;
};

class YDStyleGroupButtonCtrl : public YDControl {
 public:
  explicit YDStyleGroupButtonCtrl(TControlID id) : YDControl(id) {}
  ~YDStyleGroupButtonCtrl() override = default;
  virtual bool CreateControl(YDDialog* dialog, const TXString& text);

  void SetGroup(int32_t group) { fGroup = group; }
  int32_t GetGroup() const { return fGroup; }
  void SetCompanionControl(TControlID id) {
    if (id > 0) fCompanion = id;
  }
  TControlID GetCompanionControl() const { return fCompanion; }
  int16_t GetGroupState() const { return fGroupState; }
  void SetGroupState(int16_t state);

 private:
  int32_t fGroup = 0;
  int16_t fGroupState = 0;
  TControlID fCompanion = 0;
};

}  // namespace YDFC::YDUI

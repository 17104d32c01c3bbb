// Small pieces of dialog state kept between runs (the last swap pane, a
// preview's render view and mode, a dialog's choices). Presenters read and
// write them through IDialogPreferences; the one implementation keeps every
// value as text in the host's saved settings under one category.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace Shelving {

class IDialogPreferences {
 public:
  virtual ~IDialogPreferences() = default;
  // A getter assigns out only when the setting exists; a missing one leaves
  // the caller's default in place.
  virtual void GetInt(const TXString& name, int32_t& out) = 0;
  virtual void SetInt(const TXString& name, int32_t value) = 0;
  virtual void GetReal(const TXString& name, double& out) = 0;
  virtual void SetReal(const TXString& name, double value) = 0;
  virtual void GetText(const TXString& name, TXString& out) = 0;
  virtual void SetText(const TXString& name, const TXString& value) = 0;
};

class DialogPreferences : public IDialogPreferences {
 public:
  explicit DialogPreferences(const TXString& category) : fCategory(category) {}
  void GetInt(const TXString& name, int32_t& out) override;
  void SetInt(const TXString& name, int32_t value) override;
  void GetReal(const TXString& name, double& out) override;
  void SetReal(const TXString& name, double value) override;
  void GetText(const TXString& name, TXString& out) override;
  void SetText(const TXString& name, const TXString& value) override;
  const TXString& Category() const { return fCategory; }

 private:
  const TXString fCategory;
};

// The caller owns and deletes the result. With a section the category is
// "category/section".
IDialogPreferences* CreateDialogPreferences(const TXString& category);
IDialogPreferences* CreateDialogPreferences(const TXString& category, const TXString& section);

}  // namespace Shelving

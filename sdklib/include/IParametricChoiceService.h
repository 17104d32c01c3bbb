// The host's plug-in object definition service
// {8A5AF2E9-7B63-499F-90DB-EC5EB6BAD2D8}: the plug-in object types the host
// knows, their parameters, and the choices of a pop-up parameter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "IYDUnknown.h"
#include "TXString.h"

// One parameter of a plug-in object type: its shown and internal names and
// the host's field type of the parameter.
struct PluginParameterEntry {
  TXString localizedName;
  TXString universalName;
  int32_t type = 0;
};
// One plug-in object type: its shown and internal names.
struct PluginObjectTypeEntry {
  TXString localizedName;
  TXString universalName;
};

// Operations at slots the stand-in leaves to the host do nothing.
#define YD_CHOICES_UNUSED(n) \
  virtual void Unused##n() {}

// Slots as the host counts them: 0 the destructor, 1 AddRef, 2 Release; the
// script progress at 27, the resource folders at 30, the plug-in object
// types and their parameters at 50 and 51.
class YD_EXPORT_TYPE IParametricChoiceService : public IYDUnknown {
 public:
  // Localized: the display texts, one per choice. Otherwise alternating
  // universal name and display text.
  virtual bool GetChoices(int16_t extensionID, size_t paramIndex, TXStringArray& out, bool localized) = 0;  // 3
  // 0, and the ID GetChoices takes, when the service holds the choices of
  // the record format of that name (a plug-in object's parameter record);
  // non-zero otherwise.
  virtual int32_t ServesFormat(const TXString& recordFormatName, int16_t& formatID) = 0;  // 4
  YD_CHOICES_UNUSED(5) YD_CHOICES_UNUSED(6) YD_CHOICES_UNUSED(7) YD_CHOICES_UNUSED(8) YD_CHOICES_UNUSED(9)
  YD_CHOICES_UNUSED(10) YD_CHOICES_UNUSED(11) YD_CHOICES_UNUSED(12) YD_CHOICES_UNUSED(13) YD_CHOICES_UNUSED(14)
  YD_CHOICES_UNUSED(15) YD_CHOICES_UNUSED(16) YD_CHOICES_UNUSED(17) YD_CHOICES_UNUSED(18) YD_CHOICES_UNUSED(19)
  YD_CHOICES_UNUSED(20) YD_CHOICES_UNUSED(21) YD_CHOICES_UNUSED(22) YD_CHOICES_UNUSED(23) YD_CHOICES_UNUSED(24)
  YD_CHOICES_UNUSED(25) YD_CHOICES_UNUSED(26)
  // A module tells the host that a script's progress dialog is shown (true)
  // or gone (false).
  virtual void SetScriptProgressShown(bool shown) = 0;  // 27
  YD_CHOICES_UNUSED(28) YD_CHOICES_UNUSED(29)
  // The same service as the host's resource folders: the absolute path of a
  // folder given relative to the host's resources (kind 1, flags 1); false
  // when there is no such folder.
  virtual bool GetFolderPath(int32_t kind, int32_t flags, const TXString& relative, TXString& out) = 0;  // 30
  YD_CHOICES_UNUSED(31) YD_CHOICES_UNUSED(32) YD_CHOICES_UNUSED(33) YD_CHOICES_UNUSED(34) YD_CHOICES_UNUSED(35)
  YD_CHOICES_UNUSED(36) YD_CHOICES_UNUSED(37) YD_CHOICES_UNUSED(38) YD_CHOICES_UNUSED(39) YD_CHOICES_UNUSED(40)
  YD_CHOICES_UNUSED(41) YD_CHOICES_UNUSED(42) YD_CHOICES_UNUSED(43) YD_CHOICES_UNUSED(44) YD_CHOICES_UNUSED(45)
  YD_CHOICES_UNUSED(46) YD_CHOICES_UNUSED(47) YD_CHOICES_UNUSED(48) YD_CHOICES_UNUSED(49)
  // Every plug-in object type, ordered by its shown name (case ignored).
  virtual void GetObjectTypes(std::vector<PluginObjectTypeEntry>& out) = 0;  // 50
  // The parameters of the type of an index
  // (IExtendedProps::GetObjectTypeIndex), ordered by shown name; empty for
  // an unknown index.
  virtual void GetTypeParameters(int32_t typeIndex, std::vector<PluginParameterEntry>& out) = 0;  // 51
};

#undef YD_CHOICES_UNUSED

// The service under the name of the plug-in object definitions it holds.
using IPluginObjectDefinitionService = IParametricChoiceService;

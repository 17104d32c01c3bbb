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

class YD_EXPORT_TYPE IParametricChoiceService : public IYDUnknown {
 public:
  // Localized: the display texts, one per choice. Otherwise alternating
  // universal name and display text.
  virtual bool GetChoices(int16_t extensionID, size_t paramIndex, TXStringArray& out, bool localized) = 0;
  // Operation 50: every plug-in object type, ordered by its shown name
  // (case ignored).
  virtual void GetObjectTypes(std::vector<PluginObjectTypeEntry>& out) = 0;
  // Operation 51: the parameters of the type of an index
  // (IExtendedProps::GetObjectTypeIndex), ordered by shown name; empty for
  // an unknown index.
  virtual void GetTypeParameters(int32_t typeIndex, std::vector<PluginParameterEntry>& out) = 0;
  // The same service as the host's resource folders (slot 30 of the host's):
  // the absolute path of a folder given relative to the host's resources
  // (kind 1, flags 1); false when there is no such folder.
  virtual bool GetFolderPath(int32_t kind, int32_t flags, const TXString& relative, TXString& out) = 0;
  // A module tells the host that a script's progress dialog is shown (true)
  // or gone (false), slot 27 of the host's.
  virtual void SetScriptProgressShown(bool shown) = 0;
  // 0, and the ID GetChoices takes, when the service holds the choices of
  // the record format of that name (a plug-in object's parameter record);
  // non-zero otherwise.
  virtual int32_t ServesFormat(const TXString& recordFormatName, int16_t& formatID) = 0;
};

// The service under the name of the plug-in object definitions it holds.
using IPluginObjectDefinitionService = IParametricChoiceService;

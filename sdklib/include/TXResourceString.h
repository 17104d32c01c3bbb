// Localised texts, help texts and dialog layouts live in the host's resource
// set, in each plug-in's resource folder (GetPluginResourceFolder) and the
// host's own folder "Yardlow". These classes build the resource paths and
// fetch the texts through the wide host interface:
//   "<folder>/Strings/<name>.ydstrings"  a named string file, by key
//   "<folder>/Strings/<id> *"            a numbered list, key "<index>";
//                                        ids below 10000 are the host's
//   "<folder>/Strings/HelpText.ydstrings" the plug-in's help texts
//   "<folder>/DialogLayout/<id> *"       a dialog layout
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"

struct CallBackBlock;

inline constexpr const char* kHostResourceFolder = "Yardlow";
inline constexpr int16_t kFirstPluginListID = 10000;
// The host request sent before a plug-in's dialog-layout path is built.
inline constexpr short kDialogLayoutRequest = 3602;

// A text loaded by path and key, or the raw bytes of a resource file held as
// a host handle and decoded as UTF-8 on the first GetText.
class TXResourceString : public TXString {
 public:
  TXResourceString(const char* resourcePath, const char* key, int mode);
  explicit TXResourceString(const char* resourcePath);
  ~TXResourceString() override;
  TXResourceString(const TXResourceString&) = delete;
  TXResourceString& operator=(const TXResourceString&) = delete;

  TXString& GetText();
  const char* GetCharPtr();
  size_t GetSize() const;
  const char* GetData() const;  // the handle's bytes; null without a handle
  JDHandle GetHandle() const { return fHandle; }

 protected:
  TXResourceString() = default;
  JDHandle fHandle = nullptr;
};

// The same for numbered lists, help texts and files by number; raw bytes are
// decoded with the Mac code page.
class TXIndexedResourceString : public TXResourceString {
 public:
  // "%s/Strings/%d *": the host's folder for list ids below 10000.
  TXIndexedResourceString(int16_t listID, int16_t index, int mode);
  TXIndexedResourceString(const char* folder, int16_t listID, int16_t index, int mode);
  // The plug-in's help text number index.
  explicit TXIndexedResourceString(int16_t index);
  // A list of the plug-in's own folder, whatever its id; also copied to out.
  TXIndexedResourceString(int16_t listID, int16_t index, TXString& out);
  // The raw file "%s/<subFolder>/<id> *" of the plug-in's folder.
  TXIndexedResourceString(const char* subFolder, int16_t id);

  TXString& GetText();
  const char* GetCharPtr();
};

// A text of one of the plug-in's own string files: a plain name N means
// "<folder>/Strings/N.ydstrings", a name ending in "*" a list pattern of the
// folder, a name ending in ".ydstrings" the whole path.
// Some callers write the lookup mode as optional; the string files' own form
// takes it always (1 and 2 passed through to the host), and every caller
// gives it.
class TXModuleStringResource : public TXString {
 public:
  TXModuleStringResource(const char* name, const char* key, int mode);
};

// Text index of numbered list listID into out (the host's folder below
// 10000); the block and the fifth argument are not used.
void GetIndexedResourceString(CallBackBlock* block, int16_t listID, int16_t index, TXString& out, int ignored,
                              int mode);

// "<folder>/DialogLayout/<id> *" of the plug-in, after telling the host the
// folder (request 3602). Callers hand it to the host as UTF-8.
TXString DialogLayoutPath(int16_t id);

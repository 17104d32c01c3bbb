// Node scripts kept in step with a Python file: a script whose record is
// "#COMMAND;REFFILE;<path>;" (the node may write the file) or
// "#COMMAND;READONLYREFFILE;<path>;" (it may only read it). The file is read
// when the script is opened for editing; an edited script is compared with
// it, written into it where that is allowed, and the user is asked when the
// file is missing, differs or may not be written.
#pragma once

#include <functional>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Threadle {

// The file's whole text (UTF-8); the identifier's reference is taken over.
bool ReadTextFile(Yardlow::Filing::IFileIdentifier* file, TXString& text);
// The text written whole into the file, replacing it; the identifier's
// reference is taken over.
bool WriteTextFile(Yardlow::Filing::IFileIdentifier* file, const TXString& text);

// The file the record names read into text; the callback sees the file
// identifier first. True when the text is not empty afterwards.
// The script functions call this ResolveScriptReference; the referenced-file
// layer that defines it names it ReadReferencedFile, and that name holds.
bool ReadReferencedFile(const TXString& script, TXString& text,
                        const std::function<void(Yardlow::Filing::IFileIdentifier*)>& callback = nullptr);

// The edited script checked against its file: the answer and the two flags
// tell the caller whether to keep it (kept when the answer is true and not
// both flags are set). The script's line feeds become "\r\n".
bool CheckReferencedFile(KDObjectHandle node, bool interactive, TXString& script, bool& readOnly, bool& differs);
bool CheckReferencedFileRecord(KDObjectHandle node, const std::vector<TXString>& fields, TXString& script,
                               bool interactive, bool& readOnly, bool& differs);

}  // namespace Threadle

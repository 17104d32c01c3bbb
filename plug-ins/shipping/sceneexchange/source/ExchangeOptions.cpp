/*
 * Keeps one set of exchange options in a function-local static, built on first use and changed
 * through the returned reference, and maps its version index to a layout and an entry comment.
 */
#include "ExchangeOptions.h"


namespace Quorv {

ExchangeOptions& Options()
{
    static ExchangeOptions options;
    return options;
}

int32_t LayoutIndex()
{
    int32_t index = Options().versionIndex;
    return index >= 0 && index <= 2 ? index : 1;
}

const char* VersionComment()
{
    switch (Options().versionIndex) {
    case 0: return "version 0.1";
    case 1: return "version 0.2";
    case 2: return "version 0.3";
    default: return "version 0.0";
    }
}

int32_t VersionFromComment(const std::string& comment)
{
    if (comment == "version 0.1") return 0;
    if (comment == "version 0.3") return 2;
    return 1;
}

}  // namespace Quorv

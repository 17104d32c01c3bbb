#pragma once
// Number and value forms shared by the stream writers and readers.

#include <cstdint>
#include <string>
#include <vector>

namespace Quorv {

// The stream's default formatting: printf's general format, 6 significant digits.
std::string Num(double value);
// As Num, but a magnitude below 1e-38 is written as 0 (colours, vectors,
// vertices, normals, uvs and the light's values in the text layout).
std::string NumSmall(double value);
// An object identity in pointer form: 16 upper-case hexadecimal digits.
std::string PointerForm(const void* identity);
// Parses the pointer form back (hexadecimal, an optional 0x); 0 when it is not one.
uint64_t ParsePointerForm(const std::string& text);

// Packed strings of comma-separated numbers.
std::string JoinNumbers(const double* values, size_t count, bool trailingComma);
std::string JoinNumbers(const float* values, size_t count, bool trailingComma);
// Splits at every comma: an empty text gives nothing, a trailing comma no
// empty last text.
std::vector<std::string> SplitNumberList(const std::string& text);
std::vector<double> ParseNumberList(const std::string& text);
// Exactly count values: missing ones are 0 (a short string is padded).
void ParsePacked(const std::string& text, double* out, size_t count);
void ParsePacked(const std::string& text, float* out, size_t count);

// Text streams are written as a text-mode write on the system the archives
// come from: every line ends with CR LF.
extern const char* const kLineEnd;
// Converts every "\n" of a text into the line end.
std::string WithLineEnds(const std::string& text);

}  // namespace Quorv

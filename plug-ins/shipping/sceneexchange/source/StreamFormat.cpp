/*
 * Turns numbers, identities and packed lists into stream text and back. Writing goes through Num,
 * so precision past its six digits is lost on a round trip. Reading is lenient: text that is no
 * number becomes 0 and no error is reported.
 */
#include "StreamFormat.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Quorv {

const char* const kLineEnd = "\r\n";

std::string Num(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

std::string NumSmall(double value)
{
    // This also turns negative zero into a plain "0", where Num alone would print "-0".
    return Num(std::fabs(value) < 1e-38 ? 0.0 : value);
}

std::string PointerForm(const void* identity)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%016" PRIX64, uint64_t(reinterpret_cast<uintptr_t>(identity)));
    return buffer;
}

uint64_t ParsePointerForm(const std::string& text)
{
    const char* begin = text.c_str();
    char* end = nullptr;
    unsigned long long value = std::strtoull(begin, &end, 16);
    // Parsing stops at the first character that is not a hexadecimal digit, so "1Fz" gives 31.
    // Only text without leading digits takes the 0 branch.
    return end == begin ? 0 : uint64_t(value);
}

namespace {
// The values 1 and 2 give "1,2," with a trailing comma and "1,2" without. SplitNumberList reads
// both as the same two parts.
template <class T>
std::string Join(const T* values, size_t count, bool trailingComma)
{
    std::string out;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && !trailingComma) out += ',';
        out += Num(double(values[i]));
        if (trailingComma) out += ',';
    }
    return out;
}
}  // namespace

std::string JoinNumbers(const double* values, size_t count, bool trailingComma)
{
    return Join(values, count, trailingComma);
}
std::string JoinNumbers(const float* values, size_t count, bool trailingComma)
{
    return Join(values, count, trailingComma);
}

std::vector<std::string> SplitNumberList(const std::string& text)
{
    std::vector<std::string> parts;
    size_t start = 0;
    while (start < text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        // An empty part between two commas is kept, so "1,,2" gives three parts and later values
        // hold their position.
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return parts;
}

std::vector<double> ParseNumberList(const std::string& text)
{
    std::vector<double> values;
    for (const std::string& part : SplitNumberList(text)) values.push_back(std::strtod(part.c_str(), nullptr));
    return values;
}

void ParsePacked(const std::string& text, double* out, size_t count)
{
    std::vector<double> values = ParseNumberList(text);
    // With a count of 3, "1,2" gives 1, 2, 0, and "1,2,3,4" drops the 4.
    for (size_t i = 0; i < count; ++i) out[i] = i < values.size() ? values[i] : 0.0;
}

void ParsePacked(const std::string& text, float* out, size_t count)
{
    std::vector<double> values = ParseNumberList(text);
    for (size_t i = 0; i < count; ++i) out[i] = i < values.size() ? float(values[i]) : 0.0f;
}

// The text must hold bare "\n" only: an existing "\r\n" would come out as "\r\r\n".
std::string WithLineEnds(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += kLineEnd;
        else out += c;
    }
    return out;
}

}  // namespace Quorv

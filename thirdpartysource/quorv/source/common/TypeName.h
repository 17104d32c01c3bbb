#pragma once
// Qualified names of template instantiations for the reports of the tables
// ("Quorv::KeyTable<unsigned int>::operator []"): class types carry the
// "class " prefix the reports have always shown, records declared through
// `TypeKeyword` carry "struct ", and a name that ends in ">" is closed with
// " >" so nested arguments read as the reports have always read.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Quorv {

// The word the reports put before a type's name; a plain record specialises
// it to "struct ".
template <typename T>
struct TypeKeyword {
    static constexpr const char* kText = std::is_class_v<T> ? "class " : "";
};

template <typename T>
struct TypeNameOf {
    static std::string Text()
    {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(
            abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
        std::string text = status == 0 && name ? name.get() : typeid(T).name();
        return TypeKeyword<T>::kText + text;
    }
};

// A template argument list's text, with a blank between two closing brackets.
inline std::string ClosedArgument(std::string text)
{
    if (!text.empty() && text.back() == '>')
        text += ' ';
    return text + ">";
}

template <typename T>
std::string TypeName()
{
    return TypeNameOf<T>::Text();
}

template <typename T>
struct TypeNameOf<std::shared_ptr<T>> {
    static std::string Text() { return "class std::shared_ptr<" + ClosedArgument(TypeName<T>()); }
};

// "Quorv::<table><<T>>::<operation>".
template <typename T>
std::string QualifiedName(const char* table, const char* operation)
{
    return std::string("Quorv::") + table + "<" + ClosedArgument(TypeName<T>()) + "::" + operation;
}

}  // namespace Quorv

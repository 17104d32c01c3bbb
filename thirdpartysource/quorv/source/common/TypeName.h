#pragma once
// Qualified names of template instantiations for the reports of the tables
// ("Quorv::KeyTable<unsigned int>::operator []"): class types carry the
// "class " prefix the reports have always shown.

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Quorv {

template <typename T>
std::string TypeName()
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    std::string text = status == 0 && name ? name.get() : typeid(T).name();
    if constexpr (std::is_class_v<T>)
        text = "class " + text;
    return text;
}

// "Quorv::<table>< <T> >::<operation>".
template <typename T>
std::string QualifiedName(const char* table, const char* operation)
{
    return std::string("Quorv::") + table + "<" + TypeName<T>() + ">::" + operation;
}

}  // namespace Quorv

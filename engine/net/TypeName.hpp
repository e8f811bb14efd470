#pragma once

#include <string>
#include <typeinfo>

namespace engine {

// The readable, namespace-qualified name of a type ("demo::Door").
std::string Demangle(const char* mangled);

template <class T>
const std::string& TypeName() {
    static const std::string name = Demangle(typeid(T).name());
    return name;
}

}  // namespace engine

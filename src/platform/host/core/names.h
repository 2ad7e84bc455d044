// Names the system compares without case: window classes and resource names.
#pragma once

#include <cctype>
#include <string>

namespace host::detail {

// The name with its letters upper-cased; a null name is empty.
inline std::string Upper(const char* s) {
    std::string u(s ? s : "");
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

}  // namespace host::detail

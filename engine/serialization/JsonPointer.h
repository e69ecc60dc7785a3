#pragma once

#include <string>
#include <string_view>

namespace Velmora::Serialization {

// The JSON pointer of member `key` under `base` ("/tables" and "a/b" give "/tables/a~1b"): the one notation
// every data and save error uses for a place.
inline std::string JsonPointerChild(std::string_view base, std::string_view key) {
    std::string out(base);
    out.push_back('/');
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

} // namespace Velmora::Serialization

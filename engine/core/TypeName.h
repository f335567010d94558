#pragma once

#include <string>
#include <string_view>

namespace Engine {

// The name of a class as the source spells it ("Gulpo::Coin", "std::runtime_error"), for
// messages. It reads the compiler's mangled name itself: the C++ library's general demangler
// would add over 40 KB to the page for the few plain class names messages show. A name it does
// not read (a template, a function type) is given mangled. `mangled` is what std::type_info and
// std::type_index give as name().
std::string TypeName(std::string_view mangled);

}  // namespace Engine

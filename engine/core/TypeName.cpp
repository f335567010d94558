/*
 * Turns a mangled class name into readable source spelling by consuming it from the front, one
 * length-prefixed part at a time. A name that does not parse to its very end comes back unchanged.
 */
#include "engine/core/TypeName.h"

#include <cctype>

namespace Engine {

namespace {

// Reads one <length><identifier> from the front of `mangled` into `out`; false where none is.
bool ReadSourceName(std::string_view& mangled, std::string& out) {
    std::size_t length = 0;
    std::size_t digits = 0;
    while (digits < mangled.size() && std::isdigit(static_cast<unsigned char>(mangled[digits]))) {
        length = length * 10 + static_cast<std::size_t>(mangled[digits] - '0');
        ++digits;
        // Stops before a long run of digits can overflow `length`.
        if (length > mangled.size()) {
            return false;
        }
    }
    if (digits == 0 || length == 0 || length > mangled.size() - digits) {
        return false;
    }
    const std::string_view name = mangled.substr(digits, length);
    // The compiler's name for an anonymous namespace.
    out += name == "_GLOBAL__N_1" ? "(anonymous namespace)" : std::string(name);
    mangled.remove_prefix(digits + length);
    return true;
}

}  // namespace

std::string TypeName(std::string_view whole) {
    std::string_view mangled = whole;
    std::string name;
    const bool nested = mangled.starts_with('N');
    if (nested) {
        mangled.remove_prefix(1);
    }
    // "St" stands for the std namespace and carries no length: "St13runtime_error" gives
    // "std::runtime_error".
    if (mangled.starts_with("St")) {
        name = "std::";
        mangled.remove_prefix(2);
    }
    // "N5Gulpo4CoinE" reads Gulpo, appends "::", reads Coin, then ends at the E.
    do {
        if (!ReadSourceName(mangled, name)) {
            return std::string(whole);
        }
        if (!nested) {
            break;
        }
        if (mangled.starts_with('E')) {
            mangled.remove_prefix(1);
            break;
        }
        name += "::";
    } while (true);
    // Leftover text, such as template arguments, means only part was understood.
    return mangled.empty() ? name : std::string(whole);
}

}  // namespace Engine

/*
 * Builds the values of a settings asset, looks them up, compares them and prints them as JSON. A
 * value is a type tag plus one field per kind; the factories set the tag and the matching field
 * and leave the others at their defaults, so callers test the type before trusting a getter. An
 * object is two parallel vectors, keys and items, and lookup depends on the keys being sorted.
 * Dump walks the tree recursively, handing strings to QuotedJson and floats to JsonNumber, which
 * also serve callers outside the class.
 */
#include "engine/core/AssetValue.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Engine {

AssetValue AssetValue::Boolean(bool value) {
    AssetValue made;
    made.type_ = Type::Boolean;
    made.boolean_ = value;
    return made;
}

AssetValue AssetValue::Integer(std::int64_t value) {
    AssetValue made;
    made.type_ = Type::Integer;
    made.integer_ = value;
    return made;
}

AssetValue AssetValue::Unsigned(std::uint64_t value) {
    AssetValue made;
    made.type_ = Type::Unsigned;
    made.unsigned_ = value;
    return made;
}

AssetValue AssetValue::Float(double value) {
    AssetValue made;
    made.type_ = Type::Float;
    made.float_ = value;
    return made;
}

AssetValue AssetValue::String(std::string value) {
    AssetValue made;
    made.type_ = Type::String;
    made.text_ = std::move(value);
    return made;
}

AssetValue AssetValue::List(std::vector<AssetValue> items) {
    AssetValue made;
    made.type_ = Type::List;
    made.items_ = std::move(items);
    return made;
}

// Neither the order of the keys nor the two lengths are checked here. Find's binary search needs
// sorted keys, and both Find and Dump use a position in one vector to index the other.
AssetValue AssetValue::Object(std::vector<std::string> keys, std::vector<AssetValue> items) {
    AssetValue made;
    made.type_ = Type::Object;
    made.keys_ = std::move(keys);
    made.items_ = std::move(items);
    return made;
}

// Integers beyond 2^53 may round: 9007199254740993 becomes 9007199254740992. A value that is no
// number falls to the default case and gives 0.0, so test IsNumber first.
double AssetValue::number() const {
    switch (type_) {
        case Type::Integer:
            return static_cast<double>(integer_);
        case Type::Unsigned:
            return static_cast<double>(unsigned_);
        default:
            return float_;
    }
}

const AssetValue* AssetValue::Find(std::string_view key) const {
    // A value that is not an object has no keys, so the search ends at once and the result is
    // null.
    auto found = std::lower_bound(keys_.begin(), keys_.end(), key);
    if (found == keys_.end() || *found != key) {
        return nullptr;
    }
    // Points into this value's own items: it dangles once the value is destroyed or assigned over.
    return &items_[static_cast<std::size_t>(found - keys_.begin())];
}

bool AssetValue::operator==(const AssetValue& other) const {
    // The kind counts as part of the value, so Integer 1, Unsigned 1 and Float 1.0 all differ from
    // each other.
    if (type_ != other.type_) {
        return false;
    }
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Boolean:
            return boolean_ == other.boolean_;
        case Type::Integer:
            return integer_ == other.integer_;
        case Type::Unsigned:
            return unsigned_ == other.unsigned_;
        case Type::Float:
            // Bit for bit: -0.0 is not 0.0 to a message that quotes it.
            return std::signbit(float_) == std::signbit(other.float_) && float_ == other.float_;
        case Type::String:
            return text_ == other.text_;
        // Lists and objects share this case. A list's keys are empty on both sides, so only its
        // items decide; comparing the items recurses into this operator.
        default:
            return keys_ == other.keys_ && items_ == other.items_;
    }
}

std::string AssetValue::Dump() const {
    switch (type_) {
        case Type::Null:
            return "null";
        case Type::Boolean:
            return boolean_ ? "true" : "false";
        case Type::Integer:
            return std::to_string(integer_);
        case Type::Unsigned:
            return std::to_string(unsigned_);
        case Type::Float:
            return JsonNumber(float_);
        case Type::String:
            return QuotedJson(text_);
        case Type::List: {
            std::string text = "[";
            for (std::size_t i = 0; i < items_.size(); ++i) {
                text += (i == 0 ? "" : ",") + items_[i].Dump();
            }
            return text + "]";
        }
        case Type::Object: {
            std::string text = "{";
            for (std::size_t i = 0; i < items_.size(); ++i) {
                text += (i == 0 ? "" : ",") + QuotedJson(keys_[i]) + ":" + items_[i].Dump();
            }
            return text + "}";
        }
    }
    return "null";
}

namespace {

// The length of the UTF-8 sequence that starts `text` at `at`, or 0 where none does.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The lead byte is read unchecked, so `at` must be inside the text.
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // These bounds are for the second byte only; later bytes take the full range 0x80 to 0xBF. The
    // lead bytes 0xC0 and 0xC1 match no branch below, as they could only start overlong forms.
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte under 0xA0 would be an overlong form; after 0xED one above 0x9F
        // would be a surrogate, such as ED A0 80 for U+D800.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte under 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF, the last code point.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as broken, and the loop below can read
    // without its own check.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) {
            return 0;
        }
    }
    return length;
}

void AppendEscaped(std::string& out, char c) {
    switch (c) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\b':
            out += "\\b";
            return;
        case '\f':
            out += "\\f";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (static_cast<unsigned char>(c) < 0x20) {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
        out += code;
    } else {
        out += c;
    }
}

}  // namespace

std::string QuotedJson(std::string_view text) {
    std::string out = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = SequenceLength(text, at);
        if (length == 0) {
            // The bytes of one broken sequence become one replacement character.
            out += "\xEF\xBF\xBD";
            // Stepping over the first byte unconditionally guarantees progress. Then its
            // continuation bytes go too: E2 82 41 gives one U+FFFD for E2 82, and the 41 is read
            // afresh as "A".
            ++at;
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
                ++at;
            }
        } else if (length == 1) {
            AppendEscaped(out, text[at++]);
        } else {
            out.append(text.substr(at, length));
            at += length;
        }
    }
    return out + "\"";
}

std::string JsonNumber(double value) {
    // JSON has no way to write infinities or NaN.
    if (!std::isfinite(value)) {
        return "null";
    }
    if (value == 0.0) {
        return std::signbit(value) ? "-0.0" : "0.0";
    }
    // The fewest significant digits that read back as the same double.
    char scientific[40];
    // Seventeen significant digits identify any double, so the last round matches if no shorter
    // one did. 0.1 stops at the first round, as 1e-01.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
        if (std::strtod(scientific, nullptr) == value) {
            break;
        }
    }
    // "[-]d.ddde+x": the value is 0.<digits> times ten to `point`.
    std::string text = value < 0.0 ? "-" : "";
    std::string digits;
    // `text` holds just the sign so far, so its length skips a minus in the scientific form.
    const char* at = scientific + text.size();
    for (; *at != 'e'; ++at) {
        if (*at != '.') {
            digits += *at;
        }
    }
    // 1234.5 prints as 1.2345e+03, so the digits are 12345 and the point is 3 + 1 = 4.
    const int point = std::atoi(at + 1) + 1;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int count = static_cast<int>(digits.size());
    constexpr int kMostWhole = 15;
    constexpr int kMostLeadingZeros = -4;
    // Up to 15 digits before the point are written out, with zeros filling in where the digits run
    // out. 50 has digits "5" and point 2, giving "5", "0", ".0". The ".0" keeps a whole number
    // readable as a float rather than an integer.
    if (0 < point && point <= kMostWhole) {
        text.append(digits, 0, static_cast<std::size_t>(std::min(point, count)));
        text.append(static_cast<std::size_t>(std::max(point - count, 0)), '0');
        return text + "." + (count > point ? digits.substr(static_cast<std::size_t>(point)) : "0");
    }
    // Small values stay plain down to 0.0001, whose point is -3: three zeros, then the 1. 0.00001
    // has point -4 and takes the exponent form.
    if (kMostLeadingZeros < point && point <= 0) {
        return text + "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    }
    text += digits[0];
    if (count > 1) {
        text += "." + digits.substr(1);
    }
    char power[16];
    // The exponent is one less than the point, since one digit now stands before it: point -4
    // gives 1e-05 and point 40 gives 1e+39.
    std::snprintf(power, sizeof power, "e%c%02d", point < 1 ? '-' : '+', std::abs(point - 1));
    return text + power;
}

}  // namespace Engine

#include "engine/core/Asset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <span>

#include <nlohmann/json.hpp>

namespace Engine {

namespace {

using Json = nlohmann::json;

// How a found value reads in a message: scalars as JSON, long strings cut short.
std::string Describe(const Json& json) {
    switch (json.type()) {
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array: {
            // A short list is shown as it stands; a long one only by its size.
            constexpr std::size_t kLongest = 60;
            if (json.empty()) {
                return "an empty list";
            }
            std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
            return text.size() <= kLongest ? text : "a list of " + std::to_string(json.size());
        }
        case Json::value_t::null:
            return "null";
        case Json::value_t::string: {
            constexpr std::size_t kLongest = 60;
            const auto& text = json.get_ref<const std::string&>();
            if (text.size() <= kLongest) {
                return json.dump(-1, ' ', false, Json::error_handler_t::replace);
            }
            return Json(text.substr(0, kLongest))
                       .dump(-1, ' ', false, Json::error_handler_t::replace) +
                   "...";
        }
        default:
            return json.dump();
    }
}

// A reference must stay inside assets/: no absolute paths and no "..", even one that would
// come back in, so that what a file refers to is plain from its text.
bool StaysInside(const std::string& reference) {
    std::filesystem::path path(reference);
    if (reference.empty() || path.is_absolute() || path.has_root_name() ||
        path.has_root_directory()) {
        return false;
    }
    for (const auto& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// Shortest text that reads back as the same float: 0.1f prints as "0.1". (The browser's
// library has no floating-point std::to_chars.)
std::string NumberText(float value) {
    char text[32];
    // At least the digits before the point, so 50 prints as "50", not "5e+01".
    double size = std::fabs(static_cast<double>(value));
    int whole = size >= 1.0 ? static_cast<int>(std::log10(size)) + 1 : 1;
    for (int digits = std::min(whole, 9); digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            return text;
        }
    }
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

// A float bound as the message and the schema write it: 0.1f compares as 0.1, so a file that
// holds the bound itself is in range.
double AsWritten(float bound) {
    return std::strtod(NumberText(bound).c_str(), nullptr);
}

// The bound as written lies within half a float step of the bound, so a value more than a whole
// step inside it is in range without the bound being printed.
bool AtLeast(double value, float bound) {
    constexpr float kUp = std::numeric_limits<float>::infinity();
    const double step = static_cast<double>(std::nextafter(bound, kUp)) - bound;
    return value >= bound + step || value >= AsWritten(bound);
}

bool AtMost(double value, float bound) {
    constexpr float kDown = -std::numeric_limits<float>::infinity();
    const double step = bound - static_cast<double>(std::nextafter(bound, kDown));
    return value <= bound - step || value <= AsWritten(bound);
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t above = row[j];
            row[j] =
                std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A misspelling is a few edits away; a longer name allows a few more.
bool LooksLike(std::string_view typed, std::string_view known) {
    return EditDistance(typed, known) <= 1 + known.size() / 8;
}

}  // namespace

void Asset::Read(AssetReader&) {}

AssetReader::AssetReader(const detail::AssetLookup& lookup, const nlohmann::json& object,
                         std::string file, std::string scope)
    : lookup_(lookup), object_(object), file_(std::move(file)), scope_(std::move(scope)) {}

bool AssetReader::Has(std::string_view field) const {
    Ask(field);
    return object_.is_object() && object_.contains(field);
}

void AssetReader::Ask(std::string_view field) const {
    if (std::find(asked_.begin(), asked_.end(), field) == asked_.end()) {
        asked_.emplace_back(field);
    }
}

void AssetReader::RefuseUnknownFields() const {
    if (!object_.is_object()) {
        return;
    }
    for (auto field = object_.begin(); field != object_.end(); ++field) {
        const std::string& key = field.key();
        if (std::find(asked_.begin(), asked_.end(), key) != asked_.end()) {
            continue;
        }
        std::string message = file_ + ": " + PathOf(key) + " is not a known field; ";
        auto nearest = std::min_element(asked_.begin(), asked_.end(),
                                        [&key](const std::string& a, const std::string& b) {
                                            return EditDistance(key, a) < EditDistance(key, b);
                                        });
        if (nearest != asked_.end() && LooksLike(key, *nearest)) {
            throw AssetError(message + "did you mean " + *nearest + "?");
        }
        std::vector<std::string> known = asked_;
        std::sort(known.begin(), known.end());
        std::string list;
        for (const std::string& name : known) {
            list += (list.empty() ? "" : ", ") + name;
        }
        throw AssetError(message +
                         (list.empty() ? "expected no fields" : "expected one of " + list));
    }
}

void AssetReader::Fail(std::string_view field, std::string_view expected) const {
    std::string path = PathOf(field);
    if (!Has(field)) {
        throw AssetError(file_ + ": " + path + " is missing; expected " + std::string(expected));
    }
    Reject(object_.at(std::string(field)), path, expected);
}

std::string AssetReader::PathOf(std::string_view field) const {
    return scope_.empty() ? std::string(field) : scope_ + "." + std::string(field);
}

const nlohmann::json* AssetReader::Find(std::string_view field) const {
    Ask(field);
    auto found = object_.find(field);
    return found != object_.end() ? &*found : nullptr;
}

void AssetReader::Missing(std::string_view field, const std::string& expected) const {
    // A required field spelt wrong is better told as the misspelling than as a gap.
    for (auto other = object_.begin(); other != object_.end(); ++other) {
        if (std::find(asked_.begin(), asked_.end(), other.key()) == asked_.end() &&
            LooksLike(other.key(), field)) {
            throw AssetError(file_ + ": " + PathOf(other.key()) +
                             " is not a known field; did you mean " + std::string(field) + "?");
        }
    }
    throw AssetError(file_ + ": " + PathOf(field) + " is missing; expected " + expected);
}

void AssetReader::Reject(const nlohmann::json& json, const std::string& path,
                         std::string_view expected) const {
    throw AssetError(file_ + ": " + path + " is " + Describe(json) + "; expected " +
                     std::string(expected));
}

std::string AssetReader::Expected(const Range<int>& range) {
    if (range.min == std::numeric_limits<int>::min() &&
        range.max == std::numeric_limits<int>::max()) {
        return "an integer";
    }
    return "an integer from " + std::to_string(range.min) + " to " + std::to_string(range.max);
}

std::string AssetReader::Expected(const Range<float>& range) {
    if (range.min == std::numeric_limits<float>::lowest() &&
        range.max == std::numeric_limits<float>::max()) {
        return "a number";
    }
    return "a number from " + NumberText(range.min) + " to " + NumberText(range.max);
}

std::string AssetReader::OneOf(std::span<const int> choices) {
    std::string list;
    for (int choice : choices) {
        list += (list.empty() ? "" : ", ") + std::to_string(choice);
    }
    return "one of " + list;
}

std::string AssetReader::OneOf(std::span<const std::string_view> choices) {
    std::string list;
    for (std::string_view choice : choices) {
        list += (list.empty() ? "\"" : ", \"") + std::string(choice) + "\"";
    }
    return "one of " + list;
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, int& value,
                          const Range<int>& range) const {
    // Compared as 64-bit numbers, so a value beyond int is refused rather than wrapped.
    bool inRange = false;
    if (json.is_number_unsigned()) {
        std::uint64_t number = json.get<std::uint64_t>();
        inRange = range.max >= 0 && number <= static_cast<std::uint64_t>(range.max) &&
                  (range.min <= 0 || number >= static_cast<std::uint64_t>(range.min));
    } else if (json.is_number_integer()) {
        inRange = json.get<std::int64_t>() >= range.min && json.get<std::int64_t>() <= range.max;
    }
    if (!inRange) {
        Reject(json, path, Expected(range));
    }
    value = json.get<int>();
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, float& value,
                          const Range<float>& range) const {
    // Compared before the conversion: 1e39 would become an infinite float.
    if (!json.is_number() ||
        !(AtLeast(json.get<double>(), range.min) && AtMost(json.get<double>(), range.max))) {
        Reject(json, path, Expected(range));
    }
    value = json.get<float>();
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, bool& value,
                          NoRange) const {
    if (!json.is_boolean()) {
        Reject(json, path, "true or false");
    }
    value = json.get<bool>();
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, std::string& value,
                          NoRange) const {
    if (!json.is_string()) {
        Reject(json, path, "a string");
    }
    value = json.get<std::string>();
}

void AssetReader::ReadNumbers(const nlohmann::json& json, const std::string& path, float* out,
                              std::size_t count, const Range<float>& range) const {
    if (!json.is_array() || json.size() != count) {
        Reject(json, path, "a list of " + std::to_string(count) + " numbers");
    }
    for (std::size_t i = 0; i < count; ++i) {
        Convert(json[i], path + "[" + std::to_string(i) + "]", out[i], range);
    }
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, Vector2& value,
                          const Range<float>& range) const {
    float v[2];
    ReadNumbers(json, path, v, 2, range);
    value = {v[0], v[1]};
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, Vector3& value,
                          const Range<float>& range) const {
    float v[3];
    ReadNumbers(json, path, v, 3, range);
    value = {v[0], v[1], v[2]};
}

namespace {

// Fills `out` from a list of numbers from 0 to 1 whose length is between `least` and
// `out.size()`.
bool ReadChannels(const Json& json, std::size_t least, std::span<float> out) {
    if (!json.is_array() || json.size() < least || json.size() > out.size()) {
        return false;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Checked as a double: a channel of 1e39 has no float to become.
        if (!json[i].is_number() ||
            !(json[i].get<double>() >= 0.0 && json[i].get<double>() <= 1.0)) {
            return false;
        }
        out[i] = json[i].get<float>();
    }
    return true;
}

}  // namespace

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, Color& value,
                          NoRange) const {
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadChannels(json, 3, v)) {
        Reject(json, path, "a list of 3 or 4 numbers from 0 to 1");
    }
    value = {v[0], v[1], v[2], v[3]};
}

void AssetReader::RequireObject(const nlohmann::json& json, const std::string& path) const {
    if (!json.is_object()) {
        Reject(json, path, "an object");
    }
}

std::size_t AssetReader::ListSize(const nlohmann::json& json, const std::string& path) const {
    if (!json.is_array()) {
        Reject(json, path, "a list");
    }
    return json.size();
}

const nlohmann::json& AssetReader::Element(const nlohmann::json& list, std::size_t index) {
    return list[index];
}

const Asset* AssetReader::Resolve(const nlohmann::json& json, const std::string& path,
                                  std::type_index type) const {
    std::string expected = "a path to a " + lookup_.ClassName(type) + " asset";
    if (!json.is_string()) {
        Reject(json, path, expected);
    }
    const auto& reference = json.get_ref<const std::string&>();
    if (!StaysInside(reference)) {
        Reject(json, path, "a path inside assets/ (no \"..\", not absolute)");
    }
    std::string normal = std::filesystem::path(reference).lexically_normal().generic_string();
    const Asset* asset = lookup_.Find(normal);
    if (!asset) {
        throw AssetError(file_ + ": " + path + " refers to " + Describe(json) +
                         ", which does not exist; expected " + expected);
    }
    if (!lookup_.IsA(*asset, type)) {
        throw AssetError(file_ + ": " + path + " refers to " + Describe(json) + ", a " +
                         asset->className() + "; expected " + expected);
    }
    return asset;
}

}  // namespace Engine

#include "engine/core/Asset.h"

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

}  // namespace

void Asset::Read(AssetReader&) {}

AssetReader::AssetReader(const detail::AssetLookup& lookup, const nlohmann::json& object,
                         std::string file, std::string scope)
    : lookup_(lookup), object_(object), file_(std::move(file)), scope_(std::move(scope)) {}

bool AssetReader::Has(std::string_view field) const {
    return object_.is_object() && object_.contains(field);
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

const nlohmann::json* AssetReader::Find(std::string_view field, const std::string& path,
                                        bool required, const std::string& expected) const {
    auto found = object_.find(field);
    if (found != object_.end()) {
        return &*found;
    }
    if (required) {
        throw AssetError(file_ + ": " + path + " is missing; expected " + expected);
    }
    return nullptr;
}

void AssetReader::Reject(const nlohmann::json& json, const std::string& path,
                         std::string_view expected) const {
    throw AssetError(file_ + ": " + path + " is " + Describe(json) + "; expected " +
                     std::string(expected));
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, int& value) const {
    constexpr auto kMax = std::numeric_limits<int>::max();
    constexpr auto kMin = std::numeric_limits<int>::min();
    if (json.is_number_unsigned() && json.get<std::uint64_t>() <= kMax) {
        value = json.get<int>();
    } else if (json.is_number_integer() && !json.is_number_unsigned() &&
               json.get<std::int64_t>() >= kMin && json.get<std::int64_t>() <= kMax) {
        value = json.get<int>();
    } else {
        Reject(json, path, Expected<int>());
    }
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, float& value) const {
    if (!json.is_number()) {
        Reject(json, path, Expected<float>());
    }
    value = json.get<float>();
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, bool& value) const {
    if (!json.is_boolean()) {
        Reject(json, path, Expected<bool>());
    }
    value = json.get<bool>();
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path,
                          std::string& value) const {
    if (!json.is_string()) {
        Reject(json, path, Expected<std::string>());
    }
    value = json.get<std::string>();
}

namespace {

// Fills `out` from a list of numbers whose length is between `least` and `out.size()`.
bool ReadNumbers(const Json& json, std::size_t least, std::span<float> out) {
    if (!json.is_array() || json.size() < least || json.size() > out.size()) {
        return false;
    }
    for (std::size_t i = 0; i < json.size(); ++i) {
        if (!json[i].is_number()) {
            return false;
        }
        out[i] = json[i].get<float>();
    }
    return true;
}

}  // namespace

void AssetReader::Convert(const nlohmann::json& json, const std::string& path,
                          Vector2& value) const {
    float v[2];
    if (!ReadNumbers(json, 2, v)) {
        Reject(json, path, Expected<Vector2>());
    }
    value = {v[0], v[1]};
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path,
                          Vector3& value) const {
    float v[3];
    if (!ReadNumbers(json, 3, v)) {
        Reject(json, path, Expected<Vector3>());
    }
    value = {v[0], v[1], v[2]};
}

void AssetReader::Convert(const nlohmann::json& json, const std::string& path, Color& value) const {
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    bool inRange = ReadNumbers(json, 3, v);
    for (float channel : v) {
        inRange = inRange && channel >= 0.0f && channel <= 1.0f;
    }
    if (!inRange) {
        Reject(json, path, Expected<Color>());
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

#pragma once

#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace Engine {

class AssetReader;
namespace detail {
class AssetLoader;
}

// A settings asset that cannot be used: the message names the file, the field, what was found
// and what was expected. Start-up stops on it; the host catches it and exits.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A settings asset: one JSON file under assets/ naming its class. Loaded once at start-up and
// owned by Resources; everybody else holds const pointers.
class Asset {
public:
    virtual ~Asset() = default;

    // The file name without its extension ("level03").
    const std::string& name() const { return name_; }
    // Relative to assets/, with forward slashes ("levels/level03.json").
    const std::string& path() const { return path_; }
    // The registered name of its class, as the file spells it.
    const std::string& className() const { return className_; }

    // Reads the fields of the class. A subclass calls its base class's Read first.
    virtual void Read(AssetReader& reader);

private:
    friend class detail::AssetLoader;
    std::string name_;
    std::string path_;
    std::string className_;
};

namespace detail {

// What a reader needs from the load in progress: the assets by path (references may point at
// files read later, so every asset exists before any is read) and the class registry.
class AssetLookup {
public:
    virtual const Asset* Find(std::string_view path) const = 0;
    virtual bool IsA(const Asset& asset, std::type_index type) const = 0;
    virtual std::string ClassName(std::type_index type) const = 0;

protected:
    ~AssetLookup() = default;
};

}  // namespace detail

// A plain record inside an asset (a list entry, a camera pose): anything with Read(AssetReader&)
// that is not itself an asset.
template <typename T>
concept AssetRecord = !std::derived_from<T, Asset> && requires(T & record, AssetReader& reader) {
    record.Read(reader);
};

// Reads the fields of one JSON object and knows where it is (file and field path), so every
// error names both. Supported: int, float, bool, std::string, Vector2, Vector3, Color (lists of
// numbers), records, references to other assets (`const T*`, a path relative to assets/) and
// std::vector of any of these.
class AssetReader {
public:
    AssetReader(const detail::AssetLookup& lookup, const nlohmann::json& object, std::string file,
                std::string scope);

    // A required field: missing is an error.
    template <typename T>
    void Read(std::string_view field, T& value) const {
        ReadField(field, value, true);
    }
    // An optional field: missing keeps the value the constructor gave it.
    template <typename T>
    void ReadOptional(std::string_view field, T& value) const {
        ReadField(field, value, false);
    }

    bool Has(std::string_view field) const;
    // Rejects the value a class found unusable:
    // "<file>: <field> is <value>; expected <expected>".
    [[noreturn]] void Fail(std::string_view field, std::string_view expected) const;

    const std::string& file() const { return file_; }

private:
    template <typename T>
    void ReadField(std::string_view field, T& value, bool required) const {
        std::string path = PathOf(field);
        if (const nlohmann::json* json = Find(field, path, required, Expected<T>())) {
            Convert(*json, path, value);
        }
    }

    template <typename T>
    static std::string Expected() {
        if constexpr (std::is_same_v<T, int>) {
            return "an integer";
        } else if constexpr (std::is_same_v<T, float>) {
            return "a number";
        } else if constexpr (std::is_same_v<T, bool>) {
            return "true or false";
        } else if constexpr (std::is_same_v<T, std::string>) {
            return "a string";
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return "a list of 2 numbers";
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return "a list of 3 numbers";
        } else if constexpr (std::is_same_v<T, Color>) {
            return "a list of 3 or 4 numbers from 0 to 1";
        } else if constexpr (AssetRecord<T>) {
            return "an object";
        } else if constexpr (std::is_pointer_v<T>) {
            return "a path to an asset";
        } else {
            return "a list";
        }
    }

    void Convert(const nlohmann::json& json, const std::string& path, int& value) const;
    void Convert(const nlohmann::json& json, const std::string& path, float& value) const;
    void Convert(const nlohmann::json& json, const std::string& path, bool& value) const;
    void Convert(const nlohmann::json& json, const std::string& path, std::string& value) const;
    void Convert(const nlohmann::json& json, const std::string& path, Vector2& value) const;
    void Convert(const nlohmann::json& json, const std::string& path, Vector3& value) const;
    void Convert(const nlohmann::json& json, const std::string& path, Color& value) const;

    template <AssetRecord T>
    void Convert(const nlohmann::json& json, const std::string& path, T& record) const {
        RequireObject(json, path);
        AssetReader reader(lookup_, json, file_, path);
        record.Read(reader);
    }

    template <std::derived_from<Asset> T>
    void Convert(const nlohmann::json& json, const std::string& path, const T*& asset) const {
        asset = static_cast<const T*>(Resolve(json, path, typeid(T)));
    }

    template <typename T>
    void Convert(const nlohmann::json& json, const std::string& path,
                 std::vector<T>& values) const {
        std::size_t count = ListSize(json, path);
        std::vector<T> read(count);
        for (std::size_t i = 0; i < count; ++i) {
            T element = read[i];
            Convert(Element(json, i), path + "[" + std::to_string(i) + "]", element);
            read[i] = std::move(element);
        }
        values = std::move(read);
    }

    std::string PathOf(std::string_view field) const;
    const nlohmann::json* Find(std::string_view field, const std::string& path, bool required,
                               const std::string& expected) const;
    void RequireObject(const nlohmann::json& json, const std::string& path) const;
    std::size_t ListSize(const nlohmann::json& json, const std::string& path) const;
    static const nlohmann::json& Element(const nlohmann::json& list, std::size_t index);
    const Asset* Resolve(const nlohmann::json& json, const std::string& path,
                         std::type_index type) const;
    [[noreturn]] void Reject(const nlohmann::json& json, const std::string& path,
                             std::string_view expected) const;

    const detail::AssetLookup& lookup_;
    const nlohmann::json& object_;
    std::string file_;
    std::string scope_;
};

}  // namespace Engine

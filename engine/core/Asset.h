#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <limits>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/AssetValue.h"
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

// The values a numeric field accepts, both ends included. Every number the game reads has one,
// written in its asset's schema, so a value that makes no sense (a belt at 1e39 units a second, a
// delay of 1e30 seconds) stops the load instead of a level that never ends.
template <typename T>
struct Range {
    T min;
    T max;
};

// Fields that hold no number have no range.
struct NoRange {};

namespace detail {

// The range a field of type T takes: lists and vectors take their elements' range.
template <typename T>
struct RangeOf {
    using type = NoRange;
};
template <>
struct RangeOf<int> {
    using type = Range<int>;
};
template <>
struct RangeOf<float> {
    using type = Range<float>;
};
template <>
struct RangeOf<Vector2> {
    using type = Range<float>;
};
template <>
struct RangeOf<Vector3> {
    using type = Range<float>;
};
template <typename T>
struct RangeOf<std::vector<T>> {
    using type = typename RangeOf<T>::type;
};

// What a field without a range of its own still has to fit in.
constexpr NoRange WidestRange(NoRange) {
    return {};
}
constexpr Range<int> WidestRange(Range<int>) {
    return {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
}
constexpr Range<float> WidestRange(Range<float>) {
    return {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
}

// The kind of value a schema says a field of type T holds: int or float for numbers, lists of
// numbers and vectors, bool, std::string for strings and references to assets (a path), and
// void for records and lists of them.
template <typename T>
struct KindOf {
    using type = void;
};
template <typename T>
struct KindOf<const T*> {
    using type = std::string;
};
template <>
struct KindOf<int> {
    using type = int;
};
template <>
struct KindOf<float> {
    using type = float;
};
template <>
struct KindOf<bool> {
    using type = bool;
};
template <>
struct KindOf<std::string> {
    using type = std::string;
};
template <>
struct KindOf<Vector2> {
    using type = float;
};
template <>
struct KindOf<Vector3> {
    using type = float;
};
template <typename T>
struct KindOf<std::vector<T>> {
    using type = typename KindOf<T>::type;
};

// What a choice of a field of kind K is written as.
template <typename K>
struct ChoiceOf {
    using type = NoRange;
};
template <>
struct ChoiceOf<int> {
    using type = int;
};
template <>
struct ChoiceOf<std::string> {
    using type = std::string_view;
};

}  // namespace detail

template <typename T>
using RangeFor = typename detail::RangeOf<T>::type;

// One field of an asset as its class's schema (assets/schema/<class>.schema.json) gives it. The
// build turns every schema into a header of these (tools/schema_fields.py), and the classes read
// their fields through them, so the loader refuses what an editor flags and the names, ranges and
// choices are written once, in the schema. `Kind` is the kind of value the schema says the field
// holds (see detail::KindOf), void where it says nothing the loader checks.
template <typename Kind>
struct Field {
    std::string_view name;
    bool required = true;
    RangeFor<Kind> range = detail::WidestRange(RangeFor<Kind>{});
    // Empty: any value within the range.
    std::span<const typename detail::ChoiceOf<Kind>::type> choices = {};
};

// Reads the fields of one object of an asset and knows where it is (file and field path), so every
// error names both. Supported: int, float, bool, std::string, Vector2, Vector3, Color (lists of
// numbers), records, references to other assets (`const T*`, a path relative to assets/) and
// std::vector of any of these.
//
// The fields a class reads are the fields its files may hold: once the class has read what it
// knows, any other field in the object is refused with the nearest known name.
class AssetReader {
public:
    // `file` names the file in messages, and must outlive the reader.
    AssetReader(const detail::AssetLookup& lookup, const AssetValue& object,
                const std::string& file);
    AssetReader(const AssetReader&) = delete;
    AssetReader& operator=(const AssetReader&) = delete;

    // A field as its schema gives it: a required one missing is an error, an optional one
    // missing keeps the value the constructor gave it; a number outside the range, or a value
    // that is none of the choices, is refused.
    template <typename Kind, typename T>
    void Read(const Field<Kind>& field, T& value) const {
        static_assert(std::is_same_v<Kind, typename detail::KindOf<T>::type>,
                      "the schema gives this field another kind of value");
        const bool found = ReadField(field.name, value, field.required, field.range);
        // Choices are for single values; the schemas give none for the items of a list.
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::string>) {
            if (found && !field.choices.empty()) {
                RequireChoice(field.name, value, field.choices);
            }
        }
    }
    // A required field no schema describes: missing is an error.
    template <typename T>
    void Read(std::string_view field, T& value) const {
        ReadField(field, value, true, detail::WidestRange(RangeFor<T>{}));
    }
    // An optional field no schema describes: missing keeps the value the constructor gave it.
    template <typename T>
    void ReadOptional(std::string_view field, T& value) const {
        ReadField(field, value, false, detail::WidestRange(RangeFor<T>{}));
    }

    bool Has(std::string_view field) const;
    // Rejects the value a class found unusable:
    // "<file>: <field> is <value>; expected <expected>".
    [[noreturn]] void Fail(std::string_view field, std::string_view expected) const;
    // Refuses every field of the object that nothing has read or asked about.
    void RefuseUnknownFields() const;

    const std::string& file() const { return file_; }

private:
    // Where a value sits in its file, as messages name it ("foodSpawnSettings[2].delay"): the
    // steps to it, from the value holding it. Written out only for a message, so that reading a
    // file that is fine builds no text for its thousands of values.
    struct Path {
        const Path* parent = nullptr;
        // The field's name, or for a list's item its index.
        std::string_view field;
        std::size_t index = 0;
        bool item = false;

        std::string Text() const;
    };

    // A record's reader, inside the one that read the record at `scope`.
    AssetReader(const AssetReader& outer, const AssetValue& object, const Path& scope)
        : lookup_(outer.lookup_), object_(object), file_(outer.file_), scope_(&scope) {}

    // Whether the field was there. The messages are made only for a field that fails.
    template <typename T, typename R>
    bool ReadField(std::string_view field, T& value, bool required, const R& range) const {
        if (const AssetValue* json = Find(field)) {
            Convert(*json, Path{scope_, field}, value, range);
            return true;
        }
        if (required) {
            Missing(field, Expected<T>(range));
        }
        return false;
    }

    static std::string Expected(const Range<int>& range);
    static std::string Expected(const Range<float>& range);
    static std::string OneOf(std::span<const int> choices);
    static std::string OneOf(std::span<const std::string_view> choices);

    template <typename T, typename C>
    void RequireChoice(std::string_view field, const T& value, std::span<const C> choices) const {
        if (std::find(choices.begin(), choices.end(), value) == choices.end()) {
            Fail(field, OneOf(choices));
        }
    }

    template <typename T, typename R>
    static std::string Expected(const R& range) {
        if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>) {
            return Expected(range);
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

    void Convert(const AssetValue& json, const Path& path, int& value,
                 const Range<int>& range) const;
    void Convert(const AssetValue& json, const Path& path, float& value,
                 const Range<float>& range) const;
    void Convert(const AssetValue& json, const Path& path, bool& value, NoRange) const;
    void Convert(const AssetValue& json, const Path& path, std::string& value, NoRange) const;
    void Convert(const AssetValue& json, const Path& path, Vector2& value,
                 const Range<float>& range) const;
    void Convert(const AssetValue& json, const Path& path, Vector3& value,
                 const Range<float>& range) const;
    void Convert(const AssetValue& json, const Path& path, Color& value, NoRange) const;

    template <AssetRecord T>
    void Convert(const AssetValue& json, const Path& path, T& record, NoRange) const {
        RequireObject(json, path);
        AssetReader reader(*this, json, path);
        record.Read(reader);
        reader.RefuseUnknownFields();
    }

    template <std::derived_from<Asset> T>
    void Convert(const AssetValue& json, const Path& path, const T*& asset, NoRange) const {
        asset = static_cast<const T*>(Resolve(json, path, typeid(T)));
    }

    template <typename T, typename R>
    void Convert(const AssetValue& json, const Path& path, std::vector<T>& values,
                 const R& range) const {
        std::size_t count = ListSize(json, path);
        std::vector<T> read(count);
        for (std::size_t i = 0; i < count; ++i) {
            T element = read[i];
            Convert(Element(json, i), Path{&path, {}, i, true}, element, range);
            read[i] = std::move(element);
        }
        values = std::move(read);
    }

    // Reads `count` numbers of a list of exactly that many into `out`, each within `range`.
    void ReadNumbers(const AssetValue& json, const Path& path, float* out, std::size_t count,
                     const Range<float>& range) const;
    std::string PathOf(std::string_view field) const { return Path{scope_, field}.Text(); }
    // The field, or null; either way it counts as asked about.
    const AssetValue* Find(std::string_view field) const;
    [[noreturn]] void Missing(std::string_view field, const std::string& expected) const;
    void RequireObject(const AssetValue& json, const Path& path) const;
    std::size_t ListSize(const AssetValue& json, const Path& path) const;
    static const AssetValue& Element(const AssetValue& list, std::size_t index);
    const Asset* Resolve(const AssetValue& json, const Path& path, std::type_index type) const;
    [[noreturn]] void Reject(const AssetValue& json, const Path& path,
                             std::string_view expected) const;
    void Ask(std::string_view field) const;

    const detail::AssetLookup& lookup_;
    const AssetValue& object_;
    const std::string& file_;
    // Where the object read sits; null for a file's top.
    const Path* scope_ = nullptr;
    // Every field read or asked about, so RefuseUnknownFields knows the rest.
    mutable std::vector<std::string> asked_;
};

}  // namespace Engine

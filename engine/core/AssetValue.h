#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One value of a settings asset as its file gave it: what AssetReader reads a class's fields
// from. The native game makes it from JSON text (AssetText.h); the page from the data pack
// (AssetPack.h), which the build writes from the same values, so the page parses no JSON.
//
// Numbers keep the kind the text wrote them as (an integer, an integer too large for a signed
// one, or one with a point or an exponent), since a field of integers refuses 2.0. An object's
// keys are kept sorted, each once.
class AssetValue {
public:
    enum class Type : std::uint8_t {
        Null,
        Boolean,
        Integer,
        Unsigned,
        Float,
        String,
        List,
        Object
    };

    AssetValue() = default;
    static AssetValue Boolean(bool value);
    static AssetValue Integer(std::int64_t value);
    static AssetValue Unsigned(std::uint64_t value);
    static AssetValue Float(double value);
    static AssetValue String(std::string value);
    static AssetValue List(std::vector<AssetValue> items);
    // The keys must be sorted and each given once; `items` are their values, in the same order.
    static AssetValue Object(std::vector<std::string> keys, std::vector<AssetValue> items);

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsBoolean() const { return type_ == Type::Boolean; }
    // Integer or Unsigned.
    bool IsInteger() const { return type_ == Type::Integer || type_ == Type::Unsigned; }
    bool IsUnsigned() const { return type_ == Type::Unsigned; }
    bool IsNumber() const { return IsInteger() || type_ == Type::Float; }
    bool IsString() const { return type_ == Type::String; }
    bool IsList() const { return type_ == Type::List; }
    bool IsObject() const { return type_ == Type::Object; }

    bool boolean() const { return boolean_; }
    std::int64_t integer() const { return integer_; }
    std::uint64_t unsignedInteger() const { return unsigned_; }
    // Any number as a double.
    double number() const;
    const std::string& text() const { return text_; }
    // A list's values, or an object's in the order of its keys.
    const std::vector<AssetValue>& items() const { return items_; }
    const std::vector<std::string>& keys() const { return keys_; }
    // An object's value under `key`, or null.
    const AssetValue* Find(std::string_view key) const;

    // The value as compact JSON, as the loader's messages quote it.
    std::string Dump() const;

    bool operator==(const AssetValue& other) const;

private:
    Type type_ = Type::Null;
    bool boolean_ = false;
    std::int64_t integer_ = 0;
    std::uint64_t unsigned_ = 0;
    double float_ = 0.0;
    std::string text_;
    std::vector<std::string> keys_;
    std::vector<AssetValue> items_;
};

// `text` as a JSON string, quotes included; bytes that are not UTF-8 become U+FFFD.
std::string QuotedJson(std::string_view text);
// A double as JSON writes it, in the fewest digits that read back as the same value: 0.5, 50.0,
// 1e+39, 1e-05.
std::string JsonNumber(double value);

}  // namespace Engine

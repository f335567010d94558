#include "engine/core/AssetText.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

// "line 3, column 7" of the byte at `offset` (0-based) of `text`.
std::string Position(const std::string& text, std::size_t offset) {
    std::size_t end = std::min(offset, text.size());
    std::size_t line = 1 + std::count(text.begin(), text.begin() + end, '\n');
    std::size_t lineStart = end == 0 ? std::string::npos : text.rfind('\n', end - 1);
    std::size_t column = lineStart == std::string::npos ? end + 1 : end - lineStart;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann reports a byte offset; designers need a line and a column.
std::string SyntaxError(const std::string& file, const std::string& text,
                        const Json::parse_error& error) {
    std::string reason = error.what();
    std::size_t detail = reason.find(": ", reason.find("parse error"));
    if (detail != std::string::npos) {
        reason = reason.substr(detail + 2);
    }
    return file + ": " + Position(text, error.byte == 0 ? 0 : error.byte - 1) +
           ": not valid JSON (" + reason + ")";
}

// The offset of the first bracket that opens one level more than `limit`, or npos. Brackets
// inside strings do not count; the text need not be valid JSON (the parser says what is wrong).
std::size_t TooDeep(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) {
                return i;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

// The offset of the `n`th key (from 0) of a text read as JSON at least that far: the keys are
// its strings followed by a colon.
std::size_t KeyOffset(const std::string& text, std::size_t n) {
    bool inString = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (!inString) {
            if (c == '"') {
                inString = true;
                start = i;
            }
        } else if (c == '\\') {
            ++i;
        } else if (c == '"') {
            inString = false;
            std::size_t next = text.find_first_not_of(" \t\r\n", i + 1);
            if (next != std::string::npos && text[next] == ':' && n-- == 0) {
                return start;
            }
        }
    }
    return text.size();
}

// A key given twice in one object, by its place among the file's keys.
struct RepeatedKey {
    std::string key;
    std::size_t first;
    std::size_t again;
};

// The parser keeps the last of a key given twice, which a designer who copied a line would not
// expect; this callback stops the parse at the second instead, with both places.
class RepeatedKeyCheck {
public:
    bool operator()(int /*depth*/, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) {
            open_.emplace_back();
        } else if (event == Json::parse_event_t::object_end) {
            open_.pop_back();
        } else if (event == Json::parse_event_t::key) {
            const auto& key = parsed.get_ref<const std::string&>();
            auto [seen, added] = open_.back().emplace(key, keys_);
            if (!added) {
                throw RepeatedKey{key, seen->second, keys_};
            }
            ++keys_;
        }
        return true;
    }

private:
    // The keys of each object still open, innermost last, with their places.
    std::vector<std::map<std::string, std::size_t, std::less<>>> open_;
    std::size_t keys_ = 0;
};

// The parsed text as the loader reads it; nlohmann's objects are sorted maps, so the keys come
// sorted as AssetValue keeps them.
AssetValue ValueOf(const Json& json) {
    switch (json.type()) {
        case Json::value_t::boolean:
            return AssetValue::Boolean(json.get<bool>());
        case Json::value_t::number_integer:
            return AssetValue::Integer(json.get<std::int64_t>());
        case Json::value_t::number_unsigned:
            return AssetValue::Unsigned(json.get<std::uint64_t>());
        case Json::value_t::number_float:
            return AssetValue::Float(json.get<double>());
        case Json::value_t::string:
            return AssetValue::String(json.get<std::string>());
        case Json::value_t::array: {
            std::vector<AssetValue> items;
            items.reserve(json.size());
            for (const Json& item : json) {
                items.push_back(ValueOf(item));
            }
            return AssetValue::List(std::move(items));
        }
        case Json::value_t::object: {
            std::vector<std::string> keys;
            std::vector<AssetValue> items;
            keys.reserve(json.size());
            items.reserve(json.size());
            for (auto field = json.begin(); field != json.end(); ++field) {
                keys.push_back(field.key());
                items.push_back(ValueOf(field.value()));
            }
            return AssetValue::Object(std::move(keys), std::move(items));
        }
        default:
            return {};
    }
}

}  // namespace

AssetValue ParseAssetText(const std::string& display, const std::string& text, int maxNesting) {
    std::size_t deep = TooDeep(text, maxNesting);
    if (deep != std::string::npos) {
        throw AssetError(display + ": " + Position(text, deep) + ": nested deeper than " +
                         std::to_string(maxNesting) + " lists and objects; expected at most " +
                         std::to_string(maxNesting));
    }
    try {
        return ValueOf(Json::parse(text, RepeatedKeyCheck()));
    } catch (const RepeatedKey& repeated) {
        throw AssetError(display + ": " + Position(text, KeyOffset(text, repeated.again)) + ": " +
                         QuotedJson(repeated.key) + " is given again (first at " +
                         Position(text, KeyOffset(text, repeated.first)) +
                         "); expected each key once in an object");
    } catch (const Json::parse_error& error) {
        throw AssetError(SyntaxError(display, text, error));
    } catch (const Json::out_of_range&) {
        // A literal such as 1e400 is valid JSON that no double can hold; the parser names no
        // place for it and quotes the whole literal, which may be any length.
        throw AssetError(display +
                         ": holds a number too large to read; expected numbers "
                         "within the range of a double (about 1.8e308)");
    }
}

}  // namespace Engine

/*
 * Turns parsed JSON values into the typed fields of an asset, and throws an AssetError naming the
 * file, the field's path, what was found and what was expected when a value does not fit. Each
 * field name asked for is recorded in a shared list, which is how misspelt and unknown keys are
 * told apart from known ones. A value then goes through the conversion for its type, which checks
 * it before storing it. References to other assets are resolved through a lookup. The refusal of
 * unknown fields has to come last, when the list of asked names is complete.
 */
#include "engine/core/Asset.h"

#include "engine/core/AssetPath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>

namespace Engine {

namespace {

using Json = AssetValue;

// How a found value reads in a message: scalars as JSON, long strings cut short.
std::string Describe(const Json& json) {
    constexpr std::size_t kLongest = 60;
    switch (json.type()) {
        case Json::Type::Object:
            return "an object";
        case Json::Type::List: {
            // A short list is shown as it stands; a long one only by its size.
            if (json.items().empty()) {
                return "an empty list";
            }
            // The text is made first and measured afterwards: [1,2,3] is shown whole, while forty
            // numbers that take more than 60 characters become "a list of 40".
            std::string text = json.Dump();
            return text.size() <= kLongest ? text
                                           : "a list of " + std::to_string(json.items().size());
        }
        case Json::Type::String: {
            const std::string& text = json.text();
            if (text.size() <= kLongest) {
                return json.Dump();
            }
            // A cut through a character shows as U+FFFD.
            return QuotedJson(std::string_view(text).substr(0, kLongest)) + "...";
        }
        default:
            return json.Dump();
    }
}

// Shortest text that reads back as the same float: 0.1f prints as "0.1". (The browser's
// library has no floating-point std::to_chars.)
std::string NumberText(float value) {
    char text[32];
    // At least the digits before the point, so 50 prints as "50", not "5e+01".
    double size = std::fabs(static_cast<double>(value));
    // Counts the digits before the point: for 50, log10 is about 1.7, which gives 2, so the first
    // try is "%.2g". Values below 1 start at one digit.
    int whole = size >= 1.0 ? static_cast<int>(std::log10(size)) + 1 : 1;
    // Tries one more digit each time until the text parses back to the same float. Numbers of nine
    // or more whole digits skip the loop.
    for (int digits = std::min(whole, 9); digits < 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) {
            return text;
        }
    }
    // Nine significant digits are enough to read any finite float back exactly, so this needs no
    // check.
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

// The mirror of AtLeast, with the step taken downwards. With a bound of 0.1f, which is really
// about 0.1000000015, a value of 0.1 is less than a step inside, so it goes on to the printed
// bound 0.1 and passes. A value of 0.100000001 is refused although it is below the float, because
// the limit is the bound as written.
bool AtMost(double value, float bound) {
    constexpr float kDown = -std::numeric_limits<float>::infinity();
    const double step = bound - static_cast<double>(std::nextafter(bound, kDown));
    return value <= bound - step || value <= AsWritten(bound);
}

// Counts the insertions, deletions and replacements that turn one name into the other, keeping a
// single row of the usual table. After round i, row[j] is the distance between the first i
// characters of a and the first j of b. Two swapped neighbours count as 2.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        row[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Holds the previous round's row[j - 1], which the inner loop has already overwritten by
        // the time it is needed.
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
    // Names of up to 7 characters allow one edit, 8 to 15 allow two, 16 to 23 three. So "sped"
    // matches "speed", but "form" does not match "from", which is two edits away.
    return EditDistance(typed, known) <= 1 + known.size() / 8;
}

}  // namespace

// By default an asset asks for no fields, so a later RefuseUnknownFields would reject whatever its
// object holds.
void Asset::Read(AssetReader&) {}

AssetReader::AssetReader(const detail::AssetLookup& lookup, const AssetValue& object,
                         const std::string& file)
    : lookup_(lookup), object_(object), file_(file) {}

// Writes the parents first, by recursion, giving text such as "waves[2].speed". A path only points
// to its parent, so the parent must outlive it.
std::string AssetReader::Path::Text() const {
    std::string text = parent ? parent->Text() : std::string();
    if (item) {
        return text + "[" + std::to_string(index) + "]";
    }
    return text.empty() ? std::string(field) : text + "." + std::string(field);
}

bool AssetReader::Has(std::string_view field) const {
    // Recorded even when the field is absent, so testing for an optional field also makes it a
    // known one.
    Ask(field);
    return object_.IsObject() && object_.Find(field) != nullptr;
}

void AssetReader::Ask(std::string_view field) const {
    // Keeps each name once, however often it is asked for, so the list in an error message has no
    // repeats.
    if (std::find(asked_.begin(), asked_.end(), field) == asked_.end()) {
        asked_.emplace_back(field);
    }
}

// Call this after every field has been asked for: a key not asked for yet would be reported as
// unknown. It throws at the first such key.
void AssetReader::RefuseUnknownFields() const {
    for (const std::string& key : object_.keys()) {
        if (std::find(asked_.begin(), asked_.end(), key) != asked_.end()) {
            continue;
        }
        std::string message = file_ + ": " + PathOf(key) + " is not a known field; ";
        // With no names asked for this is the end iterator, and the message ends in "expected no
        // fields". On a tie the name asked for first wins.
        auto nearest = std::min_element(asked_.begin(), asked_.end(),
                                        [&key](const std::string& a, const std::string& b) {
                                            return EditDistance(key, a) < EditDistance(key, b);
                                        });
        if (nearest != asked_.end() && LooksLike(key, *nearest)) {
            throw AssetError(message + "did you mean " + *nearest + "?");
        }
        // Sorts a copy, so the message is alphabetical while the recorded order stays as it was.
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

// Throws on both paths: a missing field is reported as missing, a present one together with the
// value found.
void AssetReader::Fail(std::string_view field, std::string_view expected) const {
    if (!Has(field)) {
        throw AssetError(file_ + ": " + PathOf(field) + " is missing; expected " +
                         std::string(expected));
    }
    Reject(*object_.Find(field), Path{scope_, field}, expected);
}

const AssetValue* AssetReader::Find(std::string_view field) const {
    Ask(field);
    return object_.Find(field);
}

void AssetReader::Missing(std::string_view field, const std::string& expected) const {
    // A required field spelt wrong is better told as the misspelling than as a gap.
    for (const std::string& other : object_.keys()) {
        // Keys already asked for are real fields of their own, so only the others can be a
        // misspelling of this one.
        if (std::find(asked_.begin(), asked_.end(), other) == asked_.end() &&
            LooksLike(other, field)) {
            throw AssetError(file_ + ": " + PathOf(other) + " is not a known field; did you mean " +
                             std::string(field) + "?");
        }
    }
    throw AssetError(file_ + ": " + PathOf(field) + " is missing; expected " + expected);
}

// Never returns normally. The conversions rely on that: the code after a call to it runs only for
// values that passed the check.
void AssetReader::Reject(const AssetValue& json, const Path& path,
                         std::string_view expected) const {
    throw AssetError(file_ + ": " + path.Text() + " is " + Describe(json) + "; expected " +
                     std::string(expected));
}

std::string AssetReader::Expected(const Range<int>& range) {
    // The full range of the type means no limit was set, so its extremes are left out of the
    // message. With only a minimum of 0, the text still names both ends.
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

void AssetReader::Convert(const AssetValue& json, const Path& path, int& value,
                          const Range<int>& range) const {
    // Compared as 64-bit numbers, so a value beyond int is refused rather than wrapped.
    bool inRange = false;
    if (json.IsUnsigned()) {
        std::uint64_t number = json.unsignedInteger();
        // A negative maximum is tested before the cast, since as an unsigned number it would be
        // huge and let everything through. A negative minimum is not cast either: -5 would become
        // 18446744073709551611 and refuse every valid value.
        inRange = range.max >= 0 && number <= static_cast<std::uint64_t>(range.max) &&
                  (range.min <= 0 || number >= static_cast<std::uint64_t>(range.min));
    } else if (json.IsInteger()) {
        inRange = json.integer() >= range.min && json.integer() <= range.max;
    }
    if (!inRange) {
        Reject(json, path, Expected(range));
    }
    // The range check has passed, so the narrowing to int loses nothing.
    value = static_cast<int>(json.IsUnsigned() ? static_cast<std::int64_t>(json.unsignedInteger())
                                               : json.integer());
}

void AssetReader::Convert(const AssetValue& json, const Path& path, float& value,
                          const Range<float>& range) const {
    // Compared before the conversion: 1e39 would become an infinite float.
    if (!json.IsNumber() ||
        !(AtLeast(json.number(), range.min) && AtMost(json.number(), range.max))) {
        Reject(json, path, Expected(range));
    }
    // A value accepted by the written bound lands on the bound itself: 0.1 against a minimum of
    // 0.1f converts to exactly 0.1f.
    value = static_cast<float>(json.number());
}

void AssetReader::Convert(const AssetValue& json, const Path& path, bool& value, NoRange) const {
    if (!json.IsBoolean()) {
        Reject(json, path, "true or false");
    }
    value = json.boolean();
}

void AssetReader::Convert(const AssetValue& json, const Path& path, std::string& value,
                          NoRange) const {
    if (!json.IsString()) {
        Reject(json, path, "a string");
    }
    value = json.text();
}

void AssetReader::ReadNumbers(const AssetValue& json, const Path& path, float* out,
                              std::size_t count, const Range<float>& range) const {
    // The length must match exactly, which also keeps the loop within the caller's array.
    if (!json.IsList() || json.items().size() != count) {
        Reject(json, path, "a list of " + std::to_string(count) + " numbers");
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Each number gets a path of its own, so an error names the element, such as "offset[1]".
        Convert(json.items()[i], Path{&path, {}, i, true}, out[i], range);
    }
}

void AssetReader::Convert(const AssetValue& json, const Path& path, Vector2& value,
                          const Range<float>& range) const {
    // Read into a local array first, so a bad second number throws without leaving the vector half
    // changed.
    float v[2];
    ReadNumbers(json, path, v, 2, range);
    value = {v[0], v[1]};
}

void AssetReader::Convert(const AssetValue& json, const Path& path, Vector3& value,
                          const Range<float>& range) const {
    float v[3];
    ReadNumbers(json, path, v, 3, range);
    value = {v[0], v[1], v[2]};
}

namespace {

// Fills `out` from a list of numbers from 0 to 1 whose length is between `least` and
// `out.size()`.
bool ReadChannels(const Json& json, std::size_t least, std::span<float> out) {
    const std::vector<Json>& channels = json.items();
    if (!json.IsList() || channels.size() < least || channels.size() > out.size()) {
        return false;
    }
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // Checked as a double: a channel of 1e39 has no float to become.
        if (!channels[i].IsNumber() ||
            !(channels[i].number() >= 0.0 && channels[i].number() <= 1.0)) {
            return false;
        }
        // Earlier channels are already written when a later one fails, so the output is usable
        // only when the result is true.
        out[i] = static_cast<float>(channels[i].number());
    }
    return true;
}

}  // namespace

void AssetReader::Convert(const AssetValue& json, const Path& path, Color& value, NoRange) const {
    // The fourth channel starts at 1, so a list of three numbers gives an opaque color.
    float v[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    if (!ReadChannels(json, 3, v)) {
        Reject(json, path, "a list of 3 or 4 numbers from 0 to 1");
    }
    value = {v[0], v[1], v[2], v[3]};
}

void AssetReader::RequireObject(const AssetValue& json, const Path& path) const {
    if (!json.IsObject()) {
        Reject(json, path, "an object");
    }
}

std::size_t AssetReader::ListSize(const AssetValue& json, const Path& path) const {
    if (!json.IsList()) {
        Reject(json, path, "a list");
    }
    return json.items().size();
}

// Does no check of its own: take the index from below the ListSize of the same list.
const AssetValue& AssetReader::Element(const AssetValue& list, std::size_t index) {
    return list.items()[index];
}

const Asset* AssetReader::Resolve(const AssetValue& json, const Path& path,
                                  std::type_index type) const {
    // A lambda, so the class name is looked up only when a message needs it.
    auto expected = [&] { return "a path to a " + lookup_.ClassName(type) + " asset"; };
    if (!json.IsString()) {
        Reject(json, path, expected());
    }
    const std::string& reference = json.text();
    // No "..", even one that would come back in, so that what a file refers to is plain from
    // its text.
    if (!AssetPath::StaysInside(reference)) {
        Reject(json, path, "a path inside assets/ (no \"..\", not absolute)");
    }
    std::string normal = AssetPath::Normal(reference);
    const Asset* asset = lookup_.Find(normal);
    if (!asset) {
        throw AssetError(file_ + ": " + path.Text() + " refers to " + Describe(json) +
                         ", which does not exist; expected " + expected());
    }
    // Checked here so that the caller can treat the result as the type it asked for. The pointer
    // returned is never null, as each failure throws.
    if (!lookup_.IsA(*asset, type)) {
        throw AssetError(file_ + ": " + path.Text() + " refers to " + Describe(json) + ", a " +
                         asset->className() + "; expected " + expected());
    }
    return asset;
}

}  // namespace Engine

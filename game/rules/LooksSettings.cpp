/*
 * Fills the shop's looks and themes and the daily gift list from an asset reader, and refuses data
 * the game could not use. LooksSettings::Read loads the lists, and each entry's own Read turns
 * colour text into a colour and choice text into an enum value. The checks across entries run once
 * the lists are filled, since duplicate ids and names only show up when a shelf is seen whole.
 * GetGiftCoins then answers from the loaded list.
 */
#include "game/rules/LooksSettings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "assets/schema/LooksSettings.schema.h"

namespace Gulpo {

namespace {

// Hearts is 5, so the schema must offer six kinds. Only the count is compared: the order of the
// two lists has to be kept the same by hand, because ChoiceIndex casts a position straight to the
// enum.
static_assert(std::size(Schema::CharacterLook::patternKindChoices) ==
                  static_cast<std::size_t>(PatternKind::Hearts) + 1,
              "one PatternKind for each choice of patternKind");
// A hat added after Horns must take its place in this check, which counts up to the last
// enumerator.
static_assert(std::size(Schema::CharacterLook::hatChoices) ==
                  static_cast<std::size_t>(HatKind::Horns) + 1,
              "one HatKind for each choice of hat");

// "#rrggbb", the way designers pick colours; the schema's pattern says the same for editors.
void ReadColour(Engine::AssetReader& reader, const Engine::Field<std::string>& field,
                Engine::Color& colour) {
    std::string text;
    reader.Read(field, text);
    std::uint32_t rgb = 0;
    const char* end = text.data() + text.size();
    // The length is tested first, so text[0] is there to read. from_chars stops at the first
    // character that is not a hex digit, so reaching the end proves all six are digits: "#12g456"
    // stops at the g and is refused.
    const bool hex = text.size() == 7 && text[0] == '#' &&
                     std::from_chars(text.data() + 1, end, rgb, 16).ptr == end;
    if (!hex) {
        reader.Fail(field.name, "a colour written #rrggbb");
    }
    colour = Engine::Color::FromHex(rgb);
}

// The index of the choice the reader took; the reader has refused any other value.
template <typename Kind>
Kind ChoiceIndex(std::span<const std::string_view> choices, const std::string& value) {
    // The third hat choice is at position 2, which becomes HatKind::Crown. A value not in the list
    // would give the list's size, one past the last enumerator.
    return static_cast<Kind>(std::find(choices.begin(), choices.end(), value) - choices.begin());
}

// "<file>: looks[3].id is 2; expected ...", naming the entry as the reader names its fields.
[[noreturn]] void Refuse(const Engine::AssetReader& reader, std::string_view shelf,
                         std::size_t index, std::string_view field, const std::string& found,
                         const std::string& expected) {
    throw Engine::AssetError(reader.file() + ": " + std::string(shelf) + "[" +
                             std::to_string(index) + "]." + std::string(field) + " is " + found +
                             "; expected " + expected);
}

// Stored progress is keyed by id, and a shelf's first item is owned without being bought.
template <typename Item>
void CheckShelf(const Engine::AssetReader& reader, std::string_view shelf,
                const std::vector<Item>& items) {
    // Each map goes from a value to the index that first used it, so a refusal can name both
    // entries.
    std::map<int, std::size_t> ids;
    std::map<std::string, std::size_t> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // emplace keeps the entry already there, so first->second is the earlier index: ids 1, 4,
        // 1 are refused at index 2, naming index 0.
        if (auto [first, added] = ids.emplace(item.id, i); !added) {
            Refuse(reader, shelf, i, "id", std::to_string(item.id),
                   "an id of its own (" + std::string(shelf) + "[" + std::to_string(first->second) +
                       "] has it)");
        }
        if (auto [first, added] = names.emplace(item.name, i); !added) {
            Refuse(reader, shelf, i, "name", "\"" + item.name + "\"",
                   "a name of its own (" + std::string(shelf) + "[" +
                       std::to_string(first->second) + "] has it)");
        }
    }
    if (!items.empty() && items.front().price != 0) {
        Refuse(reader, shelf, 0, "price", std::to_string(items.front().price),
               "0: the first is owned from the start");
    }
}

}  // namespace

void CharacterLook::Read(Engine::AssetReader& reader) {
    namespace field = Schema::CharacterLook;
    // The shelf comes from the type being read, not from the asset.
    shelf = ShopShelf::Looks;
    reader.Read(field::id, id);
    reader.Read(field::name, name);
    reader.Read(field::price, price);
    ReadColour(reader, field::body, body);
    ReadColour(reader, field::pattern, pattern);
    std::string kind;
    reader.Read(field::patternKind, kind);
    patternKind = ChoiceIndex<PatternKind>(field::patternKindChoices, kind);
    reader.Read(field::hat, kind);
    hat = ChoiceIndex<HatKind>(field::hatChoices, kind);
    if (name.empty()) {
        reader.Fail(field::name.name, "a name");
    }
}

void RoomTheme::Read(Engine::AssetReader& reader) {
    namespace field = Schema::RoomTheme;
    shelf = ShopShelf::Themes;
    reader.Read(field::id, id);
    reader.Read(field::name, name);
    reader.Read(field::price, price);
    ReadColour(reader, field::belt, belt);
    ReadColour(reader, field::floor, floor);
    ReadColour(reader, field::sky, sky);
    if (name.empty()) {
        reader.Fail(field::name.name, "a name");
    }
}

int LooksSettings::GetGiftCoins(int day) const {
    // With seven gifts, day 0 gives index 0, day 3 index 2 and day 12 index 6. The list must not
    // be empty, or the clamp's bounds would cross.
    const int index = std::clamp(day, 1, static_cast<int>(giftCoins.size())) - 1;
    return giftCoins[static_cast<std::size_t>(index)];
}

void LooksSettings::Read(Engine::AssetReader& reader) {
    namespace field = Schema::LooksSettings;
    AutoLoadableScriptable::Read(reader);
    reader.Read(field::looks, looks);
    reader.Read(field::themes, themes);
    reader.Read(field::giftCoins, giftCoins);
    // CheckShelf lets an empty shelf through, so emptiness is tested here.
    if (looks.empty()) {
        reader.Fail(field::looks.name, "at least one look");
    }
    if (themes.empty()) {
        reader.Fail(field::themes.name, "at least one theme");
    }
    CheckShelf(reader, field::looks.name, looks);
    CheckShelf(reader, field::themes.name, themes);
    if (giftCoins.size() != kStreakDays) {
        // The 7 in this text is written out and has to follow kStreakDays.
        reader.Fail(field::giftCoins.name, "a list of 7 gifts, for streak days 1 to 7");
    }
}

}  // namespace Gulpo

#pragma once

#include <vector>

#include "framework/core/Translation.h"
#include "framework/ui/CanvasElement.h"
#include "game/rules/LooksSettings.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
namespace Tessel::UI {
class ButtonColor;
}

namespace Gulpo::UI {

// The shop of the start screen: a coin button beside the gear opens a panel over the lower half
// of the screen with a grid of the looks (each with its price, or owned or worn), or of the room
// themes after the shelf button, a page of the grid at a time with arrows to the others, so that
// every item keeps a finger-sized cell under the character. An item picked is tried on at once, on
// the character or the room above; the button under the grid buys it, wears it, or says how many
// more coins it needs; BACK closes the panel and puts back what is worn. Shown at every level
// reset, closed, and hidden once the level starts.
class ShopScreen : public Tessel::UI::CanvasElement {
public:
    // In English; each is translated where it is shown.
    // TRANSLATORS: the shop's title.
    static constexpr const char* TitleText = TrMark("SHOP");
    // TRANSLATORS: under a look or a room of the shop that the player has bought.
    static constexpr const char* OwnedText = TrMark("owned");
    // TRANSLATORS: under the look or the room of the shop in use now.
    static constexpr const char* EquippedText = TrMark("worn");
    static constexpr const char* BuyText = TrMark("BUY");
    // TRANSLATORS: the shop's button that puts on a look (or a room) already bought.
    static constexpr const char* EquipText = TrMark("WEAR");
    // TRANSLATORS: the shop's button, greyed, for the look (or the room) in use now.
    static constexpr const char* WornText = TrMark("WORN");
    static constexpr const char* BackText = TrMark("BACK");
    // The shelf button names the other shelf.
    // TRANSLATORS: the shop's button to the shelf of room colours.
    static constexpr const char* ThemesShelfText = TrMark("ROOMS");
    // TRANSLATORS: the shop's button to the shelf of the character's looks.
    static constexpr const char* LooksShelfText = TrMark("LOOKS");

    // The price under an item not owned.
    static std::string PriceLine(int price);
    // Under the grid, for an item the balance is `missing` coins short of.
    static std::string NotEnoughLine(int missing);
    static std::string BalanceLine(int coins);

    // One item of the grid, in shop order.
    struct Cell {
        Tessel::UI::ButtonColor* button = nullptr;
        Engine::Image* plate = nullptr;
        Engine::Image* swatch = nullptr;
        Engine::Text* name = nullptr;
        Engine::Text* state = nullptr;
    };

    Tessel::UI::ButtonColor* openButton = nullptr;
    Engine::GameObject* panel = nullptr;
    std::vector<Cell> cells;
    Engine::Text* balanceText = nullptr;
    Engine::Text* pickedText = nullptr;
    Tessel::UI::ButtonColor* actionButton = nullptr;
    Engine::Text* actionText = nullptr;
    Tessel::UI::ButtonColor* backButton = nullptr;
    Tessel::UI::ButtonColor* shelfButton = nullptr;
    Engine::Text* shelfText = nullptr;
    // Each shown only when there is a page that way.
    Tessel::UI::ButtonColor* previousPageButton = nullptr;
    Tessel::UI::ButtonColor* nextPageButton = nullptr;
    // How many cells a page of the grid holds: cell i stands on page i / cellsPerPage.
    int cellsPerPage = 1;

    void Subscribe() override;

    // Click listeners of the buttons.
    void OnOpenClicked();
    void OnCellClicked(int index);
    void OnActionClicked();
    void OnBackClicked();
    void OnShelfClicked();
    // `step` pages on (+1) or back (-1); the item picked stays picked and tried on.
    void OnPageClicked(int step);

    bool IsOpen() const;
    // The item picked in the grid, by shop index on the shelf shown.
    int GetPicked() const { return picked; }
    ShopShelf GetShelf() const { return shelf; }
    int GetPage() const { return page; }
    int GetPageCount() const;

protected:
    void OnStartShowing() override;

private:
    void Close();
    void Refresh();
    void PickWorn();

    ShopShelf shelf = ShopShelf::Looks;
    int picked = 0;
    int page = 0;
};

}  // namespace Gulpo::UI

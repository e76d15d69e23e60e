// The bus shop: one entry per bus model with a buy-or-select button, the
// model's top speed and two bars of how far its upgrades have gone. The
// first model is always owned; ownership and the selection are saved, and
// selecting a model builds it as the bus of the next run.
#pragma once

#include "engine/Component.h"

#include <string_view>
#include <vector>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace brellow {

class CoinManager;
class CreateVehicle;

/// One shop entry; entry i is bus model i.
struct ButtonData {
    engine::Button* button = nullptr;  ///< its label is the text on its first child
    int priceValue = 0;
    engine::Text* speedText = nullptr;
    engine::Image* transmissionLevelImage = nullptr;  ///< filled
    engine::Image* passengerLevelImage = nullptr;     ///< filled
};

class ShopManager final : public engine::Component {
public:
    // Designer-set.
    CreateVehicle* createVehicle = nullptr;
    CoinManager* coinManager = nullptr;
    std::vector<ButtonData> data;

    /// Index of the selected model; set at start.
    int lastNumber = -10;

    /// Entry `itemNumber`'s button: buys the model when not owned (or shows the
    /// not-enough-coins popup), then selects it.
    void BuyItem(int itemNumber);
    /// Makes owned model `value` the selected one and builds it.
    void SelectBus(int value);
    /// Refreshes entry `value`'s speed label and level bars.
    void SetDataInShopScreen(int value);
    /// Edited prices (entry i for bus i): the buses not bought yet show them at once.
    void SetPrices(const std::vector<int>& prices);

protected:
    void Start() override;

private:
    void SetLabel(int entry, std::string_view text);
    [[nodiscard]] bool IsEntry(int entry) const;
};

}  // namespace brellow

#pragma once

#include "framework/core/PoolableElement.h"

namespace Tessel::UI {

// The coin icon that flies across the coins HUD; its own type so that it gets its own pool.
class CoinImage : public Core::PoolableElement {};

}  // namespace Tessel::UI

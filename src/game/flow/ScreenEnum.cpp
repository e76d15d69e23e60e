/*
 * Maps each screen value to a literal, so the returned view stays valid for good.
 */
#include "game/flow/ScreenEnum.h"

namespace brellow {

std::string_view ToString(ScreenEnum screen) {
    switch (screen) {
        case ScreenEnum::MainMenu: return "MainMenu";
        case ScreenEnum::GamePlay: return "GamePlay";
        case ScreenEnum::GameOver: return "GameOver";
    }
    return "?";
}

}  // namespace brellow

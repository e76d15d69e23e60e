/*
 * Passes show and hide straight to the base popup.
 */
#include "game/screens/popups/PopUpUpdate.h"

namespace brellow {

void PopUpUpdate::Show() { Popup::Show(); }

void PopUpUpdate::Hide() { Popup::Hide(); }

}  // namespace brellow

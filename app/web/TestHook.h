// Module.brellowTest: what the browser tests read and do through the page.
//   state()                    {running, paused, pointerHeld, game: the headless runner's dump}
//   storeSet(key, type, value) a write through the protected store, as the game makes it
//   storeGet(key, type)        the protected read: the type's default when the check fails
//   clock(utcMillis)           the wall clock's local fields of a moment, and FromLocal of them
// type is "int", "float" or "string".
#pragma once

namespace web {

class WebGame;

/// Exposes Module.brellowTest over `game`, which outlives the page.
void InstallTestHook(WebGame& game);

}  // namespace web

// Module.brellowTest: what the browser tests read and do through the page.
//   state()                    {running, paused, pointerHeld, game: the headless runner's dump,
//                               video: {showing, skipAvailable, videosShown} of the stand-in video}
//   storeSet(key, type, value) a write through the protected store, as the game makes it
//   storeGet(key, type)        the protected read: the type's default when the check fails
//   clock(utcMillis)           the wall clock's local fields of a moment, and FromLocal of them
//   leaderboard()              {leaderboard: the game's id, scores: every score reported to it, oldest first}
//   press(path)                clicks the button at a contract path ("MainMenu/Play"): {result: "clicked" or why not} or {error}
//   drive(policy)              drives the run under way as brellow-sim's drive does ("perfect", ...) until its screen goes
//   driveReport()              {active, frames, workMedianMs, workP95Ms, workMaxMs, stepMedianMs} of that drive
//   text(path)                 {path, text} of the label at a contract path, as brellow-sim's text, or {path, error}
// type is "int", "float" or "string".
#pragma once

namespace web {

class WebGame;

/// Exposes Module.brellowTest over `game`, which outlives the page.
void InstallTestHook(WebGame& game);

}  // namespace web

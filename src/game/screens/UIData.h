// assets/data/ui.json: the rating pictures and the
// placement of every element the screen builders create.
//
//   { "ratingPictures": ["<sprite 0>", "<1>", "<2>", "<3>"],
//     "fadeColor": "#000000",
//     "ratingLooks": [{"color": "#RRGGBB", "scale": 1}, ... four, rating 0 to 3],
//     "gauge": {"dial": c, "track": c, "band": c, "needle": c, "zones": [c x 5: the four rating bands, the red zone]},
//     "shiftCue": {"goodShiftsToLearn": 3},
//     "popupFrame": {"insetMargin": [w, h], "faceMargin": [w, h], "faceOffset": [x, y]},
//     "layout": { "<Screen/Element>": { "position": [x, y], "size": [w, h], "fontSize": 48, "anchor": "top" }, ... } }
// "layout" must hold every path of ScreenElementPaths() and DecorationPaths(); fontSize is optional.
#pragma once

#include "game/data/DataReader.h"

#include "engine/Math.h"

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brellow {

struct ElementLayout {
    /// The canvas point (0..1 each way) the element keeps its distance to
    /// when the canvas grows past 1080 x 1920: "top", "bottom-left", ...; the centre by default.
    /// `position` stays measured from the centre of the 1080 x 1920 reference.
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position;
    engine::Vec2 size{100, 100};
    float fontSize = 48;
};

/// How a rating word shows: its colour and its size against its layout.
struct RatingLook {
    engine::Color color{1, 1, 1, 1};
    float scale = 1;
};

/// The RPM gauge's colours; its zones come from the rating's own bands.
struct GaugeLook {
    static constexpr int kZones = 5;  ///< the four rating bands, then the red zone
    engine::Color dial{0.1f, 0.11f, 0.3f, 0.9f};
    engine::Color track{1, 1, 1, 0.12f};
    engine::Color band{1, 1, 1, 1};
    engine::Color needle{0.95f, 0.24f, 0.24f, 1};
    engine::Color zones[kZones];
};

/// The frame every menu popup's panel gets: a darker inset and a face over it,
/// each smaller than the panel by its margin (reference pixels).
struct PopupFrame {
    engine::Vec2 insetMargin;
    engine::Vec2 faceMargin;
    engine::Vec2 faceOffset;  ///< the face's lift off the panel's centre
};

struct UIData {
    std::vector<std::string> ratingPictures;  ///< exactly four: rating 0..3
    std::vector<RatingLook> ratingLooks;      ///< exactly four: rating 0..3
    GaugeLook gauge;
    int goodShiftsToLearn = 3;  ///< shifts rated above the lowest band before the first-run cue stops
    engine::Color fadeColor{0, 0, 0, 1};
    PopupFrame popupFrame;
    std::map<std::string, ElementLayout, std::less<>> layout;

    /// The placement of `path`; a neutral one when absent (the loader reports gaps).
    [[nodiscard]] const ElementLayout& Layout(std::string_view path) const;
};

/// Every element path the screen builders create.
[[nodiscard]] std::span<const std::string_view> ScreenElementPaths();
/// The placed decorations, captions and floating notices: no contract paths
/// (no press or text), but placed from "layout" all the same.
[[nodiscard]] std::span<const std::string_view> DecorationPaths();

/// The anchor point of an anchor's name ("top-left": {0, 1}); false for an unknown name.
[[nodiscard]] bool ParseAnchor(std::string_view name, engine::Vec2& anchor);

/// Reads the file's root; faults go to the node's errors.
[[nodiscard]] UIData LoadUIData(const data::DataNode& root);

}  // namespace brellow

// assets/data/ui.json: the rating pictures and the
// placement of every element the screen builders create.
//
//   { "ratingPictures": ["<sprite 0>", "<1>", "<2>", "<3>"],
//     "fadeColor": "#000000",
//     "layout": { "<Screen/Element>": { "position": [x, y], "size": [w, h], "fontSize": 48 }, ... } }
// "layout" must hold every path of ScreenElementPaths(); fontSize is optional.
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
    engine::Vec2 position;
    engine::Vec2 size{100, 100};
    float fontSize = 48;
};

struct UIData {
    std::vector<std::string> ratingPictures;  ///< exactly four: rating 0..3
    engine::Color fadeColor{0, 0, 0, 1};
    std::map<std::string, ElementLayout, std::less<>> layout;

    /// The placement of `path`; a neutral one when absent (the loader reports gaps).
    [[nodiscard]] const ElementLayout& Layout(std::string_view path) const;
};

/// Every element path the screen builders create.
[[nodiscard]] std::span<const std::string_view> ScreenElementPaths();

/// Reads the file's root; faults go to the node's errors.
[[nodiscard]] UIData LoadUIData(const data::DataNode& root);

}  // namespace brellow

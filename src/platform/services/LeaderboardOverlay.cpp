/*
 * Builds the whole view once in Awake, then only switches and refills it. EarlyUpdate follows the
 * state of leaderboard_: it handles closing, refills when a new showing or a new board version
 * appears, and sets the canvas to match. Fill chooses between the server's board and the player's
 * own scores, and both write into the same fixed rows, so each must set whatever the other may
 * have changed.
 */
#include "platform/services/LeaderboardOverlay.h"

#include "platform/services/OverlayKit.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace platform {

namespace {
constexpr engine::Color kShade{0.02f, 0.03f, 0.12f, 0.88f};
constexpr engine::Color kPanel{0.15f, 0.18f, 0.45f, 1};
constexpr engine::Color kPanelLip{0.08f, 0.09f, 0.26f, 1};
constexpr engine::Color kHeader{0.22f, 0.42f, 0.98f, 1};
constexpr engine::Color kTitle{1.0f, 0.86f, 0.2f, 1};
constexpr engine::Color kFaintGold{1.0f, 0.86f, 0.2f, 0.35f};
constexpr engine::Color kSoft{0.76f, 0.8f, 0.98f, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kRow{0.2f, 0.24f, 0.56f, 1};
constexpr engine::Color kBestRow{0.32f, 0.28f, 0.68f, 1};
constexpr engine::Color kClose{0.2f, 0.78f, 0.36f, 1};
// Gold, silver and bronze, then plain.
constexpr engine::Color kBadges[] = {{1.0f, 0.76f, 0.14f, 1}, {0.72f, 0.78f, 0.88f, 1}, {0.82f, 0.5f, 0.24f, 1}};
constexpr engine::Color kBadge{0.3f, 0.36f, 0.66f, 1};

constexpr engine::Vec2 kPanelSize{960, 1560};
// Rows are placed by their centres: 440, 340, 240 and so on. A height of 86 at a step of 100
// leaves a gap of 14.
constexpr float kFirstRow = 440;
constexpr float kRowStep = 100;
constexpr engine::Vec2 kRowSize{860, 86};

/// "12,500": digits grouped by thousands, as leaderboards show scores.
void Grouped(std::int64_t value, char (&out)[32]) {
    // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose magnitude
    // does not fit a signed one.
    const auto magnitude = value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    const int count = std::snprintf(digits, sizeof digits, "%llu", magnitude);
    int o = 0;
    if (value < 0) out[o++] = '-';
    for (int i = 0; i < count; ++i) {
        // A comma goes in wherever a multiple of three digits remains. For 12500 the count is 5,
        // so it falls before index 2, where 3 are left. The longest result, 19 digits with 6
        // commas and a sign, fits the 32 characters with its terminator.
        if (i > 0 && (count - i) % 3 == 0) out[o++] = ',';
        out[o++] = digits[i];
    }
    out[o] = '\0';
}
}  // namespace

LeaderboardOverlay& LeaderboardOverlay::AddTo(engine::Scene& scene, LocalLeaderboard& leaderboard) {
    engine::Canvas& canvas = overlay::MakeCanvas(scene, std::string(kName), kShade);
    // The component sits on the canvas's own object, so what Awake builds under gameObject()
    // belongs to that canvas.
    return canvas.gameObject().AddComponent<LeaderboardOverlay>(leaderboard, canvas);
}

void LeaderboardOverlay::Awake() {
    using overlay::Element;
    using overlay::Label;
    using overlay::Panel;
    engine::Scene& scene = this->scene();
    engine::GameObject& root = gameObject();
    // The lip is as large as the panel but 16 units lower, which leaves a dark strip along the
    // panel's bottom edge.
    Panel(Element(scene, root, "PanelLip", {0, -16}, kPanelSize), kPanelLip, 60);
    Panel(Element(scene, root, "Panel", {0, 0}, kPanelSize), kPanel, 60);
    Panel(Element(scene, root, "Header", {0, 640}, {880, 200}), kHeader, 48);
    for (const float x : {-355.0f, 355.0f}) {
        Panel(Element(scene, root, x < 0 ? "StarLeft" : "StarRight", {x, 664}, {92, 92}), kTitle, 0).sprite = "star";
    }
    Label(Element(scene, root, "Title", {0, 668}, {580, 120}), "Leaderboard", 82, kTitle);
    subtitle_ = &Label(Element(scene, root, "Subtitle", {0, 580}, {800, 56}), "Your best scores", 40, kSoft);

    // Room for three digits and the terminator, so numbers up to 999 fit.
    char rank[4];
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(rank, sizeof rank, "%d", i + 1);
        Row& row = rows_[static_cast<std::size_t>(i)];
        // Badge and texts are made under the row's object, so the fills show or hide a whole row
        // through that object alone.
        row.object = &Element(scene, root, std::string("Row") + rank, {0, kFirstRow - kRowStep * i}, kRowSize);
        row.panel = &Panel(*row.object, i == 0 ? kBestRow : kRow, 28);
        // Badge colours belong to the row's position and are not touched by the fills, unlike the
        // panel colour set above.
        const engine::Color badge = i < 3 ? kBadges[i] : kBadge;
        Panel(Element(scene, *row.object, "Badge", {-370, 0}, {70, 70}), badge, 0).sprite = "circle";
        row.rank = &Label(Element(scene, *row.object, "Rank", {-370, 0}, {70, 70}), rank, 40, kWhite);
        row.name = &Label(Element(scene, *row.object, "Name", {-90, 0}, {400, 86}), "You", 48, kSoft, engine::TextAlignment::Left);
        row.score = &Label(Element(scene, *row.object, "Score", {180, 0}, {420, 86}), "", 52, kWhite,
                           engine::TextAlignment::Right);
    }
    empty_ = &Element(scene, root, "Empty", {0, 160}, {800, 260});
    Panel(Element(scene, *empty_, "Icon", {0, 230}, {170, 170}), kFaintGold, 0).sprite = "star";
    Label(Element(scene, *empty_, "Text", {0, 50}, {800, 100}), "No scores yet", 64, kWhite);
    Label(Element(scene, *empty_, "Hint", {0, -50}, {800, 70}), "Scores you post will show here", 40, kSoft);
    close_ = &overlay::Button(scene, root, "Close", {0, -640}, {600, 160}, "Close", kClose);
}

// Closing here keeps the leaderboard from counting as showing after its view is gone.
void LeaderboardOverlay::OnDestroy() { leaderboard_.Close(); }

void LeaderboardOverlay::EarlyUpdate(double /*frameSeconds*/) {
    engine::Input& input = scene().input();
    // enabled() still holds what the previous frame set, so input is read only if the view was
    // already open then, not in the frame that opens it.
    if (canvas_->enabled()) {
        // The press answers what the player saw: the last frame drawn.
        engine::Vec2 point;
        // TakePress has to come first, since it fills in the point that Covers tests.
        const bool onClose = overlay::TakePress(input, point) && overlay::Covers(*close_, point);
        // Asked into a variable of its own, so the back request is taken even when the same
        // frame's press hit the button.
        const bool back = overlay::TakeBack(input);
        if (onClose || back) leaderboard_.Close();
    }
    // A count that differs from the one last filled means a new showing, even if the view was
    // closed and reopened between two updates. onOpen_ runs before Fill, so whatever it changes at
    // once is in the first fill.
    if (leaderboard_.showing() && leaderboard_.viewsShown() != filledView_) {
        filledView_ = leaderboard_.viewsShown();
        if (onOpen_) onOpen_();
        Fill();
    } else if (leaderboard_.showing() && global_ && global_->version != filledBoard_) {
        Fill();  // the board came in while the view is open
    }
    // Comes last, so a close takes effect in the same frame and the rows are filled before the
    // canvas appears.
    canvas_->SetEnabled(leaderboard_.showing());
}

void LeaderboardOverlay::Fill() {
    if (global_ && global_->loaded) {
        FillGlobal();
    } else {
        FillLocal();
    }
}

void LeaderboardOverlay::FillLocal() {
    const std::vector<std::int64_t> best = leaderboard_.BestScores(leaderboard_.shownLeaderboard(), kRows);
    char text[32];
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].object->SetActive(i < best.size());
        if (i >= best.size()) continue;
        std::snprintf(text, sizeof text, "%zu", i + 1);
        rows_[i].rank->SetText(text);
        rows_[i].name->SetText("You");
        // Name and colour are set again because FillGlobal may have put another player here or
        // highlighted a different row.
        rows_[i].panel->color = i == 0 ? kBestRow : kRow;
        Grouped(best[i], text);
        rows_[i].score->SetText(text);
    }
    empty_->SetActive(best.empty());
    // With a server whose board has not come yet, the player's own scores meanwhile.
    subtitle_->SetText(global_ ? "Your best scores  (the world board is not here yet)" : "Your best scores");
    // Noted here too, although the board is not loaded; otherwise EarlyUpdate would see a
    // different version and refill on every frame.
    if (global_) filledBoard_ = global_->version;
}

void LeaderboardOverlay::FillGlobal() {
    const std::vector<BoardRow>& top = global_->top;
    char text[64];
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        rows_[i].object->SetActive(i < top.size());
        if (i >= top.size()) continue;
        // The number comes from the board, not from the row's position, so the server decides how
        // ranks are counted.
        std::snprintf(text, sizeof text, "%d", top[i].rank);
        rows_[i].rank->SetText(text);
        rows_[i].name->SetText(top[i].you ? "You" : top[i].name);
        rows_[i].panel->color = top[i].you ? kBestRow : kRow;
        char score[32];
        Grouped(top[i].score, score);
        rows_[i].score->SetText(score);
    }
    empty_->SetActive(top.empty());
    // Rank 12 among 340 with 12500 points reads "You: #12 of 340  (12,500)"; a rank of 0 shows
    // only the total.
    if (global_->yourRank > 0) {
        char score[32];
        Grouped(global_->yourScore, score);
        std::snprintf(text, sizeof text, "You: #%d of %d  (%s)", global_->yourRank, global_->total, score);
    } else {
        std::snprintf(text, sizeof text, "Top drivers of %d", global_->total);
    }
    // Copied out before text is used again for the second part; with two submissions waiting, "  -
    // 2 to send" is added.
    std::string subtitle = text;
    if (global_->waiting > 0) {
        std::snprintf(text, sizeof text, "  - %zu to send", global_->waiting);
        subtitle += text;
    }
    subtitle_->SetText(subtitle);
    filledBoard_ = global_->version;
}

}  // namespace platform

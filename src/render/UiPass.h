// The UI pass: every element of the layout as quads in one streamed vertex
// buffer, drawn by one shader (panels, sprites and text) in as few draw
// calls as the buffer allows: one for a normal screen.
#pragma once

#include "render/Font.h"
#include "render/Gl.h"
#include "render/TextLayout.h"
#include "render/UiLayout.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace render {

class UiPass {
public:
    static constexpr int kMaxQuads = 8192;

    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    /// Starts building the shader and uploads the atlas of `font`, which may
    /// be null: labels are then not drawn.
    void Start(const Font* font);
    /// Waits for the shader; false with `error` when it failed.
    bool FinishShaders(std::string& error);
    /// Draws the layout into the current viewport (the canvas); returns draw calls.
    int Draw(const UiLayout& layout);

    [[nodiscard]] int quadCount() const { return quads_; }

private:
    struct Vertex {
        float x, y;
        float u, v;
        std::uint8_t rgba[4];
        float shape, radius, fill, method;
        float width, height;
    };
    void Quad(const UiElement& e, const UiRect& r, float u0, float v0, float u1, float v1, engine::Color color,
              int shape, float radius, float fill, int method);
    void DrawText(const UiElement& e, const UiRect& rect, std::string_view text, float fontSize,
                  engine::TextAlignment alignment, engine::Color color);
    /// A "word:" sprite: fitted text with a drop shadow.
    void DrawWord(const UiElement& e, std::string_view word, engine::Color color);
    /// The darker lip under a button face, which gives it depth and a pressed state.
    void DrawLip(const UiElement& e, engine::Color face, float cornerRadius);
    int Flush();
    void WarnUnknownSprite(const std::string& name);

    const Font* font_ = nullptr;
    PendingProgram pending_;
    GLuint program_ = 0, vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0, atlas_ = 0;
    GLint uCanvas_ = -1, uAtlas_ = -1, uOutline_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<GlyphQuad> glyphs_;
    std::vector<std::string> warned_;
    int quads_ = 0;
    int draws_ = 0;
};

}  // namespace render

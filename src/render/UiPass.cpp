/*
 * Turns a built UiLayout into textured, coloured quads and draws them in layout order. Start
 * creates the GL objects and begins the shader build, FinishShaders must succeed next, and Draw
 * can then run each frame. Draw sends images and labels through DrawWord, DrawLip and DrawText to
 * Quad, which transforms the corners on the CPU and appends them to vertices_. Flush uploads that
 * batch and issues one indexed draw, either when the batch is full or at the end of Draw. Depth
 * testing is off, so the order of Quad calls decides what covers what.
 */
#include "render/UiPass.h"

#include "render/Meshes.h"
#include "render/UiSprites.h"

#include "engine/GameObject.h"
#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {
namespace {

// Maps canvas units to clip space without flipping y, so canvas y grows upwards: on an 800 by 600
// canvas (400, 300) becomes (0, 0) and (0, 0) the lower left corner. The attribute locations must
// match the pointers set in Start.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec2 a_size;
uniform vec2 u_canvas;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
out vec2 v_size;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    v_size = a_size;
    gl_Position = vec4(a_position / u_canvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances (negative inside), antialiased over one screen pixel.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec2 v_size;
uniform sampler2D u_atlas;
uniform vec2 u_outline;
out vec4 o_color;
const float PI = 3.14159265;

float cover(float d) { return clamp(0.5 - d / max(fwidth(d), 1e-4), 0.0, 1.0); }
float roundBox(vec2 p, vec2 b, float r) {
    r = clamp(r, 0.0, min(b.x, b.y));
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float star5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

void main() {
    int kind = int(v_shape.x + 0.5);
    if (kind == 8) {
        float s = texture(u_atlas, v_uv).r;
        float w = max(fwidth(s), 1e-4) * 0.75;
        float body = clamp((s - 0.5) / w + 0.5, 0.0, 1.0);
        float edge = clamp((s - u_outline.x) / w + 0.5, 0.0, 1.0);
        vec3 rgb = mix(v_color.rgb * u_outline.y, v_color.rgb, body);
        float a = max(body, edge * 0.85) * v_color.a;
        o_color = vec4(rgb * a, a);
        return;
    }
    vec2 q = v_uv * 2.0 - 1.0;
    int method = int(v_shape.w + 0.5);
    float fill = v_shape.z;
    if (method == 1 && v_uv.x > fill) discard;
    if (method == 2 && v_uv.y > fill) discard;
    if (method == 3) {
        // From the bottom, clockwise.
        float a = atan(-q.x, -q.y);
        if (a < 0.0) a += 2.0 * PI;
        if (a > fill * 2.0 * PI) discard;
    }
    float r = length(q);
    float c = 1.0;
    float shade = 1.0;
    if (kind == 0) {
        c = cover(roundBox((v_uv - 0.5) * v_size, v_size * 0.5, v_shape.y));
    } else if (kind == 1) {
        c = cover(r - 1.0);
    } else if (kind == 2) {
        c = cover(abs(r - 0.85) - 0.15);
    } else if (kind == 3) {
        c = cover(r - 1.0);
        shade = r > 0.8 ? 0.78 : (abs(r - 0.66) < 0.04 ? 0.86 : 1.0);
        shade += 0.22 * (1.0 - smoothstep(0.0, 0.45, length(q - vec2(-0.35, 0.35))));
    } else if (kind == 4) {
        float a = atan(q.x, q.y);
        float arcCut = (abs(a) - 0.75 * PI) * r;
        float arc = max(abs(r - 0.9) - 0.1, arcCut);
        float step = 1.5 * PI / 10.0;
        float t = (a + 0.75 * PI) / step;
        float tick = max(max(abs(fract(t + 0.5) - 0.5) * step * r - 0.03, abs(r - 0.7) - 0.07), arcCut - 0.03);
        c = max(cover(arc), cover(tick));
    } else if (kind == 5) {
        // In pixels, so the tip stays sharp and the heel round at any size.
        vec2 p = (v_uv - vec2(0.5, 0.0)) * v_size;
        float heel = v_size.x * 0.5;
        float t = clamp((p.y - heel) / max(v_size.y - heel, 1.0), 0.0, 1.0);
        float blade = max(abs(p.x) - heel * 0.8 * (1.0 - t), max(heel - p.y, p.y - v_size.y));
        c = cover(min(blade, length(p - vec2(0.0, heel)) - heel));
    } else if (kind == 6) {
        c = cover(star5(q + vec2(0.0, 0.05), 0.95, 0.45));
    } else if (kind == 7) {
        float shaft = max(abs(q.x) - 0.32, max(-1.0 - q.y, q.y - 0.05));
        float head = max((abs(q.x) - (1.0 - q.y) / 0.95) * 0.69, max(0.05 - q.y, q.y - 1.0));
        c = cover(min(shaft, head));
    } else if (kind == 9) {
        c = cover(abs(r - 0.95) - 0.05);
    }
    float a = v_color.a * c;
    o_color = vec4(v_color.rgb * shade * a, a);
}
)";

// Clamps before scaling, so a colour outside 0 to 1 saturates instead of wrapping in the byte. It
// rounds to nearest: 0.5 gives 127.5, stored as 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Alpha is multiplied too, so a tint with zero alpha hides the image.
engine::Color Multiply(engine::Color p, engine::Color q) { return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a}; }

// Outline edge in atlas units (0.5 is the glyph edge) and its darkness.
constexpr float kOutlineEdge = 0.32f;
// Both go to the shader as u_outline. Atlas samples between 0.32 and 0.5 form the outline, where
// the text colour is scaled to 18 percent and coverage stops at 85 percent.
constexpr float kOutlineShade = 0.18f;

}  // namespace

// Needs the GL context current. Names still at 0 are ignored by the delete calls, so a pass that
// was never started can be destroyed.
UiPass::~UiPass() {
    glDeleteTextures(1, &atlas_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

// Keeps the font pointer for later Draw calls, so the font must outlive its use here.
void UiPass::Start(const Font* font) {
    font_ = font;
    pending_ = PendingProgram("ui", kVertex, kFragment);

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // Rows of the one-byte atlas are tightly packed. With the default alignment of 4, GL would
    // expect a 510-pixel row to take 512 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Without a font a single texel stands in, so the shader's sampler still has a complete
    // texture bound.
    const std::uint8_t blank = 0;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font ? font->atlasWidth() : 1, font ? font->atlasHeight() : 1, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font ? font->atlas().data() : &blank);
    // There are no mipmaps, and the default minifying filter would need them for the texture to be
    // complete. Linear sampling also keeps the glyph distances smooth between texels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // The index pattern is the same for every batch, so it is built once. 8192 quads use 32768
    // vertices, whose highest index, 32767, fits 16 bits; raising kMaxQuads beyond 16384 would
    // not.
    const std::vector<std::uint16_t> indices = QuadIndices(kMaxQuads);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    // The vertex array must be bound first, because it records the index buffer binding and the
    // attribute setup that follow. Draw then only has to bind vao_.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    // Each glVertexAttribPointer call below captures the buffer bound at that moment, so this
    // binding has to come before them.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Reserves room for a full batch without filling it; Flush overwrites it from the start.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kMaxQuads * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised bytes arrive in the shader as floats from 0 to 1, which undoes the scaling in
    // Byte.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, rgba)));
    glEnableVertexAttribArray(3);
    // One pointer reads shape, radius, fill and method as the four parts of a_shape, so these
    // fields must stay adjacent and in this order in Vertex. The same goes for width and height
    // below.
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, width)));
    glBindVertexArray(0);

    vertices_.reserve(static_cast<std::size_t>(kMaxQuads) * 4);
    // Scratch space shared by the text calls; its size is the glyph capacity handed to LayoutText.
    glyphs_.resize(2048);
}

// Uniform locations exist only in a linked program, so they are looked up here and not in Start.
bool UiPass::FinishShaders(std::string& error) {
    program_ = pending_.Finish(error);
    if (!program_) return false;
    uCanvas_ = glGetUniformLocation(program_, "u_canvas");
    uAtlas_ = glGetUniformLocation(program_, "u_atlas");
    uOutline_ = glGetUniformLocation(program_, "u_outline");
    return true;
}

// Draw looks sprites up every frame, so names already reported are remembered and each is logged
// once.
void UiPass::WarnUnknownSprite(const std::string& name) {
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return;
    warned_.push_back(name);
    engine::Log::Warning("ui: no sprite named '" + name + "'; drawing a plain panel");
}

// Coordinates in r are the element's own; e.toCanvas places them. The shader rounds shape back to
// an integer and compares it with literal numbers, so those must follow the order of UiShape.
void UiPass::Quad(const UiElement& e, const UiRect& r, float u0, float v0, float u1, float v1, engine::Color color,
                  int shape, float radius, float fill, int method) {
    // Makes room before adding, so a batch never outgrows the buffers. This may draw at once and
    // therefore relies on the program, vertex array and blend state set by Draw.
    if (static_cast<int>(vertices_.size()) >= kMaxQuads * 4) Flush();
    // Corners run round the rectangle from (xMin, yMin), and the us and vs arrays below must keep
    // the same order.
    const engine::Vec2 corners[4] = {{r.xMin, r.yMin}, {r.xMax, r.yMin}, {r.xMax, r.yMax}, {r.xMin, r.yMax}};
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    Vertex v{};
    v.rgba[0] = Byte(color.r), v.rgba[1] = Byte(color.g), v.rgba[2] = Byte(color.b), v.rgba[3] = Byte(color.a);
    v.shape = static_cast<float>(shape);
    v.radius = radius;
    v.fill = fill;
    v.method = static_cast<float>(method);
    // The size is taken before the transform, so the corner radius is measured in the same units
    // as the element's rectangle even when toCanvas scales it.
    v.width = r.width();
    v.height = r.height();
    for (int k = 0; k < 4; ++k) {
        const engine::Vec2 p = e.toCanvas.Apply(corners[k]);
        v.x = p.x, v.y = p.y, v.u = us[k], v.v = vs[k];
        vertices_.push_back(v);
    }
    ++quads_;
}

// Dereferences font_, so callers check it first.
void UiPass::DrawText(const UiElement& e, const UiRect& rect, std::string_view text, float fontSize,
                      engine::TextAlignment alignment, engine::Color color) {
    const TextBlock block =
        LayoutText(*font_, text, fontSize, alignment, rect, glyphs_.data(), static_cast<int>(glyphs_.size()));
    for (int i = 0; i < block.quads; ++i) {
        const GlyphQuad& g = glyphs_[static_cast<std::size_t>(i)];
        // The v coordinates are swapped: the lower canvas edge y0 samples v1 and the upper edge y1
        // samples v0.
        Quad(e, {g.x0, g.y0, g.x1, g.y1}, g.u0, g.v1, g.u1, g.v0, color, static_cast<int>(UiShape::Text), 0, 1, 0);
    }
}

void UiPass::DrawWord(const UiElement& e, std::string_view word, engine::Color color) {
    if (!font_) return;
    // As tall as the rectangle allows, then narrowed until one line fits its width.
    float size = e.rect.height() * 0.72f;
    const UiRect unbounded{e.rect.xMin, e.rect.yMin, e.rect.xMin, e.rect.yMax};
    // A measuring call: the glyph capacity is 0 and only the width is used.
    const float width = LayoutText(*font_, word, size, engine::TextAlignment::Center, unbounded, glyphs_.data(), 0).width;
    // For a 200 by 100 rectangle the size starts at 72. If the word then measures 240, the limit
    // is 192 and the size becomes 72 * 192 / 240 = 57.6. An empty measurement of 0 skips the
    // division.
    if (width > e.rect.width() * 0.96f) size *= e.rect.width() * 0.96f / width;
    const float drop = size * 0.07f;
    const UiRect shadow{e.rect.xMin + drop, e.rect.yMin - drop, e.rect.xMax + drop, e.rect.yMax - drop};
    // The shadow goes first so the word covers it. Its alpha follows the word's, so both fade
    // together.
    DrawText(e, shadow, word, size, engine::TextAlignment::Center, {0.05f, 0.04f, 0.15f, color.a * 0.45f});
    DrawText(e, e.rect, word, size, engine::TextAlignment::Center, color);
}

// The lip is the whole face shape moved down and must be queued before the face, which leaves only
// a strip of it showing. A toggle has no button and gets the unpressed height.
void UiPass::DrawLip(const UiElement& e, engine::Color face, float cornerRadius) {
    const float lip = e.button && e.button->pressed ? UiLayout::kPressedLip : UiLayout::kButtonLip;
    const UiRect r{e.rect.xMin, e.rect.yMin - lip, e.rect.xMax, e.rect.yMax - lip};
    // Blue is darkened less than red and green, so white becomes (0.62, 0.62, 0.68), a slightly
    // cool shade.
    const engine::Color shade{face.r * 0.62f, face.g * 0.62f, face.b * 0.68f, face.a};
    Quad(e, r, 0, 0, 1, 1, shade, static_cast<int>(UiShape::Panel), cornerRadius, 1, 0);
}

int UiPass::Flush() {
    if (vertices_.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    // Four vertices per quad become six indices: 40 vertices are 10 quads and 60 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    // Emptying keeps the reserved capacity, so the next batch starts without allocating.
    vertices_.clear();
    ++draws_;
    return 1;
}

// Sets the GL state it depends on itself, but leaves depth testing and depth writes off and
// blending on; a later pass must set what it needs.
int UiPass::Draw(const UiLayout& layout) {
    quads_ = 0;
    draws_ = 0;
    vertices_.clear();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The shader outputs colour already multiplied by alpha, so the source factor is one; using
    // source alpha here would apply it twice.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uCanvas_, layout.canvas().x, layout.canvas().y);
    glUniform2f(uOutline_, kOutlineEdge, kOutlineShade);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(uAtlas_, 0);
    glBindVertexArray(vao_);

    for (const UiElement& e : layout.elements()) {
        if (const engine::Image* image = e.image) {
            const engine::Color color = Multiply(image->color, e.tint);
            std::string_view word;
            // Word names are tested first, because FindSprite does not know them and would cause a
            // warning.
            if (FindWordSprite(image->sprite, word)) {
                if (color.a > 0) DrawWord(e, word, color);
            } else {
                UiShape shape = UiShape::Panel;
                if (!FindSprite(image->sprite, shape)) WarnUnknownSprite(image->sprite);
                const bool filled = image->fillMethod != engine::FillMethod::None;
                // An image with a fill method and nothing filled is skipped with its lip; without
                // a method, fillAmount is ignored.
                if (color.a > 0 && (!filled || image->fillAmount > 0)) {
                    if ((e.button || e.toggle) && shape == UiShape::Panel) DrawLip(e, color, image->cornerRadius);
                    Quad(e, e.rect, 0, 0, 1, 1, color, static_cast<int>(shape), image->cornerRadius,
                         filled ? std::clamp(image->fillAmount, 0.0f, 1.0f) : 1.0f, static_cast<int>(image->fillMethod));
                }
            }
        }
        // Queued after the image of the same element, so a label lies on top of it.
        if (const engine::Text* text = e.text; text && font_ && text->color.a > 0) {
            DrawText(e, e.rect, text->text, text->fontSize, text->alignment, text->color);
        }
    }
    // Draws the quads left over since the last full batch.
    Flush();
    glBindVertexArray(0);
    return draws_;
}

}  // namespace render

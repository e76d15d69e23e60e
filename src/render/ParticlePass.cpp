/*
 * Draws the simulator's particles as camera-facing quads in one blended draw call. Start hands the
 * shaders to the driver and sets up the buffers, FinishShaders waits for the link and looks up the
 * uniforms, and only then can Draw run. Each Draw rebuilds the corners on the CPU in vertices_,
 * uploads them to the front of the vertex buffer and draws them with the fixed index list made in
 * Start. The capacity chosen in Start bounds the index list, the buffer and the vertices of each
 * frame.
 */
#include "render/ParticlePass.h"

#include "render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {
namespace {

// Corners arrive in world space, already turned to the camera, so this stage only projects them
// and measures the distance to the eye for the fog.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_eye;
out vec2 v_corner;
out vec4 v_color;
out float v_distance;
void main() {
    v_corner = a_corner;
    v_color = a_color;
    v_distance = length(a_position - u_eye);
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// a_corner runs from -1 to 1, so the fade reaches zero on the circle inside the quad and its
// corners stay invisible. The colour is premultiplied, so soft edge and fog scale all four
// channels. With fog from 10 to 30, a particle at 20 keeps half its strength. The max avoids
// dividing by zero when both distances are equal.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 v_corner;
in vec4 v_color;
in float v_distance;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
    float soft = 1.0 - smoothstep(0.55, 1.0, length(v_corner));
    float fog = clamp((v_distance - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    vec4 c = v_color * soft * (1.0 - fog);
    o_color = c;
}
)";

// Out-of-range values are capped before the cast; 0.5 gives 127.5, rounded to 128.
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void ParticlePass::Start(int capacity) {
    // 16-bit indices: four corners per particle.
    capacity_ = std::clamp(capacity, 1, 16383);
    pending_ = PendingProgram("particles", kVertex, kFragment);

    const std::vector<std::uint16_t> indices = QuadIndices(capacity_);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vao_);
    // The vertex array records this binding, so it must be bound first. The GL_ARRAY_BUFFER
    // binding is not recorded itself; each glVertexAttribPointer call captures it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Only reserves the storage; Draw fills it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1 in the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, rgba)));
    glBindVertexArray(0);
    // Room for a full frame, so the push_back calls in Draw do not reallocate.
    vertices_.reserve(static_cast<std::size_t>(capacity_) * 4);
}

bool ParticlePass::FinishShaders(std::string& error) {
    // Call after Start. On failure program_ is 0 and the uniform locations are not looked up.
    program_ = pending_.Finish(error);
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_, "u_viewProj");
    uEye_ = glGetUniformLocation(program_, "u_eye");
    uFogColor_ = glGetUniformLocation(program_, "u_fogColor");
    uFog_ = glGetUniformLocation(program_, "u_fog");
    return true;
}

// Returns the number of draw calls made, 0 or 1.
int ParticlePass::Draw(const ParticleSimulator& simulator, const CameraView& camera, const WorldStyle& style) {
    using engine::Vec3;
    vertices_.clear();
    const Vec3 right = camera.rotation.Rotate({1, 0, 0});
    const Vec3 up = camera.rotation.Rotate({0, 1, 0});
    const Vec3 forward = camera.rotation.Rotate({0, 0, 1});
    for (const Particle& p : simulator.particles()) {
        // Particles past the capacity are left out, the last in the simulator's list first.
        if (static_cast<int>(vertices_.size()) >= capacity_ * 4) break;
        const engine::ParticleEffect& e = simulator.effects().at(p.effect);
        // Runs from 0 at birth to 1 at the end of life; a lifetime of 0 counts as ended and avoids
        // the division.
        const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        const float half = 0.5f * (e.startSize + (e.endSize - e.startSize) * t);
        const engine::Color c = p.startColor;
        // Each channel's factor moves from 1 to its endColor value: an end alpha of 0 gives 0.75 a
        // quarter of the way through.
        const float r = c.r * (1 + (e.endColor.r - 1) * t), g = c.g * (1 + (e.endColor.g - 1) * t),
                    b = c.b * (1 + (e.endColor.b - 1) * t), a = c.a * (1 + (e.endColor.a - 1) * t);
        // Premultiplied; a glowing particle adds light and hides nothing (alpha 0).
        const Vertex proto{0, 0, 0, 0, 0, {Byte(r * a), Byte(g * a), Byte(b * a), e.additive ? std::uint8_t{0} : Byte(a)}};
        Vec3 axisX = right * half, axisY = up * half;
        if (e.stretch > 0) {
            // Along the motion as seen from the eye, as long as the distance covered.
            const Vec3 along = p.velocity - forward * Vec3::Dot(p.velocity, forward);
            const float length = along.Length();
            // Motion straight towards or away from the eye has no direction on screen, so the quad
            // stays square.
            if (length > 1e-4f) {
                const Vec3 dir = along * (1.0f / length);
                // At 10 m/s with stretch 0.1 and half 0.25 this is 0.25 + 0.5, a streak 1.5 m
                // long: the size plus the metre travelled.
                axisX = dir * (half + 0.5f * length * e.stretch);
                const Vec3 side = Vec3::Cross(forward, dir);
                axisY = side * half;
            }
        }
        const Vec3 corners[4] = {p.position - axisX - axisY, p.position + axisX - axisY, p.position + axisX + axisY,
                                 p.position - axisX + axisY};
        // The corners go round the quad in the order that QuadIndices cuts into two triangles.
        const float cu[4] = {-1, 1, 1, -1}, cv[4] = {-1, -1, 1, 1};
        for (int k = 0; k < 4; ++k) {
            Vertex v = proto;
            v.x = corners[k].x, v.y = corners[k].y, v.z = corners[k].z;
            v.u = cu[k], v.v = cv[k];
            vertices_.push_back(v);
        }
    }
    // Leaves before any GL state is changed.
    if (vertices_.empty()) return 0;

    glEnable(GL_DEPTH_TEST);
    // Solid surfaces still hide particles, but particles do not hide one another. They blend in
    // the simulator's order, as nothing here sorts them.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // For premultiplied colour: with alpha 0 the background stays whole and the light is added, so
    // glowing and covering particles share one draw call.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, camera.viewProjection.m);
    glUniform3f(uEye_, camera.position.x, camera.position.y, camera.position.z);
    glUniform3f(uFogColor_, style.skyHorizon.r, style.skyHorizon.g, style.skyHorizon.b);
    glUniform2f(uFog_, style.fogStart, style.fogEnd);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data());
    // Four vertices become six indices: 3 particles give 12 vertices and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertices_.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    glBindVertexArray(0);
    // The mask also governs glClear, so leaving it off would keep the next depth clear from
    // working. Blending and the depth test stay enabled.
    glDepthMask(GL_TRUE);
    return 1;
}

}  // namespace render

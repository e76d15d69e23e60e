// Draws the simulated particles as camera-facing billboards (streaks are
// stretched along their motion) in one draw call, soft-edged, fogged,
// premultiplied so glowing and covering particles share the batch.
#pragma once

#include "render/Camera.h"
#include "render/Gl.h"
#include "render/ParticleSimulator.h"
#include "render/WorldStyle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace render {

class ParticlePass {
public:
    ParticlePass() = default;
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    /// Starts building the shader and makes the buffers for `capacity` particles.
    void Start(int capacity);
    /// Waits for the shader; false with `error` when it failed.
    bool FinishShaders(std::string& error);
    /// Returns the draw calls made (0 or 1).
    int Draw(const ParticleSimulator& simulator, const CameraView& camera, const WorldStyle& style);

private:
    struct Vertex {
        float x, y, z;
        float u, v;
        std::uint8_t rgba[4];
    };
    PendingProgram pending_;
    GLuint program_ = 0, vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    GLint uViewProj_ = -1, uEye_ = -1, uFogColor_ = -1, uFog_ = -1;
    int capacity_ = 0;
    std::vector<Vertex> vertices_;
};

}  // namespace render

// The 3D pass: a sky gradient, then every active MeshRenderer as an
// instance of its unit shape (one instanced draw per shape), flat shaded
// with one directional light, ambient and distance fog.
#pragma once

#include "render/Camera.h"
#include "render/Gl.h"
#include "render/WorldStyle.h"

#include "engine/MeshRenderer.h"
#include "engine/Scene.h"

#include <string>
#include <vector>

namespace render {

class WorldPass {
public:
    WorldPass() = default;
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    /// Starts building the shaders and makes the static shape meshes.
    void Start();
    /// Waits for the shaders; false with `error` naming the one that failed.
    bool FinishShaders(std::string& error);
    /// Collects the scene's meshes. Call before Draw.
    void Collect(const engine::Scene& scene);
    /// Draws the sky and the collected meshes; returns the draw calls made.
    int Draw(const CameraView& camera, const WorldStyle& style);

    [[nodiscard]] int meshCount() const { return static_cast<int>(instances_.size()); }

private:
    struct Instance {
        float model[16];
        float color[4];
        float unlit;
        int shape;
    };

    PendingProgram pendingWorld_, pendingSky_;
    GLuint program_ = 0, skyProgram_ = 0;
    GLuint vao_ = 0, shapeBuffer_ = 0, instanceBuffer_ = 0, skyVao_ = 0;
    GLint uViewProj_ = -1, uEye_ = -1, uLightDir_ = -1, uLightColor_ = -1, uAmbient_ = -1, uFogColor_ = -1,
          uFog_ = -1;
    GLint uSkyInvViewProj_ = -1, uSkyZenith_ = -1, uSkyHorizon_ = -1;
    GLint shapeFirst_[5] = {}, shapeCount_[5] = {};
    std::size_t instanceCapacity_ = 0;
    std::vector<Instance> instances_;
    std::vector<Instance> sorted_;
};

}  // namespace render

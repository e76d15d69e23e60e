/*
 * Draws a sky gradient and then the scene's meshes, using one instanced draw per shape present.
 * Start builds the shared shape buffer and begins two shader builds, and FinishShaders must
 * succeed before Draw. Collect flattens the scene's mesh parts into instances_; Draw sorts them by
 * shape, uploads them and draws each run. The collected list stays until the next Collect, so Draw
 * shows the scene as it was at that call.
 */
#include "render/WorldPass.h"

#include "render/Meshes.h"

#include "engine/GameObject.h"

#include <cmath>
#include <cstddef>

namespace render {
namespace {

// The model matrix arrives as four columns in locations 1 to 4, since an attribute holds at most
// four floats. The locations must match those in Start and Draw.
const char* kWorldVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_model0;
layout(location = 2) in vec4 a_model1;
layout(location = 3) in vec4 a_model2;
layout(location = 4) in vec4 a_model3;
layout(location = 5) in vec4 a_color;
layout(location = 6) in float a_unlit;
uniform mat4 u_viewProj;
uniform vec3 u_eye;
out vec3 v_fromEye;
out vec4 v_color;
out float v_unlit;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    // Relative to the eye, so face normals stay precise far down the road.
    v_fromEye = world.xyz - u_eye;
    v_color = a_color;
    v_unlit = a_unlit;
    gl_Position = u_viewProj * world;
}
)";

// The normal comes from screen derivatives of the position, so meshes carry no normals and look
// faceted. Turning it towards the eye makes lighting independent of triangle winding. Unlit parts
// skip the light but not the fog: with fog from 50 to 150, a point 100 away is half fogged. The
// output alpha is 1, so a part's alpha has no effect.
const char* kWorldFragment = R"(#version 300 es
precision highp float;
in vec3 v_fromEye;
in vec4 v_color;
in float v_unlit;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_fogColor;
uniform vec2 u_fog;
out vec4 o_color;
void main() {
    vec3 n = normalize(cross(dFdx(v_fromEye), dFdy(v_fromEye)));
    if (dot(n, v_fromEye) > 0.0) n = -n;  // the face the eye sees
    float diffuse = max(dot(n, -u_lightDir), 0.0);
    vec3 lit = v_color.rgb * (u_ambient + diffuse * u_lightColor);
    vec3 rgb = mix(lit, v_color.rgb, v_unlit);
    float fog = clamp((length(v_fromEye) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    o_color = vec4(mix(rgb, u_fogColor, fog), 1.0);
}
)";

// Needs no vertex buffer: IDs 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle that
// covers the whole screen.
const char* kSkyVertex = R"(#version 300 es
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec2 v_ndc;
uniform mat4 u_invViewProj;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
out vec4 o_color;
void main() {
    vec4 near = u_invViewProj * vec4(v_ndc, -1.0, 1.0);
    vec4 far = u_invViewProj * vec4(v_ndc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = clamp(dir.y / 0.6, 0.0, 1.0);
    o_color = vec4(mix(u_horizon, u_zenith, sqrt(up)), 1.0);
}
)";

/// Inverse of a projective matrix by cofactors; identity when singular.
Mat4 Inverse(const Mat4& a) {
    // The formula holds for row or column order alike, because the inverse of a transposed matrix
    // is the transposed inverse.
    const float* m = a.m;
    float inv[16];
    // inv first receives the adjugate, that is the transposed cofactors, not yet divided by the
    // determinant.
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] + m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] + m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] + m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] - m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] + m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] - m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] + m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] - m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands the determinant along the first four elements, reusing cofactors already computed
    // above.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Mat4 r;
    // Dividing by a determinant this close to zero would fill the result with infinities or NaN.
    if (std::fabs(det) < 1e-20f) return r;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

// Alpha is dropped. glUniform writes to the program in use, so the matching glUseProgram must come
// first.
void SetColor(GLint location, engine::Color c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace

// Needs the GL context current; deleting a name of 0 does nothing.
WorldPass::~WorldPass() {
    glDeleteBuffers(1, &shapeBuffer_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteProgram(program_);
    glDeleteProgram(skyProgram_);
}

void WorldPass::Start() {
    pendingWorld_ = PendingProgram("world", kWorldVertex, kWorldFragment);
    pendingSky_ = PendingProgram("sky", kSkyVertex, kSkyFragment);

    std::vector<engine::Vec3> vertices;
    // Packs the shapes one after another into a single buffer and records where each begins and
    // how long it is. If shape 0 has 36 vertices, shape 1 starts at 36. The loop index is cast to
    // MeshShape, so this order must agree with ShapeIndex, which Collect uses.
    for (int s = 0; s < kShapeCount; ++s) {
        shapeFirst_[s] = static_cast<GLint>(vertices.size());
        AppendShape(static_cast<engine::MeshShape>(s), vertices);
        shapeCount_[s] = static_cast<GLint>(vertices.size()) - shapeFirst_[s];
    }
    glGenVertexArrays(1, &vao_);
    // The sky gets a vertex array with no attributes enabled, which keeps the mesh attributes out
    // of its draw.
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &shapeBuffer_);
    glGenBuffers(1, &instanceBuffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, shapeBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(engine::Vec3)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vec3), nullptr);
    // Attribute pointers capture the bound buffer, so location 0 reads the shapes and the
    // locations below read the instances.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Each matrix column takes its own location, 16 bytes after the previous one, so column 2
    // starts 32 bytes into the model. A divisor of 1 advances it once per instance instead of once
    // per vertex.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offsetof(Instance, model) + i * 4 * sizeof(float)));
        glVertexAttribDivisor(1 + i, 1);
    }
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(offsetof(Instance, color)));
    glVertexAttribDivisor(5, 1);
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<const void*>(offsetof(Instance, unlit)));
    glVertexAttribDivisor(6, 1);
    glBindVertexArray(0);

    // Room for a usual amount of parts up front; both vectors grow beyond it when needed.
    instances_.reserve(4096);
    sorted_.reserve(4096);
}

// The world program is finished first, and a sky failure also returns false. Uniforms are looked
// up only once both have linked.
bool WorldPass::FinishShaders(std::string& error) {
    program_ = pendingWorld_.Finish(error);
    if (!program_) return false;
    skyProgram_ = pendingSky_.Finish(error);
    if (!skyProgram_) return false;
    uViewProj_ = glGetUniformLocation(program_, "u_viewProj");
    uEye_ = glGetUniformLocation(program_, "u_eye");
    uLightDir_ = glGetUniformLocation(program_, "u_lightDir");
    uLightColor_ = glGetUniformLocation(program_, "u_lightColor");
    uAmbient_ = glGetUniformLocation(program_, "u_ambient");
    uFogColor_ = glGetUniformLocation(program_, "u_fogColor");
    uFog_ = glGetUniformLocation(program_, "u_fog");
    uSkyInvViewProj_ = glGetUniformLocation(skyProgram_, "u_invViewProj");
    uSkyZenith_ = glGetUniformLocation(skyProgram_, "u_zenith");
    uSkyHorizon_ = glGetUniformLocation(skyProgram_, "u_horizon");
    return true;
}

// Must run before Draw for scene changes to show, since Draw reads only instances_.
void WorldPass::Collect(const engine::Scene& scene) {
    instances_.clear();
    for (const auto& object : scene.objects()) {
        if (object->destroyed()) continue;
        // The active check and the matrix wait for the first enabled mesh, so objects without one
        // cost little. Further meshes on the same object reuse both.
        bool checkedActive = false;
        Mat4 objectMatrix;
        for (const auto& component : object->components()) {
            const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(component.get());
            if (!mesh || !mesh->enabled()) continue;
            if (!checkedActive) {
                // Activity belongs to the object, so the break leaves its remaining components
                // too.
                if (!object->activeInHierarchy()) break;
                const engine::Transform& t = object->transform();
                objectMatrix = Mat4::Trs(t.position(), t.rotation(), t.lossyScale());
                checkedActive = true;
            }
            for (const engine::MeshPart& part : mesh->parts) {
                // The right-hand matrix applies first: the part is sized and offset within the
                // object, then the object's own transform places it in the world.
                const Mat4 model = objectMatrix * Mat4::Trs(part.offset, {}, part.size);
                Instance instance;
                std::copy(model.m, model.m + 16, instance.model);
                instance.color[0] = part.color.r;
                instance.color[1] = part.color.g;
                instance.color[2] = part.color.b;
                instance.color[3] = part.color.a;
                // A float, since the shader uses it as the weight between lit and plain colour.
                instance.unlit = mesh->unlit ? 1.0f : 0.0f;
                instance.shape = ShapeIndex(part.shape);
                // Draw uses shape as an array index without checking it, so values outside 0 to
                // kShapeCount - 1 must be dropped here.
                if (instance.shape < 0 || instance.shape >= kShapeCount) continue;
                instances_.push_back(instance);
            }
        }
    }
}

// Returns the number of draw calls: one for the sky plus one for each shape that has instances.
int WorldPass::Draw(const CameraView& camera, const WorldStyle& style) {
    int draws = 0;
    glDisable(GL_BLEND);
    // The sky neither tests nor writes depth, so whatever is drawn afterwards covers it.
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(skyProgram_);
    // Lets the sky shader turn screen points back into world rays for this camera.
    const Mat4 inverse = Inverse(camera.viewProjection);
    glUniformMatrix4fv(uSkyInvViewProj_, 1, GL_FALSE, inverse.m);
    SetColor(uSkyZenith_, style.skyZenith);
    SetColor(uSkyHorizon_, style.skyHorizon);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++draws;

    // With no instances the world program and the upload are skipped, and only the sky is counted.
    if (instances_.empty()) {
        glBindVertexArray(0);
        return draws;
    }
    // Group by shape (counting sort into a reused buffer) for one draw each.
    int counts[kShapeCount] = {}, starts[kShapeCount] = {};
    for (const Instance& i : instances_) ++counts[i.shape];
    // Each start is the sum of the counts before it: counts 3, 0, 2 give starts 0, 3, 3.
    for (int s = 1; s < kShapeCount; ++s) starts[s] = starts[s - 1] + counts[s - 1];
    sorted_.resize(instances_.size());
    // A separate cursor per shape, because starts must keep its values for the buffer offsets
    // further down.
    int next[kShapeCount];
    std::copy(starts, starts + kShapeCount, next);
    // Instances of the same shape keep the order in which Collect found them.
    for (const Instance& i : instances_) sorted_[static_cast<std::size_t>(next[i.shape]++)] = i;

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto bytes = static_cast<GLsizeiptr>(sorted_.size() * sizeof(Instance));
    // Reallocates only when the data outgrows the buffer, and then to the vector's capacity and
    // not its size, so a slowly growing scene does not reallocate every frame.
    if (sorted_.size() > instanceCapacity_) {
        instanceCapacity_ = sorted_.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sorted_.data());

    // Undoes the sky's settings. Depth writes must be on again, or meshes would cover each other
    // in draw order.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, camera.viewProjection.m);
    glUniform3f(uEye_, camera.position.x, camera.position.y, camera.position.z);
    // The shader's diffuse term needs a unit vector: (0, -2, 0) becomes (0, -1, 0). A zero vector
    // cannot be normalised, so light then falls straight down. The vector points the way the light
    // travels, and the shader negates it.
    engine::Vec3 light = style.lightDirection;
    const float length = light.Length();
    light = length > 0 ? light * (1.0f / length) : engine::Vec3{0, -1, 0};
    glUniform3f(uLightDir_, light.x, light.y, light.z);
    SetColor(uLightColor_, style.lightColor);
    SetColor(uAmbient_, style.ambient);
    // Fog takes the horizon colour, so distant meshes fade into the lower sky.
    SetColor(uFogColor_, style.skyHorizon);
    glUniform2f(uFog_, style.fogStart, style.fogEnd);
    glBindVertexArray(vao_);
    for (int s = 0; s < kShapeCount; ++s) {
        if (counts[s] == 0) continue;
        // Point the per-instance attributes at this shape's run of instances.
        const std::size_t base = static_cast<std::size_t>(starts[s]) * sizeof(Instance);
        // OpenGL ES 3.0 draws have no first-instance argument, so the offsets are moved instead.
        // These calls rely on instanceBuffer_ still being bound from the upload; binding a vertex
        // array does not change that.
        for (GLuint i = 0; i < 4; ++i) {
            glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(base + offsetof(Instance, model) + i * 4 * sizeof(float)));
        }
        glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
        glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(base + offsetof(Instance, unlit)));
        // The first two numbers pick the shape's vertices in the shared buffer, and the last
        // repeats them for its instances. Divisors and enabled attributes persist in vao_ from
        // Start.
        glDrawArraysInstanced(GL_TRIANGLES, shapeFirst_[s], shapeCount_[s], counts[s]);
        ++draws;
    }
    glBindVertexArray(0);
    return draws;
}

}  // namespace render

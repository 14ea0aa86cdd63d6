#include "engine/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_settings.h"
#include "engine/render/renderer_gl.h"
#include "engine/render/screenshot_command.h"
#include "engine/render/window.h"
#include "engine/scene/engine.h"

namespace eng {
namespace {

// Mesa's CPU rasterisers name themselves in the renderer string.
bool isSoftwareRasteriser() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    const std::string n = name;
    for (const char* s : {"llvmpipe", "softpipe", "swrast"})
        if (n.find(s) != std::string::npos) return true;
    return false;
}

}  // namespace

Renderer::Renderer(Window& window, RendererOptions options) : window_(window), options_(options) {
    if (Engine* e = Engine::current()) registerScreenshotCommand(e->automation());
}

Renderer::~Renderer() = default;

const char* Renderer::passName(Pass p) {
    static const char* const names[PassCount] = {"gather", "shadow", "opaque", "particles", "ui", "present"};
    return p < PassCount ? names[p] : "?";
}

bool Renderer::prepare() {
    if (!failure_.empty()) return false;
    if (!gl_) {
        gl_ = std::make_unique<Gl>();
        gl_->lampsPerDraw = options_.lampsPerDraw;
        if (!gl_->init(window_.shaderPreamble(), options_.shadowMapSize, failure_)) {
            log("Renderer: cannot draw: " + failure_);
            return false;
        }
        int handOver = options_.handOverTriangles;
        if (handOver < 0) handOver = isSoftwareRasteriser() ? kSoftwareHandOverTriangles : 0;
        gl_->handOverTriangles = size_t(handOver);
        gl_->hideHidden = options_.hideHidden;
    }
    return true;
}

bool Renderer::capture(CpuImage& out) {
    if (!gl_ || framesDrawn_ == 0 || !failure_.empty()) return false;
    // The window's back buffer is gone once presented, so the frame is drawn again, off screen;
    // nothing has changed since the last one, and it does not count as a frame of its own.
    Gl& g = *gl_;
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (!g.ensureFrame(w, h, failure_)) {
        log("Renderer: cannot capture: " + failure_);
        return false;
    }
    const Stats frameStats = stats_;
    drawFrame(g.frameFbo, w, h);
    stats_ = frameStats;
    std::vector<uint8_t> raw(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.frameFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.width = w;
    out.height = h;
    out.channels = 4;
    out.pixels.resize(raw.size());
    const size_t row = size_t(w) * 4;
    // GL rows run bottom to top; images here run top to bottom.
    for (int y = 0; y < h; ++y) std::memcpy(&out.pixels[size_t(y) * row], &raw[size_t(h - 1 - y) * row], row);
    return true;
}

void Renderer::render() {
    if (!prepare()) return;
    // From the third frame on, so the first frames after launch stay as quick as they were; the
    // drawing steps again when the picture quality has changed what the view is drawn into.
    if (framesDrawn_ >= 2 && !Camera::current()) {
        Gl& g = *gl_;
        const RenderQuality q = RenderQuality::current();
        if (g.warmStep > 2 && (q.shadows != g.warmedFor.shadows || q.renderScale != g.warmedFor.renderScale ||
                               q.viewPixels != g.warmedFor.viewPixels))
            g.warmStep = 2;
        g.warmedFor = q;
        if (g.warmStep < Gl::kWarmSteps && !g.warmUp(window_.drawableWidth(), window_.drawableHeight()))
            g.warmStep = Gl::kWarmSteps;
    }
    // Straight into the window's back buffer: no off-screen copy to pay for every frame.
    drawFrame(0, window_.drawableWidth(), window_.drawableHeight());
    ++framesDrawn_;
    if (framesDrawn_ == 1) {
        // Finished, not just queued, so the start-up benchmark reads a true time off this line.
        glFinish();
        log("Renderer: first frame drawn");
    } else if (framesDrawn_ == 2) {
        // Built now, once the first frame is out, so that the first level's load does not wait
        // for them either.
        gl_->buildScenePrograms(failure_);
    }
    if (framesDrawn_ % 300 == 0) gl_->resources.collectGarbage();
}

void Renderer::drawFrame(unsigned target, int fw, int fh) {
    Gl& g = *gl_;
    stats_ = {};
    Camera* cam = Camera::current();
    lastCamera_.reset(cam);
    auto lapStart = std::chrono::steady_clock::now();
    auto lap = [&](Pass p) {
        if (!options_.timePasses) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        stats_.passMs[p] = std::chrono::duration<double, std::milli>(now - lapStart).count();
        lapStart = now;
    };

    if (cam && !g.buildScenePrograms(failure_)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, fw, fh);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    if (!cam) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        // Below full quality the 3D view goes to a smaller frame first.
        const RenderQuality quality = RenderQuality::current();
        const glm::ivec2 view = quality.viewSize(fw, fh);
        int sw = fw, sh = fh;
        GLuint sceneTarget = target;
        if (view != glm::ivec2(fw, fh)) {
            sw = view.x;
            sh = view.y;
            std::string error;
            if (g.ensureTarget(g.sceneFbo, g.sceneColor, g.sceneDepth, g.sceneW, g.sceneH, sw, sh, error)) {
                sceneTarget = g.sceneFbo;
            } else {
                sw = fw;
                sh = fh;
            }
            glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget);
            glViewport(0, 0, sw, sh);
        }
        stats_.sceneWidth = sw;
        stats_.sceneHeight = sh;
        FrameView f;
        f.target = sceneTarget;
        f.width = sw;
        f.height = sh;
        f.shadowsAllowed = quality.shadows;
        f.frame = framesDrawn_ + 1;
        f.camera = cam;
        f.look = RenderSettings::current();
        f.view = cam->viewMatrix();
        f.projection = cam->projectionMatrix();
        f.viewProjection = f.projection * f.view;
        f.cameraPos = cam->transform().position();
        f.cameraForward = cam->transform().forward();
        f.frustum = Frustum(f.viewProjection);
        g.gather(f);
        lap(Gather);
        g.shadowPass(f, stats_);
        lap(Shadow);
        g.opaquePass(f, stats_);
        lap(Opaque);
        g.particlePass(f, stats_);
        lap(Particles);
        if (sceneTarget != target) {
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, fw, fh);
            g.stretchView(g.sceneColor, fw, fh);
        }
    }
    g.uiPass(fw, fh, stats_);
    lap(Ui);
    g.present();
    lap(Present);
}

}  // namespace eng

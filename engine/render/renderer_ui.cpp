/*
 * Draws flat geometry in window pixels: the UI's batches, and a rendered view stretched over the
 * window. Both go through the same vertex array, buffer and program, and each upload replaces the
 * buffer's contents, so neither may count on what the other left there. The UI list comes from the
 * installed source or, without one, from the frame's own list, and its batches are drawn in list
 * order, later ones on top.
 */
#include "engine/render/renderer_gl.h"
#include "engine/render/ui_frame.h"

namespace eng {

// A function-local static is built on first use, so a source can be set even during static
// initialisation.
std::function<const UiDrawList&()>& uiSource() {
    static std::function<const UiDrawList&()> source;
    return source;
}

void Renderer::setUiSource(std::function<const UiDrawList&()> source) { uiSource() = std::move(source); }

// The UI draw list in window pixels over everything.
void Renderer::Gl::uiPass(int width, int height, Renderer::Stats& stats) {
    // The list is held by reference and walked three times, so it must stay alive and unchanged
    // until the pass ends.
    const UiDrawList& list = uiSource() ? uiSource()() : frameUiDrawList();
    size_t total = 0;
    for (const UiBatch& b : list.batches) total += b.vertices.size();
    if (total == 0) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one: 0.5 drawn over an opaque 1 stays 1, where
    // GL_SRC_ALPHA would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(total * sizeof(UiVertex)), nullptr, GL_STREAM_DRAW);
    size_t offset = 0;
    for (const UiBatch& b : list.batches) {
        if (b.vertices.empty()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset * sizeof(UiVertex)),
                        GLsizeiptr(b.vertices.size() * sizeof(UiVertex)), b.vertices.data());
        offset += b.vertices.size();
    }
    ui.use();
    ui.set("uScreenSize", glm::vec2(float(width), float(height)));
    ui.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    // This walk must skip the same batches as the upload: with 6 and 12 vertices, the second
    // starts at 6 in both.
    offset = 0;
    for (const UiBatch& b : list.batches) {
        if (b.vertices.empty()) continue;
        const GLuint tex = b.texture ? resources.texture(b.texture, false) : 0;
        ui.set("uMode", tex == 0 ? 0 : (b.alphaOnly ? 2 : 1));
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, GLint(offset), GLsizei(b.vertices.size()));
        offset += b.vertices.size();
        ++stats.drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void Renderer::Gl::stretchView(GLuint texture, int width, int height) {
    const float w = float(width), h = float(height);
    const glm::vec4 white(1.0f);
    // The view's texture has its first row at the bottom; the UI's pixels count from the top.
    const UiVertex v[6] = {{{0, 0}, {0, 1}, white}, {{w, 0}, {1, 1}, white}, {{w, h}, {1, 0}, white},
                           {{0, 0}, {0, 1}, white}, {{w, h}, {1, 0}, white}, {{0, h}, {0, 0}, white}};
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The view replaces what is in the window whatever its alpha. The texture must not belong to
    // the framebuffer being drawn into.
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    ui.use();
    ui.set("uScreenSize", glm::vec2(w, h));
    ui.set("uTexture", 0);
    ui.set("uMode", 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

// Leaves the default framebuffer bound; the app presents the back buffer with Window::swap().
void Renderer::Gl::present() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

}  // namespace eng

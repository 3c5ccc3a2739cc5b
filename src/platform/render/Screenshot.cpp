/*
 * Copies the window's back buffer into RGBA rows stored from the top and writes them as PNG files.
 * A save made while the window reports a pending frame reads it at once; any other save queues its
 * path, and WritePendingScreenshots empties that queue, so it has to run once the frame is drawn
 * and before the back buffer is given up.
 */
#include "platform/render/Screenshot.h"

#include "platform/engine/Debug.h"
#include "platform/render/GlResources.h"
#include "platform/render/Window.h"

#include <stb_image_write.h>

#include <cstring>

namespace render
{

namespace
{
std::vector<std::string>& Pending()
{
    static std::vector<std::string> paths;
    return paths;
}

bool ReadBackBuffer(int& width, int& height, std::vector<uint8_t>& rgba)
{
    Window* w = Window::current();
    if (!w) return false;
    width = w->drawableWidth();
    height = w->drawableHeight();
    if (width <= 0 || height <= 0) return false;
    // Widening to size_t before multiplying keeps the byte count out of int arithmetic.
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads from the bottom row up; pictures are stored from the top.
    rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // With a height of 3, picture row 0 comes from GL row 2, row 1 from row 1 and row 2 from row
    // 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&rgba[y * stride], &rows[(height - 1 - y) * stride], stride);
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the window is opaque whatever alpha the last draw left
    return true;
}

bool Write(const std::string& path)
{
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    if (!ReadBackBuffer(w, h, px)) return false;
    if (!stbi_write_png(path.c_str(), w, h, 4, px.data(), w * 4))
    {
        engine::Debug::LogError("screenshot: cannot write " + path);
        return false;
    }
    engine::Debug::Log("screenshot: " + path);
    return true;
}
} // namespace

// Unlike save, this never queues: with no frame pending it returns false and leaves the outputs
// untouched.
bool Screenshot::capture(int& width, int& height, std::vector<uint8_t>& rgba)
{
    Window* w = Window::current();
    if (!w || !w->framePending()) return false;
    return ReadBackBuffer(width, height, rgba);
}

bool Screenshot::save(const std::string& path)
{
    Window* w = Window::current();
    if (!w)
    {
        engine::Debug::LogWarning("screenshot: no window in a headless run, " + path + " not written");
        return false;
    }
    if (w->framePending()) return Write(path);
    // True here means queued, not written; a later write error shows up only in the log.
    Pending().push_back(path); // asked for during a frame: taken once this frame is drawn
    return true;
}

void WritePendingScreenshots()
{
    std::vector<std::string> paths;
    // Swapping empties the queue before any file is written, so a path whose write fails is not
    // tried again.
    paths.swap(Pending());
    for (const std::string& p : paths)
        Write(p);
}

} // namespace render

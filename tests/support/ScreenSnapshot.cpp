/*
 * Reads the bound framebuffer's viewport back from GL and saves it as a PNG, leaving early with an
 * empty text when there is no folder or nothing to read.
 */
#include "support/ScreenSnapshot.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "platform/CCGL.h"
#include "support/GLTestContext.h"
#include "support/ImageFixtures.h"

std::string writeScreenSnapshot(const std::string& name)
{
    const char* folder = std::getenv("BRENNMAR_SNAPSHOTS");
    if (folder == nullptr || folder[0] == '\0') return "";
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    if (width <= 0 || height <= 0) return "";
    GLTestContext::showLastFrame();
    std::vector<fixtures::Rgba> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows must follow each other without padding, because the buffer holds exactly width * height
    // pixels.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows go up from the bottom; PNG rows go down from the top.
    std::vector<fixtures::Rgba> topDown(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        const auto from = bottomUp.begin() + static_cast<long>(row) * width;
        // With a height of 3, row 0 read from GL lands in row 2, row 1 stays and row 2 becomes row
        // 0.
        std::copy(from, from + width, topDown.begin() + static_cast<long>(height - 1 - row) * width);
    }
    const std::string path = std::string(folder) + "/" + name + ".png";
    std::ofstream file(path, std::ios::binary);
    const std::string bytes = fixtures::pngBytes(width, height, topDown, false);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The folder is not created here: if it does not exist, the open fails, the stream tests false
    // and the result is empty.
    return file ? path : "";
}

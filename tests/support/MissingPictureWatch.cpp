/*
 * Collects log lines about missing pictures through the engine's log observer, counting repeats in
 * a list shared by the whole process.
 */
#include "support/MissingPictureWatch.h"

#include <cstring>
#include <mutex>
#include <utility>

#include "core/CCLogObserver.h"

namespace {

std::mutex s_mutex;
// At file scope because the observer is a plain function without an object to reach.
std::vector<std::pair<std::string, int>> s_lines;

void keepMissingPicture(const char* text)
{
    // An empty name asks for no picture at all.
    if (std::strstr(text, " is not loaded") == nullptr || std::strstr(text, "  is not loaded") != nullptr) return;
    std::lock_guard<std::mutex> lock(s_mutex);
    for (auto& line : s_lines) {
        if (line.first == text) {
            ++line.second;
            return;
        }
    }
    s_lines.emplace_back(text, 1);
}

}  // namespace

MissingPictureWatch::MissingPictureWatch()
{
    take();
    CCLogSetObserver(keepMissingPicture);
}

MissingPictureWatch::~MissingPictureWatch()
{
    // Unhooked before clearing, so that later lines do not land in the emptied list.
    CCLogSetObserver(nullptr);
    take();
}

std::vector<std::string> MissingPictureWatch::take()
{
    std::lock_guard<std::mutex> lock(s_mutex);
    std::vector<std::string> lines;
    for (const auto& line : s_lines)
        lines.push_back(line.first + (line.second > 1 ? " (" + std::to_string(line.second) + " times)" : ""));
    s_lines.clear();
    return lines;
}

#pragma once

#include <chrono>

// The share of a frame a per-frame loading step may spend: it goes on with the next unit of
// work while time is left, and always does at least one, so the screen keeps drawing its
// progress while the client loads. A budget of 0 gives one unit a frame. Only the question of
// time left reads the real monotonic clock; the screen's own times stay on the engine's clock.
class MIFrameBudget
{
public:
    // What the game's loading screens give: about two thirds of a 60 Hz frame, leaving the rest
    // to drawing.
    static constexpr float kLoadingSeconds = 0.010f;

    explicit MIFrameBudget(float seconds = 0) : m_seconds(seconds) {}

    void setSeconds(float seconds) { m_seconds = seconds; }
    float getSeconds() const { return m_seconds; }

    // At the start of a frame's step.
    void start() { m_start = std::chrono::steady_clock::now(); }
    // After a unit: whether another fits in this frame.
    bool hasTimeLeft() const;

private:
    float m_seconds;
    std::chrono::steady_clock::time_point m_start;
};

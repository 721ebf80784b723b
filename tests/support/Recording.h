#pragma once

#include <string>
#include <vector>

#include "core/CCDirector.h"
#include "core/math/kmGLMatrix.h"

// What happened to a set of nodes, in order, as "name.event".
using EventLog = std::vector<std::string>;

// A node of any kind that writes its lifecycle, drawing and scheduled calls to a shared log.
template <class Base>
class Recording : public Base
{
public:
    Recording(EventLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~Recording() override { record("destroyed"); }

    void onEnter() override
    {
        record("enter");
        Base::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        record("enterDone");
        Base::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override
    {
        record("exitStart");
        Base::onExitTransitionDidStart();
    }
    void onExit() override
    {
        record("exit");
        Base::onExit();
    }
    void cleanup() override
    {
        record("cleanup");
        Base::cleanup();
    }
    void draw() override
    {
        record("draw");
        kmGLGetMatrix(KM_GL_MODELVIEW, &m_drawnWith);
    }

    // A scheduled callback.
    void tick(float dt)
    {
        record("tick");
        m_lastDt = dt;
    }

    void record(const std::string& event) { m_log.push_back(m_name + "." + event); }

    float lastDt() const { return m_lastDt; }
    // The model-view matrix at the last draw.
    const kmMat4& drawnWith() const { return m_drawnWith; }

private:
    EventLog& m_log;
    std::string m_name;
    float m_lastDt = -1.0f;
    kmMat4 m_drawnWith{};
};

// Makes a recording node with one reference owned by the caller.
template <class Base>
Recording<Base>* makeRecording(EventLog& log, const std::string& name)
{
    auto* node = new Recording<Base>(log, name);
    node->init();
    return node;
}

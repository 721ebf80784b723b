#pragma once

#include <vector>

#include "core/CCArray.h"
#include "scene/CCNode.h"

// The children of a node at one moment, each kept alive until the snapshot goes, so a handler
// may remove or add children (its own node included) while a walk runs.
class MIChildSnapshot
{
public:
    explicit MIChildSnapshot(CCNode* node)
    {
        CCArray* children = node->getChildren();
        if (children == nullptr) return;
        m_nodes.reserve(children->count());
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            child->retain();
            m_nodes.push_back(child);
        }
    }
    ~MIChildSnapshot()
    {
        for (CCNode* child : m_nodes) child->release();
    }
    MIChildSnapshot(const MIChildSnapshot&) = delete;
    MIChildSnapshot& operator=(const MIChildSnapshot&) = delete;

    std::vector<CCNode*>::const_iterator begin() const { return m_nodes.begin(); }
    std::vector<CCNode*>::const_iterator end() const { return m_nodes.end(); }

    // The first child implementing I for which call returns true stops the walk.
    template <typename I, typename F>
    bool offer(F call) const
    {
        for (CCNode* child : m_nodes) {
            if (auto* handler = dynamic_cast<I*>(child)) {
                if (call(handler)) return true;
            }
        }
        return false;
    }

    template <typename I, typename F>
    void broadcast(F call) const
    {
        for (CCNode* child : m_nodes) {
            if (auto* handler = dynamic_cast<I*>(child)) call(handler);
        }
    }

private:
    std::vector<CCNode*> m_nodes;
};

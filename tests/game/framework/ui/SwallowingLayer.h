#pragma once

#include "engine.h"

// A layer that takes every touch at a given priority and swallows it.
class SwallowingLayer : public CCLayer
{
public:
    static SwallowingLayer* create(int priority)
    {
        auto* layer = new SwallowingLayer();
        layer->init();
        layer->m_priority = priority;
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override
    {
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, m_priority, true);
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override
    {
        ++began;
        return true;
    }
    int began = 0;

private:
    int m_priority = 0;
};

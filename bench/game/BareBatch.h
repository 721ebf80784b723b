#pragma once

// The baseline of the screen benchmarks: as many sprites as a screen shows, of a given size, in
// one sprite batch node, all moved every frame across the benchmark window.
#include <vector>

class CCNode;
class CCSprite;
class CCSpriteBatchNode;

class BareBatch
{
public:
    // The sprites move across an area of the given size (the benchmark window's by default).
    BareBatch(unsigned int count, float width, float height, int areaWidth = 0, int areaHeight = 0);
    ~BareBatch();
    BareBatch(const BareBatch&) = delete;
    BareBatch& operator=(const BareBatch&) = delete;

    void frame();
    unsigned int count() const { return static_cast<unsigned int>(m_sprites.size()); }

    // Visible sprites under the node, itself included: what a batch is to match.
    static unsigned int visibleSprites(CCNode* node);

private:
    CCSpriteBatchNode* m_batch = nullptr;
    std::vector<CCSprite*> m_sprites;
    unsigned int m_frame = 0;
    int m_areaWidth;
    int m_areaHeight;
};

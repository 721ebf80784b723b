#pragma once

#include <string>
#include <vector>

class CCDictionary;
class CCTexture2D;

// Frames named in the shared sprite frame cache while the fixture lives: squares of one side,
// side by side along the top of the texture. The frames go again with the fixture.
class SpriteSheetFixture
{
public:
    SpriteSheetFixture(const std::vector<std::string>& names, int side, CCTexture2D* texture);
    ~SpriteSheetFixture();
    SpriteSheetFixture(const SpriteSheetFixture&) = delete;
    SpriteSheetFixture& operator=(const SpriteSheetFixture&) = delete;

private:
    CCDictionary* m_sheet;
};

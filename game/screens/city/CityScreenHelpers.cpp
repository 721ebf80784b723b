/*
 * Gives the city's popups shared building blocks: a row for one figure, full-size placing of a
 * layer, and the declaration of the troop images.
 */
#include "screens/city/CityScreenHelpers.h"

#include "core/CCArray.h"
#include "core/CCString.h"
#include "data/StringResCache.h"
#include "data/features/FeatureTipGroup.h"
#include "data/features/FeatureUnlockCache.h"
#include "data/troops/Troop.h"
#include "data/troops/TroopCache.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MILayer.h"
#include "framework/ui/MINode.h"
#include "framework/ui/MISprite.h"
#include "screens/common/ScreenPlacing.h"
#include "screens/main/ScreenSeams.h"

namespace CityScreen {

MILabelTTF* valueRow(CCNode* parent, const char* key, const char* icon, float nameEnd, float iconWidth, float y,
                     float height, float font)
{
    // Each text box is one parent width wide and is shifted so that its edge meets the icon. With
    // nameEnd 0.3 and iconWidth 0.05 the name box spans -0.7 to 0.3, the icon 0.3 to 0.35, and the
    // value box starts at 0.35.
    label(getString(key), font, CCRect(nameEnd - 0.5f, y, 1, height), parent, 2, kWhite);
    MISprite::create(icon, CCRect(nameEnd + iconWidth / 2, y, iconWidth, height), parent, 1);
    // The value starts empty; the caller keeps the returned label and sets its text.
    return label("", font, CCRect(nameEnd + iconWidth + 0.5f, y, 1, height), parent, 0, kWhite);
}

void placeFullSize(CCNode* layer, CCNode* parent)
{
    ScreenPlacing::cover(layer, parent);
}

void addTroopImages(MILayer* layer)
{
    // None when a downloaded "troops.xml" failed at its root: the start-up goes on past it.
    CCArray* troops = TroopCache::sharedTroopCache()->getTroops();
    for (unsigned int i = 0; troops != nullptr && i < troops->count(); ++i) {
        auto* troop = static_cast<Troop*>(troops->objectAtIndex(i));
        layer->addImageResource(troop->getImage()->getCString(), false);
    }
}


}  // namespace CityScreen

/*
 * Draws one cell of an offer grid and sends the purchase when it is touched. A cell keeps only its
 * index and looks the offer up in the shared player's list whenever it draws or is touched, so a
 * replaced list leaves no stale pointer behind. init builds all the parts once with placeholder
 * pictures, and updateByData then swaps textures, sets texts and toggles visibility. The parts it
 * changes are retained for the cell's lifetime and released in the destructor.
 */
#include "screens/shop/GemShopItemSprite.h"

#include <string>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "core/textures/CCTexture2D.h"
#include "core/textures/CCTextureCache.h"
#include "data/items/GemShopItemData.h"
#include "data/items/Item.h"
#include "framework/MI.h"
#include "framework/MISafeFormat.h"
#include "framework/MIUtils.h"
#include "framework/ui/MILabelTTF.h"
#include "framework/ui/MIMenuItemImage.h"
#include "framework/ui/MIScale9Sprite.h"
#include "framework/ui/MISprite.h"
#include "model/Player.h"
#include "protocol/gear/ProtocolGemShopPurchase.h"
#include "screens/common/ScreenPlacing.h"
#include "screens/common/TextOf.h"

namespace {

constexpr ccColor3B kNameColour{95, 78, 60};

// Pictures the start-up keeps loaded, looked up in the texture cache. The names are never null: an
// item is read only with its "bg_image", and every currency has an icon name.
CCTexture2D* cachedTexture(CCString* name)
{
    return CCTextureCache::sharedTextureCache()->textureForKey(name->getCString());
}

// Shows the texture in the box the sprite covers now. Without one the sprite draws nothing in that
// box, as a sprite of a picture that is not loaded does, rather than keep the last offer's picture.
void retexture(CCSprite* sprite, CCTexture2D* texture)
{
    // Measured before the texture changes, since setting a texture rectangle replaces the content
    // size. A sprite 50 wide at scale 2 covers 100; a new texture 80 wide then gets scale 100 / 80
    // = 1.25 and covers the same 100.
    const float width = sprite->getContentSize().width * sprite->getScaleX();
    const float height = sprite->getContentSize().height * sprite->getScaleY();
    const CCSize size = texture != nullptr ? texture->getContentSize() : CCSize(0, 0);
    if (size.width <= 0 || size.height <= 0) {
        sprite->setTexture(nullptr);
        // The box's size becomes the content size at scale 1, so the next call measures the same
        // box and a later picture fits it again.
        sprite->setTextureRect(CCRectZero, false, CCSize(width, height));
        sprite->setScale(1);
        return;
    }
    sprite->setTexture(texture);
    sprite->setTextureRect(CCRect(0, 0, size.width, size.height));
    sprite->setScaleX(width / size.width);
    sprite->setScaleY(height / size.height);
}

// Accepts null, because the parts stay null in a cell whose init never ran.
void releaseHeld(CCObject* object)
{
    if (object != nullptr) object->release();
}

// Adds the reference that releaseHeld gives back in the destructor, and returns the same pointer
// so that creating and keeping fit in one expression. The object must not be null.
template <typename T>
T* kept(T* object)
{
    object->retain();
    return object;
}

}  // namespace

GemShopItemSprite::~GemShopItemSprite()
{
    releaseHeld(m_nameLabel);
    releaseHeld(m_icon);
    releaseHeld(m_saleTag);
    releaseHeld(m_priceIcon);
    releaseHeld(m_priceLabel);
    releaseHeld(m_soldOverlay);
    releaseHeld(m_tick);
}

GemShopItemSprite* GemShopItemSprite::create(int32_t index, const CCRect& relativeRect, int touchPriority,
                                             CCNode* parent)
{
    auto* sprite = new GemShopItemSprite();
    // Set before the cell is placed, because init ends by filling the cell and needs the index for
    // that.
    sprite->m_index = index;
    return ScreenPlacing::add(sprite, relativeRect, touchPriority, parent);
}

GemShopItemData* GemShopItemSprite::offerAt(int32_t index)
{
    CCArray* offers = Player::sharedPlayer()->getGemShopItems();
    if (index < 0 || static_cast<unsigned int>(index) >= offers->count()) return nullptr;
    return static_cast<GemShopItemData*>(offers->objectAtIndex(static_cast<unsigned int>(index)));
}

bool GemShopItemSprite::init()
{
    CCNode::init();
    // Widths that keep each picture's proportions at the given height. With g = 0.4 and x = 0.1
    // the icon spans 0.3 to 0.7, and the ornaments, centred at 0.25 and 0.75, touch its edges; the
    // right one is mirrored.
    const float g = imageWidthRatio("tag_gold.png", 0.53f, this);
    const float x = imageWidthRatio("bg_tex_0.png", 0.1f, this);
    MIMenuItemImage* touch = MIMenuItemImage::create("bg_empty.png", "bg_empty.png", CCRect(0.5f, 0.5f, 1, 1),
                                                     this, this, menu_selector(GemShopItemSprite::onTouched));
    addMenuWithItems(this, getTouchPriority(), touch, nullptr);

    const CCRect insets(31, 52, 98, 20);
    MIScale9Sprite::create("bg_table_item_0.png", CCRect(0.5f, 0.5f, 1, 1), insets, this, 1);
    MISprite::create("bg_tex_0.png", CCRect(0.5f - g / 2 - x / 2, 0.495f, x, 0.1f), this, 1);
    MISprite::create("bg_tex_0.png", CCRect(0.5f + g / 2 + x / 2, 0.495f, x, 0.1f), this, 1)->setFlipX(true);
    // Created with a last argument of 0 and added by hand on the next line. The tick below is made
    // the same way but added at order 2, so it draws above this overlay.
    m_soldOverlay =
        kept(MIScale9Sprite::create("bg_table_item_7.png", CCRect(0.5f, 0.5f, 1, 1), insets, this, 0));
    addChild(m_soldOverlay, 1);

    m_nameLabel = kept(MILabelTTF::create("", 0.1275f, CCRect(0.5f, 0.855f, 1, 0.17f), this, 1, 1, 1));
    m_nameLabel->setColor(kNameColour);

    const CCRect iconRect(0.5f, 0.495f, g, 0.53f);
    // The gold picture only establishes the box. updateByData replaces it through retexture, which
    // keeps the box, and the same holds for the sale tag and the price icon below.
    m_icon = kept(MISprite::create("tag_gold.png", iconRect, this, 1));
    const float tickWidth = imageWidthRatio("tag_tick_with_circle.png", 0.53f, this);
    m_tick = kept(MISprite::create("tag_tick_with_circle.png",
                                   CCRect(0.5f + 0.2f * g, 0.389f, tickWidth, 0.53f), this, 0));
    addChild(m_tick, 2);
    MISprite::create("frame_quality_0.png", iconRect, this, 1);
    m_saleTag = kept(MISprite::create("tag_gold.png", iconRect, this, 1));

    MIScale9Sprite::create("bg_text_0.png", CCRect(0.5f, 0.145f, 0.7f, 0.17f), CCRect(11, 11, 29, 29), this, 1);
    m_priceLabel = kept(MILabelTTF::create("", 0.119f, CCRect(0.5f, 0.145f, 0.7f, 0.17f), this, 1, 1, 1));
    const float priceIconWidth = imageWidthRatio("tag_gold.png", 0.238f, this);
    m_priceIcon =
        kept(MISprite::create("tag_gold.png", CCRect(0.15f, 0.145f, priceIconWidth, 0.238f), this, 1));
    updateByData();
    return true;
}

void GemShopItemSprite::updateByData()
{
    MINode::updateByData();
    GemShopItemData* offer = offerAt(m_index);
    Item* item = offer != nullptr ? offer->getItem() : nullptr;
    // Offers the list does not reach, or whose item the data does not know, show an empty cell.
    for (CCNode* node : {static_cast<CCNode*>(m_nameLabel), static_cast<CCNode*>(m_icon),
                         static_cast<CCNode*>(m_priceIcon), static_cast<CCNode*>(m_priceLabel)}) {
        node->setVisible(item != nullptr);
    }
    // Depends on the offer alone, so a bought offer whose item is unknown still shows the overlay
    // and the tick over an otherwise empty cell.
    const bool sold = offer != nullptr && offer->getPurchased();
    m_soldOverlay->setVisible(sold);
    m_tick->setVisible(sold);
    // Hidden before the early return, so neither an empty cell nor a full-price offer keeps the
    // tag of the offer shown before.
    m_saleTag->setVisible(false);
    if (item == nullptr) return;

    m_nameLabel->setString(textOf(item->getName()));
    retexture(m_icon, cachedTexture(item->getBgImage()));
    // 100 stands for the full price and shows no tag; any other percentage shows one.
    if (offer->getDiscountPercent() != 100) {
        // Only three tags are loaded with the popup; another percentage loads its own.
        CCTextureCache* cache = CCTextureCache::sharedTextureCache();
        const char* tag = offer->getSaleTagImage();
        CCTexture2D* texture = cache->textureForKey(tag);
        // If loading fails as well, retexture gets null and leaves the tag's box blank.
        retexture(m_saleTag, texture != nullptr ? texture : cache->addImage(tag));
        m_saleTag->setVisible(true);
    }
    // The cast matches the argument to %lld whatever integer type the price has.
    m_priceLabel->setString(safeFormat("%lld", static_cast<long long>(offer->getPrice())).c_str());
    retexture(m_priceIcon, cachedTexture(Player::getPropertyIconName(offer->getCurrency())));
}

void GemShopItemSprite::onTouched(CCObject*)
{
    GemShopItemData* offer = offerAt(m_index);
    // A cell that shows no item buys nothing: the player would pay for what he cannot see.
    if (offer == nullptr || offer->getItem() == nullptr || offer->getPurchased()) return;
    // The cell itself does not change here. The reply goes to the popup, which uses the index sent
    // with the request to find the offer's currency when the player cannot pay.
    MI::sharedMI()->sendProtocol(new ProtocolGemShopPurchase(m_index), true);
}

/*
 * Ties a layer's resources to its life: the add methods fill a list of declarations, show queues
 * and loads them before calling init, and the destructor gives back the loaded ones that are not
 * persistent. A declaration added after show has to be loaded some other way. Message, network and
 * update calls go on to the children through an MIChildSnapshot built for each call. setOpacity
 * writes directly into the visible subtree.
 */
#include "framework/ui/MILayer.h"

#include <cstring>
#include <vector>

#include "core/CCArray.h"
#include "core/CCString.h"
#include "framework/MI.h"
#include "framework/MIResource.h"
#include "framework/ui/MIChildSnapshot.h"
#include "framework/ui/MINode.h"

namespace {
const ccColor3B kWhite{255, 255, 255};
}

MILayer::MILayer() : m_resources(new CCArray())
{
    m_resources->init();
}

MILayer::~MILayer()
{
    // Entries that are not loaded are skipped, as there is nothing to give back. The unloads run
    // before the list is released, while it still holds the queued entries.
    for (unsigned int i = 0; i < m_resources->count(); ++i) {
        auto* resource = static_cast<MIResource*>(m_resources->objectAtIndex(i));
        if (!resource->isPersistent() && resource->isLoaded()) MIResource::queueUnload(resource);
    }
    MIResource::runPendingUnloads();
    m_resources->release();
}

bool MILayer::init()
{
    return CCLayer::init();
}

void MILayer::onEnterTransitionDidFinish()
{
    CCLayer::onEnterTransitionDidFinish();
}

void MILayer::onExit()
{
    CCLayer::onExit();
}

void MILayer::visit()
{
    if (!m_clippingEnabled) {
        CCLayer::visit();
        return;
    }
    MINode::visitClipped(m_clipRect, [this] { CCLayer::visit(); });
}

void MILayer::setClippingRect(const CCRect& rect, bool enabled)
{
    if (enabled) m_clipRect = rect;
    m_clippingEnabled = enabled;
}

bool MILayer::show(int /*unused*/)
{
    // The loads run ahead of init so that the content it builds finds its resources ready. The
    // result is init's alone.
    queueResourceLoads(0);
    MIResource::runPendingLoads();
    return init();
}

int MILayer::queueResourceLoads(int /*unused*/)
{
    int queued = 0;
    for (unsigned int i = 0; i < m_resources->count(); ++i) {
        auto* resource = static_cast<MIResource*>(m_resources->objectAtIndex(i));
        queued += resource->isPersistent() ? MIResource::queueLoadUnlessResident(resource) : MIResource::queueLoad(resource);
    }
    return queued;
}

bool MILayer::handleMessageResult(int buttonTag, int messageTag, CCObject* userData)
{
    return MIChildSnapshot(this).offer<MICanHandleMessageResult>(
        [&](MICanHandleMessageResult* child) { return child->handleMessageResult(buttonTag, messageTag, userData); });
}

bool MILayer::handleNetworkResult(MIProtocol* protocol)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleNetworkResult(protocol); });
}

bool MILayer::handleNotify(MIProtocol* push)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleNotify(push); });
}

bool MILayer::handleSocketEvent(int type, CCObject* object)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleSocketEvent(type, object); });
}

bool MILayer::handleDownloadProgress(int bytes)
{
    return MIChildSnapshot(this).offer<MICanHandleNetworkResult>(
        [&](MICanHandleNetworkResult* child) { return child->handleDownloadProgress(bytes); });
}

void MILayer::updateByData()
{
    MIChildSnapshot(this).broadcast<MICanUpdateByData>([](MICanUpdateByData* child) { child->updateByData(); });
}

void MILayer::updateBySecond()
{
    MIChildSnapshot(this).broadcast<MICanUpdateByData>([](MICanUpdateByData* child) { child->updateBySecond(); });
}

void MILayer::removeSelf()
{
    // This drops the parent's reference, which may be the last one, so a caller must not touch the
    // layer afterwards unless it holds its own.
    removeFromParentAndCleanup(true);
}

void MILayer::addResource(int type, const char* fileName, bool persistent)
{
    auto* resource = new MIResource(type, fileName, persistent);
    m_resources->addObject(resource);
    // The reference count goes from 1 at new to 2 in the list and back to 1 here, which leaves the
    // list as owner.
    resource->release();
}

void MILayer::addImageResource(const char* fileName, bool persistent)
{
    addResource(MIResource::kImage, fileName, persistent);
}

void MILayer::addPlistResource(const char* fileName, bool persistent)
{
    addResource(MIResource::kSpriteSheet, fileName, persistent);
}

void MILayer::addEffectResource(const char* fileName, bool persistent)
{
    addResource(MIResource::kEffect, fileName, persistent);
}

void MILayer::addMusicResource(const char* fileName, bool persistent)
{
    CCString* current = MI::sharedMI()->getBackgroundMusicName();
    if (current == nullptr || std::strcmp(current->getCString(), fileName) == 0) return;
    addResource(MIResource::kMusic, fileName, persistent);
}

MIResource* MILayer::loadImageNow(const char* fileName)
{
    auto* resource = new MIResource(MIResource::kImage, fileName, false);
    resource->load();
    // The list becomes the owner here too, so the returned pointer is borrowed: it stays good
    // until the entry is removed or the layer is destroyed.
    m_resources->addObject(resource);
    resource->release();
    return resource;
}

void MILayer::removeResource(MIResource* resource)
{
    // The unload comes first because leaving the list may drop the last reference and destroy the
    // entry.
    resource->unload();
    m_resources->removeObject(resource);
}

void MILayer::removeResourceByName(const char* fileName)
{
    // Only the first match goes: with a name declared twice, one call leaves the second entry.
    // Returning at once also avoids going on with indices the removal has shifted.
    for (unsigned int i = 0; i < m_resources->count(); ++i) {
        auto* resource = static_cast<MIResource*>(m_resources->objectAtIndex(i));
        if (std::strcmp(resource->getName()->getCString(), fileName) == 0) {
            removeResource(resource);
            return;
        }
    }
}

void MILayer::setColor(const ccColor3B& /*color*/) {}

const ccColor3B& MILayer::getColor()
{
    return kWhite;
}

const ccColor3B& MILayer::getDisplayedColor()
{
    return kWhite;
}

void MILayer::setOpacity(GLubyte opacity)
{
    m_opacity = opacity;
    // A depth-first walk with its own stack instead of recursion. A hidden node is skipped with
    // everything below it, so a visible child of a hidden panel keeps its old opacity, and showing
    // the panel later does not bring it up to date.
    std::vector<CCNode*> work;
    auto pushChildren = [&work](CCNode* node) {
        CCArray* children = node->getChildren();
        if (children == nullptr) return;
        for (unsigned int i = 0; i < children->count(); ++i) work.push_back(static_cast<CCNode*>(children->objectAtIndex(i)));
    };
    pushChildren(this);
    while (!work.empty()) {
        CCNode* node = work.back();
        work.pop_back();
        if (!node->isVisible()) continue;
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(node)) rgba->setOpacity(opacity);
        pushChildren(node);
    }
}

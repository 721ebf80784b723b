#pragma once

#include "core/math/CCGeometry.h"
#include "framework/ui/MICanHandleMessageResult.h"
#include "framework/ui/MICanHandleNetworkResult.h"
#include "framework/ui/MICanUpdateByData.h"
#include "scene/CCLayer.h"
#include "scene/CCRGBAProtocol.h"

class CCArray;
class MIResource;

// Base of main layers, popups and the special overlays: result forwarding as MINode does, the
// resources the layer declares before it is shown, and an opacity that fades the visible subtree.
class MILayer : public CCLayer,
                public CCRGBAProtocol,
                public MICanHandleMessageResult,
                public MICanHandleNetworkResult,
                public MICanUpdateByData
{
public:
    MILayer();
    // Gives the non-persistent loaded resources back to the registry.
    ~MILayer() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void visit() override;

    // Loads the declared resources, then builds the content (init).
    virtual bool show(int unused);

    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    bool handleSocketEvent(int type, CCObject* object) override;
    bool handleDownloadProgress(int bytes) override;
    void updateByData() override;
    void updateBySecond() override;

    virtual void removeSelf();
    virtual void addImageResource(const char* fileName, bool persistent);
    virtual void addPlistResource(const char* fileName, bool persistent);
    virtual void addEffectResource(const char* fileName, bool persistent);
    // Only while some music is current and it is another file.
    virtual void addMusicResource(const char* fileName, bool persistent);
    virtual MIResource* loadImageNow(const char* fileName);
    // The entry must be one of this layer's list: another layer's would give up a reference to
    // the image that this layer never took.
    virtual void removeResource(MIResource* resource);
    virtual void removeResourceByName(const char* fileName);

    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    GLubyte getDisplayedOpacity() override { return m_opacity; }
    GLubyte getOpacity() override { return m_opacity; }
    // Every visible colour-and-opacity node below, through visible parents only.
    void setOpacity(GLubyte opacity) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    bool isCascadeColorEnabled() override { return false; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const ccColor3B&) override {}
    bool isCascadeOpacityEnabled() override { return true; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(GLubyte) override {}

    virtual CCArray* getResources() { return m_resources; }

    // Queues every declaration (persistent ones unless resident); returns how many were queued.
    int queueResourceLoads(int unused);

    void setClippingRect(const CCRect& rect, bool enabled);

private:
    void addResource(int type, const char* fileName, bool persistent);

    bool m_clippingEnabled = false;
    CCRect m_clipRect;
    CCArray* m_resources;
    GLubyte m_opacity = 255;
};

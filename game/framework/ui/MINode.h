#pragma once

#include <functional>

#include "core/math/CCGeometry.h"
#include "framework/ui/MICanHandleMessageResult.h"
#include "framework/ui/MICanHandleNetworkResult.h"
#include "framework/ui/MICanUpdateByData.h"
#include "scene/CCNode.h"
#include "scene/CCRGBAProtocol.h"

// The plain container of the game's widgets: it hands results down to its children until one
// consumes them, pushes its opacity one level down and can clip its subtree to a screen rectangle.
class MINode : public CCNode,
               public CCRGBAProtocol,
               public MICanHandleMessageResult,
               public MICanHandleNetworkResult,
               public MICanUpdateByData
{
public:
    MINode() = default;

    void setColor(const ccColor3B& color) override;
    const ccColor3B& getColor() override;
    const ccColor3B& getDisplayedColor() override;
    GLubyte getDisplayedOpacity() override { return m_opacity; }
    GLubyte getOpacity() override { return m_opacity; }
    // Sets every direct colour-and-opacity child, then stores the value.
    void setOpacity(GLubyte opacity) override;
    void setOpacityModifyRGB(bool) override {}
    bool isOpacityModifyRGB() override { return false; }
    bool isCascadeColorEnabled() override { return true; }
    void setCascadeColorEnabled(bool) override {}
    void updateDisplayedColor(const ccColor3B&) override {}
    bool isCascadeOpacityEnabled() override { return false; }
    void setCascadeOpacityEnabled(bool) override {}
    void updateDisplayedOpacity(GLubyte) override {}

    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleNotify(MIProtocol* push) override;
    bool handleSocketEvent(int type, CCObject* object) override;
    bool handleDownloadProgress(int bytes) override;
    void updateByData() override;
    void updateBySecond() override;

    // What menus, tables and scroll views made inside this node register with.
    virtual int getTouchPriority() { return m_touchPriority; }
    virtual void setTouchPriority(int priority) { m_touchPriority = priority; }

    // The rectangle is in screen points; switching clipping off keeps the last rectangle.
    void setClippingRect(const CCRect& rect, bool enabled);
    bool isClippingEnabled() const { return m_clippingEnabled; }
    const CCRect& getClippingRect() const { return m_clipRect; }

    void visit() override;

    // Draws through the scissor box and switches the test off afterwards (not restoring an
    // outer box: nested clipping is not intersected).
    static void visitClipped(const CCRect& rect, const std::function<void()>& draw);

private:
    int m_touchPriority = 1;
    GLubyte m_opacity = 255;
    bool m_clippingEnabled = false;
    CCRect m_clipRect;
};

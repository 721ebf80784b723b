#pragma once

#include <string>

#include "core/CCObject.h"

class CCScene;
class CCString;
class MIConnectingLayer;
class MILayer;
class MILoadingLayer;
class MIMessageLayer;
class MINotifyProtocolHeaderDecoder;
class MIProtocol;

// The one object through which the framework reaches the game's own pieces and a few global
// services: replacing the main layer, the connecting overlay and the message box, the default
// font, the writable folder, sound effects and background music. The game
// installs its subclass once at start-up; everyone reaches it through sharedMI.
class MI : public CCObject
{
public:
    MI() = default;
    ~MI() override;

    // Null before start-up and after purgeSharedMI.
    static MI* sharedMI();
    // Takes over the caller's reference; creates the shared socket with the facade's push
    // decoder, seeds the random generator, creates the resource lists and sets the search paths.
    static void setSharedMI(MI* mi);
    // Frees the resource lists, destroys the shared socket and releases the facade.
    static void purgeSharedMI();
    // The writable folder first, then the resources.
    static void setupSearchPaths();

    // A new decoder for server pushes (the caller owns it), or null: pushes are then dropped.
    virtual MINotifyProtocolHeaderDecoder* createNotifyHeaderDecoder() { return nullptr; }
    // Puts the layer into a scene of its own and fades (0.5 s) to it, or to the given scene. While
    // the layer still has resources to load, a loading layer loads them first in a scene between;
    // without a loading layer they load at once. The layer is built (init) here or by the loading
    // layer, never by the caller.
    virtual void replaceMainLayer(MILayer* layer, CCScene* scene);
    // A new loading layer (the caller owns it), or null.
    virtual MILoadingLayer* createLoadingLayer() { return nullptr; }
    // A new connecting overlay (the caller owns it), or null.
    virtual MIConnectingLayer* createConnectingLayer() { return nullptr; }
    // A new message box (the caller owns it), or null.
    virtual MIMessageLayer* createMessageLayer() { return nullptr; }
    // The overlay already on the current main layer, or a new one shown with the time-out and
    // waiting for the protocol (null while connecting). Called only while a main layer is current:
    // requests are sent from a screen or its popups.
    virtual MIConnectingLayer* showConnectingLayer(MIProtocol* protocol, int timeoutSeconds);
    // Mode 0: one button (1001); mode 1: OK (1001) and cancel (1002). The pressed button's tag, the
    // message tag and the user data reach the current main layer's handleMessageResult. Nothing,
    // with a log line, when no box can be shown.
    virtual void showMessageBox(const char* text, int mode, int extra, CCObject* userData, int tag);
    virtual const char* getDefaultFontName();
    virtual std::string getWritablePath();
    // The audio engine's sound id.
    virtual int playEffect(const char* file, bool loop);
    // Starts the file unless it is already playing; while music is paused it is only remembered
    // and starts, looped, on the first un-pause.
    virtual void playBackgroundMusic(const char* file, bool loop);
    virtual void setBackgroundMusicPaused(bool paused);
    virtual CCString* getBackgroundMusicName() { return m_backgroundMusicName; }
    virtual bool isBackgroundMusicPaused() { return m_musicPaused; }
    // Whether the remembered music was started here.
    virtual bool isBackgroundMusicPlaying() { return m_musicStarted; }
    // Hands a request to the shared socket (a local one loops back as arrived) and takes over
    // the caller's reference.
    virtual void sendProtocol(MIProtocol* protocol, bool showConnecting);

private:
    CCString* m_backgroundMusicName = nullptr;
    bool m_musicPaused = true;
    bool m_musicStarted = false;
};

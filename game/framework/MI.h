#pragma once

#include <string>

#include "core/CCObject.h"

class CCString;
class MINotifyProtocolHeaderDecoder;
class MIProtocol;

// The one object through which the framework reaches the game's own pieces and a few global
// services: the default font, the writable folder, sound effects and background music. The game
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

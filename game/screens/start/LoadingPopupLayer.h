#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "screens/common/ScreenTags.h"
#include "screens/start/StartPopupLayer.h"

class CCArray;
class CheckFileData;
class MILabelTTF;
class MIProgressTimerEx;
class MISprite;

// Runs once a process run, on the first start screen: asks the update server for the resource
// list, checks every listed file by MD5, downloads the missing and changed ones one after the
// other, loads the data caches in registry order and preloads the common sounds and images, then
// hands over to the welcome popup. The check, the loads and the preload do one unit a frame, so
// the bars keep moving while it works. The lower bar shows the whole start-up, the upper one the
// bytes of the download.
class LoadingPopupLayer : public StartPopupLayer
{
public:
    enum State : int32_t {
        kIdle = -1,
        kQuerying = 0,
        kChecking = 2,
        kDownloading = 3,
        kLoadingCaches = 5,
        kPreloading = 7,
    };
    static constexpr int kVersionTooOldTag = ScreenTag::kVersionTooOldPrompt;
    static constexpr int kQueryRetryTag = ScreenTag::kResListQueryRetryPrompt;
    static constexpr int kDownloadRetryTag = ScreenTag::kDownloadRetryPrompt;
    // An update server that stays silent this long counts as a lost connection.
    static constexpr float kReplyTimeoutSeconds = 15.0f;
    static constexpr const char* kListFile = "res_list.xml";
    // The bars and the status box: the first start screen loads them, as the popup opens only there.
    static constexpr const char* kPictures[] = {"bar_bg_0.png", "bar_bg_border_0.png", "bar_blue_0.png",
                                                "bg_text_15.png"};

    static LoadingPopupLayer* create();
    // The resident pictures every start loads, whatever the data caches name: queued for the
    // image worker at launch, they are decoded by the time the popup uploads them.
    static std::vector<std::string> fixedResidentImages();

    LoadingPopupLayer();
    ~LoadingPopupLayer() override;

    // Lays out the bars and sends the list query.
    bool show(int argument) override;
    bool handleMessageResult(int buttonTag, int messageTag, CCObject* userData) override;
    bool handleNetworkResult(MIProtocol* protocol) override;
    bool handleSocketEvent(int type, CCObject* object) override;
    bool handleDownloadProgress(int bytes) override;
    void visit() override;

    void checkFileList(float delta);
    void loadStep(float delta);
    void downloadNextFile();
    void startLoadingCaches();
    // Fills the work list with the files the start-up keeps loaded for the whole run.
    void buildPreloadList();
    // Appends the file to the work list as a persistent resource, unless it is there already.
    void addPreloadResource(int type, const char* file);
    // The same files, in the same order, appended to any list: the sounds, then the images (some
    // named by the loaded data caches), each file once.
    static void appendResidentFiles(CCArray* list);
    void onReplyTimeout(float delta);

    // How long the update server may stay silent, on the engine's clock; from the next request on.
    void setReplyTimeout(float seconds) { m_replyTimeoutSeconds = seconds; }

    int32_t getState() const { return m_state; }
    // The index of the next entry of the list being worked through.
    int32_t getWorkPosition() const { return m_position; }
    CCArray* getCheckList() const { return m_checkList; }
    CCArray* getDownloadList() const { return m_downloadList; }
    CCArray* getWorkList() const { return m_workList; }
    int64_t getDownloadTotal() const { return m_downloadTotal; }
    int64_t getDownloadedBytes() const { return m_downloadedBytes; }
    // Percentages of the two bars and the texts above them.
    int getProgress() const { return m_progress; }
    int getDownloadProgress() const { return m_downloadProgress; }
    const std::string& getStatusText() const { return m_statusText; }
    const std::string& getDownloadText() const { return m_downloadText; }
    // After show, which makes the bars.
    bool isDownloadBarVisible() const;

private:
    void addBar(float centreY, bool lower);
    void setProgress(int percent, const char* key);
    void sendListQuery();
    void connectToUpdateServer();
    void readList();
    // A failure of the update exchange: the socket goes and the player is asked to retry.
    void askRetry(int tag);
    void armReplyTimeout();
    void disarmReplyTimeout();
    void showDownloadBar(bool visible);
    void checkFile(CheckFileData* entry);
    // Loads the work list's entry at the position and moves on, whatever the load gave. The list
    // holds only loaders: the registry's caches, then the preload's resources.
    void loadWorkEntry();

    CCArray* m_checkList;
    // Each check-list entry's place among the list's "res_file" elements, skipped ones counted: the
    // update server knows a file by it.
    std::vector<int32_t> m_listPlaces;
    CCArray* m_downloadList;
    CCArray* m_workList;
    int32_t m_position = 0;
    int32_t m_count = 0;
    int32_t m_state = kIdle;
    int64_t m_downloadTotal = 0;
    int64_t m_downloadedBytes = 0;
    int64_t m_fileBytes = 0;
    bool m_askingRetry = false;
    float m_replyTimeoutSeconds = kReplyTimeoutSeconds;
    int m_progress = 0;
    int m_downloadProgress = 0;
    std::string m_statusText;
    std::string m_downloadText;

    // The bars' widgets, made by show: every step that moves them runs after it.
    MISprite* m_upperCaps[2] = {nullptr, nullptr};
    MIProgressTimerEx* m_upperBackground = nullptr;
    MIProgressTimerEx* m_upperBar = nullptr;
    MISprite* m_upperTextBackground = nullptr;
    MILabelTTF* m_upperLabel = nullptr;
    MIProgressTimerEx* m_lowerBar = nullptr;
    MILabelTTF* m_statusLabel = nullptr;
};

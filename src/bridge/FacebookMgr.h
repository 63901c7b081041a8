#pragma once
#include "bridge/Subject.h"
#include "engine/Ref.h"
#include <cstdint>
#include <string>
#include <vector>

// A user of the social network.
struct FB_USERINFO {
    int64_t id = 0;
    std::string name;
};

// The social network as the game sees it: it receives every answer of the
// plugin, keeps the logged-in user and the friends, finishes a share after a
// login made for it, and tells the listening screens (the observers) of every
// event with its text, untouched.
class FacebookMgr : public Subject, public eng::Ref {
public:
    // What a log line may say of a social answer: its size, never its text,
    // which carries player ids, friends' names and the cloud copy.
    static std::string answerSize(const char* text);

    // Plugin action and event numbers.
    enum Event {
        kLogin = 0,
        kLoginToShare = 1,
        kLogout = 2,
        kPostStatus = 5,
        kGameRequests = 6,
        kMyselfInfo = 7,
        kFriends = 8,
        kFriendLists = 9,
        kPicturesStored = 10,
        kGameFriends = 11,
        kCloudCopy = 10086,
        kNoCloudCopy = 10087,
    };

    static FacebookMgr* GetInstance();
    // Deletes the manager (the next GetInstance makes a new one).
    static void Release();

    void Login();
    void Logout();
    bool IsLogin();
    // Picks a share picture and posts it, logging in first when needed.
    void TryShareScreenShot();
    // Posts the stored share picture now.
    void ShareScreenShot();
    void RequestFriendInfo();
    void RequestMyselfInfo();
    void RequestFriendList();
    // Actions 7, 8 and 9 with their path and permission; any other with empty texts.
    void CommonRequest(int action);
    void SendRequest();
    void TrySendRequest();
    void InviteFriends(const std::string& a, const std::string& b);
    void GameFriend();
    const std::vector<FB_USERINFO>& GetFriendsInfo() const { return friends; }
    const FB_USERINFO& GetMyselfInfo() const { return myself; }
    // Would draw the running scene into a picture; this build has no way to.
    bool ScreenShot(const std::string& fileName);
    // Fetches the friends' profile pictures that are not stored yet.
    void DownloadImage();

    // Every answer of the plugin comes in here (param: UTF-8, or null).
    void OnGetResponse(int event, const char* param);

    std::string sharePicture;
    std::vector<FB_USERINFO> friends;
    FB_USERINFO myself;

private:
    FacebookMgr() = default;
    void processJson(int event, const char* param);
};

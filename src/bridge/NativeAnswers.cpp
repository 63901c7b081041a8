/*
 * Connects the callbacks of the Java half to the game: video, has-video, ad and date answers go to
 * SDKUtil, social ones to FacebookMgr.
 */
#include "bridge/NativeAnswers.h"
#include "bridge/FacebookMgr.h"
#include "bridge/SDKUtil.h"
#include "engine/Log.h"
#include "host/NativeCallbacks.h"

void NativeAnswers::install() {
    // The second number of the answer is not used, here or in the has-video receiver.
    host::NativeCallbacks::onVideo([](int result, int) { SDKUtil::getInstance()->getVideoResult(result); });
    host::NativeCallbacks::onHas([](int result, int) {
        eng::log("here here here");
        SDKUtil::getInstance()->OnGetHasResponse(result);
    });
    host::NativeCallbacks::onAd([] {
        eng::log("AdCallBack OK");
        // The Java half shows an ad of its own accord: the next return is no player's.
        SDKUtil::getInstance()->leaveForAd = true;
    });
    host::NativeCallbacks::onDate([](int64_t time) { SDKUtil::getInstance()->getDateResult(time); });
    // The manager is looked up at each answer and not captured, because Release may have replaced
    // it since install.
    host::NativeCallbacks::onSocial(
        [](int event, const char* param) { FacebookMgr::GetInstance()->OnGetResponse(event, param); });
}

void NativeAnswers::uninstall() { host::NativeCallbacks::clear(); }

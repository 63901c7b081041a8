/*
 * Subscribes to the shared video notification on the first watch() and narrows what it hears to
 * the watched types before calling back. Later watch() calls only add a type, and play() asks for
 * a video without watching its type.
 */
#include "core/VideoWatch.h"
#include "engine/Node.h"
#include "engine/Notifications.h"

VideoWatch::VideoWatch(eng::Node* owner, Watched watched) : owner_(owner), watched_(std::move(watched)) {}

VideoWatch::~VideoWatch() {
    // The observer's lambda captures this, so it must not outlive the object.
    if (listening_) eng::Notifications::instance().removeObserver(this, SDKUtil::kVideoCallback);
}

void VideoWatch::watch(VideoType type) {
    types_.insert(type);
    if (listening_) return;
    listening_ = true;
    eng::Notifications::instance().addObserver(this, SDKUtil::kVideoCallback, [this](void*) { heard(); });
}

void VideoWatch::play(VideoType type) { SDKUtil::getInstance()->playVideo(owner_, nullptr, type); }

void VideoWatch::heard() {
    // Every observer hears every video; only the one that asked for this type grants it.
    VideoType type = SDKUtil::getInstance()->videoType;
    if (!watches(type) || !owner_ || !owner_->isRunning()) return;
    if (watched_) watched_(type);
}

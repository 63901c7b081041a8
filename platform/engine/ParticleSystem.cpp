/*
 * Tracks the timing of a particle effect and draws one image in its place; no single particles are
 * simulated. configure fills the settings from a definition, and onEnter schedules the per-frame
 * update. That update adds up elapsed_, ends the emission at the duration, and marks the system
 * finished once lastDeath() has passed. draw shows the texture until then.
 */
#include "ParticleSystem.h"
#include "Files.h"
#include "Log.h"
#include "PropertyList.h"
#include "Renderer.h"
#include "Timing.h"
#include <algorithm>
#include <cmath>

namespace eng {

namespace {
float finiteOr(float v, float def) { return std::isfinite(v) ? v : def; }
} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto text = Files::instance().readText(plistFile);
    if (!text) {
        log("particle: cannot find %s; using a one-second system", plistFile.c_str());
        return makeRef<ParticleSystem>();
    }
    // A broken file gets its one log line from the reader.
    auto def = PropertyList::parse(*text, plistFile + " (using a one-second particle system)");
    if (!def) return makeRef<ParticleSystem>();
    if (!def->isDict()) {
        log("particle: %s is no particle definition; using a one-second system", plistFile.c_str());
        return makeRef<ParticleSystem>();
    }
    size_t slash = plistFile.find_last_of('/');
    // The slash stays in the folder, so "fx/fire.plist" gives "fx/" and configure can append the
    // texture name directly.
    return createWithDefinition(*def, slash == std::string::npos ? "" : plistFile.substr(0, slash + 1));
}

ParticleSystem* ParticleSystem::createWithDefinition(const Value& definition, const std::string& folder) {
    auto* ps = makeRef<ParticleSystem>();
    if (ps) ps->configure(definition, folder);
    return ps;
}

void ParticleSystem::configure(const Value& def, const std::string& folder) {
    duration_ = finiteOr(def["duration"].asFloat(kForever), kForever);
    // Any negative duration becomes kForever.
    if (duration_ < 0) duration_ = kForever;
    life_ = std::max(0.f, finiteOr(def["particleLifespan"].asFloat(), 0));
    lifeVariance_ = std::fabs(finiteOr(def["particleLifespanVariance"].asFloat(), 0));
    totalParticles_ = std::max(0, def["maxParticles"].asInt());
    // 100 particles with a life of 2 seconds and no rate give 50 per second; a life of 0 gives a
    // rate of 0 instead of a division by zero.
    float rate = finiteOr(def["emissionRate"].asFloat(), 0);
    // Without a rate of its own a system emits its whole count over one life.
    emissionRate_ = rate > 0 ? rate : (life_ > 0 ? float(totalParticles_) / life_ : 0);
    particleSize_ = std::max(1.f, finiteOr(def["startParticleSize"].asFloat(32), 32));
    std::string tex = def["textureFileName"].asString();
    texture_ = tex.empty() ? std::string() : folder + tex;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Removing with cleanup drops the update; coming back (from a pool) brings it again.
    scheduleUpdate();
}

void ParticleSystem::resetSystem() {
    elapsed_ = 0;
    stoppedAt_ = -1;
    active_ = true;
    finished_ = false;
}

void ParticleSystem::stopSystem() {
    // After the emission has ended by itself, stoppedAt_ stays -1 and the duration still sets the
    // end; a second stop does not move the first one's time.
    if (!active_) return;
    active_ = false;
    stoppedAt_ = elapsed_;
}

// When the last particle dies: the end of the emission plus the longest life.
double ParticleSystem::lastDeath() const {
    // Duration 2, life 1 and variance 0.5 end at 3.5 seconds; stopped at 0.8, the same system ends
    // at 2.3.
    double emitEnd = stoppedAt_ >= 0 ? stoppedAt_ : double(duration_);
    return emitEnd + life_ + lifeVariance_;
}

void ParticleSystem::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (active_ && duration_ >= 0 && elapsed_ + kTimeEpsilon >= duration_) active_ = false;
    // Without a duration or a stop, lastDeath() would count from -1 and could lie in the past.
    bool endless = stoppedAt_ < 0 && duration_ < 0;
    if (!active_ && !endless && elapsed_ + kTimeEpsilon >= lastDeath()) {
        finished_ = true;
        // finished_ is already set, and the removal only queues the release, so this object
        // outlives the call.
        if (autoRemove_) removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& r, const Affine& transform) {
    if (finished_ || texture_.empty()) return;
    // Moves the image back by half its size, which centres it on the node's origin: 32 wide runs
    // from -16 to 16.
    Affine at = transform * Affine{1, 0, 0, 1, -particleSize_ / 2, -particleSize_ / 2};
    r.drawImage(at, texture_, Size(particleSize_, particleSize_), getDisplayedColor(), getDisplayedOpacity());
}

} // namespace eng

#pragma once
#include "Node.h"
#include "Value.h"
#include <string>

namespace eng {

// A particle effect made from a property-list definition. The stand-in keeps
// the timing of the real thing: it emits for its duration (or for ever when the
// duration is -1), and it is finished when the last particle emitted has lived
// its life. It draws its texture at its origin as a placeholder while alive.
class ParticleSystem : public Node {
public:
    static constexpr float kForever = -1;

    // A missing or broken definition gives a one-second system and a log line.
    static ParticleSystem* create(const std::string& plistFile);
    // From a definition already read; `folder` is where its texture is looked up.
    static ParticleSystem* createWithDefinition(const Value& definition, const std::string& folder = "");

    void onEnter() override;
    void update(float dt) override;

    // Starts again from the beginning (emitting, nothing alive).
    void resetSystem();
    // Stops emitting; what was emitted lives out its life.
    void stopSystem();
    // Emitting now.
    bool isActive() const { return active_; }
    // Nothing emits and nothing is alive.
    bool isFinished() const { return finished_; }
    // Removes the node from its parent the frame it finishes.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    float getLife() const { return life_; }
    void setLife(float seconds) { life_ = seconds < 0 ? 0 : seconds; }
    float getLifeVariance() const { return lifeVariance_; }
    void setLifeVariance(float seconds) { lifeVariance_ = seconds < 0 ? 0 : seconds; }
    float getEmissionRate() const { return emissionRate_; }
    int getTotalParticles() const { return totalParticles_; }
    // Seconds since the start or the last reset.
    float getElapsed() const { return float(elapsed_); }

    void setTexture(const std::string& image) { texture_ = image; }
    const std::string& getTexture() const { return texture_; }

    void draw(Renderer& r, const Affine& transform) override;

private:
    void configure(const Value& def, const std::string& folder);
    double lastDeath() const;

    float duration_ = 1, life_ = 0, lifeVariance_ = 0, emissionRate_ = 0;
    int totalParticles_ = 0;
    float particleSize_ = 32;
    std::string texture_;
    double elapsed_ = 0;
    double stoppedAt_ = -1;  // when stopSystem() ended the emission early
    bool active_ = true, finished_ = false, autoRemove_ = false;
};

} // namespace eng

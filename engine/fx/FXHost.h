#pragma once
// Engine effects: the effect host that owns, updates and draws every live effect and the particles.

#include <memory>
#include <string>
#include <vector>

#include "engine/fx/Effects.h"
#include "engine/fx/ParticleManager.h"

// Owns every effect: starts delayed ones when due, updates and deletes finished ones, and runs
// the particle manager of the effect file. Effects handed in become the host's.
class FXHost {
public:
    FXHost();
    virtual ~FXHost();
    FXHost(const FXHost&) = delete;
    FXHost& operator=(const FXHost&) = delete;

    // Once per frame: finished effects go (OnFinish first), the rest update, due delayed
    // effects start, then the particles advance. Effects added meanwhile wait for the next frame.
    virtual void Update(float frameTimeMs);

    // An FX along the path, layer 0, started at once. The emitter (when the name is found)
    // follows it at scale 1.
    FX* AddSplineFX(float duration, const std::vector<PointF>& path, const PointF& size, Texture* texture,
                    const RectF& uv, const std::string& emitterName, float startAngle, float endAngle,
                    float startScale, float endScale);
    // A particle burst at position; nothing (null) when the emitter is not there. With duration 0
    // the effect lives exactly as long as its emitter plays.
    PSFX* AddParticleFX(float duration, int layer, const PointF& position, const std::string& emitterName,
                        float scale);
    // Appends to the active list and calls OnStart.
    void AddEffect(FXBase* effect);
    // Waits delay ms; a delay of 0 or less starts it at the next update.
    void AddDelayedEffect(FXBase* effect, float delay);

    // A free emitter of that name (a copy when all are busy), seeded with one draw of Rand();
    // null without particles or for a name the effect file lacks.
    MP_Emitter* GetEmitter(const std::string& name);

    // Deletes every effect of the list (stopping their emitters) and empties it; for the active
    // host's own list the host is told (OnEffectsDeleted).
    static void DeleteAll(std::vector<FXBase*>& list);
    // Every active effect has just been deleted: pointers kept to them must go, or a new effect
    // at a reused address would be taken for one of them.
    virtual void OnEffectsDeleted() {}

    // The effects of that layer in list order, then that layer's particles.
    void DrawLayer(int layer);
    void DrawEffects(int layer);
    // Inside ChangeBlendMode (alpha) and RestoreBlendMode; nothing without particles.
    void DrawParticles(int layer);

    // Reads the effect file (plain desc text) from the registry; without it the game has no
    // particles. Atlases are packed from the particle images through LoadParticleImage.
    void InitParticles(const std::string& fileName);
    // Every emitter stopped, every active effect deleted, delayed effects let go of their
    // emitters, then the manager goes.
    void ShutdownParticles();
    MP_Manager* GetParticleManager() { return particleManager_.get(); }
    // Tests: a manager of their own (null removes it, as ShutdownParticles does).
    void SetParticleManager(std::unique_ptr<MP_Manager> manager);

    std::vector<FXBase*> activeEffects;
    std::vector<PendingFX> delayedEffects;

private:
    void UpdateActive(float frameTimeMs);
    void StartDueEffects(float frameTimeMs);
    void ReleaseDelayedEmitters();

    std::unique_ptr<MP_Manager> particleManager_;
};

// The game's one host (set by the newest FXHost constructed, cleared by its destructor), for
// the frame loop's shutdown.
extern FXHost* ActiveFXHost;

/*
 * Owns the running and waiting effects and the particle manager, and advances them frame by frame.
 * Effects enter activeEffects through AddEffect, at once or when their delay is over, and
 * UpdateActive deletes them when they are finished. The manager lends its emitters to effects
 * whose destructors still call them, so effects have to be deleted, or made to forget their
 * emitters, before the manager goes.
 */
#include "engine/fx/FXHost.h"

#include <algorithm>

#include "engine/core/FileSystem.h"
#include "engine/core/Random.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/ImageDecoder.h"

FXHost* ActiveFXHost = nullptr;

namespace {

bool ParticleImageSize(const std::string& name, int& width, int& height) {
    return LoadParticleImage(name, width, height) != nullptr;
}

std::unique_ptr<MP_Atlas> MakeRendererAtlas(int width, int height) {
    return std::make_unique<MP_Atlas_WRAP>(width, height, std::string());
}

}  // namespace

FXHost::FXHost() {
    ActiveFXHost = this;
}

FXHost::~FXHost() {
    // The effects' destructors stop their emitters, which still exist here: particleManager_ is a
    // member and is destroyed only after this body.
    DeleteAll(activeEffects);
    for (PendingFX& pending : delayedEffects) delete pending.effect;
    delayedEffects.clear();
    if (ActiveFXHost == this) ActiveFXHost = nullptr;
}

void FXHost::Update(float frameTimeMs) {
    // Effects move their emitters before the particles advance. Effects that fall due in this call
    // get their first Update in the next one.
    UpdateActive(frameTimeMs);
    StartDueEffects(frameTimeMs);
    if (particleManager_) particleManager_->Update(frameTimeMs);
}

void FXHost::UpdateActive(float frameTimeMs) {
    // Backwards over the entries that were there at the start: appended ones wait a frame.
    for (size_t i = activeEffects.size(); i-- > 0;) {
        // Update and OnFinish may change the list, so the index is checked again, and a finished
        // effect is looked up by pointer before it is erased.
        if (i >= activeEffects.size()) continue;
        FXBase* effect = activeEffects[i];
        // Tested before Update, so an effect whose time has just reached 0 stays listed until the
        // next call and can still be drawn at its end.
        if (!effect->IsFinished()) {
            effect->Update(frameTimeMs);
            continue;
        }
        effect->OnFinish();
        auto it = std::find(activeEffects.begin(), activeEffects.end(), effect);
        if (it != activeEffects.end()) activeEffects.erase(it);
        delete effect;
    }
}

void FXHost::StartDueEffects(float frameTimeMs) {
    for (size_t i = delayedEffects.size(); i-- > 0;) {
        if (i >= delayedEffects.size()) continue;
        // A delay of 30 with frames of 16 goes to 14 and then -2, so the effect starts on the
        // second call; the overrun is not passed on to it.
        delayedEffects[i].delay -= frameTimeMs;
        if (delayedEffects[i].delay > 0.0f) continue;
        FXBase* effect = delayedEffects[i].effect;
        // Removed before AddEffect, because OnStart may add delayed effects and so move the
        // entries.
        delayedEffects.erase(delayedEffects.begin() + static_cast<std::ptrdiff_t>(i));
        AddEffect(effect);
    }
}

void FXHost::AddEffect(FXBase* effect) {
    if (!effect) return;
    activeEffects.push_back(effect);
    effect->OnStart();
}

void FXHost::AddDelayedEffect(FXBase* effect, float delay) {
    if (!effect) return;
    delayedEffects.push_back(PendingFX{effect, delay});
}

FX* FXHost::AddSplineFX(float duration, const std::vector<PointF>& path, const PointF& size, Texture* texture,
                        const RectF& uv, const std::string& emitterName, float startAngle, float endAngle,
                        float startScale, float endScale) {
    // The caller only borrows the returned pointer: the host deletes the effect once it has
    // finished.
    FX* effect = new FX();
    effect->timeLeft = effect->duration = duration;
    effect->layer = 0;
    effect->SetPath(path);
    effect->size = size;
    effect->texture = texture;
    effect->uv = uv;
    effect->startAngle = startAngle;
    effect->endAngle = endAngle;
    effect->startScale = startScale;
    effect->endScale = endScale;
    if (!emitterName.empty()) {
        MP_Emitter* emitter = GetEmitter(emitterName);
        if (emitter) effect->AttachEmitter(1.0f, emitter, path.empty() ? PointF() : path[0]);
    }
    // Comes last because AddEffect calls OnStart at once, which should find the fields set.
    AddEffect(effect);
    return effect;
}

PSFX* FXHost::AddParticleFX(float duration, int layer, const PointF& position, const std::string& emitterName,
                            float scale) {
    MP_Emitter* emitter = GetEmitter(emitterName);
    if (!emitter) return nullptr;
    PSFX* effect = new PSFX();
    effect->timeLeft = effect->duration = duration;
    effect->layer = layer;
    effect->AttachEmitter(scale, emitter, position);
    AddEffect(effect);
    return effect;
}

MP_Emitter* FXHost::GetEmitter(const std::string& name) {
    if (!particleManager_) return nullptr;
    MP_Emitter* first = particleManager_->FindFirst(name);
    if (!first) return nullptr;
    // An emitter held by a live effect stays with it even after it stopped by itself: a second
    // effect would restart it under the first, and the first would stop it when it goes.
    MP_Emitter* emitter = particleManager_->FindFree(name);
    if (!emitter) emitter = particleManager_->Duplicate(*first);
    emitter->SetRandomSeed(static_cast<uint32_t>(Rand()));
    return emitter;
}

void FXHost::DeleteAll(std::vector<FXBase*>& list) {
    // The list is emptied first, so code run by the destructors doesn't meet half-deleted entries,
    // and effects added meanwhile stay in the list.
    std::vector<FXBase*> doomed;
    doomed.swap(list);
    for (FXBase* effect : doomed) delete effect;
    if (ActiveFXHost && &list == &ActiveFXHost->activeEffects) ActiveFXHost->OnEffectsDeleted();
}

void FXHost::DrawLayer(int layer) {
    DrawEffects(layer);
    DrawParticles(layer);
}

void FXHost::DrawEffects(int layer) {
    for (size_t i = 0; i < activeEffects.size(); ++i) {
        if (activeEffects[i]->layer == layer) activeEffects[i]->Draw();
    }
}

void FXHost::DrawParticles(int layer) {
    if (!particleManager_ || !ActiveRenderer) return;
    ChangeBlendMode(BlendMode::Alpha);
    particleManager_->DrawLayer(layer);
    RestoreBlendMode();
}

void FXHost::InitParticles(const std::string& fileName) {
    int size = 0;
    const uint8_t* bytes = FileSystemInstance.ReadFile(fileName, size);
    if (!bytes || size <= 0) return;
    std::string text;
    BytesToText(bytes, static_cast<size_t>(size), text, false);
    FileSystemInstance.Release(fileName);
    // The new manager is built completely before the old one is shut down; a file that can't be
    // read has already returned above and leaves the old one in place.
    auto manager = std::make_unique<MP_Manager>();
    manager->LoadEffectText(text);
    manager->StopAll();
    manager->BuildAtlases(MakeRendererAtlas, ParticleImageSize);
    if (particleManager_) ShutdownParticles();
    particleManager_ = std::move(manager);
}

void FXHost::ReleaseDelayedEmitters() {
    for (PendingFX& pending : delayedEffects) {
        // FXBase is a virtual base, so static_cast can't go down from it; effects that are not a
        // PSFX are left alone.
        if (PSFX* effect = dynamic_cast<PSFX*>(pending.effect)) {
            if (effect->emitter) effect->emitter->SetAttached(false);
            effect->ForgetEmitter();
        }
    }
}

void FXHost::ShutdownParticles() {
    if (particleManager_) particleManager_->StopAll();
    // Removes the active effects with or without an emitter. It has to happen while the manager
    // lives, as the destructors call Interrupt on their emitters.
    DeleteAll(activeEffects);
    // Delayed effects outlive the manager: their emitters would dangle.
    ReleaseDelayedEmitters();
    if (particleManager_) particleManager_->ReleaseTextures();
    particleManager_.reset();
}

void FXHost::SetParticleManager(std::unique_ptr<MP_Manager> manager) {
    // Passing null just shuts the old manager down. If there was none, the active effects are
    // kept.
    if (particleManager_) ShutdownParticles();
    particleManager_ = std::move(manager);
}

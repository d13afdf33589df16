#pragma once
// A particle effect shown from an object template under a holder object of its own
// (named after the url's file name). Lives until dispose() or the destruction of its
// holder; a load that arrives after either is ignored.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Ref.h"

class GEffect {
public:
    using OnLoad = std::function<void(GEffect&)>;

    explicit GEffect(const std::string& url, OnLoad onLoad = {});
    ~GEffect();
    GEffect(const GEffect&) = delete;
    GEffect& operator=(const GEffect&) = delete;

    // Nothing for an empty url; the instance goes under the holder with its local placement.
    void load(const std::string& url, OnLoad onLoad = {});
    // Plays every particle system; for time > 0 disposes the effect after time seconds
    // (framework timer owned by the holder). Nothing before loading.
    void play(float time = 0);
    void stop();
    void setOrderInLayer(int value);
    void dispose();

    bool loaded() const { return ps.has_value(); }

    engine::Ref<engine::GameObject> holderObject;
    bool isDisposed = false;
    // The particle systems of the instance and its active descendants; none until loaded
    // and after dispose.
    std::optional<std::vector<engine::Ref<engine::ParticleSystem>>> ps;

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

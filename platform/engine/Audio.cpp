/*
 * Models playback by bookkeeping: play() sets a flag and a start time, and isPlaying() works out
 * from them whether the clip would still sound. One-shots go to the record only and leave that
 * state alone.
 */
#include "platform/engine/Audio.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/WorldRecord.h"

namespace engine {

void AudioSource::recordPlay(const AudioClip& c, float vol, bool looping, bool oneShot) {
    // Counted before the host check, so a source without an object or host still counts its plays.
    ++playCount_;
    GameObject* go = gameObject();
    if (!go || !go->host()) return;
    // A muted play is still recorded, at volume 0.
    WorldRecord::of(*go->host())
        .addPlay({c.name(), go->name(), mute ? 0.0f : vol, looping, oneShot, Time::unscaledTime(), Time::frameCount()});
}

void AudioSource::play() {
    if (!clip) {
        playing_ = false;
        return;
    }
    playing_ = true;
    startedAt_ = Time::unscaledTime();
    recordPlay(*clip, volume, loop, false);
}

void AudioSource::stop() {
    // The flag outlasts a clip that simply ran out, so the first stop() after that still records
    // an event; a second does not.
    if (!playing_) return;
    playing_ = false;
    GameObject* go = gameObject();
    if (go && go->host()) WorldRecord::of(*go->host()).addEvent("audio.stop", go->name(), clip ? clip->name() : "");
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot) {
        Log::warning("AudioSource.playOneShot was called with a null clip");
        return;
    }
    recordPlay(*oneShot, volume * volumeScale, false, true);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip || !isActiveAndEnabled()) return false;
    if (loop || clip->length <= 0) return true;
    // A 2 second clip started at 10.0 plays at 11.9 but not at 12.0.
    return Time::unscaledTime() - startedAt_ < clip->length;
}

// Runs at every enabling, not just the first.
void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

// Ends playback without recording a stop event.
void AudioSource::onDisable() { playing_ = false; }

const FieldList* AudioSource::templateFields() const {
    static const FieldList f{field("clip", &AudioSource::clip),
                             field("volume", &AudioSource::volume),
                             field("loop", &AudioSource::loop),
                             field("playOnAwake", &AudioSource::playOnAwake),
                             field("mute", &AudioSource::mute),
                             field("bypassEffects", &AudioSource::bypassEffects)};
    return &f;
}

ENGINE_REGISTER_COMPONENT(AudioSource);

}  // namespace engine

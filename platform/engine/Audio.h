#pragma once
// Audio clips (assets) and audio sources. Nothing is heard: every play is written to the
// host's WorldRecord (clip, source, effective volume, loop, real time) and stops are
// recorded as "audio.stop" events. Audio runs on real time: a played clip counts as
// playing until stop, or for its length (clips of unknown length 0 until stop or the
// next play), whatever the time scale.
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/FieldExtras.h"

namespace engine {

class AudioClip : public Asset {
public:
    explicit AudioClip(std::string name, float length = 0, int frequency = 44100, int channels = 2)
        : Asset(std::move(name)), length(length), frequency(frequency), channels(channels) {}
    AssetKind kind() const override { return AssetKind::AudioClip; }
    float length;  // seconds; 0 when unknown
    int frequency;
    int channels;
};
template <>
struct AssetKindOf<AudioClip> {
    static constexpr AssetKind kind = AssetKind::AudioClip;
};

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    bool bypassEffects = false;

    // Plays the assigned clip from its start; nothing without a clip.
    void play();
    void stop();
    // Plays the clip once over whatever plays; volume is the source volume times the scale.
    void playOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
    bool isPlaying() const;
    int playCount() const { return playCount_; }

    void onEnable() override;
    void onDisable() override;
    const FieldList* templateFields() const override;

private:
    void recordPlay(const AudioClip& c, float vol, bool looping, bool oneShot);
    bool playing_ = false;
    double startedAt_ = 0;
    int playCount_ = 0;
};

}  // namespace engine

#pragma once
// The sound service: sound effects as overlapping one-shots on one effect source, one
// looping music track on a music source, the clip cache and the player's volumes.
//
// Sounds are files under "Assets/Game/sound/", named by a sound_db row id (its fileName)
// or by file name (click sounds). The effect and music switches are plain values of the
// save record, "sound" and "music": "1" or "0", missing or empty counting as on and any
// other value as off; only setSoundEnabled / setMusicEnabled write them. The volumes are
// kept in the manager's record "mgrSound".
//
// Start-up: at creation two children named "audio" (effect source first, then the music
// source, whose node is then named "__none"; it is renamed after each track it plays).
// At the first activation the record loads; on a first run (bInitSound false) both
// volumes become 1; the music and then the sound volume are applied through their setters
// and the record is saved again; the framework's click sound then plays through
// playSound.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "game/state/ManagerBase.h"
#include "platform/engine/Audio.h"
#include "platform/engine/Ref.h"

class mgrSound : public ManagerBase<mgrSound> {
public:
    static constexpr const char* RECORD_KEY = "mgrSound";
    static constexpr const char* RECORD_KEY_SOUND = "sound";
    static constexpr const char* RECORD_KEY_MUSIC = "music";
    // Resource key of a sound file, the file name in place of {0}.
    static constexpr const char* SOUND_PATH = "Assets/Game/sound/{0}";
    static constexpr const char* MUSIC_NODE_IDLE = "__none";

    struct SaveInfo {
        bool bInitSound = false;
        float currMusicVolume = 0;
        float currSoundVolume = 0;
        static const engine::FieldList& fieldList();
    };
    static SaveInfo currSaveInfo;  // defined after the class

    static inline engine::Ref<engine::AudioSource> soundAudioSource;
    static inline engine::Ref<engine::AudioSource> musicAudioSource;
    // Every effect clip loaded so far by file name; a null clip marks a failed load.
    static inline std::unordered_map<std::string, std::shared_ptr<engine::AudioClip>> clipCache;
    // File name of the last music requested; unset until then.
    static inline std::optional<std::string> lastMusicName;
    // Game time before which playSoundIfTimeout keeps a name silent.
    static inline std::unordered_map<std::string, double> soundPlayTime;

    // Plays the fileName of the sound_db row; nothing without the row.
    static void playSoundById(const std::string& id);
    // A sound effect by file name: nothing for an empty name or with the effect switch
    // off; a cached clip plays at once, otherwise it loads (once) and plays on arrival.
    static void playSound(const std::string& soundName);
    // Plays the clip once on the effect source with the sound volume as its scale, while
    // the effect switch is on and the sound volume is above 0.
    static void playSound(const std::shared_ptr<engine::AudioClip>& soundClip);
    // With the effect switch on: silent while game time is below the name's stored time,
    // otherwise stores game time + deltaTime and plays it.
    static void playSoundIfTimeout(const std::string& soundName, float deltaTime);
    // The row's fileName as music, always looping; nothing without the row.
    static void playMusicById(const std::string& id, bool loop);
    // With the music switch off only remembers the name; otherwise loads it and, unless
    // the load fails or the switch went off meanwhile, plays it in place of the old track.
    static void playMusic(const std::string& soundName, bool loop);
    static void pauseMusic();
    // Nothing before any music was requested; the held track again from its start when
    // the music source is named after lastMusicName; otherwise playMusic(lastMusicName).
    static void resumeMusic();
    // Sound volume 1.
    static void resumeSound();
    // Sound volume 0, then the effect source stops.
    static void pauseSound();

    static bool musicEnabled();
    // Writes "1" or "0" under "music"; on resumes the music, off pauses it.
    static void setMusicEnabled(bool on);
    static bool soundEnabled();
    // Writes "1" or "0" under "sound"; on resumes the sound, off pauses it.
    static void setSoundEnabled(bool on);

    // The source's volume; 1 without a source.
    static float musicVolume();
    // Applies the value to the music source (when there is one), stores it and saves.
    static void setMusicVolume(float value);
    static float soundVolume();
    static void setSoundVolume(float value);

    static void resetStatics();

    void awake() override;
    void onDestroy() override;

protected:
    void onManagerStart() override;

private:
    static bool switchOn(const char* key);
    // Loads the clip of a sound file through the resource loader.
    static void loadClip(const std::string& soundName, std::function<void(std::shared_ptr<engine::AudioClip>)> done);
};

inline mgrSound::SaveInfo mgrSound::currSaveInfo;

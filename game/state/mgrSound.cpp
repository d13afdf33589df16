/*
 * Turns sound names into clips and plays them on the two sources made by awake. Effects go through
 * clipCache and overlap as one-shots, while music is requested from the loader each time and
 * replaces the clip its source holds. Loads finish through a callback, so the switches and sources
 * are checked again there. The switches live in FileRecord and the volumes in currSaveInfo. awake
 * has to run before onManagerStart, or the restored volumes reach no source.
 */
#include "game/state/mgrSound.h"

#include "framework/config/db.h"
#include "framework/core/ClickSound.h"
#include "framework/core/Format.h"
#include "framework/res/BundleAssets.h"
#include "framework/res/ResLoader.h"
#include "framework/save/FileRecord.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

namespace {

// Bundles hold audio as raw assets of the audio kind; the engine plays AudioClips.
std::shared_ptr<engine::AudioClip> asClip(const engine::AssetPtr& asset) {
    if (!asset) return nullptr;
    // An asset that is already a clip is passed on unchanged; only a raw asset of the audio kind
    // gets a new clip built around its name.
    if (auto clip = std::dynamic_pointer_cast<engine::AudioClip>(asset)) return clip;
    if (asset->kind() != engine::AssetKind::AudioClip) return nullptr;
    // The length stays 0 unless the raw data is an object with a numeric "length"; a value of 2.5
    // there gives a clip of length 2.5.
    float length = 0;
    if (auto raw = std::dynamic_pointer_cast<RawAsset>(asset); raw && raw->data.is_object()) {
        auto it = raw->data.find("length");
        if (it != raw->data.end() && it->is_number()) length = it->get<float>();
    }
    return std::make_shared<engine::AudioClip>(asset->name(), length);
}

// No row gives nullopt, and a row without a fileName gives an empty name, which playSound and
// playMusic both ignore.
std::optional<std::string> fileNameOfRow(const std::string& id) {
    const auto* row = db::get_sound_db(id);
    if (!row) return std::nullopt;
    return row->fileName.value_or(std::string());
}

}  // namespace

const engine::FieldList& mgrSound::SaveInfo::fieldList() {
    using S = SaveInfo;
    static const engine::FieldList f{
        engine::field("bInitSound", &S::bInitSound),
        engine::field("currMusicVolume", &S::currMusicVolume),
        engine::field("currSoundVolume", &S::currSoundVolume),
    };
    return f;
}

void mgrSound::resetStatics() {
    soundAudioSource.reset();
    musicAudioSource.reset();
    clipCache.clear();
    lastMusicName.reset();
    soundPlayTime.clear();
}

// ---- component ----

void mgrSound::awake() {
    engine::GameObject* self = gameObject();
    auto* fxNode = engine::GameObject::create("audio", self);
    auto* fx = fxNode->addComponent<engine::AudioSource>();
    fx->bypassEffects = true;
    auto* musicNode = engine::GameObject::create("audio", self);
    auto* music = musicNode->addComponent<engine::AudioSource>();
    music->bypassEffects = true;
    // resumeMusic compares this name with lastMusicName, so the idle name marks a source that
    // holds no track yet.
    musicNode->setName(MUSIC_NODE_IDLE);
    soundAudioSource = fx;
    musicAudioSource = music;
}

void mgrSound::onManagerStart() {
    // The volume fields default to 0, so without this step a first run would start silent.
    if (!currSaveInfo.bInitSound) {
        currSaveInfo.bInitSound = true;
        currSaveInfo.currMusicVolume = 1;
        currSaveInfo.currSoundVolume = 1;
    }
    setMusicVolume(currSaveInfo.currMusicVolume);
    setSoundVolume(currSaveInfo.currSoundVolume);
    saveRecord();
    // The lambda captures nothing and calls the static playSound, so it holds no pointer to this
    // component.
    ClickSound::setPlayer([](const std::string& name) { mgrSound::playSound(name); });
}

void mgrSound::onDestroy() { ClickSound::setPlayer(nullptr); }

// ---- effects ----

void mgrSound::loadClip(const std::string& soundName, std::function<void(std::shared_ptr<engine::AudioClip>)> done) {
    // A soundName of "click" asks for "Assets/Game/sound/click"; done receives null when the asset
    // is missing or not audio.
    ResLoader::loadAsset(Format::format(SOUND_PATH, soundName), std::string(), engine::AssetKind::AudioClip,
                         [done = std::move(done)](const engine::AssetPtr& asset) { done(asClip(asset)); });
}

void mgrSound::playSoundById(const std::string& id) {
    if (auto name = fileNameOfRow(id)) playSound(*name);
}

void mgrSound::playSound(const std::string& soundName) {
    // Testing the switch before the cache keeps a muted game from loading clips it would not play.
    if (soundName.empty() || !soundEnabled()) return;
    if (auto it = clipCache.find(soundName); it != clipCache.end()) {
        // A null entry also ends here, so a failed load is not tried again until resetStatics
        // empties the cache.
        if (it->second) playSound(it->second);
        return;
    }
    loadClip(soundName, [soundName](std::shared_ptr<engine::AudioClip> clip) {
        // Every request waiting on the same load plays the one clip cached by the first.
        auto [it, added] = clipCache.try_emplace(soundName, clip);
        // The clip overload tests the switch and volume again, so a sound muted while it was
        // loading stays silent.
        if (it->second) playSound(it->second);
    });
}

void mgrSound::playSound(const std::shared_ptr<engine::AudioClip>& soundClip) {
    if (!soundClip || !soundEnabled()) return;
    engine::AudioSource* fx = soundAudioSource.get();
    if (!fx) return;
    float volume = soundVolume();
    // Written as a negated comparison so that NaN is refused as well as 0 and negative values.
    if (!(volume > 0)) return;
    fx->playOneShot(soundClip, volume);
}

void mgrSound::playSoundIfTimeout(const std::string& soundName, float deltaTime) {
    if (!soundEnabled()) return;
    double now = engine::Time::time();
    // With deltaTime 0.5, a call at time 10 stores 10.5; one at 10.3 is dropped without moving
    // that time, and one at 10.5 plays and stores 11.
    if (auto it = soundPlayTime.find(soundName); it != soundPlayTime.end() && now < it->second) return;
    soundPlayTime[soundName] = now + deltaTime;
    playSound(soundName);
}

void mgrSound::pauseSound() {
    setSoundVolume(0);
    if (auto* fx = soundAudioSource.get()) fx->stop();
}

void mgrSound::resumeSound() { setSoundVolume(1); }

// ---- music ----

void mgrSound::playMusicById(const std::string& id, bool /*loop: music always loops*/) {
    if (auto name = fileNameOfRow(id)) playMusic(*name, true);
}

void mgrSound::playMusic(const std::string& soundName, bool loop) {
    if (soundName.empty()) return;
    if (!musicEnabled()) {
        // Kept so that resumeMusic can start this track once the switch is turned on.
        lastMusicName = soundName;
        return;
    }
    loadClip(soundName, [soundName, loop](std::shared_ptr<engine::AudioClip> clip) {
        if (!clip || !musicEnabled()) return;
        engine::AudioSource* music = musicAudioSource.get();
        if (!music) return;
        music->loop = loop;
        music->clip = std::move(clip);
        music->play();
        // The remembered name and the node name are set together once the track plays; resumeMusic
        // relies on their match to know what the source holds.
        lastMusicName = soundName;
        music->gameObject()->setName(soundName);
    });
}

void mgrSound::pauseMusic() {
    if (auto* music = musicAudioSource.get()) music->stop();
}

void mgrSound::resumeMusic() {
    if (!lastMusicName) return;
    engine::AudioSource* music = musicAudioSource.get();
    // If "a" was playing and "b" was requested with the switch off, the node is still named "a",
    // so "b" goes through playMusic and is loaded.
    if (music && music->gameObject()->name() == *lastMusicName) {
        music->play();
        return;
    }
    playMusic(*lastMusicName, true);
}

// ---- switches and volumes ----

bool mgrSound::switchOn(const char* key) {
    auto v = FileRecord::getData(key);
    return !v || v->empty() || *v == "1";
}

bool mgrSound::musicEnabled() { return switchOn(RECORD_KEY_MUSIC); }

void mgrSound::setMusicEnabled(bool on) {
    // The switch is written before resuming because playMusic reads it; in the reverse order a
    // track that needs loading would only be remembered.
    FileRecord::setData(RECORD_KEY_MUSIC, on ? "1" : "0");
    if (on) resumeMusic();
    else pauseMusic();
}

bool mgrSound::soundEnabled() { return switchOn(RECORD_KEY_SOUND); }

void mgrSound::setSoundEnabled(bool on) {
    FileRecord::setData(RECORD_KEY_SOUND, on ? "1" : "0");
    if (on) resumeSound();
    else pauseSound();
}

float mgrSound::musicVolume() {
    auto* music = musicAudioSource.get();
    return music ? music->volume : 1.0f;
}

void mgrSound::setMusicVolume(float value) {
    // Without a source the value still goes into the record.
    if (auto* music = musicAudioSource.get()) music->volume = value;
    currSaveInfo.currMusicVolume = value;
    saveRecord();
}

float mgrSound::soundVolume() {
    auto* fx = soundAudioSource.get();
    return fx ? fx->volume : 1.0f;
}

void mgrSound::setSoundVolume(float value) {
    if (auto* fx = soundAudioSource.get()) fx->volume = value;
    currSaveInfo.currSoundVolume = value;
    saveRecord();
}

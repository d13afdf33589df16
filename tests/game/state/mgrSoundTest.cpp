/*
 * Exercises mgrSound from the outside: settings go in through FileRecord, files arrive when a test
 * answers the waiting ResLoader request by hand, and results are read from the world's record of
 * plays and from the two audio sources. The usual order is to seed the record, call start(), ask
 * for a sound or track, confirm that its load is pending, deliver() the asset and then count the
 * plays. Volumes have to be seeded before the component is added, because it picks them up as it
 * starts. The "music" and "sound" switches are separate records that take effect without a
 * restart.
 */
#include <memory>
#include <string>

#include "StateWorld.h"
#include "framework/core/ClickSound.h"
#include "framework/res/BundleAssets.h"
#include "framework/res/ResLoader.h"
#include "game/state/mgrSound.h"

namespace colony::test {
namespace {

class SoundWorld : public StateWorld {
protected:
    void SetUp() override {
        StateWorld::SetUp();
        loadTables(R"({
          "sound_db": {
            "1": {"id": "1", "fileName": "bgm.mp3"},
            "2": {"id": "2", "fileName": "boss.mp3"},
            "10210": {"id": "10210", "fileName": "click.mp3"},
            "10308": {"id": "10308", "fileName": "dead.mp3"}
          }
        })");
    }

    // Kept out of SetUp so that a test can first seed saved records or look at the state without
    // the component. The frame lets the component finish starting before anything is checked.
    void start() {
        mainObject()->addComponent<mgrSound>();
        frames(1);
    }

    // pending() and deliver() share this key, and it has to equal the one mgrSound's own load
    // produces: "dead.mp3" is looked up as "Assets/Game/sound/dead.mp3" with an empty second
    // argument. If the folder changes in mgrSound, it must change here too.
    static std::string cacheKey(const std::string& file) {
        return ResLoader::getObjectCacheKey("Assets/Game/sound/" + file, "");
    }
    // A load of the file is waiting for its answer.
    static bool pending(const std::string& file) { return ResLoader::loadingRequestCallbackList.count(cacheKey(file)) != 0; }
    // The loader answers the waiting load (null: the file is missing).
    static void deliver(const std::string& file, engine::AssetPtr asset) {
        ResLoader::onLoadPrefab(cacheKey(file), "assets_game_sound", std::move(asset));
    }
    // The clip takes the whole file name, extension included, so plays can be counted under the
    // same string that was requested.
    static engine::AssetPtr clip(const std::string& file) { return std::make_shared<engine::AudioClip>(file, 0.5f); }

    engine::WorldRecord& rec() { return engine::WorldRecord::of(*host); }
    // A record that was never saved reads as an empty string here, so a comparison with JSON fails
    // cleanly instead of dereferencing an empty optional.
    std::string savedRecord() { return FileRecord::getData("mgrSound").value_or(""); }
};

TEST_F(SoundWorld, FirstStartSavesFullVolumesAndLeavesTheSwitchesAbsent) {
    start();
    // The comparison is on exact text, so it also fixes the key names, their order and the 1.0
    // form of whole volumes. Renaming a field would break existing saves as well as this line.
    EXPECT_EQ(savedRecord(), R"({"bInitSound":true,"currMusicVolume":1.0,"currSoundVolume":1.0})");
    // An absent switch reads as on, which is why the first start has no need to write either one.
    EXPECT_FALSE(FileRecord::getData("music"));
    EXPECT_FALSE(FileRecord::getData("sound"));
    EXPECT_TRUE(mgrSound::musicEnabled());
    EXPECT_TRUE(mgrSound::soundEnabled());

    ASSERT_TRUE(mgrSound::soundAudioSource);
    ASSERT_TRUE(mgrSound::musicAudioSource);
    EXPECT_EQ(mgrSound::soundAudioSource->gameObject()->name(), "audio");
    // The music source lives on its own child object, which is renamed to the current track later;
    // "__none" marks that no track has played yet.
    EXPECT_EQ(mgrSound::musicAudioSource->gameObject()->name(), "__none");
    EXPECT_EQ(mgrSound::musicAudioSource->gameObject()->parent(), main_);
    EXPECT_TRUE(mgrSound::soundAudioSource->bypassEffects);
    EXPECT_TRUE(mgrSound::musicAudioSource->bypassEffects);
}

TEST_F(SoundWorld, SavedVolumesAreAppliedAndADamagedRecordStartsAsAFirstRun) {
    FileRecord::setData("mgrSound", R"({"bInitSound":true,"currMusicVolume":0.25,"currSoundVolume":0.5})");
    start();
    EXPECT_FLOAT_EQ(mgrSound::musicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 0.5f);

    restart(0);
    // Written after the restart and before the component is added, so this is the text the new
    // component tries to load.
    FileRecord::setData("mgrSound", "{not json");
    mainObject()->addComponent<mgrSound>();
    frames(1);
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "mgrSound.loadRecord error"));
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 1.0f);
    // The defaults are also written over the damaged text, so the next start finds a readable
    // record.
    EXPECT_EQ(savedRecord(), R"({"bInitSound":true,"currMusicVolume":1.0,"currSoundVolume":1.0})");
}

TEST_F(SoundWorld, ARowPlaysItsFileAsAOneShotWithTheSavedVolume) {
    FileRecord::setData("mgrSound", R"({"bInitSound":true,"currMusicVolume":1,"currSoundVolume":0.5})");
    start();
    mgrSound::playSoundById("10308");
    ASSERT_TRUE(pending("dead.mp3"));
    // The request alone makes no sound; the play happens in the answer to the load.
    EXPECT_EQ(rec().plays().size(), 0u);
    deliver("dead.mp3", clip("dead.mp3"));

    ASSERT_EQ(rec().plays().size(), 1u);
    const auto& p = rec().plays().back();
    EXPECT_EQ(p.clip, "dead.mp3");
    EXPECT_EQ(p.source, "audio");
    EXPECT_TRUE(p.oneShot);
    // The source's volume is the sound volume and so is the one-shot's scale.
    EXPECT_FLOAT_EQ(mgrSound::soundAudioSource->volume, 0.5f);
    // Source volume 0.5 times one-shot scale 0.5 gives 0.25, so an effect gets quieter with the
    // square of the setting; only at 0 and 1 do the setting and the result agree.
    EXPECT_FLOAT_EQ(p.volume, 0.25f);

    // Cached: plays at once, overlapping, without another load.
    mgrSound::playSoundById("10308");
    EXPECT_FALSE(pending("dead.mp3"));
    EXPECT_EQ(rec().playsOf("dead.mp3"), 2);

    // No such row: nothing is requested.
    mgrSound::playSoundById("424242");
    // The whole list is checked because an unknown row gives no file name to build a key from. It
    // also shows that the earlier answered request has left the list.
    EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());
}

TEST_F(SoundWorld, ClipsFromBundlesPlayAndWaitingRequestsAllPlayOnArrival) {
    start();
    mgrSound::playSound("coin.wav");
    mgrSound::playSound("coin.wav");
    ASSERT_TRUE(pending("coin.wav"));
    // Both calls fall under one key, which holds two callbacks. A single delivery then runs both,
    // hence two plays below.
    EXPECT_EQ(ResLoader::loadingRequestCallbackList.at(cacheKey("coin.wav")).size(), 2u);
    // Bundles deliver audio as raw assets of the audio kind.
    deliver("coin.wav", std::make_shared<RawAsset>("coin", engine::AssetKind::AudioClip, std::string("RIFF")));
    // Plays are counted under the asset's own name, "coin", while the cache below is keyed by the
    // requested file name, "coin.wav".
    EXPECT_EQ(rec().playsOf("coin"), 2);
    ASSERT_EQ(mgrSound::clipCache.count("coin.wav"), 1u);
    EXPECT_TRUE(mgrSound::clipCache.at("coin.wav"));
}

TEST_F(SoundWorld, AMissingClipIsCachedAsAMissAndLoadedOnce) {
    start();
    mgrSound::playSound("gone.mp3");
    ASSERT_TRUE(pending("gone.mp3"));
    deliver("gone.mp3", nullptr);
    ASSERT_EQ(mgrSound::clipCache.count("gone.mp3"), 1u);
    // A key with a null value means "asked for and missing", which differs from an absent key,
    // "not asked yet". The second request below relies on that difference to avoid another load.
    EXPECT_FALSE(mgrSound::clipCache.at("gone.mp3"));

    mgrSound::playSound("gone.mp3");
    EXPECT_FALSE(pending("gone.mp3"));
    EXPECT_EQ(rec().plays().size(), 0u);
    // An asset of another kind counts as missing too.
    mgrSound::playSound("text.mp3");
    // The asset is not null, so this passes only if its kind is checked before it is played.
    deliver("text.mp3", std::make_shared<engine::TextAsset>("text", "x"));
    EXPECT_EQ(rec().plays().size(), 0u);
}

TEST_F(SoundWorld, SoundOffPlaysNothingAndIsSaved) {
    start();
    mgrSound::playSound("click.mp3");
    deliver("click.mp3", clip("click.mp3"));
    ASSERT_EQ(rec().playsOf("click.mp3"), 1);

    mgrSound::setSoundEnabled(false);
    EXPECT_EQ(FileRecord::getData("sound"), "0");
    // Switching off changes two records: the switch becomes "0" and the saved sound volume drops
    // to 0.
    EXPECT_EQ(savedRecord(), R"({"bInitSound":true,"currMusicVolume":1.0,"currSoundVolume":0.0})");
    mgrSound::playSound("click.mp3");
    mgrSound::playSound("new.mp3");
    mgrSound::playSoundIfTimeout("click.mp3", 1);
    // new.mp3 was not in the cache, so the missing request shows that the switch is tested before
    // the load and not just before the play.
    EXPECT_FALSE(pending("new.mp3"));
    EXPECT_EQ(rec().playsOf("click.mp3"), 1);

    // The volume 0 outlives a restart; switching on sets 1, not the old volume.
    restart(0);
    mainObject()->addComponent<mgrSound>();
    frames(1);
    EXPECT_FALSE(mgrSound::soundEnabled());
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 0.0f);
    mgrSound::setSoundEnabled(true);
    EXPECT_EQ(FileRecord::getData("sound"), "1");
    EXPECT_FLOAT_EQ(mgrSound::soundVolume(), 1.0f);
    EXPECT_EQ(savedRecord(), R"({"bInitSound":true,"currMusicVolume":1.0,"currSoundVolume":1.0})");
}

TEST_F(SoundWorld, SoundVolumeZeroSilencesEffectsWithTheSwitchOn) {
    start();
    mgrSound::playSound("click.mp3");
    deliver("click.mp3", clip("click.mp3"));
    mgrSound::setSoundVolume(0);
    mgrSound::playSound("click.mp3");
    // Setting the volume leaves the switch alone, although turning the switch off does set the
    // volume. The dependency runs in one direction.
    EXPECT_TRUE(mgrSound::soundEnabled());
    EXPECT_EQ(rec().playsOf("click.mp3"), 1);
}

TEST_F(SoundWorld, OnlyOneOrEmptyCountsAsOn) {
    start();
    struct Case {
        const char* value;
        bool on;
    } cases[] = {{"", true}, {"1", true}, {"0", false}, {"true", false}, {"on", false}, {" 1", false}};
    // The values go straight into the record with no restart in between, so the getters must read
    // it afresh. Matching is exact: " 1" with a leading space counts as off.
    for (const auto& c : cases) {
        FileRecord::setData("music", c.value);
        FileRecord::setData("sound", c.value);
        EXPECT_EQ(mgrSound::musicEnabled(), c.on) << '"' << c.value << '"';
        EXPECT_EQ(mgrSound::soundEnabled(), c.on) << '"' << c.value << '"';
    }
}

TEST_F(SoundWorld, MusicLoopsAndSwitchesTrack) {
    start();
    mgrSound::playMusicById("1", false);
    ASSERT_TRUE(pending("bgm.mp3"));
    // With music on, the name is taken over when the clip arrives and not at the request, so a
    // load that fails cannot replace it.
    EXPECT_FALSE(mgrSound::lastMusicName);
    deliver("bgm.mp3", clip("bgm.mp3"));
    // One source serves all tracks, so this pointer stays valid across the switch to boss.mp3
    // below.
    auto* music = mgrSound::musicAudioSource.get();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_TRUE(music->loop);  // loop false still loops
    EXPECT_EQ(music->gameObject()->name(), "bgm.mp3");
    EXPECT_EQ(mgrSound::lastMusicName, "bgm.mp3");
    ASSERT_EQ(rec().plays().size(), 1u);
    EXPECT_EQ(rec().plays().back().source, "__none");
    EXPECT_TRUE(rec().plays().back().loop);
    EXPECT_FALSE(rec().plays().back().oneShot);

    mgrSound::playMusicById("2", true);
    deliver("boss.mp3", clip("boss.mp3"));
    EXPECT_EQ(music->clip->name(), "boss.mp3");
    EXPECT_EQ(music->gameObject()->name(), "boss.mp3");
    EXPECT_EQ(rec().plays().back().clip, "boss.mp3");

    // A failed track leaves the playing one and the last name.
    mgrSound::playMusic("broken.mp3", true);
    deliver("broken.mp3", nullptr);
    EXPECT_EQ(mgrSound::lastMusicName, "boss.mp3");
    EXPECT_EQ(music->clip->name(), "boss.mp3");
    EXPECT_TRUE(music->isPlaying());

    // Music volume 0 keeps the track playing silently.
    mgrSound::setMusicVolume(0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(savedRecord(), R"({"bInitSound":true,"currMusicVolume":0.0,"currSoundVolume":1.0})");
}

TEST_F(SoundWorld, ResumeRestartsTheHeldTrackOrLoadsTheNewerOne) {
    start();
    mgrSound::resumeMusic();  // nothing requested yet
    EXPECT_TRUE(ResLoader::loadingRequestCallbackList.empty());

    mgrSound::playMusic("bgm.mp3", true);
    deliver("bgm.mp3", clip("bgm.mp3"));
    mgrSound::pauseMusic();
    EXPECT_FALSE(mgrSound::musicAudioSource->isPlaying());
    EXPECT_EQ(rec().count("audio.stop", "bgm.mp3"), 1);
    mgrSound::resumeMusic();
    EXPECT_TRUE(mgrSound::musicAudioSource->isPlaying());
    // Resuming starts the held clip again and so counts as a second play; no new load is needed
    // because the source still has the clip.
    EXPECT_EQ(rec().playsOf("bgm.mp3"), 2);

    // While the music is off only the name is kept; switching on loads and plays it.
    mgrSound::setMusicEnabled(false);
    EXPECT_EQ(FileRecord::getData("music"), "0");
    EXPECT_FALSE(mgrSound::musicAudioSource->isPlaying());
    mgrSound::playMusic("night.mp3", true);
    EXPECT_FALSE(pending("night.mp3"));
    // With music off the name is kept at the request itself, since no load will arrive to set it.
    EXPECT_EQ(mgrSound::lastMusicName, "night.mp3");
    mgrSound::setMusicEnabled(true);
    EXPECT_EQ(FileRecord::getData("music"), "1");
    // The source still holds bgm.mp3 while the last name is night.mp3. That mismatch makes
    // switching on request the newer file instead of replaying the held one.
    ASSERT_TRUE(pending("night.mp3"));
    deliver("night.mp3", clip("night.mp3"));
    EXPECT_EQ(mgrSound::musicAudioSource->gameObject()->name(), "night.mp3");
    EXPECT_TRUE(mgrSound::musicAudioSource->isPlaying());
}

TEST_F(SoundWorld, MusicSwitchedOffWhileLoadingStaysSilent) {
    start();
    mgrSound::playMusic("bgm.mp3", true);
    // Written directly to the record so that setMusicEnabled does not step in; only a check made
    // when the clip arrives can keep it silent.
    FileRecord::setData("music", "0");
    deliver("bgm.mp3", clip("bgm.mp3"));
    EXPECT_EQ(rec().plays().size(), 0u);
    EXPECT_FALSE(mgrSound::lastMusicName);
    EXPECT_EQ(mgrSound::musicAudioSource->gameObject()->name(), "__none");
}

TEST_F(SoundWorld, PlaySoundIfTimeoutPlaysAtMostOncePerIntervalOfGameTime) {
    start();
    mgrSound::playSound("hit.mp3");
    deliver("hit.mp3", clip("hit.mp3"));
    ASSERT_EQ(rec().playsOf("hit.mp3"), 1);

    mgrSound::playSoundIfTimeout("hit.mp3", 2);
    // The plain playSound just before does not start the interval, so this call still plays at the
    // same game time.
    EXPECT_EQ(rec().playsOf("hit.mp3"), 2);
    seconds(1.5f);
    mgrSound::playSoundIfTimeout("hit.mp3", 2);
    EXPECT_EQ(rec().playsOf("hit.mp3"), 2);
    seconds(0.6f);
    mgrSound::playSoundIfTimeout("hit.mp3", 2);
    // 1.5 + 0.6 = 2.1 seconds since the last play, which passes 2. The refused call at 1.5 must
    // not restart the interval, or only 0.6 would have passed here.
    EXPECT_EQ(rec().playsOf("hit.mp3"), 3);

    // Game time stands still at time scale 0.
    engine::Time::setTimeScale(0);
    seconds(5);
    mgrSound::playSoundIfTimeout("hit.mp3", 2);
    EXPECT_EQ(rec().playsOf("hit.mp3"), 3);
    engine::Time::setTimeScale(1);
    seconds(2.1f);
    mgrSound::playSoundIfTimeout("hit.mp3", 2);
    EXPECT_EQ(rec().playsOf("hit.mp3"), 4);
}

TEST_F(SoundWorld, FrameworkClicksPlayThroughTheService) {
    // This holds only before start(), because the component is what registers the player.
    EXPECT_FALSE(ClickSound::hasPlayer());
    start();
    ASSERT_TRUE(ClickSound::hasPlayer());
    ClickSound::play("click.mp3");
    ASSERT_TRUE(pending("click.mp3"));
    deliver("click.mp3", clip("click.mp3"));
    EXPECT_EQ(rec().playsOf("click.mp3"), 1);
}

}  // namespace
}  // namespace colony::test

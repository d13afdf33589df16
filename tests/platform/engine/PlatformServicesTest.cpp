/*
 * Checks the platform services a game relies on: input, preferences, files, scenes and the main
 * thread queue. Input and posted work are handed in between frames and take effect when the next
 * frame runs, so those tests alternate an injection with a single frame. Storage tests write under
 * the world's data folder and read back through the same services.
 */
#include "support/World.h"

using colony::test::World;
using engine::Input;
using engine::Key;

// The down and up flags last one frame each, while getKey stays true from press to release.
TEST_F(World, InputInjectedBetweenFramesIsThisFramesInput) {
    Input::pressKey(Key::LeftControl);
    EXPECT_FALSE(Input::getKeyDown(Key::LeftControl));
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::LeftControl));
    EXPECT_TRUE(Input::getKey(Key::LeftControl));
    frames(1);
    EXPECT_FALSE(Input::getKeyDown(Key::LeftControl));
    EXPECT_TRUE(Input::getKey(Key::LeftControl));
    Input::releaseKey(Key::LeftControl);
    frames(1);
    EXPECT_TRUE(Input::getKeyUp(Key::LeftControl));
    EXPECT_FALSE(Input::getKey(Key::LeftControl));

    // Press and release come from one call, yet they show up on two successive frames, so code
    // that polls once a frame sees both.
    Input::tapKey(Key::P);
    frames(1);
    EXPECT_TRUE(Input::getKeyDown(Key::P));
    frames(1);
    EXPECT_TRUE(Input::getKeyUp(Key::P));
    EXPECT_EQ(engine::keyFromName("W"), Key::W);
}

TEST_F(World, TouchesFollowPointerEvents) {
    // One pointer feeds both views: it appears as a touch and as mouse button 0.
    Input::pointerDown({100, 200});
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touches()[0].phase, engine::TouchPhase::Began);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    Input::pointerMove({150, 200});
    frames(1);
    EXPECT_EQ(Input::touches()[0].phase, engine::TouchPhase::Moved);
    EXPECT_EQ(Input::mousePosition(), (engine::Vector2{150, 200}));
    // No event arrived before this frame, so the touch, still held, changes from Moved to
    // Stationary.
    frames(1);
    EXPECT_EQ(Input::touches()[0].phase, engine::TouchPhase::Stationary);
    Input::pointerUp({150, 200});
    frames(1);
    EXPECT_EQ(Input::touches()[0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // An ended touch stays listed for the frame that reports it and is gone on the next.
    frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(World, PreferencesPersistInTheDataFolder) {
    // Text outside ASCII shows that the stored form keeps every character.
    engine::Preferences::setString("name", "蚂蚁");
    engine::Preferences::setInt("level", 3);
    engine::Preferences::reset();  // as after a restart
    EXPECT_EQ(engine::Preferences::getString("name"), "蚂蚁");
    EXPECT_EQ(engine::Preferences::getInt("level"), 3);
    EXPECT_EQ(engine::Preferences::getInt("missing", 9), 9);
    engine::Preferences::deleteKey("level");
    EXPECT_FALSE(engine::Preferences::hasKey("level"));
}

TEST_F(World, AtomicWriteInterruptedBeforeRenameKeepsOldFile) {
    std::string path = engine::Files::join(persistentDir, "sub/data.txt");
    ASSERT_TRUE(engine::Files::writeAtomic(path, "old"));
    // Makes the write fail at its last step, before the new content replaces the old file. The
    // switch is global, so it is turned off again before anything else writes.
    engine::Files::setFailBeforeRename(true);
    EXPECT_FALSE(engine::Files::writeAtomic(path, "new"));
    engine::Files::setFailBeforeRename(false);
    // A missing file would read as an empty string and fail the comparison.
    EXPECT_EQ(engine::Files::readText(path).value_or(""), "old");
}

TEST_F(World, ScenesKeepPersistentObjects) {
    auto* keep = engine::GameObject::create("Main");
    keep->setPersistent(true);
    auto* drop = engine::GameObject::create("temp");
    engine::Ref<engine::GameObject> dropRef(drop);
    engine::SceneManager::add("splash", nlohmann::json::parse(R"({"objects":[{"name":"bg"}]})"));
    ASSERT_TRUE(engine::SceneManager::load("splash"));
    // Loading destroys the objects that are not persistent by the time it returns; no frame is
    // needed.
    EXPECT_FALSE(dropRef);
    EXPECT_EQ(engine::GameObject::find("Main"), keep);
    EXPECT_NE(engine::GameObject::find("bg"), nullptr);
    EXPECT_EQ(engine::SceneManager::activeScene(), "splash");
    EXPECT_FALSE(engine::SceneManager::load("nowhere"));
    EXPECT_TRUE(log->contains(engine::LogLevel::Error, "scene not found: nowhere"));
}

TEST_F(World, MainThreadQueueDrainsInsideAFrame) {
    int ran = 0;
    std::thread t([&] { engine::MainThread::post([&] { ++ran; }); });
    // Joining first means the task has surely been posted, so the 0 below shows that it waits for
    // a frame and not that the thread was late.
    t.join();
    EXPECT_EQ(ran, 0);
    frames(1);
    EXPECT_EQ(ran, 1);
}

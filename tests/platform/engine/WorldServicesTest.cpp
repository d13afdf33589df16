/*
 * Exercises the services a scene uses besides transforms: audio, particles, materials, cameras,
 * simple physics, text, lights, sprite atlases and the text dump. The tests build objects in code
 * or from JSON, advance frames where time matters, and then read component state, the events that
 * WorldRecord collects for the host, or the text that dumpWorld() makes of the current world. Dump
 * checks search for exact pieces of text, so a change in its format, rounding or indentation
 * breaks them.
 */
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "support/World.h"

using colony::test::World;
using engine::Vector3;

TEST_F(World, AudioPlaysAreRecorded) {
    auto clip = std::make_shared<engine::AudioClip>("10301.mp3", 0.5f);
    auto music = std::make_shared<engine::AudioClip>("bgm.mp3", 60);
    auto* node = engine::GameObject::create("audio");
    auto* fx = node->addComponent<engine::AudioSource>();
    fx->bypassEffects = true;
    fx->volume = 0.5f;
    frames(1);
    fx->playOneShot(clip, 0.8f);
    fx->playOneShot(clip, 1.0f);  // overlapping one-shots
    // A null clip is tolerated: it logs a warning and leaves no entry among the plays counted
    // below.
    fx->playOneShot(nullptr);
    EXPECT_TRUE(log->contains(engine::LogLevel::Warning, "null clip"));

    auto* musicNode = engine::GameObject::create("__none");
    auto* bgm = musicNode->addComponent<engine::AudioSource>();
    bgm->clip = music;
    bgm->loop = true;
    bgm->play();
    EXPECT_TRUE(bgm->isPlaying());
    engine::Time::setTimeScale(0);  // audio runs on real time
    frames(60);
    EXPECT_TRUE(bgm->isPlaying());
    bgm->stop();
    EXPECT_FALSE(bgm->isPlaying());

    auto& rec = engine::WorldRecord::of(*host);
    // Two one-shots and the music, in the order they were started.
    ASSERT_EQ(rec.plays().size(), 3u);
    EXPECT_EQ(rec.playsOf("10301.mp3"), 2);
    const auto& first = rec.plays()[0];
    EXPECT_EQ(first.source, "audio");
    // The recorded volume is the source's volume times the one-shot's own: 0.5 * 0.8 = 0.4.
    EXPECT_FLOAT_EQ(first.volume, 0.4f);
    EXPECT_TRUE(first.oneShot);
    const auto& m = rec.plays()[2];
    EXPECT_EQ(m.clip, "bgm.mp3");
    EXPECT_TRUE(m.loop);
    EXPECT_FALSE(m.oneShot);
    EXPECT_EQ(rec.count("audio.stop", "__none"), 1);

    // A short clip stops playing by itself after its length.
    fx->clip = clip;
    fx->play();
    engine::Time::setTimeScale(1);
    // The clip is 0.5 s long, so 0.6 s is just past its end.
    seconds(0.6f);
    EXPECT_FALSE(fx->isPlaying());

    std::string dump = engine::dumpWorld(*host);
    // Shows the source's own volume of 0.50; the scales given to the one-shots do not change it.
    EXPECT_NE(dump.find("- AudioSource clip=10301.mp3 volume=0.50 bypassEffects"), std::string::npos) << dump;
    EXPECT_NE(dump.find("bgm.mp3 on __none volume=1.00 loop"), std::string::npos) << dump;
}

TEST_F(World, AudioClipsComeFromRegisteredAssets) {
    // Must come before instantiate(), which looks the template's clip path up among the registered
    // assets. The path is the key; the clip keeps its own name, "coin.wav".
    engine::Resources::add("Assets/Game/sound/coin", std::make_shared<engine::AudioClip>("coin.wav", 0.2f));
    auto* go = engine::instantiate(nlohmann::json::parse(R"({"name": "spot", "components": [
        {"type": "AudioSource", "clip": "Assets/Game/sound/coin", "volume": 0.3, "loop": true}]})"));
    auto* src = go->getComponent<engine::AudioSource>();
    ASSERT_TRUE(src && src->clip);
    EXPECT_EQ(src->clip->name(), "coin.wav");
    // playOnAwake with a clip: played when the object became active.
    ASSERT_EQ(engine::WorldRecord::of(*host).plays().size(), 1u);
    EXPECT_FLOAT_EQ(engine::WorldRecord::of(*host).plays()[0].volume, 0.3f);
}

TEST_F(World, ParticlesRestartFromZeroAndShowInTheRecord) {
    auto* effect = engine::instantiate(nlohmann::json::parse(R"({"name": "943_hit_01", "children": [
        {"name": "spark", "components": [{"type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 1},
                                         {"type": "ParticleSystemRenderer"}],
         "children": [{"name": "smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]}]})"));
    // The root has no particle system, so the search goes down and meets "spark" before its child
    // "smoke".
    auto* ps = effect->getComponentInChildren<engine::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->gameObject()->name(), "spark");
    EXPECT_FALSE(ps->isPlaying());

    ps->simulate(0, true, true);
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    seconds(0.5f);
    EXPECT_NEAR(ps->time(), 0.5f, 1e-3f);
    ps->restart(false);
    EXPECT_FLOAT_EQ(ps->time(), 0);
    // Counts from the restart: 1.1 s is past the duration of 1 s. Without the reset to zero this
    // would not show that the effect ran its full length again.
    seconds(1.1f);
    EXPECT_FALSE(ps->isPlaying());  // not looping: over after its duration

    auto* smoke = effect->findInDescendants("smoke")->getComponent<engine::ParticleSystem>();
    ps->play(true);
    EXPECT_TRUE(smoke->isPlaying());  // children play along
    ps->stop(true);
    EXPECT_TRUE(smoke->isStopped());

    ps->renderer().sortingOrder = 3000;
    // renderer() hands out the component already on the object, so the new order is visible
    // through getComponent() as well.
    EXPECT_EQ(effect->childByName("spark")->getComponent<engine::ParticleSystemRenderer>()->sortingOrder, 3000);
    // The smoke had no renderer: one is added.
    smoke->renderer().sortingOrder = 3000;
    EXPECT_EQ(effect->findInDescendants("smoke")->getComponents<engine::ParticleSystemRenderer>().size(), 1u);

    auto& rec = engine::WorldRecord::of(*host);
    // There are only two play() calls on "spark"; restarting adds an entry of its own.
    EXPECT_EQ(rec.count("particle.play", "spark"), 3);
    // stop() was called on "spark" only, so this entry shows that stopping with children is
    // recorded for the child too.
    EXPECT_EQ(rec.count("particle.stop", "smoke"), 1);
    std::string dump = engine::dumpWorld(*host);
    EXPECT_NE(dump.find("- ParticleSystemRenderer order=3000"), std::string::npos) << dump;
    EXPECT_NE(dump.find("particle.play spark t=0.00"), std::string::npos) << dump;

    // Pooled effects: deactivated, then active again with playOnAwake.
    smoke->playOnAwake = true;
    effect->setActive(false);
    EXPECT_TRUE(smoke->isStopped());
    effect->setActive(true);
    EXPECT_TRUE(smoke->isPlaying());
}

TEST_F(World, RendererMaterialsAreCopiedPerRenderer) {
    auto shared = std::make_shared<engine::Material>("track_2", "Lit");
    shared->setTextureOffset("_BaseMap", {0, 0.25f});
    engine::Resources::add("Assets/Game/mat/track_2", shared);
    // A materials list can mix paths of registered assets with materials described in place.
    auto tmpl = nlohmann::json::parse(R"({"name": "machine", "children": [
        {"name": "body", "components": [{"type": "SkinnedMeshRenderer", "mesh": "machine",
          "materials": ["Assets/Game/mat/track_2", {"name": "ring", "floats": {"_Angle": 0}}]}]}]})");
    auto* a = engine::instantiate(tmpl);
    auto* b = engine::instantiate(tmpl);
    auto* ra = a->getComponentInChildren<engine::SkinnedMeshRenderer>();
    auto* rb = b->getComponentInChildren<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(ra && rb);
    ASSERT_EQ(ra->materials().size(), 2u);
    auto& track = *ra->materials()[0];
    EXPECT_EQ(track.name(), "track_2 (Instance)");
    // The suffix is appended, so code that searches a material's name for a part such as "_2"
    // still finds it in the copy.
    EXPECT_NE(track.name().find("_2"), std::string::npos);
    Vector3 unused;
    (void)unused;
    auto off = track.getTextureOffset("_BaseMap");
    track.setTextureOffset("_BaseMap", {off.x, off.y + 0.5f});
    // The copy starts from the asset's 0.25 and gains 0.5. Asking for materials() again must
    // return the same copy, or the write would be lost.
    EXPECT_FLOAT_EQ(ra->materials()[0]->getTextureOffset("_BaseMap").y, 0.75f);
    EXPECT_FLOAT_EQ(shared->getTextureOffset("_BaseMap").y, 0.25f);  // the asset is untouched
    // The second renderer has its own copy, so animating one machine's track leaves the other
    // still.
    EXPECT_FLOAT_EQ(rb->materials()[0]->getTextureOffset("_BaseMap").y, 0.25f);

    auto* glyph = engine::GameObject::create("7");
    auto* sr = glyph->addComponent<engine::SpriteRenderer>();
    sr->color = engine::Color(1, 0.5f, 0, 1);
    sr->drawMode = engine::SpriteDrawMode::Sliced;
    sr->size = {2.5f, 1};
    // No material was assigned, so material() supplies an instance of the default sprite material.
    // Later calls return that same instance, which is why the value can be read back.
    sr->material().setFloat("_Angle", 90);
    EXPECT_EQ(sr->material().name(), "Sprites-Default (Instance)");
    EXPECT_FLOAT_EQ(sr->material().getFloat("_Angle"), 90);

    std::string dump = engine::dumpWorld(*host);
    EXPECT_NE(dump.find("_BaseMap.offset=(0.000, 0.750)"), std::string::npos) << dump;
    // A renderer without a sprite is printed as "sprite=-".
    EXPECT_NE(dump.find("- SpriteRenderer sprite=- color=(1.00, 0.50, 0.00, 1.00) Sliced size=(2.50, 1.00)"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find("_Angle=90"), std::string::npos) << dump;
}

TEST_F(World, CameraProjectsBothWays) {
    // Set before projecting, because screen points are in pixels of this size: the view centre is
    // (540, 960).
    engine::Screen::setSize(1080, 1920);
    auto* go = engine::GameObject::create("cam");
    auto* cam = go->addComponent<engine::Camera>();
    go->transform().setPosition({0, 10, -10});
    go->transform().lookAt({0, 0, 0});
    Vector3 s = cam->worldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(s.x, 540, 1e-2f);
    EXPECT_NEAR(s.y, 960, 1e-2f);
    // The z of a screen point is the depth in front of the camera: sqrt(10 * 10 + 10 * 10), about
    // 14.14.
    EXPECT_NEAR(s.z, std::sqrt(200.0f), 1e-3f);
    for (Vector3 p : {Vector3{3, 0, 1}, Vector3{-2, 1, 4}}) {
        Vector3 sp = cam->worldToScreenPoint(p);
        // The way back needs the depth in sp.z; x and y alone only give a ray.
        Vector3 back = cam->screenToWorldPoint(sp);
        EXPECT_NEAR(Vector3::distance(back, p), 0, 1e-3f) << p.toString();
    }
    // A point above the view centre shows higher on the screen.
    EXPECT_GT(cam->worldToScreenPoint({0, 1, 0}).y, 960);
    // From (0, 10, -10) to the origin the direction is (0, -1, 1) normalized; a dot product of 1
    // means the two unit vectors agree.
    EXPECT_NEAR(Vector3::dot(cam->forward(), Vector3(0, -1, 1).normalized()), 1, 1e-4f);

    cam->orthographic = true;
    cam->orthographicSize = 5;
    go->transform().setPosition({0, 0, -10});
    // Clears the tilt left by lookAt(), so that world x and y line up with the screen.
    go->transform().setRotation(engine::Quaternion::identity());
    // orthographicSize is half the view's height, so half the width is 5 * 1080 / 1920 = 2.8125.
    float halfW = 5 * 1080.0f / 1920;
    Vector3 corner = cam->worldToScreenPoint({halfW, 5, 0});
    EXPECT_NEAR(corner.x, 1080, 1e-2f);
    EXPECT_NEAR(corner.y, 1920, 1e-2f);
    // A depth of 10 from a camera at z = -10 lands on the plane z = 0.
    Vector3 bottomLeft = cam->screenToWorldPoint({0, 0, 10});
    EXPECT_NEAR(bottomLeft.x, -halfW, 1e-3f);
    EXPECT_NEAR(bottomLeft.y, -5, 1e-3f);
    EXPECT_NEAR(bottomLeft.z, 0, 1e-3f);
}

TEST_F(World, CharacterControllerAndRigidBody) {
    auto* ant = engine::GameObject::create("ant");
    auto* cc = ant->addComponent<engine::CharacterController>();
    frames(1);
    cc->move({1, 0.5f, 2});
    EXPECT_EQ(ant->transform().position(), Vector3(1, 0.5f, 2));
    ant->transform().setPosition({0, 0, -1.13f});  // direct writes win
    cc->move({0.5f, 0, 0});
    EXPECT_EQ(ant->transform().position(), Vector3(0.5f, 0, -1.13f));
    // Velocity is the last move divided by the frame time: 0.5 in 1/60 s is 30 per second.
    EXPECT_NEAR(cc->velocity().x, 0.5f * 60, 1e-2f);

    auto* pop = engine::GameObject::create("pop");
    auto* body = pop->addComponent<engine::Rigidbody>();
    body->addForce({0, 20, 0});
    frames(10);
    EXPECT_EQ(pop->transform().position(), Vector3::zero());  // gravity off: recorded only
    EXPECT_EQ(body->forceCount(), 1);
    body->useGravity = true;
    for (int i = 0; i < 60; ++i) {
        body->addForce({0, 4.905f, 0});  // half of gravity, every frame
        frames(1);
    }
    // One second at -4.905 m/s^2.
    EXPECT_NEAR(body->velocity.y, -4.905f, 1e-2f);
    // The exact fall is 0.5 * 4.905 * 1 * 1 = 2.4525. Stepping by frames is off by about 4.905 /
    // 120 = 0.041, which the tolerance covers.
    EXPECT_NEAR(pop->transform().position().y, -0.5f * 4.905f, 0.06f);
    // The one force recorded without gravity plus one for each of the 60 frames.
    EXPECT_EQ(body->forceCount(), 61);
    EXPECT_EQ(body->appliedForces().back().force, Vector3(0, 4.905f, 0));
}

TEST_F(World, TextMeshesLightsAtlasesLightMapsAndShaders) {
    auto* label = engine::instantiate(nlohmann::json::parse(R"({"name": "level", "components": [
        {"type": "TextMesh", "text": "等级:1", "alignment": "Center", "characterSize": 0.1},
        {"type": "Light", "lightType": "Directional", "intensity": 0.8}]})"));
    auto* tm = label->getComponent<engine::TextMesh>();
    ASSERT_NE(tm, nullptr);
    EXPECT_EQ(tm->alignment, engine::TextAlignment::Center);
    // Changed after loading, so the dump below must read the live text, not the template's.
    tm->text = "等级:2";
    auto* light = label->getComponent<engine::Light>();
    EXPECT_EQ(light->type, engine::LightType::Directional);
    std::string dump = engine::dumpWorld(*host);
    EXPECT_NE(dump.find("- TextMesh \"等级:2\" Center"), std::string::npos) << dump;
    EXPECT_NE(dump.find("- Light Directional intensity=0.80"), std::string::npos) << dump;

    // Atlases by tag: a late request goes to the handler once, then is served from memory.
    int asked = 0;
    engine::SpriteAtlasManager::setRequestHandler([&](const std::string& tag, engine::SpriteAtlasManager::Reply reply) {
        ++asked;
        auto atlas = std::make_shared<engine::SpriteAtlas>(tag + ".spriteatlas", tag);
        atlas->add(std::make_shared<engine::Sprite>("icon_1", nullptr, engine::Rect{}));
        reply(tag == "missing" ? nullptr : atlas);
    });
    std::shared_ptr<engine::SpriteAtlas> got;
    engine::SpriteAtlasManager::request("common", [&](std::shared_ptr<engine::SpriteAtlas> a) { got = a; });
    // The handler replies at once, so the callback has already run when request() returns.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->getSprite("icon_1")->name(), "icon_1");
    EXPECT_EQ(got->getSprite("nope"), nullptr);
    engine::SpriteAtlasManager::request("common", [&](std::shared_ptr<engine::SpriteAtlas> a) { got = a; });
    engine::SpriteAtlasManager::request("missing", [&](std::shared_ptr<engine::SpriteAtlas> a) { got = a; });
    engine::SpriteAtlasManager::request("missing", [&](std::shared_ptr<engine::SpriteAtlas>) {});
    // The callback also runs for a miss, with null, and so replaces the atlas that got held
    // before.
    EXPECT_EQ(got, nullptr);
    // Only atlases that were found are remembered; a miss is asked for again, so a tag that fails
    // once can succeed later.
    EXPECT_EQ(asked, 3);  // "common" once, the miss twice

    engine::LightmapSettings::setLightmaps({"Lightmap-0_comp_light"});
    engine::LightmapSettings::clear();
    EXPECT_TRUE(engine::LightmapSettings::lightmaps().empty());
    engine::ShaderVariantCollection variants("stage01_variants", 12);
    variants.warmUp();
    EXPECT_TRUE(variants.isWarmedUp());
    auto& rec = engine::WorldRecord::of(*host);
    EXPECT_EQ(rec.count("lightmaps.clear"), 1);
    EXPECT_EQ(rec.count("shaders.warmUp", "stage01_variants"), 1);
}

TEST_F(World, DumpListsActiveObjectsWithState) {
    auto* stage = engine::GameObject::create("Stage");
    auto* ant = engine::GameObject::create("ant", stage);
    ant->transform().setPosition({1, 0, 2});
    ant->setLayer(engine::layerFromName("Body"));
    ant->addComponent<engine::SphereCollider>()->isTrigger = true;
    auto* agent = ant->addComponent<engine::NavAgent>();
    auto* anim = ant->addComponent<engine::Animator>();
    anim->addState("attack", 1, true);
    anim->addEvent("attack", 0.4f, "attack");
    anim->play("attack");
    auto* hidden = engine::GameObject::create("hidden", stage);
    hidden->setActive(false);
    frames(1);
    // Only x differs from the agent's position, so its velocity points along +x at the full speed
    // of 3.5.
    agent->setDestination({5, 0, 2});
    frames(1);

    std::string dump = engine::dumpWorld(*host);
    // One frame of walking adds 3.5 / 60, about 0.058, to x = 1. Each level of the tree indents by
    // two spaces, and components sit one level below their object.
    EXPECT_NE(dump.find("Stage (0.00, 0.00, 0.00)\n  ant (1.06, 0.00, 2.00) layer=Body\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    - SphereCollider trigger r=0.50\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("- NavAgent speed=3.50 dest=(5.00, 0.00, 2.00) v=(3.50, 0.00, 0.00)"), std::string::npos)
        << dump;
    // The animation started before both frames: 2 / 60 s is printed as 0.03.
    EXPECT_NE(dump.find("- Animator state=attack t=0.03"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("hidden"), std::string::npos) << dump;

    // The defaults skip inactive objects and the JSON of component fields; both are switched on
    // here.
    engine::DumpOptions all;
    all.includeInactive = true;
    all.fields = true;
    dump = engine::dumpWorld(*host, all);
    EXPECT_NE(dump.find("hidden (0.00, 0.00, 0.00) inactive"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"isTrigger\":true"), std::string::npos) << dump;
}

/*
 * Keeps the marker file that switches recording on for a later start, and collects the bundles and
 * assets used while recording is on. Opening saves a copy of the save record, writes the marker
 * and only then clears the record; closing empties the marker. Both record methods share one set
 * of names, so a name enters the list once, whichever method saw it first. The marker's path is
 * set by init, which has to run before the marker is read or written.
 */
#include "framework/res/BundleResRecorder.h"

#include "framework/save/FileRecord.h"
#include "framework/save/RetriedWrite.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/WriteRetry.h"
#include "sdk/core/MavSdkMiddleware.h"

namespace {
// One retry state serves both open and close, since both write the same marker. As a local static
// it is built on first use.
engine::WriteRetry& markerRetry() {
    static engine::WriteRetry r("BundleResRecorder");
    return r;
}
const bool kReset = engine::StaticReset::add("BundleResRecorder", [] { markerRetry().reset(); });
}  // namespace

const engine::FieldList& RecordResItem::fieldList() {
    static const engine::FieldList f{engine::field("url", &RecordResItem::url),
                                     engine::field("type", &RecordResItem::type)};
    return f;
}

const engine::FieldList& ResLog::fieldList() {
    static const engine::FieldList f{engine::field("res_log", &ResLog::res_log),
                                     engine::field("export_date", &ResLog::export_date)};
    return f;
}

// Not the exact inverse of cc_enum_2_type: Texture is written as 2, while both 2 and 5 read back
// as Texture. Kinds missing here, such as Sprite, have no code.
const std::map<engine::AssetKind, int32_t>& BundleResRecorder::cc_type_2_enum() {
    using K = engine::AssetKind;
    static const std::map<K, int32_t> m{{K::AudioClip, 0}, {K::Text, 1}, {K::Texture, 2}, {K::Prefab, 3},
                                        {K::SpriteAtlas, 4}};
    return m;
}

const std::map<int32_t, engine::AssetKind>& BundleResRecorder::cc_enum_2_type() {
    using K = engine::AssetKind;
    static const std::map<int32_t, K> m{{0, K::AudioClip}, {1, K::Text},        {2, K::Texture},
                                        {3, K::Prefab},    {4, K::SpriteAtlas}, {5, K::Texture}};
    return m;
}

void BundleResRecorder::init() {
    RECORD_DATA_KEY = engine::Application::persistentDataPath() + "/b_record_res";
}

// A missing file and an empty one both mean closed, which is why close can write empty text
// instead of deleting the marker.
bool BundleResRecorder::isOpen() const {
    auto text = engine::Files::readText(RECORD_DATA_KEY);
    return text && !text->empty();
}

void BundleResRecorder::open(std::function<void()> opened) {
    if (opening) return;
    opening = true;
    // The record is cleared only once its copy (as it stands at the try) and the marker are
    // both written.
    const std::string marker = RECORD_DATA_KEY;
    // Shared by all tries, so a copy that succeeded is not made again when only the marker write
    // fails. It lives on the heap because the tries can run after open has returned.
    auto copied = std::make_shared<bool>(false);
    RetriedWrite::start(
        markerRetry(), "the recorder's marker " + marker + " and the copy of the save record",
        [copied, marker] {
            // Without a save record there is nothing to keep, and the copy counts as made.
            if (!*copied)
                *copied = !FileRecord::record || MavSdkMiddleware::writeFile(RECORD_BACKUP_FILE, FileRecord::encodeRecord());
            return *copied && engine::Files::writeAtomic(marker, "1");
        },
        [this, opened = std::move(opened)](bool) {
            // Cleared before the callback, so that `opened` may itself call open again.
            opening = false;
            FileRecord::deletAllData(true);
            if (opened) opened();
        },
        0, this);
}

void BundleResRecorder::close() {
    const std::string marker = RECORD_DATA_KEY;
    RetriedWrite::start(
        markerRetry(), "the recorder's marker " + marker, [marker] { return engine::Files::writeAtomic(marker, ""); },
        {}, 0, this);
}

void BundleResRecorder::recordBundleRes(const std::string& bdName) {
    if (!isRecording) return;
    // Drops the digest with the last "_": "ui_main_<md5>" becomes "ui_main". A name without "_" is
    // kept whole.
    size_t cut = bdName.rfind('_');
    std::string url = cut == std::string::npos ? bdName : bdName.substr(0, cut);
    auto endsWith = [&](const char* s) {
        std::string_view suffix(s);
        return url.size() >= suffix.size() && url.compare(url.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    if (endsWith("_mp3") || endsWith("_ogg") || urlSet.count(url)) return;
    urlSet.insert(url);
    // A bundle is listed with code 1, the text code, whatever it holds.
    resList.push_back({url, 1});
}

void BundleResRecorder::recordRes(const std::string& url, engine::AssetKind kind) {
    if (!isRecording || urlSet.count(url)) return;
    auto it = cc_type_2_enum().find(kind);
    int32_t code = it == cc_type_2_enum().end() ? 0 : it->second;
    // Code 0 stands both for sound clips and for kinds without a code. The name is not put into
    // urlSet, so each further call logs it again.
    if (code == 0) {
        engine::Log::info(std::string("未知资源类型:") + engine::assetKindName(kind));
        return;
    }
    urlSet.insert(url);
    resList.push_back({url, code});
}

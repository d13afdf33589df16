#pragma once
// Records which bundle files and assets a play-through used, so that a developer can export
// the list as the preload list "res_log". Recording runs after a start that found the
// recorder open (the marker file "<persistent>/b_record_res" holds "1"). No code feeds the
// two record operations, so a saved recording reports that nothing was recorded. A write
// of the marker or of the record's copy that fails is logged once per run of failures
// (engine::WriteRetry) and tried again; what depends on it waits.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Asset.h"
#include "platform/engine/FieldExtras.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Ref.h"

struct RecordResItem {
    std::string url;
    int32_t type = 0;
    static const engine::FieldList& fieldList();
};

struct ResLog {
    std::vector<RecordResItem> res_log;
    std::string export_date;
    static const engine::FieldList& fieldList();
};

class BundleResRecorder : public engine::Lifetime {
public:
    // Type codes: 0 sound clip (and anything not recordable), 1 text, 2 2D texture,
    // 3 object template, 4 sprite atlas, 5 texture.
    static const std::map<engine::AssetKind, int32_t>& cc_type_2_enum();
    static const std::map<int32_t, engine::AssetKind>& cc_enum_2_type();
    // Where the save record is kept aside before open() clears it.
    static constexpr const char* RECORD_BACKUP_FILE = "record_game943.recorder.bak";

    std::string RECORD_DATA_KEY;
    std::vector<RecordResItem> resList;
    std::set<std::string> urlSet;
    bool isRecording = false;
    // open() is waiting for its writes.
    bool opening = false;

    void init();
    // The marker file exists and is not empty.
    bool isOpen() const;
    // Keeps a copy of the save record (RECORD_BACKUP_FILE), writes "1" to the marker and
    // then clears the record: recording starts at the next start of the app. Each write
    // that fails is tried again (RetriedWrite) and the record stays as it is until both
    // are written; `opened` runs once they are. A call while an open is under way does
    // nothing.
    void open(std::function<void()> opened = {});
    // Writes empty text to the marker, tried again until it is written.
    void close();
    void start() { isRecording = true; }
    void stop() { isRecording = false; }

    // A bundle file name "<bundle>_<md5>": the bundle's name, once, sound bundles skipped.
    void recordBundleRes(const std::string& bdName);
    void recordRes(const std::string& url, engine::AssetKind kind);
    template <class T>
    void recordRes(const std::string& url) {
        recordRes(url, engine::AssetKindOf<T>::kind);
    }
};

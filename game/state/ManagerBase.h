#pragma once
// ManagerBase<M>: the pattern every game-state manager follows.
//
// A manager is an engine component on the entry object (Main::Inst) with all its state
// static, so any code calls its static operations without holding the component. Its
// persistent part is one plain record `SaveInfo` (a struct with a field list) held in the
// static `currSaveInfo` and kept in the save record (FileRecord) as JSON text, one member
// per field named as the field, in field order, under RECORD_KEY (the class name).
//
//   class mgrSign : public ManagerBase<mgrSign> {
//   public:
//       static constexpr const char* RECORD_KEY = "mgrSign";
//       struct SaveInfo {
//           int32_t signedDay = 0;
//           std::map<std::string, bool> dayMarks;
//           static const engine::FieldList& fieldList();  // engine::field("signedDay", &SaveInfo::signedDay), ...
//       };
//       static SaveInfo currSaveInfo;  // defined after the class, see below
//
//       static void markSigned(int32_t day) {
//           currSaveInfo.signedDay = day;
//           saveRecord();  // before returning from every change
//       }
//
//       // Optional hooks, found by name (keep them public):
//       static void afterLoadRecord();  // fix-ups right after loading: clamps, daily resets
//       static void resetStatics();     // further static state, cleared before every test
//
//   protected:
//       void onManagerStart() override;  // register events, start timers
//   };
//   inline mgrSign::SaveInfo mgrSign::currSaveInfo;  // (a nested record with member
//                                                    //  defaults is complete only here)
//
// What the base does:
//  - start() (the engine's first activation): loadRecord(), then onManagerStart().
//  - loadRecord(): absent or empty text gives the default record, without a log line; a
//    member missing from the text keeps its field's default. Text that is not JSON, nested
//    too deep, not a JSON object, or holds a member of the wrong type is logged as
//    "<key>.loadRecord error" followed by the message, kept in the record as "<key>.bad"
//    (RecordPart) and the default record is used.
//    Then afterLoadRecord(), when the manager has one.
//  - saveRecord(): writes the JSON text of currSaveInfo under the key (FileRecord::setData);
//    the save record flushes to disk on its own timer.
//  - isListenerValid() is true; a manager whose handlers should end with its component
//    overrides it with `return alive();`.
//  - engine::StaticReset: currSaveInfo back to its defaults and resetStatics() called,
//    before every test.
//
// Also here, for records that are no SaveInfo and for table lookups:
//  - RecordJson::write / read: the JSON text of a record, a map of records or any field
//    type; read throws std::exception on text it rejects.
//  - ManagerLog::missingRow(table, key) / missingTable(table): a missing configuration
//    row or table, logged once per table and key; the caller then does nothing (or uses 0).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/core/IEventListener.h"
#include "framework/save/FileRecord.h"
#include "framework/save/RecordPart.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/OutsideText.h"
#include "platform/engine/StaticReset.h"

namespace RecordJson {

inline std::string dump(const engine::Json& j) { return engine::dumpText(j); }

// Records are written member by member in field order, nested records too; everything
// else through its field traits.
template <class T>
std::string write(const T& value) {
    std::string out;
    engine::writeText(value, out);
    return out;
}

// A fresh T from JSON object text: members missing from the text keep their defaults.
// Throws for text that is not JSON, nested beyond the outside-text limit, not an object,
// or a member that does not fit.
template <class T>
T read(const std::string& text) {
    engine::Json j = engine::parseLimitedJson<engine::Json>(text);
    if (!j.is_object()) throw std::runtime_error("not a JSON object");
    T out{};
    if constexpr (engine::HasFieldList<T>) {
        std::string bad;
        engine::fromJson(out, j, [&](const std::string& name, const engine::Json&) {
            if (bad.empty()) bad = name;
        });
        if (!bad.empty()) throw std::runtime_error("member \"" + bad + "\" does not fit its field");
    } else {
        if (!engine::FieldTraits<T>::fromJson(j, out, {})) throw std::runtime_error("a member does not fit its type");
    }
    return out;
}

}  // namespace RecordJson

struct ManagerLog {
    // Logs "<table> has no row \"<key>\"" the first time this table and key are missed.
    static void missingRow(std::string_view table, std::string_view key);
    // Logs "<table> is not loaded" the first time the table is missed.
    static void missingTable(std::string_view table);
    static void reset();
};

template <class M>
class ManagerBase : public engine::Component, public IEventListener {
public:
    ManagerBase() { (void)kResetRegistered; }

    bool isListenerValid() override { return true; }

    static void loadRecord() {
        (void)kResetRegistered;
        ++changes_;
        using Info = std::remove_cvref_t<decltype(M::currSaveInfo)>;
        M::currSaveInfo = Info{};
        auto text = FileRecord::getData(M::RECORD_KEY);
        if (text && !text->empty()) {
            try {
                M::currSaveInfo = RecordJson::read<Info>(*text);
            } catch (const std::exception& e) {
                RecordPart::keepDamaged(std::string(M::RECORD_KEY) + ".loadRecord error", M::RECORD_KEY, *text, e.what());
                M::currSaveInfo = Info{};
            }
        }
        if constexpr (requires { M::afterLoadRecord(); }) M::afterLoadRecord();
    }

    static void saveRecord() {
        (void)kResetRegistered;
        ++changes_;
        FileRecord::setData(M::RECORD_KEY, RecordJson::write(M::currSaveInfo));
    }

    // Moves with every load, save and reset of the record (and every noteChange()): for a
    // manager that saves each change of its record as it makes it, a reader that keeps
    // what it read from the record reads again only once this moved.
    static uint64_t recordChanges() { return changes_; }

protected:
    // A change of the record that is not saved at once.
    static void noteChange() { ++changes_; }

    // Runs at the first activation, after the record has loaded.
    virtual void onManagerStart() {}

    void start() final {
        loadRecord();
        onManagerStart();
    }

private:
    static void resetAllStatics() {
        ++changes_;
        using Info = std::remove_cvref_t<decltype(M::currSaveInfo)>;
        M::currSaveInfo = Info{};
        if constexpr (requires { M::resetStatics(); }) M::resetStatics();
    }

    static inline uint64_t changes_ = 0;
    static inline const bool kResetRegistered = engine::StaticReset::add(M::RECORD_KEY, &ManagerBase::resetAllStatics);
};

#pragma once
// The SDK's static toolbox: typed reads from JSON values, the local clock and dates, a
// uuid generator, MD5 and Base64, version comparison, random numbers, the recording
// duration check and the switch of the UI toolkit's stage driver.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/engine/Fields.h"
#include "sdk/core/MavJson.h"

// A text that is not in the expected format (Base64, version parts).
class MavFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MavTools {
    static inline const std::string TAG = "Tools/MavTools";

    // ---- JSON reads; a json that is not an object reads as an empty object ----
    // The value under key, or null when absent.
    static const MavJson* GetJsonData(const MavJson& json, std::string_view key);
    static MavJson GetJsonData(const MavJson& json, std::string_view key, const MavJson& def);
    // A string value trimmed of surrounding white space; nothing for another kind.
    static std::optional<std::string> getStringValue(const MavJson& json, std::string_view key);
    static std::string getStringValue(const MavJson& json, std::string_view key, const std::string& def);
    static bool getBoolValue(const MavJson& json, std::string_view key, bool def);
    // int as is, double cut toward zero, else def (a long gives def).
    static int getIntValue(const MavJson& json, std::string_view key, int def);
    // int or long, double cut toward zero, else def.
    static int64_t getLongValue(const MavJson& json, std::string_view key, int64_t def);
    // double, int converted, else def (a long gives def).
    static double getDoubleValue(const MavJson& json, std::string_view key, double def);
    // int, or a string parsed as a 32-bit integer; else def.
    static int getParseIntValue(const MavJson& json, std::string_view key, int def);
    // int or long, or a string parsed as a 64-bit integer; else def.
    static int64_t getParseLongValue(const MavJson& json, std::string_view key, int64_t def);
    static std::string getStringValueForDic(const std::map<std::string, std::string>& map, const std::string& key,
                                            const std::string& def);
    // The text resource of that name parsed as JSON; null (logged) when missing or unreadable.
    static MavJson Readjson(const std::string& name);

    // Kinds of JSON numbers.
    static bool isInt(const MavJson& v);
    static bool isLong(const MavJson& v);
    static bool isDouble(const MavJson& v) { return v.is_number_float(); }

    // Decimal integer texts: optional sign, surrounding white space allowed.
    static std::optional<int32_t> parseInt32(std::string_view text);
    static std::optional<int64_t> parseInt64(std::string_view text);
    static std::string trim(std::string_view text);

    // ---- clock and dates (local wall clock) ----
    // Local time now; "" gives the default date-time text.
    static std::string GetTime(const std::string& format);
    // Formats local ticks with yyyy, MM, M, dd, d, HH, H, mm, m, ss, s, fff; other characters stay.
    static std::string formatTime(int64_t ticks, std::string_view format);
    // Milliseconds since 1970-01-01 00:00 (the wall clock is taken as UTC).
    static int64_t GetTimeStamp();
    // 00:00 of the day of a millisecond timestamp.
    static int64_t timeDay(int64_t ms);
    // The Monday of the week of the given local ticks (Monday first), time of day kept.
    static int64_t GetMondayDate(int64_t ticks);

    // ---- identity, digests, encodings ----
    static std::string generateUUID();
    static std::string DeviceUniqueIdentifier();
    static std::string CurrentDeviceModel();
    static std::string OperatingSystem();
    // 32 lower-case hex digits of the MD5 of the bytes.
    static std::string MD5(std::string_view text);
    static std::string Base64Encode(std::string_view text);
    // Throws MavFormatError for malformed input.
    static std::string Base64Decode(std::string_view text);
    // 1 when first is later, -1 when earlier, 0 when equal; throws MavFormatError for a
    // part that is not a decimal integer.
    static int CompareVersion(const std::string& first, const std::string& second);

    // ---- other ----
    // Uniform in [0, 1].
    static float random();
    // Uniform integer in [1, value].
    static int random(int value);
    // Uniform integer in [min, max).
    static int random(int min, int max);
    static int Px2Dp(float px);
    static bool IsLandscape();
    // Switch off or on the "StageEngine" component of the "Stage" object (when present).
    static void DisableGameEvent();
    static void EnableGameEvent();
    // {"isConform": bool, "msg": text} against t_sdk_record_duration_limit_object.
    static MavJson RecordVideoTimeLimit(const std::string& type, double recordDuration);

    // A deep copy: a text or a plain value comes back unchanged; a record (a type with a
    // field list) is a new default record whose every field is set to a copy of obj's
    // field -- a field whose value is null or does not take the copy keeps the new record's
    // default; lists, maps and optionals are copied element by element. A type that can
    // be none of these does not compile.
    template <class T>
    static T DeepCopy(const T& obj) {
        if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>) {
            return obj;
        } else if constexpr (engine::HasFieldList<T>) {
            T out{};
            for (const auto& f : T::fieldList()) {
                auto value = f.get(&obj, {});
                if (!value.is_null()) f.set(&out, value, {});
            }
            return out;
        } else {
            T out{};
            if (!engine::FieldTraits<T>::fromJson(engine::FieldTraits<T>::toJson(obj, {}), out, {}))
                throw std::invalid_argument("DeepCopy: the value does not copy");
            return out;
        }
    }

private:
    static void setGameEvent(bool on);
};

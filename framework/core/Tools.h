#pragma once
// The framework's static helpers: the local clock and calendar tests, time and number
// texts, random draws on the engine's generator, safe parsers, gzip and Base64, file
// helpers, identifiers, static-field reads by name and vector helpers.
//
// Time stamps are whole seconds (or milliseconds) of the local wall clock counted from
// 0001-01-01 00:00:00: the clock's 100-ns ticks / 10^7 (or / 10^4). Not Unix time.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/ClickSound.h"
#include "framework/core/StaticFields.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

class Tools {
public:
    using Bytes = std::vector<uint8_t>;

    // Unused by the game; kept with its two properties.
    struct numFormat {
        double value = 0;
        std::string symbol;
    };

    // ---- clock and calendar ----
    static int64_t nowSecond();
    static int64_t nowMillisecond();
    // Milliseconds of the one monotonic clock (engine::WallClock::monotonicMilliseconds):
    // for waits within a run; never goes back when the wall clock is set back.
    static int64_t monotonicMillisecond();
    static bool isOneDay(int64_t sec1, int64_t sec2);
    // sec2 lies in the week of sec1 (Monday 00:00:00 to seven days later, both ends included).
    static bool isOneWeek(int64_t sec1, int64_t sec2);
    static bool isArrivedDay(int year, int month, int day);
    // "yyyy-MM-dd HH:mm:ss" of the local clock.
    static std::string formatFullTime();

    // ---- formatting ----
    // "00:00:00" style; with bAutoHideHour the hours appear only from one hour on.
    static std::string formatTime(int64_t secTime, bool bAutoHideHour);
    // Plain decimal text; bNoPoint changes nothing.
    static std::string formatNumber(int64_t targetValue, bool bNoPoint = false);

    // ---- random (the engine's one generator) ----
    // Uniform in [min, max], both ends included; reversed bounds are swapped.
    static int32_t random(int32_t min, int32_t max);
    // Uniform in [1, value]; 1 when value is below 1.
    static int32_t random(int32_t value);
    // Uniform float in [0, 1].
    static float random();
    // Percent chance: false for rate <= 0, else a draw from 1 to 100 is at most rate.
    static bool randomEnable(int32_t rate);
    // Fraction chance: false for rate <= 0, else a draw in [0, 1] is at most rate.
    static bool randomEnable(float rate);
    static bool randomEnable(double rate) { return randomEnable(static_cast<float>(rate)); }
    // Weighted index; -1 when the weights sum to 0 or less.
    static int32_t circleRandom(const std::vector<int32_t>& weights);

    // A uniformly chosen element (removed when removeIt); the default value when empty.
    template <class T>
    static T randomFromArr(std::vector<T>& list, bool removeIt) {
        if (list.empty()) return T{};
        int32_t i = random(0, static_cast<int32_t>(list.size()) - 1);
        T out = list[i];
        if (removeIt) list.erase(list.begin() + i);
        return out;
    }
    template <class T>
    static T randomFromArr(const std::vector<T>& arr) {
        if (arr.empty()) return T{};
        return arr[engine::Random::range(0, static_cast<int>(arr.size()))];
    }

    // Up to count distinct elements, without replacement, in draw order, appended to
    // inRetList when given. Null for count <= 0 or an empty source. With bUpdateOriginArr
    // the drawn elements leave the caller's list.
    template <class T>
    static std::optional<std::vector<T>> randomFromArrWithCount(std::vector<T>& arr, int32_t count,
                                                                std::type_identity_t<std::vector<T>>* inRetList, bool bUpdateOriginArr) {
        if (count <= 0 || arr.empty()) return std::nullopt;
        std::vector<T> copy;
        std::vector<T>* work = &arr;
        if (!bUpdateOriginArr) {
            copy = arr;
            work = &copy;
        }
        std::vector<T> fresh;
        std::vector<T>& ret = inRetList ? *inRetList : fresh;
        for (int32_t n = 0; n < count && !work->empty(); ++n) ret.push_back(randomFromArr(*work, true));
        return ret;
    }
    // The array form: draws from a copy, never touching the array.
    template <class T>
    static std::optional<std::vector<T>> randomFromArrWithCount(const std::vector<T>& arr, int32_t count,
                                                                std::type_identity_t<std::vector<T>>* inRetList) {
        std::vector<T> copy = arr;
        return randomFromArrWithCount(copy, count, inRetList, true);
    }
    // Fisher-Yates, in place.
    template <class T>
    static void shuffle(std::vector<T>& data) {
        for (int32_t i = static_cast<int32_t>(data.size()) - 1; i >= 1; --i) {
            int32_t j = random(0, i);
            std::swap(data[i], data[j]);
        }
    }
    // Sorts in place with the comparison (negative: a before b) or the default order.
    template <class T>
    static void sort(std::vector<T>& arr, const std::function<int(const T&, const T&)>& comparer = nullptr) {
        std::vector<T> list(arr.begin(), arr.end());
        if (comparer)
            std::sort(list.begin(), list.end(), [&](const T& a, const T& b) { return comparer(a, b) < 0; });
        else
            std::sort(list.begin(), list.end());
        std::copy(list.begin(), list.end(), arr.begin());
    }

    // ---- parsing (never throws) ----
    static int32_t safeParseInt(std::string_view value, int32_t defaultValue);
    static int64_t safeParseLong(std::string_view value, int64_t defaultValue);
    static float safeParseFloat(std::string_view value, float defaultValue);
    static bool safeParseBool(std::string_view value);
    // List texts: items separated by ";", empty items kept; "" gives an empty list.
    static std::vector<std::string> safeParseST(std::string_view value);
    static std::vector<int32_t> safeParseIT(std::string_view value);
    static std::vector<float> safeParseFT(std::string_view value);

    // The JSON text mapped onto a fresh M by field name; defaultValue for empty text, a
    // parse error or a member that does not fit its field.
    template <class M>
    static M safeParseJson(std::string_view json, M defaultValue) {
        if (json.empty()) return defaultValue;
        try {
            nlohmann::json j = nlohmann::json::parse(json);
            if constexpr (engine::HasFieldList<M>) {
                if (!j.is_object()) return defaultValue;
                M m{};
                bool ok = true;
                engine::fromJson(m, j, [&](const std::string&, const engine::Json&) { ok = false; });
                return ok ? m : defaultValue;
            } else {
                return j.get<M>();
            }
        } catch (const std::exception&) {
            return defaultValue;
        }
    }
    // obj written as JSON text and read back as a generic value tree.
    template <class R>
    static nlohmann::json convertToJsonData(const R& obj) {
        if constexpr (engine::HasFieldList<R>)
            return nlohmann::json::parse(engine::toJson(obj).dump());
        else
            return nlohmann::json::parse(nlohmann::json(obj).dump());
    }

    // ---- packing (failures throw std::runtime_error) ----
    static Bytes zipBytes(const Bytes& data);
    static Bytes unzipBytes(const Bytes& buffer);
    static Bytes zipString(std::string_view str);
    static std::string unzipString(const Bytes& buffer);
    static std::string zipBytesToBase64(const Bytes& data);
    static Bytes unzipBase64ToBytes(std::string_view str);
    // Standard Base64 with padding.
    static std::string base64Encode(const Bytes& data);
    static Bytes base64Decode(std::string_view text);

    // ---- files (failures throw std::filesystem::filesystem_error / std::runtime_error) ----
    static bool ExistsDirectory(const std::string& path);
    static void CreateDirectory(const std::string& path);
    static void DeleteDirectory(const std::string& path);
    static bool ExistsFile(const std::string& file);
    static void DeleteFile(const std::string& file);
    static void WriteAllText(const std::string& file, const std::string& text);
    // The whole file, or "" when it does not exist.
    static std::string ReadAllText(const std::string& fileName);

    // ---- identifiers ----
    // 36 characters shaped "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
    static std::string generateUUID();
    // The 22-character short form; "" when the text is not a UUID of lower-case hex digits.
    static std::string compressUuid(std::string_view uuid);

    // ---- static fields by name (T lists them in staticFields(), or in the fieldList() of a
    // class without instance data) ----
    template <class T, class V>
        requires HasStaticFields<T>
    static std::optional<V> getFieldValue(std::string_view fieldName) {
        if (fieldName.empty()) return std::nullopt;
        const engine::FieldDesc* f = staticFieldsOf<T>().find(std::string(fieldName));
        if (!f) return std::nullopt;
        try {
            engine::Json j = f->get(nullptr, {});
            if (j.is_null()) return std::nullopt;
            if (f->typeName != engine::FieldTraits<V>::name())
                throw std::runtime_error("field " + f->name + " is " + f->typeName + ", not " +
                                         engine::FieldTraits<V>::name());
            V v{};
            if (!engine::FieldTraits<V>::fromJson(j, v, {}))
                throw std::runtime_error("field " + f->name + " does not read as " + engine::FieldTraits<V>::name());
            return v;
        } catch (const std::exception& ex) {
            logFieldError(ex.what());
            return std::nullopt;
        }
    }
    template <class T>
    static bool containField(std::string_view fieldName) {
        if (fieldName.empty()) return false;
        std::string name(fieldName);
        if constexpr (HasStaticFields<T>)
            if (staticFieldsOf<T>().find(name)) return true;
        if constexpr (engine::HasFieldList<T>)
            if (T::fieldList().find(name)) return true;
        return false;
    }

    // ---- clicks ----
    // Debounce by game time: while clickDeltaTime > 0, a click before the time stored at
    // the last accepted click is ignored. An accepted click stores the next allowed time,
    // plays clickSound (none when empty) and answers true.
    static bool acceptClick(float clickDeltaTime, const std::string& clickSound, double& nextAllowedTime);
    // Adds a click listener to a UI node: debounced by the node's clickDeltaTime, plays
    // its clickSound, calls the callback and stops the click's propagation. The node type
    // needs clickDeltaTime, clickSound and onClick(listener taking the event context,
    // which offers stopPropagation()).
    template <class Node>
    static void registerGObjectClick(Node* node, std::function<void()> callback) {
        if (!node) return;
        auto nextAllowed = std::make_shared<double>(0.0);
        node->onClick([node, nextAllowed, callback = std::move(callback)](auto& context) {
            if (!acceptClick(node->clickDeltaTime, node->clickSound, *nextAllowed)) return;
            if (callback) callback();
            context.stopPropagation();
        });
    }

    // ---- vectors, textures, sprites ----
    static engine::Vector3 vector3Rotate(engine::Vector3 source, engine::Vector3 axis, float angle);
    static engine::Quaternion nodeRotateRotation(engine::Transform& source, engine::Vector3 axis, float angle,
                                                 bool apply);
    static engine::Vector3 rotateY(int32_t rad, engine::Vector3 inDir);
    static engine::Vector2 getCircleBorderPosPoint(engine::Vector2 centerPos, float radius, float rot);
    // Points for rot = 0, rotSpan, 2 rotSpan ... below 360; none for rotSpan <= 0.
    static std::vector<engine::Vector2> getCircleBorderPosPointArr(engine::Vector2 centerPos, float radius,
                                                                   float rotSpan);
    static float easeOutLogic(float val);
    // A readable copy of the texture (same name and size); null for null.
    static std::shared_ptr<engine::Texture2D> textureToTexture2D(const std::shared_ptr<engine::Texture2D>& texture);
    // A new copy of the built-in sprite at that path; null when missing.
    static std::shared_ptr<engine::Sprite> LoadSourceSprite(const std::string& relativePath);

private:
    static void logFieldError(const std::string& message);
};

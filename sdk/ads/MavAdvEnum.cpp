/*
 * Maps enumeration values to fixed texts, value lists and configuration keys. A value's number is
 * its index in the name table, so each table must follow the declaration order of its enumeration.
 * The value lists take their length from the same tables, so a value added without a name gets an
 * empty text and is also absent from its list.
 */
#include "sdk/ads/MavAdvEnum.h"

#include <array>

#include "sdk/core/MavConfig.h"

namespace {

// Names are returned by reference, so the fallback needs an object that outlives the call.
const std::string kNone;

template <class E, size_t N>
const std::string& pick(const std::array<std::string, N>& names, E value) {
    // A negative value becomes a very large size_t, so the one comparison below covers both ends
    // of the table.
    auto i = static_cast<size_t>(value);
    return i < N ? names[i] : kNone;
}

const std::array<std::string, 13> kAdvTypes = {"all",    "splash", "inter", "video", "intervideo", "banner", "custom",
                                               "embed",  "url",    "paster", "icon", "grid",       "share"};
const std::array<std::string, 5> kCounts = {"rc", "sc", "cc", "fc", "mcc"};
const std::array<std::string, 5> kDates = {"t", "d", "w", "m", "y"};
const std::array<std::string, 3> kCds = {"rcd", "scd", "ecd"};
const std::array<std::string, 12> kStatis = {"totalAdvRequest", "branchAdvRequest", "success",        "failed",
                                             "clicked",         "playStart",        "playCompletion", "loadAdvRequest",
                                             "loadAdvSuccess",  "loadAdvFailed",    "close",          "hide"};

// Casting 0 to N - 1 works for enumerations numbered from 0 without gaps; LoadType, which starts
// at 1, would not fit.
template <class E, size_t N>
std::vector<E> every() {
    std::vector<E> out;
    for (size_t i = 0; i < N; ++i) out.push_back(static_cast<E>(i));
    return out;
}

}  // namespace

const std::string& MavAdvEnum::name(AdvType type) { return pick(kAdvTypes, type); }
const std::string& MavAdvEnum::name(CountExp count) { return pick(kCounts, count); }
const std::string& MavAdvEnum::name(DateExp date) { return pick(kDates, date); }
const std::string& MavAdvEnum::name(CdExp cd) { return pick(kCds, cd); }
const std::string& MavAdvEnum::name(StatisType type) { return pick(kStatis, type); }

const std::vector<MavAdvEnum::AdvType>& MavAdvEnum::allAdvTypes() {
    // Built on the first call and kept for the rest of the run, so callers may hold on to the
    // reference.
    static const auto all = every<AdvType, kAdvTypes.size()>();
    return all;
}
const std::vector<MavAdvEnum::CountExp>& MavAdvEnum::allCountExps() {
    static const auto all = every<CountExp, kCounts.size()>();
    return all;
}
const std::vector<MavAdvEnum::DateExp>& MavAdvEnum::allDateExps() {
    static const auto all = every<DateExp, kDates.size()>();
    return all;
}

std::string MavAdvEnum::statisAdvType(AdvType type) {
    switch (type) {
        case AdvType::inter: return "interstitial";
        case AdvType::embed: return "embedded";
        case AdvType::intervideo: return "fullscreen";
        // The other types keep their counter-key name, so video stays "video".
        default: return name(type);
    }
}

int MavAdvEnum::getLaunchCd(AdvType type) {
    const char* key = nullptr;
    switch (type) {
        case AdvType::inter: key = "i_sdk_adv_inter_launch_cd"; break;
        case AdvType::video: key = "i_sdk_adv_video_launch_cd"; break;
        case AdvType::banner: key = "i_sdk_adv_banner_launch_cd"; break;
        case AdvType::embed: key = "i_sdk_adv_embed_launch_cd"; break;
        case AdvType::url: key = "i_sdk_adv_url_launch_cd"; break;
        case AdvType::paster: key = "i_sdk_adv_paster_launch_cd"; break;
        // Types without a key leave here, so key is never null when the configuration is read.
        default: return 0;
    }
    return MavConfig::getIntValue(key, 0);
}

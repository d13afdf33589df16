#pragma once
// Hidden corner-tap codes: corner taps build a code that is cleared by a tap elsewhere or
// 2 s without a tap; the rights-notice code shows the app's rights notice (Base64 text of
// "s_sdk_common_copyright_str"), the developer code opens the SDK developer panel (only in
// a build with the developer tools, MavDeveloperBuild). The codes are settings
// (MavTapCodeSettings).
#include <memory>
#include <string>

class MavTimer;

struct MCMavManager {
    static inline const std::string TAG = "MCMavManager";
    static inline const std::string CLICK_POINT_UNDEFIED = "0";
    static inline const std::string CLICK_POINT_LEFT_TOP = "1";
    static inline const std::string CLICK_POINT_RIGHT_TOP = "2";
    static inline const std::string COPY_RIGHT_TITLE_BASE64 = "54mI5p2D5L+h5oGv";
    static constexpr float RESET_SECONDS = 2.0f;

    static const std::string& ENTER_CODE_RIGHT();
    static const std::string& ENTER_CODE_GOLD_FINGER();

    static inline std::string copyRightInfo;
    static inline std::string inputCode;
    static inline std::shared_ptr<MavTimer> timer;

    static void Init();
    static void ClickListener(const std::string& clickPoint);
    static void ShowCopyRightInfo();
    static void ShowGoldFinger();

    static void reset();
};

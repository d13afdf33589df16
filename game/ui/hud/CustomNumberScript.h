#pragma once
// A short number shown in the 3D world with sprite glyphs: the floating "+N" texts, the
// have-and-need counts over carry areas ("{0}_{1}") and egg holes ("{0}G{1}") and the
// blocks left over the dig areas. The object has the children "originNumber" (glyph
// templates "0"-"9", "_", "+", "-", "G"; "_" also draws "."), "showNumber" (the glyphs on
// show, scaled by fontScale) and optionally "headIcon" (icons named by item id).
//
// Glyph objects are pooled by character ("custom_number_key_" + character) and shared by
// every display: a refresh puts the old glyphs into the pool and takes the new ones from
// it, copying a template only when the pool has none. Setting the value already shown
// does nothing. A character without a template is skipped (logged once per character).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

class CustomNumberScript : public engine::Component {
public:
    static constexpr const char* ORIGIN_NAME = "originNumber";
    static constexpr const char* SHOW_NAME = "showNumber";
    static constexpr const char* HEAD_NAME = "headIcon";
    static constexpr const char* GLYPHS = "0123456789_+-G";

    // ---- template fields ----
    float numberWidth = 0.68f;
    float xGap = 0.02f;
    engine::Color numberColor = engine::Color::white();
    float fontScale = 1;

    // ---- state ----
    std::string _numberValue = "0";
    std::string lastShowNumberValue = "0";
    std::map<std::string, engine::Ref<engine::GameObject>> originNumberObjectDict;
    engine::Ref<engine::GameObject> headNodeObject;
    int32_t _showHeadIconItemId = 0;
    std::vector<engine::Ref<engine::GameObject>> showingNumberObjectList;

    const std::string& numberValue() const { return _numberValue; }
    void setNumberValue(const std::string& value);
    int32_t headIconItemId() const { return _showHeadIconItemId; }
    void setHeadIconItemId(int32_t value);
    // After a render of n characters: n x numberWidth + (n - 1) x xGap - (numberWidth +
    // xGap) / 2, plus 2 x (numberWidth + xGap) with a head icon; 0 while nothing is shown.
    // The price display lays out from it.
    float totalNumberWidth() const { return _totalNumberWidth; }

    void resetNumber();
    void refreshShowNumber(bool bForce);
    void cleanOldShowing();

    void awake() override;
    void start() override { refreshShowNumber(false); }
    void onDestroy() override { cleanOldShowing(); }

    const engine::FieldList* templateFields() const override;

    static void resetStatics();

private:
    engine::GameObject* showNode() const;
    float _totalNumberWidth = 0;
};

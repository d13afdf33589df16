/*
 * Draws a short text as a row of sprite glyphs in the 3D world. awake() collects one template per
 * character, and the setters store their value and call refreshShowNumber(), which hands the old
 * glyphs to the shared pool, takes or copies new ones and lays them out centred on the show node.
 * lastShowNumberValue is compared with _numberValue to skip needless redraws, so code that changes
 * the look but not the text must force the refresh. Glyphs travel between displays through the
 * pool, which is why each render sets their parent, scale, rotation, position and colour again.
 */
#include "game/ui/hud/CustomNumberScript.h"

#include <set>

#include "framework/core/Pool.h"
#include "game/state/mgrGame.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Log.h"
#include "platform/engine/Renderers.h"
#include "platform/engine/StaticReset.h"
#include "platform/engine/Template.h"
#include "platform/engine/WorldDump.h"

ENGINE_REGISTER_COMPONENT(CustomNumberScript);

namespace {
// Characters already reported as having no template, shared by all displays so that a frequently
// refreshed number does not flood the log.
std::set<std::string>& loggedMissing() {
    static std::set<std::string> s;
    return s;
}
const bool kReset = engine::StaticReset::add("CustomNumberScript", [] { CustomNumberScript::resetStatics(); });
const bool kDescribed = [] {
    engine::WorldDump::describe<CustomNumberScript>(
        [](const CustomNumberScript& n) { return "value=" + n.numberValue() + " glyphs=" + std::to_string(n.showingNumberObjectList.size()); });
    return true;
}();

std::string poolKey(const std::string& key) { return mgrGame::getNumberObjectPoolKey(key).value_or(""); }
}  // namespace

void CustomNumberScript::resetStatics() { loggedMissing().clear(); }

const engine::FieldList* CustomNumberScript::templateFields() const {
    (void)kReset, (void)kDescribed;
    static const engine::FieldList f{engine::field("numberWidth", &CustomNumberScript::numberWidth),
                                     engine::field("xGap", &CustomNumberScript::xGap),
                                     engine::field("numberColor", &CustomNumberScript::numberColor),
                                     engine::field("fontScale", &CustomNumberScript::fontScale)};
    return &f;
}

void CustomNumberScript::awake() {
    if (engine::GameObject* origin = gameObject()->childByName(ORIGIN_NAME)) {
        for (const char* c = GLYPHS; *c; ++c) {
            const std::string key(1, *c);
            if (engine::GameObject* g = origin->childByName(key)) originNumberObjectDict[key] = engine::Ref<engine::GameObject>(g);
        }
    }
    if (engine::GameObject* head = gameObject()->childByName(HEAD_NAME)) headNodeObject = engine::Ref<engine::GameObject>(head);
}

engine::GameObject* CustomNumberScript::showNode() const { return gameObject()->childByName(SHOW_NAME); }

void CustomNumberScript::setNumberValue(const std::string& value) {
    _numberValue = value;
    refreshShowNumber(false);
}

// Activates the icon child whose name is the id in decimal and deactivates its siblings; an id
// with no matching child therefore hides all icons.
void CustomNumberScript::setHeadIconItemId(int32_t value) {
    _showHeadIconItemId = value;
    if (engine::GameObject* head = headNodeObject.get()) {
        const std::string name = std::to_string(value);
        for (int i = 0; i < head->childCount(); ++i) head->child(i)->setActive(head->child(i)->name() == name);
    }
    refreshShowNumber(false);
}

// Both values become "0", so with templates loaded the refresh returns early and draws nothing;
// the explicit cleanOldShowing() is what removes the old glyphs.
void CustomNumberScript::resetNumber() {
    lastShowNumberValue = "0";
    _numberValue = "0";
    refreshShowNumber(false);
    cleanOldShowing();
    _totalNumberWidth = 0;
}

void CustomNumberScript::refreshShowNumber(bool bForce) {
    // Without templates, as before awake(), lastShowNumberValue stays untouched. A value set that
    // early still counts as new, and the refresh in start() draws it.
    if (originNumberObjectDict.empty()) {
        cleanOldShowing();
        _totalNumberWidth = 0;
        return;
    }
    if (!bForce && lastShowNumberValue == _numberValue) return;
    lastShowNumberValue = _numberValue;
    cleanOldShowing();
    _totalNumberWidth = 0;
    engine::GameObject* show = showNode();
    if (!show) return;
    // The scale sits on the show node, so the glyph positions below and _totalNumberWidth are in
    // unscaled units.
    show->transform().setLocalScale({fontScale, fontScale, fontScale});

    const auto n = static_cast<float>(_numberValue.size());
    const float w = numberWidth, g = xGap;
    const float total = n > 0 ? w * n + g * (n - 1) : 0;
    // The row is centred on the show node's origin. With width 0.68 and gap 0.02, "+12" has total
    // 2.08 and firstX 0.34 - 1.04 = -0.70, which puts the glyphs at -0.70, 0 and 0.70.
    const float firstX = w / 2 - total / 2;
    for (size_t k = 0; k < _numberValue.size(); ++k) {
        std::string key(1, _numberValue[k]);
        // The mapping comes before the lookup, so the point also uses the pool key of "_".
        if (key == ".") key = "_";
        auto tmpl = originNumberObjectDict.find(key);
        if (tmpl == originNumberObjectDict.end() || !tmpl->second) {
            if (loggedMissing().insert(key).second)
                engine::Log::warning("CustomNumberScript: no glyph for '" + key + "', skipped");
            // A skipped character keeps its slot, because positions come from k and total counts
            // the whole text.
            continue;
        }
        engine::GameObject* glyph =
            Pool::Inst().getByKey<engine::Ref<engine::GameObject>>(poolKey(key), false).get();
        if (glyph) {
            glyph->transform().setParent(&show->transform(), false);
            glyph->transform().setLocalScale({1, 1, 1});
            glyph->transform().setLocalRotation(engine::Quaternion::identity());
            glyph->transform().setLocalPosition({0, 0, 0});
        } else {
            glyph = engine::instantiate(*tmpl->second, show);
        }
        glyph->setActive(true);
        showingNumberObjectList.emplace_back(glyph);
        // A pooled glyph may still carry the colour of another display.
        if (auto* r = glyph->getComponent<engine::SpriteRenderer>()) r->color = numberColor;
        glyph->transform().setLocalPosition({firstX + static_cast<float>(k) * (w + g), 0, 0});
    }
    if (showingNumberObjectList.empty()) return;
    // For "+12" this gives 2.08 - 0.35 = 1.73; a head icon adds 1.40 and makes it 3.13.
    _totalNumberWidth = total - (w + g) / 2;
    if (engine::GameObject* head = headNodeObject.get(); head && _showHeadIconItemId != 0) {
        // Child 0 is the leftmost drawn glyph only because cleanOldShowing() detached the earlier
        // ones. The icon goes two glyph steps to its left, at -2.10 for "+12".
        const float x = show->child(0)->transform().localPosition().x;
        head->transform().setLocalPosition({x - 2 * (w + g), 0, 0});
        _totalNumberWidth += 2 * (w + g);
    }
}

void CustomNumberScript::cleanOldShowing() {
    engine::GameObject* show = showNode();
    if (!show || show->childCount() == 0) {
        showingNumberObjectList.clear();
        return;
    }
    for (auto it = showingNumberObjectList.rbegin(); it != showingNumberObjectList.rend(); ++it) {
        engine::GameObject* glyph = it->get();
        if (!glyph) continue;
        glyph->transform().setParent(nullptr, false);
        glyph->setActive(false);
        // The first character of the object's name selects the pool, so a glyph must keep a name
        // that starts with its own character or it would come back as a different one.
        const std::string& name = glyph->name();
        if (!name.empty()) Pool::Inst().putByKey(poolKey(std::string(1, name[0])), engine::Ref<engine::GameObject>(glyph));
    }
    showingNumberObjectList.clear();
}
